#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TComponent;

class TCustomIniFile;

// The stored layout of a manager's bars and links, over any section/key/value store: the
// registry (kind 1, delimiter "\") or an INI text (kind 0, delimiter "."), which is also the
// in-memory default layout. Sections (B the base):
//   manager values   B (registry) or B + "Main"
//   item names       B + "Items"
//   bar N            B + "Bar" + N,  its link K: B + "Bar" + N + D + "ItemLink" + K
//   sub-item S       B + "SubItem_" + S.Name, its link K likewise
// Integers are decimal text in INI (read also "0x" hex), DWORDs in the registry; Booleans "0"/"1";
// binary values hex text in INI and binary values in the registry.
inline constexpr Integer kBarLayoutIniKind = 0;
inline constexpr Integer kBarLayoutRegistryKind = 1;
// The most bars a stored layout makes; a stored count above it is cut there.
inline constexpr Integer kMaxStoredBars = 1024;

AnsiString BarLayoutDelimiter(Integer kind);
// The registry base: "\" before and after; empty stays empty.
AnsiString NormalizeBarLayoutRegistryPath(const AnsiString& path);
// A component's path for an INI base: its Name preceded by each named Owner upwards, "."-joined.
AnsiString BarLayoutComponentPath(const TComponent* component);

// The bar's keys and then its links on section base + "Bar" + n.
void SaveBarLayout(TdxBar* bar, TCustomIniFile* store, const AnsiString& base, Integer kind, Integer n);
// Reads them back; a failure while reading the bar's own values is swallowed and shows the bar.
void LoadBarLayout(TdxBar* bar, TCustomIniFile* store, const AnsiString& base, Integer kind, Integer n);
void LoadBarRecentData(TdxBar* bar, TCustomIniFile* store, const AnsiString& base, Integer n);

void SaveLinksLayout(TdxBarItemLinks* links, TCustomIniFile* store, const AnsiString& section, Integer kind);
void LoadLinksLayout(TdxBarItemLinks* links, TCustomIniFile* store, const AnsiString& section, Integer kind);
void LoadLinksRecentData(TdxBarItemLinks* links, TCustomIniFile* store, const AnsiString& section);

// The four item operations: only items with child links (sub-items) store anything, on their
// "SubItem_" section, and only when they have a name.
void SaveItemLayout(TdxBarItem* item, TCustomIniFile* store, const AnsiString& base, Integer kind);
void LoadItemLinksLayout(TdxBarItem* item, TCustomIniFile* store, const AnsiString& base, Integer kind);
void LoadItemRecentData(TdxBarItem* item, TCustomIniFile* store, const AnsiString& base);

// The default layout taken at Loaded writes a section a link, thousands of them, and is read only
// when a bar or the usage data is reset. So while it is saved, everything after the erasing of the
// old layout is kept here as records instead of text: each run of keys written into one section
// (named by its text, or a link's by its collection's section and number) and the keys' values.
// They are written into the layout when it is first read, by the same calls in the same order on
// the same file, so the text is the one writing at once gives.
struct TdxBarDeferredLayout
{
    enum class ValueType : std::uint8_t { String, Integer, Bool, Byte };
    struct Key
    {
        std::string_view Ident;  // a literal of the writer, or kept in Texts
        std::string_view Text;   // a string's value, kept in Texts
        Integer Number;          // an integer, a Boolean or a byte (written as two hex digits)
        ValueType Type;
    };
    struct Section
    {
        std::uint32_t Name;      // in Names
        Integer Number;          // a link's number in the section Name, or -1 for that section itself
        std::uint32_t FirstKey;  // its keys run to the next section's first
        bool General;            // its keys may repeat: written by the file's own calls
    };
    // Texts kept in chunks that never move, so that views of them stay true.
    class TextStore
    {
    public:
        std::string_view Keep(std::string_view text);

    private:
        std::vector<std::unique_ptr<char[]>> FChunks;
        char* FFree = nullptr;
        std::size_t FLeft = 0;
    };

    std::vector<std::pair<AnsiString, Integer>> Names;  // section name and store kind
    std::vector<Section> Sections;
    std::vector<Key> Keys;
    TextStore Texts;

    bool Empty() const { return Sections.empty(); }
    std::uint32_t AddName(const AnsiString& section, Integer kind);
};

// Writes the kept sections into store.
void WriteDeferredLayout(TCustomIniFile* store, const TdxBarDeferredLayout& layout);
