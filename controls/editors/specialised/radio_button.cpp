// The owner-drawn radio button.
#include "controls/editors/specialised/radio_button.h"

#include "controls/editors/specialised/button_group.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/parent_background.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_canvas.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/menus.h"
#include "platform/forms/shortcuts.h"
#include "platform/user/button_control.h"
#include "platform/user/owner_draw.h"
#include "platform/user/window_api.h"

// Drives an owner-drawn radio button whose look depends on one stored paint state, its check mark
// and the focus. Mouse, enabling and window-creation events end in UpdateButtonState, which gets
// the state from the function below and invalidates just the circle when it changes. Drawing
// happens later: CN_DRAWITEM brings a device context, DrawItem lends it to the canvas, and Paint
// lays down background, circle and caption. Paint records the circle's rectangle, which both the
// caption layout and the partial repaints use, so it must be set before the caption is drawn.
TcxButtonState RadioButtonPaintState(bool enabled, bool designing, bool captured, bool inside, TShiftState shift)
{
    if (!enabled)
        return cxbsDisabled;
    if (designing)
        return cxbsNormal;
    // While the button holds the capture, dragging off it gives hot rather than normal, so a press
    // in progress stays visible.
    if (captured)
        return inside ? cxbsPressed : cxbsHot;
    const bool buttonOrShift = shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle) ||
                               shift.Contains(ssShift);
    // Without the capture, a held mouse button or Shift suppresses the hot look: a cursor that
    // enters with the left button already down gives cxbsNormal.
    return inside && !buttonOrShift ? cxbsHot : cxbsNormal;
}

// Margins are in the order left, top, right, bottom. For a child of an in-place group the style
// alone decides, and wrapping and alignment are ignored. Otherwise all three count: a non-native
// caption with taRightJustify gets {5, -1, 0, 0} unwrapped and {5, -1, 2, 0} wrapped.
TRect RadioCaptionMargins(bool inplaceGroupChild, bool native, bool wordWrap, TAlignment alignment)
{
    const bool right = alignment == taRightJustify;
    if (inplaceGroupChild)
        return native ? TRect{3, 0, 0, 0} : TRect{5, 0, 1, 0};
    if (!native) {
        if (!wordWrap)
            return right ? TRect{5, -1, 0, 0} : TRect{2, -1, 1, 0};
        return right ? TRect{5, -1, 2, 0} : TRect{2, -1, 6, 0};
    }
    if (!wordWrap)
        return right ? TRect{3, -1, 0, 0} : TRect{0, -1, 1, 0};
    return right ? TRect{3, -1, 0, 0} : TRect{0, -1, 3, 0};
}

template <> void ClassDescription<TcxRadioButton>::Describe(TClassTables& t)
{
    using R = TcxRadioButton;
    t.Property("LookAndFeel", &R::GetOwnLookAndFeel, &R::SetLookAndFeel);
    t.Property("PopupMenu", &R::GetPopupMenu, &R::SetPopupMenu);
    t.Property("ParentBackground", &TWinControl::GetParentBackground, &TWinControl::SetParentBackground)
        .Default(true);
    t.Property("Transparent", &R::GetTransparent, &R::SetTransparent).Default(false);
    t.Property("WordWrap", &R::GetWordWrap, &R::SetWordWrap).Default(false);
}
IMPLEMENT_CLASS(TcxRadioButton)

TcxRadioButton::TcxRadioButton(TComponent* owner)
    : TRadioButton(owner), FLookAndFeel(std::make_unique<TcxLookAndFeel>(this)),
      FControlCanvas(std::make_unique<TControlCanvas>()), FCanvas(std::make_unique<TcxCanvas>(FControlCanvas.get()))
{
    FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxRadioButton::LookAndFeelChanged);
    FControlStyle.Include(csReflector);
    FControlStyle.Include(csParentBackground);
}

// Tracking ends and the change callback is cleared first, so neither can call into a button that
// is going away. The window is destroyed here, while the canvas and look-and-feel members still
// exist, because messages sent during its destruction still reach this class's WndProc.
TcxRadioButton::~TcxRadioButton()
{
    EndMouseTracking(this);
    FLookAndFeel->OnChanged = nullptr;
    DestroyHandle();
}

