#include "report/report_preview_position.h"

#include "platform/classes/registry.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/screen.h"

#include <algorithm>

namespace
{
constexpr const char* kPositionKey = "Software\\Dorlan";

AnsiString SectionOf(const TCustomForm& form)
{
    return "Form\\" + AnsiString(form.ClassName());
}

// The smallest stored width or height taken as it is; below it the form keeps its own.
constexpr Integer kSmallestSpan = 100;

struct Span
{
    Integer Start;
    Integer Size;
};

// One axis of a stored place fitted into the work area's: whole, and wholly on it.
Span FitSpan(Span stored, Integer ownSize, Integer areaStart, Integer areaSize)
{
    Integer size = stored.Size < kSmallestSpan ? ownSize : stored.Size;
    size = std::clamp(size, std::min(kSmallestSpan, areaSize), std::max(areaSize, 1));
    return {std::clamp(stored.Start, areaStart, areaStart + std::max(areaSize - size, 0)), size};
}
}  // namespace

void SaveFormPosition(TCustomForm& form)
{
    TRegIniFile store(kPositionKey);
    const AnsiString section = SectionOf(form);
    store.WriteInteger(section, "XPosition", form.GetLeft());
    store.WriteInteger(section, "YPosition", form.GetTop());
    store.WriteInteger(section, "Width", form.GetWidth());
    store.WriteInteger(section, "Height", form.GetHeight());
    store.WriteBool(section, "Maximized", form.GetWindowState() == wsMaximized);
}

void RestoreFormPosition(TCustomForm& form)
{
    TRegIniFile store(kPositionKey);
    const AnsiString section = SectionOf(form);
    const bool maximized = store.ReadBool(section, "Maximized", true);
    form.SetWindowState(wsNormal);
    // The stored place may come from a larger screen or a damaged file; a modal window off the
    // screen would leave the program looking hung, so it is kept on the work area.
    const TRect area = Screen()->WorkAreaRect();
    const Span x = FitSpan({store.ReadInteger(section, "XPosition", form.GetLeft()),
                            store.ReadInteger(section, "Width", form.GetWidth())},
                           form.GetWidth(), area.Left, area.Width());
    const Span y = FitSpan({store.ReadInteger(section, "YPosition", form.GetTop()),
                            store.ReadInteger(section, "Height", form.GetHeight())},
                           form.GetHeight(), area.Top, area.Height());
    form.SetBounds(x.Start, y.Start, x.Size, y.Size);
    if (maximized)
        form.SetWindowState(wsMaximized);
}
