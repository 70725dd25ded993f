/*
 * Computes where a form's caption, caption buttons and window icon lie on a ribbon, paints them,
 * and turns mouse input over them into window commands. It hooks the ribbon's window procedure, so
 * size, show, paint and hit-test messages pass through it before the ribbon sees them. Calculate
 * rebuilds the regions, rectangles and buffer size that painting and hit testing later read, so it
 * has to run after a change of size, border icons or activation. Regions and button rectangles are
 * kept in ribbon client coordinates and moved to device coordinates just before they clip a DC.
 * The active, zoomed, hot and pressed states are remembered between calls, so a button can be
 * repainted without asking the form again.
 */
#include "controls/ribbon/ribbon_form_caption.h"

#include "controls/foundation/canvas.h"
#include "controls/ribbon/bar_skin.h"
#include "platform/classes/interface_of.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/custom_form.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"
#include "platform/user/window_menu.h"
#include "platform/user/window_styles.h"

#include <utility>

namespace
{

// Caption buttons from the right edge: close, help, maximise, minimise.
constexpr int kLayoutOrder[] = {kCaptionButtonClose, kCaptionButtonHelp, kCaptionButtonMaximize,
                                kCaptionButtonMinimize};
// Milliseconds between looks at the cursor while a button may be hot.
constexpr Cardinal kHotTrackInterval = 20;
// The flags of the WINDOWPOS that measures a maximised frame.
constexpr UINT kMeasureFramePosFlags = 0x71F;
// The size itself cancels out, because only the differences between the window and client edges
// are used. It just has to be larger than the frame and caption together.
constexpr int kMeasureFrameSize = 500;

// The button indices double as TBorderIcon values, so the two numberings must stay in step; a
// change to either breaks the lookups in FBorderIcons.
TBorderIcon IconOf(int button)
{
    return TBorderIcon(button);
}

// CombineRgn needs an existing destination, hence the empty region made first. The caller owns the
// copy and must delete it.
HRGN CopyRegion(HRGN source)
{
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, source, nullptr, RGN_COPY);
    return copy;
}

// Clears the handle as it deletes, so a second call does nothing and no member keeps a dead
// handle.
void DeleteRegion(HRGN& region)
{
    if (region != nullptr)
        DeleteObject(std::exchange(region, nullptr));
}

// The region moved from logical to device coordinates of dc, as clip regions are kept.
HRGN RegionInDeviceSpace(HDC dc, HRGN logical)
{
    // With the viewport origin at (10, 20) and the window origin at (0, 0), a region starting at
    // (0, 0) ends up at (10, 20). The source is left untouched and the caller deletes the result.
    HRGN device = CopyRegion(logical);
    TPoint viewport{};
    TPoint window{};
    GetViewportOrgEx(dc, &viewport);
    GetWindowOrgEx(dc, &window);
    OffsetRgn(device, viewport.X - window.X, viewport.Y - window.Y);
    return device;
}

}  // namespace

// Measures the frame by handing the default procedure a made-up window rectangle and seeing how
// far the client area shrinks. The real window is neither moved nor resized.
void GetMaximizedFrameBorders(HWND wnd, TRect& borders)
{
    NCCALCSIZE_PARAMS params;
    WINDOWPOS pos;
    pos.hwnd = wnd;
    pos.cx = kMeasureFrameSize;
    pos.cy = kMeasureFrameSize;
    pos.flags = kMeasureFramePosFlags;
    params.rgrc[0] = {0, 0, kMeasureFrameSize, kMeasureFrameSize};
    params.lppos = &pos;
    DefWindowProc(wnd, WM_NCCALCSIZE, 1, reinterpret_cast<LPARAM>(&params));
    const TRect client = params.rgrc[0];
    // The caption height is taken off the top so that only the frame remains. If the client came
    // back as (8, 31, 492, 492) with a caption of 23, the borders would be 8 on each side.
    borders = {client.Left, client.Top - GetSystemMetrics(SM_CYCAPTION), kMeasureFrameSize - client.Right,
               kMeasureFrameSize - client.Bottom};
}

template <>
void ClassDescription<TdxRibbonFormCaptionHelper>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxRibbonFormCaptionHelper)

