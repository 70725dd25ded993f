/*
 * Builds the quick-search toolbar for the quick-access tests and gives them ways to find and press
 * its parts. QuickSearchRibbon makes the ribbon and AddQuickSearch fills and attaches the toolbar;
 * the other helpers then start from the Toolbar member and look up the current window, painter,
 * links or popup on each call, so they stay right after a relayout. Two free functions copy parts
 * of the screen into bitmaps and stack them.
 */
#pragma once

#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_quick_access_bar.h"
#include "controls/ribbon/ribbon_quick_access_menu.h"
#include "platform/gdi/pixel_view.h"
#include "tests/controls/ribbon/ribbon_view_test_support.h"

#include <vector>

// A ribbon with the program's quick search as its quick-access toolbar: the search line (an edit
// 156 wide), the search type (a combo 99 wide without an editor) and the search button.
class QuickAccessTest : public RibbonViewTest
{
protected:
    // The ribbon has to exist first, since AddQuickSearch creates the items through its manager
    // and attaches the toolbar to it.
    void QuickSearchRibbon(int width, bool ribbonForm = false)
    {
        NewRibbon(MainWindowTabCaptions(), width, 400, ribbonForm);
        AddQuickSearch();
    }
    // The quick search as the quick-access toolbar of the ribbon made already.
    void AddQuickSearch()
    {
        Toolbar = NewToolbar("barQuickAccess", "Панель быстрого доступа"_cp);
        auto* line = NewItem<TdxBarEdit>("bcSearchSimpleLine", "Строка поиска"_cp);
        line->SetWidth(156);
        line->SetText("быстрый поиск"_cp);
        auto* type = NewItem<TdxBarCombo>("bcSearchSimpleType", "Тип поиска"_cp);
        type->SetWidth(99);
        type->FShowEditor = false;
        for (const AnsiString& s : {"по названию"_cp, "по ключевым словам"_cp, "по рубрике"_cp, "по улице и дому"_cp,
                                    "по телефону"_cp})
            type->GetItems()->Add(s);
        type->SetText("по названию"_cp);
        auto* find = NewItem<TdxBarButton>("bbSimpleSearchDo", "Найти!"_cp);
        // The three pointers have different types, so the list names their common base explicitly.
        for (TdxBarItem* item : std::vector<TdxBarItem*>{line, type, find})
            Toolbar->GetItemLinks()->AddItem(item);
        // Attached only once it is filled, so the first layout already sees all three commands;
        // the pumping lets that layout finish.
        Ribbon->GetQuickAccessToolbar()->SetToolbar(Toolbar);
        test_driver::PumpUntilIdle();
    }
    TdxBar* NewToolbar(const char* name, const AnsiString& caption)
    {
        TdxBar* bar = Manager->GetBars()->AddBar();
        static_cast<TComponent*>(bar)->SetName(name);
        bar->SetCaption(caption);
        bar->SetVisible(true);
        return bar;
    }
    // Creates an item of the class asked for through the manager. It is on no toolbar until the
    // caller adds a link to it.
    template <typename T>
    T* NewItem(const char* name, const AnsiString& caption)
    {
        auto* item = static_cast<T*>(Manager->CreateItem(ClassOf<T>()));
        item->SetName(name);
        item->SetCaption(caption);
        return item;
    }
    // Null when the toolbar has no window or a plain one, as after it is taken off the ribbon.
    // Toolbar itself must be set.
    TdxRibbonQuickAccessBarControl* Window() const
    {
        return dynamic_cast<TdxRibbonQuickAccessBarControl*>(Toolbar->GetBarControl());
    }
    // Goes through the dock control rather than the window; the toolbar must be docked for that.
    TdxRibbonQuickAccessPainter* Painter() const
    {
        return dynamic_cast<TdxRibbonQuickAccessPainter*>(Ribbon->GetQuickAccessToolbar()->GetDockControl()->GetPainter());
    }
    TdxBarItemLink* Link(int index) const { return Toolbar->GetItemLinks()->GetLink(index); }
    // Narrows the form until only the search line stays on the toolbar.
    void NarrowToTheSearchLine()
    {
        // Goes down by 5 from 695 until the second command is hidden, but not below 300. The lower
        // limit can end the loop too early, so callers check the result.
        int width = 700;
        while (width > 300 && !IsRectEmpty(Link(1)->GetItemRect())) {
            width -= 5;
            Form->SetWidth(width);
            test_driver::PumpUntilIdle();
        }
    }
    // The mark's rectangle on the screen.
    TRect MarkOnScreen() const
    {
        TRect mark;
        // The rectangle comes in the window's own coordinates; only its corner is converted and
        // the size is kept.
        Window()->GetSizingRect(mark);
        const TPoint p = Window()->ClientToScreen({mark.Left, mark.Top});
        return {p.X, p.Y, p.X + mark.Width(), p.Y + mark.Height()};
    }
    void ClickMark()
    {
        // Worked out afresh for each click, so it follows the form when it is moved or resized.
        const TRect m = MarkOnScreen();
        test_driver::Click(TPoint{(m.Left + m.Right) / 2, (m.Top + m.Bottom) / 2});
    }
    // The menu of the customize button while it is open.
    TdxBarSubMenuControl* CustomizeMenu() const
    {
        // Null while there is no popup, no customize button or no open menu. The button is the
        // popup's last link: with two hidden commands there are three links and it is at index 2.
        TdxRibbonQuickAccessPopupBarControl* popup = Window()->GetQuickPopup();
        if (popup == nullptr || popup->GetSubItem() == nullptr)
            return nullptr;
        auto* control = dynamic_cast<TdxBarSubItemControl*>(
            popup->GetPopupLinks()->GetLink(popup->GetPopupLinks()->Count() - 1)->GetControl());
        return control != nullptr ? control->GetMenu() : nullptr;
    }

    // Null until a test or AddQuickSearch sets it; the helpers above use it without checking.
    TdxBar* Toolbar = nullptr;
};

// What the screen shows of a screen rectangle, as a picture.
inline void CaptureScreenRect(TBitmap& picture, const TRect& screen)
{
    // The 32-bit format must be set before the rows are written, as each pixel is stored as one
    // 32-bit value.
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(screen.Width(), screen.Height());
    for (int y = 0; y < screen.Height(); ++y) {
        auto* line = static_cast<std::uint32_t*>(picture.ScanLine(y));
        for (int x = 0; x < screen.Width(); ++x)
            line[x] = PixelFromColorRef(test_driver::ReadPixel({screen.Left + x, screen.Top + y}));
    }
}

// Pictures stacked top to bottom on white with a 6-pixel gap.
inline void StackPictures(TBitmap& sheet, const std::vector<TBitmap*>& pictures)
{
    // As wide as the widest picture, with 6 pixels added under each one, the last included:
    // heights 60 and 100 give 172, with tops at 0 and 66.
    int width = 0, height = 0;
    for (TBitmap* p : pictures) {
        width = std::max(width, int(p->GetWidth()));
        height += p->GetHeight() + 6;
    }
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(width, height);
    sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet.GetCanvas()->FillRect({0, 0, width, height});
    int top = 0;
    for (TBitmap* p : pictures) {
        sheet.GetCanvas()->Draw(0, top, p);
        top += p->GetHeight() + 6;
    }
}
