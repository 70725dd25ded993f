// Loads arbitrary bytes into a rich edit through its line list, as rich text first (falling back
// to plain text) and as plain text, then saves and reloads what the edit holds: any bytes must
// load, and a saved document must load again to the same lines.
#include "controls/editors/specialised/rich_edit_strings.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/std_rich_edit.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/verify.h"
#include "platform/user/display_backend.h"

#include <cstdint>
#include <string>

namespace {

TForm* Host()
{
    static TForm* form = [] {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend());
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        auto* host = new TForm(nullptr);
        host->SetBounds(0, 0, 300, 200);
        return host;
    }();
    return form;
}

// Every line the count promises can be read, and reading the whole text takes no line list.
void ReadEveryLine(const TcxRichEditStrings& lines)
{
    const Integer count = lines.Count();
    for (Integer i = 0; i < count; ++i)
        static_cast<void>(lines[i]);
    static_cast<void>(lines.Text());
}

// Saves what the edit holds and loads it again.
Integer SaveAndReload(TcxRichEditStrings& lines)
{
    TStringStream saved("");
    lines.SaveToStream(&saved);
    saved.SetPosition(0);
    lines.LoadFromStream(&saved);
    ReadEveryLine(lines);
    return lines.Count();
}

// The first load may drop what an edit cannot hold (NUL, stray control characters), or refuse the
// bytes; from then on saving and loading must give the same lines, and nothing else may raise.
void LoadSaveReload(TRichEdit* edit, const std::string& bytes, bool plainText)
{
    edit->SetPlainText(plainText);
    TcxRichEditStrings lines(edit);
    TStringStream source(bytes);
    try {
        lines.LoadFromStream(&source);
    } catch (const EOutOfResources&) {
        return;
    }
    ReadEveryLine(lines);
    const Integer once = SaveAndReload(lines);
    const AnsiString text = lines.Text();
    Verify(SaveAndReload(lines) == once);
    Verify(lines.Text() == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TRichEdit* edit = [] {
        auto* created = new TRichEdit(Host());
        created->SetParent(Host());
        return created;
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    LoadSaveReload(edit, bytes, false);
    LoadSaveReload(edit, bytes, true);
    return 0;
}
