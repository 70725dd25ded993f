#include "tests/app/program_test_support.h"
#include "tests/app/text_contrast.h"

#include "app/region_dialog.h"
#include "app/splash_window.h"
#include "controls/bars/bar.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "controls/navbar/navbar_items.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/test_driver.h"
#include "directory/integer_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/classes/registry.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/message_box.h"
#include "platform/rtl/program_paths.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// What the main window showed once its start-up had run, read by a step of the run.
struct StartupView
{
    bool Enabled = false;
    AnsiString Caption;
    AnsiString ActiveTab;
    int ConditionPage = -1;
    AnsiString CountText;
    Integer OrgCount = -1;
    bool HistoryTabVisible = true;
    AnsiString Scheme;
    bool LetterIndexShown = false;  // the letter buttons' group, kept out of the customisation lists only
};

std::function<void()> ReadStartupView(StartupView& view)
{
    return [&view] {
        TfmMain* window = fmMain();
        ASSERT_NE(window, nullptr);
        view.Enabled = window->GetEnabled();
        view.Caption = window->GetCaption();
        auto* ribbon = dynamic_cast<TdxRibbon*>(window->FindComponent("Ribbon"));
        view.ActiveTab = ribbon->GetActiveTab() != nullptr ? ribbon->GetActiveTab()->Name() : AnsiString("-");
        view.Scheme = ribbon->GetColorSchemeName();
        view.ConditionPage = dynamic_cast<TcxPageControl*>(window->FindComponent("pcCondition"))->GetActivePageIndex();
        view.CountText = dynamic_cast<TdxBarItem*>(window->FindComponent("lOrgCount"))->GetCaption();
        view.OrgCount = OrgList() != nullptr ? OrgList()->GetCount() : -1;
        view.HistoryTabVisible = dynamic_cast<TcxTabSheet*>(window->FindComponent("tsHistory"))->GetTabVisible();
        const TdxBarControl* letters = dynamic_cast<TdxBar*>(window->FindComponent("BarManagerBar1"))->GetBarControl();
        view.LetterIndexShown = letters != nullptr && letters->GetVisible();
    };
}

struct StoredSettings
{
    bool HasKey = false;
    bool Skip = true;
    Integer Code = 0;
    AnsiString Name;
};

StoredSettings ReadStoredSettings()
{
    StoredSettings stored;
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(ProgramSettingsKey()))
        return stored;
    stored.HasKey = true;
    stored.Skip = registry.ReadBool("Скрывать заставку после старта"_cp);
    stored.Code = registry.ReadInteger("Регион по умолчанию"_cp);
    stored.Name = registry.ReadString("Регион по умолчанию - название"_cp);
    return stored;
}
} // namespace

TEST_F(ProgramTest, FirstStartLoadsThePickedRegionAndStoresTheChoice)
{
    StartupView view;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"), ReadStartupView(view), CloseMainWindow()}), 0);

    EXPECT_TRUE(view.Enabled);
    EXPECT_EQ(view.Caption, "CD Ормилан. 2010 - Норвель и Норвельская область"_cp);
    EXPECT_EQ(view.ActiveTab, "rtCatalog");
    EXPECT_EQ(view.ConditionPage, 0);
    EXPECT_GT(view.OrgCount, 0);
    EXPECT_EQ(view.CountText, std::to_string(view.OrgCount)) << "the count alone, in digits";
    EXPECT_FALSE(view.HistoryTabVisible);
    EXPECT_TRUE(view.LetterIndexShown);
    EXPECT_EQ(view.Scheme, "Blue");
    EXPECT_EQ(SplashWindow(), nullptr);

    const StoredSettings stored = ReadStoredSettings();
    ASSERT_TRUE(stored.HasKey);
    EXPECT_FALSE(stored.Skip);
    EXPECT_EQ(stored.Code, 78);
    EXPECT_EQ(stored.Name, "Норвель и Норвельская область"_cp);
}

