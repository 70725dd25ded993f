#include "platform/gdi/text_out.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/glyph_cache.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/text_measure.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Each character advances at most this many pixels (see TextAdvances).
constexpr int kMaxAdvance = 1 << 14;
// Text whose origin lies further out than this cannot reach any surface; it is not drawn, so
// that pixel arithmetic never nears the limits of int.
constexpr double kFarAway = 1 << 28;

// A glyph's colour, split once into the two channel pairs the blend works on.
struct TextColour
{
    std::uint32_t Pixel;
    std::uint32_t RedBlue;     // bits 0-7 and 16-23
    std::uint32_t AlphaGreen;  // the other two channels, moved down into the same lanes

    explicit TextColour(std::uint32_t pixel)
        : Pixel(pixel), RedBlue(pixel & 0x00FF00FF), AlphaGreen((pixel >> 8) & 0x00FF00FF)
    {
    }
};

// Each channel becomes (source * coverage + destination * (255 - coverage) + 127) / 255, two
// channels per multiply: their products stay below 2^16, so the lanes never reach each other, and
// (y + 1 + (y >> 8)) >> 8 is y / 255 exactly for every y below 65535.
inline std::uint32_t Blend(const TextColour& colour, std::uint32_t destination, unsigned coverage)
{
    if (coverage >= 255)
        return colour.Pixel;
    const unsigned inverse = 255 - coverage;
    auto lanes = [&](std::uint32_t source, std::uint32_t dest) {
        std::uint32_t y = source * coverage + dest * inverse + 0x007F007F;
        y += 0x00010001 + ((y >> 8) & 0x00FF00FF);
        return (y >> 8) & 0x00FF00FF;
    };
    return lanes(colour.RedBlue, destination & 0x00FF00FF) |
           lanes(colour.AlphaGreen, (destination >> 8) & 0x00FF00FF) << 8;
}

// The overlap of a and b in out, answering whether it holds any pixel. Worked out here rather than
// through IntersectRect, a call into another library: a line of text cuts each glyph twice.
inline bool Overlap(const TRect& a, const TRect& b, TRect& out)
{
    out = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    return out.Left < out.Right && out.Top < out.Bottom;
}

