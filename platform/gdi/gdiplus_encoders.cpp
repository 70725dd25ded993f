/*
 * Lists the available picture encoders and saves images through them to a stream. BMP is built in,
 * while PNG depends on a decoder and encoder pair installed at run time, so both the listing and
 * the saving look at the current hooks when they are called. A caller first asks for the record
 * count and byte size, allocates one buffer, then fetches the list into it. Both steps work from
 * the same list and the same size sum, so their answers agree as long as the installed codec does
 * not change in between.
 */
#include "platform/gdi/gdiplus.h"

#include "platform/gdi/gdiplus_bmp.h"
#include "platform/gdi/gdiplus_objects.h"

#include <cstring>
#include <string_view>

using namespace gdiplus_detail;

namespace {

// Either member may be empty, but the pair exists only while at least one of them was given.
struct CodecHooks
{
    GdiplusPngDecoder Decoder;
    GdiplusPngEncoder Encoder;
};

// Made when the imaging library installs its codec; nothing runs before main.
std::unique_ptr<CodecHooks> gHooks;

// The picture formats' own ids, which callers may compare with a record's FormatID.
constexpr GUID kPngFormat{0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID kBmpFormat{0xB96B3CAB, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

constexpr DWORD kCodecEncoder = 0x0001;
constexpr DWORD kCodecDecoder = 0x0002;
constexpr DWORD kCodecSupportBitmap = 0x0004;
constexpr DWORD kCodecBuiltin = 0x00010000;

// The views point at string literals, so a record can be copied or kept without owning any text.
struct CodecText
{
    CLSID Clsid;
    GUID Format;
    std::u16string_view Name;
    std::u16string_view Description;
    std::u16string_view Extension;
    std::u16string_view Mime;
    std::string_view Signature;
};

constexpr CodecText kBmpCodec{kBmpEncoderClsid, kBmpFormat, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE",
                              u"image/bmp", "BM"};
constexpr CodecText kPngCodec{kPngEncoderClsid, kPngFormat, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png",
                              "\x89PNG\r\n\x1A\n"};

// The encoders listed now: BMP always, PNG while an encoder is installed.
int EncoderList(const CodecText* list[2])
{
    // BMP takes slot 0 and PNG slot 1. With no PNG encoder the second slot stays unset, so callers
    // must stop at the returned count.
    int count = 0;
    list[count++] = &kBmpCodec;
    if (gHooks && gHooks->Encoder)
        list[count++] = &kPngCodec;
    return count;
}

// For BMP the strings have 18, 3, 17 and 9 characters: 47 plus 5 terminators is 52, or 104 bytes,
// and twice the 2-byte signature makes 108.
std::size_t TextBytes(const CodecText& codec)
{
    // Each string with its terminator; the DLL name is an empty string. Signature pattern and mask.
    return (codec.Name.size() + codec.Description.size() + codec.Extension.size() + codec.Mime.size() + 5) *
               sizeof(char16_t) +
           2 * codec.Signature.size();
}

std::size_t NeededBytes(const CodecText* const* list, int count)
{
    // This sum must match what GdipGetImageEncoders writes: all records first, then the text of
    // each codec. A string added there has to be counted in TextBytes too, or the writes run past
    // the caller's buffer.
    std::size_t bytes = static_cast<std::size_t>(count) * sizeof(ImageCodecInfo);
    for (int i = 0; i < count; ++i)
        bytes += TextBytes(*list[i]);
    return bytes;
}

GpStatus WriteAll(IStream* stream, const std::vector<std::uint8_t>& bytes)
{
    // A short write counts as a failure even when the stream reports S_OK.
    ULONG written = 0;
    if (stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written) != S_OK || written != bytes.size())
        return Win32Error;
    return Ok;
}

} // namespace

namespace gdiplus_detail {

const GdiplusPngDecoder& PngDecoder()
{
    // An empty encoder or decoder stands in while nothing is installed, so callers can test the
    // result before calling it. Otherwise the reference points into gHooks and must not be kept
    // across SetGdiplusPngCodec.
    static const GdiplusPngDecoder kNone;
    return gHooks ? gHooks->Decoder : kNone;
}

const GdiplusPngEncoder& PngEncoder()
{
    static const GdiplusPngEncoder kNone;
    return gHooks ? gHooks->Encoder : kNone;
}

} // namespace gdiplus_detail

void SetGdiplusPngCodec(GdiplusPngDecoder decoder, GdiplusPngEncoder encoder)
{
    // Two empty functions withdraw the codec altogether.
    if (!decoder && !encoder) {
        gHooks.reset();
        return;
    }
    if (!gHooks)
        gHooks = std::make_unique<CodecHooks>();
    // Both hooks are replaced together: a call with only a decoder drops an earlier encoder, and
    // PNG then leaves the encoder list.
    gHooks->Decoder = std::move(decoder);
    gHooks->Encoder = std::move(encoder);
}

GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size)
{
    if (!count || !size)
        return InvalidParameter;
    const CodecText* list[2];
    const int listed = EncoderList(list);
    *count = static_cast<UINT>(listed);
    *size = static_cast<UINT>(NeededBytes(list, listed));
    return Ok;
}

