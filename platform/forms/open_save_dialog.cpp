/*
 * Lets the user choose files to open or save, and checks the choice. TOpenDialog holds the
 * settings and the result, while TFileDialogForm shows folders and files and turns clicks and
 * typed text into a list of names. The form's Take handles folders and masks itself and passes
 * other text to TOpenDialog::AcceptFileNames, which applies the options, asks the user where
 * needed and stores the result. AnswerFileDialog reaches the same method without the form's
 * controls, so both routes obey the same rules.
 */
#include "platform/forms/open_save_dialog.h"

#include "platform/forms/message_box.h"
#include "platform/forms/picture.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_list_box.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/files.h"
#include "platform/rtl/find_files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_routines.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

const TEnumInfo OpenOptionInfo{{"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
                                "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",
                                "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn",
                                "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames", "ofOldStyleDialog",
                                "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing"}};

// Takes descriptions and masks in turn, separated by bars. "Text|*.txt;*.log|All|*" gives "Text"
// with the masks "*.txt" and "*.log", then "All" with "*".
std::vector<FileFilter> ParseFileFilter(std::string_view filter)
{
    std::vector<AnsiString> parts;
    std::size_t start = 0;
    // The test allows start to equal the size, so a closing bar still yields an empty last part:
    // "Text|" gives "Text" and "".
    while (start <= filter.size()) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(start, end - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        FileFilter entry;
        entry.Description = parts[i];
        // A description at the end without a partner gets empty masks, which become "*" below.
        const AnsiString masks = i + 1 < parts.size() ? parts[i + 1] : AnsiString();
        std::size_t from = 0;
        while (from <= masks.size()) {
            const std::size_t semi = masks.find(';', from);
            const std::size_t to = semi == AnsiString::npos ? masks.size() : semi;
            AnsiString mask = Trim(std::string_view(masks).substr(from, to - from));
            if (!mask.empty())
                entry.Masks.push_back(mask);
            if (semi == AnsiString::npos)
                break;
            from = semi + 1;
        }
        // An entry with neither part is dropped, so an empty filter gives an empty list. The
        // others have at least one mask after the next step, and callers rely on that when they
        // take the first mask.
        if (entry.Description.empty() && entry.Masks.empty())
            continue;
        if (entry.Masks.empty())
            entry.Masks.push_back("*");
        filters.push_back(std::move(entry));
    }
    return filters;
}

bool MatchesFileMasks(std::string_view name, const std::vector<AnsiString>& masks)
{
    // Name and mask are both lowered, so "*.TXT" matches "a.txt".
    const AnsiString lowered = AnsiLowerCase(name);
    for (const AnsiString& mask : masks)
        if (MatchesMask(lowered, AnsiLowerCase(mask)))
            return true;
    return false;
}

std::vector<AnsiString> SplitFileNameList(std::string_view text)
{
    std::vector<AnsiString> names;
    // Text without quotes is one name, so blanks inside it are kept: my file.txt is not split.
    if (text.find('"') == std::string_view::npos) {
        AnsiString single = Trim(text);
        if (!single.empty())
            names.push_back(single);
        return names;
    }
    std::size_t pos = 0;
    // With quotes, only what stands between them counts: "a.txt" "b.txt" gives a.txt and b.txt. A
    // missing closing quote lets the last name run to the end of the text, and empty pairs are
    // skipped.
    while (pos < text.size()) {
        const std::size_t open = text.find('"', pos);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = text.find('"', open + 1);
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        AnsiString name(text.substr(open + 1, end - open - 1));
        if (!name.empty())
            names.push_back(name);
        if (close == std::string_view::npos)
            break;
        pos = close + 1;
    }
    return names;
}

