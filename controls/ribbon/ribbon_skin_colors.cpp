/*
 * Answers the ribbon's part and text colours from fixed tables, keyed by a numeric ID, the scheme
 * and in places a state. RibbonSchemePartColor asks SharedColor first, which passes three
 * state-dependent IDs on to StatefulColor, and turns to BaseRibbonPartColor for IDs still without
 * a colour. Between these steps clDefault means "no colour", so a table entry can't use it as a
 * real one. Nothing is kept between calls.
 */
#include "controls/ribbon/ribbon_skin_colors.h"

namespace {

// Being constexpr lets the text colour table be built at compile time. RGB puts red in the lowest
// byte, so Rgb(21, 66, 139) is 0x8B4215.
constexpr TColor Rgb(int r, int g, int b)
{
    return TColor(RGB(BYTE(r), BYTE(g), BYTE(b)));
}

// Index 0 is Blue, 1 Black (Silver takes Black's unless it has its own).
TColor StatefulColor(bool blue, int colorId, int state)
{
    // Silver arrives with blue false and so shares Black's colours. States 6 and 7 have no colour
    // under these three IDs. State 8 goes with states 2 to 5 for IDs 9 and 10, but with state 1
    // for ID 12.
    switch (colorId) {
    case 9:
        if (state == 0)
            return blue ? Rgb(234, 242, 251) : Rgb(232, 232, 232);
        if (state == 1)
            return Rgb(239, 239, 239);
        if ((state >= 2 && state <= 5) || state == 8)
            return Rgb(255, 255, 255);
        return clDefault;
    case 10:
        if (state == 1)
            return blue ? Rgb(177, 187, 198) : Rgb(204, 204, 204);
        if (state == 0)
            return blue ? Rgb(171, 193, 222) : Rgb(137, 137, 137);
        if ((state >= 2 && state <= 5) || state == 8)
            return blue ? Rgb(179, 199, 225) : Rgb(137, 137, 137);
        return clDefault;
    case 12:
        switch (state) {
        case 0:
            return blue ? Rgb(171, 193, 222) : Rgb(137, 137, 137);
        case 1:
        case 8:
            return blue ? Rgb(177, 187, 198) : Rgb(204, 204, 204);
        case 2:
            return Rgb(219, 206, 153);
        case 3:
            return blue ? Rgb(173, 199, 222) : Rgb(183, 183, 183);
        case 4:
            return Rgb(123, 102, 69);
        case 5:
            return Rgb(165, 153, 107);
        default:
            return clDefault;
        }
    default:
        return clDefault;
    }
}

TColor SharedColor(TdxRibbonColorScheme scheme, int colorId, int state)
{
    // With both flags false the scheme is Black, so the last value of each three-way choice below
    // is Black's.
    const bool blue = scheme == TdxRibbonColorScheme::Blue;
    const bool silver = scheme == TdxRibbonColorScheme::Silver;
    switch (colorId) {
    case 9:
    case 10:
    case 12:
        return StatefulColor(blue, colorId, state);
    case 13:
        return Rgb(210, 213, 218);
    case 15:
        return blue ? Rgb(164, 195, 235) : silver ? Rgb(170, 174, 181) : Rgb(105, 105, 105);
    case 20:
        return blue ? Rgb(222, 231, 239) : Rgb(239, 235, 239);
    case 41:
        return blue ? Rgb(158, 187, 221) : Rgb(145, 153, 164);
    case 65:
        return blue ? Rgb(191, 219, 255) : silver ? Rgb(208, 212, 221) : Rgb(83, 83, 83);
    case 66:
        return blue ? Rgb(213, 226, 243) : silver ? Rgb(128, 128, 128) : Rgb(98, 98, 98);
    // ID 335 has an answer for every state, so it doesn't reach the base colours from
    // RibbonSchemePartColor.
    case 335:
        if (state == 1 || state == 8)
            return Rgb(140, 142, 140);
        return RibbonSchemeTextColor(scheme, 6);
    case 425:
        return state == 3 ? Rgb(202, 182, 133) : state == 8 ? Rgb(205, 205, 205) : clDefault;
    case 454:
        return blue ? Rgb(190, 211, 237) : silver ? Rgb(205, 210, 216) : Rgb(79, 79, 80);
    case 455:
        return blue ? Rgb(255, 255, 255) : silver ? Rgb(250, 250, 250) : Rgb(107, 108, 113);
    case 456:
        return blue ? Rgb(155, 175, 202) : silver ? Rgb(169, 174, 180) : Rgb(67, 66, 65);
    default:
        return clDefault;
    }
}

}  // namespace

