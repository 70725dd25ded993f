/*
 * Grows a menu window to its full size in timed steps and looks up the system's fade function.
 * MakeMenuAnimationParams turns the final placement into a record, from which plain functions work
 * out the number of frames, the size of each and the pixel copies it needs. TdxBarMenuAnimation
 * paints the menu into a memory image on construction, then Start sets the timer and each
 * NextFrame resizes the window and fills it from that image. FParams.Shown carries the visible
 * area from one frame to the next. The frames may stop short of the full size, so Finish(true) has
 * to set the exact one.
 */
#include "controls/bars/bar_menu_animation.h"

#include "controls/bars/bar_sub_menu_control.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/system_info.h"
#include "platform/user/window_api.h"

TdxBarAnimationParams MakeMenuAnimationParams(TdxBarMenuAnimations kind, bool opensLeft, bool opensUp,
                                              const TRect& windowRect, const TSize& client)
{
    TdxBarAnimationParams p;
    p.Kind = kind;
    p.OpensLeft = opensLeft;
    p.OpensUp = opensUp;
    p.Left = windowRect.Left;
    p.Top = windowRect.Top;
    p.ClientWidth = client.cx;
    p.ClientHeight = client.cy;
    p.NonClientWidth = windowRect.Width() - client.cx;
    p.NonClientHeight = windowRect.Height() - client.cy;
    if (kind == maUnfold) {
        // For a client of 100 x 180 the difference is 80, the extent 100 and the first shown area
        // 0 wide and 80 high. That gives 12 frames of 8 pixels, the last one 96 x 176.
        const int d = client.cy - client.cx;
        p.AspectDifference = d;
        p.TotalExtent = d <= 0 ? client.cy : client.cx;
        p.Step = 8;
        // The longer side starts ahead by the difference, so both sides end together.
        p.Shown = d <= 0 ? TRect{0, 0, -d, 0} : TRect{0, 0, 0, d};
    } else {
        p.AspectDifference = 0;
        p.TotalExtent = client.cy;
        p.Step = 17;
        p.Shown = {0, 0, client.cx, 0};
    }
    return p;
}

int MenuAnimationFrameCount(const TdxBarAnimationParams& params)
{
    // Whole steps only: a slide over 180 pixels at 17 a frame runs 10 frames and reaches 170. A
    // record whose Step is still 0 gives no frames and no division by zero.
    return params.Step > 0 ? params.TotalExtent / params.Step : 0;
}

TSize MenuAnimationFrameSize(const TdxBarAnimationParams& params, int frame, int currentClientWidth)
{
    const int a = frame * params.Step;
    const int d = params.AspectDifference;
    // The longer side leads by the difference: for 200 x 120 it is -80, so frame 1 is 88 x 8 and
    // frame 15 is 200 x 120.
    TSize size = d < 0 ? TSize{a - d, a} : TSize{a, a + d};
    if (params.Kind == maSlide)
        size.cx = currentClientWidth;
    return size;
}

TdxBarAnimationFrameCopies MenuAnimationFrameCopies(const TdxBarAnimationParams& params, const TRect& shown,
                                                    int clientWidth, int clientHeight)
{
    const int cw = clientWidth, ch = clientHeight, fw = params.ClientWidth, fh = params.ClientHeight;
    TdxBarAnimationFrameCopies c{};
    c.Shown = shown;
    // This test comes first, so a menu that opens both up and left is handled here. Growing from
    // 40 x 60 to 48 x 68 uncovers the bottom strip 0, 60, 48, 68 and the right strip 40, 0, 48,
    // 60, which do not overlap.
    if (params.OpensUp) {
        // The image is anchored at the client's top-left corner: what is shown stays put and the
        // bottom and right bands are uncovered.
        c.MoveTo = {shown.Left, shown.Top};
        c.Bands[0] = {0, shown.Bottom, cw, ch};
        c.Sources[0] = {0, shown.Bottom};
        c.Bands[1] = {shown.Right, shown.Top, cw, shown.Bottom};
        c.Sources[1] = {shown.Right, 0};
        return c;
    }
    if (params.OpensLeft) {
        // Anchored at the bottom-right corner: the shown part goes to the right and to the bottom.
        TRect q = shown;
        // With 40 x 60 shown, a client of 48 x 68 and an image of 100 x 120, the old pixels move
        // to 8, 8. The top band is read from 52, 52 and the left band from 52, 60.
        OffsetRect(q, cw - shown.Right, ch - shown.Bottom);
        c.MoveTo = {q.Left, q.Top};
        c.Bands[0] = {0, 0, cw, q.Top};
        c.Sources[0] = {fw - cw, fh - ch};
        c.Bands[1] = {0, q.Top, q.Left, ch};
        c.Sources[1] = {fw - cw, fh - ch + q.Top};
        return c;
    }
    // Anchored at the bottom-left corner: the shown part goes to the bottom.
    TRect r = shown;
    OffsetRect(r, 0, ch - shown.Bottom);
    c.MoveTo = {r.Left, r.Top};
    c.Bands[0] = {0, 0, cw, r.Top};
    c.Sources[0] = {0, fh - ch};
    // In a slide the shown width equals the client width, so this band is empty and only the top
    // one is copied.
    c.Bands[1] = {r.Right, r.Top, cw, ch};
    c.Sources[1] = {r.Right, fh - ch + r.Top};
    return c;
}

