#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the program keeps for its user between runs: settings, favourites, map notes, card notes
// and attached files. A run of the random user must end with each of them whole.

struct UserFiles
{
    std::map<std::string, std::uintmax_t> Sizes;  // every file under the per-user folders
    int FavouriteSections = 0;
    int FavouriteEntries = 0;
    std::vector<std::string> Unreadable;  // files that do not read back, with the reason
};

// What the random user did that may make a file legitimately shorter.
struct DeletionEvidence
{
    bool DeletionConfirmed = false;  // a "delete?" question was answered Yes
    bool EditedText = false;         // typed, or pressed Delete or Backspace
};

// Before the program starts: the settings name region 78 and skip the region dialog, the
// favourites of the data set are the user's own, and one organisation has a note and a file.
void SeedUserFiles(const std::string& programRoot);
UserFiles ReadUserFiles();
// What is wrong with the files after the run; empty when they are whole.
std::vector<std::string> CompareUserFiles(const UserFiles& before, const UserFiles& after,
                                          const DeletionEvidence& evidence);