namespace
{
bool IsAbsolutePath(std::string_view name)
{
    return !name.empty() && IsPathDelimiter(name[0]);
}

AnsiString JoinPath(const AnsiString& folder, const AnsiString& name)
{
    // An absolute name replaces the folder, so a full path can be typed from anywhere.
    if (IsAbsolutePath(name))
        return name;
    return IncludeTrailingPathDelimiter(folder) + name;
}

// The folder with "." and ".." and links resolved; the name itself when it is not a folder.
AnsiString CanonicalFolder(const AnsiString& folder)
{
    char resolved[PATH_MAX];
    if (realpath(NativePath(folder).c_str(), resolved) == nullptr)
        return folder;
    return SystemPath(resolved);
}

AnsiString ParentFolder(const AnsiString& folder)
{
    return CanonicalFolder(JoinPath(folder, ".."));
}

// The extension a name without one gets: the selected filter's, when its first mask names one
// ("*.lr"); else the default extension.
AnsiString ExtensionToAdd(const AnsiString& defaultExt, const std::vector<FileFilter>& filters, Integer filterIndex)
{
    // An empty default extension turns the adding off, even when the filter names an extension.
    if (defaultExt.empty())
        return AnsiString();
    // The filter index counts from 1. The mask "*.txt" gives "txt", while "*.*" and "*.t?t" have a
    // wildcard after the dot and fall through to the default extension.
    if (filterIndex >= 1 && filterIndex <= Integer(filters.size())) {
        const AnsiString& mask = filters[filterIndex - 1].Masks.front();
        if (mask.size() > 2 && mask.compare(0, 2, "*.") == 0 &&
            mask.find_first_of("*?", 2) == AnsiString::npos)
            return mask.substr(2);
    }
    // A leading dot is dropped because the caller adds its own: ".txt" and "txt" both give "txt".
    return defaultExt[0] == '.' ? defaultExt.substr(1) : defaultExt;
}

bool Confirmed(const AnsiString& text, const AnsiString& caption)
{
    return ShowMessageBox(text, caption, MB_YESNO | MB_ICONWARNING) == IDYES;
}

// The window of both the open and the save dialog. It keeps the folder and masks being browsed and
// leaves the final decision to the TOpenDialog, which it holds by reference and which must
// therefore outlive it.
class TFileDialogForm : public TDialogForm
{
public:
    TFileDialogForm(TOpenDialog& dialog, bool isSave, const AnsiString& caption)
        : TDialogForm(isSave ? "SaveDialogForm" : "OpenDialogForm", caption, 430, 330), FDialog(dialog)
    {
        const TOpenOptions options = dialog.GetOptions();
        AddLabel("FolderCaption", AnsiString(SFolderCaption), 8, 8);
        FFolderLabel = AddLabel("FolderLabel", AnsiString(), 60, 8);
        FFolderList = Add<TListBox>("FolderList", 8, 28, 150, 196);
        FFileList = Add<TListBox>("FileList", 166, 28, 256, 196);
        FFileList->SetMultiSelect(options.Contains(ofAllowMultiSelect));
        AddLabel("FileNameCaption", AnsiString(SFileNameCaption), 8, 238);
        FFileNameEdit = Add<TEdit>("FileNameEdit", 90, 234, 240, 21);
        AddLabel("FileTypeCaption", AnsiString(SFileTypeCaption), 8, 266);
        FFilterCombo = Add<TComboBox>("FilterCombo", 90, 262, 240, 21);
        FFilterCombo->SetStyle(csDropDownList);
        FReadOnlyCheck = Add<TCheckBox>("ReadOnlyCheck", 90, 292, 150, 17);
        FReadOnlyCheck->SetText(AnsiString(SReadOnlyCaption));
        FReadOnlyCheck->SetChecked(options.Contains(ofReadOnly));
        FReadOnlyCheck->SetVisible(!options.Contains(ofHideReadOnly));

        FFilters = ParseFileFilter(dialog.GetFilter());
        for (const FileFilter& filter : FFilters)
            FFilterCombo->GetItems()->Add(filter.Description);
        if (!FFilters.empty()) {
            // The dialog's index may be out of range: with three filters 0 selects the first and 9
            // the third. The combo box counts from 0, hence the subtraction. The dialog's own
            // index is not touched until Take.
            const Integer index = std::clamp<Integer>(dialog.GetFilterIndex(), 1, Integer(FFilters.size()));
            FFilterCombo->SetItemIndex(index - 1);
            FMasks = FFilters[index - 1].Masks;
        } else {
            FMasks = {"*"};
        }
        FFolder = dialog.StartFolder();
        FFileNameEdit->SetText(ExtractFileName(dialog.GetFileName()));

        FFolderList->OnDblClick = [this](TObject*) { OpenSelectedFolder(); };
        FFileList->OnClick = [this](TObject*) { TakeSelectedFiles(); };
        // The name is copied to the edit first because Take reads it from there. The form closes
        // with mrOk only when the name is accepted.
        FFileList->OnDblClick = [this](TObject*) {
            TakeSelectedFiles();
            if (Take())
                SetModalResult(mrOk);
        };
        FFilterCombo->OnChange = [this](TObject*) {
            const Integer index = FFilterCombo->GetItemIndex();
            if (index >= 0 && index < Integer(FFilters.size())) {
                FMasks = FFilters[index].Masks;
                Fill();
            }
        };
        Accept = [this] { return Take(); };
        // Filling comes after the folder and masks are set, since it reads both.
        Fill();
        SetActiveControl(FFileNameEdit);
    }

private:
    // Rebuilds both lists from FFolder and FMasks, so whoever changes either must call it. If the
    // folder cannot be searched, the lists hold no entries but the "..".
    void Fill()
    {
        FFolderLabel->SetText(FFolder);
        std::vector<AnsiString> folders;
        std::vector<AnsiString> files;
        TSearchRec rec;
        // faDirectory adds folders to the ordinary files found, so the attribute must be tested
        // for each entry. The masks apply to files only, which keeps folders reachable under a
        // filter such as "*.txt".
        if (FindFirst(JoinPath(FFolder, "*"), faDirectory, rec) == 0) {
            do {
                if (rec.Attr & faDirectory) {
                    if (rec.Name != "." && rec.Name != "..")
                        folders.push_back(rec.Name);
                } else if (MatchesFileMasks(rec.Name, FMasks)) {
                    files.push_back(rec.Name);
                }
            } while (FindNext(rec) == 0);
            FindClose(rec);
        }
        const auto byName = [](const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) < 0; };
        std::sort(folders.begin(), folders.end(), byName);
        std::sort(files.begin(), files.end(), byName);
        TStrings* folderItems = FFolderList->GetItems();
        folderItems->BeginUpdate();
        folderItems->Clear();
        // The ".." skipped in the search is put back here by hand, so it stands first whatever the
        // sorting does and is absent at the root.
        if (FFolder != "/")
            folderItems->Add("..");
        for (const AnsiString& name : folders)
            folderItems->Add(name);
        folderItems->EndUpdate();
        TStrings* fileItems = FFileList->GetItems();
        fileItems->BeginUpdate();
        fileItems->Clear();
        for (const AnsiString& name : files)
            fileItems->Add(name);
        fileItems->EndUpdate();
    }

