// The base-class layout and drawing of a tab's image and caption: rectangles from the style's
// margins, cut captions, embossed disabled captions and vertical captions through a cached
// rotated bitmap.
#include "controls/pagecontrol/tab_painter.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/visual_styles.h"
#include "controls/pagecontrol/pc_image_list.h"
#include "controls/pagecontrol/tab_control.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/gdi_object.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{

// DT_CALCRECT measures without drawing, and DT_MODIFYSTRING writes the shortened text back, which
// is how FittedCaptionWidth sees what is left of it.
constexpr UINT kMeasureCutCaptionFlags = DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
// Prefix handling stays on, so "&" is not drawn as such; this is why IsPlainCaption turns down
// captions that contain it.
constexpr UINT kCaptionFlags = DT_SINGLELINE | DT_END_ELLIPSIS;

// A caption that fits and has no prefix or line break is drawn as wide as it measures.
bool IsPlainCaption(const AnsiString& caption)
{
    // One pass over the text: find_first_of searches the three characters for each of its own.
    return std::none_of(caption.begin(), caption.end(), [](char c) { return c == '&' || c == '\r' || c == '\n'; });
}

// The width of the caption shortened to space, 0 when nothing of it would be left.
int FittedCaptionWidth(TcxCanvas* canvas, const AnsiString& caption, int space)
{
    // Measured on a copy: drawing never changes the caption.
    AnsiString shortened = caption;
    // The right edge is the limit the text is cut to; DrawText fills in the real size.
    TRect measured{0, 0, space, 0};
    DrawText(canvas->GetHandle(), shortened, &measured, kMeasureCutCaptionFlags);
    const int width = measured.Width();
    // Only the ellipsis being left counts as no caption. A caption that is itself "..." is treated
    // the same way.
    return width > space || shortened == "..." || shortened == "&..." ? 0 : width;
}

}  // namespace

// Changes the margins across the row. Raising one by a pixel and lowering the other moves the
// content without changing the space it has.
void TcxPCCustomPainter::AdjustAcrossMargins(int visibleIndex, int& top, int& bottom)
{
    const int rotation = FParentControl->PaintTextRotation();
    if (ShiftsPressedContent()) {
        const bool pressed = IsTabPressed(visibleIndex);
        // With rotation 2 the top margin is taken off the right side, so the unpressed tabs are
        // the ones shifted, one pixel to the left; a pressed tab then looks moved to the right.
        if ((pressed && rotation != 2) || (!pressed && rotation == 2)) {
            ++top;
            --bottom;
        }
    } else if (FParentControl->GetRotate()) {
        // Without margins the content is centred over the whole depth of the tab.
        top = 0;
        bottom = 0;
    }
    const int code = VisibleTab(visibleIndex)->OrientationCode();
    if (TabsJoinPage() && (code == 5 || code == 7 || code == 10))
        std::swap(top, bottom);
}

// Adjusts the offsets at the two ends of the text. The sum of the pair never changes, so the
// length computed from it holds for pressed tabs too.
void TcxPCCustomPainter::AdjustAlongPair(int visibleIndex, DistancePair& pair)
{
    const int code = VisibleTab(visibleIndex)->OrientationCode();
    if (IsNativePainter() && (code == 2 || code == 9 || code == 12))
        std::swap(pair.First, pair.Second);
    if (ShiftsPressedContent() && IsTabPressed(visibleIndex)) {
        // With rotation 1 the text runs upwards and First is counted from the bottom, so a smaller
        // First moves the content down, the same way a larger one does with rotation 2.
        if (FParentControl->PaintTextRotation() == 1) {
            --pair.First;
            ++pair.Second;
        } else {
            ++pair.First;
            --pair.Second;
        }
    }
}

