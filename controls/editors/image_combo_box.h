#pragma once

#include "controls/editors/combo_box.h"
#include "controls/editors/image_combo_box_list_box.h"
#include "controls/editors/image_combo_box_properties.h"
#include "controls/editors/image_combo_box_view.h"

// The combo box whose value is picked from items with a value, a description and an image: the
// edit shows the image and the description of the item whose value is the edit value, the list
// every item. The edit value is always the current item's value (Null without one).
class TcxCustomImageComboBox : public TcxCustomComboBox
{
    DECLARE_CLASS(TcxCustomImageComboBox, TcxCustomComboBox)

public:
    explicit TcxCustomImageComboBox(TComponent* owner);

    TcxCustomImageComboBoxProperties* GetImageProperties() const;
    TcxCustomImageComboBoxProperties* GetActiveImageProperties();

    TObject* GetItemObject() override { return nullptr; }
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;

protected:
    TcxCustomImageComboBox(TComponent* owner, const TcxCustomEditKind& kind);

    // With a list style that shows the inner edit, it covers the text rectangle only, so that
    // the image beside it shows.
    void AdjustInnerEditPosition() override;
    void InternalGetEditingValue(Variant& value) override;
    // Any character of code 32 or more: it selects an item by its description.
    bool IsValidChar(char key) override;
    void GetPopupWindowClientPreferredSize(TSize& size) override;
    void LookupKeyToEditValue(const Variant& key, Variant& value) override;
    void SynchronizeDisplayValue() override;
    void UpdateDrawValue() override;

private:
    friend struct ClassDescription<TcxCustomImageComboBox>;
    // The value of the lookup data's current item, Null without one.
    Variant CurrentItemValue();
};

// The published image combo box.
class TcxImageComboBox : public TcxCustomImageComboBox
{
    DECLARE_CLASS(TcxImageComboBox, TcxCustomImageComboBox)

public:
    explicit TcxImageComboBox(TComponent* owner);
    TcxImageComboBoxProperties* GetProperties() const;
    TcxImageComboBoxProperties* GetActiveProperties();
    void SetProperties(TcxImageComboBoxProperties* value);
};

// Prepares an image combo box for picking a filter value.
class TcxFilterImageComboBoxHelper : public TcxFilterComboBoxHelper
{
    DECLARE_CLASS(TcxFilterImageComboBoxHelper, TcxFilterComboBoxHelper)

public:
    TClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
};

// Registers the image combo box kind and its filter helper; the end removes them again.
void InitializeImageComboBoxUnit();
void FinalizeImageComboBoxUnit();
