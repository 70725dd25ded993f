#pragma once

#include "platform/classes/persistent.h"
#include "platform/rtl/class_tables.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <string_view>

class TControl;
class TWinControl;
class TDragObject;
class TDragDockObject;

// Where a control sits in its parent's client area.
enum TAlign
{
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient,
    alCustom
};
using TAlignSet = TSet<TAlign>;

// The sides of its parent a control keeps its distance to when the parent is resized.
enum TAnchorKind
{
    akLeft,
    akTop,
    akRight,
    akBottom
};
using TAnchors = TSet<TAnchorKind>;
inline constexpr TAnchors kDefaultAnchors{akLeft, akTop};

enum TControlStyleItem
{
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
    csNeedsBorderPaint,
    csParentBackground
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem
{
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,
    csCreating,
    csPaintCopy,
    csCustomPaint,
    csDestroyingHandle,
    csDocking
};
using TControlState = TSet<TControlStateItem>;

enum TMouseButton
{
    mbLeft,
    mbRight,
    mbMiddle
};

enum TBiDiMode
{
    bdLeftToRight,
    bdRightToLeft,
    bdRightToLeftNoAlign,
    bdRightToLeftReadingOnly
};

enum TDragMode
{
    dmManual,
    dmAutomatic
};

enum TDragState
{
    dsDragEnter,
    dsDragLeave,
    dsDragMove
};

enum TDragKind
{
    dkDrag,
    dkDock
};

enum TDockOrientation
{
    doNoOrient,
    doHorizontal,
    doVertical
};

// The border of a form or of a control that has one; controls use only the first two.
enum TFormBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
using TBorderStyle = TFormBorderStyle;

enum TScalingFlag
{
    sfLeft,
    sfTop,
    sfWidth,
    sfHeight,
    sfFont
};
using TScalingFlags = TSet<TScalingFlag>;

using TTabOrder = SmallInt;
using TCaption = AnsiString;

// Cursors by number: the standard shapes are negative; an application adds its own from 1 up.
using TCursor = SmallInt;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
inline constexpr TCursor crSize = crSizeAll;

// The cursor handle a cursor number shows. The standard shapes come from the window manager; the
// screen object installs a resolver that also knows the application's own cursors.
using TCursorResolver = HCURSOR (*)(TCursor cursor);
void SetCursorResolver(TCursorResolver resolver);
HCURSOR CursorHandleOf(TCursor cursor);

// What a hint window is about to show; CM_HINTSHOW lets the control change it.
struct THintInfo
{
    TControl* HintControl = nullptr;
    TClass HintWindowClass = nullptr;
    TPoint HintPos{};
    Integer HintMaxWidth = 0;
    Integer HintColor = 0;
    TRect CursorRect{};
    TPoint CursorPos{};
    Integer ReshowTimeout = 0;
    Integer HideTimeout = 0;
    AnsiString HintStr;
    void* HintData = nullptr;
};

// Events.
using TMouseEvent = TDelegate<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = TDelegate<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = TDelegate<void(TObject* sender, Word& key, TShiftState shift)>;
using TKeyPressEvent = TDelegate<void(TObject* sender, char& key)>;
using TMouseWheelEvent =
    TDelegate<void(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled)>;
using TMouseWheelUpDownEvent = TDelegate<void(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled)>;
using TContextPopupEvent = TDelegate<void(TObject* sender, TPoint mousePos, bool& handled)>;
using TDragOverEvent =
    TDelegate<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = TDelegate<void(TObject* sender, TObject* source, int x, int y)>;
using TStartDragEvent = TDelegate<void(TObject* sender, TDragObject*& dragObject)>;
using TEndDragEvent = TDelegate<void(TObject* sender, TObject* target, int x, int y)>;
using TStartDockEvent = TDelegate<void(TObject* sender, TDragDockObject*& dragObject)>;
// A dock site's answers while a control is dragged to dock: whether it takes the client, and
// the screen rectangle within which the pointer docks into it.
using TGetSiteInfoEvent = TDelegate<void(TObject* sender, TControl* dockClient, TRect& influenceRect,
                                         TPoint mousePos, bool& canDock)>;
using TDockOverEvent =
    TDelegate<void(TObject* sender, TDragDockObject* source, int x, int y, TDragState state, bool& accept)>;
using TDockDropEvent = TDelegate<void(TObject* sender, TDragDockObject* source, int x, int y)>;
using TUnDockEvent = TDelegate<void(TObject* sender, TControl* client, TWinControl* newTarget, bool& allow)>;
using TCanResizeEvent = TDelegate<void(TObject* sender, int& newWidth, int& newHeight, bool& resize)>;
using TConstrainedResizeEvent =
    TDelegate<void(TObject* sender, int& minWidth, int& minHeight, int& maxWidth, int& maxHeight)>;
using TAlignInsertBeforeEvent = TDelegate<bool(TWinControl* sender, TControl* c1, TControl* c2)>;

// Names of the enumerations for published properties, and of the standard cursors
// ("crHandPoint") for cursor properties.
extern const TEnumInfo AlignInfo;
extern const TEnumInfo AnchorKindInfo;
extern const TEnumInfo BiDiModeInfo;
extern const TEnumInfo DragModeInfo;
extern const TEnumInfo DragKindInfo;
extern const TEnumInfo BorderStyleInfo;
extern const TIdentMapInfo CursorIdentMap;
bool CursorToIdent(Integer cursor, AnsiString& ident);
bool IdentToCursor(std::string_view ident, Integer& cursor);

// The smallest and largest size a control may take; 0 means no limit.
class TSizeConstraints : public TPersistent
{
    DECLARE_CLASS(TSizeConstraints, TPersistent)

public:
    explicit TSizeConstraints(TControl* control = nullptr) : FControl(control) {}

    void Assign(TPersistent* source) override;

    Integer GetMaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(Integer value);
    Integer GetMaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(Integer value);
    Integer GetMinHeight() const { return FMinHeight; }
    void SetMinHeight(Integer value);
    Integer GetMinWidth() const { return FMinWidth; }
    void SetMinWidth(Integer value);
    TControl* Control() const { return FControl; }

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    TControl* FControl = nullptr;
    Integer FMaxHeight = 0;
    Integer FMaxWidth = 0;
    Integer FMinHeight = 0;
    Integer FMinWidth = 0;
};