// Works on the two axes separately: placeAcross sets the sides across the row, and the rest sets
// the ends along the text. Every path finishes in StoreTabContentRects, with empty rectangles for
// what is not to be drawn. fontPrepared says that the canvas already holds this tab's font.
void TcxPCCustomPainter::CalculateTabContentRects(int visibleIndex, bool fontPrepared)
{
    FContentFontPrepared = fontPrepared;
    TcxTab* tab = VisibleTab(visibleIndex);
    TcxCanvas* canvas = Canvas();
    const int rotation = FParentControl->PaintTextRotation();
    const bool hasImages = HasImages();
    const bool tabHasImage = TabHasImage(visibleIndex);
    const TSize imageSize = GetImageSize();
    const int border = FParentControl->GetImageBorder();
    TRect frame = TabRectOf(visibleIndex);
    if (IsNativePainter()) {
        const int w = frame.Width(), h = frame.Height();
        // The rectangles are then relative to the tab's own corner, and for vertical text they are
        // laid out as if the tab lay flat, with width and height exchanged.
        frame = FParentControl->IsVerticalText() ? TRect{0, 0, h, w} : TRect{0, 0, w, h};
    }
    TRect imageRect, textRect;

    // Across the row: centre an extent between the adjusted margins.
    const auto placeAcross = [&](TRect& r, const TabMargins& margins, int extent) {
        // Example for rotation 0: a frame from 0 to 24 with margins 3 and 2 and an extent of 16
        // leaves 3 pixels free, so the content runs from 4 to 20 and the odd pixel falls to the
        // bottom.
        int top = margins.Top, bottom = margins.Bottom;
        AdjustAcrossMargins(visibleIndex, top, bottom);
        r = frame;
        // The same steps counted from the right edge, so the odd pixel falls to the left.
        if (rotation == 2) {
            r.Left += bottom;
            r.Right -= top;
            const int free = r.Right - r.Left - extent;
            r.Right -= free / 2;
            r.Left = r.Right - extent;
            return;
        }
        // References into r let the same arithmetic serve both axes.
        int& start = rotation == 0 ? r.Top : r.Left;
        int& end = rotation == 0 ? r.Bottom : r.Right;
        start += top;
        end -= bottom;
        const int free = end - start - extent;
        start += free / 2;
        end = start + extent;
    };
    if (tabHasImage) {
        TabMargins margins;
        GetTabImageMargins(visibleIndex, margins);
        placeAcross(imageRect, margins, imageSize.cy);
    }
    const AnsiString& caption = tab->GetCaption();
    // One measure of the caption gives its width and the line's height, which is the font's
    // whatever the text.
    const TSize captionSize = caption.empty() ? TSize{0, 0} : CaptionExtent(visibleIndex, caption);
    if (!caption.empty()) {
        TabMargins margins;
        GetTabTextMargins(visibleIndex, margins);
        placeAcross(textRect, margins, captionSize.cy);
    }

    // Without a caption the image is centred alone, between offsets that have their own source,
    // GetTabImageOnlyOffsets.
    if (caption.empty()) {
        if (!tabHasImage) {
            StoreTabContentRects(visibleIndex, {}, {});
            return;
        }
        DistancePair pair;
        GetTabImageOnlyOffsets(visibleIndex, pair);
        AdjustAlongPair(visibleIndex, pair);
        const int extent = imageSize.cx;
        if (rotation == 0) {
            const int left = frame.Left + pair.First;
            const int right = frame.Right - pair.Second;
            imageRect.Left = left + (right - left - extent) / 2;
            imageRect.Right = imageRect.Left + extent;
        } else if (rotation == 1) {
            // First belongs to the bottom edge here because the content reads upwards.
            const int top = frame.Top + pair.Second;
            const int bottom = frame.Bottom - pair.First;
            const int free = bottom - top - extent;
            // The two branches differ only when the free space is odd: the extra pixel goes below
            // the image in the first and above it in the second.
            if (ShiftsPressedContent()) {
                imageRect.Top = top + free / 2;
                imageRect.Bottom = imageRect.Top + extent;
            } else {
                imageRect.Bottom = bottom - free / 2;
                imageRect.Top = imageRect.Bottom - extent;
            }
        } else {
            const int top = frame.Top + pair.First;
            const int bottom = frame.Bottom - pair.Second;
            imageRect.Top = top + (bottom - top - extent) / 2;
            imageRect.Bottom = imageRect.Top + extent;
        }
        StoreTabContentRects(visibleIndex, imageRect, {});
        return;
    }

    int length = rotation != 0 ? frame.Height() : frame.Width();
    DistancePair pair;
    GetTabContentOffsets(visibleIndex, pair);
    AdjustAlongPair(visibleIndex, pair);
    // With rotation 1 this cancels the shift AdjustAlongPair gives a pressed tab, and moves an
    // unpressed one up by a pixel.
    const bool buttonShift = ShiftsPressedContent() && hasImages && FParentControl->TextRotation() == 1;
    if (buttonShift) {
        ++pair.First;
        --pair.Second;
    }
    length -= pair.First + pair.Second;
    int imageSpace = 0;
    // With GetRotate on, tabs without an image of their own reserve the space too, so captions
    // start in line. A distance of 4, a border of 1 and an image 16 wide reserve 22.
    if ((hasImages && FParentControl->GetRotate()) || tabHasImage)
        imageSpace = GetImageTextDistance(visibleIndex) + 2 * border + imageSize.cx;
    const int captionWidth = captionSize.cx;
    // For example, a length of 80 less 22 for the image leaves 58, so a caption 60 wide is cut.
    const bool cut = length - imageSpace < captionWidth;
    if (cut) {
        // The old offsets have to be added back before the call below replaces the pair. The new
        // pair then needs the same adjustments as the first one. The cut decision stands even if
        // the caption now fits.
        length += pair.First + pair.Second;
        GetTabContentOffsetsNarrow(visibleIndex, pair);
        AdjustAlongPair(visibleIndex, pair);
        if (buttonShift) {
            ++pair.First;
            --pair.Second;
        }
        length -= pair.First + pair.Second;
    }
    const int space = length - imageSpace;
    // The measured extent is good enough only for a plain caption that fits. Otherwise DrawText
    // has to measure, and it needs the font on the canvas, which CaptionExtent leaves unselected
    // when it answers from its kept sizes.
    const bool fitted = cut || !IsPlainCaption(caption);
    if (fitted)
        PrepareContentFont(visibleIndex);
    const int textWidth = fitted ? FittedCaptionWidth(canvas, caption, space) : caption == "..." ? 0 : captionWidth;
    const int contentLength = imageSpace + textWidth;
    if (contentLength <= 0) {
        StoreTabContentRects(visibleIndex, {}, {});
        return;
    }
    // A cut caption starts right at the first offset. Otherwise image and caption are centred as
    // one block, or, with images and GetRotate on, the image stays at the start and only the
    // caption is centred in what remains.
    const bool centreAll = !cut && (!hasImages || !FParentControl->GetRotate());
    const bool centreCaption = !cut && hasImages && FParentControl->GetRotate();
    // The same amount as imageSpace whenever that is not zero.
    const int step = FParentControl->GetImageBorder() * 2 + imageSize.cx + GetImageTextDistance(visibleIndex);
    if (rotation == 1) {
        // Runs from the bottom up. With a frame from 0 to 100, offsets of 5, an image of 16, a
        // border of 1, a distance of 4 and a text of 40, the content takes 62 of 90. Centred as a
        // block, y starts at 95 - 14 = 81, the image covers 64 to 80, and the text covers 19 to
        // 59.
        int y = frame.Bottom - pair.First;
        if (centreAll)
            y -= (length - contentLength) / 2;
        if (tabHasImage) {
            imageRect.Bottom = y - border;
            imageRect.Top = imageRect.Bottom - imageSize.cx;
        }
        if (imageSpace != 0)
            y -= step;
        if (centreCaption)
            y -= ((y - (frame.Top + pair.Second)) - textWidth) / 2;
        textRect.Bottom = y;
        textRect.Top = y - textWidth;
    } else {
        const bool alongX = rotation == 0;
        int x = (alongX ? frame.Left : frame.Top) + pair.First;
        const int frameEnd = alongX ? frame.Right : frame.Bottom;
        if (centreAll)
            x += (length - contentLength) / 2;
        if (tabHasImage) {
            (alongX ? imageRect.Left : imageRect.Top) = x + border;
            (alongX ? imageRect.Right : imageRect.Bottom) = x + border + imageSize.cx;
        }
        // Applies to tabs without an image as well when space was reserved for one.
        if (imageSpace != 0)
            x += step;
        if (centreCaption)
            x += ((frameEnd - x - pair.Second) - textWidth) / 2;
        (alongX ? textRect.Left : textRect.Top) = x;
        (alongX ? textRect.Right : textRect.Bottom) = x + textWidth;
    }
    // placeAcross has already set two of its sides, so the rectangle is cleared as a whole.
    if (textWidth == 0)
        textRect = {};
    StoreTabContentRects(visibleIndex, imageRect, textRect);
}

