#include "platform/forms/print_dialogs.h"

#include "platform/forms/message_box.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_routines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

const TEnumInfo PrintRangeInfo{{"prAllPages", "prSelection", "prPageNums"}};
const TEnumInfo PrintDialogOptionInfo{
    {"poPrintToFile", "poPageNums", "poSelection", "poWarning", "poHelp", "poDisablePrintToFile"}};
const TEnumInfo PageMeasureUnitsInfo{{"pmDefault", "pmMillimeters", "pmInches"}};
const TEnumInfo PageSetupDialogOptionInfo{{"psoDefaultMinMargins", "psoDisableMargins", "psoDisableOrientation",
                                           "psoDisablePagePainting", "psoDisablePaper", "psoDisablePrinter",
                                           "psoMargins", "psoMinMargins", "psoShowHelp", "psoWarning",
                                           "psoNoNetworkButton"}};

namespace
{
constexpr int kMaxCopies = 9999;
constexpr int kDefaultMarginHundredthsMm = 2500;
constexpr int kDefaultMarginThousandthsInch = 1000;

// Copies the fields source says it holds.
void MergeSettings(DEVMODE& target, const DEVMODE& source)
{
    const DWORD fields = source.dmFields;
    if (fields & DM_ORIENTATION)
        target.dmOrientation = source.dmOrientation;
    if (fields & DM_PAPERSIZE)
        target.dmPaperSize = source.dmPaperSize;
    if (fields & DM_PAPERLENGTH)
        target.dmPaperLength = source.dmPaperLength;
    if (fields & DM_PAPERWIDTH)
        target.dmPaperWidth = source.dmPaperWidth;
    if (fields & DM_COPIES)
        target.dmCopies = source.dmCopies;
    if (fields & DM_DEFAULTSOURCE)
        target.dmDefaultSource = source.dmDefaultSource;
    if (fields & DM_COLLATE)
        target.dmCollate = source.dmCollate;
    target.dmFields |= fields;
}

// The portrait paper of a settings record in tenths of a millimetre.
TSize PaperOf(const DEVMODE& settings)
{
    if (settings.dmPaperSize != DMPAPER_USER)
        if (const PaperInfo* paper = FindPaper(settings.dmPaperSize))
            return {paper->Width, paper->Height};
    return {settings.dmPaperWidth, settings.dmPaperLength};
}

void SetPaper(DEVMODE& settings, short code)
{
    settings.dmPaperSize = code;
    settings.dmFields |= DM_PAPERSIZE;
    if (const PaperInfo* paper = FindPaper(code); paper != nullptr && code != DMPAPER_USER) {
        settings.dmPaperWidth = short(paper->Width);
        settings.dmPaperLength = short(paper->Height);
        settings.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    }
}

void SetOrientation(DEVMODE& settings, bool landscape)
{
    settings.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    settings.dmFields |= DM_ORIENTATION;
}

// Every printer of the application's printer.
void FillPrinters(TComboBox* combo, Integer index)
{
    combo->SetStyle(csDropDownList);
    TStrings* printers = Printer()->Printers();
    for (Integer i = 0; i < printers->Count(); ++i)
        combo->GetItems()->Add(printers->Strings(i));
    combo->SetItemIndex(std::clamp<Integer>(index, 0, printers->Count() - 1));
}

// The paper combo: the standard papers, and the user-defined one when it is the current paper.
std::vector<short> FillPapers(TComboBox* combo, short current)
{
    combo->SetStyle(csDropDownList);
    std::vector<short> codes;
    for (const PaperInfo& paper : PaperSizes())
        if (paper.Code != DMPAPER_USER || current == DMPAPER_USER) {
            codes.push_back(paper.Code);
            combo->GetItems()->Add(AnsiString(paper.Name));
        }
    const auto at = std::find(codes.begin(), codes.end(), current);
    combo->SetItemIndex(at != codes.end() ? Integer(at - codes.begin()) : -1);
    return codes;
}

// The orientation group: two radio buttons.
struct OrientationControls
{
    TRadioButton* Portrait = nullptr;
    TRadioButton* Landscape = nullptr;
};

OrientationControls AddOrientation(TDialogForm& form, int left, int top, const DEVMODE& settings)
{
    auto* group = form.Add<TGroupBox>("OrientationGroup", left, top, 150, 70);
    OrientationControls controls;
    controls.Portrait = form.Add<TRadioButton>("PortraitRadio", 10, 20, 130, 17, group);
    controls.Portrait->SetText(AnsiString(SPortraitCaption));
    controls.Landscape = form.Add<TRadioButton>("LandscapeRadio", 10, 42, 130, 17, group);
    controls.Landscape->SetText(AnsiString(SLandscapeCaption));
    const bool landscape = settings.dmOrientation == DMORIENT_LANDSCAPE;
    controls.Landscape->SetChecked(landscape);
    controls.Portrait->SetChecked(!landscape);
    return controls;
}

class TPrinterSetupForm : public TDialogForm
{
public:
    TPrinterSetupForm(TPrinterSetupDialog& dialog, const AnsiString& caption)
        : TDialogForm("PrinterSetupDialogForm", caption, 330, 230), FDialog(dialog)
    {
        AddLabel("PrinterCaption", AnsiString(SPrinterCaption), 8, 8);
        FPrinterCombo = Add<TComboBox>("PrinterCombo", 8, 24, 314, 21);
        FillPrinters(FPrinterCombo, dialog.GetPrinterIndex());
        FPrinterCombo->SetEnabled(!dialog.GetDetached());
        AddLabel("PaperCaption", AnsiString(SPaperCaption), 8, 56);
        FPaperCombo = Add<TComboBox>("PaperCombo", 8, 72, 314, 21);
        FCodes = FillPapers(FPaperCombo, dialog.Settings().dmPaperSize);
        FOrientation = AddOrientation(*this, 8, 104, dialog.Settings());
        Accept = [this] {
            FDialog.SetPrinterIndex(FPrinterCombo->GetItemIndex());
            const Integer paper = FPaperCombo->GetItemIndex();
            if (paper >= 0)
                SetPaper(FDialog.Settings(), FCodes[std::size_t(paper)]);
            SetOrientation(FDialog.Settings(), FOrientation.Landscape->GetChecked());
            return true;
        };
    }

private:
    TPrinterSetupDialog& FDialog;
    TComboBox* FPrinterCombo = nullptr;
    TComboBox* FPaperCombo = nullptr;
    std::vector<short> FCodes;
    OrientationControls FOrientation;
};

class TPrintForm : public TDialogForm
{
public:
    TPrintForm(TPrintDialog& dialog, const AnsiString& caption)
        : TDialogForm("PrintDialogForm", caption, 430, 250), FDialog(dialog)
    {
        const TPrintDialogOptions options = dialog.GetOptions();
        AddLabel("PrinterCaption", AnsiString(SPrinterCaption), 8, 8);
        FPrinterCombo = Add<TComboBox>("PrinterCombo", 8, 24, 300, 21);
        FillPrinters(FPrinterCombo, dialog.GetPrinterIndex());
        auto* properties = Add<TButton>("PropertiesButton", 316, 22, 106, 25);
        properties->SetText(AnsiString(SPrinterPropertiesCaption));
        properties->OnClick = [this](TObject*) { EditProperties(); };
        FToFile = Add<TCheckBox>("PrintToFileCheck", 8, 54, 200, 17);
        FToFile->SetText(AnsiString(SPrintToFileCaption));
        FToFile->SetChecked(dialog.GetPrintToFile());
        FToFile->SetVisible(options.Contains(poPrintToFile));
        FToFile->SetEnabled(!options.Contains(poDisablePrintToFile));

        auto* range = Add<TGroupBox>("RangeGroup", 8, 80, 220, 120);
        FAll = Add<TRadioButton>("AllRadio", 10, 20, 200, 17, range);
        FAll->SetText(AnsiString(SPrintAllCaption));
        FSelection = Add<TRadioButton>("SelectionRadio", 10, 44, 200, 17, range);
        FSelection->SetText(AnsiString(SPrintSelectionCaption));
        FSelection->SetEnabled(options.Contains(poSelection));
        FPages = Add<TRadioButton>("PagesRadio", 10, 70, 90, 17, range);
        FPages->SetText(AnsiString(SPrintPagesCaption));
        FPages->SetEnabled(options.Contains(poPageNums));
        FFrom = Add<TEdit>("FromEdit", 104, 68, 40, 21, range);
        AddLabel("ToCaption", AnsiString(SPrintToPageCaption), 150, 72, range);
        FTo = Add<TEdit>("ToEdit", 172, 68, 40, 21, range);
        FFrom->SetEnabled(options.Contains(poPageNums));
        FTo->SetEnabled(options.Contains(poPageNums));
        if (dialog.GetFromPage() > 0)
            FFrom->SetText(IntToStr(dialog.GetFromPage()));
        if (dialog.GetToPage() > 0)
            FTo->SetText(IntToStr(dialog.GetToPage()));
        switch (dialog.GetPrintRange()) {
        case prSelection:
            FSelection->SetChecked(true);
            break;
        case prPageNums:
            FPages->SetChecked(true);
            break;
        default:
            FAll->SetChecked(true);
            break;
        }
        FFrom->OnChange = [this](TObject*) {
            if (FFrom->Focused())
                FPages->SetChecked(true);
        };

        auto* copies = Add<TGroupBox>("CopiesGroup", 236, 80, 186, 120);
        AddLabel("CopiesCaption", AnsiString(SPrintCopiesCaption), 10, 24, copies);
        FCopies = Add<TEdit>("CopiesEdit", 110, 20, 60, 21, copies);
        const Integer count = dialog.GetCopies() > 0 ? dialog.GetCopies() : dialog.Settings().dmCopies;
        FCopies->SetText(IntToStr(std::max<Integer>(1, count)));
        FCollate = Add<TCheckBox>("CollateCheck", 10, 56, 170, 17, copies);
        FCollate->SetText(AnsiString(SPrintCollateCaption));
        FCollate->SetChecked(dialog.GetCollate());
        Accept = [this] { return Take(); };
    }

private:
    void EditProperties()
    {
        TPrinterSetupDialog setup(nullptr);
        setup.SetDetached(true);
        setup.SetPrinterIndex(FPrinterCombo->GetItemIndex());
        setup.Settings() = FDialog.Settings();
        if (setup.Execute())
            FDialog.Settings() = setup.Settings();
    }

