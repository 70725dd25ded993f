// The map engine on a large city: about 106,000 objects (buildings as regions in a grid layer,
// streets as polylines, labels as texts and named points), saved once as data.map.
//
// Targets, read from one run side by side:
// - BM_MapDraw/whole and BM_MapDraw/zoom10 at most 1.5 times BM_CairoDraw/whole and /zoom10, which
//   draw the same primitives (same pixel transform, same culling) straight through Cairo on a
//   1280 x 800 surface.
// - BM_MapLoad against BM_ReadMapBytes, reading the same file's bytes into memory.
// - BM_MapHitTest: one pick at the centre of the zoomed view.
// - BM_ShowAllFoundOnMap: the program on the large profile (DIRECTORY_BENCH_ORGS organisations,
//   1,000,000 by default) with every tenth organisation found; the found list's "show all on the
//   map" from its menu item's command, the question answered, to the map page painted (the layer built and the
//   view drawn). Target: at most 1.5 times BM_CairoFoundSigns, Cairo drawing the same signs (the
//   sign font's glyph at every found point in the view) on a surface of the view's size;
//   BM_LargeRegionMapRedraw is the view drawn without them, the map's own share.
#include "app/map_found_layer.h"
#include "bench/program_bench_support.h"
#include "directory/integer_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/grid_layer.h"
#include "map/map.h"
#include "map/map_surface.h"
#include "platform/forms/form_test_driver.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/wingdings.h"
#include "platform/rtl/streams.h"

#include <benchmark/benchmark.h>

#include <cairo/cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr float kCitySide = 20000; // metres
constexpr int kBlocks = 200;       // blocks per side
constexpr float kBlockSide = kCitySide / kBlocks;

// The geometry of the city, kept apart from the engine so the Cairo program can draw it too.
struct City
{
    std::vector<TFloatPoints> Buildings;
    std::vector<TFloatPoints> Streets;
    std::vector<TFloatRect> Labels;
    std::vector<TFloatPoint> Points;
};

City MakeCity()
{
    City city;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(0.0f, 8.0f);
    for (int bx = 0; bx < kBlocks; ++bx)
        for (int by = 0; by < kBlocks; ++by) {
            const float x0 = bx * kBlockSide + 10;
            const float y0 = by * kBlockSide + 10;
            for (int k = 0; k < 2; ++k) {
                const float x = x0 + k * 40 + jitter(random);
                const float y = y0 + jitter(random);
                city.Buildings.push_back(
                    {{x, y}, {x + 30, y}, {x + 30, y + 60}, {x + 15, y + 70}, {x, y + 60}});
            }
        }
    for (int i = 0; i <= kBlocks; ++i) {
        // Streets in both directions, each cut into segments of 5 blocks with a bend.
        for (int s = 0; s < kBlocks; s += 5) {
            const float a = i * kBlockSide;
            const float b0 = s * kBlockSide;
            const float b1 = (s + 5) * kBlockSide;
            city.Streets.push_back({{a, b0}, {a + 2, (b0 + b1) / 2}, {a, b1}});
            city.Streets.push_back({{b0, a}, {(b0 + b1) / 2, a + 2}, {b1, a}});
        }
    }
    for (int i = 0; i < 5000; ++i) {
        const float x = float(i % 70) * 285 + 40;
        const float y = float(i / 70) * 280 + 40;
        city.Labels.push_back({x, y, x + 120, y + 20});
        city.Points.push_back({x + 60, y - 20});
    }
    return city;
}

struct MapFixture
{
    City Geometry;
    std::string Path;
    std::unique_ptr<ThsMap> Map;
    std::unique_ptr<ThsMapSurface> Surface;
    std::size_t ObjectCount = 0;
};

