/*
 * Drives a ribbon with mouse input and a clock the tests move by hand, and checks how its
 * controller answers: tabs, minimising, the wheel, held scroll buttons, hints and the application
 * button. Input is posted and then pumped until idle before any state is read, and a press and its
 * release can be sent apart to look at the state between them. Time passes only as far as a test
 * advances it, which makes the scroll steps exact. A second fixture adds an MDI frame whose
 * document records system commands.
 */
#include "controls/ribbon/ribbon_controller.h"

#include "controls/foundation/container_popup.h"

#include "platform/forms/timer.h"
#include "platform/user/display_backend.h"
#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_hint_window.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "platform/rtl/numbers.h"
#include "tests/controls/ribbon/recording_ribbon_skin.h"
#include "tests/controls/ribbon/ribbon_mdi_frame.h"
#include "tests/controls/ribbon/ribbon_view_test_support.h"

namespace {

class RibbonControllerTest : public RibbonViewTest
{
protected:
    // Moves first, so the pointer is already over the part when the button goes down. The posted
    // messages take effect in the pump. The button stays down until Release, so each Press needs
    // one.
    void Press(const TPoint& screen)
    {
        PostNativeMouse(NativeMouseAction::Move, screen);
        PostNativeMouse(NativeMouseAction::Press, screen);
        test_driver::PumpUntilIdle();
    }
    void Release(const TPoint& screen)
    {
        PostNativeMouse(NativeMouseAction::Release, screen);
        test_driver::PumpUntilIdle();
    }
    // Counts visible tabs only, so the result is not an index for Tab() once a tab is hidden: with
    // tab 2 of four hidden, Tab(3) is at 2. Gives -1 if the active tab is not among the visible
    // ones.
    int ActiveIndex()
    {
        for (int i = 0; i < Ribbon->GetVisibleTabCount(); ++i)
            if (Ribbon->GetVisibleTab(i) == Ribbon->GetActiveTab())
                return i;
        return -1;
    }
    static TPoint Shifted(const TPoint& p, int dx) { return {p.X + dx, p.Y}; }
    TPoint GroupsPoint() { return ScreenCentre(ViewInfo()->GetGroupsSiteBounds()); }
};

TEST_F(RibbonControllerTest, ClickActivatesATabAndDoubleClickOnTheActiveOneMinimisesAndRestores)
{
    NewRibbon({"Один"_cp, "Два"_cp, "Три"_cp});
    test_driver::Click(ScreenCentre(TabBounds(1)));
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_TRUE(Ribbon->GetShowTabGroups());

    // A second on the clock keeps the click before from pairing with the first press of the double
    // click.
    test_driver::AdvanceClock(1000);
    test_driver::DoubleClick(ScreenCentre(TabBounds(1)));
    EXPECT_FALSE(Ribbon->GetShowTabGroups());
    test_driver::AdvanceClock(1000);
    test_driver::DoubleClick(ScreenCentre(TabBounds(1)));
    EXPECT_TRUE(Ribbon->GetShowTabGroups());
    EXPECT_EQ(ActiveIndex(), 1);

    // The second press of a double click that lands on another tab only activates it.
    const TRect third = TabBounds(2);
    // Calls the controller directly to give ssDouble to a press on a tab that is not active. The
    // coordinates are the ribbon's own here, not the screen's as in the clicks above.
    Controller()->MouseDown(mbLeft, TShiftState{ssLeft, ssDouble}, (third.Left + third.Right) / 2,
                            (third.Top + third.Bottom) / 2);
    Controller()->MouseUp(mbLeft, TShiftState{}, (third.Left + third.Right) / 2, (third.Top + third.Bottom) / 2);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_TRUE(Ribbon->GetShowTabGroups());
}

// In a minimised ribbon a click on the active tab shows its groups in a popup; the click that
// closes the popup again lands on that same tab, and must not open it once more. The popups'
// mouse hook belongs to the containers' unit, which the program starts.
TEST_F(RibbonControllerTest, InAMinimisedRibbonTheClickThatClosesThePopupDoesNotReopenIt)
{
    InitializeContainerUnit();
    // A destructor stops the unit even when an ASSERT leaves the test early.
    struct StopContainers {
        ~StopContainers() { FinalizeContainerUnit(); }
    } stop;
    NewRibbon({"Один"_cp, "Два"_cp});
    Ribbon->SetShowTabGroups(false);
    test_driver::PumpUntilIdle();
    const TPoint tab = ScreenCentre(TabBounds(0));
    test_driver::Click(tab);
    ASSERT_TRUE(Ribbon->IsTabGroupsPopupShown());

    test_driver::AdvanceClock(1000);
    test_driver::Click(tab);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(Ribbon->IsTabGroupsPopupShown());
    EXPECT_FALSE(Ribbon->GetShowTabGroups()) << "the ribbon stays minimised";

    // Only the click that closes the popup is kept from opening it; this third one, a second
    // later, is an ordinary click again.
    test_driver::AdvanceClock(1000);
    test_driver::Click(tab);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Ribbon->IsTabGroupsPopupShown()) << "a later click opens it again";
    // The popup has to be gone before the end of the test body, where the containers' unit is
    // stopped.
    Ribbon->CloseTabGroupsPopup();
    test_driver::PumpUntilIdle();
}

