/*
 * Sets up the state that the other backend code draws on: screen, visual, pixel layout, atoms,
 * graphics context, a helper window and an eventfd for waking the input wait. Input is pumped by
 * first emptying Xlib's queue, then sleeping in poll on the server's socket and the eventfd, then
 * emptying the queue again. Another thread ends that sleep by writing to the eventfd, so it never
 * has to touch the connection. Window manager and compositor presence is queried from the server
 * on each call, while the visual and the shape extension are looked up once at construction.
 */
#include "platform/rtl/sync.h"
#include "platform/user/x11_private.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// The connection to the X server: opening, the atoms, the screen, and the wait for input that a
// worker thread can cut short.

namespace x11 {
namespace {

std::atomic<int> gProtocolErrors{0};

// Xlib's default handler ends the process on a protocol error; this one replaces it, so a request
// naming a window that has just vanished only raises the count. Xlib ignores the return value.
int CountProtocolError(Display* /*display*/, XErrorEvent* /*error*/)
{
    gProtocolErrors.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

// The bits per pixel the server uses in images of the given depth.
int BitsPerPixelOfDepth(Display* display, int depth)
{
    // Depth and storage size differ: a depth of 24 is commonly stored in 32 bits per pixel. The
    // result stays 0 if the server lists no format for the depth.
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth)
            bits = formats[i].bits_per_pixel;
    if (formats)
        XFree(formats);
    return bits;
}

} // namespace

void InstallErrorHandler()
{
    XSetErrorHandler(CountProtocolError);
}

int ProtocolErrorCount()
{
    return gProtocolErrors.load(std::memory_order_relaxed);
}

TRect WorkAreaFromNumbers(const long* numbers, unsigned long count, const TSize& screen)
{
    const TRect whole{0, 0, screen.cx, screen.cy};
    if (numbers == nullptr || count < 4)
        return whole;
    // Each number is a CARD32 the server may give as a long; a work area beyond 2^30 is nonsense.
    constexpr long kLimit = 1L << 30;
    // One bad number discards all four: {0, 27, 1920, -1} yields the whole screen. The check also
    // comes before the casts below, so narrowing to int loses nothing.
    for (unsigned long i = 0; i < 4; ++i)
        if (numbers[i] < 0 || numbers[i] > kLimit)
            return whole;
    TRect area = Bounds(int(numbers[0]), int(numbers[1]), int(numbers[2]), int(numbers[3]));
    TRect clipped;
    // An area that misses the screen entirely would leave nothing to place windows in, so the
    // whole screen stands in for it.
    if (!IntersectRect(clipped, area, whole))
        return whole;
    return clipped;
}

// Takes ownership of an open connection, which the destructor closes. FSelection receives a
// reference to a backend still under construction, so it must not be used until the atoms and the
// helper window exist.
X11Backend::X11Backend(Display* display) : FDisplay(display), FSelection(*this)
{
    InstallErrorHandler();
    FScreen = DefaultScreen(FDisplay);
    FRoot = RootWindow(FDisplay, FScreen);
    FVisual = DefaultVisual(FDisplay, FScreen);
    FDepth = DefaultDepth(FDisplay, FScreen);
    FLayout.RedMask = FVisual->red_mask;
    FLayout.GreenMask = FVisual->green_mask;
    FLayout.BlueMask = FVisual->blue_mask;
    FLayout.BitsPerPixel = BitsPerPixelOfDepth(FDisplay, FDepth);
    FLayout.ByteOrder = ImageByteOrder(FDisplay);
    FGc = XCreateGC(FDisplay, FRoot, 0, nullptr);
    int shapeEvents = 0;
    int shapeErrors = 0;
    FHasShape = XShapeQueryExtension(FDisplay, &shapeEvents, &shapeErrors) != 0;
    XVisualInfo argb{};
    // A window whose visual differs from its parent's needs a colormap made for that visual, hence
    // one is created along with it. Without a 32-bit visual, FArgbVisual tells HasCapability to
    // deny translucency.
    if (XMatchVisualInfo(FDisplay, FScreen, 32, TrueColor, &argb) != 0) {
        FArgbVisual = argb.visual;
        FArgbColormap = XCreateColormap(FDisplay, FRoot, FArgbVisual, AllocNone);
    }
    // Both selections are per screen: on screen 0 the names are _NET_WM_CM_S0 and WM_S0.
    const std::string compositor = "_NET_WM_CM_S" + std::to_string(FScreen);
    FCompositorSelection = XInternAtom(FDisplay, compositor.c_str(), 0);
    const std::string windowManager = "WM_S" + std::to_string(FScreen);
    FWindowManagerSelection = XInternAtom(FDisplay, windowManager.c_str(), 0);
    InternAtoms();

    // The helper window owns the clipboard selection and receives transferred text. It is
    // InputOnly, has no pixels, and is not mapped here.
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    FHelper = XCreateWindow(FDisplay, FRoot, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask,
                            &attributes);

    // Which modifier bit Num Lock occupies depends on the keyboard map, so the server is asked.
    FNumLockMask = XkbKeysymToModifiers(FDisplay, XK_Num_Lock);
    // Held keys repeat as presses alone, so a repeat never looks like the key going up.
    XkbSetDetectableAutoRepeat(FDisplay, 1, nullptr);
    FWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    FKeyWatcher = std::make_unique<KeyWatcher>(DisplayString(FDisplay));
    // Registered only now because a clipboard change uses the connection, the atoms and the helper
    // window.
    SetClipboardBridge(&FSelection);
    XFlush(FDisplay);
}

X11Backend::~X11Backend()
{
    // Detached first, so that no later clipboard change reaches a connection being torn down.
    SetClipboardBridge(nullptr);
    for (auto& [wnd, record] : FWindows)
        XDestroyWindow(FDisplay, record.Handle);
    FWindows.clear();
    FHandles.clear();
    FreeCursors();
    if (FHelper)
        XDestroyWindow(FDisplay, FHelper);
    if (FGc)
        XFreeGC(FDisplay, FGc);
    if (FArgbGc)
        XFreeGC(FDisplay, FArgbGc);
    if (FArgbColormap)
        XFreeColormap(FDisplay, FArgbColormap);
    // Everything freed above needs the connection, so closing it comes after them.
    XCloseDisplay(FDisplay);
    if (FWakeFd >= 0)
        close(FWakeFd);
}

void X11Backend::InternAtoms()
{
    struct Entry
    {
        const char* Name;
        Atom* Target;
    };
    const Entry entries[] = {
        {"WM_PROTOCOLS", &FAtoms.WmProtocols},
        {"WM_DELETE_WINDOW", &FAtoms.WmDeleteWindow},
        {"_MOTIF_WM_HINTS", &FAtoms.MotifWmHints},
        {"_NET_WM_NAME", &FAtoms.NetWmName},
        {"_NET_WM_STATE", &FAtoms.NetWmState},
        {"_NET_WM_STATE_ABOVE", &FAtoms.NetWmStateAbove},
        {"_NET_WM_STATE_SKIP_TASKBAR", &FAtoms.NetWmStateSkipTaskbar},
        {"_NET_WM_STATE_HIDDEN", &FAtoms.NetWmStateHidden},
        {"WM_STATE", &FAtoms.WmState},
        {"_NET_WM_WINDOW_TYPE", &FAtoms.NetWmWindowType},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &FAtoms.NetWmWindowTypeNormal},
        {"_NET_WM_WINDOW_TYPE_UTILITY", &FAtoms.NetWmWindowTypeUtility},
        {"_NET_WM_WINDOW_TYPE_POPUP_MENU", &FAtoms.NetWmWindowTypePopupMenu},
        {"_NET_WM_WINDOW_OPACITY", &FAtoms.NetWmWindowOpacity},
        {"_NET_WORKAREA", &FAtoms.NetWorkArea},
        {"_NET_WM_ICON", &FAtoms.NetWmIcon},
        {"_NET_ACTIVE_WINDOW", &FAtoms.NetActiveWindow},
        {"UTF8_STRING", &FAtoms.Utf8String},
        {"CLIPBOARD", &FAtoms.Clipboard},
        {"TARGETS", &FAtoms.Targets},
        {"TEXT", &FAtoms.Text},
        {"image/png", &FAtoms.ImagePng},
        {"INCR", &FAtoms.Incr},
        {"SELECTION_TRANSFER", &FAtoms.TransferProperty},
    };
    constexpr int kCount = int(sizeof(entries) / sizeof(entries[0]));
    char* names[kCount];
    Atom atoms[kCount];
    for (int i = 0; i < kCount; ++i)
        names[i] = const_cast<char*>(entries[i].Name);
    // One round trip for all of them.
    XInternAtoms(FDisplay, names, kCount, 0, atoms);
    for (int i = 0; i < kCount; ++i)
        *entries[i].Target = atoms[i];
}

