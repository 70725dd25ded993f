/*
 * Builds one fixed card page as a string for tests that need realistic input without the program
 * that generates it. The text is put together in page order: head and styles with the opening of
 * the outer table, then the optional logo, then the card's content up to the closing tags. Nothing
 * is kept between calls, so two calls with the same argument give equal pages. The function is
 * inline so that several test sources can include this header without clashing definitions at link
 * time.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

// An organisation card as the program generates it (CP1251): its style sheet, the name, the
// address as a map link, district and metro lines, a group, and two rubrics as search links,
// each with a table of phones, a fax, mail and web links and coloured text lines. logoSrc, when
// given, adds a logo picture above the name.
inline AnsiString SampleCardPage(const AnsiString& logoSrc = {})
{
    // The compiler joins the adjacent literals before it applies a suffix, so the one _cp at the
    // end covers the whole run, the Cyrillic title included. The meta tag declares windows-1251,
    // so the bytes must stay in that encoding: change one without the other and a browser decodes
    // the Russian text wrongly.
    AnsiString page =
        "<html>\r\n<head>\r\n\t<title>Карточка организации</title>\r\n"
        "\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n\t<style>\r\n"
        "\t\tbody, td\t{font-family: Arial; font-size: 9pt; margin: 4px; background-color: #FFFF9B; }\r\n"
        "\t\t.rubric_head \t{font-weight: bold; }\r\n"
        "\t\t.rubric\t\t{  }\r\n"
        "\t\tp\t\t{margin: 0px; }\r\n"
        "\t\ttable\t\t{margin-top: 0px; }\r\n"
        "\t\th3, .rubric\t\t{margin-top: 6px; margin-bottom: 1px; font-weight: bold; font-size: 9pt; color: "
        "#008000}\r\n"
        "\t\tul\t\t{list-style: none; margin-left: 12px; margin-top: 0px; margin-bottom: 0; }\r\n"
        "\t\timg\t\t{border: none; }\r\n"
        "\t\t.name\t\t{font-weight: bold; color: #000000; }\r\n"
        "\t\t.address\t{margin-top: 2px; color: #000080; text-decoration: none; }\r\n"
        "\t\t.address:hover\t{color: #00009A; text-decoration: underline; }\r\n"
        "\t\t.district\t{font-weight: normal; color: #00009A;}\r\n"
        "\t\t.type  \t\t{ }\r\n"
        "\t\t.phone\t\t{font-weight: bold; font-size: 10pt; color: #000000; text-decoration: none; }\r\n"
        "\t\t.phone:hover\t{font-weight: bold; font-size: 10pt; color: #000000; }\r\n"
        "\t\t.comment\t{ }\r\n"
        "\t\t.add_line\t{font-weight: bold; }\r\n"
        "\t\t.link\t\t{color: #0000FF; }\r\n"
        "\t\t.black\t{}\r\n"
        "\t\t.blue\t{color: #0000FF; }\r\n"
        "\t\t.green\t{color: #008000; }\r\n"
        "\t\t.red\t{color: #FF0000; }\r\n"
        "\t</style>\r\n</head>\r\n<body>\r\n"
        "<table border =\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">\r\n"_cp;
    // With the default empty logoSrc the whole paragraph is left out, not just the address. The
    // value goes into the quoted src attribute unescaped, so it must hold no double quote.
    if (!logoSrc.empty())
        page += "<p><img src=\"" + logoSrc + "\"></p>\r\n";
    // Each rubric is a heading followed by its own table of three columns: kind, value and remark.
    // Rows that need fewer cells keep the grid with colspan: mail and web links take 1 + 2
    // columns, coloured lines all 3, and the fax row has an empty third cell. The rubric links
    // hold raw Cyrillic and spaces, so whoever follows them has to deal with escaping.
    page += "<p class=\"name\">Аптека «Здоровье»</p>\r\n"
            "<p class=\"address\"><a class=\"address\" title=\"Показать на карте\" href=\"map://1303\">"
            "Невский проспект, 28</a></p>"
            "<p class=\"district\">&nbsp;&nbsp;&nbsp;Центральный район</p>"
            "<p class=\"district\">&nbsp;&nbsp;&nbsp;Гостиный двор</p>"
            "<p><span class=\"type\">Относится к группе</span>&nbsp;<span class=\"phone\">Аптечная сеть "
            "«Здоровье»"
            "</span></p>"
            "<h3><a class=\"rubric\" href=\"rubric://Аптеки и оптика\" title=\"Найти все организации в этой "
            "рбрике\">"
            "Аптеки и оптика</a></h3>\r\n"
            "<table border =\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">\r\n"
            "<tr><td class=\"type\" width=20%>телефон</td><td class=\"phone\" >(812) 312-45-67</td>"
            "<td width=* class=\"comment\">справочная</td></tr>\r\n"
            "<tr><td class=\"type\" width=20%>факс</td><td class=\"phone\" >(812) 312-45-68</td>"
            "<td width=* class=\"comment\"></td></tr>\r\n"
            "<tr><td class=\"type\" width=20%>e-mail</td><td colspan=2><a class=\"link\" "
            "href=\"mailto:info@zdorovie.example\">info@zdorovie.example</a></td></tr>\r\n"
            "<tr><td class=\"type\" width=20%>веб-сайт</td><td colspan=2><a class=\"link\" "
            "href=\"http://www.zdorovie.example\">www.zdorovie.example</a></td></tr>\r\n"
            "<tr><td colspan=3 class=\"add_line green\">Круглосуточно, без выходных</td></tr>\r\n"
            "<tr><td colspan=3 class=\"add_line red\">Скидка пенсионерам 5%</td></tr>\r\n"
            "</table>\r\n"
            "<h3><a class=\"rubric\" href=\"rubric://Медицинская техника\" title=\"Найти все организации в "
            "этой рбрике\">"
            "Медицинская техника</a></h3>\r\n"
            "<table border =\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">\r\n"
            "<tr><td class=\"type\" width=20%>моб. телефон</td><td class=\"phone\" >8-921-555-01-02</td>"
            "<td width=* class=\"comment\">отдел продаж</td></tr>\r\n"
            "<tr><td colspan=3 class=\"add_line blue\">Доставка по городу</td></tr>\r\n"
            "</table>\r\n"
            "</body>\r\n</html>"_cp;
    return page;
}
