#pragma once

#include "directory/integer_list.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <string_view>
#include <vector>

class TStream;

struct TOrgHistoryItem
{
    TDateTime Time = 0;
    AnsiString Text;
    TIndexArray Orgs; // organisation record indexes, valid against one org.dat
    AnsiString Comment;
};

using TOrgHistoryItems = std::vector<TOrgHistoryItem>;

// The search history (newest first, never saved) and, through TOrgSelections, the favourites.
class TOrgListHistory : public TObject
{
public:
    Integer GetCount() const { return Integer(FItems.size()); }
    void Add(const TIndexArray& orgs, std::string_view text);
    void RaiseItem(Integer index);
    void Delete(Integer index);
    Integer IndexOfText(std::string_view text) const;
    bool IsNameFree(std::string_view name) const { return IndexOfText(name) < 0; }
    void Clear();
    void GetItem(Integer index, TOrgHistoryItem& item) const;
    const TOrgHistoryItem& Item(Integer index) const { return FItems.at(std::size_t(index)); }
    // Index equal to the count appends the item with the current time.
    void SetItem(Integer index, const TOrgHistoryItem& item);
    void AddSection(std::string_view name, std::string_view comment);
    // Answers the position of the record index in the section.
    Integer AddOrg(Integer section, Integer recordIndex);
    void RemoveOrg(Integer section, Integer recordIndex);
    bool FindSectionsWithOrg(Integer recordIndex, TIndexArray& sections) const;
    // The main window passes a flag, always false; it changes nothing.
    bool FindSectionsWithOrg(Integer recordIndex, TIndexArray& sections, bool) const
    {
        return FindSectionsWithOrg(recordIndex, sections);
    }

    void SaveToStream(TStream* stream) const;
    // Reads the entries. Every count is bounded by what the rest of the stream can hold. With a
    // record count of 0 or more, organisation indexes outside it are dropped: they belong to
    // another data set. A failure keeps the entries read whole and shows "Ошибка при чтении
    // потока!" unless the caller says it itself (showFailure false); the list then counts as
    // failed (LoadFailed).
    void LoadFromStream(TStream* stream, Integer recordCount = -1, bool showFailure = true);
    // Written atomically: a reader sees the old file or the new one. The file a failed load read
    // from is not written over while it is there, so a damaged file is never replaced by what
    // little could be read of it. A file that cannot be written raises EWriteError with the reason.
    void SaveToFile(const AnsiString& fileName) const;
    void LoadFromFile(const AnsiString& fileName, Integer recordCount = -1, bool showFailure = true);
    bool LoadFailed() const { return FLoadFailed; }
    // How many organisation indexes the last load dropped as outside the record count.
    Integer DroppedCount() const { return FDroppedCount; }

private:
    void CheckIndex(Integer index, std::string_view operation) const;

    TOrgHistoryItems FItems;
    bool FLoadFailed = false;
    Integer FDroppedCount = 0;
    AnsiString FDamagedFile; // the file the last failed load read from
};

class TOrgSelections : public TOrgListHistory
{
};
