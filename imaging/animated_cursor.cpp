/*
 * Turns the bytes of a RIFF animated cursor into a list of timed steps, each sharing the icon
 * bytes it shows. The main loop walks the top-level chunks in file order and hands frame and text
 * lists to helpers that work on a bounded reader of their own. Order in the file matters: the
 * header chunk creates the steps, rate and sequence chunks can only change steps that exist, and a
 * frame list attaches its icons by the sequence numbers set so far. Steps left without an icon are
 * dropped at the end.
 */
#include "imaging/animated_cursor.h"

#include "imaging/icon_file.h"
#include "platform/rtl/byte_reader.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kAniHeaderBytes = 36;
constexpr std::size_t kMaxInfoText = 255;

// RIFF chunks are padded to an even length, so a chunk of 5 bytes occupies 6.
std::uint32_t EvenSize(std::uint32_t size) { return size + (size & 1); }

bool IsId(const std::array<char, 4>& id, const char* name) { return std::memcmp(id.data(), name, 4) == 0; }

std::array<char, 4> ReadId(ByteReader& reader)
{
    std::array<char, 4> id;
    std::memcpy(id.data(), reader.ReadBytes(4).data(), 4);
    return id;
}

// The bytes of a chunk of the given size, padded: fewer when the data ends first.
ByteReader ChunkBody(ByteReader& reader, std::uint32_t size, bool& truncated)
{
    // The parent reader moves past the padding, but the returned reader stops at the stated size.
    // With size 5 and 6 bytes left, 6 are consumed and 5 returned; with only 5 left, the same 5
    // come back but truncated is set, because the pad byte is absent.
    const std::size_t padded = EvenSize(size);
    truncated = padded > reader.Remaining();
    const std::size_t available = std::min<std::size_t>(padded, reader.Remaining());
    ByteReader padRegion = reader.Sub(available);
    return ByteReader(padRegion.ReadBytes(std::min<std::size_t>(size, available)));
}

AniHeader ReadHeader(ByteReader body)
{
    // A header chunk of another size is taken up to 36 bytes; missing fields stay 0.
    std::array<std::uint8_t, kAniHeaderBytes> raw{};
    const std::size_t n = std::min(body.Remaining(), kAniHeaderBytes);
    std::memcpy(raw.data(), body.ReadBytes(n).data(), n);
    ByteReader fields(raw);
    AniHeader h;
    h.HeaderSize = fields.ReadU32LE();
    h.FrameCount = fields.ReadU32LE();
    h.StepCount = fields.ReadU32LE();
    h.Width = fields.ReadU32LE();
    h.Height = fields.ReadU32LE();
    h.BitCount = fields.ReadU32LE();
    h.Planes = fields.ReadU32LE();
    h.DisplayRate = fields.ReadU32LE();
    h.Flags = fields.ReadU32LE();
    return h;
}

// Reads an "icon" sub-chunk into a step template; false when it holds no loadable icon.
bool ReadIconChunk(std::span<const std::uint8_t> chunk, AniStep& step, std::uint16_t& maxColours)
{
    std::vector<std::uint8_t> copy(chunk.begin(), chunk.end());
    if (copy.size() < 6)
        return false;
    // Bytes 2 and 3 of an icon file hold its type, 1 for an icon and 2 for a cursor. The type is
    // noted in IsIcon before the copy is rewritten to 1.
    const std::uint16_t type = std::uint16_t(copy[2] | copy[3] << 8);
    if (type != 1 && type != 2)
        return false;
    step.IsIcon = type == 1;
    copy[2] = 1;
    copy[3] = 0;
    IconDirectory directory;
    try {
        directory = ParseIconDirectory(copy);
    } catch (const EReadError&) {
        return false;
    }
    for (const IconEntry& entry : directory.Entries) {
        // Depths other than 1, 4 and 8 count as 0 and so never raise the maximum.
        const std::uint16_t colours = entry.BitCount == 1 ? 2 : entry.BitCount == 4 ? 16 : entry.BitCount == 8 ? 256 : 0;
        maxColours = std::max(maxColours, colours);
        step.HotSpotX = entry.HotSpotX;
        step.HotSpotY = entry.HotSpotY;
    }
    // An icon has no hot spot of its own, so the centre of its first image serves: 32 by 32 gives
    // 16, 16. For a cursor the last entry's hot spot stands.
    if (step.IsIcon) {
        step.HotSpotX = std::int32_t(directory.Entries.front().Width / 2);
        step.HotSpotY = std::int32_t(directory.Entries.front().Height / 2);
    }
    step.Icon = std::make_shared<const std::vector<std::uint8_t>>(std::move(copy));
    return true;
}

