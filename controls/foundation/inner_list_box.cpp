/*
 * Runs a list box whose own scroll bars still do the scrolling while two painted bars lie over
 * them. UpdateScrollBars reads the state of the own bars and places, fills and shows the painted
 * ones to match; a scroll on a painted bar goes the other way, through HScrollHandler or
 * VScrollHandler, into the list box, and the position it settles on is handed back.
 * FScrollBarPlacementLock and FIsUpdatingScrollBars keep the messages caused by such an update
 * from starting another. Clicks, default messages and item drawing pass through here as well, the
 * first two shared with the container when there is one.
 */
#include "controls/foundation/inner_list_box.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/container.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/scroll_bar.h"
#include "platform/forms/control_messages.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/list_box_control.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <utility>

IMPLEMENT_CLASS(TcxCustomInnerListBox)

namespace
{

TRect ScreenToParentClient(TWinControl* parent, const TRect& screen)
{
    const TPoint origin = parent->ClientToScreen(TPoint{0, 0});
    return Rect(screen.Left - origin.X, screen.Top - origin.Y, screen.Right - origin.X, screen.Bottom - origin.Y);
}

}  // namespace

TcxCustomInnerListBox::TcxCustomInnerListBox(TComponent* owner) : TListBox(owner)
{
    FCxCanvas = std::make_unique<TcxCanvas>(GetCanvas());
    FHScrollBar = CreateScrollBar(sbHorizontal);
    FVScrollBar = CreateScrollBar(sbVertical);
    FLookAndFeel = std::make_unique<TcxLookAndFeel>(this);
    FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxCustomInnerListBox::LookAndFeelChanged);
    // Both bars take this list box's look-and-feel as their master. The destructor has to undo the
    // link before FLookAndFeel is freed.
    FHScrollBar->GetLookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
    FVScrollBar->GetLookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
    // Without a border the frame holds just the own scroll bars, which is what
    // PaintedBarsCoverFrame needs to answer true.
    SetBorderStyle(bsNone);
    TControlStyle style = GetControlStyle();
    style.Exclude(csOpaque);
    style.Include(csDoubleClicks);
    SetControlStyle(style);
    SetParentColor(false);
    SetParentFont(true);
}

TcxCustomInnerListBox::~TcxCustomInnerListBox()
{
    ClearObjectLinks(this);
    // The bars are components of the list box; the look-and-feel they follow goes first.
    for (TcxScrollBar* bar : {FHScrollBar, FVScrollBar})
        if (bar != nullptr)
            bar->GetLookAndFeel()->SetMasterLookAndFeel(nullptr);
    FLookAndFeel->OnChanged = nullptr;
    // Deleting a bar sends opRemove to Notification, which sets its field to nullptr; the
    // FreeNotification call in CreateScrollBar asks for that.
    delete FHScrollBar;
    delete FVScrollBar;
}

TcxScrollBar* TcxCustomInnerListBox::CreateScrollBar(TScrollBarKind kind)
{
    auto* bar = new TcxScrollBar(this);
    bar->SetKind(kind);
    bar->SetSmallChange(1);
    // A new bar stays hidden until PlaceScrollBar finds the matching own bar on show.
    bar->SetVisible(false);
    bar->FreeNotification(this);
    bar->OnScroll = kind == sbHorizontal ? TScrollEvent(this, &TcxCustomInnerListBox::HScrollHandler)
                                         : TScrollEvent(this, &TcxCustomInnerListBox::VScrollHandler);
    return bar;
}

// _AddRef and _Release count nothing, so an interface obtained here does not keep the list box
// alive.
HRESULT TcxCustomInnerListBox::QueryInterface(const TGUID& iid, void** object)
{
    return QueryInterfaces<IcxContainerInnerControl, IInterface>(this, iid, object);
}

void TcxCustomInnerListBox::SetContainer(TcxContainer* value)
{
    if (FContainer == value)
        return;
    // The free notification moves along with the field: the old container no longer reports to
    // this list box, and the new one clears FContainer through Notification when it is freed.
    if (FContainer != nullptr)
        FContainer->RemoveFreeNotification(this);
    FContainer = value;
    if (FContainer != nullptr)
        FContainer->FreeNotification(this);
}

