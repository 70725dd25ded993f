/*
 * Defines the exceptions for failed PNG operations and the messages they carry. A throw names a
 * class and passes it a text, usually the constant of the same name plus Text; the pixel budget
 * and zlib failures build theirs at run time. The classes add nothing but Exception's
 * constructors, so handlers tell failures apart by type alone, and a handler for Exception catches
 * them all.
 */
#pragma once

#include "platform/rtl/exceptions.h"

#include <string>
#include <string_view>

// The PNG picture's failures: one class per kind, each raised with its own text.
class EPNGInvalidFileHeader : public Exception { public: using Exception::Exception; };
// Raised while image data is read when a chunk's length is above kMaxPngChunkLength or more than
// the bytes left, and when the next chunk's 8-byte start or the 4-byte check value is cut off.
class EPngUnexpectedEnd : public Exception { public: using Exception::Exception; };
class EPNGIHDRNotFirst : public Exception { public: using Exception::Exception; };
class EPNGUnknownCriticalChunk : public Exception { public: using Exception::Exception; };
class EPNGNoImageData : public Exception { public: using Exception::Exception; };
// For image data the check value is compared only after the chunk's bytes have gone to the
// inflater, so rows may already be in the bitmap when this is raised.
class EPngInvalidCRC : public Exception { public: using Exception::Exception; };
class EPngInvalidIHDR : public Exception { public: using Exception::Exception; };
// Serves two limits, each with its own text: the 65535-pixel side and the width x height budget.
class EPNGSizeExceeds : public Exception { public: using Exception::Exception; };
class EPNGUnknownCompression : public Exception { public: using Exception::Exception; };
class EPNGUnknownInterlace : public Exception { public: using Exception::Exception; };
class EPNGInvalidPalette : public Exception { public: using Exception::Exception; };
// Raised when the inflater still needs bytes but the next chunk is not IDAT. A zlib stream that
// ends early raises nothing and leaves the remaining rows blank.
class EPNGMissingMultipleIDAT : public Exception { public: using Exception::Exception; };
// Raised on writing too, when deflate cannot be set up or reports a stream error while finishing.
class EPNGZLIBError : public Exception { public: using Exception::Exception; };
class EPNGHeaderNotPresent : public Exception { public: using Exception::Exception; };
class EPNGOutMemory : public Exception { public: using Exception::Exception; };
class EPngError : public Exception { public: using Exception::Exception; };

inline constexpr std::string_view EPNGInvalidFileHeaderText =
    "The file being readed is not a valid \"Portable Network Graphics\" image because it contains an invalid "
    "header. This file may be corruped, try obtaining it again.";
inline constexpr std::string_view EPngUnexpectedEndText =
    "This \"Portable Network Graphics\" image is invalid because the decoder found an unexpected end of the file.";
inline constexpr std::string_view EPNGIHDRNotFirstText =
    "This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n"
    "(IHDR chunk is not the first)";
inline constexpr std::string_view EPNGUnknownCriticalChunkText =
    "This \"Portable Network Graphics\" image contains an unknown critical part which could not be decoded.";
inline constexpr std::string_view EPNGNoImageDataText =
    "This \"Portable Network Graphics\" image contains no data.";
inline constexpr std::string_view EPngInvalidCRCText =
    "This \"Portable Network Graphics\" image is not valid because it contains invalid pieces of data (crc error)";
inline constexpr std::string_view EPngInvalidIHDRText =
    "The \"Portable Network Graphics\" image could not be loaded because one of its main piece of data (ihdr) "
    "might be corrupted";
inline constexpr std::string_view EPNGSizeExceedsText =
    "This \"Portable Network Graphics\" image is not supported because either it's width or height exceeds the "
    "maximum size, which is 65535 pixels length.";
// The pixel budget's refusal, naming the budget in force.
inline std::string PngTooManyPixelsText(std::uint64_t maxPixels)
{
    return "This \"Portable Network Graphics\" image is not supported because it has more pixels than the "
           "maximum, which is " + std::to_string(maxPixels) + " pixels.";
}
inline constexpr std::string_view EPNGUnknownCompressionText =
    "This \"Portable Network Graphics\" image is encoded with an unknown compression scheme which could not be "
    "decoded.";
inline constexpr std::string_view EPNGUnknownInterlaceText =
    "This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not be decoded.";
inline constexpr std::string_view EPNGInvalidPaletteText =
    "The \"Portable Network Graphics\" image contains an invalid palette.";
inline constexpr std::string_view EPNGMissingMultipleIDATText =
    "This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
// Ends in a space because the result of ZlibResultText is appended directly; a bad zlib header,
// for example, adds the text for Z_DATA_ERROR.
inline constexpr std::string_view EPNGZLIBErrorText =
    "Could not decompress the image because it contains invalid compressed data.\r\n Description: ";
inline constexpr std::string_view EPNGHeaderNotPresentText =
    "This operation is not valid because the current image contains no valid header.";
inline constexpr std::string_view EPNGOutMemoryText =
    "Some operation could not be performed because the system is out of resources. Close some windows and try "
    "again.";
// This and the next two texts start with EPngError, the one class above that has no constant of
// its own name plus Text.
inline constexpr std::string_view EPngErrorIncompatibleChunks = "The chunks must be compatible to be assigned.";
inline constexpr std::string_view EPngErrorNoPaletteEntry = "There is no such palette entry.";
inline constexpr std::string_view EPngErrorCannotResize =
    "The \"Portable Network Graphics\" image can not be resize by changing width and height properties. Try "
    "assigning the image from a bitmap.";

// The texts of the zlib result codes -6 ... 2 that follow " Description: ".
std::string_view ZlibResultText(int code);
