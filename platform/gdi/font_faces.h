#pragma once

#include "platform/gdi/font_substitution.h"
#include "platform/gdi/glyph_cache.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Installed faces, found through fontconfig and drawn with FreeType.

struct FontFile
{
    std::string Path;
    int Index = 0;
    std::string Family;
};

// The file of an installed scalable family (matched exactly, ignoring case) with the nearest
// weight and slant; nothing when the family is not installed.
std::optional<FontFile> FindFontFile(std::string_view family, bool bold, bool italic);

// Family names compare ignoring ASCII case, as fontconfig matches them.
bool SameFamilyName(std::string_view a, std::string_view b);

// Every installed scalable family, sorted and without repeats.
std::vector<std::string> InstalledFamilies();

// A FreeType-backed realized font for logFont drawn with file. symbolMapped sends byte codes
// through the symbol table instead of CP1251; cellMetrics, when given, replace the file's own
// vertical metrics for the cell (height, ascent, descent, leading). Nothing when the file cannot be
// opened.
std::unique_ptr<RealizedFont> CreateOutlineFont(const LOGFONT& logFont, const FontFile& file,
                                                bool symbolMapped,
                                                const VerticalMetrics* cellMetrics = nullptr);
