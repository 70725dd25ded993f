/*
 * Checks a check box editor from its settings up to the painted control. The settings map three
 * configurable values to the states checked, grayed and unchecked; the layout tables choose frames
 * and glyphs by pure functions. The form tests drive a live control and read a shared log that its
 * click and change handlers fill; TakeLog empties that log, so each expectation covers only what
 * happened since the previous call. Further tests use the editor in place from a cache, paint it
 * into bitmaps, and send it through a written form description and back.
 */
#include "controls/editors/specialised/check_box.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/inplace_edit_cache.h"
#include "controls/editors/variant_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/actions.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/form_test_driver.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// --- Settings ---------------------------------------------------------------------------------------

TEST(CheckBoxProperties, TheThreeValuesStayDifferentAndCheckedValuesNeverNull)
{
    TcxCheckBoxProperties properties(nullptr);
    // The comparison includes the type, so a Boolean True is not mistaken for the integer 1.
    EXPECT_TRUE(VarEqualsSameType(properties.GetValueChecked(), Variant(true)));
    EXPECT_TRUE(VarIsNull(properties.GetValueGrayed()));
    EXPECT_TRUE(VarEqualsSameType(properties.GetValueUnchecked(), Variant(false)));

    // The setters ignore a clashing value without raising an error and keep the old one, so each
    // refused call is followed by a check that nothing changed.
    properties.SetValueChecked(1);
    EXPECT_EQ(properties.GetValueChecked().AsInteger(), 1);
    properties.SetValueUnchecked(1); // already the checked value
    EXPECT_TRUE(VarEqualsSameType(properties.GetValueUnchecked(), Variant(false)));
    properties.SetValueChecked(Null());
    EXPECT_EQ(properties.GetValueChecked().AsInteger(), 1);
    properties.SetValueUnchecked(Null()); // Null is the grayed value, and never unchecked
    EXPECT_TRUE(VarEqualsSameType(properties.GetValueUnchecked(), Variant(false)));
    properties.SetValueGrayed(false); // the unchecked value
    EXPECT_TRUE(VarIsNull(properties.GetValueGrayed()));
    // 2 clashes with neither 1 nor False and is accepted. After that 0 can replace False, which
    // leaves the consistent set 1, 2, 0 for the copy below.
    properties.SetValueGrayed(2);
    EXPECT_EQ(properties.GetValueGrayed().AsInteger(), 2);
    properties.SetValueUnchecked(0);
    EXPECT_EQ(properties.GetValueUnchecked().AsInteger(), 0);

    // Assign copies the three only as a consistent set.
    TcxCheckBoxProperties copy(nullptr);
    copy.Assign(&properties);
    EXPECT_EQ(copy.GetValueChecked().AsInteger(), 1);
    EXPECT_EQ(copy.GetValueGrayed().AsInteger(), 2);
    EXPECT_EQ(copy.GetValueUnchecked().AsInteger(), 0);
}

TEST(CheckBoxProperties, StatesAndDisplayTextsOfValues)
{
    TcxCheckBoxProperties properties(nullptr);
    struct Case
    {
        Variant Value;
        TcxCheckBoxState State;
        const char* Text;
    };
    // 5 matches none of the three values and is treated as grayed with an empty text. The string
    // "True" counts as checked although the checked value is a Boolean, so this match is looser
    // than VarEqualsSameType.
    const Case cases[] = {{Variant(true), cbsChecked, "True"},     {Variant(false), cbsUnchecked, "False"},
                          {Null(), cbsGrayed, ""},                 {Variant(5), cbsGrayed, ""},
                          {Variant(AnsiString("True")), cbsChecked, "True"}};
    for (const Case& c : cases) {
        EXPECT_EQ(properties.GetState(c.Value), c.State) << VarToStr(c.Value);
        EXPECT_EQ(Variant(properties.GetDisplayText(c.Value)).AsString(), c.Text) << VarToStr(c.Value);
    }
    // Being displayed as grayed does not make a value valid: 5 is refused, while Null is accepted
    // because it is the configured grayed value.
    EXPECT_FALSE(properties.IsEditValueValid(5, false));
    EXPECT_TRUE(properties.IsEditValueValid(Null(), false));
    EXPECT_TRUE(properties.CompareDisplayValues(5, Null())) << "both grayed";
    EXPECT_TRUE(properties.IsActivationKey(' '));
    EXPECT_FALSE(properties.IsActivationKey('x'));
}

