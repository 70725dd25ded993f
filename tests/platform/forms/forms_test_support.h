/*
 * Lets graphics tests state pictures as rows of characters: Paint turns rows into bitmap pixels,
 * Picture reads the pixels back, and both go through one colour table, so expected and actual
 * images can be compared as text. The stream helpers move whole byte vectors in and out of a
 * memory stream, and the fixture keeps GDI started for the length of each test.
 */
#pragma once

#include "platform/forms/bitmap.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/streams.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The colours of the character pictures the graphics tests draw and read back.
inline const std::map<char, TColor>& PictureColors()
{
    static const std::map<char, TColor> colors = {
        {'.', clWhite}, {'#', clBlack}, {'r', clRed}, {'g', clLime}, {'b', clBlue}, {'y', clYellow},
    };
    return colors;
}

// Every pixel of a bitmap as a character ('?' for a colour without one).
inline std::vector<std::string> Picture(TBitmap& bitmap)
{
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.GetWidth(); ++x) {
            const TColor pixel = bitmap.GetCanvas()->GetPixels(x, y);
            char c = '?';
            for (const auto& [key, color] : PictureColors())
                if (pixel == color)
                    c = key;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// Sizes the bitmap to the rows and paints them.
inline void Paint(TBitmap& bitmap, const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row. A character outside the
    // colour table, '?' included, makes at() throw std::out_of_range.
    bitmap.SetSize(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x)
            bitmap.GetCanvas()->SetPixels(x, y, PictureColors().at(rows[y][x]));
}

inline std::vector<std::uint8_t> StreamBytes(TMemoryStream& stream)
{
    const auto* p = static_cast<const std::uint8_t*>(stream.Memory());
    return {p, p + stream.Size()};
}

inline void LoadBytes(TMemoryStream& stream, const std::vector<std::uint8_t>& bytes)
{
    stream.Clear();
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
    // Rewound so that a reader starts at the first byte, not after the last one written.
    stream.SetPosition(0);
}

class FormsGraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override { InitializeGdi(); }
    void TearDown() override { FinalizeGdi(); }
};

using Rows = std::vector<std::string>;
