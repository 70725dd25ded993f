/*
 * Loads report templates from fixture files and from bytes built in code, and checks the objects,
 * the messages and the bytes written back. The recurring pattern is load, inspect, save and
 * compare, since a saved template must load without a message and save to the same bytes again.
 * Other tests cut or alter the bytes to see what the loader reports and what remains in the
 * report. The engine, the printer and the message box queue are shared state, so tests set them
 * before use and reset them afterwards.
 */
#include "imaging/imaging_startup.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/picture.h"
#include "platform/rtl/streams.h"
#include "report/report_band_view.h"
#include "report/report_dictionary.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_picture.h"
#include "report/report_simple_views.h"
#include "report/report_stream.h"
#include "report/report_strings.h"
#include "report/report_template.h"
#include "report_test_support.h"

namespace
{
// A missing name is recorded as a failure, and an object of another class throws std::bad_cast
// instead of being returned under the wrong type.
template <typename T>
T& ObjectOf(TfrReport& report, const char* name)
{
    TfrView* view = report.FindObject(name);
    EXPECT_NE(view, nullptr) << name;
    return dynamic_cast<T&>(*view);
}

// The log of shown boxes keeps earlier entries, so it must be cleared before the action whose
// message is wanted.
AnsiString LastBoxText()
{
    return ShownMessageBoxes().empty() ? AnsiString() : ShownMessageBoxes().back().Text;
}
}

class TemplateTest : public ReportTest
{
protected:
    // Loads bytes, answering any message box; answers the message shown ("" when none).
    AnsiString Load(const std::string& bytes)
    {
        // Order matters: old messages go first so that LastBoxText sees this load's own, the
        // answer is queued before a box can open inside LoadFromBytes, and an unused answer is
        // dropped so that no later box takes it.
        ClearShownMessageBoxes();
        QueueMessageBoxAnswer(mrOk);
        Report->LoadFromBytes(bytes);
        ClearMessageBoxAnswers();
        return LastBoxText();
    }
};

TEST_F(TemplateTest, GoldenTemplateReadsEveryObjectKindAndWritesBackByteForByte)
{
    const std::string golden = ReadReportFixture("all_objects_v24.frf");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Load(golden), "");
    ASSERT_EQ(Report->Pages().Count(), 1);
    TfrPage& page = Report->Pages().Page(0);
    EXPECT_EQ(page.Name, "Page1");
    EXPECT_EQ(page.Objects.size(), 6u);
    // The virtual printer is stored under a name of the single byte 1, as the printer test at the
    // end shows.
    EXPECT_EQ(Report->PrinterName, "\x01");

    auto& band = ObjectOf<TfrBandView>(*Report, "MasterData1");
    EXPECT_EQ(band.BandType(), btMasterData);
    EXPECT_EQ(band.DataSourceText(), "Orgs");
    EXPECT_EQ(band.ChildBand, "Child1");
    EXPECT_EQ(band.Script[0], "Visible := [LINE#] < 100");

    auto& memo = ObjectOf<TfrMemoView>(*Report, "Memo1");
    EXPECT_FLOAT_EQ(memo.FrameWidth, 0.5f);
    EXPECT_EQ(memo.Memo[1], "Тел.: [Phone]"_cp);
    EXPECT_EQ(memo.Font()->GetName(), "Arial");
    EXPECT_TRUE(memo.Font()->GetStyle().Contains(fsBold));
    EXPECT_EQ(memo.Alignment, 2);
    EXPECT_EQ(memo.HighlightCondition, "[LINE#] = 1");
    EXPECT_EQ(memo.HighlightStyle, 1);
    EXPECT_EQ(memo.Tag, "[Tag]");
    EXPECT_EQ(memo.Format, 0x0101022C);

    EXPECT_EQ(ObjectOf<TfrPictureView>(*Report, "Picture1").BlobType, btJPG);
    auto& line = ObjectOf<TfrLineView>(*Report, "Line1");
    EXPECT_FLOAT_EQ(line.FrameWidth, 12.0f);  // a whole width above 10, kept as thousandths
    EXPECT_EQ(line.FrameStyle, psDouble);
    EXPECT_EQ(ObjectOf<TfrSubReportView>(*Report, "SubReport1").SubPage, 0);
    auto& check = ObjectOf<TfrCheckBoxView>(*Report, "Check1");
    EXPECT_EQ(check.CheckStyle, csCheck);
    EXPECT_EQ(check.CheckColor, 0x008000);

    TfrDataDictionary& dictionary = Report->Dictionary();
    EXPECT_EQ(dictionary.Variables.Count(), 2);
    // The leading space belongs to the stored name and must not be trimmed.
    EXPECT_EQ(dictionary.Variables.GetName(0), " Main");
    EXPECT_TRUE(dictionary.FieldAliases.GetVariable("Orgs") == Variant("Организации"_cp));

    EXPECT_EQ(Report->SaveToBytes(), golden);
}

