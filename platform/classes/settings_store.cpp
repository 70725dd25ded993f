/*
 * Holds registry-like keys and typed values as a tree in memory and keeps that tree in a
 * line-based text file. The constructor reads the file and LoadText builds the tree with one
 * LineParser per line; callers then reach nodes through Root and Walk, and Flush writes SaveText's
 * output back when the store is marked dirty. The failure decides what happens to the file: one
 * that can't be read or exceeds a limit stays untouched and blocks saving, while a malformed one
 * is renamed aside if possible and the store starts empty. One global store is opened on first use
 * and can be replaced.
 */
#include "platform/classes/settings_store.h"

#include "platform/classes/classes_errors.h"
#include "platform/rtl/atomic_file.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_paths.h"
#include "platform/rtl/verify.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// LoadText demands exactly this first line and SaveText writes it. With a different text here,
// existing files would count as damaged and be renamed aside.
constexpr std::string_view kHeader = "ORMILAN SETTINGS 1";

struct RootName
{
    std::uintptr_t Id;
    std::string_view Name;
};
// The handle values of the predefined root keys with their names in the file. The order here is
// the order in which SaveText writes the roots, and Root answers nullptr for a handle that isn't
// listed.
constexpr RootName kRootNames[] = {
    {0x80000000u, "HKEY_CLASSES_ROOT"}, {0x80000001u, "HKEY_CURRENT_USER"},
    {0x80000002u, "HKEY_LOCAL_MACHINE"}, {0x80000003u, "HKEY_USERS"},
    {0x80000005u, "HKEY_CURRENT_CONFIG"}, {0x80000006u, "HKEY_DYN_DATA"},
};

// Messages are CP1251 inside the program and are converted to UTF-8 for the error stream.
void DefaultProblemHook(const AnsiString& message)
{
    std::fprintf(stderr, "%s\n", Cp1251ToUtf8(message).c_str());
}

// Defined before gStore and so destroyed after it: the store's destructor flushes, and a failed
// save can still be reported through the hook.
constinit std::unique_ptr<SettingsProblemHook> gProblemHook;
constinit std::unique_ptr<SettingsStore> gStore;

void ReportProblem(const AnsiString& message)
{
    // Both tests are needed, since an empty hook may have been set; the message then goes to the
    // error stream.
    if (gProblemHook && *gProblemHook)
        (*gProblemHook)(message);
    else
        DefaultProblemHook(message);
}

// The texts the user reads about the settings file; %s are filled in order.
constexpr std::string_view SSettingsUnreadable =
    "Файл настроек %s не удалось прочитать: %s. Программа работает с настройками по умолчанию и не "_cpv
    "изменяет этот файл."_cpv;
constexpr std::string_view SSettingsDamagedMoved =
    "Файл настроек %s повреждён (%s). Он переименован в %s, настройки начаты заново."_cpv;
constexpr std::string_view SSettingsDamagedKept =
    "Файл настроек %s повреждён (%s) и не может быть переименован; настройки начаты заново."_cpv;
constexpr std::string_view SSettingsNotSaved = "Не удалось сохранить настройки в файл %s: %s"_cpv;
constexpr std::string_view SSettingsTooLarge = "файл больше 16 МБ"_cpv;
constexpr std::string_view SSettingsTooManyEntries = "в файле больше 300 000 разделов и значений"_cpv;
constexpr std::string_view SNotASettingsFile = "это не файл настроек"_cpv;
constexpr std::string_view SSettingsLine = "строка %s: %s"_cpv;

// The whole file, when it is a regular file the user may read and within the size the store
// takes; raises with the reason otherwise.
std::string ReadSettingsFile(const AnsiString& fileName)
{
    TFileStream in(fileName, fmOpenRead | fmShareDenyWrite);
    const Int64 size = in.Size();
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    // The negative case comes first because the cast would turn it into a huge number.
    if (size < 0 || std::uint64_t(size) > kMaxSettingsFileBytes)
        throw EReadError(AnsiString(SSettingsTooLarge));
    std::string bytes(std::size_t(size), '\0');
    in.ReadBuffer(bytes.data(), Longint(size));
    return bytes;
}

// A file beyond the entry limit: not damage, it is left as it is.
class ESettingsTooLarge : public EReadError
{
public:
    using EReadError::EReadError;
};

