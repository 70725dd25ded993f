/*
 * Draws a push button with a glyph, per-state colours and an optional drop-down menu, and turns
 * mouse and keyboard input into clicks or menu requests. Unless the system paints the button, its
 * window is owner-drawn: WndProc receives the draw request, DrawItem takes the pressed and focused
 * flags from it, and Paint picks one state and draws with the current painter. A menu is opened by
 * a posted message, so ShowDropDownMenu runs after the input that asked for it, and a second
 * message tidies up once the menu has closed. The flags for hot, pressed, arrow pressed and menu
 * showing are shared by all these steps, so the order in which they are set and cleared matters.
 */
#include "controls/editors/specialised/push_button.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/painter_standard.h"
#include "controls/foundation/painter_themed.h"
#include "controls/foundation/parent_background.h"
#include "controls/foundation/visual_styles.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/action_links.h"
#include "platform/forms/actions.h"
#include "platform/forms/control_canvas.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_published.h"
#include "platform/gdi/draw_text.h"
#include "platform/rtl/numbers.h"
#include "platform/user/button_control.h"
#include "platform/user/owner_draw.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

// The names are matched to the enum values by position, so they must keep the order of
// TcxButtonKind.
const TEnumInfo ButtonKindInfo{{"cxbkStandard", "cxbkDropDown", "cxbkDropDownButton"}};
const TEnumInfo ButtonAssignedColorInfo{
    {"cxbsDefault", "cxbsNormal", "cxbsHot", "cxbsPressed", "cxbsDisabled"}};

namespace
{
constexpr int kArrowPartShrink = 13;  // the caption part gives up this much to the arrow part

// The theme's push-button part (BP_PUSHBUTTON, normal state).
constexpr int kThemePushButtonPart = 1;
constexpr int kThemePushButtonNormal = 1;
} // namespace

// --- Colours --------------------------------------------------------------------------------

TcxButtonColors::TcxButtonColors(TcxCustomButton* button) : FButton(button) {}

// Colours and flags are copied together, because a flag without its colour would break the pairing
// that SetColor keeps. The button this object belongs to is not changed.
void TcxButtonColors::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TcxButtonColors*>(source)) {
        std::copy(std::begin(other->FColors), std::end(other->FColors), std::begin(FColors));
        FAssignedColors = other->FAssignedColors;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// Keeps colour and flag in step: a real colour sets the flag, while clNone or clDefault clears it
// and leaves clDefault in the slot.
void TcxButtonColors::SetColor(TcxButtonState state, TColor value)
{
    if (value == clNone || value == clDefault) {
        if (!FAssignedColors.Contains(state) && FColors[state] == clDefault)
            return;
        FColors[state] = clDefault;
        FAssignedColors.Exclude(state);
    } else {
        // The flag is part of the test because an equal colour alone does not show that the state
        // was assigned.
        if (FColors[state] == value && FAssignedColors.Contains(state))
            return;
        FColors[state] = value;
        FAssignedColors.Include(state);
    }
    Changed();
}

void TcxButtonColors::SetAssignedColors(TcxButtonAssignedColors value)
{
    // Editing the set directly works at design time only; elsewhere the flags follow from the
    // colours.
    if (FButton == nullptr || !FButton->ComponentState().Contains(csDesigning) || value == FAssignedColors)
        return;
    // Taking a state out of the set resets its colour, and adding a state that has no colour is
    // refused. With only Normal coloured, asking for Normal and Hot leaves just Normal.
    for (int s = cxbsDefault; s <= cxbsDisabled; ++s) {
        const auto state = TcxButtonState(s);
        if (!value.Contains(state))
            FColors[s] = clDefault;
        else if (FColors[s] == clDefault)
            value.Exclude(state);
    }
    FAssignedColors = value;
    Changed();
}

// The fallback is a single step: Normal borrows from Default, and the other states borrow from
// Normal. If only Default has a colour, Normal paints with it, but Hot gets Normal's own slot,
// which is still clDefault.
TColor TcxButtonColors::PaintColor(TcxButtonState state) const
{
    if (FAssignedColors.Contains(state))
        return FColors[state];
    return state == cxbsNormal ? FColors[cxbsDefault] : FColors[cxbsNormal];
}

void TcxButtonColors::Changed()
{
    if (FButton != nullptr)
        FButton->Invalidate();
}

template <>
void ClassDescription<TcxButtonColors>::Describe(TClassTables& t)
{
    using C = TcxButtonColors;
    t.Property("Default", &C::GetDefault, &C::SetDefault).Stored(&C::IsDefaultStored);
    t.Property("Normal", &C::GetNormal, &C::SetNormal).Stored(&C::IsNormalStored);
    t.Property("Hot", &C::GetHot, &C::SetHot).Stored(&C::IsHotStored);
    t.Property("Pressed", &C::GetPressed, &C::SetPressed).Stored(&C::IsPressedStored);
    t.Property("Disabled", &C::GetDisabled, &C::SetDisabled)
        .Stored(&C::IsDisabledStored);
    // Each colour written marks itself assigned as it is read.
    t.Property("AssignedColors", &C::GetAssignedColors, &C::SetAssignedColors, ButtonAssignedColorInfo)
        .Stored(false);
}
IMPLEMENT_CLASS(TcxButtonColors)

// --- Button ---------------------------------------------------------------------------------

TcxCustomButton::TcxCustomButton(TComponent* owner)
    : TButton(owner), FGlyph(std::make_unique<TcxButtonGlyph>()), FColors(std::make_unique<TcxButtonColors>(this)),
      FControlCanvas(std::make_unique<TControlCanvas>()), FCanvas(std::make_unique<TcxCanvas>(FControlCanvas.get())),
      FLookAndFeel(std::make_unique<TcxLookAndFeel>(this))
{
    // Both objects report changes back to the button; the destructor unhooks them again.
    FGlyph->OnChange = TNotifyEvent(this, &TcxCustomButton::GlyphChanged);
    FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxCustomButton::LookAndFeelChanged);
    SetDoubleBuffered(true);
    FControlStyle.Include(csOpaque);
    FControlStyle.Include(csReflector);
}

