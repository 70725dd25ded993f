// The organisations a search panel's search finds, checked against SQLite answering the same
// question over the sample's records: each field becomes the SQL condition it stands for.
#include "app/search_request.h"

#include "directory/constraints.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "tests/app/search_sample.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

namespace {
// Folds in CP1251 before converting, because SQLite's LIKE ignores case for ASCII letters only.
// Stored texts and search masks both come through here, so Cyrillic compares without regard to
// case.
std::string SqlFolded(std::string_view cp1251)
{
    return Cp1251ToUtf8(AnsiLowerCase(cp1251));
}

// A "*" mask as a LIKE pattern with "\" as the escape.
std::string SqlLikePattern(std::string_view mask)
{
    std::string pattern;
    // Working byte by byte on UTF-8 is sound: the bytes of a Cyrillic letter are all above 0x7F
    // and can't look like a wildcard.
    for (char c : SqlFolded(mask)) {
        if (c == '*')
            pattern += '%';
        else if (c == '?')
            pattern += '_';
        else {
            // Characters special to LIKE but literal in a mask get the escape, the backslash
            // included: "5%*" becomes "5\%%".
            if (c == '%' || c == '_' || c == '\\')
                pattern += '\\';
            pattern += c;
        }
    }
    return pattern;
}

// Statements are put together as text, so a quote inside a value is doubled: д'Арк becomes
// 'д''Арк'.
std::string SqlQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

// SQLite's LIKE has no escape character by default, so the clause must name the one SqlLikePattern
// writes.
std::string SqlLike(const std::string& column, std::string_view mask)
{
    return column + " LIKE " + SqlQuoted(SqlLikePattern(mask)) + " ESCAPE '\\'";
}

// Holds the sample as tables in memory for the lifetime of the object. Texts are stored already
// folded, so conditions must fold theirs too, with SqlFolded or SqlLike.
class SampleSqlDatabase
{
public:
    explicit SampleSqlDatabase(const SampleRegion& model)
    {
        sqlite3_open(":memory:", &FDb);
        // The closing BEGIN puts all the inserts into one transaction, ended by the COMMIT below.
        Exec("CREATE TABLE orgs(rec INTEGER, code INTEGER, name TEXT, settlement INTEGER, street INTEGER,"
             " house INTEGER, district INTEGER, metro INTEGER);"
             "CREATE TABLE settlements(code INTEGER, name TEXT); CREATE TABLE streets(code INTEGER, name "
             "TEXT);"
             "CREATE TABLE districts(code INTEGER, name TEXT); CREATE TABLE metro(code INTEGER, name TEXT);"
             "CREATE TABLE comms(org INTEGER, rubric INTEGER, kind INTEGER, number TEXT, comment TEXT);"
             "CREATE TABLE info(code INTEGER); BEGIN");
        for (std::size_t i = 0; i < model.Orgs.size(); ++i) {
            const SampleOrg& o = model.Orgs[i];
            // The position in Orgs goes in as rec, the number the list's record indexes are
            // compared with; code is what comms and info refer to.
            Exec("INSERT INTO orgs VALUES(" + std::to_string(i) + "," + std::to_string(o.Code) + "," +
                 SqlQuoted(SqlFolded(o.Name)) + "," + std::to_string(o.SettlementCode) + "," +
                 std::to_string(o.StreetCode) + "," + std::to_string(o.House) + "," +
                 std::to_string(o.DistrictCode) + "," + std::to_string(o.MetroCode) + ")");
            for (const SampleComm& c : o.Comms)
                Exec("INSERT INTO comms VALUES(" + std::to_string(o.Code) + "," +
                     std::to_string(c.RubricCode) + "," + std::to_string(c.Kind) + "," +
                     SqlQuoted(SqlFolded(c.Number)) + "," + SqlQuoted(SqlFolded(c.Comment)) + ")");
        }
        InsertNames("settlements", model.Settlements);
        InsertNames("streets", model.Streets);
        InsertNames("districts", model.Districts);
        InsertNames("metro", model.Metro);
        for (Integer code : model.InfoPageOrgs)
            Exec("INSERT INTO info VALUES(" + std::to_string(code) + ")");
        Exec("COMMIT");
    }
    ~SampleSqlDatabase() { sqlite3_close(FDb); }

