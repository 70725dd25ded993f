/*
 * Runs middle-button panning as a nested message loop. RunPanScroll creates a session on the
 * stack, whose constructor shows the indicator, starts the timer and captures the mouse. Mouse
 * moves turn the distance from the start point into a direction and speed, and timer ticks turn
 * those into scroll steps. The loop ends on a button, the wheel, Escape, lost capture, a quit
 * message or the control's destruction, and the session's destructor then cleans up.
 */
#include "controls/foundation/pan_scroll.h"

#include "controls/foundation/control_cursors.h"
#include "controls/foundation/cx_timer.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/screen.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/shell.h"
#include "platform/user/cursors.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <cstdlib>

TcxPanMotion CalculatePanMotion(const TPoint& start, const TPoint& point, TcxPanBars bars, Integer indicatorWidth)
{
    const Integer dx = point.X - start.X;
    const Integer dy = point.Y - start.Y;
    const Integer half = indicatorWidth / 2;
    // A hidden bar's axis never leaves the neutral zone.
    const bool outsideX = bars.Horizontal && (dx < -half || dx >= indicatorWidth - half);
    // The neutral zone is as wide as the indicator and half open: with a width of 28 it covers
    // offsets from -14 to 13.
    const bool outsideY = bars.Vertical && (dy < -half || dy >= indicatorWidth - half);
    if (!outsideX && !outsideY)
        return {};
    TcxPanMotion motion;
    Integer distance;
    // With both bars the longer distance decides, and a tie goes to vertical.
    if (bars.Vertical && (!bars.Horizontal || std::abs(dy) >= std::abs(dx))) {
        motion.Direction = dy < 0 ? dirUp : dirDown;
        distance = std::abs(dy);
    } else {
        motion.Direction = dx < 0 ? dirLeft : dirRight;
        distance = std::abs(dx);
    }
    // Speed grows by one for every 5 pixels beyond the zone. With a half width of 14, a distance
    // of 14 gives 1 and a distance of 40 gives 26 / 5 + 1 = 6, up to cxPanMaxSpeed.
    motion.Speed = std::min((distance - half) / 5 + 1, cxPanMaxSpeed);
    return motion;
}

TCursor PanCursor(TcxScrollDirection direction, TcxPanBars bars)
{
    switch (direction) {
    case dirLeft: return crcxLeftScroll;
    case dirRight: return crcxRightScroll;
    case dirUp: return crcxUpScroll;
    case dirDown: return crcxDownScroll;
    case dirNone: break;
    }
    if (bars.Horizontal && bars.Vertical)
        return crcxFullScroll;
    return bars.Horizontal ? crcxHorScroll : crcxVerScroll;
}

namespace
{

bool EndsPanSilently(UINT message)
{
    // These messages end the pan and are not dispatched, so the click does not reach the control.
    // WM_MBUTTONUP is missing on purpose: it may be the release of the click that began the pan,
    // and HandleMessage judges it separately.
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_MOUSEWHEEL:
        return true;
    default:
        return false;
    }
}

// One pan operation: owns the indicator window, the timer and the capture while it runs, and
// gives them all back when it ends, however it ends.
class TcxPanSession : public TObject
{
public:
    TcxPanSession(TcxControl& control, TcxPanBars bars)
        : FControl(control), FLink(&control), FWnd(control.GetHandle()), FBars(bars)
    {
        // The start point must be known before ShowIndicator, which centres the window on it.
        // Capture has to be held before Run, whose loop stops as soon as it is lost.
        GetCursorPos(&FStart);
        FLast = FStart;
        ShowIndicator();
        SetPanCursor();
        // The shared timer window lets the ticks arrive through any message loop, nested or not.
        FTimer.SetInterval(cxPanTimerInterval);
        FTimer.SetOnTimer(TNotifyEvent(this, &TcxPanSession::Tick));
        SetCapture(FWnd);
    }
    ~TcxPanSession()
    {
        // Capture is released only if it is still ours; another window may have taken it. The
        // indicator is owned by FWnd and is destroyed with it, hence the IsWindow test.
        if (GetCapture() == FWnd)
            ReleaseCapture();
        FTimer.SetEnabled(false);
        if (IsWindow(FIndicator))
            DestroyWindow(FIndicator);
        DeleteObject(FBitmap);
    }
    TcxPanSession(const TcxPanSession&) = delete;
    TcxPanSession& operator=(const TcxPanSession&) = delete;

    void Run()
    {
        // A scroll handler may free the control; the pan ends with it.
        while (FLink.Alive() && GetCapture() == FWnd) {
            MSG msg{};
            // GetMessage gives 0 for WM_QUIT and -1 on failure. The quit message is posted again
            // so that the outer loop sees it too.
            if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
                if (msg.message == WM_QUIT)
                    PostQuitMessage(Integer(msg.wParam));
                return;
            }
            if (HandleMessage(msg))
                return;
        }
    }

