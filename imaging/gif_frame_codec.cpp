/*
 * Converts between a frame's LZW data and a DIB. Decoding derives the DIB depth from the item's
 * bits, fills the palette from the colour table and leaves the pixels to DecodeLZW. Encoding goes
 * the other way: deep pictures are first reduced to 8 bits, then a new GifItem is built and the
 * image's global table and logical size are brought into line with it.
 */
#include "imaging/gif_image.h"

#include "imaging/colour_reduction.h"
#include "imaging/gif_lzw.h"
#include "imaging/gif_work_budget.h"
#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"

#include <algorithm>

// Item must not be null here. Corrupted is only ever set, so a later good decode leaves an earlier
// flag standing.
DibImage DecodeFrame(GifFrame& frame, const GifLimits& limits, GifWorkBudget* budget)
{
    const GifItem& item = *frame.Item;
    int depth;
    // DIBs come in 1, 4 or 8 bits, so the depth is rounded up: an item of 3 bits decodes into a
    // 4-bit DIB.
    if (item.BitsPerPixel == 1)
        depth = 1;
    else if (item.BitsPerPixel >= 2 && item.BitsPerPixel <= 4)
        depth = 4;
    else if (item.BitsPerPixel >= 5 && item.BitsPerPixel <= 8)
        depth = 8;
    else
        throw EInvalidGraphicOperation(SGifWrongColorCount);
    if (item.Width == 0 || item.Height == 0 || item.EncodedData.empty())
        return DibImage{};
    // Widened first because 65535 x 65535 overflows int. The limit and the budget are both applied
    // before MakeDib takes memory for the declared size.
    const std::uint64_t pixels = std::uint64_t(item.Width) * std::uint64_t(item.Height);
    if (pixels > limits.MaxPixels)
        throw EInvalidGraphicOperation(SGifImageTooLarge);
    if (budget != nullptr)
        budget->Spend(pixels);

    DibImage dib = MakeDib(item.Width, item.Height, depth);
    // Pixel values beyond the colour table show as mid grey: with 4 colours in a 4-bit DIB,
    // entries 4 to 15 keep this fill.
    dib.Palette.fill(0x80808080u);
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(item.ColorTable.Count, 256); ++i) {
        const std::uint8_t* rgb = item.ColorTable.Entries.data() + i * 3;
        dib.Palette[i] = std::uint32_t(rgb[2]) | std::uint32_t(rgb[1]) << 8 | std::uint32_t(rgb[0]) << 16;
    }
    if (DecodeLZW(item.EncodedData, dib, frame.Interlaced))
        frame.Corrupted = true;
    return dib;
}

void EncodeFrame(GifImage& image, GifFrame& frame, const DibImage& dib)
{
    std::uint32_t count;
    switch (dib.BitsPerPixel) {
    case 1: count = 2; break;
    case 4: count = 16; break;
    case 8: count = 256; break;
    default: throw EInvalidGraphicOperation(SGifEncodingError);
    }
    if (dib.Width <= 0 || dib.Height <= 0 || dib.Width > 65535 || dib.Height > 65535)
        throw EInvalidGraphicOperation(SGifNoData);
    // Frames may share an item, so a new one is built and swapped in; frames copied from this one
    // keep their old picture.
    auto item = std::make_shared<GifItem>();
    frame.Interlaced = false;
    item->ColorTable.Count = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t quad = dib.Palette[i];
        item->ColorTable.Entries[i * 3] = std::uint8_t(quad >> 16);
        item->ColorTable.Entries[i * 3 + 1] = std::uint8_t(quad >> 8);
        item->ColorTable.Entries[i * 3 + 2] = std::uint8_t(quad);
    }
    item->EncodedData = EncodeLZW(dib, /*interlaced=*/false);
    item->BitsPerPixel = std::uint8_t(BitsForColourCount(count));
    // The first frame encoded into an image without a global table donates its own; later frames
    // keep theirs as local tables.
    if (image.GlobalTable.Count != 0) {
        frame.OwnColorTable = true;
    } else {
        image.GlobalTable = item->ColorTable;
        image.BitsPerPixel = item->BitsPerPixel;
        frame.OwnColorTable = false;
    }
    item->Width = std::uint16_t(dib.Width);
    item->Height = std::uint16_t(dib.Height);
    frame.Item = std::move(item);
    // The screen only grows: Left 10 and width 100 on a screen 50 wide give 110. The sum is taken
    // in 64 bits so that a large Left cannot overflow before the clamp.
    image.LogicalWidth = std::uint16_t(std::clamp<std::int64_t>(
        std::max<std::int64_t>(image.LogicalWidth, frame.Left + std::int64_t(dib.Width)), 0, 65535));
    image.LogicalHeight = std::uint16_t(std::clamp<std::int64_t>(
        std::max<std::int64_t>(image.LogicalHeight, frame.Top + std::int64_t(dib.Height)), 0, 65535));
}

void EncodeFrameFromBitmap(GifImage& image, GifFrame& frame, const DibImage& dib)
{
    if (dib.Width <= 0 || dib.Height <= 0 || dib.Pixels.empty())
        throw EInvalidGraphicOperation(SGifNoData);
    if (dib.BitsPerPixel == 1 || dib.BitsPerPixel == 4 || dib.BitsPerPixel == 8) {
        EncodeFrame(image, frame, dib);
        return;
    }
    const ReductionMethod method = frame.GreyScale ? ReductionMethod::GreyScale : ReductionMethod::Popularity;
    EncodeFrame(image, frame, ReduceDib(dib, 8, method));
}
