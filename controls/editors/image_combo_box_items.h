#pragma once

#include "platform/classes/collection.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/variant.h"

class TcxCustomImageComboBoxProperties;
class TcxImageComboBoxItems;

using TImageIndex = Integer;

// One choice of an image combo box: the value it stands for, the description shown for it, its
// image in the properties' image lists and a free tag. A new item takes its own position as image
// index while the properties' Images hold an image for every item.
class TcxImageComboBoxItem : public TCollectionItem
{
    DECLARE_CLASS(TcxImageComboBoxItem, TCollectionItem)

public:
    explicit TcxImageComboBoxItem(TCollection* collection);

    void Assign(TPersistent* source) override;

    const AnsiString& GetDescription() const { return FDescription; }
    void SetDescription(const AnsiString& value);
    TImageIndex GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(TImageIndex value);
    Integer GetTag() const { return FTag; }
    void SetTag(Integer value) { FTag = value; }
    const Variant& GetValue() const { return FValue; }
    // A value differs when its type or its content does.
    void SetValue(const Variant& value);

private:
    friend struct ClassDescription<TcxImageComboBoxItem>;
    friend class TcxImageComboBoxItems;
    bool IsImageIndexStored() const { return FImageIndex != -1; }
    bool IsTagStored() const { return FTag != 0; }
    bool IsValueStored() const { return !VarIsNull(FValue); }

    AnsiString FDescription;
    TImageIndex FImageIndex = -1;
    Integer FTag = 0;
    Variant FValue;
};

// The items of an image combo box, owned by its properties; any change of an item or of the
// collection reaches the properties' Changed.
class TcxImageComboBoxItems : public TOwnedCollection
{
    DECLARE_CLASS(TcxImageComboBoxItems, TOwnedCollection)

public:
    explicit TcxImageComboBoxItems(TcxCustomImageComboBoxProperties* owner);

    TcxImageComboBoxItem* Add();
    TcxImageComboBoxItem* GetItem(Integer index) const;
    TcxCustomImageComboBoxProperties* GetProperties() const { return FProperties; }

protected:
    void Added(TCollectionItem* item) override;
    void Update(TCollectionItem* item) override;

private:
    TcxCustomImageComboBoxProperties* FProperties;  // link; the properties own the collection
};
