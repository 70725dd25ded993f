#include "app/program_entry.h"

#include "app/app_resources.h"
#include "app/main_window.h"
#include "app/program_icon.h"
#include "app/program_units.h"
#include "app/splash_window.h"
#include "directory/directory_messages.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/platform_startup.h"
#include "platform/forms/screen.h"
#include "platform/user/x11_backend.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr auto kProgramTitle = "CD. Ормилан - 2010"_cpv;
constexpr auto kErrorCaption = "Ошибка"_cpv;

void ShowStoreError(void*, const AnsiString& caption, const AnsiString& text)
{
    ShowMessageBox(text, caption, MB_OK | MB_ICONERROR);
}

// Without a display nobody can answer the program: a window shown modally is closed as if the
// user pressed Escape, and once the start-up has run and nothing is left to do the run ends, so
// that a headless run takes the stored (or default) region, loads it and finishes.
bool EndUnattendedRun()
{
    TfmMain* window = fmMain();
    if (window == nullptr)
        return false;
    for (Integer i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* form = Screen()->Forms(i);
        if (form->FormState().Contains(fsModal) && form->GetModalResult() == mrNone) {
            form->SetModalResult(mrCancel);
            return true;
        }
    }
    if (!window->IsStartupDone() || Application()->Terminated())
        return false;
    Application()->Terminate();
    return true;
}

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != 0;
}
} // namespace

bool StartProgram(std::unique_ptr<DisplayBackend> backend)
{
    const bool unattended = backend == nullptr && !HasDisplay();
    if (backend == nullptr)
        backend = unattended ? CreateHeadlessBackend() : CreateX11Backend();
    if (backend == nullptr) {
        std::fputs("ormilan: the X display named by $DISPLAY cannot be opened\n", stderr);
        return false;
    }
    InitializePlatform(std::move(backend));
    if (unattended)
        SetHeadlessIdleHandler(&EndUnattendedRun);
    RegisterAppResources();
    SetOrmilanIdentity();
    SetDirectoryErrorSink(&ShowStoreError, nullptr);
    SetSettingsProblemHook(
        [](const AnsiString& message) { ShowMessageBox(message, AnsiString(kErrorCaption), MB_OK | MB_ICONERROR); });
    StartProgramUnits();
    ShowSplashWindow();
    return true;
}

void StopProgram()
{
    // No loop runs any more to take a released splash down: a splash still there goes now.
    delete SplashWindow();
    StopProgramUnits();
    SetSettingsProblemHook(nullptr);
    SetDirectoryErrorSink(nullptr, nullptr);
    FinalizePlatform();
}

int RunProgram(std::unique_ptr<DisplayBackend> backend, const std::function<void()>& started)
{
    if (!StartProgram(std::move(backend)))
        return 1;
    // A failure that escapes the loop (a description that does not read, say) still takes the
    // window down and stops every unit, so that nothing outlives the platform it stands on.
    struct StopOnExit
    {
        ~StopOnExit()
        {
            delete fmMain();
            Application()->ProcessMessages();
            StopProgram();
        }
    } stopOnExit;
    if (started)
        started();
    TApplication* application = Application();
    application->Initialize();
    application->SetTitle(AnsiString(kProgramTitle));
    TfmMain* window = nullptr;
    application->CreateForm(window);
    application->Run();
    return 0;
}
