#pragma once

#include "map/map_types.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <functional>
#include <string_view>

class TRubricList;
class TRegionList;
class TSettlementList;
class TStreetList;
class TDistrictList;
class TMetroStList;
class TDepartmentList;
class TOrgList;
class TCommList;
class TImgCache;
class TOrgListHistory;
class TOrgSelections;
class TIntegerList;
class ThsMap;
class ThsMapLayer;
class TCustomImageList;

// The loaded region lives in these objects; each is nullptr while freed.
TRubricList* RubricList();
TRegionList* RegionList();
TSettlementList* SettlementList();
TStreetList* StreetList();
TDistrictList* DistrictList();
TMetroStList* MetroStList();
TDepartmentList* DepartmentList();
TOrgList* OrgList();
TCommList* CommList();
TImgCache* ImgCache();
TOrgListHistory* SearchHistory();
TOrgSelections* Favourites();
// The region's map; nullptr when the region has none or its file failed to load.
ThsMap* RegionMap();
// The user's notes (layer 2030). The store owns it until the region's map takes it; from then on
// it is looked up in the map, so once the map has removed or freed it nothing can reach it.
ThsMapLayer* NotesLayer();

// Program-wide state of the store.
const AnsiString& DataFolder(); // the program's region folder, with a trailing '/'
const AnsiString& UserFolder(); // the per-user region folder, with a trailing '/'
bool IsDataLoaded();
bool GetUserDataSaveDisabled();
// Switching saving on again also forgets that the user heard of a folder that cannot be made.
void SetUserDataSaveDisabled(bool value);
// Whether address lines begin with the postal index; on at start.
bool GetShowPostalIndex();
void SetShowPostalIndex(bool value);
// Codes of organisations that have an information page; the main window owns the list.
TIntegerList* InfoPageOrgCodes();
void SetInfoPageOrgCodes(TIntegerList* list);
// The ratio of vertical to horizontal scale that map views use for the loaded region (the map
// engine's MapYXRatio): 3.0 for region 29, whose map is drawn stretched to suit its latitude, 1.0
// for every other region.
double RegionMapYXRatio();
// Start-up setting the main window loads from the settings store: skip the region choice dialog.
// Off at start.
bool GetSkipRegionDialog();
void SetSkipRegionDialog(bool value);
// The main window's image list, stored there when the window is made, for drawing in other
// windows; nullptr until then. A link: the main window clears it before freeing the list.
TCustomImageList* MainImageList();
void SetMainImageList(TCustomImageList* list);
// The region code of a folder argument "base\<code>\" ("base/<code>/"), or -1 when there is none.
Integer RegionCodeOfFolder(std::string_view regionRel);

// The names the windows use for the same objects and folders.
inline TOrgSelections* OrgSelections() { return Favourites(); }
inline TIntegerList* InfoPageCodes() { return InfoPageOrgCodes(); }
inline const AnsiString& RegionFolder() { return DataFolder(); }
inline const AnsiString& UserRegionFolder() { return UserFolder(); }

inline constexpr std::string_view InfoPagesFolder = "html\\";
inline constexpr std::string_view AboutFolder = "..\\..\\about\\";
inline constexpr std::string_view HtmlFolderName = InfoPagesFolder;
inline constexpr std::string_view AboutFolderName = AboutFolder;
inline constexpr Integer FoundLayerId = 2010;
inline constexpr Integer SearchAreaLayerId = 2020;
inline constexpr Integer NotesLayerId = 2030;
inline constexpr Integer DefaultRegionCode = 78;
inline constexpr Integer CardHighlightColor = 0x009BFFFF;
// Pen and brush of the search-area layer that the map window makes: a solid dark blue line over
// an orange diagonal cross hatch with no background.
inline constexpr ThsPenData SearchAreaPen{2, 0, 0x007D3F00};
inline constexpr ThsBrushData SearchAreaBrush{0x00FF8000, 0x1FFFFFFF, 7};
inline constexpr std::string_view DefaultColorScheme = "Blue";
std::string_view DefaultRegionName();
// The prefix and suffix shown around a search text for each match mode.
struct MatchModeWildcard
{
    std::string_view Prefix, Suffix;
};
inline constexpr MatchModeWildcard MatchModeWildcards[5] = {{"", ""}, {"", "*"}, {"*", ""}, {"*", "*"}, {"", ""}};

// The per-user data folder ("<app data>/Тальвир/CD Ормилан. 2010/"), created when missing;
// failure raises Exception "Не удалось создать папку <folder>".
AnsiString GetUserDataFolder();
AnsiString ChooseExistingFile(const AnsiString& userPath, const AnsiString& dataPath);

void CreateCommonData();
// Told on the loading thread how far the record files are, in percent, about ten times a second
// while they load, and 100 once they are in. The lists are being filled meanwhile: it must read
// none of them.
using RegionLoadProgress = std::function<void(int percent)>;

// For tests of what happens while a region loads: called on the loading worker with a record
// file's name before the file is opened. An empty function removes it.
void SetRecordFileHookForTests(std::function<void(std::string_view name)> hook);

// Fills the objects from "base\<code>\" beside the program, per-user copies first. Errors are
// shown and swallowed, file by file.
void LoadRegionData(std::string_view regionRel, const RegionLoadProgress& progress = {});
// False when a file could not be saved, or the per-user region folder could not be made; each
// failure was shown with its reason.
bool SaveUserData();
void FreeCommonData();
