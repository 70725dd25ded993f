#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/classes/classes_errors.h"
#include "platform/forms/db_errors.h"  // EDSError, the errors of data sources
#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

#include <string_view>

// Resource ids of the engine's texts in the program's string table.
inline constexpr Integer kResPagesHint = 53048;
inline constexpr Integer kResOK = 55000;
inline constexpr Integer kResCancel = 55001;
inline constexpr Integer kResVirtualPrinter = 55007;
inline constexpr Integer kResFirstBandName = 55077;
inline constexpr Integer kResFirstBooleanFormat = 55170;
inline constexpr Integer kResFirstDateFormat = 55175;
inline constexpr Integer kResFirstTimeFormat = 55179;
inline constexpr Integer kResCalcError = 55200;
inline constexpr Integer kResReportLabel = 55201;
inline constexpr Integer kResObjectLabel = 55202;
inline constexpr Integer kResProcessingPage = 55205;
inline constexpr Integer kResErrorCaption = 55206;
inline constexpr Integer kResUntitled = 55209;
inline constexpr Integer kResCheckBoxHint = 55224;
inline constexpr Integer kResDefaultCharset = 55337;
inline constexpr Integer kResUnsupportedFormat = 55345;
inline constexpr Integer kResUndefinedSymbol = 55439;

// A resource string through the localisation callback, else from the string table; an id the
// table lacks gives "".
AnsiString LoadReportString(Integer id);

// Texts that are not resources.
inline constexpr std::string_view SNonPluggedComponents = "В отчёте есть компоненты, которых нет в программе:\r"_cpv;
inline constexpr std::string_view SIncludeComponents = "Без них отчёт не может быть напечатан."_cpv;
inline constexpr std::string_view SUnbalancedParentheses = "Непарные скобки в выражении"_cpv;
inline constexpr std::string_view SUnterminatedBracket = "В выражении не хватает «]»"_cpv;
inline constexpr std::string_view SUnterminatedString = "В выражении не закрыта кавычка"_cpv;
inline constexpr std::string_view SEmptyOperand = "Знак операции без операнда в выражении"_cpv;
inline constexpr std::string_view SUnableToOpenDataset = "Не удалось открыть источник данных "_cpv;
inline constexpr std::string_view SMissingComponent = "Не найден компонент "_cpv;
inline constexpr std::string_view SCompressedReport = "Сжатые готовые отчёты не поддерживаются"_cpv;
inline constexpr std::string_view SBandDoesNotFit = "Полоса «%s» не помещается на пустой странице"_cpv;
inline constexpr std::string_view SObjectDoesNotFit = "Объект «%s» полосы «%s» не растягивается и не помещается на странице"_cpv;
inline constexpr std::string_view SRecursiveSubReport = "Страница «%s» печатает саму себя как вложенный отчёт"_cpv;
inline constexpr std::string_view SEndlessBand = "Полоса «%s» повторяется без конца"_cpv;
inline constexpr std::string_view SChildBandCycle = "Полоса «%s» оказывается собственной дочерней полосой"_cpv;

// Errors of the expression parser, and of the script when it runs.
// Errors of the expression parser (and of scripts as they run) are EParserError of the object model.
// Template and build errors that the report shows in a message box.
class EReportError : public Exception { public: using Exception::Exception; };
