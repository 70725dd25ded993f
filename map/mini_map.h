#pragma once

#include "platform/forms/std_shapes.h"

struct TWMEraseBkgnd;

// The paint box the application draws the mini map on. At run time it is opaque: its parent paints
// nothing beneath it, and all its drawing comes from OnPaint. At design time it shows a hatched
// placeholder with its name.
class ThsPaintBox : public TPaintBox
{
    DECLARE_CLASS(ThsPaintBox, TPaintBox)

public:
    explicit ThsPaintBox(TComponent* owner);

protected:
    void Paint() override;

private:
    void WMEraseBkgnd(TWMEraseBkgnd& message);
};

// The colour and hatch of the design-time placeholder.
inline constexpr TColor kPaintBoxPlaceholderColor = 0xFFE2AE;
