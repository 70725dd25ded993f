/*
 * Implements a bar combo that offers sixteen fixed colours, an optional automatic colour and,
 * through a dialog, other colours. The item keeps its colour and list index in step both ways:
 * setting a colour selects its entry, and selecting an entry sets the colour. FSettingColor marks
 * the first direction so that it does not feed back into the second. The bar control adds the
 * dialog button as a further part and passes the shown entry's colour to the item in DialogColor
 * and UseDialogColor, which have to be set before DirectClick runs.
 */
#include "controls/ribbon/bar_color_combo.h"

#include <algorithm>

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_painter.h"
#include "controls/ribbon/bar_extra_glyphs.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/color_dialog.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/object_links.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"

// The values hold blue, green and red from the high byte down, so 0x0000FF is red and 0xFF0000 is
// blue. A row's position is also its list index, less the automatic entry, so reordering rows
// changes what a given index means.
const std::array<TdxBarColorEntry, 16> kBarComboColors = {{
    {"Black", TColor(0x000000)},  {"Maroon", TColor(0x000080)}, {"Green", TColor(0x008000)},
    {"Olive", TColor(0x008080)},  {"Navy", TColor(0x800000)},   {"Purple", TColor(0x800080)},
    {"Teal", TColor(0x808000)},   {"Gray", TColor(0x808080)},   {"Silver", TColor(0xC0C0C0)},
    {"Red", TColor(0x0000FF)},    {"Lime", TColor(0x00FF00)},   {"Yellow", TColor(0x00FFFF)},
    {"Blue", TColor(0xFF0000)},   {"Fuchsia", TColor(0xFF00FF)}, {"Aqua", TColor(0xFFFF00)},
    {"White", TColor(0xFFFFFF)},
}};

template <> void ClassDescription<TdxBarColorCombo>::Describe(TClassTables& t)
{
    using C = TdxBarColorCombo;
    t.Property("AutoColor", &C::GetAutoColor, &C::SetAutoColor).Default(clWindowText);
    t.Property("AutoColorText", &C::GetAutoColorText, &C::SetAutoColorText).Stored(&C::IsAutoColorTextStored);
    t.Property("Color", &C::GetColor, &C::SetColor);
    t.Property("CustomColorText", &C::GetCustomColorText, &C::SetCustomColorText)
        .Stored(&C::IsCustomColorTextStored);
    // The default follows ShowAutoColor, 16 rows without the automatic entry and 17 with it, so a
    // predicate decides on storing instead of a constant.
    t.Property("DropDownCount", &C::GetDropDownCount, &C::SetDropDownCount).Stored(&C::IsDropDownCountStored);
    t.Property("ShowAutoColor", &C::GetShowAutoColor, &C::SetShowAutoColor).Default(false);
    t.Property("ShowCustomColorButton", &C::GetShowCustomColorButton, &C::SetShowCustomColorButton).Default(false);
    t.Field("ShowEditor", &C::FShowEditor).Default(false);
}
IMPLEMENT_CLASS(TdxBarColorCombo)

template <> void ClassDescription<TdxBarColorComboControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarColorComboControl)

// --- Item --------------------------------------------------------------------------------------

TdxBarColorCombo::TdxBarColorCombo(TComponent* owner)
    : TdxBarCustomCombo(owner), FAutoColorText(SAutoColorText), FCustomColorText(SCustomColorText)
{
    SetDropDownCount(16);
    LoadExtraGlyph(*GetGlyph(), ExtraGlyphName(TdxBarExtraGlyph::ColorCombo));
    FillColorList();
    // Entry 0 is Black, the initial FColor, so colour and index agree from the start. The flag
    // keeps Change from writing the colour while the index is being set.
    FSettingColor = true;
    SetItemIndex(0);
    FSettingColor = false;
    FShowEditor = false;
}

void TdxBarColorCombo::RepaintControls()
{
    NotifyControls(&TdxBarItemControl::Repaint);
}

void TdxBarColorCombo::FillColorList()
{
    TStringList* items = GetItems();
    items->BeginUpdate();
    items->Clear();
    // The automatic entry has to come first, because AutoOffset shifts the table rows by exactly
    // one while it is shown.
    if (FShowAutoColor)
        items->Add(FAutoColorText);
    for (const TdxBarColorEntry& entry : kBarComboColors)
        items->Add(entry.Name);
    items->EndUpdate();
}

