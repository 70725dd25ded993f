#pragma once

#include "platform/forms/canvas.h"
#include "platform/forms/graphic.h"
#include "platform/gdi/device_context.h"
#include "platform/user/clipboard.h"

// A picture made of drawing calls: what a TMetafileCanvas drew, kept by the recording device
// and played back onto any canvas. Enhanced and Windows metafile bytes from outside are accepted
// and give an empty picture, with LoadMessage saying why; nothing here draws them.
class TMetafile : public TGraphic
{
    DECLARE_CLASS(TMetafile, TGraphic)

public:
    TMetafile() = default;

    void Assign(TPersistent* source) override;
    // Plays the calls with the picture's top-left at the rectangle's, clipped to it. A rectangle
    // of another size than the picture's (when the picture has one) gets the picture scaled: the
    // calls are played at the picture's size and the pixels stretched, smoothed.
    void Draw(TCanvas* canvas, const TRect& rect) override;

    bool GetEmpty() const override { return FRecording.Calls.empty(); }
    Integer GetWidth() const override { return FWidth; }
    void SetWidth(Integer value) override;
    Integer GetHeight() const override { return FHeight; }
    void SetHeight(Integer value) override;
    // The size in hundredths of a millimetre at 96 dots per inch.
    Integer GetMMWidth() const;
    Integer GetMMHeight() const;
    bool GetEnhanced() const { return FEnhanced; }
    void SetEnhanced(bool value) { FEnhanced = value; }

    // Takes enhanced (EMR_HEADER with " EMF") and Windows (placeable or plain) metafile bytes to
    // the end of the stream and leaves the picture empty; other bytes raise EInvalidGraphic.
    void LoadFromStream(TStream* stream) override;
    // An empty picture writes nothing; a recording has no file form and raises
    // EInvalidGraphicOperation.
    void SaveToStream(TStream* stream) override;
    void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;

    // Why the last load gave an empty picture ("" when it did not).
    const AnsiString& LoadMessage() const { return FLoadMessage; }
    const Recording& GetRecording() const { return FRecording; }
    void Clear();

private:
    friend class TMetafileCanvas;
    void SetRecording(Recording recording, int width, int height);

    Recording FRecording;
    int FWidth = 0;
    int FHeight = 0;
    bool FEnhanced = true;
    AnsiString FLoadMessage;
};

// A canvas whose drawing goes into a metafile: the calls are handed over when the canvas is
// destroyed, as the picture's new contents. The reference device is accepted for the original's
// signature; every device here has the screen's resolution.
class TMetafileCanvas : public TCanvas
{
    DECLARE_CLASS(TMetafileCanvas, TCanvas)

public:
    TMetafileCanvas(TMetafile* metafile, HDC referenceDevice);
    ~TMetafileCanvas() override;

private:
    TMetafile* FMetafile; // the picture being made; outlives the canvas
    HDC FDC = nullptr;
};
