/*
 * Checks the byte forms that ReportWriter produces and ReportReader takes back, against bytes
 * spelled out by hand. Counted forms carry a 16-bit size, low byte first, ahead of the text; old
 * forms run up to a zero byte. Streams that promise more than they hold must raise EReadError, and
 * the semicolon list and font style helpers are checked by value.
 */
#include "report/report_stream.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The span points into bytes and copies nothing, so the string must outlive the reader built on
// it.
std::span<const std::uint8_t> Span(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::unique_ptr<TStringList> Lines(std::initializer_list<const char*> lines)
{
    auto list = std::make_unique<TStringList>();
    for (const char* line : lines)
        list->Add(line);
    return list;
}
}

TEST(ReportStream, CountedFormsAreWrittenFieldByField)
{
    struct Case
    {
        std::initializer_list<const char*> Lines;
        std::string Expected;
    };
    // Explicit lengths keep the embedded zeros. The 11 bytes are count 2, length 1, a, 13, length
    // 2, bc and 0: 13 separates lines and does not follow the last.
    const Case cases[] = {
        {{}, std::string("\0\0\0", 3)},                                      // count 0, byte 0
        {{"a", "bc"}, std::string("\2\0\1\0a\x0D\2\0bc\0", 11)},          // count, line, 13, line, 0
        {{""}, std::string("\1\0\0\0\0", 5)},                              // one empty line
    };
    for (const Case& c : cases) {
        ReportWriter writer;
        writer.WriteCountedLines(*Lines(c.Lines));
        EXPECT_EQ(writer.Bytes(), c.Expected);
        TStringList back;
        ReportReader reader(Span(writer.Bytes()));
        reader.ReadCountedLines(back);
        EXPECT_TRUE(back.Equals(*Lines(c.Lines)));
        EXPECT_TRUE(reader.AtEnd());
    }
    ReportWriter writer;
    writer.WriteCountedString("");
    writer.WriteCountedString("ab");
    EXPECT_EQ(writer.Bytes(), std::string("\0\0\0\2\0ab\0", 8));
}

TEST(ReportStream, OldFormsEndAtByteZero)
{
    const std::string bytes("one\rtwo\r\0tail\0", 15);
    ReportReader reader(Span(bytes));
    TStringList lines;
    reader.ReadOldLines(lines);
    EXPECT_TRUE(lines.Equals(*Lines({"one", "two"})));  // the last empty line is dropped
    // Starts right after the list's zero byte, so this also shows that ReadOldLines consumed it.
    EXPECT_EQ(reader.ReadOldString(), "tail");
}

TEST(ReportStream, ShortOrLyingStreamsRaiseReadErrors)
{
    const std::string cases[] = {
        std::string("\5\0ab", 4),             // counted string longer than the stream
        std::string("\xFF\xFF\0\0\0", 5),     // a line count no stream of this size can hold
        std::string("\2\0\1\0a\x0D", 6),      // the second line is missing
        std::string("abc", 3),                // an old string without its end
    };
    // The index picks the reading method: 0 is a counted string, 3 an old string, 1 and 2 are
    // counted lists.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ReportReader reader(Span(cases[i]));
        TStringList lines;
        if (i == 0)
            EXPECT_THROW(reader.ReadCountedString(), EReadError);
        else if (i == 3)
            EXPECT_THROW(reader.ReadOldString(), EReadError);
        else
            EXPECT_THROW(reader.ReadCountedLines(lines), EReadError) << "case " << i;
    }
    // The stream is three bytes long, so 4 lies past its end and -1 before its start.
    ReportReader reader(Span(cases[3]));
    EXPECT_THROW(reader.Seek(4), EReadError);
    EXPECT_THROW(reader.Seek(-1), EReadError);
}

TEST(ReportStream, SemicolonListKeepsEmptyParts)
{
    TStringList lines;
    ReadSemicolonList("a;;b", lines);
    EXPECT_TRUE(lines.Equals(*Lines({"a", "", "b"})));
}

TEST(ReportStream, StoredFontStylesSwapItalicAndBold)
{
    EXPECT_EQ(StoredFontStyleToPlatform(1), 2);  // stored italic is the platform's bit 1
    EXPECT_EQ(PlatformFontStyleToStored(1), 2);  // platform bold is stored as 2
    // 12 is 4 + 8: the two bits above italic and bold pass through unswapped.
    EXPECT_EQ(StoredFontStyleToPlatform(12), 12);
}