TEST_F(ProgramTest, EscapeAtFirstStartLoadsTheDefaultRegionAndStoresTheDefaults)
{
    StartupView view;
    EXPECT_EQ(Run({EscapeRegionDialog(), ReadStartupView(view), CloseMainWindow()}), 0);

    EXPECT_TRUE(view.Enabled);
    EXPECT_EQ(view.Caption, "CD Ормилан. 2010 - Ормилан"_cp);
    EXPECT_GT(view.OrgCount, 0);
    const StoredSettings stored = ReadStoredSettings();
    ASSERT_TRUE(stored.HasKey);
    EXPECT_FALSE(stored.Skip);
    EXPECT_EQ(stored.Code, 78);
    EXPECT_EQ(stored.Name, "Ормилан"_cp);
}

// The regions are links that take no focus: a user at the keyboard marks one with the arrows
// (the first Up marks the last region; the ends hold), wherever the focus is (the check box too),
// and Return picks it, the check box's state going with it.
TEST_F(ProgramTest, TheKeyboardAloneMarksAndPicksARegion)
{
    auto RegionDialog = [] { return dynamic_cast<TfmFISelectDlg*>(form_test_driver::FindForm("fmFISelectDlg")); };
    StartupView view;
    std::vector<std::string> marked;
    auto press = [&marked, RegionDialog](WORD key) {
        form_test_driver::PressKey(key);
        TdxNavBarItem* item = RegionDialog()->MarkedItem;
        marked.push_back(item != nullptr ? item->Name().c_str() : "");
        if (item != nullptr)
            EXPECT_NE(item->GetStyle(), nullptr) << "the marked region is drawn as marked";
    };
    EXPECT_EQ(Run({[&] {
                       ASSERT_NE(RegionDialog(), nullptr);
                       press(VK_UP);
                       press(VK_DOWN);
                       for (int i = 0; i < 10; ++i)
                           press(VK_UP);
                       auto* pskov = dynamic_cast<TdxNavBarItem*>(RegionDialog()->FindComponent("nbiPskov"));
                       EXPECT_EQ(pskov->GetStyle(), nullptr) << "an unmarked region looks as before";
                       form_test_driver::PressKey(VK_TAB);    // to the check box
                       form_test_driver::PressKey(VK_SPACE);  // ticked
                       // The check box does not take the arrows: they still mark regions.
                       press(VK_DOWN);
                       press(VK_UP);
                       form_test_driver::PressKey(VK_RETURN);
                   },
                   ReadStartupView(view), CloseMainWindow()}),
              0);
    ASSERT_EQ(marked.size(), 14u);
    EXPECT_EQ(marked[0], "nbiPskov");
    EXPECT_EQ(marked[1], "nbiPskov");
    EXPECT_EQ(marked[2], "nbiNovgorod");
    EXPECT_EQ(marked[10], "nbiNorvel");
    EXPECT_EQ(marked[11], "nbiNorvel");
    EXPECT_EQ(marked[12], "nbiArkhangelsk");
    EXPECT_EQ(marked[13], "nbiNorvel");
    EXPECT_EQ(view.Caption, "CD Ормилан. 2010 - Норвель и Норвельская область"_cp);
    const StoredSettings stored = ReadStoredSettings();
    EXPECT_TRUE(stored.Skip);
    EXPECT_EQ(stored.Code, 78);
}

// The region dialog's ribbon names the main window's bar manager ("fmMain.BarManager"): the main
// window is found by its name when the dialog is read, and the ribbon gets that manager.
TEST_F(ProgramTest, TheRegionDialogsRibbonHasTheMainWindowsBarManager)
{
    TComponent* dialogManager = nullptr;
    TComponent* mainManager = nullptr;
    const auto readManagers = [&] {
        auto* dialog = dynamic_cast<TForm*>(form_test_driver::FindForm("fmFISelectDlg"));
        ASSERT_NE(dialog, nullptr) << "the region dialog is not shown";
        auto* ribbon = dynamic_cast<TdxRibbon*>(dialog->FindComponent("Ribbon"));
        ASSERT_NE(ribbon, nullptr);
        dialogManager = ribbon->GetBarManager();
        mainManager = fmMain()->FindComponent("BarManager");
    };
    EXPECT_EQ(Run({readManagers, EscapeRegionDialog(), CloseMainWindow()}), 0);
    ASSERT_NE(mainManager, nullptr);
    EXPECT_EQ(dialogManager, mainManager);
}