bool X11Backend::IsWindowManagerRunning() const
{
    // Asked each time, as a window manager may start or stop while the program runs: it owns its
    // screen's selection, or at least redirects the root window's children to itself.
    if (XGetSelectionOwner(FDisplay, FWindowManagerSelection) != 0)
        return true;
    // all_event_masks combines the selections of all clients, so another program's redirect shows
    // up here.
    XWindowAttributes root{};
    return XGetWindowAttributes(FDisplay, FRoot, &root) && (root.all_event_masks & SubstructureRedirectMask) != 0;
}

bool X11Backend::HasCapability(BackendCapability capability) const
{
    switch (capability) {
    case BackendCapability::NativeWindows:
    case BackendCapability::PointerGrab:
    case BackendCapability::PointerWarp:
    case BackendCapability::CursorShapes:
    case BackendCapability::SystemSelection:
        return true;
    case BackendCapability::WindowShapes:
        return FHasShape;
    case BackendCapability::VirtualTime:
        return false;
    case BackendCapability::MinimizedWindows:
        return IsWindowManagerRunning();
    case BackendCapability::TranslucentWindows:
        // Asked each time: a compositing manager may start or stop while the program runs.
        return FArgbVisual != nullptr && XGetSelectionOwner(FDisplay, FCompositorSelection) != 0;
    }
    return false;
}

