/*
 * Implements a bar item that holds an edit value and works out which editor settings apply to it.
 * Replacing the own settings or the repository item runs through PropertiesUpdated, which resolves
 * the active settings again and lays the bars out. A change inside the settings in effect arrives
 * from the repository listener or from OnPropertiesChanged and takes the shorter way through
 * PropertiesChanged. Both ways reset the value when the settings switch between picture and text.
 * The items share a default repository item and one edit style, which the unit's last finalisation
 * frees before it stops the editor units.
 */
#include "controls/ribbon/bar_edit_item.h"

#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/editors/button_edit.h"
#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_font_match.h"
#include "controls/editors/edit_style.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/bar_edit_item_control.h"
#include "controls/ribbon/bar_edit_value_dialog.h"
#include "platform/forms/graphics_objects.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/editors/specialised/repository_items.h"
#include "controls/editors/variant_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/unit_start_count.h"

#include <memory>

template <> void ClassDescription<TcxCustomBarEditItem>::Describe(TClassTables& t)
{
    using E = TcxCustomBarEditItem;
    // The class name comes first so that the nested settings that follow find their object.
    t.Property("PropertiesClassName", &E::GetPropertiesClassName, &E::SetPropertiesClassName);
    t.Field("PropertiesEvents", &E::PropertiesEvents);
    t.Property("BarStyleDropDownButton", &E::GetBarStyleDropDownButton, &E::SetBarStyleDropDownButton).Default(true);
}
IMPLEMENT_CLASS(TcxCustomBarEditItem)

template <> void ClassDescription<TcxBarEditItem>::Describe(TClassTables& t)
{
    using E = TcxBarEditItem;
    t.Field("CanSelect", &E::CanSelect).Default(true);
    // Written as a defined property, which keeps the value's type.
    t.Property("EditValue", &E::GetEditValue, &E::SetEditValue).Stored(false);
    t.Property("Height", &E::GetHeight, &E::SetHeight).Default(0);
    t.Property("Properties", &E::GetProperties, &E::SetProperties);
    t.Property("RepositoryItem", &E::GetRepositoryItem, &E::SetRepositoryItem);
    t.Property("StyleEdit", &E::GetStyleEdit, &E::SetStyleEdit);
}
IMPLEMENT_CLASS(TcxBarEditItem)

namespace
{
// Freed by FreeBarEditItemDefaults, never by a static destructor: that would run after the
// editor library has shut down.
TcxEditRepositoryItem* gDefaultItem = nullptr;
// Made by the first PrepareBarEditStyle call, reused by later ones and deleted in
// FinalizeBarEditItemUnit.
TcxEditStyle* gSharedStyle = nullptr;

// Bits of the editor kinds' operations and features this item reads.
constexpr auto kPictureFeature = TcxEditSupportedOperation(0);

[[noreturn]] void RaiseWriteError()
{
    throw EWriteError(AnsiString(SWriteError));
}
} // namespace

TcxEditRepositoryItem* BarEditItemDefaultRepositoryItem()
{
    // Created without an owner, so nothing but FreeBarEditItemDefaults is there to delete it.
    if (gDefaultItem == nullptr)
        gDefaultItem = new TcxEditRepositoryTextItem(nullptr);
    return gDefaultItem;
}

void FreeBarEditItemDefaults()
{
    // The pointer is cleared only after the delete, so an ItemRemoved call arriving meanwhile
    // still recognises the default item. Once it is null, a later request makes a new item.
    delete gDefaultItem;
    gDefaultItem = nullptr;
}

TcxCustomBarEditItem::TcxCustomBarEditItem(TComponent* owner) : TdxCustomBarEdit(owner), FEditValue(Null())
{
    // A new item has neither own settings nor a repository item, so this resolves to the default
    // text settings and starts listening to them. The picture flag is then set directly, since
    // there is no earlier value for CheckPictureFlag to reset.
    UpdateActiveProperties();
    FPictureFlag = FActiveProperties != nullptr && FActiveProperties->GetSpecialFeatures().Contains(kPictureFeature);
}

