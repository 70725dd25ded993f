#pragma once

#include "controls/editors/inner_memo.h"
#include "controls/editors/memo_properties.h"
#include "controls/editors/memo_view_data.h"
#include "controls/editors/text_edit.h"

#include <optional>

// The multi-line text editor: a text editor whose inner edit is a memo, with scroll bars (the
// window's own or painted by the editor), word wrap, Enter and Tab as text, a height made for a
// number of lines, and one-line display texts for grids.
class TcxCustomMemo : public TcxCustomTextEdit, public IcxInnerMemoHost
{
    DECLARE_CLASS(TcxCustomMemo, TcxCustomTextEdit)

public:
    explicit TcxCustomMemo(TComponent* owner);

    TcxCustomMemoProperties* GetMemoProperties() const;
    TcxCustomMemoProperties* GetActiveMemoProperties();
    IcxInnerMemo* GetInnerMemo() const;
    TStrings* GetLines() const;
    void SetLines(TStrings* value);
    // Whether a scroll bar setting was ever applied to the inner memo; never cleared.
    bool IsScrollBarsUsed() const { return FScrollBarsUsed; }

    void ClearSelection() override;
    void CutToClipboard() override;
    void SetSelText(const AnsiString& text) override;
    void PropertiesChanged(TObject* sender) override;
    bool IsInnerEditTextPainted() override { return true; }

    // --- IcxInnerMemoHost ----------------------------------------------------------------------
    bool IsClearingSelection() override { return FClearingSelection; }
    void TakeEditValueFromText() override;
    void LockEditChangeEvents(bool lock) override { LockChangeEvents(lock); }
    bool PaintsOwnScrollBars() override;

protected:
    TcxCustomMemo(TComponent* owner, const TcxCustomEditKind& kind);

    // Enter when returns are wanted or Ctrl is held; Tab when tabs are wanted or it was typed.
    virtual bool WantsKey(Word key, TShiftState shift, bool fromCharacter);

    // A font given again would lay the memo's text out anew around the caret and lose what the
    // user scrolled to; only a different font is given.
    void SyncInnerEditLook() override;
    bool HasScrollBars() override;
    void CreateParams(TCreateParams& params) override;
    void InitializeViewData(TcxCustomEditViewData* viewData) override;
    void AdjustInnerEditPosition() override;
    bool CanAutoSize() override;
    void DataChange(TObject* sender) override;
    void FontChanged() override;
    void WndProc(TMessage& message) override;
    void Scroll(TScrollBarKind kind, TScrollCode code, Integer& position) override;
    bool CanKeyDownModifyEdit(Word key, TShiftState shift) override;
    bool CanKeyPressModifyEdit(char key) override;
    bool WantTabKey() override;
    bool CanSendActivationKey(char key) override { return key != '\r'; }
    void KeyDown(Word& key, TShiftState shift) override;
    void DoEditKeyDown(Word& key, TShiftState shift) override;
    void DoEditKeyPress(char& key) override;
    void CreateHandle() override;
    void ReadState(TReader& reader) override;

private:
    friend struct ClassDescription<TcxCustomMemo>;
    void ApplyScrollBars(TScrollStyle value);
    void ScrollColumnsTo(IcxCustomInnerEdit& inner, Integer target);
    bool InnerFontDiffers();
    // Runs action with the user-action flag set to the focus state, restoring it on every path.
    template <typename Action> void AsFocusedUserEdit(Action action);
    void TakeEditValueUnlessUserEdit();

    bool FScrollBarsUsed = false;
    bool FClearingSelection = false;
    bool FPositioningMemo = false;
    // Scroll bars the inner memo takes while the editor's window is made again.
    std::optional<TScrollStyle> FPendingScrollBars;
};

// The published memo.
class TcxMemo : public TcxCustomMemo
{
    DECLARE_CLASS(TcxMemo, TcxCustomMemo)

public:
    explicit TcxMemo(TComponent* owner);
    TcxMemoProperties* GetProperties() const;
    TcxMemoProperties* GetActiveProperties();
    void SetProperties(TcxMemoProperties* value);
};

// Prepares a memo for typing a filter value: it offers the text patterns only.
class TcxFilterMemoHelper : public TcxFilterTextEditHelper
{
    DECLARE_CLASS(TcxFilterMemoHelper, TcxFilterTextEditHelper)

public:
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
};

// Registers the memo kind and its filter helper; the end removes them again.
void InitializeMemoUnit();
void FinalizeMemoUnit();
