/*
 * Computes where everything in the bar lies and answers questions about it: rectangles, fonts,
 * styles, hit tests, drop positions and hints. CreateInfo builds one object per shown group, each
 * with its link objects; CalculateBounds then stacks the groups downwards, and each group places
 * its caption and links. Scroll button rectangles, group controls and hit tests read these
 * rectangles, so they are valid only after that pass. Styles are looked up at each call from the
 * bar's current mouse state. The last part fills the default styles, in which several elements
 * start as copies of others.
 */
#include "controls/navbar/navbar_view_info.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/cx_routines.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_group_control.h"
#include "controls/navbar/navbar_hint_window.h"
#include "platform/forms/image_list.h"
#include "platform/forms/mouse.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/text_measure.h"

#include <algorithm>

unsigned AlignmentTextFlags(TdxBarStyleHAlignment h, TdxBarStyleVAlignment v)
{
    // Both tables are indexed by the enumerators, so their order must match: haCenter with
    // vaBottom gives DT_CENTER | DT_BOTTOM.
    static const unsigned horizontal[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    static const unsigned vertical[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
    // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE, so captions drawn with these
    // flags never wrap; text that is too long ends in an ellipsis.
    return horizontal[h] | vertical[v] | DT_SINGLELINE | DT_END_ELLIPSIS;
}

int FontTextHeight(TFont* font)
{
    // The screen canvas is shared, and the font stays selected on it; each measurement must
    // therefore set its own font first.
    TcxScreenCanvas* canvas = GetScreenCanvas();
    canvas->SetFont(font);
    TEXTMETRIC metrics{};
    GetTextMetrics(canvas->GetHandle(), &metrics);
    // tmHeight is ascent plus descent, without the extra space between lines.
    return metrics.tmHeight;
}

namespace
{

TRect EmptyRect()
{
    return TRect{0, 0, 0, 0};
}

// Measures text in the rectangle with the calculate-rectangle mode of the text output.
void MeasureText(TFont* font, const AnsiString& text, TRect& r, unsigned flags)
{
    TcxScreenCanvas* canvas = GetScreenCanvas();
    canvas->SetFont(font);
    // DT_CALCRECT draws nothing and changes r instead: a single line sets the right edge to the
    // text width, wrapped text extends the bottom.
    DrawTextOnDC(canvas->GetHandle(), text, r, flags | DT_CALCRECT);
}

}  // namespace

// --- Link view info ----------------------------------------------------------------------------

TdxNavBarLinkViewInfo::TdxNavBarLinkViewInfo(TdxNavBarGroupViewInfo* groupViewInfo, TdxNavBarItemLink* link,
                                             bool captionVisible, bool imageVisible)
    : FGroupViewInfo(groupViewInfo),
      FBar(groupViewInfo->Bar()),
      FPainter(groupViewInfo->Painter()),
      FViewInfo(groupViewInfo->ViewInfo()),
      FLink(link),
      FItem(link->GetItem()),
      FFont(std::make_unique<TFont>()),
      FImageVisible(imageVisible),
      FCaptionVisible(captionVisible)
{
}

TdxNavBarLinkViewInfo::~TdxNavBarLinkViewInfo() = default;

Integer TdxNavBarLinkViewInfo::CaptionHeight()
{
    // Four pixels of room are added to the text height, so a font 13 pixels high gives 17.
    return FontTextHeight(Font()) + 4;
}

unsigned TdxNavBarLinkViewInfo::DrawTextFlags()
{
    // Small images have the caption beside them on one line; large ones have it underneath,
    // centred and wrapped over several lines.
    if (FGroupViewInfo->UsesSmallLinkImages())
        return DT_SINGLELINE | DT_VCENTER;
    return DT_CENTER | DT_WORDBREAK;
}

Integer TdxNavBarLinkViewInfo::ImageHeight()
{
    return FGroupViewInfo->UsesSmallLinkImages() ? FViewInfo->SmallImageHeight() : FViewInfo->LargeImageHeight();
}

Integer TdxNavBarLinkViewInfo::ImageWidth()
{
    return FGroupViewInfo->UsesSmallLinkImages() ? FViewInfo->SmallImageWidth() : FViewInfo->LargeImageWidth();
}

TdxNavBarStyleItem* TdxNavBarLinkViewInfo::Style()
{
    // A link can be in several states at once; disabled wins over pressed, and pressed over
    // hot-tracked. DefaultStyle tests in the same order and must stay in step, or item style and
    // default style would describe different states.
    const TdxNavBarElementState state = State();
    if (state.Contains(esDisabled))
        return FItem->GetStyleDisabled();
    if (state.Contains(esPressed))
        return FItem->GetStylePressed();
    if (state.Contains(esHotTracked))
        return FItem->GetStyleHotTracked();
    return FItem->GetStyle();
}

TdxBaseNavBarStyle* TdxNavBarLinkViewInfo::DefaultStyle()
{
    const TdxNavBarElementState state = State();
    TdxNavBarDefaultStyles* styles = FBar->GetDefaultStyles();
    if (state.Contains(esDisabled))
        return styles->Items(dsItemDisabled);
    if (state.Contains(esPressed))
        return styles->Items(dsItemPressed);
    if (state.Contains(esHotTracked))
        return styles->Items(dsItemHotTracked);
    return styles->Items(dsItem);
}

TFont* TdxNavBarLinkViewInfo::Font()
{
    // The font is copied into a buffer this object owns. The pointer stays the same between calls,
    // but the next call overwrites its contents with the font of the state at that time.
    FFont->Assign(TdxNavBarStyleSource{Style(), DefaultStyle()}.Font());
    return FFont.get();
}

TColor TdxNavBarLinkViewInfo::FontColor()
{
    return Font()->GetColor();
}

Integer TdxNavBarLinkViewInfo::ImageIndex()
{
    return FGroupViewInfo->UsesSmallLinkImages() ? FItem->GetSmallImageIndex() : FItem->GetLargeImageIndex();
}

TCustomImageList* TdxNavBarLinkViewInfo::ImageList()
{
    return FGroupViewInfo->UsesSmallLinkImages() ? FBar->GetSmallImages() : FBar->GetLargeImages();
}

void TdxNavBarLinkViewInfo::GetSelectionRect(TRect& r)
{
    r = FImageRect;
    // The frame lies two pixels outside the image: an image at (10,10)-(26,26) gives
    // (8,8)-(28,28).
    InflateRect(r, 2, 2);
}

TdxNavBarElementState TdxNavBarLinkViewInfo::State() const
{
    TdxNavBarElementState state;
    if (FItem != nullptr && !FItem->GetEnabled())
        state.Include(esDisabled);
    // Hot and pressed states are not stored here but compared with the bar's current links, so the
    // result can change without a new layout.
    if (FBar->HotTrackedLink() == FLink)
        state.Include(esHotTracked);
    if (FBar->PressedLookLink() == FLink)
        state.Include(esPressed);
    if (FLink->IsSelected())
        state.Include(esSelected);
    return state;
}

bool TdxNavBarLinkViewInfo::IsImageVisible() const
{
    // The comparisons are strict: in a bar too narrow for the image to lie fully between the
    // link's left and right edges, the image is not shown at all.
    return FImageVisible && FRect.Left < FImageRect.Left && FImageRect.Right < FRect.Right;
}

void TdxNavBarLinkViewInfo::CalculateBounds(Integer x, Integer y)
{
    const Integer w = FViewInfo->ClientWidth();
    const Integer imageWidth = ImageWidth();
    const Integer imageHeight = ImageHeight();
    if (FGroupViewInfo->IsIconView()) {
        // Icon view has no caption, and the link is only as wide as its image needs. With indent
        // 8, gap 4 and 16-pixel images, a link at (0,0) has its image at (8,4)-(24,20) and its
        // rectangle ends at (28,28).
        FImageRect.Left = x + FViewInfo->LinkIndent();
        FImageRect.Top = y + FViewInfo->LinkImageGap();
        FImageRect.Right = FImageRect.Left + imageWidth;
        FImageRect.Bottom = FImageRect.Top + imageHeight;
        FRect = TRect{x, y, FImageRect.Right + FViewInfo->LinkImageGap(), FImageRect.Bottom + FViewInfo->LinkIndent()};
        FCaptionRect = EmptyRect();
        return;
    }
    const Integer captionHeight = CaptionHeight();
    if (FGroupViewInfo->UsesSmallLinkImages()) {
        FImageRect.Top = y + FViewInfo->SmallLinkSpacing() / 2;
        FImageRect.Left = x + FViewInfo->LinkIndent();
        FImageRect.Right = FImageRect.Left + imageWidth;
        FImageRect.Bottom = FImageRect.Top + imageHeight;
        // The caption is centred on the middle of the image. For a 16-pixel image and a caption 21
        // high the offset is 8 - 10, so the caption starts two pixels above the image.
        const Integer top = FImageRect.Top + imageHeight / 2 - captionHeight / 2;
        FCaptionRect = TRect{FImageRect.Right + FViewInfo->LinkIndent(), top, w - 1 - x, top + captionHeight};
        MeasureText(Font(), FItem->GetCaption(), FCaptionRect, DrawTextFlags());
        // Measuring sets the right edge to the full text width; the clamp keeps a long caption
        // inside the bar.
        FCaptionRect.Right = std::min<Integer>(FCaptionRect.Right, w - 1 - x);
        // The link spans the width of the bar whatever its caption measures, and the taller of
        // image and caption sets its height.
        FRect = TRect{x, y, w - 1 - x,
                      std::max(FImageRect.Bottom, FCaptionRect.Bottom) + FViewInfo->SmallLinkSpacing() / 2};
        return;
    }
    FImageRect.Top = y + FViewInfo->LargeLinkSpacing() / 2;
    // Centred in the whole client width: with 150 pixels and a 32-pixel image it runs from 59 to
    // 91.
    FImageRect.Left = w / 2 - imageWidth / 2;
    FImageRect.Right = FImageRect.Left + imageWidth;
    FImageRect.Bottom = FImageRect.Top + imageHeight;
    const Integer top = FImageRect.Bottom + FViewInfo->LinkImageGap();
    FCaptionRect = TRect{x, top, w - 1 - x, top + captionHeight};
    // Measured on a copy, because wrapping changes width and height together and FCaptionRect is
    // then rebuilt around the result.
    TRect measured = FCaptionRect;
    MeasureText(Font(), FItem->GetCaption(), measured, DrawTextFlags());
    const Integer captionWidth = measured.Right - measured.Left;
    FCaptionRect = TRect{measured.Left, top, measured.Right, top + (measured.Bottom - measured.Top)};
    // Moves the measured block to the centre: with w 150, x 0 and a text 60 wide it shifts by 45
    // and covers 45 to 105.
    OffsetRect(FCaptionRect, ((w - 2 * x) - captionWidth) / 2, 0);
    FRect = TRect{x, y, w - 1 - x, FCaptionRect.Bottom + FViewInfo->LargeLinkSpacing() / 2};
}

void TdxNavBarLinkViewInfo::Offset(Integer dx, Integer dy)
{
    OffsetRect(FRect, dx, dy);
    OffsetRect(FImageRect, dx, dy);
    OffsetRect(FCaptionRect, dx, dy);
}

// --- Group view info ---------------------------------------------------------------------------

TdxNavBarGroupViewInfo::TdxNavBarGroupViewInfo(TdxNavBarViewInfo* viewInfo, TdxNavBarGroup* group,
                                               bool captionVisible, bool itemsVisible)
    : FViewInfo(viewInfo),
      FGroup(group),
      FBar(viewInfo->Bar()),
      FPainter(viewInfo->Painter()),
      FCaptionVisible(captionVisible),
      FItemsVisible(itemsVisible),
      FCaptionFont(std::make_unique<TFont>())
{
}

TdxNavBarGroupViewInfo::~TdxNavBarGroupViewInfo() = default;

void TdxNavBarGroupViewInfo::CreateLinks()
{
    // Destroys the old link objects, so pointers to them must not be kept across this call.
    FLinks.clear();
    // A group that shows no content, or a control in place of its links, gets no link objects;
    // LinkCount is then 0 and hit tests find nothing.
    if (!IsContentVisible() || Control() != nullptr)
        return;
    for (Integer i = 0; i < FGroup->LinkCount(); ++i) {
        TdxNavBarItemLink* link = FGroup->Links(i);
        // The link object takes its item from the link once, and its style, image and caption code
        // uses it without a null test, so links without an item must be left out here.
        if (link->GetItem() != nullptr && link->GetItem()->GetVisible())
            FLinks.emplace_back(FPainter->CreateLinkViewInfo(this, link, true, true));
    }
}

TdxNavBarLinkViewInfo* TdxNavBarGroupViewInfo::LinkViewInfoOf(TdxNavBarItemLink* link) const
{
    // Hidden links have no object, so null is a normal answer for a link that does exist in the
    // group.
    for (const auto& info : FLinks)
        if (info->Link() == link)
            return info.get();
    return nullptr;
}

TdxNavBarElementState TdxNavBarGroupViewInfo::State() const
{
    TdxNavBarElementState state;
    const bool active = FBar->ActiveGroup() == FGroup;
    // The active bit is set only for views that distinguish an active group; otherwise the active
    // group looks like the rest.
    if (active && FViewInfo->UsesActiveGroup())
        state.Include(esActive);
    if (FGroup->GetExpanded())
        state.Include(esExpanded);
    if (FBar->HotTrackedGroup() == FGroup)
        state.Include(esHotTracked);
    if (FBar->PressedLookGroup() == FGroup)
        state.Include(esPressed);
    // The special look needs three things together: the group is active, the view supports it and
    // the bar has it switched on.
    if (active && FViewInfo->HasSpecialGroup() && FBar->GetShowSpecialGroup())
        state.Include(esSpecial);
    return state;
}

bool TdxNavBarGroupViewInfo::IsCaptionVisible() const
{
    // The group's own ShowCaption counts only in views that honour it; in the others the bar's
    // setting alone decides.
    return FCaptionVisible && FBar->GetShowGroupCaptions() && (!FViewInfo->HonoursShowCaption() || FGroup->GetShowCaption());
}

bool TdxNavBarGroupViewInfo::IsContentVisible() const
{
    return FItemsVisible && FViewInfo->IsGroupContentShown(FGroup);
}

TdxNavBarGroupControl* TdxNavBarGroupViewInfo::Control() const
{
    // A group may own a control and still show its links; the control counts only while
    // ShowControl is on.
    return FGroup->GetShowControl() ? FGroup->GetControl() : nullptr;
}

TRect TdxNavBarGroupViewInfo::ControlRect() const
{
    const Integer border = FViewInfo->GroupControlBorder();
    TRect r = FItemsRect;
    InflateRect(r, -border, -border);
    // Under a visible caption the control starts directly at the caption's lower edge, without the
    // border at the top; the other three sides keep it.
    if (IsCaptionVisible())
        r.Top = FCaptionRect.Bottom;
    return r;
}

bool TdxNavBarGroupViewInfo::UsesSmallCaptionImages() const
{
    // Small images are used when the view has no large ones or when the group asks for small ones;
    // links follow the same rule with their own setting.
    return !FViewInfo->HasLargeCaptionImages() || FGroup->GetUseSmallImages();
}

bool TdxNavBarGroupViewInfo::UsesSmallLinkImages() const
{
    return !FViewInfo->HasLargeLinkImages() || FGroup->GetLinksUseSmallImages();
}

bool TdxNavBarGroupViewInfo::IsIconView() const
{
    return FViewInfo->CanShowAsIconView() && FGroup->GetShowAsIconView();
}

bool TdxNavBarGroupViewInfo::IsCaptionImageVisible() const
{
    if (!FViewInfo->CanShowGroupCaptionImage())
        return false;
    // An image that does not fit into the caption's width is hidden, not clipped.
    if (FCaptionImageRect.Left < FCaptionRect.Left || FCaptionImageRect.Right > FCaptionRect.Right)
        return false;
    // The image may touch the sign but not overlap it; when space is short the sign stays and the
    // image goes.
    return !FViewInfo->HasCaptionSigns() || FCaptionImageRect.Right <= FCaptionSignRect.Left;
}

bool TdxNavBarGroupViewInfo::IsCaptionSignVisible() const
{
    return FViewInfo->HasCaptionSigns() && FCaptionSignRect.Left >= FCaptionRect.Left &&
           FCaptionSignRect.Right <= FCaptionRect.Right;
}

Integer TdxNavBarGroupViewInfo::CaptionHeight()
{
    // The height follows the font of the caption's current state, so a larger active or
    // hot-tracked font makes the caption taller at the next layout.
    return FViewInfo->GroupCaptionPadding() + FontTextHeight(CaptionFont());
}

unsigned TdxNavBarGroupViewInfo::CaptionDrawTextFlags()
{
    return AlignmentTextFlags(CaptionHAlignment(), CaptionVAlignment());
}

Integer TdxNavBarGroupViewInfo::CaptionImageHeight()
{
    return UsesSmallCaptionImages() ? FViewInfo->SmallImageHeight() : FViewInfo->LargeImageHeight();
}

Integer TdxNavBarGroupViewInfo::CaptionImageWidth()
{
    return UsesSmallCaptionImages() ? FViewInfo->SmallImageWidth() : FViewInfo->LargeImageWidth();
}

TdxNavBarStyleSource TdxNavBarGroupViewInfo::BackgroundStyle()
{
    return FViewInfo->StyleSource(FGroup->GetStyleBackground(), dsGroupBackground);
}

TdxNavBarStyleItem* TdxNavBarGroupViewInfo::CaptionStyle()
{
    const TdxNavBarElementState state = State();
    // A special group uses the styles of an active one; no separate styles exist for it.
    const bool active = state.Contains(esActive) || state.Contains(esSpecial);
    // Pressed is tested before hot-tracked, since the mouse is usually over a pressed caption and
    // both bits are set. CaptionDefaultStyle must keep the same order.
    if (state.Contains(esPressed))
        return active ? FGroup->GetStyleHeaderActivePressed() : FGroup->GetStyleHeaderPressed();
    if (state.Contains(esHotTracked))
        return active ? FGroup->GetStyleHeaderActiveHotTracked() : FGroup->GetStyleHeaderHotTracked();
    return active ? FGroup->GetStyleHeaderActive() : FGroup->GetStyleHeader();
}

TdxBaseNavBarStyle* TdxNavBarGroupViewInfo::CaptionDefaultStyle()
{
    const TdxNavBarElementState state = State();
    const bool active = state.Contains(esActive) || state.Contains(esSpecial);
    TdxNavBarDefaultStyles* styles = FBar->GetDefaultStyles();
    if (state.Contains(esPressed))
        return styles->Items(active ? dsGroupHeaderActivePressed : dsGroupHeaderPressed);
    if (state.Contains(esHotTracked))
        return styles->Items(active ? dsGroupHeaderActiveHotTracked : dsGroupHeaderHotTracked);
    return styles->Items(active ? dsGroupHeaderActive : dsGroupHeader);
}

TdxNavBarStyleSource TdxNavBarGroupViewInfo::CaptionSource()
{
    return TdxNavBarStyleSource{CaptionStyle(), CaptionDefaultStyle()};
}

// The default group control style sets both colours to clNone, so a panel nobody styled looks like
// the group background. A style that replaces only one of the two colours still ends in this
// fallback.
TdxNavBarStyleSource TdxNavBarGroupViewInfo::ControlSource()
{
    TdxNavBarStyleSource source = FViewInfo->StyleSource(FGroup->GetStyleControl(), dsGroupControl);
    // Without two colours of its own the panel takes the group background's fill.
    if (source.BackColor() == clNone || source.BackColor2() == clNone)
        return BackgroundStyle();
    return source;
}

TFont* TdxNavBarGroupViewInfo::CaptionFont()
{
    // As with link fonts, one owned buffer is refilled on each call; use the pointer before asking
    // for the font again.
    FCaptionFont->Assign(CaptionSource().Font());
    return FCaptionFont.get();
}

Integer TdxNavBarGroupViewInfo::ImageIndex()
{
    return UsesSmallCaptionImages() ? FGroup->GetSmallImageIndex() : FGroup->GetLargeImageIndex();
}

TCustomImageList* TdxNavBarGroupViewInfo::ImageList()
{
    return UsesSmallCaptionImages() ? FBar->GetSmallImages() : FBar->GetLargeImages();
}

void TdxNavBarGroupViewInfo::CalculateBounds(Integer x, Integer y)
{
    const Integer w = FViewInfo->ClientWidth();
    // The caption starts with no height and keeps that when it is not visible, so the content then
    // begins at y.
    FCaptionRect = TRect{x, y, w - x, y};
    TdxNavBarGroupViewInfo* active = FViewInfo->ActiveGroupViewInfo();
    if (FViewInfo->ReservesCaptionButtonSpace() && active != nullptr) {
        // The active group and the one shown directly after it give up room at the right end of
        // their captions. With the second of four groups active, the second and third captions
        // become shorter.
        bool reserve = active == this;
        for (Integer i = 0; i + 1 < FViewInfo->GroupCount(); ++i)
            if (FViewInfo->Groups(i) == active && FViewInfo->Groups(i + 1) == this)
                reserve = true;
        if (reserve)
            FCaptionRect.Right -= CaptionHeight() + 2;
    }
    // Emptied on every pass, so that a caption which has lost its image or sign does not keep the
    // old rectangles.
    FCaptionImageRect = EmptyRect();
    FCaptionSignRect = EmptyRect();
    FCaptionTextRect = EmptyRect();
    if (IsCaptionVisible()) {
        const Integer captionHeight = CaptionHeight();
        FCaptionRect.Bottom = y + captionHeight;
        FCaptionTextRect = FCaptionRect;
        InflateRect(FCaptionTextRect, -2, -1);
        if (FViewInfo->CanShowGroupCaptionImage()) {
            FCaptionImageRect.Left = FCaptionRect.Left + FViewInfo->GroupCaptionImageIndent();
            // The image first stands on the caption's lower edge; the branches below then either
            // make room for it or centre it.
            FCaptionImageRect.Bottom = FCaptionRect.Bottom;
            FCaptionImageRect.Right = FCaptionImageRect.Left + CaptionImageWidth();
            FCaptionImageRect.Top = FCaptionImageRect.Bottom - CaptionImageHeight();
            // m is the free margin above and below the image, used only in views whose caption
            // grows around it.
            const Integer m = FViewInfo->GroupCaptionFitsImage() ? FViewInfo->GroupCaptionPadding() : 0;
            if (FCaptionImageRect.Top - 2 * m < FCaptionRect.Top) {
                // The image is too tall. Take y 0, a caption 20 high and an image 32 high, so the
                // image starts at -12. With m 4, d is 20: the caption becomes 0 to 40 and the
                // image moves by 16 to 4 to 36.
                const Integer d = FCaptionRect.Top + 2 * m - FCaptionImageRect.Top;
                FCaptionRect.Bottom += d;
                FCaptionTextRect.Bottom += d;
                if (!FViewInfo->GroupCaptionFitsImage()) {
                    // Here the caption keeps its height and moves down instead. In the same case
                    // with m 0, d is 12: the caption lies at 12 to 32, the image at 0 to 32, so it
                    // rises above the caption.
                    FCaptionRect.Top += d;
                    FCaptionTextRect.Top += d;
                }
                OffsetRect(FCaptionImageRect, 0, d - m);
            } else {
                // A lower image is centred: 16 pixels in a caption 20 high start at 4 to 20 and
                // move up by 2, to 2 to 18.
                OffsetRect(FCaptionImageRect, 0, -(captionHeight / 2 - (FCaptionImageRect.Bottom - FCaptionImageRect.Top) / 2));
            }
            FCaptionTextRect.Left = FCaptionImageRect.Right + FViewInfo->CaptionImageTextGap();
        }
        if (FViewInfo->HasCaptionSigns()) {
            const Integer size = FViewInfo->CaptionSignSize();
            // Computed after the image step, which may have changed the caption's height. The same
            // distance a is kept to the right of the sign and between sign and text.
            const Integer a = ((FCaptionRect.Bottom - FCaptionRect.Top) - size) / 2;
            // The extra pixel sets the sign just below the exact middle: size 12 in a caption 20
            // high covers 5 to 17.
            FCaptionSignRect.Top = FCaptionRect.Top + a + 1;
            FCaptionSignRect.Bottom = FCaptionSignRect.Top + size;
            FCaptionSignRect.Right = FCaptionRect.Right - a;
            FCaptionSignRect.Left = FCaptionSignRect.Right - size;
            FCaptionTextRect.Right = FCaptionSignRect.Left - a;
        }
    }
    // The group takes the full width again, even when its caption was shortened on the right.
    FRect = TRect{FCaptionRect.Left, FCaptionRect.Top, w - x, FCaptionRect.Bottom};
    if (!IsContentVisible()) {
        FRect.Bottom = FCaptionRect.Bottom;
    } else if (Control() != nullptr) {
        // The control's original height is used, so its current size, perhaps changed by an
        // earlier placement, does not feed back into the layout.
        FRect.Bottom = FCaptionRect.Bottom + Control()->GetOriginalHeight() + 2 * FViewInfo->GroupControlBorder();
    } else {
        const Integer spacing = FViewInfo->LinksSpacing();
        Integer cx = x;
        Integer cy = FCaptionRect.Bottom + spacing;
        const bool iconView = IsIconView();
        for (Integer i = 0; i < LinkCount(); ++i) {
            TdxNavBarLinkViewInfo* link = Links(i);
            link->CalculateBounds(cx, cy);
            if (iconView) {
                // An icon that would pass the caption's right edge starts a new row below the
                // previous one and is calculated again. With the edge at 100 and icons 28 wide,
                // the fourth would end at 112 and wraps. The first icon never wraps, however
                // narrow the bar is.
                if (i > 0 && link->Rect().Right > FCaptionRect.Right) {
                    cy = Links(i - 1)->Rect().Bottom;
                    link->CalculateBounds(x, cy);
                }
                cx = link->Rect().Right;
                // Staying at the top of the link keeps the next icon in the same row; in a list
                // the next link starts at the bottom instead.
                cy = link->Rect().Top;
            } else {
                cy = link->Rect().Bottom;
            }
        }
        // An empty group still gets twice the spacing as height, so there is an area to drop links
        // on.
        FRect.Bottom = LinkCount() > 0 ? Links(LinkCount() - 1)->Rect().Bottom + spacing
                                       : FCaptionRect.Bottom + 2 * spacing;
    }
    if (FGroup->GetExpanded() && FBar->OnCalcGroupClientHeight) {
        const Integer captionHeight = FCaptionRect.Bottom - FCaptionRect.Top;
        // The handler sees the height without the caption: a group 120 high with a caption of 20
        // passes 100, and an answer of 60 makes the group 80 high. The links keep their places and
        // may then reach below the group, which enables the bottom scroll button.
        Integer clientHeight = (FRect.Bottom - FRect.Top) - captionHeight;
        FBar->OnCalcGroupClientHeight(FBar, this, clientHeight);
        FRect.Bottom = FRect.Top + captionHeight + clientHeight;
    }
    // Last step, because the handler may just have changed the group's bottom edge.
    FItemsRect = TRect{FCaptionRect.Left, FCaptionRect.Bottom, FRect.Right, FRect.Bottom};
}

void TdxNavBarGroupViewInfo::Offset(Integer dx, Integer dy)
{
    // All six rectangles and the links move together; a new rectangle of the group must be added
    // to this list or it stays behind.
    for (TRect* r : {&FCaptionRect, &FCaptionImageRect, &FCaptionSignRect, &FCaptionTextRect, &FItemsRect, &FRect})
        OffsetRect(*r, dx, dy);
    for (auto& link : FLinks)
        link->Offset(dx, dy);
}

void TdxNavBarGroupViewInfo::Grow(Integer dx, Integer dy)
{
    // Only the right and bottom edges move, so the caption and the upper left corner stay in
    // place.
    FRect.Right += dx;
    FRect.Bottom += dy;
    FItemsRect.Right += dx;
    FItemsRect.Bottom += dy;
    // The links scrolled away above the top visible one move out of sight.
    const Integer top = FGroup->GetTopVisibleLinkIndex();
    // Sums the heights of the links before the top visible one and moves every link up by that
    // amount: with links 20 high and top index 2 they move by 40. Each call shifts again, so call
    // Grow once per CalculateBounds.
    Integer hidden = 0;
    for (Integer i = 0; i < LinkCount(); ++i)
        if (Links(i)->Link()->Index() < top)
            hidden += Links(i)->Rect().Bottom - Links(i)->Rect().Top;
    if (hidden != 0)
        for (auto& link : FLinks)
            link->Offset(0, -hidden);
}

void TdxNavBarGroupViewInfo::PlaceControl()
{
    TdxNavBarGroupControl* control = FGroup->GetControl();
    // Tests the group's control directly, not Control(), so that a control whose ShowControl was
    // switched off is still reached and hidden.
    if (control == nullptr)
        return;
    if (IsContentVisible() && FGroup->GetShowControl())
        control->Place(true, ControlRect());
    else
        control->Place(false, FCaptionRect);
}

// --- View info ---------------------------------------------------------------------------------

TdxNavBarViewInfo::TdxNavBarViewInfo(TdxNavBarCustomPainter* painter)
    : FPainter(painter), FBar(painter->Owner()), FHeaderFont(std::make_unique<TFont>())
{
    // Called from a constructor, this reaches TdxNavBarViewInfo's own version and never that of a
    // derived class; the same holds for ReleaseColors in the destructor. A view with colours of
    // its own must handle them in its own constructor and destructor.
    CreateColors();
}

TdxNavBarViewInfo::~TdxNavBarViewInfo()
{
    ReleaseColors();
}

TdxNavBarStyleItem* TdxNavBarViewInfo::BarStyle(int index) const
{
    // The slots are used here by number: 4 is the normal scroll button, 5 the hot-tracked one, 6
    // the pressed one and 7 the navigation pane header.
    return FBar->GetBarStyle(TdxCustomNavBar::BarStyleSlot(index));
}

TdxNavBarStyleSource TdxNavBarViewInfo::StyleSource(TdxNavBarStyleItem* item, Integer defaultIndex) const
{
    return TdxNavBarStyleSource{item, FBar->GetDefaultStyles()->Items(defaultIndex)};
}

bool TdxNavBarViewInfo::IsGroupContentShown(TdxNavBarGroup* group) const
{
    // In this version only the active group shows its content, so at most one group has links or a
    // control on display.
    return FBar->ActiveGroup() == group;
}

void TdxNavBarViewInfo::CreateInfo()
{
    // Destroys all group and link objects, so a pointer returned by an earlier lookup or hit test
    // is no longer valid.
    FGroups.clear();
    auto add = [this](TdxNavBarGroup* group) {
        FGroups.emplace_back(FPainter->CreateGroupViewInfo(this, group, true, true));
        FGroups.back()->CreateLinks();
    };
    if (!FBar->GetShowGroupCaptions()) {
        // Without captions there is nothing to tell groups apart or to click on, so only the
        // active group is built; with no active group the list stays empty.
        if (TdxNavBarGroup* active = FBar->ActiveGroup())
            add(active);
        return;
    }
    TdxNavBarGroups* groups = FBar->GetGroups();
    for (Integer i = 0; i < groups->Count(); ++i)
        if (groups->Items(i)->GetVisible())
            add(groups->Items(i));
}

void TdxNavBarViewInfo::CalculateBounds()
{
    // Old scroll button and hint rectangles belong to the previous layout and would otherwise
    // still take part in hit tests.
    ClearRects();
    Integer y = GroupGap();
    for (auto& group : FGroups) {
        group->CalculateBounds(GroupHorizontalEdge(), y);
        // The gap stands above the first group as well as between groups: with a gap of 10, a
        // group from 10 to 130 is followed by one at 140.
        y = group->Rect().Bottom + GroupGap();
    }
}

void TdxNavBarViewInfo::ClearRects()
{
    FTopScrollButtonRect = EmptyRect();
    FBottomScrollButtonRect = EmptyRect();
    FHintRect = EmptyRect();
}

void TdxNavBarViewInfo::CalcScrollButtonRects()
{
    // Relies on the bounds of the active group and its links, so it must come after they are
    // final. Without an active group the rectangles stay as ClearRects left them.
    if (ActiveGroupViewInfo() == nullptr)
        return;
    CalcTopScrollButtonRect(FTopScrollButtonRect);
    CalcBottomScrollButtonRect(FBottomScrollButtonRect);
}

void TdxNavBarViewInfo::PlaceGroupControls()
{
    TdxNavBarGroups* groups = FBar->GetGroups();
    // Goes through the bar's own groups and not the view objects, because a control whose group is
    // not shown must be hidden too.
    for (Integer i = 0; i < groups->Count(); ++i) {
        TdxNavBarGroup* group = groups->Items(i);
        if (TdxNavBarGroupViewInfo* info = GroupViewInfoOf(group))
            info->PlaceControl();
        else if (group->GetControl() != nullptr)
            group->GetControl()->Place(false, TRect{0, 0, FBar->GetWidth(), FBar->GetHeight()});
    }
}

TdxNavBarGroupViewInfo* TdxNavBarViewInfo::ActiveGroupViewInfo() const
{
    return GroupViewInfoOf(FBar->ActiveGroup());
}

TdxNavBarGroupViewInfo* TdxNavBarViewInfo::GroupViewInfoOf(TdxNavBarGroup* group) const
{
    // Null is a normal answer: hidden groups have no object, and without captions only the active
    // group has one.
    for (const auto& info : FGroups)
        if (info->Group() == group)
            return info.get();
    return nullptr;
}

TdxNavBarLinkViewInfo* TdxNavBarViewInfo::LinkViewInfoOf(TdxNavBarItemLink* link) const
{
    for (const auto& group : FGroups)
        if (TdxNavBarLinkViewInfo* info = group->LinkViewInfoOf(link))
            return info;
    return nullptr;
}

TdxNavBarGroup* TdxNavBarViewInfo::GroupAt(const TPoint& p)
{
    TdxNavBarGroupViewInfo* info = GetGroupViewInfoAtCaptionPos(p);
    // Only captions count as the group here. A group being destroyed may still have its view
    // object until the next CreateInfo, so it is not handed out.
    if (info == nullptr || info->Group()->ComponentState().Contains(csDestroying))
        return nullptr;
    return info->Group();
}

TdxNavBarItemLink* TdxNavBarViewInfo::LinkAt(const TPoint& p)
{
    TdxNavBarLinkViewInfo* info = LinkHitTest(p);
    // The link object can outlive the link's ties to its group or item until the next rebuild;
    // such a link is treated as not hit.
    if (info == nullptr || info->Link()->GetGroup() == nullptr || info->Link()->GetItem() == nullptr)
        return nullptr;
    return info->Link();
}

bool TdxNavBarViewInfo::IsTopScrollButtonVisible() const
{
    // An empty rectangle is the mark for a button that is not shown; there is no separate flag.
    return !IsRectEmpty(FTopScrollButtonRect);
}

bool TdxNavBarViewInfo::IsBottomScrollButtonVisible() const
{
    return !IsRectEmpty(FBottomScrollButtonRect);
}

bool TdxNavBarViewInfo::IsInTopScrollButton(const TPoint& p) const
{
    return IsTopScrollButtonVisible() && PtInRect(FTopScrollButtonRect, p);
}

bool TdxNavBarViewInfo::IsInBottomScrollButton(const TPoint& p) const
{
    return IsBottomScrollButtonVisible() && PtInRect(FBottomScrollButtonRect, p);
}

bool TdxNavBarViewInfo::IsTopScrollButtonDisabled() const
{
    TdxNavBarGroupViewInfo* active = ActiveGroupViewInfo();
    // Index 0 means that nothing is scrolled away above, so there is nothing to scroll back to.
    return active == nullptr || active->LinkCount() == 0 || active->Group()->GetTopVisibleLinkIndex() <= 0;
}

bool TdxNavBarViewInfo::IsBottomScrollButtonDisabled() const
{
    TdxNavBarGroupViewInfo* active = ActiveGroupViewInfo();
    if (active == nullptr || active->LinkCount() == 0)
        return true;
    TdxNavBarLinkViewInfo* last = active->Links(active->LinkCount() - 1);
    // Scrolling down makes sense only while the last link ends below the group and is not itself
    // the top visible one already.
    return !(last->Rect().Bottom > active->Rect().Bottom &&
             active->Group()->GetTopVisibleLinkIndex() < last->Link()->Index());
}

TdxNavBarElementState TdxNavBarViewInfo::TopScrollButtonState() const
{
    TdxNavBarElementState state;
    if (FBar->TopScrollButtonPressed())
        state.Include(esPressed);
    if (IsTopScrollButtonDisabled())
        state.Include(esDisabled);
    // No visibility test is needed, since an empty rectangle contains no point.
    if (PtInRect(FTopScrollButtonRect, FBar->MousePoint()))
        state.Include(esHotTracked);
    return state;
}

TdxNavBarElementState TdxNavBarViewInfo::BottomScrollButtonState() const
{
    TdxNavBarElementState state;
    if (FBar->BottomScrollButtonPressed())
        state.Include(esPressed);
    if (IsBottomScrollButtonDisabled())
        state.Include(esDisabled);
    if (PtInRect(FBottomScrollButtonRect, FBar->MousePoint()))
        state.Include(esHotTracked);
    return state;
}

void TdxNavBarViewInfo::CalcTopScrollButtonRect(TRect& r)
{
    // A button that cannot scroll gets an empty rectangle, so with this calculation it disappears
    // instead of being drawn disabled.
    if (IsTopScrollButtonDisabled()) {
        r = EmptyRect();
        return;
    }
    const TRect& items = ActiveGroupViewInfo()->ItemsRect();
    // Upper right corner of the item area, moved inwards by the margins. With the area's right
    // edge at 150, top at 20, a 16-pixel button and margins of 5 the result is (129,25)-(145,41).
    r = TRect{items.Right - ScrollButtonWidth(), items.Top, items.Right, items.Top + ScrollButtonHeight()};
    OffsetRect(r, -ScrollButtonHorizontalMargin(), ScrollButtonVerticalMargin());
}

void TdxNavBarViewInfo::CalcBottomScrollButtonRect(TRect& r)
{
    if (IsBottomScrollButtonDisabled()) {
        r = EmptyRect();
        return;
    }
    const TRect& items = ActiveGroupViewInfo()->ItemsRect();
    r = TRect{items.Right - ScrollButtonWidth(), items.Top, items.Right, items.Top + ScrollButtonHeight()};
    OffsetRect(r, -ScrollButtonHorizontalMargin(), -ScrollButtonVerticalMargin());
    // Moves the button from the top of the area to its bottom. For an area from 20 to 220, a
    // 16-pixel button and a margin of 5 it ends at 199 to 215.
    OffsetRect(r, 0, (items.Bottom - items.Top) - ScrollButtonHeight());
}

Integer TdxNavBarViewInfo::LargeImageWidth() const
{
    // Without an image list the size is still 32, or 16 for small images, so the layout keeps the
    // same room for images.
    return FBar->GetLargeImages() != nullptr ? FBar->GetLargeImages()->GetWidth() : 32;
}
Integer TdxNavBarViewInfo::LargeImageHeight() const
{
    return FBar->GetLargeImages() != nullptr ? FBar->GetLargeImages()->GetHeight() : 32;
}
Integer TdxNavBarViewInfo::SmallImageWidth() const
{
    return FBar->GetSmallImages() != nullptr ? FBar->GetSmallImages()->GetWidth() : 16;
}
Integer TdxNavBarViewInfo::SmallImageHeight() const
{
    return FBar->GetSmallImages() != nullptr ? FBar->GetSmallImages()->GetHeight() : 16;
}

Integer TdxNavBarViewInfo::ClientWidth() const
{
    return FBar->GetClientWidth();
}

Integer TdxNavBarViewInfo::ClientHeight() const
{
    return FBar->GetClientHeight();
}

Integer TdxNavBarViewInfo::GroupGap() const
{
    // Zero or a negative setting means the view's default gap, so the bar cannot ask for no gap at
    // all.
    return FBar->GetSpaceBetweenGroups() > 0 ? FBar->GetSpaceBetweenGroups() : DefaultSpaceBetweenGroups();
}

unsigned TdxNavBarViewInfo::HeaderTextFlags()
{
    return AlignmentTextFlags(NavigationPaneHeaderHAlignment(), NavigationPaneHeaderVAlignment());
}

TFont* TdxNavBarViewInfo::NavigationPaneHeaderFont()
{
    // Refills one owned font on each call, like the caption and link fonts.
    FHeaderFont->Assign(StyleSource(BarStyle(7), dsNavigationPaneHeader).Font());
    return FHeaderFont.get();
}

TdxNavBarStyleItem* TdxNavBarViewInfo::BottomScrollButtonStyle()
{
    // Pressed is tested before the mouse position, so a held button keeps its pressed look. The
    // bar's slots run normal, hot-tracked, pressed, while the default styles run normal, pressed,
    // hot-tracked; never derive one number from the other.
    if (FBar->BottomScrollButtonPressed())
        return BarStyle(6);
    if (PtInRect(FBottomScrollButtonRect, FBar->MousePoint()))
        return BarStyle(5);
    return BarStyle(4);
}

TdxBaseNavBarStyle* TdxNavBarViewInfo::BottomScrollButtonDefaultStyle()
{
    if (FBar->BottomScrollButtonPressed())
        return FBar->GetDefaultStyles()->Items(dsButtonPressed);
    if (PtInRect(FBottomScrollButtonRect, FBar->MousePoint()))
        return FBar->GetDefaultStyles()->Items(dsButtonHotTracked);
    return FBar->GetDefaultStyles()->Items(dsButton);
}

TdxNavBarStyleItem* TdxNavBarViewInfo::TopScrollButtonStyle()
{
    if (FBar->TopScrollButtonPressed())
        return BarStyle(6);
    if (PtInRect(FTopScrollButtonRect, FBar->MousePoint()))
        return BarStyle(5);
    return BarStyle(4);
}

TdxBaseNavBarStyle* TdxNavBarViewInfo::TopScrollButtonDefaultStyle()
{
    if (FBar->TopScrollButtonPressed())
        return FBar->GetDefaultStyles()->Items(dsButtonPressed);
    if (PtInRect(FTopScrollButtonRect, FBar->MousePoint()))
        return FBar->GetDefaultStyles()->Items(dsButtonHotTracked);
    return FBar->GetDefaultStyles()->Items(dsButton);
}

// --- Hit tests and drop positions ----------------------------------------------------------------

TdxNavBarGroupViewInfo* TdxNavBarViewInfo::GetGroupViewInfoAtCaptionPos(const TPoint& p)
{
    for (auto& group : FGroups)
        if (PtInRect(group->CaptionRect(), p))
            return group.get();
    return nullptr;
}

TdxNavBarGroupViewInfo* TdxNavBarViewInfo::GetGroupViewInfoAtItemsPos(const TPoint& p)
{
    for (auto& group : FGroups)
        if (PtInRect(group->Rect(), p) && !PtInRect(group->CaptionRect(), p))
            return group.get();
    return nullptr;
}

TdxNavBarLinkViewInfo* TdxNavBarViewInfo::LinkAtPoint(const TPoint& p)
{
    TdxNavBarGroupViewInfo* group = GetGroupViewInfoAtItemsPos(p);
    if (group == nullptr)
        return nullptr;
    for (Integer i = 0; i < group->LinkCount(); ++i)
        if (PtInRect(group->Links(i)->Rect(), p))
            return group->Links(i);
    return nullptr;
}

TdxNavBarLinkViewInfo* TdxNavBarViewInfo::LinkHitTest(const TPoint& p)
{
    // The scroll buttons lie over the links, so a point on a button must not reach the link below
    // it.
    if (IsInTopScrollButton(p) || IsInBottomScrollButton(p))
        return nullptr;
    TdxNavBarGroupViewInfo* group = GetGroupViewInfoAtItemsPos(p);
    if (group == nullptr)
        return nullptr;
    for (Integer i = 0; i < group->LinkCount(); ++i) {
        TdxNavBarLinkViewInfo* link = group->Links(i);
        if (HitTestsWholeLink()) {
            if (PtInRect(link->Rect(), p))
                return link;
            continue;
        }
        if (PtInRect(link->ImageRect(), p))
            return link;
        TRect caption = link->CaptionRect();
        // The caption area is stretched to the edge of the image, so the gap between the two does
        // not count as a miss.
        if (group->UsesSmallLinkImages())
            caption.Left = link->ImageRect().Right;
        else
            caption.Top = link->ImageRect().Bottom;
        if (PtInRect(caption, p))
            return link;
    }
    return nullptr;
}

Integer TdxNavBarViewInfo::GetDropTargetLinks(const TPoint& p, TdxNavBarGroupViewInfo*& group,
                                              TdxNavBarLinkViewInfo*& next, TdxNavBarLinkViewInfo*& previous)
{
    group = nullptr;
    next = nullptr;
    previous = nullptr;
    group = GetGroupViewInfoAtItemsPos(p);
    if (group == nullptr) {
        // Over a caption the link goes to the front of that group, at index 0. Only a point that
        // meets neither items nor caption gives -1.
        group = GetGroupViewInfoAtCaptionPos(p);
        if (group == nullptr)
            return -1;
        if (group->LinkCount() > 0)
            next = group->Links(0);
        return 0;
    }
    if (group->IsIconView())
        return CalcIconViewDropPosition(p, group, next, previous);
    if (TdxNavBarLinkViewInfo* link = LinkAtPoint(p)) {
        Integer index = 0;
        while (group->Links(index) != link)
            ++index;
        // The middle of the link decides: for a link from 40 to 60, y 49 drops before it and y 50
        // after it.
        if (p.Y < link->Rect().Top + (link->Rect().Bottom - link->Rect().Top) / 2) {
            next = link;
            previous = index > 0 ? group->Links(index - 1) : nullptr;
        } else {
            previous = link;
            next = index + 1 < group->LinkCount() ? group->Links(index + 1) : nullptr;
        }
    } else if (group->LinkCount() > 0) {
        // Not on a link: above the first one means before it, and anywhere else means after the
        // last one.
        if (p.Y < group->Links(0)->Rect().Top)
            next = group->Links(0);
        else
            previous = group->Links(group->LinkCount() - 1);
    }
    // The result is an index in the group's full list, hidden links included. If link 1 of four is
    // hidden, a drop between the first two shown links gives 2, and one after the last gives 4. An
    // empty group gives 0.
    if (previous != nullptr && next != nullptr)
        return next->Link()->Index();
    if (previous != nullptr)
        return group->Group()->LinkCount();
    return 0;
}

Integer TdxNavBarViewInfo::CalcIconViewDropPosition(const TPoint& p, TdxNavBarGroupViewInfo*& group,
                                                    TdxNavBarLinkViewInfo*& next, TdxNavBarLinkViewInfo*& previous)
{
    next = nullptr;
    previous = nullptr;
    // Outside the item area the answer is -1, although group may still be set; callers must look
    // at the index.
    if (group == nullptr || !PtInRect(group->ItemsRect(), p))
        return -1;
    const Integer count = group->LinkCount();
    auto before = [&](Integer i) {
        next = group->Links(i);
        previous = i > 0 ? group->Links(i - 1) : nullptr;
    };
    auto after = [&](Integer i) {
        previous = group->Links(i);
        next = i + 1 < count ? group->Links(i + 1) : nullptr;
    };
    bool onLink = false;
    for (Integer i = 0; i < count && !onLink; ++i) {
        const TRect& r = group->Links(i)->Rect();
        if (PtInRect(r, p)) {
            onLink = true;
            // Icons stand side by side, so the horizontal middle decides here, not the vertical
            // one.
            if (p.X < r.Left + (r.Right - r.Left) / 2)
                before(i);
            else
                after(i);
        }
    }
    if (!onLink && count > 0) {
        if (p.Y < group->Links(0)->Rect().Top) {
            // Above the first row the drop goes to the front; below the top of the last icon, but
            // on no icon, it goes to the end.
            before(0);
        } else if (p.Y > group->Links(count - 1)->Rect().Top) {
            after(count - 1);
        } else {
            // The loop does not stop at the first match, so the last match stands: to the right of
            // a row with icons 0 to 2 it runs after(0), after(1) and after(2), and the drop goes
            // behind icon 2.
            for (Integer i = 0; i < count; ++i) {
                const TRect& r = group->Links(i)->Rect();
                if (p.Y < r.Top || p.Y >= r.Bottom)
                    continue;
                if (p.X >= r.Right)
                    after(i);
                else if (p.X < r.Left)
                    before(i);
            }
        }
    }
    if (previous != nullptr && next != nullptr)
        return next->Link()->Index();
    if (previous != nullptr)
        return group->Group()->LinkCount();
    return 0;
}

Integer TdxNavBarViewInfo::DropTargetAt(const TPoint& p, TdxNavBarGroup*& group, TdxNavBarItemLink*& next,
                                        TdxNavBarItemLink*& previous)
{
    TdxNavBarGroupViewInfo* groupInfo = nullptr;
    TdxNavBarLinkViewInfo* nextInfo = nullptr;
    TdxNavBarLinkViewInfo* previousInfo = nullptr;
    const Integer index = GetDropTargetLinks(p, groupInfo, nextInfo, previousInfo);
    // Turns view objects into links and drops those that have lost their group or item since the
    // last rebuild.
    auto alive = [](TdxNavBarLinkViewInfo* info) -> TdxNavBarItemLink* {
        if (info == nullptr || info->Link()->GetGroup() == nullptr || info->Link()->GetItem() == nullptr)
            return nullptr;
        return info->Link();
    };
    group = groupInfo != nullptr && !groupInfo->Group()->ComponentState().Contains(csDestroying) ? groupInfo->Group()
                                                                                                    : nullptr;
    next = alive(nextInfo);
    previous = alive(previousInfo);
    // The index is returned as found, even if the group was replaced by null because it is being
    // destroyed; test the group before using it.
    return index;
}

// --- Hints -------------------------------------------------------------------------------------

void TdxNavBarViewInfo::CalcHint()
{
    FHintText.clear();
    FHintRect = EmptyRect();
    // The text must come first, because the rectangle is measured from it. With the mouse over
    // neither a caption nor a link the rectangle stays empty.
    GetHintText(FHintText);
    CalcHintRect(FHintRect);
}

void TdxNavBarViewInfo::GetHintText(AnsiString& s)
{
    const TPoint p = FBar->MousePoint();
    if (TdxNavBarGroup* group = GroupAt(p))
        GetGroupHintText(group, s);
    else if (TdxNavBarItemLink* link = LinkAt(p))
        GetLinkHintText(link, s);
    // Runs after the events, so text supplied by a handler is shortened in the same way.
    s = TextBeforeBar(s);
}

void TdxNavBarViewInfo::GetGroupHintText(TdxNavBarGroup* group, AnsiString& s)
{
    // The group's own hint is the starting value, which a handler may keep, change or clear.
    s = group->GetHint();
    if (FBar->OnGetGroupHint)
        FBar->OnGetGroupHint(FBar, group, s);
}

void TdxNavBarViewInfo::GetLinkHintText(TdxNavBarItemLink* link, AnsiString& s)
{
    s = link->GetItem()->GetHint();
    if (FBar->OnGetLinkHint)
        FBar->OnGetLinkHint(FBar, link, s);
}

void TdxNavBarViewInfo::CalcHintRect(TRect& r)
{
    const TPoint p = FBar->MousePoint();
    // Must ask in the same order as GetHintText, caption before link, so that text and rectangle
    // belong to the same element.
    if (TdxNavBarGroup* group = GroupAt(p))
        CalcGroupHintRect(group, r);
    else if (TdxNavBarItemLink* link = LinkAt(p))
        CalcLinkHintRect(link, r);
}

namespace
{

TRect MeasureHint(TdxNavBarViewInfo* info, TdxCustomNavBar* bar)
{
    // The client width is the limit at which the text wraps; the height is found by measuring.
    TRect r{0, 0, info->ClientWidth(), 0};
    TCanvas* canvas = bar->HintWindow()->GetCanvas();
    canvas->GetFont()->Assign(info->HintFont());
    // DT_NOPREFIX keeps an ampersand in the text as a plain character.
    DrawTextOnDC(canvas->GetHandle(), info->HintText(), r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // Six pixels are added each way as room around the text: 80 by 13 becomes 86 by 19.
    r.Right += 6;
    r.Bottom += 6;
    return r;
}

void MoveHintToMouse(TdxCustomNavBar* bar, TRect& r)
{
    const TPoint screen = bar->ClientToScreen(bar->MousePoint());
    // Subtracting the old corner makes the result independent of it, so of a handler's changes
    // only the size survives. With the mouse at (300,200) on the screen the hint starts at
    // (320,200).
    OffsetRect(r, screen.X + 20 - r.Left, screen.Y - r.Top);
}

}  // namespace

void TdxNavBarViewInfo::CalcGroupHintRect(TdxNavBarGroup* group, TRect& r)
{
    r = MeasureHint(this, FBar);
    // The handler runs before the move, on a rectangle that starts at (0,0).
    if (FBar->OnCalcGroupHintRect)
        FBar->OnCalcGroupHintRect(FBar, group, this, r);
    MoveHintToMouse(FBar, r);
}

void TdxNavBarViewInfo::CalcLinkHintRect(TdxNavBarItemLink* link, TRect& r)
{
    r = MeasureHint(this, FBar);
    if (FBar->OnCalcLinkHintRect)
        FBar->OnCalcLinkHintRect(FBar, link, this, r);
    MoveHintToMouse(FBar, r);
}

void TdxNavBarViewInfo::GroupCaptionClick(TdxNavBarGroup* group)
{
    // A click works as a switch: it collapses the active group and expands any other.
    if (IsGroupActive(group))
        CollapseGroup(group);
    else
        ExpandGroup(group);
}

// --- Default style values ----------------------------------------------------------------------

void TdxNavBarViewInfo::AssignDefaultStyleValues(Integer index, TdxBaseNavBarStyle* style)
{
    using Assign = void (TdxNavBarViewInfo::*)(TdxBaseNavBarStyle*);
    // Indexed by TdxNavBarDefaultStyleIndex, so the order must match the enumerators. The index is
    // not checked and must lie between 0 and 19.
    static const Assign routines[kDefaultStyleCount] = {
        &TdxNavBarViewInfo::AssignDefaultBackgroundStyle,
        &TdxNavBarViewInfo::AssignDefaultButtonStyle,
        &TdxNavBarViewInfo::AssignDefaultButtonPressedStyle,
        &TdxNavBarViewInfo::AssignDefaultButtonHotTrackedStyle,
        &TdxNavBarViewInfo::AssignDefaultGroupBackgroundStyle,
        &TdxNavBarViewInfo::AssignDefaultGroupControlStyle,
        &TdxNavBarViewInfo::AssignDefaultGroupHeaderStyle,
        &TdxNavBarViewInfo::AssignDefaultGroupHeaderActiveStyle,
        &TdxNavBarViewInfo::AssignDefaultGroupHeaderActiveHotTrackedStyle,
        &TdxNavBarViewInfo::AssignDefaultGroupHeaderActivePressedStyle,
        &TdxNavBarViewInfo::AssignDefaultGroupHeaderHotTrackedStyle,
        &TdxNavBarViewInfo::AssignDefaultGroupHeaderPressedStyle,
        &TdxNavBarViewInfo::AssignDefaultHintStyle,
        &TdxNavBarViewInfo::AssignDefaultItemStyle,
        &TdxNavBarViewInfo::AssignDefaultItemDisabledStyle,
        &TdxNavBarViewInfo::AssignDefaultItemHotTrackedStyle,
        &TdxNavBarViewInfo::AssignDefaultItemPressedStyle,
        &TdxNavBarViewInfo::AssignDefaultDropTargetGroupStyle,
        &TdxNavBarViewInfo::AssignDefaultDropTargetLinkStyle,
        &TdxNavBarViewInfo::AssignDefaultNavigationPaneHeaderStyle,
    };
    // Starts from the neutral values without a report, so each routine needs to set only what
    // differs from them.
    style->Reset();
    (this->*routines[index])(style);
}

namespace
{

void BothColors(TdxBaseNavBarStyle* style, TColor color)
{
    // Two equal colours give a plain fill whatever the gradient mode is.
    style->SetBackColor(color);
    style->SetBackColor2(color);
}

TdxBaseNavBarStyle* DefaultOf(TdxCustomNavBar* bar, Integer index)
{
    return bar->GetDefaultStyles()->Items(index);
}

}  // namespace

void TdxNavBarViewInfo::AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style)
{
    BothColors(style, clAppWorkSpace);
}
void TdxNavBarViewInfo::AssignDefaultButtonStyle(TdxBaseNavBarStyle* style)
{
    BothColors(style, clBtnFace);
}
void TdxNavBarViewInfo::AssignDefaultButtonPressedStyle(TdxBaseNavBarStyle* style)
{
    // A full copy of the button style as it is now, including changes the user made to it; the
    // source must be filled before its copies.
    style->Assign(DefaultOf(FBar, dsButton));
}
void TdxNavBarViewInfo::AssignDefaultButtonHotTrackedStyle(TdxBaseNavBarStyle* style)
{
    style->Assign(DefaultOf(FBar, dsButton));
}
void TdxNavBarViewInfo::AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style)
{
    BothColors(style, clAppWorkSpace);
}
void TdxNavBarViewInfo::AssignDefaultGroupControlStyle(TdxBaseNavBarStyle* style)
{
    // clNone in both colours makes ControlSource fall back to the group background.
    BothColors(style, clNone);
}
void TdxNavBarViewInfo::AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style)
{
    BothColors(style, clBtnFace);
    // Writing through GetFont still counts as a change of the style, because the style listens to
    // its font's change notice.
    style->GetFont()->SetColor(clBtnText);
    style->SetHAlignment(haCenter);
}
void TdxNavBarViewInfo::AssignDefaultGroupHeaderActiveStyle(TdxBaseNavBarStyle* style)
{
    style->Assign(DefaultOf(FBar, dsGroupHeader));
}
void TdxNavBarViewInfo::AssignDefaultGroupHeaderActiveHotTrackedStyle(TdxBaseNavBarStyle* style)
{
    // Copies the active header, itself a copy of the plain header, so the order header, active,
    // active hot-tracked must hold.
    style->Assign(DefaultOf(FBar, dsGroupHeaderActive));
}
void TdxNavBarViewInfo::AssignDefaultGroupHeaderActivePressedStyle(TdxBaseNavBarStyle* style)
{
    style->Assign(DefaultOf(FBar, dsGroupHeaderActive));
}
void TdxNavBarViewInfo::AssignDefaultGroupHeaderHotTrackedStyle(TdxBaseNavBarStyle* style)
{
    style->Assign(DefaultOf(FBar, dsGroupHeader));
}
void TdxNavBarViewInfo::AssignDefaultGroupHeaderPressedStyle(TdxBaseNavBarStyle* style)
{
    style->Assign(DefaultOf(FBar, dsGroupHeader));
}
void TdxNavBarViewInfo::AssignDefaultHintStyle(TdxBaseNavBarStyle* style)
{
    BothColors(style, clInfoBk);
    style->GetFont()->SetColor(clInfoText);
    style->SetHAlignment(haCenter);
}
void TdxNavBarViewInfo::AssignDefaultItemStyle(TdxBaseNavBarStyle* style)
{
    style->GetFont()->SetColor(clBtnHighlight);
    style->SetHAlignment(haCenter);
}
void TdxNavBarViewInfo::AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style)
{
    style->Assign(DefaultOf(FBar, dsItem));
    // Set after the copy, which would otherwise overwrite it; the text colour is the only
    // difference from a normal item.
    style->GetFont()->SetColor(clBtnText);
}
void TdxNavBarViewInfo::AssignDefaultItemHotTrackedStyle(TdxBaseNavBarStyle* style)
{
    style->Assign(DefaultOf(FBar, dsItem));
}
void TdxNavBarViewInfo::AssignDefaultItemPressedStyle(TdxBaseNavBarStyle* style)
{
    style->Assign(DefaultOf(FBar, dsItem));
}
void TdxNavBarViewInfo::AssignDefaultDropTargetGroupStyle(TdxBaseNavBarStyle* style)
{
    BothColors(style, clHighlight);
    // Value 60 of 255 lets the group show through the highlight that marks it as drop target.
    style->SetAlphaBlending(60);
    style->SetAlphaBlending2(60);
}
void TdxNavBarViewInfo::AssignDefaultDropTargetLinkStyle(TdxBaseNavBarStyle* style)
{
    // Only the first colour is set; the second stays white from Reset.
    style->SetBackColor(clBlack);
}
// Adds nothing, so the header keeps the neutral values from Reset: white, the system font, left
// aligned and vertically centred.
void TdxNavBarViewInfo::AssignDefaultNavigationPaneHeaderStyle(TdxBaseNavBarStyle*)
{
}
