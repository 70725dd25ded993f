#pragma once

#include "controls/editors/text_edit_view_data.h"

class TcxCustomMemoProperties;

// The memo's text layout when the inner memo does not show it: several rows, wrapped when words
// wrap, and a height made for the visible line count.
class TcxCustomMemoViewData : public TcxCustomTextEditViewData
{
    DECLARE_CLASS(TcxCustomMemoViewData, TcxCustomTextEditViewData)

public:
    unsigned GetDrawTextFlags() override;
    TRect GetTextEditDrawTextOffsets() override;
    TSize GetEditContentSizeCorrection() override;
    int GetMaxLineCount() override;
    void GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize, TcxCustomEditViewInfo* viewInfo,
                          TSize& minContentSize, const TcxEditSizeProperties& sizeProperties) override;
    TSize InternalGetEditContentSize(TcxCanvas* canvas, const Variant& value,
                                     const TcxEditSizeProperties& sizeProperties) override;

private:
    TcxCustomMemoProperties* MemoProperties();
};

// The memo's view info: it paints as a text editor's does, with the memo's rows and flags.
class TcxCustomMemoViewInfo : public TcxCustomTextEditViewInfo
{
    DECLARE_CLASS(TcxCustomMemoViewInfo, TcxCustomTextEditViewInfo)

public:
    TcxCustomMemoViewInfo() = default;
};