TcxCustomButton::~TcxCustomButton()
{
    // The tracker calls back into this object, so it has to let go before anything is torn down.
    EndMouseTracking(this);
    // With the events detached, the glyph and the look and feel cannot call a button that is half
    // destroyed.
    FLookAndFeel->OnChanged = nullptr;
    FGlyph->OnChange = nullptr;
    // Done here while the members still exist and this class's DestroyWindowHandle is still the
    // one called; in the base destructor the override would no longer run.
    DestroyHandle();
}

HRESULT TcxCustomButton::QueryInterface(const TGUID& iid, void** object)
{
    // IInterface can be reached through more than one base, so one path is fixed: callers that
    // compare identities must get the same pointer each time.
    if (iid == IInterface::IID) {
        *object = static_cast<IcxMouseTrackingCaller*>(this);
        return S_OK;
    }
    return QueryInterfaces<IcxMouseTrackingCaller, IcxLookAndFeelContainer>(this, iid, object);
}

// The tracker's callback is turned into the ordinary message, so that leaving is handled in one
// place in WndProc.
void TcxCustomButton::MouseLeave()
{
    if (HandleAllocated())
        SendMessage(GetHandle(), CM_MOUSELEAVE, 0, 0);
}

void TcxCustomButton::SetLookAndFeel(TcxLookAndFeel* value)
{
    FLookAndFeel->Assign(value);
}

void TcxCustomButton::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues)
{
    // Whether the window is owner-drawn is settled in CreateParams, so a system-painted button
    // gets a new window; for the others a repaint is enough.
    if (FUseSystemPaint)
        RecreateWnd();
    else
        Invalidate();
}

void TcxCustomButton::SetGlyph(TBitmap* value)
{
    FGlyph->SetGlyph(value);
    Invalidate();
}

void TcxCustomButton::SetNumGlyphs(int value)
{
    // At most 4 images, so 6 is taken as 4.
    FGlyph->SetNumGlyphs(std::min(value, 4));
    Invalidate();
}

void TcxCustomButton::SetKind(TcxButtonKind value)
{
    if (FKind == value)
        return;
    FKind = value;
    RecreateWnd();
}

void TcxCustomButton::SetLayout(TButtonLayout value)
{
    if (FLayout == value)
        return;
    FLayout = value;
    Invalidate();
}

void TcxCustomButton::SetMargin(int value)
{
    // -1 is the lowest value accepted and also the published default; -2 is ignored and the old
    // margin stays.
    if (value < -1 || FMargin == value)
        return;
    FMargin = value;
    Invalidate();
}

