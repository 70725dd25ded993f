#pragma once

class TCanvas;
class TControl;

// Paints what lies behind a control onto its canvas: the parent's background and own painting, then
// every visible graphic sibling below the control that overlaps it. Does nothing without a parent.
void PaintParentBackground(TControl* control, TCanvas* canvas);
