#include "platform/user/user_internal.h"

#include "platform/rtl/clock.h"
#include "platform/rtl/sync.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <vector>

using namespace user_internal;

// Input state of the GUI thread: focus, activation, capture, the key and button state, the pointer,
// and native input waiting to become messages. Native input is cooked one event at a time when a
// loop asks for input, so that each event is routed with the capture and focus that hold when it
// is taken, as it would be if the user's actions arrived one by one.

namespace
{

enum class RawKind
{
    Mouse,
    Key,
    Char,
};

struct RawInput
{
    RawKind Kind = RawKind::Mouse;
    NativeMouseAction Action = NativeMouseAction::Move;
    MouseButton Button = MouseButton::Left;
    TPoint Screen{};
    int WheelDelta = 0;
    WPARAM MouseKeys = 0;      // MK_ flags after the event
    WORD VirtualKey = 0;
    bool IsDown = false;
    bool WasDown = false;
    bool IsAltDown = false;
    bool IsCtrlDown = false;
    BYTE Character = 0;
    WORD ScanCode = 0;
    bool IsExtended = false;
    DWORD Time = 0;
};

struct CookedInput
{
    MSG Msg{};
    BYTE Character = 0;
    int HitCode = HTCLIENT;
    bool IsHookOnly = false;  // input over a disabled window: the mouse filters see it, no window does
    bool HooksSeen = false;   // an activating press the mouse filters saw before the activation
    std::uint64_t Order = 0;  // the order it was cooked in
};

struct InputState
{
    std::deque<RawInput> Raw;
    std::deque<CookedInput> Cooked;
    std::uint64_t LastCookedOrder = 0;
    HWND Focus = nullptr;
    // The windows being told the focus arrived, outermost first: a hand-off in progress.
    std::vector<HWND> FocusArriving;
    HWND Active = nullptr;
    // The windows being told they are activated, outermost first: an activation in progress.
    std::vector<HWND> ActivationArriving;
    HWND Capture = nullptr;
    bool IsAppActive = false;
    BYTE KeyState[256]{};
    // How many key messages of each key have moved KeyState: a filter's loop that handled a later
    // message of a key is seen by the key's earlier message, whose filters ran the loop.
    std::uint32_t KeyStateMoves[256]{};
    // A key delivered after a loop its filters ran took a later message of it: the state it
    // would set is out of date.
    MSG OvertakenKey{};
    BYTE AsyncState[256]{};
    TPoint Cursor{};
    // Double clicks.
    DWORD LastPressTime = 0;
    HWND LastPressWnd = nullptr;
    UINT LastPressMessage = 0;
    TPoint LastPressPos{};
    bool LastWasDouble = false;
    // TrackMouseEvent.
    HWND TrackWnd = nullptr;
    DWORD TrackFlags = 0;
    HWND LastMouseWnd = nullptr;
    // The key message last taken from the queue, and the character its key produced.
    MSG LastKey{};
    BYTE LastKeyCharacter = 0;
    UINT DoubleClickTime = 500;
    bool IsSwapped = false;
};

// A window on a list of windows being told that something (the focus, the activation) arrives,
// for as long as the telling lasts.
class ArrivingScope
{
public:
    ArrivingScope(std::vector<HWND>& arriving, HWND wnd) : FArriving(arriving) { arriving.push_back(wnd); }
    ~ArrivingScope() { FArriving.pop_back(); }
    ArrivingScope(const ArrivingScope&) = delete;
    ArrivingScope& operator=(const ArrivingScope&) = delete;

private:
    std::vector<HWND>& FArriving;
};

bool IsArriving(const std::vector<HWND>& arriving, HWND wnd)
{
    return std::find(arriving.begin(), arriving.end(), wnd) != arriving.end();
}

// Lives while the window system runs.
std::unique_ptr<InputState> gInput;
// The pointer position, also read by other threads (messages posted there carry it).
std::atomic<std::uint64_t> gCursorPacked{0};

void StoreCursor(const TPoint& point)
{
    gCursorPacked.store((std::uint64_t(std::uint32_t(point.X)) << 32) | std::uint32_t(point.Y),
                        std::memory_order_relaxed);
}

InputState& Input()
{
    if (!gInput)
        gInput = std::make_unique<InputState>();
    return *gInput;
}

constexpr int kDoubleClickSlop = 2;  // half the classic 4-pixel double-click box
constexpr int kDragSlop = 4;         // the classic drag threshold

bool IsInside(HWND ancestor, HWND wnd)
{
    return wnd && (wnd == ancestor || IsChild(ancestor, wnd));
}

WORD GenericKey(WORD vk)
{
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return vk;
    }
}

bool IsToggleKey(WORD vk)
{
    return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL || vk == VK_INSERT;
}

void SetKey(BYTE* state, WORD vk, bool down)
{
    if (down) {
        if (!(state[vk] & 0x80) && IsToggleKey(vk))
            state[vk] ^= 0x01;
        state[vk] |= 0x80;
    } else {
        state[vk] &= BYTE(~0x80);
    }
}