// Called before the entry is added. The entry that reaches the limit is still accepted; the next
// one raises.
void CountEntry(std::size_t& entries)
{
    if (++entries > kMaxSettingsEntries)
        throw ESettingsTooLarge(AnsiString(SSettingsTooManyEntries));
}

// The number of value lines from pos up to the next key line, so that the key's values are
// stored in one block of the right size instead of one regrown as they come.
std::size_t ValueLinesAhead(std::string_view text, std::size_t pos)
{
    std::size_t count = 0;
    // Only the first character of a line is tested, so a "[" inside a name or a string doesn't end
    // the count.
    while (pos < text.size() && text[pos] != '[') {
        const std::size_t end = text.find('\n', pos);
        // Adds 1 for a line with any text and 0 for an empty one. The result only sizes a
        // reservation, so it needn't be exact.
        count += end != pos;
        pos = end == std::string_view::npos ? text.size() : end + 1;
    }
    return count;
}

// The -1 for a character that isn't a hex digit lets callers test and convert with one function;
// Number also compares the result with its base.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads one line of the file; every fault raises EParserError with the line number.
class LineParser
{
public:
    LineParser(std::string_view line, Integer number) : FLine(line), FNumber(number) {}

    [[noreturn]] void Fail(std::string_view what) const
    {
        throw EParserError(FormatMessage(SSettingsLine, {std::to_string(FNumber), what}));
    }
    bool AtEnd() const { return FPos >= FLine.size(); }
    // Answers NUL at the end of the line, so Expect fails there with a line number instead of
    // reading past the view.
    char Peek() const { return AtEnd() ? '\0' : FLine[FPos]; }
    void Expect(char c)
    {
        if (Peek() != c)
            Fail("ожидался символ «"_cp + c + "»"_cp);
        ++FPos;
    }
    std::string_view Rest() const { return FLine.substr(FPos); }

    // A quoted UTF-8 string with escapes, returned in CP1251.
    AnsiString QuotedString()
    {
        Expect('"');
        // Bytes are gathered as UTF-8 and converted once at the end, because a character may span
        // several bytes and \x escapes add single ones.
        std::string utf8;
        for (;;) {
            if (AtEnd())
                Fail("незакрытая строка"_cpv);
            const char c = FLine[FPos++];
            if (c == '"')
                break;
            if (c != '\\') {
                utf8 += c;
                continue;
            }
            if (AtEnd())
                Fail("незакрытая строка"_cpv);
            const char e = FLine[FPos++];
            switch (e) {
            case '\\': utf8 += '\\'; break;
            case '"': utf8 += '"'; break;
            case 'n': utf8 += '\n'; break;
            case 'r': utf8 += '\r'; break;
            case 't': utf8 += '\t'; break;
            case 'x': {
                if (FPos + 2 > FLine.size() || HexDigitValue(FLine[FPos]) < 0 || HexDigitValue(FLine[FPos + 1]) < 0)
                    Fail("неверная экранирующая последовательность"_cpv);
                // "\x1f" gives 1 * 16 + 15 = 31. The test above has made sure that both digits lie
                // within the line.
                utf8 += char(HexDigitValue(FLine[FPos]) * 16 + HexDigitValue(FLine[FPos + 1]));
                FPos += 2;
                break;
            }
            default:
                Fail("неверная экранирующая последовательность"_cpv);
            }
        }
        return Utf8ToCp1251(utf8);
    }

    // Takes lower-case letters and underscores, so it stops at the ":" or "(" after a type. The
    // result may be empty, which LoadText then rejects as an unknown type.
    std::string_view Word()
    {
        const std::size_t start = FPos;
        while (!AtEnd() && ((Peek() >= 'a' && Peek() <= 'z') || Peek() == '_'))
            ++FPos;
        return FLine.substr(start, FPos - start);
    }

    DWORD Number(int base, std::size_t maxDigits)
    {
        UInt64 value = 0;
        std::size_t digits = 0;
        while (!AtEnd() && HexDigitValue(Peek()) >= 0 && HexDigitValue(Peek()) < base) {
            value = value * UInt64(base) + UInt64(HexDigitValue(FLine[FPos++]));
            // Checked after each digit, so the value is at most 0xFFFFFFFF before it is multiplied
            // again and the 64-bit sum can't overflow. In base 10, 4294967295 passes and
            // 4294967296 fails.
            if (++digits > maxDigits || value > 0xFFFFFFFFu)
                Fail("число вне допустимых пределов"_cpv);
        }
        if (digits == 0)
            Fail("ожидалось число"_cpv);
        return DWORD(value);
    }

