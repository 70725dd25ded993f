#pragma once

#include "platform/rtl/ansi_string.h"

#include <cstdio>
#include <string>
#include <vector>

// Reads printed PDF files back through poppler's command-line tools.

inline std::string RunTool(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t count = 0;
        while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, count);
        pclose(pipe);
    }
    return output;
}

inline bool PdfToolsPresent()
{
    return RunTool("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null && echo yes") == "yes\n";
}

// The text of every page of a PDF file (UTF-8), in page order.
inline std::vector<std::string> PdfPageTexts(const AnsiString& file)
{
    const std::string text = RunTool("pdftotext -layout '" + file + "' - 2>/dev/null");
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
        pages.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

// The value of one line of pdfinfo ("Pages", "Page size").
inline std::string PdfInfo(const AnsiString& file, const std::string& key)
{
    const std::string info = RunTool("pdfinfo '" + file + "' 2>/dev/null");
    const std::size_t at = info.find(key + ":");
    if (at == std::string::npos)
        return {};
    const std::size_t begin = info.find_first_not_of(' ', at + key.size() + 1);
    return info.substr(begin, info.find('\n', begin) - begin);
}
