#pragma once

#include "platform/gdi/user_drawing.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/resource_names.h"

// The system's own bitmaps, drawn in code from the system colours each time they are loaded (so
// a test that changes a system colour sees it in the next load). LoadBitmap answers a new
// 32-bit bitmap that the caller deletes.

inline constexpr int OBM_CLOSE = 32754;
inline constexpr int OBM_UPARROW = 32753;
inline constexpr int OBM_DNARROW = 32752;
inline constexpr int OBM_RGARROW = 32751;
inline constexpr int OBM_LFARROW = 32750;
inline constexpr int OBM_REDUCE = 32749;
inline constexpr int OBM_ZOOM = 32748;
inline constexpr int OBM_RESTORE = 32747;
inline constexpr int OBM_COMBO = 32738;
inline constexpr int OBM_SIZE = 32766;
inline constexpr int OBM_CHECK = 32760;
inline constexpr int OBM_CHECKBOXES = 32759;

// OBM_CHECKBOXES is the drawing layer's check-box sheet (CreateCheckBoxSheet): cells of
// kCheckBoxCellSize (13) pixels, 4 columns by 3 rows. A checked cell differs from the unchecked
// cell beside it only in the mark, which callers use to cut the mark out as a mask.
inline constexpr int kCheckBoxSheetColumns = 4;
inline constexpr int kCheckBoxSheetRows = 3;

// The other bitmaps: the scroll arrows, combo arrow and caption buttons at 16x16 (OBM_COMBO 16x16
// too), OBM_SIZE the 16x16 size grip, OBM_CHECK the 13x13 menu check mark.
inline constexpr int kSystemGlyphSize = 16;

// instance must be nullptr and name MAKEINTRESOURCE of an OBM_ value; anything else answers
// nullptr (module bitmaps come from the class library's resources, not from here).
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name);
