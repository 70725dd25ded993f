#include "platform/web/html_nesting_scan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
constexpr std::array kVoidElements{"area", "base", "br",   "col",   "embed",  "hr",    "img", "input",
                                   "keygen", "link", "meta", "param", "source", "track", "wbr"};
// Their content is text up to their own end tag. (A noscript is not among them: the parser reads
// its content as markup, scripts being off.)
constexpr std::array kRawTextElements{"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"};
// A new one of these closes an open one of the same name, when nothing in between stops it.
constexpr std::array kSelfClosingKinds{"p",  "li",    "dt",       "dd",    "option", "optgroup", "tr",
                                       "td", "th",    "tbody",    "thead", "tfoot",  "colgroup", "caption",
                                       "a",  "button", "nobr",    "form",  "select", "rb",       "rt", "rp"};
// A list item, a term or a definition closes an open one only up to the nearest element of these:
// an item of an inner list leaves the outer list's item open, so nested lists nest in the tree.
constexpr std::array kListItemStops{
    "applet", "area",    "article",  "aside",    "base",     "basefont", "bgsound",  "blockquote", "body",
    "br",     "button",  "caption",  "center",   "col",      "colgroup", "dd",       "details",    "dir",
    "dl",     "dt",
    "embed",  "fieldset", "figcaption", "figure", "footer",  "form",     "frame",    "frameset",   "h1",
    "h2",     "h3",      "h4",       "h5",       "h6",       "head",     "header",   "hgroup",     "hr",
    "html",   "iframe",  "img",      "input",    "li",       "link",     "listing",  "main",       "marquee",
    "menu",   "meta",    "nav",      "noembed",  "noframes", "noscript", "object",   "ol",         "param",
    "plaintext", "pre",  "script",   "section",  "select",   "source",   "style",    "summary",    "table",
    "tbody",  "td",      "template", "textarea", "tfoot",    "th",       "thead",    "title",      "tr",
    "track",  "ul",      "wbr",      "xmp"};
// A paragraph closes an open one up to the nearest of these: one inside a cell or a button stays
// apart from one outside it.
constexpr std::array kParagraphStops{"applet", "caption", "html", "table", "td", "th", "marquee", "object",
                                     "template", "button"};
// The start of one of these closes a paragraph open up to the nearest paragraph stop, as the
// parser does: a paragraph never holds a block, so "<div><p><div><p>" nests the blocks and not the
// paragraphs. (A table is left out: it closes a paragraph only outside quirks mode.)
constexpr std::array kParagraphClosers{
    "address", "article", "aside",   "blockquote", "center", "details", "dialog", "dir",     "div",     "dl",
    "fieldset", "figcaption", "figure", "footer", "header", "hgroup",  "main",   "menu",    "nav",     "ol",
    "p",       "search",  "section", "summary",    "ul",     "h1",      "h2",     "h3",      "h4",      "h5",
    "h6",      "pre",     "listing", "form",       "li",     "dd",      "dt"};
// The parts of a table close their open kind up to the nearest table (a row ends the cell and the
// row before it).
constexpr std::array kTablePartKinds{"tr", "td", "th", "tbody", "thead", "tfoot", "colgroup", "caption"};
constexpr std::array kTableStops{"html", "table", "template"};

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<const char*, N>& names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

bool IsNameChar(char c)
{
    return !std::isspace(static_cast<unsigned char>(c)) && c != '/' && c != '>';
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix)
{
    if (text.size() - at < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i])
            return false;
    return true;
}

// The stack of elements the scan takes to be open, with a count per name so that an end tag that
// matches nothing costs no search.
class OpenElements
{
public:
    std::size_t Depth() const { return FNames.size(); }

    void Open(const std::string& name)
    {
        FNames.push_back(name);
        ++FCounts[name];
    }

    // Closes the nearest open element of one of the names and everything opened after it, unless
    // an element that stops the search lies nearer.
    template <std::size_t N>
    void CloseThrough(std::initializer_list<std::string_view> names, const std::array<const char*, N>& stops)
    {
        if (std::none_of(names.begin(), names.end(), [&](std::string_view n) { return IsOpen(n); }))
            return;
        for (std::size_t i = FNames.size(); i-- > 0;) {
            const std::string& name = FNames[i];
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                PopTo(i);
                return;
            }
            if (IsOneOf(name, stops))
                return;
        }
    }

    // Closes the nearest open element so named and everything opened after it.
    void CloseThrough(const std::string& name)
    {
        if (!IsOpen(name))
            return;
        for (std::size_t i = FNames.size(); i-- > 0;)
            if (FNames[i] == name) {
                PopTo(i);
                return;
            }
    }

