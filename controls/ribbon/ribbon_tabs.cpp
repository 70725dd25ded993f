/*
 * Links ribbon tabs to ordinary bar-manager toolbars and keeps those toolbars docked where they
 * can be seen as tabs are loaded, activated, hidden and destroyed. A group points to a toolbar it
 * does not own: setting the link checks the toolbar, releases the old one, registers the tab for
 * its free notification and docks it on the tab's dock control. Tabs may share a toolbar, which
 * sits on one dock control at a time, so activation pulls it over and release hands it on. During
 * loading a group holds just a name, which becomes a link in the tab's Loaded.
 */
#include "controls/ribbon/ribbon_tabs.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_accessibility.h"
#include "controls/bars/bar_canvas.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/fading.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_controller.h"
#include "controls/ribbon/ribbon_dock_controls.h"
#include "controls/ribbon/ribbon_group_button.h"
#include "controls/ribbon/ribbon_painter.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_strings.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "controls/foundation/unique_name.h"
#include "platform/rtl/format.h"

// --- Group -----------------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonTabGroup>::Describe(TClassTables& t)
{
    using G = TdxRibbonTabGroup;
    t.Property("CanCollapse", &G::GetCanCollapse, &G::SetCanCollapse).Default(true);
    // The toolbar itself is kept under "ToolbarName" (DefineProperties).
    t.Property("ToolBar", &G::GetToolBar, &G::SetToolBar).Stored(false);
}
IMPLEMENT_CLASS(TdxRibbonTabGroup)

TdxRibbonTabGroup::TdxRibbonTabGroup(TCollection* collection) : TCollectionItem(collection) {}

TdxRibbonTabGroup::~TdxRibbonTabGroup()
{
    // Does nothing when SetToolBar(nullptr) or the tab's Notification deletes the group, as both
    // clear FToolbar first. When the collection is cleared the link is still set, and the toolbar
    // is handed on here.
    ReleaseToolbar();
    if (FToolbar != nullptr && GetTab() != nullptr && !FToolbar->ComponentState().Contains(csDestroying))
        FToolbar->RemoveFreeNotification(GetTab());
}

TdxRibbonTab* TdxRibbonTabGroup::GetTab() const
{
    // The cast is unchecked, so a group must live in a TdxRibbonTabGroups or in no collection.
    auto* groups = static_cast<TdxRibbonTabGroups*>(Collection());
    return groups != nullptr ? groups->GetTab() : nullptr;
}

TdxBar* TdxRibbonTabGroup::GetToolBar() const
{
    return FToolbar;
}

void TdxRibbonTabGroup::SetCanCollapse(bool value)
{
    if (FCanCollapse == value)
        return;
    FCanCollapse = value;
    if (FToolbar != nullptr && FToolbar->GetBarControl() != nullptr)
        FToolbar->GetBarControl()->Invalidate();
}

// Throws before SetToolBar has changed anything, so a refused toolbar leaves the old link and its
// docking intact. The search covers this tab alone, because groups of different tabs may share a
// toolbar.
void TdxRibbonTabGroup::CheckToolbar(TdxBar* value)
{
    TdxRibbonTab* tab = GetTab();
    TdxCustomRibbon* ribbon = tab != nullptr ? tab->GetRibbon() : nullptr;
    if (ribbon != nullptr && ribbon->GetQuickAccessToolbar()->GetToolbar() == value)
        throw EdxRibbonException(sdxRibbonToolbarIsQuickAccess);
    if (tab == nullptr)
        return;
    TdxRibbonTabGroups* groups = tab->GetGroups();
    for (int i = 0; i < groups->Count(); ++i)
        if (groups->Items(i) != this && groups->Items(i)->FToolbar == value)
            throw EdxRibbonException(sdxRibbonToolbarInTab);
}

void TdxRibbonTabGroup::ClearGroupButton(TdxBar* bar)
{
    // A toolbar that stops being this group's is no group a quick-access button can stand for.
    TdxRibbonTab* tab = GetTab();
    TdxCustomRibbon* ribbon = tab != nullptr ? tab->GetRibbon() : nullptr;
    TdxRibbonQuickAccessToolbar* qat = ribbon != nullptr ? ribbon->GetQuickAccessToolbar() : nullptr;
    TdxBar* quickAccess = qat != nullptr ? qat->GetToolbar() : nullptr;
    // A null bar has to stop here: it would match the buttons that have no toolbar.
    if (bar == nullptr || quickAccess == nullptr)
        return;
    TdxBarItemLinks* links = quickAccess->GetItemLinks();
    for (int i = 0; i < links->Count(); ++i)
        if (auto* button = dynamic_cast<TdxRibbonQuickAccessGroupButton*>(links->GetLink(i)->GetItem());
            button != nullptr && button->GetToolbar() == bar)
            button->SetToolbar(nullptr);
}

