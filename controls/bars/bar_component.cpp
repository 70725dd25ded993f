/*
 * Keeps bar components, the lists that hold them and the groups that switch them in step with one
 * another. A component records in FLists the lists it was added to; the lists keep that record up
 * to date from Notify, so a component being destroyed can leave them and a changed one can tell
 * them. Reports go through Changed, which an open update mutes, while FChanges counts on
 * regardless. A group passes its state on to its members within one update of the manager. While a
 * form loads, a group only collects member names, and Loaded turns them into members.
 */
#include "controls/bars/bar_component.h"

#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_strings.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <array>

template <> void ClassDescription<TdxBarComponent>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarComponent)

// --- TdxBarComponent ------------------------------------------------------------------------

TdxBarComponent::TdxBarComponent(TComponent* owner) : TComponent(owner) {}

// --- IdxBarSelectableItem ----------------------------------------------------------------------

int IdxBarSelectableItem::GetSelectionStatus()
{
    // Without a manager there is no selection to ask about, so the answer is 0, which is not the
    // selected status 1.
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr ? manager->GetSelectionStatus(GetInstance()) : 0;
}

bool IdxBarSelectableItem::IsSelected()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr && manager->IsComponentSelected(GetInstance());
}

void IdxBarSelectableItem::SelectComponent(int operation)
{
    // A component not yet given to a manager ignores the request.
    if (TdxBarManager* manager = GetBarManager())
        manager->SelectComponent(GetInstance(), operation);
}

TdxBarComponent::~TdxBarComponent()
{
    // The derived part of the object is already gone here, so the code called from this destructor
    // may rely only on what this class and its bases provide.
    if (HasBarDesignController())
        GetBarDesignController()->ObjectDestroyed(this);
    // Leave every list still holding us; a list frees its members only when it owns them.
    while (!FLists.empty()) {
        // The entry leaves FLists before the list is told. ExtractItem leads back to the list's
        // Notify, which then finds nothing more to erase, and the loop gets shorter by one on each
        // pass whatever the list does.
        TdxBarComponentList* list = FLists.back();
        FLists.pop_back();
        // A form frees what it owns last first: its thousands of items leave their lists from the
        // end, and a search from the front made freeing a form quadratic.
        list->ExtractItem(this, TListDirection::FromEnd);
    }
}

void TdxBarComponent::NotifyListsChanged(bool whole)
{
    // A component being destroyed reports no change: its lists hear of it as an extraction, from
    // the destructor.
    if (ComponentState().Contains(csDestroying))
        return;
    // A list told may drop us from the others: they are told from a copy. An item is on one or two
    // lists, and each of a form's items is told while it loads, so a short copy stays on the stack.
    const auto tell = [this, whole](TdxBarComponentList* const* lists, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            lists[i]->Changed(whole ? nullptr : this, clckChanged);
    };
    // With two lists the pointers are copied into the array and no memory is allocated; with five
    // the test fails and the vector below takes the copy.
    if (std::array<TdxBarComponentList*, 4> few; FLists.size() <= few.size()) {
        const std::size_t count = FLists.size();
        std::copy(FLists.begin(), FLists.end(), few.begin());
        tell(few.data(), count);
        return;
    }
    const std::vector<TdxBarComponentList*> lists = FLists;
    tell(lists.data(), lists.size());
}

// The flag plays no part here. A component without a manager may be deleted, since nobody is there
// to object.
bool TdxBarComponent::CanDeleteSelection(bool)
{
    return FBarManager == nullptr || FBarManager->CanDeleteComponent(this);
}

bool TdxBarComponent::DeleteSelection(bool flag)
{
    if (!CanDeleteSelection(flag))
        return false;
    // Nothing of the object may be touched after this line, by the caller either: a true answer
    // means the pointer is dead.
    delete this;
    return true;
}

void TdxBarComponent::AddOwnerObjects(TdxObjectList& list)
{
    // An ownerless component adds nothing, because AddUnique refuses null.
    list.AddUnique(Owner());
}

// --- TdxObjectList --------------------------------------------------------------------------

bool TdxObjectList::AddUnique(TObject* object)
{
    // The search is linear and new objects go to the end, so the list keeps the order in which
    // objects were first added.
    if (object == nullptr || std::find(FItems.begin(), FItems.end(), object) != FItems.end())
        return false;
    FItems.push_back(object);
    return true;
}

bool TdxObjectList::Contains(const TObject* object) const
{
    return std::find(FItems.begin(), FItems.end(), object) != FItems.end();
}

TObject* TdxObjectList::GetItem(Integer index) const
{
    // Any index outside the list, negative ones included, gives nullptr instead of an error.
    return index >= 0 && index < Count() ? FItems[std::size_t(index)] : nullptr;
}

