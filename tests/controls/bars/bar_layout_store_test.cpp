#include "controls/bars/bar_layout_events.h"
#include "controls/bars/bar_owner_window.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/registry.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "tests/controls/bars/bar_layout_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// What saving leaves of bar_layout_shared.ini: the other managers' sections and a section whose
// name differs from our base only in case, before our own layout.
constexpr std::string_view kForeignSections =
    "[OtherForm.BarManager.Main]\r\nBarCount=1\r\nLargeIcons=1\r\n\r\n"
    "[OtherForm.BarManager.Bar0]\r\nCaption=Other\r\nItemLinkCount=0\r\n\r\n"
    "[MainForm.BarManager1.Main]\r\nBarCount=0\r\n\r\n"
    "[mainform.barmanager.Old]\r\nKept=1\r\n\r\n";

// The text without the default layout's recent-use flags, and how many there were.
AnsiString WithoutRecentFlags(const AnsiString& layout, std::size_t& flags)
{
    AnsiString without;
    flags = 0;
    for (std::size_t at = 0; at < layout.size();) {
        const std::size_t end = layout.find("\r\n", at) + 2;
        if (layout.compare(at, 17, "MostRecentlyUsed=") == 0)
            ++flags;
        else
            without += layout.substr(at, end - at);
        at = end;
    }
    return without;
}

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("bar_layout_") + std::to_string(::getpid()) + name))
        .string();
}

TEST_F(BarLayoutTest, SavingWritesTheGoldenFileByteForByteAndTwiceTheSame)
{
    BuildDesign();
    EXPECT_EQ(Manager->GetLayoutBase(), "MainForm.BarManager.");
    const AnsiString first = SaveText();
    EXPECT_EQ(first, BarLayoutFixture("bar_layout_main.ini"));
    TMemIniFile ini("");
    ini.SetText(first);
    Manager->SaveToIniFile(&ini, Manager->GetLayoutBase(), kBarLayoutIniKind);
    Manager->SaveToIniFile(&ini, Manager->GetLayoutBase(), kBarLayoutIniKind);
    EXPECT_EQ(ini.GetText(), first);
}

TEST_F(BarLayoutTest, SavingKeepsEverySectionThatDoesNotBeginWithTheBase)
{
    BuildDesign();
    TMemIniFile ini("");
    ini.SetText(BarLayoutFixture("bar_layout_shared.ini"));
    Manager->SaveToIniFile(&ini, Manager->GetLayoutBase(), kBarLayoutIniKind);
    EXPECT_EQ(ini.GetText(), std::string(kForeignSections) + BarLayoutFixture("bar_layout_main.ini"));
}

TEST_F(BarLayoutTest, LoadingIntoAnotherArrangementThenSavingGivesTheSameFile)
{
    // The commands are there, the bars are not as stored: one bar with nothing on it.
    BuildItems();
    NewBar("Main menu")->GetItemLinks()->AddItem(Print);
    LoadText(BarLayoutFixture("bar_layout_main.ini"));
    ASSERT_EQ(Manager->GetBars()->GetCount(), 2);
    TdxBar* tools = Manager->GetBars()->GetBar(1);
    EXPECT_EQ(tools->GetCaption(), "Tools");
    EXPECT_EQ(tools->GetDockingStyle(), dsNone);
    EXPECT_EQ(ItemNames(tools->GetItemLinks()), (std::vector<std::string>{"bbOpen", "bbSave", "bbPrint"}));
    EXPECT_EQ(tools->GetItemLinks()->GetLink(1)->GetCaption(), "Сохранить"_cp);
    EXPECT_FALSE(tools->GetItemLinks()->GetLink(2)->GetVisible());
    EXPECT_EQ(tools->GetItemLinks()->GetRecentLink(0), tools->GetItemLinks()->GetLink(1));
    EXPECT_EQ(ItemNames(File->GetItemLinks()), (std::vector<std::string>{"bbOpen", "bbSave"}));
    EXPECT_EQ(SaveText(), BarLayoutFixture("bar_layout_main.ini"));
}

