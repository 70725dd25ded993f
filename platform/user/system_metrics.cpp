/*
 * Answers system metrics and settings from fixed tables, with a layer of overrides on top that the
 * SET actions and the test injectors write. GetSystemMetrics looks for an override first, then
 * derives screen sizes from the virtual monitor, then falls back to the table.
 * SystemParametersInfo handles records, rectangles and icon spacing in its switch and looks up the
 * single-value settings in kSettings. Setting the non-client record writes through to the metric
 * overrides, so both routes read the same numbers. The overrides are globals that last until
 * ResetSystemMetrics clears them.
 */
#include "platform/user/system_metrics.h"

#include "platform/gdi/device_caps.h"
#include "platform/rtl/sync.h"
#include "platform/user/monitors.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {
// The classic table. Entries absent from it answer 0; the screen-derived ones are computed.
struct MetricEntry
{
    int Index;
    int Value;
};
constexpr MetricEntry kClassicMetrics[] = {
    {SM_CXVSCROLL, 17},     {SM_CYHSCROLL, 17},
    {SM_CYCAPTION, 19},     {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},       {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},     {SM_CYVTHUMB, 17},
    {SM_CXHTHUMB, 17},      {SM_CXICON, 32},
    {SM_CYICON, 32},        {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},      {SM_CYMENU, 19},
    {SM_MOUSEPRESENT, 1},   {SM_CYVSCROLL, 17},
    {SM_CXHSCROLL, 17},     {SM_CXMIN, 112},
    {SM_CYMIN, 27},         {SM_CXSIZE, 18},
    {SM_CYSIZE, 18},        {SM_CXFRAME, 4},
    {SM_CYFRAME, 4},        {SM_CXMINTRACK, 112},
    {SM_CYMINTRACK, 27},    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},    {SM_CXICONSPACING, 75},
    {SM_CYICONSPACING, 75}, {SM_CMOUSEBUTTONS, 3},
    {SM_CXEDGE, 2},         {SM_CYEDGE, 2},
    {SM_CXMINSPACING, 160}, {SM_CYMINSPACING, 24},
    {SM_CXSMICON, 16},      {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, 16},   {SM_CXSMSIZE, 15},
    {SM_CYSMSIZE, 15},      {SM_CXMENUSIZE, 18},
    {SM_CYMENUSIZE, 18},    {SM_ARRANGE, 8},
    {SM_CXMINIMIZED, 160},  {SM_CYMINIMIZED, 24},
    {SM_NETWORK, 3},        {SM_CXDRAG, 4},
    {SM_CYDRAG, 4},         {SM_CXMENUCHECK, 13},
    {SM_CYMENUCHECK, 13},   {SM_MOUSEWHEELPRESENT, 1},
    {SM_CMONITORS, 1},      {SM_SAMEDISPLAYFORMAT, 1},
    {SM_CXFOCUSBORDER, 1},  {SM_CYFOCUSBORDER, 1},
};

// Overrides set by tests, by index; the table stays constant.
constexpr int kMetricSlots = 128;
// An empty slot means "not overridden", so an override of 0 is kept apart from none and is
// answered as 0.
std::array<std::optional<int>, kMetricSlots> gMetricOverrides;
// SM_REMOTESESSION is 0x1000, far outside the 128 slots, so it has a variable of its own.
std::optional<int> gRemoteSessionOverride;

// The result is what ScreenMetric falls back to. The screen-derived indices have no row here, so
// the 0 found for them is dropped in favour of the computed size.
int ClassicMetric(int index)
{
    for (const MetricEntry& e : kClassicMetrics)
        if (e.Index == index)
            return e.Value;
    return 0;
}

// Gives nullptr for an index that cannot be overridden, such as -1 or 128, so callers must test
// the result before using it.
std::optional<int>* OverrideSlot(int index)
{
    if (index >= 0 && index < kMetricSlots)
        return &gMetricOverrides[std::size_t(index)];
    if (index == SM_REMOTESESSION)
        return &gRemoteSessionOverride;
    return nullptr;
}

