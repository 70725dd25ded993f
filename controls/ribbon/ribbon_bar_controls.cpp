/*
 * Gives the ribbon's bar windows their shared behaviour and runs the windows of its tab groups,
 * both expanded and collapsed. A right click travels from DoRightClick through ShowContextMenu,
 * which remembers the clicked link, to ItemLinksChanged, which fills the popup, and a chosen
 * command comes back through ContextCommandClick. Layout runs in passes: PrepareLayout builds a
 * calculator in the view info, CalculateLayout and the reducing calls use it, Collapse replaces
 * the result with one button, and FinishLayout drops the calculator and hands rectangles to the
 * links. A collapsed group owns a popup, whose presence also decides how the group's mark is
 * drawn.
 */
#include "controls/ribbon/ribbon_bar_controls.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_caption_buttons.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/ribbon_context_commands.h"
#include "controls/ribbon/ribbon_dock_controls.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_group_popups.h"
#include "controls/ribbon/ribbon_popup_menu.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_skin_table.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "platform/gdi/clipping.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(TdxRibbonCustomBarControl)
IMPLEMENT_CLASS(TdxRibbonGroupBarControlViewInfo)
IMPLEMENT_CLASS(TdxRibbonGroupBarControl)

namespace
{
// Skin parts of a group's caption buttons: the button and the mark drawn on a button without a
// glyph.
constexpr int kCaptionButtonPart = 515;
constexpr int kCaptionButtonGlyphPart = 510;
} // namespace

// --- Other bar menus --------------------------------------------------------------------------------

bool IsOtherBarMenuActive(TCustomdxBarControl* barControl, bool checkCursor)
{
    TCustomdxBarControl* active = GetActiveBarControl();
    if (active == nullptr)
        return false;
    // This test does not compare the active window with barControl, so a dropped-down item in
    // barControl itself counts too. Only the sub-menu test at the end leaves barControl out.
    if (TdxBarItemControl* selected = active->GetSelectedControl(); selected != nullptr && selected->IsDroppedDown()) {
        if (!checkCursor || !active->HandleAllocated())
            return true;
        POINT cursor;
        GetCursorPos(&cursor);
        // The item rectangle is in client coordinates and the cursor in screen coordinates, so the
        // rectangle is moved first. With the client origin at (200, 300), {10, 5, 60, 27} becomes
        // {210, 305, 260, 327}. A cursor inside it does not settle the answer: the sub-menu test
        // below still decides.
        TRect r = selected->GetItemRect();
        const TPoint origin = active->ClientToScreen({0, 0});
        OffsetRect(r, origin.X, origin.Y);
        if (!PtInRect(r, cursor))
            return true;
    }
    return active != barControl && active->ParentBarControl() != nullptr;
}

// --- The ribbon bar window base ---------------------------------------------------------------------

TdxRibbonCustomBarControl::TdxRibbonCustomBarControl(TComponent* owner, TdxBar* bar) : TdxBarControl(owner, bar) {}

TdxRibbonCustomBarControl::~TdxRibbonCustomBarControl() = default;

TdxCustomRibbon* TdxRibbonCustomBarControl::GetRibbon()
{
    // A derived window must override this. The font, painter, popup items and context menu of this
    // class all ask for the ribbon, so without an override each of them would throw.
    throw EAbstractError(AnsiString(SAbstractError));
}

bool TdxRibbonCustomBarControl::IsCursorInCaption()
{
    if (!HandleAllocated())
        return false;
    POINT cursor;
    GetCursorPos(&cursor);
    TRect window;
    ::GetWindowRect(Handle(), &window);
    // The client area ends where the caption strip begins: the strip is as high as the window
    // below its client bottom.
    const TPoint clientOrigin = ClientToScreen({0, 0});
    // Measured from the window's top, not the screen's. With a window from 100 to 190, a client
    // origin at 102 and a client height of 70, this gives 72; the strip then starts at 190 - (90 -
    // 72) = 172 and ends at 190.
    const int clientBottom = clientOrigin.Y - window.Top + GetClientHeight();
    TRect strip = window;
    strip.Top = window.Bottom - (window.Height() - clientBottom);
    return PtInRect(strip, cursor);
}

void TdxRibbonCustomBarControl::DoPopupMenuCommand(TdxBarItem* item)
{
    if (TdxCustomRibbon* ribbon = GetRibbon())
        ribbon->GetContextCommands()->PopupMenuItemClick(item);
}

