// Restores a form storage's stored properties (texts, numbers, enumerations, sets, a font, a
// string list, a component reference) and its named values, plain and scrambled, from any bytes,
// read as the settings store's text or an INI file's: a damaged store may change the form but never crash it,
// and what it restores it saves the same way twice.
#include "placement_round_trip.h"

#include "platform/forms/menus.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RestorePlacementInput(data, size, "\\Software\\Fuzz\\Storage",
                          [](TForm* form, const AnsiString& registryKey) {
                              form->SetName("fmStored");
                              auto* menu = new TPopupMenu(form);
                              menu->SetName("pmNotes");
                              AddPanelWithMemo(form);
                              auto* storage = new TFormStorage(form);
                              storage->SetUseRegistry(true);
                              storage->SetIniFileName(registryKey);
                              storage->SetIniSection("Notes");
                              storage->SetOptions(TPlacementOptions{fpPosition});
                              for (const char* line :
                                   {"pnInfo.Caption", "pnInfo.BevelOuter", "pnInfo.Height", "mmNotes.Lines",
                                    "mmNotes.Font", "mmNotes.Color", "mmNotes.Align", "mmNotes.Anchors",
                                    "mmNotes.MaxLength", "mmNotes.PopupMenu", "mmNotes.ScrollBars", "mmNotes.Visible"})
                                  storage->GetStoredProps()->Add(line);
                              storage->SetStoredValue("Plain", Variant(AnsiString("text")));
                              storage->SetStoredValue("Secret", Variant(AnsiString("pass")));
                              storage->GetStoredValues()->FindByName("Secret")->SetKeyString("key");
                              storage->Loaded();
                              return storage;
                          });
    return 0;
}
