#pragma once

#include "utilctl/popup_list_box.h"
#include "utilctl/rx_draw_grid.h"

#include "platform/forms/custom_panel.h"
#include "platform/forms/grids.h"

class TCustomListBox;

// The utility grid's cell editor: the platform editor with an alignment per cell and, per the
// cell's edit style, a button on its right that fires the grid's OnEditButtonClick (ellipsis) or
// drops down a pick list filled by the grid's OnGetPicklist.
class TRxInplaceEdit : public TInplaceEdit
{
    DECLARE_CLASS(TRxInplaceEdit, TInplaceEdit)

public:
    explicit TRxInplaceEdit(TComponent* owner);

    // Takes alignment and edit style for the current cell from the grid, then the text and
    // limit, without reporting a change.
    void UpdateContents() override;

    TAlignment GetAlignment() const { return FAlignment; }
    // A different alignment re-creates the window, since the edit takes it as a style.
    void SetAlignment(TAlignment value);
    TInplaceEditStyle GetEditStyle() const { return FEditStyle; }
    void ApplyEditStyle(TInplaceEditStyle value);
    Integer GetButtonWidth() const { return FButtonWidth; }
    // The button's rectangle in client coordinates (empty in the simple style).
    TRect ButtonRect();

    // The pick list, made on first use of the pick-list style and owned by the editor.
    TPopupListbox* GetPickList() const { return FPickList; }
    // The pick list while the style is the pick list, else nullptr.
    TCustomListBox* GetActiveList() const { return FActiveList; }
    bool IsListVisible() const { return FListVisible; }
    bool IsButtonPressed() const { return FPressed; }
    void OpenPickList();
    // Hides the list; with accept, the selected item becomes the text when the grid lets the
    // cell change.
    void ClosePickList(bool accept);

    // The change handling the grid runs when the edit reports a change.
    void RunChange() { Change(); }

protected:
    void CreateParams(TCreateParams& params) override;
    void BoundsChanged() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void WndProc(TMessage& message) override;

private:
    TRxDrawGrid* RxGrid() const;
    bool OverButton(Integer x, Integer y);
    void PaintButton();
    // The button looks pressed exactly while the pointer is over it.
    void UpdateButtonPress(Integer x, Integer y);
    void StopTracking();
    // Enter, Escape, Alt+Up and Alt+Down of the pick-list style; sets key to 0 when it took it.
    void DropDownKeys(Word& key, TShiftState shift);
    void PickListMouseUp(TObject* sender, TMouseButton button, TShiftState shift, Integer x, Integer y);

    TAlignment FAlignment = taLeftJustify;
    Integer FButtonWidth = 0;
    TPopupListbox* FPickList = nullptr;    // owned as a component; made on first use
    TCustomListBox* FActiveList = nullptr; // FPickList in the pick-list style
    TInplaceEditStyle FEditStyle = ieSimple;
    bool FListVisible = false;
    bool FTracking = false;
    bool FPressed = false;
};
