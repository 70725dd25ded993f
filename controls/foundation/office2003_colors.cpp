/*
 * Supplies the colours, brushes and glyph bitmaps of the Office 2003 look. Colours come from a
 * table when a known Windows XP colour scheme is active, and otherwise from system colours and
 * mixes of them. The first reference computes the colours and then makes the GDI objects from
 * them; the last one frees those objects but leaves the colours as they are. An update recomputes
 * everything in the same order. The getters only read the shared state, so they show the last
 * computation, not the current theme.
 */
#include "controls/foundation/office2003_colors.h"

#include "controls/foundation/office2003_glyphs.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/palette.h"
#include "platform/rtl/numbers.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {
// Columns run from 0 to 48. A row with too few entries would still compile and end in black, so
// keep all three rows full.
constexpr int kSchemeColumns = 49;

// The colours of the three Windows XP colour schemes (blue, olive, silver); the colour set takes
// its colours from these columns.
constexpr COLORREF kSchemeTable[3][kSchemeColumns] = {
    {RGB(221, 236, 254), RGB(129, 169, 226), RGB(158, 190, 245), RGB(195, 218, 249), RGB(0, 53, 145), RGB(117, 166, 241), RGB(255, 193, 118), RGB(255, 248, 211), RGB(255, 221, 152), RGB(254, 149, 82), RGB(59, 97, 156), RGB(123, 164, 224), RGB(39, 65, 118), RGB(255, 255, 255), RGB(106, 140, 203), RGB(241, 249, 255), RGB(42, 102, 201), RGB(196, 219, 249), RGB(0, 45, 150), RGB(246, 246, 246), RGB(255, 238, 194), RGB(0, 0, 128), RGB(255, 244, 204), RGB(255, 208, 145), RGB(255, 211, 142), RGB(254, 145, 78), RGB(203, 225, 252), RGB(255, 192, 111), RGB(254, 128, 62), RGB(169, 199, 240), RGB(0, 0, 0), RGB(141, 141, 141), RGB(190, 218, 251), RGB(251, 230, 148), RGB(196, 218, 250), RGB(0, 45, 150), RGB(55, 104, 185), RGB(0, 45, 150), RGB(211, 229, 251), RGB(136, 174, 228), RGB(255, 255, 220), RGB(247, 192, 91), RGB(251, 230, 148), RGB(238, 149, 21), RGB(232, 127, 8), RGB(247, 218, 124), RGB(89, 135, 214), RGB(3, 56, 147), RGB(255, 255, 255)},
    {RGB(244, 247, 222), RGB(183, 198, 145), RGB(217, 217, 167), RGB(242, 240, 228), RGB(96, 119, 107), RGB(176, 194, 140), RGB(255, 193, 118), RGB(255, 248, 211), RGB(255, 221, 152), RGB(254, 149, 82), RGB(96, 128, 88), RGB(181, 196, 143), RGB(81, 94, 51), RGB(255, 255, 255), RGB(96, 128, 88), RGB(244, 247, 222), RGB(116, 134, 94), RGB(225, 222, 173), RGB(117, 141, 94), RGB(244, 244, 238), RGB(255, 238, 194), RGB(63, 93, 56), RGB(255, 244, 204), RGB(255, 208, 145), RGB(255, 211, 142), RGB(254, 145, 78), RGB(216, 227, 182), RGB(255, 192, 111), RGB(254, 128, 62), RGB(197, 212, 159), RGB(0, 0, 0), RGB(141, 141, 141), RGB(175, 186, 145), RGB(251, 230, 148), RGB(242, 241, 228), RGB(96, 128, 88), RGB(115, 137, 84), RGB(117, 141, 94), RGB(242, 245, 219), RGB(188, 201, 151), RGB(255, 255, 220), RGB(247, 192, 91), RGB(251, 230, 148), RGB(238, 149, 21), RGB(232, 127, 8), RGB(247, 218, 124), RGB(175, 192, 130), RGB(99, 122, 68), RGB(255, 255, 255)},
    {RGB(243, 244, 250), RGB(153, 151, 181), RGB(215, 215, 229), RGB(243, 243, 247), RGB(118, 116, 146), RGB(179, 178, 200), RGB(255, 193, 118), RGB(255, 248, 211), RGB(255, 221, 152), RGB(254, 149, 82), RGB(124, 124, 148), RGB(147, 145, 176), RGB(84, 84, 117), RGB(255, 255, 255), RGB(110, 109, 143), RGB(255, 255, 255), RGB(122, 121, 153), RGB(219, 218, 228), RGB(124, 124, 148), RGB(253, 250, 255), RGB(255, 238, 194), RGB(75, 75, 111), RGB(255, 244, 204), RGB(255, 208, 145), RGB(255, 211, 142), RGB(254, 145, 78), RGB(214, 211, 231), RGB(255, 192, 111), RGB(254, 128, 62), RGB(192, 192, 211), RGB(0, 0, 0), RGB(141, 141, 141), RGB(229, 229, 235), RGB(251, 230, 148), RGB(243, 243, 247), RGB(124, 124, 148), RGB(112, 111, 145), RGB(124, 124, 148), RGB(240, 241, 248), RGB(160, 158, 186), RGB(255, 255, 220), RGB(247, 192, 91), RGB(251, 230, 148), RGB(238, 149, 21), RGB(232, 127, 8), RGB(247, 218, 124), RGB(168, 167, 191), RGB(112, 111, 145), RGB(255, 255, 255)},
};