void TdxRibbonTabGroup::SetToolBar(TdxBar* value)
{
    TdxRibbonTab* tab = GetTab();
    TdxCustomRibbon* ribbon = tab != nullptr ? tab->GetRibbon() : nullptr;
    // Past this test a non-null value means that tab and ribbon exist, which is why the code after
    // CheckToolbar uses tab without a test. It also means that a group takes a toolbar only after
    // its tab has been bound to a ribbon with a bar manager.
    if (value != nullptr && (ribbon == nullptr || ribbon->GetBarManager() == nullptr ||
                             value->GetBarManager() != ribbon->GetBarManager()))
        return;
    // Also catches nullptr on a group that has no toolbar, so that such a group is not deleted.
    if (value == FToolbar)
        return;
    if (value == nullptr) {
        // The release and the button cleanup both need FToolbar, so the link is cleared after
        // them. It must be null before the delete, or the destructor would release the toolbar a
        // second time. Callers must not touch the group after passing nullptr.
        ReleaseToolbar();
        ClearGroupButton(FToolbar);
        if (FToolbar != nullptr && tab != nullptr && !FToolbar->ComponentState().Contains(csDestroying))
            FToolbar->RemoveFreeNotification(tab);
        FToolbar = nullptr;
        delete this;  // a group without its toolbar has nothing to show
        return;
    }
    CheckToolbar(value);
    // The old toolbar is let go while FToolbar still names it, and the new one is docked last,
    // when the link and the notification are in place.
    ReleaseToolbar();
    ClearGroupButton(FToolbar);
    if (FToolbar != nullptr && !FToolbar->ComponentState().Contains(csDestroying))
        FToolbar->RemoveFreeNotification(tab);
    FToolbar = value;
    // The tab is registered because a collection item is no component and cannot be notified.
    // TdxRibbonTab::Notification then finds the group by its toolbar.
    value->FreeNotification(tab);
    DockToolbar(value);
}

void TdxRibbonTabGroup::DockToolbar(TdxBar* bar)
{
    TdxRibbonTab* tab = GetTab();
    if (tab == nullptr || bar == nullptr)
        return;
    TdxCustomRibbon* ribbon = tab->GetRibbon();
    // Say tabs A and B share a toolbar, and A is active and holds it. A call from B's group
    // returns below without moving it. Once B is active this test fails, and the same call from
    // DockGroupBars moves the toolbar to B.
    if (ribbon != nullptr && !tab->GetActive()) {
        TdxRibbonTab* active = ribbon->GetActiveTab();
        if (active != nullptr && active != tab && bar->GetDockControl() == active->GetGroupsDockControl())
            return;  // a shared toolbar stays on the tab that is seen
    }
    MoveBarToDockControl(bar, tab->GetGroupsDockControl());
}

// Changes only where the toolbar is docked. FToolbar stays set, because SetToolBar still needs it
// to clear group buttons and to remove the free notification.
void TdxRibbonTabGroup::ReleaseToolbar()
{
    if (FToolbar == nullptr)
        return;
    TdxRibbonTab* own = GetTab();
    TdxCustomRibbon* ribbon = own != nullptr ? own->GetRibbon() : nullptr;
    if (FToolbar->ComponentState().Contains(csDestroying))
        return;
    if (ribbon != nullptr && ribbon->GetTabs() != nullptr) {
        TdxRibbonTabCollection* tabs = ribbon->GetTabs();
        // The active tab first keeps a shared toolbar in sight; otherwise collection order.
        for (int i = 0; i < tabs->Count(); ++i) {
            TdxRibbonTab* tab = tabs->Items(i);
            // The own tab is the one the toolbar is leaving, and a tab being destroyed is about to
            // delete its dock control, so neither can take it.
            if (tab == own || tab->IsDestroying())
                continue;
            TdxRibbonTabGroups* groups = tab->GetGroups();
            for (int j = 0; j < groups->Count(); ++j)
                if (groups->Items(j)->FToolbar == FToolbar) {
                    MoveBarToDockControl(FToolbar, tab->GetGroupsDockControl());
                    return;
                }
        }
    }
    // Reached when the group has no ribbon or when no other live tab shows the toolbar.
    ReleaseBarFromRibbon(FToolbar);
}

