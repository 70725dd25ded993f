#pragma once

#include "platform/rtl/ansi_string.h"

#include <functional>
#include <string_view>

// What a link of the card page asks for. Only the scheme at the start of the address counts, so
// text of the record that merely contains "mailto:" or "http://" opens nothing.
enum class CardLinkKind
{
    Other,  // not the card's own: the navigation goes ahead ("about:blank")
    Web,    // a well-formed "http://" or "https://" address: opened in the system's browser
    Mail,   // a well-formed "mailto:" address: opened in the mail program
    Map,    // "map://": the card map again
    Rubric, // "rubric://": search the rubric
    Refused // one of the card's schemes, but malformed: nothing is opened
};

struct CardLink
{
    CardLinkKind Kind = CardLinkKind::Other;
    AnsiString Target; // the address to open, or the rubric's name (CP1251)
};

// Sorts the address of a navigation of the card browser.
CardLink ClassifyCardLink(std::string_view url);

// Percent-decodes text fully; the bytes are taken as UTF-8 when they form it, else as CP1251.
// A "%" without two hexadecimal digits after it stays as it is.
AnsiString PercentDecode(std::string_view text);
// Percent-encodes the UTF-8 of a CP1251 text, keeping only letters, digits and "-._~".
AnsiString PercentEncode(std::string_view text);

// The link of a rubric heading on the card: the name percent-encoded, so that blanks, quotes and
// slashes in a name come back to ClassifyCardLink as the same name.
AnsiString RubricLinkAddress(std::string_view rubricName);

bool IsWellFormedWebAddress(std::string_view url);
bool IsWellFormedMailAddress(std::string_view url);

// Opens an address or a file with the desktop's handler (the shell's "open" verb). Answers false
// when no handler could be started or it refused the target at once. A handler that fails only
// later (after the two seconds the call waits) runs lateFailure on the GUI thread then.
bool OpenWithShell(const AnsiString& target, std::function<void()> lateFailure = {});
// The same, and when no handler could be started, or it fails later, a warning under the given
// caption says so.
void OpenLinkOrWarn(const AnsiString& target, std::string_view caption);

// The outside web map page of an address line: the host, "showmap.php?address=" and the address
// percent-encoded. The host is the settings store's value "WebMapHost" under the program's key,
// else kDefaultWebMapHost.
inline constexpr std::string_view kDefaultWebMapHost = "http://www.kestor.ru/";
AnsiString WebMapHost();
AnsiString WebMapAddress(std::string_view host, std::string_view addressText);

// The publisher's mail links of the "Справка" tab.
inline constexpr std::string_view kPublisherMailAddress = "info@kestor.ru";
AnsiString NewOrganisationMailLink();
AnsiString FeedbackMailLink();
