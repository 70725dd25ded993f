#include "platform/rtl/find_files.h"

#include "platform/rtl/file_names.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sync.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

// The open enumeration: what was listed, and how far FindNext has come.
struct FindState
{
    struct Entry
    {
        AnsiString Name;
        Integer Attr = 0;
        Int64 Size = 0;
        Integer Time = 0;
    };
    std::vector<Entry> Entries;
    std::size_t Next = 0;
};

namespace {
// A folder with more matching entries than this lists only the first ones (in directory order),
// so a runaway folder cannot exhaust memory.
constexpr std::size_t kMaxFindEntries = 1 << 20;

using FoundEntry = FindState::Entry;

Integer AttributesOf(const struct stat& info, std::string_view name)
{
    Integer attr = 0;
    if (S_ISDIR(info.st_mode))
        attr |= faDirectory;
    else if (S_ISREG(info.st_mode))
        attr |= faArchive;
    else
        attr |= faSysFile;
    if ((info.st_mode & S_IWUSR) == 0)
        attr |= faReadOnly;
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attr |= faHidden;
    return attr;
}

bool WildcardMatch(std::string_view name, std::string_view mask)
{
    // Greedy match with one backtrack point: the last '*' seen absorbs one more character each
    // time the rest fails, which is linear-times-mask rather than exponential.
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t starMask = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

void Fill(TSearchRec& rec, const FoundEntry& entry)
{
    rec.Name = entry.Name;
    rec.Attr = entry.Attr;
    rec.Size = entry.Size;
    rec.Time = entry.Time;
}
} // namespace

bool MatchesMask(std::string_view name, std::string_view mask)
{
    if (WildcardMatch(name, mask))
        return true;
    // "name.*" also finds "name", and "*.*" every name, dotted or not.
    return mask.ends_with(".*") && name.find('.') == std::string_view::npos &&
           WildcardMatch(name, mask.substr(0, mask.size() - 2));
}

Integer FileGetAttr(const AnsiString& fileName)
{
    struct stat info;
    if (fileName.empty() || ::stat(NativePath(fileName).c_str(), &info) != 0)
        return -1;
    return AttributesOf(info, ExtractFileName(ExcludeTrailingPathDelimiter(fileName)));
}

int FindFirst(const AnsiString& pathWithMask, int attr, TSearchRec& rec)
{
    rec.FindHandle = nullptr;
    rec.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    const AnsiString folder = ExtractFilePath(pathWithMask);
    const AnsiString mask = ExtractFileName(pathWithMask);
    DIR* dir = ::opendir(folder.empty() ? "." : NativePath(folder).c_str());
    if (!dir)
        return errno == EACCES ? int(ERROR_ACCESS_DENIED) : int(ERROR_PATH_NOT_FOUND);

    auto state = std::make_shared<FindState>();
    while (state->Entries.size() < kMaxFindEntries) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const std::string_view utf8Name = entry->d_name;
        const AnsiString name = SystemPath(utf8Name);
        if (Cp1251ToUtf8(name) != utf8Name || !MatchesMask(name, mask))
            continue;
        struct stat info;
        if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0 &&
            ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        FoundEntry found;
        found.Attr = AttributesOf(info, name);
        if ((found.Attr & rec.ExcludeAttr) != 0)
            continue;
        found.Name = name;
        found.Size = S_ISDIR(info.st_mode) ? 0 : Int64(info.st_size);
        found.Time = FileDateFromUnixTime(Int64(info.st_mtime));
        state->Entries.push_back(std::move(found));
    }
    ::closedir(dir);
    if (state->Entries.empty())
        return int(ERROR_FILE_NOT_FOUND);

    // Directory order on this OS is arbitrary; listing by name keeps what the user sees stable,
    // with "." and ".." first as callers that skip them expect.
    const auto rank = [](const AnsiString& name) { return name == "." ? 0 : name == ".." ? 1 : 2; };
    std::sort(state->Entries.begin(), state->Entries.end(), [&](const FoundEntry& a, const FoundEntry& b) {
        const int ra = rank(a.Name);
        const int rb = rank(b.Name);
        return ra != rb ? ra < rb : a.Name < b.Name;
    });
    Fill(rec, state->Entries[0]);
    state->Next = 1;
    rec.FindHandle = std::move(state);
    return 0;
}

int FindNext(TSearchRec& rec)
{
    FindState* state = rec.FindHandle.get();
    if (!state || state->Next >= state->Entries.size())
        return int(ERROR_NO_MORE_FILES);
    Fill(rec, state->Entries[state->Next++]);
    return 0;
}

void FindClose(TSearchRec& rec)
{
    rec.FindHandle.reset();
}
