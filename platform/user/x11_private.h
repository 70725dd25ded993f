#pragma once

// Shared by the x11_*.cpp files of the window manager only (and read by their own unit tests). It
// brings in Xlib, so nothing else outside platform/user includes it, and no public header ever does.

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/clipboard.h"
#include "platform/user/display_backend.h"
#include "platform/user/native_opacity.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Xlib names an X window `Window` and a clip list `Region`; the window manager has classes by both
// names. Renaming them while the headers are read keeps the two apart: here an X window is an
// XWindow and an X region an XRegion.
#define Window XWindow
#define Region XRegion
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#undef Window
#undef Region

#include "platform/user/x11_key_watcher.h"

namespace x11 {

// ---------------------------------------------------------------------------------------------
// Pure translations, kept apart from the connection so that tests can feed them synthetic events.

// What a key event means to the window manager. VirtualKey 0: a key the window manager has no
// code for (it is dropped).
struct KeyInput
{
    WORD VirtualKey = 0;
    BYTE Character = 0; // CP1251; 0 when the key types nothing
    WORD ScanCode = 0;
    bool IsExtended = false;
    // The layout the typed keysym belongs to, so that GetKeyboardLayout follows the user's group:
    // 0 when the key says nothing about it (digits, arrows, modifiers).
    std::uintptr_t LayoutId = 0;
};

// The CP1251 character a keysym types, 0 for none: Latin-1 printables, the Cyrillic block, the
// few typographic keysyms a Russian layout carries, Unicode keysyms, the keypad's characters and
// the control characters of Return, Tab, BackSpace and Escape.
BYTE Cp1251FromKeysym(KeySym sym);
// The virtual key of a keysym: by the US position of the character for Latin and punctuation, by
// the Russian position for Cyrillic letters, by name for the function, navigation, keypad and
// modifier keys. 0 when unknown.
WORD VirtualKeyFromKeysym(KeySym sym);
// baseSym: the keycode's keysym in the first group without modifiers (it names the key whatever
// the layout); typedSym: what the key types now, with group and modifiers applied. state: the
// event's modifier mask. keycode: the X keycode (evdev numbering: scan code + 8).
KeyInput TranslateKey(KeySym baseSym, KeySym typedSym, unsigned state, unsigned keycode);

// Caps Lock and Num Lock can change while another program has the keyboard, so each key event's
// modifier state (LockMask, and the mask the server gives Num Lock) is the truth about them. Sets
// the toggle bits of VK_CAPITAL and VK_NUMLOCK in a 256-byte key state to match; answers whether
// anything changed.
bool SyncLockToggles(unsigned state, unsigned numLockMask, BYTE* keyState);

// A pointer event in the window manager's terms. Buttons 4 and 5 are the wheel; their releases and
// the sideways buttons mean nothing. Leaving a window for somewhere else is a move to that place.
struct PointerInput
{
    NativeMouseAction Action = NativeMouseAction::Move;
    MouseButton Button = MouseButton::Left;
    int WheelDelta = 0;
    TPoint Screen{};
};
std::optional<PointerInput> TranslatePointer(const XEvent& event);

// Focus changes that move the keyboard between top-level windows: answers true (gained), false
// (lost) or nothing for the changes grabs and the pointer cause, and for moves inside one window.
std::optional<bool> TranslateFocus(const XFocusChangeEvent& event);

// The work area from the desktop's _NET_WORKAREA numbers (x, y, width, height of the first
// desktop), clipped to the screen; the whole screen when they are missing or make no sense.
TRect WorkAreaFromNumbers(const long* numbers, unsigned long count, const TSize& screen);

// Whether the desktop shows a window as its icon, as its window manager records it: the ICCCM
// WM_STATE (the first number: 3 iconic, 1 normal, 0 withdrawn), or the EWMH _NET_WM_STATE list
// (iconic while it holds _NET_WM_STATE_HIDDEN). Nothing when WM_STATE says neither.
std::optional<bool> IconicFromWmState(const long* values, unsigned long count);
bool IconicFromNetWmState(const Atom* states, unsigned long count, Atom hidden);

// The standard cursor font shape for a system cursor id (IDC_*), or -1 for none.
int CursorFontShape(int cursorId);

// How the server keeps pixels for the screen's visual. A 32-bit little-endian TrueColor layout
// with 8-bit channels in the places our surfaces use can take the surface's rows as they are;
// anything else is repacked through the channel masks.
struct PixelLayout
{
    unsigned long RedMask = 0;
    unsigned long GreenMask = 0;
    unsigned long BlueMask = 0;
    int BitsPerPixel = 0;
    int ByteOrder = LSBFirst;
};
bool IsDirectLayout(const PixelLayout& layout);
// One surface pixel (0xAARRGGBB) as the visual's pixel value.
unsigned long PackPixel(std::uint32_t pixel, const PixelLayout& layout);

// A window region (window coordinates) as the Shape extension takes it: X keeps rectangle
// positions in 16 bits and sizes in unsigned 16 bits, so parts beyond that range are cut off and
// rectangles left empty are dropped.
std::vector<XRectangle> ShapeRectangles(const std::vector<TRect>& rects);

// Which answer a selection request gets.
enum class SelectionAnswer
{
    Targets, // the list of offered targets
    Text,    // the text as UTF-8
    Picture, // the picture as a PNG file
    Refuse,
};

// The atoms the backend uses, interned once at connection.
struct Atoms
{
    Atom WmProtocols = 0;
    Atom WmDeleteWindow = 0;
    Atom MotifWmHints = 0;
    Atom NetWmName = 0;
    Atom NetWmIcon = 0;
    Atom NetWmState = 0;
    Atom NetWmStateAbove = 0;
    Atom NetWmStateSkipTaskbar = 0;
    Atom NetWmStateHidden = 0;
    Atom WmState = 0;
    Atom NetWmWindowType = 0;
    Atom NetWmWindowTypeNormal = 0;
    Atom NetWmWindowTypeUtility = 0;
    Atom NetWmWindowTypePopupMenu = 0;
    Atom NetWmWindowOpacity = 0;
    Atom NetWorkArea = 0;
    Atom NetActiveWindow = 0;
    Atom Utf8String = 0;
    Atom Clipboard = 0;
    Atom Targets = 0;
    Atom Text = 0;
    Atom ImagePng = 0;
    Atom Incr = 0;
    Atom TransferProperty = 0; // where converted selections are delivered to us
};
SelectionAnswer AnswerSelectionRequest(Atom target, const Atoms& atoms, bool haveText, bool havePicture = false);

// ---------------------------------------------------------------------------------------------
// The backend.

class X11Backend;

// The clipboard bridge: owns CLIPBOARD while the window manager's clipboard holds text or a
// picture (offered as image/png), and brings
// text that another program owns into it when one of our windows gains the focus.
class SelectionBridge : public ClipboardBridge
{
public:
    explicit SelectionBridge(X11Backend& backend) : FBackend(backend) {}
    void ClipboardChanged(const std::optional<std::string>& utf8Text) override;
    void ClipboardPictureChanged(const std::optional<std::vector<std::uint8_t>>& png) override;

