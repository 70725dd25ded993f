// The settings of the image combo box: items, image lists, and the value-to-item lookups.
#include "controls/editors/image_combo_box_properties.h"

#include "controls/editors/image_combo_box.h"
#include "controls/editors/image_combo_box_list_box.h"
#include "controls/editors/image_combo_box_view.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/free_notificator.h"
#include "platform/forms/image_list.h"
#include "platform/rtl/collation.h"

// Turns an edit value into the description and image that stand for it, and keeps the settings
// behind that. A value is searched for in the items from the first on; GetItemDisplayInfo then
// makes a text and an image index of the item found, or of the defaults when there is none. The
// two image lists belong to others: change links report changes in their contents, and one shared
// notificator reports their destruction so that the pointers can be cleared. Changes are reported
// through Changed, with BeginUpdate and EndUpdate around work that should not notify step by step.
const TEnumInfo ImageAlignInfo{{"iaLeft", "iaRight"}};

template <> void ClassDescription<TcxCustomImageComboBoxProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomImageComboBoxProperties)

template <> void ClassDescription<TcxImageComboBoxProperties>::Describe(TClassTables& t)
{
    using P = TcxImageComboBoxProperties;
    // The Default values below must agree with what a new object holds, such as -1 for
    // FDefaultImageIndex and true for FShowDescriptions; change a member's initial value and its
    // entry here together.
    t.Property("DefaultDescription", &P::GetDefaultDescription, &P::SetDefaultDescription);
    t.Property("DefaultImageIndex", &P::GetDefaultImageIndex, &P::SetDefaultImageIndex).Default(-1);
    t.Property("DropDownRows", &P::GetDropDownRows, &P::SetDropDownRows).Default(8);
    t.Property("ImageAlign", &P::GetImageAlign, &P::SetImageAlign, ImageAlignInfo).Default(iaLeft);
    t.Property("Images", &P::GetImages, &P::SetImages);
    t.Property("ImmediateDropDown", &P::GetImmediateDropDown, &P::SetImmediateDropDown).Default(true);
    t.Property("ImmediatePost", &P::GetImmediatePost, &P::SetImmediatePost).Default(false);
    t.Property("Items", &P::GetItems, &P::SetItems);
    t.Property("LargeImages", &P::GetLargeImages, &P::SetLargeImages);
    t.Property("MultiLineText", &P::GetMultiLineText, &P::SetMultiLineText).Default(false);
    t.Property("PopupAlignment", &P::GetPopupAlignment, &P::SetPopupAlignment, AlignmentInfo).Default(taLeftJustify);
    t.Property("PostPopupValueOnTab", &P::GetPostPopupValueOnTab, &P::SetPostPopupValueOnTab).Default(false);
    t.Property("Revertable", &P::GetRevertable, &P::SetRevertable).Default(false);
    t.Property("ShowDescriptions", &P::GetShowDescriptions, &P::SetShowDescriptions).Default(true);
    t.Property("ValidateOnEnter", &P::GetValidateOnEnter, &P::SetValidateOnEnter).Default(true);
}
IMPLEMENT_CLASS(TcxImageComboBoxProperties)

TcxCustomImageComboBoxProperties::TcxCustomImageComboBoxProperties(TPersistent* owner)
    : TcxCustomComboBoxProperties(owner),
      FImagesLink(std::make_unique<TChangeLink>()),
      FLargeImagesLink(std::make_unique<TChangeLink>()),
      FItems(std::make_unique<TcxImageComboBoxItems>(this)),
      FImageListNotificator(std::make_unique<TcxFreeNotificator>(nullptr))
{
    SetDropDownListStyle(lsFixedList);
    FImagesLink->OnChange = TNotifyEvent(this, &TcxCustomImageComboBoxProperties::ImageListChanged);
    FLargeImagesLink->OnChange = TNotifyEvent(this, &TcxCustomImageComboBoxProperties::ImageListChanged);
    FImageListNotificator->OnFreeNotification =
        TcxFreeNotificationEvent(this, &TcxCustomImageComboBoxProperties::FreeNotification);
}

TcxCustomImageComboBoxProperties::~TcxCustomImageComboBoxProperties()
{
    // Quietly: no change notice goes out of a half-destroyed object.
    BeginUpdate();
    // The lists may outlive this object, so they must let go of the links while the links and the
    // notificator still exist; the members themselves are destroyed only after this body.
    ReplaceImageList(FImages, *FImagesLink, nullptr);
    ReplaceImageList(FLargeImages, *FLargeImagesLink, nullptr);
    FItems.reset();
    EndUpdate(/*invokeChanged=*/false);
}

