#include "window_test_support.h"

#include "platform/rtl/cp1251.h"
#include "tests/support/forwarding_backend.h"

#include <map>

using namespace test_driver;
using FocusAndInput = HeadlessWindowTest;

namespace
{
// The activation and focus messages of a log, with the window each went to.
std::vector<std::pair<HWND, UINT>> ActivationTrail()
{
    std::vector<std::pair<HWND, UINT>> trail;
    for (const LoggedMessage& m : gMessageLog)
        if (m.Msg == WM_ACTIVATEAPP || m.Msg == WM_NCACTIVATE || m.Msg == WM_ACTIVATE || m.Msg == WM_SETFOCUS ||
            m.Msg == WM_KILLFOCUS || m.Msg == WM_SHOWWINDOW || m.Msg == WM_WINDOWPOSCHANGING ||
            m.Msg == WM_WINDOWPOSCHANGED)
            trail.push_back({m.Wnd, m.Msg});
    return trail;
}
}  // namespace

TEST_F(FocusAndInput, ShowingAWindowActivatesAndFocusesIt)
{
    const HWND wnd = CreateTopLevel(WS_OVERLAPPEDWINDOW);
    gMessageLog.clear();
    ShowWindow(wnd, SW_SHOW);
    const std::vector<std::pair<HWND, UINT>> expected = {
        {wnd, WM_SHOWWINDOW}, {wnd, WM_WINDOWPOSCHANGING}, {wnd, WM_ACTIVATEAPP}, {wnd, WM_NCACTIVATE},
        {wnd, WM_ACTIVATE},   {wnd, WM_SETFOCUS},          {wnd, WM_WINDOWPOSCHANGED},
    };
    EXPECT_EQ(ActivationTrail(), expected);
    EXPECT_EQ(GetActiveWindow(), wnd);
    EXPECT_EQ(GetFocus(), wnd);
    EXPECT_TRUE(IsWindowVisible(wnd));
    DestroyWindow(wnd);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(FocusAndInput, SwitchingActivationDeactivatesBeforeActivating)
{
    const HWND a = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
    const HWND b = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {300, 0, 500, 200});
    SetActiveWindow(a);
    gMessageLog.clear();
    EXPECT_EQ(SetActiveWindow(b), a);
    std::vector<std::pair<HWND, UINT>> trail;
    for (auto& entry : ActivationTrail())
        if (entry.second != WM_WINDOWPOSCHANGING && entry.second != WM_WINDOWPOSCHANGED)
            trail.push_back(entry);
    const std::vector<std::pair<HWND, UINT>> expected = {
        {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {b, WM_NCACTIVATE}, {b, WM_ACTIVATE}, {a, WM_KILLFOCUS}, {b, WM_SETFOCUS},
    };
    EXPECT_EQ(trail, expected);
    const auto activates = LoggedOf(WM_ACTIVATE);
    ASSERT_EQ(activates.size(), 2u);
    EXPECT_EQ(LOWORD(activates[0].WParam), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(activates[0].LParam), b);
    EXPECT_EQ(LOWORD(activates[1].WParam), WA_ACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(activates[1].LParam), a);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(FocusAndInput, APopupShownWithoutActivationLeavesItsOwnerActive)
{
    const HWND owner = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND edit = CreateChild(owner, {10, 10, 100, 30});
    SetFocus(edit);
    struct Case { DWORD ExStyle; int Command; UINT PosFlags; };
    const Case cases[] = {
        {0, SW_SHOWNOACTIVATE, 0},
        {WS_EX_TOPMOST, SW_SHOWNA, 0},
        {0, -1, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE},
    };
    for (const Case& c : cases) {
        const HWND popup = CreateTopLevel(WS_POPUP, {50, 50, 150, 150}, c.ExStyle, kRecorderClass, owner);
        gMessageLog.clear();
        if (c.Command >= 0)
            ShowWindow(popup, c.Command);
        else
            SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, c.PosFlags);
        EXPECT_TRUE(IsWindowVisible(popup));
        EXPECT_EQ(GetActiveWindow(), owner);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_TRUE(LoggedOf(WM_KILLFOCUS).empty());
        EXPECT_TRUE(LoggedOf(WM_ACTIVATE).empty());
        DestroyWindow(popup);
        EXPECT_EQ(GetActiveWindow(), owner);
    }
    DestroyWindow(owner);
}

// The desktop may hand its focus to a window the user cannot work in: the owner disabled under a
// modal window (a window manager's click, or a focus event from before the modal window showed),
// or a popup that never activates. The activation and the focus stay where they were, and a
// window chosen behind a modal one brings the modal one forward.
TEST_F(FocusAndInput, TheDesktopFocusingAWindowThatCannotBeActivatedLeavesTheActivation)
{
    const HWND main = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    const HWND modal = CreateTopLevel(WS_POPUP | WS_CAPTION | WS_VISIBLE, {100, 100, 300, 200});
    const HWND button = CreateChild(modal, {10, 10, 80, 30});
    const HWND popup = CreateTopLevel(WS_POPUP, {20, 20, 120, 120}, WS_EX_NOACTIVATE, kRecorderClass, modal);
    ShowWindow(popup, SW_SHOWNA);
    EnableWindow(main, FALSE);
    SetFocus(button);
    // The owner came above the modal window, as a stale raise would put it.
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (const HWND focused : {main, popup}) {
        gMessageLog.clear();
        PostNativeFocus(focused, true);
        EXPECT_EQ(GetActiveWindow(), modal);
        EXPECT_EQ(GetFocus(), button);
        EXPECT_TRUE(LoggedOf(WM_ACTIVATE).empty());
        EXPECT_TRUE(LoggedOf(WM_KILLFOCUS).empty());
    }
    const HWND top = GetTopWindow(nullptr);
    EXPECT_TRUE(top == modal || top == popup) << "the modal window came forward";
    for (HWND below = GetWindow(modal, GW_HWNDNEXT); below != nullptr; below = GetWindow(below, GW_HWNDNEXT))
        EXPECT_NE(below, popup) << "a popup of the modal window stays above it";
    DestroyWindow(popup);
    DestroyWindow(modal);
    DestroyWindow(main);
}

// Remembers the windows the platform asks the display to focus.
class NativeFocusLog : public ForwardingBackend
{
public:
    NativeFocusLog(std::unique_ptr<DisplayBackend> inner, std::vector<HWND>& log)
        : ForwardingBackend(std::move(inner)), FLog(log)
    {
    }
    void SetNativeFocus(HWND wnd) override
    {
        FLog.push_back(wnd);
        ForwardingBackend::SetNativeFocus(wnd);
    }

private:
    std::vector<HWND>& FLog;
};

TEST_F(FocusAndInput, AWindowHandingTheActivationOnAsItArrivesIsNotFocusedOnTheDisplay)
{
    // A floating toolbar gives the focus back to its form when the desktop focuses it. Were the
    // display then asked to focus the toolbar, its focus event would start the round again.
    FinalizeWindowSystem();
    std::vector<HWND> focused;
    HeadlessConfig config;
    ASSERT_TRUE(InitializeWindowSystem(std::make_unique<NativeFocusLog>(CreateHeadlessBackend(config), focused)));
    WNDCLASS wc;
    wc.lpfnWndProc = &RecorderProc;
    wc.lpszClassName = kRecorderClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND form = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
    const HWND toolbar = CreateTopLevel(WS_POPUP | WS_VISIBLE, {420, 0, 520, 40});
    SetActiveWindow(form);
    gRecorderAnswer = [&](HWND wnd, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (wnd == toolbar && msg == WM_SETFOCUS)
            SetFocus(form);
        return false;
    };
    focused.clear();
    PostNativeFocus(toolbar, true);
    EXPECT_EQ(GetActiveWindow(), form);
    EXPECT_EQ(GetFocus(), form);
    ASSERT_FALSE(focused.empty());
    EXPECT_EQ(focused.back(), form);
    EXPECT_EQ(std::count(focused.begin(), focused.end(), toolbar), 0);
    gRecorderAnswer = nullptr;
    DestroyWindow(toolbar);
    DestroyWindow(form);
}

TEST_F(FocusAndInput, FocusMovesBetweenChildrenWithPairedMessages)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND a = CreateChild(top, {0, 0, 50, 20});
    const HWND b = CreateChild(top, {0, 30, 50, 50});
    SetFocus(a);
    gMessageLog.clear();
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(gMessageLog.size(), 2u);
    EXPECT_EQ(gMessageLog[0].Wnd, a);
    EXPECT_EQ(gMessageLog[0].Msg, WM_KILLFOCUS);
    EXPECT_EQ(reinterpret_cast<HWND>(gMessageLog[0].WParam), b);
    EXPECT_EQ(gMessageLog[1].Wnd, b);
    EXPECT_EQ(gMessageLog[1].Msg, WM_SETFOCUS);
    EXPECT_EQ(reinterpret_cast<HWND>(gMessageLog[1].WParam), a);
    DestroyWindow(top);
    EXPECT_EQ(GetFocus(), nullptr);
}

