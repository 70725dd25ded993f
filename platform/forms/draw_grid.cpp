/*
 * Turns the draw grid's cell, edit and move methods into calls of the program's handlers, and
 * describes the grid classes to the class tables. The grid keeps no cell contents here: what a
 * cell shows, whether it may be selected and what its editor holds come from the handlers, and
 * each method has a plain result when its handler is unset. The Describe specializations bind the
 * base grid's window messages and the properties and events of TDrawGrid, in an order that matters
 * when they are read back. InitializeGrids and FinalizeGrids add the classes to the registry and
 * remove them.
 */
#include "platform/forms/grids.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/user/messages.h"

// The list holds names alone, so a name is tied to its option by position: goFixedVertLine is 0
// and goRangeSelect is 4. A new option must take the same place here as in the enumeration.
const TEnumInfo GridOptionInfo{{"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                                "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
                                "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"}};
const TEnumInfo ScrollStyleInfo{{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};

// Binds messages only. The properties are listed by TDrawGrid, so a class derived straight from
// the base grid chooses for itself what it publishes.
template <>
void ClassDescription<TCustomGrid>::Describe(TClassTables& t)
{
    t.Message(WM_GETDLGCODE, &TCustomGrid::WMGetDlgCode);
    t.Message(WM_HSCROLL, &TCustomGrid::WMHScroll);
    t.Message(WM_VSCROLL, &TCustomGrid::WMVScroll);
    t.Message(WM_SETFOCUS, &TCustomGrid::WMSetFocus);
    t.Message(WM_KILLFOCUS, &TCustomGrid::WMKillFocus);
    t.Message(WM_SETCURSOR, &TCustomGrid::WMSetCursor);
    t.Message(WM_CANCELMODE, &TCustomGrid::WMCancelMode);
    // Child windows send their notifications to the parent as WM_COMMAND, so those of a child
    // editor arrive here.
    t.Message(WM_COMMAND, &TCustomGrid::WMCommand);
    t.Message(CM_FONTCHANGED, &TCustomGrid::CMFontChanged);
}
IMPLEMENT_CLASS(TCustomGrid)

TDrawGrid::TDrawGrid(TComponent* owner) : TCustomGrid(owner)
{
}

// With no handler this draws nothing for the cell.
void TDrawGrid::DrawCell(Integer col, Integer row, const TRect& rect, TGridDrawState state)
{
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, state);
}

// The answer starts as true and goes to the handler by reference, so a grid without a handler lets
// every cell be selected and a handler refuses one by clearing it.
bool TDrawGrid::SelectCell(Integer col, Integer row)
{
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

// The base class does its own work first, so the handler runs after the grid has dealt with the
// scroll.
void TDrawGrid::TopLeftChanged()
{
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// Only reports the move by its two indexes. A program that keeps cell data by column has to
// reorder it in the handler.
void TDrawGrid::ColumnMoved(Integer fromIndex, Integer toIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, fromIndex, toIndex);
}

void TDrawGrid::RowMoved(Integer fromIndex, Integer toIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, fromIndex, toIndex);
}

// The handler fills a local string, so an unset handler, or one that leaves it alone, gives the
// editor empty text.
AnsiString TDrawGrid::GetEditText(Integer col, Integer row)
{
    AnsiString value;
    if (OnGetEditText)
        OnGetEditText(this, col, row, value);
    return value;
}

// The text is passed on and not stored, so without a handler the edit is lost here.
void TDrawGrid::SetEditText(Integer col, Integer row, const AnsiString& value)
{
    if (OnSetEditText)
        OnSetEditText(this, col, row, value);
}

// As with GetEditText, an empty string is the result when no handler supplies a mask.
AnsiString TDrawGrid::GetEditMask(Integer col, Integer row)
{
    AnsiString value;
    if (OnGetEditMask)
        OnGetEditMask(this, col, row, value);
    return value;
}

