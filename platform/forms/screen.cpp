/*
 * Answers questions about the display and keeps the tables the whole application shares: forms,
 * data modules, fonts, monitors and cursors. The constructor fills the system fonts, cursors and
 * monitors first, and only then publishes itself through gScreen and installs ResolveScreenCursor,
 * which brings cursor lookups back to GetCursors. Screen and desktop sizes are asked of the system
 * on each call, while the font list and the canvas are made on first use and kept. Forms and data
 * modules are held as plain pointers, so an entry must be removed before its object is destroyed.
 */
#include "platform/forms/screen.h"

#include "platform/forms/custom_form.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_enum.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/format.h"
#include "platform/user/cursors.h"
#include "platform/user/monitors.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>

namespace
{
TScreen* gScreen = nullptr;

HCURSOR ResolveScreenCursor(TCursor cursor)
{
    return gScreen != nullptr ? gScreen->GetCursors(cursor) : nullptr;
}

// Copies only the face name, height and character set; weight, italics and the rest of the LOGFONT
// are not carried over.
void AssignLogFont(TFont* font, const LOGFONT& logFont)
{
    font->SetName(logFont.lfFaceName);
    font->SetHeight(logFont.lfHeight);
    font->SetCharset(logFont.lfCharSet);
}

int CollectFont(const LOGFONT* logFont, const TEXTMETRIC*, DWORD, LPARAM data)
{
    auto* list = reinterpret_cast<TStringList*>(data);
    // Vertical faces (their names start with '@') are not offered for horizontal text.
    if (logFont->lfFaceName[0] != '@')
        list->Add(logFont->lfFaceName);
    // Zero would end the enumeration, so a skipped face answers 1 as well.
    return 1;
}
}  // namespace

TScreen* Screen()
{
    return gScreen;
}

// Asks the system on each call, so Left, Top, Width and Height follow a change of resolution. A
// failed query gives an empty rectangle, not an error.
TRect TMonitor::BoundsRect() const
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfo(FHandle, &info))
        return TRect{};
    return info.rcMonitor;
}

TRect TMonitor::WorkareaRect() const
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfo(FHandle, &info))
        return TRect{};
    return info.rcWork;
}

TScreen::TScreen(TComponent* owner) : TComponent(owner)
{
    HDC dc = GetDC(nullptr);
    if (dc != nullptr) {
        FPixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
    }
    // Without a DC the field keeps its initial 96; this test catches a device that answers zero.
    if (FPixelsPerInch <= 0)
        FPixelsPerInch = 96;
    FMenuFont = std::make_unique<TFont>();
    FHintFont = std::make_unique<TFont>();
    FIconFont = std::make_unique<TFont>();
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        AssignLogFont(FMenuFont.get(), metrics.lfMenuFont);
        AssignLogFont(FHintFont.get(), metrics.lfStatusFont);
        AssignLogFont(FIconFont.get(), metrics.lfMessageFont);
    }
    // The cursor table has to be complete before the resolver is set, since from then on lookups
    // land in GetCursors.
    LoadStandardCursors();
    ReadMonitors();
    gScreen = this;
    SetCursorResolver(&ResolveScreenCursor);
}

TScreen::~TScreen()
{
    // Detached before anything is freed, so that no lookup reaches a table being torn down. The
    // test leaves the resolver alone if another instance has taken gScreen.
    if (gScreen == this) {
        SetCursorResolver(nullptr);
        gScreen = nullptr;
    }
    // The canvas still holds the DC's handle, so it goes before the DC is released.
    FCanvas.reset();
    if (FCanvasDC != nullptr)
        ReleaseDC(nullptr, FCanvasDC);
    for (auto& [index, owned] : FOwnedCursors)
        if (owned)
            DestroyCursor(FCursors[index]);
}

void TScreen::LoadStandardCursors()
{
    // The window manager's shapes for the standard numbers, as they stand before our resolver.
    SetCursorResolver(nullptr);
    for (TCursor cursor = crSizeAll; cursor <= crDefault; ++cursor)
        FCursors[cursor] = CursorHandleOf(cursor);
    // Set after the loop, so that whatever it stored for these two is replaced: crNone maps to no
    // cursor at all, crDefault to the arrow.
    FCursors[crNone] = nullptr;
    FDefaultCursor = LoadCursor(nullptr, reinterpret_cast<const char*>(std::uintptr_t(IDC_ARROW)));
    FCursors[crDefault] = FDefaultCursor;
}