    void OpenSelectedFolder()
    {
        const Integer index = FFolderList->GetItemIndex();
        if (index < 0)
            return;
        const AnsiString name = FFolderList->GetItems()->Strings(index);
        // Both branches resolve the path, so moving up from "/a/b" gives "/a" and not "/a/b/..".
        FFolder = name == ".." ? ParentFolder(FFolder) : CanonicalFolder(JoinPath(FFolder, name));
        Fill();
    }

    void TakeSelectedFiles()
    {
        TStrings* items = FFileList->GetItems();
        std::vector<AnsiString> chosen;
        for (Integer i = 0; i < items->Count(); ++i)
            if (FFileList->GetMultiSelect() ? FFileList->GetSelected(i) : i == FFileList->GetItemIndex())
                chosen.push_back(items->Strings(i));
        // One file is written bare and several are quoted, the form SplitFileNameList takes apart
        // again. With nothing selected the typed text stays.
        if (chosen.size() == 1) {
            FFileNameEdit->SetText(chosen.front());
        } else if (chosen.size() > 1) {
            AnsiString text;
            for (const AnsiString& name : chosen)
                text += (text.empty() ? "\"" : " \"") + name + "\"";
            FFileNameEdit->SetText(text);
        }
    }

    // The OK button (and Enter): on the folder list it opens the selected folder; a mask typed
    // lists the folder through it, a folder name opens it, anything else is offered to the dialog
    // as the chosen names.
    bool Take()
    {
        // This comes before the edit is read, so a name left there is not accepted while the user
        // is moving through folders.
        if (FFolderList->Focused() && FFolderList->GetItemIndex() >= 0) {
            OpenSelectedFolder();
            return false;
        }
        const AnsiString text = Trim(FFileNameEdit->GetText());
        if (text.empty())
            return false;
        if (text.find('"') == AnsiString::npos && text.find_first_of("*?") != AnsiString::npos) {
            // The added bar puts the text in the place of the masks: "*.c;*.h" becomes "|*.c;*.h"
            // and gives two masks. The text holds a wildcard, so the parsed list is not empty and
            // its first entry can be taken.
            FMasks = ParseFileFilter("|" + text).front().Masks;
            Fill();
            return false;
        }
        // JoinPath leaves an absolute path alone, so a folder anywhere can be typed. The edit is
        // cleared because its text was relative to the folder just left.
        if (text.find('"') == AnsiString::npos && DirectoryExists(JoinPath(FFolder, text))) {
            FFolder = CanonicalFolder(JoinPath(FFolder, text));
            FFileNameEdit->SetText(AnsiString());
            Fill();
            return false;
        }
        // The index must be stored before the names are offered, as AcceptFileNames picks the
        // extension by it. Without filters the combo has no selection and the dialog's index
        // stays.
        const Integer filterIndex = FFilterCombo->GetItemIndex();
        if (filterIndex >= 0)
            FDialog.SetFilterIndex(filterIndex + 1);
        return FDialog.AcceptFileNames(text, FFolder, FReadOnlyCheck->GetChecked());
    }

