#pragma once

#include "platform/rtl/windows_types.h"

// Icons and cursors as the drawing layer keeps them: a colour bitmap and a monochrome AND mask of
// the same size, and a hot spot for cursors. The mask's white pixels leave the destination
// showing; where the colour bitmap has an alpha channel, the picture is blended by it instead.

struct ICONINFO
{
    BOOL fIcon = TRUE; // FALSE for a cursor
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = nullptr;
    HBITMAP hbmColor = nullptr;
};

inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_COMPAT = 0x0004;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

// The GetObjectType answer for an icon handle (icons are not GDI objects in the original, so no
// OBJ_ value names them).
inline constexpr DWORD kIconObjectType = 0x100;

// Copies both bitmaps: the caller keeps and deletes its own. Answers nullptr for a missing or
// stale bitmap, or a colour bitmap of another size than the mask.
HICON CreateIconIndirect(const ICONINFO* info);
// Fills info with new copies of the bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// The icon's size; FALSE for a stale handle.
BOOL GetIconSize(HICON icon, int* width, int* height);

// Draws the icon at (x, y), scaled to cx x cy (0 with DI_DEFAULTSIZE or alone: the icon's own
// size). DI_MASK ANDs the mask in, DI_IMAGE puts the colour picture in (XOR after a mask, a plain
// copy alone); DI_NORMAL does both, or blends an icon with an alpha channel. The step and the
// flicker-free brush are accepted and not needed: every drawing here is already off screen.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFreeBrush,
                UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
