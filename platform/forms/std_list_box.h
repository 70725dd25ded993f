#pragma once

#include "platform/forms/std_item_strings.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/string_list.h"

#include <memory>

class TCustomListBox;

// The items of a list box, kept by its LB_ messages (see TWindowItemStrings).
class TListBoxStrings : public TWindowItemStrings
{
public:
    explicit TListBoxStrings(TCustomListBox* listBox);
};

// A list of strings over the standard LISTBOX window: one, several or a range selected.
class TCustomListBox : public TWinControl
{
    DECLARE_CLASS(TCustomListBox, TWinControl)

public:
    explicit TCustomListBox(TComponent* owner);

    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* value);
    Integer GetItemIndex();
    void SetItemIndex(Integer value);
    bool GetMultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    bool GetExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool value);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);
    bool GetSelected(Integer index);
    void SetSelected(Integer index, bool value);
    Integer GetSelCount();
    Integer GetTopIndex();
    void SetTopIndex(Integer value);
    Integer GetItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer value);
    Integer GetColumns() const { return FColumns; }
    void SetColumns(Integer value);
    bool GetIntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool value);
    void Clear() { FItems->Clear(); }

protected:
    friend class TListBoxStrings;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void CNCommand(TMessage& message);
    // Items kept while there is no window.
    TStringList FSaved;

private:
    std::unique_ptr<TListBoxStrings> FItems;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    bool FSorted = false;
    Integer FItemHeight = 16;
    Integer FColumns = 0;
    bool FIntegralHeight = false;
    Integer FSavedIndex = -1;
};

class TListBox : public TCustomListBox
{
    DECLARE_CLASS(TListBox, TCustomListBox)

public:
    explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
};
