#include "imaging/png_chunks.h"

#include "imaging/png_document.h"
#include "imaging/png_errors.h"
#include "platform/rtl/byte_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

// The image data: zlib-compressed, filtered, possibly Adam7-interlaced rows spread over consecutive
// "IDAT" chunks, turned into the header's DIB and alpha plane, and back.

namespace
{
constexpr std::array<char, 4> kIdatType = {'I', 'D', 'A', 'T'};
// Rows are inflated in batches of about this many bytes: few calls into zlib, bounded memory.
constexpr std::size_t kInflateBatchBytes = 1u << 20;

struct Adam7Pass
{
    std::uint32_t Row, Column, RowStep, ColumnStep;
};
constexpr Adam7Pass kAdam7[7] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                 {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};

std::uint32_t FilterDistance(std::uint8_t colourType, std::uint8_t bitDepth)
{
    switch (colourType) {
    case 0: return bitDepth == 16 ? 2 : 1;
    case 3: return 1;
    case 2: return bitDepth * 3u / 8;
    case 4: return bitDepth / 4u;
    case 6: return bitDepth / 2u;
    default: return 0;
    }
}

// The compressed bytes of consecutive "IDAT" chunks, each chunk's check value tested as it ends.
class IdatInput
{
public:
    IdatInput(ByteReader& reader, std::array<char, 4> type, std::uint32_t size)
        : FReader(reader), FCrc(PngCrc(0, {reinterpret_cast<const std::uint8_t*>(type.data()), 4})), FLeft(size)
    {
    }

    // The next piece of compressed data; raises when the data runs into a chunk of another kind.
    std::span<const std::uint8_t> Next()
    {
        // Zero-length chunks are passed over.
        while (FLeft == 0) {
            CheckCrc();
            if (FReader.Remaining() < 8)
                throw EPngUnexpectedEnd(EPngUnexpectedEndText);
            const std::uint32_t length = FReader.ReadU32BE();
            auto typeBytes = FReader.ReadBytes(4);
            if (std::memcmp(typeBytes.data(), kIdatType.data(), 4) != 0)
                throw EPNGMissingMultipleIDAT(EPNGMissingMultipleIDATText);
            if (length > kMaxPngChunkLength || length > FReader.Remaining())
                throw EPngUnexpectedEnd(EPngUnexpectedEndText);
            FCrc = PngCrc(0, typeBytes);
            FLeft = length;
            FCrcChecked = false;
        }
        auto piece = FReader.ReadBytes(FLeft);
        FCrc = PngCrc(FCrc, piece);
        FLeft = 0;
        return piece;
    }

    // After the last row: the rest of the current chunk is read, then its check value.
    void FinishCurrent()
    {
        if (FLeft > 0) {
            FCrc = PngCrc(FCrc, FReader.ReadBytes(FLeft));
            FLeft = 0;
        }
        CheckCrc();
    }

private:
    void CheckCrc()
    {
        if (FCrcChecked)
            return;
        if (FReader.Remaining() < 4)
            throw EPngUnexpectedEnd(EPngUnexpectedEndText);
        if (FReader.ReadU32BE() != FCrc)
            throw EPngInvalidCRC(EPngInvalidCRCText);
        FCrcChecked = true;
    }

