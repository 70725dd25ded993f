// The most-recently-used editor: a combo box whose list is the texts entered, newest first.
#include "controls/editors/specialised/mru_edit.h"

#include "controls/editors/combo_box_view_data.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_list_box.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/lookup_data.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control_published.h"
#include "platform/user/virtual_keys.h"

namespace {

// Keeps a combo box's lookup items as a history of entered texts, newest at index 0. Text reaches
// AddItem when Enter is pressed, when a list row is chosen and just before the displayed value is
// replaced; AddItem moves or inserts it at the front, and TrimItems cuts the tail to the maximum.
// The list belongs to the active properties, which may come from a repository item and not from
// the editor itself. Button 1 is the ellipsis throughout, and the glyph moves to button 0 when the
// ellipsis is hidden.
constexpr std::string_view kMRUEditKindText =
    "MRUEdit|Represents a text editor displaying the list of most recently used items (MRU) within a dropdown window";

// Starts from the drop-down kind and replaces just the inner edit and the view info with the combo
// box's.
TcxCustomEditKind MRUEditKind(TClass propertiesClass)
{
    TcxCustomEditKind kind = DropDownEditKind(propertiesClass);
    kind.InnerEditClass = ClassOf<TcxCustomComboBoxInnerEdit>();
    kind.ViewInfoClass = &CreateContainerViewInfoOf<TcxCustomComboBoxViewInfo>;
    return kind;
}

} // namespace

// The combo box's published settings are described with its class.
template <> void ClassDescription<TcxComboBoxProperties>::Describe(TClassTables& t);

template <> void ClassDescription<TcxCustomMRUEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomMRUEditProperties)

template <> void ClassDescription<TcxMRUEditProperties>::Describe(TClassTables& t)
{
    // The combo box's published settings, then the list's own.
    ClassDescription<TcxComboBoxProperties>::Describe(t);
    using P = TcxCustomMRUEditProperties;
    // 0 stands for no limit.
    t.Property("MaxItemCount", &P::GetMaxItemCount, &P::SetMaxItemCount).Default(0);
    t.Property("ShowEllipsis", &P::GetShowEllipsis, &P::SetShowEllipsis).Default(true);
    PublishEditProperties(t, "OnButtonClick");
    t.Field("OnDeleteLookupItem", &P::OnDeleteLookupItem);
}
IMPLEMENT_CLASS(TcxMRUEditProperties)

TcxCustomMRUEditProperties::TcxCustomMRUEditProperties(TPersistent* owner) : TcxCustomComboBoxProperties(owner)
{
    SetMRUMode(true);
    // This button has to land at index 1, after the one the base provides: SetShowEllipsis,
    // DoButtonClick and PropertiesChanged all address it by that number.
    TcxEditButton* button = GetButtons()->Add();
    SetGlyphButtonIndex(1);
    button->SetKind(bkEllipsis);
    button->SetDefault(true);
}

void TcxCustomMRUEditProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomMRUEditProperties*>(source);
    if (other == nullptr) {
        TcxCustomComboBoxProperties::Assign(source);
        return;
    }
    BeginUpdate();
    TcxCustomComboBoxProperties::Assign(source);
    // Lowering the limit may trim this object's list right here, and the deletions are reported to
    // its previous OnDeleteLookupItem, as the new handler is copied only afterwards.
    SetMaxItemCount(other->FMaxItemCount);
    SetShowEllipsis(other->FShowEllipsis);
    OnButtonClick = other->OnButtonClick;
    OnDeleteLookupItem = other->OnDeleteLookupItem;
    EndUpdate();
}

void TcxCustomMRUEditProperties::CopyRuntimeDataTo(TcxCustomEditProperties* target)
{
    // Copying onto itself has to be refused, because Clear would empty the source before
    // AddStrings reads it.
    auto* other = dynamic_cast<TcxCustomMRUEditProperties*>(target);
    if (other == nullptr || other == this)
        return;
    TStrings* items = other->GetLookupItems();
    items->BeginUpdate();
    items->Clear();
    items->AddStrings(*GetLookupItems());
    items->EndUpdate();
}