TRect NormalizedRect(const TRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

// Paints on one DC within a device-space limit (the ETO_CLIPPED rectangle, or everything).
class TextPainter
{
public:
    TextPainter(DeviceContext& dc, const PixelView& view, const TRect& limit)
        : FView(view)
    {
        // Glyphs are small and many: with a one-rectangle drawable area each is cut against it
        // directly instead of walking the clip once per glyph.
        TRect box;
        FIsSimple = SimpleClipBox(dc, box);
        if (FIsSimple && !IntersectRect(FBox, box, limit))
            FBox = TRect{};
        // Otherwise the clip is walked once for the whole line, not once per glyph: within the
        // line's limit a clip of many bands (a row of tabs cut out one by one) leaves few pieces.
        if (!FIsSimple)
            ForEachClipRect(dc, limit, [this](const TRect& piece) { FPieces.push_back(piece); });
        // Worked out once a line, so that asking it for every glyph costs a few compares.
        FReach = FBox;
        if (!FIsSimple)
            IntersectRect(FReach, limit, TRect{0, 0, view.Width, view.Height});
    }

    void Fill(const TRect& deviceRect, std::uint32_t pixel)
    {
        ForEachPiece(deviceRect, [&](const TRect& piece) {
            for (int y = piece.Top; y < piece.Bottom; ++y)
                FillPixels(FView.Row(y) + piece.Left, static_cast<std::size_t>(piece.Right - piece.Left), pixel);
        });
    }

    void Mask(const GlyphMask& mask, int x, int y, std::uint32_t pixel)
    {
        if (mask.Width <= 0 || mask.Height <= 0)
            return;
        const int left = x + mask.Left, top = y + mask.Top;
        const TRect glyph{left, top, left + mask.Width, top + mask.Height};
        const TextColour colour(pixel);
        // Most text is cut by one rectangle: each glyph is blended straight, not through a call
        // of the piece walk per glyph, which cost a short line a fifth of its time.
        TRect piece;
        if (FIsSimple) {
            if (Overlap(glyph, FBox, piece))
                MaskPiece(mask, left, top, piece, colour);
            return;
        }
        ForEachPiece(glyph, [&](const TRect& p) { MaskPiece(mask, left, top, p, colour); });
    }

    // Whether anything drawn within box could show. A glyph whose box cannot is not rendered at
    // all: a line of large text mostly outside the window would otherwise rasterise every glyph.
    bool MayReach(const TRect& box) const
    {
        TRect area;
        return Overlap(box, FReach, area);
    }

    // A band [along0, along1) x [across0, across1) in the text's own axes from the origin:
    // along the baseline and down from it, turned with the escapement.
    void Band(double originX, double originY, double angle, bool upright, int along0, int along1, int across0,
              int across1, std::uint32_t pixel)
    {
        if (along1 <= along0 || across1 <= across0)
            return;
        const int x = static_cast<int>(std::lround(originX)), y = static_cast<int>(std::lround(originY));
        if (upright) {
            Fill({x + along0, y + across0, x + along1, y + across1}, pixel);
            return;
        }
        GlyphMask band;
        band.Left = along0;
        band.Top = across0;
        band.Width = along1 - along0;
        band.Height = across1 - across0;
        band.Coverage.assign(static_cast<std::size_t>(band.Width) * band.Height, 255);
        Mask(RotateGlyphMask(band, angle), x, y, pixel);
    }

private:
    // Calls fn with each drawable piece of deviceRect, top to bottom.
    template <typename F>
    void ForEachPiece(const TRect& deviceRect, F fn) const
    {
        if (FIsSimple) {
            TRect piece;
            if (Overlap(deviceRect, FBox, piece))
                fn(piece);
            return;
        }
        for (const TRect& p : FPieces) {
            if (p.Top >= deviceRect.Bottom)
                break;
            TRect piece;
            if (Overlap(deviceRect, p, piece))
                fn(piece);
        }
    }

    void MaskPiece(const GlyphMask& mask, int left, int top, const TRect& piece, const TextColour colour)
    {
        const int width = piece.Right - piece.Left;
        for (int py = piece.Top; py < piece.Bottom; ++py) {
            std::uint32_t* row = FView.Row(py) + piece.Left;
            const std::uint8_t* coverage = &mask.Coverage[static_cast<std::size_t>(py - top) * mask.Width] +
                                           (piece.Left - left);
            for (int i = 0; i < width; ++i)
                if (const unsigned c = coverage[i])
                    row[i] = Blend(colour, row[i], c);
        }
    }

    const PixelView& FView;
    bool FIsSimple = false;
    TRect FBox{};               // the drawable rectangle within the limit, when FIsSimple
    std::vector<TRect> FPieces;  // what may be drawn within the limit, in clip order, otherwise
    TRect FReach{};             // outside it nothing drawn can show
};

} // namespace

