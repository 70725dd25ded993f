#pragma once

#include "controls/editors/mask_edit_modes.h"
#include "controls/editors/text_edit_properties.h"

#include <memory>

// The settings of a masked editor: the mask kind and text, case folding and the validation
// leniency. A mode without an editor is cached to format display texts.
class TcxCustomMaskEditProperties : public TcxCustomTextEditProperties
{
    DECLARE_CLASS(TcxCustomMaskEditProperties, TcxCustomTextEditProperties)

public:
    explicit TcxCustomMaskEditProperties(TPersistent* owner);
    ~TcxCustomMaskEditProperties() override;

    void Assign(TPersistent* source) override;
    void Changed() override;
    void SetCharCase(TEditCharCase value) override;
    void MaxLengthChanged() override;
    TcxEditDisplayFormatOptions GetDisplayFormatOptions() const override;
    bool IsEditValueValid(const Variant& editValue, bool isInplace) override;
    // A masked text is not completed from lookup items.
    TClass GetLookupDataClass() override;
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;
    void ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error, TcxCustomEdit* edit) override;

    TcxEditMaskKind GetMaskKind() const { return FMaskKind; }
    void SetMaskKind(TcxEditMaskKind value);
    // A standard kind without a mask of its own takes the data field's mask.
    AnsiString GetEditMask() const;
    // An invalid regular expression raises EcxMaskEditError and nothing is stored.
    void SetEditMask(const AnsiString& value);
    bool GetCaseInsensitive() const { return FCaseInsensitive; }
    void SetCaseInsensitive(bool value);
    bool GetIgnoreMaskBlank() const { return FIgnoreMaskBlank; }
    void SetIgnoreMaskBlank(bool value);
    bool GetAlwaysShowBlanksAndLiterals() const { return FAlwaysShowBlanksAndLiterals; }
    void SetAlwaysShowBlanksAndLiterals(bool value);
    bool IsMasked() const { return !IsEmptyMask(GetEditMask()); }
    // The stored form of an empty value, written by the editor.
    const AnsiString& GetEmptyString() const { return FEmptyString; }
    void SetEmptyString(const AnsiString& value) { FEmptyString = value; }

    MaskModeSettings GetModeSettings() const;
    // A mode of kind serving edit (null: a display mode reading these settings). The time and
    // date editors answer their own standard mode, whose blank differs by part.
    virtual std::unique_ptr<TcxMaskEditCustomMode> CreateMode(TcxEditMaskKind kind, MaskEditHost* edit) const;

private:
    friend struct ClassDescription<TcxCustomMaskEditProperties>;
    TcxMaskEditCustomMode& GetDisplayMode();
    template <typename T> void SetAndNotify(T& field, const T& value);

    TcxEditMaskKind FMaskKind = emkStandard;
    AnsiString FEditMask;
    bool FCaseInsensitive = true;
    bool FIgnoreMaskBlank = false;
    bool FAlwaysShowBlanksAndLiterals = false;
    AnsiString FEmptyString;
    bool FResettingMaxLength = false;
    std::unique_ptr<TcxMaskEditCustomMode> FDisplayMode;
};

// The published settings of the masked editor.
class TcxMaskEditProperties : public TcxCustomMaskEditProperties
{
    DECLARE_CLASS(TcxMaskEditProperties, TcxCustomMaskEditProperties)

public:
    using TcxCustomMaskEditProperties::TcxCustomMaskEditProperties;
};

extern const TEnumInfo EditMaskKindInfo;
