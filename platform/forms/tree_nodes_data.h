#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <vector>

class TStream;
class TTreeNodes;

// The nodes of a tree view as a form description keeps them: the defined binary property
// "Items.Data". Little-endian: the node count (32 bits), then for each node in tree order its
// level (0 for a top node, at most one more than the node before), image index, selected index,
// state index (32 bits each) and its text (a 32-bit byte count, then the bytes). Data pointers are
// not kept.
struct TreeNodeRecord
{
    Integer Level = 0;
    Integer ImageIndex = -1;
    Integer SelectedIndex = -1;
    Integer StateIndex = -1;
    AnsiString Text;
    friend bool operator==(const TreeNodeRecord&, const TreeNodeRecord&) = default;
};

// Levels deeper than this are refused: the window and the copies walk a branch recursively.
inline constexpr Integer kMaxTreeNodeLevel = 100;

// The records of the nodes in tree order.
std::vector<TreeNodeRecord> TreeNodeRecordsOf(const TTreeNodes& nodes);
// Adds the nodes the records describe after the nodes there are (the records start at level 0).
void AddTreeNodeRecords(TTreeNodes& nodes, const std::vector<TreeNodeRecord>& records);

void WriteTreeNodeRecords(const std::vector<TreeNodeRecord>& records, TStream& stream);
// Reads the whole stream; bytes that do not make whole records, a count the bytes cannot hold, a
// level out of order or too deep raise EReadError (STreeNodesDataInvalid) and nothing is kept.
std::vector<TreeNodeRecord> ReadTreeNodeRecords(TStream& stream);
