#pragma once

#include "map/layer_commands.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/colors.h"

// The note the user describes for a point of the map: its hover text, the sign's character code
// in the sign font, the sign's colour and size.
struct MapPointNote
{
    AnsiString Text;
    Integer Sign = 164;
    TColor Color = 255;
    Integer Size = 20;
};

// The map point dialog: text, sign, colour and size of a new note.
class TfmMapPointInfo : public TForm
{
    DECLARE_CLASS(TfmMapPointInfo, TForm)

public:
    explicit TfmMapPointInfo(TComponent* owner) : TForm(owner) {}

    // Lists the signs (every character code from 33 to 255, in order, whether the sign font has
    // a glyph for it or not) and presets sign 164, red and size 20.
    void FormCreate(TObject* sender);

    // The dialog shows the note / the note takes what the dialog shows.
    void ShowNote(const MapPointNote& note);
    MapPointNote ReadNote() const;
};

// Shows the dialog with the caption, the background colour and the note's values, its top left
// corner at a screen position when one is given; true only when the user pressed OK, and only
// then is the note changed.
bool EditMapPointNote(const AnsiString& caption, TColor background, MapPointNote& note,
                      const TPoint* screen = nullptr);
