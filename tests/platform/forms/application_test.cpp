/*
 * Checks the application object and the services that hang on its message loop: message dispatch,
 * timers, exception reports, message boxes, worker threads, hints, cursors, help and windows bound
 * to an object's method. Timers and hints run on a virtual clock that moves when a test advances
 * it, and mouse and key input comes from the drivers. A modal box does not return until it is
 * answered, so the answer is queued before the box is opened. Some settings, such as the timer
 * capacity and the cancelled state of Synchronize, are global, so a test that changes them puts
 * them back.
 */
#include "tests/platform/forms/forms_app_test_support.h"

#include "platform/user/cursors.h"
#include "platform/user/help.h"
#include "platform/user/virtual_keys.h"

#include <atomic>
#include <string>
#include <thread>

namespace
{
using Application_ = FormsAppTest;

// A form whose class table answers the program's private start-up message.
class TPrivateMessageForm : public TForm
{
    DECLARE_CLASS(TPrivateMessageForm, TForm)

public:
    explicit TPrivateMessageForm(TComponent* owner) : TForm(owner) {}
    // The LParam of each handled message in order of arrival, so a test can tell the messages
    // apart and see their order.
    std::vector<LPARAM> Received;

private:
    // Reached through the class table, not by a direct call. The Result set here is what
    // SendMessage returns to its caller; for a posted message nobody reads it.
    void WMUserOne(TMessage& message)
    {
        Received.push_back(message.LParam);
        message.Result = 1;
    }
    // Describe takes the address of the private WMUserOne, which compiles only with this
    // friendship.
    friend struct ClassDescription<TPrivateMessageForm>;
};
}  // namespace

template <>
void ClassDescription<TPrivateMessageForm>::Describe(TClassTables& t)
{
    // Binds the message number to the handler. Without this entry WM_USER + 1 would not reach
    // WMUserOne and Received would stay empty.
    t.Message(WM_USER + 1, &TPrivateMessageForm::WMUserOne);
}
IMPLEMENT_CLASS(TPrivateMessageForm)

namespace
{
TEST_F(Application_, PostedPrivateMessagesReachTheFormThroughTheLoop)
{
    auto* form = new TPrivateMessageForm(nullptr);
    form->Show();
    PostMessage(form->GetHandle(), WM_USER + 1, 0, 11);
    PostMessage(form->GetHandle(), WM_USER + 1, 0, 22);
    EXPECT_TRUE(form->Received.empty());  // posted, not sent
    // Posted messages wait in the queue until the loop runs; then 11 and 22 are dispatched in the
    // order they were posted.
    Application()->ProcessMessages();
    EXPECT_EQ(form->Received, (std::vector<LPARAM>{11, 22}));
    // A sent message skips the queue: the handler has already run when SendMessage returns, and
    // the 1 is its message.Result.
    EXPECT_EQ(SendMessage(form->GetHandle(), WM_USER + 1, 0, 33), 1);
    delete form;
}

TEST_F(Application_, OnMessageSeesMessagesFirstAndCanSwallowThem)
{
    auto* form = new TPrivateMessageForm(nullptr);
    form->Show();
    // The handler assigns handled for each message it sees, so it is false for all but WM_USER + 1
    // with lParam 1. That message goes no further, while the one with lParam 2 is dispatched as
    // usual.
    Application()->OnMessage = [](MSG& msg, bool& handled) { handled = msg.message == WM_USER + 1 && msg.lParam == 1; };
    PostMessage(form->GetHandle(), WM_USER + 1, 0, 1);
    PostMessage(form->GetHandle(), WM_USER + 1, 0, 2);
    Application()->ProcessMessages();
    EXPECT_EQ(form->Received, std::vector<LPARAM>{2});
    delete form;
}

TEST_F(Application_, TimerTicksOnTheVirtualClockWhileEnabled)
{
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(100);
    // The lambda captures ticks by reference, so the count must outlive the timer's last tick.
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    EXPECT_TRUE(timer.Running());
    // One advance covers many intervals: 1000 / 100 gives 10 ticks, none of them merged.
    test_driver::AdvanceClock(1000);
    EXPECT_EQ(ticks, 10);

    // Disabled: no ticks. Enabling again starts a fresh interval.
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Running());
    test_driver::AdvanceClock(500);
    EXPECT_EQ(ticks, 10);
    // Moves the clock to 1550, off the old 100 ms grid. A timer that kept its old phase would tick
    // at 1600, within the 99 ms advanced below; a fresh interval started at 1550 ends at 1650.
    test_driver::AdvanceClock(50);
    timer.SetEnabled(true);
    test_driver::AdvanceClock(99);
    EXPECT_EQ(ticks, 10);
    test_driver::AdvanceClock(1);
    EXPECT_EQ(ticks, 11);

