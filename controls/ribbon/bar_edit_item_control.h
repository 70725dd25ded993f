#pragma once

#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_view_info.h"

#include <memory>
#include <vector>

class TcxCustomBarEditItem;
class TcxCustomEditStyle;
class TcxEditStyle;
class TcxInplaceEditList;
class TCustomForm;
class TFont;

// One link of an editor-hosting item on one bar window. Idle, it paints the editor's look and the
// item's value itself through a view data and view info of the editor library, with no window.
// Editing, it borrows the one editor of the settings' kind from a process-wide cache, puts it in a
// borderless form over the editor part, forwards its keys and events to the bar, and takes the
// value back into the item when editing ends.
class TcxBarEditItemControl : public TdxBarCustomEditControl
{
    DECLARE_CLASS(TcxBarEditItemControl, TdxBarCustomEditControl)

public:
    explicit TcxBarEditItemControl(TdxBarItemLink* link) : TdxBarCustomEditControl(link) {}
    ~TcxBarEditItemControl() override;

    TcxCustomBarEditItem* GetEditItem() const;
    // The hosted editor: set only while editing.
    TcxCustomEdit* GetEditor() const { return FEdit; }
    // The cached look of the idle editor (re-made when the settings' view class changes).
    TcxCustomEditViewInfo* GetViewInfo();
    // Buttons and frame plus the content's minimum.
    TSize CalcEditorSize();
    // The width of the bar's own drop-down button; 0 without a bar-style drop-down.
    int GetDropDownButtonWidth();
    // The shared edit style prepared for this control's colours, font and paint style.
    TcxCustomEditStyle* GetEditStyle();
    // The editor part less the painter's edit border: where the editor sits.
    TRect GetEditContentRect();
    // The button state the painter draws for an editor button state.
    int GetBarButtonState(TcxEditButtonState state);
    // Whether a window is the control's: the base ones, the hosted editor or one of its windows
    // (an open popup).
    bool HasWindow(HWND wnd) override;

    // --- Overrides -------------------------------------------------------------------------------
    void ShowHostedWindow(bool show) override;
    void CalcDrawParams(bool full) override;
    void CalcParts() override;
    bool CanFocusEditor() override;
    bool CanSelect() override;
    // Leaves editing without letting another window of an inactive application activate.
    void ControlInactivate(bool immediate) override;
    void MouseMoveAt(const TPoint& p) override;
    void HotPartChanged() override;
    bool WantsKey(Word key) override;
    void KeyDown(Word& key) override;
    TdxBarItemViewLevels GetPossibleViewLevels() override;
    int GetPartCount() override;
    int GetHeight() override;
    int GetWidth() override;
    void DoPaint(const TRect& r, int paintType) override;
    bool IsDroppedDown() override;
    void HookEditWindow() override {}
    void ActivateAtCursor(bool byMouse) override;
    HWND GetEditHandle() override;
    void EndEdit(bool accept) override;
    void ResetEditText() override;
    void ShowEditWindow() override;
    void SaveEditText() override;
    void DrawEdit() override;
    void GetEditRect(TRect& r) override;
    int GetMinEditWidth() override;
    bool ShowsCaption() override;
    void RefreshEditParams() override;
    bool GetEditOptions() override;

private:
    // Whether a move over the control works out its editor's look for the pointer and repaints
    // what changed.
    bool FollowsPointerByLook();
    std::unique_ptr<TcxCustomEditViewData> CreateViewData();
    void InitViewDataParams(TcxCustomEditViewData* viewData);
    TcxEditContentParams EditorContentParams();
    void CalculateViewInfo(const TRect& r, const TPoint& mousePos, TcxCustomEditViewInfo* viewInfo,
                           bool isMouseEvent);
    // What the idle look is worked out from besides the pointer.
    struct LookInputs
    {
        TRect Bounds;
        unsigned ItemGeneration = 0;
        TcxCustomEditProperties* Properties = nullptr;
        TdxBarPainter* Painter = nullptr;
        HFONT Font = nullptr;
        int HotPart = 0;
        bool Enabled = false;
        bool Selected = false;
        bool Focused = false;
        bool Customizing = false;
        bool operator==(const LookInputs&) const = default;
    };
    LookInputs CurrentLookInputs(const TRect& bounds);
    struct Look;
    static bool LookFits(const Look& look, const LookInputs& inputs, const TPoint& p);
    // Whether the current look stands at p for these inputs.
    bool IsLookKeptAt(const LookInputs& inputs, const TPoint& p);
    // Makes current a look kept from before that a calculation with these inputs at p would give
    // again, and keeps the current one in its stead; answers the look replaced, or null when none
    // fits.
    TcxCustomEditViewInfo* BringBackLook(const LookInputs& inputs, const TPoint& p);
    // Keeps the current look before it is worked out again, in a view info of its own; answers
    // the look kept.
    TcxCustomEditViewInfo* KeepCurrentLook();
    // Whether the idle look follows the pointer (the painter shows the editor focused).
    bool SeesPointer();
    void AssignEditorProperties();
    void HookViewInfo(TcxCustomEditViewInfo* viewInfo);
    void UnhookViewInfo(TcxCustomEditViewInfo* viewInfo);
    void HookEditorEvents();
    void HookDropDownEvents();
    void RestoreEditorEvents();
    bool PostsPopupValueOnTab();
    void PopupWindowProc(TMessage& message);
    void ShowEditorInParentForm();
    void FocusFormOfActiveWindow();
    // The drawing hooks: the painter draws the parts of the editor that belong to the bar's look.
    void DrawBackgroundHook(TcxCustomEditViewInfo* sender, TcxCanvas* canvas, bool& handled);
    void DrawButtonHook(TcxCustomEditViewInfo* sender, TcxCanvas* canvas, int index, bool& handled);
    void DrawButtonBackgroundHook(TcxCustomEditViewInfo* sender, TcxCanvas* canvas, const TRect& r, int index,
                                  bool& handled);
    void DrawButtonBorderHook(TcxCustomEditViewInfo* sender, TcxCanvas* canvas, int index, TRect& backgroundRect,
                              TRect& contentRect, bool& handled);
    void GetButtonStateHook(TcxEditButtonViewInfo* button, TcxEditButtonState& state);
    // The origin of the canvas the editor paints on, in the bar window's client coordinates.
    TPoint CanvasOrigin(TcxCanvas* canvas);
    template <typename Draw>
    void DrawWithBarPainter(TcxCanvas* canvas, Draw draw);
    HBRUSH SolidBrush(TColor color);

