/*
 * Turns the nodes of a tree into flat records and back, and the records into a binary stream and
 * back. Nodes go out through TreeNodeRecordsOf and WriteTreeNodeRecords and come in through
 * ReadTreeNodeRecords and AddTreeNodeRecords. The shape of the tree lies only in the levels and
 * the order of the records, so the order must be kept at each step.
 */
#include "platform/forms/tree_nodes_data.h"

#include "platform/forms/forms_strings.h"
#include "platform/forms/std_tree_view.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <cstdint>

namespace
{
// Level, three image indexes and the text's byte count.
constexpr Int64 kTreeNodeRecordFixedBytes = 5 * 4;

[[noreturn]] void RefuseTreeNodesData()
{
    throw EReadError(AnsiString(STreeNodesDataInvalid));
}

// A 32-bit field, refused when the stream ends first.
std::int32_t ReadTreeNodeField(TStream& stream, Int64& left)
{
    if (left < 4)
        RefuseTreeNodesData();
    left -= 4;
    return stream.ReadI32LE();
}
} // namespace

std::vector<TreeNodeRecord> TreeNodeRecordsOf(const TTreeNodes& nodes)
{
    std::vector<TreeNodeRecord> records;
    for (TTreeNode* node = nodes.GetFirstNode(); node != nullptr; node = node->GetNext())
        records.push_back({node->GetLevel(), node->GetImageIndex(), node->GetSelectedIndex(), node->GetStateIndex(),
                           node->GetText()});
    return records;
}

void AddTreeNodeRecords(TTreeNodes& nodes, const std::vector<TreeNodeRecord>& records)
{
    // The last node added at each level: the parent of the next deeper one.
    std::vector<TTreeNode*> lastAt;
    nodes.BeginUpdate();
    try {
        for (const TreeNodeRecord& r : records) {
            // A level may be at most the length of the current path. After levels 0 and 1 lastAt
            // holds two nodes, so 0, 1 or 2 may follow, while 3 ends the adding and keeps the
            // nodes made so far.
            if (r.Level < 0 || std::size_t(r.Level) > lastAt.size())
                break;
            // Cuts the path back to the ancestors: for level 1 one entry stays, the level 0 node
            // that becomes the parent.
            lastAt.resize(std::size_t(r.Level));
            TTreeNode* node = nodes.AddChild(r.Level > 0 ? lastAt.back() : nullptr, r.Text);
            if (node == nullptr)
                break;
            node->SetImageIndex(r.ImageIndex);
            node->SetSelectedIndex(r.SelectedIndex);
            node->SetStateIndex(r.StateIndex);
            lastAt.push_back(node);
        }
    } catch (...) {
        nodes.EndUpdate();
        throw;
    }
    nodes.EndUpdate();
}

void WriteTreeNodeRecords(const std::vector<TreeNodeRecord>& records, TStream& stream)
{
    stream.WriteI32LE(std::int32_t(records.size()));
    for (const TreeNodeRecord& r : records) {
        stream.WriteI32LE(r.Level);
        stream.WriteI32LE(r.ImageIndex);
        stream.WriteI32LE(r.SelectedIndex);
        stream.WriteI32LE(r.StateIndex);
        stream.WriteI32LE(std::int32_t(r.Text.size()));
        if (!r.Text.empty())
            stream.WriteBuffer(r.Text.data(), Longint(r.Text.size()));
    }
}

std::vector<TreeNodeRecord> ReadTreeNodeRecords(TStream& stream)
{
    Int64 left = stream.Size() - stream.Position();
    // If 44 bytes remain, 40 are left after the count, enough for at most 2 records of 20 bytes.
    // The test comes before the vector is sized.
    const std::int32_t count = ReadTreeNodeField(stream, left);
    // Every record takes its fixed fields at least, so the count is bounded by the bytes.
    if (count < 0 || count > left / kTreeNodeRecordFixedBytes)
        RefuseTreeNodesData();
    std::vector<TreeNodeRecord> records(static_cast<std::size_t>(count));
    Integer previousLevel = -1;
    for (TreeNodeRecord& r : records) {
        r.Level = ReadTreeNodeField(stream, left);
        // previousLevel starts at -1, so the first record can only have level 0.
        if (r.Level < 0 || r.Level > previousLevel + 1 || r.Level > kMaxTreeNodeLevel)
            RefuseTreeNodesData();
        previousLevel = r.Level;
        r.ImageIndex = ReadTreeNodeField(stream, left);
        r.SelectedIndex = ReadTreeNodeField(stream, left);
        r.StateIndex = ReadTreeNodeField(stream, left);
        const std::int32_t length = ReadTreeNodeField(stream, left);
        // Checked before the resize, so a false length cannot ask for more memory than the stream
        // has bytes.
        if (length < 0 || length > left)
            RefuseTreeNodesData();
        r.Text.resize(std::size_t(length));
        if (length > 0)
            stream.ReadBuffer(r.Text.data(), length);
        left -= length;
    }
    if (left != 0)
        RefuseTreeNodesData();
    return records;
}
