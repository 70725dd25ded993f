/*
 * Lets the user pick a street from the shared street list, narrowed by region, settlement and
 * typed text. Handlers change a filter first and then call RunSearch, which makes the matches the
 * list's subset that the grid draws and the choice is read from. The settlement comes from the
 * nested settlement picker, and its shown name and filter code must change together. Sorting by
 * name swaps between two orders while the selected street is followed by its code. SelectStreet
 * presets the filters, searches once and restores the street list's earlier subset at the end.
 */
#include "app/street_picker.h"

#include "app/dialog_strings.h"
#include "app/form_parts.h"
#include "app/picker_support.h"
#include "app/settlement_picker.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/editors/edit_properties.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/ribbon.h"
#include "directory/lookup_lists.h"
#include "directory/region_data.h"
#include "directory/text_match.h"
#include "platform/forms/application.h"
#include "platform/forms/shortcuts.h"
#include "platform/user/virtual_keys.h"
#include "utilctl/rx_draw_grid.h"

#include <algorithm>
#include <memory>

namespace
{
// Column 0 shows the settlement, column 1 the street's name; only the latter sorts on a header
// click.
constexpr Integer kStreetNameColumn = 1;
constexpr Integer kStreetSettlementColumnWidth = 285;
constexpr Integer kStreetNameColumnWidth = 214;
constexpr Byte kStreetsByName = 3;
constexpr Byte kStreetsByNameDescending = 4;
constexpr Integer kChooseSettlementButtonIndex = 0;
constexpr Integer kClearSettlementButtonIndex = 1;

TdxBarEdit* StreetField(const TfmStreetSelectDlg* form)
{
    return FormPart<TdxBarEdit>(const_cast<TfmStreetSelectDlg*>(form), "beStreet");
}

AnsiString SettlementNameOfCode(Integer code)
{
    TSettlementRecord record;
    SettlementList()->FindByCode(code, record);
    return AnsiString(record.Name());
}
} // namespace

// The base class's set-up runs first, then the settings added here.
void TfmStreetSelectDlg::FormCreate(TObject* sender)
{
    TfmLookupPicker::FormCreate(sender);
    // What the description cannot say: the editor settings of a bar item publish neither their
    // events nor the read-only flag, and the grid no column widths.
    TcxCustomEditProperties* settlement = SettlementField()->GetProperties();
    // Typing into the settlement field would change the shown name but not the code that filters,
    // so the field changes only through its buttons and the code here.
    settlement->SetReadOnly(true);
    settlement->OnButtonClick = TcxEditButtonClickEvent(this, &TfmStreetSelectDlg::ceSettlementPropertiesButtonClick);
    Grid()->SetColWidths(0, kStreetSettlementColumnWidth);
    Grid()->SetColWidths(1, kStreetNameColumnWidth);
}

TLookupList* TfmStreetSelectDlg::PickerList() const
{
    return StreetList();
}

TRxDrawGrid* TfmStreetSelectDlg::Grid() const
{
    return FormPart<TRxDrawGrid>(const_cast<TfmStreetSelectDlg*>(this), "dgStreets");
}

TdxBarEdit* TfmStreetSelectDlg::TextField() const
{
    return StreetField(this);
}

TcxBarEditItem* TfmStreetSelectDlg::SettlementField() const
{
    return FormPart<TcxBarEditItem>(const_cast<TfmStreetSelectDlg*>(this), "beSettlement");
}

void TfmStreetSelectDlg::RunSearch()
{
    TIndexArray found;
    // Both code lists go into the search along with the text, so a settlement filter works within
    // the region filter.
    StreetList()->Search(StreetField(this)->GetText(), /*returnCodes=*/false, found, &SettlementCodes, &RegionCodes,
                         kMatchContains);
    // The search answers in record order, which is the order by name; a subset is shown as given,
    // so the descending order is made here.
    if (StreetList()->GetSortKind() == kStreetsByNameDescending)
        std::reverse(found.begin(), found.end());
    ShowPickerList(found);
}

// Clearing before adding keeps the filter at one code. No search runs here, so the caller presets
// all it needs and then calls RunSearch once.
void TfmStreetSelectDlg::PresetSettlement(Integer settlementCode, const AnsiString& name)
{
    SetEditItemValue(SettlementField(), Variant(name));
    SettlementCodes.Clear();
    SettlementCodes.Add(settlementCode);
}

void TfmStreetSelectDlg::PresetStreetName(const AnsiString& name)
{
    StreetField(this)->SetText(name);
}

bool TfmStreetSelectDlg::ReadChoice(Integer& regionCode, Integer& settlementCode, AnsiString& streetName,
                                    Integer& streetCode) const
{
    // Row 0 is the header, so the record index is one less than the grid row. A row without a
    // record returns false before any of the four variables is written.
    const Integer row = Grid()->GetRow() - 1;
    if (row < 0 || row >= StreetList()->GetCount())
        return false;
    TStreetRecord record;
    StreetList()->GetStreet(row, record);
    regionCode = record.RegionCode();
    settlementCode = record.SettlementCode();
    streetCode = record.Code();
    streetName = AnsiString(record.Name());
    return true;
}

