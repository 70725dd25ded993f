/*
 * Implements the items that own links and open a menu of them, and the containers whose entries
 * are listed inside another menu while it is open. A listing goes in through AddListedItemLinks at
 * an index and comes out through DeleteListedItemLinks at the same index, so both must agree on
 * the number of links. The container base first releases a stale listing and lets OnGetData refill
 * the data, then the derived class inserts its links. List items keep their generated buttons for
 * the next opening until a stale listing is released, and the extra-pane kind puts a caption label
 * in front of them.
 */
#include "controls/bars/bar_sub_items.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/bitmap.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>

template <> void ClassDescription<TCustomdxBarSubItem>::Describe(TClassTables& t)
{
    using S = TCustomdxBarSubItem;
    t.Property("BarSize", &S::GetSubItemBarSize, &S::SetBarSize).Default(0);
    t.Property("Detachable", &S::GetDetachable, &S::SetDetachable).Default(false);
    t.Property("DetachingBar", &S::GetDetachingBar, &S::SetDetachingBar).Default(-1);
    t.Property("Glyph", &S::GetGlyph, &S::SetGlyph);
    t.Property("ShowCaption", &S::GetShowCaption, &S::SetShowCaption).Default(true);
    t.Field("OnDetaching", &S::OnDetaching);
    t.Field("OnPaintBar", &S::OnPaintBar);
}
IMPLEMENT_CLASS(TCustomdxBarSubItem)

template <> void ClassDescription<TdxBarSubItem>::Describe(TClassTables& t)
{
    using S = TdxBarSubItem;
    t.Field("AllowCustomizing", &S::AllowCustomizing).Default(true);
    t.Property("ItemLinks", &S::GetItemLinks, &S::SetItemLinks);
    t.Property("ItemOptions", &S::GetItemOptions, &S::SetItemOptions);
    t.Property("LargeGlyph", &S::GetLargeGlyph, &S::SetLargeGlyph);
    t.Field("OnCloseUp", &S::OnCloseUp);
    t.Field("OnPopup", &S::OnPopup);
}
IMPLEMENT_CLASS(TdxBarSubItem)

template <> void ClassDescription<TCustomdxBarContainerItem>::Describe(TClassTables& t)
{
    t.Field("OnGetData", &TCustomdxBarContainerItem::OnGetData);
}
IMPLEMENT_CLASS(TCustomdxBarContainerItem)

template <> void ClassDescription<TdxBarContainerItem>::Describe(TClassTables& t)
{
    t.Property("ItemLinks", &TdxBarContainerItem::GetItemLinks, &TdxBarContainerItem::SetItemLinks);
}
IMPLEMENT_CLASS(TdxBarContainerItem)

template <> void ClassDescription<TdxBarListItem>::Describe(TClassTables& t)
{
    using L = TdxBarListItem;
    // Computed from the item index and the strings, so there is no state of its own to store.
    t.Property("DataIndex", &L::GetDataIndex, &L::SetDataIndex).Stored(false);
    t.Property("ItemIndex", &L::GetItemIndex, &L::SetItemIndex).Default(-1);
    t.Property("Items", &L::GetItemsStrings, &L::SetItemsStrings);
    t.Field("ShowCheck", &L::ShowCheck).Default(false);
    t.Field("ShowNumbers", &L::ShowNumbers).Default(true);
    t.Property("LargeGlyph", &L::GetLargeGlyph, &L::SetLargeGlyph);
}
IMPLEMENT_CLASS(TdxBarListItem)

template <> void ClassDescription<TdxBarExtraPaneListItem>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarExtraPaneListItem)

namespace
{
// Whether links reach the item at any depth (a link to it, or to a links owner whose links do).
bool LinksReach(TdxBarItemLinks* links, const TdxBarItem* item, int depth = 0)
{
    // The depth limit ends the recursion even when the links already form a ring that leaves the
    // item out. Past 64 levels a branch counts as not reaching it.
    if (links == nullptr || depth > 64)
        return false;
    for (int i = 0; i < links->Count(); ++i) {
        TdxBarItem* linked = links->GetLink(i)->GetItem();
        if (linked == item)
            return true;
        if (linked != nullptr && LinksReach(linked->GetChildLinks(), item, depth + 1))
            return true;
    }
    return false;
}

bool IsDash(const AnsiString& s)
{
    return s == "-";
}
} // namespace

// --- Sub-item -----------------------------------------------------------------------------------------

