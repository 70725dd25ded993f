#pragma once

#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_styles.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

class TdxBarWindowItem;
class TdxBarEdit;
class TCustomdxBarCombo;
class TdxBarCustomCombo;

// What the edit-like kinds add to the draw parameters: the editing state, the edit options (set
// by a hosted editor drawn transparently: outside menus its frame then encloses the whole item),
// and for spin edits the arrow size (width 2A - 1, height A) and the pressed spin part (0 none,
// 1 upper, 2 lower).
class TdxBarEditLikeControlDrawParams : public TdxBarItemControlDrawParams
{
public:
    using TdxBarItemControlDrawParams::TdxBarItemControlDrawParams;
    bool Focused = false;
    bool EditOptions = false;
    TSize SpinArrowSize{};
    int PressedSpinPart = 0;
    bool EllipsisPressed = false;
};

// The state a progress bar is drawn from.
class TdxBarProgressControlDrawParams : public TdxBarStaticLikeControlDrawParams
{
public:
    using TdxBarStaticLikeControlDrawParams::TdxBarStaticLikeControlDrawParams;
    bool Smooth = false;
    int Position = 0;
    int Min = 0;
    int Max = 100;
};

// The part indexes of edit-like controls.
inline constexpr int kEditPartBox = 0;
inline constexpr int kEditPartGlyph = 1;
inline constexpr int kEditPartCaption = 2;
inline constexpr int kEditPartButton = 3;  // the combo button, or the upper spin button
inline constexpr int kEditPartExtra = 4;   // the ellipsis button, or the lower spin button

// The content of an edit-like rectangle: r less the painter's edit border.
void GetEditContentRect(TdxBarPainter* painter, const TRect& r, TRect& content);
// The content offsets of a hosted editor: the painter's button borders with their top and bottom
// replaced by the button offsets, and the height the borders add beyond those offsets.
void CalcEditContentHeight(TdxBarPainter* painter, TRect& offsets, int& height);

// The keyboard hook of the bar manager, as an in-place editor hands it Alt and F10 (code, key,
// key data; answers nonzero when it consumed the key). The hooks set it; until then the keys pass.
using TdxBarEditorKeyboardHook = LRESULT (*)(int code, WPARAM key, LPARAM keyData);

// The general in-place window control: it subclasses a child window of its bar window, routes the
// child's keys, focus and mouse messages, and commits or discards the text. The child window is
// hidden except while editing; the control is painted by the painter meanwhile.
class TdxBarWinControl : public TdxBarItemControl
{
    DECLARE_CLASS(TdxBarWinControl, TdxBarItemControl)

public:
    explicit TdxBarWinControl(TdxBarItemLink* link) : TdxBarItemControl(link) {}
    ~TdxBarWinControl() override;

    // --- Virtual operations, in slot order ---------------------------------------------------
    virtual void HookEditWindow();
    virtual void UnhookEditWindow(bool destroyWindow);
    virtual void ActivateAtCursor(bool byMouse);
    virtual HWND GetEditHandle() = 0;
    virtual void GetEditText(AnsiString& text);
    virtual void EndEdit(bool accept) = 0;
    virtual void ResetEditText();
    virtual void SetFocused(bool value);
    virtual void SetEditText(const AnsiString& text);
    virtual void ShowEditWindow() = 0;
    virtual void SaveEditText();
    virtual void EditKeyDown(Word& key, TShiftState shift);
    virtual void EditKeyUp(Word& key);
    virtual void EditWndProc(TMessage& message);
    virtual void FocusLost() {}
    // Told when the control leaves activation or a combo of it closes its drop-down; in-place
    // editors have nothing to close (kinds with a running press, such as a spin's repeat, end it).
    virtual void CloseUp() {}
    virtual void MouseButtonDown(TMouseButton button, TShiftState shift, int x, int y);

    // --- Overrides of the item control ------------------------------------------------------
    bool CanClicked() override;
    bool CanSelectNonEdit() override { return false; }
    bool CanSelect() override;
    bool CanFocusEditor() override;
    // Another manager may close the editing bar only when it is the MDI main form's and this
    // control sits, not active, on an MDI child.
    bool CanBeDestroyed(TdxBarManager* manager) override;
    bool HasWindow(HWND wnd) override;
    bool HasInPlaceWindow() override { return true; }
    void ControlInactivate(bool immediate) override;
    void EnabledChanged() override;
    void DoMouseDown(bool byMouse, TShiftState shift) override;
    void DoMouseUp(bool byMouse) override;
    void ControlClick(bool byMouse) override;

