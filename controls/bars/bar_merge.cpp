/*
 * Merges toolbars by copying item links from one bar into another, and undoes it by deleting the
 * copies. MergeCore and UnMergeCore keep both ends of the relation in the bars' TdxBarMergeData,
 * while MergeItemLinks and UnmergeItemLinks work on the links. On top of these the manager takes
 * merges apart for customizing, rebuilds them from saved lists, and follows the active MDI child,
 * merging or releasing its main menu. A bar made for merging deletes itself once its last merged
 * bar has left, so a caller must not touch such a target after unmerging.
 */
#include "controls/bars/bar_merge.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_mdi_system_menu.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/free_notificator.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/forms/control.h"
#include "platform/user/menus.h"

#include <algorithm>

namespace {

constexpr std::string_view SMergeIntoMerged = "You cannot merge a toolbar with a toolbar that is already merged";
constexpr std::string_view SCannotMerge = "You cannot merge with the specified toolbar";
constexpr std::string_view SAlreadyMerged = "The '%s' toolbar is already merged with the '%s' toolbar";
constexpr std::string_view SHasMergedBars = "The '%s' toolbar has merged toolbars";
constexpr std::string_view SCannotUnmerge = "You cannot unmerge the specified toolbar";
constexpr std::string_view SNotMerged = "The '%s' toolbar is not merged";
constexpr std::string_view SNotMergedWith = "The '%s' toolbar is not merged with the '%s' toolbar";

// Set by MergeCore just before the links are copied and cleared on both its normal and its
// throwing exit. UnmergeItemLinks later finds the copies by the bar recorded in them.
TdxBar* gMergingBar = nullptr;

// Two links merge into one sub-menu when each item accepts the other.
bool ItemsAcceptEachOther(TdxBarItem* a, TdxBarItem* b)
{
    return a != nullptr && b != nullptr && a->CanMergeWith(b) && b->CanMergeWith(a);
}

// Runs action inside an update of manager (when there is one).
template <typename Action>
void InManagerUpdate(TdxBarManager* manager, Action action)
{
    // The update is closed on the throwing path too, before the exception goes on, so a failing
    // action cannot leave the manager inside BeginUpdate.
    if (manager != nullptr)
        manager->BeginUpdate();
    try {
        action();
    } catch (...) {
        if (manager != nullptr)
            manager->EndUpdate();
        throw;
    }
    if (manager != nullptr)
        manager->EndUpdate();
}

void Erase(std::vector<TdxBar*>& list, TdxBar* bar)
{
    // Takes out every occurrence, since a saved list may hold the same bar twice; a bar that is
    // not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), bar), list.end());
}

} // namespace

TdxBar* MergingBar()
{
    return gMergingBar;
}

namespace {
// The platform has no MDI client: the active child is the state the program (or a test) keeps for
// the main menu bar's system buttons.
bool IsMaximizedChild(HWND child)
{
    // Only the tracked active child can count as maximized. While the active child changes, the
    // one being left reads as not maximized, because ActiveMDIChild already names the new window.
    return child != nullptr && TdxBarControl::ActiveMDIChild.Window == child && TdxBarControl::ActiveMDIChild.Maximized;
}
} // namespace

// --- Merge data ----------------------------------------------------------------------------------

TdxBarMergeData::TdxBarMergeData() = default;

TdxBarMergeData::~TdxBarMergeData()
{
    // Unsubscribing needs FNotificator, which is still there because members are destroyed after
    // this body.
    ClearSavedBars();
}

void TdxBarMergeData::SavedBarFreed(TComponent* component)
{
    // The cast holds because nothing but the bars of FSavedBars is ever subscribed.
    Erase(FSavedBars, static_cast<TdxBar*>(component));
}

// QueueWhenDestroyed is not copied and keeps the receiver's value. The source must be another
// object, because the saved list here is cleared before the source's is read.
void TdxBarMergeData::Assign(const TdxBarMergeData& source)
{
    CreatedByMerging = source.CreatedByMerging;
    MergedWith = source.MergedWith;
    VisibleBeforeMerging = source.VisibleBeforeMerging;
    MergedBars = source.MergedBars;
    ClearSavedBars();
    FSavedBars = source.FSavedBars;
    // Each object builds its own notificator: the callback captures this and has to edit this
    // object's list, so one taken over from the source would update the wrong list.
    if (!FSavedBars.empty()) {
        if (FNotificator == nullptr) {
            FNotificator = std::make_unique<TcxFreeNotificator>(nullptr);
            FNotificator->OnFreeNotification = TcxFreeNotificationEvent([this](TComponent* freed) { SavedBarFreed(freed); });
        }
        for (TdxBar* bar : FSavedBars)
            FNotificator->Subscribe(bar);
    }
}

