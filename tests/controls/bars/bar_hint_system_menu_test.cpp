/*
 * Checks the bar item that mirrors a window's system menu as bar buttons, and the four pictures
 * that CreateSystemMenuGlyph makes. The fixture builds a menu by hand and puts it behind
 * SystemMenuSource, a hook that outlives the fixture, so the item finds that menu when it asks for
 * the child window's. Commands travel the other way: a click on a button or a double click on the
 * icon reaches the child as WM_SYSCOMMAND, and TCommandForm records it for the tests to compare.
 */
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_mdi_system_menu.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/user/menus.h"
#include "platform/user/system_metrics.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

namespace
{
// A window that keeps the system commands it receives (and carries none of them out).
class TCommandForm : public TForm
{
public:
    explicit TCommandForm(TComponent* owner) : TForm(owner) {}
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_SYSCOMMAND) {
            Commands.push_back(UINT(message.WParam));
            // Returning before the inherited handler is what keeps a command from taking effect:
            // SC_CLOSE would otherwise reach the form's normal handling and could close the child
            // that the tests still read.
            return;
        }
        TForm::WndProc(message);
    }
    std::vector<UINT> Commands;
};

// A child window's system menu as the window manager would give it: restore (with its menu
// picture), a disabled move, a separator, a checked entry and close (the default, with its
// shortcut and picture).
class SystemMenuTest : public ToolbarTest
{
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        Menu = CreatePopupMenu();
        Append(SC_RESTORE, "&Восстановить"_cp, HBMMENU_POPUP_RESTORE, 0);
        Append(SC_MOVE, "&Переместить"_cp, 0, MFS_GRAYED);
        AppendMenu(Menu, MF_SEPARATOR, 0, nullptr);
        Append(0xF200, "Поверх всех"_cp, 0, MFS_CHECKED);
        Append(SC_CLOSE, "&Закрыть\tCtrl+F4"_cp, HBMMENU_POPUP_CLOSE, 0);
        // FALSE makes the second argument a command id, not a position. The double-click test
        // relies on this default.
        SetMenuDefaultItem(Menu, SC_CLOSE, FALSE);
        Child = new TCommandForm(nullptr);
        Child->SetBounds(150, 120, 200, 120);
        Child->Show();
        TSystemMenuSubItem::SystemMenuSource() = [this](HWND wnd) { return wnd == Child->Handle() ? Menu : nullptr; };
        Item = NewItem<TSystemMenuSubItem>("SystemMenu");
        Item->SetWindow(Child->Handle());
    }
    void TearDown() override
    {
        delete Child;
        // The hook holds the fixture's this pointer, so left in place it would point to a
        // destroyed fixture in the next test. It goes before DestroyMenu so that it can't hand out
        // a dead menu handle.
        TSystemMenuSubItem::SystemMenuSource() = nullptr;
        DestroyMenu(Menu);
        ToolbarTest::TearDown();
    }
    // Adds an entry at the end: with TRUE the index is a position, and the current entry count is
    // the position after the last. A failed ASSERT_TRUE leaves this helper but not SetUp, which
    // goes on.
    void Append(UINT id, const AnsiString& text, std::intptr_t picture, UINT state)
    {
        MENUITEMINFO info;
        info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | (picture != 0 ? MIIM_BITMAP : 0);
        info.wID = id;
        info.fState = state;
        info.dwTypeData = const_cast<char*>(text.c_str());
        info.hbmpItem = reinterpret_cast<HBITMAP>(picture);
        ASSERT_TRUE(InsertMenuItem(Menu, UINT(GetMenuItemCount(Menu)), TRUE, &info));
    }
    HMENU Menu = nullptr;
    TSystemMenuSubItem* Item = nullptr;
    TCommandForm* Child = nullptr;
};

