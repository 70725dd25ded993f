#include "platform/classes/ini_files.h"

#include "platform/classes/classes_errors.h"
#include "platform/rtl/atomic_file.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <typeinfo>

namespace
{
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (a == b)  // names are mostly written as they are asked for: one compare of the whole
        return true;
    const auto& upper = AnsiUpperTable();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

bool IsComment(std::string_view line)
{
    line = TrimView(line);
    return !line.empty() && line.front() == ';';
}

// The bytes of an INI file; a missing file is empty. Too large a file raises rather than fills
// memory.
std::string ReadIniFile(const AnsiString& fileName)
{
    const std::filesystem::path path(NativePath(fileName));
    std::error_code error;
    if (fileName.empty() || !std::filesystem::is_regular_file(path, error))
        return std::string();
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxIniFileBytes)
        throw EIniFileException("Не удалось прочитать файл "_cp + fileName);
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A "key=value" line as it is kept after reading: blanks around the key and the value dropped.
AnsiString TrimmedPair(std::string_view line, std::size_t eq)
{
    return AnsiString(TrimView(line.substr(0, eq))) + "=" + AnsiString(TrimView(line.substr(eq + 1)));
}

void SetValue(IniText& text, std::string_view section, std::string_view ident, std::string_view value)
{
    IniSection& target = text.AddSection(section);
    const int index = target.FindKey(ident);
    if (index >= 0)
        target.SetValueAt(std::size_t(index), value);
    else {
        AnsiString line;
        line.reserve(ident.size() + 1 + value.size());
        line.append(ident).append(1, '=').append(value);
        target.AddLine(std::move(line));
    }
}

bool RemoveKey(IniText& text, std::string_view section, std::string_view ident)
{
    IniSection* target = text.FindSection(section);
    const int index = target != nullptr ? target->FindKey(ident) : -1;
    if (index < 0)
        return false;
    target->EraseLine(std::size_t(index));
    return true;
}

// A value of up to nine decimal digits after an optional "-", as integers are written, or
// nothing: read here because a full parse costs several times the look-up of its key.
std::optional<Integer> PlainDecimal(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    Integer magnitude = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
    }
    return negative ? -magnitude : magnitude;
}

// A stored integer: what StrToInt reads, and "0x" hexadecimal besides.
Integer IniInteger(std::string_view text, Integer defaultValue)
{
    if (const std::optional<Integer> plain = PlainDecimal(text))
        return *plain;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return StrToIntDef("$" + AnsiString(text.substr(2)), defaultValue);
    return StrToIntDef(text, defaultValue);
}

// The line of a section (null for none) holding a key, or null.
const AnsiString* FindKeyLine(IniSection* section, std::string_view ident)
{
    const int index = section != nullptr ? section->FindKey(ident) : -1;
    return index >= 0 ? &section->Lines()[std::size_t(index)] : nullptr;
}

const AnsiString* FindKeyLine(IniText& text, std::string_view section, std::string_view ident)
{
    return FindKeyLine(text.FindSection(section), ident);
}

// Tells a missing key from any stored value through a file's ReadString, which has no other way
// to say it: no value is a lone control character.
const AnsiString kNoValue = "\x01";

// The text after a key line's "=", which every line holding a key has.
std::string_view ValueView(std::string_view keyLine)
{
    return keyLine.substr(keyLine.find('=') + 1);
}

// The trimmed key a line holds, or nothing for a comment or a line without "=".
std::optional<std::string_view> KeyView(std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || IsComment(line))
        return std::nullopt;
    return TrimView(line.substr(0, eq));
}

// Whether line holds the key wanted (trimmed already; it holds no "=", as no key can). Lines are
// mostly "key=value" as written, so the answer mostly comes from the byte after the key's length
// and one compare; a line that starts or goes on with a blank there takes the full reading.
bool HoldsKey(std::string_view line, std::string_view wanted)
{
    const std::size_t n = wanted.size();
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    if (line.empty() || blank(line.front()) || (line.size() > n && blank(line[n]))) {
        const std::optional<std::string_view> name = KeyView(line);
        return name && SameName(*name, wanted);
    }
    // No blank starts the line, so its key is the text before its first "=" and is wanted only
    // when that "=" stands right after wanted's length and the bytes before it match.
    return line.front() != ';' && line.size() > n && line[n] == '=' && SameName(line.substr(0, n), wanted);
}

