/*
 * Tests how a bar window handles mouse and key messages: hot tracking, clicks, keyboard
 * navigation, accelerators, customizing drags, drop-down delays and the effect of the active
 * chain. Typically a test adds buttons, calls ShowWindow, puts the window into a state and sends
 * messages straight to its handle, so results can be read as soon as the call returns. The test
 * window logs repaints, right clicks, drag starts and messages left to default handling; the
 * fixture logs clicks by item name. Drop-down menus are replaced by a static callback, and time by
 * a clock that the tests advance.
 */
#include "controls/foundation/object_links.h"
#include "platform/user/display_backend.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/bars/bar_control_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class BarInputTest : public BarControlTest
{
protected:
    void TearDown() override
    {
        // The callback is static and would stay set for the next test.
        TdxBarButtonControl::DropDownMenuHook = nullptr;
        BarControlTest::TearDown();
    }
    void SendMove(const TPoint& screen)
    {
        // The pointer is moved as well as the message sent, so code that asks for the pointer
        // position and code that reads the message agree.
        test_driver::MoveMouse(screen);
        const TPoint client = Window->ScreenToClient(screen);
        SendMessage(Window->Handle(), WM_MOUSEMOVE, 0, PointToLParam(client));
    }
    void SendKey(WORD key) { SendMessage(Window->Handle(), WM_KEYDOWN, key, 0); }
    void HoldShift(bool down)
    {
        // WM_KEYDOWN says nothing about Shift; a handler has to ask for the key state, so Shift is
        // pressed as a key of its own and pumped before the next key is sent.
        PostNativeKey(VK_SHIFT, down);
        test_driver::PumpUntilIdle();
    }
    TdxBarItemControl* Selected() { return Window->GetSelectedControl(); }
    // Two menu windows, each with one drop-down button ("First" in Window, "Second" in the other).
    TTestBarControl* ShowTwoMenus()
    {
        first = AddButton("First", "First");
        first->SetButtonStyle(bsDropDown);
        TdxBar* other = NewBar("Other");
        second = NewItem<TdxBarButton>("Second", "Second");
        second->SetButtonStyle(bsDropDown);
        other->GetItemLinks()->AddItem(second);
        ShowWindow();
        Window->Kind = kBarKindMenu;
        // No parent bar is set, so the two windows are unrelated until a test links them with
        // SetParentBarControl.
        auto* menu = new TTestBarControl(Manager);
        menu->Kind = kBarKindMenu;
        menu->SetParent(Form);
        menu->SetBounds(10, 60, 300, 30);
        menu->ShowWith(other->GetItemLinks());
        return menu;
    }
    TdxBarButton* first = nullptr;
    TdxBarButton* second = nullptr;
    std::vector<std::string> Clicks;
    void CountClicks(TdxBarItem* item)
    {
        item->OnClick = TNotifyEvent([this](TObject* sender) { Clicks.push_back(static_cast<TComponent*>(sender)->Name()); });
    }
};
} // namespace

TEST_F(BarInputTest, HotTrackingEntersOnceAndRepaintsOnlyTheTwoControlsItMovesBetween)
{
    TdxBarButton* a = AddButton("A", "Alpha");
    TdxBarButton* b = AddButton("B", "Beta");
    ShowWindow();
    const TPoint pa = Window->ScreenCentreOf(ControlOf(a));
    SendMove(pa);
    EXPECT_EQ(Window->MouseEnterCount, 1);
    EXPECT_EQ(Selected(), ControlOf(a));
    EXPECT_TRUE(ControlOf(a)->GetHotTracked());
    Window->Repainted.clear();
    SendMove(pa);  // the same screen point again
    EXPECT_EQ(Window->MouseEnterCount, 1);
    EXPECT_TRUE(Window->Repainted.empty());
    SendMove(Window->ScreenCentreOf(ControlOf(b)));
    EXPECT_EQ(Selected(), ControlOf(b));
    // Only the two controls are drawn again (their hot parts and selection), never the bar.
    for (TdxBarItemControl* control : Window->Repainted)
        EXPECT_TRUE(control == ControlOf(a) || control == ControlOf(b));
    // The loop accepts an empty list, so these two checks demand that the control left and the one
    // entered were both drawn again.
    EXPECT_NE(std::find(Window->Repainted.begin(), Window->Repainted.end(), ControlOf(a)), Window->Repainted.end());
    EXPECT_NE(std::find(Window->Repainted.begin(), Window->Repainted.end(), ControlOf(b)), Window->Repainted.end());
}

