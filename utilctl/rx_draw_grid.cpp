/*
 * Runs a cell grid on top of the platform's: it paints backgrounds, bevels and focus itself, lets
 * fixed cells act as push buttons, and holds typed text back until the editor closes, unless the
 * editor is shown permanently. Paint hides DefaultDrawing from the platform while DrawCell layers
 * background, contents, bevel and focus, so the two share FSavedDefaultDrawing. A button press
 * runs from MouseDown through MouseMove to MouseUp, held in FTracking, FPressedCell and
 * FPressedLook; scrolling, resizing or a cancel message ends it without a click. Column widths
 * travel through FIniLink, whose events call back into the grid.
 */
#include "utilctl/rx_draw_grid.h"

#include "utilctl/cell_text.h"
#include "utilctl/form_placement.h"
#include "utilctl/ini_link.h"
#include "utilctl/rx_inplace_edit.h"
#include "utilctl/store_routines.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/sounds.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

namespace {
const TGridOptions kRxGridDefaultOptions{goFixedVertLine, goFixedHorzLine,     goVertLine,
                                         goHorzLine,      goDrawFocusSelected, goColSizing};
constexpr Integer kRxGridDefaultRowHeight = 18;

// Runs body with DefaultDrawing set to value, and sets it to after on every way out.
template <typename Body> void WithDefaultDrawing(bool& field, bool value, bool after, Body body)
{
    // The value left behind is a separate argument because the calls nest: DrawCell runs inside
    // Paint and has to leave false for the next cell, while Paint puts the real setting back. With
    // DefaultDrawing on, the field goes false, then true and false again around a cell's contents,
    // and true once Paint is done.
    field = value;
    try {
        body();
    } catch (...) {
        field = after;
        throw;
    }
    field = after;
}
} // namespace

TRxDrawGrid::TRxDrawGrid(TComponent* owner) : TDrawGrid(owner)
{
    // Row height and options come from the same constants that the class description declares as
    // property defaults, so a new grid matches its declared defaults.
    SetDefaultRowHeight(kRxGridDefaultRowHeight);
    FOptions = kRxGridDefaultOptions;
    // The storage property and the width methods use the link unconditionally, so it has to exist
    // from here until the destructor.
    FIniLink = std::make_unique<TIniLink>();
    FIniLink->OnSave = TNotifyEvent(this, &TRxDrawGrid::LinkSave);
    FIniLink->OnLoad = TNotifyEvent(this, &TRxDrawGrid::LinkLoad);
}

TRxDrawGrid::~TRxDrawGrid()
{
    // Destroying the window moves the focus; nobody may hear about it any more.
    OnChangeFocus = nullptr;
    // The link's handlers point into this object, so the link goes before the base destructors
    // run.
    FIniLink.reset();
}

// --- Text and repainting ----------------------------------------------------------------------

void TRxDrawGrid::DrawCellText(const TRect& rect, const AnsiString& text, int alignment)
{
    DrawGridCellText(this, 0, 0, text, rect, alignment, /*verticalAlignment=*/1, /*wordWrap=*/false,
                     UseRightToLeftAlignment());
}

void TRxDrawGrid::InvalidateRow(Integer row)
{
    for (Integer col = 0; col < GetColCount(); ++col)
        InvalidateCell(col, row);
}

void TRxDrawGrid::SetFixedButtons(bool value)
{
    if (value == FFixedButtons)
        return;
    FFixedButtons = value;
    // With the buttons off a new press cannot start, but one under way would keep the mouse
    // captured, so it is ended here without a click.
    if (!value && FTracking)
        EndCellPress();
}

// --- Operations descendants may change -------------------------------------------------------

void TRxDrawGrid::NotifyEditChange(TObject*)
{
    if (OnEditChange)
        OnEditChange(this);
}

void TRxDrawGrid::NotifyFixedCellClick(Integer col, Integer row)
{
    if (OnFixedCellClick)
        OnFixedCellClick(this, col, row);
}

bool TRxDrawGrid::CanPressFixedCell(Integer col, Integer row)
{
    if (!IsInFixedArea(TGridCoord{col, row}))
        return false;
    // Without a handler every fixed cell can be pressed; a handler only has to clear the flag for
    // those that cannot.
    bool enabled = true;
    if (OnCheckButton)
        OnCheckButton(this, col, row, enabled);
    return enabled;
}

