/*
 * Draws cursor and icon images pixel by pixel into a mask plane and a colour plane. Each drawing
 * starts from a fully transparent canvas, receives character pictures or geometric shapes, may get
 * a white outline, and is finally moved out together with its hot spot. Later drawing overwrites
 * earlier drawing, so the order of calls decides what ends up on top, and an outline has to come
 * after the black shapes it surrounds. Cursors are laid out directly in pixels on a 32x32 canvas,
 * while icon shapes are tested in 32-unit coordinates and so scale with the requested size.
 */
#include "platform/user/cursor_artwork.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace {
// Colours are 0xRRGGBB, so 0x0000FF further down is blue and 0xFF0000 is red.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kCursorSize = 32;

// An image being drawn: everything starts transparent (mask 1, colour 0).
class Canvas
{
public:
    Canvas(int width, int height, bool isIcon)
    {
        FImage.Width = width;
        FImage.Height = height;
        FImage.IsIcon = isIcon;
        FImage.Mask.assign(std::size_t(width) * std::size_t(height), 1);
        FImage.Colors.assign(std::size_t(width) * std::size_t(height), 0);
    }

    int Width() const { return FImage.Width; }
    int Height() const { return FImage.Height; }

    // Makes the pixel opaque. Points outside the canvas are dropped, so shapes may hang over an
    // edge without checks by their callers.
    void Set(int x, int y, std::uint32_t color)
    {
        if (!Inside(x, y))
            return;
        FImage.Mask[Index(x, y)] = 0;
        FImage.Colors[Index(x, y)] = color;
    }
    // Screen colour inverted: the I-beam stays visible on any background.
    void Invert(int x, int y)
    {
        if (!Inside(x, y))
            return;
        // Mask 1 keeps the screen pixel and the white colour is then XORed onto it, which flips
        // every colour bit. Mask 1 with colour 0 would leave the screen as it was.
        FImage.Mask[Index(x, y)] = 1;
        FImage.Colors[Index(x, y)] = kWhite;
    }
    bool IsOpaqueBlack(int x, int y) const
    {
        return Inside(x, y) && FImage.Mask[Index(x, y)] == 0 && FImage.Colors[Index(x, y)] == kBlack;
    }
    // The mask alone can't decide this, because inverted pixels have mask 1 too; their colour has
    // to be 0 as well. Points outside the canvas count as transparent.
    bool IsTransparent(int x, int y) const
    {
        return !Inside(x, y) || (FImage.Mask[Index(x, y)] == 1 && FImage.Colors[Index(x, y)] == 0);
    }

    // Rows of characters: '#' black, 'o' white, 'x' inverted; anything else leaves the pixel.
    void Picture(int left, int top, std::initializer_list<std::string_view> rows)
    {
        // Rows may differ in length, since each is walked by its own size. Skipped characters keep
        // what was drawn before, so one picture can be laid over another.
        int y = top;
        for (std::string_view row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int x = left + int(i);
                switch (row[i]) {
                case '#':
                    Set(x, y, kBlack);
                    break;
                case 'o':
                    Set(x, y, kWhite);
                    break;
                case 'x':
                    Invert(x, y);
                    break;
                default:
                    break;
                }
            }
            ++y;
        }
    }

    // Fills pixels whose centre, mapped onto a 32-unit grid, lies in the shape.
    template <typename Shape> void Fill(std::uint32_t color, Shape inside)
    {
        // The factor comes from the width alone and serves both axes, so the canvas has to be
        // square. At width 16 it is 2, and pixel 0 is tested at 1.0 and pixel 15 at 31.0; at width
        // 32 pixel 0 is tested at 0.5.
        const double scale = 32.0 / FImage.Width;
        for (int y = 0; y < FImage.Height; ++y)
            for (int x = 0; x < FImage.Width; ++x)
                if (inside((x + 0.5) * scale, (y + 0.5) * scale))
                    Set(x, y, color);
    }

    // A white border one pixel wide around every black pixel, so black shapes show on dark
    // backgrounds.
    void OutlineBlack()
    {
        // Marks the outline pixels first and paints them afterwards. White pixels never count as
        // black, so the border can't grow beyond one pixel.
        std::vector<std::uint8_t> ring(FImage.Mask.size(), 0);
        for (int y = 0; y < FImage.Height; ++y)
            for (int x = 0; x < FImage.Width; ++x) {
                // Only transparent pixels can become outline; white interiors and inverted pixels
                // keep their look.
                if (!IsTransparent(x, y))
                    continue;
                // All eight neighbours are looked at, so diagonal steps in a shape get a closed
                // border. Neighbours beyond the edge are never black, so no index leaves the
                // planes.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (IsOpaqueBlack(x + dx, y + dy))
                            ring[Index(x, y)] = 1;
            }
        for (int y = 0; y < FImage.Height; ++y)
            for (int x = 0; x < FImage.Width; ++x)
                if (ring[Index(x, y)])
                    Set(x, y, kWhite);
    }

    // Moves the image out, so this has to be the last call on a canvas.
    IconImage Take(TPoint hotSpot)
    {
        FImage.HotSpot = hotSpot;
        return std::move(FImage);
    }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < FImage.Width && y < FImage.Height; }
    std::size_t Index(int x, int y) const
    {
        return std::size_t(y) * std::size_t(FImage.Width) + std::size_t(x);
    }

    IconImage FImage;
};

