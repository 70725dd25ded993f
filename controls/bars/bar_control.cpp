/*
 * Runs the window behind a toolbar or menu: it makes the item controls of its links, lays them
 * out, paints them and turns mouse and keyboard messages into selection, clicks and drags. WndProc
 * sorts the messages; mouse input finds its control through the view info, and keys walk the shown
 * links. Active windows are chained from gActiveChainHead through FNextActive, while drop-downs
 * are tied to their opener by FParentBarControl and FChildBarControl. Bits in FState keep work
 * such as creating, rebuilding and hiding from re-entering itself. Many calls can end in the
 * window's destruction, so object link guards are checked before it is used again.
 */
#include "controls/bars/bar_control.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_accessibility.h"
#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_clip_scope.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_shadow.h"
#include "controls/bars/bar_next_toolbar.h"
#include "controls/bars/bar_owner_window.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/screen.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text_measure.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/user/cursors.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(TCustomdxBarControlViewInfo)
IMPLEMENT_CLASS(TCustomdxBarControl)

namespace
{
// Filled by the constructor and emptied by the destructor, so that a pointer of doubtful age can
// be tested without being dereferenced.
std::vector<const TCustomdxBarControl*> gLiveBarControls;
// The window activated last; the ones activated before it follow through FNextActive.
TCustomdxBarControl* gActiveChainHead = nullptr;
bool gChainStartedInCustomizing = false;

// Stands in for a pure virtual method: a descendant that leaves such an operation out fails when
// it is called, not when it is built.
[[noreturn]] void RaiseAbstract()
{
    throw EAbstractError(AnsiString(SAbstractError));
}

// The edit control among the links' controls whose editor window is the given one.
TdxBarEditControl* EditControlWithEditor(TdxBarItemLinks* links, HWND editor)
{
    if (links == nullptr || editor == nullptr)
        return nullptr;
    // Goes through all links, hidden ones too, since the caller knows only the window handle. A
    // link without a control fails the cast and is passed over.
    for (Integer i = 0; i < links->Count(); ++i)
        if (auto* edit = dynamic_cast<TdxBarEditControl*>(links->GetLink(i)->GetControl()))
            if (edit->GetEditHandle() == editor)
                return edit;
    return nullptr;
}
} // namespace

// Compares addresses only, so a pointer to a window already destroyed may be passed.
bool IsLiveBarControl(const TCustomdxBarControl* control)
{
    return control != nullptr && std::find(gLiveBarControls.begin(), gLiveBarControls.end(), control) != gLiveBarControls.end();
}

int LiveBarControlCount()
{
    return int(gLiveBarControls.size());
}

TCustomdxBarControl* GetActiveBarControl()
{
    return gActiveChainHead;
}

bool IsActiveChainStartedInCustomizing()
{
    return gChainStartedInCustomizing;
}

// Climbs from the control's own window until it meets a popup window. With throughParentBars, a
// bar that has a parent in its chain continues at that bar's window and not at its window parent,
// so a drop-down finds the popup that hosts the bar it was opened from. The answer is nullptr for
// a control without a window handle.
TcxCustomPopupWindow* FindHostPopupWindow(TWinControl* control, bool throughParentBars)
{
    HWND wnd = control != nullptr && control->HandleAllocated() ? control->Handle() : nullptr;
    while (wnd != nullptr) {
        TWinControl* found = FindControl(wnd);
        if (auto* popup = dynamic_cast<TcxCustomPopupWindow*>(found))
            return popup;
        auto* bar = throughParentBars ? dynamic_cast<TCustomdxBarControl*>(found) : nullptr;
        if (bar != nullptr && bar->GetParentInChain() != nullptr && bar->GetParentInChain()->HandleAllocated()) {
            wnd = bar->GetParentInChain()->Handle();
            continue;
        }
        // A window that belongs to no control gives a null found, fails both casts and is simply
        // climbed past.
        wnd = GetParent(wnd);
    }
    return nullptr;
}

// This function and the next ones pass null on, so that callers can chain them, as in
// GetLinkControl(FHotLink), without a test at each step.
TdxBarItemControl* GetLinkControl(TdxBarItemLink* link)
{
    return link != nullptr ? link->GetControl() : nullptr;
}

TdxBarItemLink* GetControlLink(TdxBarItemControl* control)
{
    return control != nullptr ? control->GetLink() : nullptr;
}

TdxBarItem* GetControlItem(TdxBarItemControl* control)
{
    return control != nullptr ? control->GetItem() : nullptr;
}

TdxBarItem* GetLinkItem(TdxBarItemLink* link)
{
    return link != nullptr ? link->GetItem() : nullptr;
}

void RepaintItemControl(TdxBarItemControl* control)
{
    if (control != nullptr)
        control->Repaint();
}

// --- View info -------------------------------------------------------------------------------

void TCustomdxBarControlViewInfo::Clear()
{
    // Raises the layout generation, which ItemControlAtPos compares before it reuses an answer.
    // Each change of FItems has to do this, or a hit test could return a control that is no longer
    // there.
    TdxBarItemControlViewInfo::LayoutChanged();
    FItems.clear();
    FSeparators.clear();
}

void TCustomdxBarControlViewInfo::AddItemControlViewInfo(TdxBarItemControlViewInfo* viewInfo)
{
    TdxBarItemControlViewInfo::LayoutChanged();
    FItems.push_back(viewInfo);
}

void TCustomdxBarControlViewInfo::RemoveItemControlViewInfo(TdxBarItemControlViewInfo* viewInfo)
{
    TdxBarItemControlViewInfo::LayoutChanged();
    std::erase(FItems, viewInfo);
    // The separators drawn for this control go with it, since they point at the control. The view
    // info must therefore still know its control when it is removed.
    std::erase_if(FSeparators, [&](const TdxBarSeparatorInfo& s) { return s.ItemControl == viewInfo->GetControl(); });
}

// The search starts behind the last hit, so callers that ask in layout order, as painting does,
// find each control at the first step. With five items and a last hit at 2, item 3 is found at
// once, while item 1 is reached after 3, 4 and 0.
int TCustomdxBarControlViewInfo::IndexOfItemControlViewInfo(TdxBarItemControl* control) const
{
    const std::size_t count = FItems.size();
    // The remembered start may lie past the end after a hit on the last item or after removals;
    // the search then begins at 0.
    std::size_t i = FSearchStart < count ? FSearchStart : 0;
    for (std::size_t step = 0; step < count; ++step, i = i + 1 == count ? 0 : i + 1)
        if (FItems[i]->GetControl() == control) {
            FSearchStart = i + 1;
            return int(i);
        }
    return -1;
}

TdxBarSeparatorInfo& TCustomdxBarControlViewInfo::AddSeparatorInfo(const TRect& r, unsigned char kind,
                                                                   TdxBarItemControl* control)
{
    FSeparators.push_back({control, r, kind});
    // The reference holds only until the next separator is added or removed, because the vector
    // may move its elements.
    return FSeparators.back();
}

void TCustomdxBarControlViewInfo::GetSeparatorInfo(int index, TRect& r, unsigned char& kind) const
{
    // The index is not checked; take it from IsAssociatedWithSeparator after it answered true.
    r = FSeparators[std::size_t(index)].Rect;
    kind = FSeparators[std::size_t(index)].Kind;
}

void TCustomdxBarControlViewInfo::SetSeparatorInfo(int index, const TRect& r, unsigned char kind)
{
    FSeparators[std::size_t(index)].Rect = r;
    FSeparators[std::size_t(index)].Kind = kind;
}

bool TCustomdxBarControlViewInfo::IsAssociatedWithSeparator(TdxBarItemControl* control, int& index) const
{
    for (std::size_t i = 0; i < FSeparators.size(); ++i)
        if (FSeparators[i].ItemControl == control) {
            index = int(i);
            return true;
        }
    index = -1;
    return false;
}

// --- Construction and destruction ------------------------------------------------------------

TCustomdxBarControl::TCustomdxBarControl(TComponent* owner) : TCustomControl(owner)
{
    FCanvas = std::make_unique<TcxCanvas>(GetCanvas());
    // Toolbars and menus put their own view info in place in their constructors.
    FViewInfo = std::make_unique<TCustomdxBarControlViewInfo>(this);
    gLiveBarControls.push_back(this);
    TControlStyle style = GetControlStyle();
    // The inherited press handling then does not capture the mouse; CanStartDrag takes the capture
    // itself when a press may become a drag.
    style.Exclude(csCaptureMouse);
    TdxBarManager* manager = GetBarManager();
    // Without csDoubleClicks the second press of a double click is handled as a plain press. The
    // style is decided here once, from the manager's state at the time the window object is made.
    if (manager != nullptr && (manager->GetEffectiveStyle() != bmsStandard || manager->IsCustomizing()))
        style.Include(csDoubleClicks);
    else
        style.Exclude(csDoubleClicks);
    SetControlStyle(style);
    SetColor(clBtnFace);
    // The window starts hidden, with bounds that merely hold the place until a layout sets real
    // ones.
    SetVisible(false);
    SetBounds(100, 100, 50, 30);
    FBackgroundBitmap = std::make_unique<TBitmap>();
}

void TCustomdxBarControl::BeforeDestruction()
{
    // Runs before any destructor, while the virtual methods still reach the descendants. The child
    // window is deleted here so that it can still use its parent in full.
    if (FChildBarControl != nullptr && !FChildBarControl->FDestroying) {
        TCustomdxBarControl* child = FChildBarControl;
        // The link is cut before the delete, so the child's own BeforeDestruction finds nothing to
        // clear in this window.
        FChildBarControl = nullptr;
        delete child;
    }
    if (FParentBarControl != nullptr && FParentBarControl->FChildBarControl == this)
        FParentBarControl->FChildBarControl = nullptr;
    TCustomControl::BeforeDestruction();
}

TCustomdxBarControl::~TCustomdxBarControl()
{
    // From here on selection, repainting and rebuilding turn back at their FDestroying tests,
    // whatever the calls below set off.
    FDestroying = true;
    ReleaseBarAccessibilityHelpers(this);
    if (FChildBarControl != nullptr && FChildBarControl->FParentBarControl == this)
        FChildBarControl->FParentBarControl = nullptr;
    if (FParentBarControl != nullptr && FParentBarControl->FChildBarControl == this)
        FParentBarControl->FChildBarControl = nullptr;
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr) {
        manager->ClearHotBarControl(this);
        if (manager->KeyboardActiveObject == this)
            manager->KeyboardActiveObject = nullptr;
    }
    NotifyDestroying();
    if (manager != nullptr && manager->SelectedItemControl != nullptr &&
        manager->SelectedItemControl->GetBarControl() == this)
        manager->SelectedItemControl = nullptr;
    // Calls DoSetIsActive directly, because SetIsActive asks CanActivate and could refuse.
    if (FIsActive)
        DoSetIsActive(false);
    if (gActiveChainHead == this)
        gActiveChainHead = FNextActive;
    // DoSetIsActive takes the window out of the chain only at its head. This loop covers the
    // middle: in C, B, A the end of B makes C point to A.
    for (TCustomdxBarControl* c = gActiveChainHead; c != nullptr; c = c->FNextActive)
        if (c->FNextActive == this)
            c->FNextActive = FNextActive;
    // Comes after the activation and selection are settled, since that code still reaches the
    // controls through the links.
    DestroyItemControls();
    if (FItemLinks != nullptr && FItemLinks->BarControl == this)
        FItemLinks->BarControl = nullptr;
    std::erase(gLiveBarControls, this);
    ClearObjectLinks(this);
    RemoveObjectLink(FPrevActiveObject);
    FPrevActiveObject = nullptr;
}