void TRxDrawGrid::NotifyEditButton()
{
    // Reached from the cell editor, either by a click on its ellipsis button or by Ctrl+Enter.
    if (OnEditButtonClick)
        OnEditButtonClick(this);
}

// The editor asks this and CellEditStyle each time it loads a cell, so the answers may differ from
// cell to cell. Without a handler the text is left-aligned.
TAlignment TRxDrawGrid::CellEditAlignment(Integer col, Integer row)
{
    TAlignment alignment = taLeftJustify;
    if (OnGetEditAlign)
        OnGetEditAlign(this, col, row, alignment);
    return alignment;
}

TInplaceEditStyle TRxDrawGrid::CellEditStyle(Integer col, Integer row)
{
    TInplaceEditStyle style = ieSimple;
    if (OnGetEditStyle)
        OnGetEditStyle(this, col, row, style);
    return style;
}

// The editor empties the list before it calls this on each opening, so a handler adds the full set
// of choices and no handler means an empty list.
void TRxDrawGrid::FillCellPickList(Integer col, Integer row, TStrings* pickList)
{
    if (OnGetPicklist)
        OnGetPicklist(this, col, row, pickList);
}

// Kept apart from DrawCell so that a descendant can replace the contents of a cell and still get
// the background, bevel and focus around them.
void TRxDrawGrid::PlainDrawCell(Integer col, Integer row, const TRect& rect, TGridDrawState state)
{
    TDrawGrid::DrawCell(col, row, rect, state);
}

// --- Painting ---------------------------------------------------------------------------------

bool TRxDrawGrid::PaintsFocusedRow() const
{
    return FOptions.Contains(goRowSelect) && FDefaultDrawing;
}

// DrawCell reads the saved setting, since the field itself is false while the platform paints. The
// row focus is drawn after the cells, because their background fills would cover it.
void TRxDrawGrid::Paint()
{
    // The platform paints lines only; the background, bevels and focus come from DrawCell and
    // from the row focus below.
    FSavedDefaultDrawing = FDefaultDrawing;
    WithDefaultDrawing(FDefaultDrawing, false, FSavedDefaultDrawing, [this] { TDrawGrid::Paint(); });

    if (ComponentState().Contains(csDesigning) || !FDefaultDrawing || !Focused())
        return;
    // Under range selection the row focus is not drawn, as the selection may span several rows.
    if (!FOptions.Contains(goRowSelect) || FOptions.Contains(goRangeSelect))
        return;
    TCanvas* canvas = GetCanvas();
    // The last cell drawn may have left the highlight colours on the canvas, so the grid's own are
    // put back before the focus is drawn.
    canvas->GetFont()->SetColor(GetFont()->GetColor());
    canvas->GetBrush()->SetColor(GetColor());
    // Nothing to outline when the current row is a fixed one or when every column is fixed.
    if (GetRow() < GetFixedRows() || GetFixedCols() >= GetColCount())
        return;
    TRect focus = BoxRect(TGridRect{GetFixedCols(), GetRow(), GetColCount() - 1, GetRow()});
    if (focus.Right <= focus.Left || focus.Bottom <= focus.Top)
        return;
    // The box takes in the lines after its cells; the focus stays on the cells.
    focus.Right -= FGridLineWidth;
    focus.Bottom -= FGridLineWidth;
    // Without horizontal lines DrawCell stretches the row's background over the line gap, so the
    // height just taken off is given back: with a line width of 1, a bottom of 38 goes to 37 and
    // returns to 38.
    if (!FOptions.Contains(goHorzLine))
        focus.Bottom += FGridLineWidth;
    canvas->DrawFocusRect(focus);
}

