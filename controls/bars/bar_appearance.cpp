/*
 * Turns the bar manager's style, colour, font and image settings into the painter, brushes, fonts
 * and glyph size the bars draw with. A style or look-and-feel change resolves to a painter class,
 * replaces the painter and then lays out and repaints the dock sites and bar windows. A colour
 * refresh rebuilds the cached colours and brushes first and only then repaints, without a new
 * layout. Font changes pass through UpdateFonts, which derives the bar and small caption fonts
 * from FFont and the system metrics before it calls the font handlers. FUpdatingSystemFont is the
 * shared flag that tells the manager's own font writes from outside ones.
 */
#include "controls/bars/bar_appearance.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/palette.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"
#include "platform/rtl/numbers.h"

#include <algorithm>

template <> void ClassDescription<TdxBarImageOptions>::Describe(TClassTables& t)
{
    using O = TdxBarImageOptions;
    t.Property("Images", &O::GetImages, &O::SetImages);
    t.Property("LargeImages", &O::GetLargeImages, &O::SetLargeImages);
    t.Property("HotImages", &O::GetHotImages, &O::SetHotImages);
    t.Property("DisabledImages", &O::GetDisabledImages, &O::SetDisabledImages);
    t.Property("DisabledLargeImages", &O::GetDisabledLargeImages, &O::SetDisabledLargeImages);
    t.Field("ImageListBkColor", &O::ImageListBkColor).Default(TColor(0xFF00FF));
    // Bound to the setter rather than the field, because a write must also recompute the glyph
    // size; the options bound as plain fields have no such side effect.
    t.Property("LargeIcons", &O::GetLargeIcons, &O::SetLargeIcons).Default(false);
    t.Field("MakeDisabledImagesFaded", &O::MakeDisabledImagesFaded).Default(false);
    t.Field("SmoothGlyphs", &O::SmoothGlyphs).Default(false);
    t.Field("StretchGlyphs", &O::StretchGlyphs).Default(true);
    t.Property("UseLargeImagesForLargeIcons", &O::GetUseLargeImagesForLargeIcons, &O::SetUseLargeImagesForLargeIcons)
        .Default(false);
    t.Field("UseLeftBottomPixelAsTransparent", &O::UseLeftBottomPixelAsTransparent).Default(true);
}
IMPLEMENT_CLASS(TdxBarImageOptions)

template <> void ClassDescription<TdxBarBackgrounds>::Describe(TClassTables& t)
{
    t.Property("Bar", &TdxBarBackgrounds::GetBar, &TdxBarBackgrounds::SetBar);
    t.Property("SubMenu", &TdxBarBackgrounds::GetSubMenu, &TdxBarBackgrounds::SetSubMenu);
}
IMPLEMENT_CLASS(TdxBarBackgrounds)


// --- Image options and backgrounds ------------------------------------------------------------

TPersistent* TdxBarImageOptions::GetOwner()
{
    return FBarManager;
}

// A source of another class, or null, fails the cast and is left to the base class. The order of
// the setters does not matter for the glyph size: each one that affects it recomputes it from the
// current fields, so the last call leaves it matching all of them.
void TdxBarImageOptions::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxBarImageOptions*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    SetDisabledImages(other->FDisabledImages);
    SetDisabledLargeImages(other->FDisabledLargeImages);
    SetHotImages(other->FHotImages);
    SetImages(other->FImages);
    SetLargeImages(other->FLargeImages);
    ImageListBkColor = other->ImageListBkColor;
    SetLargeIcons(other->FLargeIcons);
    MakeDisabledImagesFaded = other->MakeDisabledImagesFaded;
    SmoothGlyphs = other->SmoothGlyphs;
    StretchGlyphs = other->StretchGlyphs;
    SetUseLargeImagesForLargeIcons(other->FUseLargeImagesForLargeIcons);
    UseLeftBottomPixelAsTransparent = other->UseLeftBottomPixelAsTransparent;
}

void TdxBarImageOptions::SetLargeIcons(bool value)
{
    FLargeIcons = value;
    UpdateGlyphSize();
}

void TdxBarImageOptions::SetUseLargeImagesForLargeIcons(bool value)
{
    FUseLargeImagesForLargeIcons = value;
    UpdateGlyphSize();
}