// Bars are appended in the order they were merged, so Remerge repeats the merges in the same
// sequence. Earlier saved bars stay in the list, and MergedBars is left as it is.
void TdxBarMergeData::SaveMergedBars(std::vector<TdxBar*>* list)
{
    if (list != nullptr) {
        list->insert(list->end(), MergedBars.begin(), MergedBars.end());
        return;
    }
    if (FNotificator == nullptr) {
        FNotificator = std::make_unique<TcxFreeNotificator>(nullptr);
        FNotificator->OnFreeNotification = TcxFreeNotificationEvent([this](TComponent* freed) { SavedBarFreed(freed); });
    }
    for (TdxBar* bar : MergedBars) {
        FSavedBars.push_back(bar);
        FNotificator->Subscribe(bar);
    }
}

void TdxBarMergeData::ClearSavedBars()
{
    // The notificator is made on first need, so it may not exist yet. Once made it is kept for the
    // next save.
    if (FNotificator != nullptr)
        for (TdxBar* bar : FSavedBars)
            FNotificator->Unsubscribe(bar);
    FSavedBars.clear();
}

// --- Links ---------------------------------------------------------------------------------------

void MergeItemLinks(TdxBarItemLinks* target, TdxBarItemLinks* source)
{
    // The recursive call below passes child lists unchecked, so null is handled here. Merging a
    // list into itself would insert into the very list being walked.
    if (target == nullptr || source == nullptr || target == source)
        return;
    TdxBarManager* manager = target->GetBarManager();
    const Integer count = source->Count();
    // The count is taken once, so links added to source on the way are not visited; the second
    // test ends the walk early if source shrinks.
    for (Integer i = 0; i < count && i < source->Count(); ++i) {
        TdxBarItemLink* link = source->GetLink(i);
        TdxBarItem* item = link->GetItem();
        if (item == nullptr)
            continue;
        TdxBarItemMergeKind kind = item->GetMergeKind();
        Integer index = -1;
        if (kind == mkMergeByCaption) {
            const AnsiString caption = link->GetCaption();
            // There is no break, so of several matching links the last one wins. Both items must
            // be of the caption kind and accept each other.
            for (Integer j = 0; j < target->Count(); ++j) {
                TdxBarItem* other = target->GetLink(j)->GetItem();
                if (other != nullptr && other->GetMergeKind() == mkMergeByCaption &&
                    target->GetLink(j)->GetCaption() == caption && ItemsAcceptEachOther(other, item))
                    index = j;
            }
        }
        // A caption item without a partner ends up here as well and is added like a new one, as
        // does every other kind except mkNone.
        if (kind != mkNone && index < 0) {
            // After the last link whose order is the greatest not above the source's.
            Integer best = -1;
            Integer bestOrder = 0;
            for (Integer j = 0; j < target->Count(); ++j) {
                TdxBarItem* other = target->GetLink(j)->GetItem();
                if (other == nullptr || other->GetMergeOrder() > item->GetMergeOrder())
                    continue;
                // The >= lets a later link of equal order win. With target orders 0, 10, 20, 20,
                // 30 and a source order of 20, best becomes 3 and the link goes to index 4, behind
                // both 20s. If the target is empty or all its orders are higher, best stays -1 and
                // the index is 0.
                if (best < 0 || other->GetMergeOrder() >= bestOrder) {
                    best = j;
                    bestOrder = other->GetMergeOrder();
                }
            }
            index = best + 1;
            kind = mkAdd;
        }
        // The checks that follow come after the event on purpose: whatever kind and index stand by
        // then must fit the target as it is now, otherwise the link is skipped as mkNone. For
        // mkAdd an index equal to Count is still valid and appends.
        if (manager != nullptr && manager->OnMergeItemLink)
            manager->OnMergeItemLink(manager, target, source, link, kind, index);
        if (index < 0)
            kind = mkNone;
        else if (kind == mkMergeByCaption &&
                 (index >= target->Count() || !ItemsAcceptEachOther(target->GetLink(index)->GetItem(), item)))
            kind = mkNone;
        else if (kind == mkAdd && index > target->Count())
            kind = mkNone;
        // A caption match adds no link at this level; the two sub-menus are merged recursively
        // instead. The target's own item stays, which is why unmerging has to search sub-menus
        // too.
        if (kind == mkMergeByCaption) {
            MergeItemLinks(target->GetLink(index)->GetItem()->GetChildLinks(), item->GetChildLinks());
        } else if (kind == mkAdd) {
            auto* added = static_cast<TdxBarItemLink*>(target->Insert(index));
            added->Assign(link);
        }
    }
}

