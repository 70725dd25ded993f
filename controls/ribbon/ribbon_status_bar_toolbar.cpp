/*
 * Shows a toolbar of a bar manager inside a status bar panel and paints it so that it blends with
 * the panel behind it. Start-up installs a factory, through which a panel's dock site gets its
 * toolbar window: the bar is docked into the site, and the bar's own window then finds its status
 * bar and ribbon by going back through that site. Backgrounds take the same way: the skinned
 * painter asks the site to paint the panel, shifted by the window's position. Where the site or
 * the ribbon's skin is missing, the inherited painter draws instead.
 */
#include "controls/ribbon/ribbon_status_bar_toolbar.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/foundation/canvas.h"
#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_design_helpers.h"
#include "controls/ribbon/ribbon_quick_access_menu.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "platform/classes/component_list.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"

#include <memory>

namespace
{
TdxRibbonStatusBarBarControl* StatusWindowOf(TCustomdxBarControl* barControl)
{
    return dynamic_cast<TdxRibbonStatusBarBarControl*>(barControl);
}

// The status bar's client point at (0, 0) of the window, or of its client area.
TPoint StatusBarOriginOf(TdxRibbonStatusBarBarControl* window, TdxRibbonStatusBarDockControl* site,
                         const TRect& border, bool client)
{
    // With the site at left 40, the window at left 0 and a left border of 2, the origin's X is 40
    // for the whole window and 42 for its client area. A wrong choice of client shifts the
    // background against the panel by the border's width.
    TPoint origin{site->GetLeft() + window->GetLeft(), site->GetTop() + window->GetTop()};
    if (client) {
        origin.X += border.Left;
        origin.Y += border.Top;
    }
    return origin;
}

// Both painters take their indent from here, so buttons keep the same height whether a ribbon is
// linked or not. The composition state is asked on each call, not stored, so a change while the
// program runs is picked up.
int StatusButtonHeightIndent()
{
    return IsCompositionEnabled() ? 2 : 4;
}
} // namespace

// --- Window ---------------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonStatusBarBarControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonStatusBarBarControl)

TdxRibbonStatusBarBarControl::TdxRibbonStatusBarBarControl(TComponent* owner, TdxBar* bar)
    : TdxRibbonQuickAccessBarControl(owner, bar)
{
    // While the base constructor runs, virtual calls do not reach this class, so GetViewInfoClass
    // cannot supply the view info there. It is set here instead; keep both on the same class.
    SetViewInfo(std::make_unique<TdxRibbonStatusBarBarControlViewInfo>(this));
}

TClass TdxRibbonStatusBarBarControl::GetViewInfoClass()
{
    return ClassOf<TdxRibbonStatusBarBarControlViewInfo>();
}

TdxRibbonStatusBarDockControl* TdxRibbonStatusBarBarControl::GetStatusBarDockControl()
{
    return dynamic_cast<TdxRibbonStatusBarDockControl*>(GetDockControl());
}

TdxRibbonStatusBar* TdxRibbonStatusBarBarControl::GetStatusBar()
{
    TdxRibbonStatusBarDockControl* site = GetStatusBarDockControl();
    return site != nullptr ? site->GetStatusBar() : nullptr;
}

// Answers nullptr when the window is docked outside a status bar site, when the bar has no usable
// ribbon, or when the linked component is not a TdxCustomRibbon. Callers have to test the result.
TdxCustomRibbon* TdxRibbonStatusBarBarControl::GetRibbon()
{
    TdxRibbonStatusBar* bar = GetStatusBar();
    return bar != nullptr && bar->HasRibbon() ? dynamic_cast<TdxCustomRibbon*>(bar->GetRibbon()) : nullptr;
}

void TdxRibbonStatusBarBarControl::WndProc(TMessage& message)
{
    inherited::WndProc(message);
    if (message.Msg != CM_FONTCHANGED)
        return;
    if (TdxRibbonStatusBar* bar = GetStatusBar(); bar != nullptr && GetRibbon() != nullptr)
        bar->Invalidate();
}

bool TdxRibbonStatusBarBarControl::IsReady()
{
    TdxBarManager* manager = GetBarManager();
    // The order matters: the manager is tested for nullptr before its state is read. CalcHorzSize
    // and the panel window both rely on this test before they measure.
    return HandleAllocated() && manager != nullptr && !manager->IsLoading() && !manager->IsDestroying();
}

