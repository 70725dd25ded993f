#pragma once

#include "platform/rtl/windows_types.h"

// GetStockObject indices.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Answers the stock object, or nullptr for an unknown index. Stock objects are created on first
// use or by InitializeGdi, are never deleted by DeleteObject, and live until FinalizeGdi.
HGDIOBJ GetStockObject(int index);
void CreateStockObjects();

// The font code makes the stock fonts (StockFontObject); start-up may register another maker, which
// must mark its objects IsStock.
using StockFontMaker = HGDIOBJ (*)(int index);
void SetStockFontMaker(StockFontMaker maker);

// The 1x1 monochrome bitmap a new memory DC has selected.
HGDIOBJ StockBitmap();
