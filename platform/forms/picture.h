#pragma once

#include "platform/classes/persistent.h"
#include "platform/forms/graphic.h"
#include "platform/rtl/ansi_string.h"

#include <memory>
#include <string_view>

class TBitmap;
class TIcon;
class TMetafile;

// A holder of one picture of any registered class. Files are read by the class registered for
// their extension; form descriptions keep the picture's class name before its data.
class TPicture : public TPersistent
{
    DECLARE_CLASS(TPicture, TPersistent)

public:
    TPicture();
    ~TPicture() override;

    void Assign(TPersistent* source) override;

    // nullptr while empty.
    TGraphic* GetGraphic() const { return FGraphic.get(); }
    // Keeps a copy of value (a new instance of its class); nullptr empties the picture.
    void SetGraphic(TGraphic* value);
    // The picture as a bitmap, an icon or a metafile: a picture of another class is replaced by an
    // empty one of the class asked for, as the original does.
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* value);
    TIcon* GetIcon();
    TMetafile* GetMetafile();
    Integer GetWidth() const;
    Integer GetHeight() const;

    // Picks the class by the extension; an extension nobody registered raises EInvalidGraphic
    // "Unknown picture file extension (.xyz)". A failed load leaves the picture as it was.
    void LoadFromFile(const AnsiString& fileName);
    void SaveToFile(const AnsiString& fileName);
    void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette);
    void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette);
    static bool SupportsClipboardFormat(Word format);

    // The registry of picture classes. Extensions are given without the dot and compare
    // case-insensitively; registering an extension again replaces its entry.
    static void RegisterFileFormat(std::string_view extension, std::string_view description,
                                   TGraphicClass graphicClass);
    static void RegisterClipboardFormat(Word format, TGraphicClass graphicClass);
    // Removes every file and clipboard format of the class (and of its descendants).
    static void UnregisterGraphicClass(TGraphicClass graphicClass);

    void DefineProperties(TFiler& filer) override;

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

protected:
    virtual void Changed(TObject* sender);

private:
    void ForceType(TGraphicClass graphicClass);
    void Adopt(std::unique_ptr<TGraphic> graphic);
    void ReadData(TStream& stream);
    void WriteData(TStream& stream);
    void Progress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow, const TRect& rect,
                  const AnsiString& message);

    std::unique_ptr<TGraphic> FGraphic;
};

// File dialog helpers over the registry: the filter "All (*.bmp;*.ico)|*.bmp;*.ico|Bitmaps
// (*.bmp)|*.bmp|...", the first extension and the mask "*.bmp;*.ico" of the formats whose class
// is graphicClass or descends from it.
AnsiString GraphicFilter(TGraphicClass graphicClass);
AnsiString GraphicExtension(TGraphicClass graphicClass);
AnsiString GraphicFileMask(TGraphicClass graphicClass);
// The class registered for an extension (without the dot), or nullptr.
TGraphicClass GraphicClassOfExtension(std::string_view extension);

// Empties the registry; FinalizeGraphics calls it.
void ClearPictureFormats();
