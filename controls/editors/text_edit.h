#pragma once

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_font_match.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/format_controller.h"
#include "controls/editors/inner_text_edit.h"
#include "controls/editors/lookup_data.h"
#include "controls/editors/text_edit_properties.h"

#include <memory>

class TcxCustomTextEdit;

// The single-line text editor: an inner EDIT kept in step with the edit value and the settings,
// typing and pasting under the maximum length, casing and lookup rules, incremental completion
// from the lookup items and stepping through them by keys and the wheel, and the clipboard.
class TcxCustomTextEdit : public TcxCustomEdit, public IcxTextEditLookupDataOwner, public IcxInnerTextEditHost
{
    DECLARE_CLASS(TcxCustomTextEdit, TcxCustomEdit)

public:
    explicit TcxCustomTextEdit(TComponent* owner);
    ~TcxCustomTextEdit() override;

    TcxCustomTextEditProperties* GetActiveTextProperties();
    TcxCustomTextEditProperties* GetTextProperties() const;
    IcxInnerTextEdit* GetInnerTextEdit() const;
    TcxCustomTextEditLookupData* GetLookupData() const { return FLookupData.get(); }

    bool GetBeepOnEnter() const override { return FBeepOnEnter; }
    void SetBeepOnEnter(bool value) { FBeepOnEnter = value; }
    AnsiString GetText();
    void SetText(const AnsiString& text);
    AnsiString GetPublishedText() const { return const_cast<TcxCustomTextEdit*>(this)->GetText(); }
    bool HasCompletion() const { return FHasCompletion; }
    bool IsLookupNavigating() const { return FLookupNavigating; }
    // Typing or a completion is moving the list; the text must not move it back meanwhile.
    bool IsLookupSyncSuppressed() const { return FLookupSyncSuppressed; }

    // --- Selection and clipboard -------------------------------------------------------------
    Integer GetSelStart();
    Integer GetSelLength();
    void SetSelStart(Integer value);
    void SetSelLength(Integer value);
    void SelectText(Integer start, Integer length);
    AnsiString GetSelText();
    virtual void SetSelText(const AnsiString& text);
    void ClearSelection() override;
    void CopyToClipboard() override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    void SelectAll() override;
    virtual void Undo() { Reset(); }

    // --- Lookup items ------------------------------------------------------------------------
    Integer GetItemIndex();
    virtual void SetItemIndex(Integer index);
    virtual TObject* GetItemObject();

    // --- Values and the inner edit -----------------------------------------------------------
    void GetDisplayValue(AnsiString& text) override;
    using TcxCustomEdit::GetDisplayValue;
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;
    bool IsInnerEditTextPainted() override;
    void Activate(TcxCustomEditData*& editData) override;
    void PropertiesChanged(TObject* sender) override;

    // --- IcxTextEditLookupDataOwner ------------------------------------------------------------
    TStrings* GetLookupItems() override;
    TextEditingStyle GetEditingStyle() override;
    bool GetMRUMode() override;
    Integer GetLookupListRowCount() override;
    bool GetImmediateUpdateText() override;
    bool DoEditing() override { return TcxCustomEdit::DoEditing(); }
    AnsiString GetEditText() override { return GetDisplayValue(); }
    void BeginLookupDataUpdate() override {}
    void EndLookupDataUpdate() override {}
    bool IsEditingCheckRunning() override { return IsValidating(); }

    // --- IcxInnerTextEditHost (the rest is answered above) -------------------------------------
    void DoAfterKeyDown(Word& key, TShiftState shift) override { TcxCustomEdit::DoAfterKeyDown(key, shift); }
    bool WantTabKey() override { return TcxCustomEdit::WantTabKey(); }
    bool GetSwallowKeyPress() override { return FSwallowEnterEscapeChar; }
    void SetSwallowKeyPress(bool value) override { FSwallowEnterEscapeChar = value; }
    bool IsLookupListKey(Word key, TShiftState shift) override;
    HWND GetLookupListWindow() override;
    bool GetSelectionShown() override { return FHasCompletion; }
    void SetSelectionShown(bool value) override { SetCompletionState(value); }
    bool UseLeftAlignmentOnEditing() override;
    void SetUserEdit(bool value) override { TcxCustomEdit::SetUserEdit(value); }

protected:
    // The window's input-method settings go on to the inner edit.
    void InnerImeChanged() override;
    TcxCustomTextEdit(TComponent* owner, const TcxCustomEditKind& kind);

