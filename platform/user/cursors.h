#pragma once

#include "platform/gdi/bitmaps.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/resource_names.h"

#include <cstdint>
#include <functional>
#include <vector>

// Cursors and icons: one handle table for both (HCURSOR and HICON are the same kind), with the
// system's standard cursors and icons drawn in code as our own artwork. An image is a mask and a
// colour plane, combined the classic way: the screen is ANDed with the mask, then XORed with the
// colours, so a mask pixel 1 with colour 0 is transparent and with colour white inverts.

// System cursors (LoadCursor with no instance).
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_UPARROW = 32516;
inline constexpr int IDC_SIZE = 32640;
inline constexpr int IDC_ICON = 32641;
inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_HAND = 32649;
inline constexpr int IDC_APPSTARTING = 32650;
inline constexpr int IDC_HELP = 32651;

// System icons (LoadIcon with no instance).
inline constexpr int IDI_APPLICATION = 32512;
inline constexpr int IDI_HAND = 32513;
inline constexpr int IDI_ERROR = IDI_HAND;
inline constexpr int IDI_QUESTION = 32514;
inline constexpr int IDI_EXCLAMATION = 32515;
inline constexpr int IDI_WARNING = IDI_EXCLAMATION;
inline constexpr int IDI_ASTERISK = 32516;
inline constexpr int IDI_INFORMATION = IDI_ASTERISK;
inline constexpr int IDI_WINLOGO = 32517;

// Cursors the class library adds to the system's (dragging, splitters), drawn here so that all
// pointer artwork lives in one place; the class library loads them with CreateBuiltInCursor.
enum class BuiltInCursor
{
    Drag,
    MultiDrag,
    NoDrop,
    HorizontalSplit,
    VerticalSplit,
};
HCURSOR CreateBuiltInCursor(BuiltInCursor kind);

// The largest icon or cursor side accepted; larger ones come from damaged data.
inline constexpr int kMaxIconSide = 256;

// A cursor or icon image as the table keeps it. Mask and Colors hold Width * Height entries, rows
// top-down; Mask entries are 0 or 1, Colors are 0x00RRGGBB.
struct IconImage
{
    int Width = 0;
    int Height = 0;
    TPoint HotSpot{};
    bool IsIcon = true;
    std::vector<std::uint8_t> Mask;
    std::vector<std::uint32_t> Colors;
};

// A handle for an image decoded elsewhere; nullptr for an empty or inconsistent image.
HICON AddIconImage(IconImage image);

// A copy of the image behind a handle, for backends that build native cursors; false for a stale
// handle.
bool GetIconImage(HICON icon, IconImage& image);

// Loading. System cursors and icons are shared: one handle each, which DestroyCursor and
// DestroyIcon leave alone. A non-null instance or a string name asks the module cursor loader
// once per name (the class library installs one that decodes the cursor and icon files among the
// program's resources); what it answers becomes shared too. Without an answer the result is
// nullptr.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
HICON LoadIcon(HINSTANCE instance, const char* name);
HICON LoadIconA(HINSTANCE instance, const char* name);
using ModuleCursorLoader = std::function<HICON(HINSTANCE instance, const char* name, bool isCursor)>;
void SetModuleCursorLoader(ModuleCursorLoader loader);

// LoadImage for icons and cursors: the system ones at a chosen size (0: the standard size,
// LR_DEFAULTSIZE likewise). A sized request gives an unshared handle the caller destroys.
// (IMAGE_ICON, IMAGE_CURSOR and LR_DEFAULTCOLOR are with CopyImage in the drawing layer.)
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_SHARED = 0x8000;
HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);
HANDLE LoadImageA(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);

// Creation from monochrome planes: rows padded to 2 bytes, bit 7 of the first byte leftmost.
HCURSOR CreateCursor(HINSTANCE instance, int xHotSpot, int yHotSpot, int width, int height,
                     const void* andPlane, const void* xorPlane);
// planes 1 with 1 or 32 bits per pixel (32-bit colours as 0x00RRGGBB, rows unpadded).
HICON CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel,
                 const BYTE* andBits, const BYTE* xorBits);

struct ICONINFO
{
    BOOL fIcon = TRUE;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = nullptr; // without hbmColor: mask on top, colours below, double height
    HBITMAP hbmColor = nullptr;
};
using TIconInfo = ICONINFO;
// The bitmaps are read, not kept: the caller still owns them.
HICON CreateIconIndirect(const ICONINFO* info);
// Makes new bitmaps (32-bit mask of black and white, 32-bit colours) that the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);

HICON CopyIcon(HICON icon);
HCURSOR CopyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);

// Drawing. DI_NORMAL draws mask then colours; cx or cy 0 takes the image's size (the standard
// icon size with DI_DEFAULTSIZE). step and flickerFreeBrush are accepted and not needed.
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_COMPAT = 0x0004;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFreeBrush,
                UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// The shown cursor. SetCursor answers the previous one and hands the new one to the display
// backend while the cursor is shown. ShowCursor moves the display count (0 at start; shown while
// it is 0 or more) and answers the new count.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);

// The number of live handles that are not shared, so tests can see that every copy was freed.
int OwnedIconCount();
// Frees every handle, shared ones included, and resets the shown cursor; for shut-down and tests.
void ResetIconTable();
