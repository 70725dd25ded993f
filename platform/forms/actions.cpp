/*
 * Holds a command's state, spreads it to the linked clients and runs it. A property setter stores
 * a new value and calls Change, which makes the registered links re-read the action. Running goes
 * from the link to the action, which refreshes itself, checks that it is enabled, then offers the
 * command to its list's handler before its own. Links, actions and lists refer to each other by
 * raw pointers, so their destructors detach from the other side. Loops that call out to handlers
 * mostly work on a copy of the vector, because a handler may change the original.
 */
#include "platform/forms/actions.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/image_list.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>

namespace
{
// Built on first use, so a list constructed during static initialisation elsewhere still finds it
// ready. The list constructor and destructor keep it in step.
std::vector<TCustomActionList*>& LiveLists()
{
    static std::vector<TCustomActionList*> lists;
    return lists;
}
}  // namespace

// --- TBasicActionLink ---------------------------------------------------------------------

TBasicActionLink::TBasicActionLink(TObject* client) : FClient(client)
{
}

// Without this the action would later call Change on a dead link. FAction is already null if the
// action went first.
TBasicActionLink::~TBasicActionLink()
{
    if (FAction != nullptr)
        FAction->UnRegisterChanges(this);
}

// FAction is set before Change because Change reads the new action through it. Setting null
// detaches without a Change, so the client keeps the last values it was given; setting the same
// action again copies nothing.
void TBasicActionLink::SetAction(TBasicAction* value)
{
    if (FAction == value)
        return;
    if (FAction != nullptr)
        FAction->UnRegisterChanges(this);
    FAction = value;
    if (FAction != nullptr) {
        FAction->RegisterChanges(this);
        Change();
    }
}

bool TBasicActionLink::Execute(TComponent* target)
{
    if (FAction == nullptr)
        return false;
    // ActionComponent is meaningful only while the action runs; it is null again once this
    // returns.
    FAction->ActionComponent = target;
    struct Reset
    {
        // A separate copy of the pointer, so that the action that ran is cleared even if its
        // handler gives this link another one. Being a destructor, the reset also happens when a
        // handler throws.
        TBasicAction* Action;
        ~Reset() { Action->ActionComponent = nullptr; }
    } reset{FAction};
    return FAction->Execute();
}

bool TBasicActionLink::Update()
{
    return FAction != nullptr && FAction->Update();
}

void TBasicActionLink::Change()
{
    if (OnChange)
        OnChange(this);
}

IMPLEMENT_CLASS(TBasicActionLink)

// --- TBasicAction -------------------------------------------------------------------------

TBasicAction::TBasicAction(TComponent* owner) : TComponent(owner)
{
}

// Clears the links' pointers directly instead of through SetAction, so nothing unregisters during
// the walk and the clients keep their last state.
TBasicAction::~TBasicAction()
{
    // Links outlive their action only as empty links.
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients))
        link->FAction = nullptr;
    FClients.clear();
}

bool TBasicAction::Execute()
{
    if (OnExecute) {
        OnExecute(this);
        return true;
    }
    return false;
}

bool TBasicAction::Update()
{
    if (OnUpdate) {
        OnUpdate(this);
        return true;
    }
    return false;
}

// A link already present is not added twice, so it gets one Change for one change of the action.
void TBasicAction::RegisterChanges(TBasicActionLink* link)
{
    if (std::find(FClients.begin(), FClients.end(), link) == FClients.end())
        FClients.push_back(link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* link)
{
    FClients.erase(std::remove(FClients.begin(), FClients.end(), link), FClients.end());
}

// A link's Change may destroy or detach other links. With links A and B, if updating A destroys B,
// B has left FClients and the search skips the stale pointer in the copy. A link joining meanwhile
// is not visited, but its SetAction has already copied the state.
void TBasicAction::Change()
{
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients))
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end())
            link->Change();
}

IMPLEMENT_CLASS(TBasicAction)

// --- TContainedAction ---------------------------------------------------------------------

TContainedAction::TContainedAction(TComponent* owner) : TBasicAction(owner)
{
}

