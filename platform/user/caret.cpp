/*
 * Keeps one caret in gCaret and shows it by XORing pixels, so the same operation draws and erases
 * it. Erase and Draw wrap Invert with the IsDrawn check, and the blink timer calls Invert directly
 * to toggle. Showing, moving and changing the blink time go through RestartBlinking, while hiding
 * and painting take the pixels off first. Whatever changes the position or drops the caret must
 * erase it beforehand, because Invert works from the current fields.
 */
#include "platform/user/caret.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/rop3.h"
#include "platform/rtl/sync.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

namespace {
// A marker value, not a real bitmap: it is only compared, and must not reach GetObject or
// SelectObject.
const HBITMAP kGreyCaret = HandleFromId<HBITMAP>(1);

// State of the caret. HideLevel counts HideCaret calls not yet undone, plus one for the hidden
// state a new caret starts in; the caret is shown while it is 0. IsDrawn says whether its pixels
// are inverted now (between blinks it is shown but not drawn). PaintLevel counts paints of the
// owner under way, which keep the caret off the screen.
struct CaretState
{
    HWND Owner = nullptr;
    // Borrowed from the caller; destroying the caret drops the handle without deleting the bitmap.
    HBITMAP Bitmap = nullptr;
    int Width = 0;
    int Height = 0;
    // Neither Forget nor CreateCaret resets this, so a new caret starts where the last one stood.
    TPoint Position{};
    int HideLevel = 0;
    int PaintLevel = 0;
    bool IsDrawn = false;
    UINT BlinkTime = kDefaultCaretBlinkTime;
    UINT_PTR Timer = 0;
};

CaretState gCaret;

// Toggles the caret's pixels and IsDrawn together. Without a DC it returns before the flip, so the
// flag still matches the screen.
void Invert()
{
    HDC dc = GetDC(gCaret.Owner);
    if (dc == nullptr)
        return;
    const TPoint p = gCaret.Position;
    if (gCaret.Bitmap == nullptr) {
        PatBlt(dc, p.X, p.Y, gCaret.Width, gCaret.Height, DSTINVERT);
    } else if (gCaret.Bitmap == kGreyCaret) {
        // A checkerboard of whole inversions: every other pixel flips.
        // Rows of 8 pixels, each padded to 2 bytes as monochrome bitmaps are.
        static constexpr BYTE kChecker[16] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0,
                                              0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};
        HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kChecker);
        HBRUSH brush = pattern != nullptr ? CreatePatternBrush(pattern) : nullptr;
        if (brush != nullptr) {
            // In a monochrome pattern 0 bits take the text colour and 1 bits the background. XOR
            // with white flips a pixel and with black leaves it, so row 0x55 flips pixels 0, 2, 4,
            // 6 and row 0xAA flips 1, 3, 5, 7.
            const COLORREF oldText = SetTextColor(dc, RGB(255, 255, 255));
            const COLORREF oldBk = SetBkColor(dc, RGB(0, 0, 0));
            HGDIOBJ old = SelectObject(dc, brush);
            PatBlt(dc, p.X, p.Y, gCaret.Width, gCaret.Height, PATINVERT);
            SelectObject(dc, old);
            SetTextColor(dc, oldText);
            SetBkColor(dc, oldBk);
            DeleteObject(brush);
        }
        if (pattern != nullptr)
            DeleteObject(pattern);
    } else {
        HDC source = CreateCompatibleDC(dc);
        if (source != nullptr) {
            HGDIOBJ old = SelectObject(source, gCaret.Bitmap);
            BitBlt(dc, p.X, p.Y, gCaret.Width, gCaret.Height, source, 0, 0, SRCINVERT);
            SelectObject(source, old);
            DeleteDC(source);
        }
    }
    ReleaseDC(gCaret.Owner, dc);
    gCaret.IsDrawn = !gCaret.IsDrawn;
}

bool IsShown()
{
    return gCaret.Owner != nullptr && gCaret.HideLevel == 0;
}

void Erase()
{
    if (gCaret.IsDrawn)
        Invert();
}

void Draw()
{
    if (!gCaret.IsDrawn && IsShown() && gCaret.PaintLevel == 0)
        Invert();
}

void StopBlinking()
{
    if (gCaret.Timer != 0) {
        KillTimer(nullptr, gCaret.Timer);
        gCaret.Timer = 0;
    }
}

