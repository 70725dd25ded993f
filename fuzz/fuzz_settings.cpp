// Reads a settings file; what it accepts must save and read back to the same text.
#include "platform/classes/settings_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxSettingsFileBytes)
        return 0;
    try {
        SettingsStore store;
        store.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
        const std::string saved = store.SaveText();
        SettingsStore again;
        again.LoadText(saved);
        Verify(again.SaveText() == saved);
    } catch (const Exception&) {
        // Rejecting a bad file with our own exception is the expected outcome.
    }
    return 0;
}