    // --- Operations the text kinds refine ------------------------------------------------------
    virtual void LocaleFormatChanged();
    virtual void SyncInnerEditLook();
    // Whether text may replace the selection; gives the resulting text and caret.
    virtual bool CanInsertSelText(AnsiString text, AnsiString& newText, Integer& newCaret);
    virtual void CheckEditorValueBounds();
    virtual void InternalCheckEditorValueBounds() {}
    virtual void DoOnNewLookupDisplayText(const AnsiString& text);
    virtual Integer GetInnerEditHeight();
    virtual bool IsLookupNavigationAllowed(bool /*byWheel*/) { return false; }
    virtual void HandleLookupSelection(TObject* sender);
    virtual void GetEditingText(AnsiString& text) { GetDisplayValue(text); }
    virtual bool SetEditingText(const AnsiString& text) { return TrySetDisplayText(text); }
    virtual Variant ItemIndexToLookupKey(Integer index) { return Variant(index); }
    virtual void LookupKeyToEditValue(const Variant& key, Variant& value);
    virtual Integer LookupKeyToItemIndex(const Variant& key);
    bool IsStandaloneUnbound() { return !IsInplace() && !IsDataAware(); }
    virtual void RefreshLookupSelection();
    virtual void InnerEditSelChanged(TObject*) {}
    virtual void UserSetText(const AnsiString& text);
    virtual void SynchronizeInnerEditText();
    void SetCompletionState(bool value);
    // Steps through the lookup items as keys and the wheel do (cycle: past the end to the other
    // end); answers whether the item changed.
    bool StepLookupItem(TcxLookupStep direction, bool cycle = false);

    // --- Overrides of the editor ---------------------------------------------------------------
    bool CanKeyDownModifyEdit(Word key, TShiftState shift) override;
    bool CanKeyPressModifyEdit(char key) override;
    void DataChange(TObject* sender) override;
    void DoEditKeyDown(Word& key, TShiftState shift) override;
    void DoEditKeyPress(char& key) override;
    void GetEditSizeProperties(TcxEditSizeProperties& sizeProperties) override;
    TcxAutoSizeReuse AutoSizeReuse(const TcxEditSizeProperties& sizeProperties) override;
    bool CanEdit() override { return GetEditingStyle() != TextEditingStyle::NoText; }
    void InternalGetEditingValue(Variant& value) override { value = Variant(GetText()); }
    void InternalSetDisplayValue(const Variant& value) override;
    bool IsValidChar(char key) override;
    bool TrySetDisplayText(const AnsiString& text) override;
    void SetInnerEditDisplayValue(const Variant& value) override;
    void SynchronizeDisplayValue() override;
    void SynchronizeEditValue() override;
    void UpdateDrawValue() override;
    bool WantNavigationKeys() override { return true; }
    void DoExit() override;
    bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
    void WndProc(TMessage& message) override;
    void AdjustInnerEditPosition() override;
    // Where the inner edit goes, in the editor's client coordinates.
    virtual TRect InnerEditPlacement();

public:
    bool RefreshContainer(const TPoint& p, Integer button, TShiftState shift, bool isMouseEvent) override;

private:
    friend struct ClassDescription<TcxCustomTextEdit>;
    class FormatListener;
    void InitializeTextEdit();
    bool HasVisibleSelection();
    void ShowCompletionSelection(TcxTextEditTextPart& part);
    bool IncrementalSearchApplies();
    bool CompleteFromLookup(AnsiString& text);
    void HandleLookupKeyPress(char& key);
    bool HandleBackspace(TextEditingStyle style);
    bool HandlePrintableChar(char key, TextEditingStyle style);
    bool HandleLookupKeyDown(Word& key, TShiftState shift);
    void ReportLookupChange(const Variant& previousKey);
    bool HandleClipboardShortcut(Word key, TShiftState shift);
    void ReplaceSelection(const AnsiString& newText, Integer newCaret);
    void HandleGetText(TMessage& message);
    void HandleSetText(TMessage& message);

    bool FBeepOnEnter = true;
    // An Enter or Escape key was acted on; its character is not to reach the inner edit.
    bool FSwallowEnterEscapeChar = false;
    bool FHasCompletion = false;
    bool FLookupNavigating = false;
    bool FLookupSyncSuppressed = false;
    bool FSynchronizingDisplay = false;
    bool FInSetTextMessage = false;
    bool FPositioningInnerEdit = false;
    // The inner edit's height is its font's line height; measured again only for another font.
    TMeasuredFont FInnerEditHeightFont;
    Integer FInnerEditHeight = 0;
    AnsiString FDestroyedText;
    // The inner edit is made once, with the editor, and let go as it goes: its text interface is
    // cast once rather than at each of a keystroke's dozen asks.
    mutable IcxCustomInnerEdit* FInnerEditCast = nullptr;
    mutable IcxInnerTextEdit* FInnerTextEdit = nullptr;
    std::unique_ptr<TcxCustomTextEditLookupData> FLookupData;
    std::unique_ptr<FormatListener> FFormatListener;
};

// The published text editor.
class TcxTextEdit : public TcxCustomTextEdit
{
    DECLARE_CLASS(TcxTextEdit, TcxCustomTextEdit)

public:
    explicit TcxTextEdit(TComponent* owner);
    TcxTextEditProperties* GetProperties() const;
    TcxTextEditProperties* GetActiveProperties();
    void SetProperties(TcxTextEditProperties* value);
};

// Prepares a text editor for typing a filter value.
class TcxFilterTextEditHelper : public TcxCustomFilterEditHelper
{
    DECLARE_CLASS(TcxFilterTextEditHelper, TcxCustomFilterEditHelper)

public:
    TClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
    void SetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties,
                        const Variant& value) const override;
};

// Registers the text editor kind and its filter helper; the end removes them again.
void InitializeTextEditUnit();
void FinalizeTextEditUnit();