void TdxRibbonTabGroup::ResolveLoadedToolbar()
{
    if (FLoadedToolbarName.empty())
        return;
    // The name is taken and cleared before the lookup, so a second call does nothing, even if the
    // ribbon, its bar manager or the toolbar was not found the first time.
    const AnsiString name = FLoadedToolbarName;
    FLoadedToolbarName.clear();
    TdxRibbonTab* tab = GetTab();
    TdxCustomRibbon* ribbon = tab != nullptr ? tab->GetRibbon() : nullptr;
    if (ribbon == nullptr || ribbon->GetBarManager() == nullptr)
        return;
    if (TdxBar* bar = ribbon->GetBarManager()->FindBarByName(name))
        SetToolBar(bar);
}

void TdxRibbonTabGroup::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxRibbonTabGroup*>(source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    SetCanCollapse(other->FCanCollapse);
    // A source without a toolbar leaves this group's link alone, since SetToolBar(nullptr) would
    // delete the group in the middle of the assignment.
    if (other->FToolbar != nullptr)
        SetToolBar(other->FToolbar);
}

void TdxRibbonTabGroup::ReadToolbarName(TReader& reader)
{
    // The toolbar itself may not have been read yet, so only its name is kept until
    // ResolveLoadedToolbar.
    FLoadedToolbarName = reader.ReadString();
}

void TdxRibbonTabGroup::WriteToolbarName(TWriter& writer)
{
    writer.WriteString(FToolbar != nullptr ? FToolbar->Name() : AnsiString());
}

void TdxRibbonTabGroup::DefineProperties(TFiler& filer)
{
    TCollectionItem::DefineProperties(filer);
    bool hasData = FToolbar != nullptr;
    if (auto* ancestor = dynamic_cast<TdxRibbonTabGroup*>(filer.Ancestor())) {
        TdxBar* theirs = ancestor->FToolbar;
        // With an ancestor, only a difference is written, and toolbars are compared by name
        // because the two forms may hold different objects of the same name. If the ancestor has
        // Bar1, then Bar1 here writes nothing, Bar2 writes its name, and no toolbar writes an
        // empty name.
        hasData = (theirs == nullptr) != (FToolbar == nullptr) ||
                  (theirs != nullptr && FToolbar != nullptr && theirs->Name() != FToolbar->Name());
    }
    filer.DefineProperty(
        "ToolbarName", [this](TReader& reader) { ReadToolbarName(reader); },
        [this](TWriter& writer) { WriteToolbarName(writer); }, hasData);
}

// --- Groups ----------------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonTabGroups>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonTabGroups)

TdxRibbonTabGroups::TdxRibbonTabGroups(TdxRibbonTab* tab) : TCollection(ClassOf<TdxRibbonTabGroup>()), FTab(tab) {}

TPersistent* TdxRibbonTabGroups::GetOwner()
{
    return FTab;
}

void TdxRibbonTabGroups::ResolveLoadedToolbars()
{
    // Walks down and tests the index again each time, which keeps the loop in range should
    // resolving a toolbar shrink the collection.
    for (int i = Count() - 1; i >= 0; --i)
        if (i < Count())
            Items(i)->ResolveLoadedToolbar();
}

void TdxRibbonTabGroups::Update(TCollectionItem* item)
{
    TCollection::Update(item);
    TdxCustomRibbon* ribbon = FTab->GetRibbon();
    if (ribbon == nullptr || FTab->IsDestroying())
        return;
    ribbon->Changed();
    // Only the active tab's groups are on screen, so other tabs need no new layout now.
    if (FTab->GetActive())
        FTab->GetGroupsDockControl()->UpdateDock();
}

// --- Tab -------------------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonTab>::Describe(TClassTables& t)
{
    using T = TdxRibbonTab;
    // Written for the active tab alone. The others need no entry, since SetActive ignores false.
    t.Property("Active", &T::GetActive, &T::SetActive).Stored(&T::IsActiveStored);
    t.Property("Caption", &T::GetCaption, &T::SetCaption);
    t.Property("Groups", &T::GetGroups, &T::SetGroups);
    t.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
    // Read only: where the tab stands among the shown ones.
    t.Property("VisibleIndex", &T::GetVisibleIndex, nullptr).Stored(false);
}
IMPLEMENT_CLASS(TdxRibbonTab)

