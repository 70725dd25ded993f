#pragma once

#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_office2003_colors.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/monitors.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/bars/bar_control_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// A toolbar stand-in that fills its background through its painter (as the toolbar window does),
// can be docked at any side and shows its mark and mark state on request.
class TStyledBarControl : public TTestBarControl
{
public:
    using TTestBarControl::TTestBarControl;
    void DrawBackground(HDC dc, const TRect& r, HBRUSH brush, TColor color) override
    {
        if (Kind != kBarKindMenu) {
            GetPainter()->DrawBarBackground(this, dc, color, brush, {0, 0, GetWidth(), GetHeight()}, r);
            return;
        }
        // A menu window shows the menu background (its glyph column included) behind its rows.
        GetPainter()->DrawSubMenuBackground(this, dc, color, GetPainter()->GetSubMenuBrush(this), r);
    }
    bool IsMarkVisible() override { return MarkVisible; }
    HBRUSH GetBarBrush() override
    {
        return Kind == kBarKindMenu ? GetPainter()->GetSubMenuBrush(this) : TTestBarControl::GetBarBrush();
    }
    int GetMarkState() override { return MarkState; }
    bool IsVerticalDocked() override { return GetDockingStyle() == dsLeft || GetDockingStyle() == dsRight; }
    bool IsVertical() override { return IsVerticalDocked(); }
    bool MarkVisible = false;
};

// A 16 x 16 glyph drawn in code: a folder with a tab, outlined.
inline void DrawFolderGlyph(TBitmap& glyph)
{
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    TCanvas* c = glyph.GetCanvas();
    c->GetBrush()->SetColor(clFuchsia);
    c->FillRect({0, 0, 16, 16});
    c->GetPen()->SetColor(TColor(0x1F6FA0));
    c->GetBrush()->SetColor(TColor(0x5CC8F0));
    const TPoint back[] = {{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}};
    c->Polygon(back);
    c->GetBrush()->SetColor(TColor(0x8EE0FF));
    const TPoint front[] = {{1, 13}, {3, 7}, {15, 7}, {14, 13}};
    c->Polygon(front);
}

// A manager in one style with a docked styled toolbar; pictures of painter output.
class StyledPainterTest : public BarControlTest
{
protected:
    void UseStyle(TdxBarManagerStyle style) { Manager->SetStyle(style); }
    TStyledBarControl* ShowStyledBar(TdxBarDockingStyle docking, TRect bounds)
    {
        delete Window;
        auto* window = new TStyledBarControl(Manager, docking == dsLeft || docking == dsRight);
        Window = window;
        window->SetParent(Form);
        window->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        window->SetDockingStyle(docking);
        window->ShowWith(Bar->GetItemLinks());
        return window;
    }
    TdxBarPainter* Painter() { return Manager->GetPainter(); }
    void NewPicture(int w, int h, TColor fill = clFuchsia)
    {
        Picture.SetPixelFormat(pf32bit);
        Picture.SetSize(w, h);
        Picture.GetCanvas()->GetBrush()->SetColor(fill);
        Picture.GetCanvas()->FillRect({0, 0, w, h});
    }
    HDC DC() { return Picture.GetCanvas()->GetHandle(); }
    COLORREF At(int x, int y) { return GetPixel(DC(), x, y); }
    static COLORREF Rgb(TColor color) { return ColorToRGB(color); }
    // A row of pixels as characters: the colour's key where it matches, '.' elsewhere.
    std::string Row(int x0, int x1, int y, const std::vector<std::pair<char, TColor>>& keys)
    {
        std::string s;
        for (int x = x0; x < x1; ++x) {
            char ch = '.';
            for (const auto& [key, color] : keys)
                if (At(x, y) == Rgb(color)) {
                    ch = key;
                    break;
                }
            s += ch;
        }
        return s;
    }
    void UseFolderImages()
    {
        if (Images != nullptr)
            return;
        Images = new TImageList(Form);
        Images->SetWidth(16);
        Images->SetHeight(16);
        TBitmap glyph;
        DrawFolderGlyph(glyph);
        Images->AddMasked(&glyph, clFuchsia);
        Manager->GetImageOptions()->SetImages(Images);
    }
    TdxBarButton* AddGlyphButton(const char* name, const char* caption)
    {
        UseFolderImages();
        TdxBarButton* button = AddButton(name, caption);
        button->SetImageIndex(0);
        return button;
    }
    void TearDown() override
    {
        for (TdxBarPopupMenu* popup : RealPopups)
            delete popup;
        RealPopups.clear();
        SheetMenus.clear();
        ResetWorkArea();
        delete MenuWindow;
        MenuWindow = nullptr;
        if (Manager != nullptr)
            Manager->GetImageOptions()->SetImages(nullptr);
        BarControlTest::TearDown();
    }

