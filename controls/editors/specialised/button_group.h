#pragma once

#include "controls/editors/specialised/group_box.h"
#include "platform/classes/collection.h"

#include <vector>

class TcxCustomButtonGroupProperties;

// --- Layout arithmetic ---------------------------------------------------------------------------

// Columns of a button group holding count items in at most `columns` columns, balanced so that no
// column is left empty: 4 items in 3 columns take 2 columns of 2.
int BalancedButtonGroupColumns(int columns, int count);
// Columns without balancing: min(columns, count), at least 1 (4 items in 3 columns leave the third
// empty).
int PlainButtonGroupColumns(int columns, int count);
// Rows: ceil(count / columns); items fill a column top to bottom, then the next.
int ButtonGroupRows(int columns, int count);

// What a kind of button asks of the cells: a left offset inside the cell, a correction of the width
// shared out, and a gap between columns.
struct TcxButtonGroupMetrics
{
    int LeftOffset = 0;
    int WidthCorrection = 0;
    int ColumnGap = 0;
};

// The cell of item index in the area inside the frame: columns share the width, rows the height,
// the height's remainder split with the smaller half above.
TRect ButtonGroupCellRect(const TRect& area, int count, int columns, int index, const TcxButtonGroupMetrics& metrics);

// The text flags of a button's caption: left, vertically centred, accelerators shown, on one line
// or word-wrapped and not clipped.
unsigned ButtonGroupTextFlags(bool wordWrap);

// Where a host paints a button's glyph and caption: the glyph at the cell's left edge, centred
// across it, and one pixel further right in a paint copy that is not native; the caption beside it,
// inset 3 (native) or 5 pixels, and one pixel higher in a paint copy.
TRect ButtonGroupGlyphRect(const TRect& cell, TSize glyphSize, bool paintCopy, bool native);
TRect ButtonGroupCaptionRect(const TRect& cell, const TRect& glyph, bool paintCopy, bool native);

// --- Items ---------------------------------------------------------------------------------------

class TcxButtonGroupItem : public TCollectionItem
{
    DECLARE_CLASS(TcxButtonGroupItem, TCollectionItem)

public:
    explicit TcxButtonGroupItem(TCollection* collection);
    void Assign(TPersistent* source) override;

    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    Integer GetTag() const { return FTag; }
    void SetTag(Integer value) { FTag = value; }

private:
    friend struct ClassDescription<TcxButtonGroupItem>;
    bool IsTagStored() const { return FTag != 0; }

    AnsiString FCaption;
    bool FEnabled = true;
    Integer FTag = 0;
};

enum TcxButtonGroupChangeKind : Byte
{
    bgckAdded,
    bgckDeleted,
    bgckChanged
};

// The items of a button group, owned by its properties. Each change of one item reaches the
// properties with the item's index and what happened to it, so that the group adds, frees or
// updates exactly that item's button.
class TcxButtonGroupItems : public TOwnedCollection
{
    DECLARE_CLASS(TcxButtonGroupItems, TOwnedCollection)

public:
    TcxButtonGroupItems(TcxCustomButtonGroupProperties* owner, TClass itemClass);

    TcxButtonGroupItem* GetItem(Integer index) const { return static_cast<TcxButtonGroupItem*>(Items(index)); }

    // Valid while IsNotifying: the change being reported.
    Integer GetChangedItemIndex() const { return FChangedItemIndex; }
    TcxButtonGroupChangeKind GetChangeKind() const { return FChangeKind; }
    bool IsNotifying() const { return FIsNotifying; }

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override;
    void Update(TCollectionItem* item) override;

private:
    TcxCustomButtonGroupProperties* FProperties; // link; the properties own the collection
    Integer FChangedItemIndex = -1;
    TcxButtonGroupChangeKind FChangeKind = bgckChanged;
    bool FHasPending = false;
    bool FIsNotifying = false;
};

// --- Settings ------------------------------------------------------------------------------------

class TcxCustomButtonGroupProperties : public TcxCustomGroupBoxProperties
{
    DECLARE_CLASS(TcxCustomButtonGroupProperties, TcxCustomGroupBoxProperties)

public:
    explicit TcxCustomButtonGroupProperties(TPersistent* owner);
    ~TcxCustomButtonGroupProperties() override;
    void Assign(TPersistent* source) override;

    Integer GetColumns() const { return FColumns; }
    void SetColumns(Integer value);
    TcxButtonGroupItems* GetItems() const { return FItems.get(); }
    void SetItems(TcxButtonGroupItems* value) { FItems->Assign(value); }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    TcxEditSpecialFeatures GetSpecialFeatures() const override;
    TcxEditSupportedOperations GetSupportedOperations() const override;
    std::unique_ptr<TcxCustomEditProperties> CreateSampleProperties() const override;
    // Columns the items take; balanced here, a kind may leave columns empty.
    virtual int GetColumnCount() const;

protected:
    // itemClass: the class of the items a kind keeps.
    TcxCustomButtonGroupProperties(TPersistent* owner, TClass itemClass);

private:
    Integer FColumns = 1;
    std::unique_ptr<TcxButtonGroupItems> FItems;
    bool FWordWrap = false;
};

