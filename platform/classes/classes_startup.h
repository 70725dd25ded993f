#pragma once

// Shut-down of the class library, called by the program at the end of its run. (Start-up needs
// no call of its own: each library registers its classes with RegisterClasses and its resources
// with the generated RegisterEmbeddedResources_<target> from its own start-up function.)
// Writes the settings store if it changed, then empties the resource table, the class registry
// and the object model's caches.
void FinalizeClassesLibrary();
// Drops the property look-up's indexes by name (made from the object model's class tables, which
// go with FinalizeClassesLibrary).
void ForgetPropertyIndexes();
