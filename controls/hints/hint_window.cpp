/*
 * Measures, places, shapes, animates and paints a styled hint window. CalcHintRect must come
 * first: it finds the style that applies, then fills in the icon, margins and rectangles that
 * ActivateHint and Paint rely on. ActivateHint moves the window so that its call-out points at the
 * hint position, cuts the window to its shape and shows it without taking the focus. When no style
 * applies, or the style asks for the standard look, each of these steps hands over to the
 * platform's own hint window. Hiding or freeing the window also clears the shared record of the
 * hinted control.
 */
#include "controls/hints/hint_window.h"

#include "controls/foundation/control_routines.h"
#include "controls/foundation/visual_styles.h"
#include "controls/hints/hint_controller.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/control.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/icon.h"
#include "platform/forms/screen.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/region.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/cursors.h"
#include "platform/user/messages.h"
#include "platform/user/resource_names.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{

// Stands in for "no limit" when the caller gives no maximum width; it leaves ample room below the
// Integer limit for margins to be added.
constexpr Integer kUnboundedWidth = 0x3FFFFFFF;

bool IsLeftCallOut(TcxCallOutPosition p) { return p == cxbpLeftBottom || p == cxbpLeftTop; }
bool IsTopCallOut(TcxCallOutPosition p) { return p == cxbpTopLeft || p == cxbpTopRight; }
bool IsRightCallOut(TcxCallOutPosition p) { return p == cxbpRightBottom || p == cxbpRightTop; }
bool IsBottomCallOut(TcxCallOutPosition p) { return p == cxbpBottomRight || p == cxbpBottomLeft; }

// The rectangle DrawText needs for the text in the font, at most width wide, at (0, 0).
TRect MeasureText(TFont* font, const AnsiString& text, Integer width)
{
    // A narrow maximum can leave a negative width once icon and margins are taken off; it is
    // treated as 0. DrawText then widens the rectangle to the longest word it cannot break.
    TRect rect{0, 0, std::max(width, 0), 0};
    // The screen's device context serves for measuring, so the hint window needs no handle yet.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->GetHandle());
    ::DrawText(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The old font goes back before the context is released, since the font belongs to its TFont
    // and must not stay selected.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return rect;
}

// The control under the mouse: the window at the cursor, or its nearest parent window of the
// application, climbing only through child windows.
TControl* ControlAtCursor()
{
    POINT pos{};
    GetCursorPos(&pos);
    for (HWND wnd = WindowFromPoint(pos); wnd != nullptr; wnd = GetParent(wnd)) {
        if (TWinControl* control = FindControl(wnd))
            return control;
        // For a top-level window GetParent may return its owner, which is not what the mouse is
        // over, so the climb ends here.
        if (!IsChildStyleWindow(wnd))
            break;
    }
    return nullptr;
}

// Looks at directly owned components and returns the first controller among them, or nullptr.
TcxCustomHintStyleController* OwnedController(TComponent* component)
{
    for (Integer i = 0; i < component->ComponentCount(); ++i)
        if (auto* controller = dynamic_cast<TcxCustomHintStyleController*>(component->Components(i)))
            return controller;
    return nullptr;
}

void AssignFontOrDefault(TFont* target, TFont* source)
{
    // Lives just for this call, which is enough because Assign copies it.
    TFont defaultFont;
    target->Assign(source != nullptr ? source : &defaultFont);
}

}  // namespace

template <>
void ClassDescription<TcxCustomHintWindow>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxCustomHintWindow)

TcxCustomHintWindow::TcxCustomHintWindow(TComponent* owner)
    : THintWindow(owner), FCaptionFont(std::make_unique<TFont>()), FIcon(std::make_unique<TIcon>())
{
    FCaptionFont->Assign(GetFont());
    FCaptionFont->SetStyle(FCaptionFont->GetStyle() + fsBold);
}

TcxCustomHintWindow::~TcxCustomHintWindow()
{
    // Freed while shown (the application frees a hint window to hide it): that hint is over.
    if (HandleAllocated() && IsWindowVisible(GetHandle()))
        if (TcxHintedControlController* holder = HintedControlController())
            holder->SetHintedControl(nullptr);
}