// Indexed by the scheme value itself, classic included, unlike the scheme table, whose row is the
// scheme value less one.
constexpr int kTwoStagePercent[] = {75, 41, 125, 40};

// How one colour of the set is made. An operand of a mix is a platform colour, or colour n of the
// set written as Ref(n).
enum class Make : unsigned char
{
    None,         // not set by this branch
    Column,       // A: column of the scheme's row
    Color,        // A: this colour as it stands
    Near,         // A: the nearest screen colour to this colour
    Mix,          // MixColors(A, B, C)
    SystemMix,    // MixSystemColors(A, B, C)
    // SystemMix, then snapped to the nearest screen colour.
    NearSystemMix,
    FaceShade,    // GetButtonFaceShade(A != 0)
};

// Marks an operand as a number in the set: Ref(3) is 0x40000003. A plain RGB value has a zero top
// byte, so the two cannot be confused.
constexpr TColor kRefTag = 0x40000000;
constexpr TColor Ref(int n) { return kRefTag | n; }

// What A, B and C mean depends on How: a colour, a reference, a table column or a percentage. Only
// colour operands may be written as Ref(n).
struct Rule
{
    Make How = Make::None;
    TColor A = 0, B = 0, C = 0;
};

constexpr Rule Col(int k) { return {Make::Column, k}; }
constexpr Rule Is(TColor c) { return {Make::Color, c}; }
constexpr Rule NearOf(TColor c) { return {Make::Near, c}; }
// p is the share of a: Mixed(clBtnFace, clWindow, 20) is 20% button face and 80% window.
constexpr Rule Mixed(TColor a, TColor b, int p) { return {Make::Mix, a, b, p}; }
// The percentages weigh button face, highlight and window, in that order. They may be negative,
// which pushes the result away from that colour.
constexpr Rule SysMix(int p1, int p2, int p3) { return {Make::SystemMix, p1, p2, p3}; }
constexpr Rule NearSysMix(int p1, int p2, int p3) { return {Make::NearSystemMix, p1, p2, p3}; }
constexpr Rule Shade(bool light) { return {Make::FaceShade, light ? 1 : 0}; }
constexpr Rule Unset{};

// Scheme or Classic runs first, depending on the active theme; Tail runs after either, for colours
// that are derived in the same way in both cases. A colour with a Tail leaves the other two unset.
struct ColorRule
{
    Rule Scheme, Classic, Tail;
};

