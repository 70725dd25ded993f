/*
 * Exercises the GDI+ entry points end to end and judges most results by reading raw 32-bit pixels
 * rather than by trusting the library's own getters. The fixture starts GDI and then GDI+ before a
 * test and undoes both afterwards, and its helper wraps a vector as a bitmap so that drawing lands
 * directly in memory the test can inspect. Free helpers carry bytes into and out of COM streams
 * and build a tiny BMP for the decoding tests. The PNG codec and the object count are shared by
 * the whole process, so a test has to delete what it creates and the fixture clears the codec.
 */
#include "platform/gdi/gdiplus.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh fixture, so the startup token is never carried from one test to the next.
// The object count checked in TearDown makes an undeleted brush, pen, graphics or bitmap fail the
// test that created it.
class Gdiplus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GDI comes up before GDI+ and goes down after it, because the tests use device contexts
        // and GDI bitmaps alongside GDI+ objects.
        InitializeGdi();
        std::uintptr_t token = 0;
        const GdiplusStartupInput input;
        // A fatal failure here skips the test body, but the framework still runs TearDown, which
        // then passes the initial zero token to the shutdown call.
        ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
        FToken = token;
    }
    void TearDown() override
    {
        GdiplusShutdown(FToken);
        // The codec is global state. Without this reset, a test that installs one would make later
        // tests list a second encoder and decode streams that they expect to be refused.
        SetGdiplusPngCodec({}, {});
        EXPECT_EQ(GdiplusObjectCount(), 0) << "a test left GDI+ objects behind";
        FinalizeGdi();
    }

    // A bitmap over pixels the test owns, so results are read straight from the array.
    GpBitmap* Bitmap(std::vector<std::uint32_t>& pixels, int width, int height,
                     PixelFormat format = PixelFormat32bppPARGB)
    {
        // The vector is sized before its address is taken, and new elements are zero, so a fresh
        // bitmap starts as transparent black. From here on the bitmap points into the vector:
        // growing it could move the storage and leave the bitmap on freed memory. Tests that fill
        // the pixels later therefore assign exactly width times height values.
        pixels.resize(static_cast<std::size_t>(width) * height);
        GpBitmap* bitmap = nullptr;
        // The stride is width times four because the helper is for 32-bit formats only, with no
        // padding between rows. That is why tests can find a pixel at y * width + x.
        EXPECT_EQ(GdipCreateBitmapFromScan0(width, height, width * 4, format,
                                            reinterpret_cast<BYTE*>(pixels.data()), &bitmap),
                  Ok);
        return bitmap;
    }

    // Stays zero until startup has succeeded.
    std::uintptr_t FToken = 0;
};

// Lets the test read a stream's bytes back after GDI+ wrote them.
std::vector<std::uint8_t> StreamBytes(IStream* stream)
{
    // The handle still belongs to the stream, so it is neither freed here nor usable after the
    // stream's last release. Callers must fetch the bytes before they release the stream.
    HGLOBAL memory = nullptr;
    EXPECT_EQ(GetHGlobalFromStream(stream, &memory), S_OK);
    // The length is that of the memory block and does not depend on the stream's current position,
    // so no seek is needed after a write.
    std::vector<std::uint8_t> bytes(GlobalSize(memory));
    if (!bytes.empty()) {
        std::memcpy(bytes.data(), GlobalLock(memory), bytes.size());
        GlobalUnlock(memory);
    }
    return bytes;
}

IStream* StreamOver(const std::vector<std::uint8_t>& bytes)
{
    // Copies the bytes into a new block, so the vector may go away as soon as this returns. A
    // movable block has to be locked to get an address and unlocked again afterwards.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, which frees it on the last release. The caller therefore
    // owns just the stream and must not free the memory itself.
    EXPECT_EQ(CreateStreamOnHGlobal(memory, TRUE, &stream), S_OK);
    return stream;
}

// Writes the low byte first, as BMP headers require, whatever the byte order of the machine. Bits
// above the sixteenth are dropped.
void PutU16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// The low half goes first, so 54 becomes the bytes 36 00 00 00 in hexadecimal.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// A 2 x 2 24-bit bottom-up BMP: top row red, blue; bottom row green, white.
std::vector<std::uint8_t> TinyBmp()
{
    // The result is 70 bytes: a 14-byte file header, a 40-byte info header and 16 bytes of rows.
    // Each row holds 2 pixels of 3 bytes, which is 6, padded to 8. Tests below change bytes at
    // fixed offsets, so the order of these pushes matters.
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    PutU32(b, 14 + 40 + 16); // file size
    PutU32(b, 0);            // reserved
    PutU32(b, 14 + 40);      // offset of the rows
    PutU32(b, 40);           // header size
    PutU32(b, 2);            // width
    PutU32(b, 2);            // height, bottom-up
    PutU16(b, 1);            // planes
    PutU16(b, 24);           // bits per pixel
    PutU32(b, 0);            // BI_RGB
    PutU32(b, 16);           // image bytes
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 0);
    // Bottom row first, blue-green-red bytes, padded to 4.
    for (std::uint8_t v : {0, 255, 0, 255, 255, 255, 0, 0})
        b.push_back(v);
    // The top row comes last in the file: 0, 0, 255 is red and 255, 0, 0 is blue, followed by two
    // padding bytes.
    for (std::uint8_t v : {0, 0, 255, 255, 0, 0, 0, 0})
        b.push_back(v);
    return b;
}

// The same picture as a decoder should deliver it, top row first and with full alpha. The rows are
// thus in the opposite order to the file. Being opaque, the values are the same in premultiplied
// and in straight alpha.
const std::vector<std::uint32_t> kTinyBmpPixels = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF};

} // namespace