TEST_F(TemplateTest, TemplatesBuiltInCodeRoundTripForEveryBandTypeAndFrameWidth)
{
    TfrPage& page = Report->Pages().Add();
    page.Name = "Page1";
    page.BorderStyle = 2;
    page.Position = 0;
    // Handed to the band types in turn, by type modulo eight. The list mixes both stored forms: 2
    // stays 2, while 12.5 becomes 12500.
    const float widths[] = {0.02f, 0.5f, 1.0f, 2.0f, 10.0f, 12.0f, 12.5f, 250.0f};
    for (Integer type = 0; type < kBandTypeCount; ++type) {
        auto band = std::make_unique<TfrBandView>();
        band->Name = "Band" + std::to_string(type);
        band->FrameTyp = Word(type);
        band->SetBounds(0, type * 30, 700, 20);
        band->FrameWidth = widths[type % std::size(widths)];
        band->Master = type == btGroupHeader ? "Band5" : "";
        page.Objects.push_back(std::move(band));
    }
    const std::string bytes = Report->SaveToBytes();
    EXPECT_EQ(Load(bytes), "");
    ASSERT_EQ(Report->Pages().Page(0).Objects.size(), std::size_t(kBandTypeCount));
    for (Integer type = 0; type < kBandTypeCount; ++type) {
        auto& band = ObjectOf<TfrBandView>(*Report, ("Band" + std::to_string(type)).c_str());
        EXPECT_EQ(band.BandType(), type);
        EXPECT_NEAR(band.FrameWidth, widths[type % std::size(widths)], 0.0005) << type;
    }
    EXPECT_EQ(Report->Pages().Page(0).BorderStyle, 2);
    EXPECT_EQ(Report->Pages().Page(0).Position, 0);
    EXPECT_EQ(Report->SaveToBytes(), bytes);
}

TEST(FrameWidth, StoredWholeOrInThousandths)
{
    struct Case
    {
        float Width;
        std::int32_t Stored;
    };
    // Whole widths up to 10 are stored as they are, others times 1000. 12 must become 12000,
    // because a stored 12 would read back as 0.012; a negative width becomes 0.
    const Case cases[] = {{0.5f, 500}, {2.0f, 2}, {10.0f, 10}, {12.5f, 12500}, {12.0f, 12000},
                          {0.011f, 11}, {0.0f, 0}, {-3.0f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeFrameWidth(c.Width), c.Stored) << c.Width;
        if (c.Width >= 0) {
            EXPECT_NEAR(DecodeFrameWidth(c.Stored), c.Width, 0.0005);
        }
    }
    // A fraction the record cannot carry is never written negative: it becomes the nearest
    // width that reads back as a fraction, or none.
    const Case tiny[] = {{0.001f, 0}, {0.005f, 0}, {0.006f, 11}, {0.0104f, 11}};
    // 0.006 would be 6 thousandths, but a stored 6 reads as six whole pixels, so it moves up to
    // 11, the first value read as thousandths. 0.005 is nearer to 0 than to 0.011 and becomes
    // none.
    for (const Case& c : tiny) {
        EXPECT_EQ(EncodeFrameWidth(c.Width), c.Stored) << c.Width;
        EXPECT_LT(DecodeFrameWidth(c.Stored), 0.5f) << c.Width;
    }
    EXPECT_FLOAT_EQ(DecodeFrameWidth(-5), 0.005f);  // negative thousandths of earlier files
    EXPECT_FLOAT_EQ(DecodeFrameWidth(3), 3.0f);      // files written before: whole pixels up to 10
    EXPECT_FLOAT_EQ(DecodeFrameWidth(1500), 1.5f);   // and thousandths above
}

