#include "report/report_page_setup.h"

#include "platform/forms/print_dialogs.h"
#include "platform/forms/printer.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/numbers.h"
#include "report/report.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_printer.h"

#include <string>

namespace
{
// Hundredths of a millimetre per 18 page units (18 units are 5 mm).
constexpr Integer kHundredthsPer18Units = 500;
constexpr Integer kUnitsPer500Hundredths = 18;

void FreeBlocks(PAGESETUPDLG& setup)
{
    if (setup.hDevMode != nullptr)
        GlobalFree(setup.hDevMode);
    if (setup.hDevNames != nullptr)
        GlobalFree(setup.hDevNames);
}

// Every template page takes the margins and the paper the printer wrapper has read.
void ApplyToTemplate(TfrReport& report, const Integer (&margins)[4])
{
    const TfrPrinter& printer = FrPrinter();
    for (Integer i = 0; i < report.Pages().Count(); ++i) {
        TfrPage& page = report.Pages().Page(i);
        std::copy(std::begin(margins), std::end(margins), page.Margins);
        page.ChangePaper(printer.PaperSize, printer.PaperWidth, printer.PaperHeight, printer.Bin,
                         printer.Orientation);
    }
}
}  // namespace

Integer UnitsToHundredthsMm(Integer units)
{
    return Integer(Round(Extended(units) * kHundredthsPer18Units / kUnitsPer500Hundredths));
}

Integer HundredthsMmToUnits(Integer hundredths)
{
    return Integer(Round(Extended(hundredths) * kUnitsPer500Hundredths / kHundredthsPer18Units));
}

bool HasSystemPrinter()
{
    return FrPrinter().HasSystemPrinters();
}

bool EditPageSetup(TfrReport& report)
{
    if (report.EMFPages().Count() == 0 || !HasSystemPrinter())
        return false;
    const PreparedPage& first = report.EMFPages().Entry(0);
    PAGESETUPDLG setup;
    setup.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    setup.rtMargin = TRect{UnitsToHundredthsMm(first.Margins[0]), UnitsToHundredthsMm(first.Margins[1]),
                           UnitsToHundredthsMm(first.Margins[2]), UnitsToHundredthsMm(first.Margins[3])};
    if (!PageSetupDlg(&setup)) {
        FreeBlocks(setup);
        return false;
    }
    TPrinter* printer = Printer();
    const AnsiString device = DevNamesDevice(setup.hDevNames);
    printer->SetPrinter(device.c_str(), "", "", setup.hDevMode);
    FreeBlocks(setup);
    // The pages are laid out on the printer chosen here, also when the report was on another (a
    // template made for the virtual printer names it): reading the other one's settings would lose
    // the chosen orientation and paper, and the build that follows would go back to it.
    TfrPrinter& wrapper = FrPrinter();
    if (const Integer index = wrapper.Printers().IndexOf(device); index >= 0) {
        wrapper.SetPrinterIndex(index);
        report.PrinterName = device;
    }
    wrapper.ReadSettings();
    const Integer margins[4] = {HundredthsMmToUnits(setup.rtMargin.Left), HundredthsMmToUnits(setup.rtMargin.Top),
                                HundredthsMmToUnits(setup.rtMargin.Right),
                                HundredthsMmToUnits(setup.rtMargin.Bottom)};
    const std::string asItWas = report.SaveToBytes();
    ApplyToTemplate(report, margins);
    // Paper the template cannot be laid out on (a band taller than the chosen page) fails the
    // build, which tells the user why; the template then goes back to its own paper, so that the
    // preview and every later print of the report have their pages again.
    if (!report.PrepareReport() && !report.LastMessage().empty()) {
        report.LoadFromBytes(asItWas);
        report.PrepareReport();
    }
    return true;
}
