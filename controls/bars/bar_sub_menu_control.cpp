/*
 * Runs the popup window of a bar menu, from filling and placing it to scrolling, painting and
 * closing it. Show picks the animation and ShowMenuWindow creates the window; CreateWnd settles
 * the recent-item count, the layout and the position while nothing is visible yet. Drawing and
 * scrolling rest on FTopIndex and the item rectangles CalcLayout works out, so a new top index
 * needs a new layout. Handlers and keys can free the menu on the way, so methods that call out
 * hold a TcxObjectLinkGuard and test it before going on. Whether menus show all their items is one
 * flag shared by all of them.
 */
#include "controls/bars/bar_sub_menu_control.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_accessibility_helpers.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_menu_animation.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/object_links.h"
#include "platform/classes/class_cast.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <random>

IMPLEMENT_CLASS(TdxBarSubMenuControl)

namespace
{
// Shared by all menus: once one is expanded, those opened from it come up in full too, until a
// menu is activated while no bar is active (see DoSetIsActive).
bool gFullMenus = false;

int DefaultAnimationRandom()
{
    static std::minstd_rand engine{std::random_device{}()};
    return int(engine() % 100);
}

bool IsKeyPressed(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

TPoint CursorInClient(TWinControl* control)
{
    POINT p;
    GetCursorPos(&p);
    return control->ScreenToClient(p);
}

IdxBarSubMenuOwner* SubMenuOwnerOf(TdxBarItemLinks* links)
{
    if (links == nullptr || links->GetLinksOwner() == nullptr)
        return nullptr;
    // Asked about fifteen times an opening; a cross-cast costs far more than a class test, so the
    // two owners the bars know are tried first.
    TObject* object = links->GetLinksOwner()->GetLinksOwnerObject();
    if (auto* popup = ClassCast<TdxBarCustomPopupMenu>(object))
        return popup;
    if (auto* subItem = ClassCast<TCustomdxBarSubItem>(object))
        return subItem;
    // Other owners are asked for the interface by a cross-cast; one that has no menu interface
    // gives null, which the callers test for.
    return dynamic_cast<IdxBarSubMenuOwner*>(links->GetLinksOwner());
}
} // namespace

bool GetFullMenusFlag()
{
    return gFullMenus;
}

void SetFullMenusFlag(bool value)
{
    gFullMenus = value;
}

// The input is the corner where the menu would like to open. An owner width means it opens beside
// an item, an owner height below or above one, and neither means it opens at a point. Each edge
// works on the values the edges before it have corrected, so the order of the steps counts.
TdxSubMenuPlacement CalcSubMenuPlacement(const TdxSubMenuPlacementInput& in)
{
    const TRect& a = in.WorkArea;
    int l = in.Left, t = in.Top, w = in.Width, h = in.Height;
    TdxSubMenuPlacement out;
    // Right edge.
    if (a.Right < l + w) {
        // No item beside the menu: at a point it turns to the other side if there is room,
        // otherwise it is pushed in. In an area from 0 to 1000, a menu 200 wide at 900 goes to
        // 700; below an item it goes to 800.
        if (in.OwnerWidth == 0) {
            if (in.OwnerHeight != 0 || l - w < a.Left) {
                l = a.Right - w;
            } else {
                l -= w;
                out.FlippedH = true;
            }
        } else if (a.Right - l < l - in.OwnerWidth - a.Left) {
            // More room on the far side of the item. With the area from 0 to 1000, left 900, owner
            // width 150 and menu width 200, 100 on the right is less than 750 on the left, so the
            // menu goes to 550.
            l = l - in.OwnerWidth - w;
            out.FlippedH = true;
        }
    }
    // Left edge.
    if (l < a.Left) {
        if (in.OwnerWidth == 0) {
            l = a.Left;
        } else if (!in.OpenRight) {
            // The menu was to open to the left, so l + w is the item's left edge and n its right
            // one. With l = -50, w = 200 and an owner width of 150 in an area from 0 to 1000, 150
            // on the left is less than 700 on the right, and the menu moves to 300.
            const int n = l + w + in.OwnerWidth;
            if (l + w - a.Left < a.Right - n) {
                l = n;
                out.FlippedH = true;
            }
        }
    }
    // Whatever still sticks out is pushed in. The left edge comes second, so a menu wider than the
    // area keeps its left side visible.
    if (a.Right < l + w)
        l = a.Right - w;
    if (l < a.Left)
        l = a.Left;
    // Bottom edge.
    if (a.Bottom < t + h) {
        if (in.OwnerHeight != 0) {
            // Here t is the item's bottom and t - OwnerHeight its top; the side with more room
            // wins. In an area from 0 to 800 with t = 700, an item 20 high and a menu 300 high,
            // 100 below is less than 680 above, so the menu starts at 380. If below wins, the
            // height is cut and the rest is reached by scrolling.
            if (a.Bottom - t < t - in.OwnerHeight - a.Top) {
                t = t - in.OwnerHeight - h;
                out.FlippedV = true;
            } else {
                h = a.Bottom - t;
            }
        } else if (in.OwnerWidth != 0 || t - h < a.Top) {
            // A menu beside an item, or at a point with too little room above, slides up until it
            // ends at the bottom edge. Should that take it past the top, the next step corrects
            // it.
            t = a.Bottom - h;
        } else {
            // Opens upward from the point; a point below the work area (a right click on a window
            // dragged partly off the screen) would leave it out of reach, so it sits on the bottom.
            t = std::min(t - h, a.Bottom - h);
            out.FlippedV = true;
        }
    }
    // Top edge.
    if (t < a.Top) {
        if (in.OpenDown) {
            if (out.FlippedV && in.OwnerHeight != 0) {
                // Turned above its item, the menu loses the part outside the area from its height,
                // so that its lower edge stays at the item.
                h -= a.Top - t;
                t = a.Top;
            } else {
                t = a.Top;
                if (a.Bottom < t + h)
                    h = a.Bottom - t;
            }
        } else if (in.OwnerHeight != 0) {
            // The menu was to open upward, so t + h is the item's top and n its bottom. It changes
            // to below the item if there is more room there.
            const int n = t + h + in.OwnerHeight;
            if (t + h - a.Top < a.Bottom - n) {
                t = n;
                if (a.Bottom < t + h)
                    h = a.Bottom - t;
                out.FlippedV = true;
            }
        }
    }
    out.Bounds = {l, t, l + w, t + h};
    return out;
}

// --- Construction ----------------------------------------------------------------------------------

TdxBarSubMenuControl::TdxBarSubMenuControl(TComponent* owner) : TCustomdxBarControl(owner)
{
    SetWidth(0);
}

TdxBarSubMenuControl::~TdxBarSubMenuControl()
{
    // Set before the window goes, so that Paint draws nothing more and a Close reached from the
    // notices does not delete the object again.
    FClosing = true;
    // The window goes while this class still answers, so the close-up notice fires.
    if (HandleAllocated())
        DestroyHandle();
    if (FRarelyUsedBrush != nullptr) {
        DeleteObject(FRarelyUsedBrush);
        FRarelyUsedBrush = nullptr;
    }
}

void TdxBarSubMenuControl::CreateParams(TCreateParams& params)
{
    TCustomdxBarControl::CreateParams(params);
    // Replaces the base's style instead of adding to it: the menu is a popup window, not a child
    // of the bar.
    params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_TOPMOST;
    params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC | CS_SAVEBITS;
    // A parent window given from outside comes first. Otherwise the window of the manager's form
    // becomes the owner, and the system keeps an owned popup above its owner.
    if (GetParentWindow() != nullptr) {
        params.WndParent = GetParentWindow();
    } else if (TdxBarManager* manager = GetBarManager()) {
        TWinControl* owner = manager->GetOwnerControl();
        TCustomForm* form = owner != nullptr ? GetParentForm(owner) : nullptr;
        if (form != nullptr && form->HandleAllocated())
            params.WndParent = form->GetHandle();
    }
}

void TdxBarSubMenuControl::CreateWnd()
{
    // Made once and kept when Expand creates the window again; the destructor frees it. Each
    // colour part goes up by 20 and stops at 255, so 240 becomes 255 instead of wrapping round to
    // 4.
    if (FRarelyUsedBrush == nullptr) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        const auto lighter = [](int c) { return std::min(c + 20, 255); };
        FRarelyUsedBrush = CreateSolidBrush(RGB(lighter(GetRValue(face)), lighter(GetGValue(face)), lighter(GetBValue(face))));
    }
    TCustomdxBarControl::CreateWnd();
    // The place that was asked for, taken before CalcPosition moves the window. Expand and
    // DoRebuildBar place the menu from here again.
    FSavedLeft = GetLeft();
    FSavedTop = GetTop();
    // Comes before the recent count: activating can clear the full-menus flag that
    // UpdateRecentLinkCount reads.
    SetIsActive(true);
    UpdateRecentLinkCount();
    // Makes the next line a change even when the index was 0 already; SetTopIndex would otherwise
    // return without working out the layout.
    FTopIndex = -1;
    SetTopIndex(0);
    CalcPosition();
    PlayMenuSound(0);
}

void TdxBarSubMenuControl::DestroyWnd()
{
    // A window going away is not placed or repainted by its animation.
    if (FAnimation != nullptr) {
        std::unique_ptr<TdxBarMenuAnimation> animation = std::move(FAnimation);
        animation->Finish(false);
    }
    KillScrollTimer();
    KillDelayTimer();
    if (GetMarkState() != 0)
        FMarkStateValue = 0;
    UpdateShadow(false);
    TCustomdxBarControl::DestroyWnd();
    // Last of all, so that the handler finds the menu without its window.
    CloseUpNotify();
}

