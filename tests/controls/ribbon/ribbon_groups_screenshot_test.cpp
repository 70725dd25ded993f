#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_group_popups.h"
#include "controls/ribbon/ribbon_painter.h"
#include "platform/user/window_api.h"
#include "tests/controls/ribbon/main_window_ribbon_builder.h"
#include "tests/controls/ribbon/ribbon_view_test_support.h"

#include <gtest/gtest.h>

namespace
{

// The main window's ribbon with its groups, in each scheme: at full width, narrowed until groups
// reduce and collapse, with a collapsed group's popup open; written to the build folder to be
// looked at.
class RibbonGroupsScreenshotTest : public RibbonViewTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        RibbonViewTest::SetUp();
        main_window_ribbon::StartItemUnits();
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        main_window_ribbon::StopItemUnits();
        RibbonViewTest::TearDown();
    }
    void MainWindowRibbon(int width)
    {
        NewRibbon({}, width, 750, true);
        Ribbon->BeginUpdate();
        main_window_ribbon::Build(Manager, Ribbon);
        Ribbon->EndUpdate();
        Ribbon->SetColorSchemeName(GetParam());
        Ribbon->SetDocumentName("Аптеки"_cp);
        Ribbon->SetActiveTab(Tab(1));
        test_driver::PumpUntilIdle();
    }
    void SetWidth(int width)
    {
        Form->SetBounds(Form->GetLeft(), Form->GetTop(), width, Form->GetHeight());
        test_driver::PumpUntilIdle();
    }
    // The top of the form as the screen shows it, height pixels of it, with whatever popup lies
    // over that part.
    void Shoot(const char* what, int height, HWND popup = nullptr)
    {
        RECT r;
        ::GetWindowRect(Form->Handle(), &r);
        if (popup != nullptr) {
            RECT p;
            ::GetWindowRect(popup, &p);
            r.Right = std::max(r.Right, p.Right + 8);
        }
        TBitmap picture;
        picture.SetPixelFormat(pf32bit);
        picture.SetSize(r.Right - r.Left, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < r.Right - r.Left; ++x)
                picture.GetCanvas()->SetPixels(x, y, TColor(test_driver::ReadPixel({r.Left + x, r.Top + y})));
        SaveScreenshot(picture, std::string("ribbon_groups_") + GetParam() + "_" + what);
    }
    std::vector<TdxRibbonGroupBarControl*> Groups() { return main_window_ribbon::GroupWindows(Tab(1)); }
};

TEST_P(RibbonGroupsScreenshotTest, FullNarrowAndCollapsedPopup)
{
    MainWindowRibbon(1106);
    for (TdxRibbonGroupBarControl* group : Groups())
        ASSERT_FALSE(group->GetCollapsed());
    Shoot("full", Ribbon->GetHeight() + 8);

    SetWidth(430);
    TdxRibbonGroupBarControl* collapsed = nullptr;
    for (TdxRibbonGroupBarControl* group : Groups())
        if (group->GetCollapsed())
            collapsed = group;
    ASSERT_NE(collapsed, nullptr);
    Shoot("narrow", Ribbon->GetHeight() + 8);

    test_driver::Click(collapsed->ClientToScreen({collapsed->GetClientWidth() / 2, collapsed->GetClientHeight() / 2}));
    test_driver::PumpUntilIdle();
    ASSERT_NE(collapsed->GetCollapsedPopup(), nullptr);
    Shoot("popup", Ribbon->GetHeight() + collapsed->GetCollapsedPopup()->GetHeight() + 12,
          collapsed->GetCollapsedPopup()->Handle());
    SendMessage(collapsed->GetCollapsedPopup()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    test_driver::PumpUntilIdle();
}

TEST_P(RibbonGroupsScreenshotTest, MinimisedRibbonLendsItsGroupsToThePopup)
{
    MainWindowRibbon(1106);
    Ribbon->SetShowTabGroups(false);
    test_driver::PumpUntilIdle();
    Ribbon->ShowTabGroupsPopup();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(Ribbon->IsTabGroupsPopupShown());
    TdxRibbonTabGroupsPopupWindow* popup = Ribbon->GetTabGroupsPopup();
    RECT shown, ribbon;
    ::GetWindowRect(popup->GetHandle(), &shown);
    ::GetWindowRect(Ribbon->GetHandle(), &ribbon);
    EXPECT_LT(shown.Top, ribbon.Bottom) << "the popup starts at the tab row's bottom";
    EXPECT_EQ(Ribbon->GetGroupsDockControlSite()->GetParent(), popup) << "the groups moved into the popup";
    for (TdxRibbonGroupBarControl* group : Groups())
        EXPECT_EQ(group->GetViewInfo()->GetItemControlViewInfoCount(), group->GetItemLinks()->GetShowableLinkCount())
            << "every group lays its items out in the popup";
    // The popup shows the groups area's background, not an unpainted window: no black pixel on
    // a row between the groups' captions and the popup's bottom edge.
    test_driver::PumpUntilIdle();
    const int row = shown.Bottom - 3;
    int black = 0;
    for (int x = shown.Left + 4; x < shown.Right - 4; ++x)
        black += test_driver::ReadPixel({x, row}) == 0 ? 1 : 0;
    EXPECT_EQ(black, 0) << "row " << row;
    Shoot("minimised", shown.Bottom - ribbon.Top + 8, popup->GetHandle());
    Ribbon->CloseTabGroupsPopup();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Ribbon->GetGroupsDockControlSite()->GetParent(), Ribbon) << "and back";
}

INSTANTIATE_TEST_SUITE_P(Schemes, RibbonGroupsScreenshotTest, ::testing::Values("Blue", "Black", "Silver"));

} // namespace
