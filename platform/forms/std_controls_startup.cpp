/*
 * Enters the standard control classes in the class registry at start-up and takes them out again
 * at shutdown. One table drives both directions, so a class added to it is registered and
 * unregistered without further edits. Start-up goes through the table, hands over the image list
 * painter and then calls two further registration groups. Shutdown undoes those two groups in
 * reverse order before it goes through the table.
 */
#include "platform/forms/std_controls_startup.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/image_list.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/std_memo.h"
#include "platform/forms/std_page_control.h"
#include "platform/forms/std_more_controls.h"
#include "platform/forms/std_progress_bar.h"
#include "platform/forms/std_scroll_bar.h"
#include "platform/forms/std_shapes.h"
#include "platform/forms/std_tool_bar.h"
#include "platform/forms/std_tree_view.h"
#include "platform/user/image_list_painter.h"

namespace
{
// The table is constexpr, so it is complete before any start-up code runs and does not depend on
// the order in which other globals are initialized.
constexpr TClass kStandardClasses[] = {
    ClassOf<TCustomLabel>(),   ClassOf<TLabel>(),         ClassOf<TCustomEdit>(),     ClassOf<TEdit>(),
    ClassOf<TButtonControl>(), ClassOf<TButton>(),        ClassOf<TCustomCheckBox>(), ClassOf<TCheckBox>(),
    ClassOf<TRadioButton>(),   ClassOf<TCustomGroupBox>(), ClassOf<TGroupBox>(),      ClassOf<TCustomMemo>(),
    ClassOf<TMemo>(),          ClassOf<TCustomListBox>(),  ClassOf<TListBox>(),
    ClassOf<TScrollBar>(),     ClassOf<TCustomComboBox>(), ClassOf<TComboBox>(),
    ClassOf<TBevel>(),         ClassOf<TPaintBox>(),      ClassOf<TProgressBar>(),
    ClassOf<TImageList>(),     ClassOf<TCustomTreeView>(), ClassOf<TTreeView>(),
    ClassOf<TTabSheet>(),      ClassOf<TPageControl>()};
}  // namespace

void InitializeStandardControls()
{
    for (TClass cls : kStandardClasses)
        RegisterClass(cls);
    // The tree view window draws the images of the lists it is given.
    SetImageListPainter({&ImageList_Draw, &ImageList_GetIconSize, &ImageList_GetImageCount});
    RegisterMoreStandardClasses();
    RegisterToolBarClasses();
}

void FinalizeStandardControls()
{
    // The group registered last goes first, and the table's classes stay registered until both
    // groups are gone.
    UnregisterToolBarClasses();
    UnregisterMoreStandardClasses();
    for (TClass cls : kStandardClasses)
        UnRegisterClass(cls);
}
