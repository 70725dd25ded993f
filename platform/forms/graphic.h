#pragma once

#include "platform/classes/persistent.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <vector>

class TCanvas;
class TStream;

// Bytes of a picture that cannot be read: "Bitmap image is not valid" and its kin.
class EInvalidGraphic : public Exception
{
public:
    using Exception::Exception;
};

// An operation a picture cannot do in its state (changing an icon's size, a scan line of nothing).
class EInvalidGraphicOperation : public Exception
{
public:
    using Exception::Exception;
};

enum TProgressStage
{
    psStarting,
    psRunning,
    psEnding
};

// Progress of a long load or draw: stage, percent done, whether to repaint now, the rectangle
// that changed, and a message.
using TProgressEvent = TDelegate<void(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow,
                                      const TRect& rect, const AnsiString& message)>;

// A picture: something with a size that can draw itself on a canvas and be read from and written
// to a stream. TBitmap, TIcon, TMetafile and TJPEGImage are pictures; the GIF and PNG classes too.
class TGraphic : public TPersistent
{
    DECLARE_CLASS(TGraphic, TPersistent)

public:
    TGraphic() = default;

    // Draws the picture scaled into rect of canvas. Callers go through TCanvas::Draw/StretchDraw.
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;

    virtual bool GetEmpty() const = 0;
    bool Empty() const { return GetEmpty(); }
    virtual Integer GetWidth() const = 0;
    virtual void SetWidth(Integer value) = 0;
    virtual Integer GetHeight() const = 0;
    virtual void SetHeight(Integer value) = 0;
    virtual HPALETTE GetPalette() const { return nullptr; }
    virtual void SetPalette(HPALETTE) {}
    virtual bool GetTransparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);
    bool GetModified() const { return FModified; }
    void SetModified(bool value);
    bool GetPaletteModified() const { return FPaletteModified; }
    void SetPaletteModified(bool value) { FPaletteModified = value; }

    // Reading starts at the stream's position; a bad picture raises EInvalidGraphic (or the
    // class's own error) and leaves the picture as it was.
    virtual void LoadFromStream(TStream* stream) = 0;
    virtual void SaveToStream(TStream* stream) = 0;
    virtual void LoadFromFile(const AnsiString& fileName);
    virtual void SaveToFile(const AnsiString& fileName);
    // Clipboard formats; a picture that has none raises EInvalidGraphic.
    virtual void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette);
    virtual void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette);

    // True when both pictures are of one class and save to the same bytes.
    virtual bool Equals(TGraphic* graphic);

    // The picture inside a form description ("Picture.Data"); by default the stream form.
    virtual void ReadData(TStream* stream) { LoadFromStream(stream); }
    virtual void WriteData(TStream* stream) { SaveToStream(stream); }
    void DefineProperties(TFiler& filer) override;

    virtual void Changed(TObject* sender);
    void Progress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow, const TRect& rect,
                  const AnsiString& message);

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

private:
    bool FTransparent = false;
    bool FModified = false;
    bool FPaletteModified = false;
};

// A class reference to a TGraphic descendant.
using TGraphicClass = TClass;

// Image data shared by copies of one picture (copies of a GIF share their frames). The holder
// calls Reference when it takes the data and Release when it lets go; the last Release frees it.
class TSharedImage
{
public:
    TSharedImage() = default;
    virtual ~TSharedImage() = default;
    TSharedImage(const TSharedImage&) = delete;
    TSharedImage& operator=(const TSharedImage&) = delete;

    void Reference() { ++FRefCount; }
    // Frees the object when the count reaches zero; the pointer is invalid afterwards.
    void Release();
    int RefCount() const { return FRefCount; }

protected:
    virtual void FreeHandle() {}

private:
    int FRefCount = 0;
};

// The remaining bytes of a stream, for codecs that read a whole picture through ByteReader. More
// than limit bytes raise EInvalidGraphic with message rather than being allocated.
std::vector<std::uint8_t> ReadRemainingBytes(TStream* stream, std::size_t limit, std::string_view message);
