/*
 * Edits a style object in place for the views' default styles; copying replaces every value, so it
 * must come before single changes.
 */
#include "controls/navbar/views/navbar_view_styles.h"

#include "controls/navbar/navbar.h"

void SetBothBackColors(TdxBaseNavBarStyle* style, TColor color)
{
    style->SetBackColor(color);
    style->SetBackColor2(color);
}

void CopyDefaultStyle(TdxCustomNavBar* bar, Integer index, TdxBaseNavBarStyle* style)
{
    style->Assign(bar->GetDefaultStyles()->Items(index));
}

void AddFontStyle(TdxBaseNavBarStyle* style, TFontStyle fontStyle)
{
    style->GetFont()->SetStyle(style->GetFont()->GetStyle() + fontStyle);
}
