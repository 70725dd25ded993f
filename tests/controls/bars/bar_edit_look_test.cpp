/*
 * Builds one form of bar rows showing edits and combos in different states, puts some of them into
 * live states with simulated mouse and keyboard input, and captures the result as images. The rows
 * come from bars filled through Add and shown through ShowRow; one of them paints extra parts
 * straight through the painter. Order matters in the test: the hot edit is set up first, the click
 * that drops the list clears it, and it is set again just before the capture. The assertions cover
 * selection, the dropped state and the list index, while the drawing itself is left for a person
 * to judge.
 */
#include "controls/bars/bar_combo_list.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/foundation/canvas.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/user/edit_control.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bar_control_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

namespace
{
// A bar window that also shows the painter's parts no item of this library owns yet: spin and
// ellipsis edits, progress bars, static borders, push buttons and in-place sub-item headers,
// drawn for its first control.
class TPartsSheetBar : public TTestBarControl
{
public:
    using TTestBarControl::TTestBarControl;

protected:
    // The base paint runs first, so the parts land on top of the finished bar. The host control is
    // taken from shown link 0, so the bar needs at least one shown item before it paints.
    // Everything is placed by fixed offsets in three rows whose tops derive from
    // FEditControlHeight.
    void Paint() override
    {
        TTestBarControl::Paint();
        TdxBarItemControl* host = GetItemLinks()->GetShownLink(0)->GetControl();
        TdxBarPainter* painter = GetPainter();
        TcxCanvas* cx = GetCxCanvas();
        HDC dc = cx->GetHandle();
        TdxBarEditLikeControlDrawParams edit(host);
        edit.Canvas = cx;
        edit.Enabled = true;
        // Draws the frame, window-coloured background and text shared by the spin and ellipsis
        // samples. It takes the rectangle by value, so the caller's own stays as it was, and
        // returns the copy, in which the ellipsis loop then places its button.
        auto box = [&](TRect r, const char* text, bool selected) {
            edit.Selected = selected;
            painter->DrawEditBorder(&edit, r);
            TRect inner = r;
            FillRect(dc, &inner, GetSysColorBrush(COLOR_WINDOW));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, ColorToRGB(clWindowText));
            TRect t{r.Left + 2, r.Top, r.Right, r.Bottom};
            DrawText(dc, text, -1, &t, DT_SINGLELINE | DT_VCENTER);
            return r;
        };
        // Spin edits: plain, upper button pressed, disabled.
        int x = 110;
        for (int state = 0; state < 3; ++state) {
            const TRect r{x, 4, x + 70, 4 + FEditControlHeight};
            edit.Enabled = state != 2;
            edit.PressedSpinPart = state == 1 ? 1 : 0;
            // The buttons are laid out inside the edit, 2 pixels in from each side, so they get
            // FEditControlHeight - 4 pixels of height. The arrow size is computed from that height
            // and stored in the parameters before the buttons are drawn.
            TRect inner = r;
            InflateRect(inner, -2, -2);
            painter->GetSpinArrowSize(inner.Height(), edit.SpinArrowSize);
            box(r, state == 2 ? "" : "25", false);
            TRect upper, lower;
            painter->CalcSpinButtonRect(inner, 1, upper);
            painter->CalcSpinButtonRect(inner, 2, lower);
            painter->DrawSpinButton(&edit, upper, 1);
            painter->DrawSpinButton(&edit, lower, 2);
            x += 76;
        }
        // The same parameter object serves the ellipsis edits, and the last spin pass left it
        // disabled.
        edit.Enabled = true;
        edit.PressedSpinPart = 0;
        // Ellipsis edits: plain and pressed.
        for (int state = 0; state < 2; ++state) {
            const TRect r{x, 4, x + 80, 4 + FEditControlHeight};
            TRect inner = box(r, "Файл"_cp.c_str(), state == 1);
            edit.EllipsisPressed = state == 1;
            TRect button;
            painter->CalcEllipsisButtonRect(nullptr, inner, button);
            painter->DrawEllipsisButton(&edit, button);
            x += 86;
        }
        // Progress bars: blocks and smooth.
        TdxBarProgressControlDrawParams progress(host);
        progress.Canvas = cx;
        progress.Position = 60;
        // The second row starts 8 pixels below the edits, which begin at 4 and are
        // FEditControlHeight high.
        const int row2 = 12 + FEditControlHeight;
        painter->DrawProgressBar(&progress, {4, row2, 124, row2 + 14}, painter->GetProgressBarColor());
        progress.Smooth = true;
        painter->DrawProgressBar(&progress, {132, row2, 252, row2 + 14}, painter->GetProgressBarColor());
        // Static borders.
        TdxBarStaticLikeControlDrawParams st(host);
        st.Canvas = cx;
        st.BorderWidth = 1;
        int sx = 260;
        for (TdxBarStaticBorderStyle style : {sbsLowered, sbsRaised, sbsEtched, sbsBump}) {
            st.BorderStyle = style;
            // The etched style gets a width of 2, the other three a width of 1.
            st.BorderWidth = style == sbsEtched ? 2 : 1;
            TRect r{sx, row2 - 2, sx + 40, row2 + 16};
            painter->DrawStaticBorder(&st, r);
            sx += 46;
        }
        // Push buttons and in-place sub-item headers.
        const int row3 = row2 + 24;
        painter->DrawPushButton(dc, false, "Найти"_cp, {4, row3, 84, row3 + 24});
        painter->DrawPushButton(dc, true, "Найти"_cp, {90, row3, 170, row3 + 24});
        painter->DrawInPlaceSubItem(host, dc, {180, row3, 330, row3 + 20}, false, false);
        painter->DrawInPlaceSubItem(host, dc, {340, row3, 490, row3 + 20}, true, true);
    }
};

