// The list box container: forwarding to the inner list, owner drawing with a TcxCanvas, the
// integral height with margins and scroll bars, and the read-only guard.
#include "controls/editors/specialised/list_box.h"

#include "controls/editors/data_binding.h"
#include "controls/editors/edit_published.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/control_scroll_bar.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_published.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/std_list_box.h"
#include "platform/rtl/string_list.h"
#include "platform/user/list_box_control.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <limits>

// Snaps a list box's height to whole rows and runs a container around an inner list window. The
// height arithmetic needs no control: SnapHeight fills in the parameters, and CanResize and
// AdjustInnerControl apply the result. The inner list asks its owner, through FListBox, about
// focus, read-only state and drawing, while settings and list messages sent to the container are
// passed inward. The selection travels through the data binding: DataChange turns the stored value
// into an item index, UpdateData writes the selected text back, and DoExit asks for that write.
Integer SnapListBoxHeight(Integer requested, const TcxListBoxHeightParams& params)
{
    // Sums in 64 bits: a stored height or item height may be near the largest integer.
    const Int64 threshold = params.ScrollWidth > 0 ? Int64(params.ScrollWidth) + 4 : 0;
    // While some rows stay hidden the vertical bar takes width, which can in turn call for the
    // horizontal one. With width 121, side margins of 2 each, a vertical bar of 17 and ScrollWidth
    // 100, 100 is left against a threshold of 104, so the horizontal bar's height is added; once
    // all rows show, 117 is left and it is not.
    const auto candidateFor = [&](Integer items, Int64 total) {
        const Int64 available = Int64(params.Width) - params.Margins.Left - params.Margins.Right -
                                (items < params.Count ? params.VScrollWidth : 0);
        return total + (available < threshold ? params.HScrollHeight : 0);
    };
    const auto fit = [](Int64 height) {
        return Integer(std::min<Int64>(height, std::numeric_limits<Integer>::max()));
    };
    Int64 total = Int64(params.Margins.Top) + params.Margins.Bottom;
    Int64 previous = -1;
    for (Integer i = 0;; ++i) {
        // An item of no height would never reach the request.
        const Int64 height = std::max<Integer>(params.ItemHeight(i), 1);
        if (i >= params.Count) {
            // Past the list's items every row has this one height: the last whole row below the
            // request is counted, not walked to, however tall the request.
            const Int64 base = candidateFor(i + 1, total);
            // previous is still negative here only for an empty list, which then gets the height
            // of one row.
            if (base + height > requested)
                return fit(previous < 0 ? base + height : previous);
            // With two items of 16, margins of 4 in all and a request of 97, base is 36 and three
            // blank rows fit below: 36 + 61 / 16 * 16 = 84.
            return fit(base + (requested - base) / height * height);
        }
        total += height;
        // With ten items of 16, margins of 4 in all and no horizontal bar, a request of 97 meets
        // the candidates 20, 36, 52, 68, 84 and 100; the last overshoots, so 84 is returned. When
        // the very first overshoots, it is returned all the same, to keep one row visible.
        const Int64 candidate = candidateFor(i + 1, total);
        if (candidate == requested)
            return fit(candidate);
        if (candidate > requested)
            return fit(previous < 0 ? candidate : previous);
        previous = candidate;
    }
}

// --- Inner list box ---------------------------------------------------------------------------------

template <> void ClassDescription<TcxInnerListBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxInnerListBox)

TcxInnerListBox::TcxInnerListBox(TComponent* owner) : TcxCustomInnerListBox(owner) {}

// The container decides about focus; the base answers only while no list box is linked.
bool TcxInnerListBox::CanFocus()
{
    return FListBox != nullptr ? FListBox->CanFocus() : TcxCustomInnerListBox::CanFocus();
}

void TcxInnerListBox::Click()
{
    if (FListBox == nullptr || !FListBox->GetReadOnly())
        TcxCustomInnerListBox::Click();
}

void TcxInnerListBox::CreateWindowHandle(const TCreateParams& params)
{
    TcxCustomInnerListBox::CreateWindowHandle(params);
    // The extent saved by DestroyWnd goes back into the new window before the scroll bars are
    // refreshed; an extent of 0 needs no restoring.
    if (FSavedHorizontalExtent > 0)
        SetHorizontalExtent(FSavedHorizontalExtent);
    UpdateScrollBars();
}