TdxRibbonFormCaptionHelper::TdxRibbonFormCaptionHelper(TCustomControl* ribbon)
    : TcxInterfacedPersistent(nullptr), FRibbon(ribbon)
{
    // Null when the ribbon does not implement the painter interface, so code that paints through
    // it has to check first.
    FPainter = InterfaceOf<IdxRibbonFormNonClientPainter>(ribbon);
    FBuffer.SetPixelFormat(pf32bit);
    // The old procedure must be saved before the hook replaces it: WndProc forwards to it, and the
    // destructor puts it back.
    FSavedWindowProc = FRibbon->WindowProc;
    FRibbon->WindowProc = TWndMethod(this, &TdxRibbonFormCaptionHelper::WndProc);
}

// The ribbon must still be alive here, since its window procedure is restored. The timer goes
// first because its event reads the ribbon and the regions.
TdxRibbonFormCaptionHelper::~TdxRibbonFormCaptionHelper()
{
    FTimer.reset();
    FRibbon->WindowProc = FSavedWindowProc;
    FreeRegions();
}

// Offers the helper interface first and leaves the rest to the base class.
HRESULT TdxRibbonFormCaptionHelper::QueryInterface(const TGUID& iid, void** object)
{
    if (QueryInterfaces<IdxRibbonNonClientHelper>(this, iid, object) == S_OK)
        return S_OK;
    return TcxInterfacedPersistent::QueryInterface(iid, object);
}

// --- The ribbon's side ----------------------------------------------------------------------

TCustomForm* TdxRibbonFormCaptionHelper::GetForm() const
{
    // Looked up on each call, so a change of parent is followed. The result is null when the
    // ribbon has no parent or sits on something other than a form.
    return dynamic_cast<TCustomForm*>(FRibbon->GetParent());
}

HWND TdxRibbonFormCaptionHelper::GetFormHandle() const
{
    // Tests HandleAllocated first, so a form without a window yields nullptr and callers can treat
    // both cases alike.
    TCustomForm* form = GetForm();
    return form != nullptr && form->HandleAllocated() ? form->GetHandle() : nullptr;
}

bool TdxRibbonFormCaptionHelper::CanPaint() const
{
    return FRibbon->HandleAllocated() &&
           !FRibbon->ComponentState().Contains(csLoading) && !FRibbon->ComponentState().Contains(csDestroying);
}

TPoint TdxRibbonFormCaptionHelper::ScreenToRibbon(const TPoint& screen) const
{
    // Without a ribbon window the point comes back unconverted, still in screen coordinates.
    POINT p = screen;
    if (FRibbon->HandleAllocated())
        ScreenToClient(FRibbon->GetHandle(), &p);
    return p;
}

bool TdxRibbonFormCaptionHelper::IsInButtonsBounds(const TPoint& clientPoint) const
{
    return PtInRect(FButtonsBounds, clientPoint);
}

int TdxRibbonFormCaptionHelper::ButtonAt(const TPoint& clientPoint) const
{
    // Walks the indices from close to help, which must stay contiguous. Hidden buttons are
    // skipped, and -1 means that no shown button lies under the point.
    for (int i = kCaptionButtonClose; i <= kCaptionButtonHelp; ++i)
        if (FBorderIcons.Contains(IconOf(i)) && PtInRect(FButtonRects[std::size_t(i)], clientPoint))
            return i;
    return -1;
}

// --- Button tables ----------------------------------------------------------------------------

int TdxRibbonFormCaptionHelper::GetButtonState(int index) const
{
    // FHotButton and FPressedButton hold the index plus one, with 0 for none. The states are 0
    // normal, 1 hot, 2 pressed, 3 inactive and 4 inactive but hot. While one button is held down
    // the others stay at 0 even under the mouse, and the held one falls back from 2 to 0 when the
    // mouse leaves it.
    const bool hot = FHotButton == index + 1;
    if (!FActive)
        return hot ? 4 : 3;
    if (FPressedButton == 0)
        return hot ? 1 : 0;
    return hot && FPressedButton == index + 1 ? 2 : 0;
}

int TdxRibbonFormCaptionHelper::GetButtonGlyph(int index) const
{
    switch (index) {
    case kCaptionButtonClose: return rbigClose;
    case kCaptionButtonMinimize: return rbigMinimize;
    // The glyph follows the zoomed state last passed to DrawCaption, whereas GetButtonCommand asks
    // the window itself at the moment of the click.
    case kCaptionButtonMaximize: return FZoomed ? rbigRestore : rbigMaximize;
    default: return rbigHelp;
    }
}

