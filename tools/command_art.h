#pragma once

#include "platform/gdi/gdiplus.h"

#include <vector>

// The pictures of the main window's commands, drawn in code on a square of 16 units: the same
// drawing makes the 16-pixel picture of the small image list and the 32-pixel one of the large
// list. Each call gives the same pixels (top-down premultiplied 0xAARRGGBB), so the checked-in
// strips in resources/app/RCDATA can be compared byte for byte; make_command_art writes them.
enum class CommandIcon
{
    ProgramEmblem,
    Map,
    Rubrics,
    About,
    Exit,
    Pan,
    ZoomIn,
    ZoomOut,
    ViewBack,
    WholeMap,
    MiniMap,
    SetArea,
    ClearArea,
    AreaSearch,
    NoteAdd,
    NoteDelete,
    Notes,
    PrintMap,
    Copy,
    Card,
    Layers,
    Coordinates,
    Mail,
    Phone,
    ShowOnMap,
    ShowAllOnMap,
    PostCode,
    CardCode,
    PrintList,
    InvertSelection,
    UseArea,
    Search,
    SectionNew,
    SectionRename,
    SectionDelete,
    HowToUse,
    Advertisers,
    Version,
    FavouriteAdd,
    FavouriteRemove,
    NewOrganisation,
    WriteToUs,
    DataUpdate,
    HideAds,
    SchemeBlue,
    SchemeSilver,
    ClearFields,
    CardView,
    GridView,
    SortAscending,
    SortDescending,
    SchemeBlack,
    History,
    Alphabet,
    Favourites,
    MapPoint,
    Unticked,
    Ticked
};

// What each image of the main window's two command lists shows, by image index: both lists hold
// the same pictures in the same places, the small one at 16 pixels and the large one at 32, so an
// item's image index means the same command in either.
const std::vector<CommandIcon>& MainWindowImageSlots();

GdiplusPixels DrawCommandIcon(CommandIcon icon, int size);
// Every picture of MainWindowImageSlots at the size, side by side in one row.
GdiplusPixels DrawCommandImageStrip(int size);
// The found list's 12 x 12 sort arrows side by side: ascending (image 0), descending (image 1).
GdiplusPixels DrawSortArrowStrip();

// The favourites page's hint picture, FAVOURITES_HINT.png, 24 x 24, in the commands' style: a listed
// sheet with a gold star. It is one of the window pictures that make_window_art writes.
GdiplusPixels DrawFavouritesHintPicture();
