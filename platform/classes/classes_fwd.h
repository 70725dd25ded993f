#pragma once

// Forward declarations of the class library's types, for headers that only pass them along.
struct TMetaClass;
struct TPropInfo;
struct TEnumInfo;
struct TMethod;
struct FormValue;
struct FormObject;
class SettingsKey;
class TClassTables;
class TPersistent;
class TFiler;
class TReader;
class TWriter;
class TComponent;
class TComponentList;
class TCollection;
class TCollectionItem;
class TOwnedCollection;
class TInterfacedObject;
class TInterfacedPersistent;
class IInterface;
class SettingsStore;
class TRegistry;
class TRegIniFile;
class TRegistryIniFile;
class TCustomIniFile;
class TIniFile;
class TMemIniFile;
class TResourceStream;
using TClass = const TMetaClass*;
