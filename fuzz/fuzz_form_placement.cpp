// Restores a form's placement (position, size, window state, active control, under size limits)
// from any bytes, read as the settings store's text or an INI file's: a damaged placement may move the form but
// never crash it, and what it restores it saves the same way twice.
#include "placement_round_trip.h"

#include "platform/forms/std_edit.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RestorePlacementInput(data, size, "\\Software\\Fuzz\\Placement",
                          [](TForm* form, const AnsiString& registryKey) {
                              for (const char* name : {"edFirst", "edSecond"}) {
                                  auto* edit = new TEdit(form);
                                  edit->SetName(name);
                                  edit->SetParent(form);
                              }
                              auto* placement = new TFormPlacement(form);
                              placement->SetUseRegistry(true);
                              placement->SetIniFileName(registryKey);
                              placement->SetIniSection("Dialog");
                              placement->SetOptions(TPlacementOptions{fpState, fpPosition, fpActiveControl});
                              placement->GetMinMaxInfo()->SetMinTrackWidth(120);
                              placement->GetMinMaxInfo()->SetMaxTrackHeight(700);
                              placement->TakeOverFormEvents();
                              return placement;
                          });
    return 0;
}
