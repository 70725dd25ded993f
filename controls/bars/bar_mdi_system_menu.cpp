/*
 * Mirrors a window's system menu as bar items and shows the window's icon as the control that
 * opens it. Each opening frees the items built before, reads the menu again and turns its entries
 * into buttons and nested sub-items, recorded in FBuiltItems. A button carries its command
 * identifier in its tag, and a click sends that back to the window as WM_SYSCOMMAND. A double
 * click on the icon skips the items and asks the menu for its default command. Both paths take the
 * menu from SystemMenuSource when one is set, else from GetSystemMenu.
 */
#include "controls/bars/bar_mdi_system_menu.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"
#include "controls/foundation/canvas.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/bitmaps.h"
#include "platform/rtl/class_tables.h"
#include "platform/user/cursors.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{
constexpr TColor kGlyphGround = TColor(0xFF00FF);  // the transparent colour, never drawn
constexpr TColor kGlyphInk = TColor(0x000000);

void Fill(TCanvas* canvas, int left, int top, int right, int bottom, TColor color)
{
    canvas->GetBrush()->SetColor(color);
    canvas->FillRect({left, top, right, bottom});
}

// A window outline with the thick title edge of a caption button's window picture.
void WindowFrame(TCanvas* canvas, int left, int top, int right, int bottom)
{
    Fill(canvas, left, top, right, bottom, kGlyphInk);
    // The inner ground starts two pixels down but one pixel in from the other sides. For 3, 3, 13,
    // 13 the ink is 10 x 10 and the hole runs from 4, 5 to 12, 12, which leaves the double line on
    // top.
    Fill(canvas, left + 1, top + 2, right - 1, bottom - 1, kGlyphGround);
}
} // namespace

std::unique_ptr<TBitmap> CreateSystemMenuGlyph(TdxBarSystemMenuGlyph glyph)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(16, 16);
    TCanvas* canvas = bitmap->GetCanvas();
    canvas->GetBrush()->SetStyle(bsSolid);
    Fill(canvas, 0, 0, 16, 16, kGlyphGround);
    switch (glyph) {
    case smgClose:
        // Two strokes two pixels wide crossing in the middle of an 8 x 8 square.
        for (int i = 0; i < 8; ++i) {
            Fill(canvas, 4 + i, 4 + i, 4 + i + 2, 4 + i + 1, kGlyphInk);
            Fill(canvas, 10 - i, 4 + i, 10 - i + 2, 4 + i + 1, kGlyphInk);
        }
        break;
    case smgRestore:
        // The window behind, then the window in front covering its lower left part.
        WindowFrame(canvas, 6, 2, 14, 9);
        Fill(canvas, 2, 6, 10, 14, kGlyphGround);
        WindowFrame(canvas, 3, 6, 10, 13);
        break;
    case smgMaximize: WindowFrame(canvas, 3, 3, 13, 13); break;
    case smgMinimize: Fill(canvas, 4, 11, 11, 13, kGlyphInk); break;
    }
    bitmap->SetTransparentColor(kGlyphGround);
    bitmap->SetTransparent(true);
    return bitmap;
}

// --- The item -----------------------------------------------------------------------------------------

TSystemMenuSubItem::TSystemMenuSubItem(TComponent* owner) : TCustomdxBarSubItem(owner) {}

TSystemMenuSubItem::~TSystemMenuSubItem()
{
    // A form going frees the built items itself, in its own order (it takes each component out
    // of its list before freeing it, so an item without owner is one the form is freeing).
    if (Owner() != nullptr && !Owner()->ComponentState().Contains(csDestroying))
        FreeBuiltItems();
}

std::function<HMENU(HWND wnd)>& TSystemMenuSubItem::SystemMenuSource()
{
    static std::function<HMENU(HWND)> source;
    return source;
}

void TSystemMenuSubItem::FreeBuiltItems()
{
    // The list is emptied before the first delete because each built item has asked for a free
    // notification to this object. Notification erases from FBuiltItems, which would invalidate an
    // iteration over the member itself. FillLinks records a sub-item before its children, so the
    // reverse order frees the children first.
    std::vector<TdxBarItem*> items;
    items.swap(FBuiltItems);
    // Sub-items first would leave their buttons' links dangling for an instant: free in reverse.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        delete *it;
}

void TSystemMenuSubItem::Notification(TComponent* component, TOperation operation)
{
    TCustomdxBarSubItem::Notification(component, operation);
    // The form frees its components in its own order: a built item may go first.
    if (operation == opRemove)
        FBuiltItems.erase(std::remove(FBuiltItems.begin(), FBuiltItems.end(), component), FBuiltItems.end());
}

