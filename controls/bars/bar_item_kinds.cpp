/*
 * Registers the properties and events that a form can store for bar items, and implements the
 * state behind them: checked button groups, editable text, combo drop-downs, static frames and
 * large-button images. Setters mostly return on an unchanged value, store the new one, then tell
 * the controls of the item's links to repaint or lay out again; several skip that while a form is
 * loading. A combo opens through DropDown and closes through CloseUp, with FDroppedDown guarding
 * both against repeated calls. Large buttons keep a small and a large image index in step, using
 * flags that last until Loaded.
 */
#include "controls/bars/bar_item_kinds.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_combo_list.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "platform/user/system_metrics.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_action_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/foundation/object_links.h"
#include "controls/bars/bars_strings.h"
#include "platform/forms/actions.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/rtl/char_case.h"

#include <algorithm>
#include <utility>

namespace
{
const TEnumInfo kButtonStyleInfo{{"bsDefault", "bsChecked", "bsDropDown", "bsCheckedDropDown"}};
const TEnumInfo kGlyphLayoutInfo{{"glLeft", "glRight", "glTop", "glBottom"}};
const TEnumInfo kAlignmentInfo{{"taLeftJustify", "taRightJustify", "taCenter"}};
} // namespace

const TEnumInfo kStaticBorderInfo{{"sbsNone", "sbsLowered", "sbsRaised", "sbsEtched", "sbsBump"}};

template <> void ClassDescription<TdxBarLabel>::Describe(TClassTables& t)
{
    t.Property("ShowCaption", &TdxBarLabel::GetShowCaption, &TdxBarLabel::SetShowCaption).Default(true);
}
IMPLEMENT_CLASS(TdxBarLabel)

template <> void ClassDescription<TdxBarSeparator>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarSeparator)

template <> void ClassDescription<TdxBarButton>::Describe(TClassTables& t)
{
    using B = TdxBarButton;
    t.Property("AllowAllUp", &B::GetAllowAllUp, &B::SetAllowAllUp).Default(false);
    // ButtonStyle, GroupIndex and Down depend on being set in this order. SetGroupIndex stores 0
    // unless the style is a checked one, SetDown refuses true for the same reason, and a change of
    // style or group tries to raise the button again.
    t.Property("ButtonStyle", &B::GetButtonStyle, &B::SetButtonStyle, kButtonStyleInfo).Default(bsDefault);
    // Field binds the member itself, so setting this value runs no setter and notifies no link.
    t.Field("CloseSubMenuOnClick", &B::FCloseSubMenuOnClick).Default(true);
    t.Field("DropDownEnabled", &B::FDropDownEnabled).Default(true);
    t.Field("DropDownMenu", &B::DropDownMenu);
    t.Property("Glyph", &B::GetGlyph, &B::SetGlyph);
    t.Property("LargeGlyph", &B::GetLargeGlyph, &B::SetLargeGlyph);
    t.Property("GroupIndex", &B::GetGroupIndex, &B::SetGroupIndex).Default(0);
    t.Property("Down", &B::GetDown, &B::SetDown).Default(false).Stored(&B::IsDownStored);
    t.Field("Lowered", &B::FLowered).Default(false);
    t.Field("UnclickAfterDoing", &B::FUnclickAfterDoing).Default(true);
}
IMPLEMENT_CLASS(TdxBarButton)

template <> void ClassDescription<TdxBarLargeButton>::Describe(TClassTables& t)
{
    using L = TdxBarLargeButton;
    t.Property("AutoGrayScale", &L::GetAutoGrayScale, &L::SetAutoGrayScale).Default(true);
    t.Property("GlyphLayout", &L::GetGlyphLayout, &L::SetGlyphLayout, kGlyphLayoutInfo).Default(glTop);
    t.Property("Height", &L::GetHeight, &L::SetHeight).Default(0);
    t.Property("HotGlyph", &L::GetHotGlyph, &L::SetHotGlyph);
    t.Property("HotImageIndex", &L::GetHotImageIndex, &L::SetHotImageIndex).Default(-1);
    t.Property("LargeImageIndex", &L::GetLargeImageIndex, &L::SetLargeImageIndex)
        .Default(-1)
        .Stored(&L::IsLargeImageIndexStored);
    t.Property("ShowCaption", &L::GetShowCaption, &L::SetShowCaption).Default(true);
    t.Property("Width", &L::GetWidth, &L::SetWidth).Default(0);
    // ImageIndex is the item's own, written by its rule even while it follows the large index:
    // a description holding both writes both back.
    t.Property("SyncImageIndex", &L::GetSyncImageIndex, &L::SetSyncImageIndex).Default(true);
}
IMPLEMENT_CLASS(TdxBarLargeButton)

template <> void ClassDescription<TdxBarStatic>::Describe(TClassTables& t)
{
    using S = TdxBarStatic;
    t.Property("Alignment", &S::GetAlignment, &S::SetAlignment, kAlignmentInfo).Default(taCenter);
    t.Property("AllowClick", &S::GetAllowClick, &S::SetAllowClick).Default(false);
    t.Property("BorderStyle", &S::GetBorderStyle, &S::SetBorderStyle, kStaticBorderInfo).Default(sbsNone);
    t.Property("Glyph", &S::GetGlyph, &S::SetGlyph);
    t.Property("Height", &S::GetHeight, &S::SetHeight).Default(0);
    t.Property("LeftIndent", &S::GetLeftIndent, &S::SetLeftIndent).Default(0);
    t.Property("RightIndent", &S::GetRightIndent, &S::SetRightIndent).Default(0);
    t.Property("Width", &S::GetWidth, &S::SetWidth).Default(0);
    t.Property("ShowCaption", &S::GetShowCaption, &S::SetShowCaption).Default(true);
}
IMPLEMENT_CLASS(TdxBarStatic)