    ByteReader& FReader;
    std::uint32_t FCrc;
    std::uint32_t FLeft;
    bool FCrcChecked = false;
};

// Inflates the image data. The zlib header is checked here and the deflate data inflated raw: the
// stream's closing Adler-32 is not checked, because the chunks' CRC-32 already covers every byte of
// it, and skipping it saves a pass over the whole image.
class Inflater
{
public:
    explicit Inflater(IdatInput& input) : FInput(input)
    {
        if (const int result = inflateInit2(&FStream, -15); result != Z_OK)
            Fail(result);
    }
    ~Inflater() { inflateEnd(&FStream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Fills up to count bytes; fewer only when the zlib stream ended early.
    std::size_t Fill(std::uint8_t* target, std::size_t count)
    {
        FStream.next_out = target;
        FStream.avail_out = uInt(count);
        while (FStream.avail_out > 0 && !FEnded) {
            if (FStream.avail_in == 0) {
                auto piece = FInput.Next();
                FStream.next_in = const_cast<Bytef*>(piece.data());
                FStream.avail_in = uInt(piece.size());
            }
            if (FHeaderRead < 2) {
                FHeader[FHeaderRead++] = *FStream.next_in++;
                --FStream.avail_in;
                if (FHeaderRead == 2)
                    CheckHeader();
                continue;
            }
            const int result = inflate(&FStream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                // Tolerance: a zlib stream that ends before the last row leaves the rest blank
                // instead of asking zlib again for bytes it will never give.
                FEnded = true;
            } else if (result == Z_NEED_DICT || (result < 0 && result != Z_BUF_ERROR)) {
                Fail(result);
            } else if (result == Z_BUF_ERROR && FStream.avail_in != 0) {
                Fail(result);
            }
        }
        return count - FStream.avail_out;
    }

private:
    [[noreturn]] static void Fail(int result)
    {
        throw EPNGZLIBError(AnsiString(EPNGZLIBErrorText) + AnsiString(ZlibResultText(result)));
    }
    void CheckHeader() const
    {
        const int method = FHeader[0] & 0x0F;
        const int window = FHeader[0] >> 4;
        if (method != Z_DEFLATED || window > 7 || (FHeader[0] * 256 + FHeader[1]) % 31 != 0)
            Fail(Z_DATA_ERROR);
        if (FHeader[1] & 0x20)  // a preset dictionary, which no PNG may use
            Fail(Z_NEED_DICT);
    }

    IdatInput& FInput;
    z_stream FStream{};
    std::array<std::uint8_t, 2> FHeader{};
    int FHeaderRead = 0;
    bool FEnded = false;
};

// The Paeth predictor: of left, up and upper left, the one nearest to left + up - upper left, ties
// going to left, then up. Written with distances that need no sum first, so it compiles to moves.
inline int Paeth(int a, int b, int c)
{
    int pa = std::abs(b - c);
    int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pb < pa) {
        pa = pb;
        a = b;
    }
    return pc < pa ? c : a;
}

// Undoes one filter for a fixed filter distance, so the compiler can keep the left pixel in registers.
template <std::size_t D>
void UnfilterWithDistance(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prev, std::size_t count)
{
    const std::size_t head = std::min(D, count);
    switch (filter) {
    case 1:
        for (std::size_t i = D; i < count; ++i)
            row[i] = std::uint8_t(row[i] + row[i - D]);
        break;
    case 2:
        for (std::size_t i = 0; i < count; ++i)
            row[i] = std::uint8_t(row[i] + prev[i]);
        break;
    case 3:
        for (std::size_t i = 0; i < head; ++i)
            row[i] = std::uint8_t(row[i] + (prev[i] >> 1));
        for (std::size_t i = D; i < count; ++i)
            row[i] = std::uint8_t(row[i] + ((prev[i] + row[i - D]) >> 1));
        break;
    case 4:
        for (std::size_t i = 0; i < head; ++i)
            row[i] = std::uint8_t(row[i] + prev[i]);  // Paeth of (0, up, 0) is up
        for (std::size_t i = D; i < count; ++i)
            row[i] = std::uint8_t(row[i] + Paeth(row[i - D], prev[i], prev[i - D]));
        break;
    default:
        break;  // None, and unknown filter types, leave the row as it is
    }
}

// Undoes the row's filter in place; row is the data after the filter byte, prev the row before.
void UnfilterRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prev, std::size_t count, std::size_t d)
{
    switch (d) {
    case 1: UnfilterWithDistance<1>(filter, row, prev, count); break;
    case 2: UnfilterWithDistance<2>(filter, row, prev, count); break;
    case 3: UnfilterWithDistance<3>(filter, row, prev, count); break;
    case 4: UnfilterWithDistance<4>(filter, row, prev, count); break;
    case 6: UnfilterWithDistance<6>(filter, row, prev, count); break;
    default: UnfilterWithDistance<8>(filter, row, prev, count); break;
    }
}

std::uint8_t Field(const std::uint8_t* row, std::uint32_t index, int bits)
{
    const std::uint32_t bit = index * std::uint32_t(bits);
    return std::uint8_t((row[bit >> 3] >> (8 - bits - int(bit & 7))) & ((1u << bits) - 1));
}

void OrField(std::uint8_t* row, std::uint32_t index, int bits, std::uint8_t value)
{
    const std::uint32_t bit = index * std::uint32_t(bits);
    row[bit >> 3] |= std::uint8_t(value << (8 - bits - int(bit & 7)));
}

// Turns one unfiltered row (pixels k = 0 .. count-1) into bitmap columns x0 + k * dx of picture row y.
void ConvertRow(TChunkIHDR& header, const std::array<std::uint8_t, 256>& gamma, const std::uint8_t* data,
                std::uint32_t count, std::uint32_t x0, std::uint32_t dx, std::uint32_t y, std::uint32_t rowBytes)
{
    std::uint8_t* bitmap = header.Pixels.TopRow(std::int32_t(y));
    std::uint8_t* alpha = header.AlphaPlane.empty() ? nullptr : header.AlphaPlane.data() + std::size_t(y) * header.Width;
    const int depth = header.BitDepth;
    switch (header.ColorType) {
    case 0:
    case 3:
        if (depth == 16) {
            for (std::uint32_t k = 0; k < count; ++k)
                bitmap[x0 + k * dx] = data[2 * k];
        } else if (depth == 2) {
            // 2-bit samples become 4-bit pixels: an index keeps its value, a grey level takes the
            // ramp entry of the same brightness (0, 85, 170, 255).
            const std::uint8_t scale = header.ColorType == 0 ? 5 : 1;
            for (std::uint32_t k = 0; k < count; ++k)
                OrField(bitmap, x0 + k * dx, 4, std::uint8_t(Field(data, k, 2) * scale));
        } else if (dx == 1) {
            std::memcpy(bitmap, data, rowBytes);
        } else if (depth == 8) {
            for (std::uint32_t k = 0; k < count; ++k)
                bitmap[x0 + k * dx] = data[k];
        } else {
            for (std::uint32_t k = 0; k < count; ++k)
                OrField(bitmap, x0 + k * dx, depth, Field(data, k, depth));
        }
        break;
    case 2: {
        const std::uint32_t step = depth == 16 ? 6 : 3;
        const std::uint32_t lane = depth == 16 ? 2 : 1;
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint8_t* s = data + k * step;
            std::uint8_t* p = bitmap + std::size_t(x0 + k * dx) * 3;
            p[0] = gamma[s[2 * lane]];
            p[1] = gamma[s[lane]];
            p[2] = gamma[s[0]];
        }
        break;
    }
    case 4: {
        const std::uint32_t lane = depth == 16 ? 2 : 1;
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint8_t* s = data + k * 2 * lane;
            bitmap[x0 + k * dx] = s[0];
            alpha[x0 + k * dx] = s[lane];
        }
        break;
    }
    case 6: {
        const std::uint32_t lane = depth == 16 ? 2 : 1;
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint8_t* s = data + k * 4 * lane;
            std::uint8_t* p = bitmap + std::size_t(x0 + k * dx) * 3;
            p[0] = gamma[s[2 * lane]];
            p[1] = gamma[s[lane]];
            p[2] = gamma[s[0]];
            alpha[x0 + k * dx] = s[3 * lane];
        }
        break;
    }
    default:
        break;
    }
}