TcxCustomBarEditItem::~TcxCustomBarEditItem()
{
    FRepositoryItem = nullptr;
    SetPropertiesClass(nullptr);
    // SetPropertiesClass returns early when there are no own settings, and then the listening has
    // not been touched yet. Without this step the repository item would keep a pointer to a
    // destroyed listener.
    if (FListenedItem != nullptr)
        FListenedItem->RemoveListener(this);
    FListenedItem = nullptr;
    FEditData.reset();
}

HRESULT TcxCustomBarEditItem::QueryInterface(const TGUID& iid, void** object)
{
    // Only the listener interface is answered. _AddRef and _Release count nothing, so holding the
    // interface does not keep the item alive.
    if (iid == IcxRepositoryItemListener::IID) {
        *object = static_cast<IcxRepositoryItemListener*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

void TcxCustomBarEditItem::ItemRemoved(TcxEditRepositoryItem* item)
{
    // Cleared first, so that the SetRepositoryItem call below finds no listened item and does not
    // call RemoveListener on the one being removed.
    if (item == FListenedItem)
        FListenedItem = nullptr;
    if (item == gDefaultItem || item != FRepositoryItem)
        return;
    SetRepositoryItem(nullptr);
}

void TcxCustomBarEditItem::ItemPropertiesChanged(TcxEditRepositoryItem*)
{
    PropertiesChanged();
}

void TcxCustomBarEditItem::Notification(TComponent* component, TOperation operation)
{
    TdxCustomBarEdit::Notification(component, operation);
    // Removal can be reported here and through ItemRemoved. Whichever comes first clears
    // FRepositoryItem, and the other then finds no match and leaves the settings alone.
    if (operation == opRemove && component == FRepositoryItem)
        SetRepositoryItem(nullptr);
}

// --- Settings --------------------------------------------------------------------------------------

void TcxCustomBarEditItem::SetProperties(TcxCustomEditProperties* value)
{
    // Copies into the existing own settings and neither keeps the given object nor creates one.
    // With null, or before a properties class has been set, the call has no effect.
    if (FProperties != nullptr && value != nullptr)
        FProperties->Assign(value);
}

AnsiString TcxCustomBarEditItem::GetPropertiesClassName() const
{
    return FProperties != nullptr ? AnsiString(FProperties->ClassName()) : AnsiString();
}

void TcxCustomBarEditItem::SetPropertiesClassName(const AnsiString& value)
{
    SetPropertiesClass(GetEditorKindRegistry().FindByClassName(value));
}

void TcxCustomBarEditItem::SetPropertiesClass(TClass value)
{
    // Asking for the class already in use keeps the present object together with its settings;
    // only a different class replaces it.
    const TClass current = FProperties != nullptr ? FProperties->ClassType() : nullptr;
    if (current == value)
        return;
    if (FProperties != nullptr) {
        FProperties->SetChangeLocked(true);
        FProperties.reset();
    }
    // This pointer may still refer to the object just freed. It stays null while the new settings
    // are constructed, and PropertiesUpdated below resolves it again.
    FActiveProperties = nullptr;
    if (value != nullptr) {
        FProperties.reset(static_cast<TcxCustomEditProperties*>(CreateObject(value, this)));
        FProperties->SetChangeLocked(false);
    }
    PropertiesUpdated();
}

void TcxCustomBarEditItem::SetRepositoryItem(TcxEditRepositoryItem* value)
{
    if (FRepositoryItem == value)
        return;
    // The free notification moves from the old item to the new one, so the deletion of the item in
    // use reaches Notification and leaves no stale pointer behind.
    if (FRepositoryItem != nullptr)
        FRepositoryItem->RemoveFreeNotification(this);
    FRepositoryItem = value;
    if (FRepositoryItem != nullptr)
        FRepositoryItem->FreeNotification(this);
    PropertiesUpdated();
}

TcxEditRepositoryItem* TcxCustomBarEditItem::GetEffectiveRepositoryItem() const
{
    // A repository item wins over own settings, and the default item steps in only when both are
    // absent. Null therefore means that the own settings apply, which is how
    // UpdateActiveProperties reads it.
    if (FRepositoryItem != nullptr)
        return FRepositoryItem;
    return FProperties == nullptr ? BarEditItemDefaultRepositoryItem() : nullptr;
}

void TcxCustomBarEditItem::UpdateRepositoryItemListening()
{
    // An item being destroyed counts as having no effective item, so this call ends its listening
    // and does not create the default item on the way out.
    TcxEditRepositoryItem* effective = IsDestroying() ? nullptr : GetEffectiveRepositoryItem();
    if (effective == FListenedItem)
        return;
    if (FListenedItem != nullptr)
        FListenedItem->RemoveListener(this);
    FListenedItem = effective;
    if (FListenedItem != nullptr)
        FListenedItem->AddListener(this);
}

void TcxCustomBarEditItem::UpdateActiveProperties()
{
    // The listening is settled first because FListenedItem decides which branch follows.
    UpdateRepositoryItemListening();
    if (FListenedItem != nullptr) {
        FActiveProperties = FListenedItem->GetProperties();
        // Own settings hidden behind a repository item are disconnected, so editing them does not
        // lay the bars out again. The other branch connects them once they are in effect.
        if (FProperties != nullptr)
            FProperties->OnPropertiesChanged = nullptr;
    } else {
        FActiveProperties = FProperties.get();
        if (FProperties != nullptr)
            FProperties->OnPropertiesChanged = TNotifyEvent(this, &TcxCustomBarEditItem::OwnPropertiesChanged);
    }
}

void TcxCustomBarEditItem::PropertiesUpdated()
{
    UpdateActiveProperties();
    // During destruction the active pointer is still brought up to date, but the value is left
    // alone and no control is notified.
    if (IsDestroying())
        return;
    CheckPictureFlag();
    RelayoutBars();
    NotifyListsChanged(false);
}

void TcxCustomBarEditItem::PropertiesChanged()
{
    if (FEditData != nullptr)
        FEditData->Clear();
    // The flag is checked before the layout, so the bars measure themselves with a value that
    // already suits the new settings.
    CheckPictureFlag();
    RelayoutBars();
}

void TcxCustomBarEditItem::CheckPictureFlag()
{
    const bool picture =
        FActiveProperties != nullptr && FActiveProperties->GetSpecialFeatures().Contains(kPictureFeature);
    if (picture == FPictureFlag)
        return;
    // A picture and a text never carry over into each other.
    FPictureFlag = picture;
    // Written straight to the field, so neither Change nor a repaint follows from here. Both
    // callers run RelayoutBars next, which brings the controls up to date.
    FEditValue = Null();
    ++FLookGeneration;
}

void TcxCustomBarEditItem::RelayoutBars()
{
    // The count rises before the controls are told, so a control that lays out at once already
    // sees its kept look as outdated.
    ++FLookGeneration;
    NotifyControls(&TdxBarItemControl::RelayoutBar);
}

void TcxCustomBarEditItem::SetEditData(std::unique_ptr<TcxCustomEditData> value)
{
    FEditData = std::move(value);
}

void TcxCustomBarEditItem::SetHeight(Integer value)
{
    if (FHeight == value)
        return;
    FHeight = value;
    // While the form is loading the height is only stored; the loaded item gets no layout request
    // from here.
    if (!IsLoading())
        RelayoutBars();
}

void TcxCustomBarEditItem::SetBarStyleDropDownButton(bool value)
{
    if (FBarStyleDropDownButton == value)
        return;
    FBarStyleDropDownButton = value;
    RelayoutBars();
}

bool TcxCustomBarEditItem::CanEdit() const
{
    return FActiveProperties != nullptr && FActiveProperties->GetSupportedOperations().Contains(kInplaceEditing);
}

bool TcxCustomBarEditItem::IsCaptionInEditor() const
{
    // Asked several times at every move over the item: the operations are gathered once.
    if (FActiveProperties == nullptr)
        return false;
    const TcxEditSupportedOperations operations = FActiveProperties->GetSupportedOperations();
    return !operations.Contains(kInplaceEditing) && operations.Contains(kOwnCaption);
}

bool TcxCustomBarEditItem::HasBarStyleDropDown() const
{
    if (!FBarStyleDropDownButton || FActiveProperties == nullptr)
        return false;
    TcxEditButtons* buttons = FActiveProperties->GetButtons();
    int visible = 0;
    bool down = false;
    for (Integer i = 0; i < buttons->Count(); ++i) {
        TcxEditButton* button = buttons->GetItem(i);
        if (!button->GetVisible())
            continue;
        // Down holds the kind of the last visible button, which is enough because the result also
        // needs exactly one visible. A hidden button beside a visible bkDown gives true; two
        // visible buttons give false even when the last is bkDown.
        ++visible;
        down = button->GetKind() == bkDown;
    }
    return visible == 1 && down;
}

bool TcxCustomBarEditItem::CanUseAccel(TdxBarItemLink* link) const
{
    // Settings that do not edit in place give the item no accelerator, even where the inherited
    // check would allow one.
    return TdxCustomBarEdit::CanUseAccel(link) && CanEdit();
}

void TcxCustomBarEditItem::Click()
{
    TdxCustomBarEdit::Click();
    // The test is for read-only settings, not CanEdit, so a kind that does not edit in place can
    // still have its value changed in the dialog.
    if (!OnClick && FActiveProperties != nullptr && !FActiveProperties->GetReadOnly())
        ShowBarEditValueDialog(this, ClickItemLink);
}

// --- Value -------------------------------------------------------------------------------------------

bool TcxCustomBarEditItem::IsSameEditValue(const Variant& a, const Variant& b)
{
    return VarEqualsSameType(a, b);
}

void TcxCustomBarEditItem::SetEditValue(const Variant& value)
{
    // An equal value is dropped only when the active settings say that values can be compared.
    // Otherwise each assignment counts as a change, and Change and the repaint run even for the
    // same value.
    if (FActiveProperties != nullptr && FActiveProperties->CanCompareEditValue() && IsSameEditValue(FEditValue, value))
        return;
    FEditValue = value;
    ++FLookGeneration;
    Change();
    NotifyControls(&TdxBarItemControl::Repaint);
}

void TcxCustomBarEditItem::CatchLateEditorValues(TcxCustomEditProperties* editorProperties)
{
    // The present handler is copied before it is replaced, because the new one calls it at the
    // end. The shared pointer lets copies of the handler use one link, which is removed when the
    // last copy goes. Once the item is gone the value is not stored, but the saved handler still
    // runs.
    const TNotifyEvent saved = editorProperties->OnEditValueChanged;
    // The editor stays in the cache and may outlive the item: the handler holds a weak link.
    std::shared_ptr<TcxObjectLink> self(AddObjectLink(this), RemoveObjectLink);
    editorProperties->OnEditValueChanged = TNotifyEvent([self, saved](TObject* sender) {
        auto* item = dynamic_cast<TcxCustomBarEditItem*>(self->Ref);
        if (auto* edit = dynamic_cast<TcxCustomEdit*>(sender); item != nullptr && edit != nullptr)
            item->SetEditValue(edit->GetEditValue());
        if (saved)
            saved(sender);
    });
}

Variant TcxCustomBarEditItem::GetCurEditValue() const
{
    // The first link whose control has an editor supplies the value. It is returned without being
    // stored, so EditValue stays as it was until the edit is committed.
    for (Integer i = 0; i < GetLinkCount(); ++i) {
        auto* control = dynamic_cast<TcxBarEditItemControl*>(GetLink(i)->GetControl());
        if (control != nullptr && control->GetEditor() != nullptr) {
            Variant value;
            control->GetEditor()->GetEditingValue(value);
            return value;
        }
    }
    return FEditValue;
}

// The result is the shared style itself, so its settings hold only until the next call. A caller
// must finish drawing with it before preparing another look, and must not delete it.
TcxCustomEditStyle* PrepareBarEditStyle(TcxCustomEditProperties* properties, TdxBarManagerStyle paintStyle,
                                        TFont* font, bool selected, TColor textColor, TColor backColor)
{
    if (gSharedStyle == nullptr)
        gSharedStyle = new TcxEditStyle(nullptr, cxsiNormal);
    TcxEditStyle* style = gSharedStyle;
    // Every item on a bar prepares the shared style before each paint, mostly with a font of the
    // same description: an assignment would change nothing but still drop the font's handle and
    // tell the style's listeners.
    if (font != nullptr && !SameFont(font, style->GetFont(), font->GetColor()))
        style->SetFont(font);
    style->SetColor(backColor);
    style->SetTextColor(textColor);
    TcxLookAndFeel* lookAndFeel = style->GetLookAndFeel();
    switch (paintStyle) {
    case bmsStandard:
    case bmsEnhanced: {
        // Missing settings count as having no button. On a standard bar, settings with one visible
        // button give 2 while idle and 0 while selected; without visible buttons the value is 0 in
        // both states.
        const bool noButton = properties == nullptr || properties->GetButtons()->GetVisibleCount() == 0;
        lookAndFeel->SetStyleValue(noButton || selected ? 0 : 2);
        break;
    }
    case bmsFlat: lookAndFeel->SetStyleValue(2); break;
    case bmsXP: lookAndFeel->SetStyleValue(3); break;
    case bmsOffice11:
        lookAndFeel->SetNativeStyle(false);
        lookAndFeel->SetKind(lfOffice11);
        break;
    default: break;
    }
    style->SetGradientButtons(true);
    style->SetButtonTransparency(ebtNone);
    return style;
}

// --- Streaming ---------------------------------------------------------------------------------------

bool TcxCustomBarEditItem::IsEditValueStored(TFiler& filer) const
{
    // Without an ancestor a value is stored unless it is Null. Against an ancestor edit item only
    // a difference is stored, so an inherited form that keeps the value writes nothing. With an
    // ancestor of another class there is nothing to compare, and the value is written.
    TPersistent* ancestor = filer.Ancestor();
    if (ancestor == nullptr)
        return !VarIsNull(FEditValue);
    if (auto* item = dynamic_cast<TcxCustomBarEditItem*>(ancestor))
        return !IsSameEditValue(FEditValue, item->FEditValue);
    return true;
}

void TcxCustomBarEditItem::WriteEditValue(TWriter& writer) const
{
    const Variant& v = FEditValue;
    if (VarIsArray(v))
        RaiseWriteError();
    // The mask strips the flag bits, so the base type alone picks the writer call. Empty and Null
    // are written differently, which keeps them apart in the stream.
    switch (VarType(v) & varTypeMask) {
    case varEmpty: writer.WriteNil(); return;
    case varNull: writer.WriteNull(); return;
    case varSmallint:
    case varInteger:
    case varByte: writer.WriteInteger(v.AsInteger()); return;
    case varSingle: writer.WriteSingle(Single(v.AsExtended())); return;
    case varDouble: writer.WriteFloat(v.AsExtended()); return;
    case varCurrency: writer.WriteCurrency(v.AsExtended()); return;
    case varDate: writer.WriteDate(v.AsDateTime()); return;
    case varOleStr:
    case varString: writer.WriteString(v.AsString()); return;
    case varBoolean: writer.WriteBoolean(v.AsBoolean()); return;
    default: break;
    }
    // Types without a case above are stored as their text and so come back as strings. A value
    // that cannot be turned into text ends in the same write error as an array.
    AnsiString text;
    try {
        text = v.AsString();
    } catch (const Exception&) {
        RaiseWriteError();
    }
    writer.WriteString(text);
}

void TcxCustomBarEditItem::ReadEditValue(TReader& reader)
{
    // Reading goes through the virtual setter, so a loaded value raises the look generation and
    // calls Change like an assigned one.
    SetEditValue(reader.ReadVariant());
}

void TcxCustomBarEditItem::DefineProperties(TFiler& filer)
{
    TdxCustomBarEdit::DefineProperties(filer);
    const bool stored = IsEditValueStored(filer);
    // The flag picks the format for reading as well as for writing, under the same property name.
    // The settings that decide it must therefore be in effect before the stored value is read.
    if (FPictureFlag) {
        filer.DefineBinaryProperty(
            "InternalEditValue",
            [this](TStream& stream) {
                // The block is a four-byte little-endian length followed by that many bytes: a
                // value of 3 bytes takes 7, beginning 03 00 00 00. A length of 0 skips the read
                // and gives an empty string.
                const std::uint32_t length = stream.ReadU32LE();
                // The stated length must lie inside the stored bytes.
                if (Int64(length) > stream.Size() - stream.Position())
                    throw EReadError(AnsiString(SReadError));
                AnsiString bytes(length, '\0');
                if (length > 0)
                    stream.ReadBuffer(bytes.data(), Longint(length));
                SetEditValue(Variant(bytes));
            },
            [this](TStream& stream) {
                // An array has no text form to store, so it is refused before anything reaches the
                // stream.
                if (VarIsArray(FEditValue))
                    RaiseWriteError();
                const AnsiString bytes = VarToStr(FEditValue);
                stream.WriteU32LE(std::uint32_t(bytes.size()));
                if (!bytes.empty())
                    stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
            },
            stored);
        return;
    }
    filer.DefineProperty(
        "InternalEditValue", [this](TReader& reader) { ReadEditValue(reader); },
        [this](TWriter& writer) { WriteEditValue(writer); }, stored);
}

// --- Start-up ----------------------------------------------------------------------------------------

namespace
{
UnitStartCount gEditItemStarts;

// The editor units the item's editors come from; counted, so the item holds them until it is
// shut down, whatever order their other users stop them in.
void StartEditItemEditors()
{
    InitializeEditorsUnit();
    InitializeTextEditUnit();
    InitializeButtonEditUnit();
    InitializeSpecialisedEditors();
}

void StopEditItemEditors()
{
    // Stops the units in the reverse of the order StartEditItemEditors uses, so the editors unit,
    // started first, is released last.
    FinalizeSpecialisedEditors();
    FinalizeButtonEditUnit();
    FinalizeTextEditUnit();
    FinalizeEditorsUnit();
}
} // namespace

// --- Items editor ------------------------------------------------------------------------------

IMPLEMENT_CLASS(TcxItemsEditorEx)

TClass TcxItemsEditorEx::GetItemClass(const AnsiString& caption)
{
    // The kind's description serves as the key here. A caption the registry does not know gives
    // null, so no item class is offered for it.
    return GetEditorKindRegistry().FindByDescription(caption.c_str()) != nullptr ? ClassOf<TcxBarEditItem>() : nullptr;
}

void TcxItemsEditorEx::ItemCreated(TdxBarItemLink* link, const AnsiString& caption)
{
    // A null link or an item of another class is passed over. For an edit item the caption is
    // looked up again, now to give it own settings of the chosen kind.
    if (auto* item = dynamic_cast<TcxCustomBarEditItem*>(link != nullptr ? link->GetItem() : nullptr))
        item->SetPropertiesClass(GetEditorKindRegistry().FindByDescription(caption.c_str()));
}

void TcxItemsEditorEx::FillItemClassList(TdxBarItemLinks* links)
{
    const TcxRegisteredClasses& kinds = GetEditorKindRegistry();
    // The commands are captioned with the descriptions by which GetItemClass and ItemCreated find
    // the kind, so changing the caption text here would break both lookups.
    for (Integer i = 0; i < kinds.GetCount(); ++i)
        GetBarDesignController()->AddPopupCommand(links, ClassOf<TdxBarButton>(), false, 0,
                                                  TNotifyEvent(this, &TcxItemsEditorEx::CommandClick),
                                                  kinds.GetDescription(i));
}

void InitializeBarEditItemUnit()
{
    if (!gEditItemStarts.FirstStart())
        return;
    StartEditItemEditors();
    // The finalisation does not take these classes out of the form-reading registry, so a start
    // after a full stop finds them there and must not register them twice.
    for (TClass cls : {ClassOf<TcxCustomBarEditItem>(), ClassOf<TcxBarEditItem>()})
        if (GetClass(cls->Name) == nullptr)
            RegisterClass(cls);
    RegisterBarItemClass(ClassOf<TcxBarEditItem>(), ClassOf<TcxBarEditItemControl>(), true);
    RegisterBarItemVerticalControlClass(ClassOf<TcxBarEditItem>(), ClassOf<TcxBarEditItemVerticalButtonControl>());
    GetBarDesignController()->RegisterItemEditor(ClassOf<TcxItemsEditorEx>());
    BarEditItemFakeWinControl();
}

void FinalizeBarEditItemUnit()
{
    if (!gEditItemStarts.LastStop())
        return;
    // The controller may already be gone at shut-down, so it is asked for only while one exists.
    if (HasBarDesignController())
        GetBarDesignController()->UnregisterItemEditor(ClassOf<TcxItemsEditorEx>());
    UnregisterBarItemClass(ClassOf<TcxBarEditItem>());
    // The default settings, the control objects and the shared style are freed while the editor
    // units are still running, because they are built from those units' classes.
    // StopEditItemEditors therefore has to stay last.
    FreeBarEditItemDefaults();
    FreeBarEditItemControlObjects();
    delete gSharedStyle;
    gSharedStyle = nullptr;
    StopEditItemEditors();
}
