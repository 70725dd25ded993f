/*
 * Implements the static, separator and button controls of bars and menus: which parts they show,
 * how large they are, and how they react to keys and the mouse. Drawing goes through parameters
 * that CalcDrawParams fills and DoPaint hands to the painter. Button-like controls share one
 * process-wide timer for opening and closing drop-downs: ControlActivate and ControlInactivate
 * either act at once or start the wait, and FireDelay later repeats the call as an immediate one.
 * A button's own drop-down is opened through DropDownMenuHook, and the button keeps only a flag
 * that it is open.
 */
#include "controls/bars/bar_button_controls.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/classes/class_cast.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

IMPLEMENT_CLASS(TdxBarCustomStaticControl)
IMPLEMENT_CLASS(TdxBarSeparatorControl)
IMPLEMENT_CLASS(TdxBarButtonLikeControl)
IMPLEMENT_CLASS(TdxBarButtonControl)

// --- Static and separator controls ---------------------------------------------------------------

bool TdxBarCustomStaticControl::CanSelect()
{
    // Outside customizing the selection passes over static controls, as there is nothing in them
    // to activate.
    return TdxBarItemControl::CanSelect() && GetBarManager() != nullptr && GetBarManager()->IsCustomizing();
}

// The result can be 0, when the item shows no caption and has no image of the current size.
unsigned char TdxBarCustomStaticControl::GetPaintParts()
{
    unsigned char parts = 0;
    if (GetItem() != nullptr && GetItem()->GetShowCaption())
        parts |= kPaintPartCaption;
    if (HasImage(GetCurrentIconSize()))
        parts |= kPaintPartGlyph;
    return parts;
}

void TdxBarCustomStaticControl::DoPaint(const TRect& r, int)
{
    GetPainter()->DrawStaticControl(GetDrawParams(), r);
}

void TdxBarCustomStaticControl::DrawContent(const TRect&) {}

std::unique_ptr<TdxBarItemControlDrawParams> TdxBarCustomStaticControl::CreateDrawParams()
{
    return std::make_unique<TdxBarStaticLikeControlDrawParams>(this);
}

std::unique_ptr<TdxBarItemControlDrawParams> TdxBarSeparatorControl::CreateDrawParams()
{
    return std::make_unique<TdxBarSeparatorControlDrawParams>(this);
}

void TdxBarSeparatorControl::CalcDrawParams(bool full)
{
    TdxBarCustomStaticControl::CalcDrawParams(full);
    // Updated on partial calculations too, since the link's place among the shown ones can change.
    // The cast relies on CreateDrawParams above making separator parameters.
    static_cast<TdxBarSeparatorControlDrawParams*>(GetDrawParams())->IsFirst =
        GetLink() != nullptr && GetLink()->GetShownIndex() == 0;
}

// A separator shows its caption only in menus; on toolbars it is a bare line even if the item has
// a caption.
unsigned char TdxBarSeparatorControl::GetPaintParts()
{
    const bool inMenu = GetBarControl() != nullptr && GetBarControl()->GetPaintType() == kBarOrientationMenu;
    return inMenu && GetItem() != nullptr && GetItem()->GetShowCaption() ? kPaintPartCaption : 0;
}

// Reads PaintParts, so the draw parameters must be calculated first. A captioned separator adds
// one line size when it is the first shown link and two otherwise: with a line size of 2 and a
// base height of 20 that gives 22 or 24.
int TdxBarSeparatorControl::GetSubMenuHeight()
{
    if ((GetDrawParams()->PaintParts & kPaintPartCaption) == 0)
        return GetBarControl()->GetSeparatorSize();
    const bool first = GetLink() != nullptr && GetLink()->GetShownIndex() == 0;
    return GetPainter()->GetSeparatorLineSize() * (first ? 1 : 2) + TdxBarCustomStaticControl::GetSubMenuHeight();
}

int TdxBarSeparatorControl::GetMinHeight()
{
    return GetPainter()->GetSeparatorSize(GetDrawParams()) + (GetBarControl() != nullptr ? GetBarControl()->FEmptyWidth : 0);
}

