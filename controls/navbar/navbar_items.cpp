/*
 * Holds the bar's data: items, groups, and the links through which a group shows items. One item
 * can be linked many times, and a link does not own its item, so free notifications and
 * BeforeDestruction remove links before their item is gone. Setters skip equal values and report
 * others through Changed; changes to links meet in LinkChanged, which tells the bar and corrects
 * the scroll position. While a form loads, link indexes are stored as read and no panel is
 * created; Loaded then brings the selection, scroll position and panel flags into line. An item
 * can also take its properties from an action.
 */
#include "controls/navbar/navbar_items.h"

#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_group_control.h"
#include "controls/navbar/navbar_styles.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"

#include <algorithm>

// --- Custom items ------------------------------------------------------------------------------

IMPLEMENT_CLASS(TdxNavBarCustomItem)
IMPLEMENT_CLASS(TdxNavBarCustomItems)

void TdxNavBarCustomItem::SetCaption(const AnsiString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    Changed(false);
}

void TdxNavBarCustomItem::SetLargeImageIndex(Integer value)
{
    if (FLargeImageIndex == value)
        return;
    FLargeImageIndex = value;
    Changed(false);
}

void TdxNavBarCustomItem::SetSmallImageIndex(Integer value)
{
    if (FSmallImageIndex == value)
        return;
    FSmallImageIndex = value;
    Changed(false);
}

void TdxNavBarCustomItem::SetName(const AnsiString& newName)
{
    const AnsiString oldName = Name();
    // A caption that equals the name follows a rename, so this is decided before the name changes.
    // Renaming Item1 to Item2 changes the caption Item1 as well but leaves a caption such as Open
    // alone. While loading, the caption is left as it is.
    const bool follows = !IsLoading() && FCaption == oldName;
    TdxNavBarComponentCollectionItem::SetName(newName);
    if (follows)
        SetCaption(newName);
}

// Searches in collection order with an exact comparison, so the first of several equal captions is
// found; nullptr when there is none.
TdxNavBarCustomItem* TdxNavBarCustomItems::ItemByCaption(const AnsiString& caption) const
{
    for (Integer i = 0; i < GetCount(); ++i)
        if (auto* item = dynamic_cast<TdxNavBarCustomItem*>(GetItem(i)); item != nullptr && item->GetCaption() == caption)
            return item;
    return nullptr;
}

// --- Items -------------------------------------------------------------------------------------

template <>
void ClassDescription<TdxNavBarItem>::Describe(TClassTables& t)
{
    using I = TdxNavBarItem;
    t.Property("Action", &I::GetAction, &I::SetAction);
    // The Stored checks leave out values that still match the action, so a form keeps only what
    // was set differently on the item.
    t.Property("Caption", &I::GetCaption, &I::SetCaption).Stored(&I::IsCaptionStored);
    t.Property("Enabled", &I::GetEnabled, &I::SetEnabled).Stored(&I::IsEnabledStored);
    t.Property("Hint", &I::GetHint, &I::SetHint).Stored(&I::IsHintStored);
    t.Property("LargeImageIndex", &I::GetLargeImageIndex, &I::SetLargeImageIndex).Stored(&I::IsImageIndexStored);
    t.Property("SmallImageIndex", &I::GetSmallImageIndex, &I::SetSmallImageIndex).Stored(&I::IsImageIndexStored);
    t.Property("Style", &I::GetStyle, &I::SetStyle);
    t.Property("StyleDisabled", &I::GetStyleDisabled, &I::SetStyleDisabled);
    t.Property("StyleHotTracked", &I::GetStyleHotTracked, &I::SetStyleHotTracked);
    t.Property("StylePressed", &I::GetStylePressed, &I::SetStylePressed);
    t.Property("Visible", &I::GetVisible, &I::SetVisible).Stored(&I::IsVisibleStored);
    t.Field("OnClick", &TdxNavBarCustomItem::OnClick);
}
IMPLEMENT_CLASS(TdxNavBarItem)
IMPLEMENT_CLASS(TdxNavBarItems)

TdxNavBarItem::TdxNavBarItem(TComponent* owner) : TdxNavBarCustomItem(owner)
{
}

