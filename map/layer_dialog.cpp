/*
 * Runs the layer manager window: a grid with one row per layer, and the buttons, menus and keys
 * that act on the current row. Handlers pass the work to the layer commands, repaint what changed
 * and call Changed, which enables Apply. Edits reach the layers at once; Apply only has the map's
 * views redrawn, and hiding the window applies what is pending. RefreshList must follow any change
 * in the number of layers, because the row count and the enabled actions depend on it. A single
 * instance is created by ShowLayerDlg, follows the map it is given, and must be told when that map
 * is destroyed.
 */
#include "map/layer_dialog.h"

#include "map/grid_layer.h"
#include "map/layer_commands.h"
#include "map/layer_dialog_images_internal.h"
#include "map/layer_props_dialog.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/actions.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/image_list.h"
#include "platform/forms/menus.h"
#include "platform/forms/message_box.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/forms/shortcuts.h"
#include "platform/forms/std_speed_button.h"
#include "platform/forms/std_tool_bar.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/int_text.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "utilctl/font_combo.h"
#include "utilctl/form_placement.h"
#include "utilctl/rx_draw_grid.h"
#include "utilctl/spin_edit.h"

#include <algorithm>
#include <utility>
#include <vector>

// The form descriptions of the map library, embedded at build time.
void RegisterEmbeddedResources_map();

// These two choices live outside the dialog, so they outlast an instance that is freed; FormCreate
// sets the button and the menu from them.
bool LayerDlgShowColors = true;
Integer LayerDlgColorType = 1;

namespace {

// The one dialog, or nullptr. LayerDlgWatcher clears it when the dialog is freed by its owner.
TfmLayerDlg* gLayerDlg = nullptr;

constexpr std::string_view kLayerFilter = "Слои карты (*.lr)|*.lr"_cpv;
constexpr std::string_view kMapFilter = "Карты (*.map)|*.map"_cpv;
constexpr std::string_view kConvertCaption = "Преобразовать слой"_cpv;
constexpr std::string_view kLoadMapCaption = "Загрузка карты"_cpv;

// Images of ilMapButtons the dialog draws.
constexpr Integer kImageVisibleHeader = 0;
// These numbers are positions in the image list, so they hold only while FillImages adds the
// drawings in index order.
constexpr Integer kImageSelectableHeader = 1;
constexpr Integer kImageUnchecked = 12;
constexpr Integer kImageChecked = 13;
constexpr Integer kImageColorsShown = 20;
constexpr Integer kImageColorsHidden = 23;

constexpr Integer kColNumber = 0;
constexpr Integer kColName = 1;
constexpr Integer kColVisible = 2;
constexpr Integer kColSelectable = 3;
constexpr Integer kShownColumns = 4;

// DrawCellText alignments.
constexpr int kLeft = 0;
constexpr int kCentred = 2;

// Picks the colour behind a layer's number: 2 is the line colour, 3 the sign colour, and 1 or any
// other value the area colour. The values come from the tags of the colour menu items.
TColor LayerColumnColor(ThsMapCustomLayer* layer)
{
    switch (LayerDlgColorType) {
    case 2:
        return layer->GetPen().Color;
    case 3:
        return layer->GetSignColor();
    default:
        return layer->GetBrush().Color;
    }
}

} // namespace

TfmLayerDlg::TfmLayerDlg(TComponent* owner) : TForm(owner)
{
}

// Answers nullptr both when no component has that name and when it is of another class, so callers
// test the result before use.
template <typename T> T* TfmLayerDlg::Find(const char* name) const
{
    return dynamic_cast<T*>(FindComponent(name));
}

// Looks up the components once and keeps them in fields, then brings the button and menu into line
// with the saved colour choices.
void TfmLayerDlg::FormCreate(TObject*)
{
    FGrid = Find<TRxDrawGrid>("dgLayers");
    FImages = Find<TImageList>("ilMapButtons");
    FOpenDialog = Find<TOpenDialog>("OpenDialog");
    FSaveDialog = Find<TSaveDialog>("SaveDialog");
    FShowColorsButton = Find<TToolButton>("tbShowColors");
    if (auto* add = Find<TToolButton>("tbLayerAdd"))
        add->SetHint("Добавить/сохранить слой"_cp);
    if (FShowColorsButton != nullptr) {
        FShowColorsButton->SetHint("Показывать цвета карты"_cp);
        FShowColorsButton->SetImageIndex(LayerDlgShowColors ? kImageColorsShown : kImageColorsHidden);
    }
    FillImages();
    for (TMenuItem* item : {Find<TMenuItem>("miColorTypeArea"), Find<TMenuItem>("miColorTypeLine"),
                            Find<TMenuItem>("miColorTypeSign")})
        if (item != nullptr)
            item->SetChecked(item->Tag() == LayerDlgColorType);
}

