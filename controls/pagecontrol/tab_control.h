/*
 * Declares the tab strip control together with its slant settings and its tab menu, and fixes how
 * they share state. The control owns the tabs, the list of visible tabs, the image list, the
 * slants and the painter, and exposes layout results through plain getters that the tabs and
 * painters read. Two index spaces run side by side: list indexes count all tabs in FTabs, visible
 * indexes count the entries of FVisibleTabs, and -1 stands for none in both. Descendants tie tabs
 * to pages by overriding the virtual slots, whose base versions know of no pages.
 */
#pragma once

#include "controls/foundation/cx_control.h"
#include "controls/pagecontrol/pc_types.h"
#include "controls/pagecontrol/tabs.h"
#include "platform/forms/menus.h"

#include <array>
#include <memory>

class TcxCanvas;
class TcxTimer;
class TCustomImageList;
class TcxPCCustomPainter;
class TcxPCImageList;
class TcxCustomTabControl;

using TcxPCCanCloseEvent = TDelegate<void(TObject*, bool&)>;
using TcxTabChangingEvent = TDelegate<void(TObject*, bool&)>;
using TcxDrawTabEvent = TDelegate<void(TcxCustomTabControl*, TcxTab*, bool&)>;
using TcxDrawTabExEvent = TDelegate<void(TcxCustomTabControl*, TcxTab*, TFont*)>;
using TcxGetTabImageEvent = TDelegate<void(TObject*, int, int&)>;

extern const TEnumInfo TabPositionInfo;
extern const TEnumInfo NavigatorPositionInfo;
extern const TEnumInfo PCOptionInfo;
extern const TEnumInfo TabSlantKindInfo;
extern const TEnumInfo TabSlantPositionInfo;

// How a slanted style cuts its tabs; a change relayouts the owning control.
class TcxTabSlants : public TPersistent
{
    DECLARE_CLASS(TcxTabSlants, TPersistent)

public:
    explicit TcxTabSlants(TPersistent* owner) : FOwner(owner) {}
    // Copies kind and positions but neither the owner nor OnChange, so each object keeps reporting
    // to its own control.
    void Assign(TPersistent* source) override;
    TcxTabSlantKind GetKind() const { return FKind; }
    void SetKind(TcxTabSlantKind value);
    TcxTabSlantPositions GetPositions() const { return FPositions; }
    void SetPositions(TcxTabSlantPositions value);
    // Fires after a value has really changed; setting an equal value is silent. The tab control
    // hooks it up to relayout itself.
    TNotifyEvent OnChange;

protected:
    TPersistent* GetOwner() override { return FOwner; }

private:
    friend struct ClassDescription<TcxTabSlants>;
    void Changed();
    // Kept equal to the defaults declared in Describe, so a value left out of a form description
    // comes back right.
    TcxTabSlantKind FKind = skSlant;
    TcxTabSlantPositions FPositions{spLeft};
    TPersistent* FOwner;  // link
};

// The menu of the tabs that the go-dialog button pops up.
class TcxPCGoDialog : public TPopupMenu
{
    DECLARE_CLASS(TcxPCGoDialog, TPopupMenu)

public:
    explicit TcxPCGoDialog(TComponent* owner);
    void Build(TcxCustomTabControl* control);

private:
    void ItemClick(TObject* sender);
    TcxCustomTabControl* FControl = nullptr;  // link; the owner
};

// The owner-drawn tab strip: tabs in one scrolled row or several rows, drawn by a painter chosen
// by Style or the look-and-feel, with scroll arrows, a go-dialog button and a close button.
class TcxCustomTabControl : public TcxControl
{
    DECLARE_CLASS(TcxCustomTabControl, TcxControl)

public:
    explicit TcxCustomTabControl(TComponent* owner);
    // Must be defined where TcxPCImageList is a complete type: the class is only forward declared
    // here, and the unique_ptr to it has to be able to delete it.
    ~TcxCustomTabControl() override;

