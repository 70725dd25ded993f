/*
 * Turns a mouse drag on the bar into a new width or height for the neighbouring control. A left
 * press picks the neighbour, works out its largest size and hooks the focused control for Escape;
 * each move computes a clamped size, asks OnCanResize and then resizes at once or shifts an
 * inverted line. Release applies the last accepted size, while Escape or WM_CANCELMODE drops it,
 * and both paths end in StopSizing. FControl marks a drag in progress: when it is null, moves and
 * releases do nothing further. The inverted line is removed by drawing it a second time, so it
 * must be erased before its device context is released.
 */
#include "platform/forms/std_splitter.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/custom_panel.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/rop3.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <cstdint>

// The names stand in the order of TResizeStyle's values; keep the two in step.
const TEnumInfo ResizeStyleInfo{{"rsNone", "rsLine", "rsUpdate", "rsPattern"}};

// The alignment, cursor, colour and ParentColor set here equal the defaults declared in Describe,
// so change them together.
TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner)
{
    FAlign = alLeft;
    SetBounds(FLeft, FTop, 3, 100);
    FCursor = crHSplit;
    SetColor(clBtnFace);
    SetParentColor(true);
}

TSplitter::~TSplitter()
{
    // The focused control's WindowProc may still point into this object; without this it would
    // call a destroyed splitter.
    UnhookFocusedControl();
    ReleaseLineDC();
}

void TSplitter::SetBeveled(bool value)
{
    if (FBeveled == value)
        return;
    FBeveled = value;
    Invalidate();
}

void TSplitter::SetMinSize(Integer value)
{
    // With at least 1 here, the clamp in CalcSplitSize never yields 0, so a size of 0 comes from
    // the snap in DoCanResize or from an OnCanResize handler.
    FMinSize = std::max(Integer(1), value);
}

void TSplitter::RequestAlign()
{
    TGraphicControl::RequestAlign();
    // The pointer shows which way the bar moves, unless a caller chose another pointer.
    if (FCursor != crHSplit && FCursor != crVSplit)
        return;
    // Both split cursors count as automatic: crVSplit set by hand on a left-aligned bar turns back
    // into crHSplit at the next alignment.
    FCursor = IsVertical() ? crHSplit : crVSplit;
}

TControl* TSplitter::FindNeighbour() const
{
    if (FParent == nullptr)
        return nullptr;
    // The point just outside the splitter on its aligned side.
    TPoint probe{FLeft, FTop};
    switch (FAlign) {
    case alLeft:
        probe.X -= 1;
        break;
    case alRight:
        probe.X += FWidth;
        break;
    case alTop:
        probe.Y -= 1;
        break;
    case alBottom:
        probe.Y += FHeight;
        break;
    default:
        return nullptr;
    }
    for (Integer i = 0; i < FParent->ControlCount(); ++i) {
        TControl* control = FParent->Controls(i);
        if (control == this || !control->GetVisible() || control->GetAlign() != FAlign)
            continue;
        const TRect bounds = control->GetBoundsRect();
        // It touches the splitter's aligned edge and lies beside the probe point.
        const bool touching = IsVertical() ? (FAlign == alLeft ? bounds.Right == FLeft : bounds.Left == FLeft + FWidth)
                                           : (FAlign == alTop ? bounds.Bottom == FTop : bounds.Top == FTop + FHeight);
        // Only the position along the bar is tested here; the other axis is settled by the shared
        // edge. A neighbour collapsed to width 0 therefore still matches and can be dragged open
        // again.
        const bool across = IsVertical() ? probe.Y >= bounds.Top && probe.Y < bounds.Bottom
                                         : probe.X >= bounds.Left && probe.X < bounds.Right;
        if (across && touching)
            return control;
    }
    return nullptr;
}