TEST_F(BarLayoutTest, TheHandlersHearTheStoreTheBaseAndTheKind)
{
    BuildDesign();
    std::vector<std::string> heard;
    auto record = [&heard](const char* what) {
        return TdxEventHandler([&heard, what](TObject*, const void* data) {
            const auto* args = static_cast<const TdxBarLayoutEventArgs*>(data);
            heard.push_back(std::string(what) + " " + args->BaseSection + " " + std::to_string(args->StoreKind) + " " +
                            args->Delimiter + (args->IniFile != nullptr ? " store" : ""));
        });
    };
    Manager->AfterSaveLayoutHandlers().Add(record("saved"));
    Manager->AfterLoadLayoutHandlers().Add(record("loaded"));
    LoadText(SaveText());
    EXPECT_EQ(heard, (std::vector<std::string>{"saved MainForm.BarManager. 0 . store",
                                               "loaded MainForm.BarManager. 0 . store"}));
}

// A layout saved before new commands existed: each new command's link follows the link that
// preceded it in the design, or goes first when nothing did.
TEST_F(BarLayoutTest, NewCommandsFollowTheirDesignPredecessor)
{
    struct Case
    {
        std::vector<std::string> stored, design, expected;
    };
    const Case cases[] = {
        {{"B", "A"}, {"A", "X", "B"}, {"B", "A", "X"}},
        {{"A", "B"}, {"X", "A", "B"}, {"X", "A", "B"}},
        {{"C", "A"}, {"A", "X", "Y", "B", "C"}, {"C", "A", "X", "Y"}},
        {{"A"}, {"A", "B", "X"}, {"A", "X"}},
        {{}, {"X", "A"}, {"X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.design));
        NewManager();
        for (const char* name : {"A", "B", "C"})
            NewItem<TdxBarButton>(name);
        TdxBar* bar = NewBar("Tools");
        for (const std::string& name : c.stored)
            bar->GetItemLinks()->AddItem(Manager->FindItemByName(name));
        const AnsiString layout = SaveText();
        for (const char* name : {"X", "Y"})
            NewItem<TdxBarButton>(name);
        bar->GetItemLinks()->Clear();
        for (const std::string& name : c.design)
            bar->GetItemLinks()->AddItem(Manager->FindItemByName(name));
        LoadText(layout);
        EXPECT_EQ(ItemNames(bar->GetItemLinks()), c.expected);
        delete Manager;
        Manager = nullptr;
    }
}

TEST_F(BarLayoutTest, ABarCountOfZeroLeavesTheDesignAndBarsBeyondItKeepTheirPlace)
{
    BuildDesign();
    const std::string base = "[MainForm.BarManager.Bar0]\r\nCaption=Renamed\r\nVisible=0\r\nItemLinkCount=0\r\n";
    LoadText("[MainForm.BarManager.Main]\r\nBarCount=0\r\n" + base);
    TdxBar* menu = Manager->GetBars()->GetBar(0);
    TdxBar* tools = Manager->GetBars()->GetBar(1);
    EXPECT_EQ(menu->GetCaption(), "Main menu");
    EXPECT_TRUE(menu->GetVisible());
    EXPECT_EQ(menu->GetItemLinks()->Count(), 1);

    // One stored bar: the second bar came to the design later and stays as designed.
    LoadText("[MainForm.BarManager.Main]\r\nBarCount=1\r\n" + base);
    EXPECT_EQ(menu->GetCaption(), "Renamed");
    EXPECT_FALSE(menu->GetVisible());
    EXPECT_EQ(menu->GetItemLinks()->Count(), 0);
    EXPECT_TRUE(tools->GetVisible());
    EXPECT_EQ(tools->GetFloatLeft(), 200);
    EXPECT_EQ(tools->GetItemLinks()->Count(), 3);

    // More stored bars than the design has: the manager adds them.
    LoadText("[MainForm.BarManager.Main]\r\nBarCount=3\r\n[MainForm.BarManager.Bar2]\r\nCaption=Extra\r\n"
             "DockingStyle=4\r\nVisible=1\r\n");
    ASSERT_EQ(Manager->GetBars()->GetCount(), 3);
    EXPECT_EQ(Manager->GetBars()->GetBar(2)->GetCaption(), "Extra");
    EXPECT_EQ(Manager->GetBars()->GetBar(2)->GetDockingStyle(), dsBottom);
    EXPECT_TRUE(Manager->GetBars()->GetBar(2)->GetVisible());
}

TEST_F(BarLayoutTest, TheStandardStyleNeitherReadsNorWritesUsageData)
{
    BuildDesign();
    const AnsiString enhanced = SaveText();  // the Save link: one use more, first in the recent order
    Manager->SetMenusShowRecentItemsFirst(false);
    Manager->SetStyle(bmsStandard);
    LoadText(enhanced);
    TdxBarItemLinks* tools = Manager->GetBars()->GetBar(1)->GetItemLinks();
    EXPECT_FALSE(Manager->GetMenusShowRecentItemsFirst());
    EXPECT_EQ(tools->GetLink(1)->UseCount, Manager->GetRecentItemsThreshold());
    const AnsiString standard = SaveText();
    for (const char* key : {"MenusShowRecentItemsFirst", "ShowFullMenusAfterDelay", "UseCount", "RecentIndex"})
        EXPECT_EQ(standard.find(key), AnsiString::npos) << key;
    EXPECT_NE(standard.find("ShowHint=1"), AnsiString::npos);

    // The same file read with the Enhanced style takes them.
    Manager->SetStyle(bmsEnhanced);
    LoadText(enhanced);
    EXPECT_TRUE(Manager->GetMenusShowRecentItemsFirst());
    EXPECT_EQ(tools->GetLink(1)->UseCount, Manager->GetRecentItemsThreshold() + 1);
    EXPECT_EQ(tools->GetRecentLink(0), tools->GetLink(1));
}

TEST_F(BarLayoutTest, DamagedLinkSectionsAndValuesAreReadSoundly)
{
    BuildDesign();
    const std::string bar = "[MainForm.BarManager.Main]\r\nBarCount=1\r\n[MainForm.BarManager.Bar0]\r\n"
                            "Caption=Main menu\r\nVisible=1\r\nItemLinkCount=5\r\n";
    LoadText(bar +
             // No item name: dropped like an unknown item.
             "[MainForm.BarManager.Bar0.ItemLink0]\r\nBeginGroup=1\r\n"
             "[MainForm.BarManager.Bar0.ItemLink1]\r\nItemName=bbNowhere\r\n"
             // A width flag without its value reads as no width.
             "[MainForm.BarManager.Bar0.ItemLink2]\r\nItemName=BBOPEN\r\nUserDefine=08\r\n"
             // Hex values and damaged hex: the integer reads, the bad binary is left alone.
             "[MainForm.BarManager.Bar0.ItemLink3]\r\nItemName=bbSave\r\nPosition=0x2\r\nViewLevels=Z1\r\n"
             "[MainForm.BarManager.Bar0.ItemLink4]\r\nItemName=bbPrint\r\nUserDefine=04\r\nUserPaintStyle=99\r\n");
    TdxBarItemLinks* links = Manager->GetBars()->GetBar(0)->GetItemLinks();
    ASSERT_EQ(ItemNames(links), (std::vector<std::string>{"bbOpen", "bbSave", "bbPrint"}));
    EXPECT_TRUE(links->GetLink(0)->GetUserDefine().Contains(udWidth));
    EXPECT_EQ(links->GetLink(0)->GetUserWidth(), 0);
    EXPECT_EQ(links->GetLink(1)->GetPosition(), ipContinuesRow);
    EXPECT_EQ(links->GetLink(1)->GetViewLevels(), kAllViewLevels);
    EXPECT_EQ(links->GetLink(2)->GetUserPaintStyle(), psStandard);
}

TEST_F(BarLayoutTest, AUserGlyphTravelsAsHexTextInAnIniFile)
{
    BuildDesign();
    TdxBarItemLink* link = Manager->GetBars()->GetBar(1)->GetItemLinks()->GetLink(0);
    TBitmap* glyph = link->GetUserGlyph();
    glyph->SetSize(4, 3);
    glyph->GetCanvas()->SetPixels(1, 2, 0x0000FF);
    link->SetUserDefine(link->GetUserDefine() + TdxBarUserDefines{udGlyph});
    const AnsiString text = SaveText();
    const std::size_t at = text.find("UserGlyph=");
    ASSERT_NE(at, AnsiString::npos);
    const AnsiString value = text.substr(at + 10, text.find('\r', at) - at - 10);
    EXPECT_EQ(value.find_first_not_of("0123456789ABCDEF"), AnsiString::npos);
    link->GetUserGlyph()->SetSize(1, 1);
    LoadText(text);
    TdxBarItemLink* loaded = Manager->GetBars()->GetBar(1)->GetItemLinks()->GetLink(0);
    ASSERT_TRUE(loaded->HasUserGlyph());
    EXPECT_EQ(loaded->GetUserGlyph()->GetWidth(), 4);
    EXPECT_EQ(loaded->GetUserGlyph()->GetHeight(), 3);
    EXPECT_EQ(loaded->GetUserGlyph()->GetCanvas()->GetPixels(1, 2), TColor(0x0000FF));
}

// Saving into a memory file appends each link's keys to its new section without looking them up;
// a file that takes the general calls must come out byte for byte the same, with every kind of
// value a link stores. The default layout is that file with each link's recent-use flag added.
TEST_F(BarLayoutTest, TheLinkSectionsWrittenWithoutLookUpsMatchTheGeneralCalls)
{
    class TGeneralIniFile : public TMemIniFile
    {
    public:
        using TMemIniFile::TMemIniFile;
    };
    BuildDesign();
    TdxBarItemLink* link = Manager->GetBars()->GetBar(1)->GetItemLinks()->GetLink(0);
    link->GetUserGlyph()->SetSize(2, 2);
    link->SetUserWidth(-37);
    link->SetUserPaintStyle(psCaptionGlyph);
    link->SetUserDefine(link->GetUserDefine() + TdxBarUserDefines{udGlyph, udWidth, udPaintStyle});
    TGeneralIniFile general("");
    Manager->SaveToIniFile(&general, Manager->GetLayoutBase(), kBarLayoutIniKind);
    const AnsiString text = SaveText();
    EXPECT_EQ(text, general.GetText());
    for (const char* key : {"UserGlyph=", "UserWidth=-37", "UserPaintStyle=", "RecentIndex="})
        EXPECT_NE(text.find(key), AnsiString::npos) << key;

    Manager->SaveDefaultLayout();
    std::size_t flags = 0;
    EXPECT_EQ(WithoutRecentFlags(Manager->GetDefaultLayout()->GetText(), flags), text);
    EXPECT_GT(flags, 3u);
}

// The default layout is kept as records until read and then written by the same calls: into a
// layout that already holds what a handler wrote at the last save (a section of its own, and a key
// in the manager's section and in a bar's), and with a command of another owner that shares a
// name with one of the form's (its name is one key of the item list, as the file's calls make it),
// it comes out as the general save of the same steps, the recent-use flags aside.
TEST_F(BarLayoutTest, TheDefaultLayoutKeptAsRecordsComesOutAsTheGeneralSave)
{
    class TGeneralIniFile : public TMemIniFile
    {
    public:
        using TMemIniFile::TMemIniFile;
    };
    BuildDesign();
    auto* holder = new TComponent(Form);
    holder->SetName("Holder");
    auto* twin = new TdxBarButton(holder);
    twin->SetName("BBOPEN");
    ASSERT_EQ(twin->GetBarManager(), Manager);
    Manager->GetBars()->GetBar(0)->GetItemLinks()->AddItem(twin);
    Manager->AfterSaveLayoutHandlers().Add(TdxEventHandler([](TObject*, const void* data) {
        const auto* args = static_cast<const TdxBarLayoutEventArgs*>(data);
        EXPECT_EQ(args->IniFile->ReadString(args->BaseSection + "Bar1.ItemLink1", "ItemName", ""), "bbSave");
        args->IniFile->WriteString("Plugin", "Saves", args->IniFile->ReadString("Plugin", "Saves", "") + "+");
        args->IniFile->WriteString(args->BaseSection + "Main", "PluginKey", "1");
        args->IniFile->WriteString(args->BaseSection + "Bar0", "PluginKey", "2");
    }));
    TGeneralIniFile general("");
    for (int save = 0; save < 2; ++save) {
        Manager->SaveToIniFile(&general, Manager->GetLayoutBase(), kBarLayoutIniKind);
        Manager->SaveDefaultLayout();
    }
    const AnsiString text = general.GetText();
    EXPECT_EQ(text.find("Plugin]\r\nSaves=++\r\n"), 1u) << text;
    EXPECT_EQ(text.find("BBOPEN=1"), AnsiString::npos);  // one line of the item list, first spelled
    EXPECT_NE(text.find("ItemName=BBOPEN"), AnsiString::npos);
    std::size_t flags = 0;
    EXPECT_EQ(WithoutRecentFlags(Manager->GetDefaultLayout()->GetText(), flags), text);
    EXPECT_EQ(flags, 7u);  // two links on the main menu, three on Tools, two in File
}

TEST_F(BarLayoutTest, TheRegistryKeepsTypedValuesAndOnlyThisManagersKeys)
{
    UseSettingsStore(std::make_unique<SettingsStore>());
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Ormilan\\Layout", true));
        reg.WriteString("Theme", "Blue");
        ASSERT_TRUE(reg.OpenKey("\\Software\\Ormilan\\Layout\\Keep", true));
        reg.WriteInteger("Width", 7);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Ormilan\\Layout\\Bar5", true));
        reg.WriteString("Caption", "Stale");
    }
    BuildDesign();
    Manager->SaveToRegistry("Software\\Ormilan\\Layout");
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Ormilan\\Layout", false));
        EXPECT_EQ(reg.ReadString("Theme"), "Blue");
        EXPECT_TRUE(reg.KeyExists("Keep"));
        EXPECT_FALSE(reg.KeyExists("Bar5"));
        EXPECT_EQ(reg.GetDataType("BarCount"), rdInteger);
        EXPECT_EQ(reg.ReadInteger("BarCount"), 2);
        EXPECT_EQ(reg.GetDataType("ShowHint"), rdString);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Ormilan\\Layout\\Bar1\\ItemLink1", false));
        EXPECT_EQ(reg.GetDataType("UserDefine"), rdBinary);
        EXPECT_EQ(reg.ReadString("UserCaption"), "Сохранить"_cp);
        EXPECT_EQ(reg.ReadInteger("UseCount"), 21);
    }
    // Another arrangement loads it back and writes the INI text the same design gives.
    delete Manager;
    BuildItems();
    Manager->LoadFromRegistry("\\Software\\Ormilan\\Layout\\");
    EXPECT_EQ(SaveText(), BarLayoutFixture("bar_layout_main.ini"));

    // Values of the wrong type, among the manager's, a bar's and a link's, read as missing: the
    // rest of the layout is applied.
    {
        TRegistry reg;
        const char byte = 1;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Ormilan\\Layout", false));
        reg.WriteBinaryData("ShowHint", &byte, 1);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Ormilan\\Layout\\Bar1", false));
        reg.WriteBool("Visible", false);
        reg.WriteString("Caption", "Renamed");
        reg.WriteBinaryData("Row", &byte, 1);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Ormilan\\Layout\\Bar1\\ItemLink0", false));
        reg.WriteBinaryData("BeginGroup", &byte, 1);
    }
    Manager->GetBars()->GetBar(1)->SetVisible(true);
    Manager->LoadFromRegistry("Software\\Ormilan\\Layout");
    EXPECT_FALSE(Manager->GetBars()->GetBar(1)->GetVisible());
    EXPECT_EQ(Manager->GetBars()->GetBar(1)->GetCaption(), "Renamed");
    EXPECT_EQ(ItemNames(Manager->GetBars()->GetBar(1)->GetItemLinks()),
              (std::vector<std::string>{"bbOpen", "bbSave", "bbPrint"}));
    UseSettingsStore(nullptr);
}

