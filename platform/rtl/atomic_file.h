#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// Replaces a file's contents as one step: the bytes go to a temporary file in the same folder,
// which is flushed to disk and renamed over the old file; then the folder is flushed. A reader sees
// the old contents or the new, never a mix. On any failure the old file is left as it was, the
// temporary removed, and EFCreateError (the temporary cannot be made) or EWriteError (writing,
// flushing or renaming failed) raised, naming the file. A replaced file keeps its permission bits.
void WriteFileAtomically(const AnsiString& fileName, std::string_view bytes);

// Test hook: make one step of the next atomic writes fail as if the OS had refused it.
enum class AtomicWriteFault
{
    None,
    Create,
    Write,
    Sync,
    Rename
};
void SetAtomicWriteFaultForTests(AtomicWriteFault fault);
