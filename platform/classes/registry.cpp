/*
 * Gives registry-style and ini-style access to a tree of settings keys. TRegistry keeps its open
 * key as a root and a path text, and looks the node up again for each access. Changes are marked
 * with Touch, and closing a key flushes the store unless FKeepDirty holds that back. TRegIniFile
 * adds sections on top: it opens the section's key for the length of one action and then returns
 * to its own key. TRegistryIniFile passes the ini-file interface on to a TRegIniFile it owns.
 */
#include "platform/classes/registry.h"

#include "platform/classes/classes_errors.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

#include <cstring>

namespace
{
// Joins two paths with exactly one backslash between names, dropping empty pieces: "\A\\B\" and
// "C" give "A\B\C". The result never starts or ends with a backslash, which DeleteKey relies on
// when it splits off the last name. An empty result stands for the root itself.
AnsiString JoinPath(std::string_view base, std::string_view relative)
{
    AnsiString result;
    auto append = [&result](std::string_view path) {
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t end = path.find('\\', start);
            if (end == std::string_view::npos)
                end = path.size();
            if (end > start) {
                if (!result.empty())
                    result += '\\';
                result.append(path.substr(start, end - start));
            }
            // For the last piece end is path.size(), so start goes one past it and the loop ends.
            start = end + 1;
        }
    };
    append(base);
    append(relative);
    return result;
}

// Puts the lowest byte first whatever the machine's byte order, so 258 becomes 02 01 00 00. The
// braces list four characters, so zero bytes are kept.
std::string DwordBytes(DWORD n)
{
    return {char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24 & 0xFF)};
}

// The data must hold at least four bytes; ReadInteger checks this before it calls. Reading through
// unsigned char keeps a byte such as 0x80 from being sign-extended over the higher bytes.
DWORD DwordOf(const std::string& data)
{
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    return DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
}
}  // namespace

TRegistry::TRegistry(DWORD access) : FAccess(access) {}

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(HKEY value)
{
    // The current path only has meaning under the old root, so the key is closed before the root
    // changes.
    CloseKey();
    FRootKey = value;
}

// Turns key into a full path below the root and returns its node, or null. A leading backslash
// means a path from the root, anything else is relative to the open key: with "A\B" open, "C"
// gives "A\B\C" and "\C" gives "C". With no key open, both start at the root. fullPath is filled
// in even when the result is null.
SettingsKey* TRegistry::Resolve(const AnsiString& key, bool create, AnsiString& fullPath)
{
    const bool absolute = !key.empty() && key[0] == '\\';
    const std::string_view base = absolute || !FHasKey ? std::string_view() : std::string_view(FCurrentPath);
    fullPath = JoinPath(base, absolute ? std::string_view(key).substr(1) : std::string_view(key));
    SettingsKey* root = Store().Root(FRootKey);
    SettingsKey* node = SettingsStore::Walk(root, fullPath, /*create=*/false);
    // The creating walk runs only after a plain one has failed, so opening a key that already
    // exists does not mark the store as changed.
    if (node == nullptr && create && root != nullptr) {
        node = SettingsStore::Walk(root, fullPath, /*create=*/true);
        if (node != nullptr)
            Store().Touch();
    }
    return node;
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate)
{
    AnsiString fullPath;
    if (Resolve(key, canCreate, fullPath) == nullptr)
        return false;
    // Closing clears the path that Resolve needs for a relative key, so it has to come second. It
    // also means that a failed open leaves the previous key open.
    CloseKey();
    FHasKey = true;
    FCurrentPath = fullPath;
    // The right to write comes from the access given to the object; canCreate has no influence on
    // it.
    FKeyWritable = (FAccess & KEY_SET_VALUE) != 0;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const AnsiString& key)
{
    AnsiString fullPath;
    if (Resolve(key, /*create=*/false, fullPath) == nullptr)
        return false;
    CloseKey();
    // The reduced access stays with the object after this key is closed, so a later OpenKey opens
    // for reading too, and CreateKey raises.
    FAccess = KEY_READ;
    FHasKey = true;
    FCurrentPath = fullPath;
    FKeyWritable = false;
    return true;
}

