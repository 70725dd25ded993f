
/*
 * Draws shapes, text and pictures on a GDI device context, putting the canvas's own font, pen and
 * brush into it only when a call needs them. FState records which tools the DC holds: a drawing
 * method names the states it needs, and RequiredState makes the DC if there is none and selects
 * what is missing. When a tool reports a change, its flag is dropped and a stock object takes its
 * place, so the next drawing call selects the new handle. Shape, text and copy methods call
 * Changing before they touch the DC and Changed after the GDI call.
 */
#include "platform/forms/canvas.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/forms_strings.h"
#include "platform/forms/graphic.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/paired_calls.h"

#include <algorithm>

namespace {
// Destination AND NOT source: clears the pixels a white mask marks.
constexpr DWORD kRopMaskOut = 0x00220326;
// Destination OR (pattern AND source): paints the brush where a white mask marks.
constexpr DWORD kRopPaintBrushThroughMask = 0x00EA02E9;

// Keeps a canvas locked for one scope.
using CanvasLock = PairedCalls<TCanvas, &TCanvas::Lock, &TCanvas::Unlock>;
} // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
    // The handlers point back at this canvas, which owns the three tools, so no tool outlives its
    // handler's target.
    FFont->OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
    FPen->OnChange = TNotifyEvent(this, &TCanvas::PenChanged);
    FBrush->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
}

TCanvas::~TCanvas()
{
    // The DC is the caller's: leave it with stock objects so our handles can be deleted.
    DeselectHandles();
}

// Moves the canvas to another DC, or to none when value is null. The old DC gets its stock objects
// back first, because the flags in FState describe that DC alone.
void TCanvas::SetHandle(HDC value)
{
    if (FHandle == value)
        return;
    if (FHandle != nullptr)
        DeselectHandles();
    FHandle = value;
    // DeselectHandles leaves csHandleValid set, so the whole set is cleared here. With a null
    // value the next RequiredState then finds the handle missing and calls CreateHandle.
    FState.Clear();
    if (FHandle != nullptr)
        FState.Include(csHandleValid);
}

// Replaces each tool the canvas selected with a stock object, since GDI objects must not be
// deleted while a DC holds them. Text colour, background and raster mode stay as they were until
// the tools are selected again.
void TCanvas::DeselectHandles()
{
    if (FHandle == nullptr)
        return;
    if (FState.Contains(csFontValid))
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    if (FState.Contains(csPenValid))
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
    if (FState.Contains(csBrushValid))
        SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
    // csHandleValid stays, so the same DC remains in use.
    FState -= TCanvasState{csFontValid, csPenValid, csBrushValid};
}

void TCanvas::Refresh()
{
    DeselectHandles();
}

// Selects only the difference between what is asked for and what the DC holds. With handle and pen
// valid, a request for handle, pen and brush runs SelectBrush alone.
void TCanvas::RequiredState(TCanvasState required)
{
    const TCanvasState missing = required - FState;
    if (missing.Empty())
        return;
    // The DC has to exist before the tools, since the Select methods work on FHandle.
    if (missing.Contains(csHandleValid)) {
        CreateHandle();
        // The base CreateHandle does nothing, so a plain canvas that was given no DC ends here.
        if (FHandle == nullptr)
            throw EInvalidOperation(SNoCanvasHandle);
        FState.Include(csHandleValid);
    }
    if (missing.Contains(csFontValid))
        SelectFont();
    if (missing.Contains(csPenValid))
        SelectPen();
    if (missing.Contains(csBrushValid))
        SelectBrush();
}

void TCanvas::SelectFont()
{
    SelectObject(FHandle, FFont->GetHandle());
    // The text colour belongs to the DC, not to the font handle, so it is set along with the font.
    SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
    FState.Include(csFontValid);
}

void TCanvas::SelectPen()
{
    SelectObject(FHandle, FPen->GetHandle());
    // The pen mode is likewise a DC setting, and GDI applies it to the filled inside of shapes as
    // well as to their outline.
    SetROP2(FHandle, PenModeToRop2(FPen->GetMode()));
    FState.Include(csPenValid);
}

void TCanvas::SelectBrush()
{
    SelectObject(FHandle, FBrush->GetHandle());
    // Hatched and clear brushes leave the background of hatches and text alone.
    if (FBrush->GetStyle() == bsSolid) {
        SetBkColor(FHandle, ColorToRGB(FBrush->GetColor()));
        SetBkMode(FHandle, OPAQUE);
    } else {
        // The background becomes the complement of the brush colour: 0x0000FF gives 0xFFFF00. The
        // mask clears the top byte, which a plain RGB COLORREF keeps at zero.
        SetBkColor(FHandle, ~ColorToRGB(FBrush->GetColor()) & 0xFFFFFF);
        SetBkMode(FHandle, TRANSPARENT);
    }
    FState.Include(csBrushValid);
}