// In the Black scheme the region dialog is dark: its hint and its check box still read.
TEST_F(ProgramTest, TheRegionDialogsTextReadsInTheBlackScheme)
{
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] { dynamic_cast<TdxBarItem*>(fmMain()->FindComponent("bbBlack"))->Click(); }, CloseMainWindow()}),
              0);
    double hint = 0;
    const auto measure = [&] {
        auto* dialog = dynamic_cast<TForm*>(form_test_driver::FindForm("fmFISelectDlg"));
        ASSERT_NE(dialog, nullptr) << "the region dialog is not shown";
        test_driver::PumpUntilIdle();
        EXPECT_EQ(dynamic_cast<TdxRibbon*>(dialog->FindComponent("Ribbon"))->GetColorSchemeName(), "Black");
        hint = text_contrast::OnScreen(dynamic_cast<TControl*>(dialog->FindComponent("Label1")));
        EXPECT_TRUE(test_driver::Screenshot(
            (std::filesystem::canonical("/proc/self/exe").parent_path() / "region_dialog_black.png").string()));
    };
    EXPECT_EQ(Run({measure, EscapeRegionDialog(), CloseMainWindow()}), 0);
    EXPECT_GE(hint, 4.5);
}

TEST_F(ProgramTest, TheSkipFlagLoadsTheStoredRegionWithoutTheDialogAndWritesNothing)
{
    StoreSettings([](TRegistry& r) {
        r.WriteBool("Скрывать заставку после старта"_cp, true);
        r.WriteInteger("Регион по умолчанию"_cp, 29);
        r.WriteString("Регион по умолчанию - название"_cp, "Поморье"_cp);
    });
    const std::string before = SettingsFileBytes();
    ASSERT_FALSE(before.empty());

    StartupView view;
    EXPECT_EQ(Run({ReadStartupView(view), CloseMainWindow()}), 0);

    EXPECT_TRUE(view.Enabled);
    EXPECT_EQ(view.Caption, "CD Ормилан. 2010 - Поморье"_cp);
    // The program's own values stay as they were; only the window's property store adds its key.
    const std::string after = SettingsFileBytes();
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.find("[HKEY_CURRENT_USER\\Software", before.size()), std::string::npos);
}

