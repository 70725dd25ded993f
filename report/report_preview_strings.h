/*
 * Gives fixed numbers to the texts that the preview looks up in the report string table. The
 * numbers are the link to that table, so changing one here makes its caller load a different
 * entry.
 */
#pragma once

#include "platform/rtl/types.h"
#include "report/report_strings.h"

// Resource ids of the preview's texts in the report string table.
inline constexpr Integer kResFindCaption = 53000;
inline constexpr Integer kResFindTextLabel = 53001;
inline constexpr Integer kResFindCaseSensitive = 53002;
inline constexpr Integer kResFindOrigin = 53003;
inline constexpr Integer kResFindFromBegin = 53004;
inline constexpr Integer kResFindFromCurrent = 53005;
inline constexpr Integer kResFindOptions = 53006;
// These three follow the order of the fitting modes in PreviewZoomMode, 1 to 3, so a mode's id is
// 53019 plus its value.
inline constexpr Integer kResPageWidth = 53020;
inline constexpr Integer kResWholePage = 53021;
inline constexpr Integer kResTwoPages = 53022;
inline constexpr Integer kResClosePreviewHint = 53023;
inline constexpr Integer kResScaleHint = 53024;
inline constexpr Integer kResOpenReportHint = 53025;
inline constexpr Integer kResSaveReportHint = 53026;
inline constexpr Integer kResPrintReportHint = 53027;
inline constexpr Integer kResFindTextHint = 53028;
inline constexpr Integer kResEditPage = 53029;
inline constexpr Integer kResAddPage = 53030;
inline constexpr Integer kResRemovePage = 53031;
inline constexpr Integer kResShowHelpHint = 53032;
inline constexpr Integer kResPageLabel = 55004;
inline constexpr Integer kResRemovePageQuestion = 55005;
inline constexpr Integer kResRemovePageCaption = 55006;
// A report with a title gets " - " and the title added after this text.
inline constexpr Integer kResPreviewCaption = 55207;
inline constexpr Integer kResReportFileFilter = 55211;
