#pragma once

#include "controls/foundation/container.h"
#include "controls/foundation/inner_list_box.h"
#include "platform/rtl/delegate.h"

#include <functional>

class TcxCanvas;
class TcxDataBinding;
class TcxListBox;

using TcxListBoxDrawItemEvent =
    TDelegate<void(TcxListBox* control, TcxCanvas* canvas, Integer index, const TRect& rect, TOwnerDrawState state)>;
using TcxListBoxMeasureItemEvent = TDelegate<void(TcxListBox* control, Integer index, Integer& height)>;

// What snapping a list box to whole items needs.
struct TcxListBoxHeightParams
{
    TRect Margins;            // the container's border margins
    Integer Width = 0;        // the control's width
    Integer VScrollWidth = 0; // the system's scroll-bar sizes
    Integer HScrollHeight = 0;
    Integer ScrollWidth = 0;  // the list's horizontal extent; 0 for none
    Integer Count = 0;
    std::function<Integer(Integer index)> ItemHeight;
};

// The height nearest to requested, not above it, that shows whole items (at least one), counting
// the margins and, where the items need it, the horizontal scroll bar.
Integer SnapListBoxHeight(Integer requested, const TcxListBoxHeightParams& params);

// The borderless list inside a TcxListBox.
class TcxInnerListBox : public TcxCustomInnerListBox
{
    DECLARE_CLASS(TcxInnerListBox, TcxCustomInnerListBox)

public:
    explicit TcxInnerListBox(TComponent* owner);
    void SetListBox(TcxListBox* value) { FListBox = value; }
    TcxListBox* GetListBox() const { return FListBox; }

    bool CanFocus() override;
    void Click() override;

protected:
    void CreateWindowHandle(const TCreateParams& params) override;
    void DestroyWnd() override;
    void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
    void WndProc(TMessage& message) override;

private:
    TcxListBox* FListBox = nullptr; // link; the list box owns this control
    // The horizontal extent lives in the window: kept here while the window is made anew (a
    // change of style, sorting or columns), so that ScrollWidth is not lost.
    Integer FSavedHorizontalExtent = 0;
};

// A list of strings in a style-painted container: the published list settings forward to the
// inner list, owner drawing hands a TcxCanvas to the handler, the height can snap to whole items,
// and a read-only flag keeps the user from changing the selection.
class TcxListBox : public TcxContainer
{
    DECLARE_CLASS(TcxListBox, TcxContainer)

public:
    explicit TcxListBox(TComponent* owner);
    ~TcxListBox() override;

    TcxInnerListBox* GetInnerListBox() const { return FInnerListBox; }
    TcxDataBinding* GetDataBinding() const { return FDataBinding.get(); }

    bool GetAutoComplete() const { return FInnerListBox->GetAutoComplete(); }
    void SetAutoComplete(bool value) { FInnerListBox->SetAutoComplete(value); }
    Cardinal GetAutoCompleteDelay() const { return FInnerListBox->GetAutoCompleteDelay(); }
    void SetAutoCompleteDelay(Cardinal value) { FInnerListBox->SetAutoCompleteDelay(value); }
    Integer GetColumns() const { return FInnerListBox->GetColumns(); }
    void SetColumns(Integer value);
    bool GetExtendedSelect() const { return FInnerListBox->GetExtendedSelect(); }
    void SetExtendedSelect(bool value) { FInnerListBox->SetExtendedSelect(value); }
    bool GetIntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool value);
    Integer GetItemHeight() const { return FInnerListBox->GetItemHeight(); }
    void SetItemHeight(Integer value) { FInnerListBox->SetItemHeight(value); }
    TStrings* GetItems() const { return FInnerListBox->GetItems(); }
    // Assigns the strings, then selects the item equal to the bound value.
    void SetItems(TStrings* value);
    TListBoxStyle GetListStyle() const { return FInnerListBox->GetStyle(); }
    void SetListStyle(TListBoxStyle value) { FInnerListBox->SetStyle(value); }
    bool GetMultiSelect() const { return FInnerListBox->GetMultiSelect(); }
    void SetMultiSelect(bool value) { FInnerListBox->SetMultiSelect(value); }
    bool GetReadOnly() const;
    void SetReadOnly(bool value);
    Integer GetScrollWidth() const { return FInnerListBox->GetHorizontalExtent(); }
    void SetScrollWidth(Integer value) { FInnerListBox->SetHorizontalExtent(value); }
    bool GetSorted() const { return FInnerListBox->GetSorted(); }
    void SetSorted(bool value) { FInnerListBox->SetSorted(value); }
    Integer GetTabWidth() const { return FInnerListBox->GetTabWidth(); }
    void SetTabWidth(Integer value) { FInnerListBox->SetTabWidth(value); }

    Integer GetCount() const { return GetItems()->Count(); }
    Integer GetItemIndex() const { return FInnerListBox->GetItemIndex(); }
    void SetItemIndex(Integer value) { FInnerListBox->SetItemIndex(value); }
    void AddItem(const AnsiString& text, TObject* object) { FInnerListBox->AddItem(text, object); }
    void Clear() { FInnerListBox->Clear(); }

    TcxListBoxDrawItemEvent GetOnDrawItem() const { return FOnDrawItem; }
    void SetOnDrawItem(TcxListBoxDrawItemEvent value) { FOnDrawItem = std::move(value); }
    TcxListBoxMeasureItemEvent GetOnMeasureItem() const { return FOnMeasureItem; }
    void SetOnMeasureItem(TcxListBoxMeasureItemEvent value);

    // OnDrawItem with the inner list's canvas; false when there is no handler.
    virtual bool DoDrawItem(Integer index, const TRect& rect, TOwnerDrawState state);
    // The height a request becomes under IntegralHeight.
    Integer SnapHeight(Integer requested);

protected:
    // The inner list's two painted scroll bars are part of the control.
    bool IsInternalControl(TControl* control) override;
    bool CanResize(Integer& newWidth, Integer& newHeight) override;
    void WndProc(TMessage& message) override;
    void AdjustInnerControl() override;
    void DoExit() override;
    void FontChanged() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;

private:
    friend struct ClassDescription<TcxListBox>;
    void DataChange(TObject* sender, TObject* argument);
    void UpdateData(TObject* sender, TObject* argument);
    bool IntegralHeightApplies() const;
    Integer ItemHeightAt(Integer index);

    TcxInnerListBox* FInnerListBox = nullptr; // owned as a component
    std::unique_ptr<TcxDataBinding> FDataBinding;
    bool FIntegralHeight = false;
    bool FIsExiting = false;
    TcxListBoxDrawItemEvent FOnDrawItem;
    TcxListBoxMeasureItemEvent FOnMeasureItem;
};
