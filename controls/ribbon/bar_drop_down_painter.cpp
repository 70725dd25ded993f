/*
 * Searches a combo item's links for the control that speaks for its drop-down, then takes the
 * painter from that control's bar.
 */
#include "controls/ribbon/bar_drop_down_painter.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"

TCustomdxBarComboControl* DroppedDownComboControl(TdxBarItem* combo)
{
    TCustomdxBarComboControl* shown = nullptr;
    for (Integer i = 0; combo != nullptr && i < combo->GetLinkCount(); ++i)
        if (auto* control = dynamic_cast<TCustomdxBarComboControl*>(GetLinkControl(combo->GetLink(i)))) {
            // An open control wins even after a closed one was remembered: with link 0 closed and
            // link 1 dropped down, link 1's control is returned.
            if (control->GetDroppedDown())
                return control;
            if (shown == nullptr)
                shown = control;
        }
    return shown;
}

TdxBarPainter* DropDownPainter(TdxBarItem* combo)
{
    TCustomdxBarComboControl* control = DroppedDownComboControl(combo);
    TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
    // A bar that fails the live check is not asked; the manager's painter serves instead, or null
    // without a manager.
    if (bar != nullptr && IsLiveBarControl(bar))
        return bar->GetPainter();
    TdxBarManager* manager = combo != nullptr ? combo->GetBarManager() : nullptr;
    return manager != nullptr ? manager->GetPainter() : nullptr;
}
