/*
 * Loads a whole local file in one read and turns a missing, oversized or unreadable one into an
 * EWebBrowserError with its own message.
 */
#include "platform/web/web_files.h"

#include "platform/rtl/file_stream.h"
#include "platform/rtl/files.h"
#include "platform/web/html_limits.h"
#include "platform/web/web_strings.h"

std::string ReadWebFile(const AnsiString& path, std::size_t limit)
{
    if (!FileExists(path))
        throw EWebBrowserError(SHtmlFileNotFound);
    const Int64 size = FileSize(path);
    // Checked before the cast below, which would make a negative size huge and report it as too
    // large.
    if (size < 0)
        throw EWebBrowserError(SHtmlFileUnreadable);
    if (std::size_t(size) > limit)
        throw EWebBrowserError(SHtmlTooLarge);
    std::string bytes(std::size_t(size), '\0');
    try {
        TFileStream stream(path, fmOpenRead | fmShareDenyNone);
        if (!bytes.empty())
            stream.ReadBuffer(bytes.data(), Longint(bytes.size()));
    } catch (const Exception&) {
        throw EWebBrowserError(SHtmlFileUnreadable);
    }
    return bytes;
}
