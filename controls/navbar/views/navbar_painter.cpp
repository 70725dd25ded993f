/*
 * Paints the whole bar from back to front: background, groups, scroll buttons, then the drop
 * markers of a running drag. Geometry, colours and states come from the view info objects, while
 * the actual drawing goes to painter classes obtained from virtual class getters, so a derived
 * view can swap either side. Most parts first offer an owner event whose handled flag suppresses
 * the default drawing. Hints take a separate path through DrawHint and their own canvas.
 */
#include "controls/navbar/views/navbar_painter.h"

#include "controls/foundation/canvas.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_hint_window.h"
#include "controls/navbar/navbar_items.h"
#include "controls/navbar/navbar_scroll_bar.h"
#include "controls/navbar/navbar_view_info.h"
#include "platform/forms/canvas.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/draw_text.h"

IMPLEMENT_CLASS(TdxNavBarPainter)

TdxNavBarPainter::TdxNavBarPainter(TdxCustomNavBar* bar) : TdxNavBarCustomPainter(bar)
{
    // This painter draws scroll buttons itself, so the bar's scroll bar is hidden as soon as the
    // painter is built.
    bar->ScrollBar()->SetVisible(false);
}

void TdxNavBarPainter::DrawControl()
{
    TdxCustomNavBar* bar = Owner();
    // Starts false so that the default drawing runs when no handler is attached or the handler
    // leaves the flag alone.
    bool handled = false;
    if (bar->OnCustomDrawBackground)
        bar->OnCustomDrawBackground(bar, Canvas(), ViewInfo(), handled);
    if (!handled)
        DrawBackground();
    TdxNavBarViewInfo* info = ViewInfo();
    for (Integer i = 0; i < info->GroupCount(); ++i) {
        TdxNavBarGroupViewInfo* group = info->Groups(i);
        const TRect r = group->Rect();
        // Groups wholly outside the current clip region are skipped, and their custom draw events
        // do not fire either.
        if (RectVisible(DC(), &r))
            DrawGroup(group);
    }
    // Comes after the groups so that the buttons lie on top of them, and before the drop markers,
    // which the default buttons then clip out of their own area.
    DrawScrollButtons();
    DrawGroupDropTarget();
    DrawLinkDropTarget();
}

void TdxNavBarPainter::DrawBackground()
{
    TdxNavBarViewInfo* info = ViewInfo();
    TdxBaseBackgroundPainter::DrawBackground(
        BackgroundPainterClass(), Canvas(), Owner()->GetClientRect(), info->BackgroundImage(), true,
        Owner()->GetColor(), info->BackgroundBackColor(), info->BackgroundBackColor2(), info->BackgroundAlphaBlending(),
        info->BackgroundAlphaBlending2(), info->BackgroundGradientMode());
}

// Offers up to three events, for the client background, the links and the caption. Each is decided
// on its own, so a handler may replace the background and still get the default links and caption.
void TdxNavBarPainter::DrawGroup(TdxNavBarGroupViewInfo* group)
{
    TdxCustomNavBar* bar = Owner();
    bool handled = false;
    if (bar->OnCustomDrawGroupClientBackground)
        bar->OnCustomDrawGroupClientBackground(bar, Canvas(), group, handled);
    // One event covers both steps: a handler that takes over the background also takes over the
    // border.
    if (!handled) {
        DrawGroupBackground(group);
        DrawGroupBorder(group);
    }
    // A group that hosts a control shows no links, and their foreground event is not raised.
    if (group->Control() == nullptr) {
        // The flag is shared by the three events. Without this reset, a handled background would
        // suppress the links too.
        handled = false;
        if (bar->OnCustomDrawGroupClientForeground)
            bar->OnCustomDrawGroupClientForeground(bar, Canvas(), group, handled);
        if (!handled)
            DrawGroupLinks(group);
    }
    if (group->IsCaptionVisible()) {
        handled = false;
        if (bar->OnCustomDrawGroupCaption)
            bar->OnCustomDrawGroupCaption(bar, Canvas(), group, handled);
        if (!handled)
            DrawGroupCaption(group);
    }
}

void TdxNavBarPainter::DrawGroupBackground(TdxNavBarGroupViewInfo* group)
{
    TdxBaseGroupBackgroundPainter::DrawGroupBackground(
        GroupBackgroundPainterClass(), Canvas(), group->ItemsRect(), group->BackgroundImage(),
        group->BackgroundBackColor(), group->BackgroundBackColor2(), group->BackgroundAlphaBlending(),
        group->BackgroundAlphaBlending2(), group->BackgroundGradientMode());
}

