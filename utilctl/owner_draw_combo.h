#pragma once

#include "platform/forms/canvas.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_combo_box.h"

#include <memory>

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
    ~TOwnerDrawComboBox() override;

    TOwnerDrawComboStyle GetStyle() const { return TCustomComboBox::GetStyle(); }
    // A style outside csDropDown..csDropDownList is ignored: the window is owner-drawn already.
    void SetStyle(TOwnerDrawComboStyle value);
    Integer GetItemHeight() const { return FItemHeight; }
    TCanvas* GetCanvas() const { return FCanvas.get(); }

    // The height of every item: FontLineHeight of the control's font, at least 9.
    virtual Integer ComputeItemHeight();
    // Takes the computed height and hands it to the window's list.
    void ApplyItemHeight();

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    // Draws item index (an item of the list, or the selection field with odComboBoxEdit in state)
    // into rect on GetCanvas(), whose font and brush are already the control's (or the highlight's).
    virtual void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state);
    // The value the program keeps with item index (0 when none).
    NativeInt ItemData(Integer index);

    void CNDrawItem(TWMDrawItem& message);
    void CNMeasureItem(TWMMeasureItem& message);
    void CMFontChanged(TMessage& message);
    void CMRecreateWnd(TMessage& message);

    Integer FItemHeight = 16;

private:
    friend struct ClassDescription<TOwnerDrawComboBox>;
    std::unique_ptr<TCanvas> FCanvas;  // over the DC of the item being drawn, only while it is drawn
    bool FResetting = false;           // the item height is being applied: no window recreation
};
