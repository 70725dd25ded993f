#pragma once

#include "platform/forms/dialogs.h"
#include "platform/rtl/ansi_string.h"

class TEdit;
class TListBox;

// The format dialog ("Variable formatting"): a display format word and its format string edited
// as a category, a kind of that category, decimal digits and separator for numbers and a custom
// format text. Format and FormatStr are the dialog's data: read when it shows, written on OK.
class TfrFmtForm : public TDialogForm
{
public:
    TfrFmtForm();

    TModalResult ShowModal() override;

    Integer Format = 0;
    AnsiString FormatStr;

    TListBox* CatLB = nullptr;
    TListBox* TypeLB = nullptr;
    TEdit* FormatEdit = nullptr;
    TEdit* DecEdit = nullptr;
    TEdit* SplEdit = nullptr;
    TControl* Label1 = nullptr;  // decimal digits
    TControl* Label2 = nullptr;  // decimal separator
    TControl* Label3 = nullptr;  // format

private:
    // Fills the kind list of the selected category and selects kind.
    void ShowCategory(Integer kind);
    // Enables the number edits for numbers and the format edit for the custom kind.
    void UpdateEdits();
    bool BuildFormat();
};
