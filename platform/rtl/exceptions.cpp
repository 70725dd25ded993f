/*
 * Raises EAbort with its default message, so control never returns normally.
 */
#include "platform/rtl/exceptions.h"

void Abort()
{
    throw EAbort();
}