void TcxInnerListBox::DestroyWnd()
{
    // Has to be read before the base destroys the window that holds it.
    FSavedHorizontalExtent = GetHorizontalExtent();
    TcxCustomInnerListBox::DestroyWnd();
}

void TcxInnerListBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state)
{
    // A handler replaces the base drawing entirely, so it has to paint the whole row itself.
    if (FListBox != nullptr && FListBox->DoDrawItem(index, rect, state))
        return;
    TcxCustomInnerListBox::DrawItem(index, rect, state);
}

void TcxInnerListBox::WndProc(TMessage& message)
{
    if (message.Msg == WM_LBUTTONDOWN && FListBox != nullptr && FListBox->GetReadOnly()) {
        // Read-only: the click focuses the list and is heard as a press, but selects nothing.
        if (CanFocus())
            SetFocus();
        // Mouse coordinates are signed 16-bit halves: without the casts 0xFFFF would be read as
        // 65535 instead of -1.
        const TPoint p{short(LOWORD(message.LParam)), short(HIWORD(message.LParam))};
        MouseDown(mbLeft, KeysToShiftState(Word(message.WParam)), p.X, p.Y);
        message.Result = 0;
        return;
    }
    TcxCustomInnerListBox::WndProc(message);
}

// --- The list box -------------------------------------------------------------------------------------

template <> void ClassDescription<TcxListBox>::Describe(TClassTables& t)
{
    using L = TcxListBox;
    t.Property("AutoComplete", &L::GetAutoComplete, &L::SetAutoComplete).Default(true);
    t.Property("AutoCompleteDelay", &L::GetAutoCompleteDelay, &L::SetAutoCompleteDelay).Default(500);
    t.Property("Columns", &L::GetColumns, &L::SetColumns).Default(0);
    t.Property("ExtendedSelect", &L::GetExtendedSelect, &L::SetExtendedSelect).Default(true);
    t.Property("IntegralHeight", &L::GetIntegralHeight, &L::SetIntegralHeight).Default(false);
    t.Property("ItemHeight", &L::GetItemHeight, &L::SetItemHeight).Default(16);
    t.Property("Items", &L::GetItems, &L::SetItems);
    t.Property("ListStyle", &L::GetListStyle, &L::SetListStyle, ListBoxStyleInfo).Default(lbStandard);
    t.Property("MultiSelect", &L::GetMultiSelect, &L::SetMultiSelect).Default(false);
    t.Property("ReadOnly", &L::GetReadOnly, &L::SetReadOnly).Default(false);
    t.Property("ScrollWidth", &L::GetScrollWidth, &L::SetScrollWidth).Default(0);
    t.Property("Sorted", &L::GetSorted, &L::SetSorted).Default(false);
    t.Property("TabWidth", &L::GetTabWidth, &L::SetTabWidth).Default(0);
    PublishControlProperties(
        t,
        "Align Anchors BiDiMode Constraints DragCursor DragKind DragMode Enabled "
        "ParentBiDiMode ParentShowHint PopupMenu ShowHint TabOrder TabStop Visible OnClick "
        "OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown "
        "OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag",
        {{"TabStop", true}});
    PublishEditControlProperties(
        t, "ImeMode ImeName ParentColor ParentFont Style StyleDisabled StyleFocused StyleHot");
    t.Property("OnDrawItem", &L::GetOnDrawItem, &L::SetOnDrawItem);
    t.Property("OnMeasureItem", &L::GetOnMeasureItem, &L::SetOnMeasureItem);
}
IMPLEMENT_CLASS(TcxListBox)

TcxListBox::TcxListBox(TComponent* owner) : TcxContainer(owner)
{
    // Comes before the inner list because GetReadOnly uses the binding unchecked, and the inner
    // list asks for it once it is linked.
    FDataBinding = std::make_unique<TcxDataBinding>(this, nullptr);
    FDataBinding->OnDataChange = TcxDataBindingEvent(this, &TcxListBox::DataChange);
    FDataBinding->OnDataSetChange = TcxDataBindingEvent(this, &TcxListBox::DataChange);
    FDataBinding->OnUpdateData = TcxDataBindingEvent(this, &TcxListBox::UpdateData);
    FInnerListBox = new TcxInnerListBox(this);
    FInnerListBox->SetBorderStyle(bsNone);
    FInnerListBox->SetParent(this);
    FInnerListBox->SetListBox(this);
    FInnerListBox->SetContainer(this);
    FInnerListBox->GetLookAndFeel()->SetMasterLookAndFeel(GetStyle()->GetLookAndFeel());
    SetInnerControl(FInnerListBox);
    SetWidth(121);
    SetHeight(97);
}

