// The button group: a group box whose items are child buttons laid out in columns.
#include "controls/editors/specialised/button_group.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/object_links.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_messages.h"
#include "platform/gdi/draw_text.h"
#include "platform/forms/shortcuts.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <climits>

// --- Layout arithmetic ---------------------------------------------------------------------------

int PlainButtonGroupColumns(int columns, int count)
{
    // The outer max comes last so that no items, or a column count of 0, still gives 1 and the
    // result can be used as a divisor.
    return std::max(1, std::min(columns, count));
}

// Drops columns that would stay empty once the items fill column by column. Five items in 4
// columns need 2 rows, and 2 rows of five items fill only 3 columns, so the answer is 3.
int BalancedButtonGroupColumns(int columns, int count)
{
    if (count <= 0)
        return 1;
    const int first = PlainButtonGroupColumns(columns, count);
    const int rows = (count + first - 1) / first;
    return (count + rows - 1) / rows;
}

int ButtonGroupRows(int columns, int count)
{
    columns = std::max(1, columns);
    // Division rounded up: 7 items in 3 columns take 3 rows. No items give 0, so callers that
    // divide by the result raise it to 1 first.
    return std::max(0, (count + columns - 1) / columns);
}

// Items run down a column before the next one starts: with 5 items in 3 columns there are 2 rows,
// and index 3 lands in column 1, row 1. The gaps are taken off before the width is shared out, so
// 100 pixels with a gap of 5 and no correction give three cells of 30 whose left edges are 0, 35
// and 70 before LeftOffset.
TRect ButtonGroupCellRect(const TRect& area, int count, int columns, int index, const TcxButtonGroupMetrics& m)
{
    columns = std::max(1, columns);
    const int rows = std::max(1, ButtonGroupRows(columns, count));
    const int column = index / rows;
    const int row = index % rows;
    const int areaHeight = area.Bottom - area.Top;
    const int cellWidth = (area.Right - area.Left + m.WidthCorrection - (columns - 1) * m.ColumnGap) / columns;
    const int cellHeight = areaHeight / rows;
    // Pixels that do not divide evenly among the rows are split above and below the block: a
    // height of 103 with 4 rows gives cells of 25 and a remainder of 3, so the first row starts 1
    // pixel down.
    const int remainder = areaHeight - cellHeight * rows;
    const int left = area.Left + (cellWidth + m.ColumnGap) * column + m.LeftOffset;
    const int top = area.Top + remainder / 2 + row * cellHeight;
    return {left, top, left + cellWidth, top + cellHeight};
}

unsigned ButtonGroupTextFlags(bool wordWrap)
{
    const unsigned common = tfLeft | tfCenterV | tfShowPrefix;
    return wordWrap ? common | tfWordBreak | tfNoClip : common | tfSingleLine;
}

TRect ButtonGroupGlyphRect(const TRect& cell, TSize glyphSize, bool paintCopy, bool native)
{
    // Only a paint copy without native style moves the glyph one pixel right. The caption
    // rectangle starts from this glyph's right edge, so the shift carries over to the text.
    const int left = cell.Left + (paintCopy && !native ? 1 : 0);
    const int top = cell.Top + (cell.Bottom - cell.Top - glyphSize.cy) / 2;
    return {left, top, left + glyphSize.cx, top + glyphSize.cy};
}

TRect ButtonGroupCaptionRect(const TRect& cell, const TRect& glyph, bool paintCopy, bool native)
{
    const TRect beside{glyph.Right, cell.Top, cell.Right, cell.Bottom};
    const TRect r = native ? RectInsideMargins(beside, {3, -1, 0, -1}) : RectInsideMargins(beside, {5, 0, 1, 0});
    return paintCopy ? RectOffset(r, 0, -1) : r;
}

// --- Items ---------------------------------------------------------------------------------------

template <> void ClassDescription<TcxButtonGroupItem>::Describe(TClassTables& t)
{
    using I = TcxButtonGroupItem;
    t.Property("Caption", &I::GetCaption, &I::SetCaption);
    t.Property("Enabled", &I::GetEnabled, &I::SetEnabled).Default(true);
    t.Property("Tag", &I::GetTag, &I::SetTag).Stored(&I::IsTagStored);
}
IMPLEMENT_CLASS(TcxButtonGroupItem)