TdxRibbonPopupMenuItems TdxRibbonCustomBarControl::GetPopupMenuItems()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    if (ribbon == nullptr)
        return {};
    TdxRibbonPopupMenuItems items = ribbon->GetPopupMenuItems();
    items.Exclude(rpmiItems);
    TdxRibbonQuickAccessToolbar* qat = ribbon->GetQuickAccessToolbar();
    // A missing toolbar counts as a hidden one: either way there is nothing visible to add to or
    // remove from.
    if (qat == nullptr || !qat->GetVisible())
        items.Exclude(rpmiQATAddRemoveItem);
    return items;
}

TdxRibbonQuickAccessToolbar* TdxRibbonCustomBarControl::GetQuickAccessToolbar()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    return ribbon != nullptr ? ribbon->GetQuickAccessToolbar() : nullptr;
}

TdxBarBehaviorOptions TdxRibbonCustomBarControl::GetBehaviorOptions()
{
    return kRibbonBarBehaviorOptions;
}

TFont* TdxRibbonCustomBarControl::GetFont()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    return ribbon != nullptr ? ribbon->GetFonts()->GetGroup() : TdxBarControl::GetFont();
}

TdxBarPainter* TdxRibbonCustomBarControl::GetPainter()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    TdxBarPainter* painter = ribbon != nullptr ? ribbon->GetGroupsPainter() : nullptr;
    // The inherited painter serves two cases: no ribbon, and a ribbon that has no groups painter
    // to give.
    return painter != nullptr ? painter : TdxRibbonCustomBarControl::inherited::GetPainter();
}

bool TdxRibbonCustomBarControl::IsMouseInactive(bool checkPos)
{
    // The cursor check is on, so an item that is dropped down does not make the window inactive
    // while the cursor is still over that item.
    return TdxBarControl::IsMouseInactive(checkPos) || IsOtherBarMenuActive(this, true);
}

void TdxRibbonCustomBarControl::CreateParams(TCreateParams& params)
{
    TdxBarControl::CreateParams(params);
    // At run time a double click arrives as two clicks.
    TdxBarManager* manager = GetBarManager();
    // A window without a manager is treated as being at run time. Without this class style Windows
    // sends the second press as another WM_LBUTTONDOWN, which lets a quick second press on a
    // collapsed group close its popup again.
    if (manager == nullptr || !manager->IsDesigning())
        params.WindowClass.style &= ~UINT(CS_DBLCLKS);
}

void TdxRibbonCustomBarControl::WndProc(TMessage& message)
{
    if (message.Msg != WM_NCHITTEST) {
        TdxBarControl::WndProc(message);
        return;
    }
    // The inherited handler must run first: both the result it returns and the hit code it may
    // have stored are corrected below. The two are kept in step, since a stored caption code could
    // outlive a client answer.
    TdxBarControl::WndProc(message);
    // Neither a caption nor a border ever starts a drag: every point answers as client, and a
    // caption remembered inside the client area becomes client too.
    if (message.Result != HTCLIENT) {
        message.Result = HTCLIENT;
        SetHitCode(HTCLIENT);
    } else if (GetHitCode() == HTCAPTION) {
        SetHitCode(HTCLIENT);
    }
}

void TdxRibbonCustomBarControl::DoRightClick(TdxBarItemControl* control)
{
    if (IsCustomizing()) {
        TdxBarControl::DoRightClick(control);
        return;
    }
    // Outside customizing, a click on an item opens the menu for its link, and a click in the
    // caption strip opens it with a null link. A click elsewhere in the window opens nothing.
    TdxBarItemLink* link = GetControlLink(control);
    if (link != nullptr || IsCursorInCaption())
        ShowContextMenu(link);
}

void TdxRibbonCustomBarControl::ItemLinksChanged(TdxBarItemLinks* links)
{
    TdxCustomRibbon* ribbon = GetRibbon();
    if (ribbon == nullptr)
        return;
    // FPopupLink is set only while ShowContextMenu is running, so a call from elsewhere adds
    // commands with a null link.
    ribbon->GetContextCommands()->AddRibbonPopupCommands(links, GetPopupMenuItems(),
                                                         TNotifyEvent(this, &TdxRibbonCustomBarControl::ContextCommandClick),
                                                         FPopupLink, GetBar());
}

