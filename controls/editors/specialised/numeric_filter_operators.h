#pragma once

#include "controls/editors/edit_kinds.h"

// The comparisons a column of numbers is filtered with: equal, not equal, less, less or equal,
// greater, greater or equal, null and not null; the extended set adds between and in-list with
// their negations.
inline TcxFilterOperators NumericFilterOperators(bool extendedSet)
{
    TcxFilterOperators operators;
    for (int bit : {1, 2, 3, 4, 5, 6, 9, 10})
        operators.Include(TcxFilterOperatorNumber(bit));
    if (extendedSet)
        for (int bit : {11, 12, 13, 14})
            operators.Include(TcxFilterOperatorNumber(bit));
    return operators;
}
