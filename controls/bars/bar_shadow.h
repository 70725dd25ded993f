#pragma once

#include "platform/forms/custom_control.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <array>
#include <memory>
#include <vector>

class TBitmap;
class TWinControl;
class TdxBarShadow;

// Part kinds and fade flags of a shadow part.
inline constexpr int kShadowPartBottom = 0;  // a horizontal band under a window
inline constexpr int kShadowPartSide = 1;    // a vertical band right of a window
inline constexpr unsigned char kShadowFadeLeft = 1;
inline constexpr unsigned char kShadowFadeRight = 2;
inline constexpr unsigned char kShadowFadeTop = 4;

// One laid-out part: what RecreateParts makes.
struct TdxBarShadowPartLayout
{
    int Kind = kShadowPartBottom;
    unsigned char FadeFlags = 0;
    TRect Bounds{};
    friend bool operator==(const TdxBarShadowPartLayout&, const TdxBarShadowPartLayout&) = default;
};

// The parts of a shadow for the owner's bounds and the rectangle of the item it drops from (both
// in screen coordinates; an empty parent rectangle for a window that drops from nothing), at
// thickness s. The parent and owner are exchanged first so that the parent is always the upper
// (or left) one. At most five parts; empty rectangles are left out.
std::vector<TdxBarShadowPartLayout> CalcBarShadowParts(TRect parent, TRect owner, int s);

// The alpha image of a part of size w x h at thickness s, top-down, one byte per pixel: the alpha
// falls by 15 a pixel from the edge that touches the window outward, and the faded ends are scaled
// down over an s x s square.
std::vector<BYTE> CalcBarShadowAlpha(int kind, unsigned char fadeFlags, int w, int h, int s);

// Whether shadows are layered windows (the layered-window call bound and more than 256 colours);
// they are 2-pixel opaque strips otherwise.
bool IsBarShadowLayered();
int BarShadowThickness();

// One small top-level window of a shadow. Mouse input passes through it. Where a compositor shows
// translucent windows it is a layered window showing its alpha image (black through the image's
// alpha); without one it is painted in the button-shadow colour.
class TdxBarShadowPart : public TCustomControl
{
    DECLARE_CLASS(TdxBarShadowPart, TCustomControl)
public:
    TdxBarShadowPart(TdxBarShadow* shadow, unsigned char fadeFlags, int kind);
    ~TdxBarShadowPart() override;

    void SetPartBounds(const TRect& r);
    void ShowPart();
    void HidePart();
    bool MayShow() const;
    int GetKind() const { return FKind; }
    unsigned char GetFadeFlags() const { return FFadeFlags; }
    TRect GetPartBounds() const { return FBounds; }
    // The alpha image as built at the last SetPartBounds (empty when the part may not show).
    const std::vector<BYTE>& GetAlpha() const { return FAlpha; }
    TBitmap* GetBitmap() const { return FBitmap.get(); }

    void WMNCHitTest(TMessage& message);

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;

private:
    void BuildImage();
    // Gives the layered window its premultiplied image.
    void PushImage();

    TdxBarShadow* FShadow;  // link; the shadow owns its parts
    unsigned char FFadeFlags;
    int FKind;
    bool FLayered = false;  // the window was made layered
    TRect FBounds{};
    std::vector<BYTE> FAlpha;
    std::unique_ptr<TBitmap> FBitmap;
};

// The drop shadow of one window: up to five parts along its right and bottom edges, joined with
// the item the window drops from. The owner lays it out after every move or resize.
class TdxBarShadow
{
public:
    explicit TdxBarShadow(TWinControl* owner);
    ~TdxBarShadow();
    TdxBarShadow(const TdxBarShadow&) = delete;
    TdxBarShadow& operator=(const TdxBarShadow&) = delete;

    void SetOwnerBounds(const TRect& parentRect, const TRect& ownerBounds);
    void RecreateParts();
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    // Lays the shadow out for the window and the button it opened from, and shows it.
    void Show(const TRect& ownerBounds, const TRect& parentRect = {});
    void Hide() { SetVisible(false); }

    TWinControl* GetOwner() const { return FOwner; }
    int GetPartCount() const;
    TdxBarShadowPart* GetPart(int index) const { return FParts[std::size_t(index)].get(); }

private:
    void FreeParts();

    TWinControl* FOwner;  // link; the casting window owns the shadow
    std::array<std::unique_ptr<TdxBarShadowPart>, 5> FParts;
    bool FVisible = false;
    TRect FParentRect{};
    TRect FOwnerBounds{};
};
