/*
 * Stores objects as nested registry keys, one per path element, with properties as typed values
 * and the class name in a subkey of its own. The reader keeps one key open, and ReadValue reads
 * from that key whatever path it is given, so ReadProperties or ReadChildren for the object must
 * come first. The writer also works on an open key: BeginObject moves to the object's key,
 * WriteValue writes there, and EndObject arranges the return to the parent. Both build their keys
 * through RegistryObjectKey.
 */
#include "controls/pagecontrol/property_storage_registry.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/registry.h"
#include "platform/classes/settings_store.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format.h"

#include <cstring>

namespace
{
// Keeping the class in a subkey leaves the object's own values to properties alone, so
// ReadProperties needs no filter; ReadChildren has to skip the subkey instead.
constexpr std::string_view kClassNameKey = "[ClassName]";
constexpr std::string_view kClassNameValue = "ClassName";

// The leading backslash makes the path count from the root instead of from the key currently open,
// which matters because both classes open one key after another. "Software\App" becomes
// "\Software\App".
AnsiString AbsoluteKey(const AnsiString& storageName)
{
    return !storageName.empty() && storageName[0] == '\\' ? storageName : "\\" + storageName;
}

// Puts the bytes together lowest first: 2C 01 00 00 gives 300, and FF FF FF FF gives -1. The step
// through uint8_t stops a signed char from spreading its sign into the higher bytes.
Integer DwordOf(const std::string& data)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
        value |= std::uint32_t(std::uint8_t(data[i])) << (8 * i);
    return Integer(value);
}
}  // namespace

// The registry with the look-up that answers a value's type and data at once: reading a value
// costs one walk to its key instead of two.
class TcxRegistryReader::TRegistryAccess : public TRegistry
{
public:
    TRegistryAccess() : TRegistry(KEY_READ) {}
    // The open key's node, for reading it within one call; nullptr when none is open.
    SettingsKey* Node() { return HasCurrentKey() ? CurrentNode() : nullptr; }
    // nullptr for a missing value or when no key is open.
    const SettingsValue* Find(const AnsiString& name)
    {
        SettingsKey* node = Node();
        return node != nullptr ? node->FindValue(name) : nullptr;
    }
};

// "\Software\App" with "Form1/Panel1" gives "\Software\App\Form1\Panel1". An empty path gives the
// storage key itself, with no backslash at the end.
AnsiString RegistryObjectKey(const AnsiString& storageKey, const AnsiString& objectPath)
{
    AnsiString key = storageKey;
    for (char c : objectPath)
        key += c == '/' ? '\\' : c;
    if (!objectPath.empty())
        key.insert(storageKey.size(), "\\");
    return key;
}

// --- Reader -----------------------------------------------------------------------------------

TcxRegistryReader::TcxRegistryReader(const AnsiString& storageName)
    : TcxCustomReader(storageName), FRegistry(std::make_unique<TRegistryAccess>()), FKey(AbsoluteKey(storageName))
{
    // Lets ReadValue answer from the storage key itself before an object is read. A missing key is
    // no error here; FOpen just stays false.
    Open(FKey);
}

bool TcxRegistryReader::Open(const AnsiString& key)
{
    // Restoring an object reads its properties and then its children from the same key.
    if (FOpen && key == FOpenKey)
        return true;
    // A failed open clears both fields, so ReadValue answers Null instead of values from a key
    // opened earlier, and the next call tries again.
    FOpen = FRegistry->OpenKeyReadOnly(key);
    FOpenKey = FOpen ? key : AnsiString();
    return FOpen;
}

TcxRegistryReader::~TcxRegistryReader() = default;

std::unique_ptr<TcxCustomReader> TcxRegistryReader::Create(const AnsiString& storageName)
{
    return std::make_unique<TcxRegistryReader>(storageName);
}

// Leaves the object's key open for the ReadValue calls that follow. Reading a child moves the open
// key, so an object's own values must be read before going down to its children.
void TcxRegistryReader::ReadProperties(const AnsiString& objectPath, const AnsiString&, std::vector<AnsiString>& names)
{
    names.clear();
    if (!Open(RegistryObjectKey(FKey, objectPath)))
        return;
    if (const SettingsKey* node = FRegistry->Node())
        for (const SettingsValue& value : node->Values())
            names.push_back(value.Name);
}

void TcxRegistryReader::ReadValue(const AnsiString&, const AnsiString&, Variant& value, const AnsiString& propertyName)
{
    value = Null();
    const SettingsValue* stored = FOpen ? FRegistry->Find(propertyName) : nullptr;
    if (stored == nullptr)
        return;
    switch (stored->Type) {
    // Quotes mark a string, so "12" in quotes stays text. Unquoted text is tried as a number, then
    // as a date, and else returned as it is. There is no integer step because the writer stores
    // integers as REG_DWORD.
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const AnsiString& text = stored->Data;
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            value = text.substr(1, text.size() - 2);
            break;
        }
        double number = 0;
        TDateTime date = 0;
        if (TryStrToFloat(text, number))
            value = number;
        else if (TryStrToDateTime(text, date))
            value = VarFromDateTime(date);
        else
            value = text;
        break;
    }
    case REG_DWORD:
        if (stored->Data.size() == 4)
            value = DwordOf(stored->Data);
        break;
    case REG_BINARY:
        // Only the 8-byte double this writer stores; data of another size is not a value of ours.
        if (stored->Data.size() == sizeof(double)) {
            // Copied byte by byte because the buffer need not be aligned for a double. Dates are
            // stored the same way, so they come back as plain numbers.
            double number = 0;
            std::memcpy(&number, stored->Data.data(), sizeof number);
            value = number;
        }
        break;
    default:
        break;
    }
}

