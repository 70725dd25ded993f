#include "platform/gdi/pdf_device.h"

#include "tests/platform/gdi/pdf_test_support.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/paths.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/rop3.h"
#include "platform/gdi/text_out.h"
#include "platform/rtl/ansi_string.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

namespace {

using PdfVector = PdfTestFolder;

struct PdfPicture
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0xRRGGBB
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x] & 0xFFFFFF; }
};

std::uint32_t Bgr(COLORREF color)
{
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

// The largest difference of one colour channel.
int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

struct KeyPoint
{
    int X, Y;
    COLORREF Colour;
    const char* What;
};

// The twin has each key point's colour, and poppler's rendering of the file agrees with the twin.
void ExpectKeyPoints(const PdfPicture& twin, const PdfPicture& rendered, std::initializer_list<KeyPoint> points)
{
    for (const KeyPoint& p : points) {
        EXPECT_LE(ChannelDistance(twin.At(p.X, p.Y), Bgr(p.Colour)), 8) << "twin: " << p.What;
        EXPECT_LE(ChannelDistance(rendered.At(p.X, p.Y), twin.At(p.X, p.Y)), 64) << "pdf: " << p.What;
    }
}

// Pixels of a whose colour appears nowhere within one pixel of the same place in b: what differs
// beyond antialiasing and the renderers' rounding of edges.
int CountUnmatched(const PdfPicture& a, const PdfPicture& b)
{
    int unmatched = 0;
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) {
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    matched = bx >= 0 && by >= 0 && bx < b.Width && by < b.Height &&
                              ChannelDistance(a.At(x, y), b.At(bx, by)) <= 96;
                }
            unmatched += !matched;
        }
    return unmatched;
}

// The first page as poppler renders it, at dpi.
PdfPicture RenderWithPoppler(const std::string& pdf, int dpi)
{
    const std::string ppm = RunTool("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 '" + pdf + "'");
    PdfPicture picture;
    std::istringstream in(ppm);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture.Width >> picture.Height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255)
        return {};
    for (int i = 0; i < picture.Width * picture.Height; ++i) {
        unsigned char rgb[3];
        if (!in.read(reinterpret_cast<char*>(rgb), 3))
            return {};
        picture.Pixels.push_back(std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2]);
    }
    return picture;
}

// "pdfimages -list" rows as width x height of each picture in the file.
std::vector<std::pair<int, int>> ImageSizes(const std::string& pdf)
{
    std::istringstream list(RunTool("pdfimages -list '" + pdf + "'"));
    std::vector<std::pair<int, int>> sizes;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream row(line);
        int page = 0, number = 0, width = 0, height = 0;
        std::string type;
        if (row >> page >> number >> type >> width >> height && (type == "image" || type == "smask"))
            if (type == "image")
                sizes.emplace_back(width, height);
    }
    return sizes;
}

std::filesystem::path ProgramFolder()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

// Prints one page of size width x height pixels at dpi, drawn by draw(dc), into pdf; answers the
// raster twin's picture of it, which is also kept as "<twinName>1.png" beside the test program.
template <typename F>
PdfPicture PrintPage(const std::string& pdf, int dpi, int width, int height, const char* twinName, F draw)
{
    HDC dc = CreatePdfDC(pdf, dpi);
    EXPECT_TRUE(SetPdfPageSizePixels(dc, width, height));
    PdfPicture twin;
    const PdfPageSink keep = PngPageSink((ProgramFolder() / twinName).string());
    SetPdfRasterSink(dc, [&](int number, const PixelView& view) {
        keep(number, view);
        twin.Width = view.Width;
        twin.Height = view.Height;
        for (int y = 0; y < view.Height; ++y)
            twin.Pixels.insert(twin.Pixels.end(), view.Row(y), view.Row(y) + view.Width);
    });
    RunPdfPage(dc, draw);
    DeletePdfDC(dc);
    return twin;
}

