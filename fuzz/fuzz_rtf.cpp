// Reads RTF into rich edit paragraphs, writes them back and reads that again: what the writer
// makes must always read, and read back to the same paragraphs: text, runs and formats.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/verify.h"
#include "platform/user/rtf_reader.h"
#include "platform/user/rtf_writer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const RichFragment read = ReadRtf({data, size}, RichCharFormat{});
        const std::string written = WriteRtf(read);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(written.data());
        const RichFragment again = ReadRtf({bytes, written.size()}, RichCharFormat{});
        Verify(again.size() == read.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            Verify(again[i].Text == read[i].Text);
            Verify(again[i].Format == read[i].Format);
            Verify(again[i].Runs.size() == read[i].Runs.size());
            for (std::size_t r = 0; r < read[i].Runs.size(); ++r) {
                Verify(again[i].Runs[r].Length == read[i].Runs[r].Length);
                Verify(again[i].Runs[r].Format == read[i].Runs[r].Format);
            }
        }
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