// Lines reserved with a section's first: most sections hold a handful of keys, and the link
// sections a bar layout writes by the thousand hold up to ten.
constexpr std::size_t kFirstReservedLines = 10;

std::uint32_t LineHash(std::string_view line)
{
    const std::optional<std::string_view> key = KeyView(line);
    return NameIndex::HashOf(key ? *key : line);
}

// The length and the first, middle and last bytes of a trimmed key, case-folded: keys equal but
// for case have the same brief, and no key has the brief 0 of a line holding none.
std::uint32_t KeyBrief(std::string_view key)
{
    const auto& upper = AnsiUpperTable();
    const auto folded = [&](std::size_t at) { return std::uint32_t(upper[static_cast<unsigned char>(key[at])]); };
    const std::uint32_t length = std::uint32_t(std::min<std::size_t>(key.size(), 254) + 1);
    if (key.empty())
        return length;
    return length | folded(0) << 8 | folded(key.size() / 2) << 16 | folded(key.size() - 1) << 24;
}

std::uint32_t LineBrief(std::string_view line)
{
    const std::optional<std::string_view> key = KeyView(line);
    return key ? KeyBrief(*key) : 0;
}

}  // namespace

IniText IniText::Parse(std::string_view text)
{
    IniText result;
    IniSection* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view trimmed = TrimView(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const std::size_t close = trimmed.find(']');
            const std::string_view name =
                TrimView(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            // A section named twice continues the first, as the profile calls read it.
            current = &result.AddSection(name);
            continue;
        }
        if (trimmed.empty())
            continue;
        const std::size_t eq = trimmed.find('=');
        AnsiString kept = eq != std::string_view::npos && !IsComment(trimmed) ? TrimmedPair(trimmed, eq)
                                                                               : AnsiString(trimmed);
        if (current != nullptr)
            current->AddLine(std::move(kept));
        else
            result.Preamble.push_back(std::move(kept));
    }
    return result;
}

AnsiString IniText::Format() const
{
    AnsiString out;
    for (const AnsiString& line : Preamble)
        out += line + "\r\n";
    for (std::size_t i = 0; i < Sections.size(); ++i) {
        if (i > 0 || !Preamble.empty())
            out += "\r\n";
        out += "[" + Sections[i].Name + "]\r\n";
        for (const AnsiString& line : Sections[i].Lines())
            out += line + "\r\n";
    }
    return out;
}

IniSection* IniText::FindSection(std::string_view name)
{
    // Sections are never named twice (a second heading continues the first), so the remembered
    // one, when it has the name, is the one the index would find.
    if (FLastSection < Sections.size() && SameName(Sections[FLastSection].Name, name))
        return &Sections[FLastSection];
    return FindSection(name, NameIndex::HashOf(name));
}

IniSection* IniText::FindSection(std::string_view name, std::uint32_t hash)
{
    const std::size_t found =
        FSectionIndex.Find(hash, [&](std::size_t at) { return SameName(Sections[at].Name, name); });
    if (found == NameIndex::npos)
        return nullptr;
    FLastSection = found;
    return &Sections[found];
}

IniSection& IniText::AddSection(std::string_view name)
{
    bool added = false;
    return AddSection(name, added);
}

IniSection& IniText::AddSection(std::string_view name, bool& added)
{
    added = false;
    if (FLastSection < Sections.size() && SameName(Sections[FLastSection].Name, name))
        return Sections[FLastSection];
    // Hashed once for the look-up and the index: a stored layout adds sections by the thousand.
    const std::uint32_t hash = NameIndex::HashOf(name);
    if (IniSection* found = FindSection(name, hash))
        return *found;
    added = true;
    Sections.emplace_back(AnsiString(name));
    FSectionIndex.Append(hash);
    FLastSection = Sections.size() - 1;
    return Sections.back();
}