TEST_F(TemplateTest, OlderVersionsReadWithTheirOwnForms)
{
    EXPECT_EQ(Load(ReadReportFixture("memo_v23.frf")), "");
    EXPECT_TRUE(Report->DoublePass);
    TfrPage& page = Report->Pages().Page(0);
    EXPECT_EQ(page.Name, "Page1");
    EXPECT_EQ(page.Paper.Orientation, 1);
    EXPECT_EQ(page.Columns, 2);
    EXPECT_EQ(page.Paper.Bin, 0xFFFF);
    auto& memo7 = ObjectOf<TfrMemoView>(*Report, "Memo7");
    EXPECT_EQ(memo7.Script[0], "Visible := True");
    EXPECT_EQ(memo7.Font()->GetName(), "Times New Roman");
    EXPECT_TRUE(memo7.Font()->GetStyle().Contains(fsItalic));
    EXPECT_EQ(memo7.Font()->GetCharset(), 204);
    EXPECT_EQ(memo7.Alignment, 1);
    EXPECT_EQ(memo7.LineSpacing, 2);

    // This load replaces the template, so references such as memo7 must not be used below it.
    EXPECT_EQ(Load(ReadReportFixture("memo_v21.frf")), "");
    auto& first = ObjectOf<TfrMemoView>(*Report, "Memo1");
    auto& second = ObjectOf<TfrMemoView>(*Report, "Memo2");
    EXPECT_EQ(first.Memo.Count(), 2);
    EXPECT_EQ(first.Memo[0], "Первая"_cp);
    EXPECT_EQ(second.Memo[0], "[Phone]");
    EXPECT_NE(first.Flags & flWordWrap, 0);  // version 21 turns word wrap on
    EXPECT_EQ(first.Font()->GetCharset(), Engine().DefaultCharset);
    EXPECT_EQ(first.Top, 10);
    EXPECT_EQ(second.Top, 40);
}

TEST_F(TemplateTest, DamagedTemplatesFailWithTheLoadersMessages)
{
    const AnsiString unsupported = "Unsupported FRF format";
    const std::string golden = ReadReportFixture("all_objects_v24.frf");
    Load(golden);

    std::string newer = golden;
    // Byte 0 is the version. The loader must refuse 25 before it clears the loaded template, whose
    // six objects are checked next.
    newer[0] = 25;
    EXPECT_EQ(Load(newer), unsupported);
    EXPECT_EQ(Report->Pages().Page(0).Objects.size(), 6u);  // the template stays

    std::string badRecord = golden;
    badRecord.insert(badRecord.size() - 20, 1, char(100));  // in the dictionary's place
    // The last byte 254 marks the start of the dictionary. A 100 put in front of it is met as an
    // unknown record kind once the pages have been read, so this failure, unlike the version
    // check, costs the old template.
    const std::size_t dictionary = golden.rfind(char(254));
    badRecord = golden.substr(0, dictionary) + char(100) + golden.substr(dictionary);
    EXPECT_EQ(Load(badRecord), unsupported);
    ASSERT_EQ(Report->Pages().Count(), 1);  // one new empty page
    EXPECT_TRUE(Report->Pages().Page(0).Objects.empty());

    std::string unknownClass = golden;
    const std::size_t at = unknownClass.find("TfrCheckBoxView");
    // Index 14 is the final w of the 15 character name; changing it in place keeps the length of
    // the name and all later offsets intact.
    unknownClass[at + 14] = 'X';
    EXPECT_EQ(Load(unknownClass), AnsiString(SNonPluggedComponents) + "TfrCheckBoxVieX\r\n" +
                                      AnsiString(SIncludeComponents));
    EXPECT_EQ(Report->Pages().Page(0).Objects.size(), 5u);
    EXPECT_NE(Report->FindObject("Line1"), nullptr);

    EXPECT_EQ(Load(std::string()), "");  // an empty stream keeps the template
    EXPECT_EQ(Report->Pages().Page(0).Objects.size(), 5u);
}

TEST_F(TemplateTest, EveryTruncationOrCorruptionLoadsOrFailsCleanly)
{
    const std::string golden = ReadReportFixture("all_objects_v24.frf");
    // Cuts at 1, 8, 15 and so on. Whatever the loader makes of a prefix, it has to return without
    // an exception and leave at least one page.
    for (std::size_t length = 1; length < golden.size(); length += 7) {
        Load(golden.substr(0, length));
        EXPECT_GE(Report->Pages().Count(), 1) << length;
    }
    // Bytes 4 and 5 go first, then 15 and 16, so the version byte is not touched. Read as a 16-bit
    // size, low byte first, the pair 7F FF is 65407.
    for (std::size_t i = 5; i < golden.size(); i += 11) {
        std::string damaged = golden;
        damaged[i] = char(0xFF);
        damaged[i - 1] = char(0x7F);
        Load(damaged);
    }
}

