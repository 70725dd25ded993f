/*
 * Turns published properties into text under section and key names, and turns such text back into
 * property values. A run takes lines whose objects are components, points AObject and Prefix at
 * one component after another, and passes each named property through PropertyText or
 * SetPropertyText. Sub-objects and collection items are handled by nested storages that share the
 * handlers and the root but have their own AObject, Prefix and Section. The caller sets the
 * handlers and Section first, and attaches components to the lines, for example with
 * ResolveStoredProps and fromForm true.
 */
#include "utilctl/props_storage.h"

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/type_info.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/screen.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/string_routines.h"
#include "platform/rtl/variant.h"

#include <map>

namespace
{
constexpr std::string_view kNullReference = "(null)";
constexpr std::string_view kCount = "Count";
constexpr std::string_view kItem = "Item%d";
// The most items a stored list or collection may claim. The count comes from a file the user can
// edit: a larger one is not believed (it would read, or add, that many items).
constexpr Integer kMaxStoredItems = 100000;

// Kinds whose empty text is still a value worth writing and reading.
bool IsTextKind(TTypeKind kind)
{
    return kind == tkString || kind == tkLString || kind == tkWString || kind == tkWChar;
}

// The number of significant digits written for each float type. More digits than the type holds
// would store noise: a single 0.1 shown with 15 digits reads 0.100000001490116, with 7 it reads
// 0.1.
int FloatPrecision(TFloatType type)
{
    switch (type) {
    case ftSingle: return 7;
    case ftDouble: return 15;
    case ftCurr: return 19;
    case ftExtended:
    case ftComp:
    default: return 18;
    }
}

AnsiString ReplaceChar(AnsiString text, char from, char to)
{
    for (char& c : text)
        if (c == from)
            c = to;
    return text;
}

// Text that is no number gives 0 instead of an exception. For the Count of a string list, 0 means
// there is nothing to load.
Integer NumberOrZero(const AnsiString& text)
{
    return StrToIntDef(text, 0);
}

AnsiString WideCharText(Int64 code)
{
    // Character code 0 stands for no character and becomes empty text; SetPropertyText turns empty
    // text back into 0.
    if (code == 0)
        return AnsiString();
    const char16_t unit = char16_t(code);
    return Utf16ToCp1251(std::u16string_view(&unit, 1));
}

// A form or data module of the screen by name.
TComponent* FindFormOrModule(std::string_view name)
{
    TScreen* screen = Screen();
    return screen == nullptr ? nullptr : screen->FindFormOrDataModule(name);
}

// A property holding a component holds a reference to it, never a part of its own.
bool IsComponentReference(const TPropInfo& info, TObject* object)
{
    if (object != nullptr)
        return dynamic_cast<TComponent*>(object) != nullptr;
    return info.PropClass != nullptr && InheritsFrom(info.PropClass, ClassOf<TComponent>());
}

TComponent* OwnedComponentByName(TComponent* owner, std::string_view name)
{
    return owner != nullptr ? owner->FindComponent(name) : nullptr;
}
}  // namespace

// ---- TPropInfoList ---------------------------------------------------------------------------

TPropInfoList::TPropInfoList(const TObject* object)
{
    // A null object gives an empty list, so the loops over it do nothing.
    if (object != nullptr)
        FList = GetPropList(object->ClassType(), tkProperties);
}

const TPropInfo* TPropInfoList::PropByName(std::string_view name) const
{
    for (const TPropInfo* info : FList)
        if (SameText(info->Name, name))
            return info;
    return nullptr;
}

// ---- stored-properties lines -------------------------------------------------------------------

bool SplitStoredItem(std::string_view item, AnsiString& componentName, AnsiString& propertyName)
{
    // Only the first dot splits: "Panel1.Font.Size" gives "Panel1" and "Font.Size". Without a dot
    // both results are emptied; with a dot but an empty half the other half is still filled in, so
    // callers must go by the return value.
    const std::size_t dot = item.find('.');
    if (dot == std::string_view::npos) {
        componentName = AnsiString();
        propertyName = AnsiString();
        return false;
    }
    componentName = Trim(item.substr(0, dot));
    propertyName = Trim(item.substr(dot + 1));
    return !componentName.empty() && !propertyName.empty();
}

AnsiString JoinStoredItem(std::string_view componentName, std::string_view propertyName)
{
    return AnsiString(componentName) + '.' + AnsiString(propertyName);
}

void RenameStoredItem(TStrings& lines, Integer index, std::string_view newComponentName)
{
    AnsiString componentName;
    AnsiString propertyName;
    // A line that does not split into two names stays as it is.
    if (SplitStoredItem(lines.Strings(index), componentName, propertyName))
        lines.Put(index, JoinStoredItem(newComponentName, propertyName));
}