// Works from back to front: background, contents, bevel, focus. With DefaultDrawing off at run
// time, only the contents step draws anything.
void TRxDrawGrid::DrawCell(Integer col, Integer row, const TRect& cellRect, TGridDrawState state)
{
    TCanvas* canvas = GetCanvas();
    const bool designing = ComponentState().Contains(csDesigning);
    const bool fixed = state.Contains(gdFixed);
    TRect rect = cellRect;

    if (FSavedDefaultDrawing || designing) {
        canvas->SetFont(GetFont());
        // In row select, a missing grid line would show as a gap in the highlighted band, so the
        // cell grows over it. The contents are then drawn with the larger rectangle too.
        if (!fixed && FOptions.Contains(goRowSelect)) {
            if (!FOptions.Contains(goVertLine))
                rect.Right += FGridLineWidth;
            if (!FOptions.Contains(goHorzLine))
                rect.Bottom += FGridLineWidth;
        }
        // A selected cell that also has the focus stays in normal colours unless row select or
        // goDrawFocusSelected asks for the highlight; other selected cells are highlighted.
        const bool highlighted =
            state.Contains(gdSelected) && (!state.Contains(gdFocused) || FOptions.Contains(goRowSelect) ||
                                           FOptions.Contains(goDrawFocusSelected));
        if (highlighted) {
            canvas->GetBrush()->SetColor(clHighlight);
            canvas->GetFont()->SetColor(clHighlightText);
        } else {
            canvas->GetBrush()->SetColor(fixed ? FFixedColor : GetColor());
        }
        canvas->FillRect(rect);
    }

    // A cell is drawn sunken only while the pointer is over it; dragging off clears FPressedLook
    // and the bevel rises again although the press is still tracked.
    const bool down = FFixedButtons && fixed && GetCtl3D() && !ComponentState().Contains(csLoading) &&
                      FPressedLook && FSavedDefaultDrawing && col == FPressedCell.X && row == FPressedCell.Y;
    // The contents of a pressed cell move in from the left and top by one line width, but bevel
    // and focus must stay on the full cell, so the original rectangle is kept.
    const TRect unpressed = rect;
    if (down) {
        rect.Left += FGridLineWidth;
        rect.Top += FGridLineWidth;
    }
    // The platform's drawing and the cell handlers see the real DefaultDrawing here; afterwards it
    // goes back to false because Paint is still running.
    WithDefaultDrawing(FDefaultDrawing, FSavedDefaultDrawing, false,
                       [&] { PlainDrawCell(col, row, rect, state); });
    rect = unpressed;

    if (FSavedDefaultDrawing && fixed && GetCtl3D()) {
        UINT farSides = 0;
        UINT nearSides = 0;
        if (FOptions.Contains(goFixedVertLine)) {
            farSides |= BF_RIGHT;
            nearSides |= BF_LEFT;
        }
        // Each pair of sides depends on its own option: with goFixedVertLine alone, only the left
        // and right edges are drawn.
        if (FOptions.Contains(goFixedHorzLine)) {
            farSides |= BF_BOTTOM;
            nearSides |= BF_TOP;
        }
        if ((farSides | nearSides) != 0) {
            TRect edge = rect;
            // With vertical edges only, the cell is lengthened over the line gap below it, so that
            // the edges of stacked fixed cells join into one line.
            if (FOptions.Contains(goFixedVertLine) && !FOptions.Contains(goFixedHorzLine))
                edge.Bottom += FGridLineWidth;
            const UINT kind = down ? BDR_SUNKENINNER : BDR_RAISEDINNER;
            DrawEdge(canvas->GetHandle(), &edge, kind, farSides);
            DrawEdge(canvas->GetHandle(), &edge, kind, nearSides);
        }
    }

    // Row select leaves the focus to Paint, and a permanently shown editor already marks the cell,
    // so neither gets a rectangle here.
    if (FSavedDefaultDrawing && !designing && state.Contains(gdFocused) &&
        !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor)) &&
        !FOptions.Contains(goRowSelect))
        canvas->DrawFocusRect(rect);
}

// --- Editing ----------------------------------------------------------------------------------

TInplaceEdit* TRxDrawGrid::CreateEditor()
{
    auto* editor = new TRxInplaceEdit(this);
    // User edits reach OnEditChange through this hook; the editor mutes it while it loads a cell's
    // text.
    editor->OnChange = TNotifyEvent(this, &TRxDrawGrid::NotifyEditChange);
    return editor;
}

// The platform's refusal is final, and the handler is asked only after its consent. A veto also
// leaves editor mode, not just this one attempt.
bool TRxDrawGrid::CanEditShow()
{
    if (!TDrawGrid::CanEditShow())
        return false;
    if (!OnShowEditor)
        return true;
    bool allowEdit = true;
    OnShowEditor(this, GetCol(), GetRow(), allowEdit);
    if (!allowEdit)
        FEditorMode = false;
    return allowEdit;
}