TdxNavBarItem::~TdxNavBarItem()
{
    // The action link refers back to this item, so it is released while the item's other members
    // still exist.
    FActionLink.reset();
}

TcxComponentCollection* TdxNavBarItem::GetCollectionFromParent(TComponent* parent)
{
    auto* bar = dynamic_cast<TdxCustomNavBar*>(parent);
    return bar != nullptr ? bar->GetItems() : nullptr;
}

TBasicAction* TdxNavBarItem::GetAction() const
{
    return FActionLink != nullptr ? FActionLink->GetAction() : nullptr;
}

void TdxNavBarItem::SetAction(TBasicAction* value)
{
    if (value == nullptr) {
        // The values copied from the action stay on the item; just the connection ends.
        FActionLink.reset();
        return;
    }
    if (FActionLink == nullptr)
        FActionLink = std::make_unique<TdxNavBarItemActionLink>(this);
    // Linking holds back the link's Change during the assignment, since ActionChange below copies
    // the values once and with the right checkDefaults.
    FActionLink->Linking = true;
    FActionLink->SetAction(value);
    FActionLink->Linking = false;
    // An action that is itself still loading fills in just the properties that hold their
    // defaults, so it does not overwrite values set on the item.
    ActionChange(value, value->ComponentState().Contains(csLoading));
    // Lets Notification drop the link when the action is destroyed first.
    value->FreeNotification(this);
}

// With checkDefaults off every value is copied. With it on, a value is taken only where the item
// has its default: an empty caption is filled but Open stays, and an item that is enabled takes
// the action's state while a disabled one stays disabled. An action that is not a TCustomAction
// has nothing to copy.
void TdxNavBarItem::ActionChange(TBasicAction* sender, bool checkDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(sender);
    if (action == nullptr)
        return;
    if (!checkDefaults || FCaption.empty())
        SetCaption(action->GetCaption());
    if (!checkDefaults || FEnabled)
        SetEnabled(action->GetEnabled());
    if (!checkDefaults || FHint.empty())
        SetHint(action->GetHint());
    // The two image indexes count as one setting: if either was set on the item, both are kept.
    if (!checkDefaults || (FLargeImageIndex == -1 && FSmallImageIndex == -1)) {
        SetLargeImageIndex(action->GetImageIndex());
        SetSmallImageIndex(action->GetImageIndex());
    }
    if (!checkDefaults || FVisible)
        SetVisible(action->GetVisible());
}

void TdxNavBarItem::BeforeDestruction()
{
    // Links are removed here, while the item is still whole and can reach its bar, so that no
    // group is left with a link to a freed item.
    if (TdxCustomNavBar* bar = GetNavBar())
        for (Integer i = 0; i < bar->GetGroups()->Count(); ++i)
            bar->GetGroups()->Items(i)->RemoveLinksOfItem(this);
    TdxNavBarCustomItem::BeforeDestruction();
}

void TdxNavBarItem::Loaded()
{
    TdxNavBarCustomItem::Loaded();
    // Values read from the form take precedence over the action's, hence checkDefaults is true.
    if (GetAction() != nullptr)
        ActionChange(GetAction(), true);
}

void TdxNavBarItem::SetEnabled(bool value)
{
    if (FEnabled == value)
        return;
    FEnabled = value;
    Changed(false);
}

void TdxNavBarItem::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    // Passes true, unlike SetEnabled, as does the group control when it reports a layout change.
    Changed(true);
}

void TdxNavBarItem::SetStyleAt(int index, TdxNavBarStyleItem* value)
{
    if (FStyles[index] == value)
        return;
    FStyles[index] = value;
    // The item does not own its styles; this makes Notification run when one is freed, which
    // clears the slot.
    if (value != nullptr)
        value->FreeNotification(this);
    Changed(false);
}

void TdxNavBarItem::Notification(TComponent* component, TOperation operation)
{
    TdxNavBarCustomItem::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (FActionLink != nullptr && component == FActionLink->GetAction())
        FActionLink.reset();
    // No break, because the same style may fill several slots.
    for (auto& style : FStyles)
        if (style == component)
            style = nullptr;
}

