#include "platform/classes/component.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/global_fixups.h"
#include "platform/classes/sibling_removals.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/identifiers.h"
#include "platform/rtl/class_tables.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace
{
constinit TFindGlobalComponent gFindGlobalComponent = nullptr;

// --- Components that decline their siblings' removals ---------------------------------------
//
// Kept beside the components rather than in them. For an owner of at least one component that
// declines, its audience: the owned components that still hear, so that a removal is told to
// them (and to the linked ones that declined) without walking everything the owner holds.

struct Audience
{
    std::vector<TComponent*> hearers;  // in the owned order unless !ordered
    bool ordered = true;
    std::uint64_t version = 0;         // a new stamp whenever hearers changes
    Integer deaf = 0;                  // owned components that do not hear
};

struct RemovalTables
{
    std::mutex lock;  // components of different owners may live in different threads
    std::unordered_set<const TComponent*> decliners;
    std::unordered_map<const TComponent*, Audience> audiences;
    std::uint64_t stamp = 0;
};

// Never destroyed: components may outlive static destruction.
RemovalTables& Tables()
{
    static RemovalTables* tables = new RemovalTables;
    return *tables;
}

// False until some component first declines: until then nothing here is consulted.
std::atomic<bool> gSomeDecline{false};

bool Tracking()
{
    return gSomeDecline.load(std::memory_order_relaxed);
}

bool HearsLocked(const RemovalTables& t, const TComponent* component)
{
    return component->ComponentCount() > 0 || !t.decliners.contains(component);
}

void Touch(RemovalTables& t, Audience& audience)
{
    audience.version = ++t.stamp;
}

// component's hearing may have changed from before; its owner's audience follows.
void HearingChangedLocked(RemovalTables& t, TComponent* component, bool before)
{
    TComponent* owner = component->Owner();
    if (owner == nullptr || HearsLocked(t, component) == before)
        return;
    if (before) {
        auto [it, created] = t.audiences.try_emplace(owner);
        Audience& audience = it->second;
        if (created) {
            for (Integer i = 0; i < owner->ComponentCount(); ++i)
                if (TComponent* owned = owner->Components(i); owned != component && HearsLocked(t, owned))
                    audience.hearers.push_back(owned);
        } else if (const auto at = std::find(audience.hearers.rbegin(), audience.hearers.rend(), component);
                   at != audience.hearers.rend()) {
            audience.hearers.erase(std::next(at).base());  // mostly the last joined
        }
        ++audience.deaf;
        Touch(t, audience);
        return;
    }
    const auto it = t.audiences.find(owner);
    if (it == t.audiences.end())
        return;
    if (--it->second.deaf <= 0) {
        t.audiences.erase(it);
        return;
    }
    it->second.hearers.push_back(component);
    it->second.ordered = false;
    Touch(t, it->second);
}

bool HearsForOwner(const TComponent* owner)
{
    if (!Tracking())
        return true;
    RemovalTables& t = Tables();
    const std::lock_guard guard(t.lock);
    return HearsLocked(t, owner);
}

// Called after component joined owner; ownerHeard is whether owner heard before.
void JoinedOwner(TComponent* owner, TComponent* component, bool ownerHeard)
{
    RemovalTables& t = Tables();
    const std::lock_guard guard(t.lock);
    if (!HearsLocked(t, component)) {
        HearingChangedLocked(t, component, true);
    } else if (const auto it = t.audiences.find(owner); it != t.audiences.end()) {
        it->second.hearers.push_back(component);
        Touch(t, it->second);
    }
    HearingChangedLocked(t, owner, ownerHeard);
}

// Called after component left owner (its owner is already cleared).
void LeftOwner(TComponent* owner, TComponent* component, bool ownerHeard)
{
    RemovalTables& t = Tables();
    const std::lock_guard guard(t.lock);
    if (const auto it = t.audiences.find(owner); it != t.audiences.end()) {
        Audience& audience = it->second;
        if (HearsLocked(t, component)) {
            if (const auto at = std::find(audience.hearers.rbegin(), audience.hearers.rend(), component);
                at != audience.hearers.rend())
                audience.hearers.erase(std::next(at).base());
            Touch(t, audience);
        } else if (--audience.deaf <= 0) {
            t.audiences.erase(it);
        }
    }
    HearingChangedLocked(t, owner, ownerHeard);
}

void Reordered(const TComponent* owner)
{
    RemovalTables& t = Tables();
    const std::lock_guard guard(t.lock);
    if (const auto it = t.audiences.find(owner); it != t.audiences.end()) {
        it->second.ordered = false;
        Touch(t, it->second);
    }
}

void Forget(const TComponent* component)
{
    RemovalTables& t = Tables();
    const std::lock_guard guard(t.lock);
    t.decliners.erase(component);
    t.audiences.erase(component);
}

// Who is told of component leaving (or being freed under) owner, when owner keeps an audience:
// the leaving one and its linked siblings that declined (only when owner owns it: a link
// elsewhere tells them from its destructor), then the hearers, last owned first.
struct RemovalWalk
{
    std::vector<TComponent*> told;
    std::size_t linkedBegin = 0, linkedEnd = 0;  // the linked siblings' entries
    std::uint64_t version = 0;
};

bool TakeRemovalWalk(TComponent* owner, TComponent* component, const std::vector<TComponent*>* links,
                     RemovalWalk& walk)
{
    RemovalTables& t = Tables();
    const std::lock_guard guard(t.lock);
    const auto it = t.audiences.find(owner);
    if (it == t.audiences.end())
        return false;
    Audience& audience = it->second;
    if (!audience.ordered) {
        audience.hearers.clear();
        for (Integer i = 0; i < owner->ComponentCount(); ++i)
            if (TComponent* owned = owner->Components(i); HearsLocked(t, owned))
                audience.hearers.push_back(owned);
        audience.ordered = true;
        Touch(t, audience);
    }
    if (component != nullptr && component->Owner() == owner) {
        if (!HearsLocked(t, component))
            walk.told.push_back(component);
        walk.linkedBegin = walk.told.size();
        for (TComponent* other : *links)
            if (other->Owner() == owner && !HearsLocked(t, other))
                walk.told.push_back(other);
        walk.linkedEnd = walk.told.size();
    }
    walk.told.insert(walk.told.end(), audience.hearers.rbegin(), audience.hearers.rend());
    walk.version = audience.version;
    return true;
}

// Whether a hearer taken into a walk is still one of owner's hearers; answered without touching
// it, as it may have been freed by an earlier notice.
bool StillHears(const TComponent* owner, const std::vector<TComponent*>& owned, const TComponent* hearer,
                std::uint64_t version)
{
    RemovalTables& t = Tables();
    const std::lock_guard guard(t.lock);
    const auto it = t.audiences.find(owner);
    if (it == t.audiences.end())  // no one declines any more: every owned component hears
        return std::find(owned.begin(), owned.end(), hearer) != owned.end();
    if (it->second.version == version)
        return true;
    const std::vector<TComponent*>& hearers = it->second.hearers;
    return std::find(hearers.begin(), hearers.end(), hearer) != hearers.end();
}

// The component being freed by its former owner, which frees everything it owns: set while the
// owner deletes it.
thread_local const TComponent* tReleased = nullptr;
thread_local const TComponent* tReleasingOwner = nullptr;

class ReleasingScope
{
public:
    ReleasingScope(const TComponent* released, const TComponent* owner)
        : FSavedReleased(tReleased), FSavedOwner(tReleasingOwner)
    {
        tReleased = released;
        tReleasingOwner = owner;
    }
    ~ReleasingScope()
    {
        tReleased = FSavedReleased;
        tReleasingOwner = FSavedOwner;
    }
    ReleasingScope(const ReleasingScope&) = delete;
    ReleasingScope& operator=(const ReleasingScope&) = delete;

private:
    const TComponent* FSavedReleased;
    const TComponent* FSavedOwner;
};
}  // namespace

