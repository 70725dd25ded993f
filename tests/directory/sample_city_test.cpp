/*
 * Checks the generated sample regions against the map files and pictures made from them: houses
 * near their streets, street polylines, sign glyphs, GIF decoding and the variety of names. Map
 * tests read data.map into a ThsMap of their own rather than the shared region state, and the
 * helpers above the tests walk its objects or render a sign to pixels. Some tests also write
 * images to the sample_screens folder for viewing by eye. The drawing test changes the global
 * MapYXRatio and must put it back.
 */
#include "tests/directory/sample_fixture.h"

#include "directory/img_cache.h"
#include "imaging/gif_picture.h"
#include "map/grid_layer.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "map/map_surface.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/png_dump.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Metres from a map point to a street line, with northward map units turned back into metres.
double MetresToLine(const SampleRegion& region, float x, float y, const SampleStreetLine& line)
{
    // Only y is stretched; x already counts as metres. With a MapYScale of 0.5, a y difference of
    // 10 map units becomes 20 metres.
    const double stretch = 1.0 / region.MapYScale;
    // A line with fewer than two points has no segment, so this huge value is returned and a
    // distance limit fails.
    double best = 1e300;
    for (std::size_t i = 1; i < line.Points.size(); ++i) {
        const double ax = line.Points[i - 1].first, ay = line.Points[i - 1].second * stretch;
        const double bx = line.Points[i].first, by = line.Points[i].second * stretch;
        const double px = x, py = y * stretch;
        const double dx = bx - ax, dy = by - ay;
        const double len2 = dx * dx + dy * dy;
        // Projects the point on the segment and clamps to its ends. For a segment from (0,0) to
        // (10,0) and the point (13,4), t is 1.3, clamped to 1, and the distance to (10,0) is 5. A
        // zero-length segment gives t = 0, which avoids dividing by zero and measures to its
        // single point.
        const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(px - (ax + dx * t), py - (ay + dy * t)));
    }
    return best;
}

// Builds the region in memory, while LoadSampleMap(29) reads its map from disk. The two are
// compared below, so this profile has to keep producing the same streets as the stored map.
SampleRegion Region29()
{
    SampleProfile profile;
    profile.RegionCode = 29;
    profile.OrgCount = 400;
    profile.Seed = 29;
    profile.WithPictures = false;
    return MakeSampleRegion(profile);
}

std::unique_ptr<ThsMap> LoadSampleMap(Integer code)
{
    auto map = std::make_unique<ThsMap>();
    map->LoadFromFile(AnsiString(Sample().Root + "base/" + std::to_string(code) + "/data.map"));
    return map;
}

// Calls visit for the objects of grid layers, cell by cell, and of ordinary layers, in list order;
// layers of other types are passed over. An object listed in several cells would be visited once
// for each, which does no harm to the callers here because they collect into sets.
template <typename Visit> void ForEachObject(ThsMap& map, Visit visit)
{
    for (Integer i = 0; i < map.GetLayerCount(); ++i) {
        ThsMapCustomLayer* layer = map.GetLayerByIndex(i);
        // Objects are loaded before the walk so that the lists and cells are filled when they are
        // read.
        layer->LoadAllObjects();
        if (auto* grid = dynamic_cast<TGridLayer*>(layer)) {
            // A cell may have no list at all, hence the null test before its items are counted.
            for (Integer c = 0; c < grid->GetCols(); ++c)
                for (Integer r = 0; r < grid->GetRows(); ++r)
                    if (ThsMapObjectList* list = grid->GetCell(c, r).List.get())
                        for (Integer k = 0; k < list->GetCount(); ++k)
                            visit(layer, list->GetItem(k));
        } else if (auto* objects = dynamic_cast<ThsMapLayer*>(layer)) {
            for (Integer k = 0; k < objects->GetObjectCount(); ++k)
                visit(layer, objects->GetObjects()->GetItem(k));
        }
    }
}

// The pixels of one sign of the map's sign font, drawn black on white.
std::vector<TColor> SignPixels(Integer code)
{
    TBitmap bitmap;
    bitmap.SetSize(40, 40);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetBrush()->SetColor(clWhite);
    canvas->FillRect(TRect{0, 0, 40, 40});
    canvas->GetFont()->SetName("Wingdings");
    canvas->GetFont()->SetHeight(-24);
    canvas->GetFont()->SetColor(clBlack);
    // The code is narrowed to one byte, so values above 255 wrap: 300 would draw character 44.
    canvas->TextOut(4, 4, AnsiString(1, char(Byte(code))));
    // Pixels are stored row by row, so two signs look the same exactly when their vectors are
    // equal.
    std::vector<TColor> pixels;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.push_back(canvas->GetPixels(x, y));
    return pixels;
}