bool TdxNavBarItem::IsCaptionStored() const
{
    return FActionLink == nullptr || !FActionLink->IsCaptionLinked();
}
bool TdxNavBarItem::IsEnabledStored() const
{
    return FActionLink == nullptr || !FActionLink->IsEnabledLinked();
}
bool TdxNavBarItem::IsHintStored() const
{
    return FActionLink == nullptr || !FActionLink->IsHintLinked();
}
bool TdxNavBarItem::IsImageIndexStored() const
{
    return FActionLink == nullptr || !FActionLink->IsImageIndexLinked();
}
bool TdxNavBarItem::IsVisibleStored() const
{
    return FActionLink == nullptr || !FActionLink->IsVisibleLinked();
}

// --- Action link -------------------------------------------------------------------------------

IMPLEMENT_CLASS(TdxNavBarItemActionLink)

TCustomAction* TdxNavBarItemActionLink::CustomAction() const
{
    return dynamic_cast<TCustomAction*>(FAction);
}

bool TdxNavBarItemActionLink::IsCaptionLinked() const
{
    // Linked means that the values are equal now, not that the item was never changed: setting the
    // caption back to the action's text makes it linked again.
    return CustomAction() != nullptr && Item()->GetCaption() == CustomAction()->GetCaption();
}
bool TdxNavBarItemActionLink::IsEnabledLinked() const
{
    return CustomAction() != nullptr && Item()->GetEnabled() == CustomAction()->GetEnabled();
}
bool TdxNavBarItemActionLink::IsHintLinked() const
{
    return CustomAction() != nullptr && Item()->GetHint() == CustomAction()->GetHint();
}
bool TdxNavBarItemActionLink::IsImageIndexLinked() const
{
    // Both indexes must match, since ActionChange sets both from the action's single image index.
    return CustomAction() != nullptr && Item()->GetLargeImageIndex() == CustomAction()->GetImageIndex() &&
           Item()->GetSmallImageIndex() == CustomAction()->GetImageIndex();
}
bool TdxNavBarItemActionLink::IsVisibleLinked() const
{
    return CustomAction() != nullptr && Item()->GetVisible() == CustomAction()->GetVisible();
}

void TdxNavBarItemActionLink::Change()
{
    // The action changed by itself, so its values replace the item's without regard to defaults.
    if (!Linking)
        Item()->ActionChange(FAction, false);
}

// --- Links -------------------------------------------------------------------------------------

template <>
void ClassDescription<TdxNavBarItemLink>::Describe(TClassTables& t)
{
    t.Property("Item", &TdxNavBarItemLink::GetItem, &TdxNavBarItemLink::SetItem);
}
IMPLEMENT_CLASS(TdxNavBarItemLink)
IMPLEMENT_CLASS(TdxNavBarItemLinks)

TdxNavBarItemLink::~TdxNavBarItemLink()
{
    // The group is fetched first, because GetGroup finds it through the collection, which the link
    // leaves below.
    TdxNavBarGroup* group = GetGroup();
    // Clears the field directly, so OnSelectedLinkChanged does not fire for a link that is being
    // freed.
    if (group != nullptr && IsSelected())
        group->FSelectedLink = nullptr;
    FItem = nullptr;
    // The link leaves the collection before the group is told, so LinkChanged works with the
    // reduced count.
    SetCollection(nullptr);
    if (group != nullptr)
        group->LinkChanged(this);
}

void TdxNavBarItemLink::SetItem(TdxNavBarItem* value)
{
    if (FItem == value)
        return;
    FItem = value;
    TdxNavBarGroup* group = GetGroup();
    // The group, not the link, is notified, since a link is no component; its Notification then
    // removes the links of the freed item.
    if (value != nullptr && group != nullptr)
        value->FreeNotification(group);
    if (group != nullptr && !group->Reading())
        group->LinkChanged(this);
}

TdxNavBarGroup* TdxNavBarItemLink::GetGroup() const
{
    auto* links = dynamic_cast<TdxNavBarItemLinks*>(Collection());
    return links != nullptr ? links->GetGroup() : nullptr;
}

bool TdxNavBarItemLink::IsSelected() const
{
    TdxNavBarGroup* group = GetGroup();
    return group != nullptr && group->GetSelectedLink() == this;
}