// Copies everything, so later edits to the style do not reach a hint already measured. The caption
// is not part of a style; LoadStyle sets it separately.
void TcxCustomHintWindow::ApplyStyle(TcxCustomHintStyle* style)
{
    FAnimate = style->GetAnimate();
    FAnimationDelay = style->GetAnimationDelay();
    FCallOutPosition = style->GetCallOutPosition();
    FBorderColor = style->GetBorderColor();
    SetColor(style->GetColor());
    FIcon->Assign(style->GetIcon());
    FIconSize = style->GetIconSize();
    FIconType = style->GetIconType();
    FRounded = style->GetRounded();
    // Zero makes BuildShape draw square corners, so a hint with a call-out but no rounding needs
    // no separate case.
    FRoundRadius = FRounded ? style->GetRoundRadius() : 0;
    FStandard = style->GetStandard();
    GetFont()->Assign(style->GetFont());
    FCaptionFont->Assign(style->GetCaptionFont());
    // Bold is added after the copy, because Assign replaces the font's style along with the rest.
    FCaptionFont->SetStyle(FCaptionFont->GetStyle() + fsBold);
}

// Tries four sources in turn and stops at the first that answers, from the most specific to the
// platform's own look.
void TcxCustomHintWindow::LoadStyle()
{
    TcxHintedControlController* holder = HintedControlController();
    // The holder is null outside the unit's start-up and shut-down, and it may hold no control;
    // either way the search goes on from the control under the mouse.
    TControl* control = holder != nullptr ? holder->GetHintedControl() : nullptr;
    // 1. A control that supplies its own look.
    if (auto* object = dynamic_cast<IInterface*>(control)) {
        // A control that is an interface object but does not offer this interface falls through to
        // the controllers below.
        if (auto provider = Supports<IcxHintStyleProvider>(object)) {
            FAnimate = provider->GetHintAnimate();
            FAnimationDelay = provider->GetHintAnimationDelay();
            FBorderColor = provider->GetHintBorderColor();
            FCallOutPosition = provider->GetHintCallOutPosition();
            SetColor(provider->GetHintColor());
            FIconSize = provider->GetHintIconSize();
            FIconType = provider->GetHintIconType();
            provider->GetHintCaption(FCaption);
            FRounded = provider->GetHintRounded();
            FRoundRadius = FRounded ? provider->GetHintRoundRadius() : 0;
            FStandard = provider->GetHintStandard();
            AssignFontOrDefault(GetFont(), provider->GetHintFont());
            AssignFontOrDefault(FCaptionFont.get(), provider->GetHintCaptionFont());
            FCaptionFont->SetStyle(FCaptionFont->GetStyle() + fsBold);
            FIcon->Assign(provider->GetHintIcon());
            return;
        }
    }
    // 2. The nearest control, up the parent chain, that owns a controller.
    for (TControl* c = control != nullptr ? control : ControlAtCursor(); c != nullptr; c = c->GetParent()) {
        // The hinted control itself is looked at before its parents, so a controller on a panel
        // wins over one on the form around it.
        if (TcxCustomHintStyleController* controller = OwnedController(c)) {
            ApplyStyle(controller->GetHintStyle());
            FCaption = controller->HintCaption();
            return;
        }
    }
    // 3. The global controller, the latest first.
    const auto& list = HintStyleControllerList();
    // The list is in creation order, so walking it backwards lets the newest global controller
    // win.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->GetGlobal()) {
            ApplyStyle((*it)->GetHintStyle());
            FCaption = (*it)->HintCaption();
            return;
        }
    }
    // 4. The platform's own look.
    FStandard = true;
    // The remaining look fields keep their former values; measuring, activating and painting all
    // test FStandard before they would use them.
    if (TApplication* application = ApplicationOrNull())
        SetColor(application->HintColor);
}

void TcxCustomHintWindow::LoadIcon()
{
    // Indexed by the icon type less cxhiApplication: cxhiError is 4, cxhiApplication 1, so entry 3
    // gives IDI_ERROR. The order must follow the enum.
    static constexpr int kSystemIcons[] = {IDI_APPLICATION, IDI_INFORMATION, IDI_WARNING,
                                           IDI_ERROR,       IDI_QUESTION,    IDI_WINLOGO};
    switch (FIconType) {
    case cxhiNone:
        FIcon->Assign(nullptr);
        break;
    case cxhiCurrentApplication:
        // Without an application object the icon is emptied, and the layout then reserves no room
        // for it.
        FIcon->Assign(ApplicationOrNull() != nullptr ? Application()->GetIcon() : nullptr);
        break;
    case cxhiCustom:
        // Keeps the icon LoadStyle has just copied from the style or the provider.
        break;
    default:
        // The leading :: is needed, since this method's own name hides the system function.
        FIcon->SetHandle(::LoadIcon(nullptr, MAKEINTRESOURCE(kSystemIcons[FIconType - cxhiApplication])));
        break;
    }
}

