/*
 * Draws the tab control's images, either upright or turned by the rotation angle. Changing the
 * list or the angle, or a notification from the list, leads to Changed(), which rebuilds the cache
 * as blank bitmaps and then fires OnChange. Draw fills a cache element when it is first needed and
 * reuses it while background and enabled state stay the same.
 */
#include "controls/pagecontrol/pc_image_list.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/free_notificator.h"
#include "controls/pagecontrol/pc_strings.h"
#include "controls/pagecontrol/tab_control.h"
#include "controls/pagecontrol/tab_painter.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"

TcxPCImageList::TcxPCImageList(TcxCustomTabControl* parent)
    : FBaseImageChangeLink(std::make_unique<TChangeLink>()),
      FFreeNotificator(std::make_unique<TcxFreeNotificator>(nullptr)),
      FParent(parent)
{
    FBaseImageChangeLink->OnChange = TNotifyEvent(this, &TcxPCImageList::BaseImagesChanged);
    FFreeNotificator->OnFreeNotification = TcxFreeNotificationEvent(this, &TcxPCImageList::BaseImagesFreed);
}

TcxPCImageList::~TcxPCImageList()
{
    // The image list is only linked, so both registrations must be undone here, or it could later
    // call into a destroyed object.
    if (FBaseImages != nullptr) {
        FBaseImages->UnRegisterChanges(FBaseImageChangeLink.get());
        FFreeNotificator->Unsubscribe(FBaseImages);
    }
}

void TcxPCImageList::SetBaseImages(TCustomImageList* value)
{
    if (value == FBaseImages)
        return;
    // The old list is detached while FBaseImages still points to it; afterwards its changes no
    // longer reach this cache.
    if (FBaseImages != nullptr) {
        FBaseImages->UnRegisterChanges(FBaseImageChangeLink.get());
        FFreeNotificator->Unsubscribe(FBaseImages);
    }
    FBaseImages = value;
    if (FBaseImages != nullptr) {
        FBaseImages->RegisterChanges(FBaseImageChangeLink.get());
        FFreeNotificator->Subscribe(FBaseImages);
    }
    Changed();
}

// The list is being destroyed: it is left alone and forgotten.
void TcxPCImageList::BaseImagesFreed(TComponent* component)
{
    if (component != FBaseImages)
        return;
    // Cleared before Changed(), which would otherwise ask the dying list for its count.
    FBaseImages = nullptr;
    Changed();
}

void TcxPCImageList::SetRotationAngle(int angle)
{
    FImageRotationAngle = angle;
    Changed();
}

void TcxPCImageList::Changed()
{
    // Only blank elements are made here, one per image and only for a nonzero angle; their Valid
    // flag starts false, so the drawing cost falls on the first Draw of each image.
    FRotatedImages.clear();
    if (FImageRotationAngle != 0 && FBaseImages != nullptr && FBaseImages->GetCount() > 0) {
        FRotatedImages.resize(FBaseImages->GetCount());
        for (RotatedImage& element : FRotatedImages) {
            element.Bitmap = std::make_unique<TBitmap>();
            element.Bitmap->SetPixelFormat(pf32bit);
        }
    }
    if (OnChange)
        OnChange(nullptr);
}

TSize TcxPCImageList::GetImageSize() const
{
    if (FBaseImages == nullptr || FBaseImages->GetWidth() <= 0 || FBaseImages->GetHeight() <= 0)
        return {0, 0};
    return {FBaseImages->GetWidth(), FBaseImages->GetHeight()};
}

TSize TcxPCImageList::GetRotatedImageSize() const
{
    const TSize size = GetImageSize();
    // Any nonzero angle swaps the sides: 16 by 24 becomes 24 by 16.
    return FImageRotationAngle != 0 ? TSize{size.cy, size.cx} : size;
}

void TcxPCImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled, TColor background)
{
    if (FBaseImages == nullptr || FBaseImages->GetCount() == 0)
        RaisePCError("TcxPCImageList", "Draw", scxPCNoBaseImages);
    const int count = FBaseImages->GetCount();
    // With 3 images, index 3 is rejected and the error carries 3 and the highest valid index, 2.
    if (index < 0 || index >= count)
        RaisePCError("TcxPCImageList", "Draw", scxPCImageListIndexError, {index, count - 1});
    const TSize size = GetImageSize();
    const bool native = FParent->GetPainter() != nullptr && FParent->GetPainter()->IsNativePainter();
    if (FImageRotationAngle != 0 && index < int(FRotatedImages.size())) {
        RotatedImage& element = FRotatedImages[index];
        // Each image has a single slot, so drawing it alternately enabled and disabled renders it
        // again every time.
        if (!element.Valid || element.Background != background || element.Enabled != enabled) {
            element.Background = background;
            element.Enabled = enabled;
            // The size is the unrotated one, because the image is drawn upright over the prepared
            // background and the whole bitmap is turned afterwards.
            FParent->PrepareTabBitmap(element.Bitmap.get(), FParent->GetCxCanvas(), size, background);
            if (native)
                element.Bitmap->SetTransparent(true);
            if (OnPrepareBitmap)
                OnPrepareBitmap(element.Bitmap.get());
            FBaseImages->Draw(element.Bitmap->GetCanvas(), 0, 0, index, enabled);
            TcxCanvas rotator(element.Bitmap->GetCanvas());
            rotator.RotateBitmap(element.Bitmap.get(), FImageRotationAngle, false);
            element.Valid = true;
            ++FRenderCount;
        }
        canvas->Draw(x, y, element.Bitmap.get());
        return;
    }
    // A native painter gets the upright image straight on the canvas, so neither the background
    // colour nor OnPrepareBitmap plays a part.
    if (native) {
        FBaseImages->Draw(canvas, x, y, index, enabled);
        return;
    }
    // Otherwise background and image are composed in a temporary bitmap, which is not cached and
    // does not count in FRenderCount.
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    FParent->PrepareTabBitmap(&bitmap, FParent->GetCxCanvas(), size, background);
    if (OnPrepareBitmap)
        OnPrepareBitmap(&bitmap);
    FBaseImages->Draw(bitmap.GetCanvas(), 0, 0, index, enabled);
    canvas->Draw(x, y, &bitmap);
}
