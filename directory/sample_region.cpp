/*
 * Builds a made-up directory of organisations in memory and writes it out as data files. Lookups
 * and the city plan come first, then each organisation is derived from its position and the seed,
 * then pictures, favourites and the list of pages. Cities sit in a table shared by building and
 * writing: building a region puts the street codes into its city, and the map is later written
 * from that same city, so a region must be built before it is written. Random values come from
 * seeded generators, so the number and order of draws shape the output.
 */
#include "directory/sample_region.h"

// Text literals of this file are UTF-8: the sample generator builds its names in UTF-8 and turns
// them into CP1251 where it stores them.

#include "directory/comm_list.h"
#include "directory/img_cache.h"
#include "directory/lookup_lists.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/rubric_list.h"
#include "directory/sample_city_internal.h"
#include "directory/sample_names_internal.h"
#include "platform/rtl/atomic_file.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

using sample::CityStreet;
using sample::Rng;
using sample::SampleCity;

namespace
{
AnsiString Cp(const std::string& utf8)
{
    return Utf8ToCp1251(utf8);
}

const char* const kComments[] = {"приёмная", "бухгалтерия", "отдел кадров", "справочная", "диспетчер",
                                 "отдел продаж", "администратор", ""};
const char* const kDescriptions[] = {"круглосуточно", "доставка по городу", "работаем без выходных",
                                     "скидки пенсионерам", "бесплатная парковка", "оплата картой",
                                     "вход с торца здания", "обеденный перерыв с 13 до 14"};
const char* const kAddressComments[] = {", вход со двора", " (бизнес-центр)", ", 2 этаж", "; цокольный этаж"};

constexpr Integer kCityCode = kUnprintedSettlementCode; // the city itself: never printed in addresses

// One row of fixed facts per region. Towns and Districts are coded by their position in these
// lists, so inserting a name in the middle changes the codes of those after it.
struct RegionInfo
{
    Integer Code;
    const char* Name;
    // Ends in a space because the local number is appended to it directly.
    const char* Phone;  // the city code in brackets
    // Must be at least 5: LocalNumber gives the last four digits to two pairs and needs one or
    // more for the head.
    int LocalDigits;    // digits of a local number
    std::vector<const char*> Towns;
    std::vector<const char*> Districts;
    std::vector<const char*> Stations;
};

const RegionInfo& Info(Integer code)
{
    static const RegionInfo kRegions[] = {
        {78, "Санкт-Петербург", "(812) ", 7,
         {"Колпино", "Пушкин", "Петергоф", "Кронштадт", "Зеленогорск", "Сестрорецк", "Павловск", "Ломоносов"},
         {"Центральный", "Адмиралтейский", "Невский", "Василеостровский", "Выборгский", "Калининский", "Кировский",
          "Московский", "Петроградский", "Приморский", "Фрунзенский", "Красногвардейский"},
         {"Площадь Восстания", "Невский проспект", "Гостиный двор", "Пионерская", "Звёздная", "Технологический институт",
          "Василеостровская", "Чёрная речка", "Горьковская", "Московская", "Ладожская", "Елизаровская",
          "Маяковская", "Чернышевская", "Площадь Ленина", "Выборгская", "Лесная", "Парк Победы", "Электросила",
          "Нарвская", "Кировский завод", "Автово", "Удельная", "Озерки", "Проспект Ветеранов"}},
        {29, "Архангельская область", "(8182) ", 6,
         {"Северодвинск", "Новодвинск", "Котлас", "Онега", "Мирный", "Вельск", "Коряжма"},
         {"Центральный", "Октябрьский", "Ломоносовский", "Соломбальский", "Исакогорский", "Майская Горка",
          "Варавино-Фактория", "Маймаксанский"},
         {}},
        {47, "Ленинградская область", "(81370) ", 5,
         {"Всеволожск", "Гатчина", "Выборг", "Кировск", "Тосно", "Луга", "Сосновый Бор", "Кириши", "Приозерск", "Волхов"},
         {"Всеволожский", "Гатчинский", "Выборгский", "Кировский", "Тосненский", "Лужский", "Волховский", "Приозерский"},
         {}},
    };
    for (const RegionInfo& r : kRegions)
        if (r.Code == code)
            return r;
    // An unknown code gets the first row instead of an error. The table is static, so a
    // RegionContext may keep a pointer to its row.
    return kRegions[0];
}

// The city of a region with a map: 78 a large city round a river, 29 a river town whose map is
// drawn three times taller than wide (its view stretches it back).
std::unique_ptr<SampleCity> MakeCity(Integer code)
{
    const RegionInfo& info = Info(code);
    sample::CityPlan plan;
    if (code == 78) {
        plan.Origin = {111000, 96000};
        plan.Radius = 4200;
        plan.Rings = {1100, 2200, 3200};
        plan.Seed = 78;
    } else if (code == 29) {
        plan.Origin = {4490115, 11630730};
        plan.YScale = 1.0 / 3;
        plan.Radius = 2600;
        plan.Aspect = 0.7;
        plan.Radials = 6;
        plan.Rings = {900, 1800};
        plan.RiverNorth = -700;
        plan.RiverHalfWidth = 170;
        plan.Seed = 29;
    } else {
        // Null is the sign for a region without a map; the steps that follow test for it to choose
        // between the plan's streets and districts and the plain lists.
        return nullptr;
    }
    // At most Radials + 1 district names are handed over: region 29 has six radials, so seven of
    // its eight names are used and the last is dropped.
    plan.Names.Districts.assign(info.Districts.begin(), info.Districts.begin() + std::min<std::size_t>(info.Districts.size(), std::size_t(plan.Radials + 1)));
    plan.Names.Stations.assign(info.Stations.begin(), info.Stations.end());
    // The namer is held by a shared pointer because the lambda is stored in the plan and may be
    // copied with it: the copies then share one namer, which lives as long as any of them.
    auto namer = std::make_shared<sample::StreetNamer>(code == 78 ? "Невский пр." : "Троицкий пр.", plan.Radials, unsigned(code));
    plan.Names.Street = [namer](sample::StreetClass c, int n) { return namer->Name(c, n); };
    plan.Names.RiverEmbankments[0] = code == 78 ? "Невская наб." : "Двинская наб.";
    plan.Names.RiverEmbankments[1] = code == 78 ? "Адмиралтейская наб." : "Северной Двины наб.";
    return std::make_unique<SampleCity>(sample::BuildSampleCity(plan));
}

// Codes that do not follow name order, all distinct: a step prime to the count walks them all.
Integer ScatteredCode(std::size_t index, std::size_t count)
{
    std::size_t step = 37;
    while (count % step == 0)
        step += 2;
    // With a count of 100 the step stays 37, and the indexes 0, 1, 2 and 3 get 5000, 5037, 5074
    // and 5011, the last from 111 % 100.
    return Integer(5000 + (index * step) % count);
}

// Everything an organisation is made from, prepared once per region.
struct RegionContext
{
    const RegionInfo* Info = nullptr;
    // Null in a region without a map. The city belongs to the table in Cities, not to the context.
    const SampleCity* City = nullptr;
    // Also set for a region without a city, so it does not by itself mean that there are many
    // organisations; PlaceOrg tests City beside it.
    bool Synthetic = false;                                  // the large profile's layout
    // The pointers lead into region.Streets, which must not grow or be replaced while the context
    // is in use. A settlement without streets has no entry, so a list that is found is never
    // empty.
    std::map<Integer, std::vector<const SampleNamed*>> StreetsOf; // by settlement
    std::map<Integer, const CityStreet*> CityStreetOf;         // by street code
    // Streets without houses are left out so that a random pick here always has a house to offer.
    std::vector<const CityStreet*> BuiltStreets;               // city streets with houses
};

void AddSettlements(SampleRegion& region, const RegionInfo& info)
{
    // Where there is a city it goes in first, and later steps take the first settlement for the
    // main one. Region 47 has no city, so its first town holds that place.
    const bool hasCity = region.Code != 47;
    if (hasCity)
        region.Settlements.push_back({region.Code == 78 ? kCityCode : region.Code * 1000 + 1,
                                      Cp(region.Code == 78 ? "Санкт-Петербург" : "Архангельск"), region.Code, 0, false});
    // Town codes start at 10 within the region's thousand: the fourth town of region 47 is 47013.
    // PlaceOrg subtracts the 10 again to find a district. The flag is set on every second town,
    // beginning with the first.
    for (std::size_t i = 0; i < info.Towns.size(); ++i)
        region.Settlements.push_back({region.Code * 1000 + 10 + Integer(i), Cp(info.Towns[i]), region.Code, 0, i % 2 == 0});
}

// The city's streets from its plan, a handful for each town; stored in name order with codes
// that do not follow it.
void AddStreets(SampleRegion& region, SampleCity* city)
{
    // Ties a street row to the plan's street it came from, so that the code, known only after
    // sorting, can be written back. Street is null for the invented streets of towns.
    struct Entry
    {
        SampleNamed Named;
        CityStreet* Street;
    };
    std::vector<Entry> entries;
    std::size_t town = 0;
    for (const SampleNamed& s : region.Settlements) {
        // Compared by address: only the first settlement is the city, and its streets come from
        // the plan alone.
        if (city && &s == &region.Settlements.front()) {
            for (CityStreet& street : city->Streets)
                entries.push_back({{0, street.Name, s.RegionCode, s.Code, false}, &street});
            continue;
        }
        // With a city each town gets 5 streets. Without one the first settlement serves as the
        // main one and gets 12, the others 5.
        const int count = city || &s != &region.Settlements.front() ? 5 : 12;
        for (int k = 0; k < count; ++k)
            entries.push_back({{0, Cp(sample::StreetNamer::TownStreet(int(town) * 3 + k)), s.RegionCode, s.Code, false}, nullptr});
        ++town;
    }
    // The sort is stable, so streets of the same name stay in settlement order and receive the
    // same codes on every run.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return AnsiCompareStr(a.Named.Name, b.Named.Name) < 0; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].Named.Code = ScatteredCode(i, entries.size());
        // The plan's street must carry the same code as the row: the street lines, the
        // organisations placed in its houses and the map file all start from the plan's streets.
        if (entries[i].Street)
            entries[i].Street->Code = entries[i].Named.Code;
        region.Streets.push_back(entries[i].Named);
    }
}

