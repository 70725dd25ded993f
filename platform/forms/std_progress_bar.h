#pragma once

#include "platform/forms/graphic_control.h"

enum TProgressBarOrientation
{
    pbHorizontal,
    pbVertical
};

extern const TEnumInfo ProgressBarOrientationInfo;

// A bar that fills from Min towards Max, drawn by the control itself in the classic way: a
// sunken frame with highlight-coloured blocks, or one solid bar when Smooth.
class TProgressBar : public TGraphicControl
{
    DECLARE_CLASS(TProgressBar, TGraphicControl)

public:
    explicit TProgressBar(TComponent* owner);

    Integer GetMin() const { return FMin; }
    void SetMin(Integer value);
    Integer GetMax() const { return FMax; }
    void SetMax(Integer value);
    Integer GetPosition() const { return FPosition; }
    void SetPosition(Integer value);
    Integer GetStep() const { return FStep; }
    void SetStep(Integer value) { FStep = value; }
    bool GetSmooth() const { return FSmooth; }
    void SetSmooth(bool value);
    TProgressBarOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation value);

    // Moves by Step; past Max the bar starts again from Min, as the classic control does.
    void StepIt();
    void StepBy(Integer delta);

    // The filled length in pixels along the bar, blocks rounded down when not Smooth.
    Integer FilledLength() const;

protected:
    void Paint() override;

private:
    Integer BlockSize() const;
    Integer FMin = 0;
    Integer FMax = 100;
    Integer FPosition = 0;
    Integer FStep = 10;
    bool FSmooth = false;
    TProgressBarOrientation FOrientation = pbHorizontal;
};
