#include "app/report_texts.h"

#include "app/report_russian_texts.h"

#include "platform/classes/resources.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "report/report.h"
#include "report/report_locale.h"
#include "report/report_page.h"

AnsiString PublisherNotice()
{
    return "Справочник «Ормилан», сведения на дату выпуска."_cp;
}

AnsiString MapCredit()
{
    return "Картографическая основа: карта справочника «Ормилан».\r\n"
           "Положение организаций показано по адресам, указанным в справочнике.\r\n"
           "Границы, названия и нумерация домов приведены для справки.\r\n"
           "Карта не является официальным документом."_cp;
}

namespace
{
void ShowTemplateProblem(std::string_view text, std::string_view templateFile, const AnsiString& reason = {})
{
    AnsiString message = AnsiString(text) + "«"_cp + AnsiString(templateFile) + "»."_cp;
    if (!reason.empty())
        message += "\r\n" + reason;
    Application()->MessageBox(message, "Печать"_cp, MB_OK | MB_ICONERROR);
}

// Loads the template file when there is one. False when there is none, or when it gave nothing to
// print: the user is told (unless the engine's own box already did) and the report holds no pages.
bool LoadTemplateFile(TfrReport& report, std::string_view templateFile)
{
    ReportLocale().OnLocalize = &RussianReportText;
    if (!FileExists(AnsiString(templateFile)))
        return false;
    // An empty file would leave the template held before in place; it is cleared first, so that
    // what prints is the file's or nothing.
    report.Clear();
    try {
        report.LoadFromFile(AnsiString(templateFile));
    } catch (const Exception& e) {
        report.Clear();
        ShowTemplateProblem("Не удалось прочитать шаблон отчёта "_cp, templateFile, e.Message());
        return false;
    }
    if (report.LastMessage().empty() && report.Pages().Count() > 0)
        return true;
    if (report.LastMessage().empty())
        ShowTemplateProblem("Шаблон отчёта пуст или повреждён: "_cp, templateFile);
    report.Clear();
    return false;
}
} // namespace

void PrintReport(TfrReport& report, std::string_view templateFile)
{
    if (report.IsBuilding())
        return;
    if (LoadTemplateFile(report, templateFile))
        report.ShowReport();
}

void LoadBuiltInTemplate(TfrReport& report, const char* resourceName)
{
    if (report.Pages().Count() > 0)
        return;
    std::span<const std::uint8_t> bytes;
    if (FindResourceBytes(resourceName, kReportTemplateResourceType, bytes))
        report.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void PrintReport(TfrReport& report, std::string_view templateFile, const char* builtInResource)
{
    // The build lets the window system run, so Print may be clicked again meanwhile: loading the
    // template afresh then would take it from under the build.
    if (report.IsBuilding())
        return;
    if (!LoadTemplateFile(report, templateFile))
        LoadBuiltInTemplate(report, builtInResource);
    report.ShowReport();
}
