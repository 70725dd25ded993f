/*
 * Makes a control look transparent by having everything below it paint into the control's own
 * canvas. The parent erases and paints first, then the overlapping graphic siblings follow in list
 * order, so later ones cover earlier ones. Each painter gets the same device context with its
 * window origin moved and its clipping narrowed, both undone before the next one starts. Painters
 * can tell such a pass from an ordinary one by csPaintCopy in their control state.
 */
#include "utilctl/parent_background.h"

#include "platform/forms/canvas.h"
#include "platform/forms/control.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/user/messages.h"

namespace {
// The parent's own painting is protected; a member pointer taken through a derived class reaches it
// without pretending the parent is of another class.
struct PaintWindowAccess : TWinControl
{
    using TWinControl::PaintWindow;
};
constexpr void (TWinControl::*kPaintWindow)(HDC) = &PaintWindowAccess::PaintWindow;

// Sets csPaintCopy on a control for as long as the scope lives.
class PaintCopyScope
{
public:
    explicit PaintCopyScope(TControl* control) : FControl(control)
    {
        TControlState state = FControl->GetControlState();
        state.Include(csPaintCopy);
        FControl->SetControlState(state);
    }
    ~PaintCopyScope()
    {
        TControlState state = FControl->GetControlState();
        state.Exclude(csPaintCopy);
        FControl->SetControlState(state);
    }
    PaintCopyScope(const PaintCopyScope&) = delete;
    PaintCopyScope& operator=(const PaintCopyScope&) = delete;

private:
    TControl* FControl;
};
} // namespace

void PaintParentBackground(TControl* control, TCanvas* canvas)
{
    TWinControl* parent = control->GetParent();
    if (parent == nullptr)
        return;
    // Lasts until the function returns, so the parent carries csPaintCopy while the siblings paint
    // too.
    PaintCopyScope parentScope(parent);
    HDC dc = canvas->GetHandle();
    const TRect bounds = control->GetBoundsRect();
    {
        const int saved = SaveDC(dc);
        TPoint origin{};
        GetWindowOrgEx(dc, &origin);
        // Maps the parent's client coordinates to the control's: with the control at (40, 10) and
        // an origin of (0, 0), the new origin is (40, 10), and the parent's point (40, 10) lands
        // on the control's top left corner.
        SetWindowOrgEx(dc, origin.X + bounds.Left, origin.Y + bounds.Top, nullptr);
        const TRect client = parent->GetClientRect();
        IntersectClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
        parent->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
        (parent->*kPaintWindow)(dc);
        RestoreDC(dc, saved);
    }
    const Integer count = parent->ControlCount();
    for (Integer i = 0; i < count; ++i) {
        TControl* sibling = parent->Controls(i);
        // Controls from this one on in the parent's list are not behind it, so the walk ends here.
        if (sibling == control)
            break;
        if (dynamic_cast<TGraphicControl*>(sibling) == nullptr || !sibling->GetVisible())
            continue;
        const TRect other = sibling->GetBoundsRect();
        TRect overlap{};
        // Siblings that merely touch the control's edge have an empty intersection and are
        // skipped.
        if (!IntersectRect(overlap, other, bounds))
            continue;
        PaintCopyScope siblingScope(sibling);
        const int saved = SaveDC(dc);
        TPoint origin{};
        GetWindowOrgEx(dc, &origin);
        // A sibling at (30, 5) under a control at (40, 10) gets the origin (10, 5), so its own (0,
        // 0) falls 10 left of and 5 above the control's corner.
        SetWindowOrgEx(dc, origin.X - (other.Left - bounds.Left), origin.Y - (other.Top - bounds.Top),
                       nullptr);
        IntersectClipRect(dc, 0, 0, other.Right - other.Left, other.Bottom - other.Top);
        sibling->Perform(WM_PAINT, WPARAM(dc), 0);
        RestoreDC(dc, saved);
    }
}
