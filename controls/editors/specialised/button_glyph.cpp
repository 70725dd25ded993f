/*
 * Turns one strip bitmap into per-state button images and places and paints such an image together
 * with a caption. Drawing measures the caption, computes both positions, then asks for the state's
 * image, which is cut from the strip on first use and put into an image list shared with other
 * glyphs of the same cell size. The shared state is the process-wide cache of lists: an object
 * holds slots in one list and must give them back before its bitmap, image count or own life
 * changes. A list goes when its last slot is released, and the cache goes when a dying glyph finds
 * it empty.
 */
#include "controls/editors/specialised/button_glyph.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/draw_image.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/draw_text.h"

#include <algorithm>

// --- Glyph list and cache -------------------------------------------------------------------

TcxGlyphList::TcxGlyphList(int width, int height) : TImageList(nullptr)
{
    SetSize(width, height);
}

int TcxGlyphList::AddMaskedImage(TBitmap* image, TColor maskColor)
{
    // A mask colour left to the picture is its bottom-left pixel, as AddMasked takes it.
    if (maskColor == clDefault)
        maskColor = image->GetTransparentColor();
    // With FUsed at {true, false, true} the image goes into slot 1 by ReplaceMasked and the list
    // does not grow. Indexes that other glyphs hold stay valid, because a slot in use is never
    // moved.
    const auto freeSlot = std::find(FUsed.begin(), FUsed.end(), false);
    int index;
    if (freeSlot != FUsed.end()) {
        index = int(freeSlot - FUsed.begin());
        ReplaceMasked(index, image, maskColor);
        FUsed[std::size_t(index)] = true;
    } else {
        index = AddMasked(image, maskColor);
        // FUsed runs parallel to the image list, so it grows to reach the index AddMasked
        // answered; a flag missing here would hide the slot from ReleaseImage.
        FUsed.resize(std::size_t(index) + 1, false);
        FUsed[std::size_t(index)] = true;
    }
    ++FUsedCount;
    return index;
}

void TcxGlyphList::ReleaseImage(int index)
{
    // An index of -1, which stands for an image not made yet, and a slot already free are both
    // ignored. A second release therefore cannot lower FUsedCount twice and let ReturnList delete
    // a list still in use.
    if (index < 0 || index >= int(FUsed.size()) || !FUsed[std::size_t(index)])
        return;
    FUsed[std::size_t(index)] = false;
    --FUsedCount;
}

IMPLEMENT_CLASS(TcxGlyphList)

namespace
{
std::unique_ptr<TcxGlyphCache> gGlyphCache;

TcxGlyphCache& RequireGlyphCache()
{
    if (!gGlyphCache)
        gGlyphCache = std::make_unique<TcxGlyphCache>();
    return *gGlyphCache;
}
} // namespace

TcxGlyphCache* GlyphCache()
{
    return gGlyphCache.get();
}

TcxGlyphCache::~TcxGlyphCache() = default;

// The cache owns the list and callers keep a bare pointer. That pointer survives later additions,
// since growing FLists moves the owning pointers and not the lists themselves.
TcxGlyphList* TcxGlyphCache::GetList(int width, int height)
{
    for (const auto& list : FLists)
        if (list->GetWidth() == width && list->GetHeight() == height)
            return list.get();
    FLists.push_back(std::make_unique<TcxGlyphList>(width, height));
    return FLists.back().get();
}

void TcxGlyphCache::ReturnList(TcxGlyphList* list)
{
    if (list == nullptr || list->UsedCount() > 0)
        return;
    // This deletes the list, so the caller must forget its pointer afterwards, as ReleaseImages
    // does by clearing FGlyphList.
    std::erase_if(FLists, [list](const std::unique_ptr<TcxGlyphList>& l) { return l.get() == list; });
}

// --- Layout ---------------------------------------------------------------------------------