TClass TcxCustomMRUEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxMRUEdit>();
}

void TcxCustomMRUEditProperties::SetMaxItemCount(Integer value)
{
    if (value < 0)
        value = 0;
    if (FMaxItemCount == value)
        return;
    FMaxItemCount = value;
    // Going from no limit to 3 with five items deletes index 4, then index 3.
    TrimItems();
    Changed();
}

void TcxCustomMRUEditProperties::SetShowEllipsis(bool value)
{
    if (FShowEllipsis == value)
        return;
    BeginUpdate();
    FShowEllipsis = value;
    // Visibility and glyph index change inside one update, so listeners are not told of a
    // half-made state.
    GetButtons()->GetItem(1)->SetVisible(value);
    SetGlyphButtonIndex(value ? 1 : 0);
    Changed();
    EndUpdate();
}

void TcxCustomMRUEditProperties::TrimItems()
{
    if (FMaxItemCount <= 0)
        return;
    TStrings* items = GetLookupItems();
    while (items->Count() > FMaxItemCount) {
        const Integer last = items->Count() - 1;
        // The handler runs before the deletion and can still read the item at that index. It must
        // not delete the item itself, since Delete follows with the same index.
        if (OnDeleteLookupItem)
            OnDeleteLookupItem(this, last);
        items->Delete(last);
    }
}

// --- The editor ---------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomMRUEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomMRUEdit)

template <> void ClassDescription<TcxMRUEdit>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxMRUEdit::GetProperties, &TcxMRUEdit::SetProperties);
    // Read from descriptions that carry it; the edit value holds the same text and is written.
    t.Property("Text", &TcxMRUEdit::GetPublishedText, &TcxMRUEdit::SetText).Stored(false);
    PublishEditControlProperties(t, "OnEditing");
}
IMPLEMENT_CLASS(TcxMRUEdit)

TcxCustomMRUEdit::TcxCustomMRUEdit(TComponent* owner) : TcxCustomMRUEdit(owner, ClassOf<TcxCustomMRUEditProperties>())
{
}

TcxCustomMRUEdit::TcxCustomMRUEdit(TComponent* owner, TClass propertiesClass)
    : TcxCustomComboBox(owner, MRUEditKind(propertiesClass))
{
}

TcxCustomMRUEditProperties* TcxCustomMRUEdit::GetMRUProperties() const
{
    // The unchecked cast holds as long as the constructor is given a properties class derived from
    // TcxCustomMRUEditProperties.
    return static_cast<TcxCustomMRUEditProperties*>(GetProperties());
}

TcxCustomMRUEditProperties* TcxCustomMRUEdit::GetActiveMRUProperties()
{
    return static_cast<TcxCustomMRUEditProperties*>(GetActiveProperties());
}

void TcxCustomMRUEdit::AddItem(const AnsiString& text)
{
    if (text.empty())
        return;
    TcxCustomMRUEditProperties* properties = GetActiveMRUProperties();
    TStrings* items = properties->GetLookupItems();
    // With A, B, C and a limit of 3, adding C gives C, A, B; adding D then gives D, C, A and drops
    // B. Text already in front changes nothing.
    const Integer index = items->IndexOf(text);
    if (index == 0)
        return;
    if (index < 0) {
        // The new text is announced before it is in the list.
        DoOnNewLookupDisplayText(text);
        items->Insert(0, text);
        properties->TrimItems();
    } else {
        // A move leaves the count alone, so no trimming is needed.
        items->Move(index, 0);
    }
}

