/*
 * Builds the control's own notice pages as single HTML strings. Both page functions pass CP1251
 * texts to NoticePage, which converts them to UTF-8 and then escapes them, so that markup
 * characters in an address or a reason show as plain text.
 */
#include "platform/web/web_pages.h"

#include "platform/rtl/cp1251.h"
#include "platform/web/html_text.h"
#include "platform/web/web_strings.h"

namespace {
// One look for both pages: a grey heading rule, the explanation, and the address in small type.
std::string NoticePage(std::string_view title, std::string_view text, const AnsiString& address)
{
    // Escaped once and used twice, in the title element and in the h3.
    const std::string heading = EscapeHtml(Cp1251ToUtf8(title));
    return "<html><head><meta charset=\"utf-8\"><title>" + heading +
           "</title><style>"
           "body { font-family: Arial; font-size: 10pt; margin: 16px; background-color: #FFFFFF; }"
           "h3 { color: #404040; border-bottom: 1px solid #A0A0A0; padding-bottom: 4px; }"
           ".address { color: #606060; font-size: 8pt; margin-top: 12px; }"
           "</style></head><body><h3>" +
           heading + "</h3><p>" + EscapeHtml(Cp1251ToUtf8(text)) + "</p><p class=\"address\">" +
           EscapeHtml(Cp1251ToUtf8(SAddressLabel)) + EscapeHtml(Cp1251ToUtf8(address)) + "</p></body></html>";
}
} // namespace

std::string OutsidePage(const AnsiString& address)
{
    return NoticePage(SOutsidePageTitle, SOutsidePageText, address);
}

std::string ErrorPage(const AnsiString& address, const AnsiString& reason)
{
    // The reason stands where OutsidePage puts its fixed explanation.
    return NoticePage(SErrorPageTitle, reason, address);
}