TdxBarMenuAnimation::TdxBarMenuAnimation(const TdxBarAnimationParams& params) : FParams(params)
{
    FCount = MenuAnimationFrameCount(params);
    HWND wnd = params.Menu->Handle();
    HDC windowDC = GetDC(wnd);
    FImageDC = CreateCompatibleDC(windowDC);
    // The bitmap is made from the window's context because a new memory context holds a monochrome
    // one. The minimum of 1 avoids asking for an empty bitmap.
    FImage = CreateCompatibleBitmap(windowDC, std::max(params.ClientWidth, 1), std::max(params.ClientHeight, 1));
    ReleaseDC(wnd, windowDC);
    FDisplaced = SelectObject(FImageDC, FImage);
    // The menu draws its whole content once, before any frame.
    params.Menu->PaintInto(FImageDC);
}

TdxBarMenuAnimation::~TdxBarMenuAnimation()
{
    Finish(false);
    // The first bitmap goes back in before the deletes, since GDI does not delete a bitmap that is
    // still selected into a context.
    SelectObject(FImageDC, FDisplaced);
    DeleteObject(FImage);
    DeleteDC(FImageDC);
}

bool TdxBarMenuAnimation::Start(UINT_PTR timerId)
{
    // No timer is set in this case, so no frames will follow and the caller has to show the menu
    // itself.
    if (FCount == 0)
        return false;
    FTimerId = SetTimer(FParams.Menu->Handle(), timerId, kMenuAnimationFrameInterval, nullptr);
    return true;
}

bool TdxBarMenuAnimation::NextFrame()
{
    if (FFrame >= FCount)
        return false;
    // Frames count from 1, so the counter rises before drawing. The last frame does not end the
    // animation; the caller learns of the end from the next call and must then call Finish.
    DrawFrame(++FFrame);
    return true;
}

void TdxBarMenuAnimation::Finish(bool place)
{
    // Checking the handle first lets this run after the menu window has gone. The timer identifier
    // is cleared below, so the destructor's later call does not kill the timer twice.
    HWND wnd = FParams.Menu->HandleAllocated() ? FParams.Menu->Handle() : nullptr;
    if (FTimerId != 0 && wnd != nullptr)
        KillTimer(wnd, FTimerId);
    FTimerId = 0;
    if (!place || wnd == nullptr)
        return;
    SetWindowPos(wnd, nullptr, FParams.Left, FParams.Top, FParams.ClientWidth + FParams.NonClientWidth,
                 FParams.ClientHeight + FParams.NonClientHeight,
                 SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
    FParams.Menu->Repaint();
}

void TdxBarMenuAnimation::DrawFrame(int frame)
{
    HWND wnd = FParams.Menu->Handle();
    TRect window, client;
    GetWindowRect(wnd, &window);
    GetClientRect(wnd, &client);
    const TSize size = MenuAnimationFrameSize(FParams, frame, client.Width());
    // The border sizes stay constant, so shifting by the change in client size holds the opposite
    // edge still: from left 300 and width 40 to width 48, the left becomes 292.
    const int left = FParams.OpensLeft ? window.Left + client.Width() - size.cx : window.Left;
    const int top = FParams.OpensUp ? window.Top + client.Height() - size.cy : window.Top;
    SetWindowPos(wnd, nullptr, left, top, size.cx + FParams.NonClientWidth, size.cy + FParams.NonClientHeight,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
    // The client is measured again because the system may not grant exactly the size asked for,
    // and the copies must fit the real one.
    GetClientRect(wnd, &client);
    const TdxBarAnimationFrameCopies copies = MenuAnimationFrameCopies(FParams, FParams.Shown, client.Width(), client.Height());
    HDC dc = GetDC(wnd);
    const TRect& p = copies.Shown;
    // A resized window keeps its pixels where they were inside it (anchored at its top-left
    // corner), so the previous frame is found at the shown rectangle itself.
    if (p.Width() > 0 && p.Height() > 0 && (copies.MoveTo.X != p.Left || copies.MoveTo.Y != p.Top))
        BitBlt(dc, copies.MoveTo.X, copies.MoveTo.Y, p.Width(), p.Height(), dc, p.Left, p.Top, SRCCOPY);
    for (int i = 0; i < 2; ++i) {
        const TRect& band = copies.Bands[i];
        if (band.Width() > 0 && band.Height() > 0)
            BitBlt(dc, band.Left, band.Top, band.Width(), band.Height(), FImageDC, copies.Sources[i].X,
                   copies.Sources[i].Y, SRCCOPY);
    }
    ReleaseDC(wnd, dc);
    // The whole client is now painted, so it becomes the area the next frame moves.
    FParams.Shown = client;
}

TdxBarAnimateWindowProc BarMenuFadeFunction()
{
    OSVERSIONINFO version{};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionEx(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return nullptr;
    HMODULE user = LoadLibrary("USER32");
    // Handle values up to 32 are treated as a failed load, just like null.
    if (reinterpret_cast<UINT_PTR>(user) <= 32)
        return nullptr;
    auto animate = reinterpret_cast<TdxBarAnimateWindowProc>(GetProcAddress(user, "AnimateWindow"));
    // This only gives back the reference taken above. USER32 stays loaded for the program's own
    // windows, so the address remains usable; it is nullptr when the function was not found.
    FreeLibrary(user);
    return animate;
}
