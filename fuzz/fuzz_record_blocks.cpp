// A record list file read as every list loader reads it: the whole stream inflated at once when
// all its blocks are there, run by run otherwise. Checked against zlib reading the same blocks run
// by run: a file zlib reads whole loads the same records; a file it stops on keeps the same runs
// and fails; the one leeway is a whole, exact stream cut into blocks elsewhere than at its runs,
// which loads what the stream holds.
#include "directory/linear_storage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct Reference
{
    bool Whole = false;       // every run and the closing block inflated as the writer cuts them
    Cardinal KeptRuns = 0;    // runs that inflated whole before the first fault
    std::string Records;      // the bytes of the kept runs
    bool StreamWhole = false; // the blocks together are one zlib stream of exactly the records
    std::string StreamRecords;
};

// The blocks after the count, each bounded as the loader bounds them.
std::vector<std::string> Blocks(const std::uint8_t* data, std::size_t size, std::size_t maxBlock, std::size_t count)
{
    std::vector<std::string> blocks;
    std::size_t at = 4;
    while (blocks.size() < count && at + 4 <= size) {
        std::int32_t length;
        std::memcpy(&length, data + at, 4);
        if (length < 0 || std::size_t(length) > maxBlock || at + 4 + std::size_t(length) > size)
            break;
        blocks.emplace_back(reinterpret_cast<const char*>(data + at + 4), std::size_t(length));
        at += 4 + std::size_t(length);
    }
    return blocks;
}

Reference ReadWithZlib(const std::vector<std::string>& blocks, Cardinal count, std::size_t itemSize)
{
    Reference ref;
    const std::size_t runs = (count + kRecordsPerBlock - 1) / kRecordsPerBlock;
    std::string all;
    for (const std::string& block : blocks)
        all += block;
    z_stream z{};
    inflateInit(&z);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::size_t run = b < runs ? std::min<std::size_t>(count - b * kRecordsPerBlock, kRecordsPerBlock) : 0;
        std::string out(run * itemSize, '\0');
        Byte spare = 0;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(blocks[b].data()));
        z.avail_in = uInt(blocks[b].size());
        z.next_out = out.empty() ? &spare : reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        if (b < runs) {
            const int result = inflate(&z, Z_PARTIAL_FLUSH);
            if ((result != Z_OK && result != Z_STREAM_END) || z.avail_out != 0 || z.avail_in != 0)
                break;
            ref.Records += out;
            ++ref.KeptRuns;
        } else {
            ref.Whole = inflate(&z, Z_FINISH) == Z_STREAM_END;
        }
    }
    inflateEnd(&z);
    if (blocks.size() == runs + 1) {
        std::string records(std::size_t(count) * itemSize + 1, '\0');
        uLongf length = uLongf(records.size());
        ref.StreamWhole = uncompress(reinterpret_cast<Bytef*>(records.data()), &length,
                                     reinterpret_cast<const Bytef*>(all.data()), uLong(all.size())) == Z_OK &&
                          length == records.size() - 1;
        records.resize(std::size_t(count) * itemSize);
        ref.StreamRecords = records;
    }
    return ref;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Integer itemSize = 1 + data[0] % 64;
    ++data;
    --size;
    TMemoryStream stream;
    stream.WriteBuffer(data, Longint(size));
    stream.SetPosition(0);
    TLinearStorage list(itemSize);
    Cardinal count = 0;
    try {
        count = TLinearStorage::ReadRecordCount(&stream, itemSize);
    } catch (const Exception&) {
        return 0;
    }
    stream.SetPosition(0);
    bool loaded = true;
    try {
        list.LoadRecordList(&stream);
    } catch (const Exception&) {
        loaded = false;
    }
    const std::size_t runs = (count + kRecordsPerBlock - 1) / kRecordsPerBlock;
    const Reference ref = ReadWithZlib(Blocks(data, size, list.MaxBlockBytes(), runs + 1), count, std::size_t(itemSize));
    const std::string kept(reinterpret_cast<const char*>(list.GetItemPtr(0)),
                           std::size_t(list.GetCount()) * std::size_t(itemSize));
    if (ref.Whole && (!loaded || kept != ref.Records))
        std::abort(); // zlib reads it whole: so must the loader
    if (!loaded && kept != ref.Records)
        std::abort(); // a failed load keeps exactly the runs that inflate whole
    if (loaded && !ref.Whole && !(ref.StreamWhole && kept == ref.StreamRecords))
        std::abort(); // loaded past a fault: only a whole stream cut elsewhere may
    return 0;
}
