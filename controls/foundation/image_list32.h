#pragma once

#include "platform/forms/image_list.h"

class TBitmap;

// The image list of the controls: always 32-bit with a mask, drawn through DrawImageInMode so
// that images with alpha blend by it and disabled images take the controls' disabled look.
class TcxImageList : public TDragImageList
{
    DECLARE_CLASS(TcxImageList, TDragImageList)

public:
    using TDragImageList::TDragImageList;

    // From another image list: its properties, then its images copied one by one.
    void Assign(TPersistent* source) override;
    // Copies images firstIndex..lastIndex of source (lastIndex < 0: to its last image).
    void CopyImages(TCustomImageList* source, int firstIndex = 0, int lastIndex = -1);
    // Adds an image with its mask (nullptr: no transparent pixels); answers the new index.
    int AddBitmap(TBitmap* image, TBitmap* mask);
    void DrawImage(TCanvas* canvas, int x, int y, int index, TDrawingStyle drawingStyle, TImageType imageType,
                   bool enabled = true);
    bool HasAlpha() const { return FAlpha; }

    // Copies image index of the list (-1: the whole image bitmap) and its mask into image and mask
    // (either may be nullptr); answers false when the list has no such image.
    static bool GetImageInfo(HIMAGELIST list, int index, TBitmap* image, TBitmap* mask);
    // The bits per pixel of the list's images; 0 for an empty list.
    static int GetPixelFormat(HIMAGELIST list);

protected:
    void Initialize() override;
    void DoDraw(Integer index, TCanvas* canvas, Integer x, Integer y, UINT style, bool enabled) override;

private:
    bool FAlpha = false;  // set when the handle is made: the list keeps per-pixel alpha
};
