#pragma once

// Start-up and shut-down of the class library, called by the program in its start-up order.
// Start-up has nothing to do yet beyond what each library registers itself (classes through
// RegisterClasses, resources through the generated RegisterEmbeddedResources_<target>).
void InitializeClassesLibrary();
// Writes the settings store if it changed, then empties the resource table, the class registry
// and the object model's caches.
void FinalizeClassesLibrary();