// Leaves, sections and keywords share one table and one run of row numbers from 1, so adding a
// leaf shifts the row numbers of all sections and keywords.
void AddRubrics(SampleRegion& region)
{
    const sample::RubricTree& tree = sample::SampleRubrics();
    Integer rowId = 1;
    // A rubric row names its section after its own code, so the tree can be rebuilt.
    for (const sample::RubricLeaf& leaf : tree.Leaves) {
        SampleRubricRow row;
        row.RowId = rowId++;
        row.Codes[0] = leaf.Code;
        row.Codes[1] = leaf.Section;
        row.Name = Cp(leaf.Name);
        region.Rubrics.push_back(row);
    }
    for (const auto& [code, name] : tree.Sections) {
        SampleRubricRow row;
        row.RowId = rowId++;
        row.Codes[0] = code;
        row.Name = Cp(name);
        region.Rubrics.push_back(row);
    }
    for (const auto& keyword : tree.Keywords) {
        SampleRubricRow row;
        row.RowId = rowId++;
        row.IsKeyword = true;
        // A row has eight code slots; codes of a keyword beyond the eighth are dropped.
        for (std::size_t k = 0; k < keyword.Codes.size() && k < 8; ++k)
            row.Codes[k] = keyword.Codes[k];
        row.Name = Cp(keyword.Word);
        region.Rubrics.push_back(row);
    }
}

