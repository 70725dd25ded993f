#pragma once

#include "imaging/gif_composer.h"
#include "imaging/gif_picture.h"
#include "platform/forms/bitmap.h"
#include "utilctl/image_control.h"
#include "utilctl/thread_timer.h"

#include <memory>
#include <vector>

// Plays the frames of an owned GIF picture with a thread timer. The imaging library's GifComposer
// composes each frame over the ones before it as the frames' disposal says; the animator keeps the
// last composed frame as a bitmap for each piece of the screen the composer keeps and, for the
// next frame, copies in only the pixels that changed. Every tick runs on the GUI thread (the timer hands it over); drawing from the timer's
// thread is not offered.
class TRxGIFAnimator : public TRxImageControl
{
    DECLARE_CLASS(TRxGIFAnimator, TRxImageControl)

public:
    // The shortest and the longest time a frame stays, whatever the file says.
    static constexpr Integer kMinFrameDelayMs = 50;
    static constexpr Integer kMaxFrameDelayMs = 10000;

    explicit TRxGIFAnimator(TComponent* owner);
    ~TRxGIFAnimator() override;

    bool GetAnimate() const { return FAnimate; }
    void SetAnimate(bool value);
    TGIFImage* GetImage() const { return FImage.get(); }
    // Assigns the picture (a copy sharing the frames); the change notification does the rest.
    void SetImage(TGIFImage* value);
    Integer GetFrameIndex() const { return FFrameIndex; }
    // Ignored unless it differs and names a frame.
    void SetFrameIndex(Integer value);
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool value);
    bool GetCenter() const { return FCenter; }
    void SetCenter(bool value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool GetLoop() const { return FLoop; }
    void SetLoop(bool value) { FLoop = value; }

    // How long the current frame stays: its delay clamped to kMinFrameDelayMs .. kMaxFrameDelayMs;
    // 0 for a frame index out of range or a picture of fewer than two frames.
    Integer FrameDelay() const;
    // The timer's handler: advances one frame (wrapping to 0) and paints the pixels that changed;
    // without Loop the animation stops when it comes back to frame 0. A frame that cannot be
    // composed stops the animation on the frame shown, and its error is raised once.
    void TimerTick(TObject* sender);
    // Composes frame index into the cache, one bitmap for each piece of the logical screen that the
    // frames cover (the rest shows the background), built on the cached frame when index follows
    // it, else from the last frame that covers the whole screen. transColor gets the colour the
    // bitmaps' uncovered parts have, or stays clNone. Answers the first piece's bitmap (the only
    // one when the frames overlap), nullptr when no frame covers anything; the bitmaps belong to
    // the animator.
    TBitmap* ComposeFrame(Integer index, TColor& transColor);
    void StopAnimation() { SetAnimate(false); }

    TRxTimer* Timer() const { return FTimer.get(); }
    // The frame the cache holds, -1 when none.
    Integer CachedFrameIndex() const { return FCacheIndex; }
    // Why the picture cannot be shown at all (it would cost more than any picture may), empty while
    // it can or before it was tried. The control then shows this text instead, and does not animate.
    const AnsiString& Refusal() const { return FRefusal; }
    // The bounds on the logical screen of the pieces ComposeFrame's bitmaps show.
    TRect CoveredArea();
    // The bytes of pixels the cache bitmaps hold.
    std::size_t CachedBytes() const;

    TNotifyEvent OnStart;
    TNotifyEvent OnStop;
    TNotifyEvent OnChange;
    TNotifyEvent OnFrameChanged;

protected:
    virtual void NotifyChange();
    virtual void NotifyFrameChanged();
    virtual void NotifyStart();
    virtual void NotifyStop();
    void AdjustSize() override;
    bool CanAutoSize(Integer& newWidth, Integer& newHeight) override;
    HPALETTE GetPalette() override;
    void Paint() override;
    void DrawImage() override;

private:
    friend struct ClassDescription<TRxGIFAnimator>;
    void ImageChanged(TObject* sender);
    void DrawCurrentFrame();
    // The composer over a snapshot of the picture, made when first needed.
    GifComposer& Composer();
    // Makes the composer if it is not made; false, with Refusal set, when the picture is refused.
    bool ComposerAccepted();
    void PaintRefusal(TCanvas* canvas);
    TColor NewFrameBackground(TColor& transColor);
    // Copies the composer's pixels of area into the cache bitmaps, its see-through ones as
    // FBackground; answers the smallest area that holds every pixel that changed.
    GifComposer::Area CopyComposed(const GifComposer::Area& area);
    // Makes one cache bitmap for each of the composer's pieces.
    void MakeCache();
    // Where the logical screen of width x height goes in the client area.
    TRect FrameTarget(Integer width, Integer height);
    // The client pixels that show area of the logical screen; with spread, every pixel a stretched
    // screen pixel may reach.
    TRect ScreenToClient(const GifComposer::Area& area, bool spread);
    TRect FrameToClient(const GifComposer::Area& area) { return ScreenToClient(area, FStretch); }
    // Paints the client pixels of changed, nothing when it is empty.
    void RepaintChanged(const TRect& changed);

    bool FAnimate = false;
    std::unique_ptr<TGIFImage> FImage;
    std::unique_ptr<TRxTimer> FTimer;
    Integer FFrameIndex = 0;
    bool FStretch = false;
    bool FLoop = true;
    bool FCenter = false;
    bool FTransparent = true;
    bool FTimerRepaint = false; // set while a tick paints
    std::vector<std::unique_ptr<TBitmap>> FCache; // one for each of the composer's pieces
    Integer FCacheIndex = -1;
    GifComposer::Area FCacheChanged;    // the screen pixels the last composing changed
    COLORREF FBackground = 0;           // what the screen shows where no frame covers it
    std::unique_ptr<GifImage> FPlayed;  // the frames the composer plays
    std::unique_ptr<GifComposer> FComposer;
    TColor FTransColor = clNone;
    AnsiString FRefusal;
};

// Makes the animator and its timer known to form descriptions, and forgets them again.
void RegisterAnimatorClasses();
void UnregisterAnimatorClasses();
