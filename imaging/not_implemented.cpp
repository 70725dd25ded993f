#include "imaging/not_implemented.h"

#include "imaging/imaging_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/cursors.h"
#include "platform/user/resource_names.h"

#include <utility>

namespace {
InformationBoxHandler& Handler()
{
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
    if (Handler())
        Handler()(text);
}

void ReportNotImplemented()
{
    SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW)));
    ShowInformationBox(AnsiString(SNotImplemented));
    Abort();
}
