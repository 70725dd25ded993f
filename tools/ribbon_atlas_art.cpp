/*
 * Paints the skin atlases pixel by pixel and hands them out as premultiplied pixels or PNG bytes.
 * DrawAtlas walks the part table, sets the canvas clip to a part's source rectangle and lets Paint
 * choose a look from the element name and slot; the drawing helpers all end in Canvas::Blend. Once
 * a stretchable part is painted, its middle columns are levelled, so that order must stay. Element
 * names here have to match the table exactly, since a name that matches nothing gets a plain face.
 */
#include "tools/ribbon_atlas_art.h"

#include "imaging/gdiplus_png_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 255 as doubles, so chained mixes lose nothing to rounding until Blend
// stores the pixel.
struct Rgb
{
    double r, g, b;
};

// TColor keeps red in the low byte, the reverse of the atlas pixels: 0x00C08040 gives r 64, g 128,
// b 192.
Rgb FromColor(TColor c)
{
    return {double(c & 0xFF), double((c >> 8) & 0xFF), double((c >> 16) & 0xFF)};
}

// Linear from a at t = 0 to b at t = 1, with no clamping, so callers keep t in that range. A
// channel of 100 at 0.5 becomes 177.5 in Lighter and 50 in Darker.
Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(Rgb c, double t)
{
    return Mix(c, {255, 255, 255}, t);
}

Rgb Darker(Rgb c, double t)
{
    return Mix(c, {0, 0, 0}, t);
}