// --- Layout tables -----------------------------------------------------------------------------------

TEST(CheckBoxLayout, CheckFrameFollowsTheBorderStyleAndHotState)
{
    struct Case
    {
        TcxEditBorderStyle Edit, NotHot, Hot;
        int Width;
    };
    // Being hot changes only three styles: none becomes flat, single becomes thick and flat
    // becomes 3D. The width belongs to the style in the first column, so the single row expects 1
    // and not the 2 of its hot frame.
    const Case cases[] = {{ebsNone, ebsNone, ebsFlat, 0},           {ebsSingle, ebsSingle, ebsThick, 1},
                          {ebsThick, ebsThick, ebsThick, 2},        {ebsFlat, ebsFlat, ebs3D, 2},
                          {ebs3D, ebs3D, ebs3D, 2},                 {ebsUltraFlat, ebsUltraFlat, ebsUltraFlat, 1},
                          {ebsOffice11, ebsOffice11, ebsOffice11, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetCheckBorderStyle(c.Edit, false), c.NotHot) << int(c.Edit);
        EXPECT_EQ(GetCheckBorderStyle(c.Edit, true), c.Hot) << int(c.Edit);
        EXPECT_EQ(GetEditBorderWidth(c.Edit), c.Width) << int(c.Edit);
    }
}