void TdxNavBarItemLink::SetSelected(bool value)
{
    TdxNavBarGroup* group = GetGroup();
    if (value == IsSelected() || group == nullptr)
        return;
    // Deselecting goes through index -1, so both directions follow the group's rules and fire its
    // event.
    group->SetSelectedLinkIndex(value ? Index() : -1);
}

TdxNavBarItemLinks::TdxNavBarItemLinks(TdxNavBarGroup* group)
    : TCollection(ClassOf<TdxNavBarItemLink>()), FGroup(group)
{
}

void TdxNavBarItemLinks::Notify(TCollectionItem* item, TCollectionNotification action)
{
    TCollection::Notify(item, action);
    // Reports additions only; a link reports its own removal from its destructor.
    if (action == cnAdded)
        FGroup->LinkChanged(static_cast<TdxNavBarItemLink*>(item));
}

// --- Groups ------------------------------------------------------------------------------------

template <>
void ClassDescription<TdxNavBarGroup>::Describe(TClassTables& t)
{
    using G = TdxNavBarGroup;
    t.Property("Caption", &G::GetCaption, &G::SetCaption);
    t.Property("Expandable", &G::GetExpandable, &G::SetExpandable).Default(true);
    t.Property("Expanded", &G::GetExpanded, &G::SetExpanded).Default(true);
    t.Property("Hint", &G::GetHint, &G::SetHint);
    t.Property("LargeImageIndex", &G::GetLargeImageIndex, &G::SetLargeImageIndex).Default(-1);
    t.Property("LinksUseSmallImages", &G::GetLinksUseSmallImages, &G::SetLinksUseSmallImages);
    t.Property("SelectedLinkIndex", &G::GetSelectedLinkIndex, &G::SetSelectedLinkIndex);
    t.Property("ShowAsIconView", &G::GetShowAsIconView, &G::SetShowAsIconView);
    t.Property("ShowCaption", &G::GetShowCaption, &G::SetShowCaption).Default(true);
    t.Property("ShowControl", &G::GetShowControl, &G::SetShowControl);
    t.Property("ShowExpandButton", &G::GetShowExpandButton, &G::SetShowExpandButton).Default(true);
    t.Property("SmallImageIndex", &G::GetSmallImageIndex, &G::SetSmallImageIndex).Default(-1);
    t.Property("StyleBackground", &G::GetStyleBackground, &G::SetStyleBackground);
    t.Property("StyleControl", &G::GetStyleControl, &G::SetStyleControl);
    t.Property("StyleHeader", &G::GetStyleHeader, &G::SetStyleHeader);
    t.Property("StyleHeaderActive", &G::GetStyleHeaderActive, &G::SetStyleHeaderActive);
    t.Property("StyleHeaderActiveHotTracked", &G::GetStyleHeaderActiveHotTracked, &G::SetStyleHeaderActiveHotTracked);
    t.Property("StyleHeaderActivePressed", &G::GetStyleHeaderActivePressed, &G::SetStyleHeaderActivePressed);
    t.Property("StyleHeaderHotTracked", &G::GetStyleHeaderHotTracked, &G::SetStyleHeaderHotTracked);
    t.Property("StyleHeaderPressed", &G::GetStyleHeaderPressed, &G::SetStyleHeaderPressed);
    t.Property("TopVisibleLinkIndex", &G::GetTopVisibleLinkIndex, &G::SetTopVisibleLinkIndex);
    t.Property("UseControl", &G::GetUseControl, &G::SetUseControl);
    t.Property("UseSmallImages", &G::GetUseSmallImages, &G::SetUseSmallImages);
    t.Property("Visible", &G::GetVisible, &G::SetVisible);
    t.Field("OnClick", &TdxNavBarCustomItem::OnClick);
    t.Field("OnCollapsed", &G::OnCollapsed);
    t.Field("OnExpanded", &G::OnExpanded);
    t.Field("OnSelectedLinkChanged", &G::OnSelectedLinkChanged);
    t.Field("OnTopVisibleLinkChanged", &G::OnTopVisibleLinkChanged);
}
IMPLEMENT_CLASS(TdxNavBarGroup)
IMPLEMENT_CLASS(TdxNavBarGroups)

