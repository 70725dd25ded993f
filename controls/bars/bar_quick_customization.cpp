/*
 * Shows a small popup window hanging from a toolbar's mark and fills it with the links the toolbar
 * could not show, plus a menu about its buttons. PopupAt rebuilds, measures, places, shows and
 * then activates the window, in that order. Losing activity or being hidden leads to ClosePopup,
 * which reports to the design controller; a short timer after the mouse leaves asks for hiding
 * once the selection is elsewhere. The fill functions read the toolbar's links and write into a
 * given collection, tying entries to the original links through Data.
 */
#include "controls/bars/bar_quick_customization.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/message_box.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/region.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/format.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

template <> void ClassDescription<TdxBarQuickControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarQuickControl)

namespace {

constexpr UINT_PTR kQuickCloseTimerId = 0x7E6;
// In milliseconds, as SetTimer takes it.
constexpr UINT kQuickCloseTimerInterval = 200;
constexpr std::string_view kAddRemoveCaption = "Добавить или удалить кнопки"_cpv;
constexpr std::string_view kResetCaption = "Вернуть панель к исходному состоянию"_cpv;

// Handler of the reset entry. The bar is looked up anew at the click and may come back null, in
// which case no question is asked; the reset runs after an explicit Yes.
void QuickResetToolbarClick(TObject* sender)
{
    TdxBar* bar = LiveBarOfCommand(sender);
    if (bar != nullptr &&
        BarMessageBox(Format(SdxResetToolbar, {bar->GetCaption()}), MB_YESNO | MB_ICONQUESTION) == IDYES)
        bar->Reset();
}

}  // namespace

// --- The popup window ----------------------------------------------------------------------------

TdxBarQuickControl::TdxBarQuickControl(TdxBarControl* parentBar, const TRect& markRect)
    : TdxBarControl(parentBar->GetBarManager(), parentBar->GetBar(), nullptr), FParentBar(parentBar),
      FMarkRect(markRect), FLinks(std::make_unique<TdxBarItemLinks>(parentBar->GetBarManager(), this))
{
    // The base class works on a plain pointer to the collection while FLinks keeps the ownership,
    // so the destructor has to detach it before freeing it.
    SetItemLinks(FLinks.get());
    SetOwnPainter(parentBar->GetPainter());
    SetDockingStyle(dsNone);
}

// The order matters: the timer goes while the window handle still exists, and the base class lets
// go of the links before they are freed, so it is never left holding a dead collection.
TdxBarQuickControl::~TdxBarQuickControl()
{
    if (FCloseTimer && HandleAllocated())
        KillTimer(Handle(), kQuickCloseTimerId);
    SetIsActive(false);
    SetItemLinks(nullptr);
    FLinks.reset();
}

// FParentBar is not cleared when the toolbar is destroyed, so the pointer is looked up among the
// live bar windows before anyone follows it. Callers have to cope with null.
TdxBarControl* TdxBarQuickControl::GetParentBar() const
{
    return FParentBar != nullptr && IsLiveBarControl(FParentBar) ? FParentBar : nullptr;
}