// The first switch lets just the screen-derived indices through. This spares other metrics the
// monitor queries, and it also ends the recursion: the GetSystemMetrics calls below ask for frame
// and caption sizes, which come straight back as their fallback.
int ScreenMetric(int index, int fallback)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CXMAXIMIZED:
    case SM_CYMAXIMIZED:
    case SM_CXMAXTRACK:
    case SM_CYMAXTRACK:
        break;
    default:
        return fallback;
    }
    const TRect screen = MonitorScreenRect();
    const TRect work = MonitorWorkArea();
    // Read through GetSystemMetrics and not from the table, so an overridden frame width also
    // changes the maximized and tracking sizes.
    const int frame = GetSystemMetrics(SM_CXFRAME);
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screen.Width();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screen.Height();
    case SM_CXFULLSCREEN:
        return work.Width();
    // The caption is taken off the work area: a work area 728 high with the classic caption of 19
    // gives 709.
    case SM_CYFULLSCREEN:
        return work.Height() - GetSystemMetrics(SM_CYCAPTION);
    // A maximized window is larger than the work area by a sizing frame on each side: a width of
    // 1024 gives 1024 + 2 * 4 = 1032.
    case SM_CXMAXIMIZED:
        return work.Width() + 2 * frame;
    case SM_CYMAXIMIZED:
        return work.Height() + 2 * GetSystemMetrics(SM_CYFRAME);
    // The tracking limit starts from the whole screen, not from the work area, so a reserved strip
    // does not lower it.
    case SM_CXMAXTRACK:
        return screen.Width() + 2 * frame;
    case SM_CYMAXTRACK:
        return screen.Height() + 2 * GetSystemMetrics(SM_CYFRAME);
    default:
        return fallback;
    }
}

// Settings answered through SystemParametersInfo as one value each: booleans (filled as BOOL)
// and counts or times (filled as UINT).
struct Setting
{
    // Reads and SetSystemParameterForTest find the row by this action.
    UINT GetAction;
    UINT SetAction; // 0: none; tests change it through the injector
    // The answer as long as the row has no override; switches hold TRUE or FALSE.
    UINT Classic;
};
// The classic choices: no animations, fades or shadows (windows appear at once, which tests and
// callers rely on), underlined accelerators always shown, hot tracking on.
constexpr Setting kSettings[] = {
    {SPI_GETBEEP, SPI_SETBEEP, TRUE},
    {SPI_GETBORDER, 0, 1},
    {SPI_GETKEYBOARDSPEED, 0, 31},
    {SPI_GETSCREENSAVETIMEOUT, 0, 0},
    {SPI_GETSCREENSAVEACTIVE, 0, FALSE},
    {SPI_GETKEYBOARDDELAY, 0, 1},
    {SPI_GETICONTITLEWRAP, 0, TRUE},
    {SPI_GETMENUDROPALIGNMENT, 0, FALSE},
    {SPI_GETDRAGFULLWINDOWS, 0, TRUE},
    {SPI_GETSHOWSOUNDS, 0, FALSE},
    {SPI_GETKEYBOARDPREF, 0, FALSE},
    {SPI_GETSCREENREADER, 0, FALSE},
    {SPI_GETFONTSMOOTHING, 0, FALSE},
    {SPI_GETMOUSEHOVERWIDTH, 0, 4},
    {SPI_GETMOUSEHOVERHEIGHT, 0, 4},
    {SPI_GETMOUSEHOVERTIME, 0, 400},
    {SPI_GETWHEELSCROLLLINES, SPI_SETWHEELSCROLLLINES, 3},
    {SPI_GETMENUSHOWDELAY, 0, 400},
    {SPI_GETWHEELSCROLLCHARS, 0, 3},
    {SPI_GETSCREENSAVERRUNNING, 0, FALSE},
    {SPI_GETACTIVEWINDOWTRACKING, 0, FALSE},
    {SPI_GETMENUANIMATION, 0, FALSE},
    {SPI_GETCOMBOBOXANIMATION, 0, FALSE},
    {SPI_GETLISTBOXSMOOTHSCROLLING, 0, FALSE},
    {SPI_GETGRADIENTCAPTIONS, 0, FALSE},
    {SPI_GETKEYBOARDCUES, SPI_SETKEYBOARDCUES, TRUE},
    {SPI_GETHOTTRACKING, 0, TRUE},
    {SPI_GETMENUFADE, 0, FALSE},
    {SPI_GETSELECTIONFADE, 0, FALSE},
    {SPI_GETTOOLTIPANIMATION, SPI_SETTOOLTIPANIMATION, FALSE},
    {SPI_GETTOOLTIPFADE, SPI_SETTOOLTIPFADE, FALSE},
    {SPI_GETCURSORSHADOW, 0, FALSE},
    {SPI_GETFLATMENU, 0, FALSE},
    {SPI_GETDROPSHADOW, 0, FALSE},
    {SPI_GETUIEFFECTS, 0, FALSE},
    {SPI_GETFOCUSBORDERWIDTH, 0, 1},
    {SPI_GETFOCUSBORDERHEIGHT, 0, 1},
};
constexpr std::size_t kSettingCount = std::size(kSettings);
// Runs parallel to kSettings: the row number from FindSetting indexes both arrays, which is why
// the size is taken from the table.
std::array<std::optional<UINT>, kSettingCount> gSettingOverrides;