// The program's road: the form loads its description, the manager keeps the design as the default
// layout and puts the user's stored layout over it; the form's end writes the layout back.
TEST_F(BarLayoutTest, TheFormsLoadKeepsTheDesignAndAppliesTheStoredLayoutItsEndSavesIt)
{
    const std::string path = TempPath("_stored.ini");
    BuildDesign();
    Manager->FStoreInIniFile = true;
    Manager->FIniFileName = path;
    const AnsiString description = WriteComponentText(Form);
    delete Form;
    Form = new TBarsTestForm(nullptr);
    // The user had hidden the Tools bar.
    std::string stored = BarLayoutFixture("bar_layout_main.ini");
    const std::size_t visible = stored.find("Visible=1", stored.find("Caption=Tools"));
    stored.replace(visible, 9, "Visible=0");
    {
        std::ofstream out(path, std::ios::binary);
        out << stored;
    }
    ReadComponentText(Form, description);
    Manager = dynamic_cast<TdxBarManager*>(Form->FindComponent("BarManager"));
    ASSERT_NE(Manager, nullptr);
    TdxBar* tools = Manager->GetBars()->GetBar(1);
    EXPECT_FALSE(tools->GetVisible());
    EXPECT_EQ(tools->GetItemLinks()->GetLink(1)->UseCount, Manager->GetRecentItemsThreshold() + 1);
    TMemIniFile* layout = Manager->GetDefaultLayout();
    EXPECT_EQ(layout->ReadString("MainForm.BarManager.Bar1", "Visible", ""), "1");
    EXPECT_EQ(layout->ReadString("MainForm.BarManager.Bar1.ItemLink2", "MostRecentlyUsed", ""), "1");
    EXPECT_EQ(Manager->FindStoredBarIndex("Tools"), 1);
    EXPECT_EQ(Manager->FindStoredBarIndex("tools"), -1);

    // Reset brings the designed links back; the bar stays hidden as the user left it.
    Manager->FUseFullReset = true;
    delete tools->GetItemLinks()->GetLink(0);
    tools->Reset();
    EXPECT_EQ(ItemNames(tools->GetItemLinks()), (std::vector<std::string>{"bbOpen", "bbSave", "bbPrint"}));
    EXPECT_FALSE(tools->GetVisible());

    // The form goes: its window's destruction writes the layout back.
    tools->SetVisible(true);
    tools->GetItemLinks()->BringToTopInRecentList(tools->GetItemLinks()->GetLink(1), true);
    Form->HandleNeeded();
    delete Form;
    Form = nullptr;
    const std::string saved = ReadWholeFile(path);
    std::filesystem::remove(path);
    TMemIniFile reread("");
    reread.SetText(saved);
    EXPECT_EQ(reread.ReadString("MainForm.BarManager.Bar1", "Visible", ""), "1");
    EXPECT_EQ(reread.ReadString("MainForm.BarManager.Bar1.ItemLink1", "UserCaption", ""), "Сохранить"_cp);
    EXPECT_EQ(reread.ReadString("MainForm.BarManager.Bar1.ItemLink1", "RecentIndex", ""), "0");
    EXPECT_EQ(reread.ReadString("MainForm.BarManager.SubItem_subFile", "ItemLinkCount", ""), "2");
}

