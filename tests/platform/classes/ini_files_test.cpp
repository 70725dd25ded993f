#include "platform/classes/classes_errors.h"
#include "platform/classes/ini_files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "tests/platform/classes/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

TEST(IniFile, QuotesAreStrippedOnlyFromWhollyQuotedValuesByTheProfileReader)
{
    struct Case { const char* stored; const char* profileRead; const char* memoryRead; };
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"\"quoted\"", "quoted", "\"quoted\""},
        {"'single'", "single", "'single'"},
        {"\"'abc'\"", "'abc'", "\"'abc'\""},  // the extra pair the placement store adds
        {"\"mixed'", "\"mixed'", "\"mixed'"},
        {"\"", "\"", "\""},
        {"\"\"", "", "\"\""},
        {"  \"pad\"  ", "pad", "\"pad\""},  // blanks around the value go when the file is read
        {"a \"b\" c", "a \"b\" c", "a \"b\" c"},
        {"''x''", "'x'", "''x''"},
    };
    TempFolder folder;
    const std::string file = folder.File("quotes.ini");
    for (const Case& c : cases) {
        TempFolder::Write(file, std::string("[S]\r\nkey=") + c.stored + "\r\n");
        TIniFile profile(file);
        TMemIniFile memory(file);
        EXPECT_EQ(profile.ReadString("S", "key", "?"), c.profileRead) << c.stored;
        EXPECT_EQ(memory.ReadString("S", "key", "?"), c.memoryRead) << c.stored;
    }
}

TEST(IniFile, SectionsAndKeysIgnoreCase)
{
    TempFolder folder;
    const std::string file = folder.File("case.ini");
    TempFolder::Write(file, "; a comment\r\n[Main]\r\n Width = 10 \r\nName=x\r\n\r\n[Другая]\r\nКлюч=1\r\n"_cp);
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<TCustomIniFile> ini;
        if (kind == 0)
            ini = std::make_unique<TIniFile>(file);
        else
            ini = std::make_unique<TMemIniFile>(file);
        EXPECT_EQ(ini->ReadInteger("MAIN", "width", 0), 10) << kind;
        EXPECT_EQ(ini->ReadString("main", "NAME", ""), "x") << kind;
        EXPECT_EQ(ini->ReadInteger("другая"_cp, "КЛЮЧ"_cp, 0), 1) << kind;
        EXPECT_TRUE(ini->ValueExists("main", "name")) << kind;
        EXPECT_FALSE(ini->ValueExists("main", "other")) << kind;
        EXPECT_TRUE(ini->SectionExists("MAIN")) << kind;
        TStringList list;
        ini->ReadSection("Main", list);
        EXPECT_EQ(list.Count(), 2) << kind;
        ini->ReadSections(list);
        EXPECT_EQ(list.Count(), 2) << kind;
        ini->ReadSectionValues("Main", list);
        ASSERT_EQ(list.Count(), 2) << kind;
        EXPECT_EQ(list.Strings(1), "Name=x") << kind;
    }
}

TEST(IniFile, BlanksAroundTheEqualsSignAreTrimmedOnReading)
{
    TempFolder folder;
    const std::string file = folder.File("blanks.ini");
    TempFolder::Write(file, "[Main]\r\nWidth = 10\r\n\tName\t=\t\tИван \r\nEmpty =   \r\n"_cp);
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString("Main", "Width", "?"), "10");
    EXPECT_EQ(ini.ReadString("Main", "Name", "?"), "Иван"_cp);
    EXPECT_EQ(ini.ReadString("Main", "Empty", "?"), "");
    TStringList lines;
    ini.ReadSectionValues("Main", lines);
    EXPECT_EQ(lines.Text(), "Width=10\r\nName=Иван\r\nEmpty=\r\n"_cp);
    // A value written back keeps its own blanks until the file is read again.
    ini.WriteString("Main", "Name", " spaced ");
    EXPECT_EQ(ini.ReadString("Main", "Name", "?"), " spaced ");
}