    // Draws the toolbar window (outline, background, its buttons in the given states, separators
    // and mark) at (x, y) of the picture, the way the toolbar window composes it.
    struct ButtonState
    {
        bool Selected = false, Pressed = false, Down = false, Enabled = true;
    };
    void DrawToolbarAt(TStyledBarControl* window, int x, int y, const std::vector<ButtonState>& states, int markState)
    {
        HDC dc = DC();
        TPoint old;
        SetViewportOrgEx(dc, x, y, &old);
        TdxBarPainter* painter = window->GetPainter();
        const TRect whole{0, 0, window->GetWidth(), window->GetHeight()};
        painter->DrawBarNonClientArea(window, dc, window->GetBarBrush(), whole);
        const bool vertical = window->IsVerticalDocked();
        TRect border;
        painter->GetBarBorderRect(nullptr, window, true, border, false);
        if (vertical)
            border = {border.Top, border.Left, border.Bottom, border.Right};
        const int markSize = window->MarkVisible ? painter->GetMarkSize() : 0;
        TRect client{border.Left, border.Top, whole.Right - border.Right - (vertical ? 0 : markSize),
                     whole.Bottom - border.Bottom - (vertical ? markSize : 0)};
        painter->DrawBarBackground(window, dc, clNone, window->GetBarBrush(), whole, client);
        TcxCanvas canvas(Picture.GetCanvas());
        int along = vertical ? client.Top : client.Left;
        TdxBarItemLinks* links = window->GetItemLinks();
        for (int i = 0; i < links->GetShownLinkCount() && i < int(states.size()); ++i) {
            TdxBarItemControl* control = links->GetShownLink(i)->GetControl();
            if (i > 0 && i % 3 == 0) {
                const int size = painter->GetBarSeparatorSize();
                const TRect sep = vertical ? TRect{client.Left, along, client.Right, along + size}
                                           : TRect{along, client.Top, along + size, client.Bottom};
                painter->DrawBarSeparator(window, dc, vertical, window->GetBarBrush(), sep);
                along += size;
            }
            const int length = vertical ? control->CalcWidth() : control->CalcHeight();
            const TRect cell = vertical ? TRect{client.Left, along, client.Right, along + length}
                                        : TRect{along, client.Top, along + length, client.Bottom};
            auto* button = static_cast<TdxBarButton*>(control->GetItem());
            button->SetEnabled(states[std::size_t(i)].Enabled);
            if (states[std::size_t(i)].Down) {
                button->SetButtonStyle(bsChecked);
                button->SetDown(true);
            }
            control->CalcDrawParams(true);
            TdxBarItemControlDrawParams* p = control->GetDrawParams();
            p->Canvas = &canvas;
            p->Selected = states[std::size_t(i)].Selected;
            p->Pressed = states[std::size_t(i)].Pressed;
            painter->DrawButtonLikeControl(p, cell);
            along += length;
        }
        if (window->MarkVisible) {
            window->MarkState = markState;
            // The mark lies inside the border across the bar; the painter reaches out to the edges.
            const TRect mark = vertical ? TRect{2, whole.Bottom - markSize, whole.Right - 2, whole.Bottom}
                                        : TRect{whole.Right - markSize, 2, whole.Right, whole.Bottom - 2};
            painter->DrawMarkButton(window, &canvas, window->GetBarBrush(), mark);
        }
        SetViewportOrgEx(dc, old.X, old.Y, nullptr);
    }

