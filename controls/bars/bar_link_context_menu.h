#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/rtl/delegate.h"

class TObject;
class TdxBarItem;
class TdxBarItemLinks;

// The link context menu of customizing mode: the customizing actions that the selected objects
// support and the kind of bar window allows, built from the design controller's temporary items
// each time it opens. A command changes the popup link, then every other selected object.

// Each command's Tag: the action in the high word, a value in the low word.
inline constexpr int LinkMenuCommandTag(int action, int value) { return (action << 16) + value; }
// The group index of the four paint-style commands.
inline constexpr int kPaintStyleGroupIndex = -1000;

// Fills the menu for the design controller's popup link (the filler of its link popup).
void FillLinkPopup(TdxBarItemLinks* links);
// The command handler of every action command: reads action and value from the item's Tag.
void LinkPopupCommandClick(TObject* sender);
// The name edit's change handler.
void LinkPopupNameEditChanged(TObject* sender);
