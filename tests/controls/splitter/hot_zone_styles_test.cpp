/*
 * Checks the grip styles of a splitter: where the zone lies, which pixels each style paints, when
 * a repaint is asked for and how the style classes are listed. The fixture makes one owner control
 * for each test; the styles read their direction from it and report changes back to it, so a test
 * sets the owner's direction before it measures or draws. Drawing goes into bitmaps in memory,
 * which are compared as rows of characters, and one reference picture is turned about to give the
 * other directions.
 */
#include "controls/splitter/hot_zone_styles.h"

#include "controls/foundation/registered_classes.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "platform/forms/custom_control.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The least a splitter gives its grip style: a colour, a direction and a count of repaints asked.
class TGripOwner : public TCustomControl, public IcxHotZoneStyleOwner
{
    DECLARE_CLASS(TGripOwner, TCustomControl)

public:
    using TOwnerType = TComponent;
    explicit TGripOwner(TComponent* owner) : TCustomControl(owner) {}
    void HotZoneStyleChanged() override { ++Repaints; }
    Integer GetHotZoneDirection() const override { return Direction; }

    // 0 and 1 stand for a bar that runs down the window, 2 and 3 for one that runs across it, as
    // BarBounds lays them out.
    Integer Direction = 0;
    // Only ever counts up, so a test that measures a second step sets it back to 0 first.
    int Repaints = 0;
};

// Adds nothing to the class tables. An explicit specialisation has to be declared before the first
// use that would instantiate the template, hence its place ahead of IMPLEMENT_CLASS.
template <>
void ClassDescription<TGripOwner>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TGripOwner)

namespace
{
// A picture's rows turned about: mirrored left to right, or transposed (rows become columns).
std::vector<std::string> Mirrored(std::vector<std::string> rows)
{
    // The rows came by value, so the caller's picture stays as it was. Assigning from a row's own
    // reversed iterators works because assign behaves as if it built a temporary string first.
    for (std::string& row : rows)
        row.assign(row.rbegin(), row.rend());
    return rows;
}

// Needs at least one row and rows of equal length, since the first row gives the width. The arrow
// picture of 14 rows by 7 columns becomes 7 rows by 14.
std::vector<std::string> Transposed(const std::vector<std::string>& rows)
{
    std::vector<std::string> result(rows[0].size(), std::string(rows.size(), ' '));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            result[x][y] = rows[y][x];
    return result;
}

// The bar's client rectangle for a direction: 8 pixels across (the zone and its right or bottom
// edge), `length` along.
TRect BarBounds(Integer direction, Integer length)
{
    // BarBounds(0, 16) is 8 wide and 16 high, BarBounds(2, 16) is 16 wide and 8 high.
    return direction <= 1 ? TRect{0, 0, 8, length} : TRect{0, 0, length, 8};
}
}  // namespace

class HotZoneStyleTest : public FoundationDrawingTest
{
protected:
    void SetUp() override
    {
        FoundationDrawingTest::SetUp();
        Owner = std::make_unique<TGripOwner>(nullptr);
        Owner->SetColor(clWhite);
    }
    void TearDown() override
    {
        // The control goes first, while what the base fixture set up still stands.
        Owner.reset();
        FoundationDrawingTest::TearDown();
    }
    std::unique_ptr<TGripOwner> Owner;
};

TEST_F(HotZoneStyleTest, ZoneIsCentredAlongTheBarInPercentOfItsLength)
{
    struct Case
    {
        Integer SizePercent, Direction;
        TRect Bounds, Zone;
    };
    // Along the bar the start is half the length less half the zone, both rounded down: 30 percent
    // of 201 is 60, so 100 - 30 = 70 and the end is 130. One percent of 50 rounds to an empty zone
    // at 25, and 150 percent of 40 gives 60, which overhangs both ends by 10. Across, the zone
    // stays 7 pixels however wide the bounds are.
    const Case cases[] = {
        {30, 0, {0, 0, 20, 200}, {0, 70, 7, 130}},
        {30, 1, {0, 0, 20, 201}, {0, 70, 7, 130}},  // L = 60, S = 100 - 30
        {30, 2, {0, 0, 201, 20}, {70, 0, 130, 7}},
        {100, 3, {0, 0, 35, 8}, {0, 0, 35, 7}},
        {1, 2, {0, 0, 50, 8}, {25, 0, 25, 7}},
        {150, 0, {0, 0, 8, 40}, {0, -10, 7, 50}},
    };
    TcxSimpleStyle style(Owner.get());
    for (const Case& c : cases) {
        Owner->Direction = c.Direction;
        style.SetSizePercent(c.SizePercent);
        EXPECT_EQ(style.CalculateHotZoneRect(c.Bounds), c.Zone) << c.SizePercent << " " << c.Direction;
        // The style keeps the rectangle it calculated last.
        EXPECT_EQ(style.HotZoneRect(), c.Zone);
    }
    // Without an owner the direction is 0 and nothing asks for a repaint.
    TcxSimpleStyle orphan(nullptr);
    EXPECT_EQ(orphan.GetDirection(), 0);
    orphan.SetSizePercent(50);
    // Even with no canvas the call returns the zone: 50 percent of 100, starting at 50 - 25.
    EXPECT_EQ(orphan.DrawHotZone(nullptr, {0, 0, 8, 100}, false, false), (TRect{0, 25, 7, 75}));
}

