/*
 * Checks that a report's data source and event handlers can be read from a form description and
 * written back. The host form publishes its handler methods by name, and the fixture registers the
 * classes so that the reader can create the objects. The test reads a form, calls the handlers,
 * writes the form out and reads that text into a second form. Each handler adds a line to its
 * form's Calls, which shows what ran and on which form.
 */
#include "report_test_support.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "report/report_dataset.h"

namespace
{
// A form that holds a report and its data source, with handlers the form description names.
class TReportHostForm : public TComponent
{
    DECLARE_CLASS(TReportHostForm, TComponent)

public:
    explicit TReportHostForm(TComponent* owner) : TComponent(owner) {}
    std::vector<std::string> Calls;
    void ReportBegun() { Calls.push_back("begin doc"); }
    void PageEnded(Integer pageNumber) { Calls.push_back("end page " + std::to_string(pageNumber)); }
    void ValueWanted(const AnsiString& name, Variant& value)
    {
        Calls.push_back("value " + name);
        // The value goes back through the reference; the test reads this 7 to see that the
        // handler's answer reaches the caller.
        value = Variant(7);
    }
    // The form writer learns from here which components to write. Without it the report and its
    // data source would be left out of the written text.
    void GetChildren(const TGetChildProc& proc, TComponent*) override
    {
        for (Integer i = 0; i < ComponentCount(); ++i)
            proc(Components(i));
    }
};
}

template <>
void ClassDescription<TReportHostForm>::Describe(TClassTables& t)
{
    // These strings are the names used in the description, such as "OnBeginDoc = ReportBegun".
    // Renaming one means changing the description text too.
    t.Method("ReportBegun", &TReportHostForm::ReportBegun);
    t.Method("PageEnded", &TReportHostForm::PageEnded);
    t.Method("ValueWanted", &TReportHostForm::ValueWanted);
}
IMPLEMENT_CLASS(TReportHostForm)

class ReportFormEventsTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        RegisterClasses({ClassOf<TReportHostForm>(), ClassOf<TfrReport>(), ClassOf<TfrUserDataset>()});
    }
    void TearDown() override
    {
        // The class registry outlives the test, so what SetUp registered is taken out again here.
        UnRegisterClass(ClassOf<TfrUserDataset>());
        UnRegisterClass(ClassOf<TfrReport>());
        UnRegisterClass(ClassOf<TReportHostForm>());
        ReportTest::TearDown();
    }
};

TEST_F(ReportFormEventsTest, TheDataSourceAndTheHandlersReadBackFromTheFormDescription)
{
    const char* text = "object fmHost: TReportHostForm\n"
                       "  object frReport1: TfrReport\n"
                       "    Dataset = Rows\n"
                       "    OnBeginDoc = ReportBegun\n"
                       "    OnEndPage = PageEnded\n"
                       "    OnGetValue = ValueWanted\n"
                       "  end\n"
                       "  object Rows: TfrUserDataset\n"
                       "  end\n"
                       "end\n";
    TReportHostForm form(nullptr);
    ReadComponentText(&form, text);
    auto* report = dynamic_cast<TfrReport*>(form.FindComponent("frReport1"));
    ASSERT_NE(report, nullptr);
    // A reference to a component further down the description is resolved once all is read.
    EXPECT_EQ(report->Dataset, form.FindComponent("Rows"));
    // The handlers are called directly below, so the test stops here if one was not connected.
    ASSERT_TRUE(report->OnBeginDoc && report->OnEndPage && report->OnGetValue);
    report->OnBeginDoc();
    report->OnEndPage(2);
    Variant value;
    report->OnGetValue("N", value);
    EXPECT_EQ(value.AsInteger(), 7);
    EXPECT_EQ(form.Calls, (std::vector<std::string>{"begin doc", "end page 2", "value N"}));
    // The description does not name this event, so it stays unset, and the written text must not
    // mention it either.
    EXPECT_FALSE(report->OnProgress);

    // Written back, the form names the same data source and handlers, and nothing unassigned.
    const AnsiString written = WriteComponentText(&form);
    for (const char* line : {"Dataset = Rows", "OnBeginDoc = ReportBegun", "OnEndPage = PageEnded",
                             "OnGetValue = ValueWanted"})
        EXPECT_NE(written.find(line), AnsiString::npos) << line << "\n" << written;
    EXPECT_EQ(written.find("OnProgress"), AnsiString::npos) << written;
    TReportHostForm again(nullptr);
    ReadComponentText(&again, written);
    auto* reread = dynamic_cast<TfrReport*>(again.FindComponent("frReport1"));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->Dataset, again.FindComponent("Rows"));
    ASSERT_TRUE(reread->OnEndPage);
    reread->OnEndPage(4);
    // Only the second form's own call is listed, so the handler was bound to the new form and not
    // to the first.
    EXPECT_EQ(again.Calls, std::vector<std::string>{"end page 4"});
}
