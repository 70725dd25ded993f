/*
 * Reads and writes objects' properties by name at run time, and turns enumerations, sets and
 * method pointers into text and back. A name is resolved through a per-class index, built on the
 * first lookup from the class tables and shared by later ones. Values then pass as a TPropValue
 * through the getter or setter held in TPropInfo, and the typed readers unpack the one alternative
 * they expect. The index points into the class tables, so ForgetPropertyIndexes has to be called
 * when those tables go.
 */
#include "platform/classes/type_info.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/classes_startup.h"
#include "platform/classes/identifiers.h"

#include <memory>
#include <unordered_map>

namespace
{
// Turns a failed lookup into EPropertyError, so the callers below can use the result without a
// test. A null instance ends here too, because GetPropInfo answers nullptr for it.
const TPropInfo& Require(TObject* instance, std::string_view name)
{
    const TPropInfo* info = GetPropInfo(instance, name);
    if (info == nullptr)
        throw EPropertyError(FormatMessage(SUnknownProperty, {name}));
    return *info;
}

TPropValue Get(TObject* instance, const TPropInfo& info)
{
    Verify(instance != nullptr && static_cast<bool>(info.Get));
    return info.Get(instance);
}

void Set(TObject* instance, const TPropInfo& info, const TPropValue& value)
{
    Verify(instance != nullptr);
    // An empty setter is what marks a property as read-only.
    if (!info.Set)
        throw EPropertyError(FormatMessage(SReadOnlyProperty, {info.Name}));
    info.Set(instance, value);
}

// The variant must hold exactly V; nothing is converted. Reading an ordinal property through
// GetFloatProp therefore raises EConvertError instead of widening the number.
template <typename V>
V Expect(const TPropInfo& info, const TPropValue& value)
{
    if (const V* v = std::get_if<V>(&value))
        return *v;
    throw EConvertError(AnsiString(SInvalidPropertyValue) + ": " + info.Name);
}

AnsiString Trimmed(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return AnsiString(s.substr(b, e - b));
}
}  // namespace

namespace
{
// Names hashed and compared as identifiers: ASCII letters without regard to case.
struct IdentifierHash
{
    using is_transparent = void;
    // Must give equal hashes to names that IdentifierEqual calls equal, or lookups would miss
    // them. Hence 'a' (97) is hashed as 'A' (65), while bytes outside a-z go in unchanged. The
    // cast to unsigned char keeps a byte above 127 from being sign-extended over the upper bits of
    // the hash.
    std::size_t operator()(std::string_view name) const
    {
        std::size_t hash = 14695981039346656037ull;
        for (char c : name)
            hash = (hash ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c)) * 1099511628211ull;
        return hash;
    }
};
struct IdentifierEqual
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameIdentifier(a, b); }
};
// Every property of a class, its own and its ancestors', by name, the nearest declaration kept (the
// one a walk of the tables from the class up meets first). Reading a form looks a property up for
// every line of its description: walking the tables compared each name of the class and of every
// ancestor, and found each ancestor's tables in the object model's map. A class's tables never
// change once made; the indexes go with them (ForgetPropertyIndexes).
using PropertyIndex = std::unordered_map<std::string_view, const TPropInfo*, IdentifierHash, IdentifierEqual>;
// Keys are views of the names in the TPropInfo records and values are plain pointers to those
// records; the index owns neither.
std::unique_ptr<std::unordered_map<TClass, PropertyIndex>> gPropertyIndexes;

// The reference stays good while indexes for other classes are added, since unordered_map does not
// move its elements, but it dies with ForgetPropertyIndexes.
const PropertyIndex& PropertyIndexOf(TClass cls)
{
    if (gPropertyIndexes == nullptr)
        gPropertyIndexes = std::make_unique<std::unordered_map<TClass, PropertyIndex>>();
    auto [it, added] = gPropertyIndexes->try_emplace(cls);
    // Going from the class upwards, try_emplace leaves a name that is already present alone. If a
    // class and its parent both declare Caption, the class's record goes in first and the parent's
    // is ignored.
    if (added)
        for (TClass level = cls; level != nullptr; level = level->Parent)
            for (const auto& info : ClassTablesOf(level).Properties())
                it->second.try_emplace(info->Name, info.get());
    return it->second;
}
}  // namespace