TEST_F(BarLayoutTest, ResettingUsageDataForgetsTheUsesSinceTheDesign)
{
    BuildDesign();
    Manager->SaveDefaultLayout();
    TdxBarItemLinks* tools = Manager->GetBars()->GetBar(1)->GetItemLinks();
    tools->GetLink(0)->SetMostRecentlyUsed(false);
    tools->BringToTopInRecentList(tools->GetLink(1), true);
    Manager->ResetUsageData();
    EXPECT_TRUE(tools->GetLink(0)->GetMostRecentlyUsed());
    for (Integer i = 0; i < tools->Count(); ++i) {
        EXPECT_EQ(tools->GetRecentLink(i), tools->GetLink(i));
        EXPECT_EQ(tools->GetLink(i)->UseCount, Manager->GetRecentItemsThreshold());
    }
    EXPECT_EQ(ItemNames(tools), (std::vector<std::string>{"bbOpen", "bbSave", "bbPrint"}));
}

// The default layout keeps its links' keys as values until it is read: a second save before any
// read gives the text of one, and a full reset after changes to the links brings back the layout
// a reset gave before them (a reset also forgets the uses counted since the design).
TEST_F(BarLayoutTest, TheDefaultLayoutKeptUntilReadGivesTheDesignBack)
{
    BuildDesign();
    Manager->SaveDefaultLayout();
    Manager->FUseFullReset = true;
    const auto resetAll = [this] {
        for (Integer i = 0; i < Manager->GetBars()->GetCount(); ++i)
            Manager->GetBars()->GetBar(i)->Reset();
    };
    resetAll();
    const AnsiString design = SaveText();
    Manager->SaveDefaultLayout();
    const AnsiString once = Manager->GetDefaultLayout()->GetText();
    EXPECT_NE(once.find("[MainForm.BarManager.Bar1.ItemLink1]\r\nItemName=bbSave\r\nBeginGroup=1\r\n"),
              AnsiString::npos);
    Manager->SaveDefaultLayout();
    Manager->SaveDefaultLayout();
    EXPECT_EQ(Manager->GetDefaultLayout()->GetText(), once);

    TdxBarItemLinks* tools = Manager->GetBars()->GetBar(1)->GetItemLinks();
    delete tools->GetLink(0);
    tools->GetLink(0)->SetUserCaption("Other");
    tools->GetLink(0)->SetBeginGroup(false);
    tools->GetLink(1)->SetVisible(true);
    tools->AddItem(Open);
    tools->BringToTopInRecentList(tools->GetLink(1), true);
    Manager->GetBars()->GetBar(0)->GetItemLinks()->AddItem(Print);
    ASSERT_NE(SaveText(), design);
    resetAll();
    EXPECT_EQ(SaveText(), design);
    EXPECT_EQ(Manager->GetDefaultLayout()->GetText(), once);
}