TEST(CheckBoxLayout, GlyphStripsNeverReadPastTheirLastImage)
{
    struct Case
    {
        int Count;
        TcxCheckBoxState State;
        bool Pressed;
        int Index;
    };
    // Images are ordered unchecked, checked, grayed, and a strip of six repeats them for the
    // pressed look: pressed and grayed is 2 + 3 = 5. A strip of three shows the normal image when
    // pressed. A state that has no image gives -1: grayed with two images, checked with one.
    const Case cases[] = {
        {6, cbsUnchecked, false, 0}, {6, cbsChecked, false, 1}, {6, cbsGrayed, true, 5}, {6, cbsChecked, true, 4},
        {3, cbsChecked, true, 1},    {3, cbsGrayed, true, 2},   {3, cbsGrayed, false, 2},
        {2, cbsChecked, false, 1},   {2, cbsChecked, true, 1},  {2, cbsGrayed, false, -1}, {2, cbsUnchecked, true, 0},
        {1, cbsUnchecked, false, 0}, {1, cbsUnchecked, true, 0}, {1, cbsChecked, false, -1}, {1, cbsChecked, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCheckGlyphIndex(c.State, c.Pressed, c.Count), c.Index)
            << c.Count << " images, state " << int(c.State) << (c.Pressed ? " pressed" : "");
}

// --- The control on a form ------------------------------------------------------------------------

class CheckBoxFormTest : public SpecialisedFormTest
{
protected:
    // The handlers write to the fixture's log, where their order shows too: one user change has to
    // read "Click Change". The form is shown last, with the box already set up.
    TcxCheckBox* Build(const AnsiString& caption = "Показывать районы"_cp)
    {
        auto* box = new TcxCheckBox(Form);
        box->SetParent(Form);
        box->SetBounds(10, 10, 180, 21);
        box->SetCaption(caption);
        box->OnClick = [this](TObject*) { Log.push_back("Click"); };
        box->GetProperties()->OnChange = [this](TObject*) { Log.push_back("Change"); };
        ShowForm();
        return box;
    }
    // Joins the entries with single spaces and empties the log; an empty string means that no
    // event was fired.
    std::string TakeLog()
    {
        std::string s;
        for (const std::string& e : Log)
            s += (s.empty() ? "" : " ") + e;
        Log.clear();
        return s;
    }
    std::vector<std::string> Log;
};

TEST_F(CheckBoxFormTest, ClicksCycleThroughTheStatesAndFireOnce)
{
    TcxCheckBox* box = Build();
    struct Case
    {
        bool AllowGrayed;
        std::vector<TcxCheckBoxState> Cycle;
    };
    // Both rows start from unchecked. With AllowGrayed the first click gives grayed, then checked,
    // then unchecked; without it the grayed step is left out.
    const Case cases[] = {{false, {cbsChecked, cbsUnchecked, cbsChecked}},
                          {true, {cbsGrayed, cbsChecked, cbsUnchecked, cbsGrayed}}};
    for (const Case& c : cases) {
        box->SetState(cbsUnchecked);
        box->GetProperties()->SetAllowGrayed(c.AllowGrayed);
        // Setting up the case may itself fire events; they are thrown away before the first click.
        TakeLog();
        for (TcxCheckBoxState expected : c.Cycle) {
            // 600 ms is longer than the default double-click time of 500 ms, so each click counts
            // as a single one.
            test_driver::AdvanceClock(600);
            form_test_driver::Click(box);
            EXPECT_EQ(box->GetState(), expected) << "AllowGrayed " << c.AllowGrayed;
            EXPECT_EQ(TakeLog(), "Click Change");
        }
    }
    // A grayed value set by code is checked by the next click, even without AllowGrayed.
    box->GetProperties()->SetAllowGrayed(false);
    box->SetEditValue(Null());
    EXPECT_EQ(box->GetState(), cbsGrayed);
    test_driver::AdvanceClock(600);
    form_test_driver::Click(box);
    EXPECT_EQ(box->GetState(), cbsChecked);
}

TEST_F(CheckBoxFormTest, CodeChangesFireOnlyForARealChange)
{
    TcxCheckBox* box = Build();
    box->SetChecked(true);
    EXPECT_EQ(TakeLog(), "Click Change");
    // Both setters name the state the box already has, so neither may fire.
    box->SetChecked(true);
    box->SetState(cbsChecked);
    EXPECT_EQ(TakeLog(), "");
    box->SetState(cbsGrayed);
    EXPECT_EQ(TakeLog(), "Click Change");
    // From grayed this is a real change, to unchecked, and fires like any other.
    box->SetChecked(false);
    EXPECT_EQ(TakeLog(), "Click Change");
    EXPECT_FALSE(box->GetChecked());
}

TEST_F(CheckBoxFormTest, AStateChangeRepaintsOnlyTheCheck)
{
    TcxCheckBox* box = Build();
    box->GetProperties()->SetAllowGrayed(true);
    // Focus and pointer are settled before the first case: a focus change or a hot box would
    // invalidate areas that have nothing to do with the state.
    box->SetFocus();
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(Form, {300, 200}));
    const auto* view = static_cast<TcxCustomCheckBoxViewInfo*>(box->GetEditViewInfo());
    const struct
    {
        const char* Name;
        // The cases run in this order and build on each other: checked, grayed, Space down, Space
        // up. The last one toggles the grayed box to checked, which the final expectation
        // confirms.
        std::function<void()> Change;
    } cases[] = {
        {"checked from code", [box] { box->SetChecked(true); }},
        {"grayed from code", [box] { box->SetState(cbsGrayed); }},
        {"Space down presses", [box] { SendMessage(box->GetHandle(), WM_KEYDOWN, VK_SPACE, 0x00390001); }},
        {"Space up toggles", [box] { SendMessage(box->GetHandle(), WM_KEYUP, VK_SPACE, 0xC0390001); }},
    };
    for (const auto& c : cases) {
        // Pumping paints all that is pending, so the update region is empty before the change. No
        // messages are pumped after the change, otherwise the region would be painted before it
        // could be read.
        test_driver::PumpUntilIdle();
        TRect update{};
        ASSERT_FALSE(GetUpdateRect(box->GetHandle(), &update, FALSE)) << "painted before " << c.Name;
        c.Change();
        ASSERT_TRUE(GetUpdateRect(box->GetHandle(), &update, FALSE)) << c.Name;
        EXPECT_EQ(update, view->CheckImageRect) << c.Name << ": the caption is left alone";
    }
    EXPECT_EQ(box->GetState(), cbsChecked) << "grayed, then toggled by Space";
}

