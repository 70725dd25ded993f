/*
 * Checks the string list: sorted order and duplicates, positional edits, name and value lines,
 * delimited and line-break text, change events, attached objects and files. Fill adds strings one
 * at a time through the abstract interface, and Lines takes a snapshot that can be compared in one
 * expectation. Settings such as sorting, case and delimiter are made before the calls they
 * influence, because adding, searching and parsing use the values in force at that moment. The
 * last test drives a list and a plain vector through the same pseudo-random edits and expects them
 * to agree.
 */
#include "platform/rtl/string_list.h"

#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/streams.h"
#include "tests/platform/rtl/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// Copies the strings out by index, so a mismatch shows the whole contents rather than one element.
std::vector<AnsiString> Lines(const TStrings& strings)
{
    std::vector<AnsiString> result;
    for (Integer i = 0; i < strings.Count(); ++i)
        result.push_back(strings[i]);
    return result;
}

// Goes through Add, so a sorted list places each string itself and applies its duplicates rule.
// What the list already holds stays.
void Fill(TStrings& strings, const std::vector<AnsiString>& lines)
{
    for (const AnsiString& line : lines)
        strings.Add(line);
}

// Counts its live instances in an integer of the caller, which must outlive them. The destructor
// is virtual, so deleting through a TObject pointer lowers the count too.
class Counted : public TObject
{
public:
    explicit Counted(int& live) : FLive(live) { ++FLive; }
    ~Counted() override { --FLive; }

private:
    int& FLive;
};
} // namespace

TEST(StringList, SortedListKeepsCollationOrderIgnoringCase)
{
    TStringList list;
    list.SetSorted(true);
    Fill(list, {"банан"_cp, "Апельсин"_cp, "яблоко"_cp, "абрикос"_cp, "Zebra", "apple"});
    // Latin before Cyrillic, case ignored.
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"apple", "Zebra", "абрикос"_cp, "Апельсин"_cp, "банан"_cp,
                                                    "яблоко"_cp}));
    EXPECT_EQ(list.IndexOf("БАНАН"_cp), 4);
    EXPECT_EQ(list.IndexOf("груша"_cp), -1);

    Integer index = -1;
    // On success the index is that of the match: "Zebra" follows "apple" at 1.
    EXPECT_TRUE(list.Find("ZEBRA", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find("вишня"_cp, index));
    EXPECT_EQ(index, 5); // where it would go: after банан, before яблоко
}

TEST(StringList, DuplicatesOfASortedList)
{
    struct Case
    {
        TDuplicates duplicates;
        bool caseSensitive;
        Integer expectedCount;
        bool raises;
    };
    const Case cases[] = {
        {dupIgnore, false, 2, false},
        {dupAccept, false, 3, false},
        {dupError, false, 2, true},
        {dupError, true, 3, false}, // "ABC" and "abc" differ when case counts
    };
    for (const Case& c : cases) {
        // A fresh list for each row, with case and duplicates settled before anything is added,
        // since the outcome of the third Add depends on both.
        TStringList list;
        list.SetCaseSensitive(c.caseSensitive);
        list.SetDuplicates(c.duplicates);
        list.SetSorted(true);
        list.Add("abc");
        list.Add("xyz");
        if (c.raises) {
            try {
                // The refused string must not be stored: the count checked after the branches is
                // still 2.
                list.Add("ABC");
                ADD_FAILURE() << "no error for duplicates " << c.duplicates;
            } catch (const EStringListError& e) {
                EXPECT_EQ(e.Message(), "Список строк не допускает повторов"_cp);
            }
        } else {
            const Integer index = list.Add("ABC");
            EXPECT_EQ(list.Strings(index).size(), 3u);
            if (c.duplicates == dupIgnore) {
                EXPECT_EQ(list.Strings(index), "abc") << "the existing string's index";
            }
        }
        EXPECT_EQ(list.Count(), c.expectedCount) << "duplicates " << c.duplicates;
    }
}

