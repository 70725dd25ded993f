/*
 * Implements styles that record which of their values are assigned and tell listeners when
 * something changes, and the repository that holds them. Colour setters update the flag
 * themselves, while bitmap and font changes arrive through OnChange handlers; both end in Changed.
 * Membership is kept on both sides by SetStyleRepository, and a style leaves its repository when
 * it is detached during destruction.
 */
#include "controls/foundation/style_repository.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/list.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>

namespace
{

const TEnumInfo kStyleValueInfo{{"svBitmap", "svColor", "svFont", "svTextColor"}};

}  // namespace

IMPLEMENT_CLASS(TcxCustomStyle)

template <>
void ClassDescription<TcxStyle>::Describe(TClassTables& t)
{
    t.Property("AssignedValues", &TcxStyle::GetAssignedValues, &TcxStyle::SetAssignedValues, kStyleValueInfo)
        .Default(TcxStyleValues{});
    t.Property("Bitmap", &TcxStyle::GetBitmap, &TcxStyle::SetBitmap).Stored(&TcxStyle::IsBitmapStored);
    t.Property("Color", &TcxStyle::GetColor, &TcxStyle::SetColor)
        .NamedValues(ColorIdentMap)
        .Stored(&TcxStyle::IsColorStored);
    t.Property("Font", &TcxStyle::GetFont, &TcxStyle::SetFont).Stored(&TcxStyle::IsFontStored);
    t.Property("TextColor", &TcxStyle::GetTextColor, &TcxStyle::SetTextColor)
        .NamedValues(ColorIdentMap)
        .Stored(&TcxStyle::IsTextColorStored);
}
IMPLEMENT_CLASS(TcxStyle)
IMPLEMENT_CLASS(TcxStyleRepository)

TcxCustomStyle::~TcxCustomStyle()
{
    // Returns at once if BeforeDestruction has already detached the style.
    Detach();
}

void TcxCustomStyle::BeforeDestruction()
{
    // Listeners are told while the whole style still exists.
    Detach();
    TComponent::BeforeDestruction();
}

void TcxCustomStyle::Detach()
{
    if (FDetached)
        return;
    // Set before the listeners are called, so a nested call to Detach does nothing.
    FDetached = true;
    // From a copy: a listener that fails to remove itself can neither loop nor be told twice.
    const std::vector<IcxStyleChangeListener*> listeners = FListeners;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        if (std::find(FListeners.begin(), FListeners.end(), *it) != FListeners.end())
            (*it)->StyleRemoved(this);
    FListeners.clear();
    // Comes last, so listeners told of the removal can still see the style's repository.
    SetStyleRepository(nullptr);
}

void TcxCustomStyle::AddListener(IcxStyleChangeListener* listener)
{
    // A null or repeated listener is ignored, so nobody is told twice of one change.
    if (listener != nullptr && std::find(FListeners.begin(), FListeners.end(), listener) == FListeners.end())
        FListeners.push_back(listener);
}

void TcxCustomStyle::RemoveListener(IcxStyleChangeListener* listener)
{
    std::erase(FListeners, listener);
}

void TcxCustomStyle::Changed()
{
    // From a copy of the list: listeners may come and go while they are told. One that has left
    // meanwhile is not told.
    const std::vector<IcxStyleChangeListener*> listeners = FListeners;
    // The newest listener is told first. With A, B and C listed, C hears first; if C then removes
    // A, only B is still told.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        if (std::find(FListeners.begin(), FListeners.end(), *it) != FListeners.end())
            (*it)->StyleContentChanged(this);
}

void TcxCustomStyle::SetStyleRepository(TcxStyleRepository* value)
{
    if (FStyleRepository == value)
        return;
    // Leaves the old list before joining the new one, so a style is never in two repositories. The
    // list is edited directly, and nothing is deleted here.
    if (FStyleRepository != nullptr)
        std::erase(FStyleRepository->FItems, this);
    FStyleRepository = value;
    if (FStyleRepository != nullptr)
        FStyleRepository->FItems.push_back(this);
}

TComponent* TcxCustomStyle::GetParentComponent() const
{
    return FStyleRepository;
}

void TcxCustomStyle::SetParentComponent(TComponent* value)
{
    // A parent of another class, or null, leaves the present repository unchanged.
    if (auto* repository = dynamic_cast<TcxStyleRepository*>(value))
        SetStyleRepository(repository);
}

void TcxCustomStyle::ReadState(TReader& reader)
{
    // The reader asks HasParent before it parents a component; a style read from a stream joins
    // the repository it is written under.
    if (auto* repository = dynamic_cast<TcxStyleRepository*>(reader.Parent()))
        SetStyleRepository(repository);
    TComponent::ReadState(reader);
}