TEST_F(Gdiplus, EveryEntryTheBindingAsksForIsFoundByName)
{
    // The binding gives up at the first missing name, so one gap would make GDI+ unavailable.
    const char* names[] = {
        "GdipAlloc", "GdipFree", "GdiplusStartup", "GdiplusShutdown", "GdipCloneBrush", "GdipDeleteBrush",
        "GdipGetBrushType", "GdipCreateSolidFill", "GdipSetSolidFillColor", "GdipGetSolidFillColor",
        "GdipCreateLineBrushFromRectI", "GdipGetLineRectI", "GdipSetLineColors", "GdipGetLineColors",
        "GdipSetLineWrapMode", "GdipGetLineWrapMode", "GdipCreateHatchBrush", "GdipGetHatchStyle",
        "GdipGetHatchForegroundColor", "GdipGetHatchBackgroundColor", "GdipCreatePen1", "GdipCreatePen2",
        "GdipClonePen", "GdipDeletePen", "GdipGetPenFillType", "GdipSetPenBrushFill", "GdipGetPenBrushFill",
        "GdipSetPenColor", "GdipGetPenColor", "GdipSetPenMode", "GdipGetPenMode", "GdipSetPenWidth",
        "GdipGetPenWidth", "GdipCreateFromHDC", "GdipDeleteGraphics", "GdipGetDC", "GdipReleaseDC",
        "GdipGraphicsClear", "GdipDrawLineI", "GdipFillRectangleI", "GdipDrawArcI", "GdipDrawBezierI",
        "GdipDrawRectangleI", "GdipDrawEllipseI", "GdipDrawPieI", "GdipDrawPolygonI", "GdipDrawCurve2I",
        "GdipDrawClosedCurve2I", "GdipFillPolygonI", "GdipFillEllipseI", "GdipFillPieI", "GdipFillClosedCurveI",
        "GdipLoadImageFromStream", "GdipCreateBitmapFromFile", "GdipCreateBitmapFromStream",
        "GdipCreateBitmapFromStreamICM", "GdipCreateHBITMAPFromBitmap", "GdipLoadImageFromFile",
        "GdipGetImageDimension", "GdipDrawImageRectI", "GdipDisposeImage", "GdipGetImageEncodersSize",
        "GdipGetImageEncoders", "GdipSaveImageToStream", "GdipCreateBitmapFromHBITMAP",
        "GdipGetEncoderParameterListSize", "GdipGetEncoderParameterList", "GdipCreateBitmapFromGdiDib",
        "GdipCreateBitmapFromScan0", "GdipBitmapLockBits", "GdipBitmapUnlockBits", "GdipDrawImageRectRectI",
        "GdipDrawImageRectRect", "GdipDrawImagePointRect", "GdipCloneImage", "GdipSetInterpolationMode",
        "GdipGetInterpolationMode", "GdipCreateCachedBitmap", "GdipDeleteCachedBitmap", "GdipDrawCachedBitmap",
        "GdipCreateBitmapFromGraphics", "GdipGetImageGraphicsContext", "GdipGetImageWidth", "GdipGetImageHeight",
        "GdipSetCompositingMode", "GdipGetCompositingMode", "GdipSetCompositingQuality",
        "GdipGetCompositingQuality", "GdipSetSmoothingMode", "GdipGetSmoothingMode", "GdipCloneBitmapAreaI",
        "GdipFillRectangle"};
    // The name is resolved through the runtime's own library functions, so this covers the lookup
    // path a binding would take and not just the linked functions.
    HMODULE module = LoadLibrary("gdiplus.dll");
    ASSERT_NE(module, nullptr);
    // The checks in the loop are non-fatal, so one run reports all missing names instead of
    // stopping at the first.
    for (const char* name : names)
        EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
    using CreateSolid = GpStatus (*)(ARGB, GpSolidFill**);
    // Calling through the looked-up address shows that it leads to a working function with this
    // signature. The brush is then deleted by a direct call, which succeeds only if both routes
    // share the same objects.
    auto create = reinterpret_cast<CreateSolid>(GetProcAddress(module, "GdipCreateSolidFill"));
    GpBrush* brush = nullptr;
    EXPECT_EQ(create(0xFF123456, &brush), Ok);
    EXPECT_EQ(GdipDeleteBrush(brush), Ok);
    FreeLibrary(module);
}

TEST_F(Gdiplus, StartupWantsVersionOne)
{
    std::uintptr_t token = 0;
    GdiplusStartupInput input;
    // Everything else in the input stays at its default, and the fixture has already started GDI+
    // with such a default input, so the version alone causes the refusal.
    input.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
    // The input still asks for version 2 here, so this status also shows that a missing token is
    // noticed before the version is judged. Neither call succeeds, so neither needs a matching
    // shutdown.
    EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
}

TEST_F(Gdiplus, LinearGradientModesColourPixelCentres)
{
    // Black to white over a 4 x 4 rectangle, sampled at pixel centres: t = 1/8, 3/8, 5/8, 7/8 give
    // 32, 96, 159, 223; the diagonals meet half way (128) at the other two corners.
    struct Case
    {
        // Expected grey levels at the four corners of the first 4 x 4 tile. For the forward
        // diagonal, the top left centre lies at (0.5 + 0.5) / 8 = 1/8, giving 32, and the top
        // right centre at (3.5 + 0.5) / 8 = 1/2, giving 128.
        int mode;
        std::uint8_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {LinearGradientModeHorizontal, 32, 223, 32, 223},
        {LinearGradientModeVertical, 32, 32, 223, 223},
        {LinearGradientModeForwardDiagonal, 32, 128, 128, 223},
        {LinearGradientModeBackwardDiagonal, 128, 32, 223, 128},
    };
    // Each mode gets its own bitmap, so pixels left by one mode cannot satisfy the checks of the
    // next.
    for (const Case& c : cases) {
        std::vector<std::uint32_t> pixels;
        GpBitmap* bitmap = Bitmap(pixels, 12, 4);
        GpGraphics* graphics = nullptr;
        ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &graphics), Ok);
        const GpRect rect{0, 0, 4, 4};
        GpBrush* brush = nullptr;
        ASSERT_EQ(GdipCreateLineBrushFromRectI(&rect, 0xFF000000, 0xFFFFFFFF, c.mode, WrapModeTile, &brush), Ok);
        // Twelve columns over a four-column brush: the brush repeats beyond its rectangle, every
        // four columns straight across and every eight along a diagonal.
        ASSERT_EQ(GdipFillRectangleI(graphics, brush, 0, 0, 12, 4), Ok);
        // Both end colours are grey, so the three colour channels are equal and the lowest byte
        // stands for the whole level. The 12 is the bitmap's width, not the brush's.
        const auto grey = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 12 + x] & 0xFF; };
        EXPECT_EQ(grey(0, 0), c.topLeft) << "mode " << c.mode;
        EXPECT_EQ(grey(3, 0), c.topRight) << "mode " << c.mode;
        EXPECT_EQ(grey(0, 3), c.bottomLeft) << "mode " << c.mode;
        EXPECT_EQ(grey(3, 3), c.bottomRight) << "mode " << c.mode;
        // A distance of eight columns suits all four modes: it is two periods of the horizontal
        // brush, one period of the diagonal ones, and makes no difference to the vertical one.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(pixels[y * 12 + x], pixels[y * 12 + x + 8]) << "mode " << c.mode << " at " << x << "," << y;
        // Both end colours are opaque, so interpolation must not lower the alpha.
        EXPECT_EQ(pixels[0] >> 24, 0xFFu);
        GdipDeleteBrush(brush);
        GdipDeleteGraphics(graphics);
        GdipDisposeImage(bitmap);
    }
}

