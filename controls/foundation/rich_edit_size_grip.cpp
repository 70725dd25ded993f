/*
 * Joins the left of the container's vertical bar and the top of its horizontal bar into one
 * corner, takes that through screen coordinates into the inner edit's window, and sizes it by the
 * bars' thickness.
 */
#include "controls/foundation/rich_edit_size_grip.h"

#include "controls/foundation/control_scroll_bar.h"
#include "controls/foundation/cx_control.h"
#include "platform/user/window_api.h"

TRect GetRichEditSizeGripRect(TWinControl* innerEdit)
{
    // Null for a missing edit or another kind of parent; both give the empty rectangle.
    auto* container = innerEdit != nullptr ? dynamic_cast<TcxControl*>(innerEdit->GetParent()) : nullptr;
    if (container == nullptr || !innerEdit->HandleAllocated() || !container->GetHScrollBarVisible() ||
        !container->GetVScrollBarVisible())
        return {};
    TcxControlScrollBar* vertical = container->GetVScrollBar();
    TcxControlScrollBar* horizontal = container->GetHScrollBar();
    const TPoint corner = container->ClientToScreen(TPoint{vertical->GetLeft(), horizontal->GetTop()});
    TRect window;
    GetWindowRect(innerEdit->GetHandle(), &window);
    const TPoint origin{corner.X - window.Left, corner.Y - window.Top};
    return {origin.X, origin.Y, origin.X + vertical->GetWidth(), origin.Y + horizontal->GetHeight()};
}
