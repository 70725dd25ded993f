#include "platform/user/x11_backend.h"

#include "platform/user/x11_private.h"

#include <cstdlib>

std::unique_ptr<DisplayBackend> CreateX11Backend()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return nullptr;
    // Our threads never call Xlib, but libraries loaded beside us might; locking costs nothing here.
    XInitThreads();
    Display* display = XOpenDisplay(name);
    if (display == nullptr)
        return nullptr;
    // Surfaces are 32-bit colour; colour-mapped screens would need a palette we do not keep.
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    if (visual == nullptr || visual->c_class != TrueColor ||
        DefaultDepth(display, DefaultScreen(display)) < 15) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<x11::X11Backend>(display);
}

std::unique_ptr<DisplayBackend> CreateDisplayBackend()
{
    if (std::unique_ptr<DisplayBackend> backend = CreateX11Backend())
        return backend;
    return CreateHeadlessBackend();
}