TEST(IniFile, ProfileWritesGoStraightToTheFile)
{
    TempFolder folder;
    const std::string file = folder.File("profile.ini");
    TempFolder::Write(file, "; keep me\r\n[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    TIniFile ini(file);
    ini.WriteString("a", "X", "10");  // the key keeps its spelling in the file
    ini.WriteBool("C", "Flag", true);
    ini.DeleteKey("A", "y");
    ini.EraseSection("b");
    EXPECT_EQ(TempFolder::Read(file), "; keep me\r\n\r\n[A]\r\nx=10\r\n\r\n[C]\r\nFlag=1\r\n");
    // Another reader sees it at once.
    TIniFile other(file);
    EXPECT_TRUE(other.ReadBool("c", "flag", false));
    EXPECT_EQ(other.ReadInteger("A", "x", 0), 10);
}

TEST(IniFile, MemoryFileWritesOnUpdateOrWhenFreed)
{
    TempFolder folder;
    const std::string file = folder.File("memory.ini");
    {
        TMemIniFile ini(file);
        ini.WriteInteger("Layout", "Count", 0x10);
        ini.WriteString("Layout", "Hex", "0x1F");
        EXPECT_FALSE(std::filesystem::exists(file));
        ini.UpdateFile();
        EXPECT_TRUE(std::filesystem::exists(file));
        ini.WriteString("Layout", "Later", "yes");
    }
    TMemIniFile again(file);
    EXPECT_EQ(again.ReadInteger("Layout", "Count", 0), 16);
    EXPECT_EQ(again.ReadInteger("Layout", "Hex", 0), 31);
    EXPECT_EQ(again.ReadString("Layout", "Later", ""), "yes");
    EXPECT_EQ(again.ReadInteger("Layout", "Missing", -5), -5);

    TMemIniFile text("");
    text.SetText("[S]\r\nk=v\r\n");
    EXPECT_EQ(text.ReadString("S", "k", ""), "v");
    EXPECT_EQ(text.GetText(), "[S]\r\nk=v\r\n");
}

TEST(IniFile, BinaryStreamsAsHex)
{
    TMemIniFile ini("");
    TMemoryStream source;
    const unsigned char bytes[] = {0x00, 0x7F, 0xA0, 0xFF};
    source.WriteBuffer(bytes, 4);
    source.SetPosition(0);
    ini.WriteBinaryStream("S", "Data", source);
    EXPECT_EQ(ini.ReadString("S", "Data", ""), "007FA0FF");
    TMemoryStream target;
    EXPECT_EQ(ini.ReadBinaryStream("S", "Data", target), 4);
    EXPECT_EQ(target.Size(), 4);
    ini.WriteString("S", "Bad", "0G");
    EXPECT_THROW(ini.ReadBinaryStream("S", "Bad", target), EIniFileException);
}

// Keys are found through an index of the section's lines: it must give the first line holding
// the key (ignoring case, Cyrillic too, and blanks), never a comment or a line without "=", and
// stay right as lines are appended, rewritten and deleted before and after the ones looked up.
TEST(IniFile, KeyLookupsFindTheFirstMatchingLineThroughWritesAndDeletes)
{
    std::string text = "[S]\r\n;k0=comment\r\n";
    for (int i = 0; i < 40; ++i)
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    text += "K5=dup\r\n" + std::string("Ключ=ru"_cp) + "\r\nno equals\r\n=empty key\r\n";
    TMemIniFile ini("");
    ini.SetText(text);

    struct Read { AnsiString key; const char* value; };
    auto expectReads = [&](const char* step, std::initializer_list<Read> reads) {
        for (const Read& read : reads)
            EXPECT_EQ(ini.ReadString("s", read.key, "?"), read.value) << step << ": " << read.key;
    };
    expectReads("parsed", {{"k0", "0"}, {" K0 ", "0"}, {"k5", "5"}, {"k39", "39"}, {"КЛЮЧ"_cp, "ru"},
                           {"ключ"_cp, "ru"}, {";k0", "?"}, {"no equals", "?"}, {"", "empty key"},
                           {"k40", "?"}, {"k", "?"}, {"k5=5", "?"}});

    ini.DeleteKey("S", "K5");  // the first of the two: the later one answers now
    ini.WriteString("S", "k41", "new");
    ini.WriteString("S", " K3 ", "three");  // rewritten in place, keeping the key's spelling
    ini.DeleteKey("S", "k0");
    expectReads("changed", {{"k5", "dup"}, {"k1", "1"}, {"k3", "three"}, {"k39", "39"}, {"k41", "new"},
                            {"k0", "?"}, {"ключ"_cp, "ru"}, {"", "empty key"}});

    ini.DeleteKey("S", "k5");
    ini.WriteString("S", "k5", "again");
    expectReads("re-added", {{"k5", "again"}, {"k4", "4"}, {"k6", "6"}, {"k41", "new"}});

    std::string expected = "[S]\r\n;k0=comment\r\n";
    for (int i = 1; i < 40; ++i)
        if (i != 5)
            expected += "k" + std::to_string(i) + "=" + (i == 3 ? std::string("three") : std::to_string(i)) + "\r\n";
    expected += std::string("Ключ=ru"_cp) + "\r\nno equals\r\n=empty key\r\nk41=new\r\nk5=again\r\n";
    EXPECT_EQ(ini.GetText(), expected);
}

// A section of a few lines is walked rather than indexed: the same answers, for lines written
// with blanks around their key, comments, a line without "=" and an empty key.
TEST(IniFile, ShortSectionsFindKeysWhateverTheirSpelling)
{
    TMemIniFile ini("");
    ini.SetText("[S]\r\n;x=comment\r\nab=1\r\nA=2\r\n=empty\r\nno equals\r\n" + std::string("Ключ=ru"_cp) +
                "\r\naxxyb=5\r\nayxxb=6\r\n");  // two keys alike in length, ends and middle
    ini.WriteString("S", " spaced ", "3");  // kept as written: " spaced =3"
    ini.WriteString("S", "tab\t", "4");
    struct Read { AnsiString key; const char* value; };
    const Read reads[] = {{"a", "2"}, {"AB", "1"}, {"b", "?"}, {"abc", "?"}, {";x", "?"}, {"x", "?"}, {"", "empty"},
                          {"spaced", "3"}, {" SPACED ", "3"}, {"space", "?"}, {"tab", "4"}, {"no equals", "?"},
                          {"ab=1", "?"}, {"a=2", "?"}, {"КЛЮЧ"_cp, "ru"}, {"AYXXB", "6"}, {"axxyb", "5"},
                          {"azxqb", "?"}};
    for (const Read& read : reads) {
        EXPECT_EQ(ini.ReadString("s", read.key, "?"), read.value) << read.key;
    }
    EXPECT_EQ(ini.GetText(), "[S]\r\n;x=comment\r\nab=1\r\nA=2\r\n=empty\r\nno equals\r\n" + std::string("Ключ=ru"_cp) +
                                 "\r\naxxyb=5\r\nayxxb=6\r\n spaced =3\r\ntab\t=4\r\n");
}

// Sections are found through an index too: it must follow sections erased one at a time or many
// at once, a section named twice in the text (the second continues the first) and case.
TEST(IniFile, SectionLookupsFollowErasedSections)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "[s" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
    text += "[S3]\r\nmore=3b\r\n[" + std::string("Раздел"_cp) + "]\r\nk=ru\r\n";
    TMemIniFile ini("");
    ini.SetText(text);

    struct Read { const char* section; const char* key; const char* value; };
    auto expectReads = [&](const char* step, std::initializer_list<Read> reads) {
        for (const Read& read : reads)
            EXPECT_EQ(ini.ReadString(read.section, read.key, "?"), read.value) << step << ": " << read.section;
    };
    ini.EraseSection("S2");
    expectReads("one erased", {{"s1", "k", "1"}, {"s2", "k", "?"}, {"S3", "k", "3"}, {"s3", "more", "3b"},
                               {"s12", "k", "12"}, {"S19", "k", "19"}});
    ini.EraseSections([](const AnsiString& name) { return name == "s10" || name == "s11"; });
    ini.WriteString("s20", "k", "20");
    ini.EraseSection("s0");
    expectReads("more erased", {{"s0", "k", "?"}, {"s1", "k", "1"}, {"S3", "k", "3"}, {"s10", "k", "?"},
                                {"s11", "k", "?"}, {"s12", "k", "12"}, {"S19", "k", "19"}, {"s20", "k", "20"},
                                {"s21", "k", "?"}});
    EXPECT_EQ(ini.ReadString("РАЗДЕЛ"_cp, "k", "?"), "ru");
    TStringList sections;
    ini.ReadSections(sections);
    ASSERT_EQ(sections.Count(), 18);
    EXPECT_EQ(sections.Strings(1), "s3");
    EXPECT_EQ(sections.Strings(17), "s20");

    // The section used last is remembered for the next look-up: erasing it, or one before it,
    // must not leave a stale answer.
    expectReads("remembered", {{"s5", "k", "5"}});
    ini.EraseSection("s4");
    expectReads("one before the remembered erased", {{"s5", "k", "5"}, {"S6", "k", "6"}});
    ini.EraseSection("s6");
    expectReads("the remembered erased", {{"s6", "k", "?"}, {"s7", "k", "7"}});
    ini.EraseSections([](const AnsiString& name) { return name == "s7" || name == "s1"; });
    expectReads("erased with others", {{"s7", "k", "?"}, {"s8", "k", "8"}, {"S3", "more", "3b"}});
    ini.WriteString("s8", "k2", "x");
    ini.WriteString("s7", "k", "back");
    expectReads("written", {{"s8", "k2", "x"}, {"s7", "k", "back"}, {"s8", "k", "8"}});
}

