/*
 * Keeps a report's variables, field aliases and band data sources, and answers what a name in the
 * report stands for. Loading accepts two marked forms and an older one without a mark, and brings
 * the names to one convention; saving writes the newest form. At run time IsVariable decides
 * whether a name is known and stores the table and field behind it in a cache, from which FieldOf
 * and GetValue then read. GetValue does not resolve field names itself, so IsVariable or FieldOf
 * has to come first for a field.
 */
#include "report/report_dictionary.h"

#include "platform/classes/classes_errors.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/rtl_strings.h"
#include "report/report.h"
#include "report/report_band.h"
#include "report/report_data_links.h"
#include "report/report_dataset.h"
#include "report/report_engine.h"
#include "report/report_page.h"
#include "report/report_stream.h"
#include "report/report_table.h"

namespace
{
constexpr std::int16_t kNewFormMark = -2;
constexpr std::int16_t kOlderNewFormMark = -1;
// The special variable names in the order the oldest dictionary form numbers them.
constexpr const char* kSpecialNames[] = {"PAGE#", "", "DATE", "TIME", "LINE#", "LINETHROUGH#",
                                         "COLUMN#", "CURRENT#", "TOTALPAGES"};

void ReadList(ReportReader& stream, TfrVariables& list)
{
    const std::int32_t count = stream.ReadI32();
    // Each entry takes at least two empty counted strings.
    if (count < 0 || std::size_t(count) > stream.Remaining() / 6)
        throw EReadError(SReadError);
    for (std::int32_t i = 0; i < count; ++i) {
        const AnsiString name = stream.ReadCountedString();
        const AnsiString value = stream.ReadCountedString();
        list.SetVariable(name, Variant(value));
    }
}

void WriteList(ReportWriter& stream, const TfrVariables& list)
{
    stream.WriteI32(list.Count());
    for (Integer i = 0; i < list.Count(); ++i) {
        stream.WriteCountedString(list.GetName(i));
        const Variant value = list.GetValueByIndex(i);
        // A null value is written as an empty string and so comes back as an empty string, not as
        // null.
        stream.WriteCountedString(value.Type() == varNull ? AnsiString() : value.AsString());
    }
}

AnsiString ReadShortString(ReportReader& stream)
{
    // One length byte, so a string has at most 255 characters.
    const Byte length = stream.ReadU8();
    auto bytes = stream.ReadBytes(length);
    return AnsiString(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool IsEmptyValue(const Variant& value)
{
    return value.Type() == varNull || value.Type() == varEmpty || value.AsString().empty();
}
}

void TfrDataDictionary::Clear()
{
    Variables.Clear();
    FieldAliases.Clear();
    BandDatasources.Clear();
    // Cached names were resolved through the lists just emptied.
    ClearCache();
}

void TfrDataDictionary::SaveToStream(ReportWriter& stream) const
{
    stream.WriteI16(kNewFormMark);
    WriteList(stream, Variables);
    WriteList(stream, FieldAliases);
    WriteList(stream, BandDatasources);
}

// A damaged dictionary leaves none behind: half-read lists would miss the name normalisation that
// ends a load, so writing them out and reading them back would not give the same dictionary.
void TfrDataDictionary::LoadFromStream(ReportReader& stream)
{
    try {
        LoadLists(stream);
    } catch (const Exception&) {
        Clear();
        // The caller still learns of the failure, but finds an empty dictionary.
        throw;
    }
}

void TfrDataDictionary::LoadLists(ReportReader& stream)
{
    Clear();
    // The oldest form has no mark: what was read as one is the beginning of its entry count, so
    // the reader has to go back here.
    const std::size_t start = stream.Position();
    const std::int16_t mark = stream.ReadI16();
    if (mark == kNewFormMark || mark == kOlderNewFormMark) {
        ReadList(stream, Variables);
        ReadList(stream, FieldAliases);
        ReadList(stream, BandDatasources);
    } else {
        stream.Seek(Int64(start));
        LoadOldForm(stream);
    }
    const AnsiString first = Variables.GetName(0);
    // Names carry a leading space or none, and the first name must have none. If a list starts
    // with " Total" it is left as it is not; otherwise every name is switched, so "Sales" becomes
    // " Sales" and " Total" becomes "Total".
    if (Variables.Count() > 0 && !first.empty() && first[0] != ' ') {
        for (Integer i = 0; i < Variables.Count(); ++i) {
            const AnsiString name = Variables.GetName(i);
            Variables.SetName(i, !name.empty() && name[0] == ' ' ? name.substr(1) : " " + name);
        }
    }
    if (mark == kOlderNewFormMark) {
        for (Integer i = FieldAliases.Count() - 1; i >= 0; --i) {
            // In this form an empty value marks an unused entry. A name with a field part, such as
            // Table1."Name", is kept even so; a bare Table1 is deleted.
            if (!IsEmptyValue(FieldAliases.GetValueByIndex(i)))
                continue;
            AnsiString dataSet;
            AnsiString field;
            SplitDataSetField(FieldAliases.GetName(i), dataSet, field);
            if (field.empty())
                FieldAliases.Delete(i);
        }
        // Both loops run from the end, because a deletion shifts the entries after it.
        for (Integer i = BandDatasources.Count() - 1; i >= 0; --i)
            if (IsEmptyValue(BandDatasources.GetValueByIndex(i)))
                BandDatasources.Delete(i);
    }
}

// Reads the oldest form, in which entries with a kind and a number describe values and a separate
// list gives the variable names. FieldAliases serves as a lookup table between the two and is
// emptied at the end.
void TfrDataDictionary::LoadOldForm(ReportReader& stream)
{
    const std::int32_t count = stream.ReadI32();
    // An entry takes at least 8 bytes: one for the kind, four for the number and one for each of
    // three empty strings.
    if (count < 0 || std::size_t(count) > stream.Remaining() / 8)
        throw EReadError(SReadError);
    for (std::int32_t i = 0; i < count; ++i) {
        const Byte kind = stream.ReadU8();
        const std::int32_t number = stream.ReadI32();
        const AnsiString dataSet = ReadShortString(stream);
        const AnsiString field = ReadShortString(stream);
        const AnsiString alias = ReadShortString(stream);
        AnsiString value;
        // Kind 1 with Table1 and Name gives Table1."Name". Kind 2 takes the field text itself for
        // number 1 and a special name for the others, so number 2 gives DATE. Anything else leaves
        // the value empty.
        if (kind == 1)
            value = dataSet + ".\"" + field + "\"";
        else if (kind == 2 && number == 1)
            value = field;
        else if (kind == 2 && number >= 0 && number < Integer(std::size(kSpecialNames)))
            value = kSpecialNames[number];
        // The added space makes the key equal to the spelling in the name list below, where names
        // with values begin with a space.
        FieldAliases.SetVariable(" " + alias, Variant(value));
    }
    TStringList names;
    // The version of the report being loaded decides how the lines are stored, so CurrentVersion
    // must be set before the dictionary is read.
    if (Engine().CurrentVersion < 23)
        stream.ReadOldLines(names);
    else
        stream.ReadCountedLines(names);
    for (Integer i = 0; i < names.Count(); ++i) {
        const AnsiString name = names[i];
        // A name without the leading space has no entry to look up and gets an empty value.
        if (!name.empty() && name[0] != ' ')
            Variables.SetVariable(name, Variant(AnsiString()));
        else
            Variables.SetVariable(name, FieldAliases.GetVariable(name));
    }
    FieldAliases.Clear();
}

// Splits at the last dot outside quotes: Form1.Table1."a.b" gives Form1.Table1 and a.b. Without
// such a dot both results stay untouched, so callers pass in empty strings and test the field for
// being empty.
void TfrDataDictionary::SplitDataSetField(std::string_view name, AnsiString& dataSetName, AnsiString& fieldName)
{
    bool inQuotes = false;
    std::ptrdiff_t dot = -1;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '"')
            inQuotes = !inQuotes;
        else if (name[i] == '.' && !inQuotes)
            dot = std::ptrdiff_t(i);
    }
    if (dot < 0)
        return;
    dataSetName = AnsiString(name.substr(0, std::size_t(dot)));
    fieldName = Unquote(name.substr(std::size_t(dot) + 1));
}

