/*
 * Supplies colours, fonts and pictures for the XP-like views. View 6 marks its default group
 * colours as clNone, and its group view info replaces such missing values with gradients made from
 * the system caption colours. View 11 asks the current Explorer Bar theme for colours and the
 * shell style for fonts and bitmaps, and falls back to the inherited explorer bar wherever one of
 * them has nothing to give. These sources are asked again at each call, so the results follow a
 * change of theme. Its view info acquires the shell style when constructed and releases it when
 * destroyed.
 */
#include "controls/navbar/views/navbar_xp_views.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/views/navbar_palettes.h"
#include "controls/navbar/views/navbar_style_sheet.h"
#include "controls/navbar/views/navbar_view_styles.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/blits.h"

#include <cstdint>

IMPLEMENT_CLASS(TdxNavBarXP1Painter)
IMPLEMENT_CLASS(TdxNavBarXP2Painter)
IMPLEMENT_CLASS(TdxNavBarXPExplorerBarPainter)
IMPLEMENT_CLASS(TdxNavBarXPExplorerBarBackgroundPainter)
IMPLEMENT_CLASS(TdxNavBarXPExplorerBarButtonPainter)
IMPLEMENT_CLASS(TdxNavBarXPExplorerBarSignPainter)

namespace
{

HTHEME ExplorerBarTheme()
{
    return GetThemeHandle(totExplorerBar);
}

// Fails when there is no theme or when GetThemeColor returns anything but S_OK (0); color is then
// left untouched, so callers can go on to their fallback. COLORREF and TColor share the same byte
// order, so the value needs no conversion.
bool ThemeColor(int part, int state, int property, TColor& color)
{
    HTHEME theme = ExplorerBarTheme();
    COLORREF value = 0;
    if (theme == nullptr || GetThemeColor(theme, part, state, property, value) != 0)
        return false;
    color = TColor(value);
    return true;
}

// The gate for the style sheet's fonts: without the module, the font and font colour methods below
// keep their inherited results.
bool ShellStyleFound()
{
    return ShellStyleModule() != nullptr;
}

}  // namespace

// A solid fill colour wins over a gradient and fills both outputs, which makes the gradient flat.
// Otherwise both gradient colours must be present; on false neither output has changed.
bool ExplorerBarThemePair(int part, int state, TColor& color1, TColor& color2)
{
    TColor fill = clNone;
    if (ThemeColor(part, state, kTmtFillColor, fill)) {
        color1 = color2 = fill;
        return true;
    }
    // Locals take the two reads, so a theme that defines only the first colour does not leave the
    // caller with half a pair.
    TColor first = clNone;
    TColor second = clNone;
    if (ThemeColor(part, state, kTmtGradientColor1, first) && ThemeColor(part, state, kTmtGradientColor2, second)) {
        color1 = first;
        color2 = second;
        return true;
    }
    return false;
}

// --- View 6 ------------------------------------------------------------------------------------------

void TdxNavBarXP1ViewInfo::AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clAppWorkSpace);
}
void TdxNavBarXP1ViewInfo::AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style)
{
    // clNone is the mark BackgroundMissing looks for: it makes the group compute its colours when
    // painting instead of storing them in the style.
    SetBothBackColors(style, clNone);
}
void TdxNavBarXP1ViewInfo::AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style)
{
    // The same mark for the caption, tested by CaptionMissing.
    SetBothBackColors(style, clNone);
    style->GetFont()->SetColor(clCaptionText);
    style->SetHAlignment(haCenter);
}
void TdxNavBarXP1ViewInfo::AssignDefaultItemStyle(TdxBaseNavBarStyle* style)
{
    style->GetFont()->SetColor(clBtnText);
    style->SetHAlignment(haCenter);
}
void TdxNavBarXP1ViewInfo::AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style)
{
    CopyDefaultStyle(Bar(), dsItem, style);
    style->GetFont()->SetColor(clBtnShadow);
}

// One missing colour is enough to replace all five background values, so a computed colour is
// never mixed with a styled one. The calls name the base class because this class's own getters
// call this method; an unqualified call would recurse without end.
bool TdxNavBarXP1GroupViewInfo::BackgroundMissing()
{
    return TdxNavBarGroupViewInfo::BackgroundBackColor() == clNone ||
           TdxNavBarGroupViewInfo::BackgroundBackColor2() == clNone;
}
bool TdxNavBarXP1GroupViewInfo::CaptionMissing()
{
    return TdxNavBarGroupViewInfo::CaptionBackColor() == clNone || TdxNavBarGroupViewInfo::CaptionBackColor2() == clNone;
}