int DrawTextLine(DeviceContext& dc, int x, int y, UINT options, const TRect* rect, std::string_view text,
                 const int* dx, int prefixIndex, bool prefixOnly)
{
    RealizedFont& font = SelectedFont(dc);
    const TEXTMETRIC& metrics = font.Metrics();
    // Lines of ordinary length are laid out without touching the heap.
    std::array<int, 256> shortLine;
    std::vector<int> longLine;
    int* advances = shortLine.data();
    if (text.size() > shortLine.size()) {
        longLine.resize(text.size());
        advances = longLine.data();
    }
    int width = 0;
    if (dx) {
        for (std::size_t i = 0; i < text.size(); ++i)
            width += advances[i] = std::clamp(dx[i], -kMaxAdvance, kMaxAdvance);
    } else {
        width = TextAdvances(font, dc.State).Measure(text, advances);
    }

    const UINT align = dc.State.TextAlign;
    const bool updatePosition = (align & TA_UPDATECP) != 0;
    const TPoint reference = updatePosition ? dc.State.CurrentPosition : TPoint{x, y};
    int along = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        along = -width / 2;
    else if (align & TA_RIGHT)
        along = -width;
    int across = metrics.tmAscent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        across = 0;
    else if (align & TA_BOTTOM)
        across = -metrics.tmDescent;

    const double angle = font.Angle();
    const bool upright = font.LogFont().lfEscapement % 3600 == 0;
    const double c = upright ? 1.0 : std::cos(angle), s = upright ? 0.0 : std::sin(angle);
    if (updatePosition) {
        // The current position moves past the text, except when the text is centred on it.
        const int moved = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_RIGHT) ? -width : width;
        dc.State.CurrentPosition = {reference.X + static_cast<int>(std::lround(moved * c)),
                                    reference.Y - static_cast<int>(std::lround(moved * s))};
    }

    DrawingTarget* target = dc.Target();
    if (!target)
        return width;
    TRect limit{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    TRect deviceRect{};
    if (rect) {
        deviceRect = NormalizedRect(dc.LogicalToDeviceRect(*rect));
        if (options & ETO_CLIPPED)
            limit = deviceRect;
    }
    // The glyph origin of the first character on the baseline, in device space.
    const TPoint device = dc.LogicalToDevice(reference);
    const double originX = device.X + along * c + across * s;
    const double originY = device.Y - along * s + across * c;
    const bool isFarAway = std::abs(originX) > kFarAway || std::abs(originY) > kFarAway;

    // A device that keeps text as text (a PDF page) takes the glyphs; the pixels then get none.
    TextRun run{&font, isFarAway ? std::string_view{} : text, advances, originX, originY, dc.State.TextColor, limit,
                dc.State.Clip ? &*dc.State.Clip : nullptr};
    run.Opaque = rect && (options & ETO_OPAQUE) ? &deviceRect : nullptr;
    run.BkColor = dc.State.BkColor;
    run.Background = dc.State.BkMode == OPAQUE && !prefixOnly;
    run.PrefixIndex = prefixIndex;
    run.PrefixOnly = prefixOnly;
    const bool keptAsText = target->DrawTextRun(run);

    DrawScope scope(dc);
    if (!scope.IsValid())
        return width;
    TextPainter painter(dc, scope.View(), limit);
    const std::uint32_t background = PixelFromColorRef(dc.State.BkColor);
    const std::uint32_t foreground = PixelFromColorRef(dc.State.TextColor);
    if (rect && (options & ETO_OPAQUE))
        painter.Fill(deviceRect, background);
    if (isFarAway) {
        scope.MarkChanged();
        return width;
    }
    if (dc.State.BkMode == OPAQUE && !prefixOnly)
        painter.Band(originX, originY, angle, upright, 0, width, -metrics.tmAscent, metrics.tmDescent,
                     background);

    int pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char code = static_cast<unsigned char>(text[i]);
        const int gx = static_cast<int>(std::lround(originX + pen * c));
        const int gy = static_cast<int>(std::lround(originY - pen * s));
        // Every glyph lies within its advance and a cell height of its origin, turned or not.
        const int reach = std::abs(advances[i]) + 2 * static_cast<int>(metrics.tmHeight);
        if (!prefixOnly && !keptAsText && painter.MayReach({gx - reach, gy - reach, gx + reach, gy + reach}))
            painter.Mask(font.Glyph(code), gx, gy, foreground);
        if (static_cast<int>(i) == prefixIndex) {
            const double px = originX + pen * c, py = originY - pen * s;
            painter.Band(px, py, angle, upright, 0, advances[i], font.UnderlinePosition(),
                         font.UnderlinePosition() + font.UnderlineThickness(), foreground);
        }
        pen += advances[i];
    }
    const LOGFONT& logFont = font.LogFont();
    if (prefixOnly) {
        scope.MarkChanged();
        return width;
    }
    if (logFont.lfUnderline)
        painter.Band(originX, originY, angle, upright, 0, width, font.UnderlinePosition(),
                     font.UnderlinePosition() + font.UnderlineThickness(), foreground);
    if (logFont.lfStrikeOut)
        painter.Band(originX, originY, angle, upright, 0, width, font.StrikeOutPosition(),
                     font.StrikeOutPosition() + font.StrikeOutThickness(), foreground);
    scope.MarkChanged();
    return width;
}

