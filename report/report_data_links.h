#pragma once

#include "platform/rtl/ansi_string.h"
#include "report/report_fwd.h"

#include <string_view>

class TComponent;

// A text longer than 2 characters in double quotes without them; anything else unchanged.
AnsiString Unquote(std::string_view text);
// The component a report names: a plain name among the components of the report's owner; a name
// "A.B" (or "A.B.C") goes through the components of A among them. A name that finds nothing
// raises EClassNotFound "Missing <name>".
TComponent* FindComponentByName(TfrReport* report, std::string_view name);
// The field name of table that matches name ignoring case, or "".
AnsiString FindFieldName(const ReportTable* table, std::string_view name);

// Resolves "field", "table.field" or "form.table.field" (a double quote begins the last part) to
// a table and a field name; an unknown field gives an empty field name.
struct FieldReference
{
    ReportTable* Table = nullptr;
    AnsiString FieldName;
};
FieldReference ResolveFieldReference(TfrReport* report, std::string_view reference, ReportTable* startTable);
