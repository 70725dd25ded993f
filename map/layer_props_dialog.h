#pragma once

#include "map/layer_commands.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/std_list_box.h"

#include <map>

class TColorDialog;
class TRxSpinEdit;
class TSpeedButton;
class ThsMapCustomLayer;

// "Свойства слоя": every stored setting of one layer, and what is known about its objects. Modal;
// its position is stored under "\Software\Тальвир\Карта", section "Свойства слоя". The form comes
// from its description (TFMLAYERPROPSDLG), which binds the handlers below by name.
//
// Each colour is shown as the glyph of a speed button, but the colour itself is kept beside the
// button: system colours and "no colour" come back as they went in, whatever the glyph shows.
class TfmLayerPropsDlg : public TForm
{
    DECLARE_CLASS(TfmLayerPropsDlg, TForm)

public:
    explicit TfmLayerPropsDlg(TComponent* owner);

    // The controls from the layer's settings, and back.
    void Fill(ThsMapCustomLayer* layer);
    // Raises EConvertError for a number that is not one.
    LayerSettings Collect() const;

    void SetSwatch(TSpeedButton* button, TColor color);
    TColor GetSwatch(TSpeedButton* button) const;

    // Handlers bound by the description.
    void LayerChanged(TObject* sender);
    void sbColorClick(TObject* sender);
    void sbClearColorClick(TObject* sender);
    void cbLineStyleDrawItem(TWinControl* control, Integer index, TRect rect, TOwnerDrawState state);
    void cbAreaFillStyleDrawItem(TWinControl* control, Integer index, TRect rect, TOwnerDrawState state);
    void sbFontLabelLineStyleDrawItem(TWinControl* control, Integer index, TRect rect, TOwnerDrawState state);
    void btnObjectListClick(TObject* sender);

private:
    template <typename T> T* Find(const char* name) const;
    void EnableOK();
    // A spin edit shows its value to a few decimals only: the value it was filled with comes back
    // as long as its text is the one it showed then.
    void FillSpin(const char* name, Extended value);
    Extended SpinValue(const char* name) const;

    std::map<const TSpeedButton*, TColor> FSwatches;
    struct FilledSpin
    {
        AnsiString Text;
        Extended Value = 0;
    };
    std::map<const TRxSpinEdit*, FilledSpin> FSpins;
};

// Fills the dialog from layer, shows it modally, and writes the values back when the user
// confirms (answering true). The dialog is freed on every path out.
bool ShowLayerPropsDlg(ThsMapCustomLayer* layer);

// The transparent colour of the swatch glyphs, which the colours are drawn inside.
inline constexpr TColor kSwatchTransparentColor = 7654321;
