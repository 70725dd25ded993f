#pragma once

#include "directory/sample_region.h"

#include <functional>
#include <string>

// The sample data set written once per test program into a temporary folder, with its model.
struct SampleFixture
{
    std::string Root;     // holds base/<code>/ and about/
    std::string UserData; // stands in for the per-user data folder
    SampleRegion Region78;
};

const SampleFixture& Sample();
// A fresh copy of region 78's folder under a new root, for tests that break files.
std::string CopySampleRoot(const std::string& name);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// Loads base/78/ of root with the given per-user folder into fresh global objects; answers the
// error boxes shown, joined by '|'.
std::string LoadRegion(const std::string& root, const std::string& userData, const char* regionRel = "base\\78\\");
// Runs an action; answers the error boxes it showed, joined by '|'.
std::string CollectDirectoryErrors(const std::function<void()>& action);
