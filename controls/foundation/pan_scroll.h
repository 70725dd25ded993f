#pragma once

#include "controls/foundation/cx_control.h"

// Middle-button pan scrolling of a TcxControl: the indicator shown at the start point, the
// direction and speed taken from the cursor's distance to it, and the cursor that shows them.

inline constexpr Integer cxPanIndicatorSize = 32;  // the indicator bitmap is square
inline constexpr UINT cxPanTimerInterval = 20;      // ms between two ticks of the pan timer
inline constexpr Integer cxPanMaxSpeed = 12;

// Which scroll bars the pan can move: the indicator, the cursor and the neutral zone follow it.
struct TcxPanBars
{
    bool Horizontal = false;
    bool Vertical = false;
};

struct TcxPanMotion
{
    TcxScrollDirection Direction = dirNone;
    Integer Speed = 0;  // 1 to 12; a line scrolls every (13 - Speed)th tick
};

// The motion for the cursor at point after the pan started at start. The neutral zone is a
// square of the indicator's width round the start, stretched without limit along an axis whose
// bar is hidden; inside it nothing scrolls.
TcxPanMotion CalculatePanMotion(const TPoint& start, const TPoint& point, TcxPanBars bars,
                                Integer indicatorWidth = cxPanIndicatorSize);

// The cursor number for a motion: the direction's arrow, or at rest the arrows of the bars.
TCursor PanCursor(TcxScrollDirection direction, TcxPanBars bars);

// The indicator picture: a light disc with arrowheads toward the axes that can scroll and a dot
// at the centre, cxPanIndicatorSize square. The caller deletes it.
HBITMAP CreatePanIndicatorBitmap(TcxPanBars bars);

// Runs the pan loop of control until a button, the wheel or Escape ends it or the control loses
// the mouse capture; answers at once when neither bar is visible.
void RunPanScroll(TcxControl& control, TcxPanBars bars);
