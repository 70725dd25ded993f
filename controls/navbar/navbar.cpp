/*
 * Implements the bar's core: it owns the groups, items, styles, timers, scroll bar and hint
 * window, and leaves layout and drawing to a painter chosen by the current view. Setters and
 * change events from the model end in InvalidateAll, which tells the painter how much of its
 * cached layout is stale and then asks the window to repaint. The painter is made on first use and
 * dropped when the view changes. The bar also holds raw pointers to hot, pressed, active and
 * dragged elements, and LinksChanged and Notification clear these before the objects go away.
 */
#include "controls/navbar/navbar.h"

#include "controls/foundation/cx_timer.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/visual_styles.h"
#include "controls/navbar/navbar_drag_drop.h"
#include "controls/navbar/navbar_group_control.h"
#include "controls/navbar/navbar_hint_window.h"
#include "controls/navbar/navbar_scroll_bar.h"
#include "controls/navbar/navbar_view_info.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/image_list.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

const TEnumInfo DragDropFlagInfo{{"fAllowDragLink", "fAllowDropLink", "fAllowDragGroup", "fAllowDropGroup"}};
const TEnumInfo ElementStateInfo{{"esActive", "esDisabled", "esExpanded", "esHotTracked", "esPressed", "esSelected",
                                  "esSpecial"}};

// Ties message ids to handler methods. A new handler needs an entry here to be reached through
// this table.
template <>
void ClassDescription<TdxCustomNavBar>::Describe(TClassTables& t)
{
    t.Message(CM_MOUSEENTER, &TdxCustomNavBar::CMMouseEnter);
    t.Message(CM_MOUSELEAVE, &TdxCustomNavBar::CMMouseLeave);
    t.Message(WM_SETCURSOR, &TdxCustomNavBar::WMSetCursor);
    t.Message(WM_VSCROLL, &TdxCustomNavBar::WMVScroll);
    t.Message(WM_ERASEBKGND, &TdxCustomNavBar::WMEraseBkgnd);
    t.Message(CM_SYSCOLORCHANGE, &TdxCustomNavBar::CMSysColorChange);
}
IMPLEMENT_CLASS(TdxCustomNavBar)

