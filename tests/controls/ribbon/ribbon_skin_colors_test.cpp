/*
 * Pins the ribbon's colour lookups to literal RGB values in the Blue, Black and Silver schemes.
 * Part colours are looked up by id and state, text colours by index, and the two differ when there
 * is nothing to find: clDefault for a part, clBlack for text. The base lookup takes an extra
 * colour that some ids hand back. Inputs are all passed as arguments, so the tests share no state
 * and can run in any order.
 */
#include "controls/ribbon/ribbon_skin_colors.h"

#include <gtest/gtest.h>

namespace {

constexpr TdxRibbonColorScheme kSchemes[] = {TdxRibbonColorScheme::Blue, TdxRibbonColorScheme::Black,
                                             TdxRibbonColorScheme::Silver};

// The BYTE casts keep the low eight bits, so components have to be within 0 to 255; 256 would turn
// into 0.
TColor Rgb(int r, int g, int b)
{
    return TColor(RGB(BYTE(r), BYTE(g), BYTE(b)));
}

}  // namespace

TEST(RibbonSkinColors, PartColoursPerScheme)
{
    // One id and state with the answer expected under each scheme.
    struct Case
    {
        int id, state;
        TColor blue, black, silver;
    };
    // Several ids are listed with more than one state because the state can change the rule: 12 in
    // state 4 is the same brown in all schemes, in state 3 it differs between Blue and the other
    // two, and in state 7 it has no colour. Likewise 335 is a shared grey in states 1 and 8 but
    // follows the scheme in state 0.
    const Case cases[] = {
        {12, 4, Rgb(123, 102, 69), Rgb(123, 102, 69), Rgb(123, 102, 69)},
        {335, 1, Rgb(140, 142, 140), Rgb(140, 142, 140), Rgb(140, 142, 140)},
        {335, 8, Rgb(140, 142, 140), Rgb(140, 142, 140), Rgb(140, 142, 140)},
        {335, 0, Rgb(21, 66, 139), Rgb(70, 70, 70), Rgb(76, 83, 92)},
        {9, 0, Rgb(234, 242, 251), Rgb(232, 232, 232), Rgb(232, 232, 232)},
        {9, 6, clDefault, clDefault, clDefault},  // no colour in that state, and no fallback
        {10, 1, Rgb(177, 187, 198), Rgb(204, 204, 204), Rgb(204, 204, 204)},
        {10, 3, Rgb(179, 199, 225), Rgb(137, 137, 137), Rgb(137, 137, 137)},
        {12, 3, Rgb(173, 199, 222), Rgb(183, 183, 183), Rgb(183, 183, 183)},
        {12, 7, clDefault, clDefault, clDefault},
        {15, 5, Rgb(164, 195, 235), Rgb(105, 105, 105), Rgb(170, 174, 181)},  // state does not matter
        {65, 0, Rgb(191, 219, 255), Rgb(83, 83, 83), Rgb(208, 212, 221)},
        {66, 0, Rgb(213, 226, 243), Rgb(98, 98, 98), Rgb(128, 128, 128)},
        {20, 0, Rgb(222, 231, 239), Rgb(239, 235, 239), Rgb(239, 235, 239)},
        {41, 0, Rgb(158, 187, 221), Rgb(145, 153, 164), Rgb(145, 153, 164)},
        {375, 2, Rgb(247, 247, 247), Rgb(247, 247, 247), Rgb(247, 247, 247)},
        {395, 0, Rgb(233, 234, 238), Rgb(233, 234, 238), Rgb(233, 234, 238)},
        {420, 0, Rgb(165, 182, 189), Rgb(165, 182, 189), Rgb(165, 182, 189)},
        {425, 3, Rgb(202, 182, 133), Rgb(202, 182, 133), Rgb(202, 182, 133)},
        {425, 0, clDefault, clDefault, clDefault},
        {454, 0, Rgb(190, 211, 237), Rgb(79, 79, 80), Rgb(205, 210, 216)},
        {455, 0, Rgb(255, 255, 255), Rgb(107, 108, 113), Rgb(250, 250, 250)},
        {456, 0, Rgb(155, 175, 202), Rgb(67, 66, 65), Rgb(169, 174, 180)},
        {1, 0, clDefault, clDefault, clDefault},
    };
    for (const Case& c : cases) {
        // The message names the row, as in "12/4", since the loop would otherwise hide which one
        // failed.
        EXPECT_EQ(RibbonSchemePartColor(TdxRibbonColorScheme::Blue, c.id, c.state), c.blue) << c.id << "/" << c.state;
        EXPECT_EQ(RibbonSchemePartColor(TdxRibbonColorScheme::Black, c.id, c.state), c.black) << c.id << "/" << c.state;
        EXPECT_EQ(RibbonSchemePartColor(TdxRibbonColorScheme::Silver, c.id, c.state), c.silver)
            << c.id << "/" << c.state;
    }
}

TEST(RibbonSkinColors, TextColoursAndUnknownIndexesAreBlack)
{
    EXPECT_EQ(RibbonSchemeTextColor(TdxRibbonColorScheme::Black, 0), Rgb(174, 209, 255));
    EXPECT_EQ(RibbonSchemeTextColor(TdxRibbonColorScheme::Silver, 2), Rgb(92, 98, 106));
    EXPECT_EQ(RibbonSchemeTextColor(TdxRibbonColorScheme::Blue, 11), Rgb(141, 141, 141));
    EXPECT_EQ(RibbonSchemeTextColor(TdxRibbonColorScheme::Black, 5), Rgb(0, 0, 0));
    for (const TdxRibbonColorScheme scheme : kSchemes) {
        // Index 99 stands for out-of-range input: the answer is a usable black, not clDefault.
        EXPECT_EQ(RibbonSchemeTextColor(scheme, 3), clBlack);
        EXPECT_EQ(RibbonSchemeTextColor(scheme, 99), clBlack);
    }
}

TEST(RibbonSkinColors, BaseAnswersOnlyItsFourIds)
{
    // An unlikely colour is passed in, so getting it back shows that it was handed through and not
    // found in a table.
    EXPECT_EQ(BaseRibbonPartColor(335, 0, Rgb(1, 2, 3)), Rgb(1, 2, 3));
    EXPECT_EQ(BaseRibbonPartColor(420, 0, clBlack), Rgb(165, 182, 189));
    // The scheme lookup has a colour for 65, but the base lookup does not, and it ignores the
    // black passed in.
    EXPECT_EQ(BaseRibbonPartColor(65, 0, clBlack), clDefault);
}

TEST(RibbonSkinColors, BottomLineIsDarkOverLight)
{
    // Both start as black, so a call that failed to write them would not match the greys below.
    // The second call reuses them: a dark left over from Silver would be 128, not 79.
    TColor dark = 0, light = 0;
    RibbonBottomLineColors(TdxRibbonColorScheme::Silver, dark, light);
    EXPECT_EQ(dark, Rgb(128, 128, 128));
    EXPECT_EQ(light, Rgb(235, 225, 220));
    RibbonBottomLineColors(TdxRibbonColorScheme::Black, dark, light);
    EXPECT_EQ(dark, Rgb(79, 79, 79));
}