// Leaves one entry, the primary monitor, with number 0. Both monitor lookups fall back on
// FMonitors.front(), so the list must not be left empty.
void TScreen::ReadMonitors()
{
    FMonitors.clear();
    auto monitor = std::make_unique<TMonitor>();
    monitor->FHandle = PrimaryMonitor();
    monitor->FPrimary = true;
    FMonitors.push_back(std::move(monitor));
}

Integer TScreen::Width() const
{
    return GetSystemMetrics(SM_CXSCREEN);
}

Integer TScreen::Height() const
{
    return GetSystemMetrics(SM_CYSCREEN);
}

Integer TScreen::DesktopLeft() const
{
    return GetSystemMetrics(SM_XVIRTUALSCREEN);
}

Integer TScreen::DesktopTop() const
{
    return GetSystemMetrics(SM_YVIRTUALSCREEN);
}

Integer TScreen::DesktopWidth() const
{
    return GetSystemMetrics(SM_CXVIRTUALSCREEN);
}

Integer TScreen::DesktopHeight() const
{
    return GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

TRect TScreen::DesktopRect() const
{
    // The origin can be negative: a 1920-wide monitor to the left of an equal primary one gives
    // left -1920 and width 3840, hence right 1920.
    return Bounds(DesktopLeft(), DesktopTop(), DesktopWidth(), DesktopHeight());
}

TRect TScreen::WorkAreaRect() const
{
    return MonitorWorkArea();
}

Integer TScreen::MonitorCount()
{
    return Integer(FMonitors.size());
}

TMonitor* TScreen::Monitors(Integer index)
{
    if (index < 0 || index >= Integer(FMonitors.size()))
        throw EListError(Format(SListIndexError, {index}));
    return FMonitors[std::size_t(index)].get();
}

TMonitor* TScreen::MonitorFromPoint(const TPoint& point)
{
    // The system names the nearest monitor even for a point outside them all; if its handle is not
    // in FMonitors, the first entry is returned instead of nullptr.
    HMONITOR handle = ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    for (auto& monitor : FMonitors)
        if (monitor->FHandle == handle)
            return monitor.get();
    return FMonitors.front().get();
}

TMonitor* TScreen::MonitorFromWindow(HWND wnd)
{
    HMONITOR handle = ::MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST);
    for (auto& monitor : FMonitors)
        if (monitor->FHandle == handle)
            return monitor.get();
    return FMonitors.front().get();
}

TCustomForm* TScreen::Forms(Integer index) const
{
    if (index < 0 || index >= Integer(FForms.size()))
        throw EListError(Format(SListIndexError, {index}));
    return FForms[std::size_t(index)];
}

TComponent* TScreen::DataModules(Integer index) const
{
    if (index < 0 || index >= Integer(FDataModules.size()))
        throw EListError(Format(SListIndexError, {index}));
    return FDataModules[std::size_t(index)];
}

TComponent* TScreen::FindFormOrDataModule(std::string_view name) const
{
    for (TCustomForm* form : FForms)
        if (SameText(form->Name(), name))
            return form;
    for (TComponent* dataModule : FDataModules)
        if (SameText(dataModule->Name(), name))
            return dataModule;
    return nullptr;
}

void TScreen::AddDataModule(TComponent* dataModule)
{
    if (std::find(FDataModules.begin(), FDataModules.end(), dataModule) == FDataModules.end())
        FDataModules.push_back(dataModule);
}

void TScreen::RemoveDataModule(TComponent* dataModule)
{
    std::erase(FDataModules, dataModule);
}

void TScreen::AddForm(TCustomForm* form)
{
    if (std::find(FForms.begin(), FForms.end(), form) == FForms.end())
        FForms.push_back(form);
}

