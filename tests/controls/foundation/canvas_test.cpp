/*
 * Checks the canvas: filling and framing, clip handling, saved drawing state, bitmap rotation and
 * text layout. Most tests draw on a tiny CanvasBitmap and compare it with rows of letters, one
 * letter a pixel, where a dot is untouched background. Clips, DC states and tool states are saved
 * and given back by separate pairs of calls, and several tests make sure that one pair does not
 * disturb another. The text tests select a test font of fixed size first, so that their expected
 * positions can be worked out by hand.
 */
#include "controls/foundation/canvas.h"

#include "controls/foundation/geometry.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/region.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <functional>
#include <sstream>

using Rows = std::vector<std::string>;
using CanvasTest = FoundationDrawingTest;

TEST_F(CanvasTest, FillRectColorSkipsNoneAndKeepsTheBrushForDefault)
{
    CanvasBitmap target(3, 1);
    target.Canvas->FillRectColor({0, 0, 3, 1}, clNone);
    EXPECT_EQ(target.Rows(), Rows({"..."}));
    target.Canvas->SetBrushColor(clRed);
    // clDefault means the brush the canvas holds at that moment, so SetBrushColor has to come
    // first. The blue fill names its own colour and does not need the brush.
    target.Canvas->FillRectColor({0, 0, 1, 1}, clDefault);
    target.Canvas->FillRectColor({1, 0, 2, 1}, clBlue);
    EXPECT_EQ(target.Rows(), Rows({"rb."}));
}

TEST_F(CanvasTest, FrameStripsStayInsideTheRectangle)
{
    CanvasBitmap target(6, 4);
    // Strips of width 3 do not fit into a 2 by 2 rectangle. They are cut at its edges, so the
    // result is a solid 2 by 2 block and nothing spills over.
    target.Canvas->FrameRect({1, 1, 3, 3}, clBlack, 3);  // wider than the rectangle
    target.Canvas->FrameRect({3, 0, 6, 4}, clRed, 1, TcxBorders{bLeft, bBottom});
    EXPECT_EQ(target.Rows(), Rows({"...r..",
                                   ".##r..",
                                   ".##r..",
                                   "...rrr"}));
}

// A whole one-pixel frame is drawn in one call; it must cover what its four sides drawn one by
// one cover, for thin boxes too and under a clip.
TEST_F(CanvasTest, WholeThinFrameMatchesItsSidesDrawnOneByOne)
{
    // The boxes include one a single pixel wide, where left and right fall on the same column, two
    // that are two pixels high and have no inside, and one that sticks out of the target on three
    // sides.
    const TRect boxes[] = {{1, 1, 6, 5}, {2, 0, 3, 5}, {0, 2, 7, 4}, {1, 1, 3, 3}, {-2, -1, 4, 9}};
    for (const TRect& box : boxes) {
        CanvasBitmap whole(7, 6), sides(7, 6);
        // The clip takes away the top row and the last column, so frame parts lying there must
        // vanish the same way in both drawings.
        for (CanvasBitmap* target : {&whole, &sides})
            IntersectClipRect(target->Canvas->GetHandle(), 0, 1, 6, 6);
        whole.Canvas->FrameRect(box, clRed);
        for (TcxBorder side : {bLeft, bTop, bRight, bBottom})
            sides.Canvas->FrameRect(box, clRed, 1, TcxBorders{side});
        EXPECT_EQ(whole.Rows(), sides.Rows()) << box.Left << "," << box.Top << "," << box.Right << "," << box.Bottom;
    }
}

TEST_F(CanvasTest, TwoColorFrameGivesSharedCornersToTheSecondColour)
{
    CanvasBitmap target(4, 3);
    // Red takes the left and top sides, blue the right and bottom. The top right and bottom left
    // corners belong to one side of each colour and come out blue.
    target.Canvas->DrawTwoColorFrame({0, 0, 4, 3}, clRed, clBlue);
    EXPECT_EQ(target.Rows(), Rows({"rrrb",
                                   "r..b",
                                   "bbbb"}));
}

TEST_F(CanvasTest, FillRectTilesABitmapOnTheCanvasGrid)
{
    TBitmap tile;
    Paint(tile, {"rb", "gy"});
    CanvasBitmap target(5, 3);
    // The tile pixel is found from the canvas position modulo 2. At (1, 1) that is the tile's
    // second row and second column, 'y', where tiling from the rectangle's corner would have begun
    // with 'r'.
    target.Canvas->FillRect({1, 1, 5, 3}, &tile);
    // Tiles sit on multiples of the tile size, not at the rectangle's corner.
    EXPECT_EQ(target.Rows(), Rows({".....",
                                   ".ygyg",
                                   ".brbr"}));
}

