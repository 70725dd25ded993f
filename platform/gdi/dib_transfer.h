#pragma once

#include "platform/gdi/dib_format.h"
#include "platform/rtl/windows_types.h"

// Pixel transfer between bitmaps (or DCs) and DIBs in the caller's memory.
//
// Scan lines are numbered in the DIB's own row order: for a bottom-up DIB (positive height) scan
// 0 is the bottom row, for a top-down one the top row. The source y of SetDIBitsToDevice and
// StretchDIBits is likewise measured from the bottom of a bottom-up DIB.

// Reads scan lines [start, start + lines) of the bitmap into bits, in the layout info asks for
// (its width and height are taken from the bitmap). With bits null and biBitCount 0 it only fills
// in the header (the bitmap's own depth); with bits null and a depth it fills in biSizeImage and
// the colour table. Indexed layouts get the bitmap's own colour table when it has one of that
// depth, black and white for a monochrome bitmap, else the default palette; pixels go to the
// nearest colour. Answers the lines copied (the bitmap's height for the header-only forms), 0 on
// failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

// Writes scan lines [start, start + lines) of the DIB, which bits points at, into the bitmap.
// A monochrome bitmap takes each pixel as black or white by its lightness. Answers the lines
// written, 0 on failure.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);

// Copies a width x height block of the DIB at (sourceX, sourceY) to the DC at (x, y), unscaled.
// bits holds only scan lines [startScan, startScan + lines); rows outside them are not drawn.
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

// Scales a block of the DIB onto the DC with a ROP, under the DC's stretch mode; negative extents
// mirror as in StretchBlt. Answers the number of source scan lines, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
