/*
 * Checks a table of emulated libraries: which names load, what GetProcAddress finds, how
 * references are counted and how availability is switched. Tests register functions under a
 * library name or ordinal, load the library and look them up through the handle. The table is
 * shared by the whole process, so the fixture resets it around each test. Failures are checked by
 * result and, in many cases, by GetLastError.
 */
#include "platform/rtl/libraries.h"

#include "platform/rtl/sync.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// The result depends on the argument, so calling it through a looked-up pointer shows that the
// right function was reached and the argument arrived.
int Twice(int value)
{
    return 2 * value;
}

int Ordinal2()
{
    return 2;
}

// A global, because the load handler is a plain function without parameters and has nowhere else
// to count.
int gLoadCount = 0;
void CountLoad()
{
    ++gLoadCount;
}

using TwiceFunction = int (*)(int);
using OrdinalFunction = int (*)();

// Win32 passes an ordinal in the pointer value itself: ordinal 2 becomes address 2. The result
// must never be read as a string.
const char* Ordinal(int ordinal)
{
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(ordinal));
}

class Libraries : public ::testing::Test
{
protected:
    // Resetting before as well as after protects a test from state left by code outside this
    // fixture.
    void SetUp() override
    {
        ResetLibraryTable();
        gLoadCount = 0;
    }
    void TearDown() override { ResetLibraryTable(); }
};
}

TEST_F(Libraries, DefaultAnswersWhatThePlatformProvides)
{
    struct Case
    {
        const char* Name;
        bool Present;
    };
    // Names match without regard to case, with or without ".dll", and with a directory in front.
    const Case cases[] = {
        {"USER32", true},         {"user32.dll", true},    {"msimg32.dll", true},  {"gdiplus.dll", true},
        {"Msftedit.dll", true},   {"Riched20.dll", true},  {"RICHED32.DLL", true}, {"comctl32.dll", true},
        {"shell32.dll", true},    {"UxTheme.dll", false},  {"dwmapi.dll", false},  {"oleacc.dll", false},
        {"nosuchlibrary", false}, {"C:\\Windows\\System32\\User32.dll", true},
    };
    for (const Case& c : cases) {
        // Clears the error left by an earlier missing library, so the check below sees only this
        // call's code.
        SetLastError(ERROR_SUCCESS);
        HMODULE module = LoadLibrary(c.Name);
        EXPECT_EQ(module != nullptr, c.Present) << c.Name;
        if (module) {
            // Callers treat a handle of 32 or less as a failure code.
            EXPECT_GT(IdFromHandle(module), 32u) << c.Name;
            EXPECT_TRUE(FreeLibrary(module)) << c.Name;
        } else {
            EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND) << c.Name;
        }
    }
}

TEST_F(Libraries, EntriesAnswerOnlyWhatWasRegistered)
{
    RegisterLibraryEntry("msimg32", "AlphaBlend", &Twice);
    RegisterLibraryOrdinal("shell32.dll", 2, &Ordinal2);
    HMODULE msimg = LoadLibrary("MSIMG32.DLL");
    HMODULE shell = LoadLibraryA("shell32.dll");
    ASSERT_NE(msimg, nullptr);
    ASSERT_NE(shell, nullptr);

    // The pointer must be cast back to the exact type of the registered function; calling it
    // through another type is undefined.
    auto alphaBlend = reinterpret_cast<TwiceFunction>(GetProcAddress(msimg, "AlphaBlend"));
    ASSERT_NE(alphaBlend, nullptr);
    EXPECT_EQ(alphaBlend(21), 42);
    auto byOrdinal = reinterpret_cast<OrdinalFunction>(GetProcAddress(shell, Ordinal(2)));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal(), 2);

    struct Case
    {
        HMODULE Module;
        const char* Entry;
    };
    // Each row must fail by its entry alone, as both modules are loaded. The last asks by name in
    // a library where only an ordinal was registered.
    const Case missing[] = {
        {msimg, "alphablend"},         // entry names are matched exactly
        {msimg, "GradientFill"},       // nobody registered it
        {shell, Ordinal(4)},           // an ordinal nobody registered
        {shell, "SHGetShellStyleHInstance"},
    };
    for (const Case& c : missing) {
        EXPECT_EQ(GetProcAddress(c.Module, c.Entry), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    }
    FreeLibrary(msimg);
    FreeLibrary(shell);
}

