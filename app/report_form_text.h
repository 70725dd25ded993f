#pragma once

#include <string>

// The main window's reports keep their built-in templates in its description, as the form writer
// writes a report's "ReportForm" property: tools/make_report_templates puts them there.

// The "ReportForm" property lines of a report of a window (a child of the description's root) that
// stores this template in its description, as the writer writes them.
std::string ReportFormText(const std::string& templateBytes);
// The description with the named report's "ReportForm" replaced by (or given) the lines of this
// template, where the writer puts it: after the report's published properties. A description
// without that report comes back unchanged.
std::string WithReportForm(std::string description, const std::string& reportName, const std::string& templateBytes);