TEST_F(Gdiplus, GradientWithAlphaBlendsOntoADcWithinItsOriginAndClip)
{
    // The bitmap is selected into the context before any drawing, since a new memory context has
    // only a minimal bitmap of its own.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(dc, 6, 2);
    SelectObject(dc, target);
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    const TRect all{0, 0, 6, 2};
    // The white background is painted before the origin and clip are set, so it covers the whole 6
    // x 2 target, including the pixels that must later prove untouched.
    FillRect(dc, &all, white);
    SetViewportOrgEx(dc, 1, 0, nullptr);        // graphics x 0 is device x 1
    IntersectClipRect(dc, 0, 0, 4, 1);          // logical: device columns 1..4 of row 0

    GpGraphics* graphics = nullptr;
    // The graphics is made after the origin and clip are in place, and the expected pixels show
    // that it honours both: x 0 lands on device column 1 and row 1 stays white.
    ASSERT_EQ(GdipCreateFromHDC(dc, &graphics), Ok);
    const GpRect rect{0, 0, 4, 1};
    GpBrush* brush = nullptr;
    ASSERT_EQ(GdipCreateLineBrushFromRectI(&rect, 0x00000000, 0xFF000000, LinearGradientModeHorizontal,
                                           WrapModeTile, &brush),
              Ok);
    // The rectangle is two rows high while the clip admits one, so the second row is there to be
    // cut off.
    ASSERT_EQ(GdipFillRectangleI(graphics, brush, 0, 0, 4, 2), Ok);
    // The clip is lifted before reading, because the checks below also look at pixels outside it.
    // The origin stays, which is why the leftmost device column is read as x = -1.
    SelectClipRgn(dc, nullptr);
    // Black at alpha 32, 96, 159, 223 over white.
    EXPECT_EQ(GetPixel(dc, -1, 0), 0xFFFFFFu) << "left of the origin is untouched";
    // Black over white leaves 255 minus the alpha: 255 - 32 = 223, or DF in hexadecimal, then 159,
    // 96 and 32 for the next three columns.
    EXPECT_EQ(GetPixel(dc, 0, 0), 0xDFDFDFu);
    EXPECT_EQ(GetPixel(dc, 1, 0), 0x9F9F9Fu);
    EXPECT_EQ(GetPixel(dc, 2, 0), 0x606060u);
    EXPECT_EQ(GetPixel(dc, 3, 0), 0x202020u);
    EXPECT_EQ(GetPixel(dc, 0, 1), 0xFFFFFFu) << "outside the clip";
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
    // The context goes before the bitmap, as a GDI bitmap should not be deleted while it is
    // selected into a context.
    DeleteDC(dc);
    DeleteObject(target);
    DeleteObject(white);
}

