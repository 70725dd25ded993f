#pragma once

#include "controls/editors/mask_edit_host.h"
#include "controls/editors/mask_edit_properties.h"
#include "controls/editors/text_edit.h"

#include <memory>

// The text editor with an input mask: while its settings carry a mask, keys, characters, the
// clipboard, the mouse and selection changes go through the mask mode of the mask's kind, which
// keeps the text within the mask. Without a mask it is the text editor.
class TcxCustomMaskEdit : public TcxCustomTextEdit, public MaskEditHost
{
    DECLARE_CLASS(TcxCustomMaskEdit, TcxCustomTextEdit)

public:
    explicit TcxCustomMaskEdit(TComponent* owner);
    ~TcxCustomMaskEdit() override;

    TcxCustomMaskEditProperties* GetMaskProperties() const;
    TcxCustomMaskEditProperties* GetActiveMaskProperties();
    TcxMaskEditCustomMode* GetMode() const { return FMode.get(); }
    // The current text as stored: the mode's masked text of the inner edit's text.
    const AnsiString& GetMaskedText() const { return FMaskedText; }
    bool IsMasked();

    void SetSelText(const AnsiString& text) override;
    void CutToClipboard() override;
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;
    void PropertiesChanged(TObject* sender) override;

    // --- MaskEditHost ------------------------------------------------------------------------------
    MaskModeSettings MaskSettings() const override;
    // The container's answer (an inner edit exists) stays beside the mode's (it has its window).
    using TcxCustomTextEdit::HasInnerEdit;
    bool HasInnerEdit() const override { return InnerEditHasWindow(); }
    AnsiString InnerText() const override;
    int SelStart() const override;
    int SelLength() const override;
    void SetSelStart(int value) override;
    void SetSelLength(int value) override;
    void SetSelStartSilently(int value) override;
    void SetSelLengthSilently(int value) override;
    void SendKeyDown(WORD key) override;
    void SendChar(char c) override;
    bool IsShiftSelecting() const override { return FShiftSelecting; }
    void SetShiftSelecting(bool value) override { FShiftSelecting = value; }
    void SetInnerEditDisplayValue(const AnsiString& text) override;
    void InternalSetEditValueChecked(const AnsiString& value) override;
    bool CanTypeCharAt(char& c, int position) override;
    bool IsModifiedAfterEnter() const override;
    AnsiString EditValueDisplayText() const override;

protected:
    TcxCustomMaskEdit(TComponent* owner, const TcxCustomEditKind& kind);

    // A date editor's mask works only while it is focused or validating.
    virtual bool IsMaskActive() { return true; }
    // Puts the current text back as the display value.
    virtual void SetTextAsDisplayValue();

    using TcxCustomTextEdit::InternalSetEditValueChecked;
    using TcxCustomTextEdit::SetInnerEditDisplayValue;
    void DataChange(TObject* sender) override;
    void InternalSetDisplayValue(const Variant& value) override;
    void SynchronizeDisplayValue() override;
    void GetEditingText(AnsiString& text) override;
    bool SetEditingText(const AnsiString& text) override;
    void DoEditKeyDown(Word& key, TShiftState shift) override;
    void DoEditKeyPress(char& key) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void DblClick() override;
    void DoEnter() override;
    void Loaded() override;
    void InnerEditSelChanged(TObject* sender) override;
    void LockInnerEditRepainting() override;
    void UnlockInnerEditRepainting() override;

private:
    friend struct ClassDescription<TcxCustomMaskEdit>;
    struct MaskChanges
    {
        bool Any = false;
        bool RestoreSelection = false;
        int SavedStart = 0;
        int SavedLength = 0;
    };
    MaskChanges ApplyToMode(TcxCustomMaskEditProperties& properties);
    bool InnerEditHasWindow() const;
    bool IsRegExprMode() const { return FMode->GetMaskKind() != emkStandard; }
    void RefreshEmptyString();
    void RefreshMaskedText();
    void ReplaceMode(TcxEditMaskKind kind);
    void ApplyMaskChange(const AnsiString& mask, const AnsiString& clearedMask);
    void SendToInnerEdit(UINT message, WPARAM wParam);
    void ShowThroughMode();
    template <typename Action> void Silently(Action action);
    template <typename Action> void AsUserEdit(Action action);

    std::unique_ptr<TcxMaskEditCustomMode> FMode;
    AnsiString FMaskedText;
    bool FSilentSelection = false;
    bool FInternalKey = false;
    bool FShiftSelecting = false;
    TcxEditEchoMode FAppliedEchoMode = eemNormal;
};

// The published masked editor.
class TcxMaskEdit : public TcxCustomMaskEdit
{
    DECLARE_CLASS(TcxMaskEdit, TcxCustomMaskEdit)

public:
    explicit TcxMaskEdit(TComponent* owner);
    TcxMaskEditProperties* GetProperties() const;
    TcxMaskEditProperties* GetActiveProperties();
    void SetProperties(TcxMaskEditProperties* value);
};

// Prepares a masked editor for typing a filter value.
class TcxFilterMaskEditHelper : public TcxFilterTextEditHelper
{
    DECLARE_CLASS(TcxFilterMaskEditHelper, TcxFilterTextEditHelper)

public:
    TClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
};

// Registers the masked editor kind and its filter helper; the end removes them again.
void InitializeMaskEditUnit();
void FinalizeMaskEditUnit();