    // No interval or no handler: no window timer at all.
    timer.SetInterval(0);
    EXPECT_FALSE(timer.Running());
    timer.SetInterval(100);
    timer.SetOnTimer(nullptr);
    EXPECT_FALSE(timer.Running());
}

TEST_F(Application_, TimerWithoutTimersLeftRaisesOutOfResources)
{
    TTimer timer(nullptr);
    // Capacity equal to the number in use leaves no free timer. The TTimer above has no handler
    // yet, so it has not asked for one; setting the handler is what makes it ask and fail.
    SetTimerCapacity(ActiveTimerCount());
    try {
        timer.SetOnTimer([](TObject*) {});
        ADD_FAILURE() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Not enough timers available");
    }
    // The capacity is global, so it is restored before the test ends; otherwise later tests could
    // not start timers.
    SetTimerCapacity(kDefaultTimerCapacity);
    EXPECT_FALSE(timer.Running());
}

TEST_F(Application_, TimerExceptionGoesToTheApplicationAndTicksGoOn)
{
    TTimer timer(nullptr);
    int ticks = 0;
    std::vector<AnsiString> reported;
    // With OnException set, an exception that leaves an event handler is passed here, with the
    // component that raised the event as sender.
    Application()->OnException = [&](TObject* sender, const Exception& e) {
        EXPECT_EQ(sender, &timer);
        reported.push_back(e.Message());
    };
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject*) {
        if (++ticks == 1)
            throw EConvertError("bad tick");
    });
    // Ticks fall at 10, 20 and 30. The first one throws, and the count of 3 shows that the
    // exception did not stop the timer.
    test_driver::AdvanceClock(30);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(reported, std::vector<AnsiString>{"bad tick"});
}

TEST_F(Application_, HandleExceptionShowsAMessageBoxTheDriverAnswers)
{
    // The title is set before the error happens because it becomes the caption of the error box.
    Application()->SetTitle("Справочник"_cp);
    TForm* main = nullptr;
    Application()->CreateForm(main);
    auto* panel = new TPanel(main);
    panel->SetBounds(0, 0, 100, 50);
    panel->SetParent(main);
    int clicks = 0;
    panel->OnClick = [&](TObject*) {
        ++clicks;
        throw EConvertError("'abc' is not a valid integer value");
    };
    main->Show();

    // Queued before the click: the panel's handler throws inside Click, and the error box opens
    // and waits there.
    form_test_driver::AnswerMessageBox(mrOk);
    form_test_driver::Click(panel);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    // The thrown text has no full stop at its end; the box adds one.
    EXPECT_EQ(ShownMessageBoxes()[0].Text, "'abc' is not a valid integer value.");
    EXPECT_EQ(ShownMessageBoxes()[0].Caption, "Справочник"_cp);
    EXPECT_EQ(ShownMessageBoxes()[0].Buttons, std::vector<AnsiString>{"ОК"_cp});
    EXPECT_EQ(ShownMessageBoxes()[0].Result, mrOk);
    // The loop goes on: the next click is handled too, and EAbort stays silent.
    panel->OnClick = [&](TObject*) {
        ++clicks;
        Abort();
    };
    test_driver::AdvanceClock(GetDoubleClickTime() + 1);  // a second click, not a double click
    form_test_driver::Click(panel);
    EXPECT_EQ(clicks, 2);
    // Abort() raises EAbort, which ends the handler without a report, so the count of boxes stays
    // at 1 although clicks went up to 2.
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
    // A modal box disables the other windows while it is up. The main form must be enabled again
    // afterwards, or it would take no more input.
    EXPECT_TRUE(IsWindowEnabled(main->GetHandle()));
}

