/*
 * Keeps a table of registered byte blocks under a type and a name and answers lookups by
 * Windows-style handles, streams, string ids and component classes. FindResource turns a type and
 * name into a handle holding the entry's position plus one, and the load, lock and size calls turn
 * a handle back into its entry. String tables and form descriptions are parsed on first use and
 * kept beside the bytes, so registering a resource also drops what was parsed from older bytes.
 * ClearResources discards the table with both caches, after which earlier handles find nothing
 * until resources are registered again.
 */
#include "platform/classes/resources.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/component.h"
#include "platform/classes/form_reader.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/libraries.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A type or name as stored: an id, or upper-cased text.
struct Key
{
    // Stays 0 for a named key; the comparison covers both fields, so a non-empty name never equals
    // an id.
    Word Id = 0;
    AnsiString Name;  // empty for ids
    bool operator==(const Key&) const = default;
};

bool IsId(const char* value)
{
    // By the Windows convention, values below 0x10000 are ids rather than addresses. A null
    // pointer therefore counts as id 0.
    return reinterpret_cast<std::uintptr_t>(value) < 0x10000;
}

// Normalises both spellings of an id and the case of a name, so that registration and lookup can
// compare keys exactly.
Key KeyOf(const char* value)
{
    Key key;
    if (IsId(value)) {
        key.Id = Word(reinterpret_cast<std::uintptr_t>(value));
        return key;
    }
    std::string_view text(value);
    // At most five digits may follow the "#", which also keeps std::stoul far from overflow.
    // "#123" becomes id 123, while "#70000" passes this test but not the range check below and
    // stays a name.
    if (text.size() > 1 && text[0] == '#' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; }) && text.size() <= 6) {
        const unsigned long id = std::stoul(std::string(text.substr(1)));
        if (id < 0x10000) {
            key.Id = Word(id);
            return key;
        }
    }
    key.Name = AnsiUpperCase(text);
    return key;
}

AnsiString KeyText(const Key& key)
{
    return key.Name.empty() ? AnsiString(std::to_string(key.Id)) : key.Name;
}

struct Entry
{
    Key Type;
    Key Name;
    // A view only: the registered bytes must outlive the entry.
    std::span<const std::uint8_t> Bytes;
    // A form description parsed at its first read: every form made from it later reads the same
    // tree into fresh components, so the text is parsed once per program (or per registration).
    std::shared_ptr<const FormObject> Parsed;
};

struct ResourceTable
{
    // Handles are positions in this vector. Entries are appended or replaced in place and never
    // removed singly, so a handle keeps naming the same type and name until the table is cleared.
    std::vector<Entry> Entries;
    std::unique_ptr<std::map<Integer, AnsiString>> Strings;  // parsed string tables, on first use
};

constinit std::unique_ptr<ResourceTable> gTable;

ResourceTable& Table()
{
    if (!gTable)
        gTable = std::make_unique<ResourceTable>();
    return *gTable;
}

// Resource data handles are ids in their own range, apart from the global-memory table's.
constexpr std::uintptr_t kDataHandleBase = 0x40000000;

const Entry* EntryOfHandle(std::uintptr_t id)
{
    // Ids start at 1, leaving 0 for the null handle. With two entries, ids 1 and 2 are found and 3
    // gives nullptr.
    if (!gTable || id == 0 || id > gTable->Entries.size())
        return nullptr;
    return &gTable->Entries[id - 1];
}

void ParseStringTable(const Entry& entry, std::map<Integer, AnsiString>& strings)
{
    const std::string_view text(reinterpret_cast<const char*>(entry.Bytes.data()), entry.Bytes.size());
    std::size_t pos = 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without a line break this lands beyond the end of the text, which ends
        // the loop.
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == ';')
            continue;
        const std::size_t eq = line.find('=');
        Integer id = 0;
        // One to six digits are accepted, so the largest id is 999999 and the sum below can't
        // overflow.
        bool valid = eq != std::string_view::npos && eq > 0 && eq <= 6;
        for (std::size_t i = 0; valid && i < eq; ++i) {
            valid = line[i] >= '0' && line[i] <= '9';
            id = id * 10 + (line[i] - '0');
        }
        std::string value;
        for (std::size_t i = eq + 1; valid && i < line.size(); ++i) {
            if (line[i] != '\\') {
                value += line[i];
                continue;
            }
            // A backslash that ends the line yields NUL here, which matches no escape and makes
            // the line malformed.
            const char next = i + 1 < line.size() ? line[++i] : '\0';
            if (next == 'n')
                value += '\n';
            else if (next == 't')
                value += '\t';
            else if (next == '\\')
                value += '\\';
            else
                valid = false;
        }
        if (!valid)
            throw EResNotFound("String table " + KeyText(entry.Name) + " is malformed on line " +
                               std::to_string(lineNumber));
        // A repeated id takes the later text, within one table and across tables in the order of
        // their entries. Escapes are already resolved, so the conversion sees the final UTF-8.
        strings[id] = Utf8ToCp1251(value);
    }
}

const std::map<Integer, AnsiString>& Strings()
{
    ResourceTable& table = Table();
    if (!table.Strings) {
        auto strings = std::make_unique<std::map<Integer, AnsiString>>();
        for (const Entry& entry : table.Entries)
            if (entry.Type.Name.empty() && entry.Type.Id == RT_STRING.Id)
                ParseStringTable(entry, *strings);
        // Stored only once every table has parsed: if one raises, the cache stays null and the
        // next lookup parses again.
        table.Strings = std::move(strings);
    }
    return *table.Strings;
}
}  // namespace