TEST_F(CanvasTest, ExcludedRectangleIsLeftAloneByLaterDrawing)
{
    CanvasBitmap target(4, 1);
    target.Canvas->SetBrushColor(clRed);
    // With no bitmap the brush fills the rectangle, which is then taken out of the clip. The blue
    // fill over all four columns therefore reaches just columns 2 and 3.
    target.Canvas->FillRect({0, 0, 2, 1}, nullptr, /*excludeRect=*/true);
    target.Canvas->FillRectColor({0, 0, 4, 1}, clBlue);
    EXPECT_EQ(target.Rows(), Rows({"rrbb"}));
}

TEST_F(CanvasTest, PoppingAClipThatWasNeverSetLeavesNoClip)
{
    CanvasBitmap target(4, 4);
    HDC dc = target.DC();
    // GetClipRgn copies into a region that must already exist, and returns 0 when the DC has no
    // clip. The return value is what tells "no clip" from a very large one.
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    target.Canvas->PushClipRegion();
    target.Canvas->ClipToRect({1, 1, 2, 2});
    target.Canvas->PopClipRegion();
    EXPECT_EQ(GetClipRgn(dc, probe), 0) << "no clip, not a 30000-unit rectangle";
    DeleteObject(probe);
    // A DC with a clip gets the same clip back.
    target.Canvas->ClipToRect({0, 0, 2, 4});
    // Excluding the full rectangle leaves nothing to draw on. Red in columns 0 and 1 therefore
    // shows that the pop restored the old clip, and the untouched columns 2 and 3 show that it did
    // not simply remove the clip.
    target.Canvas->PushClipRegion();
    target.Canvas->ExcludeRectFromClip({0, 0, 4, 4});
    target.Canvas->PopClipRegion();
    target.Canvas->FillRectColor({0, 0, 4, 4}, clRed);
    EXPECT_EQ(target.Rows()[0], "rr..");
}

TEST_F(CanvasTest, CopiedClipOfAnUnclippedDCIsTheLargeRectangle)
{
    CanvasBitmap target(4, 4);
    // Unlike the pop above, which goes back to having no clip, a copy is returned as a region
    // object, so an unclipped DC is described by a large square.
    std::unique_ptr<TcxRegion> region = target.Canvas->CopyClipRegion();
    TRect box;
    GetRgnBox(region->GetHandle(), &box);
    EXPECT_EQ(box, (TRect{0, 0, 30000, 30000}));
}

TEST_F(CanvasTest, ClipRegionOperationsWorkInLogicalCoordinates)
{
    CanvasBitmap target(6, 1);
    target.Canvas->SetWindowOrigin({2, 0});  // logical x = device x + 2
    // Logical 2 to 6 is device 0 to 4, and the subtracted logical 3 to 4 is device column 1. The
    // fill is wider than the target on both sides, so the clip alone shapes the result.
    target.Canvas->SetClipRegion(std::make_unique<TcxRegion>(2, 0, 6, 1), roSet);
    target.Canvas->SetClipRegion(std::make_unique<TcxRegion>(3, 0, 4, 1), roSubtract);
    target.Canvas->FillRectColor({0, 0, 10, 1}, clRed);
    EXPECT_EQ(target.Rows(), Rows({"r.rr.."}));
}

TEST_F(CanvasTest, PopStateWithoutASavedStateLeavesTheDCStackAlone)
{
    CanvasBitmap target(2, 1);
    target.Canvas->SetBrushColor(clRed);
    // PushDC leaves an entry on the DC's own stack. A PopState that restored the DC without a
    // saved state of its own would use up that entry and lose the clip set after it, and both
    // pixels would turn red.
    target.Canvas->PushDC();
    target.Canvas->ClipToRect({0, 0, 1, 1});
    target.Canvas->PopState();  // nothing saved: the clip stays
    target.Canvas->FillRectColor({0, 0, 2, 1}, clDefault);
    EXPECT_EQ(target.Rows(), Rows({"r."}));
    target.Canvas->PopDC();
    target.Canvas->PushState();
    target.Canvas->SetBrushColor(clBlue);
    target.Canvas->PopState();
    EXPECT_EQ(target.Canvas->GetBrush()->GetColor(), clRed);
}