TEST_F(Application_, MessageDialogsAnswerByButtonKeysAndQueuedAnswers)
{
    struct Case
    {
        const char* What;
        // Opens the box and returns its result. ShowMessage returns nothing, so its case reads the
        // result from the last entry in ShownMessageBoxes.
        std::function<TModalResult()> Show;
        std::function<void()> Act;  // while the dialog is up; empty: a queued answer
        TModalResult Expected;
    };
    // Each case answers in a different way. With MB_DEFBUTTON2 on a Yes/No box the second button,
    // No, has the focus, so Enter gives mrNo. Escape gives Cancel where there is such a button,
    // and OK where OK is the only one.
    const Case cases[] = {
        {"queued answer", [] { form_test_driver::AnswerMessageBox(mrNo); return MessageDlg("Сохранить?"_cp, mtConfirmation, mbYesNoCancel, 0); },
         nullptr, mrNo},
        {"button found and clicked", [] { return MessageDlg("Удалить?"_cp, mtWarning, mbYesNoCancel, 0); },
         [] { EXPECT_TRUE(form_test_driver::ClickMessageBoxButton(mrYes)); }, mrYes},
        {"Escape is Cancel", [] { return MessageDlg("x", mtError, mbOKCancel, 0); },
         [] { form_test_driver::PressKey(VK_ESCAPE); }, mrCancel},
        {"Enter takes the second default", [] { return TModalResult(ShowMessageBox("q", "c", MB_YESNO | MB_DEFBUTTON2)); },
         [] { form_test_driver::PressKey(VK_RETURN); }, mrNo},
        {"Escape on a lone OK is OK", [] { ShowMessage("done"); return ShownMessageBoxes().back().Result; },
         [] { form_test_driver::PressKey(VK_ESCAPE); }, mrOk},
    };
    for (const Case& c : cases) {
        // An empty std::function tests false. Act is queued ahead of the fallback below, so it
        // gets the first chance to answer.
        if (c.Act)
            test_driver::QueueIdleAction(c.Act);
        // A way that failed to answer ends the dialog with a result no case expects.
        test_driver::QueueIdleAction([] {
            if (TCustomForm* dialog = form_test_driver::FindForm("MessageDialog"))
                dialog->SetModalResult(mrAbort);
        });
        EXPECT_EQ(c.Show(), c.Expected) << c.What;
        // An answered box can leave the fallback in the queue. It must go now, or it would end the
        // next case's dialog with mrAbort.
        test_driver::ClearIdleActions();
        EXPECT_EQ(form_test_driver::FindForm("MessageDialog"), nullptr) << c.What;
    }
    // One entry per case, in case order, so the indexes below match the rows of the table. Boxes
    // answered from the queue are logged too, with their captions and buttons.
    ASSERT_EQ(ShownMessageBoxes().size(), 5u);
    EXPECT_EQ(ShownMessageBoxes()[0].Caption, "Подтверждение"_cp);
    EXPECT_EQ(ShownMessageBoxes()[0].Buttons, (std::vector<AnsiString>{"&Да"_cp, "&Нет"_cp, "Отмена"_cp}));
    EXPECT_EQ(ShownMessageBoxes()[1].Caption, "Предупреждение"_cp);
    EXPECT_EQ(ShownMessageBoxes()[2].Caption, "Ошибка"_cp);
    EXPECT_EQ(ShownMessageBoxes()[3].Caption, "c");
}

// An error raised while a box is open (a question whose answer fails, say) opens a box of its
// own over the first; the buttons of each answer their own box.
TEST_F(Application_, ABoxOpenedOverAnotherShowsItsOwnMessage)
{
    TModalResult inner = mrNone;
    // Runs while the outer question is open. The click for the inner box has to be queued before
    // MessageDlg, which blocks; the click for the outer one is queued after it returns, when the
    // outer box is on top again.
    test_driver::QueueIdleAction([&] {
        test_driver::QueueIdleAction([] { EXPECT_TRUE(form_test_driver::ClickMessageBoxButton(mrOk)); });
        inner = MessageDlg("Не удалось сохранить"_cp, mtError, TMsgDlgButtons{mbOK}, 0);
        test_driver::QueueIdleAction([] { EXPECT_TRUE(form_test_driver::ClickMessageBoxButton(mrNo)); });
    });
    // The outer box has no OK button and the inner one has no No button, so a click that went to
    // the wrong box would find nothing and fail.
    EXPECT_EQ(MessageDlg("Закрыть?"_cp, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0), mrNo);
    test_driver::ClearIdleActions();
    EXPECT_EQ(inner, mrOk);
    ASSERT_EQ(ShownMessageBoxes().size(), 2u);
    // Entries follow the order in which boxes end, not the order in which they open: the inner box
    // comes first though it was opened second.
    EXPECT_EQ(ShownMessageBoxes()[0].Text, "Не удалось сохранить"_cp);
    EXPECT_EQ(form_test_driver::FindForm("MessageDialog"), nullptr);
}

