// Opening an organisation's card warm on the sample city: from the call a double click in the
// found list makes to the card window painted on a headless screen and closed again, the window
// already made by an earlier opening. Target: under 100 ms. Beside it, BM_CardPageLoadLayoutPaint
// is the browser's own share: the same card page loaded, laid out and painted at the size of the
// card window's browser, as BM_WebLoadLayoutPaint/card in bench_web does with its sample page.
#include "app/card_window.h"
#include "app/org_card_html.h"
#include "bench/web_page_support.h"
#include "directory/directory_messages.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/sample_region.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_paths.h"
#include "platform/rtl/string_list.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "tests/app/card_window_units.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void IgnoreDirectoryMessage(void*, const AnsiString&, const AnsiString&) {}

// The card window's units on an 800 x 600 headless screen with the sample city loaded, for one
// run of a benchmark; the city is written once.
struct CardBenchUnits
{
    CardBenchUnits()
    {
        HeadlessConfig screen;
        screen.ScreenWidth = 800;
        screen.ScreenHeight = 600;
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend(screen));
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        StartCardWindowUnits();

        const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
        const std::string root = tmp + "/card_bench/";
        if (!FileExists(root + "base/78/comms.dat"))
            WriteSampleRegion(MakeSampleRegion(SampleProfile{}), root + "base/78/");
        setenv("XDG_DATA_HOME", (root + "user").c_str(), 1);
        SetProgramFolderForTests(root);
        SetDirectoryErrorSink(&IgnoreDirectoryMessage, nullptr);
        CreateCommonData();
        LoadRegionData("base\\78\\");
    }

    ~CardBenchUnits()
    {
        FreeCardWindow();
        FreeCommonData();
        SetDirectoryErrorSink(nullptr, nullptr);
        SetProgramFolderForTests("");
        StopCardWindowUnits();
        test_driver::ClearIdleActions();
        FinalizeForms();
        test_driver::PumpUntilIdle();
        FinalizeControls();
        FinalizeGraphics();
        FinalizeWindowSystem();
        FinalizeGdi();
    }
};

// Shows the card of the row and closes it at the first idle moment, which comes after the
// window's first paint.
void OpenAndCloseCard(Integer row)
{
    test_driver::QueueIdleAction([] { CardWindow()->SetModalResult(mrOk); });
    ShowOrgCard(row);
}

void BM_OpenCardWarm(benchmark::State& state)
{
    const CardBenchUnits units;
    const Integer row = OrgList()->GetOrgCount() / 2;
    OpenAndCloseCard(row);
    for (auto _ : state)
        OpenAndCloseCard(row);
}
BENCHMARK(BM_OpenCardWarm)->Name("BM_CardOpen/warm")->Unit(benchmark::kMillisecond);

void BM_CardPageLoadLayoutPaint(benchmark::State& state)
{
    const CardBenchUnits units;
    const Integer row = OrgList()->GetOrgCount() / 2;
    OpenAndCloseCard(row);
    auto* browser = dynamic_cast<TControl*>(CardWindow()->FindComponent("wbOrgCard"));
    if (browser == nullptr) {
        state.SkipWithError("the card window has no card browser");
        return;
    }
    const int width = browser->GetClientWidth();
    const int height = browser->GetClientHeight();
    AnsiString html;
    TStringList rubricNames;
    OrgCardInfo info;
    BuildOrgCardHtml(row, html, rubricNames, info);
    TBitmap screen;
    screen.SetSize(width, height);
    for (auto _ : state)
        web_bench::LoadLayoutPaintPage(html, screen);
    state.counters["width"] = width;
    state.counters["height"] = height;
}
BENCHMARK(BM_CardPageLoadLayoutPaint)->Unit(benchmark::kMillisecond);

} // namespace