TEST_F(BarInputTest, ReleaseClicksTheSelectedEnabledItemOnceAndADisabledOneEndsTheActiveState)
{
    TdxBarButton* a = AddButton("A", "Alpha");
    TdxBarButton* off = AddButton("Off", "Disabled");
    off->SetEnabled(false);
    CountClicks(a);
    CountClicks(off);
    ShowWindow();
    test_driver::Click(Window->ScreenCentreOf(ControlOf(a)));
    EXPECT_EQ(Clicks, std::vector<std::string>{"A"});
    EXPECT_FALSE(Window->GetIsActive()) << "the click closed the bar's keyboard state";

    Window->ActivateForKeyboard(ControlOf(a));
    ASSERT_TRUE(Window->GetIsActive());
    const TPoint p = Window->ClientToScreen({ControlOf(off)->GetItemRect().Left + 3, 5});
    // Only the release is sent, with no press or move before it, so the end of the active state is
    // the work of the release on the disabled item.
    SendMessage(Window->Handle(), WM_LBUTTONUP, 0, PointToLParam(Window->ScreenToClient(p)));
    EXPECT_FALSE(Window->GetIsActive());
    EXPECT_EQ(Clicks, std::vector<std::string>{"A"});
}

TEST_F(BarInputTest, KeyboardNavigationTable)
{
    TdxBarButton* a = AddButton("A", "Alpha");
    TdxBarButton* b = AddButton("B", "Beta");
    TdxBarButton* hidden = AddButton("Off", "Off");
    TdxBarButton* c = AddButton("C", "Gamma");
    (void)hidden;
    ShowWindow();
    // Each row starts with From selected, sends one key and expects To. The arrows wrap like Tab:
    // Left from A lands on C, and Right from C lands on A.
    struct Case
    {
        TdxBarItem* From;
        WORD Key;
        bool Shift;
        TdxBarItem* To;
    } cases[] = {
        {a, VK_RIGHT, false, b},  {b, VK_LEFT, false, a},  {a, VK_END, false, c},    {c, VK_HOME, false, a},
        {c, VK_TAB, false, a},    // Tab wraps from the last to the first
        {a, VK_TAB, true, c},     // Shift+Tab wraps from the first to the last
        {a, VK_LEFT, false, c},   {c, VK_RIGHT, false, a},
    };
    for (const Case& k : cases) {
        Window->ActivateForKeyboard(ControlOf(k.From));
        if (k.Shift)
            HoldShift(true);
        SendKey(k.Key);
        if (k.Shift)
            HoldShift(false);
        EXPECT_EQ(Selected(), ControlOf(k.To)) << k.From->Name() << " key " << k.Key;
        Window->RestoreActiveObject();
    }
}

TEST_F(BarInputTest, DownActsAsRightOnABarDockedAtTheSide)
{
    TdxBarButton* a = AddButton("A", "Alpha");
    TdxBarButton* b = AddButton("B", "Beta");
    // The window is tall and narrow, as at the side of a form. Down must move from A to B, and Up
    // back again.
    ShowWindow(true, {10, 10, 60, 200});
    Window->ActivateForKeyboard(ControlOf(a));
    SendKey(VK_DOWN);
    EXPECT_EQ(Selected(), ControlOf(b));
    SendKey(VK_UP);
    EXPECT_EQ(Selected(), ControlOf(a));
    Window->RestoreActiveObject();
}

