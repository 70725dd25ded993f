/*
 * Holds the buttons beside an editor's text and tells the owning properties object when they
 * change. A setter writes its field and calls Changed, which goes through the collection and ends
 * in TcxEditButtons::Update, where OnChange is fired. Steps that touch several settings open a
 * CollectionUpdate, so that the collection sends one notice at the end instead of one for each
 * step. The glyph bitmap is made on demand and reports into the same path through GlyphChanged.
 */
#include "controls/editors/edit_buttons.h"

#include "controls/foundation/control_routines.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"

const TEnumInfo EditButtonKindInfo{{"bkEllipsis", "bkDown", "bkGlyph", "bkText"}};

// Each Default given here equals the field's initialiser in the class, so the two have to be
// changed together. The text colour is not among the described properties, though Assign copies
// it.
template <> void ClassDescription<TcxEditButton>::Describe(TClassTables& t)
{
    using B = TcxEditButton;
    t.Property("Caption", &B::GetCaption, &B::SetCaption);
    t.Property("ContentAlignment", &B::GetContentAlignment, &B::SetContentAlignment, AlignmentInfo)
        .Default(taCenter);
    t.Property("Default", &B::GetDefault, &B::SetDefault).Default(false);
    t.Property("Enabled", &B::GetEnabled, &B::SetEnabled).Default(true);
    t.Property("Glyph", &B::GetGlyph, &B::SetGlyph).Stored(&B::IsGlyphStored);
    t.Property("Kind", &B::GetKind, &B::SetKind, EditButtonKindInfo).Default(bkDown);
    t.Property("LeftAlignment", &B::GetLeftAlignment, &B::SetLeftAlignment).Default(false);
    t.Property("Stretchable", &B::GetStretchable, &B::SetStretchable).Default(true);
    t.Property("Visible", &B::GetVisible, &B::SetVisible).Default(true);
    t.Property("Width", &B::GetWidth, &B::SetWidth).Default(0);
}
IMPLEMENT_CLASS(TcxEditButton)

template <> void ClassDescription<TcxEditButtons>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxEditButtons)

namespace {

// Brackets changes of a button's collection, when it has one.
class CollectionUpdate
{
public:
    // A button may live outside a collection, so nullptr is accepted and both ends of the bracket
    // then do nothing.
    explicit CollectionUpdate(TCollection* collection) : FCollection(collection)
    {
        if (FCollection != nullptr)
            FCollection->BeginUpdate();
    }
    ~CollectionUpdate()
    {
        if (FCollection != nullptr)
            FCollection->EndUpdate();
    }
    // A copy would call EndUpdate a second time for one BeginUpdate.
    CollectionUpdate(const CollectionUpdate&) = delete;
    CollectionUpdate& operator=(const CollectionUpdate&) = delete;

private:
    TCollection* FCollection;
};

} // namespace

TcxEditButton::TcxEditButton(TCollection* collection) : TCollectionItem(collection)
{
    // The defaults are the field initialisers; the bracket reports the new button once.
    CollectionUpdate update(collection);
}

TcxEditButton::~TcxEditButton()
{
    // The handler points at this button, so it is cut before the members are destroyed.
    if (FGlyph != nullptr)
        FGlyph->OnChange = nullptr;
}

TcxEditButtons* TcxEditButton::GetButtons() const
{
    return dynamic_cast<TcxEditButtons*>(Collection());
}

template <typename T>
void TcxEditButton::Store(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Changed(/*allItems=*/false);
}

void TcxEditButton::SetCaption(const AnsiString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    // Derived once here and kept, so that reading it costs nothing: "&Open" gives "Open".
    FVisibleCaption = RemoveAccelChars(FCaption);
    Changed(/*allItems=*/false);
}

void TcxEditButton::SetContentAlignment(TAlignment value)
{
    Store(FContentAlignment, value);
}