void TfmLayerDlg::FillImages()
{
    // A list that already holds images is left alone, so a second call cannot append duplicates
    // and shift nothing but the count.
    if (FImages == nullptr || FImages->GetCount() > 0)
        return;
    FImages->SetSize(kLayerImageSize, kLayerImageSize);
    TBitmap image;
    image.SetSize(kLayerImageSize, kLayerImageSize);
    // Drawing i becomes image i, which the kImage constants count on. The mask colour marks the
    // pixels that are to be transparent.
    for (Integer i = 0; i < kLayerImageCount; ++i) {
        DrawLayerDialogImage(image.GetCanvas(), i);
        FImages->AddMasked(&image, kLayerImageMaskColor);
    }
}

// Hides the commands this dialog does not offer and limits the grid to four columns. FPrepared
// makes later calls do nothing.
void TfmLayerDlg::PrepareOnce()
{
    if (FPrepared)
        return;
    FPrepared = true;
    for (const char* name : {"miLoadLayerDB", "miLoadLayerMIF", "miMassLoadLayerMIF", "miSaveAllMap"})
        if (auto* item = Find<TMenuItem>(name))
            item->SetVisible(false);
    for (const char* name : {"tbLayerProps", "tbSepProps"})
        if (auto* button = Find<TControl>(name))
            button->SetVisible(false);
    if (FGrid != nullptr)
        FGrid->SetColCount(kShownColumns);
}

// Tests for a missing map as well as an empty one, so handlers that ask this first may use FMap
// afterwards.
bool TfmLayerDlg::HasLayers() const
{
    return FMap != nullptr && FMap->GetLayerCount() > 0;
}

// Answers 0, the header's row, when there is no grid; layer rows start at 1.
Integer TfmLayerDlg::CurrentRow() const
{
    return FGrid != nullptr ? FGrid->GetRow() : 0;
}

// Brings the grid into line with the map and drops the modified mark. The row count is set before
// UpdateActions, which works out from it whether the current layer can still move up.
void TfmLayerDlg::RefreshList()
{
    if (FGrid != nullptr) {
        if (!HasLayers()) {
            // With nothing to show the grid keeps its header and one blank row, and is disabled so
            // that the blank row cannot be worked on.
            FGrid->SetRowCount(2);
            FGrid->SetEnabled(false);
        } else {
            // One row more than there are layers, for the header: 5 layers take 6 rows.
            FGrid->SetRowCount(FMap->GetLayerCount() + 1);
            FGrid->SetEnabled(true);
        }
        FitNumberColumn();
        FGrid->Invalidate();
    }
    FModified = false;
    UpdateActions();
}

void TfmLayerDlg::ForgetMap()
{
    // The order matters: with the map and the modified mark cleared first, the FormHide that
    // follows Hide has nothing to apply to a map that is going away.
    FMap = nullptr;
    FModified = false;
    RefreshList();
    if (GetVisible())
        Hide();
}

void TfmLayerDlg::FitNumberColumn()
{
    // Text is measured on the grid's canvas, so nothing is done until the grid has its window; the
    // next RefreshList tries again.
    if (!HasLayers() || !FGrid->HandleAllocated())
        return;
    // The program's own layers have four-digit ids, which the default width cut to three.
    constexpr Integer kCellPadding = 6;
    TCanvas* canvas = FGrid->GetCanvas();
    Integer widest = canvas->TextWidth("№"_cp);
    for (Integer i = 0; i < FMap->GetLayerCount(); ++i)
        widest = std::max(widest, canvas->TextWidth(IntToStr(FMap->GetLayerByIndex(i)->GetId())));
    // The column only grows. With a widest text of 28 pixels it needs 34: at 40 it stays, at 30 it
    // becomes 34.
    if (FGrid->GetColWidths(kColNumber) >= widest + kCellPadding)
        return;
    FGrid->SetColWidths(kColNumber, widest + kCellPadding);
    // The name column is fitted again because the number column has just taken some of its width.
    StretchGridColumn(FGrid, kColName);
}

