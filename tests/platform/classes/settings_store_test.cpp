/*
 * Tests the settings store from the registry-style classes at the top down to its text form and
 * its key tree. The file tests share one fixture: a store on a file in a temporary folder is
 * installed as the current one, TRegistry and the ini classes work on it, and a restart drops it
 * and loads the file again. Values are saved when a registry object closes or the store is
 * dropped, so tests close the first object in an inner scope before they look at the file. The
 * text tests use a store of their own without a file.
 */
#include "platform/classes/classes_errors.h"
#include "platform/classes/registry.h"
#include "platform/classes/settings_store.h"
#include "platform/rtl/atomic_file.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "tests/platform/classes/temp_folder.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Collects the store's messages in FProblems, so a test can check both what was reported and how
// often. The folder is a member and outlives TearDown, where the last store may still write its
// file.
class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook goes in before the first store is opened, because loading the file may already
        // report a problem.
        SetSettingsProblemHook([this](const AnsiString& message) { FProblems.push_back(message); });
        Restart();
    }
    void TearDown() override
    {
        // The fault is cleared before the store is dropped, since dropping it can write the file.
        // The hook goes last: it holds this fixture's address and must not outlive it.
        SetAtomicWriteFaultForTests(AtomicWriteFault::None);
        UseSettingsStore(nullptr);
        SetSettingsProblemHook(nullptr);
    }
    // Drops the store (writing what changed) and reads the file again, as a new run of the
    // program would.
    void Restart()
    {
        // These stay two calls. The argument of the second is built before the call itself runs,
        // so with one call the new store would be made before the old one had written its changes.
        UseSettingsStore(nullptr);
        UseSettingsStore(std::make_unique<SettingsStore>(FileName()));
    }
    AnsiString FileName() const { return FFolder.File("registry"); }

    TempFolder FFolder;
    std::vector<std::string> FProblems;
};

// The leading backslash makes the path start at the root key rather than at the key now open.
const AnsiString kProgramKey = "\\Software\\Тальвир\\Ормилан2010"_cp;
}  // namespace

TEST_F(SettingsFile, TypedValuesSurviveARestart)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        reg.WriteString("Цветовая схема"_cp, "Голубой"_cp);
        reg.WriteBool("Скрывать заставку после старта"_cp, true);
        reg.WriteInteger("Регион по умолчанию"_cp, 78);
        reg.WriteFloat("Scale", 0.125);
        reg.WriteDateTime("Saved", 45000.5);
        const unsigned char blob[] = {0, 1, 0xFE, 0xFF};
        reg.WriteBinaryData("Blob", blob, 4);
        reg.WriteExpandString("Path", "%HOME%\\base\\78\\");
        // Characters that a line-based file cannot hold as they are, such as the quote and the
        // line break, have to come back unchanged.
        reg.WriteString("Tricky", "say \"hi\"\\\n\ttab\x01");
        // The empty name is the key's default value, written as @ in the file.
        reg.WriteString("", "default value");
    }
    Restart();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kProgramKey));
    // Names compare ignoring case, Cyrillic included.
    EXPECT_EQ(reg.ReadString("ЦВЕТОВАЯ СХЕМА"_cp), "Голубой"_cp);
    EXPECT_TRUE(reg.ReadBool("Скрывать заставку после старта"_cp));
    EXPECT_EQ(reg.ReadInteger("регион по умолчанию"_cp), 78);
    EXPECT_EQ(reg.ReadFloat("Scale"), 0.125);
    EXPECT_EQ(reg.ReadDateTime("Saved"), 45000.5);
    unsigned char blob[8] = {};
    EXPECT_EQ(reg.ReadBinaryData("Blob", blob, 8), 4);
    EXPECT_EQ(blob[2], 0xFE);
    EXPECT_EQ(reg.ReadString("Path"), "%HOME%\\base\\78\\");
    EXPECT_EQ(reg.GetDataType("Path"), rdExpandString);
    EXPECT_EQ(reg.ReadString("Tricky"), "say \"hi\"\\\n\ttab\x01");
    EXPECT_EQ(reg.ReadString(""), "default value");
    // The file is UTF-8 text.
    EXPECT_NE(TempFolder::Read(FileName()).find(Cp1251ToUtf8("Ормилан2010"_cp)), std::string::npos);
}

