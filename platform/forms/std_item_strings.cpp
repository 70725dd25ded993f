#include "platform/forms/std_item_strings.h"

#include "platform/forms/win_control.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/user/combo_box_control.h"
#include "platform/user/list_box_control.h"
#include "platform/user/window_api.h"

const ItemListMessages kListBoxItemMessages{LB_GETCOUNT,    LB_GETTEXTLEN,    LB_GETTEXT,     LB_ADDSTRING,
                                            LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_ERR};
const ItemListMessages kComboBoxItemMessages{CB_GETCOUNT,    CB_GETLBTEXTLEN,  CB_GETLBTEXT,   CB_ADDSTRING,
                                             CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_ERR};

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
    if (length == FMessages.Error)
        throw EStringListError(Format(SListIndexError, {index}));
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
    if (index < 0 || index > GetCount())
        throw EStringListError(Format(SListIndexError, {index}));
    if (!FBox->HandleAllocated()) {
        if (FSorted)
            FSaved.Add(s);
        else
            FSaved.Insert(index, s);
        return;
    }
    const UINT msg = FSorted ? FMessages.AddString : FMessages.InsertString;
    SendMessage(FBox->GetHandle(), msg, WPARAM(index), LPARAM(s.c_str()));
}

void TWindowItemStrings::Delete(Integer index)
{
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