// The order matters: AddStreets walks the settlements, and the street lines below copy the codes
// that it has put into the city.
void AddLookups(SampleRegion& region, SampleCity* city)
{
    const RegionInfo& info = Info(region.Code);
    // Each region's set lists all three regions, whichever one is being built.
    for (Integer code : {78, 47, 29})
        region.Regions.push_back({code, Cp(Info(code).Name)});
    AddSettlements(region, info);
    AddStreets(region, city);
    // The city plan decides how many districts there are when it exists. Codes are the position
    // plus one, so that 0 stays free for an organisation without a district or station.
    const std::size_t districts = city ? city->Districts.size() : info.Districts.size();
    for (std::size_t i = 0; i < districts; ++i)
        region.Districts.push_back({Integer(i + 1), city ? city->Districts[i].Name : Cp(info.Districts[i])});
    if (city)
        for (std::size_t i = 0; i < city->Stations.size(); ++i)
            region.Metro.push_back({Integer(i + 1), city->Stations[i].Name});
    const char* const departments[] = {"Министерство культуры", "Министерство здравоохранения",
                                       "Комитет по образованию", "Комитет по транспорту"};
    // MakeOrg draws department codes as 1 + i % 4 and relies on there being exactly four.
    for (int i = 0; i < 4; ++i)
        region.Departments.push_back({i + 1, Cp(departments[i])});
    AddRubrics(region);
    if (city) {
        region.MapYScale = float(city->Plan.YScale);
        for (const CityStreet& street : city->Streets) {
            SampleStreetLine line{street.Code, {}};
            for (const sample::Pt& p : street.Points) {
                // Plan points are turned into map coordinates by ToMap, the same conversion
                // PlaceOrg uses for houses, so organisations fall beside their street lines.
                const TFloatPoint at = city->ToMap(p);
                line.Points.push_back({at.X, at.Y});
            }
            region.StreetLines.push_back(std::move(line));
        }
    }
}

// Collects what MakeOrg looks up again and again. It must run after AddLookups, since it points at
// the finished street rows and files city streets under the codes given there.
RegionContext MakeContext(const SampleRegion& region, const SampleCity* city, bool synthetic)
{
    RegionContext c;
    c.Info = &Info(region.Code);
    c.City = city;
    c.Synthetic = synthetic || !city;
    for (const SampleNamed& s : region.Streets)
        c.StreetsOf[s.SettlementCode].push_back(&s);
    if (city)
        for (const CityStreet& street : city->Streets) {
            c.CityStreetOf[street.Code] = &street;
            if (!street.Houses.empty())
                c.BuiltStreets.push_back(&street);
        }
    return c;
}

// A local number in the city's format: "315-42-17", "65-43-21", "2-34-56".
std::string LocalNumber(Rng& rng, int digits)
{
    char text[24];
    const int head = digits - 4;
    // The first digit is 2 to 7, so a number never begins with 0 or 1. With seven digits the head
    // has three: draws of 1, 1 and 5 give 3, 31 and 315.
    int first = 2 + rng.Below(6);
    for (int k = 1; k < head; ++k)
        first = first * 10 + rng.Below(10);
    // Draws in statements of their own: the order of evaluation of call arguments differs between
    // compilers, and the data set must not.
    const int second = rng.Below(100);
    const int third = rng.Below(100);
    std::snprintf(text, sizeof text, "%d-%02d-%02d", first, second, third);
    return text;
}

std::string Mobile(Rng& rng)
{
    char text[32];
    // The format puts a 9 before these two digits, so the codes run from 910 to 999. The draws 21,
    // 45, 3 and 8 would otherwise lose their zeros; padding gives "+7 (931) 045-03-08".
    const int code = 10 + rng.Below(90);
    const int head = rng.Below(1000);
    const int pair1 = rng.Below(100);
    const int pair2 = rng.Below(100);
    std::snprintf(text, sizeof text, "+7 (9%02d) %03d-%02d-%02d", code, head, pair1, pair2);
    return text;
}

// Where the organisation stands: a house of its street when the street is on the map, else a
// street of its settlement and no map position.
void PlaceOrg(const SampleRegion& region, const RegionContext& c, SampleOrg& o, int i, Rng& rng)
{
    const auto streets = c.StreetsOf.find(o.SettlementCode);
    // Only the main settlement of a mapped region in the small layout uses real houses; towns, and
    // the whole of a large profile, take the other branch.
    const bool inCity = c.City && !c.Synthetic && o.SettlementCode == region.Settlements.front().Code;
    Integer house = 0;
    if (inCity && !c.BuiltStreets.empty()) {
        const CityStreet& street = *c.BuiltStreets[std::size_t(rng.Below(int(c.BuiltStreets.size())))];
        const CityStreet::House& h = street.Houses[std::size_t(rng.Below(int(street.Houses.size())))];
        o.StreetCode = street.Code;
        house = h.Number;
        const TFloatPoint at = c.City->ToMap(h.At);
        o.MapX = at.X;
        o.MapY = at.Y;
        // DistrictAt returns a position counted from 0, while the district table was given codes
        // from 1; stations below are shifted in the same way.
        o.DistrictCode = c.City->DistrictAt(h.At) + 1;
        const int station = c.City->StationNear(h.At, 1600);
        // A negative answer means that no station is within reach, stored as 0.
        o.MetroCode = station < 0 ? 0 : station + 1;
    } else {
        // An organisation without a settlement finds no streets here and keeps the street code it
        // started with.
        if (streets != c.StreetsOf.end())
            o.StreetCode = streets->second[std::size_t(rng.Below(int(streets->second.size())))]->Code;
        house = 1 + rng.Below(c.Synthetic && c.City ? 150 : 60);
        // The large layout scatters positions between 0 and 99.99 in both directions and deals out
        // districts and stations in turn by position. A town beside a mapped city in the small
        // layout matches neither case and gets no position, district or station.
        if (c.Synthetic && c.City) {
            o.MapX = float(rng.Below(10000)) / 100.0f;
            o.MapY = float(rng.Below(10000)) / 100.0f;
            o.DistrictCode = 1 + i % Integer(region.Districts.size());
            o.MetroCode = region.Metro.empty() ? 0 : 1 + (i * 5) % Integer(region.Metro.size());
        } else if (!c.City) {
            // Without a city the town decides the district: 47013 gives 13 - 10 = 3 and so
            // district 4, and with eight districts the ninth town starts again at 1. The max keeps
            // a negative value from turning into a huge unsigned one.
            o.DistrictCode = 1 + Integer(std::size_t(std::max<Integer>(0, o.SettlementCode % 1000 - 10)) % region.Districts.size());
        }
    }
    // Leaves some addresses without a street though they have a house: position 47 ends in 7 and
    // so takes the plain house form below. Organisations in mapped houses keep their street.
    if (i % 40 == 7 && !inCity)
        o.StreetCode = 0;
    // House forms: none, fraction alone, house with fraction, plain house.
    switch (i % 10) {
    case 0: break;
    case 1: o.Fraction = 1 + rng.Below(5); break;
    case 2: o.House = house, o.Fraction = 1 + rng.Below(5); break;
    default: o.House = house; break;
    }
}

