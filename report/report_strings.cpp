/*
 * An empty translation counts as none, so the string table then supplies the text.
 */
#include "report/report_strings.h"

#include "platform/classes/resources.h"
#include "report/report_locale.h"

AnsiString LoadReportString(Integer id)
{
    const AnsiString localised = ReportLocale().Translate(id);
    if (!localised.empty())
        return localised;
    return LoadResString(id);
}