// A part with a hint hands it to the bar manager's hint window, which asks the controller for
// the text and the place; leaving the part hides it.
TEST_F(RibbonControllerTest, APartsHintShowsInTheBarManagersHintWindow)
{
    NewRibbon({"Один"_cp});
    // The cursor is placed first because the hint's top is measured from it below.
    const TPoint cursor = Ribbon->ClientToScreen({100, 10});
    test_driver::MoveMouse(cursor);
    // The part is set by hand, so its hint can be tested without an MDI document and its buttons.
    Controller()->SetHintPart(rhpMDIClose);
    EXPECT_EQ(Manager->HintObject, Controller());
    EXPECT_TRUE(IsBarHintTimerRunning()) << "shown after the window's pause";
    // Shows the hint at once instead of waiting for the timer just checked.
    ShowBarHintNow(Manager);
    ASSERT_TRUE(IsBarHintVisible());
    auto* info = dynamic_cast<TdxBarHintViewInfo*>(BarHintWindow()->GetViewInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetText(), "Закрыть окно"_cp);
    RECT shown;
    ::GetWindowRect(BarHintWindow()->Handle(), &shown);
    EXPECT_EQ(shown.Top, cursor.Y + 20) << "20 pixels below the cursor";

    // Part 0 means no part: it hides the hint on show and leaves none due.
    Controller()->SetHintPart(0);
    EXPECT_FALSE(IsBarHintVisible());
    EXPECT_FALSE(Controller()->IsHintDue());
}

TEST_F(RibbonControllerTest, WheelOverTheGroupsStepsThroughVisibleTabsWithoutWrapping)
{
    NewRibbon({"Один"_cp, "Два"_cp, "Три"_cp, "Четыре"_cp});
    Tab(2)->SetVisible(false);
    test_driver::PumpUntilIdle();
    // Active is an index among the visible tabs, as ActiveIndex gives it. From 0 the steps lead to
    // 1, 2, 2, 1, 0, 0; the repeated 2 and 0 are the turns that meet an end and stay there.
    struct Step
    {
        int Notches;
        int Active;
    };
    // Visible tabs: 0, 1, 3. Turning the wheel towards the user moves right.
    for (const Step& step : std::vector<Step>{{-1, 1}, {-1, 2}, {-1, 2}, {1, 1}, {1, 0}, {1, 0}}) {
        test_driver::Wheel(GroupsPoint(), step.Notches);
        EXPECT_EQ(ActiveIndex(), step.Active) << step.Notches;
    }
    // Shows that position 2 above was the fourth tab, so the hidden one was stepped over.
    EXPECT_EQ(Ribbon->GetVisibleTab(2), Tab(3));
}

