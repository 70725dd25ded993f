/*
 * Fits a PNG document to the forms library's graphic interface, with chunks and pixels held in
 * FDocument. The one state kept beside it is a palette handle, made on request and dropped before
 * a load, an assignment or a clearing. Bitmaps and clipboard data come in through
 * AssignFromBitmap; clipboard output is drawn onto a temporary bitmap.
 */
#include "imaging/png_picture.h"

#include "imaging/bitmap_dib.h"
#include "imaging/gdi_bridge.h"
#include "imaging/png_drawing.h"
#include "imaging/png_errors.h"
#include "imaging/stream_bytes.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/rtl/streams.h"

TPNGObject::~TPNGObject()
{
    DropPalette();
}

void TPNGObject::DropPalette() const
{
    DeletePaletteHandle(FPalette);
    // Nulling the handle makes GetPalette build a new one and keeps a later drop from deleting the
    // old handle twice.
    FPalette = nullptr;
}

void TPNGObject::ClearChunks()
{
    DropPalette();
    FDocument.ClearChunks();
}

void TPNGObject::SetWidth(Integer)
{
    throw EPngError(EPngErrorCannotResize);
}

void TPNGObject::SetHeight(Integer)
{
    throw EPngError(EPngErrorCannotResize);
}

HPALETTE TPNGObject::GetPalette() const
{
    const TChunkIHDR& header = FDocument.HeaderChunk();
    if (header.ColorType != 0 && header.ColorType != 3)
        return nullptr;
    // Later calls return this same handle, which the picture still owns and deletes itself.
    if (FPalette == nullptr) {
        std::array<std::uint32_t, 256> entries = header.Pixels.Palette;
        FPalette = CreatePaletteOfEntries(entries);
    }
    return FPalette;
}

void TPNGObject::SetPixels(Integer x, Integer y, TColor colour)
{
    FDocument.SetPixelColour(x, y, ColorToRGB(colour));
    Changed(this);
}

void TPNGObject::Draw(TCanvas* canvas, const TRect& rect)
{
    if (canvas == nullptr || !FDocument.HasHeader())
        return;
    const bool made = PaintThroughPixels(canvas->GetHandle(), rect,
                                         [&](std::uint8_t* pixels, int width, int height, int stride) {
                                             const BgraSurface surface{pixels, width, height, stride};
                                             // The buffer has its own origin, so the target starts
                                             // at 0,0 and not at the corner of rect.
                                             DrawPngOnto(FDocument, surface, TRect{0, 0, width, height});
                                         });
    if (!made)
        throw EPNGOutMemory(EPNGOutMemoryText);
}

void TPNGObject::LoadFromStream(TStream* stream)
{
    DropPalette();
    // Reading stays outside the try: a short or oversized stream raises before FDocument is
    // touched, and no change is announced.
    const std::vector<std::uint8_t> bytes = ReadRestOfStream(*stream);
    try {
        FDocument.LoadFromBytes(bytes);
    } catch (...) {
        // A failed parse is announced too, then the same exception goes on to the caller.
        Changed(this);
        throw;
    }
    Changed(this);
}

void TPNGObject::SaveToStream(TStream* stream)
{
    WriteStreamBytes(*stream, FDocument.SaveToBytes());
}

void TPNGObject::AssignFromBitmap(TBitmap& bitmap, bool transparent, COLORREF keyColour)
{
    DropPalette();
    FDocument.AssignFromDib(DibOfBitmap(bitmap), transparent, keyColour);
    Changed(this);
}

void TPNGObject::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette)
{
    TBitmap bitmap;
    bitmap.LoadFromClipboardFormat(format, data, palette);
    AssignFromBitmap(bitmap, false, 0);
}

void TPNGObject::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette)
{
    TBitmap bitmap;
    bitmap.SetSize(GetWidth(), GetHeight());
    Draw(bitmap.GetCanvas(), TRect{0, 0, GetWidth(), GetHeight()});
    bitmap.SaveToClipboardFormat(format, data, palette);
}

void TPNGObject::Assign(TPersistent* source)
{
    if (auto* png = dynamic_cast<TPNGObject*>(source)) {
        // Assigning a picture to itself keeps its palette and announces nothing.
        if (png == this)
            return;
        DropPalette();
        FDocument.Assign(png->FDocument);
        Changed(this);
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        AssignFromBitmap(*bitmap, bitmap->GetTransparent(), ColorToRGB(bitmap->GetTransparentColor()));
        return;
    }
    // A null source also ends here, since both casts yield null.
    TGraphic::Assign(source);
}

void TPNGObject::AssignToBitmap(TBitmap& bitmap) const
{
    LoadDibIntoBitmap(bitmap, FDocument.HeaderChunk().Pixels);
    if (FDocument.TransparencyKind() == PngTransparency::ColourKey) {
        bitmap.SetTransparentColor(TColor(FDocument.KeyColour()));
        bitmap.SetTransparent(true);
    }
}

void TPNGObject::AssignTo(TPersistent* dest)
{
    if (auto* png = dynamic_cast<TPNGObject*>(dest)) {
        // The copy runs from the target's side; its Assign recognises a TPNGObject and so never
        // calls back into AssignTo.
        png->Assign(this);
        return;
    }
    // AssignToBitmap needs a header, so a picture without one falls through to the base class.
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest); bitmap != nullptr && FDocument.HasHeader()) {
        AssignToBitmap(*bitmap);
        return;
    }
    TGraphic::AssignTo(dest);
}

IMPLEMENT_CLASS(TPNGObject)