void TdxRibbonCustomBarControl::ContextCommandClick(TObject* sender)
{
    // The command may destroy this window, for example by changing the ribbon's groups. The guard
    // has to be made before the command runs and asked before any member is touched again.
    TcxObjectLinkGuard alive(this);
    DoPopupMenuCommand(dynamic_cast<TdxBarItem*>(sender));
    if (alive.Alive())
        HideWithParentMenus();
}

void TdxRibbonCustomBarControl::ShowContextMenu(TdxBarItemLink* link)
{
    if (GetRibbon() == nullptr)
        return;
    // The design controller's customizing popup, with this window's painter, filled with the
    // ribbon's commands for the link; a popup without commands is not shown.
    FPopupLink = link;
    // The link is cleared on both the normal and the throwing path, so that no later fill of a
    // menu can pick up a link that has since been freed.
    try {
        GetBarDesignController()->ShowCustomizingPopup(
            GetBarManager(), GetPainter(), link, this,
            TdxBarFillPopupProc([this](TdxBarItemLinks* links) { ItemLinksChanged(links); }));
    } catch (...) {
        FPopupLink = nullptr;
        throw;
    }
    FPopupLink = nullptr;
}

// --- Group view info ----------------------------------------------------------------------------------

void TdxRibbonGroupBarControlViewInfoHelper::AddSeparator(const TdxRibbonGroupSeparatorInfo& info)
{
    FViewInfo->AddSeparatorInfo(info.Bounds, info.Kind, nullptr);
}

void TdxRibbonGroupBarControlViewInfoHelper::DeleteSeparators()
{
    FViewInfo->ClearSeparators();
}

TSize TdxRibbonGroupBarControlViewInfoHelper::GetContentSize()
{
    return FViewInfo->GetContentSize();
}

int TdxRibbonGroupBarControlViewInfoHelper::GetItemControlCount()
{
    return FViewInfo->GetItemControlViewInfoCount();
}

IdxBarItemControlViewInfo* TdxRibbonGroupBarControlViewInfoHelper::GetItemControlViewInfo(int index)
{
    return FViewInfo->GetItemControlViewInfo(index);
}

int TdxRibbonGroupBarControlViewInfoHelper::GetMinContentWidth()
{
    TCustomdxBarControl* window = FViewInfo->GetBarControl();
    auto* painter = dynamic_cast<TdxRibbonBarPainter*>(window->GetPainter());
    // Without a ribbon painter there is no least width to ask for, and zero is reported.
    return painter != nullptr ? painter->GetGroupMinWidth(window) : 0;
}

TdxRibbonGroupLayoutOffsets TdxRibbonGroupBarControlViewInfoHelper::GetLayoutOffsets()
{
    TdxRibbonGroupLayoutOffsets offsets;
    TdxRibbonGroupBarControl* window = FViewInfo->GetGroupBarControl();
    TdxCustomRibbon* ribbon = window != nullptr ? window->GetRibbon() : nullptr;
    offsets.ColumnGap = ribbon != nullptr ? ribbon->GetPartOffset(rspButtonGroup) : 3;
    offsets.LeftOffset = 2;
    offsets.RightOffset = 2;
    return offsets;
}

int TdxRibbonGroupBarControlViewInfoHelper::GetSeparatorCount()
{
    return FViewInfo->GetSeparatorCount();
}

TdxRibbonGroupSeparatorInfo TdxRibbonGroupBarControlViewInfoHelper::GetSeparatorInfo(int index)
{
    TdxRibbonGroupSeparatorInfo info;
    FViewInfo->GetSeparatorInfo(index, info.Bounds, info.Kind);
    return info;
}

void TdxRibbonGroupBarControlViewInfoHelper::SetContentSize(const TSize& size)
{
    FViewInfo->SetContentSize(size);
}

void TdxRibbonGroupBarControlViewInfoHelper::SetSeparatorInfo(int index, const TdxRibbonGroupSeparatorInfo& info)
{
    FViewInfo->SetSeparatorInfo(index, info.Bounds, info.Kind);
}

TdxRibbonGroupBarControlViewInfo::TdxRibbonGroupBarControlViewInfo(TCustomdxBarControl* barControl)
    : TCustomdxBarControlViewInfo(barControl)
{
}

TdxRibbonGroupBarControlViewInfo::~TdxRibbonGroupBarControlViewInfo() = default;

TdxRibbonGroupBarControl* TdxRibbonGroupBarControlViewInfo::GetGroupBarControl() const
{
    return dynamic_cast<TdxRibbonGroupBarControl*>(GetBarControl());
}