const TPropInfo* GetPropInfo(TClass cls, std::string_view name)
{
    if (cls == nullptr)
        return nullptr;
    const PropertyIndex& index = PropertyIndexOf(cls);
    const auto found = index.find(name);
    return found != index.end() ? found->second : nullptr;
}

// Drops the indexes of all classes at once; the next lookup builds the one it needs afresh from
// the tables.
void ForgetPropertyIndexes()
{
    gPropertyIndexes.reset();
}

const TPropInfo* GetPropInfo(const TObject* instance, std::string_view name)
{
    return instance != nullptr ? GetPropInfo(instance->ClassType(), name) : nullptr;
}

// Lists ancestors' properties first, in declaration order. A redeclared property takes over the
// slot of the inherited one: with A and B in the parent and B and C in the class, the result is A,
// the class's B, then C. A null class gives an empty list.
std::vector<const TPropInfo*> GetPropList(TClass cls, TTypeKinds kinds)
{
    std::vector<TClass> chain;
    for (; cls != nullptr; cls = cls->Parent)
        chain.push_back(cls);
    std::vector<const TPropInfo*> all;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& info : ClassTablesOf(*it).Properties()) {
            bool replaced = false;
            for (const TPropInfo*& existing : all) {
                if (SameIdentifier(existing->Name, info->Name)) {
                    existing = info.get();
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                all.push_back(info.get());
        }
    }
    // Filtering waits until redeclarations are settled. Done earlier, an inherited record could be
    // listed although the class redeclares that name with a kind the caller did not ask for.
    std::vector<const TPropInfo*> result;
    for (const TPropInfo* info : all)
        if (kinds.Contains(info->Kind))
            result.push_back(info);
    return result;
}

bool IsPublishedProp(TClass cls, std::string_view name)
{
    return GetPropInfo(cls, name) != nullptr;
}

bool IsPublishedProp(const TObject* instance, std::string_view name)
{
    return GetPropInfo(instance, name) != nullptr;
}

// Unlike IsPublishedProp, an unknown name raises an error here, so false means only that the
// property has another kind.
bool PropIsType(const TObject* instance, std::string_view name, TTypeKind kind)
{
    const TPropInfo* info = GetPropInfo(instance, name);
    if (info == nullptr)
        throw EPropertyError(FormatMessage(SUnknownProperty, {name}));
    return info->Kind == kind;
}

// Only values held as Int64 can equal the default; a string, float or object value is never
// reported as default.
bool IsDefaultPropValue(TObject* instance, const TPropInfo& info)
{
    if (!info.HasDefault)
        return false;
    const TPropValue value = Get(instance, info);
    const Int64* ordinal = std::get_if<Int64>(&value);
    return ordinal != nullptr && *ordinal == info.DefaultValue;
}

// StoredTest is asked first, and when it declines the getter is not called. A property without a
// declared default is stored whenever that test is absent or agrees.
bool IsStoredProp(TObject* instance, const TPropInfo& info)
{
    if (info.StoredTest && !info.StoredTest(instance))
        return false;
    return !IsDefaultPropValue(instance, info);
}

Int64 GetOrdProp(TObject* instance, const TPropInfo& info)
{
    return Expect<Int64>(info, Get(instance, info));
}
// The overloads that take a name resolve it through Require and hand over to the TPropInfo
// overload. A caller that already has the record saves the lookup by using that one directly.
Int64 GetOrdProp(TObject* instance, std::string_view name)
{
    return GetOrdProp(instance, Require(instance, name));
}
void SetOrdProp(TObject* instance, const TPropInfo& info, Int64 value)
{
    Set(instance, info, value);
}
void SetOrdProp(TObject* instance, std::string_view name, Int64 value)
{
    SetOrdProp(instance, Require(instance, name), value);
}

AnsiString GetEnumProp(TObject* instance, std::string_view name)
{
    const TPropInfo& info = Require(instance, name);
    const Int64 value = GetOrdProp(instance, info);
    return info.EnumInfo != nullptr ? GetEnumName(*info.EnumInfo, Integer(value)) : AnsiString();
}

