/*
 * Gives pictures their common behaviour: change notification, file access, comparison and storage
 * in form descriptions. The file methods only open a file and hand it to the object's stream
 * methods, while Equals and the "Data" property both rely on WriteData. Also here are the
 * reference count of shared images and a size-limited read of a stream's remainder.
 */
#include "platform/forms/graphic.h"

#include "platform/forms/forms_strings.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/streams.h"

void TGraphic::SetTransparent(bool value)
{
    if (value != FTransparent) {
        FTransparent = value;
        Changed(this);
    }
}

// Setting true always notifies, even when the flag is already set; setting false clears it
// silently.
void TGraphic::SetModified(bool value)
{
    if (value)
        Changed(this);
    else
        FModified = false;
}

void TGraphic::Changed(TObject*)
{
    // Set before the event, so a handler already sees the graphic as modified.
    FModified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::Progress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow,
                        const TRect& rect, const AnsiString& message)
{
    if (OnProgress)
        OnProgress(sender, stage, percentDone, redrawNow, rect, message);
}

void TGraphic::LoadFromFile(const AnsiString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const AnsiString& fileName)
{
    TFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

void TGraphic::LoadFromClipboardFormat(Word, HANDLE, HPALETTE)
{
    throw EInvalidGraphic(SUnknownClipboardFormat);
}

void TGraphic::SaveToClipboardFormat(Word&, HANDLE&, HPALETTE&)
{
    throw EInvalidGraphic(SUnknownClipboardFormat);
}

bool TGraphic::Equals(TGraphic* graphic)
{
    if (graphic == nullptr || graphic->ClassType() != ClassType())
        return false;
    // Two empty graphics of one class are equal; an empty one never equals a filled one.
    if (Empty() || graphic->Empty())
        return Empty() && graphic->Empty();
    TMemoryStream mine, theirs;
    WriteData(&mine);
    graphic->WriteData(&theirs);
    // Sizes are compared first, which keeps std::equal from reading past the end of the second
    // buffer.
    return mine.Size() == theirs.Size() && std::equal(static_cast<const char*>(mine.Memory()),
                                                      static_cast<const char*>(mine.Memory()) + mine.Size(),
                                                      static_cast<const char*>(theirs.Memory()));
}

void TGraphic::DefineProperties(TFiler& filer)
{
    // The last argument keeps an empty graphic from writing any data.
    filer.DefineBinaryProperty(
        "Data", [this](TStream& stream) { ReadData(&stream); },
        [this](TStream& stream) { WriteData(&stream); }, !Empty());
}

void TSharedImage::Release()
{
    // The last release deletes the object, so a caller must not use its pointer afterwards.
    if (--FRefCount <= 0) {
        FreeHandle();
        delete this;
    }
}

std::vector<std::uint8_t> ReadRemainingBytes(TStream* stream, std::size_t limit, std::string_view message)
{
    const Int64 position = stream->Position();
    const Int64 size = stream->Size();
    // A position at or past the end counts as nothing left and gives an empty result. With size
    // 100 and position 40, 60 bytes remain: a limit of 60 passes and 59 throws, before any memory
    // is taken.
    const Int64 remaining = size > position ? size - position : 0;
    if (std::uint64_t(remaining) > limit)
        throw EInvalidGraphic(message);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(remaining));
    if (!bytes.empty())
        stream->ReadBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
    return bytes;
}

IMPLEMENT_CLASS(TGraphic)