// With the automatic entry shown, index 5 is table row 4, Navy; without it, index 5 is row 5,
// Purple.
TColor TdxBarColorCombo::ColorOfIndex(Integer index) const
{
    // Index -1 lands here too, which is how the custom entry gets its swatch colour and why Change
    // leaves FColor as it was for that entry.
    if (index < 0 || index >= 16 + AutoOffset())
        return FColor;
    if (FShowAutoColor && index == 0)
        return FAutoColor;
    return kBarComboColors[std::size_t(index - AutoOffset())].Color;
}

// The automatic colour is compared as stored, before system colours are resolved. With the
// defaults, clWindowText selects the automatic entry and clBlack still selects Black, even when
// window text is black. With the entry hidden, that same clWindowText resolves to black and
// selects Black.
Integer TdxBarColorCombo::IndexOfColor(TColor color) const
{
    if (FShowAutoColor && color == FAutoColor)
        return 0;
    const TColor rgb = TColor(ColorToRGB(color));
    for (std::size_t i = 0; i < kBarComboColors.size(); ++i)
        if (kBarComboColors[i].Color == rgb)
            return Integer(i) + AutoOffset();
    return -1;
}

void TdxBarColorCombo::SyncItemIndex()
{
    // The earlier flag value is put back at the end instead of false, so a call made while the
    // flag is already set does not clear it early.
    const bool previous = FSettingColor;
    FSettingColor = true;
    const Integer index = IndexOfColor(FColor);
    // Two custom colours both give -1, so the index can stay put although the colour changed. The
    // repaint and the change notice are then made here directly.
    if (index == GetItemIndex()) {
        RepaintControls();
        Change();
    } else {
        SetItemIndex(index);
    }
    // A colour outside the list reads as the custom entry.
    if (index < 0)
        FText = FCustomColorText;
    FSettingColor = previous;
}

void TdxBarColorCombo::SetColor(TColor value)
{
    if (value == FColor)
        return;
    // The new colour has to be stored first, because SyncItemIndex looks up the entry from FColor.
    FColor = value;
    SyncItemIndex();
}

void TdxBarColorCombo::Change()
{
    // When SyncItemIndex moves the index, FColor already holds the wanted value. Reading it back
    // from the entry would replace a system colour with the plain table colour it matched.
    if (!FSettingColor)
        FColor = ColorOfIndex(GetItemIndex());
    TdxBarCustomCombo::Change();
}

void TdxBarColorCombo::SetAutoColor(TColor value)
{
    if (value == FAutoColor)
        return;
    FAutoColor = value;
    if (!FShowAutoColor)
        return;
    // FColor keeps its value, but its entry may differ now: a colour equal to the old automatic
    // value moves to a table row or to the custom entry, and one equal to the new value moves to
    // entry 0.
    SyncItemIndex();
    RepaintControls();
}

void TdxBarColorCombo::SetAutoColorText(const AnsiString& value)
{
    if (value == FAutoColorText)
        return;
    FAutoColorText = value;
    if (!FShowAutoColor)
        return;
    GetItems()->Put(0, value);
    RepaintControls();
}

void TdxBarColorCombo::SetCustomColorText(const AnsiString& value)
{
    if (value == FCustomColorText)
        return;
    FCustomColorText = value;
    // The custom text is not a list item, so it reaches the shown text here only while no list
    // entry is selected.
    if (GetItemIndex() < 0)
        FText = value;
    RepaintControls();
}

void TdxBarColorCombo::SetShowAutoColor(bool value)
{
    if (value == FShowAutoColor)
        return;
    // This has to be read before FShowAutoColor changes. A count of 16 then becomes 17 when the
    // entry appears, while a count set to 10 stays 10.
    const bool keptDefault = GetDropDownCount() == DefaultDropDownCount(FShowAutoColor);
    FShowAutoColor = value;
    const bool previous = FSettingColor;
    FSettingColor = true;
    if (value)
        GetItems()->Insert(0, FAutoColorText);
    else
        GetItems()->Delete(0);
    FSettingColor = previous;
    if (keptDefault)
        SetDropDownCount(DefaultDropDownCount(value));
    // The table rows have moved by one: Red goes from index 9 to 10 when the automatic entry
    // appears, while FColor stays red.
    SyncItemIndex();
    RepaintControls();
}

void TdxBarColorCombo::SetShowCustomColorButton(bool value)
{
    if (value == FShowCustomColorButton)
        return;
    FShowCustomColorButton = value;
    NotifyControls(&TdxBarItemControl::Refresh);
}