void Blink(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer belongs to no window, so a tick can arrive after the owner is destroyed; the caret
    // is then forgotten without drawing.
    if (gCaret.Owner == nullptr || !IsWindow(gCaret.Owner)) {
        CaretWindowDestroyed(gCaret.Owner);
        return;
    }
    if (!IsShown() || gCaret.PaintLevel > 0)
        return;
    Invert();
}

// Restarts the blink cycle from "drawn", as typing or moving the caret does: the caret is seen
// at once wherever it goes.
void RestartBlinking()
{
    // SetTimer without a window starts a new timer on each call, so the old one must be killed or
    // both would toggle the caret.
    StopBlinking();
    if (!IsShown())
        return;
    Draw();
    if (gCaret.BlinkTime != kCaretNoBlink)
        gCaret.Timer = SetTimer(nullptr, 0, gCaret.BlinkTime, Blink);
}

// Drops the caret without touching the screen; a caller whose window still exists erases first.
void Forget()
{
    StopBlinking();
    gCaret.Owner = nullptr;
    gCaret.Bitmap = nullptr;
    gCaret.IsDrawn = false;
    gCaret.HideLevel = 0;
    gCaret.PaintLevel = 0;
}

BOOL NoCaret()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

bool IsOwnerOrAny(HWND wnd)
{
    return gCaret.Owner != nullptr && (wnd == nullptr || wnd == gCaret.Owner);
}
} // namespace

BOOL CreateCaret(HWND wnd, HBITMAP bitmap, int width, int height)
{
    if (!IsWindow(wnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (gCaret.Owner != nullptr)
        DestroyCaret();
    if (bitmap != nullptr && bitmap != kGreyCaret) {
        BITMAP described{};
        if (GetObject(bitmap, sizeof(described), &described) == 0)
            return NoCaret();
        width = described.bmWidth;
        height = described.bmHeight;
    }
    gCaret.Owner = wnd;
    gCaret.Bitmap = bitmap;
    gCaret.Width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    gCaret.Height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    // One ShowCaret brings this to 0 and starts the blinking; after an extra HideCaret it takes
    // two.
    gCaret.HideLevel = 1;
    gCaret.PaintLevel = 0;
    gCaret.IsDrawn = false;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (gCaret.Owner == nullptr)
        return NoCaret();
    if (IsWindow(gCaret.Owner))
        Erase();
    Forget();
    return TRUE;
}

BOOL ShowCaret(HWND wnd)
{
    if (!IsOwnerOrAny(wnd))
        return NoCaret();
    if (gCaret.HideLevel == 0)
        return TRUE;
    if (--gCaret.HideLevel == 0)
        RestartBlinking();
    return TRUE;
}

BOOL HideCaret(HWND wnd)
{
    if (!IsOwnerOrAny(wnd))
        return NoCaret();
    if (gCaret.HideLevel++ == 0) {
        StopBlinking();
        Erase();
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (gCaret.Owner == nullptr)
        return NoCaret();
    if (gCaret.Position == TPoint{x, y})
        return TRUE;
    // Erasing must come before the move: Invert at the new position would leave the old pixels
    // inverted.
    Erase();
    gCaret.Position = {x, y};
    RestartBlinking();
    return TRUE;
}

BOOL GetCaretPos(TPoint* point)
{
    if (point == nullptr || gCaret.Owner == nullptr)
        return NoCaret();
    *point = gCaret.Position;
    return TRUE;
}

BOOL SetCaretBlinkTime(UINT milliseconds)
{
    if (milliseconds == 0)
        return NoCaret();
    gCaret.BlinkTime = milliseconds;
    // With no timer running, the new interval waits for the next RestartBlinking.
    if (gCaret.Timer != 0)
        RestartBlinking();
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    return gCaret.BlinkTime;
}

void CaretBeforePaint(HWND wnd)
{
    if (gCaret.Owner == nullptr || wnd != gCaret.Owner)
        return;
    // Paints can nest; only the outermost one erases here and redraws in CaretAfterPaint.
    if (gCaret.PaintLevel++ == 0)
        Erase();
}

void CaretAfterPaint(HWND wnd)
{
    // A caret created during a paint has level 0, so the closing call is ignored instead of taking
    // the count below zero.
    if (gCaret.Owner == nullptr || wnd != gCaret.Owner || gCaret.PaintLevel == 0)
        return;
    if (--gCaret.PaintLevel == 0)
        Draw();
}

void CaretWindowDestroyed(HWND wnd)
{
    if (gCaret.Owner != nullptr && wnd == gCaret.Owner)
        Forget();
}

bool IsCaretDrawn()
{
    return gCaret.IsDrawn;
}
HWND CaretOwner()
{
    return gCaret.Owner;
}