void TfmStreetSelectDlg::FormActivate(TObject*)
{
    // The ribbon has its height only once the window is shown: the grid goes below it now.
    FormResize(nullptr);
    FocusListOnce();
}

void TfmStreetSelectDlg::FormKeyDown(TObject* sender, Word& key, TShiftState shift)
{
    // Keys typed in the street field go to the shared field handler and stop there. Elsewhere
    // Enter confirms, but only without modifier keys.
    if (sender == StreetField(this)) {
        FieldKeyDown(sender, key, shift);
        return;
    }
    if (key == VK_RETURN && IsPlainKey(shift))
        ConfirmIfPossible();
}

void TfmStreetSelectDlg::bcRegionChange(TObject*)
{
    TakeChosenRegion();
    // The fixed settlement may lie outside the newly chosen region, so its name and code are
    // dropped before the search; otherwise the two filters could exclude every street.
    SetEditItemValue(SettlementField(), Variant(AnsiString()));
    SettlementCodes.Clear();
    RunSearch();
}

void TfmStreetSelectDlg::beCurChange(TObject*)
{
    TdxBarEdit* field = StreetField(this);
    // RunSearch reads the stored text, so the text being edited is stored first.
    field->SetText(field->GetCurText());
    RunSearch();
}

void TfmStreetSelectDlg::ceSettlementPropertiesButtonClick(TObject*, Integer buttonIndex)
{
    // Clearing the settlement keeps the region filter, so the search widens to the chosen region,
    // or to all when none is chosen.
    if (buttonIndex == kClearSettlementButtonIndex) {
        SetEditItemValue(SettlementField(), Variant(AnsiString()));
        SettlementCodes.Clear();
        RunSearch();
        return;
    }
    if (buttonIndex != kChooseSettlementButtonIndex)
        return;
    Integer regionCode = ChosenRegionCode(RegionCombo());
    Integer settlementCode = kNotFoundCode;
    AnsiString name;
    // With a settlement already fixed, its name is handed over as the nested picker's starting
    // text, so that picker opens filtered to it. Otherwise the name stays empty and only the
    // region narrows its list.
    if (SettlementCodes.HasItems()) {
        settlementCode = SettlementCodes.First();
        name = VarToStr(SettlementField()->GetEditValue());
    }
    const bool chosen = SelectSettlement(regionCode, settlementCode, Ribbon()->GetColorSchemeName(), name);
    // The keys were the settlement picker's: they come back to the list, so that a street's name
    // typed next filters it, chosen or not.
    FocusList();
    // On cancel the filters and the shown settlement stay as they were, and no new search is
    // needed.
    if (!chosen)
        return;
    // The region follows the chosen settlement, which may lie in another region than the one the
    // combo showed; keeping the old one would set the two filters against each other.
    PresetRegion(regionCode);
    PresetSettlement(settlementCode, name);
    RunSearch();
}

void TfmStreetSelectDlg::DrawHeaderCell(Integer col, const TRect& rect)
{
    TRxDrawGrid* grid = Grid();
    if (col == 0) {
        grid->DrawCellText(rect, AnsiString(SSettlementColumn), 0);
        return;
    }
    grid->DrawCellText(rect, AnsiString(SStreetNameColumn), 0);
    const Byte kind = StreetList()->GetSortKind();
    // Image 0 points up for ascending, image 1 down for descending. Under another sort kind the
    // header carries no arrow.
    if (kind == kStreetsByName || kind == kStreetsByNameDescending)
        DrawSortArrow(grid, rect, kind == kStreetsByName ? 0 : 1);
}

void TfmStreetSelectDlg::dgStreetsDrawCell(TObject*, Integer col, Integer row, TRect rect, TGridDrawState state)
{
    if (row == 0) {
        DrawHeaderCell(col, rect);
        return;
    }
    // An empty list still has a row to draw but no record for it, so this check comes before
    // GetStreet.
    if (StreetList()->GetCount() == 0) {
        DrawEmptyPickerCell(Grid(), rect);
        return;
    }
    TStreetRecord record;
    StreetList()->GetStreet(row - 1, record);
    // A street record holds only its settlement's code, so the name for column 0 is looked up in
    // the settlement list for each cell drawn.
    DrawPickerCell(Grid(), rect, state,
                   col == 0 ? SettlementNameOfCode(record.SettlementCode()) : AnsiString(record.Name()));
}

void TfmStreetSelectDlg::dgStreetsDblClick(TObject*)
{
    ConfirmIfPossible();
}