// Keeps a picture as a PNG beside the test program, to be looked at; crop, when given, is the
// part to keep, in pixels at dpi.
void KeepForViewing(const std::string& pdf, const char* name, int dpi, const TRect& crop = {})
{
    std::string area;
    if (!(crop == TRect{}))
        area = " -x " + std::to_string(crop.Left) + " -y " + std::to_string(crop.Top) + " -W " +
               std::to_string(crop.Width()) + " -H " + std::to_string(crop.Height());
    RunTool("pdftoppm -png -singlefile -r " + std::to_string(dpi) + area + " '" + pdf + "' '" +
            (ProgramFolder() / name).string() + "'");
}

HBITMAP SmallPicture()
{
    // A four-colour flag with a diagonal, 40 x 30.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 40, 30);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const COLORREF colours[] = {0x2040C0, 0x30A030, 0xC08020, 0x00C0FF};
    for (int i = 0; i < 4; ++i) {
        HBRUSH brush = CreateSolidBrush(colours[i]);
        const TRect quarter{(i % 2) * 20, (i / 2) * 15, (i % 2) * 20 + 20, (i / 2) * 15 + 15};
        FillRect(memory, &quarter, brush);
        DeleteObject(brush);
    }
    MoveToEx(memory, 0, 0, nullptr);
    LineTo(memory, 40, 30);
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}

// A page of the kinds of drawing reports make, each honouring a piece of the DC's state.
void DrawReportPage(HDC dc)
{
    // A picture copied from a bitmap.
    HBITMAP picture = SmallPicture();
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(memory, picture);
    BitBlt(dc, 20, 20, 40, 30, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(picture);

    // Lines: thin, dashed with painted gaps, wide.
    MoveToEx(dc, 80, 20, nullptr);
    LineTo(dc, 280, 20);
    LineTo(dc, 280, 60);
    HPEN dashed = CreatePen(PS_DASH, 1, 0x800000);
    HGDIOBJ oldPen = SelectObject(dc, dashed);
    SetBkColor(dc, 0x80FFFF);
    MoveToEx(dc, 80, 40, nullptr);
    LineTo(dc, 260, 40);
    HPEN wide = CreatePen(PS_SOLID, 5, 0x0000C0);
    SelectObject(dc, wide);
    const TPoint zigzag[] = {{80, 90}, {130, 60}, {180, 90}, {230, 60}};
    Polyline(dc, zigzag, 4);

    // Shapes: a framed box, an ellipse with a hatched fill, a star.
    HPEN frame = CreatePen(PS_SOLID, 3, 0x600000);
    SelectObject(dc, frame);
    HBRUSH green = CreateSolidBrush(0x80E080);
    HGDIOBJ oldBrush = SelectObject(dc, green);
    Rectangle(dc, 300, 20, 400, 80);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, 0x0000FF);
    SelectObject(dc, hatch);
    SetBkColor(dc, 0xE0FFFF);
    Ellipse(dc, 420, 20, 560, 100);
    SelectObject(dc, green);
    SetPolyFillMode(dc, ALTERNATE);
    const TPoint star[] = {{60, 200}, {90, 110}, {120, 200}, {40, 145}, {140, 145}};
    Polygon(dc, star, 5);

    // A hatched fill, transparent between the lines over a grey ground, and a pattern blit of the
    // same brush beside it, which paints its gaps whatever the mode.
    HBRUSH grey = CreateSolidBrush(0xD0D0D0);
    const TRect ground{160, 120, 260, 220};
    FillRect(dc, &ground, grey);
    DeleteObject(grey);
    HBRUSH cross = CreateHatchBrush(HS_CROSS, 0x008000);
    SetBkMode(dc, TRANSPARENT);
    const TRect hatched{160, 120, 260, 200};
    FillRect(dc, &hatched, cross);
    SelectObject(dc, cross);
    PatBlt(dc, 160, 200, 100, 20, PATCOPY);
    SetBkMode(dc, OPAQUE);

    // A clipped drawing: only the part inside the clip shows.
    SaveDC(dc);
    IntersectClipRect(dc, 300, 120, 380, 170);
    HBRUSH red = CreateSolidBrush(0x2020E0);
    SelectObject(dc, red);
    Ellipse(dc, 280, 100, 420, 220);
    RestoreDC(dc, -1);

    // Moved origins: the box is drawn at logical (0, 0).
    SetViewportOrgEx(dc, 450, 150, nullptr);
    SetWindowOrgEx(dc, 10, 10, nullptr);
    SelectObject(dc, green);
    Rectangle(dc, 10, 10, 90, 50);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);

    // A line of text on an opaque background.
    LOGFONT logFont;
    logFont.lfHeight = -24;
    std::strcpy(logFont.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&logFont);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkColor(dc, 0xC0FFFF);
    const AnsiString total = "Итого: 42"_cp;
    TextOut(dc, 40, 230, total.data(), static_cast<int>(total.size()));

    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    for (HGDIOBJ object : {HGDIOBJ(dashed), HGDIOBJ(wide), HGDIOBJ(frame), HGDIOBJ(green), HGDIOBJ(hatch),
                           HGDIOBJ(cross), HGDIOBJ(red), HGDIOBJ(font)})
        DeleteObject(object);
}