TcxStyle::TcxStyle(TComponent* owner)
    : TcxCustomStyle(owner), FBitmap(std::make_unique<TBitmap>()), FColor(clDefault),
      FFont(std::make_unique<TFont>()), FTextColor(clDefault)
{
    // Attached once both objects exist, so creating them neither marks a value as assigned nor
    // tells listeners.
    FBitmap->OnChange = TNotifyEvent(this, &TcxStyle::BitmapChanged);
    FFont->OnChange = TNotifyEvent(this, &TcxStyle::FontChanged);
}

TcxStyle::~TcxStyle() = default;

void TcxStyle::SetColorValue(TColor& field, TColor value, TcxStyleValue which)
{
    if (field == value)
        return;
    field = value;
    // clDefault stands for no colour of its own: writing it clears the flag, and any other colour
    // sets it.
    if (value == clDefault)
        FAssignedValues.Exclude(which);
    else
        FAssignedValues.Include(which);
    Changed();
}

void TcxStyle::SetAssignedValues(TcxStyleValues value)
{
    if (FAssignedValues == value)
        return;
    // Changes only the flags; the stored bitmap, colours and font stay as they are.
    FAssignedValues = value;
    Changed();
}

void TcxStyle::SetBitmap(TBitmap* value)
{
    // The flag and the notice to listeners come from BitmapChanged, which the bitmap calls through
    // OnChange.
    FBitmap->Assign(value);
}

void TcxStyle::SetFont(TFont* value)
{
    FFont->Assign(value);
}

void TcxStyle::BitmapChanged(TObject*)
{
    // An empty bitmap counts as unassigned, so clearing the picture also clears the flag.
    if (FBitmap->GetEmpty())
        FAssignedValues.Exclude(svBitmap);
    else
        FAssignedValues.Include(svBitmap);
    Changed();
}

void TcxStyle::FontChanged(TObject*)
{
    // Unlike the bitmap, a font has no empty state here, so any change marks it as assigned.
    FAssignedValues.Include(svFont);
    Changed();
}

void TcxStyle::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxStyle*>(source);
    if (other == nullptr) {
        TcxCustomStyle::Assign(source);
        return;
    }
    SetBitmap(other->FBitmap.get());
    SetColor(other->FColor);
    SetFont(other->FFont.get());
    SetTextColor(other->FTextColor);
    // Must come last, because the setters above raise flags of their own. If the source holds a
    // font but has svFont off, SetFont may turn svFont on here, and this line turns it off again.
    SetAssignedValues(other->FAssignedValues);
}

void TcxStyle::RestoreDefaults()
{
    FAssignedValues = {};
    // The handler is taken off while the bitmap is emptied, so listeners hear of the whole reset
    // once, from Changed below. The font keeps its settings and loses only its flag.
    FBitmap->OnChange = nullptr;
    FBitmap->SetSize(0, 0);
    FBitmap->OnChange = TNotifyEvent(this, &TcxStyle::BitmapChanged);
    FColor = clDefault;
    FTextColor = clDefault;
    Changed();
}

TcxStyleRepository::~TcxStyleRepository()
{
    // The list shrinks through Detach in each deleted style, so the loop asks for the last item
    // afresh and holds no iterator.
    while (!FItems.empty())
        delete FItems.back();  // each style leaves the list as it goes
}

TcxCustomStyle* TcxStyleRepository::CreateItemEx(TClass styleClass, TComponent* owner)
{
    // styleClass must descend from TcxCustomStyle, as the cast does not check it. The owner and
    // the repository are set separately and may differ.
    auto* style = static_cast<TcxCustomStyle*>(CreateComponent(styleClass, owner));
    style->SetStyleRepository(this);
    return style;
}

TcxCustomStyle* TcxStyleRepository::GetItem(Integer index) const
{
    // Checked while still signed, so a negative index is reported before the conversion to size_t
    // could make it huge.
    if (index < 0 || index >= GetCount())
        TList::Error(SListIndexError, index);
    return FItems[std::size_t(index)];
}

void TcxStyleRepository::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Passes on only the styles that root owns; a style listed here but owned by another component
    // is skipped.
    for (TcxCustomStyle* style : FItems)
        if (style->Owner() == root)
            proc(style);
}

void RegisterStyleClasses()
{
    // Registration lets the form reader find these classes by the names in a stream, so it must
    // come before any such form is read.
    RegisterClasses({ClassOf<TcxStyle>(), ClassOf<TcxStyleRepository>()});
}

void UnregisterStyleClasses()
{
    UnRegisterClass(ClassOf<TcxStyle>());
    UnRegisterClass(ClassOf<TcxStyleRepository>());
}