WPARAM CurrentMouseKeys(const BYTE* state)
{
    WPARAM keys = 0;
    if (state[VK_LBUTTON] & 0x80) keys |= MK_LBUTTON;
    if (state[VK_RBUTTON] & 0x80) keys |= MK_RBUTTON;
    if (state[VK_MBUTTON] & 0x80) keys |= MK_MBUTTON;
    if (state[VK_SHIFT] & 0x80) keys |= MK_SHIFT;
    if (state[VK_CONTROL] & 0x80) keys |= MK_CONTROL;
    return keys;
}

WORD ButtonKey(MouseButton button)
{
    switch (button) {
    case MouseButton::Left: return VK_LBUTTON;
    case MouseButton::Right: return VK_RBUTTON;
    case MouseButton::Middle: return VK_MBUTTON;
    }
    return VK_LBUTTON;
}

UINT ButtonMessage(MouseButton button, bool down, bool isDouble)
{
    const UINT base = button == MouseButton::Left ? WM_LBUTTONDOWN
                      : button == MouseButton::Right ? WM_RBUTTONDOWN
                                                     : WM_MBUTTONDOWN;
    if (!down)
        return base + 1;
    return isDouble ? base + 2 : base;
}

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_MOUSELEAVE ||
           message == WM_NCMOUSELEAVE;
}

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool InRange(UINT message, UINT filterMin, UINT filterMax)
{
    if (filterMin == 0 && filterMax == 0)
        return true;
    if (filterMin <= filterMax)
        return message >= filterMin && message <= filterMax;
    return message >= filterMin || message <= filterMax;
}

bool MatchesWindow(HWND msgWnd, HWND filter)
{
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(~std::uintptr_t(0)))
        return msgWnd == nullptr;
    return msgWnd == filter || IsChild(filter, msgWnd);
}

void PushCooked(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time, TPoint pt, int hit = HTCLIENT,
                BYTE character = 0)
{
    CookedInput cooked;
    cooked.Msg = MSG{wnd, message, wParam, lParam, time, pt};
    cooked.Character = character;
    cooked.HitCode = hit;
    cooked.Order = ++Input().LastCookedOrder;
    Input().Cooked.push_back(cooked);
}

// Puts the message cooked last before what was cooked from later input while the mouse filters
// ran for it (orders after its own up to filtersEnd): a filter that takes messages of its own
// cooks the input behind, and a press must not come after its own release.
void KeepCookingOrder(std::uint64_t order, std::uint64_t filtersEnd)
{
    std::deque<CookedInput>& cooked = Input().Cooked;
    const auto later = std::find_if(cooked.begin(), cooked.end() - 1, [&](const CookedInput& c) {
        return c.Order > order && c.Order <= filtersEnd;
    });
    if (later == cooked.end() - 1)
        return;
    const CookedInput last = cooked.back();
    cooked.pop_back();
    cooked.insert(later, last);
}