TEST_F(CheckBoxFormTest, APressDraggedOffTheBoxDoesNotToggle)
{
    TcxCheckBox* box = Build();
    // The box is 21 pixels high, so a release at y = 60 lies below it.
    test_driver::Drag(form_test_driver::ScreenPointOf(box, {8, 10}), form_test_driver::ScreenPointOf(box, {8, 60}));
    EXPECT_EQ(box->GetState(), cbsUnchecked);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(CheckBoxFormTest, SpaceTogglesOnceOnReleaseWhateverTheAutoRepeat)
{
    TcxCheckBox* box = Build();
    box->SetFocus();
    test_driver::PumpUntilIdle();
    HWND wnd = box->GetHandle();
    // The high word of the last parameter carries scan code 0x39 and the key flags: 0x0039 is a
    // first press, 0x4039 a repeat with bit 30 set, and 0xC039 a release with bits 30 and 31 set.
    SendMessage(wnd, WM_KEYDOWN, VK_SPACE, 0x00390001);
    EXPECT_TRUE(box->IsSpacePressed());
    EXPECT_EQ(static_cast<TcxCustomCheckBoxViewInfo*>(box->GetEditViewInfo())->CheckButtonState, cbsPressed);
    // Repeats and the character they bring must not toggle. Reacting to each key down would flip
    // the state several times; waiting for the key up gives exactly one change.
    for (int repeat = 0; repeat < 3; ++repeat)
        SendMessage(wnd, WM_KEYDOWN, VK_SPACE, 0x40390001);
    SendMessage(wnd, WM_CHAR, ' ', 0x40390001);
    EXPECT_EQ(box->GetState(), cbsUnchecked) << "nothing changes while the key is held";
    SendMessage(wnd, WM_KEYUP, VK_SPACE, 0xC0390001);
    EXPECT_EQ(box->GetState(), cbsChecked);
    EXPECT_FALSE(box->IsSpacePressed());
    EXPECT_EQ(TakeLog(), "Click Change");

    // A complete press and release toggles once more, so no pressed flag is left over from the
    // long press.
    form_test_driver::PressKey(VK_SPACE);
    EXPECT_EQ(box->GetState(), cbsUnchecked);
}

TEST_F(CheckBoxFormTest, TheAcceleratorFocusesAndToggles)
{
    TcxCheckBox* box = Build("&Районы"_cp);
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(10, 60, 100, 21);
    // Another control takes the focus first, so finding the box focused afterwards shows that the
    // accelerator moved it.
    other->SetFocus();
    test_driver::PumpUntilIdle();
    // The letter is sent in lower case while the caption marks the capital, so case must not
    // matter. The cast to unsigned char keeps a character above 127 from being sign-extended into
    // the WPARAM. A result of 1 says that the key was handled.
    EXPECT_EQ(SendMessage(box->GetHandle(), CM_DIALOGCHAR, WPARAM(static_cast<unsigned char>("р"_cp[0])), 0), 1);
    EXPECT_TRUE(box->Focused());
    EXPECT_TRUE(box->GetChecked());
}

TEST_F(CheckBoxFormTest, ReadOnlyAndEditingVetoKeepTheState)
{
    TcxCheckBox* box = Build();
    box->GetProperties()->SetReadOnly(true);
    form_test_driver::Click(box);
    EXPECT_EQ(box->GetState(), cbsUnchecked);
    // The first obstacle is removed before the veto is installed, so each of them is shown to be
    // enough by itself.
    box->GetProperties()->SetReadOnly(false);
    box->SetOnEditing([](TObject*, bool& canEdit) { canEdit = false; });
    test_driver::AdvanceClock(600);
    form_test_driver::Click(box);
    EXPECT_EQ(box->GetState(), cbsUnchecked);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(CheckBoxFormTest, TheActionsCheckedReachesTheBoxSilently)
{
    TcxCheckBox* box = Build();
    auto* action = new TCustomAction(Form);
    box->SetAction(action);
    action->SetChecked(true);
    EXPECT_TRUE(box->GetChecked());
    action->SetChecked(false);
    EXPECT_FALSE(box->GetChecked());
    EXPECT_EQ(TakeLog(), "") << "no click or change from the link";
    EXPECT_TRUE(box->GetActionLink()->IsCheckedLinked());
    // Box and action were both unchecked until here. An action has only checked and unchecked, so
    // a grayed box cannot mirror it and the link no longer counts as linked.
    box->SetState(cbsGrayed);
    EXPECT_FALSE(box->GetActionLink()->IsCheckedLinked()) << "a grayed box is not the action's";
}

// In place: hidden editors from a host's cache, activated by the space that a bar edit item passes.
TEST_F(CheckBoxFormTest, InplaceEditorFromTheCacheTogglesOnceForTheActivatingSpace)
{
    TcxCheckBoxProperties properties(nullptr);
    properties.SetImmediatePost(true);
    TcxInplaceEditList cache;
    // The cache is asked by the class of the settings and returns a general editor; the cast
    // proves that a check box belongs to these settings.
    auto* edit = dynamic_cast<TcxCustomCheckBox*>(cache.GetEdit(ClassOf<TcxCheckBoxProperties>()));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsInplace());
    // The editor gets the host's settings by Assign, so ImmediatePost has to be set on them before
    // this line.
    edit->GetProperties()->Assign(&properties);
    edit->SetParent(Form);
    edit->SetBounds(20, 40, 18, 18);
    edit->SetEditValue(false);
    int posted = 0;
    edit->SetOnPostEditValue([&posted](TObject*) { ++posted; });
    TcxCustomEditData* data = nullptr;
    // The activating space is the only key sent, and it has to do a whole toggle: a box that only
    // took the focus would stay unchecked, and one that handled the space twice would end
    // unchecked as well.
    edit->ActivateByKey(' ', data);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(edit->GetState(), cbsChecked);
    EXPECT_EQ(posted, 1) << "ImmediatePost hands the toggled value to the host at once";

    // A host activating it by a press: the release over it toggles it back.
    test_driver::AdvanceClock(600);
    // The press is given in the parent's coordinates and the release in the editor's own: the
    // editor stands at (20, 40), so (29, 49) and (9, 9) are the same point.
    edit->ActivateByMouse({ssLeft}, 29, 49, data);
    SendMessage(edit->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(9, 9));
    EXPECT_EQ(edit->GetState(), cbsUnchecked);
    EXPECT_EQ(posted, 2);
    // Takes the editor off the form while its cache still exists; the cache is local to this test
    // and goes before the fixture's form.
    edit->SetParent(nullptr);
}

// --- Painting ---------------------------------------------------------------------------------------

class CheckBoxPaintTest : public SpecialisedFormTest
{
};

TEST_F(CheckBoxPaintTest, TheTickMaskIsTheSheetsMarkAndPaintsOnlyInsideTheBox)
{
    TBitmap* mask = CheckTickMask();
    ASSERT_NE(mask, nullptr);
    int black = 0;
    for (int y = 0; y < mask->GetHeight(); ++y)
        for (int x = 0; x < mask->GetWidth(); ++x)
            black += ColorToRGB(mask->GetCanvas()->GetPixels(x, y)) == 0 ? 1 : 0;
    // The two bounds catch an empty mask and an inverted or filled one without fixing the exact
    // shape of the tick.
    EXPECT_GT(black, 5) << "a tick";
    EXPECT_LT(black, mask->GetWidth() * mask->GetHeight() / 2) << "only the tick";

    TcxCheckBoxProperties properties(nullptr);
    TcxEditStyle style(nullptr, cxsiNormal);
    style.GetLookAndFeel()->SetKind(lfUltraFlat);
    style.SetBorderStyle(ebsUltraFlat);
    // Paints one value on a red square and counts the pixels in the text colour, which it returns,
    // and in the window colour, which it hands back through the reference. Red is neither, so the
    // area outside the box is not counted.
    const auto countTick = [&](const Variant& value, int& window) {
        CanvasBitmap target(20, 20, clRed);
        TcxCustomCheckBoxViewInfo viewInfo;
        PaintInplace(target.Canvas.get(), &properties, &style, {0, 0, 20, 20}, value, viewInfo);
        int dark = 0;
        window = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                dark += target.At(x, y) == TColor(ColorToRGB(clBtnText)) ? 1 : 0;
                window += target.At(x, y) == TColor(ColorToRGB(clWindow)) ? 1 : 0;
            }
        return dark;
    };
    int window = 0;
    EXPECT_EQ(countTick(false, window), 0);
    // The unchecked box gives the size of the white interior. When checked, tick and remaining
    // white must add up to the same number: a tick pixel on the frame would make the sum larger,
    // and a pixel in any third colour would make it smaller.
    const int interior = window;
    EXPECT_GT(interior, 40);
    const int tick = countTick(true, window);
    EXPECT_GT(tick, 5);
    EXPECT_EQ(tick + window, interior) << "only the mask's black pixels take the tick colour";
}

