/*
 * Turns a frame's LZW data into DIB rows. DecodeLZW has DecodeIndices expand the codes into one
 * byte per pixel in delivery order, then places each row where it belongs on the picture and packs
 * it to the DIB's depth. DecodeIndices strips the sub-block framing first, because codes run
 * across block borders, and draws codes of growing size from a CodeReader. One corrupted flag is
 * passed down through these steps and is only ever raised; whatever was decoded before the trouble
 * is still stored.
 */
#include "imaging/gif_lzw.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
// Minimum code sizes outside this range cannot come from a valid encoder; they are clamped and the
// frame is flagged, so the picture still shows what it can.
constexpr int kLowestMinimumCodeSize = 2;
constexpr int kHighestMinimumCodeSize = 9;

// Joins the data sub-blocks into one run of bytes. A sub-block that claims more bytes than remain
// contributes what there is and flags the data.
std::vector<std::uint8_t> JoinSubBlocks(std::span<const std::uint8_t> blocks, bool& corrupted)
{
    std::vector<std::uint8_t> joined;
    joined.reserve(blocks.size());
    std::size_t pos = 0;
    while (pos < blocks.size()) {
        const std::size_t length = blocks[pos++];
        if (length == 0)
            return joined;
        // A block claiming 5 bytes with 3 left gives those 3, so the codes they hold still decode.
        const std::size_t available = std::min(length, blocks.size() - pos);
        joined.insert(joined.end(), blocks.begin() + std::ptrdiff_t(pos),
                      blocks.begin() + std::ptrdiff_t(pos + available));
        pos += available;
        if (available < length)
            corrupted = true;
    }
    return joined;
}

// Hands out codes from the lowest bit up. With 3-bit codes the byte 0x8C gives 4, then 1, and its
// top two bits become the low bits of the next code.
class CodeReader
{
public:
    explicit CodeReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
    // False when fewer than size bits are left: truncated data ends the decoding.
    bool Read(int size, int& code)
    {
        while (FBitCount < size) {
            if (FPos == FBytes.size())
                return false;
            // At most 11 bits are waiting when a byte is added for a 12-bit code, so 32 bits are
            // ample.
            FBits |= std::uint32_t(FBytes[FPos++]) << FBitCount;
            FBitCount += 8;
        }
        code = int(FBits & ((1u << size) - 1));
        FBits >>= size;
        FBitCount -= size;
        return true;
    }

private:
    std::span<const std::uint8_t> FBytes;
    std::size_t FPos = 0;
    std::uint32_t FBits = 0;
    int FBitCount = 0;
};

// Decodes into a run of pixel values in delivery order; returns how many were written.
std::size_t DecodeIndices(std::span<const std::uint8_t> encoded, std::span<std::uint8_t> out, bool& corrupted)
{
    if (encoded.empty()) {
        corrupted = true;
        return 0;
    }
    int minimum = encoded[0];
    if (minimum < kLowestMinimumCodeSize || minimum > kHighestMinimumCodeSize) {
        corrupted = true;
        minimum = std::clamp(minimum, kLowestMinimumCodeSize, kHighestMinimumCodeSize);
    }
    const std::vector<std::uint8_t> data = JoinSubBlocks(encoded.subspan(1), corrupted);
    CodeReader reader(data);

    // A string is stored as its last value plus the code of the string before it. Length lets emit
    // place the values without walking the chain twice, and First saves a walk when a new entry
    // needs a string's first value.
    struct Entry
    {
        std::uint16_t Prefix;
        std::uint16_t Length;
        std::uint8_t Suffix;
        std::uint8_t First;
    };
    // Left uninitialised: only codes below clearCode and those defined since the last clear are
    // ever looked up.
    std::array<Entry, kTableSize> table;
    const int clearCode = 1 << minimum;
    const int endCode = clearCode + 1;
    for (int i = 0; i < clearCode && i < kTableSize; ++i)
        table[std::size_t(i)] = Entry{0, 1, std::uint8_t(i), std::uint8_t(i)};

    int codeSize = minimum + 1;
    int nextCode = clearCode + 2;
    int oldCode = -1;
    std::size_t written = 0;
    // The longest string is 4091 values, when codes 6 to 4095 each extend the one before, so any
    // string fits.
    std::array<std::uint8_t, kTableSize> spill;  // a string that runs past the picture's end

    // The chain runs from last value to first, so the string is filled from its end. One that
    // would overrun the picture is built in spill and only its beginning is copied.
    auto emit = [&](int code) {
        const std::size_t length = table[std::size_t(code)].Length;
        std::uint8_t* target = out.data() + written;
        const bool fits = length <= out.size() - written;
        std::uint8_t* dest = fits ? target : spill.data();
        for (std::size_t i = length; i-- > 0;) {
            const Entry& e = table[std::size_t(code)];
            dest[i] = e.Suffix;
            code = e.Prefix;
        }
        if (!fits) {
            std::memcpy(target, spill.data(), out.size() - written);
            written = out.size();
        } else {
            written += length;
        }
    };

    // Ends as soon as the picture is full, so data after the last pixel, or a missing end code,
    // raises no flag.
    while (written < out.size()) {
        int code;
        if (!reader.Read(codeSize, code)) {
            corrupted = true;
            break;
        }
        // A clear code only resets the counters; old entries are overwritten as their codes are
        // assigned again.
        if (code == clearCode) {
            codeSize = minimum + 1;
            nextCode = clearCode + 2;
            oldCode = -1;
            continue;
        }
        if (code == endCode)
            break;
        // The first code after a clear has no predecessor, so it defines no entry and must be a
        // plain value.
        if (oldCode < 0) {
            if (code > clearCode) {
                corrupted = true;
                break;
            }
            emit(code);
            oldCode = code;
            continue;
        }
        if (code < nextCode) {
            emit(code);
            // The new entry is the previous string plus the first value of this one: with minimum
            // 2, codes 1 then 2 define code 6 as 1, 2. Once all 4096 codes are taken, decoding
            // goes on with the table as it is until a clear code.
            if (nextCode < kTableSize) {
                const Entry& previous = table[std::size_t(oldCode)];
                table[std::size_t(nextCode)] = Entry{std::uint16_t(oldCode), std::uint16_t(previous.Length + 1),
                                                     table[std::size_t(code)].First, previous.First};
                ++nextCode;
            }
        } else if (code == nextCode && nextCode < kTableSize) {
            // The code being defined: the previous string followed by its own first character.
            const Entry& previous = table[std::size_t(oldCode)];
            // Must be stored before emit, which walks it. With minimum 2, code 1 followed by 6
            // defines 6 as 1, 1 and writes that.
            table[std::size_t(nextCode)] = Entry{std::uint16_t(oldCode), std::uint16_t(previous.Length + 1),
                                                 previous.First, previous.First};
            ++nextCode;
            emit(code);
        } else {
            corrupted = true;
            break;
        }
        oldCode = code;
        // The size grows once the next code to define no longer fits. With minimum 2, the third
        // code after a clear defines 7, so the fourth is read with 4 bits. At 12 bits the size
        // stays put.
        if (nextCode == (1 << codeSize) && codeSize < kMaxCodeBits)
            ++codeSize;
    }
    return written;
}

