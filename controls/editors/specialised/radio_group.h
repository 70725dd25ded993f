#pragma once

#include "controls/editors/combo_box.h"
#include "controls/editors/specialised/button_group.h"
#include "controls/editors/specialised/radio_button.h"

class TcxCustomRadioGroup;

// A host asks the group to focus the button of the item index in WParam.
inline constexpr UINT kRadioGroupFocusButtonMessage = WM_APP + 0x6A;

// A choice of a radio group: the value it stands for (Null: its caption is the value).
class TcxRadioGroupItem : public TcxButtonGroupItem
{
    DECLARE_CLASS(TcxRadioGroupItem, TcxButtonGroupItem)

public:
    explicit TcxRadioGroupItem(TCollection* collection);
    void Assign(TPersistent* source) override;

    const Variant& GetValue() const { return FValue; }
    void SetValue(const Variant& value);

private:
    friend struct ClassDescription<TcxRadioGroupItem>;
    bool IsValueStored() const { return !VarIsNull(FValue); }

    Variant FValue = Null();
};

class TcxCustomRadioGroupProperties : public TcxCustomButtonGroupProperties
{
    DECLARE_CLASS(TcxCustomRadioGroupProperties, TcxCustomButtonGroupProperties)

public:
    explicit TcxCustomRadioGroupProperties(TPersistent* owner);
    void Assign(TPersistent* source) override;

    TcxRadioGroupItem* GetItem(Integer index) const { return static_cast<TcxRadioGroupItem*>(GetItems()->Items(index)); }
    const AnsiString& GetDefaultCaption() const { return FDefaultCaption; }
    void SetDefaultCaption(const AnsiString& value);
    const Variant& GetDefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(const Variant& value);

    // The first item that stands for the value: an item without a value by its caption (letter case
    // counts), one with a value by loose equality; -1 when none does.
    int GetRadioGroupItemIndex(const Variant& value) const;
    // The value item index stands for: DefaultValue for -1, else the item's value or its caption.
    Variant GetEditValueOfIndex(int index) const;

    TClass GetViewDataClass() const override;
    TClass GetViewInfoClass() const override;
    TClass GetEditControlClass() const override;
    bool HasOwnChangeNotification() const override { return true; }
    bool CanCompareEditValue() const override { return true; }
    bool CompareDisplayValues(const Variant& value1, const Variant& value2) override;
    WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true) override;
    TcxEditSupportedOperations GetSupportedOperations() const override;
    bool CanRestoreEditValue() const override { return true; }
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;
    // No balancing: 4 items in 3 columns leave the third column empty.
    int GetColumnCount() const override;

private:
    friend struct ClassDescription<TcxCustomRadioGroupProperties>;
    bool IsDefaultCaptionStored() const { return !FDefaultCaption.empty(); }
    bool IsDefaultValueStored() const { return !VarIsNull(FDefaultValue); }

    AnsiString FDefaultCaption;
    Variant FDefaultValue = Null();
};

class TcxRadioGroupProperties : public TcxCustomRadioGroupProperties
{
    DECLARE_CLASS(TcxRadioGroupProperties, TcxCustomRadioGroupProperties)

public:
    using TcxCustomRadioGroupProperties::TcxCustomRadioGroupProperties;
};

// The picture of a radio group without its child windows (in place, and a copy of the control).
class TcxCustomRadioGroupViewInfo : public TcxButtonGroupViewInfo
{
    DECLARE_CLASS(TcxCustomRadioGroupViewInfo, TcxButtonGroupViewInfo)

public:
    void Assign(const TcxContainerViewInfo& source) override;
    void DrawButtonImage(TcxCanvas* canvas, int index, const TRect& glyphRect) override;

    int ItemIndex = -1;
};

class TcxCustomRadioGroupViewData : public TcxButtonGroupViewData
{
    DECLARE_CLASS(TcxCustomRadioGroupViewData, TcxButtonGroupViewData)

public:
    void EditValueToDrawValue(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo) override;
    TcxButtonGroupMetrics GetButtonMetrics() const override;
    TSize GetGlyphSize() const override;
};