HRESULT TcxRadioButton::QueryInterface(const TGUID& iid, void** object)
{
    // COM identity requires the same pointer for every request for the base interface, so it is
    // answered through one fixed interface of the class.
    if (iid == IInterface::IID) {
        *object = static_cast<IcxMouseTrackingCaller*>(this);
        return S_OK;
    }
    return QueryInterfaces<IcxMouseTrackingCaller, IcxLookAndFeelContainer>(this, iid, object);
}

void TcxRadioButton::MouseLeave()
{
    // Goes through the window procedure, where CM_MOUSELEAVE ends the tracking and resets the
    // state. Without a window there is nothing to reset on screen.
    if (HandleAllocated())
        SendMessage(GetHandle(), CM_MOUSELEAVE, 0, 0);
}

void TcxRadioButton::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues)
{
    Invalidate();
}

void TcxRadioButton::SetParentBackground(bool value)
{
    TRadioButton::SetParentBackground(value);
    Invalidate();
}

void TcxRadioButton::SetTransparent(bool value)
{
    if (FTransparent == value)
        return;
    FTransparent = value;
    Invalidate();
}

void TcxRadioButton::SetWordWrap(bool value)
{
    if (FWordWrap == value)
        return;
    FWordWrap = value;
    Invalidate();
}

void TcxRadioButton::Invalidate()
{
    // The false argument asks for no background erase, since Paint covers the client area itself.
    if (HandleAllocated())
        InvalidateRect(GetHandle(), nullptr, false);
}

void TcxRadioButton::CreateParams(TCreateParams& params)
{
    TRadioButton::CreateParams(params);
    // The button type is a value in the low style bits, not a set of flags, so the radio type has
    // to be masked out before BS_OWNERDRAW goes in.
    params.Style = (params.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
}

void TcxRadioButton::CreateHandle()
{
    TRadioButton::CreateHandle();
    POINT cursor{};
    GetCursorPos(&cursor);
    // A window can appear under a resting cursor with no mouse message to announce it, so the
    // state is worked out from the real cursor position.
    UpdateButtonState(ScreenToClient(cursor), KeyboardStateToShiftState());
}

TcxCustomLookAndFeelPainter* TcxRadioButton::GetPainter()
{
    return PainterOf(FLookAndFeel->PainterForThemedObject(totButton));
}

bool TcxRadioButton::IsNativeStyle()
{
    return GetPainter()->GetPainterStyle() == lfsNative;
}

bool TcxRadioButton::IsTransparent()
{
    return FTransparent && !IsInplace();
}

// Requires FTransparent to be off while IsTransparent requires it on, so the two can't both hold
// and FillBackground may test them in either order.
bool TcxRadioButton::IsNativeBackground()
{
    return IsNativeStyle() && GetParentBackground() && !IsInplace() && !FTransparent;
}

bool TcxRadioButton::UsesParentBackground()
{
    return IsTransparent() || IsNativeBackground();
}

void TcxRadioButton::UpdateButtonState(const TPoint& p, TShiftState shift)
{
    // HandleAllocated comes first so that GetHandle isn't called on a button without a window.
    const bool captured = HandleAllocated() && GetCapture() == GetHandle();
    const TcxButtonState state =
        RadioButtonPaintState(GetEnabled(), ComponentState().Contains(csDesigning), captured,
                              PtInRect(GetClientRect(), p), shift);
    if (state == FButtonState)
        return;
    FButtonState = state;
    if (HandleAllocated()) {
        const TRect r = InflateRectBy(FButtonRect, 1, 1);
        InvalidateRect(GetHandle(), &r, false);
    }
}

void TcxRadioButton::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TRadioButton::MouseDown(button, shift, x, y);
    UpdateButtonState({x, y}, shift);
}

void TcxRadioButton::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TRadioButton::MouseMove(shift, x, y);
    // Tracking starts only when no window of this thread holds the capture, and starting it here
    // also covers a cursor that was already inside.
    if (GetCapture() == nullptr && PtInRect(GetClientRect(), TPoint{x, y}))
        BeginMouseTracking(this, GetClientRect(), this);
    UpdateButtonState({x, y}, shift);
}

void TcxRadioButton::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TRadioButton::MouseUp(button, shift, x, y);
    UpdateButtonState({x, y}, shift);
}