MapFixture& Fixture()
{
    static MapFixture* fixture = [] {
        InitializeGdi();
        auto* f = new MapFixture;
        f->Geometry = MakeCity();
        ThsMap map;
        Integer id = 1;
        ThsMapObjectList buildings(true);
        for (const TFloatPoints& ring : f->Geometry.Buildings) {
            auto* region = new ThsRegionMapObject(id++);
            region->SetParts({ring});
            buildings.Add(region, true);
        }
        auto* grid = new TGridLayer;
        grid->SetId(1);
        grid->SetBrush({0xB0C8E0, 0x1FFFFFFF, 0});
        grid->SetPen({1, 0, 0x607080});
        grid->SetObjects(&buildings);
        auto* streets = new ThsMapLayer;
        streets->SetId(2);
        streets->SetPen({3, 0, 0x808080});
        for (const TFloatPoints& street : f->Geometry.Streets) {
            auto* line = new ThsPolyLineMapObject(id++);
            line->SetParts({street});
            streets->GetObjects()->Add(line, true);
        }
        auto* labels = new ThsMapLayer;
        labels->SetId(3);
        for (std::size_t i = 0; i < f->Geometry.Labels.size(); ++i) {
            auto* text = new ThsTextMapObject(id++);
            text->SetRect(f->Geometry.Labels[i]);
            text->SetText("Street " + std::to_string(i));
            labels->GetObjects()->Add(text, true);
            auto* point = new ThsNamedPointMapObject(id++);
            point->SetPoint(f->Geometry.Points[i]);
            point->SetSign(-1);
            labels->GetObjects()->Add(point, true);
        }
        f->ObjectCount = std::size_t(id - 1);
        map.AddLayer(grid);
        map.AddLayer(streets);
        map.AddLayer(labels);
        f->Path = (std::filesystem::temp_directory_path() / "bench_map_data.map").string();
        map.SaveToFile(f->Path);

        f->Map = std::make_unique<ThsMap>();
        f->Map->LoadFromFile(f->Path);
        f->Surface = std::make_unique<ThsMapSurface>(nullptr, kWidth, kHeight);
        f->Surface->SetMap(f->Map.get());
        f->Surface->ShowAllMap(); // reads every cell once
        return f;
    }();
    return *fixture;
}

void ShowView(MapFixture& f, bool zoomed)
{
    f.Surface->ShowAllMap();
    if (zoomed)
        f.Surface->ScaleMap(f.Surface->GetCenter(), 0, 10);
}

void BM_MapDraw(benchmark::State& state, bool zoomed)
{
    MapFixture& f = Fixture();
    ShowView(f, zoomed);
    for (auto _ : state)
        f.Surface->UpdateView(true);
    state.SetItemsProcessed(state.iterations() * Int64(f.ObjectCount));
}
BENCHMARK_CAPTURE(BM_MapDraw, whole, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapDraw, zoom10, true)->Unit(benchmark::kMillisecond);

