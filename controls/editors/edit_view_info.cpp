/*
 * Holds the finished layout of an editor, paints its background and buttons from it, and works out
 * what must be repainted when a new layout replaces an old one. Rectangles are kept relative to
 * the editor, and Left and Top are added when window coordinates are needed. GetBackgroundKind
 * picks one way of filling and DrawEditBackground carries it out. Repainting compares two view
 * infos: RepaintChanges invalidates parts of a window, while CalcUpdateRegion returns a region.
 * Edit may be null, and the editor's answers then fall back to those of a plain, opaque editor.
 */
#include "controls/editors/edit_view_info.h"

#include "controls/editors/edit_paint.h"
#include "controls/editors/edit_view_host.h"
#include "controls/foundation/brush_cache.h"
#include "controls/foundation/container_routines.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/parent_background.h"
#include "controls/foundation/region.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/verify.h"

IMPLEMENT_CLASS(TcxCustomEditViewInfo)

TcxCustomEditViewInfo::TcxCustomEditViewInfo() = default;

TcxCustomEditViewInfo::~TcxCustomEditViewInfo() = default;

// Grows or shrinks at the end only, so the buttons that stay keep their objects and with them the
// state of the last pass.
void TcxCustomEditViewInfo::SetButtonCount(int count)
{
    while (ButtonCount() > count)
        ButtonsInfo.pop_back();
    while (ButtonCount() < count) {
        std::unique_ptr<TObject> object(CreateObject(GetButtonViewInfoClass()));
        // The class comes from GetButtonViewInfoClass, so the created object is checked before the
        // static cast relies on its type; the list then takes ownership.
        Verify(dynamic_cast<TcxEditButtonViewInfo*>(object.get()) != nullptr);
        ButtonsInfo.emplace_back(static_cast<TcxEditButtonViewInfo*>(object.release()));
    }
}

// Copies the edit part only if the source is an edit view info; any other source fills just the
// container part. Buttons are copied one by one into this object's own instances, so the two lists
// share none.
void TcxCustomEditViewInfo::Assign(const TcxContainerViewInfo& source)
{
    if (const auto* other = dynamic_cast<const TcxCustomEditViewInfo*>(&source)) {
        AssignBackgroundColor(other->BackgroundColor);
        BorderColor = other->BorderColor;
        EditBorderStyle = other->EditBorderStyle;
        ContainerState = other->ContainerState;
        NativeState = other->NativeState;
        // The counts have to match before the loop, which reads the source's buttons by this
        // object's count.
        SetButtonCount(other->ButtonCount());
        for (int i = 0; i < ButtonCount(); ++i)
            Button(i).Assign(&other->Button(i));
        PressedButton = other->PressedButton;
        HotButton = other->HotButton;
    }
    TcxContainerViewInfo::Assign(source);
}

void TcxCustomEditViewInfo::MoveBy(int dx, int dy)
{
    TcxContainerViewInfo::MoveBy(dx, dy);
    InnerEditRect = RectOffset(InnerEditRect, dx, dy);
    InnerBorderRect = RectOffset(InnerBorderRect, dx, dy);
    // Buttons carry their own rectangles, so they have to move along or hit tests and painting
    // would use the old place.
    for (const auto& button : ButtonsInfo) {
        button->Bounds = RectOffset(button->Bounds, dx, dy);
        button->VisibleBounds = RectOffset(button->VisibleBounds, dx, dy);
    }
}

void TcxCustomEditViewInfo::PaintOn(TcxCanvas* canvas)
{
    if (OnPaint)
        OnPaint(this, canvas);
    TcxContainerViewInfo::PaintOn(canvas);
}

void TcxCustomEditViewInfo::DrawBackgroundAndBorder(TcxCanvas* canvas) { PaintEditBackground(canvas, this, true, 0); }

void TcxCustomEditViewInfo::DrawButtons(TcxCanvas* canvas)
{
    // The flag stops a nested call made while the buttons are being painted. Drawing into a child
    // window's device context is refused as well.
    if (FIsPaintingButtons || (Edit != nullptr && Edit->IsChildControlDC(canvas->GetHandle())))
        return;
    struct PaintingFlag
    {
        bool& Flag;
        explicit PaintingFlag(bool& flag) : Flag(flag) { Flag = true; }
        // Cleared in a destructor, so that an exception from PaintButton cannot leave the flag set
        // and block later painting.
        ~PaintingFlag() { Flag = false; }
    } painting(FIsPaintingButtons);
    for (int i = 0; i < ButtonCount(); ++i)
        PaintButton(canvas, i);
}

