#pragma once

#include "platform/forms/dialogs.h"
#include "platform/rtl/geometry.h"
#include "report/report_fwd.h"

#include <optional>

class TCheckBox;
class TEdit;
class TRadioButton;

// A text found on a prepared page: the number of the drawing record that holds it (records of
// the page counted from 0) and its bounds in page units.
struct PageTextMatch
{
    Integer Record = 0;
    TRect Bounds{};
};

// Draws the page into a recording and walks its records from fromRecord on; the first text
// output whose string contains text (compared in capitals unless caseSensitive; text is then
// expected in capitals already) is the match.
std::optional<PageTextMatch> FindTextOnPage(TfrEMFPages& pages, Integer pageIndex, const AnsiString& text,
                                            bool caseSensitive, Integer fromRecord);

// The find dialog: the text, case sensitivity, and where the search starts.
class TfrPreviewSearchForm : public TDialogForm
{
public:
    TfrPreviewSearchForm();

    TEdit* Edit1 = nullptr;
    TCheckBox* CB1 = nullptr;
    TRadioButton* RB1 = nullptr;  // from the first page
    TRadioButton* RB2 = nullptr;  // from the current page
};

// What the user asked for in the find dialog.
struct FindRequest
{
    AnsiString Text;  // in capitals unless CaseSensitive
    bool CaseSensitive = false;
    bool FromBegin = true;
};

// Shows the find dialog with the last request's text and answers the new request, or nothing
// when the user cancelled.
std::optional<FindRequest> AskFindRequest(const AnsiString& lastText, bool lastCaseSensitive);