TEST_F(RibbonControllerTest, WheelDoesNothingOnADisabledRibbon)
{
    NewRibbon({"Один"_cp, "Два"_cp});
    Ribbon->SetEnabled(false);
    test_driver::Wheel(GroupsPoint(), -1);
    EXPECT_EQ(ActiveIndex(), 0);
    // The same turn at the same place now works, so the missing step before came from the disabled
    // state and not from a wheel that missed the groups.
    Ribbon->SetEnabled(true);
    test_driver::Wheel(GroupsPoint(), -1);
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(RibbonControllerTest, HeldScrollButtonScrolls14ThenEvery20msOnlyOverTheButton)
{
    // The narrow width makes the captions overflow. The asserts below confirm it, and that there
    // is room to scroll well past the 26 this test reaches, so the limit never cuts a step short.
    NewRibbon(ScrollingTabCaptions(), 420);
    TdxRibbonTabsViewInfo* tabs = ViewInfo()->GetTabsViewInfo();
    ASSERT_TRUE(tabs->IsScrolling());
    ASSERT_EQ(tabs->GetScrollOffset(), 0);
    ASSERT_GT(tabs->GetMaxScrollOffset(), 100);
    ASSERT_FALSE(tabs->IsLeftButtonShown());
    const TPoint button = ScreenCentre(tabs->GetRightButtonBounds());

    // The press itself scrolls by 14, before any time has passed.
    Press(button);
    EXPECT_EQ(Controller()->GetRepeatingPart(), rhpTabScrollRight);
    EXPECT_EQ(tabs->GetScrollOffset(), 14);
    // The first repeat comes 400 ms after the press: at 399 nothing has moved, and one millisecond
    // more adds 3.
    test_driver::AdvanceClock(399);
    EXPECT_EQ(tabs->GetScrollOffset(), 14);
    test_driver::AdvanceClock(1);
    EXPECT_EQ(tabs->GetScrollOffset(), 17);
    // Two ticks of 20 ms at 3 each: 17 + 6 = 23.
    test_driver::AdvanceClock(40);
    EXPECT_EQ(tabs->GetScrollOffset(), 23);

    // Off the button the timer runs on but nothing scrolls.
    const TPoint away = ScreenCentre(TabBounds(0));
    PostNativeMouse(NativeMouseAction::Move, away);
    test_driver::PumpUntilIdle();
    // Five ticks pass with the button still held; over the scroll button they would have added 15.
    test_driver::AdvanceClock(100);
    EXPECT_EQ(tabs->GetScrollOffset(), 23);
    PostNativeMouse(NativeMouseAction::Move, ScreenCentre(tabs->GetRightButtonBounds()));
    test_driver::PumpUntilIdle();
    // One tick is enough after coming back, 23 + 3 = 26: the 400 ms pause is not repeated.
    test_driver::AdvanceClock(20);
    EXPECT_EQ(tabs->GetScrollOffset(), 26);

    Release(ScreenCentre(tabs->GetRightButtonBounds()));
    EXPECT_EQ(Controller()->GetRepeatingPart(), 0);
    EXPECT_FALSE(Controller()->GetRepeatTimer()->GetEnabled());
    // Time for ten more ticks, to show that the release ended the scrolling.
    test_driver::AdvanceClock(200);
    EXPECT_EQ(tabs->GetScrollOffset(), 26);
}

TEST_F(RibbonControllerTest, DoubleClickOnTheApplicationButtonClosesTheForm)
{
    NewRibbon({"Один"_cp}, 1106, 750, true);
    ASSERT_TRUE(ViewInfo()->IsApplicationButtonShown());
    bool closed = false;
    // The handler chooses caHide so that the close only hides the form and the object is still
    // there for the teardown.
    Form->OnClose = TCloseEvent([&](TObject*, TCloseAction& action) {
        closed = true;
        action = caHide;
    });
    test_driver::DoubleClick(ScreenCentre(ViewInfo()->GetApplicationButtonRect()));
    EXPECT_TRUE(closed);
}

TEST_F(RibbonControllerTest, ApplicationButtonIsHotFromTheSecondMoveAndPressedWhileHandled)
{
    NewRibbon({"Один"_cp}, 1106, 750, true);
    const TRect button = ViewInfo()->GetApplicationButtonRect();
    Form->SetFocus();
    test_driver::MoveMouse(ScreenCentre(button));
    // One pixel aside, so that this is a real second move over the same button.
    test_driver::MoveMouse(Shifted(ScreenCentre(button), 1));
    EXPECT_EQ(Ribbon->GetAppButtonState(), 1);

    int clicks = 0;
    // Setting "handled" tells the ribbon that the click has been dealt with. The event comes on
    // the press: the count is already 1 before the release.
    Ribbon->OnApplicationMenuClick = TdxRibbonApplicationMenuClickEvent([&](TObject*, bool& handled) {
        ++clicks;
        handled = true;
    });
    Press(ScreenCentre(button));
    EXPECT_EQ(clicks, 1);
    PostNativeMouse(NativeMouseAction::Move, Shifted(ScreenCentre(button), 2));
    test_driver::PumpUntilIdle();
    // State 2 is pressed and 1 is hot. A move with the button held keeps it pressed; after the
    // release it takes another move to make it hot again.
    EXPECT_EQ(Ribbon->GetAppButtonState(), 2);
    Release(ScreenCentre(button));
    test_driver::MoveMouse(Shifted(ScreenCentre(button), 3));
    EXPECT_EQ(Ribbon->GetAppButtonState(), 1);
}

TEST_F(RibbonControllerTest, PartHints)
{
    NewRibbon({"Один"_cp});
    struct Case
    {
        int Part;
        bool HasHint;
        AnsiString Text;
    };
    const std::vector<Case> cases = {
        {rhpMDIMinimize, true, "Свернуть окно"_cp},
        {rhpMDIRestore, true, "Восстановить окно"_cp},
        {rhpMDIClose, true, "Закрыть окно"_cp},
        {rhpHelpButton, false, ""},   // no screen tip
        {rhpApplicationButton, false, ""},
        {rhpTab, false, ""},
    };
    for (const Case& c : cases) {
        // Being a hint part and having a text are separate answers: the help and application
        // buttons count as hint parts, yet GetHintText returns false for them.
        EXPECT_EQ(Controller()->IsHintPart(c.Part), c.Part != rhpTab) << c.Part;
        Controller()->SetHintPart(c.Part);
        AnsiString text, shortCut;
        EXPECT_EQ(Controller()->GetHintText(text, shortCut), c.HasHint) << c.Part;
        EXPECT_EQ(text, c.Text) << c.Part;
    }
    Controller()->SetHintPart(rhpMDIClose);
    // 20 below the point given: 100 + 20 = 120. The second argument, 30, does not enter the
    // result.
    EXPECT_EQ(Controller()->GetHintPosition({100, 100}, 30), (TPoint{100, 120}));
}

} // namespace

