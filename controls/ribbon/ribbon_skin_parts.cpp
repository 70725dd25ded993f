/*
 * Describes, as a table, how three atlas bitmaps are cut into numbered parts. MakeRows lists one
 * row per element with its first rectangle, margins and first ID; ExpandRibbonPartRow turns a row
 * into parts by stepping that rectangle down or to the right, and RibbonParts does so for the
 * whole table. The parts point back at their rows, so the rows must outlive them, which the static
 * table in RibbonPartRows ensures.
 */
#include "controls/ribbon/ribbon_skin_parts.h"

namespace {

using A = TdxRibbonAtlas;
using K = TdxRibbonRowKind;

// Values for a row's interpolation argument; rows that leave it out get 0.
constexpr int NN = 5;
constexpr int HQ = 7;

// Takes a width and height but stores the far edges, so R(0, 37, 14, 31) becomes {0, 37, 14, 68}.
constexpr TRect R(int x, int y, int w, int h)
{
    return {x, y, x + w, y + h};
}

// Here TRect only carries four margin widths; it is not a position, so nothing is added up.
constexpr TRect M(int l, int t, int r, int b)
{
    return {l, t, r, b};
}

// Sets one bit per state: S({0, 2, 4}) is 1 + 4 + 16 = 21. An empty list gives 0, which
// ExpandRibbonPartRow reads as all nine states, not as none.
constexpr std::uint16_t S(std::initializer_list<int> states)
{
    std::uint16_t mask = 0;
    for (int s : states)
        mask = std::uint16_t(mask | 1u << s);
    return mask;
}

constexpr TRect kNone{0, 0, 0, 0};

// A pair (active, inactive) or a short sequence whose rectangles follow one another downwards.
TdxRibbonPartRow Seq(std::string_view element, A atlas, TRect first, TRect margins, int firstId, int count,
                     std::vector<int> order = {}, int interpolation = 0)
{
    // The values are positional and must follow the field order of TdxRibbonPartRow. The state
    // mask is 0 because a sequence goes by its count alone.
    return {element, atlas, K::Sequence, first, margins, firstId, 0, count, std::move(order), true, interpolation};
}

// The count stays 0, since the mask decides how many parts there are. An order list, when given,
// has one entry per state in the mask, lowest state first.
TdxRibbonPartRow States(std::string_view element, A atlas, TRect first, TRect margins, int firstId,
                        std::uint16_t states, std::vector<int> order = {}, int interpolation = 0)
{
    return {element, atlas, K::States, first, margins, firstId, states, 0, std::move(order), true, interpolation};
}

TdxRibbonPartRow One(std::string_view element, A atlas, TRect source, TRect margins, int id, int interpolation = 0)
{
    return Seq(element, atlas, source, margins, id, 1, {}, interpolation);
}

std::vector<TdxRibbonPartRow> MakeRows()
{
    std::vector<TdxRibbonPartRow> rows;
    // Form atlas: caption and borders, caption buttons, caption quick-access caps, top band,
    // application button.
    rows.push_back(Seq("caption", A::Form, R(0, 37, 14, 31), M(6, 10, 6, 5), 0, 2));
    // This row and the next two cut again into the 14-pixel-wide caption images, at columns 6-7,
    // 0-3 and 10-13. Moving the caption in the atlas means changing all four rows.
    rows.push_back(Seq("caption, no side edges", A::Form, R(6, 37, 2, 31), M(0, 10, 0, 5), 2, 2));
    rows.push_back(Seq("caption left side", A::Form, R(0, 37, 4, 31), M(0, 9, 0, 2), 4, 2));
    rows.push_back(Seq("caption right side", A::Form, R(10, 37, 4, 31), M(0, 9, 0, 2), 6, 2));
    rows.push_back(Seq("left border", A::Form, R(15, 37, 4, 6), M(0, 0, 0, 5), 8, 2));
    rows.push_back(Seq("right border", A::Form, R(20, 37, 4, 6), M(0, 0, 0, 5), 10, 2));
    rows.push_back(Seq("bottom border", A::Form, R(15, 50, 2, 2), kNone, 12, 2));
    static constexpr std::string_view kGlyphs[5] = {"caption glyph 0", "caption glyph 1", "caption glyph 2",
                                                    "caption glyph 3", "caption glyph 4"};
    // Each glyph has four states, so steps of 4 keep the IDs contiguous: glyph 4 starts at x 40
    // and takes IDs 36 to 39, just below the tab's first ID of 40.
    for (int k = 0; k < 5; ++k)
        rows.push_back(States(kGlyphs[k], A::Form, R(10 * k, 0, 9, 9), M(2, 2, 2, 2), 20 + 4 * k, S({0, 1, 2, 3}),
                              {}, NN));
    rows.push_back(Seq("caption button background", A::Form, R(25, 37, 25, 25), M(2, 2, 2, 2), 17, 3, {}, NN));
    rows.push_back(Seq("caption quick-access cap", A::Form, R(32, 113, 8, 26), M(2, 2, 0, 2), 61, 2));
    rows.push_back(Seq("caption quick-access cap, application button", A::Form, R(0, 113, 15, 26), M(0, 2, 2, 2), 59,
                       2));
    rows.push_back(Seq("caption quick-access body", A::Form, R(13, 113, 18, 26), M(0, 2, 13, 2), 63, 2));
    rows.push_back(One("top band", A::Form, R(6, 38, 2, 30), M(0, 9, 0, 5), 54));
    // The third image ends at 166 + 3 * 42 = 292, the height RibbonAtlasSize gives for this atlas.
    rows.push_back(Seq("application button", A::Form, R(0, 166, 42, 42), kNone, 67, 3, {}, HQ));

    // Common atlas.
    rows.push_back(One("glass quick-access cap", A::Common, R(34, 353, 4, 26), M(2, 2, 0, 2), 56, NN));
    rows.push_back(One("glass quick-access cap, application button", A::Common, R(0, 353, 16, 26), M(0, 2, 2, 2), 55,
                       NN));
    rows.push_back(One("glass quick-access body", A::Common, R(16, 353, 18, 26), M(0, 2, 13, 2), 57, NN));
    rows.push_back(One("help glyph", A::Common, R(42, 353, 16, 16), kNone, 87, HQ));
    // Seven states, so the order lists of the rows using this mask have seven entries. States 0
    // and 1 get no part in them, which leaves their first two IDs unused.
    const std::uint16_t hotStates = S({2, 3, 4, 5, 6, 7, 8});
    // States 2 and 3 share the first image, and 5 and 6 the third. State 5 is the fourth entry, so
    // its part has ID 195 and starts at y 155 + 2 * 22 = 199.
    rows.push_back(States("button", A::Common, R(99, 155, 22, 22), M(2, 2, 2, 2), 190, hotStates, {0, 0, 1, 2, 2, 3, 4}));
    rows.push_back(States("split button main part", A::Common, R(86, 0, 29, 22), M(2, 2, 2, 2), 199, hotStates,
                          {0, 1, 2, 3, 4, 5, 6}));
    rows.push_back(States("split button arrow part", A::Common, R(86, 155, 12, 22), M(2, 2, 2, 2), 208, hotStates,
                          {0, 1, 2, 3, 4, 5, 6}));
    rows.push_back(States("large button", A::Common, R(0, 0, 42, 66), M(2, 2, 2, 2), 217, hotStates,
                          {0, 0, 1, 2, 2, 3, 4}));
    // The images are reused out of order here: state 5 takes the same one as state 3, and state 8
    // returns to the first.
    rows.push_back(States("large split button main part", A::Common, R(43, 0, 42, 39), M(2, 2, 2, 2), 226, hotStates,
                          {0, 1, 2, 1, 3, 4, 0}));
    rows.push_back(States("large split button arrow part", A::Common, R(43, 235, 42, 27), M(2, 2, 2, 2), 235,
                          hotStates, {0, 1, 1, 2, 2, 0, 3}));
    rows.push_back(States("group caption button", A::Common, R(101, 350, 15, 14), M(2, 2, 2, 2), 307, S({2, 3, 4}),
                          {0, 0, 1}));
    rows.push_back(States("menu check mark", A::Common, R(99, 310, 6, 6), M(2, 2, 2, 2), 136, S({0, 1})));
    rows.push_back(States("menu check frame", A::Common, R(99, 266, 20, 20), M(2, 2, 2, 2), 145, S({0, 1})));
    // Without an order list the images follow the set states, not the state numbers: state 2 gets
    // ID 129 but the second image, at y 336.
    rows.push_back(States("menu glyph column", A::Common, R(1, 331, 5, 5), M(2, 2, 2, 2), 127, S({0, 2})));
    rows.push_back(States("menu scroll area", A::Common, R(86, 310, 6, 12), M(2, 2, 2, 2), 154, S({2, 4})));
    rows.push_back(One("menu background right", A::Common, R(18, 331, 3, 4), M(0, 1, 1, 1), 74));
    rows.push_back(One("menu background left", A::Common, R(14, 331, 3, 4), M(1, 1, 0, 1), 75));
    rows.push_back(One("menu separator", A::Common, R(17, 337, 2, 2), kNone, 77));
    rows.push_back(One("menu background fill", A::Common, R(14, 336, 2, 2), kNone, 78));
    rows.push_back(One("edit frame", A::Common, R(28, 331, 8, 8), M(3, 3, 3, 3), 73));
    rows.push_back(One("default glyph", A::Common, R(100, 330, 16, 16), kNone, 49));
    rows.push_back(One("progress bar", A::Common, R(6, 344, 86, 8), M(2, 2, 2, 2), 80));
    rows.push_back(One("progress bar cap", A::Common, R(0, 344, 5, 8), M(2, 2, 2, 2), 81));

    // Scheme atlas.
    rows.push_back(States("tab", A::Scheme, R(0, 0, 24, 23), M(4, 4, 4, 4), 40, S({0, 1, 2, 3, 4})));
    rows.push_back(One("tab separator", A::Scheme, R(42, 86, 1, 22), kNone, 46));
    rows.push_back(Seq("tab scroll button right", A::Scheme, R(56, 350, 9, 24), M(3, 4, 3, 5), 334, 3));
    rows.push_back(Seq("tab scroll button left", A::Scheme, R(46, 350, 9, 24), M(3, 4, 3, 5), 325, 3));
    rows.push_back(Seq("group scroll button right", A::Scheme, R(57, 0, 8, 92), M(2, 4, 4, 4), 352, 3));
    rows.push_back(Seq("group scroll button left", A::Scheme, R(48, 0, 8, 92), M(4, 4, 2, 4), 343, 3));
    rows.push_back(One("tab groups area", A::Scheme, R(13, 116, 11, 92), M(5, 17, 5, 7), 45));
    TdxRibbonPartRow groupBody =
        States("tab group background", A::Scheme, R(66, 350, 8, 68), M(3, 14, 3, 0), 271, S({0, 2}));
    // The two images lie side by side, so state 2 is cut at x 66 + 8 = 74. Stepping down instead
    // would land on y 418, where the group caption images begin.
    groupBody.Vertical = false;
    rows.push_back(groupBody);
    TdxRibbonPartRow groupCaption =
        States("tab group caption", A::Scheme, R(66, 418, 8, 17), M(3, 0, 3, 3), 280, S({0, 2}));
    groupCaption.Vertical = false;
    rows.push_back(groupCaption);
    rows.push_back(States("mark arrow", A::Scheme, R(36, 220, 7, 7), kNone, 289, S({0, 2, 4}), {0, 0, 1}));
    rows.push_back(States("mark arrow shifted", A::Scheme, R(37, 234, 7, 7), kNone, 298, S({0, 2, 4}), {0, 0, 1}));
    // The last two images are swapped against the state order: state 3 takes the fourth and state
    // 4 the third.
    rows.push_back(States("collapsed group", A::Scheme, R(25, 0, 7, 85), M(3, 15, 3, 3), 163, S({0, 2, 3, 4}),
                          {0, 1, 3, 2}));
    rows.push_back(States("collapsed group glyph frame", A::Scheme, R(66, 199, 10, 31), M(4, 9, 4, 8), 172,
                          S({0, 2, 3, 4}), {0, 1, 3, 2}));
    // A mask of 0 asks for all nine states, so the order list has nine entries, which here pick
    // from only three images.
    rows.push_back(States("drop-down arrow", A::Scheme, R(0, 237, 5, 4), kNone, 118, 0, {0, 1, 2, 2, 2, 2, 0, 0, 1}));
    rows.push_back(One("drop-down button part", A::Scheme, R(6, 237, 4, 7), kNone, 79));
    rows.push_back(States("edit button", A::Scheme, R(0, 116, 12, 20), M(2, 2, 2, 2), 181, S({0, 1, 2, 3, 4, 5, 8}),
                          {0, 1, 2, 3, 4, 5, 1}));
    rows.push_back(States("button group", A::Scheme, R(73, 0, 3, 22), M(1, 2, 1, 2), 244, 0));
    rows.push_back(One("button group border left", A::Scheme, R(37, 197, 2, 22), M(0, 2, 0, 2), 83));
    rows.push_back(One("button group border right", A::Scheme, R(38, 197, 2, 22), M(0, 2, 0, 2), 84));
    rows.push_back(States("button group separator", A::Scheme, R(40, 86, 1, 22), M(0, 2, 0, 2), 253, 0,
                          {0, 1, 2, 2, 2, 2, 2, 2, 3}));
    rows.push_back(States("button group split button separator", A::Scheme, R(37, 86, 2, 22), M(0, 2, 0, 2), 262, 0,
                          {0, 1, 2, 2, 3, 2, 2, 2, 4}));
    TdxRibbonPartRow glyphFrame = States("group caption button glyph frame", A::Scheme, R(34, 249, 12, 12), kNone, 316,
                                         S({0, 1, 2, 3, 4}), {0, 1, 0, 0, 0}, NN);
    rows.push_back(glyphFrame);
    // State 1 uses the fourth image, which ends at 350 + 4 * 22 = 438, the height of the scheme
    // atlas. State 8 shares the second image with states 2 and 3.
    rows.push_back(States("quick-access button", A::Scheme, R(0, 350, 22, 22), M(2, 2, 2, 2), 100,
                          S({0, 1, 2, 3, 4, 5, 8}), {0, 3, 1, 1, 2, 2, 1}));
    rows.push_back(States("quick-access button, second set", A::Scheme, R(23, 350, 22, 22), M(2, 2, 2, 2), 109,
                          S({0, 1, 2, 3, 4, 5, 8}), {0, 3, 1, 1, 2, 2, 1}));
    rows.push_back(One("quick-access toolbar below the ribbon", A::Scheme, R(13, 209, 10, 26), M(3, 3, 3, 3), 53));
    rows.push_back(One("quick-access popup", A::Scheme, R(33, 0, 6, 28), M(2, 2, 2, 2), 58));
    rows.push_back(One("application menu border", A::Scheme, R(48, 321, 8, 8), M(3, 3, 3, 3), 70));
    rows.push_back(One("application menu header", A::Scheme, R(57, 325, 2, 14), kNone, 71));
    rows.push_back(One("application menu footer", A::Scheme, R(62, 323, 2, 25), kNone, 72));
    rows.push_back(One("menu detach grip", A::Scheme, R(49, 277, 16, 16), kNone, 76));
    // Shares first ID 154 with "menu scroll area" from the common atlas. The IDs don't clash
    // because that row makes only 156 and 158 and this one only 154; a state added to either must
    // keep the masks apart.
    rows.push_back(States("menu scroll area, normal", A::Scheme, R(19, 237, 4, 12), M(1, 1, 1, 1), 154, S({0})));
    rows.push_back(One("progress frame", A::Scheme, R(11, 237, 7, 7), M(2, 2, 2, 2), 82));
    rows.push_back(One("arrow", A::Scheme, R(13, 245, 5, 3), kNone, 85));
    rows.push_back(One("screen tip", A::Scheme, R(66, 0, 6, 165), M(2, 2, 2, 2), 86));
    rows.push_back(One("status bar background", A::Scheme, R(42, 138, 2, 22), M(0, 2, 0, 1), 90));
    rows.push_back(One("status bar panel", A::Scheme, R(42, 160, 2, 22), M(0, 2, 0, 1), 93));
    rows.push_back(One("status bar panel separator", A::Scheme, R(42, 183, 3, 22), M(0, 2, 0, 1), 94));
    rows.push_back(One("status bar grip background", A::Scheme, R(42, 183, 5, 22), M(3, 2, 0, 1), 95));
    rows.push_back(One("status bar toolbar separator", A::Scheme, R(45, 138, 2, 22), M(0, 2, 0, 1), 96));
    return rows;
}

}  // namespace

