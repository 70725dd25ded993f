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
    // Each name's start first, then the names folded straight into a buffer of their exact size:
    // grown a name at a time, the buffer of a million names was copied whole at every doubling
    // and once more when shrunk, a tenth of a large region's load.
    FStarts.resize(std::size_t(count) + 1);
    std::size_t size = 0;
    for (Cardinal i = 0; i < count; ++i) {
        const std::size_t length = GetRecordText(orgs.GetItemPtr(i), org_field::Name, org_field::NameWidth).size();
        // Offsets are 32-bit: a list whose names would pass 4 GB is searched record by record.
        if (size + length + 1 > UINT32_MAX) {
            Clear();
            return;
        }
        FStarts[i] = std::uint32_t(size);
        size += length + 1;
    }
    FStarts[count] = std::uint32_t(size);
    FNames.resize(size);  // zeros: each name's terminator is in place
    for (Cardinal i = 0; i < count; ++i) {
        const Byte* name = orgs.GetItemPtr(i) + org_field::Name;
        char* to = FNames.data() + FStarts[i];
        const std::size_t length = FStarts[i + 1] - FStarts[i] - 1;
        for (std::size_t k = 0; k < length; ++k)
            to[k] = char(upper[name[k]]);
    }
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
