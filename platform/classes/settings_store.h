#pragma once

#include "platform/classes/name_index.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The settings store that stands in for the registry: a tree of keys under the root keys, each
// holding typed values. Names keep their case and compare ignoring case (Cyrillic too); they are
// CP1251 in memory and UTF-8 in the file.
//
// The file (one per user, SettingsFileName()) is text:
//
//     ORMILAN SETTINGS 1
//     [HKEY_CURRENT_USER\Software\Тальвир\Карта]
//     "Flags"=dword:00000002
//     "NormPos"=sz:"10,20,300,400"
//     "Path"=expand_sz:"%HOME%\\data"
//     "Position"=hex:00,00,00,00,00,00,f0,3f
//     "Other"=hex(7):61,00,00
//     @=sz:"the default value of the key"
//
// Strings are quoted; \\ \" \n \r \t and \xHH stand for the backslash, the quote and control
// bytes. A key with no values still gets its line, so empty keys survive. Writes replace the
// whole file atomically (temporary file, fsync, rename): a crash leaves the old file or the new.
// A file whose text is damaged is moved aside (name + ".corrupt", then ".corrupt-2" ...), reported
// once through the problem hook, and the store starts empty. A file that cannot be read at all (no
// permission, not a regular file, beyond kMaxSettingsFileBytes or kMaxSettingsEntries) is
// reported and left as it is: the store starts empty and writes nothing over it, as it may hold
// other programs' keys.

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// The predefined root keys with their Windows values. A constant converts to HKEY where one is
// wanted, and stays a compile-time constant (no work before main).
struct PredefinedKey
{
    std::uintptr_t Id;
    operator HKEY() const { return HandleFromId<HKEY>(Id); }
};
inline constexpr PredefinedKey HKEY_CLASSES_ROOT{0x80000000u};
inline constexpr PredefinedKey HKEY_CURRENT_USER{0x80000001u};
inline constexpr PredefinedKey HKEY_LOCAL_MACHINE{0x80000002u};
inline constexpr PredefinedKey HKEY_USERS{0x80000003u};
inline constexpr PredefinedKey HKEY_CURRENT_CONFIG{0x80000005u};
inline constexpr PredefinedKey HKEY_DYN_DATA{0x80000006u};

// Limits of the file reader. A larger file, or one of more keys and values together than the
// entry limit (which bounds the memory a load takes: the program itself keeps a few hundred), is
// left unread; a longer name or deeper key is damage.
inline constexpr std::size_t kMaxSettingsFileBytes = 16u << 20;
inline constexpr std::size_t kMaxSettingsEntries = 300'000;
inline constexpr std::size_t kMaxSettingsKeyName = 255;
inline constexpr std::size_t kMaxSettingsKeyDepth = 512;

struct SettingsValue
{
    AnsiString Name;  // "" is the key's default value
    DWORD Type = REG_NONE;
    std::string Data;  // strings without their terminating NUL; DWORD as 4 bytes little-endian
};

// A key keeps its sub-keys and values in the order they came, and finds them by name through an
// index, so that loading a file and looking names up stay linear in the number of names.
class SettingsKey
{
public:
    AnsiString Name;

    const std::vector<std::unique_ptr<SettingsKey>>& SubKeys() const { return FSubKeys; }
    const std::vector<SettingsValue>& Values() const { return FValues; }

    SettingsKey* FindSubKey(std::string_view name) const;
    SettingsKey& AddSubKey(std::string_view name);  // the existing one when there is one
    bool RemoveSubKey(std::string_view name);
    SettingsValue* FindValue(std::string_view name);
    const SettingsValue* FindValue(std::string_view name) const;
    // Adds a value whose name the key does not hold yet; answers the value now kept.
    SettingsValue& AddValue(SettingsValue value);
    // Makes room for that many more values, so that a key read from the file grows once.
    void ReserveValues(std::size_t more);
    bool RemoveValue(std::string_view name);

private:
    std::size_t SubKeyPosition(std::string_view name) const;
    std::size_t ValuePosition(std::string_view name) const;

    std::vector<std::unique_ptr<SettingsKey>> FSubKeys;
    std::vector<SettingsValue> FValues;
    // Positions in the vectors above by name.
    NameIndex FSubKeyIndex;
    NameIndex FValueIndex;
};

class SettingsStore
{
public:
    // A store kept only in memory (tests, or a program that must not touch the disk).
    SettingsStore();
    // A store backed by a file (CP1251 name); loads it now. A damaged file is moved aside, an
    // unreadable one kept and never written; both are reported. A missing file is an empty store.
    explicit SettingsStore(const AnsiString& fileName);
    ~SettingsStore();

    // The root key node, or nullptr for a handle that is not a predefined key.
    SettingsKey* Root(HKEY root);
    // Follows a path of "\"-separated names from a node; nullptr when a key is missing. With
    // create, missing keys are made. Empty names between separators are skipped.
    static SettingsKey* Walk(SettingsKey* from, std::string_view path, bool create);

    // Forgets that anything changed, so that nothing is written (a test's stand-in for a crash).
    void DiscardChanges() { FDirty = false; }
    // Marks the store changed; Flush writes it when it is backed by a file.
    void Touch() { FDirty = true; }
    // Writes the file if anything changed. A failure is reported through the problem hook (once
    // until a save succeeds again) and the store stays changed, so a later flush tries again.
    // Answers whether the file is current.
    bool Flush();

    const AnsiString& FileName() const { return FFileName; }
    // Parses file text into the store, replacing its contents; raises EParserError on bad text
    // and EReadError beyond kMaxSettingsEntries.
    void LoadText(std::string_view utf8);
    std::string SaveText() const;

private:
    void RefuseUnreadable(const AnsiString& reason);

    std::vector<std::unique_ptr<SettingsKey>> FRoots;  // one per predefined key, created on demand
    AnsiString FFileName;
    bool FDirty = false;
    bool FSaveProblemShown = false;  // one report per run of failures, not one per attempt
    bool FSaveRefused = false;       // the file could not be read: it is never written over
};

// The per-user settings file: ConfigFolder()/ormilan/registry.
AnsiString SettingsFileName();

// The store the registry classes use. Created on first use from SettingsFileName(); tests
// install their own (in memory, or on a temporary file). UseSettingsStore(nullptr) flushes and
// drops the current one.
SettingsStore& CurrentSettingsStore();
void UseSettingsStore(std::unique_ptr<SettingsStore> store);

// Shows a problem with the settings file to the user; stderr until the application installs a
// hook that shows a message box.
using SettingsProblemHook = std::function<void(const AnsiString& message)>;
void SetSettingsProblemHook(SettingsProblemHook hook);
