/*
 * Implements the menu that shows and hides a toolbar's links. Opening the quick-access item
 * refills its links from the toolbar and then shows them. A check entry finds its toolbar link
 * through the Data of its own link, validates it on each query, and takes caption, glyph, shortcut
 * and check state from it; a click flips that link's visibility. The controls share one layout, a
 * check area followed by the ordinary button, which the extra buttons vary with a taller row and
 * an empty area.
 */
#include "controls/bars/bar_quick_cust_items.h"

#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_quick_customization.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/object_links.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"

#include <algorithm>

template <> void ClassDescription<TdxBarQuickAccessItem>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarQuickAccessItem)
template <> void ClassDescription<TdxBarQuickAccessSubControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarQuickAccessSubControl)
template <> void ClassDescription<TdxBarQuickCustItem>::Describe(TClassTables& t)
{
    // The item keeps its menu open from the start, so staying open is what goes unwritten.
    t.Field("CloseSubMenuOnClick", &TdxBarQuickCustItem::FCloseSubMenuOnClick).Default(false);
}
IMPLEMENT_CLASS(TdxBarQuickCustItem)
template <> void ClassDescription<TdxBarQuickCustExtButton>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarQuickCustExtButton)
template <> void ClassDescription<TdxCustomQuickCustItemControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxCustomQuickCustItemControl)
template <> void ClassDescription<TdxBarQuickCustItemControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarQuickCustItemControl)
template <> void ClassDescription<TdxBarQuickCustExtButtonControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarQuickCustExtButtonControl)

// --- The quick-access entry ----------------------------------------------------------------------

void TdxBarQuickAccessItem::Popup()
{
    // The refill has to come before the inherited Popup, so that the menu opens on the current
    // links. With no live toolbar the previous links stay as they are.
    if (Toolbar != nullptr && IsLiveBarControl(Toolbar))
        FillQuickCustomizingMenu(Toolbar, GetItemLinks());
    TdxBarSubItem::Popup();
}

TdxBarSubMenuControl* TdxBarQuickAccessItem::CreateBarControl()
{
    return new TdxBarQuickAccessSubControl(GetBarManager());
}

TdxBarQuickCustItem::TdxBarQuickCustItem(TComponent* owner) : TdxBarButton(owner)
{
    // The menu stays open while links are shown and hidden.
    FCloseSubMenuOnClick = false;
}

// --- The check area -------------------------------------------------------------------------------

