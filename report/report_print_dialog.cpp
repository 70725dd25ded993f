/*
 * Builds the modal print dialog and turns its controls into a PrintChoice. The constructor creates
 * the groups one after another, and OK runs a check that stores the choice only when both the
 * copies and the page text can be read. The selected printer is different: it lives in the shared
 * printer wrapper and changes while the dialog is open, so the earlier index is kept and put back
 * on cancel.
 */
#include "report/report_print_dialog.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_shapes.h"
#include "platform/forms/std_speed_button.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_routines.h"
#include "report/report_print_pages.h"
#include "report/report_print_pictures.h"
#include "report/report_printer.h"
#include "report/report_strings.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr Integer kResPrint = 53040;
constexpr Integer kResPrinter = 53041;
constexpr Integer kResProperties = 53042;
constexpr Integer kResCopies = 53043;
constexpr Integer kResPageRange = 53044;
constexpr Integer kResAll = 53045;
constexpr Integer kResCurrentPage = 53046;
constexpr Integer kResPages = 53047;
constexpr Integer kResName = 53049;
constexpr Integer kResNumberOfCopies = 53050;
constexpr Integer kResCollate = 53051;
constexpr Integer kResPrintKind = 53052;
// First of three ids in a row, 53053 to 53055; the page kind's index is added to it.
constexpr Integer kResFirstPageKind = 53053;

constexpr int kClientWidth = 420;
constexpr int kClientHeight = 290;
// Leaves room for the printer picture, which starts 2 pixels from the item's left edge.
constexpr int kPrinterTextLeft = 24;
}

// The printer index is read before any control exists, so it is the selection from before the
// dialog could change it.
TfrPrintForm::TfrPrintForm(const PrintChoice& proposed, Integer currentPage)
    : TDialogForm("frPrintForm", LoadReportString(kResPrint), kClientWidth, kClientHeight),
      FCurrentPage(currentPage), FSavedPrinter(FrPrinter().GetPrinterIndex())
{
    OKButton()->SetText(LoadReportString(kResOK));
    CancelButton()->SetText(LoadReportString(kResCancel));
    AddPrinterGroup();
    AddRangeGroup();
    AddCopiesGroup(proposed);
    AddPageKind();
    // A false result from Take keeps the dialog open for a correction.
    Accept = [this] { return Take(); };
}

void TfrPrintForm::AddPrinterGroup()
{
    auto* group = Add<TGroupBox>("PrinterGroup", 8, 6, kClientWidth - 16, 56);
    group->SetText(LoadReportString(kResPrinter));
    TLabel* nameLabel = AddLabel("NameLabel", LoadReportString(kResName), 10, 26, group);
    FPrinters = Add<TComboBox>("CB1", 60, 22, 220, 22, group);
    nameLabel->SetFocusControl(FPrinters);
    FPrinters->SetStyle(csOwnerDrawFixed);
    FPrinters->SetItemHeight(16);
    const TfrPrinter& printer = FrPrinter();
    // The list stops before the virtual printer's index, so an item's index equals its printer's
    // index; the change handler relies on that and passes it on unconverted.
    for (Integer i = 0; i < printer.VirtualPrinterIndex(); ++i)
        FPrinters->GetItems()->Add(printer.Printers().Strings(i));
    // The virtual printer has no item here, so the first item is shown in its place.
    FPrinters->SetItemIndex(printer.IsVirtual() ? 0 : printer.GetPrinterIndex());
    FPrinters->OnDrawItem = [this](TWinControl*, Integer index, TRect rect, TOwnerDrawState state) {
        DrawPrinterItem(index, rect, state.Contains(odSelected));
    };
    // Selected at once and not on OK, because the properties button opens the setup of whatever
    // printer the wrapper holds.
    FPrinters->OnChange = [this](TObject*) { FrPrinter().SetPrinterIndex(FPrinters->GetItemIndex()); };
    auto* properties = Add<TButton>("PropButton", 290, 20, 96, 25, group);
    properties->SetText(LoadReportString(kResProperties));
    properties->OnClick = [](TObject*) { FrPrinter().ShowPrinterSetup(); };
}

