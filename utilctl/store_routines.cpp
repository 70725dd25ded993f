#include "utilctl/store_routines.h"

#include "platform/classes/ini_files.h"
#include "platform/classes/registry.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/grids.h"
#include "platform/forms/screen.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/format.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/program_paths.h"
#include "platform/rtl/shell.h"
#include "platform/user/monitors.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"
#include "utilctl/utility_routines.h"

#include <algorithm>

namespace
{
TRegIniFile* AsRegistry(TObject* store)
{
    return dynamic_cast<TRegIniFile*>(store);
}

TCustomIniFile* AsIniFile(TObject* store)
{
    return dynamic_cast<TCustomIniFile*>(store);
}

bool IsWrappedIn(const AnsiString& value, char quote)
{
    return value.size() >= 2 && value.front() == quote && value.back() == quote;
}

// The farthest a stored window coordinate may lie from the origin. The numbers come from a file
// the user can edit; any desktop is far smaller, and sums and differences of two such numbers
// stay well inside 32 bits.
constexpr Integer kMaxWindowCoordinate = 1000000;

// The widest column a stored width may ask for. The widths come from a file the user can edit; a
// wider one is not believed, since the grid adds widths up in 32 bits.
constexpr Integer kMaxStoredColumnWidth = 100000;

// Integer n (1-based) of a comma list, or the default when it is missing or not a number; a
// number beyond the coordinate limit is taken at the limit.
Integer ListNumber(const AnsiString& list, Integer n, Integer defaultValue)
{
    return std::clamp(StrToIntDef(NthWord(n, list, ","), defaultValue), -kMaxWindowCoordinate,
                      kMaxWindowCoordinate);
}

// The monitor's work area the rectangle lands on (the nearest one when it is on none).
TRect WorkAreaFor(const TRect& rect)
{
    MONITORINFO info{};
    info.cbSize = sizeof(MONITORINFO);
    if (GetMonitorInfo(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info))
        return info.rcWork;
    return MonitorWorkArea();
}

// A saved position from another screen layout is brought back onto the visible screen: the
// rectangle keeps its size where it fits and is moved inside the work area.
TRect KeepOnScreen(const TRect& rect)
{
    const TRect work = WorkAreaFor(rect);
    if (work.Width() <= 0 || work.Height() <= 0)
        return rect;
    const Integer width = std::min(rect.Width(), work.Width());
    const Integer height = std::min(rect.Height(), work.Height());
    const Integer left = std::clamp(rect.Left, work.Left, work.Right - width);
    const Integer top = std::clamp(rect.Top, work.Top, work.Bottom - height);
    return Bounds(left, top, width, height);
}

bool IsMainFormOrNone(TCustomForm& form)
{
    TApplication* app = ApplicationOrNull();
    TCustomForm* mainForm = app != nullptr ? app->GetMainForm() : nullptr;
    return mainForm == nullptr || mainForm == &form;
}

constexpr std::string_view kFlags = "Flags";
constexpr std::string_view kShowCmd = "ShowCmd";
constexpr std::string_view kPixelsPerInch = "PixelsPerInch";
constexpr std::string_view kMinMaxPos = "MinMaxPos";
constexpr std::string_view kNormPos = "NormPos";
constexpr std::string_view kPositionFormat = "%d,%d,%d,%d";
}  // namespace

AnsiString DefaultSectionName(TComponent* component)
{
    if (component == nullptr)
        return AnsiString();
    if (dynamic_cast<TCustomForm*>(component) != nullptr)
        return component->ClassName();
    if (auto* control = dynamic_cast<TControl*>(component)) {
        if (TCustomForm* form = GetParentForm(control); form != nullptr && form != control)
            return form->ClassName() + component->Name();
        if (TWinControl* parent = control->GetParent())
            return parent->Name() + component->Name();
        return component->Name();
    }
    if (TComponent* owner = component->Owner(); dynamic_cast<TCustomForm*>(owner) != nullptr)
        return Format("%s.%s", {owner->ClassName(), component->Name()});
    return component->Name();
}

AnsiString DefaultIniFileName()
{
    return ChangeFileExt(ExtractFileName(ParamStr(0)), ".INI");
}

