#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

class TfrReport;

// The template files a print takes from the current folder when they are there.
inline constexpr std::string_view kListReportFile = "list_report.frf";
inline constexpr std::string_view kMapReportFile = "map_report.frf";
inline constexpr std::string_view kCardReportFile = "card_report.frf";

// The publisher's notice that closes the footer of every printed page.
AnsiString PublisherNotice();
// The credit of the map data printed under the map, four lines.
AnsiString MapCredit();

// The built-in templates, embedded as resources of this type under these names.
inline constexpr const char* kReportTemplateResourceType = "REPORT_TEMPLATES";
inline constexpr const char* kListReportResource = "LIST_REPORT";
inline constexpr const char* kMapReportResource = "MAP_REPORT";
inline constexpr const char* kCardReportResource = "CARD_REPORT";

// Gives a report that holds no template yet the built-in one of this resource name.
void LoadBuiltInTemplate(TfrReport& report, const char* resourceName);

// A print of a report: its template file from the current folder when one is there, else the
// template it holds; then the report is built and previewed. A template file that cannot be read,
// is empty or damaged is reported in a box ("Ошибка", or "Печать" where the engine says nothing)
// and nothing is printed.
void PrintReport(TfrReport& report, std::string_view templateFile);
// The same for a window's report, which holds the built-in template of this resource name until a
// file replaces it; a template file that gives nothing to print is reported and the built-in
// template printed instead.
void PrintReport(TfrReport& report, std::string_view templateFile, const char* builtInResource);
