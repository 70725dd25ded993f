#include "tests/app/program_test_support.h"

#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "platform/forms/form_test_driver.h"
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

// With the ribbon minimised its groups drop down under the tab, and that drop-down takes the
// focus; a dialog opened from one of its buttons closes it. Once the dialog is gone the main
// window is the active one again, so the user's keys reach it.
TEST_F(ProgramTest, TheMainWindowIsActiveAfterADialogOpenedFromTheMinimisedRibbon)
{
    ActivationView view;
    bool dialogShown = false, popupAfter = true;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       Find<TdxRibbon>("Ribbon")->SetShowTabGroups(false);
                       ASSERT_TRUE(ribbon_test_driver::PickTab(Find<TdxRibbon>("Ribbon"), "Избранное"_cp));
                       EXPECT_TRUE(ribbon_test_driver::ClickItem(fmMain(), "bbFavoritesAdd"));
                   },
                   [&dialogShown] {
                       dialogShown = form_test_driver::FindForm("fmSetFavoritesNameDlg") != nullptr;
                       form_test_driver::PressKey(VK_ESCAPE);
                   },
                   ReadActivation(view),
                   [&popupAfter] { popupAfter = Find<TdxRibbon>("Ribbon")->IsTabGroupsPopupShown(); },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(popupAfter) << "the groups closed with the command, as a menu does";
    EXPECT_TRUE(view.IsActiveWindow);
    EXPECT_TRUE(view.CaptionDrawnActive);
}
