/*
 * Saves the bars, links and submenus of a manager to an INI or registry store and rebuilds them
 * from it. SaveToIniFile erases the old layout, then writes the main keys, the item list, the bars
 * and the submenus; LoadFromIniFile reads them back in that order, checking ranges on the way. The
 * default layout takes a detour: while SaveDefaultLayout runs, the writers only record keys in a
 * TdxBarDeferredLayout, and GetDefaultLayout replays them into the in-memory file when it is first
 * needed. Code that reads FDefaultLayout must therefore call GetDefaultLayout first.
 */
#include "controls/bars/bar_layout_store.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_layout_events.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_merge.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/ini_files.h"
#include "platform/classes/registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/message_box.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace {

// Bounds on what a stored layout can make us build: a damaged or hostile file must not make the
// manager create millions of bars or links.
constexpr Integer kMaxStoredLinks = 16384;

// Shared by WriteBinary and WriteDeferredKeys, so that a byte written at once and one replayed
// later give the same text.
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsRegistry(Integer kind)
{
    return kind == kBarLayoutRegistryKind;
}

// A registry value of another type than the layout writes reads as missing: one damaged value
// costs that value, not the rest of the layout.
template <typename T, typename Read> T ReadOrDefault(T fallback, Read read)
{
    try {
        return read();
    } catch (const ERegistryException&) {
        return fallback;
    }
}

Integer ReadLayoutInteger(TCustomIniFile* store, const AnsiString& section, const AnsiString& key,
                          Integer fallback)
{
    return ReadOrDefault(fallback, [&] { return store->ReadInteger(section, key, fallback); });
}

bool ReadLayoutBool(TCustomIniFile* store, const AnsiString& section, const AnsiString& key, bool fallback)
{
    return ReadOrDefault(fallback, [&] { return store->ReadBool(section, key, fallback); });
}

AnsiString ReadLayoutString(TCustomIniFile* store, const AnsiString& section, const AnsiString& key,
                            const AnsiString& fallback)
{
    return ReadOrDefault(fallback, [&] { return store->ReadString(section, key, fallback); });
}

// Keeps the keys of one run of writes into a section of the default layout as records (see
// TdxBarDeferredLayout): the calls of a section writer, for the INI text the default layout is.
class DeferredSectionOut
{
public:
    using ValueType = TdxBarDeferredLayout::ValueType;

    // Opens a section record whose first key is the present end of Keys. The record holds no end
    // of its own: its keys run up to the first key of the next record, so all keys of one section
    // must be added before another DeferredSectionOut is made on the same layout. The number is a
    // link's number, or -1 for a section whose name is already complete.
    DeferredSectionOut(TdxBarDeferredLayout& layout, std::uint32_t name, Integer number, bool general = false)
        : FLayout(layout)
    {
        FLayout.Sections.push_back({name, number, std::uint32_t(FLayout.Keys.size()), general});
    }

    // Only the value is copied into the text store. The ident is kept as a view, so it must be a
    // literal or come from Texts.Keep, as in WriteNamedBool.
    void WriteString(std::string_view ident, std::string_view value)
    {
        FLayout.Keys.push_back({ident, FLayout.Texts.Keep(value), 0, ValueType::String});
    }
    void WriteInteger(std::string_view ident, Integer value) { Add(ident, value, ValueType::Integer); }
    void WriteBool(std::string_view ident, bool value) { Add(ident, Integer(value), ValueType::Bool); }
    // One byte, written as two upper-case hex digits.
    void WriteByte(std::string_view ident, unsigned char value) { Add(ident, Integer(value), ValueType::Byte); }
    // A Boolean under a key that is no literal of the writer: the key is kept too.
    void WriteNamedBool(std::string_view ident, bool value) { WriteBool(FLayout.Texts.Keep(ident), value); }

private:
    void Add(std::string_view ident, Integer number, ValueType type)
    {
        FLayout.Keys.push_back({ident, std::string_view(), number, type});
    }

    TdxBarDeferredLayout& FLayout;
};

// Integers are DWORD values in the registry (text where text already stands), text elsewhere.
template <typename Out>
void WriteInteger(Out& out, Integer kind, std::string_view key, Integer value)
{
    // Settled at compile time, because a DeferredSectionOut has no File() to ask. A registry kind
    // whose store is not a TRegistryIniFile falls through to the plain call below.
    if constexpr (std::is_same_v<Out, TIniSectionWriter>)
        if (IsRegistry(kind))
            if (auto* registry = dynamic_cast<TRegistryIniFile*>(out.File())) {
                registry->RegIniFile().WriteTypedInteger(out.Section(), AnsiString(key), value);
                return;
            }
    out.WriteInteger(key, value);
}

void WriteInteger(TCustomIniFile* store, Integer kind, const AnsiString& section, std::string_view key, Integer value)
{
    TIniSectionWriter out(store, section);
    WriteInteger(out, kind, key, value);
}

// Hex text, or binary data in a registry store.
template <typename Out>
void WriteBinary(Out& out, bool registryStore, std::string_view key, std::string_view bytes)
{
    // A recorded layout is INI text, so it takes this branch whatever registryStore says. The if
    // constexpr further down only keeps File() from being compiled for the recording writer.
    if (!std::is_same_v<Out, TIniSectionWriter> || !registryStore) {
        // Hex text, two upper-case digits a byte; written here without a stream for the many
        // one-byte sets a layout holds.
        AnsiString text;
        text.reserve(bytes.size() * 2);
        for (char c : bytes) {
            // The cast keeps the index between 0 and 15 for bytes from 128 up, which a signed char
            // would make negative: 0xA7 gives "A7".
            text += kHexDigits[static_cast<unsigned char>(c) >> 4];
            text += kHexDigits[static_cast<unsigned char>(c) & 15];
        }
        out.WriteString(key, text);
        return;
    }
    if constexpr (std::is_same_v<Out, TIniSectionWriter>) {
        TMemoryStream stream;
        if (!bytes.empty())
            stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
        stream.SetPosition(0);
        out.File()->WriteBinaryStream(out.Section(), AnsiString(key), stream);
    }
}

// A set of up to eight flags: one byte.
template <typename Out>
void WriteMask(Out& out, bool registryStore, std::string_view key, UInt64 mask)
{
    if constexpr (std::is_same_v<Out, DeferredSectionOut>) {
        out.WriteByte(key, static_cast<unsigned char>(mask));
        return;
    }
    const char byte = char(mask);
    WriteBinary(out, registryStore, key, std::string_view(&byte, 1));
}

// False when the value is missing (or, in the registry, of another type).
bool ReadBinary(TCustomIniFile* store, const AnsiString& section, const AnsiString& key, std::string& bytes)
{
    TMemoryStream stream;
    Integer count = 0;
    try {
        count = store->ReadBinaryStream(section, key, stream);
    } catch (const EIniFileException&) {
        return false;  // text that is no hex leaves the value as it is, like a value of another type
    }
    // A value of no bytes counts as missing, so after a true result callers may read bytes[0].
    if (count <= 0)
        return false;
    bytes.assign(static_cast<const char*>(stream.Memory()), std::size_t(count));
    return true;
}