TcxButtonGroupItem::TcxButtonGroupItem(TCollection* collection) : TCollectionItem(collection) {}

void TcxButtonGroupItem::Assign(TPersistent* source)
{
    auto* item = dynamic_cast<TcxButtonGroupItem*>(source);
    if (item == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    SetCaption(item->FCaption);
    SetEnabled(item->FEnabled);
    // The tag is copied without a notice, while the two setters above tell the collection only
    // when their value differs.
    FTag = item->FTag;
}

void TcxButtonGroupItem::SetCaption(const AnsiString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    // False reports this item alone, so the collection's Update receives the item and can record
    // which one changed.
    Changed(false);
}

void TcxButtonGroupItem::SetEnabled(bool value)
{
    if (FEnabled == value)
        return;
    FEnabled = value;
    Changed(false);
}

template <> void ClassDescription<TcxButtonGroupItems>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxButtonGroupItems)

TcxButtonGroupItems::TcxButtonGroupItems(TcxCustomButtonGroupProperties* owner, TClass itemClass)
    : TOwnedCollection(owner, itemClass), FProperties(owner)
{
}

// Only notes what happened; telling the settings is left to the Update that follows. FHasPending
// marks FChangedItemIndex and FChangeKind as describing one single item.
void TcxButtonGroupItems::Notify(TCollectionItem* item, TCollectionNotification action)
{
    TOwnedCollection::Notify(item, action);
    // Inside an update bracket the collection is told once at the end, as a whole.
    if (UpdateCount() != 0 || action == cnDeleting)
        return;
    FChangedItemIndex = item->Index();
    // Any action other than cnAdded that gets this far counts as a removal, since cnDeleting was
    // turned away above.
    FChangeKind = action == cnAdded ? bgckAdded : bgckDeleted;
    FHasPending = true;
}

// Passes a change on to the settings in one of two ways. If a single item is known, from the
// argument or from Notify, IsNotifying is true during the call and the group can add or free just
// that button. Otherwise IsNotifying stays false and the group only evens out the number of
// buttons.
void TcxButtonGroupItems::Update(TCollectionItem* item)
{
    TOwnedCollection::Update(item);
    if (item != nullptr) {
        FChangedItemIndex = item->Index();
        FChangeKind = bgckChanged;
        FHasPending = true;
    }
    if (!FHasPending) {
        FProperties->Changed();
        return;
    }
    // Cleared before the call, so an Update set off from inside Changed does not take this item
    // for its own.
    FHasPending = false;
    FIsNotifying = true;
    try {
        FProperties->Changed();
    } catch (...) {
        // Left true after a failure, the flag would make the next whole-collection change look
        // like a change to a single item.
        FIsNotifying = false;
        throw;
    }
    FIsNotifying = false;
}

// --- Settings ------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomButtonGroupProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomButtonGroupProperties;
    t.Property("Columns", &P::GetColumns, &P::SetColumns).Default(1);
    t.Property("Items", &P::GetItems, &P::SetItems);
    t.Property("WordWrap", &P::GetWordWrap, &P::SetWordWrap).Default(false);
}
IMPLEMENT_CLASS(TcxCustomButtonGroupProperties)

TcxCustomButtonGroupProperties::TcxCustomButtonGroupProperties(TPersistent* owner)
    : TcxCustomButtonGroupProperties(owner, ClassOf<TcxButtonGroupItem>())
{
}

TcxCustomButtonGroupProperties::TcxCustomButtonGroupProperties(TPersistent* owner, TClass itemClass)
    : TcxCustomGroupBoxProperties(owner), FItems(std::make_unique<TcxButtonGroupItems>(this, itemClass))
{
}

TcxCustomButtonGroupProperties::~TcxCustomButtonGroupProperties()
{
    // The items go without telling a group that is itself going.
    FItems->BeginUpdate();
    // Freed in the body, while the settings object is still whole, because the items hold a
    // pointer to it and call it from Update.
    FItems.reset();
}

void TcxCustomButtonGroupProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomButtonGroupProperties*>(source);
    if (other == nullptr) {
        TcxCustomGroupBoxProperties::Assign(source);
        return;
    }
    // The bracket gathers the base settings, columns, items and word wrap into one change. It must
    // be closed on the failure path too, or later changes would stay held back.
    BeginUpdate();
    try {
        TcxCustomGroupBoxProperties::Assign(source);
        SetColumns(other->FColumns);
        FItems->Assign(other->FItems.get());
        SetWordWrap(other->FWordWrap);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TcxCustomButtonGroupProperties::SetColumns(Integer value)
{
    // Clamped before the comparison, so setting 0 on a group that already has 1 column is no
    // change and tells nobody.
    value = std::max<Integer>(1, value);
    if (FColumns == value)
        return;
    FColumns = value;
    Changed();
}

void TcxCustomButtonGroupProperties::SetWordWrap(bool value)
{
    if (FWordWrap == value)
        return;
    FWordWrap = value;
    Changed();
}

TcxEditSpecialFeatures TcxCustomButtonGroupProperties::GetSpecialFeatures() const
{
    TcxEditSpecialFeatures features = TcxCustomGroupBoxProperties::GetSpecialFeatures();
    features.Include(TcxEditSupportedOperation(1));
    return features;
}

TcxEditSupportedOperations TcxCustomButtonGroupProperties::GetSupportedOperations() const
{
    // 1423 without items, 1455 (bit 5 more) with them.
    TcxEditSupportedOperations operations;
    for (int bit : {0, 1, 2, 3, 7, 8, 10})
        operations.Include(TcxEditSupportedOperation(bit));
    if (FItems->Count() > 0)
        operations.Include(TcxEditSupportedOperation(5));
    return operations;
}

std::unique_ptr<TcxCustomEditProperties> TcxCustomButtonGroupProperties::CreateSampleProperties() const
{
    // ClassType() is the run-time class, so descendants get a sample of their own kind. It has no
    // owner, and the caller takes ownership of it.
    std::unique_ptr<TcxCustomEditProperties> sample(
        static_cast<TcxCustomEditProperties*>(CreateObject(ClassType(), nullptr)));
    auto* group = static_cast<TcxCustomButtonGroupProperties*>(sample.get());
    for (const char* caption : {"A", "B", "C"})
        static_cast<TcxButtonGroupItem*>(group->FItems->Add())->SetCaption(caption);
    group->SetColumns(3);
    return sample;
}

// The number of columns actually laid out, which can be lower than Columns. The view and the arrow
// keys both go by this value, so they agree on where an item sits.
int TcxCustomButtonGroupProperties::GetColumnCount() const
{
    return BalancedButtonGroupColumns(FColumns, FItems->Count());
}

// --- View ----------------------------------------------------------------------------------------

template <> void ClassDescription<TcxButtonGroupViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxButtonGroupViewInfo)

void TcxButtonGroupViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxGroupBoxViewInfo::Assign(source);
    if (auto* other = dynamic_cast<const TcxButtonGroupViewInfo*>(&source)) {
        GroupButtons = other->GroupButtons;
        GlyphSize = other->GlyphSize;
        TextFlags = other->TextFlags;
        ButtonKind = other->ButtonKind;
    }
}

void TcxButtonGroupViewInfo::PaintOn(TcxCanvas* canvas)
{
    if (!IsInplace && !IsPaintCopy) {
        // The buttons are child windows that paint themselves.
        TcxGroupBoxViewInfo::PaintOn(canvas);
        return;
    }
    // An in-place view has no group frame: its ground is filled only if no event has drawn it and
    // the view is not transparent. A paint copy gets the full group box from the base class. In
    // both cases the buttons are then drawn by hand, as no child windows appear there.
    if (IsInplace) {
        canvas->GetCanvas()->GetBrush()->SetStyle(bsSolid);
        if (!HasBackgroundEventDrawn(canvas) && !Transparent)
            canvas->FillRectColor(Bounds, BackgroundColor);
    } else {
        TcxGroupBoxViewInfo::PaintOn(canvas);
    }
    for (int i = 0; i < int(GroupButtons.size()); ++i)
        DrawGroupButton(canvas, i);
}