TEST_F(Application_, MessageDialogsSpeakRussian)
{
    struct Case { TMsgDlgType Type; AnsiString Caption; };
    const Case cases[] = {
        {mtWarning, "Предупреждение"_cp},
        {mtError, "Ошибка"_cp},
        {mtInformation, "Информация"_cp},
        {mtConfirmation, "Подтверждение"_cp},
    };
    for (const Case& c : cases) {
        // CreateMessageDialog builds the form without running it, so nothing has to be answered.
        // The caller owns the form, hence the unique_ptr.
        std::unique_ptr<TForm> dialog(CreateMessageDialog("?", c.Type, {mbOK}));
        EXPECT_EQ(dialog->GetText(), c.Caption);
    }
    const TMsgDlgButtons all{mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll,
                             mbHelp};
    std::unique_ptr<TForm> dialog(CreateMessageDialog("?", mtCustom, all));
    std::vector<AnsiString> captions;
    // Compares the whole list, so the buttons' order and number count as well as their captions.
    for (Integer i = 0; i < dialog->ControlCount(); ++i)
        captions.push_back(dialog->Controls(i)->GetText());  // the dialog's controls are its buttons
    EXPECT_EQ(captions, (std::vector<AnsiString>{"&Да"_cp, "&Нет"_cp, "ОК"_cp, "Отмена"_cp, "&Прервать"_cp,
                                                 "П&овтор"_cp, "Пр&опустить"_cp, "&Все"_cp, "Н&ет для всех"_cp,
                                                 "Д&а для всех"_cp, "&Справка"_cp}));
}

// A worker that hands values to the GUI thread.
class TCountingThread : public TThread
{
public:
    // Created suspended, which lets a test set Steps and OnTerminate before Resume starts Execute.
    TCountingThread() : TThread(true) {}
    // Filled by the lambda given to Synchronize, so it holds the id of the thread that ran the
    // lambda, not that of the worker that asked for it.
    std::vector<std::thread::id> RanOn;
    int Steps = 3;

protected:
    // Synchronize holds the worker until the GUI thread has run the lambda. If it throws, Execute
    // ends at once and the return value below is not set.
    void Execute() override
    {
        for (int i = 0; i < Steps && !Terminated(); ++i)
            Synchronize([this] { RanOn.push_back(std::this_thread::get_id()); });
        // WaitFor hands this value to its caller.
        FReturnValue = 42;
    }
};