TEST_F(BarInputTest, SharedAcceleratorSelectsAndAUniqueOnePresses)
{
    TdxBarButton* open = AddButton("Open", "&Open");
    TdxBarButton* options = AddButton("Options", "&Options");
    TdxBarButton* save = AddButton("Save", "&Save");
    for (TdxBarButton* button : {open, options, save}) {
        CountClicks(button);
        button->SetPaintStyle(psCaption);  // on a toolbar only a shown caption has an accelerator
    }
    ShowWindow();
    // Keyboard mode starts with nothing selected, so the first O finds Open; the second goes on
    // from there to Options, the next caption that marks O.
    Window->ActivateForKeyboard(nullptr);
    SendKey('O');
    EXPECT_EQ(Selected(), ControlOf(open));
    SendKey('O');
    EXPECT_EQ(Selected(), ControlOf(options));
    EXPECT_TRUE(Clicks.empty()) << "a shared letter only selects";
    SendKey('S');
    EXPECT_EQ(Clicks, std::vector<std::string>{"Save"});
    Window->RestoreActiveObject();
}

TEST_F(BarInputTest, CustomizingDragStartsOnceWhenTheThresholdIsCrossed)
{
    TdxBarButton* a = AddButton("A", "Alpha");
    ShowWindow();
    Manager->SetCustomizing(true);
    const TPoint start = Window->ScreenCentreOf(ControlOf(a));
    test_driver::MoveMouse(start);
    SendMessage(Window->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(Window->ScreenToClient(start)));
    ASSERT_TRUE(Window->GetDragPending());
    // The threshold is half the system's drag width on either side of the press. With a width of
    // 4, half is 2: a move of 2 pixels starts nothing and one of 3 starts the drag.
    const int half = GetSystemMetrics(SM_CXDRAG) / 2;
    auto moveBy = [&](int dx) {
        const TPoint p{start.X + dx, start.Y};
        test_driver::MoveMouse(p);
        SendMessage(Window->Handle(), WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(Window->ScreenToClient(p)));
    };
    moveBy(half);
    EXPECT_EQ(Window->DragStartCount, 0) << "inside the threshold";
    moveBy(half + 1);
    EXPECT_EQ(Window->DragStartCount, 1);
    EXPECT_EQ(Window->DraggingLink, a->GetLink(0));
    moveBy(half + 8);
    EXPECT_EQ(Window->DragStartCount, 1) << "a drag starts once";
    SendMessage(Window->Handle(), WM_LBUTTONUP, 0, PointToLParam(Window->ScreenToClient(start)));
    Manager->SetCustomizing(false);
}

TEST_F(BarInputTest, TheArrowPartOfADropDownButtonOpensItsMenuAndTheButtonPartClicks)
{
    TdxBarButton* a = AddButton("A", "Paste");
    a->SetButtonStyle(bsDropDown);
    CountClicks(a);
    static int opened;
    // The callback captures nothing, so it needs a static counter, and a static keeps its value
    // when the test is repeated in one process.
    opened = 0;
    TdxBarButtonControl::DropDownMenuHook = [](TdxBarButtonControl*, const TPoint&, bool) {
        ++opened;
        return true;
    };
    ShowWindow();
    const TRect r = ControlOf(a)->GetItemRect();
    ASSERT_EQ(ControlOf(a)->GetParts().size(), 2u);
    const TRect arrow = ControlOf(a)->GetParts()[1];
    EXPECT_EQ(arrow.Width(), 11);
    test_driver::Click(Window->ClientToScreen({(arrow.Left + arrow.Right) / 2, (r.Top + r.Bottom) / 2}));
    EXPECT_EQ(opened, 1) << "the menu dropped down";
    EXPECT_TRUE(Clicks.empty()) << "the arrow part does not click";
    static_cast<TdxBarButtonControl*>(ControlOf(a))->CloseUp(false);
    test_driver::Click(Window->ClientToScreen({r.Left + 4, (r.Top + r.Bottom) / 2}));
    EXPECT_EQ(Clicks, std::vector<std::string>{"A"});
    EXPECT_EQ(opened, 1);
}