TdxNavBarGroup::TdxNavBarGroup(TComponent* owner)
    : TdxNavBarCustomItem(owner), FLinks(std::make_unique<TdxNavBarItemLinks>(this))
{
}

TdxNavBarGroup::~TdxNavBarGroup()
{
    // A panel already being destroyed is left to whoever is destroying it; deleting it here would
    // free it twice.
    if (FControl != nullptr && !FControl->ComponentState().Contains(csDestroying))
        delete FControl;
    FControl = nullptr;
    FSelectedLink = nullptr;
    // The pointer becomes null before the links are freed, so LinkCount answers 0 to code that
    // asks in the meantime. FSelectedLink is cleared first, as it points into this collection.
    FLinks.reset();
}

bool TdxNavBarGroup::Reading() const
{
    return IsLoading();
}

TcxComponentCollection* TdxNavBarGroup::GetCollectionFromParent(TComponent* parent)
{
    auto* bar = dynamic_cast<TdxCustomNavBar*>(parent);
    return bar != nullptr ? bar->GetGroups() : nullptr;
}

Integer TdxNavBarGroup::LinkCount() const
{
    return FLinks != nullptr ? FLinks->Count() : 0;
}

TdxNavBarItemLink* TdxNavBarGroup::Links(Integer index) const
{
    return FLinks->Links(index);
}

TdxNavBarItemLink* TdxNavBarGroup::CreateLink(TdxNavBarItem* item)
{
    auto* link = static_cast<TdxNavBarItemLink*>(FLinks->Add());
    // Adding and setting the item each report a change, so for a non-null item LinkChanged can run
    // twice, the first time with no item on the link.
    link->SetItem(item);
    return link;
}

void TdxNavBarGroup::RemoveLink(Integer index)
{
    FLinks->Delete(index);
}

void TdxNavBarGroup::RemoveLinksOfItem(const TComponent* item)
{
    // Runs backwards because a deletion moves the later links down by one. The comparison is
    // between component addresses, so Notification can pass a component of any type.
    for (Integer i = LinkCount() - 1; i >= 0; --i)
        if (static_cast<const TComponent*>(Links(i)->GetItem()) == item)
            RemoveLink(i);
}

void TdxNavBarGroup::BeforeDestruction()
{
    // The bar is told while the group can still reach it and before the panel is cut off.
    if (TdxCustomNavBar* bar = GetNavBar())
        bar->GroupGoing(this);
    // The panel may outlive this group's destructor; it must not reach back into it.
    if (FControl != nullptr)
        FControl->FGroup = nullptr;
    TdxNavBarCustomItem::BeforeDestruction();
}

void TdxNavBarGroup::ClearLinks()
{
    FLinks->Clear();
}

// Reuses links by position instead of rebuilding the list. With three links and two items, the
// first two links are given the new items and the third is deleted; with two links and four items,
// two links are created. The selection is dropped without firing OnSelectedLinkChanged.
void TdxNavBarGroup::SetLinkedItems(const std::vector<TdxNavBarItem*>& items)
{
    FSelectedLink = nullptr;
    const Integer count = Integer(items.size());
    for (Integer i = 0; i < count; ++i) {
        if (i < LinkCount())
            Links(i)->SetItem(items[std::size_t(i)]);
        else
            CreateLink(items[std::size_t(i)]);
    }
    while (LinkCount() > count)
        RemoveLink(LinkCount() - 1);
}

void TdxNavBarGroup::LinkChanged(TdxNavBarItemLink* link)
{
    // The bar forgets a freed link even while everything is being destroyed or updated: it must
    // not keep a pointer to it.
    auto* groups = dynamic_cast<TdxNavBarGroups*>(GetCollection());
    if (groups != nullptr && groups->OnLinksChange)
        groups->OnLinksChange(this, link);
    // Past this point the group's own state is used, which no longer makes sense once its links
    // are going.
    if (FLinks == nullptr || IsDestroying())
        return;
    if (!Reading())
        Changed(true);
    // Setting the index to itself applies the limits again: with index 4 and three links left it
    // becomes 2. While reading, the value is equal and nothing happens.
    SetTopVisibleLinkIndex(FTopVisibleLinkIndex);
}

