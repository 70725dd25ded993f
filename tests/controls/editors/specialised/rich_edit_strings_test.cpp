#include "controls/editors/specialised/rich_edit_strings.h"

#include "platform/forms/std_rich_edit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/user/rich_edit.h"
#include "platform/user/window_api.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/support/test_data.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Hands the edit at most three bytes per read, so that line breaks fall across chunk ends.
class TTrickleConversion : public TConversion
{
public:
    Integer ConvertReadStream(TStream* stream, char* buffer, Integer size) override
    {
        return TConversion::ConvertReadStream(stream, buffer, std::min<Integer>(size, 3));
    }
};

// A Russian note with bold, a coloured word and empty lines.
const std::string kNote = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}"
                          "{\\colortbl;\\red192\\green0\\blue0;}"
                          "\\f0\\fs20 \\b \\'c7\\'e0\\'ec\\'e5\\'f2\\'ea\\'e0\\b0  note\\par"
                          "\\par "
                          "\\cf1 \\'ea\\'f0\\'e0\\'f1\\'ed\\'fb\\'e9\\cf0  red\\par"
                          "\\par "
                          "end\\par}";

class RichEditStringsTest : public SpecialisedFormTest
{
protected:
    TRichEdit* Build()
    {
        auto* edit = new TRichEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(10, 10, 300, 200);
        ShowForm();
        return edit;
    }
};

TEST(RichLineBreaks, EveryBreakKindBecomesOneBreak)
{
    struct Case
    {
        const char* Source;
        bool ToCR;
        const char* Expected;
    };
    const Case cases[] = {{"a\r\nb\rc\nd", false, "a\r\nb\r\nc\r\nd"}, {"a\r\nb\rc\nd", true, "a\rb\rc\rd"},
                          {"\n\r", false, "\r\n\r\n"},                   {"", true, ""},
                          {"x\r", true, "x\r"}};
    for (const Case& c : cases)
        EXPECT_EQ(AdjustRichLineBreaks(c.Source, c.ToCR), c.Expected) << c.Source;
    EXPECT_TRUE(IsRichText("{\\rtf1 x}"));
    EXPECT_FALSE(IsRichText("{\\RTF1 x}"));
    EXPECT_FALSE(IsRichText("{\\rt"));
}

