#include "platform/web/html_structure.h"

#include "platform/web/web_strings.h"

#include <memory>
#include <utility>
#include <vector>

#include <gumbo.h>

namespace
{
struct GumboOutputDeleter
{
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

const GumboVector* ChildrenOf(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_ELEMENT)
        return &node->v.element.children;
    if (node->type == GUMBO_NODE_TEMPLATE)
        return &node->v.element.children;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    return nullptr;
}
}  // namespace

void CheckHtmlStructure(std::string_view utf8Page, const HtmlLimits& limits)
{
    if (utf8Page.size() > limits.MaxDocumentBytes)
        throw EWebBrowserError(SHtmlTooLarge);
    std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, utf8Page.data(), utf8Page.size()));
    if (!output)
        throw EWebBrowserError(SHtmlNotParsed);
    // Walked with a stack of its own: the tree under test may be deeper than the thread's stack.
    std::vector<std::pair<const GumboNode*, int>> pending{{output->document, 0}};
    std::size_t nodes = 0;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > limits.MaxNestingDepth)
            throw EWebBrowserError(SHtmlTooDeep);
        if (++nodes > limits.MaxNodes)
            throw EWebBrowserError(SHtmlTooManyElements);
        if (const GumboVector* children = ChildrenOf(node))
            for (unsigned i = 0; i < children->length; ++i)
                pending.emplace_back(static_cast<const GumboNode*>(children->data[i]), depth + 1);
    }
}