// --- View ----------------------------------------------------------------------------------------

// What decides the state a group button is painted in by a host (in place, or in a copy).
struct TcxButtonGroupStateInput
{
    bool Enabled = true;
    bool Designing = false;
    bool IsUnderMouse = false;
    bool IsHostPressed = false;  // the host's pressed button is this one
    bool IsLeftPress = false;    // the event calculated for is the left button going down
    bool WasPressed = false;     // the button was shown pressed before this calculation
    TShiftState Shift;
};
// Disabled; the host's pressed button pressed; under the mouse hot with no mouse button or
// shift key down, pressed while the left button (alone) is held after pressing it here;
// otherwise normal.
TcxButtonState ButtonGroupButtonState(const TcxButtonGroupStateInput& input);

// One button of a group as a host paints it without child windows.
struct TcxButtonGroupButtonInfo
{
    TRect Bounds;
    AnsiString Caption;
    int Column = 0;
    int Row = 0;
    bool Enabled = true;
    TcxButtonState State = cxbsNormal;
};

class TcxButtonGroupViewInfo : public TcxGroupBoxViewInfo
{
    DECLARE_CLASS(TcxButtonGroupViewInfo, TcxGroupBoxViewInfo)

public:
    void Assign(const TcxContainerViewInfo& source) override;
    void PaintOn(TcxCanvas* canvas) override;

    virtual void DrawGroupButton(TcxCanvas* canvas, int index);
    virtual void DrawButtonImage(TcxCanvas*, int, const TRect&) {}
    virtual void DrawButtonCaption(TcxCanvas* canvas, int index, const TRect& glyphRect);

    std::vector<TcxButtonGroupButtonInfo> GroupButtons;
    TSize GlyphSize;
    unsigned TextFlags = 0;
    TcxLookAndFeelKind ButtonKind = lfStandard;
};

class TcxButtonGroupViewData : public TcxGroupBoxViewData
{
    DECLARE_CLASS(TcxButtonGroupViewData, TcxGroupBoxViewData)

public:
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;

    virtual TcxButtonGroupMetrics GetButtonMetrics() const { return {}; }
    virtual TSize GetGlyphSize() const { return {}; }
    unsigned GetDrawTextFlags() const;
    TcxLookAndFeelKind ButtonKind() const;

protected:
    TcxCustomButtonGroupProperties* ButtonProperties() const;
};

// --- The control ---------------------------------------------------------------------------------

// A group box whose value is chosen with child buttons, one per item, laid out in columns. The
// kind of button comes from the descendant (CreateButton).
class TcxCustomButtonGroup : public TcxCustomGroupBox
{
    DECLARE_CLASS(TcxCustomButtonGroup, TcxCustomGroupBox)

public:
    ~TcxCustomButtonGroup() override;

    TcxCustomButtonGroupProperties* GetButtonGroupProperties() const;
    TcxCustomButtonGroupProperties* GetActiveButtonGroupProperties();
    int ButtonCount() const { return int(FButtons.size()); }
    TWinControl* GetButton(int index) const { return FButtons[std::size_t(index)]; }
    int IndexOfButton(const TWinControl* button) const;
    // The child button with the focus, or -1.
    int FocusedButtonIndex() const;

    // The group or one of its buttons has the focus.
    bool IsGroupFocused();
    // The group has the focus while one of its buttons has.
    bool IsFocused() override;
    void PropertiesChanged(TObject* sender) override;
    // A host's click in place: the group activates and the button under the point is pressed.
    void ActivateByMouse(TShiftState shift, Integer x, Integer y, TcxCustomEditData*& editData) override;
    // A DC of one of the buttons: what paints there is a button, not the group's picture of it.
    bool IsChildControlDC(HDC dc) override;
    void GetTabOrderList(TWinControlList& list) override;

protected:
    TcxCustomButtonGroup(TComponent* owner, const TcxCustomEditKind& kind);

    virtual TWinControl* CreateButton() = 0;
    virtual void InitializeButton(TWinControl* button);
    virtual void ArrangeButtons();
    virtual void UpdateButtonsStyle();
    virtual void UpdateButtons();
    void SetButtonCount(int count);

    void DoEditKeyDown(Word& key, TShiftState shift) override;
    void StyleChanged(TObject* sender) override;
    void Loaded() override;
    void CreateHandle() override;
    void Resize() override;
    void WndProc(TMessage& message) override;
    // The buttons are the group's own: only the accelerator walks into them as children.
    bool UsesStandardChildHandling() override { return IsSelectingFirst(); }

    // The cells of the buttons as the layout places them, in the control's client coordinates.
    std::vector<TRect> ButtonCells();

    TWinControl* ButtonAt(TPoint p) const;
    // In place, the host the group lies on is no stop of its own among the buttons.
    void LeaveHostOutOfTabOrder(TWinControlList& list);

private:
    void FreeButton(int index);
    void ForwardButtonEvents(TWinControl* button);

    std::vector<TWinControl*> FButtons; // owned
};
