#pragma once

#include "directory/sample_region.h"

// Region 78 of the sample data set, written once per test program and loaded into the store's
// global objects, with its model. Load answers the model after loading the region afresh, so a
// test starts from the region as a region switch leaves it.
const SampleRegion& LoadSearchSample();