void TcxRadioButton::DoEnter()
{
    TRadioButton::DoEnter();
    // Reaching an unchecked button with the focus chooses it, as the keyboard user expects.
    if (!GetChecked() && !IsGroupChild()) {
        // Suppresses the click that checking would raise, so the explicit Click below is the only
        // one, and none is raised while loading. The flag is cleared on an exception too,
        // otherwise later clicks would stay disabled.
        FClicksDisabled = true;
        try {
            SetChecked(true);
        } catch (...) {
            FClicksDisabled = false;
            throw;
        }
        FClicksDisabled = false;
        if (!ComponentState().Contains(csLoading))
            Click();
    }
}

void TcxRadioButton::SetPopupMenu(TComponent* value)
{
    // A component that isn't a popup menu is stored as null, which clears any earlier menu.
    TRadioButton::SetPopupMenu(IsPopupMenuComponent(value) ? value : nullptr);
}

void TcxRadioButton::DoContextPopup(TPoint mousePos, bool& handled)
{
    TRadioButton::DoContextPopup(mousePos, handled);
    if (handled)
        return;
    const TPoint screen = ContextPopupScreenPoint(this, mousePos);
    handled = ::ShowPopupMenu(this, GetPopupMenu(), screen.X, screen.Y);
}

void TcxRadioButton::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND:
        // Reports the background as erased, which avoids flicker before Paint fills it.
        message.Result = 1;
        return;
    case BM_SETCHECK:
        TRadioButton::WndProc(message);
        if (HandleAllocated()) {
            const TRect r = InflateRectBy(FButtonRect, 1, 1);
            InvalidateRect(GetHandle(), &r, false);
        }
        return;
    case CM_ENABLEDCHANGED:
        TRadioButton::WndProc(message);
        // The point (-1, -1) always lies outside the client area, so a button enabled again
        // without the capture shows normal until the next mouse event. The whole control is then
        // invalidated because the caption's colour depends on enabling too.
        UpdateButtonState({-1, -1}, {});
        Invalidate();
        return;
    case CM_MOUSEENTER: {
        TRadioButton::WndProc(message);
        POINT cursor{};
        GetCursorPos(&cursor);
        BeginMouseTracking(this, GetClientRect(), this);
        UpdateButtonState(ScreenToClient(cursor), KeyboardStateToShiftState());
        return;
    }
    case CM_MOUSELEAVE:
        TRadioButton::WndProc(message);
        EndMouseTracking(this);
        UpdateButtonState({-1, -1}, {});
        return;
    case CM_SYSCOLORCHANGE:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        TRadioButton::WndProc(message);
        Invalidate();
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TRadioButton::WndProc(message);
        Invalidate();
        return;
    case WM_WINDOWPOSCHANGED:
        TRadioButton::WndProc(message);
        // A background taken from the parent depends on the button's position, so a move makes the
        // painted one stale.
        if (UsesParentBackground())
            Invalidate();
        return;
    case CN_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
        item->itemWidth = UINT(GetWidth());
        item->itemHeight = UINT(GetHeight());
        message.Result = 1;
        return;
    }
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
        // A shortcut of the popup menu runs its item rather than reaching the button.
        if (!ComponentState().Contains(csDesigning) && IsPopupMenuShortCut(GetPopupMenu(), reinterpret_cast<TWMKey&>(message))) {
            message.Result = 1;
            return;
        }
        break;
    case CN_DRAWITEM:
        // During destruction the message is only acknowledged and nothing is painted.
        if (!ComponentState().Contains(csDestroying))
            DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam)->hDC);
        message.Result = 1;
        return;
    default:
        break;
    }
    TRadioButton::WndProc(message);
}

void TcxRadioButton::DrawItem(HDC dc)
{
    // The device context belongs to the sender and is attached only for this paint. FIsFocused
    // must be refreshed before Paint, as both the circle and the caption read it.
    FControlCanvas->SetHandle(dc);
    FIsFocused = Focused() && !ComponentState().Contains(csDesigning);
    Paint(FCanvas.get());
    FControlCanvas->SetHandle(nullptr);
}

// Returns true when the parent's background was drawn; on false, Paint must fill with the
// control's own colour.
bool TcxRadioButton::FillBackground(TcxCanvas* canvas)
{
    const TRect client = GetClientRect();
    if (IsTransparent()) {
        DrawParentBackground(this, canvas, client, false);
        return true;
    }
    if (IsNativeBackground()) {
        DrawThemeParentBackgroundCx(this, canvas, client);
        return true;
    }
    return false;
}

