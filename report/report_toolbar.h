#pragma once

#include "platform/forms/graphic_control.h"
#include "platform/forms/std_speed_button.h"

#include <memory>

// The report windows' speed button: the platform's speed button with one more look. A flat
// button with GrayedInactive shows its glyph in shades of grey until the pointer comes over it,
// so a tool bar stays quiet until it is used.
class TfrSpeedButton : public TSpeedButton
{
    DECLARE_CLASS(TfrSpeedButton, TSpeedButton)

public:
    explicit TfrSpeedButton(TComponent* owner);

    bool GetGrayedInactive() const { return FGrayedInactive; }
    void SetGrayedInactive(bool value);

    // Whether the glyph shows greyed now: flat, enabled, GrayedInactive and the pointer elsewhere.
    bool IsGreyed() const;

protected:
    void Paint() override;

private:
    void PaintGreyed();

    bool FGrayedInactive = true;
    std::unique_ptr<TBitmap> FGreyGlyph;  // scratch: the up image in greys, rebuilt at each greyed paint
};

// A tool bar button: flat, and lined up from the left of its tool bar (from the top of a
// vertical one).
class TfrTBButton : public TfrSpeedButton
{
    DECLARE_CLASS(TfrTBButton, TfrSpeedButton)

public:
    explicit TfrTBButton(TComponent* owner);

    void SetParent(TWinControl* parent) override;
};

// A gap between tool bar buttons with an etched line across it.
class TfrTBSeparator : public TGraphicControl
{
    DECLARE_CLASS(TfrTBSeparator, TGraphicControl)

public:
    explicit TfrTBSeparator(TComponent* owner);

    bool GetDrawBevel() const { return FDrawBevel; }
    void SetDrawBevel(bool value);

    void SetParent(TWinControl* parent) override;

protected:
    void Paint() override;

private:
    bool FDrawBevel = true;
};

// The grey of a greyed glyph pixel, the same in all three channels.
TColor GreyedPixel(TColor color);

// The alignment a tool bar control takes on parent: top on a panel whose own parent is aligned
// left or right (a vertical tool bar), left otherwise.
TAlign ToolbarAlignOn(TWinControl* parent);