// The same primitives straight through Cairo: the same transform and the same rectangle culling,
// solid fills and strokes without antialiasing, text through Cairo's own text path.
void BM_CairoDraw(benchmark::State& state, bool zoomed)
{
    MapFixture& f = Fixture();
    ShowView(f, zoomed);
    const TFloatRect w = f.Surface->GetWindow();
    const double xs = f.Surface->GetXScale();
    const double ys = f.Surface->GetYScale();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    auto visible = [&](const TFloatPoints& points) {
        const TFloatRect b = FloatPointsBounds(points);
        return FloatRectsIntersect(b, w);
    };
    auto path = [&](const TFloatPoints& points, bool close) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double x = std::nearbyint((points[i].X - w.Left) * xs) + 0.5;
            const double y = std::nearbyint((w.Bottom - points[i].Y) * ys) + 0.5;
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        if (close)
            cairo_close_path(cr);
    };
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const TFloatPoints& ring : f.Geometry.Buildings) {
            if (!visible(ring))
                continue;
            path(ring, true);
            cairo_set_source_rgb(cr, 0.88, 0.78, 0.69);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.5, 0.44, 0.38);
            cairo_stroke(cr);
        }
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        for (const TFloatPoints& street : f.Geometry.Streets) {
            if (!visible(street))
                continue;
            path(street, false);
            cairo_stroke(cr);
        }
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (std::size_t i = 0; i < f.Geometry.Labels.size(); ++i) {
            const TFloatRect& r = f.Geometry.Labels[i];
            if (FloatRectsIntersect(r, w)) {
                const double height = std::nearbyint((r.Bottom - r.Top) * ys * 0.9);
                if (height > 5) {
                    cairo_set_font_size(cr, height);
                    cairo_move_to(cr, (r.Left - w.Left) * xs, (w.Bottom - r.Bottom) * ys + height);
                    const std::string text = "Street " + std::to_string(i);
                    cairo_show_text(cr, text.c_str());
                }
            }
            const TFloatPoint p = f.Geometry.Points[i];
            if (PointInFloatRect(p, w)) {
                cairo_rectangle(cr, std::nearbyint((p.X - w.Left) * xs) - 1,
                                std::nearbyint((w.Bottom - p.Y) * ys) - 1, 2, 2);
                cairo_fill(cr);
            }
        }
        cairo_surface_flush(surface);
    }
    state.SetItemsProcessed(state.iterations() * Int64(f.ObjectCount));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK_CAPTURE(BM_CairoDraw, whole, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CairoDraw, zoom10, true)->Unit(benchmark::kMillisecond);

void BM_MapLoad(benchmark::State& state)
{
    MapFixture& f = Fixture();
    for (auto _ : state) {
        ThsMap map;
        map.LoadFromFile(f.Path);
        benchmark::DoNotOptimize(map.GetLayerCount());
    }
    state.SetBytesProcessed(state.iterations() * Int64(std::filesystem::file_size(f.Path)));
}
BENCHMARK(BM_MapLoad)->Unit(benchmark::kMillisecond);

void BM_ReadMapBytes(benchmark::State& state)
{
    MapFixture& f = Fixture();
    const auto size = std::filesystem::file_size(f.Path);
    std::vector<char> bytes(size);
    for (auto _ : state) {
        std::ifstream in(f.Path, std::ios::binary);
        in.read(bytes.data(), std::streamsize(size));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * Int64(size));
}
BENCHMARK(BM_ReadMapBytes)->Unit(benchmark::kMillisecond);

void BM_MapHitTest(benchmark::State& state)
{
    MapFixture& f = Fixture();
    ShowView(f, true);
    ThsMapObjectList found(false);
    const TFloatPoint centre = f.Surface->GetCenter();
    for (auto _ : state) {
        f.Map->FindObjectsAt(f.Surface.get(), centre, &found);
        benchmark::DoNotOptimize(found.GetCount());
        found.Clear(false);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapHitTest)->Unit(benchmark::kMicrosecond);

// --- Found organisations on the map of the large profile ------------------------------------------

constexpr Integer kFoundEvery = 10;

Integer FoundPointCount()
{
    auto* layer = dynamic_cast<ThsMapLayer*>(RegionMap()->GetLayerById(FoundLayerId));
    return layer != nullptr ? layer->GetObjectCount() : 0;
}

// The found list's "show all on the map" as its menu item runs it, the question answered, and the
// window painted after it.
void ShowAllOnMap(TfmMain* window)
{
    // More than 500 organisations: the window asks first.
    if (ShowAllNeedsConfirmation(OrgList()->GetOrgCount()))
        form_test_driver::AnswerMessageBox(mrYes);
    window->bbListShowAllOnMapClick(nullptr);
    test_driver::PumpUntilIdle();
}

// The smallest map rectangle that holds every found organisation with a map position.
TFloatRect FoundOrganisationsBounds()
{
    TFloatRect bounds{1e30f, 1e30f, -1e30f, -1e30f};
    TOrgRecord record;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, record);
        if (!HasMapPosition(record))
            continue;
        bounds.Left = std::min(bounds.Left, record.MapX());
        bounds.Right = std::max(bounds.Right, record.MapX());
        bounds.Top = std::min(bounds.Top, record.MapY());
        bounds.Bottom = std::max(bounds.Bottom, record.MapY());
    }
    return bounds;
}

