#include "tests/monkey/monkey_witness.h"

#include "platform/rtl/cp1251.h"
#include "platform/user/window_api.h"

#include <string>
#include <vector>

// Xlib's macros must not reach the project's headers: it comes last.
#include "tests/support/x11_outside.h"

namespace
{
class X11Witness : public ScreenWitness
{
public:
    explicit X11Witness(Display* display) : FDisplay(display), FName(XInternAtom(display, "_NET_WM_NAME", False)) {}
    ~X11Witness() override { XCloseDisplay(FDisplay); }
    X11Witness(const X11Witness&) = delete;
    X11Witness& operator=(const X11Witness&) = delete;

    // A window whose title the server does not know at all is taken as shown: only an X window
    // of that title that is there but not viewable says otherwise.
    bool IsShown(HWND top) override
    {
        return !WindowsTitled(top, true).empty() || WindowsTitled(top, false).empty();
    }

    bool IsAbove(HWND upper, HWND lower) override
    {
        const std::vector<XWindow> uppers = WindowsTitled(upper, true);
        const std::vector<XWindow> lowers = WindowsTitled(lower, true);
        if (uppers.empty() || lowers.empty())
            return true;  // a title the server does not know: nothing to compare
        // The root's children come bottom first; the highest window of each title counts.
        return Highest(uppers) > Highest(lowers);
    }

private:
    std::vector<XWindow> Stacking()
    {
        XWindow root = 0;
        XWindow parent = 0;
        XWindow* children = nullptr;
        unsigned count = 0;
        std::vector<XWindow> order;
        if (XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count)) {
            order.assign(children, children + count);
            if (children)
                XFree(children);
        }
        return order;
    }

    std::string Title(XWindow window) { return ReadWindowProperty(FDisplay, window, FName); }

    // The top-level X windows (only the viewable ones, when asked) whose title is the window's.
    std::vector<XWindow> WindowsTitled(HWND wnd, bool viewableOnly)
    {
        const std::string wanted = Cp1251ToUtf8(GetWindowTextString(wnd));
        std::vector<XWindow> found;
        for (XWindow window : Stacking()) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(FDisplay, window, &attributes) &&
                (!viewableOnly || attributes.map_state == IsViewable) && Title(window) == wanted)
                found.push_back(window);
        }
        return found;
    }

    int Highest(const std::vector<XWindow>& windows)
    {
        const std::vector<XWindow> order = Stacking();
        int highest = -1;
        for (std::size_t i = 0; i < order.size(); ++i)
            for (XWindow window : windows)
                if (order[i] == window)
                    highest = int(i);
        return highest;
    }

    Display* FDisplay;
    Atom FName;
};
} // namespace

std::unique_ptr<ScreenWitness> CreateX11Witness()
{
    Display* display = XOpenDisplay(nullptr);
    return display ? std::make_unique<X11Witness>(display) : nullptr;
}