void HearSiblingRemovals(TComponent* component, bool value)
{
    if (!value)
        gSomeDecline.store(true, std::memory_order_relaxed);
    if (!Tracking())
        return;
    RemovalTables& t = Tables();
    const std::lock_guard guard(t.lock);
    const bool before = HearsLocked(t, component);
    if (value)
        t.decliners.erase(component);
    else
        t.decliners.insert(component);
    HearingChangedLocked(t, component, before);
}

bool HearsSiblingRemovals(const TComponent* component)
{
    return HearsForOwner(component);
}

template <>
void ClassDescription<TComponent>::Describe(TClassTables& t)
{
    t.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
    t.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

IMPLEMENT_CLASS(TComponent)

TComponent::TComponent(TComponent* owner)
{
    if (owner != nullptr)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    RemoveGlobalFixups(this);
    // Links are kept between siblings too; the owner tells those (or, while it frees everything
    // it owns, no one does). The others are told here, last linked first. A notice may unlink,
    // link or free others, so each is looked up again before it is told, and the list is read
    // again until none is left.
    const bool releasedWithOwner = FOwner == nullptr && tReleased == this;
    const TComponent* owner = FOwner != nullptr ? FOwner : releasedWithOwner ? tReleasingOwner : nullptr;
    const auto sibling = [owner](const TComponent* other) { return owner != nullptr && other->FOwner == owner; };
    std::vector<TComponent*> pending;
    for (;;) {
        pending.clear();
        for (auto it = FFreeNotifies.rbegin(); it != FFreeNotifies.rend(); ++it)
            if (!sibling(*it))
                pending.push_back(*it);
        if (pending.empty())
            break;
        for (TComponent* other : pending) {
            const auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), other);
            if (it == FFreeNotifies.end() || sibling(other))
                continue;
            FFreeNotifies.erase(it);
            other->RemoveNotification(this);
            other->Notification(this, opRemove);
        }
    }
    DestroyComponents();
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
    // The siblings still linked: when the owner frees everything it owns it tells no one, yet a
    // sibling freed later may still hold this one (a list of images named by an item described
    // before it); it is told here, as it lives until the owner reaches it.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->RemoveNotification(this);
        if (releasedWithOwner)
            other->Notification(this, opRemove);
    }
    if (Tracking())
        Forget(this);
}