    // --- Properties --------------------------------------------------------------------------
    bool GetFocusable() const { return FFocusable; }
    // Takes effect when the platform next asks CanFocus or GetTabOrderList; a focus the control
    // already has is not taken away.
    void SetFocusable(bool value) { FFocusable = value; }
    bool GetHideTabs() const { return FHideTabs; }
    void SetHideTabs(bool value);
    bool GetHotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value);
    int GetImageBorder() const { return FImageBorder; }
    void SetImageBorder(int value);
    TCustomImageList* GetImages() const;
    void SetImages(TCustomImageList* value);
    // Not const, since reading may raise the stored width to the painter's current minimum.
    int GetMaxRotatedTabWidth();
    // The const readers the published properties use.
    int GetPublishedMaxRotatedTabWidth() const { return const_cast<TcxCustomTabControl*>(this)->GetMaxRotatedTabWidth(); }
    TcxLookAndFeel* GetPublishedLookAndFeel() const { return const_cast<TcxCustomTabControl*>(this)->GetLookAndFeel(); }
    // Passes the value straight on to SetLookAndFeel, so the published property and the direct
    // call behave alike.
    void SetPublishedLookAndFeel(TcxLookAndFeel* value) { SetLookAndFeel(value); }
    // The tabs seen as a string list; the control goes on owning them, and changes made through
    // the pointer act on the live tabs.
    TStrings* GetTabsStrings() const { return FTabs.get(); }
    void SetMaxRotatedTabWidth(int value);
    bool GetMultiLine() const { return FMultiLine; }
    void SetMultiLine(bool value);
    TcxPCNavigatorPosition GetNavigatorPosition() const { return FNavigatorPosition; }
    void SetNavigatorPosition(TcxPCNavigatorPosition value);
    TcxPCOptions GetOptions() const { return FOptions; }
    void SetOptions(TcxPCOptions value);
    bool GetOwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool value);
    bool GetRaggedRight() const { return FRaggedRight; }
    void SetRaggedRight(bool value);
    bool GetRotate() const { return FRotate; }
    // Throws when the current painter does not allow rotation, and then leaves the orientation
    // unchanged. ApplyStyle, in contrast, switches rotation off quietly for such a painter.
    void SetRotate(bool value);
    bool GetScrollOpposite() const { return FScrollOpposite; }
    void SetScrollOpposite(bool value);
    bool GetShowFrame() const { return FShowFrame; }
    void SetShowFrame(bool value);
    // 0 means the look-and-feel decides, even though a concrete painter is in use; the painter
    // itself shows which one.
    TcxPCStyleID GetStyle() const { return FStyle; }
    void SetStyle(TcxPCStyleID value);
    short GetTabHeight() const { return FTabHeight; }
    void SetTabHeight(short value);
    short GetTabWidth() const { return FTabWidth; }
    void SetTabWidth(short value);
    TcxTabPosition GetTabPosition() const { return FTabPosition; }
    void SetTabPosition(TcxTabPosition value);
    TcxTabSlants* GetTabSlants() const { return FTabSlants.get(); }
    // Copies the values into the control's own object and takes no ownership of the argument.
    void SetTabSlants(TcxTabSlants* value) { FTabSlants->Assign(value); }
    int GetTabIndex() const { return FTabIndex; }
    // Accepts -1 for no selection up to the count less one; other values are ignored, except while
    // loading, when the value is stored as it comes and checked later. With three tabs -1 to 2 are
    // accepted.
    void SetTabIndex(int value);
    TcxTabs* GetTabs() const { return FTabs.get(); }
    void SetTabs(TStrings* value);

    // The flag arrives as true, so a handler has to act only to forbid the closing.
    TcxPCCanCloseEvent OnCanClose;
    TNotifyEvent OnChange;
    // Also starts out as true. It is raised before the selection changes, so the handler still
    // reads the old tab index, and it may even destroy the control.
    TcxTabChangingEvent OnChanging;
    TcxDrawTabEvent OnDrawTab;
    // Receives the canvas's font after the painter's colour has been set, so changes made to that
    // font win over the style.
    TcxDrawTabExEvent OnDrawTabEx;
    // Passes the list index, not the visible one, and the tab's own image index by reference; an
    // index outside the image list ends up as no image.
    TcxGetTabImageEvent OnGetImageIndex;

    // --- State read by the tabs, the layout and the painters ---------------------------------
    TcxPCCustomPainter* GetPainter() const { return FPainter; }
    TcxVisibleTabList* GetVisibleTabs() const { return FVisibleTabs.get(); }
    TcxPCImageList* GetImageList() const { return FImageList.get(); }
    int GetMainVisibleIndex() const { return FMainVisibleIndex; }
    int GetHotTabIndex() const { return FHotTabIndex; }
    int GetPressedTabIndex() const { return FPressedTabIndex; }
    int GetFocusedTabIndex() const { return FFocusedTabIndex; }
    int GetFirstShownIndex() const { return FFirstShownIndex; }
    int GetLastShownIndex() const { return FLastShownIndex; }
    // Just stores the index, without a relayout or a range check; the caller must see to both.
    void SetFirstShownIndex(int value) { FFirstShownIndex = value; }
    bool GetLastTabFits() const { return FLastTabFits; }
    int GetRowCount() const { return FRowCount; }
    int GetNearRowCount() const { return FNearRowCount; }
    int GetRotatedTabWidth() const { return FRotatedTabWidth; }
    int GetMaxRotatedCaptionWidth() const { return FMaxRotatedCaptionWidth; }
    bool GetMultiSelectMode() const { return FMultiSelectMode; }
    TRect GetNearTabArea() const { return FNearTabArea; }
    TRect GetFarTabArea() const { return FFarTabArea; }
    TcxPCNavigatorButtons GetShownButtons() const { return FShownButtons; }
    TcxPCNavigatorButtons GetHotButtons() const { return FHotButtons; }
    TcxPCNavigatorButtons GetPressedButtons() const { return FPressedButtons; }
    // The button serves directly as an index into an array of four states and is not checked.
    TcxPCNavigatorButtonState GetButtonState(TcxPCNavigatorButton button) const { return FButtonStates[button]; }
    const TcxPCNavigatorLayout& GetNavigatorLayout() const { return FNavigatorLayout; }
    bool GetGoDialogShown() const { return FGoDialogShown; }
    TcxPCGoDialog* GetGoDialog() const { return FGoDialog; }
    TcxTimer* GetRepeatTimer() const { return FRepeatTimer; }
    int GetAvailableLength() const { return FAvailableLength; }

    bool IsVerticalText() const;
    int TextRotation() const;
    bool IsReversedRow() const;
    int PaintTextRotation() const;
    // True while the form description is being read. Layout is refused during that time, and
    // events are suppressed.
    bool IsLoadingNow() const { return ComponentState().Contains(csLoading); }

    // --- Operations ----------------------------------------------------------------------------
    int GetTabAtPoint(int x, int y);
    // Locks are counted and so may be nested; each needs its EndEventLock on the exception path as
    // well, or OnChange and OnChanging would stay silent for good.
    void BeginEventLock() { ++FEventLockCount; }
    void EndEventLock() { --FEventLockCount; }
    bool EventsSuppressed() const;
    // The area left for pages. While loading it comes from the stored rectangle or the full
    // bounds, as there is no layout yet; GetPageFrameRect has no such detour.
    TRect GetDisplayRect();
    TRect GetPageFrameRect();
    void ChooseStyleFromLookAndFeel();
    void UpdateHotState(TShiftState shift);
    void UpdateHotState();  // with the keyboard state
    void UpdateNavigatorButtons();
    void ScrollTabs(int delta);
    void ScrollByButton(TcxPCNavigatorButton button);
    void MakeTabShown(int visibleIndex);
    // Normally reached through LayoutChanged, which prepares the painter and updates the main tab
    // first; calling it alone skips those steps.
    void CalculateLayout();
    void ArrangeRows();
    void CalculateRowPositions();
    void SetTabPressed(int visibleIndex);
    // The shown range: all visible tabs in multi-line, else FirstShownIndex..LastShownIndex;
    // first > last when nothing is shown.
    void GetShownRange(int& first, int& last) const;
    // For each display row the first and last visible index of its shown tabs, -1 for none.
    std::vector<LineSpan> GetDisplayRowSpans() const;
    TSize GetTextSize(TcxTab* tab, const AnsiString& text, TFont* font = nullptr);
    // Sizes bitmap and gives it canvas's font, pen and brush, the brush in color; fill paints it
    // in color.
    void PrepareTabBitmap(TBitmap* bitmap, TcxCanvas* canvas, TSize size, TColor color, bool fill = true);
    void InvalidateWithChildren();
    // The margins of the tab areas with the tabs turned to the top (left, top, right, bottom).
    TabMargins CanonicalTabAreaMargins() const;

    // Greedy rows of widths with gap g in W, then balanced; sets LayoutRow and answers RowCount.
    int BuildRows(int w, int g);
    void BalanceRows(int first, int last, int w, int g);

    // --- Virtual slots -------------------------------------------------------------------------
    virtual void DrawTabHook(TcxCanvas* canvas, TcxTab* tab, const TabContentRects& rects);
    // Asks the OnCanClose handler and answers true without one. CloseActiveTab does not ask again.
    virtual bool CanCloseActiveTab();
    virtual void CloseActiveTab();
    virtual bool DialogChar(Word charCode);
    // Demands a valid list index, since the tab is fetched without a range check; the tab must be
    // both visible and enabled.
    virtual bool CanSelectTab(int listIndex);
    virtual void ShowGoDialog();
    // Null here because the plain strip has no pages; callers have to cope with that, for GetPage
    // too.
    virtual TControl* GetActivePage() { return nullptr; }
    virtual int GetImageIndex(int listIndex);
    virtual TControl* GetPage(int) { return nullptr; }
    virtual void GoDialogClosed(int listIndex);
    // Reached whenever the image list reports a change; the base version relayouts, since image
    // sizes enter into the tab sizes.
    virtual void ImagesChanged();
    virtual bool HandleKey(Word& key, TShiftState shift);
    virtual void PrepareTabFont(TcxTab* tab, TcxCanvas* canvas);
    // Answering true makes SetTabIndex turn a request for a hidden tab into -1. The base version
    // lets a hidden tab be selected.
    virtual bool KeepsTabPerPage() { return false; }
    // Answering false makes WM_PRINTCLIENT report itself handled without painting.
    virtual bool CanPrintClient() { return true; }
    // Receives the index about to be selected, which the base version ignores. It is called before
    // the selection is touched, so false leaves all as it was.
    virtual bool CanChange(int newTabIndex);
    virtual void Change();
    // The central relayout; an override should call the base version, which holds the guards
    // against loading, destruction and re-entry.
    virtual void LayoutChanged();

    void SelectTabByClick(int visibleIndex, bool ctrl);
    // Forgets the selected and the main tab without events (a page leaving its page control).
    void ResetSelection()
    {
        // Both indexes go together, so that the main tab does not outlast the selection. Neither a
        // relayout nor a repaint follows, so that remains for the caller.
        FTabIndex = -1;
        FMainVisibleIndex = -1;
    }
    // Takes no argument: the mode can be switched on through this call but not off.
    void SetMultiSelectMode() { FMultiSelectMode = true; }