// Must follow LoadIcon, whose result decides how much room the icon takes.
void TcxCustomHintWindow::CalculateMargins()
{
    // Rounded corners need a wider margin to keep the content clear of the curve: a radius of 11
    // gives 11 / 2 + 2 = 7 pixels.
    FHorzMargin = FVertMargin = FRounded ? FRoundRadius / 2 + 2 : kHintInnerGap;
    if (FIcon->GetEmpty())
        FIconSizeValue = {0, 0};
    else if (FIconSize == cxisLarge)
        FIconSizeValue = {32, 32};
    else if (FIconSize == cxisSmall)
        FIconSizeValue = {16, 16};
    else
        FIconSizeValue = {FIcon->GetWidth(), FIcon->GetHeight()};
    FIconPos = {FHorzMargin, FHorzMargin};
}

// Moves caption, text and icon together, so that the call-out can take the left or top edge
// without measuring again.
void TcxCustomHintWindow::ShiftContent(Integer dx, Integer dy)
{
    OffsetRect(FCaptionRect, dx, dy);
    OffsetRect(FTextRect, dx, dy);
    FIconPos.X += dx;
    FIconPos.Y += dy;
}

// Lays everything out from (0, 0) in client coordinates: first the body, then the extra strip for
// the call-out. With a caption, the icon and caption share the top row and the text runs below
// them; without one, the text itself stands beside the icon.
void TcxCustomHintWindow::CalculateLayout(const AnsiString& caption, const AnsiString& text, Integer maxWidth)
{
    const bool hasIcon = FIconSizeValue.cx > 0;
    const Integer iconGap = hasIcon ? kHintInnerGap : 0;
    Integer available = kUnboundedWidth;
    // The limit covers the whole body, so margins and gaps come off first. With a maximum of 200,
    // a margin of 7 and no icon, 186 less one inner gap is left for the text.
    if (maxWidth > 0)
        available = maxWidth - 2 * FHorzMargin - kHintInnerGap - iconGap;
    const Integer besideIcon = available - FIconSizeValue.cx;
    const Integer besideIconLeft = FHorzMargin + FIconSizeValue.cx + iconGap;

    if (!caption.empty()) {
        FCaptionRect = MeasureText(FCaptionFont.get(), caption, besideIcon);
        OffsetRect(FCaptionRect, besideIconLeft, FVertMargin);
        FTextRect = MeasureText(GetFont(), text, available);
        // The text starts below whichever reaches lower, the caption or the icon, so a tall icon
        // beside a one-line caption is not overdrawn.
        const Integer below = std::max(FCaptionRect.Bottom, FIconPos.Y + FIconSizeValue.cy) + kHintInnerGap;
        OffsetRect(FTextRect, FHorzMargin + iconGap, below);
        // Both get the larger right edge. The window width below is taken from the text rectangle
        // alone, so a caption wider than the text would otherwise be cut off.
        FCaptionRect.Right = FTextRect.Right = std::max(FCaptionRect.Right, FTextRect.Right);
    } else {
        FCaptionRect = TRect{};
        FTextRect = MeasureText(GetFont(), text, besideIcon);
        OffsetRect(FTextRect, besideIconLeft, FVertMargin);
        // A text shorter than the icon is stretched to the icon's height: 13 pixels of text beside
        // a 32 pixel icon give a rectangle 32 high, and the window encloses the icon.
        FTextRect.Bottom = std::max(FTextRect.Bottom, FTextRect.Top + FIconSizeValue.cy);
    }
    FWindowRect = TRect{0, 0, FTextRect.Right + FHorzMargin, FTextRect.Bottom + FVertMargin};

    // Done while the rectangle is still the bare body, because the automatic choice compares its
    // width with the mouse position.
    ResolveCallOutPosition(FWindowRect);
    const TcxCallOutPosition p = FResolvedCallOutPosition;
    // A call-out on the left or top needs the content moved out of its strip; on the right or
    // bottom, making the window larger is enough.
    if (IsLeftCallOut(p)) {
        FWindowRect.Right += kHintCallOutSize;
        ShiftContent(kHintCallOutSize, 0);
    } else if (IsTopCallOut(p)) {
        FWindowRect.Bottom += kHintCallOutSize;
        ShiftContent(0, kHintCallOutSize);
    } else if (IsRightCallOut(p)) {
        FWindowRect.Right += kHintCallOutSize;
    } else if (IsBottomCallOut(p)) {
        FWindowRect.Bottom += kHintCallOutSize;
    }
}

