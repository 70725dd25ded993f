/*
 * Checks the RTF reader, the RTF writer and the loading of a RichDocument, by turning bytes into a
 * RichFragment and comparing its paragraphs. The reader gets hand-written, damaged and stored RTF,
 * including files from pandoc; the writer's output must read back to the same fragment, and goes
 * to unrtf where that is installed. Texts compares text alone, while ExpectSameDocument also
 * compares paragraph formats and runs. Expected texts are single-byte CP1251, so Cyrillic literals
 * carry the _cp suffix. The last test compares two ways of filling a document from one fragment.
 */
#include "platform/rtl/cp1251.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/rich_edit_document.h"
#include "platform/user/rtf_reader.h"
#include "platform/user/rtf_writer.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The span owns nothing: the text must outlive its use. Passing a temporary, as in
// Bytes(WriteRtf(read)), works because the temporary lives until the whole expression is done.
std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

RichFragment Read(std::string_view rtf)
{
    return ReadRtf(Bytes(rtf), RichCharFormat{});
}

// The paragraphs' texts joined with '|', for compact expectations.
std::string Texts(const RichFragment& fragment)
{
    // A bar stands between paragraphs, not after them, so "x|" means "x" followed by an empty
    // paragraph.
    std::string out;
    for (std::size_t i = 0; i < fragment.size(); ++i)
        out += (i ? "|" : "") + fragment[i].Text;
    return out;
}

// UTF-8 text with every non-ASCII character as an HTML character reference, as unrtf writes them.
std::string AsHtmlReferences(std::string_view utf8)
{
    // ASCII is copied and anything else becomes a decimal reference: "З" is U+0417, so it gives
    // "&#1047;".
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // DecodeUtf8 moves pos past the character it returns, which is what ends the loop.
        const char32_t c = DecodeUtf8(utf8, pos);
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "&#" + std::to_string(static_cast<unsigned>(c)) + ";";
    }
    return out;
}

TEST(RtfReader, TextEscapesAndCodePages)
{
    struct Case
    {
        const char* Rtf;
        std::string Expected;
    };
    const Case cases[] = {
        {R"({\rtf1 Hello\par World})", "Hello|World"},
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})", "Привет"_cp},
        {R"({\rtf1\ansi \'e9})", "?"},  // é in 1252 has no CP1251 letter
        {R"({\rtf1\ansi \'93q\'94})", "\x93q\x94"},  // 1252 quotes exist in 1251 too
        {R"({\rtf1\uc1 \u1055?\u1088?})", "Пр"_cp},
        {R"({\rtf1\uc1 \u1055\u1088?!})", "Пр!"_cp},  // a \u is no fallback of the one before
        {R"({\rtf1\ansicpg1250 \'93q\'94\'e9})", "\x93q\x94?"},  // other code pages read as 1252
        {R"({\rtf1\uc2 \u1044xx!})", "Д!"_cp},
        {R"({\rtf1\uc1 \u-3913?})", "?"},  // a code point CP1251 lacks keeps its fallback
        {R"({\rtf1 a\tab b\line c\~d\_e\-f})", "a\tb\vc\xA0" "d-ef"},
        {R"({\rtf1 \{x\}\\ \emdash\bullet})", "{x}\\ \x97\x95"},
        {"{\\rtf1 a\r\nb\\\nc}", "ab|c"},
        {R"({\rtf1 {\*\unknown skipped {nested}}shown{\pict 0123}{\info{\title t}}})", "shown"},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
        {R"({\rtf1 a\bin4 {}}}b})", "ab"},
        {R"({\rtf1 \unknownword12 x\par})", "x|"},
        {"{\\rtf1 a\\'01b\x01" "c\tt\v}", "abc\tt\v"},  // control characters are no text
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(Read(c.Rtf)), c.Expected) << c.Rtf;
}

