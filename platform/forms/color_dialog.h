#pragma once

#include "platform/forms/colors.h"
#include "platform/forms/dialogs.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/string_list.h"

#include <memory>
#include <string_view>

inline constexpr std::string_view SColorDialogTitle = "Цвет"_cpv;
inline constexpr std::string_view SBasicColorsCaption = "Основные цвета:"_cpv;
inline constexpr std::string_view SCustomColorsCaption = "Дополнительные цвета:"_cpv;
inline constexpr std::string_view SDefineColorsCaption = "Определить цвет >>"_cpv;
inline constexpr std::string_view SAddCustomColorCaption = "Добавить в набор"_cpv;
inline constexpr std::string_view SRedCaption = "Красный:"_cpv;
inline constexpr std::string_view SGreenCaption = "Зелёный:"_cpv;
inline constexpr std::string_view SBlueCaption = "Синий:"_cpv;

enum TColorDialogOption
{
    cdFullOpen,
    cdPreventFullOpen,
    cdShowHelp,
    cdSolidColor,
    cdAnyColor
};
using TColorDialogOptions = TSet<TColorDialogOption>;
extern const TEnumInfo ColorDialogOptionInfo;

// The 48 basic colours, row by row (8 columns, 6 rows).
inline constexpr int kBasicColorCount = 48;
inline constexpr int kCustomColorCount = 16;
TColor BasicColor(int index);

// The colour grids of the dialog: cells of this pitch, 8 to a row, counted from the grid's
// top-left corner (tests click a cell's centre).
inline constexpr int kColorCellWidth = 24;
inline constexpr int kColorCellHeight = 21;
inline constexpr int kColorGridColumns = 8;

// The colour dialog. Its form is "ColorDialogForm" with:
//   BasicColors       the 48 basic colours (a click picks one)
//   CustomColors      the 16 custom colours (a click picks one)
//   DefineButton      opens the colour editor (disabled with cdPreventFullOpen)
//   RedEdit, GreenEdit, BlueEdit, SampleBox, AddCustomButton   the colour editor, shown when
//                     open (cdFullOpen or after DefineButton); AddCustomButton puts the colour
//                     into the next custom cell
//   OKButton, CancelButton
// All colours are solid at 32 bits per pixel, so cdSolidColor leaves the choice as it is.
class TColorDialog : public TCommonDialog
{
    DECLARE_CLASS(TColorDialog, TCommonDialog)

public:
    explicit TColorDialog(TComponent* owner);
    ~TColorDialog() override;

    TColor GetColor() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    // Up to 16 lines "ColorA=BBGGRR" .. "ColorP=BBGGRR" (the colour's number in hexadecimal);
    // lines that are missing or do not parse leave their cell white.
    TStrings* GetCustomColors() const { return FCustomColors.get(); }
    void SetCustomColors(TStrings* value);
    TColorDialogOptions GetOptions() const { return FOptions; }
    void SetOptions(TColorDialogOptions value) { FOptions = value; }

    // The custom colour of a cell (0..15) as CustomColors gives it.
    TColor CustomColor(int index) const;
    void SetCustomColor(int index, TColor color);

protected:
    TCustomForm* CreateForm() override;
    AnsiString DefaultCaption() const override { return AnsiString(SColorDialogTitle); }

private:
    TColor FColor = clBlack;
    std::unique_ptr<TStringList> FCustomColors;
    TColorDialogOptions FOptions;
};

// A queued answer for a colour dialog: the user picked color and pressed OK.
TDialogAnswer AnswerColorDialog(TColor color);
