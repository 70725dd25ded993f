/*
 * Loads the theme library at start-up, fills a table of function pointers from it and keeps one
 * cached theme handle per object type. All of this lives in a single state object that the free
 * functions share. Handles are opened on first request and stay cached until they are closed, the
 * class list changes or the theme changes. A hidden window receives the theme change message, upon
 * which the handles are dropped, the active flag is read again and the registered notificators are
 * called. InitializeVisualStyles must run before notificators are created, since they register
 * only while the library is bound.
 */
#include "controls/foundation/visual_styles.h"

#include "platform/forms/application.h"
#include "platform/forms/object_window.h"
#include "platform/gdi/device_context.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/hresult.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/system_info.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <array>

namespace {
// Indexed by TdxThemedObjectType, so the order must match that enum exactly.
constexpr const char16_t* kThemeClassNames[totCount] = {
    u"Button",  u"Clock", u"ComboBox",   u"Edit",     u"ExplorerBar", u"Header",   u"ListView", u"Menu",
    u"Page",    u"Progress", u"Rebar",   u"ScrollBar", u"Spin",       u"StartPanel", u"Status", u"Tab",
    u"TaskBand", u"TaskBar", u"ToolBar", u"ToolTip",  u"TrackBar",    u"TrayNotify", u"TreeView", u"Window"};

// Counted in wide characters, not bytes, as GetCurrentThemeName expects.
constexpr int kThemeNameBufferSize = 1024;

struct ThemeData
{
    // Null means no theme is open for this type.
    HTHEME Handle = nullptr;
    // The class list last opened. It can outlive the handle, so that the same theme can be
    // reopened after a theme change.
    WideString ClassList;
};

struct VisualStylesState
{
    HMODULE Library = nullptr;
    bool WindowsXPOrNewer = false;
    DWORD MajorVersion = 0;
    bool ThemeActive = false;
    ThemeTable Functions;
    std::array<ThemeData, totCount> Cache;
    // Not owned: each notificator adds and removes itself.
    std::vector<TdxThemeChangedNotificator*> Notificators;
    HWND Receiver = nullptr;
};

VisualStylesState& State()
{
    static VisualStylesState state;
    return state;
}

template <typename F>
void Bind(HMODULE library, const char* name, F& function)
{
    // A missing export gives a null entry, which is why callers test each entry before using it.
    function = reinterpret_cast<F>(GetProcAddress(library, name));
}

void BindUxThemeFunctions(HMODULE library, ThemeTable& t)
{
    Bind(library, "OpenThemeData", t.OpenThemeData);
    Bind(library, "CloseThemeData", t.CloseThemeData);
    Bind(library, "IsThemeActive", t.IsThemeActive);
    Bind(library, "IsAppThemed", t.IsAppThemed);
    Bind(library, "GetCurrentThemeName", t.GetCurrentThemeName);
    Bind(library, "DrawThemeBackground", t.DrawThemeBackground);
    Bind(library, "DrawThemeParentBackground", t.DrawThemeParentBackground);
    Bind(library, "DrawThemeText", t.DrawThemeText);
    Bind(library, "DrawThemeEdge", t.DrawThemeEdge);
    Bind(library, "GetThemeBackgroundContentRect", t.GetThemeBackgroundContentRect);
    Bind(library, "GetThemeBackgroundRegion", t.GetThemeBackgroundRegion);
    Bind(library, "GetThemePartSize", t.GetThemePartSize);
    Bind(library, "GetThemeColor", t.GetThemeColor);
    Bind(library, "IsThemeBackgroundPartiallyTransparent", t.IsThemeBackgroundPartiallyTransparent);
}

bool ReadThemeActive()
{
    const ThemeTable& t = State().Functions;
    return t.IsThemeActive != nullptr && t.IsThemeActive() != FALSE;
}

void OnThemeChangedMessage()
{
    // Old handles go first and listeners are told last, so a listener that asks for a handle gets
    // one opened for the new theme.
    CloseAllThemeHandles();
    State().ThemeActive = ReadThemeActive();
    // A copy: a listener may free its notificator while being told.
    const std::vector<TdxThemeChangedNotificator*> listeners = State().Notificators;
    // The live list is searched before the pointer is used, because an earlier listener may have
    // destroyed this notificator. One added during the round is not called until the next change.
    for (TdxThemeChangedNotificator* notificator : listeners)
        if (std::find(State().Notificators.begin(), State().Notificators.end(), notificator) !=
                State().Notificators.end() &&
            notificator->OnThemeChanged)
            notificator->OnThemeChanged();
}

void ReceiverWndProc(TMessage& message)
{
    if (message.Msg != WM_THEMECHANGED) {
        message.Result = DefWindowProc(State().Receiver, message.Msg, message.WParam, message.LParam);
        return;
    }
    try {
        message.Result = 0;
        OnThemeChangedMessage();
    } catch (const Exception&) {
        // An exception goes to the application's handler instead of out through the window
        // procedure; it is rethrown only when there is no application.
        if (TApplication* application = ApplicationOrNull())
            application->HandleException(nullptr);
        else
            throw;
    }
}
} // namespace

