// Parses INI text, reads every value both ways, and checks that the text it writes parses to the
// same sections and lines.
#include "platform/classes/ini_files.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxIniFileBytes)
        return 0;
    try {
        TMemIniFile ini("");
        ini.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
        TStringList sections, keys;
        ini.ReadSections(sections);
        for (Integer i = 0; i < sections.Count(); ++i) {
            ini.ReadSection(sections.Strings(i), keys);
            for (Integer k = 0; k < keys.Count(); ++k) {
                IniDequote(ini.ReadString(sections.Strings(i), keys.Strings(k), ""));
                ini.ReadInteger(sections.Strings(i), keys.Strings(k), 0);
            }
        }
        const AnsiString text = ini.GetText();
        Verify(IniText::Parse(text).Format() == text);
    } catch (const Exception&) {
        // Our own exceptions are an acceptable answer to odd text.
    }
    return 0;
}
