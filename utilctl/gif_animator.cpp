/*
 * Plays an animated picture inside a control, advancing it on a timer and drawing from 32-bit
 * bitmaps that hold the composed frame. A tick picks the next frame, has the composer update those
 * bitmaps, then repaints just the part of the control whose pixels changed. A paint asks for the
 * current frame the same way and normally finds it already composed, so it goes straight to
 * drawing. Both paths share the cache, its frame index, the background colour and the composer,
 * and touch them under the control lock. A change of picture drops all of that state, and it is
 * rebuilt on next use. A picture the composer refuses is replaced by the text of the refusal.
 */
#include "utilctl/gif_animator.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/system_info.h"
#include "utilctl/parent_background.h"
#include "utilctl/transparent_drawing.h"

#include <algorithm>

TRxGIFAnimator::TRxGIFAnimator(TComponent* owner) : TRxImageControl(owner)
{
    FImage = std::make_unique<TGIFImage>();
    // A second, plain pointer to the image FImage owns; it must be cleared before FImage is freed,
    // as the destructor does.
    FGraphic = FImage.get();
    FTimer = std::make_unique<TRxTimer>(nullptr);
    SetAutoSize(true);
    // Hooked up after the timer exists, because ImageChanged sets the timer's interval.
    FImage->OnChange = TNotifyEvent(this, &TRxGIFAnimator::ImageChanged);
}

TRxGIFAnimator::~TRxGIFAnimator()
{
    // The handlers are cleared before the animation is stopped: SetAnimate(false) ends in
    // NotifyStop, which would otherwise call user code on an object being destroyed.
    OnStart = nullptr;
    OnStop = nullptr;
    OnChange = nullptr;
    OnFrameChanged = nullptr;
    SetAnimate(false);
    // The timer goes first: its thread is joined and no tick reaches a half-freed animator.
    FTimer.reset();
    // The picture itself is still alive here, so everything derived from it goes before it does.
    FCache.clear();
    FComposer.reset();
    // Unhooked first so that freeing the image cannot call back into ImageChanged, which uses the
    // timer already gone.
    FImage->OnChange = nullptr;
    FGraphic = nullptr;
    FImage.reset();
}

// Starting sets the handler before enabling the timer, and stopping disables the timer before
// taking the handler away, so an enabled timer has its handler in place. Setting the value it
// already has does nothing and raises no event.
void TRxGIFAnimator::SetAnimate(bool value)
{
    if (value == FAnimate)
        return;
    if (value) {
        FTimer->SetOnTimer(TNotifyEvent(this, &TRxGIFAnimator::TimerTick));
        FTimer->SetEnabled(true);
        // Takes the timer's own answer rather than assuming it started, so FAnimate stays false if
        // the timer did not become enabled.
        FAnimate = FTimer->GetEnabled();
        NotifyStart();
    } else {
        FTimer->SetEnabled(false);
        FTimer->SetOnTimer(nullptr);
        FAnimate = false;
        NotifyStop();
        PictureChanged();
    }
}

// Assigns into the existing image object instead of replacing it, which keeps FGraphic and the
// OnChange hook valid.
void TRxGIFAnimator::SetImage(TGIFImage* value)
{
    ImageControlLock lock(this);
    FImage->Assign(value);
}

// An index outside the picture is ignored, not clamped: with 5 frames, 0 to 4 are taken, while -1
// and 5 leave the current frame alone. The cache is not touched here; the next ComposeFrame sees
// that its index differs and recomposes.
void TRxGIFAnimator::SetFrameIndex(Integer value)
{
    if (value == FFrameIndex || value < 0 || value >= FImage->Count())
        return;
    {
        ImageControlLock lock(this);
        FFrameIndex = value;
        // Times the newly chosen frame by its own delay instead of that of the frame it replaces.
        FTimer->SetInterval(Cardinal(FrameDelay()));
    }
    NotifyFrameChanged();
    PictureChanged();
}

// The cache survives this change because its bitmaps hold the frame at the picture's own size;
// scaling happens when they are drawn.
void TRxGIFAnimator::SetStretch(bool value)
{
    if (value == FStretch)
        return;
    {
        ImageControlLock lock(this);
        FStretch = value;
    }
    PictureChanged();
    if (FAnimate)
        Repaint();
}