TEST_F(PdfVector, AReportPageIsPathsAndTextThatMatchTheRasterTwin)
{
    if (!HasTool("pdftoppm") || !HasTool("pdfimages") || !HasTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const std::string pdf = PathOf("report.pdf");
    constexpr int kDpi = 150;
    const PdfPicture twin = PrintPage(pdf, kDpi, 600, 280, "pdf_vector_report_twin", DrawReportPage);
    KeepForViewing(pdf, "pdf_vector_report", kDpi);
    // Four times closer: the lines, the hatch and the glyphs stay sharp.
    KeepForViewing(pdf, "pdf_vector_report_zoomed", kDpi * 4, {1150, 40, 2400, 800});

    // Paths, not a picture of the page: the one image is the copied bitmap.
    std::map<std::string, int> counts = WordCounts(InflatedStreams(pdf));
    for (const char* op : {"re", "m", "l", "c", "f", "S"})
        EXPECT_GT(counts[op], 0) << "no " << op;
    const auto images = ImageSizes(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0], std::make_pair(40, 30));
    EXPECT_NE(RunTool("pdftotext '" + pdf + "' -").find("Итого: 42"), std::string::npos);

    // Poppler's rendering agrees with the twin at the key points and nearly everywhere else.
    const PdfPicture rendered = RenderWithPoppler(pdf, kDpi);
    ASSERT_EQ(rendered.Width, twin.Width);
    ASSERT_EQ(rendered.Height, twin.Height);
    ExpectKeyPoints(twin, rendered, {
        {25, 25, 0x2040C0, "the bitmap's first quarter"},
        {57, 37, 0x00C0FF, "the bitmap's last quarter"},
        {150, 20, 0x000000, "the thin line"},
        {280, 50, 0x000000, "the thin line's turn down"},
        {281, 50, 0xFFFFFF, "paper beside the thin line"},
        {130, 62, 0x0000C0, "the wide line"},
        {301, 50, 0x600000, "the box's frame"},
        {350, 50, 0x80E080, "the box's fill"},
        {480, 40, 0x0000FF, "the ellipse's hatch line"},
        {480, 44, 0xE0FFFF, "the hatch's opaque gap"},
        {90, 160, 0xFFFFFF, "the star's middle, left empty by alternate filling"},
        {160, 125, 0x008000, "the transparent hatch's line"},
        {165, 125, 0xD0D0D0, "the transparent hatch's gap"},
        {165, 205, 0xE0FFFF, "the pattern blit's painted gap"},
        {340, 150, 0x2020E0, "the clipped ellipse inside the clip"},
        {340, 185, 0xFFFFFF, "the clipped ellipse beyond the clip"},
        {470, 170, 0x80E080, "the box drawn through moved origins"},
        {441, 140, 0xFFFFFF, "no box at its logical place"},
    });
    EXPECT_LT(CountUnmatched(twin, rendered), twin.Width * twin.Height / 500)
        << "more than antialiased edges differ";
}

} // namespace

