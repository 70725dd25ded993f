// The image combo box's list (rows with images and wrapped descriptions) and its lookup data.
#include "controls/editors/image_combo_box_list_box.h"

#include "controls/editors/combo_box_popup_size.h"
#include "controls/editors/image_combo_box.h"
#include "controls/editors/image_combo_box_layout.h"
#include "platform/forms/canvas.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/system_metrics.h"

#include <algorithm>

// Measures and draws the rows of the popup list and supplies the descriptions and the current item
// behind them. Both classes reach the items through the edit's active properties. When the popup
// is sized, GetPopupSize calls GetRowsHeight, which settles the wrapping width in FTextWidth;
// GetItemHeight and GetItemWidth then work from it. A changed width makes the list window anew, so
// that MeasureItem is asked for the heights again. Drawing has to use the same margins and text
// flags as measuring, or descriptions would be cut off.
template <> void ClassDescription<TcxImageComboBoxListBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxImageComboBoxListBox)

template <> void ClassDescription<TcxImageComboBoxLookupData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxImageComboBoxLookupData)

TcxCustomImageComboBox* TcxImageComboBoxListBox::ImageComboBox()
{
    // The result is null when the list belongs to another kind of edit, so callers test it before
    // use.
    return dynamic_cast<TcxCustomImageComboBox*>(GetEdit());
}

TcxCustomImageComboBoxProperties* TcxImageComboBoxListBox::ImageProperties()
{
    TcxCustomImageComboBox* edit = ImageComboBox();
    return edit != nullptr ? edit->GetActiveImageProperties() : nullptr;
}

TSize TcxImageComboBoxListBox::ListImageSize()
{
    TcxCustomImageComboBoxProperties* properties = ImageProperties();
    return ImageComboImageSize(properties != nullptr ? properties->GetListImages() : nullptr);
}

Integer TcxImageComboBoxListBox::GetMaxItemWidth()
{
    const TSize imageSize = ListImageSize();
    // The canvas must carry the list's font before any text is measured, or the widths would
    // belong to another font.
    GetCanvas()->SetFont(GetFont());
    Integer width = 0;
    const Integer count = GetItems()->Count();
    for (Integer i = 0; i < count; ++i) {
        AnsiString text;
        GetItemText(i, text);
        width = std::max(width, ImageComboItemWidth(GetCanvas(), text, imageSize));
    }
    TcxCustomImageComboBoxProperties* properties = ImageProperties();
    // The scroll bar takes room beside the rows: 12 items in 8 drop-down rows add its width, 8
    // items do not.
    if (properties != nullptr && count > properties->GetDropDownRows())
        width += GetSystemMetrics(SM_CXVSCROLL);
    return width;
}

Integer TcxImageComboBoxListBox::RowsHeight(Integer rowCount)
{
    // The call names the base class on purpose: the virtual GetHeight leads back to GetRowsHeight
    // and would never end.
    return TcxComboBoxListBox::GetHeight(rowCount);
}

Integer TcxImageComboBoxListBox::GetHeight(Integer rowCount)
{
    return GetRowsHeight(rowCount, 0);
}

Integer TcxImageComboBoxListBox::GetRowsHeight(Integer rowCount, Integer maxHeight)
{
    TcxCustomImageComboBoxProperties* properties = ImageProperties();
    const bool moreItems = GetItems()->Count() > rowCount;
    // The old width is kept to tell at the end whether the rows must be measured again.
    const Integer previousTextWidth = FTextWidth;
    FHasVScrollBar = moreItems;
    // Zero stands for single-line rows, so leaving MultiLineText also counts as a change of width
    // below.
    FTextWidth = 0;
    Integer height = 0;
    if (properties == nullptr || !properties->GetMultiLineText()) {
        height = RowsHeight(rowCount);
    } else {
        // Wrapped rows are as wide as the popup, which takes the editor's width.
        TcxCustomImageComboBox* edit = ImageComboBox();
        const TRect extent = edit->GetPopupWindow()->GetEditViewInfo()->ClientExtent();
        // This first try assumes no scroll bar: an editor 200 wide with extents of 1 on each side
        // gives 198.
        FTextWidth = edit->GetWidth() - extent.Left - extent.Right;
        height = RowsHeight(rowCount);
        // Whether the rows pass maxHeight is known only after the first measurement. If a bar is
        // needed, the text loses its width (198 less a bar of 17 leaves 181) and the height is
        // taken again, as narrower text may wrap onto more lines.
        if (moreItems || (maxHeight > 0 && height > maxHeight)) {
            FHasVScrollBar = true;
            FTextWidth -= GetSystemMetrics(SM_CXVSCROLL);
            height = RowsHeight(rowCount);
        }
    }
    // Making the window anew is costly, so it happens only when the wrapping width really changed.
    if (FTextWidth != previousTextWidth)
        RecalcItemHeights();
    return height;
}

