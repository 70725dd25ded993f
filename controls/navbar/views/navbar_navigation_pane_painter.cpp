/*
 * Paints the navigation pane, its overflow hint and its menu rows from the rectangles and colours
 * the view info holds. DrawControl lets the inherited painter go first, then lays the header, the
 * overflow panel, the splitter and the frame over it. The header, panel, splitter and overflow
 * hint are first offered to a custom draw handler, and the default drawing is skipped if it
 * reports them handled. Hot and pressed states are read from the bar at paint time. Methods that
 * clear the brush for text or an outline set it back to solid, since the canvas is shared between
 * the steps.
 */
#include "controls/foundation/office2003_colors.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_hint_window.h"
#include "controls/navbar/navbar_items.h"
#include "controls/navbar/views/navbar_navigation_pane.h"
#include "controls/navbar/views/navbar_palettes.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/image_list.h"
#include "controls/foundation/canvas.h"
#include "platform/gdi/draw_text.h"

IMPLEMENT_CLASS(TdxNavBarOffice11NavPanePainter)

namespace
{
void FillVertical(TCanvas* canvas, const TRect& r, TColor color1, TColor color2)
{
    // No picture and both alphas at 255, so the gradient fully covers what was there.
    DrawNavBarBackground(canvas, r, nullptr, false, clNone, color1, color2, 255, 255, gmVertical);
}

// The picture's top-left corner that centres it in r (offsets truncated).
TPoint CentredIn(const TRect& r, TBitmap* bitmap)
{
    // The bitmap must not be null. A picture 7 wide in a rectangle 20 wide starts (20 - 7) / 2 = 6
    // from the left; one wider than the rectangle gets a negative offset and sticks out on both
    // sides.
    return TPoint{r.Left + (r.Right - r.Left - bitmap->GetWidth()) / 2,
                  r.Top + (r.Bottom - r.Top - bitmap->GetHeight()) / 2};
}

}  // namespace

void TdxNavBarOffice11NavPanePainter::DrawControl()
{
    TdxNavBarOffice3Painter::DrawControl();
    DrawHeader();
    DrawOverflowPanel();
    DrawSplitter();
    // The frame comes last because the fills of the other parts reach into the same client area
    // and would paint over it.
    DrawBorder();
}

// The group view info supplies the colours and the state. The painter class is fixed here and not
// taken from ButtonPainterClass.
void TdxNavBarOffice11NavPanePainter::DrawGroupCaptionButton(TdxNavBarGroupViewInfo* group)
{
    TdxBaseButtonPainter::DrawButton(ClassOf<TdxNavBarOffice11NavPaneGroupButtonPainter>(), Canvas(),
                                     group->CaptionRect(), group->CaptionImage(), group->CaptionBackColor(),
                                     group->CaptionBackColor2(), group->CaptionAlphaBlending(),
                                     group->CaptionAlphaBlending2(), group->CaptionGradientMode(),
                                     group->CaptionBorderColor(), group->State());
}

void TdxNavBarOffice11NavPanePainter::DrawBorder()
{
    TCanvas* canvas = Canvas();
    canvas->GetPen()->SetColor(Office11NavPaneColor(npcBorder));
    canvas->GetPen()->SetWidth(1);
    // With a clear brush Rectangle draws only the outline; a solid one would fill the whole pane
    // and hide everything painted so far.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->Rectangle(Owner()->GetClientRect());
    canvas->GetBrush()->SetStyle(bsSolid);
}

void TdxNavBarOffice11NavPanePainter::DrawHeader()
{
    TdxCustomNavBar* bar = Owner();
    TdxNavBarOffice11NavPaneViewInfo* info = PaneInfo();
    bool handled = false;
    if (bar->OnCustomDrawNavigationPaneHeader)
        bar->OnCustomDrawNavigationPaneHeader(bar, Canvas(), info, handled);
    // A handler that takes over must draw the caption as well, because DrawHeaderText is skipped
    // too.
    if (handled)
        return;
    TRect r = info->HeaderBounds();
    // Changes a local copy, so only the background starts one row lower; DrawHeaderText still
    // places the text in the full header rectangle.
    r.Top += 1;
    TdxBaseBackgroundPainter::DrawBackground(
        BackgroundPainterClass(), Canvas(), r, info->NavigationPaneHeaderImage(), false, clNone,
        info->NavigationPaneHeaderBackColor(), info->NavigationPaneHeaderBackColor2(),
        info->NavigationPaneHeaderAlphaBlending(), info->NavigationPaneHeaderAlphaBlending2(),
        info->NavigationPaneHeaderGradientMode());
    DrawHeaderText();
}

