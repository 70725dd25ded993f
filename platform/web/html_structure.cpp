#include "platform/web/html_structure.h"

#include "platform/web/html_nesting_scan.h"
#include "platform/web/web_strings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <gumbo.h>

namespace {
// Parse errors are not kept: the parser copies its whole stack of open elements into every error
// it records, so a page of unclosed elements cost memory with the square of their number.
GumboOptions QuietOptions()
{
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    return options;
}

// A tree made for one text, waiting for the layout engine's own call to parse that text.
thread_local const char* tHandedText = nullptr;
thread_local GumboOutput* tHandedTree = nullptr;
thread_local std::size_t tParserRuns = 0;

const GumboVector* ChildrenOf(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
        return &node->v.element.children;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    return nullptr;
}

// A node's children, none for text.
std::span<GumboNode* const> Children(const GumboNode* node)
{
    const GumboVector* children = ChildrenOf(node);
    if (children == nullptr)
        return {};
    return {reinterpret_cast<GumboNode* const*>(children->data), children->length};
}

// Gives an attribute a new value, allocated as the parser allocates, so the tree frees it.
void SetValue(GumboAttribute* attribute, std::string_view value)
{
    auto* copy = static_cast<char*>(kGumboDefaultOptions.allocator(kGumboDefaultOptions.userdata, value.size() + 1));
    std::memcpy(copy, value.data(), value.size());
    copy[value.size()] = '\0';
    kGumboDefaultOptions.deallocator(kGumboDefaultOptions.userdata, const_cast<char*>(attribute->value));
    attribute->value = copy;
}

bool IsElement(const GumboNode* node, GumboTag tag)
{
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

bool IsCell(const GumboNode* node)
{
    return IsElement(node, GUMBO_TAG_TD) || IsElement(node, GUMBO_TAG_TH);
}

// The columns a cell takes, as layout will read its span once corrected.
std::uint64_t CellSpan(const GumboNode* cell)
{
    const GumboAttribute* span = gumbo_get_attribute(&cell->v.element.attributes, "colspan");
    return span == nullptr ? 1 : std::uint64_t(std::clamp(std::atol(span->value), 1L, long(kMaxTableSpan)));
}

// Rows by columns of the grid layout keeps for a table: its rows (the parser puts each in a
// section of the table) by the widest row's spans added up.
std::uint64_t GridCells(const GumboNode* table)
{
    std::uint64_t rows = 0;
    std::uint64_t columns = 0;
    for (const GumboNode* section : Children(table))
        for (const GumboNode* row : Children(section)) {
            if (!IsElement(row, GUMBO_TAG_TR))
                continue;
            ++rows;
            std::uint64_t width = 0;
            for (const GumboNode* cell : Children(row))
                if (IsCell(cell))
                    width += CellSpan(cell);
            columns = std::max(columns, width);
        }
    return rows * columns;
}

bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The lead byte of a character from U+4000 to U+9FFF, where the ideographs lie.
bool IsIdeographLead(unsigned char c)
{
    return c >= 0xE4 && c <= 0xE9;
}

// The elements layout makes of a text: one for every blank character, one for every word between
// them, and one for every ideograph, which it sets as a word of its own. Other nodes make one.
std::size_t LayoutElements(const GumboNode* node)
{
    if (node->type != GUMBO_NODE_TEXT && node->type != GUMBO_NODE_WHITESPACE)
        return 1;
    std::size_t elements = 0;
    bool inWord = false;
    for (const char* c = node->v.text.text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if ((byte & 0xC0) == 0x80)
            continue; // the rest of the character before
        const bool alone = IsBlank(byte) || IsIdeographLead(byte);
        if (alone || !inWord)
            ++elements;
        inWord = !alone;
    }
    return elements;
}

// Only table cells span, as in browsers: layout would otherwise widen the grid of any element a
// style sheet makes a cell, which the grid bound does not see.
void CorrectSpan(const GumboNode* node, GumboAttribute* span)
{
    if (!IsCell(node))
        SetValue(span, "1");
    else if (std::atol(span->value) > kMaxTableSpan)
        SetValue(span, std::to_string(kMaxTableSpan));
}

void Correct(GumboNode* node, bool isRoot)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboVector& attributes = node->v.element.attributes;
    for (unsigned i = 0; i < attributes.length; ++i) {
        auto* attribute = static_cast<GumboAttribute*>(attributes.data[i]);
        const std::string_view name(attribute->name);
        if (isRoot && name == "style")
            SetValue(attribute, "");
        else if (name == "colspan" || name == "rowspan")
            CorrectSpan(node, attribute);
    }
}
} // namespace