void LeaveTrackedWindow(DWORD time, TPoint pt)
{
    InputState& input = Input();
    if (!input.TrackWnd)
        return;
    const HWND tracked = input.TrackWnd;
    const UINT leave = (input.TrackFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE;
    input.TrackWnd = nullptr;
    input.TrackFlags = 0;
    if (IsWindow(tracked))
        PushCooked(tracked, leave, 0, 0, time, pt);
}

bool SwallowedByHooks(const CookedInput& cooked, bool remove);

void CookMouse(const RawInput& raw)
{
    InputState& input = Input();
    input.Cursor = raw.Screen;
    StoreCursor(raw.Screen);
    if (raw.Action == NativeMouseAction::Wheel) {
        HWND target = input.Focus ? input.Focus : input.Active;
        if (!IsWindow(target))
            return;
        const WPARAM wParam = MAKEWPARAM(WORD(raw.MouseKeys), WORD(SHORT(raw.WheelDelta)));
        PushCooked(target, WM_MOUSEWHEEL, wParam, PointToLParam(raw.Screen), raw.Time, raw.Screen);
        return;
    }
    const bool isPress = raw.Action == NativeMouseAction::Press;
    const bool isMove = raw.Action == NativeMouseAction::Move;
    HWND target = nullptr;
    int hit = HTCLIENT;
    bool hooksSeen = false;
    const std::uint64_t order = input.LastCookedOrder;
    std::uint64_t filtersEnd = order;
    if (Window* capture = FindWindowObject(input.Capture)) {
        target = capture->Handle;
    } else {
        target = HitTestWindow(raw.Screen, hit, true);
        if (!target)
            return;
        const UINT mouseMessage = isMove ? WM_MOUSEMOVE : ButtonMessage(raw.Button, isPress, false);
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(WORD(SHORT(hit)), WORD(mouseMessage)));
        if (!IsWindow(target))
            return;
        if (hit == HTERROR) {
            // A disabled window takes no mouse input, but the mouse filters still see it (bars
            // let the user drag items on toolbars of a disabled form).
            PushCooked(target, mouseMessage - kNonClientMouseOffset, WPARAM(HTERROR), PointToLParam(raw.Screen),
                       raw.Time, raw.Screen, HTERROR);
            Input().Cooked.back().IsHookOnly = true;
            return;
        }
        if (isPress) {
            Window* window = FindWindowObject(target);
            Window* top = window ? TopLevelOf(*window) : nullptr;
            if (top && top->Handle != input.Active && !(top->ExStyle & WS_EX_NOACTIVATE)) {
                // The mouse filters see an activating press before the activation, as on the
                // original system: a filter can still act for the window about to lose it.
                CookedInput press;
                press.Msg = {target, hit == HTCLIENT ? mouseMessage : mouseMessage - kNonClientMouseOffset, 0, 0,
                             raw.Time, raw.Screen};
                press.HitCode = hit;
                if (SwallowedByHooks(press, true) || !IsWindow(target) || !IsWindow(top->Handle))
                    return;
                hooksSeen = true;
                filtersEnd = input.LastCookedOrder;
                const LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->Handle),
                                                   MAKELPARAM(WORD(SHORT(hit)), WORD(mouseMessage)));
                if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(top->Handle))
                    ActivateWindow(top->Handle, WA_CLICKACTIVE);
                if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
                    return;
            }
            if (!IsWindow(target))
                return;
        }
    }
    // Mouse leave for tracked windows when the pointer moves to another window or area.
    if (input.TrackWnd) {
        const bool wantsClient = !(input.TrackFlags & TME_NONCLIENT);
        if (target != input.TrackWnd || (wantsClient != (hit == HTCLIENT)))
            LeaveTrackedWindow(raw.Time, raw.Screen);
    }
    input.LastMouseWnd = target;

    Window* window = FindWindowObject(target);
    if (!window)
        return;
    bool isDouble = false;
    if (isPress) {
        const UINT plain = ButtonMessage(raw.Button, true, false);
        const bool wantsDouble = hit != HTCLIENT || (window->Class->Style & CS_DBLCLKS);
        if (wantsDouble && !input.LastWasDouble && input.LastPressWnd == target && input.LastPressMessage == plain &&
            raw.Time - input.LastPressTime <= input.DoubleClickTime &&
            std::abs(raw.Screen.X - input.LastPressPos.X) <= kDoubleClickSlop &&
            std::abs(raw.Screen.Y - input.LastPressPos.Y) <= kDoubleClickSlop)
            isDouble = true;
        input.LastWasDouble = isDouble;
        input.LastPressWnd = target;
        input.LastPressMessage = plain;
        input.LastPressTime = raw.Time;
        input.LastPressPos = raw.Screen;
    }
    const UINT clientMessage = isMove ? WM_MOUSEMOVE : ButtonMessage(raw.Button, isPress, isDouble);
    if (hit == HTCLIENT) {
        const TRect client = ClientRectOnScreen(*window);
        const TPoint local{raw.Screen.X - client.Left, raw.Screen.Y - client.Top};
        PushCooked(target, clientMessage, raw.MouseKeys, PointToLParam(local), raw.Time, raw.Screen, hit);
    } else {
        PushCooked(target, clientMessage - kNonClientMouseOffset, WPARAM(hit), PointToLParam(raw.Screen), raw.Time,
                   raw.Screen, hit);
    }
    Input().Cooked.back().HooksSeen = hooksSeen;
    if (filtersEnd != order)
        KeepCookingOrder(order, filtersEnd);
}

void CookKey(const RawInput& raw)
{
    InputState& input = Input();
    HWND target = IsWindow(input.Focus) ? input.Focus : nullptr;
    bool system = (raw.IsAltDown && !raw.IsCtrlDown) || raw.VirtualKey == VK_F10;
    if (!target) {
        target = IsWindow(input.Active) ? input.Active : nullptr;
        system = true;  // with no focus, keys reach the active window as system keys
    }
    if (!target) {
        // Nobody takes the key, but its state still changes.
        SetKey(input.KeyState, raw.VirtualKey, raw.IsDown);
        return;
    }
    LPARAM data = 1 | (LPARAM(raw.ScanCode & 0xFF) << 16);
    if (raw.IsExtended)
        data |= KF_EXTENDED_BIT;
    if (raw.IsAltDown)
        data |= KF_ALTDOWN_BIT;
    if (raw.WasDown)
        data |= KF_REPEAT_BIT;
    if (!raw.IsDown)
        data |= KF_UP_BIT;
    const UINT message = raw.IsDown ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    PushCooked(target, message, raw.VirtualKey, data & 0xFFFFFFFF, raw.Time, input.Cursor, HTCLIENT,
               raw.IsDown ? raw.Character : 0);
}

void CookChar(const RawInput& raw)
{
    InputState& input = Input();
    HWND target = IsWindow(input.Focus) ? input.Focus : (IsWindow(input.Active) ? input.Active : nullptr);
    if (target)
        PushCooked(target, WM_CHAR, raw.Character, 1, raw.Time, input.Cursor);
}