// Leaves the open key as it is and accepts a key that already exists. Failure is reported by the
// exception, never by a false result.
bool TRegistry::CreateKey(const AnsiString& key)
{
    AnsiString fullPath;
    if ((FAccess & KEY_CREATE_SUB_KEY) == 0 || Resolve(key, /*create=*/true, fullPath) == nullptr)
        throw ERegistryException(FormatMessage(SRegCreateFailed, {key}));
    return true;
}

void TRegistry::CloseKey()
{
    if (!FHasKey)
        return;
    // TRegIniFile::InSection sets FKeepDirty while it switches keys, since each switch passes
    // through here and would otherwise flush the store twice per access.
    if (!FKeepDirty)
        Store().Flush();
    FHasKey = false;
    FKeyWritable = false;
    FCurrentPath.clear();
}

bool TRegistry::DeleteKey(const AnsiString& key)
{
    AnsiString fullPath;
    // An empty full path is the root, which has no parent to be removed from.
    if (Resolve(key, /*create=*/false, fullPath) == nullptr || fullPath.empty())
        return false;
    // "A\B\C" is split into the parent "A\B" and the name "C". A path without a backslash lies
    // directly under the root, so its parent path is empty.
    const std::size_t slash = fullPath.rfind('\\');
    const AnsiString parentPath = slash == AnsiString::npos ? AnsiString() : fullPath.substr(0, slash);
    const AnsiString name = slash == AnsiString::npos ? fullPath : fullPath.substr(slash + 1);
    SettingsKey* parent = SettingsStore::Walk(Store().Root(FRootKey), parentPath, /*create=*/false);
    if (parent == nullptr)
        return false;
    parent->RemoveSubKey(name);
    Store().Touch();
    return true;
}

// Walks from the root at every call, so a key deleted since it was opened gives null here and not
// a stale pointer. Callers must therefore check for null even after a successful open.
SettingsKey* TRegistry::CurrentNode()
{
    if (!FHasKey)
        return nullptr;
    return SettingsStore::Walk(Store().Root(FRootKey), FCurrentPath, /*create=*/false);
}

bool TRegistry::DeleteValue(const AnsiString& name)
{
    SettingsKey* node = CurrentNode();
    // The order matters: RemoveValue runs only on a writable key, and the store is marked as
    // changed only if a value was really removed.
    if (node == nullptr || !FKeyWritable || !node->RemoveValue(name))
        return false;
    Store().Touch();
    return true;
}

bool TRegistry::KeyExists(const AnsiString& key)
{
    AnsiString fullPath;
    return Resolve(key, /*create=*/false, fullPath) != nullptr;
}

bool TRegistry::ValueExists(const AnsiString& name)
{
    SettingsKey* node = CurrentNode();
    return node != nullptr && node->FindValue(name) != nullptr;
}

bool TRegistry::HasSubKeys()
{
    SettingsKey* node = CurrentNode();
    return node != nullptr && !node->SubKeys().empty();
}

void TRegistry::GetKeyNames(TStrings& strings)
{
    // Cleared before the lookup, so that without an open key the caller gets an empty list and not
    // its old contents.
    strings.Clear();
    if (SettingsKey* node = CurrentNode())
        for (const auto& sub : node->SubKeys())
            strings.Add(sub->Name);
}

void TRegistry::GetValueNames(TStrings& strings)
{
    strings.Clear();
    if (SettingsKey* node = CurrentNode())
        for (const SettingsValue& value : node->Values())
            strings.Add(value.Name);
}

