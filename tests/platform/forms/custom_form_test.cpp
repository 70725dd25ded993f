/*
 * Runs real forms on the test window system and checks their life from creation to destruction:
 * event order, closing, focus, border styles, placement, window state, modal loops and key
 * handling. Since ShowModal and Run block until their loop ends, the tests queue what should
 * happen inside as idle actions beforehand, and those actions report back through captured locals.
 * Handles needed after a form is gone are fetched while it still exists. Most tests delete their
 * own forms, while those made through CreateForm are left to the application.
 */
#include "tests/platform/forms/forms_app_test_support.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/timer.h"

#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using Forms = FormsAppTest;

// Records the form events as they fire.
struct EventLog
{
    std::vector<std::string> Events;
    // The handlers capture this log by address, so it must outlive the form's last event, Destroy
    // included.
    void Watch(TCustomForm* form)
    {
        form->OnCreate = [this](TObject*) { Events.push_back("Create"); };
        form->OnShow = [this](TObject*) { Events.push_back("Show"); };
        form->OnActivate = [this](TObject*) { Events.push_back("Activate"); };
        form->OnDeactivate = [this](TObject*) { Events.push_back("Deactivate"); };
        form->OnHide = [this](TObject*) { Events.push_back("Hide"); };
        form->OnResize = [this](TObject*) { Events.push_back("Resize"); };
        form->OnDestroy = [this](TObject*) { Events.push_back("Destroy"); };
    }
};

TEST_F(Forms, CreationShowingFocusResizingAndDestructionArriveInOrder)
{
    // The message log is shared by all logging forms and boxes, so entries from earlier work must
    // go first.
    gFormLog.clear();
    auto* form = new TLoggingForm(nullptr);
    form->SetBounds(50, 40, 300, 200);
    auto* box = new TFocusBox(form);
    box->SetParent(form);
    form->SetActiveControl(box);
    EventLog log;
    log.Watch(form);

    form->Show();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(form->GetHandle()));
    EXPECT_TRUE(form->Active());
    EXPECT_EQ(GetActiveWindow(), form->GetHandle());
    // The active control chosen before showing takes the focus on activation.
    EXPECT_EQ(GetFocus(), box->GetHandle());
    EXPECT_EQ(Screen()->ActiveForm(), form);
    EXPECT_EQ(Screen()->ActiveControl(), box);
    EXPECT_TRUE(AppearsInOrder(MessagesOf(form), {UINT(WM_NCCREATE), UINT(WM_CREATE), UINT(CM_SHOWINGCHANGED),
                                                  UINT(WM_SHOWWINDOW), UINT(WM_ACTIVATE)}));
    EXPECT_TRUE(AppearsInOrder(MessagesOf(box), {UINT(WM_CREATE), UINT(WM_SETFOCUS), UINT(CM_ENTER)}));
    EXPECT_TRUE(AppearsInOrder(log.Events, {std::string("Show"), std::string("Activate")}));

    gFormLog.clear();
    log.Events.clear();
    // The position stays the same and only the size changes. Nothing is pumped before the checks,
    // so the messages and the event must have arrived by the time SetBounds returns.
    form->SetBounds(50, 40, 400, 250);
    EXPECT_TRUE(AppearsInOrder(MessagesOf(form), {UINT(WM_WINDOWPOSCHANGING), UINT(WM_WINDOWPOSCHANGED), UINT(WM_SIZE)}));
    // Compared as a whole, so a second Resize or a stray Show or Activate would fail here.
    EXPECT_EQ(log.Events, std::vector<std::string>{"Resize"});

    form->Hide();
    EXPECT_FALSE(IsWindowVisible(form->GetHandle()));
    EXPECT_TRUE(AppearsInOrder(log.Events, {std::string("Hide")}));

    // Fetched before the delete, as the form can't be asked for its handle afterwards.
    HWND wnd = form->GetHandle();
    gFormLog.clear();
    delete form;
    // The log outlives the form, so the last event can still be read after the delete.
    EXPECT_EQ(log.Events.back(), "Destroy");
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(Screen()->FormCount(), 0);
    EXPECT_EQ(Screen()->ActiveForm(), nullptr);
    gFormLog.clear();
}

