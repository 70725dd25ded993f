#include "controls/ribbon/ribbon_group_popups.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_caption_buttons.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_shadow.h"
#include "controls/foundation/control_routines.h"
#include "controls/ribbon/ribbon_dock_controls.h"
#include "controls/ribbon/ribbon_groups_site.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/gdi/region.h"
#include "controls/foundation/object_links.h"
#include "platform/user/messages.h"

IMPLEMENT_CLASS(TdxRibbonCollapsedGroupPopupBarControl)
IMPLEMENT_CLASS(TdxRibbonTabGroupsPopupWindow)

// --- The collapsed group's popup ---------------------------------------------------------------------------

namespace
{
// A bar of the manager for the popup of a collapsed group: the group bar's caption, copies of its
// links and caption buttons, never shown by the manager itself.
TdxBar* NewPopupBar(TdxBar* groupBar)
{
    // Not inside the manager's update lock: copied links then keep their items instead of
    // looking them up by name.
    TdxBar* bar = groupBar->GetBarManager()->GetBars()->AddBar();
    try {
        bar->SetCaption(groupBar->GetCaption());
        bar->GetItemLinks()->Assign(groupBar->GetItemLinks());
        bar->SetCaptionButtons(groupBar->GetCaptionButtons());
    } catch (...) {
        delete bar;
        throw;
    }
    return bar;
}
} // namespace

TdxRibbonCollapsedGroupPopupBarControl::TdxRibbonCollapsedGroupPopupBarControl(TdxRibbonGroupBarControl* parentGroup)
    : TdxRibbonCollapsedGroupPopupBarControl(parentGroup, parentGroup->GetRibbon(), parentGroup->GetBar())
{
    FParentGroup = parentGroup;
}

TdxRibbonCollapsedGroupPopupBarControl::TdxRibbonCollapsedGroupPopupBarControl(TCustomdxBarControl* opener,
                                                                               TdxCustomRibbon* ribbon,
                                                                               TdxBar* groupBar)
    : TdxRibbonGroupBarControl(groupBar->GetBarManager(), NewPopupBar(groupBar)), FGroupBar(groupBar)
{
    SetRibbon(ribbon);
    SetOwnPainter(ribbon != nullptr ? ribbon->GetGroupsPainter() : nullptr);
    SetParentBarControl(opener);
    // Framed and captioned as a docked group, though it floats.
    SetDockingStyle(dsTop);
}

TdxRibbonCollapsedGroupPopupBarControl::~TdxRibbonCollapsedGroupPopupBarControl()
{
    BeginFree();
    if (FParentGroup != nullptr)
        FParentGroup->ForgetCollapsedPopup(this);
    // The window lets go of its links' controls now; its bar goes after it (FreePopup).
    DestroyItemControls();
    SetParentBarControl(nullptr);
}

void TdxRibbonCollapsedGroupPopupBarControl::BeginFree()
{
    if (FBeingFreed)
        return;
    FBeingFreed = true;
    SetIsActive(false);
}

void TdxRibbonCollapsedGroupPopupBarControl::RequestClose()
{
    if (FParentGroup != nullptr)
        FParentGroup->CloseCollapsedPopup();
}

void TdxRibbonCollapsedGroupPopupBarControl::ControlClicked(TdxBarItemControl* control)
{
    if (control != nullptr)
        TdxRibbonGroupBarControl::ControlClicked(control);
}

void TdxRibbonCollapsedGroupPopupBarControl::DoSetIsActive(bool value)
{
    const bool wasActive = GetIsActive();
    TcxObjectLinkGuard alive(this);
    TdxRibbonGroupBarControl::DoSetIsActive(value);
    if (alive.Alive() && wasActive && !value && !FBeingFreed)
        RequestClose();
}

void TdxRibbonCollapsedGroupPopupBarControl::FreePopup(std::unique_ptr<TdxRibbonCollapsedGroupPopupBarControl>& popup)
{
    if (popup == nullptr)
        return;
    TdxBar* bar = popup->GetBar();
    popup.reset();
    delete bar;
}

