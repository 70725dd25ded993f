/*
 * Keeps menus as records in one table and implements the handle-based menu calls on top of it. A
 * call turns its HMENU into a record through Find, or into an item through Locate and LocateItem,
 * then reads or edits that item in place. FillItem and ApplyInfo translate the two ways callers
 * describe an item, flag words and MENUITEMINFO, into the same MenuItem. A menu serving as a
 * window's bar is linked from both sides, in Bars and in its record; SetMenu writes both links and
 * DestroyTree drops both. The table has no lock, so its callers have to take turns.
 */
#include "platform/user/menus.h"

#include "platform/gdi/fonts.h"
#include "platform/rtl/sync.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

using menus_internal::MenuItem;

namespace
{

// One menu. The table holds records through unique_ptr, so the pointer from Find stays good while
// other menus are created and goes bad once this one is destroyed.
struct MenuRecord
{
    bool Popup = false;
    // The window that has this menu as its bar, or nullptr. It mirrors the entry in Bars, so a
    // change to one needs the matching change to the other.
    HWND Window = nullptr;
    std::vector<MenuItem> Items;
};

// Menus live in their own table; the handle carries the table key, never a pointer, so a stale
// handle is recognised instead of followed.
struct MenuTable
{
    std::map<std::uintptr_t, std::unique_ptr<MenuRecord>> Menus;
    std::map<HWND, HMENU> Bars;
    // Counts up and is not wound back: the first menu gets 0x4D00, the next 0x4D01. Handing out a
    // key again would let a stale handle reach a newer menu.
    std::uintptr_t NextKey = 0x4D00;
};

MenuTable& Table()
{
    static MenuTable table;
    return table;
}

// Turns a handle into its record and sets the last error on a miss, so callers can fail without
// setting one themselves. A null handle misses like a stale one, because keys start at 0x4D00.
MenuRecord* Find(HMENU menu)
{
    auto& menus = Table().Menus;
    auto it = menus.find(reinterpret_cast<std::uintptr_t>(menu));
    if (it == menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

HMENU NewMenu(bool popup)
{
    MenuTable& table = Table();
    const std::uintptr_t key = table.NextKey++;
    auto record = std::make_unique<MenuRecord>();
    record->Popup = popup;
    table.Menus.emplace(key, std::move(record));
    return reinterpret_cast<HMENU>(key);
}

// Finds an item by command (searching sub-menus too, as the window manager does) or by position.
// Answers the list that holds it and its index there.
bool Locate(HMENU menu, UINT item, UINT flags, std::vector<MenuItem>*& list, std::size_t& index, int depth = 0)
{
    MenuRecord* record = Find(menu);
    // The depth limit ends the search when sub-menus contain each other in a loop. The outermost
    // call has depth 0.
    if (record == nullptr || depth > 32)
        return false;
    // A position refers to this menu's own list; sub-menus are not entered. UINT(-1) fails the
    // range test like any other position past the end.
    if (flags & MF_BYPOSITION) {
        if (item >= record->Items.size())
            return false;
        list = &record->Items;
        index = item;
        return true;
    }
    // Plain items of this level are tried before any sub-menu is entered, so with duplicate ids
    // the one nearest the top is found. Separators are passed over, otherwise one with id 0 would
    // answer for command 0.
    for (std::size_t i = 0; i < record->Items.size(); ++i) {
        const MenuItem& it = record->Items[i];
        if (it.SubMenu == nullptr && it.Id == item && !(it.Type & MF_SEPARATOR)) {
            list = &record->Items;
            index = i;
            return true;
        }
    }
    for (std::size_t i = 0; i < record->Items.size(); ++i) {
        const MenuItem& it = record->Items[i];
        if (it.SubMenu != nullptr) {
            // What is inside the sub-menu comes before the item that opens it.
            if (Locate(it.SubMenu, item, flags, list, index, depth + 1))
                return true;
            // FillItem stores the sub-menu's handle value as the id of a popup item, so passing
            // that value as a command finds the item itself.
            if (it.Id == item) {
                list = &record->Items;
                index = i;
                return true;
            }
        }
    }
    return false;
}

// The pointer leads into the menu's vector, so it must not be kept across an insertion or removal
// in that list.
MenuItem* LocateItem(HMENU menu, UINT item, UINT flags)
{
    std::vector<MenuItem>* list = nullptr;
    std::size_t index = 0;
    if (!Locate(menu, item, flags, list, index)) {
        // A bad handle keeps the error Find has set. With a live menu the error is overwritten,
        // since a stale sub-menu met during the search may have left ERROR_INVALID_MENU_HANDLE
        // behind.
        if (IsMenu(menu))
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return nullptr;
    }
    return &(*list)[index];
}

void DestroyTree(HMENU menu, int depth)
{
    auto& menus = Table().Menus;
    auto it = menus.find(reinterpret_cast<std::uintptr_t>(menu));
    if (it == menus.end() || depth > 32)
        return;
    // The record leaves the table before its sub-menus are visited, so a menu reached a second
    // time is no longer found and is not freed twice. The local pointer keeps Items alive during
    // the loop.
    std::unique_ptr<MenuRecord> record = std::move(it->second);
    menus.erase(it);
    for (const MenuItem& item : record->Items)
        if (item.SubMenu != nullptr)
            DestroyTree(item.SubMenu, depth + 1);
    // Without this, the window's entry in Bars would go on naming a menu that no longer exists.
    if (record->Window != nullptr)
        Table().Bars.erase(record->Window);
}

// Fills an item from the flags and the value of AppendMenu/InsertMenu/ModifyMenu.
bool FillItem(MenuItem& item, UINT flags, UINT_PTR newItem, const char* text)
{
    // The flag word is split into lasting type bits and changeable state bits, and the rest is
    // dropped. For 0x0411 (by position, popup, grayed) Type becomes 0 and State 1; that the item
    // is a popup is recorded by SubMenu alone.
    item.Type = flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY |
                         MFT_RADIOCHECK);
    item.State = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    item.Text.clear();
    item.Data = 0;
    item.Bitmap = nullptr;
    item.SubMenu = nullptr;
    item.Id = 0;
    if (flags & MF_POPUP) {
        // The sub-menu has to be live already. On failure the item is left half filled, which is
        // why callers fill a local one and store it only after success.
        HMENU sub = reinterpret_cast<HMENU>(newItem);
        if (Find(sub) == nullptr)
            return false;
        item.SubMenu = sub;
        item.Id = UINT(newItem);
    } else {
        item.Id = UINT(newItem);
    }
    // The text argument has three readings, and only the last one follows it as a string.
    // Owner-draw is tested first, so it wins when MF_BITMAP is given as well; a separator takes no
    // text.
    if (flags & MF_OWNERDRAW)
        item.Data = reinterpret_cast<ULONG_PTR>(text);
    else if (flags & MF_BITMAP)
        item.Bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
    else if (!(flags & MF_SEPARATOR) && text != nullptr)
        item.Text = text;
    return true;
}

// The third size matters where pointers take 8 bytes: the struct then comes to 80 bytes, neither
// 44 nor 48.
bool InfoSizeValid(UINT size)
{
    if (size == kMenuItemInfoShortSize || size == kMenuItemInfoLongSize || size == sizeof(MENUITEMINFO))
        return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// Writes just the fields that fMask names and leaves the others as they were, so SetMenuItemInfo
// can change one property of an item while InsertMenuItem starts from a default one.
void ApplyInfo(MenuItem& item, const MENUITEMINFO& info)
{
    const UINT typeBits = MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR | MFT_MENUBARBREAK | MFT_MENUBREAK |
                          MFT_RADIOCHECK | MFT_RIGHTJUSTIFY;
    if (info.fMask & (MIIM_FTYPE | MIIM_TYPE))
        item.Type = info.fType & typeBits;
    // MFS_GRAYED is 3, so this mask lets both the grayed and the disabled bit through.
    if (info.fMask & MIIM_STATE)
        item.State = info.fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    if (info.fMask & MIIM_ID)
        item.Id = info.wID;
    // A handle that names no live menu is passed over while the rest of the record still applies;
    // nullptr detaches the sub-menu.
    if ((info.fMask & MIIM_SUBMENU) && (info.hSubMenu == nullptr || Find(info.hSubMenu) != nullptr))
        item.SubMenu = info.hSubMenu;
    if (info.fMask & MIIM_DATA)
        item.Data = info.dwItemData;
    if (info.fMask & MIIM_CHECKMARKS) {
        item.CheckedBitmap = info.hbmpChecked;
        item.UncheckedBitmap = info.hbmpUnchecked;
    }
    // MIIM_STRING says outright that dwTypeData is text. Under MIIM_TYPE that depends on fType:
    // text for a string item, a bitmap handle for MFT_BITMAP, handled below, and neither for
    // separators and owner-drawn items.
    if ((info.fMask & MIIM_STRING) || ((info.fMask & MIIM_TYPE) && !(info.fType & (MFT_BITMAP | MFT_SEPARATOR |
                                                                                    MFT_OWNERDRAW))))
        item.Text = info.dwTypeData != nullptr ? AnsiString(info.dwTypeData) : AnsiString();
    // The short record ends before hbmpItem, so reading it there would run past the caller's
    // memory.
    if ((info.fMask & MIIM_BITMAP) && info.cbSize >= kMenuItemInfoLongSize)
        item.Bitmap = info.hbmpItem;
    if ((info.fMask & MIIM_TYPE) && (info.fType & MFT_BITMAP))
        item.Bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
}

}  // namespace

namespace menus_internal
{
std::vector<MenuItem>* ItemsOf(HMENU menu)
{
    MenuRecord* record = Find(menu);
    return record != nullptr ? &record->Items : nullptr;
}

// The answer is nullptr both for a stale handle and for a menu that is no window's bar; only the
// first sets the last error.
HWND BarWindowOf(HMENU menu)
{
    MenuRecord* record = Find(menu);
    return record != nullptr ? record->Window : nullptr;
}

// NextKey is left alone, so handles from before the reset stay stale instead of matching menus
// created later.
void ResetMenus()
{
    Table().Menus.clear();
    Table().Bars.clear();
}
}  // namespace menus_internal

HMENU CreateMenu()
{
    return NewMenu(false);
}

HMENU CreatePopupMenu()
{
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu)
{
    // DestroyTree passes over unknown handles in silence, so the check here is what gives the
    // caller FALSE and the error.
    if (Find(menu) == nullptr)
        return FALSE;
    DestroyTree(menu, 0);
    return TRUE;
}

// Leaves the last error untouched, and LocateItem relies on that when it decides which error to
// report.
BOOL IsMenu(HMENU menu)
{
    return Table().Menus.count(reinterpret_cast<std::uintptr_t>(menu)) != 0;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, const char* text)
{
    MenuRecord* record = Find(menu);
    if (record == nullptr)
        return FALSE;
    // The item is completed before it enters the list, so a bad sub-menu handle leaves the menu
    // unchanged.
    MenuItem item;
    if (!FillItem(item, flags, newItem, text))
        return FALSE;
    record->Items.push_back(std::move(item));
    return TRUE;
}

// Strings are plain char in both forms, so this name just forwards, as do the others ending in A.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR newItem, const char* text)
{
    return AppendMenu(menu, flags, newItem, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const char* text)
{
    MenuRecord* record = Find(menu);
    if (record == nullptr)
        return FALSE;
    MenuItem item;
    if (!FillItem(item, flags, newItem, text))
        return FALSE;
    // A position past the end (UINT(-1) included) appends, as does a command that is not found.
    std::vector<MenuItem>* list = &record->Items;
    std::size_t index = record->Items.size();
    if (flags & MF_BYPOSITION) {
        // The new item goes in front of the one at this position. Position 5 in a menu of three
        // items is cut to 3, which is the end.
        index = std::min<std::size_t>(position, record->Items.size());
    } else if (!Locate(menu, position, MF_BYCOMMAND, list, index)) {
        list = &record->Items;
        index = record->Items.size();
    }
    list->insert(list->begin() + std::ptrdiff_t(index), std::move(item));
    return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const char* text)
{
    return InsertMenu(menu, position, flags, newItem, text);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const char* text)
{
    // One flag word does two jobs here: MF_BYPOSITION tells how to find the old item, and the
    // other bits describe the new one. State bits not given again, such as MF_CHECKED, are
    // therefore cleared.
    MenuItem* item = LocateItem(menu, position, flags);
    if (item == nullptr)
        return FALSE;
    // Built before anything is destroyed, so a failure leaves the old item and its sub-menu whole.
    MenuItem replacement;
    if (!FillItem(replacement, flags, newItem, text))
        return FALSE;
    // A sub-menu that is replaced goes with the item it belonged to. The check column's bitmaps
    // are set apart from the item's content and stay.
    if (item->SubMenu != nullptr && item->SubMenu != replacement.SubMenu)
        DestroyTree(item->SubMenu, 0);
    replacement.CheckedBitmap = item->CheckedBitmap;
    replacement.UncheckedBitmap = item->UncheckedBitmap;
    *item = std::move(replacement);
    return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, const char* text)
{
    return ModifyMenu(menu, position, flags, newItem, text);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    std::vector<MenuItem>* list = nullptr;
    std::size_t index = 0;
    if (!Locate(menu, position, flags, list, index))
        return FALSE;
    list->erase(list->begin() + std::ptrdiff_t(index));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    std::vector<MenuItem>* list = nullptr;
    std::size_t index = 0;
    if (!Locate(menu, position, flags, list, index))
        return FALSE;
    // The handle is read before the erase, because the item holding it is gone afterwards.
    HMENU sub = (*list)[index].SubMenu;
    list->erase(list->begin() + std::ptrdiff_t(index));
    if (sub != nullptr)
        DestroyTree(sub, 0);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    MenuRecord* record = Find(menu);
    return record != nullptr ? int(record->Items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuRecord* record = Find(menu);
    if (record == nullptr || position < 0 || std::size_t(position) >= record->Items.size())
        return UINT(-1);
    const MenuItem& item = record->Items[std::size_t(position)];
    return item.SubMenu != nullptr ? UINT(-1) : item.Id;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags)
{
    MenuItem* item = LocateItem(menu, id, flags);
    if (item == nullptr)
        return UINT(-1);
    UINT state = item->Type | item->State;
    if (item->SubMenu != nullptr) {
        const int count = GetMenuItemCount(item->SubMenu);
        // The count takes the bits from 8 up, so only the low byte of the flags is kept. A grayed
        // item whose sub-menu has 3 items gives 0x0300 + 0x10 + 0x01 = 0x0311. A stale sub-menu
        // counts as -1, which is raised to 0.
        state = (UINT(std::max(count, 0)) << 8) | (state & 0xFF) | MF_POPUP;
    }
    return state;
}

int GetMenuString(HMENU menu, UINT id, char* buffer, int maxCount, UINT flags)
{
    MenuItem* item = LocateItem(menu, id, flags);
    if (item == nullptr)
        return 0;
    const int length = int(item->Text.size());
    // Without a usable buffer the answer is the full length, so callers can ask for the size
    // first; the terminator is not counted.
    if (buffer == nullptr || maxCount <= 0)
        return length;
    // maxCount includes the terminator: a text of 5 characters with maxCount 4 yields 3 characters
    // and the answer 3.
    const int copied = std::min(length, maxCount - 1);
    std::memcpy(buffer, item->Text.data(), std::size_t(copied));
    buffer[copied] = '\0';
    return copied;
}

int GetMenuStringA(HMENU menu, UINT id, char* buffer, int maxCount, UINT flags)
{
    return GetMenuString(menu, id, buffer, maxCount, flags);
}

AnsiString GetMenuStringValue(HMENU menu, UINT id, UINT flags)
{
    MenuItem* item = LocateItem(menu, id, flags);
    return item != nullptr ? item->Text : AnsiString();
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuRecord* record = Find(menu);
    if (record == nullptr || position < 0 || std::size_t(position) >= record->Items.size())
        return nullptr;
    return record->Items[std::size_t(position)].SubMenu;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check)
{
    // The check word carries both the way to look up and the new mark, for example 0x0408 for
    // MF_BYPOSITION with MF_CHECKED. Without the MF_CHECKED bit the mark is cleared.
    MenuItem* item = LocateItem(menu, id, check);
    if (item == nullptr)
        return DWORD(-1);
    const DWORD previous = item->State & MF_CHECKED;
    item->State = (item->State & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable)
{
    MenuItem* item = LocateItem(menu, id, enable);
    if (item == nullptr)
        return BOOL(-1);
    // The BOOL holds the old state bits, 0 to 3, not a yes or no; -1 is left free to mean that
    // there is no such item.
    const BOOL previous = BOOL(item->State & (MF_GRAYED | MF_DISABLED));
    item->State = (item->State & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    // Only a menu that is itself a bar is redrawn; one that is no window's bar has nothing to
    // repaint here.
    if (HWND bar = menus_internal::BarWindowOf(menu))
        DrawMenuBar(bar);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    MenuRecord* record = Find(menu);
    if (record == nullptr)
        return FALSE;
    bool found = false;
    for (std::size_t i = 0; i < record->Items.size(); ++i) {
        MenuItem& item = record->Items[i];
        // Only this menu's own list is walked, so first, last and check are either positions or
        // ids in it. With ids 100 to 102 and check 101, 100 and 102 lose their mark and items
        // outside the range keep theirs.
        const UINT key = (flags & MF_BYPOSITION) ? UINT(i) : item.Id;
        if (key < first || key > last || item.SubMenu != nullptr)
            continue;
        if (key == check) {
            item.State |= MF_CHECKED;
            item.Type |= MFT_RADIOCHECK;
            found = true;
        } else {
            item.State &= ~MF_CHECKED;
        }
    }
    if (!found)
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return found ? TRUE : FALSE;
}

BOOL HiliteMenuItem(HWND wnd, HMENU menu, UINT id, UINT hilite)
{
    MenuItem* item = LocateItem(menu, id, hilite);
    if (item == nullptr)
        return FALSE;
    item->State = (item->State & ~MF_HILITE) | (hilite & MF_HILITE);
    if (wnd != nullptr)
        DrawMenuBar(wnd);
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT)
{
    MenuRecord* record = Find(menu);
    if (record == nullptr)
        return UINT(-1);
    // The first default item of this menu answers; sub-menus are not looked into.
    for (std::size_t i = 0; i < record->Items.size(); ++i)
        if (record->Items[i].State & MF_DEFAULT)
            return byPosition ? UINT(i) : record->Items[i].Id;
    return UINT(-1);
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    MenuRecord* record = Find(menu);
    if (record == nullptr)
        return FALSE;
    // UINT(-1) asks for no default at all, so the call counts as successful even when nothing
    // matches.
    bool found = item == UINT(-1);
    for (std::size_t i = 0; i < record->Items.size(); ++i) {
        MenuItem& it = record->Items[i];
        const bool match = byPosition ? i == item : it.Id == item && it.SubMenu == nullptr;
        // Items that do not match lose the bit in the same pass, so the previous default needs no
        // separate search.
        it.State = match ? (it.State | MF_DEFAULT) : (it.State & ~MF_DEFAULT);
        found = found || match;
    }
    return found ? TRUE : FALSE;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info)
{
    if (info == nullptr || !InfoSizeValid(info->cbSize))
        return FALSE;
    MenuItem* it = LocateItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (it == nullptr)
        return FALSE;
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE))
        info->fType = it->Type;
    if (info->fMask & MIIM_STATE)
        info->fState = it->State;
    if (info->fMask & MIIM_ID)
        info->wID = it->Id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = it->SubMenu;
    if (info->fMask & MIIM_DATA)
        info->dwItemData = it->Data;
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = it->CheckedBitmap;
        info->hbmpUnchecked = it->UncheckedBitmap;
    }
    if ((info->fMask & MIIM_BITMAP) && info->cbSize >= kMenuItemInfoLongSize)
        info->hbmpItem = it->Bitmap;
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        // With no buffer the length is answered; otherwise as much as fits, terminated.
        const UINT length = UINT(it->Text.size());
        // cch is tested for zero before 1 is taken from it, since it is unsigned. It goes in as
        // the buffer size and comes out as the characters copied: "Open" with cch 3 gives "Op" and
        // cch 2.
        if (info->dwTypeData != nullptr && info->cch > 0) {
            const UINT copied = std::min(length, info->cch - 1);
            std::memcpy(info->dwTypeData, it->Text.data(), copied);
            info->dwTypeData[copied] = '\0';
            info->cch = copied;
        } else {
            info->cch = length;
        }
    }
    return TRUE;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info)
{
    return GetMenuItemInfo(menu, item, byPosition, info);
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    if (info == nullptr || !InfoSizeValid(info->cbSize))
        return FALSE;
    MenuItem* it = LocateItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (it == nullptr)
        return FALSE;
    // Nothing is repainted here; a caller that changes a visible bar follows up with DrawMenuBar.
    ApplyInfo(*it, *info);
    return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    return SetMenuItemInfo(menu, item, byPosition, info);
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    if (info == nullptr || !InfoSizeValid(info->cbSize))
        return FALSE;
    MenuRecord* record = Find(menu);
    if (record == nullptr)
        return FALSE;
    MenuItem fresh;
    ApplyInfo(fresh, *info);
    std::vector<MenuItem>* list = &record->Items;
    std::size_t index = record->Items.size();
    if (byPosition) {
        index = std::min<std::size_t>(item, record->Items.size());
    } else if (!Locate(menu, item, MF_BYCOMMAND, list, index)) {
        list = &record->Items;
        index = record->Items.size();
    }
    list->insert(list->begin() + std::ptrdiff_t(index), std::move(fresh));
    return TRUE;
}

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    return InsertMenuItem(menu, item, byPosition, info);
}

LONG GetMenuCheckMarkDimensions()
{
    // Width goes into the low word: a mark 13 wide and 15 high gives 0x000F000D.
    return LONG(MAKELONG(WORD(GetSystemMetrics(SM_CXMENUCHECK)), WORD(GetSystemMetrics(SM_CYMENUCHECK))));
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked)
{
    MenuItem* item = LocateItem(menu, position, flags);
    if (item == nullptr)
        return FALSE;
    item->CheckedBitmap = checked;
    item->UncheckedBitmap = unchecked;
    return TRUE;
}

HMENU GetSystemMenu(HWND, BOOL)
{
    return nullptr;
}

BOOL SetMenu(HWND wnd, HMENU menu)
{
    if (!IsWindow(wnd))
        return FALSE;
    // A child window cannot carry a menu bar, so the call is refused before any link is changed.
    if ((GetWindowLong(wnd, GWL_STYLE) & WS_CHILD) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuRecord* record = nullptr;
    // nullptr is allowed and takes the bar away; any other handle has to be live.
    if (menu != nullptr && (record = Find(menu)) == nullptr)
        return FALSE;
    MenuTable& table = Table();
    // The old bar is unlinked before the new one is linked. The other way round, setting the same
    // menu again would clear the Window just written.
    auto old = table.Bars.find(wnd);
    if (old != table.Bars.end()) {
        if (MenuRecord* previous = Find(old->second))
            previous->Window = nullptr;
        table.Bars.erase(old);
    }
    if (record != nullptr) {
        record->Window = wnd;
        table.Bars[wnd] = menu;
    }
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetMenu(HWND wnd)
{
    auto& bars = Table().Bars;
    auto it = bars.find(wnd);
    if (it == bars.end())
        return nullptr;
    // A leftover entry for a destroyed window or menu is removed when it is asked for, so no stale
    // handle is answered.
    if (!IsMenu(it->second) || !IsWindow(wnd)) {
        bars.erase(it);
        return nullptr;
    }
    return it->second;
}

BOOL DrawMenuBar(HWND wnd)
{
    if (!IsWindow(wnd))
        return FALSE;
    // The bar lives in the non-client area: a frame change repaints it.
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

HFONT CreateMenuFont()
{
    NONCLIENTMETRICS metrics;
    // The call reads cbSize to learn which form of the record it gets, so it has to be set first.
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return nullptr;
    return CreateFontIndirect(&metrics.lfMenuFont);
}