std::unique_ptr<IdxRibbonGroupLayoutTarget> TdxRibbonGroupBarControlViewInfo::GetLayoutTarget()
{
    return std::make_unique<TdxRibbonGroupBarControlViewInfoHelper>(this);
}

std::unique_ptr<IdxRibbonGroupLayoutCalculator> TdxRibbonGroupBarControlViewInfo::CreateLayoutCalculator()
{
    TdxRibbonGroupBarControl* window = GetGroupBarControl();
    TdxCustomRibbon* ribbon = window != nullptr ? window->GetRibbon() : nullptr;
    return std::make_unique<TdxRibbonGroupLayoutCalculator>(ribbon != nullptr ? ribbon->GetGroupRowHeight() : 22, 3);
}

TSize TdxRibbonGroupBarControlViewInfo::GetNonContentSize()
{
    auto* window = static_cast<TdxBarControl*>(GetBarControl());
    TRect r;
    // The painter fills r with the thickness of each side, not with a rectangle, which is why
    // opposite sides are added. Sides of {2, 3, 2, 18} make a frame of 4 by 21.
    window->GetPainter()->GetBarBorderRect(window->GetBar(), window, true, r, false);
    return {r.Left + r.Right, r.Top + r.Bottom};
}

void TdxRibbonGroupBarControlViewInfo::Prepare()
{
    // Every pass starts from an expanded group with no items collected. A collapse from the
    // previous pass is forgotten here, so the fitting has to decide on it again.
    Clear();
    FCollapsed = false;
    TdxBarItemLinks* links = GetBarControl()->GetItemLinks();
    // The first showable link stands for the rest: if it has no control yet, no items are
    // collected at all. After that, single links without a control are just passed over.
    if (links != nullptr && links->GetShowableLinkCount() > 0 && links->GetShowableLink(0)->GetControl() != nullptr)
        for (int i = 0; i < links->GetShowableLinkCount(); ++i)
            if (TdxBarItemControl* control = links->GetShowableLink(i)->GetControl()) {
                TdxBarItemControlViewInfo* info = control->GetViewInfo();
                // Button-group members take their smallest form: the most compact level the
                // control and its link allow, unless the control named one itself.
                if (info->GetLastViewLevel() == ivlDefault)
                    info->SetLastViewLevel(info->GetMostCompactLevel());
                AddItemControlViewInfo(info);
            }
    FLayoutCalculator = CreateLayoutCalculator();
    // The item view infos must be collected by now, as the calculator reads them through the
    // target. The target is a temporary that is gone after this statement, so a calculator must
    // not keep a reference to it; lasting results live in the view info.
    FLayoutCalculator->CalcInit(*GetLayoutTarget());
}

void TdxRibbonGroupBarControlViewInfo::Calculate()
{
    // Taken before the branch because GetSize adds the frame to the content in both forms. A
    // collapsed content width of 50 with a frame of 4 is reported to the fitting as 54.
    FNonContentSize = GetNonContentSize();
    if (!FCollapsed) {
        // The calculator exists only between Prepare and FinishCalculation. A call outside a pass
        // refreshes the frame size and leaves content size and item bounds as they were.
        if (FLayoutCalculator != nullptr)
            FLayoutCalculator->CalcLayout(*GetLayoutTarget());
        return;
    }
    TdxRibbonGroupBarControl* window = GetGroupBarControl();
    TdxCustomRibbon* ribbon = window != nullptr ? window->GetRibbon() : nullptr;
    auto* painter = dynamic_cast<TdxRibbonBarPainter*>(GetBarControl()->GetPainter());
    FContentSize = {painter != nullptr ? painter->GetCollapsedGroupWidth(GetBarControl()) : 0,
                    ribbon != nullptr ? ribbon->GetGroupHeight() : 0};
    // One button replaces the content, so separators and item bounds left by an earlier expanded
    // calculation in the same pass have to go.
    ClearSeparators();
    for (int i = 0; i < GetItemControlViewInfoCount(); ++i)
        GetItemControlViewInfo(i)->SetBounds({});
}

bool TdxRibbonGroupBarControlViewInfo::ReduceWidth(TdxBarItemViewLevel level)
{
    // Outside a pass there is no calculator, and the answer is false: nothing was reduced.
    return FLayoutCalculator != nullptr && FLayoutCalculator->ReduceWidth(*GetLayoutTarget(), level);
}