void TCustomdxBarControl::SetItemLinks(TdxBarItemLinks* links)
{
    if (FItemLinks == links)
        return;
    // Must run while FItemLinks still names the old links, because DestroyItemControls goes
    // through them.
    DestroyControls();
    // The old links may have been given to another window meanwhile; that window's claim is left
    // alone.
    if (FItemLinks != nullptr && FItemLinks->BarControl == this)
        FItemLinks->BarControl = nullptr;
    FItemLinks = links;
    if (FItemLinks != nullptr)
        FItemLinks->BarControl = this;
    // Without a handle nothing is built now; CreateWindowHandle makes the controls later.
    if (HandleAllocated())
        RebuildBar(true);
}

TdxBarManager* TCustomdxBarControl::GetBarManager() const
{
    TComponent* owner = Owner();
    // The cast is repeated only when the owner differs from the one it was made for, as this is
    // asked on nearly every mouse and paint path.
    if (owner != FManagerOwner) {
        FManagerOwner = owner;
        FManager = dynamic_cast<TdxBarManager*>(owner);
    }
    return FManager;
}

// Gives a canvas that can measure at any time. Before the window has a handle that is a screen
// canvas with the bar's font; the first call afterwards drops it and sets the font of the window's
// canvas, so later measurements use the same font.
TcxCanvas* TCustomdxBarControl::GetCxCanvas()
{
    if (HandleAllocated()) {
        if (FScreenCanvas != nullptr) {
            FScreenCanvas.reset();
            UpdateCanvasFont();
        }
        return FCanvas.get();
    }
    if (FScreenCanvas == nullptr) {
        FScreenCanvas = std::make_unique<TcxScreenCanvas>();
        FScreenCanvas->SetFont(GetFont());
    }
    return FScreenCanvas.get();
}

void TCustomdxBarControl::CreateWnd()
{
    TCustomControl::CreateWnd();
    // The font comes first because CalcMetrics measures text with it.
    UpdateFont();
    CalcMetrics();
}

void TCustomdxBarControl::CreateWindowHandle(const TCreateParams& params)
{
    TCustomControl::CreateWindowHandle(params);
    CreateControls();
    UpdateBackground();
}

void TCustomdxBarControl::LeaveBar()
{
    // MouseLeave calls virtual methods and item controls, so it is left out once destruction has
    // begun.
    if (!FDestroying)
        MouseLeave();
    if (FItemLinks != nullptr)
        for (int i = 0; i < FItemLinks->GetShowableLinkCount(); ++i)
            if (TdxBarItemControl* c = FItemLinks->GetShowableLink(i)->GetControl())
                c->ReleaseHostedWindow();
}

void TCustomdxBarControl::DestroyWindowHandle()
{
    // Leaving needs both the window and the controls, so it comes before either of them goes.
    if (HandleAllocated())
        LeaveBar();
    DestroyControls();
    TCustomControl::DestroyWindowHandle();
}

// --- Slots -----------------------------------------------------------------------------------

void TCustomdxBarControl::AdjustPopupPosition(TPoint& p, int height)
{
    // Takes p as the top left corner below an item and moves it above the bar when the room below
    // is too small. With the work area ending at 1000, p.Y at 900 and a height of 150, only 100
    // remain, so a bar whose client area starts at 870 gets p.Y = 720.
    const TRect work = GetWorkArea(p);
    if (work.Bottom - p.Y < height)
        p.Y = ClientToScreen({0, 0}).Y - height;
}

void TCustomdxBarControl::SelectOrHide(TdxBarItemControl* control)
{
    if ((GetBehaviorOptions() & bboSelectInsteadOfHide) != 0)
        SelectByKey(control);
    else
        HideAlone();
}

void TCustomdxBarControl::TrackMousePosition(TShiftState, int, int)
{
    // The first test is also true when the pointer merely has not moved. The second asks without
    // the position and so tells a pointer that left the window, which ends the hover, from one
    // that rests.
    if (IsMouseInactive(true)) {
        if (IsMouseInactive(false))
            MouseLeave();
        return;
    }
    POINT p;
    GetCursorPos(&p);
    // Kept in screen coordinates. The value -1, -1, set by MouseLeave, means that the pointer is
    // not inside, and the next press or move then counts as entering.
    FLastMousePos = p;
}

bool TCustomdxBarControl::GetChildMenuBounds(TRect&)
{
    return false;
}

void TCustomdxBarControl::CalcLayout()
{
    CalcItemsArea();
}

// Finds the link under a point and tells on which side of it an insertion would fall. The item's
// region can be larger than its rectangle; a point in the region but outside the rectangle lies in
// the group area, and the separator's rectangle, if there is one, is then used for choosing the
// side.
bool TCustomdxBarControl::GetItemLinkAt(const TPoint& p, TdxBarItemLink*& link, bool& vertical, bool& before,
                                        bool& inGroupArea)
{
    link = nullptr;
    vertical = IsVerticalLayout();
    before = false;
    inGroupArea = false;
    if (FItemLinks == nullptr)
        return false;
    for (int i = 0; i < FItemLinks->GetShownLinkCount(); ++i) {
        TdxBarItemLink* candidate = FItemLinks->GetShownLink(i);
        TdxBarItemControl* control = candidate->GetControl();
        if (control == nullptr || !control->BelongsToManager())
            continue;
        HRGN region = GetItemRegion(control);
        const bool inside = PtInRegion(region, p.X, p.Y) != FALSE;
        // The region was made for this call by GetItemRegion, so it is deleted before any path
        // leaves the loop body.
        DeleteObject(region);
        if (!inside)
            continue;
        link = candidate;
        TRect r;
        GetItemRect(control, r);
        inGroupArea = !PtInRect(r, p);
        if (inGroupArea) {
            int index;
            unsigned char kind;
            if (FViewInfo->IsAssociatedWithSeparator(control, index))
                FViewInfo->GetSeparatorInfo(index, r, kind);
            // A point above the rectangle is judged along the vertical axis; the difference below
            // is then negative and before comes out true.
            if (p.Y < r.Top)
                vertical = true;
        }
        // The nearer edge decides. In a horizontal bar with an item from 100 to 140, X = 110 gives
        // 10 < 30 and so before; X = 130 gives after.
        before = vertical ? p.Y - r.Top < r.Bottom - p.Y : p.X - r.Left < r.Right - p.X;
        return true;
    }
    return false;
}

void TCustomdxBarControl::CalcMetrics()
{
    // The text height is worked out first, as the scale and the spacing derive from it. A height
    // of 30 with a minimum item height of 20 gives a scale of 1.5 and a spacing of 6; small fonts
    // stop at a scale of 1 and a spacing of 4.
    FTextHeight = GetTextHeight();
    FScale = std::max(double(FTextHeight) / GetMinItemHeight(), 1.0);
    FSpacing = std::max(FTextHeight / 5, 4);
    FEmptyWidth = GetEmptyWidth();
    HDC dc = GetDC(nullptr);
    // The digit is measured with the bar's font on a screen device context. The former font goes
    // back before the context is released, as GDI requires.
    HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
    TSize zero{};
    GetTextExtentPoint32(dc, "0", 1, &zero);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    FEditControlHeight = GetPainter()->CalcEditControlHeight(this, zero.cy);
    FComboButtonWidth = GetPainter()->GetGlyphScale(this, zero.cx);
}

void TCustomdxBarControl::CalcItemsArea()
{
    FItemsArea = GetClientRect();
}

// Stacks the links downwards from the cursor's top, starting at the given shown index; here
// CalcWidth supplies the extent along that axis. With a top of 10, sizes 20 and 22 and an indent
// of 6 before the second, the rectangles run from 10 to 30 and from 36 to 58. A link without a
// control takes no room.
void TCustomdxBarControl::CalcItemRectsFrom(int index)
{
    if (FItemLinks == nullptr)
        return;
    int bottom = FItemCursor.Top;
    for (int i = index; i < FItemLinks->GetShownLinkCount(); ++i) {
        TdxBarItemLink* link = FItemLinks->GetShownLink(i);
        TdxBarItemControl* control = link->GetControl();
        if (control == nullptr)
            continue;
        TRect r{FItemCursor.Left, bottom + GetBeginGroupIndent(link), FItemCursor.Right, 0};
        r.Bottom = r.Top + control->CalcWidth();
        // The first item that does not fit ends the layout. It gets a rectangle only when it lies
        // under the scroll buttons; the ones after it keep the empty rectangle from
        // ClearItemRects.
        if (r.Bottom > FItemCursor.Bottom) {
            if (IsUnderScrollButtons(r))
                link->SetSizedItemRect(r);
            break;
        }
        link->SetSizedItemRect(r);
        bottom = r.Bottom;
    }
}

// Kind 1 lays the links out from index; kinds 0 and 2 leave it to BeforeCalcItemRects. The top
// scroll area is reserved before the layout and the bottom one after it, since only the first can
// move the starting cursor.
void TCustomdxBarControl::CalcItemRects(int kind, int index)
{
    FItemCursor = FItemsArea;
    ReserveTopScrollArea();
    // Old rectangles are cleared first, so that a link which no longer fits is neither painted nor
    // hit at its former place.
    if (FItemLinks != nullptr)
        FItemLinks->ClearItemRects();
    if (kind == 0 || kind == 2)
        BeforeCalcItemRects();
    else if (kind == 1)
        CalcItemRectsFrom(index);
    ReserveBottomScrollArea();
}

void TCustomdxBarControl::RecalcViewInfo()
{
    FViewInfo->Calculate();
}

void TCustomdxBarControl::CreateControls()
{
    // Making a control can lead back here or to DestroyControls; both turn away while either is at
    // work, so the links are not changed under the running loop.
    if ((FState & (bcsCreatingControls | bcsDestroyingControls)) != 0)
        return;
    FState |= bcsCreatingControls;
    // Marks the text height as unmeasured, so that GetItemTextHeight measures it once for this
    // pass.
    FCreationTextHeight = -1;
    try {
        CreateItemControls();
    } catch (...) {
        FState &= ~bcsCreatingControls;
        throw;
    }
    FState &= ~bcsCreatingControls;
}

