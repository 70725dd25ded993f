/*
 * Shares out a window's client area among its child controls and moves anchored ones when the area
 * changes. A request enters at AlignControl, which either records it in csAlignmentNeeded while
 * FAlignLevel is raised or the control is loading, or runs AlignControls. That goes through the
 * alignments one by one; DoAlign orders the children of each and AlignOne places them, each
 * cutting its part from the one rect they all share. DoAnchors works from the sizes stored in the
 * child instead of from rect.
 */
#include "platform/forms/win_control.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
// The anchors an alignment implies: an aligned control stretches along the sides it sticks to.
constexpr TAnchors kAnchorAlign[] = {
    {akLeft, akTop},           {akLeft, akTop, akRight},    {akLeft, akRight, akBottom},
    {akLeft, akTop, akBottom}, {akRight, akTop, akBottom},  {akLeft, akTop, akRight, akBottom},
    {akLeft, akTop}};

// Among controls of one alignment, the order they stack in from the edge: by position, so that
// moving a bar above another reorders them.
bool InsertBefore(TControl* c1, TControl* c2, TAlign align)
{
    // Ties differ by side. At alTop and alLeft a control level with one already listed goes behind
    // it, while at alBottom and alRight the >= puts it in front, nearer the edge. The remaining
    // alignments answer false and so keep the order of Controls.
    switch (align) {
    case alTop:
        return c1->GetTop() < c2->GetTop();
    case alBottom:
        return c1->GetTop() + c1->GetHeight() >= c2->GetTop() + c2->GetHeight();
    case alLeft:
        return c1->GetLeft() < c2->GetLeft();
    case alRight:
        return c1->GetLeft() + c1->GetWidth() >= c2->GetLeft() + c2->GetWidth();
    default:
        return false;
    }
}
}  // namespace

void TWinControl::DisableAlign()
{
    ++FAlignLevel;
}

void TWinControl::EnableAlign()
{
    if (FAlignLevel > 0)
        --FAlignLevel;
    // Calls nest, so only the one that brings the level back to zero realigns, and only if a
    // request was held back meanwhile.
    if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded))
        Realign();
}

void TWinControl::Realign()
{
    AlignControl(nullptr);
}

void TWinControl::AlignControl(TControl* control)
{
    if (FComponentState.Contains(csDestroying))
        return;
    if (FAlignLevel != 0 || FComponentState.Contains(csLoading)) {
        FControlState.Include(csAlignmentNeeded);
        return;
    }
    // With the level raised, an AlignControl call made while children are being moved only sets
    // the flag instead of starting a second pass inside this one.
    DisableAlign();
    try {
        TRect rect = GetClientRect();
        AlignControls(control, rect);
    } catch (...) {
        // The level is lowered by hand here, since EnableAlign could start a new layout while the
        // exception is on its way out.
        FControlState.Exclude(csAlignmentNeeded);
        --FAlignLevel;
        throw;
    }
    // Cleared before EnableAlign, which would otherwise see requests raised by this very pass and
    // realign again.
    FControlState.Exclude(csAlignmentNeeded);
    EnableAlign();
}

void TWinControl::AdjustClientRect(TRect&) {}