namespace {

// Over a striped background: an XOR rectangle, which must be composed from what lies beneath, and
// a region fill, which is drawn alone and lets the stripes show around it.
void DrawRasterMixes(HDC dc)
{
    HBRUSH blue = CreateSolidBrush(0xC08040);
    HBRUSH yellow = CreateSolidBrush(0x40E0F0);
    for (int y = 0; y < 200; y += 20) {
        const TRect stripe{0, y, 300, y + 10};
        FillRect(dc, &stripe, y % 40 ? yellow : blue);
    }
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, 50, 30, 150, 90);
    SetROP2(dc, R2_COPYPEN);
    HRGN region = CreateEllipticRgn(180, 40, 280, 160);
    HBRUSH red = CreateSolidBrush(0x2020D0);
    FillRgn(dc, region, red);
    for (HGDIOBJ object : {HGDIOBJ(blue), HGDIOBJ(yellow), HGDIOBJ(region), HGDIOBJ(red)})
        DeleteObject(object);
}

} // namespace

TEST_F(PdfVector, RasterMixesBecomeImagesOfTheirOwnRectangleOnly)
{
    if (!HasTool("pdftoppm") || !HasTool("pdfimages"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const std::string pdf = PathOf("mixes.pdf");
    constexpr int kDpi = 72;
    const PdfPicture twin = PrintPage(pdf, kDpi, 300, 200, "pdf_vector_mixes_twin", DrawRasterMixes);
    KeepForViewing(pdf, "pdf_vector_mixes", kDpi);

    const auto images = ImageSizes(pdf);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0], std::make_pair(100, 60)) << "the XOR rectangle";
    EXPECT_EQ(images[1], std::make_pair(100, 120)) << "the region's bounds";

    const PdfPicture rendered = RenderWithPoppler(pdf, kDpi);
    ASSERT_EQ(rendered.Width, twin.Width);
    ExpectKeyPoints(twin, rendered, {
        {100, 35, 0x000000, "the XOR over paper"},
        {100, 45, ~COLORREF(0xC08040) & 0xFFFFFF, "the XOR over a blue stripe"},
        {100, 65, ~COLORREF(0x40E0F0) & 0xFFFFFF, "the XOR over a yellow stripe"},
        {40, 45, 0xC08040, "the stripe beside the XOR"},
        {230, 100, 0x2020D0, "the region's middle"},
        {182, 42, 0xC08040, "a stripe showing at the region's corner"},
        {182, 52, 0xFFFFFF, "paper showing at the region's corner"},
    });
    EXPECT_LT(CountUnmatched(twin, rendered), twin.Width * twin.Height / 500);
}

namespace {

// A picture of four colours stretched over stripes, once whole and once clipped by an ellipse.
void DrawStretchedPictures(HDC dc)
{
    HBRUSH blue = CreateSolidBrush(0xC08040);
    for (int y = 0; y < 200; y += 20) {
        const TRect stripe{0, y, 300, y + 10};
        FillRect(dc, &stripe, blue);
    }
    HDC source = CreateCompatibleDC(dc);
    HBITMAP picture = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ old = SelectObject(source, picture);
    SetPixel(source, 0, 0, 0x0000FF);
    SetPixel(source, 1, 0, 0x00FF00);
    SetPixel(source, 0, 1, 0xFF0000);
    SetPixel(source, 1, 1, 0x000000);
    StretchBlt(dc, 20, 20, 100, 100, source, 0, 0, 2, 2, SRCCOPY);
    HRGN ellipse = CreateEllipticRgn(160, 20, 280, 140);
    SelectClipRgn(dc, ellipse);
    StretchBlt(dc, 160, 20, 120, 120, source, 0, 0, 2, 2, SRCCOPY);
    SelectClipRgn(dc, nullptr);
    SelectObject(source, old);
    for (HGDIOBJ object : {HGDIOBJ(blue), HGDIOBJ(picture), HGDIOBJ(ellipse)})
        DeleteObject(object);
    DeleteDC(source);
}

} // namespace