void TRxGIFAnimator::SetCenter(bool value)
{
    if (value == FCenter)
        return;
    {
        ImageControlLock lock(this);
        FCenter = value;
    }
    PictureChanged();
    if (FAnimate)
        Repaint();
}

void TRxGIFAnimator::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    {
        ImageControlLock lock(this);
        FTransparent = value;
        // ComposeFrame sets the bitmaps' transparency only when it is not stepping to the next
        // frame, and does nothing for a frame already cached. Emptying the cache together with an
        // index of -1 makes it start afresh and apply the new setting.
        FCache.clear();
        FCacheIndex = -1;
    }
    PictureChanged();
    if (FAnimate)
        Repaint();
}

// Gives 0 when there is nothing to time, that is, fewer than two frames or an index outside the
// picture. Otherwise the frame's delay is held between kMinFrameDelayMs and kMaxFrameDelayMs, so a
// frame that states a delay of 0 still gets the minimum.
Integer TRxGIFAnimator::FrameDelay() const
{
    if (FFrameIndex < 0 || FFrameIndex >= FImage->Count() || FImage->Count() < 2)
        return 0;
    return std::clamp<Integer>(FImage->Frame(FFrameIndex)->GetDelayMs(), kMinFrameDelayMs, kMaxFrameDelayMs);
}

// Discards everything worked out from the previous picture. A new member derived from the image
// has to be reset here too, or it would outlive the picture it describes.
void TRxGIFAnimator::ImageChanged(TObject*)
{
    {
        ImageControlLock lock(this);
        FCacheIndex = -1;
        FCache.clear();
        // The composer was built from *FPlayed, so it is released before it.
        FComposer.reset();
        FPlayed.reset();
        // Clearing the refusal lets ComposerAccepted try again, since it does not retry while a
        // text is kept.
        FRefusal = AnsiString();
        FTransColor = clNone;
        FFrameIndex = FImage->GetCurrentFrame();
        if (FFrameIndex >= 0 && FImage->Count() > 0)
            FTimer->SetInterval(Cardinal(FrameDelay()));
    }
    PictureChanged();
    NotifyChange();
}

void TRxGIFAnimator::TimerTick(TObject*)
{
    if (FControlState.Contains(csPaintCopy) || !FVisible || FImage->Count() < 2 || FParent == nullptr ||
        !FParent->HandleAllocated())
        return;
    // The canvas first, then the control: the order a paint takes them in.
    TCanvas* canvas = GetCanvas();
    canvas->Lock();
    struct CanvasUnlock
    {
        TCanvas* Canvas;
        ~CanvasUnlock() { Canvas->Unlock(); }
    } unlock{canvas};
    // Declared after the canvas guard, so on leaving it is released first and the canvas last, the
    // reverse of the order they were taken in.
    ImageControlLock lock(this);
    if (!ComposerAccepted()) {
        // The control says why in place of the picture; there is nothing to play.
        StopAnimation();
        return;
    }
    // Wraps at the end: with 5 frames, 3 leads to 4 and 4 leads to 0.
    const Integer next = FFrameIndex + 1 < FImage->Count() ? FFrameIndex + 1 : 0;
    // The frame is composed before it is shown: a frame the picture's work allowance refuses
    // stops the animation on the last frame shown and is reported once, not on every tick.
    TRect changed;
    try {
        TColor transColor = clNone;
        // FFrameIndex still names the old frame here and moves on only once composing has
        // succeeded, so an exception leaves it on the frame last shown.
        ComposeFrame(next, transColor);
        changed = FrameToClient(FCacheChanged);
    } catch (const Exception&) {
        StopAnimation();
        throw;
    }
    FFrameIndex = next;
    FTimerRepaint = true;
    // Leaves the painting state on every path, and times the frame now shown.
    struct TickGuard
    {
        TRxGIFAnimator* Self;
        ~TickGuard()
        {
            Self->FTimerRepaint = false;
            if (Self->FFrameIndex >= 0 && Self->FFrameIndex < Self->FImage->Count())
                Self->FTimer->SetInterval(Cardinal(Self->FrameDelay()));
        }
    };
    {
        // The inner scope ends the timer repaint and sets the new interval before the loop check
        // below may stop the animation.
        TickGuard guard{this};
        // A handler may set another frame or change the picture, which is why the guard checks the
        // index again before asking for a delay.
        NotifyFrameChanged();
        RepaintChanged(changed);
    }
    // Without Loop the animation stops after wrapping, so the first frame is the one left showing:
    // three frames play as 0, 1, 2, 0.
    if (!FLoop && FFrameIndex == 0)
        StopAnimation();
}

