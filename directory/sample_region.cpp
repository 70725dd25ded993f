#include "directory/sample_region.h"

#include "directory/comm_list.h"
#include "directory/img_cache.h"
#include "directory/lookup_lists.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/rubric_list.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/jpeg_image.h"
#include "platform/rtl/atomic_file.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
// A small deterministic generator: the same profile always gives the same bytes.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : FState(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E5ull) {}
    std::uint32_t Next()
    {
        FState ^= FState << 13;
        FState ^= FState >> 7;
        FState ^= FState << 17;
        return std::uint32_t(FState >> 11);
    }
    int Below(int n) { return int(Next() % std::uint32_t(n)); }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Below(int(N))];
    }

private:
    std::uint64_t FState;
};

AnsiString Cp(const char* utf8)
{
    return Utf8ToCp1251(utf8);
}

const char* const kOrgForms[] = {"ООО", "ЗАО", "ОАО", "ИП", "ГУП", "ФГУП", "НП", "АНО"};
const char* const kOrgAdjectives[] = {"Северная", "Невская", "Балтийская", "Берёзовая", "Зелёная", "Ёлочная",
                                      "Морская", "Городская", "Речная", "Звёздная", "Ладожская", "Солнечная",
                                      "Восточная", "Южная", "Первая", "Новая"};
const char* const kOrgNouns[] = {"звезда", "гавань", "линия", "компания", "мастерская", "аптека", "пекарня",
                                 "типография", "библиотека", "лаборатория", "служба", "мануфактура",
                                 "галерея", "студия", "верфь", "ярмарка"};
const char* const kStreetNames[] = {"Садовая", "Невский", "Литейный", "Гороховая", "Марата", "Рубинштейна",
                                    "Белинского", "Жуковского", "Пушкинская", "Лиговский", "Московский",
                                    "Загородный", "Фонтанки", "Мойки", "Каменноостровский", "Большой",
                                    "Малая Морская", "Караванная", "Итальянская", "Ёлочная", "Вознесенский",
                                    "Измайловский", "Садовая-Спасская", "Кирочная", "Чайковского"};
const char* const kStreetKinds[] = {"ул.", "пр.", "наб.", "пер.", "бул.", "ш."};
const char* const kTowns[] = {"Всеволожск", "Гатчина", "Выборг", "Кировск", "Тосно", "Луга", "Сосновый Бор",
                              "Кириши", "Приозерск", "Волхов"};
const char* const kDistricts[] = {"Адмиралтейский", "Василеостровский", "Выборгский", "Калининский",
                                  "Кировский", "Московский", "Невский", "Петроградский", "Приморский",
                                  "Фрунзенский", "Центральный", "Красногвардейский"};
const char* const kStations[] = {"Площадь Восстания", "Невский проспект", "Гостиный двор", "Технологический институт",
                                 "Василеостровская", "Чёрная речка", "Пионерская", "Горьковская", "Звёздная",
                                 "Московская", "Ладожская", "Елизаровская"};
const char* const kRubrics[] = {"Аптеки", "Банки", "Библиотеки", "Больницы", "Бухгалтерские услуги", "Гостиницы",
                                "Детские сады", "Книжные магазины", "Кафе", "Музеи", "Нотариусы",
                                "Образование", "Парикмахерские", "Пекарни", "Почта", "Рестораны",
                                "Связь", "Спорт", "Страхование", "Строительство", "Театры", "Типографии",
                                "Транспорт", "Туризм", "Ёлочные базары", "Юридические услуги",
                                "Автосервис", "Вывоз мусора", "Издательства", "Клининг"};
const char* const kKeywords[] = {"хлеб", "лекарства", "кредит", "ночлег", "спектакль", "ремонт квартир",
                                 "печать визиток", "такси", "стрижка", "ёлки"};
