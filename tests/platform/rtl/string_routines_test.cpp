/*
 * Checks the free string functions: trimming, searching, cutting, replacing, quoting and a few
 * small helpers. Positions count from 1, and 0 means not found. The tables concentrate on edges
 * such as empty text, indices outside the string and counts that are too large or negative, where
 * similar functions answer differently.
 */
#include "platform/rtl/string_routines.h"

#include <gtest/gtest.h>

TEST(StringRoutines, TrimRemovesBlanksAndControlCharacters)
{
    struct Case { std::string_view in; const char* both; const char* left; const char* right; };
    // Everything up to and including the space is stripped, so \x01 goes as well, while the blank
    // inside "a b" stays.
    const Case cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\t\r\n x\x01", "x", "x\x01", "\t\r\n x"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.in), c.both);
        EXPECT_EQ(TrimLeft(c.in), c.left);
        EXPECT_EQ(TrimRight(c.in), c.right);
    }
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // a no-break space is above ' ' and stays
}

TEST(StringRoutines, PosCountsFromOneAndAnswersZeroWhenAbsent)
{
    EXPECT_EQ(Pos("lo", "hello lo"), 4);
    EXPECT_EQ(Pos("x", "hello"), 0);
    EXPECT_EQ(Pos("", "hello"), 0);
    EXPECT_EQ(Pos("hello!", "hello"), 0);
    EXPECT_EQ(AnsiPos("ёж"_cp, "ели ёж"_cp), 5);
    // The search starts at 5, but the answer still counts from the start of the whole string. A
    // start of 0 is not moved up to 1: it finds nothing.
    EXPECT_EQ(PosEx("lo", "hello lo", 5), 7);
    EXPECT_EQ(PosEx("lo", "hello lo", 4), 4);
    EXPECT_EQ(PosEx("lo", "hello lo", 0), 0);
    EXPECT_EQ(PosEx("lo", "hello lo", 99), 0);
}

TEST(StringRoutines, CopyDeleteInsertClampLikeTheRuntime)
{
    struct CopyCase { int index; int count; const char* expected; };
    // An index below 1 is taken as 1 with the count unchanged, so {0, 2} gives "ab"; a count
    // beyond the end is cut off.
    const CopyCase copies[] = {
        {1, 3, "abc"}, {2, 2, "bc"}, {4, 99, "def"}, {0, 2, "ab"}, {-5, 1, "a"},
        {7, 1, ""},    {6, 1, "f"},  {2, 0, ""},     {2, -1, ""},
    };
    for (const CopyCase& c : copies)
        EXPECT_EQ(Copy("abcdef", c.index, c.count), c.expected) << c.index << "," << c.count;

    struct DeleteCase { int index; int count; const char* expected; };
    // Unlike Copy, Delete does nothing when the index is below 1.
    const DeleteCase deletes[] = {
        {2, 2, "adef"}, {5, 99, "abcd"}, {0, 2, "abcdef"}, {7, 1, "abcdef"}, {1, 0, "abcdef"},
    };
    for (const DeleteCase& c : deletes) {
        AnsiString s = "abcdef";
        Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.expected) << c.index << "," << c.count;
    }

    struct InsertCase { int index; const char* expected; };
    // Insert clamps at both ends: 99 appends and -3 puts the text in front.
    const InsertCase inserts[] = {{1, "XYabc"}, {2, "aXYbc"}, {4, "abcXY"}, {99, "abcXY"}, {-3, "XYabc"}};
    for (const InsertCase& c : inserts) {
        AnsiString s = "abc";
        Insert("XY", s, c.index);
        EXPECT_EQ(s, c.expected) << c.index;
    }
}

TEST(StringRoutines, StringReplaceHonoursItsFlags)
{
    using enum TReplaceFlag;
    EXPECT_EQ(StringReplace("a b c", " ", "%20", {rfReplaceAll}), "a%20b%20c");
    EXPECT_EQ(StringReplace("a b c", " ", "%20", {}), "a%20b c");
    EXPECT_EQ(StringReplace("Кот кОТ кот"_cp, "кот"_cp, "пёс"_cp, {rfReplaceAll, rfIgnoreCase}),
              "пёс пёс пёс"_cp);
    EXPECT_EQ(StringReplace("Кот кОТ кот"_cp, "кот"_cp, "пёс"_cp, {rfReplaceAll}), "Кот кОТ пёс"_cp);
    // The first two letters become "a" and the search goes on at the third, giving "aa"; scanning
    // the result again would shrink it to "a".
    EXPECT_EQ(StringReplace("aaa", "aa", "a", {rfReplaceAll}), "aa");  // no rescanning of the output
    EXPECT_EQ(StringReplace("abc", "", "x", {rfReplaceAll}), "abc");
}

TEST(StringRoutines, QuotingRoundTrips)
{
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
    EXPECT_EQ(AnsiDequotedStr("'it''s'", '\''), "it's");
    EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
    EXPECT_EQ(AnsiDequotedStr("''", '\''), "''");  // an empty quoted text gives the input back

    AnsiString src = "'one''s' rest";
    // The quoted part is also removed from src, so the caller can go on with the rest. Text that
    // does not begin with the quote is left as it was.
    EXPECT_EQ(AnsiExtractQuotedStr(src, '\''), "one's");
    EXPECT_EQ(src, " rest");
    src = "'never closed";
    EXPECT_EQ(AnsiExtractQuotedStr(src, '\''), "never closed");
    EXPECT_EQ(src, "");
    src = "no quote";
    EXPECT_EQ(AnsiExtractQuotedStr(src, '\''), "");
    EXPECT_EQ(src, "no quote");
}

TEST(StringRoutines, SmallHelpers)
{
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', -1), "");
    EXPECT_EQ(lstrlenA("abc"), 3);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    // Any character of the first argument counts, and the last hit wins: the slash at 7, not the
    // backslash at 3.
    EXPECT_EQ(LastDelimiter("\\/", "c:\\dir/file.txt"), 7);
    EXPECT_EQ(LastDelimiter(".", "noext"), 0);
    EXPECT_TRUE(IsDelimiter(",;", "a,b", 2));
    EXPECT_FALSE(IsDelimiter(",;", "a,b", 3));
    // Index 4 is past the end of a string of three, which must answer false.
    EXPECT_FALSE(IsDelimiter(",;", "a,b", 4));
    EXPECT_EQ(ByteType("ёж"_cp, 1), mbSingleByte);
    const char text[] = "ab";
    EXPECT_EQ(CharNext(text), text + 1);
    EXPECT_EQ(CharNext(text + 2), text + 2);  // never past the terminator
}
