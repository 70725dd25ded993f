/*
 * Drives a PDF device context through whole print jobs and checks what comes out: the reported
 * capabilities, the file on disk and the raster copy of each page. A job runs StartDoc, then
 * StartPage, drawing and EndPage for each page, then EndDoc or AbortDoc, and the device must
 * refuse calls that break this order. Page size and margin are state of the DC, set before the
 * page they apply to. The file is read back with the poppler tools or as raw bytes, while the
 * raster copy arrives through a sink callback.
 */
#include "platform/gdi/pdf_device.h"

#include "tests/platform/gdi/pdf_test_support.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/text_out.h"
#include "platform/rtl/ansi_string.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using PdfDevice = PdfTestFolder;

// The tests pass negative heights, which GDI takes as the character height rather than the cell
// height. The caller owns the font and has to delete it.
HFONT ArialFont(int height)
{
    LOGFONT logFont;
    logFont.lfHeight = height;
    std::strcpy(logFont.lfFaceName, "Arial");
    return CreateFontIndirect(&logFont);
}

// Holds its own copy of a page's pixels, so the checks can run after the job has ended without
// relying on the view given to the sink.
struct CapturedPage
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    // Drops the alpha byte, so colours compare as 0xRRGGBB. Coordinates are not checked against
    // the page size.
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x] & 0xFFFFFF; }
};

} // namespace

TEST_F(PdfDevice, CapsFollowThePaperOrientationAndMargin)
{
    HDC dc = CreatePdfDC(PathOf("caps.pdf"), 300);
    ASSERT_NE(dc, nullptr);
    struct Case
    {
        // Paper sizes are in tenths of a millimetre and the margin in whole millimetres; the
        // expected sizes are in pixels, except horzSize and vertSize, which are in millimetres.
        int width, height, orientation, offsetMm;
        int physicalWidth, physicalHeight, offset, horzSize, vertSize;
    };
    // A4 at 300 dpi is 2480 x 3508 pixels; 5 mm are 59 pixels.
    const Case cases[] = {
        {2100, 2970, DMORIENT_PORTRAIT, 0, 2480, 3508, 0, 210, 297},
        {2100, 2970, DMORIENT_LANDSCAPE, 0, 3508, 2480, 0, 297, 210},
        {2100, 2970, DMORIENT_PORTRAIT, 5, 2480, 3508, 59, 200, 287},
        {1480, 2100, DMORIENT_PORTRAIT, 0, 1748, 2480, 0, 148, 210},
    };
    for (const Case& c : cases) {
        // Both settings stay on the DC, so every case sets both and inherits nothing from the one
        // before.
        ASSERT_TRUE(SetPdfPageSize(dc, c.width, c.height, c.orientation));
        ASSERT_TRUE(SetPdfPhysicalOffset(dc, c.offsetMm));
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.physicalWidth);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.physicalHeight);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), c.offset);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), c.offset);
        // The margin is taken off both sides: 2480 - 2 * 59 = 2362 pixels, and likewise 210 - 2 *
        // 5 = 200 mm for HORZSIZE. The physical size keeps the full sheet.
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.physicalWidth - 2 * c.offset);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.physicalHeight - 2 * c.offset);
        EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.horzSize);
        EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), c.vertSize);
    }
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    // Out-of-range values are refused: a sheet 5 mm wide, a 60 mm margin and a resolution of 10
    // dpi.
    EXPECT_FALSE(SetPdfPageSize(dc, 50, 2970));
    EXPECT_FALSE(SetPdfPhysicalOffset(dc, 60));
    EXPECT_EQ(CreatePdfDC(PathOf("bad.pdf"), 10), nullptr);
    EXPECT_FALSE(SetPdfPageSize(GetScreenDC(), 2100, 2970)) << "not a printer";
    EXPECT_TRUE(DeletePdfDC(dc));
    EXPECT_EQ(FindDC(dc), nullptr);
}

