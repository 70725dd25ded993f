#include "report/report_locale.h"
#include "report/report_page.h"
#include "report/report_printer.h"
#include "tests/report/report_test_support.h"

namespace
{
class ReportPrinterTest : public ReportTest
{
protected:
    // Puts the platform's printer back on its first printer, the PDF printer.
    static void UsePdfPrinter()
    {
        FrPrinter().SetPrinterIndex(0);
        ASSERT_FALSE(FrPrinter().IsVirtual());
    }
};
}

TEST_F(ReportPrinterTest, PrintersAreThePlatformsFollowedByTheVirtualPrinter)
{
    EXPECT_EQ(FrPrinter().Printers().Count(), 2);
    EXPECT_EQ(FrPrinter().Printers().Strings(0), "PDF");
    EXPECT_EQ(FrPrinter().Printers().Strings(1), "Virtual printer");
    EXPECT_EQ(FrPrinter().VirtualPrinterIndex(), 1);

    // A print queue shows between the PDF printer and the virtual one.
    FreePrinter();
    SetCommandRunner([](const std::vector<std::string>& arguments) {
        return arguments.front() == "lpstat" ? CommandResult{0, "Office\n"} : CommandResult{};
    });
    FrPrinter().SetPrinterObject(Printer());
    ASSERT_EQ(FrPrinter().Printers().Count(), 3);
    EXPECT_EQ(FrPrinter().Printers().Strings(1), "Office");
    EXPECT_EQ(FrPrinter().VirtualPrinterIndex(), 2);
    EXPECT_EQ(FrPrinter().GetPrinterIndex(), 0);

    // Without the platform's printer only the virtual printer is left.
    FrPrinter().SetPrinterObject(nullptr);
    EXPECT_EQ(FrPrinter().Printers().Count(), 1);
    EXPECT_TRUE(FrPrinter().IsVirtual());
    EXPECT_FALSE(FrPrinter().HasSystemPrinters());
}

// A template made for the virtual printer is built on it however the program names that printer,
// and whether the printer list was made before or after the program gave the engine its texts:
// the list is made again at each print, so a lookup by name had laid the same report out on the
// printer in use before the first print and on the virtual one after it.
TEST_F(ReportPrinterTest, ATemplateOfTheVirtualPrinterIsBuiltOnItWhateverItsName)
{
    struct LocaleBack
    {
        ~LocaleBack() { ReportLocale().OnLocalize = nullptr; }
    } back;
    const auto russian = [](Integer id) { return id == 55007 ? AnsiString("Виртуальный принтер"_cp) : AnsiString(); };
    struct Case { const char* what; bool listMadeInRussian; bool printToDefault; bool builtOnVirtual; };
    const Case cases[] = {
        {"list in English, engine texts in Russian", false, false, true},
        {"list and engine texts in Russian", true, false, true},
        {"a template that prints to the default printer", true, true, false},
    };
    Report->Pages().Add();
    Report->PrinterName = "\x01";
    for (const Case& c : cases) {
        ReportLocale().OnLocalize = nullptr;
        if (c.listMadeInRussian)
            ReportLocale().OnLocalize = russian;
        FrPrinter().SetPrinterObject(Printer());
        ReportLocale().OnLocalize = russian;
        UsePdfPrinter();
        Report->PrintToDefault = c.printToDefault;
        Report->PrepareReport();
        EXPECT_EQ(FrPrinter().IsVirtual(), c.builtOnVirtual) << c.what;
    }
}

TEST_F(ReportPrinterTest, VirtualPrinterTakesPaperFromTheTableAndKeepsFiveMillimetresFree)
{
    // Units are 93 / 1.015 to the inch: 2100 tenths of a millimetre are 757.5 units, and so on.
    struct Case { Integer size; Byte orientation; Integer width, height, widthUnits, heightUnits; };
    const Case cases[] = {
        {9, 0, 2100, 2970, 758, 1071},   // A4
        {9, 1, 2970, 2100, 1071, 758},   // A4 turned
        {1, 0, 2159, 2794, 779, 1008},   // Letter
        {8, 0, 2970, 4200, 1071, 1515},  // A3
        {11, 1, 2100, 1480, 758, 534},   // A5 turned
        {66, 0, 4200, 5940, 1515, 2143}, // A2, near the end of the table
        {4, 0, 4318, 2794, 1558, 1008},  // Ledger is wider than high as it stands
    };
    TfrPrinter& printer = FrPrinter();
    ASSERT_TRUE(printer.IsVirtual());
    for (const Case& c : cases) {
        printer.SetPrinterInfo(c.size, 0, 0, -1, c.orientation, false);
        EXPECT_EQ(printer.PaperWidth, c.width) << "size " << c.size;
        EXPECT_EQ(printer.PaperHeight, c.height) << "size " << c.size;
        const PageGeometry g = printer.GetGeometry();
        EXPECT_EQ(g.PaperWidth, c.widthUnits) << "size " << c.size;
        EXPECT_EQ(g.PaperHeight, c.heightUnits) << "size " << c.size;
        EXPECT_EQ(g.OffsetX, 18);
        EXPECT_EQ(g.OffsetY, 18);
        EXPECT_EQ(g.PrintableWidth, c.widthUnits - 36) << "size " << c.size;
        EXPECT_EQ(g.PrintableHeight, c.heightUnits - 36) << "size " << c.size;
    }

    // Custom paper keeps the lengths it was given.
    printer.SetPrinterInfo(kCustomPaper, 1000, 1500, -1, 0, false);
    EXPECT_EQ(printer.PaperWidth, 1000);
    EXPECT_EQ(printer.PaperHeight, 1500);
    EXPECT_EQ(printer.GetGeometry().PaperWidth, 361);

    // Every paper of the table is offered under its name; the first bin is the default one.
    EXPECT_EQ(printer.PaperCodes.size(), 67u);
    EXPECT_EQ(printer.PaperNames.size(), 67u);
    EXPECT_EQ(printer.PaperNames[8], "A4");
    EXPECT_EQ(printer.PaperNames.back(), "User-defined");
    EXPECT_EQ(PaperName(11), "A5");
    ASSERT_EQ(printer.BinCodes.size(), 1u);
    EXPECT_EQ(printer.BinCodes[0], -1);
    EXPECT_EQ(printer.BinNames[0], "Default");
}

