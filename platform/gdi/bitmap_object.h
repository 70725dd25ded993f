#pragma once

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pixel_view.h"

// A bitmap as device contexts see it. DCs always draw on 32-bit BGRA pixels; a monochrome bitmap
// or a DIB section of 1, 4, 8 or 24 bits keeps its own bits and expands them for drawing, then
// packs the result back, so the caller's direct pixel pointer always shows what was drawn.
class BitmapObject : public GdiObject
{
public:
    DWORD ObjectType() const override { return OBJ_BITMAP; }

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int BitsPerPixel() const = 0;      // 1 for monochrome bitmaps
    bool IsMonochrome() const { return BitsPerPixel() == 1; }

    // The 32-bit pixels to draw on. Every BeginDraw is paired with EndDraw(changed), after which
    // packed formats are brought up to date when changed is true.
    virtual PixelView BeginDraw() = 0;
    virtual void EndDraw(bool changed) = 0;
};

// Pairs BeginDraw with EndDraw on every path out.
class BitmapDrawScope
{
public:
    explicit BitmapDrawScope(BitmapObject& bitmap) : FBitmap(bitmap), FView(bitmap.BeginDraw()) {}
    ~BitmapDrawScope() { FBitmap.EndDraw(FChanged); }
    BitmapDrawScope(const BitmapDrawScope&) = delete;
    BitmapDrawScope& operator=(const BitmapDrawScope&) = delete;

    const PixelView& View() const { return FView; }
    void MarkChanged() { FChanged = true; }

private:
    BitmapObject& FBitmap;
    PixelView FView;
    bool FChanged = false;
};
