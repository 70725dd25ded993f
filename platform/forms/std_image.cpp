/*
 * Shows a picture inside a control that has no window of its own. Changes to the picture, and to
 * the settings that place it or make it transparent, come together in PictureChanged, which
 * resizes the control if asked, passes on transparency, updates the opaque flag and requests a
 * repaint. DestRect is the one place where the picture's position and scale are worked out, and
 * both Paint and UpdateOpacity rely on it. FDrawing links Paint with PictureChanged, so that a
 * change caused by drawing does not ask for another paint.
 */
#include "platform/forms/std_image.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>

// The picture is made in the initializer list, so it exists before its events are connected and
// before SetBounds runs.
TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>())
{
    FControlStyle.Include(csReplicatable);
    FPicture->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
    FPicture->OnProgress = TProgressEvent(this, &TImage::Progress);
    SetBounds(FLeft, FTop, 105, 105);
}

// The picture is destroyed after this body has run, as a member. Disconnecting its events first
// keeps it from calling into an image that is already being taken apart.
TImage::~TImage()
{
    FPicture->OnChange = nullptr;
    FPicture->OnProgress = nullptr;
}

TCanvas* TImage::GetCanvas()
{
    if (FPicture->GetGraphic() == nullptr) {
        // This local bitmap ends with the block, so the canvas is fetched below from the graphic
        // that the picture then holds, not from the local.
        TBitmap bitmap;
        bitmap.SetSize(GetWidth(), GetHeight());
        FPicture->SetGraphic(&bitmap);
    }
    auto* bitmap = dynamic_cast<TBitmap*>(FPicture->GetGraphic());
    if (bitmap == nullptr)
        throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bitmap->GetCanvas();
}

// Goes through PictureChanged and not just Invalidate, because moving the picture can also change
// whether it covers the whole control. The setters for stretch, proportion and transparency do the
// same for this reason.
void TImage::SetCenter(bool value)
{
    if (FCenter == value)
        return;
    FCenter = value;
    PictureChanged(this);
}

void TImage::SetStretch(bool value)
{
    if (FStretch == value)
        return;
    FStretch = value;
    PictureChanged(this);
}

void TImage::SetProportional(bool value)
{
    if (FProportional == value)
        return;
    FProportional = value;
    PictureChanged(this);
}

void TImage::SetTransparent(bool value)
{
    if (FTransparent == value)
        return;
    FTransparent = value;
    PictureChanged(this);
}

