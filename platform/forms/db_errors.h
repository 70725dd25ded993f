#pragma once

#include "platform/rtl/exceptions.h"

#include <string_view>

// The error of every data-access class: a closed data set asked for records, a field that is not
// there, a bookmark that leads nowhere.
class EDSError : public Exception
{
public:
    using Exception::Exception;
};

inline constexpr std::string_view SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr std::string_view SDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr std::string_view SFieldNotFound = "Field '%s' not found";
inline constexpr std::string_view SDuplicateFieldName = "Duplicate field name '%s'";
inline constexpr std::string_view SRecordNotFound = "Record not found";
inline constexpr std::string_view SFieldValueCount = "Record has %d values for %d fields";
inline constexpr std::string_view SCircularDataLink = "Circular datalinks are not allowed";
