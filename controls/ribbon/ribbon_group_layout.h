#pragma once

#include "controls/bars/bar_item_control.h"
#include "platform/rtl/geometry.h"

#include <vector>

// The button-group state of an item, kept in its view info and read by the button painters.
namespace button_group_state
{
inline constexpr unsigned char kNone = 0, kFirst = 1, kMiddle = 2, kLast = 3, kSingle = 4;
} // namespace button_group_state

// A separator record exchanged with a group: its rectangle and kind (the calculator adds kind 1).
struct TdxRibbonGroupSeparatorInfo
{
    TRect Bounds{};
    unsigned char Kind = 0;
};

// The gaps a group asks of its layout: between columns whose button-group edges meet, and at
// the two sides of the content.
struct TdxRibbonGroupLayoutOffsets
{
    int ColumnGap = 0;
    int LeftOffset = 0;
    int RightOffset = 0;
};

// What the group layout calculator sees of one ribbon group: its item controls' view infos, its
// separator records and its content size. The group window's view info implements it.
class IdxRibbonGroupLayoutTarget
{
public:
    virtual ~IdxRibbonGroupLayoutTarget() = default;
    virtual void AddSeparator(const TdxRibbonGroupSeparatorInfo& info) = 0;
    virtual void DeleteSeparators() = 0;
    virtual TSize GetContentSize() = 0;
    virtual int GetItemControlCount() = 0;
    virtual IdxBarItemControlViewInfo* GetItemControlViewInfo(int index) = 0;
    // The width the group's caption needs.
    virtual int GetMinContentWidth() = 0;
    virtual TdxRibbonGroupLayoutOffsets GetLayoutOffsets() = 0;
    virtual int GetSeparatorCount() = 0;
    virtual TdxRibbonGroupSeparatorInfo GetSeparatorInfo(int index) = 0;
    virtual void SetContentSize(const TSize& size) = 0;
    virtual void SetSeparatorInfo(int index, const TdxRibbonGroupSeparatorInfo& info) = 0;
};

// One layout pass of one group: initial levels, the layout, and width reduction step by step.
class IdxRibbonGroupLayoutCalculator
{
public:
    virtual ~IdxRibbonGroupLayoutCalculator() = default;
    // Button-group states, empty rectangles and the initial view levels.
    virtual void CalcInit(IdxRibbonGroupLayoutTarget& target) = 0;
    // Lays every item out and stores the content size in the target.
    virtual void CalcLayout(IdxRibbonGroupLayoutTarget& target) = 0;
    // One reduction step towards a level; true when some item changed (the layout is then
    // already recalculated). ivlSmallIconWithText turns large items small; the smaller levels
    // narrow one column.
    virtual bool ReduceWidth(IdxRibbonGroupLayoutTarget& target, TdxBarItemViewLevel upToViewLevel) = 0;
    // Once before the first ReduceWidth of a pass.
    virtual void PrepareReducing(IdxRibbonGroupLayoutTarget& target) = 0;
};

// Lays a ribbon group out: large items take the whole content height, the others stack three to
// a column; when the tab is too narrow it reduces the group's width step by step. It knows
// nothing of windows, links or painters.
class TdxRibbonGroupLayoutCalculator : public IdxRibbonGroupLayoutCalculator
{
public:
    TdxRibbonGroupLayoutCalculator(int rowHeight, int rowCount);

    void CalcInit(IdxRibbonGroupLayoutTarget& target) override;
    void CalcLayout(IdxRibbonGroupLayoutTarget& target) override;
    bool ReduceWidth(IdxRibbonGroupLayoutTarget& target, TdxBarItemViewLevel upToViewLevel) override;
    void PrepareReducing(IdxRibbonGroupLayoutTarget& target) override;

    int GetRowHeight() const { return FRowHeight; }
    int GetRowCount() const { return FRowCount; }
    int GetContentHeight() const { return FRowHeight * FRowCount; }

    // A large item between runs of small units; the units are counted between it and its
    // neighbours in the sequence.
    struct SequenceItem
    {
        IdxBarItemControlViewInfo* Item = nullptr;
        int UnitsBefore = 0;
        int UnitsAfter = 0;
    };
    using Sequence = std::vector<SequenceItem>;
    const std::vector<Sequence>& GetSequences() const { return FSequences; }
    // The empty row places that N small units leave in their last column.
    int Waste(int units) const;

private:
    // The item view infos of the pass, fetched once per entry point.
    void Collect(IdxRibbonGroupLayoutTarget& target);
    IdxBarItemControlViewInfo* Item(int index) const { return FItems[size_t(index)]; }
    int Count() const { return int(FItems.size()); }
    int ItemWidth(int index) const;
    bool IsLarge(int index) const;
    bool IsLargeOnly(int index) const;
    bool BeginsNewColumn(int index) const;
    bool InRowGroup(int index) const;
    // The last item of the row group that starts at index.
    int RowGroupEnd(int index) const;
    bool RowGroupHasLarge(int first, int last) const;

    void CalcButtonGroupStates();
    void BeginColumn(int prevLast);
    void FinishColumn(int last);
    void OffsetItems(int first, int last, int delta);
    void PlaceSeparator(int index);
    void LayoutLargeItem(int index);
    void LayoutSmallItems(int first, int last, bool distribute);
    void AlignColumnItems(int start, int columnWidth);
    void AlignItem(int index, int columnWidth);
    void DistributeColumnRows(int first, int last);
    void EnsureMinWidth();

    Sequence BuildSequence(int& index);
    bool Packs(const SequenceItem& record) const;
    static void MakeSmall(IdxBarItemControlViewInfo* item);
    bool ReduceSequence(int index);
    bool ReduceSequences();
    bool ReduceColumn(TdxBarItemViewLevel level);

    int FRowHeight;
    int FRowCount;
    int FColumnIndex = -1;
    int FWidth = 0;
    TdxRibbonGroupLayoutOffsets FOffsets;
    IdxRibbonGroupLayoutTarget* FTarget = nullptr;  // link, set by each entry point
    std::vector<IdxBarItemControlViewInfo*> FItems;
    std::vector<int> FItemColumn;
    std::vector<int> FItemRow;
    std::vector<int> FItemSeparator;
    int FReduceIndex = -1;
    std::vector<Sequence> FSequences;
    int FSequenceIndex = -1;
    // The items of a column that may narrow, with their width at the level asked for; kept to
    // spare an allocation per step.
    struct Candidate
    {
        int Index;
        int NewWidth;
    };
    std::vector<Candidate> FCandidates;
};
