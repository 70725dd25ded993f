#pragma once

#include <string_view>

// The store layout of TdxCustomNavBar::SaveLayout and LoadLayout (both in
// navbar_layout_store.cpp): a section "Layout"; "Style" + index for each style item, "Item" +
// index for each item and "Group" + index for each group, the index in decimal.

// Whether a section of a store is one of the bar's own: "Layout", or "Style", "Item" or "Group"
// followed by a decimal index (letters in any case, as ini sections compare). Saving erases
// these and only these, so a store shared with other settings keeps them.
bool IsNavBarLayoutSection(std::string_view name);
