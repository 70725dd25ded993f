/*
 * Checks the sizes, states and drawing of a collapsed ribbon group as its painter produces them. A
 * fake group window holds the answers the painter asks for, so a test sets a field and then calls
 * the painter, either for a number or to draw into a bitmap whose pixels are searched. Bitmaps
 * start out white, which lets the tests tell drawn pixels from the ground. The contact sheet tests
 * save pictures for the eye, and the last test draws bare arrows without any group window.
 */
#include "controls/ribbon/ribbon_bar_painter.h"

#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "platform/forms/bitmap.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/controls/ribbon/ribbon_fixture.h"

namespace
{
// A group window as the painter sees it: the answers are set by the test.
class FakeGroupWindow : public TdxBarControl, public IdxRibbonGroupBarControl
{
public:
    FakeGroupWindow(TdxBarManager* manager, TdxBar* bar) : TdxBarControl(manager, bar) {}
    bool IsGroupCollapsed() override { return Collapsed; }
    int GetGroupMarkState() override { return MarkState; }
    bool IsGroupKeyboardSelected() override { return KeyboardSelected; }
    TBitmap* GetGroupGlyph() override { return Glyph; }
    TRect GetCaptionButtonsBounds() override { return CaptionButtons; }
    AnsiString GetGroupCaption() override { return Caption; }

    bool Collapsed = true;
    int MarkState = 0;
    bool KeyboardSelected = false;
    // Not owned: the test keeps the bitmap alive for as long as it draws.
    TBitmap* Glyph = nullptr;
    TRect CaptionButtons{};
    AnsiString Caption;
};

class RibbonBarPainter : public RibbonTest
{
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        NewRibbonForm();
        // The painter belongs to the ribbon and is only borrowed here. If the cast fails, the
        // fatal assertion keeps the test body from running.
        Painter = dynamic_cast<TdxRibbonBarPainter*>(Ribbon->GetGroupsPainter());
        ASSERT_NE(Painter, nullptr);
    }
    void TearDown() override
    {
        // Goes before the base fixture's teardown, as the window was made with its manager. Tests
        // that made no window leave the pointer null, and deleting null does nothing.
        delete Window;
        RibbonTest::TearDown();
    }
    // Meant for one call in each test, since TearDown deletes only the window made last. The
    // default height of 86 is the one the expected sizes below are stated for.
    FakeGroupWindow* MakeWindow(const AnsiString& caption, int width = 60, int height = 86)
    {
        Window = new FakeGroupWindow(Manager, NewBar("barGroup"));
        Window->Caption = caption;
        Window->SetBounds(0, 0, width, height);
        return Window;
    }
    // Draws the collapsed button of Window into a picture over a white ground.
    void Draw(TBitmap& picture)
    {
        // With 32 bits a pixel, colours are read back exactly as drawn, which the searches by
        // equality need.
        picture.SetPixelFormat(pf32bit);
        picture.SetSize(Window->GetWidth(), Window->GetHeight());
        picture.GetCanvas()->GetBrush()->SetColor(clWhite);
        picture.GetCanvas()->FillRect({0, 0, Window->GetWidth(), Window->GetHeight()});
        TcxCanvas canvas(picture.GetCanvas());
        Painter->DrawCollapsedGroup(&canvas, Window, Window, {0, 0, Window->GetWidth(), Window->GetHeight()});
    }
    // The box starts inside out, so the first hit sets all four sides, and its right and bottom
    // are exclusive: hits at (3, 4) and (7, 5) give {3, 4, 8, 6} and a count of 2. Without a hit
    // the box stays inside out, so look at the count first.
    static TRect FindColour(TBitmap& picture, TColor colour, int& count)
    {
        TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        count = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                if (picture.GetCanvas()->GetPixels(x, y) == colour) {
                    ++count;
                    box = {std::min<int>(box.Left, x), std::min<int>(box.Top, y), std::max<int>(box.Right, x + 1),
                           std::max<int>(box.Bottom, y + 1)};
                }
        return box;
    }

    TdxRibbonBarPainter* Painter = nullptr;
    FakeGroupWindow* Window = nullptr;
};
} // namespace

