#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>

class TStrings;
class TWebBrowser;

// Colours of the card page, 0x00BBGGRR.
inline constexpr TColor kCardRubricColor = 0x008000;
inline constexpr TColor kCardAddressColor = 0x800000;
inline constexpr TColor kCardLinkColor = 0xFF0000;
inline constexpr TColor kCardRedColor = 0x0000FF;
// Addresses under the mouse and the district line are drawn a little lighter.
inline constexpr float kCardHoverFactor = 1.2f;

// "#RRGGBB" of the colour (a system colour by its current value), each byte multiplied by factor,
// rounded halves to even and kept within 0..255.
void ColorToHtml(TColor color, AnsiString& text, float factor = 1.0f);

// What building a card tells its window besides the page.
struct OrgCardInfo
{
    AnsiString AddressText; // the address line, for the web map
    AnsiString MapInfoText; // the text under the map area
};

// The card page of a shown row of the found list, generated from the loaded region's records.
// rubricNames receives the organisation's rubrics in the page's order. A row outside the found
// set raises the data store's error and leaves html unfinished.
void BuildOrgCardHtml(Integer row, AnsiString& html, TStrings& rubricNames, OrgCardInfo& info);

// The web map pane's own page: the address line and a link to mapAddress, the outside map page,
// which the card opens in the system's browser.
AnsiString BuildWebMapHtml(const AnsiString& addressText, const AnsiString& mapAddress);

// How long WriteHtmlToBrowser waits for the browser's document.
inline constexpr DWORD kDocumentWaitMs = 5000;

// Puts text into the browser's document (write, then close). When the browser has no document it
// is sent to "about:blank" first and waited for, processing messages, at most kDocumentWaitMs on
// the tick clock. Answers false when no document came: nothing was written.
bool WriteHtmlToBrowser(const AnsiString& text, TWebBrowser* browser);
