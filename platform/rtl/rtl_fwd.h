#pragma once

// Forward declarations of the runtime's classes, for headers that only pass them along.
class Exception;
class TStream;
class TMemoryStream;
class TFileStream;
class TStringStream;
class TList;
class TObjectList;
class TStrings;
class TStringList;
class Variant;
struct TFormatSettings;
struct TPoint;
struct TRect;
struct TSize;
