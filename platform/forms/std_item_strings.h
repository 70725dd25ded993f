#pragma once

#include "platform/rtl/string_list.h"
#include "platform/rtl/windows_types.h"

class TWinControl;

// The messages by which a LISTBOX, or the list of a COMBOBOX, keeps its strings.
struct ItemListMessages
{
    UINT GetCount;
    UINT GetTextLength;
    UINT GetText;
    UINT AddString;
    UINT InsertString;
    UINT DeleteString;
    UINT ResetContent;
    LRESULT Error;
};

extern const ItemListMessages kListBoxItemMessages;
extern const ItemListMessages kComboBoxItemMessages;

// The items of a list or combo box. While the box has a window they live in the window and every
// call is one of its messages; before that (and across a recreated window) they are kept in the
// box's saved list. A sorted box places each string itself.
class TWindowItemStrings : public TStrings
{
public:
    TWindowItemStrings(TWinControl* box, TStringList& saved, const bool& sorted, const ItemListMessages& messages)
        : FBox(box), FSaved(saved), FSorted(sorted), FMessages(messages)
    {
    }

    Integer Add(const AnsiString& s) override;
    void Clear() override;
    void Delete(Integer index) override;
    void Insert(Integer index, const AnsiString& s) override;

protected:
    AnsiString Get(Integer index) const override;
    Integer GetCount() const override;

private:
    TWinControl* FBox;
    TStringList& FSaved;
    const bool& FSorted;
    const ItemListMessages& FMessages;
};
