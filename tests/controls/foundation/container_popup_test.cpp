/*
 * Tests the popup window that containers drop down: where it is placed, who gets the focus, and
 * which clicks, keys, messages and changes of its owner close it. The fixture puts two focusable
 * boxes on a form to act as owner controls, and builds popups that write their closings and style
 * changes to one shared event log. Input goes through the test driver, and the message queue is
 * pumped wherever an effect arrives later. Most tests switch the popup's own modal loop off, as
 * Popup would otherwise not return until the popup closes.
 */
#include "controls/foundation/container_popup.h"

#include "controls/foundation/container_routines.h"
#include "platform/forms/application.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_styles.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Shared by all popups of a test, so that the order in which several of them close can be checked.
// SetUp empties it.
std::vector<std::string> gEvents;

class TTestPopup : public TcxCustomPopupWindow
{
public:
    // The size of 120 x 90 is the starting point of the work area cases and of the painting test.
    TTestPopup(TWinControl* owner, std::string name) : TcxCustomPopupWindow(owner), Name(std::move(name))
    {
        SetBounds(0, 0, 120, 90);
        Inner = new TFocusBox(this);
        Inner->SetParent(this);
        OnClosed = [this](TObject*) { gEvents.push_back(Name + " closed"); };
    }
    // Stands in for an owner that claims the click which closes its popup; the answer later shows
    // up in the close-by-mouse flag.
    bool ClaimsClosingClick(UINT, TShiftState, Integer, Integer) override { return Claims; }
    bool CanResize() override { return Resizable; }
    void StyleChanged() override { gEvents.push_back(Name + " style changed"); }
    void AdjustClientRectForTest(TRect& rect) { AdjustClientRect(rect); }

    std::string Name;
    TFocusBox* Inner = nullptr;
    bool Claims = false;
    bool Resizable = false;
    std::vector<UINT> SysKeys;

protected:
    // Records a key before the base class handles it, so the list shows which keys got as far as
    // this window. A key swallowed earlier leaves no entry.
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_SYSKEYDOWN || message.Msg == WM_KEYDOWN)
            SysKeys.push_back(UINT(message.WParam));
        TcxCustomPopupWindow::WndProc(message);
    }
};

class ContainerPopupTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        // Each test starts the container unit afresh, and TearDown finishes it again, so nothing
        // it holds passes from one test to the next.
        InitializeContainerUnit();
        gEvents.clear();
        Owner = new TFocusBox(Form);
        Owner->SetParent(Form);
        Owner->SetBounds(20, 20, 80, 24);
        Elsewhere = new TFocusBox(Form);
        Elsewhere->SetParent(Form);
        Elsewhere->SetBounds(200, 200, 80, 24);
        ShowForm();
    }
    void TearDown() override
    {
        // The popups go first, while the form, the owner controls and the container unit they work
        // with still exist.
        Popups.clear();
        FinalizeContainerUnit();
        FoundationFormTest::TearDown();
    }
    // A popup below its owner control, not running a loop of its own unless asked.
    TTestPopup& MakePopup(TWinControl* owner, const std::string& name, bool captureKeyboard = true)
    {
        // Held by pointer, so that references returned for earlier popups stay valid when the
        // vector grows.
        Popups.push_back(std::make_unique<TTestPopup>(owner, name));
        TTestPopup& popup = *Popups.back();
        // The bounds are in the owner's client coordinates and span the whole control, which makes
        // the popup drop from its lower edge.
        popup.SetOwnerBounds(Rect(0, 0, owner->GetWidth(), owner->GetHeight()));
        popup.SetModalMode(false);
        popup.SetCaptureKeyboard(captureKeyboard);
        return popup;
    }
    TTestPopup& OpenPopup(TWinControl* owner, const std::string& name, bool captureKeyboard = true,
                          TWinControl* focus = nullptr)
    {
        TTestPopup& popup = MakePopup(owner, name, captureKeyboard);
        popup.Popup(focus);
        test_driver::PumpUntilIdle();
        // A failed check here doesn't stop the helper, since it has to return a reference; the
        // popup's name tells which opening failed.
        EXPECT_TRUE(IsPopupWindowOpen(&popup)) << name;
        return popup;
    }
    TFocusBox* Owner = nullptr;
    TFocusBox* Elsewhere = nullptr;
    std::vector<std::unique_ptr<TTestPopup>> Popups;
};