TCustomdxBarSubItem::TCustomdxBarSubItem(TComponent* owner) : TdxBarItem(owner)
{
    FItemLinks = std::make_unique<TdxBarItemLinks>(GetBarManager(), this);
    // The base joined the manager's items before the links were there.
    if (GetBarManager() != nullptr)
        GetBarManager()->ItemIndexChanged();
}

TCustomdxBarSubItem::~TCustomdxBarSubItem()
{
    FDetachingBar = nullptr;
    // reset() empties the pointer before it deletes the list, so code reached from the list's
    // destruction gets null from GetChildLinks instead of a list half gone.
    FItemLinks.reset();
}

void TCustomdxBarSubItem::SetItemLinks(TdxBarItemLinks* value)
{
    if (value != nullptr && value != FItemLinks.get())
        FItemLinks->Assign(value);
}

void TCustomdxBarSubItem::BarManagerChanged()
{
    // Only an empty list is made again for the new manager; one with links in it stays, since
    // replacing it would lose them.
    if (FItemLinks != nullptr && FItemLinks->GetBarManager() != GetBarManager() && FItemLinks->Count() == 0) {
        // Read before the assignment below frees the old list.
        const bool internal = FItemLinks->IsInternal();
        FItemLinks = std::make_unique<TdxBarItemLinks>(GetBarManager(), this);
        FItemLinks->SetInternal(internal);
    }
}

int TCustomdxBarSubItem::GetDetachingBar() const
{
    TdxBarManager* manager = GetBarManager();
    if (FDetachingBar == nullptr || manager == nullptr)
        return -1;
    // The bar is looked up by address at each call, so the index follows bars that are added,
    // removed or moved. A bar that has left the manager gives -1, and the stored pointer is
    // compared without being followed.
    for (int i = 0; i < manager->GetBars()->GetCount(); ++i)
        if (manager->GetBars()->GetBar(i) == FDetachingBar)
            return i;
    return -1;
}

void TCustomdxBarSubItem::SetDetachingBar(int value)
{
    TdxBarManager* manager = GetBarManager();
    const int count = manager != nullptr ? manager->GetBars()->GetCount() : 0;
    // Without a manager the count is 0 and every index becomes -1, which is also what keeps the
    // manager pointer from being used below. With three bars, 0 to 2 are taken and 3 means no bar.
    if (value < -1 || value >= count)
        value = -1;
    FDetachingBar = value >= 0 ? manager->GetBars()->GetBar(value) : nullptr;
}

TdxBarSubMenuControl* TCustomdxBarSubItem::CreateBarControl()
{
    TdxBarManager* manager = GetBarManager();
    // The clicked link may sit under another manager than the item; the menu is then created for
    // the link's manager.
    if (ClickItemLink != nullptr && ClickItemLink->GetBarManager() != nullptr)
        manager = ClickItemLink->GetBarManager();
    return new TdxBarSubMenuControl(manager);
}

void TCustomdxBarSubItem::PaintBar(TCanvas* canvas, const TRect& r)
{
    if (OnPaintBar)
        OnPaintBar(this, canvas, r);
}

void TCustomdxBarSubItem::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomdxBarSubItem::Detaching()
{
    if (OnDetaching)
        OnDetaching(this);
}

void TCustomdxBarSubItem::Popup()
{
    if (OnPopup)
        OnPopup(this);
}

void TCustomdxBarSubItem::OpenMenu()
{
    for (int i = 0; i < GetLinkCount(); ++i) {
        TdxBarItemLink* link = GetLink(i);
        auto* control = dynamic_cast<TdxBarButtonLikeControl*>(link->GetControl());
        TCustomdxBarControl* bar = link->GetBarControl();
        // Links in menus, links without a control and links on bars that are not on the screen are
        // passed over; the first that is left opens the menu.
        if (control == nullptr || bar == nullptr || bar->GetKind() != kBarKindToolbar || !bar->HandleAllocated() ||
            !IsWindowVisible(bar->Handle()))
            continue;
        bar->ActivateForKeyboard(control);
        control->DropDownByKey();
        return;
    }
}

bool TCustomdxBarSubItem::CanContainItem(TdxBarItem* item, AnsiString& errorText)
{
    // Refuses whatever would make a menu contain itself. If A holds B and A is offered to B, the
    // search through A's links finds B and the answer is no. A null item passes.
    if (item == this || (item != nullptr && LinksReach(item->GetChildLinks(), this))) {
        errorText = AnsiString(SdxRecursiveSubItems);
        return false;
    }
    return item == nullptr || item->CanBePlacedOn(this, errorText);
}

