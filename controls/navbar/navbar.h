/*
 * The bar is a panel that owns its groups, items and styles, together with the painter, bitmap and
 * scroll bar that serve to show them. Mouse input is kept as hot, pressed and pressed-look state,
 * which the view info and the painter read back through the accessors. The drag queries look first
 * at a drag object shared by the bars of the process, and fall back on this bar's own press when
 * there is none. The virtual Do... operations stand between the input handlers and the model, so a
 * descendant can change a reaction without touching the input code.
 */
#pragma once

#include "controls/navbar/navbar_items.h"
#include "controls/navbar/navbar_styles.h"
#include "controls/navbar/navbar_types.h"
#include "controls/navbar/navbar_views.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/drag_drop.h"

#include <memory>

// Incomplete types are enough for the pointers below. The unique_ptr members among them, such as
// the bitmap, the change links and the scroll bar, need the complete types where the bar is
// constructed and destroyed, which is why its constructor and destructor are not inline.
class TBitmap;
class TcxTimer;
class TChangeLink;
class TCustomIniFile;
class TCustomImageList;
class TdxThemeChangedNotificator;
class TdxNavBarScrollBar;
class TdxNavBarHintWindow;
class TdxNavBar;

using TdxNavBarGroupEvent = TDelegate<void(TObject* sender, TdxNavBarGroup* group)>;
using TdxNavBarLinkEvent = TDelegate<void(TObject* sender, TdxNavBarItemLink* link)>;
using TdxNavBarGetGroupHintEvent = TDelegate<void(TObject* sender, TdxNavBarGroup* group, AnsiString& hint)>;
using TdxNavBarGetLinkHintEvent = TDelegate<void(TObject* sender, TdxNavBarItemLink* link, AnsiString& hint)>;
using TdxNavBarCalcGroupHintRectEvent =
    TDelegate<void(TObject* sender, TdxNavBarGroup* group, TdxNavBarViewInfo* viewInfo, TRect& r)>;
using TdxNavBarCalcLinkHintRectEvent =
    TDelegate<void(TObject* sender, TdxNavBarItemLink* link, TdxNavBarViewInfo* viewInfo, TRect& r)>;
using TdxNavBarCalcGroupClientHeightEvent =
    TDelegate<void(TObject* sender, TdxNavBarGroupViewInfo* viewInfo, Integer& height)>;
using TdxNavBarCustomDrawEvent =
    TDelegate<void(TObject* sender, TCanvas* canvas, TdxNavBarViewInfo* viewInfo, bool& handled)>;
using TdxNavBarCustomDrawGroupEvent =
    TDelegate<void(TObject* sender, TCanvas* canvas, TdxNavBarGroupViewInfo* viewInfo, bool& handled)>;
using TdxNavBarCustomDrawLinkEvent =
    TDelegate<void(TObject* sender, TCanvas* canvas, TdxNavBarLinkViewInfo* viewInfo, bool& handled)>;
using TdxNavBarCustomDrawGroupHintEvent = TDelegate<void(TObject* sender, TCanvas* canvas, TdxNavBarGroup* group,
                                                         const AnsiString& hint, const TRect& r, bool& handled)>;
using TdxNavBarCustomDrawLinkHintEvent = TDelegate<void(TObject* sender, TCanvas* canvas, TdxNavBarItemLink* link,
                                                        const AnsiString& hint, const TRect& r, bool& handled)>;

// The navigation bar: groups of links to items in one of the registered views, with hot
// tracking, clicks, selection, scrolling and hints.
class TdxCustomNavBar : public TCustomPanel
{
    DECLARE_CLASS(TdxCustomNavBar, TCustomPanel)

public:
    explicit TdxCustomNavBar(TComponent* owner);
    ~TdxCustomNavBar() override;

    // --- Model -------------------------------------------------------------------------------
    TdxNavBarGroups* GetGroups() const { return FGroups.get(); }
    // The collections stay owned by the bar: callers borrow the pointer and must neither delete it
    // nor keep it past the bar's life.
    TdxNavBarItems* GetItems() const { return FItems.get(); }
    TdxNavBarStyles* GetStyles() const { return FStyles.get(); }
    TdxNavBarDefaultStyles* GetDefaultStyles() const { return FDefaultStyles.get(); }
    void SetDefaultStyles(TdxNavBarDefaultStyles* value);