// Any fixed position is taken as it is. The automatic one chooses between the top and bottom
// edges, so that the hint lies on the roomier side of the mouse. On a screen 1080 high, with the
// mouse at (100, 900) and a body 250 wide, 900 > 540 and 100 < 250 give cxbpBottomLeft: the hint
// stands above the mouse and extends to the right.
void TcxCustomHintWindow::ResolveCallOutPosition(const TRect& rect)
{
    FResolvedCallOutPosition = FCallOutPosition;
    if (FCallOutPosition != cxbpAuto)
        return;
    POINT mouse{};
    GetCursorPos(&mouse);
    const bool lowerHalf = mouse.Y > GetSystemMetrics(SM_CYSCREEN) / 2;
    if (mouse.X < rect.Width())
        FResolvedCallOutPosition = lowerHalf ? cxbpBottomLeft : cxbpTopLeft;
    else
        FResolvedCallOutPosition = lowerHalf ? cxbpBottomRight : cxbpTopRight;
}

// The style is looked up afresh for every hint measured, so one window can serve hints of
// different looks. The order matters: the margins need the icon, and the layout needs the margins.
TRect TcxCustomHintWindow::CalcHintRect(Integer maxWidth, const AnsiString& hint, void* data)
{
    LoadStyle();
    if (FStandard) {
        // The window's font may still be the one a styled hint left behind, so the platform's hint
        // font is put back before measuring.
        if (Screen() != nullptr)
            GetFont()->Assign(Screen()->HintFont());
        return THintWindow::CalcHintRect(maxWidth, hint, data);
    }
    LoadIcon();
    CalculateMargins();
    CalculateLayout(FCaption, hint, maxWidth);
    return FWindowRect;
}

