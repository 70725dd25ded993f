#include "tests/app/program_test_support.h"

#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "platform/user/test_driver.h"

#include <filesystem>

namespace
{
// The main window on a small screen, with the region's banners down both sides.
class MainWindowPanesTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ScreenWidth = 800;
        ScreenHeight = 600;
    }
    static Integer WidthOf(const char* name) { return Find<TControl>(name)->GetWidth(); }
    static void Shot(const char* name)
    {
        test_driver::PumpUntilIdle();
        const std::filesystem::path folder = "/tmp/shots/w-panes";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(test_driver::Screenshot((folder / name).string()));
    }
};

// At 800 x 600 the rubricator, the map and the found list each keep a width to work in; the
// found list gets its own width back when the banners leave room for it.
TEST_F(MainWindowPanesTest, AtEightHundredBySixHundredEveryPaneKeepsAUsableWidth)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       ASSERT_TRUE(Find<TControl>("pLeftAd")->GetVisible());
                       ASSERT_TRUE(Find<TControl>("pRightAd")->GetVisible());
                       EXPECT_LE(Window()->GetWidth(), 800);
                       EXPECT_GE(WidthOf("pcCondition"), 240) << "the rubricator";
                       EXPECT_GE(WidthOf("pcResults"), 240) << "the found list";
                       Shot("main_800x600_rubricator.png");
                       Find<TcxPageControl>("pcCondition")->SetActivePageIndex(1);
                       test_driver::PumpUntilIdle();
                       EXPECT_GE(WidthOf("msMap"), 240) << "the map";
                       Shot("main_800x600_map.png");
                       Find<TcxPageControl>("pcCondition")->SetActivePageIndex(0);
                       // Without the banners there is room again for the form's width.
                       ASSERT_TRUE(ribbon_test_driver::PickTab(Find<TdxRibbon>("Ribbon"), "Настройки"_cp));
                       ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "bbAdHide"));
                       test_driver::PumpUntilIdle();
                       EXPECT_EQ(WidthOf("pcResults"), 506) << "the form's width comes back";
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}
} // namespace