    std::string HexBytes()
    {
        std::string bytes;
        // Nothing after the colon is a valid value of no bytes.
        if (AtEnd())
            return bytes;
        for (;;) {
            if (FPos + 2 > FLine.size() || HexDigitValue(FLine[FPos]) < 0 || HexDigitValue(FLine[FPos + 1]) < 0)
                Fail("неверные двоичные данные"_cpv);
            bytes += char(HexDigitValue(FLine[FPos]) * 16 + HexDigitValue(FLine[FPos + 1]));
            FPos += 2;
            if (AtEnd())
                return bytes;
            // A comma must be followed by another pair: "0a,ff" gives the bytes 10 and 255, while
            // "0a," fails on the next round.
            Expect(',');
        }
    }

private:
    std::string_view FLine;
    Integer FNumber;
    std::size_t FPos = 0;
};

// The counterpart of LineParser::QuotedString: each escape written here is one it reads. Line
// breaks must be escaped because the file is split into lines before any string is parsed.
void AppendQuoted(std::string& out, std::string_view cp1251)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : Cp1251ToUtf8(cp1251)) {
        // Taken as unsigned because the bytes of non-ASCII UTF-8 characters may be negative as
        // char and would pass for control characters below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Writes a key's line, then its values, then its sub-keys depth first. Value lines carry no path
// and belong to the key line above them, so a key's values must come before its first sub-key. A
// key without values still gets its line and so survives a reload.
void AppendKey(std::string& out, const SettingsKey& key, const std::string& path)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '[';
    out += Cp1251ToUtf8(path);
    out += "]\n";
    for (const SettingsValue& value : key.Values()) {
        if (value.Name.empty())
            out += '@';
        else
            AppendQuoted(out, value.Name);
        out += '=';
        // Text with an embedded NUL is written as hex bytes with its type number instead, as is a
        // DWORD whose data isn't four bytes long, so that the stored bytes come back unchanged.
        if ((value.Type == REG_SZ || value.Type == REG_EXPAND_SZ) &&
            value.Data.find('\0') == std::string::npos) {
            out += value.Type == REG_SZ ? "sz:" : "expand_sz:";
            AppendQuoted(out, value.Data);
        } else if (value.Type == REG_DWORD && value.Data.size() == 4) {
            char text[16];
            const auto* b = reinterpret_cast<const unsigned char*>(value.Data.data());
            // The data is little-endian: the bytes 2a 00 00 00 are written as dword:0000002a. The
            // top byte is made unsigned before its shift so that it can't run into a sign bit.
            std::snprintf(text, sizeof text, "dword:%08x", unsigned(b[0] | b[1] << 8 | b[2] << 16 | unsigned(b[3]) << 24));
            out += text;
        } else {
            out += value.Type == REG_BINARY ? std::string("hex:") : "hex(" + std::to_string(value.Type) + "):";
            for (std::size_t i = 0; i < value.Data.size(); ++i) {
                if (i > 0)
                    out += ',';
                const auto byte = static_cast<unsigned char>(value.Data[i]);
                out += kHex[byte >> 4];
                out += kHex[byte & 15];
            }
        }
        out += '\n';
    }
    for (const auto& sub : key.SubKeys())
        AppendKey(out, *sub, path + "\\" + sub->Name);
}
}  // namespace

// The index narrows the search by hash and the name comparison settles it, since different names
// may share a hash. The positions it answers are those of FSubKeys, so vector and index must
// change together.
std::size_t SettingsKey::SubKeyPosition(std::string_view name) const
{
    return FSubKeyIndex.Find(NameIndex::HashOf(name),
                             [&](std::size_t at) { return AnsiSameText(FSubKeys[at]->Name, name); });
}

std::size_t SettingsKey::ValuePosition(std::string_view name) const
{
    return FValueIndex.Find(NameIndex::HashOf(name),
                            [&](std::size_t at) { return AnsiSameText(FValues[at].Name, name); });
}

SettingsKey* SettingsKey::FindSubKey(std::string_view name) const
{
    const std::size_t position = SubKeyPosition(name);
    return position == NameIndex::npos ? nullptr : FSubKeys[position].get();
}

