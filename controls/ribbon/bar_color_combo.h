#pragma once

#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_kinds.h"

#include <array>

// The sixteen standard colours of the colour combo, in list order.
struct TdxBarColorEntry
{
    const char* Name;
    TColor Color;
};
extern const std::array<TdxBarColorEntry, 16> kBarComboColors;

inline constexpr std::string_view SAutoColorText = "(automatic)";
inline constexpr std::string_view SCustomColorText = "(custom)";
// The swatch left of each colour name.
inline constexpr int kColorSwatchWidth = 30;

// A combo of the sixteen standard colours, optionally headed by an automatic entry, each drawn
// with a swatch. A colour outside the list shows as the custom entry (index -1). The custom-colour
// button, or Ctrl+Enter, opens the colour dialog from the entry the combo shows.
class TdxBarColorCombo : public TdxBarCustomCombo
{
    DECLARE_CLASS(TdxBarColorCombo, TdxBarCustomCombo)

public:
    explicit TdxBarColorCombo(TComponent* owner);

    TColor GetAutoColor() const { return FAutoColor; }
    void SetAutoColor(TColor value);
    const AnsiString& GetAutoColorText() const { return FAutoColorText; }
    void SetAutoColorText(const AnsiString& value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    const AnsiString& GetCustomColorText() const { return FCustomColorText; }
    void SetCustomColorText(const AnsiString& value);
    bool GetShowAutoColor() const { return FShowAutoColor; }
    void SetShowAutoColor(bool value);
    bool GetShowCustomColorButton() const { return FShowCustomColorButton; }
    void SetShowCustomColorButton(bool value);
    // The colour the dialog starts from when the custom-colour button opens it.
    TColor DialogColor = clBlack;
    bool UseDialogColor = false;

    void FillColorList();
    // AutoColor for the automatic entry, a table colour, or Color for any other index.
    TColor ColorOfIndex(Integer index) const;
    // The entry of a colour (system colours by their current value), -1 for none.
    Integer IndexOfColor(TColor color) const;

    void Change() override;
    void Click() override;
    void DrawItem(TCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState state) override;
    Integer MeasureItem(TCanvas* canvas, Integer index) override;
    Integer MeasureItemWidth(TCanvas* canvas, Integer index) override;
    bool DrawsShownEntry() const override { return true; }

    bool IsAutoColorTextStored() const { return FAutoColorText != SAutoColorText; }
    bool IsCustomColorTextStored() const { return FCustomColorText != SCustomColorText; }
    bool IsDropDownCountStored() const { return GetDropDownCount() != DefaultDropDownCount(FShowAutoColor); }
    static Integer DefaultDropDownCount(bool showAutoColor) { return showAutoColor ? 17 : 16; }

private:
    int AutoOffset() const { return FShowAutoColor ? 1 : 0; }
    // ItemIndex from Color, without taking Color back from the entry.
    void SyncItemIndex();
    void RepaintControls();

    TColor FAutoColor = clWindowText;
    AnsiString FAutoColorText;
    TColor FColor = clBlack;
    AnsiString FCustomColorText;
    bool FSettingColor = false;
    bool FShowAutoColor = false;
    bool FShowCustomColorButton = false;
};

// The colour combo on a bar: a combo with the custom-colour button as its fifth part.
class TdxBarColorComboControl : public TdxBarComboControl
{
    DECLARE_CLASS(TdxBarColorComboControl, TdxBarComboControl)

public:
    explicit TdxBarColorComboControl(TdxBarItemLink* link) : TdxBarComboControl(link) {}

    TdxBarColorCombo* GetColorCombo() const;
    // Opens the colour dialog from the shown entry, as the button and Ctrl+Enter do.
    void OpenColorDialog();

    bool HasEllipsisButton() override;
    int GetPartCount() override { return 5; }
    void CalcParts() override;
    void CalcDrawParams(bool full) override;
    void AdjustEditWindowRect(TRect& r) override;
    void DrawEdit() override;
    void DrawValueText(HDC dc, const TRect& r) override;
    bool IsSelected() override;
    void RefreshIfShown() override;
    void DoMouseDown(bool byMouse, TShiftState shift) override;
    void EditWndProc(TMessage& message) override;

private:
    bool IsCursorOnButton();
};