void TcxCustomHintWindow::ActivateHint(TRect rect, const AnsiString& hint)
{
    if (FStandard) {
        THintWindow::ActivateHint(rect, hint);
        return;
    }
    // Paint draws from this copy, not from the window caption set next.
    FHintText = hint;
    SetCaption(hint);
    // Added before the height is taken, so the shifts below count with the final size.
    rect.Bottom += 4;
    const Integer s = kHintCallOutSize;
    const Integer w = rect.Width();
    const Integer h = rect.Height();
    // The call-out's tip lands on the hint position.
    TPoint shift{0, 0};
    // Each shift undoes the tip's offset inside the window. For cxbpTopRight the tip lies s short
    // of the right edge, so moving by s - w brings it to where the left edge was. Without a
    // call-out the hint stays where it was asked for.
    switch (FResolvedCallOutPosition) {
    case cxbpLeftBottom: shift = {-1, -h - 3}; break;
    case cxbpLeftTop: shift = {0, -2 * s - 6}; break;
    case cxbpTopLeft: shift = {-s, 0}; break;
    case cxbpTopRight: shift = {s - w, 0}; break;
    case cxbpRightBottom: shift = {3 - w, -h - 2}; break;
    case cxbpRightTop: shift = {1 - w, -2 * s - 5}; break;
    case cxbpBottomRight: shift = {s - w + 1, -h - s - 1}; break;
    case cxbpBottomLeft: shift = {-s - 1, -h - s - 3}; break;
    default: break;
    }
    OffsetRect(rect, shift.X, shift.Y);
    if (TScreen* screen = Screen()) {
        const TRect desktop = screen->DesktopRect();
        if (rect.Bottom > desktop.Height())
            OffsetRect(rect, 0, desktop.Height() - rect.Bottom);
        if (rect.Right > desktop.Width())
            OffsetRect(rect, desktop.Width() - rect.Right, 0);
        // The left and top edges are corrected last and so take precedence. On a desktop 1920 wide
        // starting at 0, a hint 2000 wide at 100 moves to -80 to fit on the right, then back to 0,
        // so the start of the text stays visible.
        if (rect.Left < desktop.Left)
            OffsetRect(rect, desktop.Left - rect.Left, 0);
        if (rect.Top < desktop.Top)
            OffsetRect(rect, 0, desktop.Top - rect.Top);
    }
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    // Puts the hint above other windows without activating it, so the focus stays where the user
    // is typing.
    SetWindowPos(GetHandle(), HWND_TOPMOST, rect.Left, rect.Top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    // From Windows XP on, the shape is in place before the animation; on older systems Animate
    // puts it on after its animation call.
    if (RunsOnWindowsXPOrNewer())
        CreateRegion();
    Animate(hint);
    // Needed even after Animate, which returns without showing anything when animation is off,
    // absent or the text is too long.
    ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
    Invalidate();
    Update();
}

void TcxCustomHintWindow::Animate(const AnsiString& hint)
{
    TAnimateWindowProc animateWindow = HintAnimateWindowProc();
    if (Integer(hint.size()) >= kHintAnimationTextLimit || animateWindow == nullptr)
        return;
    // Starts as FALSE, so a failed query means no animation. The user's tooltip setting overrules
    // the style.
    BOOL animation = FALSE;
    SystemParametersInfo(SPI_GETTOOLTIPANIMATION, 0, &animation, 0);
    TcxHintAnimate kind = FAnimate;
    if (kind == cxhaNone || !animation)
        return;
    if (kind == cxhaAuto) {
        BOOL fade = FALSE;
        SystemParametersInfo(SPI_GETTOOLTIPFADE, 0, &fade, 0);
        kind = fade ? cxhaFadeIn : cxhaSlideDownward;
    }
    DWORD flags = 0;
    switch (kind) {
    case cxhaSlideFromLeft: flags = AW_HOR_POSITIVE; break;
    case cxhaSlideFromRight: flags = AW_HOR_NEGATIVE; break;
    case cxhaSlideDownward: flags = AW_VER_POSITIVE; break;
    case cxhaSlideUpward: flags = AW_VER_NEGATIVE; break;
    case cxhaSlideFromCenter: flags = AW_CENTER; break;
    case cxhaFadeIn: flags = AW_BLEND; break;
    // Hiding or activating would make the hint vanish or steal the focus: a hint only appears,
    // and never takes activation.
    case cxhaHide:
    case cxhaActivate:
    default: break;
    }
    // Without this flag the directional kinds would roll the window open instead of sliding it in.
    flags |= AW_SLIDE;
    const bool regionFirst = RunsOnWindowsXPOrNewer();
    if (!regionFirst)
        RemoveRegion();
    animateWindow(GetHandle(), DWORD(FAnimationDelay), flags);
    if (!regionFirst)
        CreateRegion();
}

// Builds the outline in client coordinates, for both the window region and the painted border.
// Returns nullptr for a plain rectangle. The caller owns the result and must delete it or hand it
// to the system.
HRGN TcxCustomHintWindow::BuildShape()
{
    const TcxCallOutPosition p = FResolvedCallOutPosition;
    if (p == cxbpNone && !FRounded)
        return nullptr;
    // The strip CalculateLayout added for the call-out comes off again, leaving the body; the
    // triangle then reaches back into that strip.
    TRect r = GetClientRect();
    const Integer s = kHintCallOutSize;
    if (IsLeftCallOut(p))
        r.Left += s;
    else if (IsTopCallOut(p))
        r.Top += s;
    else if (IsRightCallOut(p))
        r.Right -= s;
    else if (IsBottomCallOut(p))
        r.Bottom -= s;
    const Integer L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    TPoint t[3];
    // The first two points lie on the body's edge and the third is the tip, s outside it. For
    // cxbpTopLeft the body starts at y = s, so the tip at T - s touches the top of the client
    // area.
    switch (p) {
    case cxbpLeftBottom: t[0] = {L, B - s}; t[1] = {L, B - 2 * s}; t[2] = {L - s, B - s}; break;
    case cxbpLeftTop: t[0] = {L, T + s}; t[1] = {L, T + 2 * s}; t[2] = {L - s, T + s}; break;
    case cxbpTopLeft: t[0] = {L + s, T}; t[1] = {L + 2 * s, T}; t[2] = {L + s, T - s}; break;
    case cxbpTopRight: t[0] = {R - s, T}; t[1] = {R - 2 * s, T}; t[2] = {R - s, T - s}; break;
    // A region excludes its right and bottom edges, so here and for the bottom positions the base
    // starts one pixel inside to join the body without a gap.
    case cxbpRightBottom: t[0] = {R - 1, B - s}; t[1] = {R - 1, B - 2 * s}; t[2] = {R + s, B - s}; break;
    case cxbpRightTop: t[0] = {R - 1, T + s}; t[1] = {R - 1, T + 2 * s}; t[2] = {R + s, T + s}; break;
    case cxbpBottomRight: t[0] = {R - s, B - 1}; t[1] = {R - 2 * s, B - 1}; t[2] = {R - s, B + s}; break;
    case cxbpBottomLeft: t[0] = {L + s, B - 1}; t[1] = {L + 2 * s, B - 1}; t[2] = {L + s, B + s}; break;
    default: break;
    }
    HRGN shape = CreateRoundRectRgn(L, T, R, B, FRoundRadius, FRoundRadius);
    if (p != cxbpNone) {
        HRGN triangle = CreatePolygonRgn(t, 3, WINDING);
        CombineRgn(shape, shape, triangle, RGN_OR);
        DeleteObject(triangle);
    }
    return shape;
}

void TcxCustomHintWindow::CreateRegion()
{
    HRGN shape = BuildShape();
    // The same window may have shown a shaped hint before, so a plain one has to clear the old
    // region.
    if (shape == nullptr) {
        RemoveRegion();
        return;
    }
    OffsetRgn(shape, 1, 1);  // from client to window coordinates, past the border
    // From here the system owns the region, so it is not deleted, unlike the one Paint builds for
    // itself.
    SetWindowRgn(GetHandle(), shape, TRUE);
    FHasRegion = true;
}

void TcxCustomHintWindow::RemoveRegion()
{
    // Only a region that is there: setting none again would repaint, and painting removes it.
    if (!FHasRegion || !HandleAllocated())
        return;
    SetWindowRgn(GetHandle(), nullptr, TRUE);
    FHasRegion = false;
}

void TcxCustomHintWindow::Paint()
{
    TCanvas* canvas = GetCanvas();
    if (FStandard) {
        // The hint font was set when the hint was measured.
        RemoveRegion();
        THintWindow::Paint();
        return;
    }
    // Fills the whole client area; where the window has a region, that region does the clipping.
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(GetClientRect());
    HDC dc = canvas->GetHandle();
    // A square window without call-out keeps the plain window border and draws no line of its own.
    if (HRGN shape = BuildShape()) {
        HBRUSH border = CreateSolidBrush(ColorToRGB(FBorderColor));
        // Uses the shape without the offset CreateRegion applies, because the canvas already works
        // in client coordinates.
        FrameRgn(dc, shape, border, 1, 1);
        DeleteObject(border);
        DeleteObject(shape);
    }
    if (!FIcon->GetEmpty()) {
        // Must pick the same size as CalculateMargins, or the icon would not fit the room reserved
        // for it.
        const Integer size = FIconSize == cxisLarge ? 32 : FIconSize == cxisSmall ? 16 : FIcon->GetWidth();
        DrawIconEx(dc, FIconPos.X, FIconPos.Y, FIcon->GetHandle(), size, size, 0, nullptr, DI_NORMAL);
    }
    // A clear brush lets the texts be drawn without their own background over the fill.
    canvas->GetBrush()->SetStyle(bsClear);
    if (!FCaption.empty()) {
        canvas->GetFont()->Assign(FCaptionFont.get());
        TRect rect = FCaptionRect;
        ::DrawText(canvas->GetHandle(), FCaption.c_str(), -1, &rect, DT_NOPREFIX | DT_WORDBREAK | DT_VCENTER);
    }
    canvas->GetFont()->Assign(GetFont());
    TRect rect = FTextRect;
    ::DrawText(canvas->GetHandle(), FHintText.c_str(), -1, &rect, DT_NOPREFIX | DT_WORDBREAK);
}

void TcxCustomHintWindow::WndProc(TMessage& message)
{
    // A zero WParam means the window is being hidden, so the hinted control is forgotten. The
    // message still goes on to the base class. The destructor does the same for a window freed
    // while visible.
    if (message.Msg == WM_SHOWWINDOW && message.WParam == 0)
        if (TcxHintedControlController* holder = HintedControlController())
            holder->SetHintedControl(nullptr);
    THintWindow::WndProc(message);
}