void TfmLayerDlg::UpdateActions()
{
    UpdateActionsFor(CurrentRow());
}

// Takes the row as a parameter because the grid announces a selection before its current row
// changes. With 5 layers the grid has 6 rows, so both upward moves are on for rows 1 to 4 and both
// downward ones for rows 2 to 5.
void TfmLayerDlg::UpdateActionsFor(Integer row)
{
    const bool enabled = FGrid != nullptr && FGrid->GetEnabled() && HasLayers();
    // An action the form does not have is passed over.
    const auto set = [&](const char* name, bool value) {
        if (auto* action = Find<TAction>(name))
            action->SetEnabled(value);
    };
    // Remove also stays off on the layers the application keeps for itself.
    set("actnLayerRemove", enabled && CanRemoveLayer(*FMap, row));
    set("actnLayerProps", enabled);
    set("actnLayerToBottom", enabled && row > 1);
    set("actnLayerDown", enabled && row > 1);
    set("actnLayerUp", enabled && row < FGrid->GetRowCount() - 1);
    set("actnLayerToTop", enabled && row < FGrid->GetRowCount() - 1);
    set("actnApply", FModified);
}

// The layers already hold the edits, so this only asks the map to redraw and clears the mark.
// Without a map the mark is cleared all the same.
void TfmLayerDlg::Apply()
{
    if (FMap != nullptr)
        ApplyLayerChanges(*FMap);
    FModified = false;
    UpdateActions();
}

// Called after each edit from the list; the mark turns on the Apply action and makes FormHide
// apply.
void TfmLayerDlg::Changed()
{
    FModified = true;
    UpdateActions();
}

// ---- form events ---------------------------------------------------------------------------------

void TfmLayerDlg::FormShow(TObject*)
{
    RefreshList();
    StretchGridColumn(FGrid, kColName);
}

void TfmLayerDlg::FormHide(TObject*)
{
    // Closing the window keeps the edits: whatever was not yet applied is redrawn now, before the
    // keyboard focus goes back.
    if (FModified)
        Apply();
    ReturnFocus();
}

// Moves the keyboard to the list and remembers which window had it, for ReturnFocus to use when
// the dialog is hidden.
void TfmLayerDlg::FocusList()
{
    if (FGrid == nullptr || !FGrid->CanFocus())
        return;
    const HWND had = GetFocus();
    // Only a window outside the dialog is remembered. If the focus is already inside, or nowhere,
    // the window noted earlier is kept.
    if (had != nullptr && had != GetHandle() && !IsChild(GetHandle(), had))
        FReturnFocus = had;
    FGrid->SetFocus();
}

void TfmLayerDlg::ReturnFocus()
{
    // The field is emptied as it is read, so one stored window is used at most once. It may have
    // been destroyed, hidden or disabled in the meantime, hence the tests that follow.
    const HWND target = std::exchange(FReturnFocus, nullptr);
    if (target == nullptr || !IsWindow(target) || !IsWindowVisible(target) || !IsWindowEnabled(target))
        return;
    // Only keys the dialog holds are given back: a click elsewhere may have taken them already.
    const HWND now = GetFocus();
    if (now == nullptr || now == GetHandle() || IsChild(GetHandle(), now))
        ::SetFocus(target);
}

void TfmLayerDlg::FormResize(TObject*)
{
    StretchGridColumn(FGrid, kColName);
}

// Sets key to 0 for each key it uses; CMChildKey reads that as handled. Escape, Insert and the
// blank count only without Shift, Ctrl or Alt.
void TfmLayerDlg::FormKeyDown(TObject*, Word& key, TShiftState shift)
{
    // A tool window has no Cancel button to take Escape: the dialog closes itself, applying as
    // its close button does.
    if (key == VK_ESCAPE && shift == TShiftState{}) {
        key = 0;
        Close();
        return;
    }
    if (key == VK_INSERT && shift == TShiftState{}) {
        key = 0;
        // Sends the button a mouse press 4 pixels in from its right edge and halfway down, so that
        // it reacts as it does to the mouse. A button 40 wide and 24 high is pressed at (36, 12).
        if (auto* add = Find<TToolButton>("tbLayerAdd"))
            add->Perform(WM_LBUTTONDOWN, 0,
                         MAKELPARAM(WORD(add->GetWidth() - 4), WORD(add->GetHeight() / 2)));
        return;
    }
    // The flags are cells the mouse clicks: from the keyboard the blank toggles the current row's
    // flag of the column it stands in, its visibility from the other columns.
    if (key == VK_SPACE && shift == TShiftState{}) {
        key = 0;
        ToggleCurrentLayerFlag(FGrid->GetCol() == kColSelectable ? kColSelectable : kColVisible);
        return;
    }
    // Only Ctrl with Enter opens the properties. The key is taken only when the action is enabled;
    // otherwise it goes on to whoever handles it next.
    if (key == VK_RETURN && shift.Contains(ssCtrl) && !shift.Contains(ssShift) && !shift.Contains(ssAlt)) {
        auto* props = Find<TAction>("actnLayerProps");
        if (props != nullptr && props->GetEnabled()) {
            key = 0;
            siLayerPropsClick(this);
        }
    }
}

