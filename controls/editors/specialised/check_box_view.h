#pragma once

#include "controls/editors/edit_view_data.h"
#include "controls/editors/specialised/check_box_properties.h"
#include "controls/editors/text_edit_view_data.h"
#include "controls/foundation/painter.h"

class TBitmap;
class TcxCustomCheckBoxViewInfo;

// The state the check shows for the mouse and the space key.
enum TcxCheckButtonState : Byte
{
    cbsNormal,
    cbsHot,
    cbsPressed,
    cbsDisabled
};

TcxButtonState CheckButtonStateToButtonState(TcxCheckButtonState state);
// The check's own frame for the editor's border style, hot or not.
TcxEditBorderStyle GetCheckBorderStyle(TcxEditBorderStyle editBorderStyle, bool hot);
// Width of a border style's frame: none 0, single 1, thick 2, flat 2, 3D 2, ultra flat 1, Office11 1.
int GetEditBorderWidth(TcxEditBorderStyle style);
// The image of a strip of count images shown for a state; a strip too short for a pressed image
// shows the normal one, and -1 asks for the own drawing.
int GetCheckGlyphIndex(TcxCheckBoxState state, bool pressed, int glyphCount);

// What the check drawing needs.
struct TcxCheckDrawParams
{
    TcxCheckBoxState State = cbsUnchecked;
    TcxCheckButtonState ButtonState = cbsNormal;
    TcxCheckBoxNullValueShowingStyle NullStyle = nssGrayedChecked;
    TColor BackgroundColor = clWindow;
    TColor BorderColor = clBtnShadow;
    bool FillBackground = true;
    bool Native = false;
    TcxEditBorderStyle BorderStyle = ebs3D;
    int BorderOffset = 0;
    bool Designing = false;
    bool Focused = false;
    TBitmap* Glyph = nullptr;
    int GlyphCount = 0;
};

// Draws a check into r: the glyph strip, the theme's check part, or its own frame and tick.
void DrawCheckBoxCheck(TcxCanvas* canvas, const TRect& r, const TcxCheckDrawParams& params);

// The tick cut out of the system check-box sheet: black where the checked box differs from the
// unchecked one. Built once by the unit's start-up.
TBitmap* CheckTickMask();
void BuildCheckTickMask();
void FreeCheckTickMask();

// The check box layout: where the check and the caption go and which state the check shows.
class TcxCustomCheckBoxViewData : public TcxCustomEditViewData
{
    DECLARE_CLASS(TcxCustomCheckBoxViewData, TcxCustomEditViewData)

public:
    void GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize, TcxCustomEditViewInfo* viewInfo,
                          TSize& minContentSize, const TcxEditSizeProperties& sizeProperties) override;
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    void EditValueToDrawValue(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo) override;
    TcxEditBorderStyle GetBorderStyle() override { return ebsNone; }
    virtual unsigned GetDrawTextFlags();

private:
    TcxCustomCheckBoxProperties* CheckProperties() const;
    TAlignment CheckAlignment(const AnsiString& caption) const;
    TSize CheckImageSize(TcxCustomCheckBoxViewInfo* viewInfo) const;
    void CalculateRects(TcxCustomCheckBoxViewInfo* viewInfo, TAlignment alignment, const TSize& imageSize);
    TcxCheckButtonState CalculateCheckButtonState(TcxCustomCheckBoxViewInfo* viewInfo, const TPoint& p, int button,
                                                  TShiftState shift);
    void CalculateFocusRect(TcxCanvas* canvas, TcxCustomCheckBoxViewInfo* viewInfo);
};

// The computed picture of a check box and its painting.
class TcxCustomCheckBoxViewInfo : public TcxCustomTextEditViewInfo
{
    DECLARE_CLASS(TcxCustomCheckBoxViewInfo, TcxCustomTextEditViewInfo)

public:
    void DrawBackgroundAndBorder(TcxCanvas* canvas) override;
    void PaintOn(TcxCanvas* canvas) override { DrawBackgroundAndBorder(canvas); }
    void Assign(const TcxContainerViewInfo& source) override;
    std::unique_ptr<TcxRegion> CalcUpdateRegion(const TcxContainerViewInfo& other) const override;
    void MoveBy(int dx, int dy) override;
    bool HasHotButton() const override { return true; }
    bool IsPointInButton(const TPoint&) const override { return true; }
    bool NeedShowHint(TcxCanvas*, const TPoint&, AnsiString& text) override
    {
        text.clear();
        return false;
    }
    bool RepaintChanges(TWinControl* control, const TRect& innerRect, const TcxCustomEditViewInfo* old) override;
    void DrawText(TcxCanvas* canvas) override;

    // The check's inner rectangle, inside its frame.
    TRect CheckInnerRect() const;
    TcxCheckDrawParams CheckDrawParams(bool fillBackground) const;

    TRect CheckImageRect;
    TRect FocusRect;
    TcxCheckBoxState CheckBoxState = cbsUnchecked;
    TcxCheckButtonState CheckButtonState = cbsNormal;
    TcxEditBorderStyle CheckBorderStyle = ebsNone;
    int CheckBorderOffset = 0;
    TBitmap* Glyph = nullptr; // link; the properties'
    int GlyphCount = 0;
    bool IsGlyphUsed = false;
    TcxCheckBoxNullValueShowingStyle NullStyle = nssGrayedChecked;
    bool IsTextColorAssigned = false;
    TAlignment CheckAlignment = taLeftJustify;
    unsigned CaptionFlags = 0; // canvas text flags of the caption
};
