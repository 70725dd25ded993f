#pragma once

#include "platform/classes/component.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_types.h"
#include "platform/forms/icon.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"

#include <exception>
#include <memory>
#include <vector>

class TCustomForm;
class TBasicAction;
class THintWindow;
class TControl;

using TIdleEvent = TDelegate<void(TObject* sender, bool& done)>;
using TMessageEvent = TDelegate<void(MSG& msg, bool& handled)>;
using TExceptionEvent = TDelegate<void(TObject* sender, const Exception& error)>;
using TShowHintEvent = TDelegate<void(AnsiString& hintStr, bool& canShow, THintInfo& hintInfo)>;
using THelpEvent = TDelegate<bool(Word command, Integer data, bool& callHelp)>;

// The windows a modal state disabled, to enable again afterwards.
using TTaskWindowList = std::vector<HWND>;

// The application: its hidden window, the message loop, the main form, exception reporting,
// hints and help. One instance, Application(), made by the forms start-up.
class TApplication : public TComponent
{
    DECLARE_CLASS(TApplication, TComponent)

public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    void Initialize() {}
    // Creates a form of class cls owned by the application and stores it in *reference (when
    // given); the first form created becomes the main form.
    void CreateForm(TClass cls, void* reference);
    template <typename T>
    void CreateForm(T*& reference)
    {
        CreateForm(ClassOf<T>(), &reference);
    }
    // Shows the main form and runs the loop until Terminate (or the main form's close).
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles every waiting message, then returns.
    void ProcessMessages();
    // Handles one message, or idles (and waits) when there is none.
    void HandleMessage();
    // The modal loops: a WM_QUIT this application's loop took out of the queue is posted again so
    // that the loop outside sees it too. Answers whether it did.
    bool RepostQuitIfTaken();

    // --- Errors ----------------------------------------------------------------------------
    // Reports the exception being handled (call from a catch block): OnException when assigned,
    // else ShowException. EAbort is silent.
    void HandleException(TObject* sender);
    void ShowException(const Exception& error);
    TExceptionEvent OnException;

    // --- Window and forms ------------------------------------------------------------------
    HWND Handle() const { return FHandle; }
    TCustomForm* GetMainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* form) { FMainForm = form; }
    AnsiString GetTitle() const { return FTitle; }
    void SetTitle(const AnsiString& value);
    TIcon* GetIcon() const { return FIcon.get(); }
    bool Active() const { return FActive; }
    void Minimize();
    void Restore();
    void BringToFront();
    // Disables the visible, enabled top-level windows of this thread except activeWindow, and
    // answers them; EnableTaskWindows enables exactly those again.
    TTaskWindowList DisableTaskWindows(HWND activeWindow);
    void EnableTaskWindows(const TTaskWindowList& list);
    // A message box with the title as caption unless one is given; answers IDOK, IDYES, ...
    int MessageBox(const AnsiString& text, const AnsiString& caption = AnsiString(), UINT flags = 0);
    // A form calls this as it goes.
    void FormDestroyed(TCustomForm* form);

    TIdleEvent OnIdle;
    TMessageEvent OnMessage;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    // --- Hints -----------------------------------------------------------------------------
    AnsiString GetHint() const { return FHint; }
    void SetHint(const AnsiString& value);
    // Offers an action nobody handled to the active form, then to the main form.
    bool DispatchAction(TBasicAction* action);
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    TColor HintColor = clInfoBk;
    Integer HintPause = 500;
    Integer HintShortPause = 50;
    Integer HintHidePause = 2500;
    bool HintShortCuts = true;
    // The class hint windows are made of; callers may put their own descendant here.
    TClass HintWindowClass = nullptr;
    TShowHintEvent OnShowHint;
    TNotifyEvent OnHint;
    // Shows the hint of the control under a screen point now.
    void ActivateHint(const TPoint& cursorPos);
    void CancelHint();
    // The hint window on screen (nullptr when none is shown).
    THintWindow* HintWindow() const { return FHintWindow; }
    // The control whose hint shows or waits to show.
    TControl* HintControl() const { return FHintControl; }

    // --- Help and settings -----------------------------------------------------------------
    AnsiString HelpFile;
    bool HelpCommand(Word command, Integer data);
    bool HelpContext(Integer context);
    THelpEvent OnHelp;
    // Take the format settings from the system again when it says they changed.
    bool UpdateFormatSettings = true;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool ProcessMessage(MSG& msg);
    void Idle(const MSG& msg);
    void WndProc(TMessage& message);
    void HintMouseMessage(TControl* control, TMessage& message);
    void StartHintTimer(Integer delay, UINT_PTR id);
    void StopHintTimer();
    void HideHint();
    static void HintTimerProc(HWND, UINT, UINT_PTR, DWORD);
    friend void HintMouseHook(TControl* control, TMessage& message);

    HWND FHandle = nullptr;
    TCustomForm* FMainForm = nullptr;
    AnsiString FTitle;
    AnsiString FHint;
    bool FShowHint = true;
    bool FTerminated = false;
    bool FQuitTaken = false;
    int FQuitCode = 0;
    bool FActive = false;
    bool FHandleCreated = false;
    std::unique_ptr<TIcon> FIcon;
    THintWindow* FHintWindow = nullptr;
    TControl* FHintControl = nullptr;
    UINT_PTR FHintTimer = 0;
    bool FHintActive = false;
};

// The one application object (raises when the forms start-up has not run).
TApplication* Application();
TApplication* ApplicationOrNull();
