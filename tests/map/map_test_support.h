#pragma once

// A tiny writer of map stream bytes, written apart from the engine's own writer so that fixtures
// do not come from the code they check.

#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/streams.h"
#include "tests/support/current_folder_guard.h"

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Bytes = std::vector<std::uint8_t>;

struct ByteBuilder
{
    Bytes Data;

    ByteBuilder& U8(std::uint8_t v)
    {
        Data.push_back(v);
        return *this;
    }
    ByteBuilder& I32(std::int32_t v)
    {
        const auto u = std::uint32_t(v);
        for (int i = 0; i < 4; ++i)
            Data.push_back(std::uint8_t(u >> (8 * i)));
        return *this;
    }
    ByteBuilder& F32(float v) { return I32(std::bit_cast<std::int32_t>(v)); }
    ByteBuilder& Pt(float x, float y) { return F32(x).F32(y); }
    ByteBuilder& Str(const std::string& s)
    {
        I32(std::int32_t(s.size()));
        Data.insert(Data.end(), s.begin(), s.end());
        return *this;
    }
    ByteBuilder& Raw(const Bytes& b)
    {
        Data.insert(Data.end(), b.begin(), b.end());
        return *this;
    }
    // Font stream form: name, style, colour, back colour, spacing, alignment byte, angle.
    ByteBuilder& Font(const std::string& name, std::int32_t style, std::int32_t color, std::int32_t back,
                      std::int32_t spacing, std::uint8_t alignment, float angle)
    {
        return Str(name).I32(style).I32(color).I32(back).I32(spacing).U8(alignment).F32(angle);
    }
    // A layer header with the default style and the given id, name and flags.
    ByteBuilder& DefaultHeader(std::int32_t id, const std::string& name, std::uint8_t flags = 3)
    {
        I32(id).Str(name);
        U8(0).F32(0).F32(0);                 // UseScale, ScaleMin, ScaleMax
        I32(1).U8(0).I32(0);                 // Pen
        U8(0);                               // DoubleLine
        I32(1).U8(0).I32(0);                 // Pen2
        U8(0).F32(0);                        // LineScalable, LineMetricWidth
        I32(0xFFFFFF).I32(0x1FFFFFFF).U8(0); // Brush
        Font("Arial", 0, 0, 0x1FFFFFFF, 0, 0, 0);
        I32(0).I32(-1).I32(0).I32(8); // LabelLineStyle, SignType, SignColor, SignSize
        return U8(flags);
    }
    std::size_t Size() const { return Data.size(); }
};

inline Bytes StreamBytes(TMemoryStream& stream)
{
    const auto* p = static_cast<const std::uint8_t*>(stream.Memory());
    return Bytes(p, p + stream.Size());
}

inline void LoadBytes(TMemoryStream& stream, const Bytes& bytes)
{
    stream.Clear();
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
    stream.SetPosition(0);
}

// A scratch folder for files of one test, removed with it. A file dialog answered with one of its
// files moves the current folder there; it is put back first.
class TempFolder
{
public:
    TempFolder()
    {
        FCurrentBefore = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FPath =
            std::filesystem::temp_directory_path() / ("map_test_" + std::string(info->test_suite_name()) +
                                                      "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(FPath);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(FCurrentBefore, ignored);
        std::filesystem::remove_all(FPath, ignored);
    }
    std::string File(const std::string& name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
    std::filesystem::path FCurrentBefore;
};

inline void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

class MapTest : public ::testing::Test
{
protected:
    void SetUp() override { InitializeGdi(); }
};

// Three rectangles spread over a 100 x 100 area: a small town for layers under test.
inline const std::vector<TFloatRect> kTown = {{0, 0, 10, 10}, {40, 40, 60, 50}, {90, 80, 100, 100}};

// Adds an object layer with one rectangle per entry of boxes.
inline ThsMapLayer* AddLayer(ThsMap& map, Integer id, const AnsiString& name,
                             const std::vector<TFloatRect>& boxes = kTown)
{
    auto* layer = new ThsMapLayer;
    layer->SetId(id);
    layer->SetName(name);
    for (const TFloatRect& box : boxes) {
        auto* object = new TFloatRectMapObject(1);
        object->SetRect(box);
        layer->GetObjects()->Add(object, true);
    }
    map.AddLayer(layer);
    return layer;
}

// The layer names in drawing order, "A,B,C".
inline std::string Order(const ThsMap& map)
{
    std::string names;
    for (Integer i = 0; i < map.GetLayerCount(); ++i)
        names += (i ? "," : "") + map.GetLayerByIndex(i)->GetName();
    return names;
}