void TCustomdxBarControl::DestroyControls()
{
    if ((FState & (bcsCreatingControls | bcsDestroyingControls)) != 0)
        return;
    FState |= bcsDestroyingControls;
    DestroyItemControls();
    FState &= ~bcsDestroyingControls;
}

bool TCustomdxBarControl::CanActivate()
{
    // One reason is enough: the calling thread has an active window, the bar and the windows above
    // it are enabled, or the user is customizing.
    return GetActiveWindow() != nullptr || IsWindowEnabledChain() || IsCustomizing();
}

bool TCustomdxBarControl::AllowCustomizing()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr && manager->IsDesigning();
}

bool TCustomdxBarControl::CanReleaseActivation(TdxBarManager* manager, HWND wnd)
{
    // While customizing, any window other than the bar's own may take the activation; otherwise
    // the selected control has the say.
    if (manager != nullptr && manager->IsCustomizing() && HandleAllocated() && wnd != Handle())
        return true;
    TdxBarItemControl* selected = GetSelectedControl();
    return selected == nullptr || selected->CanBeDestroyed(manager);
}

bool TCustomdxBarControl::IsInActiveChain()
{
    // With no active chain no bar is shut out, so WndProc filters mouse input only while some
    // chain is active.
    if (gActiveChainHead == nullptr)
        return true;
    for (TCustomdxBarControl* c = gActiveChainHead; c != nullptr; c = c->GetParentInChain())
        if (c == this)
            return true;
    return false;
}

// Decides whether a right click acts on the press or on the release. A plain bar acts on the press
// and one with bboRightClickOnRelease on the release; customizing means the press in either case.
// Inside a popup without that option, neither event acts.
bool TCustomdxBarControl::IsClickMouseEvent(bool buttonDown)
{
    const bool onRelease = (GetBehaviorOptions() & bboRightClickOnRelease) != 0;
    const bool downTest = (!onRelease && !IsInsidePopup()) || IsCustomizing();
    return buttonDown ? downTest : onRelease && !downTest;
}

bool TCustomdxBarControl::IsManagerUpdating()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr && manager->IsUpdating();
}

bool TCustomdxBarControl::GetFlatStyleFlag()
{
    return GetPainter()->GetFlatStyleFlag(this);
}

// Only arms a drag: it remembers the press and the selected item, and CheckDragStart begins the
// drag once the pointer has moved far enough. The answer is false when the selection belongs to
// another bar or its control is not the manager's.
bool TCustomdxBarControl::CanStartDrag(const TPoint& p)
{
    TdxBarManager* manager = GetBarManager();
    TdxBarItemControl* selected = manager != nullptr ? manager->SelectedItemControl : nullptr;
    if (selected == nullptr || selected->GetBarControl() != this || !selected->BelongsToManager())
        return false;
    FDragStartPoint = p;
    DraggingItem = selected->GetItem();
    DraggingLink = selected->GetLink();
    FDragPending = true;
    // The capture keeps the moves coming when the pointer leaves the window before the drag
    // threshold is passed.
    if (HandleAllocated())
        SetCapture(Handle());
    return true;
}

void TCustomdxBarControl::ActivateForKeyboard(TdxBarItemControl* control)
{
    SetSelectedControl(control);
    SetIsActive(true);
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr)
        return;
    RemoveObjectLink(FPrevActiveObject);
    // The object that had the keyboard is remembered through an object link, not a bare pointer,
    // for RestoreActiveObject to hand the keyboard back. This window is not remembered as its own
    // predecessor.
    FPrevActiveObject = manager->KeyboardActiveObject != nullptr && manager->KeyboardActiveObject != this
                            ? AddObjectLink(manager->KeyboardActiveObject)
                            : nullptr;
    manager->KeyboardActiveObject = this;
}

void TCustomdxBarControl::RestoreActiveObject()
{
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && manager->KeyboardActiveObject == this) {
        // The link is read before it is removed. Only the current holder gives the keyboard back;
        // the selection and the activation below are dropped in any case.
        manager->KeyboardActiveObject = FPrevActiveObject != nullptr ? FPrevActiveObject->Ref : nullptr;
        RemoveObjectLink(FPrevActiveObject);
        FPrevActiveObject = nullptr;
    }
    SetSelectedControl(nullptr);
    SetIsActive(false);
}

void TCustomdxBarControl::MouseEnterBar(TShiftState shift, const TPoint& p, TdxBarItemControl* control)
{
    // The manager learns of the hot bar before the link turns hot, because MouseLeave does its
    // work only for the bar the manager holds as hot.
    if (TdxBarManager* manager = GetBarManager())
        manager->SetHotBarControl(this);
    SetHotLink(GetControlLink(control), p, shift);
    FMouseInside = 1;
}

void TCustomdxBarControl::MouseDownOnControl(TMouseButton button, TShiftState shift, bool, TdxBarItemControl* control,
                                             const TPoint& p)
{
    TdxBarManager* manager = GetBarManager();
    TdxBarItemControl* designSelected =
        manager != nullptr && manager->SelectedItemControl != nullptr && manager->SelectedItemControl->GetBarControl() == this
            ? manager->SelectedItemControl
            : nullptr;
    // While customizing, a press of either button selects first; a left press then arms a drag of
    // what was selected, and a right press may open the link's menu.
    if (IsCustomizing())
        ShowSelectedControl(control, button, shift);
    if (button == mbLeft) {
        if (IsCustomizing()) {
            (void)designSelected;
            CanStartDrag(p);
        } else {
            ControlClicked(control);
        }
    } else if (button == mbRight) {
        // A right press away from the selected control ends keyboard mode; one on the selected
        // control keeps it.
        if (control != GetSelectedControl())
            LeaveKeyboardMode();
        if (IsClickMouseEvent(true))
            DoRightClick(control);
    }
}

void TCustomdxBarControl::MouseLeaveBar()
{
    FMouseInside = 0;
    SetHotLink(nullptr, {-1, -1}, {});
    if (FMarkState == 1)
        SetMarkState(0);
    TdxBarItemControl* selected = GetSelectedControl();
    // The selection stays while a button is held, while the selected item is dropped down and
    // while customizing. The pointer has to leave the bar to reach an open drop-down, which must
    // not close on the way.
    if (FPressedControl == nullptr && selected != nullptr && !selected->IsDroppedDown() && !IsCustomizing())
        HotTrackControl(nullptr);
}

void TCustomdxBarControl::MouseMoveOnControl(TShiftState shift, const TPoint& p, TdxBarItemControl* control)
{
    // Also turns away a move reported without a change of position, so a resting pointer does not
    // take the selection back from the keyboard.
    if (IsMouseInactive(true))
        return;
    SetHotLink(GetControlLink(control), p, shift);
    TdxBarManager* manager = GetBarManager();
    // While the focus is in an in-place editor of the selected control's bar, the selection does
    // not follow the pointer, so typing is not cut short by a passing mouse.
    if (manager != nullptr && manager->SelectedItemControl != nullptr &&
        manager->SelectedItemControl->HasInPlaceWindow() && GetFocus() != nullptr &&
        manager->SelectedItemControl->GetBarControl() != nullptr &&
        IsChild(manager->SelectedItemControl->GetBarControl()->Handle(), GetFocus()))
        return;
    // A control that cannot be selected counts as empty space from here on.
    if (control != nullptr && !control->CanSelectByKeyboard())
        control = nullptr;
    // Over empty space an active toolbar keeps its selection, and so does any bar with an open
    // child window. A held button blocks the change everywhere, since the pressed control still
    // waits for its release.
    if ((GetKind() != kBarKindToolbar || !FIsActive || control != nullptr) && FPressedControl == nullptr &&
        (control != nullptr || FChildBarControl == nullptr))
        HotTrackControl(control);
}

void TCustomdxBarControl::MouseUpOnControl(TMouseButton button, TShiftState, bool, TdxBarItemControl* control,
                                           const TPoint&)
{
    if (button == mbRight && IsClickMouseEvent(false))
        DoRightClick(control);
}

void TCustomdxBarControl::CreateItemControls()
{
    if (FItemLinks == nullptr)
        return;
    // Only showable links get a control, while DestroyItemControls asks all links, because a link
    // may have stopped being showable since its control was made.
    for (int i = 0; i < FItemLinks->GetShowableLinkCount(); ++i)
        FItemLinks->GetShowableLink(i)->CreateControl();
}

void TCustomdxBarControl::NotifyDestroying()
{
    if (OnDestroyNotify)
        OnDestroyNotify(this);
}

void TCustomdxBarControl::DestroyItemControls()
{
    if (FItemLinks == nullptr)
        return;
    for (int i = 0; i < FItemLinks->Count(); ++i)
        FItemLinks->GetLink(i)->DestroyControl();
}

void TCustomdxBarControl::DoHide()
{
    // Deactivation can destroy the window, so the parent is read only after the guard was asked.
    TcxObjectLinkGuard alive(this);
    SetIsActive(false);
    // Closing climbs from bar to parent through HideWithParentMenus; FHideAlone, set by HideAlone,
    // stops the climb at this window.
    if (alive.Alive() && FParentBarControl != nullptr && !FHideAlone)
        FParentBarControl->HideWithParentMenus();
}

void TCustomdxBarControl::DrawItemControl(TdxBarItemControl* control, TcxCanvas* canvas, const TRect& r)
{
    // PushState and PopState are paired on the error path too, or the clip of one control would
    // cut off whatever is drawn next.
    canvas->PushState();
    canvas->ClipToRect(ItemControlClip(control, r));
    try {
        control->Paint(r, GetPaintType());
    } catch (...) {
        canvas->PopState();
        throw;
    }
    canvas->PopState();
}

TRect TCustomdxBarControl::ItemControlClip(TdxBarItemControl* control, const TRect& r) const
{
    const int index = FViewInfo->IndexOfItemControlViewInfo(control);
    // A control without an entry in the view info is clipped to the rectangle it is drawn in.
    return index >= 0 ? FViewInfo->GetItemControlViewInfo(index)->GetBounds() : r;
}

void TCustomdxBarControl::DoRebuildBar(bool recreateControls)
{
    if (recreateControls) {
        DestroyControls();
        CreateControls();
    }
}

