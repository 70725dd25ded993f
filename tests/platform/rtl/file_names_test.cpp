/*
 * Pins down the text-level handling of file names: splitting into parts, swapping extensions,
 * trailing separators, conversion between code page names and UTF-8 system paths, expansion to an
 * absolute path and relative paths. Slash and backslash both count as separators on input. The
 * larger tests loop over a table and print the failing name, so a new case is one more row. The
 * tests create no files; only the expansion test looks at the process, for its current folder.
 */
#include "platform/rtl/file_names.h"

#include "platform/rtl/files.h"

#include <gtest/gtest.h>

TEST(FileNames, PartsOfANameWithEitherSeparator)
{
    struct Case
    {
        AnsiString name, path, dir, file, ext;
    };
    const Case cases[] = {
        {"base\\78\\org.dat", "base\\78\\", "base\\78", "org.dat", ".dat"},
        {"/home/u/карта.map"_cp, "/home/u/", "/home/u", "карта.map"_cp, ".map"},
        {"html\\", "html\\", "html", "", ""},
        {"..\\..\\about\\index.htm", "..\\..\\about\\", "..\\..\\about", "index.htm", ".htm"},
        {"noext", "", "", "noext", ""},
        {"dir.v2/noext", "dir.v2/", "dir.v2", "noext", ""}, // a dot in the folder is no extension
        {"archive.tar.gz", "", "", "archive.tar.gz", ".gz"},
        {".hidden", "", "", ".hidden", ".hidden"},
        {"/top.txt", "/", "/", "top.txt", ".txt"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        // The folder form drops the trailing separator except at the root, where "/top.txt" gives
        // "/" for both path and folder.
        EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    }
}

TEST(FileNames, ChangingExtensionsAndTrailingSeparators)
{
    EXPECT_EQ(ChangeFileExt("base\\78\\org.dat", ".idx"), "base\\78\\org.idx");
    EXPECT_EQ(ChangeFileExt("v1.0/readme", ".txt"), "v1.0/readme.txt");
    EXPECT_EQ(ChangeFileExt("a.b.c", ""), "a.b");
    EXPECT_EQ(IncludeTrailingPathDelimiter("base"), "base/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("base\\"), "base\\");
    // An empty name still gains a separator and so becomes the root.
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("base\\78\\"), "base\\78");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("base/"), "base");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST(FileNames, NativePathGivesUtf8WithSlashes)
{
    EXPECT_EQ(NativePath("base\\78\\Организации.dat"_cp), "base/78/Организации.dat");
    EXPECT_EQ(SystemPath("Ёлка/№1.txt"), "Ёлка/№1.txt"_cp);
    // Bytes above 0x7F must come back unchanged after the trip through UTF-8.
    EXPECT_EQ(SystemPath(NativePath("\xC0\xFF\xA8\xB8")), "\xC0\xFF\xA8\xB8");
}

TEST(FileNames, ExpandResolvesStepsByText)
{
    const AnsiString cwd = GetCurrentDir();
    ASSERT_FALSE(cwd.empty());
    struct Case
    {
        AnsiString name, expected;
    };
    // With "/" as the current folder, plain joining would expect "//x/y.txt", hence the empty
    // prefix in that case.
    const Case cases[] = {
        {"/a/b/../c/./d.txt", "/a/c/d.txt"},
        {"/a//b\\c\\", "/a/b/c/"},
        {"/..", "/"},
        {"/a/b/..", "/a"},
        {"x\\y.txt", (cwd == "/" ? "" : cwd) + "/x/y.txt"},
        {".", cwd},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandFileName(c.name), c.expected) << c.name;
}

TEST(FileNames, RelativePathFromABaseFile)
{
    struct Case
    {
        AnsiString base, dest, expected;
    };
    // Only the folder of the base counts: from "/a/b/x.txt" to "/a/c/y.txt" the shared part is
    // "/a/", one ".." leaves b, and "c/y.txt" follows.
    const Case cases[] = {
        {"/a/b/x.txt", "/a/c/y.txt", "../c/y.txt"},
        {"/a/b/", "/a/b/c/y.txt", "c/y.txt"},
        {"/a/b/x.txt", "/a/b/y.txt", "y.txt"},
        {"/a/b/c/x.txt", "/d/y.txt", "../../../d/y.txt"},
        {"C:\\prog\\app.exe", "C:\\prog\\base\\78\\", "base/78/"},
        {"/a/B/x.txt", "/a/b/y.txt", "../b/y.txt"}, // names compare exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractRelativePath(c.base, c.dest), c.expected) << c.base << " -> " << c.dest;
}
