// Restores an object tree from any bytes: the first byte chooses the stream reader (even) or the
// INI reader over the rest as file text (odd). Only the stream read error may come out. The font
// read is then drawn with, as a control would.
#include "stored_input.h"

#include "controls/pagecontrol/property_storage.h"
#include "controls/pagecontrol/property_storage_ini.h"
#include "controls/pagecontrol/property_storage_stream.h"
#include "platform/classes/collection.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
void DrawWithFont(TFont& font)
{
    TBitmap bitmap;
    bitmap.SetSize(160, 40);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetFont()->Assign(&font);
    canvas->TextOut(4, 4, "Ормилан Aa"_cp);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeHeadlessForms();
    if (size == 0)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    TFont font;
    try {
        if (data[0] % 2 == 0) {
            TStringStream stream(body);
            TcxStorage storage(&stream);
            storage.Modes = TcxStorageModes{smCreateChildren, smDeleteChildren, smClassProperties};
            TcxStreamReader reader(&stream);
            storage.RestoreWithReader(&font, &reader);
        } else {
            const std::string file = InputFolder() + "fuzz_property_storage_" + std::to_string(getpid()) + ".ini";
            if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
                std::fwrite(body.data(), 1, body.size(), out);
                std::fclose(out);
            }
            TcxStorage storage(file);
            storage.Modes = TcxStorageModes{smCreateChildren, smDeleteChildren, smClassProperties};
            TcxIniFileReader reader(file);
            storage.RestoreWithReader(&font, &reader);
            std::remove(file.c_str());
        }
    } catch (const EReadError&) {
    } catch (const Exception&) {
        // A stored value the property's own conversion refuses (a bad colour name, a size that is
        // not a number) is the property's answer, as it is when a user edits the file.
    }
    DrawWithFont(font);
    return 0;
}