// Answers the existing key when one matches but for case, and that key keeps its first spelling.
SettingsKey& SettingsKey::AddSubKey(std::string_view name)
{
    if (SettingsKey* existing = FindSubKey(name))
        return *existing;
    // Each key is allocated on its own, so pointers to keys stay valid while this vector grows.
    FSubKeys.push_back(std::make_unique<SettingsKey>());
    FSubKeys.back()->Name = AnsiString(name);
    FSubKeyIndex.Append(NameIndex::HashOf(name));
    return *FSubKeys.back();
}

// The whole subtree goes with the key, and pointers into it become invalid.
bool SettingsKey::RemoveSubKey(std::string_view name)
{
    const std::size_t position = SubKeyPosition(name);
    if (position == NameIndex::npos)
        return false;
    FSubKeys.erase(FSubKeys.begin() + std::ptrdiff_t(position));
    FSubKeyIndex.Erase(position);
    return true;
}

// The pointer leads into the vector of values and holds only until a value is added to or removed
// from this key.
SettingsValue* SettingsKey::FindValue(std::string_view name)
{
    const std::size_t position = ValuePosition(name);
    return position == NameIndex::npos ? nullptr : &FValues[position];
}

const SettingsValue* SettingsKey::FindValue(std::string_view name) const
{
    const std::size_t position = ValuePosition(name);
    return position == NameIndex::npos ? nullptr : &FValues[position];
}

void SettingsKey::ReserveValues(std::size_t more)
{
    FValues.reserve(FValues.size() + more);
    FValueIndex.Reserve(more);
}

// The name must not be present yet, so callers look it up first. The answered reference lasts
// until the key's values next change.
SettingsValue& SettingsKey::AddValue(SettingsValue value)
{
    Verify(ValuePosition(value.Name) == NameIndex::npos);
    // The hash is taken before the value is moved away below, while its name is still intact.
    FValueIndex.Append(NameIndex::HashOf(value.Name));
    FValues.push_back(std::move(value));
    return FValues.back();
}

bool SettingsKey::RemoveValue(std::string_view name)
{
    const std::size_t position = ValuePosition(name);
    if (position == NameIndex::npos)
        return false;
    // The vector closes the gap and the index is told the same position; without that, later
    // lookups would answer shifted entries.
    FValues.erase(FValues.begin() + std::ptrdiff_t(position));
    FValueIndex.Erase(position);
    return true;
}

// A store without a file name lives in memory only: Flush clears its dirty mark and writes
// nothing.
SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const AnsiString& fileName) : FFileName(fileName)
{
    std::error_code missing;
    // With no file yet, the store starts empty and reports nothing. The error_code form answers
    // false where the other form would throw.
    if (!std::filesystem::exists(std::filesystem::path(NativePath(fileName)), missing))
        return;
    std::string bytes;
    try {
        bytes = ReadSettingsFile(fileName);
    } catch (const Exception& e) {
        RefuseUnreadable(e.Message());
        return;
    }
    AnsiString problem;
    try {
        LoadText(bytes);
        // This handler must stand before the general one, which would also catch it and rename an
        // intact but oversized file as damaged.
        return;
    } catch (const ESettingsTooLarge& e) {
        FRoots.clear();
        RefuseUnreadable(e.Message());
        return;
    } catch (const Exception& e) {
        problem = e.Message();
    }
    // Drops whatever was built before the faulty line, so that no half-read settings are used.
    FRoots.clear();
    AnsiString aside = fileName + ".corrupt";
    // Looks for a free name so that earlier damaged files are kept: ".corrupt", then ".corrupt-2",
    // ".corrupt-3" and so on up to ".corrupt-999".
    for (int n = 2; FileExists(aside) && n < 1000; ++n)
        aside = fileName + ".corrupt-" + std::to_string(n);
    // This path doesn't refuse saving: the next Flush with changes writes a new file under the
    // original name.
    if (RenameFile(fileName, aside))
        ReportProblem(FormatMessage(SSettingsDamagedMoved, {fileName, problem, aside}));
    else
        ReportProblem(FormatMessage(SSettingsDamagedKept, {fileName, problem}));
}

void SettingsStore::RefuseUnreadable(const AnsiString& reason)
{
    // Nothing of it was understood, and it may hold other programs' keys: it stays as it is,
    // and this run writes nothing over it.
    FSaveRefused = true;
    ReportProblem(FormatMessage(SSettingsUnreadable, {FFileName, reason}));
}

SettingsStore::~SettingsStore()
{
    // Writes changes that nobody flushed. Flush reports a failed save through the problem hook
    // rather than raising it from the destructor.
    Flush();
}

