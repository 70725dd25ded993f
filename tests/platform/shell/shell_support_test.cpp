#include "platform/shell/shell_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A list of items with the given data sizes, ended by the terminator.
std::vector<std::uint8_t> MakeList(const std::vector<int>& dataSizes)
{
    std::vector<std::uint8_t> bytes;
    for (int data : dataSizes) {
        const int size = data + 2;
        bytes.push_back(std::uint8_t(size & 0xFF));
        bytes.push_back(std::uint8_t(size >> 8));
        bytes.insert(bytes.end(), std::size_t(data), std::uint8_t(0xAB));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}
}  // namespace

TEST(ShellSupportTest, IDListsAreWalkedCountedAndEnded)
{
    EXPECT_EQ(GetIDListItemCount(nullptr), 0);
    EXPECT_EQ(GetNextIDListItem(nullptr), nullptr);
    EXPECT_EQ(GetLastIDListItem(nullptr), nullptr);

    const auto empty = MakeList({});
    EXPECT_EQ(GetIDListItemCount(empty.data()), 0);
    EXPECT_EQ(GetNextIDListItem(empty.data()), nullptr);
    EXPECT_EQ(GetLastIDListItem(empty.data()), empty.data());

    const auto three = MakeList({1, 300, 0});
    EXPECT_EQ(GetIDListItemCount(three.data()), 3);
    EXPECT_EQ(GetNextIDListItem(three.data()), three.data() + 3);
    EXPECT_EQ(GetLastIDListItem(three.data()), three.data() + 3 + 302);

    EXPECT_EQ(GetIDListItemCount(MakeList(std::vector<int>(260, 1)).data()), 260);
    EXPECT_EQ(GetIDListItemCount(MakeList(std::vector<int>(261, 1)).data()), -1);
}

TEST(ShellSupportTest, StartsWithEmptyFolderTableAndStopsClean)
{
    InitializeShellSupport();
    EXPECT_TRUE(ShellSupportStarted());
    for (const TcxShellSpecialFolderInfoTableItem& entry : ShellSpecialFolderTable()) {
        EXPECT_EQ(entry.IDList, nullptr);
        EXPECT_EQ(entry.Attributes, 0u);
        EXPECT_TRUE(entry.DisplayName.empty());
    }
    FinalizeShellSupport();
    EXPECT_FALSE(ShellSupportStarted());
}