void* TComponent::operator new(std::size_t size)
{
    return ::operator new(size);
}

void TComponent::operator delete(void* memory)
{
    ::operator delete(memory);
}

void TComponent::operator delete(TComponent* component, std::destroying_delete_t)
{
    component->BeforeDestruction();
    void* whole = dynamic_cast<void*>(component);
    component->~TComponent();
    ::operator delete(whole);
}

void TComponent::BeforeDestruction()
{
    Destroying();
}

TComponent* TComponent::Components(Integer index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(FormatMessage(SListIndexErrorText, {std::to_string(index)}));
    return FComponents[std::size_t(index)];
}

Integer TComponent::ComponentIndex() const
{
    if (FOwner == nullptr)
        return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : Integer(it - list.begin());
}

void TComponent::SetComponentIndex(Integer value)
{
    if (FOwner == nullptr)
        return;
    auto& list = FOwner->FComponents;
    const Integer current = ComponentIndex();
    if (current < 0)
        return;
    value = std::clamp<Integer>(value, 0, Integer(list.size()) - 1);
    list.erase(list.begin() + current);
    list.insert(list.begin() + value, this);
    if (Tracking())
        Reordered(FOwner);
    FOwner->FComponentNames.Erase(std::size_t(current));
    FOwner->FComponentNames.Insert(std::size_t(value), NameIndex::HashOf(FName));
}

void TComponent::SetName(const AnsiString& newName)
{
    if (FName == newName)
        return;
    if (!newName.empty() && !IsValidIdent(newName))
        throw EComponentError(FormatMessage(SInvalidName, {newName}));
    if (FOwner != nullptr)
        FOwner->ValidateRename(this, FName, newName);
    else
        ValidateRename(nullptr, FName, newName);
    ChangeName(newName);
}

void TComponent::ChangeName(const AnsiString& newName)
{
    FName = newName;
    if (FOwner == nullptr)
        return;
    // A component is named just after it joins its owner, so look from the end.
    const auto& list = FOwner->FComponents;
    const auto it = std::find(list.rbegin(), list.rend(), this);
    if (it != list.rend())
        FOwner->FComponentNames.Rehash(std::size_t(list.rend() - it - 1), NameIndex::HashOf(FName));
}

