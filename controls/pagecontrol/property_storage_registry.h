#pragma once

#include "controls/pagecontrol/property_storage.h"

#include <memory>

class TRegistry;

// Objects as keys under the current user's hive: one subkey per path element, a "[ClassName]"
// subkey naming the class, values as REG_DWORD, 8-byte REG_BINARY doubles and quoted REG_SZ.
class TcxRegistryReader : public TcxCustomReader
{
public:
    explicit TcxRegistryReader(const AnsiString& storageName);
    ~TcxRegistryReader() override;
    static std::unique_ptr<TcxCustomReader> Create(const AnsiString& storageName);

    void ReadProperties(const AnsiString& objectPath, const AnsiString& className,
                        std::vector<AnsiString>& names) override;
    void ReadValue(const AnsiString& objectPath, const AnsiString& className, Variant& value,
                   const AnsiString& propertyName) override;
    void ReadChildren(const AnsiString& objectPath, const AnsiString& className,
                      std::vector<AnsiString>& classNames, std::vector<AnsiString>& objectNames) override;

private:
    class TRegistryAccess;
    bool Open(const AnsiString& key);

    std::unique_ptr<TRegistryAccess> FRegistry;
    AnsiString FKey;
    AnsiString FOpenKey;
    bool FOpen = false;
};

class TcxRegistryWriter : public TcxCustomWriter
{
public:
    TcxRegistryWriter(const AnsiString& storageName, bool reCreate);
    ~TcxRegistryWriter() override;
    static std::unique_ptr<TcxCustomWriter> Create(const AnsiString& storageName, bool reCreate);

    void BeginObject(const AnsiString& objectPath, const AnsiString& className) override;
    void EndObject(const AnsiString& objectPath, const AnsiString& className) override;
    void WriteValue(const AnsiString& objectPath, const AnsiString& className, const Variant& value,
                    const AnsiString& propertyName) override;

private:
    std::unique_ptr<TRegistry> FRegistry;
    AnsiString FKey;
    AnsiString FPendingKey;  // the parent's key, to open before the next value
    bool FStorageOpened = false;
};

// The key of an object: the storage key followed by the path's elements.
AnsiString RegistryObjectKey(const AnsiString& storageKey, const AnsiString& objectPath);

inline constexpr std::string_view scxCantCreateRegistryKey = "Can't create the registry key: \\%s";
inline constexpr std::string_view scxCantOpenRegistryKey = "Can't open the registry key: \\%s";
inline constexpr std::string_view scxErrorStoreObject = "Error store %s object";
