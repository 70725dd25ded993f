/*
 * Tests device contexts and what they carry: selected objects, saved states, modes, origins,
 * clips, recordings, palettes and paths, along with the capabilities and pixels of the virtual
 * screen. Most tests make a memory DC or a small canvas, change its state through the GDI calls
 * and read it back through other calls or from the pixels. The clip tests also work out each clip
 * with plain region arithmetic and compare the two. The recording tests run the same drawing
 * directly and through a recording DC, then require equal pictures. Order matters throughout: an
 * object is held by a DC, a saved state or a recording until that lets go, so tests deselect
 * objects or delete the DC before deleting them.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/paths.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"
#include "platform/gdi/stock_objects.h"
#include "platform/rtl/sync.h"
#include "pixel_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(DeviceContext, MemoryDCStartsWithStockObjects)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
    // The type alone is checked here: a new memory DC already has a bitmap selected, before the
    // caller supplies one.
    EXPECT_EQ(GetObjectType(GetCurrentObject(dc, OBJ_BITMAP)), OBJ_BITMAP);
    EXPECT_EQ(GetTextColor(dc), 0x000000u);
    EXPECT_EQ(GetBkColor(dc), 0xFFFFFFu);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
    EXPECT_TRUE(DeleteDC(dc));
    // The first deletion ends the handle, so a second one is refused and the handle has no object
    // type any more.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetObjectType(dc), 0u);
}

TEST(DeviceContext, SelectObjectAnswersWhatItReplaced)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HPEN pen = CreatePen(PS_DASH, 1, 0x123456);
    const HBRUSH brush = CreateSolidBrush(0x654321);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    // Kept so that the first bitmap selection can be checked against the exact handle it replaces.
    const HGDIOBJ stockBitmap = GetCurrentObject(dc, OBJ_BITMAP);
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, bitmap), stockBitmap);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    // A stale handle selects nothing and keeps the selection.
    const HPEN gone = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(gone);
    EXPECT_EQ(SelectObject(dc, gone), nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(SelectObject(nullptr, pen), nullptr);
    // Bitmaps go only into memory DCs.
    PixelCanvas canvas(2, 2);
    EXPECT_EQ(SelectObject(canvas.DC(), bitmap), nullptr);
    // The DC goes first. While it lives it holds the pen, brush and bitmap, and the deletions
    // below are expected to succeed outright.
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(DeviceContext, SelectedAndStockObjectsSurviveDeleteObject)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBRUSH brush = CreateSolidBrush(0x0000FF);
    SelectObject(dc, brush);
    // The brush is still selected, so this does not destroy it: its type and colour can be read
    // afterwards. It takes the second DeleteObject, after the white brush has replaced it, to end
    // the handle.
    DeleteObject(brush);
    EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);  // still there while selected
    LOGBRUSH log;
    EXPECT_EQ(GetObject(brush, sizeof(log), &log), static_cast<int>(sizeof(log)));
    EXPECT_EQ(log.lbColor, 0x0000FFu);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0u);

    // Deleting a stock object reports success but does nothing, so code that deletes whatever it
    // was handed does no harm to the shared pen.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
    // An object kept only by a saved state is selected too.
    const HPEN pen = CreatePen(PS_SOLID, 2, 0);
    SelectObject(dc, pen);
    // The saved state now holds the pen as well. Selecting the black pen removes it from the
    // current state only, so DeleteObject must still refuse; otherwise RestoreDC would bring back
    // a dead handle.
    SaveDC(dc);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));
    RestoreDC(dc, -1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    // Deleting the DC drops its last hold on the pen, which is what lets the next deletion
    // succeed.
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(pen));
}

// Look-ups remember recent handles; a handle found just before it was deleted must find nothing
// after, whichever handles were made or found in between, and every live one must find its own.
TEST(DeviceContext, HandlesFoundBeforeTheyWereDeletedFindNothingAfter)
{
    // The index serves as both the brush's colour and the DC's text colour. A look-up that
    // returned another entry's object would therefore answer with a number that gives it away.
    struct Made
    {
        HBRUSH Brush;
        HDC Dc;
        COLORREF Color;
    };
    std::vector<Made> made;
    // More handles than the look-ups remember, so that some share a place in what is remembered.
    for (COLORREF i = 0; i < 300; ++i) {
        made.push_back({CreateSolidBrush(i), CreateCompatibleDC(nullptr), i});
        SetTextColor(made.back().Dc, i);
    }
    auto expectLive = [](const Made& m) {
        LOGBRUSH log{};
        EXPECT_EQ(GetObject(m.Brush, sizeof(log), &log), static_cast<int>(sizeof(log)));
        EXPECT_EQ(log.lbColor, m.Color);
        EXPECT_EQ(GetTextColor(m.Dc), m.Color);
    };
    // Each call has its own way to say that a handle is unknown: type 0, CLR_INVALID or a null
    // previous object. Several are asked, since each goes through a look-up of its own.
    auto expectGone = [](const Made& m) {
        EXPECT_EQ(GetObjectType(m.Brush), 0u);
        EXPECT_EQ(GetObjectType(m.Dc), 0u);
        EXPECT_EQ(GetTextColor(m.Dc), CLR_INVALID);
        EXPECT_EQ(SelectObject(m.Dc, GetStockObject(BLACK_PEN)), nullptr);
    };
    for (const Made& m : made)
        expectLive(m);
    // Every third pair is deleted, 100 of the 300, which leaves live neighbours between the dead
    // ones.
    for (std::size_t i = 0; i < made.size(); i += 3) {
        expectLive(made[i]);  // found right before it goes
        EXPECT_TRUE(DeleteObject(made[i].Brush));
        EXPECT_TRUE(DeleteDC(made[i].Dc));
        // A handle made in between takes no deleted one's place.
        const HBRUSH fresh = CreateSolidBrush(0xABCDEF);
        EXPECT_NE(fresh, made[i].Brush);
        expectGone(made[i]);
        EXPECT_TRUE(DeleteObject(fresh));
    }
    // The second pass comes after 100 more brushes were made and deleted. Handles that died in the
    // first pass must still find nothing, and the others must still find their own objects until
    // they are deleted here.
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (i % 3 == 0) {
            expectGone(made[i]);
            continue;
        }
        expectLive(made[i]);
        DeleteObject(made[i].Brush);
        DeleteDC(made[i].Dc);
        expectGone(made[i]);
    }
}

TEST(DeviceContext, SaveAndRestoreWithLevels)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    // The text colour is set to n before save n, so the colour read after a restore tells which
    // saved state came back.
    SetTextColor(dc, 1);
    const int first = SaveDC(dc);
    EXPECT_EQ(first, 1);
    SetTextColor(dc, 2);
    SetWindowOrgEx(dc, 5, 5, nullptr);
    // The clip and the moved window origin exist only from save 2 on, and the clip is dropped
    // again before save 3. Each restore below can thus be told apart by more than the colour.
    IntersectClipRect(dc, 0, 0, 10, 10);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, 3);
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(SaveDC(dc), 3);
    SetTextColor(dc, 4);

    ASSERT_TRUE(RestoreDC(dc, -1));  // back to what save 3 kept
    EXPECT_EQ(GetTextColor(dc), 3u);
    // The restore by -1 removed save 3 from the stack, leaving 1 and 2. A positive number names a
    // level directly, and restoring it uses up that level and any above it, so asking for 2 a
    // second time fails.
    ASSERT_TRUE(RestoreDC(dc, 2));
    EXPECT_EQ(GetTextColor(dc), 2u);
    const HRGN clip = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, clip), 1);  // the clip came back too
    EXPECT_FALSE(RestoreDC(dc, 2));      // used up
    ASSERT_TRUE(RestoreDC(dc, first));
    EXPECT_EQ(GetTextColor(dc), 1u);
    // Save 1 was made before any clip was set, so restoring it must remove the clip and not merely
    // leave an empty one.
    EXPECT_EQ(GetClipRgn(dc, clip), 0);
    TPoint origin;
    GetWindowOrgEx(dc, &origin);
    EXPECT_EQ(origin, (TPoint{0, 0}));
    // Nothing is saved at this point, so even -1 has nothing to restore. Level 0 is not a valid
    // number, as the first save is 1.
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_FALSE(RestoreDC(dc, 0));
    DeleteObject(clip);
    DeleteDC(dc);
}

TEST(DeviceContext, ModesRejectValuesOutOfRange)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    // These modes share one contract, which lets a single loop test them through function
    // pointers: the setter answers the previous value, or 0 when it refuses, and the getter
    // answers 0 for a null DC.
    struct Case
    {
        int (*Set)(HDC, int);
        int (*Get)(HDC);
        int Good, Bad;
    };
    // The bad values lie just outside the valid ranges, for example 17 where the raster modes run
    // from 1 to 16 and 9 where the mapping modes run from 1 to 8. MM_TEXT is also the default, so
    // that row checks acceptance without a change.
    const Case cases[] = {
        {SetBkMode, GetBkMode, TRANSPARENT, 3},
        {SetROP2, GetROP2, R2_XORPEN, 17},
        {SetStretchBltMode, GetStretchBltMode, HALFTONE, 0},
        {SetPolyFillMode, GetPolyFillMode, WINDING, 3},
        {SetMapMode, GetMapMode, MM_TEXT, 9},
        {SetArcDirection, GetArcDirection, AD_CLOCKWISE, 0},
    };
    for (const Case& c : cases) {
        const int before = c.Get(dc);
        EXPECT_EQ(c.Set(dc, c.Good), before);
        EXPECT_EQ(c.Get(dc), c.Good);
        EXPECT_EQ(c.Set(dc, c.Bad), 0);
        // A refused value must leave the earlier good one in force.
        EXPECT_EQ(c.Get(dc), c.Good);
        EXPECT_EQ(c.Get(nullptr), 0);
    }
    EXPECT_EQ(SetTextCharacterExtra(dc, 2), 0);
    EXPECT_EQ(GetTextCharacterExtra(dc), 2);
    EXPECT_EQ(SetTextAlign(dc, 24), 0u);
    EXPECT_EQ(GetTextAlign(dc), 24u);
    EXPECT_TRUE(SetTextJustification(dc, 10, 3));
    // The stored state is read directly to see the effect. With a break count of 0 there is
    // nothing to spread the extra space over, so the extra becomes 0 even though 10 was passed.
    EXPECT_EQ(FindDC(dc)->State.JustificationExtra, 10);
    EXPECT_TRUE(SetTextJustification(dc, 10, 0));
    EXPECT_EQ(FindDC(dc)->State.JustificationExtra, 0);
    EXPECT_EQ(GetTextColor(nullptr), CLR_INVALID);
    DeleteDC(dc);
}

TEST(DeviceContext, OriginsMapLogicalToDevice)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    TPoint previous;
    // The window origin ends at (10 + 1, 20 + 2) = (11, 22), and the offset call reports the
    // origin it started from.
    SetWindowOrgEx(dc, 10, 20, nullptr);
    OffsetWindowOrgEx(dc, 1, 2, &previous);
    EXPECT_EQ(previous, (TPoint{10, 20}));
    SetViewportOrgEx(dc, 100, 200, nullptr);
    // Device is logical minus window origin plus viewport origin. (11, 22) is the window origin
    // itself and lands on (100, 200), while (0, 0) becomes (0 - 11 + 100, 0 - 22 + 200) = (89,
    // 178). DPtoLP then has to undo this exactly.
    TPoint points[] = {{11, 22}, {0, 0}};
    ASSERT_TRUE(LPtoDP(dc, points, 2));
    EXPECT_EQ(points[0], (TPoint{100, 200}));
    EXPECT_EQ(points[1], (TPoint{89, 178}));
    ASSERT_TRUE(DPtoLP(dc, points, 2));
    EXPECT_EQ(points[1], (TPoint{0, 0}));
    DeleteDC(dc);
}

TEST(Clipping, ClipStaysInDeviceUnitsAndAnswersZeroWhenAbsent)
{
    PixelCanvas canvas(10, 10);
    const HDC dc = canvas.DC();
    // GetClipRgn fills a region that already exists, so an empty one is made to receive the clip.
    // The answer is 0 for no clip and 1 for a clip that was copied.
    const HRGN saved = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, saved), 0);
    TRect box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (TRect{0, 0, 10, 10}));

    SetViewportOrgEx(dc, 2, 0, nullptr);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 4, 4), SIMPLEREGION);  // device 2..6
    // Moving the origin back must not move the clip: it was turned into device units when it was
    // set, so its box still starts at column 2.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (TRect{2, 0, 6, 4}));
    // The excluded pixel lies inside the clip, not on its edge, so what is left has a hole and
    // needs several rectangles.
    EXPECT_EQ(ExcludeClipRect(dc, 3, 1, 4, 2), COMPLEXREGION);
    EXPECT_FALSE(PtVisible(dc, 3, 1));
    EXPECT_TRUE(PtVisible(dc, 2, 1));
    // The clip's right edge, 6, is exclusive. The first rectangle starts exactly there and misses
    // it; the second shares the single pixel (5, 3).
    const TRect outside{6, 0, 9, 9}, partly{5, 3, 9, 9};
    EXPECT_FALSE(RectVisible(dc, &outside));
    EXPECT_TRUE(RectVisible(dc, &partly));
    EXPECT_EQ(GetClipRgn(dc, saved), 1);

    // Selecting a region sets a copy as the clip; the region itself may change afterwards.
    const HRGN region = CreateRectRgn(0, 0, 2, 2);
    // For a region, SelectObject returns the complexity of the new clip in place of a previous
    // handle, so the result is read as a number.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(SelectObject(dc, region)), SIMPLEREGION);
    // The region moves to (5, 5)-(7, 7) while the clip stays at (0, 0)-(2, 2). Adding the moved
    // region then gives two separate rectangles, and subtracting it again leaves the first one.
    OffsetRgn(region, 5, 5);
    EXPECT_TRUE(PtVisible(dc, 1, 1));
    EXPECT_EQ(ExtSelectClipRgn(dc, region, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtVisible(dc, 6, 6));
    EXPECT_EQ(ExtSelectClipRgn(dc, region, RGN_DIFF), SIMPLEREGION);
    EXPECT_FALSE(PtVisible(dc, 6, 6));
    // A null region has a meaning only when it replaces the clip. Combining with it is an error.
    EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_AND), ERROR_REGION);
    // Back to the clip saved earlier, then to none.
    SelectClipRgn(dc, saved);
    EXPECT_FALSE(PtVisible(dc, 3, 1));
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(dc, saved), 0);
    // Drawing honours a complex clip.
    ExcludeClipRect(dc, 1, 1, 9, 9);
    // Cutting out (1, 1)-(9, 9) leaves a frame one pixel wide round the canvas, so the fill
    // reaches (0, 0) and leaves (5, 5) white.
    const TRect all{0, 0, 10, 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Color(0, 0), 0u);
    EXPECT_EQ(canvas.Color(5, 5), 0xFFFFFFu);
    DeleteObject(region);
    DeleteObject(saved);
}

TEST(Clipping, SavedClipsComeBackInReverseOrderNoClipIncluded)
{
    PixelCanvas canvas(8, 3);
    const HDC dc = canvas.DC();
    EXPECT_FALSE(RestoreClip(dc)) << "nothing saved yet";
    // Having no clip is itself a state that can be saved, and it counts as the first level.
    EXPECT_EQ(SaveClip(dc), 1);  // no clip
    ExcludeClipRect(dc, 0, 0, 1, 3);
    EXPECT_EQ(SaveClip(dc), 2);  // all but column 0
    IntersectClipRect(dc, 5, 0, 8, 3);
    // SaveDC's states are apart: restoring one leaves the saved clips alone.
    const int state = SaveDC(dc);
    // The clip is dropped only for RestoreDC to bring back. The fill that follows is held to
    // columns 5 to 7, which shows that the current clip returned.
    SelectClipRgn(dc, nullptr);
    RestoreDC(dc, state);
    const TRect all{0, 0, 8, 3};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // This takes the most recent save, the clip without column 0, so the grey row begins at column
    // 1. The next restore brings back the state with no clip, and the bottom row is filled from
    // edge to edge.
    EXPECT_TRUE(RestoreClip(dc));
    const TRect middle{0, 1, 8, 2};
    FillRect(dc, &middle, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_TRUE(RestoreClip(dc));
    const TRect bottom{0, 2, 8, 3};
    FillRect(dc, &bottom, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(PixelRowsOfDC(dc), Rows({".....###",
                                       ".mmmmmmm",
                                       "########"}));
    const HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, probe), 0) << "the first save had no clip";
    // Both saves have been used, so a further restore has nothing to take and fails.
    EXPECT_FALSE(RestoreClip(dc));
    EXPECT_EQ(SaveClip(nullptr), 0);
    DeleteObject(probe);
}

TEST(Clipping, ClipSetBeforeTheBitmapHoldsForTheBitmap)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    // The clip is wider than the bitmap selected at this moment. Cutting it down to that 1x1 size
    // when it is set would leave nothing to draw on once the larger bitmap is in place.
    IntersectClipRect(dc, 2, 0, 6, 3);  // the stock 1x1 bitmap is still selected
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 3);
    SelectObject(dc, bitmap);
    const TRect all{0, 0, 8, 3};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, StockBitmap());
    SelectObject(dc, bitmap);  // the clip stays across selections
    // White reaches only columns 2 to 5. The black on either side is outside the clip, so neither
    // fill touched it and it shows how the new bitmap started out.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(PixelRowsOfDC(dc), Rows({"##....##",
                                       "##....##",
                                       "##....##"}));
    TRect box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (TRect{2, 0, 6, 3}));
    // The bitmap is deselected and the DC deleted before the bitmap itself is deleted, so nothing
    // holds it by then.
    SelectObject(dc, StockBitmap());
    DeleteDC(dc);
    DeleteObject(bitmap);
}

namespace
{
// A window-like target partly hidden by others: only its visible rectangles may be drawn on.
class PartlyHiddenCanvas : public PixelCanvas
{
public:
    // An empty list stands for a wholly visible canvas, not for a wholly hidden one, so a fully
    // hidden target cannot be expressed this way.
    explicit PartlyHiddenCanvas(const std::vector<TRect>& visible)
        : PixelCanvas(10, 10), FVisible(Region::FromRects(visible)), FWholly(visible.empty())
    {
    }
    // A null answer means that no visible region limits the drawing. Otherwise the pointer refers
    // to a member, so it is valid only as long as the canvas lives.
    const Region* VisibleRegion() const override { return FWholly ? nullptr : &FVisible; }

private:
    Region FVisible;
    bool FWholly;
};

// One canvas and clip with the answer expected from the clip calls. Expected describes the area
// shared by target, visible part and clip, which may be simpler or more complex than the clip
// alone.
struct ClipComplexityCase
{
    const char* Name;
    std::vector<TRect> Visible;  // empty: the whole canvas shows
    std::vector<TRect> Clip;
    int Expected;
};
} // namespace

TEST(Clipping, ComplexityCountsOnlyWhatTheVisibleAreaAndClipShareWithTheTarget)
{
    const std::vector<TRect> leftHalf{{0, 0, 5, 10}};
    const std::vector<TRect> twoColumns{{0, 0, 4, 10}, {6, 0, 10, 10}};
    // A single-rectangle clip over both visible columns counts as complex because the shared area
    // has two pieces. The reverse also occurs: {0, 0, 3, 3} with {7, 7, 9, 9} counts as simple on
    // the left half, since the second piece is hidden.
    const std::vector<ClipComplexityCase> cases = {
        {"clip inside the target", {}, {{2, 2, 6, 6}}, SIMPLEREGION},
        {"clip reaching past the target", {}, {{-5, 2, 20, 6}}, SIMPLEREGION},
        {"clip reaching past the visible part", leftHalf, {{2, 2, 8, 8}}, SIMPLEREGION},
        {"clip on the hidden part", leftHalf, {{6, 0, 9, 9}}, NULLREGION},
        {"clip outside the target", {}, {{12, 0, 15, 5}}, NULLREGION},
        {"two-piece clip inside the visible part", leftHalf, {{0, 0, 2, 2}, {3, 3, 4, 4}}, COMPLEXREGION},
        {"two-piece clip cut to one by the visible part", leftHalf, {{0, 0, 3, 3}, {7, 7, 9, 9}}, SIMPLEREGION},
        {"clip within one visible column", twoColumns, {{1, 1, 3, 3}}, SIMPLEREGION},
        {"clip across both visible columns", twoColumns, {{0, 0, 10, 10}}, COMPLEXREGION},
        {"two-piece clip over two columns", twoColumns, {{0, 0, 1, 1}, {7, 7, 8, 8}}, COMPLEXREGION},
        {"two-piece clip in the gap between columns", twoColumns, {{4, 0, 5, 1}, {5, 5, 6, 6}}, NULLREGION},
    };
    for (const ClipComplexityCase& c : cases) {
        // Each case gets a fresh canvas, so no clip is carried over from the case before.
        PartlyHiddenCanvas canvas(c.Visible);
        const HRGN region = CreateRectRgn(0, 0, 0, 0);
        // The clip is built by adding its pieces to an empty region. The pieces can be deleted at
        // once, because CombineRgn has already put their area into the result.
        for (const TRect& r : c.Clip) {
            const HRGN piece = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
            CombineRgn(region, region, piece, RGN_OR);
            DeleteObject(piece);
        }
        EXPECT_EQ(SelectClipRgn(canvas.DC(), region), c.Expected) << c.Name;
        TRect box;
        // GetClipBox must report the same complexity as the call that set the clip, even when the
        // shared area is empty.
        EXPECT_EQ(GetClipBox(canvas.DC(), &box), c.Expected) << c.Name;
        // Narrowing by the whole canvas changes nothing.
        EXPECT_EQ(IntersectClipRect(canvas.DC(), 0, 0, 10, 10), c.Expected) << c.Name;
        DeleteObject(region);
    }
}

namespace
{
// One step of clip work: narrowed to or cut by R, moved by R's left and top, saved, restored, or
// set to R and a far corner pixel, which makes it a clip of several rectangles.
enum class ClipStepKind
{
    Narrow,
    Exclude,
    Offset,
    Save,
    Restore,
    SetTwoPieces,
};

struct ClipStep
{
    ClipStepKind Kind;
    // The default lets steps that need no rectangle, Save and Restore, be written with the kind
    // alone. For Offset only Left and Top are read, as distances.
    TRect R{};
};

// The clip worked out with whole regions, as the clip calls did before a rectangle clip was
// worked in place: the truth each call's answers are checked against.
class ClipTruth
{
public:
    // The visible region is kept by pointer, not copied, so the canvas that owns it must outlive
    // this object. Null means the whole target shows.
    ClipTruth(const TRect& target, const Region* visible) : FTarget(target), FVisible(visible) {}

    // Changes only the clip and the stack of saved clips. Neither the target's edges nor the
    // visible part is worked into the stored clip by narrowing; Drawable applies those when it is
    // asked.
    void Apply(const ClipStep& step)
    {
        const TRect& r = step.R;
        switch (step.Kind) {
        case ClipStepKind::Narrow:
            // With no clip the rectangle becomes the clip as it stands, even where it reaches past
            // the target. Cutting it here would make the later comparison with GetClipRgn fail.
            FClip = FClip ? Region::Combine(*FClip, Region(r), RGN_AND) : Region(r);
            break;
        // Having no clip cannot be subtracted from, so the target's rectangle stands in for it. On
        // a 10x10 target, excluding columns 0 and 1 leaves a clip of (2, 0)-(10, 10).
        case ClipStepKind::Exclude: FClip = Region::Combine(FClip.value_or(Region(FTarget)), Region(r), RGN_DIFF); break;
        case ClipStepKind::Offset:
            // With no clip there is nothing to move, and the state stays without one.
            if (FClip)
                FClip->Offset(r.Left, r.Top);
            break;
        // The optional is saved whole, so a state without a clip takes up a level like any other.
        case ClipStepKind::Save: FSaved.push_back(FClip); break;
        case ClipStepKind::Restore:
            // The last saved entry is read without a check, so a case must put a Save before each
            // Restore. The cases below keep to that.
            FClip = FSaved.back();
            FSaved.pop_back();
            break;
        case ClipStepKind::SetTwoPieces: FClip = Region::FromRects({r, {9, 9, 10, 10}}); break;
        }
    }
    const std::optional<Region>& Clip() const { return FClip; }
    // Computes where drawing may land: the target, cut by the clip if there is one, then by the
    // visible region if there is one. The complexity, bounding box and rectangle tests of the DC
    // are checked against this area, while GetClipRgn is checked against the clip alone.
    Region Drawable() const
    {
        Region area(FTarget);
        if (FClip)
            area = Region::Combine(area, *FClip, RGN_AND);
        return FVisible ? Region::Combine(area, *FVisible, RGN_AND) : area;
    }

private:
    TRect FTarget;
    const Region* FVisible;
    // No value means that nothing limits the drawing. That is the opposite of an empty region,
    // which lets nothing be drawn, so the two must be kept apart.
    std::optional<Region> FClip;
    std::vector<std::optional<Region>> FSaved;
};

// Runs step on the DC through the clip calls and answers what the call answered.
int ApplyClipStep(HDC dc, const ClipStep& step)
{
    const TRect& r = step.R;
    switch (step.Kind) {
    case ClipStepKind::Narrow: return IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    case ClipStepKind::Exclude: return ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    case ClipStepKind::Offset: return OffsetClipRgn(dc, r.Left, r.Top);
    // Save answers a level and Restore answers success, not a complexity. The caller leaves both
    // out when it compares answers with the true region.
    case ClipStepKind::Save: return SaveClip(dc);
    case ClipStepKind::Restore: return RestoreClip(dc);
    case ClipStepKind::SetTwoPieces: {
        const HRGN region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
        const HRGN corner = CreateRectRgn(9, 9, 10, 10);
        CombineRgn(region, region, corner, RGN_OR);
        // The DC takes a copy of the region, so both regions can be deleted straight after and
        // only the answer has to be kept.
        const int answer = SelectClipRgn(dc, region);
        DeleteObject(region);
        DeleteObject(corner);
        return answer;
    }
    }
    // Each kind returns from inside the switch, so this is reached only by a value outside the
    // enumeration.
    return 0;
}

// A named run of steps applied in order to one DC, with the clip checked after each step and not
// just at the end.
struct ClipStepsCase
{
    const char* Name;
    std::vector<ClipStep> Steps;
};
} // namespace

TEST(Clipping, RectangleClipsWorkedInPlaceAnswerAsWholeRegionsDo)
{
    using K = ClipStepKind;
    // The runs move between no clip, one rectangle, several and none left. In "rectangle emptied",
    // (1, 1)-(4, 4) and (6, 6)-(9, 9) share nothing, and narrowing by the whole canvas must keep
    // the clip empty, not remove it. The last run goes back from several rectangles to one: only
    // (1, 1)-(2, 6) is left of it.
    const std::vector<ClipStepsCase> cases = {
        {"rectangle narrowed", {{K::Narrow, {2, 2, 8, 8}}, {K::Narrow, {4, 0, 10, 6}}, {K::Narrow, {0, 3, 9, 4}}}},
        {"rectangle excluded", {{K::Narrow, {1, 1, 9, 9}}, {K::Exclude, {3, 3, 5, 5}}, {K::Exclude, {0, 0, 2, 10}}}},
        {"rectangle emptied", {{K::Narrow, {1, 1, 4, 4}}, {K::Narrow, {6, 6, 9, 9}}, {K::Narrow, {0, 0, 10, 10}}}},
        {"no clip excluded, then narrowed", {{K::Exclude, {0, 0, 2, 10}}, {K::Narrow, {1, 2, 7, 8}}}},
        {"rectangle offset", {{K::Narrow, {1, 1, 4, 4}}, {K::Offset, {3, 2, 0, 0}}, {K::Narrow, {2, 2, 6, 6}}}},
        {"rectangle past the target, turned round", {{K::Narrow, {20, 3, -5, -5}}, {K::Exclude, {4, 0, 3, 10}}}},
        {"rectangle restored",
         {{K::Narrow, {1, 1, 8, 8}}, {K::Save}, {K::Narrow, {3, 3, 5, 5}}, {K::Exclude, {3, 3, 4, 4}},
          {K::Restore}, {K::Exclude, {0, 0, 2, 2}}}},
        {"no clip restored", {{K::Save}, {K::Narrow, {2, 2, 5, 5}}, {K::Restore}, {K::Narrow, {6, 0, 10, 3}}}},
        {"saves nested and reused",
         {{K::Save}, {K::Narrow, {0, 0, 6, 6}}, {K::Save}, {K::Exclude, {1, 1, 3, 3}}, {K::Restore}, {K::Restore},
          {K::Exclude, {5, 5, 7, 7}}, {K::Save}, {K::Narrow, {4, 4, 8, 8}}, {K::Restore}}},
        {"complex clip narrowed",
         {{K::SetTwoPieces, {0, 0, 4, 4}}, {K::Narrow, {2, 2, 10, 10}}, {K::Narrow, {8, 8, 10, 10}}}},
        {"complex clip excluded and narrowed to one rectangle",
         {{K::SetTwoPieces, {1, 1, 6, 6}}, {K::Exclude, {2, 2, 4, 4}}, {K::Narrow, {0, 0, 2, 10}}}},
    };
    const std::vector<TRect> leftHalf{{0, 0, 5, 10}};
    // The probes include one of zero width, one reaching past the target's corner and one covering
    // the whole target, to check how RectVisible treats edges.
    const TRect probes[] = {{0, 0, 10, 10}, {3, 3, 4, 4}, {5, 5, 7, 9}, {8, 0, 10, 2}, {3, 0, 3, 10}, {9, 9, 12, 12}};
    // The runs are repeated with the right half hidden. The stored clip must come out the same,
    // while the complexity and box now describe only what shows.
    for (const bool hidden : {false, true})
        for (const ClipStepsCase& c : cases) {
            PartlyHiddenCanvas canvas(hidden ? leftHalf : std::vector<TRect>{});
            const HDC dc = canvas.DC();
            // The truth borrows the canvas's visible region. Being declared after the canvas, it
            // is destroyed first, so the pointer stays good.
            ClipTruth truth({0, 0, 10, 10}, canvas.VisibleRegion());
            for (std::size_t i = 0; i < c.Steps.size(); ++i) {
                const std::string where = std::string(c.Name) + (hidden ? ", half hidden" : "") + ", step " +
                                          std::to_string(i);
                const ClipStep& step = c.Steps[i];
                const int answer = ApplyClipStep(dc, step);
                // The same step goes to both sides before anything is compared, so the two clips
                // stay in step through the run.
                truth.Apply(step);
                const Region drawable = truth.Drawable();
                if (step.Kind != K::Save && step.Kind != K::Restore) {
                    EXPECT_EQ(answer, drawable.Complexity()) << where;
                }
                // A new region receives the clip at each step, so an answer left from an earlier
                // step cannot pass for the current one.
                const HRGN clip = CreateRectRgn(0, 0, 0, 0);
                EXPECT_EQ(GetClipRgn(dc, clip), truth.Clip() ? 1 : 0) << where;
                if (truth.Clip()) {
                    // The stored clip itself is compared, including parts beyond the target. The
                    // box and visibility checks below see only the drawable area and would miss a
                    // difference there.
                    EXPECT_EQ(FindRegion(clip)->Value, *truth.Clip()) << where;
                }
                DeleteObject(clip);
                TRect box;
                EXPECT_EQ(GetClipBox(dc, &box), drawable.Complexity()) << where;
                EXPECT_EQ(box, drawable.Bounds()) << where;
                for (const TRect& probe : probes)
                    EXPECT_EQ(RectVisible(dc, &probe) != FALSE, drawable.Intersects(probe))
                        << where << ", probe " << probe.Left << "," << probe.Top;
            }
        }
}

TEST(Recording, KeepsCallsWithTheirStateAndNumbersTextRecords)
{
    const HDC dc = CreateRecordingDC();
    ASSERT_TRUE(IsRecordingDC(dc));
    EXPECT_EQ(GetObjectType(dc), OBJ_ENHMETADC);
    const HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
    SelectObject(dc, pen);
    SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 5, 1);
    Rectangle(dc, 0, 0, 3, 3);
    // Text records are added to the recorder directly, without a text call. Fields not named in
    // the braces keep their defaults, and the recorder fills in the text index.
    RecordingDevice* recorder = FindDC(dc)->Recorder();
    recorder->Add({.Function = "TextOut", .Text = "a", .IsTextOutput = true});
    recorder->Add({.Function = "TextOut", .Text = "b", .IsTextOutput = true});
    const Recording* peek = PeekRecording(dc);
    ASSERT_NE(peek, nullptr);
    // The five are the move, the line, the rectangle and two text records. Selecting the pen and
    // setting the raster mode add no calls of their own; they show up as state stored with the
    // calls that follow.
    ASSERT_EQ(peek->Calls.size(), 5u);
    EXPECT_EQ(peek->Calls[1].Function, "LineTo");
    EXPECT_EQ(peek->Calls[1].Points, (std::vector<TPoint>{{5, 1}}));
    EXPECT_EQ(peek->Calls[1].Pen, pen);
    EXPECT_EQ(peek->Calls[1].Rop2, R2_XORPEN);
    EXPECT_EQ(peek->Calls[2].Rect, (TRect{0, 0, 3, 3}));
    // Text records are counted separately from calls. The rectangle has -1, while the fourth and
    // fifth calls are texts 0 and 1.
    EXPECT_EQ(peek->Calls[2].TextIndex, -1);
    EXPECT_EQ(peek->Calls[3].TextIndex, 0);
    EXPECT_EQ(peek->Calls[4].TextIndex, 1);
    EXPECT_FALSE(IsRecordingDC(CreateCompatibleDC(nullptr)));
    // Taking the recording leaves the DC with an empty one, so it can go on recording. Peeking, by
    // contrast, left the five calls where they were.
    const Recording taken = TakeRecording(dc);
    EXPECT_EQ(taken.Calls.size(), 5u);
    EXPECT_TRUE(PeekRecording(dc)->Calls.empty());
    DeleteDC(dc);
    DeleteObject(pen);
}

TEST(Recording, ReplayDrawsWhatDirectDrawingDraws)
{
    // One routine draws on both DCs, so a difference between the pictures can only come from
    // recording and replaying.
    auto draw = [](HDC dc, HPEN pen, HBRUSH brush) {
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        // This shifts the drawing by one pixel each way, logical (0, 0) becoming device (1, 1), so
        // a replay that lost the origin would come out displaced.
        SetWindowOrgEx(dc, -1, -1, nullptr);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 8, 0);
        LineTo(dc, 8, 6);
        Ellipse(dc, 1, 1, 7, 6);
        const TRect r{0, 6, 3, 8};
        FillRect(dc, &r, brush);
        // Inverting depends on what is already there, so the picture comes out right only if the
        // earlier calls were replayed first and in order.
        SetROP2(dc, R2_NOT);
        Rectangle(dc, 2, 2, 6, 5);
        // The direction is state, not an argument of Arc, and it decides which part of the circle
        // is drawn between the same two end points.
        SetArcDirection(dc, AD_CLOCKWISE);
        Arc(dc, 0, 0, 10, 10, 10, 5, 5, 0);
        SetPixel(dc, 9, 8, 0x00FF00);
    };
    const HPEN pen = CreatePen(PS_DOT, 1, 0xFF0000);
    const HBRUSH brush = CreateHatchBrush(HS_CROSS, 0x0000FF);
    PixelCanvas direct(10, 10);
    draw(direct.DC(), pen, brush);
    const HDC recorder = CreateRecordingDC();
    draw(recorder, pen, brush);
    const Recording recording = TakeRecording(recorder);
    DeleteDC(recorder);
    // The caller's objects may go before the replay: the recording holds them.
    DeleteObject(pen);
    DeleteObject(brush);
    // The pen still exists after DeleteObject because the recording holds it. Without that hold
    // the replay would have a dead handle to draw with.
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    PixelCanvas replayed(10, 10);
    ASSERT_TRUE(PlayRecording(replayed.DC(), recording));
    // Rows compare as letters, which makes a failure readable; the raw pixels then catch
    // differences that the letters would not show.
    EXPECT_EQ(replayed.Rows(), direct.Rows());
    EXPECT_EQ(replayed.Pixels(), direct.Pixels());
    // The target's own state is left as it was.
    EXPECT_EQ(GetROP2(replayed.DC()), R2_COPYPEN);
    // The recorded drawing selected its own pen and changed the raster mode, so finding the
    // defaults here shows that the replay put the target's state back.
    EXPECT_EQ(GetCurrentObject(replayed.DC(), OBJ_PEN), GetStockObject(BLACK_PEN));
}

TEST(Recording, ReplayKeepsTheRecordedClipWhereverItLands)
{
    const HDC recorder = CreateRecordingDC();
    IntersectClipRect(recorder, 1, 0, 3, 2);
    const TRect all{0, 0, 4, 2};
    FillRect(recorder, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The clip is lifted before the pixel is set, so the recording holds one clipped and one
    // unclipped call, and the replay has to apply the clip to the first alone.
    SelectClipRgn(recorder, nullptr);
    SetPixel(recorder, 0, 0, 0x0000FF);
    const Recording recording = TakeRecording(recorder);
    DeleteDC(recorder);
    PixelCanvas canvas(6, 3);
    // The recorded clip has to move with the picture: columns 1 and 2 become 3 and 4, and rows 0
    // and 1 become 1 and 2. The red pixel at (0, 0) lands on (2, 1), outside that clip.
    SetViewportOrgEx(canvas.DC(), 2, 1, nullptr);  // the picture is placed at (2, 1)
    ASSERT_TRUE(PlayRecording(canvas.DC(), recording));
    EXPECT_EQ(canvas.Rows(), Rows({"......",
                                   "..r##.",
                                   "...##."}));
    // With no region to receive the clip the answer is -1, which is different from the 0 that
    // means no clip is set.
    EXPECT_EQ(GetClipRgn(canvas.DC(), nullptr), -1);
    const HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(canvas.DC(), probe), 0);  // the target's own clip is untouched
    DeleteObject(probe);
}

TEST(Recording, PathsReplayAsThePathsTheyWere)
{
    // Used for the direct canvas and for the recorder. It removes its clip and selects a stock pen
    // at the end, so its own pen can be deleted and a later path starts clean.
    auto draw = [](HDC dc) {
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        const HPEN red = CreatePen(PS_SOLID, 1, 0x0000FF);
        SelectObject(dc, red);
        // A figure of lines closed, and an ellipse beside it, filled and outlined as one path.
        BeginPath(dc);
        MoveToEx(dc, 1, 1, nullptr);
        LineTo(dc, 8, 1);
        LineTo(dc, 8, 7);
        CloseFigure(dc);
        Ellipse(dc, 10, 1, 19, 8);
        EndPath(dc);
        StrokeAndFillPath(dc);
        // A figure of one move and a run of lines, filled only.
        BeginPath(dc);
        MoveToEx(dc, 1, 9, nullptr);
        // PolylineTo starts from the current position, so (1, 9) from the move and these two
        // points form a triangle. Filling closes the side that was not drawn.
        const TPoint run[] = {{7, 9}, {4, 13}};
        PolylineTo(dc, run, 2);
        EndPath(dc);
        FillPath(dc);
        // A rectangle's path as the clip of a wide fill.
        BeginPath(dc);
        Rectangle(dc, 10, 10, 16, 13);
        EndPath(dc);
        // The path becomes the clip, and the fill of the whole 20x16 canvas then colours only the
        // area of the rectangle (10, 10)-(16, 13).
        SelectClipPath(dc, RGN_COPY);
        const TRect all{0, 0, 20, 16};
        const HBRUSH blue = CreateSolidBrush(0xFF0000);
        FillRect(dc, &all, blue);
        SelectClipRgn(dc, nullptr);
        // An abandoned path draws nothing, nor does its shape.
        BeginPath(dc);
        Rectangle(dc, 0, 14, 20, 16);
        AbortPath(dc);
        // The path was abandoned, so there is nothing to fill. Rows 14 and 15 must stay white,
        // which the last check reads at (2, 15).
        FillPath(dc);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(red);
        DeleteObject(blue);
    };
    PixelCanvas direct(20, 16);
    draw(direct.DC());
    const HDC recorder = CreateRecordingDC();
    draw(recorder);
    // The recording is taken before the next path is made, so that path's calls are not part of
    // what is replayed.
    const Recording recording = TakeRecording(recorder);
    // The recording DC keeps a path of its own too, for its regions and clip.
    BeginPath(recorder);
    Rectangle(recorder, 1, 1, 5, 4);
    EndPath(recorder);
    // No pixels are needed for this: the recording DC keeps the path's geometry and can turn it
    // into a region like any other DC.
    const HRGN region = PathToRegion(recorder);
    const HRGN expected = CreateRectRgn(1, 1, 5, 4);
    EXPECT_TRUE(EqualRgn(region, expected));
    DeleteObject(region);
    DeleteObject(expected);
    DeleteDC(recorder);
    PixelCanvas replayed(20, 16);
    ASSERT_TRUE(PlayRecording(replayed.DC(), recording));
    EXPECT_EQ(replayed.Rows(), direct.Rows());
    // The picture is the paths': outlines in the pen, insides in the brush, the clip's rectangle.
    EXPECT_EQ(direct.Color(1, 1), 0x0000FFu);
    // The pixel lies inside the closed triangle (1, 1), (8, 1), (8, 7), away from its red outline,
    // so it takes the black brush.
    EXPECT_EQ(direct.Color(6, 3), 0x000000u);
    EXPECT_EQ(direct.Color(4, 10), 0x000000u);
    EXPECT_EQ(direct.Color(12, 11), 0xFF0000u);
    EXPECT_EQ(direct.Color(2, 15), 0xFFFFFFu);
}

TEST(Recording, HeldObjectsGoWithTheLastCopy)
{
    const HBRUSH brush = CreateSolidBrush(0x00FF00);
    {
        const HDC dc = CreateRecordingDC();
        SelectObject(dc, brush);
        Rectangle(dc, 0, 0, 2, 2);
        Recording recording = TakeRecording(dc);
        // With the DC gone, the recording is the only thing that still holds the brush.
        DeleteDC(dc);
        // The caller gives up the brush successfully, yet it lives on until the recording is
        // destroyed at the closing brace. No second DeleteObject is needed, unlike with a brush
        // that was deleted while selected.
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
    }
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST(Recording, AttachedRecorderKeepsCallsAndStillDraws)
{
    PixelCanvas canvas(3, 1);
    // Attaching a recorder adds recording to a DC that goes on drawing. IsRecordingDC therefore
    // stays false, as the pixels are still the DC's main output.
    ASSERT_TRUE(AttachRecorder(canvas.DC()));
    MoveToEx(canvas.DC(), 0, 0, nullptr);
    LineTo(canvas.DC(), 3, 0);
    EXPECT_EQ(canvas.Rows(), Rows({"###"}));
    EXPECT_EQ(PeekRecording(canvas.DC())->Calls.size(), 2u);
    EXPECT_FALSE(IsRecordingDC(canvas.DC()));
}

TEST(DeviceCaps, ScreenAnswersFromTheVirtualScreen)
{
    // The virtual screen is shared by the whole process, so its settings are kept here and put
    // back below. Otherwise tests that run later would see an 800x600 screen.
    const VirtualScreen original = GetVirtualScreen();
    const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetObjectType(screen), OBJ_DC);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1280);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), original.WidthMm);
    // At 96 pixels to the inch, 800 pixels are 211.67 mm and 600 are 158.75 mm, given here in
    // whole millimetres. The DC was made before this change and must still report the new size, so
    // it cannot keep the old one.
    SetVirtualScreen({800, 600, 96, 211, 158});
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 211);
    TRect box;
    GetClipBox(screen, &box);
    EXPECT_EQ(box, (TRect{0, 0, 800, 600}));
    // A memory DC answers as the screen it is compatible with.
    const HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 32);
    SetVirtualScreen(original);
    EXPECT_EQ(CreateDC("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
    DeleteDC(memory);
    DeleteDC(screen);
}

TEST(Palette, NearestIndexAndIdentityColours)
{
    // LOGPALETTE already includes room for one entry, so space for two more makes three.
    std::vector<unsigned char> storage(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
    log->palVersion = 0x300;
    log->palNumEntries = 3;
    log->palPalEntry[0] = {0, 0, 0, 0};
    log->palPalEntry[1] = {250, 10, 10, 0};
    log->palPalEntry[2] = {255, 255, 255, 0};
    const HPALETTE palette = CreatePalette(log);
    ASSERT_NE(palette, nullptr);
    // Nearest is judged over all three channels. From (200, 0, 0) the squared distance to entry 1
    // is 2500 + 100 + 100 = 2700, against 40000 to black. Grey 90 is closer to black, 24300, than
    // to entry 1, 38400.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(200, 0, 0)), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(90, 90, 90)), 0u);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(200, 200, 200)), 2u);
    PALETTEENTRY entries[3];
    // Five entries are asked for starting at 1, but only 1 and 2 exist, so two are copied. The
    // first one received is palette entry 1, whose red is 250.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 5, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 250);

    const HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), GetStockObject(DEFAULT_PALETTE));
    // The colour depth is 32 bits, so no palette entries have to be mapped, and a colour is its
    // own nearest match.
    EXPECT_EQ(RealizePalette(dc), 0u);
    EXPECT_EQ(GetNearestColor(dc, RGB(1, 2, 3)), RGB(1, 2, 3));
    // The high byte only says how the colour is to be looked up. The answer comes back without it.
    EXPECT_EQ(GetNearestColor(dc, 0x02000000 | RGB(1, 2, 3)), RGB(1, 2, 3));
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(dc);
    // The same data with another version number is refused, so the version is checked and not just
    // carried along.
    log->palVersion = 0x200;
    EXPECT_EQ(CreatePalette(log), nullptr);
    DeleteObject(palette);
}

TEST(Paths, PathToRegionAndFill)
{
    PixelCanvas canvas(8, 8);
    const HDC dc = canvas.DC();
    ASSERT_TRUE(BeginPath(dc));
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 6, 1);
    LineTo(dc, 6, 5);
    LineTo(dc, 1, 5);
    CloseFigure(dc);
    ASSERT_TRUE(EndPath(dc));
    // While a path is open the drawing calls add to it and leave the bitmap alone.
    EXPECT_EQ(canvas.ChangeCount(), 0);  // nothing drawn while the path was open
    const HRGN region = PathToRegion(dc);
    ASSERT_NE(region, nullptr);
    const HRGN expected = CreateRectRgn(1, 1, 6, 5);
    EXPECT_TRUE(EqualRgn(region, expected));
    // Turning a path into a region consumes it, so a second request finds none. Filling does the
    // same, which is why StrokePath fails at the end of this test.
    EXPECT_EQ(PathToRegion(dc), nullptr);  // the path is used up
    // Rectangle and Polygon add figures too; FillPath paints with the brush.
    BeginPath(dc);
    Rectangle(dc, 0, 0, 2, 2);
    // The sloping side runs along x = y. In row 4 it crosses at 4.5, exactly the centre of pixel
    // 4, which is a left edge and so included; each row below starts one pixel further right.
    const TPoint tri[] = {{4, 4}, {8, 4}, {8, 8}};
    Polygon(dc, tri, 3);
    EndPath(dc);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    ASSERT_TRUE(FillPath(dc));
    // Left edges take the pixels whose centres they cross, right edges do not.
    EXPECT_EQ(canvas.Rows(), Rows({"##......",
                                   "##......",
                                   "........",
                                   "........",
                                   "....####",
                                   ".....###",
                                   "......##",
                                   ".......#"}));
    EXPECT_FALSE(EndPath(dc));
    EXPECT_FALSE(StrokePath(dc));
    DeleteObject(region);
    DeleteObject(expected);
}

TEST(DeviceContext, FailuresSetTheLastError)
{
    // The error is cleared first, so the value read afterwards must come from the failing call and
    // not from something earlier.
    SetLastError(0);
    EXPECT_EQ(SaveDC(HandleFromId<HDC>(99991)), 0);
    EXPECT_EQ(GetLastError(), kGdiErrorInvalidHandle);
    const HDC dc = CreateCompatibleDC(nullptr);
    SetLastError(0);
    // The handle is good but nothing has been saved, so level 5 is a bad parameter. The error
    // differs from the one for a bad handle above.
    EXPECT_FALSE(RestoreDC(dc, 5));
    EXPECT_EQ(GetLastError(), kGdiErrorInvalidParameter);
    DeleteDC(dc);
}

TEST(DeviceContext, ScreenDCDrawsOnTheVirtualScreen)
{
    const HDC screen = GetScreenDC();
    SetPixel(screen, 3, 4, RGB(9, 8, 7));
    // A separately created screen DC reads the pixel, which shows that screen DCs share one
    // surface and do not each have their own.
    const HDC other = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetPixel(other, 3, 4), RGB(9, 8, 7));
    // Columns run from 0 to HORZRES - 1, so this is the first one past the right edge and has no
    // colour to give.
    EXPECT_EQ(GetPixel(other, GetDeviceCaps(other, HORZRES), 0), CLR_INVALID);
    DeleteDC(screen);
    DeleteDC(other);
}

TEST(Paths, ShapesInAPathBecomeTheirOutlines)
{
    PixelCanvas canvas(20, 20);
    const HDC dc = canvas.DC();
    BeginPath(dc);
    RoundRect(dc, 2, 2, 18, 14, 8, 8);
    EndPath(dc);
    const HRGN fromPath = PathToRegion(dc);
    const HRGN direct = CreateRoundRectRgn(2, 2, 18, 14, 8, 8);
    // Close to the round-rectangle region: same box, corners cut, sides straight.
    TRect a, b;
    GetRgnBox(fromPath, &a);
    GetRgnBox(direct, &b);
    // Only the boxes are compared exactly. The path's corners are made from curves and may differ
    // by pixels from the region's own, so the points below check just the cut corner and the
    // straight sides.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(PtInRegion(fromPath, 2, 2));
    EXPECT_TRUE(PtInRegion(fromPath, 2, 8));
    EXPECT_TRUE(PtInRegion(fromPath, 10, 2));
    // An open polyline figure is closed when the path becomes a region; a pixel set meanwhile is
    // drawn at once, as the tab outlines do.
    BeginPath(dc);
    // The region closes the tab from (16, 10) straight back to (1, 10). The left side passes x =
    // 4.5 at row 3, so (2, 3) lies outside it, while (8, 5) is well inside.
    const TPoint tab[] = {{1, 10}, {5, 2}, {12, 2}, {16, 10}};
    Polyline(dc, tab, 4);
    SetPixel(dc, 16, 10, 0);
    EndPath(dc);
    const HRGN tabRegion = PathToRegion(dc);
    EXPECT_TRUE(PtInRegion(tabRegion, 8, 5));
    EXPECT_FALSE(PtInRegion(tabRegion, 2, 3));
    EXPECT_EQ(canvas.Color(16, 10), 0u);
    // This point is on the tab's top edge, and it is still white because the polyline went into
    // the path and was not drawn. The pixel at (16, 10) was set in the same stretch of calls and
    // did reach the canvas.
    EXPECT_EQ(canvas.Color(8, 2), 0xFFFFFFu);
    for (HRGN r : {fromPath, direct, tabRegion})
        DeleteObject(r);
}
