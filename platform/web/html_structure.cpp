#include "platform/web/html_structure.h"

#include "platform/web/web_strings.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <gumbo.h>

namespace {
struct GumboOutputDeleter
{
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

const GumboVector* ChildrenOf(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
        return &node->v.element.children;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    return nullptr;
}

// One change to the page text: bytes [Offset, Offset + Length) become Text.
struct Edit
{
    std::size_t Offset;
    std::size_t Length;
    std::string Text;
};

// The place of an attribute's value in the page, when it came from the page's own bytes.
bool ValueSpan(const GumboAttribute* attribute, std::string_view page, std::size_t& offset,
               std::size_t& length)
{
    const char* data = attribute->original_value.data;
    if (data == nullptr || data < page.data() || data > page.data() + page.size())
        return false;
    offset = std::size_t(data - page.data());
    length = std::min(attribute->original_value.length, page.size() - offset);
    return true;
}

void CollectEdits(const GumboNode* node, bool isRoot, std::string_view page, std::vector<Edit>& edits)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboVector& attributes = node->v.element.attributes;
    for (unsigned i = 0; i < attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
        const std::string_view name(attribute->name);
        std::size_t offset = 0;
        std::size_t length = 0;
        if (!ValueSpan(attribute, page, offset, length))
            continue;
        if (isRoot && name == "style")
            edits.push_back({offset, length, "\"\""});
        else if ((name == "colspan" || name == "rowspan") && std::atol(attribute->value) > kMaxTableSpan)
            edits.push_back({offset, length, std::to_string(kMaxTableSpan)});
    }
}
} // namespace

std::string PrepareHtmlForLayout(std::string_view utf8Page, const HtmlLimits& limits)
{
    if (utf8Page.size() > limits.MaxDocumentBytes)
        throw EWebBrowserError(SHtmlTooLarge);
    std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, utf8Page.data(), utf8Page.size()));
    if (!output)
        throw EWebBrowserError(SHtmlNotParsed);
    // Walked with a stack of its own: the tree under test may be deeper than the thread's stack.
    std::vector<std::pair<const GumboNode*, int>> pending{{output->document, 0}};
    std::vector<Edit> edits;
    std::size_t nodes = 0;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > limits.MaxNestingDepth)
            throw EWebBrowserError(SHtmlTooDeep);
        if (++nodes > limits.MaxNodes)
            throw EWebBrowserError(SHtmlTooManyElements);
        CollectEdits(node, node == output->root, utf8Page, edits);
        if (const GumboVector* children = ChildrenOf(node))
            for (unsigned i = 0; i < children->length; ++i)
                pending.emplace_back(static_cast<const GumboNode*>(children->data[i]), depth + 1);
    }
    // Applied from the end of the page backwards, so earlier offsets stay valid.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.Offset > b.Offset; });
    std::string page(utf8Page);
    std::size_t limit = page.size();
    for (const Edit& edit : edits) {
        if (edit.Offset + edit.Length > limit)
            continue; // overlaps an edit already made (one attribute listed twice)
        page.replace(edit.Offset, edit.Length, edit.Text);
        limit = edit.Offset;
    }
    return page;
}