TEST(RtfReader, FontColourAndParagraphFormats)
{
    // Two paragraphs, so that \pard can be seen to reset the alignment and the indents. The first
    // blank after a control word belongs to the word, so "\b0  \i" with two blanks leaves one
    // blank as text. The bullet in \pntext is a stand-by for readers that do not know \pn, and
    // must not reach the text.
    const RichFragment doc = Read(
        R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman\fcharset204 Times New Roman;}})"
        R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"
        R"(\pard\qc\li720\ri360\fi-360 \f1\fs28\b bold\b0  \i\ul it\plain  \cf1\highlight2 red\par)"
        R"(\pard{\pntext\'95\tab}{\*\pn\pnlvlblt{\pntxtb\'B7}}\strike item})");
    ASSERT_EQ(doc.size(), 2u);
    const RichParagraph& first = doc[0];
    EXPECT_EQ(first.Text, "bold it red");
    // 3 stands for centred (\qc) and 1 for left, the value after \pard.
    EXPECT_EQ(first.Format.Alignment, 3);
    EXPECT_EQ(first.Format.LeftIndent, 720);
    EXPECT_EQ(first.Format.RightIndent, 360);
    EXPECT_EQ(first.Format.FirstIndent, -360);
    ASSERT_EQ(first.Runs.size(), 5u);  // bold, blank, italic, blank in the default font, red
    EXPECT_EQ(first.Runs[0].Format.Face, "Times New Roman");
    // \fs counts half points, and a half point is 10 twips: 28 gives 280.
    EXPECT_EQ(first.Runs[0].Format.SizeTwips, 280);
    EXPECT_TRUE(first.Runs[0].Format.IsBold);
    EXPECT_FALSE(first.Runs[1].Format.IsBold);  // " " between \b0 and \i
    EXPECT_TRUE(first.Runs[2].Format.IsItalic && first.Runs[2].Format.IsUnderline);
    EXPECT_EQ(first.Runs[3].Format.Face, "Arial");  // \plain goes back to the default font
    const RichCharFormat& red = first.Runs[4].Format;
    EXPECT_FALSE(red.IsAutoColor);
    // The empty first entry of the colour table is the automatic colour, so \cf1 is red and
    // \highlight2 is blue. A COLORREF holds red in its lowest byte, hence 0x0000FF for red and
    // 0xFF0000 for blue.
    EXPECT_EQ(red.Color, 0x0000FFu);
    EXPECT_FALSE(red.IsAutoBackColor);
    EXPECT_EQ(red.BackColor, 0xFF0000u);
    EXPECT_EQ(doc[1].Text, "item");
    EXPECT_TRUE(doc[1].Format.IsBullet);
    EXPECT_EQ(doc[1].Format.Alignment, 1);
    EXPECT_TRUE(doc[1].Runs[0].Format.IsStrikeOut);
}

TEST(RtfReader, BadInputLoadsWhatIsSoundOrFails)
{
    // Not RTF, or nested past the limit: the caller falls back to plain text.
    EXPECT_THROW(Read("plain text"), EReadError);
    // Control words are case-sensitive, so \RTF1 is not the RTF signature.
    EXPECT_THROW(Read("{\\RTF1 x}"), EReadError);
    EXPECT_THROW(Read("{\\rtf1 " + std::string(kMaxRtfDepth + 1, '{') + "x}"), EReadError);
    struct Case
    {
        std::string Rtf;
        std::string Expected;
    };
    const Case cases[] = {
        {"{\\rtf1 truncated \\b bo", "truncated bo"},
        {"{\\rtf1 a}}} trailing {b}", "a"},
        {"{\\rtf1 a\\fs99999999999999999999 b\\u99999999999 c}", "abc"},
        {"{\\rtf1 x\\bin999999999", "x"},
        {"{\\rtf1 x\\'4", "x"},
        {"{\\rtf1 {\\*\\skip " + std::string(100000, '{') + "}", ""},  // skipped groups need no stack
        {"{\\rtf1 " + std::string(kMaxRtfDepth - 2, '{') + "deep}", "deep"},
        {"{\\rtf1 \\" + std::string(1000, 'a') + " z}", "z"},
        {"{\\rtf1{\\fonttbl{\\f0 " + std::string(1000, 'n') + ";}}\\f0 q}", "q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(Read(c.Rtf)), c.Expected) << c.Rtf.substr(0, 60);
    // Kept fuzzer finds: each reads, and what the writer makes of it reads back the same.
    for (const auto& entry : std::filesystem::directory_iterator(OwnTestDataPath("rtf/crashers"))) {
        const std::string bytes = FileBytes(entry.path());
        const RichFragment read = ReadRtf(Bytes(bytes), RichCharFormat{});
        // The text is compared after one trip through the writer, so characters that the writer
        // fails to escape would show as a difference.
        EXPECT_EQ(Texts(ReadRtf(Bytes(WriteRtf(read)), RichCharFormat{})), Texts(read)) << entry.path();
    }
    const RichFragment huge = Read("{\\rtf1 \\fs99999999999999999999 b}");
    // A number too large to hold ends at the upper limit for sizes, the same 32760 that
    // WholeHalfPoints gives for 99999.
    EXPECT_EQ(huge[0].Runs[0].Format.SizeTwips, 32760);
}

// Holds at least one sample of each thing the writer has to express: every character effect, both
// colours, a bullet, indents, two alignments and an empty paragraph. The unrtf test looks for
// pieces of these texts and formats, so a change here has to be matched there.
RichFragment SampleDocument()
{
    RichCharFormat plain;
    RichCharFormat fancy;
    fancy.Face = "Times New Roman";
    fancy.SizeTwips = 360;
    fancy.IsBold = fancy.IsItalic = fancy.IsUnderline = fancy.IsStrikeOut = true;
    fancy.IsAutoColor = false;
    fancy.Color = RGB(0, 128, 0);
    fancy.IsAutoBackColor = false;
    fancy.BackColor = RGB(255, 255, 0);
    // A new paragraph already has one run, which is why the last one can be given a format through
    // Runs[0] without any text.
    RichFragment doc(3);
    doc[0].Append("Заметка: "_cp, plain);
    // Braces and the backslash are RTF syntax, so this text comes back whole only if the writer
    // escapes them.
    doc[0].Append("{важно}\\"_cp, fancy);
    doc[0].Format.Alignment = 3;
    doc[1].Format.IsBullet = true;
    doc[1].Format.LeftIndent = 360;
    doc[1].Format.FirstIndent = -360;
    // The tab and the vertical tab stand for \tab and \line; the second breaks the line without
    // ending the paragraph.
    doc[1].Append("tab\there\vnext line", plain);
    doc[2].Runs[0].Format = fancy;  // an empty last paragraph keeps its typing format
    doc[2].Format.Alignment = 2;
    doc[2].Format.RightIndent = 100;
    return doc;
}

// Sizes are asserted before they are used as bounds, so a shorter result fails instead of being
// read past its end. A failed ASSERT leaves this helper alone, and the calling test goes on.
void ExpectSameDocument(const RichFragment& actual, const RichFragment& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].Text, expected[i].Text) << i;
        EXPECT_EQ(actual[i].Format, expected[i].Format) << i;
        ASSERT_EQ(actual[i].Runs.size(), expected[i].Runs.size()) << i;
        for (std::size_t r = 0; r < expected[i].Runs.size(); ++r) {
            EXPECT_EQ(actual[i].Runs[r].Length, expected[i].Runs[r].Length) << i << ":" << r;
            EXPECT_EQ(actual[i].Runs[r].Format, expected[i].Runs[r].Format) << i << ":" << r;
        }
    }
}

