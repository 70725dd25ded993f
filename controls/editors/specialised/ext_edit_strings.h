/*
 * Supplies style names, error messages, menu captions and registration texts as inline constants
 * shared by every including file; the Russian ones go through the _cpv literal, the English ones
 * are plain, and the kind texts put a name before the bar and a description after it.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// Texts of the extended editors (colour combo box, rich edit) and of the splitter styles that
// share their drawing routines.

inline constexpr std::string_view SSplitterStyleXPTaskBar = "XPTaskBar";
inline constexpr std::string_view SSplitterStyleSimple = "Simple";
inline constexpr std::string_view SColorComboBoxDefaultDescription = "Color not selected";
inline constexpr std::string_view SRichEditLibraryError = "Cannot load a RichEdit library";
inline constexpr std::string_view SRichEditLineInsertionError = "Не удалось вставить строку в текст"_cpv;
inline constexpr std::string_view SRichEditLoadFail = "Не удалось прочитать текст"_cpv;
inline constexpr std::string_view SRichEditSaveFail = "Не удалось записать текст"_cpv;
inline constexpr std::string_view kRichEditKindText = "RichEdit|RichEdit control";
// The ampersand marks the next letter as the item's accelerator. The letters О, П, В, К, а, У and
// ы all differ, so each key picks one item; a new or reworded caption needs a letter that is still
// free.
inline constexpr std::string_view SRichEditMenuUndo = "&Отменить"_cpv;
inline constexpr std::string_view SRichEditMenuRedo = "&Повторить"_cpv;
inline constexpr std::string_view SRichEditMenuCut = "&Вырезать"_cpv;
inline constexpr std::string_view SRichEditMenuCopy = "&Копировать"_cpv;
inline constexpr std::string_view SRichEditMenuPaste = "Вст&авить"_cpv;
inline constexpr std::string_view SRichEditMenuDelete = "&Удалить"_cpv;
inline constexpr std::string_view SRichEditMenuSelectAll = "В&ыделить всё"_cpv;
// The blank before the bar is part of the registered text.
inline constexpr std::string_view kColorComboBoxKindText = "ColorComboBox |Represents a editor with color functionality";
inline constexpr std::string_view kProgressBarKindText = "ProgressBar|Represents a ProgressBar";
inline constexpr std::string_view SSplitterStyleMediaPlayer9 = "MediaPlayer9";
inline constexpr std::string_view SSplitterStyleMediaPlayer8 = "MediaPlayer8";
