#include "app/report_form_text.h"

#include "platform/classes/form_writer.h"
#include "platform/forms/custom_form.h"
#include "report/report.h"

#include <memory>

namespace
{
constexpr std::string_view kReportFormStart = "    ReportForm = {\n";
constexpr std::string_view kReportEnd = "\n  end\n";
} // namespace

std::string ReportFormText(const std::string& templateBytes)
{
    // The writer itself writes the lines: a report stored in its holder's description, one level
    // below the root as on a window.
    std::unique_ptr<TForm> holder(new TForm(nullptr));
    holder->SetName("fmHolder");
    auto* report = new TfrReport(holder.get());
    report->SetName("frHeld");
    report->StoreInDFM = true;
    report->LoadFromBytes(templateBytes);
    const std::string written = WriteComponentText(holder.get());
    const std::size_t begin = written.find(kReportFormStart);
    const std::size_t end = written.find("}\n", begin);
    if (begin == std::string::npos || end == std::string::npos)
        return {};
    return written.substr(begin, end + 2 - begin);
}

std::string WithReportForm(std::string description, const std::string& reportName, const std::string& templateBytes)
{
    const std::size_t object = description.find("\n  object " + reportName + ": TfrReport\n");
    if (object == std::string::npos)
        return description;
    const std::size_t end = description.find(kReportEnd, object + 1);
    if (end == std::string::npos)
        return description;
    std::size_t insertAt = end + 1;
    const std::size_t old = description.find(kReportFormStart, object);
    if (old != std::string::npos && old < end) {
        // The old lines run to the closing brace at a line's end, just before the report's end.
        description.erase(old, end + 1 - old);
        insertAt = old;
    }
    description.insert(insertAt, ReportFormText(templateBytes));
    return description;
}