TEST(RtfWriter, WhatItWritesReadsBackTheSame)
{
    const RichFragment doc = SampleDocument();
    const std::string rtf = WriteRtf(doc);
    // Searching backwards from position 0 can match just at the start, so this tests a prefix. The
    // header has to name code page 1251 because the texts are in it.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
    ExpectSameDocument(ReadRtf(Bytes(rtf), RichCharFormat{}), doc);
    // Writing what was read gives the same bytes.
    EXPECT_EQ(WriteRtf(ReadRtf(Bytes(rtf), RichCharFormat{})), rtf);
}

// An independent reader sees the same text and formatting.
TEST(RtfWriter, UnrtfReadsTheTextAndFormatting)
{
    // The shell returns non-zero when it finds no such program, and the test is then skipped, not
    // failed.
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unrtf is not installed";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rich_edit_unrtf";
    std::filesystem::create_directories(dir);
    const std::filesystem::path source = dir / "note.rtf";
    const std::filesystem::path html = dir / "note.html";
    {
        // The inner block closes the file, and so writes out its buffer, before unrtf opens it.
        std::ofstream file(source, std::ios::binary);
        file << WriteRtf(SampleDocument());
    }
    const std::string command = "unrtf --html " + source.string() + " > " + html.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string out = FileBytes(html);
    EXPECT_NE(out.find(AsHtmlReferences("Заметка")), std::string::npos) << out;
    EXPECT_NE(out.find(AsHtmlReferences("{важно}\\")), std::string::npos) << out;
    EXPECT_NE(out.find("&bull;"), std::string::npos) << out;
    EXPECT_NE(out.find("<center>"), std::string::npos) << out;
    EXPECT_NE(out.find("<b>"), std::string::npos) << out;
    EXPECT_NE(out.find("<i>"), std::string::npos) << out;
    EXPECT_NE(out.find("<u>"), std::string::npos) << out;
    // The sample's text colour RGB(0, 128, 0) in HTML form: 128 is hexadecimal 80.
    EXPECT_NE(out.find("#008000"), std::string::npos) << out;
    EXPECT_NE(out.find("Times New Roman"), std::string::npos) << out;
    EXPECT_NE(out.find("next line"), std::string::npos) << out;
}

}  // namespace