// Integers read what StrToInt reads and "0x" hexadecimal besides; anything else, or a missing key,
// gives the default. A memory file parses the stored text in place: it must agree with reading the
// string and converting it, as every other INI file does.
TEST(IniFile, IntegersReadDecimalAndHexElseTheDefault)
{
    constexpr Integer kDefault = 99;
    struct Case { const char* stored; Integer expected; };
    const Case cases[] = {{"12", 12},           {"-7", -7},          {"-0", 0},           {"007", 7},
                          {"999999999", 999999999}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
                          {"2147483648", kDefault}, {"99999999999", kDefault}, {"+5", 5}, {" 12", 12},
                          {"12 ", kDefault},    {"$1F", 31},         {"0x1F", 31},        {"0X10", 16},
                          {"0x", kDefault},     {"", kDefault},      {"-", kDefault},     {"12a", kDefault},
                          {"1.5", kDefault},    {"--1", kDefault}};
    TMemIniFile ini("");
    for (const Case& c : cases) {
        ini.WriteString("S", "k", c.stored);
        EXPECT_EQ(ini.ReadInteger("s", "K", kDefault), c.expected) << '"' << c.stored << '"';
        EXPECT_EQ(ini.TCustomIniFile::ReadInteger("s", "K", kDefault), c.expected) << '"' << c.stored << '"';
    }
    EXPECT_EQ(ini.ReadInteger("S", "missing", kDefault), kDefault);
    EXPECT_EQ(ini.ReadInteger("missing", "k", kDefault), kDefault);
    ini.WriteString("S", "k", "2");
    EXPECT_TRUE(ini.ReadBool("S", "k", false));
    ini.WriteString("S", "k", "0");
    EXPECT_FALSE(ini.ReadBool("S", "k", true));
}

