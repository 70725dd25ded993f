#pragma once

#include "platform/forms/action_links.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphic_control.h"

#include <memory>

class TSpeedButton;

// Where a button's glyph sits against its caption.
enum TButtonLayout
{
    blGlyphLeft,
    blGlyphRight,
    blGlyphTop,
    blGlyphBottom
};

// The looks a button's glyph has; NumGlyphs images side by side in the glyph give them in this
// order (a state without its own image is made from the up image).
enum TButtonState
{
    bsUp,
    bsDisabled,
    bsDown,
    bsExclusive
};

extern const TEnumInfo ButtonLayoutInfo;

// A glyph's images: which cell of the bitmap each state shows and how to draw it. Shared by the
// speed button and the other buttons that draw a glyph beside a caption.
namespace button_glyph
{
// The colour a glyph without a bitmap of its own keys out.
inline constexpr TColor kDefaultTransparentColor = clOlive;

// NumGlyphs a freshly assigned bitmap implies: width / height when the height divides the width
// and the quotient is below 5, else 1; 0 when the bitmap says nothing (no height, or a width that
// is not a multiple of it), so the current count stays.
Integer ImpliedNumGlyphs(Integer width, Integer height);

// The grey a greyed pixel takes in all three channels.
inline constexpr Byte GreyOf(Byte red, Byte green, Byte blue)
{
    return Byte((77 * red + 150 * green + 29 * blue) / 256);
}

// Where the glyph and the caption go in client: positions of their top-left corners, and the
// caption's rectangle. Margin or Spacing -1 centre as the button does.
struct Placement
{
    TPoint GlyphPos{};
    TRect TextBounds{};
};
Placement PlaceGlyphAndText(const TRect& client, const TSize& glyph, const TSize& text, TButtonLayout layout,
                            Integer margin, Integer spacing);

// Draws the image of a state from glyph (numGlyphs cells side by side) at (x, y) of canvas,
// keying out transparentColor. A state without its own cell is made: disabled from a one-image
// glyph is the glyph's dark shape embossed (highlight a pixel down and right, shadow in place).
void DrawGlyph(TCanvas* canvas, TBitmap* glyph, Integer numGlyphs, TColor transparentColor, TButtonState state,
               Integer x, Integer y);

// Draws a button's caption in textRect of dc with format: in color, or engraved when disabled (a
// highlight copy a pixel down and right under the shadow).
void DrawCaption(HDC dc, AnsiString caption, TRect textRect, UINT format, bool enabled, TColor color);
}  // namespace button_glyph

// Copies the action's state into a speed button: besides the control's own properties, a
// checked action holds a grouped button down.
class TSpeedButtonActionLink : public TControlActionLink
{
    DECLARE_CLASS(TSpeedButtonActionLink, TControlActionLink)

public:
    explicit TSpeedButtonActionLink(TSpeedButton* client);

protected:
    void SetChecked(bool value) override;
    void SetGroupIndex(Integer value) override;
};

// A button without a window, drawn on its parent: a glyph and a caption on a raised face, or on
// the parent's background when Flat (a flat button shows a thin frame only while the pointer is
// over it). Buttons of one parent that share a GroupIndex other than 0 work as a group: pressing
// one holds it down and lets the others up; AllowAllUp lets the down one come up again.
class TSpeedButton : public TGraphicControl
{
    DECLARE_CLASS(TSpeedButton, TGraphicControl)

public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    bool GetAllowAllUp() const { return FAllowAllUp; }
    // Tells the other buttons of the group, which take the same setting.
    void SetAllowAllUp(bool value);
    Integer GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer value);
    bool GetDown() const { return FDown; }
    // Ignored outside a group, and when the down button of a group may not come up; going down
    // lets the other buttons of the group up.
    void SetDown(bool value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool value);
    // The button's own bitmap: callers may draw on its canvas; the button repaints on a change.
    TBitmap* GetGlyph() const { return FGlyph.get(); }
    // Copies the bitmap; its shape may set NumGlyphs (button_glyph::ImpliedNumGlyphs).
    void SetGlyph(TBitmap* value);
    Integer GetNumGlyphs() const { return FNumGlyphs; }
    // 1 to 4; other values are ignored.
    void SetNumGlyphs(Integer value);
    // The glyph's transparent colour (clOlive until the glyph has pixels).
    TColor GetTransparentColor() const;
    TButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    Integer GetMargin() const { return FMargin; }
    // -1 and above; -1 centres the glyph and caption.
    void SetMargin(Integer value);
    Integer GetSpacing() const { return FSpacing; }
    void SetSpacing(Integer value);
    // A transparent flat button leaves its parent's background under the glyph.
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);

    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* value);

    // The state the face shows now (bsDown while pressed, bsExclusive while held down).
    TButtonState GetState() const { return FState; }
    // Whether the pointer is over a flat button (it shows its hot frame).
    bool IsMouseInControl() const { return FMouseInControl; }

    // Runs OnClick, or the action when OnClick is not set (or is the action's own handler).
    void Click() override;

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

    void WMLButtonDblClk(TWMMouse& message);
    void CMButtonPressed(TMessage& message);
    void CMDialogChar(TMessage& message);
    void CMEnabledChanged(TMessage& message);
    void CMRepaintingChange(TMessage& message);
    void CMMouseEnter(TCMMouseEnterLeave& message);
    void CMMouseLeave(TCMMouseEnterLeave& message);

private:
    friend class TSpeedButtonActionLink;
    void GlyphChanged(TObject* sender);
    // Tells the parent's other controls that this button of the group went down.
    void UpdateExclusive();

    std::unique_ptr<TBitmap> FGlyph;
    TOwnedActionLink<TSpeedButtonActionLink> FActionLink;
    Integer FNumGlyphs = 1;
    Integer FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FFlat = false;
    bool FTransparent = true;
    bool FMouseInControl = false;
    bool FDragging = false;  // a left press is being tracked
    TButtonState FState = bsUp;
    TButtonLayout FLayout = blGlyphLeft;
    Integer FMargin = -1;
    Integer FSpacing = 4;
};
