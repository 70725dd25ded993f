/*
 * Paints what lies behind a control into that control's own canvas, so the control looks
 * transparent. The DC's origin is shifted into the parent's coordinates and the parent handles its
 * erase and paint messages with that DC; windows lower in the z-order follow in the same way,
 * recursively. The themed route uses this painting for a double-buffered parent and otherwise
 * leaves the work to the visual-styles call. Guards put the DC, the paint-copy flag and the canvas
 * lock back before the children's turn comes.
 */
#include "controls/foundation/parent_background.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/control.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

namespace {
// Restores the DC and clears the painted control's paint-copy flag on every way out.
class PaintCopyGuard
{
public:
    // The DC is saved before any clipping or origin change, so one RestoreDC in the destructor
    // undoes them all.
    PaintCopyGuard(HDC dc, TControl* painted) : FDC(dc), FPainted(painted), FSaved(SaveDC(dc)) {}
    ~PaintCopyGuard()
    {
        // The early return on an empty clip happens before Flag(), and the control's state must
        // then stay untouched.
        if (FFlagged) {
            TControlState state = FPainted->GetControlState();
            state.Exclude(csPaintCopy);
            FPainted->SetControlState(state);
        }
        RestoreDC(FDC, FSaved);
    }
    PaintCopyGuard(const PaintCopyGuard&) = delete;
    PaintCopyGuard& operator=(const PaintCopyGuard&) = delete;

    void Flag()
    {
        TControlState state = FPainted->GetControlState();
        state.Include(csPaintCopy);
        FPainted->SetControlState(state);
        FFlagged = true;
    }

private:
    HDC FDC;
    TControl* FPainted;
    int FSaved;
    bool FFlagged = false;
};

class CanvasLock
{
public:
    explicit CanvasLock(TCanvas* canvas) : FCanvas(canvas) { FCanvas->Lock(); }
    ~CanvasLock() { FCanvas->Unlock(); }
    CanvasLock(const CanvasLock&) = delete;
    CanvasLock& operator=(const CanvasLock&) = delete;

private:
    TCanvas* FCanvas;
};

// Moves the DC's origin so that the logical point (dx, dy) lands where (0, 0) did.
void ShiftWindowOrg(HDC dc, int dx, int dy)
{
    TPoint origin{};
    GetWindowOrgEx(dc, &origin);
    SetWindowOrgEx(dc, origin.X + dx, origin.Y + dy, nullptr);
}

// A window's edge, drawn as the system draws it around a child, leaving r as the area inside.
void DrawWindowEdge(HDC dc, TWinControl* control, TRect& r)
{
    if (!control->HandleAllocated())
        return;
    if ((GetWindowLong(control->GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0)
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    else if ((GetWindowLong(control->GetHandle(), GWL_STYLE) & WS_BORDER) != 0)
        DrawEdge(dc, &r, BDR_RAISEDOUTER | BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | BF_MONO);
}

// Paints painted (the backed control's parent, or a window beneath the backed control) into r of
// the canvas. origin is where the backed control's client origin lies in painted's coordinates.
void PaintBeneath(TWinControl* painted, TControl* backed, TcxCanvas* canvas, const TRect& r, TPoint origin,
                  bool paintChildren)
{
    HDC dc = canvas->GetHandle();
    {
        PaintCopyGuard guard(dc, painted);
        // With an empty clip nothing of r would reach the canvas, so this window and its children
        // are skipped.
        if (IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom) == NULLREGION)
            return;
        guard.Flag();
        ShiftWindowOrg(dc, origin.X, origin.Y);
        // The backed control's position counts from its parent's client area, so the parent needs
        // no edge here. A window beneath was placed by its outer bounds: its edge is drawn first
        // and the origin then moves inward. With a 2-pixel edge an origin of 10 becomes 8, which
        // the child loop below relies on too.
        if (painted != backed->GetParent()) {
            TRect inside = Rect(0, 0, painted->GetWidth(), painted->GetHeight());
            DrawWindowEdge(dc, painted, inside);
            IntersectClipRect(dc, inside.Left, inside.Top, inside.Right, inside.Bottom);
            ShiftWindowOrg(dc, -inside.Left, -inside.Top);
            origin.X -= inside.Left;
            origin.Y -= inside.Top;
        }
        // Declared after the guard, so the canvas is unlocked before the DC is restored.
        CanvasLock lock(canvas->GetCanvas());
        painted->Perform(WM_ERASEBKGND, WPARAM(dc), LPARAM(dc));
        painted->Perform(WM_PAINT, WPARAM(dc), 0);
    }
    if (!paintChildren)
        return;
    for (Integer i = 0; i < painted->ControlCount(); ++i) {
        TControl* child = painted->Controls(i);
        // Siblings after the backed control lie above it and must not show through.
        if (child == backed)
            break;
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (windowed == nullptr || !windowed->GetVisible())
            continue;
        // Turns the child's position into the backed control's coordinates, the ones r uses: a
        // child at 40 with origin 50 starts at -10, and the nested call gets origin 50 - 40 = 10.
        TRect childArea = Rect(child->GetLeft() - origin.X, child->GetTop() - origin.Y, 0, 0);
        childArea.Right = childArea.Left + child->GetWidth();
        childArea.Bottom = childArea.Top + child->GetHeight();
        TRect overlap{};
        if (IntersectRect(overlap, childArea, r))
            PaintBeneath(windowed, backed, canvas, overlap, {origin.X - child->GetLeft(), origin.Y - child->GetTop()},
                         paintChildren);
    }
}
} // namespace

void DrawParentBackground(TControl* control, TcxCanvas* canvas, const TRect& r, bool paintChildren)
{
    TWinControl* parent = control->GetParent();
    if (parent == nullptr)
        return;
    PaintBeneath(parent, control, canvas, r, {control->GetLeft(), control->GetTop()}, paintChildren);
}

void DrawThemeParentBackgroundCx(TControl* control, TcxCanvas* canvas, const TRect& r)
{
    TWinControl* parent = control->GetParent();
    if (parent != nullptr && parent->GetDoubleBuffered()) {
        DrawParentBackground(control, canvas, r, /*paintChildren=*/false);
        return;
    }
    auto* windowed = dynamic_cast<TWinControl*>(control);
    DrawThemeParentBackground(windowed != nullptr ? windowed->GetHandle() : nullptr, canvas->GetHandle(), &r);
}

void DrawParentBackgroundOnCanvas(TControl* control, TCanvas* canvas, const TRect& r, bool paintChildren)
{
    TcxCanvas wrapper(canvas);
    DrawParentBackground(control, &wrapper, r, paintChildren);
}

void DrawThemeParentBackgroundOnCanvas(TControl* control, TCanvas* canvas, const TRect& r)
{
    TcxCanvas wrapper(canvas);
    DrawThemeParentBackgroundCx(control, &wrapper, r);
}