TEST_F(Forms, CloseActionsDecideWhatHappensToTheForm)
{
    // What one close action should lead to. Visible and Iconic are looked at only when Freed is
    // false, since a freed form has no window left to ask.
    struct Case
    {
        const char* What;
        TCloseAction Action;
        bool Visible;
        bool Iconic;
        bool Freed;
    };
    const Case cases[] = {
        {"caHide", caHide, false, false, false},
        {"caNone", caNone, true, false, false},
        {"caMinimize", caMinimize, true, true, false},
        {"caFree", caFree, false, false, true},
    };
    for (const Case& c : cases) {
        auto* form = new TForm(nullptr);
        bool freed = false;
        // Both handlers refer to locals of this pass, so the form must be gone before the pass
        // ends: either Close frees it or the delete below does.
        form->OnDestroy = [&](TObject*) { freed = true; };
        form->OnClose = [&](TObject*, TCloseAction& action) { action = c.Action; };
        form->Show();
        // Kept apart from the form, because after Close the form may no longer exist while the
        // handle can still be tested.
        HWND wnd = form->GetHandle();
        form->Close();
        // From here on the form pointer may be used only when the case says that the form was not
        // freed.
        test_driver::PumpUntilIdle();
        EXPECT_EQ(freed, c.Freed) << c.What;
        EXPECT_EQ(IsWindow(wnd) != FALSE, !c.Freed) << c.What;
        if (!c.Freed) {
            EXPECT_EQ(IsWindowVisible(wnd) != FALSE, c.Visible) << c.What;
            EXPECT_EQ(IsIconic(wnd) != FALSE, c.Iconic) << c.What;
            delete form;
        }
    }
}

TEST_F(Forms, CloseQueryCanRefuseAndClosingTheMainFormEndsTheLoop)
{
    TForm* main = nullptr;
    Application()->CreateForm(main);
    ASSERT_EQ(Application()->GetMainForm(), main);
    bool allow = false;
    // The handler reads allow through a reference, so the same handler refuses the first close and
    // accepts the second once the variable is changed.
    main->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
    main->Show();
    main->Close();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(main->GetHandle()));
    EXPECT_FALSE(Application()->Terminated());

    allow = true;
    // Run does not return until the loop ends, so the close has to be queued before it and happens
    // inside the loop.
    test_driver::QueueIdleAction([&] { main->Close(); });
    Application()->Run();
    EXPECT_TRUE(Application()->Terminated());
}

TEST_F(Forms, ActiveControlMustBeAbleToTakeTheFocus)
{
    auto* form = new TForm(nullptr);
    auto* first = new TFocusBox(form);
    first->SetParent(form);
    auto* second = new TFocusBox(form);
    second->SetLeft(100);
    second->SetParent(form);
    form->Show();
    test_driver::PumpUntilIdle();

    // The form is already showing, so choosing the active control moves the real focus at once.
    form->SetActiveControl(second);
    EXPECT_EQ(GetFocus(), second->GetHandle());
    EXPECT_EQ(form->GetActiveControl(), second);

    second->SetVisible(false);
    // Being on the form is not enough: a hidden control can't take the focus and is refused.
    EXPECT_THROW(form->SetActiveControl(second), EInvalidOperation);
    // This box has neither owner nor parent, so it belongs to no form, and the test must delete it
    // itself.
    auto* stranger = new TFocusBox(nullptr);
    EXPECT_THROW(form->SetActiveControl(stranger), EInvalidOperation);
    delete stranger;

    // A control that sends the focus elsewhere as it is entered refuses to become active.
    second->SetVisible(true);
    // Moves the focus away in the middle of second's own focus change. Both the form and the
    // window system must then agree on first.
    second->OnEnter = [&](TObject*) { first->SetFocus(); };
    second->SetFocus();
    EXPECT_EQ(form->GetActiveControl(), first);
    EXPECT_EQ(GetFocus(), first->GetHandle());
    delete form;
}