// A grey or RGB colour key as the bytes of a keyed pixel's raw samples: all 16 bits of 16-bit
// samples; the low bits of each stored value for shallower ones, which is all the key may use.
struct RawSampleKey
{
    std::array<std::uint8_t, 6> Bytes{};
    std::uint32_t PixelBytes = 0;  // 0 for grey below 8 bits, matched by its field against Bytes[0]
};

std::optional<RawSampleKey> FindRawSampleKey(const PngDocument& image, const TChunkIHDR& header)
{
    const TChunktRNS* trns = image.Find<TChunktRNS>();
    const std::uint32_t samples = header.ColorType == 0 ? 1 : header.ColorType == 2 ? 3 : 0;
    if (!trns || samples == 0 || trns->BodySize() < samples * 2)
        return std::nullopt;
    const bool wide = header.BitDepth == 16;
    const std::uint32_t lowBits = wide ? 0xFFFF : (1u << header.BitDepth) - 1;
    RawSampleKey key;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const std::uint32_t value = std::uint32_t(trns->AlphaTable[2 * i] << 8 | trns->AlphaTable[2 * i + 1]) & lowBits;
        if (wide) {
            key.Bytes[2 * i] = std::uint8_t(value >> 8);
            key.Bytes[2 * i + 1] = std::uint8_t(value);
        } else {
            key.Bytes[i] = std::uint8_t(value);
        }
    }
    key.PixelBytes = header.BitDepth < 8 ? 0 : samples * (wide ? 2 : 1);
    return key;
}

