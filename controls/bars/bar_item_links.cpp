/*
 * Holds the links of one bar or menu and derives from them three narrowing lists that the window
 * and the keyboard searches read. Adding or freeing a link passes through Notify, which maintains
 * the recent order and takes leaving links out of the lists, and through Update, which rebuilds
 * the lists and tells the manager, the window and OnChange. Steps that belong together are
 * bracketed by BeginUpdate and EndUpdate so that one rebuild covers them. Menu options are kept
 * apart from the links and resolved from the assigned value, through the parent menus, to the
 * owner's default.
 */
#include "controls/bars/bar_item_links.h"

#include "controls/bars/bar_control.h"

#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_action_link.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "platform/classes/class_cast.h"
#include "platform/forms/actions.h"
#include "platform/rtl/char_case.h"
#include "platform/user/keyboard_layout.h"

#include <algorithm>

template <> void ClassDescription<TdxBarItemLinks>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarItemLinks)

TdxBarItemLinks::TdxBarItemLinks(TdxBarManager* manager, IdxBarLinksOwner* owner)
    : TCollection(ClassOf<TdxBarItemLink>()), FBarManager(manager), FOwner(owner),
      FItemOptions(std::make_unique<TdxBarItemOptions>(this))
{
}

TdxBarItemLinks::~TdxBarItemLinks()
{
    // A bar window still showing the links lets go of them (and of its item controls) first.
    if (BarControl != nullptr)
        BarControl->SetItemLinks(nullptr);
    FPresent.clear();
    FShowable.clear();
    FShown.clear();
    // No EndUpdate follows, so clearing the links sets off no Update, and thus no rebuild or
    // notice from a collection that is going away.
    BeginUpdate();
    Clear();
}

// Updates are not held back here; Update skips the rebuild by itself as long as the manager
// reports that it is being destroyed.
void TdxBarItemLinks::ClearAsManagerGoes()
{
    FRecentOrder.clear();
    FPresent.clear();
    FShowable.clear();
    FShown.clear();
    Clear();
}

bool TdxBarItemLinks::IsLoading() const
{
    return (FOwner != nullptr && FOwner->IsOwnerLoading()) || (FBarManager != nullptr && FBarManager->IsLoading());
}

TdxBarItemLink* TdxBarItemLinks::AddItem(TdxBarItem* item)
{
    // The bracket spans both steps, so the lists are rebuilt when the link already has its item;
    // RebuildLists passes over a link without one.
    BeginUpdate();
    TdxBarItemLink* link = nullptr;
    try {
        link = AddLink();
        link->SetItem(item);
    } catch (...) {
        // SetItem raises when the owner refuses the item. The empty link goes before the error
        // travels on, and EndUpdate must still run or the collection would stay locked.
        if (link != nullptr && link->Collection() == this)
            delete link;
        EndUpdate();
        throw;
    }
    EndUpdate();
    return link;
}

TdxBarItemLink* TdxBarItemLinks::AddNewItem(TClass itemClass)
{
    TdxBarItem* item = FBarManager->CreateItem(itemClass);
    try {
        return AddItem(item);
    } catch (...) {
        // The item is made before its link, so a refusal by the owner would otherwise leave it in
        // the manager without a place.
        delete item;
        throw;
    }
}

Integer TdxBarItemLinks::IndexOf(const TdxBarItemLink* link) const
{
    return link != nullptr && link->Collection() == this ? link->Index() : -1;
}

// The comparison is exact, case included, and the first match in list order wins.
Integer TdxBarItemLinks::IndexOfItemName(std::string_view name) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (GetLink(i)->GetItem() != nullptr && GetLink(i)->GetItem()->Name() == name)
            return i;
    return -1;
}

void TdxBarItemLinks::MoveLink(Integer from, Integer to)
{
    // Indexes outside the list are ignored, and an unchanged place causes no update. The target is
    // the final index: moving 0 to 2 in A, B, C gives B, C, A.
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    BeginUpdate();
    GetLink(from)->SetIndex(to);
    EndUpdate();
}

// Turns the item names read with the links into pointers, so the items must exist by now. A name
// is cleared even when no item bears it; such a link keeps the item it had.
void TdxBarItemLinks::ResolveLoadedItemNames()
{
    for (Integer i = 0; i < Count(); ++i) {
        TdxBarItemLink* link = GetLink(i);
        if (link->LoadedItemName.empty())
            continue;
        TdxBarItem* item = FBarManager->FindItemByName(link->LoadedItemName);
        link->LoadedItemName.clear();
        if (item != nullptr && link->FItem != item) {
            // The field is set directly instead of through SetItem, so both sides are kept in step
            // by hand: the link is detached first and entered in the new item's list below.
            link->DetachItem();
            link->FItem = item;
            // A command stands on a few bars and menus: room for them at its first link saves the
            // vector's growing step by step for each of a form's thousands of commands.
            if (item->FLinks.capacity() == 0)
                item->FLinks.reserve(4);
            item->FLinks.push_back(link);
        }
    }
    // Setting the field directly triggers no Update, so the lists are rebuilt here, once for all
    // the links.
    RebuildLists();
}