void TcxButtonGroupViewInfo::DrawGroupButton(TcxCanvas* canvas, int index)
{
    const TRect cell = GroupButtons[std::size_t(index)].Bounds;
    // One glyph rectangle serves both the image and the caption, so the text begins where the
    // image ends.
    const TRect glyph = ButtonGroupGlyphRect(cell, GlyphSize, IsPaintCopy, NativeStyle);
    canvas->PushClipRegion();
    // Word-wrapped captions carry tfNoClip, so this clip is what keeps a long text from running
    // into the cell below. The push and the pop must stay paired.
    canvas->ClipToRect(cell);
    DrawButtonImage(canvas, index, glyph);
    DrawButtonCaption(canvas, index, glyph);
    canvas->PopClipRegion();
}

void TcxButtonGroupViewInfo::DrawButtonCaption(TcxCanvas* canvas, int index, const TRect& glyphRect)
{
    const TcxButtonGroupButtonInfo& button = GroupButtons[std::size_t(index)];
    if (button.Caption.empty())
        return;
    const TRect r = ButtonGroupCaptionRect(button.Bounds, glyphRect, IsPaintCopy, NativeStyle);
    TCanvas* target = canvas->GetCanvas();
    if (Font != nullptr)
        target->SetFont(Font);
    // The colour is set after the font, because setting the font replaces the colour as well. A
    // disabled group greys every caption, whatever the item's own flag says.
    target->GetFont()->SetColor(Enabled && button.Enabled ? TextColor : clGrayText);
    target->GetBrush()->SetStyle(bsClear);
    canvas->DrawText(button.Caption, r, TextFlags);
}

template <> void ClassDescription<TcxButtonGroupViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxButtonGroupViewData)

TcxCustomButtonGroupProperties* TcxButtonGroupViewData::ButtonProperties() const
{
    return static_cast<TcxCustomButtonGroupProperties*>(GetProperties());
}

unsigned TcxButtonGroupViewData::GetDrawTextFlags() const
{
    return ButtonGroupTextFlags(ButtonProperties()->GetWordWrap());
}

TcxLookAndFeelKind TcxButtonGroupViewData::ButtonKind() const
{
    if (IsInplace() && GetStyle() != nullptr)
        return GetStyle()->GetLookAndFeel()->GetKind();
    // A missing style is treated as ebs3D, which no case names, so it ends up as lfStandard.
    switch (GetStyle() != nullptr ? static_cast<TcxEditStyle*>(GetStyle())->GetBorderStyle() : ebs3D) {
    case ebsUltraFlat: return lfUltraFlat;
    case ebsOffice11: return lfOffice11;
    case ebsSingle:
    case ebsThick:
    case ebsFlat: return lfFlat;
    default: return lfStandard;
    }
}

// The tests run by rank: disabled beats a press by the host, which beats everything to do with the
// mouse. With no keys or buttons held, the cell under the mouse is hot.
TcxButtonState ButtonGroupButtonState(const TcxButtonGroupStateInput& input)
{
    if (!input.Enabled)
        return cxbsDisabled;
    if (input.IsHostPressed)
        return cxbsPressed;
    if (input.Designing || !input.IsUnderMouse)
        return cxbsNormal;
    if (input.Shift.Empty())
        return cxbsHot;
    // The sets are compared whole, so Ctrl with the left button gives the normal state rather than
    // a press; a double click still counts.
    const bool isLeftAlone = input.Shift == TShiftState{ssLeft} || input.Shift == TShiftState{ssLeft, ssDouble};
    // A press has to start on the button or carry on from the last calculation. If the mouse
    // leaves the cell with the button down, the state falls to normal, and coming back without a
    // new press does not restore it.
    return isLeftAlone && (input.IsLeftPress || input.WasPressed) ? cxbsPressed : cxbsNormal;
}

void TcxButtonGroupViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                       TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    TcxGroupBoxViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    auto* info = static_cast<TcxButtonGroupViewInfo*>(viewInfo);
    // The old states are read before the list is cleared, since they are the only record that a
    // button was already pressed.
    std::vector<bool> wasPressed;
    for (const TcxButtonGroupButtonInfo& b : info->GroupButtons)
        wasPressed.push_back(b.State == cxbsPressed);
    info->GroupButtons.clear();
    // A rectangle open to INT_MAX has no real extent to divide into cells, so the view keeps an
    // empty button list.
    if (bounds.Right == INT_MAX || bounds.Bottom == INT_MAX)
        return;
    TcxCustomButtonGroupProperties* properties = ButtonProperties();
    TcxButtonGroupItems* items = properties->GetItems();
    const int count = items->Count();
    const int columns = properties->GetColumnCount();
    const int rows = std::max(1, ButtonGroupRows(columns, count));
    // ClientRect is read from the view after the base class has run Calculate on it, so that call
    // has to come first. In place there is no frame to leave room for and the whole bounds are
    // shared out.
    const TRect area = IsInplace() ? bounds : info->ClientRect;
    const TcxButtonGroupMetrics metrics = GetButtonMetrics();
    info->GlyphSize = GetGlyphSize();
    info->TextFlags = GetDrawTextFlags();
    info->ButtonKind = ButtonKind();
    for (int i = 0; i < count; ++i) {
        TcxButtonGroupButtonInfo b;
        b.Bounds = ButtonGroupCellRect(area, count, columns, i, metrics);
        b.Caption = items->GetItem(i)->GetCaption();
        // The same division as in ButtonGroupCellRect; the two must change together, or Column and
        // Row would no longer match Bounds.
        b.Column = i / rows;
        b.Row = i % rows;
        b.Enabled = Enabled && items->GetItem(i)->GetEnabled();
        TcxButtonGroupStateInput state;
        state.Enabled = b.Enabled;
        state.Designing = IsDesigning;
        state.IsUnderMouse = PtInRect(b.Bounds, p);
        state.IsHostPressed = i == GetPressedButtonIndex();
        state.IsLeftPress = isMouseEvent && button == 1;
        // Items may have been added since the last calculation, so an index past the old list
        // counts as not pressed. States are matched by position, not by item.
        state.WasPressed = i < int(wasPressed.size()) && wasPressed[std::size_t(i)];
        state.Shift = shift;
        b.State = ButtonGroupButtonState(state);
        if (b.State == cxbsPressed)
            info->PressedButton = i;
        info->GroupButtons.push_back(b);
    }
}

// --- The control ---------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomButtonGroup>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomButtonGroup)

