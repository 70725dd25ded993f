#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/web/html_limits.h"

#include <memory>
#include <string_view>
#include <vector>

// A click on a link: its href as written, and whether the link asks for a new window.
struct HtmlLinkClick
{
    AnsiString Href;
    bool OpensWindow = false;
};

// A link of a laid-out page: its href as written and the page rectangle its text covers.
struct HtmlLinkBox
{
    AnsiString Href;
    TRect Box;
};

// One laid-out page: parsing, layout, drawing, hit-testing and text selection, with no window.
// The browser control shows one on screen; printing lays out another at the paper's width.
// Coordinates are page pixels (96 per inch) from the page's top left corner unless named
// otherwise.
class HtmlView
{
public:
    explicit HtmlView(const HtmlLimits& limits = {});
    ~HtmlView();
    HtmlView(const HtmlView&) = delete;
    HtmlView& operator=(const HtmlView&) = delete;

    // Replaces the page. address is where the page came from: links and pictures resolve
    // against it. A page over the limits raises EWebBrowserError and leaves the view empty.
    void Load(std::string_view utf8Page, const AnsiString& address);
    void Clear();
    bool HasPage() const;
    AnsiString GetTitle() const;

    // Lays the page out for a viewport; the page is as wide as the viewport or wider.
    void Layout(int viewportWidth, int viewportHeight);
    int GetPageWidth() const;
    int GetPageHeight() const;
    // The colour behind the page: its body's (or root's) background, white when it has none.
    COLORREF GetBackground() const;

    // Draws the page with its point scroll at the DC's origin, inside area (DC pixels),
    // multiplied by scale (1 on screen). The selection is shown inverted.
    void Paint(HDC dc, const TPoint& scroll, const TRect& area, double scale = 1.0);
    // The selected runs Paint inverts for the same arguments: only those that reach into area.
    std::vector<TRect> SelectionBoxes(const TPoint& scroll, const TRect& area, double scale = 1.0) const;

    // The mouse, at a page point; client is the same point in the window. Each returns the page
    // rectangles whose look changed (hover styles).
    std::vector<TRect> MouseMove(const TPoint& page, const TPoint& client);
    std::vector<TRect> MouseDown(const TPoint& page, const TPoint& client);
    // A release over the link the press started on clicks it (Href "" when no link was clicked).
    HtmlLinkClick MouseUp(const TPoint& page, const TPoint& client, std::vector<TRect>& changed);
    std::vector<TRect> MouseLeave();
    // The href, as written, of the link at a page point ("" for none).
    AnsiString LinkAt(const TPoint& page) const;
    // The title ("title" attribute) of the innermost element under a page point that has one, "" for none.
    AnsiString TitleAt(const TPoint& page) const;
    // The shown links with an href, in reading order: the keyboard walks them.
    const std::vector<HtmlLinkBox>& Links() const;

    // Text selection, by whole words in reading order.
    void SelectBetween(const TPoint& from, const TPoint& to);
    void SelectAll();
    void ClearSelection();
    bool HasSelection() const;
    // The selected text in CP1251, lines ending in CR LF.
    AnsiString GetSelectedText() const;
    // The whole page's text, the same way.
    AnsiString GetText() const;

private:
    struct Native;
    std::unique_ptr<Native> FNative;
};
