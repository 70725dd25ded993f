#pragma once

#include "platform/forms/control_messages.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/grids.h"

class TAction;
class TRxDrawGrid;
class TImageList;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
class TSaveDialog;
class TToolButton;
class ThsMap;

// The colour column's settings; they outlive the dialog.
extern bool LayerDlgShowColors;   // True at start
extern Integer LayerDlgColorType; // 1 area colour, 2 line colour, 3 sign colour

// "Состав информации на карте": the layers of a map in drawing order, to show or hide, make
// pickable or not, reorder, remove, edit, convert, and load from and save to files. One tool
// window per process, kept when closed; its placement and column widths are stored under
// "\Software\Тальвир\Карта", section "Слои". The form comes from its description (TFMLAYERDLG),
// which binds the handlers below by name.
class TfmLayerDlg : public TForm
{
    DECLARE_CLASS(TfmLayerDlg, TForm)

public:
    explicit TfmLayerDlg(TComponent* owner);

    ThsMap* GetMap() const { return FMap; }
    void SetMap(ThsMap* map) { FMap = map; }
    bool IsModified() const { return FModified; }

    // Shows the map's layers again (one empty disabled row for none) and forgets the changes.
    void RefreshList();
    // The map shown is going: its changes can no longer be applied, and the list it filled is
    // emptied and hidden.
    void ForgetMap();
    // Widens the number column to the widest layer id it shows (never narrows what the user set).
    void FitNumberColumn();
    // Enables the actions for the current row.
    void UpdateActions();
    // Redraws the map's views with the changes made.
    void Apply();
    // Hides what the dialog does not offer; runs once, when the instance is made.
    void PrepareOnce();
    // Gives the keys to the list of layers: shown inside another window, the dialog is not
    // activated by being shown, and the keys would stay where the user opened it from. The
    // control that had them gets them back when the dialog is hidden.
    void FocusList();

    // Handlers bound by the description.
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormResize(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    void dgLayersDrawCell(TObject* sender, Integer col, Integer row, TRect rect, TGridDrawState state);
    void dgLayersClick(TObject* sender);
    void dgLayersDblClick(TObject* sender);
    void dgLayersSelectCell(TObject* sender, Integer col, Integer row, bool& canSelect);
    void dgLayersRowMoved(TObject* sender, Integer fromIndex, Integer toIndex);
    void dgLayersColumnSized(TObject* sender);
    // Names are not edited in the grid: the editor is never allowed, so the two text handlers
    // are never reached.
    void dgLayersShowEditor(TObject* sender, Integer col, Integer row, bool& allowEdit);
    void dgLayersGetEditText(TObject* sender, Integer col, Integer row, AnsiString& value);
    void dgLayersSetEditText(TObject* sender, Integer col, Integer row, const AnsiString& value);
    void siLayerToTopClick(TObject* sender);
    void siLayerUpClick(TObject* sender);
    void siLayerDownClick(TObject* sender);
    void siLayerToBottomClick(TObject* sender);
    void siLayerRemoveClick(TObject* sender);
    void siLayerPropsClick(TObject* sender);
    void siApplyClick(TObject* sender);
    void siCloseClick(TObject* sender);
    void actnConvertExecute(TObject* sender);
    void tbShowColorsClick(TObject* sender);
    void MapColorTypeClick(TObject* sender);
    void miLoadLayerLRClick(TObject* sender);
    void miSaveLayerLRClick(TObject* sender);
    void N5Click(TObject* sender);
    void miSaveAllMapClick(TObject* sender);
    void NothingClick(TObject* sender); // the database and MIF commands, not offered

    // Shown inside another window the dialog is not the root form, whose key preview alone sees
    // the keys first: its own keys are taken here, on their way up from the focused control.
    void CMChildKey(TCMChildKey& message);

private:
    template <typename T> T* Find(const char* name) const;
    void UpdateActionsFor(Integer row);
    bool HasLayers() const;
    Integer CurrentRow() const;
    void Changed(); // the user changed something: Modified, actions
    // Toggles the flag of column col (visible or selectable) of the current row's layer.
    void ToggleCurrentLayerFlag(Integer col);
    void FillImages();

    // Gives the keys back to the control they were taken from by FocusList, when it can take them.
    void ReturnFocus();

    ThsMap* FMap = nullptr; // link; the map tells us when it goes (LayerDlgMapDestroyed)
    // The control the keys were taken from when the dialog was shown inside another window; hiding
    // the list that has the keys leaves them with no control of the window at all.
    HWND FReturnFocus = nullptr;
    bool FModified = false;
    bool FPrepared = false;
    TRxDrawGrid* FGrid = nullptr;
    TImageList* FImages = nullptr;
    TOpenDialog* FOpenDialog = nullptr;
    TSaveDialog* FSaveDialog = nullptr;
    TToolButton* FShowColorsButton = nullptr;
};

// Shows the dialog (made on first use, owned by the application) for map, as a child window of
// parent when one is given. No map raises EhsMapError.
void ShowLayerDlg(ThsMap* map, TWinControl* parent);
// The instance, or nullptr before the first ShowLayerDlg.
TfmLayerDlg* LayerDlg();
// Called by a map that goes (a region switch replaces the region's map): the dialog showing it
// forgets it, so that nothing reads the freed map.
void LayerDlgMapDestroyed(ThsMap* map);
// Frees the instance (shut-down and tests).
void FreeLayerDlg();

// Registers the two dialogs' classes and form descriptions for loading.
void RegisterMapDialogClasses();
void UnregisterMapDialogClasses();