WPARAM TdxRibbonFormCaptionHelper::GetButtonCommand(int index) const
{
    const HWND form = GetFormHandle();
    switch (index) {
    case kCaptionButtonClose: return SC_CLOSE;
    // A minimised form gets SC_RESTORE from the same button, just as a maximised one does from the
    // maximise button.
    case kCaptionButtonMinimize: return form != nullptr && IsIconic(form) ? SC_RESTORE : SC_MINIMIZE;
    case kCaptionButtonMaximize: return form != nullptr && IsZoomed(form) ? SC_RESTORE : SC_MAXIMIZE;
    default: return SC_CONTEXTHELP;
    }
}

// --- IdxRibbonNonClientHelper -------------------------------------------------------------------

void TdxRibbonFormCaptionHelper::Activate(bool active)
{
    FActive = active;
    Calculate();
    if (FPainter)
        FPainter->RepaintCaptionToolbar(active);
}

void TdxRibbonFormCaptionHelper::CancelMode()
{
    // Drops a press without sending its command. The mouse capture itself is not released here.
    FCapturing = false;
    if (FPressedButton != 0) {
        FPressedButton = 0;
        RepaintButtons();
    }
}

void TdxRibbonFormCaptionHelper::UpdateDocumentName()
{
    if (FPainter)
        FPainter->SyncDocumentNameWithMDIChild();
}

void TdxRibbonFormCaptionHelper::DrawCaption(const AnsiString& text, bool active, bool zoomed)
{
    // Remembered even when nothing can be painted, because RepaintButtons and PaintCaption draw
    // with these values later.
    FActive = active;
    FZoomed = zoomed;
    if (!CanPaint() || !FPainter)
        return;
    // Inside the ribbon's own WM_PAINT the caption goes to the ribbon's canvas, as part of that
    // paint. At other times it needs a DC of its own, further down.
    if (FPainting || IsCompositionEnabled()) {
        TcxCanvas canvas(FRibbon->GetCanvas());
        const int saved = SaveDC(canvas.GetHandle());
        HRGN clip = RegionInDeviceSpace(canvas.GetHandle(), FClientCaptionRegion);
        ExtSelectClipRgn(canvas.GetHandle(), clip, RGN_AND);
        DeleteObject(clip);
        FPainter->DrawRibbonFormCaption(&canvas, FCaptionRect, text, active, zoomed);
        DrawCaptionButtons(&canvas);
        RestoreDC(canvas.GetHandle(), saved);
        // Must follow RestoreDC, which would otherwise undo the exclusion. It stops the rest of
        // the ribbon's painting from covering the caption just drawn.
        ExcludeCaptionFromClip(&canvas);
        return;
    }
    // A canvas on the ribbon window's own DC: the caption lands on the screen at once.
    HDC dc = GetDC(FRibbon->GetHandle());
    {
        TCanvas target;
        target.SetHandle(dc);
        TcxCanvas canvas(&target);
        DrawCaptionBuffered(&canvas, text, active, zoomed);
        ExcludeCaptionFromClip(&canvas);
        // The DC came from GetDC and is given back by ReleaseDC, so the canvas has to let go of it
        // before it is destroyed.
        target.SetHandle(nullptr);
    }
    ReleaseDC(FRibbon->GetHandle(), dc);
}

void TdxRibbonFormCaptionHelper::DrawBorders(TcxCanvas* canvas, const TRect& rect, bool active)
{
    FActive = active;
    TRect borders;
    GetWindowBorders(borders);
    if (FPainter)
        FPainter->DrawRibbonFormBorders(canvas, rect, borders, active);
}

void TdxRibbonFormCaptionHelper::GetWindowBorders(TRect& borders)
{
    // Left, top, right, bottom. The 0 at the top is what lets window and client coordinates share
    // the same vertical origin when the form is not maximised.
    borders = {4, 0, 4, 1};
}

void TdxRibbonFormCaptionHelper::HitTest(TWMNCHitTest& message)
{
    // Starts from the caption and narrows down, so the answer only makes sense for a point already
    // known to lie in the caption.
    message.Result = HTCAPTION;
    const TPoint p = ScreenToRibbon(message.Pos());
    if (IsInButtonsBounds(p)) {
        // Started here because the next hit test may never come once the mouse has left; the timer
        // then clears the hot button.
        StartHotTracking();
        const int button = ButtonAt(p);
        if (button >= 0) {
            if (FHotButton != button + 1) {
                FHotButton = button + 1;
                RepaintButtons();
            }
            // Keeps the press from being taken as a caption drag; MouseDown and MouseUp handle the
            // buttons themselves.
            message.Result = HTNOWHERE;
            return;
        }
    }
    if (PtInRect(FSystemMenuBounds, p))
        message.Result = HTSYSMENU;
    // Reached only when no shown button is under the point, so a button still marked hot has just
    // been left.
    if (FHotButton != 0) {
        FHotButton = 0;
        RepaintButtons();
    }
}