void TdxBarColorCombo::Click()
{
    TdxBarCustomCombo::Click();
    // An OnClick handler or a read-only item takes the place of the dialog. UseDialogColor is
    // cleared on this path as well, so a start colour left by the button cannot leak into a later
    // plain click.
    if (OnClick || FReadOnly) {
        UseDialogColor = false;
        return;
    }
    TColorDialog* dialog = SharedColorDialog();
    dialog->SetColor(UseDialogColor ? DialogColor : FColor);
    UseDialogColor = false;
    if (dialog->Execute())
        SetColor(dialog->GetColor());
}

void TdxBarColorCombo::DrawItem(TCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState state)
{
    const AnsiString text = index < 0 ? FCustomColorText : GetItems()->Strings(index);
    // System colours past the last one the list can name have no swatch of their own.
    const bool swatch = !(index < 0 && FColor < 0 && FColor > clInfoBk);
    TRect textArea = r;
    if (swatch)
        textArea.Left = r.Left + kColorSwatchWidth;
    // The brush comes in with the row's background colour. It is kept because the swatch recolours
    // the same brush, and it is put back at the end.
    const TColor brush = canvas->GetBrush()->GetColor();
    canvas->FillRect(textArea);
    canvas->TextOut(textArea.Left + 1, (r.Top + r.Bottom - canvas->TextHeight(text)) / 2, text);
    if (swatch) {
        // The 30 pixel swatch has a one pixel border in the row colour, then a one pixel shadow
        // frame, which leaves a fill 26 pixels wide.
        TRect box{r.Left, r.Top, r.Left + kColorSwatchWidth, r.Bottom};
        canvas->FrameRect(box);
        InflateRect(box, -1, -1);
        canvas->GetBrush()->SetColor(clBtnShadow);
        canvas->FrameRect(box);
        InflateRect(box, -1, -1);
        canvas->GetBrush()->SetColor(ColorOfIndex(index));
        canvas->FillRect(box);
    }
    canvas->GetBrush()->SetColor(brush);
    if (state.Contains(odFocused))
        canvas->DrawFocusRect(r);
}

Integer TdxBarColorCombo::MeasureItem(TCanvas* canvas, Integer)
{
    // The four extra pixels match the two borders above and below the swatch, so a text height of
    // 13 gives a row of 17 and a fill 13 high.
    return canvas->TextHeight("0") + 4;
}

Integer TdxBarColorCombo::MeasureItemWidth(TCanvas* canvas, Integer index)
{
    return TdxBarCustomCombo::MeasureItemWidth(canvas, index) + kColorSwatchWidth;
}

// --- Control -----------------------------------------------------------------------------------

TdxBarColorCombo* TdxBarColorComboControl::GetColorCombo() const
{
    return dynamic_cast<TdxBarColorCombo*>(GetItem());
}

bool TdxBarColorComboControl::HasEllipsisButton()
{
    TdxBarColorCombo* item = GetColorCombo();
    return item != nullptr && item->GetShowCustomColorButton();
}

void TdxBarColorComboControl::CalcParts()
{
    TdxBarComboControl::CalcParts();
    if (GetPainter() == nullptr || FParts.size() < 5 || IsVertical())
        return;
    TRect r;
    GetEditRect(r);
    // The combo button is split off again from the whole edit, now ending before the new button.
    FParts[kEditPartButton].Left = r.Left;
    GetPainter()->CalcEllipsisEditParts(GetDrawParams(), FParts.data(), r);
}

void TdxBarColorComboControl::CalcDrawParams(bool full)
{
    TdxBarComboControl::CalcDrawParams(full);
    // The button shows pressed while its dialog is open.
    GetEditDrawParams()->EllipsisPressed = GetHidden();
}

void TdxBarColorComboControl::AdjustEditWindowRect(TRect& r)
{
    TdxBarComboControl::AdjustEditWindowRect(r);
    if (GetPainter() != nullptr)
        GetPainter()->AdjustColorComboRect(r);
}

