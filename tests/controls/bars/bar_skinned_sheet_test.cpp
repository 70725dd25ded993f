#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_painter_skinned.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_toolbar_control.h"
#include "tests/controls/bars/bar_menu_test_support.h"
#include "tests/controls/bars/bar_painter_sheet_support.h"
#include "tests/controls/bars/recording_skin.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// A popup menu whose windows draw through a given painter.
class TPaintedPopupMenu : public TdxBarPopupMenu
{
public:
    TPaintedPopupMenu(TComponent* owner, TdxBarPainter* painter) : TdxBarPopupMenu(owner), FPainter(painter) {}
    // The painter goes on before the window is handed back, so the caller that shows it already
    // has it drawing through FPainter.
    TdxBarSubMenuControl* CreateBarControl() override
    {
        TdxBarSubMenuControl* control = TdxBarPopupMenu::CreateBarControl();
        control->SetOwnPainter(FPainter);
        return control;
    }

private:
    // Not owned: nothing here deletes it, so it must outlive the windows this menu creates.
    TdxBarPainter* FPainter;
};

// The contact sheet of the skinned painter: every part a solid colour numbered with its id, on
// toolbars, a floating bar, a normal and a large menu and the application menu, as they show on
// the screen.
class SkinnedSheetTest : public StyledPainterTest
{
protected:
    void SetUp() override
    {
        StyledPainterTest::SetUp();
        Skin.Paints = true;
        // Wide and tall enough for the rows: they end at x = 8 + 660 = 668, and the lowest at y =
        // 76 + 72 = 148.
        Form->SetBounds(0, 0, 700, 300);
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The windows hold a pointer to Painter, so they go before the fixture's members are
        // destroyed. A test that made no menus leaves both pointers null, and deleting null does
        // nothing.
        for (TTestBarControl* bar : Bars)
            delete bar;
        delete Menu;
        delete AppMenu;
        StyledPainterTest::TearDown();
    }
    TTestBarControl* Row(TdxBar* bar, int top, int height)
    {
        auto* window = new TTestBarControl(Manager);
        window->SetOwnPainter(&Painter);
        window->SetParent(Form);
        window->SetBounds(8, top, 660, height);
        window->ShowWith(bar->GetItemLinks());
        CentreAcrossRow(window);
        Bars.push_back(window);
        return window;
    }
    // A toolbar centres controls less thick than the row's thickest across it (a caption-only
    // sub-item beside buttons); the stand-in window stacks them from its top.
    static void CentreAcrossRow(TTestBarControl* window)
    {
        TdxBarItemLinks* links = window->GetItemLinks();
        int thickest = 0;
        for (int i = 0; i < links->GetShownLinkCount(); ++i)
            thickest = std::max(thickest, links->GetShownLink(i)->GetItemRect().Height());
        for (int i = 0; i < links->GetShownLinkCount(); ++i) {
            TdxBarItemLink* link = links->GetShownLink(i);
            TRect r = link->GetItemRect();
            // With a thickest item of 24, one of 18 moves down (24 - 18) / 2 = 3 pixels and the
            // thickest itself moves 0. The shift is added to the present rectangle, so a second
            // call without a new layout in between would move the items again.
            OffsetRect(r, 0, (thickest - r.Height()) / 2);
            link->SetItemRect(r);
            // The rectangle is kept both in the link and in the control's view info, and the two
            // must agree. A link without a control has only the first.
            if (TdxBarItemControl* control = link->GetControl())
                control->GetViewInfo()->SetBounds(r);
        }
        InvalidateRect(window->Handle(), nullptr, TRUE);
    }
    // Makes a glyph button and places it on the given bar. The helper's button is expected as the
    // last link of the fixture's own Bar, so that link is removed and the item then lives on the
    // given bar alone.
    TdxBarButton* Glyphed(TdxBar* bar, const char* name, const char* caption)
    {
        TdxBarButton* button = AddGlyphButton(name, caption);
        Bar->GetItemLinks()->Delete(Bar->GetItemLinks()->Count() - 1);
        button->SetPaintStyle(psCaptionGlyph);
        bar->GetItemLinks()->AddItem(button);
        return button;
    }
    // Copies a screen rectangle into the sheet at a point.
    void Paste(const TRect& screen, const TPoint& at)
    {
        // Right and Bottom are exclusive, and the pixel at (Left, Top) lands exactly on the given
        // point. Whatever covers the window on the screen is copied too, so call this while the
        // window is in view.
        for (int y = screen.Top; y < screen.Bottom; ++y)
            for (int x = screen.Left; x < screen.Right; ++x)
                Picture.GetCanvas()->SetPixels(at.X + x - screen.Left, at.Y + y - screen.Top,
                                               TColor(test_driver::ReadPixel({x, y})));
    }
    // Screen coordinates of the whole window, frame included, so a floating bar's caption is part
    // of the copy.
    static TRect WindowRect(TWinControl* window)
    {
        RECT r;
        GetWindowRect(window->Handle(), &r);
        return r;
    }
    // Must stay declared before Painter, which takes its address; members are destroyed in reverse
    // order, so the painter goes first.
    TRecordingSkin Skin;
    TdxBarSkinnedPainter Painter{&Skin};
    std::vector<TTestBarControl*> Bars;
    TPaintedPopupMenu* Menu = nullptr;
    TdxBarApplicationMenu* AppMenu = nullptr;
};

