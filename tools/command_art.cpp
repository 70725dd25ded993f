/*
 * Draws the command pictures as small functions that lay shapes and colours of art on a canvas.
 * DrawCommandIcon makes the canvas and DrawIcon picks the drawing; these pictures live on a square
 * of 16 units, so at 16 pixels a whole unit is a whole pixel, while the sort arrows use 12 units
 * and the favourites hint 24. SideBySide joins finished pictures of one size into a strip, for the
 * commands in the order of MainWindowImageSlots. Each fill covers earlier ones, so the order of
 * calls within a picture decides what stays visible.
 */
#include "tools/command_art.h"

#include "tools/app_art.h"
#include "tools/art_canvas.h"

#include <cmath>
#include <numbers>

// A named namespace: the tests compile this file into a program of combined units.
namespace command_art
{

using namespace art;

// --- Parts the pictures share -----------------------------------------------------------------

// A shape with a one-unit rim: the outer shape in the rim's colour, the inner one over it.
void Rimmed(ArtCanvas& c, const Inside& outer, const Inside& inner, Rgb rim, const Paint& face)
{
    // The rim is what the face leaves uncovered, so the outer shape must be filled first and the
    // face must lie within it.
    c.Fill(outer, rim);
    c.Fill(inner, face);
}

void Rimmed(ArtCanvas& c, double left, double top, double right, double bottom, Rgb rim, const Paint& face)
{
    Rimmed(c, Rect(left, top, right, bottom), Rect(left + 1, top + 1, right - 1, bottom - 1), rim, face);
}

// A sheet of paper.
void Page(ArtCanvas& c, double left, double top, double right, double bottom)
{
    Rimmed(c, left, top, right, bottom, kAluminiumDark, Vertical(kWhite, kAluminiumLight, top, bottom));
}

// Text lines on a sheet, one unit high, every other unit row.
void TextLines(ArtCanvas& c, double left, double top, double right, int count, Rgb colour = kAluminiumDark)
{
    // Odd rows end two units earlier, like the ragged edge of a text. With top 8 and three rows,
    // the lines stand at 8, 10 and 12, so the block ends at 13.
    for (int i = 0; i < count; ++i)
        c.Fill(Rect(left, top + 2 * i, i % 2 == 0 ? right : right - 2, top + 2 * i + 1), colour);
}

Inside Star(double cx, double cy, double outer, double inner)
{
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the two radii. Starting at -90 degrees
        // puts the first tip straight up, because y grows downwards.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 == 0 ? outer : inner;
        points.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    return Polygon(std::move(points));
}

void GoldStar(ArtCanvas& c, double cx, double cy, double radius)
{
    // A radius of 7 puts the rim's tips at 7 and its notches at 3.15, the face's at 5.7 and 2.565,
    // so the rim is wider at the tips. The radius must stay above the 1.3 that the face gives up.
    Rimmed(c, Star(cx, cy, radius, radius * 0.45), Star(cx, cy + 0.15, radius - 1.3, (radius - 1.3) * 0.45),
           kOrangeDark, Vertical(kButterLight, kButter, cy - radius, cy + radius));
}

// The value picks both the white sign on the disc and its colour: red for Minus and Cross, blue
// for Pencil, green for Plus and Tick.
enum class BadgeMark
{
    Plus,
    Minus,
    Cross,
    Tick,
    Pencil
};

// A round sign over the lower right corner that says what the command does to the thing drawn.
void Badge(ArtCanvas& c, BadgeMark mark)
{
    const bool bad = mark == BadgeMark::Minus || mark == BadgeMark::Cross;
    const Rgb dark = bad ? kScarletDark : mark == BadgeMark::Pencil ? kSkyBlueDark : kChameleonDark;
    const Rgb light = bad ? kScarletLight : mark == BadgeMark::Pencil ? kSkyBlueLight : kChameleonLight;
    const Rgb middle = bad ? kScarlet : mark == BadgeMark::Pencil ? kSkyBlue : kChameleon;
    // The disc spans 7 to 16 units both ways, whatever lies beneath, so a badge has to be drawn
    // after the thing it marks.
    Rimmed(c, Circle(11.5, 11.5, 4.5), Circle(11.5, 11.5, 3.6), dark, Vertical(light, middle, 8, 15));
    switch (mark) {
    case BadgeMark::Plus:
        c.Fill(Union(Rect(9, 11, 14, 12), Rect(11, 9, 12, 14)), kWhite);
        break;
    case BadgeMark::Minus:
        c.Fill(Rect(9, 11, 14, 12), kWhite);
        break;
    case BadgeMark::Cross:
        // One Union rather than two fills: where both strokes half cover a pixel, two fills would
        // blend it twice, to 0.75, instead of counting the joint shape once.
        c.Fill(Union(Stroke({{9.8, 9.8}, {13.2, 13.2}}, 1.3), Stroke({{13.2, 9.8}, {9.8, 13.2}}, 1.3)), kWhite);
        break;
    case BadgeMark::Tick:
        c.Fill(Stroke({{9.5, 11.5}, {11, 13}, {13.5, 10}}, 1.3), kWhite);
        break;
    case BadgeMark::Pencil:
        c.Fill(Stroke({{9.8, 13.2}, {13.4, 9.6}}, 1.6), kWhite);
        break;
    }
}

// A glass on a handle, its lens centred at (cx, cy).
void Magnifier(ArtCanvas& c, double cx, double cy, double radius, double handleEnd)
{
    // The handle starts under the lens, 0.85 radii from its centre, and the lens drawn next hides
    // that end. With centre 6.5, radius 5.5 and handleEnd 14.5 it runs from 9.8 to 14.5 and is
    // 2.75 wide.
    c.Fill(Stroke({{cx + radius * 0.6, cy + radius * 0.6}, {handleEnd, handleEnd}}, radius * 0.5), kSlateDark);
    c.Fill(Circle(cx, cy, radius), kSlate);
    c.Fill(Circle(cx, cy, radius - 1.2), Vertical(kWhite, kSkyBlueLight, cy - radius, cy + radius));
    c.Fill(Intersect(Ring(cx, cy, radius - 1.6, radius - 2.6), Rect(0, 0, cx, cy)), kWhite, 0.8);
}

// A folded paper map of three panels with a river and a park.
void MapSheet(ArtCanvas& c, double left, double top, double right, double bottom)
{
    const double w = right - left, third = w / 3;
    // The edges zigzag by two units from fold to fold, top and bottom alike, so each fold has the
    // same height, bottom - top - 2.
    const Inside outer = Polygon({{left, top + 2}, {left + third, top}, {left + 2 * third, top + 2}, {right, top},
                                  {right, bottom - 2}, {left + 2 * third, bottom}, {left + third, bottom - 2},
                                  {left, bottom}});
    // The face is inset by about a unit along the same folds. It also clips the park, river and
    // shading below, so that none of them paints over the rim.
    const Inside inner = Polygon({{left + 1, top + 2.7}, {left + third, top + 1.1}, {left + 2 * third, top + 3.1},
                                  {right - 1, top + 1.5}, {right - 1, bottom - 2.7}, {left + 2 * third, bottom - 1.1},
                                  {left + third, bottom - 3.1}, {left + 1, bottom - 1.5}});
    Rimmed(c, outer, inner, kSlate, Vertical(kWhite, kAluminiumLight, top, bottom));
    c.Fill(Intersect(inner, Circle(right - third * 0.6, bottom - 4.5, w * 0.2)), kChameleonLight);
    c.Fill(Intersect(inner, Stroke({{left, top + (bottom - top) * 0.62},
                                    {left + third, top + (bottom - top) * 0.45},
                                    {left + 2 * third, top + (bottom - top) * 0.6},
                                    {right, top + (bottom - top) * 0.3}},
                                   w * 0.1)),
           kSkyBlueLight);
    c.Fill(Intersect(inner, Rect(left + third, top, left + 2 * third, bottom)), kSlateDark, 0.12);
}

// A red pin whose point stands at (x, tipY), its head size units across.
void Pin(ArtCanvas& c, double x, double tipY, double size)
{
    // The head's centre stands 1.1 sizes above the tip, so the pin is 1.6 sizes high: for a tip at
    // 15 and size 8, the centre is at 6.2 and the top at 2.2.
    const double r = size / 2, cy = tipY - size * 1.1;
    Rimmed(c,
           Union(Circle(x, cy, r), Triangle(x - r * 0.8, cy + r * 0.55, x + r * 0.8, cy + r * 0.55, x, tipY)),
           Union(Circle(x, cy, r - 0.9),
                 Triangle(x - r * 0.55, cy + r * 0.5, x + r * 0.55, cy + r * 0.5, x, tipY - 1.2)),
           kScarletDark, Vertical(kScarletLight, kScarlet, cy - r, tipY));
    c.Fill(Circle(x - r * 0.15, cy - r * 0.15, r * 0.35), kWhite);
}

// A search area: a dashed frame round a light blue field.
void DashedArea(ArtCanvas& c, double left, double top, double right, double bottom)
{
    c.Fill(Rect(left, top, right, bottom), kSkyBlueLight, 0.35);
    const Inside frame = Minus(Rect(left, top, right, bottom), Rect(left + 1, top + 1, right - 1, bottom - 1));
    // The sum counts unit cells, and its half changes parity every two cells, so dashes are two
    // units long across and down alike. In row 1, cells 1 and 2 are white, 3 and 4 blue. This
    // relies on coordinates from zero up, which is what a canvas passes.
    c.Fill(Intersect(frame, [](double x, double y) { return int(std::floor(x) + std::floor(y)) / 2 % 2 == 0; }),
           kSkyBlueDark);
    c.Fill(Intersect(frame, [](double x, double y) { return int(std::floor(x) + std::floor(y)) / 2 % 2 != 0; }),
           kWhite);
}

// A yellow sticky note with its lower right corner turned up.
void Note(ArtCanvas& c, double left, double top, double right, double bottom)
{
    const Inside sheet = Polygon({{left, top}, {right, top}, {right, bottom - 4}, {right - 4, bottom}, {left, bottom}});
    const Inside face = Polygon({{left + 1, top + 1}, {right - 1, top + 1}, {right - 1, bottom - 4.4},
                                 {right - 4.4, bottom - 1}, {left + 1, bottom - 1}});
    Rimmed(c, sheet, face, kButterDark, Vertical(kButterLight, kButter, top, bottom));
    // The turned corner is the cut-off triangle mirrored over the cut, so it lies on the paper.
    // The three text lines end above it.
    c.Fill(Triangle(right - 4, bottom - 4, right, bottom - 4, right - 4, bottom), kChocolateLight);
    TextLines(c, left + 2, top + 3, right - 3, 3, kChocolate);
}

// A manila folder.
void Folder(ArtCanvas& c)
{
    // The back with its tab comes first; the front, from 7 down, then covers all but the strip
    // above it.
    Rimmed(c, Polygon({{1, 3}, {6, 3}, {7, 5}, {15, 5}, {15, 14}, {1, 14}}),
           Polygon({{2, 4}, {5.5, 4}, {6.5, 6}, {14, 6}, {14, 13}, {2, 13}}), kChocolateDark,
           Vertical(kChocolateLight, kChocolate, 3, 14));
    Rimmed(c, Rect(1, 7, 15, 14), Rect(2, 8, 14, 13), kChocolateDark, Vertical(kButterLight, kChocolateLight, 7, 14));
}

void Printer(ArtCanvas& c)
{
    // The body, from 6 down, hides the foot of this first sheet, and the second sheet then lies
    // over the body. DrawPrintMap and DrawPrintList put their content on that second one.
    Page(c, 4, 1, 12, 7);
    Rimmed(c, RoundedRect(1, 6, 15, 13, 1.5), RoundedRect(2, 7, 14, 12, 1), kSlate,
           Vertical(kAluminiumLight, kAluminiumMid, 6, 13));
    c.Fill(Rect(12, 8, 13, 9), kChameleon);
    Page(c, 4, 10, 12, 15);
}

// An arrow head pointing the way of (dx, dy) from its tip.
Inside ArrowHead(double tipX, double tipY, double dx, double dy, double size)
{
    // The base lies size units behind the tip and reaches 0.8 sizes to either side. Tip (8, 0.5),
    // direction (0, -1) and size 3.5 give a base from 5.2 to 10.8 at y = 4. The direction is not
    // normalised, so a longer vector gives a larger head.
    const double bx = tipX - dx * size, by = tipY - dy * size;
    return Triangle(tipX, tipY, bx - dy * size * 0.8, by + dx * size * 0.8, bx + dy * size * 0.8, by - dx * size * 0.8);
}

// An arc of a circle as a stroke, from one angle to another (radians, clockwise on screen).
Inside Arc(double cx, double cy, double radius, double from, double to, double width)
{
    std::vector<Point> points;
    // Twenty-four straight pieces stand in for the curve. Both end angles are met exactly, and the
    // round ends of Stroke then run on by half the width.
    for (int i = 0; i <= 24; ++i) {
        const double a = from + (to - from) * i / 24;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return Stroke(std::move(points), width);
}

// A small window with a title band in the colour of one of the program's schemes.
void SchemeTile(ArtCanvas& c, Rgb light, Rgb dark)
{
    Rimmed(c, RoundedRect(1, 1, 15, 15, 2), RoundedRect(2, 2, 14, 14, 1.2), dark,
           Vertical(kWhite, kAluminiumLight, 2, 14));
    // Clipping the band to the face's own rounded shape keeps its upper corners inside the rim.
    c.Fill(Intersect(RoundedRect(2, 2, 14, 14, 1.2), Rect(2, 2, 14, 7)), Vertical(light, dark, 2, 7));
    c.Fill(Rect(4, 9, 12, 10), kAluminiumMid);
    c.Fill(Rect(4, 11, 9, 12), kAluminiumMid);
}

// --- The pictures -----------------------------------------------------------------------------

void DrawRubrics(ArtCanvas& c)
{
    const Rgb bullets[] = {kSkyBlue, kChameleonDark, kOrange};
    for (int row = 0; row < 3; ++row) {
        const double top = 1 + row * 5;
        Rimmed(c, 1, top, 6, top + 5, kSlate, Vertical(Mix(bullets[row], kWhite, 0.4), bullets[row], top, top + 5));
        c.Fill(Rect(7, top + 1.5, row == 1 ? 13 : 15, top + 3.5), kSlate);
    }
}

void DrawAbout(ArtCanvas& c)
{
    Rimmed(c, Circle(8, 8, 7.5), Circle(8, 8, 6.5), kSkyBlueDark, Vertical(kSkyBlueLight, kSkyBlue, 1, 15));
    c.Fill(Circle(8, 4.5, 1.25), kWhite);
    c.Fill(Union(Rect(6, 7, 9, 8), Union(Rect(7, 7, 9, 12), Rect(6, 11, 10, 12.5))), kWhite);
}

void DrawExit(ArtCanvas& c)
{
    Rimmed(c, 1, 1, 10, 15, kChocolateDark, Vertical(kChocolateLight, kChocolate, 1, 15));
    // The opening runs to 15, through the frame's lower rim, so the doorway has no sill. The leaf
    // is drawn into it next, its top edge sloping down as if swung open.
    c.Fill(Rect(3, 3, 8, 15), kSlateDark, 0.75);
    c.Fill(Polygon({{3, 3}, {7, 4.5}, {7, 15}, {3, 15}}), Vertical(kChocolate, kChocolateDark, 3, 15));
    const Inside arrow = Polygon({{7, 6.5}, {10.5, 6.5}, {10.5, 3.5}, {15.5, 8}, {10.5, 12.5}, {10.5, 9.5}, {7, 9.5}});
    const Inside face = Polygon({{8, 7.5}, {11.5, 7.5}, {11.5, 5.8}, {14.1, 8}, {11.5, 10.2}, {11.5, 8.5}, {8, 8.5}});
    Rimmed(c, arrow, face, kScarletDark, Vertical(kScarletLight, kScarlet, 4, 12));
}

void DrawCard(ArtCanvas& c)
{
    Rimmed(c, RoundedRect(1, 2, 15, 14, 1), RoundedRect(2, 3, 14, 13, 0.5), kAluminiumDark,
           Vertical(kWhite, kAluminiumLight, 2, 14));
    c.Fill(Rect(2, 3, 14, 6), Vertical(kSkyBlueLight, kSkyBlue, 3, 6));
    TextLines(c, 4, 8, 12, 3);
}

void DrawMail(ArtCanvas& c)
{
    Rimmed(c, 1, 3, 15, 13, kAluminiumDark, Vertical(kWhite, kAluminiumLight, 3, 13));
    c.Fill(Stroke({{2, 4}, {8, 9}, {14, 4}}, 1.1), kAluminiumDark);
    c.Fill(Union(Stroke({{2, 12}, {6, 8}}, 0.8), Stroke({{14, 12}, {10, 8}}, 0.8)), kAluminiumMid);
}

void DrawSearch(ArtCanvas& c) { Magnifier(c, 6.5, 6.5, 5.5, 14.5); }

void DrawZoom(ArtCanvas& c, bool in)
{
    Magnifier(c, 6.5, 6.5, 5.5, 14.5);
    c.Fill(Rect(4, 6, 9, 7), kSlateDark);
    if (in)
        c.Fill(Rect(6, 4, 7, 9), kSlateDark);
}

void DrawPan(ArtCanvas& c)
{
    // The heads' bases lie at 4 and 12 while the bars run on to 3 and 13, so shafts and heads
    // overlap and leave no gap.
    const Inside cross = Union(Rect(7, 3, 9, 13), Rect(3, 7, 13, 9));
    const Inside heads = Union(Union(ArrowHead(8, 0.5, 0, -1, 3.5), ArrowHead(8, 15.5, 0, 1, 3.5)),
                               Union(ArrowHead(0.5, 8, -1, 0, 3.5), ArrowHead(15.5, 8, 1, 0, 3.5)));
    c.Fill(Union(cross, heads), kSkyBlueDark);
    c.Fill(Circle(8, 8, 2), kSkyBlueLight);
}

void DrawViewBack(ArtCanvas& c)
{
    const double pi = std::numbers::pi;
    // The arc runs clockwise from just above the left side, over the top and round to the foot.
    // The head sits on its start, near (3.6, 8.2), and points down, against the arc's direction.
    c.Fill(Arc(8.5, 9, 5, -pi * 0.95, pi * 0.6, 2.4), kSkyBlueDark);
    c.Fill(ArrowHead(3.2, 10.5, -0.05, 1, 4.5), kSkyBlueDark);
    c.Fill(Arc(8.5, 9, 5, -pi * 0.9, pi * 0.55, 0.9), kSkyBlueLight);
}

void DrawWholeMap(ArtCanvas& c)
{
    MapSheet(c, 3, 3.5, 13, 12.5);
    const Rgb blue = kSkyBlueDark;
    c.Fill(Union(Rect(0, 0, 4, 1), Rect(0, 0, 1, 4)), blue);
    c.Fill(Union(Rect(12, 0, 16, 1), Rect(15, 0, 16, 4)), blue);
    c.Fill(Union(Rect(0, 15, 4, 16), Rect(0, 12, 1, 16)), blue);
    c.Fill(Union(Rect(12, 15, 16, 16), Rect(15, 12, 16, 16)), blue);
}

void DrawMiniMap(ArtCanvas& c)
{
    Rimmed(c, 0, 1, 16, 15, kSlate, Vertical(kWhite, kAluminiumLight, 1, 15));
    c.Fill(Rect(1, 2, 15, 4), Vertical(kSkyBlueLight, kSkyBlue, 2, 4));
    Rimmed(c, 7, 8, 15, 14, kSlate, Vertical(kChameleonLight, kChameleon, 8, 14));
    c.Fill(Stroke({{8, 12.5}, {11, 10.5}, {14, 11.5}}, 1), kSkyBlue);
    c.Fill(Minus(Rect(9, 9, 13, 13), Rect(10, 10, 12, 12)), kScarlet);
}

void DrawSetArea(ArtCanvas& c)
{
    DashedArea(c, 1, 1, 13, 12);
    const Inside pointer =
        Polygon({{8, 7}, {8, 15.5}, {10.2, 13.4}, {11.8, 16}, {13.3, 15.3}, {12, 12.7}, {14.8, 12.7}});
    c.Fill(pointer, kSlateDark);
    c.Fill(Polygon({{9, 9.4}, {9, 13.3}, {10.5, 11.9}, {12.3, 11.9}}), kWhite);
}

void DrawAreaWithBadge(ArtCanvas& c, BadgeMark mark)
{
    DashedArea(c, 1, 1, 14, 12);
    Badge(c, mark);
}

void DrawAreaSearch(ArtCanvas& c)
{
    DashedArea(c, 0, 1, 13, 11);
    Magnifier(c, 10, 10, 4, 15.5);
}

void DrawNoteWithBadge(ArtCanvas& c, BadgeMark mark)
{
    Note(c, 1, 1, 14, 14);
    Badge(c, mark);
}

void DrawPrintMap(ArtCanvas& c)
{
    Printer(c);
    MapSheet(c, 4, 10, 12, 16);
}

void DrawPrintList(ArtCanvas& c)
{
    Printer(c);
    TextLines(c, 5, 12, 11, 2);
}

void DrawCopy(ArtCanvas& c)
{
    Page(c, 1, 1, 10, 12);
    TextLines(c, 3, 3, 8, 3);
    Page(c, 6, 4, 15, 15);
    TextLines(c, 8, 7, 13, 4);
}

void DrawLayers(ArtCanvas& c)
{
    const Rgb faces[] = {kSkyBlue, kChameleon, kButter};
    const Rgb rims[] = {kSkyBlueDark, kChameleonDark, kButterDark};
    for (int i = 0; i < 3; ++i) {
        // The sheets stack upwards, at y = 11, 7.5 and 4. Each is 8 high but only 3.5 above the
        // last, so each overlaps the one before, and the pile spans 0 to 15.
        const double y = 11 - i * 3.5;
        Rimmed(c, Polygon({{0.5, y}, {8, y - 4}, {15.5, y}, {8, y + 4}}),
               Polygon({{2.3, y}, {8, y - 3}, {13.7, y}, {8, y + 3}}), rims[i],
               Vertical(Mix(faces[i], kWhite, 0.35), faces[i], y - 4, y + 4));
    }
}

void DrawCoordinates(ArtCanvas& c)
{
    c.Fill(Ring(8, 8, 6.5, 4.8), kSlateDark);
    c.Fill(Union(Rect(7, 0, 9, 5), Rect(7, 11, 9, 16)), kSlateDark);
    c.Fill(Union(Rect(0, 7, 5, 9), Rect(11, 7, 16, 9)), kSlateDark);
    c.Fill(Circle(8, 8, 1.6), kScarlet);
}

void DrawPhone(ArtCanvas& c)
{
    const Inside body = Polygon({{2, 14.5}, {4.5, 7}, {11.5, 7}, {14, 14.5}});
    const Inside bodyFace = Polygon({{3.4, 13.5}, {5.3, 8}, {10.7, 8}, {12.6, 13.5}});
    Rimmed(c, body, bodyFace, kScarletDark, Vertical(kScarletLight, kScarlet, 7, 15));
    c.Fill(Ring(8, 11, 2.3, 1.1), kWhite);
    const Inside handset = Union(Stroke({{2.5, 4}, {4.5, 2.5}, {11.5, 2.5}, {13.5, 4}}, 2.2),
                                 Union(RoundedRect(1, 3, 5, 6.5, 1), RoundedRect(11, 3, 15, 6.5, 1)));
    c.Fill(handset, kSlateDark);
}

void DrawShowOnMap(ArtCanvas& c)
{
    MapSheet(c, 0, 4, 16, 16);
    Pin(c, 8, 11, 6);
}

void DrawShowAllOnMap(ArtCanvas& c)
{
    MapSheet(c, 0, 4, 16, 16);
    Pin(c, 4.5, 10, 4.5);
    Pin(c, 11.5, 9, 4.5);
    Pin(c, 8, 14.5, 4.5);
}

void DrawPostCode(ArtCanvas& c)
{
    Rimmed(c, 0, 2, 16, 14, kAluminiumDark, Vertical(kWhite, kAluminiumLight, 2, 14));
    Rimmed(c, 11, 3, 15, 8, kScarletDark, Vertical(kScarletLight, kScarlet, 3, 8));
    for (int box = 0; box < 3; ++box)
        c.Fill(Minus(Rect(1.5 + box * 3.5, 9, 4.5 + box * 3.5, 13), Rect(2.5 + box * 3.5, 10, 3.5 + box * 3.5, 12)),
               kSkyBlueDark);
}

void DrawCardCode(ArtCanvas& c)
{
    DrawCard(c);
    // White over the face removes the text lines DrawCard made, while its band above 6 and its rim
    // stay. Two upright and two level bars then form a hash sign.
    c.Fill(Rect(2, 6, 14, 13), kWhite);
    c.Fill(Union(Union(Rect(6, 7, 7, 13), Rect(9, 7, 10, 13)), Union(Rect(4, 8, 12, 9), Rect(4, 11, 12, 12))),
           kSkyBlueDark);
}

void CheckBox(ArtCanvas& c, double left, double top, double size, bool ticked)
{
    Rimmed(c, left, top, left + size, top + size, kSlate, Vertical(kWhite, kAluminium, top, top + size));
    // The tick scales with the box while the rim stays one unit. For a box of 12 at (2, 2) it goes
    // from (4.64, 8) through (7.16, 10.64) to (11.6, 5), 2.16 wide.
    if (ticked)
        c.Fill(Stroke({{left + size * 0.22, top + size * 0.5}, {left + size * 0.43, top + size * 0.72},
                       {left + size * 0.8, top + size * 0.25}},
                      size * 0.18),
               kChameleonDark);
}

void DrawInvertSelection(ArtCanvas& c)
{
    CheckBox(c, 0, 0, 8, true);
    CheckBox(c, 8, 8, 8, false);
    // From the ticked box over the upper right corner and down to the empty one. The head's base
    // meets the stroke's end at 5, and its tip stops a unit above the box.
    c.Fill(Stroke({{10, 2.5}, {13.5, 2.5}, {13.5, 5}}, 1.2), kSkyBlueDark);
    c.Fill(ArrowHead(13.5, 7, 0, 1, 2), kSkyBlueDark);
    // The same arrow turned half round about (8, 8): each point (x, y) becomes (16 - x, 16 - y).
    c.Fill(Stroke({{6, 13.5}, {2.5, 13.5}, {2.5, 11}}, 1.2), kSkyBlueDark);
    c.Fill(ArrowHead(2.5, 9, 0, -1, 2), kSkyBlueDark);
}

void DrawFolderWithBadge(ArtCanvas& c, BadgeMark mark)
{
    Folder(c);
    Badge(c, mark);
}

void DrawHowToUse(ArtCanvas& c)
{
    const double pi = std::numbers::pi;
    c.Fill(Ring(8, 8, 7.5, 3), kSlate);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double from = -pi / 4 + quarter * pi / 2;
        // Radius 5.25 and width 3.3 cover 3.6 to 6.9 of the ring and leave a grey edge on both
        // sides. Starting at -45 degrees puts red at right and left, white at bottom and top. The
        // round ends run over the neighbours, so drawing order shows at the joints.
        c.Fill(Arc(8, 8, 5.25, from + 0.06, from + pi / 2 - 0.06, 3.3), quarter % 2 == 0 ? kScarlet : kWhite);
    }
}

void DrawAdvertisers(ArtCanvas& c)
{
    Rimmed(c, Polygon({{1, 6}, {5, 6}, {13, 1.5}, {13, 14.5}, {5, 10}, {1, 10}}),
           Polygon({{2, 7}, {5.3, 7}, {12, 3.3}, {12, 12.7}, {5.3, 9}, {2, 9}}), kOrangeDark,
           Vertical(kOrangeLight, kOrange, 2, 14));
    c.Fill(Polygon({{3, 10}, {6, 10}, {7, 15}, {4.5, 15}}), kSlate);
    c.Fill(Union(Stroke({{14.5, 5.5}, {15.5, 5}}, 0.8), Stroke({{14.5, 10.5}, {15.5, 11}}, 0.8)), kOrangeDark);
}

void DrawVersion(ArtCanvas& c)
{
    Rimmed(c, Circle(8, 8, 7.5), Circle(8, 8, 6.6), kAluminiumDark, [](double x, double y) {
        // Doubling the angle makes the shine repeat twice round the disc: t is 1 towards the lower
        // right and upper left, where it is bluest, and 0 on the other diagonal.
        const double t = 0.5 + 0.5 * std::sin(std::atan2(y - 8, x - 8) * 2);
        return Mix(kAluminiumLight, kSkyBlueLight, t);
    });
    c.Fill(Intersect(Ring(8, 8, 5.5, 4.2), Rect(0, 0, 8, 8)), kWhite, 0.9);
    c.Fill(Circle(8, 8, 2.6), kAluminiumDark);
    c.Fill(Circle(8, 8, 1.4), kWhite);
}

void DrawNewOrganisation(ArtCanvas& c)
{
    Rimmed(c, 1, 1, 11, 15, kSlate, Vertical(kAluminium, kAluminiumMid, 1, 15));
    // Windows of 1.5 units stand every 2.5: columns at 3, 5.5 and 8, rows from 3 to 10.5, all
    // inside the face. The badge then covers some at the lower right.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            c.Fill(Rect(3 + col * 2.5, 3 + row * 2.5, 4.5 + col * 2.5, 4.5 + row * 2.5), kSkyBlue);
    Badge(c, BadgeMark::Plus);
}

void DrawWriteToUs(ArtCanvas& c)
{
    Page(c, 1, 1, 12, 15);
    TextLines(c, 3, 3, 10, 5);
    // The dark stroke comes first and the yellow core over it. The wood then lies over the lower
    // end, and the lead, sharing its tip at (5, 15.5), must come last or the wood would hide it.
    c.Fill(Stroke({{6.5, 14}, {14.5, 6}}, 3), kOrangeDark);
    c.Fill(Stroke({{7, 13.5}, {14.2, 6.3}}, 1.6), kButter);
    c.Fill(Triangle(5, 15.5, 5.6, 12.4, 8.1, 14.9), kChocolateLight);
    c.Fill(Triangle(5, 15.5, 5.3, 14.2, 6.3, 15.2), kSlateDark);
}

void DrawDataUpdate(ArtCanvas& c)
{
    const double pi = std::numbers::pi;
    c.Fill(Arc(8, 8, 5.5, -pi * 0.95, -pi * 0.15, 2.2), kChameleonDark);
    c.Fill(ArrowHead(14.2, 7.6, 0.3, 1, 3.6), kChameleonDark);
    // This arc and its head are the first pair turned half round: the angles shift by pi and the
    // head's direction changes sign. A change to one pair needs the same change to the other to
    // stay symmetrical.
    c.Fill(Arc(8, 8, 5.5, pi * 0.05, pi * 0.85, 2.2), kChameleonDark);
    c.Fill(ArrowHead(1.8, 8.4, -0.3, -1, 3.6), kChameleonDark);
    c.Fill(Arc(8, 8, 5.5, -pi * 0.9, -pi * 0.25, 0.8), kChameleonLight);
    c.Fill(Arc(8, 8, 5.5, pi * 0.1, pi * 0.75, 0.8), kChameleonLight);
}

void DrawHideAds(ArtCanvas& c)
{
    Rimmed(c, 0, 3, 16, 13, kOrangeDark, Vertical(kOrangeLight, kOrange, 3, 13));
    TextLines(c, 2, 6, 14, 3, kWhite);
    c.Fill(Ring(8, 8, 7.5, 5.5), kScarlet);
    // The bar's ends lie 7.07 from the centre, and their round caps would stick out past the
    // ring's edge at 7.5. Cutting the bar at 6 ends it within the ring, which begins at 5.5.
    c.Fill(Intersect(Stroke({{3, 3}, {13, 13}}, 2), Circle(8, 8, 6)), kScarlet);
}

void DrawHistory(ArtCanvas& c)
{
    Rimmed(c, Circle(8, 8, 7.5), Circle(8, 8, 6.5), kSlate, Vertical(kWhite, kAluminium, 1, 15));
    for (int hour = 0; hour < 12; hour += 3) {
        // An hour is 30 degrees, counted here from the right, so the four marks fall at right,
        // bottom, left and top.
        const double a = hour * std::numbers::pi / 6;
        c.Fill(Stroke({{8 + 5.8 * std::cos(a), 8 + 5.8 * std::sin(a)},
                       {8 + 4.8 * std::cos(a), 8 + 4.8 * std::sin(a)}},
                      1),
               kAluminiumDark);
    }
    c.Fill(Stroke({{8, 8}, {8, 3.5}}, 1.3), kSlateDark);
    c.Fill(Stroke({{8, 8}, {11, 10}}, 1.3), kSlateDark);
    c.Fill(Circle(8, 8, 1), kScarlet);
}

void DrawAlphabet(ArtCanvas& c)
{
    Rimmed(c, RoundedRect(1, 1, 15, 15, 2), RoundedRect(2, 2, 14, 14, 1.2), kSkyBlueDark,
           Vertical(kWhite, kAluminiumLight, 1, 15));
    c.Fill(Union(Stroke({{4.5, 12.5}, {8, 3.5}, {11.5, 12.5}}, 1.8), Stroke({{6, 9.5}, {10, 9.5}}, 1.4)), kSkyBlueDark);
}

void DrawCardView(ArtCanvas& c)
{
    for (int i = 0; i < 2; ++i) {
        const double top = 1 + i * 7;
        Rimmed(c, 1, top, 15, top + 7, kAluminiumDark, Vertical(kWhite, kAluminiumLight, top, top + 7));
        c.Fill(Rect(2, top + 1, 5, top + 6), Vertical(kSkyBlueLight, kSkyBlue, top, top + 6));
        c.Fill(Rect(6, top + 2, 13, top + 3), kSlate);
        c.Fill(Rect(6, top + 4, 11, top + 5), kAluminiumMid);
    }
}

void DrawGridView(ArtCanvas& c)
{
    Rimmed(c, 1, 2, 15, 14, kSlate, Vertical(kWhite, kAluminiumLight, 2, 14));
    c.Fill(Rect(2, 3, 14, 6), Vertical(kSkyBlueLight, kSkyBlue, 3, 6));
    // The column lines start at 3 and cross the header band, so the band must be filled before
    // them.
    c.Fill(Union(Rect(6, 3, 7, 13), Rect(10, 3, 11, 13)), kAluminiumDark);
    c.Fill(Union(Rect(2, 9, 14, 10), Rect(2, 6, 14, 7)), kAluminiumDark);
}

void DrawSort(ArtCanvas& c, bool ascending)
{
    for (int bar = 0; bar < 3; ++bar) {
        // Ascending gives bars of 4, 7 and 10 from the top down, descending 10, 7 and 4. The arrow
        // points down in both, so the bars alone tell the two apart.
        const int length = ascending ? 4 + 3 * bar : 10 - 3 * bar;
        c.Fill(Rect(1, 2 + bar * 5, 1 + length, 4 + bar * 5), kSlate);
    }
    c.Fill(Stroke({{13.5, 1.5}, {13.5, 10}}, 1.6), kSkyBlueDark);
    c.Fill(Triangle(10.5, 10, 16.5, 10, 13.5, 14.8), kSkyBlueDark);
}

// An eraser lying across the picture, its rubber end down on the line it rubs out.
void DrawClearFields(ArtCanvas& c)
{
    c.Fill(Rect(1, 14, 15, 15), kAluminiumMid);
    // The block along the diagonal: u runs up to the right, v across it.
    const auto corner = [](double along, double across) {
        // A step along moves 0.71 right and 0.71 up, a step across 0.71 right and 0.71 down: a
        // turn about (8.5, 8) that keeps lengths. corner(-7, 3.4) gives about (5.95, 15.35), so
        // the lower end reaches the line.
        return Point{8.5 + (along + across) * std::numbers::sqrt2 / 2, 8 + (across - along) * std::numbers::sqrt2 / 2};
    };
    const auto block = [&](double from, double to, double half) {
        // The corners go round the outline; an order that crosses itself would make Polygon fill a
        // bow tie.
        return Polygon({corner(from, -half), corner(to, -half), corner(to, half), corner(from, half)});
    };
    c.Fill(block(-7, 6.5, 3.4), kSlateDark);
    // Both coloured blocks stay 0.8 inside the dark one and 0.8 apart, so the dark shows as a rim
    // and as a band between them.
    c.Fill(block(-6.2, -1, 2.6), Vertical(kScarletLight, kScarlet, 6, 15));
    c.Fill(block(-0.2, 5.7, 2.6), Vertical(kSkyBlueLight, kSkyBlue, 1, 11));
}

void DrawIcon(ArtCanvas& c, CommandIcon icon)
{
    using enum CommandIcon;
    // There is no default: a value without a case leaves the canvas clear. ProgramEmblem does so
    // too, which is why DrawCommandIcon returns before it gets here.
    switch (icon) {
    case ProgramEmblem: break; // drawn by the program icon's own artwork
    case Map: MapSheet(c, 0, 1, 16, 15); break;
    case Rubrics: DrawRubrics(c); break;
    case About: DrawAbout(c); break;
    case Exit: DrawExit(c); break;
    case Pan: DrawPan(c); break;
    case ZoomIn: DrawZoom(c, true); break;
    case ZoomOut: DrawZoom(c, false); break;
    case ViewBack: DrawViewBack(c); break;
    case WholeMap: DrawWholeMap(c); break;
    case MiniMap: DrawMiniMap(c); break;
    case SetArea: DrawSetArea(c); break;
    case ClearArea: DrawAreaWithBadge(c, BadgeMark::Cross); break;
    case AreaSearch: DrawAreaSearch(c); break;
    case NoteAdd: DrawNoteWithBadge(c, BadgeMark::Plus); break;
    case NoteDelete: DrawNoteWithBadge(c, BadgeMark::Cross); break;
    case Notes: Note(c, 1, 1, 15, 15); break;
    case PrintMap: DrawPrintMap(c); break;
    case Copy: DrawCopy(c); break;
    case Card: DrawCard(c); break;
    case Layers: DrawLayers(c); break;
    case Coordinates: DrawCoordinates(c); break;
    case Mail: DrawMail(c); break;
    case Phone: DrawPhone(c); break;
    case ShowOnMap: DrawShowOnMap(c); break;
    case ShowAllOnMap: DrawShowAllOnMap(c); break;
    case PostCode: DrawPostCode(c); break;
    case CardCode: DrawCardCode(c); break;
    case PrintList: DrawPrintList(c); break;
    case InvertSelection: DrawInvertSelection(c); break;
    case UseArea: DrawAreaWithBadge(c, BadgeMark::Tick); break;
    case Search: DrawSearch(c); break;
    case SectionNew: DrawFolderWithBadge(c, BadgeMark::Plus); break;
    case SectionRename: DrawFolderWithBadge(c, BadgeMark::Pencil); break;
    case SectionDelete: DrawFolderWithBadge(c, BadgeMark::Cross); break;
    case HowToUse: DrawHowToUse(c); break;
    case Advertisers: DrawAdvertisers(c); break;
    case Version: DrawVersion(c); break;
    // The star is smaller and set further up and left than in Favourites, so that more of it shows
    // beside the badge, which comes second to lie on top.
    case FavouriteAdd: GoldStar(c, 7, 7.5, 7); Badge(c, BadgeMark::Plus); break;
    case FavouriteRemove: GoldStar(c, 7, 7.5, 7); Badge(c, BadgeMark::Minus); break;
    case NewOrganisation: DrawNewOrganisation(c); break;
    case WriteToUs: DrawWriteToUs(c); break;
    case DataUpdate: DrawDataUpdate(c); break;
    case HideAds: DrawHideAds(c); break;
    case SchemeBlue: SchemeTile(c, kSkyBlueLight, kSkyBlueDark); break;
    case SchemeSilver: SchemeTile(c, kAluminium, kAluminiumDark); break;
    case SchemeBlack: SchemeTile(c, kSlate, kSlateDark); break;
    case ClearFields: DrawClearFields(c); break;
    case CardView: DrawCardView(c); break;
    case GridView: DrawGridView(c); break;
    case SortAscending: DrawSort(c, true); break;
    case SortDescending: DrawSort(c, false); break;
    case History: DrawHistory(c); break;
    case Alphabet: DrawAlphabet(c); break;
    case Favourites: GoldStar(c, 8, 8.5, 7.8); break;
    case MapPoint: Pin(c, 8, 15, 8); break;
    case Unticked: CheckBox(c, 2, 2, 12, false); break;
    case Ticked: CheckBox(c, 2, 2, 12, true); break;
    }
}

// Each picture must hold size x size pixels, row by row from the top; that is not checked here. An
// empty list gives a strip of zero width.
GdiplusPixels SideBySide(const std::vector<GdiplusPixels>& pictures, int size)
{
    GdiplusPixels strip;
    strip.Width = size * int(pictures.size());
    strip.Height = size;
    strip.Pixels.assign(std::size_t(strip.Width) * std::size_t(size), 0);
    // A strip row is as long as all the pictures together. With two arrows of 12 pixels, pixel (3,
    // 1) of the second goes from index 1 * 12 + 3 = 15 to 1 * 24 + 12 + 3 = 39.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                strip.Pixels[std::size_t(y) * std::size_t(strip.Width) + i * std::size_t(size) + std::size_t(x)] =
                    pictures[i].Pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)];
    return strip;
}