// Takes a rectangle in the control's own coordinates. An empty one paints nothing, and one that
// covers the client area is handled as an ordinary whole repaint.
void TRxGIFAnimator::RepaintChanged(const TRect& changed)
{
    if (changed.Right <= changed.Left || changed.Bottom <= changed.Top)
        return;
    const TRect all = GetClientRect();
    if (changed.Left <= all.Left && changed.Top <= all.Top && changed.Right >= all.Right &&
        changed.Bottom >= all.Bottom) {
        RepaintNow();
        return;
    }
    // Only the pixels that changed are painted: a large screen whose frames change little costs
    // little a tick.
    if (FParent != nullptr && FParent->HandleAllocated() &&
        GetWindowThreadProcessId(FParent->GetHandle(), nullptr) != GetCurrentThreadId()) {
        RepaintNow(); // raises the same error a whole repaint would
        return;
    }
    if (!FVisible || FParent == nullptr || !FParent->HandleAllocated())
        return;
    HWND parentWindow = FParent->GetHandle();
    // The control is drawn in its parent's window, so the rectangle moves by the control's
    // position: 10 to 30 in a control whose FLeft is 100 becomes 110 to 130.
    const TRect r = Rect(FLeft + changed.Left, FTop + changed.Top, FLeft + changed.Right, FTop + changed.Bottom);
    // An opaque control can be painted straight away through a clipped device context. Otherwise
    // what lies behind must be redrawn first, so the area is invalidated in the parent and
    // UpdateWindow has it painted at once instead of waiting in the message queue.
    if (FControlStyle.Contains(csOpaque)) {
        HDC dc = GetDC(parentWindow);
        IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
        FParent->PaintControls(dc, this);
        ReleaseDC(parentWindow, dc);
    } else {
        InvalidateRect(parentWindow, &r, FParent->GetControlStyle().Contains(csOpaque) ? FALSE : TRUE);
        UpdateWindow(parentWindow);
    }
}

// Stretch wins over Center when both are set. A centred picture larger than the control gets a
// negative origin and is cut on both sides: 160 wide in 100 gives (100 - 160) / 2 = -30.
TRect TRxGIFAnimator::FrameTarget(Integer width, Integer height)
{
    if (FStretch)
        return GetClientRect();
    if (FCenter)
        return Bounds((GetClientWidth() - width) / 2, (GetClientHeight() - height) / 2, width, height);
    return Bounds(0, 0, width, height);
}

// Maps an area of the picture's logical screen, not of the monitor, to control coordinates. Left
// and top round down, right and bottom round up, so neighbouring areas may overlap by a pixel but
// leave no gap. With a width of 100 stretched to 250, 33 to 35 becomes 82 to 88, and 81 to 89 with
// spread.
TRect TRxGIFAnimator::ScreenToClient(const GifComposer::Area& area, bool spread)
{
    if (area.IsEmpty() || !FComposer)
        return {};
    const Integer width = FComposer->Width(), height = FComposer->Height();
    if (width <= 0 || height <= 0)
        return {};
    const TRect target = FrameTarget(width, height);
    // Stretched pixels may spread over their neighbours: round outwards and add one.
    const auto along = [](Integer from, Integer size, Integer frameSize, Integer at, bool up) {
        // Multiplied in 64 bits, since a large picture in a large control could overflow 32.
        const Int64 scaled = Int64(at) * size;
        return from + Integer(up ? (scaled + frameSize - 1) / frameSize : scaled / frameSize);
    };
    TRect r = Rect(along(target.Left, target.Width(), width, area.Left, false),
                   along(target.Top, target.Height(), height, area.Top, false),
                   along(target.Left, target.Width(), width, area.Right, true),
                   along(target.Top, target.Height(), height, area.Bottom, true));
    if (spread)
        r = Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    return r;
}