// Paints the whole item itself, since an owner-drawn combo box leaves that to its handler. The
// background comes first, so an item without a valid index still gets a clean field.
void TfrPrintForm::DrawPrinterItem(Integer index, const TRect& rect, bool selected)
{
    TCanvas& canvas = *FPrinters->GetCanvas();
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(selected ? clHighlight : clWindow);
    canvas.FillRect(rect);
    if (index < 0 || index >= FPrinters->GetItems()->Count())
        return;
    // Centres the 16 pixel picture: an item 22 high puts it 3 pixels down.
    DrawPrinterPicture(canvas, rect.Left + 2, rect.Top + (rect.Height() - 16) / 2);
    const AnsiString name = FPrinters->GetItems()->Strings(index);
    // A clear brush lets the text stand on the fill already painted instead of drawing its own
    // background.
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.GetFont()->SetColor(selected ? clHighlightText : clWindowText);
    canvas.TextOut(rect.Left + kPrinterTextLeft, rect.Top + (rect.Height() - canvas.TextHeight(name)) / 2, name);
}

void TfrPrintForm::AddRangeGroup()
{
    auto* group = Add<TGroupBox>("RangeGroup", 8, 68, 220, 164);
    group->SetText(LoadReportString(kResPageRange));
    FAll = Add<TRadioButton>("RB1", 10, 20, 200, 17, group);
    FAll->SetText(LoadReportString(kResAll));
    // The dialog opens on all pages whatever page text was proposed; only the copies and collation
    // are taken from the proposal.
    FAll->SetChecked(true);
    FCurrent = Add<TRadioButton>("RB2", 10, 42, 200, 17, group);
    FCurrent->SetText(LoadReportString(kResCurrentPage));
    FNumbers = Add<TRadioButton>("RB3", 10, 66, 72, 17, group);
    FNumbers->SetText(LoadReportString(kResPages));
    FPageText = Add<TEdit>("E2", 84, 64, 126, 21, group);
    // The edit and its radio button follow each other: entering the edit checks the button, and
    // clicking the button moves the focus into the edit.
    FPageText->OnEnter = [this](TObject*) { FNumbers->SetChecked(true); };
    FNumbers->OnClick = [this](TObject*) {
        if (FPageText->CanFocus())
            FPageText->SetFocus();
    };
    TLabel* hint = AddLabel("HintLabel", LoadReportString(kResPagesHint), 10, 94, group);
    // Automatic sizing is turned off so that the hint wraps within the fixed 200 by 60 box set
    // below.
    hint->SetAutoSize(false);
    hint->SetWordWrap(true);
    hint->SetBounds(10, 94, 200, 60);
}

void TfrPrintForm::AddCopiesGroup(const PrintChoice& proposed)
{
    auto* group = Add<TGroupBox>("CopiesGroup", 236, 68, kClientWidth - 244, 164);
    group->SetText(LoadReportString(kResCopies));
    TLabel* copiesLabel = AddLabel("CopiesLabel", LoadReportString(kResNumberOfCopies), 10, 22, group);
    FCopies = Add<TEdit>("E1", 10, 40, 50, 21, group);
    copiesLabel->SetFocusControl(FCopies);
    // A proposal of 0 or less is shown as 1, the smallest number that OK accepts.
    FCopies->SetText(IntToStr(std::max<Integer>(1, proposed.Copies)));
    // The two buttons are 11 and 10 high, together the 21 pixels of the edit beside them.
    auto* up = Add<TSpeedButton>("UpButton", 61, 40, 17, 11, group);
    auto* down = Add<TSpeedButton>("DownButton", 61, 51, 17, 10, group);
    for (TSpeedButton* button : {up, down}) {
        TBitmap glyph;
        DrawStepGlyph(glyph, button == up);
        button->SetGlyph(&glyph);
    }
    up->OnClick = [this](TObject*) { StepCopies(1); };
    down->OnClick = [this](TObject*) { StepCopies(-1); };
    FCopiesPicture = Add<TPaintBox>("PB1", 8, 70, 100, 61, group);
    // Reads the check box when painting. FCollate is created further down, so nothing may paint
    // this box before the group is complete.
    FCopiesPicture->OnPaint = [this](TObject*) {
        DrawCopiesPicture(*FCopiesPicture->GetCanvas(), FCopiesPicture->GetWidth(), FCopiesPicture->GetHeight(),
                          FCollate->GetChecked());
    };
    // Below the picture, where a longer caption than "Collate" still has the group's width.
    FCollate = Add<TCheckBox>("CollateCB", 10, 136, 16, 17, group);
    FCollate->SetChecked(proposed.Collate);
    // The picture depends on collation, so each click has it drawn again.
    FCollate->OnClick = [this](TObject*) { FCopiesPicture->Invalidate(); };
    TLabel* collateLabel = AddLabel("Label3", LoadReportString(kResCollate), 28, 137, group);
    // The box is only 16 wide and its caption is a separate label, so a click on the label has to
    // switch it.
    collateLabel->OnClick = [this](TObject*) { FCollate->SetChecked(!FCollate->GetChecked()); };
    collateLabel->SetFocusControl(FCollate);
}

