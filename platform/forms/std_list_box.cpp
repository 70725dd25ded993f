/*
 * Runs a list box on top of the LISTBOX window class. The items live in one of two places: FSaved
 * while there is no window, the window itself once it exists; CreateWnd moves them in and
 * DestroyWnd reads them back out. Settings that are window style bits are read in CreateParams, so
 * their setters store the value and call RecreateWnd, and the items make that round trip. Draw and
 * measure requests come in as CN_ messages, pass through free functions that take their canvas,
 * control and callbacks as arguments, and end in the virtual DrawItem and MeasureItem. The last
 * part registers the message handlers and the published properties.
 */
#include "platform/forms/std_list_box.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/list_box_control.h"
#include "platform/user/messages.h"
#include "platform/user/owner_draw.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <utility>
#include <vector>

const TEnumInfo ListBoxStyleInfo{{"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"}};

// Called while the list box is still initialising its members. FSaved is declared before FItems,
// so it already exists when it is handed over here and is destroyed after FItems; keep that order
// in the class.
TListBoxStrings::TListBoxStrings(TCustomListBox* listBox)
    : TWindowItemStrings(listBox, listBox->FSaved, listBox->FSorted, kListBoxItemMessages)
{
}

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner), FItems(std::make_unique<TListBoxStrings>(this)), FCanvas(std::make_unique<TControlCanvas>())
{
    // This replaces the whole set, so a flag set by the base constructor survives only if it is
    // listed here.
    FControlStyle = {csSetCaption, csDoubleClicks};
    SetBounds(FLeft, FTop, 121, 97);
    SetTabStop(true);
    // The window colour is the box's own, not its parent's (it is also every control's first
    // colour, so setting it alone would leave the parent's in charge).
    SetColor(clWindow);
    SetParentColor(false);
    FCanvas->SetControl(this);
}

TCustomListBox::~TCustomListBox()
{
    // The body runs while the object is still complete: the members go after it, and the base
    // class destructor runs last of all.
    FCanvas->FreeHandle();
}

// The base class fills params first and the style bits are then added to what it left. LBS_NOTIFY
// is what makes the window report selection changes and double clicks, on which CNCommand depends.
// LBS_HASSTRINGS makes an owner-drawn list keep the text of its items; without it the window would
// store only the pointer passed with each added string.
void TCustomListBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, kListBoxClassName);
    params.Style |= WS_VSCROLL | WS_HSCROLL | LBS_HASSTRINGS | LBS_NOTIFY;
    if (FSorted)
        params.Style |= LBS_SORT;
    if (FStyle == lbOwnerDrawFixed)
        params.Style |= LBS_OWNERDRAWFIXED;
    else if (FStyle == lbOwnerDrawVariable)
        params.Style |= LBS_OWNERDRAWVARIABLE;
    // ExtendedSelect counts only together with MultiSelect: it is true by default, yet a box with
    // MultiSelect off stays a single-selection list.
    if (FMultiSelect)
        params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (FColumns > 0)
        params.Style |= LBS_MULTICOLUMN;
    // Without this bit the window shrinks its own height so that no row is cut off at the bottom.
    if (!FIntegralHeight)
        params.Style |= LBS_NOINTEGRALHEIGHT;
    if (FTabWidth > 0)
        params.Style |= LBS_USETABSTOPS;
    // The single border is a sunken edge in the extended style with Ctl3D and a thin line in the
    // normal style without it.
    if (FBorderStyle == bsSingle) {
        if (FCtl3D)
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
}