TRect TRxGIFAnimator::CoveredArea()
{
    const GifComposer::Area& covered = Composer().Covered();
    return Rect(covered.Left, covered.Top, covered.Right, covered.Bottom);
}

// Built on first use and kept until the picture changes, so SetTransparent can drop the cache
// without decoding the picture again. FPlayed is held as long as the composer made from it.
// Exceptions pass through; ComposerAccepted is the variant that turns a refusal into text.
GifComposer& TRxGIFAnimator::Composer()
{
    if (!FComposer) {
        FPlayed = std::make_unique<GifImage>(FImage->PlayableImage());
        FComposer = std::make_unique<GifComposer>(*FPlayed);
    }
    return *FComposer;
}

// The outcome is remembered either way: a composer that exists means yes, and a stored refusal
// means no without another attempt at every tick and paint. Exceptions other than
// EInvalidGraphicOperation still reach the caller.
bool TRxGIFAnimator::ComposerAccepted()
{
    if (FComposer)
        return true;
    if (!FRefusal.empty())
        return false;
    try {
        Composer();
    } catch (const EInvalidGraphicOperation& e) {
        FRefusal = e.Message();
        FPlayed.reset();
        return false;
    }
    return true;
}

void TRxGIFAnimator::PaintRefusal(TCanvas* canvas)
{
    // The text wraps within the control and stands in its middle.
    TRect box = GetClientRect();
    TRect measured = box;
    HDC dc = canvas->GetHandle();
    const UINT flags = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
    // DT_CALCRECT draws nothing and only sets the rectangle to the size of the wrapped text.
    DrawText(dc, FRefusal.c_str(), int(FRefusal.size()), &measured, flags | DT_CALCRECT);
    // A text 40 high in a box of 100 starts at 30. One taller than the box would start above it,
    // so the top is held at the box's edge and the beginning stays readable.
    box.Top = std::max(box.Top, (box.Top + box.Bottom - measured.Height()) / 2);
    canvas->GetFont()->Assign(GetFont());
    canvas->GetBrush()->SetStyle(bsClear);
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, FRefusal.c_str(), int(FRefusal.size()), &box, flags);
}

// Writes transColor only when the frame has a transparent colour; otherwise the caller's value
// stands, so it should come in as clNone. The picture must have at least one frame, or the clamp
// has no valid range.
TColor TRxGIFAnimator::NewFrameBackground(TColor& transColor)
{
    // What the uncovered screen shows: the current frame's transparent colour keeps it see-through.
    const Integer current = std::clamp<Integer>(FImage->GetCurrentFrame(), 0, FImage->Count() - 1);
    const TColor key = FImage->Frame(current)->GetTransparentRGB();
    if (key != clNone) {
        // The cache bitmaps hold every colour as it is.
        transColor = TColor(ColorToRGB(key));
        return transColor;
    }
    if (FImage->GetScreenBackground() != clNone && FImage->GetTransparent())
        return FImage->GetScreenBackground();
    return clWindow;
}

// Counts 4 bytes a pixel, matching the pf32bit bitmaps MakeCache creates: 200 by 100 takes 80,000
// bytes. The sizes are widened before multiplying so the product cannot overflow an Integer.
std::size_t TRxGIFAnimator::CachedBytes() const
{
    std::size_t bytes = 0;
    for (const auto& bitmap : FCache)
        bytes += std::size_t(bitmap->GetWidth()) * std::size_t(bitmap->GetHeight()) * 4;
    return bytes;
}

// Makes one bitmap for each piece, in the same order. CopyComposed and DrawCurrentFrame rely on
// FCache[i] belonging to piece i. The composer must already exist.
void TRxGIFAnimator::MakeCache()
{
    FCache.clear();
    for (const GifComposer::Piece& piece : FComposer->Pieces()) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetSize(piece.Where.Right - piece.Where.Left, piece.Where.Bottom - piece.Where.Top);
        FCache.push_back(std::move(bitmap));
    }
}

