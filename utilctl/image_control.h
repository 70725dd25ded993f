#pragma once

#include "platform/forms/graphic.h"
#include "platform/forms/graphic_control.h"

#include <mutex>
#include <string_view>

inline constexpr std::string_view SImageRepaintThread =
    "A picture control can be repainted only from the thread of its window";

// A control without a window that paints a picture through an off-screen bitmap, so a picture
// composed of several layers never flickers. Descendants own the picture and draw it in DrawImage.
//
// Drawing from other threads is not offered: every paint runs on the GUI thread. The lock is still
// taken by the property writers and the paint, so a descendant's state changes as one step.
class TRxImageControl : public TGraphicControl
{
    DECLARE_CLASS(TRxImageControl, TGraphicControl)

public:
    explicit TRxImageControl(TComponent* owner);
    ~TRxImageControl() override;

    // Paints the control at once. Raises EInvalidOperation on a thread other than the one that owns
    // the parent's window.
    void RepaintNow();
    // The picture changed: size adjustment, then a repaint (an immediate update while painting
    // after a palette change, an invalidation otherwise). Nothing while the control is freed.
    void PictureChanged();

    void Lock() { FLock.lock(); }
    void Unlock() { FLock.unlock(); }
    // Whether the picture is being drawn now.
    bool Drawing() const { return FDrawing; }

protected:
    // Draws the picture on the canvas; the client area is already filled with Color.
    virtual void DrawImage() = 0;
    // Fills the client area with Color and draws the picture with the drawing flag set.
    void PaintImage();
    void Paint() override;
    // Asks the parent form to realise the picture's palette once it was modified; true when asked.
    bool CheckPalette();
    HPALETTE GetPalette() override;

    void WMPaint(TWMPaint& message);

    TGraphic* FGraphic = nullptr; // the picture, owned by the descendant

private:
    friend struct ClassDescription<TRxImageControl>;
    bool FDrawing = false;
    bool FPaintBuffered = false; // set while the paint runs again on the off-screen bitmap
    std::recursive_mutex FLock;
};

// Holds a picture control's lock for a scope.
class ImageControlLock
{
public:
    explicit ImageControlLock(TRxImageControl* control) : FControl(control) { FControl->Lock(); }
    ~ImageControlLock() { FControl->Unlock(); }
    ImageControlLock(const ImageControlLock&) = delete;
    ImageControlLock& operator=(const ImageControlLock&) = delete;

private:
    TRxImageControl* FControl;
};