void TcxRadioButton::Paint(TcxCanvas* canvas)
{
    const TRect client = GetClientRect();
    // The caption of the last paint left a clear brush on the canvas.
    canvas->GetCanvas()->GetBrush()->SetStyle(bsSolid);
    const bool parentBackground = FillBackground(canvas);
    const bool native = IsNativeStyle();
    // The native style fills the whole client area before the circle is drawn over it. Other
    // styles draw the circle first and fill around it below.
    if (native && !parentBackground)
        canvas->FillRectColor(client, GetColor());

    TcxCustomLookAndFeelPainter* painter = GetPainter();
    const TSize image = painter->RadioImageSize();
    // Centres the circle, rounding towards zero: height 20 with an image 13 high gives (20 - 13) /
    // 2 = 3.
    const int top = (GetHeight() - image.cy) / 2;
    // With taRightJustify the caption is on the right and the circle at the left edge, one pixel
    // in for a non-native button that isn't in-place. Otherwise the circle ends at the right edge:
    // width 100 and image 13 give left = 87.
    const int left = GetAlignment() == taRightJustify ? (native || IsInplace() ? 0 : 1) : GetWidth() - image.cx;
    FButtonRect = {left, top, left + image.cx, top + image.cy};
    painter->DrawRadioButton(canvas, left, top, FButtonState, GetChecked(), FIsFocused,
                             parentBackground ? clDefault : GetColor(),
                             ComponentState().Contains(csDesigning));

    canvas->PushClipRegion();
    // Keeps the fill and the caption off the circle just drawn. The clip region pushed above must
    // be popped after the caption.
    canvas->ExcludeRectFromClip(FButtonRect);
    if (!native && !parentBackground)
        canvas->FillRectColor(client, GetColor());
    DrawCaption(canvas, painter);
    canvas->PopClipRegion();
}

void TcxRadioButton::AdjustCaptionRect(TRect& r)
{
    r = RectInsideMargins(r, RadioCaptionMargins(IsInplace() && IsGroupChild(), IsNativeStyle(), FWordWrap,
                                                 GetAlignment()));
}

void TcxRadioButton::DrawCaption(TcxCanvas* canvas, TcxCustomLookAndFeelPainter*)
{
    const TRect client = GetClientRect();
    // The caption takes what the circle leaves: with width 100 and a circle from 1 to 14 it spans
    // 14 to 100, and with the circle at 87 it spans 0 to 87.
    TRect r = GetAlignment() == taRightJustify ? TRect{FButtonRect.Right, client.Top, client.Right, client.Bottom}
                                               : TRect{client.Left, client.Top, FButtonRect.Left, client.Bottom};
    AdjustCaptionRect(r);
    TCanvas* target = canvas->GetCanvas();
    target->SetFont(GetFont());
    // A disabled group child keeps its normal font colour here.
    const bool disabledLook = !GetEnabled() && !IsGroupChild();
    if (disabledLook)
        target->GetFont()->SetColor(clBtnShadow);
    target->GetBrush()->SetStyle(bsClear);
    const unsigned flags = ButtonGroupTextFlags(FWordWrap);
    const AnsiString caption = GetText();
    // The last argument is false only for the disabled look in a non-native style; the native
    // style passes true and relies on the shadow colour set above.
    canvas->DrawText(caption, r, flags, !(disabledLook && !IsNativeStyle()));
    if (!FIsFocused || caption.empty())
        return;
    // The focus rectangle goes round the text as it lies in the caption's rectangle.
    TRect text = r;
    canvas->CalcTextRect(caption, text, flags);
    text = InflateRectBy(text, 1, 1);
    text.Bottom += 1;
    // Limits keep the focus rectangle within the client area, and one pixel further in at top and
    // bottom when in-place. For an in-place height of 20, text from 0 to 20 grows to -1 and 22,
    // then is cut to 1 and 19.
    const int topLimit = IsInplace() ? 1 : client.Top;
    const int bottomLimit = IsInplace() ? client.Bottom - 1 : client.Bottom;
    text.Left = std::max(text.Left, client.Left);
    text.Top = std::max(text.Top, topLimit);
    text.Right = std::min(text.Right, client.Right);
    text.Bottom = std::min(text.Bottom, bottomLimit);
    target->GetBrush()->SetStyle(bsSolid);
    target->GetBrush()->SetColor(GetColor());
    // The disabled look may have changed the font colour and the caption cleared the brush, so
    // both are set again before the focus rectangle is drawn.
    target->GetFont()->SetColor(GetFont()->GetColor());
    canvas->DrawFocusRect(text);
}
