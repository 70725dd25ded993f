/*
 * Drives the bar library's hooks with simulated keys, mouse events and window messages and checks
 * who gets them: the bars, the form's other controls or the callbacks set in BarHookHandlers().
 * The first test counts the hooks as managers come and go; the others run on a fixture that
 * empties the shared callback table before and after the test. Buttons are added before
 * ShowWindow, and the queue is pumped after posted input before results are read. Button clicks
 * collect in Clicks, by component name.
 */
#include "controls/bars/bar_hooks.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/system_info.h"
#include "platform/user/display_backend.h"
#include "platform/user/messages.h"
#include "platform/user/timers.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bar_control_test_support.h"

#include <gtest/gtest.h>

namespace
{
// A control that records the mouse messages it receives.
class TRecorder : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;
    std::vector<UINT> Messages;
    int Count(UINT message) const { return int(std::count(Messages.begin(), Messages.end(), message)); }

protected:
    void WndProc(TMessage& message) override
    {
        // Moves are left out because positioning the pointer produces them as a side effect. A
        // message is noted before the inherited handling, so it counts whatever the base class
        // does with it.
        if (message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST && message.Msg != WM_MOUSEMOVE)
            Messages.push_back(message.Msg);
        TCustomControl::WndProc(message);
    }
};

class BarHooksTest : public BarControlTest
{
protected:
    void SetUp() override
    {
        BarControlTest::SetUp();
        BarHookHandlers() = {};
        Bar->SetVisible(true);
    }
    void TearDown() override
    {
        // The tests' callbacks capture locals by reference, and those are gone by now. The table
        // must be empty before the base fixture tears down its windows, which could otherwise send
        // messages to them.
        BarHookHandlers() = {};
        BarControlTest::TearDown();
    }
    TdxBarButton* AddCounted(const char* name, const char* caption)
    {
        TdxBarButton* button = AddButton(name, caption);
        button->SetPaintStyle(psCaption);  // on a toolbar only a shown caption has an accelerator
        // Stores the name and not just a count, so a test can tell which button ran and how often.
        // The sender is a button and therefore a TComponent, which makes the static cast valid.
        button->OnClick = TNotifyEvent([this](TObject* sender) { Clicks.push_back(static_cast<TComponent*>(sender)->Name()); });
        return button;
    }
    TRecorder* NewRecorder(TRect bounds)
    {
        auto* recorder = new TRecorder(Form);
        recorder->SetParent(Form);
        recorder->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        test_driver::PumpUntilIdle();
        return recorder;
    }
    TEdit* FocusedEdit()
    {
        auto* edit = new TEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(10, 200, 100, 22);
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        return edit;
    }
    std::vector<std::string> Clicks;
};

LRESULT CountingHook(int code, WPARAM wParam, LPARAM lParam);
int gCountingHookCalls = 0;
HHOOK gCountingHook = nullptr;
LRESULT CountingHook(int code, WPARAM wParam, LPARAM lParam)
{
    ++gCountingHookCalls;
    return CallNextHookEx(gCountingHook, code, wParam, lParam);
}
} // namespace

TEST_F(BarsTest, HooksAreInstalledOnceWhileAnyManagerLives)
{
    const int before = ActiveHookCount();
    EXPECT_FALSE(AreBarHooksInstalled());
    NewManager();
    EXPECT_TRUE(AreBarHooksInstalled());
    EXPECT_EQ(ActiveHookCount(), before + 3);
    auto* other = new TBarsTestForm(nullptr);
    auto* second = new TdxBarManager(other);
    EXPECT_EQ(ActiveHookCount(), before + 3) << "the second manager adds none";
    delete Manager;
    Manager = nullptr;
    EXPECT_TRUE(AreBarHooksInstalled());
    // The second manager is the last one alive, so its deletion must remove the three hooks.
    delete second;
    EXPECT_FALSE(AreBarHooksInstalled());
    EXPECT_EQ(ActiveHookCount(), before);
    delete other;
}

