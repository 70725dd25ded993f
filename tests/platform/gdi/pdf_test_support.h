#pragma once

#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/pdf_device.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// Every FlateDecode stream of the file, inflated, in the order of the file: a page's drawing
// operators come before the next page's.
inline std::vector<std::string> InflatedStreamList(const std::string& pdf)
{
    std::ifstream file(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> streams;
    for (std::size_t at = bytes.find("stream"); at != std::string::npos; at = bytes.find("stream", at + 1)) {
        if (at >= 3 && bytes.compare(at - 3, 3, "end") == 0)
            continue;
        std::size_t begin = at + 6;
        if (bytes[begin] == '\r')
            ++begin;
        if (bytes[begin] == '\n')
            ++begin;
        const std::size_t end = bytes.find("endstream", begin);
        if (end == std::string::npos)
            break;
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + begin));
        z.avail_in = static_cast<uInt>(end - begin);
        std::vector<char> out(1 << 16);
        std::string inflated;
        int status = Z_OK;
        while (status == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            status = inflate(&z, Z_NO_FLUSH);
            inflated.append(out.data(), out.size() - z.avail_out);
        }
        inflateEnd(&z);
        streams.push_back(std::move(inflated));
    }
    return streams;
}

// Every FlateDecode stream of the file, inflated and joined: the pages' drawing operators.
inline std::string InflatedStreams(const std::string& pdf)
{
    std::string joined;
    for (const std::string& stream : InflatedStreamList(pdf))
        joined += stream + '\n';
    return joined;
}

// How often each word (operator or operand) occurs in the text.
inline std::map<std::string, int> WordCounts(const std::string& text)
{
    std::istringstream words(text);
    std::map<std::string, int> counts;
    for (std::string word; words >> word;)
        ++counts[word];
    return counts;
}
