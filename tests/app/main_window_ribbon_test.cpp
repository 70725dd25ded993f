/*
 * Runs the program through Run, which takes a list of steps and must return 0, and checks the
 * ribbon's geometry from inside those steps. Each test picks a region first and closes the main
 * window last, so the bars can be looked up by name in between. What a step finds goes into locals
 * captured by reference, which are checked again after Run returns.
 */
#include "tests/app/program_test_support.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_item_link.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"

#include <filesystem>

namespace
{
using MainWindowRibbonTest = ProgramTest;

// As wide as the screen, the main window shows every group of the found list's tab whole: no group
// collapsed to its button, every command with a place of its own inside its group.
TEST_F(MainWindowRibbonTest, AtTheScreensWidthTheFoundListsGroupsShowWhole)
{
    // A failed ASSERT leaves only the lambda, and a step that is not reached reports nothing; this
    // flag, set on the step's last line, shows that it ran to its end.
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       Window()->SetBounds(0, 0, 1280, Window()->GetHeight());
                       ASSERT_TRUE(ribbon_test_driver::PickTab(Find<TdxRibbon>("Ribbon"), "Найденное"_cp));
                       test_driver::PumpUntilIdle();
                       for (const char* name : {"barListOptions", "BarManagerBar2", "barListView"}) {
                           TdxBar* bar = Find<TdxBar>(name);
                           auto* group = dynamic_cast<TdxRibbonGroupBarControl*>(bar->GetBarControl());
                           ASSERT_NE(group, nullptr) << name;
                           EXPECT_FALSE(group->GetCollapsed()) << name;
                           TdxBarItemLinks* links = bar->GetItemLinks();
                           for (int i = 0; i < links->Count(); ++i) {
                               const TRect place = links->GetLink(i)->GetItemRect();
                               EXPECT_FALSE(IsRectEmpty(place)) << name << " link " << i;
                               // The item's place is compared in the group's client coordinates:
                               // in a group 200 wide, a right edge of 200 passes and 201 fails.
                               EXPECT_LE(place.Right, group->GetClientWidth()) << name << " link " << i;
                           }
                       }
                       const std::filesystem::path folder = "/tmp/shots/w-happ2";
                       std::filesystem::create_directories(folder);
                       EXPECT_TRUE(test_driver::Screenshot((folder / "found_list_ribbon_1280.png").string()));
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// The application button's menu holds its two commands and no pane of recent documents: the
// program keeps none.
TEST_F(MainWindowRibbonTest, TheApplicationMenuShowsNoRecentDocumentsPane)
{
    // Starting at 0, the check for at most 2 would pass without a measurement; -1 makes the check
    // for at least 0 fail when the menu step stops early.
    int extraPane = -1, itemsWidth = -1;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       auto* ribbon = Find<TdxRibbon>("Ribbon");
                       const TRect button = ribbon->GetViewInfo()->GetApplicationButtonRect();
                       // Aims at the middle of the button: edges 10 and 50 give 30. The ribbon's
                       // handle turns that point into a screen position.
                       test_driver::Click(test_driver::ScreenPointOf(
                           ribbon->GetHandle(), {(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2}));
                   },
                   [&] {
                       // Runs once the menu is up (inside its loop when it keeps one).
                       auto* menu = dynamic_cast<TdxBarApplicationMenuControl*>(
                           Find<TdxBarApplicationMenu>("dxBarApplicationMenu1")->GetBarControl());
                       ASSERT_NE(menu, nullptr) << "the menu did not open";
                       extraPane = menu->GetExtraPaneWidth();
                       itemsWidth = menu->GetClientWidth();
                       const std::filesystem::path folder = "/tmp/shots/w-happ2";
                       std::filesystem::create_directories(folder);
                       EXPECT_TRUE(test_driver::Screenshot((folder / "application_menu.png").string()));
                       // The widths are read before this, while the menu is still up; Escape
                       // dismisses it ahead of the step that closes the main window.
                       test_driver::PressKey(VK_ESCAPE);
                       test_driver::PumpUntilIdle();
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_GE(extraPane, 0);
    EXPECT_LE(extraPane, 2) << "of a menu " << itemsWidth << " wide";
}
} // namespace