void ResolveStoredProps(TComponent* root, TStrings& lines, bool fromForm)
{
    // Walking backwards keeps the indexes of the lines still to be visited valid when Delete
    // closes a gap.
    for (Integer i = lines.Count() - 1; i >= 0; --i) {
        AnsiString componentName;
        AnsiString propertyName;
        if (SplitStoredItem(lines.Strings(i), componentName, propertyName)) {
            if (fromForm) {
                if (TComponent* component = OwnedComponentByName(root, componentName)) {
                    lines.PutObject(i, component);
                    continue;
                }
            } else if (auto* component = dynamic_cast<TComponent*>(lines.Objects(i))) {
                RenameStoredItem(lines, i, component->Name());
                continue;
            }
        }
        lines.Delete(i);
    }
}

// ---- TPropsStorage: the handlers ---------------------------------------------------------------

AnsiString TPropsStorage::ReadValue(const AnsiString& ident, const AnsiString& defaultValue)
{
    if (!OnReadString)
        return AnsiString();
    return OnReadString(Section, ident, defaultValue);
}

void TPropsStorage::WriteValue(const AnsiString& ident, const AnsiString& value)
{
    if (OnWriteString)
        OnWriteString(Section, ident, value);
}

void TPropsStorage::ClearSection(const AnsiString& section)
{
    if (OnEraseSection)
        OnEraseSection(section);
}

// An override has to copy the three handlers itself, as StoreNested and LoadNested do not set
// them. They do set FRoot, which is private and out of a descendant's reach.
std::unique_ptr<TPropsStorage> TPropsStorage::NewNested()
{
    auto nested = std::make_unique<TPropsStorage>();
    nested->OnReadString = OnReadString;
    nested->OnWriteString = OnWriteString;
    nested->OnEraseSection = OnEraseSection;
    nested->FRoot = FRoot;
    return nested;
}

// ---- TPropsStorage: components -----------------------------------------------------------------

void TPropsStorage::StoreComponentProps(TComponent* root, TStrings& lines)
{
    RunComponentProps(root, lines, /*store=*/true);
}

void TPropsStorage::LoadComponentProps(TComponent* root, TStrings& lines)
{
    RunComponentProps(root, lines, /*store=*/false);
}

void TPropsStorage::RunComponentProps(TComponent* root, TStrings& lines, bool store)
{
    // The property lists of the components the lines name, by upper-case name; building them
    // fails as a whole, and then nothing is stored or loaded.
    std::map<AnsiString, std::unique_ptr<TPropInfoList>> lists;
    try {
        // Lines without an attached component are deleted here, from the caller's own list. Lines
        // holding only text must first go through ResolveStoredProps with fromForm true, or
        // nothing is left to store or load.
        ResolveStoredProps(root, lines, /*fromForm=*/false);
        for (Integer i = 0; i < lines.Count(); ++i)
            if (auto* component = dynamic_cast<TComponent*>(lines.Objects(i)))
                if (!lists.contains(AnsiUpperCase(component->Name())))
                    lists.emplace(AnsiUpperCase(component->Name()), std::make_unique<TPropInfoList>(component));
    } catch (const Exception&) {
        return;
    }
    // Clears FRoot on every way out, also when a handler throws while storing, so that no pointer
    // to the root outlives the run.
    struct RootGuard
    {
        TPropsStorage& Self;
        ~RootGuard() { Self.FRoot = nullptr; }
    } guard{*this};
    FRoot = root;
    for (Integer i = 0; i < lines.Count(); ++i) {
        AnsiString componentName;
        AnsiString propertyName;
        auto* component = dynamic_cast<TComponent*>(lines.Objects(i));
        if (component == nullptr || !SplitStoredItem(lines.Strings(i), componentName, propertyName))
            continue;
        const auto list = lists.find(AnsiUpperCase(component->Name()));
        const TPropInfo* info = list != lists.end() ? list->second->PropByName(propertyName) : nullptr;
        // A line may name a property the class does not have; it is skipped and the rest go on.
        if (info == nullptr)
            continue;
        AObject = component;
        // Component Edit1 gives the prefix "Edit1_", so its Text property gets the key
        // "Edit1_Text".
        Prefix = component->Name() + '_';
        if (store)
            StoreProperty(*info);
        else
            LoadProperty(*info);
    }
}

void TPropsStorage::StoreObjectProps()
{
    const TPropInfoList list(AObject);
    for (Integer i = 0; i < list.Count(); ++i)
        StoreProperty(*list.Items(i));
}