    bool Take()
    {
        const AnsiString caption = GetText();
        Integer copies = 0;
        if (!TryStrToInt(Trim(FCopies->GetText()), copies) || copies < 1 || copies > kMaxCopies) {
            ShowWarningBox(AnsiString(SPrintCopiesInvalid), caption);
            return false;
        }
        Integer from = 0;
        Integer to = 0;
        if (FPages->GetChecked()) {
            const Integer low = std::max<Integer>(1, FDialog.GetMinPage());
            const Integer high = FDialog.GetMaxPage() > 0 ? FDialog.GetMaxPage() : kMaxCopies * 100;
            const AnsiString toText = Trim(FTo->GetText());
            const bool parsed = TryStrToInt(Trim(FFrom->GetText()), from) &&
                                (toText.empty() ? (to = from, true) : TryStrToInt(toText, to));
            if (!parsed || from < low || to > high || from > to) {
                ShowWarningBox(Format(SPrintPagesInvalid, {low, high}), caption);
                return false;
            }
        }
        FDialog.SetPrinterIndex(FPrinterCombo->GetItemIndex());
        FDialog.SetCopies(copies);
        FDialog.SetCollate(FCollate->GetChecked());
        FDialog.SetPrintToFile(FToFile->GetChecked());
        if (FPages->GetChecked()) {
            FDialog.SetPrintRange(prPageNums);
            FDialog.SetFromPage(from);
            FDialog.SetToPage(to);
        } else {
            FDialog.SetPrintRange(FSelection->GetChecked() ? prSelection : prAllPages);
        }
        return true;
    }

