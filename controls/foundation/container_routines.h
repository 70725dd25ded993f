#pragma once

#include "controls/foundation/canvas.h"
#include "controls/foundation/foundation_fwd.h"
#include "platform/classes/interfaces.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/scroll_bars.h"

#include <vector>

class TComponent;
class TControl;
class TWinControl;
class TFont;
class TcxContainer;
class TcxPopupWindow;
enum TcxContainerBorderStyle : Byte;

// Implemented by the windowed control that lives inside a container (an edit, a memo, a list
// box), so that code holding only that control finds the container around it.
class IcxContainerInnerControl : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{1B111318-D9C9-4C35-9EFF-5D95793C0106}");
    virtual TWinControl* InnerControlObject() = 0;
    virtual TcxContainer* OwningContainer() = 0;

protected:
    ~IcxContainerInnerControl() = default;
};

// Where a child control shows inside its container: wholly, or only the part Rect of it (in the
// child's own coordinates).
struct TcxContainerInnerControlBounds
{
    bool IsFullyVisible = true;
    TRect Rect;
};

// ---- Open container popups ---------------------------------------------------------------------
// The popups open now, oldest first. The container popups enter and leave it themselves; the
// window-membership tests below read it, so that a window inside a control's popup counts as the
// control's.
std::vector<TcxPopupWindow*>& OpenContainerPopups();

// ---- Window membership ---------------------------------------------------------------------------
bool IsWindowOfControl(TControl* control, HWND wnd, bool includeChildren);
// A descendant window of the control's window, of one of its windowed children, or of a popup
// the control (or a control on it) opened; never the control's own window.
bool IsChildWindowOfControl(TControl* control, HWND wnd);
// The window belongs to the control's form: the form's window, its descendants or popups, or (for
// a form embedded in a foreign window) the topmost window that holds the form.
bool IsWindowInControlForm(TControl* control, HWND wnd);
HWND GetFirstNonChildAncestor(HWND wnd);

// ---- Painted inner scroll bars -----------------------------------------------------------------
// Looks the platform's scroll-bar query up by name; without it inner controls keep their own
// scroll bars and containers paint none over them.
void BindScrollBarInfo();
bool GetUseCxScrollBars();
// False when the query is missing or fails.
bool GetScrollBarInfoSafe(HWND wnd, LONG objectId, SCROLLBARINFO& info);
// The width of a vertical and the height of a horizontal system scroll bar.
void GetScrollBarSize(TSize& size);

// ---- Geometry and drawing ----------------------------------------------------------------------
Integer GetContainerBorderWidth(TcxContainerBorderStyle borderStyle);
void InflateRectByEdges(TRect& r, Integer width, TcxBorders edges);
void ShrinkRectOnMissingEdges(TRect& r, Integer width, TcxBorders edges);
TRect GetControlClientBounds(TControl* control);
// Three-pixel clBtnShadow strips below and right of r, each excluded from the clip region after
// it is filled.
void PaintShadowStrips(TcxCanvas& canvas, const TRect& r);
// Fills outer minus inner; an empty inner fills all of outer.
void FillRectExcept(TcxCanvas& canvas, const TRect& outer, const TRect& inner, TColor color);
void InvalidateRectExcept(HWND wnd, const TRect& outer, const TRect& inner, bool erase);
void InvalidateRadioButtonRect(TWinControl* control, const TRect& r, bool erase);
// The window region for r (plus r moved by 3, 3 for a shadow, minus a non-empty inner); nullptr
// when noRegion. The caller owns the region.
HRGN CalcWindowRegion(const TRect& r, bool noRegion, const TRect& inner, bool shadow);
// Applies that region only when it differs from the window's current one.
void SetWindowRegionIfChanged(HWND wnd, const TRect& r, bool noRegion, const TRect& inner, bool shadow);
void SetChildWindowRegion(TWinControl* control, const TcxContainerInnerControlBounds& placement);

// ---- Other routines ------------------------------------------------------------------------------
Integer MouseButtonCode(TMouseButton button);
TPoint GetMouseCursorPoint();
TShiftState GetCurrentShiftState();
bool IsThemeAvailable(bool native, Integer themedObjectType);
bool IsControlWindowVisible(TWinControl* control);
bool CompareStringsCase(const AnsiString& a, const AnsiString& b, bool caseSensitive);
void AssignFontFrom(TFont* destination, TFont* source);
// Removes queued messages of wnd in first..last without dispatching them (only one unless all).
// A WM_QUIT met is queued again and ends the loop. True when anything was removed.
bool DiscardPendingMessages(HWND wnd, UINT firstMessage, UINT lastMessage, bool all);
TcxScreenCanvas* GetScreenCanvasShared();

// ---- Application windows -----------------------------------------------------------------------
// Disables every enabled top-level window of the process around a modal window of the caller's;
// nests, and re-enables (the windows still alive) at the last EndDisableAppWindows.
void BeginDisableAppWindows(bool disable);
void EndDisableAppWindows();
// True while the list is being disabled or re-enabled, so activation handlers can ignore it.
bool IsSwitchingAppWindows();

// ---- Forwarders to a control's protected input handlers ------------------------------------
void CallControlBeginAutoDrag(TControl* control);
void CallControlClick(TControl* control);
void CallControlDblClick(TControl* control);
void CallControlDragOver(TControl* control, TObject* source, Integer x, Integer y, TDragState state, bool& accept);
void CallControlKeyDown(TWinControl* control, Word& key, TShiftState shift);
void CallControlKeyPress(TWinControl* control, char& key);
void CallControlKeyUp(TWinControl* control, Word& key, TShiftState shift);
void CallControlMouseDown(TControl* control, TMouseButton button, TShiftState shift, Integer x, Integer y);
void CallControlMouseMove(TControl* control, TShiftState shift, Integer x, Integer y);
void CallControlMouseUp(TControl* control, TMouseButton button, TShiftState shift, Integer x, Integer y);