// A damaged or hostile store never stops the start-up: each unusable value counts as missing.
TEST_F(ProgramTest, UnusableStoredValuesCountAsMissing)
{
    struct Case
    {
        const char* what;
        std::function<void(TRegistry&)> write;
    };
    const Case cases[] = {
        {"a code stored as text", [](TRegistry& r) { r.WriteString("Регион по умолчанию"_cp, "29"); }},
        {"a code of -1", [](TRegistry& r) { r.WriteInteger("Регион по умолчанию"_cp, -1); }},
        {"a code of 2^31-1", [](TRegistry& r) { r.WriteInteger("Регион по умолчанию"_cp, 2147483647); }},
        {"a 1 MB name", [](TRegistry& r) { r.WriteString("Регион по умолчанию - название"_cp, AnsiString(1 << 20, 'x')); }},
        {"a skip flag stored as text", [](TRegistry& r) { r.WriteString("Скрывать заставку после старта"_cp, "1"); }},
        {"an unknown scheme", [](TRegistry& r) {
             r.WriteString("Регион по умолчанию - название"_cp, "Ормилан"_cp);
             r.WriteString("Цветовая схема"_cp, "Purple");
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        StoreSettings([&](TRegistry& r) {
            r.WriteBool("Скрывать заставку после старта"_cp, true);
            c.write(r);
        });
        StartupView view;
        const bool skipStored = std::string(c.what) != "a skip flag stored as text";
        std::vector<std::function<void()>> steps;
        if (!skipStored)
            steps.push_back(EscapeRegionDialog());
        steps.push_back(ReadStartupView(view));
        steps.push_back(CloseMainWindow());
        EXPECT_EQ(Run(std::move(steps)), 0) << c.what;
        EXPECT_TRUE(view.Enabled) << c.what;
        EXPECT_EQ(view.Caption, "CD Ормилан. 2010 - Ормилан"_cp) << c.what;
        EXPECT_EQ(view.Scheme, "Blue") << c.what;
        TearDown();
    }
}

TEST_F(ProgramTest, AStoredRegionWithoutDataGivesOneMessageAndTheDialogAgain)
{
    StoreSettings([](TRegistry& r) {
        r.WriteBool("Скрывать заставку после старта"_cp, true);
        r.WriteInteger("Регион по умолчанию"_cp, 35);
        r.WriteString("Регион по умолчанию - название"_cp, "Вологодская область"_cp);
    });
    StartupView view;
    int errorBoxes = 0;
    const auto countErrorBoxes = [&] {
        for (const MessageBoxRecord& box : ShownMessageBoxes())
            errorBoxes += box.Caption == "Ошибка"_cp;
    };
    EXPECT_EQ(Run({PickRegion("nbiNorvel"), ReadStartupView(view), countErrorBoxes, CloseMainWindow()}, {mrOk}), 0);

    EXPECT_EQ(errorBoxes, 1);
    EXPECT_TRUE(view.Enabled);
    EXPECT_EQ(view.Caption, "CD Ормилан. 2010 - Норвель и Норвельская область"_cp);
}

// A region picked from the menu that cannot load is not stored: the next start shows the region
// that works.
TEST_F(ProgramTest, AMenuPickedRegionWithoutDataIsNotStored)
{
    std::vector<AnsiString> errors;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       QueueMessageBoxAnswer(mrOk);  // the region has no data
                       dynamic_cast<TdxBarItem*>(fmMain()->FindComponent("bbRegionSelect"))->Click();
                   },
                   PickRegion("nbiVologda"),
                   [&] {
                       for (const MessageBoxRecord& box : ShownMessageBoxes())
                           errors.push_back(box.Text);
                   },
                   CloseMainWindow()}),
              0);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    const StoredSettings stored = ReadStoredSettings();
    EXPECT_EQ(stored.Code, 78);
    EXPECT_EQ(stored.Name, "Норвель и Норвельская область"_cp);
}

TEST_F(ProgramTest, ColourButtonsStoreTheSchemeForTheNextStart)
{
    StartupView second;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] { dynamic_cast<TdxBarItem*>(fmMain()->FindComponent("bbBlack"))->Click(); }, CloseMainWindow()}),
              0);
    EXPECT_EQ(Run({EscapeRegionDialog(), ReadStartupView(second), CloseMainWindow()}), 0);
    EXPECT_EQ(second.Scheme, "Black");
}

TEST_F(ProgramTest, TheExitQuestionKeepsTheWindowOnNoAndSavesFavouritesOnYes)
{
    bool stillThere = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       QueueMessageBoxAnswer(mrNo);
                       fmMain()->Close();
                   },
                   [&] { stillThere = fmMain() != nullptr && fmMain()->GetVisible(); }, CloseMainWindow()}),
              0);
    EXPECT_TRUE(stillThere);
    EXPECT_TRUE(std::filesystem::exists(TempRoot + "data/Тальвир/CD Ормилан. 2010/base/78/selections.dat"));
}

