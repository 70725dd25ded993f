/*
 * Draws cell text by one of two routes. DrawGridCellText passes the grid's canvas to
 * DrawCanvasCellText, which works out the vertical offset for DrawTextInRect; that either draws
 * directly or composes the cell in a shared bitmap and copies it over. The bitmap is kept between
 * calls, and freeing it just makes the next call that needs it create another.
 */
#include "utilctl/cell_text.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/forms/grids.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/palette.h"

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<TBitmap>& SharedBitmap()
{
    static std::unique_ptr<TBitmap> bitmap; // made on first use, freed at shut-down
    return bitmap;
}

int Mirrored(int alignment)
{
    return alignment == 0 ? 1 : alignment == 1 ? 0 : alignment;
}
} // namespace

TBitmap* CellTextBitmap()
{
    return SharedBitmap().get();
}

void FreeCellTextBitmap()
{
    SharedBitmap().reset();
}

void DrawTextInRect(TCanvas* canvas, const TRect& rect, int dx, int dy, const AnsiString& text, int alignment,
                    bool wordWrap, bool rightToLeft)
{
    const bool rightToLeftCanvas = canvas->GetCanvasOrientation() == coRightToLeft;
    const COLORREF brush = ColorToRGB(canvas->GetBrush()->GetColor());
    // A nearest device colour that differs from the brush means the device can't show it exactly.
    const bool impure = GetNearestColor(canvas->GetHandle(), brush) != brush;
    if (wordWrap || impure || text.find('\r') != AnsiString::npos) {
        auto& shared = SharedBitmap();
        if (!shared)
            shared = std::make_unique<TBitmap>();
        TBitmap& bitmap = *shared;
        const int w = rect.Right - rect.Left;
        const int h = rect.Bottom - rect.Top;
        if (w <= 0 || h <= 0)
            return;
        TCanvas* own = bitmap.GetCanvas();
        own->Lock();
        // The size never shrinks, so a small cell after a large one reuses the bitmap; filling and
        // copying therefore stay within w x h.
        bitmap.SetSize(std::max(bitmap.GetWidth(), w), std::max(bitmap.GetHeight(), h));
        own->SetFont(canvas->GetFont());
        own->GetFont()->SetColor(canvas->GetFont()->GetColor());
        own->SetBrush(canvas->GetBrush());
        own->GetBrush()->SetStyle(bsSolid);
        own->FillRect(TRect{0, 0, w, h});
        SetBkMode(own->GetHandle(), TRANSPARENT);
        if (rightToLeftCanvas)
            alignment = Mirrored(alignment);
        UINT flags = DT_EXPANDTABS | DT_NOPREFIX;
        flags |= alignment == 1 ? DT_RIGHT : alignment == 2 ? DT_CENTER : DT_LEFT;
        if (wordWrap)
            flags |= DT_WORDBREAK;
        if (rightToLeft)
            flags |= DT_RTLREADING;
        TRect textRect{dx, dy, w - 1, h - 1};
        DrawText(own->GetHandle(), text.c_str(), int(text.size()), &textRect, flags);
        canvas->CopyRect(rect, own, TRect{0, 0, w, h});
        own->Unlock();
        return;
    }
    if (rightToLeftCanvas && !rightToLeft)
        alignment = Mirrored(alignment);
    const int textWidth = canvas->TextWidth(text);
    // dx counts for left alignment alone. In a rect from 10 to 110, text 40 wide starts at 67 when
    // right-aligned, 3 pixels short of the edge, and at 40 when centred.
    int x = rect.Left + dx;
    if (alignment == 1)
        x = rect.Right - textWidth - 3;
    else if (alignment == 2)
        x = rect.Left + (rect.Right - rect.Left) / 2 - textWidth / 2;
    canvas->TextRect(rect, x, rect.Top + dy, text);
}

void DrawCanvasCellText(TCanvas* canvas, const TRect& rect, const AnsiString& text, int alignment,
                        int verticalAlignment, bool wordWrap, bool rightToLeft)
{
    const int height = rect.Bottom - rect.Top;
    int dy = 2;
    // One line's height is used even for wrapped text. With height 20 and a "W" of 13, centre
    // gives 3 and bottom 7; the minimums keep tall text from starting above the cell.
    if (verticalAlignment == 1)
        dy = std::max(1, (height - canvas->TextHeight("W")) / 2);
    else if (verticalAlignment == 2)
        dy = std::max(2, height - canvas->TextHeight("W"));
    DrawTextInRect(canvas, rect, 2, dy, text, alignment, wordWrap, rightToLeft);
}

void DrawGridCellText(TCustomGrid* grid, Integer, Integer, const AnsiString& text, const TRect& rect,
                      int alignment, int verticalAlignment, bool wordWrap, bool rightToLeft)
{
    DrawCanvasCellText(grid->GetCanvas(), rect, text, alignment, verticalAlignment, wordWrap, rightToLeft);
}
