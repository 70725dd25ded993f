#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_canvas.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/painter_shapes.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/system_colors.h"
#include "tests/controls/bars/bar_menu_test_support.h"
#include "tests/controls/bars/bar_painter_sheet_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
// The base painter draws no menu item face of its own (the style painters do). For the sheet the
// items get the plainest face built from the base's shared routines: the item brush, the glyph
// column with its check mark, and the menu item text.
class TMenuSheetPainter : public TdxBarPainter
{
public:
    // The tick of a checked item is drawn with the item below.
    void DrawCheckMark(TdxBarItemControl*, HDC, int, int, int) override {}
    void DrawContainerItem(TdxBarItemControlDrawParams* params, const TRect& r) override
    {
        HDC dc = params->Canvas->GetHandle();
        TdxBarItemControl* control = params->Control;
        TCustomdxBarControl* bar = control->GetBarControl();
        TRect fill = r;
        FillRect(dc, &fill, params->Selected ? bar->GetHotBrush() : bar->GetCurrentBrush());
        const TRect glyph{r.Left, r.Top, r.Left + bar->FEmptyWidth, r.Bottom};
        TdxBarButtonStates states;
        states.Enabled = params->Enabled;
        states.Selected = params->Selected;
        states.Orientation = kBarOrientationMenu;
        if (auto* button = dynamic_cast<TdxBarButtonLikeControlDrawParams*>(params))
            states.Down = button->Down;
        DrawItemGlyphAndText(control, dc, states, glyph);
        if (states.Down && !control->HasImage(control->GetCurrentIconSize())) {
            TdxBarCanvasBinding canvas(dc);
            const int cx = (glyph.Left + glyph.Right) / 2, cy = (glyph.Top + glyph.Bottom) / 2;
            DrawCheckTickLines(canvas.Get(), {cx - 5, cy - 4, cx + 5, cy + 4}, params->Enabled ? clBtnText : clBtnShadow);
        }
        TRect text = r;
        text.Left = glyph.Right + 3;
        DrawMenuItemText(params, text);
    }
};

bool IsDark(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
}

class MenuPaintTest : public MenuTest
{
protected:
    TdxBarButton* Add(TdxBarItemLinks* links, const char* name, const AnsiString& caption, bool beginGroup = false)
    {
        auto* button = NewItem<TdxBarButton>(name);
        button->SetCaption(caption);
        links->AddItem(button)->SetBeginGroup(beginGroup);
        return button;
    }
    TdxBarSubMenuControl* OpenWith(TdxBarPopupMenu* popup, int x, int y)
    {
        popup->WaitForCloseUp = false;
        popup->Popup(x, y);
        TdxBarSubMenuControl* menu = popup->GetBarControl();
        menu->SetOwnPainter(&Painter);
        InvalidateRect(menu->Handle(), nullptr, TRUE);
        test_driver::PumpUntilIdle();
        return menu;
    }
    // The rightmost dark pixel of a client row between two columns, -1 when none.
    static int RightmostDark(TdxBarSubMenuControl* menu, int y, int from, int to)
    {
        for (int x = to - 1; x >= from; --x)
            if (IsDark(test_driver::ReadPixel(menu->ClientToScreen({x, y}))))
                return x;
        return -1;
    }
    static int CountDark(TdxBarSubMenuControl* menu, const TRect& r)
    {
        int count = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                count += IsDark(test_driver::ReadPixel(menu->ClientToScreen({x, y}))) ? 1 : 0;
        return count;
    }
    TMenuSheetPainter Painter;
    std::vector<TdxBarPopupMenu*> Extra;
};
} // namespace