TEST_F(HotZoneStyleTest, EachChangedPropertyAsksOneRepaintAndAssignCopiesWhatTheClassesShare)
{
    TcxMediaPlayer8Style mp8(Owner.get());
    EXPECT_EQ(mp8.GetSizePercent(), 30);
    EXPECT_TRUE(mp8.GetVisible());
    EXPECT_EQ(mp8.GetArrowHighlightColor(), clWindow);
    // Both setters are given the value the style already has, so the owner must hear nothing.
    mp8.SetSizePercent(30);
    mp8.SetShadowColor(clBtnShadow);
    EXPECT_EQ(Owner->Repaints, 0);
    mp8.SetSizePercent(40);
    mp8.SetVisible(false);
    mp8.SetShadowColor(clRed);
    mp8.SetArrowColor(clBlue);
    EXPECT_EQ(Owner->Repaints, 4);

    TcxSimpleStyle simple(Owner.get());
    Owner->Repaints = 0;
    // The two classes differ, so only the size and the visibility travel and the colours keep
    // their defaults. That is two changed properties, hence two repaints.
    simple.Assign(&mp8);
    EXPECT_EQ(simple.GetSizePercent(), 40);
    EXPECT_FALSE(simple.GetVisible());
    EXPECT_EQ(simple.GetShadowColor(), clBtnShadow);
    EXPECT_EQ(simple.GetArrowColor(), clWindowText);
    EXPECT_EQ(Owner->Repaints, 2);

    TcxMediaPlayer8Style copy(Owner.get());
    // Between objects of the same class the colours are copied as well.
    copy.Assign(&mp8);
    EXPECT_EQ(copy.GetShadowColor(), clRed);
    EXPECT_EQ(copy.GetArrowColor(), clBlue);
    TcxMediaPlayer9Style mp9(Owner.get());
    EXPECT_EQ(mp9.GetArrowHighlightColor(), TColor(0xFF0000));
    EXPECT_EQ(mp9.GetShadowStartColor(), TColor(0xF5E6CD));
    EXPECT_EQ(mp9.GetShadowHighlightStartColor(), TColor(0xAFF5C3));
    TFont font;
    EXPECT_THROW(mp9.Assign(&font), EConvertError);
}

TEST_F(HotZoneStyleTest, ArrowsAreSevenRowChevronsAroundTheCentreLine)
{
    // The centre is half the length rounded down, plus one: 14 and 15 both give 8, and 19 gives
    // 10. In the pictures below the tip lies on row 8, with three rows of the chevron on either
    // side.
    EXPECT_EQ(GripArrowCentre({0, 0, 7, 14}, 0), 8);
    EXPECT_EQ(GripArrowCentre({0, 0, 7, 15}, 1), 8);
    EXPECT_EQ(GripArrowCentre({0, 0, 19, 7}, 2), 10);
    const std::vector<std::string> right = {
        ".......", ".......", ".......", ".......", ".......", "..#....", "..##...", "...##..",
        "....##.", "...##..", "..##...", "..#....", ".......", ".......",
    };
    // Pointing left the chevron is not a mirror image: its tip stays two pixels in.
    const std::vector<std::string> left = {
        ".......", ".......", ".......", ".......", ".......", ".....#.", "....##.", "...##..",
        "..##...", "...##..", "....##.", ".....#.", ".......", ".......",
    };
    struct Case
    {
        Integer Direction;
        TRect Rect;
        std::vector<std::string> Expected;
    };
    // Transposing turns right into down and left into up, so directions 2 and 3 need no pictures
    // of their own.
    const Case cases[] = {
        {0, {0, 0, 7, 14}, right},
        {1, {0, 0, 7, 14}, left},
        {2, {0, 0, 14, 7}, Transposed(right)},
        {3, {0, 0, 14, 7}, Transposed(left)},
    };
    for (const Case& c : cases) {
        CanvasBitmap picture(c.Rect.Right, c.Rect.Bottom);
        DrawGripArrow(picture.Canvas.get(), c.Rect, false, false, clBlack, clBlue, c.Direction);
        EXPECT_EQ(picture.Rows(), c.Expected) << c.Direction;
    }
    // Highlighted shows the highlight colour unless pressed.
    CanvasBitmap picture(7, 14);
    DrawGripArrow(picture.Canvas.get(), {0, 0, 7, 14}, true, false, clBlack, clBlue, 0);
    // Column 4 of row 8 belongs to the chevron's tip in the picture for direction 0.
    EXPECT_EQ(picture.At(4, 8), clBlue);
    // Painted over the same pixels as the highlighted arrow, so the black seen here must have
    // replaced the blue.
    DrawGripArrow(picture.Canvas.get(), {0, 0, 7, 14}, true, true, clBlack, clBlue, 0);
    EXPECT_EQ(picture.At(4, 8), clBlack);
}

