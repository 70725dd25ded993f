#pragma once

#include "controls/editors/edit_font_match.h"
#include "controls/editors/edit_style.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/container_view_info.h"
#include "controls/foundation/dropdown_frame.h"
#include "platform/rtl/delegate.h"

class TcxCustomDropDownEdit;
class TcxCustomEditPopupWindowViewInfo;

// Supplies a popup border instead of the border style: asked first without a canvas for the
// width, then with one to draw it into the rectangle.
using TcxEditPopupBorderDrawEvent = TDelegate<void(TcxCustomEditPopupWindowViewInfo* sender, TcxCanvas* canvas,
                                                    Integer& borderWidth, bool& handled, const TRect& rect)>;

// Close button states of the system panel.
enum TcxEditPopupCloseButtonState : Byte
{
    epcbsNormal = 1,
    epcbsHot = 2,
    epcbsPressed = 3
};

inline constexpr Integer kEditPopupShadowSize = 3;

// The frame of a drop-down popup: border, client edge, shadow and the system panel with its size
// grip and close button, computed from a copy of the window's settings and painted from them.
class TcxCustomEditPopupWindowViewInfo : public TcxContainerViewInfo
{
public:
    virtual void Calculate();
    virtual void DrawPopupBorder(TcxCanvas* canvas, TRect& r);
    // Every side: the border and client edge; the shadow; the panel. Also sets the sizing zone.
    virtual void CalculateClientExtent(TRect& r);
    virtual void GetClientExtent(TRect& r);
    virtual Integer GetSysPanelHeight();
    // (-1, 0, +1) on each axis: the edges a press at (x, y) would move.
    virtual TPoint GetSizingDirections(Integer x, Integer y);
    void DrawBackgroundAndBorder(TcxCanvas* canvas) override;

    Integer GetBorderWidth();
    Integer GetClientEdgeWidth() const;
    TRect ClientExtent();
    Integer GetMinSysPanelHeight() const { return FMinSysPanelHeight; }
    void SetMinSysPanelHeight(Integer value) { FMinSysPanelHeight = value; }
    bool HasSystemPanelAtTop() const { return GripCorner == gcTopLeft || GripCorner == gcTopRight; }
    bool IsGripAtLeft() const { return GripCorner == gcTopLeft || GripCorner == gcBottomLeft; }

    // Copies of the window's settings.
    TcxEditPopupBorderStyle PopupBorderStyle = epbsDefault;
    bool ClientEdge = false;
    bool CloseButton = false;
    bool Sizeable = false;
    bool SysPanelStyle = false;
    bool Native = false;
    TcxLookAndFeelKind LookAndFeelKind = lfStandard;
    TcxLookAndFeelPainterClass LookAndFeelPainter = nullptr;  // draws the close button

    // Computed.
    TcxGripCorner GripCorner = gcBottomRight;
    TRect InnerRect;
    TRect SizeGripZone;
    TRect SizeGripRect;
    TRect CloseButtonRect;
    TcxEditPopupCloseButtonState CloseButtonState = epcbsNormal;
    Integer SysPanelHeight = 0;
    Integer SizingZoneWidth = 0;

    TcxEditPopupBorderDrawEvent OnCustomDrawPopupBorder;

protected:
    void DrawShadow(TcxCanvas* canvas);
    void DrawClientEdge(TcxCanvas* canvas, const TRect& clientArea);
    void DrawSysPanel(TcxCanvas* canvas);
    TRect SysPanelRect() const;

private:
    bool AskCustomBorderWidth(Integer& width);
    void CalculateSysPanel();
    Integer FMinSysPanelHeight = 0;
};

// The window a drop-down editor opens: a TcxCustomPopupWindow with the editor's popup border, an
// optional client edge and shadow, an optional system panel with a size grip and a close
// button, sizing by the user with a drag outline, minimum sizes, automatic sizing from the
// content and the grip corner chosen from where it ended up on the screen.
class TcxCustomEditPopupWindow : public TcxCustomPopupWindow
{
    DECLARE_CLASS(TcxCustomEditPopupWindow, TcxCustomPopupWindow)

public:
    using TOwnerType = TWinControl;
    explicit TcxCustomEditPopupWindow(TWinControl* ownerControl);
    ~TcxCustomEditPopupWindow() override;

    // --- Introduced virtual operations -----------------------------------------------------
    virtual void CalculateViewInfo();
    virtual void SendCharToFocused(char c);
    virtual void GetMinClientExtent(TSize& size);