// The INI store a load reads, with its section names once they have been listed: a layout whose
// bars each lack their first link section would otherwise have the whole file listed again for
// each bar. A load only reads, so the list stays true for its length.
struct TdxBarLoadSections
{
    TCustomIniFile* Store = nullptr;
    // Empty until ListedSections first needs it: a load that finds the sections it asks for does
    // not list the file.
    std::optional<TStringList> Names;
};
TdxBarLoadSections* gLoadSections = nullptr;

// Keeps the section list of store for the scope of the outermost load.
class TdxBarLoadSectionsScope
{
public:
    explicit TdxBarLoadSectionsScope(TCustomIniFile* store)
    {
        // A nested load leaves the outer list in place. If it reads the same store it shares the
        // list; if it reads another, ListedSections sees that the stores differ and reads the
        // names itself.
        if (gLoadSections != nullptr)
            return;
        FSections.Store = store;
        gLoadSections = &FSections;
    }
    ~TdxBarLoadSectionsScope()
    {
        if (gLoadSections == &FSections)
            gLoadSections = nullptr;
    }
    // gLoadSections points at the member FSections, so a copy would not be the object the pointer
    // and the destructor's test refer to.
    TdxBarLoadSectionsScope(const TdxBarLoadSectionsScope&) = delete;
    TdxBarLoadSectionsScope& operator=(const TdxBarLoadSectionsScope&) = delete;

private:
    TdxBarLoadSections FSections;
};

// The names of the INI store's sections: the load's list when a load of this store runs, or names
// filled now.
TStrings& ListedSections(TCustomIniFile* store, TStringList& names)
{
    if (gLoadSections == nullptr || gLoadSections->Store != store) {
        store->ReadSections(names);
        return names;
    }
    if (!gLoadSections->Names) {
        gLoadSections->Names.emplace();
        store->ReadSections(*gLoadSections->Names);
    }
    return *gLoadSections->Names;
}

// The numbers of the sections named parent + stem + a number that the store holds, in order: the
// sub-keys of parent in the registry, the sections of that name in INI text.
std::vector<Integer> StoredSectionNumbers(TCustomIniFile* store, const AnsiString& parent,
                                          std::string_view stem)
{
    TStringList keyNames;
    TStrings* names = &keyNames;
    // In the registry the names come without their parent, so the stem alone is the prefix; INI
    // names are whole, and the parent is put in front below.
    AnsiString prefix(stem);
    if (auto* registry = dynamic_cast<TRegistryIniFile*>(store)) {
        TRegistry keys(KEY_READ);
        keys.SetRootKey(registry->RegIniFile().RootKey());
        if (keys.OpenKeyReadOnly(parent.ends_with('\\') ? parent.substr(0, parent.size() - 1) : parent))
            keys.GetKeyNames(keyNames);
    } else {
        names = &ListedSections(store, keyNames);
        prefix = parent + prefix;
    }
    std::vector<Integer> numbers;
    for (Integer i = 0; i < names->Count(); ++i) {
        const AnsiString& name = names->Strings(i);
        Integer number = 0;
        // With the parent "Form.Mgr." and the stem "Bar", "Form.Mgr.Bar12" gives 12, while
        // "Form.Mgr.Bar" has no number and "Form.Mgr.Bar12.ItemLink0" fails the digit test. Digits
        // too large for an Integer make TryStrToInt fail, and the name is passed over.
        if (name.size() > prefix.size() &&
            SameText(std::string_view(name).substr(0, prefix.size()), prefix) &&
            std::all_of(name.begin() + Longint(prefix.size()), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; }) &&
            TryStrToInt(name.substr(prefix.size()), number))
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    // "Bar1" and "Bar01" both give 1, which is to be counted once.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// A stored count of bars, kept within limit and, when the last bar it names has no section,
// within the sections stored: a count the file does not back makes no more bars than it holds.
Integer ReadStoredBarCount(TCustomIniFile* store, const AnsiString& main, const AnsiString& base)
{
    const Integer count = std::clamp(ReadLayoutInteger(store, main, "BarCount", 0), 0, kMaxStoredBars);
    // One look for the last section is enough when it is there. With BarCount 9 and only Bar0 to
    // Bar2 stored, Bar8 is missing, the sections are listed and the result is 3.
    if (count == 0 || store->SectionExists(base + "Bar" + IntToStr(count - 1)))
        return count;
    return std::min(count, Integer(StoredSectionNumbers(store, base, "Bar").size()));
}

AnsiString BarSection(const AnsiString& base, Integer n)
{
    return base + "Bar" + IntToStr(n);
}

// Named by the item and not by its number, so a submenu finds its links again when the order of
// items has changed. Unnamed items would all share one section, so the callers leave them out.
AnsiString SubItemSection(const AnsiString& base, const TdxBarItem* item)
{
    return base + "SubItem_" + item->Name();
}

AnsiString LinkSection(const AnsiString& section, Integer kind, Integer k)
{
    // Built in one piece: a layout has a section per link.
    const AnsiString delimiter = BarLayoutDelimiter(kind);
    const AnsiString number = IntToStr(k);
    AnsiString name;
    // The 8 is the length of "ItemLink". For the section "Form.Mgr.Bar0" and k 3 the INI name is
    // "Form.Mgr.Bar0.ItemLink3"; in the registry the delimiter makes it a sub-key instead.
    name.reserve(section.size() + delimiter.size() + 8 + number.size());
    name.append(section).append(delimiter).append("ItemLink").append(number);
    return name;
}

// Decides on both save and load whether the position, view levels and visibility keys belong to a
// link, so the two sides agree.
bool IsBarLinks(TdxBarItemLinks* links)
{
    return links->GetLinksOwner() != nullptr && dynamic_cast<TdxBar*>(links->GetLinksOwner()->GetLinksOwnerObject());
}

bool KeepsUsageData(TdxBarItemLinks* links)
{
    TdxBarManager* manager = links->GetBarManager();
    return manager != nullptr && manager->UsesRecentItems() && links->UsesRecentItems();
}

// Checks a stored number before it is cast to an enumeration whose values run from 0 to last.
template <typename E>
bool InRange(Integer value, E last)
{
    return value >= 0 && value <= Integer(last);
}

// Writes the links of one collection. What depends on the collection and the store alone is
// settled once for all its links: a layout holds thousands of them.
class LinksLayoutWriter
{
public:
    // FDeferred is set from FMostRecentlyUsed and FRegistryStore, and members are initialised in
    // the order they are declared, so those two must stay declared above it. The section name is
    // kept as a reference and must outlive the writer.
    LinksLayoutWriter(TdxBarItemLinks* links, TCustomIniFile* store, const AnsiString& linksSection, Integer kind)
        : FStore(store), FLinksSection(linksSection), FKind(kind),
          FRegistryStore(dynamic_cast<TRegistryIniFile*>(store) != nullptr), FBarLinks(IsBarLinks(links)),
          FUsageData(KeepsUsageData(links)),
          FMostRecentlyUsed(links->GetBarManager() != nullptr && links->GetBarManager()->IsSavingDefaultLayout()),
          FDeferred(FMostRecentlyUsed && !FRegistryStore ? links->GetBarManager()->DeferredDefaultLayout(store)
                                                         : nullptr)
    {
        // Taken once for the collection; WriteKeys then looks each link up in it.
        if (FUsageData)
            FRecentPlaces = links->RecentPlaces();
        if (FDeferred != nullptr)
            FDeferredName = FDeferred->AddName(linksSection, kind);
    }

    void Write(TdxBarItemLink* link, Integer k);
    // The count of links written, on the collection's section.
    void WriteCount(Integer count);

private:
    // The link's keys, its item's name first.
    template <typename Out>
    void WriteKeys(Out& out, TdxBarItemLink* link) const;

    TCustomIniFile* FStore;
    const AnsiString& FLinksSection;
    Integer FKind;
    bool FRegistryStore;
    bool FBarLinks;          // position, view levels and visibility are written
    bool FUsageData;         // use count and recent index are written
    bool FMostRecentlyUsed;  // the default layout keeps each link's flag too
    std::vector<std::pair<const TdxBarItemLink*, Integer>> FRecentPlaces;  // with usage data
    TdxBarDeferredLayout* FDeferred;  // the default layout's records, while it is saved
    std::uint32_t FDeferredName = 0;  // the collection's section there
};

// k numbers the section and is not the link's place in the collection: SaveLinksLayout leaves no
// gaps when it skips links.
void LinksLayoutWriter::Write(TdxBarItemLink* link, Integer k)
{
    if (FDeferred != nullptr) {
        DeferredSectionOut out(*FDeferred, FDeferredName, k);
        WriteKeys(out, link);
        return;
    }
    // A link's section is new to the store (the save erased the old layout first), so its keys go
    // in without a look-up each.
    TIniSectionWriter out(FStore, LinkSection(FLinksSection, FKind, k));
    WriteKeys(out, link);
}

void LinksLayoutWriter::WriteCount(Integer count)
{
    if (FDeferred != nullptr) {
        // -1 stands for the collection's own section, with no link number to append.
        DeferredSectionOut out(*FDeferred, FDeferredName, -1);
        out.WriteInteger("ItemLinkCount", count);
        return;
    }
    WriteInteger(FStore, FKind, FLinksSection, "ItemLinkCount", count);
}

template <typename Out>
void LinksLayoutWriter::WriteKeys(Out& out, TdxBarItemLink* link) const
{
    out.WriteString("ItemName", link->GetItem()->Name());
    out.WriteBool("BeginGroup", link->GetBeginGroupValue());
    // The mask is written for each link, the values only for the flags in it; LoadLinkLayout reads
    // the mask first and then asks only for those values.
    const TdxBarUserDefines defines = link->GetUserDefine();
    WriteMask(out, FRegistryStore, "UserDefine", defines.Mask());
    if (defines.Contains(udCaption))
        out.WriteString("UserCaption", link->GetUserCaption());
    if (defines.Contains(udPaintStyle))
        WriteInteger(out, FKind, "UserPaintStyle", Integer(link->GetUserPaintStyle()));
    if (defines.Contains(udWidth))
        WriteInteger(out, FKind, "UserWidth", link->GetUserWidth());
    if (defines.Contains(udGlyph)) {
        // Stored in INI text as well: a user's glyph is not lost with the file store.
        TMemoryStream stream;
        link->GetUserGlyph()->SaveToStream(&stream);
        WriteBinary(out, FRegistryStore, "UserGlyph",
                    std::string_view(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size())));
    }
    if (FBarLinks) {
        WriteInteger(out, FKind, "Position", Integer(link->GetPosition()));
        WriteMask(out, FRegistryStore, "ViewLevels", link->GetViewLevels().Mask());
        out.WriteBool("Visible", link->GetVisible());
    }
    if (FUsageData) {
        WriteInteger(out, FKind, "UseCount", link->UseCount);
        WriteInteger(out, FKind, "RecentIndex", TdxBarItemLinks::RecentPlaceIn(FRecentPlaces, link));
    }
    // Read back by LoadLinksRecentData when the usage data is reset; a layout saved for the user
    // has no such key.
    if (FMostRecentlyUsed)
        out.WriteBool("MostRecentlyUsed", link->GetMostRecentlyUsed());
}

