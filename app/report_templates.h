#pragma once

#include <string>

// The program's three built-in report templates, made through the report engine's own writer: the
// found list, the visible map and the organisation card. tools/make_report_templates writes them
// to resources/app/report_templates/; the windows hold them as their reports' "ReportForm".
// Building one needs the report engine started and selects the engine's virtual printer, whose
// name the template stores, so that the bytes do not depend on the machine's printers.
std::string MakeListReportTemplate();
std::string MakeMapReportTemplate();
std::string MakeCardReportTemplate();
