/*
 * Matches an editor's text to a list of items and keeps the drop-down list box in step with the
 * result. The items and editing rules come from the owner, while two indexes are held here:
 * FCurrentKey for the chosen item and FListItemIndex for the row marked in the list. They can
 * differ while the user moves through an open list, until ApplyListSelection makes the marked row
 * current. Locate and SetCurrentKey move both through SelectItem. The list box exists only after
 * InitializeList, so code that uses it first checks GetListBox for null.
 */
#include "controls/editors/lookup_data.h"

#include "controls/editors/edit_font_match.h"
#include "controls/editors/edit_list_box.h"
#include "controls/foundation/container.h"
#include "controls/foundation/object_links.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/component.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/string_list.h"
#include "platform/user/window_api.h"

TcxCustomTextEditLookupData::TcxCustomTextEditLookupData(TPersistent* owner)
    : TcxInterfacedPersistent(nullptr), FEdit(dynamic_cast<TcxContainer*>(owner)),
      FOwner(dynamic_cast<IcxTextEditLookupDataOwner*>(owner))
{
    // The owner must be a container and also implement the lookup owner interface; later code uses
    // both pointers unchecked.
    Verify(FEdit != nullptr && FOwner != nullptr);
}

TcxCustomTextEditLookupData::~TcxCustomTextEditLookupData()
{
    // Only the link is removed here; the list box itself isn't deleted.
    RemoveObjectLink(FListBoxLink);
}

HRESULT TcxCustomTextEditLookupData::QueryInterface(const TGUID& iid, void** object)
{
    if (QueryInterfaces<IcxTextEditLookupData>(this, iid, object) == S_OK)
        return S_OK;
    return TcxInterfacedPersistent::QueryInterface(iid, object);
}

TcxCustomEditListBox* TcxCustomTextEditLookupData::GetListBox()
{
    return FListBoxLink != nullptr ? static_cast<TcxCustomEditListBox*>(FListBoxLink->Ref) : nullptr;
}

// ---- Items -------------------------------------------------------------------------------------

void TcxCustomTextEditLookupData::GetItem(Integer index, AnsiString& text)
{
    text = FOwner->GetLookupItems()->Strings(index);
}

Integer TcxCustomTextEditLookupData::GetItemCount()
{
    return FOwner->GetLookupItems()->Count();
}

AnsiString TcxCustomTextEditLookupData::GetDisplayText(const Variant& key)
{
    // A null or empty key becomes -1, and any index outside the list gives an empty text: with 3
    // items, keys -1 and 3 both return "".
    const Integer index = VarIsNull(key) || VarIsEmpty(key) ? -1 : Integer(key.AsInteger());
    AnsiString text;
    if (index >= 0 && index < GetItemCount())
        GetItem(index, text);
    return text;
}

Integer TcxCustomTextEditLookupData::IndexOf(const AnsiString& text)
{
    AnsiString item;
    for (Integer i = 0, count = GetItemCount(); i < count; ++i) {
        GetItem(i, item);
        // The comparison ignores case, and among duplicates the first item wins.
        if (AnsiSameText(item, text))
            return i;
    }
    return -1;
}

void TcxCustomTextEditLookupData::SelectItem(Integer index)
{
    // -1 is valid and means no item. Any other index outside the list is ignored, leaving both
    // indexes as they were.
    if (index < -1 || index >= GetItemCount())
        return;
    FCurrentKey = index;
    SetListItemIndex(index);
}

void TcxCustomTextEditLookupData::SetListItemIndex(Integer index)
{
    const Integer count = GetItemCount();
    // A repeated index is skipped, except -1, which goes through again so that the list box is
    // scrolled to the top and cleared even if nothing was marked.
    if (index < -1 || index >= count || (index == FListItemIndex && index != -1))
        return;
    if (TcxCustomEditListBox* listBox = GetListBox(); listBox != nullptr && count > 0) {
        if (index == -1) {
            listBox->SetItemIndex(0); // scrolls the list to the top before nothing is selected
            listBox->SetItemIndex(-1);
        } else {
            listBox->SetItemIndexAndSync(index);
        }
    }
    FListItemIndex = index;
}

void TcxCustomTextEditLookupData::SelectCurrentKeyInList()
{
    SetListItemIndex(FCurrentKey);
}

void TcxCustomTextEditLookupData::DoItemPicked()
{
    if (OnItemPicked)
        OnItemPicked(this);
}

void TcxCustomTextEditLookupData::ListChanged()
{
    // Takes over the row from the list box but leaves FCurrentKey alone, so moving through the
    // list doesn't yet choose an item.
    if (TcxCustomEditListBox* listBox = GetListBox())
        FListItemIndex = listBox->GetItemIndex();
}

