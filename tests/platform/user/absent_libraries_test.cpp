/*
 * Checks how the program sees libraries that the platform does not have. Window animation and
 * desktop composition answer directly that they are unavailable, while the theme library can be
 * made present by installing a table of functions. The theme test then takes the route a painter
 * would, loading the library, looking up entries by name and calling them, and compares what the
 * fakes recorded.
 */
#include "platform/user/absent_libraries.h"

#include "platform/rtl/libraries.h"
#include "platform/rtl/sync.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A recording fake of the theme library, as a themed painter's test would install it.
std::vector<std::string> gThemeCalls;

HTHEME FakeOpen(HWND, const WideChar* classList)
{
    // Narrows one UTF-16 unit at a time, which is enough for the ASCII class names used here.
    std::string name;
    for (const WideChar* p = classList; *p != 0; ++p)
        name.push_back(char(*p));
    gThemeCalls.push_back("open " + name);
    return HandleFromId<HTHEME>(0x77);
}

HRESULT FakeBackground(HTHEME, HDC, int part, int state, const TRect* rect, const TRect*)
{
    gThemeCalls.push_back("background " + std::to_string(part) + "/" + std::to_string(state) + " " +
                          std::to_string(rect->Width()) + "x" + std::to_string(rect->Height()));
    return 0;
}

BOOL FakeActive()
{
    return TRUE;
}
} // namespace

TEST(AbsentLibraries, AnimationAndCompositionAnswerNotAvailable)
{
    SetLastError(0);
    EXPECT_FALSE(AnimateWindow(nullptr, 150, AW_BLEND | AW_ACTIVATE));
    EXPECT_EQ(GetLastError(), ERROR_CALL_NOT_IMPLEMENTED);
    // Starts as TRUE so that the check proves the call wrote its answer. The call itself reports
    // success; only the flag says no.
    BOOL enabled = TRUE;
    EXPECT_EQ(DwmIsCompositionEnabled(&enabled), 0);
    EXPECT_FALSE(enabled);
}

TEST(AbsentLibraries, AThemeTableMakesTheLibraryPresentUntilRemoved)
{
    RegisterAbsentLibraries();
    // Registering the names does not make the library loadable. That takes an installed table.
    EXPECT_EQ(LoadLibrary("UxTheme.dll"), nullptr);

    ThemeTable fake;
    fake.OpenThemeData = FakeOpen;
    fake.DrawThemeBackground = FakeBackground;
    fake.IsThemeActive = FakeActive;
    InstallThemeTable(fake);
    HMODULE theme = LoadLibrary("UxTheme.dll");
    ASSERT_NE(theme, nullptr);
    // Casting to the type of the table's own field keeps the signature in step with the function
    // that was installed.
    auto open = reinterpret_cast<decltype(fake.OpenThemeData)>(GetProcAddress(theme, "OpenThemeData"));
    auto draw =
        reinterpret_cast<decltype(fake.DrawThemeBackground)>(GetProcAddress(theme, "DrawThemeBackground"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(GetProcAddress(theme, "GetThemeColor"), nullptr); // not supplied: missing
    const TRect r = Rect(0, 0, 20, 10);
    gThemeCalls.clear();
    const HTHEME handle = open(nullptr, u"Button");
    draw(handle, nullptr, 1, 2, &r, nullptr);
    EXPECT_EQ(gThemeCalls, (std::vector<std::string>{"open Button", "background 1/2 20x10"}));

    // A second fake without the drawing entry leaves it missing, not the first fake's.
    ThemeTable smaller;
    smaller.IsThemeActive = FakeActive;
    // The module handle from the first table stays in use: lookups through it follow the table
    // installed now.
    InstallThemeTable(smaller);
    EXPECT_EQ(GetProcAddress(theme, "DrawThemeBackground"), nullptr);
    EXPECT_NE(GetProcAddress(theme, "IsThemeActive"), nullptr);

    RemoveThemeTable();
    EXPECT_EQ(GetProcAddress(theme, "IsThemeActive"), nullptr);
    EXPECT_EQ(LoadLibrary("uxtheme"), nullptr);
    FreeLibrary(theme);
}

TEST(AbsentLibraries, ThemeEntryNamesAreTheFiftyTwoCallersBind)
{
    // A copy, because the order matters first and is then lost: front and back are checked as
    // listed, and adjacent_find sees duplicates only once equal names stand together.
    std::vector<std::string> names(kThemeEntryNames, kThemeEntryNames + kThemeEntryCount);
    EXPECT_EQ(names.front(), "CloseThemeData");
    EXPECT_EQ(names.back(), "BufferedPaintSetAlpha");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name is listed twice";
}
