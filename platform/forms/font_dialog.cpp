/*
 * Lets the user pick a font's face, style, size and effects, and writes the choice to the dialog's
 * TFont. CreateForm builds a form that fills its lists from the dialog's options and current font,
 * then connects its handlers. While the user chooses, the handlers end in UpdateSample, which
 * changes only the sample's own font. The dialog's font is written by Take, which OK and Apply
 * share and which checks the face and size first. AnswerFontDialog writes the same font without a
 * form.
 */
#include "platform/forms/font_dialog.h"

#include "platform/forms/custom_control.h"
#include "platform/forms/message_box.h"
#include "platform/forms/printer.h"
#include "platform/forms/screen.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_list_box.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/format.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_routines.h"

#include <algorithm>

// The table holds names only, so a name's position is its link to the enumerator. A change to
// TFontDialogDevice has to be matched here in the same place.
const TEnumInfo FontDialogDeviceInfo{{"fdScreen", "fdPrinter", "fdBoth"}};
// Same order as TFontDialogOption, from fdAnsiOnly to fdApplyButton.
const TEnumInfo FontDialogOptionInfo{{"fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly",
                                      "fdForceFontExist", "fdNoFaceSel", "fdNoOEMFonts", "fdNoSimulations",
                                      "fdNoSizeSel", "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp", "fdWysiwyg",
                                      "fdLimitSize", "fdScalableOnly", "fdApplyButton"}};