    // Not const, unlike GetActiveGroupIndex: code that holds a const bar can ask for the index but
    // not for the group.
    TdxNavBarGroup* ActiveGroup();
    void SetActiveGroup(TdxNavBarGroup* value);
    Integer GetActiveGroupIndex() const;
    void SetActiveGroupIndex(Integer value);
    Integer VisibleGroupCount() const;
    Integer HiddenGroupCount() const;
    void DeselectAllLinks();
    // A group's Visible changed (outside reading).
    void GroupVisibilityChanged(TdxNavBarGroup* group);
    // A group is being destroyed: its links are forgotten as hot, pressed and pressed-look links.
    void GroupGoing(TdxNavBarGroup* group);

    // --- Properties ----------------------------------------------------------------------------
    bool GetAllowSelectLinks() const { return FAllowSelectLinks; }
    void SetAllowSelectLinks(bool value);
    bool GetEachGroupHasSelectedLink() const { return FEachGroupHasSelectedLink; }
    void SetEachGroupHasSelectedLink(bool value);
    TCursor GetDragCopyCursor() const { return FDragCopyCursor; }
    // Only stored. TdxDragObject::GetDragCursor asks the bar under the pointer for it on each
    // query, so a new value shows without a repaint.
    void SetDragCopyCursor(TCursor value) { FDragCopyCursor = value; }
    TdxNavBarDragDropFlags GetDragDropFlags() const { return FDragDropFlags; }
    // Only stored. DragOver and DragDrop test the flags at each call, so a change made in the
    // middle of a drag counts from the next of those calls on.
    void SetDragDropFlags(TdxNavBarDragDropFlags value) { FDragDropFlags = value; }
    TCursor GetHotTrackedGroupCursor() const { return FHotTrackedGroupCursor; }
    void SetHotTrackedGroupCursor(TCursor value) { FHotTrackedGroupCursor = value; }
    TCursor GetHotTrackedLinkCursor() const { return FHotTrackedLinkCursor; }
    void SetHotTrackedLinkCursor(TCursor value) { FHotTrackedLinkCursor = value; }
    TCustomImageList* GetLargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* value);
    TCustomImageList* GetSmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* value);
    Integer GetNavigationPaneMaxVisibleGroups() const { return FNavigationPaneMaxVisibleGroups; }
    void SetNavigationPaneMaxVisibleGroups(Integer value);
    bool GetNavigationPaneOverflowPanelUseSmallImages() const { return FNavigationPaneOverflowPanelUseSmallImages; }
    void SetNavigationPaneOverflowPanelUseSmallImages(bool value);
    bool GetShowGroupCaptions() const { return FShowGroupCaptions; }
    void SetShowGroupCaptions(bool value);
    bool GetShowGroupsHint() const { return FShowGroupsHint; }
    // Only stored, like the other two hint switches: the call itself neither shows a hint nor
    // takes down one already on the screen.
    void SetShowGroupsHint(bool value) { FShowGroupsHint = value; }
    bool GetShowLinksHint() const { return FShowLinksHint; }
    void SetShowLinksHint(bool value) { FShowLinksHint = value; }
    bool GetShowNavigationPaneOverflowPanelHints() const { return FShowNavigationPaneOverflowPanelHints; }
    void SetShowNavigationPaneOverflowPanelHints(bool value) { FShowNavigationPaneOverflowPanelHints = value; }
    bool GetShowSpecialGroup() const { return FShowSpecialGroup; }
    void SetShowSpecialGroup(bool value);
    Integer GetSpaceBetweenGroups() const { return FSpaceBetweenGroups; }
    void SetSpaceBetweenGroups(Integer value);
    Integer GetView() const { return FView; }
    void SetView(Integer value);

    // The enumerators are the indexes of FBarStyles, from bsBackground at 0 to
    // bsNavigationPaneHeader at 7. A further slot needs a larger array, and a changed order
    // changes which entry each name reads.
    enum BarStyleSlot
    {
        bsBackground,
        bsHint,
        bsDropTargetGroup,
        bsDropTargetLink,
        bsButton,
        bsButtonHotTracked,
        bsButtonPressed,
        bsNavigationPaneHeader
    };
    // The slot goes straight into the array with no range check, so pass one of the enumerators. A
    // slot that was never set gives nullptr.
    TdxNavBarStyleItem* GetBarStyle(BarStyleSlot slot) const { return FBarStyles[slot]; }
    void SetBarStyle(BarStyleSlot slot, TdxNavBarStyleItem* value);

    // --- Painting ------------------------------------------------------------------------------
    TdxNavBarCustomPainter* Painter();
    TdxNavBarViewInfo* ViewInfo();
    // Looks at the pointer itself and does not go through Painter(), so it can be asked on a const
    // bar and changes nothing.
    bool HasPainter() const { return FPainter != nullptr; }
    void InvalidateAll(TdxNavBarChangeType kind);
    void InvalidateScrollButtons();
    TBitmap* OffscreenBitmap() const { return FBitmap.get(); }
    Integer PaintLockCount() const { return FPaintLock; }
    // The lock is a count, so locks may nest: after two begins and one end it is still 1. Pair the
    // calls on each path out of the caller, early returns included.
    void BeginPaintLock() { ++FPaintLock; }
    // Lowers the count and does nothing else: it does not repaint, so a caller that needs a fresh
    // picture has to ask for it.
    void EndPaintLock() { --FPaintLock; }
    void Invalidate() override;
    void PaintGroupControl(TdxNavBarGroupControl* control, TCanvas* canvas, const TRect& rect);

    // --- Interaction state (read by the view info and the painter) -----------------------------
    TdxNavBarGroup* HotTrackedGroup() const { return FHotTrackedGroup; }
    TdxNavBarItemLink* HotTrackedLink() const { return FHotTrackedLink; }
    // What the button went down on. Without a drag object, this group and the pressed link are
    // also what DraggedGroup and DraggedLink report while FDragging is set.
    TdxNavBarGroup* PressedGroup() const { return FPressedGroup; }
    TdxNavBarItemLink* PressedLink() const { return FPressedLink; }
    TdxNavBarGroup* PressedLookGroup() const { return FPressedLookGroup; }
    TdxNavBarItemLink* PressedLookLink() const { return FPressedLookLink; }
    bool TopScrollButtonPressed() const { return FTopScrollButtonPressed; }
    bool BottomScrollButtonPressed() const { return FBottomScrollButtonPressed; }
    Integer HotOverflowButton() const { return FHotOverflowButton; }
    Integer PressedOverflowButton() const { return FPressedOverflowButton; }
    bool MoreButtonHot() const { return FMoreHot; }
    bool MoreButtonPressed() const { return FMorePressed; }
    // In client coordinates. It is (-1, -1) at the start and again after a drag has left the bar,
    // a point outside the client area.
    TPoint MousePoint() const { return FMousePoint; }
    // The drag state (navbar_drag_drop.cpp): while a drag from any bar of the process is under
    // way every bar answers from its drag object; otherwise from this bar's press.
    bool IsDragging() const;
    // What a drag carries: the group or link dragged, or an item (Ctrl held on a link, or an item
    // dragged in; SetDraggedItem names one while no drag object exists).
    TdxNavBarGroup* DraggedGroup() const;
    // During a drag from another bar this is that bar's link, so do not assume that it belongs to
    // one of this bar's groups.
    TdxNavBarItemLink* DraggedLink() const;
    TdxNavBarItem* DraggedItem() const;
    void SetDraggedItem(TdxNavBarItem* item);
    // Where the drag would land: none and -1 without a drag object.
    TdxNavBarGroup* TargetGroup() const;
    // This link and the next are the neighbours of the drop place. DoLinkDragOver compares them
    // with the dragged link to refuse a drop right beside itself.
    TdxNavBarItemLink* TargetLinkBefore() const;
    TdxNavBarItemLink* TargetLinkAfter() const;
    // -1 also occurs while a drag object exists: a dragged group has a target group but no index
    // among links.
    Integer DropIndex() const;
    bool IsHintShown() const { return FHintShown; }
    TdxNavBarScrollBar* ScrollBar() const { return FScrollBar.get(); }
    TdxNavBarHintWindow* HintWindow() const { return FHintWindow; }
    Integer ScrollPosition() const;
    TcxTimer* HintTimer() const { return FHintTimer; }
    TcxTimer* ScrollTimer() const { return FScrollTimer; }
    TcxTimer* ActivateGroupTimer() const { return FActivateGroupTimer; }

    // Hit tests at a client point.
    TdxNavBarGroup* GetGroupAtCaptionPos(const TPoint& p);
    TdxNavBarItemLink* GetLinkAtSelectedPos(const TPoint& p);
    bool IsTopScrollButtonAt(const TPoint& p);
    bool IsBottomScrollButtonAt(const TPoint& p);

    // The whole layout (view, style items, items, groups with their links and hosted controls,
    // the bar's styles, the active group) to and from an ini-style store
    // (navbar_layout_store.cpp); withStyles includes the style items and every style reference.
    void SaveLayout(TCustomIniFile* store, bool withStyles);
    void LoadLayout(TCustomIniFile* store, bool withStyles);

    // The bar's action-client update: the groups' links refresh their items' actions.
    void UpdateActions();
    // Idle processing reaches the bar as an action client and runs the update above.
    void InitiateAction() override;

    // --- Virtual operations ----------------------------------------------------------------------
    virtual void DoActiveGroupChanged();
    virtual void DoGroupHotTrack(TdxNavBarGroup* group);
    virtual void DoGroupMouseDown(TdxNavBarGroup* group);
    virtual void DoGroupClick(TdxNavBarGroup* group);
    virtual void DoLinkHotTrack(TdxNavBarItemLink* link);
    virtual void DoLinkMouseDown(TdxNavBarItemLink* link);
    virtual void DoLinkClick(TdxNavBarItemLink* link);
    virtual void DoBottomScrollButtonDown();
    virtual void DoBottomScrollButtonUp();
    virtual void DoTopScrollButtonDown();
    virtual void DoTopScrollButtonUp();
    virtual void DoShowOverflowPanelHint();
    virtual void DoShowGroupHint();
    virtual void DoShowLinkHint();
    virtual void HideHint();
    virtual void DoOverflowPanelMouseDown();
    virtual void DoOverflowPanelMouseMove();
    virtual void DoOverflowPanelMouseUp();
    virtual void DoSplitterDragStart();
    virtual void DoSplitterDrag();
    virtual void DoSplitterDragEnd();
    // DragOver passes accept in as false, so an override must set it to allow the drop. An
    // OnDragOver handler runs afterwards and may still change the answer.
    virtual void DoGroupDragOver(TdxNavBarGroup* group, bool& accept);
    // DragDrop calls the drop operations after it has worked out the target again for the drop
    // point, so TargetGroup and DropIndex can be read here directly.
    virtual void DoGroupDragDrop(TdxNavBarGroup* group);
    virtual void DoLinkDragOver(TdxNavBarItemLink* link, bool& accept);
    virtual void DoLinkDragDrop(TdxNavBarItemLink* link);
    // Runs in place of DoLinkDragOver when Ctrl is held on a dragged link, because the drag then
    // counts as carrying the link's item.
    virtual void DoItemDragOver(TdxNavBarItem* item, bool& accept);
    virtual void DoItemDragDrop(TdxNavBarItem* item);
    virtual TdxNavBarCustomPainter* CreatePainter();
    virtual TClass GetGroupClass() const;
    virtual TClass GetItemClass() const;

    // --- Events ----------------------------------------------------------------------------------
    TNotifyEvent OnActiveGroupChanged;
    TdxNavBarGroupEvent OnGroupClick;
    TdxNavBarGroupEvent OnGroupHotTrack;
    TdxNavBarGroupEvent OnGroupPress;
    TdxNavBarLinkEvent OnLinkClick;
    TdxNavBarLinkEvent OnLinkHotTrack;
    TdxNavBarLinkEvent OnLinkPress;
    // The hint text is passed by reference, so a handler edits it in place.
    TdxNavBarGetGroupHintEvent OnGetGroupHint;
    TdxNavBarGetLinkHintEvent OnGetLinkHint;
    TdxNavBarCalcGroupHintRectEvent OnCalcGroupHintRect;
    // Has the same type as the group hint event above, so one handler can serve both; it gets the
    // group and the rectangle to adjust in the same way.
    TdxNavBarCalcGroupHintRectEvent OnCalcNavigationPaneOverflowPanelHintRect;
    TdxNavBarCalcLinkHintRectEvent OnCalcLinkHintRect;
    TdxNavBarCalcGroupClientHeightEvent OnCalcGroupClientHeight;
    TdxNavBarCustomDrawEvent OnCustomDrawBackground;
    TdxNavBarCustomDrawEvent OnCustomDrawBottomScrollButton;
    TdxNavBarCustomDrawEvent OnCustomDrawTopScrollButton;
    TdxNavBarCustomDrawEvent OnCustomDrawNavigationPaneHeader;
    TdxNavBarCustomDrawEvent OnCustomDrawNavigationPaneSplitter;
    TdxNavBarCustomDrawEvent OnCustomDrawNavigationPaneOverflowPanel;
    TdxNavBarCustomDrawGroupEvent OnCustomDrawGroupCaption;
    TdxNavBarCustomDrawGroupEvent OnCustomDrawGroupClientBackground;
    TdxNavBarCustomDrawGroupEvent OnCustomDrawGroupClientForeground;
    TdxNavBarCustomDrawLinkEvent OnCustomDrawLink;
    TdxNavBarCustomDrawGroupHintEvent OnCustomDrawGroupHint;
    TdxNavBarCustomDrawGroupHintEvent OnCustomDrawNavigationPaneOverflowPanelHint;
    TdxNavBarCustomDrawLinkHintEvent OnCustomDrawLinkHint;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void Paint() override;
    void Resize() override;
    void WndProc(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
    // Supplies the bar's own platform drag object unless the base class has already come up with
    // one.
    void DoStartDrag(TDragObject*& dragObject) override;
    void DoEndDrag(TObject* target, Integer x, Integer y) override;
    void DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept) override;
    void DragDrop(TObject* source, Integer x, Integer y) override;
    void CMMouseEnter(TCMMouseEnterLeave& message);
    void CMMouseLeave(TCMMouseEnterLeave& message);
    void WMSetCursor(TWMSetCursor& message);
    void WMVScroll(TWMScroll& message);
    void WMEraseBkgnd(TWMEraseBkgnd& message);
    void CMSysColorChange(TMessage& message);