// Positions 0, 97, 194 and so on get one fixed rubric, which therefore has organisations whatever
// the seed. They skip the draw, and if the name is not in the list the random pick takes over. The
// comparison is made in UTF-8, before Cp.
const sample::RubricLeaf& LeafFor(int i, Rng& rng)
{
    const auto& leaves = sample::SampleRubrics().Leaves;
    if (i % 97 == 0)
        for (const sample::RubricLeaf& leaf : leaves)
            if (std::string(leaf.Name) == "Ёлочные базары")
                return leaf;
    return leaves[std::size_t(rng.Below(int(leaves.size())))];
}

// Expects at least one rubric in own, the organisation's main one first. Name and Code must
// already be set, as the web address and some numbers are made from them.
void AddComms(const RegionContext& c, SampleOrg& o, int i, Rng& rng, const std::vector<Integer>& own)
{
    const std::string phone = c.Info->Phone;
    // The name is stored in CP1251 and is turned back to UTF-8 for LatinWord.
    const std::string web = sample::LatinWord(Cp1251ToUtf8(o.Name));
    auto add = [&o](Integer rubric, Integer kind, std::string number, AnsiString comment) {
        o.Comms.push_back({rubric, kind, AnsiString(number), std::move(comment)});
    };
    // A directory prints an organisation's main phone under each of its rubrics: the found list's
    // cards show the numbers and coloured lines of one rubric, and a firm found through any of its
    // rubrics shows its phone. Rubric 0 (every rubric) carries what belongs to the firm as a whole:
    // a web site, a spare number.
    const std::string first = phone + LocalNumber(rng, c.Info->LocalDigits);
    const AnsiString firstComment = Cp(rng.Pick(kComments));
    add(own[0], 1, first, firstComment);
    add(own[0], 2, phone + LocalNumber(rng, c.Info->LocalDigits), {});
    for (std::size_t k = 1; k < own.size(); ++k) {
        add(own[k], 1, first, firstComment);
        // Odd positions get a mobile number of kind 4, even ones a local number of kind 6. Only
        // the chosen side of the condition draws from the generator.
        add(own[k], i % 2 ? 4 : 6, i % 2 ? Mobile(rng) : phone + LocalNumber(rng, c.Info->LocalDigits), {});
    }
    // One extra contact by position, for six positions out of nine; the other three get none.
    switch (i % 9) {
    case 0: add(own[0], 8, "info@" + web + ".ru", {}); break;
    case 1: add(0, 9, "www." + web + ".ru", {}); break;
    // Built from the organisation's code, so it differs between organisations without a draw:
    // position 2 has code 1006 and the number 121006.
    case 2: add(own[0], 3, "12" + std::to_string(o.Code), {}); break;
    case 3: add(own[0], 5, "77" + std::to_string(o.Code), {}); break;
    case 4: add(0, 7, "8-901-" + LocalNumber(rng, 7), {}); break;
    case 5: add(0, 1, phone + LocalNumber(rng, c.Info->LocalDigits), Cp("старый номер")); break;
    default: break;
    }
    if (i % 6 == 0) {
        static const char* const colours[] = {"з", "к", "с"};
        // Here the comment field carries the data: a colour letter, a semicolon and the text. As i
        // is a multiple of 6, dividing by 6 takes the three letters in turn for positions 0, 6 and
        // 12.
        add(own[0], 10, {}, Cp(colours[(i / 6) % 3]) + ";" + Cp(rng.Pick(kDescriptions)));
    }
    if (i % 7 == 2)
        add(own[0], 11, {}, Cp(rng.Pick(kDescriptions)));
}