void TdxBarSubMenuControl::CloseUpNotify()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

// --- Showing and closing ---------------------------------------------------------------------------

void TdxBarSubMenuControl::Show()
{
    FClosedByKey = false;
    POINT cursor;
    GetCursorPos(&cursor);
    FCursorAtShow = cursor;
    // The handler may fill the menu or free it, so nothing is touched after it before the guard
    // has been asked.
    TcxObjectLinkGuard alive(this);
    if (OnPopup)
        OnPopup(this);
    if (!alive.Alive())
        return;
    TdxBarManager* manager = GetBarManager();
    // A menu opened from another menu takes the animation of the bar the chain began on: the
    // search climbs to the first parent that is no menu.
    for (TCustomdxBarControl* c = ParentBarControl(); c != nullptr; c = c->ParentBarControl())
        if (c->GetKind() != kBarKindMenu) {
            if (c->GetBarManager() != nullptr)
                manager = c->GetBarManager();
            break;
        }
    FAnimationKind = manager != nullptr ? manager->GetMenuAnimations() : maNone;
    if (FAnimationKind == maRandom) {
        // A number from 0 to 99: below 33 unfolds, 33 to 65 slides, the rest fades. A function set
        // in SubMenuAnimationRandom replaces the random one.
        const int r = (SubMenuAnimationRandom != nullptr ? SubMenuAnimationRandom : &DefaultAnimationRandom)();
        FAnimationKind = r < 33 ? maUnfold : r < 66 ? maSlide : maFade;
    }
    TdxBarItemLinks* links = GetItemLinks();
    // The caller's wish can be withdrawn here but not added. It stays for the frame-by-frame kinds
    // alone, since fading is done by a system function, and for a menu that has something to show
    // and is not being customized.
    PlayAnimation = PlayAnimation && FAnimationKind != maNone && FAnimationKind != maFade && links != nullptr &&
                    links->GetShowableLinkCount() > 0 && !(manager != nullptr && manager->IsCustomizing());
    ShowMenuWindow();
}

void TdxBarSubMenuControl::ShowMenuWindow()
{
    // Creating the window also lays out and places the menu, through CreateWnd; up to here it is
    // not visible.
    HandleNeeded();
    if (PlayAnimation && (FAnimationKind == maUnfold || FAnimationKind == maSlide)) {
        // The animation shows the window with its first frame.
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        StartAnimation();
        return;
    }
    // Cleared before the shadow is updated further down, because IsShadowVisible answers no as
    // long as it is set.
    PlayAnimation = false;
    if (TdxBarAnimateWindowProc fade = FAnimationKind == maFade ? BarMenuFadeFunction() : nullptr) {
        ProcessPaintMessages();
        fade(Handle(), kMenuFadeTime, AW_BLEND);
    }
    // Without the system's blend animation the menu shows at once, completely drawn before input
    // is handled.
    if (!IsWindowVisible(Handle()))
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateShadow(true);
    ProcessPaintMessages();
}

void TdxBarSubMenuControl::StartAnimation()
{
    // OpenRight == FlippedH holds when the menu ends up going left: true and true when it asked
    // for the right and was flipped, false and false when it asked for the left and got it.
    // OpenDown == FlippedV tells the same about going up.
    RECT window, client;
    ::GetWindowRect(Handle(), &window);
    ::GetClientRect(Handle(), &client);
    // The menu grows away from the item it opened from: to the left when it opens to the left,
    // whether it asked to or was flipped there.
    TdxBarAnimationParams params = MakeMenuAnimationParams(FAnimationKind, OpenRight == FlippedH, OpenDown == FlippedV,
                                                           window, {client.Width(), client.Height()});
    params.Menu = this;
    FAnimation = std::make_unique<TdxBarMenuAnimation>(params);
    // An animation that does not start is ended at once, which leaves the menu completely drawn
    // and with its shadow.
    if (!FAnimation->Start(kSubMenuAnimationTimer))
        StopAnimation();
}

void TdxBarSubMenuControl::AnimationTimer()
{
    if (FAnimation != nullptr && !FAnimation->NextFrame())
        StopAnimation();
}

void TdxBarSubMenuControl::StopAnimation()
{
    // Input handlers call this first without asking whether anything runs, so the first key or
    // mouse move ends the animation.
    if (FAnimation == nullptr)
        return;
    // The reference goes first, so that the final repaint draws the menu.
    std::unique_ptr<TdxBarMenuAnimation> animation = std::move(FAnimation);
    PlayAnimation = false;
    // The final picture is drawn only on a window that stays; a menu on its way out skips it.
    animation->Finish(!FClosing && HandleAllocated());
    UpdateShadow(true);
}

void TdxBarSubMenuControl::Close()
{
    // The menu frees itself, so a caller may not use it after this. The flag lets a second call,
    // made while the first is closing, return.
    if (FClosing)
        return;
    FClosing = true;
    delete this;
}

void TdxBarSubMenuControl::CloseByKey()
{
    // Set first, because the object is gone once Close returns and the close-up notice is the last
    // chance to read it.
    FClosedByKey = true;
    Close();
}

void TdxBarSubMenuControl::DoHide()
{
    if (TCustomdxBarControl* parent = ParentBarControl()) {
        TcxObjectLinkGuard alive(this);
        TCustomdxBarControl::DoHide();
        // A popup dropped from a button on a bar has no sub-item control to close it.
        if (alive.Alive() && SubItemControl == nullptr && parent->GetKind() != kBarKindMenu && IsLiveBarControl(parent))
            Close();
        return;
    }
    // A menu without a parent closes itself; its child menu is let go while this object still
    // exists.
    SetChildBarControl(nullptr);
    Close();
    ProcessPaintMessages();
}

// --- Size and placement -------------------------------------------------------------------------------

void TdxBarSubMenuControl::CalcContentSize(TSize& size)
{
    size = {0, 0};
    TdxBarItemLinks* links = GetItemLinks();
    // Measures from the top index on: the widest item gives the width, the sum of heights and
    // group indents the height. Items of 120 by 20 and 90 by 20, the second with an indent of 6,
    // give 120 by 46.
    if (links != nullptr)
        for (int i = std::max(FTopIndex, 0); i < links->GetShownLinkCount(); ++i) {
            TdxBarItemLink* link = links->GetShownLink(i);
            TdxBarItemControl* control = link->GetControl();
            if (control == nullptr)
                continue;
            const TSize extents = control->CalcSize();
            size.cx = std::max(size.cx, extents.cx);
            size.cy += GetBeginGroupIndent(link) + extents.cy;
        }
    // An empty menu still gets a width that can be seen.
    if (size.cx == 0)
        size.cx = 100;
}

void TdxBarSubMenuControl::CalcSize(TSize& size)
{
    // The flags come before the measuring, since a boundary to rarely used items adds a pixel to
    // the indent.
    UpdateRecentItemFlags();
    CalcContentSize(size);
    // One more text line, either for the expand mark or to keep a menu without items from being
    // flat.
    if (size.cy < 3 || IsMarkVisible())
        size.cy += FTextHeight;
    TRect nc, content;
    GetNonClientBorders(nc);
    GetContentMargins(content);
    size.cx += nc.Left + nc.Right + content.Left + content.Right;
    size.cy += nc.Top + nc.Bottom + content.Top + content.Bottom;
}

void TdxBarSubMenuControl::CalcPosition()
{
    TRect bounds;
    // Bounds given by the parent are used as they are, without being fitted into the work area.
    if (ParentBarControl() != nullptr && ParentBarControl()->GetChildMenuBounds(bounds)) {
        SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        return;
    }
    TSize size;
    CalcSize(size);
    TdxSubMenuPlacementInput in;
    in.WorkArea = GetWorkArea({GetLeft(), GetTop()});
    // The current position is read as the wanted one. Code that places the menu a second time has
    // to put the saved corner back first, or each pass would start from the corrected place.
    in.Left = GetLeft();
    in.Top = GetTop();
    in.Width = size.cx;
    in.Height = size.cy;
    in.OwnerWidth = OwnerWidth;
    in.OwnerHeight = OwnerHeight;
    in.OpenRight = OpenRight;
    in.OpenDown = OpenDown;
    const TdxSubMenuPlacement placed = CalcSubMenuPlacement(in);
    FlippedH = placed.FlippedH;
    FlippedV = placed.FlippedV;
    SetBounds(placed.Bounds.Left, placed.Bounds.Top, placed.Bounds.Width(), placed.Bounds.Height());
}

void TdxBarSubMenuControl::AdjustPopupPosition(TPoint& p, int height)
{
    TRect item = GetSelectedControl() != nullptr ? GetSelectedControl()->GetItemRect() : TRect{};
    if (HandleAllocated())
        OffsetRect(item, ClientToScreen({0, 0}).X, ClientToScreen({0, 0}).Y);
    // The popup goes 20 pixels below the selected item, or 20 above it if it does not fit. For an
    // item from 500 to 520, a work area ending at 600 and a height of 100, 540 leaves 60, so it
    // goes to 380.
    p.Y = item.Bottom + 20;
    if (GetWorkArea(p).Bottom - p.Y < height)
        p.Y = item.Top - height - 20;
}

void TdxBarSubMenuControl::GetNonClientBorders(TRect& margins)
{
    const int border = GetPainter()->GetSubMenuOuterBorder();
    margins = {border, border, border, border};
    // The detach caption belongs to the frame, so client coordinates begin below it.
    if (HasDetachCaption())
        margins.Top += GetDetachCaptionHeight();
}

