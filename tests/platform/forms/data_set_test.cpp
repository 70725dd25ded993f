/*
 * Moves a cursor through a small in-memory table and checks what a caller sees of it: position,
 * end marks, field values, searches and bookmarks. The link tests put a data source between the
 * table and a link, then compare the notices the link heard with an expected string. A TField is a
 * view of the current row, so a pointer taken once gives new values after a cursor move or after a
 * link selects another of its rows. Record numbers count from 1, while field indexes and a link's
 * rows count from 0.
 */
#include "platform/forms/data_link.h"
#include "platform/forms/data_set.h"
#include "platform/forms/data_source.h"
#include "platform/forms/db_errors.h"
#include "platform/forms/mem_data_set.h"
#include "platform/rtl/cp1251.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Five towns: Id, Name (text of 20), Population.
std::unique_ptr<TMemDataSet> MakeTowns()
{
    auto set = std::make_unique<TMemDataSet>();
    // Fields have to be added before Open and records after it; AddField on an open set and
    // AppendRecord on a closed one raise EDSError.
    set->AddField("Id", ftInteger);
    set->AddField("Name", ftString, 20);
    set->AddField("Population", ftInteger);
    set->Open();
    set->AppendRecord({1, "Архангельск"_cp, 301199});
    set->AppendRecord({2, "Северодвинск"_cp, 157213});
    set->AppendRecord({3, "Котлас"_cp, 52000});
    set->AppendRecord({4, "Санкт-Петербург"_cp, 5600000});
    // The null name gives a Null key something to find, and the zero population shows that 0 is a
    // value and not a null.
    set->AppendRecord({5, Null(), 0});
    // Tests start from record 1, with the cursor off the record appended last.
    set->First();
    return set;
}

// Records what a link heard, one letter per notice: A active changed, C data set changed,
// S<distance> scrolled, R record changed.
class RecordingLink : public TDataLink
{
public:
    std::string Heard;

protected:
    void ActiveChanged() override { Heard += "A"; }
    void DataSetChanged() override { Heard += "C"; }
    // The distance is written even when it is 0, so a move inside the visible rows is heard as S0.
    void DataSetScrolled(Integer distance) override { Heard += "S" + std::to_string(distance); }
    void RecordChanged(TField*) override { Heard += "R"; }
};

TEST(DataSet, NavigationSetsMarksAndRecordNumbers)
{
    auto set = MakeTowns();
    TField* id = set->FieldByName("id");
    // The steps share one set and run in order, each starting where the one before it stopped, so
    // inserting or moving a step changes the numbers expected after it.
    struct Step
    {
        const char* What;
        void (*Run)(TDataSet&);
        Integer RecNo;
        bool Bof, Eof;
    };
    // Bof and Eof tell how the cursor got there, not just where it stands. Next at record 5 keeps
    // Eof, and MoveBy(-10) from 5 stops at 1 with Bof set. SetRecNo(99) is cut to 5 and leaves Eof
    // false, although that is the last record.
    const Step steps[] = {
        {"first", [](TDataSet& s) { s.First(); }, 1, true, false},
        {"prior at first", [](TDataSet& s) { s.Prior(); }, 1, true, false},
        {"next", [](TDataSet& s) { s.Next(); }, 2, false, false},
        {"move by 2", [](TDataSet& s) { s.MoveBy(2); }, 4, false, false},
        {"last", [](TDataSet& s) { s.Last(); }, 5, false, true},
        {"next at last", [](TDataSet& s) { s.Next(); }, 5, false, true},
        {"move by -10", [](TDataSet& s) { s.MoveBy(-10); }, 1, true, false},
        {"recno 3", [](TDataSet& s) { s.SetRecNo(3); }, 3, false, false},
        {"recno 99", [](TDataSet& s) { s.SetRecNo(99); }, 5, false, false},
    };
    for (const Step& step : steps) {
        step.Run(*set);
        EXPECT_EQ(set->GetRecNo(), step.RecNo) << step.What;
        // Ids equal record numbers in this table, so one expected value checks both the position
        // and the row the field reads.
        EXPECT_EQ(id->GetAsInteger(), step.RecNo) << step.What;
        EXPECT_EQ(set->Bof(), step.Bof) << step.What;
        EXPECT_EQ(set->Eof(), step.Eof) << step.What;
    }
    EXPECT_EQ(set->GetRecordCount(), 5);
    set->First();
    // From record 1 only four records lie ahead, so a request for 10 is cut to 4.
    EXPECT_EQ(set->MoveBy(10), 4) << "MoveBy answers the distance it moved";
}

