#pragma once

class TImage;

// Puts the embedded PNG resource of this name (drawn by tools/make_window_art) into the image;
// leaves the image as it is when there is no such resource.
void LoadPictureResource(TImage* image, const char* resourceName);
