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
    UINT GetItemData;
    UINT SetItemData;
    LRESULT Error;
};

extern const ItemListMessages kListBoxItemMessages;
extern const ItemListMessages kComboBoxItemMessages;

// The items of a list or combo box. While the box has a window they live in the window and every
// call is one of its messages; before that (and across a recreated window) they are kept in the
// box's saved list. A sorted box places each string itself. An item's object is the window's item
// data for that item, so it moves with its string when the box sorts or inserts. While the items
// are being updated the box does not redraw; the last EndUpdate redraws it once.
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
    // A sorted box puts the string where it belongs; the object goes with it there.
    void InsertObject(Integer index, const AnsiString& s, TObject* object) override;
    void PutObject(Integer index, TObject* object) override;

protected:
    AnsiString Get(Integer index) const override;
    Integer GetCount() const override;
    TObject* GetObject(Integer index) const override;
    void SetUpdateState(bool updating) override;

private:
    // Inserts s and answers where it went.
    Integer InsertAt(Integer index, const AnsiString& s);

    TWinControl* FBox;
    TStringList& FSaved;
    const bool& FSorted;
    const ItemListMessages& FMessages;
};
