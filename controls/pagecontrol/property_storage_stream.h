#pragma once

#include "controls/pagecontrol/property_storage.h"

#include <memory>
#include <string_view>
#include <unordered_map>

class TStream;

// One stored object of the stream format: its name, class, properties and children.
struct TcxStreamNode
{
    AnsiString Name;
    AnsiString ClassName;
    std::vector<std::pair<AnsiString, Variant>> Properties;
    std::vector<std::unique_ptr<TcxStreamNode>> Children;
};

// Type codes of stored property values.
enum TcxStreamValueCode : Integer
{
    svcBoolean = 1,
    svcChar = 2,
    svcCurrency = 3,
    svcDate = 4,
    svcFloat = 5,
    svcInteger = 6,
    svcSingle = 7,
    svcString = 8,
    svcWideString = 9,
};

// Reads one object tree when a restore starts, so that trees stored one after another come back
// in the same order. A damaged stream raises EReadError "Stream read error".
class TcxStreamReader : public TcxCustomReader
{
public:
    explicit TcxStreamReader(TStream* stream);
    ~TcxStreamReader() override;

    void LoadTree();
    const TcxStreamNode* Root() const { return FRoot.get(); }

    void ReadProperties(const AnsiString& objectPath, const AnsiString& className,
                        std::vector<AnsiString>& names) override;
    void ReadValue(const AnsiString& objectPath, const AnsiString& className, Variant& value,
                   const AnsiString& propertyName) override;
    void ReadChildren(const AnsiString& objectPath, const AnsiString& className,
                      std::vector<AnsiString>& classNames, std::vector<AnsiString>& objectNames) override;

private:
    // Names compare with a-z folded to A-Z. The keys view the node's own names, which live as
    // long as the tree the index is dropped with, so neither building nor searching allocates a
    // name: a restore of a wide node asks for every one of its names.
    struct NameHash
    {
        std::size_t operator()(std::string_view name) const;
    };
    struct SameName
    {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using NameIndex = std::unordered_map<std::string_view, std::size_t, NameHash, SameName>;
    // A node's properties and children by name (the first of a name wins), made the first time
    // the node is searched.
    struct NodeIndex
    {
        NameIndex Properties;
        NameIndex Children;
    };
    const NodeIndex& IndexOf(const TcxStreamNode* node);
    const TcxStreamNode* Find(const AnsiString& objectPath);

    TStream* FStream;
    std::unique_ptr<TcxStreamNode> FRoot;
    std::unordered_map<const TcxStreamNode*, NodeIndex> FIndexes;
    AnsiString FLastPath;
    const TcxStreamNode* FLastNode = nullptr;
};

// Builds the tree in memory while storing; Flush writes it to the stream and drops it. A value of
// a kind without a type code is left out, so that everything written reads back.
class TcxStreamWriter : public TcxCustomWriter
{
public:
    explicit TcxStreamWriter(TStream* stream);
    ~TcxStreamWriter() override;

    void Flush();

    void BeginObject(const AnsiString& objectPath, const AnsiString& className) override;
    void WriteValue(const AnsiString& objectPath, const AnsiString& className, const Variant& value,
                    const AnsiString& propertyName) override;

private:
    TStream* FStream;
    std::unique_ptr<TcxStreamNode> FRoot;
    TcxStreamNode* FLast = nullptr;
};