// Creates the root's node at its first use, so a known handle never gives nullptr. The node's name
// comes from the table, which is why an exact comparison is enough.
SettingsKey* SettingsStore::Root(HKEY root)
{
    const std::uintptr_t id = IdFromHandle(root);
    for (const RootName& known : kRootNames) {
        if (known.Id != id)
            continue;
        for (const auto& existing : FRoots)
            if (existing->Name == known.Name)
                return existing.get();
        auto node = std::make_unique<SettingsKey>();
        node->Name = AnsiString(known.Name);
        FRoots.push_back(std::move(node));
        return FRoots.back().get();
    }
    return nullptr;
}

SettingsKey* SettingsStore::Walk(SettingsKey* from, std::string_view path, bool create)
{
    SettingsKey* node = from;
    std::size_t start = 0;
    // The bound is inclusive, so an empty path runs one round and answers the starting key. For
    // "A\B" the parts start at 0 and 2, and the next start, 4, ends the loop.
    while (node != nullptr && start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view name = path.substr(start, end - start);
        // Empty parts are skipped, so leading, trailing and doubled backslashes make no difference
        // here, unlike in LoadText.
        if (!name.empty()) {
            // A control character would break the key's line in the file.
            if (name.size() > kMaxSettingsKeyName ||
                std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                return nullptr;
            node = create ? &node->AddSubKey(name) : node->FindSubKey(name);
        }
        start = end + 1;
    }
    return node;
}

// Replaces the whole tree and raises at the first fault, leaving the part read so far for the
// caller to clear. Value lines go to the key of the latest key line.
void SettingsStore::LoadText(std::string_view text)
{
    FRoots.clear();
    std::size_t pos = 0;
    Integer number = 0;
    SettingsKey* current = nullptr;
    bool sawHeader = false;
    std::size_t entries = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counts blank lines too, so that the number in a message matches what an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        LineParser parser(line, number);
        if (!sawHeader) {
            if (line != kHeader)
                parser.Fail(SNotASettingsFile);
            sawHeader = true;
            continue;
        }
        if (line.empty())
            continue;
        if (line.front() == '[') {
            // The shortest line accepted has one character between the brackets.
            if (line.back() != ']' || line.size() < 3)
                parser.Fail("неверная строка раздела"_cpv);
            const AnsiString path = Utf8ToCp1251(line.substr(1, line.size() - 2));
            const std::size_t slash = path.find('\\');
            // Without a backslash, slash is npos and the whole path is the root's name. It must
            // match the table exactly, including case.
            const std::string_view rootName = std::string_view(path).substr(0, slash);
            SettingsKey* root = nullptr;
            for (const RootName& known : kRootNames)
                if (known.Name == rootName)
                    root = Root(HandleFromId<HKEY>(known.Id));
            if (root == nullptr)
                parser.Fail("неизвестный корневой раздел"_cpv);
            // Each backslash is one level below the root, so "HKEY_CURRENT_USER\A\B" has depth 2.
            // The limit also bounds the recursion of AppendKey when the tree is written.
            std::size_t depth = 0;
            for (char c : path)
                depth += c == '\\';
            if (depth > kMaxSettingsKeyDepth)
                parser.Fail("слишком глубокая вложенность разделов"_cpv);
            const std::string_view rest = slash == AnsiString::npos ? std::string_view() : std::string_view(path).substr(slash + 1);
            current = root;
            for (std::size_t s = 0, e; !rest.empty() && s <= rest.size(); s = e + 1) {
                e = rest.find('\\', s);
                if (e == std::string_view::npos)
                    e = rest.size();
                // An empty part between two backslashes or after the last name is a fault, not
                // skipped as Walk does. A bare backslash right after the root leaves rest empty
                // and names the root itself.
                if (e == s || e - s > kMaxSettingsKeyName)
                    parser.Fail("неверное имя раздела"_cpv);
                const std::string_view name = rest.substr(s, e - s);
                if (SettingsKey* existing = current->FindSubKey(name)) {
                    current = existing;
                    continue;
                }
                // Counts only keys that are new, including parents that have no line of their own;
                // a key named again costs nothing.
                CountEntry(entries);
                current = &current->AddSubKey(name);
            }
            // No more than the entry limit lets the file hold, so that a refused file costs little.
            current->ReserveValues(std::min(ValueLinesAhead(text, pos), kMaxSettingsEntries - entries));
            continue;
        }
        if (current == nullptr)
            parser.Fail("значение вне раздела"_cpv);
        SettingsValue value;
        // A bare "@" stands for the value without a name, which AppendKey writes the same way.
        if (parser.Peek() == '@')
            parser.Expect('@');
        else
            value.Name = parser.QuotedString();
        parser.Expect('=');
        const std::string_view type = parser.Word();
        if (type == "sz" || type == "expand_sz") {
            parser.Expect(':');
            value.Type = type == "sz" ? REG_SZ : REG_EXPAND_SZ;
            value.Data = parser.QuotedString();
        } else if (type == "dword") {
            parser.Expect(':');
            // Exactly eight characters are required, as AppendKey writes them. If one isn't a hex
            // digit, Number stops there and either it or the end-of-line test below raises.
            if (parser.Rest().size() != 8)
                parser.Fail("неверное число"_cpv);
            const DWORD n = parser.Number(16, 8);
            value.Type = REG_DWORD;
            // Stored low byte first whatever the machine's byte order: 0000002a becomes the bytes
            // 2a 00 00 00.
            value.Data = {char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24 & 0xFF)};
        } else if (type == "hex") {
            value.Type = REG_BINARY;
            if (parser.Peek() == '(') {
                parser.Expect('(');
                // "hex(7):" keeps the number 7 as the type, so types without a notation of their
                // own survive loading and saving.
                value.Type = parser.Number(10, 10);
                parser.Expect(')');
            }
            parser.Expect(':');
            value.Data = parser.HexBytes();
        } else {
            parser.Fail("неизвестный тип значения"_cpv);
        }
        if (!parser.AtEnd())
            parser.Fail("лишний текст после значения"_cpv);
        // AddValue only verifies that the name is new; testing here gives the user a message with
        // the line number. Names that differ only in case count as repeated.
        if (current->FindValue(value.Name) != nullptr)
            parser.Fail("значение повторяется"_cpv);
        CountEntry(entries);
        current->AddValue(std::move(value));
    }
    // Reached with no header only when the text is empty, since any other first line has already
    // passed or failed above.
    if (!sawHeader)
        throw EParserError(FormatMessage(SSettingsLine, {"1", SNotASettingsFile}));
    // Building the tree isn't a change: it matches the file, so there is nothing to write back.
    FDirty = false;
}