    // Menu rows drawn through the painter's menu operations on a menu-kind window: normal, hot,
    // checked, disabled, a separator and a rarely used row.
    void DrawMenuAt(int x, int y, const std::vector<ButtonState>& states)
    {
        if (MenuBar == nullptr) {
            MenuBar = NewBar("Menu");
            for (TdxBarButton* button : SheetButtons)
                MenuBar->GetItemLinks()->AddItem(button);
        }
        delete MenuWindow;
        MenuWindow = new TStyledBarControl(Manager);
        MenuWindow->Kind = kBarKindMenu;
        MenuWindow->SetParent(Form);
        MenuWindow->SetBounds(0, 0, 190, 170);
        MenuWindow->ShowWith(MenuBar->GetItemLinks());
        TdxBarPainter* painter = MenuWindow->GetPainter();
        HDC dc = DC();
        TPoint old;
        SetViewportOrgEx(dc, x, y, &old);
        TcxCanvas canvas(Picture.GetCanvas());
        const TRect whole{0, 0, 190, 170};
        painter->DrawSubMenuBackground(MenuWindow, canvas.GetHandle(), clNone, painter->GetSubMenuBrush(MenuWindow), whole);
        if (auto* flat = dynamic_cast<TdxBarFlatPainter*>(painter))
            flat->DrawFlatBorder(MenuWindow, dc, whole);
        else
            painter->DrawSubMenuOutline(MenuWindow, dc, whole);
        TdxBarItemLinks* links = MenuWindow->GetItemLinks();
        int top = 2;
        const int rowHeight = 22;
        for (int i = 0; i < links->GetShownLinkCount() && i < int(states.size()); ++i) {
            if (i == 3) {
                TdxBarItemControlDrawParams* first = links->GetShownLink(0)->GetControl()->GetDrawParams();
                painter->DrawSubMenuSeparatorItem(MenuWindow, first, {2, top, 188, top + 7}, &canvas);
                top += 7;
            }
            TdxBarItemControl* control = links->GetShownLink(i)->GetControl();
            control->RarelyUsed = i == 5;
            control->CalcDrawParams(true);
            TdxBarItemControlDrawParams* p = control->GetDrawParams();
            p->Canvas = &canvas;
            p->Orientation = kBarOrientationMenu;
            p->Selected = states[std::size_t(i)].Selected;
            p->Enabled = states[std::size_t(i)].Enabled;
            if (i == 0)
                p->ShortCutText = "Ctrl+O";
            painter->DrawContainerItem(p, {2, top, 188, top + rowHeight});
            control->RarelyUsed = false;
            top += rowHeight;
        }
        SetViewportOrgEx(dc, old.X, old.Y, nullptr);
    }

