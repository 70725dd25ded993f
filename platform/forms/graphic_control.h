#pragma once

#include "platform/forms/control.h"
#include "platform/forms/control_canvas.h"

#include <memory>

// A control without a window of its own: it paints on its parent's window in the parent's
// WM_PAINT (PaintControls), in its place in the z-order.
class TGraphicControl : public TControl
{
    DECLARE_CLASS(TGraphicControl, TControl)

public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    TCanvas* GetCanvas() const { return FCanvas.get(); }

protected:
    virtual void Paint() {}
    void WMPaint(TWMPaint& message);

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};