namespace
{
// The canvas's font, brush and pen as one comparable line.
std::string DescribeTools(TcxCanvas& canvas)
{
    TFont& f = *canvas.GetFont();
    TBrush& b = *canvas.GetBrush();
    TPen& p = *canvas.GetPen();
    std::ostringstream out;
    // The line holds just the properties written here; of the font style, for example, bold alone
    // is included. A case that changes something else needs it added, or the comparison would pass
    // without looking at it.
    out << f.GetName() << ' ' << f.GetHeight() << ' ' << f.GetStyle().Contains(fsBold) << ' ' << int(f.GetColor())
        << ' ' << f.GetOrientation() << " | " << int(b.GetColor()) << ' ' << int(b.GetStyle()) << " | "
        << int(p.GetColor()) << ' ' << p.GetWidth() << ' ' << int(p.GetStyle()) << ' ' << int(p.GetMode());
    return out.str();
}
} // namespace

TEST_F(CanvasTest, PopStateGivesBackWhateverWasChangedInside)
{
    struct Case
    {
        const char* What;
        std::function<void(TcxCanvas&)> Change;
    };
    // In the last case the brush ends in the colour it started with, so comparing colours alone
    // would find nothing to give back, yet the DC must still draw in green afterwards.
    const Case cases[] = {
        {"font style", [](TcxCanvas& c) { c.GetFont()->SetStyle({fsBold}); }},
        {"font colour", [](TcxCanvas& c) { c.GetFont()->SetColor(clRed); }},
        {"font handle taken over", [](TcxCanvas& c) { c.SetFontAngle(90); }},
        {"brush colour", [](TcxCanvas& c) { c.SetBrushColor(clBlue); }},
        {"brush style", [](TcxCanvas& c) { c.GetBrush()->SetStyle(bsClear); }},
        {"pen colour and width", [](TcxCanvas& c) { c.GetPen()->SetColor(clRed); c.GetPen()->SetWidth(3); }},
        {"pen mode", [](TcxCanvas& c) { c.GetPen()->SetMode(pmXor); }},
        {"changed and changed back", [](TcxCanvas& c) { c.SetBrushColor(clBlue); c.SetBrushColor(clGreen); }},
    };
    for (const Case& c : cases) {
        CanvasBitmap target(3, 1);
        TcxCanvas& canvas = *target.Canvas;
        // Green is both the starting colour for every case and the one expected from the final
        // fill, so it differs from the blue that the brush cases set inside.
        canvas.SetBrushColor(clGreen);
        const std::string before = DescribeTools(canvas);
        canvas.PushState();
        c.Change(canvas);
        canvas.FillRectColor({0, 0, 1, 1}, clDefault);  // the changed tools are selected now
        canvas.PopState();
        EXPECT_EQ(DescribeTools(canvas), before) << c.What;
        // The DC draws with what the canvas says it holds.
        canvas.FillRectColor({2, 0, 3, 1}, clDefault);
        // The description covers the canvas's tool objects; this pixel covers what the DC has
        // selected. A clear or blue brush left in the DC would show here even if the objects read
        // correctly.
        EXPECT_EQ(target.At(2, 0), clGreen) << c.What;
    }
}

TEST_F(CanvasTest, APushAfterAPopSavesTheToolsAsTheyAreNow)
{
    CanvasBitmap target(1, 1);
    TcxCanvas& canvas = *target.Canvas;
    // This first pair saves the starting tools. If the second push relied on what was saved here,
    // its pop would bring back those tools and not the green brush, bold font and wide pen set in
    // between.
    canvas.PushState();
    canvas.PopState();
    canvas.SetBrushColor(clGreen);
    canvas.GetFont()->SetStyle({fsBold});
    canvas.GetPen()->SetWidth(2);
    const std::string changed = DescribeTools(canvas);
    canvas.PushState();
    canvas.SetBrushColor(clBlue);
    canvas.GetFont()->SetStyle({});
    canvas.GetPen()->SetWidth(1);
    canvas.PopState();
    EXPECT_EQ(DescribeTools(canvas), changed);
}