// Measures a caption, or returns the size kept from an earlier measure. Kept sizes hold for one
// font, one character spacing and one stamp of realized fonts; a change in any of these drops them
// all.
TSize TcxPCCustomPainter::CaptionExtent(int visibleIndex, const AnsiString& caption)
{
    TcxCanvas* canvas = Canvas();
    // Asking the canvas for its DC would select its font first, which a kept extent does not need.
    HDC dc = FKeptDC != nullptr ? FKeptDC : canvas->GetHandle();
    const LOGFONT font = (FContentFontPrepared ? canvas->GetFont() : FParentControl->GetFont())->LogFont();
    const int extra = GetTextCharacterExtra(dc);
    CaptionExtents& kept = FCaptionExtents;
    // Bounded: captions that come and go are let go together.
    constexpr std::size_t kMostCaptions = 256;
    const RealizedFontStamp fonts = CurrentRealizedFontStamp();
    // Comparing raw bytes may find a difference where the fonts are really equal, which costs only
    // a new measurement.
    if (kept.Fonts != fonts || kept.CharacterExtra != extra || std::memcmp(&kept.Font, &font, sizeof(font)) != 0 ||
        kept.Sizes.size() >= kMostCaptions) {
        kept.Sizes.clear();
        kept.Fonts = fonts;
        kept.Font = font;
        kept.CharacterExtra = extra;
    }
    if (const auto it = kept.Sizes.find(caption); it != kept.Sizes.end())
        return it->second;
    // Only a miss selects the font, so a caller that goes on to measure or draw by itself has to
    // call PrepareContentFont first.
    PrepareContentFont(visibleIndex);
    return kept.Sizes[caption] = canvas->GetTextExtentSize(caption);
}

