#include "platform/forms/picture.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/forms_strings.h"
#include "platform/forms/icon.h"
#include "platform/forms/metafile.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <vector>

namespace {
struct FileFormat
{
    AnsiString Extension;
    AnsiString Description;
    TGraphicClass GraphicClass;
};

struct ClipboardFormat
{
    Word Format;
    TGraphicClass GraphicClass;
};

// Filled by the start-up of the graphics classes (and of the imaging library), emptied by
// FinalizeGraphics; plain pointers so nothing runs before main.
std::vector<FileFormat>* gFileFormats = nullptr;
std::vector<ClipboardFormat>* gClipboardFormats = nullptr;

std::vector<FileFormat>& FileFormats()
{
    if (!gFileFormats)
        gFileFormats = new std::vector<FileFormat>();
    return *gFileFormats;
}

std::vector<ClipboardFormat>& ClipboardFormats()
{
    if (!gClipboardFormats)
        gClipboardFormats = new std::vector<ClipboardFormat>();
    return *gClipboardFormats;
}

std::unique_ptr<TGraphic> NewGraphic(TGraphicClass graphicClass)
{
    std::unique_ptr<TObject> object(CreateObject(graphicClass));
    auto* graphic = dynamic_cast<TGraphic*>(object.get());
    if (graphic == nullptr)
        throw EInvalidGraphic(SInvalidImage);
    object.release();
    return std::unique_ptr<TGraphic>(graphic);
}

// The formats of graphicClass and its descendants, in registration order.
template <typename F> void ForEachFormat(TGraphicClass graphicClass, F fn)
{
    if (!gFileFormats)
        return;
    for (const FileFormat& format : *gFileFormats)
        if (graphicClass == nullptr || InheritsFrom(format.GraphicClass, graphicClass))
            fn(format);
}
} // namespace

void ClearPictureFormats()
{
    delete gFileFormats;
    gFileFormats = nullptr;
    delete gClipboardFormats;
    gClipboardFormats = nullptr;
}

void TPicture::RegisterFileFormat(std::string_view extension, std::string_view description,
                                  TGraphicClass graphicClass)
{
    std::vector<FileFormat>& formats = FileFormats();
    const AnsiString ext = LowerCase(extension);
    std::erase_if(formats, [&](const FileFormat& f) { return SameText(f.Extension, ext); });
    formats.push_back(FileFormat{ext, AnsiString(description), graphicClass});
}

