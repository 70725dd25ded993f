/*
 * Holds the small shared vocabulary of the navigation bar: state bits, drag and drop flags, style
 * enumerations, change kinds, cursor and string numbers. Several enumerations double as array
 * indexes or name positions elsewhere, so the order of their enumerators is part of their meaning.
 */
#pragma once

#include "platform/forms/colors.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/types.h"

// The state bits every navigation-bar element reports to its painters.
enum TdxNavBarElementStateItem
{
    // An element reports only the bits that concern it: links use disabled, hot-tracked, pressed
    // and selected, while expanded, active and special come from groups.
    esActive,
    esDisabled,
    esExpanded,
    esHotTracked,
    esPressed,
    esSelected,
    esSpecial
};
using TdxNavBarElementState = TSet<TdxNavBarElementStateItem>;

enum TdxNavBarDragDropFlag
{
    fAllowDragLink,
    fAllowDropLink,
    fAllowDragGroup,
    fAllowDropGroup
};
using TdxNavBarDragDropFlags = TSet<TdxNavBarDragDropFlag>;
inline constexpr TdxNavBarDragDropFlags kAllDragDropFlags =
    TdxNavBarDragDropFlags{} + fAllowDragLink + fAllowDropLink + fAllowDragGroup + fAllowDropGroup;

enum TdxBarStyleHAlignment
{
    // AlignmentTextFlags indexes its table of DT_ flags with this value, so left, centre and right
    // must stay 0, 1 and 2.
    haLeft,
    haCenter,
    haRight
};
enum TdxBarStyleVAlignment
{
    // Also a table index in AlignmentTextFlags: top 0, centre 1, bottom 2.
    vaTop,
    vaCenter,
    vaBottom
};
enum TdxBarStyleGradientMode
{
    gmHorizontal,
    gmVertical,
    gmForwardDiagonal,
    gmBackwardDiagonal
};
enum TdxBarStyleAssignedValue
{
    // Each enumerator needs its name at the same position in AssignedValueInfo.
    savAlphaBlending,
    savAlphaBlending2,
    savBackColor,
    savBackColor2,
    savFont,
    savGradientMode,
    savHAlignment,
    savVAlignment,
    savImage
};
using TdxBarStyleAssignedValues = TSet<TdxBarStyleAssignedValue>;

// What a change asks of the bar: 0 rebuild the layout objects, 1 recalculate, 2 redraw.
using TdxNavBarChangeType = Integer;
// The lower the number, the more work: a rebuild discards the layout objects, a redraw keeps every
// rectangle.
inline constexpr TdxNavBarChangeType doRecreate = 0;
inline constexpr TdxNavBarChangeType doRecalc = 1;
inline constexpr TdxNavBarChangeType doRedraw = 2;

// The bar's own cursors, entered in the screen's table at start.
inline constexpr TCursor dxcrLinks = -1118;
inline constexpr TCursor dxcrDragCopy = -1119;
inline constexpr TCursor dxcrDrag = -1120;

// String resources of the bar's messages.
inline constexpr Integer sdxNavBarInvalidGroupControl = 56400;
inline constexpr Integer sdxNavBarCannotFindView = 56401;
inline constexpr Integer sdxNavBarViewAlreadyExists = 56402;

extern const TEnumInfo ElementStateInfo;
extern const TEnumInfo DragDropFlagInfo;
extern const TEnumInfo HAlignmentInfo;
extern const TEnumInfo VAlignmentInfo;
extern const TEnumInfo GradientModeInfo;
extern const TEnumInfo AssignedValueInfo;

class TdxCustomNavBar;
class TdxNavBarGroup;
class TdxNavBarItem;
class TdxNavBarItemLink;
class TdxNavBarStyleItem;
class TdxNavBarViewInfo;
class TdxNavBarGroupViewInfo;
class TdxNavBarLinkViewInfo;
class TdxNavBarCustomPainter;
