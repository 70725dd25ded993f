/*
 * Connects the printer's printed-file notice to a modal message that names the file; installing
 * sets the handler and removing replaces it with null, so no message is shown after the removal.
 */
#include "app/printed_file_notice.h"

#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/printer.h"
#include "platform/rtl/format.h"

#include <string_view>

namespace
{
constexpr std::string_view kPrintedToFile = "Документ напечатан в файл\n%s"_cpv;
constexpr std::string_view kPrintedCaption = "Печать"_cpv;
} // namespace

void InstallPrintedFileNotice()
{
    SetPrintedFileNotice([](const AnsiString& file) {
        Application()->MessageBox(Format(kPrintedToFile, {file}), AnsiString(kPrintedCaption),
                                  MB_OK | MB_ICONINFORMATION);
    });
}

void RemovePrintedFileNotice()
{
    SetPrintedFileNotice(nullptr);
}