void TcxCustomInnerListBox::Notification(TComponent* component, TOperation operation)
{
    TListBox::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == FHScrollBar)
        FHScrollBar = nullptr;
    if (component == FVScrollBar)
        FVScrollBar = nullptr;
    if (component == FContainer)
        FContainer = nullptr;
}

void TcxCustomInnerListBox::AddItemWithObject(const AnsiString& text, TObject* object)
{
    GetItems()->AddObject(text, object);
}

Integer TcxCustomInnerListBox::GetHorizontalExtent()
{
    return Integer(SendMessage(GetHandle(), LB_GETHORIZONTALEXTENT, 0, 0));
}

void TcxCustomInnerListBox::SetHorizontalExtent(Integer value)
{
    // The message passes through WndProc, which updates the painted bars after it; an unchanged
    // extent is spared that work.
    if (value != GetHorizontalExtent())
        SendMessage(GetHandle(), LB_SETHORIZONTALEXTENT, WPARAM(value), 0);
}

void TcxCustomInnerListBox::SaveCanvasColors()
{
    // There is one saved pair of colours, so a second save before the restore replaces the first.
    FSavedBrushColor = GetCanvas()->GetBrush()->GetColor();
    FSavedFontColor = GetCanvas()->GetFont()->GetColor();
}

void TcxCustomInnerListBox::RestoreCanvasColors()
{
    GetCanvas()->GetBrush()->SetColor(FSavedBrushColor);
    GetCanvas()->GetFont()->SetColor(FSavedFontColor);
}

TRect TcxCustomInnerListBox::GetSizeGripRect()
{
    if (!HasSizeGrip() || GetParent() == nullptr || !HandleAllocated())
        return {};
    // The bars' Left and Top are in the parent's client coordinates, so the corner goes to the
    // screen and from there to the list box's window. With the parent's client at screen (90, 90),
    // the list box's window at (100, 100) and the bars at Left 183 and Top 83, the corner is (273,
    // 173) on the screen and (173, 73) in the window.
    const TPoint corner = GetParent()->ClientToScreen(TPoint{FVScrollBar->GetLeft(), FHScrollBar->GetTop()});
    TRect window;
    GetWindowRect(GetHandle(), &window);
    const TPoint origin{corner.X - window.Left, corner.Y - window.Top};
    return Rect(origin.X, origin.Y, origin.X + FVScrollBar->GetWidth(), origin.Y + FHScrollBar->GetHeight());
}

bool TcxCustomInnerListBox::HasSizeGrip()
{
    return GetUseCxScrollBars() && FHScrollBar != nullptr && FVScrollBar != nullptr && FHScrollBar->GetVisible() &&
           FVScrollBar->GetVisible();
}

void TcxCustomInnerListBox::UpdateScrollBars()
{
    // Nothing is updated while PlaceScrollBar is moving a bar or while redrawing is off; WndProc
    // calls again when WM_SETREDRAW turns it on.
    if (ComponentState().Contains(csDestroying) || FScrollBarPlacementLock > 0 || !GetUseCxScrollBars() ||
        FIsRedrawOff)
        return;
    // Behind a hidden parent (a closed popup) the list box's own bars read as hidden, though
    // nothing about them changed: the painted bars, hidden with that parent, keep their state and
    // follow the list box's bars when it is painted again.
    FScrollBarsOutdated = IsBehindHiddenParent();
    if (FScrollBarsOutdated)
        return;
    // Placing the bars can make the list box recalculate its frame; WndProc reads this flag in
    // WM_NCCALCSIZE and does not start a second update.
    FIsUpdatingScrollBars = true;
    UpdateScrollBar(FHScrollBar, sbHorizontal);
    UpdateScrollBar(FVScrollBar, sbVertical);
    FIsUpdatingScrollBars = false;
}

