/*
 * Checks how a ThsMapSurface shows, scales, scrolls, draws and picks objects of a map, using small
 * maps built in memory. The usual path is to fill a ThsMap with layers and objects, attach it with
 * SetMap, change the view, and then read back the window, the scales and the view history. Drawing
 * is checked through the calls a recorder logs on the canvas's device context, through the
 * objects' OnChange notices, or through the pixels of the surface's bitmap. A recording keeps
 * growing for the whole test, so tests look at the last calls or at the difference in counts.
 * Expected scale denominators are computed from the device's own millimetres and pixels, so they
 * do not depend on one screen resolution.
 */
#include "map/map_surface.h"

#include "map/grid_layer.h"
#include "map/map.h"
#include "map/map_strings.h"
#include "map_test_support.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/png_dump.h"

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

// A map whose only layer holds one rectangle spanning the given bounds.
std::unique_ptr<ThsMap> MapWithBounds(float left, float top, float right, float bottom)
{
    auto map = std::make_unique<ThsMap>();
    auto* layer = new ThsMapLayer;
    auto* rect = new TFloatRectMapObject(1);
    rect->SetRect({left, top, right, bottom});
    layer->GetObjects()->Add(rect, true);
    map->AddLayer(layer);
    return map;
}

// Changes the global MapYXRatio for one scope and puts the old value back on exit, including when
// a failed ASSERT returns early. Without it one case's ratio would leak into the following cases
// and tests.
struct RatioScope
{
    // Saved is initialised before the body runs, so it takes the old ratio and not the new one.
    explicit RatioScope(Extended ratio) : Saved(MapYXRatio) { MapYXRatio = ratio; }
    ~RatioScope() { MapYXRatio = Saved; }
    Extended Saved;
};

// Compares all four edges to within a thousandth of a map unit, as the windows are worked out in
// floating point. The text in what tells apart the several calls made in one test.
void ExpectWindow(const TFloatRect& w, float left, float top, float right, float bottom, const char* what)
{
    EXPECT_NEAR(w.Left, left, 1e-3) << what;
    EXPECT_NEAR(w.Top, top, 1e-3) << what;
    EXPECT_NEAR(w.Right, right, 1e-3) << what;
    EXPECT_NEAR(w.Bottom, bottom, 1e-3) << what;
}

// Returns the matching calls in the order they were recorded. The pointers lead into
// recording.Calls, so a list must be fetched again after more drawing, which may append calls and
// move the stored ones.
std::vector<const RecordedCall*> CallsNamed(const Recording& recording, const std::string& name)
{
    std::vector<const RecordedCall*> calls;
    for (const RecordedCall& call : recording.Calls)
        if (call.Function == name)
            calls.push_back(&call);
    return calls;
}

} // namespace

class MapSurfaceTest : public MapTest
{
};

TEST_F(MapSurfaceTest, AttachAndShowAllMapShowTheWholeMap)
{
    struct Case
    {
        Extended Ratio;
        float Width;  // of a map 6000 high, on an 800 x 600 view
        TFloatRect Window;
        float XScale;
        float YScale;
    };
    // The smaller of the two fitting scales wins. For ratio 3, the height gives 600 / 6000 = 0.1
    // and X gets a third of that, so 800 pixels cover 24000 units. For width 10000, 800 / 10000 =
    // 0.08 makes the view 600 / 0.08 = 7500 units high, and the spare 1500 is split into 750 below
    // and 750 above. A map narrower than the view is not centred: its window starts at the map's
    // left edge.
    const Case cases[] = {
        {1, 8000, {0, 0, 8000, 6000}, 0.1f, 0.1f},     // the map's aspect: it fills the view
        {1, 6000, {0, 0, 8000, 6000}, 0.1f, 0.1f},     // narrower: the height fills the view
        {3, 10000, {0, 0, 24000, 6000}, 1.0f / 30, 0.1f},
        // Wider than the view: its width fills the view, centred north to south, none of it cut off.
        {1, 10000, {0, -750, 10000, 6750}, 0.08f, 0.08f},
        {1, 16000, {0, -3000, 16000, 9000}, 0.05f, 0.05f},
    };
    for (const Case& c : cases) {
        RatioScope ratio(c.Ratio);
        auto map = MapWithBounds(0, 0, c.Width, 6000);
        ThsMapSurface surface(nullptr, 800, 600);
        surface.SetMap(map.get());
        ExpectWindow(surface.GetWindow(), 0, 0, c.Width, 6000, "the first window is the map's bounds");
        // The whole-map scales are already known after SetMap, although the window is still the
        // bare bounds and has not been widened to the view's aspect.
        EXPECT_NEAR(surface.GetFullYScale(), c.YScale, 1e-6) << c.Width;
        EXPECT_NEAR(surface.GetFullXScale(), c.XScale, 1e-6) << c.Width;
        EXPECT_EQ(surface.GetHistory().GetCount(), 0) << "the pre-attach view is not in the history";
        surface.ShowAllMap();
        const TFloatRect& w = c.Window;
        ExpectWindow(surface.GetWindow(), w.Left, w.Top, w.Right, w.Bottom, "whole map");
        EXPECT_NEAR(surface.GetXScale(), c.XScale, 1e-6) << c.Width;
        EXPECT_NEAR(surface.GetYScale(), c.YScale, 1e-6) << c.Width;
        EXPECT_EQ(surface.GetHistory().GetCount(), 1);
        // Half of the present scale would be below the whole-map scale, so the view has to stay
        // where ShowAllMap put it.
        surface.ScaleMap(surface.GetCenter(), 1, 0.5f);
        ExpectWindow(surface.GetWindow(), w.Left, w.Top, w.Right, w.Bottom, "no zooming out beyond the whole map");
        surface.SetMap(nullptr);
    }
}

