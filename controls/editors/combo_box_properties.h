#pragma once

#include "controls/editors/dropdown_edit_properties.h"
#include "platform/forms/menus.h"
#include "platform/rtl/delegate.h"

class TcxCanvas;
class TcxCustomComboBox;

// How a combo box takes text: free text completed from the items, text restricted to the items,
// or no typing at all (the items are picked).
enum TcxEditDropDownListStyle : Byte
{
    lsEditFixedList,
    lsEditList,
    lsFixedList
};

// Draws item index (or, in lsFixedList, the edit's text as that item). control is null when a
// painted cell without an editor draws.
using TcxEditDrawItemEvent = TDelegate<void(TcxCustomComboBox* control, TcxCanvas* canvas, Integer index,
                                            const TRect& rect, TOwnerDrawState state)>;
// Gives item index its own height.
using TcxEditMeasureItemEvent =
    TDelegate<void(TcxCustomComboBox* control, Integer index, TcxCanvas* canvas, Integer& height)>;

// The settings of the combo box kinds: the list style, the visible rows, the item height, owner
// drawing and measuring of the items and the double-click stepping.
class TcxCustomComboBoxProperties : public TcxCustomDropDownEditProperties
{
    DECLARE_CLASS(TcxCustomComboBoxProperties, TcxCustomDropDownEditProperties)

public:
    explicit TcxCustomComboBoxProperties(TPersistent* owner);

    void Assign(TPersistent* source) override;

    // --- Overrides of the drop-down settings -----------------------------------------------------
    TClass GetViewDataClass() const override;
    TClass GetViewInfoClass() const override;
    TClass GetEditControlClass() const override;
    Integer GetLookupListRowCount() override { return FDropDownRows; }
    TextEditingStyle GetEditingStyle() override;
    TClass GetLookupDataClass() override;
    bool PopupContainsLookupList() override { return true; }
    bool OpensPopupOnClick() const override { return FDropDownListStyle == lsFixedList; }
    TClass GetPopupWindowClass() const override;

    // --- Settings ----------------------------------------------------------------------------------
    TcxEditDropDownListStyle GetDropDownListStyle() const { return FDropDownListStyle; }
    void SetDropDownListStyle(TcxEditDropDownListStyle value);
    Integer GetDropDownRows() const { return FDropDownRows; }
    // A value below 1 is ignored.
    void SetDropDownRows(Integer value);
    // 0: the list's own text height.
    Integer GetItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer value);
    bool GetRevertable() const { return FRevertable; }
    void SetRevertable(bool value);

    // --- The published names of the drop-down settings ---------------------------------------------
    bool GetDropDownAutoWidth() const;
    // Stored without a change notice: the width is computed at each opening.
    void SetDropDownAutoWidth(bool value);
    bool GetDropDownSizeable() const;
    void SetDropDownSizeable(bool value);
    Integer GetDropDownWidth() const;
    void SetDropDownWidth(Integer value);
    TStrings* GetItems() const { return GetLookupItems(); }
    void SetItems(TStrings* value) { SetLookupItems(value); }
    bool GetSorted() const { return GetLookupItemsSorted(); }
    void SetSorted(bool value) { SetLookupItemsSorted(value); }

    TcxEditDrawItemEvent OnDrawItem;
    TcxEditMeasureItemEvent OnMeasureItem;

private:
    friend struct ClassDescription<TcxCustomComboBoxProperties>;

    TcxEditDropDownListStyle FDropDownListStyle = lsEditList;
    Integer FDropDownRows = 8;
    Integer FItemHeight = 0;
    bool FRevertable = false;
};

// The published settings of the combo box; also those of its repository item.
class TcxComboBoxProperties : public TcxCustomComboBoxProperties
{
    DECLARE_CLASS(TcxComboBoxProperties, TcxCustomComboBoxProperties)

public:
    using TcxCustomComboBoxProperties::TcxCustomComboBoxProperties;
};

extern const TEnumInfo EditDropDownListStyleInfo;
