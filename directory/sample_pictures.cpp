// The pictures of the sample set, drawn here so that the set needs no outside files: logos as
// emblems with initials, rubric pictures, banners with their slogans, and the four file formats
// the picture store takes them in.
#include "directory/sample_region.h"

#include "directory/img_cache.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/jpeg_image.h"
#include "platform/rtl/streams.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{
// Rows lie end to end without padding; At checks no range, so x and y must lie inside the picture.
struct Picture
{
    int Width = 0, Height = 0;
    std::vector<TColor> Pixels; // 0x00BBGGRR, rows top down
    TColor At(int x, int y) const { return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
};

std::uint8_t Red(TColor c) { return std::uint8_t(c & 0xFF); }
std::uint8_t Green(TColor c) { return std::uint8_t((c >> 8) & 0xFF); }
std::uint8_t Blue(TColor c) { return std::uint8_t((c >> 16) & 0xFF); }

// Runs draw on a fresh bitmap and copies out the result. The white fill comes first because the
// callbacks may leave part of the area unpainted.
template <typename Draw> Picture Paint(int width, int height, Draw draw)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(width, height);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetBrush()->SetColor(clWhite);
    canvas->FillRect(TRect{0, 0, width, height});
    draw(canvas);
    Picture p{width, height, {}};
    p.Pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // Fetching each row by its own ScanLine call makes the bitmap's padding and row order
        // irrelevant. The bytes 9C 4A 1E become 0x1E | 0x4A << 8 | 0x9C << 16 = 0x9C4A1E, with red
        // in the low byte.
        const auto* row = static_cast<const std::uint8_t*>(bitmap.ScanLine(y)); // blue, green, red
        for (int x = 0; x < width; ++x)
            p.Pixels.push_back(TColor(row[x * 3 + 2] | row[x * 3 + 1] << 8 | row[x * 3] << 16));
    }
    return p;
}

void PutU32BE(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(v >> shift));
}

void PutU16LE(std::string& out, unsigned v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void PutU32LE(std::string& out, std::uint32_t v)
{
    PutU16LE(out, v & 0xFFFF);
    PutU16LE(out, v >> 16);
}

// Appends length, four-letter type, data and checksum. The length counts the data alone, while the
// CRC covers type and data but not the length, which is why start is taken after the length is
// written.
void PngChunk(std::string& out, const char* type, const std::string& data)
{
    PutU32BE(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out += type;
    out += data;
    PutU32BE(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), uInt(out.size() - start))));
}