namespace
{
// Each window of the map hands something (the focus, the activation) on to the next as it is told
// that it arrives.
struct PassOn
{
    UINT Arrival = 0;  // the message telling a window it arrives
    HWND (*Pass)(HWND) = nullptr;
    std::map<HWND, HWND> To;
    int Arrivals = 0;
};
PassOn gPassOn;
HHOOK gPassOnHook = nullptr;

LRESULT PassOnArrival(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // WM_NCACTIVATE tells of the activation only with TRUE.
    const bool arrives = message->message == gPassOn.Arrival && (message->message != WM_NCACTIVATE || message->wParam);
    // Far more arrivals than any hand-off needs, far fewer than overflow the stack.
    if (code >= 0 && arrives && ++gPassOn.Arrivals <= 100)
        if (auto next = gPassOn.To.find(message->hwnd); next != gPassOn.To.end())
            gPassOn.Pass(next->second);
    return CallNextHookEx(gPassOnHook, code, wParam, lParam);
}
}  // namespace

// Windows that pass the focus on as it arrives, in a ring, end the hand-off: none takes the focus
// back while it is passing it on, and the focus stays with the last one that took it.
TEST_F(FocusAndInput, AFocusHandOffRoundARingOfWindowsEnds)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND a = CreateChild(top, {0, 0, 50, 20});
    const HWND b = CreateChild(top, {0, 30, 50, 50});
    const HWND c = CreateChild(top, {0, 60, 50, 80});
    const HWND other = CreateChild(top, {0, 90, 50, 110});
    struct Case
    {
        const char* Name;
        std::map<HWND, HWND> Ring;
        HWND First;
        HWND Settles;
        int Arrivals;
    };
    const Case cases[] = {
        {"a window and its form", {{a, top}, {top, a}}, a, top, 2},
        {"three windows", {{a, b}, {b, c}, {c, a}}, a, c, 3},
        {"a chain into a pair", {{a, b}, {b, c}, {c, b}}, a, c, 3},
    };
    gPassOn.Arrival = WM_SETFOCUS;
    gPassOn.Pass = &SetFocus;
    gPassOnHook = SetWindowsHookEx(WH_CALLWNDPROC, &PassOnArrival, nullptr, 0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        gPassOn.To.clear();
        SetFocus(other);
        gPassOn.To = test.Ring;
        gPassOn.Arrivals = 0;
        SetFocus(test.First);
        EXPECT_EQ(gPassOn.Arrivals, test.Arrivals);
        EXPECT_EQ(GetFocus(), test.Settles);
        // Once the hand-off is over, the windows take the focus again.
        gPassOn.To.clear();
        SetFocus(test.First);
        EXPECT_EQ(GetFocus(), test.First);
    }
    UnhookWindowsHookEx(gPassOnHook);
    DestroyWindow(top);
}