    void OnSelectionRequest(const XSelectionRequestEvent& request);
    void OnSelectionClear(const XSelectionClearEvent& clear);
    void OnSelectionNotify(const XSelectionEvent& notify);
    // Asks the owner of CLIPBOARD, when it is another program, for its text.
    void RequestForeignText(Time time);

private:
    X11Backend& FBackend;
    std::string FText; // what we offer while we own CLIPBOARD
    bool FHasText = false;
    std::optional<std::vector<std::uint8_t>> FPicture; // the picture we offer, a PNG file
    bool FIsOwner = false;
};

struct NativeRecord
{
    XWindow Handle = 0;
    TRect Bounds{}; // what we last asked for or were told, screen coordinates
    bool IsPopup = false;
    bool IsMapped = false;   // MapNotify seen and no UnmapNotify since
    bool WantsFocus = false; // focus asked for before the window could take it
    // Iconified at our asking or by the desktop: the desktop mapping it again restores it.
    bool IsIconic = false;
    // The request number of our last move or resize: configure events the server sent before it
    // describe a state we have since replaced, and are not news from the outside world.
    unsigned long ConfigureSerial = 0;
    // The request number of our last change of the window's state (shown, iconified, withdrawn):
    // state properties the desktop wrote before it answer an older question.
    unsigned long StateSerial = 0;
    // Made on the 32-bit visual: its pixels go to the server with their premultiplied alpha.
    bool HasAlpha = false;
    bool ShowsAlpha = false; // the window manager gave it a per-pixel image; opaque until then
};

class X11Backend : public DisplayBackend, public NativeOpacity
{
public:
    // Takes an open connection; throws nothing. Use CreateX11Backend.
    explicit X11Backend(Display* display);
    ~X11Backend() override;

    const char* Name() const override { return "x11"; }
    bool HasCapability(BackendCapability capability) const override;
    TSize ScreenSize() const override;
    TRect WorkArea() const override;

    void CreateNativeWindow(HWND wnd, const NativeWindowParams& params) override;
    void DestroyNativeWindow(HWND wnd) override;
    void ShowNativeWindow(HWND wnd, bool visible, bool activate) override;
    void SetNativeBounds(HWND wnd, const TRect& bounds) override;
    void RestackNativeWindow(HWND wnd, HWND below) override;
    void SetNativeTitle(HWND wnd, const AnsiString& title) override;
    void SetNativeOpacity(HWND wnd, BYTE alpha) override;  // NativeOpacity
    void SetNativeShape(HWND wnd, const Region* shape) override;
    void SetNativeFocus(HWND wnd) override;

