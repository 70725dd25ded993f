/*
 * Stores trees of named objects with their property values in a stream and reads them back. The
 * writer collects nodes in memory through BeginObject and WriteValue, and Flush sends the whole
 * tree out at once. The reader parses one whole tree in LoadTree and then answers every query from
 * memory, finding objects by slash-separated paths. Both sides share one record order: name, class
 * name, property count, properties, child count, children. ReadTree and WriteTree therefore have
 * to change together, as do ReadTypedValue and ValueCode.
 */
#include "controls/pagecontrol/property_storage_stream.h"

#include "controls/editors/variant_stream.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"

namespace
{
// Object trees are shallow; a deeper one comes only from damaged data.
constexpr int kMaxTreeDepth = 64;
// The fewest bytes a property record takes (name, type code and value tags), and a child tree.
constexpr Int64 kMinPropertyBytes = 3;
// Four values at least, counted as one byte each: name, class name, property count and child
// count.
constexpr Int64 kMinTreeBytes = 4;

[[noreturn]] void RaiseReadError()
{
    throw EReadError(SReadError);
}

// The result is never empty: "a/b" gives two parts and "" gives one empty part, so callers may use
// parts[0] and back() unchecked.
std::vector<AnsiString> SplitPath(const AnsiString& path)
{
    std::vector<AnsiString> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == AnsiString::npos ? AnsiString::npos : slash - start));
        if (slash == AnsiString::npos)
            return parts;
        start = slash + 1;
    }
}

// Matches without regard to case and returns the first child of that name, the same one the
// reader's index would pick.
TcxStreamNode* FindChild(TcxStreamNode* node, const AnsiString& name)
{
    for (auto& child : node->Children)
        if (SameText(child->Name, name))
            return child.get();
    return nullptr;
}

// The node a path names: its first element is the root, the rest lead down from it.
TcxStreamNode* FindNode(TcxStreamNode* root, const std::vector<AnsiString>& parts, std::size_t count)
{
    // parts[0] is not compared with the root's name. A count of 1 returns the root itself, and a
    // null root gives null.
    TcxStreamNode* node = root;
    for (std::size_t i = 1; node != nullptr && i < count; ++i)
        node = FindChild(node, parts[i]);
    return node;
}

Int64 BytesLeft(TStream* stream)
{
    return stream->Size() - stream->Position();
}

bool IsStreamInteger(const Variant& value)
{
    const TVarType type = VarType(value);
    return type == varByte || type == varSmallint || type == varInteger;
}

// Reads an element count and rejects one that the rest of the stream could not hold, so damaged
// data cannot start a huge loop. With 10 bytes left and 4 bytes each, 2 passes (8) and 3 raises
// (12).
Integer ReadCount(TStream* stream, Int64 minBytesEach)
{
    const Variant count = ReadStreamVariant(stream);
    if (!IsStreamInteger(count))
        RaiseReadError();
    const Integer value = count.AsInteger();
    // Widened before the multiplication, which could overflow in Integer.
    if (value < 0 || Int64(value) * minBytesEach > BytesLeft(stream))
        RaiseReadError();
    return value;
}

AnsiString ReadName(TStream* stream)
{
    const Variant name = ReadStreamVariant(stream);
    if (VarType(name) != varString)
        RaiseReadError();
    return name.AsString();
}

// Converts the stored value to the kind its code names, so the result's kind follows the code and
// not the tag found in the stream.
Variant ReadTypedValue(TStream* stream, Integer code)
{
    const Variant raw = ReadStreamVariant(stream);
    if (VarIsArray(raw))
        RaiseReadError();
    try {
        switch (code) {
        case svcBoolean:
            return raw.AsBoolean();
        // A character is stored as a one-byte string but handed out as its number: "A" comes back
        // as 65. The unsigned cast keeps bytes from 128 up positive.
        case svcChar: {
            const AnsiString text = raw.AsString();
            if (text.size() != 1)
                RaiseReadError();
            return Integer(static_cast<unsigned char>(text[0]));
        }
        case svcCurrency:
            return raw.AsCurrency();
        case svcDate:
            return VarFromDateTime(raw.AsDateTime());
        case svcFloat:
            return raw.AsDouble();
        case svcInteger:
            return raw.AsInteger();
        case svcSingle:
            // Without the cast this would return a double, just as svcFloat does.
            return float(raw.AsDouble());
        case svcString:
            return raw.AsString();
        case svcWideString:
            return raw.AsWideString();
        default:
            RaiseReadError();
        }
    } catch (const EReadError&) {
        // Errors raised inside the switch pass through as they are; the next handler turns other
        // conversion errors into the same read error.
        throw;
    } catch (const Exception&) {
        // A value whose tag does not fit its type code.
        RaiseReadError();
    }
}