void TdxBarQuickControl::CreateParams(TCreateParams& params)
{
    // The base fills the parameters first, then both style words are replaced rather than
    // extended, which drops whatever child or caption styles it had set.
    TdxBarControl::CreateParams(params);
    params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

void TdxBarQuickControl::GetPopupSize(TSize& size)
{
    CalcSize(dsNone, GetFullWidth(dsNone), size);
    const TSize border = GetBorderSize(dsNone);
    size.cx += border.cx;
    size.cy += border.cy;
}

// Works in screen coordinates. With a work area 1920 wide and 1040 high, a 200 x 100 popup and a
// mark at left 1900, top 980, bottom 1000, X becomes min(1900, 1720) = 1720, and since 1000 + 100
// passes 1040, Y becomes 980 - 100 = 880. The outer max lets the left edge win when the popup is
// wider than the area.
TPoint TdxBarQuickControl::PlaceFor(const TRect& markRect, const TSize& size)
{
    const TRect area = GetMonitorWorkArea({markRect.Left, markRect.Top});
    TdxBarControl* parent = GetParentBar();
    TPoint p;
    if (parent != nullptr && parent->IsVerticalDocked()) {
        // Beside a bar on a left or right site, on the side with room.
        p = {markRect.Right, markRect.Top};
        if (p.X + size.cx > area.Right)
            p.X = markRect.Left - size.cx;
        // Slides the popup up until its bottom fits; if it is taller than the area, its top stays
        // at the area's top.
        p.Y = std::max(area.Top, std::min(p.Y, area.Bottom - int(size.cy)));
    } else {
        // Below the mark, its left edge under the mark's; above it without room below.
        p = {markRect.Left, markRect.Bottom};
        p.X = std::max(area.Left, std::min(p.X, area.Right - int(size.cx)));
        if (p.Y + size.cy > area.Bottom)
            p.Y = markRect.Top - size.cy;
    }
    return p;
}

// Can be called again for a new mark rectangle. The owner form's handle is set as parent window
// before HandleNeeded, so that it is known when the window is created.
void TdxBarQuickControl::PopupAt(const TRect& markRect)
{
    FMarkRect = markRect;
    TWinControl* form = GetBarManager() != nullptr ? GetBarManager()->GetOwnerControl() : nullptr;
    if (form != nullptr && form->HandleAllocated())
        SetParentWindow(form->Handle());
    HandleNeeded();
    // Rebuilding comes before measuring, since GetPopupSize lays out the current content.
    RebuildBar(true);
    TSize size;
    GetPopupSize(size);
    const TPoint p = PlaceFor(markRect, size);
    SetBounds(p.X, p.Y, size.cx, size.cy);
    // Set ahead of the activation: ClosePopup ignores a popup that is not open, so a loss of
    // activity during the steps below would otherwise go unnoticed.
    FOpen = true;
    // SWP_NOACTIVATE shows the popup without taking the window activation from the form; being the
    // active bar window is a separate state, set by SetIsActive below.
    SetWindowPos(Handle(), HWND_TOPMOST, p.X, p.Y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    RecalcViewInfo();
    Invalidate();
    SetIsActive(true);
}

// Reuses the present width and height, so the content is not laid out again; an unchanged mark
// rectangle costs no move.
void TdxBarQuickControl::FollowMark(const TRect& markRect)
{
    if (!FOpen || EqualRect(markRect, FMarkRect))
        return;
    FMarkRect = markRect;
    const TPoint p = PlaceFor(markRect, {GetWidth(), GetHeight()});
    SetBounds(p.X, p.Y, GetWidth(), GetHeight());
}

// DoSetIsActive and DoHide call this as well, so deactivating or hiding from here can come back
// in. FOpen and FClosing are switched before any such call, which turns the nested one into a
// no-op.
void TdxBarQuickControl::ClosePopup()
{
    if (!FOpen || FClosing)
        return;
    FClosing = true;
    FOpen = false;
    if (FCloseTimer && HandleAllocated())
        KillTimer(Handle(), kQuickCloseTimerId);
    FCloseTimer = false;
    // Deactivating may destroy this object, so no member is touched afterwards until the guard
    // confirms it is still there.
    TcxObjectLinkGuard alive(this);
    SetIsActive(false);
    if (!alive.Alive())
        return;
    // The press on the toolbar's mark that closed the popup does not open it again.
    TdxBarControl* parent = GetParentBar();
    POINT cursor{};
    // GetCursorPos gives screen coordinates while the sizing rectangle is compared in the
    // toolbar's client coordinates, hence the conversion below.
    if (parent != nullptr && parent->HandleAllocated() && AreBarMenusClosingOnPress() && GetCursorPos(&cursor)) {
        TRect mark;
        parent->GetSizingRect(mark);
        if (PtInRect(mark, parent->ScreenToClient(TPoint{cursor.X, cursor.Y})))
            parent->IgnoreNextButtonUp();
    }
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
    SetVisible(false);
    FClosing = false;
    // Told last, with the window hidden and the flags settled, because the controller disposes of
    // the popup after this notice.
    if (HasBarDesignController())
        GetBarDesignController()->QuickControlClosed(this);
}

// The base call may free the popup, so ClosePopup runs only if the guard still finds it alive;
// DoHide follows the same pattern.
void TdxBarQuickControl::DoSetIsActive(bool value)
{
    TcxObjectLinkGuard alive(this);
    TdxBarControl::DoSetIsActive(value);
    if (alive.Alive() && !value)
        ClosePopup();
}

void TdxBarQuickControl::DoHide()
{
    TcxObjectLinkGuard alive(this);
    TdxBarControl::DoHide();
    if (alive.Alive())
        ClosePopup();
}

void TdxBarQuickControl::MouseLeave()
{
    TdxBarControl::MouseLeave();
    StartCloseTimer();
}

// Setting a timer with the same window and id replaces the running one, so leaving the popup again
// restarts the 200 ms wait.
void TdxBarQuickControl::StartCloseTimer()
{
    if (!HandleAllocated() || !FOpen)
        return;
    SetTimer(Handle(), kQuickCloseTimerId, kQuickCloseTimerInterval, nullptr);
    FCloseTimer = true;
}

// A Windows timer repeats, so it is stopped first and each mouse leave gets one check. With
// nothing selected the popup stays open.
void TdxBarQuickControl::CloseTimerFired()
{
    if (FCloseTimer && HandleAllocated())
        KillTimer(Handle(), kQuickCloseTimerId);
    FCloseTimer = false;
    TdxBarManager* manager = GetBarManager();
    TdxBarItemControl* selected = manager != nullptr ? manager->SelectedItemControl : nullptr;
    if (selected == nullptr)
        return;
    // A menu opened from the popup is its own: the selection inside it keeps the popup.
    for (TCustomdxBarControl* window = selected->GetBarControl(); window != nullptr; window = window->ParentBarControl())
        if (window == this)
            return;
    try {
        HideWithParentMenus();
    } catch (...) {
        // Closing is best effort: the popup is going anyway.
    }
}

void TdxBarQuickControl::PaintNonClient(HDC dc)
{
    // The frame alone: the popup has no caption, close button or grip.
    const TRect w{0, 0, GetWidth(), GetHeight()};
    TRect border;
    // Fills border with the thickness of each side, not with coordinates. For a 100 x 60 window
    // and 3 pixels a side, the inner region is 3, 3, 97, 57, and subtracting it leaves a ring 3
    // pixels wide.
    GetPainter()->GetBarBorderRect(GetBar(), this, false, border, false);
    HRGN ring = CreateRectRgn(w.Left, w.Top, w.Right, w.Bottom);
    HRGN inner = CreateRectRgn(border.Left, border.Top, w.Right - border.Right, w.Bottom - border.Bottom);
    CombineRgn(ring, ring, inner, RGN_DIFF);
    FillRgn(dc, ring, GetBarBrush());
    // FillRgn does not take over the regions, so both are deleted here; the system colour brush
    // used below belongs to Windows and must not be.
    DeleteObject(inner);
    DeleteObject(ring);
    TRect frame = w;
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
}

void TdxBarQuickControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_NCHITTEST: {
        // Nothing moves or sizes the popup, and no press in it is a caption drag.
        const TPoint p = ScreenToClient(LParamToPoint(message.LParam));
        // Points on the frame report HTBORDER, which gives Windows nothing to drag or size.
        message.Result = PtInRect(GetClientRect(), p) ? HTCLIENT : HTBORDER;
        SetHitCode(HTCLIENT);
        return;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        // No context menu and no customizing inside the popup.
        message.Result = DefWindowProc(Handle(), message.Msg, message.WParam, message.LParam);
        return;
    case WM_LBUTTONUP:
        // The release of the press that opened the add-or-remove menu leaves the popup open: the
        // menu hangs from it.
        if (auto* opener = dynamic_cast<TdxBarSubItemControl*>(FPressedControl);
            opener != nullptr && opener->GetMenu() != nullptr) {
            // Cleared before the message goes on to the base class, which then finds no pressed
            // control to act on.
            FPressedControl = nullptr;
            ReleaseCapture();
        }
        break;
    case WM_TIMER:
        // The popup's own tick is consumed here; other timer ids belong to the base class and are
        // passed on.
        if (message.WParam == kQuickCloseTimerId) {
            CloseTimerFired();
            return;
        }
        break;
    default: break;
    }
    TdxBarControl::WndProc(message);
}

// --- Filling -------------------------------------------------------------------------------------

void FillQuickCustomizingPopup(TdxBarControl* toolbar, TdxBarItemLinks* links)
{
    TdxBar* bar = toolbar->GetBar();
    TdxBarItemLinks* source = toolbar->GetItemLinks();
    if (source != nullptr)
        for (Integer i = 0; i < source->GetShowableLinkCount(); ++i) {
            TdxBarItemLink* link = source->GetShowableLink(i);
            // A link is left out of the popup only if it is in the shown list and its control has
            // room. One in the list whose control has an empty rectangle was cut off by the layout
            // and is copied too.
            const bool shown = source->ShownIndexOf(link) >= 0;
            const bool cut = link->GetControl() != nullptr && IsRectEmpty(link->GetItemRect());
            if (shown && !cut)
                continue;
            TdxBarItemLink* copy = links->AddLink();
            copy->Assign(link);
            copy->Data = reinterpret_cast<NativeInt>(link);
        }
    if (bar == nullptr || !bar->FAllowQuickCustomizing || !toolbar->GetPainter()->BarAllowQuickCustomizing(toolbar))
        return;
    TdxBarItemLink* entry = GetBarDesignController()->AddPopupCommand(
        links, ClassOf<TdxBarQuickAccessItem>(), true, 0, nullptr, AnsiString(kAddRemoveCaption));
    // The cast relies on the item class passed just above. The toolbar is stored on the item so
    // that its menu can later be filled for that toolbar.
    static_cast<TdxBarQuickAccessItem*>(entry->GetItem())->Toolbar = toolbar;
}

void FillQuickCustomizingMenu(TdxBarControl* toolbar, TdxBarItemLinks* links)
{
    TdxBarDesignController* controller = GetBarDesignController();
    // Frees the entries of an earlier filling first, so opening the menu again does not pile them
    // up.
    controller->FreeItemsOfLinks(links);
    TdxBar* bar = toolbar->GetBar();
    TdxBarItemLinks* source = toolbar->GetItemLinks();
    TdxBarManager* manager = links->GetBarManager();
    if (source == nullptr || manager == nullptr)
        return;
    links->BeginUpdate();
    // One temporary item serves all the check entries; what tells them apart is each link's Data
    // and its own caption.
    TdxBarItem* checkItem = controller->NewTemporaryItem(ClassOf<TdxBarQuickCustItem>(), manager);
    for (Integer i = 0; i < source->GetPresentLinkCount(); ++i) {
        TdxBarItemLink* target = source->GetPresentLink(i);
        TdxBarItemControl* control = target->GetControl();
        // Leaves out links whose control says it does not belong to the manager. A link without a
        // control cannot be asked and keeps its entry.
        if (control != nullptr && !control->BelongsToManager())
            continue;
        TdxBarItemLink* entry = links->AddItem(checkItem);
        entry->Data = reinterpret_cast<NativeInt>(target);
        entry->SetUserCaption(target->GetCaption());
    }
    bool resetAdded = false;
    // The reset entry needs all four: a bar, a manager that can reset, a bar loaded from a form,
    // and the bar's own permission.
    if (bar != nullptr && manager->CanReset() && bar->IsLoadedFromForm() && bar->FAllowReset) {
        TdxBarItemLink* reset =
            controller->AddPopupCommand(links, ClassOf<TdxBarQuickCustExtButton>(), true, 0,
                                        TNotifyEvent(&QuickResetToolbarClick), AnsiString(kResetCaption));
        reset->Data = reinterpret_cast<NativeInt>(bar);
        resetAdded = true;
    }
    // The last argument is true only when no reset entry precedes the customize command.
    controller->AddCustomizeCommand(links, ClassOf<TdxBarQuickCustExtButton>(), !resetAdded);
    links->EndUpdate();
}

void RegisterQuickCustomizationItems()
{
    TdxBarItemList* registry = GetBarItemList();
    registry->AddItemClass(ClassOf<TdxBarQuickCustExtButton>(), ClassOf<TdxBarQuickCustExtButtonControl>(), false);
    registry->AddItemClass(ClassOf<TdxBarQuickCustItem>(), ClassOf<TdxBarQuickCustItemControl>(), false);
    // The add-or-remove entry uses the stock sub-item control, which is the class the WM_LBUTTONUP
    // branch of WndProc looks for.
    registry->AddItemClass(ClassOf<TdxBarQuickAccessItem>(), ClassOf<TdxBarSubItemControl>(), false);
}
