// Loads a bar layout from arbitrary INI text into a manager with bars, links and a sub-item, then
// saves it twice: a damaged layout may change the bars but never crash the manager or make it
// build without bound, and what it saves once it saves the same again.
#include "bar_layout_manager.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeBarLayoutFuzzing();
    if (size > 64 * 1024)
        return 0;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("MainForm");
    LoadIniLayoutAndSaveTwice(BuildLayoutManager(form.get()), data, size);
    return 0;
}