// Must run while the form is still alive, because ContainsControl is called on it. The form leaves
// the list before the events fire, so a handler that walks Forms no longer meets it.
void TScreen::RemoveForm(TCustomForm* form)
{
    std::erase(FForms, form);
    if (FActiveForm == form)
        SetActiveForm(nullptr);
    if (FActiveControl != nullptr && (FActiveControl == static_cast<TWinControl*>(form) ||
                                      static_cast<TWinControl*>(form)->ContainsControl(FActiveControl)))
        SetActiveControl(nullptr);
}

void TScreen::SetActiveForm(TCustomForm* form)
{
    if (FActiveForm == form)
        return;
    // Stored before the event, so that the handler reads the new form from ActiveForm.
    FActiveForm = form;
    if (OnActiveFormChange)
        OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl* control)
{
    if (FActiveControl == control)
        return;
    FActiveControl = control;
    if (OnActiveControlChange)
        OnActiveControlChange(this);
}

void TScreen::LoadFonts()
{
    FFonts = std::make_unique<TStringList>();
    // A face can be reported once for each character set it covers; sorting with dupIgnore, set
    // before the first Add, keeps one entry per name.
    FFonts->SetSorted(true);
    FFonts->SetDuplicates(dupIgnore);
    HDC dc = GetDC(nullptr);
    LOGFONT logFont{};
    logFont.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(dc, &logFont, &CollectFont, reinterpret_cast<LPARAM>(FFonts.get()), 0);
    ReleaseDC(nullptr, dc);
}

TStrings* TScreen::Fonts()
{
    if (!FFonts)
        LoadFonts();
    return FFonts.get();
}

TCanvas* TScreen::Canvas()
{
    // One DC is held from the first call until the destructor. Callers share the canvas, and with
    // it the font or brush the last one set.
    if (!FCanvas) {
        FCanvasDC = GetDC(nullptr);
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->SetHandle(FCanvasDC);
    }
    return FCanvas.get();
}

void TScreen::SetCursor(TCursor value)
{
    // Stored before the message is sent, so that a window answering it reads the new value from
    // GetCursor.
    FCursor = value;
    if (value == crDefault) {
        // Let the window under the pointer choose its own shape again.
        TPoint pos{};
        GetCursorPos(&pos);
        // The message looks like a mouse move in the client area: HTCLIENT (1) in the low word and
        // WM_MOUSEMOVE (0x0200) in the high word give 0x02000001. Without it the old shape would
        // stay until the pointer next moved.
        HWND wnd = WindowFromPoint(pos);
        if (wnd != nullptr)
            SendMessage(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        else
            ::SetCursor(FDefaultCursor);
    } else {
        ::SetCursor(GetCursors(value));
    }
}

HCURSOR TScreen::GetCursors(TCursor index) const
{
    // Tests for presence, not for a null handle: crNone is present with nullptr, which hides the
    // pointer, while a missing index gives the arrow.
    auto it = FCursors.find(index);
    if (it == FCursors.end())
        return FDefaultCursor;
    return it->second;
}

void TScreen::SetCursors(TCursor index, HCURSOR handle)
{
    auto owned = FOwnedCursors.find(index);
    if (owned != FOwnedCursors.end()) {
        // Registering the same handle again must not destroy it, as it goes straight back into the
        // table.
        if (owned->second && FCursors[index] != handle)
            DestroyCursor(FCursors[index]);
        FOwnedCursors.erase(owned);
    }
    if (handle == nullptr && index != crNone) {
        if (index >= crSizeAll && index <= crDefault) {
            // A standard entry cannot be removed: it goes back to the window manager's shape.
            SetCursorResolver(nullptr);
            FCursors[index] = CursorHandleOf(index);
            SetCursorResolver(&ResolveScreenCursor);
        } else {
            FCursors.erase(index);
        }
        return;
    }
    FCursors[index] = handle;
    FOwnedCursors[index] = true;
}

// Scopes nest: each one saves what it found, so an inner scope puts back the outer one's cursor.
TScreenCursorScope::TScreenCursorScope(TCursor cursor) : FSaved(Screen() != nullptr ? Screen()->GetCursor() : crDefault)
{
    if (Screen() != nullptr)
        Screen()->SetCursor(cursor);
}

TScreenCursorScope::~TScreenCursorScope()
{
    if (Screen() != nullptr)
        Screen()->SetCursor(FSaved);
}

IMPLEMENT_CLASS(TScreen)