// Rules run in ascending order and Ref(n) reads whatever colour n holds at that moment, so a rule
// should refer to lower numbers. The classic rules of 44 and 45 refer ahead to 48, which is why
// that branch is run twice. A Tail may read any colour of the main branch, but among Tails the
// order counts again: 36 needs 34 first.
constexpr ColorRule kRules[kOffice11ColorCount] = {
    /* 0 */ {Col(2), Is(clBtnFace), Unset},
    /* 1 */ {Col(3), Mixed(clBtnFace, clWindow, 20), Unset},
    /* 2 */ {Col(0), Mixed(clBtnFace, clWindow, 22), Unset},
    /* 3 */ {Col(1), Mixed(clBtnFace, clWindow, 96), Unset},
    /* 4 */ {Col(5), Mixed(clBtnShadow, clWindow, 74), Unset},
    /* 5 */ {Col(7), NearSysMix(-15, 29, 86), Unset},
    /* 6 */ {Col(9), NearSysMix(42, 11, 47), Unset},
    /* 7 */ {Col(4), Is(clBtnShadow), Unset},
    /* 8 */ {Col(6), NearSysMix(-15, 29, 86), Unset},
    /* 9 */ {Col(8), NearSysMix(42, 11, 47), Unset},
    /* 10 */ {Col(10), Mixed(clBtnFace, clWindow, 85), Unset},
    /* 11 */ {Col(11), Is(clBtnFace), Unset},
    /* 12 */ {Mixed(Ref(4), Ref(2), 90), Mixed(Ref(7), clWindow, 50), Unset},
    /* 13 */ {Mixed(Ref(5), Ref(2), 90), Mixed(Ref(8), clWindow, 50), Unset},
    /* 14 */ {Mixed(Ref(6), Ref(2), 90), Mixed(Ref(9), clWindow, 50), Unset},
    /* 15 */ {Mixed(Ref(7), Ref(11), 50), Mixed(Ref(7), Ref(11), 50), Unset},
    /* 16 */ {Mixed(Ref(8), Ref(11), 50), Mixed(Ref(8), Ref(11), 50), Unset},
    /* 17 */ {Mixed(Ref(9), Ref(11), 50), Mixed(Ref(9), Ref(11), 50), Unset},
    /* 18 */ {Col(12), Mixed(clBtnShadow, clWindow, 76), Unset},
    /* 19 */ {Col(13), Is(clWindow), Unset},
    /* 20 */ {Col(14), Mixed(clBtnShadow, clWindow, 70), Unset},
    /* 21 */ {Col(15), Is(clWhite), Unset},
    /* 22 */ {Is(clBlack), Is(clBtnText), Unset},
    /* 23 */ {Is(clWhite), Is(clWindow), Unset},
    /* 24 */ {Col(16), Is(clBtnShadow), Unset},
    /* 25 */ {Col(17), Is(Ref(3)), Unset},
    /* 26 */ {Unset, Unset, Is(Ref(2))},
    /* 27 */ {Unset, Unset, Is(Ref(24))},
    /* 28 */ {Is(clWhite), Is(clBtnHighlight), Unset},
    /* 29 */ {Is(clBlack), Is(clBtnText), Unset},
    /* 30 */ {Is(clBlack), Is(clBtnText), Unset},
    /* 31 */ {Col(19), Is(clWindow), Unset},
    /* 32 */ {Unset, Unset, Is(Ref(2))},
    /* 33 */ {Unset, Unset, Is(Ref(3))},
    /* 34 */ {Unset, Unset, Is(Ref(2))},
    /* 35 */ {Unset, Unset, Is(Ref(3))},
    /* 36 */ {Unset, Unset, Mixed(Ref(34), clBlack, 92)},
    /* 37 */ {Unset, Unset, Mixed(Ref(35), clBlack, 92)},
    /* 38 */ {Col(18), Is(clBtnShadow), Unset},
    /* 39 */ {Unset, Unset, Is(Ref(31))},
    /* 40 */ {Col(20), NearSysMix(-2, 30, 72), Unset},
    /* 41 */ {Col(21), Is(clHighlight), Unset},
    /* 42 */ {Col(22), Is(Ref(40)), Unset},
    /* 43 */ {Col(23), Is(Ref(40)), Unset},
    /* 44 */ {Col(24), Is(Ref(48)), Unset},
    /* 45 */ {Col(25), Is(Ref(48)), Unset},
    /* 46 */ {Col(26), Is(Ref(3)), Unset},
    /* 47 */ {Col(27), SysMix(41, 11, 48), Unset},
    /* 48 */ {Col(28), NearSysMix(14, 44, 40), Unset},
    /* 49 */ {Col(29), Is(Ref(46)), Unset},
    /* 50 */ {Unset, Unset, Is(Ref(40))},
    /* 51 */ {Col(30), Is(clBtnText), Unset},
    /* 52 */ {Col(31), Is(clGrayText), Unset},
    /* 53 */ {Unset, Unset, Is(Ref(38))},
    /* 54 */ {Unset, Unset, Is(Ref(0))},
    /* 55 */ {Unset, Unset, Is(Ref(15))},
    /* 56 */ {Unset, Unset, Is(Ref(28))},
    /* 57 */ {Unset, Unset, Is(Ref(38))},
    /* 58 */ {Col(32), Is(clBtnFace), Unset},
    /* 59 */ {Col(33), Is(Ref(47)), Unset},
    /* 60 */ {Col(35), Is(Ref(38)), Unset},
    /* 61 */ {Col(34), Is(Ref(0)), Unset},
    /* 62 */ {Is(TColor(RGB(253, 238, 201))), Is(clBtnFace), Unset},
    /* 63 */ {Col(36), Is(clBtnShadow), Unset},
    /* 64 */ {Is(Ref(11)), Is(clBtnShadow), Unset},
    /* 65 */ {Col(37), NearOf(clBtnShadow), Unset},
    /* 66 */ {Col(38), Shade(true), Unset},
    /* 67 */ {Col(39), Shade(false), Unset},
    /* 68 */ {Col(40), Is(Ref(42)), Unset},
    /* 69 */ {Col(41), Is(Ref(43)), Unset},
    /* 70 */ {Col(42), Is(Ref(47)), Unset},
    /* 71 */ {Col(43), Is(Ref(70)), Unset},
    /* 72 */ {Col(44), Is(Ref(48)), Unset},
    /* 73 */ {Col(45), Is(Ref(72)), Unset},
    /* 74 */ {Col(46), Is(Ref(65)), Unset},
    /* 75 */ {Col(47), Is(Ref(65)), Unset},
    /* 76 */ {Col(48), Is(clHighlightText), Unset},
    /* 77 */ {Is(Ref(74)), NearOf(clBtnFace), Unset},
    /* 78 */ {Is(Ref(75)), Is(Ref(65)), Unset},
};

