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
inline constexpr std::string_view SNonPluggedComponents = "Report contains the following non-plugged components:\r";
inline constexpr std::string_view SIncludeComponents = "You must include these components into your project.";
inline constexpr std::string_view SUnbalancedParentheses = "Unbalanced parentheses in expression";
inline constexpr std::string_view SUnterminatedBracket = "Missing \"]\" in expression";
inline constexpr std::string_view SUnterminatedString = "Missing closing quote in expression";
inline constexpr std::string_view SEmptyOperand = "Operator without an operand in expression";
inline constexpr std::string_view SUnableToOpenDataset = "Unable to open dataset ";
inline constexpr std::string_view SMissingComponent = "Missing ";
inline constexpr std::string_view SCompressedReport = "Compressed prepared reports are not supported";
inline constexpr std::string_view SBandDoesNotFit = "Band \"%s\" does not fit on an empty page";
inline constexpr std::string_view SObjectDoesNotFit = "Object \"%s\" of band \"%s\" can neither stretch nor fit on a page";
inline constexpr std::string_view SRecursiveSubReport = "Page \"%s\" prints itself as a sub-report";
inline constexpr std::string_view SEndlessBand = "Band \"%s\" shows itself again without end";
inline constexpr std::string_view SChildBandCycle = "Band \"%s\" is its own child band";

// Errors of the expression parser, and of the script when it runs.
// Errors of the expression parser (and of scripts as they run) are EParserError of the object model.
// Template and build errors that the report shows in a message box.
class EReportError : public Exception { public: using Exception::Exception; };