TEST_F(SkinnedSheetTest, ContactSheet)
{
    // Toolbars: plain buttons in their states, a split button and a drop-down sub-item.
    TdxBar* plain = NewBar("Plain");
    Glyphed(plain, "Open", "&Open");
    Glyphed(plain, "Hot", "Hot");
    TdxBarButton* down = Glyphed(plain, "Down", "Down");
    down->SetButtonStyle(bsChecked);
    down->SetDown(true);
    Glyphed(plain, "Off", "Off")->SetEnabled(false);
    TdxBarButton* split = Glyphed(plain, "Split", "Split");
    split->SetButtonStyle(bsDropDown);
    auto* sub = NewItem<TdxBarSubItem>("Sub", "Sub-item");
    plain->GetItemLinks()->AddItem(sub);
    // Grouped buttons: a group of three, a single one, and a split one ending a group.
    TdxBar* grouped = NewBar("Grouped");
    // A braced list is evaluated left to right, so the links are added in array order and index i
    // is also the button's place on the bar.
    TdxBarButton* groupItems[] = {Glyphed(grouped, "G1", "First"), Glyphed(grouped, "G2", "Middle"),
                                  Glyphed(grouped, "G3", "Last"), Glyphed(grouped, "G4", "Single"),
                                  Glyphed(grouped, "G5", "Gs"), Glyphed(grouped, "G6", "Split")};
    groupItems[5]->SetButtonStyle(bsDropDown);
    // Large buttons and edits.
    TdxBar* large = NewBar("Large");
    Glyphed(large, "L1", "Large button");
    TdxBarButton* largeSplit = Glyphed(large, "L2", "Large split");
    largeSplit->SetButtonStyle(bsDropDown);
    auto* edit = NewItem<TdxBarEdit>("Edit", ("Дом"_cp).c_str());
    edit->SetWidth(80);
    edit->SetText("12");
    large->GetItemLinks()->AddItem(edit);
    auto* combo = NewItem<TdxBarCombo>("Combo", ("Район"_cp).c_str());
    combo->SetWidth(110);
    combo->GetItems()->Add("Арбат"_cp);
    combo->SetItemIndex(0);
    large->GetItemLinks()->AddItem(combo);

    TTestBarControl* plainRow = Row(plain, 4, 30);
    Row(grouped, 40, 30);
    TTestBarControl* largeRow = Row(large, 76, 72);
    // One state per button, in array order: "First", "Middle" and "Last" get 1, 2 and 3, "Single"
    // gets 4, and the closing pair gets 1 and 3.
    const unsigned char states[] = {1, 2, 3, 4, 1, 3};
    for (int i = 0; i < 6; ++i)
        ControlOf(groupItems[i])->GetViewInfo()->SetButtonGroupState(states[i]);
    // Just the two buttons become large; the edit and the combo after them keep their level.
    for (int i = 0; i < 2; ++i)
        ControlOf(large->GetItemLinks()->GetLink(i)->GetItem())->SetViewLevel(ivlLargeIconWithText);
    // The new view level changes the buttons' sizes, so the row is laid out afresh and then
    // centred again from the new rectangles.
    largeRow->Layout();
    CentreAcrossRow(largeRow);
    // The mouse over "Hot".
    test_driver::MoveMouse(plainRow->ScreenCentreOf(ControlOf(plain->GetItemLinks()->GetLink(1)->GetItem())));
    for (TTestBarControl* row : Bars)
        RedrawWindow(row->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    test_driver::PumpUntilIdle();
    // The mark at the end of the first row, hot.
    plainRow->MarkState = 1;
    HDC dc = GetDC(plainRow->Handle());
    // Drawn straight onto the window after the rows have been repainted, as a later repaint would
    // cover it. The strip is the last 14 pixels of the row, x from 646 to 660.
    Painter.DrawMark(plainRow, dc, {plainRow->GetWidth() - 14, 0, plainRow->GetWidth(), plainRow->GetHeight()});
    ReleaseDC(plainRow->Handle(), dc);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Skin.Drew(skin_part::kMark));
    EXPECT_TRUE(Skin.Drew(skin_part::kGroupLeftBorder));
    EXPECT_TRUE(Skin.Drew(skin_part::kGroupRightBorder));
    EXPECT_TRUE(Skin.Drew(skin_part::kLargeButton));

    // Room for every scene: the toolbars fill 680 by 156 from (4, 4), the floating bar starts at x
    // = 700, and the three menus stand side by side from y = 200.
    NewPicture(960, 560, clWhite);
    const TPoint client = Form->ClientToScreen({0, 0});
    Paste({client.X, client.Y, client.X + 680, client.Y + 156}, {4, 4});

    // A floating bar with its caption and close button.
    TdxBar* floating = NewBar("Floating");
    floating->GetItemLinks()->AddItem(NewItem<TdxBarButton>("F1", "Float"));
    floating->SetCaption("Floating");
    floating->SetFloatLeft(200);
    floating->SetFloatTop(400);
    floating->SetDockingStyle(dsNone);
    floating->SetVisible(true);
    test_driver::PumpUntilIdle();
    TdxBarControl* floatingWindow = floating->GetBarControl();
    ASSERT_NE(floatingWindow, nullptr);
    floatingWindow->SetOwnPainter(&Painter);
    // The window was created before it got this painter, so the bar is rebuilt and then redrawn
    // with RDW_FRAME to repaint the caption area as well.
    floatingWindow->RebuildBar(true);
    RedrawWindow(floatingWindow->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    test_driver::PumpUntilIdle();
    const TRect floatRect = WindowRect(floatingWindow);
    Paste(floatRect, {700, 10});
    // Hidden once copied, so that it cannot lie over the menus that open next.
    floating->SetVisible(false);
    test_driver::PumpUntilIdle();

    // A normal menu: a glyph, a checked row, a separator, a disabled row, a sub-item; one row hot.
    Menu = new TPaintedPopupMenu(Form, &Painter);
    Menu->GetItemLinks()->AddItem(NewItem<TdxBarButton>("M1", ("Открыть"_cp).c_str()));
    auto* checked = NewItem<TdxBarButton>("M2", ("Отмечено"_cp).c_str());
    checked->SetButtonStyle(bsChecked);
    checked->SetDown(true);
    Menu->GetItemLinks()->AddItem(checked);
    // The group flag belongs to the link that AddItem returns; it produces the separator expected
    // below.
    Menu->GetItemLinks()->AddItem(AddGlyphButton("M3", ("С картинкой"_cp).c_str()))->SetBeginGroup(true);
    Menu->GetItemLinks()->AddItem(NewItem<TdxBarButton>("M4", ("Выключено"_cp).c_str()))->GetItem()->SetEnabled(false);
    auto* menuSub = NewItem<TdxBarSubItem>("M5", ("Ещё"_cp).c_str());
    menuSub->GetItemLinks()->AddItem(NewItem<TdxBarButton>("M6", ("Вложенный"_cp).c_str()));
    Menu->GetItemLinks()->AddItem(menuSub);
    // Popup has to return while the menu is still open, because the steps below inspect and copy
    // the open window.
    Menu->WaitForCloseUp = false;
    Menu->Popup(40, 300);
    test_driver::PumpUntilIdle();
    TdxBarSubMenuControl* menuWindow = Menu->GetBarControl();
    ASSERT_NE(menuWindow, nullptr);
    // Aims at the middle of the checked row: a row from 22 to 44 gives y = 33, converted from
    // client to screen coordinates.
    test_driver::MoveMouse(menuWindow->ClientToScreen(
        {menuWindow->GetClientRect().Width() / 2, (ControlOf(checked)->GetItemRect().Top + ControlOf(checked)->GetItemRect().Bottom) / 2}));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Skin.Drew(skin_part::kMenuGlyphColumn));
    EXPECT_TRUE(Skin.Drew(skin_part::kCheckNoGlyph));
    EXPECT_TRUE(Skin.Drew(skin_part::kMenuSeparator));
    EXPECT_TRUE(Skin.Drew(skin_part::kSmallArrow));
    Paste(WindowRect(menuWindow), {4, 200});
    menuWindow->Close();
    test_driver::PumpUntilIdle();

    // A large menu: the glyph column takes the item area's part.
    delete Menu;
    Menu = new TPaintedPopupMenu(Form, &Painter);
    Menu->GetItemLinks()->AssignOption(ioSize, true);
    Menu->GetItemLinks()->AssignOption(ioShowDescriptions, true);
    auto* bigOne = AddGlyphButton("B1", ("Печать"_cp).c_str());
    bigOne->SetDescription("Напечатать список"_cp);
    Menu->GetItemLinks()->AddItem(bigOne);
    auto* bigTwo = AddGlyphButton("B2", ("Сохранить"_cp).c_str());
    bigTwo->SetDescription("Записать в файл"_cp);
    Menu->GetItemLinks()->AddItem(bigTwo);
    // The normal menu has already recorded its glyph column, so without this the check that the
    // column is absent would fail.
    Skin.Records.clear();
    Menu->WaitForCloseUp = false;
    Menu->Popup(40, 300);
    test_driver::PumpUntilIdle();
    menuWindow = Menu->GetBarControl();
    ASSERT_NE(menuWindow, nullptr);
    EXPECT_FALSE(Skin.Drew(skin_part::kMenuGlyphColumn));
    EXPECT_TRUE(Skin.Drew(skin_part::kMenuItemArea));
    Paste(WindowRect(menuWindow), {230, 200});
    menuWindow->Close();
    test_driver::PumpUntilIdle();

    // The application menu: two large items on the left, the extra pane with its strings.
    AppMenu = new TdxBarApplicationMenu(Form);
    AppMenu->Painter = &Painter;
    AppMenu->GetItemLinks()->AddItem(AddGlyphButton("A1", ("&Регион"_cp).c_str()));
    AppMenu->GetItemLinks()->AddItem(AddGlyphButton("A2", ("&Печать"_cp).c_str()));
    AppMenu->GetExtraPaneItems()->Add()->SetText("C:\\Документы\\отчёт.txt"_cp);
    AppMenu->GetExtraPaneItems()->Add()->SetText("письмо.doc"_cp);
    AppMenu->WaitForCloseUp = false;
    Skin.Records.clear();
    AppMenu->Popup(40, 300);
    test_driver::PumpUntilIdle();
    // The cast gives null both for no window and for a window of another type, and the assertion
    // below stops the test in either case.
    auto* appWindow = dynamic_cast<TdxBarApplicationMenuControl*>(AppMenu->GetBarControl());
    ASSERT_NE(appWindow, nullptr);
    // RDW_ALLCHILDREN extends the repaint to child windows, beyond the menu's own client area and
    // frame.
    RedrawWindow(appWindow->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Skin.Drew(skin_part::kAppMenuOutline));
    EXPECT_TRUE(Skin.Drew(skin_part::kMenuDivider));
    const TRect appRect = WindowRect(appWindow);
    Paste(appRect, {480, 200});
    // The outline's colour shows at the window's corner, the pane's fill inside the pane.
    EXPECT_EQ(test_driver::ReadPixel({appRect.Left, appRect.Top + appRect.Height() / 2}),
              ColorToRGB(TRecordingSkin::ColorOf(skin_part::kAppMenuOutline, 0)));
    const TRect pane = appWindow->GetExtraPaneRect();
    // The pane is in client coordinates, so the point is converted before the screen is read.
    // Three pixels in from the bottom right keeps it clear of the pane's edge.
    const TPoint paneBottom = appWindow->ClientToScreen({pane.Right - 3, pane.Bottom - 3});
    EXPECT_EQ(test_driver::ReadPixel(paneBottom), ColorToRGB(TRecordingSkin::ColorOf(skin_color::kExtraPaneFill, 0)));
    appWindow->Close();
    test_driver::PumpUntilIdle();

    // Reached only if no ASSERT has failed; a failed EXPECT still lets the sheet be saved.
    SaveScreenshot(Picture, "bars_skinned_sheet");
}
} // namespace