TEST_F(BarInputTest, DelayedOpenTakesEffectAfter400msAndANewDelaySettlesThePendingOne)
{
    static std::vector<std::string> opened;
    opened.clear();
    TdxBarButtonControl::DropDownMenuHook = [](TdxBarButtonControl* control, const TPoint&, bool) {
        opened.push_back(control->GetItem()->Name());
        return true;
    };
    TTestBarControl* menu2 = ShowTwoMenus();

    Window->HotTrackControl(ControlOf(first));
    EXPECT_EQ(TdxBarButtonLikeControl::PendingDelayControl(), ControlOf(first));
    // 399 ms and then 1 more test both sides of the limit: nothing may open before 400 ms are
    // complete.
    test_driver::AdvanceClock(399);
    EXPECT_TRUE(opened.empty());
    test_driver::AdvanceClock(1);
    EXPECT_EQ(opened, std::vector<std::string>{"First"});
    EXPECT_FALSE(TdxBarButtonLikeControl::IsDelayPending());

    // A new hover while a delay is pending in an unrelated window settles that one at once.
    static_cast<TdxBarButtonControl*>(ControlOf(first))->CloseUp(false);
    // Hot tracking is taken off the control first, so that the next line is a new hover and starts
    // a new delay.
    Window->HotTrackControl(nullptr);
    Window->HotTrackControl(ControlOf(first));
    ASSERT_EQ(TdxBarButtonLikeControl::PendingDelayControl(), ControlOf(first));
    menu2->HotTrackControl(ControlOf(second));
    EXPECT_FALSE(ControlOf(first)->GetActive()) << "the pending control was deactivated at once";
    EXPECT_EQ(TdxBarButtonLikeControl::PendingDelayControl(), ControlOf(second));
    test_driver::AdvanceClock(400);
    // First appears once, from the first part of the test: its second delay was ended without
    // opening a menu.
    EXPECT_EQ(opened, (std::vector<std::string>{"First", "Second"}));
    delete menu2;
}

TEST_F(BarInputTest, AClickThatFreesItsItemRunsClean)
{
    TdxBarButton* a = AddButton("A", "Alpha");
    AddButton("B", "Beta");
    // The handler deletes the very item whose click is running, so the code after the handler must
    // not touch the item or its control again.
    a->OnClick = TNotifyEvent([](TObject* sender) { delete sender; });
    ShowWindow();
    test_driver::Click(Window->ScreenCentreOf(ControlOf(a)));
    EXPECT_EQ(Manager->FindItemByName("A"), nullptr);
    EXPECT_EQ(Bar->GetItemLinks()->Count(), 1);
    EXPECT_EQ(Window->GetSelectedControl(), nullptr);
}

TEST_F(BarInputTest, AClickThatFreesItsBarWindowRunsCleanAndTheLiveListSaysSo)
{
    TdxBarButton* a = AddButton("A", "Alpha");
    static TTestBarControl* toFree;
    a->OnClick = TNotifyEvent([](TObject*) { delete toFree; });
    ShowWindow();
    toFree = Window;
    const TPoint p = Window->ScreenCentreOf(ControlOf(a));
    // Kept only as an address to look up; the object is gone after the click and must not be read
    // through it.
    TTestBarControl* freed = Window;
    // The handler frees the window, so the fixture must not hold on to it during teardown.
    Window = nullptr;
    test_driver::Click(p);
    EXPECT_FALSE(IsLiveBarControl(freed));
    // The item outlives the window, so its link must have let go of the control that was destroyed
    // with it.
    EXPECT_EQ(a->GetLink(0)->GetControl(), nullptr);
}

