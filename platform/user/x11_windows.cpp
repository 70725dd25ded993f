#include "platform/gdi/region.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/program_identity.h"
#include "platform/user/window_api.h"
#include "platform/user/x11_private.h"

#include <algorithm>

// Native windows: one X window per top-level window. The window manager draws every frame itself,
// so no window asks the desktop for decorations; popups (menus, hints, drop-downs) bypass the
// desktop's window manager altogether and stay exactly where they are put.

namespace x11 {
namespace {

// _NET_WM_ICON: for each size its width, its height and its ARGB pixels, as CARDINALs, which Xlib
// takes as longs whatever their width.
void SetWindowIcons(Display* display, XWindow window, Atom property, const std::vector<ProgramIcon>& icons)
{
    std::vector<long> data;
    for (const ProgramIcon& icon : icons) {
        if (icon.Width <= 0 || icon.Height <= 0 ||
            icon.Pixels.size() != std::size_t(icon.Width) * std::size_t(icon.Height))
            continue;
        data.push_back(icon.Width);
        data.push_back(icon.Height);
        for (std::uint32_t pixel : icon.Pixels)
            data.push_back(long(pixel));
    }
    if (!data.empty())
        XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
}

// _MOTIF_WM_HINTS as window managers read it: five 32-bit fields.
struct MotifHints
{
    unsigned long Flags = 0;
    unsigned long Functions = 0;
    unsigned long Decorations = 0;
    long InputMode = 0;
    unsigned long State = 0;
};
constexpr unsigned long kMotifHintsDecorations = 1UL << 1;

constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | FocusChangeMask | ButtonPressMask |
                               ButtonReleaseMask | PointerMotionMask | LeaveWindowMask | KeyPressMask |
                               KeyReleaseMask | PropertyChangeMask;

// X refuses windows without area; an empty window is kept at one pixel.
unsigned Side(int length)
{
    return unsigned(std::max(1, length));
}

void SetUtf8Property(Display* display, XWindow window, Atom property, Atom type, const std::string& text)
{
    XChangeProperty(display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

} // namespace

std::vector<XRectangle> ShapeRectangles(const std::vector<TRect>& rects)
{
    constexpr int kLow = -32768;
    constexpr int kHigh = 32767;
    std::vector<XRectangle> out;
    out.reserve(rects.size());
    for (const TRect& rect : rects) {
        const int left = std::clamp(rect.Left, kLow, kHigh);
        const int top = std::clamp(rect.Top, kLow, kHigh);
        const int right = std::clamp(rect.Right, kLow, kHigh);
        const int bottom = std::clamp(rect.Bottom, kLow, kHigh);
        if (right <= left || bottom <= top)
            continue;
        out.push_back(
            {short(left), short(top), (unsigned short)(right - left), (unsigned short)(bottom - top)});
    }
    return out;
}

NativeRecord* X11Backend::FindRecord(HWND wnd)
{
    auto it = FWindows.find(wnd);
    return it == FWindows.end() ? nullptr : &it->second;
}

HWND X11Backend::FindHandle(XWindow window) const
{
    auto it = FHandles.find(window);
    return it == FHandles.end() ? nullptr : it->second;
}

void X11Backend::CreateNativeWindow(HWND wnd, const NativeWindowParams& params)
{
    if (FindRecord(wnd))
        DestroyNativeWindow(wnd);
    XSetWindowAttributes attributes{};
    // Present paints every pixel, so the server need not clear to a background first (which would
    // flash before each expose is answered).
    attributes.background_pixmap = 0;
    attributes.bit_gravity = NorthWestGravity;
    attributes.override_redirect = params.IsPopup ? 1 : 0;
    attributes.event_mask = kWindowEvents;
    const TRect& bounds = params.Bounds;
    const bool hasAlpha = params.HasAlphaChannel && HasCapability(BackendCapability::TranslucentWindows);
    unsigned long mask = CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask;
    if (hasAlpha) {
        // A window on another visual than its parent's needs its own colormap and border.
        attributes.colormap = FArgbColormap;
        attributes.border_pixel = 0;
        mask |= CWColormap | CWBorderPixel;
    }
    const XWindow window =
        XCreateWindow(FDisplay, FRoot, bounds.Left, bounds.Top, Side(bounds.Width()), Side(bounds.Height()),
                      0, hasAlpha ? 32 : CopyFromParent, InputOutput, hasAlpha ? FArgbVisual : CopyFromParent,
                      mask, &attributes);

    MotifHints hints;
    hints.Flags = kMotifHintsDecorations;
    hints.Decorations = 0;
    XChangeProperty(FDisplay, window, FAtoms.MotifWmHints, FAtoms.MotifWmHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), 5);

    Atom protocols[] = {FAtoms.WmDeleteWindow};
    XSetWMProtocols(FDisplay, window, protocols, 1);

    // The position is the program's choice, not a suggestion for the desktop to improve on.
    if (XSizeHints* size = XAllocSizeHints()) {
        size->flags = USPosition | USSize | PPosition | PSize;
        size->x = bounds.Left;
        size->y = bounds.Top;
        size->width = int(Side(bounds.Width()));
        size->height = int(Side(bounds.Height()));
        XSetWMNormalHints(FDisplay, window, size);
        XFree(size);
    }
    if (XWMHints* wmHints = XAllocWMHints()) {
        wmHints->flags = InputHint;
        wmHints->input = 1;
        XSetWMHints(FDisplay, window, wmHints);
        XFree(wmHints);
    }
    const ProgramIdentity& identity = CurrentProgramIdentity();
    std::string className = identity.WindowClass;
    XClassHint classHint;
    classHint.res_name = className.data();
    classHint.res_class = className.data();
    XSetClassHint(FDisplay, window, &classHint);
    SetWindowIcons(FDisplay, window, FAtoms.NetWmIcon, identity.Icons);

    if (NativeRecord* owner = FindRecord(params.Owner))
        XSetTransientForHint(FDisplay, window, owner->Handle);

    Atom type = params.IsPopup        ? FAtoms.NetWmWindowTypePopupMenu
                : params.IsToolWindow ? FAtoms.NetWmWindowTypeUtility
                                      : FAtoms.NetWmWindowTypeNormal;
    XChangeProperty(FDisplay, window, FAtoms.NetWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    Atom states[2];
    int stateCount = 0;
    if (params.IsTopmost)
        states[stateCount++] = FAtoms.NetWmStateAbove;
    if (params.IsToolWindow || params.Owner)
        states[stateCount++] = FAtoms.NetWmStateSkipTaskbar;
    if (stateCount > 0)
        XChangeProperty(FDisplay, window, FAtoms.NetWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states), stateCount);

    if (FShownCursor)
        XDefineCursor(FDisplay, window, FShownCursor);

    NativeRecord record;
    record.Handle = window;
    record.Bounds = bounds;
    record.IsPopup = params.IsPopup;
    record.HasAlpha = hasAlpha;
    FWindows[wnd] = record;
    FHandles[window] = wnd;
    SetNativeTitle(wnd, params.Title);
}

void X11Backend::DestroyNativeWindow(HWND wnd)
{
    NativeRecord* record = FindRecord(wnd);
    if (!record)
        return;
    if (FGrab == wnd)
        UngrabPointer();
    const XWindow window = record->Handle;
    XDestroyWindow(FDisplay, window);
    FHandles.erase(window);
    FWindows.erase(wnd);
    FExposed.erase(wnd);
    XFlush(FDisplay);
}

void X11Backend::ShowNativeWindow(HWND wnd, bool visible, bool activate)
{
    NativeRecord* record = FindRecord(wnd);
    if (!record)
        return;
    record->StateSerial = NextRequest(FDisplay);
    if (visible && IsIconic(wnd)) {
        // A minimised window is the desktop's icon rather than a small window of ours.
        if (!record->IsIconic)
            XIconifyWindow(FDisplay, record->Handle, FScreen);
        record->IsIconic = true;
        record->WantsFocus = false;
    } else if (visible) {
        record->IsIconic = false;
        // A window coming up comes up on top; one already up (maximised or restored in place)
        // keeps the place its restacking gave it. Raised again, it would cover windows the
        // program keeps above it, such as a dialog shown later over it.
        if (record->IsMapped)
            XMapWindow(FDisplay, record->Handle);
        else
            XMapRaised(FDisplay, record->Handle);
        if (activate)
            TakeFocus(*record);
    } else {
        record->WantsFocus = false;
        // Not viewable from here on, whenever its unmap event arrives: shown again, it comes up
        // on top.
        record->IsMapped = false;
        // Withdrawing tells the desktop's window manager the window is gone, not minimised.
        XWithdrawWindow(FDisplay, record->Handle, FScreen);
    }
    XFlush(FDisplay);
}

void X11Backend::SetNativeBounds(HWND wnd, const TRect& bounds)
{
    NativeRecord* record = FindRecord(wnd);
    // While minimised the native window keeps its place and size for the desktop to restore.
    if (!record || record->Bounds == bounds || IsIconic(wnd))
        return;
    record->Bounds = bounds;
    record->ConfigureSerial = NextRequest(FDisplay);
    XMoveResizeWindow(FDisplay, record->Handle, bounds.Left, bounds.Top, Side(bounds.Width()),
                      Side(bounds.Height()));
    XFlush(FDisplay);
}

void X11Backend::RestackNativeWindow(HWND wnd, HWND below)
{
    NativeRecord* record = FindRecord(wnd);
    if (!record)
        return;
    NativeRecord* sibling = FindRecord(below);
    if (!sibling) {
        XRaiseWindow(FDisplay, record->Handle);
    } else {
        // Managed windows are no longer siblings once the desktop frames them; this call asks the
        // window manager when it must and the server directly when it may.
        XWindowChanges changes{};
        changes.sibling = sibling->Handle;
        changes.stack_mode = Below;
        XReconfigureWMWindow(FDisplay, record->Handle, FScreen, CWSibling | CWStackMode, &changes);
    }
    XFlush(FDisplay);
}

void X11Backend::SetNativeTitle(HWND wnd, const AnsiString& title)
{
    NativeRecord* record = FindRecord(wnd);
    if (!record)
        return;
    const std::string utf8 = Cp1251ToUtf8(title);
    SetUtf8Property(FDisplay, record->Handle, FAtoms.NetWmName, FAtoms.Utf8String, utf8);
    SetUtf8Property(FDisplay, record->Handle, XA_WM_NAME, FAtoms.Utf8String, utf8);
}

void X11Backend::SetNativeOpacity(HWND wnd, BYTE alpha)
{
    NativeRecord* record = FindRecord(wnd);
    if (!record)
        return;
    // A compositor reads the opacity as a fraction of 0xFFFFFFFF; an opaque window carries none.
    if (alpha == 255) {
        XDeleteProperty(FDisplay, record->Handle, FAtoms.NetWmWindowOpacity);
    } else {
        const unsigned long opacity = 0x01010101ul * alpha;
        XChangeProperty(FDisplay, record->Handle, FAtoms.NetWmWindowOpacity, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&opacity), 1);
    }
    // Waits until the server holds the change: the compositor, another client, may read it next,
    // and a flush alone does not order its reading after this connection's request.
    XSync(FDisplay, False);
}

void X11Backend::SetNativeShape(HWND wnd, const Region* shape)
{
    NativeRecord* record = FindRecord(wnd);
    if (!record || !FHasShape)
        return;
    if (shape == nullptr) {
        XShapeCombineMask(FDisplay, record->Handle, ShapeBounding, 0, 0, 0, ShapeSet);
    } else {
        // An empty region hides the window entirely, as an empty window region does.
        std::vector<XRectangle> rects = ShapeRectangles(shape->Rects());
        XShapeCombineRectangles(FDisplay, record->Handle, ShapeBounding, 0, 0, rects.data(),
                                int(rects.size()), ShapeSet, Unsorted);
    }
    XFlush(FDisplay);
}

void X11Backend::SetNativeFocus(HWND wnd)
{
    if (NativeRecord* record = FindRecord(wnd))
        TakeFocus(*record);
}

void X11Backend::TakeFocus(NativeRecord& record)
{
    // Only the latest request counts: a window shown earlier must not take the focus back when its
    // map event arrives after another window was activated.
    for (auto& [wnd, other] : FWindows)
        other.WantsFocus = false;
    // A request waiting for the map event overtakes the earlier ones all the same: their focus
    // events, still on the way, must not activate the window they named after this one was shown.
    FFocusSerial = NextRequest(FDisplay);
    // The server refuses focus for a window that is not yet viewable; the map event finishes the job.
    if (!record.IsMapped) {
        record.WantsFocus = true;
        return;
    }
    XSetInputFocus(FDisplay, record.Handle, RevertToParent, CurrentTime);
    XFlush(FDisplay);
}

} // namespace x11