int TdxBarSeparatorControl::GetHorzHeight()
{
    return GetTextHeight();
}

int TdxBarSeparatorControl::GetHorzWidth()
{
    return GetBarControl() != nullptr ? GetBarControl()->GetSeparatorSize() : 0;
}

void TdxBarSeparatorControl::GetCaptionOffsets(TRect& r)
{
    GetPainter()->GetStaticCaptionMargins(r);
}

void TdxBarSeparatorControl::DoPaint(const TRect& r, int)
{
    GetPainter()->DrawSeparatorControl(GetDrawParams(), r);
}

// --- The process-wide open and close delay -------------------------------------------------------

namespace
{
// In milliseconds, the same for opening and closing.
constexpr UINT kDelayInterval = 400;
// The one control that waits, held as a plain pointer; the control's destructor must clear it.
TdxBarButtonLikeControl* gDelayControl = nullptr;
// What the wait ends in: true opens the control's drop-down, false closes it. It has meaning only
// while gDelayControl is set.
bool gDelayActivates = false;
UINT_PTR gDelayTimer = 0;

// Ends the wait without carrying out its step. Timer and control are cleared together, so
// IsDelayPending answers false from here on.
void KillDelayTimer()
{
    if (gDelayTimer != 0)
        KillTimer(nullptr, gDelayTimer);
    gDelayTimer = 0;
    gDelayControl = nullptr;
}

void DelayTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    TdxBarButtonLikeControl::FireDelay();
}
} // namespace

TdxBarButtonLikeControl* TdxBarButtonLikeControl::PendingDelayControl()
{
    return gDelayControl;
}

bool TdxBarButtonLikeControl::IsDelayPending()
{
    return gDelayControl != nullptr;
}

void TdxBarButtonLikeControl::FireDelay()
{
    // Both values are copied first because KillDelayTimer clears the control. The timer is stopped
    // before the step runs: it would otherwise fire again every interval, and a new delay started
    // by the step would be lost if the stop came afterwards.
    TdxBarButtonLikeControl* control = gDelayControl;
    const bool activate = gDelayActivates;
    KillDelayTimer();
    if (control == nullptr)
        return;
    // Nothing may be thrown out of here, since the caller is a timer callback run by the system.
    try {
        if (activate)
            control->ControlActivate(true);
        else
            control->ControlInactivate(true);
    } catch (...) {
        // A delayed step that fails leaves the menus as they are.
    }
}

// Drops the wait whichever control it belongs to, while CancelDelay drops only the control's own.
void TdxBarButtonLikeControl::CancelPendingDelay()
{
    KillDelayTimer();
}

// Only one control can wait at a time, so a new wait replaces the old one. The other control's
// step is not simply lost: it is closed at once, unless its bar is a parent of this control's bar.
// That exception keeps a wait left in a parent menu from closing something while the user works in
// a menu below it.
void TdxBarButtonLikeControl::StartDelay(bool activate)
{
    if (gDelayControl != nullptr && gDelayControl != this) {
        TdxBarButtonLikeControl* pending = gDelayControl;
        TCustomdxBarControl* pendingBar = pending->GetBarControl();
        const bool parentOfOurs = pendingBar != nullptr && pendingBar->IsParentOf(GetBarControl());
        // Stopped before the other control is closed, so that no timer still points to it while
        // its closing code runs.
        KillDelayTimer();
        if (!parentOfOurs)
            pending->ControlInactivate(true);
    } else {
        KillDelayTimer();
    }
    gDelayControl = this;
    gDelayActivates = activate;
    // Without a window the system picks the timer's id, and that returned id is what KillTimer
    // needs later.
    gDelayTimer = SetTimer(nullptr, 0, kDelayInterval, &DelayTimerProc);
}

void TdxBarButtonLikeControl::CancelDelay()
{
    // Another control's wait must survive, because CloseUp and the destructor call this for
    // controls that are not waiting.
    if (gDelayControl == this)
        KillDelayTimer();
}

// --- Button-like base ----------------------------------------------------------------------------