TcxListBox::~TcxListBox()
{
    // The base lets go of the inner list before it is deleted. The binding outlives this body, so
    // GetReadOnly still works while the list goes down.
    SetInnerControl(nullptr);
    delete FInnerListBox;
    FInnerListBox = nullptr;
}

void TcxListBox::SetColumns(Integer value)
{
    FInnerListBox->SetColumns(value);
    FInnerListBox->UpdateScrollBars();
}

void TcxListBox::SetIntegralHeight(bool value)
{
    if (FIntegralHeight == value)
        return;
    FIntegralHeight = value;
    // Snaps the height at once when the setting is turned on; turning it off keeps the current
    // height.
    AdjustInnerControl();
}

void TcxListBox::SetItems(TStrings* value)
{
    GetItems()->SetStrings(*value);
    DataChange(nullptr, nullptr);
}

bool TcxListBox::GetReadOnly() const
{
    return FDataBinding->GetReadOnly();
}

void TcxListBox::SetReadOnly(bool value)
{
    FDataBinding->SetReadOnly(value);
}

void TcxListBox::SetOnMeasureItem(TcxListBoxMeasureItemEvent value)
{
    FOnMeasureItem = std::move(value);
    // The inner handler calls the stored member, since the parameter has been moved from. It is
    // cleared together with the outer one, which lets ItemHeightAt test the inner handler alone.
    if (FOnMeasureItem)
        FInnerListBox->OnMeasureItem = [this](TWinControl*, Integer index, Integer& height) {
            FOnMeasureItem(this, index, height);
        };
    else
        FInnerListBox->OnMeasureItem = nullptr;
}

bool TcxListBox::DoDrawItem(Integer index, const TRect& rect, TOwnerDrawState state)
{
    if (!FOnDrawItem)
        return false;
    FOnDrawItem(this, FInnerListBox->GetCxCanvas(), index, rect, state);
    return true;
}

bool TcxListBox::IsInternalControl(TControl* control)
{
    // The member is still null while the inner list is being constructed, and every control counts
    // as internal until it is set.
    if (FInnerListBox == nullptr)
        return true;
    if (control == FInnerListBox->GetHScrollBar() || control == FInnerListBox->GetVScrollBar())
        return true;
    return TcxContainer::IsInternalControl(control);
}

void TcxListBox::WndProc(TMessage& message)
{
    // List messages sent to the container's window are answered by the inner list's window, so
    // code that holds only the outer handle can still work on the items.
    if (message.Msg >= LB_ADDSTRING && message.Msg <= 0x01B0 && FInnerListBox != nullptr) {
        message.Result = SendMessage(FInnerListBox->GetHandle(), message.Msg, message.WParam, message.LParam);
        return;
    }
    TcxContainer::WndProc(message);
    // A changed selection may have scrolled the list, so the painted bars are brought up to date
    // after the base has handled the notification.
    if (message.Msg == WM_COMMAND && HIWORD(message.WParam) == LBN_SELCHANGE && FInnerListBox != nullptr)
        FInnerListBox->UpdateScrollBars();
}

void TcxListBox::KeyDown(Word& key, TShiftState shift)
{
    TcxContainer::KeyDown(key, shift);
    // The range covers Page Up, Page Down, End, Home and the four arrows, all of which would move
    // the selection. The base runs first and still sees the real key.
    if (GetReadOnly() && key >= VK_PRIOR && key <= VK_DOWN)
        key = 0;
}

void TcxListBox::KeyPress(char& key)
{
    TcxContainer::KeyPress(key);
    // Escape resets the binding even when read-only. The cast below matters where char is signed:
    // a character such as 0xE9 would be negative, compare below 32 and slip past the guard.
    if (key == '\x1B')
        FDataBinding->Reset();
    else if (GetReadOnly() && static_cast<unsigned char>(key) >= 32)
        key = 0;
}

