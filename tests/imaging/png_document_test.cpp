/*
 * Checks a PNG reader and writer, mostly on small files built in memory: PngBytes strings the
 * chunks together, Compress packs the rows, and PngDocument loads the bytes. Results are compared
 * as RGBA pixels from PngToRgba, as single pixel colours, or as the type and text of the exception
 * thrown. Many tests save the picture and load it again, which checks the writer through the
 * reader; the colour key tests also ask libpng, so that both halves cannot agree on the same
 * mistake. Two tests walk folders on disk, one of pictures that must survive a round trip and one
 * of files that must fail to load. The tests share constant rows and helper functions but no
 * picture, so they do not depend on their order.
 */
#include "imaging/png_document.h"
#include "imaging/png_drawing.h"
#include "imaging/png_errors.h"
#include "tests/imaging/libpng_reference.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// Builds PNG files chunk by chunk, with correct lengths and check values unless told otherwise.
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The appending methods add to the end of Bytes, so the order of the calls is the order in the
// file. Nothing checks that order or the values, which lets a test put chunks in the wrong place
// or leave them out. The chunk methods return the object itself so that a whole file can be
// written as one chain.
struct PngBytes
{
    // The eight signature bytes are there from the start, so the first chunk begins at offset 8.
    std::vector<std::uint8_t> Bytes{std::begin(kPngSignature), std::end(kPngSignature)};