void TdxBarItemLinks::Notify(TCollectionItem* item, TCollectionNotification action)
{
    // The four lists hold plain pointers, so a leaving link must be out of them before it is
    // freed.
    if (action == cnExtracting) {
        // A link being freed is no link any more by now: compare it as the item it still is.
        auto same = [item](TdxBarItemLink* link) { return static_cast<TCollectionItem*>(link) == item; };
        for (auto* list : {&FRecentOrder, &FPresent, &FShowable, &FShown})
            std::erase_if(*list, same);
    }
    if (action == cnAdded) {
        auto* link = static_cast<TdxBarItemLink*>(item);
        // A new link goes to the end of the recent order, the last to be picked when only a part
        // of the links shows.
        FRecentOrder.push_back(link);
        if (FBarManager != nullptr) {
            link->UseCount = FBarManager->GetRecentItemsThreshold();
            if (!FBarManager->IsLoading() && FBarManager->OnItemLinkAdd)
                FBarManager->OnItemLinkAdd(FBarManager, link);
        }
    }
    TCollection::Notify(item, action);
}

void TdxBarItemLinks::Update(TCollectionItem* item)
{
    // While the manager is being destroyed its bars' links go by the thousands (the form may free
    // the items, and so their links, before the manager): a freed link has left the lists in its
    // extracting notice, and rebuilding them for each would cost a bar's length every time.
    const bool managerGoing = FBarManager != nullptr && FBarManager->IsDestroying();
    // A null item means that the collection as a whole changed; a change within one link leaves
    // the lists as they are.
    if (item == nullptr && !managerGoing)
        RebuildLists();
    TCollection::Update(item);
    if (FBarManager == nullptr || managerGoing)
        return;
    if (!FInternal)
        FBarManager->NotifyModified();
    // A single link's change is handed to the manager and ends here, without the repaint and
    // OnChange below.
    if (item != nullptr) {
        FBarManager->ItemLinkChanged(static_cast<TdxBarItemLink*>(item));
        return;
    }
    // The window follows its links: one added or removed at run time shows at once.
    if (BarControl != nullptr && BarControl->GetEnabled())
        BarControl->RepaintBar();
    if (OnChange)
        OnChange(this);
}

// --- Derived lists ----------------------------------------------------------------------------

void TdxBarItemLinks::RebuildLists()
{
    // Each list is a subset of the one before and keeps the collection's order. When designing, a
    // link with an item enters them whatever its visibility.
    FPresent.clear();
    FShowable.clear();
    FShown.clear();
    const bool designing = FBarManager != nullptr && FBarManager->IsDesigning();
    for (Integer i = 0; i < Count(); ++i) {
        TdxBarItemLink* link = GetLink(i);
        if (link->GetItem() == nullptr)
            continue;
        if (designing || link->GetItem()->IsVisibleInCurrentMode()) {
            FPresent.push_back(link);
            if (designing || link->GetVisible())
                FShowable.push_back(link);
        }
    }
    // A negative count means no limit; zero leaves the shown list empty, as cleared above.
    if (designing || FRecentLinkCount < 0) {
        FShown = FShowable;
    } else if (FRecentLinkCount > 0) {
        for (TdxBarItemLink* link : FRecentOrder) {
            if (Integer(FShown.size()) >= FRecentLinkCount)
                break;
            if (std::find(FShowable.begin(), FShowable.end(), link) != FShowable.end())
                FShown.push_back(link);
        }
        // The picks come in recent order and are put back in list order: with links A, B, C,
        // recent order C, A, B and a count of 2, C and A are picked and shown as A, C.
        std::sort(FShown.begin(), FShown.end(),
                  [this](TdxBarItemLink* a, TdxBarItemLink* b) { return ShowableIndexOf(a) < ShowableIndexOf(b); });
    }
    if (FBarManager != nullptr && FBarManager->IsCustomizing())
        return;
    // Outside customizing a separator that ends the list or precedes another goes. The lists are
    // rebuilt for every bar as a form loads, so the item's class is asked of the object model,
    // which costs far less than the run-time cast.
    for (Integer i = Integer(FShown.size()) - 1; i >= 0; --i) {
        // Walking backwards lets each separator meet its final neighbour: A, S, S, B, S loses the
        // last S, then the first of the pair, leaving A, S, B. A separator at the front stays when
        // another kind of item follows.
        TdxBarItemLink* link = FShown[std::size_t(i)];
        if (ClassCast<TdxBarSeparator>(link->GetItem()) == nullptr)
            continue;
        const bool last = i == Integer(FShown.size()) - 1;
        if (last || ClassCast<TdxBarSeparator>(FShown[std::size_t(i) + 1]->GetItem()) != nullptr) {
            FShown.erase(FShown.begin() + i);
            // The accelerator search walks the showable list, so the separator leaves that one
            // too; the present list keeps it.
            std::erase(FShowable, link);
        }
    }
}