// A list of organisations on a sheet, each row a blue mark and its line of text, with a gold star
// over the lower right corner. Drawn on 24 units to the 24 pixels, so that its rows fall on whole pixels.
void DrawFavouriteList(ArtCanvas& c)
{
    Page(c, 2, 1, 18, 23);
    for (int row = 0; row < 6; ++row) {
        const double y = 4 + 3 * row;
        c.Fill(Rect(4, y, 6, y + 2), Vertical(kSkyBlueLight, kSkyBlue, y, y + 2));
        c.Fill(Rect(7, y + 1, row % 2 == 0 ? 16 : 13, y + 2), kAluminiumDark);
    }
    GoldStar(c, 16.5, 16.5, 7.3);
}

void DrawSortArrow(ArtCanvas& c, bool ascending)
{
    // Each arrow is the other mirrored about y = 6: the tip at 3 becomes 9, and the base at 8.5
    // becomes 3.5.
    const Inside arrow = ascending ? Triangle(1.5, 8.5, 10.5, 8.5, 6, 3) : Triangle(1.5, 3.5, 10.5, 3.5, 6, 9);
    c.Fill(arrow, kSlate);
}

} // namespace command_art

// The definitions below name the helpers through function-scope using-directives, so that nothing
// of the two namespaces spills into the sources the tests compile with this one.