// A handler replaces the platform's decision altogether instead of narrowing it.
bool TRxDrawGrid::CanEditAcceptKey(char key)
{
    if (OnAcceptEditKey)
        return OnAcceptEditKey(this, key);
    return TDrawGrid::CanEditAcceptKey(key);
}

Integer TRxDrawGrid::GetEditLimit()
{
    // The handler receives the platform's limit as its starting value, so leaving it alone keeps
    // that limit.
    Integer limit = TDrawGrid::GetEditLimit();
    if (OnGetEditLimit)
        OnGetEditLimit(this, limit);
    return limit;
}

// While Escape hides the editor, the text it hands back is dropped here, which leaves the cell as
// it was.
void TRxDrawGrid::SetEditText(Integer col, Integer row, const AnsiString& value)
{
    if (FCanceling)
        return;
    TDrawGrid::SetEditText(col, row, value);
}

void TRxDrawGrid::KeyDown(Word& key, TShiftState shift)
{
    // Zeroing the key marks it as used, so that nothing further acts on it.
    if (!CanGridAcceptKey(key, shift)) {
        key = 0;
        return;
    }
    TInplaceEdit* editor = GetInplaceEditor();
    const bool editorVisible = editor != nullptr && editor->IsShown() && editor->HandleAllocated() &&
                               IsWindowVisible(editor->GetHandle());
    // With the pick list open, Escape never gets this far: the editor uses it to close the list,
    // and a second Escape cancels the edit.
    if (key == VK_ESCAPE && !shift.Contains(ssCtrl) && editorVisible &&
        !FOptions.Contains(goAlwaysShowEditor)) {
        // The flag may be set only while HideEditor runs. Left on after an exception, it would
        // silently drop later edits, so both ways out clear it.
        FCanceling = true;
        try {
            HideEditor();
        } catch (...) {
            FCanceling = false;
            throw;
        }
        FCanceling = false;
        key = 0;
        if (OnCancelEdit)
            OnCancelEdit(this);
        return;
    }
    TDrawGrid::KeyDown(key, shift);
}

// Changes made while the editor is hidden are not reported. The cast relies on CreateEditor, so a
// descendant that supplies its own editor has to derive it from TRxInplaceEdit.
void TRxDrawGrid::WMCommand(TWMCommand& message)
{
    TInplaceEdit* editor = GetInplaceEditor();
    if (editor != nullptr && editor->HandleAllocated() && message.Ctl == editor->GetHandle() &&
        message.NotifyCode == EN_CHANGE && !FOptions.Contains(goAlwaysShowEditor)) {
        // The text reaches the cell when the editor closes, not as it is typed, so that Escape
        // can still drop it.
        if (editor->IsShown() && IsWindowVisible(editor->GetHandle()))
            static_cast<TRxInplaceEdit*>(editor)->RunChange();
        // With the code cleared, the platform's handler no longer takes the message for a text
        // change.
        message.NotifyCode = 0;
    }
    TDrawGrid::WMCommand(message);
}

// --- Fixed cells as buttons -------------------------------------------------------------------

bool TRxDrawGrid::IsInFixedArea(const TGridCoord& cell) const
{
    // Negative coordinates stand for no cell and are ruled out first, as -1 would pass the
    // comparisons below. With one fixed column and one fixed row, (0, 5) and (3, 0) are fixed,
    // while (1, 1) and (-1, -1) are not.
    return cell.X >= 0 && cell.Y >= 0 && (cell.X < FFixedCols || cell.Y < FFixedRows);
}

bool TRxDrawGrid::HoldsFocus()
{
    if (TCustomForm* form = GetParentForm(this))
        return form->GetActiveControl() == this;
    if (!HandleAllocated())
        return false;
    const HWND focus = ::GetFocus();
    return focus == GetHandle() || (focus != nullptr && IsChild(GetHandle(), focus));
}