void TPropsStorage::LoadObjectProps()
{
    const TPropInfoList list(AObject);
    for (Integer i = 0; i < list.Count(); ++i)
        LoadProperty(*list.Items(i));
}

// ---- TPropsStorage: one property ---------------------------------------------------------------

void TPropsStorage::StoreProperty(const TPropInfo& info)
{
    // For an object property this call does the storing itself: StoreObjectProperty writes the
    // parts and returns empty text, so nothing more is written below. Only a component reference
    // comes back as text to write.
    const AnsiString text = PropertyText(info);
    // An empty string has to be written, or an older value under the same key would come back on
    // loading. For other kinds empty text means there is no value.
    if (!text.empty() || IsTextKind(info.Kind))
        WriteValue(KeyName(info.Name), Trim(text));
}

void TPropsStorage::LoadProperty(const TPropInfo& info)
{
    try {
        // An object property's current text is its reference name; its parts are read below.
        AnsiString text = info.Kind == tkClass ? ObjectReferenceText(info) : PropertyText(info);
        if (text.empty() && !IsTextKind(info.Kind) && info.Kind != tkClass)
            text = AnsiString();
        else
            text = Trim(ReadValue(KeyName(info.Name), text));
        SetPropertyText(info, text);
    } catch (const Exception&) {
        // Loading never fails: a value that does not fit leaves its property as it was.
    }
}

AnsiString TPropsStorage::PropertyText(const TPropInfo& info)
{
    switch (info.Kind) {
    case tkInteger:
    case tkInt64:
        return IntToStr(GetOrdProp(AObject, info));
    // Code 0 gives empty text, and as tkChar is not a text kind, StoreProperty then writes
    // nothing.
    case tkChar: {
        const Int64 code = GetOrdProp(AObject, info);
        return code == 0 ? AnsiString() : AnsiString(1, char(code));
    }
    case tkWChar:
        return WideCharText(GetOrdProp(AObject, info));
    case tkEnumeration:
        return info.EnumInfo != nullptr ? GetEnumName(*info.EnumInfo, Integer(GetOrdProp(AObject, info)))
                                        : IntToStr(GetOrdProp(AObject, info));
    case tkFloat: {
        const TFormatSettings& settings = FormatSettings();
        const AnsiString text =
            FloatToStrF(GetFloatProp(AObject, info), ffGeneral, FloatPrecision(info.FloatType), 0, settings);
        // The stored text has a point whatever the local separator is, so it can be read under
        // other settings: with a comma, 1.5 becomes "1,5" and is stored as "1.5". SetPropertyText
        // makes the opposite change.
        return ReplaceChar(text, settings.DecimalSeparator, '.');
    }
    case tkString:
    case tkLString:
    case tkWString:
        return GetStrProp(AObject, info);
    case tkVariant:
        return VarToStr(GetVariantProp(AObject, info));
    case tkSet: {
        // A set is handled as 32 bits, one for each ordinal. For an enumeration A, B, C the mask 5
        // has bits 0 and 2 and gives "[A,C]".
        const UInt64 mask = UInt64(GetOrdProp(AObject, info)) & 0xFFFFFFFFu;
        AnsiString text = "[";
        if (info.EnumInfo != nullptr) {
            bool first = true;
            for (Integer bit = 0; bit < 32; ++bit) {
                if ((mask & (UInt64(1) << bit)) == 0)
                    continue;
                if (!first)
                    text += ',';
                text += GetEnumName(*info.EnumInfo, bit);
                first = false;
            }
        }
        return text + ']';
    }
    case tkClass:
        return StoreObjectProperty(info, GetObjectProp(AObject, info));
    default:
        return AnsiString();
    }
}