// Which colour of the set each brush is made of.
constexpr int kBrushColors[obBrushCount] = {18, 19, 20, 21, 38, 31, 41, 46, 47, 48, 49, 40, 55};

// The same pair in every scheme; neither the theme nor the system colours change it.
constexpr TColor kExpandButtonColors[2] = {TColor(RGB(158, 174, 191)), TColor(RGB(46, 70, 95))};

// The one set shared by all users. Scheme and the colour arrays are filled together; the brushes
// and glyphs exist only while RefCount is above zero.
struct Office11State
{
    TOffice11Scheme Scheme = schemeClassic;
    bool SchemeColors = false;
    // Classic entries may be symbolic system colours such as clBtnFace rather than RGB values, so
    // resolve them with Rgb before any arithmetic on channels.
    std::array<TColor, kOffice11ColorCount> Colors{};
    // One entry for each NamedColor value, in that order.
    std::array<TColor, 11> Named{};
    std::array<TColor, npcColorCount> NavPane{};
    int RefCount = 0;
    std::array<HBRUSH, obBrushCount> Brushes{};
    std::array<std::unique_ptr<TBitmap>, ogGlyphCount> Glyphs;
};

// Built on the first call, so it is ready whatever the order in which static objects of the
// program are initialised.
Office11State& State()
{
    static Office11State state;
    return state;
}

COLORREF Rgb(TColor color) { return ColorToRGB(color); }

TColor Operand(TColor value)
{
    // The mask leaves out the sign bit and compares the rest of the top byte with the tag; the low
    // byte is then the colour number, so Ref(48) gives Colors[48].
    if ((value & 0x7F000000) == kRefTag)
        return State().Colors[value & 0xFF];
    return value;
}