void TdxBarImageOptions::SetLargeImages(TCustomImageList* value)
{
    FLargeImages = value;
    // Asks the list to notify the manager when it is destroyed, since only the bare pointer is
    // kept here. ImageListRemoved is the step that then clears it.
    if (value != nullptr && FBarManager != nullptr)
        value->FreeNotification(FBarManager);
    UpdateGlyphSize();
}

// Gives 16 for small icons and 32 for large ones, unless large images are both requested and
// assigned: a 48-pixel-wide list then gives 48. Only the width is read, so glyphs count as square.
// It must run again after a change to any of the three fields it reads.
void TdxBarImageOptions::UpdateGlyphSize()
{
    if (!FLargeIcons)
        FGlyphSize = 16;
    else if (FUseLargeImagesForLargeIcons && FLargeImages != nullptr)
        FGlyphSize = FLargeImages->GetWidth();
    else
        FGlyphSize = 32;
}

void TdxBarImageOptions::ImageListRemoved(TCustomImageList* list)
{
    // One list may fill several slots, so the loop goes on after a match. Losing the large images
    // can change the glyph size back to 32, hence the update afterwards.
    for (TCustomImageList** slot : {&FImages, &FLargeImages, &FHotImages, &FDisabledImages, &FDisabledLargeImages})
        if (*slot == list)
            *slot = nullptr;
    UpdateGlyphSize();
}

TdxBarBackgrounds::TdxBarBackgrounds(TdxBarManager* manager)
    : FBarManager(manager), FBar(std::make_unique<TBitmap>()), FSubMenu(std::make_unique<TBitmap>())
{
}

TdxBarBackgrounds::~TdxBarBackgrounds() = default;

TPersistent* TdxBarBackgrounds::GetOwner()
{
    return FBarManager;
}

void TdxBarBackgrounds::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TdxBarBackgrounds*>(source)) {
        SetBar(other->FBar.get());
        SetSubMenu(other->FSubMenu.get());
        return;
    }
    TPersistent::Assign(source);
}

// Copies into the bitmap owned here, so the caller keeps its own. The manager must be set, as its
// painter is rebuilt and its bars are laid out again.
void TdxBarBackgrounds::SetBar(TBitmap* value)
{
    FBar->Assign(value);
    FBarManager->RefreshStyle();
}

void TdxBarBackgrounds::SetSubMenu(TBitmap* value)
{
    FSubMenu->Assign(value);
}

// --- Painter classes and fonts ----------------------------------------------------------------

TClass PainterClassOfStyle(TdxBarManagerStyle paintStyle)
{
    switch (paintStyle) {
    case bmsEnhanced: return ClassOf<TdxBarEnhancedPainter>();
    case bmsFlat: return ClassOf<TdxBarFlatPainter>();
    case bmsXP: return ClassOf<TdxBarXPPainter>();
    case bmsOffice11: return ClassOf<TdxBarOffice11Painter>();
    // Takes bmsStandard and also bmsUseLookAndFeel, which callers are expected to have resolved
    // first, as GetPaintStyle does.
    default: return ClassOf<TdxBarStandardPainter>();
    }
}

// Negative heights measure the character size, so a larger font has a lower number. The result is
// never above -11: -8 becomes -11, -13 stays, and zero or a positive height becomes -11 too.
Integer ClampBarFontHeight(Integer height)
{
    return height >= -10 ? -11 : height;
}

TColor ThemedBarFillColor()
{
    constexpr int kFillColor = 3802;
    COLORREF color = 0;
    if (AreVisualStylesAvailable(ThemeTypeBit(totToolBar)))
        if (HTHEME theme = GetThemeHandle(totToolBar); theme != nullptr && GetThemeColor(theme, 0, 0, kFillColor, color) == S_OK)
            return TColor(color);
    // A theme that cannot answer gets the face colour the bars use everywhere else.
    return clBtnFace;
}

void TdxBarManager::SetStyle(TdxBarManagerStyle value)
{
    if (FStyle != value) {
        FStyle = value;
        RefreshStyle();
    }
}

