// Writes the program's three built-in report templates into a folder
// (resources/app/report_templates in the repository): make_report_templates <output folder>.

#include "app/report_templates.h"
#include "platform/forms/platform_startup.h"
#include "platform/user/display_backend.h"
#include "report/report_engine.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
bool WriteTemplate(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_report_templates <output folder>\n");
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
        if (!WriteTemplate(folder / t.name, t.make())) {
            std::fprintf(stderr, "make_report_templates: could not write %s\n", (folder / t.name).c_str());
            result = 1;
        }
    FinalizeReportEngine();
    FinalizePlatform();
    return result;
}