void TcxCustomMRUEdit::DoButtonClick(Integer buttonIndex)
{
    if (buttonIndex != 1)
        return;
    TcxCustomMRUEditProperties* own = GetMRUProperties();
    if (own->OnButtonClick)
        own->OnButtonClick(this);
    TcxCustomMRUEditProperties* active = GetActiveMRUProperties();
    // With a repository item both handlers run, the editor's own first; the comparison keeps one
    // properties object from being called twice.
    if (GetRepositoryItem() != nullptr && active != own && active->OnButtonClick)
        active->OnButtonClick(this);
}

void TcxCustomMRUEdit::DoEditKeyDown(Word& key, TShiftState shift)
{
    if (key == VK_RETURN && !shift.Contains(ssAlt)) {
        // A row picked in the open list is taken by the list; the typed text is added otherwise.
        bool listItemPicked = false;
        // Checked before the base handles the key, while the list is still in the state the user
        // saw. Each pointer is tested because the list may not exist.
        if (GetDroppedDown() && GetLookupData() != nullptr && GetLookupData()->GetListBox() != nullptr)
            listItemPicked = GetLookupData()->GetListBox()->GetItemIndex() >= 0;
        if (!listItemPicked)
            AddItem(GetText());
    }
    TcxCustomComboBox::DoEditKeyDown(key, shift);
}

void TcxCustomMRUEdit::SetInternalDisplayValue(const Variant& value)
{
    // Records the text about to be replaced, so this must precede the base call; afterwards
    // GetText could return the new value.
    AddItem(GetText());
    TcxCustomComboBox::SetInternalDisplayValue(value);
}

void TcxCustomMRUEdit::PropertiesChanged(TObject* sender)
{
    TcxCustomMRUEditProperties* properties = GetActiveMRUProperties();
    const Integer glyphButton = properties->GetShowEllipsis() ? 1 : 0;
    // The ellipsis button may not exist yet, as when a change is announced during construction, so
    // the index is checked first.
    if (glyphButton < properties->GetButtons()->Count()) {
        TBitmap* glyph = properties->GetButtonGlyph();
        // A non-empty glyph wins; without one, the button shows the ellipsis or, when that is
        // hidden, the drop-down arrow.
        TcxEditButtonKind kind = glyph != nullptr && !glyph->GetEmpty() ? bkGlyph
                                 : properties->GetShowEllipsis()          ? bkEllipsis
                                                                          : bkDown;
        properties->GetButtons()->GetItem(glyphButton)->SetKind(kind);
    }
    TcxCustomComboBox::PropertiesChanged(sender);
}

void TcxCustomMRUEdit::HandleLookupSelection(TObject* sender)
{
    TcxCustomComboBox::HandleLookupSelection(sender);
    // The base runs first so that GetText returns the chosen row. Merely moving through the rows
    // is not recorded, otherwise each row passed would jump to the front.
    if (!IsLookupNavigating() && DoEditing())
        AddItem(GetText());
}

// The class passed here is what makes the casts in GetProperties and GetActiveProperties valid.
TcxMRUEdit::TcxMRUEdit(TComponent* owner) : TcxCustomMRUEdit(owner, ClassOf<TcxMRUEditProperties>()) {}

TcxMRUEditProperties* TcxMRUEdit::GetProperties() const
{
    return static_cast<TcxMRUEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxMRUEditProperties* TcxMRUEdit::GetActiveProperties()
{
    return static_cast<TcxMRUEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxMRUEdit::SetProperties(TcxMRUEditProperties* value)
{
    // Copies the settings into the editor's own object; the caller keeps value.
    GetProperties()->Assign(value);
}

void InitializeMRUEditUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxMRUEditProperties>(), AnsiString(kMRUEditKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxMRUEditProperties>(), ClassOf<TcxFilterTextEditHelper>());
}

void FinalizeMRUEditUnit()
{
    // Undoes the registrations in reverse order, with the same class pair that was added.
    GetFilterEditsController().RemovePair(ClassOf<TcxMRUEditProperties>(), ClassOf<TcxFilterTextEditHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxMRUEditProperties>());
}