// One organisation, from its position alone: the large profile streams these without a model.
SampleOrg MakeOrg(const SampleRegion& region, const RegionContext& c, int i, Integer seed)
{
    // Each organisation has a generator of its own, seeded from region seed and position: seed 78
    // and position 0 give 78 * 1000003 + 1 = 78000235. An added draw therefore changes the later
    // fields of that one organisation but leaves its neighbours alone.
    Rng rng(std::uint64_t(seed) * 1000003ull + std::uint64_t(i) + 1);
    SampleOrg o;
    // Codes run 1000, 1003, 1006, so they are distinct but are not record numbers; favourites hold
    // record indexes, pictures and pages hold codes.
    o.Code = 1000 + i * 3;
    const sample::RubricLeaf& leaf = LeafFor(i, rng);
    std::string name = sample::OrganisationName(leaf, i, rng);
    // Positions 1, 401, 801 and so on share one name, so the set contains equal names. The
    // generated name is made first all the same, which keeps the draws after it unchanged.
    if (i % 400 == 1)
        name = "ООО «Северная звезда»";
    o.Name = Cp(name);
    o.DepartmentCode = i % 7 == 0 ? 1 + i % 4 : 0;
    // Most organisations are in the main settlement, some in towns, a few with no settlement at all.
    const std::size_t settlementIndex = i % 10 < 7 ? 0 : std::size_t(1 + i % 10);
    if (i % 50 == 13) {
        o.RegionCode = region.Code;
    } else {
        // The index is cut to the last settlement, so a region with few towns still yields a valid
        // row.
        const SampleNamed& s = region.Settlements[std::min(settlementIndex, region.Settlements.size() - 1)];
        o.SettlementCode = s.Code;
        o.RegionCode = s.RegionCode;
    }
    // Every fifth organisation has no postal index, stored as 0 and taken without a draw; the
    // others get the region's base plus 0 to 998.
    o.PostalIndex = i % 5 == 0 ? 0 : (region.Code == 29 ? 163000 : region.Code == 47 ? 188000 : 190000) + rng.Below(999);
    PlaceOrg(region, c, o, i, rng);
    // The part kind changes with each position and the office kind below with every eighth, so any
    // 64 organisations in a row cover all 64 pairs of kinds.
    o.PartKind = i % 8; // 0 none, 1..7 every kind
    // Kind 6 is marked by a letter, the others by a number from 1 to 9. Positions 6 and 14 give
    // the two different letters.
    if (o.PartKind == 6)
        o.PartText = Cp(i % 16 < 8 ? "А" : "Б");
    else if (o.PartKind != 0)
        o.PartText = std::to_string(1 + rng.Below(9));
    if (i % 11 == 3)
        o.Litera = Cp(i % 2 ? "А" : "В");
    o.OfficeKind = (i / 8) % 8;
    if (o.OfficeKind != 0)
        o.OfficeText = std::to_string(1 + rng.Below(500));
    if (i % 13 == 5)
        o.AddressComment = Cp(kAddressComments[(i / 13) % 4]);
    o.SortGroup = i % 23 == 0 ? 0 : 1; // a few come first in both orders
    // Rubrics: the organisation's own, then one or two more of its section or another.
    std::vector<Integer> own{leaf.Code};
    const auto& leaves = sample::SampleRubrics().Leaves;
    // Tries 0, 1 or 2 further rubrics by position; a repeated draw is dropped, so an organisation
    // may end up with fewer.
    for (int k = 1; k < 1 + i % 3; ++k) {
        const Integer code = leaves[std::size_t(rng.Below(int(leaves.size())))].Code;
        // A rubric drawn twice would list the firm's phone twice under one heading.
        if (std::find(own.begin(), own.end(), code) == own.end())
            own.push_back(code);
    }
    // Comes last because it reads the name, the code and the finished list of rubrics.
    AddComms(c, o, i, rng, own);
    return o;
}

// Takes the first letters of at most two words, starting after the opening quotation mark if there
// is one, so that the legal form before it is skipped: ООО «Северная звезда» gives СЗ.
AnsiString Initials(const AnsiString& name)
{
    std::size_t start = name.find('\xAB'); // «
    start = start == AnsiString::npos ? 0 : start + 1;
    AnsiString initials;
    bool wordStart = true;
    for (std::size_t k = start; k < name.size() && initials.size() < 2; ++k) {
        const unsigned char ch = static_cast<unsigned char>(name[k]);
        // In CP1251 the letters А to я fill 0xC0 to 0xFF, while Ё and ё sit apart at 0xA8 and
        // 0xB8. Anything else, such as a digit, space or hyphen, ends a word. The byte is unsigned
        // because isalpha must not be given a negative value.
        const bool letter = ch >= 0xC0 || ch == 0xA8 || ch == 0xB8 || std::isalpha(ch);
        if (letter && wordStart)
            initials += char(ch);
        wordStart = !letter;
    }
    return AnsiUpperCase(initials);
}

void AddPictures(SampleRegion& region)
{
    // The metafile has to stay last: the rubric pictures below leave out the final entry to keep
    // to raster formats.
    const int formats[] = {kPictureJpeg, kPictureGif, kPictureBmp, kPicturePng, kPictureMetafile};
    // Logos for about one organisation in eight, in turn in every format; the rubric pictures in the
    // raster ones.
    int n = 0;
    // Takes positions 3, 11, 19 and so on; n counts the logos and turns the format, so 2500
    // organisations give 313 logos in five formats.
    for (std::size_t k = 3; k < region.Orgs.size(); k += 8, ++n) {
        const SampleOrg& o = region.Orgs[k];
        const int format = formats[std::size_t(n) % std::size(formats)];
        region.Pictures.push_back({o.Code, kPictureLogo, format, {}, MakeSampleLogo(format, 64, 48, Initials(o.Name), unsigned(k))});
    }
    // A picture for each section of the rubric tree.
    for (const auto& [code, name] : sample::SampleRubrics().Sections) {
        const int format = formats[std::size_t(code) % (std::size(formats) - 1)];
        region.Pictures.push_back({code, kPictureRubric, format, {}, MakeSampleLogo(format, 24, 24, Initials(Cp(name)).substr(0, 1), unsigned(code))});
    }
    // Spreads the banners over positions 31, 62, 93, 124 and 155, wrapping round in a small
    // region. The remainder needs at least one organisation, which MakeSampleRegion checks before
    // calling AddPictures.
    const auto banner = [&region](int k) { return region.Orgs[std::size_t(k * 31) % region.Orgs.size()].Code; };
    const struct
    {
        int Kind, Format, Width, Height, Frames;
        const char* Slogan;
    } banners[] = {{kPictureLeftBanner, kPicturePng, 120, 120, 1, "Лучшие цены в городе"},
                   {kPictureLeftBanner, kPictureJpeg, 120, 120, 1, "Свежий хлеб каждый день"},
                   {kPictureRightBanner, kPictureBmp, 120, 120, 1, "Ремонт за один день"},
                   {kPictureBottomBanner, kPicturePng, 468, 60, 1, "Доставка цветов на дом"},
                   {kPictureBottomBanner, kPictureGif, 468, 60, 3, "Ёлки к празднику"}};
    // Side banners fill the main window's 120 x 120 places; two bottom banners, a still one and an
    // animated one, so that the bottom panel rotates.
    for (int k = 0; k < int(std::size(banners)); ++k) {
        const auto& b = banners[k];
        // The slogan is used twice, as the stored hint and as the text drawn on the banner.
        region.Pictures.push_back({banner(k + 1), b.Kind, b.Format, Cp(b.Slogan),
                                   MakeSampleBanner(b.Format, b.Width, b.Height, Cp(b.Slogan), b.Frames, unsigned(k + 3))});
    }
}

