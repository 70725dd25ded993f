/*
 * Registers the built-in control classes, binding names to window procedures and class styles.
 * EDIT goes through its own function; the others share one helper that skips a name already known,
 * so that repeated calls leave those classes as they are.
 */
#include "platform/user/standard_classes.h"

#include "platform/user/button_control.h"
#include "platform/user/combo_box_control.h"
#include "platform/user/cursors.h"
#include "platform/user/edit_control.h"
#include "platform/user/list_box_control.h"
#include "platform/user/mdi_client.h"
#include "platform/user/resource_names.h"
#include "platform/user/scroll_bar_control.h"
#include "platform/user/static_control.h"
#include "platform/user/tree_view_control.h"
#include "platform/user/window_api.h"

namespace {
void Register(const char* name, WNDPROC proc, UINT style)
{
    WNDCLASS probe;
    // The probe only shows whether the name is taken; what it receives is not used.
    if (GetClassInfo(nullptr, name, &probe))
        return;
    WNDCLASS wc;
    // CS_GLOBALCLASS lets windows created under any module's instance handle find the class.
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    wc.lpszClassName = name;
    RegisterClass(&wc);
}
}  // namespace

void RegisterStandardClasses()
{
    RegisterEditClass();
    // The list boxes repaint themselves on size; they keep no class redraw styles so a resize
    // does not flash the whole list.
    Register(kListBoxClassName, &ListBoxWindowProc, CS_DBLCLKS);
    // CS_SAVEBITS suits a drop-down shown briefly over other windows: it asks for the covered
    // pixels to be kept and put back.
    Register(kComboListClassName, &ComboListWindowProc, CS_DBLCLKS | CS_SAVEBITS);
    Register(kButtonClassName, &ButtonWindowProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    Register(kStaticClassName, &StaticWindowProc, CS_DBLCLKS);
    Register(kScrollBarClassName, &ScrollBarWindowProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    Register(kComboBoxClassName, &ComboBoxWindowProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    Register(kTreeViewClassName, &TreeViewWindowProc, CS_DBLCLKS);
    Register(kMdiClientClassName, &MdiClientWindowProc, 0);
    Register(kMdiChooserClassName, &MdiChooserWindowProc, 0);
}
