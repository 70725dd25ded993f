/*
 * Shortens recently used strings for display and trims their list to MaxItemCount whenever that
 * limit is set, cutting from the end so that the front entries stay. A click runs the base
 * handling first and can then delete the clicked entry. OpeningClick raises FOpening around its
 * base call, so a Click arriving meanwhile deletes nothing; the flag is lowered again even when
 * the base call throws.
 */
#include "controls/ribbon/bar_mru_list.h"

#include "controls/bars/bar_manager.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/window_api.h"
#include "platform/gdi/device_context.h"

#include <algorithm>

template <> void ClassDescription<TdxBarMRUListItem>::Describe(TClassTables& t)
{
    using M = TdxBarMRUListItem;
    t.Property("MaxItemCount", &M::GetMaxItemCount, &M::SetMaxItemCount).Default(5);
    t.Field("RemoveItemOnClick", &M::RemoveItemOnClick).Default(false);
}
IMPLEMENT_CLASS(TdxBarMRUListItem)

AnsiString ShortenMRUPath(const AnsiString& text, int width)
{
    // The text is shortened in a string of its own that grows as the ellipsis needs: no path,
    // however long, is cut to a fixed buffer or written past one.
    AnsiString display = text;
    HDC dc = GetDC(nullptr);
    if (dc == nullptr)
        return display;
    TRect r{0, 0, width, 100};
    // DT_CALCRECT measures without drawing, and DT_MODIFYSTRING writes the shortened text back
    // into display, which is the only result used.
    DrawText(dc, display, &r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    ReleaseDC(nullptr, dc);
    return display;
}

void TdxBarMRUListItem::SetMaxItemCount(Integer value)
{
    value = std::max<Integer>(value, 0);
    if (value == FMaxItemCount)
        return;
    FMaxItemCount = value;
    if (value == 0)
        return;
    TStringList* items = GetItems();
    items->BeginUpdate();
    // With seven strings and a limit of five, indexes 6 and 5 go, in that order.
    while (items->Count() > value)
        items->Delete(items->Count() - 1);
    items->EndUpdate();
}

void TdxBarMRUListItem::RemoveItem(const AnsiString& text, TObject* object)
{
    TStringList* items = GetItems();
    const Integer index = text.empty() ? items->IndexOfObject(object) : items->IndexOf(text);
    if (index >= 0)
        items->Delete(index);
}

void TdxBarMRUListItem::GetDisplayText(const AnsiString& text, AnsiString& displayText)
{
    TdxBarListItem::GetDisplayText(text, displayText);
    displayText = ShortenMRUPath(displayText);
}

void TdxBarMRUListItem::OpeningClick()
{
    // Opening the list is a click of the item's own link: it removes nothing.
    FOpening = true;
    try {
        TdxBarListItem::OpeningClick();
    } catch (...) {
        FOpening = false;
        throw;
    }
    FOpening = false;
}

void TdxBarMRUListItem::Click()
{
    TdxBarListItem::Click();
    TdxBarManager* manager = GetBarManager();
    if (FOpening || !RemoveItemOnClick || (manager != nullptr && manager->IsCustomizing()))
        return;
    const Integer index = GetItemIndex();
    if (index >= 0 && index < GetItems()->Count())
        GetItems()->Delete(index);
    // After the deletion the old index would point at the entry that moved up, so it is cleared.
    SetItemIndex(-1);
}