void TdxBarColorComboControl::DrawEdit()
{
    TdxBarComboControl::DrawEdit();
    TdxBarPainter* painter = GetPainter();
    TdxBarItemControlDrawParams* p = GetDrawParams();
    if (painter == nullptr || p == nullptr || p->Canvas == nullptr || FParts.size() < 5 ||
        IsRectEmpty(FParts[kEditPartExtra]))
        return;
    const TRect button = FParts[kEditPartExtra];
    TRect margins;
    painter->GetSpinButtonMargins(p, margins);
    // The button rectangle is widened by the painter's margins to take in its frame. Clipping to
    // that area keeps the frame drawing off the rest of the edit, and the clip is undone before
    // the button itself is drawn.
    const TRect frame{button.Left - margins.Left, button.Top - margins.Top, button.Right + margins.Right,
                      button.Bottom + margins.Bottom};
    HDC dc = p->Canvas->GetHandle();
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, frame.Left, frame.Top, frame.Right, frame.Bottom);
    painter->DrawSpinButtonFrames(p, frame);
    RestoreDC(dc, saved);
    painter->DrawEllipsisButton(p, button);
}

void TdxBarColorComboControl::DrawValueText(HDC dc, const TRect& r)
{
    // The entry stays left of the drop-down and custom-colour buttons.
    TRect entry = r;
    if (FParts.size() > std::size_t(kEditPartButton) && !IsRectEmpty(FParts[kEditPartButton]))
        entry.Right = std::min(entry.Right, FParts[kEditPartButton].Left);
    DrawShownEntry(dc, entry);
}

bool TdxBarColorComboControl::IsSelected()
{
    // OpenColorDialog sets the hidden state on a toolbar while the dialog is open, so the combo
    // keeps its selected look for that time.
    return TdxBarComboControl::IsSelected() || GetHidden();
}

void TdxBarColorComboControl::RefreshIfShown()
{
    Repaint();
    if (GetHidden())
        SetDroppedDown(false);
}

void TdxBarColorComboControl::OpenColorDialog()
{
    TdxBarColorCombo* item = GetColorCombo();
    TCustomdxBarControl* bar = GetBarControl();
    if (item == nullptr || bar == nullptr)
        return;
    item->UseDialogColor = true;
    // The entry the combo shows: the one stepped to while editing, else the chosen one.
    item->DialogColor = item->ColorOfIndex(GetFocused() ? GetCurIndex() : item->GetItemIndex());
    if (TdxBarItemLink* link = GetLink()) {
        TdxBarItemLink* origin = link->GetOriginLink();
        if (origin->GetLinks() != nullptr)
            origin->GetLinks()->BringToTopInRecentList(origin, true);
    }
    const bool onToolbar = IsInNonPopupBar();
    // The dialog runs its own message loop, and this control may be destroyed before DirectClick
    // returns. The guard is asked before the control is touched again, and onToolbar was read
    // beforehand for the same reason.
    TcxObjectLinkGuard self(this);
    // On a toolbar the control stays and shows its button pressed; on a popup the whole chain of
    // menus is closed before the dialog opens.
    if (onToolbar)
        SetHidden(true);
    else
        bar->HideWithParentMenus();
    item->DirectClick();
    if (self.Alive() && onToolbar)
        SetHidden(false);
}

bool TdxBarColorComboControl::IsCursorOnButton()
{
    // The box part spans the whole edit: the button part is asked for by its own rectangle.
    TCustomdxBarControl* bar = GetBarControl();
    if (bar == nullptr || !bar->HandleAllocated() || FParts.size() <= std::size_t(kEditPartExtra))
        return false;
    // The position comes from the cursor and not from a message, so the test works both for clicks
    // on the bar and for clicks that reach the edit window, whose coordinates differ.
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(bar->Handle(), &p);
    return HasEllipsisButton() && PtInRect(FParts[kEditPartExtra], {p.X, p.Y});
}

void TdxBarColorComboControl::DoMouseDown(bool byMouse, TShiftState shift)
{
    if (byMouse && IsCursorOnButton()) {
        OpenColorDialog();
        return;
    }
    TdxBarComboControl::DoMouseDown(byMouse, shift);
}

void TdxBarColorComboControl::EditWndProc(TMessage& message)
{
    const bool button = message.Msg == WM_LBUTTONDOWN && IsCursorOnButton();
    const bool ctrlEnter = message.Msg == WM_KEYDOWN && message.WParam == VK_RETURN && GetKeyState(VK_CONTROL) < 0;
    // Both cases return without passing the message on, so the base class does not also treat the
    // click or the Enter key as ordinary edit input.
    if (button || ctrlEnter) {
        OpenColorDialog();
        return;
    }
    TdxBarComboControl::EditWndProc(message);
}