TEST_F(SettingsFile, WrongTypesAndMissingValuesRaise)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Dorlan", true));
    reg.WriteString("Text", "x");
    reg.WriteInteger("Number", 5);
    reg.WriteFloat("Float", 1.5);
    // Each read meets a value of another type or none at all. The two failures have messages of
    // their own, and a number is not converted to text or to a float.
    struct Case { std::function<void()> read; AnsiString message; };
    const Case cases[] = {
        {[&] { reg.ReadInteger("Text"); }, "Значение «Text» записано в настройках не того типа"_cp},
        {[&] { reg.ReadString("Number"); }, "Значение «Number» записано в настройках не того типа"_cp},
        {[&] { reg.ReadFloat("Number"); }, "Значение «Number» записано в настройках не того типа"_cp},
        {[&] { reg.ReadBool("Float"); }, "Значение «Float» записано в настройках не того типа"_cp},
        {[&] { char small[4]; reg.ReadBinaryData("Float", small, 4); }, "Значение «Float» записано в настройках не того типа"_cp},
        {[&] { reg.ReadInteger("Missing"); }, "Не удалось прочитать значение настроек «Missing»"_cp},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.message;
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // Missing text and missing binary data do not raise, unlike the missing integer above: they
    // answer an empty string and 0 bytes.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    char buffer[4];
    EXPECT_EQ(reg.ReadBinaryData("Missing", buffer, 4), 0);
    reg.CloseKey();
    EXPECT_THROW(reg.WriteString("Text", "y"), ERegistryException);
}

TEST_F(SettingsFile, KeysOpenRelativeOrAbsoluteAndDeleteRecursively)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Тальвир\\Карта"_cp, true));
    ASSERT_TRUE(reg.OpenKey("Слои\\TfmLayerDlgdgLayers"_cp, true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Тальвир\\Карта\\Слои\\TfmLayerDlgdgLayers"_cp);
    reg.WriteInteger("Item0", 120);
    // Steps back to the parent by its absolute path, so that GetKeyNames lists the children of
    // that key: one direct child, not the layer key nested in it.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Тальвир\\Карта"_cp, false));
    TStringList names;
    reg.GetKeyNames(names);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names.Strings(0), "Слои"_cp);
    EXPECT_TRUE(reg.HasSubKeys());
    EXPECT_TRUE(reg.KeyExists("\\software\\тальвир\\карта\\слои\\tfmlayerdlgdglayers"_cp));

    // Opening for reading never creates, and neither does opening without creation.
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\Software\\Nobody"));
    EXPECT_FALSE(reg.OpenKey("\\Software\\Nobody", false));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Nobody"));

    // The key still open in reg lies inside the deleted branch. The checks that follow use
    // absolute paths and so do not depend on it; the parent key stays, and a second deletion
    // answers false.
    EXPECT_TRUE(reg.DeleteKey("\\Software\\Тальвир"_cp));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Тальвир\\Карта\\Слои"_cp));
    EXPECT_TRUE(reg.KeyExists("\\Software"));
    EXPECT_FALSE(reg.DeleteKey("\\Software\\Тальвир"_cp));

    TRegistry readOnly(KEY_READ);
    ASSERT_TRUE(readOnly.OpenKey("\\Software", false));
    EXPECT_THROW(readOnly.WriteInteger("x", 1), ERegistryException);
    EXPECT_THROW(readOnly.CreateKey("Sub"), ERegistryException);
}

TEST_F(SettingsFile, ValueNamesTypesAndDeletion)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\cxPropertiesStore1\\Component0\\TfmMain", true));
    reg.WriteString("ClassName", "TcxPropertiesStoreComponent");
    reg.WriteInteger("Width", 3);
    TStringList names;
    reg.GetValueNames(names);
    EXPECT_EQ(names.Count(), 2);
    TRegDataInfo info;
    ASSERT_TRUE(reg.GetDataInfo("ClassName", info));
    EXPECT_EQ(info.RegData, rdString);
    EXPECT_EQ(info.DataSize, 28);  // the text and its NUL
    EXPECT_EQ(reg.GetDataType("Width"), rdInteger);
    EXPECT_EQ(reg.GetDataSize("Nope"), -1);
    EXPECT_TRUE(reg.DeleteValue("width"));
    EXPECT_FALSE(reg.ValueExists("Width"));
    EXPECT_FALSE(reg.DeleteValue("Width"));
}