void TcxCustomButton::SetSpacing(int value)
{
    if (FSpacing == value)
        return;
    FSpacing = value;
    Invalidate();
}

// The menu is not owned. The button registers for word of its destruction, and Notification then
// clears the pointer, which would otherwise dangle. The old menu is released from this before the
// new one is taken.
void TcxCustomButton::SetDropDownMenu(TPopupMenu* value)
{
    if (FDropDownMenu == value)
        return;
    if (FDropDownMenu != nullptr)
        FDropDownMenu->RemoveFreeNotification(this);
    FDropDownMenu = value;
    if (value != nullptr)
        value->FreeNotification(this);
}

void TcxCustomButton::SetUseSystemPaint(bool value)
{
    FUseSystemPaint = value;
}

void TcxCustomButton::SetAutoSizeEnabled(bool value)
{
    FAutoSizeEnabled = value;
    // Switching it on resizes at once; from then on CanResize holds the size, and caption or font
    // changes measure again.
    if (value)
        ApplyOptimalSize();
}

void TcxCustomButton::Notification(TComponent* component, TOperation operation)
{
    TButton::Notification(component, operation);
    if (operation == opRemove && component == FDropDownMenu)
        FDropDownMenu = nullptr;
}

// Measures on a screen canvas, so no window is needed. With a caption 40 pixels wide, an R of 8
// and a text height of 16, the result is 40 + 3 * 8 = 64 wide and 16 * 14 / 8 = 28 high. The
// accelerator mark is removed first so that it adds no width, and an empty caption counts as one
// space.
TSize TcxCustomButton::GetOptimalSize()
{
    TcxScreenCanvas* canvas = GetScreenCanvas();
    canvas->GetFont()->Assign(GetFont());
    AnsiString caption = RemoveAccelChars(GetText());
    if (caption.empty())
        caption = " ";
    const int width = canvas->GetTextWidth(caption) + 3 * canvas->GetTextWidth("R");
    const int height = MulDiv(canvas->GetTextHeight("Wg"), 14, 8);
    return {width, height};
}

void TcxCustomButton::ApplyOptimalSize()
{
    const TSize size = GetOptimalSize();
    SetBounds(GetLeft(), GetTop(), size.cx, size.cy);
}

bool TcxCustomButton::CanResize(Integer& newWidth, Integer& newHeight)
{
    // Replaces whatever size was asked for, before the base class has its say.
    if (FAutoSizeEnabled) {
        const TSize size = GetOptimalSize();
        newWidth = size.cx;
        newHeight = size.cy;
    }
    return TButton::CanResize(newWidth, newHeight);
}

