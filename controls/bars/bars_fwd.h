/*
 * Lets the bar manager's headers name one another's classes by pointer or reference without
 * including each other, and supplies the small enumerations and action flags they share. The
 * enumerations are one byte wide and count from zero in the order written, so inserting or
 * reordering a member shifts the ordinals after it.
 */
#pragma once

// Forward declarations and the small enumerations every unit of the bar manager shares.

class TdxBarManager;
class TdxBarManagerCategories;
class TdxBarComponent;
class TdxBarComponentList;
class TdxBarGroup;
class TdxBarItem;
class TdxBarItemLink;
class TdxBarItemLinks;
class TdxBar;
class TdxBars;
class TdxBarButton;
class TdxBarImageOptions;
class TdxBarBackgrounds;
class TdxBarPainter;
class TdxDockRows;
class TdxDockControl;
class TdxBarControl;
class TCustomdxBarControl;
class TdxBarItemControl;
class TdxBarPopupMenuLink;
class TdxBarPopupMenuLinks;
class TdxBarDragInfo;
class IdxBarDesigner;

// How an item shows: never, only while customizing (or designing), always. Stored by ordinal.
enum TdxBarItemVisible : unsigned char
{
    ivNever,
    ivInCustomizing,
    ivAlways
};

enum TdxBarDockingStyle : unsigned char
{
    dsNone,
    dsLeft,
    dsTop,
    dsRight,
    dsBottom
};

// Undocked counts as not vertical, the same as top and bottom, so a caller that must tell dsNone
// from a horizontal side has to test for it separately.
constexpr bool IsVerticalDockingStyle(TdxBarDockingStyle style) { return style == dsLeft || style == dsRight; }

enum TdxBarManagerStyle : unsigned char
{
    bmsStandard,
    bmsEnhanced,
    bmsFlat,
    bmsXP,
    bmsOffice11,
    bmsUseLookAndFeel
};

enum TdxBarPaintStyle : unsigned char
{
    psStandard,
    psCaption,
    psCaptionInMenu,
    psCaptionGlyph
};

// The answer of the selectable-item interface to a deletion request and its 16-bit action set.
using TdxBarCustomizingActions = unsigned short;
// Every action has a bit of its own, so a set is built with a bitwise or: delete and delete link
// together are 2 | 8 = 10. Bits 0 to 11 are taken, which leaves four of the 16 for new actions.
inline constexpr TdxBarCustomizingActions kCustomizingActionReset = 1u << 0;
inline constexpr TdxBarCustomizingActions kCustomizingActionDelete = 1u << 1;
inline constexpr TdxBarCustomizingActions kCustomizingActionDeleteItem = 1u << 2;
inline constexpr TdxBarCustomizingActions kCustomizingActionDeleteLink = 1u << 3;
inline constexpr TdxBarCustomizingActions kCustomizingActionName = 1u << 4;
inline constexpr TdxBarCustomizingActions kCustomizingActionPaintStyle = 1u << 5;
inline constexpr TdxBarCustomizingActions kCustomizingActionPosition = 1u << 6;
inline constexpr TdxBarCustomizingActions kCustomizingActionViewLevels = 1u << 7;
inline constexpr TdxBarCustomizingActions kCustomizingActionButtonGroup = 1u << 8;
inline constexpr TdxBarCustomizingActions kCustomizingActionBeginGroup = 1u << 9;
inline constexpr TdxBarCustomizingActions kCustomizingActionVisible = 1u << 10;
inline constexpr TdxBarCustomizingActions kCustomizingActionMostRecentlyUsed = 1u << 11;