void TdxObjectList::Remove(TObject* object)
{
    const auto it = std::find(FItems.begin(), FItems.end(), object);
    if (it != FItems.end())
        FItems.erase(it);
}

// --- TdxEventHandlerCollection --------------------------------------------------------------

void TdxEventHandlerCollection::Add(const TdxEventHandler& handler)
{
    // Handlers are compared as delegates, so Remove needs one that compares equal to the one given
    // to Add.
    if (std::find(FHandlers.begin(), FHandlers.end(), handler) == FHandlers.end())
        FHandlers.push_back(handler);
}

void TdxEventHandlerCollection::Remove(const TdxEventHandler& handler)
{
    const auto it = std::find(FHandlers.begin(), FHandlers.end(), handler);
    if (it != FHandlers.end())
        FHandlers.erase(it);
}

void TdxEventHandlerCollection::CallHandlers(TObject* sender, const void* eventArgs)
{
    // A handler may remove itself (or another) while it runs: walk a copy, call those still in.
    const std::vector<TdxEventHandler> handlers = FHandlers;
    // A handler added during this round is first called in the next one, since the copy was taken
    // before it came.
    for (const TdxEventHandler& handler : handlers)
        if (std::find(FHandlers.begin(), FHandlers.end(), handler) != FHandlers.end())
            handler(sender, eventArgs);
}

// --- TdxComponentList -----------------------------------------------------------------------

TdxComponentList::~TdxComponentList()
{
    FUpdateCount = 1;  // no change is reported while the list empties
}

// Updates nest: after two BeginUpdate calls the first EndUpdate brings the count to 1 and reports
// nothing, and the second brings it to 0 and reports the list as a whole. An unpaired call leaves
// the count at 0.
void TdxComponentList::EndUpdate(bool notify)
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (notify && FUpdateCount == 0)
        Changed(nullptr, clckChanged);
}

void TdxComponentList::Changed(TComponent* component, TdxComponentListChangeKind kind)
{
    // A muted report is dropped, not queued. The nullptr report from the last EndUpdate stands in
    // for all of them, so a handler must take nullptr as "anything may have changed".
    if (FUpdateCount > 0 || !OnComponentListChanged)
        return;
    OnComponentListChanged(nullptr, component, kind);
}

void TdxComponentList::Notify(void* ptr, TListNotification action)
{
    auto* object = static_cast<TObject*>(ptr);
    // The class is checked after the object is already in the list, so refusing it means taking it
    // out again. Extract does not free it, and the base class never hears of the addition.
    if (action == lnAdded && (object == nullptr || !object->InheritsFrom(GetItemClass()))) {
        Extract(object);
        return;
    }
    TComponentList::Notify(ptr, action);
    const TdxComponentListChangeKind kind =
        action == lnAdded ? clckAdded : action == lnExtracted ? clckExtracted : clckDeleted;
    Changed(static_cast<TComponent*>(object), kind);
}

// --- TdxBarComponentList --------------------------------------------------------------------

TdxBarComponentList::~TdxBarComponentList()
{
    FUpdateCount = 1;
    // Members that outlive the list must forget it; owned members are freed by the base.
    for (Integer i = 0; i < Count(); ++i) {
        TdxBarComponent* member = Get(i);
        auto& lists = member->FLists;
        lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    }
}

void TdxBarComponentList::Move(Integer curIndex, Integer newIndex)
{
    // The count goes up even when both indices are equal. It says that the order may have changed,
    // which costs a recalculation at worst.
    ++FChanges;
    TdxComponentList::Move(curIndex, newIndex);
}

void TdxBarComponentList::Exchange(Integer index1, Integer index2)
{
    ++FChanges;
    TdxComponentList::Exchange(index1, index2);
}

void TdxBarComponentList::Sort(TListSortCompare compare)
{
    ++FChanges;
    TdxComponentList::Sort(compare);
}

void TdxBarComponentList::SetItem(Integer index, TObject* object)
{
    // Notify may count the same call again, so Changes() is fit for an equality test against a
    // remembered value, not for counting operations.
    ++FChanges;
    TdxComponentList::SetItem(index, object);
}

void TdxBarComponentList::Notify(void* ptr, TListNotification action)
{
    // The member's FLists is edited before the base class runs, because an owning list frees a
    // deleted member there and its FLists would be gone.
    ++FChanges;
    auto* object = static_cast<TObject*>(ptr);
    if (action == lnAdded && object != nullptr && object->InheritsFrom(GetItemClass())) {
        auto& lists = static_cast<TdxBarComponent*>(object)->FLists;
        if (std::find(lists.begin(), lists.end(), this) == lists.end())
            lists.push_back(this);
    } else if (action != lnAdded && object != nullptr) {
        auto* member = static_cast<TdxBarComponent*>(object);
        auto& lists = member->FLists;
        lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    }
    TdxComponentList::Notify(ptr, action);
}

