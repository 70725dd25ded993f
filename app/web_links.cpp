/*
 * Sorts, checks, builds and opens the links of the card page. An address being navigated to goes
 * through ClassifyCardLink, which picks the kind by its scheme, applies the web or mail check and
 * decodes a rubric's name. OpenLinkOrWarn passes a target on to the shell and tells the user when
 * that fails. The link builders work in the other direction through PercentEncode, whose output
 * PercentDecode turns back into the same text. Nothing here keeps state between calls.
 */
#include "app/web_links.h"

#include "platform/classes/registry.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/thread.h"
#include "platform/rtl/format.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/shell.h"
#include "platform/rtl/sync.h"
#include "platform/web/html_text.h"

#include <string>

namespace
{

constexpr std::string_view kLinkNotOpened = "Не удалось открыть адрес \"%s\": для него нет программы."_cpv;
constexpr std::string_view kProgramKey = "\\Software\\Тальвир\\Ормилан2010"_cpv;

// Only text is lowered, and only its letters A to Z, so prefix must be given in lower case: a
// capital in it would never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] + 32) : text[i];
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool IsAsciiAlnum(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A host name: labels of letters, digits and hyphens between dots, an optional port.
bool IsHostName(std::string_view host)
{
    // Everything after the first colon counts as the port, so "a:80:90" gives the port "80:90" and
    // fails the digit test.
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        host = host.substr(0, colon);
    }
    if (host.empty() || host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos)
        return false;
    // "@" is not accepted here, so a web address with a user name before its host is refused.
    for (const char c : host)
        if (!IsAsciiAlnum(c) && c != '-' && c != '.')
            return false;
    return true;
}

// What may follow the host of an address: printable ASCII without blanks, quotes, angle brackets,
// backslashes and the other characters an address never carries unencoded.
bool IsAddressTail(std::string_view tail)
{
    for (const char c : tail) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

bool IsMailLocalPart(std::string_view local)
{
    if (local.empty() || local.front() == '.' || local.back() == '.')
        return false;
    for (const char c : local)
        if (!IsAsciiAlnum(c) && std::string_view("!#$%&'*+-/=?^_{}~.").find(c) == std::string_view::npos)
            return false;
    return true;
}

bool IsValidUtf8(std::string_view bytes)
{
    // DecodeUtf8 moves pos past what it read, which is why the loop has no step of its own. Empty
    // text counts as valid.
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        const char32_t c = DecodeUtf8(bytes, pos);
        // A real U+FFFD takes three bytes; a malformed sequence yields it for one byte.
        if (c == 0xFFFD && pos - start != 3)
            return false;
    }
    return true;
}

} // namespace

bool IsWellFormedWebAddress(std::string_view url)
{
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else
        return false;
    const std::string_view rest = url.substr(schemeLength);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    return IsHostName(host) && (hostEnd == std::string_view::npos || IsAddressTail(rest.substr(hostEnd)));
}

bool IsWellFormedMailAddress(std::string_view url)
{
    if (!StartsWithNoCase(url, "mailto:"))
        return false;
    const std::string_view rest = url.substr(7);
    // The query is cut off before "@" is looked for, so an "@" in a subject does not count as a
    // second one.
    const std::size_t queryStart = rest.find('?');
    const std::string_view address = rest.substr(0, queryStart);
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
        return false;
    // IsHostName would accept a port, which a mail domain cannot have, so a colon is ruled out
    // separately.
    const std::string_view domain = address.substr(at + 1);
    return IsMailLocalPart(address.substr(0, at)) && domain.find(':') == std::string_view::npos &&
           IsHostName(domain) && (queryStart == std::string_view::npos || IsAddressTail(rest.substr(queryStart)));
}

AnsiString PercentDecode(std::string_view text)
{
    const AnsiString bytes = PercentDecodeBytes(text);
    // The test needs the decoded bytes, not the text. "%D0%90" gives D0 90, valid UTF-8, and
    // becomes the CP1251 byte C0; "%C0" gives a lone C0, which is not UTF-8 and is kept as that
    // same CP1251 letter.
    return IsValidUtf8(bytes) ? Utf8ToCp1251(bytes) : bytes;
}

