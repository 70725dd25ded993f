#include "directory/region_data.h"

#include "directory/comm_list.h"
#include "directory/directory_messages.h"
#include "directory/directory_strings.h"
#include "directory/img_cache.h"
#include "directory/linear_storage.h"
#include "directory/lookup_lists.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/rubric_list.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/files.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/program_paths.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
// Plain pointers and values: constant-initialised, so nothing runs before main.
TRubricList* gRubricList = nullptr;
TRegionList* gRegionList = nullptr;
TSettlementList* gSettlementList = nullptr;
TStreetList* gStreetList = nullptr;
TDistrictList* gDistrictList = nullptr;
TMetroStList* gMetroStList = nullptr;
TDepartmentList* gDepartmentList = nullptr;
TOrgList* gOrgList = nullptr;
TCommList* gCommList = nullptr;
TImgCache* gImgCache = nullptr;
TOrgListHistory* gSearchHistory = nullptr;
TOrgSelections* gFavourites = nullptr;
TIntegerList* gInfoPageOrgCodes = nullptr;
ThsMap* gRegionMap = nullptr;
ThsMapLayer* gNotesLayer = nullptr; // set only while the store owns the layer
bool gNotesInMap = false;           // the map took the layer
AnsiString* gDataFolder = nullptr;
AnsiString* gUserFolder = nullptr;
bool gDataLoaded = false;
bool gUserDataSaveDisabled = false;
bool gUserFolderProblemShown = false;  // the user heard that the per-user folder cannot be made
bool gShowPostalIndex = true;
bool gSkipRegionDialog = false;
TCustomImageList* gMainImageList = nullptr;
// Set when the favourites were read against organisations that failed to load: their record
// indexes could not be checked, so writing them back would lose the sections' organisations.
bool gFavouritesSaveBlocked = false;
// Set when the user's notes file could not be read nor moved aside: writing the fresh notes over
// it would lose the old ones.
bool gNotesSaveBlocked = false;

template <typename T>
void FreeGuarded(T*& object)
{
    T* doomed = object;
    object = nullptr;
    try {
        delete doomed;
    } catch (const Exception&) {
        // Freeing goes on with the next object whatever this one raised.
    }
}

AnsiString WithSlashes(std::string_view path)
{
    AnsiString out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

AnsiString& FolderRef(AnsiString*& folder)
{
    if (!folder)
        folder = new AnsiString("base/");
    return *folder;
}

// The record lists of the region while their files load. They are out of the store meanwhile
// (its accessors answer nullptr), so that the windows, which paint during a load, read none of
// them half filled.
struct RegionLists
{
    TRubricList* Rubrics;
    TRegionList* Regions;
    TSettlementList* Settlements;
    TStreetList* Streets;
    TDistrictList* Districts;
    TMetroStList* MetroStations;
    TDepartmentList* Departments;
    TOrgList* Orgs;
    TCommList* Comms;
    TImgCache* Pictures;
};

// One record file of the region and how its list takes it. A failure (or an empty list where one
// is required) is shown with the list's text when there is one, and the load goes on.
struct RecordStep
{
    const char* Name;
    std::string_view FailText;
    bool EmptyIsError;
    Cardinal (*Load)(const RegionLists&, TStream*);
};

std::function<void(std::string_view)>& RecordFileHook()
{
    static std::function<void(std::string_view)> hook;
    return hook;
}

// Answers whether the step succeeded.
bool LoadStep(const AnsiString& path, const RecordStep& step, const RegionLists& lists)
{
    if (RecordFileHook())
        RecordFileHook()(step.Name);
    try {
        TFileStream stream(path, fmOpenRead | fmShareDenyWrite);
        const Cardinal count = step.Load(lists, &stream);
        if (step.EmptyIsError && count == 0)
            throw Exception(SListEmpty);
        return true;
    } catch (const Exception& e) {
        if (!step.FailText.empty())
            ShowDirectoryError(AnsiString(step.FailText) + "\r\n" + e.Message());
        return false;
    }
}

// Renames a file to the first free name "<file><suffix>", "<file><suffix>2", ... beside it, so
// that neither it nor a copy kept earlier is ever overwritten. Answers the new name, or an empty
// string when the file could not be moved.
AnsiString KeepFileAside(const AnsiString& path, std::string_view suffix = ".bad")
{
    constexpr int kMaxKeptCopies = 100;
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        const AnsiString aside = path + AnsiString(suffix) + (n == 1 ? AnsiString() : IntToStr(n));
        if (!FileExists(aside))
            return RenameFile(path, aside) ? aside : AnsiString();
    }
    return {};
}