    PngBytes& Chunk(std::string_view type, const std::vector<std::uint8_t>& body)
    {
        return ChunkWithLength(type, body, std::uint32_t(body.size()));
    }
    // The length field is the one part that may be false. The check value still covers the real
    // body, so a test that passes a wrong length breaks nothing else in the chunk.
    PngBytes& ChunkWithLength(std::string_view type, const std::vector<std::uint8_t>& body, std::uint32_t length)
    {
        U32(length);
        // The check value covers the type and the body but not the length, so the place where the
        // type begins is noted. It is an index because the inserts may move the buffer.
        const std::size_t typeAt = Bytes.size();
        Bytes.insert(Bytes.end(), type.begin(), type.end());
        Bytes.insert(Bytes.end(), body.begin(), body.end());
        // The 4 stands for the type, so a type must be exactly four bytes long. The sum is worked
        // out before U32 appends anything, while the data pointer still holds.
        U32(std::uint32_t(crc32(0, Bytes.data() + typeAt, uInt(4 + body.size()))));
        return *this;
    }
    PngBytes& Header(std::uint32_t width, std::uint32_t height, int depth, int colourType, int interlace = 0)
    {
        // The body comes to 13 bytes: two big-endian sizes of 4 bytes, then depth, colour type,
        // compression method 0, filter method 0 and interlacing. A width of 3 becomes 0, 0, 0, 3.
        std::vector<std::uint8_t> body;
        for (std::uint32_t v : {width, height})
            for (int i = 3; i >= 0; --i)
                body.push_back(std::uint8_t(v >> (8 * i)));
        body.insert(body.end(), {std::uint8_t(depth), std::uint8_t(colourType), 0, 0, std::uint8_t(interlace)});
        return Chunk("IHDR", body);
    }
    PngBytes& End() { return Chunk("IEND", {}); }
    // PNG stores its numbers with the high byte first, so 1000 is appended as 0, 0, 3, 0xE8.
    void U32(std::uint32_t v)
    {
        for (int i = 3; i >= 0; --i)
            Bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
};

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& raw)
{
    // compressBound gives the largest size the result can take. compress then replaces size with
    // the number of bytes it wrote, and the buffer is cut to that; otherwise stray zeros would
    // follow the stream in the image data chunk.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> out(size);
    compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

// Rows of a 3 x 2 RGB picture, each with filter byte 0.
const std::vector<std::uint8_t> kRgbRows = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90,
                                            0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The data goes in as it is, so a caller can pass a broken or overlong stream. The chunk around it
// still has a true length and check value, which leaves the stream as the only thing to object to.
std::vector<std::uint8_t> RgbFile(const std::vector<std::uint8_t>& data)
{
    PngBytes png;
    png.Header(3, 2, 8, 2);
    png.Chunk("IDAT", data).End();
    return png.Bytes;
}

// Passes for Error or a type derived from it; any other exception leaves the function and fails
// the test. An empty message means that only the type is checked.
template <class Error> void ExpectLoadError(const std::vector<std::uint8_t>& bytes, std::string_view message = {})
{
    PngDocument image;
    try {
        image.LoadFromBytes(bytes);
        ADD_FAILURE() << "no exception";
    } catch (const Error& e) {
        if (!message.empty()) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}
}  // namespace

TEST(PngDocument, SavedPicturesReadBackUnchanged)
{
    // Every suite picture, written plainly and with every filter and interlacing, reads back the same.
    for (const auto& entry : std::filesystem::directory_iterator(TestDataPath("pngsuite"))) {
        const std::string name = entry.path().filename().string();
        // In PngSuite the names that begin with x belong to deliberately corrupt files, which
        // cannot be loaded for a round trip.
        if (entry.path().extension() != ".png" || name[0] == 'x')
            continue;
        SCOPED_TRACE(name);
        PngDocument original;
        original.LoadFromBytes(ReadFileBytes(entry.path().string()));
        const auto pixels = PngToRgba(original);
        for (int variant = 0; variant < 2; ++variant) {
            PngDocument copy;
            copy.Assign(original);
            if (variant == 1) {
                // Swaps 0 and 1, so plain pictures are written interlaced and interlaced ones
                // plain. Variant 0 keeps the picture's own setting.
                copy.Interlacing = std::uint8_t(1 - copy.Interlacing);
                copy.RowFilters = 0x1F;
            }
            PngDocument reread;
            reread.LoadFromBytes(copy.SaveToBytes());
            // The pixels are compared and not the file bytes, since other filters or interlacing
            // give different bytes for the same picture.
            EXPECT_EQ(PngToRgba(reread), pixels) << "variant " << variant;
        }
    }
}

TEST(PngDocument, ImageDataSplitOverChunksWithEmptyAndLongTails)
{
    const std::vector<std::uint8_t> data = Compress(kRgbRows);
    PngDocument whole;
    whole.LoadFromBytes(RgbFile(data));
    const auto expected = PngToRgba(whole);
    // Row 0 is 0, 10, 20, 30, 40, 50, 60 and so on: after the filter byte, pixel 1 takes the
    // second group of three. This shows that the reference picture itself was decoded properly.
    EXPECT_EQ(whole.GetPixelColour(1, 0), RGB(40, 50, 60));

    PngBytes split;
    split.Header(3, 2, 8, 2);
    split.Chunk("IDAT", {data.begin(), data.begin() + 1});  // the zlib header split over chunks
    split.Chunk("IDAT", {});  // an empty chunk in the middle is passed over
    split.Chunk("IDAT", {data.begin() + 1, data.end()});
    // These three bytes are no valid zlib data, so the load would fail if they were still fed to
    // the decompressor.
    split.Chunk("IDAT", {1, 2, 3});  // after the rows: skipped
    split.End();
    PngDocument image;
    image.LoadFromBytes(split.Bytes);
    EXPECT_EQ(PngToRgba(image), expected);

    // A final chunk that goes on after the compressed rows is read to its end before its check value.
    std::vector<std::uint8_t> longTail = data;
    // The extra bytes lie inside the one image data chunk, and RgbFile counts them in its length
    // and check value. A reader that stopped at the end of the zlib stream would take 0xAB bytes
    // for the check value and the next chunk.
    longTail.insert(longTail.end(), 5000, 0xAB);
    PngDocument tail;
    tail.LoadFromBytes(RgbFile(longTail));
    EXPECT_EQ(PngToRgba(tail), expected);
}

TEST(PngDocument, BrokenImageDataFailsWithItsError)
{
    const std::vector<std::uint8_t> data = Compress(kRgbRows);
    // 0x78 0x9C is a valid zlib header. The next byte, 0xFF, has both block type bits set, which
    // deflate reserves, so the failure comes from the first block.
    ExpectLoadError<EPNGZLIBError>(RgbFile({0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF}),
                                   "Could not decompress the image because it contains invalid compressed data.\r\n"
                                   " Description: data error (-3)");

    // A zlib header read as a 16-bit number must divide by 31. 0x7800 is 30720, which leaves 30.
    ExpectLoadError<EPNGZLIBError>(RgbFile({0x78, 0x00, 0x01, 0x02}),  // header check fails
                                   "Could not decompress the image because it contains invalid compressed data.\r\n"
                                   " Description: data error (-3)");
    // 0x7820 is 30752, or 31 times 992, so the header check passes. Bit 0x20 then announces a
    // preset dictionary whose id is the next four bytes, and zlib answers with 2 instead of a data
    // error.
    ExpectLoadError<EPNGZLIBError>(RgbFile({0x78, 0x20, 0, 0, 0, 1, 0x01}),  // asks for a dictionary
                                   "Could not decompress the image because it contains invalid compressed data.\r\n"
                                   " Description: need dictionary (2)");

    PngBytes cut;  // the rows run on into the end chunk
    // Six bytes are the two of the zlib header and four of the packed rows, too few for 20 bytes
    // of picture. The reader has to look for another image data chunk and meets IEND.
    cut.Header(3, 2, 8, 2).Chunk("IDAT", {data.begin(), data.begin() + 6}).End();
    ExpectLoadError<EPNGMissingMultipleIDAT>(cut.Bytes);

    std::vector<std::uint8_t> badCrc = RgbFile(data);
    // IEND has no body and takes 12 bytes: length, type and check value. The byte 13 from the end
    // is therefore the last one of the chunk before it.
    badCrc[badCrc.size() - 13] ^= 1;  // last byte of the image data chunk's check value
    ExpectLoadError<EPngInvalidCRC>(badCrc);
}

TEST(PngDocument, CompressedDataEndingEarlyLeavesTheRestBlank)
{
    // One row of data whose zlib stream ends: the second row stays black and the picture loads.
    const std::vector<std::uint8_t> oneRow(kRgbRows.begin(), kRgbRows.begin() + 10);
    PngDocument image;
    // Ten bytes are one filter byte and three RGB pixels, a complete first row. The stream ends
    // properly there, unlike the cut one in BrokenImageDataFailsWithItsError, and that is what
    // makes it acceptable.
    image.LoadFromBytes(RgbFile(Compress(oneRow)));
    EXPECT_EQ(image.GetPixelColour(2, 0), RGB(70, 80, 90));
    EXPECT_EQ(image.GetPixelColour(2, 1), RGB(0, 0, 0));
}

TEST(PngDocument, ChunkLengthsBeyondTheDataAreErrors)
{
    const std::vector<std::uint8_t> data = Compress(kRgbRows);
    struct Case
    {
        const char* Name;
        std::uint32_t Length;
    };
    // 0x80000000 is one more than PNG allows for a length. 1000 is allowed but only 3 body bytes
    // and the check value follow. With 0xFFFFFFFF, adding the 4 check bytes in 32 bits would wrap
    // round to 3 and look small enough.
    for (const Case& c : {Case{"above 2^31 - 1", 0x80000000u}, Case{"beyond the data", 1000}, Case{"all ones", 0xFFFFFFFFu}}) {
        SCOPED_TRACE(c.Name);
        PngBytes png;
        png.Header(3, 2, 8, 2).ChunkWithLength("tEXt", {'a', 0, 'b'}, c.Length);
        ExpectLoadError<EPngUnexpectedEnd>(png.Bytes);
    }
    PngBytes noEnd;
    // Everything up to the image data is in order, so complete rows alone are not enough: the load
    // also insists on the end chunk.
    noEnd.Header(3, 2, 8, 2).Chunk("IDAT", data);
    ExpectLoadError<EPngUnexpectedEnd>(noEnd.Bytes);
}

TEST(PngDocument, HeaderAndChunkChecks)
{
    const std::vector<std::uint8_t> data = Compress(kRgbRows);
    // The height and the data stay those of the 3 x 2 RGB picture while the header varies, so the
    // header alone decides between an error and a load.
    auto withHeader = [&](std::uint32_t width, int depth, int colourType) {
        PngBytes png;
        png.Header(width, 2, depth, colourType).Chunk("IDAT", data).End();
        return png.Bytes;
    };
    // 65536 is the first width refused; 65535 is accepted further down.
    ExpectLoadError<EPNGSizeExceeds>(withHeader(65536, 8, 2));
    // PNG has no colour type 5, allows palette pictures (type 3) no more than 8 bits, and forbids
    // a width of zero. These three are the same error, while an oversized width has one of its
    // own.
    ExpectLoadError<EPngInvalidIHDR>(withHeader(3, 8, 5));
    ExpectLoadError<EPngInvalidIHDR>(withHeader(3, 16, 3));
    ExpectLoadError<EPngInvalidIHDR>(withHeader(0, 8, 2));
    {
        PngDocument wide;  // 65535 wide is allowed; its data simply ends after one row
        wide.LoadFromBytes(withHeader(65535, 1, 0));
        EXPECT_EQ(wide.Width(), 65535u);
    }
    PngBytes shortHeader;
    // Four bytes instead of the 13 a header needs.
    shortHeader.Chunk("IHDR", {0, 0, 0, 3}).End();
    ExpectLoadError<EPngInvalidIHDR>(shortHeader.Bytes);
    PngBytes notFirst;
    // The gamma body has its proper four bytes, so only its place before the header is wrong.
    notFirst.Chunk("gAMA", {0, 0, 0, 1});
    ExpectLoadError<EPNGIHDRNotFirst>(notFirst.Bytes);
    PngBytes critical;
    // A capital first letter marks a chunk as critical, meaning that a reader which does not know
    // it must not go on. Types such as tEXt or prVt start with a small letter and may be passed
    // over.
    critical.Header(3, 2, 8, 2).Chunk("ABCD", {}).Chunk("IDAT", data).End();
    ExpectLoadError<EPNGUnknownCriticalChunk>(critical.Bytes);
    PngBytes noData;
    noData.Header(3, 2, 8, 2).End();
    ExpectLoadError<EPNGNoImageData>(noData.Bytes, "This \"Portable Network Graphics\" image contains no data.");
    ExpectLoadError<EPNGInvalidFileHeader>({0x89, 'P', 'N', 'G'});
}

TEST(PngDocument, PaletteAndTransparencyBodies)
{
    struct Case
    {
        std::size_t Palette;
        std::size_t Transparency;
        bool Valid;
    };
    // A palette holds up to 256 entries of 3 bytes, 768 in all. 770 does not divide by 3, and 771
    // does but makes 257 entries. Transparency may hold 256 values even for a palette of two
    // entries (6 bytes), but not 257. An empty palette still loads.
    const Case cases[] = {{0, 0, true}, {768, 0, true}, {770, 0, false}, {771, 0, false}, {6, 257, false}, {6, 256, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Palette) + " / " + std::to_string(c.Transparency));
        PngBytes png;
        png.Header(1, 1, 8, 3).Chunk("PLTE", std::vector<std::uint8_t>(c.Palette, 0));
        // Zero means no transparency chunk at all, not an empty one.
        if (c.Transparency)
            png.Chunk("tRNS", std::vector<std::uint8_t>(c.Transparency, 255));
        png.Chunk("IDAT", Compress({0, 0})).End();
        PngDocument image;
        if (c.Valid)
            EXPECT_NO_THROW(image.LoadFromBytes(png.Bytes));
        else
            EXPECT_THROW(image.LoadFromBytes(png.Bytes), EPNGInvalidPalette);
    }
}