void TComponent::ValidateRename(TComponent* component, std::string_view curName, std::string_view newName)
{
    if (component != nullptr && !SameIdentifier(curName, newName) && component->FOwner == this &&
        FindComponent(newName) != nullptr)
        throw EComponentError(FormatMessage(SDuplicateName, {newName}));
}

void TComponent::ValidateInsert(TComponent*) {}

void TComponent::ValidateContainer(TComponent* component)
{
    component->ValidateInsert(this);
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    const std::size_t position = FComponentNames.Find(
        NameIndex::HashOf(name), [&](std::size_t at) { return SameIdentifier(FComponents[at]->FName, name); });
    return position == NameIndex::npos ? nullptr : FComponents[position];
}

void TComponent::InsertComponent(TComponent* component)
{
    ValidateContainer(component);
    // A component joining an owner brings its name along; it must not clash with a sibling's.
    if (FindComponent(component->FName) != nullptr)
        throw EComponentError(FormatMessage(SDuplicateName, {component->FName}));
    Insert(component);
    if (FComponentState.Contains(csDesigning))
        component->SetDesigning(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    ValidateRename(component, component->FName, "");
    Notification(component, opRemove);
    Remove(component);
}

void TComponent::Insert(TComponent* component)
{
    const bool tracking = Tracking();
    const bool heard = tracking && HearsForOwner(this);
    FComponents.push_back(component);
    FComponentNames.Append(NameIndex::HashOf(component->FName));
    component->FOwner = this;
    if (component->HearsInserts())
        ChangeInsertAudience(1);
    if (tracking)
        JoinedOwner(this, component, heard);
}

void TComponent::Remove(TComponent* component)
{
    const bool tracking = Tracking();
    const bool heard = tracking && HearsForOwner(this);
    // Searched from the end: an owner frees what it owns last first, and a component is owned
    // once, so the first match from either end is the same.
    const auto found = std::find(FComponents.rbegin(), FComponents.rend(), component);
    const bool owned = found != FComponents.rend();
    if (owned) {
        const auto it = std::next(found).base();
        FComponentNames.Erase(std::size_t(it - FComponents.begin()));
        FComponents.erase(it);
        if (component->HearsInserts())
            ChangeInsertAudience(-1);
    }
    component->FOwner = nullptr;
    if (tracking && owned)
        LeftOwner(this, component, heard);
}

void TComponent::HearInserts(bool value)
{
    if (FHearsInserts == value)
        return;
    const bool before = HearsInserts();
    FHearsInserts = value;
    if (FOwner != nullptr && HearsInserts() != before)
        FOwner->ChangeInsertAudience(before ? -1 : 1);
}

// An owner passes an insert on to what it owns, so one that hears inserts makes every owner above
// it pass them on as well.
void TComponent::ChangeInsertAudience(Integer delta)
{
    const bool before = HearsInserts();
    FInsertAudience += delta;
    if (FOwner != nullptr && HearsInserts() != before)
        FOwner->ChangeInsertAudience(before ? -1 : 1);
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        Remove(instance);
        const ReleasingScope releasing(instance, this);
        delete instance;
    }
}

void TComponent::Destroying()
{
    if (FComponentState.Contains(csDestroying))
        return;
    FComponentState.Include(csDestroying);
    for (TComponent* component : FComponents)
        component->Destroying();
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component != nullptr)
        RemoveFreeNotification(component);
    if (operation == opInsert && FInsertAudience == 0)
        return;
    if (operation == opRemove && !FComponents.empty() && Tracking()) {
        // The walk runs over a copy: a notice may free, add, move or re-hear any of these. Once
        // the audience changed, a hearer is told only while it still hears here, and a linked
        // sibling only while still linked and owned here.
        RemovalWalk walk;
        if (TakeRemovalWalk(this, component, component != nullptr ? &component->FFreeNotifies : nullptr, walk)) {
            for (std::size_t i = 0; i < walk.told.size(); ++i) {
                TComponent* owned = walk.told[i];
                if (i >= walk.linkedBegin && i < walk.linkedEnd) {
                    const std::vector<TComponent*>& links = component->FFreeNotifies;
                    if (std::find(links.begin(), links.end(), owned) == links.end() || owned->FOwner != this)
                        continue;
                } else if (i >= walk.linkedEnd && !StillHears(this, FComponents, owned, walk.version)) {
                    continue;
                }
                owned->Notification(component, operation);
            }
            return;
        }
    }
    // An owned component may free others while it is told; walk by index from the end and clamp.
    Integer i = ComponentCount() - 1;
    while (i >= 0) {
        TComponent* owned = FComponents[std::size_t(i)];
        if (operation != opInsert || owned->HearsInserts())
            owned->Notification(component, operation);
        --i;
        if (i >= ComponentCount())
            i = ComponentCount() - 1;
    }
}