TEST(StretchedCellSource, TakesOnePixelFewerOnlyWhenStretching)
{
    struct Case
    {
        int source, destination, expected;
    };
    // Only a destination larger than the source costs a pixel; equal size and shrinking keep the
    // full source. A one-pixel source stays at 1, since going down to 0 would leave nothing to
    // draw.
    const Case cases[] = {{16, 32, 15}, {16, 16, 16}, {16, 8, 16}, {1, 5, 1}, {2, 3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(StretchedCellSource(c.source, c.destination), c.expected) << c.source << " -> " << c.destination;
}

TEST_F(Gdiplus, StretchedCellWithTheSmallerSourceShowsEveryPixelAndNothingBeyond)
{
    // An atlas row: a 16-pixel cell (grey levels 0..15) followed by a pixel of another part.
    std::vector<std::uint32_t> atlas;
    GpBitmap* source = Bitmap(atlas, 17, 1);
    // The column index sits in the red byte, so a result pixel tells which source column it came
    // from. The green byte stays zero throughout the cell.
    for (int x = 0; x < 16; ++x)
        atlas[x] = 0xFF000000u | std::uint32_t(x) << 16;
    // The neighbour is pure green, which no cell pixel contains, so even a small share of it
    // blended in by a filter shows up in the green byte.
    atlas[16] = 0xFF00FF00;

    struct Case
    {
        int interpolation;
        const char* name;
    };
    for (const Case& c : {Case{InterpolationModeNearestNeighbor, "nearest"},
                          Case{InterpolationModeHighQualityBicubic, "bicubic"}}) {
        std::vector<std::uint32_t> cache;
        GpBitmap* target = Bitmap(cache, 32, 1);
        GpGraphics* graphics = nullptr;
        ASSERT_EQ(GdipGetImageGraphicsContext(target, &graphics), Ok);
        GdipSetInterpolationMode(graphics, c.interpolation);
        // Source copy stores the filtered pixels as they are, so a result does not depend on what
        // the target held before.
        GdipSetCompositingMode(graphics, CompositingModeSourceCopy);
        // Yields 15 for a cell of 16 stretched to 32. The drawing call is given that width, while
        // the destination keeps its full 32 columns.
        const int width = StretchedCellSource(16, 32);
        ASSERT_EQ(GdipDrawImageRectRectI(graphics, source, 0, 0, 32, 1, 0, 0, width, 1, UnitPixel, nullptr,
                                         nullptr, nullptr),
                  Ok);
        for (std::uint32_t pixel : cache)
            EXPECT_EQ(pixel & 0xFF00u, 0u) << c.name << ": the neighbouring part leaked in";
        EXPECT_EQ(cache[0], atlas[0]) << c.name;
        // Exact columns are checked for nearest neighbour alone. The bicubic filter mixes several
        // source pixels, so for it only the first column and the absence of green are tested.
        if (c.interpolation == InterpolationModeNearestNeighbor) {
            EXPECT_EQ(cache[31], atlas[15]) << "the cell's last pixel lands on the last column";
            for (int x = 0; x < 32; ++x) {
                // Integer rounding of x * 15 / 32, with halves going up. Column 2 gives (60 + 32)
                // / 64 = 1, column 16 gives (480 + 32) / 64 = 8 for an exact 7.5, and column 31
                // gives (930 + 32) / 64 = 15, the last pixel of the cell.
                const int expected = (x * 15 * 2 + 32) / 64; // nearest of x * 15 / 32
                EXPECT_EQ(cache[x], atlas[expected]) << "column " << x;
            }
        }
        GdipDeleteGraphics(graphics);
        GdipDisposeImage(target);
    }

    // Without the smaller source the stretch reaches the neighbour on the far side.
    std::vector<std::uint32_t> cache;
    GpBitmap* target = Bitmap(cache, 32, 1);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(target, &graphics), Ok);
    GdipSetInterpolationMode(graphics, InterpolationModeNearestNeighbor);
    GdipSetCompositingMode(graphics, CompositingModeSourceCopy);
    // With the full width of 16, column 31 maps to 31 * 16 / 32 = 15.5, which rounds up to 16, the
    // green neighbour. This is the leak that the smaller source width prevents.
    ASSERT_EQ(GdipDrawImageRectRectI(graphics, source, 0, 0, 32, 1, 0, 0, 16, 1, UnitPixel, nullptr, nullptr,
                                     nullptr),
              Ok);
    EXPECT_EQ(cache[31], atlas[16]);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(target);
    GdipDisposeImage(source);
}

TEST_F(Gdiplus, OneToOneDrawCopiesAndSourceOverBlends)
{
    std::vector<std::uint32_t> sourcePixels;
    GpBitmap* source = Bitmap(sourcePixels, 2, 1);
    // Assigning as many values as the vector already holds keeps it in place, so the bitmap sees
    // the new pixels. The same pattern is used wherever a test fills pixels after calling Bitmap.
    sourcePixels = {0xFF102030, 0x80400000}; // opaque, and half-transparent premultiplied red
    std::vector<std::uint32_t> targetPixels;
    GpBitmap* target = Bitmap(targetPixels, 3, 1);
    targetPixels = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(target, &graphics), Ok);
    // No compositing mode is set, so this also fixes source-over as the default. The destination
    // starts at x = 1, which leaves the first target pixel as a control.
    ASSERT_EQ(GdipDrawImageRectRect(graphics, source, 1, 0, 2, 1, 0, 0, 2, 1, UnitPixel, nullptr, nullptr, nullptr),
              Ok);
    EXPECT_EQ(targetPixels[0], 0xFF0000FFu);
    EXPECT_EQ(targetPixels[1], 0xFF102030u);
    // Alpha 0x80 leaves 127 of 255 of the background: blue becomes 0x7F, the premultiplied red
    // 0x40 is added unscaled, and alpha is 128 + 127 = 255.
    EXPECT_EQ(targetPixels[2], 0xFF40007Fu);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(target);
    GdipDisposeImage(source);
}