    // --- Overrides --------------------------------------------------------------------------
    void CalculatePosition(TPoint& pos) override;
    void CalculateSize() override;
    void CloseUpByModalResult() override;
    void Popup(TWinControl* focusedControl) override;
    bool CanResize(Integer& newWidth, Integer& newHeight) override;
    // A click on the owner's drop-down button that closes the popup is the owner's: it must not
    // open the popup again.
    bool ClaimsClosingClick(UINT message, TShiftState shift, Integer x, Integer y) override;

    TcxCustomDropDownEdit* GetOwnerEdit() const;
    TcxCustomEditPopupWindowViewInfo* GetEditViewInfo();

    // The owner sizes the popup when it prepares a drop, and the popping up that follows sizes it
    // again. A popup whose size costs measuring every row keeps the prepared size instead, once,
    // while the font popping up gives it and the owner's size are those it was worked out with.
    void KeepCalculatedSize();
    void ForgetCalculatedSize() { FSizeKept = false; }

    bool GetAutoSize() const { return FPopupAutoSize; }
    void SetPopupAutoSize(bool value) { FPopupAutoSize = value; }
    TcxEditPopupBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TcxEditPopupBorderStyle value) { FBorderStyle = value; }
    bool GetClientEdge() const { return FClientEdge; }
    void SetClientEdge(bool value) { FClientEdge = value; }
    bool GetCloseButton() const { return FCloseButton; }
    void SetCloseButton(bool value) { FCloseButton = value; }
    Integer GetMinWidth() const { return FMinWidth; }
    void SetMinWidth(Integer value) { FMinWidth = value; }
    Integer GetMinHeight() const { return FMinHeight; }
    void SetMinHeight(Integer value) { FMinHeight = value; }
    Integer GetPopupWidth() const { return FPopupWidth; }
    void SetPopupWidth(Integer value) { FPopupWidth = value; }
    Integer GetPopupHeight() const { return FPopupHeight; }
    void SetPopupHeight(Integer value) { FPopupHeight = value; }
    bool GetSizeable() const { return FSizeable; }
    void SetSizeable(bool value) { FSizeable = value; }
    bool GetSysPanelStyle() const { return FSysPanelStyle; }
    void SetSysPanelStyle(bool value);
    bool GetShadow() const { return FShadow; }
    void SetShadow(bool value) { FShadow = value; }
    bool GetNativeStyle() const { return FNativeStyle; }
    void SetNativeStyle(bool value) { FNativeStyle = value; }
    Integer GetMinSysPanelHeight();
    void SetMinSysPanelHeight(Integer value);
    bool IsSizing() const;
    // The editor drops the popup's window together with its own.
    using TcxCustomPopupWindow::DestroyHandle;
    // The window's region: the window without the outer corners of the shadow.
    void RefreshWindowRegion();

protected:
    bool CanResize() override;
    using TcxCustomPopupWindow::CanResize;
    void AdjustClientRect(TRect& rect) override;
    void DoClosed() override;
    void DoClosing() override;
    TcxContainerViewInfoClass GetViewInfoClass() override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseLeave(TControl* control) override;
    void Resize() override;
    void WndProc(TMessage& message) override;

protected:
    // Whether the size kept by KeepCalculatedSize still holds; it is used once.
    bool UseKeptSize();
    // The window's size from the settings, with the owner placed and the settings copied into the
    // view info; CalculateSize gives the window this size at once, so that it is resized once.
    virtual TSize PreferredWindowSize();

private:
    // Escape that nothing inside the popup took: the popup is cancelled.
    bool CancelOnEscape(const TMessage& message);
    void StartSizing(const TPoint& directions, Integer x, Integer y);
    void ContinueSizing();
    void FinishSizing();
    TRect SizedBounds(const TPoint& cursor);
    void UpdateCloseButtonHot(const TPoint& p, TShiftState shift);
    void UpdateSizingCursor(const TPoint& p);
    void SetCloseButtonState(TcxEditPopupCloseButtonState state);
    void PressCloseButton();
    void ReleaseCloseButton(const TPoint& p);
    TcxGripCorner CalculateGripCorner(const TRect& bounds);
    TRect PlacementOwnerBounds();

    bool FPopupAutoSize = false;
    TcxEditPopupBorderStyle FBorderStyle = epbsDefault;
    bool FClientEdge = false;
    bool FCloseButton = false;
    Integer FMinWidth = 0;
    Integer FMinHeight = 0;
    Integer FPopupWidth = 0;
    Integer FPopupHeight = 0;
    bool FSizeable = false;
    bool FSysPanelStyle = false;
    bool FSizeKept = false;
    TMeasuredFont FKeptFont;
    TSize FKeptOwnerSize{};
    bool FShadow = false;
    bool FNativeStyle = false;
    bool FCloseButtonPressed = false;
};

// Sizing cursor of a (horizontal, vertical) sizing direction.
TCursor GetEditPopupSizingCursor(TPoint directions);