bool TRegistry::GetDataInfo(const AnsiString& name, TRegDataInfo& info)
{
    // Reset first, so a false result leaves no data from an earlier call in info.
    info = TRegDataInfo();
    SettingsKey* node = CurrentNode();
    const SettingsValue* value = node != nullptr ? node->FindValue(name) : nullptr;
    if (value == nullptr)
        return false;
    switch (value->Type) {
    case REG_SZ: info.RegData = rdString; break;
    case REG_EXPAND_SZ: info.RegData = rdExpandString; break;
    case REG_DWORD: info.RegData = rdInteger; break;
    case REG_BINARY: info.RegData = rdBinary; break;
    default: info.RegData = rdUnknown; break;
    }
    // Text is stored without a terminating zero, but the reported size counts one: "abc" gives 4,
    // while three binary bytes give 3.
    info.DataSize = Integer(value->Data.size()) + (info.RegData == rdString || info.RegData == rdExpandString ? 1 : 0);
    return true;
}

TRegDataType TRegistry::GetDataType(const AnsiString& name)
{
    TRegDataInfo info;
    // The result is ignored on purpose of the return type: for a missing value the caller gets the
    // type that a fresh TRegDataInfo holds.
    GetDataInfo(name, info);
    return info.RegData;
}

Integer TRegistry::GetDataSize(const AnsiString& name)
{
    TRegDataInfo info;
    // A missing value is -1 because 0 is the proper size of an empty binary value.
    return GetDataInfo(name, info) ? info.DataSize : -1;
}

void TRegistry::ReadError(const AnsiString& name)
{
    throw ERegistryException(FormatMessage(SInvalidRegType, {name}));
}

// Keeps two cases apart: having no open key raises, while a missing value returns null and leaves
// the choice to the caller. ReadString then answers with an empty string, ReadInteger and
// ReadFloat raise.
const SettingsValue* TRegistry::ReadValue(const AnsiString& name)
{
    SettingsKey* node = CurrentNode();
    if (node == nullptr)
        throw ERegistryException(FormatMessage(SRegGetDataFailed, {name}));
    return node->FindValue(name);
}

void TRegistry::WriteValue(const AnsiString& name, DWORD type, std::string data)
{
    SettingsKey* node = CurrentNode();
    if (node == nullptr || !FKeyWritable)
        throw ERegistryException(FormatMessage(SRegSetDataFailed, {name}));
    SettingsValue* value = node->FindValue(name);
    if (value == nullptr) {
        node->AddValue(SettingsValue{name, type, std::move(data)});
    } else {
        // The type is replaced along with the data, so writing an integer over a text value turns
        // it into a REG_DWORD.
        value->Type = type;
        value->Data = std::move(data);
    }
    Store().Touch();
}

AnsiString TRegistry::ReadString(const AnsiString& name)
{
    const SettingsValue* value = ReadValue(name);
    if (value == nullptr)
        return AnsiString();
    // Expandable text is returned as stored, with its %NAME% references left in place.
    if (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ)
        ReadError(name);
    return value->Data;
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value)
{
    WriteValue(name, REG_SZ, value);
}

void TRegistry::WriteExpandString(const AnsiString& name, const AnsiString& value)
{
    WriteValue(name, REG_EXPAND_SZ, value);
}

Integer TRegistry::ReadInteger(const AnsiString& name)
{
    const SettingsValue* value = ReadValue(name);
    if (value == nullptr)
        throw ERegistryException(FormatMessage(SRegGetDataFailed, {name}));
    // The size is tested as well as the type, because DwordOf reads four bytes unconditionally.
    // ReadError throws, so the conversion is not reached after a mismatch.
    if (value->Type != REG_DWORD || value->Data.size() != 4)
        ReadError(name);
    return Integer(DwordOf(value->Data));
}

void TRegistry::WriteInteger(const AnsiString& name, Integer value)
{
    WriteValue(name, REG_DWORD, DwordBytes(DWORD(value)));
}

