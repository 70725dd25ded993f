/*
 * Checks the plain binding with no data source behind it: it allows changes until made read-only,
 * keeps no value, and passes its three notifications to whatever handlers are assigned.
 */
#include "controls/editors/data_binding.h"

#include <gtest/gtest.h>

namespace
{

TEST(DataBinding, AnUnboundBindingIsWritableUntilMadeReadOnly)
{
    TPersistent owner;
    TcxDataBinding binding(&owner, nullptr);
    EXPECT_EQ(binding.GetOwner(), &owner);
    EXPECT_FALSE(binding.GetReadOnly());
    EXPECT_TRUE(binding.CanModify());
    EXPECT_TRUE(binding.CanPostEditorValue());
    // One switch turns off both modifying and posting.
    binding.SetReadOnly(true);
    EXPECT_FALSE(binding.CanModify());
    EXPECT_FALSE(binding.CanPostEditorValue());
    EXPECT_EQ(binding.ClassName(), "TcxDataBinding");
}

TEST(DataBinding, TheValueIsAlwaysNullAndWritesAreIgnored)
{
    TcxDataBinding binding(nullptr, nullptr);
    binding.SetStoredValue(Variant(5));
    // Starts as 7 so that the null found below must have been written by the read; neither the 7
    // nor the 5 stored before may come back.
    Variant value(7);
    binding.GetStoredValue(value);
    EXPECT_TRUE(VarIsNull(value));
    EXPECT_TRUE(binding.IsDataAvailable());
    EXPECT_FALSE(binding.IsDataSourceLive());
}

TEST(DataBinding, HandlersFireWithTheirArgumentsWhenAssigned)
{
    TcxDataBinding binding(nullptr, nullptr);
    binding.DataChange(&binding, nullptr);  // nothing assigned: nothing happens
    std::vector<std::pair<TObject*, TObject*>> calls;
    TPersistent argument;
    // One recorder serves all three events, so the list shows their order and that sender and
    // argument, null or not, arrive unchanged.
    auto record = [&](TObject* sender, TObject* given) { calls.emplace_back(sender, given); };
    binding.OnDataChange = record;
    binding.OnDataSetChange = record;
    binding.OnUpdateData = record;
    binding.DataChange(&binding, &argument);
    binding.DataSetChange(nullptr, &argument);
    binding.UpdateData(&binding, nullptr);
    const std::vector<std::pair<TObject*, TObject*>> expected{
        {&binding, &argument}, {nullptr, &argument}, {&binding, nullptr}};
    EXPECT_EQ(calls, expected);
}

}  // namespace