TEST(StringList, DuplicatesAreAcceptedWhenUnsorted)
{
    TStringList list;
    // The rule has no effect on an unsorted list, so the second "a" goes in without an error.
    list.SetDuplicates(dupError);
    list.Add("a");
    list.Add("a");
    EXPECT_EQ(list.Count(), 2);
    // Turning sorting on later keeps both and sorts them.
    list.Add("B");
    list.Add("A");
    // Ignoring case, "a", "a" and "A" are equal and fill places 0 to 2, which leaves "B" at 3.
    list.SetSorted(true);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list[3], "B");
    EXPECT_EQ(list.IndexOf("A"), 0) << "equal strings come first in a search";
}

TEST(StringList, SortedListRefusesPositionalChanges)
{
    TStringList list;
    list.SetSorted(true);
    list.Add("b");
    list.Add("c");
    // The unary plus turns each captureless lambda into a plain function pointer; without it the
    // three would have different types and the braced list could not be deduced.
    for (auto action : {+[](TStringList& l) { l.Insert(0, "a"); }, +[](TStringList& l) { l.Put(0, "c"); },
                        +[](TStringList& l) { l.Move(0, 1); }}) {
        try {
            action(list);
            ADD_FAILURE() << "no error";
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), "Операция недопустима для упорядоченного списка"_cp);
        }
    }
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"b", "c"}));
}

TEST(StringList, CaseSensitiveResortsAndSearchesExactly)
{
    TStringList list;
    // Case is still ignored while filling, so "b" and "B" count as equal, and accepting duplicates
    // keeps all four strings.
    list.SetDuplicates(dupAccept);
    list.SetSorted(true);
    Fill(list, {"b", "B", "a", "A"});
    // The new rule orders the strings differently, so the list has to be sorted again; a search by
    // the new rule over the old order could miss a string.
    list.SetCaseSensitive(true);
    Integer index;
    ASSERT_TRUE(list.Find("B", index));
    EXPECT_EQ(list[index], "B");
    ASSERT_TRUE(list.Find("a", index));
    EXPECT_EQ(list[index], "a");
    // Strictly ascending, not merely in order: with case counted no two of the four strings are
    // equal.
    for (Integer i = 1; i < list.Count(); ++i)
        EXPECT_LT(AnsiCompareStr(list[i - 1], list[i]), 0) << "at " << i;
}

TEST(StringList, BadIndicesRaiseWithTheIndex)
{
    TStringList list;
    Fill(list, {"a", "b"});
    try {
        // Two strings give valid indices 0 and 1, so 2 is the first bad one, and the message must
        // carry it.
        list.Strings(2);
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "Индекс списка вне допустимых пределов (2)"_cp);
    }
    EXPECT_THROW(list.Delete(-1), EStringListError);
    // Inserting at 2 would append, so for Insert the first bad index is 3.
    EXPECT_THROW(list.Insert(3, "x"), EStringListError);
    EXPECT_THROW(list.Objects(5), EStringListError);
    EXPECT_THROW(list.Exchange(0, 2), EStringListError);
    EXPECT_THROW(list.Move(0, 2), EStringListError);
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"a", "b"}));
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    Fill(list, {"Регион=78"_cp, "Path=base\\78\\", "plain", "Empty=", "Key=a=b"});
    EXPECT_EQ(list.Names(0), "Регион"_cp);
    // Without a separator a line has neither name nor value: both come back empty, and IndexOfName
    // does not find it.
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Values("РЕГИОН"_cp), "78"); // names compare ignoring case
    EXPECT_EQ(list.Values("Path"), "base\\78\\");
    EXPECT_EQ(list.Values("Key"), "a=b"); // the first separator splits
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.IndexOfName("empty"), 3);
    EXPECT_EQ(list.IndexOfName("plain"), -1);

    // An existing name has its line replaced in place, while an unknown one is appended at the
    // end.
    list.SetValue("Path", "html\\");
    list.SetValue("New", "1");
    list.SetValue("Key", ""); // an empty value removes the line
    EXPECT_EQ(Lines(list),
              (std::vector<AnsiString>{"Регион=78"_cp, "Path=html\\", "plain", "Empty=", "New=1"}));
    // Only the part after the separator changes; the name stays.
    list.SetValueFromIndex(0, "29");
    EXPECT_EQ(list[0], "Регион=29"_cp);

    // The separator is a property of the list, so from here lines split at ':' instead of '='.
    list.SetNameValueSeparator(':');
    list.Add("host:port");
    EXPECT_EQ(list.Values("host"), "port");
}

