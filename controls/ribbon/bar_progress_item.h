#pragma once

#include "controls/bars/bar_item_kinds.h"
#include "controls/ribbon/bar_extra_item_controls.h"

// A static whose content ends in a progress bar from Min to Max at Position. Position stays
// inside the range; updates repaint the bar only, never lay the bars out again.
class TdxBarProgressItem : public TdxBarStatic
{
    DECLARE_CLASS(TdxBarProgressItem, TdxBarStatic)

public:
    explicit TdxBarProgressItem(TComponent* owner);

    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    Integer GetMax() const { return FMax; }
    void SetMax(Integer value);
    Integer GetMin() const { return FMin; }
    void SetMin(Integer value);
    Integer GetPosition() const { return FPosition; }
    void SetPosition(Integer value);
    bool GetSmooth() const { return FSmooth; }
    void SetSmooth(bool value);
    Integer GetStep() const { return FStep; }
    void SetStep(Integer value) { FStep = value; }
    void SetRange(Integer min, Integer max);

private:
    void UpdateControls();

    TColor FColor = clDefault;
    Integer FMax = 100;
    Integer FMin = 0;
    Integer FPosition = 0;
    bool FSmooth = false;
    Integer FStep = 10;
};

// The progress bar's extents inside an item: its thickness across the bar (two thirds of what the
// border leaves, of the same parity as the item) and its length along it.
int ProgressBarThickness(int across, int border);
// length: 150 for a natural-sized item, else what the fixed or client extent leaves after the
// static part and a gap of 2 (caption shown) or 4 pixels, never below 0.
int ProgressBarLength(bool natural, int along, int staticWidth, bool captionShown);
// The bar rectangle: ending border + rightIndent + 2 before the item's far end, centred across.
TRect ProgressBarRect(const TRect& item, bool vertical, int border, int rightIndent, int length, int thickness);

class TdxBarProgressControl : public TdxBarStaticControl
{
    DECLARE_CLASS(TdxBarProgressControl, TdxBarStaticControl)

public:
    explicit TdxBarProgressControl(TdxBarItemLink* link) : TdxBarStaticControl(link) {}

    TdxBarProgressItem* GetProgress() const;
    // Color as RGB, or the painter's colour for clDefault.
    TColor GetBarColor();
    // The bar rectangle in the bar window's coordinates.
    TRect GetBarRect();

    std::unique_ptr<TdxBarItemControlDrawParams> CreateDrawParams() override;
    void CalcDrawParams(bool full) override;
    bool HasContentArea() override { return true; }
    TAlignment GetAlignment() override { return taLeftJustify; }
    TdxBarItemViewLevels GetPossibleViewLevels() override;
    int GetHorzHeight() override;
    int GetHorzWidth() override;
    void DrawContent(const TRect& r) override;
};