    // The condition sees the organisation as "o", a name its subqueries rely on. The result is a
    // set without list order; InNameOrder supplies that.
    std::set<Integer> RecordIndexes(const std::string& where)
    {
        std::set<Integer> found;
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "SELECT rec FROM orgs o WHERE " + where;
        EXPECT_EQ(sqlite3_prepare_v2(FDb, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        // After a failed prepare the statement is null: the step returns an error instead of a
        // row, finalizing does nothing, and the caller gets an empty set.
        while (sqlite3_step(statement) == SQLITE_ROW)
            found.insert(sqlite3_column_int(statement, 0));
        sqlite3_finalize(statement);
        return found;
    }

private:
    // ASSERT_EQ returns from the enclosing function and so can't stand in a constructor; it ends
    // only this call, and the constructor goes on with its next statement.
    void Exec(const std::string& sql)
    {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }
    void InsertNames(const std::string& table, const std::vector<SampleNamed>& rows)
    {
        for (const SampleNamed& row : rows)
            Exec("INSERT INTO " + table + " VALUES(" + std::to_string(row.Code) + "," +
                 SqlQuoted(SqlFolded(row.Name)) + ")");
    }

    sqlite3* FDb = nullptr;
};

// The SQL conditions of the fields, as the store's constraints read them.
std::string SqlContains(const std::string& column, std::string_view text)
{
    return SqlLike(column, "*" + AnsiString(text) + "*");
}

// Drops spaces and dashes from the entry and from the stored number, so "42-17" is sought as
// "4217" and found in "315 42 17". The brackets around the OR make the kind test apply to both
// alternatives. The enclosing query must name comms "c".
std::string SqlPhoneCondition(std::string_view phone)
{
    AnsiString digits;
    for (char c : phone)
        if (c != ' ' && c != '-')
            digits += c;
    // Phone kinds: telephone, fax, mobile, telephone-fax, radio telephone.
    return "c.kind IN (1, 2, 4, 6, 7) AND (" +
           SqlContains("replace(replace(c.number, ' ', ''), '-', '')", digits) + " OR " +
           SqlContains("c.number", digits) + ")";
}

// The test for an empty comment matters for a mask such as "*": its pattern "%" would match the
// empty string as well.
std::string SqlKeywordCondition(std::string_view mask)
{
    return "c.kind IN (10, 11) AND c.comment <> '' AND " + SqlLike("c.comment", mask);
}

// Codes 3 and 10 give "IN (3,10)", so one matching row is enough. EXISTS returns an organisation
// once, however many of its rows match.
std::string SqlInRubrics(const TIndexArray& codes)
{
    std::string list;
    for (Integer code : codes)
        list += (list.empty() ? "" : ",") + std::to_string(code);
    return "EXISTS (SELECT 1 FROM comms c WHERE c.org = o.code AND c.rubric IN (" + list + "))";
}

// Pairs what a user would enter with a condition written independently of the program's
// constraints; the label tells which pair failed.
struct FoundSetFieldCase
{
    const char* Label;
    SearchFieldValues Fields;
    std::string Where;
};

class SearchFoundSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Model = &LoadSearchSample();
        // InNameOrder reads the store's current sort order, so the kind must be set before any
        // comparison.
        OrgList()->SetSortKind(1);
        for (Integer code : Model->InfoPageOrgs)
            InfoPages.Add(code);
    }

    // The rows the list shows after the search, as record indexes.
    std::vector<Integer> Search(const SearchFieldValues& fields)
    {
        TConstraintList constraints;
        TIntegerList pickerCodes;
        // The picker codes stay empty, so rubrics can enter the search only through the ticks in
        // RubricList().
        BuildFieldSearch(fields, pickerCodes, *RubricList(), &InfoPages, constraints);
        TIndexArray found;
        OrgList()->Filter(constraints, found);
        // The rows are read back from the list and not taken from the filter's result, so the
        // comparison covers the order shown as well as the set.
        OrgList()->SetSubset(found);
        std::vector<Integer> rows;
        for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row)
            rows.push_back(OrgList()->GetRecordIndex(row));
        return rows;
    }