void DrawQuickCustCheckArea(HDC dc, const TRect& area, bool checked, bool enabled)
{
    // A box of 13 pixels (less in a low row) centred in the square.
    const int size = std::min(13, std::min(area.Width(), area.Height()) - 4);
    // An area whose smaller side is under 11 pixels gets no box at all, which also covers empty
    // rectangles.
    if (size < 7)
        return;
    // In a 22 by 22 area the size is 13 and the offset (22 - 13) / 2 = 4, so the box covers pixels
    // 4 to 16 each way. The system brushes used below belong to Windows and must not be deleted.
    const int left = area.Left + (area.Width() - size) / 2;
    const int top = area.Top + (area.Height() - size) / 2;
    TRect box{left, top, left + size, top + size};
    FillRect(dc, &box, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    if (!checked)
        return;
    // The tick: a short stroke down to the low point, then a long one up, three pixels thick.
    HBRUSH ink = GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const int x0 = left + size / 2 - 3, yLow = top + size / 2 + 2;
    // Each turn draws one column, three pixels high. In a 13-pixel box x0 is left + 3 and yLow is
    // top + 8, so the lower ends run 6, 7, 8 going down and then 7, 6, 5, 4 going up.
    for (int i = 0; i < 7; ++i) {
        const int x = x0 + i;
        const int y = i <= 2 ? yLow - 2 + i : yLow - (i - 2);
        TRect dot{x, y - 2, x + 1, y + 1};
        FillRect(dc, &dot, ink);
    }
}

// --- Controls with a check area -------------------------------------------------------------------

int TdxCustomQuickCustItemControl::GetHorzWidth()
{
    return TdxBarButtonControl::GetHorzWidth() + TdxBarButtonControl::GetHorzHeight();
}

int TdxCustomQuickCustItemControl::GetSubMenuWidth()
{
    // The height call is virtual, so a subclass with a taller row would widen its check area here
    // as well unless it overrides this method.
    return TdxBarButtonControl::GetSubMenuWidth() + GetSubMenuHeight();
}

void TdxCustomQuickCustItemControl::DoPaint(const TRect& r, int paintType)
{
    const TRect area = GetCheckArea(r);
    // The button paints only what the check area leaves: a row from 0 to 200 that is 22 high gives
    // it 22 to 200. The bar's background therefore has to be drawn behind the area separately,
    // before the box.
    TdxBarButtonControl::DoPaint({area.Right, r.Top, r.Right, r.Bottom}, paintType);
    TdxBarItemControlDrawParams* params = GetDrawParams();
    if (params->Canvas == nullptr)
        return;
    HDC dc = params->Canvas->GetHandle();
    TCustomdxBarControl* bar = GetBarControl();
    if (bar != nullptr)
        bar->DrawBackground(dc, area, nullptr, TColor(0x1FFFFFFF));
    if (HasCheckBox())
        DrawQuickCustCheckArea(dc, area, IsChecked(), GetEnabled());
}

// --- Check entries --------------------------------------------------------------------------------

TdxBarItemLink* TdxBarQuickCustItemControl::GetTargetLink() const
{
    TdxBarItemLink* own = GetLink();
    // Data may still hold the address of a link that has since been freed, so target is not
    // dereferenced before IndexOf has found it among the toolbar's links.
    auto* target = own != nullptr ? reinterpret_cast<TdxBarItemLink*>(own->Data) : nullptr;
    if (target == nullptr)
        return nullptr;
    // Only a link still on the toolbar whose popup this menu hangs from counts.
    TdxBarQuickControl* quick = nullptr;
    // The menu may hang several windows below the toolbar's quick control, so the climb goes on to
    // the nearest one. A gap anywhere in the chain gives null.
    for (TCustomdxBarControl* window = GetBarControl(); window != nullptr && quick == nullptr;
         window = window->ParentBarControl())
        quick = dynamic_cast<TdxBarQuickControl*>(window);
    TdxBarControl* toolbar = quick != nullptr ? quick->GetParentBar() : nullptr;
    TdxBarItemLinks* links = toolbar != nullptr ? toolbar->GetItemLinks() : nullptr;
    return links != nullptr && links->IndexOf(target) >= 0 ? target : nullptr;
}

bool TdxBarQuickCustItemControl::IsChecked()
{
    TdxBarItemLink* target = GetTargetLink();
    return target != nullptr && target->GetVisible();
}

const AnsiString& TdxBarQuickCustItemControl::GetCaption()
{
    TdxBarItemLink* target = GetTargetLink();
    return target != nullptr ? target->GetCaption() : TdxCustomQuickCustItemControl::GetCaption();
}

TBitmap* TdxBarQuickCustItemControl::GetGlyph()
{
    TdxBarItemLink* target = GetTargetLink();
    // One item serves all check entries, so there is no fallback to its own glyph; a lost target
    // gives none.
    return target != nullptr && target->GetItem() != nullptr ? target->GetItem()->GetGlyph() : nullptr;
}

int TdxBarQuickCustItemControl::GetImageIndex()
{
    TdxBarItemLink* target = GetTargetLink();
    return target != nullptr && target->GetItem() != nullptr ? target->GetItem()->GetImageIndex() : -1;
}

TShortCut TdxBarQuickCustItemControl::GetShortCut()
{
    TdxBarItemLink* target = GetTargetLink();
    return target != nullptr && target->GetItem() != nullptr ? target->GetItem()->GetShortCut() : 0;
}

void TdxBarQuickCustItemControl::ControlClick(bool byMouse)
{
    // The target is fetched first because the inherited click may destroy this control, and
    // GetTargetLink could not be called after that. The guard tells whether the control survived
    // for the final repaint.
    TdxBarItemLink* target = GetTargetLink();
    TcxObjectLinkGuard self(this);
    TdxCustomQuickCustItemControl::ControlClick(byMouse);
    if (target == nullptr)
        return;
    target->SetVisible(!target->GetVisible());
    // The toolbar lays its links out again without (or with) the link.
    if (TCustomdxBarControl* toolbar = target->GetBarControl(); toolbar != nullptr && IsLiveBarControl(toolbar))
        toolbar->RepaintBar();
    if (self.Alive())
        RepaintItemControl(this);
}

// --- Extra buttons --------------------------------------------------------------------------------

int TdxBarQuickCustExtButtonControl::GetExtraHeight()
{
    return TdxCustomQuickCustItemControl::GetExtraHeight() + TdxCustomQuickCustItemControl::GetSubMenuHeight();
}

int TdxBarQuickCustExtButtonControl::GetSubMenuHeight()
{
    // The base extra height cancels out, leaving twice the base row: with a base height of 22 and
    // a base extra of 3, GetExtraHeight gives 25 and this 22 + 25 - 3 = 44.
    return TdxCustomQuickCustItemControl::GetSubMenuHeight() + GetExtraHeight() -
           TdxCustomQuickCustItemControl::GetExtraHeight();
}

int TdxBarQuickCustExtButtonControl::GetSubMenuWidth()
{
    // Skips the immediate base class, which would add the doubled height: 44 instead of the 22
    // that the check area takes.
    return TdxBarButtonControl::GetSubMenuWidth() + TdxCustomQuickCustItemControl::GetSubMenuHeight();
}

TRect TdxBarQuickCustExtButtonControl::GetCheckArea(const TRect& r)
{
    // With the same numbers the area is 22 wide and 44 high, where the inherited square would be
    // 44 wide and push the caption right.
    return {r.Left, r.Top, r.Left + TdxCustomQuickCustItemControl::GetSubMenuHeight(), r.Bottom};
}
