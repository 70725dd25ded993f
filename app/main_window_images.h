#pragma once

class TComponent;
class TCustomImageList;

// The embedded strips (files <name>.png in resources/app/RCDATA).
inline constexpr const char* kSmallImagesResource = "MAIN_SMALL_IMAGES";
inline constexpr const char* kLargeImagesResource = "MAIN_LARGE_IMAGES";
inline constexpr const char* kSortArrowsResource = "SORT_ARROWS";
inline constexpr const char* kMiniMapResource = "MINI_MAP";

// Fills a list with the pictures of an embedded PNG strip (tools/make_command_art draws them):
// the strip is cut into squares of the list's height, each added with its alpha and a mask of its
// clear pixels. Answers the number of pictures added; none when the resource is missing or does
// not decode, or when its height is not the list's.
int AddImageStrip(TCustomImageList* list, const char* resourceName);

// Puts the main window's pictures in when the window is made: its two command image lists, the
// sort arrows and, as a bitmap, the mini map's overview picture (drawn by tools/make_mini_map).
void FillMainWindowImages(TComponent* window);
