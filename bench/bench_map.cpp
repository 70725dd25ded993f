// The map engine on a large city: about 106,000 objects (buildings as regions in a grid layer,
// streets as polylines, labels as texts and named points), saved once as data.map.
//
// Targets, read from one run side by side:
// - BM_MapDraw/whole and BM_MapDraw/zoom10 at most 1.5 times BM_CairoDraw/whole and /zoom10, which
//   draw the same primitives (same pixel transform, same culling) straight through Cairo on a
//   1280 x 800 surface.
// - BM_MapLoad against BM_ReadMapBytes, reading the same file's bytes into memory.
// - BM_MapHitTest: one pick at the centre of the zoomed view.
#include "map/grid_layer.h"
#include "map/map.h"
#include "map/map_surface.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/streams.h"

#include <benchmark/benchmark.h>

#include <cairo/cairo.h>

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

} // namespace