// An enlarged copy of a whole picture is the picture itself in the file, placed by its matrix.
TEST_F(PdfVector, AStretchedPictureIsItsOwnPixelsPlacedOverItsRectangleAndAClippedOneShowsWhatLiesOutsideItsClip)
{
    if (!HasTool("pdftoppm") || !HasTool("pdfimages"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const std::string pdf = PathOf("pictures.pdf");
    constexpr int kDpi = 72;
    const PdfPicture twin = PrintPage(pdf, kDpi, 300, 200, "pdf_vector_pictures_twin", DrawStretchedPictures);
    KeepForViewing(pdf, "pdf_vector_pictures", kDpi);
    const auto images = ImageSizes(pdf);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0], std::make_pair(2, 2)) << "the whole picture";
    EXPECT_EQ(images[1], std::make_pair(2, 2)) << "the clipped picture";
    const PdfPicture rendered = RenderWithPoppler(pdf, kDpi);
    ASSERT_EQ(rendered.Width, twin.Width);
    ExpectKeyPoints(twin, rendered, {
        {45, 45, 0x0000FF, "the picture's red quarter"},
        {95, 95, 0x000000, "the picture's black quarter, over a stripe"},
        {22, 22, 0x0000FF, "the picture's top left corner"},
        {117, 117, 0x000000, "the picture's bottom right corner"},
        {67, 22, 0x0000FF, "left of the picture's middle"},
        {72, 22, 0x00FF00, "right of the picture's middle"},
        {22, 72, 0xFF0000, "below the picture's middle"},
        {17, 25, 0xC08040, "a stripe left of the picture"},
        {122, 25, 0xC08040, "a stripe right of the picture"},
        {200, 60, 0x0000FF, "the clipped picture inside its ellipse"},
        {163, 33, 0xFFFFFF, "paper at the ellipse's corner"},
        {163, 23, 0xC08040, "a stripe at the ellipse's corner"},
    });
    EXPECT_LT(CountUnmatched(twin, rendered), twin.Width * twin.Height / 500);
}

