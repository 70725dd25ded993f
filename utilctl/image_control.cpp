/*
 * Paints a picture control through an off-screen bitmap and keeps its size and palette in step
 * with the picture. WM_PAINT reaches WMPaint, which dispatches a copy of the message to the same
 * control with a memory DC; that second pass goes to the inherited handler, and Paint and
 * PaintImage lead on to the descendant's DrawImage. FPaintBuffered tells the two passes apart,
 * while FDrawing tells PictureChanged and CheckPalette that a change came in the middle of
 * drawing.
 */
#include "utilctl/image_control.h"

#include "platform/forms/custom_form.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/system_info.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

TRxImageControl::TRxImageControl(TComponent* owner) : TGraphicControl(owner)
{
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks, csReplicatable};
    SetBounds(FLeft, FTop, 105, 105);
    SetParentColor(true);
}

TRxImageControl::~TRxImageControl() = default;

void TRxImageControl::PaintImage()
{
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(FColor);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->FillRect(GetClientRect());
    // The earlier value is put back rather than false, so a nested PaintImage does not clear the
    // flag while the outer one still draws.
    const bool wasDrawing = FDrawing;
    FDrawing = true;
    try {
        DrawImage();
    } catch (...) {
        FDrawing = wasDrawing;
        throw;
    }
    FDrawing = wasDrawing;
}

void TRxImageControl::Paint()
{
    PaintImage();
}

HPALETTE TRxImageControl::GetPalette()
{
    return FGraphic != nullptr ? FGraphic->GetPalette() : nullptr;
}

// Painted once more onto an off-screen bitmap of the client size, which is then copied in one
// step: the parent's background and the picture never show one without the other.
void TRxImageControl::WMPaint(TWMPaint& message)
{
    if (FPaintBuffered || message.DC == nullptr) {
        TGraphicControl::WMPaint(message);
        return;
    }
    const TRect client = GetClientRect();
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    TCanvas* canvas = GetCanvas();
    canvas->Lock();
    HDC target = message.DC;
    HDC memoryDC = CreateCompatibleDC(nullptr);
    HBITMAP buffer = CreateCompatibleBitmap(target, client.Width(), client.Height());
    HGDIOBJ oldBitmap = SelectObject(memoryDC, buffer);
    // Ends the buffered paint on every path out.
    struct BufferGuard
    {
        TRxImageControl* Control;
        TCanvas* Canvas;
        HDC MemoryDC;
        HBITMAP Buffer;
        HGDIOBJ OldBitmap;
        // The old bitmap goes back first, because GDI does not delete a bitmap that is still
        // selected into a DC.
        ~BufferGuard()
        {
            Control->FPaintBuffered = false;
            SelectObject(MemoryDC, OldBitmap);
            DeleteObject(Buffer);
            DeleteDC(MemoryDC);
            Canvas->Unlock();
        }
    } guard{this, canvas, memoryDC, buffer, oldBitmap};
    // Set before Dispatch, since the message comes back to this method and would otherwise start
    // another buffer each time without end.
    FPaintBuffered = true;
    TWMPaint buffered = message;
    buffered.DC = memoryDC;
    Dispatch(&buffered);
    BitBlt(target, 0, 0, client.Width(), client.Height(), memoryDC, 0, 0, SRCCOPY);
}

void TRxImageControl::RepaintNow()
{
    // The thread that owns the parent's window is the one that may paint on it.
    if (FParent != nullptr && FParent->HandleAllocated() &&
        GetWindowThreadProcessId(FParent->GetHandle(), nullptr) != GetCurrentThreadId())
        throw EInvalidOperation(SImageRepaintThread);
    Repaint();
}

bool TRxImageControl::CheckPalette()
{
    if (FGraphic == nullptr || !FVisible || FComponentState.Contains(csLoading) || !FGraphic->GetPaletteModified())
        return false;
    if (FGraphic->GetPalette() == nullptr) {
        FGraphic->SetPaletteModified(false);
        return false;
    }
    TCustomForm* form = GetParentForm(this);
    // Leaving here keeps the modified flag set, so a later call can ask again once the form is
    // active.
    if (form == nullptr || !form->Active() || !form->HandleAllocated())
        return false;
    // While drawing, the request is handled before this returns; otherwise it is posted and waits
    // in the message queue.
    if (FDrawing)
        form->Perform(WM_QUERYNEWPALETTE, 0, 0);
    else
        PostMessage(form->GetHandle(), WM_QUERYNEWPALETTE, 0, 0);
    FGraphic->SetPaletteModified(false);
    return true;
}

void TRxImageControl::PictureChanged()
{
    if (FComponentState.Contains(csDestroying))
        return;
    AdjustSize();
    // CheckPalette stands before FDrawing so that the palette request goes out even when nothing
    // is being drawn.
    if (FGraphic != nullptr && CheckPalette() && FDrawing)
        Update();
    if (!FDrawing)
        Invalidate();
}

template <>
void ClassDescription<TRxImageControl>::Describe(TClassTables& t)
{
    t.Message(WM_PAINT, &TRxImageControl::WMPaint);
}
IMPLEMENT_CLASS(TRxImageControl)