std::string SettingsStore::SaveText() const
{
    std::string out(kHeader);
    out += '\n';
    // Roots follow the table rather than the order of their first use, so the file's layout
    // doesn't depend on which root was asked for first.
    for (const RootName& known : kRootNames)
        for (const auto& root : FRoots)
            if (root->Name == known.Name)
                AppendKey(out, *root, root->Name);
    return out;
}

bool SettingsStore::Flush()
{
    // Tested before the refusal, so a store with nothing to save succeeds even when its file must
    // not be written.
    if (!FDirty)
        return true;
    if (FSaveRefused)
        return false;
    if (FFileName.empty()) {
        FDirty = false;
        return true;
    }
    try {
        // The folder may not exist yet at the first save.
        ForceDirectories(ExtractFileDir(FFileName));
        WriteFileAtomically(FFileName, SaveText());
        // Cleared only after the write has returned, so a failed save leaves the store dirty and
        // the next Flush tries again.
        FDirty = false;
        FSaveProblemShown = false;
        return true;
    } catch (const Exception& e) {
        // Reports the first failure of a row only; a successful save resets the flag, so a later
        // failure is reported again.
        if (!FSaveProblemShown)
            ReportProblem(FormatMessage(SSettingsNotSaved, {FFileName, e.Message()}));
        FSaveProblemShown = true;
        return false;
    }
}

AnsiString SettingsFileName()
{
    return ConfigFolder() + "/ormilan/registry";
}

SettingsStore& CurrentSettingsStore()
{
    // Opened at the first request, which also reads the file. The reference holds until
    // UseSettingsStore replaces the store.
    if (!gStore)
        gStore = std::make_unique<SettingsStore>(SettingsFileName());
    return *gStore;
}

void UseSettingsStore(std::unique_ptr<SettingsStore> store)
{
    // The old store is destroyed here and its destructor flushes its changes; keys obtained from
    // it are gone afterwards. Passing null makes the next CurrentSettingsStore call open the
    // default file again.
    gStore = std::move(store);
}

void SetSettingsProblemHook(SettingsProblemHook hook)
{
    gProblemHook = std::make_unique<SettingsProblemHook>(std::move(hook));
}