const std::vector<CommandIcon>& MainWindowImageSlots()
{
    using enum CommandIcon;
    // A command's place here is its picture's place in the strip: slot i starts at x = i * size,
    // so inserting an entry shifts all later pictures. Search stands in two slots, 31 and 43
    // counted from zero, and is drawn for both.
    static const std::vector<CommandIcon> slots = {
        ProgramEmblem, Map,          Rubrics,        About,        Exit,           Pan,            ZoomIn,
        ZoomOut,       ViewBack,     WholeMap,       MiniMap,      SetArea,        ClearArea,      AreaSearch,
        NoteAdd,       NoteDelete,   Notes,          PrintMap,     Copy,           Card,           Layers,
        Coordinates,   Mail,         Phone,          ShowOnMap,    ShowAllOnMap,   PostCode,       CardCode,
        PrintList,     InvertSelection, UseArea,     Search,       SectionNew,     SectionRename,  SectionDelete,
        HowToUse,      Advertisers,  Version,        FavouriteAdd, FavouriteRemove, NewOrganisation, WriteToUs,
        DataUpdate,    Search,       HideAds,        SchemeBlue,   SchemeSilver,   ClearFields,    CardView,
        GridView,      SortAscending, SortDescending, SchemeBlack, History,        Alphabet,       Favourites,
        MapPoint,      Unticked,     Ticked};
    return slots;
}