TcxButtonGlyphLayout CalcButtonGlyphLayout(const TRect& client, TSize glyphSize, TSize textSize, TButtonLayout layout,
                                           int margin, int spacing, const TPoint& offset, bool bidiRight)
{
    if (bidiRight) {
        if (layout == blGlyphLeft)
            layout = blGlyphRight;
        else if (layout == blGlyphRight)
            layout = blGlyphLeft;
    }
    const TSize clientSize{client.Width(), client.Height()};
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    TPoint glyphPos, textPos;
    if (horizontal) {
        glyphPos.Y = (clientSize.cy - glyphSize.cy) / 2;
        // The extra 1 lifts the text when the spare height is even: 13 pixels of text in 25 start
        // at 5 instead of 6.
        textPos.Y = (clientSize.cy - textSize.cy - 1) / 2;
    } else {
        glyphPos.X = (clientSize.cx - glyphSize.cx) / 2;
        textPos.X = (clientSize.cx - textSize.cx) / 2;
    }
    // With only one of the two present there is nothing to space apart. This also turns a spacing
    // of -1 into 0, so the lone part is not placed by the thirds rule below.
    if (textSize.cx == 0 || glyphSize.cx == 0)
        spacing = 0;
    const int total = horizontal ? clientSize.cx : clientSize.cy;
    const int glyphExtent = horizontal ? glyphSize.cx : glyphSize.cy;
    const int textExtent = horizontal ? textSize.cx : textSize.cy;
    // Take 100 pixels, a glyph of 16 and a text of 40. Margin and spacing both -1 give (100 - 56)
    // / 3 = 14 for each. Margin -1 with spacing 4 gives a margin of 20, so the glyph starts at 20
    // and the text at 40. Margin 10 with spacing -1 gives 17, so the text runs from 43 to 83.
    if (margin == -1) {
        if (spacing == -1) {
            spacing = (total - glyphExtent - textExtent) / 3;
            margin = spacing;
        } else {
            margin = (total - glyphExtent - textExtent - spacing) / 2;
        }
    } else if (spacing == -1) {
        spacing = (total - margin - glyphExtent - textExtent) / 2;
    }
    int glyphAt, textAt;
    if (layout == blGlyphLeft || layout == blGlyphTop) {
        glyphAt = margin;
        textAt = margin + glyphExtent + spacing;
    } else {
        // Right and bottom layouts count from the far edge: with 100 pixels, margin 4, spacing 4,
        // glyph 16 and text 40, the glyph starts at 80 and the text at 36.
        glyphAt = total - margin - glyphExtent;
        textAt = glyphAt - spacing - textExtent;
    }
    (horizontal ? glyphPos.X : glyphPos.Y) = glyphAt;
    (horizontal ? textPos.X : textPos.Y) = textAt;
    const TPoint shift{client.Left + offset.X, client.Top + offset.Y};
    glyphPos = {glyphPos.X + shift.X, glyphPos.Y + shift.Y};
    textPos = {textPos.X + shift.X, textPos.Y + shift.Y};
    return {glyphPos, {textPos.X, textPos.Y, textPos.X + textSize.cx, textPos.Y + textSize.cy}};
}

// --- Glyph ----------------------------------------------------------------------------------

TcxButtonGlyph::TcxButtonGlyph() : FGlyph(std::make_unique<TBitmap>())
{
    RequireGlyphCache();
    FGlyph->OnChange = TNotifyEvent(this, &TcxButtonGlyph::GlyphChanged);
}

TcxButtonGlyph::~TcxButtonGlyph()
{
    ReleaseImages();
    // FGlyph is destroyed after this body has run, so its handler goes first and no late change
    // can reach a half-destroyed object.
    FGlyph->OnChange = nullptr;
    if (gGlyphCache && gGlyphCache->Empty())
        gGlyphCache.reset();
}

