#include "tools/app_art.h"

#include "tools/art_canvas.h"

// A named namespace: the tests compile this file into a program of combined units.
namespace app_art
{

using namespace art;

// The icon on a square of 256 units: a blue tile, on it the directory's white card with its lines
// of entries, and the red map pin that finds an entry in the city.
void DrawIconArt(ArtCanvas& canvas, int size)
{
    canvas.Fill(RoundedRect(8, 8, 248, 248, 44), kSkyBlueDark);
    canvas.Fill(RoundedRect(14, 14, 242, 242, 38), Vertical(kSkyBlueLight, kSkyBlue, 14, 242));
    canvas.Fill(RoundedRect(52, 40, 196, 216, 14), kAluminiumDark, 0.55);
    canvas.Fill(RoundedRect(46, 34, 190, 208, 14), Vertical(kWhite, kAluminiumLight, 34, 208));
    // Small sizes show the card's lines as two bold bars; large ones as a heading and entries.
    if (size < 32) {
        canvas.Fill(RoundedRect(66, 64, 170, 86, 8), kSkyBlue);
        canvas.Fill(RoundedRect(66, 110, 130, 130, 8), kAluminiumDark);
    } else {
        canvas.Fill(RoundedRect(66, 60, 170, 78, 6), kSkyBlue);
        for (int row = 0; row < 4; ++row) {
            const double top = 98 + row * 26;
            canvas.Fill(RoundedRect(66, top, row % 2 == 0 ? 150 : 134, top + 10, 5), kAluminiumDark);
        }
    }
    const Inside pin = Union(Circle(176, 146, 46), Triangle(136, 170, 216, 170, 176, 236));
    canvas.Fill(pin, kScarletDark);
    const Inside pinFace = Union(Circle(176, 146, 39), Triangle(143, 168, 209, 168, 176, 226));
    canvas.Fill(pinFace, Vertical(kScarletLight, kScarlet, 100, 226));
    canvas.Fill(Circle(176, 144, 16), kWhite);
}

} // namespace app_art

// The definitions below name the helpers through function-scope using-directives, so that nothing
// of the two namespaces spills into the sources the tests compile with this one.

const std::vector<int>& AppIconSizes()
{
    static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
    return sizes;
}

GdiplusPixels DrawAppIcon(int size)
{
    using namespace app_art;
    ArtCanvas canvas(size, 256);
    DrawIconArt(canvas, size);
    return canvas.Take();
}

GdiplusPixels DrawPickerGlyph(PickerGlyph glyph)
{
    // A round button of 32 units: a green one with a tick to choose, a red one with a cross to
    // cancel, each with a darker rim and a light upper half.
    using namespace art;
    ArtCanvas canvas(32, 32);
    const bool choose = glyph == PickerGlyph::Choose;
    const Rgb rim = choose ? kChameleonDark : kScarletDark;
    canvas.Fill(Circle(16, 16, 14.5), rim);
    canvas.Fill(Circle(16, 16, 13), Vertical(choose ? kChameleonLight : kScarletLight, choose ? kChameleon : kScarlet, 3, 29));
    canvas.Fill(Minus(Circle(16, 12, 11), Circle(16, 30, 17)), kWhite, 0.25);
    if (choose)
        canvas.Fill(Stroke({{9, 16.5}, {14, 21.5}, {23, 10.5}}, 4.2), kWhite);
    else
        canvas.Fill(Union(Stroke({{10.5, 10.5}, {21.5, 21.5}}, 4.2), Stroke({{21.5, 10.5}, {10.5, 21.5}}, 4.2)), kWhite);
    return canvas.Take();
}

const char* PickerGlyphResourceName(PickerGlyph glyph)
{
    return glyph == PickerGlyph::Choose ? "PICKER_CHOOSE" : "PICKER_CANCEL";
}