// Copies the composed pixels inside area into the cache and returns the smallest rectangle around
// those that really differ, which keeps the repaint small. A pixel with alpha 0 takes FBackground
// and any other alpha counts as fully shown, with no blending. FBackground must hold plain RGB by
// now.
GifComposer::Area TRxGIFAnimator::CopyComposed(const GifComposer::Area& area)
{
    const std::vector<GifComposer::Piece>& pieces = FComposer->Pieces();
    const std::uint8_t backRed = GetRValue(FBackground), backGreen = GetGValue(FBackground),
                       backBlue = GetBValue(FBackground);
    // Starts inside out so that the first changed pixel sets all four sides: for an area from 10
    // to 20, a first change at x = 14 gives 14 to 15. If nothing changes it stays inverted and an
    // empty area is returned.
    GifComposer::Area changed{area.Right, area.Bottom, area.Left, area.Top};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const GifComposer::Area& where = pieces[i].Where;
        const std::int32_t left = std::max(area.Left, where.Left), right = std::min(area.Right, where.Right);
        for (std::int32_t y = std::max(area.Top, where.Top); y < std::min(area.Bottom, where.Bottom); ++y) {
            // Cache rows and columns count from the piece's own corner, while PixelAt takes screen
            // coordinates.
            auto* out = static_cast<std::uint8_t*>(FCache[i]->ScanLine(y - where.Top)) + std::size_t(left - where.Left) * 4;
            const std::uint8_t* in = pieces[i].PixelAt(left, y);
            for (std::int32_t x = left; x < right; ++x, in += 4, out += 4) {
                const bool shown = in[3] != 0;
                // The composer delivers red, green, blue, but the bitmap stores blue first, so the
                // outer two bytes change places.
                const std::uint8_t blue = shown ? in[2] : backBlue, green = shown ? in[1] : backGreen,
                                   red = shown ? in[0] : backRed;
                if (out[0] == blue && out[1] == green && out[2] == red && out[3] == 255)
                    continue;
                out[0] = blue;
                out[1] = green;
                out[2] = red;
                out[3] = 255;
                changed = {std::min(changed.Left, x), std::min(changed.Top, y), std::max(changed.Right, x + 1),
                           std::max(changed.Bottom, y + 1)};
            }
        }
    }
    return changed.IsEmpty() ? GifComposer::Area{} : changed;
}

// Brings the cache to the given frame, clamped to the picture, and returns its first bitmap, or
// nullptr when there are no pieces. FCacheChanged tells what changed, in picture coordinates. An
// index of -1 with an empty cache means start afresh; -1 with bitmaps present means an earlier
// composing failed and their content is uncertain.
TBitmap* TRxGIFAnimator::ComposeFrame(Integer index, TColor& transColor)
{
    const Integer count = FImage->Count();
    Verify(count > 0);
    index = std::clamp<Integer>(index, 0, count - 1);
    const bool fresh = FCacheIndex < 0 && FCache.empty();
    if (!fresh && index == FCacheIndex) {
        // The cache already shows it: a paint between ticks composes nothing.
        transColor = FTransColor;
        return FCache.empty() ? nullptr : FCache.front().get();
    }
    // The cache bitmaps are made once and kept: new screen-sized bitmaps on every wrap-around, and
    // a whole repaint for them, cost a large animation most of a second a loop. The composer's
    // next frame changes what it says it changed; any other step (back to the first frame, a jump)
    // compares the whole screen with what the cache shows.
    const bool nextFrame = !fresh && FCacheIndex >= 0 && index == FCacheIndex + 1;
    GifComposer& composer = Composer();
    if (fresh)
        MakeCache();
    // The bitmaps' canvases stay locked while they are written, as a paint would take them.
    std::vector<TCanvas*> canvases;
    struct CanvasGuard
    {
        std::vector<TCanvas*>& Canvases;
        ~CanvasGuard()
        {
            for (TCanvas* canvas : Canvases)
                canvas->Unlock();
        }
    } guard{canvases};
    for (const auto& bitmap : FCache) {
        bitmap->GetCanvas()->Lock();
        // Noted only after its lock succeeded, so the guard unlocks exactly the canvases that were
        // locked.
        canvases.push_back(bitmap->GetCanvas());
    }

    // Until the frame is copied the cache shows no frame for certain: a composing that throws
    // leaves the next one to compare the whole screen.
    FCacheIndex = -1;
    composer.SeekTo(std::size_t(index));
    if (nextFrame) {
        // A next step keeps the transparent colour and FBackground of the last full pass, so
        // pixels it does not touch still match those it writes.
        transColor = FTransColor;
        FCacheChanged = CopyComposed(composer.Changed());
    } else {
        // Must come before the copy, which fills uncovered pixels with FBackground.
        FBackground = ColorToRGB(NewFrameBackground(transColor));
        FCacheChanged = CopyComposed(composer.Covered());
        // New bitmaps say nothing about what the control shows, so the whole screen is reported
        // whatever the comparison found.
        if (fresh)
            FCacheChanged = {0, 0, composer.Width(), composer.Height()};
        const bool seeThrough = transColor != clNone && FTransparent;
        for (const auto& bitmap : FCache) {
            if (seeThrough)
                bitmap->SetTransparentColor(transColor);
            // Also entered when a bitmap is still marked transparent from before, to switch that
            // off; a bitmap that is and stays opaque is left alone.
            if (seeThrough || bitmap->GetTransparent())
                bitmap->SetTransparent(seeThrough);
        }
    }
    FCacheIndex = index;
    FTransColor = transColor;
    return FCache.empty() ? nullptr : FCache.front().get();
}

