/*
 * Provides an off-screen canvas that drawing tests paint through its device context and then read
 * back as text. The constructor makes the DC, selects a bitmap and a font into it and clears the
 * picture to white. Clearing and reading work directly on the bitmap's pixels through a
 * BitmapDrawScope, so their coordinates are always device coordinates, whatever viewport origin a
 * test sets on the DC. InkBounds is built on the plain Rows picture, and JoinRows turns such a
 * picture into one string for comparing.
 */
#pragma once

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/glyph_cache.h"

#include <cstring>
#include <utility>
#include <string>
#include <vector>

// A small white 32-bit memory DC with the test font selected, for the text and drawing tests.
// Several may live at once; each frees only its own objects.
class TextCanvas
{
public:
    TextCanvas(int width, int height, LONG fontHeight = -8, LONG escapement = 0)
    {
        InitializeGdi();
        FDC = CreateCompatibleDC(nullptr);
        FBitmap = CreateCompatibleBitmap(FDC, width, height);
        SelectObject(FDC, FBitmap);
        LOGFONT logFont;
        logFont.lfHeight = fontHeight;
        logFont.lfEscapement = escapement;
        std::strcpy(logFont.lfFaceName, kTestFontFace);
        FFont = CreateFontIndirect(&logFont);
        SelectObject(FDC, FFont);
        Clear(0xFFFFFF);
    }
    ~TextCanvas()
    {
        // The DC goes first, so the bitmap and font are no longer selected into it when they are
        // deleted.
        DeleteDC(FDC);
        DeleteObject(FBitmap);
        DeleteObject(FFont);
    }
    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;

    HDC DC() const { return FDC; }

    void Clear(COLORREF color)
    {
        BitmapDrawScope scope(*FindBitmap(FBitmap));
        const PixelView& view = scope.View();
        for (int y = 0; y < view.Height; ++y)
            for (int x = 0; x < view.Width; ++x)
                view.At(x, y) = PixelFromColorRef(color);
        // Comes after the last pixel is written, to report that the bitmap's pixels were altered
        // behind the DC's back.
        scope.MarkChanged();
    }

    COLORREF Pixel(int x, int y) const
    {
        BitmapDrawScope scope(*FindBitmap(FBitmap));
        return ColorRefFromPixel(scope.View().At(x, y));
    }

    // The picture as rows: '.' white, '#' black, 'o' any other colour.
    std::vector<std::string> Rows() const
    {
        BitmapDrawScope scope(*FindBitmap(FBitmap));
        const PixelView& view = scope.View();
        std::vector<std::string> rows;
        for (int y = 0; y < view.Height; ++y) {
            std::string row;
            for (int x = 0; x < view.Width; ++x) {
                const COLORREF c = ColorRefFromPixel(view.At(x, y));
                row += c == 0xFFFFFF ? '.' : c == 0 ? '#' : 'o';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The picture as rows, one letter per colour as legend says; '?' for colours not in it.
    std::vector<std::string> Rows(const std::vector<std::pair<COLORREF, char>>& legend) const
    {
        BitmapDrawScope scope(*FindBitmap(FBitmap));
        const PixelView& view = scope.View();
        std::vector<std::string> rows;
        for (int y = 0; y < view.Height; ++y) {
            std::string row;
            for (int x = 0; x < view.Width; ++x) {
                const COLORREF c = ColorRefFromPixel(view.At(x, y));
                char letter = '?';
                // The first matching entry wins, so a colour listed twice gets its earlier letter.
                for (const auto& [color, mark] : legend)
                    if (color == c) {
                        letter = mark;
                        break;
                    }
                row += letter;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Columns and rows holding anything but white, as a bounding rectangle.
    TRect InkBounds() const
    {
        const std::vector<std::string> rows = Rows();
        // Starts inside out, with Left and Top above any expected coordinate and Right and Bottom
        // below zero, so the first inked pixel sets all four sides.
        TRect bounds{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
                if (rows[y][x] != '.') {
                    bounds.Left = std::min<Longint>(bounds.Left, x);
                    bounds.Top = std::min<Longint>(bounds.Top, y);
                    // Right and Bottom are exclusive: a single inked pixel at (3, 2) gives {3, 2,
                    // 4, 3}.
                    bounds.Right = std::max<Longint>(bounds.Right, x + 1);
                    bounds.Bottom = std::max<Longint>(bounds.Bottom, y + 1);
                }
        // Right is still -1 when no pixel had ink, and the result is then an empty rectangle
        // instead of the inside-out start values.
        return bounds.Right < 0 ? TRect{} : bounds;
    }

private:
    HDC FDC = nullptr;
    HBITMAP FBitmap = nullptr;
    HFONT FFont = nullptr;
};

// Ends each row with a newline, so {"ab", "c"} becomes "ab\nc\n" and a failed comparison prints
// the pictures line by line.
inline std::string JoinRows(const std::vector<std::string>& rows)
{
    std::string all;
    for (const std::string& row : rows)
        all += row + "\n";
    return all;
}
