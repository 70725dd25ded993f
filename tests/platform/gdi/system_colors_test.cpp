/*
 * Checks the system colour table together with the brushes made from it. The fixture starts GDI,
 * zeroes a file-level counter and registers a plain function that bumps it, so the tests can tell
 * how many change notices a call sends. Colours are set or reset through the table, then read back
 * both directly and through the brush found by its handle.
 */
#include "platform/gdi/system_colors.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/gdi_startup.h"

#include <gtest/gtest.h>

namespace {

int gChanges = 0;
void CountChange()
{
    ++gChanges;
}

class SystemColors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGdi();
        gChanges = 0;
        SetSysColorChangeListener(CountChange);
    }
    void TearDown() override
    {
        // The listener goes first, so that the reset below cannot call it. Colours are reset while
        // GDI is still running.
        SetSysColorChangeListener(nullptr);
        ResetSysColors();
        FinalizeGdi();
    }
};

} // namespace

TEST_F(SystemColors, ClassicSchemeAnswers)
{
    struct Case
    {
        int index;
        COLORREF color;
    };
    const Case cases[] = {
        {COLOR_BTNFACE, RGB(212, 208, 200)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(10, 36, 106)},
        {COLOR_INFOBK, RGB(255, 255, 225)},
        {COLOR_HOTLIGHT, RGB(0, 0, 128)},
        {COLOR_GRADIENTINACTIVECAPTION, RGB(192, 192, 192)},
        {-1, 0},
        {kSysColorCount, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSysColor(c.index), c.color) << "index " << c.index;
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);
    EXPECT_EQ(GetSysColorBrush(kSysColorCount), nullptr);
}

TEST_F(SystemColors, InjectedColoursReachBrushesAndTheListener)
{
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face) << "one brush per index";
    EXPECT_EQ(FindBrush(face)->Log.lbColor, RGB(212, 208, 200));

    const int indices[] = {COLOR_BTNFACE, 99, COLOR_WINDOW};
    // The last value carries a high byte: 0xFF112233 must read back as 0x112233. The call must
    // succeed despite index 99 in the middle, applying the entries on both sides of it.
    const COLORREF colors[] = {RGB(1, 2, 3), RGB(9, 9, 9), 0xFF112233};
    ASSERT_TRUE(SetSysColors(3, indices, colors));
    EXPECT_EQ(gChanges, 1) << "one notice for the whole change";
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0x112233u) << "the high byte is not a colour";
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face) << "the brush keeps its handle";
    EXPECT_EQ(FindBrush(face)->Log.lbColor, RGB(1, 2, 3));

    DeleteObject(face);
    EXPECT_NE(FindBrush(face), nullptr) << "system brushes are not deleted by their users";

    ResetSysColors();
    EXPECT_EQ(gChanges, 2);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(FindBrush(face)->Log.lbColor, RGB(212, 208, 200));
    ResetSysColors();
    EXPECT_EQ(gChanges, 2) << "nothing changed, nothing told";
    EXPECT_FALSE(SetSysColors(1, nullptr, colors));

    // Once the object table is emptied, the next ask makes the brush again.
    FinalizeGdi();
    // Restarting here also leaves GDI running for the FinalizeGdi in TearDown. The old handle is
    // looked up before the brush is requested again, so the null result reflects the emptied table
    // alone.
    InitializeGdi();
    EXPECT_EQ(FindBrush(face), nullptr);
    const HBRUSH again = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(FindBrush(again), nullptr);
    EXPECT_EQ(FindBrush(again)->Log.lbColor, RGB(212, 208, 200));
}