// The tip is the first character of the first row, so it lands exactly on (left, top). Callers
// that draw at (0, 0) therefore use (0, 0) as the hot spot.
void Arrow(Canvas& c, int left, int top)
{
    c.Picture(left, top,
              {
                  "#",         "##",        "#o#",        "#oo#",        "#ooo#",     "#oooo#",   "#ooooo#",
                  "#oooooo#",  "#ooooooo#", "#oooooooo#", "#ooooo#####", "#oo#oo#",   "#o# #oo#", "##  #oo#",
                  "#    #oo#", "     #oo#", "      #oo#", "      #oo#",  "       ##",
              });
}

void SmallHourglass(Canvas& c, int left, int top)
{
    c.Picture(left, top,
              {
                  "#########",
                  "#ooooooo#",
                  "#########",
                  ".#o###o#.",
                  "..#o#o#..",
                  "...#o#...",
                  "..#ooo#..",
                  ".#oo#oo#.",
                  "#########",
                  "#ooooooo#",
                  "#########",
              });
}

// A white page with a black edge one pixel wide inside the given size: 10x8 leaves an 8x6 white
// area. Being opaque, it covers whatever lies beneath it.
void Document(Canvas& c, int left, int top, int width, int height)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const bool edge = x == left || y == top || x == left + width - 1 || y == top + height - 1;
            c.Set(x, y, edge ? kBlack : kWhite);
        }
}

// A straight arrow through the centre at the given angle (degrees, 0 pointing right, 90 down),
// with heads at both ends or only at the far end; drawn black and outlined in white.
void AxisArrow(Canvas& c, double angleDegrees, bool bothEnds, double half = 10.5)
{
    // Length of each head along the axis. With half at 10.5 the shaft ends at 6 and the head takes
    // the rest up to 10.5.
    constexpr double kHead = 4.5;
    const double a = angleDegrees * 3.14159265358979 / 180.0;
    const double cosA = std::cos(a), sinA = std::sin(a);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            // The pixel is turned into the arrow's own axes around (15, 15): u runs along the
            // arrow and v across it. At -90 degrees u equals -dy, so the arrow points up.
            const double dx = x - 15, dy = y - 15;
            const double u = dx * cosA + dy * sinA;
            const double v = -dx * sinA + dy * cosA;
            // Distance along the axis from the centre towards the nearest head.
            const double along = bothEnds ? std::fabs(u) : u;
            bool inside = false;
            // The shaft takes pixels less than 0.75 from the axis and the head narrows towards its
            // tip. For half 10.5, u = 7 allows |v| up to 3.75, seven pixels across, and u = 10
            // allows 0.75, a single pixel. With both ends the distance is never negative, so the
            // lower bound matters only for the one-headed arrow, where it ends the tail.
            if (along >= -half && along <= half - kHead)
                inside = std::fabs(v) < 0.75;
            else if (along > half - kHead && along <= half)
                inside = std::fabs(v) <= (half - along) + 0.25;
            if (inside)
                c.Set(x, y, kBlack);
        }
}