// The main window's property store writes its one empty entry at exit, replacing whatever the key
// held before.
TEST_F(ProgramTest, TheExitRewritesThePropertyStoresKey)
{
    StoreSettings([](TRegistry& r) {
        ASSERT_TRUE(r.OpenKey("\\cxPropertiesStore1\\Stale", true));
        r.WriteInteger("Old", 1);
    });
    EXPECT_EQ(Run({PickRegion("nbiNorvel"), CloseMainWindow()}), 0);
    UseSettingsStore(nullptr);
    TRegistry registry(KEY_READ);
    EXPECT_FALSE(registry.KeyExists("\\cxPropertiesStore1\\Stale")) << "the key is written anew";
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\cxPropertiesStore1\\Component0\\[ClassName]"));
    EXPECT_EQ(registry.ReadString("ClassName"), "TcxPropertiesStoreComponent");
}

// Only folders hold information pages: a plain file whose name is a number is no page.
TEST_F(ProgramTest, InformationPagesAreTheNumberedFoldersOfTheRegion)
{
    namespace fs = std::filesystem;
    const std::string copy = TempRoot + "program/";
    fs::create_directories(copy + "base");
    fs::copy(ProgramRoot + "base/78", copy + "base/78", fs::copy_options::recursive);
    fs::create_directories(copy + "base/78/html/00123");
    fs::create_directories(copy + "base/78/html/12a");
    std::ofstream(copy + "base/78/html/124") << "not a folder";
    SetProgramFolderForTests(copy);
    StoreSettings([](TRegistry& r) { r.WriteBool("Скрывать заставку после старта"_cp, true); });

    bool has123 = false, has124 = true, has12 = true;
    EXPECT_EQ(Run({[&] {
                       has123 = InfoPageCodes()->Contains(123);
                       has124 = InfoPageCodes()->Contains(124);
                       has12 = InfoPageCodes()->Contains(12);
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(has123);
    EXPECT_FALSE(has124);
    EXPECT_FALSE(has12);
}

// The ribbon tabs and the two page controls follow each other, from either side.
TEST_F(ProgramTest, TabsAndPagesKeepInStep)
{
    struct Row
    {
        const char* tabCaption;  // picked on the ribbon; nullptr: the condition page below is picked
        int pickedConditionPage;
        const char* activeTab;
        int conditionPage;
        int resultsPage;  // -1: results hidden
        bool mapViewOn;
    };
    const Row rows[] = {
        {"Карта", -1, "rtMap", 1, 0, true},
        {"Расширенный поиск", -1, "rtSearch", 1, 0, true},
        {"Найденное", -1, "rtList", 1, 0, true},
        {"Избранное", -1, "rtFavorites", 1, 1, true},
        {"Настройки", -1, "rtFile", 1, 1, true},
        {"Справка", -1, "rtAbout", 2, -1, false},
        {"Рубрикатор", -1, "rtCatalog", 0, 1, false},
        {nullptr, 1, "rtMap", 1, 1, true},
        {nullptr, 2, "rtAbout", 2, -1, false},
        {nullptr, 0, "rtCatalog", 0, 1, false},
    };
    std::vector<std::string> failures;
    const auto walk = [&] {
        TfmMain* window = fmMain();
        auto* ribbon = dynamic_cast<TdxRibbon*>(window->FindComponent("Ribbon"));
        auto* condition = dynamic_cast<TcxPageControl*>(window->FindComponent("pcCondition"));
        auto* results = dynamic_cast<TcxPageControl*>(window->FindComponent("pcResults"));
        auto* map = dynamic_cast<TControl*>(window->FindComponent("msMap"));
        for (const Row& row : rows) {
            const std::string what = row.tabCaption != nullptr ? std::string("tab ") + row.tabCaption
                                                               : "page " + std::to_string(row.pickedConditionPage);
            if (row.tabCaption != nullptr) {
                if (!ribbon_test_driver::PickTab(ribbon, AnsiString(Utf8ToCp1251(row.tabCaption))))
                    failures.push_back(what + ": no such tab drawn");
            } else {
                condition->SetActivePageIndex(row.pickedConditionPage);
                test_driver::PumpUntilIdle();
            }
            const AnsiString active = ribbon->GetActiveTab() != nullptr ? ribbon->GetActiveTab()->Name() : "-";
            const int resultsPage = results->GetVisible() ? results->GetActivePageIndex() : -1;
            if (active != row.activeTab || condition->GetActivePageIndex() != row.conditionPage ||
                resultsPage != row.resultsPage || map->GetEnabled() != row.mapViewOn)
                failures.push_back(what + ": tab " + active + ", condition page " +
                                   std::to_string(condition->GetActivePageIndex()) + ", results page " +
                                   std::to_string(resultsPage) + ", map view " + (map->GetEnabled() ? "on" : "off"));
        }
    };
    EXPECT_EQ(Run({PickRegion("nbiNorvel"), walk, CloseMainWindow()}), 0);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

// A region without a map hides the map tab, its page and the three map commands; the next region
// with a map shows them again, "Учитывать область поиска" on the rubricator's tab at once, though
// that tab stays the one shown.
TEST_F(ProgramTest, SwitchingToARegionWithoutAMapHidesTheMapParts)
{
    struct MapParts
    {
        bool Tab = false, Page = false, UseRegion = false, ShowAll = false, ShowOne = false;
        bool UseRegionOnRibbon = false;
        AnsiString Caption;
    };
    const auto readParts = [](MapParts& parts) {
        return [&parts] {
            TfmMain* window = fmMain();
            parts.Tab = dynamic_cast<TdxRibbonTab*>(window->FindComponent("rtMap"))->GetVisible();
            parts.Page = dynamic_cast<TcxTabSheet*>(window->FindComponent("tsMap"))->GetTabVisible();
            const auto shown = [&](const char* name) {
                return dynamic_cast<TdxBarItem*>(window->FindComponent(name))->GetVisible() == ivAlways;
            };
            parts.UseRegion = shown("bbSearchUseRegion");
            parts.ShowAll = shown("bbListShowAllOnMap");
            parts.ShowOne = shown("bbListShowOnMap");
            parts.UseRegionOnRibbon = ribbon_test_driver::ShownLink(window, "bbSearchUseRegion") != nullptr;
            parts.Caption = window->GetCaption();
        };
    };
    const auto chooseRegion = [] { dynamic_cast<TdxBarItem*>(fmMain()->FindComponent("bbRegionSelect"))->Click(); };
    MapParts without, with;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"), chooseRegion, PickRegion("nbiLeningrad"), readParts(without), chooseRegion,
                   PickRegion("nbiNorvel"), readParts(with), CloseMainWindow()}),
              0);
    EXPECT_EQ(without.Caption, "CD Ормилан. 2010 - Ленинградская область"_cp);
    EXPECT_FALSE(without.Tab || without.Page || without.UseRegion || without.ShowAll || without.ShowOne ||
                 without.UseRegionOnRibbon);
    EXPECT_EQ(with.Caption, "CD Ормилан. 2010 - Норвель и Норвельская область"_cp);
    EXPECT_TRUE(with.Tab && with.Page && with.UseRegion && with.ShowAll && with.ShowOne);
    EXPECT_TRUE(with.UseRegionOnRibbon) << "the rubricator's tab does not show the button it got back";
}

// A per-user folder that cannot be made (here its parent is a file) no longer stops the load: the
// region loads from the data set, the user hears once that nothing will be saved, the window works.
TEST_F(ProgramTest, AUserFolderThatCannotBeMadeStillLoadsTheRegion)
{
    const std::string blocker = TempRoot + "not_a_folder";
    std::ofstream(blocker) << "a file where the data folder should be";
    setenv("XDG_DATA_HOME", blocker.c_str(), 1);

    StartupView view;
    std::vector<AnsiString> errorTexts;
    const auto collect = [&] {
        for (const MessageBoxRecord& box : ShownMessageBoxes())
            if (box.Caption == "Ошибка"_cp)
                errorTexts.push_back(box.Text);
    };
    EXPECT_EQ(Run({PickRegion("nbiNorvel"), ReadStartupView(view), collect, CloseMainWindow()}, {mrOk}), 0);

    EXPECT_TRUE(view.Enabled);
    EXPECT_GT(view.OrgCount, 0);
    ASSERT_EQ(errorTexts.size(), 1u);
    EXPECT_EQ(errorTexts[0].rfind("Не удалось создать папку "_cp, 0), 0u) << errorTexts[0];
}

// A favourites file that cannot be written is reported with its reason, and the exit asks whether
// to close all the same: No keeps the window, Yes closes it.
TEST_F(ProgramTest, AFailedSaveIsReportedAndTheExitAsksAgain)
{
    // A folder where the favourites file should go, made once the region is loaded (a damaged file
    // found by the load would be put aside), makes every save of it fail.
    const auto blockFavourites = [this] {
        std::filesystem::create_directories(TempRoot + "data/Тальвир/CD Ормилан. 2010/base/78/selections.dat");
    };
    bool keptOpen = false;
    std::vector<AnsiString> captions;
    const auto tryToClose = [](TModalResult closeAnyway) {
        return [closeAnyway] {
            QueueMessageBoxAnswer(mrYes);  // the exit question
            QueueMessageBoxAnswer(mrOk);   // the failed save
            QueueMessageBoxAnswer(closeAnyway);
            fmMain()->Close();
        };
    };
    EXPECT_EQ(Run({PickRegion("nbiNorvel"), blockFavourites, tryToClose(mrNo),
                   [&] {
                       keptOpen = fmMain() != nullptr && fmMain()->GetVisible();
                       for (const MessageBoxRecord& box : ShownMessageBoxes())
                           captions.push_back(box.Text);
                   },
                   tryToClose(mrYes)}),
              0);
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[1].rfind("Не удалось сохранить избранное\r\n"_cp, 0), 0u) << captions[1];
}

// A region folder that cannot be made at exit (a file where it should be) is told with what was
// not saved, and the user can still leave.
TEST_F(ProgramTest, ARegionFolderThatCannotBeMadeAtExitIsToldAndTheUserCanLeave)
{
    const std::string userData = TempRoot + "data/Тальвир/CD Ормилан. 2010/";
    std::filesystem::create_directories(userData);
    std::ofstream(userData + "base") << "a file where the region folders should be";
    bool stillOpen = false;
    std::vector<AnsiString> texts;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       QueueMessageBoxAnswer(mrYes);  // the exit question
                       QueueMessageBoxAnswer(mrOk);   // what could not be saved
                       QueueMessageBoxAnswer(mrYes);  // close all the same
                       fmMain()->Close();
                       for (const MessageBoxRecord& box : ShownMessageBoxes())
                           texts.push_back(box.Text);
                       // Without the question whether to close all the same the window stays.
                       stillOpen = texts.size() < 3;
                       if (stillOpen) {
                           // Clear the way so that the run ends.
                           std::filesystem::remove(userData + "base");
                           CloseMainWindow()();
                       }
                   }}),
              0);
    EXPECT_FALSE(stillOpen);
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[1].rfind("Не удалось создать папку "_cp, 0), 0u) << texts[1];
    EXPECT_NE(texts[1].find("Избранное и заметки не сохранены."_cp), AnsiString::npos) << texts[1];
}

// Without a display nobody can answer: the region dialog is closed as by Escape, the default
// region loads, and the run ends by itself with the user data saved where the user's data lives.
TEST_F(ProgramTest, WithoutADisplayTheDefaultRegionLoadsAndTheRunEnds)
{
    unsetenv("DISPLAY");
    EXPECT_EQ(RunProgram(), 0);

    const StoredSettings stored = ReadStoredSettings();
    ASSERT_TRUE(stored.HasKey);
    EXPECT_EQ(stored.Code, 78);
    EXPECT_EQ(stored.Name, "Ормилан"_cp);
    EXPECT_TRUE(std::filesystem::exists(TempRoot + "data/Тальвир/CD Ормилан. 2010/base/78/selections.dat"));
}
