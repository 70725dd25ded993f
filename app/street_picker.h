#pragma once

#include "app/picker_form.h"

class TcxBarEditItem;

// The street picker: streets whose name contains the typed text, in one settlement, one region
// or all; the settlement is fixed through the settlement picker.
class TfmStreetSelectDlg : public TfmLookupPicker
{
    DECLARE_CLASS(TfmStreetSelectDlg, TfmLookupPicker)

public:
    explicit TfmStreetSelectDlg(TComponent* owner) : TfmLookupPicker(owner) {}

    // Fixes the settlement shown and searched in (its name in the field, its code the filter).
    void PresetSettlement(Integer settlementCode, const AnsiString& name);
    void PresetStreetName(const AnsiString& name);
    // The street of the selected row; false when none is listed.
    bool ReadChoice(Integer& regionCode, Integer& settlementCode, AnsiString& streetName, Integer& streetCode) const;
    void RunSearch() override;

    // The search's settlement filter: at most one code.
    TIntegerList SettlementCodes;

    // Handlers bound by the description.
    void FormCreate(TObject* sender);
    void FormActivate(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    void bcRegionChange(TObject* sender);
    void beCurChange(TObject* sender);
    void ceSettlementPropertiesButtonClick(TObject* sender, Integer buttonIndex);
    void dgStreetsDrawCell(TObject* sender, Integer col, Integer row, TRect rect, TGridDrawState state);
    void dgStreetsDblClick(TObject* sender);
    void dgStreetsCheckButton(TObject* sender, Integer col, Integer row, bool& enabled);
    void Panel3Resize(TObject* sender);

protected:
    TLookupList* PickerList() const override;
    TRxDrawGrid* Grid() const override;
    TdxBarEdit* TextField() const override;
    Integer StretchedColumn() const override { return 0; }

private:
    TcxBarEditItem* SettlementField() const;
    void DrawHeaderCell(Integer col, const TRect& rect);
};

// Lets the user choose a street. A street code other than -2 presets that street with its
// settlement and region; else a settlement code other than -2 presets the settlement and its
// region; else a region code other than -2 presets the region. True when a street was chosen;
// the four variables then describe it. The street list shows again what it showed before.
bool SelectStreet(Integer& regionCode, Integer& settlementCode, const AnsiString& colorSchemeName,
                  AnsiString& streetName, Integer& streetCode);
