#pragma once

#include "controls/editors/combo_box_view_data.h"
#include "controls/editors/image_combo_box_properties.h"

// The painting of an image combo box: the item's image beside (or, without descriptions,
// instead of) its description.
class TcxImageComboBoxViewInfo : public TcxCustomTextEditViewInfo
{
    DECLARE_CLASS(TcxImageComboBoxViewInfo, TcxCustomTextEditViewInfo)

public:
    void Assign(const TcxContainerViewInfo& source) override;
    void MoveBy(int dx, int dy) override;
    // The image (clipped to its rectangle within the border), then the text editor's painting.
    void PaintOn(TcxCanvas* canvas) override;

    TCustomImageList* Images = nullptr;  // link; the properties' small images
    TImageIndex ImageIndex = -1;
    TRect ImageRect;
    TcxImageAlign ImageAlign = iaLeft;
    bool ShowDescriptions = true;

private:
    bool HasVisibleImage() const;
};

// The layout of an image combo box: where the image and the text go, and which item's
// description and image stand for the value.
class TcxImageComboBoxViewData : public TcxCustomComboBoxViewData
{
    DECLARE_CLASS(TcxImageComboBoxViewData, TcxCustomComboBoxViewData)

public:
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    void EditValueToDrawValue(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo) override;
    void DisplayValueToDrawValue(const Variant& value, TcxCustomTextEditViewInfo* viewInfo) override;
    void EditValueToDisplayText(const Variant& value, AnsiString& text) override;
    void GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize, TcxCustomEditViewInfo* viewInfo,
                          TSize& minContentSize, const TcxEditSizeProperties& sizeProperties) override;

private:
    TcxCustomImageComboBoxProperties* ImageProperties() const;
    // The description and image of the value's item, or of the current list item while the
    // editor's list has one.
    void PutDrawValue(const Variant& value, TcxCustomTextEditViewInfo* viewInfo);
};
