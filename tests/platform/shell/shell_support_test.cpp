/*
 * Exercises item list walking, name conversion and the special folder table against a small shell
 * made of fakes. The fixture registers fake shell32 entries and then starts shell support, which
 * asks them for folder locations, names, attributes and paths. Memory handed over by the fakes
 * comes from one recording allocator, so tearing the fixture down also checks that the code under
 * test gave it back. Tests outside the fixture cover plain lists and a start without any of these
 * entries.
 */
#include "platform/shell/shell_support.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/libraries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// A list of items with the given data sizes, ended by the terminator.
std::vector<std::uint8_t> MakeList(const std::vector<int>& dataSizes)
{
    std::vector<std::uint8_t> bytes;
    for (int data : dataSizes) {
        // An item's size counts its own two size bytes and is stored low byte first: 300 data
        // bytes give 302, written as 0x2E, 0x01.
        const int size = data + 2;
        bytes.push_back(std::uint8_t(size & 0xFF));
        bytes.push_back(std::uint8_t(size >> 8));
        bytes.insert(bytes.end(), std::size_t(data), std::uint8_t(0xAB));
    }
    // A zero size word ends the list. It is not counted as an item.
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}
}  // namespace

TEST(ShellSupportTest, IDListsAreWalkedCountedAndEnded)
{
    EXPECT_EQ(GetIDListItemCount(nullptr), 0);
    EXPECT_EQ(GetNextIDListItem(nullptr), nullptr);
    EXPECT_EQ(GetLastIDListItem(nullptr), nullptr);

    // An empty list is just the terminator. There is no next item, and the last item answers with
    // the list itself rather than null.
    const auto empty = MakeList({});
    EXPECT_EQ(GetIDListItemCount(empty.data()), 0);
    EXPECT_EQ(GetNextIDListItem(empty.data()), nullptr);
    EXPECT_EQ(GetLastIDListItem(empty.data()), empty.data());

    // The items take 3, 302 and 2 bytes, so the second starts at 3 and the last at 305. The last
    // has a size word and no data, yet still counts, since its size is 2 and not 0.
    const auto three = MakeList({1, 300, 0});
    EXPECT_EQ(GetIDListItemCount(three.data()), 3);
    EXPECT_EQ(GetNextIDListItem(three.data()), three.data() + 3);
    EXPECT_EQ(GetLastIDListItem(three.data()), three.data() + 3 + 302);

    // The count has a ceiling: 260 items are counted, and one more is answered with -1 instead of
    // a number.
    EXPECT_EQ(GetIDListItemCount(MakeList(std::vector<int>(260, 1)).data()), 260);
    EXPECT_EQ(GetIDListItemCount(MakeList(std::vector<int>(261, 1)).data()), -1);
}