TEST_F(Application_, SynchronizeRunsOnTheGuiThreadWhileItWaits)
{
    auto* thread = new TCountingThread();
    bool terminated = false;
    thread->OnTerminate = [&](TObject*) { terminated = IsMainThread(); };
    thread->Resume();
    // The GUI thread is blocked in WaitFor while the worker needs it for three Synchronize calls.
    // WaitFor must serve them as it waits, or the two threads would wait for each other for ever.
    EXPECT_EQ(thread->WaitFor(), 42);
    EXPECT_EQ(thread->RanOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
    EXPECT_TRUE(terminated);
    EXPECT_EQ(thread->FatalException(), nullptr);
    delete thread;
}

TEST_F(Application_, SynchronizeIsServedByTheMessageLoop)
{
    auto* thread = new TCountingThread();
    thread->Steps = 1;
    thread->Resume();
    // The loop wakes for the worker's request (no clock, no input involved).
    while (thread->RanOn.empty())
        Application()->HandleMessage();
    thread->WaitFor();
    EXPECT_EQ(thread->RanOn.size(), 1u);
    delete thread;
}

TEST_F(Application_, SynchronizeAtShutDownFailsCleanly)
{
    // Puts Synchronize in its shut-down state before the worker starts, so its first call raises
    // EThread instead of waiting for a GUI thread that will not answer.
    CancelSynchronize();
    auto* thread = new TCountingThread();
    thread->Resume();
    thread->WaitFor();
    EXPECT_TRUE(thread->RanOn.empty());
    // The exception that ended Execute is kept in the thread object, so it must be read before the
    // delete.
    ASSERT_NE(thread->FatalException(), nullptr);
    EXPECT_THROW(std::rethrow_exception(thread->FatalException()), EThread);
    delete thread;
    // The cancelled state is global; left as it is, Synchronize would fail in later tests too.
    ResetSynchronize();
}

TEST_F(Application_, SuspendedThreadWaitsUntilResumedAndFreesItself)
{
    struct TWorker : TThread
    {
        TWorker(std::atomic<int>& runs) : TThread(true), Runs(runs) {}
        // A reference to a counter in the test, because the worker frees itself and cannot be
        // asked for the count afterwards.
        std::atomic<int>& Runs;
        void Execute() override
        {
            ++Runs;
            // An empty request still needs the GUI thread, so the worker cannot finish unless the
            // loop below runs.
            Synchronize([] {});
        }
    };
    std::atomic<int> runs{0};
    auto* worker = new TWorker(runs);
    EXPECT_TRUE(worker->GetSuspended());
    EXPECT_EQ(runs.load(), 0);
    bool ended = false;
    worker->OnTerminate = [&](TObject*) { ended = true; };
    // From Resume on, the worker pointer must not be used: the object may be gone once the thread
    // ends. The handlers and flags are therefore set first, and the test watches ended and runs.
    worker->SetFreeOnTerminate(true);
    worker->Resume();
    while (!ended)
        Application()->HandleMessage();
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(Application_, HintWindowStaysOnScreenAndDoesNotTakeActivation)
{
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->Show();
    HWND active = GetActiveWindow();
    struct Case
    {
        TPoint At;
        TRect Expected;
    };
    // The screen is 800 by 600. At x = 780 an 80 wide hint would end at 860, so its left edge
    // moves to 800 - 80 = 720. At y = 590 it would end at 610, so it goes above the point, to 546
    // through 566.
    const Case cases[] = {
        {{100, 100}, Bounds(100, 100, 80, 20)},
        {{780, 100}, Bounds(720, 100, 80, 20)},  // pushed in from the right edge
        {{100, 590}, Bounds(100, 546, 80, 20)},  // flipped above the point at the bottom
    };
    for (const Case& c : cases) {
        THintWindow hint(nullptr);
        hint.ActivateHint(Bounds(c.At.X, c.At.Y, 80, 20), "Подсказка"_cp);
        TRect rect{};
        GetWindowRect(hint.GetHandle(), &rect);
        EXPECT_EQ(rect, c.Expected);
        EXPECT_TRUE(hint.IsHintVisible());
        // Showing a hint must not take activation from the form, or typing would be interrupted
        // whenever a hint appears.
        EXPECT_EQ(GetActiveWindow(), active);
        EXPECT_NE(GetWindowLong(hint.GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        EXPECT_NE(GetWindowLong(hint.GetHandle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
        EXPECT_NE(GetClassLong(hint.GetHandle(), GCL_STYLE) & CS_SAVEBITS, 0u);
        // Destroys the window but not the object, which is why HandleAllocated can still be asked.
        hint.ReleaseHandle();
        EXPECT_FALSE(hint.HandleAllocated());
    }
    // A longer text needs a wider rectangle.
    THintWindow hint(nullptr);
    EXPECT_GT(hint.CalcHintRect(400, "Длинная подсказка"_cp, nullptr).Width(),
              hint.CalcHintRect(400, "Д"_cp, nullptr).Width());
    delete form;
}

TEST_F(Application_, ApplicationShowsTheHintOfTheControlUnderThePointerAfterThePause)
{
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 300, 200);
    auto* panel = new TPanel(form);
    panel->SetBounds(20, 20, 100, 50);
    panel->SetHint("Панель"_cp);
    panel->SetShowHint(true);
    panel->SetParent(form);
    form->Show();
    // The text is passed by reference, so the handler can change it before the window is made; the
    // window then shows the changed text.
    Application()->OnShowHint = [](AnsiString& text, bool&, THintInfo&) { text += "!"; };
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(panel));
    // Moving the mouse starts the pause but shows nothing yet. The window appears after HintPause
    // and is gone again after a further HintHidePause.
    EXPECT_EQ(Application()->HintWindow(), nullptr);
    test_driver::AdvanceClock(Application()->HintPause);
    ASSERT_NE(Application()->HintWindow(), nullptr);
    EXPECT_EQ(Application()->HintWindow()->GetText(), "Панель!"_cp);
    EXPECT_EQ(Application()->HintControl(), panel);
    test_driver::AdvanceClock(Application()->HintHidePause);
    EXPECT_EQ(Application()->HintWindow(), nullptr);
    delete form;
}

TEST_F(Application_, ScreenCursorScopeRestoresOnEveryWayOut)
{
    const HCURSOR custom = CreateBuiltInCursor(BuiltInCursor::Drag);
    // Cursors are registered by number. An unknown number such as 12345 gives the default cursor,
    // not null.
    Screen()->SetCursors(2100, custom);
    EXPECT_EQ(Screen()->GetCursors(2100), custom);
    EXPECT_NE(Screen()->GetCursors(crHourGlass), nullptr);
    EXPECT_EQ(Screen()->GetCursors(12345), Screen()->DefaultCursor());
    try {
        TScreenCursorScope busy;
        EXPECT_EQ(Screen()->GetCursor(), crHourGlass);
        EXPECT_EQ(GetCursor(), Screen()->GetCursors(crHourGlass));
        // Leaves the block by an exception, so only the destructor of busy can restore the cursor;
        // code after the throw would not run.
        throw EAbort();
    } catch (const EAbort&) {
    }
    EXPECT_EQ(Screen()->GetCursor(), crDefault);
    EXPECT_EQ(Screen()->MonitorCount(), 1);
    EXPECT_EQ(Screen()->Monitors(0)->BoundsRect(), Rect(0, 0, 800, 600));
    // Monitors are numbered from 0, so with one monitor index 1 is already out of range.
    EXPECT_THROW(Screen()->Monitors(1), EListError);
}

TEST_F(Application_, HelpGoesToTheHelpFileUnlessOnHelpTakesIt)
{
    ResetWinHelpLog();
    EXPECT_FALSE(Application()->HelpContext(12));  // no help file: nothing asked
    EXPECT_TRUE(WinHelpRequests().empty());
    Application()->HelpFile = "spravka.hlp";
    EXPECT_TRUE(Application()->HelpContext(12));
    ASSERT_EQ(WinHelpRequests().size(), 1u);
    EXPECT_EQ(WinHelpRequests()[0].HelpFile, "spravka.hlp");
    EXPECT_EQ(WinHelpRequests()[0].Window, Application()->Handle());
    EXPECT_EQ(LastHelpContext(), 12u);
    // Two separate answers: callHelp = false keeps the request from the help file, and the return
    // value becomes the result of HelpContext. The log stays at one entry while the call still
    // returns true.
    Application()->OnHelp = [](Word command, Integer data, bool& callHelp) {
        callHelp = false;
        return command == HELP_CONTEXT && data == 40;
    };
    EXPECT_TRUE(Application()->HelpContext(40));
    EXPECT_EQ(WinHelpRequests().size(), 1u);
    ResetWinHelpLog();
}

TEST_F(Application_, ObjectWindowCallsItsMethodUntilDeallocated)
{
    struct TReceiver : TObject
    {
        std::vector<UINT> Got;
        void WndProc(TMessage& message)
        {
            Got.push_back(message.Msg);
            message.Result = 5;
        }
    } receiver;
    // Ties the hidden window to one object and one of its methods. The receiver is declared first
    // and so outlives the window.
    HWND wnd = AllocateHWnd(TWndMethod(&receiver, &TReceiver::WndProc));
    EXPECT_FALSE(IsWindowVisible(wnd));
    EXPECT_EQ(SendMessage(wnd, WM_USER + 7, 0, 0), 5);
    PostMessage(wnd, WM_USER + 8, 0, 0);
    test_driver::PumpUntilIdle();
    // The whole list is compared, so it also shows that creating the window sent nothing to the
    // method.
    EXPECT_EQ(receiver.Got, (std::vector<UINT>{WM_USER + 7, WM_USER + 8}));
    // Emptied so that anything found after DeallocateHWnd must have come from the destruction
    // itself.
    receiver.Got.clear();
    DeallocateHWnd(wnd);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_TRUE(receiver.Got.empty());  // not even WM_DESTROY reaches a going object
}

}  // namespace
