/*
 * Shows, saves and loads the picture object of a report page, whose image comes from a file, a
 * table field or the report stream. Saving tags the graphic with a kind, taken from its exact
 * class, and loading uses the kind to choose the class that decodes the bytes. Each record stores
 * the position where it ends, so a reader can go on after data it could not use. A damaged or
 * unknown image in a field or the stream becomes an empty picture, while a record whose positions
 * do not fit the stream raises EReadError.
 */
#include "report/report_picture.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/icon.h"
#include "platform/forms/metafile.h"
#include "platform/forms/picture.h"
#include "platform/gdi/device_context.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"
#include "report/report_engine.h"
#include "report/report_stream.h"
#include "report/report_table.h"

namespace
{
// BlobType is the index, so the order must match the values 0 to 3 that the constructor gives
// btBMP, btJPG, btICO and btWMF.
constexpr const char* kBlobExtensions[] = {"bmp", "jpg", "ico", "emf"};

// Classes are compared exactly, so a class derived from TBitmap counts as a registered kind, which
// is stored with its extension.
Byte GraphicKindOf(const TGraphic* graphic)
{
    if (graphic == nullptr || graphic->Empty())
        return gkNone;
    if (graphic->ClassType() == ClassOf<TBitmap>())
        return gkBitmap;
    if (graphic->ClassType() == ClassOf<TMetafile>())
        return gkMetafile;
    if (graphic->ClassType() == ClassOf<TIcon>())
        return gkIcon;
    return gkRegistered;
}

// The extension that finds exactly this graphic's class again, or "" when none does.
AnsiString ExtensionOf(const TGraphic* graphic)
{
    const AnsiString extension = GraphicExtension(graphic->ClassType());
    return !extension.empty() && GraphicClassOfExtension(extension) == graphic->ClassType() ? extension
                                                                                           : AnsiString();
}

std::unique_ptr<TGraphic> NewGraphic(TClass cls)
{
    std::unique_ptr<TObject> object(CreateObject(cls));
    auto* graphic = dynamic_cast<TGraphic*>(object.get());
    if (graphic == nullptr)
        return nullptr;
    // Ownership passes on only after the cast succeeds; an object of another class is still held
    // by the first pointer, which frees it.
    object.release();
    return std::unique_ptr<TGraphic>(graphic);
}

// Reads bytes where they lie: a picture of a prepared page (a map at print size, megabytes) is
// not copied into a stream of its own before it is read.
class BytesReadStream : public TCustomMemoryStream
{
public:
    explicit BytesReadStream(std::span<const std::uint8_t> bytes)
    {
        // The stream only points at the caller's bytes, so they have to outlive it. The const is
        // cast away for SetPointer, and nothing may be written through this stream.
        SetPointer(const_cast<std::uint8_t*>(bytes.data()), Longint(bytes.size()));
    }
};

std::unique_ptr<TGraphic> LoadGraphic(TClass cls, std::span<const std::uint8_t> bytes)
{
    std::unique_ptr<TGraphic> graphic = NewGraphic(cls);
    if (graphic == nullptr)
        return nullptr;
    BytesReadStream stream(bytes);
    try {
        graphic->LoadFromStream(&stream);
    } catch (const Exception&) {
        return nullptr;  // a damaged picture loads as none; the record goes on
    }
    return graphic;
}

// The graphic's stream form, or false when it has none (a recorded metafile).
bool SaveGraphic(TGraphic* graphic, TMemoryStream& stream)
{
    try {
        graphic->SaveToStream(&stream);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

std::string_view BytesOf(TMemoryStream& stream)
{
    return {static_cast<const char*>(stream.Memory()), std::size_t(stream.Size())};
}

// The picture takes the bitmap these bytes hold, or none when they are damaged, as a picture
// given a loaded copy would.
void LoadBitmapInto(TPicture& picture, std::span<const std::uint8_t> bytes)
{
    picture.SetGraphic(nullptr);
    BytesReadStream stream(bytes);
    try {
        picture.GetBitmap()->LoadFromStream(&stream);
    } catch (const Exception&) {
        // Reading goes straight into the picture, so a failure may leave a half-read bitmap there;
        // it is dropped.
        picture.SetGraphic(nullptr);
    }
}
}

std::unique_ptr<TGraphic> LoadGraphicOfExtension(std::string_view extension, std::span<const std::uint8_t> bytes)
{
    const TClass cls = GraphicClassOfExtension(extension);
    return cls != nullptr ? LoadGraphic(cls, bytes) : nullptr;
}

TfrPictureView::TfrPictureView() : FPicture(std::make_unique<TPicture>())
{
    Typ = gtPicture;
    BaseName = "Picture";
    Flags = flStretched | flPictureKeepAspect;
    TfrVariables& constants = Engine().Constants;
    for (Byte i = 0; i < 4; ++i)
        constants.SetVariable(std::array{"btBMP", "btJPG", "btICO", "btWMF"}[i], Variant(Integer(i)));
}

TfrPictureView::~TfrPictureView() = default;

void TfrPictureView::ListProperties(std::vector<TfrPropRec>& list)
{
    TfrView::ListProperties(list);
    list.push_back(TfrPropRec{"Picture", frdtHasEditor, {}, {}});
    for (const char* n : {"Stretched", "Center", "KeepAspect"})
        list.push_back(TfrPropRec{n, frdtBoolean, {}, {}});
    list.push_back(TfrPropRec{"DataField", frdtString | frdtHasEditor | frdtOneObject, {}, {}});
    list.push_back(TfrPropRec{"BlobType", frdtEnum, {"btBMP", "btJPG", "btICO", "btWMF"}, {0, 1, 2, 3}});
}

// TfrView sees every name first, including the listed Stretched and DataField, which are not
// handled here. A BlobType above btWMF is stored as it is and limited only when LoadFromField uses
// it as an index.
void TfrPictureView::SetProperty(const AnsiString& name, const Variant& value)
{
    TfrView::SetProperty(name, value);
    const AnsiString n = UpperCase(name);
    auto setFlag = [&](Word bit) { Flags = value.AsBoolean() ? (Flags | bit) : (Flags & ~bit); };
    if (n == "CENTER")
        setFlag(flPictureCenter);
    else if (n == "KEEPASPECT")
        setFlag(flPictureKeepAspect);
    else if (n == "BLOBTYPE")
        BlobType = Byte(value.AsInteger());
}

Variant TfrPictureView::GetProperty(const AnsiString& name)
{
    const AnsiString n = UpperCase(name);
    if (n == "CENTER")
        return Variant((Flags & flPictureCenter) != 0);
    if (n == "KEEPASPECT")
        return Variant((Flags & flPictureKeepAspect) != 0);
    if (n == "BLOBTYPE")
        return Variant(Integer(BlobType));
    return TfrView::GetProperty(name);
}

Variant TfrPictureView::CallMethod(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3)
{
    Variant result = TfrView::CallMethod(name, p1, p2, p3);
    if (UpperCase(name) == "LOADFROMFILE") {
        // The argument is an expression, so a literal path has to be quoted inside it. An empty
        // name or a missing file clears the picture.
        const AnsiString fileName = Engine().Parser.Calc(p1.AsString()).AsString();
        if (!fileName.empty() && FileExists(fileName))
            FPicture->LoadFromFile(fileName);
        else
            FPicture->SetGraphic(nullptr);
    }
    return result;
}

void TfrPictureView::LoadFromField(ReportTable& table, Integer field)
{
    const Variant value = table.FieldValue(field);
    if (value.Type() == varNull) {
        FPicture->SetGraphic(nullptr);
        return;
    }
    const AnsiString bytes = value.AsString();
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const std::unique_ptr<TGraphic> graphic =
        LoadGraphicOfExtension(kBlobExtensions[std::min<Byte>(BlobType, btWMF)], data);
    FPicture->SetGraphic(graphic.get());
}

void TfrPictureView::Draw(TCanvas* canvas)
{
    PrepareDraw(canvas);
    ScaleGeometry();
    DrawBackground();
    // Without an image only the picture part is skipped; an early return would also leave out
    // DrawFrame and RestoreGeometry.
    TGraphic* graphic = FPicture->GetGraphic();
    if (graphic != nullptr && !graphic->Empty()) {
        TRect r = DRect;
        const Integer drawWidth = DRect.Right - DRect.Left;
        const Integer drawHeight = DRect.Bottom - DRect.Top;
        const Integer pictureWidth = graphic->GetWidth();
        const Integer pictureHeight = graphic->GetHeight();
        if ((Flags & flStretched) != 0) {
            if ((Flags & flPictureKeepAspect) != 0 && pictureWidth > 0 && pictureHeight > 0) {
                // The smaller factor wins, so the whole picture fits. A 400 by 100 picture in a
                // 200 by 100 view gives kx 0.5 and ky 1: the width stays and the height becomes
                // 50, and centring moves the picture down by 25.
                const double kx = double(Width) / pictureWidth;
                const double ky = double(Height) / pictureHeight;
                if (kx >= ky)
                    r.Right = r.Left + Integer(Round(pictureWidth * ky));
                else
                    r.Bottom = r.Top + Integer(Round(pictureHeight * kx));
                if ((Flags & flPictureCenter) != 0)
                    OffsetRect(r, (drawWidth - r.Width()) / 2, (drawHeight - r.Height()) / 2);
            }
        } else {
            const Integer w = Integer(Round(pictureWidth * ScaleX));
            const Integer h = Integer(Round(pictureHeight * ScaleY));
            // A picture larger than the view gets a negative offset and overhangs equally on both
            // sides: 140 in 100 starts 20 to the left.
            if ((Flags & flPictureCenter) != 0)
                OffsetRect(r, (drawWidth - w) / 2, (drawHeight - h) / 2);
            r.Right = r.Left + w;
            r.Bottom = r.Top + h;
        }
        // A picture shrunk (the preview's smaller zooms show a print map at a third of its pixels)
        // is averaged: picking keeps every thin dark line and label of a map whole, and they run
        // together into black smears. An enlarged one (the printed page) is picked as it is.
        const bool shrunk = r.Width() < pictureWidth || r.Height() < pictureHeight;
        HDC dc = canvas->GetHandle();
        // SetStretchBltMode answers the previous mode, or 0 when it fails, so the mode is put back
        // below only if it was changed.
        const int mode = shrunk ? SetStretchBltMode(dc, HALFTONE) : 0;
        canvas->StretchDraw(r, graphic);
        if (shrunk && mode != 0)
            SetStretchBltMode(dc, mode);
    }
    DrawFrame();
    RestoreGeometry();
}

void TfrPictureView::SaveToStream(ReportWriter& stream)
{
    TfrView::SaveToStream(stream);
    TGraphic* graphic = FPicture->GetGraphic();
    Byte kind = GraphicKindOf(graphic);
    TMemoryStream bytes;
    AnsiString extension;
    if (kind == gkRegistered)
        extension = ExtensionOf(graphic);
    // SaveGraphic also fills bytes, so it has to run before the kind is written. A graphic that
    // cannot be saved, or whose class the reader could not find again, is recorded as none.
    if (kind != gkNone && (!SaveGraphic(graphic, bytes) || (kind == gkRegistered && extension.empty())))
        kind = gkNone;
    stream.WriteU8(kind);
    stream.WriteU8(BlobType);
    // The end position is known only after the data, so a 0 holds its place and is patched
    // afterwards. With the field at 100 and 50 bytes of bitmap it becomes 154.
    const std::size_t endPosition = stream.Position();
    stream.WriteI32(0);
    if (kind == gkRegistered)
        stream.WriteCountedString(extension);
    if (kind != gkNone)
        stream.WriteBytes(BytesOf(bytes));
    stream.PatchI32(endPosition, std::int32_t(stream.Position()));
}

void TfrPictureView::LoadFromStream(ReportReader& stream)
{
    TfrView::LoadFromStream(stream);
    const Byte kind = stream.ReadU8();
    // Version 1.0 gives 10 and has no BlobType byte, so the field keeps its value; 1.1 gives 11
    // and has one.
    if (VersionMajor * 10 + VersionMinor > 10)
        BlobType = stream.ReadU8();
    const std::int32_t end = stream.ReadI32();
    // Checked before use, because the data length is end minus position and would wrap around if
    // end lay earlier.
    if (end < std::int32_t(stream.Position()) || std::size_t(end) > stream.Size())
        throw EReadError(SReadError);
    std::unique_ptr<TGraphic> graphic;
    auto dataUpTo = [&](std::size_t position) {
        return stream.ReadBytes(std::size_t(end) - position);
    };
    switch (kind) {
    case gkBitmap:
        // Read straight into the picture's own bitmap: a copy of a map at print size would cost
        // as much again as reading it.
        LoadBitmapInto(*FPicture, dataUpTo(stream.Position()));
        stream.Seek(end);
        return;
    case gkMetafile: graphic = LoadGraphic(ClassOf<TMetafile>(), dataUpTo(stream.Position())); break;
    case gkIcon: graphic = LoadGraphic(ClassOf<TIcon>(), dataUpTo(stream.Position())); break;
    case gkRegistered: {
        const AnsiString extension = stream.ReadCountedString();
        // Reading the extension may have carried the position past end, so the check is repeated
        // before the subtraction.
        if (stream.Position() > std::size_t(end))
            throw EReadError(SReadError);
        graphic = LoadGraphicOfExtension(extension, dataUpTo(stream.Position()));
        break;
    }
    // No kind and an unknown kind both leave graphic null, which clears the picture, and the seek
    // to end steps over their data.
    default: break;
    }
    FPicture->SetGraphic(graphic.get());
    stream.Seek(end);
}