TColor TdxRibbonFormCaptionHelper::GetCaptionAreaColor()
{
    return FPainter ? FPainter->GetCaptionAreaColor() : clBtnFace;
}

void TdxRibbonFormCaptionHelper::GetMinSize(TSize& size)
{
    size = {200, 100};
}

// The region is relative to the window's own corner, and the caller receives ownership. It is
// nullptr when the form has no window yet.
HRGN TdxRibbonFormCaptionHelper::CreateWindowRegion()
{
    const HWND form = GetFormHandle();
    if (form == nullptr)
        return nullptr;
    TRect r;
    GetWindowRect(form, &r);
    // The right and bottom edges of a region are exclusive, hence the extra pixel: a window of 800
    // by 600 passes 801 and 601.
    return CreateRoundRectRgn(0, 0, r.Width() + 1, r.Height() + 1, 9, 9);
}

int TdxRibbonFormCaptionHelper::GetCaptionHeight()
{
    return FPainter ? FPainter->GetCaptionHeight() : 0;
}

void TdxRibbonFormCaptionHelper::SetBorderIcons(TBorderIcons icons)
{
    // A button that was hot or pressed may no longer be shown under the new set, so both marks are
    // dropped before the layout is rebuilt.
    FBorderIcons = icons;
    FHotButton = 0;
    FPressedButton = 0;
    Calculate();
}

bool TdxRibbonFormCaptionHelper::IsInCaption(int x, int y)
{
    if (FCaptionRegion == nullptr || !CanPaint())
        return false;
    // Takes screen coordinates. The hit region leaves out the application button, so a point on
    // that button does not count as caption.
    const TPoint p = ScreenToRibbon({x, y});
    return FHitRegion != nullptr && PtInRegion(FHitRegion, p.X, p.Y);
}

bool TdxRibbonFormCaptionHelper::MouseDown(const TPoint& screenPoint, TMouseButton button)
{
    if (!CanPaint() || button != mbLeft || IsCompositionEnabled())
        return false;
    const TPoint p = ScreenToRibbon(screenPoint);
    if (!IsInButtonsBounds(p))
        return false;
    // Only a shown button can be pressed: a form without caption buttons must not take a press
    // at the right end of its caption for its (absent) close button.
    const int pressed = ButtonAt(p);
    if (pressed < 0)
        return false;
    // The form takes the capture, not the ribbon, and MouseUp checks for exactly that before
    // releasing it.
    FPressedButton = pressed + 1;
    RepaintButtons();
    if (const HWND form = GetFormHandle())
        SetCapture(form);
    FCapturing = true;
    return true;
}

bool TdxRibbonFormCaptionHelper::MouseUp(const TPoint& screenPoint, TMouseButton button)
{
    if (!CanPaint())
        return false;
    const TPoint p = ScreenToRibbon(screenPoint);
    // A right click on the buttons is left to the caller; elsewhere it opens the window menu at
    // the click.
    if (button == mbRight) {
        if (IsInButtonsBounds(p))
            return false;
        ShowSystemMenu(screenPoint);
        return true;
    }
    if (button != mbLeft)
        return false;
    bool result = false;
    if (!IsCompositionEnabled() && IsInButtonsBounds(p) && FPressedButton != 0) {
        const int pressed = FPressedButton - 1;
        // The command is sent only when the release is over the button that was pressed, so
        // sliding to another button cancels it. It is posted rather than sent, so that closing or
        // resizing the form starts after this method has returned.
        if (ButtonAt(p) == pressed) {
            if (const HWND form = GetFormHandle())
                PostMessage(form, WM_SYSCOMMAND, GetButtonCommand(pressed), 0);
        }
        FPressedButton = 0;
        RepaintButtons();
        result = true;
    }
    const HWND form = GetFormHandle();
    if (FCapturing && form != nullptr && GetCapture() == form) {
        // Cleared before ReleaseCapture, which notifies the window losing the capture before it
        // returns.
        FCapturing = false;
        ReleaseCapture();
    }
    return result;
}

void TdxRibbonFormCaptionHelper::UpdateNonClientArea()
{
    Calculate();
    if (FPainter)
        FPainter->CheckHiddenState();
}

void TdxRibbonFormCaptionHelper::InvalidateButtons()
{
    RepaintButtons();
}

// --- Geometry -----------------------------------------------------------------------------------

