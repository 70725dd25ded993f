// Every text the program shows or stores is CP1251. A Russian literal written in the UTF-8 source
// must therefore pass through the compile-time conversion (the _cp and _cpv suffixes); one that
// does not reaches the screen as "РЈР»РёС†С‹". These tests scan the whole source tree for such
// literals, and the map files the sample writes for names stored as UTF-8.

#include "tests/directory/sample_fixture.h"
#include "tests/support/test_data.h"

#include "map/grid_layer.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "platform/rtl/cp1251.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A file whose generator keeps its text model in UTF-8 and converts what it stores says so with
// this phrase; its literals are left alone.
constexpr std::string_view kUtf8Model = "Text literals of this file are UTF-8";

bool IsIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool HasNonAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The literals of one C++ source whose non-ASCII bytes are not converted to CP1251 at compile time,
// as "line: literal". Comments are skipped: they are not text the program shows. Accepted besides
// the suffixed literals: static_assert messages (the compiler's text), arguments of Utf8ToCp1251,
// and a constant initialised by a literal that the file hands to DecodeUtf8 or Utf8ToCp1251.
std::vector<std::string> UnconvertedLiterals(const std::string& text)
{
    std::vector<std::string> found;
    std::vector<std::string> calls; // the identifier before each open parenthesis
    const std::size_t n = text.size();
    std::size_t i = 0;
    int line = 1;
    auto advanceTo = [&](std::size_t to) {
        for (; i < to && i < n; ++i)
            line += text[i] == '\n';
    };
    auto identifierBefore = [&text](std::size_t at) {
        std::size_t end = at;
        while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1])))
            --end;
        std::size_t start = end;
        while (start > 0 && IsIdentChar(text[start - 1]))
            --start;
        return std::pair{text.substr(start, end - start), start};
    };
    auto skipSpace = [&](std::size_t from) {
        while (from < n) {
            if (std::isspace(static_cast<unsigned char>(text[from])))
                ++from;
            else if (text.compare(from, 2, "//") == 0)
                from = text.find('\n', from) == std::string::npos ? n : text.find('\n', from);
            else if (text.compare(from, 2, "/*") == 0)
                from = text.find("*/", from + 2) == std::string::npos ? n : text.find("*/", from + 2) + 2;
            else
                break;
        }
        return from;
    };
    // The end of the string literal starting at the quote at q (its prefix already passed).
    auto literalEnd = [&text, n](std::size_t q) {
        if (q > 0 && text[q - 1] == 'R') {
            const std::size_t open = text.find('(', q);
            const std::string close = ")" + text.substr(q + 1, open - q - 1) + "\"";
            const std::size_t end = text.find(close, open);
            return end == std::string::npos ? n : end + close.size();
        }
        std::size_t j = q + 1;
        while (j < n && text[j] != '"' && text[j] != '\n')
            j += text[j] == '\\' ? 2 : 1;
        return std::min(n, j + 1);
    };
    while (i < n) {
        const char c = text[i];
        if (text.compare(i, 2, "//") == 0 || text.compare(i, 2, "/*") == 0) {
            advanceTo(skipSpace(i));
            continue;
        }
        if (c == '(') {
            calls.push_back(identifierBefore(i).first);
            advanceTo(i + 1);
            continue;
        }
        if (c == ')') {
            if (!calls.empty())
                calls.pop_back();
            advanceTo(i + 1);
            continue;
        }
        if (c == '\'') {
            // A quote inside a number (1'000) separates digits; after u, U, L or u8 it opens a character.
            const std::string word = identifierBefore(i).first;
            const bool separator = i > 0 && IsIdentChar(text[i - 1]) && word != "u" && word != "U" && word != "L" && word != "u8";
            if (separator) {
                advanceTo(i + 1);
                continue;
            }
            std::size_t j = i + 1;
            while (j < n && text[j] != '\'' && text[j] != '\n')
                j += text[j] == '\\' ? 2 : 1;
            const std::string literal = text.substr(i, j + 1 - i);
            if (HasNonAscii(literal))
                found.push_back(std::to_string(line) + ": " + literal);
            advanceTo(j + 1);
            continue;
        }
        if (c != '"') {
            advanceTo(i + 1);
            continue;
        }
        // A run of adjacent literals is one literal: a suffix on any of them converts the whole.
        const int startLine = line;
        const std::size_t start = i;
        std::string run;
        bool converted = false, nonAscii = false;
        std::size_t pos = i;
        while (pos < n && text[pos] == '"') {
            const std::size_t end = literalEnd(pos);
            nonAscii = nonAscii || HasNonAscii(std::string_view(text).substr(pos, end - pos));
            run += text.substr(pos, std::min<std::size_t>(end - pos, 60));
            std::size_t suffixEnd = end;
            while (suffixEnd < n && IsIdentChar(text[suffixEnd]))
                ++suffixEnd;
            const std::string suffix = text.substr(end, suffixEnd - end);
            converted = converted || suffix == "_cp" || suffix == "_cpv";
            pos = skipSpace(suffixEnd);
            // A prefixed literal continues the run too (u8"", R"()").
            std::size_t prefixEnd = pos;
            while (prefixEnd < n && IsIdentChar(text[prefixEnd]) && prefixEnd - pos < 3)
                ++prefixEnd;
            if (prefixEnd < n && text[prefixEnd] == '"' && prefixEnd > pos) {
                const std::string prefix = text.substr(pos, prefixEnd - pos);
                if (prefix == "u8" || prefix == "R" || prefix == "u8R" || prefix == "L" || prefix == "u" || prefix == "U")
                    pos = prefixEnd;
            }
        }
        advanceTo(pos);
        if (!nonAscii || converted)
            continue;
        bool accepted = false;
        for (const std::string& call : calls)
            accepted = accepted || call == "static_assert" || call == "Utf8ToCp1251";
        // "name = literal" where the file decodes name as UTF-8.
        std::size_t before = start;
        while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1])))
            --before;
        if (!accepted && before > 0 && text[before - 1] == '=') {
            const std::string name = identifierBefore(before - 1).first;
            accepted = !name.empty() && (text.find("DecodeUtf8(" + name) != std::string::npos ||
                                         text.find("Utf8ToCp1251(" + name) != std::string::npos);
        }
        if (!accepted)
            found.push_back(std::to_string(startLine) + ": " + run);
    }
    return found;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// True when text holds only well-formed UTF-8 and at least one Cyrillic letter: CP1251 text that