void TdxNavBarPainter::DrawGroupBorder(TdxNavBarGroupViewInfo* group)
{
    // Only the active group gets a border.
    if (!ViewInfo()->IsGroupActive(group->Group()))
        return;
    TdxBaseGroupBorderPainter::DrawGroupBorder(GroupBorderPainterClass(), Canvas(), group->ItemsRect(),
                                               group->BorderColor(), group->IsCaptionVisible());
}

void TdxNavBarPainter::DrawGroupCaption(TdxNavBarGroupViewInfo* group)
{
    // The button face has to come first, since it fills the caption area that text, image and sign
    // are drawn on.
    DrawGroupCaptionButton(group);
    DrawGroupCaptionText(group);
    if (group->IsCaptionImageVisible())
        DrawGroupCaptionImage(group);
    if (group->IsCaptionSignVisible())
        DrawGroupCaptionSign(group);
}

void TdxNavBarPainter::DrawGroupCaptionButton(TdxNavBarGroupViewInfo* group)
{
    TdxBaseButtonPainter::DrawButton(ButtonPainterClass(), Canvas(), group->CaptionRect(), group->CaptionImage(),
                                     group->CaptionBackColor(), group->CaptionBackColor2(),
                                     group->CaptionAlphaBlending(), group->CaptionAlphaBlending2(),
                                     group->CaptionGradientMode(), group->CaptionBorderColor(), group->State());
}

void TdxNavBarPainter::DrawGroupCaptionText(TdxNavBarGroupViewInfo* group)
{
    TCanvas* canvas = Canvas();
    // A clear brush keeps the text from painting a box over the button face. It is set back to
    // solid at the end, whatever style it had before.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetFont()->Assign(group->CaptionFont());
    // Must follow Assign, which copies the style font's colour along with the rest.
    // CaptionFontColor may differ from that colour, for instance when a view replaces clNone by a
    // palette entry.
    canvas->GetFont()->SetColor(group->CaptionFontColor());
    TRect r = group->CaptionTextRect();
    DrawTextOnDC(canvas->GetHandle(), group->Group()->GetCaption(), r, group->CaptionDrawTextFlags());
    canvas->GetBrush()->SetStyle(bsSolid);
}

void TdxNavBarPainter::DrawGroupCaptionImage(TdxNavBarGroupViewInfo* group)
{
    // The final argument is fixed at true, where DrawLinkImage passes the item's enabled state, so
    // caption images have no disabled look.
    TdxBaseImagePainter::DrawImage(ImagePainterClass(), Canvas(), group->ImageList(), group->ImageIndex(),
                                   group->CaptionImageRect(), true);
}

void TdxNavBarPainter::DrawGroupCaptionSign(TdxNavBarGroupViewInfo* group)
{
    // A second condition on top of the IsCaptionSignVisible test in DrawGroupCaption: both must
    // hold for the sign to appear.
    if (!group->Group()->GetShowExpandButton())
        return;
    TdxBaseSignPainter::DrawSign(SignPainterClass(), Canvas(), group->CaptionSignRect(), group->CaptionSignColor(),
                                 group->CaptionBackColor(), group->CaptionBackColor2(), group->State());
}

// Paints on the canvas and rectangle it is given, not on the bar's own, and uses the group's
// control colours in place of its background colours.
void TdxNavBarPainter::DrawGroupControl(TCanvas* canvas, const TRect& rect, TdxNavBarGroupViewInfo* group)
{
    TdxBaseGroupBackgroundPainter::DrawGroupBackground(
        GroupBackgroundPainterClass(), canvas, rect, group->ControlImage(), group->ControlBackColor(),
        group->ControlBackColor2(), group->ControlAlphaBlending(), group->ControlAlphaBlending2(),
        group->ControlGradientMode());
}

