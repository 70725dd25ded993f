#pragma once

#include "controls/foundation/container_routines.h"
#include "controls/foundation/container_style.h"
#include "controls/foundation/container_view_info.h"
#include "controls/foundation/cx_control.h"
#include "controls/foundation/mouse_tracking.h"

#include <memory>

inline constexpr UINT CM_REFRESHCONTAINER = 0x8067; // the window exists: look at the mouse again
inline constexpr UINT CM_UPDATESCROLLBARS = 0x8068; // mirror the inner control's scroll bars

// The base of every editor and of the list box: a control that usually hosts one inner window
// (an edit, a memo, a list box) and paints around it a border, a background and an optional
// shadow in the look of its state (normal, focused, disabled, hot). It picks the state's style,
// computes the geometry into its view info, keeps the inner control in the client rectangle,
// clips its window to the border's shape, routes focus, keys and the mouse between itself and the
// inner control, and can mirror the inner control's scroll bars by painted ones.
// The input-method settings an editor keeps for its window; the platform has no input methods, so
// they are only stored and answered.
enum TImeMode : Byte
{
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};

class TcxContainer : public TcxControl, public IcxContainerStyleOwner, public IcxMouseTrackingCaller
{
    DECLARE_CLASS(TcxContainer, TcxControl)

public:
    explicit TcxContainer(TComponent* owner);
    ~TcxContainer() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    // --- Styles ----------------------------------------------------------------------------
    TcxContainerStyles* GetStyles() const { return FStyles.get(); }
    TcxContainerStyle* GetStyle() const { return FStyles->GetStyleNormal(); }
    void SetStyle(TcxContainerStyle* value) { FStyles->SetStyleNormal(value); }
    TcxContainerStyle* GetStyleDisabled() const { return FStyles->GetStyleDisabled(); }
    void SetStyleDisabled(TcxContainerStyle* value) { FStyles->SetStyleDisabled(value); }
    TcxContainerStyle* GetStyleFocused() const { return FStyles->GetStyleFocused(); }
    void SetStyleFocused(TcxContainerStyle* value) { FStyles->SetStyleFocused(value); }
    TcxContainerStyle* GetStyleHot() const { return FStyles->GetStyleHot(); }
    void SetStyleHot(TcxContainerStyle* value) { FStyles->SetStyleHot(value); }
    // The style of the current state.
    TcxContainerStyle* GetActiveStyle();
    TcxStyleController* GetFakeStyleController() const { return GetStyle()->GetStyleController(); }
    void SetFakeStyleController(TcxStyleController*) {}
    TcxContainerViewInfo* GetViewInfo() const { return FViewInfo.get(); }
    TcxLookAndFeel* GetLookAndFeel() override { return GetStyle()->GetLookAndFeel(); }

    // --- IcxContainerStyleOwner ------------------------------------------------------------
    TcxContainer* GetStyleOwnerContainer() override { return this; }
    // Plain containers paint on the window colour; check boxes and group boxes answer true.
    bool GetDefaultParentColor() override { return false; }
    bool IsInplace() override { return false; }
    // Whether a published per-state property (or, without mustBePublished, any property) of that
    // name applies to this container.
    bool IsStylePropertyAvailable(const AnsiString& propertyName, bool mustBePublished) override;

    // --- State -----------------------------------------------------------------------------
    TWinControl* GetInnerControl() const { return FInnerControl; }
    // Re-evaluates the look for the current cursor position.
    void RefreshForMousePosition(bool isMouseEvent = false);
    virtual bool RefreshContainer(const TPoint& p, Integer button, TShiftState shift, bool isMouseEvent);
    void PostScrollBarsUpdate();
    void LockAlignControls(bool lock);
    bool IsDestroying() const { return TcxControl::IsDestroying() || FIsDestroying; }
    bool IsInnerControlClicked() const { return FIsInnerControlClicked; }
    // The inner control forwards a mouse press while this is set.
    void SetInnerControlClicked(bool value) { FIsInnerControlClicked = value; }

    // The container is focused when its own window or the inner control has the focus.
    virtual bool IsContainerFocused();
    bool IsFocused() override { return IsContainerFocused(); }
    virtual bool HasPopupWindow() { return false; }
    virtual bool IsNativeStyle();
    virtual bool HasShadow();
    // Left, top, right and bottom margins between the bounds and the border rectangle.
    virtual TRect CalcBorderMargins();
    virtual TRect GetControlBoundsWithBorder();
    virtual TRect CalcActiveAreaRect();
    virtual bool NeedsParentRepaint() { return false; }
    // The inner control's default handling asks this first; true takes the message over.
    virtual bool InnerControlDefaultHandler(TMessage&) { return false; }
    // A reflected key-down that is a shortcut of a popup menu is handled (result 1).
    virtual bool HandleReflectedKeyDown(TMessage& message);
    virtual void UpdateInnerScrollBars(bool skipPlacement);

    void SetFocus() override;
    // The container's own children never take part in tabbing; while the inner control is the
    // form's active control, it stands in the list where the container was.
    void GetTabOrderList(TWinControlList& list) override;
    void Invalidate() override;
    void Update() override;
    void SetDragMode(TDragMode value) override;
    TDragImageList* GetDragImages() override;
    TRect GetClientBounds() override;

    // --- Input method ----------------------------------------------------------------------
    // The window's own settings, kept here and handed on to the inner control (InnerImeChanged).
    TImeMode GetImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode value);
    const AnsiString& GetImeName() const { return FImeName; }
    void SetImeName(const AnsiString& value);

