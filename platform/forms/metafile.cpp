/*
 * Keeps a picture as a list of recorded drawing calls and plays it back onto a canvas.
 * TMetafileCanvas draws into a recording device context, and its destructor hands the calls to the
 * TMetafile, so the picture does not get them while the canvas still lives. Streams and clipboard
 * data in a foreign metafile format are recognised but not converted: they leave an empty picture
 * and a message in FLoadMessage. Changes of contents or size are announced through Changed, except
 * in Clear, whose callers here do it themselves.
 */
#include "platform/forms/metafile.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/forms_strings.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/clipping.h"
#include "platform/rtl/byte_reader.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"

#include <cstring>

namespace {
constexpr std::size_t kMaxMetafileStreamBytes = std::size_t(64) << 20;
constexpr std::uint32_t kEmfHeaderRecord = 1;
constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t kPlaceableWmfKey = 0x9AC6CDD7;

// Which foreign form the bytes are, if any: an enhanced metafile's header record, a placeable
// Windows metafile's key, or a plain Windows metafile header (type 1 or 2, nine words long).
bool IsForeignMetafile(std::span<const std::uint8_t> bytes)
{
    // The reader throws EReadError when the bytes run out, so input too short for a test counts as
    // no metafile.
    try {
        ByteReader reader(bytes);
        const std::uint32_t first = reader.ReadU32LE();
        if (first == kPlaceableWmfKey)
            return true;
        if (first == kEmfHeaderRecord) {
            // A second reader starts again at byte 0, because the first has already consumed four
            // bytes and the signature is at offset 40.
            ByteReader header(bytes);
            header.Skip(40);
            return header.ReadU32LE() == kEmfSignature;
        }
        // A plain header of type 1 with nine words starts with the bytes 01 00 09 00, read above
        // as 0x00090001, so the test for record 1 does not catch it.
        ByteReader plain(bytes);
        const std::uint16_t type = plain.ReadU16LE();
        const std::uint16_t headerWords = plain.ReadU16LE();
        return (type == 1 || type == 2) && headerWords == 9;
    } catch (const EReadError&) {
        return false;
    }
}
} // namespace

void TMetafile::Clear()
{
    // FEnhanced keeps its value, and Changed is not called.
    FRecording = Recording{};
    FWidth = FHeight = 0;
    FLoadMessage.clear();
}

void TMetafile::SetRecording(Recording recording, int width, int height)
{
    FRecording = std::move(recording);
    FWidth = width;
    FHeight = height;
    FLoadMessage.clear();
    Changed(this);
}

void TMetafile::SetWidth(Integer value)
{
    if (value != FWidth) {
        FWidth = value;
        Changed(this);
    }
}

void TMetafile::SetHeight(Integer value)
{
    if (value != FHeight) {
        FHeight = value;
        Changed(this);
    }
}

Integer TMetafile::GetMMWidth() const
{
    // An inch is 2540 hundredths of a millimetre, so 96 pixels give 2540 and 48 give 1270.
    return MulDiv(FWidth, 2540, 96);
}

Integer TMetafile::GetMMHeight() const
{
    return MulDiv(FHeight, 2540, 96);
}

void TMetafile::Assign(TPersistent* source)
{
    if (source == nullptr) {
        Clear();
        Changed(this);
        return;
    }
    if (auto* metafile = dynamic_cast<TMetafile*>(source)) {
        if (metafile == this)
            return;
        // Copies of a recording share the objects it holds.
        FRecording = metafile->FRecording;
        FWidth = metafile->FWidth;
        FHeight = metafile->FHeight;
        FEnhanced = metafile->FEnhanced;
        FLoadMessage = metafile->FLoadMessage;
        Changed(this);
        return;
    }
    TGraphic::Assign(source);
}

void TMetafile::Draw(TCanvas* canvas, const TRect& rect)
{
    if (canvas == nullptr || Empty())
        return;
    HDC dc = canvas->GetHandle();
    // A picture with a zero width or height has no scale to work from and is played unscaled,
    // clipped to the rectangle.
    const bool scaled = FWidth > 0 && FHeight > 0 && (rect.Width() != FWidth || rect.Height() != FHeight);
    if (!scaled) {
        // The origin moves first, so the clip and the recorded calls both count from 0,0.
        // RestoreDC then undoes the shift and the clip together.
        const int saved = SaveDC(dc);
        OffsetViewportOrgEx(dc, rect.Left, rect.Top, nullptr);
        IntersectClipRect(dc, 0, 0, rect.Width(), rect.Height());
        PlayRecording(dc, FRecording);
        RestoreDC(dc, saved);
        return;
    }
    // The drawing layer has no world transform, so a scaled picture is played at its own size onto
    // transparent pixels and blended into the rectangle: what the calls drew is opaque, the rest
    // leaves the canvas showing.
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(FWidth, FHeight);
    // Zeroed pixels have alpha 0, which is what lets the canvas show through wherever the calls
    // draw nothing.
    for (int y = 0; y < FHeight; ++y)
        std::memset(picture.ScanLine(y), 0, std::size_t(FWidth) * 4);
    HDC pictureDC = picture.GetCanvas()->GetHandle();
    PlayRecording(pictureDC, FRecording);
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    AlphaBlend(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), pictureDC, 0, 0, FWidth, FHeight,
               BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    SetStretchBltMode(dc, oldMode);
}

void TMetafile::LoadFromStream(TStream* stream)
{
    // Reading and checking come before Clear, so an exception leaves the old picture untouched.
    const std::vector<std::uint8_t> bytes =
        ReadRemainingBytes(stream, kMaxMetafileStreamBytes, SInvalidMetafile);
    if (!IsForeignMetafile(bytes))
        throw EInvalidGraphic(SInvalidMetafile);
    Clear();
    FLoadMessage = AnsiString(SForeignMetafile);
    Changed(this);
}

void TMetafile::SaveToStream(TStream*)
{
    if (!Empty())
        throw EInvalidGraphicOperation(SMetafileNotSaved);
}

void TMetafile::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette)
{
    if (format == CF_METAFILEPICT || format == CF_ENHMETAFILE) {
        Clear();
        FLoadMessage = AnsiString(SForeignMetafile);
        Changed(this);
        return;
    }
    TGraphic::LoadFromClipboardFormat(format, data, palette);
}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, HDC) : FMetafile(metafile)
{
    FDC = CreateRecordingDC();
    SetHandle(FDC);
}

TMetafileCanvas::~TMetafileCanvas()
{
    // The canvas lets go of the device before its recording is taken and it is deleted, so the
    // base destructor does not find a dead handle.
    SetHandle(nullptr);
    Recording recording = TakeRecording(FDC);
    DeleteDC(FDC);
    // The picture's present size is passed back unchanged, so a size set before or during drawing
    // stays. Without a metafile the recording is dropped.
    if (FMetafile != nullptr)
        FMetafile->SetRecording(std::move(recording), FMetafile->FWidth, FMetafile->FHeight);
}

template <> void ClassDescription<TMetafile>::Describe(TClassTables& t)
{
    t.Property("Enhanced", &TMetafile::GetEnhanced, &TMetafile::SetEnhanced).Default(true);
}

IMPLEMENT_CLASS(TMetafile)
IMPLEMENT_CLASS(TMetafileCanvas)
