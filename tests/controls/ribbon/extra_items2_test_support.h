#pragma once

#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/ribbon/bar_color_combo.h"
#include "controls/ribbon/bar_control_container.h"
#include "controls/ribbon/bar_extra_glyphs.h"
#include "controls/ribbon/bar_font_combo.h"
#include "controls/ribbon/bar_image_combo.h"
#include "controls/ribbon/bar_inplace_sub_item.h"
#include "controls/ribbon/bar_mru_list.h"
#include "controls/ribbon/bar_progress_item.h"
#include "controls/ribbon/bar_spin_edit.h"
#include "controls/ribbon/bar_toolbars_list.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/dialogs.h"
#include "tests/controls/ribbon/extra_items_test_support.h"

// Toolbars with every extra item kind registered; dialogs answered from the test.
class ExtraItems2 : public ExtraItems
{
protected:
    void TearDown() override
    {
        ClearDialogAnswers();
        ClearExecutedDialogs();
        ExtraItems::TearDown();
    }
    // The bar-window rectangle of an item's first control, in screen coordinates.
    static TRect ScreenRectOf(TdxBarItemControl* control)
    {
        const TRect r = control->GetItemRect();
        const TPoint tl = test_driver::ScreenPointOf(control->GetBarControl()->Handle(), {r.Left, r.Top});
        return {tl.X, tl.Y, tl.X + r.Width(), tl.Y + r.Height()};
    }
};
