#pragma once

#include "platform/forms/dialogs.h"

class TComboBox;
class TEdit;
class TRadioButton;
class TCheckBox;
class TPaintBox;

// What the print dialog gives its caller: the page text ("" for all pages, the current page's
// number, or the typed list), the copies, collation and the page kind (0 all, 1 odd, 2 even).
struct PrintChoice
{
    AnsiString Pages;
    Integer Copies = 1;
    bool Collate = true;
    Integer PrintPages = 0;
};

// The print dialog the preview shows before printing. Choosing a printer selects it in the
// printer wrapper at once; closing with anything but OK selects the earlier printer again. OK
// refuses, with a message, copies that are not a whole number from 1 to 9999 and a page list that
// is not one (the dialog stays open on the faulty edit).
class TfrPrintForm : public TDialogForm
{
public:
    TfrPrintForm(const PrintChoice& proposed, Integer currentPage);

    PrintChoice Choice() const { return FChoice; }
    // Selects the remembered printer again unless the dialog closed with OK.
    void RestorePrinter();

private:
    void AddPrinterGroup();
    void AddRangeGroup();
    void AddCopiesGroup(const PrintChoice& proposed);
    void AddPageKind();
    void DrawPrinterItem(Integer index, const TRect& rect, bool selected);
    void StepCopies(Integer delta);
    bool Take();
    void Refuse(const AnsiString& message, TEdit* edit);

    Integer FCurrentPage;
    Integer FSavedPrinter = 0;
    PrintChoice FChoice;
    TComboBox* FPrinters = nullptr;  // CB1
    TRadioButton* FAll = nullptr;     // RB1
    TRadioButton* FCurrent = nullptr; // RB2
    TRadioButton* FNumbers = nullptr; // RB3
    TEdit* FPageText = nullptr;       // E2
    TEdit* FCopies = nullptr;         // E1
    TCheckBox* FCollate = nullptr;    // CollateCB
    TPaintBox* FCopiesPicture = nullptr;  // PB1
    TComboBox* FPageKind = nullptr;   // CB2
};

// Runs the print dialog modally; true with the choice when the user confirmed.
bool ExecutePrintDialog(const PrintChoice& proposed, Integer currentPage, PrintChoice& choice);

inline constexpr std::string_view SInvalidCopies = "Number of copies must be a whole number from 1 to 9999";