void SetEnumProp(TObject* instance, std::string_view name, std::string_view value)
{
    const TPropInfo& info = Require(instance, name);
    // The -1 covers both a property without enumeration data and a name that is not in it, so one
    // test rejects both before the setter runs.
    const Integer ordinal = info.EnumInfo != nullptr ? GetEnumValue(*info.EnumInfo, value) : -1;
    if (ordinal < 0)
        throw EPropertyError(FormatMessage("Invalid property element: %s", {value}));
    SetOrdProp(instance, info, ordinal);
}

AnsiString GetSetProp(TObject* instance, std::string_view name, bool brackets)
{
    const TPropInfo& info = Require(instance, name);
    if (info.EnumInfo == nullptr)
        throw EPropertyError(FormatMessage(SUnknownProperty, {name}));
    // The set travels as a signed Int64. Converting to UInt64 keeps the bit pattern, so a set
    // holding ordinal 63, negative as Int64, still shows that element.
    return SetToString(*info.EnumInfo, UInt64(GetOrdProp(instance, info)), brackets);
}

void SetSetProp(TObject* instance, std::string_view name, std::string_view value)
{
    const TPropInfo& info = Require(instance, name);
    if (info.EnumInfo == nullptr)
        throw EPropertyError(FormatMessage(SUnknownProperty, {name}));
    // The whole text is parsed before the setter is called, so an unknown element raises an error
    // and leaves the property as it was.
    SetOrdProp(instance, info, Int64(StringToSet(*info.EnumInfo, value)));
}

Extended GetFloatProp(TObject* instance, const TPropInfo& info)
{
    return Expect<Extended>(info, Get(instance, info));
}
Extended GetFloatProp(TObject* instance, std::string_view name)
{
    return GetFloatProp(instance, Require(instance, name));
}
void SetFloatProp(TObject* instance, const TPropInfo& info, Extended value)
{
    Set(instance, info, value);
}
void SetFloatProp(TObject* instance, std::string_view name, Extended value)
{
    SetFloatProp(instance, Require(instance, name), value);
}

AnsiString GetStrProp(TObject* instance, const TPropInfo& info)
{
    const TPropValue value = Get(instance, info);
    // Character properties carry their code as an ordinal, so they are unpacked as Int64 and
    // returned as a string of length one.
    if (info.Kind == tkChar || info.Kind == tkWChar)
        return AnsiString(1, char(Expect<Int64>(info, value)));
    return Expect<AnsiString>(info, value);
}
AnsiString GetStrProp(TObject* instance, std::string_view name)
{
    return GetStrProp(instance, Require(instance, name));
}
void SetStrProp(TObject* instance, const TPropInfo& info, std::string_view value)
{
    if (info.Kind == tkChar || info.Kind == tkWChar) {
        // Only the first byte counts, and empty text writes 0. Without the unsigned cast, byte
        // 0xC0 would be passed as -64 where char is signed, instead of 192.
        Set(instance, info, Int64(value.empty() ? 0 : static_cast<unsigned char>(value[0])));
        return;
    }
    Set(instance, info, AnsiString(value));
}
void SetStrProp(TObject* instance, std::string_view name, std::string_view value)
{
    SetStrProp(instance, Require(instance, name), value);
}

TObject* GetObjectProp(TObject* instance, const TPropInfo& info)
{
    return Expect<TObject*>(info, Get(instance, info));
}
TObject* GetObjectProp(TObject* instance, std::string_view name)
{
    return GetObjectProp(instance, Require(instance, name));
}
void SetObjectProp(TObject* instance, const TPropInfo& info, TObject* value)
{
    Set(instance, info, value);
}
void SetObjectProp(TObject* instance, std::string_view name, TObject* value)
{
    SetObjectProp(instance, Require(instance, name), value);
}

Variant GetVariantProp(TObject* instance, const TPropInfo& info)
{
    return Expect<Variant>(info, Get(instance, info));
}
Variant GetVariantProp(TObject* instance, std::string_view name)
{
    return GetVariantProp(instance, Require(instance, name));
}
void SetVariantProp(TObject* instance, const TPropInfo& info, const Variant& value)
{
    Set(instance, info, value);
}
void SetVariantProp(TObject* instance, std::string_view name, const Variant& value)
{
    SetVariantProp(instance, Require(instance, name), value);
}