BOOL ExtTextOut(HDC handle, int x, int y, UINT options, const TRect* rect, const char* text, UINT count,
                const int* dx)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !IsValidTextRun(text, static_cast<long>(count))) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    const std::string_view line(count ? text : "", count);
    if (RecordingDevice* recorder = dc->Recorder()) {
        RecordedCall call;
        call.Function = "ExtTextOut";
        call.Points = {{x, y}};
        if (rect)
            call.Rect = *rect;
        call.Text = AnsiString(line);
        call.Values = {static_cast<long>(options)};
        std::vector<int> spacing;
        if (dx) {
            spacing.assign(dx, dx + count);
            call.Values.insert(call.Values.end(), spacing.begin(), spacing.end());
        }
        call.IsTextOutput = true;
        const bool hasRect = rect != nullptr;
        const TRect rectCopy = rect ? *rect : TRect{};
        call.Replay = [=, text = call.Text](HDC target) {
            ExtTextOut(target, x, y, options, hasRect ? &rectCopy : nullptr, text.data(),
                       static_cast<UINT>(text.size()), spacing.empty() ? nullptr : spacing.data());
        };
        recorder->Add(std::move(call));
        if (dc->IsRecordingOnly())
            return TRUE;
    }
    DrawTextLine(*dc, x, y, options, rect, line, dx);
    return TRUE;
}

BOOL TextOut(HDC handle, int x, int y, const char* text, int count)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !IsValidTextRun(text, count)) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    const std::string_view line(count ? text : "", static_cast<std::size_t>(count));
    if (RecordingDevice* recorder = dc->Recorder()) {
        RecordedCall call;
        call.Function = "TextOut";
        call.Points = {{x, y}};
        call.Text = AnsiString(line);
        call.IsTextOutput = true;
        call.Replay = [=, text = call.Text](HDC target) {
            TextOut(target, x, y, text.data(), static_cast<int>(text.size()));
        };
        recorder->Add(std::move(call));
        if (dc->IsRecordingOnly())
            return TRUE;
    }
    DrawTextLine(*dc, x, y, 0, nullptr, line, nullptr);
    return TRUE;
}

LONG TabbedTextOut(HDC handle, int x, int y, const char* text, int count, int tabCount, const int* tabStops,
                   int tabOrigin)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !IsValidTextRun(text, count) || (tabCount > 0 && !tabStops)) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return 0;
    }
    const std::string_view all(count ? text : "", static_cast<std::size_t>(count));
    RealizedFont& font = SelectedFont(*dc);
    const int height = font.Metrics().tmHeight;
    std::vector<int> stopsCopy;
    if (tabCount > 0)
        stopsCopy.assign(tabStops, tabStops + tabCount);
    if (RecordingDevice* recorder = dc->Recorder()) {
        RecordedCall call;
        call.Function = "TabbedTextOut";
        call.Points = {{x, y}};
        call.Text = AnsiString(all);
        call.Values = {tabCount, tabOrigin};
        call.Values.insert(call.Values.end(), stopsCopy.begin(), stopsCopy.end());
        call.IsTextOutput = true;
        call.Replay = [=, text = call.Text](HDC target) {
            TabbedTextOut(target, x, y, text.data(), static_cast<int>(text.size()), tabCount,
                          stopsCopy.empty() ? nullptr : stopsCopy.data(), tabOrigin);
        };
        recorder->Add(std::move(call));
    }
    const TabStops stops(tabCount, stopsCopy.empty() ? nullptr : stopsCopy.data(),
                         font.Metrics().tmAveCharWidth);
    TextAdvances advances(font, dc->State);
    const bool draw = !dc->IsRecordingOnly();
    // With TA_UPDATECP the pieces start at the current position and it moves past the last one;
    // the pieces themselves are placed here, so the flag is set aside while they are drawn.
    const UINT savedAlign = dc->State.TextAlign;
    const bool updatePosition = (savedAlign & TA_UPDATECP) != 0;
    if (updatePosition) {
        x = dc->State.CurrentPosition.X;
        y = dc->State.CurrentPosition.Y;
        dc->State.TextAlign = savedAlign & ~TA_UPDATECP;
    }
    int position = x;
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t tab = all.find('\t', start);
        const std::string_view piece =
            all.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        position += draw ? DrawTextLine(*dc, position, y, 0, nullptr, piece, nullptr) : advances.Width(piece);
        if (tab == std::string_view::npos)
            break;
        position = tabOrigin + stops.Next(position - tabOrigin);
        start = tab + 1;
    }
    if (updatePosition) {
        dc->State.TextAlign = savedAlign;
        dc->State.CurrentPosition = {position, y};
    }
    return static_cast<LONG>(
        MAKELONG(static_cast<WORD>(std::clamp(position - x, 0, 0xFFFF)), static_cast<WORD>(height)));
}
