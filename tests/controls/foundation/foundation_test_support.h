#pragma once

#include "controls/foundation/canvas.h"
#include "controls/foundation/drawing_startup.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/pixel_view.h"
#include "platform/gdi/png_dump.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/display_backend.h"
#include "platform/user/window_api.h"
#include "tests/platform/forms/forms_test_support.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The foundation's drawing runs over a headless window system and the graphics classes.
class FoundationDrawingTest : public FormsGraphicsTest
{
protected:
    void SetUp() override
    {
        FormsGraphicsTest::SetUp();
        ASSERT_TRUE(InitializeWindowSystem(CreateHeadlessBackend(HeadlessConfig{})));
        InitializeGraphics();
        InitializeFoundationDrawing();
    }
    void TearDown() override
    {
        FinalizeFoundationDrawing();
        ResetSysColors();
        FinalizeGraphics();
        FinalizeWindowSystem();
        FormsGraphicsTest::TearDown();
    }
};

// A white bitmap of the given size with a TcxCanvas over its canvas.
struct CanvasBitmap
{
    CanvasBitmap(int width, int height, TColor background = clWhite)
    {
        Bitmap.SetPixelFormat(pf32bit);
        Bitmap.SetSize(width, height);
        Bitmap.GetCanvas()->GetBrush()->SetColor(background);
        Bitmap.GetCanvas()->FillRect({0, 0, width, height});
        Canvas = std::make_unique<TcxCanvas>(Bitmap.GetCanvas());
    }
    HDC DC() { return Bitmap.GetCanvas()->GetHandle(); }
    // The pixel as stored, whatever the DC's clip (GetPixel answers nothing outside it).
    TColor At(int x, int y)
    {
        return TColor(ColorRefFromPixel(static_cast<const std::uint32_t*>(Bitmap.ScanLine(y))[x]));
    }
    // Every pixel as a character of the legend ('?' for any other colour).
    std::vector<std::string> Rows(const std::map<TColor, char>& legend)
    {
        std::vector<std::string> rows;
        for (int y = 0; y < Bitmap.GetHeight(); ++y) {
            std::string row;
            for (int x = 0; x < Bitmap.GetWidth(); ++x) {
                const auto it = legend.find(At(x, y));
                row += it == legend.end() ? '?' : it->second;
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> Rows() { return Rows(DefaultLegend()); }
    void UseTestFont(int height)
    {
        Bitmap.GetCanvas()->GetFont()->SetName(kTestFontFace);
        Bitmap.GetCanvas()->GetFont()->SetHeight(height);
    }

    static const std::map<TColor, char>& DefaultLegend()
    {
        static const std::map<TColor, char> legend = {{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'},
                                                      {clLime, 'g'},  {clBlue, 'b'},  {clYellow, 'y'}};
        return legend;
    }

    TBitmap Bitmap;
    std::unique_ptr<TcxCanvas> Canvas;
};

// The folder of the running test program (the build folder), for pictures to look at.
inline std::string BuildFolderPath(const std::string& fileName)
{
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / fileName).string();
}

// Copies a window (frame included) into the picture at a point.
inline void CopyWindowAt(HWND wnd, TBitmap& picture, int x, int y)
{
    RECT r;
    ::GetWindowRect(wnd, &r);
    HDC dc = ::GetWindowDC(wnd);
    BitBlt(picture.GetCanvas()->GetHandle(), x, y, r.Right - r.Left, r.Bottom - r.Top, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(wnd, dc);
}

// Writes a picture to look at into the build folder as <name>.png, and a copy three times larger
// (<name>_x3.png) for checking single pixels by eye.
inline void SaveScreenshot(TBitmap& picture, const std::string& name)
{
    constexpr int kZoom = 3;
    const std::string path = BuildFolderPath(name + ".png");
    ASSERT_TRUE(SaveSurfaceAsPng(picture.GetHandle(), path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
    TBitmap zoomed;
    zoomed.SetPixelFormat(pf32bit);
    zoomed.SetSize(picture.GetWidth() * kZoom, picture.GetHeight() * kZoom);
    zoomed.GetCanvas()->StretchDraw({0, 0, zoomed.GetWidth(), zoomed.GetHeight()}, &picture);
    ASSERT_TRUE(SaveSurfaceAsPng(zoomed.GetHandle(), BuildFolderPath(name + "_x3.png")));
}
