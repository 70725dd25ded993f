#include "platform/rtl/cp1251.h"
#include "platform/user/x11_private.h"

// The desktop's clipboard: while the window manager's clipboard holds text or a picture, we own
// the CLIPBOARD selection and answer requests with that text as UTF-8, the picture as image/png
// (and the list of targets). When another
// program owns it, its text is fetched when one of our windows gains the focus, so that a paste
// finds it. Transfers go whole in one property: the incremental protocol is not spoken, so text
// larger than one request is neither offered nor taken.

namespace x11 {
namespace {

// The most foreign text we take; a longer offer is refused rather than read in pieces.
constexpr long kMaxForeignTextBytes = 4 * 1024 * 1024;

// Latin-1 (the STRING target) to UTF-8.
std::string Latin1ToUtf8(const unsigned char* data, unsigned long count)
{
    std::string out;
    out.reserve(count);
    for (unsigned long i = 0; i < count; ++i)
        AppendUtf8(out, data[i]);
    return out;
}

} // namespace

SelectionAnswer AnswerSelectionRequest(Atom target, const Atoms& atoms, bool haveText, bool havePicture)
{
    if (target == atoms.Targets && (haveText || havePicture))
        return SelectionAnswer::Targets;
    // TEXT lets the owner pick the encoding; ours is always UTF-8.
    if (haveText && (target == atoms.Utf8String || target == atoms.Text))
        return SelectionAnswer::Text;
    if (havePicture && target == atoms.ImagePng)
        return SelectionAnswer::Picture;
    return SelectionAnswer::Refuse;
}

void SelectionBridge::ClipboardPictureChanged(const std::optional<std::vector<std::uint8_t>>& png)
{
    FPicture = png;
}

void SelectionBridge::ClipboardChanged(const std::optional<std::string>& utf8Text)
{
    Display* display = FBackend.Connection();
    const Atoms& atoms = FBackend.AtomTable();
    if (utf8Text || FPicture) {
        FText = utf8Text.value_or(std::string());
        FHasText = utf8Text.has_value();
        XSetSelectionOwner(display, atoms.Clipboard, FBackend.HelperWindow(), FBackend.LastEventTime());
        FIsOwner = XGetSelectionOwner(display, atoms.Clipboard) == FBackend.HelperWindow();
    } else if (FIsOwner) {
        XSetSelectionOwner(display, atoms.Clipboard, 0, FBackend.LastEventTime());
        FIsOwner = false;
        FText.clear();
        FHasText = false;
    }
    XFlush(display);
}

void SelectionBridge::OnSelectionRequest(const XSelectionRequestEvent& request)
{
    Display* display = FBackend.Connection();
    const Atoms& atoms = FBackend.AtomTable();
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = 0;
    // Clients from before the current conventions leave the property out: the target names it.
    const Atom property = request.property ? request.property : request.target;
    const bool ours = FIsOwner && request.selection == atoms.Clipboard;
    const bool haveText = ours && FHasText;
    const bool havePicture = ours && FPicture.has_value();
    // Room for one ChangeProperty request, its header aside: larger data is not offered whole.
    long limit = XExtendedMaxRequestSize(display);
    if (limit == 0)
        limit = XMaxRequestSize(display);
    const std::size_t room = std::size_t(limit) * 4 - 64;
    switch (AnswerSelectionRequest(request.target, atoms, haveText, havePicture)) {
    case SelectionAnswer::Targets: {
        std::vector<Atom> targets{atoms.Targets};
        if (haveText)
            targets.insert(targets.end(), {atoms.Utf8String, atoms.Text});
        if (havePicture)
            targets.push_back(atoms.ImagePng);
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()), int(targets.size()));
        reply.xselection.property = property;
        break;
    }
    case SelectionAnswer::Text:
        if (FText.size() <= room) {
            XChangeProperty(display, request.requestor, property, atoms.Utf8String, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(FText.data()), int(FText.size()));
            reply.xselection.property = property;
        }
        break;
    case SelectionAnswer::Picture:
        if (FPicture->size() <= room) {
            XChangeProperty(display, request.requestor, property, atoms.ImagePng, 8, PropModeReplace,
                            FPicture->data(), int(FPicture->size()));
            reply.xselection.property = property;
        }
        break;
    case SelectionAnswer::Refuse:
        break;
    }
    XSendEvent(display, request.requestor, 0, 0, &reply);
    XFlush(display);
}

void SelectionBridge::OnSelectionClear(const XSelectionClearEvent& clear)
{
    if (clear.selection != FBackend.AtomTable().Clipboard)
        return;
    FIsOwner = false;
    FText.clear();
    FHasText = false;
    FPicture.reset();
    // Someone else copied: bring their text in now, so our clipboard does not keep offering ours.
    RequestForeignText(clear.time);
}

void SelectionBridge::RequestForeignText(Time time)
{
    Display* display = FBackend.Connection();
    const Atoms& atoms = FBackend.AtomTable();
    const XWindow owner = XGetSelectionOwner(display, atoms.Clipboard);
    if (owner == 0 || owner == FBackend.HelperWindow())
        return;
    // Asking again while an answer is due is harmless: each answer replaces the property, and one
    // that finds it already taken finds nothing. An owner that never answers blocks nothing.
    XConvertSelection(display, atoms.Clipboard, atoms.Utf8String, atoms.TransferProperty,
                      FBackend.HelperWindow(), time);
    XFlush(display);
}

void SelectionBridge::OnSelectionNotify(const XSelectionEvent& notify)
{
    Display* display = FBackend.Connection();
    const Atoms& atoms = FBackend.AtomTable();
    if (notify.requestor != FBackend.HelperWindow() || notify.selection != atoms.Clipboard)
        return;
    if (notify.property == 0)
        return; // the owner had no text to give
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, FBackend.HelperWindow(), notify.property, 0, kMaxForeignTextBytes / 4, 1,
                           AnyPropertyType, &type, &format, &count, &after, &data);
    std::optional<std::string> text;
    if (status == 0 && data && format == 8 && after == 0) {
        if (type == atoms.Utf8String)
            text.emplace(reinterpret_cast<const char*>(data), count);
        else if (type == XA_STRING)
            text = Latin1ToUtf8(data, count);
    }
    if (data)
        XFree(data);
    // An incremental offer or an oversized one leaves the property behind; it is ours to remove.
    XDeleteProperty(display, FBackend.HelperWindow(), notify.property);
    if (text)
        ReceiveForeignClipboardText(*text);
}

} // namespace x11
