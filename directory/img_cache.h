#pragma once

#include "directory/linear_storage.h"
#include "directory/packed_record.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"

#include <list>
#include <memory>
#include <string>
#include <string_view>

class TStream;
class TGraphic;

// Kinds of pictures in the index.
enum : Integer
{
    kPictureLogo = 1,
    kPictureRubric = 2,
    kPictureLeftBanner = 3,
    kPictureRightBanner = 6,
    kPictureBottomBanner = 7
};

// Formats of pictures in "logo.dat".
enum : Integer
{
    kPictureJpeg = 0,
    kPictureGif = 1,
    kPictureBmp = 2,
    kPictureMetafile = 3,
    kPicturePng = 4
};

struct TPayedRecord : PackedRecord<105>
{
    Integer Code() const { return I32(0); }
    Integer Offset() const { return I32(4); }
    Integer Kind() const { return Bytes[8]; }
    std::string_view Hint() const { return Text(41, 64); }
    void Set(Integer code, Integer offset, Integer kind, std::string_view hint)
    {
        SetI32(0, code);
        SetI32(4, offset);
        Bytes[8] = Byte(kind);
        SetText(41, 64, hint);
    }
};

// One picture read from "logo.dat": the stored bytes and format always, the decoded picture when
// a picture class for the format is registered and the bytes decode.
struct CachedPicture
{
    Integer Code = 0;
    Integer Kind = 0;
    Integer Format = -1; // -1: nothing was read
    std::string Bytes;
    std::unique_ptr<TGraphic> Picture;
    CachedPicture();
    ~CachedPicture();
    CachedPicture(CachedPicture&&) noexcept;
    CachedPicture& operator=(CachedPicture&&) noexcept;
};

// A picture stored in "logo.dat" is never larger than this; a larger count is a corrupt file.
inline constexpr Integer kMaxStoredPictureBytes = 32 << 20;

class TImgCache : public TObject
{
public:
    TImgCache();
    ~TImgCache() override;

    // A failure passes on, its message behind "Ошибка при чтении списка изображений: ".
    void LoadIndex(TStream* stream);
    void SetPictureFile(const AnsiString& fileName) { FPictureFile = fileName; }
    const AnsiString& GetPictureFile() const { return FPictureFile; }
    TLinearStorage& Index() { return FIndex; }

    // A picture that cannot be read answers no picture (nullptr), never an error.
    TGraphic* GetImage(Integer code, Integer kind);
    TGraphic* GetImageByNumber(Integer n, Integer kind);
    // The same lookups, answering the cache entry with the stored bytes and format.
    const CachedPicture* GetPicture(Integer code, Integer kind);
    const CachedPicture* GetPictureByNumber(Integer n, Integer kind);
    Integer CountOfKind(Integer kind) const;
    void GetIndexRecord(Integer code, TPayedRecord& record) const;
    void GetIndexRecordByNumber(Integer n, Integer kind, TPayedRecord& record) const;

    // The first picture that could not be read (the file missing, unreadable or damaged), once:
    // answered a single time for the life of the cache, empty ever after and while all was read.
    AnsiString TakeFailure();

    Integer GetEntryCount() const { return Integer(FEntries.size()); }
    Integer GetCapacity() const { return FCapacity; }

private:
    Integer FindIndex(Integer code, Integer kind) const;
    Integer FindIndexByNumber(Integer n, Integer kind) const;
    const CachedPicture* Load(Integer code, Integer kind, Integer offset);

    TLinearStorage FIndex;
    AnsiString FPictureFile;
    std::list<CachedPicture> FEntries; // front: most recently used
    Integer FCapacity = 200;
    AnsiString FFailure;       // the first failure's message, until taken
    bool FFailureTold = false; // a failure was taken: later ones are not told again
};

// Reads one picture at offset: the format and its bytes, then decodes it when it can. Raises
// EReadError for a truncated or impossible entry.
void ReadStoredPicture(TStream* stream, Integer offset, CachedPicture& entry);
// Appends one picture to a "logo.dat" being written and answers its offset.
Integer WriteStoredPicture(TStream* stream, Integer format, std::string_view bytes);