TEST_F(Libraries, ReferencesAreCountedPerLibrary)
{
    RegisterLibraryEntry("gdiplus", "GdiplusStartup", &Ordinal2);
    HMODULE first = LoadLibrary("gdiplus.dll");
    HMODULE second = LoadLibrary("GDIPLUS");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(LibraryReferenceCount("gdiplus"), 2);
    EXPECT_EQ(GetModuleHandle("gdiplus.dll"), first);

    // The count goes from 2 to 1, so the entry is still found; the next free brings it to 0 and
    // the same handle stops working.
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddress(first, "GdiplusStartup"), nullptr);
    EXPECT_TRUE(FreeLibrary(second));
    // Unloaded: the handle finds nothing, and one more free is an error.
    EXPECT_EQ(GetProcAddress(first, "GdiplusStartup"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetModuleHandle("gdiplus"), nullptr);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_FALSE(FreeLibrary(HandleFromId<HMODULE>(12345)));
    EXPECT_EQ(LibraryReferenceCount("gdiplus"), 0);
}

TEST_F(Libraries, ResidentLibrariesHaveAHandleWithoutLoading)
{
    EXPECT_NE(GetModuleHandle("user32.dll"), nullptr);
    EXPECT_NE(GetModuleHandleA("KERNEL32"), nullptr);
    EXPECT_NE(GetModuleHandle(nullptr), nullptr);  // the program itself
    // Available but not loaded, so there is no handle yet; uxtheme below is not available at all.
    EXPECT_EQ(GetModuleHandle("msimg32"), nullptr);
    EXPECT_EQ(GetModuleHandle("uxtheme"), nullptr);
}

TEST_F(Libraries, AvailabilityCanBeSwitchedBothWays)
{
    RegisterLibraryEntry("USER32", "MonitorFromPoint", &Ordinal2);
    HMODULE user = LoadLibrary("USER32");
    ASSERT_NE(user, nullptr);

    // Takes effect at once even for a library already loaded: new loads fail and the handle held
    // in user finds no entries.
    SetLibraryAvailable("user32.dll", false);
    EXPECT_FALSE(IsLibraryAvailable("USER32"));
    EXPECT_EQ(LoadLibrary("USER32"), nullptr);
    EXPECT_EQ(GetProcAddress(user, "MonitorFromPoint"), nullptr);

    SetLibraryAvailable("dwmapi", true);
    RegisterLibraryEntry("dwmapi", "DwmIsCompositionEnabled", &Ordinal2);
    HMODULE dwm = LoadLibrary("dwmapi.dll");
    ASSERT_NE(dwm, nullptr);
    EXPECT_NE(GetProcAddress(dwm, "DwmIsCompositionEnabled"), nullptr);

    // Registrations survive a round trip through absence.
    SetLibraryAvailable("USER32", true);
    EXPECT_NE(GetProcAddress(user, "MonitorFromPoint"), nullptr);

    // The reset also undoes availability changes, and dwmapi returns to its default of absent.
    ResetLibraryTable();
    EXPECT_EQ(LoadLibrary("dwmapi.dll"), nullptr);
}

TEST_F(Libraries, LoadHandlerRunsOnEachFirstLoad)
{
    SetLibraryLoadHandler("Riched20.dll", &CountLoad);
    // Only the step from no references to one runs the handler. The second load just adds a
    // reference; after both are freed, the next load counts as a first load again and brings the
    // count to 2.
    HMODULE first = LoadLibrary("riched20");
    HMODULE second = LoadLibrary("RICHED20.DLL");
    EXPECT_EQ(gLoadCount, 1);
    FreeLibrary(first);
    FreeLibrary(second);
    LoadLibrary("Riched20.dll");
    EXPECT_EQ(gLoadCount, 2);
    SetLibraryAvailable("riched20", false);
    // A refused load must not run the handler, so the count stays at 2.
    EXPECT_EQ(LoadLibrary("Riched20.dll"), nullptr);
    EXPECT_EQ(gLoadCount, 2);
}

TEST_F(Libraries, BadNamesFailCleanly)
{
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "AlphaBlend"), nullptr);
    EXPECT_EQ(GetProcAddress(HandleFromId<HMODULE>(0x10000000), nullptr), nullptr);
}