// Turns a rule into a colour; row matters only to Column. For example, colour 12 in the first
// scheme mixes 90% of colour 4, RGB(117, 166, 241), with 10% of colour 2, RGB(221, 236, 254),
// which gives RGB(127, 173, 242) before the match to the screen.
TColor Apply(const Rule& rule, int row)
{
    switch (rule.How) {
    case Make::Column: return TColor(kSchemeTable[row][rule.A]);
    case Make::Color: return Operand(rule.A);
    case Make::Near: return GetNearestDisplayColor(Operand(rule.A));
    case Make::Mix: return MixColors(Operand(rule.A), Operand(rule.B), rule.C);
    // The operands here are percentages, so they do not go through Operand.
    case Make::SystemMix: return MixSystemColors(rule.A, rule.B, rule.C);
    case Make::NearSystemMix: return GetNearestDisplayColor(MixSystemColors(rule.A, rule.B, rule.C));
    case Make::FaceShade: return GetButtonFaceShade(rule.A != 0);
    case Make::None: break;
    }
    return 0;
}

// Computes the set in place. A colour without a rule in this branch keeps its old value until its
// Tail rule replaces it.
void RunBranch(bool scheme, int row)
{
    Office11State& state = State();
    for (int n = 0; n < kOffice11ColorCount; ++n) {
        const Rule& rule = scheme ? kRules[n].Scheme : kRules[n].Classic;
        if (rule.How != Make::None)
            state.Colors[n] = Apply(rule, row);
    }
}

// The named colours: the scheme column of each, and its classic rule.
enum NamedColor : int
{
    // These values index both kNamedRules and the state's Named array, so a new name must take the
    // same position in the rules, and the two array sizes must grow with it.
    ncBarLight,
    ncBarDark,
    ncSeparatorDark,
    ncSeparatorLight,
    ncSelectionBorder,
    ncHotLight,
    ncHotDark,
    ncPressedLight,
    ncPressedDark,
    ncText,
    ncDisabledText,
};

// Column is used with a scheme, Classic without one. None of these classic rules holds a Ref, so
// the named colours do not depend on the numbered set.
constexpr struct
{
    int Column;
    Rule Classic;
} kNamedRules[11] = {
    {0, Mixed(clBtnFace, clWindow, 22)},
    {1, Mixed(clBtnFace, clWindow, 96)},
    {14, Mixed(clBtnShadow, clWindow, 70)},
    {15, Is(clWhite)},
    {21, Is(clHighlight)},
    {22, NearSysMix(-2, 30, 72)},
    {23, NearSysMix(-2, 30, 72)},
    {24, NearSysMix(14, 44, 40)},
    {25, NearSysMix(14, 44, 40)},
    {30, Is(clBtnText)},
    {31, Is(clGrayText)},
};

void ComputeNamedColors(bool scheme, int row)
{
    Office11State& state = State();
    // The scheme colours are read straight from the table, with no match to the screen; a classic
    // rule may leave a symbolic system colour here.
    for (int n = 0; n < 11; ++n)
        state.Named[n] = scheme ? TColor(kSchemeTable[row][kNamedRules[n].Column]) : Apply(kNamedRules[n].Classic, row);
}

// The navigation pane's rows of the three schemes, border to header font.
constexpr COLORREF kNavPaneRows[3][npcHeaderFont + 1] = {
    {0x962D00, 0xFBE5D3, 0xE4AE88, 0xDCFFFF, 0x5BC0F7, 0x94E6FB, 0x1595EE, 0x087FE8, 0x7CDAF7, 0xD68759, 0x933803,
     0xFFFFFF},
    {0x5E8D75, 0xDBF5F2, 0x97C9BC, 0xDCFFFF, 0x5BC0F7, 0x94E6FB, 0x1595EE, 0x087FE8, 0x7CDAF7, 0x82C0AF, 0x447A63,
     0xFFFFFF},
    {0x947C7C, 0xF8F1F0, 0xBA9EA0, 0xDCFFFF, 0x5BC0F7, 0x94E6FB, 0x1595EE, 0x087FE8, 0x7CDAF7, 0xBFA7A8, 0x916F70,
     0xFFFFFF},
};