// Works out the size first and the position after it. Without Stretch or a shrinking Proportional,
// the picture keeps its own size. A proportional 200 by 100 picture in a 100 by 100 client area
// has an aspect of 2 and becomes 100 by 50; with Center it is then moved down by 25.
TRect TImage::DestRect()
{
    Integer w = FPicture->GetWidth();
    Integer h = FPicture->GetHeight();
    const TRect client = GetClientRect();
    const Integer cw = client.Width();
    const Integer ch = client.Height();
    // Proportional shrinks a picture too large for the control even without Stretch, but never
    // enlarges one that fits.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        // The test for positive sizes keeps the aspect from being divided by zero.
        if (FProportional && w > 0 && h > 0) {
            const double aspect = double(w) / double(h);
            // The longer side is fitted first, and if the other side then overflows, the fit is
            // redone from that one. For 200 by 100 in an area of 100 by 40, the width gives 100 by
            // 50, which is too high, so the height decides and the result is 80 by 40.
            if (w > h) {
                w = cw;
                h = Integer(double(cw) / aspect);
                if (h > ch) {
                    h = ch;
                    w = Integer(double(ch) * aspect);
                }
            } else {
                h = ch;
                w = Integer(double(ch) * aspect);
                if (w > cw) {
                    w = cw;
                    h = Integer(double(cw) / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect rect{0, 0, w, h};
    // The offset is negative for an unscaled picture larger than the area: a width of 150 in 100
    // gives -25, so both sides lose the same amount.
    if (FCenter)
        OffsetRect(rect, (cw - w) / 2, (ch - h) / 2);
    return rect;
}

void TImage::Paint()
{
    TCanvas* canvas = TGraphicControl::GetCanvas();
    // In the designer a dashed outline keeps an image without a picture visible; it is drawn
    // before the early return for that reason.
    if (FComponentState.Contains(csDesigning)) {
        canvas->GetPen()->SetStyle(psDash);
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->Rectangle(0, 0, GetWidth(), GetHeight());
    }
    TGraphic* graphic = FPicture->GetGraphic();
    if (graphic == nullptr || graphic->Empty())
        return;
    FDrawing = true;
    // The flag is cleared by a destructor, so it is reset even when drawing throws; left set, it
    // would stop PictureChanged from ever invalidating the control again.
    struct Reset
    {
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{FDrawing};
    canvas->StretchDraw(DestRect(), graphic);
}

// An empty picture leaves the proposed size as it is, so the control does not collapse to nothing.
bool TImage::CanAutoSize(Integer& newWidth, Integer& newHeight)
{
    if (FPicture->GetWidth() <= 0 || FPicture->GetHeight() <= 0)
        return true;
    newWidth = FPicture->GetWidth();
    newHeight = FPicture->GetHeight();
    return true;
}

void TImage::UpdateOpacity()
{
    // The control covers its area only with a picture that is not transparent and fills it.
    TGraphic* graphic = FPicture->GetGraphic();
    bool opaque = false;
    if (graphic != nullptr && !graphic->Empty() && !FTransparent) {
        const TRect dest = DestRect();
        // All four edges must reach the control's bounds. A 50 by 50 picture in a 105 by 105
        // control leaves its right and bottom parts uncovered, so the control is not opaque.
        opaque = dest.Left <= 0 && dest.Top <= 0 && dest.Right >= GetWidth() && dest.Bottom >= GetHeight();
    }
    if (opaque)
        FControlStyle.Include(csOpaque);
    else
        FControlStyle.Exclude(csOpaque);
}

// The steps depend on their order: the size is settled first, because UpdateOpacity compares the
// drawn rectangle with the control's current bounds.
void TImage::PictureChanged(TObject*)
{
    if (FAutoSize && FPicture->GetWidth() > 0 && FPicture->GetHeight() > 0)
        SetBounds(FLeft, FTop, FPicture->GetWidth(), FPicture->GetHeight());
    if (TGraphic* graphic = FPicture->GetGraphic()) {
        // A bitmap drawn on keeps its own transparency setting; other pictures take the image's.
        if (dynamic_cast<TBitmap*>(graphic) == nullptr || FTransparent)
            graphic->SetTransparent(FTransparent);
    }
    UpdateOpacity();
    if (!FDrawing)
        Invalidate();
}

// Repaint draws at once, where Invalidate would wait for a paint message that may not be handled
// until loading ends. The handler is called after the painting, with the sender passed on as it
// came.
void TImage::Progress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow, const TRect& rect,
                      const AnsiString& message)
{
    // Showing a picture while it loads: each part that is ready is painted at once.
    if (FIncrementalDisplay && redrawNow && Showing())
        Repaint();
    if (OnProgress)
        OnProgress(sender, stage, percentDone, redrawNow, rect, message);
}

template <>
void ClassDescription<TImage>::Describe(TClassTables& t)
{
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("AutoSize", &TControl::GetAutoSize, &TControl::SetAutoSize).Default(false);
    t.Property("Center", &TImage::GetCenter, &TImage::SetCenter).Default(false);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("IncrementalDisplay", &TImage::GetIncrementalDisplay, &TImage::SetIncrementalDisplay).Default(false);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("Picture", &TImage::GetPicture, &TImage::SetPicture);
    // As with Center and Stretch, the default repeats the starting value of the field in the
    // class, and the two have to be changed together.
    t.Property("Proportional", &TImage::GetProportional, &TImage::SetProportional).Default(false);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("Stretch", &TImage::GetStretch, &TImage::SetStretch).Default(false);
    t.Property("Transparent", &TImage::GetTransparent, &TImage::SetTransparent).Default(false);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnProgress", &TImage::OnProgress);
}
IMPLEMENT_CLASS(TImage)