TEST_F(SettingsFile, AFailedWriteLeavesTheOldFile)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        reg.WriteInteger("Регион по умолчанию"_cp, 78);
    }
    const std::string before = TempFolder::Read(FileName());
    // The faults stop the replacement at three points: while writing, while syncing and at the
    // rename. At none of them may the old file have changed.
    for (AtomicWriteFault fault : {AtomicWriteFault::Write, AtomicWriteFault::Sync, AtomicWriteFault::Rename}) {
        SetAtomicWriteFaultForTests(fault);
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
            reg.WriteInteger("Регион по умолчанию"_cp, 29);
            // Closing the key triggers the save that fails and is reported. The value stays
            // changed in memory, so a later save fails too, but the count below must still be 1.
            reg.CloseKey();
            ASSERT_TRUE(reg.OpenKey(kProgramKey, false));  // a second failed save is not reported again
        }
        SetAtomicWriteFaultForTests(AtomicWriteFault::None);
        EXPECT_EQ(TempFolder::Read(FileName()), before);
        ASSERT_EQ(FProblems.size(), 1u);
        EXPECT_NE(FProblems[0].find("Не удалось сохранить настройки"_cp), std::string::npos);
        FProblems.clear();
        // A crash now would leave the old value: a new run reads 78.
        CurrentSettingsStore().DiscardChanges();
        // The fault is off by now, so a store dropped with its change pending would write 29. With
        // the changes discarded, the new store finds 78 on disk.
        UseSettingsStore(std::make_unique<SettingsStore>(FileName()));
        TRegistry reader;
        ASSERT_TRUE(reader.OpenKeyReadOnly(kProgramKey));
        EXPECT_EQ(reader.ReadInteger("Регион по умолчанию"_cp), 78);
    }
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(FFolder.File("")))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsFile, ACorruptFileIsMovedAsideReportedOnceAndTheStoreStartsEmpty)
{
    const std::string garbage = "ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER\\Software]\n\"x\"=dword:zz\n";
    // The first pass leaves registry.corrupt behind, so the second has to pick another name and
    // must not overwrite it.
    for (const char* aside : {"registry.corrupt", "registry.corrupt-2"}) {
        // The store is dropped before the garbage is written; otherwise Restart would drop it
        // afterwards, and changes it still held would go over the garbage.
        UseSettingsStore(nullptr);
        TempFolder::Write(FileName(), garbage);
        Restart();
        ASSERT_EQ(FProblems.size(), 1u) << aside;
        EXPECT_NE(FProblems[0].find(aside), std::string::npos) << FProblems[0];
        EXPECT_NE(FProblems[0].find("строка 3"_cp), std::string::npos) << FProblems[0];
        EXPECT_EQ(TempFolder::Read(FFolder.File(aside)), garbage);
        EXPECT_FALSE(std::filesystem::exists(FileName()));
        TRegistry reg;
        EXPECT_FALSE(reg.KeyExists("\\Software"));
        FProblems.clear();
    }
    // The program goes on and saves normally.
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software", true));
        reg.WriteInteger("x", 1);
    }
    Restart();
    EXPECT_TRUE(FProblems.empty());
    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists("\\Software"));
}

