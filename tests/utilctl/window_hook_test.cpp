/*
 * Checks how hooks stand between a window and its form. A message passes the hooks' before
 * handlers, the form's own window procedure and the after handlers; each writes to one log, and
 * the tests compare its order. Hooks on the same control share a record in the global hook list.
 * Hooking a recreated window and freeing an empty record happen through posted messages, so tests
 * pump the queue before they check either.
 */
#include "utilctl/window_hook.h"

#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "utilctl/form_placement.h"

#include "tests/platform/forms/forms_app_test_support.h"

#include <string>
#include <vector>

namespace
{
constexpr UINT kProbe = WM_USER + 77;

class WindowHookTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        FForm = new TForm(nullptr);
        FForm->SetBounds(10, 10, 200, 150);
        // The window exists from here on, so a hook given this form finds a handle to subclass.
        FForm->HandleNeeded();
        // What reaches the form's own window procedure.
        FOriginalWindowProc = FForm->WindowProc;
        // Put in before any hook is made. Other messages are passed on without a log entry, which
        // keeps the logs down to what the tests send or cause.
        FForm->WindowProc = TWndMethod([this](TMessage& msg) {
            if (msg.Msg == kProbe || msg.Msg == WM_DESTROY)
                FLog.push_back(msg.Msg == kProbe ? "form" : "form destroy");
            FOriginalWindowProc(msg);
        });
    }
    void TearDown() override
    {
        // The form owns the hooks made by AddHook and frees them with it. The pump then lets
        // posted work finish while the hook list still exists, so it has to come before
        // FinalizeWindowHooks.
        delete FForm;
        test_driver::PumpUntilIdle();
        FinalizeWindowHooks();
        FormsAppTest::TearDown();
    }

    // A hook on the form that logs "<name> before" / "<name> after" for the probe and WM_DESTROY.
    TRxWindowHook* AddHook(const std::string& name, bool handleBefore = false)
    {
        auto* hook = new TRxWindowHook(FForm);
        // The name is captured by value because the handler outlives this call. Messages other
        // than the two logged ones return early, so handleBefore never holds back anything else
        // the form needs.
        hook->BeforeMessage = THookMessageEvent([this, name, handleBefore](TObject*, TMessage& msg, bool& handled) {
            if (msg.Msg != kProbe && msg.Msg != WM_DESTROY)
                return;
            FLog.push_back(name + " before");
            handled = handleBefore;
        });
        hook->AfterMessage = THookMessageEvent([this, name](TObject*, TMessage& msg, bool&) {
            if (msg.Msg == kProbe || msg.Msg == WM_DESTROY)
                FLog.push_back(name + " after");
        });
        // Set last, so that both handlers are in place when the hook begins to see messages.
        hook->SetWinControl(FForm);
        return hook;
    }

    TForm* FForm = nullptr;
    TWndMethod FOriginalWindowProc;
    std::vector<std::string> FLog;
};

using Log = std::vector<std::string>;

TEST_F(WindowHookTest, LaterHookSeesMessagesFirstAndBothShareOneRecord)
{
    AddHook("first");
    AddHook("second");
    EXPECT_EQ(GlobalHookList()->Count(), 1);

    SendMessage(FForm->GetHandle(), kProbe, 0, 0);
    // The after handlers run in the same order as the before handlers, not in reverse: the later
    // hook comes first on both sides.
    EXPECT_EQ(FLog, (Log{"second before", "first before", "form", "second after", "first after"}));
}

TEST_F(WindowHookTest, HandledStopsTheFormAndTheAfterHandlersExceptForDestroy)
{
    AddHook("first");
    AddHook("second", /*handleBefore=*/true);

    SendMessage(FForm->GetHandle(), kProbe, 0, 0);
    // Once the second hook reports the probe as handled, the first hook, the form and the after
    // handlers are all passed over.
    EXPECT_EQ(FLog, (Log{"second before"}));

    FLog.clear();
    FForm->RecreateWnd();
    // Recreating the window sends WM_DESTROY to the old one. The form gets it although it was
    // marked handled, and the second hook's after handler runs too, while the first hook is still
    // left out.
    EXPECT_EQ(FLog, (Log{"second before", "form destroy", "second after"}));
}

TEST_F(WindowHookTest, ExceptionOfOneHandlerGoesToTheApplicationAndTheNextHookStillRuns)
{
    AddHook("first");
    // Added after "first", so it runs before it; the log therefore shows that the chain went on
    // past the exception.
    auto* failing = new TRxWindowHook(FForm);
    failing->BeforeMessage = THookMessageEvent([](TObject*, TMessage& msg, bool&) {
        if (msg.Msg == kProbe)
            throw EInvalidOperation("hook failed");
    });
    failing->SetWinControl(FForm);
    std::vector<std::string> reported;
    Application()->OnException = TExceptionEvent(
        [&reported](TObject*, const Exception& error) { reported.push_back(AnsiString(error.Message())); });

    SendMessage(FForm->GetHandle(), kProbe, 0, 0);
    // The handler refers to the local vector and must not stay set after the test.
    Application()->OnException = nullptr;
    EXPECT_EQ(reported, std::vector<std::string>{"hook failed"});
    EXPECT_EQ(FLog, (Log{"first before", "form", "first after"}));
}