void TdxBarSubMenuControl::GetContentMargins(TRect& margins)
{
    GetPainter()->GetSubMenuBorderRect(this, margins);
    margins.Left += GetBarSize();
}

// --- Metrics and layout ---------------------------------------------------------------------------------

void TdxBarSubMenuControl::CalcMetrics()
{
    TCustomdxBarControl::CalcMetrics();
    GetPainter()->CalcSubMenuGlyphSize(GetCxCanvas(), FTextHeight, FMarkHeight, FGlyphSize);
}

void TdxBarSubMenuControl::CalcItemsArea()
{
    TRect margins;
    GetContentMargins(margins);
    const TRect client = GetClientRect();
    FItemsArea = {client.Left + margins.Left, client.Top + margins.Top, client.Right - margins.Right,
                  client.Bottom - margins.Bottom};
    // The mark's strip is taken from the bottom, so that no item is laid out under it.
    if (IsMarkVisible())
        FItemsArea.Bottom -= FMarkHeight;
}

void TdxBarSubMenuControl::BeforeCalcItemRects() {}

void TdxBarSubMenuControl::CalcLayout()
{
    TCustomdxBarControl::CalcLayout();
    UpdateRecentItemFlags();
    // Uses the group indents, which depend on the flags just updated, and begins at the top item
    // instead of the first one.
    CalcItemRects(1, std::max(FTopIndex, 0));
    // The view info: the visible controls with their rectangles cut at the items area, and a
    // separator before every visible group but the first.
    TCustomdxBarControlViewInfo* info = GetViewInfo();
    info->Clear();
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr || links->GetShowableLinkCount() == 0)
        return;
    const int first = GetFirstVisibleIndex(), last = std::min(GetLastVisibleIndex(), links->GetShownLinkCount() - 1);
    for (int i = first; i <= last; ++i) {
        TdxBarItemLink* link = links->GetShownLink(i);
        TdxBarItemControl* control = link->GetControl();
        if (control == nullptr)
            continue;
        TRect r = link->GetItemRect();
        r.Bottom = std::min(r.Bottom, FItemsArea.Bottom);
        control->GetViewInfo()->SetBounds(r);
        info->AddItemControlViewInfo(control->GetViewInfo());
        if (link->GetBeginGroup() && i != first) {
            TRect separator;
            GetPainter()->CalcSubMenuSeparatorRect(this, control, separator, link->GetItemRect());
            info->AddSeparatorInfo(separator, 0, control);
        }
    }
}

int TdxBarSubMenuControl::GetVisibleCount()
{
    TdxBarItemLinks* links = GetItemLinks();
    int count = 0;
    if (links != nullptr)
        for (int i = std::max(FTopIndex, 0); i < links->GetShownLinkCount(); ++i) {
            // A bottom of 0 marks an item the layout did not place, which is where the visible run
            // ends.
            if (links->GetShownLink(i)->GetItemRect().Bottom == 0)
                break;
            ++count;
        }
    return count;
}

bool TdxBarSubMenuControl::HasBottomScroll()
{
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr)
        return false;
    const int shown = links->GetShownLinkCount();
    // There is more below either when some items were not placed at all or when the last one was
    // placed but sticks out of the items area.
    if (GetVisibleCount() < shown - std::max(FTopIndex, 0))
        return true;
    return shown > 0 && FItemsArea.Bottom < links->GetShownLink(shown - 1)->GetItemRect().Bottom;
}

int TdxBarSubMenuControl::GetFirstVisibleIndex()
{
    const int top = std::max(FTopIndex, 0);
    // Without a band of its own, the scroll button covers the first row, so the first item that
    // can be seen is one further down.
    return top + (HasTopScroll() && !GetPainter()->GetSubMenuBorderExtra() ? 1 : 0);
}

int TdxBarSubMenuControl::GetLastVisibleIndex()
{
    const int top = std::max(FTopIndex, 0);
    const int visible = std::max(GetVisibleCount(), 1);
    if (GetPainter()->GetSubMenuBorderExtra())
        return top + visible - 1;
    // With top 0 and ten rows placed, the last visible row is 9, or 8 when the bottom scroll
    // button covers the tenth.
    return top + visible - 2 + (HasBottomScroll() ? 0 : 1);
}

void TdxBarSubMenuControl::ReserveTopScrollArea()
{
    // Painters with separate scroll buttons take them from the band the items are laid out in; the
    // others draw them over a row and reserve nothing.
    if (GetPainter()->GetSubMenuBorderExtra() && HasTopScroll())
        FItemCursor.Top += GetPainter()->GetScrollButtonHeight(this);
}

void TdxBarSubMenuControl::ReserveBottomScrollArea()
{
    if (GetPainter()->GetSubMenuBorderExtra() && HasBottomScroll())
        FItemCursor.Bottom -= GetPainter()->GetScrollButtonHeight(this);
}

bool TdxBarSubMenuControl::IsUnderScrollButtons(const TRect& r)
{
    if (!GetPainter()->GetSubMenuBorderExtra())
        return false;
    TRect bottom;
    GetPainter()->GetScrollButtonRect(this, true, bottom);
    return r.Top < bottom.Top;
}

int TdxBarSubMenuControl::GetBeginGroupIndent(TdxBarItemLink* link)
{
    if (link == nullptr)
        return 0;
    int indent = 0;
    TdxBarItemControl* control = link->GetControl();
    // One pixel for the line between often and rarely used items; GetItemRect gives the same pixel
    // to the control.
    if (control != nullptr && control->RarelyUsedBoundary && GetPainter()->ReservesRecentItemsLine())
        indent += 1;
    if (!link->GetBeginGroup())
        return indent;
    const int index = link->GetShownIndex();
    // No separator above the first row that can be seen: that is the top item, or the one after it
    // when the scroll button covers the top item.
    if (index != FTopIndex && !(HasTopScroll() && index == FTopIndex + 1))
        indent += GetSeparatorSize();
    return indent;
}

void TdxBarSubMenuControl::GetItemRect(TdxBarItemControl* control, TRect& r)
{
    TCustomdxBarControl::GetItemRect(control, r);
    if (control != nullptr && control->RarelyUsedBoundary && GetPainter()->ReservesRecentItemsLine())
        --r.Top;
}

bool TdxBarSubMenuControl::GetItemLinkAt(const TPoint& p, TdxBarItemLink*& link, bool& vertical, bool& before,
                                         bool& inGroupArea)
{
    TRect r;
    const auto inside = [&](bool bottom) {
        GetPainter()->GetScrollButtonRect(this, bottom, r);
        return PtInRect(r, p);
    };
    // Scroll buttons can lie over rows, so they are tested first; a point on them or on the expand
    // mark belongs to no item.
    if ((HasTopScroll() && inside(false)) || (HasBottomScroll() && inside(true))) {
        link = nullptr;
        return false;
    }
    if (IsMarkVisible()) {
        GetSizingRect(r);
        if (PtInRect(r, p)) {
            link = nullptr;
            return false;
        }
    }
    return TCustomdxBarControl::GetItemLinkAt(p, link, vertical, before, inGroupArea);
}

int TdxBarSubMenuControl::GetSeparatorSize()
{
    return GetPainter()->GetSubMenuSeparatorSize();
}

int TdxBarSubMenuControl::GetItemHeight(TdxBarItemControl* control)
{
    const int height = TCustomdxBarControl::GetItemHeight(control);
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr || !links->GetOptionValue(ioSize))
        return height;
    // With descriptions the height is 2.5 times as large, rounded to the nearest whole: 20 becomes
    // 50 and 19 becomes 48. With large items alone it doubles.
    return links->GetOptionValue(ioShowDescriptions) ? int(height * 2.5 + 0.5) : 2 * height;
}

int TdxBarSubMenuControl::GetEmptyHeight()
{
    return GetPainter()->GetSubMenuTotalBorder();
}

int TdxBarSubMenuControl::GetTextHeight()
{
    return GetPainter()->GetSubMenuTextHeight(GetCxCanvas());
}

TdxBarBehaviorOptions TdxBarSubMenuControl::GetBehaviorOptions()
{
    // Takes 0x40 out and puts 0x02 and 0x10 in. The 0x01 that HasDetachCaption tests stays as the
    // base answers it.
    return TdxBarBehaviorOptions((TCustomdxBarControl::GetBehaviorOptions() & ~0x40) | 0x02 | 0x10);
}

// --- Recent items ---------------------------------------------------------------------------------------

bool TdxBarSubMenuControl::InRecentItemsMode()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr && manager->ShowRecentItemsFirst();
}

void TdxBarSubMenuControl::UpdateRecentLinkCount()
{
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr)
        return;
    // -1 lifts the limit, so that all showable links are shown; otherwise the list is cut to the
    // recently used ones.
    if (!InRecentItemsMode() || gFullMenus)
        links->SetRecentLinkCount(-1);
    else
        links->SetRecentLinkCount(links->CalcRecentLinkCount());
    // The shown list changed under the controls: make the missing ones.
    if (HandleAllocated())
        CreateControls();
}

