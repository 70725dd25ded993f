#pragma once

#include "platform/rtl/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLinearStorage;

// Every organisation's name folded to upper case through the code page's table, one after another
// in one buffer, each closed by a zero byte. A name search looks for a piece of its mask in the
// whole buffer at once instead of folding each record's name for each search; the zero bytes keep
// a piece from matching across two names.
class OrgNameIndex
{
public:
    void Build(const TLinearStorage& orgs);
    void Clear();
    // Whether the index holds the names of exactly that many records.
    bool Covers(Cardinal recordCount) const { return !FStarts.empty() && FStarts.size() - 1 == recordCount; }

    // Calls take(index) for each record, ascending, whose folded name contains upperPiece (not
    // empty, no zero byte).
    template <typename Take>
    void ForEachContaining(std::string_view upperPiece, Take take) const
    {
        Cardinal index = 0;
        for (std::size_t hit = Find(upperPiece, 0); hit != std::string::npos; hit = Find(upperPiece, FStarts[index])) {
            // Hits come in buffer order: the record holding one is found by walking on from the last.
            while (FStarts[index + 1] <= hit)
                ++index;
            take(index);
            ++index;
        }
    }

private:
    std::size_t Find(std::string_view piece, std::size_t from) const;

    std::string FNames;
    std::vector<std::uint32_t> FStarts; // each record's first byte, then the buffer's end
};
