#pragma once

#include "platform/forms/control_canvas.h"
#include "platform/forms/std_item_strings.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/string_list.h"

#include <memory>

enum TComboBoxStyle
{
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,
    csOwnerDrawVariable
};

extern const TEnumInfo ComboBoxStyleInfo;

class TCustomComboBox;

// The items of a combo box, kept by its CB_ messages (see TWindowItemStrings).
class TComboBoxStrings : public TWindowItemStrings
{
public:
    explicit TComboBoxStrings(TCustomComboBox* comboBox);
};

// A selection field over the standard COMBOBOX window.
class TCustomComboBox : public TWinControl
{
    DECLARE_CLASS(TCustomComboBox, TWinControl)

public:
    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;

    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* value);
    // Adds text with object as the object of its item (the object is not owned).
    void AddItem(const AnsiString& text, TObject* object);
    Integer GetItemIndex();
    void SetItemIndex(Integer value);
    Integer GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer value) { FDropDownCount = value; }
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);
    bool GetDroppedDown();
    void SetDroppedDown(bool value);
    // The height of the items of an owner-drawn box (and of its selection field); a standard
    // box answers its window's.
    Integer GetItemHeight() const;
    void SetItemHeight(Integer value);
    // The canvas the items are drawn on while OnDrawItem runs.
    TCanvas* GetCanvas() const { return FCanvas.get(); }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    friend class TComboBoxStrings;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void Change();
    virtual void Select();
    void CNCommand(TMessage& message);
    void CNDrawItem(TWMDrawItem& message);
    void CNMeasureItem(TWMMeasureItem& message);
    // Draws one item (the selection field carries odComboBoxEdit): OnDrawItem, or the text.
    virtual void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state);
    virtual void MeasureItem(Integer index, Integer& height);
    // Sizes the open list to DropDownCount rows as it opens.
    void AdjustDropDown();
    bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
    TStringList FSaved;

private:
    std::unique_ptr<TComboBoxStrings> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    Integer FItemHeight = 16;
    TComboBoxStyle FStyle = csDropDown;
    Integer FDropDownCount = 8;
    bool FSorted = false;
    Integer FSavedIndex = -1;
};

class TComboBox : public TCustomComboBox
{
    DECLARE_CLASS(TComboBox, TCustomComboBox)

public:
    explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};