AnsiString DefaultRegistryKey()
{
    return "Software\\" + ChangeFileExt(ExtractFileName(ParamStr(0)), "");
}

AnsiString StoreReadString(TObject* store, const AnsiString& section, const AnsiString& ident,
                           const AnsiString& defaultValue)
{
    if (TRegIniFile* registry = AsRegistry(store))
        return registry->ReadString(section, ident, defaultValue);
    if (TCustomIniFile* ini = AsIniFile(store))
        return ini->ReadString(section, ident, defaultValue);
    return defaultValue;
}

Integer StoreReadInteger(TObject* store, const AnsiString& section, const AnsiString& ident, Integer defaultValue)
{
    if (TRegIniFile* registry = AsRegistry(store))
        return registry->ReadInteger(section, ident, defaultValue);
    if (TCustomIniFile* ini = AsIniFile(store))
        return ini->ReadInteger(section, ident, defaultValue);
    return defaultValue;
}

void StoreWriteString(TObject* store, const AnsiString& section, const AnsiString& ident, const AnsiString& value)
{
    if (TRegIniFile* registry = AsRegistry(store)) {
        registry->WriteString(section, ident, value);
    } else if (TCustomIniFile* ini = AsIniFile(store)) {
        // Reading an INI value strips one pair of matching quotes: a value that has them of its
        // own gets one more pair, so it reads back unchanged.
        if (IsWrappedIn(value, '"') || IsWrappedIn(value, '\''))
            ini->WriteString(section, ident, '"' + value + '"');
        else
            ini->WriteString(section, ident, value);
    }
}

void StoreWriteInteger(TObject* store, const AnsiString& section, const AnsiString& ident, Integer value)
{
    if (TRegIniFile* registry = AsRegistry(store))
        registry->WriteInteger(section, ident, value);
    else if (TCustomIniFile* ini = AsIniFile(store))
        ini->WriteInteger(section, ident, value);
}

AnsiString ScreenResolutionSuffix()
{
    TScreen* screen = Screen();
    const Integer width = screen != nullptr ? screen->Width() : MonitorScreenRect().Width();
    const Integer height = screen != nullptr ? screen->Height() : MonitorScreenRect().Height();
    return Format("(%dx%d)", {width, height});
}

AnsiString ReadResolutionString(TObject* store, const AnsiString& section, const AnsiString& ident)
{
    AnsiString value = StoreReadString(store, section, ident + ScreenResolutionSuffix(), AnsiString());
    if (value.empty())
        value = StoreReadString(store, section, ident, AnsiString());
    return value;
}

void WriteResolutionString(TObject* store, const AnsiString& section, const AnsiString& ident,
                           const AnsiString& value)
{
    StoreWriteString(store, section, ident + ScreenResolutionSuffix(), value);
    StoreWriteString(store, section, ident, value);
}

void WriteGridColumnWidths(TCustomGrid& grid, TObject* store, const AnsiString& section)
{
    for (Integer i = 0; i < grid.GetColCount(); ++i)
        StoreWriteInteger(store, section, Format("Item%d", {i}), grid.GetColWidths(i));
}

void ReadGridColumnWidths(TCustomGrid& grid, TObject* store, const AnsiString& section)
{
    for (Integer i = 0; i < grid.GetColCount(); ++i) {
        const Integer current = grid.GetColWidths(i);
        const Integer width = StoreReadInteger(store, section, Format("Item%d", {i}), current);
        grid.SetColWidths(i, width >= 0 && width <= kMaxStoredColumnWidth ? width : current);
    }
}

void WriteWindowPlacement(TCustomForm& form, TObject* store, const AnsiString& section)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(form.GetHandle(), &placement);
    TApplication* app = ApplicationOrNull();
    if (app != nullptr && app->GetMainForm() == &form && app->Handle() != nullptr && IsIconic(app->Handle()))
        placement.showCmd = SW_SHOWMINIMIZED;
    if (form.GetFormStyle() == fsMDIChild && form.GetWindowState() == wsMinimized)
        placement.flags |= WPF_SETMINPOSITION;
    StoreWriteInteger(store, section, AnsiString(kFlags), Integer(placement.flags));
    StoreWriteInteger(store, section, AnsiString(kShowCmd), Integer(placement.showCmd));
    StoreWriteInteger(store, section, AnsiString(kPixelsPerInch), Screen()->PixelsPerInch());
    WriteResolutionString(store, section, AnsiString(kMinMaxPos),
                          Format(kPositionFormat, {placement.ptMinPosition.X, placement.ptMinPosition.Y,
                                                   placement.ptMaxPosition.X, placement.ptMaxPosition.Y}));
    const TRect& normal = placement.rcNormalPosition;
    WriteResolutionString(store, section, AnsiString(kNormPos),
                          Format(kPositionFormat, {normal.Left, normal.Top, normal.Right, normal.Bottom}));
}