TEST_F(ContainerPopupTest, ShowingPlacesThePopupBelowItsOwnerAndFocusesIt)
{
    TTestPopup& popup = OpenPopup(Owner, "popup");
    const TPoint ownerOrigin = Owner->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(popup.GetLeft(), ownerOrigin.X);
    // Owner is 24 high, so the popup starts 24 pixels below the owner's top on the screen.
    EXPECT_EQ(popup.GetTop(), ownerOrigin.Y + Owner->GetHeight());
    EXPECT_TRUE(IsWindowVisible(popup.GetHandle()));
    EXPECT_TRUE(popup.IsPopupFocused());
    EXPECT_EQ(GetFocus(), popup.GetHandle()) << "no control named: the popup itself";

    // A control that cannot take the focus hands it to the first tab stop.
    TTestPopup& second = OpenPopup(Owner, "second", true, Form);
    EXPECT_EQ(GetFocus(), second.Inner->GetHandle());
    second.ClosePopup();

    popup.Popup(nullptr);  // already open: nothing happens
    // Counts one because the second popup has been closed and the repeated call added no second
    // entry for the first.
    EXPECT_EQ(OpenContainerPopups().size(), 1u);

    // Hiding the owner closes the open popup, and the next call shows that it can't be opened
    // again while the owner stays hidden.
    Owner->SetVisible(false);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(IsPopupWindowOpen(&popup));
    popup.Popup(nullptr);
    EXPECT_FALSE(IsPopupWindowOpen(&popup)) << "an invisible owner shows no popup";
}

TEST_F(ContainerPopupTest, AClickOutsideClosesButInsideItOrItsOwnPopupDoesNot)
{
    TTestPopup& popup = OpenPopup(Owner, "outer");
    // Its owner is a control inside the first popup, which makes it part of that popup when a
    // click is judged.
    TTestPopup& nested = OpenPopup(popup.Inner, "nested");

    test_driver::Click(nested.Inner->GetHandle());
    EXPECT_TRUE(IsPopupWindowOpen(&popup));
    EXPECT_TRUE(IsPopupWindowOpen(&nested));
    EXPECT_TRUE(gEvents.empty());
    // Back in the outer popup: the nested one loses the activation and closes, the outer stays.
    test_driver::Click(popup.Inner->GetHandle());
    EXPECT_TRUE(IsPopupWindowOpen(&popup));
    EXPECT_EQ(gEvents, std::vector<std::string>{"nested closed"});
    // Opened again so that the next click has both popups to close.
    nested.Popup(nullptr);

    // The point 300, 20 lies on bare form: Owner spans 20 to 100 across, and Elsewhere starts at
    // 200 down.
    test_driver::Click(test_driver::ScreenPointOf(Form->GetHandle(), TPoint{300, 20}));
    EXPECT_FALSE(IsPopupWindowOpen(&popup));
    EXPECT_FALSE(IsPopupWindowOpen(&nested));
    EXPECT_FALSE(IsWindowVisible(popup.GetHandle()));
}

// On an MDI document, a popup that leaves the frame active closes on a click on its own document, on
// another document or on the frame's client: a document's form counts the whole frame as its own,
// as no activation change would close the popup there.
TEST_F(ContainerPopupTest, APopupOfADocumentClosesOnAClickOnAnotherDocumentOrTheClient)
{
    auto* frame = new TForm(nullptr);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 600, 450);
    // The MDI frame takes the place of main form for this test, and the documents are created as
    // its children.
    Application()->SetMainForm(frame);
    frame->Show();
    const auto document = [frame](int left) {
        auto* form = new TForm(frame);
        form->SetFormStyle(fsMDIChild);
        form->SetBounds(left, 10, 200, 150);
        form->Show();
        return form;
    };
    TForm* own = document(10);
    TForm* other = document(260);
    auto* owner = new TFocusBox(own);
    owner->SetParent(own);
    owner->SetBounds(10, 10, 80, 24);
    auto* inOwnDocument = new TFocusBox(own);
    inOwnDocument->SetParent(own);
    inOwnDocument->SetBounds(10, 80, 80, 24);
    test_driver::PumpUntilIdle();
    const HWND client = frame->GetClientHandle();
    struct Case
    {
        const char* Where;
        TPoint At;
        bool Closes;
    };
    const Case cases[] = {
        {"its own document", test_driver::ScreenPointOf(inOwnDocument->GetHandle()), true},
        {"another document", test_driver::ScreenPointOf(other->GetHandle()), true},
        {"the client", test_driver::ScreenPointOf(client, TPoint{300, 350}), true},
    };
    for (const Case& c : cases) {
        // Without the keyboard capture the popup doesn't activate itself, so the frame stays
        // active and no activation change can be what closes it.
        TTestPopup& popup = OpenPopup(owner, c.Where, /*captureKeyboard=*/false);
        test_driver::Click(c.At);
        EXPECT_EQ(IsPopupWindowOpen(&popup), !c.Closes) << c.Where;
        // Does nothing if the click closed the popup; after a failed case it keeps the popup from
        // disturbing the next one.
        popup.ClosePopup();
    }
    // The popups' owner control lies on a document of the frame, so they are destroyed before it.
    // The main form is reset before the frame is deleted, so that the application isn't left with
    // a freed form.
    Popups.clear();
    Application()->SetMainForm(nullptr);
    delete frame;
}

