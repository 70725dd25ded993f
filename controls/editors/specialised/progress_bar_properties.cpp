// The progress bar's settings: range, colours, style, overload zone and peak.
#include "controls/editors/specialised/progress_bar_properties.h"

#include "controls/editors/edit_published.h"
#include "controls/editors/specialised/progress_bar.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/variant.h"

#include <algorithm>

namespace {

// The names stand in the order of the enum's values in the header, because position alone links a
// name to its value; a new entry goes in at the same place in both.
const TEnumInfo BevelOuterInfo{{"cxbvNone", "cxbvLowered", "cxbvRaised"}};
const TEnumInfo OrientationInfo{{"cxorHorizontal", "cxorVertical"}};
const TEnumInfo TextStyleInfo{{"cxtsPercent", "cxtsPosition"}};
const TEnumInfo BarStyleInfo{
    {"cxbsSolid", "cxbsLEDs", "cxbsGradient", "cxbsGradientLEDs", "cxbsBitmap", "cxbsBitmapLEDs"}};

} // namespace

template <> void ClassDescription<TcxProgressBarPropertiesValues>::Describe(TClassTables& t)
{
    using V = TcxProgressBarPropertiesValues;
    t.Property("Max", &V::GetMaxValue, &V::SetMaxValue).Stored(&V::IsMaxStored);
    t.Property("Min", &V::GetMinValue, &V::SetMinValue).Stored(&V::IsMinStored);
}
IMPLEMENT_CLASS(TcxProgressBarPropertiesValues)

bool TcxProgressBarPropertiesValues::IsMaxStored() const
{
    // Max assigned 0 gives true; Max assigned 50 gives false, as does a Max that was not assigned
    // or a flag object without its properties.
    return GetMaxValue() && Properties() != nullptr && Properties()->GetMaxValue() == 0;
}

bool TcxProgressBarPropertiesValues::IsMinStored() const
{
    return GetMinValue() && Properties() != nullptr && Properties()->GetMinValue() == 0;
}

// Nothing is published at this level. The published list is in TcxProgressBarProperties, which
// reuses the accessors of this class.
template <> void ClassDescription<TcxCustomProgressBarProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomProgressBarProperties)

template <> void ClassDescription<TcxProgressBarProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomProgressBarProperties;
    // Each Default below repeats the initial value of its field in the header. Change the two
    // together, or a bar left untouched no longer counts as having its default.
    t.Property("BarBevelOuter", &P::GetBarBevelOuter, &P::SetBarBevelOuter, BevelOuterInfo).Default(cxbvNone);
    t.Property("BarStyle", &P::GetBarStyle, &P::SetBarStyle, BarStyleInfo).Default(cxbsSolid);
    t.Property("BeginColor", &P::GetBeginColor, &P::SetBeginColor).Default(TColor(0x800000)).NamedValues(ColorIdentMap);
    t.Property("BorderWidth", &P::GetBorderWidth, &P::SetBorderWidth).Default(Word(0));
    t.Property("EndColor", &P::GetEndColor, &P::SetEndColor).Default(TColor(0xFFFFFF)).NamedValues(ColorIdentMap);
    t.Property("ForegroundImage", &P::GetForegroundImage, &P::SetForegroundImage).Stored(&P::HasForegroundImage);
    t.Property("Max", &P::GetMax, &P::SetMax).Stored(&P::IsMaxStored);
    t.Property("Min", &P::GetMin, &P::SetMin).Stored(&P::IsMinStored);
    t.Property("Orientation", &P::GetOrientation, &P::SetOrientation, OrientationInfo).Default(cxorHorizontal);
    t.Property("OverloadValue", &P::GetOverloadValue, &P::SetOverloadValue).Stored(&P::IsOverloadValueStored);
    t.Property("OverloadBeginColor", &P::GetOverloadBeginColor, &P::SetOverloadBeginColor)
        .Default(TColor(0x8080FF))
        .NamedValues(ColorIdentMap);
    t.Property("OverloadEndColor", &P::GetOverloadEndColor, &P::SetOverloadEndColor)
        .Default(TColor(0xFF00FF))
        .NamedValues(ColorIdentMap);
    t.Property("PeakColor", &P::GetPeakColor, &P::SetPeakColor).Default(TColor(0x0000FF)).NamedValues(ColorIdentMap);
    t.Property("PeakSize", &P::GetPeakSize, &P::SetPeakSize).Default(2);
    t.Property("PeakValue", &P::GetPeakValue, &P::SetPeakValue).Stored(&P::IsPeakValueStored);
    t.Property("ShowOverload", &P::GetShowOverload, &P::SetShowOverload).Default(false);
    t.Property("ShowPeak", &P::GetShowPeak, &P::SetShowPeak).Default(false);
    t.Property("ShowText", &P::GetShowText, &P::SetShowText).Default(true);
    t.Property("ShowTextStyle", &P::GetShowTextStyle, &P::SetShowTextStyle, TextStyleInfo).Default(cxtsPercent);
    t.Property("SolidTextColor", &P::GetSolidTextColor, &P::SetSolidTextColor).Default(false);
    t.Property("TextOrientation", &P::GetTextOrientation, &P::SetTextOrientation, OrientationInfo)
        .Default(cxorHorizontal);
    t.Property("TransparentImage", &P::GetTransparentImage, &P::SetTransparentImage).Default(true);
    PublishEditProperties(t, "AssignedValues");
    t.Property("Transparent", &P::GetTransparent, &P::SetTransparent).Default(false);
}
IMPLEMENT_CLASS(TcxProgressBarProperties)