// The user's favourites name organisations this region's data does not have (data of another
// release): they cannot be shown, and the next save would write the favourites without them. The
// file as it was is set aside first, so they are never lost, and the user hears where it went;
// when it cannot be moved, the favourites are not written over it.
void KeepFavouritesOfOtherData(const AnsiString& path)
{
    const AnsiString aside = KeepFileAside(path, ".old");
    AnsiString message = AnsiString(SFavouritesBeyondData) + IntToStr(gFavourites->DroppedCount()) + "\r\n";
    if (aside.empty()) {
        gFavouritesSaveBlocked = true;
        message += AnsiString(SFavouritesLeftAsTheyAre) + path;
    } else {
        message += AnsiString(SFavouritesKeptAs) + aside;
    }
    ShowDirectoryError(message);
}

void LoadFavourites(bool orgsLoaded)
{
    gFavourites->Clear();
    gFavouritesSaveBlocked = !orgsLoaded;
    const AnsiString userPath = UserFolder() + "selections.dat";
    const AnsiString path = ChooseExistingFile(userPath, DataFolder() + "selections.dat");
    AnsiString openFailure;
    try {
        gFavourites->LoadFromFile(path, Integer(gOrgList->GetCount()), /*showFailure=*/false);
    } catch (const EFOpenError& e) {
        // A missing favourites file is the usual case; it leaves the favourites empty.
        openFailure = e.Message();
    } catch (const Exception&) {
    }
    if (!gFavourites->LoadFailed()) {
        if (orgsLoaded && gFavourites->DroppedCount() > 0 && path == userPath)
            KeepFavouritesOfOtherData(path);
        return;
    }
    if (!openFailure.empty()) {
        // A file that is there but could not be opened may well be whole: it is left where it is,
        // and the favourites list refuses to write over it.
        ShowDirectoryError(AnsiString(SFavouritesUnreadable) + "\r\n" + openFailure);
        return;
    }
    // Nothing of a damaged file is taken, and the user hears of it once. A damaged program copy
    // is never written; the user's saves go to their own folder. A damaged user copy is moved
    // aside so the user's favourites can be saved again; when it cannot be moved, the favourites
    // list refuses to write over it.
    gFavourites->Clear();
    AnsiString message(SStreamReadError);
    if (path == userPath) {
        const AnsiString aside = KeepFileAside(path);
        if (!aside.empty())
            message += "\r\n" + AnsiString(SDamagedFavouritesKept) + aside;
    }
    ShowDirectoryError(message);
}
}

TRubricList* RubricList() { return gRubricList; }
TRegionList* RegionList() { return gRegionList; }
TSettlementList* SettlementList() { return gSettlementList; }
TStreetList* StreetList() { return gStreetList; }
TDistrictList* DistrictList() { return gDistrictList; }
TMetroStList* MetroStList() { return gMetroStList; }
TDepartmentList* DepartmentList() { return gDepartmentList; }
TOrgList* OrgList() { return gOrgList; }
TCommList* CommList() { return gCommList; }
TImgCache* ImgCache() { return gImgCache; }
TOrgListHistory* SearchHistory() { return gSearchHistory; }
TOrgSelections* Favourites() { return gFavourites; }

const AnsiString& DataFolder() { return FolderRef(gDataFolder); }
const AnsiString& UserFolder() { return FolderRef(gUserFolder); }
bool IsDataLoaded() { return gDataLoaded; }
bool GetUserDataSaveDisabled() { return gUserDataSaveDisabled; }
void SetUserDataSaveDisabled(bool value)
{
    gUserDataSaveDisabled = value;
    // Saving switched on again (a new run of the program): a folder that fails is told afresh.
    if (!value)
        gUserFolderProblemShown = false;
}
bool GetShowPostalIndex() { return gShowPostalIndex; }
void SetShowPostalIndex(bool value) { gShowPostalIndex = value; }
bool GetSkipRegionDialog() { return gSkipRegionDialog; }
void SetSkipRegionDialog(bool value) { gSkipRegionDialog = value; }
TCustomImageList* MainImageList() { return gMainImageList; }
void SetMainImageList(TCustomImageList* list) { gMainImageList = list; }
TIntegerList* InfoPageOrgCodes() { return gInfoPageOrgCodes; }
void SetInfoPageOrgCodes(TIntegerList* list) { gInfoPageOrgCodes = list; }
double RegionMapYXRatio() { return double(MapYXRatio); }
ThsMap* RegionMap() { return gRegionMap; }

