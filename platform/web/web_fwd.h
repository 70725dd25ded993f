#pragma once

// Forward declarations of the browser control's classes, for headers that only pass them along.
class TWebBrowser;
class THTMLDocument;
class HtmlView;
struct HtmlLimits;
class EWebBrowserError;