TColor TdxNavBarXP1GroupViewInfo::BackgroundBackColor()
{
    // The computed gradient runs from a lighter inactive caption colour to the plain one in
    // BackgroundBackColor2.
    return BackgroundMissing() ? NavBarLight(clInactiveCaption, 40) : TdxNavBarGroupViewInfo::BackgroundBackColor();
}
TColor TdxNavBarXP1GroupViewInfo::BackgroundBackColor2()
{
    return BackgroundMissing() ? clInactiveCaption : TdxNavBarGroupViewInfo::BackgroundBackColor2();
}
Byte TdxNavBarXP1GroupViewInfo::BackgroundAlphaBlending()
{
    // The computed colours are drawn opaque; the alpha values of the style count only together
    // with its own colours.
    return BackgroundMissing() ? 255 : TdxNavBarGroupViewInfo::BackgroundAlphaBlending();
}
Byte TdxNavBarXP1GroupViewInfo::BackgroundAlphaBlending2()
{
    return BackgroundMissing() ? 255 : TdxNavBarGroupViewInfo::BackgroundAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarXP1GroupViewInfo::BackgroundGradientMode()
{
    return BackgroundMissing() ? gmHorizontal : TdxNavBarGroupViewInfo::BackgroundGradientMode();
}

TColor TdxNavBarXP1GroupViewInfo::CaptionBackColor()
{
    return CaptionMissing() ? clActiveCaption : TdxNavBarGroupViewInfo::CaptionBackColor();
}
TColor TdxNavBarXP1GroupViewInfo::CaptionBackColor2()
{
    if (!CaptionMissing())
        return TdxNavBarGroupViewInfo::CaptionBackColor2();
    // For the hot group both ends are clActiveCaption, so the caption turns flat under the mouse;
    // otherwise it runs into a darker shade.
    return Bar()->HotTrackedGroup() == Group() ? clActiveCaption : NavBarDark(clActiveCaption, 60);
}
Byte TdxNavBarXP1GroupViewInfo::CaptionAlphaBlending()
{
    return CaptionMissing() ? 255 : TdxNavBarGroupViewInfo::CaptionAlphaBlending();
}
Byte TdxNavBarXP1GroupViewInfo::CaptionAlphaBlending2()
{
    return CaptionMissing() ? 255 : TdxNavBarGroupViewInfo::CaptionAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarXP1GroupViewInfo::CaptionGradientMode()
{
    return CaptionMissing() ? gmHorizontal : TdxNavBarGroupViewInfo::CaptionGradientMode();
}

void TdxNavBarXP1Painter::DrawGroupCaptionButton(TdxNavBarGroupViewInfo* group)
{
    // The button's gradient is built from the first caption colour alone. Normally it runs from a
    // lighter shade to that colour; for the hot group the second end is lightened as well, and by
    // more than the first.
    const TColor back = group->CaptionBackColor();
    const bool hot = Owner()->HotTrackedGroup() == group->Group();
    TdxBaseButtonPainter::DrawButton(ButtonPainterClass(), Canvas(), group->CaptionRect(), group->CaptionImage(),
                                     NavBarLight(back, 40), hot ? NavBarLight(back, 80) : back,
                                     group->CaptionAlphaBlending(), group->CaptionAlphaBlending2(),
                                     group->CaptionGradientMode(), group->CaptionBorderColor(), group->State());
}

// --- View 11 -----------------------------------------------------------------------------------------

TdxNavBarXPExplorerBarViewInfo::TdxNavBarXPExplorerBarViewInfo(TdxNavBarCustomPainter* painter)
    : TdxNavBarExplorerBarViewInfo(painter)
{
    // The base constructor ran before this class existed; the shell style is acquired here.
    CreateColors();
}

// Balances the acquisition made in the constructor. Within the destructor the call still reaches
// this class's ReleaseColors, because the derived part exists until the body ends.
TdxNavBarXPExplorerBarViewInfo::~TdxNavBarXPExplorerBarViewInfo()
{
    ReleaseColors();
}

void TdxNavBarXPExplorerBarViewInfo::CreateColors()
{
    AcquireShellStyle();
}
void TdxNavBarXPExplorerBarViewInfo::RefreshColors()
{
    RefreshShellStyle();
}
void TdxNavBarXPExplorerBarViewInfo::ReleaseColors()
{
    ReleaseShellStyle();
}

Integer TdxNavBarXPExplorerBarViewInfo::CaptionSignSize() const
{
    // Only the theme decides here, not whether a sign bitmap loads. The sign painter may stretch a
    // bitmap to the rectangle it is given, so this size can set how large the sign appears.
    return ExplorerBarTheme() != nullptr ? 22 : TdxNavBarExplorerBarViewInfo::CaptionSignSize();
}

// Each end of the gradient falls back by itself: a theme that lacks one of the two colours gets
// the inherited colour at that end.
TColor TdxNavBarXPExplorerBarViewInfo::BackgroundBackColor()
{
    TColor color = clNone;
    return ThemeColor(kEbpHeaderBackground, -1, kTmtGradientColor1, color)
               ? color
               : TdxNavBarExplorerBarViewInfo::BackgroundBackColor();
}
TColor TdxNavBarXPExplorerBarViewInfo::BackgroundBackColor2()
{
    TColor color = clNone;
    return ThemeColor(kEbpHeaderBackground, -1, kTmtGradientColor2, color)
               ? color
               : TdxNavBarExplorerBarViewInfo::BackgroundBackColor2();
}
Byte TdxNavBarXPExplorerBarViewInfo::BackgroundAlphaBlending()
{
    // Unlike the colours, the two alpha values and the gradient mode depend only on whether a
    // theme is open, not on whether its colours could be read.
    return ExplorerBarTheme() != nullptr ? 255 : TdxNavBarExplorerBarViewInfo::BackgroundAlphaBlending();
}
Byte TdxNavBarXPExplorerBarViewInfo::BackgroundAlphaBlending2()
{
    return ExplorerBarTheme() != nullptr ? 255 : TdxNavBarExplorerBarViewInfo::BackgroundAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarXPExplorerBarViewInfo::BackgroundGradientMode()
{
    return ExplorerBarTheme() != nullptr ? gmVertical : TdxNavBarExplorerBarViewInfo::BackgroundGradientMode();
}

TColor TdxNavBarXPExplorerBarGroupViewInfo::BorderColor()
{
    // The style sheet's border colour comes first, then the theme's, then the inherited one.
    // clNone is the structure's default, so it means that no sheet supplied a colour.
    if (ShellStyleFonts().BorderColor != clNone)
        return ShellStyleFonts().BorderColor;
    TColor color = clNone;
    return ThemeColor(kEbpNormalGroupBackground, 0, kTmtBorderColor, color) ? color
                                                                            : TdxNavBarGroupViewInfo::BorderColor();
}

bool TdxNavBarXPExplorerBarGroupViewInfo::BackgroundPair(TColor& color1, TColor& color2)
{
    return ExplorerBarThemePair(kEbpNormalGroupBackground, 0, color1, color2);
}

bool TdxNavBarXPExplorerBarGroupViewInfo::CaptionPair(TColor& color1, TColor& color2)
{
    // Special groups read their caption colours from their own theme part; the background above
    // uses the normal part for both kinds.
    const bool special = State().Contains(esSpecial);
    return ExplorerBarThemePair(special ? kEbpSpecialGroupHead : kEbpNormalGroupHead, 0, color1, color2);
}

// The five fill values of a theme pair: the theme's colours, alpha 255 and a horizontal
// gradient when the pair reads, else the inherited values.
#define DX_XP_THEMED_PAIR(Prefix, Pair)                                                              \
    TColor TdxNavBarXPExplorerBarGroupViewInfo::Prefix##BackColor()                               \
    {                                                                                             \
        TColor c1 = clNone, c2 = clNone;                                                          \
        return Pair(c1, c2) ? c1 : TdxNavBarGroupViewInfo::Prefix##BackColor();                   \
    }                                                                                             \
    TColor TdxNavBarXPExplorerBarGroupViewInfo::Prefix##BackColor2()                              \
    {                                                                                             \
        TColor c1 = clNone, c2 = clNone;                                                          \
        return Pair(c1, c2) ? c2 : TdxNavBarGroupViewInfo::Prefix##BackColor2();                  \
    }                                                                                             \
    Byte TdxNavBarXPExplorerBarGroupViewInfo::Prefix##AlphaBlending()                             \
    {                                                                                             \
        TColor c1 = clNone, c2 = clNone;                                                          \
        return Pair(c1, c2) ? 255 : TdxNavBarGroupViewInfo::Prefix##AlphaBlending();              \
    }                                                                                             \
    Byte TdxNavBarXPExplorerBarGroupViewInfo::Prefix##AlphaBlending2()                            \
    {                                                                                             \
        TColor c1 = clNone, c2 = clNone;                                                          \
        return Pair(c1, c2) ? 255 : TdxNavBarGroupViewInfo::Prefix##AlphaBlending2();             \
    }                                                                                             \
    TdxBarStyleGradientMode TdxNavBarXPExplorerBarGroupViewInfo::Prefix##GradientMode()           \
    {                                                                                             \
        TColor c1 = clNone, c2 = clNone;                                                          \
        return Pair(c1, c2) ? gmHorizontal : TdxNavBarGroupViewInfo::Prefix##GradientMode();      \
    }

// Each line generates five getters. The prefix is pasted in front of names such as BackColor, so
// it has to match the getters of the base class. Every getter reads the pair itself, so all five
// follow the same test: with a fill colour in the theme both colours equal it, both alphas are 255
// and the mode is horizontal.
DX_XP_THEMED_PAIR(Background, BackgroundPair)
DX_XP_THEMED_PAIR(Caption, CaptionPair)

#undef DX_XP_THEMED_PAIR

TFont* TdxNavBarXPExplorerBarGroupViewInfo::CaptionFont()
{
    // The font returned by the base is overwritten and returned. The shell style's font is copied
    // rather than returned because the underline is removed next, and that must not change the
    // shared font.
    TFont* font = TdxNavBarGroupViewInfo::CaptionFont();
    if (!ShellStyleFound())
        return font;
    const TdxShellStyleFonts& fonts = ShellStyleFonts();
    // The choice is made again at each call, so the font goes back to the normal caption as soon
    // as the group stops being hot.
    font->Assign(Bar()->HotTrackedGroup() == Group() ? fonts.HotCaption : fonts.Caption);
    font->SetStyle(font->GetStyle() - fsUnderline);
    return font;
}

TColor TdxNavBarXPExplorerBarGroupViewInfo::CaptionFontColor()
{
    if (!ShellStyleFound())
        return TdxNavBarGroupViewInfo::CaptionFontColor();
    // Special groups get white text. The others take the colour of CaptionFont(), which has
    // already chosen between the hot and the normal font.
    return State().Contains(esSpecial) ? TColor(0xFFFFFF) : CaptionFont()->GetColor();
}

TFont* TdxNavBarXPExplorerBarLinkViewInfo::Font()
{
    TFont* font = TdxNavBarLinkViewInfo::Font();
    if (!ShellStyleFound())
        return font;
    const TdxShellStyleFonts& fonts = ShellStyleFonts();
    const TdxNavBarElementState state = State();
    // Hot tracking is tested first, so a link that is both hot and disabled starts from the hot
    // font and then loses its underline.
    font->Assign(state.Contains(esHotTracked) ? fonts.HotLink : fonts.Link);
    if (state.Contains(esDisabled))
        font->SetStyle(font->GetStyle() - fsUnderline);
    return font;
}

TColor TdxNavBarXPExplorerBarLinkViewInfo::FontColor()
{
    if (!ShellStyleFound())
        return TdxNavBarLinkViewInfo::FontColor();
    // Font() is this class's version, so the colour is already that of the hot or the normal link;
    // a disabled link shows a lighter shade of it.
    const TColor color = Font()->GetColor();
    return State().Contains(esDisabled) ? NavBarLight(color, 80) : color;
}

// --- View 11's element painters ---------------------------------------------------------------------

namespace
{

// A shell-style picture stretched over r as a 32-bit picture with magenta transparent.
void StretchShellPicture(TCanvas* canvas, const TRect& r, TBitmap* source)
{
    // The format and the transparency are set on a local copy, so the bitmap from the shell style
    // keeps its own settings for other callers.
    TBitmap picture;
    picture.Assign(source);
    picture.SetPixelFormat(pf32bit);
    picture.SetTransparentColor(TColor(0xFF00FF));
    picture.SetTransparent(true);
    canvas->StretchDraw(r, &picture);
}

// Blends a 32-bit picture with its own alpha over the canvas at a point.
void BlendShellPicture(TCanvas* canvas, const TPoint& at, TBitmap* source)
{
    // Works on copies in three steps: fetch the pixels now on the canvas, mix the picture into
    // them, and write the result back. The picture keeps its own size; nothing is scaled.
    TBitmap picture;
    picture.Assign(source);
    picture.SetPixelFormat(pf32bit);
    const Integer w = picture.GetWidth();
    const Integer h = picture.GetHeight();
    TBitmap under;
    // Both bitmaps are 32-bit, so the loops can treat each pixel of a scan line as one 32-bit
    // word.
    under.SetPixelFormat(pf32bit);
    under.SetSize(w, h);
    BitBlt(under.GetCanvas()->GetHandle(), 0, 0, w, h, canvas->GetHandle(), at.X, at.Y, SRCCOPY);
    for (Integer y = 0; y < h; ++y) {
        const auto* s = static_cast<const std::uint32_t*>(picture.ScanLine(y));
        auto* d = static_cast<std::uint32_t*>(under.ScanLine(y));
        for (Integer x = 0; x < w; ++x) {
            // The top byte of a source pixel is its alpha: 0 shows the canvas, 255 the picture.
            const std::uint32_t a = s[x] >> 24;
            std::uint32_t out = s[x] & 0xFF000000u;
            for (int shift : {0, 8, 16}) {
                const std::uint32_t sc = (s[x] >> shift) & 0xFF;
                const std::uint32_t dc = (d[x] >> shift) & 0xFF;
                // Shifting by 8 divides by 256 instead of 255, and the added 1 makes up for it:
                // with alpha 255 a value of 200 gives 51000 >> 8 = 199, then 200. With alpha 128,
                // 200 over 100 gives 38300 >> 8 = 149, then 150.
                const std::uint32_t c = std::min<std::uint32_t>(((sc * a + dc * (255 - a)) >> 8) + 1, 255);
                out |= c << shift;
            }
            d[x] = out;
        }
    }
    BitBlt(canvas->GetHandle(), at.X, at.Y, w, h, under.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
}

// A special group uses bitmap 110 if it loads and otherwise the normal caption, 112. The result is
// null when that one is absent too, so callers must test it.
TBitmap* CaptionPicture(TdxNavBarElementState state)
{
    TBitmap* special = state.Contains(esSpecial) ? ShellStyleBitmap(110) : nullptr;
    return special != nullptr ? special : ShellStyleBitmap(112);
}

}  // namespace

void TdxNavBarXPExplorerBarBackgroundPainter::DoDrawBackground(TCanvas* canvas, const TRect& r, TPicture* picture,
                                                               bool eraseBackground, TColor backgroundColor,
                                                               TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                               TdxBarStyleGradientMode mode)
{
    TBitmap* background = ShellStyleBitmap(114);
    // Both a theme and the bitmap are needed. The picture then fills the whole rectangle, and the
    // colours, alphas and gradient mode passed in go unused.
    if (ExplorerBarTheme() != nullptr && background != nullptr) {
        StretchShellPicture(canvas, r, background);
        return;
    }
    TdxNavBarBackgroundPainter::DoDrawBackground(canvas, r, picture, eraseBackground, backgroundColor, color1, color2,
                                                 alpha1, alpha2, mode);
}

void TdxNavBarXPExplorerBarButtonPainter::DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture,
                                                       TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                       TdxBarStyleGradientMode mode, TColor borderColor,
                                                       TdxNavBarElementState state)
{
    // The caption bitmap does not depend on hot tracking: only the special state selects another
    // picture, so a hot group shows the change in its font and sign.
    TBitmap* caption = CaptionPicture(state);
    if (ExplorerBarTheme() != nullptr && caption != nullptr) {
        StretchShellPicture(canvas, r, caption);
        return;
    }
    TdxNavBarExplorerButtonPainter::DoDrawButton(canvas, r, picture, color1, color2, alpha1, alpha2, mode,
                                                 borderColor, state);
}

// Expanded groups use 100, hot 101, special 104 and special hot 105; collapsed ones use 102, 103,
// 106 and 107 in the same order. For a special, hot, collapsed group the result is 107 if that
// bitmap loads, else 103. The normal picture is not tested here, so the caller has to check that
// it loads.
int XPExplorerBarSignBitmapId(TdxNavBarElementState state)
{
    const bool special = state.Contains(esSpecial);
    const bool hot = state.Contains(esHotTracked);
    auto pick = [special](int specialId, int normalId) {
        return special && ShellStyleBitmap(specialId) != nullptr ? specialId : normalId;
    };
    if (state.Contains(esExpanded))
        return hot ? pick(105, 101) : pick(104, 100);
    return hot ? pick(107, 103) : pick(106, 102);
}

void TdxNavBarXPExplorerBarSignPainter::DoDrawSign(TCanvas* canvas, const TRect& r, TColor foreColor,
                                                   TColor backColor1, TColor backColor2, TdxNavBarElementState state)
{
    TBitmap* sign = ShellStyleBitmap(XPExplorerBarSignBitmapId(state));
    if (ExplorerBarTheme() == nullptr || sign == nullptr) {
        TdxNavBarExplorerBarSignPainter::DoDrawSign(canvas, r, foreColor, backColor1, backColor2, state);
        return;
    }
    // The sign is drawn to suit the caption below it. Over a caption bitmap it is blended by its
    // alpha at its own size from the top-left corner of r; without one it is stretched to r with
    // magenta left out.
    if (CaptionPicture(state) != nullptr)
        BlendShellPicture(canvas, TPoint{r.Left, r.Top}, sign);
    else
        StretchShellPicture(canvas, r, sign);
}
