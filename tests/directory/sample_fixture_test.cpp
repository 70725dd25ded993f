/*
 * Builds the sample data set on first use and checks the written files against the model they came
 * from. Sample() keeps the model and the folder for the life of the process, and the other helpers
 * copy the folder, read and write raw bytes, or load a region while gathering its error messages.
 * The tests decode the files with their own zlib reader: ReadRecordFile inflates the blocks, then
 * I32At and CField pick values out of fixed-width records by byte offset. The tests here only read
 * the shared folder; whatever writes goes to a sibling folder.
 */
#include "tests/directory/sample_fixture.h"

#include "directory/directory_messages.h"
#include "directory/img_cache.h"
#include "directory/region_data.h"
#include "platform/forms/metafile.h"
#include "platform/rtl/streams.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/rtl/program_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The context is the string that CollectDirectoryErrors registered. The separator is added only
// when text is already there, so errors "a" and "b" give "a|b".
void CollectError(void* context, const AnsiString&, const AnsiString& text)
{
    auto* errors = static_cast<std::string*>(context);
    if (!errors->empty())
        *errors += '|';
    *errors += text;
}
}

const SampleFixture& Sample()
{
    // The static runs the lambda once, on the first call. The object is never deleted, so
    // references to it stay valid until the process ends.
    static SampleFixture* fixture = [] {
        InitializeGraphics();
        auto* f = new SampleFixture;
        // The process id keeps test programs running at the same time apart. A folder left by an
        // earlier process with the same id is removed first.
        const fs::path base = fs::temp_directory_path() / ("directory_test_" + std::to_string(getpid()));
        fs::remove_all(base);
        // The trailing slash lets callers append "base/78/..." directly, and CopySampleRoot counts
        // on it when it climbs to the parent.
        f->Root = (base / "program").string() + "/";
        f->UserData = (base / "user").string();
        WriteSampleDataSet(f->Root);
        // WriteSampleDataSet takes no profile, so these values must agree with the ones it uses
        // for region 78; otherwise the model no longer describes the files. The determinism test
        // below repeats them.
        SampleProfile profile;
        profile.RegionCode = 78;
        profile.OrgCount = 2500;
        profile.Seed = 78;
        f->Region78 = MakeSampleRegion(profile);
        return f;
    }();
    return *fixture;
}

std::string CopySampleRoot(const std::string& name)
{
    // The first parent_path only strips the trailing slash and the second leaves "program", so the
    // copy lands beside it. An earlier copy of the same name is deleted, so name must not be
    // "program" or "user".
    const fs::path root = fs::path(Sample().Root).parent_path().parent_path() / name;
    fs::remove_all(root);
    // The copy creates only the last folder of its target, so "base" has to exist beforehand.
    fs::create_directories(root / "base");
    fs::copy(fs::path(Sample().Root) / "base" / "78", root / "base" / "78", fs::copy_options::recursive);
    return root.string() + "/";
}

// A missing file reads as an empty string, which lets the tests below check existence and content
// in one step.
std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The environment variable and the program folder are set for the whole process and stay set after
// the return. Both must be in place before the data is loaded.
std::string LoadRegion(const std::string& root, const std::string& userData, const char* regionRel)
{
    setenv("XDG_DATA_HOME", userData.c_str(), 1);
    SetProgramFolderForTests(root);
    return CollectDirectoryErrors([regionRel] {
        FreeCommonData();
        CreateCommonData();
        LoadRegionData(regionRel);
    });
}

// The sink holds the address of a local string, so it is taken down before the return. Calls must
// not nest: the inner one would leave the outer without a sink.
std::string CollectDirectoryErrors(const std::function<void()>& action)
{
    std::string errors;
    SetDirectoryErrorSink(&CollectError, &errors);
    action();
    SetDirectoryErrorSink(nullptr, nullptr);
    return errors;
}

// A reader of the record-list files written apart from the store's: it knows only the file form
// (count, then length-prefixed zlib blocks of 8192 records and a closing block).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <set>
#include <vector>

namespace
{
struct RecordFile
{
    std::int32_t Count = 0;
    std::vector<std::string> Blocks; // the inflated bytes of each data block
    bool Closed = false;             // the closing block ended the zlib stream
    std::size_t TrailerOffset = 0;   // where data after the records begins
};

// Reads little-endian, highest byte first into the shift: bytes 01 02 00 00 give 513, and four FF
// bytes give -1. A position past the end throws through at().
std::int32_t I32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = v << 8 | std::uint8_t(bytes.at(at + std::size_t(k)));
    return std::int32_t(v);
}

