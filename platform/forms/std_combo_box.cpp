/*
 * Drives a standard COMBOBOX window and carries its contents across the times when that window
 * doesn't exist. While there is a window, the items and the selection live in it and are reached
 * by CB_ messages; without one, FSaved and FSavedIndex hold them. DestroyWnd moves them out and
 * CreateWnd moves them back, so a change that needs other window styles can simply recreate the
 * window. Notifications come back as reflected messages, which the CN handlers turn into the
 * virtual methods and events.
 */
#include "platform/forms/std_combo_box.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/user/combo_box_control.h"
#include "platform/user/messages.h"
#include "platform/user/owner_draw.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <utility>
#include <vector>

// The names stand in the order of TComboBoxStyle and must be kept in step with it.
const TEnumInfo ComboBoxStyleInfo{{"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}};

// FSaved is declared ahead of FItems in the control, so the list is already built when this object
// receives it and is destroyed after it.
TComboBoxStrings::TComboBoxStrings(TCustomComboBox* comboBox)
    : TWindowItemStrings(comboBox, comboBox->FSaved, comboBox->FSorted, kComboBoxItemMessages)
{
}

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), FItems(std::make_unique<TComboBoxStrings>(this)), FCanvas(std::make_unique<TControlCanvas>())
{
    FControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(FLeft, FTop, 145, 21);
    SetTabStop(true);
    // The window colour is the box's own, not its parent's (it is also every control's first
    // colour, so setting it alone would leave the parent's in charge).
    SetColor(clWindow);
    SetParentColor(false);
    FCanvas->SetControl(this);
}

TCustomComboBox::~TCustomComboBox()
{
    // The destructor body runs before the members and the base part are destroyed, so the canvas
    // lets go of its handle while the control is still there.
    FCanvas->FreeHandle();
}

void TCustomComboBox::CreateParams(TCreateParams& params)
{
    // Indexed by FStyle, so the rows must follow the order of TComboBoxStyle. Both owner-drawn
    // styles are drop-down lists without an edit field. CBS_HASSTRINGS keeps the item texts in the
    // window for them too, which lets DestroyWnd read them back.
    static constexpr DWORD kStyles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                        CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                        CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    TWinControl::CreateParams(params);
    CreateSubClass(params, kComboBoxClassName);
    params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL | kStyles[FStyle];
    if (FSorted)
        params.Style |= CBS_SORT;
}

void TCustomComboBox::CreateWnd()
{
    const AnsiString text = GetText();
    TWinControl::CreateWnd();
    // In a sorted box CB_ADDSTRING answers the place where the text landed, not i, so the object
    // is attached at the returned index before the next item is added. With "b" then "a", both
    // calls answer 0, and each object still goes to its own text. A negative answer means the item
    // was not added, and its object is skipped.
    for (Integer i = 0; i < FSaved.Count(); ++i) {
        const LRESULT index = SendMessage(FHandle, CB_ADDSTRING, 0, LPARAM(FSaved.Strings(i).c_str()));
        if (index >= 0)
            SendMessage(FHandle, CB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(FSaved.Objects(i)));
    }
    FSaved.Clear();
    // Selecting an item also fills the field with its text, so the caption is put back only when
    // nothing was selected, and only for the styles with an edit field.
    if (FSavedIndex >= 0)
        SendMessage(FHandle, CB_SETCURSEL, WPARAM(FSavedIndex), 0);
    else if (FStyle == csDropDown || FStyle == csSimple)
        SetText(text);
    FSavedIndex = -1;
}

void TCustomComboBox::DestroyWnd()
{
    // The items are collected in a local list while the window can still answer, and FSaved is
    // filled only once the window is gone.
    FSaved.Clear();
    std::vector<std::pair<AnsiString, TObject*>> items;
    for (Integer i = 0; i < FItems->Count(); ++i)
        items.emplace_back(FItems->Strings(i), FItems->Objects(i));
    // With no selection CB_GETCURSEL answers -1, the same value FSavedIndex uses for none.
    FSavedIndex = Integer(SendMessage(FHandle, CB_GETCURSEL, 0, 0));
    TWinControl::DestroyWnd();
    for (const auto& [text, object] : items)
        FSaved.AddObject(text, object);
}

void TCustomComboBox::SetStyle(TComboBoxStyle value)
{
    if (FStyle == value)
        return;
    // The new style is stored first because CreateParams and CreateWnd read it during the
    // recreation.
    FStyle = value;
    RecreateWnd();
}

void TCustomComboBox::SetSorted(bool value)
{
    if (FSorted == value)
        return;
    FSorted = value;
    if (!HandleAllocated()) {
        // Switching the list's own sorting on puts the saved items in order once; switching it off
        // again leaves a plain list in that order. Clearing Sorted keeps the order the items have.
        if (value) {
            FSaved.SetSorted(true);
            FSaved.SetSorted(false);
        }
        return;
    }
    RecreateWnd();
}

void TCustomComboBox::AddItem(const AnsiString& text, TObject* object)
{
    FItems->AddObject(text, object);
}

void TCustomComboBox::SetItems(TStrings* value)
{
    // The contents are copied into the existing FItems object, so null is ignored, and so is
    // assigning the box's own list to itself.
    if (value != nullptr && value != FItems.get())
        FItems->SetStrings(*value);
}

Integer TCustomComboBox::GetItemIndex()
{
    if (!HandleAllocated())
        return FSavedIndex;
    return Integer(SendMessage(FHandle, CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(Integer value)
{
    if (!HandleAllocated()) {
        // Kept unchecked until CreateWnd applies it; a negative value means no selection.
        FSavedIndex = value;
        return;
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so setting the index from code raises neither OnSelect
    // nor OnChange. A value of -1 clears the selection.
    SendMessage(FHandle, CB_SETCURSEL, WPARAM(value), 0);
}

bool TCustomComboBox::GetDroppedDown()
{
    return HandleAllocated() && SendMessage(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool value)
{
    SendMessage(GetHandle(), CB_SHOWDROPDOWN, WPARAM(value), 0);
}

Integer TCustomComboBox::GetItemHeight() const
{
    if (IsOwnerDraw() || !HandleAllocated())
        return FItemHeight;
    return Integer(SendMessage(FHandle, CB_GETITEMHEIGHT, 0, 0));
}

void TCustomComboBox::SetItemHeight(Integer value)
{
    // For a standard box the height is only remembered, and it takes effect if the style later
    // becomes owner-drawn.
    if (value <= 0 || value == FItemHeight)
        return;
    FItemHeight = value;
    // The window asks the heights of an owner-drawn box when it is made.
    if (IsOwnerDraw())
        RecreateWnd();
}

void TCustomComboBox::CNDrawItem(TWMDrawItem& message)
{
    PaintOwnerDrawItem(*FCanvas, *this, *message.DrawItemStruct,
                       [this](Integer index, const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); });
    message.Result = 1;
}

void TCustomComboBox::CNMeasureItem(TWMMeasureItem& message)
{
    // The flag is true only for csOwnerDrawVariable. MeasureItem receives the height by reference,
    // so without a handler it stays as it was.
    AnswerMeasureItem(message, FItemHeight, FStyle == csOwnerDrawVariable,
                      [this](Integer index, Integer& height) { MeasureItem(index, height); });
}

void TCustomComboBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state)
{
    DrawListItem(this, OnDrawItem, *FCanvas, *FItems, index, rect, state);
}

void TCustomComboBox::MeasureItem(Integer index, Integer& height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, index, height);
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select()
{
    // Picking from the list changes the text as typing does, so OnChange follows OnSelect.
    if (OnSelect)
        OnSelect(this);
    Change();
}

void TCustomComboBox::AdjustDropDown()
{
    // A simple box shows its list permanently and never opens one, so its height is left alone.
    if (FStyle == csSimple || !HandleAllocated())
        return;
    // The window takes the height asked of it as its field and open list together: the list gets
    // DropDownCount rows (fewer when there are fewer items), each as high as the window says.
    const Integer rows = std::min(Integer(SendMessage(FHandle, CB_GETCOUNT, 0, 0)), FDropDownCount);
    Integer listHeight = 0;
    // At least one row of at least one pixel is counted, even for an empty box or a DropDownCount
    // of zero. With 3 items of 16 pixels and a DropDownCount of 8, rows is 3 and listHeight 48;
    // with 20 items they are 8 and 128.
    for (Integer i = 0; i < std::max(Integer(1), rows); ++i)
        listHeight += std::max(Integer(1), Integer(SendMessage(FHandle, CB_GETITEMHEIGHT, WPARAM(i), 0)));
    RECT window;
    GetWindowRect(FHandle, &window);
    // A 21-pixel field with a 48-pixel list asks for 21 + 48 + 2 = 71. The zero position and the
    // null window are ignored because of SWP_NOMOVE and SWP_NOZORDER.
    SetWindowPos(FHandle, nullptr, 0, 0, window.Width(), window.Height() + listHeight + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void TCustomComboBox::CNCommand(TMessage& message)
{
    // The notification code is in the high word of WParam. Typing leads to Change alone, while a
    // pick from the list runs Click, then OnSelect, then OnChange.
    switch (HIWORD(message.WParam)) {
    case CBN_EDITCHANGE:
        Change();
        break;
    case CBN_SELCHANGE:
        // A choice is a click of the box, as in a list box, before it is reported as chosen.
        Click();
        Select();
        break;
    case CBN_DROPDOWN:
        // The handler may fill the list: its rows are counted after it.
        if (OnDropDown)
            OnDropDown(this);
        AdjustDropDown();
        break;
    case CBN_CLOSEUP:
        if (OnCloseUp)
            OnCloseUp(this);
        break;
    default:
        break;
    }
}

template <>
void ClassDescription<TCustomComboBox>::Describe(TClassTables& t)
{
    t.Message(CN_COMMAND, &TCustomComboBox::CNCommand);
    t.Message(CN_DRAWITEM, &TCustomComboBox::CNDrawItem);
    t.Message(CN_MEASUREITEM, &TCustomComboBox::CNMeasureItem);
}
IMPLEMENT_CLASS(TCustomComboBox)

template <>
void ClassDescription<TComboBox>::Describe(TClassTables& t)
{
    // Style stands ahead of the other properties, which follow in name order. The Default values
    // repeat what the constructor and the field initialisers set, such as 8 rows, a height of 16
    // and clWindow, so the two places must change together.
    t.Property("Style", &TCustomComboBox::GetStyle, &TCustomComboBox::SetStyle, ComboBoxStyleInfo).Default(csDropDown);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clWindow)
                                .NamedValues(ColorIdentMap));
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    t.Property("DropDownCount", &TCustomComboBox::GetDropDownCount, &TCustomComboBox::SetDropDownCount).Default(8);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("ItemHeight", &TCustomComboBox::GetItemHeight, &TCustomComboBox::SetItemHeight).Default(16);
    t.Property("Items", &TCustomComboBox::GetItems, &TCustomComboBox::SetItems);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("Sorted", &TCustomComboBox::GetSorted, &TCustomComboBox::SetSorted).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Text", &TControl::GetTextProperty, &TControl::SetText);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnChange", &TCustomComboBox::OnChange);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnCloseUp", &TCustomComboBox::OnCloseUp);
    t.Field("OnDrawItem", &TCustomComboBox::OnDrawItem);
    t.Field("OnDropDown", &TCustomComboBox::OnDropDown);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
    t.Field("OnMeasureItem", &TCustomComboBox::OnMeasureItem);
    t.Field("OnSelect", &TCustomComboBox::OnSelect);
}
IMPLEMENT_CLASS(TComboBox)