private:
    // The class descriptions are friends because they need private members such as GetStyleProbe
    // and GetDragCursorProperty.
    friend struct ClassDescription<TdxCustomNavBar>;
    friend struct ClassDescription<TdxNavBar>;
    friend class TdxNavBar;
    // Tests csLoading alone, while the collection items' IsLoading counts csReading as well, so
    // the bar and its items can answer differently during a read.
    bool IsLoadingState() const { return ComponentState().Contains(csLoading); }
    bool IsDestroyingState() const { return ComponentState().Contains(csDestroying); }
    void GroupsChanged(TObject* sender, TcxComponentCollectionItem* item, TcxComponentCollectionNotification action);
    void ItemsChanged(TObject* sender, TcxComponentCollectionItem* item, TcxComponentCollectionNotification action);
    void StylesChanged(TObject* sender, TcxComponentCollectionItem* item, TcxComponentCollectionNotification action);
    void LinksChanged(TdxNavBarGroup* group, TdxNavBarItemLink* link);
    void DefaultStylesChanged(TObject* sender, TdxNavBarChangeType kind);
    void ImagesChanged(TObject* sender);
    void ThemeChanged();
    void BindDefaultStyles();
    void StartHintTimer();
    void HintTimerFired(TObject* sender);
    void ScrollTimerFired(TObject* sender);
    void ActivateGroupTimerFired(TObject* sender);
    // The position comes by reference, so the handler can correct the value that the caller goes
    // on with.
    void ScrollBarScrolled(TObject* sender, Integer code, Integer& position);
    bool CanStartDrag() const;
    void BeginDragFromBar();
    bool HidesHint(UINT msg) const;
    // Reads the inherited drag cursor, the one TdxDragObject shows over this bar for a drag that
    // carries no item.
    Integer GetDragCursorProperty() const { return GetDragCursor(); }
    // Give the published bar styles their type; the class description replaces their access.
    TdxNavBarStyleItem* GetStyleProbe() const { return FBarStyles[0]; }
    // Both probe accessors work on the background slot. The getter uses the literal index 0, so
    // bsBackground has to stay the first enumerator.
    void SetStyleProbe(TdxNavBarStyleItem* value) { SetBarStyle(bsBackground, value); }

    // Model and owned objects.
    TdxNavBarGroup* FActiveGroup = nullptr;
    // Starts at -1 to match the null group above: nothing is active yet.
    Integer FActiveGroupIndex = -1;
    bool FAllowSelectLinks = false;
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TdxNavBarDefaultStyles> FDefaultStyles;
    // A number in the screen's cursor table, not a handle. CreateNavBarCursors enters the picture
    // for it, so that has to run before the cursor can show.
    TCursor FDragCopyCursor = dxcrDragCopy;
    // Starts with the full set, so restricting drags means taking flags out. Without
    // fAllowDropLink, neither links nor items can be dropped through the built-in operations.
    TdxNavBarDragDropFlags FDragDropFlags = kAllDragDropFlags;
    bool FEachGroupHasSelectedLink = false;
    TdxNavBarHintWindow* FHintWindow = nullptr;  // owned through the component tree
    bool FHintShown = false;
    TCursor FHotTrackedGroupCursor = crDefault;
    TCursor FHotTrackedLinkCursor = dxcrLinks;
    std::unique_ptr<TdxNavBarGroups> FGroups;
    std::unique_ptr<TdxNavBarItems> FItems;
    // Held as a plain pointer, as is the small list; what the bar owns is the change link that
    // goes with each of them.
    TCustomImageList* FLargeImages = nullptr;
    TCustomImageList* FSmallImages = nullptr;
    std::unique_ptr<TChangeLink> FLargeChangeLink;
    std::unique_ptr<TChangeLink> FSmallChangeLink;
    bool FNavigationPaneOverflowPanelUseSmallImages = true;
    Integer FNavigationPaneMaxVisibleGroups = -1;
    // Declared after the groups and items and therefore destroyed before them, unless the
    // destructor body resets it earlier. Keep this order, so that the painter does not outlive the
    // model it draws.
    std::unique_ptr<TdxNavBarCustomPainter> FPainter;
    std::unique_ptr<TdxNavBarScrollBar> FScrollBar;
    bool FShowGroupCaptions = true;
    bool FShowGroupsHint = false;
    bool FShowNavigationPaneOverflowPanelHints = true;
    bool FShowLinksHint = false;
    bool FShowSpecialGroup = false;
    Integer FSpaceBetweenGroups = 0;
    // Indexed by BarStyleSlot and null at the start. The entries are plain pointers, so the bar
    // does not own the style items through this array.
    TdxNavBarStyleItem* FBarStyles[8] = {};
    std::unique_ptr<TdxNavBarStyles> FStyles;
    std::unique_ptr<TdxThemeChangedNotificator> FThemeNotificator;
    Integer FPaintLock = 0;
    Integer FView = 0;
    // DragOver and DragDrop use this timer without a null test, so it must exist before a bar drag
    // can reach the control.
    TcxTimer* FActivateGroupTimer = nullptr;
    TcxTimer* FHintTimer = nullptr;
    // Switched on when a link or item drag stands over a scroll button, and left alone there if it
    // is already running, so that pointer moves do not delay the scrolling.
    TcxTimer* FScrollTimer = nullptr;

    // Interaction.
    TdxNavBarGroup* FActivateGroupWaiting = nullptr;
    // Matters to DraggedGroup and DraggedLink only while no drag object exists; once there is one,
    // they ignore this flag and the pressed pointers.
    bool FDragging = false;
    std::unique_ptr<TDragObject> FDragObject;  // the last drag's: the drag manager reads it after the end
    // Set through SetDraggedItem, which also registers the bar for the item's free notification.
    // Writing the field directly would skip that and could leave a dangling pointer.
    TdxNavBarItem* FDraggedItem = nullptr;
    bool FSplitterDragging = false;
    TPoint FMouseButtonPoint{};
    TShiftState FPressedButtons;
    TdxNavBarGroup* FPressedGroup = nullptr;
    TdxNavBarItemLink* FPressedLink = nullptr;
    // Starts off the client area, so hit tests made before the first mouse move do not land on the
    // bar's top left corner.
    TPoint FMousePoint{-1, -1};
    TdxNavBarGroup* FHotTrackedGroup = nullptr;
    TdxNavBarItemLink* FHotTrackedLink = nullptr;
    // Separate from FPressedGroup because the look can end before the press does: DragOver clears
    // this and FPressedLookLink but leaves the pressed pointers as they are.
    TdxNavBarGroup* FPressedLookGroup = nullptr;
    TdxNavBarItemLink* FPressedLookLink = nullptr;
    // -1 stands for no button. The "more" button is not given a number here; it has its own two
    // flags below.
    Integer FHotOverflowButton = -1;
    Integer FPressedOverflowButton = -1;
    bool FMoreHot = false;
    bool FMorePressed = false;
    // DragOver clears this and the top flag on each call once the layout is ready, so a scroll
    // button does not stay pressed while something is dragged over the bar.
    bool FBottomScrollButtonPressed = false;
    bool FTopScrollButtonPressed = false;
};

// The bar with its properties published for form descriptions.
class TdxNavBar : public TdxCustomNavBar
{
    // Declares nothing but its constructor: the behaviour is in the base class, so a change made
    // there applies here too.
    DECLARE_CLASS(TdxNavBar, TdxCustomNavBar)

public:
    explicit TdxNavBar(TComponent* owner) : TdxCustomNavBar(owner) {}
};
