#include "report/report_preview_position.h"

#include "platform/classes/registry.h"
#include "platform/forms/custom_form.h"

namespace
{
constexpr const char* kPositionKey = "Software\\Dorlan";

AnsiString SectionOf(const TCustomForm& form)
{
    return "Form\\" + AnsiString(form.ClassName());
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
    form.SetBounds(store.ReadInteger(section, "XPosition", form.GetLeft()),
                   store.ReadInteger(section, "YPosition", form.GetTop()),
                   store.ReadInteger(section, "Width", form.GetWidth()),
                   store.ReadInteger(section, "Height", form.GetHeight()));
    if (maximized)
        form.SetWindowState(wsMaximized);
}
