#include "directory/img_cache.h"

#include "directory/directory_strings.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphic.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/metafile.h"
#include "platform/forms/picture.h"
#include "platform/rtl/byte_reader.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::uint32_t ReadU32BE(const Byte* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint32_t ReadU32LE(const Byte* p)
{
    return p[0] | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}


// Letters only, as every chunk type is: anything else means the picture has ended (a file padded
// with zeros, say) and is not walked as chunks of nothing.
bool IsChunkType(const Byte* type)
{
    for (int i = 0; i < 4; ++i)
        if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
            return false;
    return true;
}

// A PNG entry carries no length: its end is the end of the IEND chunk, found by walking the chunk
// headers within limit bytes, or the first header that cannot be a chunk's. The headers are read
// through a buffer that starts small, so a small logo costs little more than its own bytes, and
// doubles, so a picture of many chunks costs few reads. The stream is left where it was.
Int64 PngLength(TStream* stream, Int64 limit)
{
    constexpr Int64 kFirstRead = 256, kLargestRead = 1 << 16;
    constexpr Int64 kMaxChunkLength = 0x7FFFFFFF;
    const Int64 start = stream->Position();
    std::vector<Byte> buffer;
    Int64 bufferAt = 0; // the picture offset of buffer[0]
    Int64 nextRead = kFirstRead;
    // The 8 bytes at picture offset at, or nothing when the limit or the stream ends first.
    auto header = [&](Int64 at) -> const Byte* {
        if (at >= bufferAt && at + 8 <= bufferAt + Int64(buffer.size()))
            return buffer.data() + (at - bufferAt);
        const Int64 size = std::min(limit - at, nextRead);
        nextRead = std::min(nextRead * 2, kLargestRead);
        if (size < 8)
            return nullptr;
        stream->SetPosition(start + at);
        buffer.resize(std::size_t(size));
        const Longint got = stream->Read(buffer.data(), Longint(size));
        buffer.resize(std::size_t(std::max<Longint>(got, 0)));
        bufferAt = at;
        return buffer.size() >= 8 ? buffer.data() : nullptr;
    };
    const Byte* head = header(0);
    if (head == nullptr || std::string_view(reinterpret_cast<const char*>(head), 8) != kPngSignature)
        throw EReadError(SReadError);
    Int64 length = 8;
    for (;;) {
        if (limit - length < 12 || (head = header(length)) == nullptr)
            throw EReadError(SReadError);
        const Int64 body = Int64(ReadU32BE(head));
        if (body > kMaxChunkLength || !IsChunkType(head + 4))
            break;
        if (body > limit - length - 12)
            throw EReadError(SReadError);
        length += 12 + body;
        if (ReadU32BE(head + 4) == 0x49454E44) // IEND
            break;
    }
    stream->SetPosition(start);
    return length;
}

// A metafile's own length from its header: an enhanced metafile states it in bytes, a Windows
// metafile in 16-bit words (after the 22-byte placeable header when there is one). Anything else
// is not a metafile; a few bytes are enough for the picture class to refuse it.
Int64 MetafileLength(TStream* stream, Int64 limit)
{
    constexpr Int64 kNotAMetafile = 64;
    constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
    const Int64 start = stream->Position();
    Byte head[52] = {};
    const Int64 got = stream->Read(head, Longint(std::min<Int64>(limit, sizeof head)));
    stream->SetPosition(start);
    Int64 length = kNotAMetafile;
    if (got >= 52 && ReadU32LE(head) == 1 && ReadU32LE(head + 40) == 0x464D4520)
        length = ReadU32LE(head + 48);
    else if (got >= 32 && ReadU32LE(head) == kPlaceableKey)
        length = 22 + 2 * Int64(ReadU32LE(head + 22 + 6));
    else if (got >= 10 && (head[0] == 1 || head[0] == 2) && head[1] == 0 && head[2] == 9 && head[3] == 0)
        length = 2 * Int64(ReadU32LE(head + 6));
    return std::min(length, limit);
}

