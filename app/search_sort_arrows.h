#pragma once

class TCustomImageList;

// The 12 x 12 sort arrows of the list headers, drawn into images (a 12 x 12 list): image 0 the
// ascending arrow (pointing up), image 1 the descending one (pointing down).
void AddSortArrowImages(TCustomImageList* images);
