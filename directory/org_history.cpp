/*
 * Keeps a list of entries, each with a time, a text, a comment and organisation record indexes,
 * and moves it to and from streams and files. Add and RaiseItem put an entry at the front with the
 * current time, while AddSection appends, so an index held across Add, RaiseItem or Delete may
 * come to mean another entry. LoadFromFile empties the list and hands over to LoadFromStream,
 * which appends what it reads. FLoadFailed and FDamagedFile carry the outcome of a load to
 * SaveToFile, which decides by them whether that file may be written.
 */
#include "directory/org_history.h"

#include "directory/directory_messages.h"
#include "directory/directory_strings.h"
#include "map/map_types.h"
#include "platform/rtl/atomic_file.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/files.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <memory>

namespace
{
// Time, text length, comment length and organisation count: the least an entry takes.
constexpr Int64 kMinEntryBytes = 8 + 4 + 4 + 4;
}

// Puts the caller's operation name before the message, so the text tells which call was refused.
// With an empty list any index raises.
void TOrgListHistory::CheckIndex(Integer index, std::string_view operation) const
{
    if (index < 0 || index >= GetCount())
        throw Exception(AnsiString(operation) + AnsiString(SSelectionsIndexError));
}

void TOrgListHistory::Add(const TIndexArray& orgs, std::string_view text)
{
    FItems.insert(FItems.begin(), TOrgHistoryItem{Now(), AnsiString(text), orgs, {}});
}

void TOrgListHistory::RaiseItem(Integer index)
{
    CheckIndex(index, "TOrgSelections.RaiseItem");
    // The entry is moved out before the erase, which shifts the later ones down into its place.
    // Raising index 2 of A, B, C gives C, A, B.
    TOrgHistoryItem item = std::move(FItems[std::size_t(index)]);
    FItems.erase(FItems.begin() + index);
    item.Time = Now();
    FItems.insert(FItems.begin(), std::move(item));
}

void TOrgListHistory::Delete(Integer index)
{
    CheckIndex(index, "TOrgSelections.Delete");
    FItems.erase(FItems.begin() + index);
}

Integer TOrgListHistory::IndexOfText(std::string_view text) const
{
    // The search runs from the front, so among entries made by Add with the same text the newest
    // is found.
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Text == text)
            return Integer(i);
    return -1;
}

void TOrgListHistory::Clear()
{
    // FLoadFailed and FDamagedFile stay as they are: emptying the list after a failed load does
    // not let SaveToFile replace the damaged file.
    FItems.clear();
    FDroppedCount = 0;
}

void TOrgListHistory::GetItem(Integer index, TOrgHistoryItem& item) const
{
    item = FItems.at(std::size_t(index));
}

void TOrgListHistory::SetItem(Integer index, const TOrgHistoryItem& item)
{
    CheckIndex(index, "TOrgSelections.SetItem");
    FItems[std::size_t(index)] = item;
}

void TOrgListHistory::AddSection(std::string_view name, std::string_view comment)
{
    // Appended, unlike Add, so the sections already there keep their positions.
    FItems.push_back(TOrgHistoryItem{Now(), AnsiString(name), {}, AnsiString(comment)});
}

Integer TOrgListHistory::AddOrg(Integer section, Integer recordIndex)
{
    // An empty list first gets the default section, so that section 0 passes the check below.
    if (FItems.empty())
        FItems.push_back(TOrgHistoryItem{Now(), AnsiString(SDefaultSectionName), {}, AnsiString(SDefaultSectionComment)});
    CheckIndex(section, "TOrgSelections.AddOrg");
    TIndexArray& orgs = FItems[std::size_t(section)].Orgs;
    // A record index is held once per section: with orgs 7, 3, adding 3 answers 1 and changes
    // nothing, adding 9 answers 2.
    const auto it = std::find(orgs.begin(), orgs.end(), recordIndex);
    if (it != orgs.end())
        return Integer(it - orgs.begin());
    orgs.push_back(recordIndex);
    return Integer(orgs.size() - 1);
}

void TOrgListHistory::RemoveOrg(Integer section, Integer recordIndex)
{
    CheckIndex(section, "TOrgSelections.RemoveOrg");
    TIndexArray& orgs = FItems[std::size_t(section)].Orgs;
    // An organisation that is not in the section is no error; the others keep their order.
    const auto it = std::find(orgs.begin(), orgs.end(), recordIndex);
    if (it != orgs.end())
        orgs.erase(it);
}