void TRxGIFAnimator::DrawImage()
{
    DrawCurrentFrame();
}

// The order builds the picture from the back: the parent's background, then a fill for uncovered
// screen, then the pieces. An empty picture shows just the parent's background.
void TRxGIFAnimator::DrawCurrentFrame()
{
    TCanvas* canvas = GetCanvas();
    const bool empty = FImage->GetEmpty();
    if (FImage->GetTransparent() || empty)
        PaintParentBackground(this, canvas);
    if (empty || FImage->LogicalWidth() < 1 || FImage->LogicalHeight() < 1)
        return;
    ImageControlLock lock(this);
    if (!ComposerAccepted()) {
        PaintRefusal(canvas);
        return;
    }
    TColor transColor = clNone;
    // Between ticks the cache already holds this frame and the call returns at once; after a jump
    // or a new picture it composes here. It also sets FBackground and pairs the bitmaps with the
    // pieces for the code below.
    ComposeFrame(FFrameIndex, transColor);
    const GifComposer& composer = *FComposer;
    const std::vector<GifComposer::Piece>& pieces = composer.Pieces();
    const bool seeThrough = transColor != clNone && FTransparent;
    const GifComposer::Area whole{0, 0, composer.Width(), composer.Height()};
    // A single piece spanning the whole screen covers every pixel itself, so the fill is skipped
    // and nothing is painted twice.
    const bool wholeKept = pieces.size() == 1 && pieces.front().Where.Left <= 0 && pieces.front().Where.Top <= 0 &&
                           pieces.front().Where.Right >= whole.Right && pieces.front().Where.Bottom >= whole.Bottom;
    if (!seeThrough && !wholeKept) {
        // What no frame covers shows the background the cache would have held there.
        canvas->GetBrush()->SetColor(TColor(FBackground));
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->FillRect(ScreenToClient(whole, false));
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        TBitmap* frame = FCache[i].get();
        TCanvas* frameCanvas = frame->GetCanvas();
        frameCanvas->Lock();
        struct CanvasGuard
        {
            TCanvas* Canvas;
            ~CanvasGuard() { Canvas->Unlock(); }
        } guard{frameCanvas};
        const TRect target = ScreenToClient(pieces[i].Where, false);
        if (seeThrough)
            StretchBitmapRectTransparent(canvas, target.Left, target.Top, target.Width(), target.Height(),
                                         Rect(0, 0, frame->GetWidth(), frame->GetHeight()), frame, transColor);
        else
            canvas->StretchDraw(target, frame);
    }
}

// While designing, a dashed frame marks the control's bounds, since an empty or transparent
// picture could leave nothing to see.
void TRxGIFAnimator::Paint()
{
    PaintImage();
    if (FComponentState.Contains(csDesigning) && (FImage->GetTransparent() || FImage->GetEmpty())) {
        TCanvas* canvas = GetCanvas();
        canvas->GetPen()->SetStyle(psDash);
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->Rectangle(0, 0, GetWidth(), GetHeight());
    }
}