template <> void ClassDescription<TdxBarWindowItem>::Describe(TClassTables& t)
{
    t.Property("Text", &TdxBarWindowItem::GetText, &TdxBarWindowItem::SetText);
    t.Field("OnChange", &TdxBarWindowItem::OnChange);
    t.Field("OnCurChange", &TdxBarWindowItem::OnCurChange);
    t.Field("OnEnter", &TdxBarWindowItem::OnEnter);
    t.Field("OnExit", &TdxBarWindowItem::OnExit);
    t.Field("OnKeyDown", &TdxBarWindowItem::OnKeyDown);
}
IMPLEMENT_CLASS(TdxBarWindowItem)

template <> void ClassDescription<TdxCustomBarEdit>::Describe(TClassTables& t)
{
    t.Property("Width", &TdxCustomBarEdit::GetWidth, &TdxCustomBarEdit::SetWidth).Default(100);
    t.Property("ShowCaption", &TdxCustomBarEdit::GetShowCaption, &TdxCustomBarEdit::SetShowCaption).Default(false);
}
IMPLEMENT_CLASS(TdxCustomBarEdit)

template <> void ClassDescription<TdxBarEdit>::Describe(TClassTables& t)
{
    t.Property("Glyph", &TdxBarEdit::GetGlyph, &TdxBarEdit::SetGlyph);
    t.Property("MaxLength", &TdxBarEdit::GetMaxLength, &TdxBarEdit::SetMaxLength).Default(0);
    t.Field("ReadOnly", &TdxBarEdit::FReadOnly).Default(false);
    t.Property("StyleEdit", &TdxBarEdit::GetStyleEdit, &TdxBarEdit::SetStyleEdit);
}
IMPLEMENT_CLASS(TdxBarEdit)

template <> void ClassDescription<TCustomdxBarCombo>::Describe(TClassTables& t)
{
    t.Field("ShowEditor", &TCustomdxBarCombo::FShowEditor).Default(true);
    t.Field("OnCloseUp", &TCustomdxBarCombo::OnCloseUp);
    t.Field("OnDropDown", &TCustomdxBarCombo::OnDropDown);
    t.Field("OnCheckKeyForDropDownWindow", &TCustomdxBarCombo::OnCheckKeyForDropDownWindow);
    t.Field("OnGetDropDownWindow", &TCustomdxBarCombo::OnGetDropDownWindow);
}
IMPLEMENT_CLASS(TCustomdxBarCombo)

template <> void ClassDescription<TdxBarCustomCombo>::Describe(TClassTables& t)
{
    t.Property("DropDownCount", &TdxBarCustomCombo::GetDropDownCount, &TdxBarCustomCombo::SetDropDownCount).Default(8);
    // Zero means the width is worked out from the edit and the widest string, see
    // CalcDropDownWidth.
    t.Field("DropDownWidth", &TdxBarCustomCombo::FDropDownWidth).Default(0);
    t.Field("OnDrawItem", &TdxBarCustomCombo::OnDrawItem);
    t.Field("OnMeasureItem", &TdxBarCustomCombo::OnMeasureItem);
}
IMPLEMENT_CLASS(TdxBarCustomCombo)

template <> void ClassDescription<TdxBarCombo>::Describe(TClassTables& t)
{
    // Zero means no fixed height: a row then takes its measured height or, failing that, the
    // height of the list's font.
    t.Field("ItemHeight", &TdxBarCombo::FItemHeight).Default(0);
    t.Property("Items", &TdxBarCombo::GetItemsStrings, &TdxBarCombo::SetItems);
    t.Property("Sorted", &TdxBarCombo::GetSorted, &TdxBarCombo::SetSorted).Default(false);
    // Set after Sorted, whose setter looks the index up again from the text and would overwrite an
    // index given before it.
    t.Property("ItemIndex", &TdxBarCombo::GetItemIndex, &TdxBarCombo::SetItemIndex).Default(-1);
}
IMPLEMENT_CLASS(TdxBarCombo)

// --- Separator ----------------------------------------------------------------------------------

bool TdxBarSeparator::CanBePlacedOn(TObject*, AnsiString& errorText)
{
    // The target is not looked at: placing is refused everywhere, and the text tells the caller
    // why.
    errorText = AnsiString(SdxCantPlaceSeparator);
    return false;
}

AnsiString TdxBarSeparator::GetNewItemCaption() const
{
    return AnsiString(SdxNewSeparatorCaption);
}

TdxBarCustomizingActions TdxBarSeparator::GetSupportedActions()
{
    // A separator is never counted as used, nor joins a button group.
    return TdxBarItem::GetSupportedActions() & ~(kCustomizingActionMostRecentlyUsed | kCustomizingActionButtonGroup);
}

// --- Button -------------------------------------------------------------------------------------

void TdxBarButton::SetButtonStyle(TdxBarButtonStyle value)
{
    if (FButtonStyle == value)
        return;
    FButtonStyle = value;
    // The new style is stored first because SetDown judges by it. With an unchecked style the
    // button always goes up; with another checked style, the last down button of a group that
    // forbids all up stays down.
    SetDown(false);
    NotifyListsChanged(false);
}