TEST(StringList, CommaTextQuotesWhatWouldNotSurviveAndReadsItBack)
{
    struct Case
    {
        std::vector<AnsiString> lines;
        AnsiString text;
    };
    // A lone empty string is written as a pair of quotes, because an empty text already means a
    // list with no strings. With two strings the comma shows the empty one, as in ",a" and "a,". A
    // quote inside a string is doubled.
    const std::vector<Case> cases = {
        {{"a", "b", "c"}, "a,b,c"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y"}, "\"x,y\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{""}, "\"\""},
        {{"", "a"}, ",a"},
        {{"a", ""}, "a,"},
        {{}, ""},
        {{"tab\there"}, "\"tab\there\""},
        {{"Москва"_cp, "Санкт Петербург"_cp},
         "Москва,\"Санкт Петербург\""_cp}, // upper-half bytes need no quotes
    };
    for (const Case& c : cases) {
        TStringList list;
        Fill(list, c.lines);
        // Checked in both directions, so writer and reader cannot drift apart unnoticed.
        EXPECT_EQ(list.CommaText(), c.text);
        TStringList back;
        back.SetCommaText(c.text);
        EXPECT_EQ(Lines(back), c.lines) << "reading " << c.text;
    }
}

TEST(StringList, CommaTextParsingSplitsAtBlanksOutsideQuotes)
{
    struct Case
    {
        AnsiString text;
        std::vector<AnsiString> lines;
    };
    // Blanks around a comma belong to that one separator, while blanks alone also separate. A
    // closing quote ends its string, so "tail" starts another. A missing closing quote takes the
    // rest of the text, and two commas enclose three empty strings.
    const std::vector<Case> cases = {
        {"a b", {"a", "b"}},           {"  a ,  b  ", {"a", "b"}},
        {"\"a, b\" c", {"a, b", "c"}}, {"\"unterminated", {"unterminated"}},
        {"\"q\"tail", {"q", "tail"}},  {",,", {"", "", ""}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << "reading " << c.text;
    }
}

TEST(StringList, DelimitedTextUsesTheListsDelimiterAndQuote)
{
    TStringList list;
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    Fill(list, {"a", "b;c", "it's", "d,e"});
    // What needs quoting depends on the delimiter and quote in use: "b;c" and "it's" need it here,
    // "d,e" does not. CommaText uses the comma and double quote whatever the list is set to, so
    // there it is the other way round.
    EXPECT_EQ(list.DelimitedText(), "a;'b;c';'it''s';d,e");
    EXPECT_EQ(list.CommaText(), "a,b;c,it's,\"d,e\"");
    TStringList back;
    // Setting the text parses it at once, so the delimiter and quote must be in place first.
    back.SetDelimiter(';');
    back.SetQuoteChar('\'');
    back.SetDelimitedText(list.DelimitedText());
    EXPECT_TRUE(back.Equals(list));
    EXPECT_EQ(back.Delimiter(), ';') << "CommaText must not change the delimiter";
}

TEST(StringList, TextEndsEveryLineWithCrLfAndReadsAnyLineBreak)
{
    TStringList list;
    Fill(list, {"one", "", "три"_cp});
    EXPECT_EQ(list.Text(), "one\r\n\r\nтри\r\n"_cp);

    struct Case
    {
        AnsiString text;
        std::vector<AnsiString> lines;
    };
    // CR, LF and CRLF each end one line, and CRLF is never counted twice: "a\r\r\nb" is CR
    // followed by CRLF, which gives one empty line between. A final break opens no further line,
    // so "a" and "a\r\n" read the same.
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
    };
    for (const Case& c : cases) {
        TStringList back;
        back.SetText(c.text);
        EXPECT_EQ(Lines(back), c.lines) << "text " << testing::PrintToString(c.text);
    }
}

