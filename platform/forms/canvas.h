#pragma once

#include "platform/classes/persistent.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/rop3.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <memory>
#include <mutex>
#include <string_view>
#include <span>

class TGraphic;
class TBitmap;

enum TCanvasStates
{
    csHandleValid,
    csFontValid,
    csPenValid,
    csBrushValid
};
using TCanvasState = TSet<TCanvasStates>;
inline constexpr UInt64 kAllStatesMask =
    TCanvasState{csHandleValid, csFontValid, csPenValid, csBrushValid}.Mask();

enum TCanvasOrientation
{
    coLeftToRight,
    coRightToLeft
};

// The raster operation CopyRect and the bitmap drawing use.
using TCopyMode = Longint;
inline constexpr TCopyMode cmBlackness = BLACKNESS;
inline constexpr TCopyMode cmDstInvert = DSTINVERT;
inline constexpr TCopyMode cmMergeCopy = MERGECOPY;
inline constexpr TCopyMode cmMergePaint = MERGEPAINT;
inline constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
inline constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
inline constexpr TCopyMode cmPatCopy = PATCOPY;
inline constexpr TCopyMode cmPatInvert = PATINVERT;
inline constexpr TCopyMode cmPatPaint = PATPAINT;
inline constexpr TCopyMode cmSrcAnd = SRCAND;
inline constexpr TCopyMode cmSrcCopy = SRCCOPY;
inline constexpr TCopyMode cmSrcErase = SRCERASE;
inline constexpr TCopyMode cmSrcInvert = SRCINVERT;
inline constexpr TCopyMode cmSrcPaint = SRCPAINT;
inline constexpr TCopyMode cmWhiteness = WHITENESS;

// A drawing surface over a device context, with a font, a pen and a brush that it selects into the
// DC only when a drawing call needs them. Every drawing call follows the GDI rules: right and
// bottom edges are exclusive, LineTo leaves out the end point, Rectangle frames with the pen and
// fills with the brush.
//
// A canvas that makes its own DC (a bitmap's, a control's) overrides CreateHandle; a plain canvas
// draws on whatever DC it is given through SetHandle and never deletes it.
class TCanvas : public TPersistent
{
    DECLARE_CLASS(TCanvas, TPersistent)

public:
    TCanvas();
    ~TCanvas() override;

    // Shapes.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polygon(std::span<const TPoint> points);
    void Polyline(std::span<const TPoint> points);

    // Brush rectangles.
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    // The dotted XOR frame; drawing it twice restores the picture.
    void DrawFocusRect(const TRect& rect);

    // Text in the font's colour; the background is filled unless the brush is clear.
    void TextOut(int x, int y, const AnsiString& text);
    // Text clipped to rect, the rectangle filled first unless the brush is clear.
    void TextRect(const TRect& rect, int x, int y, const AnsiString& text);
    TSize TextExtent(std::string_view text);
    int TextWidth(std::string_view text) { return TextExtent(text).cx; }
    int TextHeight(std::string_view text) { return TextExtent(text).cy; }
    // ETO_ options added to every TextOut and TextRect.
    Longint GetTextFlags() const { return FTextFlags; }
    void SetTextFlags(Longint value) { FTextFlags = value; }

    // Pictures. Draw and StretchDraw hold the canvas lock while the graphic draws.
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& rect, TGraphic* graphic);
    // Copies source of canvas to dest of this canvas under CopyMode, scaling when the sizes differ.
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    // Copies source of bitmap to dest, drawing this canvas's brush wherever the bitmap has color.
    void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color);

    // Pixels[x, y].
    TColor GetPixels(int x, int y);
    void SetPixels(int x, int y, TColor color);

    // Drawing code asks for the handle on every call, so the common case (a DC holding every
    // tool) answers without the state arithmetic.
    HDC GetHandle()
    {
        if ((FState.Mask() & kAllStatesMask) != kAllStatesMask)
            RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
        return FHandle;
    }
    void SetHandle(HDC value);
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Takes the tools out of the DC; the next drawing call selects them again.
    void Refresh();

    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* value) { FFont->Assign(value); }
    TPen* GetPen() const { return FPen.get(); }
    void SetPen(TPen* value) { FPen->Assign(value); }
    TBrush* GetBrush() const { return FBrush.get(); }
    void SetBrush(TBrush* value) { FBrush->Assign(value); }
    TCopyMode GetCopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode value) { FCopyMode = value; }
    TPoint GetPenPos();
    void SetPenPos(const TPoint& value) { MoveTo(value.X, value.Y); }
    // The logical rectangle around what may be drawn.
    TRect GetClipRect();
    TCanvasOrientation GetCanvasOrientation() const { return coLeftToRight; }

    // Serialises drawing from several threads: Lock blocks until no other thread holds the canvas.
    void Lock();
    void Unlock();
    bool TryLock();
    int GetLockCount() const { return FLockCount; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();
    // Makes a DC for a canvas that has none; the base canvas cannot.
    virtual void CreateHandle() {}
    void RequiredState(TCanvasState required);
    void DeselectHandles();
    TCanvasState GetState() const { return FState; }
    // The DC as it is, without making one or selecting the tools.
    HDC RawHandle() const { return FHandle; }

private:
    void FontChanged(TObject* sender);
    void PenChanged(TObject* sender);
    void BrushChanged(TObject* sender);
    void SelectFont();
    void SelectPen();
    void SelectBrush();

    HDC FHandle = nullptr;
    TCanvasState FState;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TCopyMode FCopyMode = cmSrcCopy;
    Longint FTextFlags = 0;
    std::recursive_mutex FLock;
    int FLockCount = 0;
};