void WriteRecordFile(TLinearStorage& list, const AnsiString& path)
{
    TFileStream stream(path, fmCreate);
    list.SaveRecordList(&stream);
}

// Shared by the six lookup files. The caller names the list and record types, and fill copies the
// wanted fields of a SampleNamed into a record that is new for each item, so nothing carries over
// from the one before.
template <typename List, typename Record, typename Fill>
void WriteLookup(const std::vector<SampleNamed>& items, const AnsiString& path, Fill fill)
{
    List list;
    list.Reserve(Cardinal(items.size()));
    for (const SampleNamed& item : items) {
        Record record;
        fill(item, record);
        list.Append(record.Bytes.data(), 1);
    }
    WriteRecordFile(list, path);
}

// The address orders as a publisher delivers them: by what the address line shows, the settlement
// (none for the city itself), the street's name, then the house and its parts. The store's own
// order for a file without them goes by street code, and the codes here do not follow the names:
// a list "sorted by address" would jump from street to street.
void AddressOrder(const SampleRegion& region, TIndexArray& order)
{
    // The place of each name among the names in collating order: the sort then compares numbers.
    auto ranks = [](const std::vector<SampleNamed>& items) {
        std::vector<const SampleNamed*> sorted;
        for (const SampleNamed& item : items)
            sorted.push_back(&item);
        std::stable_sort(sorted.begin(), sorted.end(), [](const SampleNamed* a, const SampleNamed* b) {
            return AnsiCompareText(a->Name, b->Name) < 0;
        });
        std::map<Integer, Integer> rank;
        // Ranks start at 1 because rankOf answers 0 for a code that is not found: addresses
        // without a street sort before those with one.
        for (std::size_t k = 0; k < sorted.size(); ++k)
            rank[sorted[k]->Code] = Integer(k) + 1;
        return rank;
    };
    const std::map<Integer, Integer> settlements = ranks(region.Settlements), streets = ranks(region.Streets);
    auto rankOf = [](const std::map<Integer, Integer>& rank, Integer code) {
        const auto found = rank.find(code);
        return found == rank.end() ? 0 : found->second;
    };
    const std::vector<SampleOrg>& orgs = region.Orgs;
    struct Key
    {
        Integer Group, Settlement, Street, House, Fraction;
    };
    std::vector<Key> keys;
    keys.reserve(orgs.size());
    for (const SampleOrg& o : orgs) {
        // An address in the city itself shows no settlement and gets 0, so it sorts before the
        // towns, together with addresses that have no settlement.
        const bool printed = o.SettlementCode != kUnprintedSettlementCode;
        const Integer settlement = printed ? rankOf(settlements, o.SettlementCode) : 0;
        keys.push_back({o.SortGroup, settlement, rankOf(streets, o.StreetCode), o.House, o.Fraction});
    }
    order.resize(orgs.size());
    for (std::size_t k = 0; k < orgs.size(); ++k)
        order[k] = Integer(k);
    std::stable_sort(order.begin(), order.end(), [&](Integer left, Integer right) {
        const Key& a = keys[std::size_t(left)];
        const Key& b = keys[std::size_t(right)];
        // The numbers decide first, and the texts of part, office and comment are compared only
        // when all five are equal. Organisations equal in everything keep their record order, as
        // the sort is stable.
        if (std::tie(a.Group, a.Settlement, a.Street, a.House, a.Fraction) !=
            std::tie(b.Group, b.Settlement, b.Street, b.House, b.Fraction))
            return std::tie(a.Group, a.Settlement, a.Street, a.House, a.Fraction) <
                   std::tie(b.Group, b.Settlement, b.Street, b.House, b.Fraction);
        const SampleOrg& x = orgs[std::size_t(left)];
        const SampleOrg& y = orgs[std::size_t(right)];
        for (const auto& [p, q] : {std::pair{&x.PartText, &y.PartText},
                                   std::pair{&x.OfficeText, &y.OfficeText},
                                   std::pair{&x.AddressComment, &y.AddressComment}})
            if (const int c = AnsiCompareText(*p, *q); c != 0)
                return c < 0;
        return false;
    });
    for (Integer& entry : order)
        ++entry; // record numbers are 1-based
}

// The records, then the four orders: by name as the store builds them, by address as above.
void WriteOrgFile(const SampleRegion& region, TOrgList& orgs, const AnsiString& path)
{
    TIndexArray byName, byNameDescending, byAddress;
    // Only the name orders come from the store; it needs the finished records, so orgs must be
    // filled before this call.
    orgs.BuildSortOrderPair(1, byName, byNameDescending);
    AddressOrder(region, byAddress);
    // An exact reversal, so organisations with equal addresses also appear in opposite order.
    const TIndexArray byAddressDescending(byAddress.rbegin(), byAddress.rend());
    TFileStream stream(path, fmCreate);
    orgs.SaveRecordList(&stream);
    // After the records come four lists in this fixed sequence, each a count followed by that many
    // record numbers as 32-bit integers.
    const TIndexArray* const orders[] = {&byName, &byNameDescending, &byAddress, &byAddressDescending};
    for (const TIndexArray* order : orders) {
        stream.WriteI32LE(Integer(order->size()));
        for (const Integer entry : *order)
            stream.WriteI32LE(entry);
    }
}

