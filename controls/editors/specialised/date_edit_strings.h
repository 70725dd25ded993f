/*
 * Supplies the messages, calendar button captions and registration texts as inline constants
 * shared by every including file; the Russian ones go through the _cpv literal, and the two kind
 * texts join a name and a description with a bar.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// Texts of the time, calendar and date editors.

inline constexpr std::string_view STimeEditConvertError = "Не удалось прочитать время"_cpv;
inline constexpr std::string_view SDateEditConvertError = "Не удалось прочитать дату"_cpv;
inline constexpr std::string_view SDateEditInvalidDate = "Недопустимая дата"_cpv;
inline constexpr std::string_view kTimeEditKindText = "TimeEdit|Represents an editor displaying time values";
inline constexpr std::string_view kDateEditKindText = "DateEdit|Represents an edit control with a dropdown calendar";
inline constexpr std::string_view SCalendarButtonToday = "Today";
inline constexpr std::string_view SCalendarButtonNow = "Now";
inline constexpr std::string_view SCalendarButtonClear = "Clear";
inline constexpr std::string_view SCalendarButtonOk = "OK";