TdxBarButtonLikeControl::~TdxBarButtonLikeControl()
{
    // Without this the timer would call a control that no longer exists.
    CancelDelay();
}

std::unique_ptr<TdxBarItemControlDrawParams> TdxBarButtonLikeControl::CreateDrawParams()
{
    return std::make_unique<TdxBarButtonLikeControlDrawParams>(this);
}

int TdxBarButtonLikeControl::GetArrowWidth()
{
    TCustomdxBarControl* bar = GetBarControl();
    if (bar != nullptr && bar->GetPaintType() == kBarOrientationMenu)
        return bar->FSpacing;
    return GetPainter()->GetButtonArrowWidth(GetBarManager());
}

bool TdxBarButtonLikeControl::CanPress()
{
    // Designing lets even a disabled control be pressed, so its drop-down can be reached.
    return GetEnabled() || (GetBarManager() != nullptr && GetBarManager()->IsDesigning());
}

void TdxBarButtonLikeControl::DropDownByKey()
{
    FDropDownByKey = 1;
    // With this state set, ControlActivate opens drop-downs on a toolbar at once, so moving on to
    // a neighbour opens that one as well.
    if (GetBarControl() != nullptr)
        GetBarControl()->FMouseDownState = true;
}

void TdxBarButtonLikeControl::CloseUp(bool)
{
    CancelDelay();
    if (GetBarControl() != nullptr && GetBarControl()->GetPaintType() != kBarOrientationMenu)
        Repaint();
}

void TdxBarButtonLikeControl::CalcDrawParams(bool full)
{
    TdxBarItemControl::CalcDrawParams(full);
    auto* p = static_cast<TdxBarButtonLikeControlDrawParams*>(GetDrawParams());
    // The group state is read only on a full calculation; the arrow width below is refreshed on
    // each one.
    if (full)
        p->ButtonGroupState = GetViewInfo() != nullptr ? GetViewInfo()->GetButtonGroupState() : 0;
    p->ArrowWidth = GetArrowWidth();
}

// The control becomes active in any case; the rest decides about its drop-down. On a toolbar it
// opens only while the bar is in its pressed state or being customized, and never after a wait.
// Elsewhere it opens at once when asked to or when customizing, and otherwise after the delay.
void TdxBarButtonLikeControl::ControlActivate(bool immediate)
{
    SetActive(true);
    if (!IsDropDown() || !CanPress())
        return;
    TCustomdxBarControl* bar = GetBarControl();
    TdxBarManager* manager = GetBarManager();
    const bool customizing = manager != nullptr && manager->IsCustomizing();
    if (bar != nullptr && bar->GetKind() == kBarKindToolbar) {
        if (customizing || bar->FMouseDownState)
            DropDown(true);
        return;
    }
    if (immediate || customizing)
        DropDown(true);
    else
        StartDelay(true);
}

void TdxBarButtonLikeControl::ControlInactivate(bool immediate)
{
    TCustomdxBarControl* bar = GetBarControl();
    TdxBarManager* manager = GetBarManager();
    // The order of the tests matters: the bar is asked for its kind only after it is known to be
    // there and still live. A wait already running, for whichever control, also makes the closing
    // immediate.
    const bool atOnce = bar == nullptr || !IsLiveBarControl(bar) || bar->GetKind() == kBarKindToolbar || immediate ||
                        IsDelayPending() || (manager != nullptr && manager->IsCustomizing());
    if (atOnce) {
        SetActive(false);
        CloseUp(GetDropDownMenuControl() != nullptr);
    } else {
        // The control stays active with its drop-down open until the wait ends.
        StartDelay(false);
    }
}

bool TdxBarButtonLikeControl::WantsKey(Word key)
{
    if (TdxBarItemControl::WantsKey(key))
        return true;
    if (!IsDropDown())
        return false;
    const bool inMenu = GetBarControl() != nullptr && GetBarControl()->GetPaintType() == kBarOrientationMenu;
    // In a menu a drop-down opens to the side, hence the right arrow; elsewhere the vertical
    // arrows open it.
    return inMenu ? key == VK_RIGHT : key == VK_UP || key == VK_DOWN;
}