AnsiString TdxBarSubItem::GetNewItemCaption() const
{
    return AnsiString(SdxNewSubItemCaption);
}

// --- Containers -------------------------------------------------------------------------------------------

void TCustomdxBarContainerItem::AddListedItemLinks(TdxBarItemLinks*, int, TdxBarItemLink*, bool getData)
{
    // Common part of every listing, called first by the overrides: old entries go before new data
    // is asked for.
    if (FListedStale)
        ReleaseListedItems();
    if (getData && OnGetData) {
        // While the handler fills the item, ItemsChanged stays quiet, so the opening is not
        // disturbed by a VisibleChanged for each change. The flag is cleared on the exception path
        // too, or later changes would go unnoticed.
        FGettingData = true;
        try {
            OnGetData(this);
        } catch (...) {
            FGettingData = false;
            throw;
        }
        FGettingData = false;
    }
}

void TCustomdxBarContainerItem::ItemsChanged()
{
    TdxBarManager* manager = GetBarManager();
    if (FGettingData || (manager != nullptr && manager->IsLoading()))
        return;
    VisibleChanged();
}

bool TdxBarContainerItem::HasVisibleLinks() const
{
    if (FItemLinks == nullptr || FItemLinks->Count() == 0)
        return false;
    bool anyItem = false;
    for (int i = 0; i < FItemLinks->Count(); ++i) {
        TdxBarItem* item = FItemLinks->GetLink(i)->GetItem();
        if (item == nullptr)
            continue;
        anyItem = true;
        if (item->IsRealVisible())
            return true;
    }
    // Reached when no item is visible: true if none of the links has an item at all, false if
    // there are items but all are hidden.
    return !anyItem;
}

// Copies the listed link's use data from the link that stands for the listing.
static void TakeUseData(TdxBarItemLink* link, TdxBarItemLink* source)
{
    link->FOriginLink = source;
    if (source != nullptr) {
        link->UseCount = source->UseCount;
        // The listed link takes the recent position of the link it stands for; a source without
        // one (a negative index) sends it to the end.
        if (TdxBarItemLinks* links = link->GetLinks())
            links->MoveInRecentList(link, source->GetRecentIndex() >= 0 ? source->GetRecentIndex() : links->Count());
    }
}

void TdxBarContainerItem::AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* sourceLink, bool getData)
{
    TCustomdxBarContainerItem::AddListedItemLinks(links, index, sourceLink, getData);
    // Listing the item's links into their own list would make it grow while it is being read.
    if (links == FItemLinks.get())
        return;
    links->BeginUpdate();
    try {
        for (int i = 0; i < FItemLinks->GetShowableLinkCount(); ++i) {
            TdxBarItemLink* source = FItemLinks->GetShowableLink(i);
            TdxBarItemLink* link = links->AddLink();
            link->Assign(source);
            // Keeps the source order from the given index on: with index 3, three links land at 3,
            // 4 and 5.
            links->MoveLink(links->IndexOf(link), index + i);
            // With the container's own link hidden, the separator is what still sets the listing
            // apart from the links above it.
            if (i == 0 && HidesOwnLink())
                link->SetBeginGroup(true);
            TakeUseData(link, sourceLink);
        }
    } catch (...) {
        links->EndUpdate();
        throw;
    }
    links->EndUpdate();
}

void TdxBarContainerItem::DeleteListedItemLinks(TdxBarItemLinks* links, int index)
{
    if (links == FItemLinks.get())
        return;
    // Each deletion moves the following links up, so the same index is deleted again and again.
    // The showable count must still be what it was when the links were listed.
    for (int n = FItemLinks->GetShowableLinkCount(); n > 0 && index < links->Count(); --n)
        delete links->GetLink(index);
}

// --- List item ----------------------------------------------------------------------------------------------

TdxBarListItem::TdxBarListItem(TComponent* owner) : TCustomdxBarContainerItem(owner), FItems(std::make_unique<TStringList>())
{
    // The buttons may be in an open menu at this moment, so a change marks them stale and leaves
    // freeing them to ReleaseListedItems.
    FItems->OnChange = TNotifyEvent([this](TObject*) {
        FListedStale = true;
        ItemsChanged();
    });
}