TEST_F(CanvasTest, NestedStatesKeepTheHandlesOfToolsLeftAlone)
{
    CanvasBitmap target(2, 1);
    TcxCanvas& canvas = *target.Canvas;
    canvas.SetBrushColor(clRed);
    canvas.PushState();
    // The handles are read inside the first level, before anything changes, and compared after all
    // three pops. The pen changes in the second level and the font in the third, while the brush
    // is never touched.
    const HGDIOBJ font = canvas.GetFont()->GetHandle();
    const HGDIOBJ brush = canvas.GetBrush()->GetHandle();
    canvas.PushState();
    canvas.GetPen()->SetColor(clBlue);
    canvas.PushState();
    canvas.GetFont()->SetStyle({fsItalic});
    canvas.PopState();
    EXPECT_FALSE(canvas.GetFont()->GetStyle().Contains(fsItalic));
    EXPECT_EQ(canvas.GetPen()->GetColor(), clBlue) << "the inner pop gives back only its own level";
    canvas.PopState();
    // The middle pop undoes the blue pen, which was set after the second push. The innermost pop
    // had to leave it blue, since it was already blue when the third push saved it.
    EXPECT_EQ(canvas.GetPen()->GetColor(), clBlack);
    canvas.PopState();
    EXPECT_EQ(canvas.GetBrush()->GetHandle(), brush) << "an untouched brush is not made again";
    EXPECT_EQ(canvas.GetFont()->GetHandle(), font) << "a font changed and given back takes its handle up again";
    canvas.FillRectColor({0, 0, 1, 1}, clDefault);
    EXPECT_EQ(target.At(0, 0), clRed);
}

TEST_F(CanvasTest, RotationMovesPixelsAsTurnedAndMirrored)
{
    struct Case
    {
        int Angle;
        bool Mirror;
        Rows Expected;
    };
    // The numbers are not counts of quarter turns: 1 is a quarter turn anticlockwise, 2 a quarter
    // turn clockwise and 3 a half turn. Mirroring at angle 0 swaps the rows and leaves each row's
    // order alone.
    const Case cases[] = {
        {1, false, {"by", "rg", "#."}},  // the source's right column, top to bottom, is the top row
        {2, false, {".#", "gr", "yb"}},
        {3, false, {"yg.", "br#"}},
        {0, true, {".gy", "#rb"}},
    };
    for (const Case& c : cases) {
        CanvasBitmap target(1, 1);
        Paint(target.Bitmap, {"#rb", ".gy"});
        // The bitmap is turned in place, and with 1 and 2 its size changes from 3 by 2 to 2 by 3.
        target.Canvas->RotateBitmap(&target.Bitmap, c.Angle, c.Mirror);
        EXPECT_EQ(Picture(target.Bitmap), c.Expected) << "angle " << c.Angle;
    }
}

TEST_F(CanvasTest, DisabledTextIsEmbossed)
{
    CanvasBitmap target(12, 10, clBlue);  // the highlight is white
    target.UseTestFont(-8);
    // A clear brush keeps the text output from filling its background, which would cover the
    // target's blue.
    target.Canvas->GetBrush()->SetStyle(bsClear);
    target.Canvas->DrawText("A", {0, 0, 12, 10}, tfLeft | tfTop | tfSingleLine, /*enabled=*/false);
    const std::map<TColor, char> legend = {{clBlue, 'b'},
                                           {TColor(ColorToRGB(clBtnHighlight)), 'h'},
                                           {TColor(ColorToRGB(clBtnShadow)), 's'}};
    // A test-font glyph at -8 is a block 3 wide over rows 1 to 5 of its cell: the shadow in place,
    // the highlight showing one pixel right and below.
    const Rows rows = target.Rows(legend);
    // The highlight covers columns 1 to 3 of rows 2 to 6, and the shadow lies on top of it in
    // columns 0 to 2 of rows 1 to 5. So row 2 shows one highlight pixel after three of shadow, and
    // row 6 shows highlight alone.
    EXPECT_EQ(rows[0].substr(0, 5), "bbbbb");
    EXPECT_EQ(rows[1].substr(0, 5), "sssbb");
    EXPECT_EQ(rows[2].substr(0, 5), "ssshb");
    EXPECT_EQ(rows[6].substr(0, 5), "bhhhb");
}