bool TRegistry::ReadBool(const AnsiString& name)
{
    return ReadInteger(name) != 0;
}

void TRegistry::WriteBool(const AnsiString& name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

double TRegistry::ReadFloat(const AnsiString& name)
{
    const SettingsValue* value = ReadValue(name);
    if (value == nullptr)
        throw ERegistryException(FormatMessage(SRegGetDataFailed, {name}));
    if (value->Type != REG_BINARY || value->Data.size() != sizeof(double))
        ReadError(name);
    std::uint64_t bits = 0;
    // Goes from the last byte to the first, so that byte 0 ends up lowest, mirroring WriteFloat on
    // a machine of either byte order.
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | static_cast<unsigned char>(value->Data[std::size_t(i)]);
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

void TRegistry::WriteFloat(const AnsiString& name, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::string data(8, '\0');
    // Stores the bit pattern lowest byte first: 1.0 is 0x3FF0000000000000 and becomes six zero
    // bytes, then F0 and 3F.
    for (int i = 0; i < 8; ++i)
        data[std::size_t(i)] = char(bits >> (8 * i) & 0xFF);
    WriteValue(name, REG_BINARY, std::move(data));
}

Integer TRegistry::ReadBinaryData(const AnsiString& name, void* buffer, Integer bufferSize)
{
    SettingsKey* node = CurrentNode();
    const SettingsValue* value = node != nullptr ? node->FindValue(name) : nullptr;
    if (value == nullptr)
        return 0;
    // A buffer that is too small raises before anything is copied: ten stored bytes do not go
    // partly into a buffer of eight. The test for a negative size must precede the cast, which
    // would turn -1 into a huge limit.
    if ((value->Type != REG_BINARY && value->Type != REG_NONE) || bufferSize < 0 ||
        value->Data.size() > std::size_t(bufferSize))
        ReadError(name);
    if (!value->Data.empty())
        std::memcpy(buffer, value->Data.data(), value->Data.size());
    return Integer(value->Data.size());
}

void TRegistry::WriteBinaryData(const AnsiString& name, const void* buffer, Integer bufferSize)
{
    // Checked before the cast below, where a negative size would become an enormous length.
    Verify(bufferSize >= 0);
    WriteValue(name, REG_BINARY, std::string(static_cast<const char*>(buffer), std::size_t(bufferSize)));
}

TRegIniFile::TRegIniFile(const AnsiString& fileName, DWORD access)
    : TRegIniFile(HKEY_CURRENT_USER, fileName, access)
{
}

TRegIniFile::TRegIniFile(HKEY root, const AnsiString& fileName, DWORD access) : TRegistry(access), FFileName(fileName)
{
    SetRootKey(root);
    // With exactly KEY_READ a missing key is not created, and any other access creates it. The
    // result is not tested: if no key could be opened, InSection returns false, so reads give
    // their defaults and writes raise.
    OpenKey(fileName, /*canCreate=*/access != KEY_READ);
}

// Runs action with the section as the open key, then goes back to the key open before. An empty
// section means the current key itself. Returns false, without running action, if no key is open
// or the section cannot be opened; readers then keep their default, and writers turn it into an
// exception.
template <typename Action>
bool TRegIniFile::InSection(const AnsiString& section, bool create, Action action)
{
    if (!HasCurrentKey())
        return false;
    if (section.empty()) {
        action();
        return true;
    }
    const AnsiString savedPath = CurrentPath();
    // Holds back the flush in CloseKey during both switches. Each way out has to clear it again,
    // or closing the key later would not flush the changes either.
    FKeepDirty = true;
    if (!OpenKey(section, create)) {
        FKeepDirty = false;
        return false;
    }
    try {
        action();
    } catch (...) {
        // The backslash makes the saved path absolute. Without it, going back to "A" from section
        // "S" would look for "A\S\A". FKeepDirty is cleared only afterwards, as this call closes
        // the section's key.
        OpenKey("\\" + savedPath, false);
        FKeepDirty = false;
        throw;
    }
    OpenKey("\\" + savedPath, false);
    FKeepDirty = false;
    return true;
}

AnsiString TRegIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue)
{
    AnsiString result = defaultValue;
    InSection(section, false, [&] {
        // The default stands in only for a missing value: stored empty text is returned as empty,
        // and a value that is not text still raises.
        if (ValueExists(ident))
            result = TRegistry::ReadString(ident);
    });
    return result;
}

void TRegIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value)
{
    if (!InSection(section, true, [&] { TRegistry::WriteString(ident, value); }))
        throw ERegistryException(FormatMessage(SRegSetDataFailed, {ident}));
}