// Counts and times take a new value from uiParam; the switches from pvParam, whose being
// non-null means on.
bool IsBooleanSetting(UINT getAction)
{
    // Any action not listed counts as a switch. A new count or time that gets a SET action must be
    // added here, or SystemParametersInfo would store TRUE or FALSE for it instead of uiParam.
    switch (getAction) {
    case SPI_GETBORDER:
    case SPI_GETKEYBOARDSPEED:
    case SPI_GETSCREENSAVETIMEOUT:
    case SPI_GETKEYBOARDDELAY:
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
    case SPI_GETMOUSEHOVERTIME:
    case SPI_GETWHEELSCROLLLINES:
    case SPI_GETMENUSHOWDELAY:
    case SPI_GETWHEELSCROLLCHARS:
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT:
        return false;
    default:
        return true;
    }
}

// Returns the row number, or -1 when there is none. Row 0 is a valid answer, so callers compare
// with >= 0.
int FindSetting(UINT action, bool bySetAction)
{
    // Rows without a SET action hold 0 there. Without the test for 0, looking up action 0 as a SET
    // action would match the first such row, SPI_GETBORDER.
    for (std::size_t i = 0; i < kSettingCount; ++i)
        if ((bySetAction ? kSettings[i].SetAction : kSettings[i].GetAction) == action && action != 0)
            return int(i);
    return -1;
}

UINT SettingValue(std::size_t slot)
{
    return gSettingOverrides[slot].value_or(kSettings[slot].Classic);
}

// What SPI_SETNONCLIENTMETRICS set beyond the metrics it changes: the border and the fonts.
std::optional<NONCLIENTMETRICS> gNonClientOverride;

// The sizes come from the live metrics, and the border and fonts from defaults that a stored
// record may replace.
NONCLIENTMETRICS ComputedNonClientMetrics()
{
    NONCLIENTMETRICS m;
    m.cbSize = sizeof(NONCLIENTMETRICS);
    m.iBorderWidth = 1;
    m.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    m.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    m.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
    m.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
    m.lfCaptionFont = SystemLogFont(FW_BOLD);
    m.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
    m.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
    m.lfSmCaptionFont = SystemLogFont(FW_BOLD);
    m.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
    m.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
    m.lfMenuFont = SystemLogFont(FW_NORMAL);
    m.lfStatusFont = SystemLogFont(FW_NORMAL);
    m.lfMessageFont = SystemLogFont(FW_NORMAL);
    // The sizes are deliberately not copied from the stored record. They were read through
    // GetSystemMetrics above, so a metric changed later by SetSystemMetricForTest still shows in
    // the record.
    if (gNonClientOverride) {
        m.iBorderWidth = gNonClientOverride->iBorderWidth;
        m.lfCaptionFont = gNonClientOverride->lfCaptionFont;
        m.lfSmCaptionFont = gNonClientOverride->lfSmCaptionFont;
        m.lfMenuFont = gNonClientOverride->lfMenuFont;
        m.lfStatusFont = gNonClientOverride->lfStatusFont;
        m.lfMessageFont = gNonClientOverride->lfMessageFont;
    }
    return m;
}