std::unique_ptr<TGraphic> NewGraphic(Integer format)
{
    switch (format) {
    case kPictureJpeg:
        return std::make_unique<TJPEGImage>();
    case kPictureBmp:
        return std::make_unique<TBitmap>();
    case kPictureMetafile:
        return std::make_unique<TMetafile>();
    case kPictureGif:
    case kPicturePng: {
        // GIF and PNG decode through whatever picture class is registered for the extension.
        const TGraphicClass cls = GraphicClassOfExtension(format == kPictureGif ? "gif" : "png");
        if (!cls)
            return nullptr;
        return std::unique_ptr<TGraphic>(dynamic_cast<TGraphic*>(CreateObject(cls)));
    }
    default:
        return nullptr;
    }
}
}

CachedPicture::CachedPicture() = default;
CachedPicture::~CachedPicture() = default;
CachedPicture::CachedPicture(CachedPicture&&) noexcept = default;
CachedPicture& CachedPicture::operator=(CachedPicture&&) noexcept = default;

void ReadStoredPicture(TStream* stream, Integer offset, CachedPicture& entry)
{
    stream->SetPosition(offset);
    if (stream->Position() != offset)
        throw EReadError(SReadError);
    const Integer format = stream->ReadI32LE();
    const Int64 remaining = stream->Size() - stream->Position();
    entry.Format = format;
    switch (format) {
    case kPictureJpeg:
    case kPictureGif:
    case kPictureBmp: {
        const Integer count = stream->ReadI32LE();
        if (count < 0 || count > kMaxStoredPictureBytes || count > remaining - 4)
            throw EReadError(SReadError);
        entry.Bytes.resize(std::size_t(count));
        if (count)
            stream->ReadBuffer(entry.Bytes.data(), count);
        break;
    }
    case kPictureMetafile:
    case kPicturePng: {
        // These carry no length of their own in the entry: their headers say where they end, so
        // only the picture's bytes are read, not the rest of a file of many pictures.
        const Int64 limit = std::min<Int64>(remaining, kMaxStoredPictureBytes);
        const Int64 take = format == kPicturePng ? PngLength(stream, limit) : MetafileLength(stream, limit);
        entry.Bytes.resize(std::size_t(take));
        if (take)
            stream->ReadBuffer(entry.Bytes.data(), Longint(take));
        break;
    }
    default:
        return; // no picture
    }
    std::unique_ptr<TGraphic> picture = NewGraphic(format);
    if (!picture)
        return;
    TMemoryStream bytes;
    if (!entry.Bytes.empty())
        bytes.WriteBuffer(entry.Bytes.data(), Longint(entry.Bytes.size()));
    bytes.SetPosition(0);
    picture->LoadFromStream(&bytes);
    entry.Picture = std::move(picture);
}

Integer WriteStoredPicture(TStream* stream, Integer format, std::string_view bytes)
{
    const Integer offset = Integer(stream->Position());
    stream->WriteI32LE(format);
    if (format != kPictureMetafile && format != kPicturePng)
        stream->WriteI32LE(Integer(bytes.size()));
    if (!bytes.empty())
        stream->WriteBuffer(bytes.data(), Longint(bytes.size()));
    return offset;
}

TImgCache::TImgCache() : FIndex(TPayedRecord::kSize) {}

TImgCache::~TImgCache() = default;

void TImgCache::LoadIndex(TStream* stream)
{
    FEntries.clear();
    try {
        FIndex.LoadRecordList(stream);
    } catch (Exception& e) {
        e.SetMessage(AnsiString(SImageIndexReadPrefix) + e.Message());
        throw;
    }
}

Integer TImgCache::FindIndex(Integer code, Integer kind) const
{
    for (Cardinal i = 0; i < FIndex.GetCount(); ++i) {
        const Byte* r = FIndex.GetItemPtr(i);
        if (GetRecordI32(r, 0) == code && r[8] == kind)
            return Integer(i);
    }
    return -1;
}

