#pragma once

#include "platform/rtl/object.h"

#include <utility>
#include <vector>

class TBitmap;
class TColorDialog;
class TFontDialog;

// The extra item kinds' start-up: registers every extra item class with its control class in the
// table's order (offered to users who add commands), draws the two font-type bitmaps and reads
// the first day of the week from the locale; the editor-hosting item's start-up (with the editor
// units it holds) runs inside it and is shut down first. Counted: the last finalisation undoes the first
// initialisation, unregistering in the same order and freeing the shared dialogs and bitmaps.
void InitializeExtraBarItemsUnit();
void FinalizeExtraBarItemsUnit();

// The registrations in their order: item class and control class.
std::vector<std::pair<TClass, TClass>> ExtraBarItemRegistrations();

// The 13 x 13 marks of TrueType and other families (nil outside the unit's lifetime).
TBitmap* TrueTypeFontBitmap();
TBitmap* NonTrueTypeFontBitmap();
// The dialogs the colour and font-name combos share, made on first use.
TColorDialog* SharedColorDialog();
TFontDialog* SharedFontDialog();
// The first day of the week of the user's locale: 0 Monday .. 6 Sunday.
int ExtraItemsFirstDayOfWeek();