void TdxNavBarOffice11NavPanePainter::DrawHeaderText()
{
    TdxNavBarOffice11NavPaneViewInfo* info = PaneInfo();
    TdxNavBarGroup* active = Owner()->ActiveGroup();
    TCanvas* canvas = Canvas();
    // The clear brush keeps the text from painting a background box over the header gradient.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetFont()->Assign(info->NavigationPaneHeaderFont());
    // Must follow Assign, which would otherwise overwrite the colour with the one stored in the
    // header font.
    canvas->GetFont()->SetColor(info->NavigationPaneHeaderFontColor());
    TRect r = info->HeaderBounds();
    r.Left += info->CaptionImageTextGap();
    // Without an active group an empty caption is drawn, so the header shows just its background.
    DrawTextOnDC(canvas->GetHandle(), active != nullptr ? active->GetCaption() : AnsiString(), r,
                 info->HeaderTextFlags());
    canvas->GetBrush()->SetStyle(bsSolid);
}

void TdxNavBarOffice11NavPanePainter::DrawOverflowPanel()
{
    TdxCustomNavBar* bar = Owner();
    TdxNavBarOffice11NavPaneViewInfo* info = PaneInfo();
    bool handled = false;
    if (bar->OnCustomDrawNavigationPaneOverflowPanel)
        bar->OnCustomDrawNavigationPaneOverflowPanel(bar, Canvas(), info, handled);
    // Handling the panel also replaces the more button and the group buttons, which are drawn
    // further down.
    if (handled)
        return;
    // The panel is painted like a group button to get its border, but with an empty state, so it
    // never looks hot or pressed itself. It has to come before the buttons that lie on it.
    TdxBaseButtonPainter::DrawButton(ClassOf<TdxNavBarOffice11NavPaneGroupButtonPainter>(), Canvas(),
                                     info->OverflowBounds(), info->OverflowPanelImage(),
                                     info->OverflowPanelBackColor(), info->OverflowPanelBackColor2(),
                                     info->OverflowPanelAlphaBlending(), info->OverflowPanelAlphaBlending2(),
                                     info->OverflowPanelGradientMode(), Office11NavPaneColor(npcBorder), TdxNavBarElementState{});
    DrawMoreButton();
    DrawOverflowButtons();
}

void TdxNavBarOffice11NavPanePainter::DrawMoreButton()
{
    TdxNavBarOffice11NavPaneViewInfo* info = PaneInfo();
    TBitmap* picture = NavPaneBitmap(npOverflow);
    const TRect& r = info->MoreButtonBounds();
    // Leaves out the highlight as well as the picture if the button has no room. With the panel's
    // left at 0, a button at 0 is skipped and one at 1 is drawn.
    if (picture == nullptr || r.Left <= info->OverflowBounds().Left)
        return;
    // Pressed is tested first, so a button that is both pressed and hot gets the pressed colours.
    if (Owner()->MoreButtonPressed())
        FillVertical(Canvas(), r, Office11NavPaneColor(npcActiveHot1), Office11NavPaneColor(npcActiveHot2));
    else if (Owner()->MoreButtonHot())
        FillVertical(Canvas(), r, Office11NavPaneColor(npcHot1), Office11NavPaneColor(npcHot2));
    const TPoint p = CentredIn(r, picture);
    Canvas()->Draw(p.X, p.Y, picture);
}

