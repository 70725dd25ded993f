#pragma once

#include "platform/forms/custom_control.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/grid_sizes.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/exceptions.h"

#include <memory>
#include <vector>

class TCustomGrid;

// A grid asked for something its structure cannot give: a fixed count past the cell count, a
// size for a cell that does not exist.
class EInvalidGridOperation : public Exception
{
public:
    using Exception::Exception;
};

inline constexpr std::string_view SFixedColTooBig = "Fixed column count must be less than column count";
inline constexpr std::string_view SFixedRowTooBig = "Fixed row count must be less than row count";
inline constexpr std::string_view SIndexOutOfRange = "Grid index out of range";

enum TGridOption
{
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateItem
{
    gdSelected,
    gdFocused,
    gdFixed
};
using TGridDrawState = TSet<TGridDrawStateItem>;

// What a mouse press started; the grid is in one of these until the button comes up.
enum TGridState
{
    gsNormal,
    gsSelecting,
    gsRowSizing,
    gsColSizing,
    gsRowMoving,
    gsColMoving
};

enum TScrollStyle
{
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth
};

struct TGridCoord
{
    Integer X = 0;
    Integer Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

// A block of cells, both corners included.
struct TGridRect
{
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

extern const TEnumInfo GridOptionInfo;
extern const TEnumInfo ScrollStyleInfo;

using TSelectCellEvent = TDelegate<void(TObject* sender, Integer col, Integer row, bool& canSelect)>;
using TDrawCellEvent = TDelegate<void(TObject* sender, Integer col, Integer row, TRect rect, TGridDrawState state)>;
using TMovedEvent = TDelegate<void(TObject* sender, Integer fromIndex, Integer toIndex)>;
using TGetEditEvent = TDelegate<void(TObject* sender, Integer col, Integer row, AnsiString& value)>;
using TSetEditEvent = TDelegate<void(TObject* sender, Integer col, Integer row, const AnsiString& value)>;

// The editor a grid lays over its current cell: a subclassed EDIT window that belongs to the
// grid. Keys that move between cells go back to the grid; the text goes to the cell when the
// editor is hidden.
class TInplaceEdit : public TWinControl
{
    DECLARE_CLASS(TInplaceEdit, TWinControl)

public:
    explicit TInplaceEdit(TComponent* owner);

    TCustomGrid* GetGrid() const { return FGrid; }
    // Takes the current cell's text and limit from the grid without reporting a change.
    virtual void UpdateContents();
    AnsiString GetEditText() { return GetText(); }
    void SetMaxLength(Integer value);
    Integer GetMaxLength() const { return FMaxLength; }
    void SelectAll();
    void Deselect();
    // Moves the editor over rect and shows it; Hide takes it away without losing the text.
    void Move(const TRect& rect);
    void UpdateLoc(const TRect& rect);
    void Hide();
    bool IsShown() const { return FShown; }
    bool GetModified();

    // Fired when the user changes the text (not when the editor loads a cell).
    TNotifyEvent OnChange;

protected:
    friend class TCustomGrid;
    virtual void Change();
    void CreateParams(TCreateParams& params) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void WndProc(TMessage& message) override;
    // The text rectangle inside the editor after a move: a small margin on the left.
    virtual void BoundsChanged();
    TCustomGrid* FGrid = nullptr;
    Integer FMaxLength = 0;
    bool FShown = false;
};

// The grid of cells every list of the program is built on: fixed header rows and columns,
// scrolling cells with sparse sizes, the current cell and a selected block, keyboard and mouse
// navigation, sizing and moving of rows and columns, and an in-place editor. Cells are drawn by
// DrawCell; the grid fills the background, draws the lines, the bevels of fixed cells and the
// focus rectangle.
class TCustomGrid : public TCustomControl
{
    DECLARE_CLASS(TCustomGrid, TCustomControl)

public:
    explicit TCustomGrid(TComponent* owner);
    ~TCustomGrid() override;

