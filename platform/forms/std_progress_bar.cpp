/*
 * Keeps a position within a range and paints it as a row of blocks or one solid bar. The setters
 * hold FMin <= FPosition <= FMax and ask for a repaint. Paint takes the length to fill from
 * FilledLength, which scales the position to pixels and, unless Smooth is set, rounds it to whole
 * blocks using BlockSize.
 */
#include "platform/forms/std_progress_bar.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/custom_panel.h"

#include <algorithm>

// The names stand in the order of the enumerators.
const TEnumInfo ProgressBarOrientationInfo{{"pbHorizontal", "pbVertical"}};

namespace
{
// Frame and inset count at both ends, so together they take 4 pixels off the length and the
// thickness.
constexpr Integer kFrame = 1;  // the sunken frame
constexpr Integer kInset = 1;  // space between frame and blocks
constexpr Integer kGap = 2;    // space between blocks
}  // namespace

TProgressBar::TProgressBar(TComponent* owner) : TGraphicControl(owner)
{
    FControlStyle.Include(csOpaque);
    SetBounds(FLeft, FTop, 150, 16);
}

void TProgressBar::SetMin(Integer value)
{
    // Stopping at the other bound keeps FMin <= FMax, which std::clamp requires in every setter
    // that uses it.
    if (value > FMax)
        value = FMax;
    FMin = value;
    FPosition = std::clamp(FPosition, FMin, FMax);
    Invalidate();
}

void TProgressBar::SetMax(Integer value)
{
    if (value < FMin)
        value = FMin;
    FMax = value;
    FPosition = std::clamp(FPosition, FMin, FMax);
    Invalidate();
}

void TProgressBar::SetPosition(Integer value)
{
    value = std::clamp(value, FMin, FMax);
    if (value == FPosition)
        return;
    FPosition = value;
    Invalidate();
}

void TProgressBar::SetSmooth(bool value)
{
    if (FSmooth == value)
        return;
    FSmooth = value;
    Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation value)
{
    if (FOrientation == value)
        return;
    FOrientation = value;
    Invalidate();
}

void TProgressBar::StepIt()
{
    // The overshoot carries over to the other end: in 0 to 100, a step of 10 from 95 gives 105 and
    // so 5, while landing exactly on 100 stays there. A negative step wraps downwards likewise.
    // SetPosition limits what is still outside when the step exceeds the range.
    Integer next = FPosition + FStep;
    if (next > FMax)
        next = FMin + (next - FMax);
    else if (next < FMin)
        next = FMax - (FMin - next);
    SetPosition(next);
}

void TProgressBar::StepBy(Integer delta)
{
    // Stops at the bounds instead of wrapping: 95 moved by 10 becomes 100.
    SetPosition(FPosition + delta);
}

Integer TProgressBar::BlockSize() const
{
    // Blocks are about two thirds as long as the bar is thick, as the classic control draws them.
    const Integer thickness = (FOrientation == pbHorizontal ? GetHeight() : GetWidth()) - 2 * (kFrame + kInset);
    // The minimum of 2 keeps a very thin bar drawable and the pitch above zero, by which
    // FilledLength divides.
    return std::max<Integer>(2, thickness * 2 / 3);
}

Integer TProgressBar::FilledLength() const
{
    const Integer length = (FOrientation == pbHorizontal ? GetWidth() : GetHeight()) - 2 * (kFrame + kInset);
    if (length <= 0 || FMax <= FMin)
        return 0;
    // Multiplied in 64 bits before dividing, as length times position can exceed 32 bits when the
    // range is large.
    const Integer filled = Integer(Int64(length) * (FPosition - FMin) / (FMax - FMin));
    if (FSmooth)
        return filled;
    const Integer pitch = BlockSize() + kGap;
    // A block shows once the bar reaches into it; it never runs past the end.
    const Integer blocks = (filled + pitch - 1) / pitch;
    // At 150 by 16 the length is 146 and the pitch 8 + 2 = 10. Position 50 of 100 fills 73 pixels,
    // which touches 8 blocks and gives 80; position 100 gives 15 blocks, or 150, cut to 146.
    return std::min(length, blocks * pitch);
}

void TProgressBar::Paint()
{
    TCanvas* canvas = GetCanvas();
    TRect rect = GetClientRect();
    Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, kFrame);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->FillRect(rect);
    InflateRect(rect, -kInset, -kInset);
    const Integer filled = FilledLength();
    canvas->GetBrush()->SetColor(clHighlight);
    // A smooth bar takes its whole length as the pitch, so the loop draws once, or not at all when
    // nothing is filled.
    const Integer pitch = FSmooth ? filled : BlockSize() + kGap;
    for (Integer offset = 0; offset < filled && pitch > 0; offset += pitch) {
        // The last block may be cut short: with 146 pixels filled, the one at offset 140 is 6 long
        // instead of 8.
        const Integer size = FSmooth ? filled : std::min(BlockSize(), filled - offset);
        TRect block = rect;
        if (FOrientation == pbHorizontal) {
            block.Left = rect.Left + offset;
            block.Right = block.Left + size;
        } else {
            // A vertical bar fills from the bottom up.
            block.Bottom = rect.Bottom - offset;
            block.Top = block.Bottom - size;
        }
        canvas->FillRect(block);
    }
}

template <>
void ClassDescription<TProgressBar>::Describe(TClassTables& t)
{
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    // Max is listed before Min and Position after both: applied in this order, a range of 200 to
    // 300 fits, whereas Min set first would be held at the default Max of 100.
    t.Property("Max", &TProgressBar::GetMax, &TProgressBar::SetMax).Default(100);
    t.Property("Min", &TProgressBar::GetMin, &TProgressBar::SetMin).Default(0);
    t.Property("Orientation", &TProgressBar::GetOrientation, &TProgressBar::SetOrientation, ProgressBarOrientationInfo)
        .Default(pbHorizontal);
    t.Property("Position", &TProgressBar::GetPosition, &TProgressBar::SetPosition).Default(0);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("Smooth", &TProgressBar::GetSmooth, &TProgressBar::SetSmooth).Default(false);
    t.Property("Step", &TProgressBar::GetStep, &TProgressBar::SetStep).Default(10);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
}
IMPLEMENT_CLASS(TProgressBar)