    // --- Public operations --------------------------------------------------------------------
    AnsiString EditText();
    bool GetFocused() const { return FFocused; }
    TdxBarWindowItem* GetWindowItem() const;
    // Maps a point of the editor window's client area into the bar window's.
    void EditPointToBar(const TPoint& p, TPoint& result);
    const TRect& GetEditWindowRect() const { return FWindowRect; }
    // The dynamic key handlers the editor window procedure calls (key cleared = consumed).
    void KeyDownHandler(Word& key, TShiftState shift);
    void KeyUpHandler(Word& key, TShiftState shift);
    void KeyPressHandler(char& key);
    void ApplyAndClose();
    void ApplyAndTab();
    void ExitToBar();

    // Set by the hooks; see TdxBarEditorKeyboardHook.
    static inline TdxBarEditorKeyboardHook KeyboardHook = nullptr;
    // Set by the hooks: the manager-wide mark of an Alt released inside an editor.
    static inline bool AltReleased = false;

protected:
    // The bar window is being destroyed (or is gone): nothing is drawn or focused any more.
    bool IsBarGoing() const;
    // Sets the editor's text with the text-update flag up (no OnCurChange).
    void PutTextQuietly(const AnsiString& text);
    bool IsEditorVisible();

    bool FFocused = false;
    bool FTextUpdating = false;
    int FKeyDownCount = 0;
    HWND FPrevFocusedWnd = nullptr;
    TRect FWindowRect{};

private:
    LRESULT StubProcedure(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    WNDPROC FStub = nullptr;  // owned: freed when unhooked
    WNDPROC FPrevWndProc = nullptr;
    HWND FHookedWnd = nullptr;
};

// The edit layout: caption, glyph and editor parts, the border, the width sizing while customizing.
class TdxBarCustomEditControl : public TdxBarWinControl
{
    DECLARE_CLASS(TdxBarCustomEditControl, TdxBarWinControl)

public:
    explicit TdxBarCustomEditControl(TdxBarItemLink* link) : TdxBarWinControl(link) {}
    // The editor's style values (its item's StyleEdit); the defaults for another item.
    TdxBarItemStyleValues GetStyleEditValues() const;
    // A new editor style takes a new editor brush.
    void CalcColors() override;
    ~TdxBarCustomEditControl() override;

    // --- Virtual operations, in slot order ---------------------------------------------------
    virtual void AdjustEditWindowRect(TRect&) {}
    virtual void DrawEditFrame();
    virtual void DrawEdit() = 0;
    virtual void GetEditRect(TRect& r);
    virtual int GetMinEditWidth() = 0;
    virtual bool ShowsCaption();
    virtual void RefreshEditParams() = 0;
    virtual bool GetEditOptions() { return false; }
    virtual void GetEditBrush(HBRUSH& brush);
    // Whether the control shows an ellipsis button beside its editor (extra kinds that have one).
    virtual bool HasEllipsisButton() { return false; }
    // Draws the value as text in r on dc with the colours and font set up by the painter.
    virtual void DrawValueText(HDC dc, const TRect& r);
    // The text shown painted while not editing.
    virtual AnsiString GetDisplayText();

    // --- Overrides -----------------------------------------------------------------------------
    std::unique_ptr<TdxBarItemControlDrawParams> CreateDrawParams() override;
    void CalcDrawParams(bool full) override;
    void CalcBoundsDrawParams() override;
    void CalcParts() override;
    int GetPartCount() override { return 3; }
    TdxBarItemViewLevels GetPossibleViewLevels() override;
    unsigned char GetPaintParts() override;
    int GetControlAreaWidth() override;
    // On a horizontal bar the caption with the edit painter's caption margins round it, so that the
    // right-aligned caption starts inside its area instead of under the glyph before it.
    int GetCaptionAreaWidth() override;
    int GetDefaultWidth() override;
    int GetDefaultSmallHeight() override;
    int GetMinWidth() override;
    bool IsSelected() override;
    bool CanActivate() override;
    void DoPaint(const TRect& r, int paintType) override;

    // --- Public operations --------------------------------------------------------------------
    HFONT GetEditFont();
    int GetEditOffset();
    TdxBarEditLikeControlDrawParams* GetEditDrawParams() const;
    // Width sizing while customizing: within 7 pixels of either edge.
    bool IsResizeZone(const TPoint& p);
    void StartResizing(const TPoint& p);
    void Resizing(const TPoint& p);
    void EndResizing(bool accept);
    bool IsResizing() const { return FResizing; }
    int GetSizingWidth() const { return FSizingWidth; }

protected:
    // The editor brush in the given colour, made again only when the colour changes.
    HBRUSH SolidEditBrush(TColor color);

