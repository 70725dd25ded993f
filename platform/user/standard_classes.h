#pragma once

// Registers the standard window classes ("EDIT", "LISTBOX", "ComboLBox", "BUTTON", "STATIC",
// "SCROLLBAR", "COMBOBOX", "SysTreeView32", "MDICLIENT" and its "more windows" dialog) for the window system's start-up; classes already
// registered are left alone, so calling it twice is harmless.
void RegisterStandardClasses();