namespace {

// Returns a value, so it can use EXPECT but not ASSERT, which needs a void function. The check
// names the fixture when its file turns out empty, before the reader is given the bytes.
RichFragment ReadFixture(const std::string& name)
{
    const std::string bytes = FileBytes(OwnTestDataPath("rtf/" + name));
    EXPECT_FALSE(bytes.empty()) << name;
    return ReadRtf(Bytes(bytes), RichCharFormat{});
}

// The run of a paragraph that holds the given text.
const RichRun* RunOf(const RichParagraph& paragraph, std::string_view text)
{
    // Looks at the first occurrence only, so the text should be unique in its paragraph. The
    // returned pointer leads into the paragraph and is good only as long as that is unchanged.
    const std::size_t at = paragraph.Text.find(text);
    if (at == std::string::npos)
        return nullptr;
    int start = 0;
    for (const RichRun& run : paragraph.Runs) {
        // The text must lie in one run. With runs of 4, 1, 2, 1 and 3 characters for "bold it
        // red", "it" is at 5 to 7 and matches the third run, while "bold it" crosses runs and
        // gives null.
        if (static_cast<int>(at) >= start && static_cast<int>(at + text.size()) <= start + run.Length)
            return &run;
        start += run.Length;
    }
    return nullptr;
}

// Files another program wrote (pandoc, from Markdown) load with their text and basic formats.
TEST(RtfReader, ReadsWhatAnotherWriterMade)
{
    const RichFragment formats = ReadFixture("pandoc_formats.rtf");
    ASSERT_EQ(formats.size(), 4u);  // the closing \par leaves an empty last paragraph
    EXPECT_EQ(Texts(formats), "Заметка|Организация работает ежедневно с девяти часов.|"
                              "Second paragraph with bold and italic English words.|"_cp);
    EXPECT_TRUE(formats[0].Runs[0].Format.IsBold);
    EXPECT_EQ(formats[0].Runs[0].Format.SizeTwips, 360);
    EXPECT_EQ(formats[0].Runs[0].Format.Face, "Helvetica");
    // Asserted first because the next line follows the pointer; a null here means that the word is
    // missing or split between formats.
    ASSERT_NE(RunOf(formats[1], "ежедневно"_cp), nullptr);
    EXPECT_TRUE(RunOf(formats[1], "ежедневно"_cp)->Format.IsBold);
    EXPECT_TRUE(RunOf(formats[1], "девяти"_cp)->Format.IsItalic);
    EXPECT_FALSE(RunOf(formats[1], "работает"_cp)->Format.IsBold);
    EXPECT_TRUE(RunOf(formats[2], "italic")->Format.IsItalic);

    const RichFragment list = ReadFixture("pandoc_list_link.rtf");
    // The bullet and its tab stay in the text here, unlike those in \pntext and \listtext groups,
    // which the reader drops in favour of IsBullet.
    EXPECT_EQ(Texts(list), "Список дел:|•\tПозвонить директору|•\tSend the invoice|See the site for details.|"_cp);
    EXPECT_EQ(list[1].Format.LeftIndent, 360);
    // The first line starts 360 twips left of the others, which cancels the left indent, so the
    // bullet stands at the margin.
    EXPECT_EQ(list[1].Format.FirstIndent, -360);
    EXPECT_TRUE(RunOf(list[2], "invoice")->Format.IsItalic);
    EXPECT_TRUE(RunOf(list[3], "the site")->Format.IsUnderline);  // the link's shown text
}

}  // namespace

