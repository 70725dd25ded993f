#include "controls/pagecontrol/property_storage_registry.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/registry.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"

#include <cstring>

namespace
{
constexpr std::string_view kClassNameKey = "[ClassName]";
constexpr std::string_view kClassNameValue = "ClassName";

AnsiString AbsoluteKey(const AnsiString& storageName)
{
    return !storageName.empty() && storageName[0] == '\\' ? storageName : "\\" + storageName;
}

void ToVector(const TStringList& list, std::vector<AnsiString>& out)
{
    out.clear();
    for (Integer i = 0; i < list.Count(); ++i)
        out.push_back(list.Strings(i));
}
}  // namespace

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
    : TcxCustomReader(storageName), FRegistry(std::make_unique<TRegistry>(KEY_READ)), FKey(AbsoluteKey(storageName))
{
    FOpen = FRegistry->OpenKeyReadOnly(FKey);
}

TcxRegistryReader::~TcxRegistryReader() = default;

std::unique_ptr<TcxCustomReader> TcxRegistryReader::Create(const AnsiString& storageName)
{
    return std::make_unique<TcxRegistryReader>(storageName);
}

void TcxRegistryReader::ReadProperties(const AnsiString& objectPath, const AnsiString&, std::vector<AnsiString>& names)
{
    names.clear();
    FOpen = FRegistry->OpenKeyReadOnly(RegistryObjectKey(FKey, objectPath));
    if (!FOpen)
        return;
    TStringList list;
    FRegistry->GetValueNames(list);
    ToVector(list, names);
}

void TcxRegistryReader::ReadValue(const AnsiString&, const AnsiString&, Variant& value, const AnsiString& propertyName)
{
    value = Null();
    TRegDataInfo info;
    if (!FOpen || !FRegistry->GetDataInfo(propertyName, info))
        return;
    switch (info.RegData) {
    case rdString:
    case rdExpandString: {
        const AnsiString text = FRegistry->ReadString(propertyName);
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
    case rdInteger:
        value = FRegistry->ReadInteger(propertyName);
        break;
    case rdBinary:
        // Only the 8-byte double this writer stores; data of another size is not a value of ours.
        if (info.DataSize == Integer(sizeof(double))) {
            double number = 0;
            FRegistry->ReadBinaryData(propertyName, &number, sizeof number);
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
    if (!FRegistry->OpenKeyReadOnly(objectKey)) {
        FOpen = false;
        return;
    }
    TStringList keys;
    FRegistry->GetKeyNames(keys);
    for (Integer i = 0; i < keys.Count(); ++i) {
        const AnsiString name = keys.Strings(i);
        if (name == kClassNameKey)
            continue;
        AnsiString className;
        TRegDataInfo info;
        if (FRegistry->OpenKeyReadOnly(objectKey + "\\" + name + "\\" + AnsiString(kClassNameKey)) &&
            FRegistry->GetDataInfo(AnsiString(kClassNameValue), info) && info.RegData == rdString)
            className = FRegistry->ReadString(AnsiString(kClassNameValue));
        objectNames.push_back(name);
        classNames.push_back(className);
    }
    FOpen = FRegistry->OpenKeyReadOnly(objectKey);
}

// --- Writer -----------------------------------------------------------------------------------

TcxRegistryWriter::TcxRegistryWriter(const AnsiString& storageName, bool reCreate)
    : TcxCustomWriter(storageName, reCreate), FRegistry(std::make_unique<TRegistry>()), FKey(AbsoluteKey(storageName))
{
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
    if (!FStorageOpened) {
        if (!FRegistry->CreateKey(FKey))
            throw ERegistryException(Format(scxCantCreateRegistryKey, {FStorageName}));
        if (!FRegistry->OpenKey(FKey, false))
            throw ERegistryException(Format(scxCantOpenRegistryKey, {FStorageName}));
        FStorageOpened = true;
    }
    const AnsiString objectKey = RegistryObjectKey(FKey, objectPath);
    const AnsiString classKey = objectKey + "\\" + AnsiString(kClassNameKey);
    if (!FRegistry->OpenKey(classKey, true))
        throw ERegistryException(Format(scxErrorStoreObject, {objectPath}));
    FRegistry->WriteString(AnsiString(kClassNameValue), className);
    if (!FRegistry->OpenKey(objectKey, false))
        throw ERegistryException(Format(scxErrorStoreObject, {objectPath}));
}

void TcxRegistryWriter::EndObject(const AnsiString& objectPath, const AnsiString&)
{
    FRegistry->CloseKey();
    const std::size_t slash = objectPath.rfind('/');
    const AnsiString parent = slash == AnsiString::npos ? AnsiString() : objectPath.substr(0, slash);
    FRegistry->OpenKey(RegistryObjectKey(FKey, parent), false);
}

void TcxRegistryWriter::WriteValue(const AnsiString&, const AnsiString&, const Variant& value,
                                   const AnsiString& propertyName)
{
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
        const double number = v.AsDouble();
        FRegistry->WriteBinaryData(propertyName, &number, sizeof number);
        break;
    }
    case varString:
    case varOleStr:
        FRegistry->WriteString(propertyName, "\"" + v.AsString() + "\"");
        break;
    case varBoolean:
        FRegistry->WriteInteger(propertyName, v.AsBoolean() ? 1 : 0);
        break;
    default:
        break;
    }
}
