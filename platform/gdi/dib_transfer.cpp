/*
 * Moves pixels between DIBs in the caller's memory and bitmaps or device contexts, with top-down
 * 32-bit pixels as the common form. Each entry point resolves its handle first, then has
 * DescribeDib turn the header into a DibLayout that supplies row size, row order and packing.
 * GetDIBits and SetDIBits convert one row at a time under a BitmapDrawScope, while the two drawing
 * calls unpack a block and hand it to BlitPixels. If the context has a recorder, a drawing call
 * first stores a replay that calls the same function again with a private copy of the DIB.
 */
#include "platform/gdi/dib_transfer.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Sets the last error and supplies the 0 that the entry points return on failure. A start scan
// past the last row also returns 0 but does not come through here, so 0 alone does not prove an
// error.
int Fail(DWORD error)
{
    SetGdiLastError(error);
    return 0;
}

// The colour table GetDIBits hands out for an indexed depth.
std::vector<std::uint32_t> PaletteFor(BitmapObject& bitmap, int bitsPerPixel)
{
    // A section's own table serves only its own depth: an 8-bit section read at 4 bits gets the
    // default sixteen colours, because its indices and table size belong to the other depth.
    if (auto* section = dynamic_cast<DibSectionBitmap*>(&bitmap))
        if (section->BitsPerPixel() == bitsPerPixel && !section->Layout().Palette.empty())
            return section->Layout().Palette;
    const auto palette = DefaultPalette(bitsPerPixel);
    return {palette.begin(), palette.end()};
}

// A DIB copied whole (header, colour table, scan lines), so a recording can replay it later.
struct DibCopy
{
    // Header and table stay in one contiguous run because the replay casts its start back to a
    // BITMAPINFO.
    std::vector<std::uint8_t> Info;
    // Begins with the first line the caller passed, which need not be scan 0.
    std::vector<std::uint8_t> Bits;
};

// The layout must come from this same info, and bits must hold the given number of full padded
// rows, since both copy sizes are computed from them without a further check.
std::shared_ptr<DibCopy> CopyDib(const BITMAPINFO* info, const DibLayout& layout, const void* bits,
                                 std::size_t lines)
{
    auto copy = std::make_shared<DibCopy>();
    std::size_t tableBytes = layout.Palette.size() * sizeof(RGBQUAD);
    // With a 40-byte header the three masks sit behind it and take the place of a colour table, 12
    // bytes in all. A longer header is copied by its own biSize, so nothing is added for masks
    // there.
    if (layout.Compression == BI_BITFIELDS && info->bmiHeader.biSize == kBitmapInfoHeaderSize)
        tableBytes = 3 * sizeof(DWORD);
    const auto* start = reinterpret_cast<const std::uint8_t*>(info);
    copy->Info.assign(start, start + info->bmiHeader.biSize + tableBytes);
    const auto* data = static_cast<const std::uint8_t*>(bits);
    copy->Bits.assign(data, data + lines * std::size_t(layout.RowBytes));
    return copy;
}

// Unpacks scan lines [firstScan, firstScan + count) of a DIB into top-down pixels; answers the
// image row of the first pixel row.
int UnpackScans(const DibLayout& layout, const std::uint8_t* bits, int firstScan, int count,
                std::vector<std::uint32_t>& pixels)
{
    pixels.resize(std::size_t(layout.Width) * count);
    // Bottom-up scans run against image rows, so the last scan of the range is the top one. With
    // Height 10, firstScan 2 and count 3, topRow is 5; scan 2 is image row 7 and lands in pixel
    // row 2, scan 4 is image row 5 and lands in row 0. The range must lie inside the DIB, which
    // callers ensure by clamping count.
    const int topRow = layout.TopDown ? firstScan : layout.Height - firstScan - count;
    for (int i = 0; i < count; ++i) {
        const int scan = firstScan + i;
        const int imageRow = layout.TopDown ? scan : layout.Height - 1 - scan;
        UnpackDibRow(layout, bits + std::size_t(i) * layout.RowBytes,
                     pixels.data() + std::size_t(imageRow - topRow) * layout.Width);
    }
    return topRow;
}

} // namespace

