#include "tests/app/program_test_support.h"

#include "controls/ribbon/ribbon_form.h"
#include "platform/classes/registry.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/window_api.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
struct ActivationView
{
    bool IsActiveWindow = false;
    bool CaptionDrawnActive = false;
};

std::function<void()> ReadActivation(ActivationView& view)
{
    return [&view] {
        TfmMain* window = fmMain();
        ASSERT_NE(window, nullptr);
        view.IsActiveWindow = GetActiveWindow() == window->GetHandle();
        view.CaptionDrawnActive = window->IsNonClientActive();
    };
}
} // namespace

// The main window is disabled while it starts and the region dialog takes the activation; once the
// start-up is over, and after the dialog is used again from the menu, the main window is the
// active window and draws its caption so.
TEST_F(ProgramTest, TheMainWindowIsActiveOnceTheRegionDialogCloses)
{
    struct Case
    {
        const char* what;
        bool skipDialog;
        std::vector<std::function<void()>> beforeReading;
    };
    const std::function<void()> openFromMenu = [] { fmMain()->bbRegionSelectClick(nullptr); };
    const Case cases[] = {
        {"a region picked at start", false, {PickRegion("nbiNorvel")}},
        {"Escape at start", false, {EscapeRegionDialog()}},
        {"the dialog skipped", true, {}},
        {"a region picked from the menu", false, {PickRegion("nbiNorvel"), openFromMenu, PickRegion("nbiNorvel")}},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.skipDialog)
            StoreSettings([](TRegistry& r) { r.WriteBool("Скрывать заставку после старта"_cp, true); });
        ActivationView view;
        std::vector<std::function<void()>> steps = c.beforeReading;
        steps.push_back(ReadActivation(view));
        steps.push_back(CloseMainWindow());
        EXPECT_EQ(Run(std::move(steps)), 0) << c.what;
        EXPECT_TRUE(view.IsActiveWindow) << c.what;
        EXPECT_TRUE(view.CaptionDrawnActive) << c.what;
        TearDown();
    }
}