void TdxNavBarPainter::DrawGroupLinks(TdxNavBarGroupViewInfo* group)
{
    const TRect items = group->ItemsRect();
    for (Integer i = 0; i < group->LinkCount(); ++i) {
        TdxNavBarLinkViewInfo* link = group->Links(i);
        const TRect r = link->Rect();
        // Only the top edge decides. With items from 100 to 200, a link starting at 90 is skipped
        // even if it reaches 120, while one starting at 190 is drawn and cut.
        if (r.Top < items.Top || r.Top > items.Bottom)
            continue;
        // A link cut by the bottom of the items area is drawn only down to that edge.
        if (r.Bottom > items.Bottom)
            ExcludeClipRect(DC(), r.Left, items.Bottom, r.Right, r.Bottom);
        DrawLink(link);
        // Removes the whole clip region, not just this link's exclusion, so that the next link
        // starts unclipped. An exclusion made before the groups are drawn would be lost here.
        SelectClipRgn(DC(), nullptr);
    }
}

void TdxNavBarPainter::DrawLink(TdxNavBarLinkViewInfo* link)
{
    TdxCustomNavBar* bar = Owner();
    bool handled = false;
    if (bar->OnCustomDrawLink)
        bar->OnCustomDrawLink(bar, Canvas(), link, handled);
    if (handled)
        return;
    // Goes first so that the image and caption lie on top of the selection.
    DrawLinkSelection(link);
    TCustomImageList* images = link->ImageList();
    // Guards the image list lookup: with 10 images, indexes 0 to 9 are drawn, while -1 or 10
    // leaves the link with its caption only.
    if (images != nullptr && link->ImageIndex() >= 0 && link->ImageIndex() < images->GetCount() &&
        link->IsImageVisible())
        DrawLinkImage(link);
    DrawLinkCaption(link);
}

void TdxNavBarPainter::DrawLinkCaption(TdxNavBarLinkViewInfo* link)
{
    // Works on a copy that is clamped sideways to the link. For a link from 0 to 100 and a caption
    // from -5 to 130, the text gets 0 to 100 and ends in an ellipsis if it does not fit. Top and
    // bottom stay as they are.
    TRect r = link->CaptionRect();
    if (r.Left < link->Rect().Left)
        r.Left = link->Rect().Left;
    if (r.Right > link->Rect().Right)
        r.Right = link->Rect().Right;
    TCanvas* canvas = Canvas();
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetFont()->Assign(link->Font());
    canvas->GetFont()->SetColor(link->FontColor());
    DrawTextOnDC(canvas->GetHandle(), link->Item()->GetCaption(), r, link->DrawTextFlags() | DT_END_ELLIPSIS);
    canvas->GetBrush()->SetStyle(bsSolid);
}

void TdxNavBarPainter::DrawLinkImage(TdxNavBarLinkViewInfo* link)
{
    TdxBaseImagePainter::DrawImage(ImagePainterClass(), Canvas(), link->ImageList(), link->ImageIndex(),
                                   link->ImageRect(), link->Item()->GetEnabled());
}

void TdxNavBarPainter::DrawLinkSelection(TdxNavBarLinkViewInfo* link)
{
    // A disabled item shows no selection, whatever state its link reports.
    if (!link->Item()->GetEnabled())
        return;
    TRect r{};
    link->GetSelectionRect(r);
    // Passes the group's background colour, already resolved by the view info, so a palette
    // fallback reaches the selection painter too.
    TdxBaseSelectionPainter::DrawSelection(SelectionPainterClass(), Canvas(), r,
                                           link->GroupViewInfo()->BackgroundBackColor(), link->State());
}

void TdxNavBarPainter::DrawScrollButtons()
{
    TdxCustomNavBar* bar = Owner();
    TdxNavBarViewInfo* info = ViewInfo();
    if (info->IsTopScrollButtonVisible()) {
        bool handled = false;
        if (bar->OnCustomDrawTopScrollButton)
            bar->OnCustomDrawTopScrollButton(bar, Canvas(), info, handled);
        if (!handled)
            DrawTopScrollButton();
    }
    if (info->IsBottomScrollButtonVisible()) {
        bool handled = false;
        if (bar->OnCustomDrawBottomScrollButton)
            bar->OnCustomDrawBottomScrollButton(bar, Canvas(), info, handled);
        if (!handled)
            DrawBottomScrollButton();
    }
}