template <>
void ClassDescription<TdxNavBar>::Describe(TClassTables& t)
{
    using B = TdxCustomNavBar;
    t.Property("ActiveGroupIndex", &B::GetActiveGroupIndex, &B::SetActiveGroupIndex);
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("AllowSelectLinks", &B::GetAllowSelectLinks, &B::SetAllowSelectLinks).Default(false);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("BorderStyle", &TCustomPanel::GetBorderStyle, &TCustomPanel::SetBorderStyle, BorderStyleInfo).Default(bsNone);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    t.Property("Constraints", &TControl::GetConstraints, &TControl::SetConstraints);
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    t.Property("DefaultStyles", &B::GetDefaultStyles, &B::SetDefaultStyles);
    t.Property("DragCopyCursor", &B::GetDragCopyCursor, &B::SetDragCopyCursor).NamedValues(CursorIdentMap);
    t.Property("DragCursor", &TControl::GetDragCursor, &TControl::SetDragCursor).Default(crDrag).NamedValues(CursorIdentMap);
    t.Property("DragDropFlags", &B::GetDragDropFlags, &B::SetDragDropFlags, DragDropFlagInfo);
    t.Property("EachGroupHasSelectedLink", &B::GetEachGroupHasSelectedLink, &B::SetEachGroupHasSelectedLink).Default(false);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("HotTrackedGroupCursor", &B::GetHotTrackedGroupCursor, &B::SetHotTrackedGroupCursor).NamedValues(CursorIdentMap);
    t.Property("HotTrackedLinkCursor", &B::GetHotTrackedLinkCursor, &B::SetHotTrackedLinkCursor).NamedValues(CursorIdentMap);
    t.Property("LargeImages", &B::GetLargeImages, &B::SetLargeImages);
    t.Property("Locked", &TCustomPanel::GetLocked, &TCustomPanel::SetLocked).Default(false);
    t.Property("NavigationPaneMaxVisibleGroups", &B::GetNavigationPaneMaxVisibleGroups, &B::SetNavigationPaneMaxVisibleGroups).Default(-1);
    t.Property("NavigationPaneOverflowPanelUseSmallImages", &B::GetNavigationPaneOverflowPanelUseSmallImages,
               &B::SetNavigationPaneOverflowPanelUseSmallImages).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ShowGroupCaptions", &B::GetShowGroupCaptions, &B::SetShowGroupCaptions).Default(true);
    t.Property("ShowGroupsHint", &B::GetShowGroupsHint, &B::SetShowGroupsHint).Default(false);
    t.Property("ShowLinksHint", &B::GetShowLinksHint, &B::SetShowLinksHint).Default(false);
    t.Property("ShowNavigationPaneOverflowPanelHints", &B::GetShowNavigationPaneOverflowPanelHints,
               &B::SetShowNavigationPaneOverflowPanelHints).Default(true);
    t.Property("ShowSpecialGroup", &B::GetShowSpecialGroup, &B::SetShowSpecialGroup).Default(false);
    t.Property("SmallImages", &B::GetSmallImages, &B::SetSmallImages);
    t.Property("SpaceBetweenGroups", &B::GetSpaceBetweenGroups, &B::SetSpaceBetweenGroups).Default(0);
    // The order must follow the BarStyleSlot values, because the loop below turns the position in
    // this array into the slot. The position also indexes FBarStyles, so the 8 in the loop here
    // and the one in Notification go together with the number of names.
    static const char* const styleNames[] = {"StyleBackground", "StyleHint", "StyleDropTargetGroup",
                                             "StyleDropTargetLink", "StyleButton", "StyleButtonHotTracked",
                                             "StyleButtonPressed", "StyleNavigationPaneHeader"};
    for (int slot = 0; slot < 8; ++slot) {
        // The probe accessors serve to register the property; the two lambdas then replace them
        // with versions that remember their slot. For example, slot 1 gives "StyleHint", which
        // reads and writes BarStyleSlot(1).
        TPropInfo& info = t.Property(styleNames[slot], &B::GetStyleProbe, &B::SetStyleProbe);
        info.Get = [slot](TObject* instance) {
            return TPropValue(static_cast<TObject*>(
                static_cast<B*>(instance)->GetBarStyle(B::BarStyleSlot(slot))));
        };
        // An object that is not a TdxNavBarStyleItem becomes nullptr in the dynamic_cast, so
        // assigning one clears the slot.
        info.Set = [slot](TObject* instance, const TPropValue& value) {
            static_cast<B*>(instance)->SetBarStyle(B::BarStyleSlot(slot),
                                                    dynamic_cast<TdxNavBarStyleItem*>(std::get<TObject*>(value)));
        };
    }
    t.Property("View", &B::GetView, &B::SetView);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnActiveGroupChanged", &B::OnActiveGroupChanged);
    t.Field("OnCalcGroupClientHeight", &B::OnCalcGroupClientHeight);
    t.Field("OnCalcGroupHintRect", &B::OnCalcGroupHintRect);
    t.Field("OnCalcLinkHintRect", &B::OnCalcLinkHintRect);
    t.Field("OnCalcNavigationPaneOverflowPanelHintRect", &B::OnCalcNavigationPaneOverflowPanelHintRect);
    t.Field("OnContextPopup", &TControl::OnContextPopup);
    t.Field("OnCustomDrawBackground", &B::OnCustomDrawBackground);
    t.Field("OnCustomDrawBottomScrollButton", &B::OnCustomDrawBottomScrollButton);
    t.Field("OnCustomDrawGroupCaption", &B::OnCustomDrawGroupCaption);
    t.Field("OnCustomDrawGroupClientBackground", &B::OnCustomDrawGroupClientBackground);
    t.Field("OnCustomDrawGroupClientForeground", &B::OnCustomDrawGroupClientForeground);
    t.Field("OnCustomDrawGroupHint", &B::OnCustomDrawGroupHint);
    t.Field("OnCustomDrawLink", &B::OnCustomDrawLink);
    t.Field("OnCustomDrawLinkHint", &B::OnCustomDrawLinkHint);
    t.Field("OnCustomDrawNavigationPaneHeader", &B::OnCustomDrawNavigationPaneHeader);
    t.Field("OnCustomDrawNavigationPaneOverflowPanel", &B::OnCustomDrawNavigationPaneOverflowPanel);
    t.Field("OnCustomDrawNavigationPaneOverflowPanelHint", &B::OnCustomDrawNavigationPaneOverflowPanelHint);
    t.Field("OnCustomDrawNavigationPaneSplitter", &B::OnCustomDrawNavigationPaneSplitter);
    t.Field("OnCustomDrawTopScrollButton", &B::OnCustomDrawTopScrollButton);
    t.Field("OnDragDrop", &TControl::OnDragDrop);
    t.Field("OnDragOver", &TControl::OnDragOver);
    t.Field("OnEndDrag", &TControl::OnEndDrag);
    t.Field("OnGetGroupHint", &B::OnGetGroupHint);
    t.Field("OnGetLinkHint", &B::OnGetLinkHint);
    t.Field("OnGroupClick", &B::OnGroupClick);
    t.Field("OnGroupHotTrack", &B::OnGroupHotTrack);
    t.Field("OnGroupPress", &B::OnGroupPress);
    t.Field("OnLinkClick", &B::OnLinkClick);
    t.Field("OnLinkHotTrack", &B::OnLinkHotTrack);
    t.Field("OnLinkPress", &B::OnLinkPress);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseEnter", &TControl::OnMouseEnter);
    t.Field("OnMouseLeave", &TControl::OnMouseLeave);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnStartDrag", &TControl::OnStartDrag);
}
IMPLEMENT_CLASS(TdxNavBar)