TEST_F(Gdiplus, Scan0BitmapSharesTheCallersPixelsAndRoundTrips)
{
    std::vector<std::uint32_t> pixels;
    GpBitmap* bitmap = Bitmap(pixels, 3, 2);
    // The values cover opaque, half-transparent, fully transparent and partly transparent pixels,
    // so the conversions below meet each kind.
    pixels = {0xFF112233, 0x80402010, 0x00000000, 0xFFFFFFFF, 0x40404040, 0xFF000000};
    REAL width = 0, height = 0;
    ASSERT_EQ(GdipGetImageDimension(bitmap, &width, &height), Ok);
    EXPECT_EQ(width, 3.0f);
    EXPECT_EQ(height, 2.0f);

    // Drawing reaches the caller's memory.
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &graphics), Ok);
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(0xFF00FF00, &brush);
    ASSERT_EQ(GdipFillRectangleI(graphics, brush, 2, 1, 1, 1), Ok);
    // Pixel (2, 1) of a bitmap three wide is index 1 * 3 + 2 = 5.
    EXPECT_EQ(pixels[5], 0xFF00FF00u);

    // A GDI bitmap with background 0 keeps the premultiplied pixels as they are.
    HBITMAP hbitmap = nullptr;
    ASSERT_EQ(GdipCreateHBITMAPFromBitmap(bitmap, &hbitmap, 0), Ok);
    DIBSECTION section{};
    // The full size comes back only for a DIB section, which is what makes the pixel pointer read
    // from it below usable.
    ASSERT_EQ(GetObject(hbitmap, sizeof section, &section), int(sizeof section));
    const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    // Comparing index by index also shows that the rows of the GDI bitmap run top-down, like the
    // caller's array.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bits[i], pixels[i]) << i;

    // Back through the GDI bitmap: opaque, as GDI bitmaps carry no alpha.
    GpBitmap* back = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromHBITMAP(hbitmap, nullptr, &back), Ok);
    BitmapData data;
    ASSERT_EQ(GdipBitmapLockBits(back, nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
    EXPECT_EQ(static_cast<const std::uint32_t*>(data.Scan0)[0], 0xFF112233u);
    // Index 4 went in with alpha 0x40, so full alpha here shows that it was replaced on the way
    // back and not merely kept.
    EXPECT_EQ(static_cast<const std::uint32_t*>(data.Scan0)[4] >> 24, 0xFFu);
    // A bitmap allows one lock at a time. The first lock is still in force after this refusal, and
    // the same data is used to end it.
    EXPECT_EQ(GdipBitmapLockBits(back, nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), WrongState);
    EXPECT_EQ(GdipBitmapUnlockBits(back, &data), Ok);

    // Locking for writing in straight alpha converts both ways.
    const GpRect one{1, 0, 1, 1};
    ASSERT_EQ(GdipBitmapLockBits(bitmap, &one, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data),
              Ok);
    // Straight alpha undoes the premultiplication: 0x40 * 255 / 128 rounds to 0x80, 0x20 to 0x40
    // and 0x10 to 0x20, while the alpha stays 0x80.
    EXPECT_EQ(*static_cast<std::uint32_t*>(data.Scan0), 0x80804020u);
    *static_cast<std::uint32_t*>(data.Scan0) = 0x80FF0000;
    // The value written into the locked data is checked in the caller's array only after the
    // unlock, which converts it back: 255 * 128 / 255 = 128, so red FF becomes 80.
    ASSERT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
    EXPECT_EQ(pixels[1], 0x80800000u);

    GdipDisposeImage(back);
    DeleteObject(hbitmap);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(bitmap);
}

TEST_F(Gdiplus, Scan0RefusesWhatItCannotHold)
{
    std::vector<std::uint32_t> pixels(16);
    auto* scan0 = reinterpret_cast<BYTE*>(pixels.data());
    struct Case
    {
        int width, height, stride;
        PixelFormat format;
        GpStatus expected;
    };
    // Each row breaks one rule. Four pixels need 16 bytes, so a stride of 8 is too short and 18 is
    // no multiple of 4. In the last row the stride matches the width exactly (32768 * 4 = 131072),
    // so the size itself is what is refused.
    const Case cases[] = {
        {4, 4, 8, PixelFormat32bppPARGB, InvalidParameter},   // rows overlap
        {4, 4, 18, PixelFormat32bppPARGB, InvalidParameter},  // not whole pixels
        {4, 4, 16, 0x00021808, InvalidParameter},             // 24 bits: not kept here
        {0, 4, 16, PixelFormat32bppPARGB, InvalidParameter},
        {1 << 15, 1, 1 << 17, PixelFormat32bppPARGB, OutOfMemory},
    };
    for (const Case& c : cases) {
        // The output starts as a non-null dummy, so the null check below proves that a failing
        // call clears it rather than leaving it alone.
        GpBitmap* bitmap = reinterpret_cast<GpBitmap*>(1);
        EXPECT_EQ(GdipCreateBitmapFromScan0(c.width, c.height, c.stride, c.format, scan0, &bitmap), c.expected)
            << c.width << "x" << c.height << " stride " << c.stride;
        EXPECT_EQ(bitmap, nullptr);
    }
}

TEST_F(Gdiplus, BmpStreamsDecodeAndShortStreamsAreRefused)
{
    // Through a memory block and through the runtime's streams.
    IStream* stream = StreamOver(TinyBmp());
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromStream(stream, &bitmap), Ok);
    // The test gives up its reference before drawing, so the bitmap has to stay usable without the
    // caller's stream.
    stream->Release();
    std::vector<std::uint32_t> copy;
    GpBitmap* target = Bitmap(copy, 2, 2);
    GpGraphics* graphics = nullptr;
    GdipGetImageGraphicsContext(target, &graphics);
    // The target starts as transparent black and the picture is opaque, so the copy must equal the
    // decoded pixels exactly.
    ASSERT_EQ(GdipDrawImageRectI(graphics, bitmap, 0, 0, 2, 2), Ok);
    EXPECT_EQ(copy, kTinyBmpPixels);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(target);
    GdipDisposeImage(bitmap);

    TMemoryStream memory;
    const std::vector<std::uint8_t> bytes = TinyBmp();
    // Two stray bytes stand before the picture. A decoder that went back to position 0 would meet
    // them instead of the BMP signature.
    memory.WriteBuffer("xx", 2); // GDI+ reads from the stream's position
    memory.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
    memory.SetPosition(2);
    // The adapter is reference counted, so it is given up with Release and not with delete. The
    // stream it wraps is a local object that outlives the bitmap.
    auto* adapter = new TStreamAdapter(&memory);
    ASSERT_EQ(GdipCreateBitmapFromStream(adapter, &bitmap), Ok);
    adapter->Release();
    UINT width = 0;
    GdipGetImageWidth(bitmap, &width);
    EXPECT_EQ(width, 2u);
    GdipDisposeImage(bitmap);

    struct Case
    {
        std::vector<std::uint8_t> bytes;
        GpStatus expected;
        const char* what;
    };
    std::vector<std::uint8_t> truncated = TinyBmp();
    // Leaves 67 of 70 bytes: the headers are whole and promise 16 bytes of rows, but only 13
    // follow.
    truncated.resize(truncated.size() - 3);
    std::vector<std::uint8_t> huge = TinyBmp();
    // Bytes 18 to 21 hold the width, lowest byte first, so these two writes turn the 2 into a
    // number close to two thousand million.
    huge[18] = 0xFF; // width 0x7FFF00FF... through the top bytes
    huge[21] = 0x7F;
    // Thirteen times B is no BMP signature either, so InvalidParameter instead of
    // UnknownImageFormat shows that the length is checked before the format. A recognised BMP with
    // missing or impossible contents answers OutOfMemory.
    const Case cases[] = {
        {std::vector<std::uint8_t>(13, 'B'), InvalidParameter, "13 bytes hold no picture"},
        {{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, OutOfMemory, "14 bytes: a bitmap header only"},
        {std::vector<std::uint8_t>(20, 'x'), UnknownImageFormat, "neither BMP nor PNG"},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0, 0, 0}, UnknownImageFormat, "PNG, no codec"},
        {truncated, OutOfMemory, "rows cut short"},
        {huge, OutOfMemory, "width past every limit"},
    };
    // As with the refused bitmaps above, the output starts non-null, so each failure must also
    // reset it.
    for (const Case& c : cases) {
        IStream* s = StreamOver(c.bytes);
        GpBitmap* result = reinterpret_cast<GpBitmap*>(1);
        EXPECT_EQ(GdipCreateBitmapFromStream(s, &result), c.expected) << c.what;
        EXPECT_EQ(result, nullptr) << c.what;
        s->Release();
    }
}