void TdxRibbonGroupBarControlViewInfo::PrepareReducing()
{
    if (FLayoutCalculator != nullptr)
        FLayoutCalculator->PrepareReducing(*GetLayoutTarget());
}

void TdxRibbonGroupBarControlViewInfo::FinishCalculation()
{
    // The calculator can go first, because the link rectangles are copied from the item view
    // infos, which keep their bounds until the next Prepare. From here on IsCalculating answers
    // false.
    FLayoutCalculator.reset();
    UpdateLinkBounds();
}

void TdxRibbonGroupBarControlViewInfo::UpdateLinkBounds()
{
    for (int i = 0; i < GetItemControlViewInfoCount(); ++i) {
        TdxBarItemControlViewInfo* info = GetItemControlViewInfo(i);
        if (TdxBarItemLink* link = info->GetControl()->GetLink())
            link->SetItemRect(FCollapsed ? TRect{} : info->GetBounds());
    }
}

// --- Group window -------------------------------------------------------------------------------------

TdxRibbonGroupBarControl::TdxRibbonGroupBarControl(TComponent* owner, TdxBar* bar) : TdxRibbonCustomBarControl(owner, bar)
{
    // GetGroupViewInfo casts to this type without a check, so whatever replaces this view info
    // must derive from it.
    SetViewInfo(std::make_unique<TdxRibbonGroupBarControlViewInfo>(this));
}

TdxRibbonGroupBarControl::~TdxRibbonGroupBarControl()
{
    // Done in the destructor's body, while the group's members and bases still exist, instead of
    // leaving the popup to the member's own destruction.
    TdxRibbonCollapsedGroupPopupBarControl::FreePopup(FPopup);
}

TdxCustomRibbon* TdxRibbonGroupBarControl::GetRibbon()
{
    // A ribbon set by SetRibbon wins over the one found through the dock site, even once the
    // window is docked.
    if (FRibbon != nullptr)
        return FRibbon;
    auto* site = dynamic_cast<TdxRibbonGroupsDockControl*>(GetDockControl());
    return site != nullptr ? site->GetRibbon() : nullptr;
}

TdxRibbonTabGroup* TdxRibbonGroupBarControl::GetTabGroup()
{
    auto* site = dynamic_cast<TdxRibbonGroupsDockControl*>(GetDockControl());
    TdxRibbonTab* tab = site != nullptr ? site->GetTab() : nullptr;
    if (tab == nullptr)
        return nullptr;
    // The group is recognised by its toolbar being this very bar. The result is null while the
    // window is undocked, the site has no tab, or no group of the tab holds the bar yet, so
    // callers must check it.
    for (int i = 0; i < tab->GetGroups()->Count(); ++i)
        if (tab->GetGroups()->Items(i)->GetToolBar() == GetBar())
            return tab->GetGroups()->Items(i);
    return nullptr;
}

TdxRibbonGroupBarControlViewInfo* TdxRibbonGroupBarControl::GetGroupViewInfo() const
{
    return static_cast<TdxRibbonGroupBarControlViewInfo*>(GetViewInfo());
}

bool TdxRibbonGroupBarControl::GetCollapsed() const
{
    return GetGroupViewInfo()->GetCollapsed();
}

TClass TdxRibbonGroupBarControl::GetViewInfoClass()
{
    return ClassOf<TdxRibbonGroupBarControlViewInfo>();
}

bool TdxRibbonGroupBarControl::IsMarkVisible()
{
    return GetCollapsed();
}

void TdxRibbonGroupBarControl::GetMarkHint(AnsiString& text)
{
    text = GetBar()->GetCaption();
}

void TdxRibbonGroupBarControl::ControlActivated(TdxBarItemControl* control)
{
    auto* site = dynamic_cast<TdxRibbonGroupsDockControl*>(GetDockControl());
    if (site == nullptr || control == nullptr || !HandleAllocated() || !site->HandleAllocated())
        return;
    // Item bounds are relative to this window, while the site scrolls in its own client
    // coordinates, so the way leads through the screen. If the group starts 300 pixels into the
    // site, an item at 10 is brought into view at 310.
    TRect r = control->GetViewInfo()->GetBounds();
    const TPoint origin = site->ScreenToClient(ClientToScreen({0, 0}));
    OffsetRect(r, origin.X, origin.Y);
    site->MakeRectVisible(r);
}

void TdxRibbonGroupBarControl::CaptionChanged()
{
    TdxRibbonCustomBarControl::CaptionChanged();
    RefreshBar();
}

