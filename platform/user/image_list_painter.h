#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// Image lists belong to the class library above the window manager; the standard classes that
// show a list's images (the tree view) reach them through these functions, which the class
// library installs at its start-up. Before that a list draws nothing and has no size.
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

struct ImageListPainter
{
    BOOL (*Draw)(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) = nullptr;
    BOOL (*GetIconSize)(HIMAGELIST list, int* cx, int* cy) = nullptr;
    int (*GetImageCount)(HIMAGELIST list) = nullptr;
};

void SetImageListPainter(const ImageListPainter& painter);

// The size of a list's images ({0, 0} for none), its image count and drawing one image at x, y.
TSize ImageListSize(HIMAGELIST list);
int ImageListCount(HIMAGELIST list);
void DrawImageListImage(HIMAGELIST list, int index, HDC dc, int x, int y);