// A file the store cannot read at all may be another program's as much as ours: it is reported,
// left where it is with its keys, and not written over, even when this run changes settings.
TEST_F(SettingsFile, AnUnreadableOrOversizedFileIsReportedAndLeftAlone)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string&)> make;
        AnsiString reason;
    };
    const std::string kept = "ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER\\Software\\Other]\n\"x\"=dword:00000001\n";
    const Case cases[] = {
        {"no permission",
         [&](const std::string& path) {
             TempFolder::Write(path, kept);
             ::chmod(path.c_str(), 0);
         },
         "Нет прав доступа"_cp},
        {"beyond the size cap",
         [&](const std::string& path) { TempFolder::Write(path, kept + std::string(kMaxSettingsFileBytes, '\n')); },
         "файл больше 16 МБ"_cp},
        {"a pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, "Это не обычный файл"_cp},
        {"beyond the entry limit",
         [&](const std::string& path) {
             // The values alone reach the limit; the keys in front of them take the count past it.
             std::string text = kept + "[HKEY_CURRENT_USER\\Software\\Many]\n";
             for (std::size_t n = 0; n < kMaxSettingsEntries; ++n)
                 text += "\"" + std::to_string(n) + "\"=sz:\"\"\n";
             TempFolder::Write(path, text);
         },
         "больше 300 000 разделов и значений"_cp},
    };
    for (const Case& c : cases) {
        if (c.reason == "Нет прав доступа"_cp && ::geteuid() == 0)
            continue; // the superuser reads any file
        UseSettingsStore(nullptr);
        std::filesystem::remove(FileName());
        c.make(FileName());
        // Status looks at the file without opening it, so it works for the pipe and the unreadable
        // file as well. The size is asked for regular files alone, because file_size fails on a
        // pipe.
        const auto before = std::filesystem::status(FileName());
        const auto size = std::filesystem::is_regular_file(before) ? std::filesystem::file_size(FileName()) : 0;
        Restart();
        ASSERT_EQ(FProblems.size(), 1u) << c.name;
        EXPECT_NE(FProblems[0].find("не удалось прочитать"_cp), std::string::npos) << FProblems[0];
        EXPECT_NE(FProblems[0].find(c.reason), std::string::npos) << FProblems[0];
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey("\\Software\\Ours", true));
            reg.WriteInteger("y", 2);
        }
        EXPECT_FALSE(CurrentSettingsStore().Flush()) << c.name;
        // Dropping the store is the other way changes reach the file, so type and size are
        // compared after it.
        UseSettingsStore(nullptr);
        EXPECT_EQ(std::filesystem::status(FileName()).type(), before.type()) << c.name;
        if (std::filesystem::is_regular_file(before)) {
            EXPECT_EQ(std::filesystem::file_size(FileName()), size) << c.name;
        }
        EXPECT_FALSE(std::filesystem::exists(FileName() + ".corrupt")) << c.name;
        ::chmod(FileName().c_str(), 0600);
        FProblems.clear();
    }
}

