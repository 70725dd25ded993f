// The colour combo box's settings: its colour lists, the recently used colours and the texts a
// colour is shown with.
#include "controls/editors/specialised/color_combo_properties.h"

#include "controls/editors/ext_edit_routines.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "controls/editors/specialised/ext_edit_strings.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/custom_panel.h"

#include <algorithm>

namespace {

// These tables hold names only, so a name's position is what ties it to its enumerator. A value
// added to or moved in one of the enums needs the same change here.
const TEnumInfo ColorBoxAlignInfo{{"cbaLeft", "cbaRight"}};
const TEnumInfo ColorComboStyleInfo{{"cxccsComboList", "cxccsComboEdit"}};
const TEnumInfo ColorDialogTypeInfo{{"cxcdtDefault", "cxcdtCustom"}};
const TEnumInfo ColorValueFormatInfo{{"cxcvRGB", "cxcvHexadecimal", "cxcvInteger"}};
const TEnumInfo DefaultColorStyleInfo{{"cxdcClear", "cxdcColor", "cxdcHatched", "cxdcText", "cxdcCustom"}};
const TEnumInfo ColorNamingConventionInfo{{"cxncNone", "cxncMorvex", "cxncHTML4", "cxncX11"}};
const TEnumInfo ColorPrepareListInfo{{"cxplNone", "cxplMorvex", "cxplHTML4", "cxplX11", "cxplX11Ordered"}};

// One counter serves all properties objects, so until it wraps no two changes share a stamp, even
// changes to different objects. A cache that keeps a pointer and a stamp is therefore not fooled
// by a new object at an old address. The first stamp is 1, which leaves 0 free to mean "not
// measured yet".
Cardinal NextChangeStamp()
{
    static Cardinal last = 0;
    return ++last;
}

// The colour a value names. The editor's own values are integers, asked for on every drop and
// repaint: written out in decimal, no colour identifier matches them and the number reads back
// as itself, so they are taken as they are instead of going through their text.
bool ColorOfValue(const Variant& value, TColor& color)
{
    if (VarType(value) == varInteger) {
        color = TColor(value.AsInteger());
        return true;
    }
    return ParseColor(VarToStr(value), color);
}

} // namespace

std::span<const TcxColorNameEntry> ColorNamesOf(TcxColorPrepareList list)
{
    switch (list) {
    case cxplMorvex:
        return PlatformColorNames();
    case cxplHTML4:
        return Html4ColorNames();
    case cxplX11:
        return X11ColorNames();
    case cxplX11Ordered:
        return X11OrderedColorNames();
    // cxplNone ends here too: the empty span makes PrepareColorList add no prepared colours.
    default:
        return {};
    }
}

// --- Items ----------------------------------------------------------------------------------------

template <> void ClassDescription<TcxColorComboBoxItem>::Describe(TClassTables& t)
{
    using I = TcxColorComboBoxItem;
    // IsUserColor is not among the described properties. It passes from item to item through
    // Assign, and PrepareColorList sets it to false on the colours it loads.
    t.Property("Color", &I::GetColor, &I::SetColor).NamedValues(ColorIdentMap);
    t.Property("Description", &I::GetDescription, &I::SetDescription);
    t.Property("Tag", &I::GetTag, &I::SetTag).Default(0);
}
IMPLEMENT_CLASS(TcxColorComboBoxItem)

TcxColorComboBoxItem::TcxColorComboBoxItem(TCollection* collection) : TCollectionItem(collection) {}

// The fields are written directly rather than through the setters, so the collection hears of one
// change instead of one for each field. A source of another class is left to the base class.
void TcxColorComboBoxItem::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxColorComboBoxItem*>(source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    FColor = other->FColor;
    FDescription = other->FDescription;
    IsUserColor = other->IsUserColor;
    FTag = other->FTag;
    Changed(false);
}

void TcxColorComboBoxItem::SetColor(TColor value)
{
    // An equal value returns before Changed, so setting the same colour again neither drops the
    // cached colours nor repaints an editor.
    if (FColor == value)
        return;
    FColor = value;
    Changed(false);
}

void TcxColorComboBoxItem::SetDescription(const AnsiString& value)
{
    if (FDescription == value)
        return;
    FDescription = value;
    Changed(false);
}

template <> void ClassDescription<TcxColorComboBoxItems>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxColorComboBoxItems)

TcxColorComboBoxItems::TcxColorComboBoxItems(TPersistent* owner)
    : TOwnedCollection(owner, ClassOf<TcxColorComboBoxItem>())
{
}

