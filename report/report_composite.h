#pragma once

#include "report/report.h"

#include <vector>

// A report made of other reports, built one after the other into one set of prepared pages with
// one page numbering. A report whose first page prints to the previous page goes on on the last
// page of the report before it, when both pages have the same paper and orientation.
class TfrCompositeReport : public TfrReport
{
    DECLARE_CLASS(TfrCompositeReport, TfrReport)

public:
    explicit TfrCompositeReport(TComponent* owner) : TfrReport(owner) {}

    // The reports in build order; the application fills the list, the reports are not owned.
    std::vector<TfrReport*> Reports;

protected:
    void BuildReport() override;
    void BeginDocument() override;
    void EndDocument() override;

private:
    void BuildOneRecord();
    void BuildPart(TfrReport& part, bool nextContinues);
    bool ContinuesAfter(std::size_t index) const;

    std::vector<std::string> FSavedTemplates;  // each report's template while the build runs
};
