#pragma once

#include "report/report.h"
#include "report/report_engine.h"
#include "tests/platform/forms/forms_app_test_support.h"
#include "tests/support/test_data.h"

#include <fstream>
#include <iterator>
#include <string>

// A headless application with the report engine started and one report component.
class ReportTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        InitializeReportEngine();
        Report = new TfrReport(nullptr);
    }
    void TearDown() override
    {
        delete Report;
        FinalizeReportEngine();
        FormsAppTest::TearDown();
    }

    TfrReport* Report = nullptr;
};

inline std::string ReadReportFixture(const std::string& name)
{
    std::ifstream file(OwnTestDataPath("report/" + name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