bool IniText::RemoveSection(std::string_view name)
{
    IniSection* found = FindSection(name);
    if (found == nullptr)
        return false;
    const std::size_t position = std::size_t(found - Sections.data());
    Sections.erase(Sections.begin() + std::ptrdiff_t(position));
    FSectionIndex.Erase(position);
    FLastSection = NameIndex::npos;
    return true;
}

std::size_t IniText::RemoveSectionsIf(const std::function<bool(const AnsiString& name)>& predicate)
{
    const std::size_t before = Sections.size();
    std::erase_if(Sections, [&](const IniSection& section) { return predicate(section.Name); });
    if (Sections.size() == before)
        return 0;
    IndexSections();
    return before - Sections.size();
}

void IniText::IndexSections()
{
    FLastSection = NameIndex::npos;
    FSectionIndex = NameIndex();
    for (const IniSection& section : Sections)
        FSectionIndex.Append(NameIndex::HashOf(section.Name));
}

void IniSection::NoteLine(std::string_view line)
{
    if (FIndexed)
        FKeys.Append(LineHash(line));
    if (FBriefed && FLines.size() < kWalkedLines)
        FKeyBriefs[FLines.size()] = LineBrief(line);
    else
        FBriefed = false;  // too long to walk: looked up through the index from now on
    if (FLines.empty())
        FLines.reserve(kFirstReservedLines);
}

void IniSection::AddLine(AnsiString line)
{
    NoteLine(line);
    FLines.push_back(std::move(line));
}

void IniSection::AddKeyLine(std::string_view key, std::string_view value)
{
    // A short line is joined on the stack and made once where it is kept: a saved layout writes
    // its keys by the hundred thousand, and building each in a string of its own first (reserved,
    // appended in three pieces, moved in) cost more than the rest of the write.
    char joined[64];
    const std::size_t size = key.size() + 1 + value.size();
    if (size > sizeof joined) {
        AnsiString line;
        line.reserve(size);
        line.append(key).append(1, '=').append(value);
        AddLine(std::move(line));
        return;
    }
    std::memcpy(joined, key.data(), key.size());
    joined[key.size()] = '=';
    std::memcpy(joined + key.size() + 1, value.data(), value.size());
    const std::string_view line(joined, size);
    NoteLine(line);
    FLines.emplace_back(line);
}

void IniSection::SetValueAt(std::size_t index, std::string_view value)
{
    // The key is unchanged but for the blanks around it, so its hash stands.
    AnsiString& line = FLines[index];
    line = IniText::KeyOf(line) + "=" + AnsiString(value);
}

void IniSection::EraseLine(std::size_t index)
{
    if (FIndexed)
        FKeys.Erase(index);
    if (FBriefed)
        std::copy(FKeyBriefs.begin() + std::ptrdiff_t(index + 1), FKeyBriefs.begin() + std::ptrdiff_t(FLines.size()),
                  FKeyBriefs.begin() + std::ptrdiff_t(index));
    FLines.erase(FLines.begin() + std::ptrdiff_t(index));
}

int IniSection::FindKey(std::string_view key)
{
    const std::string_view wanted = TrimView(key);
    const std::size_t found = FIndexed || FLines.size() > kWalkedLines ? FindIndexed(wanted) : FindWalking(wanted);
    // A key ends at its line's first "=", so none holds a key with one; the line matched then
    // only had the key's text run on past its "=". Asked here, the check costs nothing on a miss.
    if (found == NameIndex::npos || wanted.find('=') != std::string_view::npos)
        return -1;
    return int(found);
}

std::size_t IniSection::FindWalking(std::string_view wanted)
{
    if (!FBriefed) {
        for (std::size_t at = 0; at < FLines.size(); ++at)
            FKeyBriefs[at] = LineBrief(FLines[at]);
        FBriefed = true;
    }
    const std::uint32_t brief = KeyBrief(wanted);
    for (std::size_t at = 0; at < FLines.size(); ++at)
        if (FKeyBriefs[at] == brief && HoldsKey(FLines[at], wanted))
            return at;
    return NameIndex::npos;
}