namespace
{
// A shell namespace of a few folders, registered in shell32 as a desktop would offer it.
struct FakeMalloc : IMalloc
{
    // Blocks handed out and not yet freed. The fixture expects this to be empty after shell
    // support has stopped.
    std::set<void*> Live;
    HRESULT QueryInterface(const TGUID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The fakes are globals, so reference counts are constant and a release destroys nothing.
    Integer _AddRef() override { return 1; }
    Integer _Release() override { return 1; }
    void* Alloc(ULONG size) override
    {
        void* memory = std::malloc(size);
        Live.insert(memory);
        return memory;
    }
    void Free(void* memory) override
    {
        // Erasing yields 1 only for a live block, so a second free or a pointer from another
        // allocator fails the test here.
        EXPECT_EQ(Live.erase(memory), 1u) << "freed what the allocator did not give";
        std::free(memory);
    }
} gMalloc;

// Builds a list whose item data is the bare name without a closing zero; the size word alone tells
// where a name ends. "ODocs" becomes 7, 0 and five letters.
std::vector<std::uint8_t> MakeNamedList(const std::vector<std::string>& names)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string& name : names) {
        const std::size_t size = name.size() + 2;
        bytes.push_back(std::uint8_t(size & 0xFF));
        bytes.push_back(std::uint8_t(size >> 8));
        bytes.insert(bytes.end(), name.begin(), name.end());
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Reverses MakeNamedList for one item. The terminator has size 0 and so yields an empty name.
std::string ItemName(PItemIDList item)
{
    const int size = item[0] | (item[1] << 8);
    return size < 2 ? std::string() : std::string(reinterpret_cast<const char*>(item) + 2, std::size_t(size - 2));
}

// A folder answers names of its items in the three ways by their first letter: "W" a wide text,
// "O" an offset into the item, anything else ANSI text; a name asked for display gets "!".
struct FakeFolder : IShellFolder
{
    std::string Name;
    // Keyed by item name. The pointers refer to the global folders and are not owned.
    std::map<std::string, FakeFolder*> Children;
    HRESULT QueryInterface(const TGUID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    Integer _AddRef() override { return 1; }
    Integer _Release() override { return 1; }
    // Resolves the first item only, so a caller reaches a deeper folder by binding one level at a
    // time.
    HRESULT BindToObject(PItemIDList item, void*, const TGUID& iid, void** object) override
    {
        auto it = Children.find(ItemName(item));
        if (!(iid == IShellFolder::IID) || it == Children.end())
            return E_FAIL;
        *object = static_cast<IShellFolder*>(it->second);
        return S_OK;
    }
    HRESULT GetDisplayNameOf(PItemIDList item, DWORD flags, STRRET* answer) override
    {
        // A null or empty item asks for the folder's own name, which is how the desktop can name
        // itself although its list has no items.
        std::string name = item == nullptr || ItemName(item).empty() ? Name : ItemName(item);
        if (flags == SHGDN_NORMAL)
            name += "!";
        if (name[0] == 'W') {
            const std::u16string wide = Cp1251ToUtf16(name);
            // The text comes from the shell allocator and passes to the caller, with room for the
            // closing zero. A caller that keeps it is caught by the fixture's leak check.
            auto* buffer = static_cast<WideChar*>(gMalloc.Alloc(ULONG((wide.size() + 1) * 2)));
            std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * 2);
            answer->uType = STRRET_WSTR;
            answer->pOleStr = buffer;
        } else if (name[0] == 'O' && flags == SHGDN_INFOLDER) {
            // The offset skips the size word and points at the name inside the item. This works
            // only for the in-folder name, because the item does not contain the added "!".
            answer->uType = STRRET_OFFSET;
            answer->uOffset = 2;
        } else {
            answer->uType = STRRET_CSTR;
            std::strncpy(answer->cStr, name.c_str(), sizeof(answer->cStr) - 1);
        }
        return S_OK;
    }
    HRESULT GetAttributesOf(UINT count, PItemIDList* items, ULONG* attributes) override
    {
        EXPECT_EQ(count, 1u);
        // The caller passes in the attributes it wants to know about, and this fake insists on
        // exactly these two.
        EXPECT_EQ(*attributes, SFGAO_FOLDER | SFGAO_HIDDEN);
        const std::string name = ItemName(items[0]);
        if (name == "Broken")
            return E_FAIL;
        *attributes = name == "Hidden" ? SFGAO_HIDDEN | 0x40 : SFGAO_FOLDER | 0x40;
        return S_OK;
    }
};

FakeFolder gDesktop, gComputer, gDocs;

const std::map<int, std::vector<std::string>>& SpecialFolders()
{
    // Keyed by folder number. Number 0 is the desktop with its empty list; 20 has a location but
    // its attributes fail; a number that is absent fails already at the location call.
    static const std::map<int, std::vector<std::string>> folders{
        {0, {}}, {5, {"WComputer", "ODocs"}}, {17, {"WComputer"}}, {20, {"Broken"}}, {21, {"WComputer", "Hidden"}}};
    return folders;
}

HRESULT FakeGetMalloc(IMalloc** malloc)
{
    *malloc = &gMalloc;
    return S_OK;
}
HRESULT FakeGetDesktopFolder(IShellFolder** folder)
{
    *folder = &gDesktop;
    return S_OK;
}
HRESULT FakeGetSpecialFolderLocation(HWND, int csidl, std::uint8_t** list)
{
    auto it = SpecialFolders().find(csidl);
    if (it == SpecialFolders().end())
        return E_FAIL;
    const std::vector<std::uint8_t> bytes = MakeNamedList(it->second);
    *list = static_cast<std::uint8_t*>(gMalloc.Alloc(ULONG(bytes.size())));
    // The copy outlives this call and belongs to the caller, who has to free it through the shell
    // allocator.
    std::memcpy(*list, bytes.data(), bytes.size());
    return S_OK;
}
BOOL FakeGetPathW(PItemIDList list, WideChar* path)
{
    // Only two-level lists have a file system path, so the tests can see what happens both with a
    // path and without one.
    if (GetIDListItemCount(list) != 2)
        return FALSE;
    const std::u16string text = u"/home/user/Документы";
    std::memcpy(path, text.c_str(), (text.size() + 1) * 2);
    return TRUE;
}

// Rebuilds the folder tree and the library entries for each test. The tree is Desktop, then
// WComputer, then ODocs and Hidden, where the last two lead to the same folder object.
class ShellNamespaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gDesktop.Name = "Desktop";
        gDesktop.Children = {{"WComputer", &gComputer}};
        gComputer.Name = "WComputer";
        gComputer.Children = {{"ODocs", &gDocs}, {"Hidden", &gDocs}};
        gDocs.Name = "ODocs";
        RegisterLibraryEntry("shell32", "SHGetMalloc", &FakeGetMalloc);
        RegisterLibraryEntry("shell32", "SHGetDesktopFolder", &FakeGetDesktopFolder);
        RegisterLibraryEntry("shell32", "SHGetSpecialFolderLocation", &FakeGetSpecialFolderLocation);
        RegisterLibraryEntry("shell32", "SHGetPathFromIDListW", &FakeGetPathW);
        // Has to come after the registrations, because the entries must be there when shell
        // support looks for them.
        InitializeShellSupport();
    }
    void TearDown() override
    {
        // Shell support stops first, while its library entries still exist, and the leak check
        // comes last, once the table's lists have been freed.
        FinalizeShellSupport();
        ResetLibraryTable();
        EXPECT_TRUE(gMalloc.Live.empty()) << "shell memory was left allocated";
    }
};
}  // namespace