bool TcxCustomEditViewInfo::HasHotButton() const
{
    for (const auto& button : ButtonsInfo)
        if (button->Data.State == ebsSelected)
            return true;
    return false;
}

bool TcxCustomEditViewInfo::IsPointInButton(const TPoint& p) const
{
    // Button bounds are relative to the editor: with Left at 10, a point at x 25 is tested as 15.
    // The test uses the full Bounds, including a part that was clipped from view.
    const TPoint local = OffsetPoint(p, -Left, -Top);
    for (const auto& button : ButtonsInfo)
        if (RectContainsPoint(button->Bounds, local))
            return true;
    return false;
}

// Forwards to NeedShowHintEx and drops the text rectangle, so a kind with hints needs to supply
// only the extended form.
bool TcxCustomEditViewInfo::NeedShowHint(TcxCanvas* canvas, const TPoint& p, AnsiString& text)
{
    text.clear();
    TRect textRect;
    return NeedShowHintEx(canvas, p, text, textRect);
}

bool TcxCustomEditViewInfo::NeedShowHintEx(TcxCanvas*, const TPoint&, AnsiString& text, TRect&)
{
    text.clear();
    return false;
}

// ---- Custom drawing and background kinds -------------------------------------------------------

bool TcxCustomEditViewInfo::HasBackgroundEventDrawn(TcxCanvas* canvas)
{
    // The event is the only way to learn whether the handler draws the background, so asking
    // actually runs it on the canvas. Editors that are not inplace never ask.
    bool handled = false;
    if (IsInplace && OnDrawBackground)
        OnDrawBackground(this, canvas, handled);
    return handled;
}

// Runs the handlers with a null canvas and empty rectangles just to see whether one reports
// handled, so they must cope with both. The first that does ends the search.
bool TcxCustomEditViewInfo::IsButtonCustomDrawn(int index)
{
    bool handled = false;
    TRect backgroundRect;
    TRect contentRect;
    if (OnDrawButtonBorder)
        OnDrawButtonBorder(this, nullptr, index, backgroundRect, contentRect, handled);
    if (!handled && OnDrawButtonBackground)
        OnDrawButtonBackground(this, nullptr, TRect{}, index, handled);
    if (!handled && OnDrawButton)
        OnDrawButton(this, nullptr, index, handled);
    return handled;
}

bool TcxCustomEditViewInfo::IsTransparentBackground() { return Transparent || (Edit != nullptr && Edit->IsTransparent()); }

bool TcxCustomEditViewInfo::IsNativeParentBackground()
{
    return Edit != nullptr && Edit->IsNativeParentBackground();
}

// The order of the tests is the precedence: inplace, an event handler beats transparency, and
// transparency beats a solid fill. Otherwise transparency beats the themed parent, and only an
// editor with neither gets its own fill or frame.
TcxEditBackgroundKind TcxCustomEditViewInfo::GetBackgroundKind()
{
    if (IsInplace) {
        if (QueryBackgroundDrawnByEvent())
            return bkEventDrawn;
        return IsTransparentBackground() ? bkTransparentInplace : bkSolid;
    }
    if (IsTransparentBackground())
        return bkParentBackground;
    if (IsNativeParentBackground())
        return bkThemedParent;
    return NativeStyle ? bkSolid : bkUsualFrame;
}

bool TcxCustomEditViewInfo::HasNonSolidBackground()
{
    const TcxEditBackgroundKind kind = GetBackgroundKind();
    return kind != bkUsualFrame && kind != bkSolid;
}

void TcxCustomEditViewInfo::DrawEditBackground(TcxCanvas* canvas, const TRect& r, const TRect& innerRect,
                                               bool innerIncluded)
{
    // The matching PopDC undoes the clip changes made here, so they do not reach later drawing.
    canvas->PushDC();
    if (!innerIncluded)
        canvas->ExcludeRectFromClip(innerRect);
    switch (GetBackgroundKind()) {
    case bkEventDrawn: {
        canvas->ClipToRect(r);
        bool handled = false;
        OnDrawBackground(this, canvas, handled);
        break;
    }
    // Paints the whole frame from the view info and does not use r; the excluded inner rectangle
    // still limits it.
    case bkUsualFrame: PaintEditBackground(canvas, this, true, 0); break;
    case bkTransparentInplace: break;
    case bkSolid: FillRectWithCachedBrush(canvas, r, BackgroundColor); break;
    case bkParentBackground:
        // Without a control there is no parent to show through: the area is left as it is.
        if (Edit != nullptr)
            DrawParentBackground(Edit->HostControl(), canvas, r, false);
        break;
    // This class reports a themed parent only when Edit is set, so it is used here without a test.
    case bkThemedParent: DrawThemeParentBackgroundCx(Edit->HostControl(), canvas, r); break;
    }
    canvas->PopDC();
}

