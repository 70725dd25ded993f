#include "app/found_list_columns.h"

#include <algorithm>

namespace
{
// The width the names are kept at as the list narrows: as wide as the number column.
constexpr Integer kNameColumnFloor = 100;
} // namespace

Integer FoundTableAddressWidth(Integer room, Integer wantedAddressWidth)
{
    room = std::max<Integer>(room, 0);
    return std::max<Integer>(0, std::min(wantedAddressWidth, std::max(room / 2, room - kNameColumnFloor)));
}
