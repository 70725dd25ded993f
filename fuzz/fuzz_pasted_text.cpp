// Takes any bytes as the text another program offers on the clipboard (its UTF-8, valid or not):
// the clipboard keeps it as CP1251, hands it out in both text formats, and a one-line edit, a memo
// and a rich edit paste it. The wide format must say what the narrow one says, a one-line edit
// never takes a line break, and what each control holds comes from the text pasted.
#include "fuzz/stored_input.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_rich_edit.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/verify.h"
#include "platform/user/clipboard.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
TForm* PasteHost()
{
    static TForm* form = [] {
        InitializeHeadlessForms();
        auto* host = new TForm(nullptr);
        host->SetBounds(0, 0, 400, 300);
        return host;
    }();
    return form;
}

template <typename Control> Control* PasteTarget()
{
    static Control* control = [] {
        auto* made = new Control(PasteHost());
        made->SetParent(PasteHost());
        return made;
    }();
    return control;
}

// The clipboard's text in one format, up to its terminating NUL and never past its block.
std::string ClipboardBlock(UINT format)
{
    std::string bytes;
    if (!OpenClipboard(nullptr))
        return bytes;
    if (HANDLE data = GetClipboardData(format)) {
        auto block = reinterpret_cast<HGLOBAL>(data);
        if (const auto* start = static_cast<const char*>(GlobalLock(block))) {
            bytes.assign(start, GlobalSize(block));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return bytes;
}

std::string UpToNul(const std::string& bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

std::u16string WideUpToNul(const std::string& bytes)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

// Replaces the control's text with the clipboard's, as the user's Ctrl+A, Ctrl+V would.
AnsiString PasteInto(TWinControl* control)
{
    control->SetText("");
    SendMessage(control->Handle(), WM_PASTE, 0, 0);
    return control->GetText();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PasteHost();
    ReceiveForeignClipboardText(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const std::string narrow = ClipboardBlock(CF_TEXT);
        Verify(!narrow.empty() && narrow.back() == '\0');
        const std::string text = UpToNul(narrow);
        Verify(text.size() <= size);
        Verify(Utf16ToCp1251(WideUpToNul(ClipboardBlock(CF_UNICODETEXT))) == text);

        const AnsiString line = PasteInto(PasteTarget<TEdit>());
        Verify(line.find_first_of("\r\n") == AnsiString::npos);
        Verify(text.compare(0, line.size(), line) == 0);
        const AnsiString memo = PasteInto(PasteTarget<TMemo>());
        Verify(memo.size() <= 2 * text.size());
        const AnsiString rich = PasteInto(PasteTarget<TRichEdit>());
        Verify(rich.size() <= 2 * text.size());
    } catch (const Exception&) {
        // A text the controls refuse is reported with our own exception.
    }
    return 0;
}
