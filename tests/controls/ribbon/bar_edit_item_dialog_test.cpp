/*
 * Checks the dialog that edits a bar item's value: its layout arithmetic, what each way of closing
 * it does to the item, when a click opens it, and the shared edit style prepared for items.
 * ShowBarEditValueDialog returns only once the dialog has closed, so a test must queue its input
 * as idle actions before making the call. The fixture's RunDialog wraps that order and records in
 * two flags what happened meanwhile. The layout test calls a plain calculation and needs no
 * window.
 */
#include "tests/controls/ribbon/extra_items_test_support.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_style.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/bar_edit_value_dialog.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

// An editor kind that neither edits in place nor has a filter helper.
class TTestViewOnlyProperties : public TcxCustomEditProperties
{
    DECLARE_CLASS(TTestViewOnlyProperties, TcxCustomEditProperties)
public:
    explicit TTestViewOnlyProperties(TPersistent* owner) : TcxCustomEditProperties(owner) {}
    // The empty set is what the dialog has to refuse: it offers no way of editing at all.
    TcxEditSupportedOperations GetSupportedOperations() const override { return {}; }
};
template <> void ClassDescription<TTestViewOnlyProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TTestViewOnlyProperties)

namespace
{
class EditValueDialogTest : public EditItems
{
protected:
    // Runs the value dialog of item, doing what act does once it shows; answers the dialog's result.
    // A dialog that act leaves open is cancelled, and the test is told.
    bool RunDialog(TcxBarEditItem* item, const std::function<void()>& act)
    {
        // Both flags start afresh because a test may run several dialogs in a loop, and a result
        // left from the previous one would hide a failure.
        Shown = false;
        LeftOpen = false;
        // The references captured here stay valid because the actions run inside the call below or
        // are cleared before this function returns.
        test_driver::QueueIdleAction([&] {
            // The window is looked up before act runs, since act normally closes it and a later
            // search would find nothing.
            Shown = test_driver::FindWindowByText("Enter value") != nullptr;
            act();
        });
        // Queued second, so it gets its turn only if the dialog is still idling after act. Without
        // it, such a dialog would wait for input forever and hang the test run.
        test_driver::QueueIdleAction([&] {
            LeftOpen = true;
            test_driver::Click(test_driver::FindWindowByText("Cancel"));
        });
        const bool result = ShowBarEditValueDialog(item, nullptr);
        // When act has closed the dialog, the fallback action is still queued. Dropping it keeps
        // it from clicking Cancel in a later dialog or using references that have gone.
        test_driver::ClearIdleActions();
        return result;
    }
    // Whether a window with the dialog's caption existed when the first idle action ran.
    bool Shown = false;
    // Set only by the fallback action, so true means that act did not close the dialog.
    bool LeftOpen = false;
};

TEST(EditValueDialogLayout, FollowsTheWidthAndHeightOfAZero)
{
    struct Case
    {
        int CharW, CharH, W, H;
        int B, M, ClientW, ClientH, OkLeft;
    } cases[] = {
        {7, 13, 121, 21, 22, 5, 188, 65, 5},   // the buttons need more than the editor
        {7, 13, 300, 21, 22, 5, 310, 65, 66},  // a wide editor: the buttons are centred under it
        {6, 11, 50, 30, 18, 4, 8 + 152, 30 + 18 + 16 + 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        const TBarEditValueDialogLayout l = CalcBarEditValueDialogLayout(c.CharW, c.CharH, c.W, c.H);
        EXPECT_EQ(l.ButtonHeight, c.B);
        EXPECT_EQ(l.Margin, c.M);
        EXPECT_EQ(l.ClientWidth, c.ClientW);
        EXPECT_EQ(l.ClientHeight, c.ClientH);
        // The editor is stretched to the client width less the margins, so in the first case it
        // becomes 178 wide although 121 was asked for.
        EXPECT_EQ(l.Editor, Bounds(c.M, c.M, c.ClientW - 2 * c.M, c.H));
        EXPECT_EQ(l.Bevel, Bounds(c.M, c.H + 2 * c.M, c.ClientW - 2 * c.M, 2));
        // The top adds up the editor's height, three margins and the bevel's 2 pixels: 21 + 15 + 2
        // = 38 in the first case.
        EXPECT_EQ(l.OkButton, Bounds(c.OkLeft, c.H + 3 * c.M + 2, 12 * c.CharW, c.B));
        EXPECT_EQ(l.CancelButton, Bounds(c.OkLeft + 12 * c.CharW + 2 * c.M, c.H + 3 * c.M + 2, 12 * c.CharW, c.B));
    }
}

TEST_F(EditValueDialogTest, OkStoresWhileCancelAndEscapeKeepAndTheItemsHandlersStaySilent)
{
    struct Case
    {
        const char* Name;
        WORD Key;
        bool Stored;
    } cases[] = {{"Enter", VK_RETURN, true}, {"Esc", VK_ESCAPE, false}};
    TcxBarEditItem* item = NewEditItem("Name", "TcxTextEditProperties");
    // Every handler of the item's settings counts here; none may run for the dialog's editor.
    int settingsEvents = 0;
    TcxCustomEditProperties* properties = item->GetProperties();
    properties->OnChange = TNotifyEvent([&](TObject*) { ++settingsEvents; });
    properties->OnEditValueChanged = TNotifyEvent([&](TObject*) { ++settingsEvents; });
    properties->OnValidate = TcxEditValidateEvent([&](TObject*, Variant&, TCaption&, bool&) { ++settingsEvents; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        item->SetEditValue(Null());
        // Cleared after the value is reset, so that only changes made through the dialog are
        // counted.
        Changes = 0;
        settingsEvents = 0;
        const bool ok = RunDialog(item, [&] {
            test_driver::TypeText("Тула"_cp);
            test_driver::PressKey(c.Key);
        });
        EXPECT_TRUE(Shown);
        EXPECT_FALSE(LeftOpen);
        EXPECT_EQ(ok, c.Stored);
        EXPECT_EQ(VarToStr(item->GetEditValue()), c.Stored ? "Тула"_cp : "");
        // Storing must report exactly one change, and cancelling none.
        EXPECT_EQ(Changes, c.Stored ? 1 : 0);
        EXPECT_EQ(settingsEvents, 0);
    }
}

TEST_F(EditValueDialogTest, TheOkButtonStores)
{
    TcxBarEditItem* item = NewEditItem("Name", "TcxTextEditProperties");
    const bool ok = RunDialog(item, [&] {
        test_driver::TypeText("new");
        test_driver::Click(test_driver::FindWindowByText("OK"));
    });
    EXPECT_FALSE(LeftOpen);
    EXPECT_TRUE(ok);
    EXPECT_EQ(VarToStr(item->GetEditValue()), "new");
}

TEST_F(EditValueDialogTest, TheCancelButtonKeepsTheValue)
{
    TcxBarEditItem* item = NewEditItem("Name", "TcxTextEditProperties");
    // A value is set beforehand so that keeping it can be told from storing the typed text.
    item->SetEditValue("old");
    Changes = 0;
    const bool ok = RunDialog(item, [&] {
        test_driver::TypeText("new");
        test_driver::Click(test_driver::FindWindowByText("Cancel"));
    });
    EXPECT_FALSE(LeftOpen);
    EXPECT_FALSE(ok);
    EXPECT_EQ(VarToStr(item->GetEditValue()), "old");
    EXPECT_EQ(Changes, 0);
}

TEST_F(EditValueDialogTest, AKindThatCannotEditInAnyWayIsNamedInTheMessage)
{
    // NewEditItem is given the class name, so the kind is registered before the item is created.
    GetEditorKindRegistry().Register(ClassOf<TTestViewOnlyProperties>(), "TTestViewOnlyProperties|View only");
    TcxBarEditItem* item = NewEditItem("Picture", "TTestViewOnlyProperties");
    try {
        ShowBarEditValueDialog(item, nullptr);
        // Reached only if the call returns instead of throwing.
        ADD_FAILURE() << "no message";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("TTestViewOnlyProperties"), std::string::npos) << e.Message();
    }
    // The item is deleted before its kind is unregistered, so it does not outlive the registration
    // it was created through.
    delete item;
    GetEditorKindRegistry().Unregister(ClassOf<TTestViewOnlyProperties>());
}

TEST_F(EditValueDialogTest, AClickOpensTheDialogUnlessHandledOrReadOnly)
{
    struct Case
    {
        const char* Name;
        bool OnClick;
        bool ReadOnly;
        bool Opens;
    } cases[] = {{"plain", false, false, true}, {"OnClick", true, false, false}, {"read-only", false, true, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TcxBarEditItem* item = NewEditItem(("c" + std::to_string(++n)).c_str(), "TcxTextEditProperties");
        int handled = 0;
        if (c.OnClick)
            item->OnClick = TNotifyEvent([&](TObject*) { ++handled; });
        item->GetProperties()->SetReadOnly(c.ReadOnly);
        Shown = false;
        // RunDialog is not used here because the dialog has to be opened by the click itself.
        // Escape closes it in the plain case; in the other two no dialog is expected, and Shown
        // has to stay false.
        test_driver::QueueIdleAction([&] {
            Shown = test_driver::FindWindowByText("Enter value") != nullptr;
            test_driver::PressKey(VK_ESCAPE);
        });
        item->Click();
        // An action that found no dialog to run in must not carry over into the next case.
        test_driver::ClearIdleActions();
        EXPECT_EQ(Shown, c.Opens);
        EXPECT_EQ(handled, c.OnClick ? 1 : 0);
    }
}

TEST_F(EditValueDialogTest, ThePaintStyleMapsToTheEditorsLookAndFeel)
{
    struct Case
    {
        TdxBarManagerStyle Style;
        bool Selected;
        bool WithButton;
        TcxLookAndFeelKind Kind;
        bool Native;
    } cases[] = {
        {bmsStandard, false, false, lfFlat, false},     {bmsStandard, false, true, lfUltraFlat, false},
        {bmsEnhanced, true, true, lfFlat, false},       {bmsFlat, false, false, lfUltraFlat, false},
        {bmsXP, false, false, lfUltraFlat, true},       {bmsOffice11, false, true, lfOffice11, false},
    };
    TcxBarEditItem* plain = NewEditItem("Plain", "TcxTextEditProperties");
    TcxBarEditItem* button = NewEditItem("Button", "TcxButtonEditProperties");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Style));
        TcxCustomEditProperties* properties = (c.WithButton ? button : plain)->GetActiveProperties();
        // Text and background get different colours, so swapping the two arguments would fail the
        // checks below.
        TcxCustomEditStyle* style = PrepareBarEditStyle(properties, c.Style, nullptr, c.Selected, clRed, clYellow);
        EXPECT_EQ(style->GetLookAndFeel()->GetNativeStyle(), c.Native);
        if (!c.Native) {
            EXPECT_EQ(style->GetLookAndFeel()->GetKind(), c.Kind);
        }
        EXPECT_EQ(style->GetColor(), clYellow);
        EXPECT_EQ(style->GetTextColor(), clRed);
        EXPECT_TRUE(style->GetGradientButtons());
        EXPECT_EQ(style->GetButtonTransparency(), ebtNone);
    }
}