Integer TRegIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, Integer defaultValue)
{
    Integer result = defaultValue;
    InSection(section, false, [&] {
        if (!ValueExists(ident))
            return;
        // WriteInteger of this class stores text, so text is parsed here, and text that is no
        // number gives the default. Other types go to the typed read, which raises unless the
        // value is a REG_DWORD.
        if (GetDataType(ident) == rdString)
            result = StrToIntDef(TRegistry::ReadString(ident), defaultValue);
        else
            result = TRegistry::ReadInteger(ident);
    });
    return result;
}

void TRegIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, Integer value)
{
    // Stored as text, so 42 becomes the REG_SZ value "42" even where a REG_DWORD stood before;
    // WriteTypedInteger is the call that writes a REG_DWORD.
    WriteString(section, ident, IntToStr(value));
}

bool TRegIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue)
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

void TRegIniFile::ReadSection(const AnsiString& section, TStrings& strings)
{
    // InSection may return without running the action, and the list must be empty in that case
    // too.
    strings.Clear();
    InSection(section, false, [&] { GetValueNames(strings); });
}

void TRegIniFile::ReadSections(TStrings& strings)
{
    GetKeyNames(strings);
}

void TRegIniFile::ReadSectionValues(const AnsiString& section, TStrings& strings)
{
    strings.Clear();
    InSection(section, false, [&] {
        TStringList names;
        GetValueNames(names);
        for (Integer i = 0; i < names.Count(); ++i) {
            const AnsiString name = names.Strings(i);
            // Text and integers both become name=value lines, so "640" and a REG_DWORD of 640 look
            // the same. Values of other types are left out.
            const TRegDataType type = GetDataType(name);
            if (type == rdString || type == rdExpandString)
                strings.Add(name + "=" + TRegistry::ReadString(name));
            else if (type == rdInteger)
                strings.Add(name + "=" + IntToStr(TRegistry::ReadInteger(name)));
        }
    });
}

void TRegIniFile::EraseSection(const AnsiString& section)
{
    // An empty section would resolve to the file's own key and delete it whole. Without an open
    // key the name would be looked up directly under the root.
    if (HasCurrentKey() && !section.empty())
        TRegistry::DeleteKey(section);
}

void TRegIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident)
{
    // Removes one value, not a key. A missing section is not created for it.
    InSection(section, false, [&] { DeleteValue(ident); });
}

Integer TRegIniFile::ReadBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream)
{
    Integer count = 0;
    InSection(section, false, [&] {
        const SettingsValue* value = ReadValue(ident);
        // A value of another type counts as absent here: the stream stays untouched and the result
        // is 0, where ReadBinaryData would raise.
        if (value == nullptr || (value->Type != REG_BINARY && value->Type != REG_NONE) || value->Data.empty())
            return;
        stream.WriteBuffer(value->Data.data(), Longint(value->Data.size()));
        count = Integer(value->Data.size());
    });
    return count;
}

