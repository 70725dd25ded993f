/*
 * Keeps a forms program running: it creates the forms, pumps the thread's messages, reports
 * exceptions and shows hints. Run repeats HandleMessage, which handles one message or, with the
 * queue empty, goes through Idle to update actions and sleep. Mouse messages arrive through a
 * hook, start a timer on the application's own window, and come back through WndProc to
 * ActivateHint. The hooks carry no object, so they reach the application through gApplication,
 * which the constructor sets and the destructor clears.
 */
#include "platform/forms/application.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/actions.h"
#include "platform/forms/custom_form.h"
#include "platform/classes/classes_errors.h"
#include "platform/rtl/format.h"
#include "platform/rtl/system_info.h"
#include "platform/forms/hint_window.h"
#include "platform/forms/message_box.h"
#include "platform/forms/object_window.h"
#include "platform/forms/screen.h"
#include "platform/forms/thread.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/help.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <vector>

namespace
{
TApplication* gApplication = nullptr;
// Timer ids must not be zero, as FHintTimer uses zero for no timer running.
constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;

bool IsLiveForm(TCustomForm* form)
{
    // Only compares addresses and never looks inside form, so a pointer to a form already freed
    // may be passed.
    for (Integer i = 0; i < Screen()->FormCount(); ++i)
        if (Screen()->Forms(i) == form)
            return true;
    return false;
}

// The forms' action clients, each form looked up again in case an update freed it.
void UpdateFormActions()
{
    // A copy, since an update may open or close forms and change the screen's list during the
    // walk. Forms added meanwhile wait for the next idle.
    std::vector<TCustomForm*> forms;
    for (Integer i = 0; i < Screen()->FormCount(); ++i)
        forms.push_back(Screen()->Forms(i));
    for (TCustomForm* form : forms)
        if (IsLiveForm(form))
            form->UpdateActions();
}
}  // namespace

TApplication* ApplicationOrNull()
{
    return gApplication;
}

TApplication* Application()
{
    if (gApplication == nullptr)
        throw EInvalidOperation("The application object does not exist: the forms start-up has not run");
    return gApplication;
}

void HintMouseHook(TControl* control, TMessage& message)
{
    if (gApplication != nullptr)
        gApplication->HintMouseMessage(control, message);
}

TApplication::TApplication(TComponent* owner) : TComponent(owner)
{
    FIcon = std::make_unique<TIcon>();
    HintWindowClass = ClassOf<THintWindow>();
    FHandle = AllocateHWnd(TWndMethod(this, &TApplication::WndProc));
    SetWindowText(FHandle, "");
    gApplication = this;
    SetHintMouseMessageHook(&HintMouseHook);
    SetWindowProcExceptionHandler([](TObject* sender) {
        if (gApplication != nullptr)
            gApplication->HandleException(sender);
    });
}

TApplication::~TApplication()
{
    // Comes before the handle is given up, because stopping the timer needs the window.
    CancelHint();
    SetHintMouseMessageHook(nullptr);
    SetWindowProcExceptionHandler(nullptr);
    // The forms the application owns go first, while the application still answers for them.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    FMainForm = nullptr;
    HWND wnd = FHandle;
    FHandle = nullptr;
    DeallocateHWnd(wnd);
    // Leaves the pointer alone if another application object has taken it over since.
    if (gApplication == this)
        gApplication = nullptr;
}

void TApplication::SetTitle(const AnsiString& value)
{
    FTitle = value;
    SetWindowText(FHandle, value.c_str());
}