namespace {

// The active MDI child as the ribbon sees it: it records the system commands sent to it and
// carries none of them out.
class TSysCommandRecorder : public TForm
{
public:
    explicit TSysCommandRecorder(TComponent* owner) : TForm(owner) {}
    void WndProc(TMessage& message) override
    {
        // Returning without the base call keeps the command from being carried out, so the
        // document stays maximised and the ribbon's MDI buttons stay in place for the next click.
        if (message.Msg == WM_SYSCOMMAND) {
            Commands.push_back(message.WParam);
            return;
        }
        TForm::WndProc(message);
    }
    std::vector<WPARAM> Commands;
};

// A document whose window class has no close command.
class TCloselessSysCommandRecorder : public TSysCommandRecorder
{
public:
    using TSysCommandRecorder::TSysCommandRecorder;

protected:
    // The base fills in the parameters first, and the style is then added to them. CS_NOCLOSE
    // belongs to a window class, shared by all its windows, so this document registers under a
    // name of its own and leaves other forms their close command.
    void CreateParams(TCreateParams& params) override
    {
        TSysCommandRecorder::CreateParams(params);
        params.WindowClass.style |= CS_NOCLOSE;
        params.WinClassName = "RibbonTestCloselessDocument";
    }
};

class RibbonMDIButtonTest : public RibbonControllerTest
{
protected:
    void TearDown() override
    {
        // The frame and the document it owns go first, while the ribbon's fixture is still whole.
        MDIFrame.reset();
        RibbonControllerTest::TearDown();
    }
    // The frame's maximised document, whose system menu greys the close command.
    void ShowChildWithoutClose()
    {
        // Needs a ribbon from NewRibbon already. The document is maximised before Changed is
        // called, so the ribbon's update finds it in that state.
        MDIFrame = std::make_unique<RibbonTestMDIFrame>();
        Child = new TCloselessSysCommandRecorder(MDIFrame->Frame);
        Child->SetBounds(0, 0, 200, 100);
        MDIFrame->ShowMaximised(Child);
        Ribbon->Changed();
        test_driver::PumpUntilIdle();
    }
    std::unique_ptr<RibbonTestMDIFrame> MDIFrame;
    TSysCommandRecorder* Child = nullptr;  // owned by the frame
    // A member and not a local of the test, because the ribbon is given its address and must not
    // be left with a dead skin when the test body ends.
    RecordingRibbonSkin Recorder;
};

TEST_F(RibbonMDIButtonTest, ADisabledCommandDrawsDisabledAndSendsNothing)
{
    NewRibbon({"Один"_cp});
    ShowChildWithoutClose();
    ASSERT_TRUE(ViewInfo()->AreMDIButtonsShown());

    Ribbon->SetSkin(&Recorder);
    test_driver::PumpUntilIdle();
    // Drops what was drawn while the new skin settled in, so that the calls counted below come
    // from the one Paint.
    Recorder.Calls.clear();
    CanvasBitmap bitmap(Ribbon->GetWidth(), Ribbon->GetHeight());
    Ribbon->GetRibbonPainter()->Paint(bitmap.Canvas.get());
    // Keeps the calls whose name begins with "DrawMDIButton"; rfind from position 0 matches only
    // at the start.
    std::vector<SkinCall> buttons;
    for (const SkinCall& call : Recorder.Calls)
        if (call.Op.rfind("DrawMDIButton", 0) == 0)
            buttons.push_back(call);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0], (SkinCall{"DrawMDIButton 0", ViewInfo()->GetMDIButtonBounds(0), 0}));
    EXPECT_EQ(buttons[1], (SkinCall{"DrawMDIButton 1", ViewInfo()->GetMDIButtonBounds(1), 0}));
    // The last value is the state: 0 for the two usable buttons, 3 for the close button, whose
    // command the document's window class disables.
    EXPECT_EQ(buttons[2], (SkinCall{"DrawMDIButton 2", ViewInfo()->GetMDIButtonBounds(2), 3}));

    test_driver::Click(ScreenCentre(ViewInfo()->GetMDIButtonBounds(2)));
    EXPECT_TRUE(Child->Commands.empty());
    test_driver::AdvanceClock(1000);
    // A usable button does send its command, so the empty list before was not a click gone astray.
    // The whole list is compared, which also shows that the close button added nothing late.
    test_driver::Click(ScreenCentre(ViewInfo()->GetMDIButtonBounds(0)));
    EXPECT_EQ(Child->Commands, (std::vector<WPARAM>{SC_MINIMIZE}));
}

} // namespace