TEST_F(Gdiplus, PngGoesThroughTheInstalledCodecAndIsListedAsAnEncoder)
{
    // Asks for the sizes first and then fetches the list into a buffer of that many bytes, as
    // callers of this pair have to. It is called before and after the codec is installed, to
    // compare the two lists.
    auto mimeTypes = [] {
        UINT count = 0, size = 0;
        EXPECT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
        // The size is in bytes and is not assumed to equal count times the record size, so the
        // buffer is raw bytes viewed as records.
        std::vector<std::uint8_t> buffer(size);
        auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
        EXPECT_EQ(GdipGetImageEncoders(count, size, codecs), Ok);
        std::vector<std::pair<std::u16string, CLSID>> found;
        // The names are copied into strings because the records live in the buffer, which is gone
        // once the lambda returns.
        for (UINT i = 0; i < count; ++i)
            found.emplace_back(codecs[i].MimeType, codecs[i].Clsid);
        return found;
    };
    EXPECT_EQ(mimeTypes().size(), 1u) << "BMP only while no PNG encoder is installed";

    // A stand-in codec: "PNG" signature, then width, height and the pixels as they are.
    SetGdiplusPngCodec(
        [](std::span<const std::uint8_t> bytes, GdiplusPixels& image) {
            // The length is checked in two stages: first the 16 header bytes, so that the
            // dimensions can be read, and later the pixels that those dimensions call for. Nothing
            // is copied from beyond the input.
            if (bytes.size() < 16)
                return false;
            // Byte 8 is the width and byte 9 the height, the layout the encoder below writes. One
            // byte each limits pictures in this format to 255 x 255, which is ample for the 2 x 1
            // picture used here.
            image.Width = bytes[8];
            image.Height = bytes[9];
            image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height, 0);
            if (bytes.size() < 16 + image.Pixels.size() * 4)
                return false;
            std::memcpy(image.Pixels.data(), bytes.data() + 16, image.Pixels.size() * 4);
            return true;
        },
        [](const GdiplusPixels& image, std::vector<std::uint8_t>& bytes) {
            bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, std::uint8_t(image.Width),
                     std::uint8_t(image.Height), 0, 0, 0, 0, 0, 0};
            const auto* p = reinterpret_cast<const std::uint8_t*>(image.Pixels.data());
            // Pixels are appended in memory order without conversion, so encoder and decoder agree
            // on one machine and every bit survives.
            bytes.insert(bytes.end(), p, p + image.Pixels.size() * 4);
            return true;
        });
    const auto types = mimeTypes();
    ASSERT_EQ(types.size(), 2u);
    // The PNG entry comes second, after BMP, so installing a codec does not shift the existing
    // entry.
    EXPECT_EQ(types[1].first, u"image/png");
    EXPECT_EQ(types[1].second, kPngEncoderClsid);

    std::vector<std::uint32_t> pixels;
    GpBitmap* bitmap = Bitmap(pixels, 2, 1);
    pixels = {0x80400000, 0xFF00FF00};
    IStream* out = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &out), S_OK);
    ASSERT_EQ(GdipSaveImageToStream(bitmap, out, &kPngEncoderClsid, nullptr), Ok);
    const std::vector<std::uint8_t> saved = StreamBytes(out);
    out->Release();
    // 16 header bytes plus 2 pixels of 4 bytes. The exact size shows that the installed encoder
    // wrote the stream and that nothing was added around its output.
    ASSERT_EQ(saved.size(), 24u);

    // The saved bytes go into a new stream, whose position is at the start, so the test need not
    // rewind the one that was written to.
    IStream* in = StreamOver(saved);
    GpBitmap* loaded = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromStream(in, &loaded), Ok);
    in->Release();
    std::vector<std::uint32_t> copy;
    GpBitmap* target = Bitmap(copy, 2, 1);
    GpGraphics* graphics = nullptr;
    GdipGetImageGraphicsContext(target, &graphics);
    GdipDrawImageRectI(graphics, loaded, 0, 0, 2, 1);
    // The half-transparent pixel survives unchanged because the target was transparent black:
    // source-over then adds nothing to the premultiplied source.
    EXPECT_EQ(copy, pixels);

    const CLSID unknown{1, 2, 3, {}};
    IStream* sink = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &sink);
    // Only failure is required here; which status an unknown encoder gives is left open.
    EXPECT_NE(GdipSaveImageToStream(bitmap, sink, &unknown, nullptr), Ok);
    sink->Release();
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(target);
    GdipDisposeImage(loaded);
    GdipDisposeImage(bitmap);
}