// Fixture that owns the row windows: whatever is in Bars is deleted at teardown, so a window
// created without ShowRow has to be pushed there by hand.
class BarEditLookTest : public BarControlTest
{
protected:
    void TearDown() override
    {
        // The rows go before the base teardown, because they were built on Manager and parented to
        // Form.
        for (TTestBarControl* bar : Bars)
            delete bar;
        BarControlTest::TearDown();
    }
    TTestBarControl* ShowRow(TdxBar* bar, int top, int height = 30, bool sheet = false)
    {
        TTestBarControl* window = sheet ? new TPartsSheetBar(Manager) : new TTestBarControl(Manager);
        window->SetParent(Form);
        window->SetBounds(8, top, 560, height);
        window->ShowWith(bar->GetItemLinks());
        Bars.push_back(window);
        return window;
    }
    // Creates an item, puts it on the bar and sets its text last, once it is linked. An empty
    // caption also turns ShowCaption off, so passing "" gives a bare edit with no label.
    template <typename T>
    T* Add(TdxBar* bar, const char* name, const AnsiString& caption, int width, const AnsiString& text)
    {
        auto* item = NewItem<T>(name);
        item->SetCaption(caption);
        item->SetShowCaption(!caption.empty());
        item->SetWidth(width);
        bar->GetItemLinks()->AddItem(item);
        item->SetText(text);
        return item;
    }
    std::vector<TTestBarControl*> Bars;
};
} // namespace