TEST(SettingsText, MalformedTextIsRefusedWithItsLine)
{
    struct Case { const char* text; AnsiString message; };
    const Case cases[] = {
        {"", "строка 1: это не файл настроек"_cp},
        {"REGEDIT4\n", "строка 1: это не файл настроек"_cp},
        {"ORMILAN SETTINGS 1\n\"a\"=sz:\"x\"\n", "строка 2: значение вне раздела"_cp},
        {"ORMILAN SETTINGS 1\n[HKEY_NOWHERE\\A]\n", "строка 2: неизвестный корневой раздел"_cp},
        {"ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER\\A\\\\B]\n", "строка 2: неверное имя раздела"_cp},
        {"ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER]\n\"a\"=text:\"x\"\n", "строка 3: неизвестный тип значения"_cp},
        {"ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER]\n\"a\"=sz:\"x\n", "строка 3: незакрытая строка"_cp},
        {"ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER]\n\"a\"=sz:\"\\q\"\n", "строка 3: неверная экранирующая последовательность"_cp},
        {"ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER]\n\"a\"=dword:123\n", "строка 3: неверное число"_cp},
        {"ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER]\n\"a\"=hex:0,1\n", "строка 3: неверные двоичные данные"_cp},
        {"ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER]\n\"a\"=hex(99999999999):00\n", "строка 3: число вне допустимых пределов"_cp},
        {"ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER]\n@=sz:\"x\"\n@=sz:\"y\"\n", "строка 4: значение повторяется"_cp},
        {"ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER]\n\"a\"=sz:\"x\" junk\n", "строка 3: лишний текст после значения"_cp},
    };
    for (const Case& c : cases) {
        SettingsStore store;
        try {
            store.LoadText(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.text;
        }
    }
}

TEST(SettingsText, EveryValueKindRoundTrips)
{
    // The text is already in the form the store writes, so a plain comparison is enough. It covers
    // a key without values, an empty name, a quote inside a name, binary data of no bytes and a
    // numbered hex type that has to keep its number.
    const char* text =
        "ORMILAN SETTINGS 1\n"
        "[HKEY_CURRENT_USER]\n"
        "[HKEY_CURRENT_USER\\Empty]\n"
        "[HKEY_CURRENT_USER\\Software]\n"
        "@=sz:\"\"\n"
        "\"q\\\"uote\"=expand_sz:\"a\\\\b\\n\\x7f\"\n"
        "\"n\"=dword:ffffffff\n"
        "\"b\"=hex:\n"
        "\"m\"=hex(7):61,00,00\n"
        "[HKEY_LOCAL_MACHINE]\n"
        "[HKEY_LOCAL_MACHINE\\X]\n";
    SettingsStore store;
    store.LoadText(text);
    EXPECT_EQ(store.SaveText(), text);
}

namespace
{
// Settings text as the store writes it, of exactly that many keys and values: keys of a few
// values, each with a sub-key, then one key holding the rest, all past the size where a key keeps
// a table of its names.
std::string CanonicalText(std::size_t entries)
{
    // The root line is not an entry: only the keys below it and the values count.
    std::string text = "ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER]\n";
    std::size_t left = entries;
    // One round adds 6 entries: two keys, one value in the first and three in the second. With
    // 300000 entries the loop runs 49834 times and leaves 996.
    for (int key = 0; left > 1000; ++key, left -= 6) {
        const std::string path = "[HKEY_CURRENT_USER\\Key" + std::to_string(key);
        text += path + "]\n\"Own\"=dword:0000000" + std::to_string(key % 10) + "\n";
        text += path + "\\Sub]\n@=sz:\"\"\n\"A\"=sz:\"a\"\n\"B\"=hex:01,02\n";
    }
    text += "[HKEY_CURRENT_USER\\Wide]\n";
    // The Wide key is itself an entry, so it gets left - 1 values: 995 when 996 are left, which
    // brings the total to exactly 300000.
    for (std::size_t n = 0; n + 1 < left; ++n)
        text += "\"v" + std::to_string(n) + "\"=dword:00000001\n";
    return text;
}
}  // namespace

// A file of as many keys and values as the store takes loads whole and writes back the same; one
// more is refused as too large, not as damaged text.
TEST(SettingsText, AFileAtTheEntryLimitLoadsWholeAndOneMoreIsRefused)
{
    const std::string text = CanonicalText(kMaxSettingsEntries);
    SettingsStore store;
    store.LoadText(text);
    EXPECT_EQ(store.SaveText(), text);
    // The line lands in the last key, Wide, and is sound by itself, so the count is the only
    // reason to refuse it.
    const std::string over = text + "\"one more\"=sz:\"\"\n";
    try {
        store.LoadText(over);
        ADD_FAILURE() << "a file beyond the entry limit was taken";
    } catch (const EParserError& e) {
        // Damaged text is moved aside while a file that is too large stays in place, so the two
        // refusals must differ in type.
        ADD_FAILURE() << "refused as damaged: " << Cp1251ToUtf8(e.Message());
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "в файле больше 300 000 разделов и значений"_cp);
    }
}

TEST(SettingsText, AnOverlongSlashInAKeyNameDoesNotSplitTheKey)
{
    // C1 9C is a backslash spelt in two bytes; decoding it as one would nest a key inside
    // another.
    SettingsStore store;
    // The literal is split before B because B is a hex digit and would be taken into the escape in
    // front of it.
    store.LoadText("ORMILAN SETTINGS 1\n[HKEY_CURRENT_USER\\Software\\A\xC1\x9C" "B]\n");
    SettingsKey* software = SettingsStore::Walk(store.Root(HKEY_CURRENT_USER), "Software", false);
    ASSERT_NE(software, nullptr);
    ASSERT_EQ(software->SubKeys().size(), 1u);
    // The two bytes are not valid UTF-8, and each turns into a question mark of its own.
    EXPECT_EQ(software->SubKeys()[0]->Name, "A??B");
    EXPECT_TRUE(software->SubKeys()[0]->SubKeys().empty());
}