// Places a control of one alignment in what is left of rect and takes its part out of rect;
// with alNone it only keeps the control's anchored distances.
void TWinControl::AlignOne(TControl* control, TAlign align, TRect& rect)
{
    // The table is indexed by the alignment's value, so its rows must stay in the order of TAlign.
    // An aligned control whose anchors differ from its row is first moved by them, then aligned as
    // usual.
    if (align == alNone || control->FAnchors != kAnchorAlign[align]) {
        // DoAnchors divides by the original parent size, so a zero in either direction skips it.
        if (control->FOriginalParentSize.X != 0 && control->FOriginalParentSize.Y != 0)
            DoAnchors(control);
        if (align == alNone)
            return;
    }
    Integer newWidth = rect.Right - rect.Left;
    // A bar keeps its own thickness and takes its length from rect. When earlier controls have
    // used up more than there was, the difference is negative and the control keeps its present
    // size.
    if (newWidth < 0 || align == alLeft || align == alRight || align == alCustom)
        newWidth = control->FWidth;
    Integer newHeight = rect.Bottom - rect.Top;
    if (newHeight < 0 || align == alTop || align == alBottom || align == alCustom)
        newHeight = control->FHeight;
    Integer newLeft = rect.Left;
    Integer newTop = rect.Top;
    switch (align) {
    case alTop:
        rect.Top += newHeight;
        break;
    case alBottom:
        rect.Bottom -= newHeight;
        newTop = rect.Bottom;
        break;
    case alLeft:
        rect.Left += newWidth;
        break;
    case alRight:
        rect.Right -= newWidth;
        newLeft = rect.Right;
        break;
    case alCustom:
        newLeft = control->FLeft;
        newTop = control->FTop;
        CustomAlignPosition(control, newLeft, newTop, newWidth, newHeight, rect);
        break;
    default:
        break;
    }
    ++control->FAnchorMove;
    try {
        control->SetBounds(newLeft, newTop, newWidth, newHeight);
    } catch (...) {
        --control->FAnchorMove;
        throw;
    }
    --control->FAnchorMove;
    // A control that would not take the size (constraints, CanResize) gives back what it left.
    if (control->FWidth != newWidth || control->FHeight != newHeight) {
        // A bar asked to be 20 high at the top of rect has moved rect.Top to 20; if it insists on
        // 30, the line below makes that 20 - (20 - 30) = 30, and the next control starts under it.
        switch (align) {
        case alTop:
            rect.Top -= newHeight - control->FHeight;
            break;
        case alBottom:
            rect.Bottom += newHeight - control->FHeight;
            break;
        case alLeft:
            rect.Left -= newWidth - control->FWidth;
            break;
        case alRight:
            rect.Right += newWidth - control->FWidth;
            break;
        case alClient:
            rect.Right += newWidth - control->FWidth;
            rect.Bottom += newHeight - control->FHeight;
            break;
        default:
            break;
        }
    }
}

void TWinControl::DoAnchors(TControl* control)
{
    Integer newLeft = control->FLeft;
    Integer newTop = control->FTop;
    Integer newWidth = control->FWidth;
    Integer newHeight = control->FHeight;
    const TRect client = GetClientRect();
    const TPoint parentSize{client.Right, client.Bottom};
    const TPoint& original = control->FOriginalParentSize;
    const TPoint& rules = control->FAnchorRules;
    const TAnchors anchors = control->FAnchors;
    // In 64 bits, kept within the integers: a restored position may be near the largest one.
    const auto fit = [](Int64 value) {
        return Integer(std::clamp<Int64>(value, std::numeric_limits<Integer>::min(),
                                         std::numeric_limits<Integer>::max()));
    };
    // Holds the distance from the parent's far edge. With an original width of 300 and a rule of
    // 100 that distance is 200, so a parent now 400 wide gives 400 - 200 = 200.
    const auto kept = [](Integer parent, Integer original, Integer rule) {
        return Int64(parent) - (Int64(original) - rule);
    };
    if (anchors.Contains(akRight)) {
        if (anchors.Contains(akLeft))
            newWidth = fit(kept(parentSize.X, original.X, rules.X));
        else
            newLeft = fit(kept(parentSize.X, original.X, rules.X));
    } else if (!anchors.Contains(akLeft)) {
        // Anchored to neither side, the control's centre keeps its proportion: a centre of 150 in
        // 300 becomes 200 in 400, and a width of 50 puts the left edge at 175.
        newLeft = fit(Int64(rules.X) * parentSize.X / original.X - newWidth / 2);
    }
    if (anchors.Contains(akBottom)) {
        if (anchors.Contains(akTop))
            newHeight = fit(kept(parentSize.Y, original.Y, rules.Y));
        else
            newTop = fit(kept(parentSize.Y, original.Y, rules.Y));
    } else if (!anchors.Contains(akTop)) {
        newTop = fit(Int64(rules.Y) * parentSize.Y / original.Y - newHeight / 2);
    }
    ++control->FAnchorMove;
    try {
        control->SetBounds(newLeft, newTop, newWidth, newHeight);
    } catch (...) {
        --control->FAnchorMove;
        throw;
    }
    --control->FAnchorMove;
}