// Deleting the focused edit, on the form itself or inside a panel that is deleted with it, must
// leave neither the form nor the screen naming the freed control.
TEST_F(Forms, DeletingTheFocusedControlLeavesNoActiveControlBehind)
{
    for (const bool insidePanel : {false, true}) {
        SCOPED_TRACE(insidePanel ? "edit inside a deleted panel" : "edit on the form");
        auto* form = new TForm(nullptr);
        auto* panel = new TPanel(form);
        panel->SetParent(form);
        auto* edit = new TEdit(form);
        // The form owns the edit in both passes; only the parent differs. In the second pass the
        // edit goes because its parent panel is deleted, not because its owner is.
        edit->SetParent(insidePanel ? static_cast<TWinControl*>(panel) : form);
        form->Show();
        test_driver::PumpUntilIdle();
        edit->SetFocus();
        ASSERT_EQ(Screen()->ActiveControl(), edit);

        TWinControl* doomed = insidePanel ? static_cast<TWinControl*>(panel) : edit;
        delete doomed;
        EXPECT_EQ(form->GetActiveControl(), nullptr);
        // The edit is already freed, so its pointer serves only as an address to compare. The
        // screen may name another control at this point; it must name none once the form itself is
        // gone.
        EXPECT_NE(Screen()->ActiveControl(), static_cast<TWinControl*>(edit));
        test_driver::PumpUntilIdle();

        form->Close();
        test_driver::PumpUntilIdle();
        delete form;
        EXPECT_EQ(Screen()->ActiveControl(), nullptr);
    }
}