HPALETTE TRxGIFAnimator::GetPalette()
{
    return FImage->GetPalette();
}

// Leaves the size alone while a form description is being loaded, so the picture does not override
// the stored bounds, and for an empty picture, which has no size to take.
void TRxGIFAnimator::AdjustSize()
{
    if (!FAutoSize || FComponentState.Contains(csReading) || FComponentState.Contains(csLoading) ||
        FImage == nullptr || FImage->GetEmpty())
        return;
    SetBounds(FLeft, FTop, FImage->LogicalWidth(), FImage->LogicalHeight());
}

// Replaces only the dimension that alignment leaves free: with alTop the offered width stays and
// the height becomes the picture's, with alLeft the reverse, and with alClient both stay.
bool TRxGIFAnimator::CanAutoSize(Integer& newWidth, Integer& newHeight)
{
    if (FComponentState.Contains(csDesigning) || FImage == nullptr || FImage->GetEmpty())
        return true;
    if (FAlign != alTop && FAlign != alBottom && FAlign != alClient)
        newWidth = FImage->LogicalWidth();
    if (FAlign != alLeft && FAlign != alRight && FAlign != alClient)
        newHeight = FImage->LogicalHeight();
    return true;
}

void TRxGIFAnimator::NotifyChange()
{
    if (OnChange)
        OnChange(this);
}

void TRxGIFAnimator::NotifyFrameChanged()
{
    if (OnFrameChanged)
        OnFrameChanged(this);
}

void TRxGIFAnimator::NotifyStart()
{
    if (OnStart)
        OnStart(this);
}

void TRxGIFAnimator::NotifyStop()
{
    if (OnStop)
        OnStop(this);
}

template <>
void ClassDescription<TRxGIFAnimator>::Describe(TClassTables& t)
{
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    // Matches the constructor, which turns AutoSize on; change the two together.
    t.Property("AutoSize", &TControl::GetAutoSize, &TControl::SetAutoSize).Default(true);
    t.Property("Center", &TRxGIFAnimator::GetCenter, &TRxGIFAnimator::SetCenter).Default(false);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .NamedValues(ColorIdentMap));
    t.Property("Cursor", &TControl::GetCursor, &TControl::SetCursor).Default(crDefault).NamedValues(CursorIdentMap);
    t.Property("Image", &TRxGIFAnimator::GetImage, &TRxGIFAnimator::SetImage);
    // Listed after Image because SetFrameIndex ignores an index the current picture does not have.
    t.Property("FrameIndex", &TRxGIFAnimator::GetFrameIndex, &TRxGIFAnimator::SetFrameIndex).Default(0);
    t.Property("Loop", &TRxGIFAnimator::GetLoop, &TRxGIFAnimator::SetLoop).Default(true);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("Stretch", &TRxGIFAnimator::GetStretch, &TRxGIFAnimator::SetStretch).Default(false);
    t.Property("Transparent", &TRxGIFAnimator::GetTransparent, &TRxGIFAnimator::SetTransparent).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    // Animate last: a form description starts the animation once the picture is in place.
    t.Property("Animate", &TRxGIFAnimator::GetAnimate, &TRxGIFAnimator::SetAnimate).Default(false);
    t.Field("OnChange", &TRxGIFAnimator::OnChange);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnFrameChanged", &TRxGIFAnimator::OnFrameChanged);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnStart", &TRxGIFAnimator::OnStart);
    t.Field("OnStop", &TRxGIFAnimator::OnStop);
}
IMPLEMENT_CLASS(TRxGIFAnimator)

void RegisterAnimatorClasses()
{
    RegisterClasses({ClassOf<TRxTimer>(), ClassOf<TRxGIFAnimator>()});
}

// Takes out the same classes that RegisterAnimatorClasses puts in; the two lists must stay in
// step.
void UnregisterAnimatorClasses()
{
    UnRegisterClasses({ClassOf<TRxTimer>(), ClassOf<TRxGIFAnimator>()});
}