void TCustomdxBarControl::DoSetIsActive(bool value)
{
    if (value) {
        FIsActive = true;
        // Read only as the first window of a chain activates, so the answer holds for the whole
        // chain even if customizing starts or ends while it is open.
        if (gActiveChainHead == nullptr)
            gChainStartedInCustomizing = IsCustomizing();
        FNextActive = gActiveChainHead;
        gActiveChainHead = this;
        if (!IsCustomizing() && FItemLinks != nullptr)
            FItemLinks->UpdateActions();
        return;
    }
    FIsActive = false;
    // While customizing only the bar's own link is dropped. SetSelectedControl would also reset
    // the manager's selected control, which the customizing code goes on using.
    if (IsCustomizing())
        FSelectedLink = nullptr;
    else
        SetSelectedControl(nullptr);
    if (gActiveChainHead == this) {
        gActiveChainHead = FNextActive;
        FNextActive = nullptr;
        // The next window takes the head only if it still exists and is active. Whether it is live
        // is asked first, since the second test dereferences it.
        if (gActiveChainHead != nullptr && (!IsLiveBarControl(gActiveChainHead) || !gActiveChainHead->FIsActive))
            gActiveChainHead = nullptr;
    }
}

TdxBarItemLink* TCustomdxBarControl::FindLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* from)
{
    if (FItemLinks == nullptr)
        return nullptr;
    // Alt with a letter picks the same item as the letter alone, so Alt plays no part in the
    // match.
    shift.Exclude(ssAlt);
    if (GetKind() == kBarKindMenu)
        return FItemLinks->FindLinkByAccel(key, shift, from);
    // Bars walk their selectable shown links after the start link (from the first without one),
    // cyclically, once round.
    if (!GetVisible())
        return nullptr;
    const int count = FItemLinks->GetShownLinkCount();
    const int start = from != nullptr ? FItemLinks->ShownIndexOf(from) : -1;
    // With four links and a start at 2 the order is 3, 0, 1, 2: the start link comes last and is
    // found again when no other matches. Without one the start is -1 and the order is 0, 1, 2, 3.
    for (int step = 1; step <= count; ++step) {
        TdxBarItemLink* link = FItemLinks->GetShownLink(((start + step) % count + count) % count);
        TdxBarItemControl* control = link->GetControl();
        if (control != nullptr && control->CanSelect() && link->GetItem()->CanUseAccel(link) &&
            TdxBarItemLinks::MatchesAccel(link->GetCaption(), key, shift))
            return link;
    }
    return nullptr;
}

TdxBarItemLink* TCustomdxBarControl::GetLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* from, bool& notUnique)
{
    notUnique = false;
    TdxBarItemLink* link = FindLinkByAccel(key, shift, from);
    if (link == nullptr || link->GetItem() == nullptr || !link->GetItem()->GetEnabled())
        return nullptr;
    // Searches on from the first hit. If two items share a letter, the second search returns the
    // other one and notUnique is set, so the key only moves the selection between them; a single
    // match comes back to itself and may be executed.
    TdxBarItemLink* other = FindLinkByAccel(key, shift, link);
    notUnique = other != nullptr && other != link;
    return link;
}

void TCustomdxBarControl::ControlClicked(TdxBarItemControl* control)
{
    UpdateHint();
    // A press on empty space, on a disabled control or on one that cannot activate leaves the
    // selection alone; only the hint has gone.
    if (control == nullptr || !control->GetEnabled() || !control->CanActivate())
        return;
    SetSelectedControl(control);
    TcxObjectLinkGuard alive(this);
    if (!alive.Alive())
        return;
    // An item that hosts an editor is brought fully into view before the press reaches it, since
    // the press opens the editor in place.
    if (control->HasInPlaceWindow())
        MakeControlVisible(control);
    control->DoMouseDown(true, {});
}

TClass TCustomdxBarControl::GetAccessibilityHelperClass()
{
    RaiseAbstract();
}

TBitmap* TCustomdxBarControl::GetBackgroundBitmap()
{
    RaiseAbstract();
}

int TCustomdxBarControl::GetSeparatorSize()
{
    RaiseAbstract();
}

TdxBarBehaviorOptions TCustomdxBarControl::GetBehaviorOptions()
{
    // A child window takes its parent's options, so a whole chain of menus behaves like the bar it
    // started from.
    return FParentBarControl != nullptr ? FParentBarControl->GetBehaviorOptions() : kDefaultBarBehaviorOptions;
}

int TCustomdxBarControl::GetItemHeight(TdxBarItemControl*)
{
    return FTextHeight;
}

TFont* TCustomdxBarControl::GetFont()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr ? manager->GetFont() : TControl::GetFont();
}

bool TCustomdxBarControl::IsCustomizing()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr && manager->IsCustomizing();
}

bool TCustomdxBarControl::IsMainMenu()
{
    RaiseAbstract();
}

bool TCustomdxBarControl::IsShadowVisible()
{
    // Menus show their windows without the Visible property: the window itself is asked.
    return HasShadow() && HandleAllocated() && IsWindowVisible(Handle());
}

void TCustomdxBarControl::UpdateShadow(bool visible)
{
    if (!visible || !IsShadowVisible()) {
        if (FShadow != nullptr)
            FShadow->Hide();
        return;
    }
    // The shadow is made when it is first needed and only hidden afterwards, so showing the bar
    // again uses the same one.
    if (FShadow == nullptr)
        FShadow = std::make_unique<TdxBarShadow>(this);
    RECT bounds;
    ::GetWindowRect(Handle(), &bounds);
    FShadow->Show(bounds, GetParentItemRect());
}

int TCustomdxBarControl::GetBeginGroupIndent(TdxBarItemLink* link)
{
    // The first shown link gets no separator even if it begins a group, as there is nothing before
    // it to be separated from.
    if (link != nullptr && link->GetBeginGroup() && link->GetShownIndex() > 0)
        return GetSeparatorSize();
    return 0;
}

HRGN TCustomdxBarControl::GetItemRegion(TdxBarItemControl* control)
{
    TRect r;
    GetItemRect(control, r);
    // The caller owns the region and must delete it.
    return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
}

int TCustomdxBarControl::GetMinItemHeight()
{
    return GetPainter()->GetMinItemHeight();
}

TCustomControl* TCustomdxBarControl::GetChildBarControl()
{
    // Answers the window of the parent item, and only while that item's rectangle has an area; an
    // empty rectangle means there is no such item.
    return FParentItemRect.Right > FParentItemRect.Left && FParentItemRect.Bottom > FParentItemRect.Top
               ? FParentItemWindow
               : nullptr;
}

TdxBarPainter* TCustomdxBarControl::GetPainter()
{
    // The nearest painter wins: the window's own, then the parent bar's, so that a drop-down
    // matches the bar it came from, then the manager's. The shared base painter comes last, so a
    // bar without a manager can still be measured and drawn.
    if (FOwnPainter != nullptr)
        return FOwnPainter;
    if (FParentBarControl != nullptr)
        return FParentBarControl->GetPainter();
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && manager->GetPainter() != nullptr)
        return manager->GetPainter();
    return ClassInstanceAs<TdxBarPainter>(ClassOf<TdxBarPainter>());
}

int TCustomdxBarControl::GetPaintType()
{
    return IsVertical() ? kBarOrientationVertical : kBarOrientationHorizontal;
}

HBRUSH TCustomdxBarControl::GetBarBrush()
{
    return GetPainter()->GetBarBrush(this);
}

HBRUSH TCustomdxBarControl::GetSelectedBrush()
{
    return GetPainter()->GetCheckedBrush(this);
}

HBRUSH TCustomdxBarControl::GetPressedBrush()
{
    return GetPainter()->GetPressedBrush(this);
}

HBRUSH TCustomdxBarControl::GetHotBrush()
{
    return GetPainter()->GetHotBrush(this);
}

TClass TCustomdxBarControl::GetViewInfoClass()
{
    RaiseAbstract();
}

int TCustomdxBarControl::GetEmptyHeight()
{
    return GetPainter()->GetEmptyBarHeight();
}

int TCustomdxBarControl::GetEmptyWidth()
{
    return GetPainter()->GetEmptyBarWidth(this);
}

int TCustomdxBarControl::GetItemTextHeight()
{
    // Each item asks for this while the controls are made. The first request measures and the
    // others reuse the value; outside that pass it is measured anew, because the font may have
    // changed.
    if ((FState & bcsCreatingControls) == 0)
        return GetTextHeight();
    if (FCreationTextHeight < 0)
        FCreationTextHeight = GetTextHeight();
    return FCreationTextHeight;
}

int TCustomdxBarControl::GetTextHeight()
{
    return GetPainter()->GetTextHeight(GetCxCanvas());
}

bool TCustomdxBarControl::HasShadow()
{
    return GetPainter()->BarHasShadow(this);
}

void TCustomdxBarControl::HideAlone()
{
    // DoHide reads the flag and leaves the parent open, so it has to be set before the hiding
    // starts.
    FHideAlone = true;
    HideWithParentMenus();
}

bool TCustomdxBarControl::IsParentOf(TCustomdxBarControl* control)
{
    // Starts at the parent, so a window does not count as its own parent.
    for (TCustomdxBarControl* c = control != nullptr ? control->FParentBarControl : nullptr; c != nullptr;
         c = c->FParentBarControl)
        if (c == this)
            return true;
    return false;
}

bool TCustomdxBarControl::IsDockedNextTo()
{
    // True when the window touches an edge of the parent item and overlaps it along that edge. An
    // item from (100, 0) to (160, 22) and a window at left 100, top 22 touch; with the window at
    // top 24 they do not. Both rectangles must be in the same coordinates.
    const TRect p = FParentItemRect;
    if (p.Right <= p.Left || p.Bottom <= p.Top)
        return false;
    const TRect b{GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight()};
    const bool overlapX = p.Left < b.Right && b.Left < p.Right;
    const bool overlapY = p.Top < b.Bottom && b.Top < p.Bottom;
    return ((p.Bottom == b.Top || p.Top == b.Bottom) && overlapX) || ((p.Right == b.Left || p.Left == b.Right) && overlapY);
}