TcxColorComboBoxItem* TcxColorComboBoxItems::Item(Integer index) const
{
    // The cast is unchecked: it relies on the constructor having given the collection
    // TcxColorComboBoxItem as its item class. The index has to be a valid one; ColorAt is the
    // variant that tolerates others.
    return static_cast<TcxColorComboBoxItem*>(Items(index));
}

// The item still belongs to the collection, and the pointer dies with it: MoveColor, for one,
// replaces the item by a copy.
TcxColorComboBoxItem* TcxColorComboBoxItems::FindColorItem(TColor color) const
{
    const Integer index = IndexOfColor(color);
    return index >= 0 ? Item(index) : nullptr;
}

Integer TcxColorComboBoxItems::IndexOfColor(TColor color) const
{
    // Within an update bracket items may change without a word: they are asked themselves.
    if (UpdateCount() > 0) {
        // Inside the bracket Update is held back, so a SetColor would leave FColorsKnown set over
        // old colours. Reading the items costs a pass but cannot return a stale index.
        for (Integer i = 0; i < Count(); ++i)
            if (Item(i)->GetColor() == color)
                return i;
        return -1;
    }
    // The colours are copied out once, in item order, so that later lookups run over a plain
    // array. A position in FColors is also the item's index, and the first match wins. Notify and
    // Update drop the copy.
    if (!FColorsKnown) {
        FColors.clear();
        FColors.reserve(std::size_t(Count()));
        for (Integer i = 0; i < Count(); ++i)
            FColors.push_back(Item(i)->GetColor());
        FColorsKnown = true;
    }
    const auto found = std::find(FColors.begin(), FColors.end(), color);
    return found != FColors.end() ? Integer(found - FColors.begin()) : -1;
}

// An index outside the list, negative ones included, gives defaultColor, so callers may pass the
// result of a failed search or a difference below zero.
TColor TcxColorComboBoxItems::ColorAt(Integer index, TColor defaultColor) const
{
    return index >= 0 && index < Count() ? Item(index)->GetColor() : defaultColor;
}

TcxColorComboBoxItem* TcxColorComboBoxItems::AddColor(TColor color, const AnsiString& description)
{
    return InsertColor(Count(), color, description);
}

TcxColorComboBoxItem* TcxColorComboBoxItems::InsertColor(Integer index, TColor color, const AnsiString& description)
{
    // A colour occurs once in a list filled this way. A duplicate is refused with nullptr and the
    // present item keeps its description, so callers that go on to use the item must test the
    // result.
    if (IndexOfColor(color) >= 0)
        return nullptr;
    // The bracket joins the insertion and the two setters into one notification, so no listener
    // sees an item that has its place but not yet its colour.
    BeginUpdate();
    auto* item = static_cast<TcxColorComboBoxItem*>(Insert(index));
    item->SetColor(color);
    item->SetDescription(description);
    EndUpdate();
    return item;
}

// Moves by inserting a copy and deleting the original. With A, B, C and a move from 2 to 0, the
// insertion gives C, A, B, C and the deletion leaves C, A, B. Moving down, the deletion shifts the
// copy back by one: from 0 to 2 it ends at 1. AddMRUColor moves only to 0.
void TcxColorComboBoxItems::MoveColor(Integer from, Integer to)
{
    if (from == to)
        return;
    BeginUpdate();
    // The original is fetched before the insertion, because inserting at or above it shifts its
    // index.
    TcxColorComboBoxItem* old = Item(from);
    auto* moved = static_cast<TcxColorComboBoxItem*>(Insert(to));
    moved->Assign(old);
    delete old;
    EndUpdate();
}

void TcxColorComboBoxItems::ClearCustomColors()
{
    BeginUpdate();
    // Counting down keeps the indexes still to be visited valid after a deletion.
    for (Integer i = Count() - 1; i >= 0; --i)
        if (Item(i)->IsUserColor)
            Delete(i);
    EndUpdate();
}

// The counterpart of ClearCustomColors: it deletes what PrepareColorList loaded and leaves the
// user's own colours in their order.
void TcxColorComboBoxItems::ClearPreparedColors()
{
    BeginUpdate();
    for (Integer i = Count() - 1; i >= 0; --i)
        if (!Item(i)->IsUserColor)
            Delete(i);
    EndUpdate();
}