void TdxBarSubMenuControl::UpdateRecentItemFlags()
{
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr)
        return;
    const bool expanded = InRecentItemsMode() && gFullMenus;
    // Rarely used items are told apart only in an expanded menu. Otherwise flags left from an
    // earlier expansion are cleared, since they affect size and colour.
    if (!expanded) {
        for (int i = std::max(FTopIndex, 0); i < links->GetShownLinkCount(); ++i)
            if (TdxBarItemControl* control = links->GetShownLink(i)->GetControl())
                control->RarelyUsed = control->RarelyUsedBoundary = false;
        return;
    }
    int recentCount = links->CalcRecentLinkCount();
    // No limit means that every link counts as recent, and none is marked as rarely used.
    if (recentCount < 0)
        recentCount = links->GetShowableLinkCount();
    bool previous = false;
    for (int i = std::max(FTopIndex, 0); i < links->GetShownLinkCount(); ++i) {
        TdxBarItemLink* link = links->GetShownLink(i);
        TdxBarItemControl* control = link->GetControl();
        if (control == nullptr)
            continue;
        // The position among the showable links along the recent order.
        const int recentIndex = links->RecentIndexOf(link);
        // The number of showable links that come earlier in the recent order. With a recent count
        // of 3, positions 0 to 2 are recent and position 3 is the first rarely used one.
        int position = 0;
        for (int k = 0; k < links->GetShowableLinkCount(); ++k)
            if (links->RecentIndexOf(links->GetShowableLink(k)) < recentIndex)
                ++position;
        control->RarelyUsed = expanded && position >= recentCount;
        // The top row has no row above to compare with; it counts as a boundary only under a
        // detach caption. Below it a boundary is where the flag changes, so a run of rarely used
        // items gets one at its start and one after its end.
        if (i == std::max(FTopIndex, 0))
            control->RarelyUsedBoundary = expanded && HasDetachCaption() && control->RarelyUsed;
        else
            control->RarelyUsedBoundary = expanded && control->RarelyUsed != previous;
        previous = control->RarelyUsed;
    }
}

bool TdxBarSubMenuControl::IsMarkVisible()
{
    TdxBarItemLinks* links = GetItemLinks();
    return InRecentItemsMode() && links != nullptr && links->GetShownLinkCount() < links->GetShowableLinkCount();
}

void TdxBarSubMenuControl::GetSizingRect(TRect& r)
{
    // A strip along the bottom of the client area, as high as the mark and to the right of the
    // owner's bar. Drawing, hit testing and the timers share it.
    const int indent = GetPainter()->GetSubMenuHeaderExtra();
    r = GetClientRect();
    r.Left += indent + GetBarSize();
    r.Right -= indent;
    r.Bottom -= indent;
    r.Top = r.Bottom - FMarkHeight;
}

int TdxBarSubMenuControl::GetMarkState()
{
    return FMarkStateValue;
}

void TdxBarSubMenuControl::SetMarkState(int value)
{
    // 0 is the plain mark, 1 the highlighted one and 2 the request to expand. Menus being
    // customized or without recent items have no mark, so requests are dropped.
    if (IsCustomizing() || !InRecentItemsMode())
        return;
    TdxBarItemControl* selected = GetSelectedControl();
    // While the focus is in an edit or similar window inside the menu, the mark is not
    // highlighted, which also keeps the expansion from starting under the user's typing.
    if (value == 1 && selected != nullptr && selected->HasInPlaceWindow() && GetFocus() != nullptr &&
        HandleAllocated() && IsChild(Handle(), GetFocus()))
        value = 0;
    if (value == FMarkStateValue)
        return;
    FMarkStateValue = value;
    if (value == 2) {
        Expand();
        return;
    }
    if (HandleAllocated()) {
        TRect r;
        GetSizingRect(r);
        InvalidateRect(Handle(), &r, FALSE);
    }
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && manager->GetShowFullMenusAfterDelay()) {
        // Any change ends the running wait. A new one starts only if the pointer is on the mark,
        // so moving off it calls the expansion off. Without the delay option a hint tells the user
        // about the mark instead.
        KillDelayTimer();
        TRect r;
        GetSizingRect(r);
        if (value == 1 && HandleAllocated() && PtInRect(r, CursorInClient(this)))
            FDelayTimerId = SetTimer(Handle(), kSubMenuExpandTimer, kSubMenuExpandHintPause, nullptr);
        ExpandHint = {};
    } else {
        ExpandHint = value == 1 ? AnsiString(SdxBarExpandMenuHint) : AnsiString();
    }
}

void TdxBarSubMenuControl::Expand()
{
    if (!IsMarkVisible() || !HandleAllocated())
        return;
    // Must be set before the window is made again: CreateWnd reads it when it decides how many
    // links to show.
    gFullMenus = true;
    PlayAnimation = true;
    FMarkStateValue = 0;
    // The selection survives the new window, so that keys go on from where they were.
    TdxBarItemLink* selected = GetSelectedLink();
    TcxObjectLinkGuard alive(this);
    FRecreatingForExpand = true;
    DestroyHandle();
    FRecreatingForExpand = false;
    // Back to the corner first asked for, since the taller menu may need to be placed differently
    // from the short one.
    SetBounds(FSavedLeft, FSavedTop, GetWidth(), GetHeight());
    Show();
    TdxBarItemLinks* links = GetItemLinks();
    // Show may have freed the menu or changed its links, so the remembered link is looked up in
    // the list before it is used.
    if (alive.Alive() && selected != nullptr && links != nullptr && links->IndexOf(selected) >= 0 &&
        selected->GetControl() != nullptr)
        SelectByKey(selected->GetControl());
}

void TdxBarSubMenuControl::DoSetIsActive(bool value)
{
    // The first menu of a new chain starts short again. Menus opened while a bar is active keep
    // the full state.
    if (value && GetActiveBarControl() == nullptr)
        gFullMenus = false;
    TCustomdxBarControl::DoSetIsActive(value);
    TdxBarManager* manager = GetBarManager();
    // Starts the wait after which the menu expands by itself; InRecentItemsMode has already made
    // sure that there is a manager.
    if (value && HandleAllocated() && InRecentItemsMode() && !gFullMenus && manager->GetShowFullMenusAfterDelay()) {
        KillDelayTimer();
        FDelayTimerId = SetTimer(Handle(), kSubMenuExpandTimer, kSubMenuExpandDelay, nullptr);
    }
}

void TdxBarSubMenuControl::SelectByKey(TdxBarItemControl* control)
{
    TdxBarManager* manager = GetBarManager();
    if (FMarkStateValue == 0 && HandleAllocated() && InRecentItemsMode() && manager->GetShowFullMenusAfterDelay() &&
        !gFullMenus) {
        KillDelayTimer();
        // Each step with the keys starts the wait afresh. It runs under the highlight timer, so
        // the mark lights up first instead of the menu expanding under the keys.
        FDelayTimerId = SetTimer(Handle(), kSubMenuHighlightTimer, kSubMenuExpandDelay, nullptr);
    }
    // A control the mouse is on is in view already; scrolling for it would move the rows under the
    // pointer.
    if (control != nullptr && !control->GetHotTracked())
        MakeControlVisible(control);
    TCustomdxBarControl::SelectByKey(control);
}

void TdxBarSubMenuControl::SelectAndEnter(TdxBarItemControl* control, bool selectOnly)
{
    TdxBarItemLinks* links = GetItemLinks();
    TdxBarManager* manager = GetBarManager();
    // The wanted item is hidden behind the expand mark, so the menu is expanded first. Its control
    // may be a different one afterwards, which is why it is fetched again through the link.
    if (control != nullptr && links != nullptr && links->ShownIndexOf(control->GetLink()) < 0 && manager != nullptr &&
        manager->GetEffectiveStyle() != bmsStandard && (selectOnly || !control->CanSelectNonEdit())) {
        TdxBarItemLink* link = control->GetLink();
        TcxObjectLinkGuard alive(this);
        Expand();
        if (!alive.Alive())
            return;
        control = link->GetControl();
    }
    TCustomdxBarControl::SelectAndEnter(control, selectOnly);
}

// --- Scrolling ------------------------------------------------------------------------------------------

UINT TdxBarSubMenuControl::GetScrollInterval()
{
    return GetPainter()->GetSubMenuBorderExtra() ? 200 : 80;
}

void TdxBarSubMenuControl::SetTopIndex(int value)
{
    // The lower end is held at 0 here, the upper end by the caller: the scroll timer steps down
    // only while there is a bottom scroll button.
    value = std::max(value, 0);
    if (value == FTopIndex)
        return;
    FTopIndex = value;
    if (HandleAllocated()) {
        CalcLayout();
        InvalidateRect(Handle(), nullptr, FALSE);
        // Painted at once, so that each scroll step shows before the next timer message.
        UpdateWindow(Handle());
    }
}

bool TdxBarSubMenuControl::IsCursorOverTopScrollButton()
{
    if (!HandleAllocated() || !HasTopScroll())
        return false;
    TRect r;
    GetPainter()->GetScrollButtonRect(this, false, r);
    return PtInRect(r, CursorInClient(this));
}

bool TdxBarSubMenuControl::IsCursorOverBottomScrollButton()
{
    if (!HandleAllocated() || !HasBottomScroll())
        return false;
    TRect r;
    GetPainter()->GetScrollButtonRect(this, true, r);
    return PtInRect(r, CursorInClient(this));
}

void TdxBarSubMenuControl::KillScrollTimer()
{
    if (HandleAllocated())
        KillTimerAndClear(Handle(), FScrollTimerId);
    // Cleared even without a window: its timers went with it, and a leftover number would look
    // like a running scroll.
    FScrollTimerId = 0;
}

void TdxBarSubMenuControl::KillDelayTimer()
{
    if (HandleAllocated())
        KillTimerAndClear(Handle(), FDelayTimerId);
    FDelayTimerId = 0;
}

void TdxBarSubMenuControl::InvalidateScrollAndExpand()
{
    if (!HandleAllocated())
        return;
    TRect r;
    for (bool bottom : {false, true}) {
        GetPainter()->GetScrollButtonRect(this, bottom, r);
        InvalidateRect(Handle(), &r, FALSE);
    }
    if (IsMarkVisible()) {
        GetSizingRect(r);
        InvalidateRect(Handle(), &r, FALSE);
    }
}

