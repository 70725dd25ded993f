#pragma once

// A fake visual-style theme for the tab styles' themed path: the Tab, Spin and Window classes
// drawn in a Luna-like way, the pane's content margins, the spin part's size, partly transparent
// tab items, the parent background in the button face colour, and a log of the parts drawn.
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "tests/controls/foundation/fake_theme.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fake_tab_theme
{

enum FakeClass : std::intptr_t
{
    fcTab = 1,
    fcSpin,
    fcWindow,
};

// Which classes open (the others answer no theme).
inline bool gSpinKnown = true;
inline bool gTabKnown = true;

inline HTHEME OpenByClass(HWND, const WideChar* classList)
{
    const std::u16string name = classList != nullptr ? std::u16string(classList) : std::u16string();
    if (name == u"Tab" && gTabKnown)
        return reinterpret_cast<HTHEME>(std::intptr_t(fcTab));
    if (name == u"Spin" && gSpinKnown)
        return reinterpret_cast<HTHEME>(std::intptr_t(fcSpin));
    if (name == u"Window")
        return reinterpret_cast<HTHEME>(std::intptr_t(fcWindow));
    return nullptr;
}

inline HRESULT CloseNothing(HTHEME) { return 0; }

struct DrawnPart
{
    FakeClass Class;
    int Part, State;
    bool operator==(const DrawnPart&) const = default;
};
inline std::vector<DrawnPart> gDrawn;

// The fake theme's colours (as TColor, BGR).
constexpr TColor kPaneFill = TColor(0xFCFCFE);
constexpr TColor kPaneLine = TColor(0x9C9B91);
constexpr TColor kTabLine = TColor(0x919B9C);
constexpr TColor kTabHotLine = TColor(0x3CC7FF);
constexpr TColor kSpinLine = TColor(0xB49C7F);

// A Luna-like drawing: a white pane with a grey line, tabs as top tabs (grey outline open towards
// the page, an orange line along the top when hot or chosen), blue spin buttons with their
// arrows, a red small close button.
inline HRESULT DrawFakeTheme(HTHEME theme, HDC dc, int part, int state, const TRect* rect, const TRect*)
{
    const FakeClass kind = FakeClass(reinterpret_cast<std::intptr_t>(theme));
    gDrawn.push_back({kind, part, state});
    const TRect r = *rect;
    switch (kind) {
    case fcTab:
        if (part == 9) {
            FillRectSolid(dc, r, kPaneFill);
            FrameRectSolid(dc, r, kPaneLine);
            return 0;
        }
        FillGradientRect(dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom}, TColor(0xFFFFFF),
                         state == 3 ? kPaneFill : TColor(0xE3E8EC), false);
        FillRectSolid(dc, {r.Left, r.Top + 1, r.Left + 1, r.Bottom}, kTabLine);
        FillRectSolid(dc, {r.Right - 1, r.Top + 1, r.Right, r.Bottom}, kTabLine);
        FillRectSolid(dc, {r.Left + 1, r.Top, r.Right - 1, r.Top + 1}, state >= 2 ? kTabHotLine : kTabLine);
        if (state >= 2)
            FillRectSolid(dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 2}, kTabHotLine);
        return 0;
    case fcSpin: {
        const TColor fill = state == 3 ? TColor(0xEFB48C) : state == 2 ? TColor(0xFFF2E0) : TColor(0xFDEEE1);
        FillRectSolid(dc, r, state == 4 ? TColor(0xF0F0F0) : fill);
        FrameRectSolid(dc, r, kSpinLine);
        // The arrow: four rows of a triangle pointing up (1), down (2), right (3) or left (4).
        const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        const TColor arrow = state == 4 ? TColor(0xB0B0B0) : TColor(0x6D3D1F);
        for (int i = 0; i < 4; ++i) {
            switch (part) {
            case 1: FillRectSolid(dc, {cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}, arrow); break;
            case 2: FillRectSolid(dc, {cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i}, arrow); break;
            case 3: FillRectSolid(dc, {cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i}, arrow); break;
            default: FillRectSolid(dc, {cx + 1 - i, cy - 3 + i, cx + 2 - i, cy + 4 - i}, arrow); break;
            }
        }
        return 0;
    }
    case fcWindow:
        FillRectSolid(dc, r, state == 2 ? TColor(0x4A61E3) : TColor(0x2A3FC4));
        for (int i = 3; i < r.Width() - 3; ++i) {
            FillRectSolid(dc, {r.Left + i, r.Top + i, r.Left + i + 2, r.Top + i + 1}, clWhite);
            FillRectSolid(dc, {r.Right - i - 2, r.Top + i, r.Right - i, r.Top + i + 1}, clWhite);
        }
        return 0;
    }
    return E_FAIL;
}

inline HRESULT PaneContent(HTHEME theme, HDC, int part, int, const TRect* bounds, TRect* content)
{
    if (FakeClass(reinterpret_cast<std::intptr_t>(theme)) != fcTab || part != 9)
        return E_FAIL;
    *content = {bounds->Left + 1, bounds->Top + 1, bounds->Right - 3, bounds->Bottom - 3};
    return 0;
}

inline HRESULT SpinSize(HTHEME theme, HDC, int part, int, const TRect*, THEMESIZE, TSize* size)
{
    if (FakeClass(reinterpret_cast<std::intptr_t>(theme)) != fcSpin || part != 2)
        return E_FAIL;
    *size = {15, 17};
    return 0;
}

// The form under every sample is of the button face colour.
inline HRESULT ParentBackground(HWND, HDC dc, const TRect* r)
{
    if (r != nullptr)
        FillRectSolid(dc, *r, clBtnFace);
    return 0;
}

inline BOOL TabsPartlyTransparent(HTHEME theme, int part, int) { return theme == HTHEME(fcTab) && part != 9; }

// Enters the fake in place of the absent library, every class known; FakeTheme::Remove takes it
// away.
inline void Install()
{
    gSpinKnown = gTabKnown = true;
    ThemeTable table = FakeTheme::Table();
    table.OpenThemeData = &OpenByClass;
    table.CloseThemeData = &CloseNothing;
    table.DrawThemeBackground = &DrawFakeTheme;
    table.GetThemeBackgroundContentRect = &PaneContent;
    table.GetThemePartSize = &SpinSize;
    table.IsThemeBackgroundPartiallyTransparent = &TabsPartlyTransparent;
    table.DrawThemeParentBackground = &ParentBackground;
    FinalizeVisualStyles();
    InstallThemeTable(table);
    InitializeVisualStyles();
    FakeTheme::Reset(u"NormalColor");
    gDrawn.clear();
}

}  // namespace fake_tab_theme
