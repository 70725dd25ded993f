// Filling a font-name combo of the bar manager (the platform's family enumeration, the TrueType
// flag, the case-insensitive sort and the dropping of duplicate names) beside fontconfig listing
// the same scalable families with their font format and doing the same flagging, sorting and
// dropping itself.
#include "controls/bars/bars_startup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "controls/ribbon/bar_font_combo.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/string_list.h"
#include "platform/user/display_backend.h"
#include "platform/user/window_api.h"

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Times two ways of arriving at a sorted list of font families without duplicates, and reports the
// length of each list as the "families" counter so the two can be compared. Both cases call
// StartUp before their timed loop, so bringing up the units is not measured. The first case keeps
// one string list and leaves the work to a single call; the second builds a new vector of Family
// records in each pass and collects, sorts and thins it out itself.
void StartUp()
{
    // Initialising a function-local static runs the lambda once, so a later case passes straight
    // through without starting the units again.
    static const bool started = [] {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend());
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        InitializeStandardControls();
        InitializeControlUnit();
        InitializeLookAndFeelUnit();
        InitializeBarsUnit();
        InitializeExtraBarItemsUnit();
        return true;
    }();
    (void)started;
}

void BM_FontComboFill(benchmark::State& state)
{
    StartUp();
    HDC dc = GetDC(nullptr);
    TStringList names;
    for (auto _ : state) {
        EnumerateFontFamilies(dc, names);
        benchmark::DoNotOptimize(names.Count());
    }
    ReleaseDC(nullptr, dc);
    state.counters["families"] = double(names.Count());
}
BENCHMARK(BM_FontComboFill)->Unit(benchmark::kMicrosecond);

struct Family
{
    std::string Name;
    bool TrueType = false;
};

void BM_FontconfigFamilies(benchmark::State& state)
{
    StartUp();
    FcConfig* config = FcConfigGetCurrent();
    // The vector lives for one pass, so its final size is carried out of the loop for the counter.
    std::size_t count = 0;
    for (auto _ : state) {
        // The pattern, object set and font set are made and released within the pass, so their
        // cost is part of the time.
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, static_cast<char*>(nullptr));
        FcFontSet* set = FcFontList(config, pattern, objects);
        std::vector<Family> families;
        for (int i = 0; set != nullptr && i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            FcChar8* format = nullptr;
            // Index 0 asks for the first family name of a font; a font without one is left out.
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
                continue;
            // The && matters: format stays null unless the lookup matched, and strcmp must not be
            // given null.
            const bool trueType = FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                                  std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0;
            // The strings belong to the font set, so the name is copied into the record before the
            // set is destroyed below.
            families.push_back({reinterpret_cast<const char*>(family), trueType});
        }
        if (set != nullptr)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        std::stable_sort(families.begin(), families.end(),
                         [](const Family& a, const Family& b) { return AnsiCompareText(a.Name, b.Name) < 0; });
        // unique drops adjacent equals, which the sort has just brought together. As the sort is
        // stable, the record fontconfig listed first survives with its flag: of "Arial" (true)
        // followed by "ARIAL" (false), "Arial" with true remains.
        families.erase(std::unique(families.begin(), families.end(),
                                   [](const Family& a, const Family& b) { return AnsiCompareText(a.Name, b.Name) == 0; }),
                       families.end());
        count = families.size();
        benchmark::DoNotOptimize(families.data());
    }
    state.counters["families"] = double(count);
}
BENCHMARK(BM_FontconfigFamilies)->Unit(benchmark::kMicrosecond);
} // namespace