// Fills the pane's colours from a fixed row or from system colours. The table stops at the header
// font, so the splitter colours are set separately in both cases.
void ComputeNavPaneColors(bool scheme, int row)
{
    std::array<TColor, npcColorCount>& c = State().NavPane;
    if (scheme) {
        // The enum values up to npcHeaderFont serve as column numbers, so the enum and the rows
        // must keep the same order.
        for (int n = 0; n <= npcHeaderFont; ++n)
            c[n] = TColor(kNavPaneRows[row][n]);
        // The splitter repeats the header's two colours, so this must follow the loop that fills
        // them.
        c[npcSplitter1] = c[npcHeader1];
        c[npcSplitter2] = c[npcHeader2];
        return;
    }
    const TColor border = GetNearestDisplayColor(clBtnShadow);
    c[npcBorder] = border;
    c[npcCaption1] = GetButtonFaceShade(true);
    c[npcCaption2] = GetButtonFaceShade(false);
    // Without a scheme the two colours of the hot, active, active-hot and header pairs are equal;
    // only the caption and the splitter keep two different sources.
    c[npcHot1] = c[npcHot2] = GetNearestDisplayColor(MixSystemColors(-2, 30, 72));
    c[npcActive1] = c[npcActive2] = MixSystemColors(41, 11, 48);
    c[npcActiveHot1] = c[npcActiveHot2] = GetNearestDisplayColor(MixSystemColors(14, 44, 40));
    c[npcHeader1] = c[npcHeader2] = border;
    c[npcHeaderFont] = clHighlightText;
    c[npcSplitter1] = GetNearestDisplayColor(clBtnFace);
    c[npcSplitter2] = border;
}

// Detects the scheme and then refills every colour array. It touches no brush or bitmap, so the
// GDI objects have to be rebuilt after it if they are in use.
void ComputeOffice11Colors()
{
    Office11State& state = State();
    state.Scheme = DetectOffice11ColorScheme();
    state.SchemeColors = AreVisualStylesAvailable(0) && state.Scheme != schemeClassic;
    // The first scheme after classic uses row 0. Without scheme colours no rule reads the row, and
    // 0 only keeps the index in range.
    const int row = state.SchemeColors ? state.Scheme - 1 : 0;
    RunBranch(state.SchemeColors, row);
    // The classic branch reads colour 48 for colours 44 and 45 before it reaches it; a second pass
    // gives them its value rather than whatever an earlier computation (or nothing) left there.
    if (!state.SchemeColors)
        RunBranch(false, row);
    // Runs last because these rules copy or darken finished colours: 36 is 92% of colour 34, which
    // is itself a copy of colour 2, mixed with black.
    for (int n = 0; n < kOffice11ColorCount; ++n)
        if (kRules[n].Tail.How != Make::None)
            state.Colors[n] = Apply(kRules[n].Tail, row);
    ComputeNamedColors(state.SchemeColors, row);
    ComputeNavPaneColors(state.SchemeColors, row);
}

// Needs finished colours and empty slots: the brush handles are overwritten without being deleted,
// so old ones must be freed first.
void CreateOffice11GdiObjects()
{
    Office11State& state = State();
    // A brush keeps the RGB value resolved here; a later change of a system colour reaches it only
    // through UpdateOffice11Colors.
    for (int b = 0; b < obBrushCount; ++b)
        state.Brushes[b] = CreateSolidBrush(Rgb(state.Colors[kBrushColors[b]]));
    for (int g = 0; g < ogGlyphCount; ++g)
        state.Glyphs[g] = CreateOffice11GlyphBitmap(TOffice11Glyph(g));
    TintBitmapWithSchemeColors(state.Glyphs[ogSubMenuExpand].get());
}

void FreeOffice11GdiObjects()
{
    Office11State& state = State();
    for (HBRUSH& brush : state.Brushes) {
        DeleteObject(brush);
        // Cleared so that the getter returns null, not a dead handle, once the last reference has
        // gone.
        brush = nullptr;
    }
    for (auto& glyph : state.Glyphs)
        glyph.reset();
}

// COLORREF keeps red in the lowest byte, so the shifts are 0 for red, 8 for green and 16 for blue.
int Channel(COLORREF c, int shift) { return int((c >> shift) & 0xFF); }

// The casts keep only the low byte, so 300 would turn into 44; callers must bring their values
// into 0 to 255 first.
COLORREF FromChannels(int r, int g, int b) { return RGB(BYTE(r), BYTE(g), BYTE(b)); }