void TWinControl::DoAlign(TAlign align, TRect& rect)
{
    // The control that asked for the alignment is placed first, and the others around it by
    // position: a bar the user moved to the top stays where it was put.
    std::vector<TControl*> ordered;
    TControl* requester = FAligningControl;
    if (requester != nullptr && requester->FAlign == align &&
        (align == alNone || requester->FVisible || requester->FComponentState.Contains(csDesigning)))
        ordered.push_back(requester);
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        if (control == requester || control->FAlign != align)
            continue;
        if (align != alNone && !control->FVisible && !control->FComponentState.Contains(csDesigning))
            continue;
        auto at = ordered.begin();
        while (at != ordered.end() && !InsertBefore(control, *at, align))
            ++at;
        ordered.insert(at, control);
    }
    // Placing starts only once the list is complete, because AlignOne changes the very positions
    // the ordering compares.
    for (TControl* control : ordered)
        AlignOne(control, align, rect);
}

void TWinControl::AlignControls(TControl* control, TRect& rect)
{
    TControl* saved = FAligningControl;
    FAligningControl = control;
    // Puts the previous requester back on every way out, exceptions included.
    struct Restore
    {
        TWinControl* Self;
        TControl* Saved;
        ~Restore() { Self->FAligningControl = Saved; }
    } restore{this, saved};
    bool work = false;
    for (Integer i = 0; i < ControlCount() && !work; ++i)
        work = Controls(i)->FAlign != alNone || Controls(i)->FAnchors != kDefaultAnchors;
    if (work) {
        AdjustClientRect(rect);
        // The order decides who gets the corners. In 200 by 100, a top bar of 20 takes the full
        // width, a left panel of 50 then gets a height of 80, and the client control is left with
        // 150 by 80.
        for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient, alCustom, alNone})
            DoAlign(align, rect);
    }
    if (Showing() && FAutoSize)
        AdjustSize();
}

bool TWinControl::CanAutoSize(Integer& newWidth, Integer& newHeight)
{
    if (ControlCount() == 0 || !CanAutoSizeChildren())
        return true;
    TRect extent{0, 0, 0, 0};
    bool any = false;
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        // An alClient child takes its size from this control, so it cannot help to decide it.
        if (!control->FVisible || control->FAlign == alClient)
            continue;
        const TRect bounds = control->GetBoundsRect();
        // The first child's bounds start the union; starting from the empty rectangle would always
        // pull in the origin.
        extent = any ? TRect{std::min(extent.Left, bounds.Left), std::min(extent.Top, bounds.Top),
                             std::max(extent.Right, bounds.Right), std::max(extent.Bottom, bounds.Bottom)}
                     : bounds;
        any = true;
    }
    if (!any)
        return true;
    // The frame and whatever AdjustClientRect keeps for borders stay around the children.
    TRect client = GetClientRect();
    TRect inner = client;
    AdjustClientRect(inner);
    const Integer frameX = FWidth - client.Width() + (client.Width() - inner.Width());
    const Integer frameY = FHeight - client.Height() + (client.Height() - inner.Height());
    // The gap before the leftmost child counts too. With an inner left of 2, children from 20 to
    // 80 and a frame of 14, the width is 80 - 2 + 14 = 92.
    newWidth = extent.Right - std::min(extent.Left, inner.Left) + frameX;
    newHeight = extent.Bottom - std::min(extent.Top, inner.Top) + frameY;
    return true;
}