ProgramInstance::operator HINSTANCE() const
{
    return GetModuleHandle(nullptr);
}

void RegisterResource(const char* type, const char* name, std::span<const std::uint8_t> bytes)
{
    ResourceTable& table = Table();
    Entry entry{KeyOf(type), KeyOf(name), bytes, nullptr};
    // Any registration drops the parsed strings, whatever its type; the next string lookup
    // rebuilds them from all tables.
    table.Strings.reset();
    for (Entry& existing : table.Entries) {
        if (existing.Type == entry.Type && existing.Name == entry.Name) {
            // Replacing in place keeps the position, so handles already given out now lead to the
            // new bytes.
            existing.Bytes = bytes;
            existing.Parsed.reset();
            return;
        }
    }
    table.Entries.push_back(std::move(entry));
}

void ClearResources()
{
    gTable.reset();
}

bool FindResourceBytes(const char* name, const char* type, std::span<const std::uint8_t>& bytes)
{
    HRSRC found = FindResource(nullptr, name, type);
    if (found == nullptr)
        return false;
    bytes = EntryOfHandle(IdFromHandle(found))->Bytes;
    return true;
}

HRSRC FindResource(HINSTANCE, const char* name, const char* type)
{
    // Null is refused before KeyOf, which would take it for id 0.
    if (!gTable || name == nullptr || type == nullptr)
        return nullptr;
    const Key nameKey = KeyOf(name);
    const Key typeKey = KeyOf(type);
    for (std::size_t i = 0; i < gTable->Entries.size(); ++i)
        if (gTable->Entries[i].Type == typeKey && gTable->Entries[i].Name == nameKey)
            return HandleFromId<HRSRC>(i + 1);
    return nullptr;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource)
{
    const std::uintptr_t id = IdFromHandle(resource);
    // Entry 2 has the resource handle 2 and the data handle 0x40000002, so LockResource can tell
    // the two kinds apart.
    return EntryOfHandle(id) != nullptr ? HandleFromId<HGLOBAL>(kDataHandleBase + id) : nullptr;
}

const void* LockResource(HGLOBAL data)
{
    const std::uintptr_t id = IdFromHandle(data);
    // Rejects null and plain resource handles, and keeps the subtraction below from wrapping
    // around.
    if (id <= kDataHandleBase)
        return nullptr;
    const Entry* entry = EntryOfHandle(id - kDataHandleBase);
    return entry != nullptr ? entry->Bytes.data() : nullptr;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource)
{
    const Entry* entry = EntryOfHandle(IdFromHandle(resource));
    return entry != nullptr ? DWORD(entry->Bytes.size()) : 0;
}

BOOL FreeResource(HGLOBAL)
{
    return FALSE;  // resources live as long as the program; there is nothing to free
}

TResourceStream::TResourceStream(HINSTANCE, const AnsiString& name, const char* type)
{
    std::span<const std::uint8_t> bytes;
    if (!FindResourceBytes(name.c_str(), type, bytes))
        throw EResNotFound(FormatMessage(SResNotFound, {name}));
    // The stream only reads: TCustomMemoryStream refuses writes, so the const data stays intact.
    SetPointer(const_cast<std::uint8_t*>(bytes.data()), Longint(bytes.size()));
}

TResourceStream::TResourceStream(HINSTANCE, Integer id, const char* type)
{
    std::span<const std::uint8_t> bytes;
    // The range is checked before the cast to Word, which would otherwise turn 65537 into id 1.
    if (id < 0 || id >= 0x10000 || !FindResourceBytes(IntResource{Word(id)}, type, bytes))
        throw EResNotFound(FormatMessage(SResNotFound, {std::to_string(id)}));
    SetPointer(const_cast<std::uint8_t*>(bytes.data()), Longint(bytes.size()));
}

AnsiString LoadResString(Integer id)
{
    const auto& strings = Strings();
    auto it = strings.find(id);
    if (it == strings.end())
        return AnsiString();
    return it->second.substr(0, kMaxResString);
}

int LoadString(HINSTANCE, UINT id, char* buffer, int bufferMax)
{
    if (buffer == nullptr || bufferMax <= 0)
        return 0;
    // Ids above the signed range can't be in the table and read as missing.
    const AnsiString text = id <= 0x7FFFFFFF ? LoadResString(Integer(id)) : AnsiString();
    // One byte is kept for the NUL: with bufferMax 5, "Hello!" is cut to "Hell" and the answer is
    // 4.
    const std::size_t count = std::min<std::size_t>(text.size(), std::size_t(bufferMax - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return int(count);
}

bool ReadComponentResource(TComponent* instance)
{
    const AnsiString name = instance->ClassName();
    HRSRC found = FindResource(nullptr, name.c_str(), RT_RCDATA);
    if (found == nullptr)
        return false;
    // Held by this read too: a registration replacing the entry while the form loads leaves the
    // tree being read intact.
    std::shared_ptr<const FormObject> description;
    {
        // The reference is used only inside this block, because a registration during the form's
        // loading may grow the vector and move its entries.
        Entry& entry = gTable->Entries[IdFromHandle(found) - 1];
        if (entry.Parsed == nullptr)
            entry.Parsed = std::make_shared<const FormObject>(ParseFormDescription(
                std::string_view(reinterpret_cast<const char*>(entry.Bytes.data()), entry.Bytes.size())));
        description = entry.Parsed;
    }
    ReadComponentDescription(instance, std::move(description));
    return true;
}