void Cook(const RawInput& raw)
{
    switch (raw.Kind) {
    case RawKind::Mouse: CookMouse(raw); break;
    case RawKind::Key: CookKey(raw); break;
    case RawKind::Char: CookChar(raw); break;
    }
}

// Runs the mouse or keyboard filters for a message about to be taken; true when one swallowed it.
bool SwallowedByHooks(const CookedInput& cooked, bool remove)
{
    const int code = remove ? HC_ACTION : HC_NOREMOVE;
    if (IsMouseMessage(cooked.Msg.message) && HasHooks(WH_MOUSE)) {
        MOUSEHOOKSTRUCTEX record;
        record.pt = cooked.Msg.pt;
        record.hwnd = cooked.Msg.hwnd;
        record.wHitTestCode = UINT(cooked.HitCode);
        if (cooked.Msg.message == WM_MOUSEWHEEL)
            record.mouseData = DWORD(HIWORD(cooked.Msg.wParam)) << 16;
        return CallHookChain(WH_MOUSE, code, cooked.Msg.message, reinterpret_cast<LPARAM>(&record)) != 0;
    }
    if (IsKeyMessage(cooked.Msg.message) && HasHooks(WH_KEYBOARD))
        return CallHookChain(WH_KEYBOARD, code, cooked.Msg.wParam, cooked.Msg.lParam) != 0;
    return false;
}

void PushRaw(const RawInput& raw)
{
    Input().Raw.push_back(raw);
    if (!IsGuiThread())
        WakeQueueOf(GuiThreadId());
}

