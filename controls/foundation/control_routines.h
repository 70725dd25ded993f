#pragma once

#include "platform/classes/interfaces.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <string_view>

class TComponent;
class TControl;
class TWinControl;
class TPopupMenu;
struct TWMKey;

// Implemented by components that serve as a control's popup menu (the bar popup menus).
class IcxComponentPopupMenu : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{61EEDA7D-88CC-45BF-8A00-5C25174D6501}");
    virtual bool IsShortCut(TWMKey& message) = 0;
    virtual void Popup(Integer x, Integer y) = 0;  // screen coordinates

protected:
    ~IcxComponentPopupMenu() = default;
};

// Told when a TcxControl takes the mouse capture away from it.
class IcxMouseCaptureObject : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{ACB73657-6066-4564-9A3D-D4D0273AA82F}");
    virtual void DoCancelMode() = 0;

protected:
    ~IcxMouseCaptureObject() = default;
};

enum TcxDragStartResult : Integer
{
    dsrButtonReleased = 0,
    dsrStartDrag = 1,
    dsrCancelled = 2
};

// Holds the mouse capture for wnd and runs messages until the cursor leaves a square of twice the
// drag threshold around where it was (start), a button is released, Escape is pressed or the
// capture is lost (cancelled).
TcxDragStartResult DetectDragStart(HWND wnd);

// The work area of the monitor nearest to point.
TRect GetMonitorWorkArea(const TPoint& point);
void GetCursorScreenPos(TPoint& point);
UINT GetDblClickInterval();
// The control has a window, a parent window, or a parent that can get one.
bool CanAllocateHandle(TWinControl* control);
bool IsChildStyleWindow(HWND wnd);
bool IsSameOrChildWindow(HWND parent, HWND wnd);
bool IsControlKeyDown();
bool IsWithinDragThreshold(const TPoint& start, Integer x, Integer y);

enum TcxNumericCharKind : Integer
{
    nckInteger = 0,
    nckDecimal = 1,
    nckFloat = 2  // with an exponent
};
bool IsNumericChar(char ch, TcxNumericCharKind kind);
bool IsTextChar(char ch);

void MapPointBetweenWindows(HWND fromWnd, HWND toWnd, TPoint& point);
void MapRectBetweenWindows(HWND fromWnd, HWND toWnd, TRect& rect);

// Drops each "&" and keeps the character after it ("&&" gives "&"); a final "&" becomes "_".
AnsiString RemoveAccelChars(std::string_view s);
// MK_ bits of a shift state (Alt and double-click have none).
WPARAM ShiftStateToMouseKeys(TShiftState shift);
constexpr Word IdentityKey(Word key)
{
    return key;
}

// The height a popup menu's visible items take, measured with the menu font.
Integer GetPopupMenuHeight(TPopupMenu* menu);
bool IsPopupMenuShortCut(TComponent* menu, TWMKey& message);
// A TPopupMenu or a component with the component-popup-menu interface: what a control takes as
// its popup menu.
bool IsPopupMenuComponent(TComponent* component);
// Where a context popup of the control shows, on the screen: at the mouse point (client
// coordinates), or at the client origin for a keyboard request (-1, -1).
TPoint ContextPopupScreenPoint(TControl* control, const TPoint& mousePos);
// Shows a component popup menu or an automatic TPopupMenu at a screen point; true when shown.
bool ShowPopupMenu(TControl* caller, TComponent* menu, Integer x, Integer y);

// The control a CM_MOUSEENTER or CM_MOUSELEAVE names, or self when it names none.
TControl* ControlOfMouseMessage(LPARAM lParam, TControl* self);

// The running system's version is major.minor or later.
bool IsWindowsVersionAtLeast(Integer major, Integer minor);