ThsMapLayer* NotesLayer()
{
    if (gNotesLayer)
        return gNotesLayer;
    if (gNotesInMap && gRegionMap)
        return dynamic_cast<ThsMapLayer*>(gRegionMap->GetLayerById(NotesLayerId));
    return nullptr;
}

namespace
{
ThsMapLayer* NewNotesLayer()
{
    auto* layer = new ThsMapLayer;
    layer->SetId(NotesLayerId);
    layer->SetName("заметки"_cp);
    layer->SetFlag(kLayerVisible, true);
    layer->SetFlag(kLayerSelectable, true);
    return layer;
}

// Frees the map; a notes layer it held goes with it, and the store starts a fresh one so that the
// user can go on taking notes on the next map.
void FreeRegionMap()
{
    ThsMap* doomed = gRegionMap;
    gRegionMap = nullptr;
    const bool hadNotes = gNotesInMap;
    gNotesInMap = false;
    try {
        delete doomed;
    } catch (const Exception&) {
        // Freeing goes on whatever the map raised.
    }
    if (hadNotes && !gNotesLayer)
        gNotesLayer = NewNotesLayer();
}

// Reads the notes into the store's layer. Notes that cannot be read leave a fresh empty layer and
// the user hears of it once; a damaged user copy is moved aside, or, when it cannot be moved, never
// written over, so the old notes are not lost. The map is shown either way.
void LoadNotes()
{
    gNotesSaveBlocked = false;
    const AnsiString userPath = UserFolder() + "notes.lr";
    const AnsiString path = ChooseExistingFile(userPath, DataFolder() + "notes.lr");
    if (!FileExists(path))
        return;
    try {
        gNotesLayer->LoadFromFile(path);
        // A notes file begins with the notes layer's id; any other start is no notes file.
        if (gNotesLayer->GetId() == NotesLayerId)
            return;
    } catch (const Exception&) {
    }
    // What a failed read left in the layer is no note of the user's.
    delete std::exchange(gNotesLayer, NewNotesLayer());
    AnsiString message = AnsiString(SNotesUnreadable) + path;
    if (path == userPath) {
        const AnsiString aside = KeepFileAside(path);
        if (aside.empty())
            gNotesSaveBlocked = true;
        else
            message += "\r\n" + AnsiString(SDamagedNotesKept) + aside;
    }
    ShowDirectoryError(message);
}
} // namespace

std::string_view DefaultRegionName()
{
    return "Ормилан"_cpv;
}

