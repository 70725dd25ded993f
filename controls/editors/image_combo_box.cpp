// The image combo box control: its value from the current item, the display kept in step with
// the value, the popup width, the filter helper and the kind's registration.
#include "controls/editors/image_combo_box.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_kinds.h"

#include <algorithm>

namespace
{

// The control takes its edit value from the item current in the lookup data and never from the
// shown text. On the way out, CurrentItemValue turns the current key into an item value through
// LookupKeyToEditValue, for both PrepareEditValue and InternalGetEditingValue. On the way in,
// SynchronizeDisplayValue lets the lookup data select an item to match the edit value, then
// refreshes the drawn text. The filter helper sets up the same control for filter values, and the
// two unit functions at the end must run as a pair.
constexpr std::string_view kImageComboBoxKindText =
    "ImageComboBox|Represents an editor displaying the list of images and text strings within the dropdown window";

TcxCustomEditKind ImageComboBoxKind(TClass propertiesClass)
{
    // The drop-down kind supplies everything except the view info. AdjustInnerEditPosition and
    // UpdateDrawValue look for a TcxImageComboBoxViewInfo and skip their own part when they get
    // another class.
    TcxCustomEditKind kind = DropDownEditKind(propertiesClass);
    kind.ViewInfoClass = &CreateContainerViewInfoOf<TcxImageComboBoxViewInfo>;
    return kind;
}

}  // namespace

template <> void ClassDescription<TcxCustomImageComboBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomImageComboBox)

template <> void ClassDescription<TcxImageComboBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxImageComboBox)

template <> void ClassDescription<TcxFilterImageComboBoxHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterImageComboBoxHelper)

TcxCustomImageComboBox::TcxCustomImageComboBox(TComponent* owner)
    : TcxCustomImageComboBox(owner, ImageComboBoxKind(ClassOf<TcxCustomImageComboBoxProperties>()))
{
}

