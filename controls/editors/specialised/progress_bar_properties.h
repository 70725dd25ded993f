/*
 * Holds what a progress bar is told to look like and the range it works in; no position is kept
 * here. Most setters go through SetAndNotify, which stores a value and calls Changed only if it
 * differs. The bounds live in the base class behind assigned flags, with 0 and 100 standing in
 * while unassigned, and moving one can move the other bound, the overload value and the peak. The
 * peak setter notifies even for an equal value and advances a generation count. The custom class
 * carries the behaviour, and its descendant publishes the properties.
 */
#pragma once

#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_properties_values.h"

#include <memory>

// A declaration is enough for the pointer and the unique_ptr below, as long as the destructor
// stays out of line.
class TBitmap;

// The order of this enum and of the three below is repeated by the name tables in the .cpp file.
enum TcxProgressBarBevelOuter : Byte
{
    cxbvNone,
    cxbvLowered,
    cxbvRaised
};

enum TcxProgressBarOrientation : Byte
{
    cxorHorizontal,
    cxorVertical
};

enum TcxProgressBarTextStyle : Byte
{
    cxtsPercent,
    cxtsPosition
};

enum TcxProgressBarBarStyle : Byte
{
    cxbsSolid,
    cxbsLEDs,
    cxbsGradient,
    cxbsGradientLEDs,
    cxbsBitmap,
    cxbsBitmapLEDs
};

// The assigned flags of a progress bar's bounds, published as Max and Min.
class TcxProgressBarPropertiesValues : public TcxCustomEditPropertiesValues
{
    DECLARE_CLASS(TcxProgressBarPropertiesValues, TcxCustomEditPropertiesValues)

public:
    using TcxCustomEditPropertiesValues::TcxCustomEditPropertiesValues;
    // A bound of 0 is not written with the value itself, so the flag keeps the assignment.
    bool IsMaxStored() const;
    bool IsMinStored() const;
};

// The settings of a progress bar: its range, colours and drawing style, the overload zone and the
// peak indicator.
class TcxCustomProgressBarProperties : public TcxCustomEditProperties
{
    DECLARE_CLASS(TcxCustomProgressBarProperties, TcxCustomEditProperties)

public:
    explicit TcxCustomProgressBarProperties(TPersistent* owner);
    ~TcxCustomProgressBarProperties() override;

