/*
 * Turns page bytes into UTF-8 text and works out what addresses mean, by plain scans over
 * characters. DecodePageBytes looks for a declared charset first and converts only when that is
 * windows-1251. ResolveAddress ties the address functions together: KindOfAddress tells whether
 * the page is local, LocalPathOfAddress reduces its address to a path, NormalisePath folds the
 * joined path, and AddressOfLocalPath makes an address of it again. The functions here share no
 * state, so they need no order of calls.
 */
#include "platform/web/html_text.h"

#include "platform/rtl/cp1251.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {
// A charset declared further in than this is not looked for: it belongs in the head.
constexpr std::size_t kCharsetScanBytes = 64 * 1024;

// Bytes outside A-Z pass unchanged, so UTF-8 sequences and CP1251 letters survive whatever the
// locale.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return LowerAscii(c); });
    return out;
}

// Only text is lowered, so prefix must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && LowerAscii(text.substr(0, prefix.size())) == prefix;
}

// The value after "charset" inside one tag: skips blanks, "=" and quotes, then reads a token.
std::string CharsetValueAt(std::string_view tag, std::size_t at)
{
    at += 7; // "charset"
    while (at < tag.size() && (tag[at] == ' ' || tag[at] == '=' || tag[at] == '"' || tag[at] == '\''))
        ++at;
    std::size_t end = at;
    // The cast matters: std::isalnum is undefined for the negative values a plain char may hold.
    while (end < tag.size() &&
           (std::isalnum(static_cast<unsigned char>(tag[end])) || tag[end] == '-' || tag[end] == '_'))
        ++end;
    return LowerAscii(tag.substr(at, end - at));
}

bool IsWindows1251Name(std::string_view name)
{
    return name == "windows-1251" || name == "cp1251" || name == "x-cp1251" || name == "win-1251";
}

// A scheme is letters, digits, "+", "-" or "." after a first letter, then ":". One letter is a
// drive ("C:"), not a scheme.
std::size_t SchemeLength(std::string_view address)
{
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0])))
        return 0;
    std::size_t i = 1;
    while (i < address.size() && (std::isalnum(static_cast<unsigned char>(address[i])) || address[i] == '+' ||
                                  address[i] == '-' || address[i] == '.'))
        ++i;
    if (i < 2 || i >= address.size() || address[i] != ':')
        return 0;
    return i;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Folds "." and ".." out of an absolute path written with slashes.
AnsiString NormalisePath(std::string_view path)
{
    // The parts are views into path, which must outlive them.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // A start equal to the size yields one last empty part, which is dropped; start then passes
    // the size and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        // A ".." with nothing left to remove is ignored, so the result cannot climb above the
        // root: "/a/../../b" becomes "/b".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    AnsiString out;
    for (const std::string_view part : parts) {
        out += '/';
        out += part;
    }
    // A closing slash is kept, since it marks a folder, and a path folded to nothing becomes "/".
    if (out.empty() || (!path.empty() && path.back() == '/'))
        out += '/';
    return out;
}
} // namespace

AnsiString PercentDecodeBytes(std::string_view text)
{
    AnsiString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. Decoded bytes are not scanned again, so "%2541"
        // becomes "%41" and not "A".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool DeclaresWindows1251(std::string_view pageBytes)
{
    const std::string_view head = pageBytes.substr(0, std::min(pageBytes.size(), kCharsetScanBytes));
    std::size_t at = 0;
    while ((at = head.find('<', at)) != std::string_view::npos) {
        const std::size_t close = head.find('>', at);
        const std::string_view tag =
            head.substr(at, close == std::string_view::npos ? head.size() - at : close - at);
        if (StartsWithNoCase(tag, "<meta")) {
            const std::string lower = LowerAscii(tag);
            const std::size_t charset = lower.find("charset");
            // The first <meta> that mentions a charset decides, even when it names another one;
            // later tags are not consulted.
            if (charset != std::string::npos)
                return IsWindows1251Name(CharsetValueAt(lower, charset));
        }
        if (close == std::string_view::npos)
            break;
        at = close + 1;
    }
    return false;
}

std::string DecodePageBytes(std::string_view pageBytes)
{
    if (DeclaresWindows1251(pageBytes))
        return Cp1251ToUtf8(pageBytes);
    return std::string(pageBytes);
}

// Working byte by byte is fine for UTF-8, whose multi-byte sequences never contain these ASCII
// characters. An apostrophe passes through unchanged.
std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

AnsiString LinkAddress(std::string_view href)
{
    AnsiString out;
    out.reserve(href.size() + 8);
    for (const char c : href) {
        if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    const std::size_t scheme = SchemeLength(out);
    if (scheme > 0 && out.compare(scheme, 3, "://") == 0) {
        const std::size_t host = scheme + 3;
        if (host < out.size() && out.find_first_of("/?#", host) == AnsiString::npos)
            out += '/';
    }
    return out;
}

AnsiString ResolveAddress(std::string_view baseAddress, std::string_view href)
{
    if (href.empty() || SchemeLength(href) > 0 || KindOfAddress(baseAddress) != AddressKind::LocalFile)
        return AnsiString(href);
    if (href[0] == '#')
        return AnsiString(baseAddress) + AnsiString(href);
    AnsiString relative(href);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // Tested after the backslashes are turned, so "\img\a.gif" also counts as starting from the
    // root.
    if (relative[0] == '/')
        return AddressOfLocalPath(NormalisePath(relative));
    const AnsiString basePath = LocalPathOfAddress(baseAddress);
    const std::size_t slash = basePath.rfind('/');
    const AnsiString folder = slash == AnsiString::npos ? AnsiString("/") : basePath.substr(0, slash + 1);
    return AddressOfLocalPath(NormalisePath(folder + relative));
}

AddressKind KindOfAddress(std::string_view address)
{
    if (LowerAscii(address) == "about:blank")
        return AddressKind::Blank;
    if (StartsWithNoCase(address, "file:") || (!address.empty() && address[0] == '/'))
        return AddressKind::LocalFile;
    // Relative and empty addresses end up here too, so ResolveAddress leaves links on such a base
    // as written.
    return AddressKind::Outside;
}

AnsiString LocalPathOfAddress(std::string_view address)
{
    if (StartsWithNoCase(address, "file:"))
        address.remove_prefix(5);
    // Cut before decoding, so that a "%23" or "%3F" in a file name becomes part of the path and
    // does not end it.
    std::size_t fragment = address.find_first_of("?#");
    if (fragment != std::string_view::npos)
        address = address.substr(0, fragment);
    AnsiString path = PercentDecodeBytes(address);
    std::replace(path.begin(), path.end(), '\\', '/');
    // However many slashes lead, one remains: "///docs" becomes "/docs", and an empty path becomes
    // "/".
    const std::size_t first = path.find_first_not_of('/');
    return "/" + (first == AnsiString::npos ? AnsiString() : path.substr(first));
}

AnsiString AddressOfLocalPath(std::string_view path)
{
    AnsiString out = "file://";
    if (path.empty() || path[0] != '/')
        out += '/';
    // Only blanks are encoded, so a "#top" that ResolveAddress carries over from a link still
    // reads as a fragment.
    for (const char c : path)
        out += c == ' ' ? AnsiString("%20") : AnsiString(1, c);
    return out;
}
