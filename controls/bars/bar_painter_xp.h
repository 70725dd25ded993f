#pragma once

#include "controls/bars/bar_painter.h"

class TdxBarXPPainter : public TdxBarPainter
{
    DECLARE_CLASS(TdxBarXPPainter, TdxBarPainter)
public:
    TdxBarXPPainter() = default;
};