void TdxBarButtonLikeControl::KeyDown(Word& key)
{
    if (WantsKey(key))
        DropDownByKey();
}

void TdxBarButtonLikeControl::DoMouseUp(bool byMouse)
{
    // Only releases that come from the keyboard reach the base class. A mouse release over an open
    // drop-down ends keyboard mode, and any other mouse release does nothing here.
    if (!byMouse) {
        TdxBarItemControl::DoMouseUp(byMouse);
        return;
    }
    TCustomdxBarControl* bar = GetBarControl();
    if (bar != nullptr && bar->FMouseDownState && IsDroppedDown())
        bar->LeaveKeyboardMode();
}

void TdxBarButtonLikeControl::DoPaint(const TRect& r, int)
{
    GetPainter()->DrawButtonLikeControl(GetDrawParams(), r);
}

// --- Button control --------------------------------------------------------------------------------

TdxBarButton* TdxBarButtonControl::GetButton() const
{
    return ClassCast<TdxBarButton>(GetItem());
}

// The link's style counts, except that on a toolbar the standard style turns into a caption when
// there is no image to show. In menus the standard style is kept.
TdxBarPaintStyle TdxBarButtonControl::GetPaintStyle()
{
    TdxBarPaintStyle style = GetLink() != nullptr ? GetLink()->GetPaintStyle() : psStandard;
    TCustomdxBarControl* bar = GetBarControl();
    if (style == psStandard && bar != nullptr && bar->GetKind() == kBarKindToolbar)
        GetDefaultPaintStyle(style);
    return style;
}

void TdxBarButtonControl::GetDefaultPaintStyle(TdxBarPaintStyle& style)
{
    if (!HasImage(GetCurrentIconSize()))
        style = psCaption;
}

unsigned char TdxBarButtonControl::GetPaintParts()
{
    const bool inMenu = GetBarControl() != nullptr && GetBarControl()->GetPaintType() == kBarOrientationMenu;
    switch (GetPaintStyle()) {
    case psStandard:
        // A menu row keeps its glyph part even without an image.
        if (inMenu)
            return kPaintPartGlyph | kPaintPartCaption;
        return HasImage(GetCurrentIconSize()) ? kPaintPartGlyph : kPaintPartCaption;
    case psCaption: return kPaintPartCaption;
    // Caption in menus, glyph alone everywhere else.
    case psCaptionInMenu: return inMenu ? kPaintPartCaption : kPaintPartGlyph;
    default: return kPaintPartGlyph | kPaintPartCaption;
    }
}

bool TdxBarButtonControl::IsDropDown()
{
    TdxBarButton* button = GetButton();
    return button != nullptr && (button->GetButtonStyle() == bsDropDown || button->GetButtonStyle() == bsCheckedDropDown);
}

// Splits a button that has two parts into the button proper (part 0) and the arrow (part 1), which
// the mouse methods below tell apart by the hot part's index. The arrow takes the far end: an item
// from 0 to 60 with an arrow width of 12 gives 0 to 48 and 48 to 60. On a vertical bar the split
// runs from top to bottom.
void TdxBarButtonControl::CalcParts()
{
    TdxBarButtonLikeControl::CalcParts();
    if (FParts.size() < 2)
        return;
    const TRect r = GetItemRect();
    const int arrow = GetArrowWidth();
    if (IsVertical()) {
        FParts[0].Bottom = r.Bottom - arrow;
        FParts[1].Top = FParts[0].Bottom;
    } else {
        FParts[0].Right = r.Right - arrow;
        FParts[1].Left = FParts[0].Right;
    }
}

int TdxBarButtonControl::GetHorzHeight()
{
    int height = TdxBarButtonLikeControl::GetHorzHeight();
    TdxBarButton* button = GetButton();
    if (button != nullptr && button->FLowered)
        height += 2 * GetPainter()->GetButtonSizeExtra();
    return height;
}

int TdxBarButtonControl::GetHorzWidth()
{
    int width = TdxBarButtonLikeControl::GetHorzWidth();
    GetPainter()->CalcTextRect(GetDrawParams(), width);
    TdxBarButton* button = GetButton();
    if (button != nullptr && button->FLowered)
        width += GetPainter()->GetButtonSizeExtra();
    return width;
}