// ---- the grid ------------------------------------------------------------------------------------

void TfmLayerDlg::dgLayersDrawCell(TObject*, Integer col, Integer row, TRect rect, TGridDrawState state)
{
    TCanvas* canvas = FGrid->GetCanvas();
    // Row 0 is the header: two texts and, for the flag columns, two pictures. The rows below it
    // show layer row - 1.
    if (row == 0) {
        if (col == kColNumber)
            FGrid->DrawCellText(rect, "№"_cp, kCentred);
        else if (col == kColName)
            FGrid->DrawCellText(rect, "Название"_cp, kLeft);
        else if ((col == kColVisible || col == kColSelectable) && FImages != nullptr)
            FImages->Draw(canvas, rect.Left + 1, rect.Top + 1,
                          col == kColVisible ? kImageVisibleHeader : kImageSelectableHeader);
        return;
    }
    // The blank row of an empty list, and any row beyond the last layer, has no layer to read.
    if (!HasLayers() || row > FMap->GetLayerCount())
        return;
    ThsMapCustomLayer* layer = FMap->GetLayerByIndex(row - 1);
    // The flag cells of the selected row get the plain window colour, so the check pictures are
    // not drawn on the selection colour.
    if (col >= kColVisible && state.Contains(gdSelected)) {
        canvas->GetBrush()->SetColor(clWindow);
        canvas->FillRect(rect);
    }
    switch (col) {
    case kColNumber:
        // The layer's colour fills the cell before the number is written over it; in the other
        // order the number would be covered.
        if (LayerDlgShowColors) {
            canvas->GetBrush()->SetColor(LayerColumnColor(layer));
            canvas->FillRect(rect);
        }
        FGrid->DrawCellText(rect, IntToStr(layer->GetId()), kCentred);
        break;
    case kColName:
        FGrid->DrawCellText(rect, layer->GetName(), kLeft);
        break;
    case kColVisible:
    case kColSelectable:
        if (FImages != nullptr) {
            const bool on = col == kColVisible ? layer->IsVisible() : layer->IsSelectable();
            FImages->Draw(canvas, rect.Left + 1, rect.Top + 1, on ? kImageChecked : kImageUnchecked);
        }
        break;
    default:
        if (layer->GetLayerKind() == kLayerKindGrid)
            FGrid->DrawCellText(rect, "G", kCentred);
        break;
    }
}

void TfmLayerDlg::dgLayersClick(TObject*)
{
    // The grid also reports a click when the arrows move its current cell: only a press of the
    // mouse toggles a flag, or walking down the visible column would hide every layer passed.
    const Integer col = FGrid->GetCol();
    // GetKeyState answers a negative value while the button is held down, because the top bit of
    // its result is set.
    if ((col == kColVisible || col == kColSelectable) && GetKeyState(VK_LBUTTON) < 0)
        ToggleCurrentLayerFlag(col);
    else
        Changed();
}

// Here col names the flag rather than the current cell: the blank key passes the visible column
// even when the cursor stands on the name.
void TfmLayerDlg::ToggleCurrentLayerFlag(Integer col)
{
    const Integer row = CurrentRow();
    if (HasLayers() && row >= 1 && row <= FMap->GetLayerCount()) {
        // The column is translated into the layer's flag number, and only the one cell that shows
        // it is repainted.
        ToggleLayerRowFlag(*FMap, row, col == kColVisible ? kLayerVisible : kLayerSelectable);
        FGrid->InvalidateCell(col, row);
    }
    Changed();
}