// Only a copy a scaled image shows as the blit does becomes the picture itself; the others stay
// images of what the blit drew on the page.
TEST_F(PdfVector, OnlyAnEnlargingPlainCopyOfAWholePictureIsPlacedAtThePicturesOwnSize)
{
    if (!HasTool("pdfimages"))
        GTEST_SKIP() << "poppler-utils are not installed";
    struct Case
    {
        const char* What;
        int Width, Height;     // the destination
        int SourceX, SourceWidth, SourceHeight;
        int StretchMode;
        DWORD Rop;
        std::pair<int, int> Image;
    };
    const Case cases[] = {
        {"enlarged", 64, 48, 0, 8, 6, COLORONCOLOR, SRCCOPY, {8, 6}},
        {"enlarged under the default mode", 64, 48, 0, 8, 6, BLACKONWHITE, SRCCOPY, {8, 6}},
        {"at its own size", 8, 6, 0, 8, 6, HALFTONE, SRCCOPY, {8, 6}},
        {"shrunk", 4, 3, 0, 8, 6, COLORONCOLOR, SRCCOPY, {4, 3}},
        {"enlarged smoothly", 64, 48, 0, 8, 6, HALFTONE, SRCCOPY, {64, 48}},
        {"mirrored", -64, 48, 0, 8, 6, COLORONCOLOR, SRCCOPY, {64, 48}},
        {"partly outside its picture", 64, 48, 4, 8, 6, COLORONCOLOR, SRCCOPY, {64, 48}},
        {"inverted", 64, 48, 0, 8, 6, COLORONCOLOR, NOTSRCCOPY, {64, 48}},
    };
    for (const Case& c : cases) {
        const std::string pdf = PathOf("placed.pdf");
        HDC dc = CreatePdfDC(pdf, 72);
        ASSERT_TRUE(SetPdfPageSizePixels(dc, 200, 100));
        RunPdfPage(dc, [&](HDC page) {
            HDC source = CreateCompatibleDC(page);
            HBITMAP picture = CreateCompatibleBitmap(page, 8, 6);
            HGDIOBJ old = SelectObject(source, picture);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x)
                    SetPixel(source, x, y, RGB(x * 30, y * 40, 200));
            SetStretchBltMode(page, c.StretchMode);
            StretchBlt(page, c.Width < 0 ? 100 : 20, 20, c.Width, c.Height, source, c.SourceX, 0, c.SourceWidth,
                       c.SourceHeight, c.Rop);
            SelectObject(source, old);
            DeleteObject(picture);
            DeleteDC(source);
        });
        DeletePdfDC(dc);
        const auto images = ImageSizes(pdf);
        ASSERT_EQ(images.size(), 1u) << c.What;
        EXPECT_EQ(images[0], c.Image) << c.What;
    }
}

namespace {

// Text with what the pixel path paints around its glyphs: an opaque rectangle, underline and
// strike-out, a keyboard prefix, and an opaque rectangle with no text at all (a quick fill).
void DrawDecoratedText(HDC dc)
{
    LOGFONT logFont;
    logFont.lfHeight = -20;
    logFont.lfUnderline = 1;
    logFont.lfStrikeOut = 1;
    std::strcpy(logFont.lfFaceName, "Arial");
    HFONT lined = CreateFontIndirect(&logFont);
    HGDIOBJ old = SelectObject(dc, lined);
    SetBkColor(dc, 0xA0FFFF);
    const TRect band{10, 10, 290, 40};
    const AnsiString heading = "Отчёт"_cp;
    ExtTextOut(dc, 20, 12, ETO_OPAQUE, &band, heading.data(), static_cast<UINT>(heading.size()), nullptr);
    logFont.lfUnderline = logFont.lfStrikeOut = 0;
    HFONT plain = CreateFontIndirect(&logFont);
    SelectObject(dc, plain);
    SetBkMode(dc, TRANSPARENT);
    TRect menu{20, 60, 200, 90};
    const AnsiString print = "&Печать"_cp;
    DrawText(dc, print.data(), static_cast<int>(print.size()), &menu, DT_LEFT | DT_SINGLELINE);
    SetBkColor(dc, 0x404040);
    const TRect fill{10, 100, 290, 110};
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &fill, "", 0, nullptr);
    SelectObject(dc, old);
    DeleteObject(lined);
    DeleteObject(plain);
}

// The first row at or below top, in column x, where the picture is darker than 0x808080.
int FirstDarkRow(const PdfPicture& picture, int x, int top)
{
    for (int y = top; y < picture.Height; ++y)
        if ((picture.At(x, y) & 0xFF) < 0x80)
            return y;
    return -1;
}

} // namespace