TdxBarListItem::~TdxBarListItem()
{
    FItems->OnChange = {};
    // The generated items belong to the form; while the form goes it frees them itself.
    if (FGeneratedOwner != nullptr && FGeneratedOwner->ComponentState().Contains(csDestroying))
        FGenerated.clear();
    FreeGenerated();
}

void TdxBarListItem::SetItemsStrings(TStrings* value)
{
    if (value != nullptr && value != FItems.get())
        FItems->SetStrings(*value);
}

void TdxBarListItem::Notification(TComponent* component, TOperation operation)
{
    TCustomdxBarContainerItem::Notification(component, operation);
    // A button freed elsewhere has to leave the list, or FreeGenerated would delete it a second
    // time.
    if (operation == opRemove)
        std::erase_if(FGenerated, [component](TdxBarItem* item) { return static_cast<TComponent*>(item) == component; });
}

void TdxBarListItem::FreeGenerated()
{
    // Deleting a button comes back through Notification, which erases from FGenerated; the loop
    // therefore runs over a list of its own.
    const std::vector<TdxBarItem*> generated = std::move(FGenerated);
    FGenerated.clear();
    for (TdxBarItem* item : generated)
        delete item;
}

int TdxBarListItem::EntryCount() const
{
    int count = 0;
    for (int i = 0; i < FItems->Count(); ++i)
        if (!IsDash(FItems->Strings(i)))
            ++count;
    return count;
}

int TdxBarListItem::GetDataIndex() const
{
    if (FItemIndex < 0 || FItemIndex >= FItems->Count())
        return -1;
    // Counts the entries up to the item index without the dashes. For "A", "-", "B", "C" and item
    // index 2 the count is 2 and the result 1. An index on a dash gives the entry before it.
    int count = 0;
    for (int i = 0; i <= FItemIndex; ++i)
        if (!IsDash(FItems->Strings(i)))
            ++count;
    return count - 1;
}

void TdxBarListItem::SetDataIndex(int value)
{
    if (FItems->Count() == 0) {
        FItemIndex = -1;
        return;
    }
    int count = 0;
    for (int i = 0; i < FItems->Count(); ++i) {
        if (IsDash(FItems->Strings(i)))
            continue;
        if (count == value) {
            FItemIndex = i;
            return;
        }
        ++count;
    }
    // No entry has this number (too large or negative). The index goes past the end, which
    // GetDataIndex reads back as -1.
    FItemIndex = FItems->Count();
}

void TdxBarListItem::GetItemHint(const AnsiString&, AnsiString& hint)
{
    hint = {};
}

void TdxBarListItem::GetDisplayText(const AnsiString& text, AnsiString& displayText)
{
    displayText = text;
}

AnsiString TdxBarListItem::NumberedCaption(int n, const AnsiString& text)
{
    // For n = 8 this gives '9', for n = 9 it gives 9 + 56 = 65, 'A', and for n = 34 'Z'. The "&"
    // makes the character the entry's access key.
    const char number = n < 9 ? char('1' + n) : char(n + 56);
    return AnsiString("&") + number + " " + text;
}

void TdxBarListItem::AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* sourceLink, bool getData)
{
    TCustomdxBarContainerItem::AddListedItemLinks(links, index, sourceLink, getData);
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr)
        return;
    // Buttons left from an earlier listing are used again; just their links are new. Here i counts
    // strings and n counts entries, so dashes use up no number.
    if (FGenerated.empty()) {
        int n = 0;
        for (int i = 0; i < FItems->Count(); ++i) {
            const AnsiString text = FItems->Strings(i);
            if (IsDash(text))
                continue;
            auto* button = static_cast<TdxBarButton*>(manager->CreateItem(ClassOf<TdxBarButton>()));
            FGeneratedOwner = button->Owner();
            FGenerated.push_back(button);
            button->FreeNotification(this);
            // Set ahead of the caption, hint and click handler, so that the entry's own values
            // have the last word over whatever the action brings.
            button->SetAction(GetAction());
            if (ShowCheck) {
                button->SetButtonStyle(bsChecked);
                button->SetDown(i == FItemIndex);
            }
            AnsiString display;
            GetDisplayText(text, display);
            button->SetCaption(ShowNumbers ? NumberedCaption(n, display) : display);
            AnsiString hint;
            GetItemHint(text, hint);
            button->SetHint(hint);
            // The index of the string, dashes included; EntryClick turns it back into the item
            // index.
            button->SetTag(i);
            button->OnClick = TNotifyEvent([this](TObject* sender) { EntryClick(sender); });
            button->SetEnabled(GetEnabled());
            ++n;
        }
    }
    links->BeginUpdate();
    try {
        bool afterDash = false;
        int n = 0;
        for (int i = 0; i < FItems->Count(); ++i) {
            // Several dashes in a row make one group, and a dash at the end makes none, since the
            // mark takes effect on the next entry.
            if (IsDash(FItems->Strings(i))) {
                afterDash = true;
                continue;
            }
            if (n >= int(FGenerated.size()))
                break;
            TdxBarItemLink* link = links->AddItem(FGenerated[std::size_t(n)]);
            links->MoveLink(links->IndexOf(link), index + n);
            link->SetBeginGroup(n == 0 || afterDash);
            TakeUseData(link, sourceLink);
            afterDash = false;
            ++n;
        }
    } catch (...) {
        links->EndUpdate();
        throw;
    }
    links->EndUpdate();
}