TEST_F(SystemMenuTest, TheItemListsTheWindowsMenuWithStatesShortcutsAndPictures)
{
    Item->RebuildFromSystemMenu();
    TdxBarItemLinks* links = Item->GetItemLinks();
    // Five menu entries give four links, because the separator gets no button: it becomes
    // BeginGroup on the entry after it.
    ASSERT_EQ(links->Count(), 4);
    struct Expected
    {
        AnsiString Caption;
        bool Enabled, BeginGroup, Glyph;
        TShortCut Key;
        UINT Command;
    };
    // The close entry's text is split at its tab: the part before it, ampersand included, stays as
    // the caption, and the Ctrl+F4 after it turns into the shortcut.
    const Expected expected[] = {
        {"&Восстановить"_cp, true, false, true, 0, SC_RESTORE},
        {"&Переместить"_cp, false, false, false, 0, SC_MOVE},
        {"Поверх всех"_cp, true, true, false, 0, 0xF200},
        {"&Закрыть"_cp, true, false, true, ShortCut(VK_F4, TShiftState{ssCtrl}), SC_CLOSE},
    };
    for (int i = 0; i < 4; ++i) {
        TdxBarItemLink* link = links->GetLink(i);
        TdxBarItem* item = link->GetItem();
        const Expected& e = expected[i];
        EXPECT_EQ(item->GetCaption(), e.Caption) << i;
        EXPECT_EQ(item->GetEnabled(), e.Enabled) << i;
        EXPECT_EQ(link->GetBeginGroup(), e.BeginGroup) << i;
        // The pictures of restore and close need the full record: the short one loses them.
        EXPECT_EQ(!item->GetGlyph()->GetEmpty(), e.Glyph) << i;
        EXPECT_EQ(item->GetShortCut(), e.Key) << i;
        EXPECT_EQ(UINT(item->Tag()), e.Command) << i;
    }
    auto* checked = dynamic_cast<TdxBarButton*>(links->GetLink(2)->GetItem());
    ASSERT_NE(checked, nullptr);
    EXPECT_TRUE(checked->GetDown());

    // Clicking a command sends it to the window; a rebuild replaces the buttons.
    links->GetLink(0)->GetItem()->Click();
    // Comparing the whole list also proves that the click sent one command and not several.
    EXPECT_EQ(Child->Commands, std::vector<UINT>{SC_RESTORE});
    const int itemsBefore = Manager->GetItemCount();
    Item->RebuildFromSystemMenu();
    // The old four buttons must leave the manager as the new four come in; if they stayed, the
    // count would grow by four.
    EXPECT_EQ(Manager->GetItemCount(), itemsBefore);
    EXPECT_EQ(Item->GetItemLinks()->Count(), 4);
}

TEST_F(SystemMenuTest, TheIconControlIsSmallIconSizedUncustomizableAndRunsTheDefaultOnDoubleClick)
{
    TdxBar* bar = NewBar("Menu");
    bar->GetItemLinks()->AddItem(Item);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    test_driver::PumpUntilIdle();
    auto* control = dynamic_cast<TSystemMenuSubItemControl*>(bar->GetItemLinks()->GetShownLink(0)->GetControl());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetWidth(), GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(control->GetHeight(), GetSystemMetrics(SM_CYSMICON));
    EXPECT_FALSE(control->BelongsToManager());
    EXPECT_TRUE(control->WantsDblClick());
    // SC_CLOSE is expected because SetUp made it the menu's default, not because of its place in
    // the menu.
    control->DblClick();
    EXPECT_EQ(Child->Commands, std::vector<UINT>{SC_CLOSE});
}