// The table's rectangles have to fit these sizes. In the common atlas, for instance, the buttons
// reach x 99 + 22 = 121 and the quick-access caps y 353 + 26 = 379.
TSize RibbonAtlasSize(TdxRibbonAtlas atlas)
{
    switch (atlas) {
    case TdxRibbonAtlas::Form:
        return {50, 292};
    case TdxRibbonAtlas::Common:
        return {121, 379};
    case TdxRibbonAtlas::Scheme:
        return {83, 438};
    }
    return {0, 0};
}

// Built on the first call and constant afterwards, so pointers to its rows stay valid for the
// parts that hold them.
const std::vector<TdxRibbonPartRow>& RibbonPartRows()
{
    static const std::vector<TdxRibbonPartRow> rows = MakeRows();
    return rows;
}

// Each part keeps the address of the row passed in, so a temporary row would leave the parts with
// dangling pointers.
std::vector<TdxRibbonPart> ExpandRibbonPartRow(const TdxRibbonPartRow& row)
{
    std::vector<TdxRibbonPart> parts;
    const int dx = row.Vertical ? 0 : row.First.Width();
    const int dy = row.Vertical ? row.First.Height() : 0;
    const auto moved = [&](int steps) {
        return TRect{row.First.Left + steps * dx, row.First.Top + steps * dy, row.First.Right + steps * dx,
                     row.First.Bottom + steps * dy};
    };
    // Maps the n-th part of the row to an image number. Without an order list that is n itself;
    // past the end of a list that is too short it is the first image.
    const auto offset = [&](int n) {
        if (row.Order.empty())
            return n;
        return n < int(row.Order.size()) ? row.Order[n] : 0;
    };
    if (row.Kind == TdxRibbonRowKind::Sequence) {
        for (int i = 0; i < row.Count; ++i)
            parts.push_back({&row, i, row.FirstID + i, moved(offset(i))});
        return parts;
    }
    // Counts the states that got a part, while s is the state itself: s gives the ID, n the image.
    int n = 0;
    // State 8 is the last one that fits the nine entries of TdxRibbonPartStates.
    for (int s = 0; s <= 8; ++s) {
        if (row.States != 0 && (row.States & (1u << s)) == 0)
            continue;
        // Skipped states still use up their ID, so a part's state is always its ID minus FirstID.
        // The edit button has no state 6 or 7, and its state 8 is 181 + 8 = 189.
        parts.push_back({&row, s, row.FirstID + s, moved(offset(n))});
        ++n;
    }
    return parts;
}

std::vector<TdxRibbonPart> RibbonParts()
{
    std::vector<TdxRibbonPart> parts;
    // The reference matters: with a copy, the parts would point at a loop variable that is gone
    // after each round.
    for (const TdxRibbonPartRow& row : RibbonPartRows()) {
        const auto more = ExpandRibbonPartRow(row);
        parts.insert(parts.end(), more.begin(), more.end());
    }
    return parts;
}
