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

// A print of a report: its template file from the current folder when one is there (a damaged one
// is reported by the engine in its "Error" box), else the template it holds; then the report is
// built and previewed.
void PrintReport(TfrReport& report, std::string_view templateFile);