TEST_F(SettingsFile, RegIniFileSectionsAreSubkeys)
{
    {
        TRegIniFile ini("Software\\Тальвир\\Карта"_cp);
        ini.WriteInteger("Слои"_cp, "Flags", 2);
        ini.WriteString("Слои"_cp, "NormPos", "10,20,300,400");
        // An empty section name means the ini object's own key.
        ini.WriteBool("", "Maximized", true);
        ini.WriteString("Слои\\TfmLayerDlgdgLayers"_cp, "Item0", "120");
    }
    Restart();
    {
        // Opened for reading, it creates nothing, not even its own key.
        TRegIniFile missing("Software\\Nobody", KEY_READ);
        EXPECT_EQ(missing.ReadString("S", "I", "dflt"), "dflt");
        EXPECT_THROW(missing.WriteString("S", "I", "v"), ERegistryException);
    }
    TRegistry probe;
    EXPECT_FALSE(probe.KeyExists("\\Software\\Nobody"));

    TRegIniFile ini("Software\\Тальвир\\Карта"_cp, KEY_READ);
    EXPECT_EQ(ini.ReadInteger("слои"_cp, "flags", 0), 2);
    EXPECT_EQ(ini.ReadString("Слои"_cp, "NormPos", ""), "10,20,300,400");
    EXPECT_TRUE(ini.ReadBool("", "Maximized", false));
    // Item0 was written as the text 120, and reading it as an integer converts it.
    EXPECT_EQ(ini.ReadInteger("Слои\\TfmLayerDlgdgLayers"_cp, "Item0", 0), 120);
    EXPECT_EQ(ini.ReadInteger("Слои"_cp, "Missing", 7), 7);
    TStringList values;
    ini.ReadSectionValues("Слои"_cp, values);
    EXPECT_EQ(values.Count(), 2);
    TStringList sections;
    ini.ReadSections(sections);
    // Only direct subkeys are sections here: neither the nested key nor the value in the ini
    // object's own key adds a line.
    EXPECT_EQ(sections.Count(), 1);

    TRegIniFile writer("Software\\Тальвир\\Карта"_cp);
    writer.EraseSection("Слои"_cp);
    EXPECT_FALSE(writer.KeyExists("Слои"_cp));
}

TEST_F(SettingsFile, RegistryIniFileAnswersTypesAndReadsDwords)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Dorlan\\Form\\TfrPreviewForm", true));
        reg.WriteInteger("Width", 640);
    }
    TRegistryIniFile ini("Software\\Dorlan");
    EXPECT_EQ(ini.ReadInteger("Form\\TfrPreviewForm", "Width", 0), 640);
    EXPECT_TRUE(ini.ReadBool("Form\\TfrPreviewForm", "Maximized", true));
    EXPECT_EQ(ini.GetDataType("Form\\TfrPreviewForm", "Width"), rdInteger);
    ini.WriteInteger("Form\\TfrPreviewForm", "XPosition", 12);
    // This class writes integers as text, although it reads a dword such as Width as well.
    // GetDataType shows the difference.
    EXPECT_EQ(ini.GetDataType("Form\\TfrPreviewForm", "XPosition"), rdString);
    EXPECT_TRUE(ini.ValueExists("Form\\TfrPreviewForm", "xposition"));
    ini.DeleteKey("Form\\TfrPreviewForm", "XPosition");
    EXPECT_FALSE(ini.ValueExists("Form\\TfrPreviewForm", "XPosition"));
}

TEST_F(SettingsFile, AHandWrittenFileReads)
{
    UseSettingsStore(nullptr);
    // copy_file raises if the target exists. It does not, because the store opened in SetUp had no
    // changes to write.
    std::filesystem::copy_file(OwnTestDataPath("settings/program.reg"), std::string(FileName()));
    Restart();
    EXPECT_TRUE(FProblems.empty());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kProgramKey));
    EXPECT_EQ(reg.ReadString("Цветовая схема"_cp), "Голубой"_cp);
    EXPECT_EQ(reg.ReadInteger("Регион по умолчанию"_cp), 78);
    EXPECT_EQ(reg.ReadFloat("Scale"), 0.125);
    EXPECT_EQ(reg.ReadString("Path"), "a\\b\n\x01");
    EXPECT_EQ(reg.GetDataType("m"), rdUnknown);
}

TEST_F(SettingsFile, KeyNamesThatTheFileCannotHoldAreRefused)
{
    TRegistry reg;
    // In the file a key name takes one line between brackets, so a line break in it cannot be
    // written. A bracket, a quote and an equals sign are allowed, and value names may even hold
    // line breaks, since those are escaped.
    EXPECT_FALSE(reg.OpenKey("\\Software\\line\nbreak", true));
    EXPECT_FALSE(reg.OpenKey("\\Software\\" + std::string(300, 'k'), true));
    EXPECT_TRUE(reg.OpenKey("\\Software\\odd ]\"= name", true));
    reg.WriteString("value\nwith\x01 breaks", "data");
    reg.CloseKey();
    Restart();
    EXPECT_TRUE(FProblems.empty());
    TRegistry again;
    ASSERT_TRUE(again.OpenKeyReadOnly("\\Software\\ODD ]\"= NAME"));
    EXPECT_EQ(again.ReadString("value\nwith\x01 breaks"), "data");
}