TEST(StringList, ChangeEventsFireAroundEachChangeOrOnceAroundAnUpdate)
{
    TStringList list;
    std::string log;
    // The log gets '<' before a change and '>' after it, so its text shows both how many events
    // fired and in what order.
    list.OnChanging = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        log += '<';
    };
    list.OnChange = [&](TObject*) { log += '>'; };
    list.Add("a");
    list.Delete(0);
    EXPECT_EQ(log, "<><>");

    log.clear();
    // Updates nest: the outermost BeginUpdate fires OnChanging, and OnChange waits for the
    // EndUpdate that matches it.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("a");
    list.Add("b");
    list.EndUpdate();
    EXPECT_EQ(log, "<");
    list.EndUpdate();
    EXPECT_EQ(log, "<>");

    log.clear();
    list.SetText("x\ny"); // a bulk change is one update
    EXPECT_EQ(log, "<>");
    // If the nesting count dropped below zero here, the Add that follows would not get its usual
    // pair of events.
    list.EndUpdate(); // an unpaired EndUpdate changes nothing
    list.Add("z");
    EXPECT_EQ(log, "<><>");
}

TEST(StringList, EditingCarriesObjectsAlong)
{
    TStringList list;
    list.AddIntegerObject("one", 1);
    list.AddIntegerObject("two", 2);
    list.AddIntegerObject("three", 3);
    // Moving 0 to 2 gives two, three, one; exchanging 0 and 1 then gives three, two, one.
    list.Move(0, 2);
    list.Exchange(0, 1);
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"three", "two", "one"}));
    EXPECT_EQ(list.IntegerObject(0), 3);
    EXPECT_EQ(list.IntegerObject(1), 2);
    EXPECT_EQ(list.IntegerObject(2), 1);
    EXPECT_EQ(list.IndexOfObject(ObjectFromInteger(2)), 1);

    // The callback receives positions, not strings, so it can order by the attached numbers: 1-3
    // is negative, which puts "one" before "three".
    list.CustomSort(
        [](TStringList* l, Integer a, Integer b) { return int(l->IntegerObject(a) - l->IntegerObject(b)); });
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"one", "two", "three"}));
    list.Sort();
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"one", "three", "two"}));
    EXPECT_EQ(list.IntegerObject(1), 3);

    TStringList copy;
    copy.Add("old");
    copy.SetStrings(list);
    // The number of strings to add must be fixed beforehand, or the loop would chase its own
    // additions; three become six.
    copy.AddStrings(copy); // adding a list to itself doubles it once
    EXPECT_EQ(Lines(copy), (std::vector<AnsiString>{"one", "three", "two", "one", "three", "two"}));
    EXPECT_EQ(copy.IntegerObject(4), 3);
    EXPECT_FALSE(copy.Equals(list));
}

TEST(StringList, OwnedObjectsAreFreedWithTheirStrings)
{
    int live = 0;
    {
        TStringList list(/*ownsObjects=*/true);
        list.AddObject("a", new Counted(live));
        list.AddObject("b", new Counted(live));
        list.AddObject("c", new Counted(live));
        // An owning list deletes the object along with its string, so three live objects become
        // two.
        list.Delete(1);
        EXPECT_EQ(live, 2);
        list.Clear();
        EXPECT_EQ(live, 0);
        // Left in the list on purpose, so that the list's destructor has to free it.
        list.AddObject("d", new Counted(live));
    }
    EXPECT_EQ(live, 0);

    // Lives on the stack and raises the count to 1; a list that does not own its objects must
    // leave it alone when destroyed.
    Counted kept(live);
    {
        TStringList borrowing;
        borrowing.AddObject("k", &kept);
    }
    EXPECT_EQ(live, 1);
}

