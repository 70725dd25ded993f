#pragma once

#include "platform/forms/std_edit.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

// The mask kinds: the fixed-width standard mask, a regular expression, and a regular expression
// that types the characters it forces by itself.
enum TcxEditMaskKind
{
    emkStandard,
    emkRegExpr,
    emkRegExprEx
};

// The settings a mask mode reads while it works.
struct MaskModeSettings
{
    bool CaseInsensitive = true;
    bool IgnoreMaskBlank = false;
    bool BeepOnError = false;
    TEditCharCase CharCase = ecNormal;
};

// What a mask mode needs from the masked editor it serves: its inner edit's text and selection,
// keys sent to that edit past the mode, and the editor's value. Positions are 0-based unless a
// member says otherwise.
class MaskEditHost
{
public:
    virtual ~MaskEditHost() = default;

    virtual MaskModeSettings MaskSettings() const = 0;
    // The inner edit exists and has its window.
    virtual bool HasInnerEdit() const = 0;
    virtual AnsiString InnerText() const = 0;
    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    // The inner edit reports these changes back to the mode (UpdateSelection).
    virtual void SetSelStart(int value) = 0;
    virtual void SetSelLength(int value) = 0;
    // These change the selection without the report.
    virtual void SetSelStartSilently(int value) = 0;
    virtual void SetSelLengthSilently(int value) = 0;
    // A key or character handled by the inner edit alone, bypassing the editor's events and the mode.
    virtual void SendKeyDown(WORD key) = 0;
    virtual void SendChar(char c) = 0;
    // Shift was held at the last editing key.
    virtual bool IsShiftSelecting() const = 0;
    virtual void SetShiftSelecting(bool value) = 0;
    virtual void SetInnerEditDisplayValue(const AnsiString& text) = 0;
    virtual void InternalSetEditValueChecked(const AnsiString& value) = 0;
    // May refuse (false) or change c at a 1-based position; a NUL c means the editor refused it.
    virtual bool CanTypeCharAt(char& c, int position) = 0;
    virtual bool IsModifiedAfterEnter() const = 0;
    // The edit value as the text shown for the editor's focus state.
    virtual AnsiString EditValueDisplayText() const = 0;
};
