#pragma once

#include "platform/forms/std_list_box.h"

class TdxBarCustomCombo;
class TdxBarComboControl;
class TCustomdxBarControl;
class TdxBarPainter;
class TdxBarItemControl;
class TCustomdxBarCombo;

// Closes a combo's drop-down window from within it: when a value was chosen the control's link
// moves to the top of its recent list; the bar window closes with its parent menus, then the
// combo's drop-down.
void CloseComboDropDown(TdxBarItemControl* control, TCustomdxBarControl* bar, TCustomdxBarCombo* combo, bool chosen);

// The list a string combo drops down: a topmost tool window with no border of its own that looks
// like the bar menus (the painter draws its frame) and tracks the mouse like a menu. A press on
// the combo can be dragged into the list and released on an entry; the selection follows the
// pointer; a release commits the entry under it. It never takes the keyboard focus: it draws as
// focused while the combo's editor keeps typing.
class TdxBarDropDownListBox : public TCustomListBox
{
    DECLARE_CLASS(TdxBarDropDownListBox, TCustomListBox)

public:
    explicit TdxBarDropDownListBox(TdxBarCustomCombo* combo);
    ~TdxBarDropDownListBox() override;

    TdxBarCustomCombo* GetCombo() const { return FCombo; }
    // The bar window the list dropped from (its painter draws the list), set while shown.
    void SetBarControl(TCustomdxBarControl* value) { FBarControl = value; }
    TCustomdxBarControl* GetBarControl() const { return FBarControl; }
    TdxBarPainter* GetPainter() const;
    // Set while the left button, pressed on the combo, has not reached the list yet.
    bool GetTracking() const { return FTracking; }
    void SetTracking(bool value) { FTracking = value; }
    // The width of the frame the painter draws round the entries.
    int GetBorderSize() const;
    // Rows of their own heights (owner-drawn variable) or of the font's height (standard); the
    // window is made again when this changes. The list draws its rows itself in either style.
    void SetVariableRows(bool value);
    // A row's height: set for one row of a variable list; read for any row.
    void SetRowHeight(Integer index, int height);
    int GetRowHeight(Integer index);
    // Shows the list without activating it at a screen rectangle; hides it.
    void ShowAt(const TRect& screenRect);
    void Hide();
    bool IsShown();

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void WndProc(TMessage& message) override;

private:
    void PaintEntries();
    void Commit();
    TdxBarComboControl* ComboControl() const;

    TdxBarCustomCombo* FCombo;  // link; the combo owns the list
    TCustomdxBarControl* FBarControl = nullptr;
    bool FTracking = false;
};