// Applies fn to the three channels of one or two colours.
template <typename Fn>
COLORREF PerChannel(COLORREF a, COLORREF b, Fn fn)
{
    // Functions that work on a single colour pass 0 as b and ignore the second argument.
    return FromChannels(fn(Channel(a, 0), Channel(b, 0)), fn(Channel(a, 8), Channel(b, 8)),
                        fn(Channel(a, 16), Channel(b, 16)));
}
} // namespace

void AddOffice11ColorsRef()
{
    Office11State& state = State();
    // Only the step from 0 to 1 computes anything; later users share the existing colours and
    // objects, even if the theme has changed in between.
    if (state.RefCount++ == 0) {
        ComputeOffice11Colors();
        CreateOffice11GdiObjects();
    }
}

void RemoveOffice11ColorsRef()
{
    Office11State& state = State();
    // A release without a matching reference is ignored, so the count cannot go negative and the
    // next first reference still builds the objects.
    if (state.RefCount == 0)
        return;
    if (--state.RefCount == 0)
        FreeOffice11GdiObjects();
}

// Recomputes the colours even when nobody holds a reference, but rebuilds the GDI objects only
// when somebody does. Brush handles and bitmap pointers fetched before the call are dead after it
// and must be fetched again.
void UpdateOffice11Colors()
{
    ComputeOffice11Colors();
    if (State().RefCount > 0) {
        FreeOffice11GdiObjects();
        CreateOffice11GdiObjects();
    }
}

int Office11ColorsRefCount() { return State().RefCount; }

TColor Office11NavPaneColor(TOffice11NavPaneColor color) { return State().NavPane[color]; }

// Names the scheme from the current theme's file and colour names. Whatever cannot be read or
// recognised counts as classic, which selects the system colour rules.
TOffice11Scheme DetectOffice11ColorScheme()
{
    if (!AreVisualStylesAvailable(0))
        return schemeClassic;
    WideString file, color, size;
    if (!GetCurrentThemeNames(file, color, size))
        return schemeClassic;
    // The file name matters only up to Windows major version 5. On later versions any theme file
    // passes, so one whose colour name is NormalColor gets the blue scheme.
    if (UpperFileNamePart(file) != u"LUNA.MSSTYLES" && WindowsMajorVersion() <= 5)
        return schemeClassic;
    // Upper-cased so that the comparisons below do not depend on how the theme spells the name.
    const WideString upper = UpperWide(color);
    if (upper == u"NORMALCOLOR")
        return schemeBlue;
    if (upper == u"HOMESTEAD")
        return schemeOlive;
    if (upper == u"METALLIC")
        return schemeSilver;
    return schemeClassic;
}

TOffice11Scheme GetOffice11Scheme() { return State().Scheme; }

bool IsOffice11SchemeColors() { return State().SchemeColors; }

// The index is checked: one beyond the set throws std::out_of_range, and so does a negative one,
// which turns into a huge unsigned value.
TColor Office11Color(int index) { return State().Colors.at(std::size_t(index)); }

// Only the lowest bit counts, so any index is accepted: 0 and 2 give the first colour, 1 and 3 the
// second.
TColor Office11ExpandButtonColor(int index) { return kExpandButtonColors[index & 1]; }

// The state owns the brush, so callers must not delete it. It is null while no reference is held.
HBRUSH Office11Brush(TOffice11Brush brush) { return State().Brushes[brush]; }

// Also owned by the state, and null without a reference; the pointer lasts until the next update
// or the last release.
TBitmap* Office11Glyph(TOffice11Glyph glyph) { return State().Glyphs[glyph].get(); }

int Office11TwoStagePercent() { return kTwoStagePercent[State().Scheme]; }

// This and the getters below may return a symbolic system colour when no scheme is active,
// clHighlight for the selection border for instance.
TColor Office11BarLightColor() { return State().Named[ncBarLight]; }
TColor Office11BarDarkColor() { return State().Named[ncBarDark]; }
TColor Office11SeparatorDarkColor() { return State().Named[ncSeparatorDark]; }
TColor Office11SeparatorLightColor() { return State().Named[ncSeparatorLight]; }
TColor Office11SelectionBorderColor() { return State().Named[ncSelectionBorder]; }
TColor Office11HotLightColor() { return State().Named[ncHotLight]; }
TColor Office11HotDarkColor() { return State().Named[ncHotDark]; }
TColor Office11PressedLightColor() { return State().Named[ncPressedLight]; }
TColor Office11PressedDarkColor() { return State().Named[ncPressedDark]; }
TColor Office11TextColor() { return State().Named[ncText]; }
TColor Office11DisabledTextColor() { return State().Named[ncDisabledText]; }

