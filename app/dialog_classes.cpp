/*
 * Adds four editor classes to the class registry, which finds them by name.
 */
#include "app/dialog_classes.h"

#include "controls/editors/combo_box.h"
#include "controls/editors/memo.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "controls/editors/specialised/list_box.h"
#include "platform/classes/class_registry.h"

void RegisterAppDialogClasses()
{
    // The lookup comes first, so a class already registered is skipped.
    for (TClass cls : {ClassOf<TcxMemo>(), ClassOf<TcxListBox>(), ClassOf<TcxComboBox>(), ClassOf<TcxColorComboBox>()})
        if (GetClass(ClassNameOf(cls)) == nullptr)
            RegisterClass(cls);
}
