/*
 * Supplies a fallback palette for colours that the bar's styles leave at clNone. The AssignDefault
 * methods write clNone into the default styles; when painting asks for a colour, the getters read
 * the style through the base class and return a palette entry if they find clNone there. The
 * palette is shared through acquire and release calls, which the view info makes in its
 * constructor and destructor, so the group and link getters rely on a live view info.
 */
#include "controls/navbar/views/navbar_office11.h"

#include "controls/navbar/navbar.h"
#include "controls/navbar/views/navbar_palettes.h"
#include "controls/navbar/views/navbar_view_styles.h"

IMPLEMENT_CLASS(TdxNavBarOffice11Painter)

namespace
{

// Slots 0 and 1 are the bar background, 2 and 3 the group area, 4 and 5 the caption, 6 the border,
// 7 the caption text and 8 the link text. The numbers must stay in step with the palette behind
// Office11NavBarColor.
TColor Color(int index)
{
    return Office11NavBarColor(index);
}

}  // namespace

TdxNavBarOffice11ViewInfo::TdxNavBarOffice11ViewInfo(TdxNavBarCustomPainter* painter)
    : TdxNavBarExplorerBarViewInfo(painter)
{
    // The base constructor ran before this class existed; the palette is acquired here.
    CreateColors();
}

TdxNavBarOffice11ViewInfo::~TdxNavBarOffice11ViewInfo()
{
    // Balances the acquire made in the constructor. Inside a destructor the call resolves to this
    // class's version, even if a derived class overrides it.
    ReleaseColors();
}

void TdxNavBarOffice11ViewInfo::CreateColors()
{
    AcquireOffice11NavBarColors();
}

void TdxNavBarOffice11ViewInfo::RefreshColors()
{
    RefreshOffice11NavBarColors();
}

void TdxNavBarOffice11ViewInfo::ReleaseColors()
{
    ReleaseOffice11NavBarColors();
}

// The two colours count as a pair: with a first colour of clRed and a second of clNone, the
// getters drop both and use slots 0 and 1. The qualified base calls are essential, since an
// unqualified BackgroundBackColor() would come back here and recurse without end.
bool TdxNavBarOffice11ViewInfo::StyleColorsMissing()
{
    return TdxNavBarViewInfo::BackgroundBackColor() == clNone || TdxNavBarViewInfo::BackgroundBackColor2() == clNone;
}

TColor TdxNavBarOffice11ViewInfo::BackgroundBackColor()
{
    return StyleColorsMissing() ? Color(0) : TdxNavBarViewInfo::BackgroundBackColor();
}
TColor TdxNavBarOffice11ViewInfo::BackgroundBackColor2()
{
    return StyleColorsMissing() ? Color(1) : TdxNavBarViewInfo::BackgroundBackColor2();
}
Byte TdxNavBarOffice11ViewInfo::BackgroundAlphaBlending()
{
    // Alpha and gradient mode switch together with the colours, so a style's own alpha is never
    // applied to palette colours.
    return StyleColorsMissing() ? 255 : TdxNavBarViewInfo::BackgroundAlphaBlending();
}
Byte TdxNavBarOffice11ViewInfo::BackgroundAlphaBlending2()
{
    return StyleColorsMissing() ? 255 : TdxNavBarViewInfo::BackgroundAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarOffice11ViewInfo::BackgroundGradientMode()
{
    return StyleColorsMissing() ? gmVertical : TdxNavBarViewInfo::BackgroundGradientMode();
}

void TdxNavBarOffice11ViewInfo::AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clNone);
}
void TdxNavBarOffice11ViewInfo::AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clNone);
}
void TdxNavBarOffice11ViewInfo::AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clNone);
    // With the font colour at clNone, CaptionFontColor falls through to slot 7.
    style->GetFont()->SetColor(clNone);
    style->GetFont()->SetSize(10);
    AddFontStyle(style, fsBold);
}
void TdxNavBarOffice11ViewInfo::AssignDefaultGroupHeaderActiveStyle(TdxBaseNavBarStyle* style)
{
    // Reuses the group header default, so the header settings are written in one place.
    CopyDefaultStyle(Bar(), dsGroupHeader, style);
}
void TdxNavBarOffice11ViewInfo::AssignDefaultItemStyle(TdxBaseNavBarStyle* style)
{
    style->GetFont()->SetColor(clNone);
    style->SetHAlignment(haCenter);
}