// Both lines run 21 pixels, from 5 to 25, and meet at (15, 15), the default hot spot.
void Cross(Canvas& c)
{
    for (int i = 5; i <= 25; ++i) {
        c.Set(i, 15, kBlack);
        c.Set(15, i, kBlack);
    }
}

void NoSign(Canvas& c)
{
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const double dx = x - 15, dy = y - 15;
            const double d = std::sqrt(dx * dx + dy * dy);
            // The ring is three units thick. The slash runs from top left to bottom right and
            // stops at 9, inside the ring's band of 7.5 to 10.5, so the two join without the slash
            // sticking out.
            const bool ring = d >= 7.5 && d <= 10.5;
            const bool slash = std::fabs(dx - dy) <= 1.6 && d <= 9;
            if (ring || slash)
                c.Set(x, y, kBlack);
        }
}

// The flag names the direction of the arrow the bars go with, not that of the bars: when true they
// are horizontal lines at y = 13 and y = 17, crossing an up-down arrow.
void SplitBars(Canvas& c, bool vertical)
{
    for (int i = 8; i <= 22; ++i)
        for (int k : {13, 17}) {
            if (vertical)
                c.Set(i, k, kBlack);
            else
                c.Set(k, i, kBlack);
        }
}

IconImage Cursor(int id)
{
    Canvas c(kCursorSize, kCursorSize, /*isIcon=*/false);
    // The centre serves every case below that doesn't set its own hot spot.
    TPoint hot{15, 15};
    switch (id) {
    case IDC_ARROW:
        Arrow(c, 0, 0);
        hot = {0, 0};
        break;
    case IDC_IBEAM:
        // The stem is the fourth column, so it stands at x = 12 + 3 = 15 and runs through the hot
        // spot. Inverted pixels need no outline.
        c.Picture(12, 8,
                  {"xxx.xxx", "...x...", "...x...", "...x...", "...x...", "...x...", "...x...", "...x...",
                   "...x...", "...x...", "...x...", "...x...", "...x...", "...x...", "...x...", "xxx.xxx"});
        hot = {15, 15};
        break;
    case IDC_WAIT:
        // Fifteen columns from x = 8 centre the hourglass on x = 15, so the default hot spot fits.
        c.Picture(8, 5,
                  {
                      "###############", "#ooooooooooooo#", "###############", ".#ooooooooooo#.",
                      ".#o#########o#.", "..#o#######o#..", "...#o#####o#...", "....#o###o#....",
                      ".....#o#o#.....", "......#o#......", ".....#ooo#.....", "....#oo#oo#....",
                      "...#ooo#ooo#...", "..#ooooooooo#..", ".#ooooo#ooooo#.", ".#ooo#####ooo#.",
                      ".#o#########o#.", "###############", "#ooooooooooooo#", "###############",
                  });
        break;
    case IDC_CROSS:
        Cross(c);
        c.OutlineBlack();
        break;
    case IDC_UPARROW:
        AxisArrow(c, -90, /*bothEnds=*/false);
        c.OutlineBlack();
        // The tip: the furthest pixel within 10.5 of the centre going up is y = 15 - 10 = 5.
        hot = {15, 5};
        break;
    case IDC_SIZEWE:
        AxisArrow(c, 0, true);
        c.OutlineBlack();
        break;
    case IDC_SIZENS:
        AxisArrow(c, 90, true);
        c.OutlineBlack();
        break;
    case IDC_SIZENWSE:
        // On the diagonal one pixel step is about 1.41 long. With half 9.5 the tip is six steps
        // out, at (21, 21); a half of 10.5 would reach a seventh step.
        AxisArrow(c, 45, true, 9.5);
        c.OutlineBlack();
        break;
    case IDC_SIZENESW:
        AxisArrow(c, -45, true, 9.5);
        c.OutlineBlack();
        break;
    case IDC_SIZE:
    case IDC_SIZEALL:
        AxisArrow(c, 0, true);
        AxisArrow(c, 90, true);
        c.OutlineBlack();
        break;
    case IDC_ICON:
        Document(c, 8, 8, 16, 16);
        break;
    case IDC_NO:
        NoSign(c);
        c.OutlineBlack();
        break;
    case IDC_HAND:
        c.Picture(4, 0,
                  {
                      ".....##",          "....#oo#",         "....#oo#",         "....#oo#",
                      "....#oo#",         "....#oo###",       "....#oo#oo###",    "....#oo#oo#oo##",
                      ".##.#oo#oo#oo#o#", "#oo##oooooooo#o#", "#ooo#oooooooooo#", ".#oo#oooooooooo#",
                      "..#oooooooooooo#", "..#ooooooooooo#",  "...#oooooooooo#",  "...#ooooooooo#",
                      "....#oooooooo#",   "....#oooooooo#",   "....##########",
                  });
        // The top of the extended finger: the first row's black pixels fall at x = 9 and x = 10.
        hot = {10, 0};
        break;
    case IDC_APPSTARTING:
        Arrow(c, 0, 0);
        // Starts at x = 13, clear of the arrow, which is at most 11 columns wide.
        SmallHourglass(c, 13, 14);
        hot = {0, 0};
        break;
    case IDC_HELP:
        Arrow(c, 0, 0);
        c.Picture(13, 1, {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##.."});
        c.OutlineBlack();
        hot = {0, 0};
        break;
    default:
        // An empty image tells the caller that the id is unknown.
        return {};
    }
    return c.Take(hot);
}

// Shapes of the icons on the 32-unit grid.
bool InDisc(double x, double y, double cx, double cy, double r)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}
bool InBox(double x, double y, double left, double top, double right, double bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}

// A question mark on the 32-unit grid, as strokes of a 10x16 glyph placed at (11, 7).
bool InQuestionMark(double x, double y)
{
    static constexpr std::string_view kGlyph[] = {
        "..######..", ".########.", "###....###", "###....###", ".......###", "......###.",
        ".....###..", "....###...", "....###...", "....###...", "..........", "..........",
        "....###...", "....###...", "....###...", "..........",
    };
    // floor rather than a plain cast: x = 10.5 gives -0.5, which a cast would turn into column 0
    // but floor turns into -1, to be rejected below. At small icon sizes whole columns are
    // skipped; at 16x16 the samples fall on columns 0, 2, 4 and so on.
    const int gx = int(std::floor(x - 11)), gy = int(std::floor(y - 7));
    if (gx < 0 || gy < 0 || gx >= 10 || gy >= 16)
        return false;
    return kGlyph[gy][std::size_t(gx)] == '#';
}

IconImage Icon(int id, int size)
{
    Canvas c(size, size, /*isIcon=*/true);
    switch (id) {
    case IDI_APPLICATION:
    case IDI_WINLOGO: {
        const std::uint32_t title = id == IDI_APPLICATION ? 0x000080 : 0x008000;
        // The icons are built in layers, each Fill covering the one before. The black box shows
        // only where the white and title boxes, one unit smaller, leave it bare, which makes the
        // frame.
        c.Fill(kBlack, [](double x, double y) { return InBox(x, y, 2, 4, 30, 28); });
        c.Fill(kWhite, [](double x, double y) { return InBox(x, y, 3, 10, 29, 27); });
        c.Fill(title, [](double x, double y) { return InBox(x, y, 3, 5, 29, 10); });
        break;
    }
    case IDI_INFORMATION:
        // Radius 15 under radius 14 leaves a rim one unit wide.
        c.Fill(kBlack, [](double x, double y) { return InDisc(x, y, 16, 16, 15); });
        c.Fill(0xFFFFFF, [](double x, double y) { return InDisc(x, y, 16, 16, 14); });
        c.Fill(0x0000FF, [](double x, double y) {
            return InDisc(x, y, 16, 9, 2.5) || InBox(x, y, 13.5, 13, 18.5, 25);
        });
        break;
    case IDI_QUESTION:
        c.Fill(kBlack, [](double x, double y) { return InDisc(x, y, 16, 16, 15); });
        c.Fill(0xFFFFFF, [](double x, double y) { return InDisc(x, y, 16, 16, 14); });
        c.Fill(0x0000FF, [](double x, double y) { return InQuestionMark(x, y); });
        break;
    case IDI_ERROR:
        c.Fill(0x800000, [](double x, double y) { return InDisc(x, y, 16, 16, 15); });
        c.Fill(0xFF0000, [](double x, double y) { return InDisc(x, y, 16, 16, 14); });
        // Two diagonal bars around the centre, cut off by a square reaching 8 units each way, form
        // the X.
        c.Fill(kWhite, [](double x, double y) {
            const double dx = x - 16, dy = y - 16;
            return std::fabs(dx) <= 8 && std::fabs(dy) <= 8 &&
                   (std::fabs(dx - dy) <= 2.5 || std::fabs(dx + dy) <= 2.5);
        });
        break;
    case IDI_WARNING:
        // A triangle whose half width grows by 0.55 per unit going down. The yellow one starts
        // three units lower and lacks the extra 0.8, so a black border remains on all sides.
        c.Fill(kBlack, [](double x, double y) {
            return y >= 2 && y <= 30 && std::fabs(x - 16) <= (y - 2) * 0.55 + 0.8;
        });
        c.Fill(0xFFFF00,
               [](double x, double y) { return y >= 5 && y <= 29 && std::fabs(x - 16) <= (y - 5) * 0.55; });
        c.Fill(kBlack, [](double x, double y) {
            return InBox(x, y, 14.5, 11, 17.5, 22) || InBox(x, y, 14.5, 24, 17.5, 27);
        });
        break;
    default:
        return {};
    }
    return c.Take({size / 2, size / 2});
}
} // namespace