TMethod GetMethodProp(TObject* instance, const TPropInfo& info)
{
    return Expect<TMethod>(info, Get(instance, info));
}
TMethod GetMethodProp(TObject* instance, std::string_view name)
{
    return GetMethodProp(instance, Require(instance, name));
}
void SetMethodProp(TObject* instance, const TPropInfo& info, const TMethod& value)
{
    Set(instance, info, value);
}
void SetMethodProp(TObject* instance, std::string_view name, const TMethod& value)
{
    SetMethodProp(instance, Require(instance, name), value);
}

AnsiString GetEnumName(const TEnumInfo& info, Integer value)
{
    // The range test guards the indexing below, which counts from MinValue: with MinValue 2, value
    // 3 is Names[1].
    if (value < info.MinValue || value > info.MaxValue())
        return AnsiString();
    return AnsiString(info.Names.begin()[value - info.MinValue]);
}

// Ordinals are counted from MinValue, so with MinValue 1 the third name gives 3. An unknown name
// gives -1.
Integer GetEnumValue(const TEnumInfo& info, std::string_view name)
{
    Integer ordinal = info.MinValue;
    for (std::string_view candidate : info.Names) {
        if (SameIdentifier(candidate, name))
            return ordinal;
        ++ordinal;
    }
    return -1;
}

// Bit n stands for ordinal n itself, not for its distance from MinValue. With names A, B, C from
// 0, mask 5 (binary 101) gives "A,C", or "[A,C]" with brackets; an empty mask gives "" or "[]".
AnsiString SetToString(const TEnumInfo& info, UInt64 mask, bool brackets)
{
    AnsiString result;
    for (Integer ordinal = info.MinValue; ordinal <= info.MaxValue() && ordinal < 64; ++ordinal) {
        // Negative ordinals are skipped before the shift, and the loop stops below 64, because
        // shifting a 64-bit value by either amount is undefined.
        if (ordinal < 0 || (mask >> ordinal & 1) == 0)
            continue;
        if (!result.empty())
            result += ',';
        result += GetEnumName(info, ordinal);
    }
    return brackets ? "[" + result + "]" : result;
}

// The reverse of SetToString. "[A, C]" loses its brackets, splits into A and C, and gives 1 | 4 =
// 5. Brackets are optional, blanks around a word are dropped and empty items are skipped, so empty
// text gives 0.
UInt64 StringToSet(const TEnumInfo& info, std::string_view text)
{
    AnsiString body = Trimmed(text);
    if (!body.empty() && body.front() == '[')
        body.erase(0, 1);
    if (!body.empty() && body.back() == ']')
        body.pop_back();
    UInt64 mask = 0;
    std::size_t start = 0;
    // The last word ends at body.size(), which moves start to one past it and ends the loop. When
    // start equals the size, substr is still valid and yields an empty word.
    while (start <= body.size()) {
        std::size_t comma = body.find(',', start);
        if (comma == AnsiString::npos)
            comma = body.size();
        const AnsiString word = Trimmed(std::string_view(body).substr(start, comma - start));
        if (!word.empty()) {
            const Integer ordinal = GetEnumValue(info, word);
            if (ordinal < 0 || ordinal >= 64)
                throw EPropertyError(FormatMessage("Invalid property element: %s", {word}));
            mask |= UInt64(1) << ordinal;
        }
        start = comma + 1;
    }
    return mask;
}

// Searches from the object's own class upwards, so a redeclared method hides the inherited one.
// The instance must not be null; an unknown name gives a default TMethod.
TMethod MethodAddress(TObject* instance, std::string_view name)
{
    for (TClass cls = instance->ClassType(); cls != nullptr; cls = cls->Parent) {
        for (const TPublishedMethod& entry : ClassTablesOf(cls).Methods()) {
            if (SameIdentifier(entry.Name, name)) {
                // Binding works on a copy, so the table entry shared by all instances of the class
                // keeps its own Data.
                TMethod method = entry.Method;
                method.Data = instance;
                return method;
            }
        }
    }
    return TMethod();
}

// Data is not compared, so the name is found whichever object the method is bound to. An
// unassigned method, or one that holds a Callable, has no name.
AnsiString MethodName(TClass cls, const TMethod& method)
{
    if (!method.IsAssigned() || method.Callable)
        return AnsiString();
    for (; cls != nullptr; cls = cls->Parent)
        for (const TPublishedMethod& entry : ClassTablesOf(cls).Methods())
            if (entry.Method.Code == method.Code && *entry.Method.Signature == *method.Signature)
                return entry.Name;
    return AnsiString();
}
