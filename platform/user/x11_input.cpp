#include "platform/user/keyboard_layout.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/x11_private.h"

#include <algorithm>
#include <utility>

// Events from the server, turned into the window manager's native input: pointer, keys, exposes,
// moves and resizes made by the desktop, focus, and the close button's request.

namespace x11 {

std::optional<PointerInput> TranslatePointer(const XEvent& event)
{
    PointerInput input;
    switch (event.type) {
    case MotionNotify:
        input.Action = NativeMouseAction::Move;
        input.Screen = {event.xmotion.x_root, event.xmotion.y_root};
        return input;
    case ButtonPress:
    case ButtonRelease: {
        const bool press = event.type == ButtonPress;
        input.Screen = {event.xbutton.x_root, event.xbutton.y_root};
        switch (event.xbutton.button) {
        case Button1:
            input.Button = MouseButton::Left;
            break;
        case Button2:
            input.Button = MouseButton::Middle;
            break;
        case Button3:
            input.Button = MouseButton::Right;
            break;
        case Button4:
        case Button5:
            // One wheel notch is a press and a release; the press alone is the notch.
            if (!press)
                return std::nullopt;
            input.Action = NativeMouseAction::Wheel;
            input.WheelDelta = event.xbutton.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
            return input;
        default:
            return std::nullopt; // sideways wheel, back and forward
        }
        input.Action = press ? NativeMouseAction::Press : NativeMouseAction::Release;
        return input;
    }
    case LeaveNotify:
        // Leaving for the desktop or another program brings no motion of ours, so the window under
        // the pointer would never learn it left (hot tracking, WM_MOUSELEAVE). A move to where the
        // pointer went tells it. Crossings caused by grabs, and into a child window, are not leaves.
        if (event.xcrossing.mode != NotifyNormal || event.xcrossing.detail == NotifyInferior)
            return std::nullopt;
        input.Action = NativeMouseAction::Move;
        input.Screen = {event.xcrossing.x_root, event.xcrossing.y_root};
        return input;
    default:
        return std::nullopt;
    }
}

std::optional<bool> IconicFromWmState(const long* values, unsigned long count)
{
    if (count == 0)
        return std::nullopt;
    switch (values[0]) {
    case IconicState: return true;
    case NormalState: return false;
    default: return std::nullopt; // withdrawn: neither shown nor an icon
    }
}

bool IconicFromNetWmState(const Atom* states, unsigned long count, Atom hidden)
{
    return std::find(states, states + count, hidden) != states + count;
}

std::optional<bool> TranslateFocus(const XFocusChangeEvent& event)
{
    // A grab moves focus only for its duration (a menu of the desktop, a drag), and the pointer and
    // inferior details describe moves within or under a window that keeps the focus.
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab)
        return std::nullopt;
    if (event.detail == NotifyInferior || event.detail == NotifyPointer ||
        event.detail == NotifyPointerRoot || event.detail == NotifyDetailNone)
        return std::nullopt;
    return event.type == FocusIn;
}