void TdxBarSubMenuControl::MouseMoveOnControl(TShiftState shift, const TPoint& p, TdxBarItemControl* control)
{
    StopAnimation();
    if (!HandleAllocated())
        return;
    POINT screen;
    GetCursorPos(&screen);
    // A menu opened from the keyboard over the pointer would otherwise select the item under it,
    // and the first arrow would go on from there.
    if (screen == FCursorAtShow)
        return;
    // From here on the pointer has really moved. A place outside any screen makes later moves
    // count, even over the pixel where the menu opened.
    FCursorAtShow = {-1, -1};
    // On its way into this menu the pointer may have crossed other items of the parent; the
    // parent's selection goes back to the item that opened this menu.
    if (SubItemControl != nullptr && ParentBarControl() != nullptr && WindowFromPoint(screen) == Handle() &&
        ParentBarControl()->GetSelectedControl() != SubItemControl)
        ParentBarControl()->HotTrackControl(SubItemControl);
    UpdateDetachCaptionHot(p);
    if (IsMarkVisible()) {
        TRect r;
        GetSizingRect(r);
        SetMarkState(PtInRect(r, p) ? 1 : 0);
    }
    // The calls above can expand or close menus, so the window is asked about again.
    if (!HandleAllocated())
        return;
    const bool overTop = IsCursorOverTopScrollButton(), overBottom = IsCursorOverBottomScrollButton();
    if (!overTop && !overBottom) {
        if (FScrollTimerId != 0) {
            KillScrollTimer();
            FLastScrollCursor = {-1, -1};
            InvalidateScrollAndExpand();
        }
        TCustomdxBarControl::MouseMoveOnControl(shift, p, control);
        return;
    }
    // Scrolling starts once for each new pointer position; repeated moves at the same point do not
    // start it again.
    if (FScrollTimerId == 0 && screen != FLastScrollCursor) {
        FLastScrollCursor = screen;
        TdxBarManager* manager = GetBarManager();
        // The manager's selection is dropped if it is this menu's, since the row is about to
        // scroll away from under the pointer.
        if (manager != nullptr && manager->SelectedItemControl != nullptr && manager->SelectedItemControl == GetSelectedControl())
            manager->SelectedItemControl = nullptr;
        HotTrackControl(nullptr);
        if (HandleAllocated())
            FScrollTimerId = SetTimer(Handle(), kSubMenuScrollTimer, GetScrollInterval(), nullptr);
    }
}

void TdxBarSubMenuControl::ForwardMouseMove(int x, int y, bool& handled)
{
    // A menu scrolling under the drag is no place to drop: its items are moving.
    SendMessage(Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    if (IsScrolling())
        handled = false;
}

void TdxBarSubMenuControl::MouseLeaveBar()
{
    FDetachCaptionHot = false;
    if (HasTopScroll() || HasBottomScroll())
        InvalidateScrollAndExpand();
    if (FMarkStateValue == 1)
        SetMarkState(0);
    TCustomdxBarControl::MouseLeaveBar();
}

void TdxBarSubMenuControl::MakeControlVisible(TdxBarItemControl* control)
{
    TdxBarItemLinks* links = GetItemLinks();
    if (control == nullptr || links == nullptr || !HandleAllocated())
        return;
    const int index = links->ShownIndexOf(control->GetLink());
    if (index < 0)
        return;
    // The loops below compare rectangles, which have to be those of the current top index. The two
    // lambdas read the members anew for the same reason, as each CalcLayout changes them.
    CalcLayout();
    const auto bandTop = [&] { return FItemCursor.Top; };
    const auto bandBottom = [&] { return FItemsArea.Bottom; };
    bool moved = false;
    if (HasTopScroll() && (index < GetFirstVisibleIndex() || control->GetItemRect().Top < bandTop())) {
        while (HasTopScroll() && (index < GetFirstVisibleIndex() || control->GetItemRect().Top < bandTop())) {
            // The index is changed directly instead of through SetTopIndex, so that several steps
            // lead to one repaint at the end.
            FTopIndex = std::max(FTopIndex - 1, 0);
            CalcLayout();
            moved = true;
        }
    } else {
        const int count = links->GetShownLinkCount();
        // Scrolls down until the item is placed and completely inside the band; a bottom of 0
        // means it is not placed yet. The last item as top is the limit, which ends the loop for
        // an item taller than the menu.
        while (HasBottomScroll() && FTopIndex < count - 1 &&
               (index > GetLastVisibleIndex() || control->GetItemRect().Bottom == 0 ||
                control->GetItemRect().Bottom > bandBottom())) {
            ++FTopIndex;
            CalcLayout();
            moved = true;
        }
    }
    if (moved)
        InvalidateRect(Handle(), nullptr, FALSE);
}

void TdxBarSubMenuControl::TimerMessage(UINT_PTR id)
{
    switch (id) {
    case kSubMenuScrollTimer:
        // The pointer is looked up at each tick, because a pointer resting on the button sends no
        // mouse moves.
        if (IsCursorOverTopScrollButton()) {
            SetTopIndex(FTopIndex - 1);
        } else if (IsCursorOverBottomScrollButton()) {
            SetTopIndex(FTopIndex + 1);
        } else {
            KillScrollTimer();
            FLastScrollCursor = {-1, -1};
            const TPoint p = CursorInClient(this);
            // The rows have moved under a resting pointer, and no mouse move comes by itself; this
            // one selects the item now under it.
            SendMessage(Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.X, p.Y));
        }
        break;
    case kSubMenuHighlightTimer:
        // Window timers repeat, so it is stopped before it acts. SetMarkState may then start the
        // expand timer, which must not be the one killed.
        KillDelayTimer();
        SetMarkState(1);
        break;
    case kSubMenuExpandTimer:
        KillDelayTimer();
        Expand();
        break;
    case kSubMenuAnimationTimer: AnimationTimer(); break;
    default: break;
    }
}

// --- Re-layout --------------------------------------------------------------------------------------------

void TdxBarSubMenuControl::DoRebuildBar(bool recreateControls)
{
    const bool wasVisible = HandleAllocated() && IsWindowVisible(Handle());
    TCustomdxBarControl::DoRebuildBar(recreateControls);
    UpdateRecentLinkCount();
    bool movedBack = false;
    if (GetLeft() != FSavedLeft || GetTop() != FSavedTop) {
        // Hidden while it goes back to the saved corner, so that it is not seen jumping there
        // before it is placed anew.
        if (wasVisible)
            ShowWindow(Handle(), SW_HIDE);
        SetBounds(FSavedLeft, FSavedTop, GetWidth(), GetHeight());
        movedBack = true;
    }
    CalcPosition();
    CalcLayout();
    const int oldTop = FTopIndex;
    if (HasTopScroll() && !HasBottomScroll()) {
        const int remembered = FTopIndex;
        // There is free room at the end, as after items were removed. The top goes up until a
        // bottom scroll appears and then one step back: if the items from 3 on fit but those from
        // 2 on do not, it ends at 3.
        while (!HasBottomScroll() && FTopIndex > 0) {
            --FTopIndex;
            CalcLayout();
        }
        if (HasBottomScroll() && FTopIndex < remembered) {
            ++FTopIndex;
            CalcLayout();
        }
    }
    if (wasVisible)
        ShowMenuWindow();
    if (!movedBack || FTopIndex != oldTop) {
        CalcLayout();
        if (HandleAllocated())
            InvalidateRect(Handle(), nullptr, FALSE);
    }
}

void TdxBarSubMenuControl::CreateItemControls()
{
    // Before the controls are made, so that the listed links get theirs too. While customizing,
    // the containers stand for themselves.
    if (!IsCustomizing())
        ExpandContainerItems();
    TCustomdxBarControl::CreateItemControls();
}

void TdxBarSubMenuControl::DestroyItemControls()
{
    // The view info lists only these controls: emptied first, it is not searched for each of them.
    GetViewInfo()->Clear();
    // Menus open and close often: their buttons' controls wait with their links for the next
    // opening rather than being made and freed each time.
    if (TdxBarItemLinks* links = GetItemLinks())
        for (int i = 0; i < links->Count(); ++i)
            links->GetLink(i)->PutControlAside();
    // Deletes the listed links, so it has to wait until their controls have been put aside above.
    CollapseContainerItems();
}

void TdxBarSubMenuControl::ExpandContainerItems()
{
    ExpandContainerItemLinks(GetItemLinks(), FExpanded);
}

void TdxBarSubMenuControl::CollapseContainerItems()
{
    CollapseContainerItemLinks(GetItemLinks(), FExpanded);
}

void ExpandContainerItemLinks(TdxBarItemLinks* links, std::vector<TdxExpandedContainer>& expanded)
{
    // A record that is not empty means the containers are listed already; a second pass would list
    // them twice.
    if (links == nullptr || !expanded.empty())
        return;
    // Collected first, because listing adds links to the very list being walked. Containers among
    // the added links are not expanded in turn.
    std::vector<TdxBarItemLink*> owners;
    for (int i = 0; i < links->Count(); ++i)
        if (ClassCast<TCustomdxBarContainerItem>(links->GetLink(i)->GetItem()) != nullptr &&
            links->GetLink(i)->GetVisible() && links->ShowableIndexOf(links->GetLink(i)) >= 0)
            owners.push_back(links->GetLink(i));
    for (TdxBarItemLink* link : owners) {
        auto* container = static_cast<TCustomdxBarContainerItem*>(link->GetItem());
        const bool hide = container->HidesOwnLink();
        // Recorded before the listing starts, so that collapsing knows of the container even if
        // its OnGetData handler throws.
        expanded.push_back({link, container, hide});
        container->AddListedItemLinks(links, links->IndexOf(link) + 1, link, true);
        if (hide)
            link->SetVisible(false);
    }
}