GpStatus GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders)
{
    if (!encoders)
        return InvalidParameter;
    const CodecText* list[2];
    const int listed = EncoderList(list);
    // The count must match exactly, while the buffer may be larger than needed. If a PNG encoder
    // was installed after the size was asked for, count is 1 against 2 listed and the call fails
    // before writing anything.
    if (count != static_cast<UINT>(listed) || size < NeededBytes(list, listed))
        return GenericError;
    // The strings follow the records in the caller's buffer.
    auto* text = reinterpret_cast<std::uint8_t*>(encoders + listed);
    // Copies one string to the write position and moves past it. The terminator is written
    // separately because a string view does not include one.
    const auto putString = [&](std::u16string_view value) {
        auto* start = reinterpret_cast<char16_t*>(text);
        std::memcpy(text, value.data(), value.size() * sizeof(char16_t));
        text += value.size() * sizeof(char16_t);
        const char16_t terminator = 0;
        std::memcpy(text, &terminator, sizeof terminator);
        text += sizeof terminator;
        return static_cast<const char16_t*>(start);
    };
    // Writes the signature itself or a mask of equal length with all bits set. The two together
    // take an even number of bytes, so the next record's strings stay on a char16_t boundary.
    const auto putBytes = [&](std::string_view value, bool mask) {
        std::uint8_t* start = text;
        for (char c : value)
            *text++ = mask ? 0xFF : static_cast<std::uint8_t>(c);
        return static_cast<const BYTE*>(start);
    };
    for (int i = 0; i < listed; ++i) {
        // The pointers stored below lead into the caller's own buffer, so the records are valid
        // only as long as that buffer stays where it is.
        const CodecText& codec = *list[i];
        ImageCodecInfo& info = encoders[i];
        info.Clsid = codec.Clsid;
        info.FormatID = codec.Format;
        info.CodecName = putString(codec.Name);
        info.DllName = putString(u"");
        info.FormatDescription = putString(codec.Description);
        info.FilenameExtension = putString(codec.Extension);
        info.MimeType = putString(codec.Mime);
        info.Flags = kCodecEncoder | kCodecDecoder | kCodecSupportBitmap | kCodecBuiltin;
        info.Version = 1;
        info.SigCount = 1;
        info.SigSize = static_cast<DWORD>(codec.Signature.size());
        info.SigPattern = putBytes(codec.Signature, false);
        info.SigMask = putBytes(codec.Signature, true);
    }
    return Ok;
}

// Neither encoder takes parameters: the list is a count of zero.
GpStatus GdipGetEncoderParameterListSize(GpImage* image, const CLSID* encoder, UINT* size)
{
    if (!Images().Find(image) || !encoder || !size)
        return InvalidParameter;
    *size = sizeof(std::uint32_t);
    return Ok;
}

GpStatus GdipGetEncoderParameterList(GpImage* image, const CLSID* encoder, UINT size, void* buffer)
{
    if (!Images().Find(image) || !encoder || !buffer || size < sizeof(std::uint32_t))
        return InvalidParameter;
    // Copied bytewise, since the caller's buffer need not be aligned for an integer.
    const std::uint32_t none = 0;
    std::memcpy(buffer, &none, sizeof none);
    return Ok;
}

GpStatus GdipSaveImageToStream(GpImage* handle, IStream* stream, const CLSID* encoder, const void* /*parameters*/)
{
    ImageData* image = Images().Find(handle);
    if (!image || !stream || !encoder)
        return InvalidParameter;
    if (image->IsLocked)
        return WrongState;
    if (*encoder == kBmpEncoderClsid)
        return WriteAll(stream, WriteBmpPixels(PixelsOf(*image)));
    // Without an installed encoder the PNG id falls through to the same answer as an unknown id.
    if (*encoder == kPngEncoderClsid && PngEncoder()) {
        // The picture is encoded in memory first, so a failing encoder leaves the stream
        // untouched.
        std::vector<std::uint8_t> bytes;
        if (!PngEncoder()(PixelsOf(*image), bytes))
            return GenericError;
        return WriteAll(stream, bytes);
    }
    return FileNotFound; // no such encoder
}
