#include "platform/gdi/font_substitution.h"

#include "platform/gdi/fonts.h"

#include <array>

namespace {

struct Substitution
{
    std::string_view Requested;
    std::string_view First;
    std::string_view Second; // empty when the fallback follows directly
    FaceKind Kind = FaceKind::Outline;
    VerticalMetrics Metrics{}; // Ascent 0: the stand-in's own metrics hold
};

// The vertical metrics of the faces the callers name, where the stand-in differs.
constexpr VerticalMetrics kTahomaMetrics{2048, 2049, 423, 0};
constexpr VerticalMetrics kMicrosoftSansSerifMetrics{2048, 1888, 430, 0};
constexpr VerticalMetrics kSegoeMetrics{2048, 2210, 514, 0};
constexpr VerticalMetrics kVerdanaMetrics{2048, 2059, 430, 0};

// Liberation Sans/Serif/Mono keep the advance widths of the faces they replace, so text laid out
// for those faces still fits its boxes. Symbola holds every sign the symbol codes map to (map signs,
// check marks); DejaVu Sans lacks about half of them. The old dialog faces take Tahoma's cell, which is what
// their 8-point bitmap sizes had: 13 pixels at -11.
// clang-format off
constexpr std::array kSubstitutions = {
    Substitution{"MS Sans Serif", "Liberation Sans", "", FaceKind::Outline, kTahomaMetrics},
    Substitution{"Microsoft Sans Serif", "Liberation Sans", "", FaceKind::Outline, kMicrosoftSansSerifMetrics},
    Substitution{"MS Shell Dlg", "Liberation Sans", "", FaceKind::Outline, kTahomaMetrics},
    Substitution{"MS Shell Dlg 2", "Liberation Sans", "", FaceKind::Outline, kTahomaMetrics},
    Substitution{"Tahoma", "Liberation Sans", "", FaceKind::Outline, kTahomaMetrics},
    Substitution{"Arial", "Liberation Sans", ""},
    Substitution{"Verdana", "DejaVu Sans", "", FaceKind::Outline, kVerdanaMetrics},
    Substitution{"Segoe UI", "Liberation Sans", "DejaVu Sans", FaceKind::Outline, kSegoeMetrics},
    Substitution{"Times New Roman", "Liberation Serif", ""},
    Substitution{"MS Serif", "Liberation Serif", ""},
    Substitution{"Courier New", "Liberation Mono", ""},
    Substitution{"Courier", "Liberation Mono", ""},
    Substitution{"Lucida Console", "Liberation Mono", ""},
    Substitution{"Wingdings", "Symbola", "DejaVu Sans", FaceKind::SymbolMapped},
};
// clang-format on

bool SameFaceName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool gTestFontForAllFaces = false;
std::vector<std::string> gTestFamilies;
FontListChangeListener gFontListListener = nullptr;
int gFontListGeneration = 0;

bool IsTestFamily(std::string_view face)
{
    for (const std::string& family : gTestFamilies)
        if (SameFaceName(face, family))
            return true;
    return false;
}

} // namespace

void SetTestFontForAllFaces(bool enabled)
{
    gTestFontForAllFaces = enabled;
}

void AddTestFontFamily(std::string_view name)
{
    if (name.empty() || IsTestFamily(name))
        return;
    gTestFamilies.emplace_back(name.substr(0, LF_FACESIZE - 1));
    ++gFontListGeneration;
    if (gFontListListener)
        gFontListListener();
}

void RemoveTestFontFamilies()
{
    if (gTestFamilies.empty())
        return;
    gTestFamilies.clear();
    ++gFontListGeneration;
    if (gFontListListener)
        gFontListListener();
}

const std::vector<std::string>& TestFontFamilies()
{
    return gTestFamilies;
}
int FontListGeneration()
{
    return gFontListGeneration;
}

void SetFontListChangeListener(FontListChangeListener listener)
{
    gFontListListener = listener;
}
bool TestFontForAllFaces()
{
    return gTestFontForAllFaces;
}

FaceChoice SubstituteFace(std::string_view requestedFace, BYTE pitchAndFamily)
{
    FaceChoice choice;
    if (SameFaceName(requestedFace, kTestFontFace) || gTestFontForAllFaces || IsTestFamily(requestedFace)) {
        choice.Kind = FaceKind::Test;
        return choice;
    }
    if (requestedFace.empty()) {
        const BYTE family = pitchAndFamily & 0xF0;
        if (family == FF_ROMAN)
            choice.Families.emplace_back("Liberation Serif");
        else if (family == FF_MODERN || (pitchAndFamily & 0x03) == FIXED_PITCH)
            choice.Families.emplace_back("Liberation Mono");
        else
            choice.Families.emplace_back("Liberation Sans");
    } else {
        bool found = false;
        for (const Substitution& s : kSubstitutions) {
            if (!SameFaceName(requestedFace, s.Requested))
                continue;
            choice.Kind = s.Kind;
            if (s.Metrics.Ascent > 0)
                choice.Metrics = s.Metrics;
            choice.Families.emplace_back(s.First);
            if (!s.Second.empty())
                choice.Families.emplace_back(s.Second);
            found = true;
            break;
        }
        // A name we do not substitute may be installed as it is ("DejaVu Sans", "Liberation Sans").
        if (!found)
            choice.Families.emplace_back(requestedFace);
    }
    if (choice.Families.back() != kFallbackFamily)
        choice.Families.emplace_back(kFallbackFamily);
    return choice;
}
