/*
 * Checks the table that turns numeric part codes into skin operations, measurements, colours and
 * caption text. TableHost supplies what the table asks for, including a skin that records its
 * calls, and the tests compare that record with the expected list. The record grows with each
 * draw, so loops clear it before every DrawPart. The table consults the host again on later calls,
 * which lets tests change a host field and see the effect at once. The text test is the exception:
 * it draws on a real bitmap and examines pixels.
 */
#include "controls/ribbon/ribbon_skin_table.h"

#include "tests/controls/ribbon/recording_ribbon_skin.h"
#include "tests/controls/ribbon/ribbon_test_support.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"

namespace {

// A ribbon stand-in: a 13-pixel group caption, a red group caption font and a quick-access strip
// in the caption of an inactive form.
class TableHost : public IdxRibbonSkinTableHost
{
public:
    TdxCustomRibbonSkin* GetSkinForTable() override { return &Skin; }
    int GetGroupCaptionHeightForTable() override { return CaptionHeight; }
    TFont* GetGroupHeaderFontForTable() override { return &Font; }
    TdxRibbonQuickAccessPlacement GetQuickAccessPlacement() override { return Placement; }
    // Goes into the same list as the skin's calls, so a test can check its order relative to the
    // menu header.
    void ApplicationMenuHeaderDrawn() override { Skin.Calls.push_back({"menu button over the menu", {}, -1}); }

