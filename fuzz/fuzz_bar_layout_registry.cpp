// Loads a bar layout from any settings store text, under the key the registry kind reads, into a
// manager with bars, links and a sub-item, then saves it twice: values of any type, keys of any
// name and counts of any size may change the bars but never crash the manager or make it build
// without bound, and what it saves once it saves the same again.
#include "bar_layout_manager.h"
#include "stored_input.h"

#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeBarLayoutFuzzing();
    if (size > 64 * 1024 || !UseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetName("MainForm");
        TdxBarManager* manager = BuildLayoutManager(form.get());
        try {
            manager->LoadFromRegistry("Software\\Fuzz\\Layout");
            Verify(manager->GetBars()->GetCount() <= 1024);
            PaintLoadedLayout(manager);
            manager->SaveToRegistry("Software\\Fuzz\\Layout");
            const std::string once = CurrentSettingsStore().SaveText();
            manager->SaveToRegistry("Software\\Fuzz\\Layout");
            Verify(CurrentSettingsStore().SaveText() == once);
        } catch (const Exception&) {
        }
    }
    DropSettingsText();
    return 0;
}