void TSplitter::Paint()
{
    TCanvas* canvas = GetCanvas();
    TRect rect = GetClientRect();
    canvas->GetBrush()->SetColor(FColor);
    canvas->FillRect(rect);
    // The rectangle grows by 2 at the bar's ends so that the frame's short sides fall outside and
    // only the long edges show: a 3 by 100 bar gives (1, -2, 2, 102).
    if (FBeveled) {
        // A ridge along the bar: highlight on the near side, shadow on the far side.
        if (IsVertical())
            InflateRect(rect, -1, 2);
        else
            InflateRect(rect, 2, -1);
        Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, 1);
    }
    if (OnPaint)
        OnPaint(this);
}

// Works from the neighbour's present size, not its size at the press. A right- or bottom-aligned
// neighbour grows as the pointer moves towards smaller coordinates, hence the minus sign. With
// alLeft, width 100, MinSize 30 and a split of -100, the size 0 is raised to 30 and the split
// becomes -70.
void TSplitter::CalcSplitSize(Integer x, Integer y, Integer& newSize, Integer& split) const
{
    split = IsVertical() ? x - FDownPos.X : y - FDownPos.Y;
    Integer size = 0;
    switch (FAlign) {
    case alLeft:
        size = FControl->GetWidth() + split;
        break;
    case alRight:
        size = FControl->GetWidth() - split;
        break;
    case alTop:
        size = FControl->GetHeight() + split;
        break;
    case alBottom:
        size = FControl->GetHeight() - split;
        break;
    default:
        break;
    }
    // In a crowded parent FMaxSize can fall below FMinSize, and std::clamp needs an upper bound no
    // lower than the lower one; the minimum wins then.
    newSize = std::clamp(size, FMinSize, std::max(FMinSize, FMaxSize));
    // The line stops where the size stops.
    if (size != newSize)
        split += (FAlign == alRight || FAlign == alBottom) ? size - newSize : newSize - size;
}

bool TSplitter::CanResize(Integer& newSize)
{
    bool accept = true;
    if (OnCanResize)
        OnCanResize(this, newSize, accept);
    return accept;
}

bool TSplitter::DoCanResize(Integer& newSize)
{
    const bool accept = CanResize(newSize);
    // CalcSplitSize has already raised small sizes to FMinSize, so reaching the minimum is what
    // triggers the snap: with MinSize 30, a drag to 12 arrives as 30 and becomes 0. The test
    // follows the handler, so a size the handler lowered snaps too.
    if (accept && FAutoSnap && newSize <= FMinSize)
        newSize = 0;
    return accept;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    FControl = FindNeighbour();
    FDownPos = {x, y};
    if (FControl == nullptr)
        return;
    FControl->FreeNotification(this);
    // The neighbour may grow into whatever the parent's other controls on this axis leave.
    const TRect client = FParent->GetClientRect();
    // One MinSize is held back for the space the aligned controls leave. With a client width of
    // 400, MinSize 30, a neighbour of 100 and a bar of 3, the loop subtracts 103 and the
    // neighbour's 100 is added back, giving 367.
    FMaxSize = (IsVertical() ? client.Width() : client.Height()) - FMinSize;
    for (Integer i = 0; i < FParent->ControlCount(); ++i) {
        TControl* control = FParent->Controls(i);
        if (!control->GetVisible())
            continue;
        const TAlign align = control->GetAlign();
        if (IsVertical() && (align == alLeft || align == alRight))
            FMaxSize -= control->GetWidth();
        else if (!IsVertical() && (align == alTop || align == alBottom))
            FMaxSize -= control->GetHeight();
    }
    FMaxSize += IsVertical() ? FControl->GetWidth() : FControl->GetHeight();
    FOldSize = IsVertical() ? FControl->GetWidth() : FControl->GetHeight();
    // The split is 0 at the press, so this yields the current size unless it is out of range: a
    // collapsed neighbour of 0 starts at MinSize.
    CalcSplitSize(x, y, FNewSize, FSplit);
    if (FResizeStyle == rsLine || FResizeStyle == rsPattern) {
        AllocateLineDC();
        DrawLine();
    }
    HookFocusedControl();
}

