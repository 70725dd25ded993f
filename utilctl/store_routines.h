#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

class TComponent;
class TCustomForm;
class TCustomGrid;
class TCustomIniFile;
class TObject;
class TRegIniFile;

// Default names of the store of a component: the section (a form's class name; a control's form
// class or parent name followed by its own name), the INI file beside the program and the key of
// the settings store named after the program.
AnsiString DefaultSectionName(TComponent* component);
AnsiString DefaultIniFileName();
AnsiString DefaultRegistryKey();

// Single values through a store object: a TRegIniFile or an INI file (TCustomIniFile); any other
// object (or nullptr) reads as the default and ignores writes. An INI value that is wrapped in
// matching quotes is written inside one more pair of double quotes, since reading strips one.
AnsiString StoreReadString(TObject* store, const AnsiString& section, const AnsiString& ident,
                           const AnsiString& defaultValue);
Integer StoreReadInteger(TObject* store, const AnsiString& section, const AnsiString& ident, Integer defaultValue);
void StoreWriteString(TObject* store, const AnsiString& section, const AnsiString& ident, const AnsiString& value);
void StoreWriteInteger(TObject* store, const AnsiString& section, const AnsiString& ident, Integer value);

// "(<width>x<height>)" of the screen, appended to the keys of screen-dependent values.
AnsiString ScreenResolutionSuffix();
// The value saved at the current resolution, else the value last saved at any resolution.
AnsiString ReadResolutionString(TObject* store, const AnsiString& section, const AnsiString& ident);
// Writes under the resolution's key and under the plain key.
void WriteResolutionString(TObject* store, const AnsiString& section, const AnsiString& ident,
                           const AnsiString& value);

// Column widths as "Item0", "Item1" ... in the section; reading keeps a width that is missing,
// negative or wider than any screen.
void WriteGridColumnWidths(TCustomGrid& grid, TObject* store, const AnsiString& section);
void ReadGridColumnWidths(TCustomGrid& grid, TObject* store, const AnsiString& section);

// A form's window placement ("Flags", "ShowCmd", "PixelsPerInch", "MinMaxPos", "NormPos").
// Reading restores the position (only when saved at the screen's PixelsPerInch; a dialog keeps
// its size) and the window state; a restored rectangle is kept on the visible screen, and
// coordinates far beyond any desktop are taken at a limit.
void WriteWindowPlacement(TCustomForm& form, TObject* store, const AnsiString& section);
void ReadWindowPlacement(TCustomForm& form, TObject* store, const AnsiString& section, bool loadPosition,
                         bool loadState);