// Scans all items of the manager and returns the first other checked-style button that is down and
// has the same group index, or null when there is none or no manager. It does not treat group 0
// specially, so SetDown tests for 0 before asking; otherwise unrelated ungrouped buttons would
// count as one group.
TdxBarButton* TdxBarButton::FindDownButtonOfGroup() const
{
    if (FBarManager == nullptr)
        return nullptr;
    for (Integer i = 0; i < FBarManager->GetItemCount(); ++i) {
        auto* other = dynamic_cast<TdxBarButton*>(FBarManager->GetItem(i));
        if (other != nullptr && other != this && other->IsCheckedStyle() && other->FGroupIndex == FGroupIndex &&
            other->FDown)
            return other;
    }
    return nullptr;
}

bool TdxBarButton::AnotherButtonOfGroupDown() const
{
    return FindDownButtonOfGroup() != nullptr;
}

void TdxBarButton::SetDown(bool value)
{
    if (FDown == value)
        return;
    // Only a checked style can go down, but raising is accepted in any style; SetButtonStyle needs
    // that after leaving a checked style.
    if (value && !IsCheckedStyle())
        return;
    TdxBarButton* previous = nullptr;
    // Group rules apply to a non-zero group outside loading. Going down remembers the button to
    // raise; going up is refused when it would leave the group with none down and AllowAllUp is
    // off. While loading, stored states are taken as they come, since the other members may not be
    // read yet.
    if (IsCheckedStyle() && FGroupIndex != 0 && !IsLoading()) {
        if (value)
            previous = FindDownButtonOfGroup();
        else if (!FAllowAllUp && !AnotherButtonOfGroupDown())
            return;
    }
    FDown = value;
    if (IsLoading())
        return;
    // The links show the state: a button raised by another of its group is drawn up at once.
    NotifyControls(&TdxBarItemControl::Repaint);
    // Must come after FDown is stored. Say A is down and B is pressed in a group without
    // AllowAllUp: A's own SetDown(false) looks for another down button, finds B and lets A go up.
    // Called earlier, it would find none and leave both down.
    if (previous != nullptr)
        previous->SetDown(false);
}

void TdxBarButton::SetGroupIndex(Integer value)
{
    if (FGroupIndex == value)
        return;
    // A button without a checked style cannot join a group, so 0 is stored whatever was asked. The
    // index is set before SetDown(false), so the new group's rule decides: entering a group with
    // no other button down and AllowAllUp off leaves a pressed button down.
    FGroupIndex = IsCheckedStyle() ? value : 0;
    SetDown(false);
}

void TdxBarButton::SetAllowAllUp(bool value)
{
    if (FAllowAllUp == value)
        return;
    // The setting belongs to the whole group, so it is copied to each member. The members' fields
    // are written directly, since going through their setters would start the same walk again from
    // each of them. Group 0 is no group and changes this button alone.
    FAllowAllUp = value;
    if (FGroupIndex != 0 && FBarManager != nullptr)
        for (Integer i = 0; i < FBarManager->GetItemCount(); ++i)
            if (auto* other = dynamic_cast<TdxBarButton*>(FBarManager->GetItem(i));
                other != nullptr && other->FGroupIndex == FGroupIndex)
                other->FAllowAllUp = value;
}

namespace
{
// True when the list holding the link is owned by a TdxBar. A null link, or a list without an
// owner, counts as not being on a toolbar, and CanUseAccel then accepts the accelerator of any
// enabled item.
bool IsToolbarLink(TdxBarItemLink* link)
{
    TdxBarItemLinks* links = link != nullptr ? link->GetLinks() : nullptr;
    return links != nullptr && links->GetLinksOwner() != nullptr &&
           dynamic_cast<TdxBar*>(links->GetLinksOwner()->GetLinksOwnerObject()) != nullptr;
}
} // namespace

bool TdxBarButton::CanUseAccel(TdxBarItemLink* link) const
{
    if (!GetEnabled())
        return false;
    if (!IsToolbarLink(link))
        return true;
    // On a toolbar only a shown caption has an accelerator.
    const TdxBarPaintStyle style = link->GetPaintStyle();
    return style == psCaption || style == psCaptionGlyph;
}

AnsiString TdxBarButton::GetNewItemCaption() const
{
    return AnsiString(SdxNewButtonCaption);
}

TdxBarCustomizingActions TdxBarButton::GetSupportedActions()
{
    return TdxBarItem::GetSupportedActions() | kCustomizingActionPaintStyle;
}

void TdxBarButton::DoClick()
{
    // The state flips before the inherited click handling, which therefore sees the new one.
    // SetDown may refuse: clicking the only down button of a group without AllowAllUp leaves it
    // down, yet the click still goes on.
    if (GetEnabled() && IsCheckedStyle())
        SetDown(!FDown);
    TdxBarItem::DoClick();
}

void TdxBarButton::ActionChange(TObject* sender, bool checkDefaults)
{
    TdxBarItem::ActionChange(sender, checkDefaults);
    // With checkDefaults set, a button that is already down keeps its state; otherwise it follows
    // the action's Checked, still subject to the style and group rules of SetDown.
    if (auto* action = dynamic_cast<TCustomAction*>(sender); action != nullptr && (!checkDefaults || !FDown))
        SetDown(action->GetChecked());
}

// Down is stored with the form only while it is the button's own value, not when the action link
// supplies the checked state.
bool TdxBarButton::IsDownStored() const
{
    return GetActionLink() == nullptr || !GetActionLink()->IsCheckedLinked();
}

// --- Window items -------------------------------------------------------------------------------

void TdxBarWindowItem::SetText(const AnsiString& value)
{
    if (FText == value)
        return;
    FText = value;
    Change();
}

// Silent while loading, so text set by a form raises no OnChange. CurChange has no such test.
void TdxBarWindowItem::Change()
{
    if (!IsLoading() && OnChange)
        OnChange(this);
}