namespace
{
// The first and last screen rows of a control's caption ink (pixels other than the one at the
// control's top-left corner), left of its arrow part.
std::pair<int, int> SkinnedCaptionInkRows(TCustomdxBarControl* window, TdxBarItemControl* control)
{
    const TRect r = control->GetItemRect();
    const TPoint origin = window->ClientToScreen({r.Left, r.Top});
    // The reference colour is taken one pixel in from the corner, so the control's background has
    // to be one flat colour for the ink to stand out.
    const COLORREF background = test_driver::ReadPixel({origin.X + 1, origin.Y + 1});
    int first = -1, last = -1;
    // Rows are scanned downwards: the first inked row sets first once, and each inked row moves
    // last. With the origin at y = 100 and ink in rows 6 to 14 the result is {106, 114}. The
    // columns stop 12 short of the right edge, so a control 60 wide is searched from x = 2 to 47.
    // Without ink both stay -1.
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 2; x < r.Width() - 12; ++x)
            if (test_driver::ReadPixel({origin.X + x, origin.Y + y}) != background) {
                first = first < 0 ? origin.Y + y : first;
                last = origin.Y + y;
                break;
            }
    return {first, last};
}
} // namespace

// On a skinned toolbar a sub-item's caption stands level with a button's caption beside it: the
// toolbar centres the shorter sub-item across its row.
TEST_F(SkinnedSheetTest, ASubItemCaptionStandsLevelWithAButtonCaption)
{
    // Both items carry the same text, so their ink has the same height and any difference in rows
    // comes from placement.
    auto* button = NewItem<TdxBarButton>("LevelButton", "HH");
    button->SetPaintStyle(psCaption);
    auto* sub = NewItem<TdxBarSubItem>("LevelSub", "HH");
    TdxBar* bar = NewBar("Level");
    bar->GetItemLinks()->AddItem(button);
    bar->GetItemLinks()->AddItem(sub);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    test_driver::PumpUntilIdle();
    auto* window = dynamic_cast<TdxBarControl*>(bar->GetBarControl());
    ASSERT_NE(window, nullptr);
    window->SetOwnPainter(&Painter);
    window->RepaintBar();
    RedrawWindow(window->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    test_driver::PumpUntilIdle();
    const auto buttonInk = SkinnedCaptionInkRows(window, button->GetLink(0)->GetControl());
    const auto subInk = SkinnedCaptionInkRows(window, sub->GetLink(0)->GetControl());
    // Two blank captions would both give {-1, -1} and compare equal, so ink must be found first.
    ASSERT_GE(buttonInk.first, 0) << "the button's caption shows";
    EXPECT_EQ(subInk, buttonInk);
    // The window belongs to the bar and is not in Bars, so it lets go of the fixture's painter
    // before that is destroyed.
    window->SetOwnPainter(nullptr);
}