void TcxListBox::DoExit()
{
    if (IsDestroying() || FIsExiting)
        return;
    // Writing the data can move the focus and bring DoExit in again; the flag makes such a nested
    // call return at once.
    FIsExiting = true;
    try {
        FDataBinding->UpdateData(nullptr, nullptr);
    } catch (...) {
        // A failed write brings the focus back and skips the base's exit handling. The flag must
        // be cleared first, or later exits would never write again.
        FIsExiting = false;
        SetFocus();
        throw;
    }
    FIsExiting = false;
    TcxContainer::DoExit();
}

void TcxListBox::FontChanged()
{
    TcxContainer::FontChanged();
    // For the styles that are not owner drawn the row height comes from the font, so the snapped
    // height has to be worked out again.
    AdjustInnerControl();
    if (FInnerListBox->HandleAllocated())
        FInnerListBox->RecreateWnd();
}

void TcxListBox::DataChange(TObject*, TObject*)
{
    if (!FDataBinding->IsDataAvailable()) {
        SetItemIndex(-1);
        return;
    }
    Variant value;
    FDataBinding->GetStoredValue(value);
    // A value that matches no item gives -1, which clears the selection.
    SetItemIndex(GetItems()->IndexOf(VarToStr(value)));
}

void TcxListBox::UpdateData(TObject*, TObject*)
{
    const Integer index = GetItemIndex();
    FDataBinding->SetStoredValue(index >= 0 ? GetItems()->Strings(index) : AnsiString());
}

bool TcxListBox::IntegralHeightApplies() const
{
    // With these alignments the parent dictates the height, so snapping would work against the
    // layout. During loading the items and sizes may not be complete yet.
    const TAlign align = GetAlign();
    return FIntegralHeight && !ComponentState().Contains(csLoading) && align != alLeft && align != alRight &&
           align != alClient;
}

Integer TcxListBox::ItemHeightAt(Integer index)
{
    switch (GetListStyle()) {
    case lbOwnerDrawFixed:
        return GetItemHeight();
    case lbOwnerDrawVariable: {
        Integer height = GetItemHeight();
        // The handler gets the fixed height as its starting value and may leave it. Blank rows
        // past the last item are not offered to it, as SnapListBoxHeight also asks for index
        // Count.
        if (index < GetCount() && FInnerListBox->OnMeasureItem)
            FInnerListBox->OnMeasureItem(FInnerListBox, index, height);
        return height;
    }
    default:
        GetCxCanvas()->SetFont(GetFont());
        // The sample text has a tall capital and a descender, so the result spans a full line.
        return GetCxCanvas()->GetTextHeight("Wg");
    }
}

Integer TcxListBox::SnapHeight(Integer requested)
{
    TcxListBoxHeightParams params;
    params.Margins = CalcBorderMargins();
    params.Width = GetWidth();
    params.VScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    params.HScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    params.ScrollWidth = GetScrollWidth();
    params.Count = GetCount();
    params.ItemHeight = [this](Integer index) { return ItemHeightAt(index); };
    return SnapListBoxHeight(requested, params);
}

bool TcxListBox::CanResize(Integer& newWidth, Integer& newHeight)
{
    if (IntegralHeightApplies())
        newHeight = SnapHeight(newHeight);
    return TcxContainer::CanResize(newWidth, newHeight);
}

void TcxListBox::AdjustInnerControl()
{
    if (ComponentState().Contains(csLoading) || FInnerListBox == nullptr)
        return;
    if (IntegralHeightApplies()) {
        const Integer height = SnapHeight(GetHeight());
        // This can come back through CanResize, which snaps again; a height already on a row
        // boundary, such as 84 in the example above, stays as it is.
        if (height != GetHeight())
            SetHeight(height);
    }
    const TRect before = FInnerListBox->GetBoundsRect();
    TcxContainer::AdjustInnerControl();
    if (FInnerListBox->GetBoundsRect() != before && FInnerListBox->HandleAllocated()) {
        MSG pending;
        // Removal happens in the condition, hence the empty body. Moves queued before the inner
        // list changed its bounds are dropped. PeekMessage also delivers waiting sent messages, so
        // other handlers may run here.
        while (PeekMessage(&pending, FInnerListBox->GetHandle(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
        }
    }
}
