#pragma once

#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/ribbon/bar_date_navigator.h"

#include <memory>

class TCustomForm;
class TEdit;

enum TdxBarDateOnStart
{
    bdsToday,
    bdsNullDate,
    bdsCustom
};

inline constexpr std::string_view SdxBarSelectTheDate = "Select the date";

// A combo whose text is a date (with its short day name before it while ShowDayText is on),
// kept between MinDate and MaxDate; its drop-down is a one-month navigator and a click without an
// OnClick handler opens the "Select the date" dialog. A bound of 0 is not set and limits nothing
// on its side; the null date is never limited.
class TdxBarDateCombo : public TCustomdxBarCombo
{
    DECLARE_CLASS(TdxBarDateCombo, TCustomdxBarCombo)

public:
    explicit TdxBarDateCombo(TComponent* owner);
    ~TdxBarDateCombo() override;

    TDateTime GetDate() const;
    void SetDate(TDateTime value);
    // The text of a date as the item shows it, and the date of such a text.
    AnsiString DateText(TDateTime date) const;
    TDateTime DateOfText(const AnsiString& text) const;
    TDateTime Clamp(TDateTime date) const;

    TdxBarDateOnStart GetDateOnStart() const { return FDateOnStart; }
    void SetDateOnStart(TdxBarDateOnStart value);
    TDateTime GetMinDate() const { return FMinDate; }
    void SetMinDate(TDateTime value);
    TDateTime GetMaxDate() const { return FMaxDate; }
    void SetMaxDate(TDateTime value);
    bool GetShowDayText() const { return FShowDayText; }
    void SetShowDayText(bool value);
    bool GetShowTodayButton() const { return FShowTodayButton; }
    void SetShowTodayButton(bool value) { FShowTodayButton = value; }
    bool GetShowClearButton() const { return FShowClearButton; }
    void SetShowClearButton(bool value) { FShowClearButton = value; }

    void SetText(const AnsiString& value) override;
    void Loaded() override;
    void Click() override;
    void DropDown(int x, int y) override;
    void CloseUp() override;
    bool IsKeyForDropDownWindow(Word key, TShiftState shift) override;
    TWinControl* GetDropDownWindow() override;

    TdxBarDateNavigator* GetNavigator() const { return FNavigator.get(); }
    // The control whose drop-down is open, nil when none.
    TdxBarItemControl* DroppedControl() const;
    // The navigator in the open dialog, nil while none is shown.
    TdxBarDateNavigator* GetDialogNavigator() const { return FDialogNavigator; }
    TEdit* GetDialogEdit() const { return FDialogEdit; }

    // The dialog's layout for the navigator's metrics and size and the edit's height.
    struct DialogLayout
    {
        TRect Edit, Navigator, Ok, Cancel, Today, Clear;
        int ClientWidth = 0, ClientHeight = 0;
    };
    static DialogLayout CalcDialogLayout(const TdxBarDateNavigator& navigator, const TSize& navigatorSize,
                                         int editHeight);
    // Shows the dialog; answers whether it ended with OK.
    bool ShowDateDialog();

    bool IsMinDateStored() const { return FMinDate != 0; }
    bool IsMaxDateStored() const { return FMaxDate != 0; }
    bool IsTextStored() const { return FDateOnStart == bdsCustom; }

private:
    void ApplyDateOnStart();
    void PutDate(TDateTime date);
    void PopupDateSelected(TObject* sender);
    void ReclampCurrent();
    void ShowTextInControls();

    TdxBarDateOnStart FDateOnStart = bdsToday;
    std::unique_ptr<TdxBarDateNavigator> FNavigator;
    TdxBarDateNavigator* FDialogNavigator = nullptr;  // while the dialog shows
    TEdit* FDialogEdit = nullptr;
    TCustomForm* FDialogForm = nullptr;
    TDateTime FMinDate = 0;
    TDateTime FMaxDate = 0;
    bool FShowDayText = false;
    bool FShowTodayButton = true;
    bool FShowClearButton = true;
    bool FSettingDate = false;
};

// The date combo on a bar: "+" and "-" typed in the editor step the shown date by a day.
class TdxBarDateComboControl : public TCustomdxBarComboControl
{
    DECLARE_CLASS(TdxBarDateComboControl, TCustomdxBarComboControl)

public:
    explicit TdxBarDateComboControl(TdxBarItemLink* link) : TCustomdxBarComboControl(link) {}

    TdxBarDateCombo* GetDateCombo() const;
    void EditWndProc(TMessage& message) override;
};
