#include "platform/forms/forms_startup.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/hint_window.h"
#include "platform/forms/mouse.h"
#include "platform/forms/screen.h"
#include "platform/forms/thread.h"
#include "platform/forms/timer.h"
#include "platform/rtl/system_info.h"

#include <memory>

namespace
{
std::unique_ptr<TMouse> gMouse;

// A description's "Form.Component" reference names a form or data module of the screen.
TComponent* FindScreenFormOrDataModule(std::string_view name)
{
    TScreen* screen = Screen();
    return screen == nullptr ? nullptr : screen->FindFormOrDataModule(name);
}
} // namespace

TMouse* Mouse()
{
    return gMouse.get();
}

void InitializeForms()
{
    SetMainThread(std::this_thread::get_id(), GetCurrentThreadId());
    ResetSynchronize();
    RegisterClasses({ClassOf<TForm>(), ClassOf<TTimer>(), ClassOf<THintWindow>()});
    gMouse = std::make_unique<TMouse>();
    new TScreen(nullptr);
    new TApplication(nullptr);
    SetFindGlobalComponent(&FindScreenFormOrDataModule);
}

void FinalizeForms()
{
    CancelSynchronize();
    SetFindGlobalComponent(nullptr);
    delete ApplicationOrNull();
    // Forms made without the application as owner are the caller's; the screen forgets them.
    delete Screen();
    gMouse.reset();
    UnRegisterClasses({ClassOf<TForm>(), ClassOf<TTimer>(), ClassOf<THintWindow>()});
}