bool IsBlackButtonFace() { return Rgb(clBtnFace) == 0; }

bool IsWhiteButtonFace() { return Rgb(clBtnFace) == 0xFFFFFF; }

// True for a black button face whose text is some colour other than pure white.
bool IsBlackFaceColoredText() { return IsBlackButtonFace() && Rgb(clBtnText) != 0xFFFFFF; }

// percent is the share of color1 and is expected to lie between 0 and 100. The result is a plain
// RGB colour that the screen can show.
TColor MixColors(TColor color1, TColor color2, int percent)
{
    const COLORREF mixed = PerChannel(Rgb(color1), Rgb(color2), [percent](int c1, int c2) {
        // Each product is rounded on its own, so the sum can pass 255: half of 255 and half of 255
        // are 128 each, 256 together, which the limit brings back to 255.
        return std::min(255, MulDiv(c2, 100 - percent, 100) + MulDiv(c1, percent, 100));
    });
    return GetNearestDisplayColor(TColor(mixed));
}

TColor MixSystemColors(int btnFacePercent, int highlightPercent, int windowPercent)
{
    // With a pure black or white button face the weights are not used at all; the caller gets the
    // symbolic highlight colour, not an RGB value.
    if (IsBlackButtonFace() || IsWhiteButtonFace())
        return clHighlight;
    const COLORREF face = Rgb(clBtnFace), highlight = Rgb(clHighlight), window = Rgb(clWindow);
    // With weights -2, 30 and 72 and channels 240, 51 and 255, this adds -5, 15 and 184 to get
    // 194. Negative weights, or weights that do not add up to 100, can leave the byte range, hence
    // the clamp at both ends.
    auto mix = [&](int shift) {
        const int v = MulDiv(Channel(face, shift), btnFacePercent, 100) +
                      MulDiv(Channel(highlight, shift), highlightPercent, 100) +
                      MulDiv(Channel(window, shift), windowPercent, 100);
        return std::clamp(v, 0, 255);
    };
    return TColor(FromChannels(mix(0), mix(8), mix(16)));
}

// Multiplies each channel by percent / 100. Above 100 it brightens and stops at 255: at 150, a
// channel of 100 becomes 150 and one of 200 becomes 255.
TColor ScaleColor(TColor color, int percent)
{
    return TColor(PerChannel(Rgb(color), 0, [percent](int c, int) {
        return std::min(255, int(Round(Extended(c) * percent / 100)));
    }));
}

TColor BlendColorWithWhite(TColor color, int percent)
{
    // percent is the share of the colour that is kept, and white fills the rest: at 40, a channel
    // of 100 gives 40 + 153 = 193.
    return TColor(PerChannel(Rgb(color), 0, [percent](int c, int) {
        return int((Round(Extended(percent) * c / 100) + Round(255 - Extended(percent) / 100 * 255)) & 0xFF);
    }));
}

TColor GetButtonFaceShade(bool light)
{
    const COLORREF shade = PerChannel(Rgb(clBtnFace), 0, [light](int v, int) {
        // The light shade squeezes 0 to 255 into 128 to 255, so 212 becomes 105 + 128 = 233. The
        // other lifts dark values by up to 4 and leaves 255 alone, so 212 becomes 212 - 3 + 4 =
        // 213. The divisions drop their fractions.
        return light ? v * 127 / 255 + 128 : (v - v * 4 / 255 + 4) % 256;
    });
    return GetNearestDisplayColor(TColor(shade));
}

// Resolves a symbolic system colour and matches it to what the screen can show. On a true-colour
// screen the RGB value comes back unchanged; with a palette it may differ.
TColor GetNearestDisplayColor(TColor color)
{
    // Painters mix colours per pixel through here, so the screen DC must not outlive the call.
    const HDC screen = GetScreenDC();
    const COLORREF nearest = GetNearestColor(screen, Rgb(color));
    DeleteDC(screen);
    return TColor(nearest);
}