TEST_F(ContainerPopupTest, AClickOnTheOwnerClosesAndTellsWhetherTheOwnerClaimedIt)
{
    // The popup closes either way; the claim changes only what the flag says afterwards.
    for (const bool claims : {false, true}) {
        TTestPopup& popup = OpenPopup(Owner, "popup");
        popup.Claims = claims;
        test_driver::Click(Owner->GetHandle());
        EXPECT_FALSE(IsPopupWindowOpen(&popup));
        EXPECT_EQ(TakeCloseByMouseFlag(&popup), claims);
        EXPECT_FALSE(TakeCloseByMouseFlag(&popup)) << "taking the flag clears it";
        // The lock on closing must not outlast the click, or the popup could not be closed the
        // next time.
        EXPECT_FALSE(popup.IsClosingLocked());
    }
}

TEST_F(ContainerPopupTest, HidingTheOwnerClosesItsPopupsNewestFirst)
{
    TTestPopup& outer = OpenPopup(Owner, "outer");
    // Owned by a control inside the outer popup, so hiding Owner must take it along, and before
    // the popup it hangs on.
    OpenPopup(outer.Inner, "nested");
    TTestPopup& other = OpenPopup(Elsewhere, "other", false);
    (void)other;
    // "other" was opened last but belongs to another owner; it closes as one opened after them.
    ShowWindow(Owner->GetHandle(), SW_HIDE);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"other closed", "nested closed", "outer closed"}));
}

TEST_F(ContainerPopupTest, DestroyingTheOwnerClosesThePopupWithoutTouchingTheFreedOwner)
{
    TTestPopup& popup = OpenPopup(Elsewhere, "popup", false);
    delete Elsewhere;
    // The fixture's pointer would otherwise name a deleted control.
    Elsewhere = nullptr;
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(IsPopupWindowOpen(&popup));
    EXPECT_EQ(popup.GetOwnerControl(), nullptr);
}

