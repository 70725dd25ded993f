/*
 * Builds a complete HTML page in a string for one organisation of the found list, or for the web
 * map pane, and writes such text into a browser control. BuildOrgCardHtml reads the record, then
 * the helpers append to the same string in page order: style sheet, name, address, place lines and
 * a table for each rubric. The communication list holds a current selection that these steps
 * share: the organisation must be selected before its rubric names are read, and a rubric before
 * its rows are counted. ColorToHtml supplies the colours of both pages.
 */
#include "app/org_card_html.h"

#include "app/web_links.h"
#include "directory/comm_list.h"
#include "directory/img_cache.h"
#include "directory/integer_list.h"
#include "directory/lookup_lists.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/forms/application.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "platform/web/html_document.h"
#include "platform/web/html_text.h"
#include "platform/web/web_browser.h"

#include <algorithm>

namespace
{

// Only opens a table; whoever appends it must append the closing tag too.
constexpr std::string_view kTableStart =
    "<table border =\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">\r\n";
// Opens a row and its first cell; the caller closes both.
constexpr std::string_view kTypeCell = "<tr><td class=\"type\" width=20%>";
// A coloured text line shows its comment from the third character, at most this many.
constexpr std::size_t kColorLineTextChars = 264;

// Goes through a temporary because ColorToHtml replaces its output string instead of appending to
// it.
void AppendColor(AnsiString& html, TColor color, float factor = 1.0f)
{
    AnsiString text;
    ColorToHtml(color, text, factor);
    html += text;
}

void AppendEscaped(AnsiString& html, std::string_view text)
{
    html += EscapeHtml(text);
}

// Asks three sources in turn and stops at the first that knows the organisation; a list that does
// not exist is skipped.
bool IsHighlighted(const TOrgRecord& org)
{
    if (ImgCache() != nullptr) {
        TPayedRecord picture;
        ImgCache()->GetIndexRecord(org.Code(), picture);
        // The lookup returns no result that is used here, so a hit is recognised by the equal
        // code. The test against 0 keeps an organisation without a code from matching a record
        // whose code is 0 as well.
        if (picture.Code() == org.Code() && org.Code() != 0)
            return true;
    }
    if (InfoPageCodes() != nullptr && InfoPageCodes()->Contains(org.Code()))
        return true;
    return CommList() != nullptr && CommList()->HasMarkRecord(org.FirstComm());
}

// The highlight changes nothing but the background of body and table cells. The class names
// defined here are the ones the other helpers put into their tags, so rename them in both places.
void AppendStyleSheet(AnsiString& html, bool highlighted)
{
    html += "<html>\r\n<head>\r\n\t<title>Карточка организации</title>\r\n"
            "\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
            "\t<style>\r\n"
            "\t\tbody, td\t{font-family: Arial; font-size: 9pt; margin: 4px; background-color: "_cp;
    AppendColor(html, highlighted ? TColor(CardHighlightColor) : clInfoBk);
    html += "; }\r\n"
            "\t\t.rubric_head \t{font-weight: bold; }\r\n"
            "\t\t.rubric\t\t{  }\r\n"
            "\t\tp\t\t{margin: 0px; }\r\n"
            "\t\ttable\t\t{margin-top: 0px; }\r\n"
            "\t\th3, .rubric\t\t{margin-top: 6px; margin-bottom: 1px; font-weight: bold; font-size: 9pt; color: ";
    AppendColor(html, kCardRubricColor);
    html += "}\r\n"
            "\t\tul\t\t{list-style: none; margin-left: 12px; margin-top: 0px; margin-bottom: 0; }\r\n"
            "\t\timg\t\t{border: none; }\r\n"
            "\t\t.name\t\t{font-weight: bold; color: ";
    AppendColor(html, clWindowText);
    html += "; }\r\n\t\t.address\t{margin-top: 2px; color: ";
    AppendColor(html, kCardAddressColor);
    html += "; text-decoration: none; }\r\n\t\t.address:hover\t{color: ";
    AppendColor(html, kCardAddressColor, kCardHoverFactor);
    html += "; text-decoration: underline; }\r\n\t\t.district\t{font-weight: normal; color: ";
    AppendColor(html, kCardAddressColor, kCardHoverFactor);
    html += ";}\r\n"
            "\t\t.type  \t\t{ }\r\n"
            "\t\t.phone\t\t{font-weight: bold; font-size: 10pt; color: ";
    AppendColor(html, clWindowText);
    html += "; text-decoration: none; }\r\n\t\t.phone:hover\t{font-weight: bold; font-size: 10pt; color: ";
    // The factor multiplies, so a black text colour stays black under the mouse; other colours get
    // lighter.
    AppendColor(html, clWindowText, kCardHoverFactor);
    html += "; }\r\n"
            "\t\t.comment\t{ }\r\n"
            "\t\t.add_line\t{font-weight: bold; }\r\n"
            "\t\t.link\t\t{color: ";
    AppendColor(html, kCardLinkColor);
    html += "; }\r\n\t\t.black\t{}\r\n\t\t.blue\t{color: ";
    AppendColor(html, kCardLinkColor);
    html += "; }\r\n\t\t.green\t{color: ";
    AppendColor(html, kCardRubricColor);
    html += "; }\r\n\t\t.red\t{color: ";
    AppendColor(html, kCardRedColor);
    html += "; }\r\n\t</style>\r\n</head>\r\n<body>\r\n";
    // This outer table stays open across the whole card; BuildOrgCardHtml closes it with its last
    // line.
    html += kTableStart;
}

void AppendAddress(AnsiString& html, const TOrgRecord& org, const AnsiString& address, OrgCardInfo& info)
{
    // A position counts as known only when MapX is above zero. The same flag picks the closing
    // tags at the end, so the link is closed exactly when it was opened.
    const bool hasPosition = org.MapX() > 0;
    if (hasPosition) {
        info.MapInfoText = "Нажмите на адрес организации для просмотра карты"_cp;
        html += "<p class=\"address\"><a class=\"address\" title=\"Показать на карте\" href=\"map://"_cp;
        html += std::to_string(org.Code());
        html += "\">";
    } else {
        // Both branches set the text, so an info object used for an earlier card keeps nothing of
        // it.
        info.MapInfoText = "нет данных о местоположении на карте"_cp;
        html += "<p class=\"address\">";
    }
    AppendEscaped(html, address);
    html += hasPosition ? "</a></p>" : "</p>";
}

void AppendDistrictLine(AnsiString& html, std::string_view name)
{
    html += "<p class=\"district\">&nbsp;&nbsp;&nbsp;";
    AppendEscaped(html, name);
    html += "</p>";
}

// District, metro station and group: a line each when the record names one that exists.
void AppendPlaceLines(AnsiString& html, const TOrgRecord& org)
{
    if (org.DistrictCode() > 0 && DistrictList() != nullptr) {
        TDistrictRecord district;
        if (DistrictList()->TryFindByCode(org.DistrictCode(), &district))
            AppendDistrictLine(html, district.Name());
    }
    if (org.MetroCode() > 0 && MetroStList() != nullptr) {
        TMetroStRecord station;
        if (MetroStList()->TryFindByCode(org.MetroCode(), &station))
            AppendDistrictLine(html, station.Name());
    }
    if (org.DepartmentCode() > 0 && DepartmentList() != nullptr) {
        TDepartmentRecord department;
        if (DepartmentList()->TryFindByCode(org.DepartmentCode(), &department)) {
            html += "<p><span class=\"type\">Относится к группе</span>&nbsp;<span class=\"phone\">"_cp;
            AppendEscaped(html, department.Name());
            html += "</span></p>";
        }
    }
}

// The class word of a coloured text line from its comment's first letter; other letters keep the
// word of the line before.
void UpdateColorWord(std::string_view comment, std::string_view& word)
{
    // An empty comment has no first letter to read and also keeps the earlier word.
    if (comment.empty())
        return;
    const char first = comment[0];
    // Compares single bytes of the code page, so only the small letter matches; a capital leaves
    // the word unchanged.
    if (first == "з"_cp[0])
        word = "green";
    else if (first == "к"_cp[0])
        word = "red";
    else if (first == "с"_cp[0])
        word = "blue";
    else if (first == "ч"_cp[0])
        word = "black";
}

// The number serves twice, as the link target behind the scheme and as the visible text. The
// second cell spans the two columns that phone rows use for number and comment.
void AppendLinkRow(AnsiString& html, const AnsiString& kindName, std::string_view scheme, std::string_view number)
{
    html += kTypeCell;
    html += kindName;
    html += "</td><td colspan=2><a class=\"link\" href=\"";
    html += scheme;
    AppendEscaped(html, number);
    html += "\">";
    AppendEscaped(html, number);
    html += "</a></td></tr>\r\n";
}

// The kind picks the row's form: 0 to 7 a phone, 8 mail, 9 a web page, 10 a coloured text line;
// another kind adds nothing. colorWord is read and updated, so rows must be passed in their list
// order.
void AppendCommRow(AnsiString& html, const TCommRecord& comm, const AnsiString& kindName, std::string_view& colorWord)
{
    const Integer kind = comm.Kind();
    if (kind >= 0 && kind <= 7) {
        if (PhoneLacksNumber(comm.Number()))
            return;
        html += kTypeCell;
        html += kindName;
        html += "</td><td class=\"phone\" >";
        AppendEscaped(html, comm.Number());
        html += "</td><td width=* class=\"comment\">";
        AppendEscaped(html, comm.Comment());
        html += "</td></tr>\r\n";
    } else if (kind == 8) {
        AppendLinkRow(html, kindName, "mailto:", comm.Number());
    } else if (kind == 9) {
        AppendLinkRow(html, kindName, "http://", comm.Number());
    } else if (kind == 10) {
        const std::string_view comment = comm.Comment();
        UpdateColorWord(comment, colorWord);
        html += "<tr><td colspan=3 class=\"add_line ";
        html += colorWord;
        html += "\">";
        // The size test is needed because substr raises an error when the start lies beyond the
        // end. A comment of 300 characters shows its 3rd to 266th. The cut comes before the
        // escaping, so it cannot split an escaped character.
        AppendEscaped(html, comment.size() > 2 ? comment.substr(2, kColorLineTextChars) : std::string_view());
        html += "</td></tr>\r\n";
    }
}

void AppendRubrics(AnsiString& html, const TStrings& rubricNames)
{
    TCommList& comms = *CommList();
    // Declared outside both loops, so a colour carries on from one rubric to the next; it is empty
    // until a line names one.
    std::string_view colorWord;
    TCommRecord comm;
    AnsiString kindName;
    for (Integer index = 0; index < rubricNames.Count(); ++index) {
        const AnsiString name = rubricNames.Strings(index);
        html += "<h3><a class=\"rubric\" href=\"";
        html += RubricLinkAddress(name);
        html += "\" title=\"Найти все организации в этой рубрике\">"_cp;
        AppendEscaped(html, name);
        html += "</a></h3>\r\n";
        // The position in rubricNames is the rubric's index in the list, so the names must keep
        // the order GetOrgRubricNames gave them. The count and the rows below refer to this
        // selection.
        comms.SelectRubric(index);
        html += kTableStart;
        for (Integer k = 0; k < comms.GetCommCount(); ++k) {
            comms.GetComm(k, comm);
            comms.GetKindName(k, kindName);
            AppendCommRow(html, comm, kindName, colorWord);
        }
        html += "</table>\r\n";
    }
}

} // namespace

