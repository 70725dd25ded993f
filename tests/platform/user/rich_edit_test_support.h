/*
 * Gives rich edit tests a parent window, a fixed-width font and short wrappers for the control's
 * messages. SetUp installs gRecorderAnswer, which picks WM_NOTIFY out of the parent's messages,
 * keeps what it carried and takes the reply from FNotifyAnswer. Tests make controls with MakeRich
 * and work on them through the static helpers. StreamIn and StreamOut hand the address of a local
 * object to the control as a cookie, and the callbacks cast it back.
 */
#pragma once

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/libraries.h"
#include "platform/user/rich_edit.h"
#include "window_test_support.h"

#include <cstring>
#include <string>
#include <utility>

// A parent window and rich edits in the fixed-metric test font (8 pixels a character, 16 a
// line at 12 points), with the streams a caller drives through its callback.
class RichEditTest : public HeadlessWindowTest
{
protected:
    static constexpr int kAdvance = 8;
    static constexpr int kLine = 16;

    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        // Loading the library makes the rich edit window class available, so it comes before any
        // MakeRich.
        FModule = LoadLibrary("Riched20.dll");
        ASSERT_NE(FModule, nullptr);
        LOGFONT logFont;
        // A negative height asks for the character height without internal leading: 16 pixels are
        // 12 points at 96 pixels an inch.
        logFont.lfHeight = -kLine;
        std::strcpy(logFont.lfFaceName, kTestFontFace);
        FFont = CreateFontIndirect(&logFont);
        FParent = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
        ASSERT_NE(FParent, nullptr);
        // WM_NOTIFY structures live only while the message is sent: keep what they say.
        gRecorderAnswer = [this](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
            // False marks the message as not answered here, so replies to other messages are not
            // changed.
            if (msg != WM_NOTIFY)
                return false;
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            FNotifications.push_back(header->code);
            // Each of these structures starts with an NMHDR, and the code tells which one it is,
            // so a cast is valid only under its own code.
            if (header->code == EN_SELCHANGE)
                FLastSelChange = reinterpret_cast<const SELCHANGE*>(lParam)->chrg;
            if (header->code == EN_REQUESTRESIZE)
                FLastResize = reinterpret_cast<const REQRESIZE*>(lParam)->rc;
            if (header->code == EN_LINK)
                FLastLink = reinterpret_cast<const ENLINK*>(lParam)->chrg;
            // Calling an empty std::function throws, so without an answer set the reply is 0,
            // which lets the control go on.
            result = FNotifyAnswer ? FNotifyAnswer(*header) : 0;
            return true;
        };
    }

    void TearDown() override
    {
        // The parent goes first and takes any controls still open with it, while their font and
        // library exist. Notifications sent on the way still reach this fixture.
        DestroyWindow(FParent);
        DeleteObject(FFont);
        FreeLibrary(FModule);
        HeadlessWindowTest::TearDown();
    }

    // The caller gets a child of FParent with no text, 25 characters wide and four lines high
    // before any margins. Extra styles are added to ES_MULTILINE.
    HWND MakeRich(DWORD style = 0, const char* className = "RICHEDIT20A", int width = 200, int height = kLine * 4)
    {
        HWND rich = CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | style, 10, 10, width,
                                   height, FParent, reinterpret_cast<HMENU>(std::intptr_t(7)), nullptr, nullptr);
        EXPECT_NE(rich, nullptr);
        SendMessage(rich, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), TRUE);
        // Drops the messages caused by creation and the font from the log. FNotifications is not
        // touched; ClearNotifications empties both.
        gMessageLog.clear();
        return rich;
    }

    struct StreamSource
    {
        std::string Bytes;
        std::size_t Pos = 0;
        LONG Chunk = 7;  // small pieces, so that tokens straddle callback calls
        DWORD FailAfter = 0;  // answer this error once the source is read, when non-zero
    };

    // Gives the smallest of the room in the buffer, Chunk and what is left. A 16-byte source with
    // Chunk 7 arrives as 7, 7 and 2 bytes, and then a count of 0 ends the stream, or the error if
    // FailAfter is set.
    static DWORD ReadCallback(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* transferred)
    {
        auto* source = reinterpret_cast<StreamSource*>(cookie);
        // Pos grows only by count and so cannot pass the size; otherwise the unsigned difference
        // would wrap.
        const std::size_t count = std::min<std::size_t>({static_cast<std::size_t>(cb), static_cast<std::size_t>(source->Chunk),
                                                         source->Bytes.size() - source->Pos});
        if (count == 0 && source->FailAfter)
            return source->FailAfter;
        std::memcpy(buffer, source->Bytes.data() + source->Pos, count);
        source->Pos += count;
        *transferred = static_cast<LONG>(count);
        return 0;
    }

    // Takes everything it is offered. The length is passed on, so zero bytes in the output are
    // kept.
    static DWORD WriteCallback(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* transferred)
    {
        reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(cb));
        *transferred = cb;
        return 0;
    }

    static std::pair<LRESULT, DWORD> StreamIn(HWND rich, const std::string& bytes, WPARAM format,
                                              DWORD failAfter = 0)
    {
        StreamSource source{bytes};
        source.FailAfter = failAfter;
        EDITSTREAM stream;
        stream.dwCookie = reinterpret_cast<std::uintptr_t>(&source);
        stream.pfnCallback = &ReadCallback;
        // SendMessage returns only after the streaming is over, so source and stream can live on
        // the stack. The callback's error is read from dwError afterwards.
        const LRESULT read = SendMessage(rich, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
        return {read, stream.dwError};
    }

    static std::string StreamOut(HWND rich, WPARAM format)
    {
        std::string out;
        EDITSTREAM stream;
        stream.dwCookie = reinterpret_cast<std::uintptr_t>(&out);
        stream.pfnCallback = &WriteCallback;
        SendMessage(rich, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream));
        return out;
    }

    static AnsiString Text(HWND rich)
    {
        // Longer texts are cut to 4095 characters and the terminator.
        char buffer[4096] = {};
        SendMessage(rich, WM_GETTEXT, sizeof(buffer), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }

    // The text of a range as the control keeps it (a lone CR between paragraphs).
    static AnsiString RichText(HWND rich, std::pair<int, int> range)
    {
        // EM_GETTEXTRANGE is not told the size of the buffer, so the range must stay below 4096
        // characters.
        char buffer[4096] = {};
        TEXTRANGE request;
        request.chrg = {range.first, range.second};
        request.lpstrText = buffer;
        SendMessage(rich, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&request));
        return buffer;
    }

    static std::pair<int, int> Sel(HWND rich)
    {
        CHARRANGE range;
        SendMessage(rich, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return {range.cpMin, range.cpMax};
    }

    static void SetSel(HWND rich, int start, int end)
    {
        CHARRANGE range{start, end};
        SendMessage(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }

    // For a selection with mixed formats, dwMask shows which attributes are the same throughout;
    // the others should not be relied on.
    static CHARFORMAT2 CharFormat(HWND rich, WPARAM scope = SCF_SELECTION)
    {
        CHARFORMAT2 format;
        SendMessage(rich, EM_GETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    // Works on the current selection, so call SetSel first. Attributes outside mask stay as they
    // are, and color counts only with CFM_COLOR in it.
    static void SetEffects(HWND rich, DWORD mask, DWORD effects, COLORREF color = 0)
    {
        CHARFORMAT2 format;
        format.dwMask = mask;
        format.dwEffects = effects;
        format.crTextColor = color;
        SendMessage(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }

    // The WM_COMMAND notification codes the parent received, in order.
    static std::vector<UINT> Commands()
    {
        std::vector<UINT> out;
        for (const LoggedMessage& m : LoggedOf(WM_COMMAND))
            out.push_back(HIWORD(m.WParam));
        return out;
    }

    // The FLast fields keep their values, so a test that needs to see a new event must reset them
    // itself.
    void ClearNotifications()
    {
        gMessageLog.clear();
        FNotifications.clear();
    }

    std::vector<UINT> FNotifications;  // WM_NOTIFY codes, in order
    std::function<LRESULT(const NMHDR&)> FNotifyAnswer;
    // -1 means that no such notification has come yet, as a real selection does not begin there.
    CHARRANGE FLastSelChange{-1, -1};
    TRect FLastResize{};
    CHARRANGE FLastLink{-1, -1};

    HMODULE FModule = nullptr;
    HWND FParent = nullptr;
    HFONT FFont = nullptr;
};