// Three menus on one screen: a full menu with checked, disabled, shortcut, sub-menu and rarely
// used rows (and its sub-menu open), a shortened menu with its expand button, and a menu taller
// than the screen with both scroll buttons.
TEST_F(MenuPaintTest, MenuSheet)
{
    // The sheet keeps three menus open at once; a popup opening sends the form cancel mode, which
    // the form's bar manager answers by closing the open menus, so the form's messages stay away.
    BarHookHandlers().ManagerMessage = nullptr;
    // The shortened menu first: once a menu of the chain expands, later ones open whole.
    auto* shortened = new TdxBarPopupMenu(Form);
    Extra.push_back(shortened);
    shortened->SetUseRecentItems(true);
    Add(shortened->GetItemLinks(), "Cut", "Вырезать"_cp)->SetShortCut(TShortCut(scCtrl | 'X'));
    Add(shortened->GetItemLinks(), "Copy", "Копировать"_cp)->SetShortCut(TShortCut(scCtrl | 'C'));
    Add(shortened->GetItemLinks(), "Paste", "Вставить"_cp);
    Add(shortened->GetItemLinks(), "Special", "Специальная вставка..."_cp, true);
    shortened->GetItemLinks()->GetLink(3)->SetMostRecentlyUsed(false);
    TdxBarSubMenuControl* shortMenu = OpenWith(shortened, 330, 330);
    ASSERT_TRUE(shortMenu->IsMarkVisible());

    NewPopup(0);
    TdxBarItemLinks* links = Popup->GetItemLinks();
    Popup->SetUseRecentItems(true);
    TdxBarButton* open = Add(links, "Open", "&Открыть..."_cp);
    open->SetShortCut(TShortCut(scCtrl | 'O'));
    TdxBarButton* save = Add(links, "Save", "Сохранить как"_cp);
    save->SetShortCut(TShortCut(scCtrl | scShift | 'S'));
    TdxBarButton* ruler = Add(links, "Ruler", "Линейка"_cp);
    ruler->SetButtonStyle(bsChecked);
    ruler->SetDown(true);
    TdxBarButton* print = Add(links, "Print", "Печать"_cp, true);
    print->SetEnabled(false);
    auto* exportItem = NewItem<TdxBarSubItem>("Export", "Экспорт"_cp.c_str());
    links->AddItem(exportItem);
    exportItem->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Pdf", "В PDF"_cp.c_str()));
    exportItem->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Html", "В HTML"_cp.c_str()));
    Add(links, "Props", "Свойства документа"_cp, true)->SetShortCut(TShortCut(scAlt | VK_RETURN));
    Add(links, "Stats", "Статистика"_cp);
    links->GetLink(5)->SetMostRecentlyUsed(false);
    links->GetLink(6)->SetMostRecentlyUsed(false);
    TdxBarSubMenuControl* full = OpenWith(Popup, 10, 10);
    {
        Held ctrl(VK_CONTROL);
        Key(full, VK_DOWN);
    }
    ASSERT_FALSE(full->IsMarkVisible());
    full->SetOwnPainter(&Painter);
    InvalidateRect(full->Handle(), nullptr, TRUE);
    auto* exportControl = dynamic_cast<TdxBarSubItemControl*>(exportItem->GetLink(0)->GetControl());
    ASSERT_NE(exportControl, nullptr);
    full->SetSelectedControl(exportControl);
    Key(full, VK_RIGHT);
    ASSERT_NE(exportControl->GetMenu(), nullptr);

    auto* tall = new TdxBarPopupMenu(Form);
    Extra.push_back(tall);
    for (int i = 1; i <= 40; ++i) {
        const std::string name = "Line" + std::to_string(i);
        Add(tall->GetItemLinks(), name.c_str(), "Строка "_cp + AnsiString(std::to_string(i)));
    }
    TdxBarSubMenuControl* tallMenu = OpenWith(tall, 640, 10);
    tallMenu->SetTopIndex(3);
    ASSERT_TRUE(tallMenu->HasTopScroll());
    ASSERT_TRUE(tallMenu->HasBottomScroll());
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(test_driver::Screenshot(BuildFolderPath("bars_menus.png")));
    {
        // The parts worth checking pixel by pixel, side by side, three times larger.
        TBitmap detail;
        detail.SetPixelFormat(pf32bit);
        detail.SetSize(420, 170);
        HDC dc = detail.GetCanvas()->GetHandle();
        detail.GetCanvas()->GetBrush()->SetColor(clWhite);
        detail.GetCanvas()->FillRect({0, 0, 420, 170});
        const auto copy = [&](TdxBarSubMenuControl* menu, int x, int y, int width, int height, int fromY) {
            HDC window = GetWindowDC(menu->Handle());
            BitBlt(dc, x, y, width, height, window, 0, fromY, SRCCOPY);
            ReleaseDC(menu->Handle(), window);
        };
        copy(full, 0, 0, std::min(220, full->GetWidth()), full->GetHeight(), 0);
        copy(shortMenu, 230, 0, shortMenu->GetWidth(), shortMenu->GetHeight(), 0);
        copy(tallMenu, 230, 90, tallMenu->GetWidth(), 30, 0);
        copy(tallMenu, 230, 125, tallMenu->GetWidth(), 30, tallMenu->GetHeight() - 30);
        SaveScreenshot(detail, "bars_menus_detail");
    }

    // Rarely used rows sit on button face plus 20 per channel.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF lighter = RGB(std::min(GetRValue(face) + 20, 255), std::min(GetGValue(face) + 20, 255),
                                 std::min(GetBValue(face) + 20, 255));
    const TRect stats = links->GetLink(6)->GetItemRect();
    EXPECT_EQ(test_driver::ReadPixel(full->ClientToScreen({stats.Right - 3, (stats.Top + stats.Bottom) / 2})), lighter);
    const TRect openRect = links->GetLink(0)->GetItemRect();
    EXPECT_EQ(test_driver::ReadPixel(full->ClientToScreen({openRect.Right - 3, openRect.Top + 1})), face);

    // Shortcuts end at the item's right edge less the text height and 5, right-aligned there.
    const TRect saveRect = links->GetLink(1)->GetItemRect();
    const int limit = saveRect.Right - full->FTextHeight - 5;
    const int right = RightmostDark(full, (saveRect.Top + saveRect.Bottom) / 2, saveRect.Left, saveRect.Right);
    EXPECT_LT(right, limit);
    EXPECT_GE(right, limit - 4);
    for (int y = saveRect.Top; y < saveRect.Bottom; ++y)
        EXPECT_LT(RightmostDark(full, y, limit, saveRect.Right), 0) << y;

    // The scroll arrows are drawn in button text, filled, and the expand button shows two
    // chevrons.
    // This menu's arrows have size 5; the filled triangle covers 20 pixels (pinned from the sheet).
    int size = 0, rest = 0;
    Painter.CalcScrollArrowSize(tallMenu->FTextHeight, size, rest);
    ASSERT_EQ(size, 5);
    TRect button;
    Painter.GetScrollButtonRect(tallMenu, true, button);
    EXPECT_EQ(CountDark(tallMenu, button), 20);
    Painter.GetScrollButtonRect(tallMenu, false, button);
    EXPECT_EQ(CountDark(tallMenu, button), 20);
    TRect expand;
    shortMenu->GetSizingRect(expand);
    EXPECT_GT(CountDark(shortMenu, expand), 8);

    for (TdxBarPopupMenu* extra : Extra)
        delete extra;
    full->Close();
}