void TdxRibbonGroupBarControl::CaptionButtonsChanged(TdxBarCaptionButton* button)
{
    // Buttons coming or going change the group's least width: the groups are fitted again.
    auto* site = dynamic_cast<TdxRibbonGroupsDockControl*>(GetDockControl());
    // A null button stands for the set of buttons as a whole. A change to one named button needs
    // no new fitting and takes the inherited way, as does a window outside a groups dock site.
    if (button == nullptr && site != nullptr) {
        site->AlignRows();
        RefreshBar();
        return;
    }
    TdxRibbonCustomBarControl::CaptionButtonsChanged(button);
}

void TdxRibbonGroupBarControl::RecalcViewInfo()
{
    // The groups dock site lays its groups out together; a window alone never recalculates.
}

int TdxRibbonGroupBarControl::GetItemViewLevel(TdxBarItemControl* control)
{
    return control != nullptr && control->GetViewInfo() != nullptr ? control->GetViewInfo()->GetViewLevel()
                                                                   : ivlDefault;
}

void TdxRibbonGroupBarControl::AdjustPopupPosition(TPoint& p, int height)
{
    TdxCustomRibbon* ribbon = GetRibbon();
    if (ribbon == nullptr || !ribbon->HandleAllocated() || !HandleAllocated())
        return;
    RECT ribbonRect, groupRect;
    ::GetWindowRect(ribbon->Handle(), &ribbonRect);
    ::GetWindowRect(Handle(), &groupRect);
    // Only the vertical position changes. With a ribbon from 700 to 850 and a group from 730 to
    // 840, the popup starts at max(850, 842) = 850. If the work area ends at 1000 and the popup is
    // 200 high, it does not fit, and it moves above to min(498, 526) = 498.
    p.Y = std::max(int(ribbonRect.Bottom), int(groupRect.Bottom) + 2);
    const TRect work = GetMonitorWorkArea(p);
    if (work.Bottom - p.Y < height)
        p.Y = std::min(int(ribbonRect.Top) - height - 2, int(groupRect.Top) - height - 4);
}

// A command run from the groups of a minimised ribbon closes the popup that shows them, as a menu
// closes with its command: left open, it would stay over the window (and keep the look it was
// drawn with, also after a colour scheme change the command made).
void TdxRibbonGroupBarControl::DoHide()
{
    // Hiding may free the window, so the search for the hosting popup, which starts from this
    // window, goes on only if it is still alive.
    TcxObjectLinkGuard alive(this);
    TdxRibbonCustomBarControl::DoHide();
    if (!alive.Alive())
        return;
    if (auto* popup = dynamic_cast<TdxRibbonTabGroupsPopupWindow*>(FindHostPopupWindow(this, false)))
        if (IsPopupWindowOpen(popup))
            popup->ClosePopup();
}

void TdxRibbonGroupBarControl::MouseInsideChanged(int)
{
    // Fading between the normal and hot background is never possible: the window repaints.
    if (HandleAllocated()) {
        // Invalidate reaches the client area only. The frame and caption lie outside it and are
        // repainted by the WM_NCPAINT that follows.
        Invalidate();
        Perform(WM_NCPAINT, 0, 0);
    }
}

// --- Painting -------------------------------------------------------------------------------------------

void TdxRibbonGroupBarControl::DoPaint()
{
    if (GetCollapsed())
        GetPainter()->DrawBarControlBackground(this);
    else
        TdxRibbonCustomBarControl::DoPaint();
}

void TdxRibbonGroupBarControl::PaintNonClient(HDC dc)
{
    // A collapsed group has no frame, caption or caption buttons; DoPaint draws its whole look in
    // the client area.
    if (GetCollapsed())
        return;
    TdxRibbonCustomBarControl::PaintNonClient(dc);
    // The skinned painter writes captions of floating bars only: a docked group's caption goes
    // into the skin's caption strip here, left of its caption buttons.
    if (TdxCustomRibbon* ribbon = GetRibbon()) {
        TRect caption = ribbon->GetPartContentRect({0, 0, GetWidth(), GetHeight()}, rspGroup);
        // Asking for the bounds also lays the buttons out, so the caption is cut at their current
        // place. A caption from 4 to 96 with buttons starting at 79 is written from 4 to 79, and
        // nothing is written when no width is left.
        const TRect buttons = GetCaptionButtonsBounds();
        if (!IsRectEmpty(buttons))
            caption.Right = std::min(caption.Right, buttons.Left);
        if (caption.Right > caption.Left)
            ribbon->DrawPartText(dc, GetGroupCaption(), caption, rspGroup, 0);
    }
    DrawCaptionButtons(dc);
}

