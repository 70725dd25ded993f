/*
 * Feeds byte vectors straight to the icon list and animated cursor parsers, without the picture
 * classes on top. Sound files are checked field by field, and an icon list must also be written
 * back to the same bytes. Broken input has to end in EReadError, whether it is a hand-made case or
 * a sound file that EveryPrefixFailsCleanly cuts short at each length.
 */
#include "imaging/animated_cursor.h"
#include "imaging/icon_list_stream.h"
#include "platform/rtl/exceptions.h"
#include "tests/imaging/libpng_reference.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

namespace
{
// Every prefix of the bytes either reads or fails with the reader's error; nothing else escapes.
template <class Read> void EveryPrefixFailsCleanly(const std::vector<std::uint8_t>& bytes, Read read)
{
    // Runs from the empty prefix to one byte short of the whole; the complete file is read by
    // other tests.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // A copy of exactly that length, so the sanitizers see any read past it.
        const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        // A prefix may happen to be readable, so no exception is fine too. One of another type
        // leaves this function and fails the test.
        try {
            read(prefix);
        } catch (const EReadError&) {
        }
    }
}
}  // namespace

TEST(IconListStream, ReadsAndWritesEntriesWithAnEmptyOne)
{
    const auto bytes = ReadFileBytes(OwnTestDataPath("icon/three_entries.icolist"));
    const IconListEntries entries = ReadIconListStream(bytes);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].empty());
    EXPECT_TRUE(entries[1].empty());
    EXPECT_FALSE(entries[2].empty());
    // Byte equality also proves that the empty entry is written and that the order is kept.
    EXPECT_EQ(WriteIconListStream(entries), bytes);
}

TEST(IconListStream, TruncatedAndHostileStreamsFailCleanly)
{
    const auto bytes = ReadFileBytes(OwnTestDataPath("icon/three_entries.icolist"));
    EveryPrefixFailsCleanly(bytes, [](const std::vector<std::uint8_t>& b) { ReadIconListStream(b); });
    struct Case
    {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    // A stream is a 32-bit little-endian count, then a length and the icon bytes for each entry.
    // The first case claims 0x7FFFFFFF entries with four bytes left, the second an entry of that
    // length with two bytes left. The third has a length that fits, but its type word is 7 where
    // an icon has 1.
    const Case cases[] = {
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
        {"entry beyond the data", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}},
        {"entry that is no icon", {1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 7, 0, 1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(ReadIconListStream(c.Bytes), EReadError) << c.Name;
    EXPECT_TRUE(ReadIconListStream(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}).empty());  // count -1
}

TEST(AnimatedCursor, IconsShowInFileOrderWithoutSequenceOrRate)
{
    const AnimatedCursor cursor = ParseAnimatedCursor(ReadFileBytes(OwnTestDataPath("icon/two_steps.ani")));
    ASSERT_EQ(cursor.Steps.size(), 2u);
    EXPECT_EQ(cursor.Header.FrameCount, 2u);
    EXPECT_EQ(cursor.Title, "Arrow");
    EXPECT_EQ(cursor.Author, "Artist");
    EXPECT_EQ(cursor.MaxColours, 16);
    const AniStep& cursorStep = cursor.Steps[0];
    EXPECT_FALSE(cursorStep.IsIcon);
    EXPECT_EQ(cursorStep.HotSpotX, 1);  // a cursor keeps its hot spot
    // Byte 2 is the low byte of the type word, 2 in a cursor and 1 in an icon.
    EXPECT_EQ((*cursorStep.Icon)[2], 1);  // and loads as an icon
    const AniStep& iconStep = cursor.Steps[1];
    EXPECT_TRUE(iconStep.IsIcon);
    EXPECT_EQ(iconStep.HotSpotX, 1);  // an icon's hot spot is its centre: 2 div 2
    // Without a rate chunk all steps share one duration.
    for (const AniStep& step : cursor.Steps)
        EXPECT_EQ(step.Jiffies, 10u);
    EXPECT_EQ(cursor.Steps[0].Sequence, 0);
    EXPECT_EQ(cursor.Steps[1].Sequence, 1);
}

TEST(AnimatedCursor, SequenceAndRateChunksOrderTheSteps)
{
    const AnimatedCursor cursor = ParseAnimatedCursor(ReadFileBytes(OwnTestDataPath("icon/sequenced.ani")));
    ASSERT_EQ(cursor.Steps.size(), 4u);
    // Each value is the index of the icon a step shows, so two icons can make four steps. The
    // rates belong to the steps, not to the icons: steps 0 and 2 share an icon but last 5 and 7
    // jiffies.
    const std::int32_t sequence[] = {1, 0, 1, 0};
    const std::uint32_t rates[] = {5, 6, 7, 8};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cursor.Steps[i].Sequence, sequence[i]);
        EXPECT_EQ(cursor.Steps[i].Jiffies, rates[i]);
    }
    // Steps 0 and 2 show the second icon (8 bits), 1 and 3 the first.
    EXPECT_EQ(*cursor.Steps[0].Icon, *cursor.Steps[2].Icon);
    EXPECT_NE(*cursor.Steps[0].Icon, *cursor.Steps[1].Icon);
    // The 8-bit icon decides: two to the eighth is 256.
    EXPECT_EQ(cursor.MaxColours, 256);
}

TEST(AnimatedCursor, MalformedFilesFailWithTheReadError)
{
    // Builds a file that ends after its header chunk, so it holds no icons whatever count it
    // declares.
    auto withAnih = [](std::uint32_t frames, std::uint32_t flags) {
        std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'C', 'O', 'N', 'a', 'n', 'i', 'h', 36, 0, 0, 0};
        // Nine fields of four bytes fill the 36 bytes the chunk announces. The frames argument
        // serves as both frame count and step count, and the last two fields are the rate and the
        // flags.
        const std::uint32_t fields[9] = {36, frames, frames, 0, 0, 0, 0, 10, flags};
        // Low byte first, as RIFF stores numbers: 36 is written as 36, 0, 0, 0.
        for (std::uint32_t f : fields)
            for (int i = 0; i < 4; ++i)
                b.push_back(std::uint8_t(f >> (8 * i)));
        return b;
    };
    struct Case
    {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    // The cases with a bad count keep the icon flag at 1, so the flag cannot be the reason they
    // fail. The last count is one above the limit, the smallest that must be refused.
    const Case cases[] = {
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'A', 'C', 'O', 'N'}},
        {"not ACON", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"zero frames", withAnih(0, 1)},
        {"no icon flag", withAnih(2, 0)},
        {"no icons at all", withAnih(2, 1)},
        {"too many steps", withAnih(kMaxAniSteps + 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_THROW(ParseAnimatedCursor(c.Bytes), EReadError) << c.Name;
    const auto bytes = ReadFileBytes(OwnTestDataPath("icon/sequenced.ani"));
    EveryPrefixFailsCleanly(bytes, [](const std::vector<std::uint8_t>& b) { ParseAnimatedCursor(b); });
}
