#pragma once

// Decodes PNG files with libpng, the outside reference the tests compare our decoder with.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ReferenceImage
{
    bool Ok = false;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t GammaValue = 0;  // the gAMA chunk's value (file gamma x 100000), 0 without one
    std::vector<std::uint8_t> Rgba;  // top-down, red, green, blue, alpha
};

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every colour type becomes 8-bit RGBA: 16-bit samples keep their high byte, low-depth grey is
// scaled to 0..255, transparency becomes alpha. No gamma is applied; GammaValue reports the file's.
inline ReferenceImage DecodeWithLibpng(const std::string& path)
{
    ReferenceImage result;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        result.Ok = false;
        return result;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_fixed_point fileGamma = 0;
    if (png_get_gAMA_fixed(png, info, &fileGamma))
        result.GammaValue = std::uint32_t(fileGamma);
    const int colourType = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    result.Width = png_get_image_width(png, info);
    result.Height = png_get_image_height(png, info);
    result.Rgba.assign(std::size_t(result.Width) * result.Height * 4, 0);
    rows.resize(result.Height);
    for (std::uint32_t y = 0; y < result.Height; ++y)
        rows[y] = result.Rgba.data() + std::size_t(y) * result.Width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    result.Ok = true;
    return result;
}