// Takes r in window coordinates and cuts it to the client area. With no overlap the result is
// empty, so a caller that excludes it excludes nothing.
TRect TcxCustomEditViewInfo::ClampToClientRect(const TRect& r) const
{
    TRect clamped;
    if (!IntersectRects(clamped, r, RectOffset(ClientRect, Left, Top)))
        return {};
    return clamped;
}

// ---- What a new layout repaints ----------------------------------------------------------------

std::unique_ptr<TcxRegion> TcxCustomEditViewInfo::CalcUpdateRegion(const TcxContainerViewInfo& other) const
{
    std::unique_ptr<TcxRegion> region = TcxContainerViewInfo::CalcUpdateRegion(other);
    const auto* old = dynamic_cast<const TcxCustomEditViewInfo*>(&other);
    // A changed border colour does not matter while no border is drawn. When this is false,
    // including for an old view info of another kind, the whole Bounds is added.
    const bool sameFrame = old != nullptr && (old->BorderColor == BorderColor || EditBorderStyle == ebsNone) &&
                           old->EditBorderStyle == EditBorderStyle && old->ButtonCount() == ButtonCount() &&
                           old->NativeState == NativeState;
    if (!sameFrame) {
        if (!RectIsEmpty(Bounds))
            region->Combine(TcxRegion(Bounds), roAdd);
        return region;
    }
    // Safe to pair by index, since equal counts are part of sameFrame.
    for (int i = 0; i < ButtonCount(); ++i) {
        const std::unique_ptr<TcxRegion> buttonRegion = Button(i).GetUpdateRegion(old->Button(i));
        if (!buttonRegion->IsEmpty())
            region->Combine(*buttonRegion, roAdd);
    }
    return region;
}

// Passes an empty inner rectangle, so no inner part is spared from repainting.
bool TcxCustomEditViewInfo::Repaint(TWinControl* control, const TcxCustomEditViewInfo* old)
{
    return RepaintChanges(control, TRect{}, old);
}

bool TcxCustomEditViewInfo::RepaintChanges(TWinControl* control, const TRect& innerRect,
                                           const TcxCustomEditViewInfo* old)
{
    if (!control->HandleAllocated())
        return false;
    const HWND wnd = control->GetHandle();
    const TRect r = RectOffset(Bounds, Left, Top);
    // With nothing to compare, everything but the inner rectangle is invalidated. The result still
    // is false, as it reports only differences from old.
    if (old == nullptr) {
        InvalidateRectExcept(wnd, r, ClampToClientRect(innerRect), EraseBackground);
        return false;
    }
    const bool changed = NativeState != old->NativeState || BackgroundColor != old->BackgroundColor ||
                         (ContainerState != old->ContainerState && IsRepaintOnStateChangingNeeded()) ||
                         ButtonCount() != old->ButtonCount();
    const bool borderChanged =
        (BorderColor != old->BorderColor && EditBorderStyle != ebsNone) || EditBorderStyle != old->EditBorderStyle;
    bool invalidated = false;
    if (changed || borderChanged) {
        // A change of state or colour repaints everything outside the inner rectangle. If only the
        // border changed, BorderRect is spared: Bounds 0 to 100 with BorderRect 2 to 98 repaints
        // just a ring 2 wide.
        const TRect excluded = changed ? ClampToClientRect(innerRect) : RectOffset(BorderRect, Left, Top);
        // When the spared part equals the whole rectangle, nothing is left to invalidate.
        if (!RectIsEmpty(Bounds) && r != excluded) {
            InvalidateRectExcept(wnd, r, excluded, old->EraseBackground);
            invalidated = true;
        }
    }
    // With different counts the buttons cannot be paired, and the count already made changed true
    // above. Repaint stands before the || so that it runs for each button even after one has
    // reported a change.
    if (ButtonCount() == old->ButtonCount())
        for (int i = 0; i < ButtonCount(); ++i)
            invalidated = Button(i).Repaint(control, old->Button(i), {Left, Top}) || invalidated;
    return invalidated;
}