void TdxRibbonFormCaptionHelper::Calculate()
{
    // The order matters. CalculateCaptionButtons clears the whole rectangle table, including the
    // window icon's entry that CalculateSystemMenu then fills, and SaveLayout reads the results of
    // both.
    CalculateRegions();
    CalculateCaptionButtons();
    CalculateSystemMenu();
    SaveLayout();
}

void TdxRibbonFormCaptionHelper::FreeRegions()
{
    DeleteRegion(FCaptionRegion);
    DeleteRegion(FClientCaptionRegion);
    DeleteRegion(FHitRegion);
}

HRGN TdxRibbonFormCaptionHelper::CreateCaptionRegion()
{
    // In window coordinates, not client ones. The form must have a window, which CalculateRegions
    // checks before calling.
    TRect r;
    GetWindowRect(GetFormHandle(), &r);
    return CreateRectRgn(0, 0, r.Width(), GetCaptionHeight());
}

void TdxRibbonFormCaptionHelper::CalculateRegions()
{
    // Freed first, so that without a form window the three regions stay null and the hit tests
    // that read them find no caption.
    FreeRegions();
    const HWND form = GetFormHandle();
    const int captionHeight = GetCaptionHeight();
    TRect borders;
    GetWindowBorders(borders);
    if (form != nullptr) {
        FCaptionRegion = CreateCaptionRegion();
        FClientCaptionRegion = CopyRegion(FCaptionRegion);
        // Cuts off the side strips, then shifts from window to client coordinates. For a window
        // 800 wide, the cuts at 0 to 4 and 796 to 800 leave 4 to 796, which becomes 0 to 792. A
        // maximised form skips this step and keeps the full width.
        if (!IsZoomed(form)) {
            TRect window;
            GetWindowRect(form, &window);
            const int width = window.Width();
            HRGN strip = CreateRectRgn(0, 0, borders.Left, captionHeight);
            CombineRgn(FClientCaptionRegion, FClientCaptionRegion, strip, RGN_DIFF);
            DeleteObject(strip);
            strip = CreateRectRgn(width - borders.Right, 0, width, captionHeight);
            CombineRgn(FClientCaptionRegion, FClientCaptionRegion, strip, RGN_DIFF);
            DeleteObject(strip);
            OffsetRgn(FClientCaptionRegion, -borders.Left, -borders.Top);
        }
        // Points on the application button must reach the ribbon as ordinary clicks, so its region
        // is taken out here, though not out of the region used for painting.
        FHitRegion = CopyRegion(FClientCaptionRegion);
        if (HRGN button = GetApplicationButtonRegion()) {
            CombineRgn(FHitRegion, FHitRegion, button, RGN_DIFF);
            DeleteObject(button);
        }
        const TRect client = GetForm()->GetClientRect();
        // Reaches past the client area to the frame's outer edges: a client 792 wide gives -4 to
        // 796. The bottom is set below, once the top is known.
        FCaptionRect = {client.Left - borders.Left, client.Top - borders.Top, client.Right + borders.Right, 0};
    } else {
        FCaptionRect = FRibbon->GetBoundsRect();
    }
    FCaptionRect.Bottom = FCaptionRect.Top + captionHeight;
    // A width or height below zero becomes 0, and DrawCaptionBuffered returns early for such an
    // empty buffer.
    FBuffer.SetSize(std::max(FCaptionRect.Width(), 0), std::max(captionHeight, 0));
}

// Buttons are square, so this one number serves as both width and height. Tool windows use the
// smaller system size.
int TdxRibbonFormCaptionHelper::GetButtonSide() const
{
    TCustomForm* owner = GetForm();
    const bool toolWindow = owner != nullptr && (owner->GetBorderStyle() == bsToolWindow ||
                                                 owner->GetBorderStyle() == bsSizeToolWin);
    return GetSystemMetrics(toolWindow ? SM_CYSMSIZE : SM_CYSIZE);
}

int TdxRibbonFormCaptionHelper::GetButtonsRight() const
{
    return GetFormHandle() != nullptr ? GetForm()->GetClientRect().Right : FRibbon->GetClientRect().Right;
}

int TdxRibbonFormCaptionHelper::GetCaptionButtonsLeft() const
{
    // Each shown button takes one side off the right edge: three buttons of 18 with the edge at
    // 792 give 738.
    int left = GetButtonsRight();
    if (IsCompositionEnabled())
        return left;
    for (int button : kLayoutOrder)
        if (FBorderIcons.Contains(IconOf(button)))
            left -= GetButtonSide();
    return left;
}

