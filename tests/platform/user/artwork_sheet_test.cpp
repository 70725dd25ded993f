// The system cursors and icons side by side, twice their size, on a light and a dark ground, written
// to <build>/tests/artwork/ for a person to look at.
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/png_dump.h"
#include "platform/user/cursor_artwork.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace
{
// A drawing surface in plain memory, rows from the top down, each pixel 0x00RRGGBB. The grounds
// must be laid before the images, because Put combines an image with what is already there.
class Sheet
{
public:
    Sheet(int width, int height) : FWidth(width), FHeight(height), FPixels(std::size_t(width) * height, 0) {}

    void Ground(int top, int height, std::uint32_t colour)
    {
        // Rows below the sheet are cut off, and each row is filled across its full width.
        for (int y = top; y < top + height && y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                FPixels[std::size_t(y) * FWidth + x] = colour;
    }

    // The screen ANDed with the mask, then XORed with the colours, each pixel zoom times.
    void Put(const IconImage& image, int left, int top, int zoom)
    {
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x) {
                const std::size_t i = std::size_t(y) * image.Width + x;
                for (int dy = 0; dy < zoom; ++dy)
                    for (int dx = 0; dx < zoom; ++dx) {
                        // Positions are not clipped, so the caller has to choose a place where the
                        // enlarged image fits.
                        std::uint32_t& p = FPixels[std::size_t(top + y * zoom + dy) * FWidth + left + x * zoom + dx];
                        // With the mask set, colour 0 keeps the ground and 0xFFFFFF inverts it,
                        // turning 0xE0E0E0 into 0x1F1F1F. With the mask clear, the colour replaces
                        // the ground. The final AND drops the top byte.
                        p = ((image.Mask[i] ? p : 0) ^ image.Colors[i]) & 0xFFFFFF;
                    }
            }
    }

    bool Save(const std::string& path) const
    {
        std::vector<std::uint32_t> bgra(FPixels.size());
        // The sheet keeps its top byte zero, so full alpha is added here to make the saved picture
        // opaque.
        for (std::size_t i = 0; i < FPixels.size(); ++i)
            bgra[i] = 0xFF000000u | FPixels[i]; // 0x00RRGGBB is B, G, R in memory order
        HBITMAP bitmap = CreateBitmap(FWidth, FHeight, 1, 32, bgra.data());
        const bool saved = bitmap && SaveSurfaceAsPng(bitmap, path);
        DeleteObject(bitmap);
        return saved;
    }

private:
    int FWidth, FHeight;
    std::vector<std::uint32_t> FPixels;
};
}

TEST(ArtworkSheet, SavesTheSystemCursorsAndIcons)
{
    const int cursors[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,   IDC_CROSS,  IDC_UPARROW, IDC_SIZE,
                           IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,
                           IDC_HAND,     IDC_APPSTARTING, IDC_HELP};
    const int icons[] = {IDI_APPLICATION, IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION, IDI_WINLOGO};
    const BuiltInCursor builtIn[] = {BuiltInCursor::Drag, BuiltInCursor::MultiDrag, BuiltInCursor::NoDrop,
                                     BuiltInCursor::HorizontalSplit, BuiltInCursor::VerticalSplit};
    // A 32-pixel image at zoom 2 takes 64 pixels, which leaves a margin of 3 on each side of a
    // 70-pixel cell.
    constexpr int kCell = 70;
    Sheet sheet(kCell * 15, kCell * 6);
    sheet.Ground(0, kCell * 3, 0xE0E0E0);
    sheet.Ground(kCell * 3, kCell * 3, 0x303860);
    int drawn = 0;
    auto put = [&](const IconImage& image, int column, int row) {
        // Empty images are skipped and not counted, so the total at the end reflects what was
        // really drawn.
        if (image.Width > 0) {
            sheet.Put(image, column * kCell + 3, row * kCell + 3, 2);
            ++drawn;
        }
    };
    // Each ground has three rows: system cursors, icons, built-in cursors. The light half uses
    // rows 0 to 2 and the dark half rows 3 to 5.
    for (int ground = 0; ground < 2; ++ground) {
        const int row = ground * 3;
        for (int k = 0; k < 15; ++k) {
            EXPECT_EQ(DrawSystemCursor(cursors[k]).Width, 32) << cursors[k];
            put(DrawSystemCursor(cursors[k]), k, row);
        }
        for (int k = 0; k < 6; ++k)
            for (int size : {32, 16}) {
                EXPECT_EQ(DrawSystemIcon(icons[k], size).Width, size) << icons[k];
                // Large icons fill columns 0 to 5 and small ones columns 6 to 11 of the same row.
                put(DrawSystemIcon(icons[k], size), k + (size == 16 ? 6 : 0), row + 1);
            }
        for (int k = 0; k < 5; ++k)
            put(DrawBuiltInCursor(builtIn[k]), k, row + 2);
    }
    // A complete sheet has 15 + 12 + 5 images on each ground, 64 in total.
    EXPECT_GT(drawn, 40);
    const std::filesystem::path folder = std::filesystem::current_path() / "artwork";
    // The folder has to exist before the picture is saved into it.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(sheet.Save((folder / "cursors_and_icons.png").string()));
}