// Gives back every slot this glyph holds and forgets the list. The next MakeImage then looks the
// list up again by the cell size of that moment, which may differ from the old one.
void TcxButtonGlyph::ReleaseImages()
{
    if (FGlyphList == nullptr)
        return;
    for (int& index : FIndexes) {
        FGlyphList->ReleaseImage(index);
        index = -1;
    }
    if (gGlyphCache)
        gGlyphCache->ReturnList(FGlyphList);
    FGlyphList = nullptr;
}

void TcxButtonGlyph::SetGlyph(TBitmap* value)
{
    ReleaseImages();
    // The copy is one change, told once below.
    FGlyph->OnChange = nullptr;
    if (value != nullptr)
        FGlyph->Assign(value);
    else
        FGlyph->SetSize(0, 0);
    FGlyph->OnChange = TNotifyEvent(this, &TcxButtonGlyph::GlyphChanged);
    if (FGlyph->GetHeight() >= 1) {
        FTransparentColor = FGlyph->GetTransparentColor();
        const int width = FGlyph->GetWidth(), height = FGlyph->GetHeight();
        // A 64 by 16 bitmap gives 4 images. An 80 by 16 one would give 5, more than a strip may
        // hold, and counts as 1. At 40 by 16 the width is no multiple of the height and the former
        // count stays.
        if (width % height == 0) {
            const int count = width / height;
            FNumGlyphs = count < 5 ? count : 1;
        }
    }
    if (OnChange)
        OnChange(this);
}

void TcxButtonGlyph::SetNumGlyphs(int value)
{
    if (value <= 0 || value == FNumGlyphs)
        return;
    ReleaseImages();
    FNumGlyphs = value;
    GlyphChanged(FGlyph.get());
}

void TcxButtonGlyph::GlyphChanged(TObject*)
{
    if (!FGlyph->Empty())
        FTransparentColor = FGlyph->GetTransparentColor();
    // The old images go before the listener is told, so a repaint from OnChange cuts new ones.
    ReleaseImages();
    if (OnChange)
        OnChange(this);
}

TSize TcxButtonGlyph::GlyphSize() const
{
    if (FGlyph->Empty())
        return {0, 0};
    return {FGlyph->GetWidth() / FNumGlyphs, FGlyph->GetHeight()};
}

TRect TcxButtonGlyph::GetTextOffsets()
{
    if (FGlyph->GetWidth() > 0 && FGlyph->GetHeight() > 0)
        return {0, 0, 0, 0};
    return {1, 0, 2, 0};
}

int TcxButtonGlyph::StateImageIndex(TcxButtonState state)
{
    int image = 0;  // default, normal and hot show the up image
    if (state == cxbsDisabled)
        image = 1;
    else if (state == cxbsPressed && FNumGlyphs >= 3)
        image = 2;
    return MakeImage(image);
}