// A button of a radio group. The group hears of every check the user makes; a check the group
// makes itself is not reported back to it.
class TcxCustomRadioGroupButton : public TcxRadioButton
{
    DECLARE_CLASS(TcxCustomRadioGroupButton, TcxRadioButton)

public:
    explicit TcxCustomRadioGroupButton(TComponent* owner);
    ~TcxCustomRadioGroupButton() override;

    TcxCustomRadioGroup* GetGroup() const { return FGroup; }
    void SetChecked(bool value) override;
    bool CanFocus() override;
    void Click() override;
    bool IsSettingFromGroup() const { return FIsSettingFromGroup; }
    void SetCheckedFromGroup(bool value);

protected:
    void ButtonClicked() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyPress(char& key) override;
    void WndProc(TMessage& message) override;
    bool IsInplace() override;
    bool IsGroupChild() override { return true; }
    bool IsNativeBackground() override;
    bool IsNativeStyle() override;
    bool IsTransparent() override;
    // In place, a host that paints the group's background paints behind its buttons too.
    bool UsesParentBackground() override;
    bool FillBackground(TcxCanvas* canvas) override;

private:
    TcxCustomRadioGroup* FGroup; // link; the group owns its buttons
    bool FIsSettingFromGroup = false;
    bool FInCommand = false;
};

// The radio group: a button group of radio buttons whose value is that of the chosen item.
class TcxCustomRadioGroup : public TcxCustomButtonGroup
{
    DECLARE_CLASS(TcxCustomRadioGroup, TcxCustomButtonGroup)

public:
    explicit TcxCustomRadioGroup(TComponent* owner);

    TcxCustomRadioGroupProperties* GetRadioProperties() const;
    TcxCustomRadioGroupProperties* GetActiveRadioProperties();
    TcxCustomRadioGroupButton* GetRadioButton(int index) const;

    Integer GetItemIndex() const;
    void SetItemIndex(Integer value);

    void Clear() override { SetItemIndex(-1); }
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;
    void SetFocus() override;
    void GetTabOrderList(TWinControlList& list) override;
    bool IsContainerFocused() override;
    // A host activates the group in place: the checked button (or the first) takes the focus.
    void FocusCheckedButton();
    void Activate(TcxCustomEditData*& editData) override;
    // The buttons are dragged as the group is.
    void SetDragMode(TDragMode value) override;

protected:
    TcxCustomRadioGroup(TComponent* owner, const TcxCustomEditKind& kind);

    TWinControl* CreateButton() override;
    void UpdateButtons() override;
    void UpdateButtonsStyle() override;
    void ArrangeButtons() override;
    void SelectFirstChild() override;
    void InternalSetEditValue(const Variant& value, bool validateEditValue) override;
    void Loaded() override;
    void ParentBackgroundChanged() override;
    void WndProc(TMessage& message) override;

private:
    friend class TcxCustomRadioGroupButton;
    bool IsStoringIndex() const;
    int CheckedButtonIndex() const;
    // A value set from code, or from a button the user checked (fromButton).
    void SetValueOfIndex(const Variant& value, bool fromButton);
    void UpdateCheckedButton(int index, bool fromButton);
    void ButtonCheckedByUser(TcxCustomRadioGroupButton* button);
    bool MayModify();

    Integer FStoredItemIndex = -1;
    bool FSettingFromButton = false;
};

class TcxRadioGroup : public TcxCustomRadioGroup
{
    DECLARE_CLASS(TcxRadioGroup, TcxCustomRadioGroup)

public:
    explicit TcxRadioGroup(TComponent* owner);
    TcxRadioGroupProperties* GetProperties() const;
    void SetProperties(TcxRadioGroupProperties* value);
};

// A radio group column is filtered with a fixed-list combo box of the item captions.
class TcxFilterRadioGroupHelper : public TcxFilterComboBoxHelper
{
    DECLARE_CLASS(TcxFilterRadioGroupHelper, TcxFilterComboBoxHelper)

public:
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
    void GetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties, AnsiString& displayText,
                        Variant& value) const override;
    void SetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties,
                        const Variant& value) const override;
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
    bool UseDisplayValue() const override { return true; }
};

void InitializeRadioGroupUnit();
void FinalizeRadioGroupUnit();
