/*
 * Shows a colour dialog as a form made in code, and converts its custom colours to and from lines
 * of text. The form copies the dialog's colour and custom cells when it is built, and from then on
 * works on its own copies: a pick in a grid or a change in an edit goes to FColor, and from there
 * to the sample box. The dialog object sees none of this until Accept runs and writes the colour
 * and the sixteen cells back. Basic colours come from a fixed table, custom ones from a string
 * list in which each cell has its own name.
 */
#include "platform/forms/color_dialog.h"

#include "platform/forms/custom_control.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_edit.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/int_text.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>
#include <functional>
#include <vector>

const TEnumInfo ColorDialogOptionInfo{{"cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor"}};

namespace
{
// Red, green and blue of the basic colours, row by row.
constexpr std::uint32_t kBasicColors[kBasicColorCount] = {
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,  //
    0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF,  //
    0x804040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080,  //
    0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF,  //
    0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,  //
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x400040, 0xFFFFFF,  //
};

// The key of a cell's line, used for reading and writing alike: cell 0 is "ColorA", cell 15 is
// "ColorP".
AnsiString CustomColorName(int index)
{
    return "Color" + AnsiString(1, char('A' + index));
}

// How far an arrow key moves through a grid of colour cells; 0 for any other key.
int ArrowStep(Word key)
{
    // Up and down move by a whole row, so from cell 10 they lead to cells 2 and 18.
    switch (key) {
    case VK_LEFT: return -1;
    case VK_RIGHT: return 1;
    case VK_UP: return -kColorGridColumns;
    case VK_DOWN: return kColorGridColumns;
    default: return 0;
    }
}

// A grid of colour cells; a click or the arrow keys pick a cell. It is a tab stop and shows its
// focus round the picked cell (the first while none is picked).
class TColorGrid : public TCustomControl
{
public:
    TColorGrid(TComponent* owner, std::vector<TColor> colors)
        : TCustomControl(owner), Colors(std::move(colors))
    {
        SetTabStop(true);
    }

    // The size of this vector decides how many cells are painted and can be picked.
    std::vector<TColor> Colors;
    // -1 while no cell is picked.
    int Selected = -1;
    // Runs after a pick by mouse or key. Select alone does not call it, so one grid can clear the
    // other without the two calling each other in turn.
    std::function<void(int)> OnPick;

    // Stores the index unchecked: callers pass -1 or the index of an existing cell.
    void Select(int index)
    {
        Selected = index;
        Invalidate();
    }

protected:
    static TRect CellRect(int index)
    {
        // Cell 10 is in column 2 of row 1, so its rectangle starts at 48, 21 and is 24 by 21.
        return Bounds((index % kColorGridColumns) * kColorCellWidth,
                      (index / kColorGridColumns) * kColorCellHeight, kColorCellWidth, kColorCellHeight);
    }

    void Paint() override
    {
        TCanvas* canvas = GetCanvas();
        // The whole background is filled first, which also wipes the frame of a cell that is no
        // longer selected.
        canvas->GetBrush()->SetColor(clBtnFace);
        canvas->FillRect(GetClientRect());
        for (int i = 0; i < int(Colors.size()); ++i) {
            const TRect cell = CellRect(i);
            if (i == Selected) {
                canvas->GetBrush()->SetColor(clBlack);
                canvas->FrameRect(cell);
            }
            // The well leaves 3 pixels for the selection frame and the gap inside it. The sunken
            // edge then takes 2 more on each side, leaving 14 by 11 pixels of colour.
            TRect well = cell;
            InflateRect(well, -3, -3);
            DrawEdge(canvas->GetHandle(), &well, EDGE_SUNKEN, BF_RECT);
            InflateRect(well, -2, -2);
            canvas->GetBrush()->SetColor(Colors[i]);
            canvas->FillRect(well);
        }
        if (Focused() && !Colors.empty()) {
            TRect focus = CellRect(std::max(Selected, 0));
            InflateRect(focus, -1, -1);
            // The brush still has the last cell's colour here, so the colours are set anew for the
            // focus rectangle.
            canvas->GetBrush()->SetColor(clBtnFace);
            canvas->GetFont()->SetColor(clBtnText);
            canvas->DrawFocusRect(focus);
        }
    }

