/*
 * Lets several editors share one properties object held by a repository item, and lists such items
 * in a repository. An item creates its properties on first use and hooks their change event, so a
 * change runs from the properties through PropertiesChanged to the listeners. SetRepository keeps
 * the item's link and the repository's list in step; AddItem and RemoveItem change only the list
 * and are meant to be reached through it.
 */
#include "controls/editors/edit_repository.h"

#include "controls/editors/edit_properties.h"
#include "controls/editors/editors_strings.h"
#include "platform/classes/form_reader.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>

template <> void ClassDescription<TcxEditRepositoryItem>::Describe(TClassTables& t)
{
    t.Field("PropertiesEvents", &TcxEditRepositoryItem::PropertiesEvents);
}
IMPLEMENT_CLASS(TcxEditRepositoryItem)

template <> void ClassDescription<TcxEditRepository>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxEditRepository)

namespace {

constexpr std::string_view kRepositoryClassPrefix = "TcxEditRepository";

// Calls each listener still listed, from the last to the first: a listener may leave the list
// (or make others leave it) while it is told.
template <typename Call>
void TellListeners(const std::vector<IcxRepositoryItemListener*>& listeners, Call call)
{
    // The copy keeps the loop valid while the live list changes. With A, B and C listed, C is told
    // first; if C removes A, B is still told and A is skipped. A listener added meanwhile is not
    // in the copy and waits for the next round.
    const std::vector<IcxRepositoryItemListener*> snapshot = listeners;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (std::find(listeners.begin(), listeners.end(), *it) != listeners.end())
            call(*it);
}

} // namespace

TcxEditRepositoryItem::TcxEditRepositoryItem(TComponent* owner) : TComponent(owner) {}

TcxEditRepositoryItem::~TcxEditRepositoryItem()
{
    // Listeners are told first, while the repository link and the properties still exist.
    NotifyItemRemoved();
    SetRepository(nullptr);
    FProperties.reset();
}

TClass TcxEditRepositoryItem::GetPropertiesClass() const
{
    return ClassOf<TcxCustomEditProperties>();
}

TcxCustomEditProperties* TcxEditRepositoryItem::GetProperties() const
{
    if (FProperties == nullptr) {
        // The getter is const but creates on demand, and the new object needs a non-const owner
        // and event target.
        auto* self = const_cast<TcxEditRepositoryItem*>(this);
        FProperties.reset(static_cast<TcxCustomEditProperties*>(CreateObject(GetPropertiesClass(), self)));
        FProperties->OnPropertiesChanged = TNotifyEvent(self, &TcxEditRepositoryItem::PropertiesChanged);
    }
    return FProperties.get();
}

void TcxEditRepositoryItem::SetProperties(TcxCustomEditProperties* value)
{
    GetProperties()->Assign(value);
}

void TcxEditRepositoryItem::AddListener(IcxRepositoryItemListener* listener)
{
    // Null and repeated additions are ignored, so a listener is told once per change and one
    // removal is enough.
    if (listener != nullptr && std::find(FListeners.begin(), FListeners.end(), listener) == FListeners.end())
        FListeners.push_back(listener);
}

void TcxEditRepositoryItem::RemoveListener(IcxRepositoryItemListener* listener)
{
    const auto it = std::find(FListeners.begin(), FListeners.end(), listener);
    if (it != FListeners.end())
        FListeners.erase(it);
}

void TcxEditRepositoryItem::PropertiesChanged(TObject*)
{
    TellListeners(FListeners, [this](IcxRepositoryItemListener* listener) { listener->ItemPropertiesChanged(this); });
}

void TcxEditRepositoryItem::NotifyItemRemoved()
{
    TellListeners(FListeners, [this](IcxRepositoryItemListener* listener) { listener->ItemRemoved(this); });
}

AnsiString TcxEditRepositoryItem::GetBaseName() const
{
    const AnsiString className = ClassName();
    const std::size_t at = className.find(kRepositoryClassPrefix);
    // Without a repository only the tail of the class name remains: TcxEditRepositoryItem gives
    // "Item".
    AnsiString name = FRepository != nullptr ? FRepository->Name() : AnsiString();
    if (at != std::string_view::npos)
        name += className.substr(at + kRepositoryClassPrefix.size());
    return name;
}

void TcxEditRepositoryItem::SetRepository(TcxEditRepository* value)
{
    if (FRepository == value)
        return;
    // The item leaves the old list before joining the new one, so it is never listed in two
    // repositories; null only takes it out.
    if (FRepository != nullptr)
        FRepository->RemoveItem(this);
    FRepository = value;
    if (FRepository != nullptr)
        FRepository->AddItem(this);
}

TComponent* TcxEditRepositoryItem::GetParentComponent() const
{
    return FRepository;
}

bool TcxEditRepositoryItem::HasParent() const
{
    return FRepository != nullptr;
}

void TcxEditRepositoryItem::SetParentComponent(TComponent* value)
{
    // During loading the parent is taken from the reader in ReadState instead.
    if (ComponentState().Contains(csLoading))
        return;
    auto* repository = dynamic_cast<TcxEditRepository*>(value);
    // Null is accepted and detaches the item; a parent of another class throws before anything
    // changes.
    if (value != nullptr && repository == nullptr)
        throw EInvalidCast(AnsiString(SInvalidClassTypecast));
    SetRepository(repository);
}

void TcxEditRepositoryItem::ReadState(TReader& reader)
{
    TComponent::ReadState(reader);
    if (auto* repository = dynamic_cast<TcxEditRepository*>(reader.Parent()))
        SetRepository(repository);
}

TcxEditRepository::TcxEditRepository(TComponent* owner) : TComponent(owner) {}

TcxEditRepository::~TcxEditRepository()
{
    // Must run while the list still exists, because each item's destructor calls back into
    // RemoveItem.
    Clear();
}

TcxEditRepositoryItem* TcxEditRepository::CreateItem(TcxEditRepositoryItemClass itemClass)
{
    // The repository becomes the owner as well as the list; CreateItemEx lets the caller choose
    // another owner.
    return CreateItemEx(itemClass, this);
}

TcxEditRepositoryItem* TcxEditRepository::CreateItemEx(TcxEditRepositoryItemClass itemClass, TComponent* owner)
{
    auto* item = static_cast<TcxEditRepositoryItem*>(CreateComponent(itemClass, owner));
    item->SetRepository(this);
    return item;
}

TcxEditRepositoryItem* TcxEditRepository::GetItem(Integer index) const
{
    // An index out of range throws, and so does -1, which turns into a huge unsigned value.
    return FItems.at(std::size_t(index));
}

void TcxEditRepository::AddItem(TcxEditRepositoryItem* item)
{
    if (std::find(FItems.begin(), FItems.end(), item) == FItems.end())
        FItems.push_back(item);
}

void TcxEditRepository::RemoveItem(TcxEditRepositoryItem* item)
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it != FItems.end())
        FItems.erase(it);
}

// Ends only because an item's destructor calls SetRepository(nullptr), which shortens the list by
// one.
void TcxEditRepository::Clear()
{
    // Each item leaves the list as it is freed.
    while (!FItems.empty())
        delete FItems.back();
}

void TcxEditRepository::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Items owned by something other than the root are passed over, though they are listed here.
    for (TcxEditRepositoryItem* item : FItems)
        if (item->Owner() == root)
            proc(item);
}