// Reads the link stored on section, which names its item, into link; false when the link was
// freed (an unknown item, or an item the collection does not take).
bool LoadLinkLayout(TdxBarItemLink* link, TCustomIniFile* store, const AnsiString& section,
                    const AnsiString& name)
{
    TdxBarItemLinks* links = link->GetLinks();
    TdxBarManager* manager = links->GetBarManager();
    TdxBarItem* item = manager->FindItemByName(name);
    // SetItem can throw or leave the link without the item, and either way placed ends up false.
    // The link is then deleted here, so the caller must not touch it after a false result.
    bool placed = false;
    if (item != nullptr) {
        try {
            link->SetItem(item);
            placed = link->GetItem() == item;
        } catch (const Exception&) {
            placed = false;
        }
    }
    if (!placed) {
        delete link;
        return false;
    }
    link->SetBeginGroup(ReadLayoutBool(store, section, "BeginGroup", false));
    std::string bytes;
    // Only the low four bits are taken, so a byte such as 0xF3 gives the mask 0x03. A missing
    // value leaves the flags the link already has.
    if (ReadBinary(store, section, "UserDefine", bytes))
        link->SetUserDefine(TdxBarUserDefines::FromMask(static_cast<unsigned char>(bytes[0]) & 0x0Fu));
    const TdxBarUserDefines defines = link->GetUserDefine();
    if (defines.Contains(udCaption))
        link->SetUserCaption(ReadLayoutString(store, section, "UserCaption", ""));
    if (defines.Contains(udPaintStyle))
        if (const Integer style = ReadLayoutInteger(store, section, "UserPaintStyle", 0);
            InRange(style, psCaptionGlyph))
            link->SetUserPaintStyle(TdxBarPaintStyle(style));
    if (defines.Contains(udWidth))
        link->SetUserWidth(ReadLayoutInteger(store, section, "UserWidth", 0));
    if (defines.Contains(udGlyph) && ReadBinary(store, section, "UserGlyph", bytes)) {
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
        stream.SetPosition(0);
        try {
            link->GetUserGlyph()->LoadFromStream(&stream);
        } catch (const Exception&) {
            link->GetUserGlyph()->Assign(nullptr);  // a damaged picture leaves no glyph, not the old one
        }
    }
    if (IsBarLinks(links)) {
        if (const Integer position = ReadLayoutInteger(store, section, "Position", 0);
            InRange(position, ipContinuesRow))
            link->SetPosition(TdxBarItemPosition(position));
        if (ReadBinary(store, section, "ViewLevels", bytes))
            link->SetViewLevels(TdxBarItemViewLevels::FromMask(static_cast<unsigned char>(bytes[0]) & 0x0Fu));
        // The Loaded fields only hold what was read; LoadLinksLayout calls ApplyLoadedRecentData
        // once the links are in.
        link->LoadedVisible = ReadLayoutBool(store, section, "Visible", true);
    }
    if (KeepsUsageData(links)) {
        // A negative count is raised to 0, and a missing recent index reads as -1.
        link->LoadedUseCount = std::max(ReadLayoutInteger(store, section, "UseCount", 0), 0);
        link->LoadedRecentIndex = ReadLayoutInteger(store, section, "RecentIndex", -1);
    }
    return true;
}