TcxCustomProgressBarProperties::TcxCustomProgressBarProperties(TPersistent* owner) : TcxCustomEditProperties(owner) {}

// Defined here, where bitmap.h is included: the header only declares TBitmap, and destroying the
// unique_ptr needs the complete type.
TcxCustomProgressBarProperties::~TcxCustomProgressBarProperties() = default;

// Copies through the setters, so their limits and side effects apply. The range goes ahead of the
// overload value, which is clamped to the range in force: copying 200..300 with overload 250 into
// a 0..100 bar would otherwise cut the overload to 100.
void TcxCustomProgressBarProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomProgressBarProperties*>(source);
    if (other == nullptr) {
        TcxCustomEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    TcxCustomEditProperties::Assign(source);
    SetBeginColor(other->FBeginColor);
    SetBarBevelOuter(other->FBarBevelOuter);
    SetEndColor(other->FEndColor);
    // Reads the field, not GetForegroundImage, so that a source without an image is not given an
    // empty one; the null then frees the image here too.
    SetForegroundImage(other->FForegroundImage.get());
    SetMin(other->GetMin());
    SetMax(other->GetMax());
    SetOrientation(other->FOrientation);
    SetShowText(other->FShowText);
    SetShowTextStyle(other->FShowTextStyle);
    SetTextOrientation(other->FTextOrientation);
    SetSolidTextColor(other->FSolidTextColor);
    SetBarStyle(other->FBarStyle);
    SetTransparentImage(other->FTransparentImage);
    SetBorderWidth(other->FBorderWidth);
    SetOverloadValue(other->FOverloadValue);
    SetShowOverload(other->FShowOverload);
    SetOverloadBeginColor(other->FOverloadBeginColor);
    SetOverloadEndColor(other->FOverloadEndColor);
    SetPeakValue(other->FPeakValue);
    SetShowPeak(other->FShowPeak);
    SetPeakColor(other->FPeakColor);
    SetPeakSize(other->FPeakSize);
    EndUpdate();
}

TClass TcxCustomProgressBarProperties::GetAssignedValuesClass() const
{
    return ClassOf<TcxProgressBarPropertiesValues>();
}

double TcxCustomProgressBarProperties::GetMaxValue()
{
    // An unassigned bound does not fall back on the base value: a fresh bar runs from 0 to 100.
    return GetAssignedValues()->GetMaxValue() ? TcxCustomEditProperties::GetMaxValue() : 100;
}

double TcxCustomProgressBarProperties::GetMinValue()
{
    return GetAssignedValues()->GetMinValue() ? TcxCustomEditProperties::GetMinValue() : 0;
}

TClass TcxCustomProgressBarProperties::GetViewDataClass() const
{
    return ClassOf<TcxCustomProgressBarViewData>();
}

TClass TcxCustomProgressBarProperties::GetViewInfoClass() const
{
    return ClassOf<TcxCustomProgressBarViewInfo>();
}

TClass TcxCustomProgressBarProperties::GetEditControlClass() const
{
    return ClassOf<TcxProgressBar>();
}

TcxEditSupportedOperations TcxCustomProgressBarProperties::GetSupportedOperations() const
{
    return {TcxEditSupportedOperation(0), TcxEditSupportedOperation(3), TcxEditSupportedOperation(8)};
}

double TcxCustomProgressBarProperties::NumericValue(const Variant& editValue)
{
    if (VarIsNumeric(editValue))
        return editValue.AsDouble();
    if (VarIsStr(editValue)) {
        double value = 0;
        if (TryStrToFloat(std::string_view(VarToStr(editValue)), value))
            return value;
    }
    return 0;
}

void TcxCustomProgressBarProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool)
{
    // The display value is a plain number that is not yet clamped; an edit value that is no number
    // becomes 0.
    displayValue = Variant(NumericValue(editValue));
}

WideString TcxCustomProgressBarProperties::GetDisplayText(const Variant& editValue, bool, bool)
{
    // The text the bar paints: the percentage of the range for the percent style, so a list or
    // a hint reads what the bar shows.
    const double position = ClampPosition(NumericValue(editValue));
    // With a range of 0..200, position 50 reads "25 %". Position 350 was already clamped to 200,
    // so it reads "100 %" here and "200" in the position style.
    if (FShowTextStyle == cxtsPercent)
        return Variant(IntToStr(ProgressBarPercent(position, GetMin(), GetMax())) + " %").AsWideString();
    return Variant(FloatToStr(position)).AsWideString();
}

double TcxCustomProgressBarProperties::ClampPosition(double position)
{
    const double min = GetMin();
    const double max = GetMax();
    // std::clamp is undefined when the lower bound exceeds the upper, hence the test. With equal
    // bounds the position passes through unchanged.
    return max > min ? std::clamp(position, min, max) : position;
}

void TcxCustomProgressBarProperties::SetMax(double value)
{
    // The flag is tested as well as the value: setting 100 on a fresh bar changes no number but
    // must still record the bound as assigned.
    if (GetAssignedValues()->GetMaxValue() && GetMax() == value)
        return;
    BeginUpdate();
    SetMaxValue(value);
    // The newest bound wins and drags the other along. On a fresh bar SetMax(-10) moves Min from 0
    // to -10, and the overload value and the peak follow to -10.
    if (GetMin() > value) {
        SetMinValue(value);
    }
    // Written straight to the fields: SetPeakValue would advance the generation and make the bars
    // start their peaks over just because the range shrank. The Changed below reports both.
    FOverloadValue = std::min(FOverloadValue, value);
    FPeakValue = std::min(FPeakValue, value);
    Changed();
    EndUpdate();
}

void TcxCustomProgressBarProperties::SetMin(double value)
{
    if (GetAssignedValues()->GetMinValue() && GetMin() == value)
        return;
    BeginUpdate();
    SetMinValue(value);
    // Mirrors SetMax: on a 0..100 bar SetMin(150) lifts Max, the overload value and the peak to
    // 150.
    if (GetMax() < value)
        SetMaxValue(value);
    FOverloadValue = std::max(FOverloadValue, value);
    FPeakValue = std::max(FPeakValue, value);
    Changed();
    EndUpdate();
}

void TcxCustomProgressBarProperties::SetOverloadValue(double value)
{
    const double min = GetMin();
    const double max = GetMax();
    // Clamped to the range in force now, so the range must be set first; on a 0..100 bar 120 is
    // kept as 100. Widening the range later does not bring the 120 back.
    SetAndNotify(FOverloadValue, max >= min ? std::clamp(value, min, max) : value);
}

void TcxCustomProgressBarProperties::SetPeakValue(double value)
{
    // Every bar starts its peak over from here, even when the value is the same.
    FPeakValue = value;
    // The count moves even for an equal value, so whoever remembers the last count can tell that a
    // restart was asked for.
    ++FPeakGeneration;
    Changed();
}

TBitmap* TcxCustomProgressBarProperties::GetForegroundImage() const
{
    if (FForegroundImage == nullptr) {
        FForegroundImage = std::make_unique<TBitmap>();
        // Edits made directly on the returned bitmap reach the settings through this event. The
        // settings keep ownership, and the pointer dies when a null image is set.
        FForegroundImage->OnChange =
            TNotifyEvent(const_cast<TcxCustomProgressBarProperties*>(this), &TcxCustomProgressBarProperties::ImageChanged);
    }
    return FForegroundImage.get();
}

void TcxCustomProgressBarProperties::SetForegroundImage(TBitmap* value)
{
    // Removing an image notifies only if there was one to remove.
    if (value == nullptr) {
        if (FForegroundImage == nullptr)
            return;
        FForegroundImage.reset();
        Changed();
        return;
    }
    // The contents are assigned to the bitmap held here and the caller keeps its own. There is no
    // Changed call, since the bitmap's OnChange leads to it.
    GetForegroundImage()->Assign(value);
}

bool TcxCustomProgressBarProperties::HasForegroundImage() const
{
    // Asks the field, because the getter would create the bitmap; an image that was created but
    // left empty counts as none.
    return FForegroundImage != nullptr && !FForegroundImage->GetEmpty();
}
