#include "tests/app/program_test_support.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_item_link.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "platform/user/test_driver.h"

#include <filesystem>

namespace
{
using MainWindowRibbonTest = ProgramTest;

// As wide as the screen, the main window shows every group of the found list's tab whole: no group
// collapsed to its button, every command with a place of its own inside its group.
TEST_F(MainWindowRibbonTest, AtTheScreensWidthTheFoundListsGroupsShowWhole)
{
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
} // namespace