void TcxColorComboBoxItems::Notify(TCollectionItem* item, TCollectionNotification action)
{
    // The cached colours go before the base class runs, so code reached from there that looks up a
    // colour already reads the items anew.
    FColorsKnown = false;
    TOwnedCollection::Notify(item, action);
}

// The order matters for the custom colours: OnUpdate first brings the properties' item list into
// line, and only then does Changed tell the editors, which so find both lists in agreement. All
// three collections of a properties object have it as their owner, so a change in any of them
// reaches its Changed.
void TcxColorComboBoxItems::Update(TCollectionItem* item)
{
    FColorsKnown = false;
    TOwnedCollection::Update(item);
    if (OnUpdate)
        OnUpdate(this);
    if (auto* properties = dynamic_cast<TcxCustomColorComboBoxProperties*>(GetOwner()))
        properties->Changed();
}

// --- Properties -----------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomColorComboBoxProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomColorComboBoxProperties)

template <> void ClassDescription<TcxColorComboBoxProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomColorComboBoxProperties;
    // Default only tells the form writer which value to leave out. It has to equal what a new
    // object holds, or a form that omits the property would load with another value.
    t.Property("AllowSelectColor", &P::GetAllowSelectColor, &P::SetAllowSelectColor).Default(false);
    t.Property("ColorBoxAlign", &P::GetColorBoxAlign, &P::SetColorBoxAlign, ColorBoxAlignInfo).Default(cbaLeft);
    t.Property("ColorBoxFrameColor", &P::GetColorBoxFrameColor, &P::SetColorBoxFrameColor)
        .Default(clBtnShadow)
        .NamedValues(ColorIdentMap);
    t.Property("ColorBoxWidth", &P::GetColorBoxWidth, &P::SetColorBoxWidth).Default(30);
    t.Property("ColorComboStyle", &P::GetColorComboStyle, &P::SetColorComboStyle, ColorComboStyleInfo)
        .Default(cxccsComboEdit);
    t.Property("ColorDialogType", &P::GetColorDialogType, &P::SetColorDialogType, ColorDialogTypeInfo)
        .Default(cxcdtDefault);
    t.Property("ColorValueFormat", &P::GetColorValueFormat, &P::SetColorValueFormat, ColorValueFormatInfo)
        .Default(cxcvRGB);
    // Only the custom colours are published. The list shown is rebuilt from them and from
    // PrepareList, whichever of the two is read first.
    t.Property("CustomColors", &P::GetCustomColors, &P::SetCustomColors);
    t.Property("DefaultColor", &P::GetDefaultColor, &P::SetDefaultColor).Default(clWindow).NamedValues(ColorIdentMap);
    t.Property("DefaultColorStyle", &P::GetDefaultColorStyle, &P::SetDefaultColorStyle, DefaultColorStyleInfo)
        .Default(cxdcColor);
    t.Property("DefaultDescription", &P::GetDefaultDescription, &P::SetDefaultDescription)
        .Stored(&P::IsDefaultDescriptionStored);
    t.Property("DropDownWidth", &P::GetDropDownWidth, &P::SetDropDownWidth).Default(0);
    t.Property("DropDownAutoWidth", &P::GetDropDownAutoWidth, &P::SetDropDownAutoWidth).Default(true);
    t.Property("ImmediatePost", &P::GetImmediatePost, &P::SetImmediatePost).Default(false);
    t.Property("MaxMRUColors", &P::GetMaxMRUColors, &P::SetMaxMRUColors).Default(10);
    t.Property("NamingConvention", &P::GetNamingConvention, &P::SetNamingConvention, ColorNamingConventionInfo)
        .Default(cxncMorvex);
    t.Property("PrepareList", &P::GetPrepareList, &P::SetPrepareList, ColorPrepareListInfo).Default(cxplMorvex);
    t.Property("ShowDescriptions", &P::GetShowDescriptions, &P::SetShowDescriptions).Default(true);
    t.Field("OnAddedMRUColor", &P::OnAddedMRUColor);
    t.Field("OnDeletedMRUColor", &P::OnDeletedMRUColor);
    t.Field("OnGetDefaultColor", &P::OnGetDefaultColor);
    t.Field("OnNamingConvention", &P::OnNamingConvention);
    t.Field("OnSelectCustomColor", &P::OnSelectCustomColor);
}
IMPLEMENT_CLASS(TcxColorComboBoxProperties)