const char* const kComments[] = {"приёмная", "бухгалтерия", "отдел кадров", "справочная", "диспетчер", ""};
const char* const kDescriptions[] = {"круглосуточно", "доставка по городу", "работаем без выходных",
                                     "скидки пенсионерам", "бесплатная парковка"};
const char* const kAddressComments[] = {", вход со двора", " (бизнес-центр)", ", 2 этаж", "; цокольный этаж"};

std::string Number(Rng& rng, const char* prefix)
{
    char text[40];
    std::snprintf(text, sizeof text, "%s%03d-%02d-%02d", prefix, rng.Below(1000), rng.Below(100), rng.Below(100));
    return text;
}

constexpr Integer kCityCode = 24783; // the city itself: never printed in addresses
constexpr Integer kRubricBase = 100;
constexpr int kRubricCount = int(sizeof kRubrics / sizeof kRubrics[0]);

struct RegionNames
{
    Integer Code;
    const char* Name;
    const char* Phone;
    float Width, Height; // extent of the map coordinates
};

const RegionNames kRegionTable[] = {{78, "Санкт-Петербург", "(812) ", 100, 100},
                                    {47, "Ленинградская область", "(81370) ", 300, 200},
                                    {29, "Архангельская область", "(8182) ", 120, 360}};

const RegionNames& RegionInfo(Integer code)
{
    for (const auto& r : kRegionTable)
        if (r.Code == code)
            return r;
    return kRegionTable[0];
}

// Lookup lists shared by every region of the set, so that addresses can name the other regions.
void AddLookups(SampleRegion& region)
{
    for (const auto& r : kRegionTable)
        region.Regions.push_back({r.Code, Cp(r.Name)});
    // The main city of the region, then towns that print their region.
    region.Settlements.push_back({region.Code == 78 ? kCityCode : region.Code * 1000 + 1,
                                  Cp(region.Code == 78 ? "Санкт-Петербург" : RegionInfo(region.Code).Name),
                                  region.Code, 0, false});
    for (int i = 0; i < 10; ++i)
        region.Settlements.push_back({region.Code * 1000 + 10 + i, Cp(kTowns[i]), 47, 0, i % 2 == 0});
    // Streets: every settlement gets some; stored in name order with codes that follow another.
    std::vector<SampleNamed> streets;
    int next = 0;
    for (const SampleNamed& s : region.Settlements) {
        const int count = s.Code == region.Settlements[0].Code ? 25 : 4;
        for (int k = 0; k < count; ++k, ++next) {
            const char* name = kStreetNames[(k * 7 + next) % 25];
            const char* kind = kStreetKinds[(k + next) % 6];
            AnsiString full = Cp(name) + " " + Cp(kind);
            streets.push_back({0, full, s.RegionCode, s.Code, false});
        }
    }
    std::stable_sort(streets.begin(), streets.end(),
                     [](const SampleNamed& a, const SampleNamed& b) { return AnsiCompareStr(a.Name, b.Name) < 0; });
    for (std::size_t i = 0; i < streets.size(); ++i)
        streets[i].Code = Integer(5000 + (i * 37) % streets.size()); // codes out of name order, distinct
    region.Streets = std::move(streets);
    for (int i = 0; i < 12; ++i)
        region.Districts.push_back({i + 1, Cp(kDistricts[i])});
    if (region.Code == 78)
        for (int i = 0; i < 12; ++i)
            region.Metro.push_back({i + 1, Cp(kStations[i])});
    const char* const departments[] = {"Министерство культуры", "Министерство здравоохранения",
                                       "Комитет по образованию", "Комитет по транспорту"};
    for (int i = 0; i < 4; ++i)
        region.Departments.push_back({i + 1, Cp(departments[i])});
    // Rubric rows, then keyword rows that lead to one to three rubrics.
    Integer rowId = 1;
    for (int i = 0; i < kRubricCount; ++i) {
        SampleRubricRow row;
        row.RowId = rowId++;
        row.Codes[0] = kRubricBase + i;
        row.Name = Cp(kRubrics[i]);
        region.Rubrics.push_back(row);
    }
    for (int i = 0; i < 10; ++i) {
        SampleRubricRow row;
        row.RowId = rowId++;
        row.IsKeyword = true;
        for (int k = 0; k <= i % 3; ++k)
            row.Codes[k] = kRubricBase + (i * 3 + k * 5) % kRubricCount;
        row.Name = Cp(kKeywords[i]);
        region.Rubrics.push_back(row);
    }
}