void TdxNavBarOffice11NavPanePainter::DrawOverflowButtons()
{
    TdxCustomNavBar* bar = Owner();
    TdxNavBarOffice11NavPaneViewInfo* info = PaneInfo();
    TCustomImageList* images = info->OverflowImageList();
    TBitmap* fallback =
        NavPaneBitmap(bar->GetNavigationPaneOverflowPanelUseSmallImages() ? npDefaultSmall : npDefaultLarge);
    // Groups past the shown count stay in the list without being painted.
    for (Integer i = 0; i < info->OverflowShownCount(); ++i) {
        const TdxNavBarOverflowButton& button = info->OverflowButtons(i);
        const bool hot = bar->HotOverflowButton() == i;
        // A pressed button and the active group's button look the same, and the mouse over either
        // selects the active-hot pair. A button that is only hot gets the hot pair, and any other
        // leaves the panel background visible.
        if (bar->PressedOverflowButton() == i || button.Group == bar->ActiveGroup()) {
            if (hot)
                FillVertical(Canvas(), button.Bounds, Office11NavPaneColor(npcActiveHot1), Office11NavPaneColor(npcActiveHot2));
            else
                FillVertical(Canvas(), button.Bounds, Office11NavPaneColor(npcActive1), Office11NavPaneColor(npcActive2));
        } else if (hot) {
            FillVertical(Canvas(), button.Bounds, Office11NavPaneColor(npcHot1), Office11NavPaneColor(npcHot2));
        }
        const Integer index = info->OverflowImageIndex(button.Group);
        // The null test must come first, as GetCount is called on the list. With 5 images, indexes
        // 0 to 4 use the list, while -1 or 5 falls back to the default picture.
        if (images != nullptr && index >= 0 && index < images->GetCount())
            TdxBaseImagePainter::DrawImage(ImagePainterClass(), Canvas(), images, index, button.ImageBounds, true);
        else if (fallback != nullptr)
            Canvas()->Draw(button.ImageBounds.Left, button.ImageBounds.Top, fallback);
    }
}

void TdxNavBarOffice11NavPanePainter::DrawSplitter()
{
    TdxCustomNavBar* bar = Owner();
    TdxNavBarOffice11NavPaneViewInfo* info = PaneInfo();
    bool handled = false;
    if (bar->OnCustomDrawNavigationPaneSplitter)
        bar->OnCustomDrawNavigationPaneSplitter(bar, Canvas(), info, handled);
    if (handled)
        return;
    const TRect& r = info->SplitterBounds();
    // Tested after the handler, which is therefore called even for an empty splitter. Without this
    // exit the white line below would be drawn for a splitter with no height.
    if (IsRectEmpty(r))
        return;
    Canvas()->GetBrush()->SetColor(TColor(0xFFFFFF));
    // The bottom edge is exclusive, so this fills exactly one row. For a splitter from 100 to 107
    // that is row 100, and the gradient takes rows 101 to 106.
    Canvas()->FillRect(TRect{r.Left, r.Top, r.Right, r.Top + 1});
    DrawNavBarBackground(Canvas(), TRect{r.Left, r.Top + 1, r.Right, r.Bottom}, nullptr, false, clNone,
                         info->SplitterBackColor(), info->SplitterBackColor2(), info->SplitterAlphaBlending(),
                         info->SplitterAlphaBlending2(), info->SplitterGradientMode());
    DrawSplitterSign();
}

void TdxNavBarOffice11NavPanePainter::DrawSplitterSign()
{
    TdxNavBarOffice11NavPaneViewInfo* info = PaneInfo();
    TBitmap* picture = NavPaneBitmap(npSplitter);
    if (picture == nullptr)
        return;
    const TPoint p = CentredIn(info->SplitterBounds(), picture);
    // Hides the sign when the pane is too narrow. With the left edges at 0, a splitter 30 wide and
    // a picture 35 wide give (30 - 35) / 2 = -2, so nothing is drawn.
    if (p.X > info->OverflowBounds().Left)
        Canvas()->Draw(p.X, p.Y, picture);
}

void TdxNavBarOffice11NavPanePainter::DrawHint()
{
    TdxCustomNavBar* bar = Owner();
    // -1 means that no overflow button is hot. The more button has no index of its own and is
    // tested separately.
    if (bar->HotOverflowButton() != -1 || bar->MoreButtonHot())
        DrawOverflowPanelHint();
    else
        TdxNavBarOffice3Painter::DrawHint();
}

void TdxNavBarOffice11NavPanePainter::DrawOverflowPanelHint()
{
    TdxCustomNavBar* bar = Owner();
    TdxNavBarOffice11NavPaneViewInfo* info = PaneInfo();
    const TRect r = bar->HintWindow()->GetClientRect();
    const Integer hot = bar->HotOverflowButton();
    // The range check protects the unchecked access to the list. When the hint belongs to the more
    // button the index is -1, so the handler receives a null group and must allow for it.
    TdxNavBarGroup* group = hot >= 0 && hot < info->OverflowButtonCount() ? info->OverflowButtons(hot).Group : nullptr;
    bool handled = false;
    if (bar->OnCustomDrawNavigationPaneOverflowPanelHint)
        bar->OnCustomDrawNavigationPaneOverflowPanelHint(bar, HintCanvas(), group, info->HintText(), r, handled);
    if (handled)
        return;
    TdxBaseHintPainter::DrawHint(ClassOf<TdxNavBarHintPainter>(), HintCanvas(), r, info->HintText(), info->HintImage(),
                                 info->HintBackColor(), info->HintBackColor2(), info->HintAlphaBlending(),
                                 info->HintAlphaBlending2(), info->HintGradientMode(), info->HintFont());
}

