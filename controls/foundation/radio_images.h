#pragma once

#include "controls/foundation/painter.h"

// The radio-button pictures of the four painted kinds, generated pixel by pixel for every
// combination of kind, state, checked, focused and designing, in the current system and Office
// 2003 colours. Made when the painters start; Reset makes them again after a system-colour change.
void InitializeRadioButtonImages();
void FinalizeRadioButtonImages();
void ResetRadioButtonImages();

TSize RadioButtonImageSize();
// The picture at (x, y); with brushColor clDefault drawn masked over what is there, else over that
// colour.
void DrawRadioButtonImage(TcxCanvas* canvas, int x, int y, TColor brushColor, TcxLookAndFeelKind kind,
                          TcxButtonState state, bool checked, bool focused, bool isDesigning);
// The image-list index of a combination; the default state counts as normal.
int RadioButtonImageIndex(TcxLookAndFeelKind kind, TcxButtonState state, bool checked, bool focused,
                          bool isDesigning);