    TPrintDialog& FDialog;
    TComboBox* FPrinterCombo = nullptr;
    TCheckBox* FToFile = nullptr;
    TRadioButton* FAll = nullptr;
    TRadioButton* FSelection = nullptr;
    TRadioButton* FPages = nullptr;
    TEdit* FFrom = nullptr;
    TEdit* FTo = nullptr;
    TEdit* FCopies = nullptr;
    TCheckBox* FCollate = nullptr;
};

// Hundredths of a millimetre as millimetres for an edit: "20", "12,5".
AnsiString MillimetresText(int hundredths)
{
    if (hundredths % 100 == 0)
        return IntToStr(hundredths / 100);
    return FloatToStr(Extended(hundredths) / 100);
}

bool ParseMillimetres(const AnsiString& text, int& hundredths)
{
    AnsiString normal = Trim(text);
    for (char& c : normal)
        if (c == '.' || c == ',')
            c = FormatSettings().DecimalSeparator;
    Extended value = 0;
    if (!TryStrToFloat(normal, value) || !(value >= 0) || value > 10000)
        return false;
    hundredths = int(std::lround(value * 100));
    return true;
}

class TPageSetupForm : public TDialogForm
{
public:
    TPageSetupForm(TPageSetupDialog& dialog, const TRect& limits, const AnsiString& caption)
        : TDialogForm("PageSetupDialogForm", caption, 430, 220), FDialog(dialog), FLimits(limits)
    {
        const TPageSetupDialogOptions options = dialog.GetOptions();
        AddLabel("PaperCaption", AnsiString(SPaperCaption), 8, 8);
        FPaperCombo = Add<TComboBox>("PaperCombo", 8, 24, 300, 21);
        FCodes = FillPapers(FPaperCombo, dialog.Settings().dmPaperSize);
        FPaperCombo->SetEnabled(!options.Contains(psoDisablePaper));
        FOrientation = AddOrientation(*this, 8, 56, dialog.Settings());
        FOrientation.Portrait->SetEnabled(!options.Contains(psoDisableOrientation));
        FOrientation.Landscape->SetEnabled(!options.Contains(psoDisableOrientation));

        auto* margins = Add<TGroupBox>("MarginsGroup", 166, 56, 256, 80);
        margins->SetText(AnsiString(SMarginsCaption));
        const int scale = dialog.UnitScale();
        const struct
        {
            const char* Name;
            std::string_view Caption;
            int Left;
            int Top;
            Integer Value;
        } edits[] = {
            {"LeftEdit", SMarginLeftCaption, 8, 20, dialog.GetMarginLeft()},
            {"RightEdit", SMarginRightCaption, 130, 20, dialog.GetMarginRight()},
            {"TopEdit", SMarginTopCaption, 8, 48, dialog.GetMarginTop()},
            {"BottomEdit", SMarginBottomCaption, 130, 48, dialog.GetMarginBottom()},
        };
        for (int i = 0; i < 4; ++i) {
            AddLabel(AnsiString(edits[i].Name) + "Caption", AnsiString(edits[i].Caption), edits[i].Left, edits[i].Top + 4,
                     margins);
            FMargins[i] = Add<TEdit>(edits[i].Name, edits[i].Left + 64, edits[i].Top, 50, 21, margins);
            FMargins[i]->SetText(MillimetresText(int(Int64(edits[i].Value) * scale / 100)));
            FMargins[i]->SetEnabled(!options.Contains(psoDisableMargins));
        }
        auto* printerButton = Add<TButton>("PrinterButton", 8, 140, 100, 25);
        printerButton->SetText(AnsiString(SPrinterButtonCaption));
        printerButton->SetEnabled(!options.Contains(psoDisablePrinter));
        printerButton->OnClick = [this](TObject*) { EditPrinter(); };
        Accept = [this] { return Take(); };
    }

private:
    void EditPrinter()
    {
        TPrinterSetupDialog setup(nullptr);
        setup.SetDetached(true);
        setup.SetPrinterIndex(FDialog.GetPrinterIndex());
        setup.Settings() = FDialog.Settings();
        TakePaper(setup.Settings());
        if (!setup.Execute())
            return;
        FDialog.Settings() = setup.Settings();
        const auto at = std::find(FCodes.begin(), FCodes.end(), FDialog.Settings().dmPaperSize);
        FPaperCombo->SetItemIndex(at != FCodes.end() ? Integer(at - FCodes.begin()) : -1);
        const bool landscape = FDialog.Settings().dmOrientation == DMORIENT_LANDSCAPE;
        FOrientation.Landscape->SetChecked(landscape);
        FOrientation.Portrait->SetChecked(!landscape);
    }