// Packs one row with the leftmost pixel in the highest bits: the 4-bit values 3 and 10 become
// 0x3A. Values too large for the depth lose their upper bits. The first pixel of each byte assigns
// and the others OR into it, so nothing old remains in a byte that is written.
void StoreRow(const std::uint8_t* values, std::int32_t width, int bits, std::uint8_t* row)
{
    switch (bits) {
    case 8:
        std::memcpy(row, values, std::size_t(width));
        break;
    case 4:
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t v = values[x] & 0x0F;
            if (x & 1)
                row[x >> 1] |= v;
            else
                row[x >> 1] = std::uint8_t(v << 4);
        }
        break;
    default:
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t v = values[x] & 1;
            if ((x & 7) == 0)
                row[x >> 3] = std::uint8_t(v << 7);
            else
                row[x >> 3] |= std::uint8_t(v << (7 - (x & 7)));
        }
        break;
    }
}
}  // namespace

// Lists each row exactly once: height 10 gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. A height of 0 or less
// gives an empty list.
std::vector<std::int32_t> InterlacedRowOrder(std::int32_t height)
{
    std::vector<std::int32_t> rows;
    rows.reserve(std::size_t(std::max(height, 0)));
    constexpr std::int32_t kStart[4] = {0, 4, 2, 1};
    constexpr std::int32_t kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (std::int32_t y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    return rows;
}

bool DecodeLZW(std::span<const std::uint8_t> encoded, DibImage& dib, bool interlaced)
{
    bool corrupted = false;
    if (dib.Width <= 0 || dib.Height <= 0)
        return corrupted;
    const std::size_t width = std::size_t(dib.Width);
    std::vector<std::uint8_t> values(width * std::size_t(dib.Height));
    const std::size_t count = DecodeIndices(encoded, values, corrupted);
    // With width 10, 25 decoded values make two full rows and a rest of 5. Rows never reached are
    // not written and keep what dib held.
    const std::size_t fullRows = count / width;
    const std::vector<std::int32_t> order =
        interlaced ? InterlacedRowOrder(dib.Height) : std::vector<std::int32_t>{};
    // Maps the k-th delivered row to its place counted from the top; TopRow then finds it in the
    // bottom-up DIB.
    auto target = [&](std::size_t k) { return interlaced ? order[k] : std::int32_t(k); };
    for (std::size_t k = 0; k < fullRows; ++k)
        StoreRow(values.data() + k * width, dib.Width, dib.BitsPerPixel, dib.TopRow(target(k)));
    // A rest means count is below width x height, so fullRows is still a valid row.
    if (const std::size_t rest = count % width; rest != 0) {
        // A partly decoded row keeps its undecoded pixels blank.
        std::vector<std::uint8_t> partial(width, 0);
        std::memcpy(partial.data(), values.data() + fullRows * width, rest);
        StoreRow(partial.data(), dib.Width, dib.BitsPerPixel, dib.TopRow(target(fullRows)));
    }
    return corrupted;
}
