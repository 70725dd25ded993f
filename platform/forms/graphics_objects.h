#pragma once

#include "platform/classes/persistent.h"
#include "platform/forms/colors.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/windows_types.h"

#include <vector>

class TBitmap;

// The drawing tools of a canvas: a font, a pen and a brush. Each keeps its description and makes
// its GDI handle when first asked, and drops it when the description changes, so a canvas picks up
// the change on its next drawing call.
class TGraphicsObject : public TPersistent
{
    DECLARE_CLASS(TGraphicsObject, TPersistent)

public:
    TGraphicsObject() = default;
    ~TGraphicsObject() override;

    // Whether the handle exists now (asking Handle would make it).
    bool HandleAllocated() const { return FHandle != nullptr; }

    TNotifyEvent OnChange;

protected:
    // Drops the handle and tells OnChange. A handle still selected into some DC cannot be deleted
    // yet; it is kept and deleted on a later change or with the object.
    virtual void Changed();
    void FreeHandle();
    // Deletes a handle this object made, or keeps it to delete later while a DC has it selected.
    void DiscardHandle(HGDIOBJ handle);
    // Whether `handle` is what the description would make now (only asked of kept handles).
    virtual bool HandleFits(HGDIOBJ) const { return false; }
    // Takes the kept handle up as the handle if it fits the description; answers whether it did.
    bool TakeKeptHandle();
    // Makes `value`, a handle the caller gives, the object's own handle (SetHandle).
    void TakeOverHandle(HGDIOBJ value);
    HGDIOBJ FHandle = nullptr;
    // The handle made for the object as it was before the last change. A font changed and changed
    // back, as a canvas's font is for every object a report draws, takes it up again instead of
    // making another; a brush switched between two colours, as a paint switches its canvas's
    // brush, swaps its two handles. Only a handle the object made itself and can make again from
    // its description is kept (FKeepHandle); a handle a program got from the object stays valid
    // at least until the object has moved on from its description twice, or is freed.
    HGDIOBJ FKeptHandle = nullptr;
    bool FKeepHandle = false;

private:
    void DeletePending();
    std::vector<HGDIOBJ> FPendingDeletes;
};

enum TFontStyle
{
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};
using TFontStyles = TSet<TFontStyle>;

enum TFontPitch
{
    fpDefault,
    fpVariable,
    fpFixed
};

using TFontCharset = Byte;
using TFontName = AnsiString;

extern const TEnumInfo FontStyleInfo;
extern const TEnumInfo FontPitchInfo;

// The font of a canvas or a control. Height is in pixels (negative: character height, as the
// GDI takes it), Size in points; the two are tied by PixelsPerInch.
class TFont : public TGraphicsObject
{
    DECLARE_CLASS(TFont, TGraphicsObject)

public:
    TFont() = default;

    void Assign(TPersistent* source) override;

    HFONT GetHandle();
    // Takes over a font handle: the description is read back from it and the font owns it.
    void SetHandle(HFONT value);

    const TFontName& GetName() const { return FName; }
    void SetName(const TFontName& value);
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer value);
    // Points: Height = -MulDiv(Size, PixelsPerInch, 72).
    Integer GetSize() const;
    void SetSize(Integer value);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset value);
    TFontPitch GetPitch() const { return FPitch; }
    void SetPitch(TFontPitch value);
    // Escapement of the text in tenths of a degree.
    Integer GetOrientation() const { return FOrientation; }
    void SetOrientation(Integer value);
    Integer GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer value) { FPixelsPerInch = value > 0 ? value : 96; }

    // The LOGFONT the handle is (or would be) made from.
    LOGFONT LogFont() const;

protected:
    bool HandleFits(HGDIOBJ handle) const override;

private:
    void SetValue(auto& field, const auto& value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }

    TFontName FName = kSystemFontFace;
    Integer FHeight = kSystemFontHeight;
    Integer FPixelsPerInch = 96;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    Integer FOrientation = 0;
};

enum TPenStyle
{
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};

// How the pen mixes with what is there: pmCopy draws the pen colour, pmXor and pmNot invert.
enum TPenMode
{
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

extern const TEnumInfo PenStyleInfo;
extern const TEnumInfo PenModeInfo;

// The ROP2 code of a pen mode.
int PenModeToRop2(TPenMode mode);

class TPen : public TGraphicsObject
{
    DECLARE_CLASS(TPen, TGraphicsObject)

public:
    TPen() = default;

    void Assign(TPersistent* source) override;

    HPEN GetHandle();
    void SetHandle(HPEN value);

    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value);
    TPenStyle GetStyle() const { return FStyle; }
    void SetStyle(TPenStyle value);
    // The mode is not part of the pen handle: the canvas sets it as the DC's ROP2.
    TPenMode GetMode() const { return FMode; }
    void SetMode(TPenMode value);

private:
    TColor FColor = clBlack;
    Integer FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

enum TBrushStyle
{
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

extern const TEnumInfo BrushStyleInfo;

class TBrush : public TGraphicsObject
{
    DECLARE_CLASS(TBrush, TGraphicsObject)

public:
    TBrush() = default;
    ~TBrush() override;

    void Assign(TPersistent* source) override;

    HBRUSH GetHandle();
    void SetHandle(HBRUSH value);

    TColor GetColor() const { return FColor; }
    // Setting a colour makes a clear brush solid again, as callers expect.
    void SetColor(TColor value);
    TBrushStyle GetStyle() const { return FStyle; }
    void SetStyle(TBrushStyle value);
    // A pattern bitmap; the brush keeps its own copy of the pixels when its handle is made, the
    // bitmap stays the caller's. nullptr for none.
    TBitmap* GetBitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* value);

protected:
    bool HandleFits(HGDIOBJ handle) const override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TBitmap* FBitmap = nullptr; // link, not owned
};