void ReadWindowPlacement(TCustomForm& form, TObject* store, const AnsiString& section, bool loadPosition,
                         bool loadState)
{
    if (!loadPosition && !loadState)
        return;
    const HWND wnd = form.GetHandle();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(wnd, &placement);
    if (!IsWindowVisible(wnd))
        placement.showCmd = SW_HIDE;
    if (loadPosition) {
        bool dataFound = false;
        placement.flags = UINT(StoreReadInteger(store, section, AnsiString(kFlags), Integer(placement.flags)));
        AnsiString text = ReadResolutionString(store, section, AnsiString(kMinMaxPos));
        if (!text.empty()) {
            dataFound = true;
            placement.ptMinPosition.X = ListNumber(text, 1, 0);
            placement.ptMinPosition.Y = ListNumber(text, 2, 0);
            placement.ptMaxPosition.X = ListNumber(text, 3, 0);
            placement.ptMaxPosition.Y = ListNumber(text, 4, 0);
        }
        text = ReadResolutionString(store, section, AnsiString(kNormPos));
        TRect& normal = placement.rcNormalPosition;
        if (!text.empty()) {
            dataFound = true;
            normal.Left = ListNumber(text, 1, form.GetLeft());
            normal.Top = ListNumber(text, 2, form.GetTop());
            normal.Right = ListNumber(text, 3, form.GetLeft() + form.GetWidth());
            normal.Bottom = ListNumber(text, 4, form.GetTop() + form.GetHeight());
        }
        const Integer pixelsPerInch = Screen()->PixelsPerInch();
        if (dataFound && StoreReadInteger(store, section, AnsiString(kPixelsPerInch), pixelsPerInch) == pixelsPerInch) {
            if (form.GetBorderStyle() != bsSizeable && form.GetBorderStyle() != bsSizeToolWin)
                normal = Bounds(normal.Left, normal.Top, form.GetWidth(), form.GetHeight());
            // A damaged position with no width or no height is no place at all: kept on the
            // screen as it stands it would still leave the form where nobody can reach it.
            if (normal.Right > normal.Left && normal.Bottom > normal.Top) {
                normal = KeepOnScreen(normal);
                // A centred form would be moved again when it is shown; the restored position
                // must stay, so the form keeps the position it is given.
                if ((form.GetPosition() == poScreenCenter || form.GetPosition() == poDesktopCenter) &&
                    !form.ComponentState().Contains(csDesigning))
                    form.SetPosition(poDesigned);
                SetWindowPlacement(wnd, &placement);
            }
        }
    }
    if (loadState) {
        TWindowState state = wsNormal;
        if (IsMainFormOrNone(form) &&
            (form.GetFormStyle() == fsMDIForm || (form.GetFormStyle() == fsNormal && form.GetPosition() == poDefault)))
            state = wsMaximized;
        switch (StoreReadInteger(store, section, AnsiString(kShowCmd), SW_HIDE)) {
        case SW_SHOWNORMAL:
        case SW_SHOW:
        case SW_RESTORE:
            state = wsNormal;
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            state = wsMinimized;
            break;
        case SW_SHOWMAXIMIZED:
            state = wsMaximized;
            break;
        default:
            break;
        }
        if (state == wsMinimized && IsMainFormOrNone(form)) {
            // The application window is minimised instead, so the form comes back normal.
            if (!form.Showing())
                form.SetWindowState(wsNormal);
            if (TApplication* app = ApplicationOrNull(); app != nullptr && app->Handle() != nullptr)
                PostMessage(app->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
            return;
        }
        form.SetWindowState(state);
    }
    UpdateWindow(wnd);
}
