/*
 * Ends operations the program lacks: the cursor is reset, a message goes to the installed handler
 * or the message dialog, and an exception unwinds the caller.
 */
#include "imaging/not_implemented.h"

#include "imaging/imaging_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/user/cursors.h"
#include "platform/user/resource_names.h"

#include <utility>

namespace {
InformationBoxHandler& Handler()
{
    // Built on first use, so setting a handler does not depend on the initialisation order of
    // source files.
    static InformationBoxHandler handler; // set only by SetInformationBoxHandler
    return handler;
}
} // namespace

InformationBoxHandler SetInformationBoxHandler(InformationBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

void ShowInformationBox(const AnsiString& text)
{
    // An empty std::function tests false; calling it would throw.
    if (Handler())
        Handler()(text);
    else if (ApplicationOrNull() != nullptr)
        MessageDlg(text, mtInformation, TMsgDlgButtons{mbOK}, 0);
}

void ReportNotImplemented()
{
    if (Screen() != nullptr)
        Screen()->SetCursor(crDefault);
    else
        SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW)));
    ShowInformationBox(AnsiString(SNotImplemented));
    Abort();
}
