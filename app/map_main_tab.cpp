/*
 * Connects the map's mouse handling to the main window's controls, which are looked up by name.
 * FDrag gets this object as its host and asks it for button states, status text, searches and
 * dialogs, while FMiniMap reaches the popup menu through a callback. SyncMiniMapMapping has to run
 * after the loaded map changes, because the mini map keeps the mapping it was last given.
 */
#include "app/map_main_tab.h"

#include "app/main_window.h"
#include "app/map_point_dialog.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/ribbon/status_bar.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "map/map_surface.h"
#include "map/mini_map.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/picture.h"
#include "platform/forms/std_image.h"
#include "platform/forms/timer.h"

#include <vector>

namespace
{
// The 500 spells out kShowAllQuietLimit for the user, so the two have to change together.
constexpr auto kManyOnMapQuestion = "В списке более 500 организаций, отображение их на карте может занять весьма "
                                    "длительное время. Продолжить?"_cpv;
constexpr auto kManyOnMapCaption = "Отображение списка организаций"_cpv;
constexpr auto kDeleteNoteCaption = "Удаление заметки"_cpv;
// The map panel of the main window's status bar: panel 1 holds the organisation count.
constexpr Integer kMapStatusPanel = 0;
// The only region whose map the mini map's overview picture is drawn from.
constexpr Integer kMiniMapRegion = 78;

// Compares exactly, since a mismatch costs no more than building the mapping again.
bool SameRect(const TFloatRect& a, const TFloatRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

template <typename T>
T* MapTabPart(TfmMain& window, const char* name)
{
    return MainWindowPart<T>(&window, name);
}

} // namespace

bool ConfirmShowManyOnMap()
{
    return Application()->MessageBox(AnsiString(kManyOnMapQuestion), AnsiString(kManyOnMapCaption),
                                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// FView is declared before FDrag and FMiniMap, so it is already set when both are built from it;
// reordering the members in the class would break that.
MainMapTab::MainMapTab(TfmMain& window)
    : FWindow(window),
      FView(MapTabPart<ThsMapSurface>(window, "msMap")),
      FDrag(FView, *this),
      FMiniMap(MapTabPart<ThsPaintBox>(window, "pbMiniMap"), FView,
               MapTabPart<TImage>(window, "iMiniMapSrc")->GetPicture()->GetBitmap())
{
    FMiniMap.OnPopup = [this](const TPoint& screen) { PopupMapMenu(screen); };
}

MainMapTab::~MainMapTab() = default;

TdxBarButton* MainMapTab::Button(const char* name) const
{
    return MapTabPart<TdxBarButton>(FWindow, name);
}

void MainMapTab::SyncMiniMapMapping()
{
    ThsMap* map = RegionMap();
    const Integer code = RegionCodeOfFolder(std::string_view(DataFolder()));
    // A map loaded after a region switch may stand where the freed one stood: its code and bounds
    // tell it apart.
    const TFloatRect bounds = map ? map->GetBounds() : TFloatRect{};
    if (map == FMappedMap && code == FMappedCode && SameRect(bounds, FMappedBounds))
        return;
    // Remembered before the region test, so a region without a mini map also takes the early
    // return next time.
    FMappedMap = map;
    FMappedCode = code;
    FMappedBounds = bounds;
    if (map == nullptr || code != kMiniMapRegion) {
        FMiniMap.SetMapping({});
        return;
    }
    // The overview picture is drawn from this region's map with its bounds stretched over it.
    auto* source = MapTabPart<TImage>(FWindow, "iMiniMapSrc");
    // The scale comes from the image control's size while MiniMapFrame clips to the bitmap's, so
    // the two sizes have to agree. A picture 200 wide over bounds 100 wide gives 2 pixels per map
    // unit.
    FMiniMap.SetMapping(MakeMiniMapMapping(bounds, source->GetWidth(), source->GetHeight()));
}

bool MainMapTab::IsPanButtonDown()
{
    return Button("bbMapGrab")->GetDown();
}

bool MainMapTab::IsZoomButtonDown()
{
    return Button("bbMapZoomIn")->GetDown();
}

void MainMapTab::ShowMapStatus(const AnsiString& text)
{
    MapTabPart<TdxCustomStatusBar>(FWindow, "StatusBar")->GetPanels()->GetItem(kMapStatusPanel)->SetText(text);
}

void MainMapTab::PopupMapMenu(const TPoint& screen)
{
    MapTabPart<TdxBarPopupMenu>(FWindow, "pmMiniMap")->Popup(screen.X, screen.Y);
}

void MainMapTab::RunSearch(TConstraintList* constraints, const AnsiString& description)
{
    FWindow.RunSearch(constraints, description);
}

bool MainMapTab::ConfirmManyOnMap()
{
    return ConfirmShowManyOnMap();
}

void MainMapTab::SearchAreaSet()
{
    Button("bbMapClearRegion")->SetEnabled(true);
    TdxBarButton* useArea = Button("bbSearchUseRegion");
    useArea->SetEnabled(true);
    useArea->SetDown(true);
    ReturnToPanMode();
}

void MainMapTab::ReturnToPanMode()
{
    TdxBarButton* pan = Button("bbMapGrab");
    pan->SetDown(true);
    pan->Click();
}

void MainMapTab::ShowPointInfo(const AnsiString& text)
{
    MapPointNote note;
    note.Text = text;
    // The dialog serves as a viewer here: its answer is ignored and the local note is dropped, so
    // edits have no effect. An empty caption leaves the dialog's own.
    EditMapPointNote(AnsiString(), FWindow.AdvertisementColor(), note);
}

bool MainMapTab::EditNote(const AnsiString& caption, const TPoint& screen, ThsNamedPointMapObject& note)
{
    // The dialog starts from MapPointNote's defaults, not from what the note holds: sign 164 is
    // list item 131, as 131 + 33 = 164. Cancelling returns before the note is touched.
    MapPointNote values;
    if (!EditMapPointNote(caption, FWindow.AdvertisementColor(), values, &screen))
        return false;
    note.SetText(values.Text);
    note.SetSign(values.Sign); // already the sign index + 33
    note.SetColor(values.Color);
    note.SetSize(values.Size);
    return true;
}

bool MainMapTab::ConfirmDeleteNote(const AnsiString& question)
{
    return Application()->MessageBox(question, AnsiString(kDeleteNoteCaption), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

void MainMapTab::StartHoverTimer()
{
    // A timer that already runs is left alone, so repeated calls do not touch it.
    auto* timer = MapTabPart<TTimer>(FWindow, "tmShowMapInfo");
    if (!timer->GetEnabled())
        timer->SetEnabled(true);
}