    void KeyDown(Word& key, TShiftState shift) override
    {
        // The inherited method gets the key first and may change it, as it is passed by reference.
        TCustomControl::KeyDown(key, shift);
        const int step = ArrowStep(key);
        if (step == 0)
            return;
        // An arrow counts as used even when the move below is refused at the grid's edge.
        key = 0;
        // With nothing picked, any arrow picks cell 0. Otherwise right from cell 7 goes on to cell
        // 8 in the next row, while up from cell 3 gives -5 and is refused.
        const int next = Selected < 0 ? 0 : Selected + step;
        if (next < 0 || next >= int(Colors.size()))
            return;
        Select(next);
        if (OnPick)
            OnPick(next);
    }

    void WndProc(TMessage& message) override
    {
        // Asks for the arrow keys, which dialog keyboard handling would otherwise use to move the
        // focus between controls.
        if (message.Msg == WM_GETDLGCODE) {
            message.Result = DLGC_WANTARROWS;
            return;
        }
        TCustomControl::WndProc(message);
        // Checked after the inherited handling, so that the repaint shows or removes the focus
        // rectangle by the new state.
        if (message.Msg == WM_SETFOCUS || message.Msg == WM_KILLFOCUS)
            Invalidate();
    }

    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override
    {
        TCustomControl::MouseDown(button, shift, x, y);
        // Division rounds towards zero, so without this test an x of -5 would count as column 0.
        if (x < 0 || y < 0)
            return;
        const int column = x / kColorCellWidth;
        const int index = (y / kColorCellHeight) * kColorGridColumns + column;
        // The column needs its own test: an x of 200 gives column 8, which in row 0 would
        // otherwise pick cell 8, the first cell of the next row.
        if (column >= kColorGridColumns || index >= int(Colors.size()))
            return;
        Select(index);
        if (OnPick)
            OnPick(index);
    }
};

// A plain rectangle in one colour.
class TColorSample : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;
    // Setting it does not repaint; whoever changes it calls Invalidate.
    TColor Color = clBlack;

protected:
    void Paint() override
    {
        TRect rect = GetClientRect();
        DrawEdge(GetCanvas()->GetHandle(), &rect, EDGE_SUNKEN, BF_RECT);
        InflateRect(rect, -2, -2);
        GetCanvas()->GetBrush()->SetColor(Color);
        GetCanvas()->FillRect(rect);
    }
};

// Eight columns of 24 plus a margin of 8 on either side: 208. The editor adds 200, which makes
// 408.
constexpr int kBasicWidth = 16 + kColorGridColumns * kColorCellWidth;
constexpr int kFullWidth = kBasicWidth + 200;