TEST(DataSet, EmptyAndClosedSets)
{
    TMemDataSet set;
    set.AddField("Name", ftString, 10);
    EXPECT_THROW(set.First(), EDSError);
    EXPECT_THROW(set.GetRecordCount(), EDSError);
    EXPECT_THROW(set.AppendRecord({"x"}), EDSError);
    set.Open();
    // An open set without records has both marks set, so a loop that runs until Eof does not enter
    // its body.
    EXPECT_TRUE(set.Bof());
    EXPECT_TRUE(set.Eof());
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.GetRecNo(), -1);
    EXPECT_EQ(set.MoveBy(3), 0);
    EXPECT_TRUE(set.FieldByName("Name")->IsNull());
    EXPECT_EQ(set.GetBookmark(), "");
    EXPECT_THROW(set.AddField("More", ftInteger), EDSError) << "fields are defined while closed";
    EXPECT_THROW(set.AppendRecord({"x", 1}), EDSError) << "one value per field";
    set.AppendRecord({"x"});
    // The append leaves the cursor on the new record and clears Eof, so the field can be read
    // without a move.
    EXPECT_FALSE(set.Eof());
    EXPECT_EQ(set.FieldByName("Name")->GetAsString(), "x");
}

TEST(DataSet, FieldsByNameAndLists)
{
    auto set = MakeTowns();
    EXPECT_EQ(set->FindField("NAME"), set->Fields(1));
    EXPECT_EQ(set->FindField("Nothing"), nullptr);
    // A try block is used instead of EXPECT_THROW because the message text is checked too; FAIL
    // covers the case where nothing is thrown.
    try {
        set->FieldByName("Nothing");
        FAIL() << "an unknown field must raise";
    } catch (const EDSError& e) {
        EXPECT_EQ(e.Message(), "Field 'Nothing' not found");
    }
    std::vector<TField*> list;
    // Names are split at semicolons, trimmed and matched without regard to case, and the empty
    // piece between two semicolons is skipped. Four pieces thus give three fields, in the order of
    // the list and not of the table.
    set->GetFieldList(list, "Name; Id;;population");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetFieldName(), "Name");
    EXPECT_EQ(list[1]->GetFieldName(), "Id");
    EXPECT_EQ(list[2]->GetFieldName(), "Population");
    list.clear();
    EXPECT_THROW(set->GetFieldList(list, "Name;Town"), EDSError);
}

TEST(DataSet, LocateOptionsTable)
{
    auto set = MakeTowns();
    struct Case
    {
        const char* Fields;
        // One value for a single field, or an array with one value per field when the names are
        // joined by semicolons.
        Variant Key;
        TLocateOptions Options;
        bool Found;
        Integer RecNo;  // after the search (unchanged from 2 when not found)
    };
    // Without options the whole value must match, case included. A partial key must be the start
    // of the stored text, so a key longer than the name fails, while "52" matches the number 52000
    // by its text. The string "3" finds Id 3, and "x", which is no number, gives false and no
    // exception. With two fields both values must sit in the same record: 2 and the name of record
    // 1 find nothing.
    const Case cases[] = {
        {"Name", "Котлас"_cp, {}, true, 3},
        {"Name", "котлас"_cp, {}, false, 2},
        {"Name", "котлас"_cp, {loCaseInsensitive}, true, 3},
        {"Name", "Сан"_cp, {}, false, 2},
        {"Name", "Сан"_cp, {loPartialKey}, true, 4},
        {"Name", "сЕВ"_cp, {loPartialKey, loCaseInsensitive}, true, 2},
        {"Name", "Северодвинск и"_cp, {loPartialKey, loCaseInsensitive}, false, 2},
        {"Name", Null(), {}, true, 5},
        {"Id", 4, {}, true, 4},
        {"Id", "3", {}, true, 3},
        {"Id", "x", {}, false, 2},
        {"Population", "52", {loPartialKey}, true, 3},
        {"Id;Name", VarArrayOf({1, "Архангельск"_cp}), {}, true, 1},
        {"Id;Name", VarArrayOf({2, "Архангельск"_cp}), {}, false, 2},
    };
    for (const Case& c : cases) {
        // Each case starts from record 2, so a failed search shows as an unmoved cursor. Finding
        // record 1 from here also proves that the search covers records before the cursor.
        set->SetRecNo(2);
        EXPECT_EQ(set->Locate(c.Fields, c.Key, c.Options), c.Found) << c.Fields << " " << VarToStr(c.Key);
        EXPECT_EQ(set->GetRecNo(), c.RecNo) << c.Fields << " " << VarToStr(c.Key);
    }
    EXPECT_THROW(set->Locate("Town", "x", {}), EDSError);
}