bool TdxRibbonStatusBarBarControl::IsClickMouseEvent(bool buttonDown)
{
    TdxBarManager* manager = GetBarManager();
    // At design time a click counts even if the bar forbids quick customizing; at run time the
    // bar's flag decides. The inherited test must pass in both cases, and DoRightClick opens its
    // popup only after this check.
    const bool allowed = (manager != nullptr && manager->IsDesigning()) ||
                         (GetBar() != nullptr && GetBar()->FAllowQuickCustomizing);
    return TdxRibbonQuickAccessBarControl::IsClickMouseEvent(buttonDown) && allowed;
}

int TdxRibbonStatusBarBarControl::GetItemViewLevel(TdxBarItemControl* control)
{
    return control->GetViewInfo()->GetLastViewLevel();
}

bool TdxRibbonStatusBarBarControl::UpdateDoubleBuffered()
{
    SetDoubleBuffered(true);
    return true;
}

int TdxRibbonStatusBarBarControl::CalcHorzSize(TdxBarDockingStyle)
{
    TdxBarManager* manager = GetBarManager();
    // Without a ribbon, or before the window is ready, a fixed 18 is answered and the painter is
    // not asked. Otherwise the height grows from the manager's glyph size, with 16 standing in
    // when that size is not positive.
    if (GetRibbon() == nullptr || !IsReady() || manager == nullptr)
        return 18;
    const int glyph = manager->GetGlyphSize() > 0 ? manager->GetGlyphSize() : 16;
    return GetPainter()->AddButtonHeightIndent(glyph);
}

int TdxRibbonStatusBarBarControl::GetSeparatorWidth(TdxBarItemLink* link, bool first)
{
    // The first link gets no separator even if it begins a group, since nothing stands before it.
    // For links A, B and C where A and B begin groups, the skinned painter's widths are 0, 2 and
    // 0.
    return !first && link->GetBeginGroup() ? GetPainter()->GetBarSeparatorSize() : 0;
}

void TdxRibbonStatusBarBarControl::ItemLinksChanged(TdxBarItemLinks* links)
{
    // Empties the menu before it is filled again. Index 0 is looked at in each pass, so every
    // branch has to shorten the list: a link without an item is deleted directly, while freeing an
    // item has to take its link along. An item in the temporary list must go through Remove alone,
    // as a delete on top would free it twice.
    while (links->Count() > 0) {
        TdxBarItem* item = links->GetLink(0)->GetItem();
        if (item == nullptr) {
            links->Delete(0);
            continue;
        }
        if (GetTemporaryItems()->IndexOf(item) >= 0)
            GetTemporaryItems()->Remove(item);  // the list owns it: removing frees it
        else
            delete item;
    }
    // The new check buttons are recorded in the temporary list, which is how the loop above
    // recognises them on a later call. Without links of its own, the window leaves the menu empty.
    if (TdxBarItemLinks* own = GetItemLinks())
        AddLinkCheckButtons(links, own, GetTemporaryItems());
}

void TdxRibbonStatusBarBarControl::DoRightClick(TdxBarItemControl*)
{
    // The customizing popup only where the bar lets the user customize it.
    if (!IsClickMouseEvent(false))
        return;
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr)
        return;
    auto menu = std::make_unique<TdxBarPopupMenu>(manager->Owner());
    menu->SetBarManager(manager);
    ItemLinksChanged(menu->GetItemLinks());
    POINT cursor;
    GetCursorPos(&cursor);
    menu->Popup(cursor.X, cursor.Y);
}

template <> void ClassDescription<TdxRibbonStatusBarBarControlViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonStatusBarBarControlViewInfo)

// --- Painters -------------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonStatusBarBarControlPainter>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonStatusBarBarControlPainter)

TdxRibbonStatusBarBarControlPainter::TdxRibbonStatusBarBarControlPainter(TdxCustomRibbon* ribbon)
    : TdxBarSkinnedPainter(ribbon), FRibbon(ribbon)
{
}