// The lowest byte of the colour is red, so taking the bytes upwards gives the RRGGBB order. For
// example 0x800000 becomes #000080, and with factor 1.2 its 128 becomes 153.6, rounded to 154,
// which gives #00009A.
void ColorToHtml(TColor color, AnsiString& text, float factor)
{
    const COLORREF rgb = ColorToRGB(color);
    const Byte bytes[3] = {Byte(rgb & 0xFF), Byte(rgb >> 8 & 0xFF), Byte(rgb >> 16 & 0xFF)};
    static constexpr char kHex[] = "0123456789ABCDEF";
    text = "#";
    for (const Byte byte : bytes) {
        const float product = float(byte) * factor;
        // Without the upper limit 255 times 1.2 would give 306, whose upper part, 19, lies beyond
        // the 16 hex digits.
        const Int64 value = std::clamp<Int64>(Round(Extended(product)), 0, 255);
        text += kHex[value >> 4];
        text += kHex[value & 0xF];
    }
}

void BuildOrgCardHtml(Integer row, AnsiString& html, TStrings& rubricNames, OrgCardInfo& info)
{
    TOrgRecord org;
    OrgList()->GetOrg(row, org);
    const bool highlighted = IsHighlighted(org);
    // Selects the organisation for GetOrgRubricNames and AppendRubrics below, which are not told
    // its code.
    CommList()->SelectOrg(org.Code(), org.FirstComm());

    // The helpers only append, so the text of an earlier card must go first.
    html.clear();
    AppendStyleSheet(html, highlighted);
    html += "<p class=\"name\">";
    AppendEscaped(html, org.Name());
    html += "</p>\r\n";
    OrgList()->GetAddressText(row, info.AddressText);
    AppendAddress(html, org, info.AddressText, info);
    AppendPlaceLines(html, org);
    CommList()->GetOrgRubricNames(&rubricNames);
    AppendRubrics(html, rubricNames);
    html += "</table>\r\n</body>\r\n</html>";
}

