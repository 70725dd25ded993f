/*
 * Tests mask matching by itself, then folder listings through FindFirst, FindNext and FindClose. A
 * listing keeps its state in a TSearchRec: FindFirst fills it with the first match, FindNext moves
 * it on, and FindClose ends it. Both search calls return 0 while there is a match and a code
 * otherwise: 2 for no match, 3 for a missing folder, 18 at the end.
 */
#include "platform/rtl/find_files.h"

#include "tests/platform/rtl/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

namespace {
// Runs one listing to its end and returns the names in the order delivered. FindFirst has already
// produced a match, so the name is stored before FindNext is called; swapping the two would lose
// the first one.
std::vector<AnsiString> Find(const AnsiString& pathWithMask, int attr)
{
    std::vector<AnsiString> names;
    TSearchRec rec;
    int result = FindFirst(pathWithMask, attr, rec);
    while (result == 0) {
        names.push_back(rec.Name);
        result = FindNext(rec);
    }
    // An empty listing is "no such file"; the end of a listing is "no more files".
    EXPECT_EQ(result, names.empty() ? 2 : 18);
    FindClose(rec);
    return names;
}
} // namespace

TEST(FindFiles, MaskMatching)
{
    struct Case
    {
        const char* name;
        const char* mask;
        bool matches;
    };
    // A mask ending in ".*" also accepts a name without a dot, so "org" matches "org.*". For
    // "abcbc" against "a*bc" the star must grow past the first "bc" and leave the second for the
    // rest of the mask.
    const Case cases[] = {
        {"org.dat", "*.dat", true},
        {"org.DAT", "*.dat", false},
        {"org.dat", "org.dat", true},
        {"org.dat", "o?g.*", true},
        {"org", "org.*", true},
        {"org", "*.*", true},
        {"a.b.c", "*.*", true},
        {"abc", "a*c", true},
        {"ac", "a*c", true},
        {"ab", "a*c", false},
        {"abcbc", "a*bc", true},
        {"abc", "???", true},
        {"ab", "???", false},
        {"", "*", true},
        {"x", "", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false}, // no exponential backtracking
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

TEST(FindFiles, ListsMatchesByNameWithAttributesDecidingWhatShows)
{
    ScratchFolder folder;
    folder.Put("b.txt", "bb");
    folder.Put("a.txt", "a");
    folder.Put("c.TXT", "");
    folder.Put("noext", "");
    folder.Put(".hidden", "");
    folder.Put("Регион 78.txt", "78");
    ASSERT_EQ(::mkdir((folder.Path() + "sub").c_str(), 0777), 0);

    struct Case
    {
        AnsiString mask;
        int attr;
        std::vector<AnsiString> expected;
    };
    const AnsiString region = "Регион 78.txt"_cp;
    const AnsiString regionMask = "Регион*"_cp;
    // Plain files show whatever attr is; faDirectory adds folders, "." and ".." included, and
    // hidden files need faAnyFile. The vectors compare in order, so sorting is checked too:
    // capitals and small letters by byte value, Cyrillic after Latin.
    const std::vector<Case> cases = {
        {"*.txt", 0, {"a.txt", "b.txt", region}},
        {"*.*", faArchive, {"a.txt", "b.txt", "c.TXT", "noext", region}},
        {"*", faDirectory, {".", "..", "a.txt", "b.txt", "c.TXT", "noext", "sub", region}},
        {"*", faAnyFile, {".", "..", ".hidden", "a.txt", "b.txt", "c.TXT", "noext", "sub", region}},
        {"?.txt", faAnyFile, {"a.txt", "b.txt"}},
        {regionMask, 0, {region}},
        {"sub", 0, {}}, // a folder is not listed without faDirectory
    };
    for (const Case& c : cases) {
        // Path() ends in a separator, which the second check below cuts off so that a backslash
        // can take its place.
        EXPECT_EQ(Find(folder / c.mask, c.attr), c.expected) << c.mask << " attr " << c.attr;
        // The same with the system's backslashes.
        EXPECT_EQ(Find(folder.Path().substr(0, folder.Path().size() - 1) + "\\" + c.mask, c.attr), c.expected)
            << c.mask;
    }
}

TEST(FindFiles, RecordHoldsSizeAttributesAndTime)
{
    ScratchFolder folder;
    folder.Put("data.bin", std::string(300, 'x'));
    ASSERT_EQ(::mkdir((folder.Path() + "dir").c_str(), 0777), 0);
    TSearchRec rec;
    ASSERT_EQ(FindFirst(folder / "data.bin", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, "data.bin");
    EXPECT_EQ(rec.Size, 300);
    EXPECT_EQ(rec.Attr, faArchive);
    EXPECT_NE(rec.Time, 0);
    EXPECT_EQ(FindNext(rec), 18);
    FindClose(rec);
    FindClose(rec); // twice is harmless

    // The same record can start a new search once it is closed.
    ASSERT_EQ(FindFirst(folder / "dir", faDirectory, rec), 0);
    EXPECT_EQ(rec.Attr & faDirectory, faDirectory);
    EXPECT_EQ(rec.Size, 0);
    FindClose(rec);
}

TEST(FindFiles, FailuresAreReportedByCode)
{
    ScratchFolder folder;
    TSearchRec rec;
    EXPECT_EQ(FindFirst(folder / "*.none", faAnyFile, rec), 2);
    // Continuing after a failed FindFirst must simply report the end.
    EXPECT_EQ(FindNext(rec), 18);
    EXPECT_EQ(FindFirst(folder / "missing\\*.*", faAnyFile, rec), 3);
    FindClose(rec);
}

TEST(FindFiles, NamesOutsideTheCodePageAreSkipped)
{
    ScratchFolder folder;
    folder.Put("ok.txt", "");
    folder.Put("日本.txt", ""); // could not be opened again by its CP1251 name
    // Find also expects code 18, so the skipped name must not break off the listing.
    EXPECT_EQ(Find(folder / "*.txt", 0), std::vector<AnsiString>{"ok.txt"});
}