bool TCustomdxBarControl::IsWindowEnabledChain()
{
    if (!HandleAllocated())
        return false;
    for (HWND wnd = Handle(); wnd != nullptr; wnd = ::GetParent(wnd)) {
        if (!IsWindowEnabled(wnd))
            return false;
        // The climb ends at the first window that is not a child: a disabled owner of a popup does
        // not disable the popup.
        if ((GetWindowLong(wnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return true;
}

void TCustomdxBarControl::SetMarkState(int)
{
    RaiseAbstract();
}

// Tells whether a mouse message should be ignored: while customizing, without a window handle, or
// with the pointer outside the window. With checkPos a pointer still at the last recorded position
// counts too, as Windows also sends moves when the mouse has not moved.
bool TCustomdxBarControl::IsMouseInactive(bool checkPos)
{
    if (IsCustomizing())
        return true;
    POINT p;
    GetCursorPos(&p);
    if (checkPos && p == FLastMousePos)
        return true;
    if (!HandleAllocated())
        return true;
    TRect r;
    ::GetWindowRect(Handle(), &r);
    return !PtInRect(r, p);
}

void TCustomdxBarControl::PaintItemControl(TdxBarItemControl* control)
{
    // The paint flag turns away a control that asks for a repaint while it is being painted, and
    // an update of the manager turns away paints of a layout about to be replaced.
    if (FDestroying || control == nullptr || control->GetLink() == nullptr || control->GetItem() == nullptr ||
        control->GetHidden() || (FState & bcsPaintingItem) != 0 || IsManagerUpdating() || !HandleAllocated())
        return;
    FState |= bcsPaintingItem;
    HDC dc = GetDC(Handle());
    TCanvas* canvas = GetCanvas();
    // Draws at once, outside WM_PAINT, by lending the canvas a device context of the window. The
    // previous handle goes back before that context is released, on the error path too, or the
    // canvas would keep a dead one.
    HDC previous = canvas->GetHandle();
    canvas->SetHandle(dc);
    try {
        FCurrentBrush = GetBarBrush();
        DrawItemControl(control, FCanvas.get(), control->GetItemRect());
    } catch (...) {
        canvas->SetHandle(previous);
        ReleaseDC(Handle(), dc);
        FState &= ~bcsPaintingItem;
        throw;
    }
    canvas->SetHandle(previous);
    ReleaseDC(Handle(), dc);
    FState &= ~bcsPaintingItem;
}

void TCustomdxBarControl::SetDockingStyle(TdxBarDockingStyle value)
{
    if (FDockingStyle == value)
        return;
    FDockingStyle = value;
    // Dropped before the font message and the background update, so that neither works from the
    // bitmap of the former style.
    ClearBackgroundBitmap();
    Perform(CM_FONTCHANGED, 0, 0);
    UpdateBackground();
}

void TCustomdxBarControl::UpdateFont()
{
    RaiseAbstract();
}

void TCustomdxBarControl::ShowSelectedControl(TdxBarItemControl* control, TMouseButton button, TShiftState shift)
{
    if (control == nullptr)
        return;
    // Activation and selection both run item code that may destroy the window, so the guard is set
    // up before the first of them.
    TcxObjectLinkGuard alive(this);
    ActivateForKeyboard(control);
    if (button == mbRight) {
        TdxBarItemControl* selected = GetSelectedControl();
        if (selected != nullptr && selected->GetActive())
            selected->ControlInactivate(true);
        SetSelectedControl(control);
    } else if (control->BelongsToManager()) {
        // ActivateForKeyboard has just selected the control, so this normally holds, and a left
        // press switches it between active and inactive.
        if (control == GetSelectedControl()) {
            if (control->GetActive())
                control->ControlInactivate(true);
            else
                control->ControlActivate(true);
        }
        HotTrackControl(control);
    }
    if (!alive.Alive())
        return;
    // The customizing selection follows: a right click keeps a selection it falls into (unless an
    // item of it has several links), Shift adds or removes, a plain click selects only the link.
    TdxBarItemLink* link = control->GetLink();
    if (link == nullptr)
        return;
    // The link and the design controller are both asked, and either can report it as selected.
    const bool selected = link->IsSelected() || GetBarDesignController()->IsSelectedObject(link);
    // Operation 0 adds, 1 removes and 2 selects only this link; 2 is the plain click.
    int op = 2;
    if (button == mbRight) {
        bool complex = false;
        if (TdxBarManager* manager = GetBarManager(); manager != nullptr && selected) {
            std::vector<TObject*> selection;
            manager->GetSelectionList(selection);
            for (TObject* object : selection)
                if (IdxBarSelectableItem* selectable = AsBarSelectableItem(object))
                    complex = complex || selectable->IsComplex();
        }
        // A right click on a selected link adds what is already there and so keeps a multiple
        // selection for the menu. On an unselected link, or with a complex object in the
        // selection, it selects this link alone.
        op = !selected || complex ? 2 : 0;
    } else if (shift.Contains(ssShift) && !shift.Contains(ssCtrl)) {
        op = selected ? 1 : 0;
    }
    GetBarDesignController()->SelectObject(link, op);
}

// Return is sent to the window as if it had been typed, so an accelerator key runs an item on the
// same path as the keyboard. With byKeyOnly the item is selected and not executed, which is how a
// shared accelerator is handled.
void TCustomdxBarControl::SelectAndEnter(TdxBarItemControl* control, bool byKeyOnly)
{
    SetSelectedControl(control);
    if (!byKeyOnly && HandleAllocated())
        SendMessage(Handle(), WM_KEYDOWN, VK_RETURN, 0);
}

// Selects on behalf of a click or the keyboard: the old control is fully deactivated, the new one
// loses its hot mark and is told that it was activated. HotTrackControl is the counterpart for the
// pointer.
void TCustomdxBarControl::SetSelectedControl(TdxBarItemControl* control)
{
    if (!HandleAllocated() || FDestroying || control == GetSelectedControl())
        return;
    // ControlInactivate can close windows and run handlers, so the guard is asked before this
    // window is used again.
    TcxObjectLinkGuard alive(this);
    TdxBarItemControl* selected = GetSelectedControl();
    if (selected != nullptr && selected->GetActive()) {
        selected->ControlInactivate(true);
        if (!alive.Alive())
            return;
    }
    if (control != nullptr)
        control->SetHotTracked(false);
    SelectByKey(control);
    if (alive.Alive() && control != nullptr)
        ControlActivated(control);
}

void TCustomdxBarControl::HotTrackControl(TdxBarItemControl* control)
{
    if (!HandleAllocated() || FDestroying || control == GetSelectedControl())
        return;
    TdxBarItemControl* selected = GetSelectedControl();
    // With the focus inside a child window of the bar, the user is typing in the selected item's
    // editor, and passing over other items must not take it away.
    if (selected != nullptr && selected->HasInPlaceWindow() && GetFocus() != nullptr && GetFocus() != Handle() &&
        IsChild(Handle(), GetFocus()))
        return;
    TcxObjectLinkGuard alive(this);
    if (selected != nullptr && selected->GetActive()) {
        selected->ControlInactivate(false);
        if (!alive.Alive())
            return;
    }
    if (control != nullptr)
        control->SetHotTracked(true);
    SelectByKey(control);
    if (!alive.Alive())
        return;
    // Asks for the selection anew and does not use control: it may be null, and the calls above
    // may have changed the selection.
    if (TdxBarItemControl* now = GetSelectedControl())
        now->ControlActivate(false);
}

void TCustomdxBarControl::SelectByKey(TdxBarItemControl* control)
{
    if (control == GetSelectedControl())
        return;
    TdxBarItemControl* old = GetSelectedControl();
    // The link is stored and not the control, because controls are made anew when the bar is
    // rebuilt while links stay.
    FSelectedLink = GetControlLink(control);
    if ((GetBehaviorOptions() & bboKeyboardOwnsSelection) != 0)
        FKeyboardSelection = false;
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr)
        manager->SelectedItemControl = control;
    // Painted after FSelectedLink has changed, so that the old control is drawn as no longer
    // selected.
    if (old != nullptr)
        RepaintItem(old);
    if (control != nullptr)
        RepaintItem(control);
    else
        Screen()->SetCursor(crDefault);
    // The hint follows the selection; moving off every control starts the grace period.
    if (manager != nullptr && (control != nullptr || GetMarkState() == 0 || GetKind() == kBarKindMenu))
        UpdateBarHint(manager, true, {}, control);
}

void TCustomdxBarControl::RepaintItem(TdxBarItemControl*)
{
    RaiseAbstract();
}

void TCustomdxBarControl::DoRightClick(TdxBarItemControl* control)
{
    // While customizing a right click opens the link context menu of the link under it.
    if (!IsCustomizing())
        return;
    TdxBarManager* manager = GetBarManager();
    // The manager's selection, when it lies in this bar, goes before the control under the
    // pointer.
    if (manager != nullptr && manager->SelectedItemControl != nullptr && manager->SelectedItemControl->GetBarControl() == this)
        control = manager->SelectedItemControl;
    if (TdxBarItemLink* link = GetControlLink(control))
        GetBarDesignController()->ShowLinkPopup(this, link);
}

void TCustomdxBarControl::DrawBackground(HDC, const TRect&, HBRUSH, TColor)
{
    RaiseAbstract();
}

bool TCustomdxBarControl::ShowsBackground(HBRUSH brush, const TRect& r)
{
    // Answers whether the brush already lies under the whole of r, so that an item need not fill
    // it again. The remembered area is set while a TBackgroundShownScope lives, and a null brush
    // answers no.
    return brush != nullptr && brush == FBackgroundShownBrush && r.Left >= FBackgroundShownArea.Left &&
           r.Top >= FBackgroundShownArea.Top && r.Right <= FBackgroundShownArea.Right &&
           r.Bottom <= FBackgroundShownArea.Bottom;
}

bool TCustomdxBarControl::ShowsPlainBackground(HBRUSH brush, const TRect& r)
{
    return FBackgroundShownPlain && TCustomdxBarControl::ShowsBackground(brush, r);
}

TCustomdxBarControl::TBackgroundShownScope::TBackgroundShownScope(TCustomdxBarControl* bar, HBRUSH brush, bool plain)
    : FBar(bar), FPrevious(bar->FBackgroundShownBrush), FPreviousArea(bar->FBackgroundShownArea),
      FPreviousPlain(bar->FBackgroundShownPlain)
{
    // The former values are kept in the scope and put back by its destructor, so scopes may nest
    // and an error while painting cannot leave a stale claim behind.
    bar->FBackgroundShownBrush = brush;
    bar->FBackgroundShownArea = bar->GetClientRect();
    bar->FBackgroundShownPlain = plain;
}

TCustomdxBarControl::TBackgroundShownScope::~TBackgroundShownScope()
{
    FBar->FBackgroundShownBrush = FPrevious;
    FBar->FBackgroundShownArea = FPreviousArea;
    FBar->FBackgroundShownPlain = FPreviousPlain;
}

void TCustomdxBarControl::FillBackgroundRegion(HDC dc, HRGN region, HBRUSH brush)
{
    TdxBarClipScope clip(dc);
    // Narrows the present clip instead of replacing it; the scope object above puts the old clip
    // back.
    ExtSelectClipRgn(dc, region, RGN_AND);
    DrawBackground(dc, {0, 0, GetWidth(), GetHeight()}, brush, TColor(0x1FFFFFFF));
}

void TCustomdxBarControl::ClearBackgroundBitmap()
{
    FBackgroundBitmap->SetWidth(0);
    FBackgroundBitmap->SetHeight(0);
}

bool TCustomdxBarControl::UpdateDoubleBuffered()
{
    TdxBarManager* manager = GetBarManager();
    const bool value = IsDoubleBufferedByOwner() || (manager != nullptr && manager->IsOtherManagerCustomizing());
    SetDoubleBuffered(value);
    return value;
}

void TCustomdxBarControl::HideWithParentMenus()
{
    // Hiding changes the activation and the focus, and the loss of focus asks for hiding again
    // through WM_KILLFOCUS. The flag ends that circle.
    if ((FState & bcsHiding) != 0)
        return;
    FState |= bcsHiding;
    TcxObjectLinkGuard alive(this);
    DoHide();
    // When the window was destroyed by hiding, its flags are gone with it and must not be written.
    if (alive.Alive())
        FState &= ~bcsHiding;
}

int TCustomdxBarControl::GetKind()
{
    RaiseAbstract();
}

void TCustomdxBarControl::MouseLeave()
{
    FLastMousePos = {-1, -1};
    TdxBarManager* manager = GetBarManager();
    // Only the bar the manager holds as hot is told that the pointer left. LeaveBar can run both
    // on WM_DESTROY and before it, and the second call finds nothing left to do.
    if (manager != nullptr && manager->HotBarControl == this) {
        manager->ClearHotBarControl(this);
        MouseLeaveBar();
    }
}

void TCustomdxBarControl::DblClickOnControl(TdxBarItemControl* control)
{
    // A submenu opens on the first press, so a double click has nothing to add.
    if (control != nullptr && !control->IsSubMenuItem())
        control->DblClick();
}

// --- Non-virtual operations -----------------------------------------------------------------------

TdxBarItemControl* TCustomdxBarControl::GetSelectedControl() const
{
    // A selected link whose control has been destroyed gives nullptr, so a selection must not be
    // taken as proof of a control.
    return FSelectedLink != nullptr ? FSelectedLink->GetControl() : nullptr;
}

TdxBarItemControl* TCustomdxBarControl::ItemControlAtPos(const TPoint& p)
{
    if (IsCustomizing() && !AllowCustomizing())
        return nullptr;
    // Asked twice at every pointer move for the same point (the hit test, then the move): the
    // answer is kept while no control's bounds and no bar's list of controls changed.
    const unsigned generation = TdxBarItemControlViewInfo::LayoutGeneration();
    if (FLastHit.Known && FLastHit.Generation == generation && FLastHit.Point == p && FLastHit.ViewInfo == FViewInfo.get())
        return FLastHit.Control;
    TdxBarItemControl* found = nullptr;
    for (int i = 0; i < FViewInfo->GetItemControlViewInfoCount() && found == nullptr; ++i) {
        TdxBarItemControlViewInfo* info = FViewInfo->GetItemControlViewInfo(i);
        const TRect b = info->GetBounds();
        // The right and bottom edges lie outside, so neighbours that share an edge do not both
        // match: bounds from 10 to 30 take X from 10 to 29. Where bounds overlap, the first entry
        // wins.
        if (p.X >= b.Left && p.X < b.Right && p.Y >= b.Top && p.Y < b.Bottom)
            found = info->GetControl();
    }
    // A miss is kept as well, so a pointer over empty space does not repeat the whole search.
    FLastHit = {true, generation, p, FViewInfo.get(), found};
    return found;
}

void TCustomdxBarControl::SetIsActive(bool value)
{
    UpdateHint();
    // An unchanged value does nothing, with one exception: while customizing, deactivation goes
    // through even for an inactive bar, because it also clears the bar's selected link.
    if ((value != FIsActive && CanActivate()) || (!value && IsCustomizing()))
        DoSetIsActive(value);
}

void TCustomdxBarControl::SetChildBarControl(TCustomdxBarControl* value)
{
    if (FChildBarControl == value)
        return;
    FChildBarControl = value;
    // The two setters complete each other. SetChildBarControl(B) on A calls SetParentBarControl(A)
    // on B, which finds A already pointing at B and stops. Passing nullptr clears this side only.
    if (value != nullptr && value->FParentBarControl != this)
        value->SetParentBarControl(this);
}

void TCustomdxBarControl::SetParentBarControl(TCustomdxBarControl* value)
{
    if (FParentBarControl == value)
        return;
    FParentBarControl = value;
    if (value != nullptr && value->FChildBarControl != this)
        value->SetChildBarControl(this);
}

TCustomdxBarControl* TCustomdxBarControl::GetParentInChain()
{
    // A bar inside a popup whose parent lies outside that popup starts a chain of its own, so
    // walks up the chain stop at the popup's border.
    if (FParentBarControl != nullptr && IsInsidePopup() && !FParentBarControl->IsInsidePopup())
        return nullptr;
    return FParentBarControl;
}

void TCustomdxBarControl::SetMouseInside(int value)
{
    if (value == FMouseInside || IsCustomizing())
        return;
    const int old = FMouseInside;
    FMouseInside = value;
    MouseInsideChanged(old);
}

void TCustomdxBarControl::LeaveKeyboardMode()
{
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && manager->KeyboardActiveObject == this)
        RestoreActiveObject();
}

void TCustomdxBarControl::RebuildBar(bool recreateControls)
{
    if (FDestroying || !HandleAllocated() ||
        (FState & (bcsCreatingControls | bcsDestroyingControls | bcsRebuilding)) != 0)
        return;
    // The rebuild is only noted here, as the manager's update may bring more changes that would
    // make it out of date.
    if (IsManagerUpdating()) {
        FRebuildPending = true;
        return;
    }
    FState |= bcsRebuilding;
    TdxBarItemLink* remembered = nullptr;
    TdxBarManager* manager = GetBarManager();
    if (IsCustomizing()) {
        if (manager != nullptr && manager->SelectedItemControl != nullptr &&
            manager->SelectedItemControl->GetBarControl() == this) {
            // The link is remembered because the control is about to be destroyed; the same link
            // may have a new control afterwards.
            remembered = manager->SelectedItemControl->GetLink();
            manager->SelectedItemControl = nullptr;
        }
        FSelectedLink = nullptr;
    }
    try {
        DoRebuildBar(recreateControls);
    } catch (...) {
        FState &= ~bcsRebuilding;
        throw;
    }
    FState &= ~bcsRebuilding;
    // If the link got no control this time, the call passes nullptr and the bar ends up without a
    // selection.
    if (remembered != nullptr)
        SetSelectedControl(remembered->GetControl());
}

void TCustomdxBarControl::ShowNoActivate()
{
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    // An item's hosted window is shown and hidden explicitly along with the bar.
    if (TdxBarItemControl* selected = GetSelectedControl())
        selected->ShowHostedWindow(true);
}

void TCustomdxBarControl::HideNoActivate()
{
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (TdxBarItemControl* selected = GetSelectedControl())
        selected->ShowHostedWindow(false);
}

void TCustomdxBarControl::GetJoinEdgeRect(bool offset, TRect& r)
{
    r = {};
    if (!IsDockedNextTo())
        return;
    const TRect p = FParentItemRect;
    const TRect b{GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight()};
    const bool horizontal = (p.Bottom == b.Top || p.Top == b.Bottom) && p.Left < b.Right && b.Left < p.Right;
    // Worked along the touching edge and across it. Along: from one pixel inside the item's start
    // (at least one inside the window's) to one pixel inside the item's end, clipped to the window.
    const int itemStart = horizontal ? p.Left : p.Top, itemEnd = horizontal ? p.Right : p.Bottom;
    const int windowStart = horizontal ? b.Left : b.Top, windowEnd = horizontal ? b.Right : b.Bottom;
    const bool nearSide = horizontal ? p.Bottom == b.Top : p.Right == b.Left;
    // The strip lies on the window's first pixel row or column at the near side, and on the last
    // one at the far side. With offset it moves one pixel outwards, onto the parent item.
    int across = nearSide ? 0 : (horizontal ? GetHeight() : GetWidth()) - 1;
    if (offset)
        across += nearSide ? -1 : 1;
    // An item from (100, 0) to (160, 22) over a window at left 100, top 22 gives from = 1 and to =
    // 59, so r is {1, 0, 59, 1}. With offset it becomes {101, 21, 159, 22} in the coordinates of
    // the window's own position.
    const int from = std::max(itemStart + 1, windowStart + 1) - windowStart;
    const int to = std::min(itemEnd - 1, windowEnd) - windowStart;
    r = horizontal ? TRect{from, across, to, across + 1} : TRect{across, from, across + 1, to};
    if (offset)
        OffsetRect(r, GetLeft(), GetTop());
}

void TCustomdxBarControl::GetItemControlRect(TdxBarItemControl* control, TRect& r)
{
    r = control != nullptr ? control->GetItemRect() : TRect{};
}

bool TCustomdxBarControl::ContainsControl(TdxBarItemControl* control)
{
    if (control == nullptr || FItemLinks == nullptr)
        return false;
    for (int i = 0; i < FItemLinks->Count(); ++i)
        if (FItemLinks->GetLink(i)->GetControl() == control)
            return true;
    return false;
}

// Not only a question: when the selected control is enabled and wants the key, it also receives it
// here, and the caller must not handle the key again.
bool TCustomdxBarControl::ChildWantsKey(Word key)
{
    TdxBarItemControl* selected = GetSelectedControl();
    if (selected == nullptr || !selected->GetEnabled() || !selected->WantsKey(key))
        return false;
    selected->KeyDown(key);
    return true;
}

void TCustomdxBarControl::SetHotLink(TdxBarItemLink* link, const TPoint& p, TShiftState shift)
{
    if (link != FHotLink) {
        // The old control hears of the leave before the new one hears of the entry, so two
        // controls do not count as hot at once.
        if (TdxBarItemControl* old = GetLinkControl(FHotLink))
            old->MouseLeave();
        FHotLink = link;
        if (TdxBarItemControl* now = GetLinkControl(link))
            now->MouseEnter(shift, p);
    }
    // The control is fetched again, since entering it may have changed which control the link has.
    if (TdxBarItemControl* now = GetLinkControl(link))
        now->MouseMove(shift, p);
}

void TCustomdxBarControl::UpdateHint()
{
    // Activation and clicks take the hint away.
    UpdateBarHint(GetBarManager(), false, {}, nullptr);
}

// Clears what this window still holds of a control that is going away. FPressedControl is a bare
// pointer and would dangle; the two links outlive the control but must not stay hot or selected
// without it.
void TCustomdxBarControl::ItemControlDestroyed(TdxBarItemControl* control)
{
    BarHintObjectDestroyed(GetBarManager(), control);
    TdxBarItemLink* link = control->GetLink();
    if (FPressedControl == control)
        FPressedControl = nullptr;
    if (link != nullptr && FHotLink == link)
        FHotLink = nullptr;
    if (link != nullptr && FSelectedLink == link)
        FSelectedLink = nullptr;
    if (control->GetViewInfo() != nullptr)
        FViewInfo->RemoveItemControlViewInfo(control->GetViewInfo());
}

void TCustomdxBarControl::DropSelection()
{
    // Forgets the link without repainting, without deactivating its control and without telling
    // the manager.
    FSelectedLink = nullptr;
}

void TCustomdxBarControl::SelectNextBar(bool forward)
{
    // The move starts from the outermost window of the chain: from within an open menu, Ctrl+Tab
    // goes to the toolbar next to the one the menu belongs to.
    TCustomdxBarControl* root = this;
    while (root->GetParentInChain() != nullptr)
        root = root->GetParentInChain();
    if (root->GetKind() != kBarKindToolbar)
        return;
    auto* toolbar = dynamic_cast<TdxBarControl*>(root);
    TdxBar* start = toolbar != nullptr ? toolbar->GetBar() : nullptr;
    if (start == nullptr || start->GetBarManager() == nullptr)
        return;
    TdxBarControl* next = NextKeyboardToolbar(start, forward);
    if (next == nullptr || next == root)
        return;
    // The old bar gives up the keyboard first. Otherwise the next bar would remember it as its
    // predecessor and hand the keyboard back to it in the end.
    root->LeaveKeyboardMode();
    next->ActivateForKeyboard(next->SelectableLink(-1, 1, false)->GetControl());
}

// The next selectable shown link from index from (exclusive) in direction step; with wrap it
// continues at the other end.
TdxBarItemLink* TCustomdxBarControl::SelectableLink(int from, int step, bool wrap)
{
    if (FItemLinks == nullptr)
        return nullptr;
    const int count = FItemLinks->GetShownLinkCount();
    for (int n = 1; n <= count; ++n) {
        int i = from + n * step;
        if (i < 0 || i >= count) {
            if (!wrap)
                return nullptr;
            // With four links, index 4 wraps to 0 and index -1 to 3. The second addition is needed
            // because the remainder of a negative number is negative in C++.
            i = (i % count + count) % count;
        }
        TdxBarItemLink* link = FItemLinks->GetShownLink(i);
        if (link->GetControl() != nullptr && link->GetControl()->CanSelect())
            return link;
    }
    return nullptr;
}

// --- Messages ---------------------------------------------------------------------------------------

void TCustomdxBarControl::WndProc(TMessage& message)
{
    // Kept for MouseDown, which looks up whether the press came as a double click and may turn the
    // copy into a plain press.
    FCurrentMessage = message;
    // A bar window outside the active chain takes no mouse input, on its frame either, while
    // another chain is active.
    if ((message.Msg >= WM_NCMOUSEMOVE && message.Msg <= WM_NCMBUTTONDBLCLK) && !IsInActiveChain())
        return;
    switch (message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        if (!IsInActiveChain())
            return;
        break;
    default: break;
    }
    switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
        TCustomControl::WndProc(message);
        // The shadow follows the window: laid out again, shown or hidden with it.
        if (!FDestroying && ((FShadow != nullptr && FShadow->GetVisible()) || IsShadowVisible()))
            UpdateShadow(true);
        return;
    case WM_SETFOCUS: {
        // The bar window keeps the focus only on the way to the editor it holds, and never
        // becomes its form's focused control: the form would hand the focus back to it.
        TdxBarItemControl* selected = GetSelectedControl();
        if (selected != nullptr && selected->HasInPlaceWindow())
            DefaultHandler(&message);
        else
            PassFocusOn();
        return;
    }
    case WM_NCACTIVATE:
        // The form's caption stays active with its bar window, whose frame always draws active.
        if (message.WParam == 1 && !IsCustomizing())
            if (HWND parent = ::GetParent(Handle()))
                SendMessage(parent, WM_NCACTIVATE, 1, 0);
        message.WParam = 1;
        break;
    case WM_KILLFOCUS:
        TCustomControl::WndProc(message);
        // A zero WParam means that no window of this thread takes the focus, as when the user
        // changes to another program; the menus close then.
        if (message.WParam == 0)
            HideWithParentMenus();
        return;
    case WM_MOUSEACTIVATE:
        TCustomControl::WndProc(message);
        // A click on the bar does not activate its window, so the form below keeps its activation
        // and its focused control.
        message.Result = MA_NOACTIVATE;
        return;
    // Paint covers the background itself; erasing it first would only make the window flicker.
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_CAPTURECHANGED:
        TCustomControl::WndProc(message);
        // Whatever ends the capture also ends an armed drag. LButtonUpMessage relies on this, and
        // CheckDragStart clears FDragPending before it releases the capture so that the dragged
        // item survives this point.
        if (FDragPending) {
            DraggingItem = nullptr;
            DraggingLink = nullptr;
            FDragPending = false;
        }
        FPressedControl = nullptr;
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // While a release is due to be swallowed, the presses before it are swallowed too, so that
        // no press is left without its release.
        if (FIgnoreNextButtonUp)
            return;
        break;
    case WM_LBUTTONUP: LButtonUpMessage(message); return;
    case WM_MOUSEMOVE: {
        TcxObjectLinkGuard alive(this);
        TCustomControl::WndProc(message);
        // The position is recorded after the move was handled. Done earlier, it would make
        // IsMouseInactive(true) take each move for a pointer at rest.
        if (alive.Alive()) {
            const TPoint p = LParamToPoint(message.LParam);
            TrackMousePosition(KeysToShiftState(Word(message.WParam)), p.X, p.Y);
        }
        return;
    }
    case WM_KEYDOWN: {
        TcxObjectLinkGuard alive(this);
        TCustomControl::WndProc(message);
        // The inherited handling runs first and may destroy the window, for example through a key
        // handler.
        if (alive.Alive())
            KeyDownMessage(message);
        return;
    }
    case WM_SETCURSOR:
        // Only the bar's own client area takes its cursor; frames and child windows go on to the
        // inherited handling.
        if (LOWORD(message.LParam) == HTCLIENT && HWND(message.WParam) == Handle()) {
            ::SetCursor(Screen()->GetCursors(GetCursor()));
            message.Result = 1;
            return;
        }
        break;
    case WM_DESTROY:
        // The window can be destroyed while the object lives on, as when its handle is made again.
        // The destructor does its own clearing.
        if (!FDestroying) {
            if (FMarkState != 0)
                SetMarkState(0);
            LeaveBar();
        }
        break;
    case WM_USER + 1: RepaintBar(); return;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // An in-place editor takes the painter's edit colours, not the bar window's.
        if (TdxBarEditControl* edit = EditControlWithEditor(FItemLinks, reinterpret_cast<HWND>(message.LParam))) {
            message.Result = reinterpret_cast<LRESULT>(edit->ColorEditor(reinterpret_cast<HDC>(message.WParam)));
            return;
        }
        break;
    case WM_COMMAND:
        // An in-place editor is a bare child window: its notifications go back to it reflected.
        if (HWND child = reinterpret_cast<HWND>(message.LParam);
            child != nullptr && FindControl(child) == nullptr && IsChild(Handle(), child)) {
            message.Result = SendMessage(child, CN_COMMAND, message.WParam, message.LParam);
            return;
        }
        break;
    default: break;
    }
    TCustomControl::WndProc(message);
}

// The bar window never keeps the focus. While the user customizes, the customizing dialog takes
// it; the bar stays above the dialog meanwhile, as the focus change would bring the dialog up.
// Otherwise the focus goes back to the manager's owner window.
void TCustomdxBarControl::PassFocusOn()
{
    const auto& dialogWindow = BarOwnerWindowHandlers().CustomizingDialogWindow;
    if (HWND dialog = IsCustomizing() && dialogWindow ? dialogWindow() : nullptr) {
        constexpr UINT kKeepPlace = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
        TcxObjectLinkGuard alive(this);
        SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
        ::SetFocus(dialog);
        // Changing the focus runs other windows' handlers, after which this window or its handle
        // may be gone. The topmost state is taken back only if both are still there.
        if (alive.Alive() && HandleAllocated())
            SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
        return;
    }
    TdxBarManager* manager = GetBarManager();
    TWinControl* owner = manager != nullptr ? manager->GetOwnerControl() : nullptr;
    // A hidden owner cannot usefully hold the focus; the next window in the Z order gets it
    // instead.
    if (owner != nullptr && owner->HandleAllocated() && IsWindowVisible(owner->Handle()))
        ::SetFocus(owner->Handle());
    else if (HWND next = GetWindow(Handle(), GW_HWNDNEXT))
        ::SetFocus(next);
}

void TCustomdxBarControl::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard alive(this);
    TCustomControl::MouseDown(button, shift, x, y);
    if (!alive.Alive())
        return;
    const TPoint p{x, y};
    if (button == mbLeft)
        FMouseDownState = true;
    TdxBarItemControl* control = ItemControlAtPos(p);
    // A press can arrive without a move before it, for example when the window opens under the
    // pointer. The entry is then made up for here, so that the link under the pointer is hot
    // before the press is handled.
    if (FLastMousePos.X == -1 && FLastMousePos.Y == -1)
        MouseEnterBar(shift, p, control);
    if (!alive.Alive())
        return;
    // Only a double click on the control already selected, and one that wants it, is passed on as
    // such; any other is handled as a further press below.
    if (shift.Contains(ssDouble) && control != nullptr && control == GetSelectedControl() && control->WantsDblClick()) {
        DblClickOnControl(control);
        return;
    }
    if (FCurrentMessage.Msg == WM_LBUTTONDBLCLK)
        FCurrentMessage.Msg = WM_LBUTTONDOWN;
    else if (FCurrentMessage.Msg == WM_RBUTTONDBLCLK)
        FCurrentMessage.Msg = WM_RBUTTONDOWN;
    else if (FCurrentMessage.Msg == WM_MBUTTONDBLCLK)
        FCurrentMessage.Msg = WM_MBUTTONDOWN;
    // Set before the press is handled, because the calls below already look at it to keep the
    // selection still while the button is down.
    if (button == mbLeft && control != nullptr)
        FPressedControl = control;
    MouseDownOnControl(button, shift, PtInRect(GetClientRect(), p), control, p);
}

