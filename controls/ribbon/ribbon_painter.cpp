#include "controls/ribbon/ribbon_painter.h"

TdxRibbonPainter::TdxRibbonPainter(TdxCustomRibbon* ribbon) : FRibbon(ribbon) {}

TdxRibbonPainter::~TdxRibbonPainter() = default;

void TdxRibbonPainter::Paint(TcxCanvas*) {}

void TdxRibbonPainter::DrawCaption(TcxCanvas*, const TRect&, bool, bool) {}

void TdxRibbonPainter::DrawFormBorderIcon(TcxCanvas*, const TRect&, int, int) {}

void TdxRibbonPainter::DrawFormBorders(TcxCanvas*, const TRect&, const TRect&, bool) {}

void TdxRibbonPainter::DrawApplicationButton(TcxCanvas*, const TRect&, int) {}

void TdxRibbonPainter::DrawBackground(TcxCanvas*, const TRect&) {}

void TdxRibbonPainter::DrawGroupsArea(TcxCanvas*, const TRect&) {}

void TdxRibbonPainter::DrawQuickAccessToolbar(TcxCanvas*, const TRect&, bool) {}

TdxRibbonTabPainter::TdxRibbonTabPainter(TdxCustomRibbonSkin* skin) : FSkin(skin) {}

TdxRibbonTabPainter::~TdxRibbonTabPainter() = default;

void TdxRibbonTabPainter::DrawBackground(TcxCanvas*, const TRect&, int) {}

void TdxRibbonTabPainter::DrawSeparator(TcxCanvas*, const TRect&, BYTE) {}

void TdxRibbonTabPainter::DrawText(TcxCanvas*, const TRect&, const AnsiString&, bool) {}
