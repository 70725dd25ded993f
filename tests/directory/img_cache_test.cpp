#include "directory/img_cache.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// An index of `count` logos with codes 1..count, all pointing at one entry of format 5 (no
// picture), plus code 999 with offset 0.
struct CacheFixture
{
    std::string LogoPath;
    TImgCache Cache;

    explicit CacheFixture(Integer count)
    {
        LogoPath = (fs::temp_directory_path() / ("directory_logo_" + std::to_string(getpid()) + ".dat")).string();
        Integer offset = 0;
        {
            TFileStream logo(LogoPath, fmCreate);
            logo.WriteI32LE(0);
            offset = WriteStoredPicture(&logo, 5, "");
        }
        TLinearStorage index(TPayedRecord::kSize);
        index.Reserve(Cardinal(count + 1));
        for (Integer code = 1; code <= count; ++code) {
            TPayedRecord r;
            r.Set(code, offset, kPictureLogo, "");
            index.Append(r.Bytes.data(), 1);
        }
        TPayedRecord none;
        none.Set(999, 0, kPictureLogo, "");
        index.Append(none.Bytes.data(), 1);
        TMemoryStream stream;
        index.SaveRecordList(&stream);
        stream.SetPosition(0);
        Cache.LoadIndex(&stream);
        Cache.SetPictureFile(LogoPath);
    }
    ~CacheFixture() { fs::remove(LogoPath); }
};
}

TEST(ImgCache, TheLeastRecentlyUsedGoesFirstAndAHitProtects)
{
    CacheFixture f(201);
    for (Integer code = 1; code <= 200; ++code)
        ASSERT_NE(f.Cache.GetPicture(code, kPictureLogo), nullptr);
    EXPECT_EQ(f.Cache.GetEntryCount(), 200);
    f.Cache.GetPicture(1, kPictureLogo); // a hit moves code 1 to the front
    f.Cache.GetPicture(201, kPictureLogo);
    EXPECT_EQ(f.Cache.GetEntryCount(), 200);
    // Without the file only cached entries can answer: code 1 still is, code 2 was evicted.
    fs::remove(f.LogoPath);
    EXPECT_NE(f.Cache.GetPicture(1, kPictureLogo), nullptr);
    EXPECT_EQ(f.Cache.GetImage(2, kPictureLogo), nullptr);
}

// Pictures are read while windows paint and banners rotate: a file that is gone, or an entry cut
// short, answers no picture instead of an error, and the first failure is told once.
TEST(ImgCache, AnUnreadablePictureIsNoPictureAndItsFailureIsToldOnce)
{
    CacheFixture f(3);
    EXPECT_EQ(f.Cache.TakeFailure(), "") << "nothing failed yet";
    {
        // Entry 2 announces more bytes than the file holds.
        TFileStream logo(f.LogoPath, fmOpenReadWrite);
        logo.SetPosition(logo.Size());
        const Integer damaged = WriteStoredPicture(&logo, kPictureJpeg, "");
        logo.SetPosition(damaged + 4);
        logo.WriteI32LE(1000);
        TPayedRecord r;
        r.Set(2, damaged, kPictureLogo, "");
        std::memcpy(f.Cache.Index().GetItemPtr(1), r.Bytes.data(), TPayedRecord::kSize);
    }
    const CachedPicture* cut = nullptr;
    ASSERT_NO_THROW(cut = f.Cache.GetPicture(2, kPictureLogo));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Picture, nullptr);
    EXPECT_NE(f.Cache.TakeFailure(), "");
    fs::remove(f.LogoPath);
    EXPECT_NO_THROW(EXPECT_EQ(f.Cache.GetImage(3, kPictureLogo), nullptr));
    EXPECT_EQ(f.Cache.TakeFailure(), "") << "told once for the cache's life";
}

TEST(ImgCache, NoPictureCases)
{
    CacheFixture f(1);
    EXPECT_EQ(f.Cache.GetPicture(999, kPictureLogo), nullptr) << "offset 0";
    EXPECT_EQ(f.Cache.GetEntryCount(), 0);
    EXPECT_EQ(f.Cache.GetPicture(5, kPictureLogo), nullptr) << "no index record";
    const CachedPicture* unknown = f.Cache.GetPicture(1, kPictureLogo);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->Format, 5);
    EXPECT_EQ(unknown->Picture, nullptr);
    EXPECT_EQ(f.Cache.GetImage(1, kPictureLogo), nullptr);
    EXPECT_EQ(f.Cache.GetEntryCount(), 1) << "the entry answers from then on";
    TPayedRecord record;
    f.Cache.GetIndexRecord(12345, record);
    EXPECT_EQ(record.Code(), 0);
}