TEST_F(RibbonBarPainter, ReferenceHeightsAndTheCollapsedButtonsProportions)
{
    EXPECT_EQ(Painter->GetReferenceGroupHeight(), 82);
    EXPECT_EQ(Painter->GetReferenceCaptionHeight(), 38);
    EXPECT_EQ(Painter->CalcCollapsedGlyphFrameSize(86), 31);
    EXPECT_EQ(Painter->CalcCollapsedGlyphFrameSize(45), 15);
    TRect caption;
    // The caption keeps 3 pixels from the sides and 2 from the bottom of the 100 by 86 button,
    // which leaves it 94 by 44.
    Painter->CalcCollapsedGroupCaptionRect({0, 0, 100, 86}, caption);
    EXPECT_EQ(caption, (TRect{3, 40, 97, 84}));
}

TEST_F(RibbonBarPainter, GroupGlyphsScaleDownToSixteen)
{
    struct Case
    {
        int width, height;
        TSize size;
    };
    // The longer side comes down to 16 and the other follows in proportion, rounded down: 17 x 5
    // gives 5 * 16 / 17 = 4.7, so 4. A glyph that already fits keeps its size, and an empty one
    // counts as 16 x 16, as does a missing one.
    const Case cases[] = {{32, 16, {16, 8}}, {16, 32, {8, 16}}, {10, 12, {10, 12}}, {48, 48, {16, 16}},
                          {17, 5, {16, 4}},  {0, 0, {16, 16}}};
    for (const Case& c : cases) {
        TBitmap glyph;
        glyph.SetSize(c.width, c.height);
        EXPECT_EQ(TdxRibbonBarPainter::CalcGroupGlyphSize(&glyph), c.size) << c.width << "x" << c.height;
    }
    EXPECT_EQ(TdxRibbonBarPainter::CalcGroupGlyphSize(nullptr), (TSize{16, 16}));
}

TEST_F(RibbonBarPainter, RowHeightIsEvenAndCaptionFontsBelowEightPointsAreRaised)
{
    TFont font;
    font.SetName("Tahoma");
    font.SetSize(8);
    const int row = Painter->CalcGroupRowHeight(16, &font);
    EXPECT_EQ(row % 2, 0);
    // Only a lower bound, since the font may ask for more than the image. The expected values fit
    // the image height plus 6: 16 gives 22 and 40 gives 46, while 17 would give an odd 23 and has
    // to be evened out.
    EXPECT_GE(row, 22);
    EXPECT_EQ(Painter->CalcGroupRowHeight(17, &font) % 2, 0);
    EXPECT_EQ(Painter->CalcGroupRowHeight(40, &font), 46);
    // Taken before the font changes, because the same font object is used for all three sizes. At
    // 6 points the height must equal that of 8, and at 14 it must grow.
    const int eight = Painter->GetGroupCaptionHeight(&font);
    font.SetSize(6);
    EXPECT_EQ(Painter->GetGroupCaptionHeight(&font), eight);
    font.SetSize(14);
    EXPECT_GT(Painter->GetGroupCaptionHeight(&font), eight);
}

TEST_F(RibbonBarPainter, CollapsedStateFollowsTheMarkAndKeyboardSelection)
{
    MakeWindow("Группа"_cp);
    // Indexed by mark state: 0 and 3 share the normal look 0, and 2 and 5 share 4, while 1 and 4
    // give 2 and 3.
    const int expected[6] = {0, 2, 4, 0, 3, 4};
    for (int mark = 0; mark < 6; ++mark) {
        Window->MarkState = mark;
        EXPECT_EQ(TdxRibbonBarPainter::GetCollapsedGroupState(Window), expected[mark]) << mark;
    }
    // The loop leaves the mark state at 5, which alone gives 4, so the 3 expected here shows that
    // keyboard selection wins over the mark.
    Window->KeyboardSelected = true;
    EXPECT_EQ(TdxRibbonBarPainter::GetCollapsedGroupState(Window), 3);
}

TEST_F(RibbonBarPainter, CollapsedWidthIsTheWiderOfCaptionAndGlyphFrame)
{
    // An empty caption leaves the glyph frame alone to set the width.
    MakeWindow("");
    // The glyph frame of a standard group: 31 + 3 + 3 + 2 + 2.
    EXPECT_EQ(Painter->GetCollapsedGroupWidth(Window), 41);
    Window->Caption = "Расширенный поиск по всему каталогу"_cp;
    EXPECT_GT(Painter->GetCollapsedGroupWidth(Window), 41);
}