void TcxCustomTextEditLookupData::UpdateListItemCount()
{
    if (TcxCustomEditListBox* listBox = GetListBox())
        listBox->SetItemCount(GetItemCount());
}

// ---- Search and stepping -----------------------------------------------------------------------

bool TcxCustomTextEditLookupData::Locate(AnsiString& text, AnsiString& tail, bool exact, bool next)
{
    const Integer count = GetItemCount();
    if (count == 0) {
        ApplyNotFoundRule(text, exact);
        return false;
    }
    // In this mode an exact search needs the whole item to match, and a miss clears the selection
    // whatever the editing style.
    if (exact && FOwner->GetMRUMode()) {
        const Integer index = IndexOf(text);
        if (index == -1) {
            SelectItem(-1);
            return false;
        }
        tail.clear();
        SelectItem(index);
        return true;
    }
    // A repeated search goes on after the marked row and doesn't wrap: from row 2 it tries row 3
    // up to the last. An empty text matches nothing and falls to the not-found rule.
    const Integer start = next ? FListItemIndex : -1;
    const std::size_t length = text.size();
    AnsiString item;
    for (Integer i = start + 1; i < count && length != 0; ++i) {
        GetItem(i, item);
        // Compares only the item's beginning, even when exact is set; here exact matters just for
        // the not-found rule. An item shorter than the text can't match.
        if (!AnsiSameText(std::string_view(item).substr(0, length), text))
            continue;
        // The text takes the item's own casing: "ne" against "New York" becomes "Ne", with "w
        // York" as the tail.
        text = item.substr(0, length);
        tail = item.substr(std::min(length, item.size()));
        SelectItem(i);
        return true;
    }
    ApplyNotFoundRule(text, exact);
    return false;
}

void TcxCustomTextEditLookupData::ApplyNotFoundRule(const AnsiString& text, bool exact)
{
    // Decides whether a miss drops the selection. FixedList keeps it unless the search was exact;
    // ListText also drops it for an empty text that no item equals; the other styles always drop
    // it.
    switch (FOwner->GetEditingStyle()) {
    case TextEditingStyle::ListText:
        if (exact || (text.empty() && IndexOf(text) == -1))
            SelectItem(-1);
        break;
    case TextEditingStyle::FixedList:
        if (exact)
            SelectItem(-1);
        break;
    default:
        SelectItem(-1);
        break;
    }
}

// Expects a non-empty list, which StepCurrentItem ensures; with no items, Last would give -1 and
// First 0.
Integer TcxCustomTextEditLookupData::NextIndex(Integer index, TcxLookupStep direction, bool cycle)
{
    const Integer count = GetItemCount();
    const Integer rows = FOwner->GetLookupListRowCount();
    switch (direction) {
    case TcxLookupStep::First:
        return 0;
    case TcxLookupStep::Last:
        return count - 1;
    case TcxLookupStep::Next:
        if (index == count - 1)
            return cycle ? 0 : index;
        return index + 1;
    case TcxLookupStep::Previous:
        if (index - 1 < 0)
            return cycle ? count - 1 : index;
        return index - 1;
    case TcxLookupStep::PageUp:
        if (index == -1)
            return cycle ? count - 1 : -1;
        // A page moves by rows - 1, so one row stays in common: with 8 rows, 10 goes to 3. From 5
        // the result would be negative, so it stops at 0; only a further step from 0 wraps.
        if (index - rows + 1 < 0)
            return cycle && index == 0 ? count - 1 : 0;
        return index - rows + 1;
    case TcxLookupStep::PageDown: {
        // With 8 rows and 15 items, -1 goes to 7, 7 to 14, and 14 stays or, with cycle, wraps to
        // 0.
        const Integer target = index == -1 ? rows - 1 : index + rows - 1;
        if (target >= count)
            return cycle && index == count - 1 ? 0 : count - 1;
        return target;
    }
    }
    return index;
}

void TcxCustomTextEditLookupData::StepCurrentItem(TcxLookupStep direction, bool cycle)
{
    if (GetItemCount() == 0)
        return;
    const Integer index = FListItemIndex != -1 ? FListItemIndex : FCurrentKey;
    const Integer target = NextIndex(index, direction, cycle);
    TcxCustomEditListBox* listBox = GetListBox();
    // With no visible list the step chooses the item at once. With one, it only marks the row,
    // unless the owner wants immediate updates and DoEditing agrees; DoEditing is asked only in
    // that case.
    if (listBox == nullptr || !listBox->IsVisible() || (FOwner->GetImmediateUpdateText() && FOwner->DoEditing()))
        SetCurrentKey(Variant(target));
    else
        SetListItemIndex(target);
}