// Windows that hand the activation on as it arrives end the hand-off: none is activated again
// while it is being told of its activation, and the last one activated keeps it and the focus.
TEST_F(FocusAndInput, AnActivationHandOffBetweenWindowsEnds)
{
    const HWND a = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
    const HWND b = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {300, 0, 500, 200});
    const HWND c = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 0, 800, 200});
    const HWND other = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 300, 200, 500});
    struct Case
    {
        const char* Name;
        std::map<HWND, HWND> Ring;
        HWND Settles;
        int Arrivals;
    };
    const Case cases[] = {
        {"a pair", {{a, b}, {b, a}}, b, 2},
        {"three windows", {{a, b}, {b, c}, {c, a}}, c, 3},
    };
    gPassOn.Arrival = WM_NCACTIVATE;
    gPassOn.Pass = &SetActiveWindow;
    gPassOnHook = SetWindowsHookEx(WH_CALLWNDPROC, &PassOnArrival, nullptr, 0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        gPassOn.To.clear();
        SetActiveWindow(other);
        gPassOn.To = test.Ring;
        gPassOn.Arrivals = 0;
        SetActiveWindow(a);
        EXPECT_EQ(gPassOn.Arrivals, test.Arrivals);
        EXPECT_EQ(GetActiveWindow(), test.Settles);
        EXPECT_EQ(GetFocus(), test.Settles);
        // Once the hand-off is over, the windows are activated again.
        gPassOn.To.clear();
        SetActiveWindow(a);
        EXPECT_EQ(GetActiveWindow(), a);
    }
    UnhookWindowsHookEx(gPassOnHook);
    for (HWND wnd : {a, b, c, other})
        DestroyWindow(wnd);
}

TEST_F(FocusAndInput, CaptureFollowsThePointerAcrossWindows)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 200});
    const HWND left = CreateChild(top, {0, 0, 100, 100});
    const HWND right = CreateChild(top, {200, 0, 300, 100});
    SetCapture(left);
    gMessageLog.clear();
    MoveMouse({250, 50});  // over the right window
    auto moves = LoggedOf(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].Wnd, left);
    EXPECT_EQ(LParamToPoint(moves[0].LParam), (TPoint{250, 50}));  // left's client coordinates
    EXPECT_TRUE(LoggedOf(WM_SETCURSOR).empty());

    gMessageLog.clear();
    EXPECT_EQ(SetCapture(right), left);
    auto changed = LoggedOf(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Wnd, left);
    EXPECT_EQ(reinterpret_cast<HWND>(changed[0].LParam), right);

    gMessageLog.clear();
    ReleaseCapture();
    changed = LoggedOf(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Wnd, right);
    EXPECT_EQ(changed[0].LParam, 0);
    EXPECT_EQ(GetCapture(), nullptr);

    gMessageLog.clear();
    MoveMouse({50, 50});
    moves = LoggedOf(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].Wnd, left);
    EXPECT_EQ(MessageNames(LoggedMessages(left)), MessageNames({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE}));
    DestroyWindow(top);
}

