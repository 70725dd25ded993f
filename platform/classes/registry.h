#pragma once

#include "platform/classes/ini_files.h"
#include "platform/classes/settings_store.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <memory>

class TStrings;
class TStream;

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr DWORD KEY_NOTIFY = 0x0010;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD KEY_WRITE = 0x20006;
inline constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

enum TRegDataType
{
    rdUnknown,
    rdString,
    rdExpandString,
    rdInteger,
    rdBinary
};

struct TRegDataInfo
{
    TRegDataType RegData = rdUnknown;
    Integer DataSize = 0;  // strings count their terminating NUL, as stored
};

// A cursor on the settings store: a root key, an open key and typed values. A path that begins
// with "\" is absolute from the root; any other is relative to the open key. A read of the wrong
// type raises ERegistryException "Invalid data type for '%s'"; a read of a missing value (other
// than a string, which reads as "") raises "Failed to get data for '%s'"; a write without a
// writable open key raises "Failed to set data for '%s'". Changes reach the file when the key is
// closed (CloseKey, another OpenKey of an absolute path, or destruction).
class TRegistry : public TObject
{
public:
    TRegistry() : TRegistry(KEY_ALL_ACCESS) {}
    explicit TRegistry(DWORD access);
    ~TRegistry() override;

    HKEY RootKey() const { return FRootKey; }
    void SetRootKey(HKEY value);
    DWORD Access() const { return FAccess; }
    void SetAccess(DWORD value) { FAccess = value; }
    bool HasCurrentKey() const { return FHasKey; }
    const AnsiString& CurrentPath() const { return FCurrentPath; }

    bool OpenKey(const AnsiString& key, bool canCreate);
    // Opens for reading only; never creates a key.
    bool OpenKeyReadOnly(const AnsiString& key);
    // Creates the key (and its parents); raises "Failed to create key %s" when access forbids it.
    bool CreateKey(const AnsiString& key);
    void CloseKey();
    // Deletes the key and everything beneath it.
    bool DeleteKey(const AnsiString& key);
    bool DeleteValue(const AnsiString& name);
    bool KeyExists(const AnsiString& key);
    bool ValueExists(const AnsiString& name);
    bool HasSubKeys();
    void GetKeyNames(TStrings& strings);
    void GetValueNames(TStrings& strings);
    TRegDataType GetDataType(const AnsiString& name);
    bool GetDataInfo(const AnsiString& name, TRegDataInfo& info);
    Integer GetDataSize(const AnsiString& name);  // -1 for a missing value

    AnsiString ReadString(const AnsiString& name);
    void WriteString(const AnsiString& name, const AnsiString& value);
    void WriteExpandString(const AnsiString& name, const AnsiString& value);
    Integer ReadInteger(const AnsiString& name);
    void WriteInteger(const AnsiString& name, Integer value);
    bool ReadBool(const AnsiString& name);
    void WriteBool(const AnsiString& name, bool value);
    // Floats and dates are 8-byte doubles in binary values.
    double ReadFloat(const AnsiString& name);
    void WriteFloat(const AnsiString& name, double value);
    TDateTime ReadDateTime(const AnsiString& name) { return ReadFloat(name); }
    void WriteDateTime(const AnsiString& name, TDateTime value) { WriteFloat(name, value); }
    TDateTime ReadDate(const AnsiString& name) { return ReadFloat(name); }
    void WriteDate(const AnsiString& name, TDateTime value) { WriteFloat(name, value); }
    TDateTime ReadTime(const AnsiString& name) { return ReadFloat(name); }
    void WriteTime(const AnsiString& name, TDateTime value) { WriteFloat(name, value); }
    // Copies a binary value into buffer; answers its size (0 for a missing value). A value of
    // another type, or larger than bufferSize, raises "Invalid data type".
    Integer ReadBinaryData(const AnsiString& name, void* buffer, Integer bufferSize);
    void WriteBinaryData(const AnsiString& name, const void* buffer, Integer bufferSize);

protected:
    SettingsKey* CurrentNode();
    const SettingsValue* ReadValue(const AnsiString& name);
    void WriteValue(const AnsiString& name, DWORD type, std::string data);
    [[noreturn]] void ReadError(const AnsiString& name);