// --- Creation and destruction ------------------------------------------------------------------

TdxCustomNavBar::TdxCustomNavBar(TComponent* owner) : TCustomPanel(owner)
{
    FBitmap = std::make_unique<TBitmap>();
    FScrollBar = std::make_unique<TdxNavBarScrollBar>(this);
    FScrollBar->OnScroll = TdxNavBarScrollEvent(this, &TdxCustomNavBar::ScrollBarScrolled);
    // The three timers have no owner, so the destructor must delete them. They start disabled,
    // which keeps their handlers from running while the bar is still being built.
    FActivateGroupTimer = new TcxTimer(nullptr);
    FActivateGroupTimer->SetEnabled(false);
    FActivateGroupTimer->SetInterval(300);
    FActivateGroupTimer->SetOnTimer(TNotifyEvent(this, &TdxCustomNavBar::ActivateGroupTimerFired));
    FScrollTimer = new TcxTimer(nullptr);
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetInterval(300);
    FScrollTimer->SetOnTimer(TNotifyEvent(this, &TdxCustomNavBar::ScrollTimerFired));
    FHintTimer = new TcxTimer(nullptr);
    FHintTimer->SetEnabled(false);
    FHintTimer->SetInterval(1000);
    FHintTimer->SetOnTimer(TNotifyEvent(this, &TdxCustomNavBar::HintTimerFired));
    FGroups = std::make_unique<TdxNavBarGroups>(this, GetGroupClass());
    FGroups->OnChange = TcxComponentCollectionChangeEvent(this, &TdxCustomNavBar::GroupsChanged);
    FGroups->OnLinksChange = TDelegate<void(TdxNavBarGroup*, TdxNavBarItemLink*)>(this, &TdxCustomNavBar::LinksChanged);
    FItems = std::make_unique<TdxNavBarItems>(this, GetItemClass());
    FItems->OnChange = TcxComponentCollectionChangeEvent(this, &TdxCustomNavBar::ItemsChanged);
    FStyles = std::make_unique<TdxNavBarStyles>(this);
    FStyles->OnChange = TcxComponentCollectionChangeEvent(this, &TdxCustomNavBar::StylesChanged);
    FDefaultStyles = std::make_unique<TdxNavBarDefaultStyles>(this);
    FDefaultStyles->OnChange = TdxNavBarChangeEvent(this, &TdxCustomNavBar::DefaultStylesChanged);
    // The routines have to be bound before ResetDefaults at the end of the constructor, so that
    // the defaults can come from the current view.
    BindDefaultStyles();
    FLargeChangeLink = std::make_unique<TChangeLink>();
    // Both image lists report to the same handler, but each has its own link, so one list can be
    // unregistered without cutting off the other.
    FLargeChangeLink->OnChange = TNotifyEvent(this, &TdxCustomNavBar::ImagesChanged);
    FSmallChangeLink = std::make_unique<TChangeLink>();
    FSmallChangeLink->OnChange = TNotifyEvent(this, &TdxCustomNavBar::ImagesChanged);
    FThemeNotificator = std::make_unique<TdxThemeChangedNotificator>();
    FThemeNotificator->OnThemeChanged = TDelegate<void()>(this, &TdxCustomNavBar::ThemeChanged);
    // The bar is the owner, yet the destructor deletes the window explicitly, so it goes while the
    // members of this class still exist.
    FHintWindow = new TdxNavBarHintWindow(this);
    FHintShown = false;
    SetDragCursor(dxcrDrag);
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    // Without csAcceptsControls the designer does not drop controls into the bar, and without
    // csSetCaption the caption does not follow the component's name.
    FControlStyle.Exclude(csAcceptsControls);
    FControlStyle.Exclude(csSetCaption);
    FControlStyle.Include(csActionClient);
    // There is no window handle yet, so a Resize raised by this call returns before it asks for
    // the view info.
    SetBounds(GetLeft(), GetTop(), 150, 300);
    FDefaultStyles->ResetDefaults(false);
}