// --- TdxBarGroup ----------------------------------------------------------------------------

template <> void ClassDescription<TdxBarGroup>::Describe(TClassTables& t)
{
    static const TEnumInfo kVisibleInfo{{"ivNever", "ivInCustomizing", "ivAlways"}};
    // The defaults must match the initial values of FEnabled and FVisible: a property at its
    // default is left out of the form file and is then not set on loading.
    t.Property("Enabled", &TdxBarGroup::GetEnabled, &TdxBarGroup::SetEnabled).Default(true);
    t.Property("Visible", &TdxBarGroup::GetVisible, &TdxBarGroup::SetVisible, kVisibleInfo).Default(ivAlways);
}
IMPLEMENT_CLASS(TdxBarGroup)

TdxBarGroup::TdxBarGroup(TComponent* owner) : TdxBarComponent(owner)
{
    // The members belong to the manager's owner: leaving a group, or the group going, frees none.
    FMembers.SetOwnsObjects(false);
}

TdxBarGroup::~TdxBarGroup()
{
    if (FBarManager != nullptr)
        FBarManager->GetGroupCount();  // the manager's list drops us through our base
}

// Searches depth first through nested groups and does not count the group itself. If A holds B and
// B holds C, A contains C through B. The recursion ends because AddMember lets no cycle arise.
bool TdxBarGroup::ContainsGroup(const TdxBarGroup* group) const
{
    for (Integer i = 0; i < FMembers.Count(); ++i) {
        auto* member = dynamic_cast<TdxBarGroup*>(FMembers.Get(i));
        if (member != nullptr && (member == group || member->ContainsGroup(group)))
            return true;
    }
    return false;
}

void TdxBarGroup::AddMember(TdxBarComponent* component)
{
    if (component == nullptr || IndexOfMember(component) >= 0)
        return;
    // If this group is B and A already holds B, adding A asks A.ContainsGroup(B), gets true and
    // raises. The check comes before the list is touched, so a refused member leaves the group as
    // it was.
    if (auto* group = dynamic_cast<TdxBarGroup*>(component); group == this || (group != nullptr && group->ContainsGroup(this)))
        throw Exception(AnsiString(SdxRecursiveGroups));
    FMembers.Add(component);
    // Asks the component to announce its end even when it has another owner; Notification takes it
    // out of the group then.
    component->FreeNotification(this);
}

Integer TdxBarGroup::IndexOfMember(TdxBarComponent* component) const
{
    return FMembers.IndexOf(component);
}

void TdxBarGroup::RemoveMember(TdxBarComponent* component)
{
    // The list does not own its members, so the component lives on and keeps the enabled state and
    // visibility the group last gave it.
    FMembers.Remove(component);
}

Integer TdxBarGroup::GetMemberCount() const
{
    return FMembers.Count();
}

TdxBarComponent* TdxBarGroup::GetMember(Integer index) const
{
    return index >= 0 && index < FMembers.Count() ? FMembers.Get(index) : nullptr;
}

AnsiString TdxBarGroup::GetMemberName(Integer index) const
{
    TdxBarComponent* member = GetMember(index);
    return member != nullptr ? member->Name() : AnsiString();
}

bool TdxBarGroup::IsSameMembers(const TdxBarGroup* other) const
{
    // Names are compared rather than pointers because the other group may be the ancestor's, whose
    // members are different objects with the same names. Order counts: A, B is not the same as B,
    // A.
    if (other == nullptr || other->GetMemberCount() != GetMemberCount())
        return false;
    for (Integer i = 0; i < GetMemberCount(); ++i)
        if (GetMemberName(i) != other->GetMemberName(i))
            return false;
    return true;
}

Integer TdxBarGroup::GetGroupIndex() const
{
    return FBarManager != nullptr ? FBarManager->Groups().IndexOf(const_cast<TdxBarGroup*>(this)) : -1;
}

void TdxBarGroup::SetGroupIndex(Integer value)
{
    const Integer current = GetGroupIndex();
    if (current < 0)
        return;
    TdxBarComponentList& groups = FBarManager->Groups();
    // With three groups, 7 becomes 2 and -1 becomes 0. A current index of 0 or more proves that
    // the list is not empty, so the upper bound is valid.
    value = std::clamp<Integer>(value, 0, groups.Count() - 1);
    if (value == current)
        return;
    groups.Move(current, value);
    groups.Changed(nullptr, clckChanged);
}

