#pragma once

#include "controls/editors/lookup_data.h"

#include <vector>

struct ComboListMetrics;
class TcxCustomComboBoxListBox;

// The lookup data of the combo box kinds: it makes their list box, sizes the popup to the rows
// to show and snaps a popup the user resizes onto whole rows.
class TcxComboBoxLookupData : public TcxCustomTextEditLookupData
{
    DECLARE_CLASS(TcxComboBoxLookupData, TcxCustomTextEditLookupData)

public:
    using TcxCustomTextEditLookupData::TcxCustomTextEditLookupData;

    TClass GetListBoxClass() override;
    void InitializeList(TWinControl* popup) override;

    // The popup client size for the list of min(DropDownRows, item count) rows within the room
    // given (0: no limit); the widest item also becomes the list's horizontal extent.
    virtual void GetPopupSize(Integer maxHeight, Integer maxWidth, TSize& size);
    // Snaps size, the list client size the user asks for, onto whole rows within maxHeight (0 = no
    // limit). Always accepts.
    virtual bool AdjustPopupResize(TSize& size, Integer maxHeight);
    bool AdjustPopupResize(TSize& size) override { return AdjustPopupResize(size, 0); }
    using TcxCustomTextEditLookupData::GetPopupSize;

    TcxCustomComboBoxListBox* GetComboListBox();

protected:
    // The width a row draws beside its text (a swatch, an image), added to the popup's width and
    // to the list's horizontal extent.
    virtual Integer RowDecorationWidth() { return 0; }

private:
    // The list's metrics; heights is filled and kept alive by the caller.
    ComboListMetrics ListMetrics(TcxCustomComboBoxListBox* listBox, std::vector<Integer>& heights);
};