void TfrPrintForm::AddPageKind()
{
    TLabel* label = AddLabel("PrintLabel", LoadReportString(kResPrintKind), 10, 246);
    // Placed by the label's real width, so a longer caption moves the list instead of running
    // under it.
    FPageKind = Add<TComboBox>("CB2", label->GetLeft() + label->GetWidth() + 11, 242, 150, 21);
    FPageKind->SetStyle(csDropDownList);
    label->SetFocusControl(FPageKind);
    for (Integer i = 0; i < 3; ++i)
        FPageKind->GetItems()->Add(LoadReportString(kResFirstPageKind + i));
    FPageKind->SetItemIndex(0);
}

// Text that is no valid number counts as 1, so from "abc" the up button gives 2 and the down
// button 1. The clamp stops stepping at both limits.
void TfrPrintForm::StepCopies(Integer delta)
{
    const Integer copies = ParseCopies(FCopies->GetText()).value_or(1);
    FCopies->SetText(IntToStr(std::clamp<Integer>(copies + delta, 1, kMaxReportCopies)));
}

void TfrPrintForm::Refuse(const AnsiString& message, TEdit* edit)
{
    MessageBox(GetHandle(), message.c_str(), GetText().c_str(), MB_OK | MB_ICONWARNING);
    if (edit->CanFocus())
        edit->SetFocus();
}

// Checks the copies first, then the pages, and stops at the first refusal. FChoice is written only
// at the end, so a refused OK leaves it as it was.
bool TfrPrintForm::Take()
{
    const std::optional<Integer> copies = ParseCopies(FCopies->GetText());
    if (!copies) {
        Refuse(AnsiString(SInvalidCopies), FCopies);
        return false;
    }
    PrintChoice choice;
    if (FNumbers->GetChecked()) {
        choice.Pages = FPageText->GetText();
        // Parse reads blank text as all pages, so a checked page list with nothing typed is
        // refused separately. The page count of 1 only serves the check of the form: "3-" still
        // parses, and the text itself is what gets passed on.
        if (Trim(choice.Pages).empty() || !PageList::Parse(choice.Pages, 1)) {
            Refuse(LoadReportString(kResPagesHint), FPageText);
            return false;
        }
    } else if (FCurrent->GetChecked()) {
        // When neither this nor the page list is checked, the text stays empty, which stands for
        // all pages.
        choice.Pages = IntToStr(FCurrentPage);
    }
    choice.Copies = *copies;
    choice.Collate = FCollate->GetChecked();
    // A list with no selection reports -1, which becomes 0, all pages.
    choice.PrintPages = std::max<Integer>(0, FPageKind->GetItemIndex());
    FChoice = choice;
    return true;
}

// Depends on the modal result, so it must be called after ShowModal has returned.
void TfrPrintForm::RestorePrinter()
{
    if (GetModalResult() != mrOk)
        FrPrinter().SetPrinterIndex(FSavedPrinter);
}

bool ExecutePrintDialog(const PrintChoice& proposed, Integer currentPage, PrintChoice& choice)
{
    auto form = std::make_unique<TfrPrintForm>(proposed, currentPage);
    const bool confirmed = form->ShowModal() == mrOk;
    // Runs on both outcomes and decides by itself; the caller's choice is written only after OK.
    form->RestorePrinter();
    if (confirmed)
        choice = form->Choice();
    return confirmed;
}
