#pragma once

#include "imaging/dib_image.h"

#include <cstdint>
#include <span>
#include <vector>

// Encoded data of a GIF frame: one byte, the LZW minimum code size, then data sub-blocks (a length
// byte 1-255 and that many bytes), then a zero-length block.

// Decodes encoded data into dib (zeroed, 1, 4 or 8 bits per pixel, rows bottom-up), interlaced or
// not. Bad data never raises: decoding stops where the data goes wrong, the rest of the picture stays
// as it was, and the result is true ("corrupted"). A code below the clear code is a plain pixel,
// whatever the depth of the colour table, so a minimum code size below the table's depth decodes.
bool DecodeLZW(std::span<const std::uint8_t> encoded, DibImage& dib, bool interlaced);

// Encodes the pixels of a 1, 4 or 8-bit dib (top row first, or in interlaced order) and returns the
// minimum code size byte, the sub-blocks and the terminator. The encoder restarts with a clear code
// after assigning code 4094, so no code above 4094 and no code size above 12 is ever written; a 1-bit
// picture is written with minimum code size 2.
std::vector<std::uint8_t> EncodeLZW(const DibImage& dib, bool interlaced);

// The picture rows in the order an interlaced frame delivers them: every 8th row from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1.
std::vector<std::int32_t> InterlacedRowOrder(std::int32_t height);
