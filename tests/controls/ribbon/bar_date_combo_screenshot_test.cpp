// The date combo's drop-down (today, the selection, days of other months) and its month list, on
// an Office 2003 toolbar and in a ribbon group, written to the build folder as one picture.
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/ribbon/bar_date_combo.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "platform/user/display_backend.h"
#include "platform/user/window_api.h"
#include "tests/controls/ribbon/ribbon_view_test_support.h"

#include <gtest/gtest.h>

namespace
{
class DateComboScreenshot : public RibbonViewTest
{
protected:
    void SetUp() override
    {
        RibbonViewTest::SetUp();
        InitializeExtraBarItemsUnit();
        SetNowSource([] { return EncodeDateTime(2010, 5, 14, 12, 0, 0, 0); });
        SetCalendarFirstDayOfWeek(1);
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        SetNowSource(nullptr);
        FinalizeExtraBarItemsUnit();
        RibbonViewTest::TearDown();
    }
    static void Mouse(NativeMouseAction action, const TPoint& p)
    {
        PostNativeMouse(action, p);
        test_driver::PumpUntilIdle();
    }
    // Copies a screen rectangle into the picture at a point.
    static void CopyScreen(TBitmap& picture, const TRect& r, int x, int y)
    {
        for (int row = 0; row < r.Height(); ++row)
            for (int col = 0; col < r.Width(); ++col)
                picture.GetCanvas()->SetPixels(x + col, y + row,
                                               TColor(test_driver::ReadPixel({r.Left + col, r.Top + row})));
    }
    static TRect WindowRect(HWND wnd)
    {
        RECT r;
        ::GetWindowRect(wnd, &r);
        return {r.Left, r.Top, r.Right, r.Bottom};
    }
    // Drops the combo down, shoots the combo with its drop-down, then opens the month list and
    // shoots again; both go into the picture side by side at row y. Answers the row height used.
    int ShootCombo(TdxBarDateCombo* combo, TBitmap& picture, int y)
    {
        TdxBarItemControl* control = nullptr;
        for (Integer i = 0; i < combo->GetLinkCount() && control == nullptr; ++i)
            control = combo->GetLink(i)->GetControl();
        EXPECT_NE(control, nullptr);
        if (control == nullptr)
            return 0;
        HWND bar = control->GetBarControl()->Handle();
        const TRect button = control->GetParts()[kEditPartButton];
        const TPoint press = test_driver::ScreenPointOf(bar, {(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2});
        Mouse(NativeMouseAction::Press, press);
        Mouse(NativeMouseAction::Release, press);
        TdxBarDateNavigator* nav = combo->GetNavigator();
        EXPECT_TRUE(nav->HandleAllocated() && IsWindowVisible(nav->Handle()));
        const TRect item = control->GetItemRect();
        const TPoint itemTopLeft = test_driver::ScreenPointOf(bar, {item.Left, item.Top});
        // The combo and its drop-down, which opens above a combo near the bottom of the screen.
        const TRect drop = WindowRect(nav->Handle());
        TRect shot{std::min(drop.Left, itemTopLeft.X) - 4, std::min(drop.Top, itemTopLeft.Y) - 4,
                   std::max(drop.Right, itemTopLeft.X + item.Width()) + 4,
                   std::max(drop.Bottom, itemTopLeft.Y + item.Height()) + 4};
        CopyScreen(picture, shot, 8, y);

        const TRect header = nav->GetHeaderRect();
        const TPoint caption = test_driver::ScreenPointOf(nav->Handle(), {header.Width() / 2, header.Height() / 2});
        Mouse(NativeMouseAction::Press, caption);
        TAMonthListBox* list = nav->GetMonthList();
        EXPECT_NE(list, nullptr);
        if (list == nullptr)
            return shot.Height();
        Mouse(NativeMouseAction::Move, test_driver::ScreenPointOf(list->Handle(), {20, 4 * list->GetRowHeight() + 2}));
        TRect listShot = shot;
        const TRect listRect = WindowRect(list->Handle());
        listShot.Top = std::min(listShot.Top, listRect.Top - 4);
        listShot.Bottom = std::max(listShot.Bottom, listRect.Bottom + 4);
        CopyScreen(picture, listShot, 16 + shot.Width(), y);
        Mouse(NativeMouseAction::Release, test_driver::ScreenPointOf(nav->Handle(), {-30, -30}));
        return std::max(shot.Height(), listShot.Height());
    }
};

TEST_F(DateComboScreenshot, DropDownAndMonthListInOffice2003AndRibbonLooks)
{
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(400, 480);
    picture.GetCanvas()->GetBrush()->SetColor(TColor(0xF0F0F0));
    picture.GetCanvas()->FillRect({0, 0, 400, 480});

    // An Office 2003 toolbar.
    NewRibbon({"Главная"_cp}, 900, 600);
    Manager->SetStyle(bmsOffice11);
    auto* combo = static_cast<TdxBarDateCombo*>(Manager->CreateItem(ClassOf<TdxBarDateCombo>()));
    combo->SetWidth(150);
    combo->SetDate(EncodeDate(2010, 5, 19));
    TdxBar* toolbar = Manager->GetBars()->AddBar();
    toolbar->SetCaption("Дата"_cp);
    toolbar->GetItemLinks()->AddItem(combo);
    toolbar->SetDockingStyle(dsBottom);
    toolbar->SetVisible(true);
    test_driver::PumpUntilIdle();
    const int used = ShootCombo(combo, picture, 8);
    ASSERT_GT(used, 100);

    // A ribbon group with a date combo.
    TdxBar* group = Manager->GetBars()->AddBar();
    group->SetCaption("Период"_cp);
    auto* ribbonCombo = static_cast<TdxBarDateCombo*>(Manager->CreateItem(ClassOf<TdxBarDateCombo>()));
    ribbonCombo->SetWidth(150);
    ribbonCombo->SetDate(EncodeDate(2010, 5, 3));
    group->GetItemLinks()->AddItem(ribbonCombo);
    group->SetVisible(true);
    Tab(0)->GetGroups()->Add()->SetToolBar(group);
    test_driver::PumpUntilIdle();
    ShootCombo(ribbonCombo, picture, used + 24);
    SaveScreenshot(picture, "bar_date_combo");
}
} // namespace
