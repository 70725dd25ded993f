#pragma once

#include "app/picker_form.h"

// The settlement picker: settlements whose name contains the typed text, in one region or in all.
class TfmSettlementSelectDlg : public TfmLookupPicker
{
    DECLARE_CLASS(TfmSettlementSelectDlg, TfmLookupPicker)

public:
    explicit TfmSettlementSelectDlg(TComponent* owner) : TfmLookupPicker(owner) {}

    // Puts a name into the text field and searches with it.
    void PresetName(const AnsiString& name);
    // The settlement of the selected row; false when none is listed.
    bool ReadChoice(Integer& regionCode, Integer& settlementCode, AnsiString& name) const;
    void RunSearch() override;

    // Handlers bound by the description.
    void FormActivate(TObject* sender);
    void cbRegionChange(TObject* sender);
    void eNameChange(TObject* sender);
    void dgSettlementDrawCell(TObject* sender, Integer col, Integer row, TRect rect, TGridDrawState state);
    void dgSettlementDblClick(TObject* sender);
    // The header is no button here.
    void dgSettlementCheckButton(TObject*, Integer, Integer, bool&) {}

protected:
    TLookupList* PickerList() const override;
    TRxDrawGrid* Grid() const override;
    TdxBarEdit* TextField() const override;
    Integer StretchedColumn() const override { return -1; }
};

// Lets the user choose a settlement, starting in a region when regionCode is 0 or more and with
// the name's text typed. True when a settlement was chosen; the three variables then describe
// it. The settlement list shows again what it showed before, whatever happens.
bool SelectSettlement(Integer& regionCode, Integer& settlementCode, const AnsiString& colorSchemeName,
                      AnsiString& name);
