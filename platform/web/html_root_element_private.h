#pragma once

#include "platform/web/html_limits.h"

#include <memory>

#include <litehtml/litehtml.h>

// The root element of every page the layout engine builds. The engine styles the whole page,
// then initialises the tree from the root down, building every table's grid on the way; the root
// counts the styled page's layout cost first (html_layout_work.h) and, over the limits, leaves
// the tree uninitialised, so that nothing that grows with the grids is built for a page that will
// be refused.
class HtmlRootElement final : public litehtml::html_tag
{
public:
    HtmlRootElement(const std::shared_ptr<litehtml::document>& document, const HtmlLimits& limits);

    void init() override;

    // True when the styled page was over the limits: its tree is not ready for layout.
    bool IsOverLimits() const { return FOverLimits; }

private:
    HtmlLimits FLimits;
    bool FOverLimits = false;
};

// True unless the document's root is an HtmlRootElement within the limits: a root the count did
// not run on is not laid out either.
bool IsOverLimits(litehtml::document& document);
