#pragma once

#include "platform/forms/canvas.h"

class TControl;

// A canvas over a control's device context, made when the first drawing call needs it and
// released by FreeHandle (a window DC is a borrowed resource). For a control without a window it
// is the parent window's DC with the origin at the control's corner and clipped to it.
class TControlCanvas : public TCanvas
{
    DECLARE_CLASS(TControlCanvas, TCanvas)

public:
    TControlCanvas() = default;
    ~TControlCanvas() override;

    TControl* GetControl() const { return FControl; }
    void SetControl(TControl* control);
    void FreeHandle();
    // Copies the control's BiDi reading order into the canvas's text flags.
    void UpdateTextFlags();

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HDC FDeviceContext = nullptr;
    HWND FWindowHandle = nullptr;
};