TEST_F(TemplateTest, PicturesOfEveryRegisteredClassSurviveSaveAndReload)
{
    InitializeImaging();
    TfrPage& page = Report->Pages().Add();
    for (const char* extension : {"jpg", "png", "gif", "bmp"}) {
        TBitmap bitmap;
        bitmap.SetSize(4, 3);
        bitmap.GetCanvas()->GetBrush()->SetColor(0x0000FF);
        bitmap.GetCanvas()->FillRect(TRect{0, 0, 4, 3});
        // CreateObject hands over ownership; object dies at the end of each pass, so the picture
        // has to keep its own copy and not this pointer.
        std::unique_ptr<TObject> object(CreateObject(GraphicClassOfExtension(extension)));
        auto* graphic = dynamic_cast<TGraphic*>(object.get());
        ASSERT_NE(graphic, nullptr) << extension;
        graphic->Assign(&bitmap);
        if (auto* jpeg = dynamic_cast<TJPEGImage*>(graphic))
            jpeg->Compress();
        auto picture = std::make_unique<TfrPictureView>();
        picture->Name = AnsiString("Picture_") + extension;
        picture->Picture()->SetGraphic(graphic);
        page.Objects.push_back(std::move(picture));
    }
    const std::string bytes = Report->SaveToBytes();
    EXPECT_EQ(Load(bytes), "");
    for (const char* extension : {"jpg", "png", "gif", "bmp"}) {
        auto& picture = ObjectOf<TfrPictureView>(*Report, (AnsiString("Picture_") + extension).c_str());
        TGraphic* graphic = picture.Picture()->GetGraphic();
        ASSERT_NE(graphic, nullptr) << extension;
        // Class and size are what holds for all four formats; JPEG is lossy, so pixels could
        // differ.
        EXPECT_EQ(graphic->ClassType(), GraphicClassOfExtension(extension)) << extension;
        EXPECT_EQ(graphic->GetWidth(), 4);
        EXPECT_EQ(graphic->GetHeight(), 3);
    }
    EXPECT_EQ(Report->SaveToBytes(), bytes);
    FinalizeImaging();
}

// A picture record's bitmap is read straight into the picture (a map at print size is megabytes):
// it must come out as the bitmap that was written, pixel for pixel and in its format, write back
// the same bytes, and a damaged one must leave no picture while the record still ends in place.
TEST_F(TemplateTest, ABitmapOfAPictureRecordReadsBackAsWritten)
{
    for (TPixelFormat format : {pf1bit, pf8bit, pf24bit, pf32bit}) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(format);
        // Seven pixels make rows that need padding: 21 bytes at 24 bits are stored as 24. At 32
        // bits the 28 bytes need none.
        bitmap.SetSize(7, 5);
        TCanvas* canvas = bitmap.GetCanvas();
        canvas->GetBrush()->SetColor(clWhite);
        canvas->FillRect(TRect{0, 0, 7, 5});
        canvas->GetBrush()->SetColor(format == pf1bit ? clBlack : TColor(0x3366CC));
        canvas->FillRect(TRect{1, 1, 4, 3});
        TfrPictureView written;
        written.Picture()->SetGraphic(&bitmap);
        ReportWriter writer;
        written.SaveToStream(writer);
        const std::string bytes = writer.Bytes();
        // Answers whether the record was consumed to its last byte, which shows that a following
        // record would start in the right place.
        const auto read = [](const std::string& record, TfrPictureView& view) {
            ReportReader reader({reinterpret_cast<const std::uint8_t*>(record.data()), record.size()});
            view.LoadFromStream(reader);
            return reader.AtEnd();
        };

        TfrPictureView view;
        EXPECT_TRUE(read(bytes, view)) << format;
        auto* loaded = dynamic_cast<TBitmap*>(view.Picture()->GetGraphic());
        ASSERT_NE(loaded, nullptr) << format;
        EXPECT_EQ(loaded->GetPixelFormat(), bitmap.GetPixelFormat()) << format;
        ASSERT_EQ(loaded->GetWidth(), 7);
        ASSERT_EQ(loaded->GetHeight(), 5);
        // Compared with the source bitmap's own pixels, not with the requested colour, which a
        // palette format may have replaced by its nearest entry.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(loaded->GetCanvas()->GetPixels(x, y), canvas->GetPixels(x, y)) << format << " " << x << "," << y;
        ReportWriter again;
        view.SaveToStream(again);
        EXPECT_EQ(again.Bytes(), bytes) << format;

        // The bitmap is the record's last bytes: damage its header.
        TMemoryStream alone;
        bitmap.SaveToStream(&alone);
        std::string damaged = bytes;
        // The bitmap's size, taken from a save of its own, leads back from the record's end to its
        // BM signature.
        const std::size_t start = damaged.size() - std::size_t(alone.Size());
        ASSERT_EQ(damaged.substr(start, 2), "BM");
        // Offset 14 skips the BMP file header, so the size field of the info header is
        // overwritten.
        std::fill_n(damaged.begin() + std::ptrdiff_t(start) + 14, 4, char(0x7F));
        TfrPictureView broken;
        // Starts with a picture, so the null below proves that the failed read removed it.
        broken.Picture()->SetGraphic(&bitmap);
        EXPECT_TRUE(read(damaged, broken)) << format;
        EXPECT_EQ(broken.Picture()->GetGraphic(), nullptr) << format;
    }
}