    TcxCustomEdit* FEdit = nullptr;  // borrowed from the cache while editing
    // A view info with the view data of its last calculation, what it was made from and the
    // pointer it was given: a move that changes none of them leaves the look as it is. A look
    // without a view data (a kind whose calculation reads the pointer in its own ways, or none
    // made yet) never fits.
    struct Look
    {
        std::unique_ptr<TcxCustomEditViewInfo> ViewInfo;
        std::unique_ptr<TcxCustomEditViewData> ViewData;
        LookInputs Inputs;
        TPoint Pointer{-1, -1};
        bool PointerSeen = false;
    };
    Look FLook;
    // Looks worked out before, the latest first: the pointer going back and forth over a bar
    // turns an item between its idle and hot looks, and each is brought back instead of worked
    // out again. The pointer crossing an item passes six (idle; entered, before and after the
    // item is selected; over its parts; left, before it is unselected), all kept.
    std::vector<Look> FKeptLooks;
    char FActivationKey = 0;
    bool FActivating = false;
    HBRUSH FSolidBrush = nullptr;  // owned; re-made when the colour changes
    std::unique_ptr<TFont> FEditFont;  // the bar's edit font, handed to the shared style
    TColor FSolidBrushColor = clNone;

    // The editor's handlers the control replaces while it edits.
    struct SavedEvents
    {
        TNotifyEvent Change;
        TcxEditClosePopupEvent ClosePopup;
        TcxEditValidateEvent Validate;
        TNotifyEvent FocusChanged;
        TKeyEvent KeyDown;
        TKeyPressEvent KeyPress;
        TKeyEvent KeyUp;
        TMouseMoveEvent MouseMove;
        TNotifyEvent PostValue;
        // Drop-down editors only.
        TKeyEvent PopupKeyDown;
        TNotifyEvent InitPopup;
        TcxEditPopupBorderDrawEvent PopupBorder;
        TWndMethod PopupWindowProc;
    } FSaved;
    bool FHooked = false;
};

// An editor-hosting item on a vertical bar: no editor there, but a button of its caption (and
// glyph) whose click runs the item's click, which opens the value dialog. Items whose settings
// cannot edit in place are never clicked or selected.
class TcxBarEditItemVerticalButtonControl : public TdxBarButtonControl
{
    DECLARE_CLASS(TcxBarEditItemVerticalButtonControl, TdxBarButtonControl)

public:
    explicit TcxBarEditItemVerticalButtonControl(TdxBarItemLink* link) : TdxBarButtonControl(link) {}

    TcxCustomBarEditItem* GetEditItem() const;
    bool CanClicked() override;
    bool CanSelect() override;
    TdxBarPaintStyle GetPaintStyle() override;

private:
    bool CanEdit() const;
};

// The in-place editor cache the bar edit items share (made on first use).
TcxInplaceEditList* BarEditItemEditorCache();
// The borderless form that holds the editor while an item edits (made on first use).
TCustomForm* BarEditItemEditorParentForm();
// The stand-in that makes the editor the focused control of the form the user works in.
TWinControl* BarEditItemFakeWinControl();
// Frees the cache, the parent form and the shared style: the shut-down of the edit item's unit.
void FreeBarEditItemControlObjects();