bool TCustomdxBarControl::CheckDragStart(const TPoint& p)
{
    if (!FDragPending)
        return false;
    // The press point sits in the middle of the system's drag rectangle. With a drag width of 4
    // and a press at X = 50, positions 48 to 52 still count as a click and 53 starts the drag.
    const int halfX = GetSystemMetrics(SM_CXDRAG) / 2, halfY = GetSystemMetrics(SM_CYDRAG) / 2;
    const TRect threshold{FDragStartPoint.X - halfX, FDragStartPoint.Y - halfY, FDragStartPoint.X + halfX + 1,
                          FDragStartPoint.Y + halfY + 1};
    if (PtInRect(threshold, p))
        return false;
    // Must come before ReleaseCapture: the WM_CAPTURECHANGED it causes would otherwise clear
    // DraggingItem and DraggingLink.
    FDragPending = false;
    ReleaseCapture();
    if (TdxBarItemControl* control = GetLinkControl(DraggingLink))
        control->ControlInactivate(true);
    ++DragStartCount;
    // The manager's drag takes over while the button is still held (it is not when the press
    // came without the mouse, as a message alone).
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && (GetKeyState(VK_LBUTTON) & 0x8000) != 0) {
        // Copied and cleared before the call, which may run the whole drag before it returns and
        // could meet a new press on the way.
        TdxBarItem* item = DraggingItem;
        TdxBarItemLink* link = DraggingLink;
        DraggingItem = nullptr;
        DraggingLink = nullptr;
        // The drag starts from the point of the press and not from where the pointer is now, so
        // the distance already covered counts.
        const TPoint origin = ClientToScreen(FDragStartPoint);
        manager->DoDragItem(item, link, &origin);
    }
    return true;
}