template <typename Apply>
void TdxBarGroup::ApplyToMembers(Apply apply, bool bracketed)
{
    const bool bracket = bracketed && FBarManager != nullptr && !ComponentState().Contains(csLoading) &&
                         !ComponentState().Contains(csDestroying);
    if (bracket)
        FBarManager->BeginUpdate();
    // BeginUpdate and EndUpdate have to stay paired: a member's setter that raises would otherwise
    // leave the manager in an update for good.
    try {
        // The count is read again on each pass, since a setter called here may change the
        // membership.
        for (Integer i = 0; i < FMembers.Count(); ++i)
            apply(FMembers.Get(i));
    } catch (...) {
        if (bracket)
            FBarManager->EndUpdate();
        throw;
    }
    if (bracket)
        FBarManager->EndUpdate();
}

void TdxBarGroup::SetEnabled(bool value)
{
    // An unchanged value is passed on as well, which brings members switched one by one back in
    // line. A nested group hands it to its own members through this same method.
    FEnabled = value;
    // The end of an update would rebuild the bar windows under an open quick-customization popup,
    // whose commands may be what enables the group.
    const bool bracketed = !HasBarDesignController() || !GetBarDesignController()->IsQuickControlOpen();
    ApplyToMembers([value](TdxBarComponent* member) { member->SetEnabled(value); }, bracketed);
}

void TdxBarGroup::SetVisible(TdxBarItemVisible value)
{
    FVisible = value;
    ApplyToMembers([value](TdxBarComponent* member) { member->SetVisible(value); });
}

TComponent* TdxBarGroup::GetParentComponent() const
{
    return FBarManager;
}

void TdxBarGroup::SetParentComponent(TComponent* value)
{
    // Gives the group to the manager it is read under; a parent of another class is ignored.
    if (auto* manager = dynamic_cast<TdxBarManager*>(value))
        manager->AddGroup(this);
}

void TdxBarGroup::SetName(const AnsiString& value)
{
    TdxBarComponent::SetName(value);
    // Reports this group alone, not the whole list, as changed.
    NotifyListsChanged(false);
}

void TdxBarGroup::Notification(TComponent* component, TOperation operation)
{
    TdxBarComponent::Notification(component, operation);
    if (operation == opRemove)
        if (auto* member = dynamic_cast<TdxBarComponent*>(component))
            FMembers.Extract(member);
}

void TdxBarGroup::DefineProperties(TFiler& filer)
{
    TdxBarComponent::DefineProperties(filer);
    // The members are stored as a list of names under "Items". Without an ancestor the cast gives
    // nullptr, and the list is then written whenever the group has members.
    filer.DefineProperty(
        "Items", [this](TReader& reader) { ReadItems(reader); }, [this](TWriter& writer) { WriteItems(writer); },
        WritesItems(dynamic_cast<TdxBarGroup*>(filer.Ancestor())));
}

bool TdxBarGroup::WritesItems(const TdxBarGroup* ancestor) const
{
    return ancestor != nullptr ? !IsSameMembers(ancestor) : GetMemberCount() > 0;
}

void TdxBarGroup::ReadItems(TReader& reader)
{
    // Each list read starts afresh, so if two are read before Loaded runs, the later one decides
    // the members.
    FLoadedNames.clear();
    const bool loading = ComponentState().Contains(csLoading);
    if (!loading)
        FMembers.Clear();
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        const AnsiString name = reader.ReadString();
        // Components further on in the stream do not exist yet, so only the names are kept.
        // Outside loading the old members are cleared above and the names are looked up at once.
        if (loading) {
            FLoadedNames.push_back(name);
        } else if (Owner() != nullptr) {
            // A name that is unknown, or that belongs to something other than a bar component, is
            // skipped.
            if (auto* member = dynamic_cast<TdxBarComponent*>(Owner()->FindComponent(name)))
                AddMember(member);
        }
    }
    reader.ReadListEnd();
}

void TdxBarGroup::WriteItems(TWriter& writer)
{
    writer.WriteListBegin();
    for (Integer i = 0; i < GetMemberCount(); ++i)
        writer.WriteString(GetMember(i)->Name());
    writer.WriteListEnd();
}

void TdxBarGroup::Loaded()
{
    TdxBarComponent::Loaded();
    // The owner's components can be found by name now. AddMember ignores a member that is already
    // there, so a repeated name does no harm.
    if (Owner() != nullptr)
        for (const AnsiString& name : FLoadedNames)
            if (auto* member = dynamic_cast<TdxBarComponent*>(Owner()->FindComponent(name)))
                AddMember(member);
    FLoadedNames.clear();
}
