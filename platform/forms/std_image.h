#pragma once

#include "platform/forms/graphic.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/picture.h"

#include <memory>

// Shows a picture: at its own size from the top-left corner, centred, stretched over the control,
// or scaled keeping its proportions. With AutoSize the control takes the picture's size.
class TImage : public TGraphicControl
{
    DECLARE_CLASS(TImage, TGraphicControl)

public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    TPicture* GetPicture() const { return FPicture.get(); }
    void SetPicture(TPicture* value) { FPicture->Assign(value); }
    // The canvas of the picture's bitmap, for drawing on the image: an empty picture gets a
    // bitmap of the control's size first. A picture of another class (an icon, a metafile)
    // cannot be drawn on and raises EInvalidOperation. This hides the control's own canvas, which
    // Paint reaches through TGraphicControl.
    TCanvas* GetCanvas();
    bool GetCenter() const { return FCenter; }
    void SetCenter(bool value);
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool value);
    bool GetProportional() const { return FProportional; }
    void SetProportional(bool value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool GetIncrementalDisplay() const { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool value) { FIncrementalDisplay = value; }
    // Where the picture is drawn, in client coordinates.
    TRect DestRect();

    TProgressEvent OnProgress;

protected:
    void Paint() override;
    bool CanAutoSize(Integer& newWidth, Integer& newHeight) override;
    void PictureChanged(TObject* sender);
    void Progress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow, const TRect& rect,
                  const AnsiString& message);

private:
    void UpdateOpacity();

    std::unique_ptr<TPicture> FPicture;
    bool FCenter = false;
    bool FStretch = false;
    bool FProportional = false;
    bool FTransparent = false;
    bool FIncrementalDisplay = false;
    bool FDrawing = false;  // painting: a change the drawing makes needs no new paint
};