void TdxNavBarGroup::SetExpanded(bool value)
{
    if (FExpanded == value)
        return;
    FExpanded = value;
    Changed(true);
    if (FExpanded) {
        if (OnExpanded)
            OnExpanded(this);
    } else if (OnCollapsed) {
        OnCollapsed(this);
    }
}

#define DX_GROUP_SETTER(Name, Field)                \
    void TdxNavBarGroup::Set##Name(bool value)      \
    {                                               \
        if (Field == value)                         \
            return;                                 \
        Field = value;                              \
        Changed(false);                             \
    }
DX_GROUP_SETTER(LinksUseSmallImages, FLinksUseSmallImages)
DX_GROUP_SETTER(ShowAsIconView, FShowAsIconView)
DX_GROUP_SETTER(ShowCaption, FShowCaption)
DX_GROUP_SETTER(ShowExpandButton, FShowExpandButton)
DX_GROUP_SETTER(UseSmallImages, FUseSmallImages)
#undef DX_GROUP_SETTER

void TdxNavBarGroup::SetStyleAt(StyleSlot slot, TdxNavBarStyleItem* value)
{
    if (FStyles[slot] == value)
        return;
    FStyles[slot] = value;
    if (value != nullptr)
        value->FreeNotification(this);
    // The control style concerns the panel alone, so just the panel is repainted and the bar is
    // not told.
    if (slot == ssControl) {
        if (FControl != nullptr)
            FControl->Invalidate();
        return;
    }
    Changed(false);
}

Integer TdxNavBarGroup::GetSelectedLinkIndex() const
{
    // The links may not be there yet while loading, so the number read from the form stands in for
    // the selection.
    if (Reading())
        return FStoredSelectedLinkIndex;
    return FSelectedLink != nullptr ? FSelectedLink->Index() : -1;
}

void TdxNavBarGroup::SetSelectedLinkIndex(Integer value)
{
    if (Reading()) {
        FStoredSelectedLinkIndex = value;
        return;
    }
    TdxCustomNavBar* bar = GetNavBar();
    // Brings the index into range, with -1 for no selection. With five links, 9 becomes 4 and -3
    // becomes -1; in an empty group 0 also becomes -1. Without a bar, or with one that does not
    // allow selection, any value clears the selection.
    if (value < -1 || bar == nullptr || !bar->GetAllowSelectLinks())
        value = -1;
    else if (value > LinkCount() - 1)
        value = LinkCount() - 1;
    if (value == GetSelectedLinkIndex())
        return;
    // When the bar allows one selection in all, the other groups are cleared first. This is needed
    // only if this group had none, for otherwise the bar's selection is already here. The nested
    // calls pass -1 and so do not come back into this loop; a group still loading has its stored
    // index set to -1.
    if (bar != nullptr && !bar->GetEachGroupHasSelectedLink() && FSelectedLink == nullptr && value != -1)
        for (Integer i = 0; i < bar->GetGroups()->Count(); ++i)
            bar->GetGroups()->Items(i)->SetSelectedLinkIndex(-1);
    FSelectedLink = value == -1 ? nullptr : Links(value);
    Changed(false);
    if (OnSelectedLinkChanged)
        OnSelectedLinkChanged(this);
}

void TdxNavBarGroup::SetTopVisibleLinkIndex(Integer value)
{
    if (!Reading())
        value = std::max(std::min(value, LinkCount() - 1), 0);
    if (FTopVisibleLinkIndex == value)
        return;
    FTopVisibleLinkIndex = value;
    if (Reading())
        return;
    Changed(false);
    if (OnTopVisibleLinkChanged)
        OnTopVisibleLinkChanged(this);
}

void TdxNavBarGroup::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    if (FControl != nullptr)
        FControl->SetVisible(value);
    Changed(true);
    TdxCustomNavBar* bar = GetNavBar();
    if (Reading() || bar == nullptr)
        return;
    // Runs after Changed and not during loading, so the bar hears of a visibility change only for
    // groups that are in use.
    bar->GroupVisibilityChanged(this);
}

