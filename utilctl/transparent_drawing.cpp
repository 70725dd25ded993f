/*
 * Draws bitmaps with one colour left out, and loads bitmap resources. The two canvas-level
 * functions narrow down to one: the rectangle form turns its corners into sizes and calls
 * DrawBitmapTransparent, which fills in default sizes, picks the key colour and either stretches
 * directly or passes device contexts to MaskedStretchBlt. That function works on raw GDI handles
 * and composes the picture in memory before the destination is changed. Resource loading stands
 * apart and shares no state with the drawing.
 */
#include "utilctl/transparent_drawing.h"

#include "platform/forms/colors.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/rop3.h"
#include "platform/gdi/stretch.h"
#include "platform/user/system_bitmaps.h"

std::unique_ptr<TBitmap> LoadBitmapResource(HINSTANCE module, const char* name)
{
    auto bitmap = std::make_unique<TBitmap>();
    try {
        if (module == nullptr) {
            HBITMAP handle = LoadBitmap(nullptr, name);
            if (handle == nullptr)
                return nullptr;
            bitmap->SetHandle(handle);
            if (bitmap->Empty())
                return nullptr;
        } else if ((reinterpret_cast<std::uintptr_t>(name) >> 16) == 0) {
            // An identifier with nothing above its low 16 bits is a number packed into the
            // pointer, not text: 101 shifted right by 16 gives 0, so it must not be read as a
            // string.
            bitmap->LoadFromResourceID(module, Integer(reinterpret_cast<std::uintptr_t>(name)));
        } else {
            bitmap->LoadFromResourceName(module, AnsiString(name));
        }
    } catch (const Exception&) {
        return nullptr;
    }
    return bitmap;
}

void MaskedStretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, COLORREF transparentColour,
                      HPALETTE palette)
{
    // Negative sizes, which StretchBlt would take as mirroring, draw nothing here.
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    HDC maskDC = CreateCompatibleDC(destination);
    HDC inverseDC = CreateCompatibleDC(destination);
    HDC workDC = CreateCompatibleDC(destination);
    HDC copyDC = CreateCompatibleDC(destination);
    HBITMAP mask = CreateBitmap(sourceWidth, sourceHeight, 1, 1, nullptr);
    HBITMAP inverse = CreateBitmap(sourceWidth, sourceHeight, 1, 1, nullptr);
    // Made from the destination, not from workDC: a fresh memory context holds a monochrome
    // bitmap, and a bitmap compatible with it would lose the colours. Only this one has the target
    // size; masking is done at source size.
    HBITMAP work = CreateCompatibleBitmap(destination, width, height);
    HBITMAP copy = CreateCompatibleBitmap(destination, sourceWidth, sourceHeight);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    HGDIOBJ oldInverse = SelectObject(inverseDC, inverse);
    HGDIOBJ oldWork = SelectObject(workDC, work);
    HGDIOBJ oldCopy = SelectObject(copyDC, copy);
    HPALETTE oldPalettes[4] = {};
    if (palette != nullptr) {
        HDC dcs[4] = {destination, copyDC, maskDC, workDC};
        for (int i = 0; i < 4; ++i) {
            oldPalettes[i] = SelectPalette(dcs[i], palette, TRUE);
            RealizePalette(dcs[i]);
        }
    }
    SetMapMode(source, GetMapMode(destination));
    SetMapMode(copyDC, GetMapMode(destination));

    BitBlt(copyDC, 0, 0, sourceWidth, sourceHeight, source, sourceX, sourceY, SRCCOPY);
    // Colour to monochrome: the background colour's pixels become white, all others black. Our
    // device is true colour, so the key is matched as a plain RGB value.
    const COLORREF oldBack = SetBkColor(copyDC, transparentColour & 0x00FFFFFF);
    BitBlt(maskDC, 0, 0, sourceWidth, sourceHeight, copyDC, 0, 0, SRCCOPY);
    SetBkColor(copyDC, oldBack);
    // The inverse is 0 on key pixels and 1 on those to be drawn.
    BitBlt(inverseDC, 0, 0, sourceWidth, sourceHeight, maskDC, 0, 0, NOTSRCCOPY);

    // Monochrome onto colour takes black for 0 and white for 1 from the target's colours.
    SetTextColor(workDC, 0x000000);
    SetBkColor(workDC, 0xFFFFFF);
    SetTextColor(copyDC, 0x000000);
    SetBkColor(copyDC, 0xFFFFFF);
    // Starts from what is already on the destination, so left-out pixels can show it through.
    BitBlt(workDC, 0, 0, width, height, destination, x, y, SRCCOPY);
    // White mask pixels keep the background, black ones clear a hole for the picture.
    StretchBlt(workDC, 0, 0, width, height, maskDC, 0, 0, sourceWidth, sourceHeight, SRCAND);
    // Key pixels turn black here, so the OR below adds nothing where they lie.
    BitBlt(copyDC, 0, 0, sourceWidth, sourceHeight, inverseDC, 0, 0, SRCAND);
    // Over a background of 0x00FF00, a key pixel gives 0x00FF00 | 0 and the background stays; a
    // pixel of 0x123456 gives 0 | 0x123456.
    StretchBlt(workDC, 0, 0, width, height, copyDC, 0, 0, sourceWidth, sourceHeight, SRCPAINT);
    BitBlt(destination, x, y, width, height, workDC, 0, 0, SRCCOPY);

    if (palette != nullptr) {
        HDC dcs[4] = {destination, copyDC, maskDC, workDC};
        for (int i = 0; i < 4; ++i)
            SelectPalette(dcs[i], oldPalettes[i], TRUE);
    }
    // GDI does not delete a bitmap that is still selected into a context, so the old objects go
    // back first.
    SelectObject(maskDC, oldMask);
    SelectObject(inverseDC, oldInverse);
    SelectObject(workDC, oldWork);
    SelectObject(copyDC, oldCopy);
    DeleteObject(mask);
    DeleteObject(inverse);
    DeleteObject(work);
    DeleteObject(copy);
    DeleteDC(maskDC);
    DeleteDC(inverseDC);
    DeleteDC(workDC);
    DeleteDC(copyDC);
}

