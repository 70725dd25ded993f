// The items of an image combo box and their collection.
#include "controls/editors/image_combo_box_items.h"

#include "controls/editors/image_combo_box_properties.h"
#include "controls/editors/variant_routines.h"
#include "platform/forms/image_list.h"

// Holds the choices of an image combo box and reports their changes to the properties that own
// them. The setters for description, image index and value ignore an equal value; otherwise they
// store it and call Changed, which leads through the collection's Update to the properties'
// Changed. A new item passes through Added, which may give it an image index. The Stored tests
// keep default values out of the saved form.
template <> void ClassDescription<TcxImageComboBoxItem>::Describe(TClassTables& t)
{
    using I = TcxImageComboBoxItem;
    t.Property("Description", &I::GetDescription, &I::SetDescription);
    t.Property("ImageIndex", &I::GetImageIndex, &I::SetImageIndex).Stored(&I::IsImageIndexStored);
    // SetTag writes its field without a change notice, unlike the other three setters.
    t.Property("Tag", &I::GetTag, &I::SetTag).Stored(&I::IsTagStored);
    t.Property("Value", &I::GetValue, &I::SetValue).Stored(&I::IsValueStored);
}
IMPLEMENT_CLASS(TcxImageComboBoxItem)

template <> void ClassDescription<TcxImageComboBoxItems>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxImageComboBoxItems)

TcxImageComboBoxItem::TcxImageComboBoxItem(TCollection* collection) : TCollectionItem(collection) {}

void TcxImageComboBoxItem::Assign(TPersistent* source)
{
    auto* item = dynamic_cast<TcxImageComboBoxItem*>(source);
    if (item == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    // The fields are copied directly so that one Changed covers all four; going through the
    // setters could send three notices.
    FDescription = item->FDescription;
    FImageIndex = item->FImageIndex;
    FTag = item->FTag;
    FValue = item->FValue;
    Changed(/*allItems=*/false);
}

void TcxImageComboBoxItem::SetDescription(const AnsiString& value)
{
    if (FDescription == value)
        return;
    FDescription = value;
    Changed(/*allItems=*/false);
}

void TcxImageComboBoxItem::SetImageIndex(TImageIndex value)
{
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    Changed(/*allItems=*/false);
}

void TcxImageComboBoxItem::SetValue(const Variant& value)
{
    // The type counts too: replacing the integer 1 with the text "1" is a change.
    if (VarEqualsSameType(FValue, value))
        return;
    FValue = value;
    Changed(/*allItems=*/false);
}

TcxImageComboBoxItems::TcxImageComboBoxItems(TcxCustomImageComboBoxProperties* owner)
    : TOwnedCollection(owner, ClassOf<TcxImageComboBoxItem>()), FProperties(owner)
{
}

TcxImageComboBoxItem* TcxImageComboBoxItems::Add()
{
    return static_cast<TcxImageComboBoxItem*>(TOwnedCollection::Add());
}

TcxImageComboBoxItem* TcxImageComboBoxItems::GetItem(Integer index) const
{
    // The cast holds because the constructor names TcxImageComboBoxItem as the collection's item
    // class.
    return static_cast<TcxImageComboBoxItem*>(Items(index));
}

void TcxImageComboBoxItems::Added(TCollectionItem* item)
{
    TOwnedCollection::Added(item);
    // An image list with an image for every item gives the new one the image at its position.
    TCustomImageList* images = FProperties->GetImages();
    // The third item in a list with 5 images gets index 2; with only 2 images it keeps -1. The
    // field is written directly, so this default sends no notice of its own.
    if (images != nullptr && images->GetCount() >= Count())
        static_cast<TcxImageComboBoxItem*>(item)->FImageIndex = Count() - 1;
}

void TcxImageComboBoxItems::Update(TCollectionItem*)
{
    // The item is not passed on: a change of one item and a change of the whole list look the same
    // to the properties.
    FProperties->Changed();
}
