#include "platform/gdi/image_sampling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace image_sampling;

namespace {

struct Picture
{
    std::vector<std::uint32_t> Pixels;
    int Width = 0;
    int Height = 0;
    std::uint32_t Load(int x, int y) const { return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
};

Picture MakePicture(int width, int height, const std::function<std::uint32_t(int, int)>& pixel)
{
    Picture picture{std::vector<std::uint32_t>(std::size_t(width * height)), width, height};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Pixels[std::size_t(y * width + x)] = pixel(x, y);
    return picture;
}

}  // namespace

// Every pixel the fixed-point samplers give, whole rows and single pixels, against the double
// precision reference, over pictures that stress the rounding: random premultiplied pixels,
// colours above their alpha (the reference clamps them), steps of one between neighbours (whose
// midpoints fall exactly on a half) and sharp edges, at scales that enlarge, shrink, fall on
// pixels and land just beside them, from whole and fractional source origins.
TEST(ImageSampling, FixedPointBilinearGivesTheBytesOfTheDoubleReference)
{
    std::mt19937 random(7);
    const auto any = [&](int, int) { return std::uint32_t(random()); };
    const auto premultiplied = [&](int, int) {
        const std::uint32_t a = random() % 256;
        return a << 24 | (random() % (a + 1)) << 16 | (random() % (a + 1)) << 8 | (random() % (a + 1));
    };
    const auto steps = [](int x, int y) {
        const std::uint32_t c = std::uint32_t(0x80 + x - 2 * y) & 0xFF;
        return 0xFF000000u | c << 16 | (c ^ 1) << 8 | (255 - c);
    };
    const auto edges = [](int x, int y) { return (x + y) % 3 == 0 ? 0xFFFFFFFFu : (x % 2 ? 0x80402010u : 0u); };
    const struct
    {
        const char* Name;
        Picture Source;
    } pictures[] = {
        {"any bytes", MakePicture(13, 11, any)},
        {"premultiplied", MakePicture(9, 17, premultiplied)},
        {"steps of one", MakePicture(8, 68, steps)},
        {"edges", MakePicture(5, 4, edges)},
        {"one pixel", MakePicture(1, 1, premultiplied)},
        {"one column", MakePicture(1, 6, premultiplied)},
    };
    const int extents[] = {1, 2, 3, 5, 8, 9, 17, 33, 40, 67, 114, 121};
    const double origins[] = {0, 0.5, 1.25, 2.0 / 3};
    std::int64_t compared = 0;
    for (const auto& picture : pictures) {
        const Picture& source = picture.Source;
        for (const int width : extents)
            for (const int height : extents)
                for (const double origin : origins) {
                    if (origin >= source.Width || origin >= source.Height)
                        continue;
                    const double scaleX = (source.Width - origin) / width, scaleY = (source.Height - origin) / height;
                    const std::vector<AxisSample> columns =
                        AxisSamples(origin, scaleX, 0, width, 0, source.Width, false);
                    const std::vector<AxisSample> rows = AxisSamples(origin, scaleY, 0, height, 0, source.Height, false);
                    BilinearRows<Picture> sampler(source);
                    sampler.SetColumns(columns);
                    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
                    const int first = width / 3, last = width - width / 4;  // a span inside the row too
                    int differing = 0;
                    for (int dy = 0; dy < height; ++dy) {
                        const AxisSample& y = rows[std::size_t(dy)];
                        sampler.Row(y, 0, width, row.data());
                        std::vector<std::uint32_t> span(std::size_t(last - first));
                        sampler.Row(y, first, last, span.data());
                        for (int dx = 0; dx < width; ++dx) {
                            const std::uint32_t expected = SampleBilinearExact(source, columns[std::size_t(dx)], y);
                            differing += row[std::size_t(dx)] != expected;
                            differing += SampleBilinear(source, columns[std::size_t(dx)], y) != expected;
                            if (dx >= first && dx < last)
                                differing += span[std::size_t(dx - first)] != expected;
                            ++compared;
                        }
                    }
                    EXPECT_EQ(differing, 0) << picture.Name << ", " << width << " x " << height << " from " << origin;
                }
    }
    EXPECT_GT(compared, 1000000);
}

// Rows sampled out of order (as clip pieces may come) read the right source rows: the kept rows
// are looked up, not assumed to follow on.
TEST(ImageSampling, RowsInAnyOrderMatchTheReference)
{
    std::mt19937 random(3);
    const Picture source = MakePicture(6, 9, [&](int, int) { return std::uint32_t(random()) | 0xFF000000u; });
    const std::vector<AxisSample> columns = AxisSamples(0, 5.0 / 23, 0, 23, 0, source.Width, false);
    const std::vector<AxisSample> rows = AxisSamples(0, 8.0 / 31, 0, 31, 0, source.Height, false);
    BilinearRows<Picture> sampler(source);
    sampler.SetColumns(columns);
    std::vector<std::uint32_t> row(columns.size());
    for (const int dy : {30, 0, 15, 14, 16, 2, 29, 1, 30}) {
        sampler.Row(rows[std::size_t(dy)], 0, int(columns.size()), row.data());
        for (std::size_t dx = 0; dx < columns.size(); ++dx)
            ASSERT_EQ(row[dx], SampleBilinearExact(source, columns[dx], rows[std::size_t(dy)])) << dy << ", " << dx;
    }
}