void TSplitter::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!shift.Contains(ssLeft) || FControl == nullptr)
        return;
    Integer newSize = 0;
    Integer split = 0;
    CalcSplitSize(x, y, newSize, split);
    // A refused size leaves FNewSize, FSplit and the line at the last accepted position, which is
    // what a release then applies.
    if (!DoCanResize(newSize))
        return;
    const bool line = FResizeStyle == rsLine || FResizeStyle == rsPattern;
    if (line)
        DrawLine();
    FNewSize = newSize;
    FSplit = split;
    if (FResizeStyle == rsUpdate)
        UpdateControlSize();
    if (line)
        DrawLine();
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    if (FControl == nullptr)
        return;
    // The line goes before the resize, because inverting again over pixels repainted meanwhile
    // would leave a trace.
    if (FLineVisible)
        DrawLine();
    // Under rsUpdate the last move has already applied this size, so the call returns early and
    // OnMoved does not fire twice.
    UpdateControlSize();
    StopSizing();
}

void TSplitter::WMCancelMode(TWMCancelMode& message)
{
    CancelSizing();
    TGraphicControl::WMCancelMode(message);
}

void TSplitter::CancelSizing()
{
    // A drag broken off leaves the neighbour as the drag's updates last left it.
    if (FControl == nullptr)
        return;
    if (FLineVisible)
        DrawLine();
    StopSizing();
}

// Does nothing when the focus belongs to no control of this program or a hook is already in place.
// Free notification lets Notification drop the link if the control is destroyed during the drag.
void TSplitter::HookFocusedControl()
{
    TWinControl* focused = FindControl(GetFocus());
    if (focused == nullptr || FFocused != nullptr)
        return;
    FFocused = focused;
    FFocused->FreeNotification(this);
    FFocusedOldProc = FFocused->WindowProc;
    FFocused->WindowProc = TWndMethod(this, &TSplitter::FocusedWndProc);
}

void TSplitter::UnhookFocusedControl()
{
    if (FFocused == nullptr)
        return;
    // The old procedure is put back only while the hook is still the current one, so a procedure
    // installed later is not overwritten.
    if (FFocused->WindowProc == TWndMethod(this, &TSplitter::FocusedWndProc))
        FFocused->WindowProc = FFocusedOldProc;
    FFocused->RemoveFreeNotification(this);
    FFocused = nullptr;
    FFocusedOldProc = nullptr;
}

void TSplitter::FocusedWndProc(TMessage& message)
{
    if ((message.Msg == WM_KEYDOWN || message.Msg == CN_KEYDOWN) && message.WParam == VK_ESCAPE &&
        FControl != nullptr) {
        if (GetCaptureControl() == this)
            SetCaptureControl(nullptr);
        // This also unhooks and clears FFocusedOldProc, so the method must return without passing
        // the message on.
        CancelSizing();
        message.Result = 1;
        return;
    }
    FFocusedOldProc(message);
}

void TSplitter::UpdateControlSize()
{
    // FOldSize is the size last applied, which makes repeated calls with one size harmless and
    // silent.
    if (FNewSize == FOldSize || FControl == nullptr)
        return;
    switch (FAlign) {
    case alLeft:
        FControl->SetWidth(FNewSize);
        break;
    case alTop:
        FControl->SetHeight(FNewSize);
        break;
    case alRight:
    case alBottom: {
        // The far edge stays: the near one moves with the new size.
        FParent->DisableAlign();
        // The destructor re-enables alignment when the case block ends, before Update and OnMoved,
        // and also if SetBounds throws.
        struct Enable
        {
            TWinControl* Parent;
            ~Enable() { Parent->EnableAlign(); }
        } enable{FParent};
        // Position and size change in one call: a left of 300 and width of 100 resized to 60 gives
        // a left of 340, and the right edge stays at 400.
        if (FAlign == alRight)
            FControl->SetBounds(FControl->GetLeft() + FControl->GetWidth() - FNewSize, FControl->GetTop(), FNewSize,
                                FControl->GetHeight());
        else
            FControl->SetBounds(FControl->GetLeft(), FControl->GetTop() + FControl->GetHeight() - FNewSize,
                                FControl->GetWidth(), FNewSize);
        break;
    }
    default:
        break;
    }
    Update();
    if (OnMoved)
        OnMoved(this);
    FOldSize = FNewSize;
}

