#pragma once

#include "controls/pagecontrol/property_storage.h"

#include <memory>
#include <unordered_map>

class TcxStorageIniFile;

// Objects as INI sections named "path: ClassName"; values as name=value lines.
class TcxIniFileReader : public TcxCustomReader
{
public:
    explicit TcxIniFileReader(const AnsiString& storageName);
    ~TcxIniFileReader() override;
    static std::unique_ptr<TcxCustomReader> Create(const AnsiString& storageName);

    void ReadProperties(const AnsiString& objectPath, const AnsiString& className,
                        std::vector<AnsiString>& names) override;
    void ReadValue(const AnsiString& objectPath, const AnsiString& className, Variant& value,
                   const AnsiString& propertyName) override;
    void ReadChildren(const AnsiString& objectPath, const AnsiString& className,
                      std::vector<AnsiString>& classNames, std::vector<AnsiString>& objectNames) override;

private:
    struct SectionParts
    {
        AnsiString Name;
        AnsiString ClassName;
    };
    void SplitSections();

    std::unique_ptr<TcxStorageIniFile> FIniFile;
    std::vector<SectionParts> FSections;
    // The sections of each parent path (upper case), in file order: an object's children are
    // found without a walk over every section.
    std::unordered_map<AnsiString, std::vector<std::size_t>> FChildren;
    bool FSectionsSplit = false;
};

class TcxIniFileWriter : public TcxCustomWriter
{
public:
    TcxIniFileWriter(const AnsiString& storageName, bool reCreate);
    ~TcxIniFileWriter() override;  // writes the file
    static std::unique_ptr<TcxCustomWriter> Create(const AnsiString& storageName, bool reCreate);

    void BeginObject(const AnsiString& objectPath, const AnsiString& className) override;
    void WriteValue(const AnsiString& objectPath, const AnsiString& className, const Variant& value,
                    const AnsiString& propertyName) override;

private:
    std::unique_ptr<TcxStorageIniFile> FIniFile;
};