AnsiString PercentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    AnsiString out;
    for (const char c : Cp1251ToUtf8(text)) {
        // Unsigned, because a negative char shifted right would index kHex below its start. Byte
        // D0 gives "%D0".
        const auto byte = static_cast<unsigned char>(c);
        if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

AnsiString RubricLinkAddress(std::string_view rubricName)
{
    return "rubric://" + PercentEncode(rubricName);
}

CardLink ClassifyCardLink(std::string_view url)
{
    // The scheme alone is matched first, so a malformed address ends as Refused; falling through
    // to the last return would make it Other, and the navigation would go ahead.
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"))
        return IsWellFormedWebAddress(url) ? CardLink{CardLinkKind::Web, AnsiString(url)}
                                           : CardLink{CardLinkKind::Refused, {}};
    if (StartsWithNoCase(url, "mailto:"))
        return IsWellFormedMailAddress(url) ? CardLink{CardLinkKind::Mail, AnsiString(url)}
                                            : CardLink{CardLinkKind::Refused, {}};
    if (StartsWithNoCase(url, "map://"))
        return {CardLinkKind::Map, {}};
    if (StartsWithNoCase(url, "rubric://")) {
        std::string_view name = url.substr(9);
        // The browser adds a root "/" to an address without a path; a name's own slashes are
        // encoded in the link, so only that one can end it.
        if (!name.empty() && name.back() == '/')
            name.remove_suffix(1);
        return {CardLinkKind::Rubric, PercentDecode(name)};
    }
    return {};
}

bool OpenWithShell(const AnsiString& target, std::function<void()> lateFailure)
{
    ShellLateFailure watcher;
    // Without a callback the watcher stays empty. Otherwise it holds its own copy of lateFailure,
    // since it can run after this call has returned, and queues it to the GUI thread.
    if (lateFailure)
        watcher = [lateFailure](int) { TThread::Queue(nullptr, TThreadMethod(lateFailure)); };
    const HINSTANCE result =
        ShellExecuteWatched(nullptr, "open", target.c_str(), "", "", SW_SHOWNORMAL, std::move(watcher));
    // ShellExecute reports success as a value above 32; smaller values are error codes.
    return IdFromHandle(result) > 32;
}

// The warning owns copies of both texts because it may be shown long after target and caption are
// gone. It is called directly on an immediate failure and through OpenWithShell on a late one.
void OpenLinkOrWarn(const AnsiString& target, std::string_view caption)
{
    // The address is said as the user reads it, not in its encoded form.
    auto warn = [shown = PercentDecode(target), title = AnsiString(caption)] {
        Application()->MessageBox(Format(kLinkNotOpened, {shown}), title, MB_OK | MB_ICONWARNING);
    };
    if (!OpenWithShell(target, warn))
        warn();
}

AnsiString WebMapHost()
{
    TRegistry registry(KEY_READ);
    // The key must be open before the value is looked up. A missing key, a missing value and an
    // empty value all lead to the default host.
    if (registry.OpenKeyReadOnly(AnsiString(kProgramKey)) && registry.ValueExists("WebMapHost")) {
        AnsiString host = registry.ReadString("WebMapHost");
        if (!host.empty())
            return host;
    }
    return AnsiString(kDefaultWebMapHost);
}

AnsiString WebMapAddress(std::string_view host, std::string_view addressText)
{
    AnsiString address(host);
    // Adds a slash only where the host lacks one, so "host" and "host/" give the same address; an
    // empty host gets none.
    if (!address.empty() && address.back() != '/')
        address += '/';
    return address + "showmap.php?address=" + PercentEncode(addressText);
}

namespace
{

// A mail address's fields are percent-encoded: a mail composer takes blanks and Cyrillic only
// encoded, and cuts or garbles a subject that carries them raw.
AnsiString MailLink(std::string_view subject)
{
    return "mailto:" + AnsiString(kPublisherMailAddress) + "?subject=" + PercentEncode(subject);
}

} // namespace

AnsiString NewOrganisationMailLink()
{
    return MailLink("Kestor - внесение записи в БД"_cpv);
}

AnsiString FeedbackMailLink()
{
    // In the encoded subject the blanks become "%20", the hyphen stays, and the first Cyrillic
    // letter becomes "%D0%BE".
    return MailLink("Kestor - обратная связь"_cpv);
}