void TcxCustomButton::CreateParams(TCreateParams& params)
{
    TButton::CreateParams(params);
    // The button type in the low style bits is a number, not a set of flags, so the old type must
    // be cleared before the new one is put in.
    if (!PaintsAsSystemButton())
        params.Style = (params.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
}

void TcxCustomButton::CreateHandle()
{
    TButton::CreateHandle();
    // The image of the state the button first shows is made before the first paint.
    FGlyph->StateImageIndex(GetEnabled() ? cxbsNormal : cxbsDisabled);
}

void TcxCustomButton::DestroyWindowHandle()
{
    // Sent, not posted: the window is about to go, and a posted message would go with it, leaving
    // the menu flags set.
    if (FIsMenuShowing)
        SendMessage(GetHandle(), CM_DROPDOWNMENUCLOSED, 0, 0);
    TButton::DestroyWindowHandle();
}

void TcxCustomButton::SetButtonStyle(bool isDefault)
{
    // An owner-drawn button only remembers the default state, which CurrentState reads when it
    // paints.
    if (PaintsAsSystemButton()) {
        TButton::SetButtonStyle(isDefault);
        return;
    }
    if (FIsDefaultStyle == isDefault)
        return;
    FIsDefaultStyle = isDefault;
    Invalidate();
}

TcxCustomLookAndFeelPainter* TcxCustomButton::GetPainter()
{
    // A skin wins outright, so the Office replacement below does not apply to it.
    if (TcxLookAndFeelPainterClass skin = FLookAndFeel->GetSkinPainter())
        return PainterOf(skin);
    TcxLookAndFeelPainterClass painter = FLookAndFeel->GetActivePainter();
    // Buttons have no Office 2003 look: the theme's button when it opens, else the standard one.
    if (PainterOf(painter)->GetPainterStyle() == lfsOffice11) {
        if (AreVisualStylesAvailable() && GetThemeHandle(totButton) != nullptr)
            painter = ClassOf<TcxWinXPLookAndFeelPainter>();
        else
            painter = ClassOf<TcxStandardLookAndFeelPainter>();
    }
    return PainterOf(painter);
}

// Disabled and system-painted buttons do not light up, nor do styles outside these three.
bool TcxCustomButton::IsHotTrackAllowed()
{
    if (PaintsAsSystemButton() || !GetEnabled())
        return false;
    const TcxLookAndFeelStyle style = GetPainter()->GetPainterStyle();
    return style == lfsUltraFlat || style == lfsOffice11 || style == lfsNative;
}

// True only for cxbkDropDownButton and only inside the client area, in the strip along its right
// edge; the other kinds have no separate arrow part.
bool TcxCustomButton::IsInArrowPart(int x, int y)
{
    const TRect client = GetClientRect();
    return FKind == cxbkDropDownButton && PtInRect(client, TPoint{x, y}) &&
           x >= client.Right - kButtonArrowPartWidth;
}

// --- Drop-down menu -------------------------------------------------------------------------

void TcxCustomButton::RequestDropDownMenu()
{
    // Set at once although the menu opens later: until then it tells Click that a request is
    // already under way.
    FIsArrowPressed = true;
    if (HandleAllocated())
        PostMessage(GetHandle(), CM_SHOWDROPDOWNMENU, 0, 0);
}

// The handler may put another menu in the reference or report the request as handled; with no
// handler the menu passed in is used.
bool TcxCustomButton::DoDropDownMenuPopup(TPopupMenu*& menu)
{
    bool handled = false;
    if (OnDropDownMenuPopup)
        OnDropDownMenuPopup(this, menu, handled);
    return handled;
}

void TcxCustomButton::ShowDropDownMenu()
{
    if (FKind == cxbkStandard)
        return;
    TPopupMenu* menu = FDropDownMenu;
    // The event comes before the null test, so a handler can supply a menu to a button that has
    // none. The replacement serves this one popup and FDropDownMenu stays as it was.
    if (DoDropDownMenuPopup(menu) || menu == nullptr) {
        FIsArrowPressed = false;
        Invalidate();
        return;
    }
    FIsMenuShowing = true;
    // The menu takes the mouse: the press that opened it is over for the button.
    if (GetCapture() == GetHandle())
        ReleaseCapture();
    // Painted immediately, because the pressed look must be on screen before the menu takes over;
    // an Invalidate would only mark the area for later.
    Repaint();
    int x = 0;
    if (FPopupAlignment == paRight)
        x = GetWidth();
    else if (FPopupAlignment == paCenter)
        x = GetWidth() / 2;
    TPoint p = ClientToScreen(TPoint{x, GetHeight()});
    const TRect workArea = GetMonitorWorkArea(p);
    const int menuHeight = GetPopupMenuHeight(menu);
    // No room below, so the menu goes above the button. With the button 25 high and its bottom
    // edge at 1000, a work area ending at 1040 and a menu of 200, the position becomes 1000 - 227
    // = 773; the menu ends at 973, two pixels above the button's top at 975.
    if (workArea.Bottom < p.Y + menuHeight)
        p.Y -= menuHeight + GetHeight() + 2;
    // The alignment is changed for this popup only and put back afterwards, as the menu component
    // may serve other controls too.
    const TPopupAlignment saved = menu->GetAlignment();
    if (p.X <= workArea.Left)
        menu->SetAlignment(paRight);
    else if (p.X >= workArea.Right)
        menu->SetAlignment(paLeft);
    else
        menu->SetAlignment(FPopupAlignment);
    menu->SetPopupComponent(this);
    menu->Popup(p.X, p.Y);
    menu->SetAlignment(saved);
    // A menu command may have destroyed the window by now, hence the test.
    if (HandleAllocated())
        PostMessage(GetHandle(), CM_DROPDOWNMENUCLOSED, 0, 0);
}

void TcxCustomButton::DropDownMenuClosed()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    // The mouse may have moved anywhere while the menu was open, so hot is worked out afresh from
    // the cursor.
    FIsHot = IsHotTrackAllowed() && HandleAllocated() && WindowFromPoint(cursor) == GetHandle();
    FIsMenuShowing = false;
    Invalidate();
    // Clearing this after Invalidate is fine, because the repaint is only scheduled at that point.
    FIsArrowPressed = false;
}