Integer TImgCache::FindIndexByNumber(Integer n, Integer kind) const
{
    if (n < 0)
        return -1;
    Integer seen = 0;
    for (Cardinal i = 0; i < FIndex.GetCount(); ++i)
        if (FIndex.GetItemPtr(i)[8] == kind && seen++ == n)
            return Integer(i);
    return -1;
}

const CachedPicture* TImgCache::Load(Integer code, Integer kind, Integer offset)
{
    if (code == -1)
        return nullptr;
    FEntries.emplace_front();
    CachedPicture& entry = FEntries.front();
    entry.Code = code;
    entry.Kind = kind;
    while (Integer(FEntries.size()) > FCapacity)
        FEntries.pop_back();
    // On failure the entry stays without a picture, so the same request answers none until it is
    // evicted instead of reading the broken file again. Pictures are read while windows paint and
    // banners rotate, where a raised error would break the step it happens in: the failure is kept
    // for the window to tell once, and the picture is simply not there.
    try {
        TFileStream file(FPictureFile, fmOpenRead | fmShareDenyWrite);
        ReadStoredPicture(&file, offset, entry);
    } catch (const Exception& e) {
        entry.Picture.reset();
        entry.Bytes.clear();
        if (FFailure.empty() && !FFailureTold)
            FFailure = e.Message();
    }
    return &entry;
}

const CachedPicture* TImgCache::GetPicture(Integer code, Integer kind)
{
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
        if (it->Code == code && it->Kind == kind) {
            FEntries.splice(FEntries.begin(), FEntries, it);
            return &FEntries.front();
        }
    const Integer index = FindIndex(code, kind);
    if (index < 0)
        return nullptr;
    const Integer offset = GetRecordI32(FIndex.GetItemPtr(Cardinal(index)), 4);
    if (offset <= 0)
        return nullptr;
    return Load(code, kind, offset);
}

const CachedPicture* TImgCache::GetPictureByNumber(Integer n, Integer kind)
{
    const Integer index = FindIndexByNumber(n, kind);
    if (index < 0)
        return nullptr;
    const Byte* r = FIndex.GetItemPtr(Cardinal(index));
    const Integer offset = GetRecordI32(r, 4);
    if (offset <= 0)
        return nullptr;
    return Load(GetRecordI32(r, 0), kind, offset);
}

AnsiString TImgCache::TakeFailure()
{
    if (FFailure.empty())
        return {};
    FFailureTold = true;
    return std::exchange(FFailure, AnsiString());
}

TGraphic* TImgCache::GetImage(Integer code, Integer kind)
{
    const CachedPicture* entry = GetPicture(code, kind);
    return entry ? entry->Picture.get() : nullptr;
}

TGraphic* TImgCache::GetImageByNumber(Integer n, Integer kind)
{
    const CachedPicture* entry = GetPictureByNumber(n, kind);
    return entry ? entry->Picture.get() : nullptr;
}

Integer TImgCache::CountOfKind(Integer kind) const
{
    Integer n = 0;
    for (Cardinal i = 0; i < FIndex.GetCount(); ++i)
        if (FIndex.GetItemPtr(i)[8] == kind)
            ++n;
    return n;
}

void TImgCache::GetIndexRecord(Integer code, TPayedRecord& record) const
{
    record.Clear();
    for (Cardinal i = 0; i < FIndex.GetCount(); ++i)
        if (GetRecordI32(FIndex.GetItemPtr(i), 0) == code) {
            std::memcpy(record.Bytes.data(), FIndex.GetItemPtr(i), TPayedRecord::kSize);
            return;
        }
}

void TImgCache::GetIndexRecordByNumber(Integer n, Integer kind, TPayedRecord& record) const
{
    record.Clear();
    const Integer index = FindIndexByNumber(n, kind);
    if (index >= 0)
        std::memcpy(record.Bytes.data(), FIndex.GetItemPtr(Cardinal(index)), TPayedRecord::kSize);
}
