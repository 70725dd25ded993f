#pragma once

#include "platform/rtl/geometry.h"

class TcxCustomBarEditItem;
class TdxBarItemLink;

// Where the value dialog puts its parts, from the width of a "0" in the dialog font, its height,
// the editor's width and its height.
struct TBarEditValueDialogLayout
{
    int ButtonHeight = 0;  // B: five thirds of the text height
    int Margin = 0;        // m: a quarter of B
    int ClientWidth = 0;
    int ClientHeight = 0;
    TRect Editor;
    TRect Bevel;
    TRect OkButton;
    TRect CancelButton;
};
TBarEditValueDialogLayout CalcBarEditValueDialogLayout(int charWidth, int charHeight, int editorWidth,
                                                       int editorHeight);

// Edits the item's value in a small modal dialog with one editor of the item's kind, OK and
// Cancel; sized after the link when one is given. OK stores the value (answers true); Cancel, Esc
// and closing keep it.
bool ShowBarEditValueDialog(TcxCustomBarEditItem* item, TdxBarItemLink* link);
// The same for the link's item.
bool ShowBarEditValueDialog(TdxBarItemLink* link);
