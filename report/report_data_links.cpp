/*
 * Turns the textual references of a report into components, tables and field names. A reference is
 * split at its dots, the leading parts are followed from the report's owner down through nested
 * components, and the last part is looked up as a field. A component that is not found raises an
 * exception, while an unknown field gives an empty name.
 */
#include "report/report_data_links.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/component.h"
#include "report/report.h"
#include "report/report_strings.h"
#include "report/report_table.h"

#include <vector>

namespace
{
// A quote ends the splitting, so dots inside a quoted field name survive: Form1.Table1."a.b" gives
// Form1, Table1 and "a.b", the last with its quotes.
std::vector<AnsiString> SplitReference(std::string_view reference)
{
    std::vector<AnsiString> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        if (reference[i] == '"') {
            parts.emplace_back(reference.substr(start));
            return parts;
        }
        if (reference[i] == '.') {
            parts.emplace_back(reference.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.emplace_back(reference.substr(start));
    return parts;
}
}

AnsiString Unquote(std::string_view text)
{
    if (text.size() > 2 && text.front() == '"' && text.back() == '"')
        return AnsiString(text.substr(1, text.size() - 2));
    return AnsiString(text);
}

TComponent* FindComponentByName(TfrReport* report, std::string_view name)
{
    // Without a report or an owner there is nowhere to search, and the name counts as missing.
    TComponent* scope = report != nullptr ? report->Owner() : nullptr;
    TComponent* found = nullptr;
    if (scope != nullptr) {
        found = scope;
        for (const AnsiString& part : SplitReference(name)) {
            found = found->FindComponent(part);
            if (found == nullptr)
                break;
        }
    }
    if (found == nullptr)
        throw EClassNotFound(AnsiString(SMissingComponent) + AnsiString(name));
    return found;
}

AnsiString FindFieldName(const ReportTable* table, std::string_view name)
{
    if (table == nullptr)
        return {};
    const Integer index = table->FindField(name);
    return index >= 0 ? table->FieldName(index) : AnsiString();
}

FieldReference ResolveFieldReference(TfrReport* report, std::string_view reference, ReportTable* startTable)
{
    FieldReference result;
    const std::vector<AnsiString> parts = SplitReference(reference);
    // A bare field name belongs to the caller's start table, which may be null; the field name is
    // then empty.
    if (parts.size() == 1) {
        result.Table = startTable;
        result.FieldName = FindFieldName(startTable, Unquote(parts[0]));
        return result;
    }
    AnsiString tablePath;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        tablePath += (i > 0 ? "." : "") + parts[i];
    // A component that is not a table becomes null here, and FindFieldName answers null with an
    // empty name.
    result.Table = dynamic_cast<ReportTable*>(FindComponentByName(report, tablePath));
    result.FieldName = FindFieldName(result.Table, Unquote(parts.back()));
    return result;
}