TEST_F(MapSurfaceTest, TransformBothWays)
{
    auto map = MapWithBounds(0, 0, 8000, 6000);
    ThsMapSurface surface(nullptr, 800, 600);
    surface.SetMap(map.get());
    surface.ShowAllMap(); // window (0, 0, 8000, 6000), scales 0.1
    struct Case
    {
        TFloatPoint Map;
        TPoint Pixel;
    };
    // Pixel Y runs down from the window's northern edge: for the third point, (6000 - 4321) * 0.1
    // = 167.9 becomes 168, so the result is rounded and not cut. X gives 123.4 and so 123. The
    // last point lies outside the window and is converted without being clamped, to negative
    // pixels.
    const Case cases[] = {{{0, 6000}, {0, 0}},
                          {{8000, 0}, {800, 600}},
                          {{1234, 4321}, {123, 168}},
                          {{-100, 7000}, {-10, -100}}};
    for (const Case& c : cases) {
        const TPoint p = surface.MapPointToWindowPoint(c.Map);
        EXPECT_EQ(p.X, c.Pixel.X) << c.Map.X << "," << c.Map.Y;
        EXPECT_EQ(p.Y, c.Pixel.Y) << c.Map.X << "," << c.Map.Y;
    }
    const TFloatPoint back = surface.WindowPointToMapPoint({0, 0});
    EXPECT_FLOAT_EQ(back.X, 0);
    EXPECT_FLOAT_EQ(back.Y, 6000);
    const TFloatPoint middle = surface.WindowPointToMapPoint({400, 300});
    EXPECT_FLOAT_EQ(middle.X, 4000);
    EXPECT_FLOAT_EQ(middle.Y, 3000);
    const TRect r = surface.MapRectToWindowRect({0, 0, 100, 100});
    // In map rectangles Top is the smaller Y. Here Top 0 maps to pixel 600 and Bottom 100 to pixel
    // 590, so code that needs an ordered pixel rectangle must swap the two.
    EXPECT_GT(r.Top, r.Bottom) << "a normalised map rectangle gives a pixel rectangle upside down";
}

TEST_F(MapSurfaceTest, ScaleMapModesLimitsAndHistory)
{
    auto map = MapWithBounds(0, 0, 8000, 6000);
    ThsMapSurface surface(nullptr, 800, 600);
    surface.SetMap(map.get());
    surface.ShowAllMap();
    // Kept from the whole-map view so that the next two calls zoom about the same point and only
    // the factor matters.
    const TFloatPoint centre = surface.GetCenter();
    const Integer before = surface.GetHistory().GetCount();

    surface.ScaleMap(centre, 1, 0.5f); // zooming out past the whole map stops at it
    EXPECT_NEAR(surface.GetXScale(), 0.1, 1e-6);
    ExpectWindow(surface.GetWindow(), 0, 0, 8000, 6000, "unchanged");
    EXPECT_EQ(surface.GetHistory().GetCount(), before + 1) << "but still an entry";

    surface.ScaleMap(centre, 1, 1); // nothing, no entry
    EXPECT_EQ(surface.GetHistory().GetCount(), before + 1);

    // Mode 0 measures the factor from the whole-map scale, not from the current one: 0.1 * 100 =
    // 10. The given point becomes the centre, and 800 / 10 by 600 / 10 gives a window of 80 x 60
    // units around (1000, 1000).
    surface.ScaleMap({1000, 1000}, 0, 100);
    EXPECT_NEAR(surface.GetXScale(), 10, 1e-5) << "100 times the whole-map scale";
    const TFloatPoint c = surface.GetCenter();
    EXPECT_NEAR(c.X, 1000, 1e-3);
    EXPECT_NEAR(c.Y, 1000, 1e-3);
    ExpectWindow(surface.GetWindow(), 960, 970, 1040, 1030, "800 x 600 pixels at 10 per unit");

    // Mode 2 works from the scale in force, so a factor of 2 takes 10 to 20, where mode 0 would
    // have given 0.2.
    surface.ScaleMap({1000, 1000}, 2, 2);
    EXPECT_NEAR(surface.GetXScale(), 20, 1e-5);

    // Each undo takes back one zoom, from 20 to 10 and then from 10 to the whole-map 0.1. The
    // history is last in, first out.
    surface.UndoView();
    EXPECT_NEAR(surface.GetXScale(), 10, 1e-5);
    surface.UndoView();
    EXPECT_NEAR(surface.GetXScale(), 0.1, 1e-6);
}