namespace {
// Formats that look alike are alike, and what the reader makes survives the writer.
TEST(RtfReader, AutomaticColoursDefaultSizeAndListBullets)
{
    // The base size is deliberately not RTF's default, so that the size check below can tell the
    // two apart.
    RichCharFormat small;
    small.SizeTwips = 200;
    const std::string rtf = R"({\rtf1{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"
                            R"(a\cf1\highlight2 b\cf0\highlight0 c\par)"
                            R"(\pard{\listtext\'b7\tab}\ls1 item\par)"
                            R"(\pard\fs33 odd})";
    const RichFragment doc = ReadRtf(Bytes(rtf), small);
    ASSERT_EQ(doc.size(), 3u);
    ASSERT_EQ(doc[0].Runs.size(), 3u);
    // \cf0 and \highlight0 go back to the automatic colours, so "c" must have the very format of
    // "a", with no trace of the colours between.
    EXPECT_EQ(doc[0].Runs[0].Format, doc[0].Runs[2].Format);
    EXPECT_FALSE(doc[0].Runs[1].Format.IsAutoColor);
    // Text that names no size has RTF's default, not the base format's.
    EXPECT_EQ(doc[0].Runs[0].Format.SizeTwips, kRtfDefaultSizeTwips);
    EXPECT_EQ(doc[1].Text, "item");
    // The paragraph counts as a bullet because of its \listtext marker, though the marker itself
    // is not in the text.
    EXPECT_TRUE(doc[1].Format.IsBullet);
    // An odd number of half points is kept: 33 times 10 twips, with no rounding to whole points.
    EXPECT_EQ(doc[2].Runs[0].Format.SizeTwips, 330);
    // Reads back over the default base format instead of the one used above, so the written RTF
    // has to carry the sizes itself.
    ExpectSameDocument(ReadRtf(Bytes(WriteRtf(doc)), RichCharFormat{}), doc);
    // Kept fuzzer finds write and read back to the same formats as well as the same text.
    for (const auto& entry : std::filesystem::directory_iterator(OwnTestDataPath("rtf/crashers"))) {
        const std::string bytes = FileBytes(entry.path());
        const RichFragment read = ReadRtf(Bytes(bytes), RichCharFormat{});
        SCOPED_TRACE(entry.path().string());
        ExpectSameDocument(ReadRtf(Bytes(WriteRtf(read)), RichCharFormat{}), read);
    }
}

TEST(RtfReader, SizesAreKeptInWholeHalfPoints)
{
    struct Case { int Twips; int Kept; };
    // A half point is 10 twips, and a size goes to the nearest one with the middle going up: 165
    // becomes 170 and 164 becomes 160. Zero and negative sizes end at the lower limit of 20.
    const Case cases[] = {{165, 170}, {164, 160}, {200, 200}, {0, 20}, {-5, 20}, {99999, 32760}};
    for (const Case& c : cases)
        EXPECT_EQ(WholeHalfPoints(c.Twips), c.Kept) << c.Twips;
}
}  // namespace

// A loaded note is taken over by the document instead of being replaced into it: what the
// document then holds must be what clearing and replacing made, paragraph by paragraph.
TEST(RichDocument, TakingOverAFragmentMakesWhatClearingAndReplacingMade)
{
    // Both base formats differ from the defaults, so a path that forgot to apply them would be
    // noticed.
    RichCharFormat base;
    base.Face = "Tahoma";
    RichParaFormat basePara;
    basePara.Alignment = 2;
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                      "{\\colortbl ;\\red192\\green0\\blue0;}";
    // Each round adds two paragraphs: one with four kinds of change (indent, bold, colour, font)
    // and an empty one that carries only a typing format. With the closing line that makes 601
    // paragraphs, their indents cycling from 0 to 600 twips.
    for (int i = 0; i < 300; ++i)
        rtf += "\\pard\\qc\\li" + std::to_string(i % 7 * 100) + " \\'ce\\'f0\\'e3 {\\b bold " + std::to_string(i) +
               "}{\\cf1\\f1  red}\\par{\\i\\fs30}\\par";
    rtf += "\\pard\\qr last {\\ul line}}";
    // A view into rtf, so the string must not change from here on.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(rtf.data()), rtf.size());
    // The plain text mixes CR LF, CR and LF and has an empty line, so the comparison also covers a
    // fragment that did not come from RTF.
    for (const RichFragment& fragment :
         {ReadRtf(bytes, base), MakePlainFragment("one\r\ntwo\rthree\n\nfour", base, basePara)}) {
        RichDocument replaced;
        // The reference way: set the base formats on an empty document, then insert at position 0.
        replaced.Clear(base, basePara);
        replaced.Replace(0, 0, fragment);
        RichDocument taken;
        taken.Assign(fragment, basePara);
        ASSERT_EQ(taken.ParagraphCount(), replaced.ParagraphCount());
        for (int i = 0; i < taken.ParagraphCount(); ++i) {
            const RichParagraph& a = taken.Paragraph(i);
            const RichParagraph& b = replaced.Paragraph(i);
            // Asserted, so a mismatch stops the test at the first differing paragraph instead of
            // reporting hundreds.
            ASSERT_EQ(a.Text, b.Text) << i;
            EXPECT_TRUE(a.Format == b.Format) << i;
            ASSERT_EQ(a.Runs.size(), b.Runs.size()) << i;
            for (std::size_t r = 0; r < a.Runs.size(); ++r) {
                EXPECT_EQ(a.Runs[r].Length, b.Runs[r].Length) << i << ", run " << r;
                EXPECT_TRUE(a.Runs[r].Format == b.Runs[r].Format) << i << ", run " << r;
            }
        }
        EXPECT_EQ(taken.Length(), replaced.Length());
    }
}