void TdxRibbonFormCaptionHelper::CalculateCaptionButtons()
{
    FButtonRects = {};
    if (IsCompositionEnabled()) {
        // Windows would report where it draws the buttons on glass; nothing draws them here.
        FButtonsBounds = {};
        return;
    }
    const int a = GetButtonSide();
    const int h = GetCaptionHeight();
    const int d = h - a;
    const int right = GetButtonsRight();
    // Centres the square in the caption, with an odd spare pixel going above. For a caption of 30
    // and a side of 21, the 9 spare pixels split into 5 above and 4 below, giving 5 to 26.
    TRect square{right - a, d - d / 2, right, h - d / 2};
    // Covers one square even when no button is shown, so lying inside these bounds does not prove
    // there is a button there; ButtonAt decides that.
    FButtonsBounds = square;
    for (int button : kLayoutOrder) {
        if (!FBorderIcons.Contains(IconOf(button)))
            continue;
        FButtonRects[std::size_t(button)] = square;
        // The bounds grow left only for shown buttons, and the square moves only after being used,
        // so a hidden button leaves no gap.
        FButtonsBounds.Left = square.Left;
        OffsetRect(square, -a, 0);
    }
}

void TdxRibbonFormCaptionHelper::CalculateSystemMenu()
{
    // Emptied first, so a form without a window menu, or with another border style, has no icon
    // area and its caption text can start at 0.
    FSystemMenuBounds = {};
    FButtonRects[kCaptionWindowIcon] = {};
    const HWND form = GetFormHandle();
    TCustomForm* owner = GetForm();
    if (form == nullptr || !(GetWindowLong(form, GWL_STYLE) & WS_SYSMENU) ||
        (owner->GetBorderStyle() != bsSingle && owner->GetBorderStyle() != bsSizeable))
        return;
    if (IsCompositionEnabled()) {
        const int c = GetSystemMetrics(SM_CYCAPTION);
        if (c < 24)
            return;
        // Rounds down to an even size: a caption of 26 gives 23, then 22.
        const int s = (c - 3) & ~1;
        TRect frame;
        GetMaximizedFrameBorders(form, frame);
        FSystemMenuBounds = {0, frame.Top, s, frame.Top + s};
        FButtonRects[kCaptionWindowIcon] = FSystemMenuBounds;
        return;
    }
    FSystemMenuBounds = {0, 0, GetSystemMetrics(SM_CYSIZE) + 2, GetCaptionHeight() - 2};
    const int icon = GetSystemMetrics(SM_CYSMICON);
    TRect r{0, 0, icon, icon};
    // Centres the icon vertically within the menu area. With a caption of 30 the area is 28 high,
    // so an icon of 16 starts at 6. The clickable area is larger than the icon.
    OffsetRect(r, 0, (FSystemMenuBounds.Height() - icon) / 2);
    FButtonRects[kCaptionWindowIcon] = r;
}

void TdxRibbonFormCaptionHelper::SaveLayout()
{
    TRect r = FRibbon->GetClientRect();
    r.Top += 1;
    // The text runs from the icon to the leftmost button. With no icon the empty rectangle puts
    // the start at 0, and with no buttons the client's right edge stays.
    r.Left = FButtonRects[kCaptionWindowIcon].Right;
    r.Bottom = GetCaptionHeight();
    if (!FBorderIcons.Empty())
        r.Right = FButtonsBounds.Left;
    FTextBounds = r;
}

HRGN TdxRibbonFormCaptionHelper::GetApplicationButtonRegion()
{
    // The caller deletes the region it gets, as CalculateRegions does.
    return FPainter ? FPainter->GetApplicationButtonRegion() : nullptr;
}

void TdxRibbonFormCaptionHelper::GetCaptionRectInWindow(TRect& rect)
{
    const HWND form = GetFormHandle();
    if (form == nullptr) {
        rect = FRibbon->GetBoundsRect();
    } else {
        GetWindowRect(form, &rect);
        OffsetRect(rect, -rect.Left, -rect.Top);
        // The frame of a maximised window is left out of the caption. With 8 on each side and a
        // width of 1936, it runs from 8 to 1928.
        if (IsZoomed(form)) {
            TRect frame;
            GetMaximizedFrameBorders(form, frame);
            rect.Left += frame.Left;
            rect.Top += frame.Top;
            rect.Right -= frame.Right;
        }
    }
    rect.Bottom = rect.Top + GetCaptionHeight();
}

// --- Painting -----------------------------------------------------------------------------------