TdxRibbonTab::TdxRibbonTab(TComponent* owner)
    : TcxComponentCollectionItem(owner), FGroups(std::make_unique<TdxRibbonTabGroups>(this))
{
    // The dock control starts hidden and without a parent. BindToRibbon gives it a bar manager and
    // a parent, and SetGroupsDockControlBounds gives it its place.
    FGroupsDockControl = new TdxRibbonGroupsDockControl(this);
    FGroupsDockControl->SetAlign(alNone);
    FGroupsDockControl->SetVisible(false);
}

TdxRibbonTab::~TdxRibbonTab()
{
    ReleaseBarAccessibilityHelpers(this);
    // Reset by hand so that any group still left releases its toolbar while the dock control
    // exists.
    FGroups.reset();
    delete FGroupsDockControl;
}

void TdxRibbonTab::BeforeDestruction()
{
    // The index has to be read while the tab is still in its collection, which it leaves in the
    // inherited call below.
    FLastIndex = GetIndex();
    if (FRibbon != nullptr && FRibbon->GetFader() != nullptr)
        FRibbon->GetFader()->StopFading(this, true);
    // Groups go first, handing shared toolbars to other tabs; then the tab leaves its collection.
    FGroups->Clear();
    TcxComponentCollectionItem::BeforeDestruction();
}

TcxComponentCollection* TdxRibbonTab::GetCollectionFromParent(TComponent* parent)
{
    auto* ribbon = dynamic_cast<TdxCustomRibbon*>(parent);
    return ribbon != nullptr ? ribbon->GetTabs() : nullptr;
}

void TdxRibbonTab::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxRibbonTab*>(source);
    if (other == nullptr) {
        TcxComponentCollectionItem::Assign(source);
        return;
    }
    // Gathers the changes made by the setters into one ribbon update. Both ways out, normal and by
    // exception, must call EndUpdate to balance this call.
    if (FRibbon != nullptr)
        FRibbon->BeginUpdate();
    try {
        // Only activation is carried over: copying from an inactive tab does not deactivate this
        // one.
        SetActive(other->GetActive());
        SetCaption(other->FCaption);
        FGroups->Assign(other->FGroups.get());
        SetVisible(other->FVisible);
    } catch (...) {
        if (FRibbon != nullptr)
            FRibbon->EndUpdate();
        throw;
    }
    if (FRibbon != nullptr)
        FRibbon->EndUpdate();
}

void TdxRibbonTab::Loaded()
{
    TcxComponentCollectionItem::Loaded();
    // Loaded runs after the form's components have been read, so the toolbar names can now be
    // looked up.
    FGroups->ResolveLoadedToolbars();
}

void TdxRibbonTab::SetName(const AnsiString& value)
{
    // The caption follows the name as long as the two are equal. With both "Tab1", renaming to
    // "Tab2" changes the caption too, while a caption "Home" stays. This must be worked out before
    // the inherited call changes the name. During loading the caption is left alone, because the
    // form supplies it.
    const bool follow = !ComponentState().Contains(csLoading) && Name() == FCaption &&
                        !(Owner() != nullptr && Owner()->ComponentState().Contains(csLoading));
    TcxComponentCollectionItem::SetName(value);
    if (follow)
        SetCaption(value);
}

AnsiString TdxRibbonTab::GetDisplayName() const
{
    return Format("%s - '%s'", {Name(), FCaption});
}

bool TdxRibbonTab::GetActive() const
{
    return FRibbon != nullptr && FRibbon->GetActiveTab() == this;
}

void TdxRibbonTab::SetActive(bool value)
{
    // False does nothing, because a tab stops being active when the ribbon's active tab changes.
    if (value && FRibbon != nullptr)
        FRibbon->SetActiveTab(this);
}

void TdxRibbonTab::SetCaption(const AnsiString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    if (FRibbon != nullptr)
        FRibbon->Changed();
}

void TdxRibbonTab::SetGroups(TdxRibbonTabGroups* value)
{
    FGroups->Assign(value);
}