void TSplitter::AllocateLineDC()
{
    if (FLineDC != nullptr || FParent == nullptr)
        return;
    // The context covers the parent's client area, the coordinates FLeft and FTop use. Child
    // windows are not clipped out, so the line shows over them.
    FLineDC = GetDCEx(FParent->GetHandle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (FResizeStyle == rsPattern) {
        // Every other pixel: the line reads as a grey shade over anything.
        static constexpr std::uint16_t kHalftone[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kHalftone);
        FLineBrush = CreatePatternBrush(pattern);
        // A pattern brush keeps its own copy of the bitmap, so the bitmap can go at once.
        DeleteObject(pattern);
    } else {
        // PATINVERT with white flips every bit of the pixels beneath.
        FLineBrush = CreateSolidBrush(RGB(255, 255, 255));
    }
    FPreviousBrush = SelectObject(FLineDC, FLineBrush);
}

void TSplitter::ReleaseLineDC()
{
    if (FLineDC == nullptr)
        return;
    // The brush has to leave the context before it can be deleted, so the previous one is selected
    // first.
    SelectObject(FLineDC, FPreviousBrush);
    ReleaseDC(FParent != nullptr && FParent->HandleAllocated() ? FParent->GetHandle() : nullptr, FLineDC);
    DeleteObject(FLineBrush);
    FLineDC = nullptr;
    FLineBrush = nullptr;
    FPreviousBrush = nullptr;
}

void TSplitter::DrawLine()
{
    if (FLineDC == nullptr)
        return;
    // Drawing twice at one place takes the line away again.
    if (!FLineVisible)
        FLinePos = IsVertical() ? TPoint{FLeft + FSplit, FTop} : TPoint{FLeft, FTop + FSplit};
    // The position is fixed when the line appears and reused when it goes, so FSplit may change in
    // between without spoiling the erasure.
    FLineVisible = !FLineVisible;
    PatBlt(FLineDC, FLinePos.X, FLinePos.Y, FWidth, FHeight, PATINVERT);
}

// Only forgets the line without erasing it; callers draw it away first, while the context still
// exists.
void TSplitter::StopSizing()
{
    FLineVisible = false;
    ReleaseLineDC();
    UnhookFocusedControl();
    if (FControl != nullptr)
        FControl->RemoveFreeNotification(this);
    FControl = nullptr;
}

void TSplitter::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    // The focused control may also be the neighbour, so the two links are tested separately. Its
    // WindowProc is not restored, since the control is going away.
    if (operation == opRemove && component == FFocused) {
        FFocused = nullptr;
        FFocusedOldProc = nullptr;
    }
    // Clearing FControl ends the drag: later moves and the release find no neighbour and return.
    if (operation == opRemove && component == FControl) {
        FControl = nullptr;
        if (FLineVisible)
            DrawLine();
        FLineVisible = false;
        ReleaseLineDC();
    }
}

// The defaults for AutoSnap, Beveled, MinSize and ResizeStyle repeat the field initialisers in the
// class; a change to one needs the same change in the other.
template <>
void ClassDescription<TSplitter>::Describe(TClassTables& t)
{
    t.Message(WM_CANCELMODE, &TSplitter::WMCancelMode);
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alLeft);
    t.Property("AutoSnap", &TSplitter::GetAutoSnap, &TSplitter::SetAutoSnap).Default(true);
    t.Property("Beveled", &TSplitter::GetBeveled, &TSplitter::SetBeveled).Default(false);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    t.Property("Cursor", &TControl::GetCursor, &TControl::SetCursor).Default(crHSplit).NamedValues(CursorIdentMap);
    t.Property("MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize).Default(30);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
    t.Property("ResizeStyle", &TSplitter::GetResizeStyle, &TSplitter::SetResizeStyle, ResizeStyleInfo).Default(rsPattern);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnCanResize", &TSplitter::OnCanResize);
    t.Field("OnMoved", &TSplitter::OnMoved);
    t.Field("OnPaint", &TSplitter::OnPaint);
}
IMPLEMENT_CLASS(TSplitter)
