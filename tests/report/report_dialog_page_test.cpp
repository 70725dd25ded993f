/*
 * Checks dialog pages, whose report objects host platform controls that are shown on a form before
 * the build, and the INPUT function, which asks through an input box. PrepareReport does not
 * return while such a form is open, so each test first queues an idle action that types and clicks
 * in it. What the user entered then reaches the report page through the value handler or the
 * expression. Two further tests draw hosted controls onto a bitmap and examine its pixels.
 */
#include "platform/forms/bitmap.h"
#include "platform/gdi/system_colors.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_label.h"
#include "report/report_controls.h"
#include "report_page_builders.h"
#include "report_test_support.h"

namespace
{
// Dialog controls of the tests: a report object hosting one platform control of class T.
template <typename T>
class HostedControl : public TfrControl
{
public:
    // The control is created without an owner and handed to SetControl. The class name passed in
    // is the same one that SetUp registers with AddObjectClass.
    explicit HostedControl(const char* className) : FClassName(className) { SetControl(new T(nullptr)); }
    // The unchecked cast relies on the constructor having put a T there; a control of another type
    // must not be set later.
    T& Hosted() const { return static_cast<T&>(*Control()); }
    AnsiString AddInClassName() const override { return FClassName; }

private:
    AnsiString FClassName;
};

using EditControl = HostedControl<TEdit>;
using ButtonControl = HostedControl<TButton>;
using LabelControl = HostedControl<TLabel>;

template <typename T>
T& AddControl(TfrPage& page, const char* className, const char* name, TRect bounds)
{
    auto control = std::make_unique<T>(className);
    control->Name = name;
    // The rectangle's last two numbers are passed as width and height, not as right and bottom
    // edges: {12, 16, 120, 16} covers x 12 to 131 and y 16 to 31.
    control->SetBounds(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
    // The reference is taken before the move. Only the pointer moves into the page's list, so the
    // object stays where it is and the reference holds.
    T& result = *control;
    page.Objects.push_back(std::move(control));
    return result;
}
}

// A dialog page asking for a heading (the pointers hold until a build reloads the template), then a report page whose title prints it.
class DialogPageTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        AddObjectClass({"EditControl", [] { return std::make_unique<EditControl>("EditControl"); }, ""});
        AddObjectClass({"ButtonControl", [] { return std::make_unique<ButtonControl>("ButtonControl"); }, ""});
        AddObjectClass({"LabelControl", [] { return std::make_unique<LabelControl>("LabelControl"); }, ""});
        Dialog = &Report->Pages().Add();
        Dialog->PageType = ptDialog;
        Dialog->Caption = "Параметры списка"_cp;
        Dialog->DialogWidth = 330;
        Dialog->DialogHeight = 150;
        AddControl<LabelControl>(*Dialog, "LabelControl", "HeadingLabel", {12, 16, 120, 16})
            .Hosted()
            .SetCaption("Заголовок списка:"_cp);
        Heading = &AddControl<EditControl>(*Dialog, "EditControl", "HeadingEdit", {130, 12, 180, 22}).Hosted();
        TButton& ok = AddControl<ButtonControl>(*Dialog, "ButtonControl", "OkButton", {130, 80, 85, 25}).Hosted();
        ok.SetCaption("ОК"_cp);
        // A button with a modal result closes the modal form with that result when clicked, so
        // neither button needs a click handler.
        ok.SetModalResult(mrOk);
        ok.SetDefault(true);
        Cancel = &AddControl<ButtonControl>(*Dialog, "ButtonControl", "CancelButton", {225, 80, 85, 25}).Hosted();
        Cancel->SetCaption("Отмена"_cp);
        Cancel->SetModalResult(mrCancel);
        Ok = &ok;
        TfrPage& page = Report->Pages().Add();
        AddBandView(page, "Title", btReportTitle, 18, 30);
        AddMemoView(page, "TitleMemo", 18, 18, 400, 20, "[Heading]");
        // Looks the edit up by name on each call instead of using Heading, because a build that
        // reloads the template replaces the objects.
        Report->OnGetValue = [this](const AnsiString& name, Variant& value) {
            if (name == "Heading")
                value = Variant(static_cast<EditControl&>(*Report->FindObject("HeadingEdit")).Hosted().GetText());
        };
    }

    TfrPage* Dialog = nullptr;
    TEdit* Heading = nullptr;
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;
};

TEST_F(DialogPageTest, TheDialogShowsBeforeTheBuildAndItsOkBuildsThePages)
{
    bool shown = false;
    test_driver::QueueIdleAction([&] {
        shown = true;
        EXPECT_TRUE(Heading->HandleAllocated());
        // The click gives the edit the focus, so that the typed text goes into it.
        form_test_driver::Click(Heading);
        form_test_driver::TypeText("Аптеки района"_cp);
        EXPECT_TRUE(form_test_driver::Screenshot("report_dialog_page.png"));
        form_test_driver::Click(Ok);
    });
    // When the build ends, the controls are back on the hidden form.
    Report->OnEndDoc = [this] { EXPECT_EQ(Heading->GetParent(), &Engine().DialogForm()); };
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    EXPECT_TRUE(shown);
    ASSERT_EQ(Report->EMFPages().Count(), 1);
    EXPECT_EQ(PrintedTexts(*Report)[0].Text, "Аптеки района\r\n"_cp);
}

