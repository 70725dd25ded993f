#pragma once

#include "platform/rtl/geometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Where every part of a ribbon skin lies in its three atlases. The skins cut their parts by this
// table and the atlas generator draws by it, so the two never disagree.

enum class TdxRibbonAtlas
{
    Form,    // FORM<scheme>, 50 x 292
    Common,  // RIBBONCOMMON, 121 x 379
    Scheme,  // RIBBON<scheme>, 83 x 438
};

TSize RibbonAtlasSize(TdxRibbonAtlas atlas);

enum class TdxRibbonRowKind
{
    // One part per chosen state (all nine when States is 0); the part of state s has ID
    // FirstID + s and its source is the first rectangle moved by Order[n] steps for the n-th part
    // loaded (n steps when Order is empty).
    States,
    // Count parts with IDs FirstID, FirstID + 1, ...; the i-th moved by Order[i] steps (i when empty).
    Sequence,
};

struct TdxRibbonPartRow
{
    std::string_view Element;
    TdxRibbonAtlas Atlas;
    TdxRibbonRowKind Kind;
    TRect First;  // the first rectangle (left, top, right, bottom)
    TRect Margins;
    int FirstID;
    std::uint16_t States;  // bit s chooses state s; 0 means every state (States rows)
    int Count;             // Sequence rows
    std::vector<int> Order;
    bool Vertical;
    int InterpolationMode;  // 0 default, 5 nearest neighbour, 7 high-quality bicubic
};

// One part as cut: its row, its slot (the state for States rows, the index for Sequence rows),
// its ID and its rectangle in the atlas.
struct TdxRibbonPart
{
    const TdxRibbonPartRow* Row;
    int Slot;
    int ID;
    TRect Source;
};

// The rows in load order: form parts, then common parts, then scheme parts.
const std::vector<TdxRibbonPartRow>& RibbonPartRows();
// The parts of one row, in the order they are cut.
std::vector<TdxRibbonPart> ExpandRibbonPartRow(const TdxRibbonPartRow& row);
// Every part of every row, in load order.
std::vector<TdxRibbonPart> RibbonParts();