bool TOrgListHistory::FindSectionsWithOrg(Integer recordIndex, TIndexArray& sections) const
{
    sections.clear();
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const TIndexArray& orgs = FItems[i].Orgs;
        if (std::find(orgs.begin(), orgs.end(), recordIndex) != orgs.end())
            sections.push_back(Integer(i));
    }
    return !sections.empty();
}

void TOrgListHistory::SaveToStream(TStream* stream) const
{
    // LoadFromStream reads the fields in this same order, so the two must change together, and
    // kMinEntryBytes with them.
    stream->WriteI32LE(GetCount());
    for (const TOrgHistoryItem& item : FItems) {
        stream->WriteDoubleLE(item.Time);
        WriteStreamString(stream, item.Text);
        WriteStreamString(stream, item.Comment);
        stream->WriteI32LE(Integer(item.Orgs.size()));
        for (Integer org : item.Orgs)
            stream->WriteI32LE(org);
    }
}

void TOrgListHistory::LoadFromStream(TStream* stream, Integer recordCount, bool showFailure)
{
    FLoadFailed = false;
    FDroppedCount = 0;
    try {
        // The size is taken once: a file stream asks the system for it on every call, and the
        // bounds below are checked for every entry.
        const Int64 size = stream->Size();
        const auto remaining = [&] { return size - stream->Position(); };
        const Integer count = stream->ReadI32LE();
        // Checked before the reserve, so a damaged count cannot ask for a huge allocation: a count
        // of 5 needs at least 100 bytes left. The product is taken in 64 bits because a large
        // count would overflow 32.
        if (count < 0 || Int64(count) * kMinEntryBytes > remaining())
            throw EReadError(SReadError);
        FItems.reserve(std::size_t(count));
        for (Integer i = 0; i < count; ++i) {
            TOrgHistoryItem item;
            item.Time = stream->ReadDoubleLE();
            item.Text = ReadStreamString(stream, size);
            item.Comment = ReadStreamString(stream, size);
            const Integer n = stream->ReadI32LE();
            if (n < 0 || Int64(n) * 4 > remaining())
                throw EReadError(SReadError);
            item.Orgs.reserve(std::size_t(n));
            for (Integer k = 0; k < n; ++k) {
                const Integer org = stream->ReadI32LE();
                // A negative recordCount turns the check off. With 100 records, index 99 is kept
                // and 100 is counted as dropped.
                if (recordCount < 0 || (org >= 0 && org < recordCount))
                    item.Orgs.push_back(org);
                else
                    ++FDroppedCount;
            }
            // Added only once its organisations are read, so an entry cut short by an error never
            // reaches the list.
            FItems.push_back(std::move(item));
        }
    } catch (const Exception&) {
        FLoadFailed = true;
        if (showFailure)
            ShowDirectoryError(SStreamReadError);
    }
}

void TOrgListHistory::SaveToFile(const AnsiString& fileName) const
{
    // All three conditions are needed: another file name, or a damaged file that has since gone,
    // is written normally.
    if (FLoadFailed && fileName == FDamagedFile && FileExists(fileName))
        return;
    // The whole list is built in memory first, because the atomic write takes its content as one
    // block.
    TMemoryStream bytes;
    SaveToStream(&bytes);
    // A failed write raises with its reason: the caller says which file was not saved and can
    // tell the user that the exit would lose it.
    WriteFileAtomically(fileName, std::string_view(static_cast<const char*>(bytes.Memory()),
                                                   std::size_t(bytes.Size())));
}

void TOrgListHistory::LoadFromFile(const AnsiString& fileName, Integer recordCount, bool showFailure)
{
    Clear();
    FLoadFailed = false;
    // Set before the outcome is known; it has meaning only while FLoadFailed is true.
    FDamagedFile = fileName;
    std::unique_ptr<TFileStream> stream;
    try {
        stream = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    } catch (const EFOpenError&) {
        // A file that is there but cannot be read must not be replaced by an empty list.
        FLoadFailed = FileExists(fileName);
        // Passed on to the caller, unlike a read error, which LoadFromStream catches and records
        // itself.
        throw;
    }
    LoadFromStream(stream.get(), recordCount, showFailure);
}
