/*
 * Lays out and paints the parts in which the tool box view differs from the base view: its scroll
 * buttons, its default styles and its link hint. For the hint, the view info first supplies the
 * text, then CalcLinkHintRect sizes a screen rectangle around the link's selection rectangle, and
 * the painter's DrawLinkHint redraws the link inside the hint window. Both steps start from the
 * same GetSelectionRect and the same text flags, so the hint covers the link exactly; a change to
 * one has to be matched in the other.
 */
#include "controls/navbar/views/navbar_tool_box_view.h"

#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_hint_window.h"
#include "controls/navbar/navbar_items.h"
#include "controls/navbar/views/navbar_view_styles.h"
#include "platform/forms/canvas.h"
#include "controls/foundation/canvas.h"
#include "platform/gdi/draw_text.h"

IMPLEMENT_CLASS(TdxNavBarVSToolBoxPainter)

namespace
{

// The square of a caption's height at the caption's right end, moved into the room the caption
// left free beside it.
TRect CaptionButtonSquare(const TRect& caption)
{
    // A caption of {0, 0, 80, 18} gives h = 18 and the square {62, 0, 80, 18}, which then moves by
    // 20 to {82, 0, 100, 18}, two pixels clear of the caption.
    const Integer h = caption.Bottom - caption.Top;
    TRect r{caption.Right - h, caption.Top, caption.Right, caption.Bottom};
    OffsetRect(r, h + 2, 0);
    return r;
}

}  // namespace

void TdxNavBarVSToolBoxViewInfo::CalcTopScrollButtonRect(TRect& r)
{
    // The empty rectangle stands for no button when the bar has no groups or none is active.
    r = TRect{0, 0, 0, 0};
    TdxNavBarGroupViewInfo* active = ActiveGroupViewInfo();
    if (GroupCount() == 0 || active == nullptr)
        return;
    r = CaptionButtonSquare(active->CaptionRect());
}

void TdxNavBarVSToolBoxViewInfo::CalcBottomScrollButtonRect(TRect& r)
{
    r = TRect{0, 0, 0, 0};
    TdxNavBarGroupViewInfo* active = ActiveGroupViewInfo();
    if (GroupCount() == 0 || active == nullptr)
        return;
    // The button sits on the caption of the group after the active one. Stopping one short of the
    // count keeps Groups(i + 1) valid.
    for (Integer i = 0; i + 1 < GroupCount(); ++i)
        if (Groups(i) == active) {
            r = CaptionButtonSquare(Groups(i + 1)->CaptionRect());
            return;
        }
    // The active group is the last, so no caption follows it; its own square moves down by the
    // height of its items instead.
    r = CaptionButtonSquare(active->CaptionRect());
    OffsetRect(r, 0, active->ItemsRect().Bottom - active->ItemsRect().Top);
}

void TdxNavBarVSToolBoxViewInfo::GetLinkHintText(TdxNavBarItemLink* link, AnsiString& s)
{
    TdxNavBarBaseViewInfo::GetLinkHintText(link, s);
    // Without a hint of its own the link shows its full caption.
    if (s.empty())
        s = link->GetItem()->GetCaption();
}

void TdxNavBarVSToolBoxViewInfo::CalcLinkHintRect(TdxNavBarItemLink* link, TRect& r)
{
    TdxNavBarLinkViewInfo* info = LinkViewInfoOf(link);
    if (info == nullptr) {
        TdxNavBarBaseViewInfo::CalcLinkHintRect(link, r);
        return;
    }
    TCanvas* canvas = Bar()->HintWindow()->GetCanvas();
    // The text is measured with the hint window's canvas, so that canvas needs the hint font
    // first.
    canvas->GetFont()->Assign(HintFont());
    info->GetSelectionRect(r);
    TRect measured{0, 0, 0, 0};
    DrawTextOnDC(canvas->GetHandle(), HintText(), measured, DT_CALCRECT | info->DrawTextFlags());
    const Integer width = measured.Right - measured.Left;
    const TRect& caption = info->CaptionRect();
    // A caption 60 wide at 20 with text 90 wide gives a right edge of 20 + 90 + 4 = 114; a caption
    // that fits keeps the selection's width.
    if (caption.Right - caption.Left < width)
        r.Right = caption.Left + width + 4;
    // Everything so far is in the bar's client coordinates, while the hint window is placed on the
    // screen.
    const TPoint origin = Bar()->ClientToScreen(TPoint{0, 0});
    OffsetRect(r, origin.X, origin.Y);
}