// The dc is ignored, so the icon code can pass nullptr. The header is both input and output:
// depth, compression and the sign of the height are requests, the rest is overwritten.
int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    (void)dc;
    BitmapObject* bitmap = FindBitmap(handle);
    if (!bitmap)
        return Fail(kGdiErrorInvalidHandle);
    if (!info || info->bmiHeader.biSize < kBitmapInfoHeaderSize || usage != DIB_RGB_COLORS)
        return Fail(kGdiErrorInvalidParameter);
    BITMAPINFOHEADER& header = info->bmiHeader;
    // Read before biHeight is replaced, so that a top-down request stays top-down and the same
    // header can describe the result afterwards.
    const bool topDown = header.biHeight < 0;
    if (header.biBitCount == 0) {
        if (bits)
            return Fail(kGdiErrorInvalidParameter);
        header.biWidth = bitmap->Width();
        header.biHeight = bitmap->Height();
        header.biPlanes = 1;
        header.biBitCount = WORD(bitmap->BitsPerPixel());
        header.biCompression = BI_RGB;
        header.biSizeImage = DWORD(DibRowBytes(bitmap->Width(), header.biBitCount)) * DWORD(bitmap->Height());
        header.biClrUsed = 0;
        header.biClrImportant = 0;
        return bitmap->Height();
    }
    const WORD depth = header.biBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return Fail(kGdiErrorInvalidParameter); // before anything is written to the caller's table
    header.biWidth = bitmap->Width();
    header.biHeight = topDown ? -bitmap->Height() : bitmap->Height();
    header.biPlanes = 1;
    if (header.biBitCount <= 8) {
        const std::vector<std::uint32_t> palette = PaletteFor(*bitmap, header.biBitCount);
        // Zero makes DibColorCount answer the full 2^bits, so the caller's buffer must have room
        // for 256 entries at 8 bits whatever biClrUsed said on entry.
        header.biClrUsed = 0;
        const int count = std::min<int>(DibColorCount(header), static_cast<int>(palette.size()));
        RGBQUAD* table = DibColorTable(info);
        // Slots beyond the palette are zeroed: a 16-entry table at 8 bits leaves 240 black entries
        // rather than leftovers in the caller's memory.
        for (int i = 0; i < DibColorCount(header); ++i)
            table[i] = i < count ? RgbQuadFromPixel(palette[std::size_t(i)]) : RGBQUAD{};
    } else if (header.biCompression == BI_BITFIELDS && header.biSize == kBitmapInfoHeaderSize) {
        // Callers asking for bit fields without giving masks get the plain ones.
        DWORD* masks = reinterpret_cast<DWORD*>(DibColorTable(info));
        if (masks[0] == 0 && masks[1] == 0 && masks[2] == 0) {
            masks[0] = header.biBitCount == 16 ? 0x7C00 : 0xFF0000;
            masks[1] = header.biBitCount == 16 ? 0x03E0 : 0x00FF00;
            masks[2] = header.biBitCount == 16 ? 0x001F : 0x0000FF;
        }
    }
    // Runs after the table and masks are filled in, because the layout is built from them and
    // PackDibRow must match against the colours the caller will see.
    std::optional<DibLayout> layout = DescribeDib(info, usage);
    if (!layout)
        return Fail(kGdiErrorInvalidParameter);
    header.biSizeImage = DWORD(layout->ImageBytes());
    if (!bits)
        return bitmap->Height();

    const int height = bitmap->Height();
    // The header and table are already updated at this point, even though no lines are copied.
    if (start >= UINT(height))
        return 0;
    // Subtracting from the height cannot wrap after the check above, and it avoids start + lines,
    // which could overflow when a caller passes a huge line count.
    const int count = static_cast<int>(std::min<UINT>(lines, UINT(height) - start));
    BitmapDrawScope scope(*bitmap);
    const PixelView& view = scope.View();
    auto* out = static_cast<std::uint8_t*>(bits);
    for (int i = 0; i < count; ++i) {
        const int scan = static_cast<int>(start) + i;
        const int row = layout->TopDown ? scan : height - 1 - scan;
        // The output starts at the buffer's first byte for scan start, so the buffer needs room
        // for count rows only, not for the whole image.
        PackDibRow(*layout, view.Row(row), out + std::size_t(i) * layout->RowBytes);
    }
    return count;
}

int SetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage)
{
    (void)dc;
    BitmapObject* bitmap = FindBitmap(handle);
    if (!bitmap)
        return Fail(kGdiErrorInvalidHandle);
    std::optional<DibLayout> layout = DescribeDib(info, usage);
    if (!layout || !bits)
        return Fail(kGdiErrorInvalidParameter);
    if (start >= UINT(layout->Height))
        return 0;
    const int count = static_cast<int>(std::min<UINT>(lines, UINT(layout->Height) - start));
    // Holds a full DIB row, as unpacking writes layout->Width pixels and would overrun the
    // bitmap's row when the DIB is wider.
    std::vector<std::uint32_t> row(std::size_t(layout->Width));
    BitmapDrawScope scope(*bitmap);
    const PixelView& view = scope.View();
    const int width = std::min(layout->Width, view.Width);
    const auto* data = static_cast<const std::uint8_t*>(bits);
    for (int i = 0; i < count; ++i) {
        const int scan = static_cast<int>(start) + i;
        // Rows are matched from the top edge, so a taller DIB loses its bottom rows. Skipped rows
        // still count in the returned number of lines.
        const int imageRow = layout->TopDown ? scan : layout->Height - 1 - scan;
        if (imageRow >= view.Height)
            continue;
        UnpackDibRow(*layout, data + std::size_t(i) * layout->RowBytes, row.data());
        std::copy(row.begin(), row.begin() + width, view.Row(imageRow));
    }
    scope.MarkChanged();
    return count;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return Fail(kGdiErrorInvalidHandle);
    std::optional<DibLayout> layout = DescribeDib(info, usage);
    if (!layout || !bits || width > DWORD(kMaxDibSide) || height > DWORD(kMaxDibSide) ||
        !AreBlitCoordinates({x, y, sourceX, sourceY}))
        return Fail(kGdiErrorInvalidParameter);
    if (startScan >= UINT(layout->Height) || lines == 0)
        return 0;
    // Clamped before CopyDib and UnpackScans, both of which read exactly this many rows from bits.
    const int count = static_cast<int>(std::min<UINT>(lines, UINT(layout->Height) - startScan));
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (RecordingDevice* recorder = context->Recorder()) {
        RecordedCall call;
        call.Function = "SetDIBitsToDevice";
        call.Points = {TPoint{x, y}, TPoint{sourceX, sourceY}};
        call.Rect = TRect{x, y, x + w, y + h};
        call.Values = {long(startScan), long(count)};
        auto copy = CopyDib(info, *layout, bits, std::size_t(count));
        // Captures by value, so the shared copy lives as long as the lambda and the caller may
        // reuse its memory at once. The coordinates are kept logical and are converted again by
        // the target's own mapping.
        call.Replay = [=](HDC target) {
            SetDIBitsToDevice(target, x, y, width, height, sourceX, sourceY, startScan, UINT(count),
                              copy->Bits.data(), reinterpret_cast<const BITMAPINFO*>(copy->Info.data()),
                              DIB_RGB_COLORS);
        };
        recorder->Add(std::move(call));
        if (context->IsRecordingOnly())
            return count;
    }
    std::vector<std::uint32_t> pixels;
    const int topRow = UnpackScans(*layout, static_cast<const std::uint8_t*>(bits),
                                   static_cast<int>(startScan), count, pixels);
    // For a bottom-up DIB of height 100, sourceY 10 and h 20 cover image rows 70 to 89, so
    // sourceTop is 70. If scans 0 to 49 were passed, topRow is 50 and the block's rows 20 to 39
    // are drawn.
    const int sourceTop = layout->TopDown ? sourceY : layout->Height - sourceY - h;
    BlitSource source;
    source.View = PixelView{pixels.data(), layout->Width, count, layout->Width};
    source.SourceKind = BlitSource::Kind::Independent;
    // Source rows relative to the unpacked block; BlitPixels keeps to the rows that exist.
    const TRect sourceRect{sourceX, sourceTop - topRow, sourceX + w, sourceTop - topRow + h};
    const TPoint corner = context->LogicalToDevice(TPoint{x, y});
    BlitPixels(*context, TRect{corner.X, corner.Y, corner.X + w, corner.Y + h}, false, false, &source,
               sourceRect, SRCCOPY);
    return count;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return Fail(kGdiErrorInvalidHandle);
    // A ROP that ignores the source needs no DIB, so a missing layout or bits is an error only
    // when this is true.
    const bool usesSource = Rop3UsesSource(Rop3Code(rop));
    std::optional<DibLayout> layout = DescribeDib(info, usage);
    if ((usesSource && (!layout || !bits)) ||
        !AreBlitCoordinates({x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight}))
        return Fail(kGdiErrorInvalidParameter);
    if (RecordingDevice* recorder = context->Recorder()) {
        RecordedCall call;
        call.Function = "StretchDIBits";
        call.Points = {TPoint{x, y}, TPoint{sourceX, sourceY}};
        call.Rect = TRect{x, y, x + width, y + height};
        call.Values = {sourceWidth, sourceHeight, long(rop)};
        std::shared_ptr<DibCopy> copy =
            layout && bits ? CopyDib(info, *layout, bits, std::size_t(layout->Height)) : nullptr;
        call.Replay = [=](HDC target) {
            StretchDIBits(target, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight,
                          copy ? copy->Bits.data() : nullptr,
                          copy ? reinterpret_cast<const BITMAPINFO*>(copy->Info.data()) : nullptr,
                          DIB_RGB_COLORS, rop);
        };
        recorder->Add(std::move(call));
        if (context->IsRecordingOnly())
            return layout ? layout->Height : 1;
    }
    // Source span measured in the DIB's terms, then turned into top-down image rows.
    auto span = [](int corner, int extent, int& first, int& last) {
        // A negative extent runs back from the corner and includes it: corner 10 with extent -4
        // gives the half-open span 7 to 11, pixels 7 to 10.
        first = extent < 0 ? corner + extent + 1 : corner;
        last = extent < 0 ? corner + 1 : corner + extent;
    };
    int left, right, low, high;
    span(sourceX, sourceWidth, left, right);
    span(sourceY, sourceHeight, low, high);
    TRect sourceRect{left, low, right, high};
    BlitSource source;
    // Declared outside the block below because source.View points into it until BlitPixels
    // returns.
    std::vector<std::uint32_t> pixels;
    if (layout && bits) {
        UnpackScans(*layout, static_cast<const std::uint8_t*>(bits), 0, layout->Height, pixels);
        // Flips the span into top-down rows: with height 100, low 10 and high 30 become 70 and 90.
        if (!layout->TopDown)
            sourceRect = TRect{left, layout->Height - high, right, layout->Height - low};
        source.View = PixelView{pixels.data(), layout->Width, layout->Height, layout->Width};
        source.SourceKind = BlitSource::Kind::Independent;
    }
    int destLeft, destRight, destTop, destBottom;
    const TPoint corner = context->LogicalToDevice(TPoint{x, y});
    span(corner.X, width, destLeft, destRight);
    span(corner.Y, height, destTop, destBottom);
    // The spans have lost their direction, so it is carried here; two negative extents cancel out.
    const bool mirrorX = (width < 0) != (sourceWidth < 0);
    const bool mirrorY = (height < 0) != (sourceHeight < 0);
    if (!BlitPixels(*context, TRect{destLeft, destTop, destRight, destBottom}, mirrorX, mirrorY,
                    usesSource ? &source : nullptr, sourceRect, rop))
        return Fail(kGdiErrorInvalidParameter);
    // Without a layout there is no line count, so 1 keeps success distinct from the 0 of a
    // failure.
    return layout ? layout->Height : 1;
}
