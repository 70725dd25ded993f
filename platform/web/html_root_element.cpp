/*
 * Makes the layout cost check part of initialising the root, and keeps the verdict for callers to
 * query.
 */
#include "platform/web/html_root_element_private.h"

#include "platform/web/html_layout_work.h"

HtmlRootElement::HtmlRootElement(const std::shared_ptr<litehtml::document>& document,
                                 const HtmlLimits& limits)
    : html_tag(document), FLimits(limits)
{
}

void HtmlRootElement::init()
{
    FOverLimits = LayoutCostExceeds(*this, FLimits);
    if (!FOverLimits)
        html_tag::init();
}

bool IsOverLimits(litehtml::document& document)
{
    // The cast also gives null when the document has no root, so that counts as over the limits.
    const auto* root = dynamic_cast<const HtmlRootElement*>(document.root().get());
    return root == nullptr || root->IsOverLimits();
}