// Repaints only when the look flips, so moving about inside the pressed cell costs nothing. Both
// the cell under the pointer and the pressed one are invalidated; on entering, they are the same
// cell.
void TRxDrawGrid::UpdatePressedCell(Integer x, Integer y)
{
    const TPoint point{x, y};
    const bool over = PtInRect(GetClientRect(), point) && MouseCoord(x, y) == FPressedCell;
    if (over == FPressedLook)
        return;
    FPressedLook = over;
    const TGridCoord under = MouseCoord(x, y);
    if (under.X >= 0 && under.Y >= 0)
        InvalidateCell(under.X, under.Y);
    if (FPressedCell.X >= 0 && FPressedCell.Y >= 0)
        InvalidateCell(FPressedCell.X, FPressedCell.Y);
}

void TRxDrawGrid::EndCellPress()
{
    // The point (-1, -1) lies outside the client area, which forces the raised look and repaints
    // the cell. FPressedCell keeps its value, so FTracking is what tells whether a press is live.
    UpdatePressedCell(-1, -1);
    FTracking = false;
    SetMouseCapture(false);
}

void TRxDrawGrid::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    HideEditor();
    const bool designing = ComponentState().Contains(csDesigning);
    if (!designing && (CanFocus() || GetParentForm(this) == nullptr)) {
        SetFocus();
        // Another control may have refused to give up the focus. The press is then abandoned and
        // the capture released, or the grid would go on receiving the mouse.
        if (!HoldsFocus()) {
            SetMouseCapture(false);
            return;
        }
    }
    const TGridCoord cell = MouseCoord(x, y);
    // Double clicks on fixed buttons arrive without ssDouble, because WMLButtonDblClk strips it,
    // and so do not end here.
    if (button == mbLeft && shift.Contains(ssDouble)) {
        DblClick();
        if (!FFixedButtons || !IsInFixedArea(cell))
            return;
    }
    Integer index = 0;
    Integer sizingPos = 0;
    Integer fixedEdge = 0;
    // A press on a sizing border must start resizing, even where that border belongs to a fixed
    // button.
    const bool onBorder = CalcSizingState(x, y, index, sizingPos, fixedEdge) != gsNormal;
    if (!onBorder && IsInFixedArea(cell) && FFixedButtons && !designing) {
        // The platform starts a row or column move on a left press, so a right press is passed on
        // as one. FSwapButtons lets MouseUp translate the release in the same way.
        if (button == mbRight && (FOptions.Contains(goRowMoving) || FOptions.Contains(goColMoving))) {
            button = mbLeft;
            FSwapButtons = true;
            SetMouseCapture(true);
        } else if (button == mbLeft) {
            if (CanPressFixedCell(cell.X, cell.Y)) {
                SetMouseCapture(true);
                FTracking = true;
                FPressedCell = cell;
                // Starting from false makes UpdatePressedCell see a change and paint the sunken
                // look at once. The platform's MouseDown is skipped for a button press.
                FPressedLook = false;
                UpdatePressedCell(x, y);
            } else {
                MessageBeep(0);
            }
            return;
        }
    }
    TDrawGrid::MouseDown(button, shift, x, y);
}

void TRxDrawGrid::MouseMove(TShiftState shift, Integer x, Integer y)
{
    if (FTracking)
        UpdatePressedCell(x, y);
    TDrawGrid::MouseMove(shift, x, y);
}

// The click counts only if the pointer is released over the cell where it was pressed: down on (2,
// 0) and up on (3, 0) does nothing. The press is finished before the handler runs, so the handler
// finds the grid idle.
void TRxDrawGrid::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    if (FTracking && FPressedCell.X >= 0 && FPressedCell.Y >= 0) {
        const TGridCoord cell = FPressedCell;
        const bool counted = PtInRect(GetClientRect(), TPoint{x, y}) && MouseCoord(x, y) == cell;
        EndCellPress();
        if (counted && cell.X < GetColCount() && cell.Y < GetRowCount())
            NotifyFixedCellClick(cell.X, cell.Y);
    } else if (FSwapButtons) {
        FSwapButtons = false;
        SetMouseCapture(false);
        if (button == mbRight)
            button = mbLeft;
    }
    TDrawGrid::MouseUp(button, shift, x, y);
}