// Selects the tab's font at most once per tab. The flag does not record which tab it was set for;
// CalculateTabContentRects sets it afresh for each one.
void TcxPCCustomPainter::PrepareContentFont(int visibleIndex)
{
    if (FContentFontPrepared)
        return;
    PrepareTabFont(VisibleTab(visibleIndex), Canvas());
    FContentFontPrepared = true;
}

// Draws the image and then the caption of one tab, using rectangles computed beforehand if they
// are marked ready for this very tab and computing them here otherwise.
void TcxPCCustomPainter::DrawTabContent(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const bool ready = FContentRectsReadyFor == visibleIndex;
    // The mark serves one drawing only, so a later call computes the rectangles again.
    FContentRectsReadyFor = -1;
    // Set before any drawing, because the caption methods take the tab from FContentRects and not
    // from a parameter.
    FContentRects.VisibleIndex = visibleIndex;
    if (!ready) {
        PrepareTabFont(tab, Canvas());
        CalculateTabContentRects(visibleIndex);
    }
    const TColor background = TabColorOf(visibleIndex);
    const bool enabled = tab->IsEnabledNow();
    const int imageIndex = FParentControl->GetImageIndex(tab->GetListIndex());
    if (imageIndex != -1 && !IsRectEmpty(FContentRects.ImageRect)) {
        // Must match the frame chosen in CalculateTabContentRects: native rectangles start at the
        // tab's own corner, which is where its content bitmap starts.
        TCanvas* target = IsNativePainter() && tab->GetContentBitmap() != nullptr ? tab->GetContentBitmap()->GetCanvas()
                                                                                   : Canvas()->GetCanvas();
        FParentControl->GetImageList()->Draw(target, FContentRects.ImageRect.Left, FContentRects.ImageRect.Top,
                                             imageIndex, enabled, background);
    }
    FCaptionLeftToBackground = false;
    if (!tab->GetCaption().empty() && !IsRectEmpty(FContentRects.TextRect)) {
        const bool rotated = !IsNativePainter() && FParentControl->IsVerticalText();
        // Rotated captions are not offered to the background, since they are drawn from their own
        // cached bitmap.
        if (!rotated && LeavesCaptionToBackground(visibleIndex)) {
            FCaptionLeftToBackground = true;
        } else {
            // The rectangles may have come from kept caption sizes, with no font selected yet.
            PrepareContentFont(visibleIndex);
            if (rotated)
                DrawRotatedCaption(tab->GetCaption(), FContentRects.TextRect, enabled, background);
            else
                DrawCaption(tab->GetCaption(), FContentRects.TextRect, enabled, background);
        }
    }
    ExcludeTabContentFromClip(visibleIndex);
}