    // Set while a subclass moves between keys of its own (TRegIniFile's sections), so that the
    // file is not rewritten at every step; the final CloseKey writes it.
    bool FKeepDirty = false;

private:
    // The node a key path names (absolute with a leading "\"), and that path from the root.
    SettingsKey* Resolve(const AnsiString& key, bool create, AnsiString& fullPath);
    // The store in use now (looked up at each call, so a replaced store is never left dangling).
    static SettingsStore& Store() { return CurrentSettingsStore(); }

    HKEY FRootKey = HKEY_CURRENT_USER;
    DWORD FAccess;
    bool FHasKey = false;
    bool FKeyWritable = false;
    AnsiString FCurrentPath;  // from the root, without a leading "\"
};

// The registry seen as an INI file: a section is a subkey of the file's key and an ident is a
// value. Integers and Booleans are written as strings; strings or DWORDs read back.
class TRegIniFile : public TRegistry
{
public:
    // Opens fileName under HKEY_CURRENT_USER, creating it unless access is KEY_READ.
    explicit TRegIniFile(const AnsiString& fileName, DWORD access = KEY_ALL_ACCESS);
    TRegIniFile(HKEY root, const AnsiString& fileName, DWORD access = KEY_ALL_ACCESS);

    const AnsiString& FileName() const { return FFileName; }
    AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue);
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
    Integer ReadInteger(const AnsiString& section, const AnsiString& ident, Integer defaultValue);
    void WriteInteger(const AnsiString& section, const AnsiString& ident, Integer value);
    bool ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue);
    void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);
    void ReadSection(const AnsiString& section, TStrings& strings);
    void ReadSections(TStrings& strings);
    void ReadSectionValues(const AnsiString& section, TStrings& strings);
    void EraseSection(const AnsiString& section);
    void DeleteKey(const AnsiString& section, const AnsiString& ident);
    using TRegistry::DeleteKey;
    // A binary value of a section: reading takes binary and untyped values only (0 for any other
    // type or a missing value); writing stores a binary value.
    Integer ReadBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream);
    void WriteBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream);
    // An integer as a DWORD value, or as text where a string value already stands.
    void WriteTypedInteger(const AnsiString& section, const AnsiString& ident, Integer value);

private:
    // Runs action with the section's key open (the file's key itself for ""); false when the
    // section is missing and create is false.
    template <typename Action>
    bool InSection(const AnsiString& section, bool create, Action action);

    AnsiString FFileName;
};

// The INI interface of TCustomIniFile over a registry key, for code written against INI files.
class TRegistryIniFile : public TCustomIniFile
{
public:
    explicit TRegistryIniFile(const AnsiString& fileName, DWORD access = KEY_ALL_ACCESS);
    ~TRegistryIniFile() override;

    TRegIniFile& RegIniFile() { return *FRegIniFile; }

    AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue) override;
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
    Integer ReadInteger(const AnsiString& section, const AnsiString& ident, Integer defaultValue) override;
    void WriteInteger(const AnsiString& section, const AnsiString& ident, Integer value) override;
    bool ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue) override;
    void WriteBool(const AnsiString& section, const AnsiString& ident, bool value) override;
    void ReadSection(const AnsiString& section, TStrings& keys) override;
    void ReadSections(TStrings& sections) override;
    void ReadSectionValues(const AnsiString& section, TStrings& lines) override;
    void EraseSection(const AnsiString& section) override;
    void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
    void UpdateFile() override;
    Integer ReadBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream) override;
    void WriteBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream) override;
    // The stored type of a value (rdUnknown when missing).
    TRegDataType GetDataType(const AnsiString& section, const AnsiString& ident);

private:
    std::unique_ptr<TRegIniFile> FRegIniFile;
};
