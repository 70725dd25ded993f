#pragma once

class TCustomdxBarComboControl;
class TdxBarItem;
class TdxBarPainter;

// A combo item's drop-down windows follow the bar that dropped them: the control of the link that
// is dropped down, else the first one shown, and its bar's painter (the manager's without one).
TCustomdxBarComboControl* DroppedDownComboControl(TdxBarItem* combo);
TdxBarPainter* DropDownPainter(TdxBarItem* combo);
