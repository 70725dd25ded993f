#pragma once

#include "platform/rtl/types.h"
#include "report/report_fwd.h"

// Page margins go to the page set-up dialog in hundredths of a millimetre and come back in
// page units. Both ways round to the nearest value, so that confirming the dialog unchanged
// gives back every margin as it was.
Integer UnitsToHundredthsMm(Integer units);
Integer HundredthsMmToUnits(Integer hundredths);

// Whether the system has a printer to print on or set up.
bool HasSystemPrinter();

// Runs the page set-up dialog over the printer and the margins of the report's first prepared
// page. On OK the printer takes the chosen settings, every page of the template takes the
// margins and the printer's paper, and the report is prepared again; answers whether it was.
// When the template cannot be laid out on that paper, it keeps its own and is prepared on it.
bool EditPageSetup(TfrReport& report);