// An explicit style wins over the look and feel. Native style counts only while visual styles are
// available; otherwise the look-and-feel kind decides, with every kind not listed drawn as
// bmsOffice11.
TdxBarManagerStyle TdxBarManager::GetEffectiveStyle() const
{
    if (FStyle != bmsUseLookAndFeel)
        return FStyle;
    if (FLookAndFeel->GetNativeStyle() && AreVisualStylesAvailable())
        return bmsXP;
    switch (FLookAndFeel->GetKind()) {
    case lfFlat: return bmsEnhanced;
    case lfStandard: return bmsStandard;
    case lfUltraFlat: return bmsFlat;
    default: return bmsOffice11;
    }
}

TdxBarManagerStyle TdxBarManager::GetPaintStyle() const
{
    const TdxBarManagerStyle style = GetEffectiveStyle();
    // Matters for an explicitly chosen bmsXP, which GetEffectiveStyle returns without checking for
    // themes.
    return style == bmsXP && !AreVisualStylesAvailable() ? bmsEnhanced : style;
}

TClass TdxBarManager::GetPainterClass() const
{
    return PainterClassOfStyle(GetPaintStyle());
}

// The class of the painter now in use, null before the first CreatePainter. GetPainterClass
// instead computes the class the settings call for, so the two can differ until the painter is
// recreated.
TClass TdxBarManager::GetCurrentPainterClass() const
{
    return FPainter != nullptr ? FPainter->ClassType() : nullptr;
}

void TdxBarManager::CreatePainter()
{
    FPainter = ClassInstanceAs<TdxBarPainter>(GetPainterClass());
}

void TdxBarManager::RefreshStyle()
{
    // The painter has to be replaced before the windows refresh, or they would be laid out and
    // drawn with the old one.
    CreatePainter();
    RepaintBarWindows(true);
}

// With frameChanged set, docks and bars are laid out again; without it they are only marked for
// painting, which is enough when just colours changed.
void TdxBarManager::RepaintBarWindows(bool frameChanged)
{
    for (TdxDockControl* site : AllDockControls()) {
        if (frameChanged)
            site->UpdateDock();
        site->Invalidate();
    }
    for (Integer i = 0; FBars != nullptr && i < FBars->GetCount(); ++i) {
        TdxBarControl* window = FBars->GetBar(i)->GetBarControl();
        // Bars without a window handle are skipped; asking for Handle() would create the window
        // merely to repaint it.
        if (window == nullptr || !window->HandleAllocated())
            continue;
        if (frameChanged)
            window->RefreshBar();
        else
            RedrawWindow(window->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
}

void TdxBarManager::RefreshColors()
{
    // Maps a colour to the nearest one the screen can show, or keeps it as it is when no screen DC
    // is available.
    auto nearest = [](COLORREF color) {
        HDC dc = GetDC(nullptr);
        const COLORREF result = dc != nullptr ? GetNearestColor(dc, color) : color;
        if (dc != nullptr)
            ReleaseDC(nullptr, dc);
        return TColor(result);
    };
    const COLORREF shadow = ColorToRGB(clBtnShadow);
    const COLORREF face = ColorToRGB(clBtnFace);
    auto scaled = [](COLORREF c, auto f) { return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c))); };
    // Each channel drops to 80 %, truncated: 128 gives 102.
    FFlatColors[0] = nearest(scaled(shadow, [](int c) { return c * 8 / 10; }));
    // 16 % of the distance to white, rounded to nearest (212, 208, 200 gives 219, 216, 209).
    FFlatColors[1] = nearest(scaled(face, [](int c) { return std::min(255, c + MulDiv(255 - c, 16, 100)); }));
    // A black or white face makes the mixes the highlight colour, a system-colour value: it is
    // turned into its RGB before the screen mapping.
    FFlatColors[2] = nearest(ColorToRGB(MixSystemColors(11, 9, 73)));
    FFlatColors[3] = nearest(ColorToRGB(MixSystemColors(14, 44, 40)));
    FFlatColors[4] = nearest(ColorToRGB(MixSystemColors(-2, 30, 72)));
    for (Integer i = 0; i < 5; ++i) {
        // The manager owns these brushes and deletes the old ones here, so a handle from
        // GetFlatBrush must not be kept across a colour refresh, nor deleted by its receiver.
        if (FFlatBrushes[i] != nullptr)
            DeleteObject(FFlatBrushes[i]);
        FFlatBrushes[i] = CreateSolidBrush(ColorToRGB(FFlatColors[i]));
    }
    FThemedBarColor = ThemedBarFillColor();
    if (FThemedBarBrush != nullptr)
        DeleteObject(FThemedBarBrush);
    FThemedBarBrush = CreateSolidBrush(ColorToRGB(FThemedBarColor));
    // The reference is taken once per manager; later refreshes only update the colours, so
    // references do not pile up.
    if (!FHasOffice11Ref) {
        AddOffice11ColorsRef();
        FHasOffice11Ref = true;
    } else {
        UpdateOffice11Colors();
    }
    RepaintBarWindows(false);
}

