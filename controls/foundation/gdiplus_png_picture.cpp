/*
 * Implements a PNG picture class on top of a single owned TdxGPImage, and registers it with the
 * picture and streaming systems. Assigning and loading build a new image first and then pass it to
 * SetImage, which swaps it in and reports the change. The drawing calls narrow down to DrawImage,
 * which does the scaling. Having no image, or one without a handle, is a valid empty state with
 * size zero that draws nothing.
 */
#include "controls/foundation/gdiplus_png_picture.h"

#include "controls/foundation/gdiplus_binding.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/picture.h"
#include "platform/rtl/streams.h"

IMPLEMENT_CLASS(TdxPNGImage)

TdxPNGImage::TdxPNGImage() = default;

TdxPNGImage::~TdxPNGImage() = default;

void TdxPNGImage::SetImage(std::unique_ptr<TdxGPImage> image)
{
    // Also true when both are null, so clearing an already empty picture sends no change notice.
    if (image.get() == FImage.get())
        return;
    FImage = std::move(image);
    Changed(this);
}

GpRectF TdxPNGImage::Dimension() const
{
    GpRectF size;
    if (FImage != nullptr && FImage->GetHandle() != nullptr)
        GdipCheckStatus(GdiPlus().GdipGetImageDimension(FImage->GetHandle(), &size.Width, &size.Height));
    return size;
}

Integer TdxPNGImage::GetWidth() const
{
    return Integer(Dimension().Width);
}

Integer TdxPNGImage::GetHeight() const
{
    return Integer(Dimension().Height);
}

void TdxPNGImage::Assign(TPersistent* source)
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        SetBitmap(bitmap);
        return;
    }
    if (auto* png = dynamic_cast<TdxPNGImage*>(source)) {
        // Assigning a picture to itself would only replace the image with its own clone and report
        // a change.
        if (png == this)
            return;
        // An empty picture copies as an empty one rather than failing the assignment.
        SetImage(png->FImage != nullptr ? CloneImage(png->FImage.get()) : nullptr);
        return;
    }
    TGraphic::Assign(source);
}

void TdxPNGImage::SetBitmap(TBitmap* bitmap)
{
    // Checked here because EnsurePngEncoder returns early once the id is cached, and so does not
    // prove that GDI+ can still be called.
    GdipAssert(GdiPlusAvailable());
    SetImage(TdxGPImage::CreateFromBitmap(bitmap));
}

void TdxPNGImage::LoadFromStream(TStream* stream)
{
    // The new image is complete before SetImage runs, so a load that raises leaves the old picture
    // in place.
    SetImage(TdxGPImage::CreateFromStream(stream));
}

void TdxPNGImage::SaveToStream(TStream* stream)
{
    if (FImage == nullptr)
        return;
    // Encoding goes to memory first, so a failed save writes nothing to the caller's stream.
    TMemoryStream memory;
    SaveAsPng(FImage.get(), &memory);
    memory.SaveToStream(stream);
}

std::unique_ptr<TBitmap> TdxPNGImage::GetAsBitmap()
{
    auto bitmap = std::make_unique<TBitmap>();
    if (FImage == nullptr || FImage->GetHandle() == nullptr)
        return bitmap;
    HBITMAP handle = nullptr;
    GdipCheckStatus(GdiPlus().GdipCreateHBITMAPFromBitmap(FImage->GetHandle(), &handle, 0));
    bitmap->SetHandle(handle);
    return bitmap;
}

void TdxPNGImage::Draw(TCanvas* canvas, const TRect& rect)
{
    DrawTo(canvas->GetHandle(), rect);
}

void TdxPNGImage::DrawTo(HDC dc, const TRect& dest)
{
    DrawToDC(dc, dest, Rect(0, 0, GetWidth(), GetHeight()));
}

void TdxPNGImage::DrawToDC(HDC dc, const TRect& dest, const TRect& source)
{
    if (FImage == nullptr || FImage->GetHandle() == nullptr)
        return;
    GpGraphics* graphics = nullptr;
    GdipCheckStatus(GdiPlus().GdipCreateFromHDC(dc, &graphics));
    // DrawImage can raise, and the guard deletes the graphics on that path too.
    struct GraphicsGuard
    {
        GpGraphics* Graphics;
        ~GraphicsGuard() { GdiPlus().GdipDeleteGraphics(Graphics); }
    } guard{graphics};
    DrawImage(graphics, dest, source);
}

void TdxPNGImage::DrawImage(GpGraphics* graphics, const TRect& dest, const TRect& source)
{
    const REAL destWidth = REAL(dest.Right - dest.Left), destHeight = REAL(dest.Bottom - dest.Top);
    REAL sourceWidth = REAL(source.Right - source.Left), sourceHeight = REAL(source.Bottom - source.Top);
    // Besides empty rectangles this drops inverted ones, whose width or height comes out negative.
    if (sourceWidth < 1 || sourceHeight < 1 || destWidth < 1 || destHeight < 1)
        return;
    // Each axis is handled by itself: 16 source pixels drawn 32 wide are sampled as 15, while a
    // one-pixel source stays at 1 rather than falling to 0.
    if (destWidth > sourceWidth && sourceWidth > 1)
        sourceWidth -= 1;
    if (destHeight > sourceHeight && sourceHeight > 1)
        sourceHeight -= 1;
    GdipCheckStatus(GdiPlus().GdipDrawImageRectRect(graphics, FImage->GetHandle(), REAL(dest.Left), REAL(dest.Top),
                                                    destWidth, destHeight, REAL(source.Left), REAL(source.Top),
                                                    sourceWidth, sourceHeight, UnitPixel, nullptr, nullptr, nullptr));
}

void InitializeGdiPlusPictures()
{
    if (!GdiPlusAvailable())
        return;
    // Raises when there is no PNG encoder, before anything has been registered.
    EnsurePngEncoder();
    RegisterClass(ClassOf<TdxPNGImage>());
    TPicture::RegisterFileFormat("PNG", "PNG graphics from Telmaro", ClassOf<TdxPNGImage>());
}

void FinalizeGdiPlusPictures()
{
    TPicture::UnregisterGraphicClass(ClassOf<TdxPNGImage>());
    UnRegisterClass(ClassOf<TdxPNGImage>());
    // Makes a later InitializeGdiPlusPictures look the encoder up again.
    ForgetPngEncoder();
}