void SendActivation(HWND wnd, bool active, WORD how, HWND other)
{
    Window* window = FindWindowObject(wnd);
    if (!window)
        return;
    SendMessage(wnd, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
    if (!IsWindow(wnd))
        return;
    SendMessage(wnd, WM_ACTIVATE, MAKEWPARAM(active ? how : WA_INACTIVE, IsIconic(wnd) ? 1 : 0),
                reinterpret_cast<LPARAM>(other));
}

void SendActivateApp(bool active)
{
    const DWORD self = GuiThreadId();
    for (HWND top : std::vector<HWND>(TopLevelWindows())) {
        Window* window = FindWindowObject(top);
        if (window && window->ThreadId == self)
            SendMessage(top, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    }
}

// The window that takes activation when the active one goes away: its owner when that can take
// it, or else the topmost visible, enabled top-level window.
bool CanBeActivated(const Window& window)
{
    return (window.Style & WS_VISIBLE) && !(window.Style & WS_DISABLED) && !window.IsDestroying &&
           !(window.ExStyle & WS_EX_NOACTIVATE);
}

// The top-most window a user would work in next, leaving one aside.
HWND TopActivationCandidate(const Window* leaving)
{
    for (HWND top : TopLevelWindows()) {
        Window* window = FindWindowObject(top);
        if (window && window != leaving && CanBeActivated(*window) && !(window->ExStyle & WS_EX_TOOLWINDOW))
            return top;
    }
    return nullptr;
}

HWND NextActiveCandidate(Window& leaving)
{
    if (Window* owner = FindWindowObject(leaving.Owner))
        if ((owner->Style & WS_VISIBLE) && !(owner->Style & WS_DISABLED) && !owner->IsDestroying)
            return owner->Handle;
    return TopActivationCandidate(&leaving);
}

// The desktop focused a window the user cannot work in: one disabled under a modal window, or a
// popup that never activates. The activation stays where the user can work, and the desktop's
// focus goes back there; a window chosen behind a modal one brings the modal one forward.
void KeepActivationFrom(const Window& focused)
{
    InputState& input = Input();
    Window* active = FindWindowObject(input.Active);
    if (!active || !CanBeActivated(*active))
        active = FindWindowObject(TopActivationCandidate(nullptr));
    if (!active)
        return;
    const HWND target = active->Handle;
    if (focused.Style & WS_DISABLED)
        SetWindowPosInternal(*active, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (target != input.Active || !input.IsAppActive) {
        ActivateWindow(target, WA_ACTIVE);
        return;
    }
    if (DisplayBackend* backend = CurrentBackend())
        if (Window* window = FindWindowObject(target); window && window->HasNativeWindow)
            backend->SetNativeFocus(target);
}

}  // namespace

namespace user_internal
{

void ResetInput()
{
    gInput.reset();
    gCursorPacked.store(0);
}

bool HasPendingInput()
{
    return gInput && (!gInput->Raw.empty() || !gInput->Cooked.empty());
}

namespace
{
std::deque<CookedInput>::iterator FindCooked(InputState& input, const CookedInput& cooked)
{
    return std::find_if(input.Cooked.begin(), input.Cooked.end(), [&](const CookedInput& c) {
        return c.Msg.message == cooked.Msg.message && c.Msg.hwnd == cooked.Msg.hwnd && c.Msg.time == cooked.Msg.time &&
               c.Msg.lParam == cooked.Msg.lParam;
    });
}
} // namespace

namespace {
// One message of the queue, told by what it carries and when it came.
bool SameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}
} // namespace

// The mouse buttons and shift keys held, as a client mouse message's wParam.
WPARAM MouseKeysHeld()
{
    WPARAM keys = 0;
    for (auto [vk, flag] : {std::pair{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
                            {VK_SHIFT, MK_SHIFT}, {VK_CONTROL, MK_CONTROL}})
        if (Input().KeyState[vk] & 0x80)
            keys |= flag;
    return keys;
}

bool IsNonClientMouseMessage(UINT message)
{
    return message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK;
}

// Makes msg the client message of its kind for window at msg's screen point.
void AddressToClient(MSG& msg, const Window& window)
{
    if (IsNonClientMouseMessage(msg.message)) {
        msg.message += kNonClientMouseOffset;
        msg.wParam = MouseKeysHeld();
    }
    const TRect client = ClientRectOnScreen(window);
    msg.hwnd = window.Handle;
    msg.lParam = PointToLParam(TPoint{msg.pt.X - client.Left, msg.pt.Y - client.Top});
}

// A mouse message is cooked for the window it finds, but may be taken later, after a look-ahead
// cooked it with others (a loop peeking for keys cooks a press and its release together). By then a
// window may have taken the mouse: the message goes to it, or the window that the press made take
// the mouse would keep it with no release to come. Or the window it was cooked for may have been
// hidden (a ribbon folded by the first click of a double click): it goes to the window now under
// the pointer, as a hidden window takes no input.
void ReaddressCookedMouse(MSG& msg)
{
    if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSELEAVE || msg.message == WM_NCMOUSELEAVE)
        return;
    if (Window* capture = FindWindowObject(Input().Capture)) {
        if (capture->Handle != msg.hwnd)
            AddressToClient(msg, *capture);
        return;
    }
    if (IsWindowVisible(msg.hwnd))
        return;
    int hit = HTCLIENT;
    Window* under = FindWindowObject(HitTestWindow(msg.pt, hit, true));
    if (under == nullptr || hit == HTERROR)
        return;
    if (hit == HTCLIENT) {
        AddressToClient(msg, *under);
        const bool isDouble = msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK &&
                              (msg.message - WM_LBUTTONDOWN) % 3 == 2;
        if (isDouble && !(under->Class->Style & CS_DBLCLKS))
            msg.message -= 2;  // the plain press of the button
        return;
    }
    if (!IsNonClientMouseMessage(msg.message))
        msg.message -= kNonClientMouseOffset;
    msg.hwnd = under->Handle;
    msg.wParam = WPARAM(hit);
    msg.lParam = PointToLParam(msg.pt);
}

bool CookNextInput(HWND filter, UINT filterMin, UINT filterMax, MSG& msg, bool remove)
{
    InputState& input = Input();
    for (int guard = 0; guard < 100000; ++guard) {
        // Find the first cooked message that the filter takes, cooking more when none does.
        auto it = std::find_if(input.Cooked.begin(), input.Cooked.end(), [&](const CookedInput& c) {
            return InRange(c.Msg.message, filterMin, filterMax) && MatchesWindow(c.Msg.hwnd, filter);
        });
        if (it == input.Cooked.end()) {
            if (input.Raw.empty())
                return false;
            const RawInput raw = input.Raw.front();
            input.Raw.pop_front();
            Cook(raw);
            continue;
        }
        const CookedInput cooked = *it;
        if (cooked.IsHookOnly) {
            input.Cooked.erase(it);
            // The button is held all the same: a filter that hands the press on to a window
            // finds it down.
            UpdateKeyStateForMessage(cooked.Msg);
            SwallowedByHooks(cooked, true);
            continue;
        }
        const bool key = IsKeyMessage(cooked.Msg.message);
        if (!cooked.HooksSeen && remove && key) {
            // A key being taken leaves the queue before its filters run: a filter that acts on
            // it may run a message loop of its own (a menu's Return running a command that shows
            // a dialog), and that loop must not hand the same key to the window with the focus.
            // (A mouse filter's loop, a drag it tracks, takes the press it was shown instead.)
            input.Cooked.erase(it);
            const std::uint32_t movesBefore = input.KeyStateMoves[BYTE(cooked.Msg.wParam)];
            const bool swallowed = SwallowedByHooks(cooked, true);
            // A key moves the thread's key state, swallowed or delivered, unless a loop its
            // filters ran already took a later message of the key: the release of a Return whose
            // command showed a dialog leaves Return up.
            const bool overtaken = input.KeyStateMoves[BYTE(cooked.Msg.wParam)] != movesBefore;
            if (swallowed) {
                if (!overtaken)
                    UpdateKeyStateForMessage(cooked.Msg);
                continue;
            }
            if (overtaken)
                input.OvertakenKey = cooked.Msg;
        } else {
            if (!cooked.HooksSeen) {
                // A filter may run a message loop of its own, which takes input from the queue:
                // the iterator is stale once the filters ran, and the message is looked up again.
                const bool swallowed = SwallowedByHooks(cooked, remove);
                it = FindCooked(input, cooked);
                if (swallowed || it == input.Cooked.end()) {
                    // Swallowed, or delivered already by a loop a filter ran.
                    if (it != input.Cooked.end())
                        input.Cooked.erase(it);
                    continue;
                }
            }
            if (remove)
                input.Cooked.erase(it);
        }
        msg = cooked.Msg;
        if (!key)
            ReaddressCookedMouse(msg);
        if (remove && key) {
            input.LastKey = cooked.Msg;
            input.LastKeyCharacter = cooked.Character;
        }
        return true;
    }
    return false;
}

BYTE CharacterOfKeyMessage(const MSG& msg)
{
    InputState& input = Input();
    if (SameMessage(msg, input.LastKey))
        return input.LastKeyCharacter;
    // A key message made up by the caller: the plain characters of the keys themselves.
    const WORD vk = WORD(msg.wParam);
    const bool shift = (input.KeyState[VK_SHIFT] & 0x80) != 0;
    const bool ctrl = (input.KeyState[VK_CONTROL] & 0x80) != 0;
    const bool caps = (input.KeyState[VK_CAPITAL] & 0x01) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return BYTE(vk - 'A' + 1);
        return (shift != caps) ? BYTE(vk) : BYTE(vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9' && !shift)
        return BYTE(vk);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    default: return 0;
    }
}

void UpdateKeyStateForMessage(const MSG& msg)
{
    // Only the GUI thread's input carries key state; other threads' loops leave it alone.
    if (!IsGuiThread())
        return;
    InputState& input = Input();
    if (SameMessage(msg, input.OvertakenKey)) {
        input.OvertakenKey = MSG{};
        return;
    }
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        SetKey(input.KeyState, WORD(msg.wParam), true);
        ++input.KeyStateMoves[BYTE(msg.wParam)];
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        SetKey(input.KeyState, WORD(msg.wParam), false);
        ++input.KeyStateMoves[BYTE(msg.wParam)];
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: SetKey(input.KeyState, VK_LBUTTON, true); break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: SetKey(input.KeyState, VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: SetKey(input.KeyState, VK_RBUTTON, true); break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP: SetKey(input.KeyState, VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK: SetKey(input.KeyState, VK_MBUTTON, true); break;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP: SetKey(input.KeyState, VK_MBUTTON, false); break;
    default: break;
    }
}

void ActivateWindow(HWND wnd, WORD how)
{
    InputState& input = Input();
    if (wnd) {
        Window* window = FindWindowObject(wnd);
        if (!window)
            return;
        wnd = TopLevelOf(*window)->Handle;
    }
    if (wnd == input.Active && (wnd || !input.IsAppActive))
        return;
    // A window that hands the activation on as it arrives does not take it back within the same
    // hand-off (its default answer focuses it, which activates it again): two windows doing so
    // would go round until the stack ends.
    if (wnd && IsArriving(input.ActivationArriving, wnd))
        return;
    const HWND old = IsWindow(input.Active) ? input.Active : nullptr;
    input.Active = wnd;
    if (wnd) {
        Window* window = FindWindowObject(wnd);
        if (window && !window->IsDestroying && !TopLevelWindows().empty() && TopLevelWindows().front() != wnd)
            SetWindowPosInternal(*window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (old)
        SendActivation(old, false, WA_INACTIVE, wnd);
    if (wnd && !input.IsAppActive) {
        input.IsAppActive = true;
        SendActivateApp(true);
    } else if (!wnd && input.IsAppActive) {
        input.IsAppActive = false;
        SendActivateApp(false);
    }
    if (wnd && input.Active == wnd) {
        const ArrivingScope arriving(input.ActivationArriving, wnd);
        SendActivation(wnd, true, how, old);
        // The window may have handed the activation on as it arrived (a toolbar passes the focus
        // to its form): asking the display to focus it all the same would bring its focus event
        // back, activate it again, and go round for as long as the program runs.
        if (DisplayBackend* backend = CurrentBackend(); backend && input.Active == wnd)
            if (Window* window = FindWindowObject(wnd); window && window->HasNativeWindow)
                backend->SetNativeFocus(wnd);
    }
    // The focus always lies in the active window, or nowhere.
    if (input.Focus && (!input.Active || !IsInside(input.Active, input.Focus)))
        SetFocus(nullptr);
}

void OnWindowDestroying(Window& window)
{
    InputState& input = Input();
    const HWND wnd = window.Handle;
    if (IsInside(wnd, input.Capture))
        ReleaseCapture();
    if (IsInside(wnd, input.Focus))
        input.Focus = nullptr;
    if (input.Active == wnd)
        ActivateWindow(NextActiveCandidate(window), WA_ACTIVE);
    if (IsInside(wnd, input.TrackWnd)) {
        input.TrackWnd = nullptr;
        input.TrackFlags = 0;
    }
    if (IsInside(wnd, input.LastMouseWnd))
        input.LastMouseWnd = nullptr;
    if (IsInside(wnd, input.LastPressWnd))
        input.LastPressWnd = nullptr;
    input.Cooked.erase(std::remove_if(input.Cooked.begin(), input.Cooked.end(),
                                      [&](const CookedInput& c) { return c.Msg.hwnd == wnd; }),
                       input.Cooked.end());
}

void OnWindowHidden(Window& window)
{
    InputState& input = Input();
    if (IsInside(window.Handle, input.Capture))
        ReleaseCapture();
    if (!window.Parent && input.Active == window.Handle)
        ActivateWindow(NextActiveCandidate(window), WA_ACTIVE);
    else if (window.Parent && IsInside(window.Handle, input.Focus))
        SetFocus(nullptr);
}

}  // namespace user_internal

// ---------------------------------------------------------------------------------------------

HWND SetFocus(HWND wnd)
{
    InputState& input = Input();
    const HWND old = IsWindow(input.Focus) ? input.Focus : nullptr;
    if (!wnd) {
        input.Focus = nullptr;
        if (old)
            SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return nullptr;
    if (wnd == old)
        return old;
    Window* top = TopLevelOf(*window);
    if (top->Handle != input.Active) {
        ActivateWindow(top->Handle, WA_ACTIVE);
        if (!IsWindow(wnd) || input.Active != top->Handle)
            return nullptr;
        if (input.Focus == wnd)
            return old;
    }
    // A window that passes the focus on as it arrives does not take it back within the same
    // hand-off: two windows each sending it to the other would go round until the stack ends.
    if (IsArriving(input.FocusArriving, wnd))
        return nullptr;
    const HWND previous = IsWindow(input.Focus) ? input.Focus : nullptr;
    input.Focus = wnd;
    if (previous)
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(wnd), 0);
    if (input.Focus == wnd && IsWindow(wnd)) {
        const ArrivingScope arriving(input.FocusArriving, wnd);
        SendMessage(wnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return old;
}

HWND GetFocus()
{
    return gInput && IsWindow(gInput->Focus) ? gInput->Focus : nullptr;
}

HWND GetActiveWindow()
{
    return gInput && IsWindow(gInput->Active) ? gInput->Active : nullptr;
}

HWND SetActiveWindow(HWND wnd)
{
    const HWND old = GetActiveWindow();
    if (wnd) {
        Window* window = CheckWindowObject(wnd);
        if (!window)
            return nullptr;
        if (TopLevelOf(*window)->Style & WS_DISABLED)
            return nullptr;
    }
    ActivateWindow(wnd, WA_ACTIVE);
    return old;
}

HWND GetForegroundWindow()
{
    return gInput && gInput->IsAppActive ? GetActiveWindow() : nullptr;
}

BOOL SetForegroundWindow(HWND wnd)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    ActivateWindow(wnd, WA_ACTIVE);
    return TRUE;
}

HWND SetCapture(HWND wnd)
{
    InputState& input = Input();
    const HWND old = IsWindow(input.Capture) ? input.Capture : nullptr;
    if (!wnd) {
        ReleaseCapture();
        return old;
    }
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return nullptr;
    if (wnd == old)
        return old;
    input.Capture = wnd;
    if (DisplayBackend* backend = CurrentBackend())
        backend->GrabPointer(TopLevelOf(*window)->Handle);
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(wnd));
    return old;
}

BOOL ReleaseCapture()
{
    InputState& input = Input();
    const HWND old = input.Capture;
    input.Capture = nullptr;
    if (!old)
        return TRUE;
    if (DisplayBackend* backend = CurrentBackend())
        backend->UngrabPointer();
    if (IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return gInput && IsWindow(gInput->Capture) ? gInput->Capture : nullptr;
}

SHORT GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    const BYTE state = Input().KeyState[virtualKey];
    return SHORT(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return (Input().AsyncState[virtualKey] & 0x80) ? SHORT(0x8000) : SHORT(0);
}

BOOL GetKeyboardState(BYTE* keyState)
{
    if (!keyState) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memcpy(keyState, Input().KeyState, 256);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* keyState)
{
    if (!keyState) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memcpy(Input().KeyState, keyState, 256);
    return TRUE;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::uint64_t packed = gCursorPacked.load(std::memory_order_relaxed);
    *point = {Longint(std::int32_t(packed >> 32)), Longint(std::int32_t(packed & 0xFFFFFFFFu))};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    if (DisplayBackend* backend = CurrentBackend())
        backend->WarpPointer({x, y});
    // Moving the pointer is a mouse move like any other.
    PostNativeMouse(NativeMouseAction::Move, {x, y});
    return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (!track || track->cbSize < sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    InputState& input = Input();
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags = input.TrackWnd ? (input.TrackFlags | TME_LEAVE) : 0;
        track->hwndTrack = input.TrackWnd;
        return TRUE;
    }
    if (!(track->dwFlags & TME_LEAVE))
        return TRUE;  // hover tracking is not offered; WM_MOUSEHOVER never comes
    if (track->dwFlags & TME_CANCEL) {
        if (input.TrackWnd == track->hwndTrack) {
            input.TrackWnd = nullptr;
            input.TrackFlags = 0;
        }
        return TRUE;
    }
    if (!CheckWindowObject(track->hwndTrack))
        return FALSE;
    int hit = HTNOWHERE;
    const HWND under = HitTestWindow(input.Cursor, hit, false);
    input.TrackWnd = track->hwndTrack;
    input.TrackFlags = track->dwFlags & TME_NONCLIENT;
    // Asking to track a window the pointer is not over answers with the leave at once.
    if (under != track->hwndTrack)
        LeaveTrackedWindow(GetTickCount(), input.Cursor);
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return Input().DoubleClickTime;
}

BOOL SetDoubleClickTime(UINT milliseconds)
{
    Input().DoubleClickTime = milliseconds ? milliseconds : 500;
    return TRUE;
}

BOOL SwapMouseButton(BOOL swap)
{
    InputState& input = Input();
    const bool old = input.IsSwapped;
    input.IsSwapped = swap != FALSE;
    return old ? TRUE : FALSE;
}

BOOL DragDetect(HWND wnd, POINT point)
{
    if (!CheckWindowObject(wnd))
        return FALSE;
    TRect area{point.X - kDragSlop, point.Y - kDragSlop, point.X + kDragSlop + 1, point.Y + kDragSlop + 1};
    SetCapture(wnd);
    BOOL dragged = FALSE;
    for (;;) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == wnd) {
            if (!PtInRect(area, msg.pt)) {
                dragged = TRUE;
                break;
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP)
            break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (GetCapture() != wnd)
            break;
    }
    if (GetCapture() == wnd)
        ReleaseCapture();
    return dragged;
}

// ---------------------------------------------------------------------------------------------
// The door for native input.

void PostNativeMouse(NativeMouseAction action, const TPoint& screen, MouseButton button, int wheelDelta)
{
    InputState& input = Input();
    RawInput raw;
    raw.Kind = RawKind::Mouse;
    raw.Action = action;
    raw.Button = input.IsSwapped && button != MouseButton::Middle
                     ? (button == MouseButton::Left ? MouseButton::Right : MouseButton::Left)
                     : button;
    raw.Screen = screen;
    raw.WheelDelta = wheelDelta;
    raw.Time = GetTickCount();
    if (action == NativeMouseAction::Press || action == NativeMouseAction::Release)
        SetKey(input.AsyncState, ButtonKey(raw.Button), action == NativeMouseAction::Press);
    raw.MouseKeys = CurrentMouseKeys(input.AsyncState);
    input.Cursor = screen;
    StoreCursor(screen);
    PushRaw(raw);
}

void PostNativeKey(WORD virtualKey, bool isDown, BYTE character, WORD scanCode, bool isExtended)
{
    InputState& input = Input();
    const WORD generic = GenericKey(virtualKey);
    RawInput raw;
    raw.Kind = RawKind::Key;
    raw.VirtualKey = generic;
    raw.IsDown = isDown;
    raw.WasDown = (input.AsyncState[generic] & 0x80) != 0;
    raw.Character = character;
    raw.ScanCode = scanCode;
    raw.IsExtended = isExtended;
    raw.Time = GetTickCount();
    SetKey(input.AsyncState, generic, isDown);
    if (generic != virtualKey)
        SetKey(input.AsyncState, virtualKey, isDown);
    raw.IsAltDown = (input.AsyncState[VK_MENU] & 0x80) != 0 || (generic == VK_MENU && !isDown);
    raw.IsCtrlDown = (input.AsyncState[VK_CONTROL] & 0x80) != 0;
    PushRaw(raw);
}

void PostNativeChar(BYTE character)
{
    RawInput raw;
    raw.Kind = RawKind::Char;
    raw.Character = character;
    raw.Time = GetTickCount();
    PushRaw(raw);
}

void PostNativeFocus(HWND wnd, bool gained)
{
    InputState& input = Input();
    if (gained) {
        Window* window = FindWindowObject(wnd);
        if (!window || (input.IsAppActive && input.Active == wnd))
            return;
        if (CanBeActivated(*window))
            ActivateWindow(wnd, WA_ACTIVE);
        else
            KeepActivationFrom(*window);
    } else if (input.Active == wnd || !wnd) {
        ActivateWindow(nullptr, WA_INACTIVE);
    }
}

void PostNativeClose(HWND wnd)
{
    if (IsWindow(wnd))
        PostMessage(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

BOOL EnableWindow(HWND wnd, BOOL enable)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    const bool wasDisabled = (window->Style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        window->Style &= ~WS_DISABLED;
        SendMessage(wnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        window->Style |= WS_DISABLED;
        // A disabled window can hold neither the keyboard nor the mouse.
        if (IsInside(wnd, GetFocus()) && window->Parent)
            SetFocus(nullptr);
        if (GetCapture() == wnd)
            ReleaseCapture();
        if (IsWindow(wnd))
            SendMessage(wnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}
