/*
 * Keeps the wording of the map engine's messages in one place, as constant views of literals that
 * need no allocation. Code that reports an error joins one to the name of the failing operation,
 * as MapReader::Fail does with its context.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// Texts of the map engine's messages; each follows "<class name>.<operation>: ".

// Objects.
inline constexpr std::string_view SMapIndexOutOfBounds = "Index out of bounds.";

// Reading map and layer streams.
inline constexpr std::string_view SMapStreamTruncated = "Данные карты обрываются раньше времени"_cpv;
// Raised by MapReader::ReadString before it allocates the text.
inline constexpr std::string_view SMapStreamBadLength = "Длина строки больше остатка данных"_cpv;
// Raised by MapReader::Seek for a negative position or one past the readable end; the end itself
// is accepted.
inline constexpr std::string_view SMapStreamBadPosition = "Позиция за пределами данных карты"_cpv;
inline constexpr std::string_view SMapBadObjectCount = "Неверное число объектов"_cpv;
inline constexpr std::string_view SMapBadPartCount = "Неверное число частей ломаной"_cpv;
inline constexpr std::string_view SMapBadPointCount = "Неверное число точек"_cpv;
// Ends in a space so that a detail can be joined straight on; the texts ending in a colon and a
// space leave the same room.
inline constexpr std::string_view SMapUnknownObjectKind = "Неизвестный вид объекта "_cpv;
inline constexpr std::string_view SMapUnknownLayerClass = "Неизвестный класс слоя "_cpv;
inline constexpr std::string_view SMapBadLayerCount = "Неверное число слоёв"_cpv;
inline constexpr std::string_view SMapBadGridSize = "Неверный размер сетки"_cpv;
inline constexpr std::string_view SMapBadCellPosition = "Неверная позиция ячейки сетки"_cpv;
inline constexpr std::string_view SMapBadFile = "Файл карты повреждён: "_cpv;
inline constexpr std::string_view SMapBadLayerFile = "Файл слоя повреждён: "_cpv;

// Grid building.
inline constexpr std::string_view SGridZeroExtent =
    "У объектов слоя нулевая ширина или высота, сетку построить нельзя"_cpv;

// The map.
inline constexpr std::string_view SMapNoLayerIndex = "Слой с таким номером не существует"_cpv;
inline constexpr std::string_view SMapNoLayer = "Слой не существует"_cpv;
inline constexpr std::string_view SMapNoLayerToRemove = "Слой с таким индексом не существует"_cpv;
inline constexpr std::string_view SMapSurfaceRegistered = "MapSurface уже зарегистрирован."_cpv;
inline constexpr std::string_view SMapSurfaceNotRegistered = "MapSurface не зарегистрирован."_cpv;
inline constexpr std::string_view SMapUpdating = "Пожалуйста, подождите - карта обновляется."_cpv;
inline constexpr std::string_view SMapStillUpdating = "Карта всё ещё обновляется..."_cpv;

// The map view.
inline constexpr std::string_view SViewNoHistory = "Нет параметров окна для отката"_cpv;
// Turning a pixel into a map point divides by both scales, so either being zero raises this.
inline constexpr std::string_view SViewZeroScaleConvert =
    "Попытка преобразования координат при масштабе, равном 0."_cpv;
// ScaleMap also uses this and the next text for a scale that is infinite or not a number.
inline constexpr std::string_view SViewXScaleZero = "XScale равен 0."_cpv;
inline constexpr std::string_view SViewYScaleZero = "YScale равен 0."_cpv;
inline constexpr std::string_view SViewScaleFactorZero = "ScaleFactor равен 0."_cpv;
// ShowAllMap raises this only while the view is enabled; a disabled view returns before the check.
inline constexpr std::string_view SViewNoMap = "Map не инициализирована."_cpv;
// Not an error: ScaleTextFor returns it in place of a scale when the denominator is zero or not
// finite.
inline constexpr std::string_view SViewScaleUnknown = "не определён"_cpv;

// The layer commands.
inline constexpr std::string_view SLayerReserved = "Слой нужен программе, удалить его нельзя: "_cpv;
inline constexpr std::string_view SLayerMapHasGrids =
    "В карте есть сеточные слои, их ячейки читаются только из файла открытой карты: "_cpv;