// A stored row far below the others, from INI text or a registry DWORD: the bar goes to the next
// free row rather than making empty rows up to the one named.
TEST_F(BarLayoutTest, AStoredRowFarBelowTheOthersTakesTheNextRow)
{
    BuildItems();
    for (const char* caption : {"Main menu", "Tools"}) {
        TdxBar* bar = NewBar(caption);
        bar->SetVisible(true);
        bar->DockToStyle(dsTop, 0, 0);
    }
    auto expectTwoRows = [this](const char* from) {
        TdxDockRows* rows = Manager->GetBars()->GetDockControl(dsTop);
        EXPECT_EQ(rows->RowCount(), 2) << from;
        EXPECT_EQ(Manager->GetBars()->GetBar(0)->GetRow(), 0) << from;
        EXPECT_EQ(Manager->GetBars()->GetBar(1)->GetRow(), 1) << from;
    };
    LoadText(ReadWholeFile(OwnTestDataPath("bar_layout/crashers/row_2147483647.ini")));
    expectTwoRows("INI text");

    UseSettingsStore(std::make_unique<SettingsStore>());
    Manager->SaveToRegistry("Software\\Ormilan\\Layout");
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Ormilan\\Layout\\Bar1", false));
        reg.WriteInteger("Row", 0x7fffffff);
    }
    Manager->GetBars()->GetBar(1)->SetRow(0);
    Manager->LoadFromRegistry("Software\\Ormilan\\Layout");
    expectTwoRows("registry");
    UseSettingsStore(nullptr);
}