void TRxDrawGrid::WMLButtonDblClk(TWMMouse& message)
{
    const TGridCoord cell = MouseCoord(message.XPos, message.YPos);
    // Outside the fixed buttons a double click keeps its normal meaning.
    if (!FFixedButtons || !IsInFixedArea(cell)) {
        TDrawGrid::WMLButtonDblClk(message);
        return;
    }
    // The second press of a double click pushes the button again.
    if (TWinControl* focused = FindControl(::GetFocus()); focused != nullptr && focused != this)
        focused->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(this));
    if (FControlStyle.Contains(csCaptureMouse))
        SetMouseCapture(true);
    // Dropping ssDouble makes MouseDown treat this as an ordinary press, so quick clicking on a
    // button yields one click per press.
    if (!FControlStyle.Contains(csNoStdEvents)) {
        TShiftState shift = KeysToShiftState(Word(message.Keys));
        shift.Exclude(ssDouble);
        MouseDown(mbLeft, shift, message.XPos, message.YPos);
    }
}

// While a row or column is being moved, the right release goes straight to MouseUp, which turns it
// into the left release that ends the move.
void TRxDrawGrid::WMRButtonUp(TWMMouse& message)
{
    if (FGridState == gsRowMoving || FGridState == gsColMoving) {
        if (!FControlStyle.Contains(csNoStdEvents))
            MouseUp(mbRight, KeysToShiftState(Word(message.Keys)), message.XPos, message.YPos);
        return;
    }
    TDrawGrid::WMRButtonUp(message);
}

void TRxDrawGrid::WMCancelMode(TWMCancelMode& message)
{
    if (FTracking)
        EndCellPress();
    TDrawGrid::WMCancelMode(message);
}

// Scrolling slides other cells under a still pointer, so a press cannot go on. The current row is
// repainted whole because its focus rectangle spans the columns and its ends do not scroll with
// them.
void TRxDrawGrid::TopLeftChanged()
{
    if (FTracking)
        EndCellPress();
    if (PaintsFocusedRow())
        InvalidateRow(GetRow());
    TDrawGrid::TopLeftChanged();
}

void TRxDrawGrid::ColWidthsChanged()
{
    // Resizing shifts the cells under the pointer, so a press in progress is dropped.
    // OnColumnSized comes last and sees the finished widths.
    if (FTracking)
        EndCellPress();
    TDrawGrid::ColWidthsChanged();
    if (OnColumnSized)
        OnColumnSized(this);
}

void TRxDrawGrid::RowHeightsChanged()
{
    if (FTracking)
        EndCellPress();
    TDrawGrid::RowHeightsChanged();
    if (OnRowSized)
        OnRowSized(this);
}

// OnChangeFocus fires for gaining and losing alike, after the platform has handled the message.
// Focus moving into the cell editor's window counts as a loss for the grid's own.
void TRxDrawGrid::WMSetFocus(TWMSetFocus& message)
{
    TDrawGrid::WMSetFocus(message);
    if (OnChangeFocus)
        OnChangeFocus(this);
}

void TRxDrawGrid::WMKillFocus(TWMKillFocus& message)
{
    TDrawGrid::WMKillFocus(message);
    if (OnChangeFocus)
        OnChangeFocus(this);
}

// --- Column widths through the placement ------------------------------------------------------

bool TRxDrawGrid::ColumnWidthSection(TObject*& store, AnsiString& section)
{
    store = FIniLink->StoreObject();
    // The section name is derived from the grid, so a grid without a name is not stored. Callers
    // may use the section only when this returns true.
    if (store == nullptr || Name().empty())
        return false;
    section = FIniLink->RootSection() + DefaultSectionName(this);
    return true;
}

void TRxDrawGrid::SaveColumnWidths()
{
    TObject* store = nullptr;
    AnsiString section;
    if (ColumnWidthSection(store, section))
        WriteGridColumnWidths(*this, store, section);
}

void TRxDrawGrid::LoadColumnWidths()
{
    TObject* store = nullptr;
    AnsiString section;
    if (ColumnWidthSection(store, section))
        ReadGridColumnWidths(*this, store, section);
}

void TRxDrawGrid::LinkSave(TObject*)
{
    SaveColumnWidths();
}

void TRxDrawGrid::LinkLoad(TObject*)
{
    LoadColumnWidths();
}

TFormPlacement* TRxDrawGrid::GetIniStorage() const
{
    // The link is the only holder of the placement; the grid keeps no pointer of its own.
    return FIniLink->Placement();
}

