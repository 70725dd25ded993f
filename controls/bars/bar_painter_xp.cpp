#include "controls/bars/bar_painter_xp.h"

IMPLEMENT_CLASS(TdxBarXPPainter)
