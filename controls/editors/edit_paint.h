#pragma once

#include "controls/foundation/canvas.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/visual_styles.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/geometry.h"

#include <span>

class TBitmap;
class TCustomImageList;
class TcxCustomEditViewInfo;
class TcxCustomEditViewData;
class TcxEditButtonViewInfo;
class TcxCustomEditProperties;
enum TcxEditButtonStyle : Byte;

// The painting routines every editor kind shares: the editor's background and frame, button
// widths and metrics, frame lines, stacked arrows, transparent and disabled glyphs, text-flag
// conversion, a few colour answers and font helpers.

// Whether the system has a hot-light colour (it came with Windows 98/ME and the NT 5 family). The
// flag is read from the system's version on first use.
bool IsHotLightColorAvailable();

// Editor text-out flags: the set the text editors describe their text output with.
inline constexpr unsigned cxtfVCenter = 1;
inline constexpr unsigned cxtfRight = 2;
inline constexpr unsigned cxtfSingleLine = 16;
inline constexpr unsigned cxtfWordBreak = 32;
inline constexpr unsigned cxtfCalcRect = 256;
inline constexpr unsigned cxtfExpandTabs = 512;
unsigned ConvertCxTextFlagsToDT(unsigned flags);
unsigned ConvertDTToCxTextFlags(unsigned flags);

// Background, border and shadow of an editor, then its buttons. Fill says whether the area inside
// the border is filled too; contentMode (0, 1, 2) chooses the hole of a native frame: the theme's
// content rectangle, the bounds shrunk by 3 up to the client's right edge, or the client rectangle.
void PaintEditBackground(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, bool fill, int contentMode);

// extraCount + 1 filled triangles of size arrowSize in a row along the direction, centred in r
// (one pixel right and down when pressed).
void DrawStackedArrows(TcxCanvas* canvas, int arrowSize, const TRect& r, TColor color, bool pressed, int extraCount,
                       TcxArrowDirection direction);
// One-pixel lines on the chosen edges of r as given; r then shrinks by one pixel on each of them.
void DrawEdgeLines(TcxCanvas* canvas, TRect& r, TcxBorders edges, TColor color);
// A polyline that includes its last point, drawn with the pen or, byRects, as one-pixel fills of
// its horizontal and vertical segments.
void DrawPolylineSolid(TcxCanvas* canvas, std::span<const TPoint> points, bool byRects, TColor color);
// The glyph with its transparent colour replaced by the background (through backgroundBitmap when
// given), or in the disabled look.
void DrawTransparentGlyph(TcxCanvas* canvas, int x, int y, TBitmap* backgroundBitmap, TColor backgroundColor,
                          bool enabled, TBitmap* glyph);
// Image index of the list drawn into bitmap (or a temporary one filled with backgroundColor), and
// that bitmap drawn at r's top-left corner.
void DrawImageListImageOpaque(TcxCanvas* canvas, TCustomImageList* imageList, int index, TBitmap* bitmap,
                              bool enabled, TColor backgroundColor, const TRect& r);

TcxLookAndFeelPainterClass GetPainterClassFor(bool native, TcxLookAndFeelKind kind);
bool IsBitmapUsable(TBitmap* bitmap);
void FillRectWithCachedBrush(TcxCanvas* canvas, const TRect& r, TColor color);
void FillRectWithBrush(HDC dc, const TRect& r, HBRUSH brush);

// The arrow size for a button rectangle of size: the width across the arrow made odd, the length
// half of it plus one; swapped for left and right arrows.
TSize CalcArrowSize(const TSize& size, TcxArrowDirection direction);

// Blue, or the system's hot-light colour where it has one.
TColor GetHotTrackTextColor();
// The Office 2003 hot border colour, else clHighlight.
TColor GetEditHotBorderColor(bool office11);
// The ultra-flat or Office 2003 painter's colour of a pressed or hot button.
TColor GetUltraFlatButtonColor(bool pressed, bool office11);

// Buttons: theme part and state, width, and the vertical room their content needs.
void CalcEditButtonThemePart(TcxEditButtonViewInfo& button);
int CalcEditButtonWidth(TcxCanvas* canvas, TcxEditButtonViewInfo& button);
int CalcEditButtonContentOffset(TcxCanvas* canvas, TcxEditButtonStyle buttonStyle, bool native);
// 1 for an inplace editor whose properties have buttons (a native frame is a pixel taller).
int GetNativeInplaceHeightCorrection(TcxCustomEditProperties* properties, bool isInplace);
bool HasEditShadow(TcxCustomEditViewData* viewData);
// The margins of a theme part's content, measured on a 100 x 100 rectangle; none without a theme.
TRect ThemeContentMargins(TcxCanvas* canvas, TdxThemedObjectType type, int part, int state);

void SetCanvasFontFromLogFont(TcxCanvas* canvas, const LOGFONT& logFont);
bool GetCanvasLogFont(TcxCanvas* canvas, LOGFONT& logFont);
