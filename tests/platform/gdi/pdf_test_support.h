#pragma once

#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/pdf_device.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder per PDF test under the test temporary folder, with GDI started and stopped.
class PdfTestFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGdi();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FFolder = std::filesystem::path(::testing::TempDir()) /
                  (std::string("pdf_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override
    {
        FinalizeGdi();
        std::filesystem::remove_all(FFolder);
    }
    std::string PathOf(const char* name) const { return (FFolder / name).string(); }

    std::filesystem::path FFolder;
};

inline bool HasTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string RunTool(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    std::array<char, 4096> buffer;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), got);
    pclose(pipe);
    return output;
}

// One page of a PDF job on dc: the document and the page start, draw(dc) draws, and both end.
template <typename F>
void RunPdfPage(HDC dc, F draw)
{
    DOCINFO info;
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    draw(dc);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
}