void TSystemMenuSubItem::OpeningClick()
{
    // The rebuild comes before the inherited opening, so that the menu opens with the window's
    // present commands and their present enabled and checked states.
    RebuildFromSystemMenu();
    TCustomdxBarSubItem::OpeningClick();
}

void TSystemMenuSubItem::RebuildFromSystemMenu()
{
    // The old items go before their links are cleared and new ones are made. When there is no menu
    // the item is left with no links.
    FreeBuiltItems();
    FItemLinks->Clear();
    HMENU menu = SystemMenuSource() ? SystemMenuSource()(FWindow) : GetSystemMenu(FWindow, FALSE);
    if (menu != nullptr)
        FillLinks(FItemLinks.get(), menu);
}

// Appends one menu level to links and calls itself for submenus. A separator makes no item but
// marks the next entry as the start of a group: for Restore, separator, Close, the link of Close
// gets BeginGroup. Several separators in a row count as one, and one at the end has no effect.
// Items of every level land in the same FBuiltItems.
void TSystemMenuSubItem::FillLinks(TdxBarItemLinks* links, HMENU menu)
{
    TdxBarManager* manager = GetBarManager();
    bool beginGroup = false;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // A fresh, zeroed buffer for each entry keeps the text of the previous entry from showing
        // up in one that returns none.
        char text[1024] = {};
        MENUITEMINFO info;
        // Always the full record: the short one has no item bitmap, and with it the close,
        // restore, maximise and minimise pictures would be lost.
        info.cbSize = kMenuItemInfoLongSize;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_BITMAP;
        info.dwTypeData = text;
        info.cch = sizeof(text);
        if (!GetMenuItemInfoA(menu, UINT(i), TRUE, &info))
            continue;
        if (info.fType & MFT_SEPARATOR) {
            beginGroup = true;
            continue;
        }
        AnsiString caption;
        // For a bitmap entry dwTypeData returns a bitmap handle and not characters, so the caption
        // has to be asked for separately.
        if (info.fType & MFT_BITMAP)
            caption = GetMenuStringValue(menu, UINT(i), MF_BYPOSITION);
        else
            caption = text;
        AnsiString shortCutText;
        // Menu text holds the shortcut after a tab: "Close\tAlt+F4" gives the caption "Close" and
        // the shortcut text "Alt+F4". The shortcut must be cut out first, since the next line
        // shortens the caption.
        if (const auto tab = caption.find('\t'); tab != AnsiString::npos) {
            shortCutText = caption.substr(tab + 1);
            caption = caption.substr(0, tab);
        }
        TdxBarItem* item = nullptr;
        if (info.hSubMenu != nullptr) {
            auto* sub = static_cast<TdxBarSubItem*>(manager->CreateItem(ClassOf<TdxBarSubItem>()));
            // Recorded before the recursion, so the sub-item stands ahead of its children in the
            // list, as the reverse freeing needs.
            FBuiltItems.push_back(sub);
            sub->FreeNotification(this);
            FillLinks(sub->GetItemLinks(), info.hSubMenu);
            item = sub;
        } else {
            auto* button = static_cast<TdxBarButton*>(manager->CreateItem(ClassOf<TdxBarButton>()));
            FBuiltItems.push_back(button);
            button->FreeNotification(this);
            if (info.fState & MFS_CHECKED) {
                button->SetButtonStyle(bsChecked);
                button->SetDown(true);
            }
            // The tag is the only link from the button back to the menu command; CommandClick
            // reads it.
            button->SetTag(Integer(info.wID));
            button->OnClick = TNotifyEvent(this, &TSystemMenuSubItem::CommandClick);
            item = button;
        }
        item->SetCaption(caption);
        item->SetEnabled((info.fState & MFS_GRAYED) == 0);
        const auto picture = reinterpret_cast<std::intptr_t>(info.hbmpItem);
        // These values are predefined numbers and not real bitmap handles, so they cannot be
        // copied and are drawn instead. Subtracting the first gives the glyph: 8 becomes smgClose
        // and 11 becomes smgMinimize, which ties the order of the enum to these constants.
        if (picture >= HBMMENU_POPUP_CLOSE && picture <= HBMMENU_POPUP_MINIMIZE) {
            std::unique_ptr<TBitmap> glyph =
                CreateSystemMenuGlyph(TdxBarSystemMenuGlyph(picture - HBMMENU_POPUP_CLOSE));
            item->GetGlyph()->Assign(glyph.get());
        } else {
            // The check picture for the entry's present state comes first, then the bitmap of a
            // bitmap entry. Both are duplicated, so the glyph does not share a handle that belongs
            // to the menu.
            HBITMAP check = (info.fState & MFS_CHECKED) ? info.hbmpChecked : info.hbmpUnchecked;
            if (check != nullptr)
                item->GetGlyph()->SetHandle(static_cast<HBITMAP>(CopyImage(check, IMAGE_BITMAP, 0, 0, 0)));
            else if ((info.fType & MFT_BITMAP) && info.dwTypeData != nullptr && info.dwTypeData != text)
                item->GetGlyph()->SetHandle(static_cast<HBITMAP>(CopyImage(reinterpret_cast<HBITMAP>(info.dwTypeData), IMAGE_BITMAP, 0, 0, 0)));
        }
        item->SetShortCut(TextToShortCut(shortCutText));
        TdxBarItemLink* link = links->AddItem(item);
        link->SetBeginGroup(beginGroup);
        beginGroup = false;
    }
}