TColor TdxBarManager::GetFlatBrushColor(Integer index) const
{
    return index >= 0 && index < 5 ? FFlatColors[index] : clNone;
}

HBRUSH TdxBarManager::GetFlatBrush(Integer index) const
{
    return index >= 0 && index < 5 ? FFlatBrushes[index] : nullptr;
}

void TdxBarManager::SetFont(TFont* value)
{
    FFont->Assign(value);
}

void TdxBarManager::SetUseSystemFont(bool value)
{
    if (FUseSystemFont == value)
        return;
    FUseSystemFont = value;
    if (value)
        UpdateSystemFont();
}

void TdxBarManager::SetScaled(bool value)
{
    if (FScaled == value)
        return;
    FScaled = value;
    UpdateFonts();
}

void TdxBarManager::UpdateSystemFont()
{
    NONCLIENTMETRICS metrics;
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return;
    // Setting the name or height can fire the font's change event. The flag keeps FontChanged from
    // taking that for a custom font and clearing FUseSystemFont, and keeps UpdateFonts from
    // calling back into this method.
    FUpdatingSystemFont = true;
    if (FUseSystemFont) {
        FFont->SetName(metrics.lfMenuFont.lfFaceName);
        FFont->SetHeight(metrics.lfMenuFont.lfHeight);
    } else if (FScaled) {
        // A scaled custom font keeps its own face and takes only the system menu font's height.
        FFont->SetHeight(metrics.lfMenuFont.lfHeight);
    }
    FUpdatingSystemFont = false;
}

void TdxBarManager::FontChanged(TObject*)
{
    // A change from outside makes the font a custom one, so it stops following the system font.
    if (!FUpdatingSystemFont)
        FUseSystemFont = false;
    UpdateFonts();
}

void TdxBarManager::UpdateFonts()
{
    if (FScaled && !FUpdatingSystemFont) {
        // The event is detached while the height is adjusted; otherwise the change would run
        // UpdateFonts again inside this call and notify the handlers twice.
        const TNotifyEvent saved = FFont->OnChange;
        FFont->OnChange = nullptr;
        UpdateSystemFont();
        FFont->OnChange = saved;
    }
    FBarFont->Assign(FFont.get());
    if (FScaled) {
        LOGFONT iconTitle{};
        if (SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof iconTitle, &iconTitle, 0))
            FBarFont->SetHeight(ClampBarFontHeight(iconTitle.lfHeight));
    }
    NONCLIENTMETRICS metrics;
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        FSmallCaptionFont->SetName(metrics.lfSmCaptionFont.lfFaceName);
        FSmallCaptionFont->SetHeight(metrics.lfSmCaptionFont.lfHeight);
        // With a custom font the small caption takes its face and a clamped system height, so -9
        // becomes -11; with the system font -9 would stay.
        if (!FUseSystemFont) {
            FSmallCaptionFont->SetName(FFont->GetName());
            FSmallCaptionFont->SetHeight(ClampBarFontHeight(metrics.lfSmCaptionFont.lfHeight));
        }
    }
    // Called last, so that handlers find all the derived fonts up to date.
    FFontChangedHandlers.CallHandlers(this, nullptr);
}

void TdxBarManager::SetImageOptions(TdxBarImageOptions* value)
{
    FImageOptions->Assign(value);
}

void TdxBarManager::SetBackgrounds(TdxBarBackgrounds* value)
{
    FBackgrounds->Assign(value);
}

Integer TdxBarManager::GetGlyphSize() const
{
    return FImageOptions->GetGlyphSize();
}

void TdxBarManager::LookAndFeelChanged(TcxLookAndFeel*, unsigned)
{
    // During destruction the painter and bar windows must not be rebuilt.
    if (!IsDestroying())
        RefreshStyle();
}

void TdxBarManager::SetLookAndFeel(TcxLookAndFeel* value)
{
    FLookAndFeel->Assign(value);
}