RecordFile ReadRecordFile(const std::string& bytes, std::size_t recordSize)
{
    RecordFile file;
    file.Count = I32At(bytes, 0);
    std::size_t pos = 4;
    // One inflate state serves all blocks, since they are pieces of a single zlib stream. They
    // must be inflated in file order.
    z_stream z{};
    inflateInit(&z);
    // Rounds up: 0 records need no data block, 8192 need one and 8193 need two. The loop runs once
    // more for the closing block.
    const std::size_t blocks = (std::size_t(file.Count) + 8191) / 8192;
    for (std::size_t b = 0; b <= blocks; ++b) {
        const std::int32_t length = I32At(bytes, pos);
        pos += 4;
        std::string in = bytes.substr(pos, std::size_t(length));
        pos += std::size_t(length);
        // With 10000 records the blocks hold 8192 and 1808, and the closing block 0.
        const std::size_t records = b < blocks ? std::min<std::size_t>(8192, std::size_t(file.Count) - b * 8192) : 0;
        // The spare byte exposes a block that inflates to more than its records: its size then
        // comes out one too large. It also gives the closing block a buffer, which must stay
        // unused.
        std::string out(records * recordSize + 1, '\0');
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int result = inflate(&z, b < blocks ? Z_SYNC_FLUSH : Z_FINISH);
        out.resize(out.size() - z.avail_out);
        if (b < blocks)
            file.Blocks.push_back(out);
        else
            file.Closed = result == Z_STREAM_END && out.empty();
    }
    inflateEnd(&z);
    file.TrailerOffset = pos;
    return file;
}

// Cuts the field at its first zero byte; a field that fills its whole width has none and is
// returned complete.
std::string CField(const std::string& record, std::size_t offset, std::size_t width)
{
    const std::string field = record.substr(offset, width);
    return field.substr(0, field.find('\0'));
}
}

TEST(SampleFiles, OrganisationsReadBackByAnIndependentReader)
{
    const SampleRegion& model = Sample().Region78;
    const std::string bytes = ReadFileBytes(Sample().Root + "base/78/org.dat");
    const RecordFile file = ReadRecordFile(bytes, 666);
    ASSERT_EQ(file.Count, std::int32_t(model.Orgs.size()));
    EXPECT_TRUE(file.Closed);
    std::string all;
    for (const std::string& block : file.Blocks)
        all += block;
    ASSERT_EQ(all.size(), model.Orgs.size() * 666);
    // Every 97th record is compared field by field; the size check above already covers the length
    // of the whole list.
    for (std::size_t i = 0; i < model.Orgs.size(); i += 97) {
        const std::string record = all.substr(i * 666, 666);
        const SampleOrg& o = model.Orgs[i];
        EXPECT_EQ(I32At(record, 0), o.Code);
        EXPECT_EQ(CField(record, 4, 291), o.Name);
        EXPECT_EQ(I32At(record, 307), o.SettlementCode);
        EXPECT_EQ(I32At(record, 315), o.House);
        EXPECT_EQ(CField(record, 327, 16), o.PartText);
        EXPECT_EQ(I32At(record, 662), o.FirstComm);
    }
    // Four orders follow, each naming every record once, 1-based.
    std::size_t pos = file.TrailerOffset;
    // Each order takes 4 + 4n bytes, a count and n entries. As n entries all lie in 1..n and none
    // repeats, each record is named exactly once. The final check on pos shows that nothing
    // follows the fourth order.
    for (int k = 0; k < 4; ++k) {
        const std::int32_t n = I32At(bytes, pos);
        ASSERT_EQ(n, file.Count) << "order " << k;
        std::vector<bool> seen(std::size_t(n) + 1, false);
        for (std::int32_t j = 0; j < n; ++j) {
            const std::int32_t entry = I32At(bytes, pos + 4 + 4 * std::size_t(j));
            ASSERT_TRUE(entry >= 1 && entry <= n && !seen[std::size_t(entry)]);
            seen[std::size_t(entry)] = true;
        }
        pos += 4 + 4 * std::size_t(n);
    }
    EXPECT_EQ(pos, bytes.size());
}

TEST(SampleFiles, CommunicationsSpanSeveralBlocksInOrganisationOrder)
{
    const SampleRegion& model = Sample().Region78;
    const RecordFile file = ReadRecordFile(ReadFileBytes(Sample().Root + "base/78/comms.dat"), 355);
    ASSERT_EQ(std::size_t(file.Count), model.CommCount());
    // Guards the purpose of the test: with 8192 records or fewer there would be no block boundary
    // to cross.
    ASSERT_GT(file.Count, 8192);
    ASSERT_EQ(file.Blocks.size(), (std::size_t(file.Count) + 8191) / 8192);
    EXPECT_EQ(file.Blocks[0].size(), 8192u * 355);
    EXPECT_TRUE(file.Closed);
    std::string all;
    for (const std::string& block : file.Blocks)
        all += block;
    // Starts below any expected code. Equal neighbours pass, as one organisation may own several
    // records.
    std::int32_t last = -1;
    std::set<std::int32_t> kinds;
    for (std::int32_t i = 0; i < file.Count; ++i) {
        const std::int32_t org = I32At(all, std::size_t(i) * 355 + 4);
        EXPECT_GE(org, last);
        last = org;
        kinds.insert(I32At(all, std::size_t(i) * 355 + 12));
    }
    for (std::int32_t kind = 1; kind <= 11; ++kind)
        EXPECT_TRUE(kinds.count(kind)) << "kind " << kind;
}

