/*
 * Lets the user pick a settlement from the shared settlement list, narrowed by region and typed
 * text. A change of either runs the search again, which makes the matches the list's subset; the
 * grid then draws from that list, and the choice is read from it by row number. Because the list
 * is shared, SelectSettlement holds a guard that puts its earlier subset back once the dialog is
 * done.
 */
#include "app/settlement_picker.h"

#include "app/dialog_strings.h"
#include "app/form_parts.h"
#include "app/picker_support.h"
#include "controls/bars/bar_item_kinds.h"
#include "directory/lookup_lists.h"
#include "directory/region_data.h"
#include "directory/text_match.h"
#include "platform/forms/application.h"
#include "utilctl/rx_draw_grid.h"

#include <memory>

namespace
{
// The const_cast lets the const accessors use the same part lookup, which takes a form that is not
// const.
TdxBarEdit* SettlementNameField(const TfmSettlementSelectDlg* form)
{
    return FormPart<TdxBarEdit>(const_cast<TfmSettlementSelectDlg*>(form), "beSettlement");
}
} // namespace

TLookupList* TfmSettlementSelectDlg::PickerList() const
{
    return SettlementList();
}

TdxBarEdit* TfmSettlementSelectDlg::TextField() const
{
    return SettlementNameField(this);
}

TRxDrawGrid* TfmSettlementSelectDlg::Grid() const
{
    return FormPart<TRxDrawGrid>(const_cast<TfmSettlementSelectDlg*>(this), "dgSettlement");
}

void TfmSettlementSelectDlg::RunSearch()
{
    TIndexArray found;
    // The text and the region filter apply together, and the text may match anywhere in the name.
    SettlementList()->Search(SettlementNameField(this)->GetText(), /*returnCodes=*/false, found, &RegionCodes, kMatchContains);
    ShowPickerList(found);
}

void TfmSettlementSelectDlg::PresetName(const AnsiString& name)
{
    SettlementNameField(this)->SetText(name);
    RunSearch();
}

bool TfmSettlementSelectDlg::ReadChoice(Integer& regionCode, Integer& settlementCode, AnsiString& name) const
{
    // Grid row 0 is the header, so grid row 1 is record 0. With an empty list row 1 still exists,
    // and the count check turns it down, leaving the caller's variables untouched.
    const Integer row = Grid()->GetRow() - 1;
    if (row < 0 || row >= SettlementList()->GetCount())
        return false;
    TSettlementRecord record;
    SettlementList()->GetSettlement(row, record);
    regionCode = record.RegionCode();
    settlementCode = record.Code();
    name = AnsiString(record.Name());
    return true;
}

void TfmSettlementSelectDlg::FormActivate(TObject*)
{
    // One row for the header plus one per settlement, but at least 2, so that an empty list keeps
    // a row for the empty-list cell.
    Grid()->SetRowCount(std::max<Integer>(SettlementList()->GetCount() + 1, 2));
    // The ribbon has its height only once the window is shown: the grid goes below it now.
    FormResize(nullptr);
    FocusListOnce();
}

void TfmSettlementSelectDlg::cbRegionChange(TObject*)
{
    TakeChosenRegion();
    RunSearch();
}

void TfmSettlementSelectDlg::eNameChange(TObject*)
{
    TdxBarEdit* field = SettlementNameField(this);
    // RunSearch reads the field's stored text, so the text being edited is stored before the
    // search.
    field->SetText(field->GetCurText());
    RunSearch();
}

void TfmSettlementSelectDlg::dgSettlementDrawCell(TObject*, Integer, Integer row, TRect rect, TGridDrawState state)
{
    TRxDrawGrid* grid = Grid();
    if (row == 0) {
        grid->DrawCellText(rect, AnsiString(SSettlementColumn), 0);
        return;
    }
    // This must come before the record is fetched, since the row drawn for an empty list has no
    // record behind it.
    if (SettlementList()->GetCount() == 0) {
        DrawEmptyPickerCell(grid, rect);
        return;
    }
    TSettlementRecord record;
    SettlementList()->GetSettlement(row - 1, record);
    DrawPickerCell(grid, rect, state, AnsiString(record.Name()));
}

void TfmSettlementSelectDlg::dgSettlementDblClick(TObject*)
{
    ConfirmIfPossible();
}

template <> void ClassDescription<TfmSettlementSelectDlg>::Describe(TClassTables& t)
{
    t.Method("FormActivate", &TfmSettlementSelectDlg::FormActivate);
    t.Method("cbRegionChange", &TfmSettlementSelectDlg::cbRegionChange);
    t.Method("eNameChange", &TfmSettlementSelectDlg::eNameChange);
    t.Method("dgSettlementDrawCell", &TfmSettlementSelectDlg::dgSettlementDrawCell);
    t.Method("dgSettlementDblClick", &TfmSettlementSelectDlg::dgSettlementDblClick);
    t.Method("dgSettlementCheckButton", &TfmSettlementSelectDlg::dgSettlementCheckButton);
}
IMPLEMENT_CLASS(TfmSettlementSelectDlg)

bool SelectSettlement(Integer& regionCode, Integer& settlementCode, const AnsiString& colorSchemeName,
                      AnsiString& name)
{
    if (SettlementList() == nullptr)
        return false;
    // Declared before the picker, the guard is destroyed after it, on each return below.
    // ReadChoice therefore still sees the filtered subset its row number refers to.
    LookupSubsetGuard restoreSubset(SettlementList());
    std::unique_ptr<TfmSettlementSelectDlg> picker(CreateForm<TfmSettlementSelectDlg>(Application()));
    picker->SetColorScheme(colorSchemeName);
    // Region code 0 is a valid start; a negative code leaves the region as the form has it, and no
    // search runs for it here.
    if (regionCode >= 0) {
        picker->PresetRegion(regionCode);
        picker->RunSearch();
    }
    // The list follows the text shown in the field, so a given name filters it too.
    if (!name.empty())
        picker->PresetName(name);
    if (picker->ShowModal() != mrOk)
        return false;
    return picker->ReadChoice(regionCode, settlementCode, name);
}
