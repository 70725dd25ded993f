#pragma once

#include "platform/forms/custom_panel.h"
#include "platform/forms/grids.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/string_list.h"

#include <memory>

class TFormPlacement;
class TIniLink;
class TRxInplaceEdit;

// How the cell editor offers help beside its text: nothing, a button that fires
// OnEditButtonClick, or a button that drops down a list to pick the text from.
enum TInplaceEditStyle
{
    ieSimple,
    ieEllipsis,
    iePickList
};

using TAcceptKeyEvent = TDelegate<bool(TObject* sender, char& key)>;
using TEditLimitEvent = TDelegate<void(TObject* sender, Integer& maxLength)>;
using TEditShowEvent = TDelegate<void(TObject* sender, Integer col, Integer row, bool& allowEdit)>;
using TFixedCellClickEvent = TDelegate<void(TObject* sender, Integer col, Integer row)>;
using TFixedCellCheckEvent = TDelegate<void(TObject* sender, Integer col, Integer row, bool& enabled)>;
using TEditAlignEvent = TDelegate<void(TObject* sender, Integer col, Integer row, TAlignment& alignment)>;
using TPicklistEvent = TDelegate<void(TObject* sender, Integer col, Integer row, TStrings* pickList)>;
using TEditStyleEvent = TDelegate<void(TObject* sender, Integer col, Integer row, TInplaceEditStyle& style)>;

// The grid behind every list of the program. The windows draw the cell contents in OnDrawCell;
// this grid paints the background, the bevels of the fixed cells (which can act as push buttons)
// and a focus rectangle across the whole current row, edits cells with an editor that may carry
// an ellipsis button or a pick list, and keeps its column widths in a form placement's store.
class TRxDrawGrid : public TDrawGrid
{
    DECLARE_CLASS(TRxDrawGrid, TDrawGrid)

public:
    explicit TRxDrawGrid(TComponent* owner);
    ~TRxDrawGrid() override;

    // Text in a cell with the canvas's current font and brush, vertically centred: alignment 0
    // left (2 pixels in), 1 right (ending 3 pixels before the edge), 2 centred.
    void DrawCellText(const TRect& rect, const AnsiString& text, int alignment);
    // Repaints the cells of one row one by one (nothing when there are no columns).
    void InvalidateRow(Integer row);
    using TCustomGrid::InvalidateCell;
    using TCustomGrid::InvalidateCol;

    bool GetFixedButtons() const { return FFixedButtons; }
    void SetFixedButtons(bool value);
    // The placement whose store keeps the column widths (nullptr for none).
    TFormPlacement* GetIniStorage() const;
    void SetIniStorage(TFormPlacement* value);
    // The link's handlers: the widths go under the link's root section followed by the
    // section name of the grid, one "Item<i>" integer per column.
    void SaveColumnWidths();
    void LoadColumnWidths();

    // The fixed cell being pressed, (-1, -1) when none, and whether it looks sunken now.
    TGridCoord PressedCell() const { return FPressedCell; }
    bool IsPressedLook() const { return FPressedLook; }
    bool IsTrackingPress() const { return FTracking; }

    TNotifyEvent OnColumnSized;
    TNotifyEvent OnRowSized;
    TAcceptKeyEvent OnAcceptEditKey;
    TEditLimitEvent OnGetEditLimit;
    TNotifyEvent OnEditChange;
    TEditShowEvent OnShowEditor;
    TNotifyEvent OnCancelEdit;
    TFixedCellClickEvent OnFixedCellClick;
    TFixedCellCheckEvent OnCheckButton;
    TNotifyEvent OnChangeFocus;
    TEditAlignEvent OnGetEditAlign;
    TNotifyEvent OnEditButtonClick;
    TPicklistEvent OnGetPicklist;
    TEditStyleEvent OnGetEditStyle;

protected:
    friend class TRxInplaceEdit;

    // --- Operations descendants may change --------------------------------------------------
    virtual void NotifyEditChange(TObject* sender);
    virtual void NotifyFixedCellClick(Integer col, Integer row);
    // Whether a left press may push the fixed cell: never outside the fixed area; else
    // OnCheckButton may veto.
    virtual bool CanPressFixedCell(Integer col, Integer row);
    virtual void NotifyEditButton();
    virtual TAlignment CellEditAlignment(Integer col, Integer row);
    virtual TInplaceEditStyle CellEditStyle(Integer col, Integer row);
    virtual void FillCellPickList(Integer col, Integer row, TStrings* pickList);
    // The platform grid's own cell drawing, which fires OnDrawCell.
    virtual void PlainDrawCell(Integer col, Integer row, const TRect& rect, TGridDrawState state);

    // --- The platform grid's hooks ----------------------------------------------------------
    void Paint() override;
    void DrawCell(Integer col, Integer row, const TRect& rect, TGridDrawState state) override;
    TInplaceEdit* CreateEditor() override;
    bool CanEditShow() override;
    bool CanEditAcceptKey(char key) override;
    Integer GetEditLimit() override;
    void SetEditText(Integer col, Integer row, const AnsiString& value) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void TopLeftChanged() override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;

    void WMLButtonDblClk(TWMMouse& message);
    void WMRButtonUp(TWMMouse& message);
    void WMCancelMode(TWMCancelMode& message);
    void WMCommand(TWMCommand& message);
    void WMSetFocus(TWMSetFocus& message);
    void WMKillFocus(TWMKillFocus& message);

private:
    // Whether the grid is what holds the focus: the parent form's active control, or without a
    // form the focused window is the grid or one of its children.
    bool HoldsFocus();
    bool IsInFixedArea(const TGridCoord& cell) const;
    // The pressed look follows the pointer: on exactly while it is over the pressed cell.
    void UpdatePressedCell(Integer x, Integer y);
    void EndCellPress();
    // Row select with the default drawing: the grid paints the current row's focus itself.
    bool PaintsFocusedRow() const;
    void LinkSave(TObject* sender);
    void LinkLoad(TObject* sender);
    // The section the column widths live under, or empty when they are not kept.
    bool ColumnWidthSection(TObject*& store, AnsiString& section);

    std::unique_ptr<TIniLink> FIniLink; // owned; its handlers are LinkSave / LinkLoad
    bool FCanceling = false;            // Escape is closing the editor: its text is dropped
    bool FFixedButtons = false;
    TGridCoord FPressedCell{-1, -1};
    bool FPressedLook = false;
    bool FSwapButtons = false;        // a right press on a fixed cell stands for a left one
    bool FSavedDefaultDrawing = true; // DefaultDrawing as set, held aside while painting
    bool FTracking = false;           // a fixed-cell press is being followed
};

// Sizes one column (the last when col is not a column) so that the columns fill the grid's client
// width; the windows call it whenever a grid or one of its columns is resized. nullptr does nothing.
void StretchGridColumn(TCustomGrid* grid, Integer col);

// Registers TRxDrawGrid for form descriptions; the unregister call takes it back.
void RegisterRxGridClasses();
void UnregisterRxGridClasses();