// A derived class passes a kind made for its own properties class. That class must derive from
// TcxCustomImageComboBoxProperties, because the property getters cast without a check.
TcxCustomImageComboBox::TcxCustomImageComboBox(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomComboBox(owner, kind)
{
}

TcxCustomImageComboBoxProperties* TcxCustomImageComboBox::GetImageProperties() const
{
    return static_cast<TcxCustomImageComboBoxProperties*>(TcxCustomEdit::GetProperties());
}

TcxCustomImageComboBoxProperties* TcxCustomImageComboBox::GetActiveImageProperties()
{
    return static_cast<TcxCustomImageComboBoxProperties*>(TcxCustomEdit::GetActiveProperties());
}

Variant TcxCustomImageComboBox::CurrentItemValue()
{
    Variant value;
    // Without lookup data the key is -1. LookupKeyToEditValue turns any index outside the items
    // into Null, so the caller needs no test of its own.
    LookupKeyToEditValue(GetLookupData() != nullptr ? GetLookupData()->GetCurrentKey() : Variant(-1), value);
    return value;
}

void TcxCustomImageComboBox::PrepareEditValue(const Variant&, Variant& editValue, bool)
{
    // The display value and the focus flag play no part: text has to select an item before it can
    // change the edit value.
    editValue = CurrentItemValue();
}

void TcxCustomImageComboBox::AdjustInnerEditPosition()
{
    // The base goes first because the bounds read below start from its placement; only left and
    // right are replaced, so top and bottom stay as the base set them.
    TcxCustomComboBox::AdjustInnerEditPosition();
    auto* viewInfo = dynamic_cast<TcxImageComboBoxViewInfo*>(GetEditViewInfo());
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    // A fixed list's text is drawn by the editor: the combo box leaves the inner edit no width.
    if (viewInfo == nullptr || inner == nullptr || viewInfo->Images == nullptr || IsInnerEditUnavailable() ||
        GetEditingStyle() == TextEditingStyle::FixedList)
        return;
    TWinControl* control = inner->InnerControlObject();
    TRect bounds = control->GetBoundsRect();
    const TRect& text = viewInfo->TextPart.TextRect;
    if (IsRectEmpty(text)) {
        // Only the image shows: the edit keeps the focus at no width.
        bounds.Left = bounds.Right = viewInfo->ClientRect.Left;
    } else {
        bounds.Left = text.Left;
        bounds.Right = text.Right;
    }
    // Bounds that already fit are not set again, which spares the inner control a needless move.
    if (control->GetBoundsRect() != bounds)
        control->SetBoundsRect(bounds);
}

void TcxCustomImageComboBox::InternalGetEditingValue(Variant& value)
{
    value = CurrentItemValue();
}

bool TcxCustomImageComboBox::IsValidChar(char key)
{
    // The cast matters where char is signed: code 233 would arrive as -23 and be refused. Control
    // codes such as 8 (backspace) are not valid characters here.
    return Byte(key) >= 32;
}

void TcxCustomImageComboBox::LookupKeyToEditValue(const Variant& key, Variant& value)
{
    const Integer index = LookupKeyToItemIndex(key);
    TcxImageComboBoxItems* items = GetActiveImageProperties()->GetItems();
    // Both ends are tested, since the active properties may hold no items at all; with 3 items,
    // indexes 0 to 2 give a value, and -1 or 3 gives Null.
    if (index < 0 || index >= items->Count())
        value = Null();
    else
        value = items->GetItem(index)->GetValue();
}

void TcxCustomImageComboBox::GetPopupWindowClientPreferredSize(TSize& size)
{
    TcxCustomComboBox::GetPopupWindowClientPreferredSize(size);
    // Wrapped descriptions take the editor's width.
    if (GetActiveImageProperties()->GetMultiLineText()) {
        // The width the base worked out is dropped, and the list's unwrapped width is not asked
        // for.
        size.cx = 0;
        return;
    }
    // The popup grows to the widest row but never shrinks below the base's width: a base of 120
    // and a widest row of 150 give 150, a widest row of 90 leaves 120.
    if (auto* list = dynamic_cast<TcxImageComboBoxListBox*>(GetLookupData()->GetListBox()))
        size.cx = std::max(size.cx, list->GetMaxItemWidth());
}

void TcxCustomImageComboBox::SynchronizeDisplayValue()
{
    {
        // Following the edit value is not an action of the user, so the modified state is saved
        // and clicks are locked while the selection moves. Both are undone in reverse order when
        // this block ends, before the selection and the drawn text are refreshed.
        SaveModifiedState();
        LockClick(true);
        TcxEditScopeExit restore([this] {
            LockClick(false);
            RestoreModifiedState();
        });
        // The index before the sync shows whether the selection really moved. UserModified runs
        // only in that case, still under the click lock and before the modified state is put back.
        const Integer previous = GetItemIndex();
        GetLookupData()->SyncListWithText();
        if (GetItemIndex() != previous)
            UserModified();
    }
    RefreshLookupSelection();
    UpdateDrawValue();
}

void TcxCustomImageComboBox::UpdateDrawValue()
{
    // The base has to update the view info first, as the text copied into the inner edit is read
    // from it.
    TcxCustomComboBox::UpdateDrawValue();
    if (auto* viewInfo = dynamic_cast<TcxImageComboBoxViewInfo*>(GetEditViewInfo()))
        SetInnerEditDisplayValue(Variant(viewInfo->TextPart.Text));
}

TcxImageComboBox::TcxImageComboBox(TComponent* owner)
    : TcxCustomImageComboBox(owner, ImageComboBoxKind(ClassOf<TcxImageComboBoxProperties>()))
{
}

TcxImageComboBoxProperties* TcxImageComboBox::GetProperties() const
{
    // The cast holds because the constructor passes a kind built on TcxImageComboBoxProperties.
    return static_cast<TcxImageComboBoxProperties*>(TcxCustomEdit::GetProperties());
}

TcxImageComboBoxProperties* TcxImageComboBox::GetActiveProperties()
{
    return static_cast<TcxImageComboBoxProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxImageComboBox::SetProperties(TcxImageComboBoxProperties* value)
{
    // The settings are assigned to the editor's own properties object; the pointer passed in does
    // not replace it.
    GetProperties()->Assign(value);
}

TClass TcxFilterImageComboBoxHelper::GetFilterEditClass() const
{
    return ClassOf<TcxImageComboBox>();
}

void TcxFilterImageComboBoxHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                        TcxCustomEditProperties* sourceProperties,
                                                        bool keepButtons) const
{
    // The base runs first so that the settings below have the last word. Properties of another
    // class get the base's preparation alone.
    TcxFilterComboBoxHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    auto* imageProperties = dynamic_cast<TcxCustomImageComboBoxProperties*>(properties);
    if (imageProperties == nullptr)
        return;
    imageProperties->SetDropDownListStyle(lsFixedList);
    imageProperties->SetImmediateDropDown(true);
    imageProperties->SetShowDescriptions(true);
}

TcxFilterOperators TcxFilterImageComboBoxHelper::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                             const TcxValueType*,
                                                                             bool extendedSet) const
{
    // These four operators are offered for every value type; extendedSet adds two more. Neither
    // the properties nor the value type is consulted.
    TcxFilterOperators operators{TcxFilterOperatorNumber(1), TcxFilterOperatorNumber(2), TcxFilterOperatorNumber(9),
                                 TcxFilterOperatorNumber(10)};
    if (extendedSet)
        operators += TcxFilterOperators{TcxFilterOperatorNumber(13), TcxFilterOperatorNumber(14)};
    return operators;
}

void InitializeImageComboBoxUnit()
{
    // The properties class is the key of both registrations, so the finalizer must name the same
    // class to remove them.
    GetEditorKindRegistry().Register(ClassOf<TcxImageComboBoxProperties>(), AnsiString(kImageComboBoxKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxImageComboBoxProperties>(),
                                       ClassOf<TcxFilterImageComboBoxHelper>());
}

void FinalizeImageComboBoxUnit()
{
    // Removal runs in the reverse order of registration: the filter pair goes before the kind it
    // belongs to.
    GetFilterEditsController().RemovePair(ClassOf<TcxImageComboBoxProperties>(),
                                          ClassOf<TcxFilterImageComboBoxHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxImageComboBoxProperties>());
}