void TComponent::FreeNotification(TComponent* component)
{
    if (component == nullptr || component == this)
        return;
    // Kept between siblings too: whether the owner or the link tells is settled when one goes.
    // A link is always made and undone on both sides, so the shorter of the two lists tells
    // whether it exists: linking thousands of components to one watcher (a component list's)
    // walks none of the watcher's links.
    const bool linked = FFreeNotifies.size() <= component->FFreeNotifies.size()
                            ? std::ranges::find(FFreeNotifies, component) != FFreeNotifies.end()
                            : std::ranges::find(component->FFreeNotifies, this) != component->FFreeNotifies.end();
    if (!linked) {
        FFreeNotifies.push_back(component);
        component->FFreeNotifies.push_back(this);
        component->FComponentState.Include(csFreeNotification);
    }
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    RemoveNotification(component);
    component->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* component)
{
    // A link is held once. Searched from the end: links mostly go last made first (a component
    // list's watcher loses its thousands of links as the list empties from its end).
    if (const auto it = std::find(FFreeNotifies.rbegin(), FFreeNotifies.rend(), component); it != FFreeNotifies.rend())
        FFreeNotifies.erase(std::next(it).base());
    if (FFreeNotifies.empty())
        FComponentState.Exclude(csFreeNotification);
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

TComponent* TComponent::GetChildOwner()
{
    return nullptr;
}

TComponent* TComponent::GetChildParent()
{
    return this;
}

void TComponent::SetChildOrder(TComponent*, Integer) {}

TComponent* TComponent::GetParentComponent() const
{
    return nullptr;
}

void TComponent::SetParentComponent(TComponent*) {}

bool TComponent::HasParent() const
{
    return false;
}

void TComponent::ReadState(TReader& reader)
{
    reader.ReadData(this);
}

void TComponent::WriteState(TWriter& writer)
{
    writer.WriteData(this);
}

void TComponent::Loaded()
{
    FComponentState.Exclude(csLoading);
}

void TComponent::Updating()
{
    FComponentState.Include(csUpdating);
}

void TComponent::Updated()
{
    FComponentState.Exclude(csUpdating);
}

void TComponent::SetDesigning(bool value, bool setChildren)
{
    if (value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    if (setChildren)
        for (TComponent* component : FComponents)
            component->SetDesigning(value);
}

void TComponent::SetLoading()
{
    FComponentState.Include(csLoading);
}

void TComponent::SetReading(bool reading)
{
    if (reading)
        FComponentState.Include(csReading);
    else
        FComponentState.Exclude(csReading);
}

void TComponent::SetWriting(bool writing)
{
    if (writing)
        FComponentState.Include(csWriting);
    else
        FComponentState.Exclude(csWriting);
}

AnsiString TComponent::GetNamePath()
{
    return FName;
}

TPersistent* TComponent::GetOwner()
{
    return FOwner;
}

bool IsValidIdent(std::string_view name)
{
    if (name.empty())
        return false;
    auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!isAlpha(name[0]))
        return false;
    for (char c : name.substr(1))
        if (!isAlpha(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

void SetFindGlobalComponent(TFindGlobalComponent hook)
{
    gFindGlobalComponent = hook;
}

TComponent* FindGlobalComponent(std::string_view name)
{
    return gFindGlobalComponent != nullptr ? gFindGlobalComponent(name) : nullptr;
}

TComponent* CreateComponent(TClass cls, TComponent* owner)
{
    if (!InheritsFrom(cls, ClassOf<TComponent>()))
        throw EInvalidCast(AnsiString(cls->Name) + " is not a component class");
    return dynamic_cast<TComponent*>(CreateObject(cls, owner));
}