TEST_F(DialogPageTest, ACancelledDialogEndsTheBuildWithoutPagesOrMessages)
{
    test_driver::QueueIdleAction([&] { form_test_driver::Click(Cancel); });
    EXPECT_FALSE(Report->PrepareReport());
    EXPECT_EQ(Report->EMFPages().Count(), 0);
    // An empty message is what tells a cancelled dialog from a build that failed.
    EXPECT_TRUE(Report->LastMessage().empty());
}

TEST_F(DialogPageTest, AScriptThatSetsTheModalResultDecidesWithoutShowingTheForm)
{
    struct Case
    {
        const char* Script;
        bool Built;
    };
    // The two spellings also show that the script finds the name without regard to case.
    const Case cases[] = {{"MODALRESULT := mrCancel", false}, {"ModalResult := mrOk", true}};
    for (const Case& c : cases) {
        // Each build reloads the template it started from: the page and its controls are new.
        TfrPage& dialog = Report->Pages().Page(0);
        dialog.Script.SetText(c.Script);
        auto& cancel = static_cast<ButtonControl&>(*dialog.FindObject("CancelButton")).Hosted();
        bool shown = false;
        // Runs only if the form does appear: it then closes the form, so the test fails on shown
        // instead of waiting for input.
        test_driver::QueueIdleAction([&] {
            shown = true;
            form_test_driver::Click(&cancel);
        });
        EXPECT_EQ(Report->PrepareReport(), c.Built) << c.Script << Report->LastMessage();
        EXPECT_FALSE(shown) << c.Script;
        EXPECT_EQ(Report->EMFPages().Count(), c.Built ? 1 : 0) << c.Script;
        // The action was not used and refers to locals of this pass. Left in the queue, it could
        // run later, when they are gone.
        test_driver::ClearIdleActions();
    }
}

TEST_F(DialogPageTest, AControlDrawsItsImageAtTheObjectsPlace)
{
    TfrControl& label = static_cast<TfrControl&>(*Dialog->FindObject("HeadingLabel"));
    TBitmap bitmap;
    bitmap.SetSize(160, 40);
    // White differs from the button face colour, so the edge of the drawn control can be found by
    // comparing neighbouring pixels.
    bitmap.GetCanvas()->GetBrush()->SetColor(0xFFFFFF);
    bitmap.GetCanvas()->FillRect(TRect{0, 0, 160, 40});
    label.Draw(bitmap.GetCanvas());
    SaveSurfaceAsPng(bitmap.GetHandle(), "report_dialog_control.png");
    const TColor face = TColor(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(12, 16), face);  // the control's background
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(11, 16), TColor(0xFFFFFF));  // left of it
    Integer textPixels = 0;
    // Scans the label's own area, 120 by 16 from (12, 16), and counts each pixel that is not
    // background.
    for (Integer y = 16; y < 32; ++y)
        for (Integer x = 12; x < 132; ++x)
            textPixels += bitmap.GetCanvas()->GetPixels(x, y) != face;
    EXPECT_GT(textPixels, 40);  // the caption
}

TEST_F(DialogPageTest, AButtonObjectDrawsItsFaceWithItsCaption)
{
    TfrControl& ok = static_cast<TfrControl&>(*Dialog->FindObject("OkButton"));
    TBitmap bitmap;
    bitmap.SetSize(240, 120);
    bitmap.GetCanvas()->GetBrush()->SetColor(0xFFFFFF);
    bitmap.GetCanvas()->FillRect(TRect{0, 0, 240, 120});
    ok.Draw(bitmap.GetCanvas());
    SaveSurfaceAsPng(bitmap.GetHandle(), "report_dialog_button.png");
    // The caption's dark, smoothed pixels inside the button's bevel.
    Integer captionPixels = 0;
    // The button covers x 130 to 214 and y 80 to 104. The scan stays three or four pixels inside
    // so that the dark bevel lines are not counted as caption.
    for (Integer y = 84; y < 102; ++y)
        for (Integer x = 134; x < 211; ++x) {
            // A pixel counts as dark when its three colour parts add up to less than 300: black
            // gives 0, while a grey of 100 in each part gives 300 and is left out.
            const COLORREF pixel = COLORREF(bitmap.GetCanvas()->GetPixels(x, y));
            captionPixels += (pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF) < 300;
        }
    EXPECT_GT(captionPixels, 10);  // "ОК"
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(129, 92), TColor(0xFFFFFF));  // left of the button
}

class InputFunctionTest : public ReportTest
{
};

TEST_F(InputFunctionTest, InputAsksInAnInputBoxAndAnswersTheDefaultWhenCancelled)
{
    TfrPage& page = Report->Pages().Add();
    AddBandView(page, "Title", btReportTitle, 18, 30);
    AddMemoView(page, "TitleMemo", 18, 18, 400, 20, "[INPUT('Город:', 'Архангельск')]"_cp);
    struct Case
    {
        bool Ok;
        AnsiString Printed;
    };
    const Case cases[] = {{true, "Котлас\r\n"_cp}, {false, "Архангельск\r\n"_cp}};
    for (const Case& c : cases) {
        test_driver::QueueIdleAction([&] {
            EXPECT_EQ(form_test_driver::ReadCaption(form_test_driver::FindControl("InputBoxForm.PromptLabel")),
                      "Город:"_cp);
            // Text is typed in both cases. With OK it replaces the default; with Cancel it is
            // dropped and the default is printed.
            form_test_driver::TypeText("Котлас"_cp);
            form_test_driver::Click(form_test_driver::FindControl(c.Ok ? "InputBoxForm.OKButton"
                                                                       : "InputBoxForm.CancelButton"));
        });
        ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
        EXPECT_EQ(PrintedTexts(*Report)[0].Text, c.Printed);
    }
}