// The metrics the record names follow it, so GetSystemMetrics and the record never disagree.
// Caption and menu bars are one pixel taller than their buttons.
void ApplyNonClientMetrics(const NONCLIENTMETRICS& m)
{
    // One field feeds several metrics: a scroll width of 20 makes SM_CXVSCROLL, SM_CYVSCROLL and
    // SM_CXHTHUMB 20. The classic button heights of 18, 15 and 18 give back the classic bars of
    // 19, 16 and 19.
    const std::pair<int, int> values[] = {
        {SM_CXVSCROLL, m.iScrollWidth},       {SM_CYVSCROLL, m.iScrollWidth},
        {SM_CXHTHUMB, m.iScrollWidth},        {SM_CYHSCROLL, m.iScrollHeight},
        {SM_CXHSCROLL, m.iScrollHeight},      {SM_CYVTHUMB, m.iScrollHeight},
        {SM_CXSIZE, m.iCaptionWidth},         {SM_CYSIZE, m.iCaptionHeight},
        {SM_CYCAPTION, m.iCaptionHeight + 1}, {SM_CXSMSIZE, m.iSmCaptionWidth},
        {SM_CYSMSIZE, m.iSmCaptionHeight},    {SM_CYSMCAPTION, m.iSmCaptionHeight + 1},
        {SM_CXMENUSIZE, m.iMenuWidth},        {SM_CYMENUSIZE, m.iMenuHeight},
        {SM_CYMENU, m.iMenuHeight + 1},
    };
    // These indices can skip OverrideSlot because they lie below kMetricSlots; the highest is
    // SM_CYMENUSIZE, 55. An index added above must keep to that limit.
    for (const auto& [index, value] : values)
        gMetricOverrides[std::size_t(index)] = value;
    gNonClientOverride = m;
}

// Sets the error and yields FALSE together, so a refusal in SystemParametersInfo is a single
// return.
BOOL Fail()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// lParam carries the address of the vector in SendToTopLevelWindows. Returning TRUE keeps the
// enumeration going to the last window.
BOOL EnumTopLevel(HWND wnd, LPARAM lParam)
{
    auto* windows = reinterpret_cast<std::vector<HWND>*>(lParam);
    windows->push_back(wnd);
    return TRUE;
}

// SPIF_SENDCHANGE is the one flag that matters here; SPIF_UPDATEINIFILE by itself sends nothing.
void NotifySetting(UINT action, UINT winIni)
{
    if (winIni & SPIF_SENDCHANGE)
        SendToTopLevelWindows(WM_SETTINGCHANGE, action, 0);
}
} // namespace

// An override wins over computed sizes too: once SM_CXSCREEN is overridden, a change of the
// virtual screen no longer shows in it.
int GetSystemMetrics(int index)
{
    if (std::optional<int>* slot = OverrideSlot(index); slot != nullptr && slot->has_value())
        return **slot;
    return ScreenMetric(index, ClassicMetric(index));
}

LOGFONT SystemLogFont(LONG weight)
{
    LOGFONT font;
    // A negative height asks for the character height without internal leading, where a positive
    // one would mean the cell height.
    font.lfHeight = -11;
    font.lfWeight = weight;
    font.lfCharSet = RUSSIAN_CHARSET;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    constexpr char kFace[] = "MS Sans Serif";
    // sizeof counts the terminating zero, so 14 bytes are copied for the 13 characters of the
    // name.
    std::memcpy(font.lfFaceName, kFace, sizeof(kFace));
    return font;
}