TEST_F(ContainerPopupTest, ANonActivatingPopupLeavesTheFocusAndClosesWithTheApplication)
{
    Owner->SetFocus();
    // Owner is named as the control to focus, and it has the focus already, so opening the popup
    // must leave it there.
    TTestPopup& popup = OpenPopup(Owner, "popup", false, Owner);
    EXPECT_EQ(GetFocus(), Owner->GetHandle());
    // Without keyboard capture the window is made as a tool window and without WS_POPUP, which the
    // test of changing the capture also relies on.
    EXPECT_EQ(GetWindowLong(popup.GetHandle(), GWL_STYLE) & WS_POPUP, 0);
    EXPECT_NE(GetWindowLong(popup.GetHandle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_FALSE(popup.IsPopupFocused());

    // Sent by hand with FALSE, the message Windows uses to say that another application is
    // becoming active.
    SendMessage(Form->GetHandle(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(IsPopupWindowOpen(&popup));
}

TEST_F(ContainerPopupTest, AltCombinationsAreEatenForANonModalPopupButNavigationKeysPass)
{
    TTestPopup& popup = OpenPopup(Owner, "popup");
    popup.SetFocus();
    test_driver::PumpUntilIdle();
    ASSERT_EQ(GetFocus(), popup.GetHandle());
    // With Alt held, the letter must never reach the popup's window procedure, while Down and F4
    // must arrive exactly once each.
    test_driver::PressKey('X', test_driver::kAlt);
    test_driver::PressKey(VK_DOWN, test_driver::kAlt);
    test_driver::PressKey(VK_F4, test_driver::kAlt);
    EXPECT_EQ(std::count(popup.SysKeys.begin(), popup.SysKeys.end(), UINT('X')), 0);
    EXPECT_EQ(std::count(popup.SysKeys.begin(), popup.SysKeys.end(), UINT(VK_DOWN)), 1);
    EXPECT_EQ(std::count(popup.SysKeys.begin(), popup.SysKeys.end(), UINT(VK_F4)), 1);
    for (WORD key : {WORD(VK_PRIOR), WORD(VK_NEXT), WORD(VK_END), WORD(VK_HOME), WORD(VK_LEFT), WORD(VK_F4)})
        EXPECT_TRUE(popup.IsNavigationKey(key)) << key;
    EXPECT_FALSE(popup.IsNavigationKey(VK_RETURN));
}

TEST_F(ContainerPopupTest, EscapeWithTheMouseCapturedOnlyReleasesTheCapture)
{
    TTestPopup& popup = OpenPopup(Owner, "popup");
    popup.SetFocus();
    // The capture is held by the popup itself. Escape is spent on releasing it, so the popup must
    // still be open afterwards.
    SetCapture(popup.GetHandle());
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(IsPopupWindowOpen(&popup));
}

TEST_F(ContainerPopupTest, ClosingReleasesACaptureHeldInsideThePopup)
{
    TTestPopup& popup = OpenPopup(Owner, "popup");
    // Held by a child control and not by the popup's own window, so closing has to look at the
    // windows inside it too.
    SetCapture(popup.Inner->GetHandle());
    popup.ClosePopup();
    EXPECT_EQ(GetCapture(), nullptr);
    popup.ClosePopup();  // closing a closed popup does nothing
    EXPECT_EQ(gEvents, std::vector<std::string>{"popup closed"});
}

TEST_F(ContainerPopupTest, APopupShrinksOrMovesOntoTheWorkArea)
{
    struct Case
    {
        const char* Name;
        bool Resizable;
        TPoint Pos;
        TPoint ExpectedPos;
        TSize ExpectedSize;
    };
    // The work area is 800 x 600; the popup asks for 120 x 90.
    const Case cases[] = {
        {"fits", true, {100, 100}, {100, 100}, {120, 90}},
        {"off the bottom", true, {100, 560}, {100, 560}, {120, 40}},
        {"off the right", true, {750, 100}, {750, 100}, {50, 90}},
        {"off the left", true, {-20, 100}, {0, 100}, {100, 90}},
        {"off the top moves down by what was cut", true, {100, -30}, {100, 30}, {120, 60}},
        {"not resizable: moved up onto it", false, {100, 560}, {100, 510}, {120, 90}},
        {"not resizable: moved down and left onto it", false, {750, -30}, {680, 0}, {120, 90}},
    };
    for (const Case& c : cases) {
        // A new popup for each case, because the correction changes the size and the next case
        // must start again from 120 x 90.
        TTestPopup& popup = MakePopup(Owner, c.Name);
        popup.Resizable = c.Resizable;
        TPoint pos = c.Pos;
        // The position goes in and comes back corrected, while the size is changed on the popup
        // itself.
        popup.CorrectBoundsToWorkArea(pos);
        EXPECT_EQ(pos, c.ExpectedPos) << c.Name;
        EXPECT_EQ(popup.GetWidth(), c.ExpectedSize.cx) << c.Name;
        EXPECT_EQ(popup.GetHeight(), c.ExpectedSize.cy) << c.Name;
    }
}

TEST_F(ContainerPopupTest, AModalPopupRunsItsLoopUntilItsResultOrAClickOutsideClosesIt)
{
    TTestPopup& popup = MakePopup(Owner, "popup");
    popup.SetModalMode(true);
    // Queued before the call, because a modal popup runs its loop inside Popup and control returns
    // here only once it has closed.
    test_driver::QueueIdleAction([&] { popup.SetModalResult(mrOk); });
    popup.Popup(nullptr);
    EXPECT_FALSE(IsPopupWindowOpen(&popup));

    test_driver::QueueIdleAction(
        [&] { test_driver::Click(test_driver::ScreenPointOf(Form->GetHandle(), TPoint{300, 20})); });
    popup.Popup(nullptr);
    EXPECT_FALSE(IsPopupWindowOpen(&popup));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"popup closed", "popup closed"}));
}

TEST_F(ContainerPopupTest, PostedCloseClosesLaterAndRefocusesTheOwner)
{
    TTestPopup& popup = OpenPopup(Owner, "popup");
    PostClosePopup(&popup);
    // Posting only queues the close, so the popup is open until the messages are pumped.
    EXPECT_TRUE(IsPopupWindowOpen(&popup));
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(IsPopupWindowOpen(&popup));
    EXPECT_EQ(GetFocus(), Owner->GetHandle());
}

TEST_F(ContainerPopupTest, ChangingTheKeyboardCaptureOfAnOpenPopupReopensIt)
{
    TTestPopup& popup = OpenPopup(Owner, "popup");
    // The window style depends on the capture, so an open popup is closed and shown again with the
    // new one. One closing is logged, yet the popup is open when the setter returns.
    popup.SetCaptureKeyboard(false);
    EXPECT_TRUE(IsPopupWindowOpen(&popup));
    EXPECT_EQ(GetWindowLong(popup.GetHandle(), GWL_STYLE) & WS_POPUP, 0);
    EXPECT_EQ(gEvents, std::vector<std::string>{"popup closed"});
}

TEST_F(ContainerPopupTest, ThePopupStyleReportsItsChanges)
{
    TTestPopup& popup = MakePopup(Owner, "popup");
    TcxContainerStyle* style = popup.GetStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(popup.GetStyle(), style) << "made once";
    // A change made through the style object must come back to the popup's StyleChanged, once for
    // the one change.
    style->SetBorderStyle(cbsSingle);
    EXPECT_EQ(gEvents, std::vector<std::string>{"popup style changed"});
}

TEST_F(ContainerPopupTest, ClosingThePopupWindowClosesTheOwnersFormTooAndClosingTheFormClosesItsPopups)
{
    // A tool popup opened earlier neither hides the keyboard popup from the close nor survives the
    // close of its own form that follows.
    TTestPopup& tool = OpenPopup(Elsewhere, "tool", false, Elsewhere);
    TTestPopup& capturing = OpenPopup(Owner, "capturing");
    // Emptied after both popups are open, so that only messages caused by the close are counted.
    gFormLog.clear();
    SendMessage(capturing.GetHandle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsPopupWindowOpen(&capturing));
    const std::vector<UINT> formMessages = MessagesOf(Form);
    EXPECT_EQ(std::count(formMessages.begin(), formMessages.end(), UINT(WM_CLOSE)), 1)
        << "closing a keyboard popup's window is closing its owner's window";
    EXPECT_FALSE(IsPopupWindowOpen(&tool));
}

TEST_F(ContainerPopupTest, ThePopupPaintsItsViewInfo)
{
    TTestPopup& popup = MakePopup(Owner, "popup", false);
    // Takes the child control away, so that the pixels read below come from the popup's own
    // painting.
    delete popup.Inner;
    TcxContainerViewInfo* viewInfo = popup.GetViewInfo();
    viewInfo->Bounds = Rect(0, 0, 120, 90);
    // One pixel in from each side of 120 x 90. The pixel at 0, 0 thus falls on the blue border,
    // and the one at 60, 40 on the yellow background.
    viewInfo->BorderRect = Rect(1, 1, 119, 89);
    viewInfo->ClientRect = viewInfo->BorderRect;
    viewInfo->BorderStyle = cbsSingle;
    viewInfo->BorderWidth = 1;
    viewInfo->BorderColor = clBlue;
    viewInfo->BackgroundColor = clYellow;
    popup.Popup(Owner);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(test_driver::ReadWindowPixel(popup.GetHandle(), {0, 0}), COLORREF(clBlue));
    EXPECT_EQ(test_driver::ReadWindowPixel(popup.GetHandle(), {60, 40}), COLORREF(clYellow));
    EXPECT_EQ(popup.GetClientRect(), Rect(0, 0, 120, 90));
    TRect adjusted = popup.GetClientRect();
    popup.AdjustClientRectForTest(adjusted);
    // The client rectangle still covers the whole window; only the area left for child controls
    // shrinks by the border.
    EXPECT_EQ(adjusted, Rect(1, 1, 119, 89));
}

}  // namespace