void TdxRibbonFormCaptionHelper::PaintCaption(TcxCanvas* canvas)
{
    TCustomForm* form = GetForm();
    const AnsiString text = form != nullptr ? form->GetCaption() : AnsiString();
    // Without a canvas, DrawCaption chooses the target itself; a given canvas is always drawn
    // through the buffer.
    if (canvas == nullptr) {
        DrawCaption(text, FActive, FZoomed);
        return;
    }
    if (!FPainter)
        return;
    DrawCaptionBuffered(canvas, text, FActive, FZoomed);
    ExcludeCaptionFromClip(canvas);
}

void TdxRibbonFormCaptionHelper::DrawCaptionBuffered(TcxCanvas* canvas, const AnsiString& text, bool active,
                                                     bool zoomed)
{
    // Callers must have checked FPainter, which is used below without a test.
    if (FBuffer.GetWidth() == 0 || FBuffer.GetHeight() == 0)
        return;
    const HDC dc = canvas->GetHandle();
    const int saved = SaveDC(dc);
    TCanvas* bufferCanvas = FBuffer.GetCanvas();
    bufferCanvas->GetBrush()->SetColor(GetCaptionAreaColor());
    // The buffer still holds the previous picture, so all of it is filled before the painter
    // draws.
    bufferCanvas->FillRect({0, 0, FBuffer.GetWidth(), FBuffer.GetHeight()});
    {
        TcxCanvas buffer(bufferCanvas);
        FPainter->DrawRibbonFormCaption(&buffer, FCaptionRect, text, active, zoomed);
        DrawCaptionButtons(&buffer);
    }
    if (FClientCaptionRegion != nullptr) {
        HRGN clip = RegionInDeviceSpace(dc, FClientCaptionRegion);
        ExtSelectClipRgn(dc, clip, RGN_AND);
        DeleteObject(clip);
    }
    // The buffer's origin is the client's origin, so the part of FCaptionRect left of 0 falls
    // outside the buffer and never reaches the screen.
    BitBlt(dc, 0, 0, FBuffer.GetWidth(), FBuffer.GetHeight(), bufferCanvas->GetHandle(), 0, 0, SRCCOPY);
    RestoreDC(dc, saved);
}

void TdxRibbonFormCaptionHelper::DrawCaptionButtons(TcxCanvas* canvas)
{
    if (IsCompositionEnabled() || !FPainter)
        return;
    for (int i = kCaptionButtonClose; i <= kCaptionButtonHelp; ++i)
        if (FBorderIcons.Contains(IconOf(i)))
            FPainter->DrawRibbonFormBorderIcon(canvas, FButtonRects[std::size_t(i)], GetButtonGlyph(i),
                                               GetButtonState(i));
}

void TdxRibbonFormCaptionHelper::ExcludeCaptionFromClip(TcxCanvas* canvas)
{
    if (FClientCaptionRegion == nullptr)
        return;
    // Painting done later through this canvas can then no longer touch the caption.
    HRGN caption = RegionInDeviceSpace(canvas->GetHandle(), FClientCaptionRegion);
    ExtSelectClipRgn(canvas->GetHandle(), caption, RGN_DIFF);
    DeleteObject(caption);
}

void TdxRibbonFormCaptionHelper::RepaintButtons()
{
    if (!CanPaint() || IsCompositionEnabled() || !FPainter)
        return;
    HDC dc = GetDC(FRibbon->GetHandle());
    {
        TCanvas target;
        target.SetHandle(dc);
        TcxCanvas canvas(&target);
        // The whole caption is redrawn in the buffer, but only the buttons' part gets through to
        // the screen. That is why an empty text can be passed without wiping the visible one.
        IntersectClipRect(dc, FButtonsBounds.Left, FButtonsBounds.Top, FButtonsBounds.Right, FButtonsBounds.Bottom);
        DrawCaptionBuffered(&canvas, AnsiString(), FActive, FZoomed);
        target.SetHandle(nullptr);
    }
    ReleaseDC(FRibbon->GetHandle(), dc);
}

// --- Hot tracking ---------------------------------------------------------------------------------

void TdxRibbonFormCaptionHelper::StartHotTracking()
{
    if (IsHotTracking())
        return;
    // Made on first use and then kept, being switched on and off as the mouse comes and goes.
    if (!FTimer) {
        FTimer = std::make_unique<TTimer>(nullptr);
        FTimer->SetInterval(kHotTrackInterval);
        FTimer->SetOnTimer(TNotifyEvent(this, &TdxRibbonFormCaptionHelper::HotTrackTimer));
    }
    FTimer->SetEnabled(true);
}