template <typename T> void TcxCustomImageComboBoxProperties::SetAndNotify(T& field, const T& value)
{
    // An equal value stops here, so setting DefaultImageIndex to -1 on a new object sends no
    // notice.
    if (field == value)
        return;
    field = value;
    Changed();
}

void TcxCustomImageComboBoxProperties::Assign(TPersistent* source)
{
    auto* imageSource = dynamic_cast<TcxCustomImageComboBoxProperties*>(source);
    // A source of another kind, or null, gives only what the base class can take; the image
    // settings keep their values.
    if (imageSource == nullptr) {
        TcxCustomComboBoxProperties::Assign(source);
        return;
    }
    BeginUpdate();
    TcxCustomComboBoxProperties::Assign(source);
    SetDefaultDescription(imageSource->GetDefaultDescription());
    SetDefaultImageIndex(imageSource->GetDefaultImageIndex());
    SetImageAlign(imageSource->GetImageAlign());
    // The image lists are shared by pointer, and each object registers its own links with them;
    // the items go into this object's own collection.
    SetImages(imageSource->GetImages());
    SetItems(imageSource->GetItems());
    SetLargeImages(imageSource->GetLargeImages());
    SetMultiLineText(imageSource->GetMultiLineText());
    SetShowDescriptions(imageSource->GetShowDescriptions());
    EndUpdate();
}

void TcxCustomImageComboBoxProperties::FreeNotification(TComponent* component)
{
    TcxCustomComboBoxProperties::FreeNotification(component);
    // Without the null test, a null component would match an image list that is not assigned.
    if (component == nullptr || (component != FImages && component != FLargeImages))
        return;
    // The list is being destroyed and has let its change links go: only the links are dropped.
    if (component == FImages)
        FImages = nullptr;
    // Not an else: one list may serve as both, and then both pointers must be cleared.
    if (component == FLargeImages)
        FLargeImages = nullptr;
    Changed();
}

TClass TcxCustomImageComboBoxProperties::GetViewDataClass() const
{
    return ClassOf<TcxImageComboBoxViewData>();
}

TClass TcxCustomImageComboBoxProperties::GetEditControlClass() const
{
    return ClassOf<TcxImageComboBox>();
}

TClass TcxCustomImageComboBoxProperties::GetViewInfoClass() const
{
    return ClassOf<TcxImageComboBoxViewInfo>();
}

TClass TcxCustomImageComboBoxProperties::GetLookupDataClass()
{
    return ClassOf<TcxImageComboBoxLookupData>();
}

bool TcxCustomImageComboBoxProperties::CompareDisplayValues(const Variant& value1, const Variant& value2)
{
    // Both values are resolved to items first, so different values can compare equal: 1 and 2 do
    // when their items are both "Open" with image 0, and so do two values that no item has. With
    // descriptions off both texts are empty, and only the image index can tell values apart.
    const TcxImageComboBoxDisplayInfo first = GetValueDisplayInfo(value1);
    const TcxImageComboBoxDisplayInfo second = GetValueDisplayInfo(value2);
    return first.Text == second.Text && (FImages == nullptr || first.ImageIndex == second.ImageIndex);
}

WideString TcxCustomImageComboBoxProperties::GetDisplayText(const Variant& editValue, bool, bool)
{
    Variant displayValue;
    PrepareDisplayValue(editValue, displayValue, /*isFocused=*/false);
    return displayValue.AsWideString();
}

TcxEditSupportedOperations TcxCustomImageComboBoxProperties::GetSupportedOperations() const
{
    TcxEditSupportedOperations operations{TcxEditSupportedOperation(2), TcxEditSupportedOperation(3),
                                          TcxEditSupportedOperation(4), TcxEditSupportedOperation(8),
                                          TcxEditSupportedOperation(9)};
    if (GetButtons()->Count() > 0)
        operations.Include(esoHasButtons);
    if (FShowDescriptions)
        operations.Include(TcxEditSupportedOperation(6));
    return operations;
}

void TcxCustomImageComboBoxProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool)
{
    // The description is given even when ShowDescriptions is off, unlike in GetItemDisplayInfo,
    // which then leaves the text empty. With DefaultDescription "None", a value that no item has
    // yields "None".
    const TcxImageComboBoxItem* item = FindItemByValue(editValue);
    displayValue = Variant(item != nullptr ? item->GetDescription() : FDefaultDescription);
}