    void TakePaper(DEVMODE& settings)
    {
        const Integer paper = FPaperCombo->GetItemIndex();
        if (paper >= 0)
            SetPaper(settings, FCodes[std::size_t(paper)]);
        SetOrientation(settings, FOrientation.Landscape->GetChecked());
    }

    bool Take()
    {
        DEVMODE settings = FDialog.Settings();
        TakePaper(settings);
        TSize paper = PaperOf(settings);
        if (settings.dmOrientation == DMORIENT_LANDSCAPE)
            std::swap(paper.cx, paper.cy);
        int values[4] = {};  // left, right, top, bottom in hundredths of a millimetre
        const int minimum[4] = {FLimits.Left, FLimits.Right, FLimits.Top, FLimits.Bottom};
        bool valid = true;
        for (int i = 0; i < 4; ++i)
            valid = valid && ParseMillimetres(FMargins[i]->GetText(), values[i]) && values[i] >= minimum[i];
        valid = valid && values[0] + values[1] < paper.cx * 10 && values[2] + values[3] < paper.cy * 10;
        if (!valid) {
            ShowWarningBox(AnsiString(SMarginsInvalid), GetText());
            return false;
        }
        FDialog.Settings() = settings;
        const int scale = FDialog.UnitScale();
        const auto toUnits = [scale](int hundredths) { return Integer(std::lround(double(hundredths) * 100 / scale)); };
        FDialog.SetMarginLeft(toUnits(values[0]));
        FDialog.SetMarginRight(toUnits(values[1]));
        FDialog.SetMarginTop(toUnits(values[2]));
        FDialog.SetMarginBottom(toUnits(values[3]));
        return true;
    }