TcxCustomButtonGroup::TcxCustomButtonGroup(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomGroupBox(owner, kind)
{
    SetTabStop(true);
}

TcxCustomButtonGroup::~TcxCustomButtonGroup()
{
    // Going through FreeButton takes each button out of FButtons before it is deleted, starting
    // from the end so that no other entries have to move.
    while (!FButtons.empty())
        FreeButton(int(FButtons.size()) - 1);
}

TcxCustomButtonGroupProperties* TcxCustomButtonGroup::GetButtonGroupProperties() const
{
    return static_cast<TcxCustomButtonGroupProperties*>(GetProperties());
}

TcxCustomButtonGroupProperties* TcxCustomButtonGroup::GetActiveButtonGroupProperties()
{
    return static_cast<TcxCustomButtonGroupProperties*>(GetActiveProperties());
}

// Compares addresses only and never looks inside the argument, so a null or foreign control simply
// gives -1.
int TcxCustomButtonGroup::IndexOfButton(const TWinControl* button) const
{
    const auto at = std::find(FButtons.begin(), FButtons.end(), button);
    return at == FButtons.end() ? -1 : int(at - FButtons.begin());
}

int TcxCustomButtonGroup::FocusedButtonIndex() const
{
    for (int i = 0; i < int(FButtons.size()); ++i)
        if (FButtons[std::size_t(i)]->Focused())
            return i;
    return -1;
}

bool TcxCustomButtonGroup::IsGroupFocused()
{
    return Focused() || FocusedButtonIndex() >= 0;
}

// Keyboard focus usually sits on a child button, not on the group's own window, so a focused
// button counts as the group having focus. In the designer this does not apply.
bool TcxCustomButtonGroup::IsFocused()
{
    return TcxCustomGroupBox::IsFocused() || (!IsDesigning() && FocusedButtonIndex() >= 0);
}

void TcxCustomButtonGroup::FreeButton(int index)
{
    TWinControl* button = FButtons[std::size_t(index)];
    // Removed from the list before deletion, so anything the deletion sets off cannot find the
    // dying button in FButtons. The index is not checked here; callers pass a valid one.
    FButtons.erase(FButtons.begin() + index);
    delete button;
}

// Brings the number of buttons in line with count. With three buttons and item 1 deleted, button 1
// itself is freed and both loops below find nothing to do; without that step the last button would
// go instead. The loops cover the first creation and changes made in bulk.
void TcxCustomButtonGroup::SetButtonCount(int count)
{
    TcxButtonGroupItems* items = GetActiveButtonGroupProperties()->GetItems();
    if (items->IsNotifying() && items->GetChangeKind() != bgckChanged) {
        // One item came or went: its own button does, so the others keep theirs.
        const int index = items->GetChangedItemIndex();
        if (items->GetChangeKind() == bgckAdded) {
            TWinControl* button = CreateButton();
            FButtons.push_back(button);
            InitializeButton(button);
        } else if (index >= 0 && index < int(FButtons.size())) {
            FreeButton(index);
        }
    }
    while (int(FButtons.size()) < count) {
        TWinControl* button = CreateButton();
        FButtons.push_back(button);
        InitializeButton(button);
    }
    while (int(FButtons.size()) > count)
        FreeButton(int(FButtons.size()) - 1);
}

void TcxCustomButtonGroup::InitializeButton(TWinControl* button)
{
    button->SetParentShowHint(false);
    // Both callers put the button into FButtons before coming here, so code that the new parent
    // sets off already finds it there.
    button->SetParent(this);
    ForwardButtonEvents(button);
}

void TcxCustomButtonGroup::ForwardButtonEvents(TWinControl* button)
{
    // What happens on a button happens on the group, at the same place in the group's coordinates;
    // a press comes as the container's own inner click.
    button->OnMouseDown = [this, button](TObject*, TMouseButton b, TShiftState shift, int x, int y) {
        // A handler run by MouseDown may free the group, and this button with it. The guard lets
        // the code below ask whether the group still exists before touching it.
        TcxObjectLinkGuard self(this);
        SetInnerControlClicked(true);
        // Adding the button's position turns its coordinates into the group's: a press at 5, 3 on
        // a button at 40, 10 arrives as 45, 13.
        MouseDown(b, shift, x + button->GetLeft(), y + button->GetTop());
        if (self.Alive())
            SetInnerControlClicked(false);
    };
    button->OnMouseMove = [this, button](TObject*, TShiftState shift, int x, int y) {
        MouseMove(shift, x + button->GetLeft(), y + button->GetTop());
    };
    button->OnMouseUp = [this, button](TObject*, TMouseButton b, TShiftState shift, int x, int y) {
        MouseUp(b, shift, x + button->GetLeft(), y + button->GetTop());
    };
    // The key is passed on by reference, so a group handler that sets it to 0 also stops the
    // button from acting on it.
    button->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) { KeyDown(key, shift); };
    button->OnKeyPress = [this](TObject*, char& key) { KeyPress(key); };
    button->OnKeyUp = [this](TObject*, Word& key, TShiftState shift) { KeyUp(key, shift); };
    button->OnDragOver = [this, button](TObject*, TObject* source, int x, int y, TDragState state, bool& accept) {
        DragOver(source, x + button->GetLeft(), y + button->GetTop(), state, accept);
    };
    button->OnDragDrop = [this, button](TObject*, TObject* source, int x, int y) {
        DragDrop(source, x + button->GetLeft(), y + button->GetTop());
    };
}

// The point is in the group's client coordinates, like the buttons' bounds. Disabled buttons are
// found too, hidden ones are not, and a point in a gap gives nullptr.
TWinControl* TcxCustomButtonGroup::ButtonAt(TPoint p) const
{
    for (TWinControl* button : FButtons)
        if (button->GetVisible() && PtInRect(button->GetBoundsRect(), p))
            return button;
    return nullptr;
}