// A section reader answers as the file's own calls do, for a memory file (whose section it finds
// once) and a file on disk alike.
TEST(IniFile, ASectionReaderAnswersAsTheFileDoes)
{
    const std::string text = "[A]\r\ns=\"text\"\r\nn=0x10\r\nb=1\r\nempty=\r\n;c=comment\r\n[B]\r\nn=7\r\n";
    TMemIniFile memory("");
    memory.SetText(text);
    TempFolder folder;
    TempFolder::Write(folder.File("reader.ini"), text);
    TIniFile disk(folder.File("reader.ini"));
    for (TCustomIniFile* file : std::initializer_list<TCustomIniFile*>{&memory, &disk}) {
        TIniSectionReader reader(file, "a");
        for (const char* ident : {"s", " S ", "n", "b", "empty", "missing", ";c", "c"}) {
            const bool held = ident != std::string("missing") && ident[0] != ';' && ident[0] != 'c';
            EXPECT_EQ(reader.ReadString(ident, "?"), file->ReadString("a", ident, "?")) << ident;
            EXPECT_EQ(reader.ReadInteger(ident, -1), file->ReadInteger("a", ident, -1)) << ident;
            EXPECT_EQ(reader.ReadBool(ident, true), file->ReadBool("a", ident, true)) << ident;
            EXPECT_EQ(reader.HasValue(ident), held) << ident;
            const std::optional<Integer> found = reader.FindInteger(ident);
            EXPECT_EQ(found.has_value(), held) << ident;
            if (found)
                EXPECT_EQ(*found, file->ReadInteger("a", ident, 0)) << ident;
        }
        EXPECT_EQ(reader.ReadInteger("n", 0), 16);
        TIniSectionReader missing(file, "none");
        EXPECT_EQ(missing.ReadString("n", "?"), "?");
        EXPECT_FALSE(missing.HasValue("n"));
        EXPECT_FALSE(missing.FindInteger("n"));
    }
    TStringList sections;
    memory.WriteString("c", "k", "1");
    memory.EraseSection("A");
    memory.ReadSections(sections);
    EXPECT_EQ(memory.SectionCount(), sections.Count());
    EXPECT_EQ(memory.SectionCount(), 2);
}

