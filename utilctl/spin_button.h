#pragma once

#include "platform/forms/bitmap.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/timer.h"
#include "platform/forms/win_control.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

// Our own bitmap artwork as the program's bitmap resources are stored: a device-independent
// bitmap (40-byte information header, palette, rows bottom-up, each padded to 4 bytes) built at
// compile time from rows of characters. A character's position in key is its palette index.
template <int Width, int Height, int Bits>
constexpr std::size_t GlyphDibSize()
{
    return 40 + 4 * (std::size_t(1) << Bits) + std::size_t((Width * Bits + 31) / 32 * 4) * Height;
}

template <int Width, int Height, int Bits>
constexpr std::array<std::uint8_t, GlyphDibSize<Width, Height, Bits>()>
GlyphDib(const std::array<std::string_view, Height>& rows, std::string_view key,
         const std::array<std::uint32_t, std::size_t(1) << Bits>& palette)
{
    std::array<std::uint8_t, GlyphDibSize<Width, Height, Bits>()> dib{};
    auto put32 = [&dib](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            dib[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
    };
    put32(0, 40);                          // header size
    put32(4, std::uint32_t(Width));        // width
    put32(8, std::uint32_t(Height));       // height, positive: rows bottom-up
    dib[12] = 1;                           // one plane
    dib[14] = std::uint8_t(Bits);          // bits per pixel; compression, sizes left 0
    put32(32, std::uint32_t(palette.size()));  // colours used
    std::size_t at = 40;
    for (std::uint32_t rgb : palette) {    // RGBQUAD: blue, green, red, 0
        dib[at++] = std::uint8_t(rgb);
        dib[at++] = std::uint8_t(rgb >> 8);
        dib[at++] = std::uint8_t(rgb >> 16);
        dib[at++] = 0;
    }
    const std::size_t rowBytes = std::size_t((Width * Bits + 31) / 32 * 4);
    for (int y = 0; y < Height; ++y) {
        const std::size_t row = at + std::size_t(Height - 1 - y) * rowBytes;
        for (int x = 0; x < Width; ++x) {
            const std::size_t index = key.find(rows[std::size_t(y)][std::size_t(x)]);
            const int bit = x * Bits;
            const int shift = 8 - Bits - bit % 8;
            dib[row + std::size_t(bit / 8)] |= std::uint8_t(index << shift);
        }
    }
    return dib;
}

// Which half of the spin button is drawn pressed.
enum TSpinButtonState
{
    sbNotDown,
    sbTopDown,
    sbBottomDown
};

// A square button split by its diagonal (bottom-left to top-right) into an upper and a lower half,
// each firing its own click. A press fires at once, then repeats while held: the first repeat
// after 400 ms, the next ones every 100 ms. Its faces are drawn by the program and cached in
// three bitmaps, one per pressed state.
class TRxSpinButton : public TGraphicControl
{
    DECLARE_CLASS(TRxSpinButton, TGraphicControl)

public:
    explicit TRxSpinButton(TComponent* owner);
    ~TRxSpinButton() override;

    // The pictures of the two halves. Assigning nullptr brings back the program's glyph.
    TBitmap* GetUpGlyph() const { return FUpGlyph.get(); }
    void SetUpGlyph(TBitmap* value);
    TBitmap* GetDownGlyph() const { return FDownGlyph.get(); }
    void SetDownGlyph(TBitmap* value);
    // The control that takes the focus when the button is pressed.
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* value);
    TSpinButtonState GetDown() const { return FDown; }
    void SetDown(TSpinButtonState value);

    // Whether a point of a button width x height lies in its lower half.
    static bool InBottomHalf(Integer x, Integer y, Integer width, Integer height);

    TNotifyEvent OnTopClick;
    TNotifyEvent OnBottomClick;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void Notification(TComponent* component, TOperation operation) override;
    virtual void FireTopClick();
    virtual void FireBottomClick();
    void RenderStateBitmaps();
    void RenderStateBitmap(TBitmap* bitmap, TSpinButtonState state);
    void CMEnabledChanged(TMessage& message);

private:
    friend struct ClassDescription<TRxSpinButton>;
    void RepeatTick(TObject* sender);
    void GlyphChanged(TObject* sender);
    void ReloadGlyph(std::unique_ptr<TBitmap>& glyph, const char* resourceName);
    bool Contains(Integer x, Integer y) const;
    TSpinButtonState HalfAt(Integer x, Integer y) const;

    std::unique_ptr<TBitmap> FUpGlyph;
    std::unique_ptr<TBitmap> FDownGlyph;
    TWinControl* FFocusControl = nullptr;  // link; SetFocusControl asks for free notification
    TSpinButtonState FDown = sbNotDown;
    TSpinButtonState FLastDown = sbNotDown;  // the half the current press started on
    bool FDragging = false;
    bool FRebuild = false;  // the state bitmaps must be drawn again before the next paint
    std::unique_ptr<TBitmap> FTopDownBitmap;
    std::unique_ptr<TBitmap> FBottomDownBitmap;
    std::unique_ptr<TBitmap> FNotDownBitmap;
    TTimer* FRepeatTimer = nullptr;  // owned as a component, made at the first press
};

// A bitmap resource of the program; a missing one raises EResNotFound "Resource %s not found".
std::unique_ptr<TBitmap> LoadRequiredBitmap(const char* resourceName);

// Puts the spin button's two 6 x 6 glyphs, "RXSPINUP" and "RXSPINDOWN", among the program's
// bitmap resources.
void RegisterSpinButtonGlyphs();

inline constexpr Cardinal kSpinFirstRepeat = 400;
inline constexpr Cardinal kSpinNextRepeat = 100;