void TApplication::CreateForm(TClass cls, void* reference)
{
    TCustomForm* form = nullptr;
    // The reference is set before the description is read, as handlers of OnCreate may use it.
    TObject* object = CreateObject(cls, this);
    form = dynamic_cast<TCustomForm*>(object);
    if (form == nullptr) {
        delete object;
        throw EInvalidOperation(Format("%s is not a form class", {ClassNameOf(cls)}));
    }
    if (reference != nullptr)
        *static_cast<TCustomForm**>(reference) = form;
    try {
        const bool found = form->InitFromDescription();
        // Only the two base classes may come without a description; a descendant without one is an
        // error.
        if (!found && cls != ClassOf<TForm>() && cls != ClassOf<TCustomForm>())
            throw EResNotFound(Format(SFormResourceNotFound, {ClassNameOf(cls)}));
    } catch (...) {
        // Cleared before the form is deleted, so the caller is not left with a pointer to a freed
        // form.
        if (reference != nullptr)
            *static_cast<TCustomForm**>(reference) = nullptr;
        delete form;
        throw;
    }
    // Reached only after a successful load, so a form that failed never becomes the main form and
    // the next one created can.
    if (FMainForm == nullptr)
        FMainForm = form;
}

void TApplication::Run()
{
    if (FMainForm != nullptr)
        FMainForm->SetVisible(true);
    while (!FTerminated) {
        // The try is inside the loop, so an exception from one message is reported and the next
        // message is still handled.
        try {
            HandleMessage();
        } catch (...) {
            HandleException(this);
        }
    }
}

void TApplication::Terminate()
{
    // Nothing stops at once: FTerminated turns true only when ProcessMessage takes the WM_QUIT
    // from the queue.
    PostQuitMessage(0);
}

bool TApplication::RepostQuitIfTaken()
{
    if (!FQuitTaken)
        return false;
    // Cleared so that one quit is posted again only once, with its original exit code. FTerminated
    // stays true.
    FQuitTaken = false;
    PostQuitMessage(FQuitCode);
    return true;
}

bool TApplication::ProcessMessage(MSG& msg)
{
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    // The quit is not offered to OnMessage or dispatched. It still answers true, so callers that
    // must stop look at msg.message.
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        FQuitTaken = true;
        FQuitCode = int(msg.wParam);
        return true;
    }
    bool handled = false;
    if (OnMessage)
        OnMessage(msg, handled);
    if (!handled && !IsKeyMsg(msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

void TApplication::HandleMessage()
{
    MSG msg{};
    // Done ahead of the queue, so a steady stream of messages cannot hold it up.
    CheckSynchronize();
    if (!ProcessMessage(msg))
        Idle(msg);
}

void TApplication::ProcessMessages()
{
    MSG msg{};
    CheckSynchronize();
    while (ProcessMessage(msg)) {
        if (msg.message == WM_QUIT)
            break;
    }
}

void TApplication::Idle(const MSG&)
{
    // Without a handler the loop sleeps until the next message. A handler that sets done to false
    // is called again as soon as the queue is empty.
    bool done = true;
    try {
        if (OnIdle)
            OnIdle(this, done);
        // Actions follow the program's state (enabled, checked) whenever the queue runs dry.
        UpdateActionsAtIdle();
        UpdateFormActions();
    } catch (...) {
        HandleException(this);
    }
    if (CheckSynchronize())
        done = false;
    // OnIdle may have run ProcessMessages and taken the quit there; waiting then could block with
    // no message left to come.
    if (done && !FTerminated)
        WaitMessage();
}

void TApplication::HandleException(TObject* sender)
{
    std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        if (OnException)
            OnException(sender, e);
        else
            ShowException(e);
    } catch (const std::exception& e) {
        // Wrapped so that OnException and ShowException deal with a single exception type.
        const Exception wrapped(e.what());
        if (OnException)
            OnException(sender, wrapped);
        else
            ShowException(wrapped);
    }
}

void TApplication::ShowException(const Exception& error)
{
    AnsiString text = error.Message();
    // The message reads as a sentence: it ends with a full stop.
    if (!text.empty() && text.back() > '.')
        text += '.';
    MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, UINT flags)
{
    return ShowMessageBox(text, caption.empty() ? FTitle : caption, flags);
}

TTaskWindowList TApplication::DisableTaskWindows(HWND activeWindow)
{
    TTaskWindowList list;
    std::pair<TTaskWindowList*, HWND> info(&list, activeWindow);
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND wnd, LPARAM data) -> BOOL {
            auto* info = reinterpret_cast<std::pair<TTaskWindowList*, HWND>*>(data);
            // Windows that are already disabled stay off the list, so an inner modal state does
            // not enable what an outer one disabled.
            if (wnd != info->second && IsWindowVisible(wnd) && IsWindowEnabled(wnd))
                info->first->push_back(wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&info));
    // Disabling sends messages to the windows, so it waits until the enumeration is over.
    for (HWND wnd : list)
        EnableWindow(wnd, FALSE);
    return list;
}