TEST_F(RibbonBarPainter, MinWidthIsTheCaptionPlusItsCaptionButtons)
{
    MakeWindow("Навигация"_cp);
    // With empty button bounds the minimum is just the caption's text width, as the next check
    // confirms.
    const int caption = Painter->GetGroupMinWidth(Window);
    EXPECT_EQ(caption, MeasureFontTextWidth(Ribbon->GetFonts()->GetGroupHeaderFont(), "Навигация"_cp));
    // Buttons 24 wide add 24 + 3 = 27 pixels; their height plays no part in the expected value.
    Window->CaptionButtons = {0, 0, 24, 12};
    EXPECT_EQ(Painter->GetGroupMinWidth(Window), caption + 3 + 24);  // the group part's right offset
}

TEST_F(RibbonBarPainter, AGlyphOf32By16IsDrawn16By8InsideItsFrame)
{
    MakeWindow("Карта"_cp);
    TBitmap glyph;
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(32, 16);
    glyph.GetCanvas()->GetBrush()->SetColor(clRed);
    glyph.GetCanvas()->FillRect({0, 0, 32, 16});
    // The glyph holds no fuchsia, so nothing in it is transparent and all of it must show up as
    // red.
    glyph.SetTransparentMode(tmFixed);
    glyph.SetTransparentColor(clFuchsia);
    TBitmap without, with;
    // Drawn first without a glyph to prove that the button itself has no pure red, so that any red
    // found later comes from the glyph.
    Draw(without);
    int count = 0;
    FindColour(without, clRed, count);
    EXPECT_EQ(count, 0);  // no glyph: the frame stays empty
    Window->Glyph = &glyph;
    Draw(with);
    const TRect box = FindColour(with, clRed, count);
    // An exact count also shows that scaling one flat colour leaves no blended pixels at the
    // edges.
    EXPECT_EQ(count, 16 * 8);
    EXPECT_EQ(box.Width(), 16);
    EXPECT_EQ(box.Height(), 8);
    // The same 60 by 86 that MakeWindow gives by default.
    const TRect frame = Painter->CalcCollapsedGlyphFrameRect({0, 0, 60, 86}, 86);
    EXPECT_TRUE(box.Left >= frame.Left && box.Right <= frame.Right && box.Top >= frame.Top && box.Bottom <= frame.Bottom);
    // The frame is 31 wide and the glyph 16, so the 15 pixels left over split into 7 and 8; hence
    // the tolerance of one.
    EXPECT_LE(std::abs((box.Left - frame.Left) - (frame.Right - box.Right)), 1);  // centred
}

TEST_F(RibbonBarPainter, CollapsedGroupContactSheet)
{
    // The collapsed button in every state, with and without a glyph, in each scheme.
    MakeWindow("Расширенный поиск"_cp);
    // The width is measured once the caption is set, so the long text fits the button.
    Window->SetBounds(0, 0, Painter->GetCollapsedGroupWidth(Window), 86);
    TBitmap glyph;
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    TCanvas* g = glyph.GetCanvas();
    g->GetBrush()->SetColor(clFuchsia);
    g->FillRect({0, 0, 16, 16});
    // TColor keeps blue in the high byte and red in the low one, so this is an orange with red
    // 0xE0. The fuchsia left around the disc is the transparent colour.
    g->GetBrush()->SetColor(TColor(0x2080E0));
    g->Ellipse(1, 1, 15, 15);
    g->GetBrush()->SetColor(clWhite);
    g->Ellipse(5, 5, 11, 11);
    glyph.SetTransparentMode(tmFixed);
    glyph.SetTransparentColor(clFuchsia);
    const char* schemes[] = {"Blue", "Black", "Silver"};
    const int marks[] = {0, 1, 2};
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    const int step = Window->GetWidth() + 6;
    // Six columns, three marks with and without a glyph, and three rows of 86 + 6 = 92 pixels,
    // with a margin of 6 around them.
    sheet.SetSize(6 * step + 6, 3 * 92 + 6);
    sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    for (int s = 0; s < 3; ++s) {
        // The painter is not fetched again: the one taken in SetUp must follow the ribbon's
        // scheme.
        Ribbon->SetColorSchemeName(schemes[s]);
        for (int m = 0; m < 3; ++m)
            for (int withGlyph = 0; withGlyph < 2; ++withGlyph) {
                Window->MarkState = marks[m];
                Window->Glyph = withGlyph ? &glyph : nullptr;
                TBitmap picture;
                Draw(picture);
                // Mark 1 with a glyph lands in column 1 * 2 + 1 = 3, right beside the same mark
                // without one.
                sheet.GetCanvas()->Draw(6 + (m * 2 + withGlyph) * step, 6 + s * 92, &picture);
            }
    }
    SaveScreenshot(sheet, "ribbon_collapsed_group_sheet");
}

