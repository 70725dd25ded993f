#pragma once

#include "platform/forms/std_item_strings.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/string_list.h"

#include <memory>

enum TComboBoxStyle
{
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,
    csOwnerDrawVariable
};

extern const TEnumInfo ComboBoxStyleInfo;

class TCustomComboBox;

// The items of a combo box, kept by its CB_ messages (see TWindowItemStrings).
class TComboBoxStrings : public TWindowItemStrings
{
public:
    explicit TComboBoxStrings(TCustomComboBox* comboBox);
};

// A selection field over the standard COMBOBOX window.
class TCustomComboBox : public TWinControl
{
    DECLARE_CLASS(TCustomComboBox, TWinControl)

public:
    explicit TCustomComboBox(TComponent* owner);

    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* value);
    Integer GetItemIndex();
    void SetItemIndex(Integer value);
    Integer GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer value) { FDropDownCount = value; }
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);
    bool GetDroppedDown();
    void SetDroppedDown(bool value);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    friend class TComboBoxStrings;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void Change();
    virtual void Select();
    void CNCommand(TMessage& message);
    TStringList FSaved;

private:
    std::unique_ptr<TComboBoxStrings> FItems;
    TComboBoxStyle FStyle = csDropDown;
    Integer FDropDownCount = 8;
    bool FSorted = false;
    Integer FSavedIndex = -1;
};

class TComboBox : public TCustomComboBox
{
    DECLARE_CLASS(TComboBox, TCustomComboBox)

public:
    explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};
