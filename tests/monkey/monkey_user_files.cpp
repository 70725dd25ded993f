/*
 * Seeds the per-user folders with settings, favourites and notes, takes a snapshot of what they
 * hold, and judges a later snapshot against an earlier one. SeedUserFiles has to run before the
 * first ReadUserFiles, and CompareUserFiles needs one snapshot from each side of the program's
 * run. Favourites and settings are read back through the program's own classes and notes are
 * tested for their RTF frame; other files are judged by presence and size alone.
 */
#include "tests/monkey/monkey_user_files.h"

#include "app/program_settings.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/classes/registry.h"
#include "platform/classes/settings_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/file_stream.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
constexpr auto kRegionFolder = "base/78/";
constexpr auto kNoteName = "_note.rtf";
constexpr auto kAttachedName = "прайс.txt";
// Organisations of the first rows of the found list, in the order the data set stores them and
// by name, so that a card the random user opens early often has a note of its own.
constexpr int kAnnotatedRows = 8;

// A file that cannot be opened gives an empty string, which then fails the RTF test in
// ReadBackProblem.
std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

fs::path UserRegionPath()
{
    return fs::path(NativePath(GetUserDataFolder())) / kRegionFolder;
}

// Takes the first rows under both sort kinds, so up to 16 codes come back. An organisation early
// in both orders appears twice, which only makes SeedUserFiles write the same two files again.
std::vector<Integer> AnnotatedOrgCodes(const std::string& programRoot)
{
    TOrgList orgs;
    // The path is joined as plain text, so programRoot must end with a separator here.
    TFileStream stream(AnsiString(programRoot) + kRegionFolder + "org.dat", fmOpenRead);
    orgs.LoadFromStream(&stream);
    std::vector<Integer> codes;
    for (Byte sort : {Byte(0), Byte(1)}) {
        orgs.SetSortKind(sort);
        for (Integer row = 0; row < std::min(kAnnotatedRows, orgs.GetOrgCount()); ++row) {
            TOrgRecord record;
            orgs.GetOrg(row, record);
            codes.push_back(record.Code());
        }
    }
    return codes;
}

void SeedSettings()
{
    UseSettingsStore(nullptr);
    {
        // The inner block destroys the registry object before the store beneath it is dropped.
        TRegistry registry;
        registry.OpenKey(ProgramSettingsKey(), true);
        registry.WriteBool("Скрывать заставку после старта"_cp, true);
        registry.WriteInteger("Регион по умолчанию"_cp, 78);
        registry.WriteString("Регион по умолчанию - название"_cp, "Ормилан"_cp);
    }
    UseSettingsStore(nullptr);  // written; the program reads the file afresh
}

// Reads a file back with the reader the program itself uses for it; empty when it reads.
std::string ReadBackProblem(const fs::path& path, UserFiles& files)
{
    const std::string name = path.filename().string();
    if (name == "selections.dat") {
        TOrgSelections favourites;
        try {
            // A load can fail in two ways, by exception or by the LoadFailed flag, and both must
            // be turned into a problem text.
            favourites.LoadFromFile(SystemPath(path.string()), -1, /*showFailure=*/false);
        } catch (const Exception& e) {
            return "does not read: " + std::string(e.Message());
        }
        if (favourites.LoadFailed())
            return "does not read back whole";
        // Counts are added, not assigned, so they cover every favourites file found in the walk. A
        // file that fails to load adds nothing.
        files.FavouriteSections += favourites.GetCount();
        for (Integer i = 0; i < favourites.GetCount(); ++i)
            files.FavouriteEntries += Integer(favourites.Item(i).Orgs.size());
        return {};
    }
    if (name == kNoteName) {
        const std::string bytes = ReadWholeFile(path);
        if (bytes.rfind("{\\rtf", 0) != 0 || bytes.find_last_of('}') == std::string::npos)
            return "is not a whole RTF document";
    }
    return {};
}