// The form keeps a reference to the dialog, so the dialog has to outlive it. Controls are created
// in the constructor before ShowColor and ShowEditor use them, and the editor's controls exist
// even while the form is too narrow to show them.
class TColorDialogForm : public TDialogForm
{
public:
    TColorDialogForm(TColorDialog& dialog, const AnsiString& caption)
        : TDialogForm("ColorDialogForm", caption, kBasicWidth, 290), FDialog(dialog)
    {
        // A system colour is resolved to plain RGB, so that it can be compared with the basic
        // colours and split into channels. Accept therefore hands back the RGB value even if the
        // user picked nothing.
        FColor = ColorToRGB(dialog.GetColor());
        AddLabel("BasicCaption", AnsiString(SBasicColorsCaption), 8, 6);
        std::vector<TColor> basic;
        for (int i = 0; i < kBasicColorCount; ++i)
            basic.push_back(BasicColor(i));
        FBasic = AddGrid("BasicColors", 24, std::move(basic), 6);
        AddLabel("CustomCaption", AnsiString(SCustomColorsCaption), 8, 156);
        std::vector<TColor> custom;
        for (int i = 0; i < kCustomColorCount; ++i)
            custom.push_back(dialog.CustomColor(i));
        FCustom = AddGrid("CustomColors", 174, std::move(custom), 2);
        FBasic->OnPick = [this](int index) {
            FCustom->Select(-1);
            Pick(FBasic->Colors[index]);
        };
        FCustom->OnPick = [this](int index) {
            FBasic->Select(-1);
            Pick(FCustom->Colors[index]);
        };
        // Marks only the first match: 0x400040 is in the table twice, at 38 and 46, and cell 38
        // gets the frame.
        for (int i = 0; i < kBasicColorCount; ++i)
            if (FBasic->Colors[i] == FColor) {
                FBasic->Selected = i;
                break;
            }

        auto* define = Add<TButton>("DefineButton", 8, 222, kBasicWidth - 16, 25);
        define->SetText(AnsiString(SDefineColorsCaption));
        define->SetEnabled(!dialog.GetOptions().Contains(cdPreventFullOpen));
        define->OnClick = [this](TObject*) { OpenEditor(); };
        FDefineButton = define;

        // The editor starts at 216, beyond the narrow client width of 208, and comes into view
        // when OpenEditor widens the form.
        const int left = kBasicWidth + 8;
        FSample = Add<TColorSample>("SampleBox", left, 24, 180, 60);
        const std::string_view captions[] = {SRedCaption, SGreenCaption, SBlueCaption};
        const char* names[] = {"RedEdit", "GreenEdit", "BlueEdit"};
        for (int i = 0; i < 3; ++i) {
            // ShowEditor finds each label by this name, the edit's own name plus "Caption", so the
            // two places must agree.
            AddLabel(AnsiString(names[i]) + "Caption", AnsiString(captions[i]), left, 100 + i * 28);
            FEdits[i] = Add<TEdit>(names[i], left + 80, 96 + i * 28, 50, 21);
            FEdits[i]->OnChange = [this](TObject*) { TakeEdits(); };
        }
        auto* add = Add<TButton>("AddCustomButton", left, 222, 180, 25);
        add->SetText(AnsiString(SAddCustomColorCaption));
        add->OnClick = [this](TObject*) { AddCustom(); };
        FEditorControls = {FSample, FEdits[0], FEdits[1], FEdits[2], add};
        ShowColor();
        // The keys start in the basic colours, as a click would: the arrows pick at once.
        SetActiveControl(FBasic);
        // cdPreventFullOpen wins when both options are set.
        if (dialog.GetOptions().Contains(cdFullOpen) && !dialog.GetOptions().Contains(cdPreventFullOpen))
            OpenEditor();
        else
            ShowEditor(false);
        // All sixteen cells are written, so a cell that was white for want of a valid line gets a
        // line of its own, with FFFFFF.
        Accept = [this] {
            FDialog.SetColor(FColor);
            for (int i = 0; i < kCustomColorCount; ++i)
                FDialog.SetCustomColor(i, FCustom->Colors[i]);
            return true;
        };
    }

private:
    // The form owns the grid and is its parent. The size fits the cells exactly: 6 rows give 192
    // by 126, 2 rows 192 by 42.
    TColorGrid* AddGrid(const AnsiString& name, int top, std::vector<TColor> colors, int rows)
    {
        auto* grid = new TColorGrid(this, std::move(colors));
        grid->SetName(name);
        grid->SetBounds(8, top, kColorGridColumns * kColorCellWidth, rows * kColorCellHeight);
        grid->SetParent(this);
        return grid;
    }

    void ShowEditor(bool visible)
    {
        for (TControl* control : FEditorControls)
            control->SetVisible(visible);
        for (int i = 0; i < 3; ++i)
            if (TControl* label = static_cast<TControl*>(FindComponent(FEdits[i]->Name() + "Caption")))
                label->SetVisible(visible);
    }

    // Works one way only: the button is disabled afterwards and nothing narrows the form again.
    void OpenEditor()
    {
        SetClientWidth(kFullWidth);
        ShowEditor(true);
        FDefineButton->SetEnabled(false);
    }

    void Pick(TColor color)
    {
        FColor = color;
        ShowColor();
    }

    // The editor shows the current colour; its edits change it.
    void ShowColor()
    {
        // While the three texts are being replaced they mix old and new channels. The flag makes
        // TakeEdits ignore any OnChange that comes meanwhile, so FColor is not built from such a
        // mix.
        FUpdating = true;
        const COLORREF rgb = COLORREF(FColor);
        FEdits[0]->SetText(IntToStr(GetRValue(rgb)));
        FEdits[1]->SetText(IntToStr(GetGValue(rgb)));
        FEdits[2]->SetText(IntToStr(GetBValue(rgb)));
        FUpdating = false;
        FSample->Color = FColor;
        FSample->Invalidate();
    }