AnsiString BuildWebMapHtml(const AnsiString& addressText, const AnsiString& mapAddress)
{
    AnsiString html = "<html>\r\n<head>\r\n\t<title>Карта в интернете</title>\r\n"_cp
                      "\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"_cp
                      "\t<style>\r\n\t\tbody\t{font-family: Arial; font-size: 9pt; margin: 12px; background-color: "_cp;
    AppendColor(html, clWindow);
    html += "; color: ";
    AppendColor(html, clWindowText);
    html += "; }\r\n\t\t.address\t{font-weight: bold; color: ";
    AppendColor(html, kCardAddressColor);
    html += "; }\r\n\t\tp\t\t{margin: 0px 0px 8px 0px; }\r\n\t\ta\t\t{color: ";
    AppendColor(html, kCardLinkColor);
    html += "; }\r\n\t</style>\r\n</head>\r\n<body>\r\n<p class=\"address\">";
    AppendEscaped(html, addressText);
    html += "</p>\r\n<p>Карта этого адреса находится в интернете и открывается в браузере.</p>\r\n"_cp
            "<p><a href=\""_cp;
    // Escaped inside the attribute as well, since a map address may contain characters such as an
    // ampersand.
    AppendEscaped(html, mapAddress);
    html += "\">Открыть карту в браузере</a></p>\r\n</body>\r\n</html>\r\n"_cp;
    return html;
}

bool WriteHtmlToBrowser(const AnsiString& text, TWebBrowser* browser)
{
    if (browser->GetDocument() == nullptr) {
        browser->Navigate("about:blank");
        const DWORD start = GetTickCount();
        while (browser->GetDocument() == nullptr) {
            // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
            // 0x100 it gives 512 ms.
            if (GetTickCount() - start >= kDocumentWaitMs)
                return false;
            // The browser needs this thread's messages to create its document, so a plain wait
            // would only run into the time limit. Other handlers of the program can run during
            // this call.
            Application()->ProcessMessages();
            Sleep(10);
        }
    }
    THTMLDocument* document = browser->GetDocument();
    // The document's write method takes an array of variants, so the text goes in as the single
    // element of an array from 0 to 0.
    Variant lines = VarArrayCreate({0, 0}, varVariant);
    VarArrayPut(lines, Variant(text), 0);
    document->write(lines);
    // Ends the output, so the page is complete and a later write starts a new document instead of
    // adding to this one.
    document->close();
    browser->Repaint();
    return true;
}