// A press and its release cooked together, before the press made its window take the mouse (a
// loop looking ahead for keys cooks both): the release goes to the window holding the mouse, in its
// client coordinates, so the window lets the mouse go again. Cooked over the client and over the
// frame of another window.
TEST_F(FocusAndInput, AReleaseCookedBeforeThePressTookTheMouseGoesToTheWindowHoldingIt)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 200});
    const HWND presser = CreateChild(top, {0, 0, 100, 100});
    const HWND framed = CreateChild(top, {200, 0, 300, 100}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    gRecorderAnswer = [&](HWND wnd, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (wnd == presser && msg == WM_LBUTTONDOWN)
            SetCapture(wnd);
        if (wnd == presser && msg == WM_LBUTTONUP)
            ReleaseCapture();
        return false;
    };
    for (const TPoint release : {TPoint{250, 50}, TPoint{200, 50}}) {
        SCOPED_TRACE(release.X);
        gMessageLog.clear();
        PostNativeMouse(NativeMouseAction::Press, {50, 50});
        PostNativeMouse(NativeMouseAction::Release, release);
        MSG peeked{};
        EXPECT_FALSE(PeekMessage(&peeked, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
        PumpUntilIdle();
        const auto releases = LoggedOf(WM_LBUTTONUP);
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_EQ(releases[0].Wnd, presser);
        EXPECT_EQ(LParamToPoint(releases[0].LParam), release);  // presser's client coordinates
        EXPECT_TRUE(LoggedOf(WM_NCLBUTTONUP).empty());
        EXPECT_EQ(GetCapture(), nullptr);
    }
    DestroyWindow(top);
}

// A press and release cooked together for a window hidden before they are taken (the first click
// of a double click folding a panel): they go to the window now under the pointer, the double
// click as a plain press where its class takes no double clicks.
TEST_F(FocusAndInput, MouseInputCookedForAWindowHiddenSinceGoesToTheWindowNowUnderThePointer)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 200});
    const HWND beneath = CreateChild(top, {0, 0, 200, 100});
    const HWND folded = CreateChild(top, {0, 0, 100, 100});
    SetWindowPos(folded, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_EQ(WindowFromPoint({50, 50}), folded);
    gMessageLog.clear();
    PostNativeMouse(NativeMouseAction::Press, {50, 50});
    PostNativeMouse(NativeMouseAction::Release, {50, 50});
    PostNativeMouse(NativeMouseAction::Press, {50, 50});
    MSG peeked{};
    EXPECT_FALSE(PeekMessage(&peeked, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    ShowWindow(folded, SW_HIDE);
    PostNativeMouse(NativeMouseAction::Release, {50, 50});
    PumpUntilIdle();
    std::vector<UINT> buttons;
    for (const LoggedMessage& m : gMessageLog)
        if (m.Msg >= WM_LBUTTONDOWN && m.Msg <= WM_LBUTTONDBLCLK) {
            EXPECT_EQ(m.Wnd, beneath);
            EXPECT_EQ(LParamToPoint(m.LParam), (TPoint{50, 50}));
            buttons.push_back(m.Msg);
        }
    EXPECT_EQ(MessageNames(buttons), MessageNames({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    DestroyWindow(top);
}

TEST_F(FocusAndInput, MouseActivationAnswersDecideActivationAndDelivery)
{
    struct Case { LRESULT Answer; bool Activates; bool Delivered; };
    const Case cases[] = {
        {MA_ACTIVATE, true, true},
        {MA_NOACTIVATE, false, true},
        {MA_ACTIVATEANDEAT, true, false},
        {MA_NOACTIVATEANDEAT, false, false},
    };
    for (const Case& c : cases) {
        const HWND main = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
        const HWND other = CreateTopLevel(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
        SetActiveWindow(main);
        gRecorderAnswer = [&](HWND wnd, UINT msg, WPARAM, LPARAM, LRESULT& result) {
            if (wnd != other || msg != WM_MOUSEACTIVATE)
                return false;
            result = c.Answer;
            return true;
        };
        gMessageLog.clear();
        Click({250, 50});
        EXPECT_EQ(GetActiveWindow() == other, c.Activates) << c.Answer;
        EXPECT_EQ(LoggedOf(WM_LBUTTONDOWN).size(), c.Delivered ? 1u : 0u) << c.Answer;
        gRecorderAnswer = nullptr;
        DestroyWindow(other);
        DestroyWindow(main);
    }
}

TEST_F(FocusAndInput, DoubleClicksNeedTheClassStyle)
{
    const HWND plain = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const HWND doubles = CreateTopLevel(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100}, 0, kRecorderDoubleClickClass);
    gMessageLog.clear();
    DoubleClick({50, 50});
    DoubleClick({250, 50});
    EXPECT_EQ(LoggedMessages(plain, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    EXPECT_EQ(LoggedMessages(doubles, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    // Too slow for a double click.
    gMessageLog.clear();
    Click({250, 50});
    AdvanceClock(GetDoubleClickTime() + 1);
    Click({250, 50});
    EXPECT_EQ(LoggedMessages(doubles, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    DestroyWindow(plain);
    DestroyWindow(doubles);
}

TEST_F(FocusAndInput, DisabledWindowsTakeNoMouseInput)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    const HWND child = CreateChild(top, {0, 0, 100, 100});
    EXPECT_FALSE(EnableWindow(child, FALSE));  // it was enabled
    EXPECT_FALSE(IsWindowEnabled(child));
    gMessageLog.clear();
    Click({50, 50});
    EXPECT_EQ(LoggedOf(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(LoggedOf(WM_LBUTTONDOWN)[0].Wnd, top);  // the parent takes a disabled child's clicks
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EnableWindow(top, FALSE);
    gMessageLog.clear();
    // The mouse filters still see the click, marked as aimed at a disabled window.
    static std::vector<std::pair<WPARAM, UINT>> seen;
    seen.clear();
    // A filter that hands the press on finds the button held, and released with the release.
    static std::vector<std::pair<WPARAM, bool>> held;
    held.clear();
    static HHOOK hook = nullptr;
    hook = SetWindowsHookEx(WH_MOUSE, [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        seen.push_back({wParam, reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->wHitTestCode});
        if (wParam == WM_NCLBUTTONDOWN || wParam == WM_NCLBUTTONUP)
            held.push_back({wParam, GetKeyState(VK_LBUTTON) < 0});
        return CallNextHookEx(hook, code, wParam, lParam);
    }, nullptr, 0);
    Click({150, 50});
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(LoggedOf(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(LoggedOf(WM_NCLBUTTONDOWN).empty());
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair<WPARAM, UINT>{WM_NCLBUTTONDOWN, UINT(HTERROR)}), seen.end());
    EXPECT_EQ(held, (std::vector<std::pair<WPARAM, bool>>{{WM_NCLBUTTONDOWN, true}, {WM_NCLBUTTONUP, false}}));
    EnableWindow(top, TRUE);
    DestroyWindow(top);
}

TEST_F(FocusAndInput, KeysGoToTheFocusWithCp1251Characters)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND edit = CreateChild(top, {0, 0, 100, 20});
    SetFocus(edit);
    gMessageLog.clear();
    const AnsiString text = "Дом 7"_cp;
    TypeText(text);
    AnsiString typed;
    for (const LoggedMessage& m : LoggedOf(WM_CHAR)) {
        EXPECT_EQ(m.Wnd, edit);
        typed += char(m.WParam);
    }
    EXPECT_EQ(typed, text);
    DestroyWindow(top);
}

TEST_F(FocusAndInput, AltMakesSystemKeysAndTogglesAreKept)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    gMessageLog.clear();
    PressKey('X', kAlt);
    const auto sys = LoggedOf(WM_SYSKEYDOWN);
    ASSERT_EQ(sys.size(), 2u);  // Alt itself, then X
    EXPECT_EQ(sys[1].WParam, WPARAM('X'));
    EXPECT_NE(sys[1].LParam & KF_ALTDOWN_BIT, 0);
    EXPECT_TRUE(LoggedOf(WM_KEYDOWN).empty());
    ASSERT_EQ(LoggedOf(WM_SYSCHAR).size(), 1u);  // menus find their mnemonics here
    EXPECT_EQ(LoggedOf(WM_SYSCHAR)[0].WParam, WPARAM('x'));
    EXPECT_TRUE(LoggedOf(WM_CHAR).empty());

    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    PressKey(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 0x8000, 0);
    PressKey(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);

    // Held keys show as down while their messages are handled.
    SHORT shiftDuringKey = 0;
    gRecorderAnswer = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT&) {
        if (msg == WM_KEYDOWN && wParam == 'A')
            shiftDuringKey = GetKeyState(VK_SHIFT);
        return false;
    };
    PressKey('A', kShift);
    EXPECT_NE(shiftDuringKey & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    DestroyWindow(top);
}

namespace
{
std::vector<std::string> gHookTrail;
HHOOK gFirstHook = nullptr;
HHOOK gSecondHook = nullptr;
bool gSwallow = false;

LRESULT FirstKeyboardFilter(int code, WPARAM wParam, LPARAM lParam)
{
    gHookTrail.push_back("first");
    const LRESULT next = CallNextHookEx(gFirstHook, code, wParam, lParam);
    return gSwallow ? 1 : next;
}

LRESULT SecondKeyboardFilter(int code, WPARAM wParam, LPARAM lParam)
{
    gHookTrail.push_back("second");
    return CallNextHookEx(gSecondHook, code, wParam, lParam);
}

LRESULT MouseFilter(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && wParam == WM_LBUTTONDOWN && record->wHitTestCode == HTCLIENT && gSwallow)
        return 1;
    return CallNextHookEx(gFirstHook, code, wParam, lParam);
}

std::vector<UINT> gObserved;
LRESULT ObserveSends(int code, WPARAM wParam, LPARAM lParam)
{
    gObserved.push_back(reinterpret_cast<const CWPSTRUCT*>(lParam)->message);
    return CallNextHookEx(gFirstHook, code, wParam, lParam);
}

LRESULT RewriteMessage(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (msg->message == WM_USER + 1)
        msg->wParam = 77;
    return CallNextHookEx(gFirstHook, code, wParam, lParam);
}

// A filter that acts on F5's press by running a message loop of its own, as a menu's Return
// runs a command that shows a dialog.
LRESULT LoopingKeyboardFilter(int code, WPARAM wParam, LPARAM lParam)
{
    const LRESULT next = CallNextHookEx(gFirstHook, code, wParam, lParam);
    if (code == HC_ACTION && wParam == VK_F5 && (HIWORD(lParam) & KF_UP) == 0) {
        PumpUntilIdle();
        return gSwallow ? 1 : next;
    }
    return next;
}

LRESULT SwallowAltPress(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_SYSKEYDOWN && msg->wParam == VK_MENU)
        msg->message = WM_NULL;
    return CallNextHookEx(gFirstHook, code, wParam, lParam);
}
}  // namespace

// A message filter decides what a window sees, not what the keyboard holds: the key pressed
// with a swallowed Alt still finds Alt down.
TEST_F(FocusAndInput, AMessageFilterSwallowingAltLeavesAltHeldForTheNextKey)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SHORT altDuringUp = 0;
    gRecorderAnswer = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT&) {
        if (msg == WM_SYSKEYDOWN && wParam == VK_UP)
            altDuringUp = GetKeyState(VK_MENU);
        return false;
    };
    gFirstHook = SetWindowsHookEx(WH_GETMESSAGE, &SwallowAltPress, nullptr, 0);
    gMessageLog.clear();
    PressKey(VK_UP, kAlt);
    UnhookWindowsHookEx(gFirstHook);
    gRecorderAnswer = nullptr;
    const auto sys = LoggedOf(WM_SYSKEYDOWN);
    ASSERT_EQ(sys.size(), 1u) << "only the arrow arrives";
    EXPECT_EQ(sys[0].WParam, WPARAM(VK_UP));
    EXPECT_NE(altDuringUp & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0) << "Alt's release still arrives";
    DestroyWindow(top);
}

TEST_F(FocusAndInput, KeyboardFiltersRunInInstallationOrderAndCanSwallow)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    gFirstHook = SetWindowsHookEx(WH_KEYBOARD, &FirstKeyboardFilter, nullptr, GetCurrentThreadId());
    gSecondHook = SetWindowsHookEx(WH_KEYBOARD, &SecondKeyboardFilter, nullptr, GetCurrentThreadId());
    for (bool swallow : {false, true}) {
        gSwallow = swallow;
        gHookTrail.clear();
        gMessageLog.clear();
        PressKey(VK_F3);
        EXPECT_EQ(gHookTrail, (std::vector<std::string>{"first", "second", "first", "second"}));
        EXPECT_EQ(LoggedOf(WM_KEYDOWN).size(), swallow ? 0u : 1u);
    }
    EXPECT_TRUE(UnhookWindowsHookEx(gFirstHook));
    EXPECT_TRUE(UnhookWindowsHookEx(gSecondHook));
    EXPECT_FALSE(UnhookWindowsHookEx(gSecondHook));
    DestroyWindow(top);
}

// The key a filter acts on is out of the queue while the filter runs: a loop the filter runs
// does not hand it to the focused window behind the filter's back, and the release it handles
// is not undone by the press's state once the filter returns.
TEST_F(FocusAndInput, AKeyIsNotDeliveredAgainByALoopItsFilterRuns)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    gFirstHook = SetWindowsHookEx(WH_KEYBOARD, &LoopingKeyboardFilter, nullptr, GetCurrentThreadId());
    for (bool swallow : {false, true}) {
        gSwallow = swallow;
        gMessageLog.clear();
        PressKey(VK_F5);
        const auto presses = LoggedOf(WM_KEYDOWN);
        EXPECT_EQ(presses.size(), swallow ? 0u : 1u) << "swallowed " << swallow;
        EXPECT_EQ(LoggedOf(WM_KEYUP).size(), 1u);
        // The release the filter's loop took leaves the key up, as the next Alt alone needs.
        EXPECT_FALSE(GetKeyState(VK_F5) & 0x8000) << "swallowed " << swallow;
    }
    UnhookWindowsHookEx(gFirstHook);
    DestroyWindow(top);
}

TEST_F(FocusAndInput, MouseFiltersSwallowOrPassClicks)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    gFirstHook = SetWindowsHookEx(WH_MOUSE, &MouseFilter, nullptr, 0);
    for (bool swallow : {false, true}) {
        gSwallow = swallow;
        gMessageLog.clear();
        Click({50, 50});
        EXPECT_EQ(LoggedOf(WM_LBUTTONDOWN).size(), swallow ? 0u : 1u);
        EXPECT_EQ(LoggedOf(WM_LBUTTONUP).size(), 1u);
    }
    UnhookWindowsHookEx(gFirstHook);
    DestroyWindow(top);
}

TEST_F(FocusAndInput, CallWindowProcedureFiltersObserveSentMessages)
{
    const HWND top = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    gObserved.clear();
    gFirstHook = SetWindowsHookEx(WH_CALLWNDPROC, &ObserveSends, nullptr, 0);
    SendMessage(top, WM_USER + 5, 0, 0);
    PostMessage(top, WM_USER + 6, 0, 0);  // posted messages are not sends
    PumpUntilIdle();
    UnhookWindowsHookEx(gFirstHook);
    EXPECT_EQ(gObserved, (std::vector<UINT>{WM_USER + 5}));
    EXPECT_EQ(LoggedMessages(top, {WM_USER + 5, WM_USER + 6}), (std::vector<UINT>{WM_USER + 5, WM_USER + 6}));

    gFirstHook = SetWindowsHookEx(WH_GETMESSAGE, &RewriteMessage, nullptr, 0);
    gMessageLog.clear();
    PostMessage(top, WM_USER + 1, 1, 0);
    PumpUntilIdle();
    UnhookWindowsHookEx(gFirstHook);
    ASSERT_EQ(LoggedOf(WM_USER + 1).size(), 1u);
    EXPECT_EQ(LoggedOf(WM_USER + 1)[0].WParam, 77u);
    DestroyWindow(top);
}

// Whether a send goes through the call filters is asked at every send: a filter of another kind
// or of another thread is not one, and removing one leaves the others of the kind called.
TEST_F(FocusAndInput, SendsReachTheCallFiltersOnlyWhileOneOfTheThreadIsInstalled)
{
    const HWND top = CreateTopLevel(WS_POPUP, {0, 0, 10, 10});
    gObserved.clear();
    const HHOOK otherKind = SetWindowsHookEx(WH_GETMESSAGE, &RewriteMessage, nullptr, 0);
    const HHOOK otherThread = SetWindowsHookEx(WH_CALLWNDPROC, &ObserveSends, nullptr, GetCurrentThreadId() + 1);
    SendMessage(top, WM_USER + 1, 0, 0);
    gFirstHook = SetWindowsHookEx(WH_CALLWNDPROC, &ObserveSends, nullptr, 0);
    SendMessage(top, WM_USER + 2, 0, 0);
    EXPECT_TRUE(UnhookWindowsHookEx(otherKind));
    EXPECT_TRUE(UnhookWindowsHookEx(otherThread));
    SendMessage(top, WM_USER + 3, 0, 0);
    EXPECT_TRUE(UnhookWindowsHookEx(gFirstHook));
    SendMessage(top, WM_USER + 4, 0, 0);
    EXPECT_EQ(gObserved, (std::vector<UINT>{WM_USER + 2, WM_USER + 3}));
    gFirstHook = SetWindowsHookEx(WH_CALLWNDPROC, &ObserveSends, nullptr, 0);
    SendMessage(top, WM_USER + 5, 0, 0);
    EXPECT_TRUE(UnhookWindowsHookEx(gFirstHook));
    EXPECT_EQ(gObserved.back(), UINT(WM_USER + 5));
    DestroyWindow(top);
}

TEST_F(FocusAndInput, TransparentWindowsAndRegionsPassThePointerOn)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    const HWND below = CreateChild(top, {0, 0, 100, 100});
    const HWND glass = CreateChild(top, {0, 0, 100, 100});
    SetWindowPos(glass, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    gRecorderAnswer = [&](HWND wnd, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (wnd != glass || msg != WM_NCHITTEST)
            return false;
        result = HTTRANSPARENT;
        return true;
    };
    EXPECT_EQ(WindowFromPoint({50, 50}), below);
    gRecorderAnswer = nullptr;
    EXPECT_EQ(WindowFromPoint({50, 50}), glass);
    // A round region leaves the corner to what lies beneath.
    SetWindowRgn(glass, CreateEllipticRgn(0, 0, 100, 100), TRUE);
    EXPECT_EQ(WindowFromPoint({2, 2}), below);
    EXPECT_EQ(WindowFromPoint({50, 50}), glass);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(glass, copy), RGN_ERROR);
    EXPECT_FALSE(PtInRegion(copy, 2, 2));
    DeleteObject(copy);
    EXPECT_EQ(ChildWindowFromPoint(top, {150, 150}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, {250, 150}), nullptr);
    DestroyWindow(top);
}

// A disabled popup above a window (a toolbar's hint, disabled so that it never takes the
// activation) eats a click on it, unless it lets the mouse through: then the window beneath has it.
TEST_F(FocusAndInput, ADisabledPopupThatLetsTheMouseThroughLeavesTheClickToTheWindowBeneath)
{
    const HWND below = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    const HWND hint = CreateTopLevel(WS_POPUP | WS_VISIBLE | WS_DISABLED, {20, 20, 120, 60});
    for (const bool transparent : {true, false}) {
        gRecorderAnswer = [&](HWND wnd, UINT msg, WPARAM, LPARAM, LRESULT& result) {
            if (wnd != hint || msg != WM_NCHITTEST || !transparent)
                return false;
            result = HTTRANSPARENT;
            return true;
        };
        gMessageLog.clear();
        Click({50, 40});
        const auto presses = LoggedOf(WM_LBUTTONDOWN);
        if (transparent) {
            ASSERT_EQ(presses.size(), 1u);
            EXPECT_EQ(presses[0].Wnd, below);
        } else {
            EXPECT_TRUE(presses.empty()) << "a disabled window takes the click and does nothing";
        }
    }
    gRecorderAnswer = nullptr;
    DestroyWindow(hint);
    DestroyWindow(below);
}

// A hit test handler may move or reorder windows while the search for the window under the
// pointer goes on: the search goes on over the siblings as they were listed when it reached them,
// each at its place of that moment.
TEST_F(FocusAndInput, TheWindowUnderThePointerFollowsChangesMadeByHitTests)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    const HWND panel = CreateChild(top, {0, 0, 200, 200});
    const HWND inner = CreateChild(panel, {0, 0, 100, 100});
    const HWND glass = CreateChild(panel, {0, 0, 100, 100});
    SetWindowPos(glass, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND added = nullptr;
    enum class Change { None, MovePanel, MoveInner, AddAbove, DestroyInner };
    Change change = Change::None;
    gRecorderAnswer = [&](HWND wnd, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (wnd != glass || msg != WM_NCHITTEST)
            return false;
        switch (change) {
        case Change::None: break;
        case Change::MovePanel: SetWindowPos(panel, nullptr, 60, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); break;
        case Change::MoveInner: SetWindowPos(inner, nullptr, 0, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER); break;
        case Change::AddAbove:
            added = CreateChild(panel, {0, 0, 100, 100});
            SetWindowPos(added, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            break;
        case Change::DestroyInner: DestroyWindow(inner); break;
        }
        change = Change::None;
        result = HTTRANSPARENT;
        return true;
    };
    EXPECT_EQ(WindowFromPoint({20, 20}), inner);
    // The panel moved away from the pointer: the inner window is looked for at its new place.
    change = Change::MovePanel;
    EXPECT_EQ(WindowFromPoint({20, 20}), panel);
    EXPECT_EQ(WindowFromPoint({20, 20}), top);
    EXPECT_EQ(WindowFromPoint({70, 20}), inner);
    SetWindowPos(panel, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    change = Change::MoveInner;
    EXPECT_EQ(WindowFromPoint({20, 20}), panel);
    SetWindowPos(inner, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // A window added during the search is not among the siblings it goes through; the next finds it.
    change = Change::AddAbove;
    EXPECT_EQ(WindowFromPoint({20, 20}), inner);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(WindowFromPoint({20, 20}), added);
    DestroyWindow(added);
    change = Change::DestroyInner;
    EXPECT_EQ(WindowFromPoint({20, 20}), panel);
    gRecorderAnswer = nullptr;
    DestroyWindow(top);
}

TEST_F(FocusAndInput, MouseLeaveComesOnceThePointerLeavesATrackedWindow)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    const HWND hot = CreateChild(top, {0, 0, 100, 100});
    MoveMouse({50, 50});
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hot;
    EXPECT_TRUE(TrackMouseEvent(&track));
    gMessageLog.clear();
    MoveMouse({60, 50});
    EXPECT_TRUE(LoggedOf(WM_MOUSELEAVE).empty());
    MoveMouse({150, 50});
    ASSERT_EQ(LoggedOf(WM_MOUSELEAVE).size(), 1u);
    EXPECT_EQ(LoggedOf(WM_MOUSELEAVE)[0].Wnd, hot);
    MoveMouse({160, 50});
    EXPECT_EQ(LoggedOf(WM_MOUSELEAVE).size(), 1u);
    DestroyWindow(top);
}

TEST_F(FocusAndInput, TheContextMenuComesFromTheMouseAndTheKeyboard)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    const HWND child = CreateChild(top, {10, 10, 110, 110});
    SetFocus(child);
    struct Case { std::function<void()> Act; LPARAM Where; };
    const Case cases[] = {
        {[] { Click({50, 60}, MouseButton::Right); }, PointToLParam({50, 60})},
        {[] { PressKey(VK_APPS); }, -1},
        {[] { PressKey(VK_F10, kShift); }, -1},
    };
    for (const Case& c : cases) {
        gMessageLog.clear();
        c.Act();
        const auto menus = LoggedOf(WM_CONTEXTMENU);
        // The child asks first; unanswered, the request climbs to the parent.
        ASSERT_EQ(menus.size(), 2u);
        EXPECT_EQ(menus[0].Wnd, child);
        EXPECT_EQ(menus[1].Wnd, top);
        EXPECT_EQ(reinterpret_cast<HWND>(menus[0].WParam), child);
        EXPECT_EQ(menus[0].LParam, c.Where);
    }
    DestroyWindow(top);
}