void TcxCustomButtonGroup::ActivateByMouse(TShiftState shift, Integer x, Integer y, TcxCustomEditData*& editData)
{
    Activate(editData);
    TPoint p{x, y};
    // The point comes in the parent's coordinates and goes through the screen to reach the group's
    // own, which is what ButtonAt expects.
    if (GetParent() != nullptr)
        p = ScreenToClient(GetParent()->ClientToScreen(p));
    TWinControl* button = ButtonAt(p);
    if (button == nullptr)
        return;
    // The press lands on the middle of the button, whatever part of it the host's click hit.
    const LPARAM centre = LPARAM(Word(button->GetWidth() / 2)) | (LPARAM(Word(button->GetHeight() / 2)) << 16);
    // Without the left button in shift the press is already over, so the button gets only the
    // release. For a button 60 by 20, centre packs 30 in the low word and 10 in the high word.
    if (!shift.Contains(ssLeft)) {
        SendMessage(button->GetHandle(), WM_LBUTTONUP, ShiftStateToMouseKeys(shift), centre);
        return;
    }
    // SendMessage returns only after the button has handled the press, so the capture test below
    // sees the state the press left behind.
    SendMessage(button->GetHandle(), WM_LBUTTONDOWN, ShiftStateToMouseKeys(shift), centre);
    // A press whose button is already up by now keeps no capture behind.
    if (button->HandleAllocated() && GetCapture() == button->GetHandle() && (GetKeyState(VK_LBUTTON) & 0x8000) == 0)
        ReleaseCapture();
}

void TcxCustomButtonGroup::GetTabOrderList(TWinControlList& list)
{
    TcxCustomGroupBox::GetTabOrderList(list);
    LeaveHostOutOfTabOrder(list);
}

void TcxCustomButtonGroup::LeaveHostOutOfTabOrder(TWinControlList& list)
{
    // In place, the parent is the control hosting this editor. Left in the list it would be a tab
    // stop of its own beside the buttons.
    if (IsInplace() && GetVisible() && GetParent() != nullptr)
        std::erase(list, GetParent());
}

bool TcxCustomButtonGroup::IsChildControlDC(HDC dc)
{
    for (TWinControl* button : FButtons)
        if (dc != nullptr && button->HandleAllocated() && WindowFromDC(dc) == button->GetHandle())
            return true;
    return false;
}

// Runs the normal view calculation on a view of its own, so the child windows land where the
// painted cells would be while the live view keeps its states. The mouse is put at -1, -1, outside
// all cells.
std::vector<TRect> TcxCustomButtonGroup::ButtonCells()
{
    std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData();
    TcxButtonGroupViewInfo info;
    viewData->Calculate(GetCxCanvas(), Rect(0, 0, GetWidth(), GetHeight()), {-1, -1}, 0, {}, &info, false);
    std::vector<TRect> cells;
    for (const TcxButtonGroupButtonInfo& b : info.GroupButtons)
        cells.push_back(b.Bounds);
    return cells;
}

void TcxCustomButtonGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    const std::vector<TRect> cells = ButtonCells();
    // Both lengths are tested because the cells follow the items and the buttons may lag behind,
    // for instance when a resize comes before UpdateButtons has evened them out.
    for (int i = 0; i < int(FButtons.size()) && i < int(cells.size()); ++i) {
        const TRect& r = cells[std::size_t(i)];
        FButtons[std::size_t(i)]->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    }
}

void TcxCustomButtonGroup::UpdateButtonsStyle()
{
    TcxContainerStyle* style = GetActiveStyle();
    for (TWinControl* button : FButtons) {
        button->SetColor(style->GetColor());
        button->GetFont()->Assign(style->GetFont());
        // The text colour comes after Assign, which copies the style font's own colour along with
        // the rest.
        button->GetFont()->SetColor(style->GetTextColor());
    }
}

void TcxCustomButtonGroup::UpdateButtons()
{
    TcxButtonGroupItems* items = GetActiveButtonGroupProperties()->GetItems();
    // The count must be right before the loop, which uses the button index to fetch the item.
    SetButtonCount(items->Count());
    for (int i = 0; i < int(FButtons.size()); ++i) {
        FButtons[std::size_t(i)]->SetEnabled(GetEnabled() && items->GetItem(i)->GetEnabled());
        FButtons[std::size_t(i)]->SetCursor(GetCursor());
    }
    ArrangeButtons();
    UpdateButtonsStyle();
    // Without a window there is no place under the cursor to refresh, and CreateHandle runs this
    // method again once there is one.
    if (HandleAllocated())
        RefreshAtCursor();
}