void TdxBarListItem::DeleteListedItemLinks(TdxBarItemLinks* links, int index)
{
    for (int n = EntryCount(); n > 0 && index < links->Count(); --n)
        delete links->GetLink(index);
}

void TdxBarListItem::ReleaseListedItems()
{
    // A first button that still has links is still listed somewhere. The buttons are listed
    // together, so the first one answers for all.
    if (!FGenerated.empty() && FGenerated.front()->GetLinkCount() == 0)
        FreeGenerated();
    TCustomdxBarContainerItem::ReleaseListedItems();
}

void TdxBarListItem::OpeningClick()
{
    // Opening the list is not a click on it: the entries raise the clicks.
    for (int i = 0; i < GetLinkCount(); ++i)
        if (TdxBarItemControl* control = GetLink(i)->GetControl(); control != nullptr && control->GetActive())
            return;
    DirectClick();
}

void TdxBarListItem::EntryClick(TObject* sender)
{
    auto* button = dynamic_cast<TdxBarItem*>(sender);
    if (button == nullptr)
        return;
    // Set before the click is raised, so that the list item's handler can read which entry was
    // chosen.
    FItemIndex = button->Tag();
    DirectClick();
}

// --- Extra-pane list item -------------------------------------------------------------------------------------

void TdxBarExtraPaneListItem::GetDisplayText(const AnsiString& text, AnsiString& displayText)
{
    // Keeps the file name without its path and last extension: "docs\plan.v2.txt" becomes
    // "plan.v2". A name that starts with its only dot, such as ".profile", stays whole.
    std::string_view s = text;
    const std::size_t slash = s.find_last_of("\\/");
    if (slash != std::string_view::npos)
        s = s.substr(slash + 1);
    const std::size_t dot = s.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0)
        s = s.substr(0, dot);
    displayText = AnsiString(s);
}

void TdxBarExtraPaneListItem::AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* sourceLink,
                                                bool getData)
{
    TdxBarListItem::AddListedItemLinks(links, index, sourceLink, getData);
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr)
        return;
    auto* label = static_cast<TdxBarItem*>(manager->CreateItem(ClassOf<TdxBarLabel>()));
    label->SetCaption(GetCaption());
    // Added after the buttons, so that FGenerated[n] goes on meaning the n-th entry.
    FGenerated.push_back(label);
    label->FreeNotification(this);
    TdxBarItemLink* link = links->AddItem(label);
    // Put at the index where the entries begin, which moves them down by one.
    links->MoveLink(links->IndexOf(link), index);
    TakeUseData(link, sourceLink);
}

void TdxBarExtraPaneListItem::DeleteListedItemLinks(TdxBarItemLinks* links, int index)
{
    // The caption line goes with the entries, so that reopening does not add a second one.
    if (index < links->Count())
        delete links->GetLink(index);
    // With the caption link gone the entries have moved up to the index, where the base looks for
    // them.
    TdxBarListItem::DeleteListedItemLinks(links, index);
    // Taken off the list before it goes, so that nothing else on the list is touched.
    const auto label = std::find_if(FGenerated.rbegin(), FGenerated.rend(),
                                    [](TdxBarItem* item) { return dynamic_cast<TdxBarLabel*>(item) != nullptr; });
    if (label != FGenerated.rend()) {
        TdxBarItem* caption = *label;
        // next(label).base() is the forward iterator to the element the reverse iterator stands
        // on.
        FGenerated.erase(std::next(label).base());
        delete caption;
    }
}