TdxCustomNavBar::~TdxCustomNavBar()
{
    // Comes first so that a TcxObjectLinkGuard still on the stack, as in DoLinkClick, finds the
    // bar gone when an event handler has freed it.
    ClearObjectLinks(this);
    // The drag ends while the whole bar still exists: its end handling reaches this class.
    if (Dragging())
        CancelDrag();
    // Asked even when Dragging() was false, so that a drag object which still exists does not keep
    // a pointer to this bar.
    if (TdxNavBarDragObject* drag = NavBarDragObject())
        drag->ForgetBar(this);
    // The timers go before the members their handlers work with. Setting the pointers to nullptr
    // lets code reached later in the teardown see that they are gone.
    delete FActivateGroupTimer;
    FActivateGroupTimer = nullptr;
    delete FScrollTimer;
    FScrollTimer = nullptr;
    delete FHintTimer;
    FHintTimer = nullptr;
    FScrollBar.reset();
    FThemeNotificator.reset();
    delete FHintWindow;
    FHintWindow = nullptr;
    // The image lists do not belong to the bar and may outlive it. They must let go of the change
    // links before the links are freed below, or a later image change would call into freed
    // memory.
    if (FLargeImages != nullptr)
        FLargeImages->UnRegisterChanges(FLargeChangeLink.get());
    if (FSmallImages != nullptr)
        FSmallImages->UnRegisterChanges(FSmallChangeLink.get());
    FLargeChangeLink.reset();
    FSmallChangeLink.reset();
    // Change events raised while these collections are freed end in InvalidateAll, which returns
    // at once when IsDestroyingState() is true.
    FStyles.reset();
    FItems.reset();
    FGroups.reset();
    FDefaultStyles.reset();
    FPainter.reset();
    FBitmap.reset();
}

TClass TdxCustomNavBar::GetGroupClass() const
{
    return ClassOf<TdxNavBarGroup>();
}

TClass TdxCustomNavBar::GetItemClass() const
{
    return ClassOf<TdxNavBarItem>();
}

// The lambda reads FView when it runs, not when it is bound, so SetView needs no rebinding. It
// captures the bar by raw pointer, which holds because FDefaultStyles belongs to the bar and is
// freed in its destructor. ViewInfo() is asked for only when the view is registered, since making
// a painter needs a registered class.
void TdxCustomNavBar::BindDefaultStyles()
{
    for (Integer i = 0; i < FDefaultStyles->Count(); ++i)
        FDefaultStyles->Items(i)->DefaultValuesRoutine = [this](TdxNavBarDefaultStyle* style) {
            // Without a registered view the style keeps the neutral values.
            if (TdxNavBarViewsFactory::Instance()->IndexOf(FView) >= 0)
                ViewInfo()->AssignDefaultStyleValues(style->Index(), style);
            else
                style->Reset();
        };
}

void TdxCustomNavBar::CreateParams(TCreateParams& params)
{
    TCustomPanel::CreateParams(params);
    // Painting the bar then leaves out the areas of child windows, such as the controls inside
    // groups, which would otherwise be painted over and flicker.
    params.Style |= WS_CLIPCHILDREN;
}

void TdxCustomNavBar::CreateWnd()
{
    TCustomPanel::CreateWnd();
    // Runs once the base call has made the handle, and again whenever the window is re-created, so
    // that nothing remembered about the former window is carried over.
    FScrollBar->ResetInfo();
    InvalidateAll(doRecreate);
}

// --- Painter -----------------------------------------------------------------------------------

TdxNavBarCustomPainter* TdxCustomNavBar::CreatePainter()
{
    TClass painterClass = TdxNavBarViewsFactory::Instance()->PainterClass(FView);
    return static_cast<TdxNavBarCustomPainter*>(CreateObject(painterClass, this));
}

// Creates the painter on first use. SetView frees it, so the next call builds one for the new
// view; a pointer from here must not be kept across a change of view. Code that should not bring a
// painter into being tests FPainter directly instead.
TdxNavBarCustomPainter* TdxCustomNavBar::Painter()
{
    if (FPainter == nullptr)
        FPainter.reset(CreatePainter());
    return FPainter.get();
}

TdxNavBarViewInfo* TdxCustomNavBar::ViewInfo()
{
    return Painter()->ViewInfo();
}

// Works on two levels: the painter learns which part of its cached layout is stale, even before
// there is a window, and the window is then asked to repaint if it has a handle. The kinds used
// here range from doRedraw, for looks alone, through doRecalc, for positions, to doRecreate, for a
// full rebuild.
void TdxCustomNavBar::InvalidateAll(TdxNavBarChangeType kind)
{
    if (IsDestroyingState())
        return;
    if (FPainter != nullptr)
        FPainter->Invalidate(kind);
    if (!HandleAllocated())
        return;
    // A rebuild can change what lies around and behind the child windows, so they are invalidated
    // too; the base call below covers the bar itself.
    if (kind == doRecreate)
        RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // The base version is named on purpose: the bar's own Invalidate would report a further
    // doRedraw to the painter, which has already been told the kind.
    TCustomPanel::Invalidate();
}