TEST_F(CheckBoxPaintTest, ContactSheetOfStylesStatesAndValues)
{
    constexpr int kCell = 22;
    const TcxEditBorderStyle borders[] = {ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11};
    const TcxCheckButtonState states[] = {cbsNormal, cbsHot, cbsPressed, cbsDisabled};
    const Variant values[] = {Variant(false), Variant(true), Null()};
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    // Twelve columns hold four states of three values each, seven rows hold the border styles, and
    // the extra 60 pixels hold the strip below: 272 x 222 in all.
    sheet.SetSize(kCell * 12 + 8, kCell * 7 + 8 + 60);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    TcxCanvas canvas(sheet.GetCanvas());
    TcxCheckBoxProperties properties(nullptr);
    for (int row = 0; row < 7; ++row) {
        TcxEditStyle style(nullptr, cxsiNormal);
        style.GetLookAndFeel()->SetKind(borders[row] == ebsOffice11 ? lfOffice11 : lfUltraFlat);
        style.SetBorderStyle(borders[row]);
        for (int s = 0; s < 4; ++s)
            for (int v = 0; v < 3; ++v) {
                // The three values of a state stand side by side: pressed is s = 2 and Null is v =
                // 2, which gives column 8.
                const int column = s * 3 + v;
                const TRect r{4 + column * kCell, 4 + row * kCell, 4 + (column + 1) * kCell, 4 + (row + 1) * kCell};
                TcxCustomCheckBoxViewInfo viewInfo;
                const TPoint inside{r.Left + 5, r.Top + 5};
                // The hot look is not set directly but follows from a pointer inside the cell;
                // (-1, -1) lies outside every cell.
                const TPoint mouse = states[s] == cbsHot || states[s] == cbsPressed ? inside : TPoint{-1, -1};
                std::unique_ptr<TcxCustomEditViewData> viewData = properties.CreateViewData(&style, true);
                viewData->Enabled = states[s] != cbsDisabled;
                // Only the pressed look is given in advance. Hot has to come out of Calculate
                // through the pointer and disabled through Enabled, and the expectation below
                // checks that all four arrive.
                viewInfo.CheckButtonState = states[s] == cbsPressed ? cbsPressed : cbsNormal;
                viewData->Calculate(&canvas, r, mouse, states[s] == cbsPressed ? 1 : 0,
                                    states[s] == cbsPressed ? TShiftState{ssLeft} : TShiftState{}, &viewInfo, false);
                // The value is applied after Calculate has laid out the view info and before
                // PaintOn draws it.
                viewData->EditValueToDrawValue(&canvas, values[v], &viewInfo);
                EXPECT_EQ(viewInfo.CheckButtonState, states[s]) << row << "," << column;
                viewInfo.PaintOn(&canvas);
            }
    }
    // A bar-like strip: three items with their check boxes painted in place after their captions.
    const int top = 4 + 7 * kCell + 8;
    sheet.GetCanvas()->GetBrush()->SetColor(TColor(0xF5E6D8));
    sheet.GetCanvas()->FillRect({0, top, sheet.GetWidth(), top + 26});
    TcxEditStyle barStyle(nullptr, cxsiNormal);
    barStyle.GetLookAndFeel()->SetKind(lfOffice11);
    barStyle.SetBorderStyle(ebsOffice11);
    barStyle.SetColor(TColor(0xF5E6D8));
    const AnsiString captions[] = {"Улицы"_cp, "Дома"_cp, "Метро"_cp};
    int x = 6;
    for (int i = 0; i < 3; ++i) {
        sheet.GetCanvas()->GetBrush()->SetStyle(bsClear);
        sheet.GetCanvas()->TextOut(x, top + 6, captions[i]);
        // Each item takes 76 pixels, 46 for the caption and 30 for the box with its gap, so the
        // captions start at 6, 82 and 158.
        x += 46;
        TcxCustomCheckBoxViewInfo viewInfo;
        // The middle item alone is unchecked, so both looks appear on the strip's colour.
        PaintInplace(&canvas, &properties, &barStyle, {x, top + 3, x + 20, top + 23}, Variant(i != 1), viewInfo);
        x += 30;
    }
    SaveScreenshot(sheet, "check_box_sheet");
}

} // namespace