// The list holds the real name as its name and the alias as its value, so this searches by value,
// ignoring case. An unknown alias is taken to be the real name.
AnsiString TfrDataDictionary::RealDataSetName(std::string_view alias) const
{
    for (Integer i = 0; i < FieldAliases.Count(); ++i)
        if (AnsiCompareText(FieldAliases.GetValueByIndex(i).AsString(), alias) == 0)
            return FieldAliases.GetName(i);
    return AnsiString(alias);
}

AnsiString TfrDataDictionary::RealFieldName(std::string_view dataSetName, std::string_view fieldAlias) const
{
    for (Integer i = 0; i < FieldAliases.Count(); ++i) {
        const AnsiString name = FieldAliases.GetName(i);
        // The same alias may occur in several data sets, so the entry's name must also begin with
        // the real data set name; that comparison minds the case.
        if (AnsiCompareText(FieldAliases.GetValueByIndex(i).AsString(), fieldAlias) == 0 &&
            name.starts_with(dataSetName)) {
            AnsiString dataSet;
            AnsiString field;
            SplitDataSetField(name, dataSet, field);
            return field;
        }
    }
    return AnsiString(fieldAlias);
}

// The table for field names given without one: that of the data band belonging to the current
// band. Null outside a running band or page, or when that band's source is not a database table.
ReportTable* TfrDataDictionary::StartingTable() const
{
    const ReportEngine& engine = Engine();
    if (engine.CurrentBand == nullptr || engine.CurrentPage == nullptr)
        return nullptr;
    TfrBand* dataBand = engine.CurrentPage->DataBandFor(engine.CurrentBand->Typ);
    auto* db = dataBand != nullptr ? dynamic_cast<TfrDBDataSet*>(dataBand->DataSet) : nullptr;
    return db != nullptr ? db->GetDataSet() : nullptr;
}