std::string ScreenshotPath(const char* name)
{
    const fs::path folder = fs::current_path() / "sample_screens";
    // Succeeds without error when the folder already exists, so repeated runs reuse it and
    // overwrite pictures of the same name.
    fs::create_directories(folder);
    return (folder / name).string();
}
}

TEST(SampleCity, OrganisationsWithAHouseStandBesideTheirStreet)
{
    const SampleRegion regions[] = {Sample().Region78, Region29()};
    for (const SampleRegion& region : regions) {
        // Holds pointers into region.StreetLines, valid as long as the regions array lives. If a
        // street code occurred twice, the later line would win.
        std::map<Integer, const SampleStreetLine*> lines;
        for (const SampleStreetLine& line : region.StreetLines)
            lines[line.StreetCode] = &line;
        ASSERT_GT(lines.size(), 30u) << region.Code;
        const Integer city = region.Settlements.front().Code;
        int checked = 0;
        for (const SampleOrg& o : region.Orgs) {
            // Only organisations in the first listed settlement with a nonzero house number are
            // measured.
            if (o.SettlementCode != city || o.House == 0)
                continue;
            const auto line = lines.find(o.StreetCode);
            ASSERT_NE(line, lines.end()) << region.Code << ": organisation " << o.Code << " is on a street not on the map";
            EXPECT_LT(MetresToLine(region, o.MapX, o.MapY, *line->second), 45.0)
                << region.Code << ": organisation " << o.Code << ", house " << o.House;
            ++checked;
        }
        // Keeps the loop from passing by skipping nearly everything: with 400 organisations, at
        // least 134 must have been measured.
        EXPECT_GT(checked, int(region.Orgs.size()) / 3) << region.Code;
        std::printf("region %d: %zu streets on the map, %d organisations at their houses\n", int(region.Code),
                    lines.size(), checked);
    }
}

TEST(SampleCity, TheStreetLinesAreThePolylinesOfTheMap)
{
    for (const SampleRegion& region : {Sample().Region78, Region29()}) {
        auto map = LoadSampleMap(region.Code);
        // Start points are matched by exact float equality, so the coordinates must survive the
        // map file unchanged, and a polyline stored in reverse would not match.
        std::set<std::pair<float, float>> starts;
        ForEachObject(*map, [&starts](ThsMapCustomLayer*, ThsGenericMapObject* object) {
            if (object->GetKind() == kKindPolyLine)
                for (const TFloatPoints& part : static_cast<ThsPolyLineMapObject*>(object)->GetParts())
                    starts.insert({part.front().X, part.front().Y});
        });
        for (const SampleStreetLine& line : region.StreetLines)
            EXPECT_TRUE(starts.count(line.Points.front())) << region.Code << ": street " << line.StreetCode;
    }
}

TEST(SampleCity, EveryPointSignHasAGlyph)
{
    // Serves as the picture of a missing glyph. The next two checks show that it is a stable
    // reference and that the font really draws something else for a code it has.
    const std::vector<TColor> missing = SignPixels(1);
    ASSERT_EQ(SignPixels(2), missing) << "codes below the table draw one missing-glyph box";
    ASSERT_NE(SignPixels(164), missing);
    std::set<Integer> codes;
    for (Integer region : {78, 29}) {
        auto map = LoadSampleMap(region);
        ASSERT_GT(map->GetLayerCount(), 10);
        // A negative sign type on a layer is left out; signs on the point objects themselves are
        // collected unfiltered.
        for (Integer i = 0; i < map->GetLayerCount(); ++i)
            if (map->GetLayerByIndex(i)->GetSignType() >= 0)
                codes.insert(map->GetLayerByIndex(i)->GetSignType());
        ForEachObject(*map, [&codes](ThsMapCustomLayer*, ThsGenericMapObject* object) {
            if (auto* point = dynamic_cast<TFloatPointMapObject*>(object))
                codes.insert(point->GetSign());
        });
    }
    // Ensures the loop below has several different signs to test.
    EXPECT_GT(codes.size(), 4u);
    for (Integer code : codes)
        EXPECT_NE(SignPixels(code), missing) << "sign " << code;
}