    // Reads all three edits again on each change. Empty or non-numeric text counts as 0, and 300
    // counts as 255; the text itself stays as typed.
    void TakeEdits()
    {
        if (FUpdating)
            return;
        int parts[3];
        for (int i = 0; i < 3; ++i)
            parts[i] = std::clamp(StrToIntDef(FEdits[i]->GetText(), 0), 0, 255);
        FColor = TColor(RGB(BYTE(parts[0]), BYTE(parts[1]), BYTE(parts[2])));
        FSample->Color = FColor;
        FSample->Invalidate();
    }

    // Writes to the selected custom cell, or to FNextCustom when none is selected. The written
    // cell becomes the selected one, so pressing again overwrites it until a pick in the basic
    // grid clears the selection. After cell 15 the next one is cell 0.
    void AddCustom()
    {
        const int index = FCustom->Selected >= 0 ? FCustom->Selected : FNextCustom;
        FCustom->Colors[index] = FColor;
        FCustom->Select(index);
        FNextCustom = (index + 1) % kCustomColorCount;
    }

    TColorDialog& FDialog;
    // The colour being chosen, always plain RGB once the constructor has run.
    TColor FColor = clBlack;
    TColorGrid* FBasic = nullptr;
    TColorGrid* FCustom = nullptr;
    TColorSample* FSample = nullptr;
    TWinControl* FDefineButton = nullptr;
    TEdit* FEdits[3] = {};
    std::vector<TControl*> FEditorControls;
    int FNextCustom = 0;
    bool FUpdating = false;
};
}  // namespace

// The table has red in the high byte, TColor has it in the low one: entry 1, 0xFFFF80, becomes
// 0x80FFFF.
TColor BasicColor(int index)
{
    Verify(index >= 0 && index < kBasicColorCount);
    const std::uint32_t rgb = kBasicColors[index];
    return TColor(RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb)));
}

TColorDialog::TColorDialog(TComponent* owner) : TCommonDialog(owner), FCustomColors(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

// Copies the lines into the dialog's own list, so the caller keeps its object; null empties the
// list.
void TColorDialog::SetCustomColors(TStrings* value)
{
    if (value != nullptr)
        FCustomColors->SetStrings(*value);
    else
        FCustomColors->Clear();
}

TColor TColorDialog::CustomColor(int index) const
{
    Verify(index >= 0 && index < kCustomColorCount);
    const AnsiString text = FCustomColors->Values(CustomColorName(index));
    Integer value = 0;
    // The "$" makes the text read as hexadecimal. At most six digits are taken, which keeps the
    // value within a plain colour and away from the system colours.
    if (text.empty() || text.size() > 6 || !TryStrToInt("$" + text, value))
        return clWhite;
    return TColor(value);
}

void TColorDialog::SetCustomColor(int index, TColor color)
{
    Verify(index >= 0 && index < kCustomColorCount);
    // Resolves a system colour before storing it, since six digits have no room for its marker
    // bit; clRed is stored as "0000FF".
    FCustomColors->SetValue(CustomColorName(index), IntToHex(ColorToRGB(color) & 0xFFFFFF, 6));
}

TCustomForm* TColorDialog::CreateForm()
{
    return new TColorDialogForm(*this, DefaultCaption());
}

// The answer carries its own copy of the colour and sets it straight on the dialog, without going
// through the form's controls. Returning true stands for OK.
TDialogAnswer AnswerColorDialog(TColor color)
{
    return [color](TCommonDialog& dialog) {
        DialogAs<TColorDialog>(dialog, "TColorDialog").SetColor(color);
        return true;
    };
}

template <>
void ClassDescription<TColorDialog>::Describe(TClassTables& t)
{
    // The default has to equal the initial value of FColor, because a property at its default is
    // taken as not needing to be stored.
    t.Property("Color", &TColorDialog::GetColor, &TColorDialog::SetColor).Default(clBlack).NamedValues(ColorIdentMap);
    t.Property("CustomColors", &TColorDialog::GetCustomColors, &TColorDialog::SetCustomColors);
    t.Property("Options", &TColorDialog::GetOptions, &TColorDialog::SetOptions, ColorDialogOptionInfo)
        .Default(TColorDialogOptions{});
}
IMPLEMENT_CLASS(TColorDialog)