TEST_F(ShellNamespaceTest, SpecialFolderTableHoldsWhatTheShellAnswersAndSkipsWhatItCannot)
{
    const TcxShellSpecialFolderTable& table = ShellSpecialFolderTable();
    struct Case
    {
        int Csidl;
        bool Present;
        Cardinal Attributes;
        const char* DisplayName;
        AnsiString PathUpper;
    };
    // Numbers 5 and 21 have two items and therefore a path; 0 and 17 do not. Folder 20 fails on
    // its attributes, 1 and 34 on their location, and such entries stay empty in each field.
    const Case cases[] = {
        {0, true, SFGAO_FOLDER, "Desktop!", ""},
        {5, true, SFGAO_FOLDER, "ODocs!", "/HOME/USER/ДОКУМЕНТЫ"_cp},
        {17, true, SFGAO_FOLDER, "WComputer!", ""},
        {20, false, 0, "", ""},  // the shell cannot describe it: left empty, start-up went on
        {21, true, SFGAO_HIDDEN, "Hidden!", "/HOME/USER/ДОКУМЕНТЫ"_cp},
        {1, false, 0, "", ""},
        {34, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        const TcxShellSpecialFolderInfoTableItem& entry = table[std::size_t(c.Csidl)];
        EXPECT_EQ(entry.IDList != nullptr, c.Present) << c.Csidl;
        EXPECT_EQ(entry.Attributes, c.Attributes) << c.Csidl;
        EXPECT_EQ(entry.DisplayName, c.DisplayName) << c.Csidl;
        EXPECT_EQ(entry.DisplayNameUpper, AnsiUpperCase(c.DisplayName)) << c.Csidl;
        EXPECT_EQ(entry.PathUpper, c.PathUpper) << c.Csidl;
    }
}

TEST_F(ShellNamespaceTest, DisplayNamesJoinInFolderNamesOrTakeThePath)
{
    const auto docs = MakeNamedList({"WComputer", "ODocs"});
    const auto computer = MakeNamedList({"WComputer"});
    const auto empty = MakeNamedList({});
    struct Case
    {
        const std::vector<std::uint8_t>* List;
        bool Full;
        AnsiString Expected;
    };
    // The full form prefers the path and falls back to in-folder names, which is why WComputer
    // comes without the "!" of the short form. The empty list has a short name, the desktop's own,
    // but no full one.
    const Case cases[] = {
        {&docs, true, "/home/user/Документы"_cp},
        {&docs, false, "ODocs!"},
        {&computer, true, "WComputer"},
        {&computer, false, "WComputer!"},
        {&empty, false, "Desktop!"},
        {&empty, true, ""},
    };
    for (const Case& c : cases) {
        // Old text shows whether the result is replaced, which matters most where the expected
        // answer is empty.
        AnsiString text = "stale";
        GetIDListDisplayName(c.List->data(), c.Full, text);
        EXPECT_EQ(text, c.Expected) << c.Expected;
    }
}

TEST_F(ShellNamespaceTest, NameAnswersAreReadInsideTheirItems)
{
    const auto item = MakeNamedList({"OName"});
    STRRET offset;
    offset.uType = STRRET_OFFSET;
    WideString result = u"old";
    // The item is 7 bytes long: two for the size and five letters. Offset 4 starts at "ame", 7 is
    // just past the end and 100 far beyond it; the last two must give an empty text, not bytes
    // from outside the item.
    for (UINT at : {2u, 4u, 7u, 100u}) {
        offset.uOffset = at;
        StrRetToWideString(offset, item.data(), result);
        EXPECT_EQ(result, at == 2 ? u"OName" : at == 4 ? u"ame" : u"") << at;
    }
    STRRET wide;
    wide.uType = STRRET_WSTR;
    // Eight bytes hold three UTF-16 letters and the closing zero.
    wide.pOleStr = static_cast<WideChar*>(gMalloc.Alloc(8));
    std::memcpy(wide.pOleStr, u"Имя", 8);
    StrRetToWideString(wide, item.data(), result);
    EXPECT_EQ(result, u"Имя");
    // Reading the wide form consumes it: the buffer is freed and the pointer cleared, so it cannot
    // be used or freed twice.
    EXPECT_EQ(wide.pOleStr, nullptr);
    STRRET ansi;
    std::strcpy(ansi.cStr, "Plain");
    StrRetToWideString(ansi, nullptr, result);
    EXPECT_EQ(result, u"Plain");
    STRRET other;
    // An unknown type leaves the previous result as it was.
    other.uType = 7;
    StrRetToWideString(other, item.data(), result);
    EXPECT_EQ(result, u"Plain");
    FreeIDList(nullptr);
}

TEST(ShellSupportTest, StartsWithEmptyFolderTableAndStopsClean)
{
    // No shell32 entry is registered here, so starting must succeed with nothing to ask: the table
    // stays empty and paths come back empty, while asking for the desktop folder throws.
    InitializeShellSupport();
    EXPECT_TRUE(ShellSupportStarted());
    for (const TcxShellSpecialFolderInfoTableItem& entry : ShellSpecialFolderTable()) {
        EXPECT_EQ(entry.IDList, nullptr);
        EXPECT_EQ(entry.Attributes, 0u);
        EXPECT_TRUE(entry.DisplayName.empty());
    }
    EXPECT_EQ(GetShellMalloc(), nullptr);
    EXPECT_TRUE(GetIDListPath(MakeList({3}).data()).empty());
    EXPECT_THROW(GetDesktopShellFolder(), EOleError);
    FinalizeShellSupport();
    EXPECT_FALSE(ShellSupportStarted());
}
