/*
 * Checks how prepared report files are read, written and refused, using the fixture two_pages.frp.
 * Bytes given straight to LoadFromBytes fail with an exception; LoadPreparedReport turns the same
 * failure into a message box and a false result. Damage is made by overwriting single bytes, so
 * the tests rely on the head of the fixture: version at 0, flag at 1, printer name at 2 to 4, page
 * count at 5 to 8 and the first page's next position at 9 to 12.
 */
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_prepared.h"
#include "report/report_simple_views.h"
#include "report/report_strings.h"
#include "report_test_support.h"

namespace
{
// Gives a view without copying, so the string must outlive the use of the span.
std::span<const std::uint8_t> Span(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Reads a little-endian number from its highest byte down: 09 01 00 00 gives 0x109, or 265. The
// cast to unsigned char keeps bytes from 0x80 up from turning negative. Four bytes must be there
// from the given place.
std::int32_t I32At(const std::string& bytes, std::size_t at)
{
    std::int32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}
}

class PreparedTest : public ReportTest
{
};

TEST_F(PreparedTest, GoldenFileReadsItsPagesAndWritesBackByteForByte)
{
    const std::string golden = ReadReportFixture("two_pages.frp");
    TfrEMFPages& pages = Report->EMFPages();
    pages.LoadFromBytes(Span(golden));
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages.Entry(0).Paper.Size, 9);
    EXPECT_EQ(pages.Entry(1).Paper.Height, 2970);
    EXPECT_EQ(pages.Entry(0).Paper.Bin, 0xFFFF);
    pages.LoadPageObjects(1);
    const TfrPage& second = *pages.Entry(1).PageObject;
    ASSERT_EQ(second.Objects.size(), 2u);
    EXPECT_EQ(second.Objects[0]->Memo.Count(), 2);
    EXPECT_EQ(second.Objects[0]->Memo[0], "Вторая"_cp);
    EXPECT_EQ(second.Objects[1]->Typ, gtLine);
    // Page 1 was loaded into objects above, so this also shows that reading a page leaves its
    // stored bytes alone.
    EXPECT_EQ(pages.SaveToBytes(""), golden);
}

TEST_F(PreparedTest, NextPositionsChainThePagesToTheEndOfTheFile)
{
    const std::string golden = ReadReportFixture("two_pages.frp");
    std::size_t at = 1 + 1 + 3 + 4;  // version, flag, empty printer name, page count
    std::int32_t next = 0;
    // Each page starts with the position where the next one begins; the last page's points to the
    // end of the file. Requiring every step to go forward rules out a loop.
    for (int page = 0; page < 2; ++page) {
        next = I32At(golden, at);
        EXPECT_GT(std::size_t(next), at);
        at = std::size_t(next);
    }
    EXPECT_EQ(std::size_t(next), golden.size());
}

TEST_F(PreparedTest, DamagedOrCompressedFilesAreRefusedAsUnsupported)
{
    const std::string golden = ReadReportFixture("two_pages.frp");
    const AnsiString unsupported = "Unsupported FRF format";
    struct Case
    {
        const char* What;
        std::string Bytes;
    };
    std::vector<Case> cases;
    std::string compressed = golden;
    compressed[1] = 1;
    cases.push_back({"compressed", compressed});
    std::string oldest = golden;
    oldest[1] = 7;
    cases.push_back({"oldest form", oldest});
    std::string hugeCount = golden;
    // The highest byte of the page count, which makes it more than two thousand million.
    hugeCount[8] = 0x7F;
    cases.push_back({"page count beyond the file", hugeCount});
    std::string backwards = golden;
    // The next position becomes 2, inside the head and before the page that holds it.
    backwards[9] = 2;
    backwards[10] = backwards[11] = backwards[12] = 0;
    cases.push_back({"next position behind the page", backwards});
    std::string beyond = golden;
    // The highest byte of the next position, which puts it past 268 million.
    beyond[12] = 0x10;
    cases.push_back({"next position past the end", beyond});
    // The last page's next position still names the old length, now 30 bytes past the end.
    cases.push_back({"truncated", golden.substr(0, golden.size() - 30)});
    for (const Case& c : cases) {
        try {
            Report->EMFPages().LoadFromBytes(Span(c.Bytes));
            ADD_FAILURE() << c.What << " was accepted";
        } catch (const EReportError& e) {
            EXPECT_EQ(e.Message(), unsupported) << c.What;
        }
        EXPECT_EQ(Report->EMFPages().Count(), 0) << c.What;
    }
}

TEST_F(PreparedTest, DamagedPageStreamsFailWhenTheirObjectsAreRead)
{
    const std::string golden = ReadReportFixture("two_pages.frp");
    // One byte in every nine is damaged, each in a fresh copy. A copy that still loads is fine;
    // the test fails if an exception of another type gets out or the reading crashes.
    for (std::size_t cut = 60; cut < golden.size(); cut += 9) {
        std::string bytes = golden;
        bytes[cut] = char(0xFF);
        try {
            Report->EMFPages().LoadFromBytes(Span(bytes));
            for (Integer page = 0; page < Report->EMFPages().Count(); ++page)
                Report->EMFPages().LoadPageObjects(page);
        } catch (const Exception&) {
            // Refusing a damaged file with the engine's own exception is the expected outcome.
        }
    }
}

TEST_F(PreparedTest, LoadingAPreparedFileShowsTheMessageForADamagedOne)
{
    std::string bytes = ReadReportFixture("two_pages.frp");
    bytes[1] = 1;
    const std::string file = "compressed.frp";
    {
        // The block closes the stream, so the whole file is on disk before it is loaded.
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    // Two good pages are loaded first, so that the failures below have something to keep.
    ASSERT_TRUE(Report->LoadPreparedReport(AnsiString(OwnTestDataPath("report/two_pages.frp"))));
    ClearShownMessageBoxes();
    QueueMessageBoxAnswer(mrOk);
    EXPECT_FALSE(Report->LoadPreparedReport(file));
    ASSERT_FALSE(ShownMessageBoxes().empty());
    EXPECT_EQ(ShownMessageBoxes().back().Text, "Unsupported FRF format");
    EXPECT_EQ(ShownMessageBoxes().back().Caption, "Error");
    EXPECT_EQ(Report->EMFPages().Count(), 2) << "the pages held before stay";
    EXPECT_FALSE(Report->LoadPreparedReport("missing.frp"));
    EXPECT_EQ(Report->EMFPages().Count(), 2);
}