TEST_F(PdfVector, TextKeepsItsBackgroundsAndLinesAroundRealGlyphs)
{
    if (!HasTool("pdftoppm") || !HasTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const std::string pdf = PathOf("text.pdf");
    constexpr int kDpi = 96;
    const PdfPicture twin = PrintPage(pdf, kDpi, 300, 120, "pdf_vector_text_twin", DrawDecoratedText);
    KeepForViewing(pdf, "pdf_vector_text", kDpi);
    const std::string text = RunTool("pdftotext '" + pdf + "' -");
    EXPECT_NE(text.find("Отчёт"), std::string::npos) << text;
    EXPECT_NE(text.find("Печать"), std::string::npos) << text;
    EXPECT_EQ(text.find('&'), std::string::npos) << "the prefix mark is not text";

    const PdfPicture rendered = RenderWithPoppler(pdf, kDpi);
    ASSERT_EQ(rendered.Width, twin.Width);
    for (const auto& [x, y, what] : {std::tuple{280, 15, "the opaque band beyond the text"},
                                     std::tuple{150, 105, "the quick fill"}, std::tuple{150, 80, "paper"}})
        EXPECT_LE(ChannelDistance(rendered.At(x, y), twin.At(x, y)), 16) << what;
    // The lines run where the twin has them: under "Отчёт" past its last glyph's stem, across it,
    // and under the prefixed first letter only.
    for (const auto& [x, top, what] : {std::tuple{22, 26, "the underline"}, std::tuple{22, 12, "the strike-out"},
                                       std::tuple{23, 70, "the prefix underline"}}) {
        const int expected = FirstDarkRow(twin, x, top);
        ASSERT_GE(expected, 0) << what;
        EXPECT_NEAR(FirstDarkRow(rendered, x, top), expected, 1) << what;
    }
    EXPECT_LT(CountUnmatched(twin, rendered), twin.Width * twin.Height / 200);
}

namespace {

// Shapes inside paths: a rectangle only stroked (its green brush must not fill it), an ellipse
// filled without a pen, a triangle stroked and filled, and an ellipse made the clip of a wide fill.
void DrawPaths(HDC dc)
{
    HBRUSH green = CreateSolidBrush(0x00A000);
    HBRUSH red = CreateSolidBrush(0x2020D0);
    HBRUSH yellow = CreateSolidBrush(0x40E0F0);
    HBRUSH blue = CreateSolidBrush(0xC08040);
    HPEN navy = CreatePen(PS_SOLID, 3, 0x800000);
    SelectObject(dc, green);
    BeginPath(dc);
    Rectangle(dc, 20, 20, 100, 80);
    EndPath(dc);
    StrokePath(dc);

    SelectObject(dc, red);
    SelectObject(dc, GetStockObject(NULL_PEN));
    BeginPath(dc);
    Ellipse(dc, 120, 20, 200, 100);
    EndPath(dc);
    FillPath(dc);

    SelectObject(dc, yellow);
    SelectObject(dc, navy);
    BeginPath(dc);
    MoveToEx(dc, 220, 90, nullptr);
    LineTo(dc, 255, 20);
    LineTo(dc, 290, 90);
    CloseFigure(dc);
    EndPath(dc);
    StrokeAndFillPath(dc);

    BeginPath(dc);
    Ellipse(dc, 20, 110, 120, 190);
    EndPath(dc);
    SelectClipPath(dc, RGN_COPY);
    const TRect wide{0, 100, 150, 200};
    FillRect(dc, &wide, blue);
    SelectClipRgn(dc, nullptr);

    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ object : {HGDIOBJ(green), HGDIOBJ(red), HGDIOBJ(yellow), HGDIOBJ(blue), HGDIOBJ(navy)})
        DeleteObject(object);
}

} // namespace