    // --- Structure and sizes ---------------------------------------------------------------
    Integer GetColCount() const { return FColWidths.Count(); }
    void SetColCount(Integer value);
    Integer GetRowCount() const { return FRowHeights.Count(); }
    void SetRowCount(Integer value);
    Integer GetFixedCols() const { return FFixedCols; }
    void SetFixedCols(Integer value);
    Integer GetFixedRows() const { return FFixedRows; }
    void SetFixedRows(Integer value);
    Integer GetDefaultColWidth() const { return FColWidths.DefaultSize(); }
    void SetDefaultColWidth(Integer value);
    Integer GetDefaultRowHeight() const { return FRowHeights.DefaultSize(); }
    void SetDefaultRowHeight(Integer value);
    Integer GetColWidths(Integer index) const { return FColWidths.Size(index); }
    void SetColWidths(Integer index, Integer value);
    Integer GetRowHeights(Integer index) const { return FRowHeights.Size(index); }
    void SetRowHeights(Integer index, Integer value);
    // The heights of the rows from first on, one per row, changed as one: the grid lays out,
    // redraws its scroll bar and repaints once for all of them.
    void SetRowHeightsFrom(Integer first, const std::vector<Integer>& heights);
    Integer GetGridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(Integer value);
    TColor GetFixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor value);
    TGridOptions GetOptions() const { return FOptions; }
    void SetOptions(TGridOptions value);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool GetDefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool value);
    // Whole-grid extents, for callers that size a window around the grid.
    Integer GetGridWidth();
    Integer GetGridHeight();

    // --- Position --------------------------------------------------------------------------
    Integer GetCol() const { return FCurrent.X; }
    void SetCol(Integer value);
    Integer GetRow() const { return FCurrent.Y; }
    void SetRow(Integer value);
    Integer GetLeftCol() const { return FTopLeft.X; }
    void SetLeftCol(Integer value);
    Integer GetTopRow() const { return FTopLeft.Y; }
    void SetTopRow(Integer value);
    // Scrolling cells that fit wholly in the client area from LeftCol / TopRow on.
    Integer GetVisibleColCount();
    Integer GetVisibleRowCount();
    TGridRect GetSelection() const;
    void SetSelection(const TGridRect& value);
    bool GetEditorMode() const { return FEditorMode; }
    void SetEditorMode(bool value);
    TGridState GetGridState() const { return FGridState; }
    TInplaceEdit* GetInplaceEditor() const { return FInplaceEdit; }

    // --- Geometry --------------------------------------------------------------------------
    // The cell's rectangle in client coordinates (lines excluded); empty when not showing.
    TRect CellRect(Integer col, Integer row);
    void MouseToCell(Integer x, Integer y, Integer& col, Integer& row);
    // The cell under a client point; -1 in a coordinate past the last cell.
    TGridCoord MouseCoord(Integer x, Integer y);

    // --- Repainting ------------------------------------------------------------------------
    void InvalidateCell(Integer col, Integer row);
    void InvalidateCol(Integer col);
    void InvalidateRow(Integer row);
    void InvalidateGrid() { Invalidate(); }

    // --- In-place editor -------------------------------------------------------------------
    void ShowEditor();
    void HideEditor();
    void ShowEditorChar(char ch);

protected:
    friend class TInplaceEdit;

    // --- Overridables ----------------------------------------------------------------------
    virtual void DrawCell(Integer col, Integer row, const TRect& rect, TGridDrawState state) = 0;
    virtual bool SelectCell(Integer col, Integer row) { (void)col; (void)row; return true; }
    virtual void TopLeftChanged() {}
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void ColumnMoved(Integer fromIndex, Integer toIndex) { (void)fromIndex; (void)toIndex; }
    virtual void RowMoved(Integer fromIndex, Integer toIndex) { (void)fromIndex; (void)toIndex; }
    virtual void SizeChanged(Integer oldColCount, Integer oldRowCount) { (void)oldColCount; (void)oldRowCount; }
    virtual TInplaceEdit* CreateEditor();
    virtual bool CanEditShow();
    virtual bool CanEditAcceptKey(char key) { (void)key; return true; }
    virtual bool CanEditModify() { return true; }
    virtual bool CanGridAcceptKey(Word key, TShiftState shift) { (void)key; (void)shift; return true; }
    virtual AnsiString GetEditText(Integer col, Integer row) { (void)col; (void)row; return {}; }
    virtual void SetEditText(Integer col, Integer row, const AnsiString& value) { (void)col; (void)row; (void)value; }
    virtual AnsiString GetEditMask(Integer col, Integer row) { (void)col; (void)row; return {}; }
    virtual Integer GetEditLimit() { return 0; }
    // Moves the current cell (and with it the selection, unless a block is being extended).
    void FocusCell(Integer col, Integer row, bool moveAnchor);
    void MoveColRow(Integer col, Integer row, bool moveAnchor, bool show);
    void MoveColumn(Integer fromIndex, Integer toIndex);
    void MoveRow(Integer fromIndex, Integer toIndex);
    void MoveTopLeft(Integer left, Integer top);
    // The cell a border hit at (x, y) would size, or gsNormal.
    TGridState CalcSizingState(Integer x, Integer y, Integer& index, Integer& sizingPos, Integer& fixedEdge);
    void UpdateEdit();
    void UpdateText();
    // Escape: the editor and the cell go back to the text the editor started with.
    void CancelEdit();
    void InvalidateEditor();
    bool IsActiveControl();
    void DeleteColumn(Integer col);
    void DeleteRow(Integer row);