// Keyboard activation without a control starts at the first command, not at the system menu's icon.
TEST_F(SystemMenuTest, KeyboardActivationPassesOverTheSystemMenuIcon)
{
    TdxBar* bar = NewBar("Menu");
    bar->GetItemLinks()->AddItem(Item);
    bar->GetItemLinks()->AddItem(NewButton("Open"));
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    test_driver::PumpUntilIdle();
    // Without this check the test could pass for the wrong reason, namely that the icon never
    // stood at index 0.
    ASSERT_NE(dynamic_cast<TSystemMenuSubItemControl*>(bar->GetItemLinks()->GetShownLink(0)->GetControl()), nullptr);
    WindowOf(bar)->ActivateForKeyboard(nullptr);
    EXPECT_EQ(WindowOf(bar)->GetSelectedControl(), bar->GetItemLinks()->GetShownLink(1)->GetControl());
    WindowOf(bar)->HideAlone();
}

// The four glyphs, each enlarged eight times on a light ground.
TEST_F(SystemMenuTest, GlyphSheet)
{
    struct Case
    {
        TdxBarSystemMenuGlyph Glyph;
        TPoint Ink, Ground;  // a pixel the picture must cover and one it must leave
    };
    const Case cases[] = {
        {smgClose, {4, 4}, {8, 4}},
        {smgRestore, {3, 6}, {5, 10}},
        {smgMaximize, {3, 3}, {7, 8}},
        {smgMinimize, {5, 12}, {5, 6}},
    };
    constexpr int kZoom = 8;
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    // A cell is 16 * 8 = 128 pixels wide with 8 pixels around it: 4 * 136 + 8 = 552 wide and 128 +
    // 16 = 144 high.
    sheet.SetSize(4 * (16 * kZoom + 8) + 8, 16 * kZoom + 16);
    TCanvas* canvas = sheet.GetCanvas();
    canvas->GetBrush()->SetColor(TColor(RGB(240, 240, 240)));
    canvas->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<TBitmap> glyph = CreateSystemMenuGlyph(cases[i].Glyph);
        ASSERT_EQ(glyph->GetWidth(), 16);
        ASSERT_EQ(glyph->GetHeight(), 16);
        EXPECT_TRUE(glyph->GetTransparent());
        const TColor ground = glyph->GetTransparentColor();
        EXPECT_NE(glyph->GetCanvas()->GetPixels(cases[i].Ink.X, cases[i].Ink.Y), ground) << i;
        EXPECT_EQ(glyph->GetCanvas()->GetPixels(cases[i].Ground.X, cases[i].Ground.Y), ground) << i;
        // The four differ from one another.
        for (int j = 0; j < i; ++j) {
            // Compares glyph i with the ones before it, which covers each of the six pairs once.
            // The pixel loops stop at the first difference, since one is enough.
            std::unique_ptr<TBitmap> other = CreateSystemMenuGlyph(cases[j].Glyph);
            bool differ = false;
            for (int y = 0; y < 16 && !differ; ++y)
                for (int x = 0; x < 16 && !differ; ++x)
                    differ = other->GetCanvas()->GetPixels(x, y) != glyph->GetCanvas()->GetPixels(x, y);
            EXPECT_TRUE(differ) << i << " " << j;
        }
        TBitmap big;
        big.SetPixelFormat(pf32bit);
        big.SetSize(16 * kZoom, 16 * kZoom);
        big.GetCanvas()->GetBrush()->SetColor(clWhite);
        big.GetCanvas()->FillRect({0, 0, big.GetWidth(), big.GetHeight()});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (glyph->GetCanvas()->GetPixels(x, y) != ground) {
                    // An ink pixel grows into an 8 by 8 square, so pixel (4, 4) covers 32 to 39
                    // both ways. Ground pixels are skipped and stay white from the fill above.
                    big.GetCanvas()->GetBrush()->SetColor(glyph->GetCanvas()->GetPixels(x, y));
                    big.GetCanvas()->FillRect({x * kZoom, y * kZoom, (x + 1) * kZoom, (y + 1) * kZoom});
                }
        canvas->Draw(8 + i * (16 * kZoom + 8), 8, &big);
    }
    SaveScreenshot(sheet, "bars_system_menu_glyphs");
}
} // namespace