void ReadFrames(ByteReader list, AnimatedCursor& cursor)
{
    // Number of the current icon within this list. Other chunks do not advance it, so sequence
    // numbers count icons, not chunks.
    std::int32_t n = 0;
    while (list.Remaining() > 7) {
        const std::array<char, 4> id = ReadId(list);
        const std::uint32_t size = list.ReadU32LE();
        bool truncated = false;
        ByteReader body = ChunkBody(list, size, truncated);
        if (!IsId(id, "icon"))
            continue;
        AniStep read;
        read.ChunkId = id;
        read.ChunkSize = size;
        // A cut or unreadable icon ends the list; the icons already attached stay.
        if (truncated || !ReadIconChunk(body.ReadBytes(body.Remaining()), read, cursor.MaxColours))
            return;
        bool given = false;
        // One icon may serve several steps. With sequence numbers 0, 1, 0, icon 0 goes to the
        // first and third steps and icon 1 to the second.
        for (AniStep& step : cursor.Steps) {
            if (step.Sequence != n)
                continue;
            step.Icon = read.Icon;
            step.IsIcon = read.IsIcon;
            step.ChunkId = read.ChunkId;
            step.ChunkSize = read.ChunkSize;
            step.HotSpotX = read.HotSpotX;
            step.HotSpotY = read.HotSpotY;
            given = true;
        }
        // An icon no step asked for becomes an extra step at the end. Its sequence of -1 keeps
        // later icons of this list from matching it, since n counts up from 0.
        if (!given) {
            if (cursor.Steps.size() >= kMaxAniSteps)
                throw EReadError(SReadError);
            read.Sequence = -1;
            read.Jiffies = cursor.Header.DisplayRate;
            cursor.Steps.push_back(std::move(read));
        }
        ++n;
    }
}

void ReadInfo(ByteReader list, AnimatedCursor& cursor)
{
    while (list.Remaining() > 7) {
        const std::array<char, 4> id = ReadId(list);
        const std::uint32_t size = list.ReadU32LE();
        // Compared without padding, so a last text that lacks only its pad byte is still kept,
        // while one cut short is skipped.
        const bool fits = size <= list.Remaining();
        bool truncated = false;
        ByteReader body = ChunkBody(list, size, truncated);
        if (!fits)
            continue;
        AnsiString* target = IsId(id, "INAM") ? &cursor.Title : IsId(id, "IART") ? &cursor.Author : nullptr;
        if (!target)
            continue;
        auto text = body.ReadBytes(std::min<std::size_t>(body.Remaining(), kMaxInfoText));
        // The stored text ends at its first zero byte, as the fixed 256-byte field keeps it.
        const auto end = std::find(text.begin(), text.end(), std::uint8_t(0));
        target->assign(text.begin(), end);
    }
}
}  // namespace

AnimatedCursor ParseAnimatedCursor(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    if (reader.Remaining() < 12 || !IsId(ReadId(reader), "RIFF"))
        throw EReadError(SReadError);
    reader.Skip(4);
    if (!IsId(ReadId(reader), "ACON"))
        throw EReadError(SReadError);

    AnimatedCursor cursor;
    // These positions live outside the loop, so a second rate or sequence chunk continues where
    // the previous one stopped.
    std::size_t rateIndex = 0;
    std::size_t sequenceIndex = 0;
    while (reader.Remaining() >= 8) {
        const std::array<char, 4> id = ReadId(reader);
        const std::uint32_t size = reader.ReadU32LE();
        bool truncated = false;
        ByteReader body = ChunkBody(reader, size, truncated);
        if (IsId(id, "anih")) {
            cursor.Header = ReadHeader(body);
            if ((cursor.Header.Flags & 1) == 0 || cursor.Header.FrameCount == 0)
                throw EReadError(SReadError);
            // Checked before the loop below, so a huge step count in the file cannot make it
            // allocate. Steps never holds more than kMaxAniSteps, which keeps the subtraction from
            // wrapping.
            if (cursor.Header.StepCount > kMaxAniSteps - cursor.Steps.size())
                throw EReadError(SReadError);
            for (std::uint32_t i = 0; i < cursor.Header.StepCount; ++i) {
                AniStep step;
                // Without a sequence chunk, step 3 shows icon 3 for the header's default time.
                step.Sequence = std::int32_t(cursor.Steps.size());
                step.Jiffies = cursor.Header.DisplayRate;
                cursor.Steps.push_back(std::move(step));
            }
        } else if (IsId(id, "rate") || IsId(id, "seq ")) {
            const bool isRate = IsId(id, "rate");
            std::size_t& next = isRate ? rateIndex : sequenceIndex;
            while (body.Remaining() >= 4) {
                const std::uint32_t value = body.ReadU32LE();
                if (next < cursor.Steps.size()) {
                    if (isRate)
                        cursor.Steps[next].Jiffies = value;
                    else
                        cursor.Steps[next].Sequence = std::int32_t(value);
                }
                ++next;
            }
        } else if (IsId(id, "LIST") && body.Remaining() >= 4) {
            const std::array<char, 4> listType = ReadId(body);
            if (IsId(listType, "fram"))
                ReadFrames(body, cursor);
            else if (IsId(listType, "INFO"))
                ReadInfo(body, cursor);
        }
        if (truncated)
            break;
    }
    // Removes steps whose sequence number matched no icon. The frame count is then rewritten to
    // the number of steps left, no longer the file's figure.
    std::erase_if(cursor.Steps, [](const AniStep& step) { return !step.Icon; });
    cursor.Header.FrameCount = std::uint32_t(cursor.Steps.size());
    if (cursor.Steps.empty())
        throw EReadError(SReadError);
    return cursor;
}
