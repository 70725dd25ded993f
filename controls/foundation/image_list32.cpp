/*
 * Keeps images in 32-bit colour with a mask and draws them through DrawImageInMode once Initialize
 * has made the handle and set FAlpha; before that, drawing falls back to the inherited DoDraw.
 * Images of another list arrive by way of Assign, CopyImages, GetImageInfo and AddBitmap: each is
 * cut out of the source's shared bitmap into temporary bitmaps and added from there, so the source
 * is only read.
 */
#include "controls/foundation/image_list32.h"

#include "controls/foundation/draw_image.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi_object.h"

#include <algorithm>

IMPLEMENT_CLASS(TcxImageList)

namespace {
// Copies the cell of a list bitmap (the whole bitmap for an empty cell) into target. The list's own
// bitmap stays where it is: a copy of it is read instead.
void CopyListBitmap(HBITMAP source, const TRect& cell, TBitmap* target)
{
    if (source == nullptr || target == nullptr)
        return;
    TBitmap whole;
    whole.SetHandle(static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (whole.Empty())
        return;
    // The width alone decides: the zero rectangle that GetImageInfo passes for a negative index
    // selects the whole bitmap. A cell of {16, 0, 32, 16} gives a 16 by 16 target filled from x =
    // 16.
    const bool isWhole = cell.Right <= cell.Left;
    const TRect from = isWhole ? TRect{0, 0, whole.GetWidth(), whole.GetHeight()} : cell;
    target->SetSize(from.Right - from.Left, from.Bottom - from.Top);
    BitBlt(target->GetCanvas()->GetHandle(), 0, 0, from.Right - from.Left, from.Bottom - from.Top,
           whole.GetCanvas()->GetHandle(), from.Left, from.Top, SRCCOPY);
}
} // namespace

void TcxImageList::Initialize()
{
    FAlpha = true;
    SetHandle(ImageList_Create(GetWidth(), GetHeight(), ILC_COLOR32 | ILC_MASK, GetAllocBy(), GetAllocBy()));
}

void TcxImageList::Assign(TPersistent* source)
{
    auto* list = dynamic_cast<TCustomImageList*>(source);
    if (list == nullptr || list == this) {
        TDragImageList::Assign(source);
        return;
    }
    BeginUpdate();
    TDragImageList::Assign(source);
    // CopyImages appends, so whatever the inherited Assign put into the list has to go first.
    Clear();
    CopyImages(list);
    EndUpdate();
}

void TcxImageList::CopyImages(TCustomImageList* source, int firstIndex, int lastIndex)
{
    const int count = source->GetCount();
    // With five images in the source, a lastIndex of -1 and one of 9 both become 4. An empty
    // source gives -1, and the loop does not run.
    lastIndex = lastIndex < 0 ? count - 1 : std::min(lastIndex, count - 1);
    BeginUpdate();
    for (int i = std::max(firstIndex, 0); i <= lastIndex; ++i) {
        TBitmap image, mask;
        image.SetPixelFormat(pf32bit);
        mask.SetMonochrome(true);
        if (GetImageInfo(source->GetHandle(), i, &image, &mask))
            AddBitmap(&image, source->GetMasked() ? &mask : nullptr);
    }
    EndUpdate();
}

int TcxImageList::AddBitmap(TBitmap* image, TBitmap* mask)
{
    TBitmap noMask;
    if (mask == nullptr) {
        // An all-black mask: every pixel of the image is drawn.
        noMask.SetMonochrome(true);
        noMask.SetSize(GetWidth(), GetHeight());
        PatBlt(noMask.GetCanvas()->GetHandle(), 0, 0, GetWidth(), GetHeight(), BLACKNESS);
        mask = &noMask;
    }
    // ImageList_Add copies both bitmaps, so the temporary mask may go when the method ends. It
    // answers -1 on failure, and that is passed on to the caller.
    const int index = ImageList_Add(GetHandle(), image->GetHandle(), mask->GetHandle());
    Change();
    return index;
}

bool TcxImageList::GetImageInfo(HIMAGELIST list, int index, TBitmap* image, TBitmap* mask)
{
    IMAGEINFO info;
    // A negative index asks about image 0, so the list needs at least one image even when the
    // whole bitmap is wanted.
    if (!ImageList_GetImageInfo(list, std::max(index, 0), &info))
        return false;
    const TRect cell = index < 0 ? TRect{} : info.rcImage;
    CopyListBitmap(info.hbmImage, cell, image);
    CopyListBitmap(info.hbmMask, cell, mask);
    return true;
}

int TcxImageList::GetPixelFormat(HIMAGELIST list)
{
    IMAGEINFO info;
    BITMAP bitmap;
    if (!ImageList_GetImageInfo(list, 0, &info) || GetObject(info.hbmImage, sizeof(bitmap), &bitmap) == 0)
        return 0;
    return bitmap.bmBitsPixel;
}

void TcxImageList::DrawImage(TCanvas* canvas, int x, int y, int index, TDrawingStyle drawingStyle,
                             TImageType imageType, bool enabled)
{
    if (!HandleAllocated())
        return;
    // The value of drawingStyle is the index into this table, so the entries must stay in the
    // order of TDrawingStyle.
    static constexpr UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
    UINT style = kStyles[std::size_t(drawingStyle)];
    if (imageType == itMask)
        style |= ILD_MASK;
    DoDraw(index, canvas, x, y, style, enabled);
}

void TcxImageList::DoDraw(Integer index, TCanvas* canvas, Integer x, Integer y, UINT style, bool enabled)
{
    if (!FAlpha) {
        TDragImageList::DoDraw(index, canvas, x, y, style, enabled);
        return;
    }
    const TRect r{x, y, x + GetWidth(), y + GetHeight()};
    DrawImageInMode(canvas->GetHandle(), r, r, nullptr, this, index, enabled ? idmNormal : idmDisabled);
}