    TOpenDialog& FDialog;
    // The folder on show; names typed without a path are taken relative to it.
    AnsiString FFolder;
    std::vector<FileFilter> FFilters;
    // The masks in force, from the selected filter or typed into the name edit.
    std::vector<AnsiString> FMasks;
    TLabel* FFolderLabel = nullptr;
    TListBox* FFolderList = nullptr;
    TListBox* FFileList = nullptr;
    TEdit* FFileNameEdit = nullptr;
    TComboBox* FFilterCombo = nullptr;
    TCheckBox* FReadOnlyCheck = nullptr;
};
}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

AnsiString TOpenDialog::DefaultCaption() const
{
    if (!FTitle.empty())
        return FTitle;
    return AnsiString(IsSaveDialog() ? SSaveDialogTitle : SOpenDialogTitle);
}

AnsiString TOpenDialog::StartFolder() const
{
    // The initial folder is tried first, then the folder of the current file name, then the
    // current directory. One that does not exist is passed over.
    AnsiString folder = FInitialDir;
    if (folder.empty() || !DirectoryExists(folder))
        folder = ExtractFileDir(FFileName);
    if (folder.empty() || !DirectoryExists(folder))
        folder = GetCurrentDir();
    return CanonicalFolder(folder);
}

TCustomForm* TOpenDialog::CreateForm()
{
    return new TFileDialogForm(*this, IsSaveDialog(), DefaultCaption());
}