// Builds the row in layers: menu background, image column, highlight or check box, image, then
// caption. Each layer covers part of the one before, so the order matters.
void TdxNavBarOffice11NavPanePainter::DrawMenuItem(TCanvas* canvas, const TRect& r, TdxNavBarElementState state,
                                                   const AnsiString& caption, Integer imageIndex,
                                                   TCustomImageList* images)
{
    TdxNavBarOffice11NavPaneViewInfo* info = PaneInfo();
    DrawNavBarBackground(canvas, r, nullptr, false, clNone, clMenu, clMenu, 255, 255, gmVertical);
    const Integer margin = info->MenuImageMargin();
    // With a margin of 3 and images 16 wide, a row starting at 0 gets a column from 0 to 22.
    const TRect column{r.Left, r.Top, r.Left + 2 * margin + info->SmallImageWidth(), r.Bottom};
    DrawNavBarBackground(canvas, column, nullptr, false, clNone, Office11NavPaneColor(npcCaption1), Office11NavPaneColor(npcCaption2), 255, 255,
                         gmHorizontal);
    if (caption == "-") {
        const Integer y = (r.Top + r.Bottom) / 2;
        canvas->GetPen()->SetColor(NavBarDark(Office11NavPaneColor(npcCaption2), 80));
        // The line starts half a column width to the right of the column: for a column from 0 to
        // 22 that is 22 + 11 = 33.
        canvas->MoveTo(column.Right + (column.Right - column.Left) / 2, y);
        canvas->LineTo(r.Right, y);
        // Leaving here means a separator is never highlighted and gets no image or text, whatever
        // its state.
        return;
    }
    TRect inner = column;
    // One pixel smaller on each side, so the check box stays inside the border of a highlighted
    // row: a column from 0 to 22 gives a box from 1 to 21.
    InflateRect(inner, -1, -1);
    const bool checked = state.Contains(esActive);
    if (state.Contains(esSelected)) {
        TdxBaseButtonPainter::DrawButton(ButtonPainterClass(), canvas, r, nullptr, Office11NavPaneColor(npcHot1), Office11NavPaneColor(npcHot2), 255,
                                         255, gmVertical, Office11NavPaneColor(npcBorder), TdxNavBarElementState{});
        // Drawn after the row highlight, which spans the image column too and would otherwise
        // cover the check box. The active colours set it apart from the hot ones around it.
        if (checked)
            TdxBaseButtonPainter::DrawButton(ButtonPainterClass(), canvas, inner, nullptr, Office11NavPaneColor(npcActive1),
                                             Office11NavPaneColor(npcActive2), 255, 255, gmVertical, Office11NavPaneColor(npcBorder),
                                             TdxNavBarElementState{});
    } else if (checked) {
        // Passing the same colour twice makes the check box of a row that is not highlighted a
        // flat fill.
        TdxBaseButtonPainter::DrawButton(ButtonPainterClass(), canvas, inner, nullptr, Office11NavPaneColor(npcHot1), Office11NavPaneColor(npcHot1),
                                         255, 255, gmVertical, Office11NavPaneColor(npcBorder), TdxNavBarElementState{});
    }
    const bool enabled = !state.Contains(esDisabled);
    // A missing list or an index out of range just leaves the column without an image; a check box
    // drawn above remains visible. The image sits at the margin from the row's top and is not
    // centred in its height.
    if (images != nullptr && imageIndex >= 0 && imageIndex < images->GetCount())
        images->Draw(canvas, column.Left + margin, column.Top + margin, imageIndex, enabled);
    TRect text{column.Right + info->MenuTextIndent(), r.Top, r.Right, r.Bottom};
    canvas->GetBrush()->SetStyle(bsClear);
    // Only the colour is set, so the caption uses whatever font the canvas already has.
    canvas->GetFont()->SetColor(enabled ? clMenuText : clGrayText);
    DrawTextOnDC(canvas->GetHandle(), caption, text, DT_SINGLELINE | DT_VCENTER);
    canvas->GetBrush()->SetStyle(bsSolid);
}