TEST_F(TemplateTest, GeneratedNamesAreNeverEmpty)
{
    TfrPage& page = Report->Pages().Add();
    // extra stands on no page, so the report whose names are taken is made the current one before
    // the call.
    Engine().CurrentReport = Report;
    for (int i = 1; i <= 10000; ++i) {
        auto memo = std::make_unique<TfrMemoView>();
        memo->Name = "Memo" + std::to_string(i);
        page.Objects.push_back(std::move(memo));
    }
    TfrMemoView extra;
    extra.MakeUniqueName();
    EXPECT_FALSE(extra.Name.empty());
    EXPECT_EQ(Report->FindObject(extra.Name), nullptr);
    Engine().CurrentReport = nullptr;
}

TEST_F(TemplateTest, OlderTemplatesAreWrittenInTheCurrentRecordVersion)
{
    // The first load's message is not looked at; what counts is that the rewritten bytes load
    // silently and save unchanged.
    for (const char* name : {"memo_v21.frf", "memo_v23.frf", "crashers/older_record_written_as_old_version.frf"}) {
        Load(ReadReportFixture(name));
        const std::string written = Report->SaveToBytes();
        EXPECT_EQ(Load(written), "") << name;
        EXPECT_EQ(Report->SaveToBytes(), written) << name;
    }
}

TEST_F(TemplateTest, ADamagedDictionaryLeavesNoneBehindSoTheTemplateWritesBackTheSame)
{
    const std::string damaged = ReadReportFixture("crashers/damaged_dictionary.frf");
    const auto bytes = [](const std::string& text) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    Engine().CurrentReport = Report;
    // Called directly, so the exception reaches the test instead of becoming a message box.
    EXPECT_THROW(ReadTemplatePages(*Report, bytes(damaged)), Exception);
    // The engine is shared, so the flag is cleared before other calls see it.
    Engine().ErrorFlag = false;
    EXPECT_EQ(Report->Dictionary().Variables.Count(), 0);
    const std::string written = WriteTemplatePages(*Report);
    TfrReport again(nullptr);
    Engine().CurrentReport = &again;
    ReadTemplatePages(again, bytes(written));
    EXPECT_EQ(WriteTemplatePages(again), written);
    // again is about to go out of scope; the engine must not keep its address.
    Engine().CurrentReport = nullptr;
}

TEST_F(TemplateTest, TemplatesAndPreparedReportsStoreThePrinterInUse)
{
    // The template was made for the virtual printer; the user then chose another one.
    EXPECT_EQ(Load(ReadReportFixture("all_objects_v24.frf")), "");
    ASSERT_EQ(Report->PrinterName, "\x01");
    TfrPrinter& printer = FrPrinter();
    ASSERT_TRUE(printer.HasSystemPrinters());
    // Report->PrinterName still holds byte 1 from the file, so a stored name equal to chosen has
    // to come from the printer in use.
    printer.SetPrinterIndex(0);
    const AnsiString chosen = printer.Printers()[0];
    auto storedName = [](const std::string& bytes, std::size_t at) {
        // The length is 16 bits, low byte first; the shift binds before the or. Bytes 1, 0, 1 give
        // length 1 and the name of byte 1.
        const std::size_t length = std::uint8_t(bytes.at(at)) | std::uint8_t(bytes.at(at + 1)) << 8;
        return bytes.substr(at + 2, length);
    };
    // Version byte and the two flags, then the name.
    EXPECT_EQ(storedName(Report->SaveToBytes(), 5), chosen);
    // Version byte and compression flag, then the name.
    TfrReport prepared(nullptr);
    prepared.SavePreparedReport("printer_in_use.frp");
    std::ifstream file("printer_in_use.frp", std::ios::binary);
    EXPECT_EQ(storedName(std::string(std::istreambuf_iterator<char>(file), {}), 2), chosen);
    // Choosing the virtual printer again restores the shared printer and brings back the stored
    // byte 1. Offset 5 is one version byte and two flags of two bytes.
    printer.SetPrinterIndex(printer.VirtualPrinterIndex());
    EXPECT_EQ(storedName(Report->SaveToBytes(), 5), "\x01");
}
