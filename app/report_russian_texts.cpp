/*
 * Looks up a Russian text by its number in a table fixed at compile time. The report printing code
 * installs the lookup as the report locale's OnLocalize handler before it loads a template file,
 * so the engine's numbers arrive here as they are. The search is binary and relies on the table's
 * order, which the compiler checks; a new text must go in at its number's place.
 */
#include "app/report_russian_texts.h"

#include "platform/rtl/cp1251.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace
{
struct NumberedText
{
    Integer Id;
    std::string_view Text;
};

// In the order of the numbers, for the search below.
constexpr NumberedText kTexts[] = {
    {53000, "Поиск текста"_cpv},
    {53001, "&Искать:"_cpv},
    {53002, "&Учитывать регистр"_cpv},
    {53003, "Откуда"_cpv},
    {53004, "С &первой страницы"_cpv},
    {53005, "С &текущей страницы"_cpv},
    {53006, "Параметры"_cpv},
    {53020, "По ширине страницы"_cpv},
    {53021, "Страница целиком"_cpv},
    {53022, "Две страницы"_cpv},
    {53023, "Закрыть просмотр"_cpv},
    {53024, "Масштаб"_cpv},
    {53025, "Открыть отчёт"_cpv},
    {53026, "Сохранить отчёт"_cpv},
    {53027, "Напечатать отчёт"_cpv},
    {53028, "Найти текст"_cpv},
    {53029, "Изменить страницу..."_cpv},
    {53030, "Добавить страницу"_cpv},
    {53031, "Удалить страницу"_cpv},
    {53032, "Справка"_cpv},
    {53040, "Печать"_cpv},
    {53041, "Принтер"_cpv},
    {53042, "Свойства"_cpv},
    {53043, "Копии"_cpv},
    {53044, "Страницы"_cpv},
    {53045, "&Все"_cpv},
    {53046, "&Текущая"_cpv},
    {53047, "&Номера:"_cpv},
    {53048, "Номера страниц и диапазоны через запятую, например: 1,3,5-12"_cpv},
    {53049, "&Имя:"_cpv},
    {53050, "Число &копий:"_cpv},
    {53051, "&Разобрать по копиям"_cpv},
    {53052, "&Печатать"_cpv},
    {53053, "Все страницы"_cpv},
    {53054, "Нечётные страницы"_cpv},
    {53055, "Чётные страницы"_cpv},
    {55000, "ОК"_cpv},
    {55001, "Отмена"_cpv},
    {55004, "Страница"_cpv},
    {55005, "Удалить текущую страницу из отчёта?"_cpv},
    {55006, "Удаление страницы"_cpv},
    {55007, "Виртуальный принтер"_cpv},
    {55199, "из"_cpv},
    {55200, "Ошибка при построении отчёта"_cpv},
    {55201, "Отчёт:"_cpv},
    {55202, "Объект:"_cpv},
    {55203, "Подготовка отчёта"_cpv},
    {55204, "Первый проход:"_cpv},
    {55205, "Обработка страницы:"_cpv},
    {55206, "Ошибка"_cpv},
    {55207, "Просмотр"_cpv},
    {55208, "Печать страницы:"_cpv},
    {55209, "Без названия"_cpv},
    {55211, "Отчёт"_cpv},
    {55345, "Шаблон отчёта повреждён или записан в неизвестном формате."_cpv},
    {55439, "Неизвестное имя"_cpv},
};
// An entry out of order stops the build here; otherwise the search could miss texts that are in
// the table. Two entries with the same number still pass, and the search would then return the
// first of them.
static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const NumberedText& a, const NumberedText& b) { return a.Id < b.Id; }));
} // namespace

AnsiString RussianReportText(Integer id)
{
    // Finds the first entry whose number is not below id, which need not be id itself: 53007 lands
    // on 53020, and 55440 runs past the last entry.
    const auto* found = std::lower_bound(std::begin(kTexts), std::end(kTexts), id,
                                         [](const NumberedText& text, Integer wanted) { return text.Id < wanted; });
    // The end is tested first, as there is no entry there to read. Comparing the numbers then
    // turns a gap such as 53007 into an empty result instead of its neighbour's text.
    if (found == std::end(kTexts) || found->Id != id)
        return {};
    return AnsiString(found->Text);
}
