#pragma once

#include <string_view>

// Texts of the extended editors (colour combo box, rich edit) and of the splitter styles that
// share their drawing routines.

inline constexpr std::string_view SSplitterStyleXPTaskBar = "XPTaskBar";
inline constexpr std::string_view SSplitterStyleSimple = "Simple";
inline constexpr std::string_view SColorComboBoxDefaultDescription = "Color not selected";
inline constexpr std::string_view SRichEditLibraryError = "Cannot load a RichEdit library";
inline constexpr std::string_view SRichEditLineInsertionError = "RichEdit line insertion error";
inline constexpr std::string_view SRichEditLoadFail = "Failed to Load Stream";
inline constexpr std::string_view SRichEditSaveFail = "Failed to Save Stream";
inline constexpr std::string_view kRichEditKindText = "RichEdit|RichEdit control";
inline constexpr std::string_view SRichEditMenuUndo = "&Undo";
inline constexpr std::string_view SRichEditMenuRedo = "&Redo";
inline constexpr std::string_view SRichEditMenuCut = "Cu&t";
inline constexpr std::string_view SRichEditMenuCopy = "&Copy";
inline constexpr std::string_view SRichEditMenuPaste = "&Paste";
inline constexpr std::string_view SRichEditMenuDelete = "&Delete";
inline constexpr std::string_view SRichEditMenuSelectAll = "Select &All";
// The blank before the bar is part of the registered text.
inline constexpr std::string_view kColorComboBoxKindText = "ColorComboBox |Represents a editor with color functionality";
inline constexpr std::string_view kProgressBarKindText = "ProgressBar|Represents a ProgressBar";
inline constexpr std::string_view SSplitterStyleMediaPlayer9 = "MediaPlayer9";
inline constexpr std::string_view SSplitterStyleMediaPlayer8 = "MediaPlayer8";