void TCustomdxBarControl::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard alive(this);
    TCustomControl::MouseMove(shift, x, y);
    if (!alive.Alive() || FDestroying)
        return;
    const TPoint p{x, y};
    // A move that started a drag is used up and must not change the selection as well.
    if (CheckDragStart(p))
        return;
    TdxBarItemControl* control = ItemControlAtPos(p);
    // A first move over the window counts as the entry; after it the position is recorded by
    // TrackMousePosition.
    if (FLastMousePos.X == -1 && FLastMousePos.Y == -1 && !IsMouseInactive(true))
        MouseEnterBar(shift, p, control);
    if (alive.Alive())
        MouseMoveOnControl(shift, p, control);
}

void TCustomdxBarControl::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard alive(this);
    TCustomControl::MouseUp(button, shift, x, y);
    if (!alive.Alive())
        return;
    const TPoint p{x, y};
    MouseUpOnControl(button, shift, PtInRect(GetClientRect(), p), ItemControlAtPos(p), p);
}

void TCustomdxBarControl::LButtonUpMessage(TMessage& message)
{
    if (FIgnoreNextButtonUp) {
        // Set elsewhere for a press that was already dealt with; exactly one release is swallowed.
        FIgnoreNextButtonUp = false;
        return;
    }
    TcxObjectLinkGuard alive(this);
    TCustomControl::WndProc(message);
    if (!alive.Alive())
        return;
    if (FDragPending) {
        // The button went up before the threshold was passed. Releasing the capture sends
        // WM_CAPTURECHANGED, which forgets the armed drag.
        ReleaseCapture();
        return;
    }
    // Copied first, because ReleaseCapture leads to WM_CAPTURECHANGED, which sets FPressedControl
    // to null.
    TdxBarItemControl* pressed = FPressedControl;
    if (pressed != nullptr)
        ReleaseCapture();
    // A menu command that keeps its menu open (CloseSubMenuOnClick off) leaves it open on release.
    auto* pressedButton = dynamic_cast<TdxBarButtonControl*>(pressed);
    const bool keepOpen =
        pressedButton != nullptr && GetPaintType() == kBarOrientationMenu && !pressedButton->CanSelectNonEdit();
    const TPoint p = LParamToPoint(message.LParam);
    if (PtInRect(GetClientRect(), p) && FIsActive) {
        TdxBarItemControl* control = ItemControlAtPos(p);
        if (!IsCustomizing() && control != nullptr && control->CanActivate()) {
            TdxBarItemControl* selected = GetSelectedControl();
            // What counts is that the release falls on the selected control, not that the press
            // did, so a press can be dragged along a menu and released on another entry.
            if (control->GetEnabled() && control == selected) {
                // A release on a disabled item of a toolbar closes what is open, unless the
                // selected button shows itself pressed.
                control->ControlClick(true);
            } else if (!control->GetEnabled() && control != selected && GetKind() == kBarKindToolbar) {
                auto* button = dynamic_cast<TdxBarButtonControl*>(selected);
                if (button == nullptr || !button->IsPressedLook())
                    HideWithParentMenus();
            }
        }
    }
    if (!alive.Alive())
        return;
    FMouseDownState = false;
    // The click above may have destroyed the pressed control, so the pointer is only compared with
    // null here and not used.
    if (pressed != nullptr && !keepOpen && IsLiveBarControl(this))
        HideWithParentMenus();
}