void TApplication::EnableTaskWindows(const TTaskWindowList& list)
{
    for (HWND wnd : list)
        if (IsWindow(wnd))
            EnableWindow(wnd, TRUE);
}

void TApplication::FormDestroyed(TCustomForm* form)
{
    if (FMainForm == form)
        FMainForm = nullptr;
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FMainForm)
        FMainForm = nullptr;
}

void TApplication::Minimize()
{
    if (FMainForm != nullptr)
        FMainForm->SetWindowState(wsMinimized);
}

void TApplication::Restore()
{
    if (FMainForm != nullptr)
        FMainForm->SetWindowState(wsNormal);
}

void TApplication::BringToFront()
{
    if (FMainForm != nullptr && FMainForm->HandleAllocated())
        SetForegroundWindow(FMainForm->GetHandle());
}

bool TApplication::HelpCommand(Word command, Integer data)
{
    bool callHelp = true;
    bool result = false;
    if (OnHelp)
        result = OnHelp(command, data, callHelp);
    // When the handler leaves callHelp true and a help file is set, the answer of WinHelp replaces
    // the handler's.
    if (callHelp && !HelpFile.empty())
        result = WinHelp(FHandle, HelpFile.c_str(), command, std::uintptr_t(data)) != FALSE;
    return result;
}

bool TApplication::HelpContext(Integer context)
{
    return HelpCommand(HELP_CONTEXT, context);
}

void TApplication::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_TIMER:
        if (message.WParam == kHintShowTimer) {
            // A window timer repeats until it is killed, and this one is wanted once.
            StopHintTimer();
            TPoint pos{};
            GetCursorPos(&pos);
            ActivateHint(pos);
        } else if (message.WParam == kHintHideTimer) {
            CancelHint();
        }
        return;
    case WM_ACTIVATEAPP:
        FActive = message.WParam != 0;
        if (FActive && OnActivate)
            OnActivate(this);
        if (!FActive) {
            CancelHint();
            if (OnDeactivate)
                OnDeactivate(this);
        }
        break;
    case WM_SETTINGCHANGE:
        if (UpdateFormatSettings)
            FormatSettings() = TFormatSettings::Russian();  // the system's settings, read afresh
        break;
    case WM_CLOSE:
        // The request goes to the main form, and the return keeps it from DefWindowProc, which
        // would destroy this window.
        if (FMainForm != nullptr)
            FMainForm->Close();
        return;
    default:
        break;
    }
    message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
}

// --- Hints ------------------------------------------------------------------------------------

void TApplication::SetHint(const AnsiString& value)
{
    if (FHint == value)
        return;
    FHint = value;
    if (OnHint) {
        OnHint(this);
        return;
    }
    // Without a handler the hint travels as an action, which a status bar showing hints takes.
    THintAction action(nullptr);
    action.SetHint(value);
    if (!action.Execute())
        DispatchAction(&action);
}

bool TApplication::DispatchAction(TBasicAction* action)
{
    TCustomForm* active = Screen()->ActiveForm();
    if (active != nullptr && active->DispatchActionExecute(action))
        return true;
    // The main form is skipped when it is also the active one, which has already declined.
    return FMainForm != nullptr && FMainForm != active && FMainForm->DispatchActionExecute(action);
}

void TApplication::SetShowHint(bool value)
{
    FShowHint = value;
    if (!value)
        CancelHint();
}