void TfmLayerDlg::dgLayersDblClick(TObject*)
{
    auto* props = Find<TAction>("actnLayerProps");
    // A double click follows the state of the action, so it opens nothing while the properties
    // command is disabled.
    if (props != nullptr && props->GetEnabled())
        siLayerPropsClick(this);
}

void TfmLayerDlg::dgLayersSelectCell(TObject*, Integer, Integer row, bool&)
{
    // The grid moves to row after this event: the actions are set for the row being selected.
    UpdateActionsFor(row);
}

void TfmLayerDlg::dgLayersColumnSized(TObject*)
{
    StretchGridColumn(FGrid, kColName);
}

void TfmLayerDlg::dgLayersShowEditor(TObject*, Integer, Integer, bool& allowEdit)
{
    // No cell opens an editor in place.
    allowEdit = false;
}

void TfmLayerDlg::dgLayersGetEditText(TObject*, Integer col, Integer row, AnsiString& value)
{
    if (col == kColName && HasLayers() && row >= 1 && row <= FMap->GetLayerCount())
        value = FMap->GetLayerByIndex(row - 1)->GetName();
}

void TfmLayerDlg::dgLayersSetEditText(TObject*, Integer col, Integer row, const AnsiString& value)
{
    if (col == kColName && HasLayers() && row >= 1 && row <= FMap->GetLayerCount()) {
        FMap->GetLayerByIndex(row - 1)->SetName(value);
        Changed();
    }
}

void TfmLayerDlg::dgLayersRowMoved(TObject*, Integer fromIndex, Integer toIndex)
{
    if (!HasLayers())
        return;
    // The grid's indexes count the header as row 0, so they are passed on as layer rows. The
    // layers are exchanged, not shifted, so the whole grid is repainted from the map.
    ExchangeLayerRows(*FMap, fromIndex, toIndex);
    FGrid->Invalidate();
    Changed();
}

// ---- commands ------------------------------------------------------------------------------------

void TfmLayerDlg::siLayerToTopClick(TObject*)
{
    // The enabled test comes first: RefreshList disables the grid when there is no map or no
    // layer, and FMap is used only after it passes.
    if (!FGrid->GetEnabled() || !CanMoveLayerUp(*FMap, CurrentRow()))
        return;
    MoveLayerRowToTop(*FMap, CurrentRow());
    FGrid->Invalidate();
    Changed();
}

void TfmLayerDlg::siLayerUpClick(TObject*)
{
    if (!FGrid->GetEnabled() || !CanMoveLayerUp(*FMap, CurrentRow()))
        return;
    // The selection moves with the layer: from row 2 it goes to row 3, so repeated clicks carry
    // the same layer further.
    FGrid->SetRow(MoveLayerRowUp(*FMap, CurrentRow()));
    FGrid->Invalidate();
    Changed();
}

void TfmLayerDlg::siLayerDownClick(TObject*)
{
    if (!FGrid->GetEnabled() || !CanMoveLayerDown(*FMap, CurrentRow()))
        return;
    // As with moving up, the selection follows: from row 3 it goes to row 2.
    FGrid->SetRow(MoveLayerRowDown(*FMap, CurrentRow()));
    FGrid->Invalidate();
    Changed();
}

void TfmLayerDlg::siLayerToBottomClick(TObject*)
{
    if (!FGrid->GetEnabled() || !CanMoveLayerDown(*FMap, CurrentRow()))
        return;
    // The current row stays, so afterwards it shows a different layer.
    MoveLayerRowToBottom(*FMap, CurrentRow());
    FGrid->Invalidate();
    Changed();
}

void TfmLayerDlg::siLayerRemoveClick(TObject*)
{
    if (!HasLayers())
        return;
    // A reserved layer is refused by an exception before anything changes, so after the message
    // the list can stay as it is.
    try {
        RemoveLayerRow(*FMap, CurrentRow());
    } catch (const EhsMapError& error) {
        ShowMessageBox(error.Message(), GetCaption(), MB_OK | MB_ICONWARNING);
        return;
    }
    // There is one layer fewer, so the row count, the column width and the actions all have to be
    // set again.
    RefreshList();
}

void TfmLayerDlg::siLayerPropsClick(TObject*)
{
    if (!HasLayers())
        return;
    const Integer row = CurrentRow();
    // Only a true answer repaints the row and marks the list as modified; otherwise nothing here
    // changes.
    if (ShowLayerPropsDlg(FMap->GetLayerByIndex(row - 1))) {
        FGrid->InvalidateRow(row);
        Changed();
    }
}