Integer TdxBarItemLinks::ShowableIndexOf(const TdxBarItemLink* link) const
{
    const auto it = std::find(FShowable.begin(), FShowable.end(), link);
    return it == FShowable.end() ? -1 : Integer(it - FShowable.begin());
}

Integer TdxBarItemLinks::ShownIndexOf(const TdxBarItemLink* link) const
{
    const auto it = std::find(FShown.begin(), FShown.end(), link);
    return it == FShown.end() ? -1 : Integer(it - FShown.begin());
}

// With A shown, B hidden but starting a group, and C shown, asking for C with `from` at 1 meets
// B's mark, answers true and sets `from` to 3. The first shown link never begins a group.
bool TdxBarItemLinks::ShownLinkBeginsGroup(Integer shown, Integer& from) const
{
    // The shown list keeps the order of the whole list, so the link lies at or after `from`.
    const TdxBarItemLink* link = FShown[std::size_t(shown)];
    bool hiddenStart = false;
    Integer i = std::max(from, Integer(0));
    for (; i < Count() && GetLink(i) != link; ++i)
        hiddenStart = hiddenStart || GetLink(i)->GetBeginGroupValue();
    from = i + 1;
    return shown > 0 && (link->GetBeginGroupValue() || hiddenStart);
}

// --- Options ----------------------------------------------------------------------------------

namespace
{
// Plain menus: normal items with shortcuts and without descriptions.
bool StandardOptionValue(TdxBarItemOption option)
{
    return option == ioShowShortCuts;
}
} // namespace

bool IdxBarLinksOwner::GetDefaultOptionValue(TdxBarItemOption option, bool) const
{
    return StandardOptionValue(option);
}

bool TdxBarItemLinks::GetDefaultOptionValue(TdxBarItemOption option, bool forOpenedMenus) const
{
    return FOwner != nullptr ? FOwner->GetDefaultOptionValue(option, forOpenedMenus) : StandardOptionValue(option);
}

const TdxBarItemLinks* TdxBarItemLinks::GetParentMenuLinks() const
{
    // Links opened from a bar rather than a menu get no parent here, so their unassigned options
    // fall to their own owner's default.
    TCustomdxBarControl* parent = BarControl != nullptr ? BarControl->ParentBarControl() : nullptr;
    return parent != nullptr && parent->GetKind() == kBarKindMenu ? parent->GetItemLinks() : nullptr;
}

// Climbs until some menu has the option assigned. If C was opened from B and B from A, and none
// assigns it, A's owner is asked with openedMenu true, because the value is wanted for a menu
// opened from A.
bool TdxBarItemLinks::GetOptionValueSeenBy(TdxBarItemOption option, bool openedMenu) const
{
    if (HasAssignedOption(option))
        return FOptionValues[option];
    if (const TdxBarItemLinks* parent = GetParentMenuLinks(); parent != nullptr && parent != this)
        return parent->GetOptionValueSeenBy(option, true);
    return GetDefaultOptionValue(option, openedMenu);
}

bool TdxBarItemLinks::GetOwnOptionValue(TdxBarItemOption option) const
{
    // Parent menus are left out, so the answer does not depend on where the window was opened
    // from.
    return HasAssignedOption(option) ? FOptionValues[option] : GetDefaultOptionValue(option, false);
}

// Taking an assignment away clears only the bit; the old value stays in the array but does not
// count while the bit is off.
void TdxBarItemLinks::SetOwnOption(TdxBarItemOption option, bool value, bool assigned)
{
    if (assigned)
        AssignOption(option, value);
    else
        FAssignedOptions &= ~(1u << option);
}

void TdxBarItemLinks::CopyOptions(const TdxBarItemLinks& other)
{
    // Mask and values travel together, since a value counts only while its bit is set.
    FAssignedOptions = other.FAssignedOptions;
    std::copy(std::begin(other.FOptionValues), std::end(other.FOptionValues), std::begin(FOptionValues));
}

void TdxBarItemLinks::SetItemOptions(TdxBarItemOptions* value)
{
    // The options object stays the collection's own: the values are copied into it, and null
    // changes nothing.
    if (value != nullptr)
        FItemOptions->Assign(value);
}

void TdxBarItemLinks::AssignOption(TdxBarItemOption option, bool value)
{
    FAssignedOptions |= 1u << option;
    FOptionValues[option] = value;
}