TEST_F(PdfVector, ShapesInAPathAreStrokedFilledAndClippedAsThePath)
{
    if (!HasTool("pdftoppm") || !HasTool("pdfimages"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const std::string pdf = PathOf("paths.pdf");
    constexpr int kDpi = 72;
    const PdfPicture twin = PrintPage(pdf, kDpi, 300, 200, "pdf_vector_paths_twin", DrawPaths);
    KeepForViewing(pdf, "pdf_vector_paths", kDpi);
    EXPECT_TRUE(ImageSizes(pdf).empty()) << "paths are drawn as paths, not pictures";
    const PdfPicture rendered = RenderWithPoppler(pdf, kDpi);
    ASSERT_EQ(rendered.Width, twin.Width);
    ASSERT_EQ(rendered.Height, twin.Height);
    ExpectKeyPoints(twin, rendered, {
        {20, 50, 0x000000, "the stroked rectangle's left edge"},
        {60, 50, 0xFFFFFF, "the stroked rectangle left empty"},
        {160, 60, 0x2020D0, "the filled ellipse"},
        {255, 70, 0x40E0F0, "the filled triangle"},
        {70, 150, 0xC08040, "the fill inside the clip path"},
        {24, 114, 0xFFFFFF, "the fill beyond the clip path's corner"},
        {135, 150, 0xFFFFFF, "the fill beyond the clip path's side"},
    });
    EXPECT_LT(CountUnmatched(twin, rendered), twin.Width * twin.Height / 500) << "more than antialiased edges differ";
}

namespace {

// A row of three boxes as a report prints them, 40 pixels high: two lines whose descenders reach
// below the row and are clipped at it, a short line inside the third box, and beside the row a
// line without a clip whose descenders hang below the row's edge.
constexpr int kRowBottom = 60;
constexpr int kClippedRight = 390;

void DrawClippedRow(HDC dc)
{
    LOGFONT logFont;
    logFont.lfHeight = -40;
    std::strcpy(logFont.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&logFont);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const AnsiString first = "Ягодный"_cp, second = "gypsy", inside = "Ok", hanging = "gy";
    const TRect firstBox{10, 20, 190, kRowBottom}, secondBox{200, 20, kClippedRight, kRowBottom},
        thirdBox{400, 20, 500, kRowBottom};
    ExtTextOut(dc, 14, 20, ETO_CLIPPED, &firstBox, first.data(), UINT(first.size()), nullptr);
    ExtTextOut(dc, 204, 20, ETO_CLIPPED, &secondBox, second.data(), UINT(second.size()), nullptr);
    ExtTextOut(dc, 404, 20, ETO_CLIPPED, &thirdBox, inside.data(), UINT(inside.size()), nullptr);
    TextOut(dc, 520, 30, hanging.data(), int(hanging.size()));
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

int DarkPixels(const PdfPicture& picture, const TRect& area)
{
    int dark = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            dark += picture.At(x, y) < 0x808080;
    return dark;
}

} // namespace

TEST_F(PdfVector, LinesClippedAtOneRowShareOneClipAndAreCutAsEachAlone)
{
    if (!HasTool("pdftoppm") || !HasTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const std::string pdf = PathOf("row.pdf");
    constexpr int kDpi = 72;
    const PdfPicture twin = PrintPage(pdf, kDpi, 600, 100, "pdf_vector_row_twin", DrawClippedRow);
    KeepForViewing(pdf, "pdf_vector_row", kDpi * 4);
    const std::string text = RunTool("pdftotext '" + pdf + "' -");
    for (const char* word : {"Ягодный", "gypsy", "Ok", "gy"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;

    // The two clipped lines and the one inside its box go under one clip, and one call of text.
    EXPECT_EQ(WordCounts(InflatedStreams(pdf))["W"], 1);

    // Each is still cut at the row's edge, and the line without a clip is not.
    const PdfPicture rendered = RenderWithPoppler(pdf, kDpi);
    ASSERT_EQ(rendered.Width, twin.Width);
    for (const PdfPicture* picture : {&twin, &rendered}) {
        EXPECT_GT(DarkPixels(*picture, {10, kRowBottom - 6, kClippedRight, kRowBottom}), 0) << "descenders above the edge";
        EXPECT_EQ(DarkPixels(*picture, {0, kRowBottom, kClippedRight, 100}), 0) << "nothing below the clipped row";
        EXPECT_GT(DarkPixels(*picture, {515, kRowBottom + 2, 600, 100}), 0) << "the unclipped line's descenders";
    }
    EXPECT_LT(CountUnmatched(twin, rendered), twin.Width * twin.Height / 200);
}