void TdxNavBarPainter::DrawBottomScrollButton()
{
    TdxNavBarViewInfo* info = ViewInfo();
    const TRect r = info->BottomScrollButtonRect();
    // The button painter class is handed on as well, so a view that changes its caption buttons
    // passes the same class to its scroll buttons.
    TdxBaseScrollButtonsPainter::DrawBottomButton(
        ScrollButtonsPainterClass(), Canvas(), r, ButtonPainterClass(), info->BottomScrollButtonBackColor(),
        info->BottomScrollButtonBackColor2(), info->BottomScrollButtonAlphaBlending(),
        info->BottomScrollButtonAlphaBlending2(), info->BottomScrollButtonGradientMode(),
        info->ScrollButtonsBorderColor(), info->BottomScrollButtonState());
    // Nothing drawn later covers the button.
    ExcludeClipRect(DC(), r.Left, r.Top, r.Right, r.Bottom);
}

void TdxNavBarPainter::DrawTopScrollButton()
{
    TdxNavBarViewInfo* info = ViewInfo();
    const TRect r = info->TopScrollButtonRect();
    TdxBaseScrollButtonsPainter::DrawTopButton(
        ScrollButtonsPainterClass(), Canvas(), r, ButtonPainterClass(), info->TopScrollButtonBackColor(),
        info->TopScrollButtonBackColor2(), info->TopScrollButtonAlphaBlending(), info->TopScrollButtonAlphaBlending2(),
        info->TopScrollButtonGradientMode(), info->ScrollButtonsBorderColor(), info->TopScrollButtonState());
    ExcludeClipRect(DC(), r.Left, r.Top, r.Right, r.Bottom);
}

// Marks the caption of the group under the mouse while another group is dragged. Nothing is drawn
// if group drops are not allowed.
void TdxNavBarPainter::DrawGroupDropTarget()
{
    TdxCustomNavBar* bar = Owner();
    if (!bar->IsDragging() || bar->DraggedGroup() == nullptr || !bar->GetDragDropFlags().Contains(fAllowDropGroup))
        return;
    TdxNavBarViewInfo* info = ViewInfo();
    // The caption is tried first and the items area second, but the mark is placed on the caption
    // in both cases.
    TdxNavBarGroupViewInfo* target = info->GetGroupViewInfoAtCaptionPos(bar->MousePoint());
    if (target == nullptr)
        target = info->GetGroupViewInfoAtItemsPos(bar->MousePoint());
    if (target == nullptr || target->Group() == bar->DraggedGroup())
        return;
    TdxBaseDropTargetGroupPainter::DrawDropTargetGroup(
        DropTargetGroupPainterClass(), Canvas(), target->CaptionRect(), info->DropTargetGroupBackColor(),
        info->DropTargetGroupBackColor2(), info->DropTargetGroupAlphaBlending(), info->DropTargetGroupAlphaBlending2(),
        info->DropTargetGroupGradientMode());
}

// Works out the six points of the drop marker and returns false when there is nothing to mark. The
// insertion edge is taken from the link before the gap if there is one, otherwise from the link
// after it. The points are left untouched on failure.
bool CalcDropArrowPoints(TdxNavBarViewInfo* info, TdxNavBarGroupViewInfo* group, TdxNavBarLinkViewInfo* previous,
                         TdxNavBarLinkViewInfo* next, TdxDropArrowPoints& points)
{
    if (group == nullptr || (previous == nullptr && next == nullptr))
        return false;
    const bool icon = group->IsIconView();
    TPoint p1, p2;
    if (previous != nullptr) {
        const TRect r = previous->Rect();
        // In icon view the marker is the vertical right edge of the previous link; in a list it is
        // the link's bottom edge.
        p1 = icon ? TPoint{r.Right, r.Top} : TPoint{r.Left, r.Bottom};
        p2 = TPoint{r.Right, r.Bottom};
    } else {
        const TRect r = next->Rect();
        p1 = TPoint{r.Left, r.Top};
        p2 = icon ? TPoint{r.Left, r.Bottom} : TPoint{r.Right, r.Top};
    }
    const TRect items = group->ItemsRect();
    // Both ends must lie inside the items area. PtInRect counts the right and bottom edges as
    // outside, so a marker exactly on them is refused.
    if (!PtInRect(items, p1) || !PtInRect(items, p2))
        return false;
    if (icon) {
        // The icon marker collapses to a line: three points at each end coincide.
        points = TdxDropArrowPoints{{p1, p1, p1, p2, p2, p2}};
        return true;
    }
    const Integer h = info->DropArrowHeight();
    const Integer l = info->DropArrowLength();
    const Integer w = group->Rect().Right - group->Rect().Left;
    const Integer x = p1.X;
    const Integer y = p1.Y;
    // Two arrowheads point inwards from the ends of the line. With x 10, y 50, length 6, height 8
    // and width 100, and links on both sides, the left head is 16,50 with 10,46 and 10,54, and the
    // right one is 103,50 with 109,46 and 109,54. Without a previous link the upper half is flat,
    // and without a next link the lower half is.
    const TPoint a{x + l, y};
    const TPoint b{x, previous != nullptr ? y - h / 2 : y};
    const TPoint c{x, next != nullptr ? y + h / 2 : y};
    const TPoint d{x + w - 1 - l, y};
    const TPoint e{x + w - 1, b.Y};
    const TPoint f{x + w - 1, c.Y};
    points = TdxDropArrowPoints{{a, b, c, d, e, f}};
    return true;
}