void DrawBitmapTransparent(TCanvas* canvas, TBitmap* bitmap, TColor transparentColour, int x, int y,
                           int width, int height, int sourceX, int sourceY, int sourceWidth, int sourceHeight)
{
    if (canvas == nullptr || bitmap == nullptr || bitmap->Empty())
        return;
    // One size below 1 replaces both: 40 by 0 with a 16 by 16 bitmap draws 16 by 16.
    if (width < 1 || height < 1) {
        width = bitmap->GetWidth();
        height = bitmap->GetHeight();
    }
    if (sourceWidth < 1 || sourceHeight < 1) {
        sourceX = 0;
        sourceY = 0;
        sourceWidth = bitmap->GetWidth();
        sourceHeight = bitmap->GetHeight();
    }
    HDC dest = canvas->GetHandle();
    const bool monochrome = bitmap->GetMonochrome();
    if (!monochrome)
        SetStretchBltMode(dest, COLORONCOLOR);
    TCanvas* own = bitmap->GetCanvas();
    own->Lock();
    // The bitmap is only read: its change notification is held back until the drawing is done.
    bitmap->BeginUpdate();
    try {
        HDC source = own->GetHandle();
        if (transparentColour == clNone) {
            StretchBlt(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                       DWORD(canvas->GetCopyMode()));
        } else {
            // Monochrome is tested first, so it overrides even an explicit colour. The clDefault
            // pixel comes from the whole bitmap, not the source area: with height 16 it is (0,
            // 15).
            COLORREF key;
            if (monochrome)
                key = 0xFFFFFF;
            else if (transparentColour == clDefault)
                key = ColorToRGB(own->GetPixels(0, bitmap->GetHeight() - 1));
            else
                key = ColorToRGB(transparentColour);
            MaskedStretchBlt(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                             key, bitmap->GetPalette());
        }
    } catch (...) {
        // The update and the lock must both be released before the exception travels on.
        bitmap->EndUpdate();
        own->Unlock();
        throw;
    }
    bitmap->EndUpdate();
    own->Unlock();
}

void StretchBitmapRectTransparent(TCanvas* canvas, int x, int y, int width, int height,
                                  const TRect& sourceRect, TBitmap* bitmap, TColor transparentColour)
{
    // An empty or reversed rectangle gives a size below 1, which selects the whole bitmap: Left 10
    // and Right 10 give 0.
    DrawBitmapTransparent(canvas, bitmap, transparentColour, x, y, width, height, sourceRect.Left,
                          sourceRect.Top, sourceRect.Right - sourceRect.Left,
                          sourceRect.Bottom - sourceRect.Top);
}