int TcxButtonGlyph::MakeImage(int imageIndex)
{
    if (FGlyph->Empty())
        return -1;
    // A slot of 0 or more means the image was cut before and is still held.
    if (FIndexes[imageIndex] >= 0)
        return FIndexes[imageIndex];
    const int cellWidth = FGlyph->GetWidth() / FNumGlyphs;
    const int cellHeight = FGlyph->GetHeight();
    // A strip narrower than its image count divides to 0; the caller gets -1 and Draw leaves the
    // glyph out.
    if (cellWidth <= 0)
        return -1;
    const TRect cellRect{0, 0, cellWidth, cellHeight};
    const int source = imageIndex < FNumGlyphs ? imageIndex : 0;
    TBitmap cell;
    cell.SetPixelFormat(pf32bit);
    cell.SetSize(cellWidth, cellHeight);
    TCanvas* cellCanvas = cell.GetCanvas();
    const bool generateDisabled = imageIndex == 1 && FNumGlyphs == 1;
    if (generateDisabled) {
        // A one-image glyph gets its disabled look drawn from the up image.
        TBitmap up;
        up.SetPixelFormat(pf24bit);  // no alpha: the disabled look is drawn opaque
        up.SetSize(cellWidth, cellHeight);
        up.GetCanvas()->CopyRect(cellRect, FGlyph->GetCanvas(), cellRect);
        up.SetTransparentColor(FTransparentColor);
        // The ground is laid in the transparent colour so that pixels the disabled look does not
        // cover can be masked out when the cell is added.
        cellCanvas->GetBrush()->SetColor(FTransparentColor);
        cellCanvas->FillRect(cellRect);
        DrawImageInMode(cellCanvas->GetHandle(), cellRect, cellRect, &up, nullptr, -1, idmDisabled, false, nullptr,
                        FTransparentColor, false);
    } else {
        const TRect from{source * cellWidth, 0, (source + 1) * cellWidth, cellHeight};
        cellCanvas->CopyRect(cellRect, FGlyph->GetCanvas(), from);
    }
    cell.Dormant();
    // The cache is asked for again here because another glyph's destructor may have dropped it
    // while it was empty.
    if (FGlyphList == nullptr)
        FGlyphList = RequireGlyphCache().GetList(cellWidth, cellHeight);
    // A fixed transparent colour masks the cell; otherwise the cell's own corner pixel does.
    const TColor mask = FGlyph->GetTransparentMode() == tmFixed ? FTransparentColor : clDefault;
    FIndexes[imageIndex] = FGlyphList->AddMaskedImage(&cell, mask);
    FGlyph->Dormant();
    return FIndexes[imageIndex];
}

TSize TcxButtonGlyph::MeasureCaption(TcxCanvas* canvas, const AnsiString& caption, const TRect& client,
                                     unsigned bidiFlags)
{
    if (caption.empty())
        return {0, 0};
    const TRect offsets = GetTextOffsets();
    // The offsets are widths, not coordinates. Without a glyph a 100 pixel client leaves 97 for
    // the text, and the 3 are added back to the result.
    TRect r{0, 0, client.Width() - offsets.Left - offsets.Right, 0};
    DrawTextOnDC(canvas->GetHandle(), caption, r, DT_CALCRECT | bidiFlags);
    return {r.Width() + offsets.Left + offsets.Right, r.Height() + offsets.Top + offsets.Bottom};
}

TcxButtonGlyphLayout TcxButtonGlyph::Draw(TcxCanvas* canvas, const TRect& client, const AnsiString& caption,
                                          TButtonLayout layout, int margin, int spacing, TcxButtonState state,
                                          unsigned bidiFlags, const TPoint& offset, TColor textColor)
{
    const TSize textSize = MeasureCaption(canvas, caption, client, bidiFlags);
    const TcxButtonGlyphLayout placed = CalcButtonGlyphLayout(client, GlyphSize(), textSize, layout, margin, spacing,
                                                              offset, (bidiFlags & DT_RIGHT) != 0);
    const int image = StateImageIndex(state);
    // A result of 0 or more also guarantees that FGlyphList is set, since MakeImage fetches the
    // list before it stores an index.
    if (image >= 0)
        FGlyphList->Draw(canvas->GetCanvas(), placed.GlyphPos.X, placed.GlyphPos.Y, image, true);
    if (!caption.empty()) {
        canvas->GetBrush()->SetStyle(bsClear);
        const unsigned flags = DT_CENTER | DT_VCENTER | bidiFlags;
        TRect r = placed.TextBounds;
        if (state == cxbsDisabled) {
            // The highlight is drawn one pixel right and down on a copy of the rectangle, then the
            // text colour goes over it at the true place, which gives the engraved look.
            TRect shadow = r;
            OffsetRect(shadow, 1, 1);
            canvas->GetFont()->SetColor(clBtnHighlight);
            DrawTextOnDC(canvas->GetHandle(), caption, shadow, flags);
        }
        canvas->GetFont()->SetColor(textColor);
        DrawTextOnDC(canvas->GetHandle(), caption, r, flags);
    }
    return placed;
}

IMPLEMENT_CLASS(TcxButtonGlyph)