// Reacts to a dragged link or a dragged item, provided link drops are allowed.
void TdxNavBarPainter::DrawLinkDropTarget()
{
    TdxCustomNavBar* bar = Owner();
    if (!bar->IsDragging() || (bar->DraggedLink() == nullptr && bar->DraggedItem() == nullptr) ||
        !bar->GetDragDropFlags().Contains(fAllowDropLink))
        return;
    TdxNavBarViewInfo* info = ViewInfo();
    TdxNavBarGroupViewInfo* group = nullptr;
    TdxNavBarLinkViewInfo* next = nullptr;
    TdxNavBarLinkViewInfo* previous = nullptr;
    // Fills in the group and neighbours, any of which may stay null. Note the order: next comes
    // before previous here, but after it in CalcDropArrowPoints.
    info->GetDropTargetLinks(bar->MousePoint(), group, next, previous);
    // A link dropped next to itself would not move: no arrow.
    if (bar->DraggedItem() == nullptr && bar->DraggedLink() != nullptr &&
        ((previous != nullptr && previous->Link() == bar->DraggedLink()) ||
         (next != nullptr && next->Link() == bar->DraggedLink())))
        return;
    TdxDropArrowPoints points{};
    if (!CalcDropArrowPoints(info, group, previous, next, points))
        return;
    TdxBaseDropTargetLinkPainter::DrawDropTargetLink(DropTargetLinkPainterClass(), Canvas(), points.P[0],
                                                     points.P[1], points.P[2], points.P[3], points.P[4], points.P[5],
                                                     info->DropTargetLinkBackColor());
}

// A hot-tracked group takes precedence over a link; with neither, nothing is painted.
void TdxNavBarPainter::DrawHint()
{
    if (Owner()->HotTrackedGroup() != nullptr)
        DrawGroupHint();
    else if (Owner()->HotTrackedLink() != nullptr)
        DrawLinkHint();
}

namespace
{

// Default look shared by group and link hints. The hint painter class is fixed here, so it does
// not vary by view through a class getter as the other painters do.
void PaintHint(TdxNavBarPainter* painter, const TRect& r)
{
    TdxNavBarViewInfo* info = painter->ViewInfo();
    TdxBaseHintPainter::DrawHint(ClassOf<TdxNavBarHintPainter>(), painter->HintCanvas(), r, info->HintText(),
                                 info->HintImage(), info->HintBackColor(), info->HintBackColor2(),
                                 info->HintAlphaBlending(), info->HintAlphaBlending2(), info->HintGradientMode(),
                                 info->HintFont());
}

}  // namespace

void TdxNavBarPainter::DrawGroupHint()
{
    TdxCustomNavBar* bar = Owner();
    // The hint fills the client area of its own window, so coordinates are relative to that window
    // and drawing goes to HintCanvas.
    const TRect r = bar->HintWindow()->GetClientRect();
    bool handled = false;
    if (bar->OnCustomDrawGroupHint)
        bar->OnCustomDrawGroupHint(bar, HintCanvas(), bar->HotTrackedGroup(), ViewInfo()->HintText(), r, handled);
    if (!handled)
        PaintHint(this, r);
}

void TdxNavBarPainter::DrawLinkHint()
{
    TdxCustomNavBar* bar = Owner();
    const TRect r = bar->HintWindow()->GetClientRect();
    bool handled = false;
    // Differs from the group version only in the event and the hot-tracked object passed to it.
    if (bar->OnCustomDrawLinkHint)
        bar->OnCustomDrawLinkHint(bar, HintCanvas(), bar->HotTrackedLink(), ViewInfo()->HintText(), r, handled);
    if (!handled)
        PaintHint(this, r);
}