void TRxDrawGrid::SetIniStorage(TFormPlacement* value)
{
    FIniLink->AttachStore(value);
}

// --- Stretching a column ---------------------------------------------------------------------

void StretchGridColumn(TCustomGrid* grid, Integer col)
{
    if (grid == nullptr || grid->GetColCount() == 0)
        return;
    const Integer count = grid->GetColCount();
    // Any index outside the columns, -1 included, means the last column.
    if (col < 0 || col >= count)
        col = count - 1;
    Integer others = 0;
    for (Integer i = 0; i < count; ++i)
        if (i != col)
            others += grid->GetColWidths(i);
    const Integer lines = grid->GetOptions().Contains(goVertLine) ? grid->GetGridLineWidth() * count - 2 : 0;
    grid->SetColWidths(col, grid->GetClientWidth() - others - lines - count);
}

// --- Class description ------------------------------------------------------------------------

template <> void ClassDescription<TRxDrawGrid>::Describe(TClassTables& t)
{
    t.Message(WM_LBUTTONDBLCLK, &TRxDrawGrid::WMLButtonDblClk);
    t.Message(WM_RBUTTONUP, &TRxDrawGrid::WMRButtonUp);
    t.Message(WM_CANCELMODE, &TRxDrawGrid::WMCancelMode);
    t.Message(WM_COMMAND, &TRxDrawGrid::WMCommand);
    t.Message(WM_SETFOCUS, &TRxDrawGrid::WMSetFocus);
    t.Message(WM_KILLFOCUS, &TRxDrawGrid::WMKillFocus);
    // These defaults share their constants with the constructor; setting one place to another
    // value would make new grids differ from the declared default.
    t.Property("DefaultRowHeight", &TCustomGrid::GetDefaultRowHeight, &TCustomGrid::SetDefaultRowHeight)
        .Default(kRxGridDefaultRowHeight);
    t.Property("Options", &TCustomGrid::GetOptions, &TCustomGrid::SetOptions, GridOptionInfo)
        .Default(kRxGridDefaultOptions);
    t.Property("FixedButtons", &TRxDrawGrid::GetFixedButtons, &TRxDrawGrid::SetFixedButtons).Default(false);
    t.Property("IniStorage", &TRxDrawGrid::GetIniStorage, &TRxDrawGrid::SetIniStorage);
    t.Field("OnAcceptEditKey", &TRxDrawGrid::OnAcceptEditKey);
    t.Field("OnCancelEdit", &TRxDrawGrid::OnCancelEdit);
    t.Field("OnChangeFocus", &TRxDrawGrid::OnChangeFocus);
    t.Field("OnCheckButton", &TRxDrawGrid::OnCheckButton);
    t.Field("OnColumnSized", &TRxDrawGrid::OnColumnSized);
    t.Field("OnEditButtonClick", &TRxDrawGrid::OnEditButtonClick);
    t.Field("OnEditChange", &TRxDrawGrid::OnEditChange);
    t.Field("OnFixedCellClick", &TRxDrawGrid::OnFixedCellClick);
    t.Field("OnGetEditAlign", &TRxDrawGrid::OnGetEditAlign);
    t.Field("OnGetEditLimit", &TRxDrawGrid::OnGetEditLimit);
    t.Field("OnGetEditStyle", &TRxDrawGrid::OnGetEditStyle);
    t.Field("OnGetPicklist", &TRxDrawGrid::OnGetPicklist);
    t.Field("OnRowSized", &TRxDrawGrid::OnRowSized);
    t.Field("OnShowEditor", &TRxDrawGrid::OnShowEditor);
}
IMPLEMENT_CLASS(TRxDrawGrid)

namespace {
// The editor and its list are registered along with the grid. Both functions walk this one table,
// so registering and unregistering stay in step.
constexpr TClass kRxGridClasses[] = {ClassOf<TRxDrawGrid>(), ClassOf<TRxInplaceEdit>(),
                                     ClassOf<TPopupListbox>()};
} // namespace

void RegisterRxGridClasses()
{
    for (TClass cls : kRxGridClasses)
        RegisterClass(cls);
}

void UnregisterRxGridClasses()
{
    for (TClass cls : kRxGridClasses)
        UnRegisterClass(cls);
}