void TdxRibbonGroupBarControl::LayoutCaptionButtons()
{
    TdxBarCaptionButtons* buttons = GetBar()->GetCaptionButtons();
    TdxCustomRibbon* ribbon = GetRibbon();
    if (buttons->Count() == 0 || ribbon == nullptr)
        return;
    TRect c = ribbon->GetPartContentRect({0, 0, GetWidth(), GetHeight()}, rspGroup);
    // Each button is one pixel wider than the strip is high, and the first button stands furthest
    // right. In a strip ending at 96 with a height of 16, the step is 17: the first button spans
    // 79 to 96, the second 62 to 79.
    const int s = c.Height() + 1;
    c.Left = c.Right - s;
    for (int i = 0; i < buttons->Count(); ++i) {
        buttons->GetButton(i)->Rect = c;
        OffsetRect(c, -s, 0);
    }
}

int TdxRibbonGroupBarControl::CaptionButtonGlyphSide(const TRect& button)
{
    const int s = std::min(button.Width(), button.Height());
    // Four pixels of the shorter side are left as margin, and the scale never falls below 1. A
    // side of 16 gives 1 and a glyph of 12; a side of 22 gives 1.5, which lround takes up to 2,
    // and a glyph of 22; a side of 40 gives 3 and 33.
    const int n = int(std::lround(std::max((s - 4) / 12.0, 1.0)));
    return n < 2 ? n * 12 : n * 11;
}

void TdxRibbonGroupBarControl::DrawCaptionButtons(HDC dc)
{
    TdxBarCaptionButtons* buttons = GetBar()->GetCaptionButtons();
    TdxCustomRibbon* ribbon = GetRibbon();
    if (buttons->Count() == 0 || ribbon == nullptr)
        return;
    // The rectangles must be set before they are read: both the clip and the drawing use them, and
    // the window may have changed size since the last layout.
    LayoutCaptionButtons();
    const TRect bounds = buttons->GetRect();
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
    for (int i = 0; i < buttons->Count(); ++i) {
        TdxBarCaptionButton* button = buttons->GetButton(i);
        ribbon->DrawPart(dc, button->Rect, kCaptionButtonPart, button->GetState());
        // Caption buttons carry no glyph of their own: the skin's mark, one pixel down and right.
        TRect glyph = button->Rect;
        OffsetRect(glyph, 1, 1);
        ribbon->DrawPart(dc, glyph, kCaptionButtonGlyphPart, button->GetState());
    }
    // The caller's clip comes back, so later drawing on the same device context is not limited to
    // the buttons.
    RestoreClipRgn(dc, clip);
}

// --- The fitting's side -----------------------------------------------------------------------------------

void TdxRibbonGroupBarControl::PrepareLayout()
{
    GetGroupViewInfo()->Prepare();
}

void TdxRibbonGroupBarControl::CalculateLayout()
{
    GetGroupViewInfo()->Calculate();
}

void TdxRibbonGroupBarControl::PrepareReducing()
{
    GetGroupViewInfo()->PrepareReducing();
}

bool TdxRibbonGroupBarControl::ReduceWidth(TdxBarItemViewLevel upToViewLevel)
{
    return GetGroupViewInfo()->ReduceWidth(upToViewLevel);
}

bool TdxRibbonGroupBarControl::CanCollapse()
{
    TdxRibbonTabGroup* group = GetTabGroup();
    // A window that belongs to no tab group has nobody to forbid it and may collapse.
    return group == nullptr || group->GetCanCollapse();
}

void TdxRibbonGroupBarControl::Collapse()
{
    // The flag has to be set first, because Calculate chooses between the two forms by it.
    // Afterwards GetGroupWidth reports the collapsed width, and the flag holds until the next
    // Prepare.
    GetGroupViewInfo()->SetCollapsed(true);
    GetGroupViewInfo()->Calculate();
}