// A zero factor, or one that makes a zero scale, is refused before anything changes.
TEST_F(MapSurfaceTest, ScaleMapValidatesFirst)
{
    auto map = MapWithBounds(0, 0, 10000, 6000);
    ThsMapSurface surface(nullptr, 800, 600);
    surface.SetMap(map.get());
    // A copy of the view and the history count taken before the refused call, to show afterwards
    // that the exception left both as they were.
    const ThsSurfaceParams view = surface.GetView();
    const Integer history = surface.GetHistory().GetCount();
    try {
        surface.ScaleMap({0, 0}, 1, 0);
        ADD_FAILURE();
    } catch (const EhsMapError& e) {
        EXPECT_EQ(e.Message(), "ThsMapSurface.ScaleMap: ScaleFactor равен 0."_cp);
    }
    // The whole-map scales are zero before ShowAllMap on a map of no height.
    auto flat = MapWithBounds(0, 5, 100, 5);
    ThsMapSurface other(nullptr, 800, 600);
    other.SetMap(flat.get());
    const ThsSurfaceParams otherView = other.GetView();
    // The factor 5 is valid in itself. It is the product with the zero whole-map scale that has to
    // be refused, so the check must be made on the resulting scale as well as on the factor.
    EXPECT_THROW(other.ScaleMap({0, 0}, 0, 5), EhsMapError);
    EXPECT_EQ(other.GetView().XScale, otherView.XScale) << "a zero scale never becomes the view";
    EXPECT_EQ(other.GetHistory().GetCount(), 0);
    EXPECT_EQ(surface.GetView().XScale, view.XScale);
    EXPECT_EQ(surface.GetHistory().GetCount(), history);
    other.SetMap(nullptr);
    surface.SetMap(nullptr);
}

TEST_F(MapSurfaceTest, HistoryOfWindowsCentringAndScrolling)
{
    auto map = MapWithBounds(0, 0, 1000, 1000);
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(map.get());
    surface.SetWindow({0, 0, 500, 500});
    surface.SetWindow({500, 500, 0, 0}); // the same rectangle, normalised
    EXPECT_EQ(surface.GetHistory().GetCount(), 1);
    surface.CenterOn(surface.GetCenter());
    EXPECT_EQ(surface.GetHistory().GetCount(), 1) << "centring on the centre adds nothing";
    // The window keeps its 500 x 500 size, so it reaches 250 units either side of (300, 300). This
    // is the second history entry; the zero scroll after it must not add a third.
    surface.CenterOn({300, 300});
    ExpectWindow(surface.GetWindow(), 50, 50, 550, 550, "centred");
    surface.ScrollBy({0, 0});
    EXPECT_EQ(surface.GetHistory().GetCount(), 2);
    surface.ScrollByPixels({10, 20}); // 0.2 pixels per unit: 50 and 100 units, north for +Y
    ExpectWindow(surface.GetWindow(), 100, 150, 600, 650, "scrolled");
    // Three entries were kept: the whole map, the window from 0 to 500, and the one centred on
    // (300, 300). Undoing them in reverse order ends at the window SetMap gave.
    surface.UndoView();
    surface.UndoView();
    surface.UndoView();
    ExpectWindow(surface.GetWindow(), 0, 0, 1000, 1000, "back to the first window");
    surface.UndoView(); // empty: nothing, no error
    ExpectWindow(surface.GetWindow(), 0, 0, 1000, 1000, "still");
    // UndoView passes over an empty history quietly, but Pop called directly on one throws, so a
    // caller of Pop must check the count first or handle EListError.
    ThsSurfaceParamsHistory history;
    ThsSurfaceParams view;
    try {
        history.Pop(view);
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "ThsSurfaceParamsHistory.Pop: Нет параметров окна для отката"_cp);
    }
    surface.SetMap(nullptr);
}

// A view taken back after the window grew covers the picture of today at its own scale, drawn from
// the same corner: its window (and so the scale text and the centre) is not the smaller one it had
// when it was kept.
TEST_F(MapSurfaceTest, AViewTakenBackAfterAResizeCoversTheNewPicture)
{
    auto map = MapWithBounds(0, 0, 1000, 1000);
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(map.get());
    surface.SetWindow({0, 0, 500, 500});
    const Single scale = surface.GetXScale();
    const Extended scaleNumber = surface.GetScale();
    // The scroll puts the view from 0 to 500 into the history while the picture is still the small
    // one. The resize that follows makes that kept window out of date.
    surface.ScrollBy({100, 100});
    surface.SetBounds(0, 0, 300, 200);
    surface.CallResize();
    surface.UndoView();
    const TBitmap* picture = surface.GetBitmap();
    // The expected window is computed from the bitmap's actual size, so this makes sure the bitmap
    // really grew; otherwise the old window would pass as correct.
    ASSERT_GT(picture->GetWidth(), 100);
    EXPECT_EQ(surface.GetXScale(), scale);
    // The north-west corner (0, 500) and the scale of 0.2 stay fixed, and the other two edges
    // follow from the picture. A picture of 300 x 200 pixels, for example, would cover 1500 x 1000
    // units, from X 0 to 1500 and Y -500 to 500.
    ExpectWindow(surface.GetWindow(), 0, 500 - picture->GetHeight() / surface.GetYScale(), picture->GetWidth() / scale,
                 500, "the kept upper left corner, the picture's size at the kept scale");
    EXPECT_NEAR(double(surface.GetScale()), double(scaleNumber), double(scaleNumber) * 1e-4)
        << "the same scale reads the same";
    surface.SetMap(nullptr);
}