TEST(PngDocument, PaletteTransparencyIsAKeyOnlyForOneClearEntryAmongOpaqueOnes)
{
    struct Case
    {
        std::vector<std::uint8_t> Alpha;
        PngTransparency Kind;
    };
    // A key can stand for one fully clear entry only. With {0}, the two palette entries past the
    // end of the table count as opaque, so it is a key. Two clear entries, or a half-clear one
    // such as 128, need alpha. {255, 255} has no clear entry to serve as a key, so it is alpha
    // too.
    const Case cases[] = {
        {{0}, PngTransparency::ColourKey},
        {{255, 0, 255}, PngTransparency::ColourKey},
        {{0, 0}, PngTransparency::Alpha},
        {{128}, PngTransparency::Alpha},
        {{0, 128}, PngTransparency::Alpha},
        {{255, 255}, PngTransparency::Alpha},
    };
    for (const Case& c : cases) {
        PngBytes png;
        png.Header(1, 1, 8, 3).Chunk("PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90}).Chunk("tRNS", c.Alpha);
        // The single pixel uses index 1, so {0} must count as a key even though no pixel shows the
        // clear entry: the kind comes from the table, not from the pixels.
        png.Chunk("IDAT", Compress({0, 1})).End();
        PngDocument image;
        image.LoadFromBytes(png.Bytes);
        EXPECT_EQ(image.TransparencyKind(), c.Kind) << "entries " << c.Alpha.size() << " first " << int(c.Alpha[0]);
    }
}

TEST(PngDocument, KeyColoursAreTheColoursThePixelsShow)
{
    struct Case
    {
        const char* Name;
        int Depth, ColourType;
        std::vector<std::uint8_t> Palette;
        std::vector<std::uint8_t> Key;
        COLORREF Expected;
    };
    // Key samples take two bytes whatever the depth. At 8 bits the second byte counts, at 16 bits
    // the first is shown, so 0x1234 gives 0x12. Small greys are spread over 0 to 255: 2 of 3 is
    // 170, and 3 of 15 is 51. For a palette the position of the 0 is the entry, here entry 1.
    const Case cases[] = {
        {"8-bit grey", 8, 0, {}, {0x00, 0x80}, RGB(128, 128, 128)},
        {"16-bit grey by its high byte", 16, 0, {}, {0x12, 0x34}, RGB(0x12, 0x12, 0x12)},
        {"2-bit grey on the ramp", 2, 0, {}, {0x00, 0x02}, RGB(170, 170, 170)},
        {"4-bit grey on the ramp", 4, 0, {}, {0x00, 0x03}, RGB(51, 51, 51)},
        {"16-bit colour", 16, 2, {}, {0x11, 0x99, 0x22, 0x99, 0x33, 0x99}, RGB(0x11, 0x22, 0x33)},
        {"8-bit colour", 8, 2, {}, {0, 0x11, 0, 0x22, 0, 0x33}, RGB(0x11, 0x22, 0x33)},
        {"palette entry, red first", 8, 3, {1, 2, 3, 10, 20, 30}, {255, 0}, RGB(10, 20, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PngBytes png;
        png.Header(1, 1, std::uint8_t(c.Depth), std::uint8_t(c.ColourType));
        if (!c.Palette.empty())
            png.Chunk("PLTE", c.Palette);
        png.Chunk("tRNS", c.Key);
        // One filter byte and eight zeros cover a pixel of every kind above; the largest, 16-bit
        // colour, needs six.
        png.Chunk("IDAT", Compress(std::vector<std::uint8_t>(1 + 8, 0))).End();
        PngDocument image;
        image.LoadFromBytes(png.Bytes);
        EXPECT_EQ(image.TransparencyKind(), PngTransparency::ColourKey);
        EXPECT_EQ(image.KeyColour(), c.Expected);
    }
}

TEST(PngDocument, TwoBitGreyShowsFourEvenSteps)
{
    PngBytes png;
    // Pixels are packed from the high bits down, so 00 01 10 11 are the levels 0, 1, 2 and 3 from
    // left to right. Each level is worth 255 / 3 = 85.
    png.Header(4, 1, 2, 0).Chunk("IDAT", Compress({0, 0b00011011})).End();
    PngDocument image;
    image.LoadFromBytes(png.Bytes);
    const COLORREF expected[] = {RGB(0, 0, 0), RGB(85, 85, 85), RGB(170, 170, 170), RGB(255, 255, 255)};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.GetPixelColour(x, 0), expected[x]) << "pixel " << x;
    // Written back as 4-bit grey, it shows the same.
    const auto bytes = image.SaveToBytes();
    // The offset is 8 bytes of signature, 8 of chunk length and type, and 8 of width and height.
    EXPECT_EQ(bytes[8 + 8 + 8], 4);  // the header's bit depth
    PngDocument reread;
    reread.LoadFromBytes(bytes);
    EXPECT_EQ(PngToRgba(reread), PngToRgba(image));
}

TEST(PngDocument, TextChunksWithAndWithoutSeparators)
{
    const std::vector<std::uint8_t> data = Compress(kRgbRows);
    // A zTXt body is the key, a zero, a byte for the compression method (0 for zlib), then the
    // packed text.
    std::vector<std::uint8_t> zipped = {'K', 'e', 'y', 0, 0};
    const auto text = Compress({'v', 'a', 'l', 'u', 'e'});
    zipped.insert(zipped.end(), text.begin(), text.end());
    PngBytes png;
    png.Header(3, 2, 8, 2);
    png.Chunk("tEXt", {'T', 'i', 't', 'l', 'e', 0, 'M', 'a', 'p'});
    png.Chunk("tEXt", {'N', 'o', 'S', 'e', 'p'});
    png.Chunk("zTXt", zipped);
    png.Chunk("zTXt", {'n', 'o', 's', 'e', 'p'});
    png.Chunk("IDAT", data).End();
    PngDocument image;
    image.LoadFromBytes(png.Bytes);
    std::vector<std::pair<std::string, std::string>> texts;
    // The cast also has to accept the zTXt chunks, since their texts are in the expected list: the
    // compressed text class derives from the plain one. The list follows the order in the file.
    for (const auto& chunk : image.Chunks())
        if (const auto* t = dynamic_cast<const TChunktEXt*>(chunk.get()))
            texts.emplace_back(t->Key, t->Value);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Title", "Map"}, {"NoSep", ""}, {"Key", "value"}, {"nosep", ""}};
    EXPECT_EQ(texts, expected);

    // An empty compressed text is written as a single blank.
    image.Find<TChunkzTXt>()->Value.clear();
    PngDocument reread;
    reread.LoadFromBytes(image.SaveToBytes());
    EXPECT_EQ(reread.Find<TChunkzTXt>()->Value, " ");
}

TEST(PngDocument, UnknownChunksAreKeptOrDroppedByKind)
{
    const std::vector<std::uint8_t> data = Compress(kRgbRows);
    PngBytes png;
    png.Header(3, 2, 8, 2);
    png.Chunk("cHRM", std::vector<std::uint8_t>(32, 1));
    png.Chunk("prVt", {1, 2, 3});
    // The length is given because the type begins with a zero byte, where a plain C string would
    // end. Such a type is kept and not refused as critical, unlike ABCD in HeaderAndChunkChecks.
    png.Chunk(std::string_view("\0abc", 4), {4});
    png.Chunk("tIME", {1, 2, 3});  // not 7 bytes: written back as 7 bytes of zero fields
    png.Chunk("IDAT", data).End();
    PngDocument image;
    image.LoadFromBytes(png.Bytes);
    image.Find<TChunktIME>();
    PngDocument reread;
    const auto saved = image.SaveToBytes();
    reread.LoadFromBytes(saved);
    std::vector<std::string> types;
    for (const auto& chunk : reread.Chunks())
        types.emplace_back(chunk->ChunkType().data(), 4);
    // cHRM is the one chunk that does not come back; the others keep their order. The indices 1
    // and 3 below point into this list.
    const std::vector<std::string> expected = {"IHDR", "prVt", std::string("\0abc", 4), "tIME", "IDAT", "IEND"};
    EXPECT_EQ(types, expected);
    EXPECT_EQ(reread.Chunks()[1]->Body(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(reread.Chunks()[3]->Body(), std::vector<std::uint8_t>(7, 0));

    // The year is the first two bytes of the body, high byte first: 2010 is 0x07DA. Finding it in
    // the saved file shows that the body is written from the fields and not from the bytes that
    // were read.
    reread.Find<TChunktIME>()->Year = 2010;
    PngDocument again;
    again.LoadFromBytes(reread.SaveToBytes());
    EXPECT_EQ(again.Find<TChunktIME>()->Body()[0], 0x07);
    EXPECT_EQ(again.Find<TChunktIME>()->Body()[1], 0xDA);
}

TEST(PngDocument, GammaMapsFollowTheGammaChunk)
{
    const std::vector<std::uint8_t> data = Compress(kRgbRows);
    // The chunk holds the gamma times 100000 as a big-endian number, so 45455 means 0.45455.
    auto load = [&](std::uint32_t value) {
        PngBytes png;
        png.Header(3, 2, 8, 2);
        png.Chunk("gAMA", {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)});
        png.Chunk("IDAT", data).End();
        auto image = std::make_unique<PngDocument>();
        image->LoadFromBytes(png.Bytes);
        return image;
    };
    const auto standard = load(45455);  // a file gamma of 1 / 2.2
    // A gamma of 1 / 2.2 is what the display expects, so the map should change nothing; one step
    // either way is allowed for rounding.
    for (int i = 0; i < 256; ++i)
        EXPECT_LE(std::abs(standard->GammaMap[std::size_t(i)] - i), 1) << i;
    // Zero is no usable gamma and must leave the map exactly as the identity, with no rounding
    // allowed.
    const auto none = load(0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(none->GammaMap[std::size_t(i)], i);
    const auto linear = load(100000);
    // The comparison is between whole COLORREF numbers, where blue is the highest byte. RGB(1, 2,
    // 3) is 0x030201, so the lift shows first in the blue value.
    EXPECT_GT(linear->GetPixelColour(0, 1), RGB(1, 2, 3));  // dark colours are lifted
    PngDocument copy;
    copy.Assign(*linear);  // the copy writes its pixels back through the same maps
    EXPECT_EQ(copy.GammaMap, linear->GammaMap);
    PngDocument reread;
    reread.LoadFromBytes(copy.SaveToBytes());
    EXPECT_EQ(PngToRgba(reread), PngToRgba(*linear));
}

TEST(PngDocument, EmptyPictureAnswersPlainly)
{
    PngDocument image;
    EXPECT_TRUE(image.Empty());
    EXPECT_FALSE(image.HasHeader());
    EXPECT_EQ(image.Width(), 0u);
    EXPECT_EQ(image.Height(), 0u);
    EXPECT_EQ(image.TransparencyKind(), PngTransparency::None);
    EXPECT_EQ(image.KeyColour(), 0u);
    EXPECT_EQ(image.GetPixelColour(0, 0), 0u);
    EXPECT_TRUE(PngToRgba(image).empty());
    // The sizes and colours above answer zero without a header, but asking for the header chunk
    // itself throws, so callers should test HasHeader first.
    EXPECT_THROW(image.HeaderChunk(), EPNGHeaderNotPresent);
}

TEST(PngDocument, PixelsOutsideThePictureReadZeroAndIgnoreWrites)
{
    DibImage dib = MakeDib(400, 20, 24);
    PngDocument image;
    image.AssignFromDib(dib, /*transparent=*/false, 0);
    // 300 does not fit in a byte; a coordinate cut to 8 bits would end up at pixel 44.
    image.SetPixelColour(300, 10, RGB(1, 2, 3));
    EXPECT_EQ(image.GetPixelColour(300, 10), RGB(1, 2, 3));
    // Valid columns run from 0 to 399, so this is the first one outside. The write must have no
    // effect and must not throw.
    image.SetPixelColour(400, 10, RGB(4, 5, 6));
    EXPECT_EQ(image.GetPixelColour(400, 10), 0u);
    EXPECT_EQ(image.GetPixelColour(-1, 0), 0u);
}

TEST(PngDocument, PicturesMadeFromBitmapsKeepTheirKeyColour)
{
    DibImage dib = MakeDib(5, 3, 4);
    // Gives 16 different greys: entry 5 is 5 * 0x0F = 0x4B in each channel, the key colour used
    // below.
    for (int i = 0; i < 16; ++i)
        dib.Palette[std::size_t(i)] = std::uint32_t(i * 0x0F0F0F);
    // Two pixels share a byte, the left one in the high half. Byte 1 holds pixels 2 and 3, so 0x50
    // sets pixel 2 to entry 5 and pixel 3 to entry 0.
    dib.TopRow(1)[1] = 0x50;  // pixel (2, 1) takes entry 5
    PngDocument image;
    image.AssignFromDib(dib, /*transparent=*/true, RGB(0x4B, 0x4B, 0x4B));
    PngDocument reread;
    reread.LoadFromBytes(image.SaveToBytes());
    EXPECT_EQ(reread.TransparencyKind(), PngTransparency::ColourKey);
    EXPECT_EQ(reread.KeyColour(), RGB(0x4B, 0x4B, 0x4B));
    // Pixel (2, 1) is number 7 in a picture 5 wide, and its alpha is the last of its four bytes,
    // at offset 31.
    EXPECT_EQ(PngToRgba(reread)[(1 * 5 + 2) * 4 + 3], 0);
    EXPECT_EQ(PngToRgba(reread)[3], 255);
}

TEST(PngDocument, WritingSettings)
{
    PngDocument image;
    // 65535 is the lowest limit: a smaller one is raised to it, a larger one is kept.
    image.SetIdatLimit(1000);
    EXPECT_EQ(image.GetIdatLimit(), 65535u);
    image.SetIdatLimit(100000);
    EXPECT_EQ(image.GetIdatLimit(), 100000u);

    // Noise compresses badly: its data needs several chunks, all but the last exactly at the limit.
    DibImage dib = MakeDib(300, 300, 24);
    // A fixed seed gives the same noise on every run. The unsigned product wraps as intended, and
    // the top byte is taken because the low bits of such a generator repeat after short cycles.
    std::uint32_t seed = 1;
    for (auto& b : dib.Pixels)
        b = std::uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    PngDocument noise;
    // 300 rows of 900 bytes and a filter byte are 270300 bytes. Noise hardly shrinks, so at 65535
    // bytes a chunk more than the three asked for below are expected.
    noise.AssignFromDib(dib, false, 0);
    const auto bytes = noise.SaveToBytes();
    std::vector<std::uint32_t> lengths;
    // Walks the chunks from behind the signature. Each takes 12 bytes besides its body: 4 for the
    // length, 4 for the type and 4 for the check value.
    for (std::size_t pos = 8; pos + 8 <= bytes.size();) {
        const std::uint32_t length = std::uint32_t(bytes[pos] << 24 | bytes[pos + 1] << 16 | bytes[pos + 2] << 8 | bytes[pos + 3]);
        if (std::string_view(reinterpret_cast<const char*>(bytes.data() + pos + 4), 4) == "IDAT")
            lengths.push_back(length);
        pos += 12 + length;
    }
    ASSERT_GE(lengths.size(), 3u);
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i)
        EXPECT_EQ(lengths[i], 65535u);
    EXPECT_LE(lengths.back(), 65535u);
    PngDocument reread;
    reread.LoadFromBytes(bytes);
    EXPECT_EQ(PngToRgba(reread), PngToRgba(noise));
}

TEST(PngDocument, KeptCrashersFailCleanlyAndLeaveAUsablePicture)
{
    for (const auto& entry : std::filesystem::directory_iterator(OwnTestDataPath("png/crashers"))) {
        SCOPED_TRACE(entry.path().filename().string());
        PngDocument image;
        EXPECT_THROW(image.LoadFromBytes(ReadFileBytes(entry.path().string())), Exception);
        // What was read before the failure stays, and converting or writing it must stay in bounds.
        EXPECT_NO_THROW(PngToRgba(image));
        // Whether the load failed before or after pixels were set up, reading one must give 0 and
        // not throw.
        EXPECT_EQ(image.GetPixelColour(1, 1), 0u);
        PngDocument copy;
        // The copy is made from a half-read picture, so copying and writing have to cope with
        // whatever state the failed load left behind.
        copy.Assign(image);
        EXPECT_NO_THROW(copy.SaveToBytes());
    }
}

TEST(PngDrawing, AlphaPicturesFillTheWholeTargetRectangle)
{
    // A 2 x 1 grey picture with alpha: a black opaque pixel and a white half-transparent one,
    // drawn into a 4 x 2 rectangle at (1, 1) of a mid-grey 6 x 4 surface.
    PngBytes png;
    // After the filter byte each pixel is a grey and an alpha: 0, 255 and then 255, 128.
    png.Header(2, 1, 8, 4).Chunk("IDAT", Compress({0, 0, 255, 255, 128})).End();
    PngDocument image;
    image.LoadFromBytes(png.Bytes);
    std::vector<std::uint8_t> pixels(6 * 4 * 4, 100);
    // Right and bottom are exclusive, so the rectangle covers columns 1 to 4 and rows 1 to 2, and
    // each source pixel fills a 2 x 2 block. The ring around it must keep its 100.
    DrawPngOnto(image, BgraSurface{pixels.data(), 6, 4, 6 * 4}, TRect{1, 1, 5, 3});
    // White has the weight 128 and the background the remaining 127. Adding 255 makes the division
    // by 256 round up: 45595 / 256 gives 178.
    const std::uint8_t blended = std::uint8_t((255 * 128 + 100 * 127 + 255) / 256);
    const char* expected[] = {"......", ".BBWW.", ".BBWW.", "......"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // Looks at the first byte of each pixel; the picture and the background are both grey,
            // so one channel tells them apart. Any unforeseen value becomes '?' and fails.
            const std::uint8_t value = pixels[std::size_t(y * 24 + x * 4)];
            const char shown = value == 100 ? '.' : value == 0 ? 'B' : value == blended ? 'W' : '?';
            EXPECT_EQ(shown, expected[y][x]) << "pixel " << x << ", " << y;
        }
}

TEST(PngDocument, WritingChoosesTheFilterWhoseBytesRepeatMost)
{
    // The filter byte of each written row, read back from the compressed data.
    auto writtenFilters = [](std::uint32_t width, std::uint32_t height, std::uint8_t filters, bool scattered = true) {
        // The scattered value stays at or below 250 before the row number is added, so with the
        // three rows used here no byte overflows and each row is exactly 1 above the last.
        DibImage dib = MakeDib(std::int32_t(width), std::int32_t(height), 8);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                dib.TopRow(std::int32_t(y))[x] = std::uint8_t(scattered ? (x * x * 37 + x * 11) % 251 + y : x * 3);
        PngDocument image;
        image.AssignFromDib(dib, false, 0);
        image.RowFilters = filters;
        const auto bytes = image.SaveToBytes();
        // The zlib stream may be spread over several image data chunks, so their bodies are joined
        // before unpacking.
        std::vector<std::uint8_t> compressed;
        for (std::size_t pos = 8; pos + 8 <= bytes.size();) {
            const std::size_t length = std::size_t(bytes[pos] << 24 | bytes[pos + 1] << 16 | bytes[pos + 2] << 8 | bytes[pos + 3]);
            if (std::string_view(reinterpret_cast<const char*>(bytes.data() + pos + 4), 4) == "IDAT")
                compressed.insert(compressed.end(), bytes.begin() + std::ptrdiff_t(pos + 8),
                                  bytes.begin() + std::ptrdiff_t(pos + 8 + length));
            pos += 12 + length;
        }
        // With one byte per pixel a row is its filter byte and width more bytes, so the filter of
        // row y stands at y * (width + 1).
        std::vector<std::uint8_t> raw((width + 1) * height);
        uLongf size = uLongf(raw.size());
        EXPECT_EQ(uncompress(raw.data(), &size, compressed.data(), uLong(compressed.size())), Z_OK);
        std::vector<int> result;
        for (std::uint32_t y = 0; y < height; ++y)
            result.push_back(raw[y * (width + 1)]);
        return result;
    };
    // Scattered rows, each 1 above the last: on the first row no filter repeats bytes, so None is
    // written; later rows Up and Paeth leave a row of equal bytes and beat Sub.
    EXPECT_EQ(writtenFilters(10, 3, kPngFilterSub | kPngFilterPaeth), (std::vector<int>{0, 4, 4}));
    // Up subtracts the row above and leaves nothing but ones in rows 1 and 2, so filter 2 wins
    // there. Row 0 is written with None even though the mask does not contain it.
    EXPECT_EQ(writtenFilters(10, 3, kPngFilterSub | kPngFilterUp), (std::vector<int>{0, 2, 2}));
    // An even ramp: Sub and Paeth both leave equal bytes and tie; Sub comes first.
    EXPECT_EQ(writtenFilters(10, 1, kPngFilterSub | kPngFilterPaeth, /*scattered=*/false), (std::vector<int>{1}));
    // Rows of two bytes are too short for a repeat to count, so None is written here as well.
    EXPECT_EQ(writtenFilters(2, 2, kPngFilterSub | kPngFilterUp), (std::vector<int>{0, 0}));  // nothing to score
    // With one filter allowed there is no contest: it is used for each row, the first included,
    // where None would otherwise have won.
    EXPECT_EQ(writtenFilters(10, 2, kPngFilterAverage), (std::vector<int>{3, 3}));           // a single filter
    EXPECT_EQ(writtenFilters(10, 2, kPngFilterNone), (std::vector<int>{0, 0}));
}

TEST(PngDocument, UnlikeChunksAndMissingPaletteEntriesRaisePngErrors)
{
    PngBytes png;
    // Index 5 lies beyond the one palette entry, yet the picture loads: the index is checked when
    // the pixel's colour is asked for.
    png.Header(1, 1, 8, 3).Chunk("PLTE", {1, 2, 3}).Chunk("IDAT", Compress({0, 5})).End();
    PngDocument image;
    image.LoadFromBytes(png.Bytes);
    TChunkIHDR header(&image);
    TChunkPLTE palette(&image);
    TChunkgAMA gamma(&image);
    // Called for three pairs, so each of the three chunk kinds is once the target and once the
    // source.
    auto expectIncompatible = [](TChunk& target, const TChunk& source) {
        try {
            target.CopyFrom(source);
            ADD_FAILURE() << "no exception";
        } catch (const EPngError& e) {
            EXPECT_EQ(e.Message(), "The chunks must be compatible to be assigned.");
        }
    };
    expectIncompatible(header, palette);
    expectIncompatible(palette, gamma);
    expectIncompatible(gamma, header);
    // The chunks above were built beside the picture's own, so its palette must be untouched.
    // Entry gives red in the high byte, the reverse of a COLORREF.
    EXPECT_EQ(image.Find<TChunkPLTE>()->Entry(0), 0x010203u);
    try {
        image.GetPixelColour(0, 0);  // index 5 of a one-entry palette
        ADD_FAILURE() << "no exception";
    } catch (const EPngError& e) {
        EXPECT_EQ(e.Message(), "There is no such palette entry.");
    }
}

TEST(PngDocument, AMalformedGammaChunkIsIgnored)
{
    const std::vector<std::uint8_t> rows = {0, 10, 128, 250, 0, 60, 70, 80};
    auto load = [&](const std::vector<std::uint8_t>& gamma) {
        PngBytes png;
        png.Header(3, 2, 8, 0);
        if (!gamma.empty())
            png.Chunk("gAMA", gamma);
        png.Chunk("IDAT", Compress(rows)).End();
        PngDocument image;
        image.LoadFromBytes(png.Bytes);
        return PngToRgba(image);
    };
    // An empty body leaves the gamma chunk out, which gives the pixels to compare with.
    const std::vector<std::uint8_t> plain = load({});
    EXPECT_EQ(load({0, 1, 0xB1}), plain) << "three bytes instead of four";
    // The first four bytes alone would read as 110991, a gamma of about 1.11. A reader that used
    // them and ignored the fifth would change the greys.
    EXPECT_EQ(load({0, 1, 0xB1, 0x8F, 0}), plain) << "five bytes instead of four";
    // 0x7D00 is 32000, or 0.32. Without this check the test would also pass if gamma were never
    // applied at all.
    EXPECT_NE(load({0, 0, 0x7D, 0}), plain) << "a well-formed gamma of 0.32 still applies";
}

TEST(PngDocument, LargeDesktopPicturesLoadAndTheLimitIsNamed)
{
    // A 5000 x 4000 grey picture, all black: 20 million pixels.
    const std::uint32_t width = 5000, height = 4000;
    // Each row has a filter byte in front, so 5001 bytes times 4000 rows.
    std::vector<std::uint8_t> rows(std::size_t(width + 1) * height, 0);
    PngBytes png;
    png.Header(width, height, 8, 0).Chunk("IDAT", Compress(rows)).End();
    PngDocument image;
    EXPECT_NO_THROW(image.LoadFromBytes(png.Bytes));
    EXPECT_EQ(image.HeaderChunk().Width, width);

    PngBytes huge;
    // Each side is well under 65535, so it is the area that is refused: 81000000 pixels against a
    // limit of 67108864, which is 8192 x 8192. The two bytes of data play no part, since the
    // refusal must come from the size.
    huge.Header(9000, 9000, 8, 0).Chunk("IDAT", Compress({0, 0})).End();
    try {
        PngDocument refused;
        refused.LoadFromBytes(huge.Bytes);
        FAIL() << "81 million pixels were accepted";
    } catch (const EPNGSizeExceeds& e) {
        EXPECT_NE(e.Message().find("67108864 pixels"), std::string::npos) << e.Message();
    }
}

TEST(PngDocument, APaletteKeyMatchesTheIndexNotTheColour)
{
    // Entries 0 and 1 are both red; only entry 0 is transparent.
    PngBytes png;
    // The table has one value, so entry 0 is clear and entry 1, past its end, is opaque. A
    // comparison by colour would wrongly clear both pixels.
    png.Header(2, 1, 8, 3).Chunk("PLTE", {255, 0, 0, 255, 0, 0}).Chunk("tRNS", {0});
    png.Chunk("IDAT", Compress({0, 0, 1})).End();
    PngDocument image;
    image.LoadFromBytes(png.Bytes);
    ASSERT_EQ(image.TransparencyKind(), PngTransparency::ColourKey);
    const std::vector<std::uint8_t> rgba = PngToRgba(image);
    EXPECT_EQ(rgba[3], 0) << "index 0 is the key";
    EXPECT_EQ(rgba[7], 255) << "index 1 shows the same colour but is opaque";
}

TEST(PngDocument, ASixteenBitColourKeyIsSavedAsTheSamplesAre)
{
    // A 16-bit grey picture of two pixels, levels 0x4000 and 0x8042, with the key 0x8042. Pixels are
    // kept at 8 bits and written back as 0x4000 and 0x8000: the key must follow them.
    PngBytes png;
    // The key equals the second pixel exactly. If it were saved as 0x8042 beside a sample of
    // 0x8000, nothing would match and the pixel would turn opaque.
    png.Header(2, 1, 16, 0).Chunk("tRNS", {0x80, 0x42});
    png.Chunk("IDAT", Compress({0, 0x40, 0x00, 0x80, 0x42})).End();
    PngDocument image;
    image.LoadFromBytes(png.Bytes);
    PngDocument reread;
    reread.LoadFromBytes(image.SaveToBytes());
    const std::vector<std::uint8_t> rgba = PngToRgba(reread);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[7], 0) << "the key written matches the sample written";
    const auto* trns = reread.Find<TChunktRNS>();
    ASSERT_NE(trns, nullptr);
    // The key is stored as the file has it, high byte first, so these two bytes are 0x8000.
    EXPECT_EQ(trns->AlphaTable[0], 0x80);
    EXPECT_EQ(trns->AlphaTable[1], 0x00);
}

namespace
{
// The alpha libpng gives each pixel of the PNG bytes, read back from a file it decodes.
std::vector<std::uint8_t> LibpngAlpha(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    // The reference decoder takes a path, so the bytes have to go through a temporary file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    // The stream is a temporary object and closes at the end of this statement, so the file is
    // complete before libpng opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const ReferenceImage reference = DecodeWithLibpng(path.string());
    std::filesystem::remove(path);
    EXPECT_TRUE(reference.Ok);
    std::vector<std::uint8_t> alpha;
    // RGBA pixels take four bytes with the alpha last, hence the start at 3 and the step of 4.
    for (std::size_t i = 3; i < reference.Rgba.size(); i += 4)
        alpha.push_back(reference.Rgba[i]);
    return alpha;
}

// Gives the same list as LibpngAlpha, but from PngDocument, so the two can be compared directly.
std::vector<std::uint8_t> OurAlpha(const std::vector<std::uint8_t>& bytes)
{
    PngDocument image;
    image.LoadFromBytes(bytes);
    const std::vector<std::uint8_t> rgba = PngToRgba(image);
    std::vector<std::uint8_t> alpha;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        alpha.push_back(rgba[i]);
    return alpha;
}
}  // namespace

TEST(PngDocument, GreyAndColourKeysMatchTheRawSamples)
{
    // Raw rows (filter byte 0 first) and the key; the expected alpha is also checked against libpng.
    struct Case
    {
        // Alpha has one value per pixel in reading order, 0 for a keyed pixel and 255 for the
        // others. An empty Gamma leaves that chunk out.
        const char* Name;
        std::uint32_t Width, Height;
        int Depth, ColourType, Interlace;
        std::vector<std::uint8_t> Gamma, Key, Rows, Alpha;
    };
    // 0x4E20 is 20000, which divided by 100000 is 0.2.
    const std::vector<std::uint8_t> gamma020 = {0x00, 0x00, 0x4E, 0x20};  // file gamma 0.2
    // The pixels near the key differ from it in as little as one low byte, such as 0xBD for 0xBC
    // in the first case, so comparing the displayed 8-bit colours would clear too many. In the
    // 4-bit case 0x67 holds the samples 6 and 7, and only 7 is the key.
    const Case cases[] = {
        {"16-bit colour: all six bytes must match, not the high bytes only", 3, 1, 16, 2, 0, {},
         {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC},
         {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x00, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBD},
         {0, 255, 255}},
        {"16-bit grey", 2, 1, 16, 0, 0, {}, {0x80, 0x42}, {0, 0x80, 0x42, 0x80, 0x43}, {0, 255}},
        // Gamma 0.2 shows samples 0 and 1 both as 0: only the raw sample 1 is the key.
        {"8-bit grey with gamma", 2, 1, 8, 0, 0, gamma020, {0x00, 0x01}, {0, 0x00, 0x01}, {255, 0}},
        {"8-bit colour with gamma", 2, 1, 8, 2, 0, gamma020, {0, 1, 0, 1, 0, 1}, {0, 0, 0, 0, 1, 1, 1}, {255, 0}},
        {"4-bit grey", 2, 1, 4, 0, 0, {}, {0x00, 0x07}, {0, 0x67}, {255, 0}},
        // Adam7: pixel (0,0) is pass 1, (1,0) pass 6, (0,1) pass 7, each a one-pixel row of its own.
        {"interlaced 16-bit colour", 2, 2, 16, 2, 1, {}, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC},
         {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,
          0, 0x12, 0x00, 0x56, 0x00, 0x9A, 0x00,
          0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x00, 0x56, 0x78, 0x9A, 0xBC},
         {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PngBytes png;
        png.Header(c.Width, c.Height, c.Depth, c.ColourType, c.Interlace);
        if (!c.Gamma.empty())
            png.Chunk("gAMA", c.Gamma);
        png.Chunk("tRNS", c.Key).Chunk("IDAT", Compress(c.Rows)).End();
        EXPECT_EQ(OurAlpha(png.Bytes), c.Alpha);
        // Checks the expected values themselves against libpng, so an error in the table cannot
        // pass as correct behaviour.
        EXPECT_EQ(LibpngAlpha(png.Bytes, "png_key_reference.png"), c.Alpha);
        // Saving keeps the same pixels keyed, though 16-bit samples lose their low byte.
        PngDocument image;
        image.LoadFromBytes(png.Bytes);
        // In the first case all three pixels have the same high bytes, so once the low bytes are
        // gone the samples alone no longer tell them apart. The saved file must still show 0, 255,
        // 255.
        const std::vector<std::uint8_t> saved = image.SaveToBytes();
        EXPECT_EQ(OurAlpha(saved), c.Alpha) << "saved";
        EXPECT_EQ(LibpngAlpha(saved, "png_key_reference.png"), c.Alpha) << "saved, by libpng";
    }
}

TEST(PngDocument, ARepaintedPixelIsKeyedByTheColourItShows)
{
    // Two 16-bit RGB pixels: the first is the key exactly, the second only in its high bytes.
    PngBytes png;
    png.Header(2, 1, 16, 2).Chunk("tRNS", {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
    png.Chunk("IDAT", Compress({0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0, 0x56, 0, 0x9A, 0})).End();
    PngDocument image;
    image.LoadFromBytes(png.Bytes);
    // The key is shown by its high bytes, RGB(0x12, 0x56, 0x9A), and the second pixel already
    // shows that same colour while being opaque.
    const COLORREF key = image.KeyColour();
    image.SetPixelColour(0, 0, RGB(1, 2, 3));
    // The colour does not change here, yet the pixel must become clear: painting replaces what was
    // known of the raw 16-bit sample, and from then on the displayed colour decides.
    image.SetPixelColour(1, 0, key);
    const std::vector<std::uint8_t> rgba = PngToRgba(image);
    EXPECT_EQ(rgba[3], 255) << "the keyed pixel painted another colour";
    EXPECT_EQ(rgba[7], 0) << "the opaque pixel painted the key colour";
}
