#pragma once

#include "controls/foundation/container_style.h"

class TcxCustomEdit;

// Border styles of editors share their ordinal values with the container's.
enum TcxEditBorderStyle : Byte
{
    ebsNone,
    ebsSingle,
    ebsThick,
    ebsFlat,
    ebs3D,
    ebsUltraFlat,
    ebsOffice11
};

// How buttons are drawn; btsDefault follows the look-and-feel and is resolved before drawing.
enum TcxEditButtonStyle : Byte
{
    btsDefault,
    bts3D,
    btsFlat,
    btsSimple,
    btsHotFlat,
    btsUltraFlat,
    btsOffice11
};

enum TcxEditButtonTransparency : Byte
{
    ebtNone,
    ebtInactive,
    ebtAlways,
    ebtHideInactive,
    ebtHideUnselected
};

enum TcxEditPopupBorderStyle : Byte
{
    epbsDefault,
    epbsSingle,
    epbsFrame3D,
    epbsFlat
};

// The style values editors add after the container's ten.
inline constexpr TcxContainerStyleValue svButtonStyle = TcxContainerStyleValue(10);
inline constexpr TcxContainerStyleValue svButtonTransparency = TcxContainerStyleValue(11);
inline constexpr TcxContainerStyleValue svPopupBorderStyle = TcxContainerStyleValue(12);
inline constexpr TcxContainerStyleValue svGradientButtons = TcxContainerStyleValue(13);
inline constexpr int kEditStyleValueCount = 14;

// A container style with the button and popup settings of editors. The button style is kept per
// state; the button transparency, the popup border style and the gradient flag are shared by all
// states: the state styles pass their writes to the normal style.
class TcxCustomEditStyle : public TcxContainerStyle
{
    DECLARE_CLASS(TcxCustomEditStyle, TcxContainerStyle)

public:
    TcxCustomEditStyle(TPersistent* owner, TcxContainerStateIndex state, TcxContainerStyle* parentStyle = nullptr,
                       bool directAccessMode = false);

    void Assign(TPersistent* source) override;

    TcxEditBorderStyle GetBorderStyle() const { return TcxEditBorderStyle(TcxContainerStyle::GetBorderStyle()); }
    void SetBorderStyle(TcxEditBorderStyle value)
    {
        TcxContainerStyle::SetBorderStyle(TcxContainerBorderStyle(value));
    }
    TcxEditButtonStyle GetButtonStyle() const;
    void SetButtonStyle(TcxEditButtonStyle value);
    TcxEditButtonTransparency GetButtonTransparency() const;
    void SetButtonTransparency(TcxEditButtonTransparency value);
    bool GetGradientButtons() const;
    void SetGradientButtons(bool value);
    TcxEditPopupBorderStyle GetPopupBorderStyle() const;
    void SetPopupBorderStyle(TcxEditPopupBorderStyle value);
    // Whether a drop-down editor's popup shows the editor's look; kept on the normal style.
    bool GetPopupFlag() const;
    void SetPopupFlag(bool value);

    // The editor that owns the style, or nullptr (a controller's or a popup's style).
    TcxCustomEdit* GetOwnerEdit() const;
    TcxCustomEditStyle* GetBaseStyle() { return static_cast<TcxCustomEditStyle*>(GetNormalStyle()); }
    const TcxCustomEditStyle* GetBaseStyle() const
    {
        return static_cast<const TcxCustomEditStyle*>(GetNormalStyle());
    }

    int StyleValueCount() const override { return kEditStyleValueCount; }
    bool StyleValueName(TcxContainerStyleValue value, AnsiString& name) const override;
    TcxContainerStyleValues GetUnpublishedStyleValues() const override;

protected:
    TcxStyleController* GetDefaultStyleController() const override;
    virtual TcxEditButtonStyle GetDefaultButtonStyle() const;
    virtual TcxEditButtonTransparency GetDefaultButtonTransparency() const;
    virtual bool GetDefaultGradientButtons() const;
    virtual TcxEditPopupBorderStyle GetDefaultPopupBorderStyle() const;

    // Stored tests of the form description: assigned here, and offered by the owning editor in
    // this state.
    bool IsEditValueStored(TcxContainerStyleValue value) const;

private:
    friend struct ClassDescription<TcxCustomEditStyle>;

    // The own value when assigned, else the one the same state's controller style assigns
    // (following the controller chain), else the default.
    template <typename T>
    T FindAssignedValue(TcxContainerStyleValue which, T TcxCustomEditStyle::*field,
                        T (TcxCustomEditStyle::*defaultValue)() const) const;
    template <typename T>
    void StoreSharedValue(TcxContainerStyleValue which, T TcxCustomEditStyle::*field, T value);
    bool IsInplaceStyle() const;

    TcxEditButtonStyle FButtonStyle = btsDefault;
    TcxEditButtonTransparency FButtonTransparency = ebtNone;
    bool FGradientButtons = false;
    TcxEditPopupBorderStyle FPopupBorderStyle = epbsDefault;
    bool FPopupFlag = true;
};

// The published editor style of controls and style controllers.
class TcxEditStyle : public TcxCustomEditStyle
{
    DECLARE_CLASS(TcxEditStyle, TcxCustomEditStyle)

public:
    using TcxCustomEditStyle::TcxCustomEditStyle;

private:
    friend struct ClassDescription<TcxEditStyle>;
    bool IsBorderStyleStored() const { return IsEditValueStored(csvBorderStyle); }
    bool IsButtonStyleStored() const { return IsEditValueStored(svButtonStyle); }
    bool IsButtonTransparencyStored() const { return IsEditValueStored(svButtonTransparency); }
    bool IsPopupBorderStyleStored() const { return IsEditValueStored(svPopupBorderStyle); }
};

extern const TEnumInfo EditBorderStyleInfo;
extern const TEnumInfo EditButtonStyleInfo;
extern const TEnumInfo EditButtonTransparencyInfo;
extern const TEnumInfo EditPopupBorderStyleInfo;
extern const TEnumInfo EditStyleValueInfo;
