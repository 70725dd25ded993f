/*
 * Builds one small sample region on disk and gives the card tests a fixture that loads it, plus
 * helpers that type, click and look things up in it. CardRegion writes the region once per
 * process. LoadCardRegion then loads it anew into the program's global directory data, with a user
 * data folder of the caller's choice. The fixture's SetUp passes the test's own folder, so notes
 * and attached files of one test do not reach the next. TearDown undoes the global settings in the
 * opposite order.
 */
#include "tests/app/card_test_region.h"

#include "controls/editors/specialised/rich_edit.h"
#include "controls/pagecontrol/page_control.h"

#include "directory/directory_messages.h"
#include "directory/img_cache.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/sample_region.h"
#include "platform/rtl/program_paths.h"
#include "platform/rtl/string_list.h"
#include "platform/user/edit_control.h"
#include "platform/user/test_driver.h"
#include "platform/web/html_view.h"
#include "platform/web/web_browser.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

SampleComm Comm(Integer rubric, Integer kind, const char* number, const char* comment)
{
    return SampleComm{rubric, kind, Utf8ToCp1251(number), Utf8ToCp1251(comment)};
}

// The house number comes from the code, so every organisation gets its own address: code 104
// stands at house 4. Callers override the map position or street where a test needs other values.
SampleOrg Org(Integer code, const char* name)
{
    SampleOrg org;
    org.Code = code;
    org.Name = Utf8ToCp1251(name);
    org.PostalIndex = 191186;
    org.RegionCode = 78;
    org.SettlementCode = 1;
    org.StreetCode = 1;
    org.House = code - 100;
    org.MapX = 5000;
    org.MapY = 5000;
    return org;
}

SampleRegion MakeCardRegion()
{
    SampleRegion region;
    region.Code = 78;
    region.Regions = {{78, "Санкт-Петербург"_cp}};
    region.Settlements = {{1, "Санкт-Петербург"_cp, 78}};
    // Quotes, an ampersand and angle brackets in the names would break the card's HTML if they
    // reached it unescaped.
    region.Streets = {{1, "Невский пр."_cp, 78, 1}, {2, "ул. \"Мира\" & <Труда>"_cp, 78, 1}};
    region.Districts = {{1, "Центральный район"_cp}};
    region.Metro = {{1, "Гостиный двор"_cp}};
    region.Departments = {{1, "Аптечная сеть «Здоровье» & Ко"_cp}};
    SampleRubricRow pharmacies;
    pharmacies.RowId = 1;
    pharmacies.Codes[0] = 10;
    pharmacies.Name = "Аптеки и оптика"_cp;
    SampleRubricRow lenses;
    lenses.RowId = 2;
    lenses.Codes[0] = 11;
    lenses.Name = "Линзы/очки \"Взгляд\" & 100%"_cp;
    region.Rubrics = {pharmacies, lenses};

    SampleOrg pictured = Org(card_region::kPictured, "Аптека \"Здоровье\" & <Ко>");
    pictured.DistrictCode = 1;
    pictured.MetroCode = 1;
    pictured.DepartmentCode = 1;
    pictured.AddressComment = " <вход со двора>"_cp;
    pictured.Comms = {
        Comm(10, 1, "(812) 312-45-67", "справочная & заказ"),
        Comm(10, 1, "(812)", "только код"),
        Comm(10, 2, "(812) 312-45-68", ""),
        Comm(10, 8, "info@zdorovie.example", ""),
        Comm(10, 9, "www.zdorovie.example", ""),
        Comm(10, 10, "", "ж Без цвета в начале"),
        Comm(10, 10, "", "з Скидки пенсионерам"),
        Comm(10, 10, "", "ж Тот же цвет"),
        Comm(0, 4, "(921) 000-00-01", "для всех рубрик"),
        Comm(11, 1, "(812) 312-45-69", "оптика"),
        Comm(11, 10, "", "к Красная строка"),
    };
    SampleOrg infoPage = Org(card_region::kInfoPage, "Ромашка");
    // This street has markup characters in its name. Code 7 below is in none of the district,
    // metro and department tables, which hold only code 1, so those lookups find nothing.
    infoPage.StreetCode = 2;
    infoPage.MapX = 0;
    infoPage.DistrictCode = 7;
    infoPage.MetroCode = 7;
    infoPage.DepartmentCode = 7;
    infoPage.Comms = {Comm(10, 1, "(812) 100-20-30", "")};
    SampleOrg marked = Org(card_region::kMarked, "Ёлочка");
    marked.Comms = {Comm(0, 10, "", "ч Работаем без выходных")};
    SampleOrg plain = Org(card_region::kPlain, "Василёк");
    plain.MapX = -5;
    region.Orgs = {pictured, infoPage, marked, plain};
    // FirstComm counts from 1 through the contacts of all organisations in order. With 11, 1, 1
    // and 0 contacts the values are 1, 12, 13 and 14. The loop runs over region.Orgs because the
    // list holds copies of the variables above.
    Integer first = 1;
    for (SampleOrg& org : region.Orgs) {
        org.FirstComm = first;
        first += Integer(org.Comms.size());
    }
    region.Pictures = {{card_region::kPictured, kPictureLogo, kPicturePng, {},
                        MakeSampleLogo(kPicturePng, 64, 48, "АЗ"_cp, 1)}};
    region.InfoPageOrgs = {card_region::kInfoPage};
    region.Favourites = {{"Работа"_cp, {}, {0}}};
    return region;
}