void TdxRibbonTab::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    // Set before the neighbour is activated, so the tab already counts as hidden while the ribbon
    // looks for another one.
    FVisible = value;
    if (FRibbon != nullptr && !value && GetActive()) {
        FRibbon->ActivateNeighbourTab(this);
        if (FGroupsDockControl->HandleAllocated())
            FGroupsDockControl->SetVisible(false);
    }
    if (FRibbon != nullptr)
        FRibbon->Changed();
}

Integer TdxRibbonTab::GetVisibleIndex() const
{
    if (!FVisible || FRibbon == nullptr)
        return -1;
    // Counts the visible tabs that stand before this one. With A visible, B hidden and C visible,
    // A gives 0 and C gives 1, while B has already returned -1.
    int index = 0;
    TdxRibbonTabCollection* tabs = FRibbon->GetTabs();
    for (int i = 0; i < tabs->Count(); ++i) {
        if (tabs->Items(i) == this)
            return index;
        if (tabs->Items(i)->FVisible)
            ++index;
    }
    return -1;
}

void TdxRibbonTab::Activate()
{
    if (FRibbon == nullptr)
        return;
    FRibbon->GetViewInfo()->GetTabsViewInfo()->MakeTabVisible(this);
    if (FRibbon->GetShowTabGroups()) {
        UpdateGroupsDockControl();
        // Fetches shared toolbars that are still docked on another tab.
        DockGroupBars();
        // UpdateGroupsDockControl returns early while the ribbon is locked, so it cannot be relied
        // on to show the dock control.
        if (!FRibbon->IsHidden())
            FGroupsDockControl->SetVisible(true);
    }
}

void TdxRibbonTab::Deactivate()
{
    // The toolbars stay docked here. A tab that shares one fetches it on its own activation.
    if (!IsDestroying())
        FGroupsDockControl->SetVisible(false);
}

TRect TdxRibbonTab::GetGroupsDockControlBounds()
{
    if (FRibbon == nullptr || FRibbon->GetGroupsDockControlSite() == nullptr)
        return {};
    TWinControl* site = FRibbon->GetGroupsDockControlSite();
    const TRect o = RibbonMetrics::GroupsAreaOffsets;
    // Right and Bottom are distances inward from the site's far edges: on a site 600 wide, a Right
    // offset of 4 ends the area at 596.
    return Rect(o.Left, o.Top, site->GetWidth() - o.Right, site->GetHeight() - o.Bottom);
}

void TdxRibbonTab::RepaintGroups()
{
    FGroupsDockControl->Invalidate();
}

void TdxRibbonTab::UpdateGroupsDockControl()
{
    if (FRibbon == nullptr || FRibbon->IsLocked())
        return;
    // A minimised ribbon shows the active tab's groups only in its popup, which holds the site.
    TWinControl* site = FRibbon->GetGroupsDockControlSite();
    const bool inPopup = site != nullptr && site->GetParent() != FRibbon;
    // The popup stands in only for GetShowTabGroups. In either case the tab must be visible and
    // active and the ribbon not hidden.
    const bool show = FVisible && !FRibbon->IsHidden() && (FRibbon->GetShowTabGroups() || inPopup) && GetActive();
    // Bounds come before showing, so the dock control does not appear at its old place first.
    if (show)
        SetGroupsDockControlBounds();
    FGroupsDockControl->SetVisible(show);
}

void TdxRibbonTab::ScrollGroups(bool toRight)
{
    if (FRibbon == nullptr || FRibbon->GetGroupsDockControlSite() == nullptr)
        return;
    FGroupsDockControl->GetViewInfo()->ScrollStep(toRight, FRibbon->GetGroupsDockControlSite()->GetWidth() - 8);
}

