#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <functional>

class TCustomdxBarControl;
class TcxObjectLink;

// What a drag does on release.
enum TdxBarDraggingState : unsigned char
{
    dsNoDrag = 0,
    dsRemove = 1,
    dsInPlace = 2,
    dsOntoCategory = 3,
    dsCopy = 4,
    dsMove = 5
};

// The customizing dialog's category list as a drag of a command sees it at design time: the list
// window, the category at a screen point (-1 for none) and the selection of a category. The
// dialog fills it while it is open; without it a command is never recategorized.
struct TdxBarDragCategoryList
{
    std::function<HWND()> Window;
    std::function<int(const TPoint& screen)> CategoryAt;
    std::function<void(int category)> SelectCategory;
};
TdxBarDragCategoryList& BarDragCategoryList();

// One customizing drag: a link moved, copied or taken off its bar, nudged in place to begin or end
// a group, or a command placed from the customizing dialog. It holds the mouse capture in its own
// message loop, draws the insertion I-beam with an inverting pen and carries out the drop.
class TdxBarDragInfo
{
public:
    explicit TdxBarDragInfo(TdxBarManager* manager);
    ~TdxBarDragInfo();
    TdxBarDragInfo(const TdxBarDragInfo&) = delete;
    TdxBarDragInfo& operator=(const TdxBarDragInfo&) = delete;

    // origin: the screen point where the press began (nil: the cursor now).
    void StartDrag(TdxBarItem* item, TdxBarItemLink* link, const TPoint* origin = nullptr);
    // Runs until the button is released (then Drop), Esc is pressed or the capture is lost.
    void DragLoop();
    void Drop();
    void EndDrag();

    bool CanDrop() const;
    bool IsCopy() const;
    bool IsNoOp() const;

    TdxBarManager* GetBarManager() const { return FManager; }
    TdxBarItem* GetDraggingItem() const { return FItem; }
    TdxBarItemLink* GetDraggingItemLink() const { return FLink; }
    TdxBarDraggingState GetDraggingState() const { return FState; }
    void SetDraggingState(TdxBarDraggingState value);
    HWND GetCaptureWnd() const { return FCaptureWnd; }
    // The auxiliary window of the caller's drag image; destroyed when the drag ends.
    HWND AuxiliaryWindow = nullptr;

    // --- The target under the cursor -------------------------------------------------------------
    // One mouse move of the loop, at a screen point.
    void MouseMoveTo(const TPoint& screen);
    // Finds the bar window and link under a screen point.
    void UpdateDragOver(const TPoint& screen);
    void SetDragOver(TCustomdxBarControl* window, TdxBarItemLink* link, bool vertical, bool firstHalf, bool inGap);
    TCustomdxBarControl* GetDragOverBarControl() const;
    TdxBarItemLink* GetDragOverItemLink() const { return FOverLink; }
    bool GetDragOverVertical() const { return FOverVertical; }
    bool GetDragOverFirstHalf() const { return FOverFirstHalf; }
    bool GetDragOverInGap() const { return FOverInGap; }
    // The cursor position relative to the dragged link's rectangle at the start and now.
    TPoint GetDragDownPoint() const { return FDownPoint; }
    void SetLastPoint(const TPoint& screen) { FLastPoint = screen; }

    // --- The insertion line ----------------------------------------------------------------------
    bool IsDragLineVisible() const { return FLineVisible; }
    const TRect& GetDragLineRect() const { return FLineRect; }
    bool GetDragLineVertical() const { return FLineVertical; }
    bool GetDragLineAtStart() const { return FLineAtStart; }
    TCustomdxBarControl* GetDragLineBarControl() const;
    void CalcDragLineRect();
    void ShowDragLine();
    void HideDragLine();
    // The I-beam: six lines drawn with R2_NOT, so that drawing it twice restores the pixels.
    static void DrawDragLine(HDC dc, const TRect& r, bool vertical, bool atStart);
    // The area one drawing of the I-beam touches.
    static TRect DragLineBounds(const TRect& r, bool vertical, bool atStart);

    // While locked the view is refreshed once, at the unlock.
    void BeginLock() { ++FLockCount; }
    void EndLock();
    // Cursor and insertion line after a change of state or target.
    void RefreshView();

private:
    void SetDragOverLink(TdxBarItemLink* link);
    // Over the sub-menu editor: the editor is activated, which opens its menu.
    void ActivateSubMenuEditorAt(const TPoint& screen);
    // A target whose owner cannot take the dragged item refuses the drop with a message.
    bool RefuseDrop(TdxBarItemLinks* links);
    // The state the current target and keys give: remove, copy, in place or move.
    // handled: False when the window under the drag refused the drop (a menu that scrolls).
    void UpdateDraggingState(bool handled = true);
    TPoint ClientPointOf(TCustomdxBarControl* window, const TPoint& screen) const;
    void RemoveDraggedLink();
    void DropInPlace();
    void DropOntoCategory();
    void InsertLink();

    TdxBarManager* FManager;
    TdxBarItem* FItem = nullptr;
    TdxBarItemLink* FLink = nullptr;
    TPoint FDownPoint{};
    TPoint FLastPoint{};
    TCursor FDefaultCursor = 0;
    HWND FCaptureWnd = nullptr;
    TdxBarDraggingState FState = dsNoDrag;
    int FLockCount = 0;
    bool FModified = false;
    bool FEscaped = false;
    int FSelectedCategory = -1;

    TcxObjectLink* FOverWindow = nullptr;  // owned link; Ref clears when the window goes
    TdxBarItemLink* FOverLink = nullptr;
    bool FOverVertical = false;
    bool FOverFirstHalf = false;
    bool FOverInGap = false;

    TcxObjectLink* FLineWindow = nullptr;  // owned link
    bool FLineVisible = false;
    TRect FLineRect{};
    bool FLineVertical = false;
    bool FLineAtStart = false;
};
