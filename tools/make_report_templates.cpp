// Writes the program's three built-in report templates into a folder
// (resources/app/report_templates in the repository) and, given the main window's description
// (resources/app/RCDATA/TfmMain.txt), the list's and the map's templates into its reports'
// "ReportForm" as the form writer writes them:
//   make_report_templates <output folder> [<main window description>]

#include "app/report_form_text.h"
#include "app/report_templates.h"
#include "platform/forms/platform_startup.h"
#include "platform/user/display_backend.h"
#include "report/report_engine.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
// Writes beside the file and renames, so that a failed write leaves the old file whole.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), std::streamsize(bytes.size()));
        if (!file.flush()) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Gives the main window's reports the templates; a description without them is an error.
bool UpdateMainWindowDescription(const std::filesystem::path& path)
{
    const std::string before = ReadWholeFile(path);
    std::string text = WithReportForm(before, "ListReport", MakeListReportTemplate());
    text = WithReportForm(text, "MapReport", MakeMapReportTemplate());
    if (text.find("ReportForm = {") == std::string::npos) {
        std::fprintf(stderr, "make_report_templates: %s holds no ListReport or MapReport\n", path.c_str());
        return false;
    }
    return text == before || WriteWholeFile(path, text);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_report_templates <output folder> [<main window description>]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    InitializePlatform(CreateHeadlessBackend(HeadlessConfig{}));
    InitializeReportEngine();
    const struct
    {
        const char* name;
        std::string (*make)();
    } templates[] = {{"list_report.frf", &MakeListReportTemplate},
                     {"map_report.frf", &MakeMapReportTemplate},
                     {"card_report.frf", &MakeCardReportTemplate}};
    int result = 0;
    for (const auto& t : templates)
        if (!WriteWholeFile(folder / t.name, t.make())) {
            std::fprintf(stderr, "make_report_templates: could not write %s\n", (folder / t.name).c_str());
            result = 1;
        }
    if (argc == 3 && !UpdateMainWindowDescription(argv[2])) {
        std::fprintf(stderr, "make_report_templates: could not update %s\n", argv[2]);
        result = 1;
    }
    FinalizeReportEngine();
    FinalizePlatform();
    return result;
}
