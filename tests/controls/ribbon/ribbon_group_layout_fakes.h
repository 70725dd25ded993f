#pragma once

#include "controls/bars/bar_item.h"
#include "controls/ribbon/ribbon_group_layout.h"

#include <array>
#include <memory>
#include <vector>

// An item as the group layout sees it: a width per view level, the link's settings, and what the
// calculator wrote back.
class FakeItemViewInfo : public IdxBarItemControlViewInfo
{
public:
    // Widths for large, small with text, small and control only; 0 marks a level the item lacks.
    explicit FakeItemViewInfo(std::array<int, 4> widths) : Widths(widths)
    {
        // The array index doubles as the view level. The loop runs upwards, so Last ends at the
        // smallest form the item has: {40, 60, 22, 0} allows levels 0 to 2 and sets Last to 2.
        for (int level = 0; level < 4; ++level)
            if (widths[size_t(level)] > 0) {
                Levels.Include(TdxBarItemViewLevel(level));
                Last = level;
            }
    }

    int GetAlign() override { return int(Align); }
    TdxBarItemViewLevels GetPossibleViewLevels() override { return Levels; }
    TRect GetBounds() override { return Bounds; }
    TdxBarItemPosition GetPosition() override { return Position; }
    TdxBarButtonGroupPosition GetButtonGroupPosition() override { return ButtonGroup; }
    unsigned char GetButtonGroupState() override { return State; }
    int GetViewLevel() override { return Level; }
    int GetLastViewLevel() override { return Last; }
    int GetWidth(TdxBarItemViewLevel level) override
    {
        // Strict on purpose: a calculator that measures an item at a level missing from
        // GetPossibleViewLevels fails the test instead of quietly working with a width of 0.
        if (!Levels.Contains(level))
            throw std::logic_error("the level is not allowed");
        return Widths[size_t(level)];
    }
    bool GetBeginGroup() override { return BeginGroup; }
    void SetBounds(const TRect& value) override { Bounds = value; }
    void SetButtonGroupState(unsigned char value) override { State = value; }
    void SetViewLevel(int value) override { Level = value; }

    int CurrentWidth() { return GetWidth(TdxBarItemViewLevel(Level)); }

    std::array<int, 4> Widths;
    TdxBarItemViewLevels Levels;
    // Keeps this value only if all four widths are 0, when Levels stays empty as well.
    int Last = ivlControlOnly;
    TdxBarItemAlign Align = TdxBarItemAlign::iaLeft;
    // By default an item starts a new row, so plain items stack into columns unless a test asks
    // for ipContinuesRow.
    TdxBarItemPosition Position = ipBeginsNewRow;
    TdxBarButtonGroupPosition ButtonGroup = bgpNone;
    bool BeginGroup = false;
    TRect Bounds{};
    unsigned char State = 0;
    int Level = ivlDefault;
};

// Small buttons: 60 with text, 22 without; large ones add a 40-pixel large level.
inline std::unique_ptr<FakeItemViewInfo> SmallButton(int withText = 60, int iconOnly = 22)
{
    return std::make_unique<FakeItemViewInfo>(std::array<int, 4>{0, withText, iconOnly, 0});
}
inline std::unique_ptr<FakeItemViewInfo> LargeButton(int large = 40, int withText = 60, int iconOnly = 22)
{
    return std::make_unique<FakeItemViewInfo>(std::array<int, 4>{large, withText, iconOnly, 0});
}
// With a single level there is nothing to shrink to, which makes this the item that splits
// reduction sequences.
inline std::unique_ptr<FakeItemViewInfo> LargeOnlyButton(int large = 40)
{
    return std::make_unique<FakeItemViewInfo>(std::array<int, 4>{large, 0, 0, 0});
}

// A group as the calculator sees it: its items, separators and content size.
class FakeGroupTarget : public IdxRibbonGroupLayoutTarget
{
public:
    // Takes ownership and returns a plain pointer for setting fields and checking results. Later
    // calls do not invalidate it: the vector may move its unique_ptrs, but the items themselves
    // stay where they are.
    FakeItemViewInfo* Add(std::unique_ptr<FakeItemViewInfo> item)
    {
        Items.push_back(std::move(item));
        return Items.back().get();
    }

    void AddSeparator(const TdxRibbonGroupSeparatorInfo& info) override { Separators.push_back(info); }
    void DeleteSeparators() override { Separators.clear(); }
    TSize GetContentSize() override { return ContentSize; }
    int GetItemControlCount() override { return int(Items.size()); }
    // The group keeps ownership; the index must lie below GetItemControlCount, as it is not
    // checked.
    IdxBarItemControlViewInfo* GetItemControlViewInfo(int index) override { return Items[size_t(index)].get(); }
    // The caption sets a lower bound on the content: 40 pixels of buttons under a caption of 100
    // still give a content 100 wide.
    int GetMinContentWidth() override { return CaptionWidth; }
    TdxRibbonGroupLayoutOffsets GetLayoutOffsets() override { return {3, 2, 2}; }
    int GetSeparatorCount() override { return int(Separators.size()); }
    TdxRibbonGroupSeparatorInfo GetSeparatorInfo(int index) override { return Separators[size_t(index)]; }
    void SetContentSize(const TSize& size) override { ContentSize = size; }
    void SetSeparatorInfo(int index, const TdxRibbonGroupSeparatorInfo& info) override
    {
        Separators[size_t(index)] = info;
    }

    std::vector<std::unique_ptr<FakeItemViewInfo>> Items;
    std::vector<TdxRibbonGroupSeparatorInfo> Separators;
    TSize ContentSize{};
    int CaptionWidth = 0;
};

// Three rows of this height make up the 66-pixel content height that the layout tests expect.
inline constexpr int kFakeRowHeight = 22;
