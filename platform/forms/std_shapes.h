#pragma once

#include "platform/forms/graphic_control.h"

enum TBevelStyle
{
    bsLowered,
    bsRaised
};

enum TBevelShape
{
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer
};

extern const TEnumInfo BevelStyleInfo;
extern const TEnumInfo BevelShapeInfo;

// A sunken or raised box, frame or line drawn on the parent to group or divide controls.
class TBevel : public TGraphicControl
{
    DECLARE_CLASS(TBevel, TGraphicControl)

public:
    explicit TBevel(TComponent* owner);

    TBevelShape GetShape() const { return FShape; }
    void SetShape(TBevelShape value);
    TBevelStyle GetStyle() const { return FStyle; }
    void SetStyle(TBevelStyle value);

protected:
    void Paint() override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// A blank area whose owner paints it in OnPaint on the canvas it offers.
class TPaintBox : public TGraphicControl
{
    DECLARE_CLASS(TPaintBox, TGraphicControl)

public:
    explicit TPaintBox(TComponent* owner);

    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};
