#pragma once

#include "platform/forms/control_canvas.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_item_strings.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/string_list.h"

#include <functional>
#include <memory>
#include <span>
#include <utility>

class TCustomListBox;

enum TListBoxStyle
{
    lbStandard,
    lbOwnerDrawFixed,
    lbOwnerDrawVariable
};

extern const TEnumInfo ListBoxStyleInfo;

// The owner-draw events of list and combo boxes: draw an item in rect on the control's canvas,
// or give the height of an item of a variable-height list.
using TDrawItemEvent = TDelegate<void(TWinControl* control, Integer index, TRect rect, TOwnerDrawState state)>;
using TMeasureItemEvent = TDelegate<void(TWinControl* control, Integer index, Integer& height)>;

// Answers a list's or combo box's draw request: lends its DC to canvas with the control's font
// and brush (highlight colours for a selected item), lets draw paint an item (an empty list's
// request only fills the rectangle), and adds the focus rectangle when the item has the focus.
void PaintOwnerDrawItem(TControlCanvas& canvas, TWinControl& control, const DRAWITEMSTRUCT& item,
                        const std::function<void(Integer, const TRect&, TOwnerDrawState)>& draw);

// Answers a list's or combo box's measure request: itemHeight, or what measure makes of it when
// measureEach (a variable-height list), never below 1.
void AnswerMeasureItem(TWMMeasureItem& message, Integer itemHeight, bool measureEach,
                       const std::function<void(Integer, Integer&)>& measure);

// Draws an item of a list or combo box: onDrawItem when it is set, else the item's text on the
// prepared canvas.
void DrawListItem(TWinControl* control, const TDrawItemEvent& onDrawItem, TCanvas& canvas, TStrings& items,
                  Integer index, const TRect& rect, TOwnerDrawState state);

// The state bits of a draw request as the class library's set (the bits are in the same order).
inline TOwnerDrawState OwnerDrawStateOf(UINT itemState)
{
    return TOwnerDrawState::FromMask(itemState & 0xFFFF);
}

// The items of a list box, kept by its LB_ messages (see TWindowItemStrings).
class TListBoxStrings : public TWindowItemStrings
{
public:
    explicit TListBoxStrings(TCustomListBox* listBox);
};

// A list of strings over the standard LISTBOX window: one, several or a range selected.
class TCustomListBox : public TWinControl
{
    DECLARE_CLASS(TCustomListBox, TWinControl)

public:
    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* value);
    Integer GetItemIndex();
    void SetItemIndex(Integer value);
    bool GetMultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    bool GetExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool value);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);
    bool GetSelected(Integer index);
    void SetSelected(Integer index, bool value);
    Integer GetSelCount();
    Integer GetTopIndex();
    void SetTopIndex(Integer value);
    Integer GetItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer value);
    Integer GetColumns() const { return FColumns; }
    void SetColumns(Integer value);
    bool GetIntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool value);
    // The distance between tab stops in dialog units (quarters of the average character width);
    // 0 shows tab characters as the font draws them.
    Integer GetTabWidth() const { return FTabWidth; }
    void SetTabWidth(Integer value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    void Clear() { FItems->Clear(); }
    // Adds text with object as the object of its item (the object is not owned).
    void AddItem(const AnsiString& text, TObject* object);
    // Adds the rows in order as AddItem adds each, with one message to the window for them all.
    void AddItems(std::span<const std::pair<AnsiString, TObject*>> rows);
    TListBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TListBoxStyle value);
    // The canvas the items are drawn on while OnDrawItem runs.
    TCanvas* GetCanvas() const { return FCanvas.get(); }
    // The item under a client point (-1 when none; with existsOnly false, the count below the
    // last item), and an item's rectangle.
    Integer ItemAtPos(const TPoint& pos, bool existsOnly);
    TRect ItemRect(Integer index);

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    friend class TListBoxStrings;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void CNCommand(TMessage& message);
    void CNDrawItem(TWMDrawItem& message);
    void CNMeasureItem(TWMMeasureItem& message);
    // Draws one item: OnDrawItem, or the item's text on the prepared canvas.
    virtual void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state);
    // The height of one item of a variable-height list: OnMeasureItem may change it.
    virtual void MeasureItem(Integer index, Integer& height);
    // Items kept while there is no window.
    TStringList FSaved;

private:
    std::unique_ptr<TListBoxStrings> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    TListBoxStyle FStyle = lbStandard;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    bool FSorted = false;
    Integer FItemHeight = 16;
    Integer FColumns = 0;
    bool FIntegralHeight = false;
    Integer FTabWidth = 0;
    TBorderStyle FBorderStyle = bsSingle;
    Integer FSavedIndex = -1;
};

class TListBox : public TCustomListBox
{
    DECLARE_CLASS(TListBox, TCustomListBox)

public:
    explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
};