TEST_F(CanvasTest, DrawTextAlignsASingleLineInItsRectangle)
{
    struct Case
    {
        unsigned Flags;
        // Right alignment puts the cell at 20 - 4 = 16 and centring at (20 - 4) / 2 = 8.
        // Vertically the cell starts at 0, (20 - 8) / 2 = 6 or 20 - 8 = 12, and the ink one row
        // lower.
        TPoint TopLeftOfInk;
    };
    // Test font at -8: a glyph advances 4 pixels, ink 3 wide, rows 1..5 of its 8-pixel cell.
    const Case cases[] = {
        {tfLeft | tfTop | tfSingleLine, {0, 1}},
        {tfRight | tfTop | tfSingleLine, {16, 1}},
        {tfCenterH | tfCenterV | tfSingleLine, {8, 7}},
        {tfRight | tfBottom | tfSingleLine, {16, 13}},
        {tfCenterH | tfCenterV | tfSingleLine | tfShowPrefix, {8, 7}},
    };
    for (const Case& c : cases) {
        CanvasBitmap target(20, 20);
        target.UseTestFont(-8);
        target.Canvas->GetBrush()->SetStyle(bsClear);
        target.Canvas->DrawText("A", {0, 0, 20, 20}, c.Flags);
        // A negative X means that no ink has been found yet, and it also ends both loops at the
        // first hit. Going row by row, the first black pixel of a solid block is its top left
        // corner.
        TPoint found{-1, -1};
        for (int y = 0; y < 20 && found.X < 0; ++y)
            for (int x = 0; x < 20 && found.X < 0; ++x)
                if (target.At(x, y) == clBlack)
                    found = {x, y};
        EXPECT_EQ(found, c.TopLeftOfInk) << "flags " << c.Flags;
    }
}

TEST_F(CanvasTest, CalcTextRectKeepsTheRequestedAlignment)
{
    CanvasBitmap target(1, 1);
    target.UseTestFont(-8);
    TRect r{0, 0, 40, 20};
    // The rectangle goes in as the space to align in and comes out as the text's own box, which is
    // why it is set again before the second call. "AB" is 8 by 8, so centring leaves 16 columns
    // and 6 rows on the near sides.
    target.Canvas->CalcTextRect("AB", r, tfCenterH | tfCenterV | tfSingleLine);
    EXPECT_EQ(r, (TRect{16, 6, 24, 14}));
    r = {0, 0, 40, 20};
    target.Canvas->CalcTextRect("AB", r, tfRight | tfBottom | tfSingleLine);
    EXPECT_EQ(r, (TRect{32, 12, 40, 20}));
}

TEST_F(CanvasTest, MultiLineRectangleOfOneWordIsTheWordsWidth)
{
    CanvasBitmap target(1, 1);
    target.UseTestFont(-8);
    HDC dc = target.DC();
    for (int lines : {2, 3, 5}) {
        TRect r;
        // Four letters of 4 pixels make 16. Asking for more lines must not make the box narrower
        // than a word that cannot be broken.
        CalcMultiLineTextRect(dc, "WORD", lines, /*fixHeight=*/false, r);
        EXPECT_EQ(RectWidth(r), 16) << lines;
    }
    TRect r;
    CalcMultiLineTextRect(dc, "AA BB CC DD", 2, /*fixHeight=*/true, r);
    EXPECT_EQ(r, (TRect{0, 0, 20, 16}));  // "AA BB" over "CC DD"
    // The rectangle still holds the previous result here, so a request for no lines has to empty
    // it and not just leave it alone.
    CalcMultiLineTextRect(dc, "AA", 0, false, r);
    EXPECT_EQ(r, TRect{});
}

TEST_F(CanvasTest, TextFlagsConvertToDrawTextFlags)
{
    // Left and top alignment are zero in the DrawText flags, so what remains is DT_NOPREFIX, which
    // is present unless tfShowPrefix asks for prefixes. Word breaking brings DT_EDITCONTROL with
    // it unless tfNoEditControl is given.
    EXPECT_EQ(ConvertTextFlagsToDT(tfLeft), DT_NOPREFIX);
    EXPECT_EQ(ConvertTextFlagsToDT(tfShowPrefix | tfCenterH | tfSingleLine), DT_CENTER | DT_SINGLELINE);
    EXPECT_EQ(ConvertTextFlagsToDT(tfWordBreak), DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL);
    EXPECT_EQ(ConvertTextFlagsToDT(tfWordBreak | tfNoEditControl), DT_NOPREFIX | DT_WORDBREAK);
    // The charset alone does not decide: plain "abc" under GB2312 is false, while a byte above
    // 0x7F makes it true.
    EXPECT_FALSE(IsNonLatinCharsetText(GB2312_CHARSET, "abc"));
    EXPECT_TRUE(IsNonLatinCharsetText(GB2312_CHARSET, "\xC0"));
    EXPECT_FALSE(IsNonLatinCharsetText(DEFAULT_CHARSET, "\xC0"));  // the Russian default
}