void TPicture::RegisterClipboardFormat(Word format, TGraphicClass graphicClass)
{
    std::vector<ClipboardFormat>& formats = ClipboardFormats();
    std::erase_if(formats, [&](const ClipboardFormat& f) { return f.Format == format; });
    formats.push_back(ClipboardFormat{format, graphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass)
{
    if (gFileFormats)
        std::erase_if(*gFileFormats,
                      [&](const FileFormat& f) { return ::InheritsFrom(f.GraphicClass, graphicClass); });
    if (gClipboardFormats)
        std::erase_if(*gClipboardFormats,
                      [&](const ClipboardFormat& f) { return ::InheritsFrom(f.GraphicClass, graphicClass); });
}

bool TPicture::SupportsClipboardFormat(Word format)
{
    return gClipboardFormats && std::any_of(gClipboardFormats->begin(), gClipboardFormats->end(),
                                            [&](const ClipboardFormat& f) { return f.Format == format; });
}

TGraphicClass GraphicClassOfExtension(std::string_view extension)
{
    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    if (!gFileFormats)
        return nullptr;
    for (const FileFormat& format : *gFileFormats)
        if (SameText(format.Extension, extension))
            return format.GraphicClass;
    return nullptr;
}

AnsiString GraphicFileMask(TGraphicClass graphicClass)
{
    AnsiString mask;
    ForEachFormat(graphicClass, [&](const FileFormat& format) {
        if (!mask.empty())
            mask += ";";
        mask += "*." + format.Extension;
    });
    return mask;
}

AnsiString GraphicExtension(TGraphicClass graphicClass)
{
    AnsiString extension;
    ForEachFormat(graphicClass, [&](const FileFormat& format) {
        if (extension.empty())
            extension = format.Extension;
    });
    return extension;
}

AnsiString GraphicFilter(TGraphicClass graphicClass)
{
    const AnsiString all = GraphicFileMask(graphicClass);
    if (all.empty())
        return AnsiString(SDefaultFilter);
    AnsiString filter = AnsiString(SAllFilter) + " (" + all + ")|" + all;
    ForEachFormat(graphicClass, [&](const FileFormat& format) {
        const AnsiString mask = "*." + format.Extension;
        filter += "|" + format.Description + " (" + mask + ")|" + mask;
    });
    return filter;
}

// ---- TPicture

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed(TObject*)
{
    if (OnChange)
        OnChange(this);
}

void TPicture::Progress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow,
                        const TRect& rect, const AnsiString& message)
{
    if (OnProgress)
        OnProgress(sender, stage, percentDone, redrawNow, rect, message);
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic)
{
    FGraphic = std::move(graphic);
    if (FGraphic) {
        FGraphic->OnChange = TNotifyEvent(this, &TPicture::Changed);
        FGraphic->OnProgress = TProgressEvent(this, &TPicture::Progress);
    }
}

void TPicture::SetGraphic(TGraphic* value)
{
    if (value == FGraphic.get())
        return;
    std::unique_ptr<TGraphic> copy;
    if (value != nullptr) {
        copy = NewGraphic(value->ClassType());
        copy->Assign(value);
    }
    Adopt(std::move(copy));
    Changed(this);
}

void TPicture::ForceType(TGraphicClass graphicClass)
{
    if (FGraphic && FGraphic->ClassType() == graphicClass)
        return;
    Adopt(NewGraphic(graphicClass));
    Changed(this);
}

TBitmap* TPicture::GetBitmap()
{
    ForceType(ClassOf<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::SetBitmap(TBitmap* value)
{
    SetGraphic(value);
}

TIcon* TPicture::GetIcon()
{
    ForceType(ClassOf<TIcon>());
    return static_cast<TIcon*>(FGraphic.get());
}

TMetafile* TPicture::GetMetafile()
{
    ForceType(ClassOf<TMetafile>());
    return static_cast<TMetafile*>(FGraphic.get());
}

Integer TPicture::GetWidth() const
{
    return FGraphic ? FGraphic->GetWidth() : 0;
}

Integer TPicture::GetHeight() const
{
    return FGraphic ? FGraphic->GetHeight() : 0;
}

void TPicture::Assign(TPersistent* source)
{
    if (source == nullptr) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* picture = dynamic_cast<TPicture*>(source)) {
        SetGraphic(picture->GetGraphic());
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(source);
}

void TPicture::LoadFromFile(const AnsiString& fileName)
{
    AnsiString extension = ExtractFileExt(fileName);
    if (!extension.empty())
        extension.erase(0, 1);
    const TGraphicClass graphicClass = GraphicClassOfExtension(extension);
    if (graphicClass == nullptr)
        throw EInvalidGraphic(Format(SUnknownExtension, {extension}));
    std::unique_ptr<TGraphic> graphic = NewGraphic(graphicClass);
    graphic->OnProgress = TProgressEvent(this, &TPicture::Progress);
    graphic->LoadFromFile(fileName);
    Adopt(std::move(graphic));
    Changed(this);
}

void TPicture::SaveToFile(const AnsiString& fileName)
{
    if (FGraphic)
        FGraphic->SaveToFile(fileName);
}

void TPicture::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette)
{
    TGraphicClass graphicClass = nullptr;
    if (gClipboardFormats)
        for (const ClipboardFormat& f : *gClipboardFormats)
            if (f.Format == format)
                graphicClass = f.GraphicClass;
    if (graphicClass == nullptr)
        throw EInvalidGraphic(SUnknownClipboardFormat);
    std::unique_ptr<TGraphic> graphic = NewGraphic(graphicClass);
    graphic->LoadFromClipboardFormat(format, data, palette);
    Adopt(std::move(graphic));
    Changed(this);
}

void TPicture::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette)
{
    if (FGraphic)
        FGraphic->SaveToClipboardFormat(format, data, palette);
}

// Form descriptions keep "Picture.Data": the class name as a one-byte-length string, then the
// class's own data. A class that is not registered fails the read with the registry's error.
void TPicture::ReadData(TStream& stream)
{
    const std::uint8_t length = stream.ReadU8();
    AnsiString className(length, '\0');
    if (length > 0)
        stream.ReadBuffer(className.data(), length);
    std::unique_ptr<TGraphic> graphic = NewGraphic(FindClass(className));
    graphic->ReadData(&stream);
    Adopt(std::move(graphic));
    Changed(this);
}

void TPicture::WriteData(TStream& stream)
{
    const AnsiString className = FGraphic ? FGraphic->ClassName() : AnsiString();
    stream.WriteU8(std::uint8_t(std::min<std::size_t>(className.size(), 255)));
    if (!className.empty())
        stream.WriteBuffer(className.data(), Longint(std::min<std::size_t>(className.size(), 255)));
    if (FGraphic)
        FGraphic->WriteData(&stream);
}

void TPicture::DefineProperties(TFiler& filer)
{
    filer.DefineBinaryProperty(
        "Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
        FGraphic != nullptr && !FGraphic->Empty());
}

IMPLEMENT_CLASS(TPicture)