TEST(SampleFiles, StreetsAreStoredInNameOrderAndLookupsCoverTheSpecialCases)
{
    const SampleRegion& model = Sample().Region78;
    const RecordFile streets = ReadRecordFile(ReadFileBytes(Sample().Root + "base/78/street.dat"), 61);
    ASSERT_EQ(std::size_t(streets.Count), model.Streets.size());
    // Position i is compared with position i of the model, so the order is checked along with the
    // names. Reading Blocks[0] alone suffices up to 8192 streets.
    for (std::size_t i = 0; i < model.Streets.size(); ++i)
        EXPECT_EQ(CField(streets.Blocks[0], i * 61 + 12, 49), model.Streets[i].Name);
    const RecordFile settlements = ReadRecordFile(ReadFileBytes(Sample().Root + "base/78/settlement.dat"), 91);
    bool unprinted = false, printsRegion = false;
    for (std::int32_t i = 0; i < settlements.Count; ++i) {
        unprinted |= I32At(settlements.Blocks[0], std::size_t(i) * 91) == 24783;
        printsRegion |= settlements.Blocks[0][std::size_t(i) * 91 + 8] != 0;
    }
    EXPECT_TRUE(unprinted);
    EXPECT_TRUE(printsRegion);
    for (const char* page : {"about/index.html", "about/advertisement.html", "about/version.html"})
        EXPECT_FALSE(ReadFileBytes(Sample().Root + page).empty()) << page;
    EXPECT_FALSE(ReadFileBytes(Sample().Root + "base/78/html/" + std::to_string(model.InfoPageOrgs[0]) +
                               "/default.html")
                     .empty());
}

TEST(SampleFiles, PicturesCoverEveryFormatAndBannerKind)
{
    const SampleRegion& model = Sample().Region78;
    std::set<Integer> formats, kinds;
    bool animated = false;
    for (const SamplePicture& p : model.Pictures) {
        formats.insert(p.Format);
        kinds.insert(p.Kind);
        // NETSCAPE2.0 names the GIF extension that makes an animation loop, so it serves as the
        // sign of an animated picture.
        if (p.Format == 1 && p.Bytes.find("NETSCAPE2.0") != std::string::npos)
            animated = true;
    }
    EXPECT_EQ(formats, (std::set<Integer>{kPictureJpeg, kPictureGif, kPictureBmp, kPictureMetafile, kPicturePng}));
    EXPECT_EQ(kinds, (std::set<Integer>{1, 2, 3, 6, 7}));
    EXPECT_TRUE(animated);
    // A metafile logo states its own length: stored among others, exactly its bytes are read back,
    // and it loads as a metafile.
    int metafiles = 0;
    for (const SamplePicture& p : model.Pictures) {
        if (p.Format != kPictureMetafile)
            continue;
        ++metafiles;
        TMemoryStream stored;
        WriteStoredPicture(&stored, p.Format, p.Bytes);
        // The 34 characters, without the closing zero, stand right after the picture. A reader
        // that ran on to the end of the stream would return them too and fail the comparison.
        stored.WriteBuffer("trailing bytes of the next picture", 34);
        CachedPicture entry;
        ReadStoredPicture(&stored, 0, entry);
        EXPECT_EQ(entry.Bytes, p.Bytes);
        EXPECT_NE(dynamic_cast<TMetafile*>(entry.Picture.get()), nullptr);
    }
    EXPECT_GT(metafiles, 10);
    // The generator is deterministic: a second run writes the same bytes, every file of them.
    SampleProfile profile;
    profile.RegionCode = 78;
    profile.OrgCount = 2500;
    profile.Seed = 78;
    const std::string again = (fs::path(Sample().Root).parent_path().parent_path() / "again").string() + "/";
    WriteSampleRegion(MakeSampleRegion(profile), again);
    int files = 0;
    // Walks the files directly in the first folder and passes over subfolders. A file absent from
    // the second run reads as empty and so differs from any file with content.
    for (const auto& entry : fs::directory_iterator(Sample().Root + "base/78/")) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file())
            continue;
        ++files;
        EXPECT_EQ(ReadFileBytes(again + name), ReadFileBytes(entry.path().string())) << name;
    }
    EXPECT_GT(files, 10);
    EXPECT_TRUE(fs::exists(again + "selections.dat"));
}