void InitializeVisualStyles()
{
    VisualStylesState& state = State();
    OSVERSIONINFO info{};
    // GetVersionEx requires the structure size to be filled in beforehand.
    info.dwOSVersionInfoSize = sizeof(info);
    GetVersionEx(&info);
    state.MajorVersion = info.dwMajorVersion;
    // Version 5.0 (Windows 2000) is left out; 5.1 (XP), 5.2 and 6.0 upward pass.
    state.WindowsXPOrNewer = info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion != 0);
    if (state.WindowsXPOrNewer)
        state.Library = LoadLibraryA(kThemeLibraryName);
    if (state.Library == nullptr)
        return;
    // The table must be filled before ReadThemeActive, which calls through it.
    BindUxThemeFunctions(state.Library, state.Functions);
    state.ThemeActive = ReadThemeActive();
    state.Receiver = AllocateHWnd(TWndMethod(&ReceiverWndProc));
}

void FinalizeVisualStyles()
{
    VisualStylesState& state = State();
    if (state.Library != nullptr) {
        // The receiver goes first, so no theme change can arrive while the rest is taken down.
        DeallocateHWnd(state.Receiver);
        state.Receiver = nullptr;
        state.ThemeActive = false;
        // Must come before FreeLibrary, because CloseThemeData is code inside the library. It
        // works although ThemeActive is already false, since it does not test that flag.
        CloseAllThemeHandles();
        state.Notificators.clear();
        FreeLibrary(state.Library);
    }
    // Also clears the function table, whose pointers would otherwise lead into the unloaded
    // library.
    state = VisualStylesState{};
}

bool ThemeLibraryBound() { return State().Library != nullptr; }

bool RunsOnWindowsXPOrNewer() { return State().WindowsXPOrNewer; }

DWORD WindowsMajorVersion() { return State().MajorVersion; }

bool AreVisualStylesAvailable(TdxThemedObjectTypes types)
{
    if (!ThemeLibraryBound() || !State().ThemeActive)
        return false;
    // Tests each requested type by opening its theme, which leaves the handle cached. A set of 5
    // (bits 0 and 2) asks for totButton and totComboBox. GetThemeHandle calls back with an empty
    // set, which skips this loop and so ends the recursion.
    for (int type = 0; type < totCount; ++type)
        if ((types & ThemeTypeBit(TdxThemedObjectType(type))) && GetThemeHandle(TdxThemedObjectType(type)) == nullptr)
            return false;
    return true;
}

bool IsThemeTypeAvailable(TdxThemedObjectType type)
{
    return State().ThemeActive && ThemeLibraryBound() && GetThemeHandle(type) != nullptr;
}

HTHEME GetThemeHandle(TdxThemedObjectType type, const WideChar* classList)
{
    if (!AreVisualStylesAvailable(0))
        return nullptr;
    ThemeData& data = State().Cache[type];
    if (data.Handle != nullptr) {
        // With no class list given, whatever is open will do. Otherwise the names are compared
        // without case: with "Button" cached, "BUTTON" returns the same handle, while "Edit"
        // closes it and opens another.
        if (classList == nullptr || UpperWide(classList) == UpperWide(data.ClassList))
            return data.Handle;
        CloseThemeHandle(type);
    }
    // The caller's list comes first, then the remembered one, then the type's own class name.
    WideString toOpen = classList != nullptr ? WideString(classList)
                        : !data.ClassList.empty() ? data.ClassList
                                                  : WideString(kThemeClassNames[type]);
    const ThemeTable& t = State().Functions;
    HTHEME handle = t.OpenThemeData != nullptr ? t.OpenThemeData(nullptr, toOpen.c_str()) : nullptr;
    if (handle == nullptr) {
        // Forgetting the failed list lets the next call without a list fall back to the type's own
        // class name. The failure itself is not cached, so each later call tries again.
        data.ClassList.clear();
        return nullptr;
    }
    data.Handle = handle;
    data.ClassList = toOpen;
    return handle;
}

// Answers 1 when themes are unavailable, 0 when nothing was open, otherwise the library's result.
// Unlike CloseAllThemeHandles it also forgets the class list.
int CloseThemeHandle(TdxThemedObjectType type)
{
    if (!AreVisualStylesAvailable(0))
        return 1;
    ThemeData& data = State().Cache[type];
    if (data.Handle == nullptr)
        return 0;
    const ThemeTable& t = State().Functions;
    const HRESULT result = t.CloseThemeData != nullptr ? t.CloseThemeData(data.Handle) : 0;
    data.Handle = nullptr;
    data.ClassList.clear();
    return int(result);
}

void CloseAllThemeHandles()
{
    const ThemeTable& t = State().Functions;
    for (ThemeData& data : State().Cache)
        if (data.Handle != nullptr) {
            if (t.CloseThemeData != nullptr)
                t.CloseThemeData(data.Handle);
            // ClassList is kept on purpose: GetThemeHandle without a list then reopens the theme
            // with it.
            data.Handle = nullptr;
        }
}