TEST_F(MapSurfaceTest, ScaleTexts)
{
    struct Case
    {
        Extended N;
        std::string Text;
    };
    // Both 150 and 250 read as 2 m, so a half is rounded to the even number: 1.5 goes up and 2.5
    // goes down. Centimetres are still used at 149. Zero stands for no known scale and gets its
    // own text, and large values stay in metres.
    const Case cases[] = {{25000, "1 см : 250 м"_cp}, {0, "не определён"_cp},    {150, "1 см : 2 м"_cp},
                          {250, "1 см : 2 м"_cp},     {149, "1 см : 149 см"_cp}, {1e6, "1 см : 10000 м"_cp}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleTextFor(c.N), c.Text) << double(c.N);
}

TEST_F(MapSurfaceTest, ScaleDenominatorFromTheScreenSize)
{
    auto map = MapWithBounds(0, 0, 100000, 100000);
    ThsMapSurface surface(nullptr, 400, 300);
    surface.SetMap(map.get());
    surface.SetWindow({0, 0, 10000, 7500});
    HDC dc = surface.GetCanvas()->GetHandle();
    const double millimetres = 400.0 * GetDeviceCaps(dc, HORZSIZE) / GetDeviceCaps(dc, HORZRES);
    // The denominator is ground length over screen length, both in millimetres. The window is
    // 10000 metres wide, which is 10.0 * 1e6 mm. If the 400 pixels measured 100 mm on screen, the
    // scale would be 1 : 100000.
    EXPECT_NEAR(double(surface.GetScale()), 10.0 * 1e6 / millimetres, 1e-3);
    surface.SetMap(nullptr);
}

TEST_F(MapSurfaceTest, LayoutTextLinesHeights)
{
    ThsMapSurface surface(nullptr, 200, 200);
    HDC dc = surface.GetCanvas()->GetHandle();
    struct Case
    {
        const char* Text;
        int BoxHeight;
        float Angle;
        Integer Height;
        std::size_t Lines;
    };
    // The upright heights match nine tenths of the box height shared among the lines, cut to a
    // whole number: 100 / 2 gives 45, 90 / 2 gives 40.5 and so 40, and 7 gives 6.3 and so 6. A
    // slanted font comes out smaller. A lone carriage return also ends a line, and empty text
    // yields -1 and no lines.
    const Case cases[] = {{"A\r\nB", 100, 0, 45, 2}, {"A\r\nB", 100, 45, 40, 2}, {"A", 6, 0, 5, 1},
                          {"A", 7, 0, 6, 1},         {"A\r\r", 90, 0, 40, 2},    {"", 100, 0, -1, 0}};
    for (const Case& c : cases) {
        ThsFontData font = DefaultLabelFont();
        font.Angle = c.Angle;
        TLines lines;
        EXPECT_EQ(LayoutTextLines(dc, font, {0, 0, 100, c.BoxHeight}, lines, c.Text), c.Height) << c.Text;
        EXPECT_EQ(lines.size(), c.Lines) << c.Text;
    }
}

// The layer's style, scale range and double line reach the drawing device as calls.
TEST_F(MapSurfaceTest, DrawLayerThroughTheRecordingDevice)
{
    auto map = std::make_unique<ThsMap>();
    auto* layer = new ThsMapLayer;
    layer->SetPen({2, 0, 0x0000FF});
    layer->SetPen2({1, 0, 0x00FFFF});
    layer->SetDoubleLine(true);
    layer->SetLineScalable(true);
    layer->SetLineMetricWidth(10);
    auto* line = new ThsLineMapObject(1);
    line->SetStartPoint({0, 0});
    line->SetEndPoint({100, 100});
    layer->GetObjects()->Add(line, true);
    map->AddLayer(layer);
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(map.get());
    HDC dc = surface.GetCanvas()->GetHandle();
    // Attached after SetMap, so the first drawing of the map is not in the recording.
    ASSERT_TRUE(AttachRecorder(dc));

    HDC bitmapDc = dc;
    const double mmPerPixel = double(GetDeviceCaps(bitmapDc, HORZSIZE)) / GetDeviceCaps(bitmapDc, HORZRES);
    // Choose windows whose scale denominators are 1000 and 500.
    struct Case
    {
        double Denominator;
        int FirstWidth;
        int SecondWidth;
    };
    // Halving the denominator doubles the first stroke from 2 to 4 pixels. The second stroke stays
    // one pixel narrower, as its pen is, so the visible edge of the double line keeps its
    // thickness.
    const Case cases[] = {{1000, 2, 1}, {500, 4, 3}};
    for (const Case& c : cases) {
        // Works back from the scale: 100 pixels times the millimetres per pixel is the screen
        // length, which times the denominator and over 1000 is the ground length in metres. The
        // window is square like the view, so its aspect needs no adjusting.
        const double widthMetres = c.Denominator * 100 * mmPerPixel / 1000; // 100 pixels
        surface.SetWindow({0, 0, float(widthMetres), float(widthMetres)});
        ASSERT_NEAR(double(surface.GetScale()), c.Denominator, 0.5);
        const Recording* recording = PeekRecording(dc);
        ASSERT_NE(recording, nullptr);
        const auto lines = CallsNamed(*recording, "LineTo");
        // Earlier cases' calls are still in the recording, so only the last two LineTo calls
        // belong to this window. The check also keeps the index size() - 2 from wrapping round
        // below zero.
        ASSERT_GE(lines.size(), 2u);
        LOGPEN first{};
        LOGPEN second{};
        GetObject(lines[lines.size() - 2]->Pen, sizeof(first), &first);
        GetObject(lines[lines.size() - 1]->Pen, sizeof(second), &second);
        EXPECT_EQ(first.lopnWidth.X, c.FirstWidth) << c.Denominator;
        EXPECT_EQ(second.lopnWidth.X, c.SecondWidth) << c.Denominator;
        // Shows that the last stroke really ends at the line's end point, and so that the calls
        // examined come from this window's drawing.
        EXPECT_EQ(lines.back()->Points.at(0).X, surface.MapPointToWindowPoint({100, 100}).X);
    }
    surface.SetMap(nullptr);
}

