#pragma once

#include "report/report.h"
#include "report/report_engine.h"
#include "report/report_printer.h"
#include "platform/forms/cups_printers.h"
#include "platform/forms/printer.h"
#include "tests/platform/forms/forms_app_test_support.h"
#include "tests/support/test_data.h"

#include <fstream>
#include <iterator>
#include <string>

// A headless application with the report engine started and one report component. The print
// system lists no queues, so the printers are the platform's PDF printer and the virtual one; pages
// lay out on the virtual printer, whose printable area starts 5 mm in from every edge.
class ReportTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        SetCommandRunner([](const std::vector<std::string>&) { return CommandResult{}; });
        InitializeReportEngine();
        FrPrinter().SetPrinterIndex(FrPrinter().VirtualPrinterIndex());
        Report = new TfrReport(nullptr);
    }
    void TearDown() override
    {
        delete Report;
        FinalizeReportEngine();
        FreePrinter();
        SetCommandRunner({});
        FormsAppTest::TearDown();
    }

    TfrReport* Report = nullptr;
};

inline std::string ReadReportFixture(const std::string& name)
{
    std::ifstream file(OwnTestDataPath("report/" + name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
