#pragma once

#include "platform/forms/std_buttons.h"
#include "platform/user/owner_draw.h"

#include <memory>

class TBitmap;

// The Customize dialog's help button: a push button that shows a picture instead of a caption.
// The picture is the manager's help glyph when it has one, else the help sign drawn here. Its
// transparent colour is its bottom-left pixel.
class TdxBarHelpButton : public TButton
{
    DECLARE_CLASS(TdxBarHelpButton, TButton)

public:
    explicit TdxBarHelpButton(TComponent* owner);
    ~TdxBarHelpButton() override;

    // Copies the glyph; nil or an empty bitmap shows the help sign.
    void SetGlyph(TBitmap* glyph);
    // The picture the button shows.
    TBitmap* GetShownGlyph() const;

protected:
    void CreateParams(TCreateParams& params) override;
    // The window stays owner-drawn when it becomes or stops being the default button.
    void SetButtonStyle(bool isDefault) override;
    void WndProc(TMessage& message) override;

private:
    void DrawItem(const DRAWITEMSTRUCT& item);
    std::unique_ptr<TBitmap> FGlyph;  // the manager's glyph; nil shows the help sign
    std::unique_ptr<TBitmap> FSign;
};

// The help sign, 16 x 16: a blue disc shaded from top to bottom with a white question mark that
// casts a dark shadow, on a transparent colour that fills the corners.
std::unique_ptr<TBitmap> CreateHelpSignGlyph();