TEST_F(SettingsFile, TheProgramsStoreLivesUnderTheConfigFolder)
{
    // Points $XDG_CONFIG_HOME at the test's folder and puts it back on every way out.
    struct ConfigHomeGuard
    {
        explicit ConfigHomeGuard(const std::string& folder)
        {
            // The old value is copied, because the pointer from getenv may not survive the setenv
            // below.
            if (const char* value = std::getenv("XDG_CONFIG_HOME"))
                Saved = value, HadValue = true;
            ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        }
        ~ConfigHomeGuard()
        {
            // Drops the store while the variable still points at the test's folder. The guard is
            // destroyed at the end of the test body, before TearDown.
            UseSettingsStore(nullptr);
            if (HadValue)
                ::setenv("XDG_CONFIG_HOME", Saved.c_str(), 1);
            else
                ::unsetenv("XDG_CONFIG_HOME");
        }
        std::string Saved;
        bool HadValue = false;
    } guard(FFolder.File("config"));

    EXPECT_EQ(SettingsFileName(), FFolder.File("config") + "/ormilan/registry");
    UseSettingsStore(nullptr);  // the next registry use opens the program's own store
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kProgramKey, true));
        reg.WriteInteger("Регион по умолчанию"_cp, 29);
    }
    EXPECT_TRUE(std::filesystem::exists(FFolder.File("config") + "/ormilan/registry"));
}

TEST(SettingsKeyNames, LookupsIgnoreCaseAcrossGrowthAndRemoval)
{
    // Enough entries that the key keeps a table of them, then removals that shrink it back to a
    // handful: every name must be found in any case, removed ones must not, and the order of the
    // rest must stay as it came.
    SettingsKey key;
    auto name = [](int n) { return "Ключ"_cp + std::to_string(n); };
    constexpr int kCount = 41;  // the last one is kept
    for (int n = 0; n < kCount; ++n) {
        key.AddSubKey(name(n));
        key.AddValue(SettingsValue{"Знач"_cp + std::to_string(n), REG_DWORD, std::string(4, char(n))});
    }
    EXPECT_EQ(&key.AddSubKey(AnsiUpperCase(name(7))), key.FindSubKey(name(7))) << "an existing key is not added again";
    ASSERT_EQ(key.SubKeys().size(), std::size_t(kCount));
    // Removes 0, 3 and so on up to 39, which is 14 of the 41 names, with lower case for keys and
    // upper case for values.
    for (int n = 0; n < kCount; n += 3) {
        EXPECT_TRUE(key.RemoveSubKey(AnsiLowerCase(name(n))));
        EXPECT_TRUE(key.RemoveValue(AnsiUpperCase("Знач"_cp + std::to_string(n))));
    }
    for (int n = 0; n < kCount; ++n) {
        const bool kept = n % 3 != 0;
        const SettingsKey* sub = key.FindSubKey(AnsiUpperCase(name(n)));
        ASSERT_EQ(sub != nullptr, kept) << n;
        if (kept) {
            EXPECT_EQ(sub->Name, name(n));
        }
        const SettingsValue* value = key.FindValue(AnsiLowerCase("Знач"_cp + std::to_string(n)));
        ASSERT_EQ(value != nullptr, kept) << n;
        if (kept) {
            EXPECT_EQ(value->Data, std::string(4, char(n)));
        }
    }
    EXPECT_EQ(key.SubKeys()[0]->Name, name(1));
    EXPECT_EQ(key.Values().back().Name, "Знач"_cp + std::to_string(kCount - 1));
    // Goes over removed names again, which has no effect. Of the numbers from 38 up, 39 was
    // removed above, so 38 and 40 remain.
    for (int n = 0; n < kCount - 3; ++n)
        key.RemoveSubKey(name(n));
    ASSERT_EQ(key.SubKeys().size(), 2u);
    EXPECT_NE(key.FindSubKey(AnsiUpperCase(name(kCount - 1))), nullptr);
    EXPECT_EQ(key.FindSubKey(name(0)), nullptr);
    EXPECT_EQ(key.FindSubKey(""), nullptr);
}
