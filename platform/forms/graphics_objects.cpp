/*
 * Keeps the descriptions of a canvas's font, pen and brush and turns each into a GDI handle on
 * demand. A setter stores its value and calls Changed, which deletes the current handle or sets it
 * aside, tells OnChange and retries deletions that failed earlier. The next GetHandle makes a
 * handle from the description or, for fonts and solid brushes, takes the one set aside back.
 * SetHandle runs the other way: it reads the description out of the given handle, calls Changed
 * and then adopts the handle. A font's colour and a pen's mode are not in the handle, so their
 * setters just notify.
 */
#include "platform/forms/graphics_objects.h"

#include "platform/classes/class_cast.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/stock_objects.h"
#include "platform/rtl/numbers.h"

#include <algorithm>
#include <cstring>

// Entry n names value n of the enum in the header, so the two lists must change together and in
// the same order.
const TEnumInfo FontStyleInfo{{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
const TEnumInfo FontPitchInfo{{"fpDefault", "fpVariable", "fpFixed"}};
const TEnumInfo PenStyleInfo{
    {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};
const TEnumInfo PenModeInfo{{"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                             "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge",
                             "pmMask", "pmNotMask", "pmXor", "pmNotXor"}};
const TEnumInfo BrushStyleInfo{{"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                "bsBDiagonal", "bsCross", "bsDiagCross"}};

// ---- TGraphicsObject

TGraphicsObject::~TGraphicsObject()
{
    FreeHandle();
    if (FKeptHandle != nullptr)
        DiscardHandle(FKeptHandle);
    DeletePending();
}

void TGraphicsObject::FreeHandle()
{
    if (FHandle == nullptr)
        return;
    DiscardHandle(FHandle);
    FHandle = nullptr;
}

void TGraphicsObject::DiscardHandle(HGDIOBJ handle)
{
    // DeleteObject can also fail because the object is already gone; only a handle FindGdiObject
    // still knows is worth another try later.
    if (!DeleteObject(handle) && FindGdiObject(handle) != nullptr)
        FPendingDeletes.push_back(handle);
}

void TGraphicsObject::DeletePending()
{
    std::erase_if(FPendingDeletes,
                  [](HGDIOBJ handle) { return FindGdiObject(handle) == nullptr || DeleteObject(handle); });
}

bool TGraphicsObject::TakeKeptHandle()
{
    if (FKeptHandle == nullptr || !HandleFits(FKeptHandle))
        return false;
    // Ownership moves to FHandle and the kept slot is emptied, so the handle is not deleted twice.
    // FHandle must be null on entry, because it is overwritten without being freed.
    FHandle = FKeptHandle;
    FKeptHandle = nullptr;
    return true;
}

// Runs after Changed, with the description already read from value. Either slot may hold value
// itself, so it is not discarded as FHandle and is forgotten as FKeptHandle. FKeepHandle goes
// false because the description may not be able to make an equal handle again; the next change
// then discards it.
void TGraphicsObject::TakeOverHandle(HGDIOBJ value)
{
    // Changed may have taken the kept handle back for the description read from `value`.
    if (FHandle != nullptr && FHandle != value)
        DiscardHandle(FHandle);
    if (FKeptHandle == value)
        FKeptHandle = nullptr;
    FHandle = value;
    FKeepHandle = false;
}

void TGraphicsObject::Changed()
{
    // Take a brush that goes red, blue, red with its handle used each time. The first change keeps
    // the red handle and GetHandle makes a blue one beside it; the second takes red up again and
    // keeps blue. When there is no current handle, or it may not be kept, the kept one is left
    // alone for a later GetHandle.
    if (FHandle != nullptr && FKeepHandle) {
        // The handle just left is kept; the one kept before comes back if the change went back
        // to it, and is deleted otherwise.
        HGDIOBJ left = FHandle;
        FHandle = nullptr;
        if (!TakeKeptHandle() && FKeptHandle != nullptr)
            DiscardHandle(FKeptHandle);
        FKeptHandle = left;
    } else {
        FreeHandle();
    }
    if (OnChange)
        OnChange(this);
    // The owner's OnChange (a canvas) deselects the old handle, so it can go now.
    DeletePending();
}

// ---- TFont

void TFont::Assign(TPersistent* source)
{
    auto* font = ClassCast<TFont>(source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    if (font == this)
        return;
    // FPixelsPerInch stays the target's own. If the two differ, the height is worked out again
    // below: -16 at 96 is 12 points, which becomes -20 at 120. Writing the fields directly lets
    // Changed run once, with all of them in place.
    FName = font->FName;
    FHeight = font->FHeight;
    FStyle = font->FStyle;
    FColor = font->FColor;
    FCharset = font->FCharset;
    FPitch = font->FPitch;
    FOrientation = font->FOrientation;
    // A font of another resolution keeps its point size, not its pixels.
    if (font->FPixelsPerInch != FPixelsPerInch)
        FHeight = -MulDiv(font->GetSize(), FPixelsPerInch, 72);
    Changed();
}

LOGFONT TFont::LogFont() const
{
    LOGFONT log;
    log.lfHeight = FHeight;
    log.lfEscapement = FOrientation;
    log.lfOrientation = FOrientation;
    log.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    log.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
    log.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
    log.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
    log.lfCharSet = FCharset;
    log.lfOutPrecision = FOrientation != 0 ? OUT_TT_ONLY_PRECIS : OUT_DEFAULT_PRECIS;
    log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    log.lfQuality = DEFAULT_QUALITY;
    log.lfPitchAndFamily = FPitch == fpFixed      ? FIXED_PITCH
                           : FPitch == fpVariable ? VARIABLE_PITCH
                                                  : DEFAULT_PITCH;
    // The array holds LF_FACESIZE bytes including the terminator, so a longer name is cut.
    const std::size_t length = std::min<std::size_t>(FName.size(), LF_FACESIZE - 1);
    std::memcpy(log.lfFaceName, FName.data(), length);
    log.lfFaceName[length] = '\0';
    return log;
}

namespace
{
// Compares fields rather than raw memory: LogFont does not write the bytes of lfFaceName behind
// the terminator, so they must not count.
bool SameLogFont(const LOGFONT& a, const LOGFONT& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}
}

bool TFont::HandleFits(HGDIOBJ handle) const
{
    LOGFONT log;
    return GetObject(handle, sizeof(log), &log) == int(sizeof(log)) && SameLogFont(LogFont(), log);
}

HFONT TFont::GetHandle()
{
    if (FHandle == nullptr) {
        // A font changed and changed back before its next use finds its old handle here. One that
        // does not fit is discarded before the new handle is made.
        if (!TakeKeptHandle()) {
            // A font keeps one handle besides its own only until it makes another.
            if (FKeptHandle != nullptr)
                DiscardHandle(FKeptHandle);
            FKeptHandle = nullptr;
            const LOGFONT log = LogFont();
            FHandle = CreateFontIndirect(&log);
        }
        FKeepHandle = true;
    }
    return static_cast<HFONT>(FHandle);
}

void TFont::SetHandle(HFONT value)
{
    if (value == FHandle)
        return;
    LOGFONT log;
    // A null or unreadable handle leaves the description as it is; after null, the next GetHandle
    // makes a handle from it.
    if (value != nullptr && GetObject(value, sizeof(log), &log) == int(sizeof(log))) {
        FName = AnsiString(log.lfFaceName, strnlen(log.lfFaceName, LF_FACESIZE));
        FHeight = log.lfHeight;
        FStyle.Clear();
        // The description knows just bold or not: a weight of 600 is read as normal and 900 as
        // bold, for which LogFont would give 700.
        if (log.lfWeight >= FW_BOLD)
            FStyle.Include(fsBold);
        if (log.lfItalic)
            FStyle.Include(fsItalic);
        if (log.lfUnderline)
            FStyle.Include(fsUnderline);
        if (log.lfStrikeOut)
            FStyle.Include(fsStrikeOut);
        FCharset = log.lfCharSet;
        FOrientation = log.lfEscapement;
        const BYTE pitch = log.lfPitchAndFamily & 3;
        FPitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
    }
    Changed();
    TakeOverHandle(value);
}

void TFont::SetName(const TFontName& value)
{
    if (!value.empty())
        SetValue(FName, value);
}
void TFont::SetHeight(Integer value)
{
    SetValue(FHeight, value);
}
Integer TFont::GetSize() const
{
    // MulDiv rounds to the nearest, so sizes survive the trip through pixels: 10 points at 96 is a
    // height of -13, and 13 * 72 / 96 = 9.75 gives 10 again. A positive height comes out as a
    // negative size.
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}
void TFont::SetSize(Integer value)
{
    SetHeight(-MulDiv(value, FPixelsPerInch, 72));
}
void TFont::SetStyle(TFontStyles value)
{
    SetValue(FStyle, value);
}
void TFont::SetCharset(TFontCharset value)
{
    SetValue(FCharset, value);
}
void TFont::SetPitch(TFontPitch value)
{
    SetValue(FPitch, value);
}
void TFont::SetOrientation(Integer value)
{
    SetValue(FOrientation, value);
}

void TFont::SetColor(TColor value)
{
    // The colour is not part of the handle: only tell the owner.
    if (FColor == value)
        return;
    FColor = value;
    if (OnChange)
        OnChange(this);
}

// ---- TPen

int PenModeToRop2(TPenMode mode)
{
    // In the order of TPenMode, so the mode is the index: pmXor is 14 and picks R2_XORPEN. A value
    // outside the table is treated as pmCopy.
    static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                    R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                    R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                    R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    const int index = static_cast<int>(mode);
    return index >= 0 && index < 16 ? kRop2[index] : R2_COPYPEN;
}

void TPen::Assign(TPersistent* source)
{
    auto* pen = ClassCast<TPen>(source);
    if (!pen) {
        TPersistent::Assign(source);
        return;
    }
    if (pen == this)
        return;
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    FMode = pen->FMode;
    Changed();
}

HPEN TPen::GetHandle()
{
    if (FHandle == nullptr) {
        static constexpr int kStyles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                          PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        // FStyle is the index into the table. FKeepHandle stays false for pens, so a change back
        // to an earlier look makes a new handle.
        FHandle = CreatePen(kStyles[FStyle], FWidth, ColorToRGB(FColor));
    }
    return static_cast<HPEN>(FHandle);
}

void TPen::SetHandle(HPEN value)
{
    if (value == FHandle)
        return;
    LOGPEN log;
    if (value != nullptr && GetObject(value, sizeof(log), &log) == int(sizeof(log))) {
        FColor = TColor(log.lopnColor);
        FWidth = log.lopnWidth.X;
        // PS_SOLID to PS_INSIDEFRAME are 0 to 6 in the order of TPenStyle, so the number can be
        // cast; a higher one is read as solid. A LOGPEN has no mode, so FMode stays.
        const UINT style = log.lopnStyle & PS_STYLE_MASK;
        FStyle = style <= PS_INSIDEFRAME ? TPenStyle(style) : psSolid;
    }
    Changed();
    FHandle = value;
}

void TPen::SetColor(TColor value)
{
    if (FColor != value) {
        FColor = value;
        Changed();
    }
}
void TPen::SetWidth(Integer value)
{
    if (value >= 0 && FWidth != value) {
        FWidth = value;
        Changed();
    }
}
void TPen::SetStyle(TPenStyle value)
{
    if (FStyle != value) {
        FStyle = value;
        Changed();
    }
}
void TPen::SetMode(TPenMode value)
{
    if (FMode != value) {
        FMode = value;
        if (OnChange)
            OnChange(this);
    }
}

// ---- TBrush

TBrush::~TBrush() = default;

void TBrush::Assign(TPersistent* source)
{
    auto* brush = ClassCast<TBrush>(source);
    if (!brush) {
        TPersistent::Assign(source);
        return;
    }
    if (brush == this)
        return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    // Just the pointer is copied, so both brushes then refer to one bitmap that neither owns.
    FBitmap = brush->FBitmap;
    Changed();
}

namespace
{
bool IsSolid(TBrushStyle style, const TBitmap* bitmap)
{
    return style == bsSolid && (bitmap == nullptr || bitmap->Empty());
}
}

bool TBrush::HandleFits(HGDIOBJ handle) const
{
    // Only solid brushes are kept: they are all their colour, where a pattern brush holds pixels
    // its bitmap may have changed since.
    const BrushObject* brush = FindBrush(handle);
    // Colours are compared as RGB, so a system colour such as clWindow stops fitting its kept
    // handle once its RGB value changes.
    return brush != nullptr && brush->Log.lbStyle == BS_SOLID && IsSolid(FStyle, FBitmap) &&
           brush->Log.lbColor == (ColorToRGB(FColor) & 0x00FFFFFF);
}

HBRUSH TBrush::GetHandle()
{
    if (FHandle != nullptr)
        return static_cast<HBRUSH>(FHandle);
    // A brush keeps the handle it left even when it makes another: switching back takes it up.
    FKeepHandle = IsSolid(FStyle, FBitmap);
    // A non-empty bitmap wins over the style. Hatch codes run in the order of the brush styles:
    // bsCross is 6 and bsHorizontal 2, and the difference, 4, is HS_CROSS.
    if (FKeepHandle) {
        if (!TakeKeptHandle())
            FHandle = CreateSolidBrush(ColorToRGB(FColor));
    } else if (FBitmap != nullptr && !FBitmap->Empty())
        FHandle = CreatePatternBrush(FBitmap->GetHandle());
    else if (FStyle == bsClear)
        FHandle = GetStockObject(NULL_BRUSH);
    else
        FHandle = CreateHatchBrush(HS_HORIZONTAL + (FStyle - bsHorizontal), ColorToRGB(FColor));
    return static_cast<HBRUSH>(FHandle);
}

void TBrush::SetHandle(HBRUSH value)
{
    if (value == FHandle)
        return;
    LOGBRUSH log;
    if (value != nullptr && GetObject(value, sizeof(log), &log) == int(sizeof(log))) {
        FColor = TColor(log.lbColor);
        FBitmap = nullptr;
        if (log.lbStyle == BS_NULL)
            FStyle = bsClear;
        else if (log.lbStyle == BS_HATCHED && log.lbHatch <= std::uintptr_t(HS_DIAGCROSS))
            FStyle = TBrushStyle(bsHorizontal + int(log.lbHatch));
        else
            FStyle = bsSolid;
    }
    Changed();
    TakeOverHandle(value);
}

void TBrush::SetColor(TColor value)
{
    // A clear brush goes on even with an equal colour, since it has to turn solid. A bitmap stays
    // set and still decides what is painted.
    if (FColor == value && FStyle != bsClear)
        return;
    FColor = value;
    if (FStyle == bsClear)
        FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    // Setting a style also drops the bitmap, so an equal style does not end the call while there
    // is one: bsSolid set on a pattern brush makes it plain.
    if (FStyle == value && FBitmap == nullptr)
        return;
    FStyle = value;
    FBitmap = nullptr;
    Changed();
}

void TBrush::SetBitmap(TBitmap* value)
{
    // There is no test for the same pointer: setting a bitmap again after drawing on it makes the
    // next GetHandle build the pattern from its present pixels.
    FBitmap = value;
    Changed();
}

// ---- published properties

template <> void ClassDescription<TFont>::Describe(TClassTables& t)
{
    t.Property("Charset", &TFont::GetCharset, &TFont::SetCharset).Default(DEFAULT_CHARSET);
    t.Property("Color", &TFont::GetColor, &TFont::SetColor).NamedValues(ColorIdentMap).Default(clWindowText);
    t.Property("Height", &TFont::GetHeight, &TFont::SetHeight);
    t.Property("Name", &TFont::GetName, &TFont::SetName);
    t.Property("Orientation", &TFont::GetOrientation, &TFont::SetOrientation).Default(0);
    t.Property("Pitch", &TFont::GetPitch, &TFont::SetPitch, FontPitchInfo).Default(fpDefault);
    // Size writes the same field as Height, so it is marked as not stored; Height alone restores
    // the font.
    t.Property("Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
    t.Property("Style", &TFont::GetStyle, &TFont::SetStyle, FontStyleInfo).Default(TFontStyles{});
}

template <> void ClassDescription<TPen>::Describe(TClassTables& t)
{
    t.Property("Color", &TPen::GetColor, &TPen::SetColor).NamedValues(ColorIdentMap).Default(clBlack);
    t.Property("Mode", &TPen::GetMode, &TPen::SetMode, PenModeInfo).Default(pmCopy);
    t.Property("Style", &TPen::GetStyle, &TPen::SetStyle, PenStyleInfo).Default(psSolid);
    t.Property("Width", &TPen::GetWidth, &TPen::SetWidth).Default(1);
}

template <> void ClassDescription<TBrush>::Describe(TClassTables& t)
{
    t.Property("Bitmap", &TBrush::GetBitmap, &TBrush::SetBitmap).Stored(false);
    t.Property("Color", &TBrush::GetColor, &TBrush::SetColor).NamedValues(ColorIdentMap).Default(clWhite);
    t.Property("Style", &TBrush::GetStyle, &TBrush::SetStyle, BrushStyleInfo).Default(bsSolid);
}

IMPLEMENT_CLASS(TGraphicsObject)
IMPLEMENT_CLASS(TFont)
IMPLEMENT_CLASS(TPen)
IMPLEMENT_CLASS(TBrush)
