#pragma once

#include "platform/forms/control_canvas.h"
#include "platform/forms/win_control.h"

#include <memory>

// A windowed control that paints itself on a canvas: the base of the owner-drawn controls.
class TCustomControl : public TWinControl
{
    DECLARE_CLASS(TCustomControl, TWinControl)

public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    TCanvas* GetCanvas() const { return FCanvas.get(); }

protected:
    virtual void Paint() {}
    // Gives the canvas the paint DC (the off-screen one when double-buffered or painting a
    // copy), calls Paint and takes the DC back.
    void PaintWindow(HDC dc) override;
    void WMPaint(TWMPaint& message);

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};