TEST_F(PdfDevice, CallsOutOfOrderFailAndAbortLeavesNoFile)
{
    const std::string path = PathOf("aborted.pdf");
    HDC dc = CreatePdfDC(path, 72);
    EXPECT_EQ(StartPage(dc), SP_ERROR) << "no document yet";
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    DOCINFO info;
    EXPECT_GT(StartDoc(dc, &info), 0);
    EXPECT_EQ(StartDoc(dc, &info), SP_ERROR) << "one document at a time";
    EXPECT_EQ(EndPage(dc), SP_ERROR) << "no page started";
    EXPECT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(FFolder)) << "nothing half-written remains";
    EXPECT_EQ(StartPage(reinterpret_cast<HDC>(0x999)), SP_ERROR);
    // A page too large to hold refuses to start.
    EXPECT_GT(StartDoc(dc, &info), 0);
    // The size in millimetres is accepted here, and only StartPage refuses it: 5000 mm at 72 dpi
    // is about 14173 pixels a side. The setter that takes pixels refuses a large page at once.
    ASSERT_TRUE(SetPdfPageSize(dc, 50000, 50000)); // five metres square
    EXPECT_FALSE(SetPdfPageSizePixels(dc, 12000, 12000));
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    // The failed StartPage leaves the document open, so it still has to be aborted.
    AbortDoc(dc);
}

TEST_F(PdfDevice, TextIsRealTextAndEachPageKeepsItsSize)
{
    if (!HasTool("pdftotext") || !HasTool("pdfinfo"))
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    const std::string path = PathOf("text.pdf");
    HDC dc = CreatePdfDC(path, 150);
    HFONT font = ArialFont(-30);
    SelectObject(dc, font);
    DOCINFO info;
    const AnsiString title = "Справочник"_cp;
    info.lpszDocName = title.c_str();
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    const AnsiString greeting = "Привет, мир! Hello 2026"_cp;
    ASSERT_TRUE(TextOut(dc, 100, 100, greeting.data(), static_cast<int>(greeting.size())));
    ASSERT_GT(EndPage(dc), 0);
    // Changing the paper between pages must affect only the page started next; the first page
    // keeps the portrait size it was started with.
    ASSERT_TRUE(SetPdfPageSize(dc, 2100, 2970, DMORIENT_LANDSCAPE));
    ASSERT_GT(StartPage(dc), 0);
    const AnsiString second = "Вторая страница"_cp;
    ASSERT_TRUE(TextOut(dc, 100, 100, second.data(), static_cast<int>(second.size())));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_EQ(PdfPageCount(dc), 2);

    const std::string text = RunTool("pdftotext -layout '" + path + "' -");
    EXPECT_NE(text.find("Привет, мир! Hello 2026"), std::string::npos) << text;
    EXPECT_NE(text.find("Вторая страница"), std::string::npos) << text;
    const std::string pages = RunTool("pdfinfo -f 1 -l 2 '" + path + "'");
    // pdfinfo prints "Page    N size:  W x H pts (A4)" for each page.
    const auto sizeLine = [&](const char* label) {
        const std::size_t at = pages.find(label);
        // A missing label gives an empty string, so the check fails and prints the whole output
        // instead of throwing from substr.
        return at == std::string::npos ? std::string() : pages.substr(at, pages.find('\n', at) - at);
    };
    // The points come from whole pixels: A4 at 150 dpi is 1240 x 1754, and 1240 * 72 / 150 =
    // 595.2, 1754 * 72 / 150 = 841.92. Landscape swaps the two.
    EXPECT_NE(sizeLine("Page    1 size:").find(" 595.2 x 841.92 pts"), std::string::npos) << pages;
    EXPECT_NE(sizeLine("Page    2 size:").find(" 841.92 x 595.2 pts"), std::string::npos) << pages;
    EXPECT_NE(pages.find("Справочник"), std::string::npos) << "the title, in UTF-8";
    DeleteObject(font);
}