// Clears the record before filling it, so no bytes of earlier content reach the file. Texts are
// given with the width of their field.
void FillOrgRecord(const SampleOrg& o, TOrgRecord& r)
{
    namespace f = org_field;
    r.Clear();
    r.SetI32(f::Code, o.Code);
    r.SetText(f::Name, f::NameWidth, o.Name);
    r.SetI32(f::DepartmentCode, o.DepartmentCode);
    r.SetI32(f::PostalIndex, o.PostalIndex);
    r.SetI32(f::RegionCode, o.RegionCode);
    r.SetI32(f::SettlementCode, o.SettlementCode);
    r.SetI32(f::StreetCode, o.StreetCode);
    r.SetI32(f::House, o.House);
    r.SetI32(f::Fraction, o.Fraction);
    r.SetI32(f::PartKind, o.PartKind);
    r.SetText(f::PartText, f::PartTextWidth, o.PartText);
    r.SetText(f::Litera, f::LiteraWidth, o.Litera);
    r.SetI32(f::OfficeKind, o.OfficeKind);
    r.SetText(f::OfficeText, f::OfficeTextWidth, o.OfficeText);
    r.SetText(f::AddressComment, f::AddressCommentWidth, o.AddressComment);
    r.SetI32(f::DistrictCode, o.DistrictCode);
    r.SetI32(f::MetroCode, o.MetroCode);
    SetRecordSingle(r.Bytes.data(), f::MapX, o.MapX);
    SetRecordSingle(r.Bytes.data(), f::MapY, o.MapY);
    r.SetI32(f::SortGroup, o.SortGroup);
    // Number of the organisation's first contact record, counted from 1; it is right only while
    // contacts are written in the same order as organisations.
    r.SetI32(f::FirstComm, o.FirstComm);
}

// Adds the closing slash if it is missing. An empty name stays empty and so means the current
// folder; a slash alone would mean the root.
AnsiString Folder(const AnsiString& folder)
{
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// The title is converted here, but the body must already be in CP1251, the encoding that the page
// declares.
AnsiString Page(const char* title, const AnsiString& body)
{
    return Cp("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
              "<title>") +
           Cp(title) + "</title></head><body><h1>" + Cp(title) + "</h1>" + body + "</body></html>\n";
}

// The maps written by this run, one per region code: a region model is made more than once
// (tests, the data set), its city only once.
std::map<Integer, std::unique_ptr<SampleCity>>& Cities()
{
    static std::map<Integer, std::unique_ptr<SampleCity>> cities;
    return cities;
}

SampleCity* CityOf(Integer code)
{
    auto& cities = Cities();
    auto found = cities.find(code);
    // A region without a map is entered too, with a null city, so it is found at once the next
    // time. The pointer returned stays valid as later cities are added, since a map does not move
    // its elements.
    if (found == cities.end())
        found = cities.emplace(code, MakeCity(code)).first;
    return found->second.get();
}
}

std::size_t SampleRegion::CommCount() const
{
    std::size_t n = 0;
    for (const SampleOrg& o : Orgs)
        n += o.Comms.size();
    return n;
}

SampleRegion MakeSampleRegion(const SampleProfile& profile)
{
    SampleRegion region;
    region.Code = profile.RegionCode;
    SampleCity* city = CityOf(profile.RegionCode);
    region.HasMap = city != nullptr;
    AddLookups(region, city);
    // Built only after the lookups are complete, because it keeps pointers to the street rows.
    // More organisations than the limit switch to the large layout.
    const RegionContext context = MakeContext(region, city, profile.OrgCount > kSampleCityOrgLimit);
    region.Orgs.reserve(std::size_t(profile.OrgCount));
    Integer first = 1;
    for (int i = 0; i < profile.OrgCount; ++i) {
        SampleOrg o = MakeOrg(region, context, i, profile.Seed);
        // A running count from 1: if the first organisation has five contacts, the second starts
        // at record 6. WriteSampleRegion numbers the contact records in the same way, and both
        // must stay in step.
        o.FirstComm = first;
        first += Integer(o.Comms.size());
        region.Orgs.push_back(std::move(o));
    }
    // Skipped for an empty region, since the picks below take a remainder by the number of
    // organisations.
    if (profile.WithPictures && !region.Orgs.empty()) {
        AddPictures(region);
        // The favourites a user would have made: two sections of record indexes.
        region.Favourites.push_back({Cp("Работа"), Cp("Нужные телефоны"), {0, 5, 17}});
        region.Favourites.push_back({Cp("Дом"), {}, {3, 42 % Integer(region.Orgs.size())}});
        // Steps of 101 wrapped to the size of the region: with 300 organisations the positions are
        // 0, 101, 202, 3 and 104.
        for (int k = 0; k < 5; ++k)
            region.InfoPageOrgs.push_back(region.Orgs[std::size_t(k * 101) % region.Orgs.size()].Code);
    }
    return region;
}