void UnmergeItemLinks(TdxBarItemLinks* links, TdxBar* bar)
{
    if (links == nullptr)
        return;
    // Goes backwards so that a deletion does not shift links still to be visited. The index is
    // tested again because one step may remove more than one link.
    for (Integer i = links->Count() - 1; i >= 0; --i) {
        if (i >= links->Count())
            continue;
        TdxBarItemLink* link = links->GetLink(i);
        // A merged link is deleted whole, without descending into its item. Other links stay, but
        // their sub-menus may hold copies; comparing with links stops an item whose child list is
        // this same list from recursing endlessly.
        if (link->CreatedFromMergingWith != nullptr && (bar == nullptr || link->CreatedFromMergingWith == bar))
            delete link;
        else if (link->GetItem() != nullptr && link->GetItem()->GetChildLinks() != links)
            UnmergeItemLinks(link->GetItem()->GetChildLinks(), bar);
    }
}

// --- Bars ----------------------------------------------------------------------------------------

void TdxBar::Merge(TdxBar* bar)
{
    MergeCore(bar, true);
}

void TdxBar::UnMerge(TdxBar* bar)
{
    UnMergeCore(bar, true);
}

// Checks everything before changing anything. Merging stays one level deep: the target may not
// itself be merged, and the source may not hold merged bars. A source merged elsewhere is moved
// here.
void TdxBar::MergeCore(TdxBar* bar, bool storeVisibility)
{
    if (FMergeData->MergedWith != nullptr)
        throw Exception(AnsiString(SMergeIntoMerged));
    if (bar == nullptr || bar == this)
        throw Exception(AnsiString(SCannotMerge));
    if (bar->FMergeData->MergedWith == this)
        throw Exception(Format(SAlreadyMerged, {bar->GetCaption(), FCaption}));
    if (!bar->FMergeData->MergedBars.empty())
        throw Exception(Format(SHasMergedBars, {bar->GetCaption()}));
    // Moving releases the bar from its old target without showing it in between. The old target
    // may delete itself in this call if it was made for merging and this was its last bar.
    const bool wasMerged = bar->FMergeData->MergedWith != nullptr;
    if (wasMerged)
        bar->FMergeData->MergedWith->UnMergeCore(bar, false);
    TdxBarManager* manager = GetBarManager();
    gMergingBar = bar;
    bar->FMergeData->MergedWith = this;
    FMergeData->MergedBars.push_back(bar);
    try {
        InManagerUpdate(manager, [&] { MergeItemLinks(FItemLinks.get(), bar->FItemLinks.get()); });
        // A moved bar is hidden already, so storing its visibility now would record false and lose
        // the real value. The first merge's value is kept instead, and it must be read before the
        // bar is hidden below.
        if (!wasMerged && storeVisibility)
            bar->FMergeData->VisibleBeforeMerging = bar->GetVisible();
        bar->SetVisibleKeepingFormSize(false);
    } catch (...) {
        gMergingBar = nullptr;
        throw;
    }
    gMergingBar = nullptr;
}

