/*
 * Brings the program's libraries up in a fixed order and takes them down in the reverse one.
 * StartProgramUnits starts the libraries, then creates the common directory data and installs the
 * print notice and the map's wheel routing; StopProgramUnits undoes these before it stops the
 * libraries. What was registered conditionally is remembered in a class list and a flag, so that
 * the stop removes just that and the process can start again.
 */
#include "app/program_units.h"

#include "app/card_window.h"
#include "app/main_window.h"
#include "app/map_wheel.h"
#include "app/printed_file_notice.h"
#include "app/region_dialog.h"
#include "app/splash_window.h"
#include "controls/bars/bar_screen_tips.h"
#include "controls/bars/bars_startup.h"
#include "controls/editors/edit_style_controller.h"
#include "controls/editors/button_edit.h"
#include "controls/editors/combo_box.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/image_combo_box.h"
#include "controls/editors/mask_edit.h"
#include "controls/editors/memo.h"
#include "controls/editors/popup_edit.h"
#include "controls/editors/text_edit.h"
#include "controls/editors/specialised/check_box.h"
#include "controls/editors/specialised/list_box.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/gdiplus_png_picture.h"
#include "controls/foundation/image_list32.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/style_repository.h"
#include "controls/hints/hint_controller.h"
#include "controls/navbar/navbar_unit.h"
#include "controls/navbar/views/navbar_views_unit.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/pagecontrol/painters/painters_registration.h"
#include "controls/pagecontrol/properties_store.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "controls/ribbon/ribbon_status_bar_toolbar.h"
#include "controls/ribbon/status_bar.h"
#include "controls/splitter/hot_zone_styles.h"
#include "directory/region_data.h"
#include "imaging/imaging_startup.h"
#include "map/layer_dialog.h"
#include "map/map_surface.h"
#include "map/mini_map.h"
#include "platform/classes/class_registry.h"
#include "platform/shell/shell_support.h"
#include "platform/web/web_browser.h"
#include "report/report.h"
#include "report/report_dataset.h"
#include "report/report_engine.h"
#include "utilctl/gif_animator.h"
#include "utilctl/rx_draw_grid.h"
#include "utilctl/utilctl_startup.h"

#include <vector>

namespace
{
// The classes the descriptions name that no library start-up registers; only those not
// registered yet are entered, and exactly those are removed again.
std::vector<TClass>& ProgramRegisteredClasses()
{
    // Created at the first call and kept for the life of the process; filled by
    // RegisterProgramClasses and emptied by UnregisterProgramClasses.
    static std::vector<TClass> classes;
    return classes;
}

void RegisterProgramClasses()
{
    const TClass needed[] = {ClassOf<TfmMain>(),           ClassOf<TfmFISelectDlg>(),
                             ClassOf<TfmSplashScreen>(),   ClassOf<ThsMapSurface>(),
                             ClassOf<ThsPaintBox>(),       ClassOf<TWebBrowser>(),
                             ClassOf<TfrReport>(),         ClassOf<TfrUserDataset>(),
                             ClassOf<TcxImageList>(),      ClassOf<TcxLookAndFeelController>(),
                             ClassOf<TcxHintStyleController>(), ClassOf<TcxDefaultEditStyleController>(),
                             ClassOf<TdxBarScreenTipRepository>(), ClassOf<TcxPropertiesStore>(),
                             ClassOf<TRxDrawGrid>(),       ClassOf<TRxGIFAnimator>(),
                             ClassOf<TcxMemo>(),           ClassOf<TcxCheckBox>(),
                             ClassOf<TcxListBox>()};
    std::vector<TClass> classes(std::begin(needed), std::end(needed));
    for (TClass cls : CardWindowClasses())
        classes.push_back(cls);
    // The test is made just before each registration, so a class that stands twice in the combined
    // list is entered once. A class some library has already registered is not recorded here, and
    // its removal stays with that library.
    for (TClass cls : classes)
        if (GetClass(cls->Name) == nullptr) {
            RegisterClass(cls);
            ProgramRegisteredClasses().push_back(cls);
        }
}

void UnregisterProgramClasses()
{
    for (TClass cls : ProgramRegisteredClasses())
        UnRegisterClass(cls);
    // Emptied so that a later start records its own classes and a second stop does not remove the
    // same ones again.
    ProgramRegisteredClasses().clear();
}

// The editor kinds the bar edit items and the comment memo name by their properties' class.
void InitializeStandardEditorKinds()
{
    // FinalizeStandardEditorKinds walks this list backwards: a kind added here needs its
    // counterpart at the mirrored place there.
    InitializeTextEditUnit();
    InitializeMaskEditUnit();
    InitializeButtonEditUnit();
    InitializePopupEditUnit();
    InitializeComboBoxUnit();
    InitializeImageComboBoxUnit();
    InitializeMemoUnit();
}

void FinalizeStandardEditorKinds()
{
    FinalizeMemoUnit();
    FinalizeImageComboBoxUnit();
    FinalizeComboBoxUnit();
    FinalizePopupEditUnit();
    FinalizeButtonEditUnit();
    FinalizeMaskEditUnit();
    FinalizeTextEditUnit();
}

// Remembers whether this start registered the ribbon skins. The stop goes by this flag and does
// not ask GdiPlusAvailable again, so the removal matches what was really done.
bool gRibbonSkinsRegistered = false;
} // namespace

