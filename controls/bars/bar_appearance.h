#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/classes/persistent.h"
#include "platform/forms/colors.h"
#include "platform/gdi/gdi_handles.h"
#include "controls/bars/bar_painter.h"
#include "platform/rtl/class_tables.h"

#include <memory>

class TBitmap;
class TCustomImageList;

// The manager's image lists and glyph options.
class TdxBarImageOptions : public TPersistent
{
    DECLARE_CLASS(TdxBarImageOptions, TPersistent)

public:
    explicit TdxBarImageOptions(TdxBarManager* manager) : FBarManager(manager) {}
    TPersistent* GetOwner() override;
    void Assign(TPersistent* source) override;

    TColor ImageListBkColor = 0xFF00FF;
    bool MakeDisabledImagesFaded = false;
    bool SmoothGlyphs = false;
    bool StretchGlyphs = true;
    bool UseLeftBottomPixelAsTransparent = true;
    bool GetLargeIcons() const { return FLargeIcons; }
    void SetLargeIcons(bool value);
    bool GetUseLargeImagesForLargeIcons() const { return FUseLargeImagesForLargeIcons; }
    void SetUseLargeImagesForLargeIcons(bool value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value) { FImages = value; }
    TCustomImageList* GetLargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* value);
    TCustomImageList* GetHotImages() const { return FHotImages; }
    void SetHotImages(TCustomImageList* value) { FHotImages = value; }
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* value) { FDisabledImages = value; }
    TCustomImageList* GetDisabledLargeImages() const { return FDisabledLargeImages; }
    void SetDisabledLargeImages(TCustomImageList* value) { FDisabledLargeImages = value; }
    // 16; with LargeIcons the large list's width when it is used, else 32.
    Integer GetGlyphSize() const { return FGlyphSize; }
    // Clears every reference to a list being freed.
    void ImageListRemoved(TCustomImageList* list);

private:
    void UpdateGlyphSize();

    TdxBarManager* FBarManager;  // link; the manager owns the options
    bool FLargeIcons = false;
    bool FUseLargeImagesForLargeIcons = false;
    TCustomImageList* FImages = nullptr;             // links; the manager hears of their removal
    TCustomImageList* FLargeImages = nullptr;
    TCustomImageList* FHotImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    TCustomImageList* FDisabledLargeImages = nullptr;
    Integer FGlyphSize = 16;
};

// Bitmaps tiled behind toolbars and menus.
class TdxBarBackgrounds : public TPersistent
{
    DECLARE_CLASS(TdxBarBackgrounds, TPersistent)

public:
    explicit TdxBarBackgrounds(TdxBarManager* manager);
    ~TdxBarBackgrounds() override;
    TPersistent* GetOwner() override;
    void Assign(TPersistent* source) override;
    TBitmap* GetBar() const { return FBar.get(); }
    void SetBar(TBitmap* value);
    TBitmap* GetSubMenu() const { return FSubMenu.get(); }
    void SetSubMenu(TBitmap* value);

private:
    TdxBarManager* FBarManager;  // link; the manager owns the backgrounds
    std::unique_ptr<TBitmap> FBar, FSubMenu;
};

// The painter class a paint style maps to.
TClass PainterClassOfStyle(TdxBarManagerStyle paintStyle);
// The bar-window font height from the icon-title font: -10 or more becomes -11.
Integer ClampBarFontHeight(Integer height);
// The themed bar fill colour; clBtnFace when the theme cannot answer.
TColor ThemedBarFillColor();