TEST_F(MapSurfaceTest, ScaleRangeAndNotesLayer)
{
    auto map = std::make_unique<ThsMap>();
    auto* ranged = new ThsMapLayer;
    ranged->SetUseScale(true);
    ranged->SetScaleMin(10);
    ranged->SetScaleMax(50);
    auto* box = new TFloatRectMapObject(1);
    box->SetRect({0, 0, 10, 10});
    ranged->GetObjects()->Add(box, true);
    map->AddLayer(ranged);
    auto* notes = new ThsMapLayer;
    notes->SetId(kNotesLayerId);
    map->AddLayer(notes);
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(map.get());
    HDC dc = surface.GetCanvas()->GetHandle();
    const double mmPerPixel = double(GetDeviceCaps(dc, HORZSIZE)) / GetDeviceCaps(dc, HORZRES);
    int drawn = 0;
    // Counts only the notices whose reason is kObjectDrawn, since OnChange reports other reasons
    // too. SetWindow redraws before it returns, so the counter can be read straight after it.
    box->OnChange = [&](TObject*, Integer, Byte reason) { drawn += reason == kObjectDrawn; };
    struct Case
    {
        double Denominator;
        bool Drawn;
    };
    // The limits are compared with the denominator divided by 100, the metres in one centimetre,
    // so 10 to 50 means 1 : 1000 to 1 : 5000. The cases lie just inside and just outside each end,
    // far enough away for float rounding not to decide them.
    const Case cases[] = {{4999, true}, {5002, false}, {998, false}, {1001, true}};
    for (const Case& c : cases) {
        drawn = 0;
        const double widthMetres = c.Denominator * 100 * mmPerPixel / 1000;
        surface.SetWindow({0, 0, float(widthMetres), float(widthMetres)});
        EXPECT_EQ(drawn > 0, c.Drawn) << c.Denominator << " gives " << double(surface.GetScale());
    }
    // The empty notes layer is skipped even though visible; with an object it is drawn.
    int notesDrawn = 0;
    auto* note = new ThsNamedPointMapObject(2);
    note->SetPoint({1, 1});
    notes->GetObjects()->Add(note, true);
    note->OnChange = [&](TObject*, Integer, Byte reason) { notesDrawn += reason == kObjectDrawn; };
    surface.UpdateView(true);
    EXPECT_EQ(notesDrawn, 1);
    surface.SetMap(nullptr);
}

TEST_F(MapSurfaceTest, PrimitivesPlaceArcsSignsAndRegions)
{
    auto map = MapWithBounds(0, 0, 100, 100);
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(map.get());
    // One map unit is one pixel here, and pixel Y is 100 minus map Y, so the expected pixels below
    // can be read off the map coordinates.
    surface.SetWindow({0, 0, 100, 100});
    HDC dc = surface.GetCanvas()->GetHandle();
    ASSERT_TRUE(AttachRecorder(dc));

    // Angles are doubled on screen: a quarter turn ends half way round.
    surface.DrawArc({20, 20, 80, 80}, 0, float(std::acos(-1.0) / 4));
    const auto arcs = CallsNamed(*PeekRecording(dc), "Arc");
    ASSERT_EQ(arcs.size(), 1u);
    ASSERT_EQ(arcs[0]->Points.size(), 2u);
    // The ellipse has its centre at (50, 50) and a radius of 30. Angle 0 is the eastern point (80,
    // 50), and the end angle of pi / 4 is doubled to pi / 2, which is the top, (50, 20).
    EXPECT_EQ(arcs[0]->Points[0].X, 80);
    EXPECT_EQ(arcs[0]->Points[0].Y, 50);
    EXPECT_EQ(arcs[0]->Points[1].X, 50);
    EXPECT_EQ(arcs[0]->Points[1].Y, 20);

    // A sign code of -1 draws no character but a small rectangle, here reaching one pixel left of
    // and one pixel below the point at (50, 50).
    surface.DrawPointSign({50, 50}, -1, "", DefaultSignFont(), 0, 8);
    const auto rects = CallsNamed(*PeekRecording(dc), "Rectangle");
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.back()->Rect.Left, 49);
    EXPECT_EQ(rects.back()->Rect.Bottom, 51);

    // A code of 0 or more is written as a character in the sign font; 65 is "A".
    surface.DrawPointSign({50, 50}, 65, "", DefaultSignFont(), 0, 18);
    const auto texts = CallsNamed(*PeekRecording(dc), "TextOut");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back()->Text, "A");

    ThsBrushData hatched{0x00FF00, 0x0000FF, 6};
    surface.SetBrush(hatched);
    surface.DrawRegion({{{10, 10}, {40, 10}, {40, 40}, {10, 40}}, {{20, 20}, {30, 20}, {30, 30}}});
    const auto fills = CallsNamed(*PeekRecording(dc), "PolyPolygon");
    ASSERT_EQ(fills.size(), 2u) << "the back colour first, then the hatch";
    // Values holds the number of points of each ring. Both rings must go in one call, because
    // alternate filling then leaves the inner triangle empty; two separate calls would paint over
    // the hole.
    EXPECT_EQ(fills[0]->Values, (std::vector<long>{4, 3})) << "both rings in one alternate fill";
    EXPECT_EQ(CallsNamed(*PeekRecording(dc), "Polyline").size(), 2u) << "each ring outlined";
    surface.SetMap(nullptr);
}

