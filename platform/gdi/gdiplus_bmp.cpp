/*
 * Converts between the bytes of a BMP file and top-down premultiplied pixels. Reading walks
 * forward through headers, masks and colour table, has DescribeDib turn them into a layout, then
 * jumps to the rows by the file's own offset. Writing produces one fixed form: 32 bits, bottom-up,
 * no colour table. The two are not inverses for translucent pixels, because the writer stores
 * alpha and the reader replaces it with 255.
 */
#include "platform/gdi/gdiplus_bmp.h"

#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdiplus_objects.h"
#include "platform/rtl/byte_reader.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

#include <array>

namespace {

constexpr WORD kBmpSignature = 0x4D42; // "BM"

// Being noreturn, it lets the code after each check rely on that check, such as the use of layout
// once it is known to hold a value.
[[noreturn]] void Refuse()
{
    throw EReadError(SReadError);
}

} // namespace

GdiplusPixels ReadBmpPixels(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    const BITMAPFILEHEADER file = ReadBitmapFileHeader(reader);
    if (file.bfType != kBmpSignature)
        Refuse();
    // Kept because the masks inside a longer header are addressed from the header's start.
    const std::size_t headerStart = reader.Position();
    const BITMAPINFOHEADER header = ReadBitmapInfoHeader(reader);
    if (header.biPlanes != 1 || (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS))
        Refuse();

    std::array<DWORD, 3> masks{};
    std::span<const DWORD> maskSpan;
    if (header.biCompression == BI_BITFIELDS) {
        // Version 4 and 5 headers hold the masks; a 40-byte header is followed by them.
        ByteReader maskReader = header.biSize >= kBitmapInfoHeaderSize + 12
                                    ? ByteReader(bytes.subspan(headerStart + kBitmapInfoHeaderSize, 12))
                                    : reader.Sub(12);
        for (DWORD& mask : masks)
            mask = maskReader.ReadU32LE();
        maskSpan = masks;
    }
    // Stays empty above 8 bits. A colour table in such a file is not read, which does not disturb
    // the rows since they are found through bfOffBits.
    std::vector<RGBQUAD> colors;
    if (header.biBitCount <= 8) {
        const int count = DibColorCount(header);
        if (count <= 0 || count > 256)
            Refuse();
        colors.resize(static_cast<std::size_t>(count));
        for (RGBQUAD& color : colors) {
            color.rgbBlue = reader.ReadU8();
            color.rgbGreen = reader.ReadU8();
            color.rgbRed = reader.ReadU8();
            color.rgbReserved = reader.ReadU8();
        }
    }
    // DescribeDib checks the depth, the masks and the size limits before anything is allocated.
    const std::optional<DibLayout> layout = DescribeDib(header, colors, maskSpan);
    if (!layout || !gdiplus_detail::IsAcceptableSize(layout->Width, layout->Height))
        Refuse();
    // subspan needs an offset within the data, so this must come before it.
    if (file.bfOffBits > bytes.size())
        Refuse();
    ByteReader rows(bytes.subspan(file.bfOffBits));
    std::span<const std::uint8_t> image = rows.ReadBytes(layout->ImageBytes());

    GdiplusPixels result;
    result.Width = layout->Width;
    result.Height = layout->Height;
    result.Pixels.resize(static_cast<std::size_t>(layout->Width) * layout->Height);
    for (int y = 0; y < layout->Height; ++y) {
        std::uint32_t* out = result.Pixels.data() + static_cast<std::size_t>(y) * layout->Width;
        UnpackDibRow(*layout, image.data() + static_cast<std::size_t>(layout->MemoryRow(y)) * layout->RowBytes, out);
        // Opaque pixels are the same premultiplied or straight, so setting alpha is enough:
        // 0x00112233 becomes 0xFF112233.
        for (int x = 0; x < layout->Width; ++x)
            out[x] |= 0xFF000000u;
    }
    return result;
}

std::vector<std::uint8_t> WriteBmpPixels(const GdiplusPixels& image)
{
    // Four bytes a pixel already meet the format's four-byte row alignment, so no padding is
    // written.
    const std::size_t rowBytes = static_cast<std::size_t>(image.Width) * 4;
    const std::size_t dataBytes = rowBytes * static_cast<std::size_t>(image.Height);
    std::vector<std::uint8_t> out;
    out.reserve(kBitmapFileHeaderSize + kBitmapInfoHeaderSize + dataBytes);
    BITMAPFILEHEADER file;
    file.bfType = kBmpSignature;
    file.bfOffBits = static_cast<DWORD>(kBitmapFileHeaderSize + kBitmapInfoHeaderSize);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + dataBytes);
    WriteBitmapFileHeader(out, file);
    BITMAPINFOHEADER header;
    header.biSize = static_cast<DWORD>(kBitmapInfoHeaderSize);
    header.biWidth = image.Width;
    // A positive height declares bottom-up rows and must agree with the loop below, which starts
    // at the last row.
    header.biHeight = image.Height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(dataBytes);
    WriteBitmapInfoHeader(out, header);
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x) {
            // Undoes the alpha scaling, so 0x33330000 becomes 0x33FF0000. The bytes then go out
            // lowest first: blue, green, red, alpha.
            const std::uint32_t p =
                gdiplus_detail::Unpremultiply(image.Pixels[static_cast<std::size_t>(y) * image.Width + x]);
            out.push_back(static_cast<std::uint8_t>(p));
            out.push_back(static_cast<std::uint8_t>(p >> 8));
            out.push_back(static_cast<std::uint8_t>(p >> 16));
            out.push_back(static_cast<std::uint8_t>(p >> 24));
        }
    }
    return out;
}