TEST_F(BarInputTest, RightClickRunsOnPressOrOnReleaseByOptionAndPlace)
{
    // The first two rows differ only in bit 0x100 (0x113 - 0x13), which moves the click from press
    // to release. Inside a popup neither counts, unless customizing is on; then the press does.
    struct Case
    {
        TdxBarBehaviorOptions Options;
        bool InsidePopup, Customizing;
        bool OnPress, OnRelease;
    } cases[] = {{0x13, false, false, true, false},
                 {0x113, false, false, false, true},
                 {0x13, true, false, false, false},
                 {0x13, true, true, true, false}};
    ShowWindow();
    for (const Case& c : cases) {
        Window->Options = c.Options;
        Window->InsidePopup = c.InsidePopup;
        Manager->SetCustomizing(c.Customizing);
        EXPECT_EQ(Window->IsClickMouseEvent(true), c.OnPress) << c.Options << c.InsidePopup << c.Customizing;
        EXPECT_EQ(Window->IsClickMouseEvent(false), c.OnRelease) << c.Options << c.InsidePopup << c.Customizing;
    }
    Manager->SetCustomizing(false);
}

TEST_F(BarInputTest, RightClickOnAnotherItemEndsKeyboardModeBeforeTheAction)
{
    TdxBarButton* a = AddButton("A", "Alpha");
    TdxBarButton* b = AddButton("B", "Beta");
    ShowWindow();
    Window->ActivateForKeyboard(ControlOf(a));
    ASSERT_EQ(Manager->KeyboardActiveObject, Window);
    // The press comes without a move before it (a move would hot-track B into the selection).
    const TPoint p = Window->ScreenToClient(Window->ScreenCentreOf(ControlOf(b)));
    SendMessage(Window->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, PointToLParam(p));
    SendMessage(Window->Handle(), WM_RBUTTONUP, 0, PointToLParam(p));
    EXPECT_EQ(Manager->KeyboardActiveObject, nullptr);
    EXPECT_FALSE(Window->GetIsActive());
    // B was under the pointer and A was selected by keyboard, so the single entry shows that the
    // pointer decides.
    EXPECT_EQ(Window->RightClicks, std::vector<TdxBarItemControl*>{ControlOf(b)});
}

TEST_F(BarInputTest, ABarWindowOutsideTheActiveChainTakesNoMouseInputOnItsClientOrFrame)
{
    TTestBarControl* menu = ShowTwoMenus();
    // The chain now consists of this menu alone; Window is not its parent and so lies outside.
    menu->SetIsActive(true);
    // Client and frame (WM_NC) messages are both listed, because Windows sends them as separate
    // messages and a check on one kind would miss the other.
    const UINT mouse[] = {WM_MOUSEMOVE,     WM_LBUTTONDOWN,   WM_LBUTTONUP,    WM_RBUTTONDOWN,
                          WM_MOUSEWHEEL,    WM_NCMOUSEMOVE,   WM_NCLBUTTONDOWN, WM_NCLBUTTONUP,
                          WM_NCRBUTTONDOWN, WM_NCMBUTTONDBLCLK};
    for (UINT msg : mouse) {
        Window->DefaultHandled.clear();
        menu->DefaultHandled.clear();
        SendMessage(Window->Handle(), msg, 0, PointToLParam(Window->ClientToScreen({1, 1})));
        SendMessage(menu->Handle(), msg, 0, PointToLParam(menu->ClientToScreen({1, 1})));
        EXPECT_TRUE(Window->DefaultHandled.empty()) << "message " << msg << " reached the window outside the chain";
        EXPECT_NE(std::count(menu->DefaultHandled.begin(), menu->DefaultHandled.end(), msg), 0)
            << "message " << msg << " did not reach the active window";
    }
    // With no chain active every bar window takes the mouse again.
    menu->SetIsActive(false);
    Window->DefaultHandled.clear();
    SendMessage(Window->Handle(), WM_NCMOUSEMOVE, 0, 0);
    EXPECT_EQ(Window->DefaultHandled, std::vector<UINT>{WM_NCMOUSEMOVE});
}