TEST_F(RibbonBarPainter, CaptionAreaAndGlyphFrameContactSheet)
{
    // The collapsed button at three group heights, its caption area outlined in red and its glyph
    // frame in green: both scale with the height, the caption below the frame.
    MakeWindow("Заметки на карте"_cp);
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(3 * 80 + 6, 132);
    sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    int x = 6;
    for (int height : {60, 86, 120}) {
        // The height is set first with a throwaway width, so that the width in the next line is
        // measured at the height to be drawn.
        Window->SetBounds(0, 0, 10, height);
        Window->SetBounds(0, 0, Painter->GetCollapsedGroupWidth(Window), height);
        TBitmap picture;
        Draw(picture);
        const TRect whole{0, 0, Window->GetWidth(), height};
        TRect caption;
        Painter->CalcCollapsedGroupCaptionRect(whole, caption);
        const TRect frame = Painter->CalcCollapsedGlyphFrameRect(whole, height);
        // The frame may touch the caption area but not run into it.
        EXPECT_LE(frame.Bottom, caption.Top) << height;
        EXPECT_EQ(frame.Width(), Painter->CalcCollapsedGlyphFrameSize(height));
        TCanvas* c = picture.GetCanvas();
        // The outlines are painted after the button, otherwise its drawing would cover them.
        c->GetBrush()->SetColor(clRed);
        c->FrameRect(caption);
        c->GetBrush()->SetColor(clLime);
        c->FrameRect(frame);
        sheet.GetCanvas()->Draw(x, 6, &picture);
        x += picture.GetWidth() + 6;
    }
    SaveScreenshot(sheet, "ribbon_collapsed_group_areas");
}

// A sub-menu arrow at a point: a clean triangle of rows (or columns) 5, 3 and 1 pixels long from its
// base at the point to its tip, pointing where it is asked to, whatever the skin's arrow looks like.
TEST_F(RibbonBarPainter, ArrowsAtAPointAreTrianglesPointingTheirWay)
{
    struct Case
    {
        int direction;
        TRect box;  // the arrow's bounds
        TPoint tip;
    };
    const TPoint at{10, 10};
    // The point is the middle of the base. Pointing down from (10, 10), the base covers columns 8
    // to 12 of row 10 and the tip is two rows lower at (10, 12); pointing right swaps the two
    // axes.
    const Case cases[] = {{kBarArrowDown, {8, 10, 13, 13}, {10, 12}}, {kBarArrowRight, {10, 8, 13, 13}, {12, 10}}};
    for (const Case& c : cases) {
        // Only the shape is compared, so a disabled arrow may differ in colour but must not blend
        // into the white.
        for (const bool enabled : {true, false}) {
            TBitmap picture;
            picture.SetPixelFormat(pf32bit);
            picture.SetSize(24, 24);
            picture.GetCanvas()->GetBrush()->SetColor(clWhite);
            picture.GetCanvas()->FillRect({0, 0, 24, 24});
            TcxCanvas canvas(picture.GetCanvas());
            // No item control stands behind the parameters; the canvas and the enabled flag are
            // all this test supplies.
            TdxBarItemControlDrawParams params(nullptr);
            params.Canvas = &canvas;
            params.Enabled = enabled;
            Painter->DrawArrowAt(&params, at, c.direction);

            const std::string label = "direction " + std::to_string(c.direction) + (enabled ? "" : " disabled");
            TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            // Pixels across the arrow, counted from its base towards its tip.
            int across[3] = {};
            const bool down = c.direction == kBarArrowDown;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    if (picture.GetCanvas()->GetPixels(x, y) == clWhite)
                        continue;
                    box = {std::min<int>(box.Left, x), std::min<int>(box.Top, y), std::max<int>(box.Right, x + 1),
                           std::max<int>(box.Bottom, y + 1)};
                    // Distance from the base along the pointing direction: for a down arrow row 10
                    // is step 0 and row 12 is step 2.
                    const int step = down ? y - at.Y : x - at.X;
                    // Keeps the index inside the array. A pixel beyond the three steps is not
                    // lost, since it has already widened the box and fails that comparison.
                    if (step >= 0 && step < 3)
                        ++across[step];
                }
            EXPECT_EQ(box, c.box) << label;
            EXPECT_EQ((std::vector<int>(across, across + 3)), (std::vector<int>{5, 3, 1})) << label;
            EXPECT_NE(picture.GetCanvas()->GetPixels(c.tip.X, c.tip.Y), clWhite) << label;
        }
    }
}