void TdxRibbonTab::SetGroupsDockControlBounds()
{
    if (FRibbon == nullptr || FRibbon->IsLocked())
        return;
    const TRect r = GetGroupsDockControlBounds();
    FGroupsDockControl->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TdxRibbonTab::DockGroupBars()
{
    for (int i = 0; i < FGroups->Count(); ++i) {
        TdxBar* bar = FGroups->Items(i)->GetToolBar();
        // Toolbars already in place are not docked again. For the rest DockToolbar decides, and it
        // may leave a shared one on the active tab.
        if (bar != nullptr && bar->GetDockControl() != FGroupsDockControl)
            FGroups->Items(i)->DockToolbar(bar);
    }
}

void TdxRibbonTab::BindToRibbon(TdxCustomRibbon* ribbon)
{
    if (FRibbon == ribbon)
        return;
    FRibbon = ribbon;
    // Unbinding drops only the link to the ribbon; the dock control keeps its bar manager and
    // parent.
    if (ribbon == nullptr)
        return;
    FGroupsDockControl->SetBarManager(ribbon->GetBarManager());
    FGroupsDockControl->SetParent(ribbon->GetGroupsDockControlSite());
}

void TdxRibbonTab::SetBarManager(TdxBarManager* manager)
{
    FGroupsDockControl->SetBarManager(manager);
    for (int i = 0; i < FGroups->Count(); ++i)
        if (TdxBar* bar = FGroups->Items(i)->GetToolBar())
            bar->SetDockControl(FGroupsDockControl);
}

void TdxRibbonTab::InvalidateTab()
{
    if (FRibbon == nullptr)
        return;
    // A tab without a header still gets its groups site repainted below.
    if (TdxRibbonTabViewInfo* header = GetViewInfo())
        FRibbon->InvalidateArea(header->GetBounds());
    if (FRibbon->GetGroupsDockControlSite() != nullptr)
        FRibbon->GetGroupsDockControlSite()->Invalidate();
}

TdxRibbonTabViewInfo* TdxRibbonTab::GetViewInfo() const
{
    if (FRibbon == nullptr || FRibbon->GetViewInfo() == nullptr)
        return nullptr;
    return FRibbon->GetViewInfo()->GetTabsViewInfo()->Find(this);
}

bool TdxRibbonTab::IsHot() const
{
    return FRibbon != nullptr && FRibbon->GetHotObject() == this;
}

void TdxRibbonTab::Notification(TComponent* component, TOperation operation)
{
    TcxComponentCollectionItem::Notification(component, operation);
    if (operation != opRemove || IsDestroying() || FGroups == nullptr)
        return;
    // When the whole ribbon is going, the groups are left to the destruction of their tabs.
    if (FRibbon != nullptr && FRibbon->IsDestroying())
        return;
    // Runs backwards because deleting a group takes it out of the collection and shifts the ones
    // after it.
    for (int i = FGroups->Count() - 1; i >= 0; --i) {
        TdxRibbonTabGroup* group = FGroups->Items(i);
        // The link is cast up instead of casting component down, since a component in destruction
        // may no longer be a TdxBar. Only the addresses are compared.
        if (static_cast<TComponent*>(group->FToolbar) == component) {
            group->FToolbar = nullptr;  // the toolbar is going: nothing to hand on
            delete group;
        }
    }
}

// --- Tab collection ----------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonTabCollection>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonTabCollection)

TdxRibbonTabCollection::TdxRibbonTabCollection(TdxCustomRibbon* ribbon)
    : TcxComponentCollection(ribbon, ribbon->GetTabClass()), FRibbon(ribbon)
{
}

TdxRibbonTabCollection::~TdxRibbonTabCollection() = default;

void TdxRibbonTabCollection::SetBarManager(TdxBarManager* manager)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetBarManager(manager);
}

void TdxRibbonTabCollection::Notify(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)
{
    // The casts rely on the collection having been created with the ribbon's tab class. Other
    // actions go to the inherited method alone.
    if (action == ccnAdded)
        FRibbon->TabAdded(static_cast<TdxRibbonTab*>(item));
    else if (action == ccnDeleted)
        FRibbon->TabRemoving(static_cast<TdxRibbonTab*>(item));
    TcxComponentCollection::Notify(item, action);
}

void TdxRibbonTabCollection::SetItemName(TcxComponentCollectionItem* item)
{
    TComponent* owner = FRibbon->Owner();
    // The name must be unique within the ribbon's owner, so without an owner the tab stays
    // unnamed.
    if (owner == nullptr)
        return;
    // A new tab has an empty name and an empty caption, so outside loading TdxRibbonTab::SetName
    // makes this name its caption as well.
    item->SetName(CreateUniqueName(owner, FRibbon, item, "", "TdxRibbon"));
}

void TdxRibbonTabCollection::Update(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)
{
    TcxComponentCollection::Update(item, action);
    // SetCaption and SetVisible call Changed themselves, so only an update that names no tab is
    // passed on.
    if (item == nullptr && !FRibbon->IsLocked())
        FRibbon->Changed();
}