// An item can have several links, each with its own control; only the focused one is being edited.
// Null means no link is in edit, and GetCurText and SetCurText then fall back to the stored text.
TdxBarWinControl* TdxBarWindowItem::GetEditingControl() const
{
    for (Integer i = 0; i < GetLinkCount(); ++i)
        if (auto* control = dynamic_cast<TdxBarWinControl*>(GetLinkControl(GetLink(i)));
            control != nullptr && control->GetFocused())
            return control;
    return nullptr;
}

AnsiString TdxBarWindowItem::GetCurText() const
{
    TdxBarWinControl* control = GetEditingControl();
    return control != nullptr ? control->EditText() : FText;
}

void TdxBarWindowItem::SetCurText(const AnsiString& value)
{
    // During editing the text goes to the focused control and SetText is not called from here, so
    // this path raises no OnChange itself.
    if (TdxBarWinControl* control = GetEditingControl())
        control->SetEditText(value);
    else
        SetText(value);
}

void TdxBarWindowItem::CurChange()
{
    if (OnCurChange)
        OnCurChange(this);
}

void TdxBarWindowItem::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TdxBarWindowItem::DoExit()
{
    if (OnExit)
        OnExit(this);
}

// The key is passed by reference so that a handler's change to it reaches the caller.
void TdxBarWindowItem::KeyDown(Word& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TdxBarWindowItem::KeyUp(Word& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TdxBarWindowItem::KeyPress(char& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

TdxCustomBarEdit::TdxCustomBarEdit(TComponent* owner) : TdxBarWindowItem(owner)
{
    // Agrees with the Default(false) registered for ShowCaption; change the two together.
    SetShowCaption(false);
}

void TdxCustomBarEdit::ReadState(TReader& reader)
{
    // Done before the first read only. The clearing has to precede the inherited ReadState, or it
    // would wipe the glyph just read, and the flag lets a later read of the same item keep the
    // glyph an earlier one brought.
    if (!FGlyphClearedForReading) {
        FGlyphClearedForReading = true;
        TBitmap none;  // empty, and with the key colour and transparency of a new bitmap
        GetGlyph()->Assign(&none);
    }
    TdxBarWindowItem::ReadState(reader);
}

void TdxCustomBarEdit::SetWidth(Integer value)
{
    // Zero and negative widths are ignored and the old width stays.
    if (value > 0)
        FWidth = value;
}

bool TdxCustomBarEdit::CanUseAccel(TdxBarItemLink* link) const
{
    if (!GetEnabled())
        return false;
    // On a toolbar the accelerator needs a visible caption to show it; elsewhere being enabled is
    // enough.
    TdxBarItemLinks* links = link != nullptr ? link->GetLinks() : nullptr;
    if (links != nullptr && links->GetLinksOwner() != nullptr &&
        dynamic_cast<TdxBar*>(links->GetLinksOwner()->GetLinksOwnerObject()) != nullptr)
        return GetShowCaption();
    return true;
}

// --- Combos -------------------------------------------------------------------------------------

HWND TCustomdxBarCombo::GetOpenDropDownHandle()
{
    if (!FDroppedDown)
        return nullptr;
    // The window remembered by DropDown is the one on screen. Asking through GetDropDownHandle
    // instead would raise OnGetDropDownWindow again and might get a different window.
    if (FSuppliedWindow != nullptr)
        return FSuppliedWindow;
    TWinControl* own = GetDropDownWindow();
    return own != nullptr && own->HandleAllocated() ? own->Handle() : nullptr;
}

HWND TCustomdxBarCombo::GetDropDownHandle()
{
    // Once the event is assigned its answer is final, even when it leaves the handle null; the
    // combo's own window is not used as a fallback.
    if (OnGetDropDownWindow) {
        HWND window = nullptr;
        OnGetDropDownWindow(this, window);
        return window;
    }
    TWinControl* own = GetDropDownWindow();
    return own != nullptr && own->HandleAllocated() ? own->Handle() : nullptr;
}

namespace
{
// The combo control of the item that asked for the drop-down: the one marked dropped down.
template <class Control = TCustomdxBarComboControl>
Control* DroppingControl(const TCustomdxBarCombo* combo)
{
    for (Integer i = 0; i < combo->GetLinkCount(); ++i)
        if (auto* control = dynamic_cast<Control*>(GetLinkControl(combo->GetLink(i)));
            control != nullptr && control->GetDroppedDown())
            return control;
    return nullptr;
}
} // namespace

void TCustomdxBarCombo::DropDown(int x, int y)
{
    if (FDroppedDown)
        return;
    // Set before the event, so a handler that calls DropDown again returns at once.
    FDroppedDown = true;
    // The OnDropDown handler may destroy this item; the guard lets the code after it find out
    // before touching any member.
    TcxObjectLinkGuard self(this);
    if (OnDropDown)
        OnDropDown(this);
    // Without a window from the program, the base class only marks itself open and raises the
    // event. TdxBarCustomCombo calls it for that and then shows its own list.
    if (!self.Alive() || !OnGetDropDownWindow)
        return;
    HWND window = GetDropDownHandle();
    // Nothing can be shown, so the item goes back to closed and a later DropDown can try again.
    if (window == nullptr || !IsWindow(window)) {
        FDroppedDown = false;
        return;
    }
    FSuppliedWindow = window;
    RECT wr{};
    GetWindowRect(window, &wr);
    // The window keeps its own size and only its position is chosen. A window at 100,50 to 300,200
    // measures 200 by 150, so for x 10 and y 40 the starting rectangle is 10,40 to 210,190; the
    // dropping control may then return other bounds.
    TRect r{x, y, x + (wr.Right - wr.Left), y + (wr.Bottom - wr.Top)};
    if (TCustomdxBarComboControl* control = DroppingControl(this))
        r = control->DropDownBounds(x, y, {r.Width(), r.Height()});
    // Both calls avoid activation so that the keyboard focus stays where it is while the window is
    // open.
    SetWindowPos(window, nullptr, r.Left, r.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

void TCustomdxBarCombo::CloseUp()
{
    if (!FDroppedDown)
        return;
    // The flag and the remembered handle are cleared before the window is hidden, so a CloseUp
    // caused by the hiding finds nothing left to do. The window is hidden, not destroyed, because
    // the program supplied it; IsWindow covers the case that the program has already destroyed it.
    FDroppedDown = false;
    if (HWND window = std::exchange(FSuppliedWindow, nullptr); window != nullptr && IsWindow(window))
        ShowWindow(window, SW_HIDE);
    if (OnCloseUp)
        OnCloseUp(this);
}

bool TCustomdxBarCombo::IsKeyForDropDownWindow(Word key, TShiftState)
{
    // Tab, Enter and Escape are held back from the drop-down window by default; other keys may go
    // to it.
    return key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE;
}

bool TCustomdxBarCombo::CheckKeyForDropDownWindow(Word key, TShiftState shift)
{
    bool accept = IsKeyForDropDownWindow(key, shift);
    // The handler receives the default answer in accept and can overturn it either way.
    if (OnCheckKeyForDropDownWindow)
        OnCheckKeyForDropDownWindow(this, key, shift, accept);
    return accept;
}

// --- String combo -------------------------------------------------------------------------------

TdxBarCustomCombo::TdxBarCustomCombo(TComponent* owner)
    : TCustomdxBarCombo(owner), FItems(std::make_unique<TStringList>())
{
    FItems->OnChange = TNotifyEvent(this, &TdxBarCustomCombo::ItemsChanged);
}

TdxBarCustomCombo::~TdxBarCustomCombo()
{
    // Detached first so that no change notice runs into a combo being destroyed. The list box,
    // built with a pointer to this combo, is then released while the combo's members still exist.
    FItems->OnChange = nullptr;
    FListBox.reset();
}

// Creates the list box on first use. GetDropDownWindow returns the same pointer without creating
// it, so asking for the window of a combo that was never opened gives null.
TdxBarDropDownListBox* TdxBarCustomCombo::GetListBox()
{
    if (FListBox == nullptr)
        FListBox = std::make_unique<TdxBarDropDownListBox>(this);
    return FListBox.get();
}

TWinControl* TdxBarCustomCombo::GetDropDownWindow()
{
    return FListBox.get();
}

void TdxBarCustomCombo::DropDown(int x, int y)
{
    if (FDroppedDown)
        return;
    // The program's own window replaces the list.
    if (OnGetDropDownWindow) {
        TCustomdxBarCombo::DropDown(x, y);
        return;
    }
    // The list needs a control already marked as dropped down, and a bar with a window. Without
    // them nothing opens, no event is raised and FDroppedDown stays false.
    TdxBarComboControl* control = DroppingControl<TdxBarComboControl>(this);
    TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
    if (bar == nullptr || !bar->HandleAllocated())
        return;
    // Raises OnDropDown before any row is measured, so strings that a handler adds there are part
    // of the list about to open.
    TCustomdxBarCombo::DropDown(x, y);
    TdxBarDropDownListBox* list = GetListBox();
    list->SetBarControl(bar);
    list->GetFont()->Assign(bar->GetFont());
    list->HandleNeeded();
    // Owner-drawn kinds measure their rows (pictures beside the strings) on the list's canvas,
    // each row for itself: a row the combo does not measure keeps the height of the list's font.
    TCanvas* listCanvas = list->GetCanvas();
    listCanvas->GetFont()->Assign(list->GetFont());
    // All rows are measured before the list is filled, because one positive height, or a fixed
    // FItemHeight, is enough to switch the whole list to variable rows.
    std::vector<Integer> measured;
    bool measures = FItemHeight > 0;
    for (Integer i = 0; i < FItems->Count(); ++i) {
        measured.push_back(DoMeasureItem(listCanvas, i));
        measures = measures || measured.back() > 0;
    }
    list->SetVariableRows(measures);
    // The rows are copied afresh at each opening, which picks up changes made to the combo's
    // strings while it was closed.
    list->GetItems()->Clear();
    for (Integer i = 0; i < FItems->Count(); ++i)
        list->GetItems()->Add(FItems->Strings(i));
    // A row the combo leaves unmeasured: the height of "Qq" in a measured list, else the row the
    // list lays out for its font.
    const Integer fontRow = measures ? listCanvas->TextHeight("Qq") : list->GetRowHeight(0);
    std::vector<Integer> widths, heights;
    for (Integer i = 0; i < FItems->Count(); ++i) {
        const Integer m = measured[std::size_t(i)];
        // A row's own measure wins, then the fixed item height, then the font's row. With no fixed
        // height, measures of 0 and 20 and a font row of 13, the list becomes variable with rows
        // of 13 and 20.
        const Integer height = m > 0 ? m : FItemHeight > 0 ? FItemHeight : fontRow;
        if (measures)
            list->SetRowHeight(i, height);
        widths.push_back(MeasureItemWidth(listCanvas, i));
        heights.push_back(measures ? height : fontRow);
    }
    const Integer editWidth = control->GetItemRect().Width() - control->GetEditOffset();
    const Integer width = CalcDropDownWidth(editWidth, widths, GetSystemMetrics(SM_CXVSCROLL));
    const Integer height = CalcDropDownHeight(heights);
    const TRect r = control->DropDownBounds(x, y, {width, height});
    // Selected only now, when the rows exist for the index to refer to.
    list->SetItemIndex(control->GetCurIndex());
    list->ShowAt(r);
    // A press still held on the combo goes on into the list.
    // (the state as of the press being handled: a release may already wait in the queue)
    if ((GetKeyState(VK_LBUTTON) & 0x8000) != 0) {
        list->SetTracking(true);
        SetCapture(list->Handle());
    }
}

void TdxBarCustomCombo::CloseUp()
{
    if (!FDroppedDown)
        return;
    if (FListBox != nullptr) {
        // Capture is released only if the list holds it, so that another window's capture is left
        // alone. The list is hidden before the inherited CloseUp raises OnCloseUp.
        if (FListBox->HandleAllocated() && GetCapture() == FListBox->Handle())
            ReleaseCapture();
        FListBox->SetTracking(false);
        FListBox->Hide();
    }
    TCustomdxBarCombo::CloseUp();
}

bool TdxBarCustomCombo::CheckKeyForDropDownWindow(Word key, TShiftState shift)
{
    // Only the arrow and page keys without Alt go to the list. Everything else, Home and End
    // included, is left to the editor.
    if (shift.Contains(ssAlt))
        return false;
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
}

void TdxBarCustomCombo::CurChange()
{
    // The OnCurChange handler runs first, so the search below uses the text as the handler leaves
    // it.
    TCustomdxBarCombo::CurChange();
    // An open list follows what is typed.
    if (FDroppedDown && FListBox != nullptr && FListBox->HandleAllocated())
        FListBox->SetItemIndex(FindPrefixItem(GetCurText()));
}

TStrings* TdxBarCustomCombo::GetItemsStrings() const
{
    return FItems.get();
}

void TdxBarCustomCombo::SetItems(TStrings* value)
{
    // The strings are copied into the combo's own list. Null is ignored, and so is that same list,
    // which would otherwise be assigned to itself.
    if (value != nullptr && value != FItems.get())
        FItems->SetStrings(*value);
}

void TdxBarCustomCombo::ItemsChanged(TObject*)
{
    // An index past the new end is dropped, while the text stays: with index 3 and three strings
    // left, the index becomes -1.
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
}

void TdxBarCustomCombo::SetItemIndex(Integer value)
{
    if (FItemIndex == value)
        return;
    if (IsLoading()) {
        FItemIndex = value;  // the strings may come after the index in the form
        return;
    }
    // Any index outside the list means no selection and empties the text: on a combo of five
    // strings, 99 acts like -1.
    if (value < 0 || value >= FItems->Count())
        value = -1;
    FItemIndex = value;
    const AnsiString text = value >= 0 ? FItems->Strings(value) : AnsiString();
    // SetText raises OnChange only when the text differs. Moving between two equal strings changes
    // the index alone, so Change is called directly to report it.
    if (text != FText)
        TdxBarWindowItem::SetText(text);
    else
        Change();
}

void TdxBarCustomCombo::SetText(const AnsiString& value)
{
    // Keeps the current index when its string already equals the text. With A, B, A and index 2,
    // setting A stays at 2, where IndexOf would jump to 0. A text not in the list gives -1. The
    // index is settled before the inherited call, so an OnChange handler sees both values
    // matching.
    if (!(FItemIndex >= 0 && FItemIndex < FItems->Count() && FItems->Strings(FItemIndex) == value))
        FItemIndex = FItems->IndexOf(value);
    TdxBarWindowItem::SetText(value);
}

void TdxBarCustomCombo::SetSorted(bool value)
{
    if (FSorted == value)
        return;
    FSorted = value;
    FItems->SetSorted(value);
    // Sorting moves the strings, so the index is found again through the text, which stays the
    // same.
    FItemIndex = FItems->IndexOf(FText);
}

void TdxBarCustomCombo::Loaded()
{
    TCustomdxBarCombo::Loaded();
    // SetItemIndex takes any value while loading, so the range check is made here once the strings
    // are in.
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
}

void TdxBarCustomCombo::DrawItem(TCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState)
{
    // An index outside the list, such as -1, draws the combo's current text instead of a row.
    const AnsiString text = index >= 0 && index < FItems->Count() ? FItems->Strings(index) : GetText();
    canvas->FillRect(r);
    // The 2 pixels on the left are allowed for in CalcDropDownWidth, which adds 2 to each text
    // width.
    canvas->TextOut(r.Left + 2, r.Top, text);
}

Integer TdxBarCustomCombo::MeasureItem(TCanvas*, Integer)
{
    // Zero means not measured; DropDown then chooses the height itself.
    return 0;
}

void TdxBarCustomCombo::DoDrawItem(TCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState state)
{
    // GetListCanvas returns this canvas while an item is being drawn, so an OnDrawItem handler
    // draws where the caller wants it. The previous value is put back on both exits, which keeps
    // nested drawing right and leaves no stale canvas after an exception.
    TCanvas* previous = FDrawCanvas;
    FDrawCanvas = canvas;
    try {
        if (OnDrawItem) {
            OnDrawItem(this, index, r, state);
            // The focus frame is added after the handler so that its drawing cannot cover it. The
            // combo's own DrawItem gets no frame here.
            if (state.Contains(odFocused))
                canvas->DrawFocusRect(r);
        } else {
            DrawItem(canvas, index, r, state);
        }
    } catch (...) {
        FDrawCanvas = previous;
        throw;
    }
    FDrawCanvas = previous;
}

Integer TdxBarCustomCombo::DoMeasureItem(TCanvas* canvas, Integer index)
{
    if (!OnMeasureItem)
        return MeasureItem(canvas, index);
    // The handler starts from a usable height. One that leaves it unchanged therefore still
    // returns a positive value, and DropDown treats the rows as measured.
    Integer height = FItemHeight > 0 ? FItemHeight : canvas->TextHeight("Qq");
    OnMeasureItem(this, index, height);
    return height;
}

TCanvas* TdxBarCustomCombo::GetListCanvas()
{
    // Outside drawing this falls back to the list's canvas, creating the list box if there is none
    // yet.
    return FDrawCanvas != nullptr ? FDrawCanvas : GetListBox()->GetCanvas();
}

Integer TdxBarCustomCombo::MeasureItemWidth(TCanvas* canvas, Integer index)
{
    return index >= 0 && index < FItems->Count() ? canvas->TextWidth(FItems->Strings(index)) : 0;
}

Integer TdxBarCustomCombo::FindPrefixItem(const AnsiString& text) const
{
    // Finds the string sharing the longest beginning with the text, ignoring case; the first wins
    // a tie. For Black, Blue, Green and the text blu, Black matches 2 letters, then Blue matches
    // all 3 and index 1 is returned at once. With blx the result stays at Black, index 0. Empty
    // text, or no common first letter, gives -1.
    const AnsiString upper = AnsiUpperCase(text);
    std::size_t best = 0;
    Integer result = -1;
    for (Integer i = 0; i < FItems->Count(); ++i) {
        const AnsiString item = AnsiUpperCase(FItems->Strings(i));
        // A string that differs within the first best characters cannot beat the match already
        // found, so comparing goes on from there rather than from the start.
        if (item.compare(0, best, upper, 0, best) != 0 || item.size() < best)
            continue;
        std::size_t length = best;
        while (length < upper.size() && length < item.size() && item[length] == upper[length])
            ++length;
        if (length > best) {
            best = length;
            result = i;
            if (best == upper.size())
                return result;
        }
    }
    return result;
}

Integer TdxBarCustomCombo::CalcDropDownWidth(Integer editWidth, const std::vector<Integer>& textWidths,
                                             Integer scrollBarWidth) const
{
    const bool scrolls = FItems->Count() > FDropDownCount;
    Integer width = FDropDownWidth;
    if (width <= 0) {
        // Makes the outer width equal the edit's unless a string needs more. An edit of 120 with a
        // scroll bar of 17 gives 99 here and 120 again at the return. Without a scroll bar, a text
        // of 130 raises 116 to 132 and the result is 136. A fixed FDropDownWidth ignores the
        // texts.
        width = editWidth > 0 ? editWidth - 4 : FDropDownWidth;
        if (scrolls)
            width -= scrollBarWidth;
        for (Integer textWidth : textWidths)
            width = std::max(width, textWidth + 2);
    }
    return width + 4 + (scrolls ? scrollBarWidth : 0);
}

Integer TdxBarCustomCombo::CalcDropDownHeight(const std::vector<Integer>& rowHeights) const
{
    Integer height = 4;
    // At most FDropDownCount rows are counted, and a negative count is taken as 0. Ten rows of 13
    // with a count of 8 give 4 + 104 = 108; an empty list gives 4.
    const std::size_t rows = std::min<std::size_t>(rowHeights.size(), std::size_t(std::max(FDropDownCount, 0)));
    for (std::size_t i = 0; i < rows; ++i)
        height += rowHeights[i];
    return height;
}

// --- Static ------------------------------------------------------------------------------------

int StaticBorderWidth(TdxBarStaticBorderStyle style)
{
    // Etched and bump frames take twice the width of lowered and raised ones; no border, or an
    // unlisted value, takes none.
    switch (style) {
    case sbsLowered:
    case sbsRaised: return 1;
    case sbsEtched:
    case sbsBump: return 2;
    default: return 0;
    }
}

void TdxBarStatic::SetAlignment(TAlignment value)
{
    if (FAlignment == value)
        return;
    FAlignment = value;
    // Alignment moves the content within the same extent, so a repaint is enough and the bar need
    // not be laid out again.
    if (!IsLoading())
        NotifyControls(&TdxBarItemControl::Repaint);
}

void TdxBarStatic::SetBorderStyle(TdxBarStaticBorderStyle value)
{
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    if (IsLoading())
        return;
    // With both extents fixed the frame cannot change the size: a repaint is enough.
    if (FWidth != 0 && FHeight != 0)
        NotifyControls(&TdxBarItemControl::Repaint);
    else
        NotifyControls(&TdxBarItemControl::RelayoutBar);
}

void TdxBarStatic::SetSize(Integer& field, Integer value)
{
    // Negative sizes become 0 before the comparison, so setting -5 on a size that is already 0
    // changes nothing and causes no new layout.
    value = std::max<Integer>(value, 0);
    if (field == value)
        return;
    field = value;
    if (!IsLoading())
        NotifyControls(&TdxBarItemControl::RelayoutBar);
}

// --- Large button ------------------------------------------------------------------------------

TdxBarLargeButton::TdxBarLargeButton(TComponent* owner)
    : TdxBarButton(owner), FHotGlyph(std::make_unique<TBitmap>())
{
    SetShowCaption(true);
    // Reports changes made to the bitmap itself as well as those made through SetHotGlyph. The
    // button owns the bitmap, so the captured pointer is valid as long as the bitmap can call it.
    FHotGlyph->OnChange = [this](TObject*) { HotGlyphChanged(); };
}

TdxBarLargeButton::~TdxBarLargeButton() = default;

void TdxBarLargeButton::SetAutoGrayScale(bool value)
{
    if (FAutoGrayScale == value)
        return;
    FAutoGrayScale = value;
    NotifyControls(&TdxBarItemControl::Repaint);
}

void TdxBarLargeButton::SetHeight(Integer value)
{
    // A negative height is ignored and the old one stays, whereas TdxBarStatic::SetSize turns it
    // into 0.
    if (value < 0 || value == FHeight)
        return;
    FHeight = value;
    NotifyControls(&TdxBarItemControl::RelayoutBar);
}

void TdxBarLargeButton::SetWidth(Integer value)
{
    if (value < 0 || value == FWidth)
        return;
    FWidth = value;
    NotifyControls(&TdxBarItemControl::RelayoutBar);
    WidthChanged();
}

void TdxBarLargeButton::WidthChanged()
{
    NotifyControls(&TdxBarItemControl::RelayoutBar);
}

void TdxBarLargeButton::SetGlyphLayout(TdxBarGlyphLayout value)
{
    if (FGlyphLayout == value)
        return;
    FGlyphLayout = value;
    NotifyControls(&TdxBarItemControl::RelayoutBar);
}

void TdxBarLargeButton::SetHotGlyph(TBitmap* value)
{
    // The copy's change notice redraws the links.
    FHotGlyph->Assign(value);
}

void TdxBarLargeButton::SetHotImageIndex(Integer value)
{
    if (FHotImageIndex == value)
        return;
    FHotImageIndex = value;
    HotGlyphChanged();
}

void TdxBarLargeButton::SetLargeImageIndex(Integer value)
{
    if (FLargeImageIndex == value)
        return;
    FLargeImageIndex = value;
    LargeGlyphChanged();
}

void TdxBarLargeButton::SetSyncImageIndex(bool value)
{
    // Records that the form gave this value explicitly. It stands before the early return because
    // a stored value equal to the current one counts too; SetImageIndex then leaves the setting
    // alone.
    if (IsLoading() && !FSynchronizing)
        FSyncImageIndexLoaded = true;
    if (FSyncImageIndex == value)
        return;
    FSyncImageIndex = value;
    // Switching on makes the small index follow the large one, not the reverse. Switching off
    // leaves both as they are.
    if (value)
        LargeGlyphChanged();
}

void TdxBarLargeButton::SetImageIndex(Integer value)
{
    // FSynchronizing tells an index copied from the large one from an index set by a caller or the
    // form; only the latter is recorded and can end the synchronisation.
    if (IsLoading() && !FSynchronizing)
        FImageIndexLoaded = true;
    TdxBarButton::SetImageIndex(value);
    if (FSynchronizing)
        return;
    // Suppose the form stores just ImageIndex 5: the large index is still -1, so it becomes 5 too
    // and synchronisation stays on. FSynchronizing stops SetLargeImageIndex from writing the small
    // index back. A form that had already set SyncImageIndex to false keeps its large index.
    if (IsLoading() && FLargeImageIndex == -1 && (FSyncImageIndex || !FSyncImageIndexLoaded)) {
        // A form that stored only the small index gets the same large image.
        FSynchronizing = true;
        SetLargeImageIndex(value);
        FSynchronizing = false;
    } else if (!FSyncImageIndexLoaded) {
        // A small index set on its own ends the synchronisation, unless the form being read has
        // stated SyncImageIndex itself.
        FSyncImageIndex = false;
    }
}

void TdxBarLargeButton::SynchronizeImageIndexes()
{
    if (FSynchronizing || !FSyncImageIndex)
        return;
    if (IsLoading() && FImageIndexLoaded) {
        // Both indexes came from the form: they stay in step only when they agree.
        FSyncImageIndex = FLargeImageIndex == GetImageIndex();
        return;
    }
    FSynchronizing = true;
    // Calls the inherited setter, past the override that would take this for a caller's own index.
    // The flag around it makes any call that comes back here during the change return at once.
    TdxBarButton::SetImageIndex(FLargeImageIndex);
    FSynchronizing = false;
}

void TdxBarLargeButton::HotGlyphChanged()
{
    NotifyControls(&TdxBarItemControl::HotGlyphChanged);
}

void TdxBarLargeButton::LargeGlyphChanged()
{
    // The small index is brought into step first, so that controls told of the change read a
    // matching pair.
    SynchronizeImageIndexes();
    NotifyControls(&TdxBarItemControl::LargeGlyphChanged);
}

bool TdxBarLargeButton::CanUseAccel(TdxBarItemLink* link) const
{
    if (!GetEnabled())
        return false;
    if (!IsToolbarLink(link))
        return true;
    // On a toolbar the standard style shows the caption of a large button; a hidden caption has
    // no accelerator.
    const TdxBarPaintStyle style = link->GetPaintStyle();
    return GetShowCaption() && (style == psStandard || style == psCaption || style == psCaptionGlyph);
}

bool TdxBarLargeButton::IsLargeImageIndexStored() const
{
    // As with Down, an index supplied by the action link is not stored with the form.
    return GetActionLink() == nullptr || !GetActionLink()->IsImageIndexLinked();
}

void TdxBarLargeButton::Loaded()
{
    TdxBarButton::Loaded();
    // Both flags describe only the form just read. Left set, FSyncImageIndexLoaded would stop a
    // later SetImageIndex from ending the synchronisation.
    FImageIndexLoaded = false;
    FSyncImageIndexLoaded = false;
}