std::size_t IniSection::FindIndexed(std::string_view wanted)
{
    if (!FIndexed) {
        for (const AnsiString& line : FLines)
            FKeys.Append(LineHash(line));
        FIndexed = true;
    }
    return FKeys.Find(NameIndex::HashOf(wanted), [&](std::size_t at) { return HoldsKey(FLines[at], wanted); });
}

AnsiString IniText::KeyOf(std::string_view line)
{
    if (IsComment(line))
        return AnsiString();
    const std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? AnsiString() : AnsiString(TrimView(line.substr(0, eq)));
}

AnsiString IniText::ValueOf(std::string_view line)
{
    const std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? AnsiString() : AnsiString(line.substr(eq + 1));
}

AnsiString IniDequote(std::string_view value)
{
    value = TrimView(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return AnsiString(value);
}

Integer TCustomIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, Integer defaultValue)
{
    return IniInteger(ReadString(section, ident, ""), defaultValue);
}

void TCustomIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, Integer value)
{
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue)
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

Extended TCustomIniFile::ReadFloat(const AnsiString& section, const AnsiString& ident, Extended defaultValue)
{
    const AnsiString text = ReadString(section, ident, "");
    return text.empty() ? defaultValue : StrToFloatDef(text, defaultValue);
}

void TCustomIniFile::WriteFloat(const AnsiString& section, const AnsiString& ident, Extended value)
{
    WriteString(section, ident, FloatToStr(value));
}

Integer TCustomIniFile::ReadBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream)
{
    const AnsiString text = ReadString(section, ident, "");
    if (text.size() % 2 != 0)
        throw EIniFileException("Неверные двоичные данные в значении "_cp + ident);
    std::string bytes(text.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto digit = [&](char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            throw EIniFileException("Неверные двоичные данные в значении "_cp + ident);
        };
        bytes[i] = char(digit(text[2 * i]) * 16 + digit(text[2 * i + 1]));
    }
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
    return Integer(bytes.size());
}

void TCustomIniFile::WriteBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const Int64 count = stream.Size() - stream.Position();
    std::string bytes(std::size_t(count > 0 ? count : 0), '\0');
    if (!bytes.empty())
        stream.ReadBuffer(bytes.data(), Longint(bytes.size()));
    AnsiString text;
    for (char c : bytes) {
        text += kHex[static_cast<unsigned char>(c) >> 4];
        text += kHex[static_cast<unsigned char>(c) & 15];
    }
    WriteString(section, ident, text);
}

bool TCustomIniFile::SectionExists(const AnsiString& section)
{
    TStringList keys;
    ReadSection(section, keys);
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const AnsiString& section, const AnsiString& ident)
{
    TStringList keys;
    ReadSection(section, keys);
    return keys.IndexOf(ident) >= 0;
}

TMemIniFile::TMemIniFile(const AnsiString& fileName) : TCustomIniFile(fileName)
{
    FText = IniText::Parse(ReadIniFile(fileName));
}

TMemIniFile::~TMemIniFile()
{
    if (!FModified)
        return;
    try {
        UpdateFile();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", Cp1251ToUtf8(e.Message()).c_str());
    }
}

AnsiString TMemIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue)
{
    const AnsiString* line = FindKeyLine(FText, section, ident);
    return line != nullptr ? AnsiString(ValueView(*line)) : defaultValue;
}

bool TMemIniFile::ValueExists(const AnsiString& section, const AnsiString& ident)
{
    return FindKeyLine(FText, section, ident) != nullptr;
}

// Parsed where it is kept, so that reading a number makes no string.
Integer TMemIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, Integer defaultValue)
{
    const AnsiString* line = FindKeyLine(FText, section, ident);
    return line != nullptr ? IniInteger(ValueView(*line), defaultValue) : defaultValue;
}

void TMemIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value)
{
    SetValue(FText, section, ident, value);
    Changed();
}

void TMemIniFile::ReadSection(const AnsiString& section, TStrings& keys)
{
    keys.Clear();
    if (IniSection* target = FText.FindSection(section))
        for (const AnsiString& line : target->Lines())
            if (const AnsiString key = IniText::KeyOf(line); !key.empty())
                keys.Add(key);
}

void TMemIniFile::ReadSections(TStrings& sections)
{
    sections.Clear();
    for (const IniSection& section : FText.Sections)
        sections.Add(section.Name);
}

void TMemIniFile::ReadSectionValues(const AnsiString& section, TStrings& lines)
{
    lines.Clear();
    if (IniSection* target = FText.FindSection(section))
        for (const AnsiString& line : target->Lines())
            if (!IniText::KeyOf(line).empty())
                lines.Add(IniText::KeyOf(line) + "=" + IniText::ValueOf(line));
}

void TMemIniFile::EraseSection(const AnsiString& section)
{
    if (FText.RemoveSection(section))
        Changed();
}

void TMemIniFile::EraseSections(const std::function<bool(const AnsiString& name)>& predicate)
{
    if (FText.RemoveSectionsIf(predicate) > 0)
        Changed();
}

void TMemIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident)
{
    if (RemoveKey(FText, section, ident))
        Changed();
}

void TMemIniFile::UpdateFile()
{
    if (!FileName().empty())
        WriteFileAtomically(FileName(), FText.Format());
    FModified = false;
}

void TMemIniFile::SetText(std::string_view text)
{
    FText = IniText::Parse(text);
    Changed();
}

void TMemIniFile::Clear()
{
    FText = IniText();
    Changed();
}

void TMemIniFile::Rename(const AnsiString& fileName, bool reload)
{
    SetFileName(fileName);
    if (reload) {
        FText = IniText::Parse(ReadIniFile(fileName));
        ++FChanges;
        FModified = false;
    }
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue)
{
    IniText text = Load();
    const AnsiString* line = FindKeyLine(text, section, ident);
    return line != nullptr ? IniDequote(ValueView(*line)) : defaultValue;
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value)
{
    IniText text = Load();
    SetValue(text, section, ident, value);
    Save(text);
}

void TIniFile::ReadSection(const AnsiString& section, TStrings& keys)
{
    keys.Clear();
    IniText text = Load();
    if (IniSection* target = text.FindSection(section))
        for (const AnsiString& line : target->Lines())
            if (const AnsiString key = IniText::KeyOf(line); !key.empty())
                keys.Add(key);
}

void TIniFile::ReadSections(TStrings& sections)
{
    sections.Clear();
    for (const IniSection& section : Load().Sections)
        sections.Add(section.Name);
}

void TIniFile::ReadSectionValues(const AnsiString& section, TStrings& lines)
{
    lines.Clear();
    IniText text = Load();
    if (IniSection* target = text.FindSection(section))
        for (const AnsiString& line : target->Lines())
            if (const AnsiString key = IniText::KeyOf(line); !key.empty())
                lines.Add(key + "=" + IniDequote(IniText::ValueOf(line)));
}

void TIniFile::EraseSection(const AnsiString& section)
{
    IniText text = Load();
    if (text.RemoveSection(section))
        Save(text);
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident)
{
    IniText text = Load();
    if (RemoveKey(text, section, ident))
        Save(text);
}

IniText TIniFile::Load() const
{
    return IniText::Parse(ReadIniFile(FileName()));
}

void TIniFile::Save(const IniText& text) const
{
    WriteFileAtomically(FileName(), text.Format());
}

TIniSectionReader::TIniSectionReader(TCustomIniFile* file, AnsiString section)
    : FFile(file), FSection(std::move(section))
{
    // A file deriving from the memory file may answer otherwise: it is read through its calls.
    if (typeid(*file) == typeid(TMemIniFile))
        FMemory = static_cast<TMemIniFile*>(file);
}

