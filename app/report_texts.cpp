#include "app/report_texts.h"

#include "platform/classes/resources.h"
#include "report/report.h"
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

void PrintReport(TfrReport& report, std::string_view templateFile)
{
    report.LoadFromFile(AnsiString(templateFile));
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
    if (!report.LoadFromFile(AnsiString(templateFile)))
        LoadBuiltInTemplate(report, builtInResource);
    report.ShowReport();
}