    HBRUSH FEditBrush = nullptr;  // owned, made on first use
    COLORREF FEditBrushColor = 0;
    int FSizingWidth = 0;
    bool FSizingFromLeft = false;
    bool FResizing = false;
    TRect FSizingFrame{};
    bool FSizingFrameShown = false;

private:
    TRect SizingRect(int width) const;
    void InvertSizingFrame(const TRect& r);
};

// The edit control: a system "EDIT" child window as its editor.
class TdxBarEditControl : public TdxBarCustomEditControl
{
    DECLARE_CLASS(TdxBarEditControl, TdxBarCustomEditControl)

public:
    explicit TdxBarEditControl(TdxBarItemLink* link) : TdxBarCustomEditControl(link) {}
    ~TdxBarEditControl() override;

    virtual bool ShowsEditText();

    // The editor window is made with the control (when its bar window has a handle; else when it
    // is first drawn or focused).
    void UpdateStyle() override;
    void HookEditWindow() override;
    HWND GetEditHandle() override { return FEditWnd; }
    void EndEdit(bool accept) override;
    void ShowEditWindow() override;
    void ActivateAtCursor(bool byMouse) override;
    void EditWndProc(TMessage& message) override;
    void DrawEdit() override;
    int GetMinEditWidth() override { return 20; }
    void RefreshEditParams() override;
    TdxBarEdit* GetEdit() const;
    // Colours the editor window as the painter colours the edit: its text and background colours
    // go on the editor's DC, and the answer is the brush the editor fills its background with.
    HBRUSH ColorEditor(HDC dc);

protected:
    HWND FEditWnd = nullptr;
};

// A combo: the drop-down button part and the drop-down window of its item.
class TCustomdxBarComboControl : public TdxBarEditControl
{
    DECLARE_CLASS(TCustomdxBarComboControl, TdxBarEditControl)

public:
    explicit TCustomdxBarComboControl(TdxBarItemLink* link) : TdxBarEditControl(link) {}
    ~TCustomdxBarComboControl() override;

    virtual void SetDroppedDown(bool value);

    TCustomdxBarCombo* GetCombo() const;
    bool GetDroppedDown() const { return FDroppedDown; }
    // Where a drop-down of the given size goes when it opens at the screen point (x, y) below this
    // control: there, or above the control when the work area has no room below, and moved left
    // to stay inside the work area.
    TRect DropDownBounds(int x, int y, TSize size);
    int GetPartCount() override { return 4; }
    void CalcParts() override;
    bool ShowsEditText() override;
    bool IsDroppedDown() override { return FDroppedDown; }
    bool HasWindow(HWND wnd) override;
    void ControlInactivate(bool immediate) override;
    void EnabledChanged() override;
    void EditKeyDown(Word& key, TShiftState shift) override;
    void EditKeyUp(Word& key) override;
    void EditWndProc(TMessage& message) override;
    void MouseButtonDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoMouseDown(bool byMouse, TShiftState shift) override;
    void DoMouseUp(bool byMouse) override;
    void DrawEdit() override;
    void ShowEditWindow() override;
    // The screen point the drop-down window hangs from.
    TPoint DropDownAnchor();
    // Whether a point of the bar window lies on the drop-down button (with ShowEditor off the
    // whole control counts).
    bool IsOnButton(const TPoint& p);

protected:
    bool FDroppedDownAtPress = false;
    bool FDroppedDown = false;
    bool FButtonPressed = false;
};

// The string combo: stepping through the item's strings.
class TdxBarComboControl : public TCustomdxBarComboControl
{
    DECLARE_CLASS(TdxBarComboControl, TCustomdxBarComboControl)

public:
    explicit TdxBarComboControl(TdxBarItemLink* link) : TCustomdxBarComboControl(link) {}

    TdxBarCustomCombo* GetStringCombo() const;
    int GetCurIndex() const { return FCurIndex; }
    void SetCurIndex(int value);
    // Shows an entry without committing it (the list's click).
    void Preview(int index) { SetCurIndex(index); }
    void ResetEditText() override;
    void SetFocused(bool value) override;
    void EditWndProc(TMessage& message) override;
    AnsiString GetDisplayText() override;
    // The shown entry goes through the combo's row drawing (its OnDrawItem handler when set, or a
    // kind's own drawing of pictures beside the strings); else it is written as text.
    void DrawValueText(HDC dc, const TRect& r) override;
    // Steps to the previous (-1) or next (+1) string; answers whether it moved.
    bool Step(int delta);

protected:
    // Draws the shown entry (the current index while editing, else ItemIndex) through the
    // combo's row drawing, in the bar's font on the colours the painter chose for the editor.
    void DrawShownEntry(HDC dc, const TRect& r);

private:
    int FCurIndex = -1;
};
