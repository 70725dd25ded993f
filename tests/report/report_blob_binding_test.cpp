/*
 * Builds a two-record report whose second record has null blob fields, and checks what the memo
 * and picture objects receive from them. A before-print handler records the memo texts while the
 * build runs; the pictures are read afterwards from the prepared page. The table, the dataset
 * wrapper and the report are joined by the name "OrgData", which the data band uses as its source.
 */
#include "platform/forms/bitmap.h"
#include "platform/forms/picture.h"
#include "platform/rtl/streams.h"
#include "report/report_picture.h"
#include "report/report_table.h"
#include "report_page_builders.h"
#include "report_test_support.h"

namespace
{
AnsiString BitmapBytes(Integer width, Integer height)
{
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    TMemoryStream stream;
    bitmap.SaveToStream(&stream);
    // The length is passed explicitly because bitmap data contains zero bytes, at which a plain C
    // string would end.
    return AnsiString(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
}
}

class BlobBindingTest : public ReportTest
{
};

TEST_F(BlobBindingTest, ObjectsNamingABlobFieldTakeItsContentsBeforeTheyPrint)
{
    TComponent owner(nullptr);
    auto* report = new TfrReport(&owner);
    auto* table = new MemoryTable(&owner);
    table->SetName("Orgs");
    table->AddField("Name", ReportFieldKind::String);
    table->AddField("Notes", ReportFieldKind::Memo);
    table->AddField("Photo", ReportFieldKind::Graphic);
    // The bracketed words in the notes look like an expression on purpose: they must come through
    // as plain text. The bitmap's unequal sides, 3 by 2, would expose a swapped width and height.
    table->AppendRecord({Variant("Аптека"_cp), Variant("Круглосуточно\r\n[без выходных]"_cp), Variant(BitmapBytes(3, 2))});
    table->AppendRecord({Variant("Баня"_cp), Null(), Null()});
    auto* data = new TfrDBDataSet(&owner);
    data->SetName("OrgData");
    data->SetDataSet(table);
    TfrPage& page = report->Pages().Add();
    AddBandView(page, "Data", btMasterData, 40, 40, "OrgData");
    AddMemoView(page, "NameMemo", 18, 40, 200, 18, "[Name]");
    AddMemoView(page, "NotesMemo", 220, 40, 200, 36, "[Notes]");
    AddView<TfrPictureView>(page, "PhotoPicture", 440, 40, 30, 30).Memo.Add("[Photo]");
    // The before-print handler sees what the object holds when it is about to print.
    std::vector<AnsiString> seen;
    report->OnBeforePrint = [&](TStrings& memo, TfrView* view) {
        if (view->Name != "PhotoPicture")
            seen.push_back(view->Name + ": " + memo.Text());
    };
    ASSERT_TRUE(report->PrepareReport()) << report->LastMessage();

    // Two records with two memos each give four entries, as the handler leaves the picture out.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "NameMemo: [Name]\r\n");  // a text field is expanded as usual
    EXPECT_EQ(seen[1], "NotesMemo: Круглосуточно\r\n[без выходных]\r\n"_cp);
    EXPECT_EQ(seen[2], "NameMemo: [Name]\r\n");
    EXPECT_EQ(seen[3], "NotesMemo: ");  // a null memo field leaves no text
    TfrEMFPages& pages = report->EMFPages();
    // The page's objects have to be loaded before PageObject can be walked.
    pages.LoadPageObjects(0);
    std::vector<TGraphic*> photos;
    for (const auto& view : pages.Entry(0).PageObject->Objects)
        if (auto* picture = dynamic_cast<TfrPictureView*>(view.get()))
            photos.push_back(picture->Picture()->GetGraphic());
    // The record without a photo still prints its picture object, so there are two.
    ASSERT_EQ(photos.size(), 2u);
    ASSERT_NE(photos[0], nullptr);
    EXPECT_EQ(photos[0]->GetWidth(), 3);
    EXPECT_EQ(photos[0]->GetHeight(), 2);
    EXPECT_TRUE(photos[1] == nullptr || photos[1]->Empty());  // a null field empties the picture
}