// Errors are joined with a bar, so "a" then "b" gives "a|b". The context must point to a
// std::string that lives as long as the sink is set.
void CollectError(void* context, const AnsiString&, const AnsiString& text)
{
    auto* errors = static_cast<std::string*>(context);
    if (!errors->empty())
        *errors += '|';
    *errors += text;
}

} // namespace

const CardTestRegion& CardRegion()
{
    // Made on the first call and kept until the process ends. The process id keeps test programs
    // running side by side apart, and remove_all clears what an earlier process with the same id
    // left.
    static CardTestRegion* region = [] {
        auto* r = new CardTestRegion;
        const fs::path base = fs::temp_directory_path() / ("app_card_test_" + std::to_string(getpid()));
        fs::remove_all(base);
        r->Root = (base / "program").string() + "/";
        r->UserData = (base / "user").string();
        WriteSampleRegion(MakeCardRegion(), Utf8ToCp1251(r->Root) + "base/78/");
        return r;
    }();
    return *region;
}

std::string LoadCardRegion(const std::string& userData)
{
    const CardTestRegion& region = CardRegion();
    setenv("XDG_DATA_HOME", (userData.empty() ? region.UserData : userData).c_str(), 1);
    SetProgramFolderForTests(Utf8ToCp1251(region.Root));
    std::string errors;
    SetDirectoryErrorSink(&CollectError, &errors);
    FreeCommonData();
    CreateCommonData();
    SetShowPostalIndex(true);  // as a program starts, whatever an earlier test left
    LoadRegionData("base\\78\\");
    // The sink points at the local string, so it has to be taken away before the function returns.
    SetDirectoryErrorSink(nullptr, nullptr);
    return errors;
}

void TypeCardNote(const AnsiString& text)
{
    CardComponent<TcxPageControl>("pcCard")->SetActivePageIndex(2);
    // The page must be laid out before the editor's screen position is taken for the click that
    // gives it the focus.
    test_driver::PumpUntilIdle();
    auto* note = CardComponent<TcxRichEdit>("reNote");
    test_driver::Click(test_driver::ScreenPointOf(note->GetRichInnerEdit()->GetHandle(), {20, 20}));
    test_driver::TypeText(text);
}

AnsiString CardNoteText() { return CardComponent<TcxRichEdit>("reNote")->GetRichLines()->Text(); }

// The failure does not stop the test, so a caller goes on with -1 when the code is not in the
// list.
Integer RowOfCode(Integer code)
{
    TOrgRecord org;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, org);
        if (org.Code() == code)
            return row;
    }
    ADD_FAILURE() << "no organisation " << code;
    return -1;
}

AnsiString OrgFolderOf(Integer code)
{
    return UserRegionFolder() + std::to_string(code);
}

TPoint LinkPointOf(TWebBrowser* browser, const AnsiString& prefix)
{
    // LinkAt expects page coordinates while the click needs window ones, so the scroll offset is
    // added only for the lookup. The three-pixel grid finds the topmost matching link in the
    // visible part.
    const TPoint scroll = browser->GetScrollPosition();
    for (int y = 0; y < browser->GetClientHeight(); y += 3)
        for (int x = 0; x < browser->GetClientWidth(); x += 3)
            if (browser->GetView().LinkAt({x + scroll.X, y + scroll.Y}).starts_with(prefix))
                return test_driver::ScreenPointOf(browser->GetHandle(), {x, y});
    ADD_FAILURE() << "no link " << prefix;
    return {};
}

void WriteBytes(const AnsiString& path, const std::string& bytes)
{
    std::ofstream(NativePath(path), std::ios::binary | std::ios::trunc) << bytes;
}

void CardRegionTest::SetUp()
{
    DialogsTest::SetUp();
    ASSERT_EQ(LoadCardRegion(NativePath(Root())), "");
    FInfoPageCodes = std::make_unique<TIntegerList>();
    FInfoPageCodes->Add(card_region::kInfoPage);
    SetInfoPageOrgCodes(FInfoPageCodes.get());
}

void CardRegionTest::TearDown()
{
    // The directory holds a plain pointer to the list, so it is cleared before the list is freed.
    SetInfoPageOrgCodes(nullptr);
    FInfoPageCodes.reset();
    FreeCommonData();
    SetProgramFolderForTests("");
    DialogsTest::TearDown();
}