protected:
    // A descendant whose RefreshContainer works out the view info itself says whether the view
    // info is current, so that a paint draws it as it is instead of refreshing once more. The
    // client rectangle the container reports is not affected.
    void SetViewInfoCurrent(bool value) { FIsViewInfoCurrent = value; }

    // For descendants with their own style and view info classes.
    TcxContainer(TComponent* owner, TcxContainerStyleClass styleClass,
                 TcxContainerViewInfoClass viewInfoClass);

    void SetInnerControl(TWinControl* control) { FInnerControl = control; }
    virtual void SyncInnerControlLook();
    virtual void CalculateViewInfo(const TPoint& p, bool hotTrackingAllowed);
    virtual bool MovesFocusOnTab() { return true; }
    virtual bool HasNonNativeBorder();
    virtual bool CanShowContextPopupAt(const TPoint&) { return true; }
    virtual void StyleChanged(TObject* sender);
    virtual void TrackedMouseLeave();
    virtual bool CalculateChildBounds(const TRect& clientRect, TControl* control,
                                      TcxContainerInnerControlBounds& placement);
    virtual TcxContainerStyle* GetStyleForState(TcxContainerState state);
    virtual TcxContainerStyleValues GetUnusedStyleValues() const { return {}; }
    virtual bool UsesStandardChildHandling() { return false; }
    virtual void UpdateWindowRegion();
    virtual void AdjustInnerControl();
    virtual void ClipToWindowShape();
    virtual void UpdateScrollBar(TcxScrollBar* scrollBar, TScrollBarKind kind);
    virtual TdxThemedObjectType GetThemedObjectType() { return totEdit; }
    virtual int GetThemedPart() { return 1; }
    virtual int GetThemedState();
    virtual TRect CalcScrollBarRect(const TRect& screenRect);
    virtual bool IsScrollBarEnabled(TcxScrollBar* scrollBar, const SCROLLBARINFO& info);
    virtual bool GetInnerScrollBarInfo(SCROLLBARINFO& info, TScrollBarKind kind);
    virtual bool IsScrollBarShown(const SCROLLBARINFO& info);
    virtual void FocusInnerControl();
    virtual void SetScrollBarVisible(TcxScrollBar* scrollBar, bool visible);
    virtual void InitContainerSettings() { FInnerControlBounds.IsFullyVisible = true; }
    // The input-method settings changed: an editor whose inner control keeps them passes them on.
    virtual void InnerImeChanged() {}

    // --- TcxControl and platform overrides -------------------------------------------------
    bool AllowAutoDragAtDesignTime(Integer, Integer, TShiftState) override { return false; }
    bool CanFocusOnClick() override;
    bool HasScrollBars() override { return false; }
    bool IsFocusable() override;
    void FocusChanged() override;
    void MouseEnter(TControl* control) override;
    void MouseLeave(TControl* control) override;
    void CursorChanged() override;
    void Loaded() override;
    void Paint() override;
    void Resize() override;
    void CreateHandle() override;
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle(const TCreateParams& params) override;
    void WndProc(TMessage& message) override;
    void AlignControls(TControl* control, TRect& rect) override;
    void AdjustClientRect(TRect& rect) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void DoContextPopup(TPoint mousePos, bool& handled) override;
    void ChangeScale(Integer m, Integer d) override;
    void DragCanceled() override;

    // IcxMouseTrackingCaller.
    void MouseLeave() override { TrackedMouseLeave(); }

    bool IsPlacingInnerControl() const { return FIsPlacingInnerControl; }
    bool IsApplyingStyle() const { return FIsApplyingStyle; }

private:
    friend struct ClassDescription<TcxContainer>;
    // Messages handled before TcxControl's; true when the message is done.
    bool HandleContainerMessage(TMessage& message);
    bool RouteKeyToInnerControl(TMessage& message);
    void HandleSetFocus(TMessage& message);
    void HandleColorChanged();
    void HandleFontChanged();
    // Called after the inherited handling, with what the style assigned before it.
    void HandleParentColorChanged(bool wasColorAssigned);
    void HandleParentFontChanged(bool wasFontAssigned);
    void ApplyStyleToControl();
    void KeepTrackingHotState();
    void ActivateInnerControlIfFocused();
    void InvalidateAroundInnerControl();
    bool IsMouseInsideContainer(TPoint& clientPoint);

    TcxContainerState FCachedState{cxcsNormal};
    TcxContainerStyle* FActiveStyle = nullptr; // one of FStyles
    TWinControl* FInnerControl = nullptr;      // link; the descendant that made it frees it
    TcxContainerInnerControlBounds FInnerControlBounds;
    bool FIsInnerControlClicked = false;
    bool FIsDestroying = false;
    bool FIsPlacingInnerControl = false;
    bool FIsViewInfoCalculated = false;
    bool FIsViewInfoCurrent = false;
    int FAlignLockCount = 0;
    bool FIsRefreshing = false; // guards RefreshForMousePosition against re-entry
    bool FIsUpdatingScrollBars = false;
    bool FIsApplyingStyle = false; // colour and font come from the style: do not write them back
    bool FIsConstructing = false;
    std::unique_ptr<TcxContainerStyles> FStyles;
    std::unique_ptr<TcxContainerViewInfo> FViewInfo;
    TImeMode FImeMode = imDontCare;
    AnsiString FImeName;
};