void TRegIniFile::WriteBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream)
{
    // Takes what lies between the stream's position and its end: size 100 at position 40 gives 60
    // bytes, and a position at the end stores an empty value. Reading comes before the section is
    // opened, so a failed read changes no setting.
    const Int64 count = stream.Size() - stream.Position();
    std::string bytes(std::size_t(count > 0 ? count : 0), '\0');
    if (!bytes.empty())
        stream.ReadBuffer(bytes.data(), Longint(bytes.size()));
    if (!InSection(section, true, [&] { WriteValue(ident, REG_BINARY, std::move(bytes)); }))
        throw ERegistryException(FormatMessage(SRegSetDataFailed, {ident}));
}

void TRegIniFile::WriteTypedInteger(const AnsiString& section, const AnsiString& ident, Integer value)
{
    if (!InSection(section, true, [&] {
            // Keeps the form of an existing text value, and writes a REG_DWORD for a new value or
            // one of another type.
            if (ValueExists(ident) && GetDataType(ident) == rdString)
                TRegistry::WriteString(ident, IntToStr(value));
            else
                TRegistry::WriteInteger(ident, value);
        }))
        throw ERegistryException(FormatMessage(SRegSetDataFailed, {ident}));
}

TRegistryIniFile::TRegistryIniFile(const AnsiString& fileName, DWORD access)
    : TCustomIniFile(fileName), FRegIniFile(std::make_unique<TRegIniFile>(fileName, access))
{
}

TRegistryIniFile::~TRegistryIniFile() = default;

// This and the following calls pass straight on, so the rules of TRegIniFile for defaults, types
// and exceptions hold here too.
AnsiString TRegistryIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue)
{
    return FRegIniFile->ReadString(section, ident, defaultValue);
}
void TRegistryIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value)
{
    FRegIniFile->WriteString(section, ident, value);
}
Integer TRegistryIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, Integer defaultValue)
{
    return FRegIniFile->ReadInteger(section, ident, defaultValue);
}
void TRegistryIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, Integer value)
{
    FRegIniFile->WriteInteger(section, ident, value);
}
bool TRegistryIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue)
{
    return FRegIniFile->ReadBool(section, ident, defaultValue);
}
void TRegistryIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value)
{
    FRegIniFile->WriteBool(section, ident, value);
}
void TRegistryIniFile::ReadSection(const AnsiString& section, TStrings& keys)
{
    FRegIniFile->ReadSection(section, keys);
}
void TRegistryIniFile::ReadSections(TStrings& sections)
{
    FRegIniFile->ReadSections(sections);
}
void TRegistryIniFile::ReadSectionValues(const AnsiString& section, TStrings& lines)
{
    FRegIniFile->ReadSectionValues(section, lines);
}
void TRegistryIniFile::EraseSection(const AnsiString& section)
{
    FRegIniFile->EraseSection(section);
}
void TRegistryIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident)
{
    FRegIniFile->DeleteKey(section, ident);
}
Integer TRegistryIniFile::ReadBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream)
{
    return FRegIniFile->ReadBinaryStream(section, ident, stream);
}
void TRegistryIniFile::WriteBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream)
{
    FRegIniFile->WriteBinaryStream(section, ident, stream);
}
void TRegistryIniFile::UpdateFile()
{
    // Writes through section keys are not flushed as they happen, so this is how a caller has them
    // flushed while the key stays open.
    CurrentSettingsStore().Flush();
}
TRegDataType TRegistryIniFile::GetDataType(const AnsiString& section, const AnsiString& ident)
{
    TRegDataType type = rdUnknown;
    if (section.empty())
        return FRegIniFile->GetDataType(ident);
    const AnsiString saved = FRegIniFile->CurrentPath();
    // Switches keys by hand, without FKeepDirty, so each successful OpenKey also flushes the
    // store. If the section is missing, the open key stays as it was and the type remains
    // rdUnknown.
    if (FRegIniFile->HasCurrentKey() && FRegIniFile->OpenKey(section, false)) {
        type = FRegIniFile->GetDataType(ident);
        FRegIniFile->OpenKey("\\" + saved, false);
    }
    return type;
}