protected:
    void Loaded() override;
    void DefineProperties(TFiler& filer) override;
    void WndProc(TMessage& message) override;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    void AdjustClientRect(TRect& rect) override;
    bool HasScrollBars() override { return false; }
    // Erasing first would only cause flicker, as the painter covers the area; csOpaque in the
    // constructor belongs to the same arrangement.
    bool NeedEraseBackground() override { return false; }
    bool CanFocus() override;
    void GetTabOrderList(TWinControlList& list) override;
    void FontChanged() override;
    void FocusChanged() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseLeave(TControl* control) override;
    bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
    bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;
    void LookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changed) override;

private:
    friend struct ClassDescription<TcxCustomTabControl>;
    friend class TcxTabs;
    friend class TcxTab;

    // Layout steps.
    void CalculateTabNormalSizes();
    TcxPCNavigatorButtons GetNavigatorButtons(bool trial) const;
    void ApplyNavigatorButtons(TcxPCNavigatorButtons buttons);
    void PlaceRowTabs(int first, int last, bool placeAll, int row);
    void CalculateSingleRow();
    void CalculateMultiLine();
    void CalculateRotatedTabWidth();
    void ReleaseHiddenButtons();
    int TabGap() const;
    int RowGap() const;
    // With true the result is the page area handed to child controls, with false the rectangle
    // used for the page frame.
    TRect CalculateDisplayRect(bool withFrame);

    void SetButtonState(TcxPCNavigatorButton button, TcxPCNavigatorButtonState state);
    void RepeatTimerHandler(TObject* sender);
    void StopRepeatTimer();
    bool IsButtonShown(TcxPCNavigatorButton button) const { return FShownButtons.Contains(button); }
    bool IsInRowBand(TPoint p);
    bool HandleWheel(int delta, TPoint mousePos);
    // Relayouts directly, whereas the image list handler below goes through the virtual
    // ImagesChanged, so that descendants can react to it.
    void SlantsChanged(TObject*) { LayoutChanged(); }
    void ImageListChanged(TObject*) { ImagesChanged(); }
    void PrepareImageBitmap(TBitmap* bitmap);
    void ApplyStyle(TcxPCStyleID value);
    // 0 is the initial value, so leaving it out of the form description loses nothing.
    bool IsMaxRotatedTabWidthStored() const { return FMaxRotatedTabWidth != 0; }
    // Compares whole masks, so a set equal to the default is not stored, no matter how it was put
    // together.
    bool IsOptionsStored() const { return FOptions.Mask() != kDefaultPCOptions; }
    void ReadClientRect(int side, int value);
    int ClientRectSide(int side);

    // Events flow at 0; every nested lock adds one.
    int FEventLockCount = 0;
    TRect FStoredClientRect;
    TRect FNearTabArea;
    TRect FFarTabArea;
    int FFirstShownIndex = -1;
    int FLastShownIndex = -1;
    bool FFocusable = true;
    TcxPCGoDialog* FGoDialog = nullptr;  // owned through the component tree
    bool FHideTabs = false;
    bool FHotTrack = false;
    TcxPCNavigatorButtons FHotButtons;
    int FHotTabIndex = -1;
    int FImageBorder = 0;
    std::unique_ptr<TcxPCImageList> FImageList;
    // Tells a page area read from the form apart from the initial rectangle; GetDisplayRect uses
    // FStoredClientRect during loading only when this is set.
    bool FStoredClientRectRead = false;
    bool FGoDialogShown = false;
    bool FLastTabFits = false;
    // A visible index, while FTabIndex is a list index. With the first of three tabs hidden and
    // the second selected, FTabIndex is 1 and the main visible index is 0.
    int FMainVisibleIndex = -1;
    // 0 means no width was set, and the painter's minimum is then not applied; a positive value is
    // never left below that minimum by a relayout.
    int FMaxRotatedTabWidth = 0;
    int FMaxRotatedCaptionWidth = 0;
    bool FMultiLine = false;
    bool FMultiSelectMode = false;
    TcxPCNavigatorButtons FShownButtons;
    // The empty braces set all four states to the zero value; without them they would start
    // undefined.
    std::array<TcxPCNavigatorButtonState, 4> FButtonStates{};
    TcxPCNavigatorPosition FNavigatorPosition = npRightTop;
    TcxPCOptions FOptions = TcxPCOptions::FromMask(kDefaultPCOptions);
    bool FOwnerDraw = false;
    TcxPCCustomPainter* FPainter = nullptr;  // owned; freed through the registry
    TcxPCNavigatorButtons FPressedButtons;
    int FPressedTabIndex = -1;
    bool FRaggedRight = false;
    bool FRotate = false;
    int FRowCount = 0;
    int FRotatedTabWidth = 0;
    bool FScrollOpposite = false;
    bool FShowFrame = false;
    // Replaced in the constructor by SetStyle(0), so -1 does not survive construction.
    TcxPCStyleID FStyle = -1;
    // Holds an unchecked value between reading the form and Loaded; outside that time SetTabIndex
    // keeps it to -1 or a valid list index.
    int FTabIndex = -1;
    TcxTabPosition FTabPosition = tpTop;
    std::unique_ptr<TcxTabs> FTabs;
    short FTabWidth = 0;
    short FTabHeight = 0;
    std::unique_ptr<TcxTabSlants> FTabSlants;
    TcxPCNavigatorLayout FNavigatorLayout;
    int FAvailableLength = 0;
    TPoint FTabAreaStart;
    TPoint FTabAreaEnd;
    TcxTimer* FRepeatTimer = nullptr;  // owned through the component tree
    int FNearRowCount = 0;
    int FFocusedTabIndex = -1;
    // Set for the length of one LayoutChanged; calls arriving meanwhile are dropped and not
    // queued.
    bool FInLayout = false;
    // As the last member it would be the first destroyed, before the tabs. The destructor
    // therefore resets the members by hand, so that this list goes after FTabs.
    std::unique_ptr<TcxVisibleTabList> FVisibleTabs;
};
