/*
 * Presents the items of a list box or combo box as a string list, wherever they are kept at the
 * moment. Each operation asks whether the box has a window and then works either on the saved list
 * or through window messages. The message table passed to the constructor lets the same code serve
 * both kinds of box. The saved list and the sorted flag are held by reference, so they are the
 * box's own and must live as long as this object.
 */
#include "platform/forms/std_item_strings.h"

#include "platform/forms/win_control.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/user/combo_box_control.h"
#include "platform/user/list_box_control.h"
#include "platform/user/window_api.h"

// The entries are matched to the fields of ItemListMessages by position. Nearly all have the same
// type, so a swapped pair would still compile and send the wrong message.
const ItemListMessages kListBoxItemMessages{LB_GETCOUNT,     LB_GETTEXTLEN,   LB_GETTEXT,      LB_ADDSTRING,
                                            LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETITEMDATA,
                                            LB_SETITEMDATA,  LB_ERR};
const ItemListMessages kComboBoxItemMessages{CB_GETCOUNT,     CB_GETLBTEXTLEN, CB_GETLBTEXT,    CB_ADDSTRING,
                                             CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETITEMDATA,
                                             CB_SETITEMDATA,  CB_ERR};

Integer TWindowItemStrings::GetCount() const
{
    if (!FBox->HandleAllocated())
        return FSaved.Count();
    return Integer(SendMessage(FBox->GetHandle(), FMessages.GetCount, 0, 0));
}

AnsiString TWindowItemStrings::Get(Integer index) const
{
    if (!FBox->HandleAllocated())
        return FSaved.Strings(index);
    const LRESULT length = SendMessage(FBox->GetHandle(), FMessages.GetTextLength, WPARAM(index), 0);
    // The error value is tested before the length is used: it is -1, and adding 1 to it would make
    // a buffer of no size.
    if (length == FMessages.Error)
        throw EStringListError(Format(SListIndexError, {index}));
    // The window writes a terminating zero after the text, so the buffer has one place more. For
    // "abc" the length is 3, the buffer 4, and the resize drops the zero again.
    AnsiString text(std::size_t(length) + 1, '\0');
    SendMessage(FBox->GetHandle(), FMessages.GetText, WPARAM(index), LPARAM(text.data()));
    text.resize(std::size_t(length));
    return text;
}

Integer TWindowItemStrings::Add(const AnsiString& s)
{
    if (!FBox->HandleAllocated())
        return FSaved.Add(s);
    return Integer(SendMessage(FBox->GetHandle(), FMessages.AddString, 0, LPARAM(s.c_str())));
}

void TWindowItemStrings::Insert(Integer index, const AnsiString& s)
{
    InsertAt(index, s);
}

// An index equal to the count is valid and appends. In a sorted box the index is still checked but
// does not decide the place, so callers must use the returned position.
Integer TWindowItemStrings::InsertAt(Integer index, const AnsiString& s)
{
    if (index < 0 || index > GetCount())
        throw EStringListError(Format(SListIndexError, {index}));
    if (!FBox->HandleAllocated()) {
        // The saved list is not kept sorted: the window sorts the strings as it takes them.
        if (FSorted)
            return FSaved.Add(s);
        FSaved.Insert(index, s);
        return index;
    }
    // The insert message puts a string exactly where it is told, even in a box with the sort
    // style, so a sorted box has to use the add message.
    const UINT msg = FSorted ? FMessages.AddString : FMessages.InsertString;
    return Integer(SendMessage(FBox->GetHandle(), msg, WPARAM(index), LPARAM(s.c_str())));
}

void TWindowItemStrings::InsertObject(Integer index, const AnsiString& s, TObject* object)
{
    // The object is attached at the position InsertAt returns. Inserting "b" at 0 into a sorted
    // box with a window that holds "a" and "c" returns 1, and index 0 would give the object to
    // "a".
    PutObject(InsertAt(index, s), object);
}

TObject* TWindowItemStrings::GetObject(Integer index) const
{
    if (!FBox->HandleAllocated())
        return FSaved.Objects(index);
    // The error answer is also a possible datum: only then is the index checked against the count.
    const LRESULT data = SendMessage(FBox->GetHandle(), FMessages.GetItemData, WPARAM(index), 0);
    if (data == FMessages.Error && (index < 0 || index >= GetCount()))
        throw EStringListError(Format(SListIndexError, {index}));
    return reinterpret_cast<TObject*>(data);
}

// The pointer is stored as a plain number in the item data. Nothing here deletes the object,
// neither when its item is deleted nor when the list is cleared.
void TWindowItemStrings::PutObject(Integer index, TObject* object)
{
    if (!FBox->HandleAllocated()) {
        FSaved.PutObject(index, object);
        return;
    }
    if (SendMessage(FBox->GetHandle(), FMessages.SetItemData, WPARAM(index), reinterpret_cast<LPARAM>(object)) ==
        FMessages.Error)
        throw EStringListError(Format(SListIndexError, {index}));
}

// Without a window there is nothing to hold back. WM_SETREDRAW takes the opposite of the flag: 0
// while updating, 1 when done.
void TWindowItemStrings::SetUpdateState(bool updating)
{
    if (!FBox->HandleAllocated())
        return;
    const HWND wnd = FBox->GetHandle();
    SendMessage(wnd, WM_SETREDRAW, WPARAM(!updating), 0);
    // What changed meanwhile was not drawn: the whole box, its parts included, is drawn once now.
    if (!updating)
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TWindowItemStrings::Delete(Integer index)
{
    // Checked here against the current count, so a bad index raises the same error with and
    // without a window.
    if (index < 0 || index >= GetCount())
        throw EStringListError(Format(SListIndexError, {index}));
    if (!FBox->HandleAllocated())
        FSaved.Delete(index);
    else
        SendMessage(FBox->GetHandle(), FMessages.DeleteString, WPARAM(index), 0);
}

void TWindowItemStrings::Clear()
{
    if (!FBox->HandleAllocated())
        FSaved.Clear();
    else
        SendMessage(FBox->GetHandle(), FMessages.ResetContent, 0, 0);
}