// The order matters: the window must exist before it can take messages, measures are set before
// the rows arrive, and the selection comes last because its row must be there.
void TCustomListBox::CreateWnd()
{
    TWinControl::CreateWnd();
    // A standard list measures its rows by its font; ItemHeight is for the owner-drawn styles.
    if (FStyle != lbStandard)
        SendMessage(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
    // A count of 1 makes the window repeat the stop at each multiple of the distance: a TabWidth
    // of 32 gives stops at 32, 64, 96 and so on. The message takes a pointer to int, hence the
    // local copy.
    if (FTabWidth > 0) {
        int stop = int(FTabWidth);
        SendMessage(FHandle, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    }
    // This is the width less two, divided by the columns and rounded up. A width of 121 with 3
    // columns gives (121 + 3 - 3) / 3 = 40.
    if (FColumns > 0)
        SendMessage(FHandle, LB_SETCOLUMNWIDTH, WPARAM((GetWidth() + FColumns - 3) / FColumns), 0);
    // The saved items go into the new window; from now on the window holds them.
    for (Integer i = 0; i < FSaved.Count(); ++i) {
        // The object goes to the index the window returns, not to i, because a sorted window picks
        // the place itself. With "b" and then "a" saved, "a" has i = 1 but lands at index 0. A
        // negative result means the string was not added, so there is no row to attach the object
        // to.
        const LRESULT index = SendMessage(FHandle, LB_ADDSTRING, 0, LPARAM(FSaved.Strings(i).c_str()));
        if (index >= 0)
            SendMessage(FHandle, LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(FSaved.Objects(i)));
    }
    FSaved.Clear();
    // A multiple-selection box gets no row back here. The saved index is cleared afterwards, since
    // the window now keeps the current row.
    if (FSavedIndex >= 0 && !FMultiSelect)
        SendMessage(FHandle, LB_SETCURSEL, WPARAM(FSavedIndex), 0);
    FSavedIndex = -1;
}

// Everything is read out before TWinControl::DestroyWnd, because the strings and object pointers
// held by the window are gone after it. The local copy goes into FSaved only then, ready for the
// next CreateWnd.
void TCustomListBox::DestroyWnd()
{
    FSaved.Clear();
    // A box that is being freed never gets another window: its items go with this one.
    const bool keepItems = !ComponentState().Contains(csDestroying);
    const Integer count = keepItems ? FItems->Count() : 0;
    std::vector<std::pair<AnsiString, TObject*>> items;
    for (Integer i = 0; i < count; ++i)
        items.emplace_back(FItems->Strings(i), FItems->Objects(i));
    // With nothing selected the window answers LB_ERR, which is -1 and so matches the "no row"
    // value of FSavedIndex.
    FSavedIndex = FMultiSelect ? -1 : Integer(SendMessage(FHandle, LB_GETCURSEL, 0, 0));
    TWinControl::DestroyWnd();
    for (const auto& [text, object] : items)
        FSaved.AddObject(text, object);
}

void TCustomListBox::AddItem(const AnsiString& text, TObject* object)
{
    FItems->AddObject(text, object);
}

// Without a window the rows go to FSaved one by one. With one, the message carries pointers into
// the caller's strings; that is enough because SendMessage returns only after the window has
// handled it.
void TCustomListBox::AddItems(std::span<const std::pair<AnsiString, TObject*>> rows)
{
    if (!HandleAllocated()) {
        for (const auto& [text, object] : rows)
            FSaved.AddObject(text, object);
        return;
    }
    std::vector<LBADDSTRINGSROW> message;
    message.reserve(rows.size());
    for (const auto& [text, object] : rows)
        message.push_back({text.c_str(), reinterpret_cast<LPARAM>(object)});
    SendMessage(FHandle, LB_ADDSTRINGS, WPARAM(message.size()), reinterpret_cast<LPARAM>(message.data()));
}

// A null value leaves the items as they are, and so does the box's own list. Any other list is
// copied into FItems; the pointer is not kept.
void TCustomListBox::SetItems(TStrings* value)
{
    if (value != nullptr && value != FItems.get())
        FItems->SetStrings(*value);
}

// In a multiple-selection box this is the row with the caret, which need not be a selected one.
// Without a window it is the index waiting for CreateWnd.
Integer TCustomListBox::GetItemIndex()
{
    if (!HandleAllocated())
        return FSavedIndex;
    if (FMultiSelect)
        return Integer(SendMessage(FHandle, LB_GETCARETINDEX, 0, 0));
    return Integer(SendMessage(FHandle, LB_GETCURSEL, 0, 0));
}

// Without a window the value is stored unchecked and applied by CreateWnd. In a single-selection
// box -1 clears the selection.
void TCustomListBox::SetItemIndex(Integer value)
{
    if (!HandleAllocated()) {
        FSavedIndex = value;
        return;
    }
    if (FMultiSelect)
        SendMessage(FHandle, LB_SETCARETINDEX, WPARAM(value), 0);
    else
        SendMessage(FHandle, LB_SETCURSEL, WPARAM(value), 0);
}

// The test for LB_ERR must come first: it is -1, so the final comparison with zero would report a
// bad index as selected.
bool TCustomListBox::GetSelected(Integer index)
{
    const LRESULT result = SendMessage(GetHandle(), LB_GETSEL, WPARAM(index), 0);
    if (result == LB_ERR)
        throw EListError(Format(SListIndexError, {index}));
    return result != 0;
}

// LB_SETSEL works only on multiple-selection lists, so a single-selection box goes through its
// item index. There, deselecting acts only on the current row: with row 3 current, clearing row 1
// changes nothing.
void TCustomListBox::SetSelected(Integer index, bool value)
{
    if (FMultiSelect) {
        if (SendMessage(GetHandle(), LB_SETSEL, WPARAM(value), LPARAM(index)) == LB_ERR)
            throw EListError(Format(SListIndexError, {index}));
    } else if (value) {
        SetItemIndex(index);
    } else if (GetItemIndex() == index) {
        SetItemIndex(-1);
    }
}

// The -1 of a single-selection box means that a count does not apply, so callers must not add it
// up or loop on it.
Integer TCustomListBox::GetSelCount()
{
    if (!FMultiSelect)
        return -1;
    return Integer(SendMessage(GetHandle(), LB_GETSELCOUNT, 0, 0));
}

Integer TCustomListBox::GetTopIndex()
{
    return Integer(SendMessage(GetHandle(), LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(Integer value)
{
    SendMessage(GetHandle(), LB_SETTOPINDEX, WPARAM(value), 0);
}

void TCustomListBox::SetStyle(TListBoxStyle value)
{
    if (FStyle == value)
        return;
    FStyle = value;
    RecreateWnd();
}

// Tries the rows from the top visible one down, as rows above it are out of view. In a list of 3
// items, a point in the client area below the last row gives 3, or -1 with existsOnly; a point
// outside the client area gives -1 either way.
Integer TCustomListBox::ItemAtPos(const TPoint& pos, bool existsOnly)
{
    if (PtInRect(GetClientRect(), pos)) {
        const Integer count = FItems->Count();
        for (Integer index = GetTopIndex(); index < count; ++index) {
            if (PtInRect(ItemRect(index), pos))
                return index;
        }
        if (!existsOnly)
            return count;
    }
    return -1;
}

// The rectangle stays all zeros for an index that is negative or past the count. With 3 rows of
// height 16 and the first at the top, row 2 spans 32 to 48, so index 3 gives 48 to 64 and index 4
// gives zeros.
TRect TCustomListBox::ItemRect(Integer index)
{
    const Integer count = FItems->Count();
    TRect rect{0, 0, 0, 0};
    if (index == 0 || (index > 0 && index < count)) {
        SendMessage(GetHandle(), LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rect));
    } else if (index == count && count > 0) {
        // Just below the last item: where a new item would go.
        SendMessage(GetHandle(), LB_GETITEMRECT, WPARAM(index - 1), reinterpret_cast<LPARAM>(&rect));
        OffsetRect(rect, 0, rect.Height());
    }
    return rect;
}

void AnswerMeasureItem(TWMMeasureItem& message, Integer itemHeight, bool measureEach,
                       const std::function<void(Integer, Integer&)>& measure)
{
    MEASUREITEMSTRUCT& item = *message.MeasureItemStruct;
    Integer height = itemHeight;
    if (measureEach)
        measure(Integer(item.itemID), height);
    // A handler may hand back zero or a negative height. Turned into an unsigned number, -5 would
    // become a huge height, so the value is raised to 1 before the conversion.
    item.itemHeight = UINT(std::max(Integer(1), height));
    message.Result = 1;
}

void DrawListItem(TWinControl* control, const TDrawItemEvent& onDrawItem, TCanvas& canvas, TStrings& items,
                  Integer index, const TRect& rect, TOwnerDrawState state)
{
    // A handler takes over the whole item, background included; nothing is filled or written for
    // it beforehand.
    if (onDrawItem) {
        onDrawItem(control, index, rect, state);
        return;
    }
    canvas.FillRect(rect);
    // An index at or past the count gets its background only, so Strings is not asked for a row
    // that does not exist.
    if (index < items.Count())
        canvas.TextOut(rect.Left + 2, rect.Top, items.Strings(index));
}

void PaintOwnerDrawItem(TControlCanvas& canvas, TWinControl& control, const DRAWITEMSTRUCT& item,
                        const std::function<void(Integer, const TRect&, TOwnerDrawState)>& draw)
{
    const TOwnerDrawState state = OwnerDrawStateOf(item.itemState);
    // An empty list that has the focus asks with an item ID of -1. The tests for index >= 0 then
    // skip the highlight and the draw callback.
    const Integer index = Integer(item.itemID);
    // The DC is the window's for this request only: the canvas lends it and gives it back.
    canvas.Lock();
    canvas.SetHandle(item.hDC);
    // The struct gives the DC back however this function is left, also when a draw handler throws.
    // Its destructor drops the handle before unlocking, so the canvas is never unlocked with the
    // borrowed DC still in it.
    struct Release
    {
        TControlCanvas& Canvas;
        ~Release()
        {
            Canvas.SetHandle(nullptr);
            Canvas.Unlock();
        }
    } release{canvas};
    // The control's font and brush go in first; set after the highlight colours, they would
    // replace them.
    canvas.SetFont(control.GetFont());
    canvas.SetBrush(control.GetBrush());
    if (index >= 0 && state.Contains(odSelected)) {
        canvas.GetBrush()->SetColor(clHighlight);
        canvas.GetFont()->SetColor(clHighlightText);
    }
    if (index >= 0)
        draw(index, item.rcItem, state);
    else
        canvas.FillRect(item.rcItem);
    // This comes last, because the fill and the text would paint over the rectangle. It is outside
    // the index test, so an empty list still shows that it has the focus.
    if (state.Contains(odFocused)) {
        TRect focus = item.rcItem;
        DrawFocusRect(item.hDC, &focus);
    }
}

void TCustomListBox::CNDrawItem(TWMDrawItem& message)
{
    PaintOwnerDrawItem(*FCanvas, *this, *message.DrawItemStruct,
                       [this](Integer index, const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); });
    message.Result = 1;
}

void TCustomListBox::CNMeasureItem(TWMMeasureItem& message)
{
    // Only real items of a variable-height list reach MeasureItem; other requests are answered
    // with FItemHeight.
    AnswerMeasureItem(message, FItemHeight,
                      FStyle == lbOwnerDrawVariable && Integer(message.MeasureItemStruct->itemID) >= 0,
                      [this](Integer index, Integer& height) { MeasureItem(index, height); });
}

void TCustomListBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state)
{
    DrawListItem(this, OnDrawItem, *FCanvas, *FItems, index, rect, state);
}

// The height comes in as ItemHeight and stays so when there is no handler or the handler leaves it
// alone.
void TCustomListBox::MeasureItem(Integer index, Integer& height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, index, height);
}

// FMultiSelect already has its new value when the window is torn down, so DestroyWnd saves no
// current row when this is turned on.
void TCustomListBox::SetMultiSelect(bool value)
{
    if (FMultiSelect == value)
        return;
    FMultiSelect = value;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool value)
{
    if (FExtendedSelect == value)
        return;
    FExtendedSelect = value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool value)
{
    if (FSorted == value)
        return;
    FSorted = value;
    if (!HandleAllocated()) {
        // The saved list sorts itself so that the order is right before any window exists.
        if (value) {
            // Turning sorting on puts the saved items in order; turning it off again keeps that
            // order and leaves FSaved a plain list.
            FSaved.SetSorted(true);
            FSaved.SetSorted(false);
        }
        return;
    }
    // LBS_SORT is read when a window is made, and the items are then sorted as CreateWnd adds
    // them. Turning Sorted off leaves them in the order they had.
    RecreateWnd();
}

// Zero and negative heights are ignored. A standard list only stores the value, which CreateWnd
// sends once the style is an owner-drawn one.
void TCustomListBox::SetItemHeight(Integer value)
{
    if (value <= 0 || FItemHeight == value)
        return;
    FItemHeight = value;
    if (HandleAllocated() && FStyle != lbStandard)
        SendMessage(FHandle, LB_SETITEMHEIGHT, 0, value);
}

// The value is limited before it is compared, so -3 on a box without columns changes nothing and
// keeps the window. A change from 2 to 3 needs a new window too, because CreateWnd works out the
// column width.
void TCustomListBox::SetColumns(Integer value)
{
    if (value < 0)
        value = 0;
    if (FColumns == value)
        return;
    FColumns = value;
    RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool value)
{
    if (FIntegralHeight == value)
        return;
    FIntegralHeight = value;
    RecreateWnd();
}

void TCustomListBox::SetTabWidth(Integer value)
{
    value = std::max(Integer(0), value);
    if (FTabWidth == value)
        return;
    FTabWidth = value;
    RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    RecreateWnd();
}

// The high word holds the notification code. The window reports LBN_SELCHANGE for the keyboard as
// well, so moving with the arrow keys also runs Click.
void TCustomListBox::CNCommand(TMessage& message)
{
    switch (HIWORD(message.WParam)) {
    case LBN_SELCHANGE:
        Click();
        break;
    case LBN_DBLCLK:
        DblClick();
        break;
    default:
        break;
    }
}

template <>
void ClassDescription<TCustomListBox>::Describe(TClassTables& t)
{
    // The CN_ messages are notifications that the window sends to its parent and that are passed
    // back to the control.
    t.Message(CN_COMMAND, &TCustomListBox::CNCommand);
    t.Message(CN_DRAWITEM, &TCustomListBox::CNDrawItem);
    t.Message(CN_MEASUREITEM, &TCustomListBox::CNMeasureItem);
}
IMPLEMENT_CLASS(TCustomListBox)

template <>
void ClassDescription<TListBox>::Describe(TClassTables& t)
{
    // The defaults repeat the starting values in the class, such as 16 for ItemHeight and true for
    // ExtendedSelect. Change both together, since a property equal to its default counts as not
    // needing to be stored.
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("BorderStyle", &TCustomListBox::GetBorderStyle, &TCustomListBox::SetBorderStyle, BorderStyleInfo)
        .Default(bsSingle);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clWindow)
                                .NamedValues(ColorIdentMap));
    t.Property("Columns", &TCustomListBox::GetColumns, &TCustomListBox::SetColumns).Default(0);
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("ExtendedSelect", &TCustomListBox::GetExtendedSelect, &TCustomListBox::SetExtendedSelect).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("IntegralHeight", &TCustomListBox::GetIntegralHeight, &TCustomListBox::SetIntegralHeight).Default(false);
    t.Property("ItemHeight", &TCustomListBox::GetItemHeight, &TCustomListBox::SetItemHeight).Default(16);
    t.Property("Items", &TCustomListBox::GetItems, &TCustomListBox::SetItems);
    t.Property("MultiSelect", &TCustomListBox::GetMultiSelect, &TCustomListBox::SetMultiSelect).Default(false);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("Sorted", &TCustomListBox::GetSorted, &TCustomListBox::SetSorted).Default(false);
    t.Property("Style", &TCustomListBox::GetStyle, &TCustomListBox::SetStyle, ListBoxStyleInfo).Default(lbStandard);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("TabWidth", &TCustomListBox::GetTabWidth, &TCustomListBox::SetTabWidth).Default(0);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnDrawItem", &TCustomListBox::OnDrawItem);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
    t.Field("OnMeasureItem", &TCustomListBox::OnMeasureItem);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
}
IMPLEMENT_CLASS(TListBox)
