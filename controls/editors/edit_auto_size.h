#pragma once

#include "controls/editors/edit_view_data.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/variant.h"

// How long an editor may keep the automatic size it measured: measuring lays out a view info of
// its own, which a refresh should not pay for when nothing that sizes the editor changed.
enum class TcxAutoSizeReuse
{
    Never,     // measured at every layout
    SameValue, // kept while the sources and the edit value stay (the text may size the editor)
    AnyValue,  // kept while the sources stay, whatever the value (one line, width not sized)
};

// What an automatic size was measured from. Style, font, properties and look changes are
// announced and drop the size; these are compared as well, since they change unannounced.
struct TcxEditAutoSizeSources
{
    const void* Style = nullptr;
    const void* Properties = nullptr;
    bool Enabled = false;
    bool Focused = false;
    TcxEditSizeProperties SizeProperties;
    int MinWidth = 0;
    int MaxWidth = 0;
    int MinHeight = 0;
    int MaxHeight = 0;
    bool HasValue = false;
    Variant Value;
};

struct TcxEditAutoSizeMeasure
{
    TcxEditAutoSizeSources Sources;
    TSize Size;
};