// The menu's full repaint draws the background under its rows once and the rows skip their own
// fills of it; a row drawn alone, as the selection leaves it, must still paint its background.
TEST_F(MenuPaintTest, RowLeftBySelectionGetsItsBackgroundBack)
{
    NewPopup(3);
    TdxBarSubMenuControl* menu = Open(10, 10);
    ASSERT_NE(menu, nullptr);
    TdxBarItemLinks* links = Popup->GetItemLinks();
    const auto rowPixel = [&](int index) {
        const TRect r = links->GetLink(index)->GetItemRect();
        return test_driver::ReadPixel(menu->ClientToScreen({r.Right - 3, (r.Top + r.Bottom) / 2}));
    };
    const COLORREF face = rowPixel(0);
    EXPECT_EQ(rowPixel(1), face);
    Key(menu, VK_DOWN);
    const COLORREF hot = rowPixel(0);
    EXPECT_NE(hot, face);
    Key(menu, VK_DOWN);
    EXPECT_EQ(rowPixel(0), face);
    EXPECT_EQ(rowPixel(1), hot);
    InvalidateRect(menu->Handle(), nullptr, TRUE);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(rowPixel(0), face);
    EXPECT_EQ(rowPixel(1), hot);
    EXPECT_EQ(rowPixel(2), face);
}

// A row drawn again after its item changed looks as it does in a menu opened after the change:
// nothing a row looked up for one paint (its image, its icon size) is kept for the next.
TEST_F(MenuPaintTest, RowRepaintedAfterItsItemChangedLooksAsInAMenuOpenedAfterTheChange)
{
    TBitmap folder;
    DrawFolderGlyph(folder);
    struct Case
    {
        const char* Name;
        std::function<void(TdxBarButton*)> Change;
    };
    const Case cases[] = {
        {"glyph given", [&](TdxBarButton* b) { b->GetGlyph()->Assign(&folder); }},
        {"disabled", [](TdxBarButton* b) { b->SetEnabled(false); }},
        {"checked", [](TdxBarButton* b) {
             b->SetButtonStyle(bsChecked);
             b->SetDown(true);
         }},
        {"glyph taken away", [](TdxBarButton* b) { b->GetGlyph()->Assign(nullptr); }},
    };
    NewPopup(3);
    auto* button = static_cast<TdxBarButton*>(Popup->GetItemLinks()->GetLink(1)->GetItem());
    const auto rowPixels = [&](TdxBarSubMenuControl* menu) {
        const TRect r = Popup->GetItemLinks()->GetLink(1)->GetItemRect();
        std::vector<COLORREF> pixels;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                pixels.push_back(test_driver::ReadPixel(menu->ClientToScreen({x, y})));
        return pixels;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TdxBarSubMenuControl* menu = Open(10, 10);
        ASSERT_NE(menu, nullptr);
        const std::vector<COLORREF> before = rowPixels(menu);
        c.Change(button);
        InvalidateRect(menu->Handle(), nullptr, TRUE);
        test_driver::PumpUntilIdle();
        const std::vector<COLORREF> repainted = rowPixels(menu);
        menu->Close();
        test_driver::PumpUntilIdle();
        menu = Open(10, 10);
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(repainted, before);
        EXPECT_EQ(repainted, rowPixels(menu));
        menu->Close();
        test_driver::PumpUntilIdle();
    }
}