// A null bar releases all merged bars. The object may be deleted on return, so nothing of it may
// be used afterwards.
void TdxBar::UnMergeCore(TdxBar* bar, bool restoreVisibility)
{
    if (bar == this)
        throw Exception(AnsiString(SCannotUnmerge));
    if (bar != nullptr && bar->FMergeData->MergedWith == nullptr)
        throw Exception(Format(SNotMerged, {bar->GetCaption()}));
    if (bar != nullptr && bar->FMergeData->MergedWith != this)
        throw Exception(Format(SNotMergedWith, {bar->GetCaption(), FCaption}));
    std::vector<TdxBar*>& merged = FMergeData->MergedBars;
    if (!merged.empty()) {
        InManagerUpdate(GetBarManager(), [&] { UnmergeItemLinks(FItemLinks.get(), bar); });
        // The leaving bars are copied out first because Erase changes merged inside the loop. When
        // all leave, the last merged goes first.
        std::vector<TdxBar*> leaving;
        if (bar != nullptr)
            leaving.push_back(bar);
        else
            leaving.assign(merged.rbegin(), merged.rend());
        for (TdxBar* one : leaving) {
            one->FMergeData->MergedWith = nullptr;
            Erase(merged, one);
            if (restoreVisibility)
                one->SetVisibleKeepingFormSize(one->FMergeData->VisibleBeforeMerging);
        }
    }
    // Also reached when the list was empty from the start. The queue entry has to be made before
    // the delete, since it copies this bar's merge data.
    if (merged.empty() && FMergeData->CreatedByMerging) {
        TdxBarManager* manager = GetBarManager();
        if (manager != nullptr && FMergeData->QueueWhenDestroyed)
            manager->QueueMergeData(this);
        delete this;
    }
}

void TdxBar::UnMergeManagerBars(TdxBarManager* manager, bool restoreVisibility)
{
    // A bar made for merging frees itself with its last merged bar: only after the walk.
    const bool created = FMergeData->CreatedByMerging;
    // With the flag off, UnMergeCore cannot delete this bar in the middle of the loop. The list is
    // copied because each call removes its bar from the original; a null manager matches every
    // bar.
    FMergeData->CreatedByMerging = false;
    const std::vector<TdxBar*> merged = FMergeData->MergedBars;
    try {
        for (auto it = merged.rbegin(); it != merged.rend(); ++it)
            if (manager == nullptr || (*it)->GetBarManager() == manager)
                UnMergeCore(*it, restoreVisibility);
    } catch (...) {
        FMergeData->CreatedByMerging = created;
        throw;
    }
    // The flag goes back before queuing, so the queued copy carries it as well. If bars of another
    // manager remain merged, the bar lives on.
    FMergeData->CreatedByMerging = created;
    if (created && FMergeData->MergedBars.empty()) {
        if (FMergeData->QueueWhenDestroyed && GetBarManager() != nullptr)
            GetBarManager()->QueueMergeData(this);
        delete this;
    }
}

void TdxBar::Remerge()
{
    // The list is copied and cleared before merging, so the next Remerge does not take the same
    // bars again.
    std::vector<TdxBar*> saved;
    for (Integer i = 0; i < FMergeData->GetSavedBarCount(); ++i)
        saved.push_back(FMergeData->GetSavedBar(i));
    FMergeData->ClearSavedBars();
    // Visibility is stored only for bars of this manager. UnmergeForCustomizing shows just its own
    // manager's bars again, so a foreign bar may still be hidden, and storing that would overwrite
    // its true earlier state.
    for (TdxBar* bar : saved)
        MergeCore(bar, bar->GetBarManager() == GetBarManager());
}

void TdxBar::SetVisibleKeepingFormSize(bool value)
{
    // A form here never resizes itself for its docked bars (the dock sites take the space from its
    // client area), so an MDI child keeps its size by itself: only the visibility changes.
    if (value != GetVisible())
        SetVisible(value);
}

// --- The manager's merging -----------------------------------------------------------------------

void TdxBarManager::QueueMergeData(TdxBar* bar)
{
    auto copy = std::make_unique<TdxBarMergeData>();
    copy->Assign(*bar->GetMergeData());
    // UnmergeForCustomizing walks the bars from last to first, so inserting at the front restores
    // their order: bar 5 is queued, then bar 3 before it, and RemergeAfterCustomizing rebuilds 3
    // first.
    FMergeQueue.insert(FMergeQueue.begin(), std::move(copy));
}