    TPageSetupDialog& FDialog;
    TRect FLimits;  // the least margins, hundredths of a millimetre
    TComboBox* FPaperCombo = nullptr;
    std::vector<short> FCodes;
    OrientationControls FOrientation;
    TEdit* FMargins[4] = {};
};

// The least margins of a page set-up dialog, in hundredths of a millimetre.
TRect MarginLimits(TPageSetupDialog& dialog)
{
    const TPageSetupDialogOptions options = dialog.GetOptions();
    if (options.Contains(psoMinMargins)) {
        const int scale = dialog.UnitScale();
        const auto toHundredths = [scale](Integer units) { return int(Int64(units) * scale / 100); };
        return {toHundredths(dialog.GetMinMarginLeft()), toHundredths(dialog.GetMinMarginTop()),
                toHundredths(dialog.GetMinMarginRight()), toHundredths(dialog.GetMinMarginBottom())};
    }
    if (options.Contains(psoDefaultMinMargins)) {
        const int offset = Printer()->GetPhysicalOffsetMm() * 100;
        return {offset, offset, offset, offset};
    }
    return {};
}
}  // namespace

// --- TPrintDialog ---------------------------------------------------------------------------------------

bool TPrintDialog::Execute()
{
    FPrinterIndex = Printer()->GetPrinterIndex();
    FSettings = Printer()->CurrentSettings();
    if (!TCommonDialog::Execute())
        return false;
    if (!Printer()->Printing()) {
        Printer()->SetPrinterIndex(FPrinterIndex);
        Printer()->ApplySettings(FSettings);
        Printer()->SetCopies(std::max<Integer>(1, FCopies));
    }
    return true;
}

TCustomForm* TPrintDialog::CreateForm()
{
    return new TPrintForm(*this, DefaultCaption());
}

TDialogAnswer AnswerPrintDialog(Integer copies, TPrintRange range, Integer fromPage, Integer toPage)
{
    return [=](TCommonDialog& dialog) {
        TPrintDialog& print = DialogAs<TPrintDialog>(dialog, "TPrintDialog");
        print.SetCopies(copies);
        print.SetPrintRange(range);
        if (range == prPageNums) {
            print.SetFromPage(fromPage);
            print.SetToPage(toPage);
        }
        return true;
    };
}

template <>
void ClassDescription<TPrintDialog>::Describe(TClassTables& t)
{
    t.Property("Collate", &TPrintDialog::GetCollate, &TPrintDialog::SetCollate).Default(false);
    t.Property("Copies", &TPrintDialog::GetCopies, &TPrintDialog::SetCopies).Default(0);
    t.Property("FromPage", &TPrintDialog::GetFromPage, &TPrintDialog::SetFromPage).Default(0);
    t.Property("MaxPage", &TPrintDialog::GetMaxPage, &TPrintDialog::SetMaxPage).Default(0);
    t.Property("MinPage", &TPrintDialog::GetMinPage, &TPrintDialog::SetMinPage).Default(0);
    t.Property("Options", &TPrintDialog::GetOptions, &TPrintDialog::SetOptions, PrintDialogOptionInfo)
        .Default(TPrintDialogOptions{});
    t.Property("PrintRange", &TPrintDialog::GetPrintRange, &TPrintDialog::SetPrintRange, PrintRangeInfo)
        .Default(prAllPages);
    t.Property("PrintToFile", &TPrintDialog::GetPrintToFile, &TPrintDialog::SetPrintToFile).Default(false);
    t.Property("ToPage", &TPrintDialog::GetToPage, &TPrintDialog::SetToPage).Default(0);
}
IMPLEMENT_CLASS(TPrintDialog)