// Renders the caption into bitmap at r (its own origin unless the painter draws through themes).
void TcxPCCustomPainter::RenderCaption(TBitmap* bitmap, const AnsiString& caption, const TRect& r, bool enabled,
                                       TColor background)
{
    TCanvas* target = bitmap->GetCanvas();
    TRect textRect = r;
    if (IsNativePainter()) {
        // The bitmap's canvas has a font of its own, so the one prepared on the control's canvas
        // is copied over.
        target->GetFont()->Assign(Canvas()->GetFont());
    } else {
        const bool covered = FContentRects.VisibleIndex >= 0 && CoversTabTextBitmap();
        FParentControl->PrepareTabBitmap(bitmap, Canvas(), TSize{r.Width(), r.Height()}, background, !covered);
        // The bitmap is only as large as the caption, so the text moves from its place on the
        // control to the bitmap's corner.
        textRect = {0, 0, r.Width(), r.Height()};
    }
    PrepareTabTextBitmap(bitmap, FContentRects, FContentRects.VisibleIndex);
    // A clear brush keeps the text from filling its cells over the background already in the
    // bitmap.
    target->GetBrush()->SetStyle(bsClear);
    DrawCaptionText(target, caption, textRect, enabled);
}

// Draws the text with the font already on the target, and leaves that font's colour as it found
// it.
void TcxPCCustomPainter::DrawCaptionText(TCanvas* target, const AnsiString& caption, TRect textRect, bool enabled)
{
    const TColor color = target->GetFont()->GetColor();
    if (!enabled) {
        // The highlight goes first, one pixel right and down, and the shadow colour is drawn over
        // it; the other order would cover the text with its own highlight.
        TRect shifted = textRect;
        OffsetRect(shifted, 1, 1);
        target->GetFont()->SetColor(kDisabledTextHighlightColor);
        DrawText(target->GetHandle(), caption.c_str(), -1, &shifted, kCaptionFlags);
        target->GetFont()->SetColor(kDisabledTextShadowColor);
        DrawText(target->GetHandle(), caption.c_str(), -1, &textRect, kCaptionFlags);
        // The next caption may be drawn with the same font without preparing it again, as
        // DrawCaptionsOnControl does.
        target->GetFont()->SetColor(color);
        return;
    }
    // Without a theme, or when drawing through it fails, the plain DrawText below takes over.
    if (IsNativePainter()) {
        int part, state;
        GetTabThemeParts(FContentRects.VisibleIndex, part, state);
        if (HTHEME theme = GetThemeHandle(totTab))
            if (DrawThemeTextAnsi(theme, target->GetHandle(), part, state, caption, kCaptionFlags, textRect) == S_OK)
                return;
    }
    DrawText(target->GetHandle(), caption.c_str(), -1, &textRect, kCaptionFlags);
}

// Picks one of three targets: the tab's content bitmap, the control itself when the painter has
// put the background there, or a kept bitmap that is then copied to the control.
void TcxPCCustomPainter::DrawCaption(const AnsiString& caption, const TRect& r, bool enabled, TColor background)
{
    TcxTab* tab = VisibleTab(FContentRects.VisibleIndex);
    if (IsNativePainter() && tab->GetContentBitmap() != nullptr) {
        RenderCaption(tab->GetContentBitmap(), caption, r, enabled, background);
        return;
    }
    if (FContentRects.VisibleIndex >= 0 && PaintTabTextBackground(r, FContentRects.VisibleIndex)) {
        DrawCaptionOnControl(caption, r, enabled);
        return;
    }
    // Sizes come and go with the captions; a bounded number are kept.
    constexpr std::size_t kMostCaptionBitmaps = 64;
    // The lookup adds an empty entry for a new size, so the count below already includes it.
    std::unique_ptr<TBitmap>& bitmap = FCaptionBitmaps[{r.Width(), r.Height()}];
    if (bitmap == nullptr) {
        // The 65th size empties the map. That destroys the entry bitmap refers to, so the method
        // starts over and returns at once; the second call finds the map empty and cannot come
        // here again.
        if (FCaptionBitmaps.size() > kMostCaptionBitmaps) {
            FCaptionBitmaps.clear();
            DrawCaption(caption, r, enabled, background);
            return;
        }
        bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(pf32bit);
    }
    RenderCaption(bitmap.get(), caption, r, enabled, background);
    Canvas()->DrawGraphic(r.Left, r.Top, bitmap.get());
}

