/*
 * Draws radio buttons from a cached image list with a picture for each combination of look, state,
 * check mark, focus and design time. The set is built on first use: the system's own radio button
 * is measured, each pixel of its circle is put in a class such as ring, body or dot, and each
 * combination is rendered by giving those classes colours. Drawing then looks up the combination's
 * number and copies the picture. Dropping the cache is enough to renew the pictures, because the
 * next size query or draw builds them again.
 */
#include "controls/foundation/radio_images.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/painter_office11.h"
#include "controls/foundation/painter_ultraflat.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/resource_names.h"
#include "platform/user/system_bitmaps.h"

#include <array>
#include <memory>
#include <vector>

namespace {
constexpr int kKinds = 4;
constexpr int kImageCount = 128;

// The values index the array ColorMap returns, so the order in both places must stay the same.
enum PixelClass : unsigned char
{
    pcOutside,
    pcOuterLight,  // outer ring, upper-left half
    pcOuterDark,   // outer ring, lower-right half
    pcInnerLight,
    pcInnerDark,
    pcBody,
    pcDot,
};

// Pattern and Dot count from the circle's corner, not the image's, so RenderImage adds the origin
// of Circle. IndexMap leads from a combination's number to its place in the image list.
struct RadioImages
{
    TSize Size{};
    TRect Circle{};  // the circle's extent inside the image
    TRect Dot{};     // relative to the circle's origin
    std::vector<std::vector<unsigned char>> Pattern;  // [y][x], circle-sized
    std::unique_ptr<TImageList> Images;
    std::unique_ptr<TBitmap> Mask;
    std::array<int, kImageCount> IndexMap{};
};

std::unique_ptr<RadioImages>& Shared()
{
    static std::unique_ptr<RadioImages> images;
    return images;
}

std::unique_ptr<TBitmap> SolidBitmap(int width, int height, TColor color)
{
    auto bitmap = std::make_unique<TBitmap>();
    // Pixels of these bitmaps are read back and compared with exact colours, which a lower colour
    // depth could alter.
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(width, height);
    bitmap->GetCanvas()->GetBrush()->SetColor(color);
    bitmap->GetCanvas()->FillRect({0, 0, width, height});
    return bitmap;
}

// The circle's extent from the system's radio mask, and the dot from a checked radio.
void Measure(RadioImages& r)
{
    HBITMAP sheet = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
    BITMAP info{};
    GetObject(sheet, sizeof(info), &info);
    DeleteObject(sheet);
    r.Size = {info.bmWidth / kCheckBoxSheetColumns, info.bmHeight / kCheckBoxSheetRows};
    const int w = r.Size.cx, h = r.Size.cy;
    auto probe = SolidBitmap(w, h, clBlack);
    TRect cell{0, 0, w, h};
    DrawFrameControl(probe->GetCanvas()->GetHandle(), &cell, DFC_BUTTON, DFCS_BUTTONRADIOMASK | DFCS_FLAT);
    // Starts inside out, so the first black pixel sets all four sides. Right and Bottom are
    // exclusive: black from 1 to 12 gives 1 and 13. If no pixel is black, Left stays at w and the
    // whole cell is used.
    TRect circle{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (probe->GetCanvas()->GetPixels(x, y) == clBlack) {
                circle = {std::min(circle.Left, x), std::min(circle.Top, y), std::max(circle.Right, x + 1),
                          std::max(circle.Bottom, y + 1)};
            }
    if (circle.Left >= circle.Right)
        circle = cell;
    r.Circle = circle;
    probe->GetCanvas()->FillRect(cell);
    DrawFrameControl(probe->GetCanvas()->GetHandle(), &cell, DFC_BUTTON,
                     DFCS_BUTTONRADIOIMAGE | DFCS_CHECKED | DFCS_FLAT);
    const TColor dotColor = TColor(ColorToRGB(clWindowText));
    const int cx = (circle.Left + circle.Right) / 2, cy = (circle.Top + circle.Bottom) / 2;
    auto isDot = [&](int x, int y) { return probe->GetCanvas()->GetPixels(x, y) == dotColor; };
    // Grows from the centre pixel along the middle row and column. With the centre at 6 and dot
    // pixels from 4 to 7, Left falls to 4 and Right rises to 8. If the centre lacks the text
    // colour, a 4 by 4 square round it is used.
    TRect dot{cx, cy, cx + 1, cy + 1};
    if (isDot(cx, cy)) {
        while (dot.Left > circle.Left && isDot(dot.Left - 1, cy))
            --dot.Left;
        while (dot.Right < circle.Right && isDot(dot.Right, cy))
            ++dot.Right;
        while (dot.Top > circle.Top && isDot(cx, dot.Top - 1))
            --dot.Top;
        while (dot.Bottom < circle.Bottom && isDot(cx, dot.Bottom))
            ++dot.Bottom;
    } else {
        dot = {cx - 2, cy - 2, cx + 2, cy + 2};
    }
    r.Dot = {dot.Left - circle.Left, dot.Top - circle.Top, dot.Right - circle.Left, dot.Bottom - circle.Top};
}

std::vector<std::vector<unsigned char>> BlackPixelsOfRoundRect(int w, int h, const TRect& r, bool filled)
{
    auto bitmap = SolidBitmap(w, h, clWhite);
    TCanvas* canvas = bitmap->GetCanvas();
    canvas->GetPen()->SetColor(clBlack);
    canvas->GetBrush()->SetColor(filled ? clBlack : clWhite);
    // Corner ellipses almost as large as the rectangle turn it into a circle. Reading the pixels
    // back gives the shape just as GDI draws it.
    canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, RectWidth(r) - 1, RectHeight(r) - 1);
    std::vector<std::vector<unsigned char>> black(std::size_t(h), std::vector<unsigned char>(std::size_t(w), 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            black[y][x] = canvas->GetPixels(x, y) == clBlack;
    return black;
}

bool IsOuter(unsigned char v) { return v == pcOuterLight || v == pcOuterDark; }

// Marks the ends of a run scanned outward from the middle as inner ring, or the whole run.
template <typename At>
void MarkInnerRun(int middle, int limit, bool whole, At at)
{
    // Each half stops at the outer ring, and last stays -1 if the half begins on it. With the
    // middle at 6 and ring pixels at 0 and 11, positions 1 and 10 become inner ring.
    for (int direction : {-1, 1}) {
        int pos = direction < 0 ? middle - 1 : middle;
        int last = -1;
        while (pos >= 0 && pos < limit && !IsOuter(at(pos))) {
            if (whole)
                at(pos) = pcInnerLight;
            last = pos;
            pos += direction;
        }
        if (last >= 0)
            at(last) = pcInnerLight;
    }
}

void BuildPattern(RadioImages& r)
{
    const int w = RectWidth(r.Circle), h = RectHeight(r.Circle);
    auto& p = r.Pattern;
    p.assign(std::size_t(h), std::vector<unsigned char>(std::size_t(w), pcOutside));
    const auto ring = BlackPixelsOfRoundRect(w, h, {0, 0, w, h}, false);
    // Splits the ring along the diagonal from bottom left to top right: for 12 by 12 the dark half
    // is where x + y > 11. Pixels on the diagonal stay light.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ring[y][x])
                p[y][x] = (h - 1) * (w - x - 1) < y * (w - 1) ? pcOuterDark : pcOuterLight;
    // Fills from the middle outward up to the ring, so the corners beyond the ring keep pcOutside.
    for (int y = 1; y <= h - 2; ++y) {
        for (int x = w / 2 - 1; x >= 0 && p[y][x] == pcOutside; --x)
            p[y][x] = pcBody;
        for (int x = w / 2; x < w && p[y][x] == pcOutside; ++x)
            p[y][x] = pcBody;
    }
    // The row next to the ring's top or bottom takes its whole run as inner ring; other rows give
    // only the two ends. The column pass adds pixels that touch the ring from above or below,
    // which a row scan alone can miss.
    for (int y = 1; y <= h - 2; ++y)
        MarkInnerRun(w / 2, w, y == 1 || y == h - 2, [&](int x) -> unsigned char& { return p[y][x]; });
    for (int x = 1; x <= w - 2; ++x)
        MarkInnerRun(h / 2, h, x == 1 || x == w - 2, [&](int y) -> unsigned char& { return p[y][x]; });
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (p[y][x] == pcInnerLight) {
                // The same diagonal as for the outer ring, but pixels exactly on it are split at
                // the middle: for 12 by 12, (10, 1) turns dark and (1, 10) stays light.
                const int a = (w - x - 1) * (h - 1), b = (w - 1) * y;
                if (a < b || (a == b && x > w / 2 - 1))
                    p[y][x] = pcInnerDark;
            }
    // The dot goes last, over the body and inner ring. Unchecked buttons have it in the pattern
    // too, but ColorMap then gives it the body colour.
    const auto dot = BlackPixelsOfRoundRect(w, h, r.Dot, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dot[y][x])
                p[y][x] = pcDot;
}

TColor BodyColor(TcxLookAndFeelKind kind, TcxButtonState state)
{
    if (kind == lfOffice11)
        return state == cxbsNormal ? clWindow : PainterOf(ClassOf<TcxOffice11LookAndFeelPainter>())->GetButtonColor(state);
    if (state == cxbsDisabled)
        return clBtnFace;
    if (kind == lfUltraFlat)
        return state == cxbsHot ? GetUltraFlatHotColor() : state == cxbsPressed ? GetUltraFlatPressedColor() : clWindow;
    return state == cxbsPressed ? clBtnFace : clWindow;
}

std::array<TColor, 7> ColorMap(TcxLookAndFeelKind kind, TcxButtonState state, bool checked, bool focused,
                               bool designing)
{
    const TColor body = BodyColor(kind, state);
    const bool disabled = state == cxbsDisabled;
    // Matters to the ultra-flat and Office 11 looks; flat and standard pictures come out the same
    // with or without focus.
    const bool active = focused || state == cxbsHot || state == cxbsPressed;
    TColor outer1 = clBtnShadow, outer2 = clBtnHighlight, inner1 = body, inner2 = body;
    switch (kind) {
    case lfFlat: inner1 = inner2 = cl3DLight; break;
    case lfStandard: inner1 = cl3DDkShadow; inner2 = cl3DLight; break;
    case lfUltraFlat: outer1 = outer2 = (active || (designing && !disabled)) ? clHighlight : clBtnShadow; break;
    case lfOffice11:
        outer1 = outer2 = disabled ? Office11Color(52) : (active || designing) ? Office11Color(41) : clBtnText;
        break;
    }
    TColor dot = body;
    if (checked)
        dot = !disabled ? clWindowText : kind == lfOffice11 ? Office11Color(52) : clBtnShadow;
    return {clBlack, outer1, outer2, inner1, inner2, body, dot};
}

std::unique_ptr<TBitmap> RenderImage(const RadioImages& r, const std::array<TColor, 7>& colors)
{
    // System colours are resolved to RGB while rendering, so finished pictures do not follow a
    // later colour change until the cache is reset.
    auto bitmap = SolidBitmap(r.Size.cx, r.Size.cy, clBlack);
    for (int y = 0; y < RectHeight(r.Circle); ++y)
        for (int x = 0; x < RectWidth(r.Circle); ++x)
            if (const unsigned char v = r.Pattern[y][x]; v != pcOutside)
                bitmap->GetCanvas()->SetPixels(r.Circle.Left + x, r.Circle.Top + y, TColor(ColorToRGB(colors[v])));
    return bitmap;
}

void Prepare(RadioImages& r)
{
    r.Images = std::make_unique<TImageList>(nullptr);
    r.Images->SetSize(r.Size.cx, r.Size.cy);
    // One mask serves all the pictures: black keeps the circle, white lets the background through.
    // Its RoundRect has the same size and corners as the ring in BuildPattern, so both have the
    // same outline.
    r.Mask = SolidBitmap(r.Size.cx, r.Size.cy, clWhite);
    r.Mask->GetCanvas()->GetBrush()->SetColor(clBlack);
    r.Mask->GetCanvas()->GetPen()->SetColor(clBlack);
    const TRect& c = r.Circle;
    r.Mask->GetCanvas()->RoundRect(c.Left, c.Top, c.Right, c.Bottom, RectWidth(c) - 1, RectHeight(c) - 1);
    r.Mask->SetMonochrome(true);
    // The Office 2003 colours must be current while the pictures are made.
    AddOffice11ColorsRef();
    for (int focused = 0; focused < 2; ++focused)
        for (int designing = 0; designing < 2; ++designing)
            for (int kind = 0; kind < kKinds; ++kind)
                for (int checked = 0; checked < 2; ++checked)
                    for (int state = cxbsNormal; state <= cxbsDisabled; ++state) {
                        const auto colors = ColorMap(TcxLookAndFeelKind(kind), TcxButtonState(state), checked != 0,
                                                     focused != 0, designing != 0);
                        const int index = r.Images->Add(RenderImage(r, colors).get(), r.Mask.get());
                        r.IndexMap[std::size_t(RadioButtonImageIndex(TcxLookAndFeelKind(kind), TcxButtonState(state),
                                                                     checked != 0, focused != 0, designing != 0))] =
                            index;
                    }
    RemoveOffice11ColorsRef();
}

RadioImages& Images()
{
    auto& shared = Shared();
    if (!shared) {
        shared = std::make_unique<RadioImages>();
        Measure(*shared);
        BuildPattern(*shared);
        Prepare(*shared);
    }
    return *shared;
}
} // namespace

void InitializeRadioButtonImages() { Shared().reset(); }

void FinalizeRadioButtonImages() { Shared().reset(); }

void ResetRadioButtonImages() { Shared().reset(); }

TSize RadioButtonImageSize() { return Images().Size; }

int RadioButtonImageIndex(TcxLookAndFeelKind kind, TcxButtonState state, bool checked, bool focused, bool isDesigning)
{
    // The default state has no pictures of its own: it looks normal. Left as it was, it would land
    // one place before the normal picture, at -1 or on another combination's last picture.
    const int stateIndex = (state == cxbsDefault ? cxbsNormal : state) - cxbsNormal;
    // The numbers run from 0 to 127 without overlap as long as the state offset and the kind each
    // stay within 0 to 3. Kind 1, checked and focused in the normal state gives 0 + 4 + 8 + 64 =
    // 76.
    return stateIndex + (checked ? 4 : 0) + kind * 8 + (isDesigning ? 32 : 0) + (focused ? 64 : 0);
}

void DrawRadioButtonImage(TcxCanvas* canvas, int x, int y, TColor brushColor, TcxLookAndFeelKind kind,
                          TcxButtonState state, bool checked, bool focused, bool isDesigning)
{
    RadioImages& r = Images();
    const int index = r.IndexMap[std::size_t(RadioButtonImageIndex(kind, state, checked, focused, isDesigning))];
    // With clDefault the mask leaves the canvas visible round the circle. For another colour the
    // picture is first put together on a backing bitmap, so background and circle reach the canvas
    // in one step.
    if (brushColor == clDefault) {
        r.Images->Draw(canvas->GetCanvas(), x, y, index);
        return;
    }
    auto backing = SolidBitmap(r.Size.cx, r.Size.cy, brushColor);
    r.Images->Draw(backing->GetCanvas(), 0, 0, index);
    canvas->DrawGraphic(x, y, backing.get());
}