Integer TcxImageComboBoxListBox::GetItemHeight(Integer index)
{
    TcxCustomImageComboBoxProperties* properties = ImageProperties();
    const TSize imageSize = ListImageSize();
    AnsiString text;
    // An index outside the items leaves the text empty, and the row still gets a usable height.
    if (index >= 0 && index < GetItems()->Count())
        GetItemText(index, text);
    GetCanvas()->SetFont(GetFont());
    const bool multiLine = properties != nullptr && properties->GetMultiLineText();
    // While FTextWidth is 0 the wrapping width comes out negative, and the row is measured as a
    // single line even with MultiLineText.
    return ImageComboItemHeight(GetCanvas(), text, ImageComboItemTextWidth(FTextWidth, imageSize), imageSize,
                                multiLine);
}

Integer TcxImageComboBoxListBox::GetItemWidth(Integer index)
{
    TcxCustomImageComboBoxProperties* properties = ImageProperties();
    // The padding is taken off so that, with it added back, a wrapped row is exactly FTextWidth
    // wide.
    if (properties != nullptr && properties->GetMultiLineText() && FTextWidth > 0)
        return FTextWidth - kComboItemTextPadding;
    AnsiString text;
    if (index >= 0 && index < GetItems()->Count())
        GetItemText(index, text);
    GetCanvas()->SetFont(GetFont());
    return ImageComboItemWidth(GetCanvas(), text, ListImageSize()) - kComboItemTextPadding;
}

void TcxImageComboBoxListBox::MeasureItem(Integer index, Integer& height)
{
    height = GetItemHeight(index);
}

void TcxImageComboBoxListBox::RecalcItemHeights()
{
    // Windows asks for the height of each row only in this style, and does so as the rows are
    // added. Without a window there is nothing to redo, as the heights are asked for when it is
    // made.
    SetStyle(lbOwnerDrawVariable);
    if (HandleAllocated())
        RecreateWindow();
}

void TcxImageComboBoxListBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state)
{
    // A custom drawing handler that reports the row as done replaces everything below, the
    // background included.
    if (DoCustomDrawItem(index, rect, state))
        return;
    TCanvas* canvas = GetCanvas();
    // The background is filled before the index is tested, so a row without an item is still
    // painted.
    canvas->FillRect(rect);
    TcxCustomImageComboBoxProperties* properties = ImageProperties();
    if (properties == nullptr || index < 0 || index >= properties->GetItems()->Count())
        return;
    const TcxImageComboBoxItem* item = properties->GetItems()->GetItem(index);
    const bool rightToLeft = UseRightToLeftAlignment();
    TRect textRect = rect;
    if (rightToLeft)
        textRect.Right -= 2;
    else
        textRect.Left += 2;
    if (TCustomImageList* images = properties->GetListImages()) {
        // This column and the 2 pixels taken above add up to what ImageComboItemTextWidth
        // subtracts: a row 181 wide with 16 pixel images leaves 181 - 2 - 20 = 159 for the text.
        // Change both together, or the text will wrap differently than it was measured.
        const Integer columnWidth = images->GetWidth() + 4;
        TRect imageRect = textRect;
        if (properties->GetImageAlign() == iaLeft) {
            imageRect.Right = imageRect.Left + columnWidth;
            textRect.Left = imageRect.Right;
        } else {
            imageRect.Left = imageRect.Right - columnWidth;
            textRect.Right = imageRect.Left;
        }
        const Integer imageIndex = item->GetImageIndex();
        // An index without an image leaves the column blank, and the descriptions stay aligned.
        if (imageIndex >= 0 && imageIndex < images->GetCount())
            images->Draw(canvas, imageRect.Left + 1,
                         imageRect.Top + (imageRect.Height() - images->GetHeight()) / 2, imageIndex, GetEnabled());
    }
    const AnsiString& text = item->GetDescription();
    // The clear brush lets the text lie over the fill made above; the solid style is put back at
    // the end for later fills.
    canvas->GetBrush()->SetStyle(bsClear);
    // The wrapping flags are the ones ImageComboItemHeight measures with, apart from DT_CALCRECT.
    const UINT format = properties->GetMultiLineText() ? DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX
                                                        : DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // One of the 2 pixels added to the measured height goes above the text.
    if (properties->GetMultiLineText())
        textRect.Top += 1;
    DrawText(canvas->GetHandle(), text.c_str(), int(text.size()), &textRect, UINT(DrawTextBiDiModeFlags(format)));
    canvas->GetBrush()->SetStyle(bsSolid);
}

TcxCustomImageComboBox* TcxImageComboBoxLookupData::ImageComboBox() const
{
    return dynamic_cast<TcxCustomImageComboBox*>(GetEdit());
}

TClass TcxImageComboBoxLookupData::GetListBoxClass()
{
    return ClassOf<TcxImageComboBoxListBox>();
}

void TcxImageComboBoxLookupData::GetItem(Integer index, AnsiString& text)
{
    // The text is cleared first, so a caller gets an empty string, not an old one, when there is
    // no item.
    text.clear();
    TcxCustomImageComboBox* edit = ImageComboBox();
    if (edit == nullptr)
        return;
    TcxImageComboBoxItems* items = edit->GetActiveImageProperties()->GetItems();
    if (index >= 0 && index < items->Count())
        text = items->GetItem(index)->GetDescription();
}

void TcxImageComboBoxLookupData::GetPopupSize(Integer maxHeight, Integer maxWidth, TSize& size)
{
    // The rows are measured at the width they will wrap in before the popup is sized from them.
    if (auto* listBox = dynamic_cast<TcxImageComboBoxListBox*>(GetListBox()))
        listBox->GetRowsHeight(std::min(GetEditOwner()->GetLookupListRowCount(), GetItemCount()), maxHeight);
    // The base comes second because the measurement above, made for its effect on the list, sets
    // the wrapping width. Its row count is capped by the items: 3 items with 8 rows allowed are
    // measured as 3, so no scroll bar is reserved for missing rows.
    TcxComboBoxLookupData::GetPopupSize(maxHeight, maxWidth, size);
}

Integer TcxImageComboBoxLookupData::GetItemCount()
{
    TcxCustomImageComboBox* edit = ImageComboBox();
    return edit != nullptr ? edit->GetActiveImageProperties()->GetItems()->Count() : 0;
}

bool TcxImageComboBoxLookupData::IsLookupText(const AnsiString& text)
{
    TcxCustomImageComboBox* edit = ImageComboBox();
    return edit != nullptr && edit->GetActiveImageProperties()->IsLookupItem(text);
}

void TcxImageComboBoxLookupData::SyncListWithText()
{
    TcxCustomImageComboBox* edit = ImageComboBox();
    // While an editing check runs, the selection stays where it is instead of being moved back to
    // the stored edit value.
    if (edit == nullptr || GetEditOwner()->IsEditingCheckRunning())
        return;
    TcxCustomImageComboBoxProperties* properties = edit->GetActiveImageProperties();
    const TcxImageComboBoxItem* item = properties->FindItemByValue(edit->GetEditValue());
    // When no item is found, -1 is selected; the edit then reads Null as its current item value.
    SelectItem(item != nullptr ? item->Index() : -1);
}
