#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "report/report_fwd.h"
#include "report/report_variables.h"

#include <map>

// The report's data dictionary: variables whose values are expressions (a name with a leading
// blank is a category heading), aliases of data sets and fields, and a second alias list that is
// only stored. Resolved field names are cached.
class TfrDataDictionary
{
public:
    explicit TfrDataDictionary(TfrReport* report) : FReport(report) {}

    void Clear();
    void ClearCache() { FCache.clear(); }
    void LoadFromStream(ReportReader& stream);
    void SaveToStream(ReportWriter& stream) const;
    bool IsVariable(const AnsiString& name);
    // The table and field a name resolves to (a dictionary variable naming a field, a
    // "dataset.field" or a field of the current band's data source); false when it names none.
    bool FieldOf(const AnsiString& name, ReportTable*& table, Integer& field);
    void GetValue(const AnsiString& name, Variant& value);

    static void SplitDataSetField(std::string_view name, AnsiString& dataSetName, AnsiString& fieldName);
    AnsiString RealDataSetName(std::string_view alias) const;
    AnsiString RealFieldName(std::string_view dataSetName, std::string_view fieldAlias) const;

    TfrVariables Variables;
    TfrVariables FieldAliases;
    TfrVariables BandDatasources;
    TStringList DisabledDatasets;

private:
    struct CacheItem
    {
        ReportTable* Table = nullptr;
        Integer Field = -1;
    };
    void LoadLists(ReportReader& stream);
    void LoadOldForm(ReportReader& stream);
    bool Resolve(const AnsiString& name, std::string_view reference);
    ReportTable* StartingTable() const;

    TfrReport* FReport;
    std::map<AnsiString, CacheItem> FCache;
};