// A set flag means the DC still holds the font's earlier handle, so the stock font replaces it.
// With the flag clear there is nothing to take out, and the next RequiredState selects the font
// anyway.
void TCanvas::FontChanged(TObject*)
{
    if (FState.Contains(csFontValid)) {
        FState.Exclude(csFontValid);
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    }
}

void TCanvas::PenChanged(TObject*)
{
    if (FState.Contains(csPenValid)) {
        FState.Exclude(csPenValid);
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
    }
}

void TCanvas::BrushChanged(TObject*)
{
    if (FState.Contains(csBrushValid)) {
        FState.Exclude(csBrushValid);
        SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
    }
}

// Drawing methods call this before RequiredState, so a tool that a handler alters is still
// selected in time for the GDI call.
void TCanvas::Changing()
{
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed()
{
    if (OnChange)
        OnChange(this);
}

// The mutex is recursive, so the thread that holds the canvas may lock it again; each Lock needs
// its own Unlock.
void TCanvas::Lock()
{
    FLock.lock();
    ++FLockCount;
}

void TCanvas::Unlock()
{
    // The count is changed only while the mutex is held, hence before the unlock here and after
    // the lock in Lock.
    --FLockCount;
    FLock.unlock();
}

// Never waits. Only a true result counts as a lock and needs an Unlock.
bool TCanvas::TryLock()
{
    if (!FLock.try_lock())
        return false;
    ++FLockCount;
    return true;
}

// ---- shapes

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState({csHandleValid, csPenValid});
    ::Arc(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

// The first four values bound the ellipse; the two points after them give the rays where the curve
// starts and ends. A straight line joins the two ends.
void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Chord(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

// Takes its points as Chord does, but joins the ends of the curve to the centre.
void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Pie(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Ellipse(FHandle, x1, y1, x2, y2);
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Rectangle(FHandle, x1, y1, x2, y2);
    Changed();
}

// x3 and y3 are the full width and height of the corner ellipse, so 10 and 10 round each corner
// over about 5 pixels.
void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
    Changed();
}

void TCanvas::MoveTo(int x, int y)
{
    // Moving the position alters no pixel, so no change event is raised and no tool is needed.
    RequiredState({csHandleValid});
    MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    Changing();
    // A line fills nothing, but SelectBrush also sets the background colour and mode, which GDI
    // uses for the gaps of a dashed pen.
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::LineTo(FHandle, x, y);
    Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polygon(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polyline(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

// The position is kept in the DC and not in the canvas, so a new DC brings its own.
TPoint TCanvas::GetPenPos()
{
    RequiredState({csHandleValid});
    TPoint position;
    GetCurrentPositionEx(FHandle, &position);
    return position;
}

// ---- brush rectangles

void TCanvas::FillRect(const TRect& rect)
{
    Changing();
    // The brush is passed to the call directly; the state is still needed for the background
    // colour and mode behind a hatch.
    RequiredState({csHandleValid, csBrushValid});
    ::FillRect(FHandle, &rect, FBrush->GetHandle());
    Changed();
}

void TCanvas::FrameRect(const TRect& rect)
{
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FrameRect(FHandle, &rect, FBrush->GetHandle());
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::DrawFocusRect(FHandle, &rect);
    Changed();
}

// ---- text

void TCanvas::TextOut(int x, int y, const AnsiString& text)
{
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // Without a rectangle, the fill behind the characters depends on the background mode, which
    // SelectBrush makes OPAQUE for a solid brush.
    ExtTextOut(FHandle, x, y, static_cast<UINT>(FTextFlags), nullptr, text.data(),
               static_cast<UINT>(text.size()), nullptr);
    // The pen position follows the text, so the next TextOut at PenPos continues the line.
    TSize extent;
    GetTextExtentPoint32(FHandle, text.data(), static_cast<int>(text.size()), &extent);
    MoveToEx(FHandle, x + extent.cx, y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const AnsiString& text)
{
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    UINT options = ETO_CLIPPED | static_cast<UINT>(FTextFlags);
    // ETO_OPAQUE fills the whole rectangle with the DC's background colour, not just the cells
    // behind the characters.
    if (FBrush->GetStyle() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOut(FHandle, x, y, options, &rect, text.data(), static_cast<UINT>(text.size()), nullptr);
    Changed();
}

TSize TCanvas::TextExtent(std::string_view text)
{
    // Measuring needs the font in a DC, so this can create one, but it draws nothing and raises no
    // change event.
    RequiredState({csHandleValid, csFontValid});
    TSize size;
    GetTextExtentPoint32(FHandle, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// ---- pictures

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (graphic == nullptr || graphic->Empty())
        return;
    CanvasLock lock(*this);
    // Draws at the graphic's own size: at x 10 a width of 32 gives a right edge of 42, itself
    // exclusive.
    graphic->Draw(this, Rect(x, y, x + graphic->GetWidth(), y + graphic->GetHeight()));
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (graphic == nullptr || graphic->Empty())
        return;
    CanvasLock lock(*this);
    graphic->Draw(this, rect);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source)
{
    if (canvas == nullptr)
        return;
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // Both DCs need their colours set, because a blit between monochrome and colour reads them:
    // the source's background when going to monochrome, the destination's text and background when
    // going to colour. The destination's brush also serves the copy modes that use a pattern.
    canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), canvas->FHandle, source.Left,
               source.Top, source.Width(), source.Height(), static_cast<DWORD>(FCopyMode));
    Changed();
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color)
{
    if (bitmap == nullptr || bitmap->Empty())
        return;
    const int width = dest.Width(), height = dest.Height();
    if (width <= 0 || height <= 0)
        return;
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    HDC sourceDC = bitmap->GetCanvas()->GetHandle();

    // Work in a copy of the destination's size: the picture with the key colour cut out, then the
    // brush painted through a mask of where the key colour was.
    HDC work = CreateCompatibleDC(nullptr);
    // Made from FHandle, because a new memory DC holds a monochrome bitmap and would give a
    // monochrome copy.
    HBITMAP workBitmap = CreateCompatibleBitmap(FHandle, width, height);
    HGDIOBJ oldWork = SelectObject(work, workBitmap);
    HDC maskDC = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);

    StretchBlt(work, 0, 0, width, height, sourceDC, source.Left, source.Top, source.Width(), source.Height(),
               SRCCOPY);
    // In a blit from colour to monochrome, pixels equal to the source's background colour turn
    // white and the others black. Setting it to the key colour therefore makes the mask white
    // exactly where the key was.
    const COLORREF oldBk = SetBkColor(sourceDC, ColorToRGB(color));
    StretchBlt(maskDC, 0, 0, width, height, sourceDC, source.Left, source.Top, source.Width(),
               source.Height(), SRCCOPY);
    // The source canvas still counts its brush as selected and would not set this colour again by
    // itself.
    SetBkColor(sourceDC, oldBk);

    // Monochrome to colour: white takes the background colour, black the text colour.
    SetBkColor(work, 0xFFFFFF);
    SetTextColor(work, 0x000000);
    // White mask pixels (0xFFFFFF) turn the copy to 0; black ones leave it unchanged.
    BitBlt(work, 0, 0, width, height, maskDC, 0, 0, kRopMaskOut);
    HGDIOBJ oldBrush = SelectObject(work, FBrush->GetHandle());
    // Where the mask is white the copy is already 0, so OR leaves just the brush; where it is
    // black, the brush is masked to 0 and the picture stays.
    BitBlt(work, 0, 0, width, height, maskDC, 0, 0, kRopPaintBrushThroughMask);
    SelectObject(work, oldBrush);

    BitBlt(FHandle, dest.Left, dest.Top, width, height, work, 0, 0, SRCCOPY);

    // The old bitmaps go back in first, since a bitmap cannot be deleted while a DC holds it.
    SelectObject(maskDC, oldMask);
    DeleteDC(maskDC);
    DeleteObject(mask);
    SelectObject(work, oldWork);
    DeleteDC(work);
    DeleteObject(workBitmap);
    Changed();
}

// ---- pixels and clip

TColor TCanvas::GetPixels(int x, int y)
{
    RequiredState({csHandleValid});
    // For a point outside the clip, GDI answers CLR_INVALID, which is passed on as it is.
    return static_cast<TColor>(::GetPixel(FHandle, x, y));
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    Changing();
    RequiredState({csHandleValid, csPenValid});
    ::SetPixel(FHandle, x, y, ColorToRGB(color));
    Changed();
}

TRect TCanvas::GetClipRect()
{
    RequiredState({csHandleValid});
    TRect rect;
    GetClipBox(FHandle, &rect);
    return rect;
}

IMPLEMENT_CLASS(TCanvas)