void TcxCustomTextEditLookupData::SetCurrentKey(const Variant& key)
{
    const Integer index = VarIsNull(key) || VarIsEmpty(key) ? -1 : Integer(key.AsInteger());
    // Kept from before SelectItem, because comparing with it afterwards is the only way to see
    // whether the key moved; an index out of range leaves it unchanged.
    const Integer oldKey = FCurrentKey;
    SelectItem(index);
    FOwner->BeginLookupDataUpdate();
    try {
        if (FCurrentKey != oldKey) {
            DoItemPicked();
        } else if (index >= 0 && index < GetItemCount()) {
            AnsiString item;
            GetItem(index, item);
            // The same item counts as picked again if the editor's text has drifted from it. This
            // comparison is case-sensitive, so "new york" differs from "New York".
            if (item != FOwner->GetEditText())
                DoItemPicked();
        }
    } catch (...) {
        FOwner->EndLookupDataUpdate();
        throw;
    }
    FOwner->EndLookupDataUpdate();
}

void TcxCustomTextEditLookupData::ApplyListSelection()
{
    if (FListItemIndex == -1)
        return;
    // DoEditing is asked only when the pick would change the item; a refusal leaves the current
    // key as it was.
    if (FListItemIndex != FCurrentKey && !FOwner->DoEditing())
        return;
    const Integer oldKey = FCurrentKey;
    SetCurrentKey(Variant(FListItemIndex));
    if (FCurrentKey == oldKey)
        DoItemPicked();
}

void TcxCustomTextEditLookupData::SyncListWithText()
{
    if (FOwner->IsEditingCheckRunning())
        return;
    AnsiString text = FOwner->GetEditText();
    // A marked row that already fits the text is kept. With items "a" and "A" and row 1 marked,
    // the text "a" stays on row 1, where Locate would move to row 0.
    if (FListItemIndex < GetItemCount() && AnsiSameText(GetDisplayText(Variant(FListItemIndex)), text))
        return;
    AnsiString tail;
    Locate(text, tail, /*exact=*/true, /*next=*/false);
}

// ---- The list box ------------------------------------------------------------------------------

void TcxCustomTextEditLookupData::InitializeList(TWinControl* popup)
{
    if (GetListBox() == nullptr && GetListBoxClass() != nullptr) {
        auto* listBox = static_cast<TcxCustomEditListBox*>(CreateComponent(GetListBoxClass(), popup));
        // The link can exist while its Ref is null, so an old one is removed before the field is
        // overwritten.
        RemoveObjectLink(FListBoxLink);
        FListBoxLink = AddObjectLink(listBox);
    }
    TcxCustomEditListBox* listBox = GetListBox();
    if (listBox == nullptr)
        return;
    TcxContainerStyle* style = FEdit->GetActiveStyle();
    listBox->SetColor(style->GetColor());
    TFont* font = style->GetPaintFont();
    for (TFont* listFont : {listBox->GetFont(), listBox->GetCanvas()->GetFont()})
        if (!SameFont(font, listFont, font->GetColor()))
            listFont->Assign(font);
    listBox->SetParent(popup);
    listBox->OnSelectItem = TNotifyEvent(this, &TcxCustomTextEditLookupData::ListBoxSelectItem);
    // The count goes in before the index, since a row must exist to be selected. The index may
    // have been set before there was a list box, and reaches it here.
    listBox->SetItemCount(GetItemCount());
    listBox->SetItemIndexAndSync(FListItemIndex);
    listBox->RecalcItemHeights();
    SyncListWithText();
}

void TcxCustomTextEditLookupData::ListBoxSelectItem(TObject*)
{
    ListChanged();
}

bool TcxCustomTextEditLookupData::IsPointOverList(const TPoint& screenPoint)
{
    TcxCustomEditListBox* listBox = GetListBox();
    if (listBox == nullptr || !listBox->HandleAllocated())
        return false;
    const TRect client = listBox->GetClientRect();
    const TPoint point = listBox->ScreenToClient(screenPoint);
    // PtInRect leaves out the right and bottom edges: in a client area 100 wide, x 99 is inside
    // and 100 is not.
    return PtInRect(client, point);
}

void TcxCustomTextEditLookupData::PositionList(const TRect& rect)
{
    if (TcxCustomEditListBox* listBox = GetListBox())
        listBox->SetBoundsRect(rect);
}

IMPLEMENT_CLASS(TcxCustomTextEditLookupData)
