/*
 * Draws a push button whose whole face is a picture, choosing between a private copy of a supplied
 * glyph and a built-in sign computed pixel by pixel in the constructor. CreateParams makes the
 * window owner-drawn, so paint requests reach WndProc as CN_DRAWITEM and go on to DrawItem.
 * DrawItem asks GetShownGlyph for the picture at each paint, so SetGlyph needs no more than to
 * swap the copy and invalidate.
 */
#include "controls/bars/bar_customize_help_button.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/std_speed_button.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/geometry.h"
#include "platform/user/button_control.h"

#include <array>
#include <string_view>

namespace
{
constexpr int kSignSize = 16;

// The question mark, two pixels thick, over the middle of the disc.
constexpr std::array<std::string_view, kSignSize> kQuestionMark = {
    "................",
    "................",
    "................",
    "......####......",
    ".....######.....",
    ".....##..##.....",
    ".........##.....",
    "........###.....",
    ".......###......",
    ".......##.......",
    "................",
    ".......##.......",
    ".......##.......",
    "................",
    "................",
    "................",
};

// Coordinates outside the grid count as not in the mark, which lets SignPixel ask about x - 1 and
// y - 1 at the left and top edges.
bool InMark(int x, int y)
{
    return x >= 0 && y >= 0 && x < kSignSize && y < kSignSize && kQuestionMark[std::size_t(y)][std::size_t(x)] == '#';
}

// Squared distance of a pixel's centre from the disc's centre, in quarter pixels.
int DistanceFromCentre(int x, int y)
{
    // Doubling keeps the half-pixel centres in integers: pixel (7, 7) gives -1 and -1, so 2, while
    // the corner (0, 0) gives -15 and -15, so 450.
    const int dx = 2 * x + 1 - kSignSize, dy = 2 * y + 1 - kSignSize;
    return dx * dx + dy * dy;
}

Byte Blend(int from, int to, int step, int steps)
{
    // Multiplies before dividing so the integer division loses little: from 96 to 24 at step 7 of
    // 15 is 96 + (-504 / 15) = 63.
    return Byte(from + (to - from) * step / steps);
}

TColor SignPixel(int x, int y)
{
    // Column 0 comes no nearer than 225 + 1 = 226, just over kDisc, so the disc covers columns 1
    // to 14 and the bottom-left pixel that DrawItem samples stays transparent.
    constexpr int kDisc = 15 * 15, kRing = 13 * 13;  // radii 7.5 and 6.5 pixels, doubled
    const int distance = DistanceFromCentre(x, y);
    if (distance > kDisc)
        return button_glyph::kDefaultTransparentColor;
    if (InMark(x, y))
        return clWhite;
    if (distance > kRing)
        return TColor(RGB(16, 56, 128));
    // A disc pixel whose upper-left neighbour is in the mark becomes shadow. The mark is tested
    // earlier, so the shadow never covers it.
    if (InMark(x - 1, y - 1))
        return TColor(RGB(12, 40, 100));
    // Lit from above: light blue at the top shading to deep blue at the bottom.
    return TColor(RGB(Blend(96, 24, y, kSignSize - 1), Blend(160, 80, y, kSignSize - 1), Blend(236, 170, y, kSignSize - 1)));
}
}  // namespace

std::unique_ptr<TBitmap> CreateHelpSignGlyph()
{
    auto glyph = std::make_unique<TBitmap>();
    glyph->SetPixelFormat(pf24bit);
    glyph->SetSize(kSignSize, kSignSize);
    // Written row by row into the bitmap's own pixels (blue, green, red), as setting them one at
    // a time through a canvas made opening the dialog slow.
    for (int y = 0; y < kSignSize; ++y) {
        auto* row = static_cast<Byte*>(glyph->ScanLine(y));
        for (int x = 0; x < kSignSize; ++x) {
            const COLORREF colour = ColorToRGB(SignPixel(x, y));
            row[3 * x] = GetBValue(colour);
            row[3 * x + 1] = GetGValue(colour);
            row[3 * x + 2] = GetRValue(colour);
        }
    }
    return glyph;
}

TdxBarHelpButton::TdxBarHelpButton(TComponent* owner) : TButton(owner), FSign(CreateHelpSignGlyph()) {}

TdxBarHelpButton::~TdxBarHelpButton() = default;

TBitmap* TdxBarHelpButton::GetShownGlyph() const
{
    return FGlyph != nullptr ? FGlyph.get() : FSign.get();
}

void TdxBarHelpButton::SetGlyph(TBitmap* glyph)
{
    if (glyph == nullptr || glyph->GetEmpty()) {
        // With no copy held the sign is already showing, so nothing changes and no repaint is
        // needed.
        if (FGlyph == nullptr)
            return;
        FGlyph.reset();
    } else {
        FGlyph = std::make_unique<TBitmap>();
        FGlyph->Assign(glyph);
    }
    Invalidate();
}

void TdxBarHelpButton::CreateParams(TCreateParams& params)
{
    TButton::CreateParams(params);
    // The button type is a value in the low bits of the style, not a separate flag, so the old
    // type must be cleared before BS_OWNERDRAW is put in.
    params.Style = (params.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
}

void TdxBarHelpButton::SetButtonStyle(bool)
{
    Invalidate();
}

void TdxBarHelpButton::WndProc(TMessage& message)
{
    if (message.Msg == CN_DRAWITEM) {
        // Nothing is painted once destruction has begun, but the message is still answered as
        // handled.
        if (!ComponentState().Contains(csDestroying))
            DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
        message.Result = 1;
        return;
    }
    TButton::WndProc(message);
}

void TdxBarHelpButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool enabled = (item.itemState & ODS_DISABLED) == 0;
    TRect r = item.rcItem;
    DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    // The picture sits in the middle and moves a pixel down and right while the button is held.
    const int shift = pressed ? 1 : 0;
    TBitmap* glyph = GetShownGlyph();
    // Centring a 16-pixel sign in a button 75 wide gives (75 - 16) / 2 = 29, or 30 while pressed.
    const int x = (item.rcItem.Left + item.rcItem.Right - glyph->GetWidth()) / 2 + shift;
    const int y = (item.rcItem.Top + item.rcItem.Bottom - glyph->GetHeight()) / 2 + shift;
    TCanvas canvas;
    canvas.SetHandle(item.hDC);
    const TColor transparent = glyph->GetCanvas()->GetPixels(0, glyph->GetHeight() - 1);
    button_glyph::DrawGlyph(&canvas, glyph, 1, transparent, enabled ? bsUp : bsDisabled, x, y);
    // The device context belongs to the sender of the message, so the canvas lets go of it before
    // it is destroyed.
    canvas.SetHandle(nullptr);
    if ((item.itemState & ODS_FOCUS) != 0) {
        TRect focus = item.rcItem;
        InflateRect(focus, -3, -3);
        DrawFocusRect(item.hDC, &focus);
    }
}

template <> void ClassDescription<TdxBarHelpButton>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarHelpButton)