TEST_F(ReportPrinterTest, SettingsInForceAreRecognised)
{
    TfrPrinter& printer = FrPrinter();
    printer.SetPrinterInfo(9, 0, 0, 7, 0, true);
    struct Case { Integer size, width, height; Byte orientation; Integer bin; bool equal; };
    const Case cases[] = {
        {9, 0, 0, 0, 7, true},
        {9, 0, 0, 0, -1, true},   // the printer's default bin is whatever bin is set
        {9, 0, 0, 0, 2, false},
        {9, 0, 0, 1, 7, false},
        {8, 0, 0, 0, 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printer.IsEqualSettings(c.size, c.width, c.height, c.orientation, c.bin), c.equal)
            << c.size << " " << int(c.orientation) << " " << c.bin;

    // Custom sizes count as equal within a tenth of a millimetre, whatever the bin.
    printer.SetPrinterInfo(kCustomPaper, 1000, 1500, -1, 0, true);
    EXPECT_TRUE(printer.IsEqualSettings(kCustomPaper, 1001, 1499, 0, 3));
    EXPECT_FALSE(printer.IsEqualSettings(kCustomPaper, 1002, 1500, 0, -1));
    EXPECT_FALSE(printer.IsEqualSettings(kCustomPaper, 1000, 1500, 1, -1));
}

TEST_F(ReportPrinterTest, SystemPrinterGeometryComesFromItsDevice)
{
    UsePdfPrinter();
    TfrPrinter& printer = FrPrinter();
    Printer()->SetPhysicalOffsetMm(5);
    printer.SetPrinterInfo(9, 0, 0, -1, 0, true);
    EXPECT_EQ(Printer()->GetPaperSize(), 9);
    EXPECT_EQ(printer.PaperWidth, 2100);
    EXPECT_EQ(printer.PaperHeight, 2970);
    PageGeometry g = printer.GetGeometry();
    // A4 at 600 pixels to the inch; 5 mm are 118 pixels or 18 units.
    EXPECT_EQ(g.PaperWidthDevice, 4961);
    EXPECT_EQ(g.PaperHeightDevice, 7016);
    EXPECT_EQ(g.PaperWidth, 758);
    EXPECT_EQ(g.PaperHeight, 1071);
    EXPECT_EQ(g.OffsetXDevice, 118);
    EXPECT_EQ(g.OffsetX, 18);
    EXPECT_EQ(g.PrintableWidthDevice, 4961 - 2 * 118);
    EXPECT_EQ(g.PrintableWidth, 722);

    // Landscape turns the platform's paper too.
    printer.SetPrinterInfo(8, 0, 0, -1, 1, false);
    EXPECT_EQ(Printer()->GetPaperSize(), 8);
    EXPECT_EQ(Printer()->GetOrientation(), poLandscape);
    EXPECT_EQ(printer.PaperWidth, 4200);
    EXPECT_EQ(printer.PaperHeight, 2970);
    g = printer.GetGeometry();
    EXPECT_EQ(g.PaperWidth, 1515);
    EXPECT_EQ(g.PaperHeight, 1071);

    // Settings do not change while the platform's printer prints.
    Printer()->SetOutputFileName(AnsiString(testing::TempDir()) + "report_printer_test.pdf");
    Printer()->BeginDoc();
    printer.SetPrinterInfo(9, 0, 0, -1, 0, true);
    EXPECT_EQ(Printer()->GetPaperSize(), 8);
    Printer()->Abort();
}

TEST_F(ReportPrinterTest, PagePaperThePrinterLacksBecomesCustomPaper)
{
    UsePdfPrinter();
    TfrPage page;
    // Code 48 is not among the papers; the page keeps its own lengths as custom paper.
    page.ChangePaper(48, 2000, 1000, -1, 0);
    EXPECT_EQ(page.Paper.Size, kCustomPaper);
    EXPECT_EQ(page.Paper.Width, 2000);
    EXPECT_EQ(page.Paper.Height, 1000);
    EXPECT_EQ(page.Geometry.PaperWidth, 721);
    // The default bin stays the page's "printer default".
    EXPECT_EQ(page.Paper.Bin, kDefaultBin);

    // Custom paper given turned stays turned.
    page.ChangePaper(kCustomPaper, 2000, 1000, -1, 1);
    EXPECT_EQ(page.Paper.Width, 2000);
    EXPECT_EQ(page.Paper.Height, 1000);
    EXPECT_EQ(page.Geometry.PaperWidth, 721);
    EXPECT_EQ(page.Geometry.PaperHeight, 361);
}