template <>
void ClassDescription<TDrawGrid>::Describe(TClassTables& t)
{
    // Counts come before the fixed counts so that reading never sees a fixed count past them.
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("BiDiMode", &TControl::GetBiDiMode, &TControl::SetBiDiMode, BiDiModeInfo).Default(bdLeftToRight);
    t.Property("BorderStyle", &TCustomGrid::GetBorderStyle, &TCustomGrid::SetBorderStyle, BorderStyleInfo).Default(bsSingle);
    // The default and the colour names are chained first and the finished entry is handed to the
    // helper, so its storing condition applies to that same entry.
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clWindow)
                                .NamedValues(ColorIdentMap));
    // For example, a grid saved with ColCount 10 and FixedCols 7 must get the 10 first; otherwise
    // the 7 would be set while the count still stood at 5. RowCount and FixedRows follow the same
    // rule.
    t.Property("ColCount", &TCustomGrid::GetColCount, &TCustomGrid::SetColCount).Default(5);
    t.Property("Constraints", &TControl::GetConstraints, &TControl::SetConstraints);
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    t.Property("DefaultColWidth", &TCustomGrid::GetDefaultColWidth, &TCustomGrid::SetDefaultColWidth).Default(64);
    t.Property("DefaultRowHeight", &TCustomGrid::GetDefaultRowHeight, &TCustomGrid::SetDefaultRowHeight).Default(24);
    t.Property("DefaultDrawing", &TCustomGrid::GetDefaultDrawing, &TCustomGrid::SetDefaultDrawing).Default(true);
    t.Property("DragCursor", &TControl::GetDragCursor, &TControl::SetDragCursor).Default(crDrag).NamedValues(CursorIdentMap);
    t.Property("DragKind", &TControl::GetDragKind, &TControl::SetDragKind, DragKindInfo).Default(dkDrag);
    t.Property("DragMode", &TControl::GetDragMode, &TControl::SetDragMode, DragModeInfo).Default(dmManual);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("FixedColor", &TCustomGrid::GetFixedColor, &TCustomGrid::SetFixedColor).Default(clBtnFace).NamedValues(ColorIdentMap);
    t.Property("RowCount", &TCustomGrid::GetRowCount, &TCustomGrid::SetRowCount).Default(5);
    t.Property("FixedCols", &TCustomGrid::GetFixedCols, &TCustomGrid::SetFixedCols).Default(1);
    t.Property("FixedRows", &TCustomGrid::GetFixedRows, &TCustomGrid::SetFixedRows).Default(1);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("GridLineWidth", &TCustomGrid::GetGridLineWidth, &TCustomGrid::SetGridLineWidth).Default(1);
    // This set has to equal the options a new grid starts with, as must the other defaults,
    // because a property equal to its default is normally left out when stored.
    t.Property("Options", &TCustomGrid::GetOptions, &TCustomGrid::SetOptions, GridOptionInfo)
        .Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
    t.Property("ParentBiDiMode", &TControl::GetParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentCtl3D", &TWinControl::GetParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ScrollBars", &TCustomGrid::GetScrollBars, &TCustomGrid::SetScrollBars, ScrollStyleInfo).Default(ssBoth);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    // Events are public members without getters and setters, so they are bound by member pointer
    // and carry no default.
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnColumnMoved", &TDrawGrid::OnColumnMoved);
    t.Field("OnContextPopup", &TControl::OnContextPopup);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnDragDrop", &TControl::OnDragDrop);
    t.Field("OnDragOver", &TControl::OnDragOver);
    t.Field("OnDrawCell", &TDrawGrid::OnDrawCell);
    t.Field("OnEndDrag", &TControl::OnEndDrag);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnGetEditMask", &TDrawGrid::OnGetEditMask);
    t.Field("OnGetEditText", &TDrawGrid::OnGetEditText);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
    t.Field("OnKeyUp", &TWinControl::OnKeyUp);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnMouseWheelDown", &TControl::OnMouseWheelDown);
    t.Field("OnMouseWheelUp", &TControl::OnMouseWheelUp);
    t.Field("OnRowMoved", &TDrawGrid::OnRowMoved);
    t.Field("OnSelectCell", &TDrawGrid::OnSelectCell);
    t.Field("OnSetEditText", &TDrawGrid::OnSetEditText);
    t.Field("OnStartDrag", &TControl::OnStartDrag);
    t.Field("OnTopLeftChanged", &TDrawGrid::OnTopLeftChanged);
}
IMPLEMENT_CLASS(TDrawGrid)

namespace
{
// Both functions below walk this one list, so a class added here is registered and unregistered
// together.
constexpr TClass kGridClasses[] = {ClassOf<TCustomGrid>(), ClassOf<TDrawGrid>(), ClassOf<TInplaceEdit>()};
}  // namespace

// RegisterClass takes a TClass here: it is the class registry's function and not the Windows call
// for window classes. Run this before a grid is created by its class name.
void InitializeGrids()
{
    for (TClass cls : kGridClasses)
        RegisterClass(cls);
}

// Call it once nothing needs to find these classes by name any more.
void FinalizeGrids()
{
    for (TClass cls : kGridClasses)
        UnRegisterClass(cls);
}