void TdxBarItemLinks::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxBarItemLinks*>(source);
    if (other == nullptr) {
        TCollection::Assign(source);
        return;
    }
    // Only the links are replaced by copies; the menu options stay, and CopyOptions is the way to
    // take those over.
    FAssigning = true;
    BeginUpdate();
    try {
        Clear();
        for (Integer i = 0; i < other->Count(); ++i)
            AddLink()->Assign(other->GetLink(i));
    } catch (...) {
        FAssigning = false;
        EndUpdate();
        throw;
    }
    // The flag drops before EndUpdate, so an OnChange handler it sets off already finds
    // IsAssigning false.
    FAssigning = false;
    EndUpdate();
}

// --- Keyboard searches ------------------------------------------------------------------------

void TdxBarItemLinks::UpdateActions()
{
    for (Integer i = 0; i < Count(); ++i)
        if (TdxBarItem* item = GetLink(i)->GetItem(); item != nullptr && item->GetActionLink() != nullptr)
            item->GetActionLink()->Update();
}

// Runs the command as well as finding it: true means that an item was clicked, here or in a
// submenu.
bool TdxBarItemLinks::IsShortCut(TShortCut shortCut)
{
    // Zero stands for no shortcut and would match the items that have none.
    if (shortCut == 0)
        return false;
    UpdateActions();
    // A copy is walked, so a rebuild of FPresent during the submenu searches does not upset the
    // loop. Present links include those hidden by their own Visible, so their shortcuts still
    // work.
    const std::vector<TdxBarItemLink*> present = FPresent;
    for (TdxBarItemLink* link : present) {
        TdxBarItem* item = link->GetItem();
        if (item == nullptr || !item->GetEnabled())
            continue;
        // The submenu comes before the item's own shortcut and is searched even when the item is
        // not clickable, but a disabled item shuts out its whole submenu.
        if (TdxBarItemLinks* children = item->GetChildLinks(); children != nullptr && children->IsShortCut(shortCut))
            return true;
        if (!item->IsClickable())
            continue;
        if (item->GetShortCut() == shortCut) {
            item->DoClick();
            return true;
        }
    }
    return false;
}

bool TdxBarItemLinks::MatchesAccel(const AnsiString& caption, Word key, TShiftState shift)
{
    // The last single ampersand wins: "R&&D &Open" gives O, and "&Save &As" gives A. One at the
    // very end of the caption marks nothing.
    char accel = 0;
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;  // a doubled ampersand is a literal one
            continue;
        }
        accel = caption[i + 1];
    }
    if (accel == 0)
        return false;
    // A capital in the caption matches with or without Shift, so Shift is dropped from the test;
    // for a small letter it still counts.
    const AnsiString lower = AnsiLowerCase(std::string_view(&accel, 1));
    if (lower[0] != accel)
        shift.Exclude(ssShift);
    // The virtual key codes of the digits equal their characters, so they match even on layouts
    // that type digits with Shift.
    if (accel >= '0' && accel <= '9')
        return key == Word(accel) && shift.Count() == 0;
    // The low byte is the virtual key and the high byte the modifiers, 1 for Shift and 2 for Ctrl;
    // -1 means that the layout has no key for the character.
    const SHORT scan = VkKeyScan(lower[0]);
    if (scan == -1)
        return false;
    TShiftState needed;
    if (scan & 0x100)
        needed.Include(ssShift);
    if (scan & 0x200)
        needed.Include(ssCtrl);
    return key == Word(scan & 0xFF) && shift == needed;
}

TdxBarItemLink* TdxBarItemLinks::FindLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* startLink)
{
    // Menus walk their showable links after the start, wrapping; Alt is not part of the test.
    shift.Exclude(ssAlt);
    const Integer count = GetShowableLinkCount();
    if (count == 0)
        return nullptr;
    Integer start = ShowableIndexOf(startLink);
    // A start link that is not showable lets the walk begin at index 0; no start link counts as
    // index 0, which is then tested last.
    if (start < 0)
        start = startLink == nullptr ? 0 : -1;
    for (Integer step = 1; step <= count; ++step) {
        // With three links and the start at index 1 the order is 2, 0, 1. The start link comes
        // last, so repeated presses step through links sharing a letter.
        TdxBarItemLink* link = GetShowableLink((start + step + count) % count);
        if (link->GetItem()->CanUseAccel(link) && MatchesAccel(link->GetCaption(), key, shift))
            return link;
    }
    return nullptr;
}

void TdxBarItemLinks::ClearItemRects()
{
    // The field is reset directly, not through SetItemRect, so the item controls stay and
    // recompute nothing.
    for (Integer i = 0; i < Count(); ++i)
        GetLink(i)->FItemRect = {};
}