// Marks the pixels of one unfiltered row (laid out as ConvertRow takes it) whose samples are the key.
void MarkKeyedPixels(TChunkIHDR& header, const RawSampleKey& key, const std::uint8_t* data, std::uint32_t count,
                     std::uint32_t x0, std::uint32_t dx, std::uint32_t y)
{
    std::uint8_t* mask = header.KeyMask.data() + std::size_t(y) * header.Width + x0;
    const std::size_t size = key.PixelBytes;
    if (size == 0) {
        for (std::uint32_t k = 0; k < count; ++k)
            mask[std::size_t(k) * dx] = Field(data, k, header.BitDepth) == key.Bytes[0];
        return;
    }
    for (std::uint32_t k = 0; k < count; ++k)
        mask[std::size_t(k) * dx] = std::equal(key.Bytes.begin(), key.Bytes.begin() + size, data + k * size);
}

class RowDecoder
{
public:
    RowDecoder(TChunkIHDR& header, PngDocument& image, Inflater& inflater, std::optional<RawSampleKey> key)
        : FHeader(header), FImage(image), FInflater(inflater),
          FDistance(std::max<std::uint32_t>(1, FilterDistance(header.ColorType, header.BitDepth))), FKey(key)
    {
    }

    // Decodes the rows y0, y0 + dy, ... of pixels x0, x0 + dx, ...; false once the data has ended.
    bool DecodePass(std::uint32_t x0, std::uint32_t dx, std::uint32_t y0, std::uint32_t dy)
    {
        if (x0 >= FHeader.Width || y0 >= FHeader.Height)
            return true;
        const std::uint32_t count = (FHeader.Width - x0 + dx - 1) / dx;
        const std::uint32_t rowBytes = RowByteCount(count, FHeader.ColorType, FHeader.BitDepth);
        if (rowBytes == 0)
            return true;
        const std::size_t stride = std::size_t(rowBytes) + 1;
        const std::uint32_t rows = (FHeader.Height - y0 + dy - 1) / dy;
        const std::size_t batch = std::max<std::size_t>(1, std::min<std::size_t>(rows, kInflateBatchBytes / stride));
        FBuffer.resize(batch * stride);
        FPrevious.assign(stride, 0);  // the first row of every pass is filtered against zeros
        std::uint32_t y = y0;
        for (std::uint32_t done = 0; done < rows;) {
            const std::size_t wanted = std::min<std::size_t>(batch, rows - done);
            const std::size_t got = FInflater.Fill(FBuffer.data(), wanted * stride) / stride;
            const std::uint8_t* previous = FPrevious.data() + 1;
            for (std::size_t r = 0; r < got; ++r, y += dy) {
                std::uint8_t* row = FBuffer.data() + r * stride;
                UnfilterRow(row[0], row + 1, previous, rowBytes, FDistance);
                ConvertRow(FHeader, FImage.GammaMap, row + 1, count, x0, dx, y, rowBytes);
                if (FKey)
                    MarkKeyedPixels(FHeader, *FKey, row + 1, count, x0, dx, y);
                previous = row + 1;
            }
            if (got > 0)
                std::memcpy(FPrevious.data() + 1, previous, rowBytes);
            done += std::uint32_t(got);
            if (got < wanted)
                return false;
        }
        return true;
    }

private:
    TChunkIHDR& FHeader;
    PngDocument& FImage;
    Inflater& FInflater;
    std::uint32_t FDistance;
    std::optional<RawSampleKey> FKey;
    std::vector<std::uint8_t> FBuffer;
    std::vector<std::uint8_t> FPrevious;
};

// ---- writing ----