void TSystemMenuSubItem::CommandClick(TObject* sender)
{
    // The cast holds because FillLinks attaches this handler to buttons alone. The command goes to
    // the window set at the time of the click.
    auto* button = static_cast<TdxBarButton*>(sender);
    if (FWindow != nullptr)
        SendMessage(FWindow, WM_SYSCOMMAND, WPARAM(UINT(button->Tag())), 0);
}

HICON TSystemMenuSubItem::GetWindowIcon() const
{
    if (FWindow == nullptr)
        return nullptr;
    // The icon stays the property of the window that answers, so callers draw it and must not
    // destroy it.
    auto icon = reinterpret_cast<HICON>(SendMessage(FWindow, WM_GETICON, ICON_SMALL, 0));
    if (icon == nullptr)
        icon = reinterpret_cast<HICON>(SendMessage(FWindow, WM_GETICON, ICON_BIG, 0));
    return icon;
}

// --- The control ----------------------------------------------------------------------------------------

bool TSystemMenuSubItemControl::CanSelect()
{
    TCustomdxBarControl* bar = GetBarControl();
    // While the bars are being customized the icon cannot be selected, whatever the inherited rule
    // says.
    if (bar != nullptr && bar->IsCustomizing())
        return false;
    return TdxBarSubItemControl::CanSelect();
}

int TSystemMenuSubItemControl::GetWidth()
{
    return GetSystemMetrics(SM_CXSMICON);
}

int TSystemMenuSubItemControl::GetHeight()
{
    return GetSystemMetrics(SM_CYSMICON);
}

void TSystemMenuSubItemControl::DoPaint(const TRect& r, int)
{
    TCustomdxBarControl* bar = GetBarControl();
    TcxCanvas* canvas = GetCanvas();
    if (bar == nullptr || canvas == nullptr)
        return;
    HDC dc = canvas->GetHandle();
    bar->DrawBackground(dc, r, bar->GetBarBrush(), TColor(0x1FFFFFFF));
    auto* item = dynamic_cast<TSystemMenuSubItem*>(GetItem());
    // With no item or no icon, the background drawn above is all that shows. The icon is stretched
    // to the rectangle given.
    if (HICON icon = item != nullptr ? item->GetWindowIcon() : nullptr)
        DrawIconEx(dc, r.Left, r.Top, icon, r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
}

void TSystemMenuSubItemControl::DblClick()
{
    auto* item = dynamic_cast<TSystemMenuSubItem*>(GetItem());
    if (item == nullptr || item->GetWindow() == nullptr)
        return;
    // The window is taken before the menus are hidden, and the item is not touched after that.
    HWND wnd = item->GetWindow();
    if (TCustomdxBarControl* bar = GetBarControl())
        bar->HideWithParentMenus();
    HMENU menu = TSystemMenuSubItem::SystemMenuSource() ? TSystemMenuSubItem::SystemMenuSource()(wnd)
                                                        : GetSystemMenu(wnd, FALSE);
    // The default is asked for by identifier, and -1 means there is none. With flags of 0 a
    // disabled default entry is passed over, so a double click then sends nothing.
    const UINT command = menu != nullptr ? GetMenuDefaultItem(menu, FALSE, 0) : UINT(-1);
    if (command != UINT(-1))
        SendMessage(wnd, WM_SYSCOMMAND, command, 0);
}

template <> void ClassDescription<TSystemMenuSubItem>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TSystemMenuSubItem)
template <> void ClassDescription<TSystemMenuSubItemControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TSystemMenuSubItemControl)