Integer RegionCodeOfFolder(std::string_view regionRel)
{
    // The code is the last non-empty part of the folder path.
    const AnsiString path = WithSlashes(regionRel);
    std::string_view rest(path);
    while (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    const std::size_t slash = rest.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
    Integer code = -1;
    const auto result = std::from_chars(last.data(), last.data() + last.size(), code);
    if (result.ec != std::errc() || result.ptr != last.data() + last.size() || code < 0)
        return -1;
    return code;
}

namespace
{
// Whether the folder is there, made now when missing.
bool MakeFolderIfMissing(const AnsiString& folder)
{
    if (DirectoryExists(folder))
        return true;
    try {
        return ForceDirectories(folder);
    } catch (const Exception&) {
        return false;
    }
}

AnsiString UserDataFolderPath()
{
    return AppDataFolder() + "/"_cp + "Тальвир/CD Ормилан. 2010/"_cp;
}
} // namespace

AnsiString GetUserDataFolder()
{
    const AnsiString folder = UserDataFolderPath();
    if (!MakeFolderIfMissing(folder))
        throw Exception(AnsiString(SCannotCreateFolder) + folder);
    return folder;
}

namespace
{
// The per-user region folder for a load. When the per-user folder cannot be made the region still
// loads from the program's data set alone: the user hears once in the run that nothing will be
// saved, and saving is switched off so that no later step fails on the same folder. The folder
// answered is still the user's own, missing: whatever would be written there fails on it, and
// nothing of the user's ever lands in the program's data set.
AnsiString UsableUserFolder(const AnsiString& rel)
{
    try {
        return GetUserDataFolder() + rel;
    } catch (const Exception& e) {
        gUserDataSaveDisabled = true;
        if (!gUserFolderProblemShown) {
            gUserFolderProblemShown = true;
            ShowDirectoryError(e.Message() + "\r\n" + AnsiString(SUserDataNotSaved));
        }
        return UserDataFolderPath() + rel;
    }
}
} // namespace

AnsiString ChooseExistingFile(const AnsiString& userPath, const AnsiString& dataPath)
{
    return FileExists(userPath) ? userPath : dataPath;
}

namespace
{
template <typename List, List* RegionLists::*Member>
Cardinal LoadList(const RegionLists& lists, TStream* stream)
{
    List* list = lists.*Member;
    list->LoadFromStream(stream);
    // A lookup list's own count is of the rows it shows; the records are what the file held.
    if constexpr (std::is_base_of_v<TLookupList, List>)
        return list->TLinearStorage::GetCount();
    else
        return Cardinal(list->GetCount());
}

// In the order the lists are loaded and their errors shown.
const RecordStep kRecordSteps[] = {
    {"rubric.dat", SRubricsLoadFailed, true, &LoadList<TRubricList, &RegionLists::Rubrics>},
    {"region.dat", {}, true, &LoadList<TRegionList, &RegionLists::Regions>},
    {"settlement.dat", SSettlementsLoadFailed, true, &LoadList<TSettlementList, &RegionLists::Settlements>},
    {"street.dat", {}, true, &LoadList<TStreetList, &RegionLists::Streets>},
    {"district.dat", {}, false, &LoadList<TDistrictList, &RegionLists::Districts>},
    {"metro.dat", {}, false, &LoadList<TMetroStList, &RegionLists::MetroStations>},
    {"department.dat", {}, false, &LoadList<TDepartmentList, &RegionLists::Departments>},
    {"org.dat", SOrgsLoadFailed, true, &LoadList<TOrgList, &RegionLists::Orgs>},
    {"comms.dat", SCommsLoadFailed, true, &LoadList<TCommList, &RegionLists::Comms>},
    {"payed.dat", {}, false,
     [](const RegionLists& l, TStream* s) -> Cardinal {
         l.Pictures->LoadIndex(s);
         l.Pictures->SetPictureFile(ChooseExistingFile(UserFolder() + "logo.dat", DataFolder() + "logo.dat"));
         return l.Pictures->Index().GetCount();
     }},
};
constexpr std::size_t kOrgStep = 7;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// Takes the lists out of the store for the load and puts them back after it, whatever happens.
class ListsOutOfStore
{
public:
    ListsOutOfStore()
        : FLists{std::exchange(gRubricList, nullptr),     std::exchange(gRegionList, nullptr),
                 std::exchange(gSettlementList, nullptr), std::exchange(gStreetList, nullptr),
                 std::exchange(gDistrictList, nullptr),   std::exchange(gMetroStList, nullptr),
                 std::exchange(gDepartmentList, nullptr), std::exchange(gOrgList, nullptr),
                 std::exchange(gCommList, nullptr),       std::exchange(gImgCache, nullptr)}
    {
    }
    ~ListsOutOfStore()
    {
        gRubricList = FLists.Rubrics;
        gRegionList = FLists.Regions;
        gSettlementList = FLists.Settlements;
        gStreetList = FLists.Streets;
        gDistrictList = FLists.Districts;
        gMetroStList = FLists.MetroStations;
        gDepartmentList = FLists.Departments;
        gOrgList = FLists.Orgs;
        gCommList = FLists.Comms;
        gImgCache = FLists.Pictures;
    }
    ListsOutOfStore(const ListsOutOfStore&) = delete;
    ListsOutOfStore& operator=(const ListsOutOfStore&) = delete;
    const RegionLists& Lists() const { return FLists; }

private:
    RegionLists FLists;
};

// What one record file's load left for the loading thread.
struct StepOutcome
{
    bool Loaded = false;
    std::vector<AnsiString> Errors;
    std::exception_ptr Escaped;
};

// A file smaller than this shares one thread with the other small ones: starting a thread (its
// stack's pages faulted in, its creation and join) costs about what inflating such a file does,
// and a small region's ten files took more time to start threads for than to load.
constexpr Int64 kOwnThreadBytes = Int64(1) << 20;

// Runs each large step on a thread of its own and the small ones one after another on one more,
// and waits for all of them, telling the caller how far they are (every byte counts twice: once
// read, once inflated).
template <std::size_t kSteps, typename Step>
void RunOnWorkers(Step runStep, const std::array<Int64, kSteps>& stepBytes, Int64 totalBytes,
                  const RegionLoadProgress& progress)
{
    std::atomic<Int64> doneBytes{0};
    std::mutex lock;
    std::condition_variable finishedOne;
    std::size_t finished = 0;
    auto work = [&](std::size_t i) {
        SetLoadProgressCounter(&doneBytes);
        runStep(i);
        SetLoadProgressCounter(nullptr);
        const std::lock_guard<std::mutex> guard(lock);
        ++finished;
        finishedOne.notify_one();
    };
    std::vector<std::thread> workers;
    // Joined whatever the caller's progress raises: a thread left running would end the program.
    struct JoinAll
    {
        std::vector<std::thread>& Threads;
        ~JoinAll()
        {
            for (std::thread& thread : Threads)
                thread.join();
        }
    } joinAll{workers};
    std::vector<std::size_t> small;
    const auto start = [&](auto&& job, auto&& alone) {
        try {
            workers.emplace_back(job);
        } catch (const std::system_error&) {
            alone(); // no thread to be had: this one loads the files itself
        }
    };
    for (std::size_t i = 0; i < kSteps; ++i) {
        if (stepBytes[i] < kOwnThreadBytes)
            small.push_back(i);
        else
            start([&work, i] { work(i); }, [&] { work(i); });
    }
    const auto smallOnes = [&work, &small] {
        for (std::size_t i : small)
            work(i);
    };
    if (!small.empty())
        start(smallOnes, smallOnes);
    std::unique_lock<std::mutex> waiting(lock);
    while (!finishedOne.wait_for(waiting, kProgressInterval, [&] { return finished == kSteps; })) {
        if (!progress)
            continue;
        const Int64 done = doneBytes.load(std::memory_order_relaxed);
        const int percent = totalBytes > 0 ? int(std::min<Int64>(99, done * 50 / totalBytes)) : 0;
        waiting.unlock();
        progress(percent);
        waiting.lock();
    }
}

// The record files load at once, each on a thread of its own: they are independent of each other
// and most of the time goes to inflating them. Then what the files raised is shown in the order
// of the files, as one file after another would have shown it. Answers whether the organisations
// loaded.
bool LoadRecordFiles(const RegionLoadProgress& progress)
{
    constexpr std::size_t kSteps = std::size(kRecordSteps);
    std::array<AnsiString, kSteps> paths;
    std::array<Int64, kSteps> stepBytes{};
    Int64 totalBytes = 0;
    for (std::size_t i = 0; i < kSteps; ++i) {
        paths[i] = ChooseExistingFile(UserFolder() + kRecordSteps[i].Name, DataFolder() + kRecordSteps[i].Name);
        stepBytes[i] = std::max<Int64>(0, FileSize(paths[i]));
        totalBytes += stepBytes[i];
    }
    std::array<StepOutcome, kSteps> outcomes;
    {
        const ListsOutOfStore store;
        RunOnWorkers<kSteps>(
            [&](std::size_t i) {
                const HoldDirectoryErrors hold(outcomes[i].Errors);
                try {
                    outcomes[i].Loaded = LoadStep(paths[i], kRecordSteps[i], store.Lists());
                } catch (...) {
                    outcomes[i].Escaped = std::current_exception();
                }
            },
            stepBytes, totalBytes, progress);
    }
    for (const StepOutcome& outcome : outcomes) {
        for (const AnsiString& error : outcome.Errors)
            ShowDirectoryError(error);
        if (outcome.Escaped)
            std::rethrow_exception(outcome.Escaped);
    }
    if (progress)
        progress(100);
    return outcomes[kOrgStep].Loaded;
}
} // namespace

void SetRecordFileHookForTests(std::function<void(std::string_view name)> hook)
{
    RecordFileHook() = std::move(hook);
}

void CreateCommonData()
{
    gRubricList = new TRubricList;
    gRegionList = new TRegionList;
    gSettlementList = new TSettlementList;
    gStreetList = new TStreetList;
    gDistrictList = new TDistrictList;
    gMetroStList = new TMetroStList;
    gDepartmentList = new TDepartmentList;
    gOrgList = new TOrgList;
    gCommList = new TCommList;
    gImgCache = new TImgCache;
    gRegionMap = new ThsMap;
    gSearchHistory = new TOrgListHistory;
    gFavourites = new TOrgSelections;
    gNotesLayer = NewNotesLayer();
    gNotesInMap = false;
}

void LoadRegionData(std::string_view regionRel, const RegionLoadProgress& progress)
{
    const AnsiString rel = WithSlashes(regionRel);
    FolderRef(gDataFolder) = ProgramDataFolder() + rel;
    FolderRef(gUserFolder) = UsableUserFolder(rel);

    const bool orgsLoaded = LoadRecordFiles(progress);

    // The vertical stretch belongs to region 29's map; it follows the region code, so a folder
    // such as "base/129/" or a user path with "29" in it does not stretch another region's map.
    MapYXRatio = RegionCodeOfFolder(regionRel) == 29 ? 3.0L : 1.0L;
    const AnsiString mapPath = ChooseExistingFile(UserFolder() + "data.map", DataFolder() + "data.map");
    if (FileExists(mapPath)) {
        if (!gRegionMap)
            gRegionMap = new ThsMap;
        try {
            gRegionMap->LoadFromFile(mapPath);
        } catch (const Exception& e) {
            FreeRegionMap();
            ShowDirectoryError(AnsiString(SMapLoadFailed) + "\r\n" + e.Message());
        }
    } else {
        FreeRegionMap();
    }

    LoadFavourites(orgsLoaded);

    if (gRegionMap && gNotesLayer) {
        LoadNotes();
        gRegionMap->AddLayer(gNotesLayer);
        gNotesLayer = nullptr; // the map owns it from here; NotesLayer() finds it there
        gNotesInMap = true;
    }
    gDataLoaded = true;
}

bool SaveUserData()
{
    if (gUserDataSaveDisabled || !gDataLoaded)
        return true;
    const AnsiString& folder = UserFolder();
    if (!MakeFolderIfMissing(folder)) {
        ShowDirectoryError(AnsiString(SCannotCreateFolder) + folder + "\r\n" + AnsiString(SUserDataNotSavedNow));
        return false;
    }
    // A failed save never stops a region switch or the exit, but the user hears of each one with
    // its reason, so that nothing is lost silently.
    bool saved = true;
    if (gFavourites && !gFavouritesSaveBlocked) {
        try {
            gFavourites->SaveToFile(folder + "selections.dat");
        } catch (const Exception& e) {
            ShowDirectoryError(AnsiString(SFavouritesSaveFailed) + "\r\n" + e.Message());
            saved = false;
        }
    }
    ThsMapLayer* notes = NotesLayer();
    if (gRegionMap && notes && !gNotesSaveBlocked) {
        const AnsiString path = folder + "notes.lr";
        if (FileExists(path) || notes->GetObjectCount() > 0) {
            try {
                notes->SaveToFile(path);
            } catch (const Exception& e) {
                ShowDirectoryError(AnsiString(SNotesSaveFailed) + "\r\n" + e.Message());
                saved = false;
            }
        }
    }
    return saved;
}

void FreeCommonData()
{
    gDataLoaded = false;
    FreeGuarded(gOrgList);
    FreeGuarded(gRubricList);
    FreeGuarded(gRegionList);
    FreeGuarded(gSettlementList);
    FreeGuarded(gStreetList);
    FreeGuarded(gDistrictList);
    FreeGuarded(gMetroStList);
    FreeGuarded(gDepartmentList);
    FreeGuarded(gCommList);
    FreeGuarded(gImgCache);
    {
        // The map frees the notes layer when it holds it; otherwise the store frees it here. Either
        // way exactly once.
        ThsMap* map = gRegionMap;
        gRegionMap = nullptr;
        gNotesInMap = false;
        FreeGuarded(map);
    }
    FreeGuarded(gSearchHistory);
    FreeGuarded(gFavourites);
    FreeGuarded(gNotesLayer);
}