TEST(DataSet, BookmarksLeadBack)
{
    auto set = MakeTowns();
    set->SetRecNo(4);
    const TBookmark fourth = set->GetBookmark();
    set->First();
    const TBookmark first = set->GetBookmark();
    EXPECT_TRUE(set->BookmarkValid(fourth));
    // Only the sign of the comparison is checked; it follows the order of the records.
    EXPECT_LT(set->CompareBookmarks(first, fourth), 0);
    EXPECT_GT(set->CompareBookmarks(fourth, first), 0);
    EXPECT_EQ(set->CompareBookmarks(fourth, fourth), 0);
    set->GotoBookmark(fourth);
    EXPECT_EQ(set->GetRecNo(), 4);
    // A bad bookmark gets a plain false here, while going to it raises, so callers unsure of a
    // bookmark ask first.
    EXPECT_FALSE(set->BookmarkValid("junk"));
    EXPECT_THROW(set->GotoBookmark("junk"), EDSError);
    set->EmptyTable();
    EXPECT_FALSE(set->BookmarkValid(fourth)) << "a bookmark of a removed record leads nowhere";
}

TEST(DataSet, FieldTextsWidthsAndAlignment)
{
    auto set = MakeTowns();
    TField* name = set->FieldByName("Name");
    TField* population = set->FieldByName("Population");
    // With no width set, the display width is the size of 20 given to AddField.
    EXPECT_EQ(name->GetDisplayWidth(), 20);
    EXPECT_EQ(name->GetAlignment(), taLeftJustify);
    EXPECT_EQ(population->GetAlignment(), taRightJustify);
    population->SetDisplayWidth(7);
    EXPECT_EQ(population->GetDisplayWidth(), 7);
    EXPECT_EQ(population->GetDisplayText(), "301199");
    EXPECT_EQ(population->GetAsString(), "301199");
    EXPECT_EQ(VarType(population->GetAsVariant()), varInteger);
    EXPECT_EQ(name->GetDisplayText(), "Архангельск"_cp);
    // The handler supplies the display text and the edit text, told apart by displayText. It reads
    // GetAsString, because GetDisplayText would call the handler again without end.
    name->OnGetText = [](TField* sender, AnsiString& text, bool displayText) {
        text = (displayText ? "> " : "") + sender->GetAsString();
    };
    EXPECT_EQ(name->GetDisplayText(), "> "_cp + "Архангельск"_cp);
    EXPECT_EQ(name->GetText(false), "Архангельск"_cp);
    set->Last();
    EXPECT_TRUE(name->IsNull());
    EXPECT_EQ(name->GetAsString(), "");
    EXPECT_EQ(population->GetAsInteger(), 0);
}