void TfmLayerDlg::siApplyClick(TObject*)
{
    Apply();
}

void TfmLayerDlg::siCloseClick(TObject*)
{
    Close();
}

void TfmLayerDlg::actnConvertExecute(TObject*)
{
    if (!HasLayers())
        return;
    const Integer row = CurrentRow();
    // The type is tested here first so that the user gets a message, since the conversion itself
    // only answers nullptr for a layer that is not an object layer.
    if (dynamic_cast<ThsMapLayer*>(FMap->GetLayerByIndex(row - 1)) == nullptr) {
        ShowMessageBox("Преобразовать слой данного типа невозможно"_cp, AnsiString(kConvertCaption),
                       MB_OK | MB_ICONWARNING);
        return;
    }
    // An error raised by the conversion leaves this handler at once, so the message of success
    // appears only after a conversion that went through.
    ConvertLayerRowToGrid(*FMap, row);
    RefreshList();
    ShowMessageBox("Преобразование слоя завершено"_cp, AnsiString(kConvertCaption),
                   MB_OK | MB_ICONINFORMATION);
}

void TfmLayerDlg::tbShowColorsClick(TObject*)
{
    // The choice affects nothing but the background of the number column, so only that column is
    // repainted.
    LayerDlgShowColors = !LayerDlgShowColors;
    if (FShowColorsButton != nullptr)
        FShowColorsButton->SetImageIndex(LayerDlgShowColors ? kImageColorsShown : kImageColorsHidden);
    if (FGrid != nullptr)
        FGrid->InvalidateCol(kColNumber);
}

void TfmLayerDlg::MapColorTypeClick(TObject* sender)
{
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (item == nullptr)
        return;
    // The tag carries the value LayerColumnColor switches on: 2 for lines, 3 for signs, anything
    // else for areas.
    LayerDlgColorType = item->Tag();
    item->SetChecked(true);
    if (FGrid != nullptr)
        FGrid->InvalidateCol(kColNumber);
}

void TfmLayerDlg::miLoadLayerLRClick(TObject*)
{
    if (FMap == nullptr || FOpenDialog == nullptr)
        return;
    // The open dialog is shared with the loading of whole maps, so filter and extension are set
    // anew before each use.
    FOpenDialog->SetFilter(AnsiString(kLayerFilter));
    FOpenDialog->SetDefaultExt(".lr");
    if (!FOpenDialog->Execute())
        return;
    LoadLayerFile(*FMap, FOpenDialog->GetFileName());
    // Reached only when the file was read; the new layer needs a row of its own.
    RefreshList();
}

void TfmLayerDlg::miSaveLayerLRClick(TObject*)
{
    if (!HasLayers() || FSaveDialog == nullptr)
        return;
    ThsMapCustomLayer* layer = FMap->GetLayerByIndex(CurrentRow() - 1);
    FSaveDialog->SetFilter(AnsiString(kLayerFilter));
    // Proposes the layer's name as the file name, so a layer called Roads is offered as Roads.lr.
    FSaveDialog->SetFileName(layer->GetName() + ".lr");
    if (FSaveDialog->Execute())
        SaveLayerFile(layer, FSaveDialog->GetFileName());
}

void TfmLayerDlg::N5Click(TObject*)
{
    if (FMap == nullptr || FOpenDialog == nullptr)
        return;
    FOpenDialog->SetFilter(AnsiString(kMapFilter));
    FOpenDialog->SetDefaultExt(".map");
    if (!FOpenDialog->Execute())
        return;
    // Broken or refused map files are reported here and leave the map unchanged. Other errors,
    // such as a file that cannot be opened, are not caught and pass on to the caller.
    try {
        // LoadMapFile calls this only when the map already has layers; Yes replaces them and No
        // adds the file's layers to them.
        LoadMapFile(*FMap, FOpenDialog->GetFileName(), [] {
            return ShowMessageBox("Удалить открытые слои?"_cp, AnsiString(kLoadMapCaption),
                                  MB_YESNO | MB_ICONQUESTION) == IDYES;
        });
    } catch (const EhsMapError& error) {
        ShowMessageBox(error.Message(), AnsiString(kLoadMapCaption), MB_OK | MB_ICONWARNING);
        return;
    }
    // Unlike the edits in the list, a loaded map is redrawn at once and does not wait for Apply.
    FMap->Changed();
    RefreshList();
}