void TfmStreetSelectDlg::dgStreetsCheckButton(TObject*, Integer col, Integer, bool&)
{
    if (col == kStreetNameColumn) {
        // The selected street's code is taken before the sort, because afterwards the same row can
        // hold another street. With nothing selected, the code remembered earlier stays in use.
        const Integer selected = SelectedRecordIndex(StreetList(), Grid());
        if (selected >= 0)
            SelectedCode = StreetList()->CodeAt(Cardinal(selected));
        // Kind 3 turns into 4, and 4 or another kind turns into 3, so the first click from a
        // different order sorts ascending.
        StreetList()->SetSortKind(StreetList()->GetSortKind() == kStreetsByName ? kStreetsByNameDescending : kStreetsByName);
        SelectRowOfCode(StreetList(), Grid(), SelectedCode);
    }
    Grid()->Invalidate();
}

void TfmStreetSelectDlg::Panel3Resize(TObject*)
{
    StretchColumn();
}

// The names registered here are those the form's description uses to bind its events, so renaming
// a handler means changing its string and the description together.
template <> void ClassDescription<TfmStreetSelectDlg>::Describe(TClassTables& t)
{
    t.Method("FormCreate", &TfmStreetSelectDlg::FormCreate);
    t.Method("FormActivate", &TfmStreetSelectDlg::FormActivate);
    t.Method("FormKeyDown", &TfmStreetSelectDlg::FormKeyDown);
    t.Method("bcRegionChange", &TfmStreetSelectDlg::bcRegionChange);
    t.Method("beCurChange", &TfmStreetSelectDlg::beCurChange);
    t.Method("ceSettlementPropertiesButtonClick", &TfmStreetSelectDlg::ceSettlementPropertiesButtonClick);
    t.Method("dgStreetsDrawCell", &TfmStreetSelectDlg::dgStreetsDrawCell);
    t.Method("dgStreetsDblClick", &TfmStreetSelectDlg::dgStreetsDblClick);
    t.Method("dgStreetsCheckButton", &TfmStreetSelectDlg::dgStreetsCheckButton);
    t.Method("Panel3Resize", &TfmStreetSelectDlg::Panel3Resize);
}
IMPLEMENT_CLASS(TfmStreetSelectDlg)

namespace
{
// What the given codes preset: the street with its settlement and region, else the settlement
// and its region, else the region. A code the lists do not hold presets nothing of its own and
// leaves the choice to the next code.
void PresetStreetPicker(TfmStreetSelectDlg& picker, Integer regionCode, Integer settlementCode,
                        const AnsiString& streetName, Integer streetCode)
{
    TStreetRecord street;
    // A street that is found decides everything: region, settlement and name come from its record,
    // and the other arguments are ignored, even a different streetName.
    if (streetCode != kNotFoundCode && StreetList()->TryFindByCode(streetCode, &street)) {
        picker.PresetRegion(street.RegionCode());
        picker.PresetSettlement(street.SettlementCode(), SettlementNameOfCode(street.SettlementCode()));
        picker.PresetStreetName(AnsiString(street.Name()));
        return;
    }
    TSettlementRecord settlement;
    // The region is taken from the settlement's record and not from regionCode, so the two filters
    // agree. If the code is not in the list, regionCode gets its turn.
    if (settlementCode != kNotFoundCode && SettlementList()->TryFindByCode(settlementCode, &settlement)) {
        picker.PresetRegion(settlement.RegionCode());
        picker.PresetSettlement(settlementCode, AnsiString(settlement.Name()));
    } else if (regionCode != kNotFoundCode) {
        picker.PresetRegion(regionCode);
    }
    // Reached when no street was found by code. Region 2 with the name "Oak" and both other codes
    // -2 thus presets region 2 and the text "Oak".
    if (!streetName.empty())
        picker.PresetStreetName(streetName);
}
} // namespace

bool SelectStreet(Integer& regionCode, Integer& settlementCode, const AnsiString& colorSchemeName,
                  AnsiString& streetName, Integer& streetCode)
{
    // Both lists are needed, since the grid draws settlement names beside the streets.
    if (StreetList() == nullptr || SettlementList() == nullptr)
        return false;
    // The guard outlives the picker and the ReadChoice call below, so the row is resolved in the
    // filtered list before the earlier subset returns. The nested settlement picker guards its own
    // list.
    LookupSubsetGuard restoreSubset(StreetList());
    std::unique_ptr<TfmStreetSelectDlg> picker(CreateForm<TfmStreetSelectDlg>(Application()));
    picker->SetColorScheme(colorSchemeName);
    PresetStreetPicker(*picker, regionCode, settlementCode, streetName, streetCode);
    // The presets only set filters and text, so this one search applies them together before the
    // window opens.
    picker->RunSearch();
    if (picker->ShowModal() != mrOk)
        return false;
    return picker->ReadChoice(regionCode, settlementCode, streetName, streetCode);
}