private:
    // Answers true when the message ends the pan.
    bool HandleMessage(MSG& msg)
    {
        // The indicator paints itself here: the loop never hands its messages to the window.
        if (msg.message == WM_PAINT && msg.hwnd == FIndicator) {
            // BeginPaint validates the window; without it WM_PAINT would keep coming back.
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(FIndicator, &paint);
            PaintIndicator(dc);
            EndPaint(FIndicator, &paint);
            return false;
        }
        if (EndsPanSilently(msg.message))
            return true;
        const bool escape = (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_ESCAPE;
        if (msg.message == WM_MOUSEMOVE)
            Moved(msg);
        TranslateMessage(&msg);
        // Dispatching can run a tick or a handler that frees the control, so the link is tested
        // afterwards. A middle release ends the pan only if the pointer has left the neutral zone
        // at some time, which is how a drag is told from a click.
        DispatchMessage(&msg);
        // A middle click without movement leaves the pan running until another button.
        return escape || (msg.message == WM_MBUTTONUP && FLeftNeutral) || !FLink.Alive();
    }

    void Tick(TObject*)
    {
        if (!FLink.Alive())
            return;
        ++FTicks;
        // A higher speed means fewer ticks between steps: at cxPanMaxSpeed the divisor is 1 and
        // each tick scrolls, at speed 1 only every cxPanMaxSpeed-th tick does.
        if (FMotion.Direction != dirNone && FTicks % (cxPanMaxSpeed + 1 - FMotion.Speed) == 0)
            FControl.ScrollContent(FMotion.Direction);
        // ScrollContent may have freed the control, so FControl must not be used from here without
        // asking the link.
        if (!FLink.Alive())
            FTimer.SetEnabled(false);
    }

    void Moved(const MSG& msg)
    {
        POINT p = LParamToPoint(msg.lParam);
        // FStart is in screen coordinates, while the message carries coordinates of the window it
        // was sent to.
        ClientToScreen(msg.hwnd, &p);
        if (p == FLast)
            return;
        FLast = p;
        FMotion = CalculatePanMotion(FStart, p, FBars);
        if (FMotion.Direction != dirNone)
            FLeftNeutral = true;
        SetPanCursor();
    }

    void SetPanCursor() { ::SetCursor(Screen()->GetCursors(PanCursor(FMotion.Direction, FBars))); }

    void ShowIndicator()
    {
        // The bitmap comes first because PaintIndicator copies from it. If the window cannot be
        // created, the pan goes on without an indicator.
        FBitmap = CreatePanIndicatorBitmap(FBars);
        const Integer size = cxPanIndicatorSize;
        FIndicator = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, FStart.X - size / 2,
                                    FStart.Y - size / 2, size, size, FWnd, nullptr, nullptr, nullptr);
        if (FIndicator == nullptr)
            return;
        // The disc and its outline stay inside the window, so the outline shows whole.
        SetWindowRgn(FIndicator, CreateEllipticRgn(0, 0, size, size), FALSE);
        // Showing without activation leaves the focus where it was.
        ShowWindow(FIndicator, SW_SHOWNOACTIVATE);
        HDC dc = GetWindowDC(FIndicator);
        PaintIndicator(dc);
        ReleaseDC(FIndicator, dc);
    }

    void PaintIndicator(HDC dc)
    {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, FBitmap);
        BitBlt(dc, 0, 0, cxPanIndicatorSize, cxPanIndicatorSize, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        // This region is ours to delete, unlike the one given to SetWindowRgn, which then belongs
        // to the system.
        HRGN outline = CreateEllipticRgn(0, 0, cxPanIndicatorSize, cxPanIndicatorSize);
        FrameRgn(dc, outline, GetSysColorBrush(COLOR_WINDOWTEXT), 1, 1);
        DeleteObject(outline);
    }

    TcxControl& FControl;
    // Tells whether FControl still exists; FWnd is kept apart so that the destructor need not
    // touch the control.
    TcxObjectLinkGuard FLink;
    HWND FWnd;
    TcxPanBars FBars;
    TPoint FStart;
    TPoint FLast;
    TcxPanMotion FMotion{dirNone, 1};
    Integer FTicks = 0;
    // Once set it stays set, even if the pointer returns to the neutral zone.
    bool FLeftNeutral = false;
    HBITMAP FBitmap = nullptr;
    HWND FIndicator = nullptr;
    TcxTimer FTimer{nullptr};
};

}  // namespace

// Returns only when the pan is over, and the control may be gone by then.
void RunPanScroll(TcxControl& control, TcxPanBars bars)
{
    if (!bars.Horizontal && !bars.Vertical)
        return;
    TcxPanSession session(control, bars);
    session.Run();
}