// The section a reader found must not outlive a change to the file: sections made, erased or
// read anew between its reads.
TEST(IniFile, ASectionReaderFollowsChangesBetweenItsReads)
{
    TMemIniFile ini("");
    ini.SetText("[A]\r\nk=a\r\n[B]\r\nk=b\r\n");
    TIniSectionReader reader(&ini, "C");
    EXPECT_FALSE(reader.HasValue("k"));
    ini.WriteString("C", "k", "c");  // made after the reader looked for it
    EXPECT_EQ(reader.ReadString("k", "?"), "c");
    ini.EraseSection("A");  // the ones after it move
    ini.WriteString("D", "k", "d");
    EXPECT_EQ(reader.ReadString("k", "?"), "c");
    ini.SetText("[c]\r\nk=2\r\n");
    EXPECT_EQ(reader.ReadInteger("k", 0), 2);
    ini.Clear();
    EXPECT_FALSE(reader.HasValue("k"));
}

// A section written key by key is walked while short and indexed once long; through the change,
// and after erasing most of it, every key written answers and no key erased does.
TEST(IniFile, ASectionGrowingPastAWalkAndShrinkingKeepsItsKeys)
{
    TMemIniFile ini("");
    const auto key = [](int i) { return "key" + std::to_string(i); };
    for (int i = 0; i < 24; ++i) {
        ini.WriteString("S", key(i), std::to_string(i));
        for (int j = 0; j <= i; ++j)
            ASSERT_EQ(ini.ReadInteger("s", "KEY" + std::to_string(j), -1), j) << "after writing " << i;
        ASSERT_EQ(ini.ReadString("s", key(i + 1), "?"), "?");
    }
    for (int i = 0; i < 24; i += 2)
        ini.DeleteKey("S", key(i));
    ini.DeleteKey("S", key(23));
    for (int j = 0; j < 24; ++j)
        EXPECT_EQ(ini.ReadInteger("S", key(j), -1), j % 2 == 1 && j != 23 ? j : -1) << j;

    // A short section is walked throughout: keys erased from its middle and its end.
    for (int i = 0; i < 6; ++i)
        ini.WriteString("T", key(i), std::to_string(i));
    ini.DeleteKey("T", key(2));
    ini.DeleteKey("T", key(5));
    ini.WriteString("T", key(6), "6");
    for (int j = 0; j < 7; ++j)
        EXPECT_EQ(ini.ReadInteger("T", key(j), -1), j == 2 || j == 5 ? -1 : j) << j;
}

// A memory file that takes the general calls: a section writer must write into it through them.
class TDerivedMemIniFile : public TMemIniFile
{
public:
    using TMemIniFile::TMemIniFile;
};