void TcxRegistryReader::ReadChildren(const AnsiString& objectPath, const AnsiString&,
                                     std::vector<AnsiString>& classNames, std::vector<AnsiString>& objectNames)
{
    classNames.clear();
    objectNames.clear();
    const AnsiString objectKey = RegistryObjectKey(FKey, objectPath);
    if (!Open(objectKey))
        return;
    const SettingsKey* node = FRegistry->Node();
    if (node == nullptr)
        return;
    // Children are inspected through their nodes without being opened, so the open key stays on
    // the parent.
    for (const auto& child : node->SubKeys()) {
        if (child->Name == kClassNameKey)
            continue;
        AnsiString className;
        // A child without a readable class is still listed, with an empty class name, which keeps
        // the two lists in step. The class was written without quotes, so none are stripped.
        if (const SettingsKey* classKey = child->FindSubKey(kClassNameKey))
            if (const SettingsValue* stored = classKey->FindValue(kClassNameValue); stored != nullptr && stored->Type == REG_SZ)
                className = stored->Data;
        objectNames.push_back(child->Name);
        classNames.push_back(className);
    }
}

// --- Writer -----------------------------------------------------------------------------------

TcxRegistryWriter::TcxRegistryWriter(const AnsiString& storageName, bool reCreate)
    : TcxCustomWriter(storageName, reCreate), FRegistry(std::make_unique<TRegistry>()), FKey(AbsoluteKey(storageName))
{
    // An empty storage name turns into "\", the root itself, so the delete is skipped for it.
    if (FReCreate && !storageName.empty())
        FRegistry->DeleteKey(FKey);
}

TcxRegistryWriter::~TcxRegistryWriter() = default;

std::unique_ptr<TcxCustomWriter> TcxRegistryWriter::Create(const AnsiString& storageName, bool reCreate)
{
    return std::make_unique<TcxRegistryWriter>(storageName, reCreate);
}

void TcxRegistryWriter::BeginObject(const AnsiString& objectPath, const AnsiString& className)
{
    // The storage key is created with the first object, not in the constructor, and only once per
    // writer.
    if (!FStorageOpened) {
        if (!FRegistry->CreateKey(FKey))
            throw ERegistryException(Format(scxCantCreateRegistryKey, {FStorageName}));
        if (!FRegistry->OpenKey(FKey, false))
            throw ERegistryException(Format(scxCantOpenRegistryKey, {FStorageName}));
        FStorageOpened = true;
    }
    // A parent key left pending by a sibling's EndObject would otherwise draw this object's values
    // into the parent.
    FPendingKey.clear();
    const AnsiString objectKey = RegistryObjectKey(FKey, objectPath);
    const AnsiString classKey = objectKey + "\\" + AnsiString(kClassNameKey);
    // Opening the class subkey with creation on also creates the object's key above it.
    if (!FRegistry->OpenKey(classKey, true))
        throw ERegistryException(Format(scxErrorStoreObject, {objectPath}));
    FRegistry->WriteString(AnsiString(kClassNameValue), className);
    // Goes back up from the class subkey, so that the values that follow land in the object's key.
    if (!FRegistry->OpenKey(objectKey, false))
        throw ERegistryException(Format(scxErrorStoreObject, {objectPath}));
}

void TcxRegistryWriter::EndObject(const AnsiString& objectPath, const AnsiString&)
{
    FRegistry->CloseKey();
    // The parent's key is open again for what comes next; it is opened when a value comes (the
    // next object opens its own key anyway).
    const std::size_t slash = objectPath.rfind('/');
    // Ending "Form1/Panel1" leaves the key of "Form1" pending; ending "Form1", which has no slash,
    // leaves the storage key.
    const AnsiString parent = slash == AnsiString::npos ? AnsiString() : objectPath.substr(0, slash);
    FPendingKey = RegistryObjectKey(FKey, parent);
}

void TcxRegistryWriter::WriteValue(const AnsiString&, const AnsiString&, const Variant& value,
                                   const AnsiString& propertyName)
{
    // Reached when a value follows a finished child: the parent's key is opened once, and later
    // values use it directly.
    if (!FPendingKey.empty()) {
        FRegistry->OpenKey(FPendingKey, false);
        FPendingKey.clear();
    }
    const Variant& v = value.Target();
    switch (VarType(v)) {
    case varSmallint:
    case varInteger:
    case varByte:
        FRegistry->WriteInteger(propertyName, v.AsInteger());
        break;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate: {
        // Dates share the floating-point form, as the eight bytes of a double that ReadValue
        // expects.
        const double number = v.AsDouble();
        FRegistry->WriteBinaryData(propertyName, &number, sizeof number);
        break;
    }
    case varString:
    case varOleStr:
        // No escaping is needed as in the INI form, since a registry string may hold line breaks.
        FRegistry->WriteString(propertyName, "\"" + v.AsString() + "\"");
        break;
    // Stored as a number, so the reader returns the integer 1 or 0, not a boolean.
    case varBoolean:
        FRegistry->WriteInteger(propertyName, v.AsBoolean() ? 1 : 0);
        break;
    // Other kinds, such as null, write nothing.
    default:
        break;
    }
}