// The layout engine parses a page with gumbo_parse and the parser's default options. This
// definition stands in front of the parser library's: the tree ParsedHtml checked is handed over
// instead of parsing the page a second time, and any other text is parsed without keeping errors.
extern "C" GumboOutput* gumbo_parse(const char* text)
{
    if (tHandedTree != nullptr && text == tHandedText) {
        GumboOutput* tree = tHandedTree;
        tHandedTree = nullptr;
        tHandedText = nullptr;
        return tree;
    }
    const GumboOptions options = QuietOptions();
    return gumbo_parse_with_options(&options, text, std::strlen(text));
}

std::size_t ParsedHtml::ParserRuns()
{
    return tParserRuns;
}

ParsedHtml::ParsedHtml(std::string_view utf8Page, const HtmlLimits& limits)
{
    if (utf8Page.size() > limits.MaxDocumentBytes)
        throw EWebBrowserError(SHtmlTooLarge);
    // Refused before parsing: the parser's time grows with the square of the open elements. The
    // estimate is given room to run over, so that only the parsed tree refuses a page near the limit.
    if (NestingMayExceed(utf8Page, 2 * limits.MaxNestingDepth))
        throw EWebBrowserError(SHtmlTooDeep);
    FText.assign(utf8Page);
    const GumboOptions options = QuietOptions();
    ++tParserRuns;
    FTree = gumbo_parse_with_options(&options, FText.c_str(), FText.size());
    if (FTree == nullptr)
        throw EWebBrowserError(SHtmlNotParsed);
    try {
        // Walked with a stack of its own: the tree under test may be deeper than the thread's stack.
        std::vector<std::pair<GumboNode*, int>> pending{{FTree->document, 0}};
        std::size_t nodes = 0;
        std::uint64_t tableCells = 0;
        while (!pending.empty()) {
            const auto [node, depth] = pending.back();
            pending.pop_back();
            if (depth > limits.MaxNestingDepth)
                throw EWebBrowserError(SHtmlTooDeep);
            if ((nodes += LayoutElements(node)) > limits.MaxNodes)
                throw EWebBrowserError(SHtmlTooManyElements);
            if (IsElement(node, GUMBO_TAG_TABLE) && (tableCells += GridCells(node)) > limits.MaxTableCells)
                throw EWebBrowserError(SHtmlTablesTooComplex);
            Correct(node, node == FTree->root);
            if (const GumboVector* children = ChildrenOf(node))
                for (unsigned i = 0; i < children->length; ++i)
                    pending.emplace_back(static_cast<GumboNode*>(children->data[i]), depth + 1);
        }
    } catch (...) {
        gumbo_destroy_output(&kGumboDefaultOptions, FTree);
        FTree = nullptr;
        throw;
    }
}

ParsedHtml::~ParsedHtml()
{
    if (FTree != nullptr)
        gumbo_destroy_output(&kGumboDefaultOptions, FTree);
}

bool ParsedHtml::HandOver(const std::function<void(const char*)>& build)
{
    tHandedText = FText.c_str();
    tHandedTree = FTree;
    FTree = nullptr;
    struct Reclaim
    {
        ParsedHtml* Self;
        ~Reclaim()
        {
            // Not taken: the tree stays this object's.
            if (tHandedTree != nullptr)
                Self->FTree = tHandedTree;
            tHandedTree = nullptr;
            tHandedText = nullptr;
        }
    } reclaim{this};
    build(FText.c_str());
    return tHandedTree == nullptr;
}

std::vector<std::string> ParsedHtml::AttributeValues(std::string_view name) const
{
    std::vector<std::string> out;
    if (FTree == nullptr)
        return out;
    std::vector<const GumboNode*> pending{FTree->document};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_ELEMENT) {
            const GumboVector& attributes = node->v.element.attributes;
            for (unsigned i = 0; i < attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                if (name == attribute->name)
                    out.emplace_back(attribute->value);
            }
        }
        if (const GumboVector* children = ChildrenOf(node))
            for (unsigned i = children->length; i-- > 0;)
                pending.push_back(static_cast<const GumboNode*>(children->data[i]));
    }
    return out;
}
