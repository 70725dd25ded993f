/*
 * Checks which faces EnumFontFamilies and EnumFontFamiliesEx report and how the callback steers
 * them. Each enumeration gets the Collect callback and a Seen record passed through the LPARAM;
 * the tests then compare what was recorded and what the call answered. The last test changes the
 * font list itself and counts the notifications, so it has to undo both the added families and the
 * listener.
 */
#include "platform/gdi/font_enum.h"

#include "platform/gdi/font_faces.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen
{
    std::vector<std::string> Faces;
    std::vector<LONG> Weights;
    std::vector<DWORD> Types;
    // Number of faces after which Collect asks to stop; the default is far beyond what an
    // enumeration here would reach.
    int StopAfter = 1 << 30;
};

// The enumeration callback. The LPARAM must point to a live Seen. It answers 1 to go on and 0 to
// stop, and the face that reaches the limit is still recorded: with StopAfter 2, two faces are
// kept.
int Collect(const LOGFONT* logFont, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data)
{
    Seen& seen = *reinterpret_cast<Seen*>(data);
    seen.Faces.emplace_back(logFont->lfFaceName);
    seen.Weights.push_back(metrics->tmWeight);
    seen.Types.push_back(fontType);
    return static_cast<int>(seen.Faces.size()) < seen.StopAfter ? 1 : 0;
}

bool Contains(const std::vector<std::string>& faces, const char* face)
{
    return std::find(faces.begin(), faces.end(), face) != faces.end();
}

} // namespace

TEST(FontEnumeration, ListsFamiliesOnceEachAsTrueType)
{
    TextCanvas canvas(2, 2);
    Seen seen;
    EXPECT_EQ(EnumFontFamilies(canvas.DC(), nullptr, Collect, reinterpret_cast<LPARAM>(&seen)), 1);
    EXPECT_TRUE(Contains(seen.Faces, kTestFontFace));
    if (FindFontFile("Liberation Sans", false, false)) {
        EXPECT_TRUE(Contains(seen.Faces, "Liberation Sans"));
        EXPECT_TRUE(Contains(seen.Faces, "Arial")) << "substituted names can be chosen";
        EXPECT_TRUE(Contains(seen.Faces, "MS Sans Serif"));
    }
    std::vector<std::string> sorted = seen.Faces;
    std::sort(sorted.begin(), sorted.end());
    // std::unique drops only adjacent repeats, so the copy is sorted first; the original order is
    // still needed for the comparison below.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "no family twice";
    for (DWORD type : seen.Types)
        EXPECT_EQ(type, TRUETYPE_FONTTYPE);

    Seen viaEx;
    // Only the character set is assigned here; the other fields, the face name included, keep what
    // LOGFONT's own construction gives them.
    LOGFONT all;
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(canvas.DC(), &all, Collect, reinterpret_cast<LPARAM>(&viaEx), 0);
    EXPECT_EQ(viaEx.Faces, seen.Faces);
}

TEST(FontEnumeration, OneFamilyGivesItsStylesAndTheCallbackCanStop)
{
    TextCanvas canvas(2, 2);
    Seen styles;
    EnumFontFamilies(canvas.DC(), kTestFontFace, Collect, reinterpret_cast<LPARAM>(&styles));
    EXPECT_EQ(styles.Faces, std::vector<std::string>(4, kTestFontFace));
    // Both weights come twice, which makes the four styles; Collect does not record what tells the
    // pairs apart.
    EXPECT_EQ(styles.Weights, (std::vector<LONG>{FW_NORMAL, FW_BOLD, FW_NORMAL, FW_BOLD}));

    Seen stopped;
    stopped.StopAfter = 2;
    // The enumeration answers the callback's last value, here the 0 that stopped it.
    EXPECT_EQ(EnumFontFamilies(canvas.DC(), nullptr, Collect, reinterpret_cast<LPARAM>(&stopped)), 0);
    EXPECT_EQ(stopped.Faces.size(), 2u);

    Seen none;
    // With no matching face the callback never runs and the answer is 1, so 1 does not mean that
    // something was found.
    EXPECT_EQ(EnumFontFamilies(canvas.DC(), "No Such Face", Collect, reinterpret_cast<LPARAM>(&none)), 1);
    EXPECT_TRUE(none.Faces.empty());
    // Collect would dereference the zero LPARAM, so the null DC has to be refused before any
    // callback.
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, Collect, 0), 0);
    EXPECT_EQ(EnumFontFamilies(canvas.DC(), nullptr, nullptr, 0), 0);
}

namespace {
// The listener takes no arguments and has no context to carry a counter, so the count is global
// and the test resets it first.
int gListChanges = 0;
void CountListChange()
{
    ++gListChanges;
}
} // namespace

TEST(FontEnumeration, AddedTestFamiliesChangeTheListAndAreTold)
{
    TextCanvas canvas(2, 2);
    gListChanges = 0;
    SetFontListChangeListener(CountListChange);
    AddTestFontFamily("Added Face");
    AddTestFontFamily("added face"); // already there
    // Names are compared without regard to case, so the second add changes nothing and sends no
    // notification.
    EXPECT_EQ(gListChanges, 1);
    Seen seen;
    EnumFontFamilies(canvas.DC(), nullptr, Collect, reinterpret_cast<LPARAM>(&seen));
    EXPECT_TRUE(Contains(seen.Faces, "Added Face"));
    LOGFONT logFont;
    logFont.lfHeight = -8;
    std::strcpy(logFont.lfFaceName, "Added Face");
    // This also puts the font into the cache, which gives the check after the removal something
    // stale to catch.
    EXPECT_TRUE(RealizeFont(logFont).IsTestFont());

    RemoveTestFontFamilies();
    EXPECT_EQ(gListChanges, 2);
    EXPECT_FALSE(RealizeFont(logFont).IsTestFont()) << "a font realized before the change is not reused";
    // The listener is global and would otherwise keep counting during later tests.
    SetFontListChangeListener(nullptr);
}
