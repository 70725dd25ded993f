/*
 * Checks how directory entries are chosen by DDL flags and a mask, formatted and ordered, first
 * through ListDirectory and then through the LB_DIR and CB_DIR messages. A scratch folder is
 * filled with one entry for each attribute that matters, and the exact sequence of names is
 * compared, so order counts as much as content. The window tests also pin down the answer, which
 * is the index of the last name added, or LB_ERR when the folder is missing.
 */
#include "platform/user/dir_listing.h"

#include "platform/user/combo_box_control.h"
#include "platform/user/list_box_control.h"
#include "standard_controls_test_support.h"
#include "tests/platform/rtl/scratch_folder.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A folder of files and sub-folders with every attribute a listing chooses by.
class DirListingTest : public StandardControlTest
{
protected:
    void SetUp() override
    {
        StandardControlTest::SetUp();
        FFolder.Put("beta.txt", "b");
        FFolder.Put("Alpha.TXT", "a");
        FFolder.Put("notes.dat", "n");
        // The leading dot is what makes this entry hidden: it is listed only when DDL_HIDDEN is
        // given.
        FFolder.Put(".secret.txt", "s");
        FFolder.Put("fixed.txt", "f");
        ::chmod((FFolder.Path() + "fixed.txt").c_str(), 0444);
        FFolder.Put("\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", "r");  // "отчёт.txt" in UTF-8
        std::filesystem::create_directory(FFolder.Path() + "sub");
        std::filesystem::create_directory(FFolder.Path() + "Archive");
    }

    // The message numbers are parameters so that one reader serves list boxes and combo boxes
    // alike.
    static std::vector<std::string> Items(HWND wnd, UINT countMsg, UINT lenMsg, UINT textMsg)
    {
        std::vector<std::string> out;
        const int count = int(SendMessage(wnd, countMsg, 0, 0));
        for (int i = 0; i < count; ++i) {
            // The text message also writes a terminating zero, so "[sub]" with length 5 needs a
            // buffer of 6. The extra byte is cut off again afterwards.
            std::string text(size_t(SendMessage(wnd, lenMsg, WPARAM(i), 0)) + 1, '\0');
            SendMessage(wnd, textMsg, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
            text.resize(text.size() - 1);
            out.push_back(text);
        }
        return out;
    }

    ScratchFolder FFolder;
};

TEST_F(DirListingTest, FlagsChooseWhichEntriesAreListed)
{
    // Names lie on disk in UTF-8, but the listing answers them in the program's code page, so the
    // expected text is converted as well.
    const std::string report = "отчёт.txt"_cp;
    struct Case
    {
        UINT Flags;
        const char* Mask;
        std::vector<std::string> Expected;
    };
    // Folders come first in brackets, then files, each group in order. DDL_READONLY and DDL_HIDDEN
    // add entries to the ordinary files, while DDL_EXCLUSIVE leaves out the ordinary ones.
    const Case cases[] = {
        {DDL_READWRITE, "*.txt", {"beta.txt", report}},  // names compare exactly: "Alpha.TXT" is not "*.txt"
        {DDL_READWRITE, "*.*", {"Alpha.TXT", "beta.txt", "notes.dat", report}},
        {DDL_READONLY, "*.txt", {"beta.txt", "fixed.txt", report}},
        {DDL_HIDDEN, "*.txt", {".secret.txt", "beta.txt", report}},
        {DDL_DIRECTORY, "*.dat", {"[..]", "[Archive]", "[sub]", "notes.dat"}},  // folders whatever the mask
        {DDL_DIRECTORY | DDL_EXCLUSIVE, "*.*", {"[..]", "[Archive]", "[sub]"}},
        {DDL_READONLY | DDL_EXCLUSIVE, "*.*", {"fixed.txt"}},
        {DDL_READWRITE, "*.none", {}},
    };
    for (const Case& c : cases) {
        std::vector<AnsiString> names;
        ASSERT_EQ(ListDirectory(c.Flags, FFolder.Path() + c.Mask, names), DirectoryListingResult::Ok) << c.Mask;
        std::vector<std::string> got(names.begin(), names.end());
        EXPECT_EQ(got, c.Expected) << "flags " << c.Flags << " mask " << c.Mask;
    }
}

TEST_F(DirListingTest, AMissingFolderIsAnError)
{
    // Starts with a stale name to show that a failed listing empties the vector instead of leaving
    // old entries in it.
    std::vector<AnsiString> names{"left over"};
    EXPECT_EQ(ListDirectory(DDL_DIRECTORY, FFolder.Path() + "nowhere/*.*", names), DirectoryListingResult::NoFolder);
    EXPECT_TRUE(names.empty());
    HWND list = Make(kListBoxClassName, 0, Bounds(10, 10, 200, 100));
    const AnsiString pattern = FFolder.Path() + "nowhere/*.*";
    EXPECT_EQ(SendMessage(list, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(pattern.c_str())), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(DirListingTest, ListAndComboWindowsAddTheNamesAndAnswerTheLastIndex)
{
    HWND list = Make(kListBoxClassName, 0, Bounds(10, 10, 200, 100));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("zz kept"));
    const AnsiString pattern = FFolder.Path() + "*.dat";
    // An unsorted list appends: "zz kept" stays at 0, the three folders take 1 to 3 and notes.dat
    // lands at 4, which is the answer.
    EXPECT_EQ(SendMessage(list, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>(pattern.c_str())), 4);
    EXPECT_EQ(Items(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT),
              (std::vector<std::string>{"zz kept", "[..]", "[Archive]", "[sub]", "notes.dat"}));

    // A sorted list places each name in order, and answers where the last one went.
    HWND sorted = Make(kListBoxClassName, LBS_SORT, Bounds(10, 120, 200, 100), 8);
    // DDL_EXCLUSIVE drops notes.dat, so the three folders take 0 to 2.
    EXPECT_EQ(SendMessage(sorted, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(pattern.c_str())), 2);
    EXPECT_EQ(Items(sorted, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT),
              (std::vector<std::string>{"[..]", "[Archive]", "[sub]"}));

    HWND combo = Make(kComboBoxClassName, CBS_DROPDOWNLIST, Bounds(220, 10, 150, 200), 9);
    // A single matching file goes in at index 0, so here 0 means success and not an empty result.
    EXPECT_EQ(SendMessage(combo, CB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(pattern.c_str())), 0);
    EXPECT_EQ(Items(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT), (std::vector<std::string>{"notes.dat"}));
}
}  // namespace
