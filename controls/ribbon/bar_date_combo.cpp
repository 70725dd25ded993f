/*
 * Keeps a date as the text of a bar item: there is no date field, so GetDate parses the text, and
 * SetDate clamps and formats a date and stores it through SetText. New dates arrive as text, as a
 * pick in the popup navigator, which comes back through PopupDateSelected, or from the OK of a
 * modal dialog. While FSettingDate is on, SetText leaves DateOnStart as it is; otherwise a write
 * turns it to bdsCustom. The navigator belongs to the item and its window is hidden on close-up
 * and reused, so DropDown hands it date, font and colours again when it opens.
 */
#include "controls/ribbon/bar_date_combo.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/bar_extra_glyphs.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/screen.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/numbers.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{
const TEnumInfo kDateOnStartInfo{{"bdsToday", "bdsNullDate", "bdsCustom"}};
}

template <> void ClassDescription<TdxBarDateCombo>::Describe(TClassTables& t)
{
    using C = TdxBarDateCombo;
    t.Property("DateOnStart", &C::GetDateOnStart, &C::SetDateOnStart, kDateOnStartInfo).Default(bdsToday);
    // MaxDate first, so that a stored MinDate finds its upper bound already set.
    t.Property("MaxDate", &C::GetMaxDate, &C::SetMaxDate).Stored(&C::IsMaxDateStored);
    t.Property("MinDate", &C::GetMinDate, &C::SetMinDate).Stored(&C::IsMinDateStored);
    t.Property("ShowClearButton", &C::GetShowClearButton, &C::SetShowClearButton).Default(true);
    t.Property("ShowDayText", &C::GetShowDayText, &C::SetShowDayText).Default(true);
    t.Property("ShowTodayButton", &C::GetShowTodayButton, &C::SetShowTodayButton).Default(true);
    // Last, so that a stored text is parsed and clamped with the bounds and ShowDayText already
    // read. Under the other two values of DateOnStart it is not stored, and Loaded writes it anew.
    t.Property("Text", &TdxBarWindowItem::GetText, &TdxBarWindowItem::SetText).Stored(&C::IsTextStored);
}
IMPLEMENT_CLASS(TdxBarDateCombo)

template <> void ClassDescription<TdxBarDateComboControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarDateComboControl)

// --- Item --------------------------------------------------------------------------------------

TdxBarDateCombo::TdxBarDateCombo(TComponent* owner) : TCustomdxBarCombo(owner)
{
    LoadExtraGlyph(*GetGlyph(), ExtraGlyphName(TdxBarExtraGlyph::DateCombo));
    // FShowDayText is still false, so today goes in without a day name, and the flag keeps
    // FDateOnStart at bdsToday. SetShowDayText below then rewrites the text with the day name.
    FSettingDate = true;
    SetText(DateText(Date()));
    FSettingDate = false;
    FNavigator = std::make_unique<TdxBarDateNavigator>(nullptr);
    FNavigator->Combo = this;
    FNavigator->SetIsPopup(true);
    SetShowDayText(true);
}

TdxBarDateCombo::~TdxBarDateCombo()
{
    FNavigator.reset();
}

AnsiString TdxBarDateCombo::DateText(TDateTime date) const
{
    if (date == kNullDate)
        return {};
    const AnsiString shortDate = CalendarDateToText(date);
    return FShowDayText ? FormatDateTime("ddd ", date) + shortDate : shortDate;
}

// With ShowDayText on, everything up to the first blank is dropped as the day name, so "Fri
// 5/14/2010" is read from "5/14/2010". A text without a blank is read whole, so the date may be
// typed alone. What does not read gives the null date.
TDateTime TdxBarDateCombo::DateOfText(const AnsiString& text) const
{
    if (!FShowDayText)
        return CalendarTextToDate(text);
    const std::size_t blank = text.find(' ');
    return CalendarTextToDate(blank == AnsiString::npos ? text : text.substr(blank + 1));
}