void TdxRibbonFormCaptionHelper::HotTrackTimer(TObject*)
{
    // The timer stops rather than being freed here: it is inside its own event.
    const HWND form = GetFormHandle();
    if (form == nullptr || !CanPaint()) {
        FTimer->SetEnabled(false);
        return;
    }
    // The cursor is read afresh on each tick. The button stays hot only while the ribbon is the
    // child under the cursor and the cursor is within the button bounds.
    POINT cursor{};
    GetCursorPos(&cursor);
    POINT inForm = cursor;
    ScreenToClient(form, &inForm);
    // The ribbon answers HTTRANSPARENT over its caption, which a search by hit test would pass
    // over: the child is found by where it lies.
    if (ChildWindowFromPointEx(form, inForm, CWP_SKIPINVISIBLE) == FRibbon->GetHandle() &&
        IsInButtonsBounds(ScreenToRibbon(cursor)))
        return;
    FHotButton = 0;
    FTimer->SetEnabled(false);
    RepaintButtons();
}

// --- Window menu ----------------------------------------------------------------------------------

void TdxRibbonFormCaptionHelper::ShowSystemMenu(const TPoint& screenPoint)
{
    const HWND form = GetFormHandle();
    if (form == nullptr)
        return;
    // The platform keeps no window menu per window: without one, the window menu that Alt+Space
    // shows is made for the occasion.
    HMENU menu = GetSystemMenu(form, FALSE);
    // Only a menu made here is destroyed afterwards; one from GetSystemMenu belongs to the window.
    HMENU made = menu == nullptr ? CreateWindowMenu(form) : nullptr;
    // TPM_RETURNCMD makes the call return the chosen command rather than send it, so it is posted
    // to the form below.
    const UINT command = UINT(TrackPopupMenu(menu != nullptr ? menu : made, TPM_RETURNCMD, screenPoint.X,
                                             screenPoint.Y, 0, form, nullptr));
    if (made != nullptr)
        DestroyMenu(made);
    // A menu dismissed without a choice answers 0: there is no command to send then.
    if (command != 0)
        PostMessage(form, WM_SYSCOMMAND, command, 0);
}

// --- The ribbon's window procedure ------------------------------------------------------------------

void TdxRibbonFormCaptionHelper::WndProc(TMessage& message)
{
    // In the designer the ribbon behaves as if it were not hooked.
    if (FRibbon->ComponentState().Contains(csDesigning)) {
        FSavedWindowProc(message);
        return;
    }
    switch (message.Msg) {
    case WM_SIZE:
        // Done before the ribbon handles the message, so its own layout already finds the caption
        // geometry for the new size.
        Calculate();
        FSavedWindowProc(message);
        break;
    case WM_PAINT:
        // Tells DrawCaption to use the ribbon's canvas. It is reset on an exception too, or later
        // calls outside a paint would take the wrong path.
        FPainting = true;
        try {
            FSavedWindowProc(message);
        } catch (...) {
            FPainting = false;
            throw;
        }
        FPainting = false;
        break;
    case WM_ERASEBKGND:
        // The ribbon paints its whole surface.
        message.Result = 1;
        break;
    case WM_SHOWWINDOW:
        // A button cannot stay hot or pressed across hiding and showing. The layout is rebuilt
        // only when the ribbon is being shown.
        FHotButton = 0;
        FPressedButton = 0;
        if (message.WParam != 0)
            Calculate();
        FSavedWindowProc(message);
        break;
    case WM_NCCALCSIZE:
        // With composition on, the ribbon's whole window becomes client area, less the top frame
        // when the form is maximised.
        if (message.WParam != 0 && GetFormHandle() != nullptr && IsCompositionEnabled()) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam);
            if (IsZoomed(GetFormHandle())) {
                TRect frame;
                GetMaximizedFrameBorders(GetFormHandle(), frame);
                params->rgrc[0].Top += frame.Top;
            }
            message.Result = 0;
        } else {
            FSavedWindowProc(message);
        }
        break;
    case WM_NCHITTEST: {
        const TPoint p = ScreenToRibbon(LParamToPoint(message.LParam));
        // HTTRANSPARENT passes the test on to the form beneath, which can then answer for its
        // caption. While a window holds the capture, the ribbon's own procedure answers instead.
        if (FHitRegion != nullptr && GetCapture() == nullptr && PtInRegion(FHitRegion, p.X, p.Y))
            message.Result = HTTRANSPARENT;
        else
            FSavedWindowProc(message);
        break;
    }
    default: FSavedWindowProc(message); break;
    }
}