    // --- TControl / TWinControl ------------------------------------------------------------
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
    bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;
    void Resize() override;
    void DoExit() override;

    void WMGetDlgCode(TWMGetDlgCode& message);
    void WMHScroll(TWMScroll& message);
    void WMVScroll(TWMScroll& message);
    void WMSetFocus(TWMSetFocus& message);
    void WMKillFocus(TWMKillFocus& message);
    void WMSetCursor(TWMSetCursor& message);
    void WMCancelMode(TWMCancelMode& message);
    void WMCommand(TWMCommand& message);
    void CMFontChanged(TMessage& message);
    void Notification(TComponent* component, TOperation operation) override;

    // Axis geometry: where a cell starts on screen and which cell a pixel lies in. All of it
    // walks only the fixed cells and the cells from the first scrolled one to the client edge,
    // so its cost does not grow with the cell count.
    struct AxisView
    {
        const GridSizes* Sizes = nullptr;
        Integer Fixed = 0;
        Integer First = 0;       // first scrolled cell shown
        Integer LineWidth = 0;
        Integer Extent = 0;      // client width or height
        Integer FixedExtent = 0; // pixels the fixed cells take, lines included
    };
    AxisView HorzView();
    AxisView VertView();
    static bool CellStart(const AxisView& view, Integer index, Integer& start);
    static Integer CellAt(const AxisView& view, Integer pos);
    static Integer FullVisibleCount(const AxisView& view);
    // The smallest first cell that still shows the last cell wholly.
    static Integer MaxFirst(const AxisView& view);
    void UpdateScrollRange();
    void UpdateScrollPos();
    void ScrollData(Integer oldLeft, Integer oldTop);
    void InvalidateGridRect(const TGridRect& rect);
    TRect BoxRect(const TGridRect& rect);
    void ClampPosition();
    void HandleScroll(bool vertical, TWMScroll& message);

    GridSizes FColWidths{5, 64};
    GridSizes FRowHeights{5, 24};
    Integer FFixedCols = 1;
    Integer FFixedRows = 1;
    Integer FGridLineWidth = 1;
    TColor FFixedColor = clBtnFace;
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TScrollStyle FScrollBars = ssBoth;
    TBorderStyle FBorderStyle = bsSingle;
    bool FDefaultDrawing = true;
    TGridCoord FCurrent{1, 1};
    TGridCoord FAnchor{1, 1};
    TGridCoord FTopLeft{1, 1};
    TGridState FGridState = gsNormal;
    bool FEditorMode = false;
    TInplaceEdit* FInplaceEdit = nullptr;  // owned as a component and a child; cleared on removal
    TGridCoord FEditCell{-1, -1};          // the cell whose text the editor holds
    AnsiString FEditOriginal;              // the cell's text when the editor took it, for Escape
    bool FUpdatingEditor = false;          // loading the editor: its change is not the user's
    // The mouse operation in progress.
    Integer FSizingIndex = 0;
    Integer FSizingPos = 0;      // the pointer's coordinate when sizing began
    Integer FSizingStart = 0;    // the cell's size when sizing began
    Integer FMoveIndex = 0;      // the row or column being moved
    Integer FMovePos = 0;        // where it would land
    bool FInScroll = false;      // scrolling by message: the position is already where we want it
};

// The grid whose cells the application draws in OnDrawCell, with every event and property a form
// description sets.
class TDrawGrid : public TCustomGrid
{
    DECLARE_CLASS(TDrawGrid, TCustomGrid)

public:
    explicit TDrawGrid(TComponent* owner);

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TNotifyEvent OnTopLeftChanged;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    TGetEditEvent OnGetEditMask;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;

protected:
    void DrawCell(Integer col, Integer row, const TRect& rect, TGridDrawState state) override;
    bool SelectCell(Integer col, Integer row) override;
    void TopLeftChanged() override;
    void ColumnMoved(Integer fromIndex, Integer toIndex) override;
    void RowMoved(Integer fromIndex, Integer toIndex) override;
    AnsiString GetEditText(Integer col, Integer row) override;
    void SetEditText(Integer col, Integer row, const AnsiString& value) override;
    AnsiString GetEditMask(Integer col, Integer row) override;
};

// Registers the grid classes for form descriptions; FinalizeGrids takes them back.
void InitializeGrids();
void FinalizeGrids();