TEST_F(HotZoneStyleTest, SimpleStyleDotsStartFifteenPixelsInOnceTheZoneReachesThirty)
{
    struct Case
    {
        Integer Length;
        std::vector<Integer> Pairs;  // positions along the bar of each pair's first pixel
    };
    // Pairs follow each other every 3 pixels, and the cases fit a last start no further than the
    // length less 15: at 35 the limit is 20, so 18 is drawn and 21 is not.
    const Case cases[] = {{29, {}}, {30, {15}}, {35, {15, 18}}, {41, {15, 18, 21, 24}}};
    for (bool clicked : {false, true}) {
        for (const Case& c : cases) {
            Owner->Direction = 2;
            TcxSimpleStyle style(Owner.get());
            style.SetSizePercent(100);
            style.SetDotsColor(clRed);
            style.SetDotsShadowColor(clBlue);
            style.SetShadowColor(clBlack);
            style.SetLightColor(clYellow);
            CanvasBitmap picture(c.Length, 8);
            style.DrawHotZone(picture.Canvas.get(), BarBounds(2, c.Length), false, clicked);
            // Pressing swaps the two dot colours. They differ from the frame's black and yellow,
            // so the frame cannot be taken for a dot.
            const TColor first = clicked ? clRed : clBlue;
            const TColor second = clicked ? clBlue : clRed;
            std::vector<Integer> firsts, seconds;
            for (Integer x = 0; x < c.Length; ++x) {
                if (picture.At(x, 3) == first)
                    firsts.push_back(x);
                // The second dot sits one pixel further along and one row lower, so x - 1 gives
                // the start of its pair and both lists can be held against the same positions.
                if (picture.At(x, 4) == second)
                    seconds.push_back(x - 1);
            }
            EXPECT_EQ(firsts, c.Pairs) << c.Length;
            EXPECT_EQ(seconds, c.Pairs) << c.Length;
        }
    }
}

TEST_F(HotZoneStyleTest, MediaPlayer8BackgroundIsOneFigureTurnedForEachDirection)
{
    const std::map<TColor, char> legend = {{clWhite, '.'}, {clBlack, '#'}, {clYellow, 'y'}};
    auto background = [&](Integer direction, bool clicked) {
        Owner->Direction = direction;
        TcxMediaPlayer8Style style(Owner.get());
        style.SetSizePercent(100);
        style.SetShadowColor(clBlack);
        style.SetLightColor(clYellow);
        // One pixel more along the bar than the zone: its far edge is drawn on the pixel past it.
        const TRect bounds = BarBounds(direction, 16);
        CanvasBitmap picture(bounds.Right + (direction <= 1 ? 0 : 1), bounds.Bottom + (direction <= 1 ? 1 : 0));
        style.DrawBackground(picture.Canvas.get(), style.CalculateHotZoneRect(bounds), false, clicked);
        return picture.Rows(legend);
    };
    // Direction 0, resting: the frame rounded at the left, the light lines inside it.
    const std::vector<std::string> resting = {
        "....####", "..##yyy#", ".#yy...#", ".#y....#", "#y.....#", "#y.....#", "#y.....#",
        "#y.....#", "#y.....#", "#y.....#", "#y.....#", "#y.....#", "#y.....#", ".#y....#",
        ".#yy...#", "..##y..#", "....####",
    };
    for (bool clicked : {false, true}) {
        const std::vector<std::string> base = background(0, clicked);
        // The written-out picture describes the resting figure; the pressed one is compared
        // through its turned copies below.
        if (!clicked) {
            EXPECT_EQ(base, resting);
        }
        EXPECT_EQ(background(1, clicked), Mirrored(base)) << clicked;
        EXPECT_EQ(background(2, clicked), Transposed(base)) << clicked;
        // Direction 3 is direction 2 upside down, so the transposed rows are put in reverse order.
        std::vector<std::string> bottomUp = Transposed(base);
        std::reverse(bottomUp.begin(), bottomUp.end());
        EXPECT_EQ(background(3, clicked), bottomUp) << clicked;
    }
}