TEST_F(BarHooksTest, AltAndAnAcceleratorClicksItsButton)
{
    AddCounted("Open", "&Open");
    AddCounted("Exit", "E&xit");
    ShowWindow();
    int navigations = 0;
    BarHookHandlers().StartMenuNavigation = [&](TdxBarManager*, bool) { ++navigations; };
    Form->SetFocus();
    test_driver::PressKey('X', test_driver::kAlt);
    EXPECT_EQ(Clicks, std::vector<std::string>{"Exit"});
    EXPECT_EQ(navigations, 0) << "Alt pressed with another key opens no menu";
    EXPECT_EQ(GetActiveBarControl(), nullptr);
    // Without Alt the letter is no accelerator.
    test_driver::PressKey('X');
    EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(BarHooksTest, ASharedAcceleratorSelectsTheFirstAndRunsNothing)
{
    TdxBarButton* first = AddCounted("Export", "E&xport");
    AddCounted("Exit", "E&xit");
    ShowWindow();
    Form->SetFocus();
    // Both captions mark X. With two matches the filter cannot choose, so it makes the bar active
    // and selects the first one added, Export.
    test_driver::PressKey('X', test_driver::kAlt);
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(GetActiveBarControl(), Window);
    EXPECT_EQ(Window->GetSelectedControl(), ControlOf(first));
    // The active bar now gets the keys: Escape is routed to it.
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(BarHooksTest, ShortcutsRunWhereverTheFocusIs)
{
    TdxBarButton* save = AddCounted("Save", "Save");
    // The key code and the modifier flag are combined in one value. The caption has no ampersand,
    // so a click can only come from the shortcut, not from an accelerator.
    save->SetShortCut(TShortCut('S') | scCtrl);
    ShowWindow();
    FocusedEdit();
    test_driver::PressKey('S', test_driver::kCtrl);
    EXPECT_EQ(Clicks, std::vector<std::string>{"Save"});
    Manager->SetCustomizing(true);
    test_driver::PressKey('S', test_driver::kCtrl);
    Manager->SetCustomizing(false);
    EXPECT_EQ(Clicks.size(), 1u) << "not while customizing";
}

TEST_F(BarHooksTest, AltOrF10AloneStartMenuNavigationAndShiftF10TheContextMenu)
{
    Manager->AddToolbar(true);
    std::vector<bool> navigations;
    // The flag tells the two triggers apart: Alt alone gives false, F10 gives true, so one press
    // of each leaves {false, true}.
    BarHookHandlers().StartMenuNavigation = [&](TdxBarManager* m, bool byF10) {
        EXPECT_EQ(m, Manager);
        navigations.push_back(byF10);
    };
    struct Popup
    {
        TControl* Control;
        TPoint P;
    };
    std::vector<Popup> popups;
    BarHookHandlers().ShowContextMenu = [&](TdxBarManager*, TControl* control, const TPoint& p) {
        popups.push_back({control, p});
        return true;
    };
    TEdit* edit = FocusedEdit();
    test_driver::PressKey(VK_MENU);
    EXPECT_EQ(navigations, std::vector<bool>{false});
    test_driver::PressKey(VK_F10);
    EXPECT_EQ(navigations, (std::vector<bool>{false, true}));
    // Alt down, another key, Alt up: no menu.
    PostNativeKey(VK_MENU, true);
    PostNativeKey('Q', true);
    PostNativeKey('Q', false);
    PostNativeKey(VK_MENU, false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(navigations.size(), 2u);
    // Shift+F10 and the context-menu key open the focused control's popup at the keyboard position.
    test_driver::PressKey(VK_F10, test_driver::kShift);
    test_driver::PressKey(93);
    // An ASSERT, because the loop below would pass without checking anything if no popup had been
    // requested.
    ASSERT_EQ(popups.size(), 2u);
    for (const Popup& p : popups) {
        EXPECT_EQ(p.Control, edit);
        // Windows uses (-1, -1) as the position of a context menu asked for by keyboard, when
        // there is no pointer position to use.
        EXPECT_EQ(p.P, (TPoint{-1, -1}));
    }
    EXPECT_EQ(navigations.size(), 2u) << "Shift+F10 opens no menu";
}

TEST_F(BarHooksTest, AnOutsideClickClosesTheChainAndReachesItsTarget)
{
    TdxBarButton* a = AddCounted("A", "Alpha");
    ShowWindow();
    auto* button = new TButton(Form);
    button->SetParent(Form);
    button->SetBounds(20, 120, 80, 24);
    int buttonClicks = 0;
    button->OnClick = TNotifyEvent([&](TObject*) { ++buttonClicks; });
    test_driver::PumpUntilIdle();
    Window->ActivateForKeyboard(ControlOf(a));
    ASSERT_EQ(GetActiveBarControl(), Window);
    test_driver::Click(button->Handle());
    EXPECT_EQ(GetActiveBarControl(), nullptr);
    EXPECT_FALSE(Window->GetIsActive());
    // The click that closes the chain is not used up by doing so: the button under it still gets
    // press and release.
    EXPECT_EQ(buttonClicks, 1);
    // A click inside the chain leaves it active.
    Window->ActivateForKeyboard(ControlOf(a));
    test_driver::MoveMouse(Window->ClientToScreen({Window->GetWidth() - 5, 5}));
    PostNativeMouse(NativeMouseAction::Press, Window->ClientToScreen({Window->GetWidth() - 5, 5}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetActiveBarControl(), Window);
    PostNativeMouse(NativeMouseAction::Release, Window->ClientToScreen({Window->GetWidth() - 5, 5}));
    test_driver::PumpUntilIdle();
    Window->SetIsActive(false);
}

TEST_F(BarHooksTest, UnderAnActiveBarTheWheelAndOutsideRightReleasesAreSwallowed)
{
    TdxBarButton* a = AddCounted("A", "Alpha");
    ShowWindow();
    TRecorder* recorder = NewRecorder({20, 120, 120, 200});
    ::SetFocus(recorder->Handle());  // the wheel goes to the focused window
    test_driver::PumpUntilIdle();
    const TPoint inside = recorder->ClientToScreen({10, 10});
    test_driver::Wheel(inside, 1);
    EXPECT_EQ(recorder->Count(WM_MOUSEWHEEL), 1) << "no bar active: the wheel passes";
    Window->ActivateForKeyboard(ControlOf(a));
    test_driver::Wheel(inside, 1);
    EXPECT_EQ(recorder->Count(WM_MOUSEWHEEL), 1);
    test_driver::MoveMouse(inside);
    PostNativeMouse(NativeMouseAction::Release, inside, MouseButton::Right);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(recorder->Count(WM_RBUTTONUP), 0);
    EXPECT_EQ(GetActiveBarControl(), Window) << "a release closes nothing";
    // With the chain closed, the same release gets through and the count goes from 0 to 1, so the
    // swallowing depends on the active bar.
    Window->SetIsActive(false);
    PostNativeMouse(NativeMouseAction::Release, inside, MouseButton::Right);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(recorder->Count(WM_RBUTTONUP), 1);
}

// An in-place editor calls the filter itself; it learns whether the filter used the key, so it
// does not act on it a second time, and the hooks after the bar library's are not run for it.
TEST_F(BarHooksTest, ADirectCallAnswersTheFiltersOwnVerdict)
{
    TdxBarButton* a = AddCounted("A", "Alpha");
    TdxBarButton* b = AddCounted("B", "Beta");
    ShowWindow();
    gCountingHookCalls = 0;
    // A thread hook whose procedure lives in this program takes a null module. It would count any
    // key passed along the hook chain, which a direct filter call must not do.
    gCountingHook = SetWindowsHookExA(WH_KEYBOARD, &CountingHook, nullptr, GetCurrentThreadId());
    Window->ActivateForKeyboard(ControlOf(a));
    EXPECT_EQ(CallBarKeyboardFilter(VK_RIGHT, 0), 1);
    EXPECT_EQ(Window->GetSelectedControl(), ControlOf(b)) << "the key acted once";
    // In the lParam of a keyboard hook bit 31 marks a release and bit 30 a key that was down
    // before: 0x80000000 + 0x40000000 = 0xC0000000.
    EXPECT_EQ(CallBarKeyboardFilter(VK_RIGHT, LPARAM(0xC0000000)), 1) << "its key-up is consumed too";
    Window->SetIsActive(false);
    EXPECT_EQ(CallBarKeyboardFilter('Q', 0), 0);
    EXPECT_EQ(gCountingHookCalls, 0);
    // The checks above are EXPECTs, so even a failed one gets here and the hook does not outlive
    // the test.
    UnhookWindowsHookEx(gCountingHook);
    gCountingHook = nullptr;
}

TEST_F(BarHooksTest, WindowMessagesReachTheManagersOfTheWindowAndOfItsFrames)
{
    auto* frame = new TPanel(Form);
    frame->SetParent(Form);
    frame->SetBounds(0, 100, 200, 100);
    // This manager belongs to a panel, not to the form, which makes the panel a frame with its own
    // manager inside the form's window.
    auto* frameManager = new TdxBarManager(frame);
    test_driver::PumpUntilIdle();
    std::vector<std::pair<TdxBarManager*, UINT>> calls;
    BarHookHandlers().ManagerMessage = [&](TdxBarManager* m, HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_ACTIVATE || message == WM_SIZE)
            calls.emplace_back(m, message);
    };
    SendMessage(Form->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    // The order counts as well: the window's own manager is told before the one of its frame.
    EXPECT_EQ(calls, (std::vector<std::pair<TdxBarManager*, UINT>>{{Manager, WM_ACTIVATE}, {frameManager, WM_ACTIVATE}}));
    calls.clear();
    // Other messages go to the window's own manager only.
    SendMessage(Form->Handle(), WM_SIZE, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::pair<TdxBarManager*, UINT>>{{Manager, WM_SIZE}}));
    calls.clear();
    // Activation passing between a window and its own child is not the form's activation.
    SendMessage(Form->Handle(), WM_ACTIVATE, WA_INACTIVE, LPARAM(frame->Handle()));
    // The lParam of WM_ACTIVATE names the other window involved, here the frame, which is a child
    // of the form.
    EXPECT_TRUE(calls.empty());
    // Removed before the delete, so the callback cannot be given a manager that is being
    // destroyed.
    BarHookHandlers().ManagerMessage = nullptr;
    delete frameManager;
}
