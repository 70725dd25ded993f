#include "platform/forms/win_control.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"

namespace
{
// Moves the DC's origin so that (dx, dy) becomes (0, 0).
void MoveWindowOrg(HDC dc, int dx, int dy)
{
    TPoint origin{};
    GetWindowOrgEx(dc, &origin);
    SetWindowOrgEx(dc, origin.X - dx, origin.Y - dy, nullptr);
}
}  // namespace

void TWinControl::WMPaint(TWMPaint& message)
{
    if (!FDoubleBuffered || message.DC != nullptr) {
        if (!FControlState.Contains(csCustomPaint) && FControls.empty())
            DefaultHandler(&message);
        else
            PaintHandler(message);
        return;
    }
    DoubleBufferedPaint(message);
}

// Paints the whole client area into a memory bitmap and copies it to the window in one blit, so
// the window never shows a half-painted state.
void TWinControl::DoubleBufferedPaint(TWMPaint& message)
{
    const TRect client = GetClientRect();
    HDC screen = GetDC(nullptr);
    HBITMAP memBitmap = CreateCompatibleBitmap(screen, std::max(client.Right, 1), std::max(client.Bottom, 1));
    ReleaseDC(nullptr, screen);
    HDC memDC = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(memDC, memBitmap);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(FHandle, &paint);
    try {
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memDC), reinterpret_cast<LPARAM>(memDC));
        message.DC = memDC;
        WMPaint(message);
        message.DC = nullptr;
        BitBlt(dc, 0, 0, client.Right, client.Bottom, memDC, 0, 0, SRCCOPY);
    } catch (...) {
        message.DC = nullptr;
        EndPaint(FHandle, &paint);
        SelectObject(memDC, oldBitmap);
        DeleteDC(memDC);
        DeleteObject(memBitmap);
        throw;
    }
    EndPaint(FHandle, &paint);
    SelectObject(memDC, oldBitmap);
    DeleteDC(memDC);
    DeleteObject(memBitmap);
}

void TWinControl::PaintHandler(TWMPaint& message)
{
    PAINTSTRUCT paint{};
    HDC dc = message.DC;
    if (dc == nullptr)
        dc = BeginPaint(GetHandle(), &paint);
    try {
        if (FControls.empty()) {
            PaintWindow(dc);
        } else {
            // Opaque children cover their part: the window paints only around them.
            const int saved = SaveDC(dc);
            int clip = SIMPLEREGION;
            for (TControl* control : FControls) {
                if (control->FVisible && control->FControlStyle.Contains(csOpaque)) {
                    clip = ExcludeClipRect(dc, control->FLeft, control->FTop, control->FLeft + control->FWidth,
                                           control->FTop + control->FHeight);
                    if (clip == NULLREGION)
                        break;
                }
            }
            if (clip != NULLREGION)
                PaintWindow(dc);
            RestoreDC(dc, saved);
        }
        PaintControls(dc, nullptr);
    } catch (...) {
        if (message.DC == nullptr)
            EndPaint(FHandle, &paint);
        throw;
    }
    if (message.DC == nullptr)
        EndPaint(FHandle, &paint);
}

void TWinControl::PaintControls(HDC dc, TControl* first)
{
    std::size_t start = 0;
    if (first != nullptr) {
        auto it = std::find(FControls.begin(), FControls.end(), first);
        if (it != FControls.end())
            start = std::size_t(it - FControls.begin());
    }
    for (std::size_t i = start; i < FControls.size(); ++i) {
        TControl* control = FControls[i];
        if (!control->FVisible)
            continue;
        const TRect bounds = control->GetBoundsRect();
        if (!RectVisible(dc, &bounds))
            continue;
        if (FControlState.Contains(csPaintCopy))
            control->FControlState.Include(csPaintCopy);
        const int saved = SaveDC(dc);
        MoveWindowOrg(dc, control->FLeft, control->FTop);
        IntersectClipRect(dc, 0, 0, control->FWidth, control->FHeight);
        try {
            control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        } catch (...) {
            RestoreDC(dc, saved);
            control->FControlState.Exclude(csPaintCopy);
            throw;
        }
        RestoreDC(dc, saved);
        control->FControlState.Exclude(csPaintCopy);
    }
}

void TWinControl::PaintWindow(HDC dc)
{
    TMessage message{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
    DefaultHandler(&message);
}

void TWinControl::PaintTo(HDC dc, Integer x, Integer y)
{
    FControlState.Include(csPaintCopy);
    const int saved = SaveDC(dc);
    try {
        MoveWindowOrg(dc, x, y);
        IntersectClipRect(dc, 0, 0, FWidth, FHeight);
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
        Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        for (TWinControl* child : FWinControls)
            if (child->FVisible)
                child->PaintTo(dc, child->FLeft, child->FTop);
    } catch (...) {
        RestoreDC(dc, saved);
        FControlState.Exclude(csPaintCopy);
        throw;
    }
    RestoreDC(dc, saved);
    FControlState.Exclude(csPaintCopy);
}

void TWinControl::WMPrintClient(TWMPrint& message)
{
    if (message.Result == 1 || ((message.Flags & PRF_CHECKVISIBLE) != 0 && !FVisible)) {
        DefaultHandler(&message);
        return;
    }
    const int saved = SaveDC(message.DC);
    FControlState.Include(csPaintCopy);
    TWMPaint paint{WM_PAINT, message.DC, 0, 0};
    try {
        if ((message.Flags & PRF_ERASEBKGND) != 0)
            Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(message.DC), reinterpret_cast<LPARAM>(message.DC));
        PaintHandler(paint);
    } catch (...) {
        FControlState.Exclude(csPaintCopy);
        RestoreDC(message.DC, saved);
        throw;
    }
    FControlState.Exclude(csPaintCopy);
    RestoreDC(message.DC, saved);
}

void TWinControl::DefaultEraseBackground(HDC dc)
{
    const TRect client = GetClientRect();
    TBrush* brush = FBrush.get();
    if (GetParentBackground() && FParent != nullptr)
        brush = FParent->GetBrush();
    FillRect(dc, &client, brush->GetHandle());
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& message)
{
    // Double-buffered painting erases into the memory bitmap (wParam = lParam), not the window.
    const TMessage& raw = reinterpret_cast<const TMessage&>(message);
    if (!FDoubleBuffered || raw.WParam == WPARAM(raw.LParam))
        DefaultEraseBackground(message.DC);
    message.Result = 1;
}