void TdxNavBarVSToolBoxViewInfo::AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clBtnFace);
}

void TdxNavBarVSToolBoxViewInfo::AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clBtnFace);
}

void TdxNavBarVSToolBoxViewInfo::AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clBtnFace);
    style->GetFont()->SetColor(clBtnText);
}

void TdxNavBarVSToolBoxViewInfo::AssignDefaultItemStyle(TdxBaseNavBarStyle* style)
{
    style->GetFont()->SetColor(clBtnText);
    style->SetHAlignment(haCenter);
}

void TdxNavBarVSToolBoxViewInfo::AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style)
{
    // The copy replaces every value, so the grey font colour has to follow it.
    CopyDefaultStyle(Bar(), dsItem, style);
    style->GetFont()->SetColor(clBtnShadow);
}

void TdxNavBarVSToolBoxLinkViewInfo::GetSelectionRect(TRect& r)
{
    r = Rect();
    InflateRect(r, -1, -1);
}

void TdxNavBarVSToolBoxPainter::DrawLinkHint()
{
    TdxCustomNavBar* bar = Owner();
    TdxNavBarViewInfo* info = ViewInfo();
    TdxNavBarLinkViewInfo* link = bar->HotTrackedLink() != nullptr ? info->LinkViewInfoOf(bar->HotTrackedLink())
                                                                   : nullptr;
    if (link == nullptr) {
        TdxNavBarFlatPainter::DrawLinkHint();
        return;
    }
    TCanvas* canvas = HintCanvas();
    const Integer hintWidth = info->HintRect().Right - info->HintRect().Left;
    TRect selection{};
    link->GetSelectionRect(selection);
    // These offsets bring the link's rectangles from the bar into the hint window: a selection of
    // {1, 101, 119, 119} moves by -1 and -101 to {0, 0, 118, 18}.
    const Integer dx = -selection.Left;
    const Integer dy = -selection.Top;
    TRect r = selection;
    OffsetRect(r, dx, dy);
    if (hintWidth > r.Right - r.Left)
        r.Right = r.Left + hintWidth;
    // Background, selection frame, image and text are drawn in this order, each over the one
    // before.
    TdxNavBarGroupViewInfo* group = link->GroupViewInfo();
    TdxBaseBackgroundPainter::DrawBackground(BackgroundPainterClass(), canvas, r, group->BackgroundImage(), false,
                                             clBtnFace, group->BackgroundBackColor(), group->BackgroundBackColor2(),
                                             group->BackgroundAlphaBlending(), group->BackgroundAlphaBlending2(),
                                             group->BackgroundGradientMode());
    TdxBaseSelectionPainter::DrawSelection(SelectionPainterClass(), canvas, r, group->BackgroundBackColor(),
                                           TdxNavBarElementState{esHotTracked});
    TRect image = link->ImageRect();
    OffsetRect(image, dx, dy);
    TdxBaseImagePainter::DrawImage(ImagePainterClass(), canvas, link->ImageList(), link->ImageIndex(), image, true);
    TRect caption = link->CaptionRect();
    OffsetRect(caption, dx, dy);
    // The caption may now run to the hint's right edge, past the width at which the bar cuts it.
    caption.Right = r.Right;
    // A clear brush keeps the text from painting a box over the selection; the solid style is put
    // back afterwards for later drawing on this canvas.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetFont()->Assign(link->Font());
    canvas->GetFont()->SetColor(link->FontColor());
    DrawTextOnDC(canvas->GetHandle(), info->HintText(), caption, link->DrawTextFlags());
    canvas->GetBrush()->SetStyle(bsSolid);
}
