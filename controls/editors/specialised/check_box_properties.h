#pragma once

#include "controls/editors/edit_properties.h"
#include "platform/rtl/ansi_string.h"

#include <memory>

class TBitmap;
class TcxCheckBoxProperties;

enum TcxCheckBoxState : Byte
{
    cbsUnchecked,
    cbsChecked,
    cbsGrayed
};

// How the grayed state is drawn.
enum TcxCheckBoxNullValueShowingStyle : Byte
{
    nssUnchecked,     // as unchecked
    nssInactive,      // an inactive box without a tick
    nssGrayedChecked  // a greyed tick
};

inline constexpr std::string_view kCheckBoxKindText =
    "CheckBox|Represents a check box control that allows selecting an option";
inline constexpr std::string_view SCheckBoxDisplayChecked = "True";
inline constexpr std::string_view SCheckBoxDisplayUnchecked = "False";

// The check box's settings: the three edit values (checked, unchecked, grayed) with their display
// texts, where the check sits, whether a click passes the grayed state, an optional strip of
// check images and how the grayed state looks.
class TcxCustomCheckBoxProperties : public TcxCustomEditProperties
{
    DECLARE_CLASS(TcxCustomCheckBoxProperties, TcxCustomEditProperties)

public:
    explicit TcxCustomCheckBoxProperties(TPersistent* owner);
    ~TcxCustomCheckBoxProperties() override;

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

    TAlignment GetCheckAlignment() const;
    void SetCheckAlignment(TAlignment value);
    bool IsCheckAlignmentStored() const;
    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value);
    const AnsiString& GetCaption() const { return FCaption; }
    // Flags the caption as given; the editor takes it over when it hears of the change.
    void SetCaption(const AnsiString& value);
    bool HasPendingCaption() const { return FHasPendingCaption; }
    void ClearPendingCaption() { FHasPendingCaption = false; }
    const AnsiString& GetDisplayChecked() const { return FDisplayChecked; }
    void SetDisplayChecked(const AnsiString& value);
    const AnsiString& GetDisplayGrayed() const { return FDisplayGrayed; }
    void SetDisplayGrayed(const AnsiString& value);
    const AnsiString& GetDisplayUnchecked() const { return FDisplayUnchecked; }
    void SetDisplayUnchecked(const AnsiString& value);
    bool GetFullFocusRect() const { return FFullFocusRect; }
    void SetFullFocusRect(bool value);
    // Made on first read; its changes are the properties' changes.
    TBitmap* GetGlyph() const;
    void SetGlyph(TBitmap* value);
    bool HasGlyph() const { return FGlyph != nullptr; }
    Integer GetGlyphCount() const { return FGlyphCount; }
    void SetGlyphCount(Integer value);
    bool GetMultiLine() const { return FMultiLine; }
    void SetMultiLine(bool value);
    TcxCheckBoxNullValueShowingStyle GetNullStyle() const { return FNullStyle; }
    void SetNullStyle(TcxCheckBoxNullValueShowingStyle value);
    bool GetUseAlignmentWhenInplace() const { return FUseAlignmentWhenInplace; }
    void SetUseAlignmentWhenInplace(bool value);

    // The three values stay pairwise different, and checked and unchecked are never Null: outside
    // loading a value that breaks this is dropped silently.
    const Variant& GetValueChecked() const { return FValueChecked; }
    void SetValueChecked(const Variant& value);
    const Variant& GetValueGrayed() const { return FValueGrayed; }
    void SetValueGrayed(const Variant& value);
    const Variant& GetValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const Variant& value);

    // The state an edit value shows (loose comparison: anything else is grayed) and the value of a state.
    TcxCheckBoxState GetState(const Variant& editValue) const;
    Variant GetValueOfState(TcxCheckBoxState state) const;
    const AnsiString& GetDisplayTextOfState(TcxCheckBoxState state) const;

    // --- Overrides ----------------------------------------------------------------------------
    TClass GetViewDataClass() const override;
    bool HasOwnChangeNotification() const override { return true; }
    bool CanCompareEditValue() const override { return true; }
    TClass GetEditControlClass() const override;
    TcxContainerStyleClass GetStyleClass() const override;
    TClass GetViewInfoClass() const override;
    bool CompareDisplayValues(const Variant& value1, const Variant& value2) override;
    WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true) override;
    TcxEditSpecialFeatures GetSpecialFeatures() const override;
    TcxEditSupportedOperations GetSupportedOperations() const override;
    bool IsActivationKey(char key) const override { return key == ' '; }
    bool IsEditValueValid(const Variant& editValue, bool isInplace) override;
    bool CanRestoreEditValue() const override { return true; }
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;

private:
    friend struct ClassDescription<TcxCustomCheckBoxProperties>;
    friend struct ClassDescription<TcxCheckBoxProperties>;
    template <typename T> void SetAndNotify(T& field, const T& value);
    bool IsLoading() const;
    // Whether value may replace one of the three (own is the one being replaced).
    bool IsValueAcceptable(const Variant& value, const Variant& own, bool nullAllowed) const;
    void SetValue(Variant& field, const Variant& value, bool nullAllowed);
    void GlyphChanged(TObject* sender);
    bool IsDisplayCheckedStored() const { return FDisplayChecked != SCheckBoxDisplayChecked; }
    bool IsDisplayGrayedStored() const { return !FDisplayGrayed.empty(); }
    bool IsDisplayUncheckedStored() const { return FDisplayUnchecked != SCheckBoxDisplayUnchecked; }
    bool IsValueCheckedStored() const;
    bool IsValueGrayedStored() const;
    bool IsValueUncheckedStored() const;
    bool IsGlyphStored() const;

    bool FAllowGrayed = false;
    AnsiString FCaption;
    bool FHasPendingCaption = false;
    AnsiString FDisplayChecked{SCheckBoxDisplayChecked};
    AnsiString FDisplayGrayed;
    AnsiString FDisplayUnchecked{SCheckBoxDisplayUnchecked};
    bool FFullFocusRect = false;
    mutable std::unique_ptr<TBitmap> FGlyph;
    Integer FGlyphCount = 6;
    bool FMultiLine = false;
    TcxCheckBoxNullValueShowingStyle FNullStyle = nssGrayedChecked;
    bool FUseAlignmentWhenInplace = false;
    Variant FValueChecked;
    Variant FValueGrayed;
    Variant FValueUnchecked;
};

class TcxCheckBoxProperties : public TcxCustomCheckBoxProperties
{
    DECLARE_CLASS(TcxCheckBoxProperties, TcxCustomCheckBoxProperties)

public:
    using TcxCustomCheckBoxProperties::TcxCustomCheckBoxProperties;
};

extern const TEnumInfo CheckBoxEditStateInfo;
extern const TEnumInfo CheckBoxNullStyleInfo;