TEST_F(Gdiplus, BmpEncoderRoundTripsStraightAlpha)
{
    std::vector<std::uint32_t> pixels;
    GpBitmap* bitmap = Bitmap(pixels, 2, 2);
    // All four pixels are opaque, so premultiplied and straight values agree and no rounding can
    // blur the comparison.
    pixels = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
    IStream* out = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &out);
    ASSERT_EQ(GdipSaveImageToStream(bitmap, out, &kBmpEncoderClsid, nullptr), Ok);
    // Saving leaves the stream's position behind the written data. As decoding starts at the
    // current position, it must be set back first.
    out->Seek(0, STREAM_SEEK_SET, nullptr);
    GpBitmap* loaded = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromStream(out, &loaded), Ok);
    out->Release();
    GpBitmap* area = nullptr;
    // The 1 x 1 area at (1, 1) is index 1 * 2 + 1 = 3, the last pixel. A picture stored or read
    // upside down would give 0xFF445566 instead.
    ASSERT_EQ(GdipCloneBitmapAreaI(1, 1, 1, 1, PixelFormat32bppPARGB, loaded, &area), Ok);
    BitmapData data;
    ASSERT_EQ(GdipBitmapLockBits(area, nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
    EXPECT_EQ(*static_cast<const std::uint32_t*>(data.Scan0), 0xFFAABBCCu);
    GdipBitmapUnlockBits(area, &data);
    GdipDisposeImage(area);
    GdipDisposeImage(loaded);
    GdipDisposeImage(bitmap);
}

TEST_F(Gdiplus, BadHandlesAnswerInvalidParameterAndNeverThrow)
{
    // Two kinds of bad handle are prepared: a brush and an image that were real but are already
    // deleted, and a graphics and a pen whose addresses never were objects. The calls below must
    // turn them down without relying on what lies at those addresses.
    GpBrush* brush = nullptr;
    GdipCreateSolidFill(0xFF000000, &brush);
    ASSERT_EQ(GdipDeleteBrush(brush), Ok);
    std::vector<std::uint32_t> pixels;
    GpBitmap* image = Bitmap(pixels, 1, 1);
    ASSERT_EQ(GdipDisposeImage(image), Ok);
    GpGraphics* graphics = reinterpret_cast<GpGraphics*>(0x1234);
    GpPen* pen = reinterpret_cast<GpPen*>(0x5678);

    REAL w = 0, h = 0;
    ARGB colour = 0;
    GpImage* clone = nullptr;
    HBITMAP hbitmap = nullptr;
    GpGraphics* made = nullptr;
    // A braced list is evaluated from left to right, so the number in a failure message counts the
    // calls in this order from zero. An exception from any of them would fail the test before the
    // statuses are compared.
    const GpStatus statuses[] = {
        GdipDeleteBrush(brush),                                  // deleted twice
        GdipGetSolidFillColor(brush, &colour),
        GdipDisposeImage(image),                                  // disposed twice
        GdipGetImageDimension(image, &w, &h),
        GdipCloneImage(image, &clone),
        GdipCreateHBITMAPFromBitmap(image, &hbitmap, 0),
        GdipGetImageGraphicsContext(image, &made),
        GdipFillRectangleI(graphics, brush, 0, 0, 1, 1),
        GdipDrawImageRectRectI(graphics, image, 0, 0, 1, 1, 0, 0, 1, 1, UnitPixel, nullptr, nullptr, nullptr),
        GdipSetInterpolationMode(graphics, InterpolationModeNearestNeighbor),
        GdipDeleteGraphics(graphics),
        GdipDrawLineI(graphics, pen, 0, 0, 1, 1),
        GdipDeletePen(pen),
        GdipCreateBitmapFromStream(nullptr, &clone),
    };
    for (std::size_t i = 0; i < std::size(statuses); ++i)
        EXPECT_EQ(statuses[i], InvalidParameter) << "call " << i;
    // An unknown device context is the exception to the rule above: it answers OutOfMemory, not
    // InvalidParameter.
    EXPECT_EQ(GdipCreateFromHDC(reinterpret_cast<HDC>(0x777), &made), OutOfMemory);
    EXPECT_EQ(made, nullptr);
}

TEST_F(Gdiplus, ModesAreCheckedAndReadBack)
{
    std::vector<std::uint32_t> pixels;
    GpBitmap* bitmap = Bitmap(pixels, 1, 1);
    GpGraphics* graphics = nullptr;
    GdipGetImageGraphicsContext(bitmap, &graphics);
    int mode = -1;
    EXPECT_EQ(GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic), Ok);
    EXPECT_EQ(GdipGetInterpolationMode(graphics, &mode), Ok);
    // Comparing with the number and not the name also pins the value of the constant, here and for
    // the two modes below.
    EXPECT_EQ(mode, 7);
    // One above the highest accepted value of 7, so this tests the edge of the range. The
    // compositing modes end at 1 and are probed with 2 in the same way.
    EXPECT_EQ(GdipSetInterpolationMode(graphics, 8), InvalidParameter);
    EXPECT_EQ(GdipSetCompositingMode(graphics, CompositingModeSourceCopy), Ok);
    EXPECT_EQ(GdipGetCompositingMode(graphics, &mode), Ok);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(GdipSetCompositingMode(graphics, 2), InvalidParameter);
    EXPECT_EQ(GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias), Ok);
    EXPECT_EQ(GdipGetSmoothingMode(graphics, &mode), Ok);
    EXPECT_EQ(mode, 4);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(bitmap);
}

TEST_F(Gdiplus, BrushesAndPensKeepTheirSettingsThroughClones)
{
    const GpRect rect{1, 2, 3, 4};
    GpBrush* line = nullptr;
    ASSERT_EQ(GdipCreateLineBrushFromRectI(&rect, 0xFF010203, 0xFF040506, LinearGradientModeVertical,
                                           WrapModeTile, &line),
              Ok);
    GpBrush* copy = nullptr;
    ASSERT_EQ(GdipCloneBrush(line, &copy), Ok);
    // The original is deleted before the copy is questioned, so the answers below can come only
    // from a copy that holds its own settings.
    GdipDeleteBrush(line);
    int type = -1;
    EXPECT_EQ(GdipGetBrushType(copy, &type), Ok);
    EXPECT_EQ(type, BrushTypeLinearGradient);
    GpRect back{};
    ARGB colours[2] = {};
    EXPECT_EQ(GdipGetLineRectI(copy, &back), Ok);
    EXPECT_EQ(back.Height, 4);
    EXPECT_EQ(GdipGetLineColors(copy, colours), Ok);
    EXPECT_EQ(colours[1], 0xFF040506u);
    ARGB solid = 0;
    EXPECT_EQ(GdipGetSolidFillColor(copy, &solid), InvalidParameter) << "not a solid brush";
    // The gradient modes run from 0 to 3, so 4 is the first value out of range.
    EXPECT_EQ(GdipCreateLineBrushFromRectI(&rect, 0, 0, 4, WrapModeTile, &line), InvalidParameter);

    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen2(copy, 2.5f, UnitPixel, &pen), Ok);
    // The brush is deleted while the pen lives on. The pen still reports a gradient fill, so it
    // must have kept a brush of its own.
    GdipDeleteBrush(copy);
    EXPECT_EQ(GdipGetPenFillType(pen, &type), Ok);
    EXPECT_EQ(type, BrushTypeLinearGradient);
    // Setting a colour replaces the gradient with a solid fill, which is confirmed further down
    // when the clone's brush answers as a solid one.
    EXPECT_EQ(GdipSetPenColor(pen, 0xFF00FF00), Ok);
    GpPen* penCopy = nullptr;
    GdipClonePen(pen, &penCopy);
    GdipDeletePen(pen);
    ARGB colour = 0;
    REAL width = 0;
    EXPECT_EQ(GdipGetPenColor(penCopy, &colour), Ok);
    EXPECT_EQ(colour, 0xFF00FF00u);
    EXPECT_EQ(GdipGetPenWidth(penCopy, &width), Ok);
    EXPECT_EQ(width, 2.5f);
    GpBrush* fill = nullptr;
    // The brush handed out here belongs to the caller, so it needs its own delete besides the
    // pen's; otherwise the count in TearDown would not reach zero.
    EXPECT_EQ(GdipGetPenBrushFill(penCopy, &fill), Ok);
    EXPECT_EQ(GdipGetSolidFillColor(fill, &colour), Ok);
    GdipDeleteBrush(fill);
    GdipDeletePen(penCopy);

    GpBrush* hatch = nullptr;
    // Hatch styles run from 0 to 52, which makes 53 the first one refused.
    EXPECT_EQ(GdipCreateHatchBrush(53, 0, 0, &hatch), InvalidParameter);
}

