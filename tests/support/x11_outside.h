#pragma once

// The other program of the X11 smoke tests: a second connection to the display that types,
// clicks and reads the screen, as another client would. Include it after every project header:
// Xlib's macros (Window, Region, Screen, KeyPress ...) must not reach them.
#include "platform/gdi/device_context.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <string>

#define Window XWindow
#define Region XRegion
#define Screen XScreen
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#undef Window
#undef Region
#undef Screen

// A window's property as bytes (a UTF-8 title for _NET_WM_NAME), empty when it has none; at most
// 4 x 1024 bytes are read.
inline std::string ReadWindowProperty(Display* display, XWindow window, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long length = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &length,
                           &after, &data) == Success &&
        data) {
        value.assign(reinterpret_cast<char*>(data), length);
        XFree(data);
    }
    return value;
}

class X11Outside
{
public:
    X11Outside() : FDisplay(XOpenDisplay(nullptr)) {}
    ~X11Outside()
    {
        if (FDisplay)
            XCloseDisplay(FDisplay);
    }
    X11Outside(const X11Outside&) = delete;
    X11Outside& operator=(const X11Outside&) = delete;
    Display* Get() const { return FDisplay; }

    // A us+ru keyboard: the Latin keys of the typed word get their Russian letters in group 2.
    void InstallRussianGroup()
    {
        struct Key
        {
            KeySym Latin;
            KeySym Small;
            KeySym Capital;
        };
        const Key keys[] = {
            {XK_g, XK_Cyrillic_pe, XK_Cyrillic_PE}, {XK_h, XK_Cyrillic_er, XK_Cyrillic_ER},
            {XK_b, XK_Cyrillic_i, XK_Cyrillic_I},   {XK_d, XK_Cyrillic_ve, XK_Cyrillic_VE},
            {XK_t, XK_Cyrillic_ie, XK_Cyrillic_IE}, {XK_n, XK_Cyrillic_te, XK_Cyrillic_TE},
        };
        for (const Key& key : keys) {
            KeySym syms[4] = {key.Latin, key.Latin - 0x20, key.Small, key.Capital};
            XChangeKeyboardMapping(FDisplay, XKeysymToKeycode(FDisplay, key.Latin), 4, syms, 1);
        }
        XSync(FDisplay, 0);
    }

    // The top-level X window whose _NET_WM_NAME is the UTF-8 title, or 0.
    XWindow FindByTitle(const std::string& utf8Title)
    {
        const XWindow root = DefaultRootWindow(FDisplay);
        XWindow rootBack = 0;
        XWindow parent = 0;
        XWindow* children = nullptr;
        unsigned count = 0;
        XWindow found = 0;
        if (!XQueryTree(FDisplay, root, &rootBack, &parent, &children, &count))
            return 0;
        const Atom name = XInternAtom(FDisplay, "_NET_WM_NAME", 0);
        for (unsigned i = 0; i < count && !found; ++i)
            if (ReadWindowProperty(FDisplay, children[i], name) == utf8Title)
                found = children[i];
        if (children)
            XFree(children);
        return found;
    }

    void Key(XWindow target, KeySym sym, unsigned state, bool press)
    {
        XEvent event{};
        event.xkey.type = press ? KeyPress : KeyRelease;
        event.xkey.display = FDisplay;
        event.xkey.window = target;
        event.xkey.root = DefaultRootWindow(FDisplay);
        event.xkey.time = CurrentTime;
        event.xkey.state = state;
        event.xkey.keycode = XKeysymToKeycode(FDisplay, sym);
        event.xkey.same_screen = 1;
        XSendEvent(FDisplay, target, 0, press ? KeyPressMask : KeyReleaseMask, &event);
    }

    void Button(XWindow target, const TPoint& windowOrigin, const TPoint& screen, bool press, unsigned button = Button1)
    {
        XEvent event{};
        event.xbutton.type = press ? ButtonPress : ButtonRelease;
        event.xbutton.display = FDisplay;
        event.xbutton.window = target;
        event.xbutton.root = DefaultRootWindow(FDisplay);
        event.xbutton.time = CurrentTime;
        event.xbutton.x = screen.X - windowOrigin.X;
        event.xbutton.y = screen.Y - windowOrigin.Y;
        event.xbutton.x_root = screen.X;
        event.xbutton.y_root = screen.Y;
        event.xbutton.button = button;
        event.xbutton.same_screen = 1;
        XSendEvent(FDisplay, target, 0, press ? ButtonPressMask : ButtonReleaseMask, &event);
    }

    // A pointer move to a screen point, with the buttons held that state names (Button1Mask ...).
    void Motion(XWindow target, const TPoint& windowOrigin, const TPoint& screen, unsigned state = 0)
    {
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.display = FDisplay;
        event.xmotion.window = target;
        event.xmotion.root = DefaultRootWindow(FDisplay);
        event.xmotion.x = screen.X - windowOrigin.X;
        event.xmotion.y = screen.Y - windowOrigin.Y;
        event.xmotion.x_root = screen.X;
        event.xmotion.y_root = screen.Y;
        event.xmotion.state = state;
        event.xmotion.same_screen = 1;
        XSendEvent(FDisplay, target, 0, PointerMotionMask, &event);
    }

    void Flush() { XFlush(FDisplay); }

    // What the screen shows at a point, as a COLORREF.
    COLORREF Pixel(const TPoint& screen)
    {
        XImage* image =
            XGetImage(FDisplay, DefaultRootWindow(FDisplay), screen.X, screen.Y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return CLR_INVALID;
        const unsigned long value = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }

protected:
    Display* FDisplay;
};