TEST(ImgCache, ATruncatedPictureEntryIsAReadError)
{
    TMemoryStream logo;
    logo.WriteI32LE(0);
    logo.WriteI32LE(kPictureJpeg);
    logo.WriteI32LE(1000); // announces more bytes than follow
    logo.WriteI32LE(0);
    CachedPicture entry;
    EXPECT_THROW(ReadStoredPicture(&logo, 4, entry), EReadError);
    TMemoryStream png;
    png.WriteI32LE(kPicturePng);
    png.WriteBuffer("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16); // a chunk that runs past the end
    CachedPicture pngEntry;
    EXPECT_THROW(ReadStoredPicture(&png, 0, pngEntry), EReadError);
}

namespace
{
// A memory stream that counts the bytes read from it.
class CountingStream : public TMemoryStream
{
public:
    Longint Read(void* buffer, Longint count) override
    {
        const Longint read = TMemoryStream::Read(buffer, count);
        BytesRead += read;
        ++Reads;
        return read;
    }
    Int64 BytesRead = 0;
    int Reads = 0;
};

std::vector<char> BigEndianChunk(const char* type, std::uint32_t length)
{
    std::vector<char> chunk(8 + std::size_t(length) + 4, 0); // length, type, body and CRC
    for (int i = 0; i < 4; ++i) {
        chunk[std::size_t(i)] = char(length >> (24 - 8 * i));
        chunk[std::size_t(4 + i)] = type[i];
    }
    return chunk;
}
} // namespace

TEST(ImgCache, PngAndMetafileEntriesReadOnlyTheirOwnBytes)
{
    std::vector<char> png = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    for (const auto& chunk : {BigEndianChunk("IHDR", 13), BigEndianChunk("IDAT", 100), BigEndianChunk("IEND", 0)})
        png.insert(png.end(), chunk.begin(), chunk.end());
    // An enhanced metafile header of 108 bytes announcing a metafile of 120 bytes.
    std::vector<char> emf(120, 0);
    emf[0] = 1;                                   // header record
    emf[40] = ' ', emf[41] = 'E', emf[42] = 'M', emf[43] = 'F'; // signature
    emf[48] = 120;                                // whole size in bytes
    const std::vector<char> trailing(1 << 20, 7); // the rest of a large logo file
    struct Case
    {
        Integer Format;
        const std::vector<char>& Bytes;
    };
    for (const Case& c : {Case{kPicturePng, png}, Case{kPictureMetafile, emf}}) {
        SCOPED_TRACE(c.Format);
        CountingStream logo;
        logo.WriteI32LE(c.Format);
        logo.WriteBuffer(c.Bytes.data(), Longint(c.Bytes.size()));
        logo.WriteBuffer(trailing.data(), Longint(trailing.size()));
        CachedPicture entry;
        try {
            ReadStoredPicture(&logo, 0, entry);
        } catch (const Exception&) {
            // The dummy picture bytes need not decode; what was read is the point.
        }
        EXPECT_EQ(entry.Bytes.size(), c.Bytes.size());
        EXPECT_LT(logo.BytesRead, Int64(c.Bytes.size()) + 1024) << "only the picture's own bytes are read";
    }
}

TEST(ImgCache, APngEntryIsWalkedThroughABufferAndEndsAtTheFirstNonChunk)
{
    std::vector<char> head = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    for (const auto& chunk : {BigEndianChunk("IHDR", 13), BigEndianChunk("IDAT", 100)})
        head.insert(head.end(), chunk.begin(), chunk.end());
    // Many small chunks, then the end.
    std::vector<char> manyChunks = head;
    for (int i = 0; i < 3000; ++i) {
        const auto chunk = BigEndianChunk("tEXt", 1);
        manyChunks.insert(manyChunks.end(), chunk.begin(), chunk.end());
    }
    const auto end = BigEndianChunk("IEND", 0);
    manyChunks.insert(manyChunks.end(), end.begin(), end.end());
    struct Case
    {
        const char* What;
        std::vector<char> Picture;
        std::size_t Taken;
        int MostReads;
    };
    const Case cases[] = {
        // No end chunk, then a long tail of zeros: a header of type 0 is no chunk, the walk stops.
        {"zero tail", head, head.size(), 4},
        {"many chunks", manyChunks, manyChunks.size(), 16},
    };
    const std::vector<char> zeros(4 << 20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        CountingStream logo;
        logo.WriteI32LE(kPicturePng);
        logo.WriteBuffer(c.Picture.data(), Longint(c.Picture.size()));
        logo.WriteBuffer(zeros.data(), Longint(zeros.size()));
        CachedPicture entry;
        try {
            ReadStoredPicture(&logo, 0, entry);
        } catch (const Exception&) {
            // The dummy picture bytes need not decode; what was read is the point.
        }
        EXPECT_EQ(entry.Bytes.size(), c.Taken);
        EXPECT_LE(logo.Reads, c.MostReads);
    }
}