void CollapseContainerItemLinks(TdxBarItemLinks* links, std::vector<TdxExpandedContainer>& expanded)
{
    // Emptied before any link is deleted, so that a call coming back in finds nothing left to
    // collapse.
    const std::vector<TdxExpandedContainer> listed = std::move(expanded);
    expanded.clear();
    if (links == nullptr)
        return;
    // The containers are undone in reverse order, each found by its own link's present index,
    // since the deletions shift the positions. A link that has left the list meanwhile is skipped.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        const int index = links->IndexOf(it->OwnLink);
        if (index < 0)
            continue;
        it->Container->DeleteListedItemLinks(links, index + 1);
        if (it->Hidden)
            it->OwnLink->SetVisible(true);
    }
}

void TdxBarSubMenuControl::ItemLinksChanged(TdxBarItemLinks* links)
{
    if (ParentBarControl() != nullptr)
        ParentBarControl()->ItemLinksChanged(links);
}

// --- Owners, fonts, options -------------------------------------------------------------------------------

int TdxBarSubMenuControl::GetBarSize()
{
    IdxBarSubMenuOwner* owner = SubMenuOwnerOf(GetItemLinks());
    return owner != nullptr ? std::max(owner->GetBarSize(), 0) : 0;
}

void TdxBarSubMenuControl::GetBarRect(TRect& r)
{
    r = {FItemsArea.Left - GetBarSize(), FItemsArea.Top, FItemsArea.Left, FItemsArea.Bottom};
}

int TdxBarSubMenuControl::GetCaptionLineHeight()
{
    // Half the text height, rounded up and made odd: a height of 16 gives 8 and then 9, a height
    // of 13 gives 7.
    int h = (GetCxCanvas()->GetTextHeight("Qq") + 1) / 2;
    if (h % 2 == 0)
        ++h;
    return h;
}

bool TdxBarSubMenuControl::HasDetachCaption()
{
    IdxBarSubMenuOwner* owner = SubMenuOwnerOf(GetItemLinks());
    return owner != nullptr && owner->IsDetachable() && (GetBehaviorOptions() & 0x01) != 0;
}

int TdxBarSubMenuControl::GetDetachCaptionHeight()
{
    return GetPainter()->GetSubMenuGlyphColumnWidth(this);
}

void TdxBarSubMenuControl::GetDetachCaptionRect(TRect& r)
{
    // In window coordinates, not client ones, as the caption lies in the frame. Callers convert
    // their points before testing.
    r = {0, 0, GetWidth(), GetHeight()};
    GetPainter()->DeflateSubMenuRect(this, r);
    r.Bottom = r.Top + GetCaptionLineHeight();
}

void TdxBarSubMenuControl::GetInnerRect(TRect& r)
{
    TRect m;
    GetPainter()->GetSubMenuBorderRect(this, m);
    const TRect client = GetClientRect();
    r = {client.Left + m.Left, client.Top + m.Top, client.Right - m.Right, client.Bottom - m.Bottom};
}

TdxBarItemControl* TdxBarSubMenuControl::GetTopControl()
{
    TdxBarItemLinks* links = GetItemLinks();
    const int top = std::max(FTopIndex, 0);
    return links != nullptr && top < links->GetShownLinkCount() ? links->GetShownLink(top)->GetControl() : nullptr;
}

TdxBarItemControl* TdxBarSubMenuControl::GetLastVisibleControl()
{
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr || links->GetShownLinkCount() == 0)
        return nullptr;
    const int last = std::clamp(GetLastVisibleIndex(), std::max(FTopIndex, 0), links->GetShownLinkCount() - 1);
    return links->GetShownLink(last)->GetControl();
}

HBRUSH TdxBarSubMenuControl::GetMenuBrush()
{
    return GetPainter()->GetSubMenuBrush(this);
}

TObject* TdxBarSubMenuControl::GetOwnerObject()
{
    // The link selected in the parent comes first; without one it is the object that owns the
    // links.
    if (ParentBarControl() != nullptr && ParentBarControl()->GetSelectedLink() != nullptr)
        return ParentBarControl()->GetSelectedLink();
    TdxBarItemLinks* links = GetItemLinks();
    return links != nullptr && links->GetLinksOwner() != nullptr ? links->GetLinksOwner()->GetLinksOwnerObject() : nullptr;
}

bool TdxBarSubMenuControl::AllowCustomizing()
{
    if (TCustomdxBarControl::AllowCustomizing())
        return true;
    IdxBarSubMenuOwner* owner = SubMenuOwnerOf(GetItemLinks());
    return owner != nullptr && owner->AllowsCustomizing();
}

bool TdxBarSubMenuControl::IsCustomizing()
{
    // Asked for every row a paint; the manager's flag answers at once when it is off, before the
    // owner's interface is looked up.
    if (!TCustomdxBarControl::IsCustomizing() || IsInsidePopup())
        return false;
    IdxBarSubMenuOwner* owner = SubMenuOwnerOf(GetItemLinks());
    return owner == nullptr || !owner->IsEditorMade();
}

bool TdxBarSubMenuControl::IsInsidePopup()
{
    return ParentBarControl() != nullptr && ParentBarControl()->IsInsidePopup();
}

bool TdxBarSubMenuControl::IsShadowVisible()
{
    // The shadow waits for the animation, or it would show the full size while the menu is still
    // growing.
    return TCustomdxBarControl::IsShadowVisible() && !PlayAnimation;
}

bool TdxBarSubMenuControl::IsOwnerWindow(HWND wnd)
{
    auto* owner = dynamic_cast<TWinControl*>(OwnerControl);
    return owner != nullptr && owner->HandleAllocated() && owner->GetHandle() == wnd;
}

TBitmap* TdxBarSubMenuControl::GetBackgroundBitmap()
{
    IdxBarSubMenuOwner* owner = SubMenuOwnerOf(GetItemLinks());
    if (owner != nullptr && owner->GetOwnBackground() != nullptr)
        return owner->GetOwnBackground();
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr ? manager->GetBackgrounds()->GetSubMenu() : nullptr;
}

bool TdxBarSubMenuControl::IsDoubleBufferedByOwner()
{
    IdxBarSubMenuOwner* owner = SubMenuOwnerOf(GetItemLinks());
    TdxBarManager* manager = GetBarManager();
    TBitmap* background = manager != nullptr ? manager->GetBackgrounds()->GetSubMenu() : nullptr;
    return (owner != nullptr && owner->GetOwnBackground() != nullptr) ||
           (background != nullptr && !background->GetEmpty()) || GetPainter()->UsesSkin();
}

TFont* TdxBarSubMenuControl::GetFont()
{
    // A sub-menu uses its parent's font, so that a whole chain looks alike; the owner's own font
    // counts for the first menu only.
    if (ParentBarControl() != nullptr)
        return ParentBarControl()->GetFont();
    IdxBarSubMenuOwner* owner = SubMenuOwnerOf(GetItemLinks());
    if (owner != nullptr && owner->GetOwnFont() != nullptr)
        return owner->GetOwnFont();
    return TCustomdxBarControl::GetFont();
}

void TdxBarSubMenuControl::UpdateFont()
{
    UpdateCanvasFont();
}

bool TdxBarSubMenuControl::AllowRightButton()
{
    // Both sizes are 0 for a menu opened at a point. There the right button works like the left
    // one, and the menus opened from it ask their parent and get the same answer.
    if (OwnerWidth == 0 && OwnerHeight == 0)
        return true;
    auto* parent = dynamic_cast<TdxBarSubMenuControl*>(ParentBarControl());
    return parent != nullptr && parent->AllowRightButton();
}

// --- Painting -------------------------------------------------------------------------------------------

void TdxBarSubMenuControl::DrawBackground(HDC dc, const TRect& r, HBRUSH brush, TColor color)
{
    const HBRUSH fill = brush != nullptr ? brush : GetMenuBrush();
    // The rows' background is already there in this brush; filling it again would be double work.
    if (ShowsBackground(fill, r))
        return;
    TdxSavedDCState saved(dc);
    GetPainter()->DrawSubMenuBackground(this, dc, color, fill, r);
}

bool TdxBarSubMenuControl::ShowsBackground(HBRUSH brush, const TRect& r)
{
    // A row with another brush, such as a rarely used one, still draws its own background. No
    // brush is remembered outside DrawContent's run.
    if (FRowsBackgroundBrush == nullptr || brush != FRowsBackgroundBrush)
        return false;
    // Asked several times a row: a plain containment test, no intersection worked out.
    return std::any_of(FRowsBackground.begin(), FRowsBackground.end(), [&](const TRect& drawn) {
        return r.Left >= drawn.Left && r.Top >= drawn.Top && r.Right <= drawn.Right && r.Bottom <= drawn.Bottom;
    });
}

void TdxBarSubMenuControl::RepaintItem(TdxBarItemControl* control)
{
    PaintItemControl(control);
}

void TdxBarSubMenuControl::DrawBorder(HDC dc, const TRect& windowRect)
{
    GetPainter()->DrawSubMenuOutline(this, dc, windowRect);
}

