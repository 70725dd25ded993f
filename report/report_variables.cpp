/*
 * Stores names with their values in one vector and looks them up by bisection while FSorted is
 * set, or from front to back otherwise. IndexOf is the common way in by name; SetVariable uses it
 * to replace a value instead of adding the name twice.
 */
#include "report/report_variables.h"

#include "platform/rtl/collation.h"

#include <algorithm>

namespace
{
// Sorting, bisection and the removal of duplicates must agree on one order, so they share this
// comparison.
int CompareNames(std::string_view a, std::string_view b)
{
    return AnsiCompareText(a, b);
}
}

std::size_t TfrVariables::LowerBound(std::string_view name) const
{
    auto it = std::lower_bound(FEntries.begin(), FEntries.end(), name,
                               [](const Entry& e, std::string_view n) { return CompareNames(e.Name, n) < 0; });
    return std::size_t(it - FEntries.begin());
}

Integer TfrVariables::IndexOf(std::string_view name) const
{
    if (FSorted) {
        const std::size_t i = LowerBound(name);
        // LowerBound gives the place where the name would go, which may hold another name: seeking
        // B among A and C gives 1, the place of C, so the answer is -1.
        return i < FEntries.size() && CompareNames(FEntries[i].Name, name) == 0 ? Integer(i) : -1;
    }
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (CompareNames(FEntries[i].Name, name) == 0)
            return Integer(i);
    return -1;
}

void TfrVariables::SetVariable(std::string_view name, const Variant& value)
{
    const Integer index = IndexOf(name);
    if (index >= 0) {
        FEntries[index].Value = value;
        return;
    }
    const std::size_t at = FSorted ? LowerBound(name) : FEntries.size();
    FEntries.insert(FEntries.begin() + std::ptrdiff_t(at), Entry{AnsiString(name), value});
}

Variant TfrVariables::GetVariable(std::string_view name) const
{
    const Integer index = IndexOf(name);
    return index >= 0 ? FEntries[index].Value : Null();
}

Variant TfrVariables::GetValueByIndex(Integer index) const
{
    // An index out of range reads as 0, while an unknown name in GetVariable reads as Null.
    return InRange(index) ? FEntries[index].Value : Variant(0);
}

void TfrVariables::SetValueByIndex(Integer index, const Variant& value)
{
    if (InRange(index))
        FEntries[index].Value = value;
}

AnsiString TfrVariables::GetName(Integer index) const
{
    return InRange(index) ? FEntries[index].Name : AnsiString();
}

void TfrVariables::SetName(Integer index, std::string_view name)
{
    if (InRange(index))
        FEntries[index].Name = AnsiString(name);
}

void TfrVariables::Delete(Integer index)
{
    if (InRange(index))
        FEntries.erase(FEntries.begin() + index);
}

void TfrVariables::SetSorted(bool value)
{
    if (value == FSorted)
        return;
    FSorted = value;
    if (!value)
        return;
    std::stable_sort(FEntries.begin(), FEntries.end(),
                     [](const Entry& a, const Entry& b) { return CompareNames(a.Name, b.Name) < 0; });
    // std::unique drops neighbours only, hence the sort first; as that sort is stable, the
    // earliest entry of a repeated name is the one kept.
    auto last = std::unique(FEntries.begin(), FEntries.end(),
                            [](const Entry& a, const Entry& b) { return CompareNames(a.Name, b.Name) == 0; });
    FEntries.erase(last, FEntries.end());
}
