#pragma once

#include "controls/bars/bar_painter_standard.h"

// The manager's default look: the classic 3-D look with a single grip bar as the finger, a mark
// area across the whole bar with the quick-customize triangle, flat chevrons and a wider indent of
// menu group lines.
class TdxBarEnhancedPainter : public TdxBarStandardPainter
{
    DECLARE_CLASS(TdxBarEnhancedPainter, TdxBarStandardPainter)
public:
    TdxBarEnhancedPainter() = default;

    int GetFingerIndent() override;
    int GetFingerWidth() override;
    int SubMenuBeginGroupIndent() override;
    bool BarAllowQuickCustomizing(TCustomdxBarControl* barControl) override;
    void DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r) override;
    void DrawMarkChevron(TCustomdxBarControl* barControl, HDC dc, int x, int state) override;
    void DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
};
