#pragma once

// Forward declarations of the control foundation's types, for headers that only pass them along.
class TcxRect;
class TcxRegion;
class TcxCanvas;
class TcxScreenCanvas;
class TcxSolidBrushCache;
class TcxCustomLookAndFeelPainter;
class TcxStandardLookAndFeelPainter;
class TcxFlatLookAndFeelPainter;
class TcxUltraFlatLookAndFeelPainter;
class TcxOffice11LookAndFeelPainter;
class TcxWinXPLookAndFeelPainter;
class TdxThemeChangedNotificator;
class TcxContainer;
class TcxContainerStyle;
class TcxContainerStyles;
class TcxContainerViewInfo;
class TcxStyleController;

enum TcxButtonState : unsigned char
{
    cxbsDefault,
    cxbsNormal,
    cxbsHot,
    cxbsPressed,
    cxbsDisabled
};

enum TcxBorder : unsigned char
{
    bLeft,
    bTop,
    bRight,
    bBottom
};