std::unique_ptr<TcxStreamNode> ReadTree(TStream* stream, int depth)
{
    // The root is depth 0, so depth 64 still loads and 65 raises. This also bounds the recursion
    // on the stack.
    if (depth > kMaxTreeDepth)
        RaiseReadError();
    auto node = std::make_unique<TcxStreamNode>();
    node->Name = ReadName(stream);
    node->ClassName = ReadName(stream);
    const Integer propertyCount = ReadCount(stream, kMinPropertyBytes);
    for (Integer i = 0; i < propertyCount; ++i) {
        AnsiString name = ReadName(stream);
        const Variant code = ReadStreamVariant(stream);
        if (!IsStreamInteger(code))
            RaiseReadError();
        // The name is moved only when the pair is built, after the value has been read; if that
        // read raises, nothing is added.
        node->Properties.emplace_back(std::move(name), ReadTypedValue(stream, code.AsInteger()));
    }
    const Integer childCount = ReadCount(stream, kMinTreeBytes);
    for (Integer i = 0; i < childCount; ++i)
        node->Children.push_back(ReadTree(stream, depth + 1));
    return node;
}

// The type code of a value, or 0 for a kind the format has none for.
Integer ValueCode(const Variant& value)
{
    switch (VarType(value)) {
    case varBoolean:
        return svcBoolean;
    // A byte travels as a character and is read back as an Integer, so its number survives but its
    // kind does not.
    case varByte:
        return svcChar;
    case varCurrency:
        return svcCurrency;
    case varDate:
        return svcDate;
    case varDouble:
        return svcFloat;
    case varSmallint:
    case varInteger:
        return svcInteger;
    case varSingle:
        return svcSingle;
    case varString:
        return svcString;
    case varOleStr:
        return svcWideString;
    default:
        // WriteValue drops values with this code, so WriteTree does not meet them.
        return 0;
    }
}

// Writes a node completely before its children, in exactly the order ReadTree consumes it.
void WriteTree(TStream* stream, const TcxStreamNode& node)
{
    WriteStreamVariant(stream, node.Name);
    WriteStreamVariant(stream, node.ClassName);
    WriteStreamVariant(stream, Integer(node.Properties.size()));
    for (const auto& [name, value] : node.Properties) {
        const Integer code = ValueCode(value);
        WriteStreamVariant(stream, name);
        WriteStreamVariant(stream, code);
        // ReadTypedValue accepts only one-character text for svcChar, so the byte's number is
        // turned into that character.
        if (code == svcChar)
            WriteStreamVariant(stream, AnsiString(1, char(value.AsInteger())));
        else
            WriteStreamVariant(stream, value);
    }
    WriteStreamVariant(stream, Integer(node.Children.size()));
    for (const auto& child : node.Children)
        WriteTree(stream, *child);
}
}  // namespace

// --- Reader -----------------------------------------------------------------------------------

TcxStreamReader::TcxStreamReader(TStream* stream) : TcxCustomReader(""), FStream(stream) {}
TcxStreamReader::~TcxStreamReader() = default;

void TcxStreamReader::LoadTree()
{
    // The last node, the index keys and the name views all point into the old tree, so they go
    // before it does. If ReadTree raises, FRoot stays null and the reader answers as if empty.
    FLastNode = nullptr;
    FLastPath.clear();
    FIndexes.clear();
    FRoot.reset();
    FRoot = ReadTree(FStream, 0);
}