// The switch takes the actions with their own data layout; the rest go to kSettings, first as a
// GET action and then as a SET action, and what matches neither is refused.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni)
{
    switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
        if (pvParam == nullptr)
            return Fail();
        auto* metrics = static_cast<NONCLIENTMETRICS*>(pvParam);
        // Refused only when both places hold a wrong size; a right size in either one is enough.
        if (metrics->cbSize != sizeof(NONCLIENTMETRICS) && uiParam != sizeof(NONCLIENTMETRICS))
            return Fail();
        *metrics = ComputedNonClientMetrics();
        return TRUE;
    }
    case SPI_SETNONCLIENTMETRICS: {
        if (pvParam == nullptr)
            return Fail();
        const auto* metrics = static_cast<const NONCLIENTMETRICS*>(pvParam);
        if (metrics->cbSize != sizeof(NONCLIENTMETRICS))
            return Fail();
        // Applied before the message goes out, so that a window handling WM_SETTINGCHANGE already
        // reads the new sizes.
        ApplyNonClientMetrics(*metrics);
        NotifySetting(action, winIni);
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
        // A uiParam of 0 passes as "size not given"; any other value must match the record.
        if (pvParam == nullptr || (uiParam != 0 && uiParam != sizeof(LOGFONT)))
            return Fail();
        *static_cast<LOGFONT*>(pvParam) = SystemLogFont(FW_NORMAL);
        return TRUE;
    case SPI_GETWORKAREA:
        if (pvParam == nullptr)
            return Fail();
        *static_cast<TRect*>(pvParam) = MonitorWorkArea();
        return TRUE;
    case SPI_SETWORKAREA:
        // No rectangle puts the whole screen back, as a vanished taskbar would.
        if (pvParam == nullptr)
            ResetWorkArea();
        else if (!SetWorkAreaRect(*static_cast<const TRect*>(pvParam)))
            return Fail();
        NotifySetting(action, winIni);
        return TRUE;
    // The spacing is read as a metric, so an override of SM_CXICONSPACING or SM_CYICONSPACING
    // shows here as well.
    case SPI_ICONHORIZONTALSPACING:
    case SPI_ICONVERTICALSPACING:
        if (pvParam != nullptr)
            *static_cast<int*>(pvParam) =
                GetSystemMetrics(action == SPI_ICONHORIZONTALSPACING ? SM_CXICONSPACING : SM_CYICONSPACING);
        return TRUE;
    default:
        break;
    }
    // Each value is written as a four-byte UINT, which serves callers that pass a BOOL too.
    if (const int slot = FindSetting(action, /*bySetAction=*/false); slot >= 0) {
        if (pvParam == nullptr)
            return Fail();
        *static_cast<UINT*>(pvParam) = SettingValue(std::size_t(slot));
        return TRUE;
    }
    if (const int slot = FindSetting(action, /*bySetAction=*/true); slot >= 0) {
        // The boolean settings take their value in pvParam, the counts in uiParam.
        const UINT getAction = kSettings[slot].GetAction;
        // SPI_SETWHEELSCROLLLINES with uiParam 5 stores 5, while SPI_SETBEEP with a null pvParam
        // stores FALSE whatever uiParam holds.
        const UINT value = IsBooleanSetting(getAction) ? (pvParam != nullptr ? TRUE : FALSE) : uiParam;
        gSettingOverrides[std::size_t(slot)] = value;
        NotifySetting(action, winIni);
        return TRUE;
    }
    return Fail();
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni)
{
    return SystemParametersInfo(action, uiParam, pvParam, winIni);
}

// An index without a slot changes nothing, but the message is still sent when notify is true.
void SetSystemMetricForTest(int index, int value, bool notify)
{
    if (std::optional<int>* slot = OverrideSlot(index))
        *slot = value;
    if (notify)
        SendToTopLevelWindows(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
}

// Unlike the metric injector, an unknown action returns before any message is sent. The value is
// stored as given, without being folded to TRUE or FALSE.
void SetSystemParameterForTest(UINT getAction, UINT value, bool notify)
{
    const int slot = FindSetting(getAction, /*bySetAction=*/false);
    if (slot < 0)
        return;
    gSettingOverrides[std::size_t(slot)] = value;
    if (notify) {
        // Windows expect the SET action in wParam: SPI_GETBEEP is announced as SPI_SETBEEP, while
        // SPI_GETMENUSHOWDELAY has none and is announced as itself.
        const UINT setAction = kSettings[slot].SetAction;
        SendToTopLevelWindows(WM_SETTINGCHANGE, setAction != 0 ? setAction : getAction, 0);
    }
}

void SetScreenSizeForTest(int width, int height, bool notify)
{
    // Starts from the current screen so that its other properties survive the change of size.
    VirtualScreen screen = GetVirtualScreen();
    screen.Width = width;
    screen.Height = height;
    SetVirtualScreen(screen);
    // The width goes in the low word and the height in the high word, each cut to 16 bits.
    if (notify)
        SendToTopLevelWindows(WM_DISPLAYCHANGE, 32, MAKELPARAM(WORD(width), WORD(height)));
}

void NotifyThemeChangedForTest()
{
    SendToTopLevelWindows(WM_THEMECHANGED, 0, 0);
}

// Clears the four override stores and nothing else; the virtual screen and its work area keep what
// was set.
void ResetSystemMetrics()
{
    gMetricOverrides.fill(std::nullopt);
    gRemoteSessionOverride.reset();
    gSettingOverrides.fill(std::nullopt);
    gNonClientOverride.reset();
}

void SendToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Collected first: a window may create or destroy windows while it handles the message.
    std::vector<HWND> windows;
    EnumWindows(EnumTopLevel, reinterpret_cast<LPARAM>(&windows));
    // SendMessage returns only after the window has handled the message, so an earlier handler may
    // have destroyed a window later in the list; IsWindow drops such handles.
    for (HWND wnd : windows)
        if (IsWindow(wnd))
            SendMessage(wnd, message, wParam, lParam);
}
