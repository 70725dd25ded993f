#pragma once

#include "platform/forms/dialogs.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/enum_set.h"

#include <memory>
#include <string_view>

inline constexpr std::string_view SFontDialogTitle = "Шрифт"_cpv;
inline constexpr std::string_view SFontFaceCaption = "Шрифт:"_cpv;
inline constexpr std::string_view SFontStyleCaption = "Начертание:"_cpv;
inline constexpr std::string_view SFontSizeCaption = "Размер:"_cpv;
inline constexpr std::string_view SFontEffectsCaption = "Видоизменение"_cpv;
inline constexpr std::string_view SFontStrikeOutCaption = "Зачёркнутый"_cpv;
inline constexpr std::string_view SFontUnderlineCaption = "Подчёркнутый"_cpv;
inline constexpr std::string_view SFontColorCaption = "Цвет:"_cpv;
inline constexpr std::string_view SFontSampleCaption = "Образец"_cpv;
inline constexpr std::string_view SFontSampleText = "АаБбЯя AaBbYyZz"_cpv;
inline constexpr std::string_view SFontApplyCaption = "Применить"_cpv;
inline constexpr std::string_view SFontNotFound = "Шрифт с таким именем не существует.\nВыберите шрифт из списка."_cpv;
inline constexpr std::string_view SFontSizeNumber = "Размер должен быть числом."_cpv;
inline constexpr std::string_view SFontSizeRange = "Размер должен быть в пределах от %d до %d пунктов."_cpv;

// The style list's entries, in the order of the list.
inline constexpr std::string_view SFontStyleNames[] = {"Обычный"_cpv, "Курсив"_cpv, "Полужирный"_cpv,
                                                       "Полужирный курсив"_cpv};

// Scoped: the font combo box of the utility controls has its own fdScreen .. fdBoth.
enum class TFontDialogDevice
{
    fdScreen,
    fdPrinter,
    fdBoth
};
extern const TEnumInfo FontDialogDeviceInfo;

enum TFontDialogOption
{
    fdAnsiOnly,
    fdTrueTypeOnly,
    fdEffects,
    fdFixedPitchOnly,
    fdForceFontExist,
    fdNoFaceSel,
    fdNoOEMFonts,
    fdNoSimulations,
    fdNoSizeSel,
    fdNoStyleSel,
    fdNoVectorFonts,
    fdShowHelp,
    fdWysiwyg,
    fdLimitSize,
    fdScalableOnly,
    fdApplyButton
};
using TFontDialogOptions = TSet<TFontDialogOption>;
extern const TEnumInfo FontDialogOptionInfo;

using TFDApplyEvent = TDelegate<void(TObject* sender, HWND wnd)>;

// The font dialog. Its form is "FontDialogForm" with:
//   FaceEdit, FaceList    the face typed and the faces of the device (Screen.Fonts, or the
//                         printer's); typing selects the first face that starts so
//   StyleList             regular, italic, bold, bold italic
//   SizeEdit, SizeList    the size in points and the usual sizes
//   StrikeOutCheck, UnderlineCheck, ColorCombo    the effects (shown with fdEffects)
//   SampleBox             the sample drawn in the chosen font
//   ApplyButton           shown with fdApplyButton; fires OnApply
//   OKButton, CancelButton
// OK refuses an unknown face under fdForceFontExist, a size that is not a number, and a size
// outside MinFontSize..MaxFontSize under fdLimitSize, each with a message box.
class TFontDialog : public TCommonDialog
{
    DECLARE_CLASS(TFontDialog, TCommonDialog)

public:
    explicit TFontDialog(TComponent* owner);
    ~TFontDialog() override;

    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* value) { FFont->Assign(value); }
    TFontDialogDevice GetDevice() const { return FDevice; }
    void SetDevice(TFontDialogDevice value) { FDevice = value; }
    Integer GetMinFontSize() const { return FMinFontSize; }
    void SetMinFontSize(Integer value) { FMinFontSize = value; }
    Integer GetMaxFontSize() const { return FMaxFontSize; }
    void SetMaxFontSize(Integer value) { FMaxFontSize = value; }
    TFontDialogOptions GetOptions() const { return FOptions; }
    void SetOptions(TFontDialogOptions value) { FOptions = value; }

    TFDApplyEvent OnApply;

protected:
    TCustomForm* CreateForm() override;
    AnsiString DefaultCaption() const override { return AnsiString(SFontDialogTitle); }

private:
    std::unique_ptr<TFont> FFont;
    TFontDialogDevice FDevice = TFontDialogDevice::fdScreen;
    Integer FMinFontSize = 0;
    Integer FMaxFontSize = 0;
    TFontDialogOptions FOptions{fdEffects};
};

// A queued answer for a font dialog: the user chose this face, size and style (and colour, with
// the effects) and pressed OK.
TDialogAnswer AnswerFontDialog(const AnsiString& name, Integer size, TFontStyles style = {}, TColor color = clBlack);