void TdxRibbonCollapsedGroupPopupBarControl::CreateParams(TCreateParams& params)
{
    TdxRibbonGroupBarControl::CreateParams(params);
    params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

TSize TdxRibbonCollapsedGroupPopupBarControl::CalcPopupSize()
{
    HandleNeeded();
    CreateControls();
    TdxRibbonGroupBarControlViewInfo* info = GetGroupViewInfo();
    info->Prepare();
    try {
        info->Calculate();
    } catch (...) {
        info->FinishCalculation();
        throw;
    }
    info->FinishCalculation();
    return info->GetSize();
}

void TdxRibbonCollapsedGroupPopupBarControl::RecalcViewInfo()
{
    // The popup lays itself out (it sits in no dock site) and repaints when its links change.
    if (!HandleAllocated() || GetGroupViewInfo()->IsCalculating())
        return;
    CalcPopupSize();
    Invalidate();
}

void TdxRibbonCollapsedGroupPopupBarControl::DoPaint()
{
    // No groups area lies under a popup: it paints the ribbon's own behind its items.
    if (TdxCustomRibbon* ribbon = GetRibbon(); ribbon != nullptr && ribbon->GetSkin() != nullptr)
        ribbon->GetSkin()->DrawTabGroupsArea(GetCanvas()->GetHandle(), GetClientRect());
    TdxRibbonGroupBarControl::DoPaint();
}

AnsiString TdxRibbonCollapsedGroupPopupBarControl::GetGroupCaption()
{
    return FGroupBar->GetCaption();
}

void TdxRibbonCollapsedGroupPopupBarControl::DoRebuildBar(bool recreateControls)
{
    TCustomdxBarControl::DoRebuildBar(recreateControls);
    RecalcViewInfo();
}

void TdxRibbonCollapsedGroupPopupBarControl::WndProc(TMessage& message)
{
    if (message.Msg == WM_KEYDOWN && message.WParam == VK_ESCAPE) {
        RequestClose();
        message.Result = 0;
        return;
    }
    TdxBarItemControl* released = nullptr;
    if (message.Msg == WM_LBUTTONUP)
        released = ItemControlAtPos(LParamToPoint(message.LParam));
    TcxObjectLinkGuard alive(this);
    TdxRibbonGroupBarControl::WndProc(message);
    // A button released here has run its command: the group's content closes, as a menu does.
    if (alive.Alive() && released != nullptr && released->IsButtonLike() && !released->IsDroppedDown())
        RequestClose();
}

// --- The minimised ribbon's popup ---------------------------------------------------------------------------

TdxRibbonTabGroupsPopupWindow::TdxRibbonTabGroupsPopupWindow(TdxCustomRibbon* ribbon)
    : TcxCustomPopupWindow(ribbon), FRibbon(ribbon), FShadow(std::make_unique<TdxBarShadow>(this))
{
    SetCaptureKeyboard(false);
    SetModalMode(false);
}

TdxRibbonTabGroupsPopupWindow::~TdxRibbonTabGroupsPopupWindow()
{
    if (IsPopupWindowOpen(this))
        ClosePopup();
}

void TdxRibbonTabGroupsPopupWindow::CreateParams(TCreateParams& params)
{
    TcxCustomPopupWindow::CreateParams(params);
    params.WindowClass.style |= CS_SAVEBITS;
}

TRect TdxRibbonTabGroupsPopupWindow::CalcBounds()
{
    TdxRibbonViewInfo* info = FRibbon->GetViewInfo();
    const TRect tabs = info->GetTabsBounds();
    const TPoint topLeft = FRibbon->ClientToScreen({0, tabs.Top - 1});
    const TPoint bottomRight = FRibbon->ClientToScreen({FRibbon->GetClientWidth(), tabs.Bottom - 1});
    TRect r{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
    const int height = info->GetGroupsAreaHeight(true);
    POINT cursor;
    GetCursorPos(&cursor);
    const TRect work = GetMonitorWorkArea(TPoint{cursor.X, cursor.Y});
    r.Left = std::max(r.Left, work.Left);
    r.Right = std::min(r.Right, work.Right);
    if (r.Bottom + height <= work.Bottom)
        return {r.Left, r.Bottom, r.Right, r.Bottom + height};
    return {r.Left, r.Top - height, r.Right, r.Top};
}

void TdxRibbonTabGroupsPopupWindow::CalculateSize()
{
    const TRect r = CalcBounds();
    SetBounds(GetLeft(), GetTop(), r.Width(), r.Height());
}

void TdxRibbonTabGroupsPopupWindow::CalculatePosition(TPoint& pos)
{
    const TRect r = CalcBounds();
    pos = {r.Left, r.Top};
}

void TdxRibbonTabGroupsPopupWindow::Resize()
{
    TcxCustomPopupWindow::Resize();
    if (HandleAllocated())
        SetWindowRgn(GetHandle(), CreateRoundRectRgn(0, 0, GetWidth() + 1, GetHeight() + 1, 4, 4), TRUE);
}

void TdxRibbonTabGroupsPopupWindow::DoShowing()
{
    TcxCustomPopupWindow::DoShowing();
    TdxRibbonTab* tab = FRibbon->GetActiveTab();
    TWinControl* site = FRibbon->GetGroupsDockControlSite();
    if (tab == nullptr || site == nullptr)
        return;
    site->SetParent(this);
    site->SetBounds(0, 0, GetClientWidth(), GetClientHeight());
    if (auto* dock = dynamic_cast<TdxRibbonGroupsDockControl*>(tab->GetGroupsDockControl()))
        dock->GetViewInfo()->Scroll(-dock->GetViewInfo()->GetScrollOffset(), dock->GetClientWidth());
    tab->UpdateGroupsDockControl();
    site->SetVisible(true);
}

void TdxRibbonTabGroupsPopupWindow::DoShowed()
{
    TcxCustomPopupWindow::DoShowed();
    // The group windows made their item controls only once the popup's windows existed: fit
    // the groups again now that they can be measured.
    if (TdxRibbonTab* tab = FRibbon->GetActiveTab())
        if (auto* dock = dynamic_cast<TdxRibbonGroupsDockControl*>(tab->GetGroupsDockControl()))
            dock->AlignRows();
    RECT r;
    ::GetWindowRect(GetHandle(), &r);
    FShadow->Show(TRect{r.Left, r.Top, r.Right, r.Bottom});
}

void TdxRibbonTabGroupsPopupWindow::DoClosed()
{
    FShadow->Hide();
    if (TWinControl* site = FRibbon->GetGroupsDockControlSite(); site != nullptr && site->GetParent() == this) {
        site->SetBounds(0, 0, 0, 0);
        site->SetParent(FRibbon);
    }
    if (TdxRibbonTab* tab = FRibbon->GetActiveTab())
        tab->UpdateGroupsDockControl();
    FRibbon->Changed();
    FRibbon->Invalidate();
    TcxCustomPopupWindow::DoClosed();
}

void TdxRibbonTabGroupsPopupWindow::KeyDown(Word& key, TShiftState shift)
{
    if (key == VK_ESCAPE) {
        ClosePopup();
        key = 0;
        return;
    }
    TcxCustomPopupWindow::KeyDown(key, shift);
}

bool TdxRibbonTabGroupsPopupWindow::ClaimsClosingClick(UINT message, TShiftState shift, Integer x, Integer y)
{
    // A single left press on the active tab's header closes the popup and must not open it again.
    if (message != WM_LBUTTONDOWN || shift.Contains(ssDouble))
        return false;
    // The hook gives the press in screen coordinates; the tab row is laid out in the ribbon's.
    TdxRibbonTab* tab = FRibbon->GetActiveTab();
    const TPoint p = FRibbon->ScreenToClient({x, y});
    return tab != nullptr && FRibbon->GetTabAtPos(p.X, p.Y) == tab;
}