// The program on the large profile with every tenth organisation found and the map page's view,
// shown once and moved over the found organisations, as a user looking at them leaves it; show
// all keeps the view where it is. (The large profile places its organisations at random in a
// corner of the city's map.)
ThsMapSurface* ShowFoundOrganisations()
{
    TfmMain* window = program_bench::ProgramOnLargeProfile();
    TIndexArray rows;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); row += kFoundEvery)
        rows.push_back(row);
    OrgList()->SetSubset(rows);
    window->SetSearchDescription("Каждая десятая организация"_cp);
    auto* view = dynamic_cast<ThsMapSurface*>(window->FindComponent("msMap"));
    ShowAllOnMap(window);
    view->SetWindow(FoundOrganisationsBounds());
    view->UpdateView(true);
    test_driver::PumpUntilIdle();
    return view;
}

ThsMapSurface* FoundOrganisationsView()
{
    static ThsMapSurface* const view = ShowFoundOrganisations();
    return view;
}

void BM_ShowAllFoundOnMap(benchmark::State& state)
{
    ThsMapSurface* view = FoundOrganisationsView();
    TfmMain* window = program_bench::ProgramOnLargeProfile();
    for (auto _ : state)
        ShowAllOnMap(window);
    state.counters["points"] = double(FoundPointCount());
    state.counters["width"] = view->GetClientWidth();
    state.counters["height"] = view->GetClientHeight();
}
BENCHMARK(BM_ShowAllFoundOnMap)->Unit(benchmark::kMillisecond);

// The view as show all leaves it, drawn again without the found layer.
void BM_LargeRegionMapRedraw(benchmark::State& state)
{
    ThsMapSurface* view = FoundOrganisationsView();
    RemoveFoundLayer(RegionMap());
    for (auto _ : state)
        view->UpdateView(true);
}
BENCHMARK(BM_LargeRegionMapRedraw)->Unit(benchmark::kMillisecond);

// The found points' signs drawn straight through Cairo: the sign font's glyph, black, 18 pixels,
// centred on every point the view shows, with the view's own transform.
void BM_CairoFoundSigns(benchmark::State& state)
{
    ThsMapSurface* view = FoundOrganisationsView();
    std::vector<TPoint> points;
    const TFloatRect w = view->GetWindow();
    TOrgRecord record;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, record);
        const TFloatPoint p = MakeFloatPoint(record.MapX(), record.MapY());
        if (HasMapPosition(record) && PointInFloatRect(p, w))
            points.push_back(view->MapPointToWindowPoint(p));
    }
    const int width = view->GetClientWidth();
    const int height = view->GetClientHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Symbola", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 18);
    char sign[8] = {};
    const char32_t code = WingdingsCodePoint(164);
    // The code point as UTF-8 (below 0x10000 for every sign of the face).
    if (code < 0x800) {
        sign[0] = char(0xC0 | (code >> 6));
        sign[1] = char(0x80 | (code & 0x3F));
    } else {
        sign[0] = char(0xE0 | (code >> 12));
        sign[1] = char(0x80 | ((code >> 6) & 0x3F));
        sign[2] = char(0x80 | (code & 0x3F));
    }
    cairo_text_extents_t extents;
    cairo_text_extents(cr, sign, &extents);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const TPoint& p : points) {
            cairo_move_to(cr, p.X - extents.width / 2 - extents.x_bearing, p.Y - extents.height / 2 - extents.y_bearing);
            cairo_show_text(cr, sign);
        }
        cairo_surface_flush(surface);
    }
    state.counters["points"] = double(points.size());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFoundSigns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return program_bench::RunBenchmarks(argc, argv);
}