void X11Backend::HandleEvent(XEvent& event)
{
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        FLastTime = event.xkey.time;
        HandleKey(event.xkey);
        return;
    case MotionNotify:
        // Only the latest position of a burst matters; a burst ends at any other event, so that a
        // move is never taken out of order with the presses around it.
        while (XEventsQueued(FDisplay, QueuedAlready) > 0) {
            XEvent next;
            XPeekEvent(FDisplay, &next);
            if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window)
                break;
            XNextEvent(FDisplay, &event);
        }
        FLastTime = event.xmotion.time;
        [[fallthrough]];
    case ButtonPress:
    case ButtonRelease:
    case LeaveNotify:
        if (event.type == ButtonPress || event.type == ButtonRelease)
            FLastTime = event.xbutton.time;
        if (!FindHandle(event.xany.window))
            return;
        if (std::optional<PointerInput> input = TranslatePointer(event))
            PostNativeMouse(input->Action, input->Screen, input->Button, input->WheelDelta);
        return;
    case Expose: {
        const HWND wnd = FindHandle(event.xexpose.window);
        if (!wnd)
            return;
        const TRect area =
            Bounds(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
        TRect& gathered = FExposed[wnd];
        if (IsRectEmpty(gathered))
            gathered = area;
        else
            UnionRect(gathered, gathered, area);
        // The server announces how many exposes of the series follow; answer once, at the last.
        if (event.xexpose.count == 0) {
            const TRect whole = gathered;
            FExposed.erase(wnd);
            PostNativeExpose(wnd, whole);
        }
        return;
    }
    case ConfigureNotify:
        HandleConfigure(event.xconfigure);
        return;
    case MapNotify:
        if (NativeRecord* record = FindRecord(FindHandle(event.xmap.window))) {
            record->IsMapped = true;
            // Only a shown window takes keys, and once the server told us it shows, the watcher's
            // request about it cannot come before the window.
            FKeyWatcher->Watch(event.xmap.window);
            if (record->WantsFocus)
                TakeFocus(*record);
            // The desktop brought an iconified window back: the window restores itself, as
            // when its icon is clicked.
            if (std::exchange(record->IsIconic, false))
                PostMessage(FindHandle(event.xmap.window), WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        return;
    case UnmapNotify:
        if (NativeRecord* record = FindRecord(FindHandle(event.xunmap.window)))
            record->IsMapped = false;
        return;
    case FocusIn:
    case FocusOut: {
        const HWND wnd = FindHandle(event.xfocus.window);
        if (!wnd || event.xfocus.serial < FFocusSerial)
            return;
        const std::optional<bool> gained = TranslateFocus(event.xfocus);
        if (!gained)
            return;
        // Focus going from one of our windows to another arrives as a loss and a gain; the gain
        // alone moves the activation, without the application seeming to lose it in between.
        if (!*gained && IsFocusStillOurs())
            return;
        // Another program may have put text on the desktop's clipboard while we were away.
        if (*gained)
            FSelection.RequestForeignText(FLastTime);
        PostNativeFocus(wnd, *gained);
        return;
    }
    case ClientMessage:
        if (event.xclient.message_type == FAtoms.WmProtocols && event.xclient.format == 32 &&
            Atom(event.xclient.data.l[0]) == FAtoms.WmDeleteWindow) {
            if (const HWND wnd = FindHandle(event.xclient.window))
                PostNativeClose(wnd);
        }
        return;
    case SelectionRequest:
        FSelection.OnSelectionRequest(event.xselectionrequest);
        return;
    case SelectionClear:
        FSelection.OnSelectionClear(event.xselectionclear);
        return;
    case SelectionNotify:
        FSelection.OnSelectionNotify(event.xselection);
        return;
    case PropertyNotify:
        FLastTime = event.xproperty.time;
        if (event.xproperty.atom == FAtoms.WmState || event.xproperty.atom == FAtoms.NetWmState)
            HandleStateProperty(event.xproperty);
        return;
    case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        return;
    default:
        return;
    }
}

bool X11Backend::IsFocusStillOurs()
{
    // A round trip: once the server answers, the events of any focus change it made before are
    // in our queue, so the answer and the events agree.
    XWindow focus = 0;
    int revert = 0;
    XGetInputFocus(FDisplay, &focus, &revert);
    return FindHandle(focus) != nullptr;
}

void X11Backend::HandleKey(XKeyEvent& event)
{
    const bool isDown = event.type == KeyPress;
    KeySym typedSym = NoSymbol;
    KeySym baseSym = NoSymbol;
    if (const std::optional<WatchedKey> watched = FKeyWatcher->Take(event.time, event.keycode, isDown)) {
        typedSym = watched->TypedSym;
        baseSym = watched->BaseSym;
    } else {
        char typed[16];
        XLookupString(&event, typed, int(sizeof(typed)), &typedSym, nullptr);
        baseSym = XLookupKeysym(&event, 0);
    }
    KeyInput key = TranslateKey(baseSym, typedSym, event.state, event.keycode);
    if (isDown) {
        if (key.VirtualKey != 0)
            FPressedKeys[event.keycode] = key;
    } else if (const auto pressed = FPressedKeys.find(event.keycode); pressed != FPressedKeys.end()) {
        key = pressed->second;
        key.Character = 0;
        FPressedKeys.erase(pressed);
    }
    if (key.LayoutId == kLayoutIdRussian)
        SetActiveKeyboardLayout(LayoutRussian());
    else if (key.LayoutId == kLayoutIdUS)
        SetActiveKeyboardLayout(LayoutUS());
    // The state of an event describes the locks before it: a lock key's own event is left to
    // toggle them as it always does.
    if (key.VirtualKey != VK_CAPITAL && key.VirtualKey != VK_NUMLOCK) {
        BYTE keyState[256];
        if (GetKeyboardState(keyState) && SyncLockToggles(event.state, FNumLockMask, keyState))
            SetKeyboardState(keyState);
    }
    if (key.VirtualKey == 0) {
        // A key with no code of ours can still type a character.
        if (isDown && key.Character != 0)
            PostNativeChar(key.Character);
        return;
    }
    PostNativeKey(key.VirtualKey, isDown, isDown ? key.Character : 0, key.ScanCode, key.IsExtended);
}

void X11Backend::HandleStateProperty(const XPropertyEvent& event)
{
    // The desktop iconified a window by itself (its title bar's button, a taskbar, another program
    // asking it): the window minimises as its own minimise command does, and the desktop mapping
    // it again restores it. Iconifying we asked for is already known and needs nothing.
    const HWND wnd = FindHandle(event.window);
    NativeRecord* record = FindRecord(wnd);
    if (!record || record->IsIconic || event.serial < record->StateSerial || !IsWindowVisible(wnd))
        return;
    std::optional<bool> iconic = ReadDesktopIconic(event.window, FAtoms.WmState);
    if (!iconic)
        iconic = ReadDesktopIconic(event.window, FAtoms.NetWmState);
    if (iconic.value_or(false)) {
        record->IsIconic = true;
        record->WantsFocus = false;
        PostMessage(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
}

std::optional<bool> X11Backend::ReadDesktopIconic(XWindow window, Atom property)
{
    // The property as it is now, which may be newer than the event that sent us here.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    constexpr long kMaxItems = 64;
    if (XGetWindowProperty(FDisplay, window, property, 0, kMaxItems, 0, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
        return std::nullopt;
    std::optional<bool> iconic;
    if (data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        if (property == FAtoms.WmState && type == FAtoms.WmState)
            iconic = IconicFromWmState(reinterpret_cast<const long*>(data), count);
        else if (property == FAtoms.NetWmState && type == XA_ATOM)
            iconic = IconicFromNetWmState(reinterpret_cast<const Atom*>(data), count, FAtoms.NetWmStateHidden);
    }
    if (data)
        XFree(data);
    return iconic;
}

void X11Backend::HandleConfigure(const XConfigureEvent& event)
{
    const HWND wnd = FindHandle(event.window);
    NativeRecord* record = FindRecord(wnd);
    if (!record || event.serial < record->ConfigureSerial)
        return;
    int x = event.x;
    int y = event.y;
    // A real event of a window the desktop has framed is relative to the frame; synthetic ones
    // from the window manager and those of unframed popups are already in root coordinates.
    if (!event.send_event && !record->IsPopup) {
        XWindow child = 0;
        XTranslateCoordinates(FDisplay, event.window, FRoot, 0, 0, &x, &y, &child);
    }
    const TRect bounds = Bounds(x, y, event.width, event.height);
    if (bounds == record->Bounds)
        return;
    record->Bounds = bounds;
    PostNativeResize(wnd, bounds);
}

void X11Backend::GrabPointer(HWND wnd)
{
    NativeRecord* record = FindRecord(wnd);
    if (!record)
        return;
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    // Not owner events: while captured, every pointer event comes to this window, as capture does.
    if (XGrabPointer(FDisplay, record->Handle, 0, mask, GrabModeAsync, GrabModeAsync, 0, FShownCursor,
                     CurrentTime) == GrabSuccess)
        FGrab = wnd;
    XFlush(FDisplay);
}

void X11Backend::UngrabPointer()
{
    XUngrabPointer(FDisplay, CurrentTime);
    FGrab = nullptr;
    XFlush(FDisplay);
}

void X11Backend::WarpPointer(const TPoint& screen)
{
    XWarpPointer(FDisplay, 0, FRoot, 0, 0, 0, 0, screen.X, screen.Y);
    XFlush(FDisplay);
}

} // namespace x11
