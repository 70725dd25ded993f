#pragma once

#include "controls/foundation/container_style.h"
#include "controls/foundation/container_view_info.h"
#include "controls/foundation/popup_window.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/delegate.h"

// Private messages of the container popups.
inline constexpr UINT CM_CLOSEPOPUPWINDOW = 0x8065;   // close it, then refocus the owner control
inline constexpr UINT CM_POPUPAGAINWINDOW = 0x8066;  // pop it up again with its focused control

// The drop-down window of a container: either a top-level window that takes the keyboard and
// runs its own message loop until it closes (CaptureKeyboard with ModalMode), or a window that
// never activates and leaves the focus where it was. Open popups are listed oldest first; the
// unit's thread hooks close them when the user clicks elsewhere, when the owner's window is
// hidden, closed or destroyed, or when the application loses activation.
class TcxCustomPopupWindow : public TcxPopupWindow
{
    DECLARE_CLASS(TcxCustomPopupWindow, TcxPopupWindow)

public:
    explicit TcxCustomPopupWindow(TWinControl* ownerControl);
    ~TcxCustomPopupWindow() override;

    // Shows the popup next to its owner and focuses control (or its first tab stop, or itself).
    // A modal keyboard-capturing popup returns only once it is closed again.
    virtual void Popup(TWinControl* focusedControl);
    void ClosePopup() override;
    virtual void CloseUpByModalResult() { ClosePopup(); }
    // Whether a click on the owner that closes the popup is the owner's: the owner then reads
    // CloseByMouse and does not open the popup again at once.
    virtual bool ClaimsClosingClick(UINT message, TShiftState shift, Integer x, Integer y);
    virtual bool IsNavigationKey(Word key);
    // Moves a position off the work area's left or top edge onto it and cuts the size to the
    // work area, when the popup may be resized.
    virtual void CorrectBoundsToWorkArea(TPoint& pos);
    TRect GetOwnerScreenBounds() override;

    bool GetCaptureKeyboard() const { return FCaptureKeyboard; }
    void SetCaptureKeyboard(bool value);
    bool GetTopMost() const { return FTopMost; }
    void SetTopMost(bool value);
    bool GetModalMode() const { return FModalMode; }
    void SetModalMode(bool value) { FModalMode = value; }
    bool GetCloseByMouse() const { return FCloseByMouse; }
    TWinControl* GetFocusedControl() const { return FControlToFocus; }
    // The popup's own look: a normal-state style of the class GetStyleClass names, made on first
    // use; its changes reach StyleChanged.
    TcxContainerStyle* GetStyle();
    // What the popup paints: filled in by the drop-downs that derive from it; made on first use.
    TcxContainerViewInfo* GetViewInfo();
    bool IsClosingLocked() const { return FClosingLockCount > 0; }
    // Open, capturing the keyboard, and the focus is on the popup or inside it.
    bool IsPopupFocused();
    bool CanFocus() override;

    TNotifyEvent OnClosed;
    TNotifyEvent OnClosing;
    TNotifyEvent OnShowed;
    TNotifyEvent OnShowing;

protected:
    virtual bool CanResize() { return false; }
    using TcxPopupWindow::CanResize;
    virtual void DoClosed();
    virtual void DoClosing();
    virtual void DoShowed();
    virtual void DoShowing();
    virtual bool ErasesBackground() { return false; }
    virtual void StyleChanged() {}
    // The mouse entered or left a control of the popup (nothing here).
    virtual void MouseEnter(TControl*) {}
    virtual void MouseLeave(TControl*) {}
    virtual TcxContainerStyleClass GetStyleClass() { return &CreateContainerStyleOf<TcxContainerStyle>; }
    virtual TcxContainerViewInfoClass GetViewInfoClass() { return &CreateContainerViewInfoOf<TcxContainerViewInfo>; }
    // The view info's client rectangle, once the view info has one.
    void AdjustClientRect(TRect& rect) override;
    void Paint() override;
    void InitPopup() override {}
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Deactivate() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void Notification(TComponent* component, TOperation operation) override;
    void VisibleChanged() override;
    void WndProc(TMessage& message) override;

private:
    friend void ChangeClosingLockCount(TcxCustomPopupWindow* popup, bool up);
    friend bool TakeCloseByMouseFlag(TcxCustomPopupWindow* popup);
    friend void MarkClosedByMouse(TcxCustomPopupWindow* popup);
    void RecreateKeepingOpen();
    void KeepFocusedControl(TWinControl* control);
    void FocusAfterShowing(TWinControl* control);
    void RunLocalLoop();
    void CloseFromMessage();

    bool FCaptureKeyboard = true;
    Integer FClosingLockCount = 0;
    bool FDeactivatedFlag = false;  // for descendants: cleared whenever the popup is deactivated
    TWinControl* FControlToFocus = nullptr;
    bool FTopMost = false;
    bool FCloseByMouse = false;
    bool FModalMode = true;
    HWND FNewActiveWindow = nullptr;  // the window taking the activation, while Deactivate runs
    std::unique_ptr<TcxContainerStyle> FStyle;
    std::unique_ptr<TcxContainerViewInfo> FViewInfo;
};

bool IsPopupWindowOpen(const TcxPopupWindow* popup);
bool IsPopupWindowOpen(HWND wnd);
// Posts CM_CLOSEPOPUPWINDOW: the popup closes (with its closing lock held) once the current
// message is done, and the owner control gets WM_SETFOCUS.
void PostClosePopup(TcxCustomPopupWindow* popup);
void ChangeClosingLockCount(TcxCustomPopupWindow* popup, bool up);
// Answers CloseByMouse and clears it.
bool TakeCloseByMouseFlag(TcxCustomPopupWindow* popup);

// Binds the scroll-bar query and installs the three thread hooks of the popups; finalising
// removes the hooks and forgets the open popups.
void InitializeContainerUnit();
void FinalizeContainerUnit();