TEST_F(MapSurfaceTest, PointPickNeedsBothPixelsInsideTheView)
{
    auto map = MapWithBounds(0, 0, 100, 100);
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(map.get());
    surface.SetWindow({0, 0, 100, 100});
    TFloatPointMapObject point(1);
    // Even a pick exactly on the point fails here, since pixel column 0 does not count as inside
    // the view.
    point.SetPoint({0, 50}); // pixel column 0
    EXPECT_FALSE(point.HitTest(&surface, {0, 50}));
    point.SetPoint({50, 50});
    // Three pixels away on both axes is still a hit, while six pixels away on one axis is a miss.
    EXPECT_TRUE(point.HitTest(&surface, {53, 53}));
    EXPECT_FALSE(point.HitTest(&surface, {56, 50}));
    surface.SetMap(nullptr);
}

// Draws a small town of every object kind headless and keeps the picture for people to look at.
TEST_F(MapSurfaceTest, SavesAPictureOfTheTestMap)
{
    auto map = std::make_unique<ThsMap>();
    ThsMapObjectList buildings(true);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j) {
            auto* house = new ThsRegionMapObject(i * 10 + j);
            const float x = 40 + i * 120.0f;
            const float y = 40 + j * 110.0f;
            // The first ring is the outline of 80 x 70 units and the second is a courtyard of 20 x
            // 20 in its middle.
            house->SetParts({{{x, y}, {x + 80, y}, {x + 80, y + 70}, {x, y + 70}},
                             {{x + 30, y + 25}, {x + 50, y + 25}, {x + 50, y + 45}, {x + 30, y + 45}}});
            buildings.Add(house, true);
        }
    auto* grid = new TGridLayer;
    grid->SetBrush({0xA0A0E0, 0xFFFFFF, 0});
    grid->SetObjects(&buildings);
    auto* streets = new ThsMapLayer;
    // The wide grey stroke goes first and the narrower white one over it, leaving a white street
    // with a grey edge one pixel wide on each side.
    streets->SetPen({5, 0, 0x808080});
    streets->SetPen2({3, 0, 0xFFFFFF});
    streets->SetDoubleLine(true);
    for (int i = 0; i < 4; ++i) {
        auto* street = new ThsPolyLineMapObject(100 + i);
        // Houses repeat every 110 units from Y 40 and are 70 high, so streets at 20, 130, 240 and
        // 350 run in the gaps of 40 between the rows.
        street->SetParts({{{0, 20 + i * 110.0f}, {760, 20 + i * 110.0f}}});
        streets->GetObjects()->Add(street, true);
    }
    auto* marks = new ThsMapLayer;
    marks->SetBrush({0xFFFFFF, 0x1FFFFFFF, 1});
    marks->SetPen({2, 0, 0x0000C0});
    auto* ellipse = new ThsEllipseMapObject(200);
    ellipse->SetRect({500, 300, 620, 380});
    marks->GetObjects()->Add(ellipse, true);
    auto* round = new ThsRoundRectMapObject(201);
    round->SetRect({20, 300, 140, 360});
    round->SetCorner(20);
    marks->GetObjects()->Add(round, true);
    auto* arc = new ThsArcMapObject(202);
    arc->SetStartPoint({300, 250});
    arc->SetEndPoint({420, 350});
    arc->SetAngles(0, 1.2f);
    marks->GetObjects()->Add(arc, true);
    auto* label = new ThsTextMapObject(203);
    label->SetRect({180, 420, 560, 460});
    label->SetText("Test town"_cp);
    marks->GetObjects()->Add(label, true);
    auto* sign = new TFloatPointMapObject(204);
    sign->SetPoint({700, 400});
    sign->SetSign(164);
    sign->SetColor(0x0000FF);
    sign->SetSize(24);
    marks->GetObjects()->Add(sign, true);
    map->AddLayer(grid);
    map->AddLayer(streets);
    map->AddLayer(marks);

    ThsMapSurface surface(nullptr, 640, 400);
    surface.SetMap(map.get());
    surface.ShowAllMap();
    EXPECT_GT(grid->GetObjectCount(), 0);
    // The name is fixed, so each run writes to the same file in the temporary directory, and the
    // test leaves it there.
    const std::string path = (std::filesystem::temp_directory_path() / "map_test_picture.png").string();
    ASSERT_TRUE(SaveSurfaceAsPng(surface.GetBitmap()->GetHandle(), path));
    std::printf("map picture: %s\n", path.c_str());
    // Something other than the background was drawn in the middle of a block.
    const TPoint house = surface.MapPointToWindowPoint({45, 45});
    EXPECT_NE(surface.GetCanvas()->GetPixels(house.X, house.Y), surface.GetCanvas()->GetPixels(1, 1));
    surface.SetMap(nullptr);
}