// A link kept through a load because its command is newer than the layout.
struct KeptLink
{
    TdxBarItemLink* Link;
    // False only for a link that stood first. Predecessor can be empty although this is true, when
    // the link before had no item; LoadLinksLayout moves the first kind to the front and leaves
    // the second where it is.
    bool HasPredecessor;
    AnsiString Predecessor;
};

// Follows a dotted path one owner at a time: "Frame1.Dock2" finds Frame1 in root and then Dock2 in
// Frame1. A name that is not found ends the walk with null, and a component of another class gives
// null through the dynamic_cast.
TdxBarDockControl* FindNestedDockControl(TComponent* root, std::string_view path)
{
    TComponent* found = root;
    while (found != nullptr && !path.empty()) {
        const std::size_t dot = path.find('.');
        found = found->FindComponent(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return dynamic_cast<TdxBarDockControl*>(found);
}

// A path without a dot is a name in the manager's own owner. Otherwise the first part names a
// global component, so "Form2.Frame1.Dock2" finds Form2 and then follows "Frame1.Dock2" inside it.
// A leading dot or an unknown name gives null, and LoadBarLayout then leaves the bar's dock as it
// is.
TdxBarDockControl* ResolveDockControl(TdxBarManager* manager, const AnsiString& path)
{
    const std::size_t dot = path.find('.');
    if (dot == AnsiString::npos)
        return manager->Owner() != nullptr ? FindNestedDockControl(manager->Owner(), path) : nullptr;
    if (dot == 0)
        return nullptr;
    TComponent* global = FindGlobalComponent(std::string_view(path).substr(0, dot));
    return global != nullptr ? FindNestedDockControl(global, std::string_view(path).substr(dot + 1)) : nullptr;
}

// Writes the form that ResolveDockControl reads: the bare name for a dock of the manager's own
// owner, which does not depend on what that owner is called, and the full path otherwise.
AnsiString DockControlPath(TdxBarManager* manager, const TComponent* dock)
{
    if (dock->Owner() == manager->Owner())
        return dock->Name();
    return BarLayoutComponentPath(dock);
}

// "Bar0" and "Bar12" are the manager's, "Bar" and "BarStyles" are not, so other keys that merely
// begin alike are left in place.
bool IsManagerSubKey(const AnsiString& name)
{
    if (name.starts_with("SubItem_") || SameText(name, "Items"))
        return true;
    if (name.size() <= 3 || name.compare(0, 3, "Bar") != 0)
        return false;
    return std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Must name each key that SaveToIniFile writes through writeMain. In the registry these values lie
// directly under the base, so a key left out here would survive a save that does not write it
// again, as can be the case for the first two, which are written only when recent items are used.
constexpr const char* kManagerKeys[] = {"MenusShowRecentItemsFirst", "ShowFullMenusAfterDelay", "LargeIcons",
                                        "MenuAnimations", "ShowHint", "ShowShortCutInHint", "BarCount"};

// Step one of a save: this manager's old layout goes, nothing else. In INI text that is every
// section beginning with the base; in the registry the manager's own values and sub-keys below
// the base, so that other values kept under the same key survive.
void EraseStoredLayout(TCustomIniFile* store, const AnsiString& base, Integer kind)
{
    if (IsRegistry(kind)) {
        TStringList sections;
        store->ReadSections(sections);
        for (Integer i = 0; i < sections.Count(); ++i)
            if (IsManagerSubKey(sections.Strings(i)))
                store->EraseSection(sections.Strings(i));
        for (const char* key : kManagerKeys)
            store->DeleteKey(base, key);
        return;
    }
    // The base ends with its delimiter, so "Form.Mgr." does not match the sections of a manager
    // "Form.Mgr2".
    auto ours = [&base](const AnsiString& name) { return name.starts_with(base); };
    if (auto* memory = dynamic_cast<TMemIniFile*>(store)) {
        memory->EraseSections(ours);
        return;
    }
    // The names are listed before anything is erased, so the erasing does not disturb the walk.
    TStringList sections;
    store->ReadSections(sections);
    for (Integer i = 0; i < sections.Count(); ++i)
        if (ours(sections.Strings(i)))
            store->EraseSection(sections.Strings(i));
}

} // namespace

AnsiString BarLayoutDelimiter(Integer kind)
{
    return IsRegistry(kind) ? "\\" : ".";
}

// Turns "Software\App" into "\Software\App\". The closing backslash lets names such as "Bar0" be
// appended directly. An empty path stays empty, which the callers take as nothing to load or save.
AnsiString NormalizeBarLayoutRegistryPath(const AnsiString& path)
{
    if (path.empty())
        return path;
    AnsiString result = path;
    if (result.front() != '\\')
        result.insert(result.begin(), '\\');
    if (result.back() != '\\')
        result += '\\';
    return result;
}

// Puts the names of the owners in front, outermost first, and skips unnamed ones: a manager Mgr on
// Form1 gives "Form1.Mgr".
AnsiString BarLayoutComponentPath(const TComponent* component)
{
    AnsiString path = component->Name();
    for (const TComponent* owner = component->Owner(); owner != nullptr; owner = owner->Owner())
        if (!owner->Name().empty())
            path = owner->Name() + "." + path;
    return path;
}

// --- Link collections -----------------------------------------------------------------------------

void SaveLinksLayout(TdxBarItemLinks* links, TCustomIniFile* store, const AnsiString& section, Integer kind)
{
    LinksLayoutWriter writer(links, store, section, kind);
    Integer written = 0;
    for (Integer i = 0; i < links->Count(); ++i) {
        TdxBarItemLink* link = links->GetLink(i);
        // A load finds items by name, so links without a named item could not be restored, and
        // links that came from merging are not the collection's own. If the second of three links
        // is skipped, the sections are ItemLink0 and ItemLink1 and the count is 2.
        if (link->GetItem() == nullptr || link->GetItem()->Name().empty() || link->CreatedFromMergingWith != nullptr)
            continue;
        writer.Write(link, written++);
    }
    writer.WriteCount(written);
}

// Replaces the collection's links by the stored ones. Links to items the layout does not know are
// set aside first, the stored links are inserted before them, and then each kept link is moved
// behind the item it followed before the load. The update lock is released on both ways out, and
// ApplyLoadedRecentData runs on both as well.
void LoadLinksLayout(TdxBarItemLinks* links, TCustomIniFile* store, const AnsiString& section, Integer kind)
{
    TdxBarManager* manager = links->GetBarManager();
    links->BeginUpdate();
    try {
        std::vector<KeptLink> kept;
        if (manager->HasMissingItems()) {
            // Walked from the end, so deleting a link does not shift those still to come, and the
            // link at i - 1 is still there to be named as predecessor.
            for (Integer i = links->Count() - 1; i >= 0; --i) {
                TdxBarItemLink* link = links->GetLink(i);
                if (link->GetItem() == nullptr || !manager->IsMissingFromLoadedLayout(link->GetItem())) {
                    delete link;
                    continue;
                }
                // With this set, SaveLinksLayout would skip the link; from here on it counts as
                // the collection's own.
                link->CreatedFromMergingWith = nullptr;
                KeptLink entry{link, i > 0, AnsiString()};
                if (i > 0 && links->GetLink(i - 1)->GetItem() != nullptr)
                    entry.Predecessor = links->GetLink(i - 1)->GetItem()->Name();
                kept.push_back(entry);
            }
            // Placed in design order, so that a run of new commands keeps its own order.
            std::reverse(kept.begin(), kept.end());
        } else {
            links->Clear();
        }
        const Integer count =
            std::clamp(ReadLayoutInteger(store, section, "ItemLinkCount", 0), 0, kMaxStoredLinks);
        Integer placed = 0;
        // Inserts at placed, so the stored links fill the front and the kept ones are pushed
        // behind them. When LoadLinkLayout returns false it has deleted the new link, and placed
        // stays for the next one.
        auto load = [&](const AnsiString& linkSection, const AnsiString& name) {
            if (LoadLinkLayout(static_cast<TdxBarItemLink*>(links->Insert(placed)), store, linkSection, name))
                ++placed;
        };
        // Each link has its own section, which names its item. The sections are read in turn while
        // they are there; at the first one missing, the stored ones are listed instead, so that a
        // count the file does not back costs one listing, not a look for each link it claims.
        for (Integer k = 0; k < count; ++k) {
            const AnsiString linkSection = LinkSection(section, kind, k);
            const AnsiString name = ReadLayoutString(store, linkSection, "ItemName", "");
            if (name.empty()) {
                // With a count of 100 and sections 0, 1 and 5 stored, the loop stops at k = 2; the
                // listing gives 0, 1 and 5, of which only 5 lies above k and below the count and
                // is loaded.
                for (Integer n : StoredSectionNumbers(store, section + BarLayoutDelimiter(kind), "ItemLink"))
                    if (n > k && n < count) {
                        const AnsiString stored = LinkSection(section, kind, n);
                        if (const AnsiString item = ReadLayoutString(store, stored, "ItemName", "");
                            !item.empty())
                            load(stored, item);
                    }
                break;
            }
            load(linkSection, name);
        }
        for (const KeptLink& entry : kept) {
            // Looked up anew for each entry, as earlier moves have shifted the places.
            const Integer from = links->IndexOf(entry.Link);
            if (!entry.HasPredecessor) {
                links->MoveLink(from, 0);
                continue;
            }
            const Integer after = links->IndexOfItemName(entry.Predecessor);
            // The target is counted with the link taken out: from place 6 to behind a predecessor
            // at 2 it is 3; from 1 to behind one at 4 it is 4, since the predecessor then drops to
            // 3. When the predecessor is not in the collection, the link stays where it is.
            if (after >= 0 && !entry.Predecessor.empty())
                links->MoveLink(from, after < from ? after + 1 : after);
        }
        links->RebuildLists();
    } catch (...) {
        // The links read before the failure still get this step, and the lock must be released
        // before the exception goes on.
        links->ApplyLoadedRecentData(true);
        links->EndUpdate();
        throw;
    }
    links->ApplyLoadedRecentData(true);
    links->EndUpdate();
}

// Restores the recent flags by place: section k goes to link k, without comparing item names. The
// count is cut to the links there are, so a stored 5 with 3 links reads sections 0 to 2. A missing
// flag reads as true.
void LoadLinksRecentData(TdxBarItemLinks* links, TCustomIniFile* store, const AnsiString& section)
{
    const Integer count =
        std::clamp(ReadLayoutInteger(store, section, "ItemLinkCount", 0), 0, links->Count());
    // The "." fits INI text only: ResetUsageData calls down to here with the default layout, which
    // is such a store.
    for (Integer k = 0; k < count; ++k)
        links->GetLink(k)->SetMostRecentlyUsed(
            ReadLayoutBool(store, section + ".ItemLink" + IntToStr(k), "MostRecentlyUsed", true));
    links->ApplyLoadedRecentData(false);
    links->RebuildLists();
}

// --- Bars --------------------------------------------------------------------------------------

namespace {

// The bar's own keys.
template <typename Out>
void WriteBarKeys(Out& out, TdxBar* bar, Integer kind)
{
    TdxBarManager* manager = bar->GetBarManager();
    out.WriteString("Caption", bar->GetCaption());
    // Written only when there is a dock; a load that finds no path leaves the bar's dock as it is.
    if (TdxDockControl* dock = bar->GetDockControl())
        out.WriteString("DockControl", DockControlPath(manager, dock));
    if (TdxBarDockControl* docked = bar->GetDockedDockControl())
        out.WriteString("DockedDockControl", DockControlPath(manager, docked));
    WriteInteger(out, kind, "DockedDockingStyle", Integer(bar->GetDockedDockingStyle()));
    WriteInteger(out, kind, "DockedLeft", bar->GetDockedLeft());
    WriteInteger(out, kind, "DockedTop", bar->GetDockedTop());
    WriteInteger(out, kind, "DockingStyle", Integer(bar->GetDockingStyle()));
    WriteInteger(out, kind, "FloatClientHeight", bar->GetFloatClientHeight());
    WriteInteger(out, kind, "FloatClientWidth", bar->GetFloatClientWidth());
    WriteInteger(out, kind, "FloatLeft", bar->GetFloatLeft());
    WriteInteger(out, kind, "FloatTop", bar->GetFloatTop());
    out.WriteBool("OneOnRow", bar->GetOneOnRow());
    WriteInteger(out, kind, "Row", bar->GetRow());
    const TdxBarMergeData* merge = bar->GetMergeData();
    // A merged bar is stored with the visibility it had before merging, because LoadBarLayout
    // clears MergedWith and starts from the unmerged state.
    out.WriteBool("Visible", merge->MergedWith != nullptr ? merge->VisibleBeforeMerging : bar->GetVisible());
}

} // namespace

// n becomes part of the section name, and LoadBarLayout must be given the same n to find it. The
// bar's own keys and its link count share that section; in a recorded layout they are two records
// of the same name.
void SaveBarLayout(TdxBar* bar, TCustomIniFile* store, const AnsiString& base, Integer kind, Integer n)
{
    const AnsiString section = BarSection(base, n);
    TdxBarManager* manager = bar->GetBarManager();
    if (TdxBarDeferredLayout* deferred = manager != nullptr ? manager->DeferredDefaultLayout(store) : nullptr) {
        DeferredSectionOut out(*deferred, deferred->AddName(section, kind), -1);
        WriteBarKeys(out, bar, kind);
    } else {
        TIniSectionWriter out(store, section);
        WriteBarKeys(out, bar, kind);
    }
    SaveLinksLayout(bar->GetItemLinks(), store, section, kind);
}

// Loads the links first and then the bar's own properties. A missing key leaves its property as it
// was, except that Visible then reads as false. The docked place and the float bounds are set
// before the current dock control and docking style.
void LoadBarLayout(TdxBar* bar, TCustomIniFile* store, const AnsiString& base, Integer kind, Integer n)
{
    const AnsiString section = BarSection(base, n);
    TdxBarManager* manager = bar->GetBarManager();
    LoadLinksLayout(bar->GetItemLinks(), store, section, kind);
    // LoadLinksLayout stands outside this try: its failures end the whole load, while one in the
    // bar's own properties costs only the rest of this bar.
    try {
        bar->SetCaption(ReadLayoutString(store, section, "Caption", bar->GetCaption()));
        if (const AnsiString path = ReadLayoutString(store, section, "DockedDockControl", ""); !path.empty())
            if (TdxBarDockControl* docked = ResolveDockControl(manager, path))
                bar->SetDockedDockControl(docked);
        if (const Integer style =
                ReadLayoutInteger(store, section, "DockedDockingStyle", bar->GetDockedDockingStyle());
            InRange(style, dsBottom))
            bar->SetDockedDockingStyle(TdxBarDockingStyle(style));
        bar->SetDockedLeft(ReadLayoutInteger(store, section, "DockedLeft", bar->GetDockedLeft()));
        bar->SetDockedTop(ReadLayoutInteger(store, section, "DockedTop", bar->GetDockedTop()));
        bar->SetOneOnRow(ReadLayoutBool(store, section, "OneOnRow", bar->GetOneOnRow()));
        bar->SetFloatLeft(ReadLayoutInteger(store, section, "FloatLeft", bar->GetFloatLeft()));
        bar->SetFloatTop(ReadLayoutInteger(store, section, "FloatTop", bar->GetFloatTop()));
        bar->SetFloatClientWidth(
            ReadLayoutInteger(store, section, "FloatClientWidth", bar->GetFloatClientWidth()));
        bar->SetFloatClientHeight(
            ReadLayoutInteger(store, section, "FloatClientHeight", bar->GetFloatClientHeight()));
        if (const AnsiString path = ReadLayoutString(store, section, "DockControl", ""); !path.empty())
            if (TdxBarDockControl* dock = ResolveDockControl(manager, path))
                bar->SetDockControl(dock);
        if (const Integer style = ReadLayoutInteger(store, section, "DockingStyle", bar->GetDockingStyle());
            InRange(style, dsBottom))
            bar->SetDockingStyle(TdxBarDockingStyle(style));
        bar->SetRow(ReadLayoutInteger(store, section, "Row", bar->GetRow()));
        bar->SetVisible(ReadLayoutBool(store, section, "Visible", false));
        bar->GetMergeData()->MergedWith = nullptr;  // merging is done again afterwards
    } catch (const Exception&) {
        // LoadFromIniFile hides the existing bars before loading them; shown again, a bar loaded
        // only in part stays within the user's reach.
        bar->SetVisible(true);
    }
}

void LoadBarRecentData(TdxBar* bar, TCustomIniFile* store, const AnsiString& base, Integer n)
{
    LoadLinksRecentData(bar->GetItemLinks(), store, BarSection(base, n));
}

// --- Items -------------------------------------------------------------------------------------

void SaveItemLayout(TdxBarItem* item, TCustomIniFile* store, const AnsiString& base, Integer kind)
{
    if (TdxBarItemLinks* links = item->GetChildLinks(); links != nullptr && !item->Name().empty())
        SaveLinksLayout(links, store, SubItemSection(base, item), kind);
}

void LoadItemLinksLayout(TdxBarItem* item, TCustomIniFile* store, const AnsiString& base, Integer kind)
{
    TdxBarItemLinks* links = item->GetChildLinks();
    if (links == nullptr || item->Name().empty())
        return;
    const AnsiString section = SubItemSection(base, item);
    // The fallback -1 tells a missing section from an empty one: a stored 0 clears the submenu, a
    // missing count leaves its present links.
    if (ReadLayoutInteger(store, section, "ItemLinkCount", -1) >= 0)
        LoadLinksLayout(links, store, section, kind);
}

void LoadItemRecentData(TdxBarItem* item, TCustomIniFile* store, const AnsiString& base)
{
    if (TdxBarItemLinks* links = item->GetChildLinks(); links != nullptr && !item->Name().empty())
        LoadLinksRecentData(links, store, SubItemSection(base, item));
}

// --- The manager's side ------------------------------------------------------------------------

AnsiString TdxBarManager::GetLayoutBase() const
{
    return BarLayoutComponentPath(this) + ".";
}

bool TdxBarManager::IsMissingFromLoadedLayout(const TdxBarItem* item) const
{
    // Without a stored item list FMissingItems is null and no item counts as missing, so a load
    // then keeps no links for new commands.
    return FMissingItems != nullptr && FMissingItems->contains(item);
}

// The erase must come first: the section writers add link keys without looking for old ones, and
// link sections beyond the new count would otherwise stay. With the default layout as store the
// later steps only add records, while the erase acts on the in-memory file at once.
void TdxBarManager::SaveToIniFile(TCustomIniFile* store, const AnsiString& base, Integer kind)
{
    EraseStoredLayout(store, base, kind);
    // The registry keeps the main values directly under the base; INI text has a section "Main"
    // for them.
    const AnsiString main = IsRegistry(kind) ? base : base + "Main";
    TdxBarDeferredLayout* deferred = DeferredDefaultLayout(store);
    Integer barCount = 0;
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        if (!FBars->GetBar(i)->IsCreatedByMerging())
            ++barCount;
    // Generic over the writer, so the recorded and the direct form of the main section have the
    // same keys.
    const auto writeMain = [&](auto& out) {
        if (UsesRecentItems()) {
            out.WriteBool("MenusShowRecentItemsFirst", FMenusShowRecentItemsFirst);
            out.WriteBool("ShowFullMenusAfterDelay", FShowFullMenusAfterDelay);
        }
        out.WriteBool("LargeIcons", FImageOptions->GetLargeIcons());
        WriteInteger(out, kind, "MenuAnimations", Integer(FMenuAnimations));
        out.WriteBool("ShowHint", FShowHint);
        out.WriteBool("ShowShortCutInHint", FShowShortCutInHint);
        WriteInteger(out, kind, "BarCount", barCount);
    };
    // This list lets a later load tell a new command from one the user took away: an item named
    // here but without a stored link was removed from its menu, an item not named is new and keeps
    // its links.
    const AnsiString items = base + "Items";
    if (deferred != nullptr) {
        {
            DeferredSectionOut out(*deferred, deferred->AddName(main, kind), -1);
            writeMain(out);
        }
        // Written by the file's own calls: items of different owners may share a name.
        DeferredSectionOut out(*deferred, deferred->AddName(items, kind), -1, true);
        out.WriteInteger("ItemCount", GetItemCount());
        for (Integer i = 0; i < GetItemCount(); ++i)
            if (!GetItem(i)->Name().empty())
                out.WriteNamedBool(GetItem(i)->Name(), true);
    } else {
        TIniSectionWriter out(store, main);
        writeMain(out);
        WriteInteger(store, kind, items, "ItemCount", GetItemCount());
        for (Integer i = 0; i < GetItemCount(); ++i)
            if (!GetItem(i)->Name().empty())
                store->WriteBool(items, GetItem(i)->Name(), true);
    }
    // A bar made by merging keeps its position number unused, so the others keep theirs.
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        if (!FBars->GetBar(i)->IsCreatedByMerging())
            SaveBarLayout(FBars->GetBar(i), store, base, kind, i);
    for (Integer i = 0; i < GetItemCount(); ++i)
        SaveItemLayout(GetItem(i), store, base, kind);
    // The handlers see the layout whole.
    if (FAfterSaveHandlers.Count() > 0 && deferred != nullptr)
        GetDefaultLayout();
    TdxBarLayoutEventArgs args{store, base, kind, BarLayoutDelimiter(kind)};
    FAfterSaveHandlers.CallHandlers(this, &args);
}

// The item list is read before any links, because LoadLinksLayout asks which items are missing
// from the layout. finish drops the temporary state on both ways out, and the after-load handlers
// run only when the load succeeded, after this load's update lock is released.
void TdxBarManager::LoadFromIniFile(TCustomIniFile* store, const AnsiString& base, Integer kind)
{
    const TdxBarLoadSectionsScope sections(store);
    BeginUpdate();
    // Link names are looked up once per link: an index instead of a walk over the items.
    const bool ownIndex = FItemsByName == nullptr;
    if (ownIndex) {
        // Filled from the last item to the first, so of two items with the same name the first one
        // wins. The keys are in upper case, so names that differ only in case meet in one entry.
        FItemsByName = std::make_unique<std::unordered_map<AnsiString, TdxBarItem*>>();
        for (Integer i = GetItemCount() - 1; i >= 0; --i)
            (*FItemsByName)[AnsiUpperCase(GetItem(i)->Name())] = GetItem(i);
    }
    auto finish = [&] {
        FMissingItems.reset();
        if (ownIndex)
            FItemsByName.reset();
        EndUpdate();
    };
    try {
        const AnsiString main = IsRegistry(kind) ? base : base + "Main";
        if (UsesRecentItems()) {
            SetMenusShowRecentItemsFirst(
                ReadLayoutBool(store, main, "MenusShowRecentItemsFirst", FMenusShowRecentItemsFirst));
            SetShowFullMenusAfterDelay(
                ReadLayoutBool(store, main, "ShowFullMenusAfterDelay", FShowFullMenusAfterDelay));
        }
        FImageOptions->SetLargeIcons(
            ReadLayoutBool(store, main, "LargeIcons", FImageOptions->GetLargeIcons()));
        if (const Integer animations = ReadLayoutInteger(store, main, "MenuAnimations", FMenuAnimations);
            InRange(animations, maFade))
            SetMenuAnimations(TdxBarMenuAnimations(animations));
        SetShowHint(ReadLayoutBool(store, main, "ShowHint", FShowHint));
        SetShowShortCutInHint(ReadLayoutBool(store, main, "ShowShortCutInHint", FShowShortCutInHint));
        const Integer barCount = ReadStoredBarCount(store, main, base);
        const AnsiString items = base + "Items";
        if (ReadLayoutInteger(store, items, "ItemCount", -1) >= 0) {
            TStringList stored;
            store->ReadSectionValues(items, stored);
            std::unordered_set<AnsiString> known;
            for (Integer i = 0; i < stored.Count(); ++i) {
                const AnsiString& line = stored.Strings(i);
                const std::size_t eq = line.find('=');
                // A line "btnOpen=1" enters BTNOPEN; one with the value 0, or with no number,
                // leaves its item unknown.
                if (eq != AnsiString::npos && StrToIntDef(line.substr(eq + 1), 0) != 0)
                    known.insert(AnsiUpperCase(line.substr(0, eq)));
            }
            FMissingItems = std::make_unique<std::unordered_set<const TdxBarItem*>>();
            // Unnamed items are not in the list a save writes, so they land here as well and their
            // links are kept.
            for (Integer i = 0; i < GetItemCount(); ++i)
                if (!known.contains(AnsiUpperCase(GetItem(i)->Name())))
                    FMissingItems->insert(GetItem(i));
        }
        // A count of 0, as from an empty store, leaves the bars as they are. With 3 stored and 5
        // present, bars 0 to 2 are hidden and loaded and the other two are untouched; with 2
        // present, the third is added.
        if (barCount > 0) {
            // Bars the layout does not know (added to the design later) keep their placement.
            for (Integer i = 0; i < std::min(barCount, FBars->GetCount()); ++i)
                FBars->GetBar(i)->SetVisible(false);
            for (Integer n = 0; n < barCount; ++n) {
                TdxBar* bar = n < FBars->GetCount() ? FBars->GetBar(n) : FBars->AddBar();
                LoadBarLayout(bar, store, base, kind, n);
            }
        }
        for (Integer i = 0; i < GetItemCount(); ++i)
            LoadItemLinksLayout(GetItem(i), store, base, kind);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    TdxBarLayoutEventArgs args{store, base, kind, BarLayoutDelimiter(kind)};
    FAfterLoadHandlers.CallHandlers(this, &args);
}

void TdxBarManager::LoadFromRegistry(const AnsiString& path)
{
    const AnsiString base = NormalizeBarLayoutRegistryPath(path);
    if (base.empty())
        return;
    TRegistryIniFile store(base);
    LoadFromIniFile(&store, base, kBarLayoutRegistryKind);
}

void TdxBarManager::SaveToRegistry(const AnsiString& path)
{
    const AnsiString base = NormalizeBarLayoutRegistryPath(path);
    if (base.empty())
        return;
    TRegistryIniFile store(base);
    SaveToIniFile(&store, base, kBarLayoutRegistryKind);
    store.UpdateFile();
}

void TdxBarManager::LoadFromIniFileName(const AnsiString& fileName)
{
    if (fileName.empty())
        return;
    TMemIniFile store(fileName);
    LoadFromIniFile(&store, GetLayoutBase(), kBarLayoutIniKind);
}

void TdxBarManager::SaveToIniFileName(const AnsiString& fileName)
{
    if (fileName.empty())
        return;
    // Reads the file that is there, so sections outside this manager's base are carried over; the
    // changes reach the disk only with UpdateFile below.
    TMemIniFile store(fileName);
    SaveToIniFile(&store, GetLayoutBase(), kBarLayoutIniKind);
    store.UpdateFile();
}

std::string_view TdxBarDeferredLayout::TextStore::Keep(std::string_view text)
{
    // Chunks of 4 KB and then twice as many as the last, up to 64 KB: a small manager keeps little.
    if (text.size() > FLeft) {
        // Gives 4096 bytes for the first chunk, then 8192 and so on, up to 65536 from the fifth
        // on. A text longer than that gets a chunk of its own size; what was left of the previous
        // chunk is given up.
        const std::size_t chunk = std::size_t(4096) << std::min<std::size_t>(FChunks.size(), 4);
        const std::size_t size = std::max(chunk, text.size());
        // Each chunk is a heap block of its own, so the views already handed out stay valid when
        // FChunks grows.
        FChunks.push_back(std::make_unique_for_overwrite<char[]>(size));
        FFree = FChunks.back().get();
        FLeft = size;
    }
    // Before the first chunk there may be no buffer at all, and memcpy must not be given a null
    // pointer even for zero bytes.
    if (!text.empty())
        std::memcpy(FFree, text.data(), text.size());
    const std::string_view kept(FFree, text.size());
    FFree += text.size();
    FLeft -= text.size();
    return kept;
}

// Sections refer to a name by its index, so the many links of a collection share one string; the
// kind is kept for the delimiter that LinkSection adds on writing.
std::uint32_t TdxBarDeferredLayout::AddName(const AnsiString& section, Integer kind)
{
    Names.emplace_back(section, kind);
    return std::uint32_t(Names.size() - 1);
}

namespace {

template <typename Out>
void WriteDeferredKeys(Out& out, const TdxBarDeferredLayout& layout, std::size_t first, std::size_t end)
{
    using ValueType = TdxBarDeferredLayout::ValueType;
    for (std::size_t i = first; i < end; ++i) {
        const TdxBarDeferredLayout::Key& key = layout.Keys[i];
        switch (key.Type) {
        case ValueType::String:
            out.WriteString(key.Ident, key.Text);
            break;
        case ValueType::Integer:
            out.WriteInteger(key.Ident, key.Number);
            break;
        case ValueType::Bool:
            out.WriteBool(key.Ident, key.Number != 0);
            break;
        case ValueType::Byte: {
            // High digit first: 0x2A gives "2A", the same text WriteBinary makes for one byte.
            const char hex[2] = {kHexDigits[(key.Number >> 4) & 15], kHexDigits[key.Number & 15]};
            out.WriteString(key.Ident, std::string_view(hex, 2));
            break;
        }
        }
    }
}

// A section writer that takes the file's own call for each key.
class GeneralSectionOut
{
public:
    // The section name is held by reference; WriteDeferredLayout passes one from layout.Names,
    // which lives longer than this object.
    GeneralSectionOut(TCustomIniFile* store, const AnsiString& section) : FStore(store), FSection(section) {}

    void WriteString(std::string_view ident, std::string_view value)
    {
        FStore->WriteString(FSection, AnsiString(ident), AnsiString(value));
    }
    void WriteInteger(std::string_view ident, Integer value) { FStore->WriteInteger(FSection, AnsiString(ident), value); }
    void WriteBool(std::string_view ident, bool value) { FStore->WriteBool(FSection, AnsiString(ident), value); }

private:
    TCustomIniFile* FStore;
    const AnsiString& FSection;
};

} // namespace

void WriteDeferredLayout(TCustomIniFile* store, const TdxBarDeferredLayout& layout)
{
    for (std::size_t s = 0; s < layout.Sections.size(); ++s) {
        const TdxBarDeferredLayout::Section& section = layout.Sections[s];
        const auto& [name, kind] = layout.Names[section.Name];
        // The next record's FirstKey closes this section; the last one runs to the end of Keys.
        // With the first keys 0, 7 and 9 and 12 keys in all, the sections hold 7, 2 and 3 keys.
        const std::size_t end =
            s + 1 < layout.Sections.size() ? layout.Sections[s + 1].FirstKey : layout.Keys.size();
        if (section.General) {
            GeneralSectionOut out(store, name);
            WriteDeferredKeys(out, layout, section.FirstKey, end);
        } else {
            // A negative number means that the name is complete. Otherwise the link's section name
            // is built only now, which spares the save a string for each link.
            TIniSectionWriter out(store, section.Number < 0 ? name : LinkSection(name, kind, section.Number));
            WriteDeferredKeys(out, layout, section.FirstKey, end);
        }
    }
}

// Replays pending records into the file and returns it; once they are written, further calls just
// return the file until SaveDefaultLayout records again. FindStoredBarIndex and ResetUsageData
// call it before they use FDefaultLayout directly.
TMemIniFile* TdxBarManager::GetDefaultLayout() const
{
    if (FDeferredDefaultLayout != nullptr) {
        // Taken first: a failure while writing leaves nothing to write twice.
        const std::unique_ptr<TdxBarDeferredLayout> layout = std::move(FDeferredDefaultLayout);
        WriteDeferredLayout(FDefaultLayout.get(), *layout);
    }
    return FDefaultLayout.get();
}

// Non-null only while SaveDefaultLayout runs and only for its own file, so a save to another store
// made meanwhile, from a handler for example, is written directly.
TdxBarDeferredLayout* TdxBarManager::DeferredDefaultLayout(const TCustomIniFile* store) const
{
    return FSavingDefaultLayout && store != nullptr && store == FDefaultLayout.get() ? FDeferredDefaultLayout.get()
                                                                                      : nullptr;
}

void TdxBarManager::SaveDefaultLayout()
{
    TMemIniFile* layout = GetDefaultLayout();  // what an earlier save kept goes in first
    if (layout == nullptr)
        return;
    FDeferredDefaultLayout = std::make_unique<TdxBarDeferredLayout>();
    // Lets DeferredDefaultLayout hand out the records. It is reset on both ways out, so that no
    // later save takes itself for the default one.
    FSavingDefaultLayout = true;
    try {
        SaveToIniFile(layout, GetLayoutBase(), kBarLayoutIniKind);
    } catch (...) {
        FSavingDefaultLayout = false;
        throw;
    }
    FSavingDefaultLayout = false;
    // Null when GetDefaultLayout has already replayed the records for the after-save handlers.
    if (FDeferredDefaultLayout != nullptr && FDeferredDefaultLayout->Empty())
        FDeferredDefaultLayout.reset();
}

// Bars are matched by caption, and the first stored one with that caption is taken; a caption that
// is not stored gives -1.
Integer TdxBarManager::FindStoredBarIndex(const AnsiString& caption)
{
    if (GetDefaultLayout() == nullptr)
        return -1;
    const AnsiString base = GetLayoutBase();
    const Integer count = FDefaultLayout->ReadInteger(base + "Main", "BarCount", 0);
    // ValueExists tells a stored empty caption from a missing one: the fallback "" alone would let
    // a bar without a caption match a section that has none.
    for (Integer n = 0; n < count; ++n)
        if (FDefaultLayout->ValueExists(BarSection(base, n), "Caption") &&
            FDefaultLayout->ReadString(BarSection(base, n), "Caption", "") == caption)
            return n;
    return -1;
}

// Restores the recent flags from the default layout, finding the stored links of submenus by item
// name and those of bars by caption. A bar whose caption is not stored there keeps its usage data.
void TdxBarManager::ResetUsageData()
{
    if (GetDefaultLayout() == nullptr)
        return;
    const AnsiString base = GetLayoutBase();
    BeginUpdate();
    try {
        for (Integer i = 0; i < GetItemCount(); ++i)
            LoadItemRecentData(GetItem(i), FDefaultLayout.get(), base);
        for (Integer i = 0; i < FBars->GetCount(); ++i)
            if (const Integer n = FindStoredBarIndex(FBars->GetBar(i)->GetCaption()); n >= 0)
                LoadBarRecentData(FBars->GetBar(i), FDefaultLayout.get(), base, n);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TdxBarManager::ResetUsageDataWithConfirmation()
{
    static constexpr std::string_view kText =
        "Сведения о командах, которыми вы пользовались, будут удалены, а в меню и на панелях снова появятся "_cpv
        "команды, видимые по умолчанию. Сделанные вами настройки останутся.\r\n\r\n"_cpv
        "Продолжить?"_cpv;
    // The second button is the default, so pressing Enter straight away answers No and keeps the
    // data.
    if (BarMessageBox(AnsiString(kText), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES)
        ResetUsageData();
}
