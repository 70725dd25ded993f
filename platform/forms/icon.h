#pragma once

#include "platform/forms/graphic.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <memory>
#include <vector>

struct IcoImage;
class TBitmap;

// An icon picture: one image of an icon file, drawn through its mask (or its alpha channel) so
// what lies under the transparent pixels keeps showing. A loaded file is kept as it was read, so
// saving writes every size it held; an icon made from a handle saves that one image.
class TIcon : public TGraphic
{
    DECLARE_CLASS(TIcon, TGraphic)

public:
    TIcon() = default;
    ~TIcon() override;

    void Assign(TPersistent* source) override;
    void Draw(TCanvas* canvas, const TRect& rect) override;

    bool GetEmpty() const override { return FHandle == nullptr; }
    Integer GetWidth() const override { return FHandle ? FWidth : FRequestedWidth; }
    Integer GetHeight() const override { return FHandle ? FHeight : FRequestedHeight; }
    // Before an icon is loaded, the size asks for the file's image of that size; afterwards it
    // cannot change: EInvalidGraphicOperation "Cannot change the size of an icon".
    void SetWidth(Integer value) override;
    void SetHeight(Integer value) override;
    bool GetTransparent() const override { return true; }

    HICON GetHandle() const { return FHandle; }
    // Takes over the handle (the icon destroys it).
    void SetHandle(HICON value);
    HICON ReleaseHandle();

    // Raises EInvalidGraphic "Icon image is not valid" for bytes it cannot read.
    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;

private:
    void Clear();

    HICON FHandle = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    int FRequestedWidth = 0;
    int FRequestedHeight = 0;
    std::vector<std::uint8_t> FData; // the file as read; empty for an icon made from a handle
    // The picture of an icon with an alpha channel, premultiplied; nullptr for any other.
    std::unique_ptr<TBitmap> FAlphaPicture;
};

// A handle in the window manager's icon table for an image of an icon file; raises EInvalidGraphic
// when it cannot be made. An alpha channel becomes a mask of its fully transparent pixels.
HICON CreateIconFromImage(const IcoImage& image, bool isIcon);