void TdxRibbonStatusBarBarControlPainter::DrawBarControlBackground(TCustomdxBarControl* barControl)
{
    TdxRibbonStatusBarBarControl* window = StatusWindowOf(barControl);
    TdxRibbonStatusBarDockControl* site = window != nullptr ? window->GetStatusBarDockControl() : nullptr;
    // A window of another class, or one docked elsewhere, has no panel to continue. The site is
    // tested first, and the same test guards the two background methods that follow.
    if (site == nullptr || FRibbon->GetSkin() == nullptr) {
        TdxBarSkinnedPainter::DrawBarControlBackground(barControl);
        return;
    }
    TRect border;
    GetBarBorderRect(window->GetBar(), window, true, border, false);
    // The toolbar shows no edges of its own: it paints what the status bar shows behind it.
    site->DrawPanelBackground(window->GetCxCanvas()->GetHandle(), StatusBarOriginOf(window, site, border, true));
}

void TdxRibbonStatusBarBarControlPainter::DrawBarNonClient(TCustomdxBarControl* barControl, HDC dc)
{
    TdxRibbonStatusBarBarControl* window = StatusWindowOf(barControl);
    TdxRibbonStatusBarDockControl* site = window != nullptr ? window->GetStatusBarDockControl() : nullptr;
    if (site == nullptr || FRibbon->GetSkin() == nullptr) {
        TdxBarSkinnedPainter::DrawBarNonClient(barControl, dc);
        return;
    }
    TRect border;
    GetBarBorderRect(window->GetBar(), window, true, border, false);
    const int saved = SaveDC(dc);
    // Cuts the client area out of the clip, so only the frame is painted and the items are not
    // overdrawn. For a window of 100 by 24 the excluded rectangle runs from (2, 2) to (98, 23).
    // SaveDC and RestoreDC keep this clip from leaking into the caller's later drawing.
    ExcludeClipRect(dc, border.Left, border.Top, window->GetWidth() - border.Right,
                    window->GetHeight() - border.Bottom);
    site->DrawPanelBackground(dc, StatusBarOriginOf(window, site, border, false));
    RestoreDC(dc, saved);
}

void TdxRibbonStatusBarBarControlPainter::DrawBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor color,
                                                            HBRUSH brush, const TRect& origin, const TRect& r)
{
    TdxRibbonStatusBarBarControl* window = StatusWindowOf(barControl);
    TdxRibbonStatusBarDockControl* site = window != nullptr ? window->GetStatusBarDockControl() : nullptr;
    if (site == nullptr || FRibbon->GetSkin() == nullptr) {
        TdxBarSkinnedPainter::DrawBarBackground(barControl, dc, color, brush, origin, r);
        return;
    }
    TRect border;
    GetBarBorderRect(window->GetBar(), window, true, border, false);
    TdxSavedClip clip = SaveClipRgn(dc);
    // DrawPanelBackground is not told about r and paints by the panel's own places, so the clip is
    // what holds it to the requested rectangle. The caller's clip is put back afterwards. Color,
    // brush and origin matter only to the inherited path.
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    site->DrawPanelBackground(dc, StatusBarOriginOf(window, site, border, true));
    RestoreClipRgn(dc, clip);
}

void TdxRibbonStatusBarBarControlPainter::GetDisabledTextColors(TdxBarItemControl* control, bool selected,
                                                                TColor& shadow, TColor& text, bool flat)
{
    if (TdxCustomRibbonSkin* skin = FRibbon->GetSkin()) {
        // Shadow and text get the same colour, so a disabled caption drawn with both shows no
        // contrasting edge.
        shadow = text = skin->GetTextColor(11);
        return;
    }
    TdxBarSkinnedPainter::GetDisabledTextColors(control, selected, shadow, text, flat);
}

TColor TdxRibbonStatusBarBarControlPainter::GetEnabledTextColor(TdxBarItemControl* control, bool selected, bool flat)
{
    if (TdxCustomRibbonSkin* skin = FRibbon->GetSkin())
        return skin->GetTextColor(10);
    return TdxBarSkinnedPainter::GetEnabledTextColor(control, selected, flat);
}

void TdxRibbonStatusBarBarControlPainter::GetBarBorderRect(TdxBar*, TCustomdxBarControl*, bool, TRect& r, bool)
{
    // These are edge widths, not corner coordinates: a window 24 high keeps 24 - 2 - 1 = 21 rows
    // for its client area. The flat painter uses the same values, so linking a ribbon does not
    // change the border. The other parameters are ignored, which is why DrawBarSeparator may pass
    // nullptr for the bar.
    r = {2, 2, 2, 1};
}