// Pictures of the maps for a person to look at: the whole city, a district, one street close up,
// and the river town of region 29.
TEST(SampleCity, SavesPicturesOfTheMaps)
{
    struct View
    {
        Integer Region;
        const char* File;
        float X, Y, Factor; // centre and zoom against the whole map; factor 0 shows it all
    };
    const SampleOrg& org = Sample().Region78.Orgs[5]; // a street close up, round an organisation's house
    // The street view is centred on this organisation, so it needs a position on the map.
    ASSERT_GT(org.MapX, 0);
    const View views[] = {{78, "city_whole.png", 0, 0, 0},
                          {78, "city_district.png", 111000, 96000, 5},
                          {78, "city_street.png", org.MapX, org.MapY, 25},
                          {29, "town_whole.png", 0, 0, 0},
                          {29, "town_centre.png", 4490115, 11630730, 5}};
    for (const View& v : views) {
        auto map = LoadSampleMap(v.Region);
        // Global state, set before the surface draws and different for region 29. It is reset
        // after the loop, so the checks inside use EXPECT, which does not leave the test early.
        MapYXRatio = v.Region == 29 ? 3.0L : 1.0L;
        ThsMapSurface surface(nullptr, 1000, 750);
        surface.SetMap(map.get());
        // The zoom factor is relative to the whole map, so the full view has to be set up before
        // ScaleMap.
        surface.ShowAllMap();
        if (v.Factor > 0)
            surface.ScaleMap({v.X, v.Y}, 0, v.Factor);
        const std::string path = ScreenshotPath(v.File);
        EXPECT_TRUE(SaveSurfaceAsPng(surface.GetBitmap()->GetHandle(), path)) << path;
        Integer objects = 0, gridded = 0;
        for (Integer i = 0; i < map->GetLayerCount(); ++i) {
            objects += map->GetLayerByIndex(i)->GetObjectCount();
            if (dynamic_cast<TGridLayer*>(map->GetLayerByIndex(i)))
                gridded += map->GetLayerByIndex(i)->GetObjectCount();
        }
        std::printf("map picture: %s (%d layers, %d objects, %d of them buildings)\n", path.c_str(),
                    int(map->GetLayerCount()), int(objects), int(gridded));
        // Detaches the map before either object is destroyed, so the surface is not left pointing
        // at it.
        surface.SetMap(nullptr);
    }
    MapYXRatio = 1.0L;
}

// Some logos and a banner as they are stored, for a person to look at.
TEST(SampleCity, SavesSomeOfThePictures)
{
    int saved = 0;
    for (const SamplePicture& p : Sample().Region78.Pictures) {
        const bool banner = p.Kind == kPictureLeftBanner;
        // Takes PNG and JPEG pictures until six are saved, then only left banners. A banner met
        // earlier uses up one of the six places.
        if ((p.Format != kPicturePng && p.Format != kPictureJpeg) || (saved >= 6 && !banner))
            continue;
        const std::string name = (banner ? "banner_" : "logo_") + std::to_string(p.Code) +
                                 (p.Format == kPicturePng ? ".png" : ".jpg");
        WriteFileBytes(ScreenshotPath(name.c_str()), p.Bytes);
        ++saved;
    }
    EXPECT_GE(saved, 6);
}

// The GIF pictures the generator encodes itself read back through the picture classes: every
// frame, at the size they were drawn.
TEST(SampleCity, TheGifPicturesDecode)
{
    int checked = 0;
    for (const SamplePicture& p : Sample().Region78.Pictures) {
        // After four GIFs only bottom banners are still taken, so the final count of five can be
        // reached only if a banner follows them.
        if (p.Format != kPictureGif || (checked >= 4 && p.Kind != kPictureBottomBanner))
            continue;
        TMemoryStream stream;
        stream.WriteBuffer(p.Bytes.data(), Longint(p.Bytes.size()));
        // Writing leaves the position at the end; without the rewind the decoder would find
        // nothing to read.
        stream.SetPosition(0);
        TGIFImage gif;
        ASSERT_NO_THROW(gif.LoadFromStream(&stream)) << p.Code;
        EXPECT_EQ(gif.GetWidth(), p.Kind == kPictureBottomBanner ? 468 : 64) << p.Code;
        EXPECT_EQ(gif.Count(), p.Kind == kPictureBottomBanner ? 3 : 1) << p.Code;
        // Saves the first GIF and each bottom banner. Banners share one file name, so a later one
        // replaces an earlier one.
        if (p.Kind == kPictureBottomBanner || checked == 0) {
            TBitmap shown;
            shown.SetSize(gif.GetWidth(), gif.GetHeight());
            shown.GetCanvas()->Draw(0, 0, &gif);
            const std::string name = (p.Kind == kPictureBottomBanner ? "banner_bottom" : "logo_gif") + std::string(".png");
            EXPECT_TRUE(SaveSurfaceAsPng(shown.GetHandle(), ScreenshotPath(name.c_str())));
        }
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

// Names come from a vocabulary large enough that a user rarely meets the same name twice.
TEST(SampleCity, OrganisationNamesRarelyRepeat)
{
    std::set<AnsiString> names;
    for (const SampleOrg& o : Sample().Region78.Orgs)
        names.insert(o.Name);
    std::printf("%zu distinct names among %zu organisations\n", names.size(), Sample().Region78.Orgs.size());
    // Multiplying before dividing keeps the integer limit exact: for 1000 organisations, at least
    // 901 names must differ.
    EXPECT_GT(names.size(), Sample().Region78.Orgs.size() * 9 / 10);
}