void TdxCustomNavBar::Invalidate()
{
    if (FPainter != nullptr && !IsDestroyingState())
        FPainter->Invalidate(doRedraw);
    TCustomPanel::Invalidate();
}

// Skips the base Invalidate, so the window as a whole is not marked for repainting; the painter
// deals with the button areas itself.
void TdxCustomNavBar::InvalidateScrollButtons()
{
    if (FPainter == nullptr)
        return;
    FPainter->Invalidate(doRedraw);
    FPainter->InvalidateScrollButtons();
}

void TdxCustomNavBar::Paint()
{
    Painter()->Paint();
}

void TdxCustomNavBar::WMEraseBkgnd(TWMEraseBkgnd& message)
{
    // A nonzero result tells Windows that the background is taken care of, so nothing is erased
    // before Paint draws, which avoids flicker.
    message.Result = 1;
}

// Draws a group's control through the painter, which needs the view info of that group. If there
// is none yet, the layout is built once, entries first and then their bounds, and the lookup is
// repeated. A group that still has no view info is not drawn.
void TdxCustomNavBar::PaintGroupControl(TdxNavBarGroupControl* control, TCanvas* canvas, const TRect& rect)
{
    TdxNavBarViewInfo* info = ViewInfo();
    TdxNavBarGroupViewInfo* groupInfo = info->GroupViewInfoOf(control->GetGroup());
    if (groupInfo == nullptr) {
        info->CreateInfo();
        info->CalculateBounds();
        groupInfo = info->GroupViewInfoOf(control->GetGroup());
    }
    if (groupInfo != nullptr)
        Painter()->DrawGroupControl(canvas, rect, groupInfo);
}

void TdxCustomNavBar::Resize()
{
    TCustomPanel::Resize();
    // The view test comes before ViewInfo(), which would otherwise try to create a painter for a
    // view that has no class.
    if (!HandleAllocated() || TdxNavBarViewsFactory::Instance()->IndexOf(FView) < 0)
        return;
    // The bitmap takes the client's size when it is next painted.
    InvalidateAll(ViewInfo()->RecalcOnlyOnResize() ? doRecalc : doRecreate);
}