TcxCustomColorComboBoxProperties::TcxCustomColorComboBoxProperties(TPersistent* owner)
    : TcxCustomComboBoxProperties(owner), FItems(std::make_unique<TcxColorComboBoxItems>(this)),
      FCustomColors(std::make_unique<TcxColorComboBoxItems>(this)),
      FRecentColors(std::make_unique<TcxColorComboBoxItems>(this)),
      FDefaultDescription(SColorComboBoxDefaultDescription)
{
    FChangeStamp = NextChangeStamp();
    // Hooked before any custom colour can arrive, so that each later change to them is carried
    // over into FItems.
    FCustomColors->OnUpdate = TNotifyEvent(this, &TcxCustomColorComboBoxProperties::CustomColorsUpdated);
    SetDropDownListStyle(lsFixedList);
    // The default list is loaded here by hand, because SetPrepareList returns early when given the
    // value already held.
    PrepareColorList(cxplMorvex, true, true);
    // This button must stay at index 1, after the base class's drop-down button:
    // SetAllowSelectColor finds it by that number. It stays hidden until colours may be selected.
    TcxEditButton* button = GetButtons()->Add();
    SetGlyphButtonIndex(1);
    button->SetKind(bkEllipsis);
    button->SetDefault(false);
    button->SetVisible(false);
}

TcxCustomColorComboBoxProperties::~TcxCustomColorComboBoxProperties()
{
    // Unhooked first, so that nothing done while the collections are torn down calls
    // CustomColorsUpdated on a partly destroyed object.
    FCustomColors->OnUpdate = nullptr;
}

// The common path of the plain setters: an unchanged value stops here, and a changed one is stored
// before Changed runs, so listeners read the new value.
template <typename T> void TcxCustomColorComboBoxProperties::SetAndNotify(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Changed();
}

void TcxCustomColorComboBoxProperties::Changed()
{
    // The stamp moves even while notification is suppressed, so cached row measurements are seen
    // to be out of date although the editors were not told.
    FChangeStamp = NextChangeStamp();
    if (!FChangedSuppressed)
        TcxCustomComboBoxProperties::Changed();
}

void TcxCustomColorComboBoxProperties::SetAllowSelectColor(bool value)
{
    if (FAllowSelectColor == value)
        return;
    FAllowSelectColor = value;
    // Showing the button, changing the glyph index and the explicit Changed would each notify on
    // their own; the bracket joins them.
    BeginUpdate();
    GetButtons()->GetItem(1)->SetVisible(value);
    SetGlyphButtonIndex(value ? 1 : 0);
    Changed();
    EndUpdate();
}

void TcxCustomColorComboBoxProperties::SetColorBoxAlign(TcxColorBoxAlign value) { SetAndNotify(FColorBoxAlign, value); }
void TcxCustomColorComboBoxProperties::SetColorBoxFrameColor(TColor value) { SetAndNotify(FColorBoxFrameColor, value); }
void TcxCustomColorComboBoxProperties::SetColorBoxWidth(Integer value)
{
    // Clamped before the comparison, so with a width of 0 a value of -5 counts as unchanged and
    // notifies nobody.
    SetAndNotify(FColorBoxWidth, std::clamp<Integer>(value, 0, kMaxColorBoxWidth));
}
void TcxCustomColorComboBoxProperties::SetColorComboStyle(TcxColorComboStyle value)
{
    SetAndNotify(FColorComboStyle, value);
}
void TcxCustomColorComboBoxProperties::SetColorDialogType(TcxColorDialogType value)
{
    SetAndNotify(FColorDialogType, value);
}
void TcxCustomColorComboBoxProperties::SetColorValueFormat(TcxColorValueFormat value)
{
    SetAndNotify(FColorValueFormat, value);
}
void TcxCustomColorComboBoxProperties::SetDefaultColor(TColor value) { SetAndNotify(FDefaultColor, value); }
void TcxCustomColorComboBoxProperties::SetDefaultColorStyle(TcxDefaultColorStyle value)
{
    SetAndNotify(FDefaultColorStyle, value);
}
void TcxCustomColorComboBoxProperties::SetDefaultDescription(const AnsiString& value)
{
    SetAndNotify(FDefaultDescription, value);
}
bool TcxCustomColorComboBoxProperties::IsDefaultDescriptionStored() const
{
    return FDefaultDescription != SColorComboBoxDefaultDescription;
}
void TcxCustomColorComboBoxProperties::SetNamingConvention(TcxColorNamingConvention value)
{
    SetAndNotify(FNamingConvention, value);
}
void TcxCustomColorComboBoxProperties::SetShowDescriptions(bool value) { SetAndNotify(FShowDescriptions, value); }