// --- TPrinterSetupDialog ------------------------------------------------------------------------------

bool TPrinterSetupDialog::Execute()
{
    if (!FDetached) {
        FPrinterIndex = Printer()->GetPrinterIndex();
        FSettings = Printer()->CurrentSettings();
    }
    if (!TCommonDialog::Execute())
        return false;
    if (!FDetached) {
        Printer()->SetPrinterIndex(FPrinterIndex);
        Printer()->ApplySettings(FSettings);
    }
    return true;
}

TCustomForm* TPrinterSetupDialog::CreateForm()
{
    return new TPrinterSetupForm(*this, DefaultCaption());
}

TDialogAnswer AnswerPrinterSetup(Integer printerIndex, short paperSize, TPrinterOrientation orientation)
{
    return [=](TCommonDialog& dialog) {
        TPrinterSetupDialog& setup = DialogAs<TPrinterSetupDialog>(dialog, "TPrinterSetupDialog");
        if (!setup.GetDetached())
            setup.SetPrinterIndex(printerIndex);
        SetPaper(setup.Settings(), paperSize);
        SetOrientation(setup.Settings(), orientation == poLandscape);
        return true;
    };
}

IMPLEMENT_CLASS(TPrinterSetupDialog)

// --- TPageSetupDialog -----------------------------------------------------------------------------------

