#pragma once

// The record list files of a region (a record count, then one zlib block of up to 8192 records
// each and a closing one) inflated with bare zlib, the reference the store's loading is held
// against.
#include "directory/linear_storage.h"
#include "platform/rtl/types.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace record_file_bench
{
// Inflates the blocks of a record file's bytes into one buffer sized for its records. Answers
// where the blocks end: the rest of the file (the organisation list's stored orders) follows.
inline std::size_t InflateRecordBlocks(const std::string& bytes, std::size_t recordSize, std::vector<Byte>& records)
{
    if (bytes.size() < 4)
        return bytes.size();
    std::int32_t count;
    std::memcpy(&count, bytes.data(), 4);
    records.resize(std::size_t(count) * recordSize);
    z_stream z{};
    inflateInit(&z);
    z.next_out = records.data();
    z.avail_out = uInt(records.size());
    std::size_t pos = 4;
    const std::size_t blocks = (std::size_t(count) + kRecordsPerBlock - 1) / kRecordsPerBlock + 1;
    for (std::size_t b = 0; b < blocks && pos + 4 <= bytes.size(); ++b) {
        std::int32_t length;
        std::memcpy(&length, bytes.data() + pos, 4);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + pos + 4));
        z.avail_in = uInt(length);
        inflate(&z, b + 1 < blocks ? Z_SYNC_FLUSH : Z_FINISH);
        pos += 4 + std::size_t(length);
    }
    inflateEnd(&z);
    return std::min(pos, bytes.size());
}
} // namespace record_file_bench
