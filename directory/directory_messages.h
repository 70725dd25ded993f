#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>
#include <vector>

// Loaders that fail on a file show an error box and go on. The store sits below the windows, so it
// hands the box to whoever listens: the application shows a modal box with an OK button, tests
// record the texts. Without a listener the text goes to standard error (UTF-8).
using DirectoryErrorSink = void (*)(void* context, const AnsiString& caption, const AnsiString& text);

void SetDirectoryErrorSink(DirectoryErrorSink sink, void* context); // nullptr restores the default
void ShowDirectoryError(std::string_view text);                    // caption "Ошибка"

// While one lives on a thread, the errors that thread shows are held in the list given instead of
// shown: a worker of the region load cannot show a box, and the loader shows what its workers
// held, in the order of the files, once they are done.
class HoldDirectoryErrors
{
public:
    explicit HoldDirectoryErrors(std::vector<AnsiString>& into);
    ~HoldDirectoryErrors();
    HoldDirectoryErrors(const HoldDirectoryErrors&) = delete;
    HoldDirectoryErrors& operator=(const HoldDirectoryErrors&) = delete;

private:
    std::vector<AnsiString>* FKept;
};