namespace
{

// Text drawn without filling its cells. The DC's background mode is switched for the scope, with
// every tool of the canvas selected first, instead of the canvas brush's style: a style change
// drops the brush's handle, and the next fill would make and select a new one.
class TransparentText
{
public:
    explicit TransparentText(TCanvas* canvas) : FDC(canvas->GetHandle()), FMode(SetBkMode(FDC, TRANSPARENT)) {}
    ~TransparentText() { SetBkMode(FDC, FMode); }
    // A copy would put the background mode back a second time, possibly too early.
    TransparentText(const TransparentText&) = delete;
    TransparentText& operator=(const TransparentText&) = delete;

private:
    // Has to stay ahead of FMode: members are initialised in the order of declaration, and FMode's
    // initialiser uses FDC.
    HDC FDC;
    int FMode;
};

}  // namespace

void TcxPCCustomPainter::DrawCaptionOnControl(const AnsiString& caption, const TRect& r, bool enabled)
{
    TCanvas* target = Canvas()->GetCanvas();
    // Named so that it lasts until the end of the method; an unnamed object would restore the mode
    // before the text is drawn.
    const TransparentText transparent(target);
    DrawCaptionText(target, caption, r, enabled);
}

// Draws many captions under one switch of the background mode and prepares the font only when it
// has to. The rectangles come from the caller, and FContentRects is left alone.
void TcxPCCustomPainter::DrawCaptionsOnControl(std::span<const TabContentRects> captions)
{
    // Leaves before the canvas is asked for a DC.
    if (captions.empty())
        return;
    TCanvas* target = Canvas()->GetCanvas();
    const TransparentText transparent(target);
    // Captions drawn one after another keep the font prepared for the one before when their
    // text colour is the same and no font event can make them differ.
    const bool fontsAlike = !FParentControl->OnDrawTabEx.IsAssigned();
    std::optional<TColor> preparedColor;
    for (const TabContentRects& rects : captions) {
        TcxTab* tab = VisibleTab(rects.VisibleIndex);
        const TColor color = GetTabTextColor(rects.VisibleIndex);
        // preparedColor is empty at first, so the first caption always prepares its font. With a
        // handler assigned, every caption does, even when the colours match.
        if (!fontsAlike || preparedColor != color)
            PrepareTabFont(tab, Canvas());
        preparedColor = color;
        DrawCaptionText(target, tab->GetCaption(), rects.TextRect, tab->IsEnabledNow());
    }
}

// Returns a new bitmap that the caller owns, already turned to the control's text rotation.
std::unique_ptr<TBitmap> TcxPCCustomPainter::RenderRotatedCaption(const AnsiString& caption, const TRect& r,
                                                                  bool enabled, TColor background)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    // Width and height are exchanged because the text is drawn flat first: a place 14 wide and 60
    // high is rendered as 60 by 14 and then turned.
    RenderCaption(bitmap.get(), caption, TRect{0, 0, r.Height(), r.Width()}, enabled, background);
    Canvas()->RotateBitmap(bitmap.get(), FParentControl->TextRotation(), false);
    return bitmap;
}

// Fills the cache ahead of drawing. FContentRects must already describe this tab, because both the
// size and the tab used in RenderCaption come from it.
void TcxPCCustomPainter::CreateRotatedCaptionCache(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    tab->SetRotatedCaptionCache(RenderRotatedCaption(tab->GetCaption(), FContentRects.TextRect, tab->IsEnabledNow(),
                                                     TabColorOf(visibleIndex)));
}

// A cached bitmap is drawn whatever the other arguments say, so a new caption, colour or enabled
// state shows only once the cache has been dropped. The arguments count only when the bitmap is
// made.
void TcxPCCustomPainter::DrawRotatedCaption(const AnsiString& caption, const TRect& r, bool enabled, TColor background)
{
    TcxTab* tab = VisibleTab(FContentRects.VisibleIndex);
    if (tab->GetRotatedCaptionCache() == nullptr)
        tab->SetRotatedCaptionCache(RenderRotatedCaption(caption, r, enabled, background));
    TBitmap* cache = tab->GetRotatedCaptionCache();
    if (IsNativePainter() && tab->GetContentBitmap() != nullptr)
        tab->GetContentBitmap()->GetCanvas()->Draw(r.Left, r.Top, cache);
    else
        Canvas()->DrawGraphic(r.Left, r.Top, cache);
}