// For cxbkDropDown with no menu showing, a click asks for the menu and the normal click does not
// happen. A click without a press, as from the keyboard, makes the request here. For both
// drop-down kinds FIsClickAfterMenu swallows exactly one click, the release of the press that
// closed the menu.
void TcxCustomButton::Click()
{
    if (FKind == cxbkDropDown && !FIsMenuShowing) {
        // A press already asked for the menu when the release clicks before it opened.
        if (!FIsClickAfterMenu && !FIsArrowPressed)
            RequestDropDownMenu();
        FIsClickAfterMenu = false;
        return;
    }
    if (FKind != cxbkStandard && FIsClickAfterMenu) {
        FIsClickAfterMenu = false;
        return;
    }
    TButton::Click();
}

void TcxCustomButton::KeyDown(Word& key, TShiftState shift)
{
    if (FKind == cxbkDropDownButton && (key == VK_UP || key == VK_DOWN) &&
        (shift.Contains(ssAlt) || shift.Contains(ssShift))) {
        if (!FIsMenuShowing)
            RequestDropDownMenu();
        // The key is consumed even when the menu is already showing, so it does nothing else.
        key = 0;
        return;
    }
    TButton::KeyDown(key, shift);
}

void TcxCustomButton::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    if (button == mbLeft) {
        if (FIsMenuShowing) {
            // The press that closed the menu must not open it again nor click.
            FIsClickAfterMenu = true;
            FIsMenuShowing = false;
            FIsPressed = false;
            Invalidate();
        } else if (FKind == cxbkDropDown || IsInArrowPart(x, y)) {
            // For cxbkDropDown the whole face opens the menu, for cxbkDropDownButton just the
            // arrow strip.
            RequestDropDownMenu();
        }
    }
    TButton::MouseDown(button, shift, x, y);
}

void TcxCustomButton::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TButton::MouseMove(shift, x, y);
    // Catches an enter that was missed, for instance while the mouse was captured. Under capture
    // nothing happens, so a drag across the button does not light it up.
    if (!FIsHot && GetCapture() == nullptr && PtInRect(GetClientRect(), TPoint{x, y}))
        Perform(CM_MOUSEENTER, 0, 0);
}

void TcxCustomButton::UpdateHot()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    // WindowFromPoint makes a window lying over the button count as not hot, which a test of the
    // rectangle alone would miss.
    const bool hot = IsHotTrackAllowed() && HandleAllocated() && WindowFromPoint(cursor) == GetHandle();
    if (hot != FIsHot) {
        FIsHot = hot;
        Invalidate();
    }
}

// --- Messages and painting ------------------------------------------------------------------