GdiplusPixels DrawCommandIcon(CommandIcon icon, int size)
{
    using namespace command_art;
    // The emblem has its own artwork on 256 units and so bypasses the 16-unit canvas; its picture
    // still has the asked size in pixels and fits the strip.
    if (icon == CommandIcon::ProgramEmblem)
        return DrawAppIcon(size);
    ArtCanvas canvas(size, 16);
    DrawIcon(canvas, icon);
    return canvas.Take();
}

GdiplusPixels DrawCommandImageStrip(int size)
{
    std::vector<GdiplusPixels> pictures;
    for (CommandIcon icon : MainWindowImageSlots())
        pictures.push_back(DrawCommandIcon(icon, size));
    return command_art::SideBySide(pictures, size);
}

GdiplusPixels DrawSortArrowStrip()
{
    using namespace command_art;
    std::vector<GdiplusPixels> arrows;
    // Ascending comes first, so the arrow pointing up takes the left half of the 24 x 12 strip.
    for (bool ascending : {true, false}) {
        ArtCanvas canvas(12, 12);
        DrawSortArrow(canvas, ascending);
        arrows.push_back(canvas.Take());
    }
    return SideBySide(arrows, 12);
}

GdiplusPixels DrawFavouritesHintPicture()
{
    // Used for both pixels and units, so changing it would not scale the drawing but crop it or
    // leave a margin.
    constexpr int kSize = 24;
    art::ArtCanvas canvas(kSize, kSize);
    command_art::DrawFavouriteList(canvas);
    return canvas.Take();
}