void TdxCustomNavBar::ThemeChanged()
{
    // Nothing is refreshed when no painter exists: one created later starts with its own view
    // info. Testing FPainter avoids creating a painter just for this.
    if (FPainter != nullptr)
        FPainter->ViewInfo()->RefreshColors();
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::CMSysColorChange(TMessage& message)
{
    TControl::CMSysColorChange(message);
    if (FPainter != nullptr)
        FPainter->ViewInfo()->RefreshColors();
    // New colours move nothing, so a redraw is enough here, whereas ThemeChanged rebuilds because
    // a theme can alter sizes as well.
    InvalidateAll(doRedraw);
}

// --- Model notifications -----------------------------------------------------------------------

void TdxCustomNavBar::GroupsChanged(TObject*, TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)
{
    if (IsDestroyingState())
        return;
    // With a limit set, a change to a single group can alter which groups overflow. With a limit
    // of 3 and 5 visible groups 2 are hidden, and hiding one group leaves 1, so a recalculation of
    // positions would not do. Without a limit, a change to one known group needs just doRecalc,
    // while additions, removals and changes without an item rebuild.
    if (FNavigationPaneMaxVisibleGroups != -1)
        InvalidateAll(doRecreate);
    else
        InvalidateAll(item != nullptr && action == ccnChanged ? doRecalc : doRecreate);
}

void TdxCustomNavBar::ItemsChanged(TObject*, TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)
{
    if (IsDestroyingState())
        return;
    // An edit to one known item keeps the set of elements as it was, so new positions are enough.
    // Other notifications may have added or removed items and need a rebuild.
    InvalidateAll(item != nullptr && action == ccnChanged ? doRecalc : doRecreate);
}

void TdxCustomNavBar::StylesChanged(TObject*, TcxComponentCollectionItem*, TcxComponentCollectionNotification)
{
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::DefaultStylesChanged(TObject*, TdxNavBarChangeType)
{
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::ImagesChanged(TObject*)
{
    InvalidateAll(doRecreate);
}

// Drops the remembered pointers to this link by comparing addresses, without looking inside it.
// The kind of change is not passed in, so an edit to a link ends its hot and pressed state just as
// a removal does.
void TdxCustomNavBar::LinksChanged(TdxNavBarGroup*, TdxNavBarItemLink* link)
{
    if (FHotTrackedLink == link)
        FHotTrackedLink = nullptr;
    if (FPressedLookLink == link)
        FPressedLookLink = nullptr;
    // A link freed between a press and its release must not be clicked.
    if (FPressedLink == link)
        FPressedLink = nullptr;
    if (TdxNavBarDragObject* drag = NavBarDragObject())
        drag->ForgetLink(link);
}

// Clears references to a component that is being freed. The tests are separate rather than chained
// with else, because one component can play several parts: the same image list may serve as both
// large and small images.
void TdxCustomNavBar::Notification(TComponent* component, TOperation operation)
{
    TCustomPanel::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == FHotTrackedGroup)
        FHotTrackedGroup = nullptr;
    if (component == FDraggedItem)
        FDraggedItem = nullptr;
    if (component == FPressedLookGroup)
        FPressedLookGroup = nullptr;
    if (component == FPressedGroup)
        FPressedGroup = nullptr;
    if (component == FActivateGroupWaiting)
        FActivateGroupWaiting = nullptr;
    // Goes through the setter, so the layout is rebuilt and OnActiveGroupChanged fires unless the
    // bar is loading or being destroyed. The next call of ActiveGroup() then picks the first
    // visible group.
    if (component == FActiveGroup)
        SetActiveGroup(nullptr);
    // The setter also takes the change link out of the list that is going away, which a plain
    // assignment of nullptr would not do.
    if (component == FLargeImages)
        SetLargeImages(nullptr);
    if (component == FSmallImages)
        SetSmallImages(nullptr);
    // The loop does not stop at the first match, since one style item can fill several slots.
    for (int slot = 0; slot < 8; ++slot)
        if (component == FBarStyles[slot])
            SetBarStyle(BarStyleSlot(slot), nullptr);
}

// Treats the departure of a group as a change of each of its links, so hot, pressed and dragged
// links are forgotten. It must be called while the group still has its links.
void TdxCustomNavBar::GroupGoing(TdxNavBarGroup* group)
{
    // Compared with the group's own links, which still exist: the remembered ones may not.
    for (Integer i = 0; i < group->LinkCount(); ++i)
        LinksChanged(group, group->Links(i));
}

// Reports the bar's components to the streaming system: groups, items, styles and then the
// controls inside groups. The owner test leaves out those that belong to something other than
// root, so that root does not save them as its own.
void TdxCustomNavBar::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    for (Integer i = 0; i < FGroups->Count(); ++i)
        if (FGroups->Items(i)->Owner() == root)
            proc(FGroups->Items(i));
    for (Integer i = 0; i < FItems->Count(); ++i)
        if (FItems->Items(i)->Owner() == root)
            proc(FItems->Items(i));
    for (Integer i = 0; i < FStyles->Count(); ++i)
        if (FStyles->Items(i)->Owner() == root)
            proc(FStyles->Items(i));
    for (Integer i = 0; i < FGroups->Count(); ++i)
        if (TdxNavBarGroupControl* control = FGroups->Items(i)->GetControl(); control != nullptr && control->Owner() == root)
            proc(control);
}

void TdxCustomNavBar::Loaded()
{
    TCustomPanel::Loaded();
    // While loading, SetActiveGroupIndex can only note the number, as the groups may not have been
    // read yet. It is resolved here, and an index outside the list is ignored. Writing the field
    // directly avoids OnActiveGroupChanged, and the InvalidateAll below takes care of the display.
    if (FActiveGroupIndex >= 0 && FActiveGroupIndex < FGroups->Count())
        FActiveGroup = FGroups->Items(FActiveGroupIndex);
    FDefaultStyles->ResetDefaults(true);
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::UpdateActions()
{
    FGroups->RefreshActions();
}

// The forms library calls this while the application is idle. The base call handles the bar's own
// action, and UpdateActions then refreshes those of the groups.
void TdxCustomNavBar::InitiateAction()
{
    TCustomPanel::InitiateAction();
    UpdateActions();
}

// --- Active group ------------------------------------------------------------------------------

TdxNavBarGroup* TdxCustomNavBar::ActiveGroup()
{
    // A hidden active group is passed over but not forgotten: with A active and hidden and B
    // visible, the result is B while FActiveGroup stays A. Only when no group was set is the one
    // found stored, and then without an event or a repaint.
    if (FActiveGroup != nullptr && FActiveGroup->GetVisible())
        return FActiveGroup;
    // unique_ptr clears its pointer before it deletes the object, so a call arriving while the
    // destructor frees the groups finds nullptr here.
    if (FGroups == nullptr)
        return nullptr;
    for (Integer i = 0; i < FGroups->Count(); ++i)
        if (TdxNavBarGroup* group = FGroups->Items(i); group->GetVisible()) {
            if (FActiveGroup == nullptr)
                FActiveGroup = group;
            return group;
        }
    return nullptr;
}

void TdxCustomNavBar::SetActiveGroup(TdxNavBarGroup* value)
{
    if (FActiveGroup == value)
        return;
    // The field is set before the event fires, so a handler that asks for the active group gets
    // the new one.
    FActiveGroup = value;
    InvalidateAll(doRecreate);
    DoActiveGroupChanged();
}

// While loading it returns the number as it was read, since the groups may be incomplete.
// Afterwards it is the index of the group ActiveGroup() finds, or -1 when no group is visible. The
// const_cast is needed because that search may store its result.
Integer TdxCustomNavBar::GetActiveGroupIndex() const
{
    if (ComponentState().Contains(csLoading))
        return FActiveGroupIndex;
    TdxNavBarGroup* group = const_cast<TdxCustomNavBar*>(this)->ActiveGroup();
    return group != nullptr ? group->GetIndex() : -1;
}

void TdxCustomNavBar::SetActiveGroupIndex(Integer value)
{
    if (IsLoadingState()) {
        FActiveGroupIndex = value;
        return;
    }
    // Values outside the list are ignored, so -1 does not clear the active group.
    if (value >= 0 && value < FGroups->Count())
        SetActiveGroup(FGroups->Items(value));
}

void TdxCustomNavBar::DoActiveGroupChanged()
{
    if (!IsDestroyingState() && !IsLoadingState() && OnActiveGroupChanged)
        OnActiveGroupChanged(this);
}

// A group that becomes visible turns active only if there is none. Hiding the active group clears
// the field directly, so OnActiveGroupChanged does not fire, and the next ActiveGroup() call
// chooses the first visible group.
void TdxCustomNavBar::GroupVisibilityChanged(TdxNavBarGroup* group)
{
    if (group->GetVisible()) {
        if (FActiveGroup == nullptr)
            SetActiveGroup(group);
    } else if (FActiveGroup == group) {
        FActiveGroup = nullptr;
        InvalidateAll(doRecreate);
    }
}

Integer TdxCustomNavBar::VisibleGroupCount() const
{
    Integer count = 0;
    for (Integer i = 0; i < FGroups->Count(); ++i)
        if (FGroups->Items(i)->GetVisible())
            ++count;
    return count;
}

// Counts the visible groups beyond the limit: 5 visible with a limit of 3 gives 2, and 2 visible
// with a limit of 3 gives 0 rather than -1. A limit of -1 means no limit, and a limit of 0 puts
// every visible group over it.
Integer TdxCustomNavBar::HiddenGroupCount() const
{
    if (ComponentState().Contains(csLoading) || FNavigationPaneMaxVisibleGroups == -1)
        return 0;
    return std::max<Integer>(0, VisibleGroupCount() - FNavigationPaneMaxVisibleGroups);
}

// An index of -1 stands for no selected link. The callers do the repainting.
void TdxCustomNavBar::DeselectAllLinks()
{
    for (Integer i = 0; i < FGroups->Count(); ++i)
        FGroups->Items(i)->SetSelectedLinkIndex(-1);
}

// --- Properties --------------------------------------------------------------------------------

void TdxCustomNavBar::SetDefaultStyles(TdxNavBarDefaultStyles* value)
{
    // Copies the values into the bar's own object and does not take over the one passed in;
    // nullptr is ignored.
    if (value != nullptr)
        FDefaultStyles->Assign(value);
}

void TdxCustomNavBar::SetAllowSelectLinks(bool value)
{
    if (FAllowSelectLinks == value)
        return;
    FAllowSelectLinks = value;
    // Turning the option off removes the existing selections, while turning it on leaves the
    // groups as they are.
    if (!value)
        DeselectAllLinks();
    InvalidateAll(doRedraw);
}

void TdxCustomNavBar::SetEachGroupHasSelectedLink(bool value)
{
    if (FEachGroupHasSelectedLink == value)
        return;
    FEachGroupHasSelectedLink = value;
    if (!value)
        DeselectAllLinks();
    InvalidateAll(doRedraw);
}

// The link is taken out of the former list before the pointer is replaced, as it could not be
// reached afterwards. FreeNotification makes the list announce its own destruction, which brings
// Notification back here with nullptr.
void TdxCustomNavBar::SetLargeImages(TCustomImageList* value)
{
    if (FLargeImages == value)
        return;
    if (FLargeImages != nullptr)
        FLargeImages->UnRegisterChanges(FLargeChangeLink.get());
    FLargeImages = value;
    if (value != nullptr) {
        value->RegisterChanges(FLargeChangeLink.get());
        value->FreeNotification(this);
    }
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::SetSmallImages(TCustomImageList* value)
{
    if (FSmallImages == value)
        return;
    if (FSmallImages != nullptr)
        FSmallImages->UnRegisterChanges(FSmallChangeLink.get());
    FSmallImages = value;
    if (value != nullptr) {
        value->RegisterChanges(FSmallChangeLink.get());
        value->FreeNotification(this);
    }
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::SetNavigationPaneMaxVisibleGroups(Integer value)
{
    // Clamped before the comparison, so -5 becomes -1 and causes no rebuild if there was no limit
    // already.
    value = std::max<Integer>(value, -1);
    if (FNavigationPaneMaxVisibleGroups == value)
        return;
    FNavigationPaneMaxVisibleGroups = value;
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::SetNavigationPaneOverflowPanelUseSmallImages(bool value)
{
    if (FNavigationPaneOverflowPanelUseSmallImages == value)
        return;
    FNavigationPaneOverflowPanelUseSmallImages = value;
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::SetShowGroupCaptions(bool value)
{
    if (FShowGroupCaptions == value)
        return;
    FShowGroupCaptions = value;
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::SetShowSpecialGroup(bool value)
{
    if (FShowSpecialGroup == value)
        return;
    FShowSpecialGroup = value;
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::SetSpaceBetweenGroups(Integer value)
{
    // A negative gap counts as 0. The groups stay the same and just move, so doRecalc is enough
    // below.
    value = std::max<Integer>(value, 0);
    if (FSpaceBetweenGroups == value)
        return;
    FSpaceBetweenGroups = value;
    InvalidateAll(doRecalc);
}

// The slot is used as an index without a check, so it must be one of the eight BarStyleSlot
// values. The bar does not own the style; FreeNotification lets Notification empty the slot when
// the style is freed.
void TdxCustomNavBar::SetBarStyle(BarStyleSlot slot, TdxNavBarStyleItem* value)
{
    if (FBarStyles[slot] == value)
        return;
    FBarStyles[slot] = value;
    if (value != nullptr)
        value->FreeNotification(this);
    InvalidateAll(doRecreate);
}

void TdxCustomNavBar::SetView(Integer value)
{
    // A registered id stays; any other value takes the nearest registered one.
    value = TdxNavBarViewsFactory::Instance()->NearestID(value);
    if (FView == value)
        return;
    FView = value;
    // The painter's class depends on the view, so the old one is dropped as soon as FView changes.
    // This has to come before ResetDefaults, whose routines ask ViewInfo() for values and must get
    // those of the new view. During loading the defaults are left to Loaded.
    FPainter.reset();
    if (!IsLoadingState()) {
        FDefaultStyles->ResetDefaults(false);
        InvalidateAll(doRecalc);
    }
    InvalidateAll(doRecreate);
}

// A hidden scroll bar may still hold a position, so it counts as 0 and the content is not shifted.
Integer TdxCustomNavBar::ScrollPosition() const
{
    return FScrollBar->Visible() ? FScrollBar->Position() : 0;
}

// --- Clicks ------------------------------------------------------------------------------------

void TdxCustomNavBar::DoGroupClick(TdxNavBarGroup* group)
{
    // Cleared before the handlers run, so that code they trigger does not find the group still
    // pressed.
    FPressedGroup = nullptr;
    TcxObjectLinkGuard guard(this);
    // The group's own handler takes precedence, and the bar's event fires only when the group has
    // none.
    if (group->OnClick)
        group->OnClick(group);
    else if (OnGroupClick)
        OnGroupClick(this, group);
    // A handler may free the bar, and from then on no member can be touched, so the method leaves
    // at once.
    if (!guard.Alive())
        return;
    // The view's own reaction to the caption click comes after the handlers, so it works with
    // whatever state they left.
    ViewInfo()->GroupCaptionClick(group);
    FPressedLookGroup = nullptr;
    InvalidateAll(doRecalc);
}

void TdxCustomNavBar::DoLinkClick(TdxNavBarItemLink* link)
{
    FPressedLink = nullptr;
    TdxNavBarItem* item = link->GetItem();
    // A link without an item, or with a disabled one, does nothing when clicked: no handler runs
    // and the selection stays.
    if (item == nullptr || !item->GetEnabled())
        return;
    TcxObjectLinkGuard guard(this);
    // Just one of the three runs: the item's own handler, else its action, else the bar's event.
    // An item with both a handler and an action therefore does not execute the action here.
    if (item->OnClick)
        item->OnClick(item);
    else if (item->GetActionLink() != nullptr)
        item->GetActionLink()->Execute(this);
    else if (OnLinkClick)
        OnLinkClick(this, link);
    // The handler may close the form and free the bar (the region dialog does).
    if (!guard.Alive())
        return;
    // Tested after the handlers, because they may have removed the link; LinksChanged has then
    // cleared FPressedLookLink and no selection is made. Otherwise the index of that link is
    // selected in the clicked link's group, provided the bar allows selection.
    if (FPressedLookLink != nullptr && FAllowSelectLinks && FPressedLookLink->GetGroup() != nullptr &&
        link->GetGroup() != nullptr)
        link->GetGroup()->SetSelectedLinkIndex(FPressedLookLink->Index());
    FPressedLookLink = nullptr;
    InvalidateAll(doRecalc);
}