void TdxBarSubMenuControl::Paint()
{
    // While the menu unfolds, its frames are copied from the image drawn before the first one.
    if (FClosing || !HandleAllocated() || FAnimation != nullptr)
        return;
    TcxCanvas* canvas = GetCxCanvas();
    HDC dc = canvas->GetHandle();
    // The window keeps its own device context between paints, so a clip region left from earlier
    // drawing has to be removed.
    SelectClipRgn(dc, nullptr);
    SetCurrentBrush(GetBarBrush());
    GetPainter()->DrawSubMenuFrame(this, dc, GetBarBrush(), GetClientRect());
    DrawContent();
    if (GetBarSize() > 0) {
        TRect bar;
        GetBarRect(bar);
        if (IdxBarSubMenuOwner* owner = SubMenuOwnerOf(GetItemLinks()))
            owner->PaintBar(GetCanvas(), bar);
    }
}

void TdxBarSubMenuControl::DrawContent()
{
    // Everything below draws from the view info, which has to fit the current top index and links.
    CalcLayout();
    TcxCanvas* canvas = GetCxCanvas();
    HDC dc = canvas->GetHandle();
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr || links->GetShowableLinkCount() == 0) {
        DrawBackground(dc, FItemsArea, GetBarBrush(), clNone);
        return;
    }
    TdxSavedClip clip = SaveClipRgn(dc);
    DrawRowsBackground(dc);
    // The rows skip the background drawn for them only until this repaint ends, however it ends.
    try {
        TdxBarPainter* painter = GetPainter();
        if (HasTopScroll())
            painter->DrawSubMenuScrollButton(this, false);
        if (HasBottomScroll())
            painter->DrawSubMenuScrollButton(this, true);
        if (IsMarkVisible()) {
            TRect r;
            GetSizingRect(r);
            painter->DrawExpandButton(this, r, FMarkStateValue == 1);
        }
        // Below the last visible item to the end of the band.
        if (TdxBarItemControl* last = GetLastVisibleControl()) {
            TRect rest{FItemsArea.Left, last->GetItemRect().Bottom, FItemsArea.Right, FItemCursor.Bottom};
            if (rest.Bottom > rest.Top)
                DrawBackground(dc, rest, GetMenuBrush(), clNone);
        }
        TCustomdxBarControlViewInfo* info = GetViewInfo();
        // Goes over all showable items, not just those in view, so that controls scrolled away
        // learn that they are no longer seen.
        for (int i = 0; i < links->GetShowableLinkCount(); ++i)
            if (TdxBarItemControl* control = links->GetShowableLink(i)->GetControl())
                control->HostedControlChanged(info->ContainsItemControl(control));
        for (int i = 0; i < info->GetItemControlViewInfoCount(); ++i) {
            TdxBarItemControl* control = info->GetItemControlViewInfo(i)->GetControl();
            control->RowEnd = false;
            DrawItemControl(control, canvas, control->GetItemRect());
        }
    } catch (...) {
        EndRowsBackground();
        throw;
    }
    EndRowsBackground();
    if (TdxBarItemControl* last = GetLastVisibleControl())
        last->RowEnd = true;
    RestoreClipRgn(dc, clip);
}

void TdxBarSubMenuControl::DrawRowsBackground(HDC dc)
{
    // A background bitmap or a skin is drawn piece by piece from each piece's own origin, so only
    // a plain background may be drawn once for many rows.
    if (IsDoubleBufferedByOwner())
        return;
    // Rows that touch make one rectangle; the gaps between groups are left to the separators.
    FRowsBackground.clear();
    TCustomdxBarControlViewInfo* info = GetViewInfo();
    for (int i = 0; i < info->GetItemControlViewInfoCount(); ++i) {
        const TRect row = info->GetItemControlViewInfo(i)->GetControl()->GetItemRect();
        if (IsRectEmpty(row))
            continue;
        TRect* last = FRowsBackground.empty() ? nullptr : &FRowsBackground.back();
        // Rows from 0 to 20 and 20 to 40 become one rectangle from 0 to 40; a row that starts at
        // 46 begins a new one.
        if (last != nullptr && last->Bottom == row.Top && last->Left == row.Left && last->Right == row.Right)
            last->Bottom = row.Bottom;
        else
            FRowsBackground.push_back(row);
    }
    const HBRUSH brush = GetUsualRowBrush();
    for (const TRect& r : FRowsBackground)
        DrawBackground(dc, r, brush, clNone);
    // Set after the filling, because DrawBackground skips what ShowsBackground reports as drawn;
    // set earlier, it would skip the filling itself.
    FRowsBackgroundBrush = brush;
}

void TdxBarSubMenuControl::EndRowsBackground()
{
    FRowsBackground.clear();
    FRowsBackgroundBrush = nullptr;
}

HBRUSH TdxBarSubMenuControl::GetUsualRowBrush()
{
    HBRUSH brush = GetBarBrush();
    GetPainter()->GetSubMenuFrameBrush(this, brush);
    return brush;
}

HBRUSH TdxBarSubMenuControl::GetRowBrush(TdxBarItemControl* control)
{
    // The rarely used colour fills the whole row only with painters that have no glyph column in
    // the background.
    if (!GetPainter()->SubMenuBackgroundHasGlyphColumn() && control->RarelyUsed)
        return FRarelyUsedBrush;
    return GetUsualRowBrush();
}

void TdxBarSubMenuControl::DrawItemControl(TdxBarItemControl* control, TcxCanvas* canvas, const TRect& r)
{
    // Rows that were not placed or were cut away completely have an empty rectangle.
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    TdxBarPainter* painter = GetPainter();
    SetCurrentBrush(GetRowBrush(control));
    int separator;
    if (GetViewInfo()->IsAssociatedWithSeparator(control, separator)) {
        TRect sr;
        unsigned char kind;
        GetViewInfo()->GetSeparatorInfo(separator, sr, kind);
        painter->DrawSubMenuSeparatorItem(this, control->GetDrawParams(), sr, canvas);
    }
    painter->DrawSubMenuRecentItemsMark(this, control, r, canvas->GetHandle());
    TCustomdxBarControl::DrawItemControl(control, canvas, r);
    // The current brush belongs to the whole menu, so the row's brush is replaced by the menu's
    // again.
    SetCurrentBrush(GetBarBrush());
}

// --- Detaching ----------------------------------------------------------------------------------------------

void TdxBarSubMenuControl::UpdateDetachCaptionHot(const TPoint& client)
{
    if (!HasDetachCaption() || !HandleAllocated())
        return;
    TRect caption, nc;
    GetDetachCaptionRect(caption);
    GetNonClientBorders(nc);
    // The caption lies in the non-client area: client points move by the frame to reach it.
    const TPoint p{client.X + nc.Left, client.Y + nc.Top};
    // Not while some window holds the mouse, since that is a drag or a press that began elsewhere.
    const bool hot = GetCapture() == nullptr && !IsCustomizing() && PtInRect(caption, p);
    if (hot == FDetachCaptionHot)
        return;
    FDetachCaptionHot = hot;
    HDC dc = GetWindowDC(Handle());
    GetPainter()->DrawSubMenuDetachBar(this, dc, caption);
    ReleaseDC(Handle(), dc);
    if (hot)
        DetachHint = AnsiString(SdxBarDetachMenuHint);
    else if (GetSelectedControl() == nullptr)
        DetachHint = {};
}