bool TcxCustomImageComboBoxProperties::IsLookupItem(const AnsiString& text)
{
    return FindItemByText(text) != nullptr;
}

TcxImageComboBoxItem* TcxCustomImageComboBoxProperties::FindItemByValue(const Variant& value)
{
    // A linear search on each call. Of items with equal values the one with the lowest index wins,
    // so a later duplicate is never found by value. The item returned still belongs to FItems.
    for (Integer i = 0; i < FItems->Count(); ++i)
        if (VarEquals(FItems->GetItem(i)->GetValue(), value))
            return FItems->GetItem(i);
    return nullptr;
}

TcxImageComboBoxItem* TcxCustomImageComboBoxProperties::FindItemByText(const AnsiString& text)
{
    if (!FShowDescriptions)
        return nullptr;
    // With items "Red" and "RED", the text "red" finds the first. The default description is not
    // searched, so it counts as a lookup item only if some item has it too.
    for (Integer i = 0; i < FItems->Count(); ++i)
        if (AnsiSameText(FItems->GetItem(i)->GetDescription(), text))
            return FItems->GetItem(i);
    return nullptr;
}

TcxImageComboBoxDisplayInfo TcxCustomImageComboBoxProperties::GetItemDisplayInfo(
    const TcxImageComboBoxItem* item) const
{
    TcxImageComboBoxDisplayInfo info;
    if (FShowDescriptions)
        info.Text = item != nullptr ? item->GetDescription() : FDefaultDescription;
    // The index is set whether or not descriptions show, and is not checked against the image list
    // here; the painting does that.
    info.ImageIndex = item != nullptr ? item->GetImageIndex() : FDefaultImageIndex;
    return info;
}

TcxImageComboBoxDisplayInfo TcxCustomImageComboBoxProperties::GetValueDisplayInfo(const Variant& value)
{
    return GetItemDisplayInfo(FindItemByValue(value));
}

void TcxCustomImageComboBoxProperties::SetDefaultDescription(const AnsiString& value)
{
    SetAndNotify(FDefaultDescription, value);
}

void TcxCustomImageComboBoxProperties::SetDefaultImageIndex(TImageIndex value)
{
    SetAndNotify(FDefaultImageIndex, value);
}

void TcxCustomImageComboBoxProperties::SetImageAlign(TcxImageAlign value)
{
    SetAndNotify(FImageAlign, value);
}

void TcxCustomImageComboBoxProperties::ReplaceImageList(TCustomImageList*& field, TChangeLink& link,
                                                        TCustomImageList* value)
{
    if (field == value)
        return;
    if (field != nullptr) {
        field->UnRegisterChanges(&link);
        // The other list may be the same component and keep its notification.
        const TCustomImageList* other = &field == &FImages ? FLargeImages : FImages;
        // The address of field tells which of the two lists is being replaced, and the test must
        // run before field is overwritten. If both are A and Images becomes B, A loses one change
        // link but stays subscribed for LargeImages; when LargeImages is cleared later, the other
        // list is B and A is unsubscribed.
        if (other != field)
            FImageListNotificator->Unsubscribe(field);
    }
    field = value;
    if (field != nullptr) {
        field->RegisterChanges(&link);
        FImageListNotificator->Subscribe(field);
    }
    Changed();
}

void TcxCustomImageComboBoxProperties::SetImages(TCustomImageList* value)
{
    ReplaceImageList(FImages, *FImagesLink, value);
}

void TcxCustomImageComboBoxProperties::SetLargeImages(TCustomImageList* value)
{
    ReplaceImageList(FLargeImages, *FLargeImagesLink, value);
}

void TcxCustomImageComboBoxProperties::SetItems(TcxImageComboBoxItems* value)
{
    // The collection object itself stays, so pointers got from GetItems remain good; only its
    // contents are assigned.
    FItems->Assign(value);
    Changed();
}

void TcxCustomImageComboBoxProperties::SetMultiLineText(bool value)
{
    SetAndNotify(FMultiLineText, value);
}

void TcxCustomImageComboBoxProperties::SetShowDescriptions(bool value)
{
    SetAndNotify(FShowDescriptions, value);
}

void TcxCustomImageComboBoxProperties::ImageListChanged(TObject*)
{
    // The list's contents changed but its pointer did not, so no setter would notice; the notice
    // has to come from here.
    Changed();
}