TEST_F(BarInputTest, AMenuClickClosesTheChainFirstCountsTheUseAndPlaysTheCommandSound)
{
    TdxBar* menuBar = NewBar("Menu");
    auto* command = NewItem<TdxBarButton>("Command", "Command");
    TdxBarItemLink* link = menuBar->GetItemLinks()->AddItem(command);
    static TCustomdxBarControl* activeDuringClick;
    // The start value is neither null nor a real window, so the null expected below can only have
    // been written by the handler.
    activeDuringClick = reinterpret_cast<TCustomdxBarControl*>(1);
    command->OnClick = TNotifyEvent([](TObject*) { activeDuringClick = GetActiveBarControl(); });
    ShowWindow();
    auto* menu = new TTestBarControl(Manager);
    menu->Kind = kBarKindMenu;
    menu->SetParent(Form);
    menu->SetBounds(20, 60, 200, 30);
    menu->ShowWith(menuBar->GetItemLinks());
    // This makes the two windows one chain. The outer one is activated first and the menu after
    // it, which leaves the menu as the active end.
    menu->SetParentBarControl(Window);
    Window->ActivateForKeyboard(nullptr);
    menu->ActivateForKeyboard(link->GetControl());
    ASSERT_EQ(GetActiveBarControl(), menu);
    const int uses = link->UseCount;
    ResetSoundLog();
    SendMessage(menu->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(activeDuringClick, nullptr) << "the whole chain closed before the command ran";
    EXPECT_FALSE(Window->GetIsActive());
    EXPECT_EQ(link->UseCount, uses + 1);
    ASSERT_EQ(PlayedSounds().size(), 1u);
    EXPECT_EQ(PlayedSounds()[0].Name, "MenuCommand");
    delete menu;
}

TEST_F(BarInputTest, AHotTrackedDisabledItemIsNotDrawnSelectedButAKeyboardSelectedOneIs)
{
    TdxBarButton* off = AddButton("Off", "Disabled");
    off->SetEnabled(false);
    ShowWindow();
    // Hot tracking makes the disabled item the selected control, yet its GetSelected() answers
    // false; selecting it without hot tracking makes the same call answer true.
    Window->HotTrackControl(ControlOf(off));
    EXPECT_EQ(Window->GetSelectedControl(), ControlOf(off));
    EXPECT_FALSE(ControlOf(off)->GetSelected());
    // Hot tracking must end before the selection is set directly, or the second check would still
    // be looking at a hot-tracked item.
    Window->HotTrackControl(nullptr);
    Window->SetSelectedControl(ControlOf(off));
    EXPECT_TRUE(ControlOf(off)->GetSelected());
}

TEST_F(BarInputTest, APendingDelayOfAParentMenuIsDroppedNotClosed)
{
    TdxBarButtonControl::DropDownMenuHook = [](TdxBarButtonControl*, const TPoint&, bool) { return true; };
    TTestBarControl* child = ShowTwoMenus();
    // With Window as the parent, the pending delay belongs to the same chain. In the unrelated
    // windows of the delay test the pending control is deactivated; here it has to stay active.
    child->SetParentBarControl(Window);
    Window->HotTrackControl(ControlOf(first));
    ASSERT_EQ(TdxBarButtonLikeControl::PendingDelayControl(), ControlOf(first));
    child->HotTrackControl(ControlOf(second));
    EXPECT_TRUE(ControlOf(first)->GetActive()) << "the parent menu's control stays as it is";
    EXPECT_EQ(TdxBarButtonLikeControl::PendingDelayControl(), ControlOf(second));
    // The clock runs out the one remaining delay, that of Second; First's was dropped and must not
    // come back.
    test_driver::AdvanceClock(400);
    EXPECT_FALSE(TdxBarButtonLikeControl::IsDelayPending());
    delete child;
}