bool TfrDataDictionary::Resolve(const AnsiString& name, std::string_view reference)
{
    FieldReference found;
    try {
        found = ResolveFieldReference(FReport, reference, StartingTable());
    } catch (const EClassNotFound&) {
        // A missing component just means that the name is not a field; other exceptions pass
        // through.
        return false;
    }
    if (found.Table == nullptr || found.FieldName.empty())
        return false;
    // Stored under the name that was asked for, not the reference it led to, so the next lookup
    // needs no parsing. The upper-case key makes lookups ignore case.
    FCache[UpperCase(name)] = CacheItem{found.Table, found.Table->FindField(found.FieldName)};
    return true;
}

bool TfrDataDictionary::IsVariable(const AnsiString& name)
{
    if (FCache.contains(UpperCase(name)))
        return true;
    const Integer index = Variables.IndexOf(name);
    if (index >= 0) {
        const Variant value = Variables.GetValueByIndex(index);
        // A dot in the value suggests a field reference, which is tried and cached. If it fails,
        // as for the value 1.5, the name is still a variable and GetValue calculates its text.
        if (value.Type() != varNull && value.AsString().find('.') != AnsiString::npos)
            Resolve(name, value.AsString());
        return true;
    }
    AnsiString dataSet;
    AnsiString field;
    SplitDataSetField(name, dataSet, field);
    AnsiString reference = name;
    if (!field.empty()) {
        const AnsiString realDataSet = RealDataSetName(dataSet);
        // Aliases are turned back into real names. If Customers has the alias Clients and
        // Customers."Town" the alias City, then Clients.City becomes Customers."Town". A name
        // without a dot goes on unchanged and is sought in the starting table.
        reference = realDataSet + ".\"" + RealFieldName(realDataSet, field) + "\"";
    }
    return Resolve(name, reference);
}

bool TfrDataDictionary::FieldOf(const AnsiString& name, ReportTable*& table, Integer& field)
{
    // Called for its effect on the cache as well. A variable that holds no field passes this test
    // but has no cache entry, so the result is still false.
    if (!IsVariable(name))
        return false;
    const auto it = FCache.find(UpperCase(name));
    if (it == FCache.end() || it->second.Table == nullptr || it->second.Field < 0)
        return false;
    table = it->second.Table;
    field = it->second.Field;
    return true;
}

void TfrDataDictionary::GetValue(const AnsiString& name, Variant& value)
{
    // An unknown name yields null. A cached field comes before a variable of the same name.
    value = Null();
    if (auto it = FCache.find(UpperCase(name)); it != FCache.end() && it->second.Table != nullptr) {
        value = GetFieldValue(*it->second.Table, it->second.Field);
        return;
    }
    const Integer index = Variables.IndexOf(name);
    if (index < 0)
        return;
    const ReportEngine& engine = Engine();
    // A global of the engine replaces the dictionary's own value, but just for names that the
    // dictionary lists.
    if (engine.Globals.IndexOf(name) >= 0) {
        value = engine.Globals.GetVariable(name);
        return;
    }
    value = Variables.GetValueByIndex(index);
    // Text is an expression and is calculated at each call; an empty string or a value of another
    // type is returned as it is.
    if (value.Type() == varString && !value.AsString().empty())
        value = Engine().Parser.Calc(value.AsString());
}
