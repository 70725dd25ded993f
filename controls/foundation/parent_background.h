#pragma once

#include "platform/rtl/geometry.h"

class TCanvas;
class TControl;
class TcxCanvas;

// Makes a control look transparent: paints into r of the canvas (in the control's client
// coordinates) what its parent shows there, and with paintChildren also the parent's windowed
// children that lie beneath the control (before it in the z-order), with their children.
void DrawParentBackground(TControl* control, TcxCanvas* canvas, const TRect& r, bool paintChildren);
// The themed parent background: the visual-styles call, or the painting above (without children)
// when the parent paints double-buffered, which the visual-styles call cannot read from.
void DrawThemeParentBackgroundCx(TControl* control, TcxCanvas* canvas, const TRect& r);

// The same on a platform canvas.
void DrawParentBackgroundOnCanvas(TControl* control, TCanvas* canvas, const TRect& r, bool paintChildren);
void DrawThemeParentBackgroundOnCanvas(TControl* control, TCanvas* canvas, const TRect& r);