TEST_F(HotZoneStyleTest, RegistryListsTheFourStylesInOrderUntilShutDown)
{
    InitializeHotZoneStyles();
    TcxRegisteredClasses* registry = HotZoneStyleRegistry();
    ASSERT_EQ(registry->GetCount(), 4);
    const TClass classes[] = {TcxMediaPlayer8Style::ClassInfo(), TcxMediaPlayer9Style::ClassInfo(),
                              TcxXPTaskBarStyle::ClassInfo(), TcxSimpleStyle::ClassInfo()};
    const char* names[] = {"MediaPlayer8", "MediaPlayer9", "XPTaskBar", "Simple"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(registry->GetItem(i), classes[i]);
        EXPECT_EQ(registry->GetDescription(i), names[i]);
    }
    // The common base class is not in the list, so a search for it gives -1.
    EXPECT_EQ(registry->IndexOfClass(TcxHotZoneStyle::ClassInfo()), -1);
    // A splitter makes its style from the class it took from the list.
    std::unique_ptr<TObject> made(CreateObject(registry->FindByDescription("Simple"), Owner.get()));
    auto* style = dynamic_cast<TcxSimpleStyle*>(made.get());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->Owner(), Owner.get());
    FinalizeHotZoneStyles();
    // The registry is asked for again instead of using the earlier pointer, and answers with an
    // empty list after the shutdown. A second shutdown must pass without effect.
    EXPECT_EQ(HotZoneStyleRegistry()->GetCount(), 0);
    FinalizeHotZoneStyles();
}

// Every style in every direction, resting, under the pointer and pressed, for a person to look
// at (the _x3 copy shows single pixels).
TEST_F(HotZoneStyleTest, SheetOfEveryStyleDirectionAndState)
{
    constexpr int kCell = 60;
    constexpr int kBar = 48;
    CanvasBitmap sheet(4 * 4 * kCell / 2, 3 * kCell * 2, clBtnFace);
    Owner->SetColor(clBtnFace);
    using Factory = std::unique_ptr<TcxHotZoneStyle> (*)(TGripOwner*);
    // The return type is spelled out because a lambda converts only to a function pointer with
    // exactly its own return type.
    const Factory factories[] = {
        [](TGripOwner* o) -> std::unique_ptr<TcxHotZoneStyle> { return std::make_unique<TcxMediaPlayer8Style>(o); },
        [](TGripOwner* o) -> std::unique_ptr<TcxHotZoneStyle> { return std::make_unique<TcxMediaPlayer9Style>(o); },
        [](TGripOwner* o) -> std::unique_ptr<TcxHotZoneStyle> { return std::make_unique<TcxXPTaskBarStyle>(o); },
        [](TGripOwner* o) -> std::unique_ptr<TcxHotZoneStyle> { return std::make_unique<TcxSimpleStyle>(o); },
    };
    for (int s = 0; s < 4; ++s) {
        for (int direction = 0; direction < 4; ++direction) {
            for (int state = 0; state < 3; ++state) {
                Owner->Direction = direction;
                std::unique_ptr<TcxHotZoneStyle> style = factories[s](Owner.get());
                style->SetSizePercent(100);
                // Sixteen columns wrap after eight, and each band is three states high. Style 2 in
                // direction 1 is column 9, so x is 66, and its pressed state lands at y = 180 +
                // 120 + 6 = 306.
                const int column = s * 4 + direction;
                const int x = (column % 8) * kCell + 6;
                const int y = (column / 8) * 3 * kCell + state * kCell + 6;
                // A negative origin shifts the drawing, so the bar's own 0, 0 falls on the cell's
                // corner.
                sheet.Canvas->SetWindowOrigin({-x, -y});
                const TRect bounds = BarBounds(direction, kBar);
                style->DrawHotZone(sheet.Canvas.get(), bounds, state == 1, state == 2);
                sheet.Canvas->SetWindowOrigin({0, 0});
            }
        }
    }
    SaveScreenshot(sheet.Bitmap, "splitter_grips");
}
