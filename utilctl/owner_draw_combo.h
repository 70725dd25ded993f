#pragma once

#include "platform/forms/std_combo_box.h"

// The styles an owner-drawn combo box may take: csDropDown, csSimple or csDropDownList.
using TOwnerDrawComboStyle = TComboBoxStyle;

// The text height of the font in a screen device context, plus 1.
Integer FontLineHeight(TFont* font);

// A combo box whose items the program draws itself, all at one height taken from the font.
class TOwnerDrawComboBox : public TCustomComboBox
{
    DECLARE_CLASS(TOwnerDrawComboBox, TCustomComboBox)

public:
    explicit TOwnerDrawComboBox(TComponent* owner);

    TOwnerDrawComboStyle GetStyle() const { return TCustomComboBox::GetStyle(); }
    // A style outside csDropDown..csDropDownList is ignored: the window is owner-drawn already.
    void SetStyle(TOwnerDrawComboStyle value);

    // The height of every item: FontLineHeight of the control's font, at least 9.
    virtual Integer ComputeItemHeight();
    // Takes the computed height as the item height and hands it to the window's list.
    void ApplyItemHeight();

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    // The value the program keeps with item index (0 when none).
    NativeInt ItemData(Integer index);

    void CMFontChanged(TMessage& message);
    void CMRecreateWnd(TMessage& message);

private:
    friend struct ClassDescription<TOwnerDrawComboBox>;
    bool FResetting = false;  // the item height is being applied: no window recreation meanwhile
};