TEST(DataLink, BufferFollowsTheCursorAndReadsRows)
{
    auto set = MakeTowns();
    TDataSource source(nullptr);
    source.SetDataSet(set.get());
    RecordingLink link;
    // With three rows the link holds records 1 to 3, the current one in row 0.
    link.SetBufferCount(3);
    link.SetDataSource(&source);
    EXPECT_TRUE(link.GetActive());
    EXPECT_EQ(link.Heard, "A");
    EXPECT_EQ(link.GetRecordCount(), 3);
    EXPECT_EQ(link.GetActiveRecord(), 0);

    // Stepping inside the rows does not scroll; past the last row scrolls by one.
    link.Heard.clear();
    set->Next();
    set->Next();
    EXPECT_EQ(link.GetActiveRecord(), 2);
    set->Next();
    EXPECT_EQ(link.GetActiveRecord(), 2);
    // The third Next goes to record 4, beyond the rows 1 to 3, so they shift by one to 2 to 4. The
    // first row is then record index 1 and the current record stays in row 2.
    EXPECT_EQ(link.FirstRecord(), 1);
    EXPECT_EQ(link.Heard, "S0S0S1");

    // Reading another row and going back to the current one.
    TField* id = set->FieldByName("Id");
    // Selecting a row redirects field reads without moving the cursor: row 0 holds record 2. The
    // active row must be put back afterwards, or fields go on reading the wrong record.
    link.SetActiveRecord(0);
    EXPECT_EQ(id->GetAsInteger(), 2);
    link.SetActiveRecord(2);
    EXPECT_EQ(id->GetAsInteger(), 4);

    // A jump centres the current record; the rows stay full at the end.
    link.Heard.clear();
    // Centring record 5 would need a sixth record, so the rows become 3 to 5 and the current one
    // is in row 2. Record 3 can be centred: rows 2 to 4, current row 1.
    set->Locate("Id", 5, {});
    EXPECT_EQ(link.Heard, "C");
    EXPECT_EQ(link.GetActiveRecord(), 2);
    EXPECT_EQ(link.GetRecordCount(), 3);
    set->Locate("Id", 3, {});
    EXPECT_EQ(link.FirstRecord(), 1);
    EXPECT_EQ(link.GetActiveRecord(), 1);

    // A larger buffer than the records: every record, the count says how many rows hold one.
    link.SetBufferCount(10);
    EXPECT_EQ(link.GetRecordCount(), 5);
    EXPECT_EQ(link.GetActiveRecord(), 2);
}

TEST(DataLink, ControlsDisabledHearOneChangeAtTheEnd)
{
    auto set = MakeTowns();
    TDataSource source(nullptr);
    source.SetDataSet(set.get());
    RecordingLink link;
    link.SetDataSource(&source);
    link.Heard.clear();
    // The calls nest, so two disables need two enables. The first enable stays silent, and the
    // second reports both moves as a single C.
    set->DisableControls();
    set->DisableControls();
    set->Next();
    set->Last();
    set->EnableControls();
    EXPECT_EQ(link.Heard, "");
    set->EnableControls();
    EXPECT_EQ(link.Heard, "C");
    link.Heard.clear();
    set->DisableControls();
    set->EnableControls();
    EXPECT_EQ(link.Heard, "") << "nothing happened, nothing told";
}

TEST(DataLink, ActiveFollowsSourceAndDataSet)
{
    auto set = MakeTowns();
    // The source is on the heap so that the test can destroy it before the link.
    auto source = std::make_unique<TDataSource>(nullptr);
    RecordingLink link;
    link.SetDataSource(source.get());
    EXPECT_FALSE(link.GetActive());
    source->SetDataSet(set.get());
    EXPECT_TRUE(link.GetActive());
    set->Close();
    EXPECT_FALSE(link.GetActive());
    EXPECT_EQ(link.GetRecordCount(), 0);
    set->Open();
    source->SetEnabled(false);
    EXPECT_FALSE(link.GetActive());
    source->SetEnabled(true);
    // One A each for attaching the set, Close, Open, disabling and enabling the source. Attaching
    // the link to a source without a set told nothing.
    EXPECT_EQ(link.Heard, "AAAAA");
    // A data set that goes takes the link down; a source that goes leaves the link without one.
    set.reset();
    EXPECT_FALSE(link.GetActive());
    EXPECT_EQ(source->GetDataSet(), nullptr);
    source.reset();
    EXPECT_EQ(link.GetDataSource(), nullptr);
}

TEST(DataSet, UnsequencedSetHasNoRecNo)
{
    auto set = MakeTowns();
    set->SetSequenced(false);
    set->Next();
    EXPECT_FALSE(set->IsSequenced());
    // Moving and reading still work without record numbers. An empty set answers -1 as well, so
    // this value alone does not mean that there are no records.
    EXPECT_EQ(set->GetRecNo(), -1);
    EXPECT_EQ(set->FieldByName("Id")->GetAsInteger(), 2);
}
} // namespace
