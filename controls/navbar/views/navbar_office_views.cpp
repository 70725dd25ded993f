/*
 * Fills in the default styles of the office views from system button colours, and sets the link
 * selection frame of the last one.
 */
#include "controls/navbar/views/navbar_office_views.h"

#include "controls/navbar/navbar.h"
#include "controls/navbar/views/navbar_view_styles.h"

IMPLEMENT_CLASS(TdxNavBarOffice1Painter)
IMPLEMENT_CLASS(TdxNavBarOffice2Painter)
IMPLEMENT_CLASS(TdxNavBarOffice3Painter)

void TdxNavBarOffice1ViewInfo::AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clBtnFace);
}

void TdxNavBarOffice1ViewInfo::AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clBtnFace);
}

void TdxNavBarOffice1ViewInfo::AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clBtnFace);
    style->GetFont()->SetColor(clBtnText);
    style->SetHAlignment(haCenter);
}

void TdxNavBarOffice1ViewInfo::AssignDefaultItemStyle(TdxBaseNavBarStyle* style)
{
    style->GetFont()->SetColor(clBtnText);
    style->SetHAlignment(haCenter);
}

void TdxNavBarOffice1ViewInfo::AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style)
{
    // The copy comes first, because made afterwards it would replace the grey font colour.
    CopyDefaultStyle(Bar(), dsItem, style);
    style->GetFont()->SetColor(clBtnShadow);
}

void TdxNavBarOffice3LinkViewInfo::GetSelectionRect(TRect& r)
{
    r = Rect();
    // Negative amounts shrink the rectangle on all four sides: a link at 0,0,100,40 gives a frame
    // of 1,1,99,39. Only the caller's copy changes.
    InflateRect(r, -1, -1);
}