void TPageSetupDialog::UpdatePageSize()
{
    TSize paper = PaperOf(FSettings);
    if (FSettings.dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(paper.cx, paper.cy);
    // Tenths of a millimetre to hundredths, then to the units.
    FPageWidth = Integer(Int64(paper.cx) * 10 * 100 / UnitScale());
    FPageHeight = Integer(Int64(paper.cy) * 10 * 100 / UnitScale());
}

bool TPageSetupDialog::Execute()
{
    if (!FDetached) {
        FPrinterIndex = Printer()->GetPrinterIndex();
        FSettings = Printer()->CurrentSettings();
    }
    if (!FOptions.Contains(psoMargins)) {
        const Integer margin = FUnits == pmInches ? kDefaultMarginThousandthsInch : kDefaultMarginHundredthsMm;
        FMargins = {margin, margin, margin, margin};
    }
    UpdatePageSize();
    if (!TCommonDialog::Execute())
        return false;
    UpdatePageSize();
    if (!FDetached) {
        Printer()->SetPrinterIndex(FPrinterIndex);
        Printer()->ApplySettings(FSettings);
    }
    return true;
}

TCustomForm* TPageSetupDialog::CreateForm()
{
    return new TPageSetupForm(*this, MarginLimits(*this), DefaultCaption());
}

TDialogAnswer AnswerPageSetup(const TRect& margins)
{
    return [margins](TCommonDialog& dialog) {
        TPageSetupDialog& setup = DialogAs<TPageSetupDialog>(dialog, "TPageSetupDialog");
        setup.SetMarginLeft(margins.Left);
        setup.SetMarginTop(margins.Top);
        setup.SetMarginRight(margins.Right);
        setup.SetMarginBottom(margins.Bottom);
        return true;
    };
}

template <>
void ClassDescription<TPageSetupDialog>::Describe(TClassTables& t)
{
    t.Property("MarginBottom", &TPageSetupDialog::GetMarginBottom, &TPageSetupDialog::SetMarginBottom).Default(0);
    t.Property("MarginLeft", &TPageSetupDialog::GetMarginLeft, &TPageSetupDialog::SetMarginLeft).Default(0);
    t.Property("MarginRight", &TPageSetupDialog::GetMarginRight, &TPageSetupDialog::SetMarginRight).Default(0);
    t.Property("MarginTop", &TPageSetupDialog::GetMarginTop, &TPageSetupDialog::SetMarginTop).Default(0);
    t.Property("MinMarginBottom", &TPageSetupDialog::GetMinMarginBottom, &TPageSetupDialog::SetMinMarginBottom)
        .Default(0);
    t.Property("MinMarginLeft", &TPageSetupDialog::GetMinMarginLeft, &TPageSetupDialog::SetMinMarginLeft).Default(0);
    t.Property("MinMarginRight", &TPageSetupDialog::GetMinMarginRight, &TPageSetupDialog::SetMinMarginRight)
        .Default(0);
    t.Property("MinMarginTop", &TPageSetupDialog::GetMinMarginTop, &TPageSetupDialog::SetMinMarginTop).Default(0);
    t.Property("Options", &TPageSetupDialog::GetOptions, &TPageSetupDialog::SetOptions, PageSetupDialogOptionInfo)
        .Default(TPageSetupDialogOptions{psoDefaultMinMargins});
    t.Property("Units", &TPageSetupDialog::GetUnits, &TPageSetupDialog::SetUnits, PageMeasureUnitsInfo)
        .Default(pmDefault);
}
IMPLEMENT_CLASS(TPageSetupDialog)

// --- The window manager's calls ---------------------------------------------------------------------

LONG DocumentProperties(HWND, HANDLE, const char* device, DEVMODE* output, const DEVMODE* input, DWORD mode)
{
    if (device == nullptr)
        return -1;
    const Integer index = Printer()->Printers()->IndexOf(device);
    if (index < 0)
        return -1;
    if (mode == 0)
        return LONG(sizeof(DEVMODE));
    DEVMODE settings;
    if (index == Printer()->GetPrinterIndex()) {
        settings = Printer()->CurrentSettings();
    } else {
        std::strncpy(settings.dmDeviceName, device, sizeof settings.dmDeviceName - 1);
        SetPaper(settings, DMPAPER_A4);
        SetOrientation(settings, false);
    }
    if ((mode & DM_IN_BUFFER) && input != nullptr)
        MergeSettings(settings, *input);
    LONG result = IDOK;
    if (mode & DM_IN_PROMPT) {
        TPrinterSetupDialog setup(nullptr);
        setup.SetDetached(true);
        setup.SetPrinterIndex(index);
        setup.Settings() = settings;
        if (setup.Execute())
            settings = setup.Settings();
        else
            result = IDCANCEL;
    }
    if ((mode & DM_OUT_BUFFER) && output != nullptr && result == IDOK)
        *output = settings;
    return result;
}

LONG DocumentPropertiesA(HWND owner, HANDLE printer, const char* device, DEVMODE* output, const DEVMODE* input,
                         DWORD mode)
{
    return DocumentProperties(owner, printer, device, output, input, mode);
}

AnsiString DevNamesDevice(HGLOBAL devNames)
{
    const std::size_t size = GlobalSize(devNames);
    if (size < sizeof(DEVNAMES))
        return AnsiString();
    const auto* bytes = static_cast<const char*>(GlobalLock(devNames));
    if (bytes == nullptr)
        return AnsiString();
    DEVNAMES names;
    std::memcpy(&names, bytes, sizeof names);
    AnsiString device;
    if (names.wDeviceOffset >= sizeof(DEVNAMES) && names.wDeviceOffset < size) {
        const char* start = bytes + names.wDeviceOffset;
        device.assign(start, strnlen(start, size - names.wDeviceOffset));
    }
    GlobalUnlock(devNames);
    return device;
}

namespace
{
// Puts bytes into a block, making or growing it as needed; false when memory runs out.
bool StoreBlock(HGLOBAL& block, const void* bytes, std::size_t size)
{
    if (block == nullptr || GlobalSize(block) < size) {
        HGLOBAL grown = block == nullptr ? GlobalAlloc(GHND, size) : GlobalReAlloc(block, size, GMEM_MOVEABLE);
        if (grown == nullptr)
            return false;
        block = grown;
    }
    void* target = GlobalLock(block);
    if (target == nullptr)
        return false;
    std::memcpy(target, bytes, size);
    GlobalUnlock(block);
    return true;
}

bool StoreDevNames(HGLOBAL& block, const AnsiString& driver, const AnsiString& device, const AnsiString& port)
{
    std::string bytes(sizeof(DEVNAMES), '\0');
    DEVNAMES names;
    names.wDriverOffset = WORD(bytes.size());
    bytes += driver + '\0';
    names.wDeviceOffset = WORD(bytes.size());
    bytes += device + '\0';
    names.wOutputOffset = WORD(bytes.size());
    bytes += port + '\0';
    names.wDefault = 0;
    std::memcpy(bytes.data(), &names, sizeof names);
    return StoreBlock(block, bytes.data(), bytes.size());
}
}  // namespace

BOOL PageSetupDlg(PAGESETUPDLG* setup)
{
    if (setup == nullptr || setup->lStructSize != sizeof(PAGESETUPDLG))
        return FALSE;
    TPageSetupDialog dialog(nullptr);
    dialog.SetDetached(true);
    const DWORD flags = setup->Flags;
    dialog.SetUnits((flags & PSD_INTHOUSANDTHSOFINCHES) ? pmInches : pmMillimeters);
    TPageSetupDialogOptions options;
    options.Include((flags & PSD_MINMARGINS) ? psoMinMargins : psoDefaultMinMargins);
    if (flags & PSD_MARGINS)
        options.Include(psoMargins);
    if (flags & PSD_DISABLEMARGINS)
        options.Include(psoDisableMargins);
    if (flags & PSD_DISABLEPRINTER)
        options.Include(psoDisablePrinter);
    if (flags & PSD_DISABLEORIENTATION)
        options.Include(psoDisableOrientation);
    if (flags & PSD_DISABLEPAPER)
        options.Include(psoDisablePaper);
    dialog.SetOptions(options);
    dialog.SetMarginLeft(setup->rtMargin.Left);
    dialog.SetMarginTop(setup->rtMargin.Top);
    dialog.SetMarginRight(setup->rtMargin.Right);
    dialog.SetMarginBottom(setup->rtMargin.Bottom);
    dialog.SetMinMarginLeft(setup->rtMinMargin.Left);
    dialog.SetMinMarginTop(setup->rtMinMargin.Top);
    dialog.SetMinMarginRight(setup->rtMinMargin.Right);
    dialog.SetMinMarginBottom(setup->rtMinMargin.Bottom);

    TPrinter* printer = Printer();
    Integer index = printer->Printers()->IndexOf(DevNamesDevice(setup->hDevNames));
    if (index < 0)
        index = printer->GetPrinterIndex();
    dialog.SetPrinterIndex(index);
    dialog.Settings() = printer->CurrentSettings();
    if (setup->hDevMode != nullptr && GlobalSize(setup->hDevMode) >= sizeof(DEVMODE)) {
        if (const void* bytes = GlobalLock(setup->hDevMode)) {
            DEVMODE given;
            std::memcpy(&given, bytes, sizeof given);
            GlobalUnlock(setup->hDevMode);
            MergeSettings(dialog.Settings(), given);
        }
    }
    if (flags & PSD_RETURNDEFAULT)
        dialog.UpdatePageSize();
    else if (!dialog.Execute())
        return FALSE;

    const AnsiString device = printer->Printers()->Strings(dialog.GetPrinterIndex());
    std::memset(dialog.Settings().dmDeviceName, 0, sizeof dialog.Settings().dmDeviceName);
    std::memcpy(dialog.Settings().dmDeviceName, device.data(),
                std::min(device.size(), sizeof dialog.Settings().dmDeviceName - 1));
    if (!StoreBlock(setup->hDevMode, &dialog.Settings(), sizeof(DEVMODE)) ||
        !StoreDevNames(setup->hDevNames, dialog.GetPrinterIndex() == 0 ? "PDF" : "CUPS", device,
                       dialog.GetPrinterIndex() == 0 ? AnsiString() : device))
        return FALSE;
    setup->ptPaperSize = {dialog.GetPageWidth(), dialog.GetPageHeight()};
    if (!(flags & PSD_RETURNDEFAULT))
        setup->rtMargin = {dialog.GetMarginLeft(), dialog.GetMarginTop(), dialog.GetMarginRight(),
                           dialog.GetMarginBottom()};
    return TRUE;
}

BOOL PageSetupDlgA(PAGESETUPDLG* setup)
{
    return PageSetupDlg(setup);
}