bool TcxCustomInnerListBox::IsBehindHiddenParent()
{
    // WS_VISIBLE tells of the list box alone, IsWindowVisible of its parents too. The first set
    // and the second false therefore means that a parent is hidden.
    return HandleAllocated() && (GetWindowLong(GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0 &&
           !IsWindowVisible(GetHandle());
}

void TcxCustomInnerListBox::UpdateScrollBar(TcxScrollBar* bar, TScrollBarKind kind)
{
    if (bar == nullptr)
        return;
    // Placing comes first because it decides whether the bar is visible; a hidden bar keeps its
    // old range and position.
    PlaceScrollBar(bar, kind);
    if (!bar->GetVisible())
        return;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(GetHandle(), kind == sbHorizontal ? SB_HORZ : SB_VERT, &info) || info.nMax < info.nMin)
        return;
    // The page is kept within 0 and nMax: a page of 10 with an nMax of 3 becomes 3, and a negative
    // nMax gives 0.
    const Integer page = std::min(Integer(info.nPage), info.nMax);
    bar->SetScrollParams(info.nMin, info.nMax, info.nPos, std::max(page, 0));
    bar->SetSmallChange(1);
}

bool TcxCustomInnerListBox::FindOwnBar(TScrollBarKind kind, TRect& bounds, bool& enabled)
{
    TWinControl* parent = GetParent();
    SCROLLBARINFO info;
    // Element 0 of rgstate describes the bar as a whole, the others its parts. The caller may use
    // bounds and enabled only when the answer is true.
    if (parent == nullptr || !HandleAllocated() ||
        !GetScrollBarInfoSafe(GetHandle(), kind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL, info) ||
        (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) != 0)
        return false;
    // A disabled parent also makes the painted bar look disabled, though the list box's own bar
    // may not be.
    enabled = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0 && parent->GetEnabled();
    bounds = ScreenToParentClient(parent, info.rcScrollBar);
    return bounds.Left >= 0 && bounds.Top >= 0 && bounds.Width() <= GetWidth() && bounds.Height() <= GetHeight();
}

void TcxCustomInnerListBox::PlaceScrollBar(TcxScrollBar* bar, TScrollBarKind kind)
{
    TWinControl* parent = GetParent();
    TRect bounds;
    bool enabled = false;
    const bool visible = FindOwnBar(kind, bounds, enabled);
    if (visible)
        bar->SetEnabled(enabled);
    // The bars are placed again after every scroll, selection and move of the list: one that
    // already covers the list's own bar is left as it is. A hidden bar keeps its place, so that
    // showing it again does not size its buffer anew.
    if (visible && !CoversOwnBar(bar, parent, bounds)) {
        // Each of these calls may send messages that lead back to UpdateScrollBars; the lock makes
        // it return at once until the bar is in place.
        ++FScrollBarPlacementLock;
        bar->SetParent(parent);
        bar->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        bar->BringToFront();
        --FScrollBarPlacementLock;
    }
    // CoversOwnBar is false for a hidden bar, so a bar about to appear has been moved to its place
    // before it is shown here.
    bar->SetVisible(visible);
}

bool TcxCustomInnerListBox::PaintedBarsCoverFrame()
{
    if (!GetUseCxScrollBars() || !HandleAllocated())
        return false;
    TSize covered{0, 0};
    for (const auto& [bar, kind] : {std::pair{FHScrollBar, sbHorizontal}, std::pair{FVScrollBar, sbVertical}}) {
        TRect bounds;
        bool enabled = false;
        // An own bar that is not on show adds nothing to covered and needs no painted bar.
        if (!FindOwnBar(kind, bounds, enabled))
            continue;
        if (bar == nullptr || !CoversOwnBar(bar, GetParent(), bounds))
            return false;
        if (kind == sbHorizontal)
            covered.cy = bounds.Height();
        else
            covered.cx = bounds.Width();
    }
    TRect window;
    TRect client;
    GetWindowRect(GetHandle(), &window);
    ::GetClientRect(GetHandle(), &client);
    // A window of 200 by 100 with a client of 183 by 83 and two bars 17 thick leaves 17 each way,
    // so the frame is all bars. A border of one pixel would leave 19, and the frame must then be
    // painted in the standard way.
    return window.Width() - client.Width() == covered.cx && window.Height() - client.Height() == covered.cy;
}

bool TcxCustomInnerListBox::CoversOwnBar(TcxScrollBar* bar, TWinControl* parent, const TRect& bounds)
{
    if (!bar->GetVisible() || bar->GetParent() != parent || bar->GetBoundsRect() != bounds || !bar->HandleAllocated())
        return false;
    // GW_HWNDPREV steps towards the top of the stacking order, so meeting the bar on this walk
    // means that it lies above the list box.
    for (HWND above = GetWindow(GetHandle(), GW_HWNDPREV); above != nullptr; above = GetWindow(above, GW_HWNDPREV))
        if (above == bar->GetHandle())
            return true;
    return false;
}

void TcxCustomInnerListBox::HScrollHandler(TObject*, TScrollCode code, Integer& position)
{
    // The message goes straight to the standard window procedure, past WndProc. The scroll code is
    // passed on by value, so TScrollCode has to match the SB_ codes.
    CallWindowProc(DefWndProc(), GetHandle(), WM_HSCROLL, MAKEWPARAM(WORD(code), WORD(position)),
                   reinterpret_cast<LPARAM>(FHScrollBar->GetHandle()));
    // The list box may stop short of the position asked for; writing back the real one keeps the
    // painted thumb in step with the rows.
    position = GetScrollPos(GetHandle(), SB_HORZ);
}

void TcxCustomInnerListBox::VScrollHandler(TObject*, TScrollCode code, Integer& position)
{
    // For a single step, position is already the row wanted at the top, so it is set directly and
    // needs no reading back.
    if (code == scLineUp || code == scLineDown) {
        SetTopIndex(position);
        return;
    }
    CallWindowProc(DefWndProc(), GetHandle(), WM_VSCROLL, MAKEWPARAM(WORD(code), WORD(position)),
                   reinterpret_cast<LPARAM>(FVScrollBar->GetHandle()));
    position = GetScrollPos(GetHandle(), SB_VERT);
}

void TcxCustomInnerListBox::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues)
{
    if (HandleAllocated())
        Invalidate();
}

