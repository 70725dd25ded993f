/*
 * Registers and unregisters the dialog classes from a single table, so both directions cover the
 * same set.
 */
#include "platform/forms/dialogs_startup.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/font_dialog.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/forms/print_dialogs.h"

namespace
{
// A new dialog class is added here once and both functions pick it up. The abstract TCommonDialog
// is listed along with the classes that can be created.
constexpr TClass kDialogClasses[] = {
    ClassOf<TCommonDialog>(), ClassOf<TOpenDialog>(), ClassOf<TSaveDialog>(), ClassOf<TColorDialog>(),
    ClassOf<TFontDialog>(),   ClassOf<TPrintDialog>(), ClassOf<TPrinterSetupDialog>(), ClassOf<TPageSetupDialog>(),
    ClassOf<TOpenPictureDialog>(), ClassOf<TSavePictureDialog>(),
};
}  // namespace

void RegisterDialogClasses()
{
    for (TClass cls : kDialogClasses)
        RegisterClass(cls);
}

void UnregisterDialogClasses()
{
    for (TClass cls : kDialogClasses)
        UnRegisterClass(cls);
}