TEST_F(RichEditStringsTest, ARussianNoteReloadsEqualAndAnotherReaderReadsIt)
{
    TRichEdit* edit = Build();
    TcxRichEditStrings lines(edit);
    TStringStream source(kNote);
    lines.LoadFromStream(&source);
    EXPECT_EQ(lines.GetLastFormat(), 2);
    ASSERT_EQ(lines.Count(), 5) << lines.Text();
    EXPECT_EQ(lines[0], "Заметка note"_cp);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "красный red"_cp);
    EXPECT_EQ(lines[4], "end");
    // The first word is bold, the third line's first word red.
    const auto formatAt = [edit](LONG at) {
        CHARRANGE range{at, at + 1};
        SendMessage(edit->GetHandle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT format;
        SendMessage(edit->GetHandle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    };
    EXPECT_NE(formatAt(1).dwEffects & CFE_BOLD, 0u);
    EXPECT_EQ(formatAt(10).dwEffects & CFE_BOLD, 0u);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("rich_note.png"));

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rich_edit_strings_note";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "_note.rtf";
    lines.SaveToFile(file.string());
    const std::string saved = FileBytes(file);
    EXPECT_TRUE(IsRichText(saved));
    EXPECT_NE(saved.find("\\b"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\\red192\\green0\\blue0"), std::string::npos) << saved;

    TRichEdit* other = Build();
    TcxRichEditStrings reloaded(other);
    reloaded.LoadFromFile(file.string());
    EXPECT_EQ(reloaded.Text(), lines.Text());
    TStringStream again("");
    reloaded.SaveToStream(&again);
    EXPECT_EQ(again.DataString(), saved) << "the formatting survives the round trip";

    if (std::system("command -v unrtf >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unrtf is not installed";
    const std::filesystem::path text = dir / "note.txt";
    const std::string command = "unrtf --text " + file.string() + " > " + text.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string out = FileBytes(text);
    EXPECT_NE(out.find("note"), std::string::npos) << out;
    EXPECT_NE(out.find("red"), std::string::npos) << out;
    EXPECT_NE(out.find("end"), std::string::npos) << out;
}

TEST_F(RichEditStringsTest, PlainBytesFallBackToTextAndBreaksSurviveChunkEnds)
{
    TRichEdit* edit = Build();
    TcxRichEditStrings lines(edit);
    TStringStream notRich("first\r\nsecond\rthird\nfourth");
    lines.LoadFromStream(&notRich);
    EXPECT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines[3], "fourth");

    // Three bytes at a time: "ab\r" ends a chunk with the CR of a CR LF.
    edit->SetPlainText(true);
    lines.SetConversionObject(std::make_unique<TTrickleConversion>());
    TStringStream trickled("ab\r\ncd\r\r\nef\n\ngh");
    lines.LoadFromStream(&trickled);
    EXPECT_EQ(lines.GetLastFormat(), 1);
    ASSERT_EQ(lines.Count(), 6) << lines.Text();
    EXPECT_EQ(lines[0], "ab");
    EXPECT_EQ(lines[1], "cd");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "ef");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "gh");

    // A rich document's bytes pass to the edit as they are, breaks and all. The reader ignores
    // breaks in text, but not in the raw bytes of a \bin run: a CR added before its LF would be
    // skipped in the LF's place, and the "A" after it would show.
    edit->SetPlainText(false);
    TStringStream rich("{\\rtf1 one\\par\r\n\\bin2 \nAtwo\\par}");
    lines.LoadFromStream(&rich);
    EXPECT_EQ(lines.GetLastFormat(), 2);
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[1], "two");
}

// A soft break (Shift+Enter) and a wrap each end one of the edit's lines: every line the count
// promises reads, and the whole text reads in one piece as the document holds it.
TEST_F(RichEditStringsTest, EveryCountedLineReadsAcrossSoftBreaksAndWraps)
{
    TRichEdit* edit = Build();
    TcxRichEditStrings lines(edit);
    std::string wrapped;
    for (int i = 0; i < 30; ++i)
        wrapped += "word" + std::to_string(i) + " ";
    struct Case
    {
        std::string Text;
        std::string Whole;
    };
    const Case cases[] = {{"line one\vline two", "line one\vline two\r\n"},
                          {"\v\xc1", "\v\xc1\r\n"},
                          {"first\r\n\vsecond\r\n", "first\r\n\vsecond\r\n"},
                          {wrapped, wrapped + "\r\n"}};
    for (const Case& c : cases) {
        edit->SetText(c.Text);
        ASSERT_GT(lines.Count(), 0) << c.Text;
        std::string joined;
        for (Integer i = 0; i < lines.Count(); ++i)
            joined += lines[i];
        std::string expected = c.Text;
        std::erase_if(expected, [](char ch) { return ch == '\r' || ch == '\n' || ch == '\v'; });
        EXPECT_EQ(joined, expected) << c.Text;
        EXPECT_EQ(lines.Text(), c.Whole);
        EXPECT_THROW(lines[lines.Count()], EStringListError);
    }
    EXPECT_GT(lines.Count(), 2) << "the long paragraph wraps";

    // Replacing and deleting go by the same lines, the break of a line staying with it.
    edit->SetText("line one\vline two\r\nthird");
    ASSERT_EQ(lines.Count(), 3);
    lines.Put(1, "LINE TWO");
    EXPECT_EQ(lines.Text(), "line one\vLINE TWO\r\nthird\r\n");
    lines.Delete(0);
    EXPECT_EQ(lines.Text(), "LINE TWO\r\nthird\r\n");
}