void TPropsStorage::SetPropertyText(const TPropInfo& info, const AnsiString& text)
{
    switch (info.Kind) {
    case tkInteger:
    case tkInt64:
        SetOrdProp(AObject, info, info.Kind == tkInt64 ? StrToInt64Def(text, 0) : NumberOrZero(text));
        break;
    case tkChar:
        // Without the cast a character above 127 would give a negative ordinal where char is
        // signed.
        SetOrdProp(AObject, info, text.empty() ? 0 : static_cast<unsigned char>(text[0]));
        break;
    case tkWChar: {
        const std::u16string wide = Cp1251ToUtf16(text.substr(0, 1));
        SetOrdProp(AObject, info, wide.empty() ? 0 : Int64(wide[0]));
        break;
    }
    case tkEnumeration:
        if (info.EnumInfo != nullptr) {
            const Integer value = GetEnumValue(*info.EnumInfo, text);
            // A name the enumeration does not know gives a negative value, and the property keeps
            // what it has.
            if (value >= 0)
                SetOrdProp(AObject, info, value);
        }
        break;
    case tkFloat: {
        const TFormatSettings& settings = FormatSettings();
        // StrToFloat throws on text that is no number; LoadProperty catches that, so the property
        // is not touched.
        SetFloatProp(AObject, info, StrToFloat(ReplaceChar(text, '.', settings.DecimalSeparator), settings));
        break;
    }
    case tkString:
    case tkLString:
    case tkWString:
        SetStrProp(AObject, info, text);
        break;
    case tkVariant:
        SetVariantProp(AObject, info, Variant(text));
        break;
    case tkSet: {
        UInt64 mask = 0;
        if (info.EnumInfo != nullptr) {
            std::size_t pos = 0;
            // Cuts the text at blanks, commas and brackets. In "[A,C]" the bracket at 0 yields an
            // empty word, which is skipped; then A adds 1 and C adds 4, giving the mask 5. The
            // order of the words and repeated words make no difference.
            while (pos < text.size()) {
                const std::size_t end = text.find_first_of(" ,[]", pos);
                const std::string_view word =
                    std::string_view(text).substr(pos, end == AnsiString::npos ? AnsiString::npos : end - pos);
                if (!word.empty()) {
                    // Words that name no member are skipped; only ordinals 0..31 fit the mask.
                    const Integer value = GetEnumValue(*info.EnumInfo, word);
                    if (value >= 0 && value <= 31)
                        mask |= UInt64(1) << value;
                }
                if (end == AnsiString::npos)
                    break;
                pos = end + 1;
            }
        }
        SetOrdProp(AObject, info, Int64(mask));
        break;
    }
    case tkClass:
        LoadObjectProperty(info, GetObjectProp(AObject, info), text);
        break;
    default:
        break;
    }
}

// ---- TPropsStorage: object properties ----------------------------------------------------------

AnsiString TPropsStorage::ComponentReferenceText(const TComponent* component) const
{
    if (component == nullptr)
        return AnsiString(kNullReference);
    const TComponent* owner = component->Owner();
    // A component owned by the root, or by nobody, is written by its bare name; LoadObjectProperty
    // looks such a name up in the root. Other components need their owner's name in front to be
    // found again.
    if (owner == nullptr || owner == FRoot)
        return component->Name();
    AnsiString ownerName = owner->Name();
    if (ownerName.empty()) {
        ownerName = owner->ClassName();
        // An unnamed owner of class TMainData is written as "MainData", so its Table1 becomes
        // "MainData.Table1".
        if (!ownerName.empty() && (ownerName[0] == 'T' || ownerName[0] == 't'))
            ownerName.erase(0, 1);
    }
    return Format("%s.%s", {ownerName, component->Name()});
}

AnsiString TPropsStorage::ObjectReferenceText(const TPropInfo& info)
{
    // Only reads, unlike StoreObjectProperty, and gives empty text for objects that are not
    // component references.
    TObject* object = GetObjectProp(AObject, info);
    return IsComponentReference(info, object) ? ComponentReferenceText(dynamic_cast<TComponent*>(object))
                                              : AnsiString();
}

AnsiString TPropsStorage::StoreObjectProperty(const TPropInfo& info, TObject* object)
{
    if (IsComponentReference(info, object))
        return ComponentReferenceText(dynamic_cast<TComponent*>(object));
    if (object == nullptr)
        return AnsiString();
    if (auto* strings = dynamic_cast<TStrings*>(object)) {
        const AnsiString section = Format("%s.%s", {Section, KeyName(info.Name)});
        // Erasing first removes the items of a longer list stored earlier: after five items,
        // storing two would otherwise leave Item2 to Item4 behind.
        ClearSection(section);
        if (strings->Count() > 0) {
            if (OnWriteString) {
                // Calls the handler directly because WriteValue writes to Section, while the
                // strings go to a section of their own. An override of WriteValue does not see
                // them.
                OnWriteString(section, AnsiString(kCount), IntToStr(strings->Count()));
                for (Integer i = 0; i < strings->Count(); ++i)
                    OnWriteString(section, Format(kItem, {i}), strings->Strings(i));
            }
        }
        return AnsiString();
    }
    if (auto* collection = dynamic_cast<TCollection*>(object)) {
        const AnsiString section = Format("%s.%s", {Section, KeyName(info.Name)});
        ClearSection(section);
        // The count goes into the current section, as "Grid1_Columns.Count" for example, while the
        // items go into the section named after the property, with keys such as "Item0_Width".
        // LoadObjectProperty reads from the same two places.
        WriteValue(Format("%s.%s", {KeyName(info.Name), kCount}), IntToStr(collection->Count()));
        for (Integer i = 0; i < collection->Count(); ++i)
            StoreNested(collection->Items(i), Format(kItem, {i}) + '_', section);
        return AnsiString();
    }
    // Other sub-objects stay in the same section with a longer prefix: the Font of Edit1 gets the
    // prefix "Edit1_Font", so its Size is stored as "Edit1_FontSize".
    StoreNested(object, KeyName(info.Name), Section);
    return AnsiString();
}