    // Real menus of the manager's style, opened by the popup menu code inside a small work area and
    // read off the screen: one with glyph, shortcut, checked, disabled, sub-menu and rarely used
    // rows, expanded, its sub-menu open; one shortened to its recently used rows, showing the
    // expand button; one too tall for the work area, scrolled, showing both scroll buttons. The
    // classic style keeps no rarely used items: there the second menu opens whole.
    static constexpr TRect kRealMenuArea{10, 372, 690, 590};
    void TakeRealMenus(TBitmap& scene)
    {
        // Opening a popup sends the form cancel mode, which the form's bar manager answers by
        // closing open menus: the form's messages stay away so that three menus stay open.
        BarHookHandlers().ManagerMessage = nullptr;
        if (SheetMenus.empty())
            MakeRealMenus();
        const TRect area = kRealMenuArea;
        ASSERT_TRUE(SetWorkAreaRect(area));
        // The shortened menu first: once a menu of the chain expands, later ones open whole.
        TdxBarSubMenuControl* shortened = OpenRealPopup(SheetMenus[0], area.Left + 330, area.Top + 6);
        ASSERT_NE(shortened, nullptr);
        EXPECT_EQ(shortened->IsMarkVisible(), Manager->GetEffectiveStyle() != bmsStandard) << "the expand button";

        TdxBarPopupMenu* full = SheetMenus[1];
        TdxBarSubMenuControl* menu = OpenRealPopup(full, area.Left + 6, area.Top + 6);
        ASSERT_NE(menu, nullptr);
        if (menu->IsMarkVisible()) {
            // Expanded, the rarely used rows show in their own look.
            ExpandByKey(menu);
            menu = full->GetBarControl();
            ASSERT_NE(menu, nullptr);
        }
        auto* exportControl = dynamic_cast<TdxBarSubItemControl*>(full->GetItemLinks()->GetLink(5)->GetControl());
        ASSERT_NE(exportControl, nullptr);
        menu->SetSelectedControl(exportControl);
        SendMessage(menu->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
        test_driver::PumpUntilIdle();
        ASSERT_NE(exportControl->GetMenu(), nullptr) << "the sub-menu opens";

        TdxBarSubMenuControl* tall = OpenRealPopup(SheetMenus[2], area.Left + 560, area.Top + 6);
        ASSERT_NE(tall, nullptr);
        tall->SetTopIndex(3);
        test_driver::PumpUntilIdle();
        ASSERT_TRUE(tall->HasTopScroll());
        ASSERT_TRUE(tall->HasBottomScroll());

        scene.SetPixelFormat(pf32bit);
        scene.SetSize(area.Width(), area.Height());
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x)
                scene.GetCanvas()->SetPixels(x, y, TColor(test_driver::ReadPixel({area.Left + x, area.Top + y})));
        for (TdxBarPopupMenu* popup : SheetMenus)
            if (popup->GetBarControl() != nullptr)
                popup->GetBarControl()->Close();
        test_driver::PumpUntilIdle();
        ResetWorkArea();
    }
    // The popup menus of the sheet: shortened, full (its sixth row opens a sub-menu) and tall.
    void MakeRealMenus()
    {
        UseFolderImages();
        TdxBarPopupMenu* shortened = NewRealPopup();
        AddMenuButton(shortened, "Cut", "Вырезать"_cp)->SetShortCut(TShortCut(scCtrl | 'X'));
        AddMenuButton(shortened, "Copy", "Копировать"_cp)->SetShortCut(TShortCut(scCtrl | 'C'));
        AddMenuButton(shortened, "Paste", "Вставить"_cp);
        AddMenuButton(shortened, "Special", "Специальная вставка..."_cp);
        shortened->GetItemLinks()->GetLink(3)->SetBeginGroup(true);
        shortened->GetItemLinks()->GetLink(3)->SetMostRecentlyUsed(false);

        TdxBarPopupMenu* full = NewRealPopup();
        TdxBarItemLinks* links = full->GetItemLinks();
        TdxBarButton* open = AddMenuButton(full, "Open", "&Открыть..."_cp);
        open->SetShortCut(TShortCut(scCtrl | 'O'));
        open->SetImageIndex(0);
        AddMenuButton(full, "SaveAs", "Сохранить как"_cp)->SetShortCut(TShortCut(scCtrl | scShift | 'S'));
        // Two checked rows: a tick alone, and the glyph in its checked frame.
        for (int glyph : {-1, 0}) {
            TdxBarButton* checked = AddMenuButton(full, glyph < 0 ? "Ruler" : "Folders", glyph < 0 ? "Линейка"_cp : "Папки"_cp);
            checked->SetButtonStyle(bsChecked);
            checked->SetDown(true);
            checked->SetImageIndex(glyph);
        }
        AddMenuButton(full, "Print", "Печать"_cp)->SetEnabled(false);
        links->GetLink(4)->SetBeginGroup(true);
        auto* exportItem = NewItem<TdxBarSubItem>("RealExport", "Экспорт"_cp.c_str());
        links->AddItem(exportItem);
        exportItem->GetItemLinks()->AddItem(NewItem<TdxBarButton>("RealPdf", "В PDF"_cp.c_str()));
        exportItem->GetItemLinks()->AddItem(NewItem<TdxBarButton>("RealHtml", "В HTML"_cp.c_str()));
        AddMenuButton(full, "Props", "Свойства"_cp)->SetShortCut(TShortCut(scAlt | VK_RETURN));
        AddMenuButton(full, "Stats", "Статистика"_cp);
        links->GetLink(6)->SetBeginGroup(true);
        links->GetLink(6)->SetMostRecentlyUsed(false);
        links->GetLink(7)->SetMostRecentlyUsed(false);

        TdxBarPopupMenu* tall = NewRealPopup();
        for (int i = 1; i <= 40; ++i)
            AddMenuButton(tall, ("Line" + std::to_string(i)).c_str(), "Строка "_cp + AnsiString(std::to_string(i)));
        SheetMenus = {shortened, full, tall};
    }
    TdxBarPopupMenu* NewRealPopup()
    {
        auto* popup = new TdxBarPopupMenu(Form);
        popup->SetUseRecentItems(true);
        RealPopups.push_back(popup);
        return popup;
    }
    TdxBarButton* AddMenuButton(TdxBarPopupMenu* popup, const char* name, const AnsiString& caption)
    {
        // Named apart from the items of other scenes of the same manager.
        auto* button = NewItem<TdxBarButton>(("Real" + std::string(name)).c_str());
        button->SetCaption(caption);
        popup->GetItemLinks()->AddItem(button);
        return button;
    }
    // Ctrl+Down on an open menu expands it to show its rarely used items.
    static void ExpandByKey(TdxBarSubMenuControl* menu)
    {
        PostNativeKey(VK_CONTROL, true);
        test_driver::PumpUntilIdle();
        SendMessage(menu->Handle(), WM_KEYDOWN, VK_DOWN, 0);
        PostNativeKey(VK_CONTROL, false);
        test_driver::PumpUntilIdle();
    }
    TdxBarSubMenuControl* OpenRealPopup(TdxBarPopupMenu* popup, int x, int y)
    {
        popup->WaitForCloseUp = false;
        popup->Popup(x, y);
        test_driver::PumpUntilIdle();
        return popup->GetBarControl();
    }