const AnsiString* TIniSectionReader::FindLine(std::string_view ident)
{
    // Sections move as others are added or erased: the one found is trusted only until a change.
    if (FFoundAtChange != FMemory->FChanges) {
        FFound = FMemory->FText.FindSection(FSection);
        FFoundAtChange = FMemory->FChanges;
    }
    return FindKeyLine(FFound, ident);
}

AnsiString TIniSectionReader::ReadString(const AnsiString& ident, const AnsiString& defaultValue)
{
    if (FMemory == nullptr)
        return FFile->ReadString(FSection, ident, defaultValue);
    const AnsiString* line = FindLine(ident);
    return line != nullptr ? AnsiString(ValueView(*line)) : defaultValue;
}

Integer TIniSectionReader::ReadInteger(const AnsiString& ident, Integer defaultValue)
{
    if (FMemory == nullptr)
        return FFile->ReadInteger(FSection, ident, defaultValue);
    const AnsiString* line = FindLine(ident);
    return line != nullptr ? IniInteger(ValueView(*line), defaultValue) : defaultValue;
}

bool TIniSectionReader::ReadBool(const AnsiString& ident, bool defaultValue)
{
    if (FMemory == nullptr)
        return FFile->ReadBool(FSection, ident, defaultValue);
    return ReadInteger(ident, defaultValue ? 1 : 0) != 0;
}

bool TIniSectionReader::HasValue(const AnsiString& ident)
{
    if (FMemory == nullptr)
        return FFile->ReadString(FSection, ident, kNoValue) != kNoValue;
    return FindLine(ident) != nullptr;
}

std::optional<Integer> TIniSectionReader::FindInteger(const AnsiString& ident)
{
    if (FMemory == nullptr)
        return HasValue(ident) ? std::optional<Integer>(ReadInteger(ident, 0)) : std::nullopt;
    const AnsiString* line = FindLine(ident);
    return line != nullptr ? std::optional<Integer>(IniInteger(ValueView(*line), 0)) : std::nullopt;
}

TIniSectionWriter::TIniSectionWriter(TCustomIniFile* file, AnsiString section)
    : FFile(file), FSection(std::move(section))
{
    // A file deriving from the memory file may write otherwise: it is written through its calls.
    if (typeid(*file) == typeid(TMemIniFile))
        FMemory = static_cast<TMemIniFile*>(file);
}

void TIniSectionWriter::WriteMemory(std::string_view ident, std::string_view value)
{
    if (!FWritten) {
        bool added = false;
        IniSection& section = FMemory->FText.AddSection(FSection, added);
        FWritten = true;
        if (added) {
            FAdded = &section;
            FAddedAtChange = FMemory->FChanges;
        }
    }
    // Another write to the file may have moved the section or given it keys: from then on each
    // key is looked up as WriteString looks it up.
    if (FAdded != nullptr && FAddedAtChange == FMemory->FChanges) {
        assert(FAdded->FindKey(ident) < 0 && "a key is written once into a section this writer added");
        FAdded->AddKeyLine(ident, value);
    } else {
        FAdded = nullptr;
        SetValue(FMemory->FText, FSection, ident, value);
    }
    FMemory->Changed();
    FAddedAtChange = FMemory->FChanges;
}

void TIniSectionWriter::WriteString(std::string_view ident, std::string_view value)
{
    if (FMemory != nullptr)
        WriteMemory(ident, value);
    else
        FFile->WriteString(FSection, AnsiString(ident), AnsiString(value));
}

void TIniSectionWriter::WriteInteger(std::string_view ident, Integer value)
{
    if (FMemory == nullptr) {
        FFile->WriteInteger(FSection, AnsiString(ident), value);
        return;
    }
    // Written as IntToStr writes it, without making a string of it first.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    WriteMemory(ident, std::string_view(digits, std::size_t(end - digits)));
}

void TIniSectionWriter::WriteBool(std::string_view ident, bool value)
{
    if (FMemory != nullptr)
        WriteMemory(ident, value ? "1" : "0");
    else
        FFile->WriteBool(FSection, AnsiString(ident), value);
}