TSize X11Backend::ScreenSize() const
{
    return {DisplayWidth(FDisplay, FScreen), DisplayHeight(FDisplay, FScreen)};
}

TRect X11Backend::WorkArea() const
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads four 32-bit units, which is the first desktop's area when the property lists several.
    // A missing property still reports success, with type None, hence the type check below.
    const int status = XGetWindowProperty(FDisplay, FRoot, FAtoms.NetWorkArea, 0, 4, 0, XA_CARDINAL, &type,
                                          &format, &count, &after, &data);
    const bool usable = status == 0 && data != nullptr && type == XA_CARDINAL && format == 32;
    // Format 32 properties arrive as an array of long, whatever the size of long.
    const TRect area = WorkAreaFromNumbers(usable ? reinterpret_cast<const long*>(data) : nullptr,
                                           usable ? count : 0, ScreenSize());
    if (data)
        XFree(data);
    return area;
}

bool X11Backend::DrainEvents()
{
    bool any = false;
    // XPending also reads what the socket holds, so XNextEvent always finds an event and does not
    // block.
    while (XPending(FDisplay) > 0) {
        XEvent event;
        XNextEvent(FDisplay, &event);
        HandleEvent(event);
        any = true;
    }
    XFlush(FDisplay);
    return any;
}

void X11Backend::PumpNativeInput(DWORD timeoutMs)
{
    // Draining must precede poll: events already read into Xlib's queue are invisible to poll,
    // which could then sleep on them.
    if (DrainEvents() || timeoutMs == 0)
        return;
    pollfd waits[2] = {{ConnectionNumber(FDisplay), POLLIN, 0}, {FWakeFd, POLLIN, 0}};
    const int count = FWakeFd >= 0 ? 2 : 1;
    // INFINITE becomes poll's -1; a finite 3000000000 is capped at INT_MAX rather than turning
    // negative.
    const int timeout = timeoutMs == INFINITE ? -1 : int(std::min<DWORD>(timeoutMs, INT_MAX));
    const int ready = poll(waits, nfds_t(count), timeout);
    if (ready > 0 && count == 2 && (waits[1].revents & POLLIN)) {
        // Reading resets the counter, so several wake-ups collapse into one; left unread, it would
        // make each later poll return at once.
        eventfd_t value = 0;
        eventfd_read(FWakeFd, &value);
    }
    DrainEvents();
}

void X11Backend::WakeUp()
{
    // Any thread: only the eventfd is touched, never the connection.
    if (FWakeFd >= 0)
        eventfd_write(FWakeFd, 1);
}

} // namespace x11
