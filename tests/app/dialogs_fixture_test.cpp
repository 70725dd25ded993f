// The fixture of the small dialogs' tests (no tests of its own).

#include "tests/app/dialogs_test_support.h"

#include "app/dialog_classes.h"
#include "controls/bars/bar_control.h"

#include "platform/forms/form_test_driver.h"
#include "platform/forms/screen.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Appends the records one at a time from their raw bytes, so the list's record layout has to be
// that of Record. The order given is the order stored; nothing is sorted here.
template <typename List, typename Record>
void FillFixtureList(List* list, std::initializer_list<Record> records)
{
    list->Reserve(Cardinal(records.size()));
    for (const Record& record : records)
        list->Append(record.Bytes.data(), 1);
}

TRegionRecord FixtureRegion(Integer code, std::string_view name)
{
    TRegionRecord r;
    r.Set(code, name);
    return r;
}

TSettlementRecord FixtureSettlement(Integer code, Integer region, std::string_view name)
{
    TSettlementRecord r;
    r.Set(code, region, /*showRegion=*/false, name);
    return r;
}

TStreetRecord FixtureStreet(Integer code, Integer region, Integer settlement, std::string_view name)
{
    TStreetRecord r;
    r.Set(code, region, settlement, name);
    return r;
}

// Frees whatever directory is loaded before making a new one, so each test starts from these
// records alone. Settlements point to regions by code and streets to both, so a code changed in
// one list must be changed in the others. The data holds awkward cases: region 29 has no
// settlement, kKolpino has no street, and streets 1, 2 and 3 share one name in three settlements.
void LoadDialogDirectory()
{
    FreeCommonData();
    CreateCommonData();
    FillFixtureList(RegionList(), {FixtureRegion(78, "Норвель и Норвельская область"_cpv), FixtureRegion(47, "Приозёрная область"_cpv),
                            FixtureRegion(29, "Двинская область"_cpv)});
    FillFixtureList(SettlementList(),
             {FixtureSettlement(AppDialogsTest::kCity, 78, "Норвель"_cpv), FixtureSettlement(AppDialogsTest::kPushkin, 78, "Пушкинск"_cpv),
              FixtureSettlement(AppDialogsTest::kKolpino, 78, "Колпинск"_cpv), FixtureSettlement(AppDialogsTest::kVyborg, 47, "Выборгск"_cpv),
              FixtureSettlement(AppDialogsTest::kLuga, 47, "Лужск"_cpv)});
    // In the order of their names, as the store keeps streets.
    FillFixtureList(StreetList(), {FixtureStreet(1, 78, AppDialogsTest::kCity, "Лесная ул."_cpv),
                            FixtureStreet(2, 78, AppDialogsTest::kPushkin, "Лесная ул."_cpv),
                            FixtureStreet(3, 47, AppDialogsTest::kVyborg, "Лесная ул."_cpv),
                            FixtureStreet(4, 47, AppDialogsTest::kVyborg, "Морская ул."_cpv),
                            FixtureStreet(5, 78, AppDialogsTest::kCity, "Невский пр."_cpv),
                            FixtureStreet(6, 47, AppDialogsTest::kLuga, "Речная ул."_cpv),
                            FixtureStreet(7, 78, AppDialogsTest::kCity, "Садовая ул."_cpv),
                            FixtureStreet(8, 78, AppDialogsTest::kPushkin, "Садовая ул."_cpv)});
}
} // namespace

// Starts the base fixture first, then the units the dialogs stand on, then resources, dialog
// classes and the directory. If the GDI+ check fails, the rest of the set-up and the test body are
// skipped.
void AppDialogsTest::SetUp()
{
    FormsAppTest::SetUp();
    ASSERT_TRUE(GdiPlusAvailable());
    InitializeLookAndFeelUnit();
    InitializeStandardControls();
    InitializeImaging();
    InitializeUtilityRoutines();
    InitializeBarsUnit();
    RegisterRibbonSkins();
    InitializeRibbonUnit();
    InitializeRibbonFormUnit();
    InitializeExtraBarItemsUnit();
    StartEditorItemUnits();
    RegisterAppResources();
    RegisterAppDialogClasses();
    LoadDialogDirectory();
}

// Goes back through the units from the last to the first, with one exception: SetUp starts the
// editor item units after the extra bar items, yet they are also stopped after them.
void AppDialogsTest::TearDown()
{
    FreeCommonData();
    // The edit items' editors, kept by their unit once a field has been edited, go before the
    // editor units they stand on.
    FinalizeExtraBarItemsUnit();
    StopEditorItemUnits();
    FinalizeRibbonFormUnit();
    FinalizeRibbonUnit();
    FinalizeBarSkinManager();
    FinalizeBarsUnit();
    FinalizeUtilityRoutines();
    FinalizeImaging();
    FinalizeStandardControls();
    FinalizeLookAndFeelUnit();
    FormsAppTest::TearDown();
}

// Only queues the action, so call it before the code that opens the dialog, which blocks until the
// dialog closes. The action runs inside that modal loop and has to close the dialog itself.
// Whatever it captures by reference must live until then.
void AppDialogsTest::WhenModal(std::function<void(TCustomForm*)> action)
{
    test_driver::QueueIdleAction([action = std::move(action)] {
        // The innermost modal window: the one made last.
        TCustomForm* modal = nullptr;
        // No break on a match: with modal forms at places 2 and 4, the one at 4 is kept.
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (TCustomForm* form = Screen()->Forms(i); form->FormState().Contains(fsModal))
                modal = form;
        // A failure here leaves only this lambda, so the action is not run on a null form.
        ASSERT_NE(modal, nullptr) << "no modal window is on screen";
        action(modal);
    });
}

// Gives the first visible form of the class, or null; a hidden form of that class is passed over.
TCustomForm* AppDialogsTest::ShownForm(const char* className)
{
    for (int i = 0; i < Screen()->FormCount(); ++i)
        if (TCustomForm* form = Screen()->Forms(i); form->ClassNameIs(className) && form->GetVisible())
            return form;
    return nullptr;
}

// Writes to app_screens beside the test executable, creating the folder when needed. The path is
// returned even if the screenshot failed, which is recorded as a test failure.
std::string AppDialogsTest::SaveScreen(const std::string& name)
{
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "app_screens";
    fs::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    // Lets pending messages, painting among them, finish before the picture is taken.
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(form_test_driver::Screenshot(path));
    return path;
}

// Uses the item's first link only, which must already have a bar control. The link's rectangle is
// in that control's coordinates: left 10, right 33, top 4 and bottom 26 give the point 21, 15,
// which is then turned into screen coordinates.
TPoint AppDialogsTest::ItemCentre(TdxBarItem* item)
{
    TdxBarItemLink* link = item->GetLinkCount() > 0 ? item->GetLink(0) : nullptr;
    Verify(link != nullptr && link->GetBarControl() != nullptr);
    const TRect r = link->GetItemRect();
    return link->GetBarControl()->ClientToScreen(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

void AppDialogsTest::ClickItem(TdxBarItem* item)
{
    test_driver::Click(ItemCentre(item));
}
