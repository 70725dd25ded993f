/*
 * Puts one table of control classes into the class registry at start-up and takes the same table
 * out at shut-down, after emptying the state that is shared between controls.
 */
#include "platform/forms/controls_startup.h"

#include "platform/forms/controls_internal.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/drag_drop.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/win_control.h"


namespace
{
// The classes form descriptions create or name as ancestors.
constexpr TClass kControlClasses[] = {ClassOf<TControl>(),      ClassOf<TWinControl>(),   ClassOf<TGraphicControl>(),
                                      ClassOf<TCustomControl>(), ClassOf<TCustomPanel>(), ClassOf<TPanel>(),
                                      ClassOf<TSizeConstraints>()};
}  // namespace

void InitializeControls()
{
    for (TClass cls : kControlClasses)
        RegisterClass(cls);
}

void FinalizeControls()
{
    FinalizeDragManager();
    ForgetDeviceContextList();
    ForgetControlWindows();
    // Nulling the four hooks drops whatever was installed in them, while the control classes are
    // still registered.
    SetPopupMenuHook(nullptr);
    SetHintMouseMessageHook(nullptr);
    SetCursorResolver(nullptr);
    SetWindowProcExceptionHandler(nullptr);
    for (TClass cls : kControlClasses)
        UnRegisterClass(cls);
}
