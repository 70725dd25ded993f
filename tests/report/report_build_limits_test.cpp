/*
 * Feeds the report builder templates that recurse without end or hold extreme stored values, and
 * checks that the build stops in an orderly way. Some templates are read as bytes from crasher
 * files, others are put together in code on the fixture's Report. Where a build may fail, an
 * answer to its error box is queued beforehand, because the box opens while PrepareReport is still
 * running.
 */
#include "report/report_band_view.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report_page_builders.h"
#include "report_test_support.h"

#include <fstream>
#include <functional>

// Templates that once sent the build into endless recursion end it with an error instead.

namespace
{
// A file that cannot be opened gives an empty string, which the caller has to check; otherwise a
// missing file could pass for a template that fails to build.
std::string ReadTemplateCrasher(const std::string& name)
{
    std::ifstream file(OwnTestDataPath("report_template/crashers/" + name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
}

class EndlessBuildTest : public ReportTest
{
protected:
    // Loads a template and builds it, answering the error box; the build's message.
    AnsiString BuildTemplate(const std::string& bytes, bool& built)
    {
        Report->LoadFromBytes(bytes);
        Report->ShowProgress = false;
        QueueMessageBoxAnswer(mrOk);
        built = Report->PrepareReport();
        // Drops the answer if no box used it up, so that it cannot answer a box in a later build.
        ClearMessageBoxAnswers();
        return Report->LastMessage();
    }
};

TEST_F(EndlessBuildTest, TemplatesThatWouldRecurseWithoutEndFailWithAMessage)
{
    struct Case
    {
        const char* File;
        AnsiString Message;
    };
    // The header and footer cases expect the "repeats without end" message, the child bands the
    // one about a band being its own child, and the run of minus signs the one about script depth.
    // Matching on a fragment leaves the rest of the message free to change.
    const Case cases[] = {
        {"page_header_script_new_page.frf", "повторяется без конца"_cp},
        {"page_footer_script_new_page.frf", "повторяется без конца"_cp},
        {"page_footer_new_page_flag.frf", "повторяется без конца"_cp},
        {"child_bands_of_each_other_invisible.frf", "оказывается собственной дочерней полосой"_cp},
        {"child_bands_of_each_other_breaked.frf", "оказывается собственной дочерней полосой"_cp},
        {"script_of_minus_signs.frf", "Сценарий вложен слишком глубоко"_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string bytes = ReadTemplateCrasher(c.File);
        ASSERT_FALSE(bytes.empty());
        // Starts as true so that the check below passes just when BuildTemplate has stored a false
        // result.
        bool built = true;
        const AnsiString message = BuildTemplate(bytes, built);
        EXPECT_FALSE(built);
        EXPECT_NE(message.find(c.Message), AnsiString::npos) << message;
        EXPECT_EQ(Report->EMFPages().Count(), 0);
        // The nesting counter must be back at zero after a failed build too, or the next build on
        // the same engine would start part of the way to the limit.
        EXPECT_EQ(Engine().BandNesting, 0);
    }
}

TEST_F(EndlessBuildTest, ABandThatShowsItselfFailsWithAMessage)
{
    TfrPage& page = Report->Pages().Add();
    page.Name = "Page1";
    // Printing the band runs its script, which shows the same band again, so the nesting has no
    // natural end.
    AddBandView(page, "Title", btReportTitle, 20, 20).Script.Add("ShowBand(Title)");
    AddMemoView(page, "TitleText", 20, 20, 300, 18, "Title");
    Report->ShowProgress = false;
    QueueMessageBoxAnswer(mrOk);
    EXPECT_FALSE(Report->PrepareReport());
    EXPECT_NE(Report->LastMessage().find("Полоса «Title» повторяется без конца"_cp), AnsiString::npos)
        << Report->LastMessage();
}

TEST_F(EndlessBuildTest, AHeaderThatBreaksThePageOnlyOnceStillBuilds)
{
    // Nesting page breaks a few levels deep is fine; only endless nesting is refused.
    TfrPage& page = Report->Pages().Add();
    page.Name = "Page1";
    TfrBandView& header = AddBandView(page, "Header", btPageHeader, 20, 20);
    // Page 1's header asks for a new page while it is being printed. The header of page 2 then
    // finds the condition false, so the nesting stops there and the three rows end up in a report
    // of two pages.
    header.Script.Add("if [PAGE#] = 1 then NewPage");
    AddMemoView(page, "HeaderText", 20, 20, 300, 18, "Head [PAGE#]");
    AddBandView(page, "Data", btMasterData, 60, 20, "3");
    AddMemoView(page, "DataText", 20, 60, 300, 18, "Row [LINE#]");
    Report->ShowProgress = false;
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    EXPECT_EQ(Report->EMFPages().Count(), 2);
}

TEST_F(EndlessBuildTest, StoredValuesAtTheirLimitsBuildAndPrintWithoutOverflow)
{
    // Every value here is one a template may store; the build may refuse the template, but it
    // must not overflow (the sanitizers stop the test on a signed overflow).
    constexpr Integer kLimit = 1'000'000;
    // Clears the pages left by the preceding template, so each case starts from a single page. The
    // data band is added first and is therefore Objects[0], which the casts below rely on.
    auto dataPage = [&]() -> TfrPage& {
        Report->Pages().Clear();
        TfrPage& page = Report->Pages().Add();
        page.Name = "Page1";
        AddBandView(page, "Data", btMasterData, 100, 20, "4");
        return page;
    };
    const std::vector<std::function<void()>> templates = {
        [&] {
            TfrPage& page = dataPage();
            // Multiplied together, these two values give 10^12, far beyond the 2,147,483,647 that
            // a 32-bit Integer can hold.
            page.Columns = kLimit;
            page.ColumnGap = kLimit;
            AddMemoView(page, "Text", 20, 100, 300, 18, "Row [LINE#]");
        },
        [&] {
            TfrPage& page = dataPage();
            auto& band = static_cast<TfrBandView&>(*page.Objects[0]);
            band.Columns = kLimit;
            band.ColumnWidth = kLimit;
            band.ColumnGap = kLimit;
            AddMemoView(page, "Text", 20, 100, 300, 18, "Row [LINE#]");
        },
        [&] {
            TfrPage& page = dataPage();
            auto& band = static_cast<TfrBandView&>(*page.Objects[0]);
            // The band may both grow and be split across pages, so the 40 lines with their huge
            // spacing exercise the stretching and the breaking together.
            band.Flags |= flStretched | flBandBreaked;
            AnsiString lines;
            for (int i = 0; i < 40; ++i)
                lines += "Line " + std::to_string(i) + "\r\n";
            TfrMemoView& memo = AddMemoView(page, "Text", 20, 100, 300, 18, lines);
            memo.Flags |= flStretched;
            memo.LineSpacing = kLimit;
            memo.GapY = kLimit;
        },
        [&] {
            TfrPage& page = dataPage();
            for (Integer sign : {-1, 1}) {
                // "Low" spans from -1,000,000 to 0 on both axes and "High" from 1,000,000 to
                // 2,000,000, so sums of position and size are tried at both ends.
                TfrMemoView& memo = AddMemoView(page, sign < 0 ? "Low" : "High", sign * kLimit, sign * kLimit,
                                                kLimit, kLimit, "[LINE#]");
                memo.GapX = memo.GapY = kLimit;
                memo.FrameTyp = 0x0F;
            }
        },
    };
    for (std::size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(i);
        templates[i]();
        Report->ShowProgress = false;
        // Ends a build that would otherwise run on for a huge number of pages: once progress
        // passes page 20, Terminated asks it to stop.
        Report->OnProgress = [&](Integer page) {
            if (page > 20)
                Report->Terminated = true;
        };
        QueueMessageBoxAnswer(mrOk);
        // The result is ignored on purpose, as both a finished and a refused build are acceptable
        // here.
        Report->PrepareReport();
        ClearMessageBoxAnswers();
        // Reading the texts takes the prepared pages through the printing side as well. Three
        // pages are enough, and a refused build that leaves no pages skips the loop.
        for (Integer page = 0; page < Report->EMFPages().Count() && page < 3; ++page)
            TextsOfPage(*Report, page);
    }
}
