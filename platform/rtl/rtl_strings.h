/*
 * Holds the message texts as compile-time constants, so they are ready before any start-up code
 * runs, and inline gives all including sources one shared definition. A text with %s or %d is a
 * pattern that has to go through formatting with a value of that kind; one without is complete as
 * it stands. Adding, removing or changing a placeholder therefore means changing the code that
 * fills it.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// The runtime's own message texts, in the program's language: any of them can end up in a
// message box. %s and %d are filled in order.
inline constexpr std::string_view SReadError = "Ошибка чтения: данные неполны или повреждены"_cpv;
inline constexpr std::string_view SWriteError = "Ошибка записи данных"_cpv;
// The number is the rejected one: index 7 gives "Индекс списка вне допустимых пределов (7)".
inline constexpr std::string_view SListIndexError = "Индекс списка вне допустимых пределов (%d)"_cpv;
inline constexpr std::string_view SListCapacityError = "Ёмкость списка вне допустимых пределов (%d)"_cpv;
inline constexpr std::string_view SListCountError = "Число элементов списка вне допустимых пределов (%d)"_cpv;
inline constexpr std::string_view SDuplicateString = "Список строк не допускает повторов"_cpv;
inline constexpr std::string_view SSortedListError = "Операция недопустима для упорядоченного списка"_cpv;
// The quotation marks belong to the text, so the value is passed bare: "12x" gives "«12x» не
// является целым числом".
inline constexpr std::string_view SInvalidInteger = "«%s» не является целым числом"_cpv;
inline constexpr std::string_view SInvalidFloat = "«%s» не является числом"_cpv;
inline constexpr std::string_view SInvalidDate = "«%s» не является датой"_cpv;
inline constexpr std::string_view SInvalidTime = "«%s» не является временем"_cpv;
inline constexpr std::string_view SInvalidDateTime = "«%s» не является датой и временем"_cpv;
inline constexpr std::string_view SDateEncodeError = "Недопустимая дата"_cpv;
inline constexpr std::string_view STimeEncodeError = "Недопустимое время"_cpv;
inline constexpr std::string_view SInvalidFormat = "Формат «%s» неверен или не подходит к значению"_cpv;
inline constexpr std::string_view SArgumentMissing = "Нет значения для формата «%s»"_cpv;
inline constexpr std::string_view SFCreateError = "Не удалось создать файл «%s»"_cpv;
inline constexpr std::string_view SFOpenError = "Не удалось открыть файл «%s»"_cpv;
inline constexpr std::string_view SFWriteError = "Не удалось записать файл «%s»"_cpv;
// This text and the next have no placeholder, so unlike the three before them they cannot name the
// file or folder concerned.
inline constexpr std::string_view SNotARegularFile = "Это не обычный файл"_cpv;
inline constexpr std::string_view SCannotCreateDir = "Не удалось создать папку"_cpv;
inline constexpr std::string_view SInvalidSeekOrigin = "Неверная точка отсчёта позиции в потоке (%d)"_cpv;
inline constexpr std::string_view SInvalidVarCast = "Недопустимое преобразование типа значения"_cpv;
inline constexpr std::string_view SInvalidVarOp = "Недопустимая операция над значением"_cpv;
inline constexpr std::string_view SVarArrayBounds = "Индекс массива значений вне допустимых пределов"_cpv;
inline constexpr std::string_view SVarArrayCreate = "Не удалось создать массив значений"_cpv;
inline constexpr std::string_view SVarNotArray = "Значение не является массивом"_cpv;
inline constexpr std::string_view SIntOverflow = "Целочисленное переполнение"_cpv;
inline constexpr std::string_view SInvalidOp = "Недопустимая операция над дробными числами"_cpv;
// Speaks of fractional numbers expressly, while SDivByZero below is worded without them; the two
// are not interchangeable to the reader of the message.
inline constexpr std::string_view SZeroDivide = "Деление дробного числа на ноль"_cpv;
inline constexpr std::string_view SOverflow = "Переполнение при вычислении с дробными числами"_cpv;
inline constexpr std::string_view SDivByZero = "Деление на ноль"_cpv;
// OsErrorText uses the same words for ENOMEM, but from its own literal, so a change here does not
// reach it.
inline constexpr std::string_view SOutOfMemory = "Недостаточно памяти"_cpv;
inline constexpr std::string_view SInvalidPointer = "Недопустимая операция с указателем"_cpv;
inline constexpr std::string_view SAbstractError = "Вызван нереализованный метод"_cpv;
inline constexpr std::string_view SAssertionFailed = "Нарушено внутреннее условие программы"_cpv;