// Has to agree with SameName: names that compare equal must hash alike, or a lookup would miss
// them. "Tab" and "TAB" both hash as "TAB".
std::size_t TcxStreamReader::NameHash::operator()(std::string_view name) const
{
    // FNV-1a over the folded bytes.
    std::size_t hash = 14695981039346656037ull;
    for (char c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
        // The unsigned cast keeps a negative char from spreading its sign over the high bits of
        // the hash.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

bool TcxStreamReader::SameName::operator()(std::string_view a, std::string_view b) const
{
    return SameText(a, b);
}

const TcxStreamReader::NodeIndex& TcxStreamReader::IndexOf(const TcxStreamNode* node)
{
    // The reference returned stays valid while further nodes are indexed, because an unordered_map
    // does not move its elements when it grows.
    auto [found, added] = FIndexes.try_emplace(node);
    if (added) {
        NodeIndex& index = found->second;
        index.Properties.reserve(node->Properties.size());
        for (std::size_t i = 0; i < node->Properties.size(); ++i)
            index.Properties.try_emplace(node->Properties[i].first, i);
        index.Children.reserve(node->Children.size());
        for (std::size_t i = 0; i < node->Children.size(); ++i)
            index.Children.try_emplace(node->Children[i]->Name, i);
    }
    return found->second;
}

// Walks the path from the root and remembers the last hit, since a restore asks for many values of
// one object in a row. A miss is stored as null and is searched again next time. As in FindNode,
// the first path element is not compared with the root's name.
const TcxStreamNode* TcxStreamReader::Find(const AnsiString& objectPath)
{
    if (FLastNode != nullptr && FLastPath == objectPath)
        return FLastNode;
    const std::vector<AnsiString> parts = SplitPath(objectPath);
    const TcxStreamNode* node = FRoot.get();
    for (std::size_t i = 1; node != nullptr && i < parts.size(); ++i) {
        const auto& children = IndexOf(node).Children;
        const auto child = children.find(parts[i]);
        node = child != children.end() ? node->Children[child->second].get() : nullptr;
    }
    FLastNode = node;
    FLastPath = objectPath;
    return FLastNode;
}

// Names come in stored order, duplicates included; an unknown path gives an empty list.
void TcxStreamReader::ReadProperties(const AnsiString& objectPath, const AnsiString&, std::vector<AnsiString>& names)
{
    names.clear();
    if (const TcxStreamNode* node = Find(objectPath))
        for (const auto& property : node->Properties)
            names.push_back(property.first);
}

void TcxStreamReader::ReadValue(const AnsiString& objectPath, const AnsiString&, Variant& value,
                                const AnsiString& propertyName)
{
    // Null is the answer when either the object or the property is missing.
    value = Null();
    if (const TcxStreamNode* node = Find(objectPath)) {
        const auto& properties = IndexOf(node).Properties;
        if (const auto found = properties.find(propertyName); found != properties.end())
            value = node->Properties[found->second].second;
    }
}

void TcxStreamReader::ReadChildren(const AnsiString& objectPath, const AnsiString&,
                                   std::vector<AnsiString>& classNames, std::vector<AnsiString>& objectNames)
{
    // The two lists run in parallel: entry i of each describes the same child.
    classNames.clear();
    objectNames.clear();
    if (const TcxStreamNode* node = Find(objectPath))
        for (const auto& child : node->Children) {
            objectNames.push_back(child->Name);
            classNames.push_back(child->ClassName);
        }
}

// --- Writer -----------------------------------------------------------------------------------

TcxStreamWriter::TcxStreamWriter(TStream* stream) : TcxCustomWriter("", false), FStream(stream) {}
TcxStreamWriter::~TcxStreamWriter() = default;

// Writes nothing when no object was begun. Dropping the tree lets the next one-element path start
// a new one, and FLast is cleared because it points into the dropped tree.
void TcxStreamWriter::Flush()
{
    if (FRoot)
        WriteTree(FStream, *FRoot);
    FRoot.reset();
    FLast = nullptr;
}

// Adds a node and makes it the target of the WriteValue calls that follow. Parents have to be
// begun first: "a/b/c" needs "a/b" to be in the tree already.
void TcxStreamWriter::BeginObject(const AnsiString& objectPath, const AnsiString& className)
{
    const std::vector<AnsiString> parts = SplitPath(objectPath);
    if (parts.size() == 1) {
        if (!FRoot) {
            FRoot = std::make_unique<TcxStreamNode>();
            FRoot->Name = parts[0];
            FRoot->ClassName = className;
            FLast = FRoot.get();
        }
        return;
    }
    // Leaves out the last element: for "a/b/c" the count is 2, so the walk stops at b.
    TcxStreamNode* parent = FRoot ? FindNode(FRoot.get(), parts, parts.size() - 1) : nullptr;
    if (parent == nullptr)
        return;
    auto node = std::make_unique<TcxStreamNode>();
    node->Name = parts.back();
    node->ClassName = className;
    // The raw pointer outlives the move below, because the node stays where it is on the heap even
    // when Children reallocates.
    FLast = node.get();
    parent->Children.push_back(std::move(node));
}

// The object path is not looked at: the value goes to the object begun last, so an object's values
// must be written before the next BeginObject.
void TcxStreamWriter::WriteValue(const AnsiString&, const AnsiString&, const Variant& value,
                                 const AnsiString& propertyName)
{
    const Variant& v = value.Target();
    if (FLast != nullptr && ValueCode(v) != 0)
        FLast->Properties.emplace_back(propertyName, v);
}
