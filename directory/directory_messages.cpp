/*
 * Sends an error text to the first place that will take it: the calling thread's holding list,
 * then the installed sink, then standard error as UTF-8.
 */
#include "directory/directory_messages.h"

#include "directory/directory_strings.h"
#include "platform/rtl/cp1251.h"

#include <cstdio>

namespace
{
DirectoryErrorSink gSink = nullptr;
void* gSinkContext = nullptr;
thread_local std::vector<AnsiString>* tHeld = nullptr;
}

HoldDirectoryErrors::HoldDirectoryErrors(std::vector<AnsiString>& into) : FKept(tHeld)
{
    tHeld = &into;
}

HoldDirectoryErrors::~HoldDirectoryErrors()
{
    // Putting back the earlier list, not null, lets holders nest, provided they end in reverse
    // order on their own thread.
    tHeld = FKept;
}

void SetDirectoryErrorSink(DirectoryErrorSink sink, void* context)
{
    gSink = sink;
    gSinkContext = context;
}

void ShowDirectoryError(std::string_view text)
{
    if (tHeld) {
        tHeld->emplace_back(text);
        return;
    }
    const AnsiString caption(SErrorCaption);
    if (gSink) {
        gSink(gSinkContext, caption, AnsiString(text));
        return;
    }
    std::fprintf(stderr, "%s: %s\n", Cp1251ToUtf8(caption).c_str(), Cp1251ToUtf8(text).c_str());
}
