#pragma once

#include "controls/foundation/gdiplus_classes.h"
#include "platform/forms/graphic.h"

#include <memory>

class TBitmap;

// A PNG picture shown through GDI+: read by GDI+'s decoders (a BMP file through the platform
// bitmap), drawn with its alpha, written as PNG. Always transparent; its size is the image's.
class TdxPNGImage : public TGraphic
{
    DECLARE_CLASS(TdxPNGImage, TGraphic)

public:
    TdxPNGImage();
    ~TdxPNGImage() override;

    void Assign(TPersistent* source) override;
    void Draw(TCanvas* canvas, const TRect& rect) override;
    bool GetEmpty() const override { return GetWidth() < 1 || GetHeight() < 1; }
    Integer GetWidth() const override;
    Integer GetHeight() const override;
    // The size is the image's: setting it does nothing.
    void SetWidth(Integer) override {}
    void SetHeight(Integer) override {}
    bool GetTransparent() const override { return true; }

    void LoadFromStream(TStream* stream) override;
    // Nothing is written without an image.
    void SaveToStream(TStream* stream) override;
    // No clipboard format: both do nothing.
    void LoadFromClipboardFormat(Word, HANDLE, HPALETTE) override {}
    void SaveToClipboardFormat(Word&, HANDLE&, HPALETTE&) override {}

    // A new 32-bit bitmap of the image over transparent black (the caller owns it).
    std::unique_ptr<TBitmap> GetAsBitmap();
    void SetBitmap(TBitmap* bitmap);
    void DrawTo(HDC dc, const TRect& dest);
    void DrawToDC(HDC dc, const TRect& dest, const TRect& source);
    // A source smaller than a larger destination is sampled one pixel short, so the stretch does
    // not reach past the picture's last row and column.
    void DrawImage(GpGraphics* graphics, const TRect& dest, const TRect& source);

    TdxGPImage* GetImage() const { return FImage.get(); }

private:
    // The image's size in pixels; zero without an image.
    GpRectF Dimension() const;
    void SetImage(std::unique_ptr<TdxGPImage> image);
    std::unique_ptr<TdxGPImage> FImage;
};

// Registers the picture for ".png" files and for streaming when GDI+ can be loaded (which needs its
// PNG encoder: start the picture codecs first); undone by FinalizeGdiPlusPictures.
void InitializeGdiPlusPictures();
void FinalizeGdiPlusPictures();
