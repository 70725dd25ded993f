#include "platform/classes/component.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/identifiers.h"
#include "platform/rtl/class_tables.h"

#include <algorithm>
#include <string>

namespace
{
constinit TFindGlobalComponent gFindGlobalComponent = nullptr;
}  // namespace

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
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->RemoveNotification(this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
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
    FComponents.push_back(component);
    FComponentNames.Append(NameIndex::HashOf(component->FName));
    component->FOwner = this;
    if (component->HearsInserts())
        ChangeInsertAudience(1);
}

void TComponent::Remove(TComponent* component)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), component);
    if (it != FComponents.end()) {
        FComponentNames.Erase(std::size_t(it - FComponents.begin()));
        FComponents.erase(it);
        if (component->HearsInserts())
            ChangeInsertAudience(-1);
    }
    component->FOwner = nullptr;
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
    if (FOwner == nullptr || component->FOwner != FOwner) {
        if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
            FFreeNotifies.push_back(component);
            component->FreeNotification(this);
        }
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
    std::erase(FFreeNotifies, component);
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