std::string EncodeBmp(const Picture& p)
{
    // A row is padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) / 4 *
    // 4 makes 16, so one zero follows the pixels.
    const int rowBytes = (p.Width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header; 24-bit pixels need no palette in
    // between.
    PutU32LE(out, std::uint32_t(54 + rowBytes * p.Height));
    PutU32LE(out, 0);
    PutU32LE(out, 54);
    PutU32LE(out, 40);
    PutU32LE(out, std::uint32_t(p.Width));
    PutU32LE(out, std::uint32_t(p.Height));
    PutU16LE(out, 1);
    PutU16LE(out, 24);
    for (int i = 0; i < 6; ++i)
        PutU32LE(out, 0);
    // A positive height in the header means that the bottom row is stored first.
    for (int y = p.Height - 1; y >= 0; --y) {
        for (int x = 0; x < p.Width; ++x) {
            const TColor c = p.At(x, y);
            out.push_back(char(Blue(c)));
            out.push_back(char(Green(c)));
            out.push_back(char(Red(c)));
        }
        out.append(std::size_t(rowBytes - p.Width * 3), '\0');
    }
    return out;
}

// An enhanced metafile of one record that stretches the picture, as a device-independent bitmap,
// over its own size: a header, the bitmap record and the end record.
std::string EncodeEmf(const Picture& p)
{
    const std::string dib = EncodeBmp(p).substr(14); // the bitmap less its file header
    constexpr std::uint32_t kInfoBytes = 40, kHeaderBytes = 88, kStretchBytes = 80, kEndBytes = 20;
    // For a 64 x 48 logo the bitmap takes 40 + 192 * 48 = 9256 bytes, the record 9336 and the file
    // 9444. Record sizes must be multiples of four, which the padded rows ensure.
    const std::uint32_t stretchSize = kStretchBytes + std::uint32_t(dib.size());
    const std::uint32_t total = kHeaderBytes + stretchSize + kEndBytes;
    const auto bounds = [&](std::string& out) {
        PutU32LE(out, 0);
        PutU32LE(out, 0);
        PutU32LE(out, std::uint32_t(p.Width - 1));
        PutU32LE(out, std::uint32_t(p.Height - 1));
    };
    std::string out;
    PutU32LE(out, 1); // header
    PutU32LE(out, kHeaderBytes);
    bounds(out);
    // At 96 pixels to the inch, 64 pixels give 64 * 2540 / 96 = 1693. Multiplying first keeps the
    // precision that 2540 / 96 would lose in integers.
    for (int v : {0, 0, p.Width * 2540 / 96, p.Height * 2540 / 96}) // frame, hundredths of a millimetre
        PutU32LE(out, std::uint32_t(v));
    PutU32LE(out, 0x464D4520); // " EMF"
    PutU32LE(out, 0x10000);
    PutU32LE(out, total);
    PutU32LE(out, 3); // records
    PutU16LE(out, 1); // handles: the table's reserved entry
    PutU16LE(out, 0);
    for (int i = 0; i < 3; ++i) // description length and offset, palette entries
        PutU32LE(out, 0);
    for (int v : {1024, 768, 271, 203}) // the reference device in pixels and millimetres
        PutU32LE(out, std::uint32_t(v));
    PutU32LE(out, 81); // stretch the bitmap
    PutU32LE(out, stretchSize);
    bounds(out);
    for (int v : {0, 0, 0, 0, p.Width, p.Height}) // destination, source corner and size
        PutU32LE(out, std::uint32_t(v));
    // Offsets count from the start of the record: the info header at 80, then the pixels at 120
    // for the remaining length.
    PutU32LE(out, kStretchBytes);
    PutU32LE(out, kInfoBytes);
    PutU32LE(out, kStretchBytes + kInfoBytes);
    PutU32LE(out, std::uint32_t(dib.size()) - kInfoBytes);
    PutU32LE(out, 0);          // colours as RGB
    PutU32LE(out, 0x00CC0020); // copy
    PutU32LE(out, std::uint32_t(p.Width));
    PutU32LE(out, std::uint32_t(p.Height));
    out += dib;
    PutU32LE(out, 14); // end
    PutU32LE(out, kEndBytes);
    PutU32LE(out, 0);
    PutU32LE(out, 16);
    PutU32LE(out, kEndBytes);
    return out;
}

std::string EncodePng(const Picture& p)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32BE(header, std::uint32_t(p.Width));
    PutU32BE(header, std::uint32_t(p.Height));
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    PngChunk(out, "IHDR", header);
    std::string raw;
    for (int y = 0; y < p.Height; ++y) {
        // Each row begins with a filter byte, 0 for unfiltered, so a 64 x 48 picture gives 48 *
        // 193 = 9264 raw bytes.
        raw.push_back('\0');
        for (int x = 0; x < p.Width; ++x) {
            const TColor c = p.At(x, y);
            raw += {char(Red(c)), char(Green(c)), char(Blue(c))};
        }
    }
    // compressBound gives the worst case to allocate; compress2 replaces it with the real length,
    // to which the string is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    packed.resize(size);
    PngChunk(out, "IDAT", packed);
    PngChunk(out, "IEND", {});
    return out;
}

// Puts the pixels back into a bitmap, blue first, and leaves the encoding to TJPEGImage. The
// quality is set before Compress so that it applies to that run.
std::string EncodeJpeg(const Picture& p)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(p.Width, p.Height);
    for (int y = 0; y < p.Height; ++y) {
        auto* row = static_cast<std::uint8_t*>(bitmap.ScanLine(y));
        for (int x = 0; x < p.Width; ++x) {
            const TColor c = p.At(x, y);
            row[x * 3] = Blue(c);
            row[x * 3 + 1] = Green(c);
            row[x * 3 + 2] = Red(c);
        }
    }
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.SetCompressionQuality(90);
    jpeg.Compress();
    TMemoryStream stream;
    jpeg.SaveToStream(&stream);
    return std::string(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
}

// Sixteen colours at most: the most frequent colours of all frames, every pixel taking the
// nearest of them.
std::vector<TColor> Palette(const std::vector<Picture>& frames)
{
    std::map<TColor, int> counts;
    for (const Picture& f : frames)
        for (TColor c : f.Pixels)
            ++counts[c];
    std::vector<std::pair<int, TColor>> byCount;
    // Negated counts put the most frequent colour first in ascending order; equal counts fall back
    // to the colour value, so the palette is the same on every run.
    for (const auto& [colour, count] : counts)
        byCount.push_back({-count, colour});
    std::sort(byCount.begin(), byCount.end());
    std::vector<TColor> palette;
    for (std::size_t i = 0; i < byCount.size() && i < 16; ++i)
        palette.push_back(byCount[i].second);
    // The GIF header promises 16 entries, so a shorter list is filled up with black.
    palette.resize(16, clBlack);
    return palette;
}