// Writes one file per table into the folder, creating it if needed. The region must come from
// MakeSampleRegion in the same run, because the map is taken from the shared city with the street
// codes set there.
void WriteSampleRegion(const SampleRegion& region, const AnsiString& rawFolder)
{
    const AnsiString folder = Folder(rawFolder);
    ForceDirectories(folder);
    WriteLookup<TRegionList, TRegionRecord>(region.Regions, folder + "region.dat",
                                            [](const SampleNamed& s, TRegionRecord& r) { r.Set(s.Code, s.Name); });
    WriteLookup<TSettlementList, TSettlementRecord>(region.Settlements, folder + "settlement.dat",
                                                    [](const SampleNamed& s, TSettlementRecord& r) {
                                                        r.Set(s.Code, s.RegionCode, s.ShowRegion, s.Name);
                                                    });
    WriteLookup<TStreetList, TStreetRecord>(region.Streets, folder + "street.dat",
                                            [](const SampleNamed& s, TStreetRecord& r) {
                                                r.Set(s.Code, s.RegionCode, s.SettlementCode, s.Name);
                                            });
    WriteLookup<TDistrictList, TDistrictRecord>(region.Districts, folder + "district.dat",
                                                [](const SampleNamed& s, TDistrictRecord& r) { r.Set(s.Code, s.Name); });
    WriteLookup<TMetroStList, TMetroStRecord>(region.Metro, folder + "metro.dat",
                                              [](const SampleNamed& s, TMetroStRecord& r) { r.Set(s.Code, s.Name); });
    WriteLookup<TDepartmentList, TDepartmentRecord>(
        region.Departments, folder + "department.dat",
        [](const SampleNamed& s, TDepartmentRecord& r) { r.Set(s.Code, s.Name); });

    {
        TRubricList rubrics;
        rubrics.Reserve(Cardinal(region.Rubrics.size()));
        for (const SampleRubricRow& row : region.Rubrics) {
            TRubricRecord r;
            r.Set(row.RowId, row.IsKeyword, row.Name);
            for (std::size_t k = 0; k < 8; ++k)
                r.SetCode(k, row.Codes[k]);
            rubrics.Append(r.Bytes.data(), 1);
        }
        WriteRecordFile(rubrics, folder + "rubric.dat");
    }
    {
        TOrgList orgs;
        orgs.Reserve(Cardinal(region.Orgs.size()));
        TCommList comms;
        comms.Reserve(Cardinal(region.CommCount()));
        // Runs on across organisations without a restart, which is what makes each FirstComm point
        // at the right record.
        Integer recordId = 1;
        for (const SampleOrg& o : region.Orgs) {
            TOrgRecord r;
            FillOrgRecord(o, r);
            orgs.Append(r.Bytes.data(), 1);
            for (const SampleComm& c : o.Comms) {
                TCommRecord cr;
                cr.Set(recordId++, o.Code, c.RubricCode, c.Kind, c.Number, c.Comment);
                comms.Append(cr.Bytes.data(), 1);
            }
        }
        WriteOrgFile(region, orgs, folder + "org.dat");
        WriteRecordFile(comms, folder + "comms.dat");
    }
    {
        TLinearStorage index(TPayedRecord::kSize);
        index.Reserve(Cardinal(region.Pictures.size()));
        TFileStream logo(folder + "logo.dat", fmCreate);
        logo.WriteI32LE(0); // offset 0 means "no picture", so nothing starts there
        for (const SamplePicture& p : region.Pictures) {
            TPayedRecord r;
            // The picture goes into logo.dat first, and what WriteStoredPicture returns is kept in
            // the index record as the link to it.
            r.Set(p.Code, WriteStoredPicture(&logo, p.Format, p.Bytes), p.Kind, p.Hint);
            index.Append(r.Bytes.data(), 1);
        }
        WriteRecordFile(index, folder + "payed.dat");
    }
    if (!region.Favourites.empty()) {
        TOrgSelections favourites;
        for (const SampleFavouriteSection& s : region.Favourites) {
            favourites.AddSection(s.Name, s.Comment);
            for (Integer org : s.Orgs)
                favourites.AddOrg(favourites.GetCount() - 1, org);
        }
        // Made on a fixed day, an hour apart, so the data set is the same bytes on every run.
        const TDateTime made = EncodeDate(2010, 3, 1) + 9.0 / 24;
        // Replaces the times of all entries. A TDateTime counts in days, so 9.0 / 24 is nine in
        // the morning and each step of 1 / 24 is one hour.
        for (Integer i = 0; i < favourites.GetCount(); ++i) {
            TOrgHistoryItem item;
            favourites.GetItem(i, item);
            item.Time = made + i / 24.0;
            favourites.SetItem(i, item);
        }
        favourites.SaveToFile(folder + "selections.dat");
    }
    if (region.HasMap)
        sample::WriteSampleCityMap(*CityOf(region.Code), folder + "data.map");
    for (Integer code : region.InfoPageOrgs) {
        const AnsiString pageFolder = folder + "html/" + std::to_string(code) + "/";
        ForceDirectories(pageFolder);
        // Looks up the name for the page; if no organisation has the code, the page is written
        // with an empty name.
        const SampleOrg* org = nullptr;
        for (const SampleOrg& o : region.Orgs)
            if (o.Code == code)
                org = &o;
        WriteFileAtomically(pageFolder + "default.html",
                            Page("Об организации", "<p>" + (org ? org->Name : AnsiString()) + "</p>" +
                                                       Cp("<p>Подробные сведения, часы работы и схема проезда.</p>")));
    }
}

void WriteSampleDataSet(const AnsiString& rawRoot)
{
    const AnsiString root = Folder(rawRoot);
    // The region code doubles as the seed, so repeated runs start from the same numbers. Each
    // region goes into its own folder, base/78/ for example.
    for (const auto& [code, count] : {std::pair{78, 2500}, std::pair{29, 400}, std::pair{47, 300}}) {
        SampleProfile profile;
        profile.RegionCode = code;
        profile.OrgCount = count;
        profile.Seed = code;
        WriteSampleRegion(MakeSampleRegion(profile), root + "base/" + std::to_string(code) + "/");
    }
    const AnsiString about = root + "about/";
    ForceDirectories(about);
    // The links name only the files, so the three pages must stay together in one folder.
    WriteFileAtomically(about + "index.html", Page("О программе", Cp("<p>Справочник организаций региона.</p>"
                                                                     "<p><a href=\"version.html\">Версия</a> · "
                                                                     "<a href=\"advertisement.html\">Реклама</a></p>")));
    WriteFileAtomically(about + "advertisement.html",
                        Page("Размещение рекламы", Cp("<p>Баннеры слева, справа и внизу главного окна.</p>")));
    WriteFileAtomically(about + "version.html", Page("Версия", Cp("<p>Версия данных: образец, 2010.</p>")));
}