void TfmLayerDlg::miSaveAllMapClick(TObject*)
{
    if (FMap == nullptr || FSaveDialog == nullptr)
        return;
    FSaveDialog->SetFilter(AnsiString(kMapFilter));
    if (FSaveDialog->Execute())
        SaveMapFile(*FMap, FSaveDialog->GetFileName());
}

void TfmLayerDlg::NothingClick(TObject*)
{
}

// Gives FormKeyDown the first look at keys while the dialog sits inside another window and its key
// preview is on. Keys it leaves alone take the inherited way.
void TfmLayerDlg::CMChildKey(TCMChildKey& message)
{
    if (GetParent() != nullptr && GetKeyPreview()) {
        Word key = Word(message.CharCode);
        // The message carries only the key code, so the state of Shift, Ctrl and Alt is read from
        // the keyboard.
        FormKeyDown(this, key, KeyboardStateToShiftState());
        if (key == 0) {
            // A result of 1 marks the key as handled, and the inherited handler is not called for
            // it.
            message.Result = 1;
            return;
        }
    }
    TForm::CMChildKey(message);
}

// Ties handler names to methods so that a form description can refer to them by text. A string
// here has to match the description, even if the C++ method is renamed.
template <> void ClassDescription<TfmLayerDlg>::Describe(TClassTables& t)
{
    t.Method("FormCreate", &TfmLayerDlg::FormCreate);
    t.Method("FormShow", &TfmLayerDlg::FormShow);
    t.Method("FormHide", &TfmLayerDlg::FormHide);
    t.Method("FormResize", &TfmLayerDlg::FormResize);
    t.Method("FormKeyDown", &TfmLayerDlg::FormKeyDown);
    t.Method("dgLayersDrawCell", &TfmLayerDlg::dgLayersDrawCell);
    t.Method("dgLayersClick", &TfmLayerDlg::dgLayersClick);
    t.Method("dgLayersDblClick", &TfmLayerDlg::dgLayersDblClick);
    t.Method("dgLayersSelectCell", &TfmLayerDlg::dgLayersSelectCell);
    t.Method("dgLayersRowMoved", &TfmLayerDlg::dgLayersRowMoved);
    t.Method("dgLayersColumnSized", &TfmLayerDlg::dgLayersColumnSized);
    t.Method("dgLayersShowEditor", &TfmLayerDlg::dgLayersShowEditor);
    t.Method("dgLayersGetEditText", &TfmLayerDlg::dgLayersGetEditText);
    t.Method("dgLayersSetEditText", &TfmLayerDlg::dgLayersSetEditText);
    t.Method("siLayerToTopClick", &TfmLayerDlg::siLayerToTopClick);
    t.Method("siLayerUpClick", &TfmLayerDlg::siLayerUpClick);
    t.Method("siLayerDownClick", &TfmLayerDlg::siLayerDownClick);
    t.Method("siLayerToBottomClick", &TfmLayerDlg::siLayerToBottomClick);
    t.Method("siLayerRemoveClick", &TfmLayerDlg::siLayerRemoveClick);
    t.Method("siLayerPropsClick", &TfmLayerDlg::siLayerPropsClick);
    t.Method("siApplyClick", &TfmLayerDlg::siApplyClick);
    t.Method("siCloseClick", &TfmLayerDlg::siCloseClick);
    t.Method("actnConvertExecute", &TfmLayerDlg::actnConvertExecute);
    t.Method("tbShowColorsClick", &TfmLayerDlg::tbShowColorsClick);
    t.Method("MapColorTypeClick", &TfmLayerDlg::MapColorTypeClick);
    t.Method("miLoadLayerLRClick", &TfmLayerDlg::miLoadLayerLRClick);
    t.Method("miSaveLayerLRClick", &TfmLayerDlg::miSaveLayerLRClick);
    t.Method("N5Click", &TfmLayerDlg::N5Click);
    t.Method("miSaveAllMapClick", &TfmLayerDlg::miSaveAllMapClick);
    t.Method("NothingClick", &TfmLayerDlg::NothingClick);
    t.Message(CM_CHILDKEY, &TfmLayerDlg::CMChildKey);
}
IMPLEMENT_CLASS(TfmLayerDlg)

// ---- the instance --------------------------------------------------------------------------------

