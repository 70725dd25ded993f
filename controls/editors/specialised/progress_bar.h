#pragma once

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_view_data.h"
#include "controls/editors/mask_edit.h"
#include "controls/editors/specialised/progress_bar_geometry.h"
#include "controls/editors/specialised/progress_bar_properties.h"
#include "controls/editors/text_edit_view_data.h"

#include <memory>

class TBitmap;

// The painting of a progress bar: the values copied from its settings, the rectangles laid out
// from them, and the bar drawn off-screen then copied to BarRect.
class TcxCustomProgressBarViewInfo : public TcxCustomTextEditViewInfo
{
    DECLARE_CLASS(TcxCustomProgressBarViewInfo, TcxCustomTextEditViewInfo)

public:
    TcxCustomProgressBarViewInfo();
    ~TcxCustomProgressBarViewInfo() override;

    void Assign(const TcxContainerViewInfo& source) override;
    void MoveBy(int dx, int dy) override;
    void PaintOn(TcxCanvas* canvas) override;
    bool NeedShowHint(TcxCanvas*, const TPoint&, AnsiString&) override { return false; }
    // The own drawing of the bar, its peak and its text.
    virtual void DrawBar(TcxCanvas* canvas);
    // The text the bar shows: the percentage painted and " %", or the position.
    AnsiString BarText() const;

    TColor BeginColor = TColor(0x800000);
    TColor EndColor = TColor(0xFFFFFF);
    TcxProgressBarBevelOuter BarBevelOuter = cxbvNone;
    double Min = 0;
    double Max = 100;
    double Position = 0;
    TcxProgressBarOrientation Orientation = cxorHorizontal;
    bool ShowText = true;
    TcxProgressBarTextStyle ShowTextStyle = cxtsPercent;
    TcxProgressBarOrientation TextOrientation = cxorHorizontal;
    bool SolidTextColor = false;
    TcxProgressBarBarStyle BarStyle = cxbsSolid;
    int BorderWidth = 0;
    double OverloadValue = 80;
    TColor OverloadBeginColor = TColor(0x8080FF);
    TColor OverloadEndColor = TColor(0xFF00FF);
    bool ShowOverload = false;
    double PeakValue = 0; // the effective peak
    TColor PeakColor = TColor(0x0000FF);
    int PeakSize = 2;
    bool ShowPeak = false;
    std::unique_ptr<TBitmap> ForegroundImage;
    bool IsTransparent = false;
    // Painted with the theme's progress-bar parts (native style and the theme opens): the bar
    // part behind, chunks over the filled part, no overload zone.
    bool Themed = false;

    TRect BarRect;
    TRect ContentRect;
    TcxProgressBarGeometry Geometry;

private:
    void DrawFill(TCanvas* canvas, const TRect& bar);
    void DrawThemedFill(TCanvas* canvas, const TRect& content);
    void DrawBevel(TCanvas* canvas, TRect r);
    void DrawBarText(TCanvas* canvas, const TRect& bar, const TRect& filled);
    TRect FilledRect() const;
    int BarLength() const;
};

// Lays out a progress bar: the bar area, the content inside BorderWidth, the filled part, the
// overload zone and the peak.
class TcxCustomProgressBarViewData : public TcxCustomEditViewData
{
    DECLARE_CLASS(TcxCustomProgressBarViewData, TcxCustomEditViewData)

public:
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    void EditValueToDrawValue(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo) override;
    // The frame's size, widened by the filled part, and one line of text high.
    void GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize, TcxCustomEditViewInfo* viewInfo,
                          TSize& minContentSize, const TcxEditSizeProperties& sizeProperties) override;

    // The highest position the bar has shown; a bar control keeps it between layouts, a bar
    // painted in place has none. Kept per bar so that bars sharing settings never see each
    // other's peaks.
    double* PeakMemory = nullptr;
    unsigned* PeakGeneration = nullptr;

private:
    void InitializeViewInfoValues(TcxCustomProgressBarViewInfo* info);
    void CalculateGeometry(TcxCustomProgressBarViewInfo* info);
};

// A read-only editor showing its value as a bar. A standalone bar never takes the focus.
class TcxCustomProgressBar : public TcxCustomEdit
{
    DECLARE_CLASS(TcxCustomProgressBar, TcxCustomEdit)

public:
    explicit TcxCustomProgressBar(TComponent* owner);

    TcxCustomProgressBarProperties* GetProgressProperties() const;
    TcxCustomProgressBarProperties* GetActiveProgressProperties();
    double GetPosition() const;
    void SetPosition(double value);
    bool CanFocus() override { return IsInplace(); }
    double PeakReached() const { return FPeak; }

protected:
    TcxCustomProgressBar(TComponent* owner, TClass propertiesClass);
    bool CanFocusOnClick() override;
    bool GetDefaultParentColor() override { return true; }
    TcxContainerStyleValues GetUnusedStyleValues() const override;
    void PropertiesChanged(TObject* sender) override;
    void SynchronizeDisplayValue() override;
    void InitializeViewData(TcxCustomEditViewData* viewData) override;
    // The edit value kept in [Min, Max], without validation.
    void ClampEditValue();
    void LimitEditValue();

private:
    friend struct ClassDescription<TcxCustomProgressBar>;
    TcxCustomProgressBarViewInfo* BarViewInfo() const;
    bool IsPositionStored() const { return GetPosition() != 0; }
    double FPeak = 0;
    unsigned FPeakGeneration = 0;
};

class TcxProgressBar : public TcxCustomProgressBar
{
    DECLARE_CLASS(TcxProgressBar, TcxCustomProgressBar)

public:
    explicit TcxProgressBar(TComponent* owner);
    TcxProgressBarProperties* GetProperties() const;
    TcxProgressBarProperties* GetActiveProperties();
    void SetProperties(TcxProgressBarProperties* value);
};

// A progress-bar column is filtered with a spin editor bounded by the bar's Min and Max.
class TcxFilterProgressBarHelper : public TcxFilterMaskEditHelper
{
    DECLARE_CLASS(TcxFilterProgressBarHelper, TcxFilterMaskEditHelper)

public:
    TClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
};

void InitializeProgressBarUnit();
void FinalizeProgressBarUnit();
