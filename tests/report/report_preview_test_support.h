/*
 * Feeds a report from callbacks over a list of names and opens its preview for a test to drive.
 * SetUp ties the data set's cursor callbacks to a row counter, and the report's value callback
 * reads the name at that counter, so moving the cursor changes what the memos print. OpenPreview
 * prepares the pages before showing them. TearDown closes the window before it deletes the report.
 */
#pragma once

#include "directory/sample_region.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/dialogs.h"
#include "report/report_band_view.h"
#include "report/report_dataset.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_preview.h"
#include "report_page_builders.h"
#include "report_test_support.h"

#include <memory>
#include <vector>

// A preview test: an in-memory settings store, a fresh zoom memory, and a list report of the
// sample region's organisation names (a title, one numbered line per name, a page footer) fed
// through a user data set.
class PreviewTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        UseSettingsStore(std::make_unique<SettingsStore>());
        ResetPreviewZoom();
        ClearDialogAnswers();
        Owner = new TComponent(nullptr);
        List = new TfrReport(Owner);
        DataSet = new TfrUserDataset(Owner);
        DataSet->SetName("OrgData");
        DataSet->OnFirst = [this](TObject*) { Row = 0; };
        DataSet->OnNext = [this](TObject*) { ++Row; };
        // Row is unsigned, so a step back from row 0 wraps to a huge value; the size checks below
        // then treat it as past the end instead of indexing Names.
        DataSet->OnPrior = [this](TObject*) { --Row; };
        // With 120 names, rows 0 to 119 are read and row 120 ends the data; an empty list is at
        // its end at once.
        DataSet->OnCheckEOF = [this](TObject*, bool& eof) { eof = Row >= Names.size(); };
        List->OnGetValue = [this](const AnsiString& name, Variant& value) {
            if (name == "ListTitle")
                value = Variant("Найденные организации"_cp);
            else if (name == "Name" && Row < Names.size())
                value = Variant(Names[Row]);
        };
        // Lets ShowPreparedReport return while the window is still open, so the test body can work
        // with it.
        List->ModalPreview = false;
        BuildTemplate();
        // The callbacks read Names when they are called, so a test may replace the list before it
        // calls OpenPreview.
        Names = SampleNames(120);
    }
    void TearDown() override
    {
        if (TCustomForm* preview = form_test_driver::FindForm("frPreviewForm"))
            preview->Close();
        // Lets pending work from the close run while the report still exists.
        test_driver::PumpUntilIdle();
        // Takes List and DataSet with it, so neither may be deleted separately.
        delete Owner;
        ClearDialogAnswers();
        ResetPreviewZoom();
        ReportTest::TearDown();
        UseSettingsStore(nullptr);
    }

    static std::vector<AnsiString> SampleNames(std::size_t count)
    {
        SampleProfile profile;
        profile.RegionCode = 78;
        profile.OrgCount = Integer(count);
        profile.Seed = 78;
        profile.WithPictures = false;
        std::vector<AnsiString> names;
        for (const SampleOrg& org : MakeSampleRegion(profile).Orgs)
            names.push_back(org.Name);
        return names;
    }

    void BuildTemplate()
    {
        TfrPage& page = List->Pages().Add();
        page.Name = "Page1";
        // Each memo has to lie within its band: the title band spans 18 to 58 and its memo 20 to
        // 50, while the name memo fills its band from 70 to 88.
        AddBandView(page, "Title", btReportTitle, 18, 40);
        TfrMemoView& title = AddMemoView(page, "TitleMemo", 18, 20, 700, 30, "[ListTitle]");
        title.Font()->SetSize(16);
        title.Font()->SetStyle(TFontStyles{fsBold});
        AddBandView(page, "MasterData", btMasterData, 70, 18, "OrgData");
        AddMemoView(page, "NameMemo", 18, 70, 700, 18, "[LINE#]. [Name]");
        AddBandView(page, "Footer", btPageFooter, 1000, 24);
        TfrMemoView& footer = AddMemoView(page, "FooterMemo", 18, 1002, 700, 20, "Страница [PAGE#]"_cp);
        footer.Alignment = frtaRight;
        footer.FrameTyp = frTop;
    }

    // Prepares the report and opens its preview (not modal); answers the window.
    TfrPreviewForm* OpenPreview()
    {
        EXPECT_TRUE(List->PrepareReport());
        List->ShowPreparedReport();
        test_driver::PumpUntilIdle();
        return dynamic_cast<TfrPreviewForm*>(form_test_driver::FindForm("frPreviewForm"));
    }

    TComponent* Owner = nullptr;
    TfrReport* List = nullptr;  // owned by Owner, beside its data set
    TfrUserDataset* DataSet = nullptr;
    std::vector<AnsiString> Names;
    std::size_t Row = 0;
};
