#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/object.h"

#include <memory>
#include <vector>

class TBitmap;
class TCanvas;
class TChangeLink;
class TCustomImageList;
class TcxCustomTabControl;
class TcxFreeNotificator;
class TComponent;

// The tab control's images, with a cache of the images turned for vertical text: each element is
// rendered once per background colour and enabled state.
class TcxPCImageList : public TObject
{
public:
    explicit TcxPCImageList(TcxCustomTabControl* parent);
    ~TcxPCImageList();
    TcxPCImageList(const TcxPCImageList&) = delete;
    TcxPCImageList& operator=(const TcxPCImageList&) = delete;

    TCustomImageList* GetBaseImages() const { return FBaseImages; }
    void SetBaseImages(TCustomImageList* value);
    int GetRotationAngle() const { return FImageRotationAngle; }
    void SetRotationAngle(int angle);
    void Changed();
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled, TColor background);
    TSize GetImageSize() const;
    TSize GetRotatedImageSize() const;
    // How many cached elements were rendered so far (for tests of the cache).
    int RenderCount() const { return FRenderCount; }

    TNotifyEvent OnChange;
    TDelegate<void(TBitmap*)> OnPrepareBitmap;

private:
    struct RotatedImage
    {
        TColor Background = clNone;
        bool Enabled = true;
        std::unique_ptr<TBitmap> Bitmap;
        bool Valid = false;
    };
    void BaseImagesChanged(TObject*) { Changed(); }
    void BaseImagesFreed(TComponent* component);

    std::unique_ptr<TChangeLink> FBaseImageChangeLink;
    TCustomImageList* FBaseImages = nullptr;  // link; cleared when the list is freed
    std::unique_ptr<TcxFreeNotificator> FFreeNotificator;
    int FImageRotationAngle = 0;
    TcxCustomTabControl* FParent;  // link
    std::vector<RotatedImage> FRotatedImages;
    int FRenderCount = 0;
};