// The list's OnChange fires from here, when the parts added by derived classes are already
// destroyed; by then the action is out of the list.
TContainedAction::~TContainedAction()
{
    if (FActionList != nullptr)
        FActionList->RemoveAction(this);
}

// RemoveAction and AddAction maintain FActionList and fire OnChange, so a move between two lists
// notifies both, the old one first.
void TContainedAction::SetActionList(TCustomActionList* value)
{
    if (FActionList == value)
        return;
    if (FActionList != nullptr)
        FActionList->RemoveAction(this);
    if (value != nullptr)
        value->AddAction(this);
}

Integer TContainedAction::GetIndex() const
{
    if (FActionList == nullptr)
        return -1;
    for (Integer i = 0; i < FActionList->ActionCount(); ++i)
        if (FActionList->Actions(i) == this)
            return i;
    return -1;
}

bool TContainedAction::Execute()
{
    if (FActionList != nullptr && FActionList->ExecuteAction(this))
        return true;
    return TBasicAction::Execute();
}

bool TContainedAction::Update()
{
    if (FActionList != nullptr && FActionList->UpdateAction(this))
        return true;
    return TBasicAction::Update();
}

TComponent* TContainedAction::GetParentComponent() const
{
    return FActionList;
}

// A parent that is not an action list casts to null, which takes the action out of its present
// list.
void TContainedAction::SetParentComponent(TComponent* value)
{
    SetActionList(dynamic_cast<TCustomActionList*>(value));
}

bool TContainedAction::HasParent() const
{
    return FActionList != nullptr;
}

IMPLEMENT_CLASS(TContainedAction)

// --- TCustomAction ------------------------------------------------------------------------

TCustomAction::TCustomAction(TComponent* owner) : TContainedAction(owner)
{
}

// Like the setters below, an equal value returns early, which also ends the loop when a client
// writes the same value back. A real change makes the links re-read all properties, not just this
// one.
void TCustomAction::SetCaption(const AnsiString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    Change();
}

void TCustomAction::SetChecked(bool value)
{
    // FChecking ignores calls that come back from a client while this one is still notifying, even
    // if they ask for the opposite value.
    if (FChecked == value || FChecking)
        return;
    FChecking = true;
    FChecked = value;
    // One checked action per group of a list.
    if (value && FGroupIndex > 0 && GetActionList() != nullptr) {
        TCustomActionList* list = GetActionList();
        // Say A and B share group 1 and A is checked. Checking B sets B, then calls
        // A.SetChecked(false), which skips this block because its value is false, and tells A's
        // clients. B's clients hear last, through the Change below.
        for (Integer i = 0; i < list->ActionCount(); ++i) {
            // A list may also hold contained actions that have no checked state; the cast passes
            // them over.
            auto* other = dynamic_cast<TCustomAction*>(list->Actions(i));
            if (other != nullptr && other != this && other->FGroupIndex == FGroupIndex)
                other->SetChecked(false);
        }
    }
    Change();
    FChecking = false;
}

void TCustomAction::SetEnabled(bool value)
{
    if (FEnabled == value)
        return;
    FEnabled = value;
    Change();
}

void TCustomAction::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    Change();
}

void TCustomAction::SetHint(const AnsiString& value)
{
    if (FHint == value)
        return;
    FHint = value;
    Change();
}

void TCustomAction::SetImageIndex(Integer value)
{
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    Change();
}

void TCustomAction::SetShortCut(TShortCut value)
{
    if (FShortCut == value)
        return;
    FShortCut = value;
    Change();
}

void TCustomAction::SetGroupIndex(Integer value)
{
    if (FGroupIndex == value)
        return;
    FGroupIndex = value;
    // A checked action entering a group must win over the one checked there. FChecked is dropped
    // first because SetChecked(true) would otherwise return at its equality test. Moving a checked
    // action from group 0 to 2 thus clears the checked action of group 2.
    if (FChecked && FGroupIndex > 0) {
        FChecked = false;
        SetChecked(true);
    }
    Change();
}

void TCustomAction::SetHelpContext(Integer value)
{
    if (FHelpContext == value)
        return;
    FHelpContext = value;
    Change();
}

