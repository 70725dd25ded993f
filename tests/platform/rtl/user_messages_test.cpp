/*
 * Provokes runtime failures through files, typed text and a list index, and checks the language of
 * each message. Every case is a lambda that MessageOf runs; it turns the exception into text with
 * the quoted parts emptied, and IsRussian judges what is left.
 */
#include "platform/rtl/date_format.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/files.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/list.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "tests/platform/rtl/scratch_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What a failure tells the user, without what it quotes (a file name, the typed text) in «».
AnsiString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        AnsiString message = e.Message();
        // Each mark must be a single byte in the _cp encoding, because the erase and the step
        // below count one byte for each.
        const AnsiString open = "«"_cp, close = "»"_cp;
        for (std::size_t at = 0; (at = message.find(open, at)) != AnsiString::npos;) {
            const std::size_t end = message.find(close, at + 1);
            if (end == AnsiString::npos)
                break;
            message.erase(at + 1, end - at - 1);
            // Steps over the emptied pair: in «ab» the mark is at 0 and `end` is 3, so two bytes
            // go and the search resumes at 2.
            at += 2;
        }
        return message;
    }
    // The Latin letters here make IsRussian false, so an action that raises nothing fails its
    // case.
    return "(no failure)";
}

bool IsRussian(const AnsiString& text)
{
    const bool latin = text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") != AnsiString::npos;
    // The bound suits Windows-1251, where А to я take 0xC0 to 0xFF. A text without letters is not
    // Russian either.
    const bool cyrillic = std::any_of(text.begin(), text.end(), [](char c) { return std::uint8_t(c) >= 0xC0; });
    return cyrillic && !latin;
}
} // namespace

// The runtime's failures a user can meet, through files, typed text and damaged data: each tells
// its story in the program's language.
TEST(UserMessages, EveryRuntimeFailureAUserMeetsIsInRussian)
{
    ScratchFolder folder;
    // Two bytes of content, so the 8-byte ReadBuffer below runs out of data.
    folder.Put("данные", "12");
    ASSERT_EQ(::mkdir((folder.Path() + "папка").c_str(), 0777), 0);
    // A blocking open of a pipe for reading waits for a writer, and there is none here. The stream
    // has to refuse the pipe, or the test would hang.
    ASSERT_EQ(::mkfifo((folder.Path() + "канал").c_str(), 0600), 0);
    const AnsiString f = folder.Path();
    const struct
    {
        const char* what;
        std::function<void()> action;
    } cases[] = {
        {"open a missing file", [&] { TFileStream(f + "нет"_cp, fmOpenRead); }},
        {"create in a missing folder", [&] { TFileStream(f + "нет\\файл"_cp, fmCreate); }},
        {"open a folder", [&] { TFileStream(f + "папка"_cp, fmOpenRead); }},
        {"open a pipe", [&] { TFileStream(f + "канал"_cp, fmOpenRead); }},
        {"create under a file", [&] { TFileStream(f + "данные/файл"_cp, fmCreate); }},
        {"read past the end", [&] {
             TFileStream in(f + "данные"_cp, fmOpenRead);
             char buffer[8];
             in.ReadBuffer(buffer, sizeof buffer);
         }},
        {"write a read-only stream", [&] {
             TFileStream in(f + "данные"_cp, fmOpenRead);
             in.WriteBuffer("x", 1);
         }},
        {"load a missing list", [&] { TStringList().LoadFromFile(f + "нет"_cp); }},
        {"name no folder", [] { ForceDirectories(""); }},
        {"an integer", [] { StrToInt("12ab"); }},
        {"a number", [] { StrToFloat("1,2,3"); }},
        {"a date", [] { StrToDate("31.02.2026"); }},
        {"a format", [] { Format("%d", {"text"}); }},
        {"a list index", [] { TList().Items(3); }},
    };
    for (const auto& c : cases) {
        const AnsiString message = MessageOf(c.action);
        EXPECT_TRUE(IsRussian(message)) << c.what << ": " << message;
    }
}