bool SettingsReadBack()
{
    // Dropping the store first makes the check read what is on disk instead of values still held
    // in memory.
    UseSettingsStore(nullptr);
    TRegistry registry;
    const bool opened = registry.OpenKeyReadOnly(ProgramSettingsKey()) &&
                        registry.ValueExists("Регион по умолчанию"_cp);
    registry.CloseKey();
    UseSettingsStore(nullptr);
    return opened;
}

// Matches the part anywhere in the key, so it serves both for the variable name at its head and
// for a file name at its end.
bool IsUnder(const std::string& file, const char* part)
{
    return file.find(part) != std::string::npos;
}
} // namespace

void SeedUserFiles(const std::string& programRoot)
{
    SeedSettings();
    const fs::path region = UserRegionPath();
    fs::create_directories(region);
    fs::copy_file(fs::path(programRoot) / kRegionFolder / "selections.dat", region / "selections.dat",
                  fs::copy_options::overwrite_existing);
    // The text is in code page 1251, as the RTF header declares, and the note has the opening and
    // the brace that ReadBackProblem looks for.
    const std::string note = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " +
                             std::string("Звонить до обеда, спросить менеджера."_cp) + "\\par\n}\n";
    for (Integer code : AnnotatedOrgCodes(programRoot)) {
        const fs::path folder = region / std::to_string(code);
        WriteWholeFile(folder / kNoteName, note);
        WriteWholeFile(folder / kAttachedName, "Прайс-лист на март: 12 позиций.\n");
    }
}

UserFiles ReadUserFiles()
{
    UserFiles files;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        const char* root = std::getenv(variable);
        // A root that is unset or absent adds no sizes; files recorded there by an earlier
        // snapshot then count as gone.
        if (root == nullptr || !fs::is_directory(root))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            const std::string key = entry.path().lexically_relative(root).string();
            // The variable name keeps equal relative paths under the two roots apart, and
            // CompareUserFiles recognises the settings by it.
            files.Sizes[std::string(variable) + "/" + key] = entry.file_size();
            const std::string problem = ReadBackProblem(entry.path(), files);
            if (!problem.empty())
                files.Unreadable.push_back(key + " " + problem);
        }
    }
    if (!SettingsReadBack())
        files.Unreadable.push_back("the settings do not read back");
    return files;
}

// Walks the files of the earlier snapshot, so new files are accepted, as is growth. Unreadable
// files are reported whatever the evidence.
std::vector<std::string> CompareUserFiles(const UserFiles& before, const UserFiles& after,
                                          const DeletionEvidence& evidence)
{
    std::vector<std::string> problems = after.Unreadable;
    for (const auto& [file, size] : before.Sizes) {
        auto now = after.Sizes.find(file);
        if (now == after.Sizes.end()) {
            // Only a confirmed deletion excuses a missing file; typing does not.
            if (!evidence.DeletionConfirmed)
                problems.push_back(file + " is gone");
            continue;
        }
        if (now->second >= size || IsUnder(file, "XDG_CONFIG_HOME"))
            continue;  // the settings are written afresh at exit; reading them back is their test
        // A note that goes from 120 to 80 bytes passes if the user typed or confirmed a deletion,
        // and is reported otherwise. An attached file that shrinks is reported in either case.
        const bool edited = (IsUnder(file, kNoteName) || IsUnder(file, "selections.dat")) &&
                            (evidence.EditedText || evidence.DeletionConfirmed);
        if (!edited)
            problems.push_back(file + " shrank from " + std::to_string(size) + " to " +
                               std::to_string(now->second) + " bytes");
    }
    // Totals are compared across all sections, so a confirmed deletion anywhere switches off both
    // checks.
    if (!evidence.DeletionConfirmed) {
        if (after.FavouriteSections < before.FavouriteSections)
            problems.push_back("favourite sections went from " + std::to_string(before.FavouriteSections) + " to " +
                               std::to_string(after.FavouriteSections));
        if (after.FavouriteEntries < before.FavouriteEntries)
            problems.push_back("favourite entries went from " + std::to_string(before.FavouriteEntries) + " to " +
                               std::to_string(after.FavouriteEntries));
    }
    return problems;
}