TEST(StringList, FilesHoldTheTextAsItIs)
{
    ScratchFolder folder;
    TStringList list;
    Fill(list, {"Организация"_cp, "line two"});
    const AnsiString name = folder / "список.txt"_cp;
    list.SaveToFile(name);
    // The name is UTF-8 on disk; the contents stay CP1251.
    EXPECT_EQ(folder.Get("список.txt"), "Организация"_cp + "\r\nline two\r\n");

    TStringList back;
    // Must be gone after the load, which replaces the contents instead of adding to them.
    back.Add("replaced");
    back.LoadFromFile(name);
    EXPECT_TRUE(back.Equals(list));

    // From a stream, the rest from its position.
    TStringStream stream("skip\nkept\r\nlast");
    // "skip" and its line feed take five bytes, so reading starts at "kept".
    stream.SetPosition(5);
    back.LoadFromStream(&stream);
    EXPECT_EQ(Lines(back), (std::vector<AnsiString>{"kept", "last"}));

    TStringStream out;
    // "last" had no line break when read but gets one when written.
    back.SaveToStream(&out);
    EXPECT_EQ(out.DataString(), "kept\r\nlast\r\n");

    try {
        // The file cannot be opened, and the strings from before must survive, as the last check
        // confirms.
        back.LoadFromFile(folder / "missing.txt");
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(),
                  "Не удалось открыть файл «"_cp + folder.Path() + "missing.txt». Файл или папка не найдены"_cp);
    }
    EXPECT_EQ(Lines(back), (std::vector<AnsiString>{"kept", "last"}));
}

// Inserts, deletes and moves in any order keep strings and objects together, as a plain vector of
// pairs would.
TEST(StringList, MixedEditsMatchAPlainVector)
{
    TStringList list;
    std::vector<std::pair<AnsiString, Integer>> model;
    // A fixed seed gives the same edits on every run, so a failure can be repeated.
    std::uint32_t seed = 7;
    const auto next = [&](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of a generator modulo 2^32 repeat after short periods, so they are shifted
        // out before the remainder is taken.
        return Integer((seed >> 8) % bound);
    };
    for (int step = 0; step < 2000; ++step) {
        const Integer count = Integer(model.size());
        // An empty list allows only an insertion; a bound of 0 would also divide by zero in next.
        // Two of the five choices insert and one deletes, so the list tends to grow.
        const Integer op = count == 0 ? 0 : next(5);
        if (op <= 1) {
            // One more than the last index is allowed and means appending.
            const Integer at = next(std::uint32_t(count + 1));
            const AnsiString s = "s" + std::to_string(step);
            list.InsertObject(at, s, ObjectFromInteger(step));
            model.insert(model.begin() + at, {s, step});
        } else if (op == 2) {
            const Integer at = next(std::uint32_t(count));
            list.Delete(at);
            model.erase(model.begin() + at);
        } else if (op == 3) {
            const Integer from = next(std::uint32_t(count));
            const Integer to = next(std::uint32_t(count));
            list.Move(from, to);
            // Copied before the erase shifts the elements. The target counts in the list with the
            // item already taken out: moving 0 to 2 in a, b, c gives b, c, a.
            auto item = model[std::size_t(from)];
            model.erase(model.begin() + from);
            model.insert(model.begin() + to, item);
        } else {
            const Integer a = next(std::uint32_t(count));
            const Integer b = next(std::uint32_t(count));
            list.Exchange(a, b);
            std::swap(model[std::size_t(a)], model[std::size_t(b)]);
        }
    }
    ASSERT_EQ(list.Count(), Integer(model.size()));
    for (Integer i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.Strings(i), model[std::size_t(i)].first);
        EXPECT_EQ(list.IntegerObject(i), model[std::size_t(i)].second);
    }
    list.Sort();
    // A step adds at most one string and names it after its own number, so no two are equal and
    // the unstable std::sort has only one possible result.
    std::sort(model.begin(), model.end(), [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
    for (Integer i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.IntegerObject(i), model[std::size_t(i)].second);
}