int TdxBarButtonControl::GetDefaultSmallHeight()
{
    int height = TdxBarButtonLikeControl::GetDefaultSmallHeight();
    // A caption alone could be lower than the bar's buttons, so the height is raised to at least
    // the button size measured across the bar.
    if ((GetDrawParams()->PaintParts & kPaintPartCaption) != 0)
        height = std::max(height, GetSizeAcrossBar(GetDrawParams()->ButtonSize));
    return height;
}

bool TdxBarButtonControl::IsPressedLook()
{
    TCustomdxBarControl* bar = GetBarControl();
    TdxBarButton* button = GetButton();
    // A hidden state shows as pressed, but not for checked styles, whose look comes from Down.
    if (GetHidden() && button != nullptr && !button->IsCheckedStyle())
        return true;
    // Pressing the arrow part must not make the button itself look pressed, hence the test of the
    // hot part.
    return bar != nullptr && bar->GetSelectedControl() == this && bar->GetIsActive() && bar->FMouseDownState &&
           GetHotPartIndex() != 1;
}

bool TdxBarButtonControl::IsSelected()
{
    return TdxBarButtonLikeControl::IsSelected() || GetHidden();
}

void TdxBarButtonControl::CalcDrawParams(bool full)
{
    TdxBarButtonLikeControl::CalcDrawParams(full);
    // A partial calculation leaves all the values below as the last full one set them.
    if (!full)
        return;
    auto* p = static_cast<TdxBarButtonLikeControlDrawParams*>(GetDrawParams());
    TdxBarButton* button = GetButton();
    TdxBarPainter* painter = GetPainter();
    // Most menu rows have no shortcut; naming none would search the key names for every row.
    const TShortCut shortCut = GetShortCut();
    if (shortCut == 0)
        p->ShortCutText.clear();
    else
        p->ShortCutText = ShortCutToText(shortCut);
    // Pressed, Down and DroppedDown are set before the shadow is worked out, which reads them.
    p->Pressed = IsPressedLook();
    p->Down = button != nullptr && button->GetDown();
    p->DroppedDown = IsDroppedDown();
    p->FlatDroppedDownLook = painter->IsFlatButtons() && p->DroppedDown;
    p->IsButton = true;
    p->DropDownEnabled = button == nullptr || button->FDropDownEnabled;
    // With a flat painter that allows shadows, a button that is down gets one only while it is
    // also selected; a pressed one gets it in any case.
    bool shadow = painter->IsFlatButtons() && painter->AllowsGlyphShadow() && (p->Pressed || (p->Selected && p->Down));
    // On a white face any of the three states is enough, but not while the drop-down is open. This
    // test can only add a shadow, not take one away.
    if (IsWhiteButtonFace() && (p->Pressed || p->Down || p->Selected) && !p->DroppedDown)
        shadow = true;
    p->GlyphShadow = shadow;
    p->NoGlyphShadow = !shadow;
    p->GrayGlyph = UseGrayScaleGlyph();
    p->Lowered = button != nullptr && button->FLowered;
}

void TdxBarButtonControl::DoMouseDown(bool byMouse, TShiftState)
{
    TCustomdxBarControl* bar = GetBarControl();
    // On a toolbar a press counts only once the bar is in its pressed state, which ControlActivate
    // also requires before it opens a drop-down there.
    if (bar == nullptr || (bar->GetKind() == kBarKindToolbar && !bar->FMouseDownState))
        return;
    if (byMouse && IsDropDown() && GetHotPartIndex() == 1) {
        ControlActivate(true);
        return;
    }
    if (bar->GetKind() == kBarKindToolbar || IsDropDown())
        Repaint();
}

void TdxBarButtonControl::DoMouseUp(bool byMouse)
{
    TCustomdxBarControl* bar = GetBarControl();
    // A release on the button part while the drop-down is open hands the bar over to the keyboard
    // with this control. Returning here matters, because the base class could leave keyboard mode
    // instead.
    if (byMouse && IsDroppedDown() && GetHotPartIndex() == 0 && bar != nullptr) {
        bar->ActivateForKeyboard(this);
        return;
    }
    TdxBarButtonLikeControl::DoMouseUp(byMouse);
}