    // A sheet of the painter: toolbars docked at the top and at the left with every button state,
    // the mark in its three states, a floating frame and menu rows; below them the real menus of
    // the style. A picture taken elsewhere (real windows, say) goes at the bottom when given.
    void DrawSheet(const char* name, TBitmap* below = nullptr)
    {
        TBitmap menus;
        TakeRealMenus(menus);
        if (HasFatalFailure())
            return;
        const std::vector<ButtonState> states = {
            {}, {true, false, false, true}, {true, true, false, true}, {false, false, true, true},
            {true, false, true, true}, {false, false, false, false}};
        static const char* const kCaptions[] = {"&Open", "Hot", "Pressed", "Down", "Hot+down", "Off"};
        if (!SheetItemsMade) {
            Bar->GetItemLinks()->Clear();
            for (int i = 0; i < int(states.size()); ++i)
                SheetButtons.push_back(AddGlyphButton(("S" + std::to_string(i)).c_str(), kCaptions[i]));
            SheetItemsMade = true;
        }
        for (TdxBarButton* button : SheetButtons)
            button->SetPaintStyle(psCaptionGlyph);
        const int height = 330 + menus.GetHeight() + (below != nullptr ? below->GetHeight() : 0);
        NewPicture(std::max({560, menus.GetWidth(), below != nullptr ? below->GetWidth() : 0}), height, clBtnFace);
        // The form's background, and the dock sites as the painter fills them.
        FillRectSolid(DC(), {0, 0, 560, 330}, clBtnFace);
        auto dock = [&](const TRect& r) {
            Painter()->FillDockBackground(Form, DC(), clBtnFace, GetSysColorBrush(COLOR_BTNFACE), r, r);
        };
        int y = 8;
        for (int markState = 0; markState < 3; ++markState) {
            TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 470, 28});
            bar->MarkVisible = true;
            dock({0, y - 4, 560, y + 32});
            DrawToolbarAt(bar, 6, y, states, markState);
            y += 36;
        }
        // Bars docked at the sides show glyphs only.
        for (TdxBarButton* button : SheetButtons)
            button->SetPaintStyle(psStandard);
        TStyledBarControl* side = ShowStyledBar(dsLeft, {0, 0, 28, 170});
        side->MarkVisible = true;
        dock({0, y - 4, 40, y + 178});
        DrawToolbarAt(side, 6, y, states, 1);
        // A floating frame round a plain bar.
        TStyledBarControl* floating = ShowStyledBar(dsNone, {0, 0, 200, 40});
        HDC dc = DC();
        TPoint old;
        SetViewportOrgEx(dc, 60, y, &old);
        int width = 0;
        floating->GetPainter()->DrawFloatingFrame(floating, dc, floating->GetBarBrush(), width, {0, 0, 200, 40});
        TRect inner{width, width, 200 - width, 40 - width};
        FillRect(dc, &inner, floating->GetBarBrush());
        SetViewportOrgEx(dc, old.X, old.Y, nullptr);
        // Menu rows: normal (with a shortcut), hot, checked, a separator, disabled, hot, rarely used.
        const std::vector<ButtonState> rows = {
            {}, {true, false, false, true}, {false, false, true, true}, {false, false, false, false},
            {true, false, false, true}, {}};
        DrawMenuAt(300, y - 4, rows);
        BitBlt(DC(), 0, 330, menus.GetWidth(), menus.GetHeight(), menus.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
        if (below != nullptr)
            BitBlt(DC(), 0, 330 + menus.GetHeight(), below->GetWidth(), below->GetHeight(),
                   below->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
        SaveScreenshot(Picture, name);
    }

    TBitmap Picture;
    TImageList* Images = nullptr;
    bool SheetItemsMade = false;
    TdxBar* MenuBar = nullptr;
    TStyledBarControl* MenuWindow = nullptr;
    std::vector<TdxBarButton*> SheetButtons;
    std::vector<TdxBarPopupMenu*> RealPopups;  // owned
    std::vector<TdxBarPopupMenu*> SheetMenus;  // the real menus of the sheet, among RealPopups
};