// A section writer leaves the file as the same WriteString, WriteInteger and WriteBool calls
// would: into a section it adds (keys appended with no look-up), into one that was there already
// (a key overwritten, its spelling kept), and after other writes to the file between its own
// (sections added behind it, its own section given a key it then writes again).
TEST(IniFile, ASectionWriterLeavesTheFileAsTheFileCallsWould)
{
    struct Case
    {
        const char* name;
        const char* before;
        const char* section;
    };
    const Case cases[] = {
        {"a new section", "[A]\r\nk=1\r\n", "New"},
        {"a section there already", "[a]\r\n Text = old\r\nkept=1\r\n[B]\r\n", "A"},
        {"an empty file", "", "S"},
    };
    const std::string kLongValue(100, 'x');
    for (const Case& c : cases) {
        TMemIniFile viaWriter(""), viaCalls("");
        TDerivedMemIniFile general("");
        for (TMemIniFile* file : {&viaWriter, &viaCalls, static_cast<TMemIniFile*>(&general)})
            file->SetText(c.before);
        TIniSectionWriter writer(&viaWriter, c.section);
        TIniSectionWriter throughCalls(&general, c.section);
        for (TIniSectionWriter* out : {&writer, &throughCalls}) {
            out->WriteString("Text", "value");
            out->WriteInteger("Number", -2147483647 - 1);
            out->WriteBool("Flag", true);
            out->WriteInteger("Zero", 0);
            // Lines longer than the writer joins on the stack, an empty value, and more keys than
            // a section walks: those after them are found through the section's index.
            out->WriteString("Long", kLongValue);
            out->WriteString("Empty", "");
            for (int k = 0; k < 20; ++k)
                out->WriteInteger("K" + std::to_string(k), k);
        }
        viaCalls.WriteString(c.section, "Text", "value");
        viaCalls.WriteInteger(c.section, "Number", -2147483647 - 1);
        viaCalls.WriteBool(c.section, "Flag", true);
        viaCalls.WriteInteger(c.section, "Zero", 0);
        viaCalls.WriteString(c.section, "Long", kLongValue);
        viaCalls.WriteString(c.section, "Empty", "");
        for (int k = 0; k < 20; ++k)
            viaCalls.WriteInteger(c.section, "K" + std::to_string(k), k);
        EXPECT_EQ(viaWriter.GetText(), viaCalls.GetText()) << c.name;
        EXPECT_EQ(general.GetText(), viaCalls.GetText()) << c.name;

        // Other writes between the writer's: many sections added (the file's sections move) and a
        // key of the writer's own section written through the file, which the writer then
        // overwrites rather than repeats.
        for (TMemIniFile* file : {&viaWriter, &viaCalls}) {
            for (int i = 0; i < 40; ++i)
                file->WriteString("Other" + std::to_string(i), "k", "v");
            file->WriteString(c.section, "Late", "file");
        }
        writer.WriteString("Late", "writer");
        writer.WriteBool("Last", false);
        viaCalls.WriteString(c.section, "Late", "writer");
        viaCalls.WriteBool(c.section, "Last", false);
        EXPECT_EQ(viaWriter.GetText(), viaCalls.GetText()) << c.name;
        EXPECT_EQ(viaWriter.ReadString(c.section, "late", "?"), "writer") << c.name;
        EXPECT_EQ(viaWriter.ReadInteger(c.section, "NUMBER", 0), -2147483647 - 1) << c.name;
        EXPECT_EQ(viaWriter.ReadString(c.section, "long", "?"), kLongValue) << c.name;
        EXPECT_EQ(viaWriter.ReadInteger(c.section, "k19", -1), 19) << c.name;
        EXPECT_TRUE(viaWriter.ValueExists(c.section, "Empty")) << c.name;
    }

    // A writer that writes nothing adds no section.
    TMemIniFile empty("");
    TIniSectionWriter idle(&empty, "S");
    EXPECT_EQ(empty.SectionCount(), 0);
    EXPECT_EQ(empty.GetText(), "");
}