TEST_F(WindowHookTest, RecreatedWindowIsHookedAgainAfterThePostedMessage)
{
    AddHook("hook");
    FForm->RecreateWnd();
    // The new window gets its hook when the posted message is handled. The log is cleared only
    // after that, since destroying the old window has written to it as well.
    test_driver::PumpUntilIdle();
    FLog.clear();

    SendMessage(FForm->GetHandle(), kProbe, 0, 0);
    EXPECT_EQ(FLog, (Log{"hook before", "form", "hook after"}));
}

TEST_F(WindowHookTest, InactiveHookIsSkippedAndTheEmptyRecordIsFreedLater)
{
    TRxWindowHook* hook = AddHook("hook");
    const HWND wnd = FForm->GetHandle();
    // The procedure the form installs for itself. The window holds a different one while an active
    // hook is attached, and this one again once the hook is inactive.
    const auto objectProc = reinterpret_cast<LONG_PTR>(FForm->ObjectInstance());
    EXPECT_NE(GetWindowLongPtr(wnd, GWL_WNDPROC), objectProc);

    hook->SetActive(false);
    EXPECT_EQ(GetWindowLongPtr(wnd, GWL_WNDPROC), objectProc);
    SendMessage(wnd, kProbe, 0, 0);
    EXPECT_EQ(FLog, (Log{"form"}));

    // Without a control the hook leaves its record, which is then empty but stays in the list
    // until the queue is pumped.
    hook->SetWinControl(nullptr);
    EXPECT_EQ(GlobalHookList()->Count(), 1);  // freed through the list's window, not at once
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GlobalHookList()->Count(), 0);
}

TEST_F(WindowHookTest, LaterSubclasserStaysInPlaceWhenTheHookGoes)
{
    TRxWindowHook* hook = AddHook("hook");
    const HWND wnd = FForm->GetHandle();
    WNDPROC previous = nullptr;
    const WNDPROC foreign = AllocateProcedureThunk([this, &previous](HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == kProbe)
            FLog.push_back("foreign");
        return CallWindowProc(previous, w, msg, wp, lp);
    });
    // Installed after the hook, so the saved previous procedure is the hook's. The foreign
    // procedure keeps calling it even after the hook is deleted.
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(foreign)));

    delete hook;
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GlobalHookList()->Count(), 0);
    // Restoring the form's procedure here would cut the foreign one out of the chain, so the
    // window's setting has to stay untouched.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(wnd, GWL_WNDPROC)), foreign);
    // The chain still reaches the form through the hook's former procedure.
    SendMessage(wnd, kProbe, 0, 0);
    EXPECT_EQ(FLog, (Log{"foreign", "form"}));

    // The window must stop using the thunk before it is freed, or its next message would call a
    // procedure that is gone.
    SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    FreeProcedureThunk(foreign);
}

TEST_F(WindowHookTest, RecreatedWindowKeepsTheHookBeneathASubclasser)
{
    AddHook("hook");
    WNDPROC previous = nullptr;
    const WNDPROC foreign = AllocateProcedureThunk([&previous](HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        return CallWindowProc(previous, w, msg, wp, lp);
    });
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(FForm->GetHandle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(foreign)));

    // The subclasser goes back in front of the new window, still calling the hook's procedure as its
    // previous one: the hook must see the messages there once, with no loop in the chain.
    FForm->RecreateWnd();
    test_driver::PumpUntilIdle();
    FLog.clear();
    SendMessage(FForm->GetHandle(), kProbe, 0, 0);
    // One entry of each kind: a second pass through the hook would show up as a repeated before
    // and after.
    EXPECT_EQ(FLog, (Log{"hook before", "form", "hook after"}));
    FreeProcedureThunk(foreign);
}

TEST_F(WindowHookTest, FreeingTheControlDetachesItsHooks)
{
    TRxWindowHook* hook = AddHook("hook");
    auto* other = new TForm(nullptr);
    // Moves the hook away from the fixture's form, which still owns it. The hook therefore
    // outlives the other form and must not keep a pointer to it.
    hook->SetWinControl(other);
    EXPECT_EQ(hook->GetWinControl(), other);
    delete other;
    EXPECT_EQ(hook->GetWinControl(), nullptr);
    test_driver::PumpUntilIdle();
    // No record may remain, neither for the form the hook left nor for the one that was freed.
    EXPECT_EQ(GlobalHookList()->Count(), 0);
}

TEST_F(WindowHookTest, DescriptionNamesTheOwnerFormAsIsForm)
{
    // The reader creates the hook from its class name in the text, so the classes have to be
    // registered before it runs.
    RegisterPlacementClasses();
    auto* form = new TForm(nullptr);
    ReadComponentText(form, "object fmHooked: TForm\n  object hkForm: TRxWindowHook\n    IsForm = True\n  end\n"
                            "end\n");
    auto* hook = dynamic_cast<TRxWindowHook*>(form->FindComponent("hkForm"));
    ASSERT_NE(hook, nullptr);
    // The text names no control; IsForm = True alone makes the owning form the hooked one.
    EXPECT_EQ(hook->GetWinControl(), form);
    const AnsiString text = WriteComponentText(hook);
    EXPECT_NE(text.find("IsForm = True"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("WinControl"), AnsiString::npos) << text;  // the owner form is named by IsForm only
    // Frees the hook with its owner while its class is still registered.
    delete form;
    UnregisterPlacementClasses();
}
}  // namespace
