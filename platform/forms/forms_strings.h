/*
 * Holds the texts that graphics code shows or throws, and the descriptions used in file dialog
 * filters. Being inline constexpr, they can be included in many source files and still have one
 * definition. Literals with Cyrillic text carry the _cpv suffix; the others are plain ASCII.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// The messages of the GUI class library's graphics classes.
inline constexpr std::string_view SInvalidBitmap = "Точечный рисунок повреждён"_cpv;
inline constexpr std::string_view SInvalidIcon = "Значок повреждён"_cpv;
inline constexpr std::string_view SInvalidMetafile = "Векторный рисунок повреждён"_cpv;
inline constexpr std::string_view SInvalidPixelFormat = "Invalid pixel format";
inline constexpr std::string_view SInvalidImage = "Рисунок повреждён или записан в неизвестном формате"_cpv;
inline constexpr std::string_view SScanLine = "Scan line index out of range";
inline constexpr std::string_view SNoCanvasHandle = "Canvas does not allow drawing";
inline constexpr std::string_view SOutOfResources = "Out of system resources";
// The dot is already in the text, so the argument is the bare extension: "xyz" gives "(.xyz)".
inline constexpr std::string_view SUnknownExtension = "Неизвестное расширение файла рисунка (.%s)"_cpv;
// Thrown by TGraphic's own clipboard methods.
inline constexpr std::string_view SUnknownClipboardFormat = "Unsupported clipboard format";
inline constexpr std::string_view SChangeIconSize = "Cannot change the size of an icon";
inline constexpr std::string_view SImageIndexError = "Invalid ImageList Index";
inline constexpr std::string_view SImageReadFail = "Не удалось прочитать список рисунков"_cpv;
inline constexpr std::string_view SImageWriteFail = "Не удалось записать список рисунков"_cpv;
inline constexpr std::string_view STreeNodesDataInvalid = "Tree view nodes data is not valid";
inline constexpr std::string_view SInvalidImageSize = "Invalid image size";
inline constexpr std::string_view SInvalidImageList = "Invalid ImageList";
inline constexpr std::string_view SReplaceImage = "Unable to Replace Image";
// Takes one integer, the error number; a caller must format it before showing it.
inline constexpr std::string_view SJPEGError = "Ошибка рисунка JPEG № %d"_cpv;
inline constexpr std::string_view SJPEGImageTooLarge = "Рисунок JPEG слишком велик"_cpv;
inline constexpr std::string_view SForeignMetafile =
    "Enhanced and Windows metafiles are not drawn; the picture stays empty";
inline constexpr std::string_view SMetafileNotSaved =
    "A recorded metafile has no file form and cannot be saved";

// File dialog filter parts.
inline constexpr std::string_view SDefaultFilter = "All files (*.*)|*.*";
// From here on the texts are descriptions only. They contain no bar and no pattern, unlike
// SDefaultFilter, which is a complete description and pattern pair.
inline constexpr std::string_view SAllFilter = "All";
inline constexpr std::string_view SVBitmaps = "Bitmaps";
inline constexpr std::string_view SVIcons = "Icons";
inline constexpr std::string_view SVMetafiles = "Metafiles";
inline constexpr std::string_view SVEnhMetafiles = "Enhanced Metafiles";
// Registered for both jpg and jpeg, so the two extensions share one description.
inline constexpr std::string_view SVJPEGImageFile = "JPEG Image File";