void TdxBarButtonControl::ControlClick(bool byMouse)
{
    // A mouse click on the arrow part is not a click of the button; DoMouseDown has dealt with it.
    if (byMouse && GetHotPartIndex() != 0)
        return;
    // The steps below can run code that frees this control, so the guard is asked after each
    // before a member is touched again.
    TcxObjectLinkGuard self(this);
    TdxBarButton* button = GetButton();
    if (button != nullptr && button->IsCheckedStyle()) {
        TcxObjectLinkGuard itemAlive(button);
        // Toggled before the click is passed on, so that code run by the click finds the new
        // state.
        button->SetDown(!button->GetDown());
        if (!self.Alive())
            return;
    }
    // Closes the drop-down and ends any wait of this control before the click is carried out.
    ControlInactivate(true);
    if (!self.Alive())
        return;
    TdxBarButtonLikeControl::ControlClick(byMouse);
}

void TdxBarButtonControl::DropDown(bool byMouse)
{
    TdxBarButton* button = GetButton();
    // An open drop-down is not opened twice, and without a hook there is nothing to open it with.
    if (FDroppedDown || !GetEnabled() || button == nullptr || !button->FDropDownEnabled || DropDownMenuHook == nullptr)
        return;
    TCustomdxBarControl* bar = GetBarControl();
    // Set before the bar is told, so a call that comes back here meanwhile returns at once.
    FDroppedDown = true;
    TcxObjectLinkGuard self(this);
    bar->ControlActivated(this);
    Repaint();
    const TRect r = GetItemRect();
    // In menus and on vertical bars the drop-down starts at the top right corner, otherwise at the
    // bottom left. For an item from (10, 20) to (70, 42) these are (70, 20) and (10, 42).
    const bool side = bar->GetPaintType() == kBarOrientationMenu || bar->IsVerticalDocked();
    POINT anchor = side ? POINT{r.Right, r.Top} : POINT{r.Left, r.Bottom};
    // The point turns into screen coordinates only when the bar has a window.
    if (bar->HandleAllocated())
        ClientToScreen(bar->Handle(), &anchor);
    const bool opened = DropDownMenuHook(this, anchor, byMouse);
    if (!self.Alive())
        return;
    // If the flag stayed set after a failed opening, the test at the top would block later
    // attempts.
    if (!opened)
        FDroppedDown = false;
    if (GetPainter()->GetDropDownMenuOffset() != 0)
        Repaint();
}

void TdxBarButtonControl::DropDownByKey()
{
    // The bar's pressed state is set first, so it already holds while the menu opens.
    TdxBarButtonLikeControl::DropDownByKey();
    DropDown(false);
}

TCustomdxBarControl* TdxBarButtonControl::GetDropDownMenuControl()
{
    // The hook reports only success, so no menu window is known here; IsDroppedDown relies on the
    // flag instead.
    return nullptr;
}

bool TdxBarButtonControl::IsDroppedDown()
{
    return FDroppedDown;
}

void TdxBarButtonControl::CloseUp(bool hadMenu)
{
    // Cleared before the base class repaints, so the button is drawn closed.
    FDroppedDown = false;
    TdxBarButtonLikeControl::CloseUp(hadMenu);
}

bool TdxBarButtonControl::CanSelectNonEdit()
{
    TCustomdxBarControl* bar = GetBarControl();
    if (bar == nullptr || bar->GetPaintType() != kBarOrientationMenu)
        return true;
    TdxBarButton* button = GetButton();
    // In a menu, a button that keeps the menu open on a click answers false here.
    return button == nullptr || button->FCloseSubMenuOnClick;
}

void TdxBarButtonControl::PaintStyleChanged()
{
    // A new style can change the control's width and so move its neighbours, which is why the
    // whole bar is repainted.
    if (GetBarControl() != nullptr)
        GetBarControl()->RepaintBar();
}