bool TCustomAction::Execute()
{
    // A disabled action does nothing, whoever asks: a stale menu or a shortcut.
    Update();
    // Tested after Update, so an OnUpdate handler decides with the program's present state, not
    // that of the last idle pass.
    if (!FEnabled)
        return false;
    // A checked action in a group stays checked when run again, as a radio button does; in group 0
    // it toggles off. This precedes the handlers, so they see the new state.
    if (FAutoCheck && !(FChecked && FGroupIndex > 0))
        SetChecked(!FChecked);
    // The result tells whether a handler took the command; an auto-check alone does not make it
    // true.
    return TContainedAction::Execute();
}

bool TCustomAction::Update()
{
    const bool handled = TContainedAction::Update();
    // Applies when no update handler took the action and neither it nor its list has an OnExecute.
    // It only disables; enabling again is left to a SetEnabled call, for example from OnUpdate.
    if (!handled && FDisableIfNoHandler && !OnExecute && !(GetActionList() && GetActionList()->OnExecute))
        SetEnabled(false);
    return handled;
}

bool TCustomAction::DoHint(AnsiString&)
{
    return true;
}

namespace
{
// The defaults must match the field initialisers in the class. A value equal to its default counts
// as not needing to be written, so a mismatch would lose it: ImageIndex starts at -1 and Enabled
// and Visible at true, and the same values stand here.
template <typename T>
void DescribeCustomAction(TClassTables& t)
{
    t.Property("Caption", &TCustomAction::GetCaption, &TCustomAction::SetCaption);
    t.Property("AutoCheck", &TCustomAction::GetAutoCheck, &TCustomAction::SetAutoCheck).Default(false);
    t.Property("Checked", &TCustomAction::GetChecked, &TCustomAction::SetChecked).Default(false);
    t.Property("Enabled", &TCustomAction::GetEnabled, &TCustomAction::SetEnabled).Default(true);
    t.Property("GroupIndex", &TCustomAction::GetGroupIndex, &TCustomAction::SetGroupIndex).Default(0);
    t.Property("HelpContext", &TCustomAction::GetHelpContext, &TCustomAction::SetHelpContext).Default(0);
    t.Property("Hint", &TCustomAction::GetHint, &TCustomAction::SetHint);
    t.Property("ImageIndex", &TCustomAction::GetImageIndex, &TCustomAction::SetImageIndex).Default(-1);
    t.Property("ShortCut", &TCustomAction::GetShortCut, &TCustomAction::SetShortCut).Default(0);
    t.Property("Visible", &TCustomAction::GetVisible, &TCustomAction::SetVisible).Default(true);
    t.Property("Category", &TContainedAction::GetCategory, &TContainedAction::SetCategory);
    t.Field("OnExecute", &TBasicAction::OnExecute);
    t.Field("OnUpdate", &TBasicAction::OnUpdate);
}
}  // namespace

IMPLEMENT_CLASS(TCustomAction)

TAction::TAction(TComponent* owner) : TCustomAction(owner)
{
}

template <>
void ClassDescription<TAction>::Describe(TClassTables& t)
{
    DescribeCustomAction<TAction>(t);
}
IMPLEMENT_CLASS(TAction)

THintAction::THintAction(TComponent* owner) : TCustomAction(owner)
{
}

// Adds no published properties, unlike TAction, which publishes the TCustomAction set.
template <>
void ClassDescription<THintAction>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(THintAction)

// --- TCustomActionList --------------------------------------------------------------------

TCustomActionList::TCustomActionList(TComponent* owner) : TComponent(owner)
{
    LiveLists().push_back(this);
}

// Leaves the live lists first, so the idle update no longer finds it. The actions are not deleted,
// only detached; otherwise their destructors would call RemoveAction on a dead list.
TCustomActionList::~TCustomActionList()
{
    auto& lists = LiveLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    for (TContainedAction* action : FActions)
        action->FActionList = nullptr;
    FActions.clear();
}

TContainedAction* TCustomActionList::Actions(Integer index) const
{
    // Valid indexes run from 0 to ActionCount() - 1. The test is made on the signed value, before
    // the cast would turn -1 into a huge index.
    if (index < 0 || index >= ActionCount())
        throw EListError(Format(SListIndexError, {index}));
    return FActions[std::size_t(index)];
}

