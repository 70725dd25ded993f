#pragma once

#include "controls/editors/combo_box_list_box.h"
#include "controls/editors/combo_box_lookup_data.h"

class TcxCustomImageComboBox;
class TcxCustomImageComboBoxProperties;

// The list of an image combo box: each row shows an item's image (from LargeImages, else Images)
// and its description, wrapped over several lines with MultiLineText. Wrapped rows are measured
// at the width the popup will have, less the scroll bar when one is needed.
class TcxImageComboBoxListBox : public TcxComboBoxListBox
{
    DECLARE_CLASS(TcxImageComboBoxListBox, TcxComboBoxListBox)

public:
    using TcxComboBoxListBox::TcxComboBoxListBox;

    // The widest row unwrapped, with the scroll bar when there are more items than rows.
    virtual Integer GetMaxItemWidth();
    Integer GetHeight(Integer rowCount) override;
    // The height of the first rowCount rows. With MultiLineText the rows wrap at the popup's
    // client width, less the scroll bar when more items follow or the rows pass maxHeight (0: no
    // limit); the rows are measured again when that width changes.
    Integer GetRowsHeight(Integer rowCount, Integer maxHeight);
    Integer GetItemHeight(Integer index) override;
    // A row's content without the list's text padding: the image column and the description, or
    // the wrapping width when descriptions wrap (so that no row scrolls sideways).
    Integer GetItemWidth(Integer index) override;
    // Measures the rows again: the window is made anew, which asks every row's height.
    void RecalcItemHeights() override;

    // The width descriptions wrap in (0: single-line rows).
    Integer GetTextWidth() const { return FTextWidth; }
    bool HasVScrollBar() const { return FHasVScrollBar; }

protected:
    void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
    void MeasureItem(Integer index, Integer& height) override;

private:
    TcxCustomImageComboBox* ImageComboBox();
    TcxCustomImageComboBoxProperties* ImageProperties();
    TSize ListImageSize();
    Integer RowsHeight(Integer rowCount);

    Integer FTextWidth = 0;
    bool FHasVScrollBar = false;
};

// The lookup data of an image combo box: its items are the descriptions, and the current item
// follows the item whose value is the edit value.
class TcxImageComboBoxLookupData : public TcxComboBoxLookupData
{
    DECLARE_CLASS(TcxImageComboBoxLookupData, TcxComboBoxLookupData)

public:
    using TcxComboBoxLookupData::TcxComboBoxLookupData;

    TClass GetListBoxClass() override;
    void GetPopupSize(Integer maxHeight, Integer maxWidth, TSize& size) override;
    using TcxComboBoxLookupData::GetPopupSize;
    void GetItem(Integer index, AnsiString& text) override;
    Integer GetItemCount() override;
    bool IsLookupText(const AnsiString& text) override;
    void SyncListWithText() override;

private:
    TcxCustomImageComboBox* ImageComboBox() const;
};