// The state has no influence here. The caller supplies the colour for ID 335 because this function
// knows no scheme.
TColor BaseRibbonPartColor(int colorId, int, TColor itemTextColor)
{
    switch (colorId) {
    case 335:
        return itemTextColor;
    case 375:
        return Rgb(247, 247, 247);
    case 395:
        return Rgb(233, 234, 238);
    case 420:
        return Rgb(165, 182, 189);
    default:
        return clDefault;
    }
}

TColor RibbonSchemePartColor(TdxRibbonColorScheme scheme, int colorId, int state)
{
    // IDs 9, 10, 12 and 425 answer clDefault for a state they have no colour in, without falling
    // back; every other unknown ID takes the base colour.
    const TColor own = SharedColor(scheme, colorId, state);
    if (own != clDefault || colorId == 9 || colorId == 10 || colorId == 12 || colorId == 425)
        return own;
    return BaseRibbonPartColor(colorId, state, RibbonSchemeTextColor(scheme, 6));
}

TColor RibbonSchemeTextColor(TdxRibbonColorScheme scheme, int index)
{
    struct Row
    {
        int index;
        TColor blue, black, silver;
    };
    static constexpr Row kRows[] = {
        {0, Rgb(62, 106, 170), Rgb(174, 209, 255), Rgb(53, 110, 170)},
        {1, Rgb(160, 160, 160), Rgb(225, 225, 225), Rgb(138, 138, 138)},
        {2, Rgb(105, 112, 121), Rgb(255, 255, 255), Rgb(92, 98, 106)},
        {4, Rgb(21, 66, 139), Rgb(255, 255, 255), Rgb(83, 84, 89)},
        {5, Rgb(21, 66, 139), Rgb(0, 0, 0), Rgb(83, 84, 89)},
        {6, Rgb(21, 66, 139), Rgb(70, 70, 70), Rgb(76, 83, 92)},
        {7, Rgb(62, 106, 170), Rgb(255, 255, 255), Rgb(76, 83, 92)},
        {10, Rgb(21, 66, 139), Rgb(255, 255, 255), Rgb(83, 84, 89)},
        {11, Rgb(141, 141, 141), Rgb(194, 194, 194), Rgb(141, 141, 141)},
    };
    // Rows are found by comparing, so indexes may have gaps: 3, 8 and 9 have no row and give
    // black. Black is also a real entry (index 5 of the Black scheme), so the result doesn't tell
    // a caller whether the index was known.
    for (const Row& row : kRows) {
        if (row.index != index)
            continue;
        switch (scheme) {
        case TdxRibbonColorScheme::Blue:
            return row.blue;
        case TdxRibbonColorScheme::Black:
            return row.black;
        case TdxRibbonColorScheme::Silver:
            return row.silver;
        }
    }
    return clBlack;
}

// Both outputs are set for each of the three schemes; any other enum value leaves the caller's
// variables untouched.
void RibbonBottomLineColors(TdxRibbonColorScheme scheme, TColor& dark, TColor& light)
{
    switch (scheme) {
    case TdxRibbonColorScheme::Blue:
        dark = Rgb(164, 195, 235);
        light = Rgb(213, 226, 243);
        break;
    case TdxRibbonColorScheme::Black:
        dark = Rgb(79, 79, 79);
        light = Rgb(98, 98, 98);
        break;
    case TdxRibbonColorScheme::Silver:
        dark = Rgb(128, 128, 128);
        light = Rgb(235, 225, 220);
        break;
    }
}