bool GetCurrentThemeNames(WideString& file, WideString& color, WideString& size)
{
    const ThemeTable& t = State().Functions;
    if (t.GetCurrentThemeName == nullptr)
        return false;
    std::array<WideChar, kThemeNameBufferSize> fileBuffer{}, colorBuffer{}, sizeBuffer{};
    // Anything but S_OK counts as failure, and the caller's strings are then left unchanged.
    if (t.GetCurrentThemeName(fileBuffer.data(), kThemeNameBufferSize, colorBuffer.data(), kThemeNameBufferSize,
                              sizeBuffer.data(), kThemeNameBufferSize) != 0)
        return false;
    file = fileBuffer.data();
    color = colorBuffer.data();
    size = sizeBuffer.data();
    return true;
}

WideString UpperWide(const WideString& text)
{
    WideString result = text;
    // Only the letters a to z change, by 32: 'a' (97) becomes 'A' (65). Other alphabets stay as
    // they are.
    for (WideChar& c : result)
        if (c >= u'a' && c <= u'z')
            c = WideChar(c - 32);
    return result;
}

WideString UpperFileNamePart(const WideString& path)
{
    // "C:\Themes\Luna.msstyles" gives "LUNA.MSSTYLES"; a path without a separator is used whole.
    const std::size_t slash = path.find_last_of(u"\\/");
    return UpperWide(slash == WideString::npos ? path : path.substr(slash + 1));
}

bool IsLunaOrRoyaleTheme()
{
    WideString file, color, size;
    if (!AreVisualStylesAvailable(0) || !GetCurrentThemeNames(file, color, size))
        return false;
    const WideString name = UpperFileNamePart(file);
    // The literals must be in upper case to match UpperFileNamePart.
    return name == u"LUNA.MSSTYLES" || name == u"ROYALE.MSSTYLES";
}

bool TextEqualsIgnoreCase(const AnsiString& s1, const AnsiString& s2) { return AnsiUpperCase(s1) == AnsiUpperCase(s2); }

HWND ThemeChangeReceiverWindow() { return State().Receiver; }

HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const TRect& r, const TRect* clip)
{
    const auto fn = State().Functions.DrawThemeBackground;
    // E_FAIL stands for a missing entry, here and in the forwarders below that return HRESULT;
    // output arguments are then untouched.
    return fn != nullptr ? fn(theme, dc, part, state, &r, clip) : E_FAIL;
}

HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const TRect& r, UINT edge, UINT flags,
                      TRect* content)
{
    const auto fn = State().Functions.DrawThemeEdge;
    return fn != nullptr ? fn(theme, dc, part, state, &r, edge, flags, content) : E_FAIL;
}

HRESULT DrawThemeTextAnsi(HTHEME theme, HDC dc, int part, int state, const AnsiString& text, DWORD flags,
                          const TRect& r)
{
    const auto fn = State().Functions.DrawThemeText;
    // The library takes UTF-16, so the text is converted from code page 1251 and its length is
    // passed in UTF-16 units.
    const WideString wide = Cp1251ToUtf16(text);
    return fn != nullptr ? fn(theme, dc, part, state, wide.c_str(), int(wide.size()), flags, 0, &r) : E_FAIL;
}

HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const TRect& bounds,
                                      TRect& content)
{
    const auto fn = State().Functions.GetThemeBackgroundContentRect;
    return fn != nullptr ? fn(theme, dc, part, state, &bounds, &content) : E_FAIL;
}

HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, const TRect* r, THEMESIZE kind, TSize& size)
{
    const auto fn = State().Functions.GetThemePartSize;
    return fn != nullptr ? fn(theme, dc, part, state, r, kind, &size) : E_FAIL;
}

HRESULT GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF& color)
{
    const auto fn = State().Functions.GetThemeColor;
    return fn != nullptr ? fn(theme, part, state, property, &color) : E_FAIL;
}

bool IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state)
{
    const auto fn = State().Functions.IsThemeBackgroundPartiallyTransparent;
    // A missing entry answers false, so the part counts as opaque.
    return fn != nullptr && fn(theme, part, state) != FALSE;
}

HRESULT DrawThemeParentBackground(HWND wnd, HDC dc, const TRect* r)
{
    const auto fn = State().Functions.DrawThemeParentBackground;
    if (fn == nullptr)
        return E_FAIL;
    // The parent paints into this DC and may select another font; the old one is put back even
    // when the call fails.
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    const HRESULT result = fn(wnd, dc, r);
    SelectObject(dc, font);
    return result;
}

TdxThemeChangedNotificator::TdxThemeChangedNotificator()
{
    if (ThemeLibraryBound())
        State().Notificators.push_back(this);
}

TdxThemeChangedNotificator::~TdxThemeChangedNotificator()
{
    auto& list = State().Notificators;
    // Does nothing if this notificator was not registered or the list has already been cleared.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