void TCustomActionList::SetImages(TCustomImageList* value)
{
    // The old image list must stop notifying this one before the pointer to it is replaced.
    if (FImages != nullptr)
        FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages != nullptr)
        FImages->FreeNotification(this);
}

// A handler has to set handled itself. Left false, or with no handler assigned, the action goes on
// to its own OnExecute.
bool TCustomActionList::ExecuteAction(TBasicAction* action)
{
    bool handled = false;
    if (OnExecute)
        OnExecute(action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action)
{
    bool handled = false;
    if (OnUpdate)
        OnUpdate(action, handled);
    return handled;
}

// An update handler may remove or free actions, so the walk uses a copy and skips those no longer
// in FActions.
void TCustomActionList::UpdateActions()
{
    for (TContainedAction* action : std::vector<TContainedAction*>(FActions))
        if (std::find(FActions.begin(), FActions.end(), action) != FActions.end())
            action->Update();
}

bool TCustomActionList::IsShortCut(TShortCut shortCut)
{
    // Zero is the value of an action without a shortcut, so searching for it would match the first
    // such action.
    if (shortCut == 0)
        return false;
    for (TContainedAction* contained : std::vector<TContainedAction*>(FActions)) {
        auto* action = dynamic_cast<TCustomAction*>(contained);
        if (action == nullptr || action->GetShortCut() != shortCut)
            continue;
        // Brings the enabled state up to date before it is tested.
        action->Update();
        // The first match decides: if it is disabled, a later action with the same shortcut is not
        // tried.
        if (!action->GetEnabled())
            return false;
        action->Execute();
        // Returned whatever Execute answered, so the key counts as used even when no handler took
        // the command.
        return true;
    }
    return false;
}

void TCustomActionList::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // The image list is going away, so the pointer must not outlast it.
    if (operation == opRemove && component == FImages)
        FImages = nullptr;
}

void TCustomActionList::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Actions of this list that another component owns are left out, so root reports just its own.
    for (TContainedAction* action : FActions)
        if (action->Owner() == root)
            proc(action);
}

// Does not look at a former list; SetActionList has already taken the action out of it.
void TCustomActionList::AddAction(TContainedAction* action)
{
    if (std::find(FActions.begin(), FActions.end(), action) == FActions.end())
        FActions.push_back(action);
    action->FActionList = this;
    if (OnChange)
        OnChange(this);
}

void TCustomActionList::RemoveAction(TContainedAction* action)
{
    FActions.erase(std::remove(FActions.begin(), FActions.end(), action), FActions.end());
    // Cleared before OnChange, so a handler sees the list and the action agree.
    action->FActionList = nullptr;
    if (OnChange)
        OnChange(this);
}

template <>
void ClassDescription<TCustomActionList>::Describe(TClassTables& t)
{
    t.Property("Images", &TCustomActionList::GetImages, &TCustomActionList::SetImages);
    t.Field("OnExecute", &TCustomActionList::OnExecute);
    t.Field("OnUpdate", &TCustomActionList::OnUpdate);
    t.Field("OnChange", &TCustomActionList::OnChange);
}
IMPLEMENT_CLASS(TCustomActionList)

TActionList::TActionList(TComponent* owner) : TCustomActionList(owner)
{
}
IMPLEMENT_CLASS(TActionList)

// --- Idle and start-up --------------------------------------------------------------------

const std::vector<TCustomActionList*>& ActionLists()
{
    // This is the live vector, not a copy; code that runs handlers while walking it needs the
    // precaution taken in UpdateActionsAtIdle.
    return LiveLists();
}

void UpdateActionsAtIdle()
{
    // Handlers may create or destroy whole lists, so the copy and the membership test are repeated
    // at this level.
    for (TCustomActionList* list : std::vector<TCustomActionList*>(LiveLists()))
        if (std::find(LiveLists().begin(), LiveLists().end(), list) != LiveLists().end())
            list->UpdateActions();
}

void InitializeActions()
{
    RegisterClasses({ClassOf<TAction>(), ClassOf<TActionList>()});
}