    void Assign(TPersistent* source) override;
    TClass GetAssignedValuesClass() const override;
    double GetMaxValue() override;
    double GetMinValue() override;
    TClass GetViewDataClass() const override;
    TClass GetViewInfoClass() const override;
    TClass GetEditControlClass() const override;
    bool HasOwnChangeNotification() const override { return true; }
    bool CanCompareEditValue() const override { return true; }
    TcxEditSupportedOperations GetSupportedOperations() const override;
    WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true) override;
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;

    // The position kept in [Min, Max] when Max is above Min.
    double ClampPosition(double position);
    // The numeric value of an edit value: a number, or a text that reads completely as one; else 0.
    static double NumericValue(const Variant& editValue);

    // The base getters are virtual and not const, hence the cast. Going through them yields the
    // fallback of 100 while the bound is unassigned, and GetMin gets its 0 the same way.
    double GetMax() const { return const_cast<TcxCustomProgressBarProperties*>(this)->GetMaxValue(); }
    void SetMax(double value);
    double GetMin() const { return const_cast<TcxCustomProgressBarProperties*>(this)->GetMinValue(); }
    void SetMin(double value);
    TcxProgressBarBevelOuter GetBarBevelOuter() const { return FBarBevelOuter; }
    void SetBarBevelOuter(TcxProgressBarBevelOuter value) { SetAndNotify(FBarBevelOuter, value); }
    TcxProgressBarBarStyle GetBarStyle() const { return FBarStyle; }
    void SetBarStyle(TcxProgressBarBarStyle value) { SetAndNotify(FBarStyle, value); }
    TColor GetBeginColor() const { return FBeginColor; }
    void SetBeginColor(TColor value) { SetAndNotify(FBeginColor, value); }
    TColor GetEndColor() const { return FEndColor; }
    void SetEndColor(TColor value) { SetAndNotify(FEndColor, value); }
    Word GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Word value) { SetAndNotify(FBorderWidth, value); }
    // Made on first read; its changes are the settings' changes.
    TBitmap* GetForegroundImage() const;
    // Null frees the image.
    void SetForegroundImage(TBitmap* value);
    bool HasForegroundImage() const;
    TcxProgressBarOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TcxProgressBarOrientation value) { SetAndNotify(FOrientation, value); }
    double GetOverloadValue() const { return FOverloadValue; }
    void SetOverloadValue(double value);
    TColor GetOverloadBeginColor() const { return FOverloadBeginColor; }
    void SetOverloadBeginColor(TColor value) { SetAndNotify(FOverloadBeginColor, value); }
    TColor GetOverloadEndColor() const { return FOverloadEndColor; }
    void SetOverloadEndColor(TColor value) { SetAndNotify(FOverloadEndColor, value); }
    TColor GetPeakColor() const { return FPeakColor; }
    void SetPeakColor(TColor value) { SetAndNotify(FPeakColor, value); }
    Integer GetPeakSize() const { return FPeakSize; }
    // Held to at least 1, so 0 or -5 becomes 1 and a visible peak keeps some width. There is no
    // upper limit here; the geometry cuts the mark to the bar's size.
    void SetPeakSize(Integer value) { SetAndNotify(FPeakSize, value < 1 ? 1 : value); }
    // Where the peak indicator starts from. Each bar keeps the highest position it has shown on
    // its own; setting this value starts every bar over from it.
    double GetPeakValue() const { return FPeakValue; }
    void SetPeakValue(double value);
    // Counts the calls of SetPeakValue. Compare it for being different, not greater, since an
    // unsigned count wraps to 0.
    unsigned GetPeakGeneration() const { return FPeakGeneration; }
    // Compares the effective value, so an unassigned Max and a Max assigned exactly 100 both count
    // as not stored. The three tests below work alike, against 0, 80 and 0.
    bool IsMaxStored() const { return GetMax() != 100; }
    bool IsMinStored() const { return GetMin() != 0; }
    bool IsOverloadValueStored() const { return FOverloadValue != 80; }
    bool IsPeakValueStored() const { return FPeakValue != 0; }
    bool GetShowOverload() const { return FShowOverload; }
    void SetShowOverload(bool value) { SetAndNotify(FShowOverload, value); }
    bool GetShowPeak() const { return FShowPeak; }
    void SetShowPeak(bool value) { SetAndNotify(FShowPeak, value); }
    bool GetShowText() const { return FShowText; }
    void SetShowText(bool value) { SetAndNotify(FShowText, value); }
    TcxProgressBarTextStyle GetShowTextStyle() const { return FShowTextStyle; }
    void SetShowTextStyle(TcxProgressBarTextStyle value) { SetAndNotify(FShowTextStyle, value); }
    bool GetSolidTextColor() const { return FSolidTextColor; }
    void SetSolidTextColor(bool value) { SetAndNotify(FSolidTextColor, value); }
    TcxProgressBarOrientation GetTextOrientation() const { return FTextOrientation; }
    void SetTextOrientation(TcxProgressBarOrientation value) { SetAndNotify(FTextOrientation, value); }
    bool GetTransparentImage() const { return FTransparentImage; }
    void SetTransparentImage(bool value) { SetAndNotify(FTransparentImage, value); }

private:
    friend struct ClassDescription<TcxCustomProgressBarProperties>;
    // The comparison comes first so that writing an equal value causes no notification. Both
    // parameters deduce the same T, so a caller has to pass exactly the field's type. Values that
    // need a limit are adjusted before they get here.
    template <typename T> void SetAndNotify(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }
    void ImageChanged(TObject*) { Changed(); }

    // These initial values are repeated as Default values or in the stored tests, so a change here
    // needs the matching change there.
    TcxProgressBarBevelOuter FBarBevelOuter = cxbvNone;
    TcxProgressBarBarStyle FBarStyle = cxbsSolid;
    TColor FBeginColor = TColor(0x800000);
    TColor FEndColor = TColor(0xFFFFFF);
    Word FBorderWidth = 0;
    // Null until first asked for and again after a null image is set. It is mutable because the
    // const getter creates the bitmap.
    mutable std::unique_ptr<TBitmap> FForegroundImage;
    TcxProgressBarOrientation FOrientation = cxorHorizontal;
    // Kept within the range by its setter and by both bound setters; 80 lies inside the initial
    // 0..100.
    double FOverloadValue = 80;
    TColor FOverloadBeginColor = TColor(0x8080FF);
    TColor FOverloadEndColor = TColor(0xFF00FF);
    TColor FPeakColor = TColor(0x0000FF);
    Integer FPeakSize = 2;
    // SetPeakValue takes it as given, without clamping; only a later change of a bound pulls it
    // into the range.
    double FPeakValue = 0;
    unsigned FPeakGeneration = 0;
    bool FShowOverload = false;
    bool FShowPeak = false;
    bool FShowText = true;
    TcxProgressBarTextStyle FShowTextStyle = cxtsPercent;
    bool FSolidTextColor = false;
    TcxProgressBarOrientation FTextOrientation = cxorHorizontal;
    bool FTransparentImage = true;
};

// Adds no behaviour of its own; it exists to publish the properties, so new logic belongs in the
// base class.
class TcxProgressBarProperties : public TcxCustomProgressBarProperties
{
    DECLARE_CLASS(TcxProgressBarProperties, TcxCustomProgressBarProperties)

public:
    using TcxCustomProgressBarProperties::TcxCustomProgressBarProperties;
};