// Gathers the pixels x0, x0 + dx, ... of picture row y into a row of samples.
void GatherRow(const TChunkIHDR& header, const std::array<std::uint8_t, 256>& inverse, std::uint8_t* out,
               std::uint32_t count, std::uint32_t x0, std::uint32_t dx, std::uint32_t y, std::uint32_t rowBytes)
{
    const std::uint8_t* bitmap = header.Pixels.TopRow(std::int32_t(y));
    const std::uint8_t* alpha =
        header.AlphaPlane.empty() ? nullptr : header.AlphaPlane.data() + std::size_t(y) * header.Width;
    const int depth = header.BitDepth;
    std::memset(out, 0, rowBytes);
    switch (header.ColorType) {
    case 0:
    case 3:
        if (depth == 16) {
            for (std::uint32_t k = 0; k < count; ++k)
                out[2 * k] = bitmap[x0 + k * dx];
        } else if (dx == 1) {
            std::memcpy(out, bitmap, rowBytes);
        } else {
            for (std::uint32_t k = 0; k < count; ++k)
                OrField(out, k, depth, Field(bitmap, x0 + k * dx, depth));
        }
        break;
    case 2:
    case 6: {
        const std::uint32_t lane = depth == 16 ? 2 : 1;
        const std::uint32_t step = (header.ColorType == 6 ? 4 : 3) * lane;
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint8_t* p = bitmap + std::size_t(x0 + k * dx) * 3;
            std::uint8_t* s = out + k * step;
            s[0] = inverse[p[2]];
            s[lane] = inverse[p[1]];
            s[2 * lane] = inverse[p[0]];
            if (header.ColorType == 6)
                s[3 * lane] = alpha[x0 + k * dx];
        }
        break;
    }
    case 4: {
        const std::uint32_t lane = depth == 16 ? 2 : 1;
        for (std::uint32_t k = 0; k < count; ++k) {
            out[k * 2 * lane] = bitmap[x0 + k * dx];
            out[k * 2 * lane + lane] = alpha[x0 + k * dx];
        }
        break;
    }
    default:
        break;
    }
}

// The key as the transparency chunk writes it: 16-bit samples keep only their high byte, as the
// pixels do.
std::optional<RawSampleKey> FindWrittenSampleKey(const PngDocument& image, const TChunkIHDR& header)
{
    std::optional<RawSampleKey> key = FindRawSampleKey(image, header);
    if (key && header.BitDepth == 16)
        for (std::size_t i = 1; i < key->Bytes.size(); i += 2)
            key->Bytes[i] = 0;
    return key;
}

// Keeps a gathered row keyed as it was read: keyed pixels get the key written, and any other pixel
// that gamma or the cut to 8 bits brought onto the key is moved one step off it.
void KeepKeyedPixels(const TChunkIHDR& header, const RawSampleKey& key, std::uint8_t* out, std::uint32_t count,
                     std::uint32_t x0, std::uint32_t dx, std::uint32_t y)
{
    const std::size_t size = key.PixelBytes;
    if (size == 0)
        return;  // grey below 8 bits is written as it was read
    const std::uint8_t* mask = header.KeyMask.data() + std::size_t(y) * header.Width + x0;
    for (std::uint32_t k = 0; k < count; ++k) {
        std::uint8_t* s = out + k * size;
        if (mask[std::size_t(k) * dx])
            std::copy(key.Bytes.begin(), key.Bytes.begin() + size, s);
        else if (std::equal(key.Bytes.begin(), key.Bytes.begin() + size, s))
            s[size - 1] ^= 1;
    }
}

void WriteIdatChunk(PngOutput& out, const std::uint8_t* data, std::size_t size)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(size >> (24 - 8 * i)));
    out.insert(out.end(), kIdatType.begin(), kIdatType.end());
    out.insert(out.end(), data, data + size);
    const std::uint32_t crc =
        PngCrc(PngCrc(0, {reinterpret_cast<const std::uint8_t*>(kIdatType.data()), 4}), {data, size});
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(crc >> (24 - 8 * i)));
}

