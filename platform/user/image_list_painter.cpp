/*
 * Forwards image list calls to an installed table of function pointers, with empty answers while
 * the list or the needed function is null.
 */
#include "platform/user/image_list_painter.h"

namespace
{
ImageListPainter gPainter;
constexpr UINT kTransparent = 0x0001;  // the masked pixels keep the background
}  // namespace

void SetImageListPainter(const ImageListPainter& painter)
{
    gPainter = painter;
}

TSize ImageListSize(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    if (list == nullptr || gPainter.GetIconSize == nullptr || !gPainter.GetIconSize(list, &cx, &cy))
        return {0, 0};
    return {cx, cy};
}

int ImageListCount(HIMAGELIST list)
{
    return list != nullptr && gPainter.GetImageCount != nullptr ? gPainter.GetImageCount(list) : 0;
}

void DrawImageListImage(HIMAGELIST list, int index, HDC dc, int x, int y)
{
    // The count is asked at every draw: with 3 images, index 2 draws and 3 does nothing.
    if (list != nullptr && gPainter.Draw != nullptr && index >= 0 && index < ImageListCount(list))
        gPainter.Draw(list, index, dc, x, y, kTransparent);
}
