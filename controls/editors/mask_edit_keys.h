#pragma once

#include "controls/editors/mask_edit_modes.h"
#include "platform/forms/shortcuts.h"

// How a masked editor hands keys and characters to its mask mode. The editor has already let
// Tab, its clear and click shortcuts and keys its key-down check refuses take their own way.

struct MaskKeyOutcome
{
    bool PassOn = true;          // the key goes on to the text editor and the inner edit
    bool FireAfterKeyDown = false; // a hosting grid may move to the neighbouring cell
};

MaskKeyOutcome RouteMaskKeyDown(TcxMaskEditCustomMode& mode, MaskEditHost& edit, WORD key, TShiftState shift,
                                bool hasPopupWindow);

enum class MaskCharOutcome
{
    Drop,
    PassToInnerEdit,  // the mode let the (possibly changed) character through
    PassToTextEditor, // clipboard shortcuts keep the text editor's handling
};

MaskCharOutcome RouteMaskKeyPress(TcxMaskEditCustomMode& mode, char& c);