// Counts the values asked for, which is the work a load does for each link it is told of, and the
// listings of every section, each a walk over the whole file.
class CountingIniFile : public TMemIniFile
{
public:
    using TMemIniFile::TMemIniFile;
    AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                          const AnsiString& fallback) override
    {
        ++Reads;
        return TMemIniFile::ReadString(section, ident, fallback);
    }
    void ReadSections(TStrings& sections) override
    {
        ++Listings;
        TMemIniFile::ReadSections(sections);
    }
    Integer Reads = 0;
    Integer Listings = 0;
};

// Bars that claim thousands of links each, with no link stored: the load does the work of the
// sections there are, not of the counts multiplied.
TEST_F(BarLayoutTest, StoredCountsAreBoundByTheSectionsStored)
{
    BuildDesign();
    constexpr int kBars = 64;
    std::string text = "[MainForm.BarManager.Main]\r\nBarCount=" + std::to_string(kBars) + "\r\n";
    for (int n = 0; n < kBars; ++n)
        text += "[MainForm.BarManager.Bar" + std::to_string(n) + "]\r\nCaption=Bar " + std::to_string(n) +
                "\r\nItemLinkCount=16384\r\n";
    // One real link, stored as the second of a bar that claims far more.
    text += "[MainForm.BarManager.Bar1.ItemLink1]\r\nItemName=bbSave\r\n";
    CountingIniFile ini("");
    ini.SetText(text);
    Manager->LoadFromIniFile(&ini, Manager->GetLayoutBase(), kBarLayoutIniKind);
    ASSERT_EQ(Manager->GetBars()->GetCount(), kBars);
    EXPECT_EQ(Manager->GetBars()->GetBar(kBars - 1)->GetCaption(), "Bar 63");
    EXPECT_EQ(ItemNames(Manager->GetBars()->GetBar(1)->GetItemLinks()), std::vector<std::string>{"bbSave"});
    EXPECT_EQ(Manager->GetBars()->GetBar(2)->GetItemLinks()->Count(), 0);
    EXPECT_LT(ini.Reads, 20 * kBars);
    EXPECT_LE(ini.Listings, 1) << "the file's sections were listed again for each bar";

    // A bar count no bar section backs adds no bars.
    LoadText("[MainForm.BarManager.Main]\r\nBarCount=1000\r\n");
    EXPECT_EQ(Manager->GetBars()->GetCount(), kBars);
}

TEST_F(BarLayoutTest, EmptyPathsAndNamesStoreNothing)
{
    BuildDesign();
    UseSettingsStore(std::make_unique<SettingsStore>());
    Manager->SaveToRegistry("");
    Manager->SaveToIniFileName("");
    Manager->LoadFromIniFileName("");
    Manager->LoadFromRegistry("");
    EXPECT_EQ(CurrentSettingsStore().SaveText().find("BarCount"), std::string::npos);
    UseSettingsStore(nullptr);
}

} // namespace