void TPropsStorage::LoadObjectProperty(const TPropInfo& info, TObject* object, const AnsiString& text)
{
    if (IsComponentReference(info, object)) {
        // Empty text says nothing about the reference, so it stays; clearing it takes the explicit
        // "(null)".
        if (text.empty())
            return;
        if (SameText(text, kNullReference)) {
            SetObjectProp(AObject, info, nullptr);
            return;
        }
        const std::size_t dot = text.find('.');
        TComponent* found = nullptr;
        if (dot != AnsiString::npos) {
            TComponent* owner = FindFormOrModule(Trim(text.substr(0, dot)));
            // The form or data module may not exist at this moment; the present reference is then
            // kept.
            if (owner == nullptr)
                return;
            found = OwnedComponentByName(owner, Trim(text.substr(dot + 1)));
        } else {
            found = OwnedComponentByName(FRoot, text);
        }
        SetObjectProp(AObject, info, found);
        return;
    }
    if (object == nullptr)
        return;
    if (auto* strings = dynamic_cast<TStrings*>(object)) {
        if (!OnReadString)
            return;
        const AnsiString section = Format("%s.%s", {Section, KeyName(info.Name)});
        const Integer count = NumberOrZero(OnReadString(section, AnsiString(kCount), "0"));
        // A count of 0, which is also the default when none is stored, leaves the present strings
        // alone, as does one beyond the limit.
        if (count <= 0 || count > kMaxStoredItems)
            return;
        strings->BeginUpdate();
        try {
            strings->Clear();
            for (Integer i = 0; i < count; ++i)
                strings->Add(OnReadString(section, Format(kItem, {i}), AnsiString()));
        } catch (...) {
            // BeginUpdate and EndUpdate must balance also when the handler or Add throws. The
            // exception goes on to LoadProperty, and strings added before it remain.
            strings->EndUpdate();
            throw;
        }
        strings->EndUpdate();
        return;
    }
    if (auto* collection = dynamic_cast<TCollection*>(object)) {
        const AnsiString section = Format("%s.%s", {Section, KeyName(info.Name)});
        const Integer current = collection->Count();
        Integer count = StrToIntDef(
            ReadValue(Format("%s.%s", {KeyName(info.Name), kCount}), IntToStr(current)), current);
        // An unusable count falls back to the present one, so the existing items are still loaded
        // in place.
        if (count < 0 || count > kMaxStoredItems)
            count = current;
        collection->BeginUpdate();
        try {
            // With equal counts the existing items are kept and only their properties are loaded.
            // Otherwise all are made anew: with three present and five stored, the collection is
            // emptied and Add runs five times.
            if (count != current)
                collection->Clear();
            for (Integer i = 0; i < count; ++i) {
                TCollectionItem* item = i < collection->Count() ? collection->Items(i) : collection->Add();
                LoadNested(item, Format(kItem, {i}) + '_', section);
            }
        } catch (...) {
            collection->EndUpdate();
            throw;
        }
        collection->EndUpdate();
        return;
    }
    LoadNested(object, KeyName(info.Name), Section);
}

void TPropsStorage::StoreNested(TObject* object, const AnsiString& prefix, const AnsiString& section)
{
    std::unique_ptr<TPropsStorage> nested = NewNested();
    nested->AObject = object;
    nested->Prefix = prefix;
    nested->Section = section;
    // Set here as well because an overridden NewNested cannot copy the private FRoot. Without it,
    // references to the root's components would be stored with an owner name in front.
    nested->FRoot = FRoot;
    nested->StoreObjectProps();
}

void TPropsStorage::LoadNested(TObject* object, const AnsiString& prefix, const AnsiString& section)
{
    std::unique_ptr<TPropsStorage> nested = NewNested();
    nested->AObject = object;
    nested->Prefix = prefix;
    nested->Section = section;
    // Nested objects look up bare component names through FRoot, so it has to be in place before
    // LoadObjectProps runs.
    nested->FRoot = FRoot;
    nested->LoadObjectProps();
}