namespace {

// Holds check boxes as a form description does.
class TCheckBoxRoot : public TForm
{
    DECLARE_CLASS(TCheckBoxRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// The root adds no properties of its own, so the description stays empty. An explicit
// specialisation must stand in a namespace that encloses its template, which is why the unnamed
// namespace is closed before it and opened again afterwards.
template <> void ClassDescription<TCheckBoxRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TCheckBoxRoot)

namespace {

TEST_F(CheckBoxFormTest, SettingsRoundTripThroughFormDescriptionsWithOnlyWhatDiffers)
{
    // The reader has only class names from the text, so the class is registered before any text is
    // read.
    RegisterClasses({ClassOf<TcxCheckBox>()});
    TCheckBoxRoot root(nullptr);
    // Legacy uses the old place for its caption and its own pair of values; Plain sets nothing and
    // shows what defaults look like on the way back.
    ReadComponentText(&root, "object Root: TCheckBoxRoot\n"
                             "  object Legacy: TcxCheckBox\n"
                             "    Properties.Caption = 'Old caption'\n"
                             "    Properties.ValueChecked = 'Y'\n"
                             "    Properties.ValueUnchecked = 'N'\n"
                             "    Properties.AllowGrayed = True\n"
                             "    State = cbsChecked\n"
                             "  end\n"
                             "  object Plain: TcxCheckBox\n"
                             "  end\n"
                             "end\n");
    auto* legacy = dynamic_cast<TcxCheckBox*>(root.FindComponent("Legacy"));
    auto* plain = dynamic_cast<TcxCheckBox*>(root.FindComponent("Plain"));
    ASSERT_NE(legacy, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(legacy->GetText(), "Old caption");
    EXPECT_EQ(legacy->GetState(), cbsChecked);
    // The state is stored by name, but the edit value comes from the settings: checked turns into
    // 'Y', the configured checked value, not into True.
    EXPECT_EQ(VarToStr(legacy->GetEditValue()), "Y");
    EXPECT_EQ(plain->GetState(), cbsUnchecked);

    const AnsiString text = WriteComponentText(&root);
    EXPECT_NE(text.find("ValueChecked = 'Y'"), AnsiString::npos) << text;
    EXPECT_NE(text.find("AllowGrayed = True"), AnsiString::npos) << text;
    EXPECT_NE(text.find("State = cbsChecked"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("Properties.Caption"), AnsiString::npos) << "the legacy caption is read, never written";
    // Settings that still have their defaults must not appear in the text, while the three changed
    // ones above must.
    EXPECT_EQ(text.find("GlyphCount"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("DisplayChecked"), AnsiString::npos) << text;
    const std::size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, AnsiString::npos);
    // The search starts at Plain, the last object in the text, so the State line that Legacy
    // writes before it is not found.
    EXPECT_EQ(text.find("State", plainAt), AnsiString::npos) << "an unchecked box stores no state";

    TCheckBoxRoot again(nullptr);
    // The written text is read into a fresh root. The caption has to survive although
    // Properties.Caption is gone from the text, so it must have been written in another place.
    ReadComponentText(&again, text);
    auto* reread = dynamic_cast<TcxCheckBox*>(again.FindComponent("Legacy"));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetState(), cbsChecked);
    EXPECT_EQ(reread->GetText(), "Old caption");
    EXPECT_TRUE(reread->GetProperties()->GetAllowGrayed());
}

} // namespace