namespace
{
// The drag of a detach caption. It runs on values of its own: closing the menu on the way frees
// the menu window that started it.
void RunDetachLoop(TdxBarSubItemControl* control, TCustomdxBarControl* parent, TdxBar* bar, const TRect& zone,
                   int captionHeight)
{
    enum
    {
        kNone,
        kDrop,
        kBack,
        kEscape
    } end = kNone;
    TcxObjectLinkGuard controlAlive(control);
    TcxObjectLinkGuard parentAlive(parent);
    // A modal move of a bar: the keyboard hook leaves the keys to this loop (Escape cancels it).
    struct DragLoopMark
    {
        DragLoopMark() { SetBarDragLoopRunning(true); }
        ~DragLoopMark() { SetBarDragLoopRunning(false); }
    } dragLoop;
    // The parent's window takes the mouse, because the menu's own window is destroyed as soon as
    // the bar floats.
    HWND capture = parent->Handle();
    SetCapture(capture);
    bool floated = false;
    TPoint last{-32768, -32768};
    // Without a toolbar window of its own the floating bar is taken as 200 wide.
    const int width = bar->GetFloatClientWidth() > 0 ? bar->GetFloatClientWidth() : 200;
    MSG msg{};
    while (GetCapture() == capture) {
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // A quit message caught here is posted again for the outer message loop, which would
            // otherwise never see it.
            if (got == 0)
                PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
            if (msg.wParam == VK_ESCAPE) {
                end = kEscape;
                break;
            }
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            POINT p;
            GetCursorPos(&p);
            // Windows also sends mouse moves when the pointer has not moved; those are passed
            // over.
            if (p == last)
                continue;
            last = p;
            const bool inside = PtInRect(zone, p);
            if (!floated) {
                // Nothing happens until the pointer leaves the zone round the caption, so a plain
                // click does not detach the menu.
                if (inside)
                    continue;
                // Closes the menu through its sub-item; from here on the bar stands in for it.
                if (controlAlive.Alive())
                    control->ControlInactivate(true);
                if (bar->GetDockingStyle() != dsNone) {
                    // Hidden while it leaves its dock, then shown again at its floating place.
                    bar->SetVisible(false);
                    bar->SetDockingStyle(dsNone);
                }
                bar->SetFloatLeft(p.X - 100);
                bar->SetFloatTop(p.Y - captionHeight / 2);
                bar->SetVisible(true);
                floated = true;
            } else if (inside) {
                // Dragged back to where the menu was: the bar disappears and the menu opens again
                // below.
                bar->SetVisible(false);
                end = kBack;
                break;
            } else {
                bar->SetFloatLeft(p.X - width / 2);
                bar->SetFloatTop(p.Y - captionHeight / 2);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            end = kDrop;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == capture)
        ReleaseCapture();
    if (floated && end == kDrop) {
        // The bar stays where it was dropped, and the menus the drag came from close.
        if (parentAlive.Alive())
            parent->HideWithParentMenus();
        return;
    }
    if (floated && end == kEscape)
        bar->SetVisible(false);
    // Cancelled or brought back: the menu is opened again, provided that the item's control and
    // its bar have outlived the drag.
    if ((end == kEscape || end == kBack) && controlAlive.Alive() && parentAlive.Alive()) {
        parent->ActivateForKeyboard(control);
        control->ControlActivate(true);
    }
}
} // namespace

void TdxBarSubMenuControl::Detach()
{
    auto* item = SubItemControl != nullptr ? dynamic_cast<TCustomdxBarSubItem*>(SubItemControl->GetItem()) : nullptr;
    TCustomdxBarControl* parent = ParentBarControl();
    if (item == nullptr || parent == nullptr || !parent->HandleAllocated())
        return;
    TcxObjectLinkGuard alive(this);
    // Called before the bar is read, so that the handler can still create or choose it. It may
    // also close the menu, hence the guard.
    item->Detaching();
    if (!alive.Alive())
        return;
    TdxBar* bar = item->GetDetachingBarObject();
    // A bar that shows the same links as the parent is not detached into.
    if (bar == nullptr || bar->GetItemLinks() == parent->GetItemLinks())
        return;
    TRect zone;
    GetDetachCaptionRect(zone);
    OffsetRect(zone, GetLeft(), GetTop());
    // The caption in screen coordinates, widened by 15 pixels on each side as the distance to drag
    // before the menu comes loose.
    InflateRect(zone, 15, 15);
    FDetachCaptionHot = false;
    // The menu may be gone when this returns, so no member is used after it; the loop gets local
    // values for the same reason.
    RunDetachLoop(SubItemControl, parent, bar, zone, GetPainter()->GetFloatingCaptionHeight());
}

// --- Messages ---------------------------------------------------------------------------------------------

void TdxBarSubMenuControl::MenuKeyDown(TMessage& message)
{
    StopAnimation();
    const Word key = Word(message.WParam);
    const bool ctrl = IsKeyPressed(VK_CONTROL), shift = IsKeyPressed(VK_SHIFT), alt = IsKeyPressed(VK_MENU);
    if (IsMarkVisible()) {
        // Ctrl+Down expands the menu at once, from any item.
        if (key == VK_DOWN && ctrl && !shift && !alt) {
            Expand();
            return;
        }
        TdxBarItemLinks* links = GetItemLinks();
        // Down or Tab on the last shown item leads into the hidden ones: the menu expands, selects
        // the item again and gets the key a second time, which moves on to the next item.
        if ((key == VK_DOWN || key == VK_TAB) && !ctrl && !shift && !alt && links != nullptr &&
            links->GetShownLinkCount() > 0 && GetSelectedLink() == links->GetShownLink(links->GetShownLinkCount() - 1)) {
            TcxObjectLinkGuard alive(this);
            Expand();
            if (alive.Alive() && HandleAllocated())
                SendMessage(Handle(), WM_KEYDOWN, key, 1);
            return;
        }
    }
    TdxBarItemControl* selected = GetSelectedControl();
    // Asked before the base handles the key, as that can change the selection. Right is left out
    // because it is offered to the control further down.
    const bool consumed = selected != nullptr && selected->GetEnabled() && selected->WantsKey(key) && key != VK_RIGHT;
    TcxObjectLinkGuard alive(this);
    TCustomdxBarControl::WndProc(message);
    // The key may have closed this menu or the whole chain; then there is nothing left to
    // navigate.
    if (!alive.Alive() || GetActiveBarControl() == nullptr)
        return;
    // The bar's own handling leaves Left and Right to menus: a control that wants Left gets it here.
    if (consumed) {
        if (key == VK_LEFT)
            ChildWantsKey(key);
        return;
    }
    TCustomdxBarControl* parent = ParentBarControl();
    TCustomdxBarControl* toolbar = parent;
    // The bar at the root of the chain, or null when the chain began with a menu opened at a
    // point.
    while (toolbar != nullptr && toolbar->GetKind() == kBarKindMenu)
        toolbar = toolbar->ParentBarControl();
    switch (key) {
    case VK_ESCAPE:
        // Escape closes one level: the parent's selected control closes this menu. A popup without
        // a sub-item control closes itself.
        if (parent != nullptr && parent->GetSelectedControl() != nullptr) {
            FClosedByKey = true;
            parent->FMouseDownState = false;
            parent->GetSelectedControl()->ControlInactivate(true);
            if (alive.Alive() && SubItemControl == nullptr)
                CloseByKey();
        } else {
            CloseByKey();
        }
        break;
    case VK_LEFT:
        if (parent != nullptr && parent->GetSelectedControl() != nullptr) {
            // Left goes back to the parent menu. Directly under a toolbar it moves to the
            // neighbouring item, or closes the menu like Escape if the bar is docked vertically,
            // where Left leads to no neighbour.
            if (parent->GetKind() == kBarKindMenu)
                parent->GetSelectedControl()->ControlInactivate(true);
            else if (toolbar != nullptr && toolbar->IsVerticalDocked())
                SendMessage(Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
            else if (toolbar != nullptr && toolbar->HandleAllocated())
                SendMessage(toolbar->Handle(), WM_KEYDOWN, VK_LEFT, 0);
        }
        break;
    case VK_RIGHT:
        // The selected control comes first; if it does not want the key, the toolbar gets it.
        if (ChildWantsKey(VK_RIGHT))
            break;
        if (toolbar != nullptr && toolbar->HandleAllocated())
            SendMessage(toolbar->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
        break;
    default: break;
    }
}

void TdxBarSubMenuControl::LButtonDown(TMessage& message)
{
    StopAnimation();
    // A running scroll timer means the pointer is on a scroll button, and a press there selects
    // nothing.
    if (FScrollTimerId != 0)
        return;
    TcxObjectLinkGuard alive(this);
    TCustomdxBarControl::WndProc(message);
    // The press may have freed the menu or closed its window; only then is it safe to look at the
    // caption and the mark.
    if (!alive.Alive() || FIgnoreNextButtonUp || !HandleAllocated())
        return;
    if (FDetachCaptionHot) {
        Detach();
        return;
    }
    if (IsMarkVisible()) {
        TRect r;
        GetSizingRect(r);
        if (PtInRect(r, LParamToPoint(message.LParam))) {
            // A press on a highlighted mark expands the menu; on a plain one it first takes the
            // selection off the items and highlights the mark.
            if (FMarkStateValue != 0) {
                SetMarkState(2);
            } else {
                HotTrackControl(nullptr);
                SetMarkState(1);
            }
        }
    }
}

void TdxBarSubMenuControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETDLGCODE: message.Result = 7; return;
    case WM_KEYDOWN: MenuKeyDown(message); return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: LButtonDown(message); return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (AllowRightButton() && HandleAllocated()) {
            // Sent again as a left button message at the same place, so that both buttons run
            // through one path.
            SendMessage(Handle(), message.Msg == WM_RBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP, MK_LBUTTON,
                        message.LParam);
            return;
        }
        break;
    case WM_TIMER: TimerMessage(UINT_PTR(message.WParam)); return;
    case WM_NCCALCSIZE: {
        // The rectangle comes inside a structure when WParam is set and by itself otherwise.
        // Either way it is shrunk by the frame and the detach caption to give the client area.
        TRect* r = message.WParam != 0 ? reinterpret_cast<TRect*>(&reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0])
                                       : reinterpret_cast<TRect*>(message.LParam);
        TRect b;
        GetNonClientBorders(b);
        r->Left += b.Left;
        r->Top += b.Top;
        r->Right -= b.Right;
        r->Bottom -= b.Bottom;
        message.Result = 0;
        return;
    }
    case WM_NCPAINT: {
        // The base goes first, so that the menu's border is drawn over whatever it paints in the
        // frame.
        TCustomdxBarControl::WndProc(message);
        HDC dc = GetWindowDC(Handle());
        DrawBorder(dc, {0, 0, GetWidth(), GetHeight()});
        ReleaseDC(Handle(), dc);
        return;
    }
    case WM_PRINT:
        // The default printing leaves the frame to the window: it is drawn over it on the same DC.
        TCustomdxBarControl::WndProc(message);
        DrawBorder(reinterpret_cast<HDC>(message.WParam), {0, 0, GetWidth(), GetHeight()});
        return;
    case WM_NCHITTEST:
        if (HasDetachCaption()) {
            TRect r;
            GetDetachCaptionRect(r);
            TPoint p = LParamToPoint(message.LParam);
            p.X -= GetLeft();
            p.Y -= GetTop();
            if (PtInRect(r, p)) {
                // The caption lies in the frame, but reported as client area it gets the ordinary
                // mouse messages that MouseMoveOnControl and LButtonDown handle.
                message.Result = HTCLIENT;
                return;
            }
        }
        break;
    case CM_FONTCHANGED:
        TCustomdxBarControl::WndProc(message);
        // Item sizes follow from the font, so the controls are made anew and the menu is measured
        // and placed again.
        if (HandleAllocated())
            RebuildBar(true);
        return;
    default: break;
    }
    TCustomdxBarControl::WndProc(message);
}

TClass TdxBarSubMenuControl::GetAccessibilityHelperClass()
{
    return ClassOf<TdxBarSubMenuControlAccessibilityHelper>();
}
