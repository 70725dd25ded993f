// While the active document is maximised it has no caption of its own to show, so the frame's
// caption names it: "Frame - [Document]". The frame's own caption is kept aside meanwhile; a caption
// set through the frame's default procedure replaces the kept one, and restoring puts it back.
#include "platform/user/mdi_internal.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <string>

namespace mdi_internal
{
namespace
{
// The frame's text as the window manager keeps it, not as its procedure answers for it.
AnsiString FrameOwnText(HWND frame)
{
    const auto length = std::size_t(DefWindowProc(frame, WM_GETTEXTLENGTH, 0, 0));
    std::string text(length + 1, '\0');
    DefWindowProc(frame, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
    text.resize(length);
    return text;
}

void SetFrameOwnText(HWND frame, const AnsiString& text)
{
    DefWindowProc(frame, WM_SETTEXT, 0, LPARAM(text.c_str()));
}

HWND MaximizedActiveDocument(const ClientState& state)
{
    if (state.IsClosing || state.Active == nullptr || !IsWindow(state.Active) || state.Active == state.Leaving)
        return nullptr;
    return IsZoomed(state.Active) ? state.Active : nullptr;
}
} // namespace

void RefreshFrameTitle(HWND client)
{
    ClientState* state = StateOf(client);
    const HWND frame = GetParent(client);
    if (state == nullptr || frame == nullptr)
        return;
    const HWND document = MaximizedActiveDocument(*state);
    if (document != nullptr) {
        if (!state->ShowsDocumentTitle) {
            state->FrameTitle = FrameOwnText(frame);
            state->ShowsDocumentTitle = true;
        }
        const AnsiString name = AnsiString("[") + GetWindowTextString(document) + "]";
        SetFrameOwnText(frame, state->FrameTitle.empty() ? name : state->FrameTitle + " - " + name);
    } else if (state->ShowsDocumentTitle) {
        state->ShowsDocumentTitle = false;
        SetFrameOwnText(frame, state->FrameTitle);
        state->FrameTitle = AnsiString();
    }
}

bool SetFrameTitle(HWND client, const char* text)
{
    ClientState* state = StateOf(client);
    if (state == nullptr || !state->ShowsDocumentTitle)
        return false;
    state->FrameTitle = AnsiString(text != nullptr ? text : "");
    RefreshFrameTitle(client);
    return true;
}

} // namespace mdi_internal