    RecordingRibbonSkin Skin;
    int CaptionHeight = 13;
    TFont Font;
    TdxRibbonQuickAccessPlacement Placement{false, true, false};
};

class RibbonSkinTableTest : public RibbonSkinTest
{
protected:
    // Must be declared before Table, which is constructed from it; members are initialised in
    // declaration order and destroyed in reverse.
    TableHost Host;
    TdxRibbonSkinTable Table{Host};
};

// 100 wide and 85 high, with unequal non-zero left and top, so a lost offset or swapped axes would
// change the result.
constexpr TRect kR{10, 20, 110, 105};

// Expected is the full ordered list of calls, so an extra, missing or reordered call fails the
// case.
struct DrawCase
{
    int Code;
    std::vector<SkinCall> Expected;
};

TEST_F(RibbonSkinTableTest, EachPartCodeDrawsItsSkinOperationWithTheGivenState)
{
    // State 5 is passed for every code; -1 in an expected entry marks an operation recorded
    // without a state. For code 1 the split lies at 105 - (13 + 3) = 89, where the body ends and
    // the caption strip begins.
    const std::vector<DrawCase> cases = {
        // A group: the body above its caption strip (13 + 3 from the bottom), then the strip.
        {1, {{"DrawTabGroupBackground", {10, 20, 110, 89}, 5}, {"DrawTabGroupCaption", {10, 89, 110, 105}, 5}}},
        {3, {{"DrawButton", kR, 5}}},
        {4, {{"DrawSplitButtonArrowPart", kR, 5}}},
        {5, {{"DrawSplitButtonMainPart", kR, 5}}},
        {6, {{"DrawLargeButton", kR, 5}}},
        {7, {{"DrawLargeSplitButtonArrowPart", kR, 5}}},
        {8, {{"DrawLargeSplitButtonMainPart", kR, 5}}},
        {11, {{"DrawEditButton", kR, 5}}},
        {30, {{"DrawProgressBar", kR, -1}}},
        {31, {{"DrawProgressBarCap", kR, -1}}},
        {32, {{"DrawProgressFrame", kR, -1}}},
        {40, {{"DrawScreenTip", kR, -1}}},
        {336, {{"DrawMarkArrow", kR, 5}}},
        {337, {{"DrawMarkArrowShifted", kR, 5}}},
        {340, {{"DrawDropDownArrow", kR, 5}}},
        {350, {{"DrawDropDownButtonPart", kR, -1}}},
        {360, {{"DrawArrow", kR, -1}}},
        {370, {{"DrawMenuGlyphColumn", kR, 5}}},
        {380, {{"DrawMenuBackgroundLeft", kR, -1}}},
        {390, {{"DrawMenuBackgroundRight", kR, -1}}},
        {400, {{"DrawMenuSeparator", kR, -1}}},
        {410, {{"DrawMenuBackgroundFill", kR, -1}}},
        {430, {{"DrawMenuCheckMark", kR, 5}}},
        {440, {{"DrawMenuCheckFrame", kR, 5}}},
        {442, {{"DrawMenuDetachGrip", kR, -1}}},
        {446, {{"DrawMenuScrollArea", kR, 5}}},
        {450, {{"DrawEditFrame", kR, -1}}},
        {451, {{"DrawApplicationMenuBorder", kR, -1}}},
        // The ribbon's pressed button goes over the menu right after the header.
        {452, {{"DrawApplicationMenuHeader", kR, -1}, {"menu button over the menu", {}, -1}}},
        {453, {{"DrawApplicationMenuFooter", kR, -1}}},
        {460, {{"DrawButtonGroup", kR, 5}}},
        {470, {{"DrawButtonGroupBorderLeft", kR, -1}}},
        {480, {{"DrawButtonGroupSeparator", kR, 5}}},
        {490, {{"DrawButtonGroupBorderRight", kR, -1}}},
        {500, {{"DrawButtonGroupSplitButtonSeparator", kR, 5}}},
        {510, {{"DrawGroupCaptionButtonGlyphFrame", kR, 5}}},
        {515, {{"DrawGroupCaptionButton", kR, 5}}},
        {520, {{"DrawQuickAccessToolbarButton caption", kR, 5}}},
        {1000, {{"DrawCollapsedGroup", kR, 5}}},
        {1001, {{"DrawCollapsedGroupGlyphFrame", kR, 5}}},
    };
    for (const DrawCase& c : cases) {
        Host.Skin.Calls.clear();
        Table.DrawPart(nullptr, kR, c.Code, 5);
        EXPECT_EQ(Host.Skin.Calls, c.Expected) << "part " << c.Code;
        EXPECT_TRUE(TdxRibbonSkinTable::IsKnownPart(c.Code)) << c.Code;
    }
}

TEST_F(RibbonSkinTableTest, UnknownCodesDrawNothingAndMeasureEmpty)
{
    // Mostly near misses around known codes, such as 519 and 521 beside 520, or 999 and 1002
    // around 1000 and 1001, plus a negative and a very large one. They would expose a range check
    // that is too wide.
    for (int code : {0, 2, 9, 10, 12, 33, 335, 341, 452 + 1000, 519, 521, 999, 1002, -1, 100000}) {
        Host.Skin.Calls.clear();
        Table.DrawPart(nullptr, kR, code, 0);
        EXPECT_TRUE(Host.Skin.Calls.empty()) << code;
        EXPECT_FALSE(TdxRibbonSkinTable::IsKnownPart(code)) << code;
        EXPECT_EQ(Table.GetPartBorders(code), (TRect{})) << code;
        EXPECT_EQ(Table.GetPartOffset(code), 0) << code;
        // Any rectangle without area is accepted here, whereas the borders above must be exactly
        // zero.
        EXPECT_TRUE(IsRectEmpty(Table.GetPartContentRect(kR, code))) << code;
    }
}

TEST_F(RibbonSkinTableTest, QuickAccessButtonsFollowTheStripPlacement)
{
    // The first flag adds "below", the second "caption" and the third "active" to the recorded
    // name; with the first two off, the plain toolbar button is drawn.
    const std::vector<std::pair<TdxRibbonQuickAccessPlacement, std::string>> cases = {
        {{false, false, true}, "DrawQuickAccessToolbarButton active"},
        {{true, false, true}, "DrawQuickAccessToolbarButton below active"},
        {{false, true, true}, "DrawQuickAccessToolbarButton caption active"},
        {{false, true, false}, "DrawQuickAccessToolbarButton caption"},
    };
    for (const auto& [placement, op] : cases) {
        Host.Placement = placement;
        Host.Skin.Calls.clear();
        Table.DrawPart(nullptr, kR, 520, 2);
        // Fatal because the next line reads the first entry.
        ASSERT_EQ(Host.Skin.Calls.size(), 1u);
        EXPECT_EQ(Host.Skin.Calls[0].Op, op);
    }
}

TEST_F(RibbonSkinTableTest, BordersOffsetsAndTheGroupCaptionStrip)
{
    struct Case
    {
        int Code;
        TRect Borders;
        int Offset;
    };
    // The bottom border of part 1 is the caption height plus 4, so 13 gives 17. Part 6 is drawable
    // yet has no borders or offset, so empty measurements alone do not mean an unknown code.
    const std::vector<Case> cases = {
        {1, {2, 2, 3, 17}, 2},   {3, {3, 3, 3, 3}, 0},       {520, {3, 3, 3, 3}, 0},
        {1000, {2, 2, 2, 2}, 0}, {1001, {7, 4, 7, 11}, 0},   {460, {0, 0, 0, 0}, 3},
        {6, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Table.GetPartBorders(c.Code), c.Borders) << c.Code;
        EXPECT_EQ(Table.GetPartOffset(c.Code), c.Offset) << c.Code;
    }
    // The side and bottom borders of 2, 3 and 3 give 10 + 2, 110 - 3 and 105 - 3; the top is the
    // bottom less the caption height, 102 - 13 = 89.
    EXPECT_EQ(Table.GetPartContentRect(kR, 1), (TRect{12, 89, 107, 102}));

    // The strip follows the ribbon's caption height at every call.
    Host.CaptionHeight = 20;
    // With height 20 the bottom border is 20 + 4 = 24 and the strip starts at 102 - 20 = 82; a
    // value cached from the first call would fail here.
    EXPECT_EQ(Table.GetPartBorders(1), (TRect{2, 2, 3, 24}));
    EXPECT_EQ(Table.GetPartContentRect(kR, 1), (TRect{12, 82, 107, 102}));
}

TEST_F(RibbonSkinTableTest, ColoursComeFromTheCurrentSkin)
{
    // Compared with the skin's own answer rather than literals, so this checks the forwarding and
    // not the colours.
    for (int code : {15, 65, 66})
        EXPECT_EQ(Table.GetPartColor(code, 0), Host.Skin.GetPartColor(code, 0)) << code;
}

TEST_F(RibbonSkinTableTest, GroupCaptionTextIsCentredAndTheDCIsPutBack)
{
    CanvasBitmap bitmap(120, 30);
    Host.Font.SetName(kTestFontFace);
    Host.Font.SetHeight(-11);
    Host.Font.SetColor(clRed);
    const HDC dc = bitmap.DC();
    // Remembered before drawing, because the text is drawn in the host's font and the DC must get
    // its own back. Blue text and an opaque background are set for the same purpose: both differ
    // from what the caption needs, so a setting left behind shows up.
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    SetTextColor(dc, ColorToRGB(clBlue));
    SetBkMode(dc, OPAQUE);

    Table.DrawPartText(dc, "Caption", {0, 0, 120, 30}, 1, 0);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(GetTextColor(dc), ColorToRGB(clBlue));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);