    void Present(HWND wnd, const PixelView& pixels, const TRect& dirty) override;

    void PumpNativeInput(DWORD timeoutMs) override;
    void WakeUp() override;

    void GrabPointer(HWND wnd) override;
    void UngrabPointer() override;
    void SetCursorShape(HCURSOR cursor) override;
    void WarpPointer(const TPoint& screen) override;

    Display* Connection() const { return FDisplay; }
    const Atoms& AtomTable() const { return FAtoms; }
    // The unmapped window that owns selections and receives converted ones.
    XWindow HelperWindow() const { return FHelper; }
    // The time of the last event that carried one, for selection ownership.
    Time LastEventTime() const { return FLastTime; }

private:
    // Connection (x11_connection.cpp).
    void InternAtoms();
    bool DrainEvents(); // handles every queued event; true when there was one
    // Input (x11_input.cpp).
    void HandleEvent(XEvent& event);
    void HandleKey(XKeyEvent& event);
    void HandleConfigure(const XConfigureEvent& event);
    void HandleStateProperty(const XPropertyEvent& event);
    std::optional<bool> ReadDesktopIconic(XWindow window, Atom property);
    bool IsFocusStillOurs(); // the server's focus is on one of our windows now
    bool IsWindowManagerRunning() const;
    HWND FindHandle(XWindow window) const;
    NativeRecord* FindRecord(HWND wnd);
    // Windows (x11_windows.cpp).
    void TakeFocus(NativeRecord& record);
    // Cursors (x11_cursors.cpp).
    Cursor CursorFor(HCURSOR cursor);
    Cursor BuildImageCursor(HCURSOR cursor);
    void FreeCursors();
    // Present (x11_present.cpp).
    void PutPixels(const NativeRecord& record, const PixelView& pixels, const TRect& area);
    void SetNativePixelAlpha(HWND wnd, bool shown) override;
    // The 32-bit visual's GC, made with the first window on it.
    GC AlphaGc(XWindow window);

    Display* FDisplay = nullptr;
    int FScreen = 0;
    XWindow FRoot = 0;
    Visual* FVisual = nullptr;
    int FDepth = 0;
    PixelLayout FLayout{};
    bool FHasShape = false;    // the server speaks the Shape extension
    // A 32-bit TrueColor visual with alpha, and the colormap windows on it need; none when the
    // server offers no such visual.
    Visual* FArgbVisual = nullptr;
    Colormap FArgbColormap = 0;
    GC FArgbGc = nullptr;
    Atom FCompositorSelection = 0; // _NET_WM_CM_Sn: owned while a compositing manager runs
    Atom FWindowManagerSelection = 0; // WM_Sn: owned while a window manager runs
    unsigned FNumLockMask = 0; // the modifier bit Num Lock sets in event states
    // The key each X key code pressed, until its release: a typing tool maps a spare key code to
    // a letter for one press and maps it away again, and the release read after that translates
    // to nothing; it must still let go of the key its press held.
    std::map<unsigned, KeyInput> FPressedKeys;
    std::unique_ptr<KeyWatcher> FKeyWatcher;
    GC FGc = nullptr;
    XWindow FHelper = 0;
    int FWakeFd = -1; // an eventfd other threads write to end a wait
    Atoms FAtoms{};
    Time FLastTime = CurrentTime;
    // The request number of our last focus change: focus events the server sent before it were
    // overtaken by it, and acting on them would move the focus back and forth without end.
    unsigned long FFocusSerial = 0;
    std::map<HWND, NativeRecord> FWindows;
    std::map<XWindow, HWND> FHandles;
    HWND FGrab = nullptr;
    HCURSOR FCursor = nullptr;
    Cursor FShownCursor = 0;
    std::map<HCURSOR, Cursor> FCursors; // the standard shapes
    HCURSOR FImageHandle = nullptr;     // the latest drawn cursor and its X cursor
    Cursor FImageCursor = 0;
    Cursor FBlankCursor = 0;
    std::vector<std::uint32_t> FScratch; // repacked pixels for visuals that need it
    std::map<HWND, TRect> FExposed;      // expose areas gathered until the last of a series
    SelectionBridge FSelection;
};

// Xlib reports protocol errors through a process-wide handler whose default ends the program. The
// backend installs one that counts them instead: a window the server destroyed under us, a
// restack the window manager refused, are not reasons to stop.
void InstallErrorHandler();
int ProtocolErrorCount();

} // namespace x11
