// The user's own data on an organisation: the note and the attached files in the organisation's
// per-user folder. The folder is made only when something is stored in it; every failure to read,
// write, copy or delete is shown with its reason, and nothing the user had is thrown away.

#include "app/card_window.h"

#include "app/card_window_strings.h"
#include "app/web_links.h"
#include "controls/editors/specialised/list_box.h"
#include "controls/editors/specialised/rich_edit.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/program_paths.h"
#include "platform/rtl/string_list.h"
#include "platform/user/edit_control.h"
#include "platform/user/list_box_control.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr std::string_view kNoteFileName = "_note.rtf";
// Notes are typed by hand; a larger file costs the editor seconds and hundreds of megabytes to
// open, and is left as it is instead.
constexpr Int64 kMaxNoteBytes = 1 << 20;

void ShowCardError(const AnsiString& text)
{
    Application()->MessageBox(text, AnsiString(SCardErrorCaption), MB_OK | MB_ICONERROR);
}

bool AskYesNo(const AnsiString& text, std::string_view caption)
{
    return Application()->MessageBox(text, AnsiString(caption), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Makes the folder when it is missing; false with the message shown when it cannot be made.
bool MakeFolder(const AnsiString& folder)
{
    if (DirectoryExists(folder) || ForceDirectories(folder))
        return true;
    ShowCardError(AnsiString(SCardFolderNotCreated) + folder + ". " + OsErrorText(errno));
    return false;
}

// The names in the organisation's folder as the file system holds them, the note's file left out.
std::vector<std::string> AttachedFileNames(const std::string& nativeFolder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(nativeFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (name != kNoteFileName)
            names.push_back(std::move(name));
    }
    return names;
}

// A name the desktop's handler can be given for a file. The handler is handed names in the code
// page, so a file whose name is no text of it is reached through a link of the shown name, in a
// private folder made once per run.
AnsiString ShellNameOf(const std::string& nativePath)
{
    const AnsiString name = SystemPath(nativePath);
    if (NativePath(name) == nativePath)
        return name;
    static const std::string linkFolder = [] {
        std::string pattern = NativePath(TempFolder()) + "/ormilan-files-XXXXXX";
        return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }();
    if (linkFolder.empty())
        return name;
    const std::string link =
        linkFolder + "/" + Cp1251ToUtf8(SystemPath(std::filesystem::path(nativePath).filename().string()));
    ::unlink(link.c_str());
    return ::symlink(nativePath.c_str(), link.c_str()) == 0 ? SystemPath(link) : name;
}

} // namespace

AnsiString TfmInfoPage::NoteFileName() const
{
    return OrgFolder() + "/" + AnsiString(kNoteFileName);
}

// --- The note ----------------------------------------------------------------------------------------

void TfmInfoPage::LoadNote()
{
    FNoteUnreadable = false;
    reNote->GetProperties()->SetReadOnly(false);
    TStrings* lines = reNote->GetRichLines();
    lines->Clear();
    const AnsiString fileName = NoteFileName();
    if (FileExists(fileName)) {
        try {
            if (FileSize(fileName) > kMaxNoteBytes)
                throw EReadError(AnsiString(SCardNoteTooLarge));
            lines->LoadFromFile(fileName);
        } catch (const Exception& error) {
            FNoteUnreadable = true;
            lines->Clear();
            ShowCardError(Format(SCardNoteNotRead, {fileName, error.Message()}));
        }
    }
    // A note that could not be read is not to be typed over: what was typed would replace it.
    if (FNoteUnreadable)
        reNote->GetProperties()->SetReadOnly(true);
    // What the user changes from here on is what the close writes.
    SendMessage(reNote->GetRichInnerEdit()->GetHandle(), EM_SETMODIFY, 0, 0);
}

bool TfmInfoPage::KeepNote()
{
    const bool changed = SendMessage(reNote->GetRichInnerEdit()->GetHandle(), EM_GETMODIFY, 0, 0) != 0;
    // A note left as it was read is left on disk as it is: a file read only in part is not cut
    // down to what could be read, and one that could not be read at all is never replaced.
    if (!changed || FNoteUnreadable)
        return true;
    const AnsiString fileName = NoteFileName();
    TStrings* lines = reNote->GetRichLines();
    if (lines->Text().empty()) {
        if (FileExists(fileName) && !DeleteFile(fileName))
            ShowCardError(Format(SCardNoteNotDeleted, {fileName, OsErrorText(errno)}));
        return true;
    }
    if (!MakeFolder(OrgFolder()))
        return false;
    try {
        lines->SaveToFile(fileName);
    } catch (const Exception& error) {
        ShowCardError(Format(SCardNoteNotSaved, {fileName, error.Message()}));
        return false;
    }
    FNoteUnreadable = false;
    SendMessage(reNote->GetRichInnerEdit()->GetHandle(), EM_SETMODIFY, 0, 0);
    return true;
}

void TfmInfoPage::FormCloseQuery(TObject*, bool& canClose)
{
    canClose = KeepNote();
}

// --- Attached files ----------------------------------------------------------------------------------

AnsiString TfmInfoPage::SelectedFileName() const
{
    const Integer index = lbFiles->GetItemIndex();
    return index >= 0 && index < lbFiles->GetCount() ? lbFiles->GetItems()->Strings(index) : AnsiString();
}

std::string TfmInfoPage::SelectedNativePath() const
{
    const Integer index = lbFiles->GetItemIndex();
    if (index < 0 || std::size_t(index) >= AttachedNativeNames.size())
        return {};
    return NativePath(OrgFolder()) + "/" + AttachedNativeNames[std::size_t(index)];
}

void TfmInfoPage::UpdateFileList(const std::string& nativePath)
{
    const std::string selected = nativePath.empty() ? SelectedNativePath() : nativePath;
    AttachedNativeNames = AttachedFileNames(NativePath(OrgFolder()));
    TStrings* items = lbFiles->GetItems();
    items->BeginUpdate();
    items->Clear();
    Integer index = -1;
    for (const std::string& name : AttachedNativeNames) {
        if (NativePath(OrgFolder()) + "/" + name == selected)
            index = items->Count();
        items->Add(SystemPath(name));
    }
    items->EndUpdate();
    lbFiles->SetItemIndex(index);
}

std::string TfmInfoPage::AddFile(const AnsiString& source)
{
    const AnsiString name = ExtractFileName(source);
    // The note's file is not an attachment: a file of its name would replace the note unseen.
    if (name == kNoteFileName) {
        ShowCardError(Format(SCardFileNameReserved, {name}));
        return {};
    }
    const AnsiString target = OrgFolder() + "/" + name;
    if (FileExists(target) &&
        !AskYesNo(AnsiString(SCardFileExists1) + name + AnsiString(SCardFileExists2), SCardFileDialogCaption))
        return {};
    if (!CopyFile(source, target, /*failIfExists=*/FALSE)) {
        ShowCardError(Format(SCardFileNotCopied, {source, target, OsErrorText(errno)}));
        return {};
    }
    return NativePath(target);
}

void TfmInfoPage::Label2Click(TObject*)
{
    if (!OpenDialog->Execute())
        return;
    std::string added;
    if (MakeFolder(OrgFolder()))
        added = AddFile(OpenDialog->GetFileName());
    // The file just added is the chosen one: Enter opens it and Delete removes it at once.
    UpdateFileList(added);
}

void TfmInfoPage::Label4Click(TObject*)
{
    const AnsiString name = SelectedFileName();
    const std::string nativePath = SelectedNativePath();
    if (nativePath.empty() ||
        !AskYesNo(AnsiString(SCardDeleteFile1) + name + AnsiString(SCardDeleteFile2), SCardDeleteFileCaption))
        return;
    if (::unlink(nativePath.c_str()) != 0)
        ShowCardError(Format(SCardFileNotDeleted, {OrgFolder() + "/" + name, OsErrorText(errno)}));
    UpdateFileList();
}

void TfmInfoPage::lbFilesDblClick(TObject*)
{
    const std::string nativePath = SelectedNativePath();
    if (nativePath.empty())
        return;
    const AnsiString fileName = OrgFolder() + "/" + SelectedFileName();
    // The late warning may come after the card has closed: it holds the file's name only.
    auto warn = [fileName] { ShowCardError(Format(SCardFileNotOpened, {fileName})); };
    if (!OpenWithShell(ShellNameOf(nativePath), warn))
        warn();
}

void TfmInfoPage::lbFilesKeyDown(TObject*, Word& key, TShiftState shift)
{
    if (!shift.Empty())
        return;
    if (key == VK_DELETE || key == VK_RETURN)
        ChooseFocusedFile();
    switch (key) {
    case VK_INSERT: Label2Click(nullptr); break;
    case VK_DELETE: Label4Click(nullptr); break;
    case VK_RETURN: lbFilesDblClick(nullptr); break;
    default: return;
    }
    key = 0;
}

void TfmInfoPage::ChooseFocusedFile()
{
    if (lbFiles->GetItemIndex() >= 0)
        return;
    // Entered by Tab, the list marks a file with its focus without choosing it: the keys act on
    // the file marked, as a user reads the list.
    TWinControl* inner = lbFiles->GetInnerListBox();
    if (!inner->HandleAllocated())
        return;
    const auto marked = Integer(SendMessage(inner->GetHandle(), LB_GETCARETINDEX, 0, 0));
    if (marked >= 0 && marked < lbFiles->GetCount())
        lbFiles->SetItemIndex(marked);
}