IconImage DrawSystemCursor(int id)
{
    return Cursor(id);
}

IconImage DrawSystemIcon(int id, int size)
{
    // Refused before a canvas exists, because the size is both the length of the planes and the
    // divisor of the scale.
    if (size <= 0 || size > kMaxIconSide)
        return {};
    return Icon(id, size);
}

// Pictures the system set has no id for here. A new kind needs its own case: without one the
// result is a 32x32 image that is fully transparent, not an empty one.
IconImage DrawBuiltInCursor(BuiltInCursor kind)
{
    Canvas c(kCursorSize, kCursorSize, /*isIcon=*/false);
    TPoint hot{0, 0};
    switch (kind) {
    case BuiltInCursor::Drag:
        Arrow(c, 0, 0);
        Document(c, 12, 19, 10, 8);
        break;
    case BuiltInCursor::MultiDrag:
        Arrow(c, 0, 0);
        // The rear page goes first; the second, three pixels to the left and three down, covers
        // part of it and reads as the front one.
        Document(c, 14, 17, 10, 8);
        Document(c, 11, 20, 10, 8);
        break;
    case BuiltInCursor::NoDrop:
        NoSign(c);
        c.OutlineBlack();
        hot = {15, 15};
        break;
    case BuiltInCursor::HorizontalSplit:
        AxisArrow(c, 0, true);
        SplitBars(c, /*vertical=*/false);
        c.OutlineBlack();
        hot = {15, 15};
        break;
    case BuiltInCursor::VerticalSplit:
        AxisArrow(c, 90, true);
        SplitBars(c, /*vertical=*/true);
        c.OutlineBlack();
        hot = {15, 15};
        break;
    }
    return c.Take(hot);
}