class RowEncoder
{
public:
    RowEncoder(TChunkIHDR& header, PngDocument& image, PngOutput& out)
        : FHeader(header), FImage(image), FOut(out),
          FDistance(std::max<std::uint32_t>(1, FilterDistance(header.ColorType, header.BitDepth))),
          FLimit(image.GetIdatLimit()), FBuffer(FLimit),
          FKey(header.KeyMask.size() == std::size_t(header.Width) * header.Height ? FindWrittenSampleKey(image, header)
                                                                                   : std::nullopt)
    {
        if (deflateInit2(&FStream, image.DeflateLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw EPNGZLIBError(AnsiString(EPNGZLIBErrorText) + AnsiString(ZlibResultText(Z_STREAM_ERROR)));
        FStream.next_out = FBuffer.data();
        FStream.avail_out = uInt(FLimit);
    }
    ~RowEncoder() { deflateEnd(&FStream); }
    RowEncoder(const RowEncoder&) = delete;
    RowEncoder& operator=(const RowEncoder&) = delete;

    void EncodePass(std::uint32_t x0, std::uint32_t dx, std::uint32_t y0, std::uint32_t dy)
    {
        if (x0 >= FHeader.Width || y0 >= FHeader.Height)
            return;
        const std::uint32_t count = (FHeader.Width - x0 + dx - 1) / dx;
        FRowBytes = RowByteCount(count, FHeader.ColorType, FHeader.BitDepth);
        if (FRowBytes == 0)
            return;
        for (auto& row : FRows)
            row.assign(FRowBytes, 0);
        for (std::uint32_t y = y0; y < FHeader.Height; y += dy) {
            GatherRow(FHeader, FImage.InverseGammaMap, FRows[5].data(), count, x0, dx, y, FRowBytes);
            if (FKey)
                KeepKeyedPixels(FHeader, *FKey, FRows[5].data(), count, x0, dx, y);
            const std::uint8_t filter = ChooseRowFilter();
            Write(&filter, 1);
            Write(FRows[filter].data(), FRowBytes);
        }
    }

    void Finish()
    {
        FStream.avail_in = 0;
        while (true) {
            const int result = deflate(&FStream, Z_FINISH);
            if (result == Z_STREAM_END)
                break;
            if (result == Z_STREAM_ERROR)
                throw EPNGZLIBError(AnsiString(EPNGZLIBErrorText) + AnsiString(ZlibResultText(result)));
            Flush();
        }
        if (FStream.avail_out < FLimit)
            Flush();
    }

private:
    void Write(const std::uint8_t* data, std::size_t count)
    {
        FStream.next_in = const_cast<Bytef*>(data);
        FStream.avail_in = uInt(count);
        while (FStream.avail_in > 0) {
            deflate(&FStream, Z_NO_FLUSH);
            if (FStream.avail_out == 0)
                Flush();
        }
    }
    void Flush()
    {
        WriteIdatChunk(FOut, FBuffer.data(), FLimit - FStream.avail_out);
        FStream.next_out = FBuffer.data();
        FStream.avail_out = uInt(FLimit);
    }

    // Builds the candidate rows the allowed filters give and picks the one whose bytes repeat most.
    std::uint8_t ChooseRowFilter()
    {
        const std::uint8_t allowed = FImage.RowFilters;
        const std::uint8_t* cur = FRows[5].data();
        std::uint8_t* prev = FRows[0].data();
        const std::size_t d = FDistance;
        for (std::size_t i = 0; i < FRowBytes; ++i) {
            const int left = i >= d ? cur[i - d] : 0;
            const int upLeft = i >= d ? prev[i - d] : 0;
            const int up = prev[i];
            if (allowed & kPngFilterSub)
                FRows[1][i] = std::uint8_t(cur[i] - left);
            if (allowed & kPngFilterUp)
                FRows[2][i] = std::uint8_t(cur[i] - up);
            if (allowed & kPngFilterAverage)
                FRows[3][i] = std::uint8_t(cur[i] - ((up + left) >> 1));
            if (allowed & kPngFilterPaeth)
                FRows[4][i] = std::uint8_t(cur[i] - Paeth(left, up, upLeft));
        }
        std::memcpy(prev, cur, FRowBytes);
        if ((allowed & 0x1F) == kPngFilterNone || (allowed & 0x1F) == 0)
            return 0;
        const bool single = std::has_single_bit(unsigned(allowed & 0x1F));
        int best = 0;
        std::size_t bestScore = 0;
        for (int f = 0; f <= 4; ++f) {
            if (!(allowed & (1 << f)))
                continue;
            if (single)
                return std::uint8_t(f);
            const std::uint8_t* r = FRows[std::size_t(f)].data();
            std::size_t score = 0;
            for (std::size_t j = 2; j < FRowBytes; ++j)
                if (r[j] == r[j - 1] || r[j] == r[j - 2])
                    ++score;
            if (score > bestScore) {
                bestScore = score;
                best = f;
            }
        }
        return std::uint8_t(best);
    }

    TChunkIHDR& FHeader;
    PngDocument& FImage;
    PngOutput& FOut;
    std::uint32_t FDistance;
    std::uint32_t FLimit;
    std::vector<std::uint8_t> FBuffer;
    std::optional<RawSampleKey> FKey;
    std::array<std::vector<std::uint8_t>, 6> FRows;  // previous/None, Sub, Up, Average, Paeth, current
    std::uint32_t FRowBytes = 0;
    z_stream FStream{};
};
}  // namespace

std::uint32_t RowByteCount(std::uint32_t pixels, std::uint8_t colourType, std::uint8_t bitDepth)
{
    const std::uint64_t m = std::uint64_t(pixels) * bitDepth;
    switch (colourType) {
    case 0:
    case 3: return std::uint32_t((m + 7) / 8);
    case 2: return std::uint32_t(m * 3 / 8);
    case 4: return std::uint32_t(m * 2 / 8);
    case 6: return std::uint32_t(m * 4 / 8);
    default: return 0;
    }
}

void PngDocument::RowGeometry(std::uint32_t& rowBytes, std::uint32_t& filterDistance) const
{
    rowBytes = 0;
    filterDistance = 0;
    if (!HasHeader())
        return;
    const TChunkIHDR& header = HeaderChunk();
    rowBytes = RowByteCount(header.Width, header.ColorType, header.BitDepth);
    filterDistance = FilterDistance(header.ColorType, header.BitDepth);
}

std::unique_ptr<TChunk> TChunkIDAT::NewOfSameClass(PngDocument* image) const
{
    return std::make_unique<TChunkIDAT>(image);
}

bool TChunkIDAT::ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size)
{
    TChunkIHDR& header = OwnerHeader();
    if (header.Paletted && (header.ColorType == 0 || header.ColorType == 4)) {
        const std::uint32_t k = 1u << header.Pixels.BitsPerPixel;
        for (std::uint32_t n = 0; n < k; ++n) {
            const std::uint8_t g = FImage->GammaMap[std::size_t(std::lround(n * 255.0 / (k - 1)))];
            header.Pixels.Palette[n] = std::uint32_t(g) | std::uint32_t(g) << 8 | std::uint32_t(g) << 16;
        }
    }
    // The key is matched against the raw samples here, before gamma and the cut to 8 bits lose them.
    const std::optional<RawSampleKey> key = FindRawSampleKey(*FImage, header);
    header.KeyMask.clear();
    if (key)
        header.KeyMask.assign(std::size_t(header.Width) * header.Height, 0);
    IdatInput input(reader, type, size);
    {
        Inflater inflater(input);
        RowDecoder decoder(header, *FImage, inflater, key);
        if (FImage->Interlacing == 0) {
            decoder.DecodePass(0, 1, 0, 1);
        } else if (FImage->Interlacing == 1) {
            for (const Adam7Pass& pass : kAdam7)
                if (!decoder.DecodePass(pass.Column, pass.ColumnStep, pass.Row, pass.RowStep))
                    break;
        }
    }
    input.FinishCurrent();
    return true;
}

bool TChunkIDAT::WriteChunk(PngOutput& out)
{
    TChunkIHDR& header = OwnerHeader();
    RowEncoder encoder(header, *FImage, out);
    if (FImage->Interlacing == 0) {
        encoder.EncodePass(0, 1, 0, 1);
    } else {
        for (const Adam7Pass& pass : kAdam7)
            encoder.EncodePass(pass.Column, pass.ColumnStep, pass.Row, pass.RowStep);
    }
    encoder.Finish();
    return true;
}