void StartProgramLibraries()
{
    // The order is a contract with StopProgramLibraries, which undoes these steps from the last to
    // the first. A unit inserted here belongs at the mirrored place there, or it would be
    // finalised after something it was started on.
    InitializeShellSupport();
    InitializeFoundationDrawing();
    InitializeControlUnit();
    InitializeLookAndFeelUnit();
    RegisterStyleClasses();
    InitializeContainerUnit();
    InitializeUtilityRoutines();
    InitializeImaging();
    InitializeBarsUnit();
    // The skins are registered only where GDI+ is available; without it the rest of the start goes
    // on without them.
    gRibbonSkinsRegistered = GdiPlusAvailable();
    if (gRibbonSkinsRegistered)
        RegisterRibbonSkins();
    // The editors' common unit comes before the single editor kinds, and those before the
    // specialised editors; the stop releases them the other way round.
    InitializeEditorsUnit();
    InitializeStandardEditorKinds();
    InitializeSpecialisedEditors();
    InitializeExtraBarItemsUnit();
    InitializeRibbonUnit();
    InitializeRibbonFormUnit();
    InitializeStatusBarUnit();
    InitializeRibbonStatusBarUnit();
    InitializeRibbonStatusBarToolbarUnit();
    RegisterTabPainters();
    RegisterPageControlClasses();
    RegisterPropertiesStoreClasses();
    InitializeHintStyleUnit();
    InitializeHotZoneStyles();
    InitializeGdiPlusPictures();
    InitializeReportEngine();
    RegisterMapDialogClasses();
    InitializeNavBarUnit();
    InitializeNavBarViewsUnit();
    // Stays last: the registration skips classes that are already known, so every library has to
    // have entered its own by now. Run earlier, it could claim a class that a library registers
    // afterwards.
    RegisterProgramClasses();
}

void StartProgramUnits()
{
    StartProgramLibraries();
    // A store left from an earlier user of this process is freed, not overwritten.
    FreeCommonData();
    CreateCommonData();
    // Both switches are set at each start, so a value changed during an earlier run in the same
    // process does not carry over.
    SetUserDataSaveDisabled(false);
    SetShowPostalIndex(true);
    InstallPrintedFileNotice();
    InstallMapWheelRouting();
}

void StopProgramUnits()
{
    // The routing and the notice go first, while the windows and libraries they work with still
    // stand. The card window is freed before the common data, and the data before the libraries.
    RemoveMapWheelRouting();
    RemovePrintedFileNotice();
    FreeCardWindow();
    // Replaces the hooks with empty ones, so that no callback set during this run is left for the
    // next.
    SetCardWindowHooks({});
    FreeCommonData();
    StopProgramLibraries();
}

void StopProgramLibraries()
{
    // The program's own classes were entered last and leave first, before the libraries are
    // finalised.
    UnregisterProgramClasses();
    FinalizeNavBarViewsUnit();
    FinalizeNavBarUnit();
    UnregisterMapDialogClasses();
    FinalizeReportEngine();
    FinalizeGdiPlusPictures();
    FinalizeHotZoneStyles();
    FinalizeHintStyleUnit();
    UnregisterPropertiesStoreClasses();
    UnregisterPageControlClasses();
    UnregisterTabPainters();
    FinalizeRibbonStatusBarToolbarUnit();
    FinalizeRibbonStatusBarUnit();
    FinalizeStatusBarUnit();
    FinalizeRibbonFormUnit();
    FinalizeRibbonUnit();
    FinalizeExtraBarItemsUnit();
    FinalizeSpecialisedEditors();
    FinalizeStandardEditorKinds();
    FinalizeEditorsUnit();
    if (gRibbonSkinsRegistered)
        UnregisterRibbonSkins();
    // Reset whether or not skins were registered, so the flag is false again until the next start
    // decides it.
    gRibbonSkinsRegistered = false;
    // This call has no counterpart by name in StartProgramLibraries and does not depend on the
    // skins flag. It stands after the removal of the ribbon skins and before the bars unit is
    // finalised.
    FinalizeBarSkinManager();
    FinalizeBarsUnit();
    FinalizeImaging();
    FinalizeUtilityRoutines();
    FinalizeContainerUnit();
    UnregisterStyleClasses();
    FinalizeLookAndFeelUnit();
    FinalizeControlUnit();
    FinalizeFoundationDrawing();
    FinalizeShellSupport();
}