// Edits and combos in every state on the base look, with the painter's other edit-like parts,
// written as bars_edits.png to look at.
TEST_F(BarEditLookTest, EditsAndCombosInEveryState)
{
    Form->SetBounds(40, 30, 590, 290);
    Form->SetCaption("Поиск"_cp);
    TdxBar* edits = NewBar("Edits");
    Add<TdxBarEdit>(edits, "Street", "Улица"_cp, 110, "Тверская"_cp);
    TdxBarEdit* disabled = Add<TdxBarEdit>(edits, "Disabled", "", 90, "Недоступно"_cp);
    disabled->SetEnabled(false);
    TdxBarEdit* readOnly = Add<TdxBarEdit>(edits, "ReadOnly", "", 110, "Только чтение"_cp);
    readOnly->FReadOnly = true;
    TdxBar* hot = NewBar("Hot");
    TdxBarEdit* hotEdit = Add<TdxBarEdit>(hot, "HotEdit", "Дом"_cp, 80, "12");
    TdxBar* combos = NewBar("Combos");
    auto* district = Add<TdxBarCombo>(combos, "District", "Район"_cp, 120, "");
    for (AnsiString s : {"Арбат"_cp, "Хамовники"_cp, "Басманный"_cp})
        district->GetItems()->Add(s);
    district->SetItemIndex(1);
    auto* off = Add<TdxBarCombo>(combos, "Off", "", 100, "Выключено"_cp);
    off->SetEnabled(false);
    auto* noEditor = Add<TdxBarCombo>(combos, "NoEditor", "", 110, "");
    noEditor->FShowEditor = false;
    noEditor->GetItems()->Add("Динамо"_cp);
    noEditor->SetItemIndex(0);
    TdxBar* dropped = NewBar("Dropped");
    auto* metro = Add<TdxBarCombo>(dropped, "Metro", "Метро"_cp, 150, "");
    for (AnsiString s : {"Арбатская"_cp, "Бауманская"_cp, "Выхино"_cp, "Динамо"_cp, "Измайловская"_cp})
        metro->GetItems()->Add(s);
    metro->SetItemIndex(2);
    TdxBar* sheet = NewBar("Parts");
    TdxBarEdit* host = Add<TdxBarEdit>(sheet, "Host", "", 90, "Образец"_cp);
    // Set after Add, which has already switched ShowCaption off for the empty caption it was
    // given.
    host->SetCaption("Дополнительно"_cp);

    // The 30-pixel rows are 6 pixels apart (8, 44, 80); the parts sheet needs 100 for its three
    // rows and ends at 216, so the next row starts at 222.
    ShowRow(edits, 8);
    TTestBarControl* hotRow = ShowRow(hot, 44);
    ShowRow(combos, 80);
    ShowRow(sheet, 116, 100, true);
    TTestBarControl* droppedRow = ShowRow(dropped, 222);
    // An edit as a menu shows it: the caption right-aligned after the glyph column.
    TdxBar* menuBar = NewBar("InMenu");
    Add<TdxBarEdit>(menuBar, "MenuEdit", "Поиск"_cp, 100, "текст"_cp);
    // Built by hand because ShowRow calls ShowWith itself, which leaves no chance to set Kind
    // beforehand. It covers the dropped row from x = 300 on, so the metro combo has to stay left
    // of that for the click below to reach it.
    TTestBarControl* menuRow = new TTestBarControl(Manager);
    menuRow->Kind = kBarKindMenu;
    menuRow->SetParent(Form);
    menuRow->SetBounds(300, 222, 250, 40);
    menuRow->ShowWith(menuBar->GetItemLinks());
    Bars.push_back(menuRow);

    // The mouse on one bar's edit (hot), then editing another bar's combo with its list open.
    const TPoint over = hotRow->ScreenCentreOf(ControlOf(hotEdit));
    test_driver::MoveMouse(over);
    // Sent directly as well as moving the cursor, so the row has handled the move before the next
    // line checks it. The message carries client coordinates, hence the conversion.
    SendMessage(hotRow->Handle(), WM_MOUSEMOVE, 0, PointToLParam(hotRow->ScreenToClient(over)));
    ASSERT_EQ(hotRow->GetSelectedControl(), ControlOf(hotEdit));
    // The part rectangle is in the row's client coordinates; its midpoint is converted to screen
    // coordinates for the click.
    const TRect button = ControlOf(metro)->GetParts()[kEditPartButton];
    test_driver::Click(droppedRow->ClientToScreen({(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2}));
    ASSERT_TRUE(metro->GetDroppedDown());
    auto* metroControl = dynamic_cast<TdxBarWinControl*>(ControlOf(metro));
    // Selects the whole text, so the typed letter replaces it instead of being inserted. The only
    // entry starting with that letter is the fourth one, index 3, while index 2 was selected
    // before.
    SendMessage(metroControl->GetEditHandle(), EM_SETSEL, 0, -1);
    test_driver::TypeText("Д"_cp);
    EXPECT_EQ(metro->GetListBox()->GetItemIndex(), 3) << "the list follows what is typed";
    // Clicking the other bar took the hot state from this one, as the cursor left it; the sheet
    // shows both looks at once, so the hot one is set again by hand.
    EXPECT_EQ(hotRow->GetSelectedControl(), nullptr);
    hotRow->HotTrackControl(ControlOf(hotEdit));
    EXPECT_EQ(hotRow->GetSelectedControl(), ControlOf(hotEdit));
    // Hot tracking on one bar must leave the list open on the other, or the captures would lack
    // it.
    EXPECT_TRUE(metro->GetDroppedDown());
    // Lets pending repaints finish, since both captures read what is on the screen.
    test_driver::PumpUntilIdle();

    const std::string path = BuildFolderPath("bars_edits.png");
    ASSERT_TRUE(test_driver::Screenshot(path));
    std::printf("screenshot: %s\n", path.c_str());
    // The form as the user sees it, also three times larger for single pixels.
    TBitmap form;
    form.SetPixelFormat(pf32bit);
    // The 60 extra rows below the form leave room for the part of the open list that hangs past
    // its bottom edge. Pixels are read from the screen, so a popup lying over the form is captured
    // too.
    form.SetSize(Form->GetWidth(), Form->GetHeight() + 60);
    for (int y = 0; y < form.GetHeight(); ++y)
        for (int x = 0; x < form.GetWidth(); ++x)
            form.GetCanvas()->SetPixels(x, y, TColor(test_driver::ReadPixel({Form->GetLeft() + x, Form->GetTop() + y})));
    SaveScreenshot(form, "bars_edits_form");
    // Closed only after both captures, and before teardown deletes the row that holds the combo.
    metro->CloseUp();
}
