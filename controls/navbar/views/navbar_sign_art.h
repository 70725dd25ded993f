#pragma once

class TBitmap;

// The artwork of the expand and collapse signs, drawn in code. The tool make_navbar_signs writes
// it into resources/navbar_views/BITMAP, from where the program loads it.
//
// Task pane signs (18 x 18): the top-left pixel is the transparent key (magenta); the double
// chevron is black, which the painter keeps; every other pixel is grey whose red value places it
// on a ramp the painter maps onto the caption's two colours (the largest red value takes the first
// colour, the smallest the second): a dark ring around a disc lit from the top.
//
// Advanced explorer bar signs (22 x 22): the key is magenta; the chevrons are pure blue, which the
// painter replaces with the fore colour; the rest is a white disc whose red value is its coverage,
// so the painter blends its edge into the caption below.
//
// Navigation pane pictures (magenta key, loaded transparent): the overflow chevrons, the
// splitter's dot grip, the two small arrows, and a large and a small default group picture (a
// folder).
enum TdxNavBarSignArt
{
    saOffice11Expand,
    saOffice11Collapse,
    saAdvExplorerExpand,
    saAdvExplorerCollapse,
    saNavPaneOverflow,
    saNavPaneSplitter,
    saNavPaneArrowUp,
    saNavPaneArrowDown,
    saNavPaneDefaultLarge,
    saNavPaneDefaultSmall,
};
inline constexpr TdxNavBarSignArt kNavBarSignArts[] = {
    saOffice11Expand,      saOffice11Collapse, saAdvExplorerExpand, saAdvExplorerCollapse, saNavPaneOverflow,
    saNavPaneSplitter,     saNavPaneArrowUp,   saNavPaneArrowDown,  saNavPaneDefaultLarge, saNavPaneDefaultSmall,
};

void DrawNavBarSignArt(TBitmap* bitmap, TdxNavBarSignArt art);
// The resource name each picture is stored under.
const char* NavBarSignArtName(TdxNavBarSignArt art);