void TdxRibbonStatusBarBarControlPainter::DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal,
                                                           HBRUSH brush, const TRect& r)
{
    TdxCustomRibbonSkin* skin = FRibbon->GetSkin();
    if (skin == nullptr) {
        TdxBarSkinnedPainter::DrawBarSeparator(barControl, dc, horizontal, brush, r);
        return;
    }
    TRect border;
    GetBarBorderRect(nullptr, barControl, true, border, false);
    TRect s = r;
    // A separator that starts at client row 0 now starts at -2, the window's top edge.
    s.Top -= border.Top;
    // The separator reaches up through the window's top border, which belongs to the non-client
    // area: the client clip is opened upwards for it.
    const int saved = SaveDC(dc);
    SelectClipRgn(dc, nullptr);
    skin->DrawStatusBarToolbarSeparator(dc, s);
    RestoreDC(dc, saved);
}

int TdxRibbonStatusBarBarControlPainter::GetButtonHeightIndent()
{
    return StatusButtonHeightIndent();
}

template <> void ClassDescription<TdxDefaultRibbonStatusBarBarControlPainter>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxDefaultRibbonStatusBarBarControlPainter)

int TdxDefaultRibbonStatusBarBarControlPainter::GetButtonHeightIndent()
{
    return StatusButtonHeightIndent();
}

// --- The window behind a toolbar panel ------------------------------------------------------------

namespace
{
// The toolbar docked in the panel's site: the bar makes its window there, and goes back to the
// undocked state when the panel lets it go.
class TToolbarPanelWindow : public IdxStatusBarToolbarWindow
{
public:
    TToolbarPanelWindow(TdxRibbonStatusBarDockControl* site, TdxBar* bar) : FBar(bar)
    {
        // The site takes over the bar's manager before the bar is docked into it, so the manager
        // is already in place when the bar makes its window there.
        site->SetBarManager(bar->GetBarManager());
        MoveBarToDockControl(bar, site);
    }
    // Uses the bar, so this object has to be dropped before FBar becomes a dangling pointer.
    ~TToolbarPanelWindow() override { ReleaseBarFromRibbon(FBar); }

    TWinControl* GetControl() override { return Window(); }
    bool IsReady() override { return Window() != nullptr && Window()->IsReady(); }
    TSize CalcContentSize(Integer maxWidth) override
    {
        return Window() != nullptr ? Window()->CalcContentSize(maxWidth) : TSize{0, 0};
    }
    TRect GetBarBorderRect() override
    {
        TRect r{};
        if (Window() != nullptr)
            Window()->GetPainter()->GetBarBorderRect(FBar, Window(), true, r, false);
        return r;
    }

private:
    // Looked up on each call instead of stored, because the window belongs to the bar. The result
    // is nullptr while the bar is being destroyed, or when its control is of another class; the
    // methods above then answer not ready, a zero size or an empty border.
    TdxRibbonStatusBarBarControl* Window() const
    {
        return FBar->ComponentState().Contains(csDestroying) ? nullptr : StatusWindowOf(FBar->GetBarControl());
    }
    TdxBar* FBar;  // link; the status bar drops the panel's toolbar when the bar goes
};

std::unique_ptr<IdxStatusBarToolbarWindow> MakeToolbarPanelWindow(TdxRibbonStatusBarDockControl* site, TdxBar* bar)
{
    return std::make_unique<TToolbarPanelWindow>(site, bar);
}

// Counts the start-ups that have not been matched by a shutdown. After two Initialize calls, the
// first Finalize only lowers the count from 2 to 1, and the second removes the factory and the
// design helper.
int gStatusBarStartCount = 0;
} // namespace

void InitializeRibbonStatusBarToolbarUnit()
{
    if (gStatusBarStartCount++ > 0)
        return;
    SetStatusBarToolbarWindowFactory(&MakeToolbarPanelWindow);
    RegisterRibbonStatusBarDesignHelper();
}

void FinalizeRibbonStatusBarToolbarUnit()
{
    // The test for zero comes before the decrement, so a surplus call does nothing and the count
    // cannot drop below zero, which would upset the next start-up.
    if (gStatusBarStartCount == 0 || --gStatusBarStartCount > 0)
        return;
    UnregisterRibbonStatusBarDesignHelper();
    SetStatusBarToolbarWindowFactory(nullptr);
}
