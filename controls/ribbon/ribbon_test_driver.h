#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/user/display_backend.h"

#include <vector>

class TComponent;
class TdxBarItemLink;
class TdxCustomRibbon;
class TdxCustomStatusBar;

// The test driver's layer over bars and the ribbon: acts where a user sees things, through the
// headless display (form_test_driver.h does the same for plain controls). Each action pumps the
// queue until idle. Bar tests keep their own finders; these are for tests of whole windows.
namespace ribbon_test_driver
{

// Clicks the header of the ribbon's visible tab with this caption; false when there is none.
bool PickTab(TdxCustomRibbon* ribbon, const AnsiString& caption);
// The link of the bar item that the user sees now (on a shown bar, with room), or nullptr: an item
// may stand on several bars, and those of the ribbon's other tabs keep their windows hidden.
TdxBarItemLink* ShownLink(TComponent* root, const AnsiString& itemName);
// Clicks the bar item of this name (a component of root) where one of its links is drawn: on the
// ribbon, the quick-access bar, an open application menu or popup menu, or any bar. False when
// no link of it is drawn.
bool ClickItem(TComponent* root, const AnsiString& itemName, MouseButton button = MouseButton::Left);
// Clicks the drawn link of a bar edit item and types text into its editor.
bool TypeIntoItem(TComponent* root, const AnsiString& itemName, const AnsiString& text);
// The texts of a status bar's panels, in order.
std::vector<AnsiString> StatusPanelTexts(TdxCustomStatusBar* statusBar);

}  // namespace ribbon_test_driver