// Turning the flag on first clears it on every button of the collection, this one included, by
// writing the fields directly so that no setter reports midway. The notice then covers all items,
// as another button may have lost the flag.
void TcxEditButton::SetDefault(bool value)
{
    if (FDefault == value)
        return;
    if (value)
        if (TCollection* buttons = Collection())
            for (Integer i = 0; i < buttons->Count(); ++i)
                static_cast<TcxEditButton*>(buttons->Items(i))->FDefault = false;
    FDefault = value;
    Changed(/*allItems=*/true);
}

void TcxEditButton::SetEnabled(bool value)
{
    Store(FEnabled, value);
}

// Can create the bitmap although const, since FGlyph is mutable. The handler is attached at once,
// so that later changes to the bitmap reach GlyphChanged.
TBitmap* TcxEditButton::GetGlyph() const
{
    if (FGlyph == nullptr) {
        FGlyph = std::make_unique<TBitmap>();
        FGlyph->OnChange = TNotifyEvent(const_cast<TcxEditButton*>(this), &TcxEditButton::GlyphChanged);
    }
    return FGlyph.get();
}

void TcxEditButton::SetGlyph(TBitmap* value)
{
    if (value == nullptr) {
        FGlyph.reset();
        Changed(/*allItems=*/false);
        return;
    }
    // The bitmap reports its own changes; the bracket turns them into one notice.
    CollectionUpdate update(Collection());
    GetGlyph()->Assign(value);
    Changed(/*allItems=*/false);
}

void TcxEditButton::GlyphChanged(TObject*)
{
    Changed(/*allItems=*/false);
}

bool TcxEditButton::IsGlyphStored() const
{
    // Reads the field, as GetGlyph would create a bitmap just by being asked.
    return FGlyph != nullptr && !FGlyph->GetEmpty();
}

void TcxEditButton::SetKind(TcxEditButtonKind value)
{
    Store(FKind, value);
}

void TcxEditButton::SetLeftAlignment(bool value)
{
    Store(FLeftAlignment, value);
}

void TcxEditButton::SetStretchable(bool value)
{
    Store(FStretchable, value);
}

void TcxEditButton::SetTextColor(TColor value)
{
    Store(FTextColor, value);
}

void TcxEditButton::SetVisible(bool value)
{
    Store(FVisible, value);
}

// With a width of 0, SetWidth(-5) becomes 0, equals the field and sends no notice.
void TcxEditButton::SetWidth(Integer value)
{
    // The layout knows only automatic (0) and fixed (positive) widths.
    Store(FWidth, value < 0 ? 0 : value);
}

void TcxEditButton::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxEditButton*>(source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    CollectionUpdate update(Collection());
    SetCaption(other->FCaption);
    FVisibleCaption = other->FVisibleCaption;
    SetContentAlignment(other->FContentAlignment);
    // Within one collection this moves the flag: a default source loses it to this button.
    SetDefault(other->FDefault);
    SetEnabled(other->FEnabled);
    // Taken from the field, so that a source without a glyph is not given an empty one; the
    // nullptr then frees the glyph here.
    SetGlyph(other->FGlyph.get());
    SetKind(other->FKind);
    SetLeftAlignment(other->FLeftAlignment);
    SetStretchable(other->FStretchable);
    SetTextColor(other->FTextColor);
    SetVisible(other->FVisible);
    SetWidth(other->FWidth);
}

// The item class handed to the base is what makes the static_casts in Add and GetItem valid.
TcxEditButtons::TcxEditButtons(TPersistent* properties)
    : TOwnedCollection(properties, ClassOf<TcxEditButton>())
{
}

TcxEditButton* TcxEditButtons::Add()
{
    return static_cast<TcxEditButton*>(TOwnedCollection::Add());
}

TcxEditButton* TcxEditButtons::GetItem(Integer index) const
{
    return static_cast<TcxEditButton*>(Items(index));
}

Integer TcxEditButtons::GetVisibleCount() const
{
    Integer count = 0;
    for (Integer i = 0; i < Count(); ++i)
        if (GetItem(i)->GetVisible())
            ++count;
    return count;
}

// The changed item is ignored; the listener gets the collection as sender and has to look at the
// buttons itself.
void TcxEditButtons::Update(TCollectionItem*)
{
    if (OnChange)
        OnChange(this);
}