    // Red ink only, on the white paper (transparent background), centred both ways.
    int left = 120, right = -1, top = 30, bottom = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const TColor c = bitmap.At(x, y);
            if (c == clWhite)
                continue;
            // Compares channels instead of asking for pure red, since smoothed edges blend with
            // the paper: (255, 128, 128) passes, while blue or grey ink fails.
            EXPECT_EQ(GetRValue(ColorToRGB(c)) > GetBValue(ColorToRGB(c)), true) << x << ", " << y;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // The bounds start inside out, so if nothing was drawn right stays at -1 and left at 120, and
    // the test stops here.
    ASSERT_GE(right, left);
    // Compares the blank columns on each side: ink from 40 to 79 leaves 40 on both.
    EXPECT_LE(std::abs(left - (119 - right)), 2);
    // The 1 allows for ink sitting slightly low: rows 11 to 19 give 10 above and 10 below, an
    // exact match.
    EXPECT_LE(std::abs((top - 1) - (29 - bottom)), 3);

    // Other parts have no text.
    CanvasBitmap other(120, 30);
    // Needs a fresh bitmap, as the first one already holds ink; the expected rows of dots are
    // untouched paper.
    Table.DrawPartText(other.DC(), "Caption", {0, 0, 120, 30}, 3, 0);
    EXPECT_EQ(other.Rows(), std::vector<std::string>(30, std::string(120, '.')));
}

} // namespace