// The shared style skips a font whose assignment would change nothing: after preparing with a font
// that differs from the last in any one part of its description (the resolution too, which an
// assignment converts the height by), and with one that differs in none, the style's font is what
// assigning that font gives.
TEST_F(EditValueDialogTest, TheSharedStylesFontIsWhatAssigningTheItemsFontGives)
{
    // Each entry alters one part of the font, except the first, which alters none and so covers
    // the case where the assignment can be skipped.
    const std::function<void(TFont&)> changes[] = {
        [](TFont&) {},
        [](TFont& f) { f.SetName("Serif"); },
        [](TFont& f) { f.SetHeight(f.GetHeight() - 3); },
        [](TFont& f) { f.SetStyle(TFontStyles{fsBold}); },
        [](TFont& f) { f.SetColor(clRed); },
        [](TFont& f) { f.SetCharset(RUSSIAN_CHARSET); },
        [](TFont& f) { f.SetPitch(fpFixed); },
        [](TFont& f) { f.SetOrientation(900); },
        [](TFont& f) { f.SetPixelsPerInch(120); },
    };
    auto description = [](const TFont& f) {
        // Only bold is ever switched on here, so one flag is enough to compare the styles.
        return std::tuple(f.GetName(), f.GetHeight(), f.GetPixelsPerInch(), f.GetStyle() == TFontStyles{fsBold},
                          f.GetColor(), f.GetCharset(), f.GetPitch(), f.GetOrientation());
    };
    TFont base;
    base.SetName("Sans");
    base.SetSize(9);
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // Puts the shared style into a known state first, so that the next call differs from it by
        // exactly the one change under test.
        PrepareBarEditStyle(nullptr, bmsOffice11, &base, false, clWindowText, clWindow);
        TFont changed;
        changed.Assign(&base);
        // Set explicitly so that the resolution matches the base whether or not Assign carries it
        // over; otherwise an entry could differ in two parts.
        changed.SetPixelsPerInch(base.GetPixelsPerInch());
        changes[i](changed);
        TFont expected;
        // Repeats the style's own sequence, base and then changed, because the height an
        // assignment gives can depend on the resolution of the font receiving it.
        expected.Assign(&base);
        expected.Assign(&changed);
        TcxCustomEditStyle* style = PrepareBarEditStyle(nullptr, bmsOffice11, &changed, false, clWindowText, clWindow);
        EXPECT_EQ(description(*style->GetFont()), description(expected));
    }
}
} // namespace