void TApplication::StartHintTimer(Integer delay, UINT_PTR id)
{
    StopHintTimer();
    // The delay is raised to at least 1 before the cast, as a negative one would turn into a huge
    // unsigned wait. The id is kept only if the timer really started.
    if (SetTimer(FHandle, id, UINT(std::max(delay, 1)), nullptr) != 0)
        FHintTimer = id;
}

void TApplication::StopHintTimer()
{
    if (FHintTimer != 0)
        KillTimer(FHandle, FHintTimer);
    FHintTimer = 0;
}

void TApplication::HideHint()
{
    if (FHintWindow != nullptr) {
        delete FHintWindow;
        FHintWindow = nullptr;
    }
    FHintActive = false;
}

void TApplication::CancelHint()
{
    StopHintTimer();
    HideHint();
    // With the control forgotten, the next mouse move over it counts as an arrival and can start
    // the hint again.
    FHintControl = nullptr;
}

void TApplication::HintMouseMessage(TControl* control, TMessage& message)
{
    if (message.Msg == WM_MOUSEMOVE) {
        if (control == FHintControl)
            return;
        // Read before HideHint clears it: moving on from a visible hint, the next one waits
        // HintShortPause, 50 by default, instead of 500.
        const bool wasShowing = FHintActive;
        HideHint();
        StopHintTimer();
        FHintControl = control;
        const bool wantsHint = FShowHint && control != nullptr && control->GetShowHint() && !control->GetHint().empty();
        // Passed on even when no hint window is wanted, and as an empty text off any control, so
        // OnHint or a status bar follows the mouse.
        SetHint(control != nullptr ? control->GetHint() : AnsiString());
        if (wantsHint)
            StartHintTimer(wasShowing ? HintShortPause : HintPause, kHintShowTimer);
    } else if (message.Msg >= WM_LBUTTONDOWN && message.Msg <= WM_MBUTTONDBLCLK) {
        CancelHint();
    }
}

void TApplication::ActivateHint(const TPoint& cursorPos)
{
    HideHint();
    TControl* control = FindDragTarget(cursorPos, false);
    if (control == nullptr || !FShowHint)
        return;
    THintInfo info;
    info.HintControl = control;
    info.HintWindowClass = HintWindowClass;
    info.CursorPos = control->ScreenToClient(cursorPos);
    info.CursorRect = control->GetClientRect();
    info.HintPos = TPoint{cursorPos.X, cursorPos.Y + 20};
    info.HintMaxWidth = Screen() != nullptr ? Screen()->Width() : 800;
    info.HintColor = HintColor;
    info.HideTimeout = HintHidePause;
    info.HintStr = control->GetHint();
    // The control gets the address of info and may change text, place, colour or window class; a
    // non-zero answer refuses the hint. OnShowHint is asked after it and sees those changes.
    bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
    if (canShow && OnShowHint)
        OnShowHint(info.HintStr, canShow, info);
    if (!canShow || info.HintStr.empty())
        return;
    TClass cls = info.HintWindowClass != nullptr ? info.HintWindowClass : ClassOf<THintWindow>();
    auto* window = dynamic_cast<THintWindow*>(CreateObject(cls, nullptr));
    if (window == nullptr)
        return;
    window->SetColor(info.HintColor);
    TRect rect = window->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    // Only the size of the calculated rectangle is kept. One of 80 by 17 with HintPos at 100, 220
    // ends at 180, 237.
    rect = Bounds(info.HintPos.X, info.HintPos.Y, rect.Width(), rect.Height());
    // Stored before the window is activated, so HideHint can still delete it if activation throws.
    FHintWindow = window;
    FHintControl = control;
    window->ActivateHint(rect, info.HintStr);
    FHintActive = true;
    // With a timeout of zero or less the hint stays until something else hides it, such as a mouse
    // button or a move to another control.
    if (info.HideTimeout > 0)
        StartHintTimer(info.HideTimeout, kHintHideTimer);
}

IMPLEMENT_CLASS(TApplication)
