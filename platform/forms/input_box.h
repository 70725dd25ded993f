#pragma once

#include "platform/rtl/ansi_string.h"

// A small modal dialog that asks for one line of text: the form "InputBoxForm" with the prompt
// ("PromptLabel"), the text ("ValueEdit") and the buttons "OKButton" and "CancelButton".

// Shows the dialog with value as the starting text; on OK value takes the typed text and the
// answer is true; on Cancel value stays as it was.
bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value);
// The typed text, or defaultValue when the user cancels.
AnsiString InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& defaultValue);
