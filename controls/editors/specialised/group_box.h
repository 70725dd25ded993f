#pragma once

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_view_data.h"
#include "controls/editors/text_edit_view_data.h"
#include "platform/forms/bitmap.h"

#include <memory>

enum TcxCaptionAlignment : Byte
{
    alTopLeft,
    alTopCenter,
    alTopRight,
    alBottomLeft,
    alBottomCenter,
    alBottomRight,
    alLeftTop,
    alLeftCenter,
    alLeftBottom,
    alRightTop,
    alRightCenter,
    alRightBottom,
    alCenterCenter
};

inline bool IsVerticalCaption(TcxCaptionAlignment a)
{
    return a >= alLeftTop && a <= alRightBottom;
}

// Where a caption of the given size (its length along the text and its height across it) lies in
// a group box: 8 pixels in from a corner, centred, or at the far end; a vertical caption in the
// strip along the left or right edge. shadow is the width a shadow takes from the box (3 or 0).
TRect GroupBoxCaptionRect(TcxCaptionAlignment alignment, int width, int height, int captionWidth, int captionHeight,
                          int shadow);

// The frame of a group box: the control's rectangle moved in by half a caption line on the
// caption's side, so the line runs through the caption's middle.
TRect GroupBoxFrameRect(TcxCaptionAlignment alignment, const TRect& bounds, int lineHeight);

class TcxCustomGroupBoxProperties : public TcxCustomEditProperties
{
    DECLARE_CLASS(TcxCustomGroupBoxProperties, TcxCustomEditProperties)

public:
    using TcxCustomEditProperties::TcxCustomEditProperties;
    TClass GetViewDataClass() const override;
    TClass GetViewInfoClass() const override;
    TClass GetEditControlClass() const override;
};

// The painting of a group box: its frame by border style, the caption band left out of it, and
// the caption, turned for the left and right sides.
class TcxGroupBoxViewInfo : public TcxCustomTextEditViewInfo
{
    DECLARE_CLASS(TcxGroupBoxViewInfo, TcxCustomTextEditViewInfo)

public:
    void Assign(const TcxContainerViewInfo& source) override;
    void PaintOn(TcxCanvas* canvas) override;

    TcxCaptionAlignment Alignment = alTopLeft;
    AnsiString Caption;
    TRect CaptionRect;
    TRect FrameRect;
    int LineHeight = 0;
    // The frame is the theme's group-box part (native style, or the Office 2003 look, and the
    // button theme opens).
    bool Themed = false;
    // A 3D frame is an etched line with Ctl3D, else a window-frame line.
    bool Ctl3D = true;
    // The caption is drawn here, sized to CaptionRect, and copied in one operation, so it does
    // not flicker while the frame around it is drawn. Each view info keeps its own.
    std::unique_ptr<TBitmap> CaptionBitmap;

    // The theme's group-box text colour when themed, else the style's (gray when disabled).
    TColor CaptionColor() const;
    void SizeCaptionBitmap();

private:
    void PaintCaption(TcxCanvas* canvas);
};

class TcxGroupBoxViewData : public TcxCustomEditViewData
{
    DECLARE_CLASS(TcxGroupBoxViewData, TcxCustomEditViewData)

public:
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    // Ultra-flat and Office 2003 frames are drawn in the highlight colour while enabled.
    TColor GetBorderColor() override;
    // A shadow falls only behind a frame whose caption is on the top, on the left or in the middle.
    bool HasShadow() override;

    TcxCaptionAlignment Alignment = alTopLeft;
    AnsiString Caption;
    bool Ctl3D = true;
};

// A captioned frame that holds child controls inside it.
class TcxCustomGroupBox : public TcxCustomEdit
{
    DECLARE_CLASS(TcxCustomGroupBox, TcxCustomEdit)

public:
    explicit TcxCustomGroupBox(TComponent* owner);
    TcxCaptionAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TcxCaptionAlignment value);
    // Set while the caption's accelerator moves the focus to the first child.
    bool IsSelectingFirst() const { return FIsSelectingFirst; }

protected:
    TcxCustomGroupBox(TComponent* owner, TClass propertiesClass);
    TcxCustomGroupBox(TComponent* owner, const TcxCustomEditKind& kind);
    void InitializeViewData(TcxCustomEditViewData* viewData) override;
    bool CanFocusOnClick() override { return false; }
    // A frame for other controls keeps the size it is given.
    using TcxCustomEdit::CanAutoSize;
    bool CanAutoSize() override { return false; }
    bool GetDefaultParentColor() override { return true; }
    void TextChanged() override;
    // The caption's font sets the caption's side: the children move with it.
    void StyleChanged(TObject* sender) override;
    // A frame is never hot nor focused: it shows its normal style, or the disabled one.
    TcxContainerStyle* GetStyleForState(TcxContainerState state) override;
    TcxContainerStyleValues GetUnusedStyleValues() const override;
    void AdjustClientRect(TRect& rect) override;
    void WndProc(TMessage& message) override;
    // The children are ordinary controls: Tab walks through them.
    bool UsesStandardChildHandling() override { return true; }
    // The caption's accelerator: focuses the first child that takes the focus.
    virtual void SelectFirstChild();

private:
    TcxCaptionAlignment FAlignment = alTopLeft;
    bool FIsSelectingFirst = false;
};

class TcxGroupBox : public TcxCustomGroupBox
{
    DECLARE_CLASS(TcxGroupBox, TcxCustomGroupBox)

public:
    explicit TcxGroupBox(TComponent* owner);
};