// Compares squared distances over the three channels; on a tie the earlier, more frequent entry
// wins. The largest distance, 3 * 255 * 255 = 195075, stays well below the starting value.
std::uint8_t Nearest(const std::vector<TColor>& palette, TColor c)
{
    int best = 0, bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = Red(c) - Red(palette[i]), dg = Green(c) - Green(palette[i]), db = Blue(c) - Blue(palette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return std::uint8_t(best);
}

// Sixteen colours, four-bit codes; a clear code before every eighth pixel keeps the code width at
// five bits, so the encoder needs no dictionary.
std::string EncodeGif(const std::vector<Picture>& frames, int delay)
{
    const Picture& first = frames.front();
    const std::vector<TColor> palette = Palette(frames);
    std::string out = "GIF89a";
    PutU16LE(out, unsigned(first.Width));
    PutU16LE(out, unsigned(first.Height));
    // The low three bits of the flag byte hold 3, meaning 2 to the power of 3 + 1 = 16 colours,
    // which must agree with the length Palette returns.
    out += {char(0xF3), 0, 0}; // global table of 16 entries
    for (TColor c : palette)
        out += {char(Red(c)), char(Green(c)), char(Blue(c))};
    if (frames.size() > 1)
        out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const Picture& f : frames) {
        if (frames.size() > 1) {
            out += std::string("\x21\xF9\x04\x04", 4); // keep the frame in place
            PutU16LE(out, unsigned(delay));
            out += std::string("\x00\x00", 2);
        }
        out.push_back(',');
        PutU16LE(out, 0);
        PutU16LE(out, 0);
        PutU16LE(out, unsigned(f.Width));
        PutU16LE(out, unsigned(f.Height));
        out.push_back(0);
        // With code size 4, codes 0 to 15 are colours, 16 clears the table and 17 ends the data,
        // so codes start five bits wide.
        out.push_back(4); // minimum code size
        std::string data;
        std::uint32_t bits = 0;
        int count = 0;
        // Packs codes low bits first and releases whole bytes. For codes 16 and 3, bits becomes 16
        // | 3 << 5 = 0x70 with ten bits waiting; the byte 70 goes out and two bits stay for the
        // next code.
        auto emit = [&](unsigned code) {
            bits |= code << count;
            count += 5;
            while (count >= 8) {
                data.push_back(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        std::size_t n = 0;
        for (TColor c : f.Pixels) {
            // After a clear the first code adds nothing to the decoder's table and the next seven
            // add entries 18 to 24, short of the 32 at which codes would grow to six bits.
            if (n++ % 8 == 0)
                emit(16);
            emit(Nearest(palette, c));
        }
        emit(17);
        if (count > 0)
            data.push_back(char(bits & 0xFF));
        // Data goes out in blocks of at most 255 bytes, each led by its length: 600 bytes make
        // 255, 255 and 90. The zero after the loop ends the list.
        for (std::size_t pos = 0; pos < data.size(); pos += 255) {
            const std::size_t len = std::min<std::size_t>(255, data.size() - pos);
            out.push_back(char(len));
            out.append(data, pos, len);
        }
        out.push_back(0);
    }
    out.push_back(';');
    return out;
}

// An unknown format falls through to PNG. A still GIF is a list of one frame, for which EncodeGif
// writes no delay.
std::string Encode(int format, const Picture& p)
{
    switch (format) {
    case kPictureJpeg: return EncodeJpeg(p);
    case kPictureGif: return EncodeGif({p}, 0);
    case kPictureBmp: return EncodeBmp(p);
    case kPictureMetafile: return EncodeEmf(p);
    default: return EncodePng(p);
    }
}

constexpr TColor kEmblemColours[] = {0x9C4A1E, 0x327D2E, 0x2828C6, 0x8F8300, 0x8E246A,
                                     0x1A6BE0, 0x37405D, 0x7B1FA2, 0x00796B, 0xB5513F};

// A negative height asks for the height of the characters without the leading. The clear brush
// keeps TextOut from painting a box behind the text, and it stays clear for later drawing.
void Font(TCanvas* canvas, int height, TColor colour, bool bold)
{
    canvas->GetFont()->SetName("Arial");
    canvas->GetFont()->SetHeight(-height);
    canvas->GetFont()->SetColor(colour);
    canvas->GetFont()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    canvas->GetBrush()->SetStyle(bsClear);
}

// Measures with the font now selected, so Font has to be called before it.
void CentredText(TCanvas* canvas, const TRect& box, const AnsiString& text)
{
    const TSize size = canvas->TextExtent(text);
    canvas->TextOut((box.Left + box.Right - size.cx) / 2, (box.Top + box.Bottom - size.cy) / 2, text);
}

// One of five shapes in a colour, the initials in white across it, and a thin ring inside.
void Emblem(TCanvas* canvas, int width, int height, const AnsiString& initials, unsigned seed)
{
    const TColor colour = kEmblemColours[seed % std::size(kEmblemColours)];
    const int size = std::min(width, height) - 4;
    const int left = (width - size) / 2, top = (height - size) / 2;
    const TRect box{left, top, left + size, top + size};
    canvas->GetPen()->SetColor(colour);
    canvas->GetPen()->SetWidth(1);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(colour);
    const int cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;
    // The colour changes with every seed, the shape with every seventh: seed 3 gives colour 3 and
    // shape 0, seed 11 colour 1 and shape 1.
    switch ((seed / 7) % 5) {
    case 0: canvas->Ellipse(box); break;
    case 1: canvas->RoundRect(box.Left, box.Top, box.Right, box.Bottom, size / 3, size / 3); break;
    case 2: {
        const std::array<TPoint, 4> diamond{TPoint{cx, box.Top}, TPoint{box.Right, cy}, TPoint{cx, box.Bottom}, TPoint{box.Left, cy}};
        canvas->Polygon(diamond);
        break;
    }
    case 3: {
        const std::array<TPoint, 6> shield{TPoint{box.Left, box.Top},        TPoint{box.Right, box.Top},
                                           TPoint{box.Right, cy},            TPoint{cx, box.Bottom},
                                           TPoint{box.Left, cy},             TPoint{box.Left, box.Top}};
        canvas->Polygon(shield);
        break;
    }
    default: {
        const int q = size / 4;
        const std::array<TPoint, 6> hexagon{TPoint{box.Left + q, box.Top},    TPoint{box.Right - q, box.Top},
                                            TPoint{box.Right, cy},            TPoint{box.Right - q, box.Bottom},
                                            TPoint{box.Left + q, box.Bottom}, TPoint{box.Left, cy}};
        canvas->Polygon(hexagon);
        break;
    }
    }
    // Only the ellipse and the rounded square get the ring; the clear brush leaves just its
    // outline.
    canvas->GetPen()->SetColor(clWhite);
    canvas->GetBrush()->SetStyle(bsClear);
    if ((seed / 7) % 5 == 0)
        canvas->Ellipse(box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3);
    else if ((seed / 7) % 5 == 1)
        canvas->RoundRect(box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3, size / 4, size / 4);
    // Two initials get two fifths of the shape's size, a single one two thirds: 17 or 29 pixels
    // for a shape of 44.
    Font(canvas, size * 2 / (initials.size() > 1 ? 5 : 3), clWhite, true);
    CentredText(canvas, box, initials);
}
}

std::string MakeSampleLogo(int format, int width, int height, const AnsiString& initials, unsigned seed)
{
    return Encode(format, Paint(width, height, [&](TCanvas* c) { Emblem(c, width, height, initials, seed); }));
}

// Needs at least one frame, as front() is taken below. Only a GIF keeps all the frames; other
// formats store the first, which has the white ground.
std::string MakeSampleBanner(int format, int width, int height, const AnsiString& slogan, int frames, unsigned seed)
{
    const TColor colour = kEmblemColours[seed % std::size(kEmblemColours)];
    std::vector<Picture> pictures;
    for (int f = 0; f < frames; ++f)
        pictures.push_back(Paint(width, height, [&](TCanvas* c) {
            c->GetBrush()->SetColor(f % 2 ? colour : clWhite);
            c->FillRect(TRect{0, 0, width, height});
            c->GetPen()->SetColor(colour);
            c->GetPen()->SetWidth(3);
            c->GetBrush()->SetStyle(bsClear);
            c->Rectangle(2, 2, width - 1, height - 1);
            c->GetPen()->SetWidth(1);
            const bool tall = height >= width;
            Font(c, tall ? width / 7 : height / 3, f % 2 ? clWhite : colour, true);
            // A square or tall banner writes its slogan word under word.
            if (tall) {
                std::vector<AnsiString> words;
                std::size_t start = 0;
                // Runs one step past the end so that the last word, with no space after it, is
                // stored too. The size is tested first, so slogan[k] is not read there.
                for (std::size_t k = 0; k <= slogan.size(); ++k)
                    if (k == slogan.size() || slogan[k] == ' ') {
                        words.push_back(slogan.substr(start, k - start));
                        start = k + 1;
                    }
                const int line = width / 5;
                // Four words on a 120 x 120 banner make lines of 24 and a block of 96, so the
                // first line starts at 12.
                const int first = (height - line * int(words.size())) / 2;
                for (std::size_t k = 0; k < words.size(); ++k)
                    CentredText(c, TRect{0, first + line * int(k), width, first + line * int(k + 1)}, words[k]);
            } else {
                // The box keeps its width and moves 12 pixels a frame: three frames at width 468
                // use 0 to 444, 12 to 456 and 24 to 468. A single frame uses the full width.
                CentredText(c, TRect{f * 12, 0, width - (frames - 1 - f) * 12, height}, slogan);
            }
        }));
    if (format == kPictureGif)
        return EncodeGif(pictures, 60);
    return Encode(format, pictures.front());
}