TEST_F(PdfDevice, RasterTwinShowsDrawingAndTextInsideTheMargin)
{
    HDC dc = CreatePdfDC(PathOf("twin.pdf"), 72);
    ASSERT_TRUE(SetPdfPageSizePixels(dc, 200, 100));
    ASSERT_TRUE(SetPdfPhysicalOffset(dc, 5)); // 14 pixels at 72 dpi
    const int offset = GetDeviceCaps(dc, PHYSICALOFFSETX);
    ASSERT_EQ(offset, 14);
    std::vector<CapturedPage> pages;
    // The sink keeps a reference to pages, so the vector has to outlive the job. Page numbers
    // start at 1, hence the comparison with the count before the new page is added.
    SetPdfRasterSink(dc, [&](int number, const PixelView& view) {
        EXPECT_EQ(number, static_cast<int>(pages.size()) + 1);
        CapturedPage page{view.Width, view.Height, {}};
        for (int y = 0; y < view.Height; ++y)
            page.Pixels.insert(page.Pixels.end(), view.Row(y), view.Row(y) + view.Width);
        pages.push_back(std::move(page));
    });
    HFONT font = ArialFont(-20);
    SelectObject(dc, font);
    // A COLORREF holds red in its low byte, so 0x0000FF here is the 0xFF0000 expected from the
    // captured page.
    HBRUSH red = CreateSolidBrush(0x0000FF);
    DOCINFO info;
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    const TRect box{10, 10, 30, 20};
    FillRect(dc, &box, red);
    SetBkMode(dc, TRANSPARENT);
    const AnsiString word = "Ж"_cp;
    TextOut(dc, 100, 20, word.data(), 1);
    // The text stays text: the page's pixels under it are still paper.
    int painted = 0;
    for (int y = 20; y < 45; ++y)
        for (int x = 100; x < 120; ++x)
            painted += GetPixel(dc, x, y) != 0xFFFFFFu;
    // Drawing coordinates start inside the margin, so GetPixel uses the same 100, 20 as TextOut,
    // without the offset. The letter shows up only in the page handed to the sink.
    EXPECT_EQ(painted, 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);

    ASSERT_EQ(pages.size(), 1u);
    const CapturedPage& page = pages[0];
    ASSERT_EQ(page.Width, 200);
    ASSERT_EQ(page.Height, 100);
    // The box covers 10 to 29 across and 10 to 19 down, as right and bottom are exclusive. With
    // the margin of 14 its corner pixels are 24, 24 and 43, 33, and the pixels just left and right
    // of it must be paper.
    EXPECT_EQ(page.At(offset + 10, offset + 10), 0xFF0000u) << "the box moved by the margin";
    EXPECT_EQ(page.At(offset + 29, offset + 19), 0xFF0000u);
    EXPECT_EQ(page.At(offset + 30, offset + 19), 0xFFFFFFu);
    EXPECT_EQ(page.At(offset + 9, offset + 10), 0xFFFFFFu);
    EXPECT_EQ(page.At(0, 0), 0xFFFFFFu) << "white paper";
    int dark = 0;
    for (int y = offset + 20; y < offset + 45; ++y)
        for (int x = offset + 100; x < offset + 120; ++x)
            dark += page.At(x, y) < 0x404040;
    EXPECT_GT(dark, 10) << "the letter is drawn in the twin";
    int strayDark = 0;
    // The sweep crosses the red box, but 0xFF0000 is numerically above 0x404040 and does not count
    // as dark. It ends five pixels short of the letter's origin.
    for (int y = 0; y < page.Height; ++y)
        for (int x = 0; x < offset + 95; ++x)
            strayDark += page.At(x, y) < 0x404040;
    EXPECT_EQ(strayDark, 0);

    // The drawing went into the file as a path, not as a picture of the page.
    std::ifstream file(PathOf("twin.pdf"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Searched in the raw bytes, so it relies on the dictionary of an image object being written
    // uncompressed with exactly this spacing.
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos);
    DeleteObject(red);
    DeleteObject(font);
}

TEST_F(PdfDevice, ClippedTextStaysInsideItsRectangleInTheTwin)
{
    HDC dc = CreatePdfDC(PathOf("clip.pdf"), 72);
    ASSERT_TRUE(SetPdfPageSizePixels(dc, 120, 60));
    std::vector<CapturedPage> pages;
    SetPdfRasterSink(dc, [&](int, const PixelView& view) {
        CapturedPage page{view.Width, view.Height, {}};
        for (int y = 0; y < view.Height; ++y)
            page.Pixels.insert(page.Pixels.end(), view.Row(y), view.Row(y) + view.Width);
        pages.push_back(std::move(page));
    });
    HFONT font = ArialFont(-40);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    DOCINFO info;
    StartDoc(dc, &info);
    StartPage(dc);
    // Four letters W at this height run far past x = 20, so without clipping the outside count
    // could not be zero.
    const TRect clip{0, 0, 20, 60};
    const AnsiString text = "WWWW";
    ExtTextOut(dc, 0, 5, ETO_CLIPPED, &clip, text.data(), 4, nullptr);
    EndPage(dc);
    EndDoc(dc);
    ASSERT_EQ(pages.size(), 1u);
    int inside = 0, outside = 0;
    // No margin is set here, so page pixels and clip coordinates agree. The right edge is
    // exclusive, which makes column 20 the first one that must stay clear. The inside count proves
    // that the text was drawn at all.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            (x < 20 ? inside : outside) += pages[0].At(x, y) < 0x808080;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    DeleteObject(font);
}