    // The records of the set in the store's name order.
    static std::vector<Integer> InNameOrder(const std::set<Integer>& records)
    {
        std::vector<Integer> ordered;
        // The sort order counts records from 1 and the set from 0. With the order 3, 1, 2 and the
        // set {0, 2} the result is 2, 0.
        for (Integer number : OrgList()->GetSortOrder())
            if (records.count(number - 1) != 0)
                ordered.push_back(number - 1);
        return ordered;
    }

    // Takes a plain function pointer, so the lambdas passed can't capture. With no match it
    // records a failure and still returns a valid reference, which needs a sample that isn't
    // empty.
    const SampleOrg& OrgWhere(bool (*test)(const SampleOrg&)) const
    {
        for (const SampleOrg& org : Model->Orgs)
            if (test(org))
                return org;
        ADD_FAILURE() << "no organisation of the sample fits";
        return Model->Orgs.front();
    }

    static AnsiString NameOf(const std::vector<SampleNamed>& names, Integer code)
    {
        for (const SampleNamed& named : names)
            if (named.Code == code)
                return named.Name;
        return {};
    }

    const SampleRegion* Model = nullptr;
    TIntegerList InfoPages;
};
} // namespace

TEST_F(SearchFoundSet, EveryFieldCombinationFindsWhatSqliteFindsInTheStoresNameOrder)
{
    SampleSqlDatabase db(*Model);
    // One organisation supplies street, house, district, metro and city, so the case joining
    // street and house has at least this match.
    const SampleOrg& placed = OrgWhere([](const SampleOrg& o) {
        return o.StreetCode > 0 && o.House > 0 && o.DistrictCode > 0 && o.MetroCode > 0 &&
               o.SettlementCode > 0;
    });
    const SampleOrg& phoned = OrgWhere([](const SampleOrg& o) {
        for (const SampleComm& c : o.Comms)
            if (c.Kind == 1 && c.Number.size() > 12)
                return true;
        return false;
    });
    const SampleOrg& described = OrgWhere([](const SampleOrg& o) {
        for (const SampleComm& c : o.Comms)
            if (c.Kind == 10 && c.Comment.find(' ') != AnsiString::npos)
                return true;
        return false;
    });
    // CP1251 has one byte per letter, so these offsets count letters. The street piece starts the
    // name, while the city piece skips its first letter and matches only if the search looks
    // inside names.
    const AnsiString street = NameOf(Model->Streets, placed.StreetCode).substr(0, 5);
    const AnsiString city = NameOf(Model->Settlements, placed.SettlementCode).substr(1, 4);
    // Upper case here checks that the program ignores case; the SQL side folds the same text.
    const AnsiString district = AnsiUpperCase(NameOf(Model->Districts, placed.DistrictCode));
    const AnsiString metro = NameOf(Model->Metro, placed.MetroCode);
    const AnsiString house = std::to_string(placed.House);
    AnsiString phone;
    for (const SampleComm& c : phoned.Comms)
        if (c.Kind == 1 && phone.empty())
            phone = c.Number.substr(c.Number.size() - 7, 5); // "42-17" of "315-42-17"
    AnsiString keyword;
    // Takes the first word of the first non-empty comment of kind 10; without a space, find gives
    // npos and substr takes the whole comment.
    for (const SampleComm& c : described.Comms)
        if (c.Kind == 10 && keyword.empty())
            keyword = c.Comment.substr(0, c.Comment.find(' '));

    const std::string inStreets =
        "o.street IN (SELECT code FROM streets s WHERE " + SqlContains("s.name", street) + ")";
    const std::string inCity =
        "o.settlement IN (SELECT code FROM settlements s WHERE " + SqlContains("s.name", city) + ")";
    const std::string hasPhone =
        "EXISTS (SELECT 1 FROM comms c WHERE c.org = o.code AND " + SqlPhoneCondition(phone) + ")";
    const std::string hasKeyword = "EXISTS (SELECT 1 FROM comms c WHERE c.org = o.code AND " +
                                   SqlKeywordCondition("*" + keyword + "*") + ")";

    std::vector<FoundSetFieldCase> cases;
    // Each case starts from fresh field values and sets only the ones it is about.
    auto add = [&cases](const char* label, auto fill, std::string where) {
        FoundSetFieldCase c{label, {}, std::move(where)};
        fill(c.Fields);
        cases.push_back(std::move(c));
    };
    add(
        "name", [](SearchFieldValues& f) { f.Name = "аптека"_cp; }, SqlLike("o.name", "*аптека*"_cp));
    // The two spaces are deliberate: a run of them must act as one wildcard, with the words kept
    // in order.
    add(
        "two-word name", [](SearchFieldValues& f) { f.Name = "ооо  балт"_cp; },
        SqlLike("o.name", "*ооо*балт*"_cp));
    add(
        "city", [&](SearchFieldValues& f) { f.City = city; }, inCity);
    add(
        "street", [&](SearchFieldValues& f) { f.Street = street; }, inStreets);
    // The house is compared as a number, so house 1 must not bring in house 12.
    add(
        "street and house",
        [&](SearchFieldValues& f) {
            f.Street = street;
            f.House = house;
        },
        inStreets + " AND o.house = " + house);
    add(
        "district", [&](SearchFieldValues& f) { f.District = district; },
        "o.district IN (SELECT code FROM districts WHERE name = " + SqlQuoted(SqlFolded(district)) + ")");
    add(
        "metro", [&](SearchFieldValues& f) { f.MetroStation = metro; },
        "o.metro IN (SELECT code FROM metro WHERE name = " + SqlQuoted(SqlFolded(metro)) + ")");
    add(
        "phone", [&](SearchFieldValues& f) { f.Phone = phone; }, hasPhone);
    add(
        "keywords", [&](SearchFieldValues& f) { f.Keywords = keyword; }, hasKeyword);
    add(
        "information page", [](SearchFieldValues& f) { f.InfoPage = true; },
        "o.code IN (SELECT code FROM info)");
    add(
        "name in a city",
        [&](SearchFieldValues& f) {
            f.Name = "школа"_cp;
            f.City = city;
        },
        SqlLike("o.name", "*школа*"_cp) + " AND " + inCity);

    for (const FoundSetFieldCase& c : cases) {
        const std::set<Integer> expected = db.RecordIndexes(c.Where);
        // An empty expected set would let a search that finds nothing pass, and a full one a
        // search that ignores the field.
        EXPECT_FALSE(expected.empty()) << c.Label;
        EXPECT_LT(expected.size(), Model->Orgs.size()) << c.Label;
        EXPECT_EQ(Search(c.Fields), InNameOrder(expected)) << c.Label;
    }

    // Rubrics: three rubric rows ticked, and with a name.
    RubricList()->UncheckAll();
    TIndexArray codes;
    TRubricRecord row;
    // Looks at every seventh row, passing over keyword rows, until three codes are gathered or the
    // list ends.
    for (Integer i = 0; i < RubricList()->GetCount() && codes.size() < 3; i += 7) {
        RubricList()->GetRubric(i, row);
        if (!row.IsKeyword()) {
            RubricList()->SetChecked(i, true);
            codes.push_back(row.Code(0));
        }
    }
    // Left without any field set: the ticks made above are the whole question.
    SearchFieldValues byRubric;
    const std::set<Integer> inRubrics = db.RecordIndexes(SqlInRubrics(codes));
    EXPECT_FALSE(inRubrics.empty());
    EXPECT_EQ(Search(byRubric), InNameOrder(inRubrics));
    // The ticks are still set, so the phone narrows the rubric result instead of replacing it.
    byRubric.Phone = phone;
    EXPECT_EQ(Search(byRubric), InNameOrder(db.RecordIndexes(SqlInRubrics(codes) + " AND " + hasPhone)));
}
