#pragma once

#include "controls/editors/mask_edit_regex_modes.h"

// The regular-expression mode that types the characters the mask forces (separators, brackets)
// by itself and removes them together with the character before them.
//
// The expression's completion stays off between steps: the automaton has consumed exactly Head,
// even where Head ends just before forced characters (after a selection was taken out). Steps
// that complete or step back over forced characters switch it on for the one call.
class TcxMaskEditRegExprExMode : public TcxMaskEditRegExprMode
{
public:
    TcxMaskEditRegExprExMode(MaskEditHost* edit, const MaskModeSettings& settings);

    TcxEditMaskKind GetMaskKind() const override { return emkRegExprEx; }
    void SetEditMask(const AnsiString& mask) override;
    void GetEmptyValue(AnsiString& text) override;
    void GetFormattedText(AnsiString& text, bool textHoldsLiterals) override;
    bool IsValid(const AnsiString& text) override;
    void UpdateEditValue() override;
    void BeforePaste() override { ResyncEx(); }
    void PrepareSelectAll() override;
    bool PressBackspace() override;
    bool PressDelete() override;
    bool PressEnd() override;
    bool PressHome() override;
    bool PressLeft() override;
    bool PressRight() override;
    bool PressSymbol(char& c) override;
    void SetText(const AnsiString& text) override;
    void DeleteSelection() override;
    void RestoreSelection() override;

private:
    void ClearUpdate();
    void ResyncEx();
    bool NextCompleting(char& c);
    bool PrevCompleting();
    AnsiString PendingLiterals();
    void RebuildFromHead();
    bool AbsorbPendingIntoSelection();
    bool TakePendingFromTail();
    void AbsorbPendingAtCaret();
    void MoveRight();
    void MoveLeft();
    void AppendTail();
    bool TailFitsWithout(std::size_t count);
    bool PressBackspaceAfterHead();
    bool PressDeleteBeforeTail();
    template <class Press>
    bool PressOverSelection(Press pressAgain, WORD key);

    AnsiString FUpdate;
    int FDeleteCount = 0;
};