// One organisation, from its position alone: the large profile streams these without a model.
SampleOrg MakeOrg(const SampleRegion& region, int i, Integer seed)
{
    Rng rng(std::uint64_t(seed) * 1000003ull + std::uint64_t(i) + 1);
    const RegionNames& info = RegionInfo(region.Code);
    SampleOrg o;
    o.Code = 1000 + i * 3;
    o.Name = Cp(kOrgForms[i % 8]) + " \"" + Cp(rng.Pick(kOrgAdjectives)) + " " + Cp(rng.Pick(kOrgNouns)) + "\"";
    if (i % 97 == 0)
        o.Name = Cp("Ёлочный базар №") + std::to_string(i);
    o.DepartmentCode = i % 7 == 0 ? 1 + i % 4 : 0;
    o.PostalIndex = i % 5 == 0 ? 0 : 190000 + rng.Below(9999);
    // Most organisations are in the main city, some in towns, a few with no settlement at all.
    const std::size_t settlementIndex = i % 10 < 7 ? 0 : std::size_t(1 + i % 10);
    if (i % 50 == 13) {
        o.SettlementCode = 0;
        o.RegionCode = region.Code;
    } else {
        const SampleNamed& s = region.Settlements[std::min(settlementIndex, region.Settlements.size() - 1)];
        o.SettlementCode = s.Code;
        o.RegionCode = s.RegionCode;
    }
    // A street of that settlement.
    std::vector<const SampleNamed*> streets;
    for (const SampleNamed& s : region.Streets)
        if (s.SettlementCode == o.SettlementCode)
            streets.push_back(&s);
    if (!streets.empty() && i % 40 != 7)
        o.StreetCode = streets[std::size_t(rng.Below(int(streets.size())))]->Code;
    // House forms: none, plain, with fraction, fraction alone.
    switch (i % 10) {
    case 0: break;
    case 1: o.Fraction = 1 + rng.Below(5); break;
    case 2: o.House = 1 + rng.Below(150), o.Fraction = 1 + rng.Below(5); break;
    default: o.House = 1 + rng.Below(150); break;
    }
    o.PartKind = i % 8; // 0 none, 1..7 every kind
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
    o.DistrictCode = 1 + i % 12;
    o.MetroCode = region.Metro.empty() ? 0 : 1 + (i * 5) % 12;
    o.MapX = float(rng.Below(int(info.Width * 100))) / 100.0f;
    o.MapY = float(rng.Below(int(info.Height * 100))) / 100.0f;
    o.SortGroup = i % 23 == 0 ? 0 : 1; // a few come first in both orders
    // Rubrics: one to three per organisation.
    const int rubrics = 1 + i % 3;
    Integer own[3];
    for (int k = 0; k < rubrics; ++k)
        own[k] = kRubricBase + (i * 7 + k * 11) % kRubricCount;
    auto add = [&o](Integer rubric, Integer kind, std::string number, AnsiString comment) {
        o.Comms.push_back({rubric, kind, AnsiString(number), std::move(comment)});
    };
    add(0, 1, info.Phone + Number(rng, ""), Cp(rng.Pick(kComments)));
    add(own[0], 2, info.Phone + Number(rng, ""), {});
    for (int k = 1; k < rubrics; ++k)
        add(own[k], i % 2 ? 4 : 6, i % 2 ? "+7 (9" + std::to_string(10 + rng.Below(89)) + ") " + Number(rng, "")
                                         : info.Phone + Number(rng, ""), {});
    switch (i % 9) {
    case 0: add(own[0], 8, "info" + std::to_string(o.Code) + "@example.ru", {}); break;
    case 1: add(0, 9, "www.org" + std::to_string(o.Code) + ".ru", {}); break;
    case 2: add(own[0], 3, "12" + std::to_string(o.Code), {}); break;
    case 3: add(own[0], 5, "77" + std::to_string(o.Code), {}); break;
    case 4: add(0, 7, Number(rng, "8-901-"), {}); break;
    case 5: add(0, 1, std::string(info.Phone) + "000-00-00", Cp("старый номер")); break;
    default: break;
    }
    if (i % 6 == 0) {
        static const char* const colours[] = {"з", "к", "с", "ж"};
        add(0, 10, {}, Cp(colours[(i / 6) % 4]) + ";" + Cp(rng.Pick(kDescriptions)));
    }
    if (i % 7 == 2)
        add(own[0], 11, {}, Cp(rng.Pick(kDescriptions)));
    return o;
}