TEST_F(MapSurfaceTest, TextBlocksTooSmallToReadAreLeftOut)
{
    auto map = MapWithBounds(0, 0, 100, 100);
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(map.get());
    HDC dc = surface.GetCanvas()->GetHandle();
    ASSERT_TRUE(AttachRecorder(dc));
    struct Case
    {
        float Height; // map units, one pixel each
        std::size_t TextCalls;
    };
    // A box of 8 pixels gets a 7-pixel font, too small to read; one of 9 gets 8 pixels.
    const Case cases[] = {{6, 0}, {7, 0}, {8, 0}, {9, 1}, {20, 1}};
    for (const Case& c : cases) {
        // The recording also holds the calls of the earlier cases, so each case counts only what
        // its own drawing adds.
        const std::size_t before = CallsNamed(*PeekRecording(dc), "TextOut").size();
        surface.DrawTextBlock({10, 10, 90, 10 + c.Height}, "Label");
        EXPECT_EQ(CallsNamed(*PeekRecording(dc), "TextOut").size() - before, c.TextCalls) << c.Height;
        // What is left out is not there to point at either (the map's hover names no such text).
        ThsTextMapObject label(1);
        label.SetText("Label");
        label.SetRect({10, 10, 90, 10 + c.Height});
        // Probes the middle of the box, so a miss can only come from the text being too small and
        // not from the position.
        EXPECT_EQ(label.HitTest(&surface, {50, 10 + c.Height / 2}), c.TextCalls == 1) << c.Height;
    }
    surface.SetMap(nullptr);
}

// A layer whose scale range leaves it out of the picture is not picked on that view either: the
// hover over a whole city names no house number drawn only close up.
TEST_F(MapSurfaceTest, ALayerOutsideItsScaleRangeIsNotPicked)
{
    auto map = MapWithBounds(0, 0, 100, 100);
    auto* ranged = new ThsMapLayer;
    auto* box = new TFloatRectMapObject(7);
    box->SetRect({40, 40, 60, 60});
    ranged->GetObjects()->Add(box, true);
    ranged->SetUseScale(true);
    map->AddLayer(ranged);
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(map.get());
    // The current scale in the unit the layer limits use. Limits set as multiples of it put the
    // view inside or outside the range on any screen: 2s to 4s leaves it out, 0 to 4s takes it in.
    const Single s = Single(surface.GetScale() / 100);
    ThsMapObjectList found(false);
    const auto picksTheBox = [&] {
        map->FindObjectsAt(&surface, {50, 50}, &found);
        bool picked = false;
        // Looks for id 7 and does not count the finds, because the map's other rectangle has id 1
        // and covers the same point. The list is cleared afterwards so that no find carries over
        // to the next query.
        for (Integer i = 0; i < found.GetCount(); ++i)
            picked = picked || found.GetItem(i)->GetId() == 7;
        found.Clear(false);
        return picked;
    };
    ranged->SetScaleMin(s * 2);
    ranged->SetScaleMax(s * 4);
    EXPECT_FALSE(picksTheBox()) << "shown only closer up";
    ranged->SetScaleMin(0);
    EXPECT_TRUE(picksTheBox()) << "within its range";
    EXPECT_EQ(map->GetLayerCount(), 2);
    map->FindObjectsAt(nullptr, {50, 50}, &found);
    // Both rectangles contain (50, 50), the one from 0 to 100 and the one from 40 to 60.
    EXPECT_EQ(found.GetCount(), 2) << "without a view no range applies";
    found.Clear(false);
    surface.SetMap(nullptr);
}

// A list read back draws through the plain loop; once saved it is sorted and the binary search
// must still reach its last object.
TEST_F(MapSurfaceTest, SortedListStillDrawsItsLastObject)
{
    auto map = std::make_unique<ThsMap>();
    auto* layer = new ThsMapLayer;
    for (int i = 0; i < 5; ++i) {
        auto* rect = new TFloatRectMapObject(i);
        rect->SetRect({float(i) * 20, 0, float(i) * 20 + 10, 10});
        layer->GetObjects()->Add(rect, true);
    }
    map->AddLayer(layer);
    TMemoryStream out;
    // Saving is done here only for its side effect of sorting the list; the stream itself is not
    // read back.
    layer->GetObjects()->SaveToStream(&out);
    ASSERT_TRUE(layer->GetObjects()->GetSorted());
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(map.get());
    int lastDrawn = 0;
    // Set after SetMap, so the first drawing of the whole map is not counted and the expected
    // number is exactly one.
    layer->GetObjects()->GetItem(4)->OnChange = [&](TObject*, Integer, Byte reason) {
        lastDrawn += reason == kObjectDrawn;
    };
    // The rectangles start at 0, 20, 40, 60 and 80 and are 10 wide, so this window meets only the
    // last, from 80 to 90. A search that stopped one short would draw nothing.
    surface.SetWindow({75, 0, 95, 20});
    EXPECT_EQ(lastDrawn, 1);
    EXPECT_EQ(layer->GetObjects()->LastCandidate({75, 0, 95, 20}), 4);
    // A window wholly to the left of every object has no candidate, and -1 makes a loop from 0 up
    // to the result run zero times.
    EXPECT_EQ(layer->GetObjects()->LastCandidate({-50, 0, -10, 20}), -1);
    surface.SetMap(nullptr);
}