TEST_F(Gdiplus, ShapesFillWithinTheirOutline)
{
    std::vector<std::uint32_t> pixels;
    GpBitmap* bitmap = Bitmap(pixels, 8, 8);
    GpGraphics* graphics = nullptr;
    GdipGetImageGraphicsContext(bitmap, &graphics);
    GpBrush* hatch = nullptr;
    // The cross pattern repeats every 8 pixels with its lines on row 0 and column 0 of the cell.
    // The 8 x 8 bitmap shows exactly one cell, so pixel (3, 3) is background.
    ASSERT_EQ(GdipCreateHatchBrush(HatchStyleCross, 0xFF000000, 0xFFFFFFFF, &hatch), Ok);
    ASSERT_EQ(GdipFillRectangleI(graphics, hatch, 0, 0, 8, 8), Ok);
    EXPECT_EQ(pixels[0], 0xFF000000u);
    EXPECT_EQ(pixels[3], 0xFF000000u) << "the top row is a hatch line";
    EXPECT_EQ(pixels[8 * 3 + 3], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[8 * 3], 0xFF000000u) << "so is the left column";

    // Clearing with 0 must replace pixels, not blend over them: the hatch made all of them opaque,
    // and the check at (7, 7) expects plain zero. It also keeps one shape from passing on pixels
    // left by another.
    GdipGraphicsClear(graphics, 0);
    GpBrush* red = nullptr;
    GdipCreateSolidFill(0xFFFF0000, &red);
    // The slanted edge runs along x + y = 8, so the corner pixel (7, 7) lies well outside and (0,
    // 0) well inside.
    const GpPoint triangle[] = {{0, 0}, {8, 0}, {0, 8}};
    ASSERT_EQ(GdipFillPolygonI(graphics, red, triangle, 3, FillModeAlternate), Ok);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[8 * 7 + 7], 0u) << "beyond the diagonal";
    GdipGraphicsClear(graphics, 0);
    ASSERT_EQ(GdipFillEllipseI(graphics, red, 0, 0, 8, 8), Ok);
    EXPECT_EQ(pixels[8 * 4 + 4], 0xFFFF0000u);
    EXPECT_EQ(pixels[0], 0u) << "a corner lies outside the ellipse";

    GpPen* pen = nullptr;
    GdipCreatePen1(0xFF0000FF, 1, UnitPixel, &pen);
    GdipGraphicsClear(graphics, 0);
    // Drawing from 1 with a size of 4 touches columns and rows 1 to 5, unlike a fill, which would
    // stop at 4. Pixel (3, 3) is inside the outline and must stay clear.
    ASSERT_EQ(GdipDrawRectangleI(graphics, pen, 1, 1, 4, 4), Ok);
    EXPECT_EQ(pixels[8 * 1 + 1], 0xFF0000FFu);
    EXPECT_EQ(pixels[8 * 5 + 5], 0xFF0000FFu) << "the outline covers width + 1 pixels";
    EXPECT_EQ(pixels[8 * 3 + 3], 0u);
    GdipDeletePen(pen);
    GdipDeleteBrush(red);
    GdipDeleteBrush(hatch);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(bitmap);
}

TEST_F(Gdiplus, ALentDcWritesBackIntoTheImage)
{
    std::vector<std::uint32_t> pixels;
    GpBitmap* bitmap = Bitmap(pixels, 4, 1);
    GpGraphics* graphics = nullptr;
    GdipGetImageGraphicsContext(bitmap, &graphics);
    HDC dc = nullptr;
    ASSERT_EQ(GdipGetDC(graphics, &dc), Ok);
    HDC again = nullptr;
    // A graphics lends one context at a time, and the first one remains valid after this refusal.
    EXPECT_EQ(GdipGetDC(graphics, &again), ObjectBusy);
    // GDI colours keep red in the lowest byte, so this is red and appears as 0xFFFF0000 in the
    // image.
    HBRUSH brush = CreateSolidBrush(0x0000FF);
    const TRect rect{1, 0, 3, 1};
    FillRect(dc, &rect, brush);
    // The pixels are examined only after the release, the point by which drawing on the lent
    // context must have reached the image.
    ASSERT_EQ(GdipReleaseDC(graphics, dc), Ok);
    // Column 0 was not painted and must still be fully transparent, while the painted columns 1
    // and 2 come back opaque. The release therefore cannot simply set full alpha everywhere.
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[1], 0xFFFF0000u);
    EXPECT_EQ(FindDC(dc), nullptr) << "the lent DC is gone";
    DeleteObject(brush);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(bitmap);
}