void TcxCustomInnerListBox::Click()
{
    TListBox::Click();
    // A click may come with a scroll, for instance when SelectFoundItem jumps to an item, so the
    // painted bar takes over the new top row before the container hears of the click.
    if (FVScrollBar != nullptr && FVScrollBar->GetVisible())
        FVScrollBar->SetPosition(GetTopIndex());
    if (FContainer != nullptr)
        CallControlClick(FContainer);
}

void TcxCustomInnerListBox::DblClick()
{
    TListBox::DblClick();
    if (FContainer != nullptr)
        CallControlDblClick(FContainer);
}

void TcxCustomInnerListBox::DefaultHandler(void* message)
{
    // The container is asked first; when it answers true, the standard handling is skipped.
    if (FContainer != nullptr && FContainer->InnerControlDefaultHandler(*static_cast<TMessage*>(message)))
        return;
    TListBox::DefaultHandler(message);
}

void TcxCustomInnerListBox::DrawItemOnCanvas(const DRAWITEMSTRUCT& item)
{
    const TOwnerDrawState state = OwnerDrawStateOf(item.itemState);
    const Integer index = Integer(item.itemID);
    auto* canvas = static_cast<TControlCanvas*>(GetCanvas());
    canvas->Lock();
    // The canvas borrows the DC that came with the request and gives it up before the unlock. Font
    // and brush are set before the highlight colours, which they would otherwise replace.
    canvas->SetHandle(item.hDC);
    canvas->SetFont(GetFont());
    canvas->SetBrush(GetBrush());
    if (index >= 0 && state.Contains(odSelected)) {
        canvas->GetBrush()->SetColor(clHighlight);
        canvas->GetFont()->SetColor(clHighlightText);
    }
    // An empty list box asks for item -1 when it has to show the focus; the area is then just
    // filled with the background.
    if (index < 0)
        canvas->FillRect(item.rcItem);
    else
        DrawItem(index, item.rcItem, state);
    // FCxCanvas wraps this same canvas, so the focus rectangle must be drawn while the DC is still
    // attached.
    if (state.Contains(odFocused) && IsOwnerDrawn())
        FCxCanvas->DrawFocusRect(item.rcItem);
    canvas->SetHandle(nullptr);
    canvas->Unlock();
}

void TcxCustomInnerListBox::PaintSizeGrip(HDC windowDC)
{
    const TRect grip = GetSizeGripRect();
    // The grip is in window coordinates, hence the window DC. The brush belongs to the system and
    // must not be deleted.
    FillRect(windowDC, &grip, GetSysColorBrush(COLOR_BTNFACE));
}