namespace {

// Forgets the instance when whoever owns it frees it.
class LayerDlgWatcher : public TComponent
{
public:
    LayerDlgWatcher() : TComponent(nullptr) {}

protected:
    // Called for any component this watcher hears about, so the pointer is compared before it is
    // cleared.
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == gLayerDlg)
            gLayerDlg = nullptr;
    }
};

// Made together with the first dialog and kept for later ones until FreeLayerDlg.
LayerDlgWatcher* gWatcher = nullptr;

} // namespace

// Creates the dialog when there is none, points it at the map and shows it. A null map is refused
// before anything is created.
void ShowLayerDlg(ThsMap* map, TWinControl* parent)
{
    if (map == nullptr)
        throw EhsMapError("LayerControlDlg: invalid <layers> object!");
    if (gLayerDlg == nullptr) {
        auto* dialog = static_cast<TfmLayerDlg*>(TCustomForm::Create(ClassOf<TfmLayerDlg>(), Application()));
        if (gWatcher == nullptr)
            gWatcher = new LayerDlgWatcher;
        // The notification is asked for before the pointer is stored, so gLayerDlg never names a
        // dialog whose end would go unnoticed.
        dialog->FreeNotification(gWatcher);
        gLayerDlg = dialog;
        dialog->PrepareOnce();
    }
    if (parent != nullptr)
        gLayerDlg->SetParent(parent);
    if (gLayerDlg->GetVisible() && gLayerDlg->GetMap() != map) {
        // Already on screen for another map: that map gets its changes, the list shows this one.
        if (gLayerDlg->IsModified())
            gLayerDlg->Apply();
        gLayerDlg->SetMap(map);
        gLayerDlg->RefreshList();
    }
    // Covers the hidden dialog, which the branch above passes over. It comes before Show so that
    // FormShow fills the list from the new map.
    gLayerDlg->SetMap(map);
    gLayerDlg->Show();
    // The list is given the keyboard only when the dialog is embedded in another control.
    if (gLayerDlg->GetParent() != nullptr)
        gLayerDlg->FocusList();
}

TfmLayerDlg* LayerDlg()
{
    return gLayerDlg;
}

// To be called while a map is being destroyed. A dialog that shows another map is left alone.
void LayerDlgMapDestroyed(ThsMap* map)
{
    if (gLayerDlg != nullptr && gLayerDlg->GetMap() == map)
        gLayerDlg->ForgetMap();
}

void FreeLayerDlg()
{
    // The dialog goes first because its watcher must still exist to hear of it. Deleting a null
    // pointer does nothing, so this may be called when no dialog was ever shown.
    delete gLayerDlg; // the watcher clears the pointer
    gLayerDlg = nullptr;
    delete gWatcher;
    gWatcher = nullptr;
}

namespace {

// The classes the two descriptions name. Those that no start-up has registered yet are registered
// here, and only those are taken back.
std::vector<TClass> gRegisteredHere;

} // namespace

// Makes the embedded descriptions and the classes they name available, and has to run before the
// dialogs are created from them.
void RegisterMapDialogClasses()
{
    RegisterEmbeddedResources_map();
    const TClass needed[] = {ClassOf<TfmLayerDlg>(), ClassOf<TfmLayerPropsDlg>(), ClassOf<TActionList>(),
                             ClassOf<TAction>(),     ClassOf<TImageList>(),       ClassOf<TOpenDialog>(),
                             ClassOf<TSaveDialog>(), ClassOf<TColorDialog>(),     ClassOf<TFormStorage>(),
                             ClassOf<TToolBar>(),    ClassOf<TToolButton>(),      ClassOf<TSpeedButton>(),
                             ClassOf<TRxDrawGrid>(), ClassOf<TRxSpinEdit>(),      ClassOf<TFontComboBox>()};
    // A class that is already known is skipped and not recorded, so a second call adds nothing and
    // classes registered elsewhere stay when these are taken back.
    for (TClass cls : needed)
        if (GetClass(ClassNameOf(cls)) == nullptr) {
            RegisterClass(cls);
            gRegisteredHere.push_back(cls);
        }
}

void UnregisterMapDialogClasses()
{
    // The dialog is freed while its classes are still registered; only then are they withdrawn.
    FreeLayerDlg();
    for (TClass cls : gRegisteredHere)
        UnRegisterClass(cls);
    // With the record emptied, a later registration starts afresh and a second call here withdraws
    // nothing.
    gRegisteredHere.clear();
}