void TcxCustomButton::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND:
        if (!ComponentState().Contains(csDestroying) && !PaintsAsSystemButton() &&
            GetPainter()->GetPainterStyle() != lfsNative) {
            // Reported as erased to avoid flicker, since Paint covers the area itself. The native
            // style is left out because a themed button can be partly transparent.
            message.Result = 1;
            return;
        }
        break;
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN: {
        const TPoint p = LParamToPoint(message.LParam);
        // Set before the base class handles the press, because the drawing it causes must already
        // know that the arrow, not the caption part, is down.
        if (IsInArrowPart(p.X, p.Y))
            FIsArrowPressed = true;
        // A double click presses again, as a second press does.
        message.Msg = WM_LBUTTONDOWN;
        break;
    }
    case WM_LBUTTONUP:
        TButton::WndProc(message);
        // With the menu up the flag stays set, and DropDownMenuClosed clears it.
        if (FKind == cxbkDropDownButton && !FIsMenuShowing)
            FIsArrowPressed = false;
        return;
    case WM_CAPTURECHANGED:
        TButton::WndProc(message);
        // Enter messages are ignored during capture, so the hot state is checked against the
        // cursor when capture ends.
        if (!ComponentState().Contains(csDesigning))
            UpdateHot();
        return;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        TButton::WndProc(message);
        if (FAutoSizeEnabled)
            ApplyOptimalSize();
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        TButton::WndProc(message);
        // Cleared here because the leave handler would not do it: hot tracking is not allowed on a
        // disabled button.
        if (!GetEnabled())
            FIsHot = false;
        Invalidate();
        return;
    case CM_MOUSEENTER:
        TButton::WndProc(message);
        if (!FIsHot && IsHotTrackAllowed() && GetCapture() == nullptr) {
            // From here the tracker watches the button's area and reports the exit through
            // MouseLeave.
            BeginMouseTracking(this, GetClientRect(), this);
            FIsHot = true;
            Invalidate();
        }
        return;
    case CM_MOUSELEAVE:
        TButton::WndProc(message);
        EndMouseTracking(this);
        if (FIsHot && IsHotTrackAllowed()) {
            FIsHot = false;
            Invalidate();
        }
        return;
    case CN_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
        // An owner-drawn control is asked for its size; the button answers with the size it
        // already has.
        item->itemWidth = UINT(GetWidth());
        item->itemHeight = UINT(GetHeight());
        message.Result = 1;
        return;
    }
    case CN_DRAWITEM:
        // During destruction nothing is drawn, but the request is still answered as handled.
        if (!ComponentState().Contains(csDestroying))
            DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
        message.Result = 1;
        return;
    case CM_SHOWDROPDOWNMENU:
        ShowDropDownMenu();
        return;
    case CM_DROPDOWNMENUCLOSED:
        DropDownMenuClosed();
        return;
    default:
        break;
    }
    TButton::WndProc(message);
}

void TcxCustomButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    // The device context is lent for this one message, so the canvas is attached to it here and
    // detached again at the end.
    FControlCanvas->SetHandle(item.hDC);
    // The system reports the whole button as selected; a press on the arrow must not sink the
    // caption part.
    FIsPressed = (item.itemState & ODS_SELECTED) != 0 && !FIsArrowPressed;
    FIsFocused = (item.itemState & ODS_FOCUS) != 0 ||
                 (ComponentState().Contains(csDesigning) && GetDefault());
    Paint(FCanvas.get());
    FControlCanvas->SetHandle(nullptr);
}

// The order of the tests is the priority: a pressed button under the mouse paints as pressed, and
// a disabled one as disabled whatever the other flags say.
TcxButtonState TcxCustomButton::CurrentState()
{
    if (!GetEnabled())
        return cxbsDisabled;
    if (FIsPressed || FIsMenuShowing)
        return cxbsPressed;
    if (FIsHot)
        return cxbsHot;
    if (FIsFocused || FIsDefaultStyle)
        return cxbsDefault;
    return cxbsNormal;
}

