/*
 * Builds the program's desktop identity from the embedded PNG icons: each one found is decoded,
 * converted to straight alpha and added, and the whole is handed over once at the end.
 */
#include "app/program_icon.h"

#include "imaging/gdiplus_png_codec.h"
#include "platform/classes/resources.h"
#include "platform/gdi/gdiplus.h"
#include "platform/user/program_identity.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The decoder gives premultiplied pixels; the desktop wants straight alpha.
std::uint32_t Unpremultiplied(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    // Alpha 0 would divide by zero below, and alpha 255 needs no change.
    if (alpha == 0 || alpha == 255)
        return alpha == 0 ? 0 : pixel;
    // At alpha 128 a stored 64 becomes 64 * 255 / 128 = 127. The cap keeps a channel larger than
    // its alpha from spilling into its neighbour.
    const auto channel = [&](int shift) { return std::min<std::uint32_t>(255, ((pixel >> shift) & 0xFF) * 255 / alpha); };
    return alpha << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}
} // namespace

void SetOrmilanIdentity()
{
    ProgramIdentity identity;
    identity.WindowClass = "ormilan";
    for (int size : kIconSizes) {
        const std::string name = "ORMILAN-" + std::to_string(size);
        std::span<const std::uint8_t> bytes;
        GdiplusPixels pixels;
        // A size that is absent or cannot be decoded is left out; the others still count.
        if (!FindResourceBytes(name.c_str(), "ICONS", bytes) || !DecodePngForGdiplus(bytes, pixels))
            continue;
        ProgramIcon icon{pixels.Width, pixels.Height, {}};
        icon.Pixels.reserve(pixels.Pixels.size());
        for (std::uint32_t pixel : pixels.Pixels)
            icon.Pixels.push_back(Unpremultiplied(pixel));
        identity.Icons.push_back(std::move(icon));
    }
    SetProgramIdentity(std::move(identity));
}