namespace
{
// Sizes offered in the list, not a limit: the edit also takes others, such as 13. Under
// fdLimitSize the list is cut to the range, so limits of 10 and 14 leave 10, 11, 12 and 14.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct NamedColor
{
    std::string_view Name;
    TColor Color;
};
// The combo is filled in this order and its item index is used directly as an index here, so the
// combo must not be sorted or filled from elsewhere.
constexpr NamedColor kColors[] = {
    {"Чёрный"_cpv, clBlack},         {"Бордовый"_cpv, clMaroon}, {"Зелёный"_cpv, clGreen},
    {"Оливковый"_cpv, clOlive},      {"Тёмно-синий"_cpv, clNavy}, {"Фиолетовый"_cpv, clPurple},
    {"Сине-зелёный"_cpv, clTeal},    {"Серый"_cpv, clGray},       {"Серебряный"_cpv, clSilver},
    {"Красный"_cpv, clRed},          {"Лайм"_cpv, clLime},        {"Жёлтый"_cpv, clYellow},
    {"Синий"_cpv, clBlue},           {"Фуксия"_cpv, clFuchsia},   {"Морская волна"_cpv, clAqua},
    {"Белый"_cpv, clWhite},
};

// Maps a style to its row in SFontStyleNames: italic adds 1 and bold adds 2, so bold italic is row
// 3. Strike-out and underline have their own boxes and do not count. ChosenStyle does the reverse
// and must change together with this.
int StyleIndex(TFontStyles style)
{
    return (style.Contains(fsItalic) ? 1 : 0) + (style.Contains(fsBold) ? 2 : 0);
}

// The sample text in the chosen font.
class TFontSample : public TCustomControl
{
public:
    // The sample owns a font apart from the dialog's, so trying out choices leaves the dialog's
    // font alone until Take.
    explicit TFontSample(TComponent* owner) : TCustomControl(owner), SampleFont(std::make_unique<TFont>()) {}
    std::unique_ptr<TFont> SampleFont;

protected:
    void Paint() override
    {
        TCanvas* canvas = GetCanvas();
        TRect rect = GetClientRect();
        canvas->GetBrush()->SetColor(clWindow);
        canvas->FillRect(rect);
        // Without BF_ADJUST, DrawEdge leaves rect as it was, so the text is centred in the whole
        // client area.
        DrawEdge(canvas->GetHandle(), &rect, EDGE_SUNKEN, BF_RECT);
        canvas->GetFont()->Assign(SampleFont.get());
        // Cleared only after FillRect, which needs the window colour to wipe the previous sample.
        canvas->GetBrush()->SetStyle(bsClear);
        // Length -1 makes DrawText read up to the terminating null, and DT_VCENTER works only
        // together with DT_SINGLELINE.
        const AnsiString text(SFontSampleText);
        ::DrawText(canvas->GetHandle(), text.c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
};

// Keeps a reference to the dialog, not a copy of its settings: Take reads the options and size
// limits again, so the dialog must outlive the form.
class TFontDialogForm : public TDialogForm
{
public:
    TFontDialogForm(TFontDialog& dialog, const AnsiString& caption)
        : TDialogForm("FontDialogForm", caption, 430, 330), FDialog(dialog)
    {
        const TFontDialogOptions options = dialog.GetOptions();
        TFont* font = dialog.GetFont();
        AddLabel("FaceCaption", AnsiString(SFontFaceCaption), 8, 8);
        FFaceEdit = Add<TEdit>("FaceEdit", 8, 24, 180, 21);
        FFaceList = Add<TListBox>("FaceList", 8, 48, 180, 120);
        AddLabel("StyleCaption", AnsiString(SFontStyleCaption), 196, 8);
        FStyleList = Add<TListBox>("StyleList", 196, 48, 130, 120);
        AddLabel("SizeCaption", AnsiString(SFontSizeCaption), 334, 8);
        FSizeEdit = Add<TEdit>("SizeEdit", 334, 24, 88, 21);
        FSizeList = Add<TListBox>("SizeList", 334, 48, 88, 120);

        TStrings* faces = FFaceList->GetItems();
        faces->BeginUpdate();
        // Null when there is no screen. The list then stays empty, and a typed face is accepted
        // only without fdForceFontExist.
        TStrings* source = DeviceFonts();
        for (Integer i = 0; source != nullptr && i < source->Count(); ++i)
            faces->Add(source->Strings(i));
        faces->EndUpdate();
        for (std::string_view name : SFontStyleNames)
            FStyleList->GetItems()->Add(AnsiString(name));
        for (int size : kSizes)
            if (!options.Contains(fdLimitSize) || (size >= dialog.GetMinFontSize() && size <= dialog.GetMaxFontSize()))
                FSizeList->GetItems()->Add(IntToStr(size));

        auto* effects = Add<TGroupBox>("EffectsGroup", 8, 176, 180, 110);
        effects->SetText(AnsiString(SFontEffectsCaption));
        FStrikeOut = Add<TCheckBox>("StrikeOutCheck", 10, 20, 150, 17, effects);
        FStrikeOut->SetText(AnsiString(SFontStrikeOutCaption));
        FUnderline = Add<TCheckBox>("UnderlineCheck", 10, 42, 150, 17, effects);
        FUnderline->SetText(AnsiString(SFontUnderlineCaption));
        AddLabel("ColorCaption", AnsiString(SFontColorCaption), 10, 68, effects);
        FColorCombo = Add<TComboBox>("ColorCombo", 60, 64, 110, 21, effects);
        FColorCombo->SetStyle(csDropDownList);
        for (const NamedColor& color : kColors)
            FColorCombo->GetItems()->Add(AnsiString(color.Name));
        // Hidden boxes still hold the font's strike-out and underline, and ChosenStyle reads them
        // all the same, so both survive a dialog without fdEffects.
        effects->SetVisible(options.Contains(fdEffects));

        AddLabel("SampleCaption", AnsiString(SFontSampleCaption), 196, 180);
        FSample = Add<TFontSample>("SampleBox", 196, 196, 226, 60);
        if (options.Contains(fdApplyButton)) {
            auto* apply = Add<TButton>("ApplyButton", 8, 297, 75, 25);
            apply->SetText(AnsiString(SFontApplyCaption));
            // A refused choice has already shown its message box and fires nothing. When OnApply
            // runs, the dialog's font holds the new choice.
            apply->OnClick = [this](TObject*) {
                if (Take() && FDialog.OnApply)
                    FDialog.OnApply(&FDialog, GetHandle());
            };
        }

        // The dialog's font, shown.
        FColor = font->GetColor();
        FFaceEdit->SetText(font->GetName());
        // A face that is not in the list gives -1 and selects nothing; the edit still shows its
        // name, and the edit is what Take reads.
        FFaceList->SetItemIndex(faces->IndexOf(font->GetName()));
        FStyleList->SetItemIndex(StyleIndex(font->GetStyle()));
        FSizeEdit->SetText(IntToStr(font->GetSize()));
        // The same goes for sizes: 13 is not in kSizes, so it appears in the edit only.
        FSizeList->SetItemIndex(FSizeList->GetItems()->IndexOf(IntToStr(font->GetSize())));
        FStrikeOut->SetChecked(font->GetStyle().Contains(fsStrikeOut));
        FUnderline->SetChecked(font->GetStyle().Contains(fsUnderline));
        // Comparing resolved colours lets a system colour show under the name of the listed colour
        // it currently equals. FColor keeps the original value until the user picks an entry, and
        // a colour that matches none selects nothing.
        for (int i = 0; i < int(std::size(kColors)); ++i)
            if (ColorToRGB(kColors[i].Color) == ColorToRGB(FColor))
                FColorCombo->SetItemIndex(i);

        // The handlers are connected after the controls have their first values. Connected
        // earlier, filling the edits could start FollowTypedFace and UpdateSample on a half-filled
        // form.
        FFaceList->OnClick = [this](TObject*) {
            if (FFaceList->GetItemIndex() >= 0) {
                FFaceEdit->SetText(FFaceList->GetItems()->Strings(FFaceList->GetItemIndex()));
                UpdateSample();
            }
        };
        FFaceEdit->OnChange = [this](TObject*) { FollowTypedFace(); };
        FSizeList->OnClick = [this](TObject*) {
            if (FSizeList->GetItemIndex() >= 0) {
                FSizeEdit->SetText(FSizeList->GetItems()->Strings(FSizeList->GetItemIndex()));
                UpdateSample();
            }
        };
        FSizeEdit->OnChange = [this](TObject*) { UpdateSample(); };
        FStyleList->OnClick = [this](TObject*) { UpdateSample(); };
        FStrikeOut->OnClick = [this](TObject*) { UpdateSample(); };
        FUnderline->OnClick = [this](TObject*) { UpdateSample(); };
        FColorCombo->OnChange = [this](TObject*) {
            const Integer index = FColorCombo->GetItemIndex();
            // With no entry selected the index is -1 and FColor stays as it is.
            if (index >= 0 && index < Integer(std::size(kColors)))
                FColor = kColors[index].Color;
            UpdateSample();
        };
        Accept = [this] { return Take(); };
        // The first values were set before the handlers existed, so the sample has to be brought
        // up to date once by hand.
        UpdateSample();
        SetActiveControl(FFaceEdit);
    }

private:
    // The printer's fonts are used for fdPrinter alone; fdBoth takes the screen's, like fdScreen.
    // The caller must allow for null.
    TStrings* DeviceFonts()
    {
        if (FDialog.GetDevice() == TFontDialogDevice::fdPrinter)
            return Printer()->Fonts();
        return Screen() != nullptr ? Screen()->Fonts() : nullptr;
    }

    // Typing a face selects the first face of the list that starts with the text.
    void FollowTypedFace()
    {
        // Both sides are lower-cased and only the typed length is compared, so "ar" finds "Arial".
        // Empty text has to stop the loop, since a comparison of zero characters would match the
        // first face. With no match the old selection stays, which does no harm because the edit
        // decides.
        const AnsiString typed = AnsiLowerCase(FFaceEdit->GetText());
        TStrings* faces = FFaceList->GetItems();
        for (Integer i = 0; i < faces->Count() && !typed.empty(); ++i)
            if (AnsiLowerCase(faces->Strings(i)).compare(0, typed.size(), typed) == 0) {
                FFaceList->SetItemIndex(i);
                break;
            }
        UpdateSample();
    }

    TFontStyles ChosenStyle()
    {
        TFontStyles style;
        // No selection is -1, which has both low bits set and would read as bold italic; raising
        // it to 0 makes it regular.
        const Integer index = std::max<Integer>(0, FStyleList->GetItemIndex());
        if (index & 1)
            style.Include(fsItalic);
        if (index & 2)
            style.Include(fsBold);
        if (FStrikeOut->GetChecked())
            style.Include(fsStrikeOut);
        if (FUnderline->GetChecked())
            style.Include(fsUnderline);
        return style;
    }

    // Reads the edits rather than the lists, so typed values show too. The face is not checked
    // here, and no message is shown while the user is still typing.
    void UpdateSample()
    {
        TFont* font = FSample->SampleFont.get();
        font->SetName(Trim(FFaceEdit->GetText()));
        Integer size = 0;
        // Text that is no size yet, such as an empty box, leaves the sample at its last valid
        // size. The bounds 1 to 1638 match those in Take.
        if (TryStrToInt(Trim(FSizeEdit->GetText()), size) && size > 0 && size <= 1638)
            font->SetSize(size);
        font->SetStyle(ChosenStyle());
        font->SetColor(FColor);
        FSample->Invalidate();
    }

    // Checks the choice and writes it to the dialog's font.
    bool Take()
    {
        // Every check comes before the first write, so a refused choice leaves the dialog's font
        // untouched.
        const TFontDialogOptions options = FDialog.GetOptions();
        const AnsiString caption = GetText();
        AnsiString face = Trim(FFaceEdit->GetText());
        const Integer listed = FFaceList->GetItems()->IndexOf(face);
        if (listed >= 0)
            face = FFaceList->GetItems()->Strings(listed);  // the list's spelling
        else if (options.Contains(fdForceFontExist) || face.empty()) {
            // An empty name is refused under any options; an unlisted one only under
            // fdForceFontExist.
            ShowMessageBox(AnsiString(SFontNotFound), caption, MB_OK | MB_ICONWARNING);
            return false;
        }
        Integer size = 0;
        // Zero, negative numbers and anything above 1638 get the same message as text that is not
        // a whole number, such as "12.5".
        if (!TryStrToInt(Trim(FSizeEdit->GetText()), size) || size <= 0 || size > 1638) {
            ShowMessageBox(AnsiString(SFontSizeNumber), caption, MB_OK | MB_ICONWARNING);
            return false;
        }
        // Both limits are inclusive: with 8 and 72, the size 72 passes and 73 is refused.
        if (options.Contains(fdLimitSize) && (size < FDialog.GetMinFontSize() || size > FDialog.GetMaxFontSize())) {
            ShowMessageBox(Format(SFontSizeRange, {FDialog.GetMinFontSize(), FDialog.GetMaxFontSize()}), caption,
                           MB_OK | MB_ICONWARNING);
            return false;
        }
        TFont* font = FDialog.GetFont();
        font->SetName(face);
        font->SetSize(size);
        font->SetStyle(ChosenStyle());
        // Without fdEffects the user was offered no colour, so the font keeps its own.
        if (options.Contains(fdEffects))
            font->SetColor(FColor);
        return true;
    }

    TFontDialog& FDialog;
    // The colour itself rather than a combo index, so that a colour outside kColors survives the
    // dialog unless another is picked.
    TColor FColor = clBlack;
    TEdit* FFaceEdit = nullptr;
    TListBox* FFaceList = nullptr;
    TListBox* FStyleList = nullptr;
    TEdit* FSizeEdit = nullptr;
    TListBox* FSizeList = nullptr;
    TCheckBox* FStrikeOut = nullptr;
    TCheckBox* FUnderline = nullptr;
    TComboBox* FColorCombo = nullptr;
    TFontSample* FSample = nullptr;
};
}  // namespace

TFontDialog::TFontDialog(TComponent* owner) : TCommonDialog(owner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

// Each call builds a new form from the dialog's present options and font; the pointer is not kept
// here.
TCustomForm* TFontDialog::CreateForm()
{
    return new TFontDialogForm(*this, DefaultCaption());
}

TDialogAnswer AnswerFontDialog(const AnsiString& name, Integer size, TFontStyles style, TColor color)
{
    // Captures by value, because a queued answer runs after the arguments of this call are gone.
    // It does not pass through Take, so neither the face nor the size is checked, and true stands
    // for OK. The colour follows the same fdEffects rule as in Take.
    return [=](TCommonDialog& dialog) {
        TFontDialog& fonts = DialogAs<TFontDialog>(dialog, "TFontDialog");
        TFont* font = fonts.GetFont();
        font->SetName(name);
        font->SetSize(size);
        font->SetStyle(style);
        if (fonts.GetOptions().Contains(fdEffects))
            font->SetColor(color);
        return true;
    };
}

// Each Default repeats the member's initial value in the class, and the two have to be changed
// together.
template <>
void ClassDescription<TFontDialog>::Describe(TClassTables& t)
{
    t.Property("Device", &TFontDialog::GetDevice, &TFontDialog::SetDevice, FontDialogDeviceInfo)
        .Default(TFontDialogDevice::fdScreen);
    t.Property("Font", &TFontDialog::GetFont, &TFontDialog::SetFont);
    t.Property("MaxFontSize", &TFontDialog::GetMaxFontSize, &TFontDialog::SetMaxFontSize).Default(0);
    t.Property("MinFontSize", &TFontDialog::GetMinFontSize, &TFontDialog::SetMinFontSize).Default(0);
    t.Property("Options", &TFontDialog::GetOptions, &TFontDialog::SetOptions, FontDialogOptionInfo)
        .Default(TFontDialogOptions{fdEffects});
    t.Field("OnApply", &TFontDialog::OnApply);
}
IMPLEMENT_CLASS(TFontDialog)