void TcxCustomButtonGroup::PropertiesChanged(TObject* sender)
{
    TcxCustomGroupBox::PropertiesChanged(sender);
    // While the form is being read the settings arrive piece by piece, so the buttons wait until
    // Loaded builds them in one go.
    if (!ComponentState().Contains(csReading))
        UpdateButtons();
}

void TcxCustomButtonGroup::StyleChanged(TObject* sender)
{
    TcxCustomGroupBox::StyleChanged(sender);
    // Unlike settings, a style can still report changes while the control is being destroyed, and
    // no buttons may be rebuilt then.
    if (!IsDestroying() && !ComponentState().Contains(csReading))
        UpdateButtons();
}

void TcxCustomButtonGroup::Loaded()
{
    TcxCustomGroupBox::Loaded();
    UpdateButtons();
}

void TcxCustomButtonGroup::CreateHandle()
{
    TcxCustomGroupBox::CreateHandle();
    UpdateButtons();
    // Comes after UpdateButtons so that the buttons that are to show the value exist.
    SynchronizeDisplayValue();
}

void TcxCustomButtonGroup::Resize()
{
    TcxCustomGroupBox::Resize();
    ArrangeButtons();
}

// Moves focus by cell, with items numbered down the columns. With 5 buttons in 2 rows and button 3
// focused, Left goes to 1 and Up to 2, while Right would be 5, past the end, and Down is already
// in the last row, so both stay.
void TcxCustomButtonGroup::DoEditKeyDown(Word& key, TShiftState shift)
{
    const int focused = FocusedButtonIndex();
    const int count = int(FButtons.size());
    if (focused >= 0 && (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)) {
        const int columns = GetActiveButtonGroupProperties()->GetColumnCount();
        const int rows = std::max(1, ButtonGroupRows(columns, count));
        const int column = focused / rows;
        const int row = focused % rows;
        int target = -1;
        switch (key) {
        case VK_LEFT:
            if (column > 0)
                target = focused - rows;
            break;
        case VK_RIGHT:
            if (focused + rows < count)
                target = focused + rows;
            break;
        case VK_UP:
            if (row > 0)
                target = focused - 1;
            break;
        default:
            // The last column may be shorter than the others.
            if (row < rows - 1 && focused + 1 < count)
                target = focused + 1;
            break;
        }
        // A target that cannot take focus, such as a disabled button, is not skipped over: focus
        // stays where it is.
        if (target >= 0 && FButtons[std::size_t(target)]->CanFocus())
            FButtons[std::size_t(target)]->SetFocus();
        // The arrow is used up even when nothing moved, so the base class does not act on it as
        // well.
        key = 0;
    }
    TcxCustomGroupBox::DoEditKeyDown(key, shift);
}

void TcxCustomButtonGroup::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_CHILDKEY: {
        // The arrows of a focused button move between the cells before the form sees them.
        auto* sender = reinterpret_cast<TWinControl*>(message.LParam);
        Word key = Word(message.WParam);
        // The sign bit of GetKeyState is set while a key is down, so a value of 0 or more means
        // Alt is not held; arrows with Alt go on to the base class.
        if (IndexOfButton(sender) >= 0 &&
            (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && GetKeyState(VK_MENU) >= 0) {
            DoEditKeyDown(key, KeyboardStateToShiftState());
            message.Result = 1;
            return;
        }
        break;
    }
    case CM_ENABLEDCHANGED:
    case CM_CURSORCHANGED:
        // The base class handles the message first, and UpdateButtons then hands the group's
        // enabled state and cursor down to the buttons.
        TcxCustomGroupBox::WndProc(message);
        UpdateButtons();
        return;
    case WM_WINDOWPOSCHANGED:
        // A see-through group shows what lies behind it at its new place, under the buttons too.
        TcxCustomGroupBox::WndProc(message);
        // RDW_ALLCHILDREN takes in the button windows, which would otherwise keep showing the
        // background of the old place.
        if (HandleAllocated() && NeedsParentRepaint())
            RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return;
    default:
        break;
    }
    TcxCustomGroupBox::WndProc(message);
}