TEST_F(Forms, BorderStylesAndPositionsShapeTheWindow)
{
    // The style bits that must all be present, those that must all be absent, and the extended
    // bits that must be present for one border style.
    struct Case
    {
        TFormBorderStyle Border;
        DWORD Wanted;
        DWORD Unwanted;
        DWORD WantedEx;
    };
    const Case cases[] = {
        {bsNone, WS_POPUP, WS_CAPTION | WS_THICKFRAME, 0},
        {bsSingle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_THICKFRAME, 0},
        {bsSizeable, WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, 0, 0},
        {bsDialog, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_DLGMODALFRAME},
        {bsToolWindow, WS_CAPTION, WS_THICKFRAME | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW},
        {bsSizeToolWin, WS_CAPTION | WS_THICKFRAME, WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW},
    };
    for (const Case& c : cases) {
        auto* form = new TForm(nullptr);
        form->SetBorderStyle(c.Border);
        // GetHandle creates the window without showing the form, which is enough to read its
        // styles.
        const DWORD style = DWORD(GetWindowLong(form->GetHandle(), GWL_STYLE));
        const DWORD exStyle = DWORD(GetWindowLong(form->GetHandle(), GWL_EXSTYLE));
        // Compared with the whole mask and not just with zero, because WS_CAPTION is made of two
        // bits, and one of them alone is only a border.
        EXPECT_EQ(style & c.Wanted, c.Wanted) << BorderStyleInfo.Names.begin()[c.Border];
        EXPECT_EQ(style & c.Unwanted, 0u) << BorderStyleInfo.Names.begin()[c.Border];
        EXPECT_EQ(exStyle & c.WantedEx, c.WantedEx) << BorderStyleInfo.Names.begin()[c.Border];
        EXPECT_EQ(style & WS_CHILD, 0u);
        delete form;
    }

    auto* centred = new TForm(nullptr);
    centred->SetBounds(0, 0, 200, 100);
    centred->SetPosition(poScreenCenter);
    centred->SetFormStyle(fsStayOnTop);
    centred->Show();
    const TRect area = Screen()->WorkAreaRect();
    // Half of the free space goes on each side: on a work area 800 wide starting at 0, a form 200
    // wide would open at 300.
    EXPECT_EQ(centred->GetLeft(), area.Left + (area.Width() - 200) / 2);
    EXPECT_EQ(centred->GetTop(), area.Top + (area.Height() - 100) / 2);
    EXPECT_NE(GetWindowLong(centred->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    delete centred;
}

// Forms placed by default step down and to the right, one after another; a form that would
// reach past the work area there starts the cascade again at its corner.
TEST_F(Forms, DefaultPlacedFormsCascadeWithinTheWorkArea)
{
    const TRect area = Screen()->WorkAreaRect();
    // Eight small forms go first, then two as large as the work area, which fit only at its
    // corner.
    constexpr int kSmall = 8;
    std::vector<TForm*> forms;
    for (int i = 0; i < kSmall + 2; ++i) {
        auto* form = new TForm(nullptr);
        const bool whole = i >= kSmall;
        form->SetBounds(0, 0, whole ? area.Width() : 300, whole ? area.Height() : 200);
        // The two default positions alternate, so both kinds must take their places from the same
        // cascade.
        form->SetPosition(i % 2 == 0 ? poDefault : poDefaultPosOnly);
        form->Show();
        // All the forms stay open until every one is placed, so none gives up its place early.
        forms.push_back(form);
    }
    // Problems are collected as text and reported after the forms are deleted, so one failure
    // message lists every misplaced form.
    std::vector<std::string> failures;
    const TPoint corner{area.Left, area.Top};
    for (int i = 0; i < int(forms.size()); ++i) {
        const TForm* form = forms[std::size_t(i)];
        const TPoint place{form->GetLeft(), form->GetTop()};
        const std::string what = "form " + std::to_string(i) + " at " + std::to_string(place.X) + "," +
                                 std::to_string(place.Y);
        if (place.X < area.Left || place.Y < area.Top || place.X + form->GetWidth() > area.Right ||
            place.Y + form->GetHeight() > area.Bottom)
            failures.push_back(what + ": beyond the work area");
        // The first form has no predecessor to compare with, and the two large ones are checked
        // only against the work area. A small form must open 22 right of and 22 below the one
        // before it, say from 22,22 to 44,44, or else back at the corner.
        if (i > 0 && i < kSmall) {
            const TForm* before = forms[std::size_t(i - 1)];
            const TPoint stepped{before->GetLeft() + 22, before->GetTop() + 22};
            if (place != stepped && place != corner)
                failures.push_back(what + ": not the next step of the cascade");
        }
    }
    for (TForm* form : forms)
        delete form;
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

// A form opens wholly on the work area of a small screen: one larger than it shrinks to it, one
// asked to open near its edge (a dialog at a click point) or centred beyond it is moved onto it.
TEST_F(Forms, FormsOpenWhollyOnTheWorkArea)
{
    const TRect area = Screen()->WorkAreaRect();
    struct Case { TPosition Position; TRect Asked; TRect Expected; };
    // The first two cases need a work area smaller than 1106 by 750, so the form shrinks to fill
    // it. The third asks for 50 pixels from the right edge with a width of 300, so it moves 250 to
    // the left; its bottom moves up in the same way. The fourth is pushed right to the edge and
    // keeps its top. The fifth is 100 too tall, so it loses that height and starts at the top. The
    // last already fits and must stay untouched.
    const Case cases[] = {
        {poScreenCenter, Bounds(0, 0, 1106, 750), area},
        {poDesigned, Bounds(0, 0, 1106, 750), area},
        {poDesigned, Bounds(area.Right - 50, area.Bottom - 40, 300, 200),
         Bounds(area.Right - 300, area.Bottom - 200, 300, 200)},
        {poDesigned, Bounds(area.Left - 100, area.Top + 10, 300, 200), Bounds(area.Left, area.Top + 10, 300, 200)},
        {poMainFormCenter, Bounds(0, 0, 300, area.Height() + 100), Bounds(area.Left + (area.Width() - 300) / 2, area.Top, 300, area.Height())},
        {poDesigned, Bounds(40, 30, 300, 200), Bounds(40, 30, 300, 200)},
    };
    for (const Case& c : cases) {
        auto* form = new TForm(nullptr);
        form->SetPosition(c.Position);
        form->SetBounds(c.Asked.Left, c.Asked.Top, c.Asked.Width(), c.Asked.Height());
        form->Show();
        EXPECT_EQ(form->GetBoundsRect(), c.Expected)
            << "asked " << c.Asked.Left << "," << c.Asked.Top << " " << c.Asked.Width() << "x" << c.Asked.Height();
        delete form;
    }
}

TEST_F(Forms, HiddenOffScreenFormAndChildFormsWork)
{
    // The tiny form parked off the screen, as a message target.
    auto* hidden = new TForm(nullptr);
    // This frameless form lies wholly off the screen and must keep its place, unlike the forms in
    // the test above that are moved onto the work area.
    hidden->SetBorderStyle(bsNone);
    hidden->SetBounds(-100, -100, 10, 10);
    hidden->Show();
    TRect rect{};
    GetWindowRect(hidden->GetHandle(), &rect);
    EXPECT_EQ(rect, Rect(-100, -100, -90, -90));
    EXPECT_TRUE(IsWindowVisible(hidden->GetHandle()));

    // A form inside another form's client area is a child window there.
    auto* host = new TForm(nullptr);
    host->SetBounds(100, 100, 300, 200);
    host->Show();
    auto* inner = new TForm(nullptr);
    inner->SetBorderStyle(bsNone);
    inner->SetBounds(10, 20, 80, 50);
    // The parent is set before Show, so the form is already inside its host when it is first
    // shown.
    inner->SetParent(host);
    inner->Show();
    ASSERT_TRUE(inner->HandleAllocated());
    EXPECT_EQ(GetParent(inner->GetHandle()), host->GetHandle());
    EXPECT_NE(GetWindowLong(inner->GetHandle(), GWL_STYLE) & WS_CHILD, 0);
    // Compared through client coordinates, because the host has a frame: 10,20 counts from the
    // corner of its client area, not of its window.
    EXPECT_EQ(inner->ClientToScreen(TPoint{0, 0}), host->ClientToScreen(TPoint{10, 20}));
    // Showing a child form does not take the activation from its host.
    EXPECT_EQ(GetActiveWindow(), host->GetHandle());
    delete host;
    delete hidden;
}

// A frameless form that draws its own caption strip: the top 20 pixels answer HTCAPTION, so
// pressing there and dragging moves the window.
class TCaptionlessForm : public TForm
{
public:
    explicit TCaptionlessForm(TComponent* owner) : TForm(owner) { SetBorderStyle(bsNone); }
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_NCHITTEST) {
            // The inherited answer comes first, and only a client hit in the strip is changed, so
            // any other answer passes through as it is.
            TForm::WndProc(message);
            // The message packs screen coordinates as signed 16-bit halves. Without the SmallInt
            // casts a point at x -10, left of the main screen, would read as 65526.
            const TPoint client = ScreenToClient(TPoint{SmallInt(LOWORD(message.LParam)), SmallInt(HIWORD(message.LParam))});
            if (message.Result == HTCLIENT && client.Y < 20)
                message.Result = HTCAPTION;
            return;
        }
        if (message.Msg == WM_NCLBUTTONDOWN)
            ++CaptionPresses;
        // The press is counted and then passed on, since the inherited handling is what starts the
        // move.
        TForm::WndProc(message);
    }
    int CaptionPresses = 0;

protected:
    void Paint() override
    {
        // Fills rows 0 to 19, the same 20 rows that the hit test above calls caption; the two have
        // to change together.
        GetCanvas()->GetBrush()->SetColor(clNavy);
        GetCanvas()->FillRect(Rect(0, 0, GetClientWidth(), 20));
    }
};

TEST_F(Forms, FramelessFormMovesByItsOwnCaption)
{
    auto* form = new TCaptionlessForm(nullptr);
    form->SetBounds(100, 100, 200, 120);
    form->Show();
    test_driver::PumpUntilIdle();
    // The form has no frame and starts at 100,100, so this screen point is 50,5 inside it, within
    // the strip.
    EXPECT_EQ(test_driver::ReadPixel(TPoint{150, 105}), ColorToRGB(clNavy));

    // The body is an ordinary client area: dragging there leaves the window where it is.
    test_driver::Drag(TPoint{150, 160}, TPoint{190, 190});
    EXPECT_EQ(form->GetLeft(), 100);
    EXPECT_EQ(form->CaptionPresses, 0);

    // Pressed on the strip and dragged by 30,20, so the corner goes from 100,100 to 130,120.
    test_driver::Drag(TPoint{150, 105}, TPoint{180, 125});
    EXPECT_EQ(form->CaptionPresses, 1);
    TRect rect{};
    GetWindowRect(form->GetHandle(), &rect);
    EXPECT_EQ(rect.TopLeft(), (TPoint{130, 120}));
    // The window was moved by the window system and not through the form, so the form's own bounds
    // must have followed.
    EXPECT_EQ(form->GetBoundsRect(), rect);
    delete form;
}

// --- Modal loops ------------------------------------------------------------------------------

TEST_F(Forms, ShowModalAnswersByButtonEscapeAndCloseBox)
{
    TForm* main = nullptr;
    Application()->CreateForm(main);
    main->Show();
    // One way of answering a dialog: the action to take while it is up and the result ShowModal
    // should return.
    struct Case
    {
        const char* What;
        std::function<void(TForm*)> Act;
        TModalResult Expected;
    };
    const Case cases[] = {
        {"result set by a handler", [](TForm* dialog) { dialog->SetModalResult(mrOk); }, mrOk},
        {"Escape", [](TForm*) { form_test_driver::PressKey(VK_ESCAPE); }, mrCancel},
        {"close box", [](TForm* dialog) { SendMessage(dialog->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0); }, mrCancel},
        {"Close", [](TForm* dialog) { dialog->Close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        auto* dialog = new TForm(nullptr);
        dialog->SetBorderStyle(bsDialog);
        bool mainDisabled = false;
        bool wasModal = false;
        // Queued before ShowModal, which blocks, so it runs inside the modal loop. The main
        // window's state has to be read there, because it is enabled again by the time ShowModal
        // returns.
        test_driver::QueueIdleAction([&] {
            mainDisabled = !IsWindowEnabled(main->GetHandle());
            wasModal = dialog->FormState().Contains(fsModal);
            c.Act(dialog);
            // A way that failed to answer ends the loop with a result the case does not expect.
            if (dialog->FormState().Contains(fsModal) && dialog->GetModalResult() == mrNone)
                dialog->SetModalResult(mrAbort);
        });
        EXPECT_EQ(dialog->ShowModal(), c.Expected) << c.What;
        EXPECT_TRUE(mainDisabled) << c.What;
        EXPECT_TRUE(wasModal) << c.What;
        // However it was answered, the dialog is only hidden and no longer modal. It still exists,
        // so the test can question it and must delete it.
        EXPECT_FALSE(dialog->FormState().Contains(fsModal)) << c.What;
        EXPECT_FALSE(IsWindowVisible(dialog->GetHandle())) << c.What;
        EXPECT_TRUE(IsWindowEnabled(main->GetHandle())) << c.What;
        EXPECT_EQ(GetActiveWindow(), main->GetHandle()) << c.What;
        delete dialog;
    }
    // A visible form cannot become modal.
    EXPECT_THROW(main->ShowModal(), EInvalidOperation);
}

// Enter clicks the button that has the focus; the Default one answers it only while the focus is
// on something that is not a button. A dialog whose "New" button took Enter as "OK" chose for the
// user what the user had not chosen.
TEST_F(Forms, EnterClicksTheFocusedButtonAndTheDefaultOneOnlyWhenNoButtonHasTheFocus)
{
    TForm* main = nullptr;
    Application()->CreateForm(main);
    main->Show();
    // Which control has the focus when Enter is pressed, and what should follow. An Expected of
    // mrNone means that the key must not answer the dialog.
    struct Case
    {
        const char* What;
        int Focused;  // 0 the edit, 1 New, 2 OK, 3 Cancel
        TModalResult Expected;
        int NewClicks;
    };
    const Case cases[] = {
        {"the edit", 0, mrOk, 0},
        {"New", 1, mrNone, 1},
        {"OK", 2, mrOk, 0},
        {"Cancel", 3, mrCancel, 0},
    };
    for (const Case& c : cases) {
        auto* dialog = new TForm(nullptr);
        auto* edit = new TEdit(dialog);
        edit->SetParent(dialog);
        TButton* buttons[3] = {};
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new TButton(dialog);
            buttons[i]->SetParent(dialog);
            // Buttons 75 wide start at 10, 90 and 170, so they don't overlap.
            buttons[i]->SetBounds(10 + 80 * i, 50, 75, 25);
        }
        int newClicks = 0;
        buttons[0]->OnClick = [&newClicks](TObject*) { ++newClicks; };
        // OK is the default button and Cancel the cancel button; New has no modal result, so
        // clicking it only counts.
        buttons[1]->SetDefault(true);
        buttons[1]->SetModalResult(mrOk);
        buttons[2]->SetCancel(true);
        buttons[2]->SetModalResult(mrCancel);
        // The edit is 0 and the buttons follow from 1, hence the index one lower.
        TWinControl* focused = c.Focused == 0 ? static_cast<TWinControl*>(edit) : buttons[c.Focused - 1];
        test_driver::QueueIdleAction([&] {
            focused->SetFocus();
            test_driver::PumpUntilIdle();
            form_test_driver::PressKey(VK_RETURN);
            // If Enter did not answer the dialog, this ends the loop; otherwise ShowModal would
            // never return.
            if (dialog->FormState().Contains(fsModal) && dialog->GetModalResult() == mrNone)
                dialog->SetModalResult(mrAbort);
        });
        const TModalResult result = dialog->ShowModal();
        // With New focused, Enter adds one click and leaves the result at mrNone, the action above
        // then sets mrAbort, and that is what ShowModal returns. A result of mrOk here would mean
        // that the default button had taken the key.
        EXPECT_EQ(result, c.Expected == mrNone ? mrAbort : c.Expected) << c.What;
        EXPECT_EQ(newClicks, c.NewClicks) << c.What;
        delete dialog;
    }
}

TEST_F(Forms, AfterAModalFormAPopupHiddenMeanwhileGivesTheActivationToItsOwner)
{
    // A ribbon's minimised tab shows its groups in a popup; a command there opens a dialog, and
    // the popup closes. The activation must not come back to it, hidden, with the focus: it goes
    // to the popup's owner, or to the main form when no window owns the popup (a drop-down on the
    // desktop), rather than to no window at all.
    TForm* main = nullptr;
    Application()->CreateForm(main);
    main->Show();
    WNDCLASS wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "ModalTestPopup";
    RegisterClass(&wc);
    // The popup is a plain window and not a form. In the first pass the main form owns it, in the
    // second nothing does, and the activation must reach the main form both times.
    for (const bool owned : {true, false}) {
        const HWND popup = CreateWindowEx(0, "ModalTestPopup", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 60,
                                          owned ? main->GetHandle() : nullptr, nullptr, nullptr, nullptr);
        // Makes the popup the active window when the dialog opens, so it is the one a modal loop
        // would naturally return to.
        SetActiveWindow(popup);
        ASSERT_EQ(GetActiveWindow(), popup) << owned;
        auto* dialog = new TForm(nullptr);
        test_driver::QueueIdleAction([&] {
            // Hidden while the dialog is still up, so by the end of the loop the earlier active
            // window can no longer take the activation.
            ShowWindow(popup, SW_HIDE);
            dialog->SetModalResult(mrOk);
        });
        EXPECT_EQ(dialog->ShowModal(), mrOk) << owned;
        EXPECT_EQ(GetActiveWindow(), main->GetHandle()) << owned;
        EXPECT_FALSE(IsWindowVisible(popup)) << owned;
        // Having no focus at all is accepted; a hidden window holding it is not.
        EXPECT_TRUE(GetFocus() == nullptr || IsWindowVisible(GetFocus())) << owned;
        delete dialog;
        DestroyWindow(popup);
    }
}

TEST_F(Forms, ModalLoopsNestThreeDeepAndPassTheQuitOutwards)
{
    TForm* main = nullptr;
    Application()->CreateForm(main);
    main->Show();
    TForm* dialogs[3] = {new TForm(nullptr), new TForm(nullptr), new TForm(nullptr)};
    TModalResult results[3] = {mrNone, mrNone, mrNone};
    std::vector<bool> enabledWhileNested;
    // Each action runs in the loop opened before it: the first in dialog 0's loop opens dialog 1,
    // the second in dialog 1's loop opens dialog 2, and the third runs in the innermost loop with
    // all three up.
    test_driver::QueueIdleAction([&] { results[1] = dialogs[1]->ShowModal(); });
    test_driver::QueueIdleAction([&] { results[2] = dialogs[2]->ShowModal(); });
    test_driver::QueueIdleAction([&] {
        for (HWND wnd : {main->GetHandle(), dialogs[0]->GetHandle(), dialogs[1]->GetHandle(), dialogs[2]->GetHandle()})
            enabledWhileNested.push_back(IsWindowEnabled(wnd) != FALSE);
        // The innermost loop meets this quit first. It has to end and hand the message on, or the
        // loops outside it would keep waiting.
        PostQuitMessage(7);
    });
    results[0] = dialogs[0]->ShowModal();

    // A quit answers none of the dialogs, so each ShowModal reports mrCancel.
    for (TModalResult result : results)
        EXPECT_EQ(result, mrCancel);
    // Only the innermost dialog took input while all three were up.
    EXPECT_EQ(enabledWhileNested, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(Application()->Terminated());
    // The quit is waiting for the outermost loop, and every window is enabled again.
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The exit code must come through all three loops unchanged.
    EXPECT_EQ(msg.wParam, 7u);
    // The quit was passed on once and not piled up by each loop.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_TRUE(IsWindowEnabled(main->GetHandle()));
    for (TForm* dialog : dialogs) {
        EXPECT_TRUE(IsWindowEnabled(dialog->GetHandle()));
        delete dialog;
    }
}

TEST_F(Forms, ModalLoopRestoresTheWindowsWhenAnExceptionPasses)
{
    TForm* main = nullptr;
    Application()->CreateForm(main);
    main->Show();
    auto* dialog = new TForm(nullptr);
    // Thrown inside the modal loop, so the exception leaves through ShowModal, which must undo its
    // changes on the way out.
    test_driver::QueueIdleAction([] { throw EInvalidOperation("broken"); });
    EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
    EXPECT_TRUE(IsWindowEnabled(main->GetHandle()));
    EXPECT_FALSE(dialog->FormState().Contains(fsModal));
    EXPECT_FALSE(IsWindowVisible(dialog->GetHandle()));
    // And the dialog can be shown modally again.
    test_driver::QueueIdleAction([&] { dialog->SetModalResult(mrYes); });
    EXPECT_EQ(dialog->ShowModal(), mrYes);
    delete dialog;
}

TEST_F(Forms, KeyPreviewLetsTheFormSeeKeysFirst)
{
    auto* form = new TForm(nullptr);
    auto* box = new TFocusBox(form);
    box->SetParent(form);
    form->SetActiveControl(box);
    std::vector<std::string> seen;
    // The key comes by reference, and setting it to 0 swallows it, so the focused box never hears
    // of Q.
    form->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        seen.push_back("form");
        if (key == 'Q')
            key = 0;
    };
    box->OnKeyDown = [&](TObject*, Word&, TShiftState) { seen.push_back("box"); };
    form->Show();
    test_driver::PumpUntilIdle();

    form_test_driver::PressKey('A');
    // Without key preview the form's handler stays silent although it is set.
    EXPECT_EQ(seen, std::vector<std::string>{"box"});
    seen.clear();
    form->SetKeyPreview(true);
    form_test_driver::PressKey('A');
    form_test_driver::PressKey('Q');  // swallowed by the form
    // A is seen by the form and then by the box; Q is seen by the form alone.
    EXPECT_EQ(seen, (std::vector<std::string>{"form", "box", "form"}));
    delete form;
}

}  // namespace

// The Forms alias from the unnamed namespace above is still visible here, as it is the same source
// file.
TEST_F(Forms, DescriptionOfAFormListsItsComponentsWithoutParentsBeforeItsControls)
{
    auto* form = new TForm(nullptr);
    form->SetName("Dialog");
    // A timer is no control and has no parent, so it can reach the description only through its
    // owner, the form.
    auto* timer = new TTimer(form);
    timer->SetName("Ticker");
    auto* edit = new TEdit(form);
    edit->SetName("NameEdit");
    edit->SetParent(form);
    // Without an owner nothing else frees this timer, so the test deletes it below.
    auto* orphan = new TTimer(nullptr);  // not the form's: never written
    orphan->SetName("Elsewhere");

    const AnsiString text = WriteComponentText(form);
    const auto timerAt = text.find("object Ticker: TTimer");
    const auto editAt = text.find("object NameEdit: TEdit");
    ASSERT_NE(timerAt, AnsiString::npos) << text;
    ASSERT_NE(editAt, AnsiString::npos) << text;
    EXPECT_LT(timerAt, editAt);
    EXPECT_EQ(text.find("Elsewhere"), AnsiString::npos);
    // The first and the last match are at the same place only when there is exactly one.
    EXPECT_EQ(text.find("object Ticker"), text.rfind("object Ticker")) << "written once";
    delete orphan;
    delete form;
}

TEST_F(Forms, WindowStateFollowsMinimisingAndRestoringFromOutside)
{
    // The title bar's buttons and the desktop go through the window's system commands, not the
    // form: WindowState must still tell what the window is.
    auto* form = new TForm(nullptr);
    form->SetBounds(40, 30, 300, 200);
    form->Show();
    // SendMessage returns after the window has handled the command, so the state can be read
    // without pumping.
    SendMessage(form->GetHandle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(form->GetHandle()));
    EXPECT_EQ(form->GetWindowState(), wsMinimized);
    SendMessage(form->GetHandle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(form->GetWindowState(), wsNormal);
    // Restoring must bring back the size from before, not only the state.
    EXPECT_EQ(form->GetWidth(), 300);
    SendMessage(form->GetHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(form->GetWindowState(), wsMaximized);
    delete form;

    // A hidden form's window state is what it will be shown in, whatever its window hears.
    auto* hidden = new TForm(nullptr);
    // Set before any window exists, so the form has to remember it until it is shown.
    hidden->SetWindowState(wsMaximized);
    hidden->HandleNeeded();
    // HandleNeeded made the window without showing it, and this resizes it behind the form's back.
    // The form must not take the new size as a sign that it is back to normal.
    SetWindowPos(hidden->GetHandle(), nullptr, 0, 0, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(hidden->GetWindowState(), wsMaximized);
    hidden->Show();
    // The remembered state, not the 120 by 80 size set in between, decides how the window appears.
    EXPECT_TRUE(IsZoomed(hidden->GetHandle()));
    delete hidden;
}
