/*
 * Draws a decoded picture, stretched, onto a 32-bit surface. The picture is first turned whole
 * into RGBA, then each target pixel inside the surface is mapped back to one source pixel, which
 * is skipped, copied or blended by transparency kind. The surface's fourth byte per pixel is never
 * written.
 */
#include "imaging/png_drawing.h"

#include <algorithm>
#include <vector>

void DrawPngOnto(const PngDocument& image, const BgraSurface& surface, const TRect& target)
{
    if (!image.HasHeader() || target.Width() <= 0 || target.Height() <= 0)
        return;
    const std::vector<std::uint8_t> rgba = PngToRgba(image);
    if (rgba.empty())
        return;
    const std::int64_t width = image.Width(), height = image.Height();
    const std::int32_t left = std::max<std::int32_t>(target.Left, 0);
    const std::int32_t top = std::max<std::int32_t>(target.Top, 0);
    const std::int32_t right = std::min<std::int32_t>(target.Right, surface.Width);
    const std::int32_t bottom = std::min<std::int32_t>(target.Bottom, surface.Height);
    const PngTransparency kind = image.TransparencyKind();
    // Source columns of the target's columns, worked out once for all rows.
    std::vector<std::uint32_t> columns;
    // Columns count from the unclipped left edge, so cutting off part of the target does not shift
    // the picture: with Left -10, a target width of 20 and a 40-pixel-wide image, x = 0 takes
    // column 20.
    for (std::int32_t x = left; x < right; ++x)
        columns.push_back(std::uint32_t(std::int64_t(x - target.Left) * width / target.Width()));
    for (std::int32_t y = top; y < bottom; ++y) {
        const std::int64_t sy = std::int64_t(y - target.Top) * height / target.Height();
        const std::uint8_t* row = rgba.data() + std::size_t(sy * width) * 4;
        std::uint8_t* out = surface.Pixels + std::size_t(y) * std::size_t(surface.Stride) + std::size_t(left) * 4;
        for (std::size_t i = 0; i < columns.size(); ++i, out += 4) {
            const std::uint8_t* s = row + std::size_t(columns[i]) * 4;
            const int a = kind == PngTransparency::None ? 255 : s[3];
            if (kind == PngTransparency::ColourKey && a == 0)
                continue;
            if (a == 255 || kind != PngTransparency::Alpha) {
                out[0] = s[2];
                out[1] = s[1];
                out[2] = s[0];
                continue;
            }
            // Adding 255 before dividing by 256 keeps the ends exact: at alpha 0 a surface value
            // of 200 gives (51000 + 255) / 256 = 200.
            out[0] = std::uint8_t((s[2] * a + out[0] * (255 - a) + 255) / 256);
            out[1] = std::uint8_t((s[1] * a + out[1] * (255 - a) + 255) / 256);
            out[2] = std::uint8_t((s[0] * a + out[2] * (255 - a) + 255) / 256);
        }
    }
}
