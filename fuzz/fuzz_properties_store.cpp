// Restores a properties store's components (a caption, a font by its members, a colour, a size,
// a memo's lines) through the registry reader from any settings store text, the way the program's
// main window keeps its store: values of any type, keys of any name and children of any class may
// change the form but never crash it, and what it restores it stores, restores and stores again to
// the same text.
#include "stored_input.h"

#include "controls/pagecontrol/properties_store.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace
{
TcxPropertiesStore* StoredForm(TForm* form)
{
    form->SetName("fmMain");
    AddPanelWithMemo(form);
    auto* store = new TcxPropertiesStore(form);
    store->SetName("cxPropertiesStore1");
    store->SetStorageType(stRegistry);
    store->SetStorageName("Software\\Fuzz\\Store");
    auto keep = [store](TComponent* component, std::initializer_list<const char*> paths) {
        auto* item = static_cast<TcxPropertiesStoreComponent*>(store->GetComponents()->Add());
        item->SetComponent(component);
        for (const char* path : paths)
            item->GetProperties()->Add(path);
    };
    keep(form->FindComponent("pnInfo"), {"Caption", "Color", "Height", "Font.Name", "Font.Size", "Font.Style"});
    keep(form->FindComponent("mmNotes"), {"Lines", "Align", "Anchors", "Visible"});
    keep(nullptr, {});  // as the main window's store has
    return store;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeHeadlessForms();
    if (size > 64 * 1024 || !UseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    {
        TForm form(nullptr);
        TcxPropertiesStore* store = StoredForm(&form);
        try {
            store->Restore();
            PaintWhatWasRead(form);
            store->Store();
            const std::string once = CurrentSettingsStore().SaveText();
            store->Restore();
            store->Store();
            Verify(CurrentSettingsStore().SaveText() == once);
        } catch (const Exception&) {
        }
    }
    DropSettingsText();
    return 0;
}
