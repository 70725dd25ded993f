/*
 * Lists one folder's entries for a list box, in up to two walks: files that match the mask, then,
 * on request, sub-folders under any name. Both feed one collector that stops at the size limit,
 * and the combined names are sorted together at the end.
 */
#include "platform/user/dir_listing.h"

#include "platform/rtl/collation.h"
#include "platform/rtl/find_files.h"

#include <algorithm>

namespace
{
// The folder part of a path pattern ("base\78\" of "base\78\*.txt") and its mask ("*.txt").
void SplitPattern(const AnsiString& pattern, AnsiString& folder, AnsiString& mask)
{
    // Both separators count, and the last one stays with the folder so that a mask can be appended
    // directly. Without one the folder is empty; "base\" leaves the mask empty, which becomes
    // "*.*".
    const std::size_t slash = pattern.find_last_of("\\/");
    folder = slash == AnsiString::npos ? AnsiString() : pattern.substr(0, slash + 1);
    mask = slash == AnsiString::npos ? pattern : pattern.substr(slash + 1);
    if (mask.empty())
        mask = "*.*";
}

bool FileQualifies(UINT flags, Integer attr)
{
    Integer requested = 0;
    if (flags & DDL_READONLY)
        requested |= faReadOnly;
    if (flags & DDL_HIDDEN)
        requested |= faHidden;
    if (flags & DDL_SYSTEM)
        requested |= faSysFile;
    // A read-only, hidden file with just DDL_HIDDEN fails, since its read-only bit was not
    // requested. DDL_EXCLUSIVE further demands at least one requested bit, so a file with no
    // attributes then fails too.
    const Integer special = attr & (faReadOnly | faHidden | faSysFile);
    if ((special & ~requested) != 0)
        return false;
    if (!(flags & DDL_EXCLUSIVE))
        return true;
    if (flags & DDL_ARCHIVE)
        requested |= faArchive;
    return (attr & requested) != 0;
}

// Walks one folder with one mask, giving each entry to take; false when the folder cannot be read.
template <typename Take>
bool Walk(const AnsiString& pathWithMask, int attr, Take take)
{
    TSearchRec rec;
    const int found = FindFirst(pathWithMask, attr, rec);
    if (found != 0)
        return found == 2;  // nothing matches: an empty, readable folder
    // Closes the search on every way out, including when the callback stops the walk early.
    struct Close
    {
        TSearchRec& Rec;
        ~Close() { FindClose(Rec); }
    } close{rec};
    do {
        if (!take(rec))
            return true;
    } while (FindNext(rec) == 0);
    return true;
}
}  // namespace

DirectoryListingResult ListDirectory(UINT flags, const AnsiString& pathPattern, std::vector<AnsiString>& names)
{
    names.clear();
    AnsiString folder;
    AnsiString mask;
    SplitPattern(pathPattern, folder, mask);
    bool tooMany = false;
    const auto add = [&names, &tooMany](AnsiString name) {
        // Exactly kMaxDirectoryListing names still fit; the next one sets the flag and its false
        // result ends the walk.
        if (names.size() >= kMaxDirectoryListing) {
            tooMany = true;
            return false;
        }
        names.push_back(std::move(name));
        return true;
    };
    const int hidden = (flags & DDL_HIDDEN) ? faHidden : 0;
    const int system = (flags & DDL_SYSTEM) ? faSysFile : 0;
    // Files first, by the mask.
    const bool filesOk = Walk(folder + mask, faReadOnly | hidden | system | faArchive, [&](const TSearchRec& rec) {
        if (rec.Attr & faDirectory)
            return true;
        // A file that does not qualify yields true, so it is skipped and the walk goes on.
        return !FileQualifies(flags, rec.Attr) || add(rec.Name);
    });
    if (!filesOk)
        return DirectoryListingResult::NoFolder;
    // Folders by any name, so that every one of them can be entered.
    if ((flags & DDL_DIRECTORY) && !tooMany) {
        const bool foldersOk = Walk(folder + "*", faDirectory | hidden, [&](const TSearchRec& rec) {
            if (!(rec.Attr & faDirectory) || rec.Name == ".")
                return true;
            return add("[" + rec.Name + "]");
        });
        if (!foldersOk)
            return DirectoryListingResult::NoFolder;
    }
    if (tooMany) {
        // A partial list is dropped, so the caller never sees a cut-off folder as if it were
        // whole.
        names.clear();
        return DirectoryListingResult::TooMany;
    }
    std::sort(names.begin(), names.end(),
              [](const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) < 0; });
    return DirectoryListingResult::Ok;
}