TdxBar* TdxBarManager::CreateMergeBar()
{
    TdxBar* bar = FBars->AddBar();
    bar->GetMergeData()->CreatedByMerging = true;
    TdxDockRows* rows = FBars->GetDockControl(dsTop);
    // Rows count from 0, so RowCount is the first free one: with two rows in use the bar opens row
    // 2.
    const Integer row = rows != nullptr ? rows->RowCount() : 0;
    bar->DockToStyle(dsTop, row, 0);
    bar->SetVisible(true);
    return bar;
}

void TdxBarManager::UnmergeForCustomizing(TdxBarManager* manager, bool saveForRemerge)
{
    // Collected beforehand because unmerging clears the merged-with pointer. Visibility returns in
    // the last loop, after all the unmerging, which is why false is passed below.
    std::vector<TdxBar*> bars;
    for (Integer i = 0; i < FBars->GetCount(); ++i) {
        TdxBar* merged = FBars->GetBar(i);
        TdxBar* target = merged->GetMergedWith();
        if (target != nullptr && target->GetBarManager() == this)
            bars.push_back(merged);
    }
    // Unmerging can delete a bar made for merging, hence the backward walk and the repeated index
    // test.
    for (Integer i = FBars->GetCount() - 1; i >= 0; --i) {
        if (i >= FBars->GetCount())
            continue;
        TdxBar* bar = FBars->GetBar(i);
        if (bar->GetMergeData()->MergedBars.empty())
            continue;
        // Must come before the unmerging, which empties MergedBars.
        if (saveForRemerge)
            bar->GetMergeData()->SaveMergedBars(nullptr);
        if (bar->IsCreatedByMerging())
            bar->GetMergeData()->QueueWhenDestroyed = true;
        bar->UnMergeManagerBars(manager, false);
    }
    for (TdxBar* bar : bars)
        bar->SetVisibleKeepingFormSize(bar->GetMergeData()->VisibleBeforeMerging);
}

void TdxBarManager::RemergeAfterCustomizing()
{
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        FBars->GetBar(i)->Remerge();
    while (!FMergeQueue.empty()) {
        std::unique_ptr<TdxBarMergeData> entry = std::move(FMergeQueue.front());
        FMergeQueue.erase(FMergeQueue.begin());
        // An entry has no saved bars when they were freed meanwhile or when nothing was to be
        // saved; no empty bar is made for it.
        if (entry->GetSavedBarCount() == 0)
            continue;
        TdxBar* bar = CreateMergeBar();
        // Entries are queued once MergedBars is empty, so this brings over just the saved bars,
        // which Remerge then merges into the new bar.
        bar->GetMergeData()->Assign(*entry);
        bar->GetMergeData()->CreatedByMerging = true;
        bar->GetMergeData()->QueueWhenDestroyed = false;
        bar->SetCaption(entry->GetSavedBar(0)->GetCaption());
        bar->Remerge();
    }
}

TdxBarManager* TdxBarManager::FindChildManager(HWND child) const
{
    TWinControl* control = child != nullptr ? FindControl(child) : nullptr;
    return control != nullptr ? FindBarManagerOfOwner(control) : nullptr;
}

