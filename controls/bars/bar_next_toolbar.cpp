/*
 * Steps through the bars by index, moving to a related manager whenever the index leaves the
 * current list, and gives back the first bar whose window passes the keyboard test, or null once
 * the walk reaches the start bar again.
 */
#include "controls/bars/bar_next_toolbar.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/user/window_api.h"

namespace {

bool NextToolbarCanTakeKeyboard(TdxBar* bar)
{
    TdxBarControl* window = bar->GetBarControl();
    return window != nullptr && window->HandleAllocated() && IsWindowVisible(window->Handle()) &&
           window->CanBeActiveInKeyboardMode() && window->SelectableLink(-1, 1, false) != nullptr;
}

}  // namespace

TdxBarControl* NextKeyboardToolbar(TdxBar* start, bool forward)
{
    TdxBarManager* manager = start->GetBarManager();
    Integer index = start->GetIndex();
    // The managers come round in a ring that holds the start bar's, so the walk ends there.
    for (;;) {
        index += forward ? 1 : -1;
        // This has to loop because a manager without bars leaves the index out of range again:
        // with a count of 0, forward gives 0 and backward gives -1.
        while (index < 0 || index >= manager->GetBars()->GetCount()) {
            manager = GetNextRelatedManager(manager, forward);
            index = forward ? 0 : manager->GetBars()->GetCount() - 1;
        }
        TdxBar* bar = manager->GetBars()->GetBar(index);
        if (bar == start)
            return nullptr;
        if (NextToolbarCanTakeKeyboard(bar))
            return bar->GetBarControl();
    }
}