// Checks the names and stores them as the result, answering whether they were accepted. All names
// are checked before anything is stored, so a refusal at any of them leaves the earlier result in
// place.
bool TOpenDialog::AcceptFileNames(const AnsiString& text, const AnsiString& folder, bool readOnly)
{
    std::vector<AnsiString> names = SplitFileNameList(text);
    if (names.empty())
        return false;
    // Without multiple selection the names after the first are dropped without a message.
    if (!FOptions.Contains(ofAllowMultiSelect) && names.size() > 1)
        names.resize(1);
    const AnsiString base = folder.empty() ? StartFolder() : folder;
    const AnsiString caption = DefaultCaption();
    const AnsiString extension = ExtensionToAdd(FDefaultExt, ParseFileFilter(FFilter), FFilterIndex);
    std::vector<AnsiString> chosen;
    for (const AnsiString& name : names) {
        AnsiString path = JoinPath(base, name);
        // A folder or a wildcard cannot be a result; the refusal is silent.
        if (DirectoryExists(path) || name.find_first_of("*?") != AnsiString::npos)
            return false;
        // The extension is added before the file is looked up, so the checks and prompts below
        // concern the final path. With "txt", "report" becomes "report.txt" and "report.doc"
        // stays.
        if (!extension.empty() && ExtractFileExt(ExtractFileName(path)).empty())
            path += "." + extension;
        const bool exists = FileExists(path);
        if (FOptions.Contains(ofPathMustExist) && !DirectoryExists(ExtractFileDir(path))) {
            ShowWarningBox(Format(SPathNotFound, {path}), caption);
            return false;
        }
        if (FOptions.Contains(ofFileMustExist) && !exists) {
            ShowWarningBox(Format(SFileNotFound, {path}), caption);
            return false;
        }
        // Only an open dialog offers to create a file. With ofFileMustExist set as well, a missing
        // file has already been refused above and the question is not asked.
        if (!IsSaveDialog() && FOptions.Contains(ofCreatePrompt) && !exists &&
            !Confirmed(Format(SCreatePrompt, {path}), caption))
            return false;
        // Only a save dialog asks about replacing, once for each existing file.
        if (IsSaveDialog() && FOptions.Contains(ofOverwritePrompt) && exists &&
            !Confirmed(Format(SFileExists, {path}), caption))
            return false;
        chosen.push_back(path);
    }

    // The new name is in place before OnCanClose runs, so the handler can examine it, and the old
    // one returns if it refuses. FFiles still holds the previous list during the call.
    const AnsiString oldName = FFileName;
    FFileName = chosen.front();
    if (OnCanClose) {
        bool canClose = true;
        OnCanClose(this, canClose);
        if (!canClose) {
            FFileName = oldName;
            return false;
        }
    }
    FFiles->Clear();
    for (const AnsiString& path : chosen)
        FFiles->Add(path);
    // The comparison is with the default extension, not the one the filter supplied, and ignores
    // case. With default "txt" and filter "*.doc", "a" becomes "a.doc" and ofExtensionDifferent is
    // set.
    const AnsiString defaultExt = FDefaultExt.empty() || FDefaultExt[0] != '.' ? FDefaultExt : FDefaultExt.substr(1);
    const AnsiString chosenExt = ExtractFileExt(FFileName);
    if (!defaultExt.empty() && AnsiLowerCase(chosenExt) != AnsiLowerCase("." + defaultExt))
        FOptions.Include(ofExtensionDifferent);
    else
        FOptions.Exclude(ofExtensionDifferent);
    // ofReadOnly serves both ways: it sets the check box when the form is built and reports the
    // user's choice here.
    if (readOnly)
        FOptions.Include(ofReadOnly);
    else
        FOptions.Exclude(ofReadOnly);
    // Accepting a file moves the whole process to its folder unless ofNoChangeDir is set, so
    // relative paths used elsewhere then resolve from there.
    if (!FOptions.Contains(ofNoChangeDir))
        SetCurrentDir(ExtractFileDir(FFileName));
    return true;
}

TDialogAnswer AnswerFileDialog(const AnsiString& text)
{
    // The text is captured by copy, so the answer can be used after the caller's string is gone.
    // Checks, prompts and OnCanClose still run.
    return [text](TCommonDialog& dialog) {
        return DialogAs<TOpenDialog>(dialog, "TOpenDialog").AcceptFileNames(text);
    };
}

template <>
void ClassDescription<TOpenDialog>::Describe(TClassTables& t)
{
    t.Property("DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt);
    t.Property("FileName", &TOpenDialog::GetFileName, &TOpenDialog::SetFileName);
    t.Property("Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter);
    t.Property("FilterIndex", &TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
    t.Property("InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir);
    t.Property("Options", &TOpenDialog::GetOptions, &TOpenDialog::SetOptions, OpenOptionInfo)
        .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
    t.Property("Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle);
    t.Field("OnCanClose", &TOpenDialog::OnCanClose);
}
IMPLEMENT_CLASS(TOpenDialog)
IMPLEMENT_CLASS(TSaveDialog)

TOpenPictureDialog::TOpenPictureDialog(TComponent* owner) : TOpenDialog(owner)
{
    // This is only the starting filter; setting another replaces it.
    SetFilter(GraphicFilter(ClassOf<TGraphic>()));
}
IMPLEMENT_CLASS(TOpenPictureDialog)

TSavePictureDialog::TSavePictureDialog(TComponent* owner) : TSaveDialog(owner)
{
    SetFilter(GraphicFilter(ClassOf<TGraphic>()));
}
IMPLEMENT_CLASS(TSavePictureDialog)
