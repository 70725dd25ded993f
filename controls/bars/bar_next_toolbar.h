#pragma once

class TdxBar;
class TdxBarControl;

// The toolbar Ctrl+Tab (forward) or Ctrl+Shift+Tab moves the keyboard to from the start bar: the
// walk goes through the bars of the start bar's manager, past the last one on to the first bar of
// the next manager whose form is the same top-level form (before the first, to the last bar of the
// previous one), round to the start bar. The first bar on the way with a shown window and a
// selectable shown link is taken; nil when there is none but the start bar.
TdxBarControl* NextKeyboardToolbar(TdxBar* start, bool forward);