// Row-major pixels that start fully transparent. Blend honours Clip, while Clear and UniformMiddle
// write straight to the pixels, so their rectangles must lie inside the canvas.
class Canvas
{
public:
    Canvas(int width, int height) : W(width), H(height), Clip{0, 0, width, height}, Pixels(size_t(width * height), 0)
    {
    }
    // Straight colour with alpha 0..1, painted over what is there.
    void Blend(int x, int y, Rgb c, double a)
    {
        // Clip is the sole bounds check, so it has to stay within the canvas. Painters rely on it
        // to cut off faces they draw larger than their part.
        if (x < Clip.Left || y < Clip.Top || x >= Clip.Right || y >= Clip.Bottom || a <= 0)
            return;
        a = std::min(1.0, a);
        std::uint32_t& p = Pixels[size_t(y * W + x)];
        const double da = (p >> 24) / 255.0;
        const double dr = ((p >> 16) & 0xFF), dg = ((p >> 8) & 0xFF), db = (p & 0xFF);  // premultiplied
        // Source-over: the new colour is weighted by a here, while the old channels already carry
        // their alpha and need just the factor 1 - a. White at 0.5 on an empty pixel gives 127.5
        // in all four channels, stored as 0x80808080.
        const double oa = a + da * (1 - a);
        const double orr = c.r * a + dr * (1 - a), og = c.g * a + dg * (1 - a), ob = c.b * a + db * (1 - a);
        // Clamping keeps a channel inside its 8 bits, so it can't spill into its neighbour when
        // the four are shifted together.
        const auto q = [](double v) { return std::uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
        p = q(oa * 255) << 24 | q(orr) << 16 | q(og) << 8 | q(ob);
    }
    void Clear(const TRect& r)
    {
        // Blend can never lower a pixel's alpha, so cutting a corner out of something already
        // painted needs this direct write of zero.
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                Pixels[size_t(y * W + x)] = 0;
    }
    // Every column of the middle band takes the colours of its central column, so that a stretch
    // repeats one column whichever source pixels it reads.
    void UniformMiddle(int left, int right, int top, int bottom)
    {
        // A single column is uniform already, and margins as wide as the part leave no band.
        if (right - left < 2)
            return;
        // The centre column is copied onto itself on the way, so working in place is fine. With
        // left 3 and right 17, columns 3 to 16 all take column 10.
        const int centre = (left + right) / 2;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                Pixels[size_t(y * W + x)] = Pixels[size_t(y * W + centre)];
    }
    int W, H;
    TRect Clip;
    std::vector<std::uint32_t> Pixels;
};

struct Palette
{
    Rgb Background, Dark, Light, Text;
    bool Dim;  // a dark scheme
};

// Black alone reads a different text colour index and sets Dim, which later selects lighter faces
// and pale glyph ink.
Palette SchemePalette(TdxRibbonColorScheme scheme)
{
    Palette p;
    p.Background = FromColor(RibbonSchemePartColor(scheme, 65, 0));
    p.Dark = FromColor(RibbonSchemePartColor(scheme, 15, 0));
    p.Light = FromColor(RibbonSchemePartColor(scheme, 66, 0));
    p.Text = FromColor(RibbonSchemeTextColor(scheme, scheme == TdxRibbonColorScheme::Black ? 6 : 4));
    p.Dim = scheme == TdxRibbonColorScheme::Black;
    return p;
}

// Coverage of pixel (x, y) of a w x h rectangle with corners rounded by radius r.
double RoundedCoverage(int x, int y, int w, int h, double r)
{
    if (r <= 0)
        return 1;
    // The distance runs from the pixel centre to the nearest point of the rectangle inset by r.
    // With r = 3, pixel (0, 0) is 3.54 away and gets 0, pixel (1, 0) is 2.92 away and gets 0.58,
    // and one midway along the top is 2.5 away and gets 1.
    const double cx = x + 0.5, cy = y + 0.5;
    const double nx = cx < r ? r : cx > w - r ? w - r : cx;
    const double ny = cy < r ? r : cy > h - r ? h - r : cy;
    const double d = std::hypot(cx - nx, cy - ny);
    return std::clamp(r - d + 0.5, 0.0, 1.0);
}

// A face: a vertical gradient top to bottom with a brighter upper band, a one-pixel outline with a
// light inner edge, corners rounded by alpha. Vertical margins keep the bands out of the middle.
void Face(Canvas& c, const TRect& r, Rgb top, Rgb bottom, Rgb outline, double radius, double alpha = 1.0)
{
    const int w = r.Width(), h = r.Height();
    // The upper two fifths use the top colour alone, lightened by 0.35 at the first row and fading
    // from there; below, the gradient resumes at its full-height position. For h = 22 the band is
    // 8 rows, and row 8 starts at t = 8/21.
    const int band = std::max(1, h * 2 / 5);
    for (int y = 0; y < h; ++y) {
        const double t = h > 1 ? double(y) / (h - 1) : 0;
        Rgb fill = y < band ? Lighter(top, 0.35 * (1 - double(y) / band)) : Mix(top, bottom, t);
        for (int x = 0; x < w; ++x) {
            const double cover = RoundedCoverage(x, y, w, h, radius);
            // Edge and inner ring are tested against r, not the clip, so a face drawn past its
            // part loses its outline on that side.
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const bool inner = !edge && (x == 1 || y == 1 || x == w - 2 || y == h - 2);
            const Rgb colour = edge ? outline : inner ? Lighter(fill, 0.5) : fill;
            c.Blend(r.Left + x, r.Top + y, colour, cover * alpha);
        }
    }
}

void Fill(Canvas& c, const TRect& r, Rgb colour, double alpha = 1.0)
{
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            c.Blend(x, y, colour, alpha);
}

void VerticalGradient(Canvas& c, const TRect& r, Rgb top, Rgb bottom)
{
    for (int y = r.Top; y < r.Bottom; ++y) {
        const double t = r.Height() > 1 ? double(y - r.Top) / (r.Height() - 1) : 0;
        for (int x = r.Left; x < r.Right; ++x)
            c.Blend(x, y, Mix(top, bottom, t), 1);
    }
}

// Item states: 2 hot, 3 checked, 4 pressed, 5 hot and checked, 6 and 7 pressed variants, 8 disabled.
void StateFace(Canvas& c, const TRect& r, int state, const Palette& p, double radius)
{
    const Rgb amber{255, 226, 140}, amberLow{255, 205, 95}, orange{248, 178, 92}, deep{238, 146, 60};
    const Rgb outlineHot{219, 186, 110}, outlinePressed{176, 128, 64};
    switch (state) {
    case 0:
        // A dark scheme's faces sit on the light group body, under dark item text.
        if (p.Dim)
            Face(c, r, Lighter(p.Background, 0.75), Lighter(p.Background, 0.5), p.Dark, radius);
        else
            Face(c, r, Lighter(p.Background, 0.3), p.Background, p.Dark, radius);
        break;
    case 1:
    case 8:
        Face(c, r, {236, 236, 236}, {214, 214, 214}, {170, 170, 170}, radius);
        break;
    case 2:
        Face(c, r, amber, amberLow, outlineHot, radius);
        break;
    case 3:
        Face(c, r, {255, 214, 140}, orange, outlinePressed, radius);
        break;
    case 5:
        Face(c, r, {255, 200, 120}, deep, outlinePressed, radius);
        break;
    // States 4, 6 and 7 land here together, as would any state not listed above.
    default:
        Face(c, r, orange, deep, outlinePressed, radius);
        break;
    }
}

// 9 x 9 caption glyphs: 0 minimise, 1 maximise, 2 restore, 3 close, 4 help; rows normal, hot,
// pressed, inactive.
void CaptionGlyph(Canvas& c, const TRect& r, int kind, int row, const Palette& p)
{
    // Row 0 keeps this ink. The other rows replace just the colour, so a glyph has the same shape
    // in each state.
    Rgb ink = p.Dim ? Rgb{235, 235, 235} : Darker(p.Text, 0.1);
    if (row == 1)
        ink = p.Dim ? Rgb{255, 255, 255} : Darker(p.Text, 0.3);
    else if (row == 2)
        ink = p.Dim ? Rgb{255, 230, 170} : Darker(p.Text, 0.5);
    else if (row == 3)
        ink = p.Dim ? Rgb{150, 150, 150} : Rgb{140, 146, 156};
    const auto dot = [&](int x, int y) { c.Blend(r.Left + x, r.Top + y, ink, 1); };
    switch (kind) {
    case 0:
        for (int x = 1; x < 8; ++x) {
            dot(x, 6);
            dot(x, 7);
        }
        break;
    case 1:
        // The second line at row 2 thickens the top edge. Dots that overlap in the corners do no
        // harm, because the ink is opaque.
        for (int i = 1; i < 8; ++i) {
            dot(i, 1), dot(i, 2), dot(i, 7), dot(1, i), dot(7, i);
        }
        break;
    case 2:
        for (int i = 3; i < 8; ++i)
            dot(i, 1), dot(7, i - 2);
        for (int i = 1; i < 6; ++i)
            dot(i, 3), dot(i, 4), dot(i, 7), dot(1, i + 2), dot(5, i + 2);
        break;
    case 3:
        for (int i = 1; i < 8; ++i) {
            dot(i, i), dot(8 - i, i);
            // Widens both diagonals to two pixels. At i = 7 the extra dots would fall in columns 8
            // and 0, outside the square from 1 to 7.
            if (i < 7)
                dot(i + 1, i), dot(7 - i, i);
        }
        break;
    default: {
        const int pts[][2] = {{3, 1}, {4, 1}, {5, 1}, {2, 2}, {6, 2}, {6, 3}, {5, 4}, {4, 5}, {4, 7}};
        for (const auto& q : pts)
            dot(q[0], q[1]);
        break;
    }
    }
}

void Triangle(Canvas& c, const TRect& r, Rgb ink)
{
    // Pointing down, as wide as the rectangle.
    const int w = r.Width();
    // Each row loses a pixel at both ends: width 5 gives rows of 5, 3 and 1, and further rows stay
    // empty.
    for (int y = 0; y < r.Height(); ++y)
        for (int x = y; x < w - y; ++x)
            c.Blend(r.Left + x, r.Top + y, ink, 1);
}

// The tick of a down menu item without a glyph: a stroke two pixels wide from the left middle down
// to the bottom third and up to the top right, smoothed by 4 x 4 samples a pixel.
void MenuTick(Canvas& c, const TRect& r, Rgb ink)
{
    const double w = r.Width(), h = r.Height();
    const double points[3][2] = {{w * 0.27, h * 0.5}, {w * 0.43, h * 0.67}, {w * 0.73, h * 0.31}};
    const auto distance = [](double x, double y, const double* a, const double* b) {
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        const double t = std::clamp(((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(a[0] + t * dx - x, a[1] + t * dy - y);
    };
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
                    // The nearer of the two segments decides, so their joint is counted once, and
                    // 1.1 to each side makes the stroke 2.2 wide. Eight hits out of 16 paint at
                    // alpha 0.5.
                    if (std::min(distance(px, py, points[0], points[1]), distance(px, py, points[1], points[2])) <= 1.1)
                        ++hits;
                }
            c.Blend(r.Left + x, r.Top + y, ink, hits / 16.0);
        }
}

// The first matching branch wins, so exact names must stand before wider prefixes: "status bar
// toolbar separator" is caught ahead of the "status bar" prefix. What a slot means depends on the
// branch; slot 1 is inactive for a caption but hot for a scroll button.
void Paint(Canvas& c, const TdxRibbonPart& part, const Palette& p)
{
    const TdxRibbonPartRow& row = *part.Row;
    const TRect& r = part.Source;
    const std::string_view e = row.Element;
    const int s = part.Slot;
    const bool inactive = s == 1;
    const auto is = [&](std::string_view prefix) { return e.substr(0, prefix.size()) == prefix; };

    if (e == "caption") {
        const Rgb top = inactive ? Lighter(p.Background, 0.45) : Lighter(p.Background, 0.25);
        VerticalGradient(c, {r.Left, r.Top, r.Right, r.Bottom - 5}, top, p.Background);
        Fill(c, {r.Left, r.Bottom - 5, r.Right, r.Bottom}, p.Background);
        Fill(c, {r.Left, r.Top, r.Right, r.Top + 1}, p.Dark);
        Fill(c, {r.Left, r.Top, r.Left + 1, r.Bottom}, p.Dark);
        Fill(c, {r.Right - 1, r.Top, r.Right, r.Bottom}, p.Dark);
        Fill(c, {r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 2}, Lighter(top, 0.6));
        for (int corner = 0; corner < 3; ++corner) {  // rounded top corners
            // The cuts shrink by row, 3, 2 and 1 pixels, and come last because they must also
            // remove the dark outline.
            c.Clear({r.Left, r.Top + corner, r.Left + 3 - corner, r.Top + corner + 1});
            c.Clear({r.Right - 3 + corner, r.Top + corner, r.Right, r.Top + corner + 1});
        }
    } else if (RibbonPartLiesInsideAnother(e)) {
        // Inside the full caption part: the same pixels, painted by it.
    } else if (e == "left border" || e == "right border") {
        Fill(c, r, p.Background);
        const int outer = e == "left border" ? r.Left : r.Right - 1;
        Fill(c, {outer, r.Top, outer + 1, r.Bottom}, p.Dark);
        Fill(c, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, p.Dark);
    } else if (e == "bottom border") {
        Fill(c, {r.Left, r.Top, r.Right, r.Bottom - 1}, p.Background);
        Fill(c, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, p.Dark);
    } else if (is("caption glyph")) {
        // The kind is the digit that ends the element name, and the slot is the glyph row.
        CaptionGlyph(c, r, e.back() - '0', s, p);
    } else if (e == "caption button background") {
        // Slots start at hot here: 0 and 1 use the colours StateFace has for hot and pressed.
        if (s == 0)
            Face(c, r, {255, 226, 140}, {255, 205, 95}, {219, 186, 110}, 3);
        else if (s == 1)
            Face(c, r, {248, 178, 92}, {238, 146, 60}, {176, 128, 64}, 3);
        else
            Face(c, r, Lighter(p.Background, 0.5), Lighter(p.Background, 0.2), p.Dark, 3);
    } else if (is("caption quick-access") || is("glass quick-access")) {
        const bool glass = is("glass");
        const Rgb top = glass ? Rgb{240, 244, 250} : Lighter(p.Background, inactive ? 0.55 : 0.35);
        Face(c, r, top, Lighter(p.Background, 0.1), p.Dark, is("caption quick-access body") || e == "glass quick-access body" ? 0 : 4,
             glass ? 0.6 : 1.0);
    } else if (e == "application button") {
        const Rgb top = s == 0 ? Rgb{250, 214, 150} : s == 1 ? Rgb{255, 232, 170} : Rgb{240, 170, 90};
        const Rgb bottom = s == 0 ? Rgb{214, 128, 40} : s == 1 ? Rgb{240, 160, 60} : Rgb{200, 100, 30};
        Face(c, r, top, bottom, {150, 90, 40}, 21);
        // The emblem: four small squares.
        for (int i = 0; i < 4; ++i) {
            const int x = r.Left + 14 + (i % 2) * 8, y = r.Top + 14 + (i / 2) * 8;
            Face(c, {x, y, x + 6, y + 6}, {255, 255, 255}, {220, 232, 250}, {90, 110, 150}, 1);
        }
    } else if (e == "help glyph") {
        Face(c, r, {110, 170, 240}, {40, 100, 200}, {30, 70, 150}, 8);
        const int pts[][2] = {{6, 4}, {7, 4}, {8, 4}, {9, 4}, {5, 5}, {10, 5}, {10, 6}, {9, 7}, {8, 8}, {7, 8},
                              {7, 9}, {7, 11}, {8, 11}, {7, 12}, {8, 12}};
        for (const auto& q : pts)
            c.Blend(r.Left + q[0], r.Top + q[1], {255, 255, 255}, 1);
    } else if (e == "default glyph") {
        Face(c, {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2}, {150, 220, 140}, {60, 150, 60}, {40, 100, 40}, 3);
    } else if (e == "button" || is("split button") || is("large button") || is("large split button") ||
               e == "group caption button" || e == "edit button" || is("quick-access button") ||
               e == "button group") {
        if (e == "edit button" || e == "button group" || is("quick-access button"))
            StateFace(c, r, s, p, e == "button group" ? 0 : 2);
        else
            StateFace(c, r, s, p, 3);
    } else if (e == "menu check mark") {
        // Behind a down item's glyph: a small box whose rim and amber middle stretch round the glyph.
        StateFace(c, r, s == 1 ? 8 : 3, p, 1);
    } else if (e == "menu check frame") {
        // A down item without a glyph: the box, drawn at its size, with a tick.
        StateFace(c, r, s == 1 ? 8 : 3, p, 2);
        MenuTick(c, r, s == 1 ? Rgb{150, 150, 150} : Rgb{40, 60, 100});
    } else if (e == "menu glyph column") {
        Fill(c, r, s == 0 ? Lighter(p.Background, 0.6) : Rgb{255, 226, 140});
    } else if (is("menu scroll area")) {
        StateFace(c, r, s, p, 1);
    } else if (e == "menu background right" || e == "menu background left" || e == "menu background fill") {
        Fill(c, r, {250, 250, 250});
        if (e != "menu background fill")
            Fill(c, {r.Left, r.Top, r.Right, r.Top + 1}, p.Dark);
    } else if (e == "menu separator") {
        Fill(c, {r.Left, r.Top, r.Right, r.Top + 1}, {197, 197, 197});
        Fill(c, {r.Left, r.Top + 1, r.Right, r.Bottom}, {255, 255, 255});
    } else if (e == "edit frame" || e == "progress frame" || e == "application menu border" || e == "screen tip" ||
               e == "quick-access popup" || e == "quick-access toolbar below the ribbon") {
        Face(c, r, {255, 255, 255}, Lighter(p.Background, 0.6), p.Dark, e == "edit frame" ? 0 : 2);
    } else if (e == "progress bar" || e == "progress bar cap") {
        Face(c, r, {150, 230, 140}, {60, 170, 60}, {50, 120, 50}, 1);
    } else if (e == "tab") {
        // Slot 0 paints nothing and stays transparent. The other faces run three rows past the
        // bottom, where the clip removes outline, inner edge and lower corners, so the tab is open
        // below.
        if (s != 0)
            Face(c, {r.Left, r.Top, r.Right, r.Bottom + 3}, s == 2 ? Lighter(p.Background, 0.8) : Lighter(p.Background, 0.5),
                 Lighter(p.Background, s == 2 ? 0.6 : 0.3), s == 3 || s == 4 ? Rgb{219, 186, 110} : p.Dark, 3);
    } else if (e == "tab separator" || e == "status bar toolbar separator") {
        Fill(c, {r.Left, r.Top, r.Left + 1, r.Bottom}, p.Dark);
    } else if (is("tab scroll button") || is("group scroll button")) {
        StateFace(c, r, s == 0 ? 0 : s == 1 ? 2 : 4, p, 2);
    } else if (e == "tab groups area") {
        Face(c, r, Lighter(p.Background, 0.55), p.Background, p.Dark, 3);
    } else if (e == "tab group background") {
        // A dark scheme keeps its groups light, so that its dark item text reads on them.
        const double top = p.Dim ? (s == 2 ? 0.85 : 0.75) : (s == 2 ? 0.7 : 0.5);
        const double bottom = p.Dim ? (s == 2 ? 0.6 : 0.5) : (s == 2 ? 0.4 : 0.25);
        Face(c, {r.Left, r.Top, r.Right, r.Bottom + 3}, Lighter(p.Background, top), Lighter(p.Background, bottom),
             p.Light, 3);
    } else if (e == "tab group caption") {
        Face(c, {r.Left, r.Top - 3, r.Right, r.Bottom}, Lighter(p.Background, 0.1), Darker(p.Background, 0.08),
             p.Light, 3);
    } else if (is("mark arrow")) {
        const Rgb ink = s == 0 ? p.Text : s == 2 ? Darker(p.Text, 0.3) : Darker(p.Text, 0.5);
        Fill(c, {r.Left + 1, r.Top, r.Right - 1, r.Top + 1}, ink);
        Triangle(c, {r.Left, r.Top + 3, r.Right, r.Bottom}, ink);
    } else if (e == "collapsed group" || e == "collapsed group glyph frame") {
        // Slots 0, 2 and 3 pass through as item states; any other slot is drawn as pressed.
        StateFace(c, r, s == 0 ? 0 : s == 2 ? 2 : s == 3 ? 3 : 4, p, 3);
    } else if (e == "drop-down arrow") {
        Triangle(c, {r.Left, r.Top + 1, r.Right, r.Bottom}, s == 1 || s == 8 ? Rgb{150, 150, 150} : p.Text);
    } else if (e == "arrow") {
        Triangle(c, r, p.Text);
    } else if (e == "drop-down button part") {
        Fill(c, {r.Left + 1, r.Top, r.Left + 2, r.Bottom}, p.Dark);
    } else if (e == "button group border left" || e == "button group border right") {
        // An absolute atlas column, not an offset from r: if the table moves these parts, the
        // number has to move too, or the clip drops the line.
        Fill(c, {38, r.Top, 39, r.Bottom}, p.Dark);  // the one column the two share
    } else if (e == "button group separator" || e == "button group split button separator") {
        Fill(c, {r.Left, r.Top + 2, r.Left + 1, r.Bottom - 2}, s == 2 || s == 4 ? Rgb{219, 186, 110} : p.Dark);
    } else if (e == "group caption button glyph frame") {
        if (s == 1)
            Face(c, r, {255, 226, 140}, {255, 205, 95}, {219, 186, 110}, 1);
        else
            Face(c, r, Lighter(p.Background, 0.3), p.Background, p.Dark, 1, 0.6);
    } else if (e == "application menu header" || e == "application menu footer") {
        VerticalGradient(c, r, Lighter(p.Background, 0.5), p.Background);
    } else if (e == "menu detach grip") {
        for (int x = 2; x < 14; x += 3)
            Fill(c, {r.Left + x, r.Top + 7, r.Left + x + 2, r.Top + 9}, p.Dark);
    } else if (is("status bar")) {
        VerticalGradient(c, r, Lighter(p.Background, e == "status bar panel" ? 0.6 : 0.3), p.Background);
        Fill(c, {r.Left, r.Top, r.Right, r.Top + 1}, p.Dark);
        // The panel separator is cut from the first three columns of the grip background: an
        // etched line, dark then light, which also parts the grip strip from the last panel.
        if (e == "status bar grip background") {
            Fill(c, {r.Left, r.Top + 1, r.Left + 1, r.Bottom}, Darker(p.Background, 0.2));
            Fill(c, {r.Left + 1, r.Top + 1, r.Left + 2, r.Bottom}, Lighter(p.Background, 0.7));
        }
    } else {
        // Names with no branch above end here, so a new table element shows up as a plain
        // square-cornered face rather than a hole.
        Face(c, r, Lighter(p.Background, 0.4), p.Background, p.Dark, 0);
    }
}

Canvas DrawAtlas(TdxRibbonAtlas which, const Palette& palette)
{
    const TSize size = RibbonAtlasSize(which);
    Canvas canvas(size.cx, size.cy);
    std::vector<bool> painted;
    for (const TdxRibbonPart& part : RibbonParts()) {
        if (part.Row->Atlas != which)
            continue;
        // Parts that share their rectangle (states with one look) are painted once.
        bool repeat = false;
        // A part is skipped when a lower slot of the same row has the same rectangle, so the
        // lowest slot supplies the picture. Painting again would blend twice: a corner pixel of
        // 0.58 coverage would rise to about 0.82.
        for (const TdxRibbonPart& other : RibbonParts()) {
            if (&other == &part || other.Row != part.Row)
                continue;
            if (other.Source == part.Source && other.Slot < part.Slot)
                repeat = true;
        }
        if (repeat)
            continue;
        canvas.Clip = part.Source;
        Paint(canvas, part, palette);
        const TRect& m = part.Row->Margins;
        // Zero margins must be skipped, or the whole picture would collapse to its central column.
        // Parts inside another are skipped so that the picture they are cut from isn't smeared.
        if (!RibbonPartLiesInsideAnother(part.Row->Element) && !RibbonPartIsGlyph(part.Row->Element) &&
            !(m == TRect{0, 0, 0, 0}))
            canvas.UniformMiddle(part.Source.Left + m.Left, part.Source.Right - m.Right, part.Source.Top,
                                 part.Source.Bottom);
    }
    return canvas;
}

}  // namespace

// Paint leaves these parts alone and DrawAtlas does not level them. Without this test "status bar
// panel separator" would match the "status bar" prefix and be painted over the grip background it
// is cut from.
bool RibbonPartLiesInsideAnother(std::string_view element)
{
    return element == "caption, no side edges" || element == "caption left side" || element == "caption right side" ||
           element == "top band" || element == "status bar panel separator";
}

bool RibbonPartIsGlyph(std::string_view element)
{
    return element.substr(0, 13) == "caption glyph" || element == "menu check frame";
}

GdiplusPixels DrawRibbonAtlas(TdxRibbonAtlas atlas, TdxRibbonColorScheme scheme)
{
    const Canvas canvas = DrawAtlas(atlas, SchemePalette(scheme));
    GdiplusPixels pixels;
    pixels.Width = canvas.W;
    pixels.Height = canvas.H;
    pixels.Pixels = canvas.Pixels;
    return pixels;
}

std::vector<std::uint8_t> RibbonAtlasPng(TdxRibbonAtlas atlas, TdxRibbonColorScheme scheme)
{
    std::vector<std::uint8_t> bytes;
    // Dropping partial output makes an empty result the sign of failure.
    if (!EncodePngForGdiplus(DrawRibbonAtlas(atlas, scheme), bytes))
        bytes.clear();
    return bytes;
}

const std::vector<TdxRibbonAtlasFile>& RibbonAtlasFiles()
{
    // Built on the first call and kept until exit, so callers may hold the reference. The Common
    // atlas is listed once, in Blue; the other two kinds appear once per scheme.
    static const std::vector<TdxRibbonAtlasFile> files = {
        {"RIBBONCOMMON", TdxRibbonAtlas::Common, TdxRibbonColorScheme::Blue},
        {"RIBBONBLUE", TdxRibbonAtlas::Scheme, TdxRibbonColorScheme::Blue},
        {"RIBBONBLACK", TdxRibbonAtlas::Scheme, TdxRibbonColorScheme::Black},
        {"RIBBONSILVER", TdxRibbonAtlas::Scheme, TdxRibbonColorScheme::Silver},
        {"FORMBLUE", TdxRibbonAtlas::Form, TdxRibbonColorScheme::Blue},
        {"FORMBLACK", TdxRibbonAtlas::Form, TdxRibbonColorScheme::Black},
        {"FORMSILVER", TdxRibbonAtlas::Form, TdxRibbonColorScheme::Silver},
    };
    return files;
}