namespace {

TEST_F(RibbonControllerTest, ApplicationMenuOpensBelowTwoThirdsOfTheButtonAndShowsItPressed)
{
    NewRibbon({"Один"_cp}, 800, 500, true);
    auto* menu = new TdxBarApplicationMenu(Form);
    menu->SetBarManager(Manager);
    auto* item = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
    item->SetCaption("Выход"_cp);
    menu->GetItemLinks()->AddItem(item);
    Ribbon->GetApplicationButton()->SetMenu(menu);
    test_driver::PumpUntilIdle();

    const TRect button = ViewInfo()->GetApplicationButtonRect();
    // MulDiv rounds to the nearest: a height of 40 gives 27, where plain integer division would
    // give 26.
    const TPoint expected = Ribbon->ClientToScreen({button.Left, button.Top + MulDiv(button.Height(), 2, 3)});
    TRect menuRect{};
    // Starts at a value no state has, so the check below fails if the idle action never runs.
    int stateWhileOpen = -1;
    bool shownWhileOpen = false;
    // Queued before the click so that it runs while the menu is open. What it reads is kept in the
    // locals outside, as the menu is closed again by the time the checks run.
    test_driver::QueueIdleAction([&] {
        TdxBarSubMenuControl* window = menu->GetBarControl();
        // Leaves only this lambda on failure; the locals then keep their starting values and the
        // checks after the click fail too.
        ASSERT_NE(window, nullptr);
        GetWindowRect(window->GetHandle(), &menuRect);
        stateWhileOpen = Ribbon->GetAppButtonState();
        shownWhileOpen = Ribbon->IsApplicationMenuShown();
        // Comes last, since hiding the menu ends the state that the lines above read.
        window->HideWithParentMenus();
    });
    test_driver::Click(ScreenCentre(button));
    EXPECT_EQ(menuRect.Left, expected.X);
    EXPECT_EQ(menuRect.Top, expected.Y);
    EXPECT_EQ(stateWhileOpen, 2);
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_FALSE(Ribbon->IsApplicationMenuShown());
    EXPECT_EQ(Ribbon->GetAppButtonState(), 0);
}

} // namespace
