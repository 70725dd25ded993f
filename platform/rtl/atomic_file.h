#pragma once

#include "platform/rtl/ansi_string.h"

#include <cstddef>
#include <string>
#include <string_view>

// Replaces a file's contents as one step: the bytes go to a temporary file in the same folder,
// which is flushed to disk and renamed over the old file; then the folder is flushed. A reader sees
// the old contents or the new, never a mix. On any failure the old file is left as it was, the
// temporary removed, and EFCreateError (the temporary cannot be made) or EWriteError (writing,
// flushing or renaming failed) raised, naming the file. A replaced file keeps its permission bits.
void WriteFileAtomically(const AnsiString& fileName, std::string_view bytes);

// The steps beneath WriteFileAtomically, for writers that produce their bytes in pieces (CopyFile).
// Each step answers 0 or the errno of its failure; a writer destroyed before a successful Commit
// removes its temporary file.
class AtomicFileWriter
{
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Makes the temporary beside fileName (CP1251). A replaced file's permission bits carry over.
    int Open(const AnsiString& fileName);
    int Write(const void* data, std::size_t count);
    int SetPermissions(unsigned mode); // the permission bits of the finished file
    // Flushes the temporary and moves it over the file (or, with failIfExists, fails with EEXIST
    // when the file is there), then flushes the folder.
    int Commit(bool failIfExists = false);

private:
    void Discard();

    std::string FTarget;    // UTF-8
    std::string FTemporary; // UTF-8; empty once committed or removed
    int FHandle = -1;
};

// Makes a write past the process's file-size limit fail with EFBIG instead of ending the program;
// every writer of files calls it before its first write. Idempotent.
void IgnoreFileSizeLimitSignal();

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
