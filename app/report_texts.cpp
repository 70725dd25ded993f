#include "app/report_texts.h"

#include "report/report.h"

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
