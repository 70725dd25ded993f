#pragma once

#include "platform/rtl/ansi_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the temporary folder for one test, removed with everything in it afterwards.
// Its name is plain ASCII, so the CP1251 and UTF-8 forms are the same.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rtlio-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot make a scratch folder";
        FPath = pattern + "/";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder with a trailing '/'.
    const AnsiString& Path() const { return FPath; }
    // A CP1251 name inside the folder.
    AnsiString operator/(const AnsiString& name) const { return FPath + name; }

    // Direct file access by UTF-8 name, bypassing the code under test.
    void Put(const std::string& utf8Name, const std::string& bytes) const
    {
        std::ofstream(FPath + utf8Name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& utf8Name) const
    {
        std::ifstream in(FPath + utf8Name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Has(const std::string& utf8Name) const { return std::filesystem::exists(FPath + utf8Name); }
    int EntryCount() const
    {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(FPath))
            ++count;
        return count;
    }

private:
    std::string FPath;
};