// The old child leaves before the new one is merged, so the two menus are never mixed.
// FActiveMDIChild is set last: after a throw it still names the old child, and the next call sees
// the change again.
void TdxBarManager::CheckActiveMDIChild()
{
    HWND active = TdxBarControl::ActiveMDIChild.Window;
    const bool wasMaximized = FActiveMDIChildMaximized;
    FActiveMDIChildMaximized = IsMaximizedChild(active);
    BeginUpdate();
    try {
        if (active != FActiveMDIChild) {
            MergeMDIChild(1, FActiveMDIChild);
            MergeMDIChild(0, active);
        } else if (wasMaximized != FActiveMDIChildMaximized) {
            MergeMDIChild(2, active);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (wasMaximized != FActiveMDIChildMaximized && FMainMenuBar != nullptr)
        if (TdxBarControl* window = FMainMenuBar->GetBarControl())
            window->RepaintBar();
    FActiveMDIChild = active;
}

// Returns 1 to merge, 2 to unmerge and 0 to leave things alone. With FAlwaysMerge a state change
// gives 0, as the menu is merged already; without it, activating a child that is not maximized
// gives 0 and restoring a maximized one gives 2.
Integer TdxBarManager::MergeDecision(Integer kind, HWND child) const
{
    const bool maximized = IsMaximizedChild(child);
    if (kind == 2 && FAlwaysMerge)
        return 0;
    if ((kind == 0 || kind == 2) && (FAlwaysMerge || maximized))
        return 1;
    if (kind == 1 || (kind == 2 && !maximized))
        return 2;
    return 0;
}

void TdxBarManager::MergeMDIChild(Integer kind, HWND child)
{
    TdxBarManager* childManager = FindChildManager(child);
    const Integer decision = MergeDecision(kind, child);
    TdxBar* childMenu = childManager != nullptr ? childManager->GetMainMenuBar() : nullptr;
    if (FMainMenuBar != nullptr && childMenu != nullptr) {
        const bool maximized = IsMaximizedChild(child);
        // The system item follows the maximized state and not the decision: with FAlwaysMerge a
        // state change gives decision 0 but still adds or removes the item.
        if ((kind == 0 || kind == 2) && maximized)
            AddSystemMenuItem(child);
        else if (kind == 1 || (kind == 2 && !maximized))
            RemoveSystemMenuItem();
        if (decision == 1) {
            if (OnMenuMerge) {
                // With a handler the program does the merging itself. The child's menu is only
                // marked and never enters MergedBars, so the unmerge branch has to clear the mark
                // by hand.
                TdxBarMergeData* data = childMenu->GetMergeData();
                data->MergedWith = FMainMenuBar;
                data->VisibleBeforeMerging = childMenu->GetVisible();
                OnMenuMerge(this, childManager, true);
                childMenu->SetVisibleKeepingFormSize(false);
            } else if (childMenu->GetMergedWith() != FMainMenuBar) {
                FMainMenuBar->Merge(childMenu);
            }
        } else if (decision == 2) {
            // Copied before UnMergeManagerBars empties the list. The bars are shown again only
            // after the handler has run.
            std::vector<TdxBar*> collected = FMainMenuBar->GetMergeData()->MergedBars;
            FMainMenuBar->UnMergeManagerBars(nullptr, false);
            if (OnMenuMerge) {
                OnMenuMerge(this, childManager, false);
                // The child's menu was only marked as merged: it comes back here as well.
                TdxBarMergeData* data = childMenu->GetMergeData();
                if (data->MergedWith == FMainMenuBar) {
                    data->MergedWith = nullptr;
                    if (std::find(collected.begin(), collected.end(), childMenu) == collected.end())
                        collected.push_back(childMenu);
                }
            }
            for (TdxBar* bar : collected)
                bar->SetVisibleKeepingFormSize(bar->GetMergeData()->VisibleBeforeMerging);
        }
    }
    if (OnMerge && childManager != nullptr && decision != 0)
        OnMerge(this, childManager, decision == 1);
    // These handlers are called for every change, even when the decision is 0 or the child has no
    // manager.
    TdxBarMergeEventArgs args{kind, child};
    FMergeHandlers.CallHandlers(this, &args);
}

void TdxBarManager::AddSystemMenuItem(HWND child)
{
    // The active child's state tells whether it has a system menu; another window is asked.
    const bool hasMenu = child == TdxBarControl::ActiveMDIChild.Window ? TdxBarControl::ActiveMDIChild.HasSystemMenu
                                                                       : GetSystemMenu(child, false) != nullptr;
    if (FMainMenuBar == nullptr || child == nullptr || !hasMenu)
        return;
    auto* item = new TSystemMenuSubItem(Owner());
    item->SetWindow(child);
    TdxBarItemLink* link = FMainMenuBar->GetItemLinks()->AddItem(item);
    // RemoveSystemMenuItem looks at the first link alone, so the item has to be put in front.
    link->SetIndex(0);
    FSystemMenuItem = item;
}

void TdxBarManager::RemoveSystemMenuItem()
{
    if (FMainMenuBar == nullptr || FMainMenuBar->GetItemLinks()->Count() == 0)
        return;
    TdxBarItemLink* first = FMainMenuBar->GetItemLinks()->GetLink(0);
    if (auto* item = dynamic_cast<TSystemMenuSubItem*>(first->GetItem())) {
        // The link goes before its item, and the item is freed only if it is the one this manager
        // remembers having made.
        delete first;
        if (item == FSystemMenuItem) {
            FSystemMenuItem = nullptr;
            delete item;
        }
    }
}