void TcxCustomButton::Paint(TcxCanvas* canvas)
{
    if (PaintsAsSystemButton())
        return;
    TcxCustomLookAndFeelPainter* painter = GetPainter();
    TRect r = GetClientRect();
    if (painter->GetPainterStyle() == lfsNative) {
        HTHEME theme = GetThemeHandle(totButton);
        // A theme with see-through parts needs the parent's background painted first, or old
        // pixels would show in the corners.
        if (theme != nullptr &&
            IsThemeBackgroundPartiallyTransparent(theme, kThemePushButtonPart, kThemePushButtonNormal))
            DrawParentBackground(this, canvas, r, false);
    }
    TRect arrow;
    // This kind looks pressed while its menu is up, not while the mouse button is down.
    if (FKind == cxbkDropDown)
        FIsPressed = FIsMenuShowing;
    else if (FKind == cxbkDropDownButton) {
        arrow = {r.Right - kButtonArrowPartWidth, r.Top, r.Right, r.Bottom};
        r.Right -= kArrowPartShrink;
        if (FIsArrowPressed)
            FIsPressed = false;
    }
    // Taken after the adjustments above, since it reads FIsPressed.
    const TcxButtonState state = CurrentState();
    canvas->GetFont()->Assign(GetFont());
    TColor faceColor = FColors->PaintColor(state);
    const TColor textColor = painter->GetButtonTextColor(state, GetFont()->GetColor());
    canvas->GetFont()->SetColor(textColor);
    // The handler may change the face colour and the font, including the font's colour, so the
    // caption colour is read back only afterwards.
    if (OnGetDrawParams)
        OnGetDrawParams(this, state, faceColor, canvas->GetFont());
    const TColor captionColor = canvas->GetFont()->GetColor();
    // The caption is left empty because the glyph object draws text and image together further
    // down.
    painter->DrawButton(canvas, r, "", state, true, faceColor, captionColor);
    TPoint offset;
    if (state == cxbsPressed && painter->GetButtonPressedOffset() != 0)
        offset = {painter->GetButtonPressedOffset(), painter->GetButtonPressedOffset()};

    TRect content = GetClientRect();
    const int border = painter->GetButtonBorderSize(state);
    InflateRect(content, -border, -border);
    // The clip follows the border of the current state, but the layout uses the default state's
    // border, so the caption does not shift when the border changes. With borders of 3 for default
    // and 1 for hot, the layout stays inset by 3 in both.
    TRect layoutRect = GetClientRect();
    const int defaultBorder = painter->GetButtonBorderSize(cxbsDefault);
    InflateRect(layoutRect, -defaultBorder, -defaultBorder);
    if (FKind == cxbkDropDownButton) {
        content.Right -= kArrowPartShrink;
        layoutRect.Right -= kArrowPartShrink;
    }
    // Keeps long captions off the border and the arrow part; the pop below must match this push,
    // as the arrow is drawn outside the clip.
    canvas->PushClipRegion();
    canvas->ClipToRect(content);
    const unsigned bidi = UseRightToLeftAlignment() ? DT_RIGHT | DT_RTLREADING : 0;
    FGlyph->Draw(canvas, layoutRect, GetText(), FLayout, FMargin, FSpacing, state, bidi, offset, captionColor);
    canvas->PopClipRegion();

    if (FKind == cxbkDropDownButton) {
        // Drawn after the caption part and in the same state, so both parts change their look
        // together.
        painter->DrawButton(canvas, arrow, "", state, true, faceColor, captionColor);
        painter->DrawStateArrow(canvas, arrow, state, adDown);
    }
    if (FIsFocused && !FIsMenuShowing)
        canvas->DrawFocusRect(painter->CalcButtonFocusRect(canvas, r));
}

template <>
void ClassDescription<TcxCustomButton>::Describe(TClassTables& t)
{
    using C = TcxCustomButton;
    // Colors and Glyph are objects without a simple default to compare with, so a test decides
    // whether they are stored.
    t.Property("Colors", &C::GetColors, &C::SetColors).Stored(&C::IsColorsStored);
    t.Property("DropDownMenu", &C::GetDropDownMenu, &C::SetDropDownMenu);
    t.Property("Glyph", &C::GetGlyph, &C::SetGlyph).Stored(&C::IsGlyphStored);
    t.Property("Kind", &C::GetKind, &C::SetKind, ButtonKindInfo).Default(cxbkStandard);
    t.Property("Layout", &C::GetLayout, &C::SetLayout, ButtonLayoutInfo).Default(blGlyphLeft);
    t.Property("LookAndFeel", &C::GetOwnLookAndFeel, &C::SetLookAndFeel);
    t.Property("Margin", &C::GetMargin, &C::SetMargin).Default(-1);
    t.Property("NumGlyphs", &C::GetNumGlyphs, &C::SetNumGlyphs).Default(1);
    t.Property("PopupAlignment", &C::GetPopupAlignment, &C::SetPopupAlignment, PopupAlignmentInfo).Default(paLeft);
    t.Property("Spacing", &C::GetSpacing, &C::SetSpacing).Default(4);
    t.Property("UseSystemPaint", &C::GetUseSystemPaint, &C::SetUseSystemPaint).Default(false);
}
IMPLEMENT_CLASS(TcxCustomButton)

template <> void ClassDescription<TcxButton>::Describe(TClassTables& t)
{
    // Through the platform's control action link: the click runs the action, whose caption,
    // enablement and visibility show on the button.
    PublishThrough<TcxButton, TBasicAction*>(
        t, "Action", [](TcxButton& b) { return GetControlAction(&b); },
        [](TcxButton& b, TBasicAction* action) { SetControlAction(&b, action); });
    PublishControlProperties(t, "BiDiMode Constraints ParentBiDiMode");
    // The events are public fields, so they are published by address, without getter or setter.
    t.Field("OnDropDownMenuPopup", &TcxButton::OnDropDownMenuPopup);
    t.Field("OnGetDrawParams", &TcxButton::OnGetDrawParams);
}
IMPLEMENT_CLASS(TcxButton)