TDateTime TdxBarDateCombo::Clamp(TDateTime date) const
{
    if (date == kNullDate)
        return date;
    if (FMinDate != 0 && date < FMinDate)
        return FMinDate;
    if (FMaxDate != 0 && date > FMaxDate)
        return FMaxDate;
    return date;
}

TDateTime TdxBarDateCombo::GetDate() const
{
    return DateOfText(GetText());
}

void TdxBarDateCombo::SetDate(TDateTime value)
{
    SetText(DateText(Clamp(value)));
}

// Writes a date without making it the custom one, such as today at start. The flag ends up off
// whatever it was before, so a caller that holds it on must set it again.
void TdxBarDateCombo::PutDate(TDateTime date)
{
    FSettingDate = true;
    SetDate(date);
    FSettingDate = false;
}

// Parses, clamps and formats what it is given, so the item holds either a date in its own format
// or, when the text does not read, an empty text. With MaxDate at 20 May 2010, "5/25/2010" is kept
// as "Thu 5/20/2010".
void TdxBarDateCombo::SetText(const AnsiString& value)
{
    const AnsiString text = DateText(Clamp(DateOfText(value)));
    // Comes before the test for an unchanged text: writing the same date again still makes it the
    // custom one, to be stored.
    if (!FSettingDate)
        FDateOnStart = bdsCustom;
    if (text == GetText())
        return;
    TCustomdxBarCombo::SetText(text);
    ShowTextInControls();
}

void TdxBarDateCombo::ShowTextInControls()
{
    // An editor that shows the item's text follows it.
    for (Integer i = 0; i < GetLinkCount(); ++i)
        if (auto* control = dynamic_cast<TdxBarWinControl*>(GetLinkControl(GetLink(i)));
            control != nullptr && control->GetFocused())
            control->ResetEditText();
    NotifyControls(&TdxBarItemControl::Repaint);
}

void TdxBarDateCombo::ApplyDateOnStart()
{
    switch (FDateOnStart) {
    case bdsToday: PutDate(Date()); break;
    case bdsNullDate: PutDate(kNullDate); break;
    case bdsCustom: PutDate(GetDate()); break;
    }
}

void TdxBarDateCombo::SetDateOnStart(TdxBarDateOnStart value)
{
    FDateOnStart = value;
    // While the item is being read its bounds may not be set yet, so the value is only kept here
    // and Loaded applies it.
    if (!IsLoading())
        ApplyDateOnStart();
}

void TdxBarDateCombo::Loaded()
{
    ApplyDateOnStart();
    TCustomdxBarCombo::Loaded();
}

// Runs after a bound has changed. Clamp returns the null date unchanged, so an empty item stays
// empty.
void TdxBarDateCombo::ReclampCurrent()
{
    const TDateTime current = GetDate();
    const TDateTime clamped = Clamp(current);
    if (clamped != current)
        SetDate(clamped);
}

// A value beyond MaxDate is pulled back to it, which keeps the bounds in the order Clamp relies
// on: with MaxDate at 20 May, setting 25 May gives 20 May and leaves one allowed day.
void TdxBarDateCombo::SetMinDate(TDateTime value)
{
    // A bound of 0 is no bound: it neither limits the other nor is limited by it.
    if (value != 0 && FMaxDate != 0 && value > FMaxDate)
        value = FMaxDate;
    if (value == FMinDate)
        return;
    FMinDate = value;
    ReclampCurrent();
}

void TdxBarDateCombo::SetMaxDate(TDateTime value)
{
    if (value != 0 && FMinDate != 0 && value < FMinDate)
        value = FMinDate;
    if (value == FMaxDate)
        return;
    FMaxDate = value;
    ReclampCurrent();
}

void TdxBarDateCombo::SetShowDayText(bool value)
{
    if (FShowDayText == value)
        return;
    // The date is read under the old setting and written under the new.
    const TDateTime current = GetDate();
    FShowDayText = value;
    const bool saved = FSettingDate;
    FSettingDate = true;
    // The base method is called directly, so the date is neither parsed nor clamped again and
    // DateOnStart keeps its value. The flag is restored rather than cleared, in case the caller
    // holds it on.
    TCustomdxBarCombo::SetText(DateText(current));
    FSettingDate = saved;
    ShowTextInControls();
}

