#pragma once

#include "controls/editors/mask_edit_modes.h"
#include "controls/editors/mask_regex.h"

// A regular-expression mask worked as a cursor model: the characters before the caret (Head) have
// been consumed by the expression, those after it (Tail) wait aside and must still fit behind
// them. Between operations Head + Tail is the inner edit's text.
class TcxMaskEditRegExprMode : public TcxMaskEditCustomMode
{
public:
    TcxMaskEditRegExprMode(MaskEditHost* edit, const MaskModeSettings& settings);

    TcxEditMaskKind GetMaskKind() const override { return emkRegExpr; }
    void AfterPaste() override {}
    void SetEditMask(const AnsiString& mask) override;
    void GetEmptyValue(AnsiString& text) override { text.clear(); }
    void GetFormattedText(AnsiString& text, bool textHoldsLiterals) override;
    void PrepareSelectAll() override;
    bool IsCursorBegin() override;
    bool IsCursorEnd() override;
    bool IsValid(const AnsiString& text) override;
    void UpdateSelection() override { FMouseAction = true; }
    void BeforePaste() override {}
    bool PressBackspace() override;
    bool PressDelete() override;
    bool PressEnd() override;
    bool PressHome() override;
    bool PressLeft() override;
    bool PressRight() override;
    bool PressSymbol(char& c) override;
    void SetText(const AnsiString& text) override;
    void ShowEditValue() override;
    void UpdateEditValue() override {}
    void GetMaskedText(AnsiString&, bool) override {}
    virtual void DeleteSelection();
    virtual void RestoreSelection();

    // The editor copies its settings' case rule here whenever they change.
    void SetCaseInsensitive(bool value) { FExpression.SetCaseInsensitive(value); }
    const AnsiString& Head() const { return FHead; }
    const AnsiString& Tail() const { return FTail; }

protected:
    void Resync();
    bool CheckTail();
    void MoveHeadToTail(int count);
    // Moves characters without stepping the expression back (it has stepped already).
    void MoveHeadToTailWithoutStepping(int count);
    void MoveTailToHead(int count);
    bool HasSelectionEndingAtCaret() const;
    bool HasSelectionStartingAtCaret() const;

    TcxRegExpr FExpression;
    AnsiString FHead;
    AnsiString FTail;
    AnsiString FSelection;
    bool FSelectionInTail = false;
    bool FMouseAction = false;

private:
    bool PressDeleteOverSelection();
};