private:
    bool IsOpen(std::string_view name) const
    {
        const auto found = FCounts.find(std::string(name));
        return found != FCounts.end() && found->second > 0;
    }

    void PopTo(std::size_t index)
    {
        while (FNames.size() > index) {
            --FCounts[FNames.back()];
            FNames.pop_back();
        }
    }

    std::vector<std::string> FNames;
    std::unordered_map<std::string, int> FCounts;
};

class TagScanner
{
public:
    explicit TagScanner(std::string_view page) : FPage(page) {}

    bool DepthExceeds(int limit)
    {
        while (FAt < FPage.size()) {
            const std::size_t lt = FPage.find('<', FAt);
            if (lt == std::string_view::npos)
                return false;
            FAt = lt + 1;
            if (FPage.compare(FAt, 3, "!--") == 0)
                SkipPast("-->");
            else if (FAt < FPage.size() && (FPage[FAt] == '!' || FPage[FAt] == '?'))
                SkipPast(">");
            else if (FAt < FPage.size() && FPage[FAt] == '/')
                EndTag();
            else if (FAt < FPage.size() && std::isalpha(static_cast<unsigned char>(FPage[FAt])))
                StartTag();
            if (FOpen.Depth() > static_cast<std::size_t>(limit))
                return true;
        }
        return false;
    }

private:
    std::string Name()
    {
        std::string name;
        while (FAt < FPage.size() && IsNameChar(FPage[FAt]))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(FPage[FAt++])));
        return name;
    }

    void SkipPast(std::string_view end)
    {
        const std::size_t found = FPage.find(end, FAt);
        FAt = found == std::string_view::npos ? FPage.size() : found + end.size();
    }

    // Past the attributes to the closing '>', stepping over quoted values. A quote opens a value
    // only right after its '=', as the parser reads it; elsewhere it is an ordinary character.
    // False when the page ends inside the tag, which the parser then drops.
    bool SkipAttributes()
    {
        char quote = 0;
        bool afterEquals = false;
        for (; FAt < FPage.size(); ++FAt) {
            const char c = FPage[FAt];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
                continue;
            }
            if (c == '>') {
                ++FAt;
                return true;
            }
            if (afterEquals && (c == '"' || c == '\''))
                quote = c;
            if (!std::isspace(static_cast<unsigned char>(c)))
                afterEquals = c == '=';
        }
        return false;
    }

    void EndTag()
    {
        ++FAt;
        const std::string name = Name();
        if (SkipAttributes() && !name.empty())
            FOpen.CloseThrough(name);
    }

    void StartTag()
    {
        const std::string name = Name();
        if (!SkipAttributes() || IsOneOf(name, kVoidElements))
            return;
        if (name == "plaintext") {
            FAt = FPage.size();
            return;
        }
        if (IsOneOf(name, kRawTextElements)) {
            SkipRawText(name);
            return;
        }
        if (name == "li")
            FOpen.CloseThrough({"li"}, kListItemStops);
        else if (name == "dd" || name == "dt")
            FOpen.CloseThrough({"dd", "dt"}, kListItemStops);
        if (IsOneOf(name, kParagraphClosers))
            FOpen.CloseThrough({"p"}, kParagraphStops);
        else if (IsOneOf(name, kTablePartKinds))
            FOpen.CloseThrough({name}, kTableStops);
        else if (IsOneOf(name, kSelfClosingKinds))
            FOpen.CloseThrough(name);
        FOpen.Open(name);
    }

    void SkipRawText(const std::string& name)
    {
        const std::string end = "</" + name;
        while (FAt < FPage.size()) {
            const std::size_t found = FPage.find("</", FAt);
            if (found == std::string_view::npos) {
                FAt = FPage.size();
                return;
            }
            FAt = found + 2;
            if (StartsWithNoCase(FPage, found, end)) {
                FAt = found + end.size();
                SkipAttributes();
                return;
            }
        }
    }

    std::string_view FPage;
    std::size_t FAt = 0;
    OpenElements FOpen;
};
} // namespace

bool NestingMayExceed(std::string_view page, int limit)
{
    return TagScanner(page).DepthExceeds(limit);
}