void WriteRecordFile(TLinearStorage& list, const AnsiString& path)
{
    TFileStream stream(path, fmCreate);
    list.SaveRecordList(&stream);
}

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
    r.SetI32(f::FirstComm, o.FirstComm);
}

AnsiString Folder(const AnsiString& folder)
{
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

void WriteText(const AnsiString& path, const AnsiString& text)
{
    WriteFileAtomically(path, text);
}

AnsiString Page(const char* title, const AnsiString& body)
{
    return Cp("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
              "<title>") +
           Cp(title) + "</title></head><body><h1>" + Cp(title) + "</h1>" + body + "</body></html>\n";
}

std::uint32_t Crc(const std::string& bytes, std::size_t from)
{
    return std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + from), uInt(bytes.size() - from)));
}

void PutU32BE(std::string& out, std::uint32_t v)
{
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

void PutU16LE(std::string& out, unsigned v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void PutU32LE(std::string& out, std::uint32_t v)
{
    PutU16LE(out, v & 0xFFFF);
    PutU16LE(out, v >> 16);
}

void PngChunk(std::string& out, const char* type, const std::string& data)
{
    PutU32BE(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out += type;
    out += data;
    PutU32BE(out, Crc(out, start));
}

std::uint8_t Shade(int x, int y, unsigned seed, int channel)
{
    return std::uint8_t((x * (3 + channel) + y * (5 + channel * 2) + int(seed) * 40) & 0xFF);
}
}

std::size_t SampleRegion::CommCount() const
{
    std::size_t n = 0;
    for (const SampleOrg& o : Orgs)
        n += o.Comms.size();
    return n;
}

std::string MakeSampleBmp(int width, int height, unsigned seed)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    PutU32LE(out, std::uint32_t(54 + rowBytes * height));
    PutU32LE(out, 0);
    PutU32LE(out, 54);
    PutU32LE(out, 40);
    PutU32LE(out, std::uint32_t(width));
    PutU32LE(out, std::uint32_t(height));
    PutU16LE(out, 1);
    PutU16LE(out, 24);
    for (int i = 0; i < 6; ++i)
        PutU32LE(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            for (int c = 2; c >= 0; --c)
                out.push_back(char(Shade(x, y, seed, c)));
        out.append(std::size_t(rowBytes - width * 3), '\0');
    }
    return out;
}

std::string MakeSamplePng(int width, int height, unsigned seed)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32BE(header, std::uint32_t(width));
    PutU32BE(header, std::uint32_t(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    PngChunk(out, "IHDR", header);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                raw.push_back(char(Shade(x, y, seed, c)));
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 6);
    packed.resize(size);
    PngChunk(out, "IDAT", packed);
    PngChunk(out, "IEND", {});
    return out;
}

std::string MakeSampleGif(int width, int height, int frames, unsigned seed)
{
    // Four colours, two-bit codes; a clear code before every second pixel keeps the code width at
    // three bits, so the encoder needs no dictionary.
    std::string out = "GIF89a";
    PutU16LE(out, unsigned(width));
    PutU16LE(out, unsigned(height));
    out.push_back(char(0x81)); // global table of 4 entries
    out.push_back(0);
    out.push_back(0);
    const unsigned char palette[12] = {0, 0, 0, 255, 255, 255, 200, 30, 30, 30, 90, 200};
    out.append(reinterpret_cast<const char*>(palette), 12);
    if (frames > 1) {
        out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }
    for (int f = 0; f < frames; ++f) {
        if (frames > 1)
            out += std::string("\x21\xF9\x04\x08\x32\x00\x00\x00", 8); // 0.5 s, restore background
        out.push_back(',');
        PutU16LE(out, 0);
        PutU16LE(out, 0);
        PutU16LE(out, unsigned(width));
        PutU16LE(out, unsigned(height));
        out.push_back(0);
        out.push_back(2); // minimum code size
        std::string data;
        std::uint32_t bits = 0;
        int count = 0;
        auto emit = [&](unsigned code) {
            bits |= code << count;
            count += 3;
            while (count >= 8) {
                data.push_back(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (n++ % 2 == 0)
                    emit(4);
                emit(unsigned(((x / 4) + (y / 4) + f + int(seed)) % 4));
            }
        emit(5);
        if (count > 0)
            data.push_back(char(bits & 0xFF));
        for (std::size_t pos = 0; pos < data.size(); pos += 255) {
            const std::size_t len = std::min<std::size_t>(255, data.size() - pos);
            out.push_back(char(len));
            out.append(data, pos, len);
        }
        out.push_back(0);
    }
    out.push_back(';');
    return out;
}

std::string MakeSampleJpeg(int width, int height, unsigned seed)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(bitmap.ScanLine(y));
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = Shade(x, y, seed, c);
    }
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.SetCompressionQuality(80);
    jpeg.Compress();
    TMemoryStream stream;
    jpeg.SaveToStream(&stream);
    return std::string(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
}

SampleRegion MakeSampleRegion(const SampleProfile& profile)
{
    SampleRegion region;
    region.Code = profile.RegionCode;
    region.HasMap = profile.RegionCode == 78 || profile.RegionCode == 29;
    AddLookups(region);
    region.Orgs.reserve(std::size_t(profile.OrgCount));
    Integer first = 1;
    for (int i = 0; i < profile.OrgCount; ++i) {
        SampleOrg o = MakeOrg(region, i, profile.Seed);
        o.FirstComm = first;
        first += Integer(o.Comms.size());
        region.Orgs.push_back(std::move(o));
    }
    if (profile.WithPictures && !region.Orgs.empty()) {
        const int formats[] = {kPictureJpeg, kPictureGif, kPictureBmp, kPicturePng};
        auto bytesOf = [](int format, int w, int h, unsigned seed) {
            switch (format) {
            case kPictureJpeg: return MakeSampleJpeg(w, h, seed);
            case kPictureGif: return MakeSampleGif(w, h, 1, seed);
            case kPictureBmp: return MakeSampleBmp(w, h, seed);
            default: return MakeSamplePng(w, h, seed);
            }
        };
        for (int k = 0; k < 12; ++k) {
            const SampleOrg& o = region.Orgs[std::size_t(k * 17) % region.Orgs.size()];
            region.Pictures.push_back({o.Code, kPictureLogo, formats[k % 4], {}, bytesOf(formats[k % 4], 48, 32, unsigned(k))});
        }
        for (int k = 0; k < 6; ++k)
            region.Pictures.push_back(
                {kRubricBase + k, kPictureRubric, formats[k % 4], {}, bytesOf(formats[k % 4], 24, 24, unsigned(k + 20))});
        const auto& banner = [&region](int n) { return region.Orgs[std::size_t(n * 31) % region.Orgs.size()].Code; };
        region.Pictures.push_back({banner(1), kPictureLeftBanner, kPicturePng, Cp("Лучшие цены в городе"),
                                   MakeSamplePng(120, 240, 3)});
        region.Pictures.push_back({banner(2), kPictureLeftBanner, kPictureJpeg, Cp("Свежий хлеб каждый день"),
                                   MakeSampleJpeg(120, 240, 4)});
        region.Pictures.push_back({banner(3), kPictureRightBanner, kPictureBmp, Cp("Ремонт за один день"),
                                   MakeSampleBmp(120, 240, 5)});
        region.Pictures.push_back({banner(4), kPictureBottomBanner, kPictureGif, Cp("Ёлки к празднику"),
                                   MakeSampleGif(468, 60, 3, 6)});
        // The favourites a user would have made: two sections of record indexes.
        region.Favourites.push_back({Cp("Работа"), Cp("Нужные телефоны"), {0, 5, 17}});
        region.Favourites.push_back({Cp("Дом"), {}, {3, 42 % Integer(region.Orgs.size())}});
        for (int k = 0; k < 5; ++k)
            region.InfoPageOrgs.push_back(region.Orgs[std::size_t(k * 101) % region.Orgs.size()].Code);
    }
    return region;
}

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
        {
            TFileStream stream(folder + "org.dat", fmCreate);
            orgs.SaveToStream(&stream);
        }
        WriteRecordFile(comms, folder + "comms.dat");
    }
    {
        TLinearStorage index(TPayedRecord::kSize);
        index.Reserve(Cardinal(region.Pictures.size()));
        TFileStream logo(folder + "logo.dat", fmCreate);
        logo.WriteI32LE(0); // offset 0 means "no picture", so nothing starts there
        for (const SamplePicture& p : region.Pictures) {
            TPayedRecord r;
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
        favourites.SaveToFile(folder + "selections.dat");
    }
    if (region.HasMap) {
        const RegionNames& info = RegionInfo(region.Code);
        WriteSampleMap(region.Code, info.Width, info.Height, folder + "data.map");
    }
    for (Integer code : region.InfoPageOrgs) {
        const AnsiString pageFolder = folder + "html/" + std::to_string(code) + "/";
        ForceDirectories(pageFolder);
        const SampleOrg* org = nullptr;
        for (const SampleOrg& o : region.Orgs)
            if (o.Code == code)
                org = &o;
        WriteText(pageFolder + "default.html",
                  Page("Об организации", "<p>" + (org ? org->Name : AnsiString()) + "</p>" +
                                             Cp("<p>Подробные сведения, часы работы и схема проезда.</p>")));
    }
}

void WriteSampleDataSet(const AnsiString& rawRoot)
{
    const AnsiString root = Folder(rawRoot);
    for (const auto& [code, count] : {std::pair{78, 2500}, std::pair{29, 400}, std::pair{47, 300}}) {
        SampleProfile profile;
        profile.RegionCode = code;
        profile.OrgCount = count;
        profile.Seed = code;
        WriteSampleRegion(MakeSampleRegion(profile), root + "base/" + std::to_string(code) + "/");
    }
    const AnsiString about = root + "about/";
    ForceDirectories(about);
    WriteText(about + "index.html", Page("О программе", Cp("<p>Справочник организаций региона.</p>"
                                                           "<p><a href=\"version.html\">Версия</a> · "
                                                           "<a href=\"advertisement.html\">Реклама</a></p>")));
    WriteText(about + "advertisement.html",
              Page("Размещение рекламы", Cp("<p>Баннеры слева, справа и внизу главного окна.</p>")));
    WriteText(about + "version.html", Page("Версия", Cp("<p>Версия данных: образец, 2010.</p>")));
}