void TdxRibbonGroupBarControl::FinishLayout()
{
    GetGroupViewInfo()->FinishCalculation();
    // The frame and the items are painted with the next paint, not inside the layout pass.
    if (HandleAllocated())
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

// --- The bar painter's side ----------------------------------------------------------------------------------

bool TdxRibbonGroupBarControl::IsGroupKeyboardSelected()
{
    // The toolbar's own state is asked on purpose. This class's GetMarkState answers 2 while the
    // popup is open, which would hide a keyboard selection that is still there.
    return TdxBarControl::GetMarkState() == 1 && GetIsActive();
}

int TdxRibbonGroupBarControl::GetMarkState()
{
    // Pressed while the popup is open; not through the toolbar's own mark state, whose pressed
    // state opens the quick customizing popup.
    return FPopup != nullptr ? 2 : TdxRibbonCustomBarControl::GetMarkState();
}

TBitmap* TdxRibbonGroupBarControl::GetGroupGlyph()
{
    return GetBar()->GetGlyph();
}

TRect TdxRibbonGroupBarControl::GetCaptionButtonsBounds()
{
    // The rectangles are not kept up to date between calls, so they are laid out afresh before
    // their union is taken.
    LayoutCaptionButtons();
    return GetBar()->GetCaptionButtons()->GetRect();
}

AnsiString TdxRibbonGroupBarControl::GetGroupCaption()
{
    return GetBar()->GetCaption();
}

// --- The collapsed group's popup ---------------------------------------------------------------------------

namespace
{
// Posted to a group window: its collapsed popup goes once the message that closed it is done.
constexpr UINT kCloseCollapsedPopupMessage = WM_USER + 40;
} // namespace

void TdxRibbonGroupBarControl::ShowCollapsedPopup()
{
    // Only one popup exists at a time, and an expanded group, which already shows its content,
    // opens none.
    if (FPopup != nullptr || !GetCollapsed() || !HandleAllocated())
        return;
    FPopup = std::make_unique<TdxRibbonCollapsedGroupPopupBarControl>(this);
    const TSize size = FPopup->CalcPopupSize();
    RECT window;
    ::GetWindowRect(Handle(), &window);
    // The popup starts at the group's lower left corner. Its size is worked out before this, since
    // AdjustPopupPosition needs the height to choose between below and above.
    TPoint p{window.Left, window.Bottom};
    AdjustPopupPosition(p, size.cy);
    FPopup->SetBounds(p.X, p.Y, size.cx, size.cy);
    // Shown without activation, so the form keeps the keyboard focus and its active caption.
    ShowWindow(FPopup->Handle(), SW_SHOWNOACTIVATE);
    FPopup->SetVisible(true);
    Invalidate();  // the collapsed button shows pressed
    // Active, the popup joins the bars' chain: a press anywhere outside it and this group closes
    // it as it closes an open menu.
    FPopup->SetIsActive(true);
}

void TdxRibbonGroupBarControl::ForgetCollapsedPopup(TdxRibbonCollapsedGroupPopupBarControl* popup)
{
    // The popup is already being destroyed by its owner, so the pointer is released, not reset: a
    // reset would delete it a second time. The comparison protects a different popup the group may
    // hold by now.
    if (FPopup.get() == popup)
        (void)FPopup.release();
}

void TdxRibbonGroupBarControl::CloseCollapsedPopup()
{
    // The call may come from within the popup's own message handling, so freeing it here could
    // pull it from under running code. Until the posted message arrives FPopup stays set and the
    // mark still shows pressed. Without a window handle nothing is posted, and the destructor
    // frees the popup.
    if (FPopup != nullptr && HandleAllocated())
        PostMessage(Handle(), kCloseCollapsedPopupMessage, 0, 0);
}

void TdxRibbonGroupBarControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case kCloseCollapsedPopupMessage:
        // By the time this arrives, a press on the button or an earlier post may have freed the
        // popup, so FPopup can be empty here, just as it can be in the destructor.
        TdxRibbonCollapsedGroupPopupBarControl::FreePopup(FPopup);
        Invalidate();
        return;
    case WM_LBUTTONDOWN:
        // The whole collapsed button is the mark: a press opens the group's content, a second
        // press closes it again.
        if (GetCollapsed()) {
            if (FPopup != nullptr) {
                TdxRibbonCollapsedGroupPopupBarControl::FreePopup(FPopup);
                Invalidate();
            } else {
                ShowCollapsedPopup();
            }
            // The press ends here. Passed on, it would also reach the toolbar's own handling of
            // its mark.
            message.Result = 0;
            return;
        }
        break;
    default:
        break;
    }
    TdxRibbonCustomBarControl::WndProc(message);
}

