#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

#include <string_view>
#include <vector>

// A name-to-value list: the engine's global variables, its named constants and the data
// dictionary's lists. Names compare without regard to case. A sorted list ignores a duplicate
// name and finds names by bisection; an unsorted one keeps its order.
class TfrVariables
{
public:
    void Clear() { FEntries.clear(); }
    Integer Count() const { return Integer(FEntries.size()); }
    Integer IndexOf(std::string_view name) const;

    void SetVariable(std::string_view name, const Variant& value);
    Variant GetVariable(std::string_view name) const;

    Variant GetValueByIndex(Integer index) const;
    void SetValueByIndex(Integer index, const Variant& value);
    AnsiString GetName(Integer index) const;
    void SetName(Integer index, std::string_view name);
    void Delete(Integer index);

    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);

private:
    struct Entry
    {
        AnsiString Name;
        Variant Value;
    };
    bool InRange(Integer index) const { return index >= 0 && index < Count(); }
    std::size_t LowerBound(std::string_view name) const;

    std::vector<Entry> FEntries;
    bool FSorted = false;
};