void TCustomdxBarControl::KeyDownMessage(TMessage& message)
{
    if (gActiveChainHead == nullptr)
        return;
    Word key = Word(message.WParam);
    const bool shiftDown = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool ctrlDown = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // The code below thinks of a bar as running from left to right. On a vertically docked bar the
    // arrows are exchanged, so Down acts as Right and moves to the next item, while Right acts as
    // Down and reaches the selected item.
    if (IsVerticalDocked()) {
        switch (key) {
        case VK_LEFT: key = VK_UP; break;
        case VK_UP: key = VK_LEFT; break;
        case VK_RIGHT: key = VK_DOWN; break;
        case VK_DOWN: key = VK_RIGHT; break;
        default: break;
        }
        message.WParam = key;
    }
    // In a menu the items lie below one another: Up and Down are turned into Left and Right so
    // that one branch walks both kinds of bar, and the real Left and Right do nothing here.
    if (GetKind() == kBarKindMenu) {
        if (key == VK_LEFT || key == VK_RIGHT)
            return;
        if (key == VK_UP)
            key = VK_LEFT;
        else if (key == VK_DOWN)
            key = VK_RIGHT;
    }
    bool fromTab = false;
    if (key == VK_TAB) {
        if (ctrlDown) {
            SelectNextBar(!shiftDown);
            return;
        }
        // Tab moves like an arrow, with Shift backwards; fromTab lets it also enter an editor it
        // lands on.
        key = shiftDown ? VK_LEFT : VK_RIGHT;
        fromTab = true;
    }
    TcxObjectLinkGuard alive(this);
    const int selectedIndex = FItemLinks != nullptr && FSelectedLink != nullptr ? FItemLinks->ShownIndexOf(FSelectedLink) : -1;
    switch (key) {
    case VK_END:
    case VK_HOME: {
        // The start lies just outside the shown links: -1 going up finds the first selectable one,
        // and the count going down finds the last.
        TdxBarItemLink* link = key == VK_HOME ? SelectableLink(-1, 1, false)
                                              : SelectableLink(FItemLinks != nullptr ? FItemLinks->GetShownLinkCount() : 0, -1, false);
        if (link != nullptr)
            SetSelectedControl(link->GetControl());
        return;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        const int step = key == VK_RIGHT ? 1 : -1;
        const int from = selectedIndex >= 0 ? selectedIndex
                                            : (step > 0 ? -1 : (FItemLinks != nullptr ? FItemLinks->GetShownLinkCount() : 0));
        // With a selection the walk wraps around: after the last link comes the first. Without one
        // both arrows go to the first selectable link, the left one too.
        TdxBarItemLink* link = selectedIndex >= 0 || step > 0 ? SelectableLink(from, step, true) : SelectableLink(-1, 1, false);
        if (link != nullptr)
            SetSelectedControl(link->GetControl());
        if (!alive.Alive())
            return;
        TdxBarItemControl* selected = GetSelectedControl();
        // Tabbing onto an item with an in-place window opens it for typing, whereas the arrow keys
        // only select it.
        if (fromTab && selected != nullptr && selected->HasInPlaceWindow() && (link != nullptr || step < 0))
            selected->MouseDownClick(false, {});
        return;
    }
    case VK_RETURN: {
        if (TdxBarItemControl* selected = GetSelectedControl())
            selected->MouseDownClick(false, {});
        return;
    }
    case VK_F10:
        if (TdxBarManager* manager = GetBarManager(); manager != nullptr && manager->FUseF10ForMenu) {
            // A zero key tells later handlers that the key was used up, so it does not also open
            // the menu that is being closed.
            message.WParam = 0;
            HideWithParentMenus();
        }
        return;
    case VK_MENU:
        message.WParam = 0;
        HideWithParentMenus();
        return;
    default: break;
    }
    // The selected control is offered the key before it is tried as an accelerator, so an item
    // that takes letters keeps them.
    if (ChildWantsKey(key))
        return;
    // Mode 2 turns the virtual key into its unshifted character. Only digits and the letters A to
    // Z go on to the accelerator search.
    const UINT ch = MapVirtualKey(key, 2);
    if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')))
        return;
    bool notUnique = false;
    TdxBarItemLink* link = GetLinkByAccel(Word(ch), KeyDataToShiftState(Longint(message.LParam)), FSelectedLink, notUnique);
    // A letter shared by several items only selects the next of them; a unique one is executed at
    // once.
    if (link != nullptr && link->GetControl() != nullptr)
        SelectAndEnter(link->GetControl(), notUnique);
}

void TCustomdxBarControl::Resize()
{
    TCustomControl::Resize();
    // Only popup windows are handed to the painter, which may adapt the window to its new size; a
    // docked bar keeps a plain rectangle.
    if (IsPopupWindow() && HandleAllocated())
        GetPainter()->AfterResize(Handle(), {0, 0, GetWidth(), GetHeight()}, true);
}

void TCustomdxBarControl::Paint()
{
    // Set before anything is drawn, as PaintItemControl does too, because items are painted with
    // the current brush.
    FCurrentBrush = GetBarBrush();
    TdxBarPainter* painter = GetPainter();
    painter->DrawBarControlBackground(this);
    if (FItemLinks == nullptr)
        return;
    // Tells the items which brush already lies beneath them. A skinned background is not one
    // brush, so null is given and ShowsBackground then answers no.
    TBackgroundShownScope shown(this, painter->UsesSkin() ? nullptr : FCurrentBrush,
                                painter->FillsBarControlBackground());
    for (int i = 0; i < FItemLinks->GetShownLinkCount(); ++i) {
        TdxBarItemControl* control = FItemLinks->GetShownLink(i)->GetControl();
        // Links that did not fit in the layout have an empty rectangle and are passed over.
        if (control != nullptr && !control->GetHidden() && control->GetItemRect().Right > control->GetItemRect().Left)
            DrawItemControl(control, FCanvas.get(), control->GetItemRect());
    }
}

void TCustomdxBarControl::UpdateCanvasFont()
{
    if ((FState & bcsUpdatingFont) != 0)
        return;
    // Setting the canvas font can report a font change that leads back here; the flag stops the
    // second round.
    FState |= bcsUpdatingFont;
    if (IsVertical()) {
        LOGFONT lf{};
        GetObject(GetFont()->GetHandle(), sizeof(lf), &lf);
        // The angle is in tenths of a degree, so -900 is a quarter turn clockwise: the text of a
        // vertical bar runs from top to bottom.
        lf.lfEscapement = lf.lfOrientation = -900;
        lf.lfOutPrecision = 7;
        GetCanvas()->GetFont()->SetHandle(CreateFontIndirect(&lf));
    } else {
        GetCanvas()->GetFont()->Assign(GetFont());
    }
    FState &= ~bcsUpdatingFont;
}