void TdxNavBarGroup::SetUseControl(bool value)
{
    if (FUseControl == value)
        return;
    FUseControl = value;
    // While loading, just the flag is set; the panel comes from the form and attaches itself in
    // its ReadState.
    if (!Reading()) {
        if (value) {
            FShowControl = true;
            CreateControl();
        } else {
            FShowControl = false;
            DestroyControl();
        }
    }
    Changed(true);
}

void TdxNavBarGroup::SetShowControl(bool value)
{
    if (FShowControl == value)
        return;
    FShowControl = value;
    // Showing a panel requires one, so this also turns UseControl on. Hiding it leaves UseControl
    // and the panel as they are.
    if (value && !FUseControl && !Reading()) {
        FUseControl = true;
        CreateControl();
    }
    Changed(true);
}

void TdxNavBarGroup::CreateControl()
{
    // An existing panel is kept, so repeated calls create no second one.
    if (Reading() || FControl != nullptr || GetCollection() == nullptr)
        return;
    auto* control = new TdxNavBarGroupControl(Owner());
    if (!Name().empty())
        control->SetName(Name() + "Control");
    // Both pointers are set before the parent, because the panel's SetParent throws unless its
    // group belongs to that bar.
    control->FGroup = this;
    FControl = control;
    control->SetParent(GetNavBar());
}

void TdxNavBarGroup::DestroyControl()
{
    TdxNavBarGroupControl* control = FControl;
    // Detaching first means that neither the panel's destructor nor Notification finds the other
    // side while the panel is freed.
    DetachControl();
    delete control;
}

// Does nothing, without an error, if the panel is not on this group's bar. A panel held before is
// not detached here, so the caller checks for one, as the panel's ReadState does.
void TdxNavBarGroup::AttachControl(TdxNavBarGroupControl* control)
{
    if (GetCollection() == nullptr || control == nullptr || control->GetParent() != GetNavBar())
        return;
    FControl = control;
    control->FGroup = this;
}

void TdxNavBarGroup::DetachControl()
{
    if (FControl != nullptr)
        FControl->FGroup = nullptr;
    FControl = nullptr;
}

void TdxNavBarGroup::Notification(TComponent* component, TOperation operation)
{
    TdxNavBarCustomItem::Notification(component, operation);
    if (operation != opRemove || component == this)
        return;
    // Any component may arrive here; one that is not a linked item matches no link.
    if (FLinks != nullptr)
        RemoveLinksOfItem(component);
    for (auto& style : FStyles)
        if (style == component)
            style = nullptr;
    if (component == FControl) {
        // Cleared first so that SetUseControl, through DestroyControl, does not delete a panel
        // that is already going.
        FControl = nullptr;
        SetUseControl(false);
    }
}

void TdxNavBarGroup::Loaded()
{
    TdxNavBarCustomItem::Loaded();
    // The form may ask for a panel that it did not contain; without one the flags are turned off.
    if (FControl == nullptr) {
        FUseControl = false;
        FShowControl = false;
    }
    // The base Loaded has ended the loading state, so this call now checks the stored index
    // against the links and the bar's rules. An index of -1 changes nothing and fires no event.
    const Integer stored = FStoredSelectedLinkIndex;
    FStoredSelectedLinkIndex = -1;
    SetSelectedLinkIndex(stored);
    SetTopVisibleLinkIndex(FTopVisibleLinkIndex);
}

void TdxNavBarGroup::RefreshActions()
{
    // An action is updated once per link, so an item linked twice has its action updated twice.
    for (Integer i = 0; i < LinkCount(); ++i)
        if (TdxNavBarItem* item = Links(i)->GetItem(); item != nullptr && item->GetAction() != nullptr)
            item->GetAction()->Update();
}

void TdxNavBarGroup::DefineProperties(TFiler& filer)
{
    TdxNavBarCustomItem::DefineProperties(filer);
    // The links are not among the described properties, so they are read and written here as a
    // collection, with an entry even for an empty group.
    filer.DefineProperty(
        "Links",
        [this](TReader& reader) {
            reader.ReadCollection(FLinks.get());
            Changed(true);
        },
        [this](TWriter& writer) { writer.WriteCollection(FLinks.get()); }, true);
}