// DropDown and the navigator find their bar, painter and owner window through this, so a control
// has to report itself dropped down before DropDown runs.
TdxBarItemControl* TdxBarDateCombo::DroppedControl() const
{
    for (Integer i = 0; i < GetLinkCount(); ++i)
        if (auto* control = dynamic_cast<TCustomdxBarComboControl*>(GetLinkControl(GetLink(i)));
            control != nullptr && control->GetDroppedDown())
            return control;
    return nullptr;
}

bool TdxBarDateCombo::IsKeyForDropDownWindow(Word key, TShiftState)
{
    return key != VK_TAB && key != VK_ESCAPE;
}

TWinControl* TdxBarDateCombo::GetDropDownWindow()
{
    return FNavigator.get();
}

// Without a dropped-down control on a bar that has a window, nothing opens. The size depends on
// the font and on the real window's frame, so the look is set first, then the window is made,
// measured and placed.
void TdxBarDateCombo::DropDown(int x, int y)
{
    if (FDroppedDown)
        return;
    // The program's own window replaces the kind's.
    if (OnGetDropDownWindow) {
        TCustomdxBarCombo::DropDown(x, y);
        return;
    }
    auto* control = dynamic_cast<TCustomdxBarComboControl*>(DroppedControl());
    TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
    if (bar == nullptr || !bar->HandleAllocated())
        return;
    TdxBarDateNavigator* nav = FNavigator.get();
    TDateTime date = GetDate();
    // An empty item opens on today, but stays empty until a date is picked.
    if (date == kNullDate)
        date = Date();
    nav->SetFirstDate(date);
    nav->SetSelStart(date);
    nav->OnDateSelected = TNotifyEvent(this, &TdxBarDateCombo::PopupDateSelected);
    nav->ShowTodayButton = FShowTodayButton;
    nav->ShowClearButton = FShowClearButton;
    // The window belongs to the bar window it drops from, and takes the editor's look.
    if (nav->HandleAllocated() && GetWindow(nav->Handle(), GW_OWNER) != bar->Handle())
        nav->ReleaseWindow();
    nav->GetFont()->Assign(bar->GetFont());
    TColor text = clWindowText, back = clWindow;
    if (TdxBarPainter* painter = control->GetPainter())
        painter->GetEditColors(control, text, back);
    nav->SetColor(back);
    nav->GetFont()->SetColor(text);
    TCustomdxBarCombo::DropDown(x, y);
    nav->HandleNeeded();
    nav->CalcMetrics();
    const TSize size = nav->CalcSize();
    const TRect r = control->DropDownBounds(x, y, size);
    nav->SetBounds(r.Left, r.Top, size.cx, size.cy);
    // Shown without activation, so that the focus stays where it is.
    SetWindowPos(nav->Handle(), HWND_TOPMOST, r.Left, r.Top, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // A press still held on the combo's button ends in the drop-down, not on the bar.
    if ((GetKeyState(VK_LBUTTON) & 0x8000) != 0)
        SetCapture(nav->Handle());
}

void TdxBarDateCombo::CloseUp()
{
    if (!FDroppedDown)
        return;
    if (ShowsSuppliedWindow()) {
        TCustomdxBarCombo::CloseUp();
        return;
    }
    TdxBarDateNavigator* nav = FNavigator.get();
    const bool shown = nav->HandleAllocated() && IsWindowVisible(nav->Handle());
    // Ends a held arrow, a pressed button or an open month list, so that none of them outlives the
    // drop-down.
    if (shown)
        nav->CancelTracking();
    TCustomdxBarCombo::CloseUp();
    if (nav->HandleAllocated())
        ShowWindow(nav->Handle(), SW_HIDE);
}

// Closing menus can run code that destroys the control or the item, so each has a guard that is
// asked before it is touched again. The chosen date is read first, while the navigator surely
// exists.
void TdxBarDateCombo::PopupDateSelected(TObject*)
{
    TcxObjectLinkGuard alive(this);
    const TDateTime chosen = FNavigator->GetSelStart();
    auto* control = dynamic_cast<TCustomdxBarComboControl*>(DroppedControl());
    if (control != nullptr) {
        if (TdxBarItemLink* link = control->GetLink()) {
            TdxBarItemLink* origin = link->GetOriginLink();
            if (origin->GetLinks() != nullptr)
                origin->GetLinks()->BringToTopInRecentList(origin, true);
        }
        TcxObjectLinkGuard controlAlive(control);
        TCustomdxBarControl* bar = control->GetBarControl();
        if (bar != nullptr && IsLiveBarControl(bar))
            bar->HideWithParentMenus();
        if (controlAlive.Alive() && control->GetDroppedDown())
            control->SetDroppedDown(false);
    }
    if (!alive.Alive())
        return;
    if (FDroppedDown)
        CloseUp();
    // Last, once the drop-down is closed. A pick before MinDate becomes MinDate here.
    SetDate(chosen);
}

void TdxBarDateCombo::Click()
{
    TCustomdxBarCombo::Click();
    // The dialog changes the text, so a read-only item does not open it.
    if (!OnClick && !FReadOnly)
        ShowDateDialog();
}

// Edit and navigator stand on the left, the buttons on the right, all f apart. With TodayWidth 60,
// ButtonHeight 20, a navigator of 150 by 140 and an edit 21 high, bw is 90, bh 23 and f 5, so the
// client area is 255 by 176. OK runs from 5 to 28 and Cancel from 33 to 56; Today and Clear are
// placed from the bottom, at 120 and 148, so that Clear ends at 171, level with the navigator.
TdxBarDateCombo::DialogLayout TdxBarDateCombo::CalcDialogLayout(const TdxBarDateNavigator& navigator,
                                                                const TSize& nav, int editHeight)
{
    DialogLayout l;
    const int bw = navigator.TodayWidth * 3 / 2;
    const int bh = MulDiv(navigator.ButtonHeight, 7, 6);
    const int f = navigator.ButtonHeight / 4;
    l.ClientWidth = nav.cx + bw + 3 * f;
    l.ClientHeight = editHeight + nav.cy + 3 * f;
    l.Edit = {f, f, f + nav.cx, f + editHeight};
    l.Navigator = {f, l.Edit.Bottom + f, f + nav.cx, l.Edit.Bottom + f + nav.cy};
    const int x = l.Edit.Right + f;
    l.Ok = {x, f, x + bw, f + bh};
    l.Cancel = {x, l.Ok.Bottom + f, x + bw, l.Ok.Bottom + f + bh};
    const int todayTop = l.ClientHeight - 2 * f - 2 * bh;
    l.Today = {x, todayTop, x + bw, todayTop + bh};
    const int clearTop = l.ClientHeight - f - bh;
    l.Clear = {x, clearTop, x + bw, clearTop + bh};
    return l;
}

// The form owns the controls, and they go with it. The item itself is changed only after OK; until
// then edit and navigator just follow each other.
bool TdxBarDateCombo::ShowDateDialog()
{
    auto form = std::make_unique<TCustomForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetCaption(AnsiString(SdxBarSelectTheDate));
    if (TdxBarManager* manager = GetBarManager())
        form->GetFont()->Assign(manager->GetFont());
    TCustomForm* dialog = form.get();
    auto* edit = new TEdit(dialog);
    edit->SetParent(dialog);
    auto* nav = new TdxBarDateNavigator(dialog);
    nav->Combo = this;
    nav->SetBorderStyle(0);
    nav->SetParent(dialog);
    nav->SetVisible(true);
    auto button = [dialog](const char* caption) {
        auto* b = new TButton(dialog);
        b->SetParent(dialog);
        b->SetCaption(caption);
        return b;
    };
    TButton* ok = button("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    TButton* cancel = button("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    TButton* today = FShowTodayButton ? button(AnsiString(SdxBarDateToday).c_str()) : nullptr;
    TButton* clear = FShowClearButton ? button(AnsiString(SdxBarDateClear).c_str()) : nullptr;

    // The navigator follows what the edit reads, the null date included; a text that does not
    // read is left alone while it is being typed.
    auto followEdit = [this, edit, nav] {
        const AnsiString text = edit->GetText();
        const TDateTime date = DateOfText(text);
        if (date == kNullDate && !text.empty())
            return;
        nav->SetSelStart(date);
    };
    edit->OnChange = TNotifyEvent([followEdit](TObject*) { followEdit(); });
    // SetSelStart does not raise OnDateSelected, so the edit and the navigator cannot call each
    // other in a circle.
    nav->OnDateSelected = TNotifyEvent([this, edit, nav](TObject*) { edit->SetText(DateText(nav->GetSelStart())); });
    nav->OnDateDoubleClick = TNotifyEvent([dialog](TObject*) { dialog->SetModalResult(mrOk); });
    auto setTo = [this, edit, nav](TDateTime date) {
        nav->SetSelStart(date);
        edit->SetText(DateText(date));
    };
    if (today != nullptr) {
        today->SetTag(1);
        today->OnClick = TNotifyEvent([setTo](TObject*) { setTo(Date()); });
    }
    if (clear != nullptr) {
        clear->SetTag(2);
        clear->OnClick = TNotifyEvent([setTo](TObject*) { setTo(kNullDate); });
    }

    nav->GetFont()->Assign(form->GetFont());
    edit->GetFont()->Assign(form->GetFont());
    nav->HandleNeeded();
    // CalcDialogLayout reads TodayWidth and ButtonHeight, so they have to be measured with the
    // dialog's font first.
    nav->CalcMetrics();
    const TSize navSize = nav->CalcSize();
    const DialogLayout l = CalcDialogLayout(*nav, navSize, edit->GetHeight());
    edit->SetBoundsRect(l.Edit);
    nav->SetBoundsRect(l.Navigator);
    ok->SetBoundsRect(l.Ok);
    cancel->SetBoundsRect(l.Cancel);
    if (today != nullptr)
        today->SetBoundsRect(l.Today);
    if (clear != nullptr)
        clear->SetBoundsRect(l.Clear);
    form->SetClientWidth(l.ClientWidth);
    form->SetClientHeight(l.ClientHeight);
    form->SetPosition(poScreenCenter);
    edit->SetText(GetText());
    followEdit();
    form->SetActiveControl(edit);

    FDialogForm = dialog;
    FDialogNavigator = nav;
    FDialogEdit = edit;
    TcxObjectLinkGuard alive(this);
    const TModalResult result = form->ShowModal();
    // The item can be destroyed while the modal loop runs; its members must not be touched then,
    // not even to clear the pointers into the form.
    if (!alive.Alive())
        return false;
    FDialogForm = nullptr;
    FDialogNavigator = nullptr;
    FDialogEdit = nullptr;
    if (result != mrOk)
        return false;
    // SetText pulls a date outside the bounds in and turns an unreadable text into an empty one;
    // the answer is true in these cases as well.
    SetText(edit->GetText());
    return true;
}

// --- Control -----------------------------------------------------------------------------------

TdxBarDateCombo* TdxBarDateComboControl::GetDateCombo() const
{
    return dynamic_cast<TdxBarDateCombo*>(GetItem());
}

// The sign is swallowed only when the editor's text reads as a date: "+" turns "Fri 5/14/2010"
// into "Sat 5/15/2010". Otherwise it is typed as usual, which dates with "-" as separator need.
// The new date is not clamped here but when it passes through SetText.
void TdxBarDateComboControl::EditWndProc(TMessage& message)
{
    TdxBarDateCombo* combo = GetDateCombo();
    if (message.Msg == WM_CHAR && combo != nullptr && (message.WParam == '+' || message.WParam == '-')) {
        const TDateTime date = combo->DateOfText(EditText());
        if (date != kNullDate) {
            SetEditText(combo->DateText(date + (message.WParam == '+' ? 1 : -1)));
            return;
        }
    }
    TCustomdxBarComboControl::EditWndProc(message);
}
