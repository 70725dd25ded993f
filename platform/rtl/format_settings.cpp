/*
 * Builds the Russian formatting conventions and holds the one mutable copy that formatting code
 * shares; changes made through the returned reference are seen by later callers.
 */
#include "platform/rtl/format_settings.h"

TFormatSettings TFormatSettings::Russian()
{
    // Fields not assigned below keep their in-class defaults, such as ',' for decimals.
    TFormatSettings s;
    s.CurrencyString = "р."_cp;
    s.ShortDateFormat = "dd.MM.yyyy";
    s.LongDateFormat = "d MMMM yyyy 'г.'"_cp;
    s.ShortTimeFormat = "H:mm";
    s.LongTimeFormat = "H:mm:ss";
    s.ShortMonthNames = {"янв"_cp, "фев"_cp, "мар"_cp, "апр"_cp, "май"_cp, "июн"_cp,
                         "июл"_cp, "авг"_cp, "сен"_cp, "окт"_cp, "ноя"_cp, "дек"_cp};
    s.LongMonthNames = {"Январь"_cp, "Февраль"_cp, "Март"_cp,     "Апрель"_cp,  "Май"_cp,    "Июнь"_cp,
                        "Июль"_cp,   "Август"_cp,  "Сентябрь"_cp, "Октябрь"_cp, "Ноябрь"_cp, "Декабрь"_cp};
    s.ShortDayNames = {"Вс"_cp, "Пн"_cp, "Вт"_cp, "Ср"_cp, "Чт"_cp, "Пт"_cp, "Сб"_cp};
    s.LongDayNames = {"воскресенье"_cp, "понедельник"_cp, "вторник"_cp, "среда"_cp,
                      "четверг"_cp,     "пятница"_cp,     "суббота"_cp};
    return s;
}

TFormatSettings& FormatSettings()
{
    // Built on the first call, so it is ready whenever it is asked for.
    static TFormatSettings settings = TFormatSettings::Russian();
    return settings;
}
