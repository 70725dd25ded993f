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

namespace
{
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// A PNG entry carries no length: its end is the end of the IEND chunk, found by walking the
// chunks through a bounded reader.
std::size_t PngLength(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    const auto signature = reader.ReadBytes(8);
    if (!std::equal(signature.begin(), signature.end(), reinterpret_cast<const std::uint8_t*>(kPngSignature.data())))
        throw EReadError(SReadError);
    for (;;) {
        const std::uint32_t length = reader.ReadU32BE();
        const std::uint32_t type = reader.ReadU32BE();
        reader.ReadBytes(length);
        reader.ReadU32BE(); // CRC
        if (type == 0x49454E44) // IEND
            return bytes.size() - reader.Remaining();
    }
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
        // These are read from the position by their class: take the rest of the file, bounded,
        // and for PNG cut it at the end of the picture.
        const Int64 take = std::min<Int64>(remaining, kMaxStoredPictureBytes);
        entry.Bytes.resize(std::size_t(take));
        if (take)
            stream->ReadBuffer(entry.Bytes.data(), Longint(take));
        if (format == kPicturePng)
            entry.Bytes.resize(PngLength({reinterpret_cast<const std::uint8_t*>(entry.Bytes.data()), entry.Bytes.size()}));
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
    // evicted instead of reading the broken file again.
    TFileStream file(FPictureFile, fmOpenRead | fmShareDenyWrite);
    ReadStoredPicture(&file, offset, entry);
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
