/*
 * Compresses an indexed bitmap into the LZW part of a GIF frame: the minimum code size byte, the
 * codes packed into sub-blocks, and a closing zero-length block. EncodeLZW extends a run of pixels
 * while the dictionary knows it, writes that run's code when the next pixel breaks the match, and
 * stores the longer run as a new entry. Entries are nodes found through an open-addressed hash
 * table. CodeWriter holds back partial bytes and blocks, so the output is incomplete until Finish
 * has run.
 */
#include "imaging/gif_lzw.h"

#include "platform/rtl/verify.h"

#include <array>

namespace
{
constexpr int kHashSlots = 17777;
constexpr int kNodeCount = 4096;
// The encoder restarts once it has assigned a code above this, so codes never need 13 bits.
constexpr int kLastCodeBeforeRestart = 4093;
constexpr std::uint16_t kEmptySlot = 0xFFFF;

std::uint64_t HashStart(std::uint32_t value) { return std::uint64_t(value) * 301 + 903; }

// Packs codes least significant bit first into data sub-blocks of 255 bytes.
class CodeWriter
{
public:
    explicit CodeWriter(std::vector<std::uint8_t>& out) : FOut(out) {}
    void Put(int code, int size)
    {
        // At most 7 bits wait here, so a 12-bit code fits the 32-bit buffer. Put(256, 9) sends
        // byte 0 and keeps one set bit; Put(5, 9) then makes 11 in 10 bits and sends byte 11.
        FBits |= std::uint32_t(code) << FBitCount;
        FBitCount += size;
        while (FBitCount >= 8) {
            PutByte(std::uint8_t(FBits));
            FBits >>= 8;
            FBitCount -= 8;
        }
    }
    void Finish()
    {
        if (FBitCount > 0)
            PutByte(std::uint8_t(FBits));
        FBits = 0;
        FBitCount = 0;
        if (FBlockLength > 0)
            FlushBlock();
        FOut.push_back(0);
    }

private:
    void PutByte(std::uint8_t b)
    {
        FBlock[FBlockLength++] = b;
        if (FBlockLength == 255)
            FlushBlock();
    }
    void FlushBlock()
    {
        FOut.push_back(std::uint8_t(FBlockLength));
        FOut.insert(FOut.end(), FBlock.begin(), FBlock.begin() + FBlockLength);
        FBlockLength = 0;
    }

    std::vector<std::uint8_t>& FOut;
    std::array<std::uint8_t, 255> FBlock{};
    int FBlockLength = 0;
    std::uint32_t FBits = 0;
    int FBitCount = 0;
};
}  // namespace

std::vector<std::uint8_t> EncodeLZW(const DibImage& dib, bool interlaced)
{
    Verify(dib.BitsPerPixel == 1 || dib.BitsPerPixel == 4 || dib.BitsPerPixel == 8);
    // A 1-bit image still gets a minimum of 2, the smallest GIF allows: codes start 3 bits wide,
    // clear is 4, end 5 and the first new run 6. At 8 bits these are 9, 256, 257 and 258.
    const int initialCodeSize = dib.BitsPerPixel == 1 ? 3 : dib.BitsPerPixel + 1;
    const int minimum = initialCodeSize - 1;
    const int clearCode = 1 << minimum;
    const int endCode = clearCode + 1;

    struct Node
    {
        std::uint16_t Prefix;
        std::uint16_t Code;
        std::uint8_t Value;
    };
    std::vector<Node> nodes(kNodeCount);
    std::vector<std::uint16_t> slots(kHashSlots, kEmptySlot);
    int nodeCount = 0;

    std::vector<std::uint8_t> out;
    out.push_back(std::uint8_t(minimum));
    CodeWriter writer(out);

    int codeSize = initialCodeSize;
    int maxCode = 1 << initialCodeSize;
    int lastCode = endCode;
    auto restart = [&] {
        codeSize = initialCodeSize;
        maxCode = 1 << initialCodeSize;
        lastCode = endCode;
        nodeCount = 0;
        std::fill(slots.begin(), slots.end(), kEmptySlot);
    };
    writer.Put(clearCode, codeSize);

    std::uint32_t run = 0;
    int prefix = 0;
    std::uint64_t hash = 0;
    const std::vector<std::int32_t> order = interlaced ? InterlacedRowOrder(dib.Height) : std::vector<std::int32_t>{};
    for (std::int32_t k = 0; k < dib.Height; ++k) {
        const std::int32_t y = interlaced ? order[std::size_t(k)] : k;
        for (std::int32_t x = 0; x < dib.Width; ++x) {
            const std::uint8_t c = std::uint8_t(dib.PixelValue(x, y));
            ++run;
            if (run == 1) {
                prefix = c;
                hash = HashStart(c);
                continue;
            }
            // Depends only on the run's pixels and length, not on probing, so a repeated run
            // starts at the same slot. Collisions only cost steps, since prefix and value are
            // compared below.
            hash = (std::uint64_t(c) + run + 4) * hash % kHashSlots;
            std::size_t slot = std::size_t(hash);
            bool found = false;
            while (slots[slot] != kEmptySlot) {
                const Node& node = nodes[slots[slot]];
                if (node.Prefix == prefix && node.Value == c) {
                    prefix = node.Code;
                    found = true;
                    break;
                }
                slot = slot + 1 == kHashSlots ? 0 : slot + 1;
            }
            if (found)
                continue;
            writer.Put(prefix, codeSize);
            ++lastCode;
            nodes[std::size_t(nodeCount)] = Node{std::uint16_t(prefix), std::uint16_t(lastCode), c};
            slots[slot] = std::uint16_t(nodeCount++);
            prefix = c;
            hash = HashStart(c);
            run = 1;
            // With 8-bit pixels this first happens at code 512, the first that needs 10 bits.
            if (lastCode == maxCode) {
                maxCode *= 2;
                ++codeSize;
            } else if (lastCode > kLastCodeBeforeRestart) {
                // The pixel in prefix is not written yet and must go out before the clear code
                // drops the dictionary. Run 0 then makes the next pixel start a new run.
                writer.Put(prefix, codeSize);
                writer.Put(clearCode, codeSize);
                restart();
                run = 0;
            }
        }
    }
    if (run > 0)
        writer.Put(prefix, codeSize);
    writer.Put(endCode, codeSize);
    writer.Finish();
    return out;
}
