#include "directory/org_name_index.h"

#include "directory/linear_storage.h"
#include "directory/org_list.h"
#include "platform/rtl/char_case.h"

#include <cstring>

void OrgNameIndex::Build(const TLinearStorage& orgs)
{
    Clear();
    const Cardinal count = orgs.GetCount();
    const auto& upper = AnsiUpperTable();
    FStarts.reserve(std::size_t(count) + 1);
    for (Cardinal i = 0; i < count; ++i) {
        const std::string_view name = GetRecordText(orgs.GetItemPtr(i), org_field::Name, org_field::NameWidth);
        // Offsets are 32-bit: a list whose names would pass 4 GB is searched record by record.
        if (FNames.size() + name.size() + 1 > UINT32_MAX) {
            Clear();
            return;
        }
        FStarts.push_back(std::uint32_t(FNames.size()));
        for (char c : name)
            FNames.push_back(char(upper[Byte(c)]));
        FNames.push_back('\0');
    }
    FStarts.push_back(std::uint32_t(FNames.size()));
    FNames.shrink_to_fit();
}

void OrgNameIndex::Clear()
{
    FNames = std::string();
    FStarts = std::vector<std::uint32_t>();
}

std::size_t OrgNameIndex::Find(std::string_view piece, std::size_t from) const
{
    if (from >= FNames.size())
        return std::string::npos;
    const void* hit = memmem(FNames.data() + from, FNames.size() - from, piece.data(), piece.size());
    return hit ? std::size_t(static_cast<const char*>(hit) - FNames.data()) : std::string::npos;
}