void TcxCustomColorComboBoxProperties::SetMaxMRUColors(Byte value)
{
    if (FMaxMRUColors == value)
        return;
    FMaxMRUColors = value;
    // Lowering the limit takes effect at once: with five recent colours and a new limit of 3,
    // those at 4 and 3 go. A limit of 0 empties the list and makes AddMRUColor do nothing.
    TrimMRUColors();
}

void TcxCustomColorComboBoxProperties::SetPrepareList(TcxColorPrepareList value)
{
    if (FPrepareList == value)
        return;
    FPrepareList = value;
    // Changing the table keeps the custom colours, and of the recent ones those that the new list
    // still contains.
    PrepareColorList(value, true, true);
}

void TcxCustomColorComboBoxProperties::SetCustomColors(TcxColorComboBoxItems* value)
{
    // Copies the items, so the caller keeps its own collection. The copy raises OnUpdate, which
    // rebuilds the custom part of FItems.
    FCustomColors->Assign(value);
}

void TcxCustomColorComboBoxProperties::CustomColorsUpdated(TObject*)
{
    SynchronizeCustomColors();
}

void TcxCustomColorComboBoxProperties::PrepareColorList(TcxColorPrepareList list, bool keepCustom, bool keepMRU)
{
    // The former lock state is put back on both ways out, so a caller that had already locked
    // changes stays locked.
    const bool wasLocked = IsChangeLocked();
    SetChangeLocked(true);
    try {
        // keepCustom decides which entry wins for a colour found in both places. Custom items
        // still in FItems make AddColor refuse the table's entry; after a full Clear the table's
        // entry comes first and the custom one is refused later. Either way
        // SynchronizeCustomColors brings the custom colours back from FCustomColors.
        if (keepCustom)
            FItems->ClearPreparedColors();
        else
            FItems->Clear();
        if (!keepMRU)
            ClearMRUColors();
        FItems->BeginUpdate();
        // AddColor returns nullptr for a colour already listed, such as a custom one. That item
        // must not be marked as prepared, or ClearCustomColors would pass it over.
        for (const TcxColorNameEntry& entry : ColorNamesOf(list))
            if (TcxColorComboBoxItem* item = FItems->AddColor(entry.Color, entry.Name))
                item->IsUserColor = false;
        FItems->EndUpdate();
        // A recent colour has to be in the list as well, so those the new list lacks are dropped.
        // This happens without OnDeletedMRUColor.
        if (keepMRU) {
            FRecentColors->BeginUpdate();
            for (Integer i = FRecentColors->Count() - 1; i >= 0; --i)
                if (FItems->IndexOfColor(FRecentColors->Item(i)->GetColor()) < 0)
                    FRecentColors->Delete(i);
            FRecentColors->EndUpdate();
        }
        SynchronizeCustomColors();
    } catch (...) {
        SetChangeLocked(wasLocked);
        throw;
    }
    SetChangeLocked(wasLocked);
    // Called after the lock is back in its former state, so the handler can change settings and
    // have them noticed. A failed load does not get here.
    if (OnListLoaded)
        OnListLoaded(this);
}

// The custom colours stand before the prepared ones. Inserting at 0 from last to first keeps their
// order: for A, B first B goes in, then A before it. A custom colour that a prepared item already
// holds is refused and stays where the table put it.
void TcxCustomColorComboBoxProperties::SynchronizeCustomColors()
{
    FItems->BeginUpdate();
    try {
        FItems->ClearCustomColors();
        for (Integer i = FCustomColors->Count() - 1; i >= 0; --i)
            FItems->InsertColor(0, FCustomColors->Item(i)->GetColor(), FCustomColors->Item(i)->GetDescription());
    } catch (...) {
        // The bracket is closed on failure too; an update count left above zero would silence the
        // list from then on.
        FItems->EndUpdate();
        throw;
    }
    FItems->EndUpdate();
}

void TcxCustomColorComboBoxProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomColorComboBoxProperties*>(source);
    if (other == nullptr) {
        TcxCustomComboBoxProperties::Assign(source);
        return;
    }
    // The bracket holds notifications back until all settings are copied, so editors do not react
    // to a mixture of old and new ones.
    BeginUpdate();
    try {
        TcxCustomComboBoxProperties::Assign(source);
        SetAllowSelectColor(other->FAllowSelectColor);
        SetColorBoxAlign(other->FColorBoxAlign);
        SetColorBoxFrameColor(other->FColorBoxFrameColor);
        SetColorBoxWidth(other->FColorBoxWidth);
        SetColorComboStyle(other->FColorComboStyle);
        FColorDialogType = other->FColorDialogType;
        SetColorValueFormat(other->FColorValueFormat);
        SetCustomColors(other->FCustomColors.get());
        SetDefaultColor(other->FDefaultColor);
        SetDefaultColorStyle(other->FDefaultColorStyle);
        SetDefaultDescription(other->FDefaultDescription);
        SetMaxMRUColors(other->FMaxMRUColors);
        SetNamingConvention(other->FNamingConvention);
        // Like SetCustomColors above, this may rebuild FItems and prune the recent colours, so it
        // has to come before the two lists are copied.
        SetPrepareList(other->FPrepareList);
        SetShowDescriptions(other->FShowDescriptions);
        OnAddedMRUColor = other->OnAddedMRUColor;
        OnDeletedMRUColor = other->OnDeletedMRUColor;
        OnGetDefaultColor = other->OnGetDefaultColor;
        OnNamingConvention = other->OnNamingConvention;
        OnSelectCustomColor = other->OnSelectCustomColor;
        // Copied last, so the lists end up as the source has them, whatever the setters rebuilt.
        // Item by item IsUserColor comes along, which later lets ClearCustomColors tell the two
        // kinds apart.
        FItems->Assign(other->FItems.get());
        FRecentColors->Assign(other->FRecentColors.get());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Runs in the opposite direction to Assign, from this object to target, and carries only the two
// lists that are not published. A target of another class is left as it is.
void TcxCustomColorComboBoxProperties::CopyRuntimeDataTo(TcxCustomEditProperties* target)
{
    if (auto* other = dynamic_cast<TcxCustomColorComboBoxProperties*>(target)) {
        other->FItems->Assign(FItems.get());
        other->FRecentColors->Assign(FRecentColors.get());
    }
}

void TcxCustomColorComboBoxProperties::DefineProperties(TFiler& filer)
{
    TcxCustomComboBoxProperties::DefineProperties(filer);
    // Older descriptions: the custom colours under their former name, and a setting now dropped.
    filer.DefineProperty(
        "Items", [this](TReader& reader) { reader.ReadCollection(FCustomColors.get()); }, nullptr, false);
    // The string is read only to be thrown away: left unread, it would be taken for the start of
    // the next property. Having no writer, neither of these names is saved again.
    filer.DefineProperty(
        "PrepareInfo", [](TReader& reader) { reader.ReadString(); }, nullptr, false);
}

// --- Colours and texts ----------------------------------------------------------------------------

Integer TcxCustomColorComboBoxProperties::ListCount() const
{
    // List indexes run over both collections: the recent colours first, then FItems. A recent
    // colour keeps its place in FItems too, so with 2 recent colours and 16 items there are 18
    // rows and two colours appear twice.
    return FRecentColors->Count() + FItems->Count();
}

Integer TcxCustomColorComboBoxProperties::IndexOfColorValue(const Variant& value) const
{
    // Gives -1 for an empty value, for text that names no colour and for a colour in neither list.
    // GetItemDescription and GetColorInfo rely on exactly -1 for these.
    if (IsVarNullOrEmpty(value))
        return -1;
    TColor color = clNone;
    if (!ColorOfValue(value, color))
        return -1;
    // The recent colours are searched first, so a colour in both lists gets its upper row.
    // Otherwise the item's index is shifted: with 3 recent colours, item 5 is row 8.
    const Integer recent = FRecentColors->IndexOfColor(color);
    if (recent >= 0)
        return recent;
    const Integer listed = FItems->IndexOfColor(color);
    return listed >= 0 ? listed + FRecentColors->Count() : -1;
}

TColor TcxCustomColorComboBoxProperties::GetColorByIndex(Integer listIndex) const
{
    if (listIndex >= 0 && listIndex < FRecentColors->Count())
        return FRecentColors->Item(listIndex)->GetColor();
    // Any index outside the list ends at the default colour: with 3 recent colours, -1 becomes -4,
    // which ColorAt refuses.
    return FItems->ColorAt(listIndex - FRecentColors->Count(), FDefaultColor);
}

AnsiString TcxCustomColorComboBoxProperties::NameOf(TColor color, const AnsiString& description)
{
    AnsiString text = GetColorName(color, description, FNamingConvention, FColorValueFormat);
    // The handler runs last and may replace the text the naming convention produced.
    if (OnNamingConvention)
        OnNamingConvention(this, color, text);
    return text;
}

AnsiString TcxCustomColorComboBoxProperties::GetItemDescription(Integer listIndex)
{
    if (!FShowDescriptions)
        return {};
    // Only -1, the "not found" index, stands for the default description. Other indexes outside
    // the list start from an empty text, which the handler may fill, and it is given the default
    // colour.
    if (listIndex == -1)
        return FDefaultDescription;
    const TcxColorComboBoxItem* item = nullptr;
    if (listIndex >= 0 && listIndex < FRecentColors->Count())
        item = FRecentColors->Item(listIndex);
    else if (listIndex >= FRecentColors->Count() && listIndex < ListCount())
        item = FItems->Item(listIndex - FRecentColors->Count());
    if (item == nullptr) {
        AnsiString text;
        if (OnNamingConvention)
            OnNamingConvention(this, FDefaultColor, text);
        return text;
    }
    return NameOf(item->GetColor(), item->GetDescription());
}

AnsiString TcxCustomColorComboBoxProperties::GetColorText(const Variant& value, TColor& color, bool full)
{
    // color is set only on the two later returns; when the text comes from GetItemDescription it
    // is left as the caller had it. GetColorInfo calls this only in cases that do set it.
    const Integer index = IndexOfColorValue(value);
    // full matters when descriptions are off. A listed colour then gives an empty text without
    // full, but with full it goes on to the parsing below and still gets a name. In the
    // cxccsComboList style a colour outside the list is shown with the default description rather
    // than its own name.
    if (!IsVarNullOrEmpty(value) && ((index >= 0 && (!full || FShowDescriptions)) ||
                                     (index == -1 && FColorComboStyle == cxccsComboList)))
        return GetItemDescription(index);
    TColor parsed = clNone;
    if (!IsVarNullOrEmpty(value) && ColorOfValue(value, parsed)) {
        color = parsed;
        return NameOf(color, AnsiString());
    }
    color = FDefaultColor;
    return FDefaultDescription;
}

void TcxCustomColorComboBoxProperties::GetColorInfo(const Variant& value, TColor& color, bool& inList,
                                                    AnsiString& text)
{
    // Settles colour and text together. A listed value gives its own colour and description. An
    // unlisted one gives the default colour and description under cxccsComboList, but its own
    // colour and name under cxccsComboEdit. An empty value, or one that names no colour in the
    // latter style, falls back to the defaults.
    const Integer index = IndexOfColorValue(value);
    inList = index >= 0;
    text = GetItemDescription(index);
    if (!inList && FColorComboStyle == cxccsComboList && !IsVarNullOrEmpty(value))
        color = FDefaultColor;
    else if (index == -1)
        text = GetColorText(value, color, false);
    else
        color = GetColorByIndex(index);
}

// --- Recently used colours ------------------------------------------------------------------------

Integer TcxCustomColorComboBoxProperties::AddMRUColor(TColor color)
{
    // The result tells what happened: 0 for no change, 1 for a colour moved to the front, 2 for
    // one newly inserted. DeleteMRUColor continues the series with 3.
    if (FMaxMRUColors == 0)
        return 0;
    const Integer recent = FRecentColors->IndexOfColor(color);
    if (recent == 0)
        return 0;
    if (recent > 0) {
        FRecentColors->MoveColor(recent, 0);
        if (OnAddedMRUColor)
            OnAddedMRUColor(this);
        return 1;
    }
    const TcxColorComboBoxItem* listed = FItems->FindColorItem(color);
    // Only a colour from FItems can become a recent one, since the recent entry takes its
    // description from there.
    if (listed == nullptr)
        return 0;
    // Inserting and trimming would each tell the editors of a change; while the flag is set only
    // the stamp moves. It has to be cleared on failure as well, or this object would stay silent.
    FChangedSuppressed = true;
    try {
        FRecentColors->InsertColor(0, color, listed->GetDescription());
        // With a limit of 10 and a full list, the insertion makes 11 entries and the one at index
        // 10, the least recently used, is deleted.
        TrimMRUColors();
    } catch (...) {
        FChangedSuppressed = false;
        throw;
    }
    FChangedSuppressed = false;
    if (OnAddedMRUColor)
        OnAddedMRUColor(this);
    return 2;
}

void TcxCustomColorComboBoxProperties::TrimMRUColors()
{
    FRecentColors->BeginUpdate();
    // Deletes from the end, where the colours unused for longest stand. The handler is called once
    // for each deleted colour, when it has already left the list.
    for (Integer i = FRecentColors->Count() - 1; i >= FMaxMRUColors; --i) {
        FRecentColors->Delete(i);
        if (OnDeletedMRUColor)
            OnDeletedMRUColor(this);
    }
    FRecentColors->EndUpdate();
}

Integer TcxCustomColorComboBoxProperties::DeleteMRUColor(TColor color)
{
    const Integer recent = FRecentColors->IndexOfColor(color);
    if (FItems->IndexOfColor(color) < 0 || recent < 0)
        return 0;
    FRecentColors->Delete(recent);
    if (OnDeletedMRUColor)
        OnDeletedMRUColor(this);
    return 3;
}

void TcxCustomColorComboBoxProperties::ClearMRUColors()
{
    // Unlike trimming and deleting one colour, this does not call OnDeletedMRUColor.
    FRecentColors->Clear();
    Changed();
}

void TcxCustomColorComboBoxProperties::DoGetDefaultColor(TColor& color)
{
    // Without a handler color keeps what the caller put in, so it must be initialised before the
    // call.
    if (OnGetDefaultColor)
        OnGetDefaultColor(this, color);
}

// --- Overrides ------------------------------------------------------------------------------------

bool TcxCustomColorComboBoxProperties::CompareDisplayValues(const Variant& value1, const Variant& value2)
{
    // Two values count as equal when they look the same, even if they differ. Under cxdcText an
    // unlisted colour counts as having no box, so two unlisted colours with the same text are
    // equal whatever their colours.
    TColor color1 = clNone, color2 = clNone;
    bool inList1 = false, inList2 = false;
    AnsiString text1, text2;
    GetColorInfo(value1, color1, inList1, text1);
    GetColorInfo(value2, color2, inList2, text2);
    const bool box1 = inList1 || FDefaultColorStyle != cxdcText;
    const bool box2 = inList2 || FDefaultColorStyle != cxdcText;
    if (box1 != box2)
        return false;
    if (box1 && color1 != color2)
        return false;
    // Texts count only when descriptions are shown, so without them two values with equal boxes
    // are equal.
    return !FShowDescriptions || text1 == text2;
}

WideString TcxCustomColorComboBoxProperties::GetDisplayText(const Variant& editValue, bool, bool)
{
    TColor color = clNone;
    // full is true here, so a listed colour has a display text even when descriptions are off. The
    // colour itself is not needed.
    return Variant(GetColorText(editValue, color, true)).AsWideString();
}

TcxEditSupportedOperations TcxCustomColorComboBoxProperties::GetSupportedOperations() const
{
    // Bit n of the mask stands for the operation with ordinal n: 0x31C sets bits 2, 3, 4, 8 and 9,
    // a visible button adds bit 5 and shown descriptions add bit 6. Reordering
    // TcxEditSupportedOperation would change what these masks mean.
    unsigned bits = 0x31C;
    for (Integer i = 0; i < GetButtons()->Count(); ++i)
        if (GetButtons()->GetItem(i)->GetVisible())
            bits = 0x33C;
    if (FShowDescriptions)
        bits |= 0x40;
    TcxEditSupportedOperations operations;
    for (int bit = 0; bit < 16; ++bit)
        if (bits & (1u << bit))
            operations.Include(TcxEditSupportedOperation(bit));
    return operations;
}

void TcxCustomColorComboBoxProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool)
{
    TColor color = clNone;
    // full is false here, unlike in GetDisplayText, so with descriptions off a listed colour gives
    // an empty display value.
    displayValue = GetColorText(editValue, color, false);
}

TClass TcxCustomColorComboBoxProperties::GetViewDataClass() const
{
    return ClassOf<TcxCustomColorComboBoxViewData>();
}

TClass TcxCustomColorComboBoxProperties::GetViewInfoClass() const
{
    return ClassOf<TcxCustomColorComboBoxViewInfo>();
}

TClass TcxCustomColorComboBoxProperties::GetEditControlClass() const
{
    // The published class is named although this is the custom properties class, so derived
    // properties with an editor of their own have to override this.
    return ClassOf<TcxColorComboBox>();
}

TClass TcxCustomColorComboBoxProperties::GetLookupDataClass()
{
    return ClassOf<TcxColorComboBoxLookupData>();
}