// was stored without conversion. CP1251 Cyrillic itself is never well-formed UTF-8 in practice.
bool IsUtf8Cyrillic(std::string_view text)
{
    bool cyrillic = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) != 0xC0 || i + 1 >= text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80)
            return false;
        const unsigned code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
        if (code < 0x80)
            return false;
        cyrillic = cyrillic || (code >= 0x400 && code < 0x500);
        i += 2;
    }
    return cyrillic;
}
} // namespace

TEST(SourceText, TheScannerTellsConvertedLiteralsFromRawOnes)
{
    struct Case
    {
        const char* Source;
        std::size_t Faults;
    };
    const Case cases[] = {
        {"auto a = \"Улицы\";", 1},
        {"auto a = \"Улицы\"_cp;", 0},
        {"constexpr auto a = \"Улицы \"\n    \"и переулки\"_cpv;", 0},
        {"f(\"Улицы\", \"Дома\"_cp);", 1},
        {"// \"Улицы\" in a comment\n/* \"Дома\" */ auto a = \"ok\";", 0},
        {"static_assert(x == 1, \"ё maps to Ё\");", 0},
        {"auto s = Utf8ToCp1251(std::string(\"Найдено \") + n);", 0},
        {"constexpr std::string_view kOrder = \"абв\";\nint c = DecodeUtf8(kOrder, pos);", 0},
        {"constexpr std::string_view kOrder = \"абв\";", 1},
        {"int million = 1'000'000; char c = 'я';", 1},
        {"auto r = R\"x(Улица \" )\" )x\"; auto q = \"ok\";", 1},
        {"auto e = \"\\\"Улица\\\"\"_cp;", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnconvertedLiterals(c.Source).size(), c.Faults) << c.Source;
}

TEST(SourceText, NoSourceOfTheProgramHoldsAnUnconvertedRussianLiteral)
{
    // The repository root: tests/data/../..
    const fs::path root = fs::weakly_canonical(fs::path(OwnTestDataPath("")) / ".." / "..");
    ASSERT_TRUE(fs::exists(root / "CMakeLists.txt")) << root;
    int files = 0;
    std::string faults;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            // Tests, benchmarks and fuzz targets show nothing to a user; build folders hold no source.
            if (name.starts_with(".") || name.starts_with("build") || name == "tests" || name == "bench" || name == "fuzz")
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        const std::string text = ReadAll(it->path());
        ++files;
        if (text.find(kUtf8Model) != std::string::npos)
            continue;
        for (const std::string& fault : UnconvertedLiterals(text))
            faults += fs::relative(it->path(), root).string() + ":" + fault + "\n";
    }
    EXPECT_GT(files, 300);
    EXPECT_EQ(faults, "");
}

TEST(SourceText, TheSampleMapsStoreNoNameAsUtf8)
{
    ASSERT_TRUE(IsUtf8Cyrillic("Улицы"));
    ASSERT_FALSE(IsUtf8Cyrillic("Улицы"_cp));
    for (const char* region : {"78", "29"}) {
        ThsMap map;
        map.LoadFromFile(AnsiString(Sample().Root + "base/" + region + "/data.map"));
        ASSERT_GT(map.GetLayerCount(), 10);
        int texts = 0;
        auto check = [&texts, region](const AnsiString& text, const AnsiString& layer) {
            ++texts;
            EXPECT_FALSE(IsUtf8Cyrillic(text)) << region << ", layer " << Cp1251ToUtf8(layer) << ": " << text;
        };
        for (Integer i = 0; i < map.GetLayerCount(); ++i) {
            ThsMapCustomLayer* layer = map.GetLayerByIndex(i);
            check(layer->GetName(), layer->GetName());
            layer->LoadAllObjects();
            auto* objects = dynamic_cast<ThsMapLayer*>(layer);
            if (!objects)
                continue;
            for (Integer k = 0; k < objects->GetObjectCount(); ++k) {
                ThsGenericMapObject* object = objects->GetObjects()->GetItem(k);
                if (auto* label = dynamic_cast<ThsTextMapObject*>(object))
                    check(label->GetText(), layer->GetName());
                else if (auto* point = dynamic_cast<TFloatPointMapObject*>(object))
                    check(point->GetText(), layer->GetName());
            }
        }
        EXPECT_GT(texts, 100) << region;
    }
}