TEST_F(MapSurfaceTest, NothingIsDrawnWhileTheMapUpdates)
{
    auto map = MapWithBounds(0, 0, 100, 100);
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(map.get());
    HDC dc = surface.GetCanvas()->GetHandle();
    ASSERT_TRUE(AttachRecorder(dc));
    map->BeginUpdate();
    map->DrawOn(&surface);
    EXPECT_TRUE(CallsNamed(*PeekRecording(dc), "Rectangle").empty());
    map->EndUpdate();
    map->DrawOn(&surface);
    // A total of one shows that EndUpdate and the DrawOn after it did not draw the rectangle
    // twice.
    EXPECT_EQ(CallsNamed(*PeekRecording(dc), "Rectangle").size(), 1u);
    surface.SetMap(nullptr);
}

namespace {
// The box of what is drawn over the background in the part of the picture given.
TRect InkBox(ThsMapSurface& surface, const TRect& area)
{
    TCanvas* canvas = surface.GetCanvas();
    const TColor background = canvas->GetPixels(0, 0);
    // Starts inside out so that the first inked pixel sets all four edges. With no ink it stays
    // so: an area starting at column 0 keeps Right at -1, which the caller uses as the sign of an
    // empty area.
    TRect box{area.Right, area.Bottom, area.Left - 1, area.Top - 1};
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (canvas->GetPixels(x, y) != background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}
} // namespace

// A picture drawn at twice the size it is shown at (a print map, shrunk onto the page) draws what
// has a size in pixels twice as large, so that shrunk it reads as the screen view: a house number
// of 8 pixels on screen is 16 on the picture, not a speck of 4 once shrunk. Its scale, and so the
// layers its scale range shows, is the screen's.
TEST_F(MapSurfaceTest, APictureDrawnLargerDrawsItsPixelSizesAsMuchLarger)
{
    ThsMapSurface screen(nullptr, 100, 100);
    ThsMapSurface print(nullptr, 200, 200);
    // Set before the map is attached, so every drawing on this surface uses the ratio.
    print.SetPixelRatio(2);
    // A window of 1 : 1000 on screen, inside the house numbers' scale range.
    HDC dc = screen.GetCanvas()->GetHandle();
    // The 100 pixels' length in millimetres, used as metres on the ground, makes exactly 1 : 1000.
    // In the layer's unit that is 10, below its maximum of 18.
    const float width = float(100.0 * GetDeviceCaps(dc, HORZSIZE) / GetDeviceCaps(dc, HORZRES));
    const auto windowOf = [](float w) { return TFloatRect{50 - w / 2, 50 - w / 2, 50 + w / 2, 50 + w / 2}; };

    auto map = std::make_unique<ThsMap>();
    auto* numbers = new ThsMapLayer;
    numbers->SetUseScale(true);
    numbers->SetScaleMin(0);
    numbers->SetScaleMax(18);
    auto* house = new ThsNamedPointMapObject(1);
    house->SetPoint({50, 50});
    house->SetSign(159);
    house->SetText("128");
    house->SetShowName(true);
    numbers->GetObjects()->Add(house, true);
    map->AddLayer(numbers);
    auto* roads = new ThsMapLayer;
    auto* road = new ThsPolyLineMapObject(2);
    // This is 0.9 of the way across a window that starts at 50 - width / 2, so it falls near
    // column 90 of 100 or 180 of 200.
    const float roadX = 50 + width * 0.4f; // in the picture's right fifth
    road->SetParts({{{roadX, 0}, {roadX, 100}}});
    roads->GetObjects()->Add(road, true);
    map->AddLayer(roads);

    struct Drawn
    {
        TRect Label, Road;
    };
    const auto draw = [&](ThsMapSurface& surface, TFloatRect window) {
        surface.SetMap(map.get());
        surface.SetWindow(window);
        const int size = surface.GetBitmap()->GetWidth();
        // Splits the picture at four fifths of its width so that the label in the middle and the
        // road near the right edge are measured apart.
        const Drawn drawn{InkBox(surface, {0, 0, size * 4 / 5, size}), InkBox(surface, {size * 4 / 5, 0, size, size})};
        return drawn;
    };
    const Drawn small = draw(screen, windowOf(width));
    const Drawn large = draw(print, windowOf(width));
    EXPECT_NEAR(double(print.GetScale()), double(screen.GetScale()), 1e-6 * double(screen.GetScale()));
    ASSERT_GT(small.Label.Bottom - small.Label.Top, 3) << "the number is drawn on screen";
    // The label may be a few pixels off because font sizes and glyph shapes are rounded to whole
    // pixels; the road's width below must double exactly.
    EXPECT_NEAR(large.Label.Bottom - large.Label.Top, 2 * (small.Label.Bottom - small.Label.Top), 2);
    EXPECT_NEAR(large.Label.Right - large.Label.Left, 2 * (small.Label.Right - small.Label.Left), 3);
    ASSERT_GT(small.Road.Right - small.Road.Left, 0);
    EXPECT_EQ(large.Road.Right - large.Road.Left, 2 * (small.Road.Right - small.Road.Left)) << "the line";
    // Out of the layer's range on screen (1 : 3000) is out of it on the larger picture too.
    roads->SetFlag(kLayerVisible, false);
    // The denominator is now 3000, or 30 in the layer's unit, above the maximum of 18. Right is
    // below zero only if InkBox found no ink at all.
    EXPECT_LT(draw(screen, windowOf(3 * width)).Label.Right, 0);
    EXPECT_LT(draw(print, windowOf(3 * width)).Label.Right, 0) << "the print shows the layers the screen shows";
    screen.SetMap(nullptr);
    print.SetMap(nullptr);
}
