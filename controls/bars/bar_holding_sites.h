#pragma once

#include "platform/rtl/object.h"

class TdxDockControl;

// Sites that hold bars for another control (a ribbon's groups and quick-access strip) rather than
// dock them. A bar held there is written as the bar it is when let go (floating, with no row,
// offsets or floating place of the holder's), so that the text read again does not dock it at a
// form edge before its holder takes it. The library that makes such sites registers their class.
void RegisterBarHoldingSiteClass(TClass siteClass);
void UnregisterBarHoldingSiteClass(TClass siteClass);
bool IsBarHoldingSite(const TdxDockControl* site);