// Same pair rule as for the bar background, tested separately for each group.
bool TdxNavBarOffice11GroupViewInfo::BackgroundMissing()
{
    return TdxNavBarGroupViewInfo::BackgroundBackColor() == clNone ||
           TdxNavBarGroupViewInfo::BackgroundBackColor2() == clNone;
}

// Also decides BorderColor, not just the caption getters.
bool TdxNavBarOffice11GroupViewInfo::CaptionMissing()
{
    return TdxNavBarGroupViewInfo::CaptionBackColor() == clNone || TdxNavBarGroupViewInfo::CaptionBackColor2() == clNone;
}

TColor TdxNavBarOffice11GroupViewInfo::BackgroundBackColor()
{
    return BackgroundMissing() ? Color(2) : TdxNavBarGroupViewInfo::BackgroundBackColor();
}
TColor TdxNavBarOffice11GroupViewInfo::BackgroundBackColor2()
{
    return BackgroundMissing() ? Color(3) : TdxNavBarGroupViewInfo::BackgroundBackColor2();
}
Byte TdxNavBarOffice11GroupViewInfo::BackgroundAlphaBlending()
{
    return BackgroundMissing() ? 255 : TdxNavBarGroupViewInfo::BackgroundAlphaBlending();
}
Byte TdxNavBarOffice11GroupViewInfo::BackgroundAlphaBlending2()
{
    return BackgroundMissing() ? 255 : TdxNavBarGroupViewInfo::BackgroundAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarOffice11GroupViewInfo::BackgroundGradientMode()
{
    return BackgroundMissing() ? gmVertical : TdxNavBarGroupViewInfo::BackgroundGradientMode();
}

TColor TdxNavBarOffice11GroupViewInfo::CaptionBackColor()
{
    return CaptionMissing() ? Color(4) : TdxNavBarGroupViewInfo::CaptionBackColor();
}
TColor TdxNavBarOffice11GroupViewInfo::CaptionBackColor2()
{
    return CaptionMissing() ? Color(5) : TdxNavBarGroupViewInfo::CaptionBackColor2();
}
Byte TdxNavBarOffice11GroupViewInfo::CaptionAlphaBlending()
{
    return CaptionMissing() ? 255 : TdxNavBarGroupViewInfo::CaptionAlphaBlending();
}
Byte TdxNavBarOffice11GroupViewInfo::CaptionAlphaBlending2()
{
    return CaptionMissing() ? 255 : TdxNavBarGroupViewInfo::CaptionAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarOffice11GroupViewInfo::CaptionGradientMode()
{
    return CaptionMissing() ? gmHorizontal : TdxNavBarGroupViewInfo::CaptionGradientMode();
}

TColor TdxNavBarOffice11GroupViewInfo::BorderColor()
{
    // The border follows the caption colours: once a style sets both of them, the base class's
    // border colour is used, whatever that is.
    return CaptionMissing() ? Color(6) : TdxNavBarGroupViewInfo::BorderColor();
}

TColor TdxNavBarOffice11GroupViewInfo::CaptionFontColor()
{
    // The text colour stands alone, so a style can set it and still keep the palette caption
    // behind it.
    const TColor own = TdxNavBarGroupViewInfo::CaptionFontColor();
    return own == clNone ? Color(7) : own;
}

TColor TdxNavBarOffice11LinkViewInfo::FontColor()
{
    const TColor own = TdxNavBarLinkViewInfo::FontColor();
    return own == clNone ? Color(8) : own;
}
