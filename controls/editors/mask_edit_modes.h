#pragma once

#include "controls/editors/mask_edit_host.h"
#include "controls/editors/standard_mask.h"

// A mask mode carries out every editing action of a masked editor on its text: typing, deleting,
// caret moves, pasting, formatting for display and validation. A mode without an editor (a
// display mode) only formats and validates. The Press operations answer true when the key is to
// go on to the inner edit's own handling, false when the mode consumed it.
class TcxMaskEditCustomMode
{
public:
    // edit may be null: the mode then reads the settings given here.
    TcxMaskEditCustomMode(MaskEditHost* edit, const MaskModeSettings& settings);
    virtual ~TcxMaskEditCustomMode() = default;
    TcxMaskEditCustomMode(const TcxMaskEditCustomMode&) = delete;
    TcxMaskEditCustomMode& operator=(const TcxMaskEditCustomMode&) = delete;

    virtual TcxEditMaskKind GetMaskKind() const { return emkStandard; }
    virtual void AfterPaste() = 0;
    virtual void SetEditMask(const AnsiString& mask) = 0;
    virtual void GetEmptyValue(AnsiString& text) = 0;
    virtual void GetFormattedText(AnsiString& text, bool textHoldsLiterals) = 0;
    virtual void PrepareSelectAll() = 0;
    virtual bool IsCursorBegin() = 0;
    virtual bool IsCursorEnd() = 0;
    virtual bool IsValid(const AnsiString& text) = 0;
    virtual void UpdateSelection() = 0;
    virtual void BeforePaste() = 0;
    virtual bool PressBackspace() = 0;
    virtual bool PressDelete() = 0;
    virtual bool PressEnd() = 0;
    virtual bool PressHome() = 0;
    virtual bool PressLeft() = 0;
    virtual bool PressRight() = 0;
    virtual bool PressSymbol(char& c) = 0;
    virtual void SetText(const AnsiString& text) = 0;
    virtual void ShowEditValue();
    virtual void UpdateEditValue() = 0;
    virtual void GetMaskedText(AnsiString& text, bool textHoldsLiterals) = 0;

    const AnsiString& EditMask() const { return FEditMask; }
    // The length of the text being pasted, set by the editor before a paste.
    int PastedLength() const { return FPastedLength; }
    void SetPastedLength(int value) { FPastedLength = value; }
    bool NeedUpdateEditValue() const { return FNeedUpdateEditValue; }
    // The settings the editor last applied, so that it can tell when they change.
    TEditCharCase AppliedCharCase = ecNormal;

protected:
    MaskModeSettings Settings() const { return FEdit ? FEdit->MaskSettings() : FSettings; }
    bool HasInnerEdit() const { return FEdit && FEdit->HasInnerEdit(); }
    MaskEditHost& Edit() const { return *FEdit; }
    void Beep() const;

    MaskEditHost* FEdit; // link; the editor owns the mode
    MaskModeSettings FSettings;
    AnsiString FEditMask;
    int FPastedLength = 0;
    bool FNeedUpdateEditValue = false;
};

// Blank, NUL, tab, line feed, form feed and carriage return only: such a mask masks nothing.
bool IsEmptyMask(std::string_view mask);

// The standard fixed-width mask worked as an overwrite cursor: one character is always selected.
class TcxMaskEditStandardMode : public TcxMaskEditCustomMode
{
public:
    using TcxMaskEditCustomMode::TcxMaskEditCustomMode;

    void AfterPaste() override;
    void SetEditMask(const AnsiString& mask) override;
    void GetEmptyValue(AnsiString& text) override { text = FMask.GetEmptyValue(); }
    void GetFormattedText(AnsiString& text, bool textHoldsLiterals) override;
    void PrepareSelectAll() override {}
    bool IsCursorBegin() override;
    bool IsCursorEnd() override;
    bool IsValid(const AnsiString& text) override;
    void UpdateSelection() override;
    void BeforePaste() override;
    bool PressBackspace() override;
    bool PressDelete() override;
    bool PressEnd() override;
    bool PressHome() override;
    bool PressLeft() override;
    bool PressRight() override;
    bool PressSymbol(char& c) override;
    void SetText(const AnsiString&) override { UpdateSelection(); }
    void ShowEditValue() override;
    void UpdateEditValue() override;
    void GetMaskedText(AnsiString& text, bool textHoldsLiterals) override;
    virtual char GetBlank(int position) const;

    const TcxStandardMask& Mask() const { return FMask; }

private:
    bool IsLiteralAt(int position) const;
    int LeadingLiteralCount(int from, int to) const;
    int TrailingLiteralCount(int from, int to) const;
    void MoveCaretThroughZero(int position);
    bool PressLeftShifted();
    void PressLeftOverSelection();
    void PressRightOverSelection();

    TcxStandardMask FMask;
    int FPasteStart = 0;
};
