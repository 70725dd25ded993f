/*
 * Splits, joins and resolves file names purely as text, apart from asking for the current folder
 * when a relative name is expanded. The extract functions cut at the positions found by NameStart
 * and ExtensionStart. ExpandFileName and ExtractRelativePath work on lists of steps from
 * SplitSteps, which are views into the text they were given, so that text must outlive the list.
 */
#include "platform/rtl/file_names.h"

#include "platform/rtl/files.h"

#include <vector>

namespace {
// The position just after the last separator, or 0.
std::size_t NameStart(std::string_view fileName)
{
    for (std::size_t i = fileName.size(); i > 0; --i)
        if (IsPathDelimiter(fileName[i - 1]))
            return i;
    return 0;
}

// The position of the extension's dot, or npos when the name part has none.
std::size_t ExtensionStart(std::string_view fileName)
{
    const std::size_t nameStart = NameStart(fileName);
    const std::size_t dot = fileName.rfind('.');
    // A dot before the name belongs to a folder: "a.b/c" has no extension. A leading dot counts,
    // so ".cfg" is all extension, and "a.tar.gz" gives ".gz".
    return dot == std::string_view::npos || dot < nameStart ? std::string_view::npos : dot;
}

std::vector<std::string_view> SplitSteps(std::string_view path)
{
    std::vector<std::string_view> steps;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        // The end of the text closes the last step like a separator, and is tested first so that
        // path[i] is not read past the end.
        if (i == path.size() || IsPathDelimiter(path[i])) {
            // Empty steps are dropped, so "/a//b/" gives just "a" and "b".
            if (i > start)
                steps.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return steps;
}
} // namespace

std::string NativePath(std::string_view cp1251Name)
{
    std::string result = Cp1251ToUtf8(cp1251Name);
    // Replacing after the conversion is sound because UTF-8 uses bytes of 0x80 and above for
    // characters outside ASCII.
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

AnsiString SystemPath(std::string_view utf8Name)
{
    return Utf8ToCp1251(utf8Name);
}

AnsiString ExtractFilePath(std::string_view fileName)
{
    return AnsiString(fileName.substr(0, NameStart(fileName)));
}

AnsiString ExtractFileDir(std::string_view fileName)
{
    std::size_t end = NameStart(fileName);
    // "dir/x" gives 4, cut to "dir"; "/x" gives 1 and keeps its "/"; a bare name gives an empty
    // result.
    if (end > 1)
        --end;
    return AnsiString(fileName.substr(0, end));
}

AnsiString ExtractFileName(std::string_view fileName)
{
    return AnsiString(fileName.substr(NameStart(fileName)));
}

AnsiString ExtractFileExt(std::string_view fileName)
{
    const std::size_t dot = ExtensionStart(fileName);
    return dot == std::string_view::npos ? AnsiString() : AnsiString(fileName.substr(dot));
}

AnsiString ChangeFileExt(std::string_view fileName, std::string_view extension)
{
    const std::size_t dot = ExtensionStart(fileName);
    AnsiString result(fileName.substr(0, dot == std::string_view::npos ? fileName.size() : dot));
    // The extension is appended as given, so it needs its own dot: "a.txt" with ".bak" gives
    // "a.bak". An empty one removes the old extension.
    result += extension;
    return result;
}

AnsiString IncludeTrailingPathDelimiter(std::string_view path)
{
    AnsiString result(path);
    // An empty path becomes "/".
    if (result.empty() || !IsPathDelimiter(result.back()))
        result += PathDelim;
    return result;
}

AnsiString ExcludeTrailingPathDelimiter(std::string_view path)
{
    // Removes one delimiter at most: "a//" becomes "a/".
    if (path.size() > 1 && IsPathDelimiter(path.back()))
        path.remove_suffix(1);
    return AnsiString(path);
}

AnsiString ExpandFileName(std::string_view fileName)
{
    if (fileName.empty())
        return {};
    AnsiString full;
    if (!IsPathDelimiter(fileName.front()))
        full = GetCurrentDir() + PathDelim;
    full += fileName;

    // Works as a stack of views into full: "/a/b/../c" pushes a and b, pops b, then pushes c,
    // giving "/a/c".
    std::vector<std::string_view> kept;
    for (std::string_view step : SplitSteps(full)) {
        if (step == ".")
            continue;
        if (step == "..") {
            if (!kept.empty()) // ".." at the root stays at the root
                kept.pop_back();
            continue;
        }
        kept.push_back(step);
    }
    AnsiString result;
    for (std::string_view step : kept) {
        result += PathDelim;
        result += step;
    }
    // An empty result means that every step cancelled out, which leaves the root.
    if (result.empty() || (IsPathDelimiter(fileName.back()) && !kept.empty()))
        result += PathDelim;
    return result;
}

AnsiString ExtractRelativePath(std::string_view baseName, std::string_view destName)
{
    const AnsiString basePath = ExtractFilePath(ExpandFileName(baseName));
    const AnsiString destFull = ExpandFileName(destName);
    const AnsiString destPath = ExtractFilePath(destFull);
    // The steps point into basePath and destPath, which is why those are named locals and not
    // temporaries.
    const std::vector<std::string_view> baseSteps = SplitSteps(basePath);
    const std::vector<std::string_view> destSteps = SplitSteps(destPath);
    std::size_t common = 0;
    while (common < baseSteps.size() && common < destSteps.size() && baseSteps[common] == destSteps[common])
        ++common;
    AnsiString result;
    // One step up for each base folder beyond the common part. From "/w/a/b/" to "/w/a/c/y.txt"
    // two steps match, giving "../", then "c/" and the name.
    for (std::size_t i = common; i < baseSteps.size(); ++i)
        result += "../";
    for (std::size_t i = common; i < destSteps.size(); ++i) {
        result += destSteps[i];
        result += PathDelim;
    }
    result += ExtractFileName(destFull);
    return result;
}