// Inputs that once broke the lines: each loads as rich text and as plain text and every line of
// it reads.
TEST_F(RichEditStringsTest, KeptCrashersLoadAndReadEveryLine)
{
    TRichEdit* edit = Build();
    for (const auto& entry : std::filesystem::directory_iterator(OwnTestDataPath("rich_edit_strings/crashers"))) {
        for (const bool plain : {false, true}) {
            edit->SetPlainText(plain);
            TcxRichEditStrings lines(edit);
            TStringStream source(FileBytes(entry.path()));
            lines.LoadFromStream(&source);
            for (Integer i = 0; i < lines.Count(); ++i)
                EXPECT_NO_THROW(lines[i]) << entry.path() << " line " << i;
            EXPECT_FALSE(lines.Text().empty()) << entry.path();
        }
    }
}

TEST_F(RichEditStringsTest, ConversionByExtension)
{
    TRichEdit* edit = Build();
    TcxRichEditStrings lines(edit);
    for (const char* name : {"NOTE.RTF", "note.txt", "note.doc", "note"}) {
        lines.SetConverterByFileName(name);
        ASSERT_NE(lines.GetConversionObject(), nullptr) << name;
        EXPECT_EQ(lines.GetConversionObject()->ClassType(), ClassOf<TConversion>()) << name;
    }
    TConversion* kept = lines.GetConversionObject();
    lines.SetConverterByFileName("other.rtf");
    EXPECT_EQ(lines.GetConversionObject(), kept) << "one of the same class is kept";
    EXPECT_STREQ(FindConversionFormat("rtf").Extension, "rtf");
    EXPECT_STREQ(FindConversionFormat("doc").Extension, "txt");
    EXPECT_STREQ(ConversionFormatList()->Extension, "txt");
    EXPECT_STREQ(ConversionFormatList()->Next->Extension, "rtf");
    EXPECT_EQ(ConversionFormatList()->Next->Next, nullptr);
}

TEST_F(RichEditStringsTest, CountLeavesOutTheEmptyLastLineAndInsertKeepsToItsRange)
{
    TRichEdit* edit = Build();
    struct Case
    {
        Integer Version;
        const char* Break;
    };
    // The platform's rich edit is of the newer kind: a break is one character. The oldest kind
    // breaks lines with CR LF.
    EXPECT_EQ(TcxRichEditStrings(edit, 100).GetLineBreak(), "\r\n");
    for (const Case& c : {Case{200, "\r"}, Case{500, "\r"}}) {
        TcxRichEditStrings lines(edit, c.Version);
        EXPECT_EQ(lines.GetLineBreak(), c.Break);
        edit->SetText("");
        EXPECT_EQ(lines.Count(), 0);
        lines.Insert(0, "b"); // at Count of an empty edit: position 0
        EXPECT_EQ(lines.Count(), 1);
        lines.Insert(0, "a");
        lines.Insert(2, "c"); // at Count: after the last line
        lines.Insert(5, "x"); // past Count: nothing
        lines.Insert(-1, "x");
        ASSERT_EQ(lines.Count(), 3) << c.Version;
        EXPECT_EQ(lines[0], "a");
        EXPECT_EQ(lines[1], "b");
        EXPECT_EQ(lines[2], "c");
        edit->SetText("one\r\ntwo\r\n");
        EXPECT_EQ(lines.Count(), 2) << "a final break starts no line";
    }

    // Adding lines tells no selection change; the handler is there again afterwards.
    TcxRichEditStrings lines(edit);
    int selectionChanges = 0;
    edit->OnSelectionChange = [&selectionChanges](TObject*) { ++selectionChanges; };
    TStringList added;
    added.Add("x");
    added.Add("y");
    lines.AddStrings(added);
    EXPECT_EQ(lines[lines.Count() - 1], "y");
    EXPECT_EQ(selectionChanges, 0);
    SendMessage(edit->GetHandle(), EM_SETSEL, 0, 1);
    EXPECT_GT(selectionChanges, 0);
}

} // namespace
