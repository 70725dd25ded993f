#pragma once

#include "platform/forms/dialogs.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/string_list.h"

#include <memory>
#include <string_view>
#include <vector>

// The file dialogs' texts, as the system's own dialogs say them.
inline constexpr std::string_view SOpenDialogTitle = "Открыть"_cpv;
inline constexpr std::string_view SSaveDialogTitle = "Сохранить как"_cpv;
inline constexpr std::string_view SFolderCaption = "Папка:"_cpv;
inline constexpr std::string_view SFileNameCaption = "Имя файла:"_cpv;
inline constexpr std::string_view SFileTypeCaption = "Тип файлов:"_cpv;
inline constexpr std::string_view SReadOnlyCaption = "Только чтение"_cpv;
inline constexpr std::string_view SFileNotFound = "%s\nФайл не найден.\nПроверьте правильность имени файла."_cpv;
inline constexpr std::string_view SPathNotFound = "%s\nПуть не найден.\nПроверьте правильность пути."_cpv;
inline constexpr std::string_view SFileExists = "%s уже существует.\nЗаменить?"_cpv;
inline constexpr std::string_view SCreatePrompt = "%s не существует.\nСоздать этот файл?"_cpv;

// The ordinals are those of the stored option sets.
enum TOpenOption
{
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing
};
using TOpenOptions = TSet<TOpenOption>;
extern const TEnumInfo OpenOptionInfo;

// One entry of a filter "Description|*.ext;*.ex2|...".
struct FileFilter
{
    AnsiString Description;
    std::vector<AnsiString> Masks;
};
// The pairs of a filter text; a description without its mask list gets "*". Empty entries are
// dropped.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);
// Whether a file name matches one of the masks, ignoring case as the dialogs do.
bool MatchesFileMasks(std::string_view name, const std::vector<AnsiString>& masks);
// "a.txt" "b.txt" or a single name, as the file name field holds them with multiple selection.
std::vector<AnsiString> SplitFileNameList(std::string_view text);

// The open dialog. Its form is "OpenDialogForm" (the save dialog's "SaveDialogForm"), with:
//   FolderLabel   the folder shown (TLabel)
//   FolderList    ".." and the subfolders (TListBox; a double click opens one)
//   FileList      the files of the folder that match the filter (TListBox; a click puts the name
//                 in FileNameEdit, a double click accepts it; multiple selection with
//                 ofAllowMultiSelect)
//   FileNameEdit  the name typed (TEdit): a file name, a folder to open, or a mask to list
//   FilterCombo   the filter's descriptions (TComboBox)
//   ReadOnlyCheck "read only" (TCheckBox; hidden with ofHideReadOnly)
//   OKButton, CancelButton
class TOpenDialog : public TCommonDialog
{
    DECLARE_CLASS(TOpenDialog, TCommonDialog)

public:
    explicit TOpenDialog(TComponent* owner);
    ~TOpenDialog() override;

    const AnsiString& GetFileName() const { return FFileName; }
    void SetFileName(const AnsiString& value) { FFileName = value; }
    // Every chosen file, full names (one entry without multiple selection).
    TStrings* GetFiles() const { return FFiles.get(); }
    const AnsiString& GetFilter() const { return FFilter; }
    void SetFilter(const AnsiString& value) { FFilter = value; }
    // 1-based, as the filter's pairs are counted.
    Integer GetFilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(Integer value) { FFilterIndex = value; }
    const AnsiString& GetDefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const AnsiString& value) { FDefaultExt = value; }
    const AnsiString& GetInitialDir() const { return FInitialDir; }
    void SetInitialDir(const AnsiString& value) { FInitialDir = value; }
    const AnsiString& GetTitle() const { return FTitle; }
    void SetTitle(const AnsiString& value) { FTitle = value; }
    TOpenOptions GetOptions() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }

    // What the OK button does with the text of the file name field, also used by queued answers:
    // relative names are taken in folder (the folder shown; the initial folder, else the current
    // folder, when empty); the default extension is added to a name without one; the
    // must-exist options and the overwrite and create questions are checked, each refusal
    // shown in a message box. True when the names were taken (FileName, Files, the options
    // ofExtensionDifferent and ofReadOnly set, the current folder changed unless ofNoChangeDir).
    bool AcceptFileNames(const AnsiString& text, const AnsiString& folder = AnsiString(), bool readOnly = false);

    // The folder the dialog opens in: InitialDir, else the folder of FileName, else the
    // current folder.
    AnsiString StartFolder() const;

    TCloseQueryEvent OnCanClose;

protected:
    virtual bool IsSaveDialog() const { return false; }
    TCustomForm* CreateForm() override;
    AnsiString DefaultCaption() const override;

private:
    AnsiString FFileName;
    std::unique_ptr<TStringList> FFiles;
    AnsiString FFilter;
    Integer FFilterIndex = 1;
    AnsiString FDefaultExt;
    AnsiString FInitialDir;
    AnsiString FTitle;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog
{
    DECLARE_CLASS(TSaveDialog, TOpenDialog)

public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

protected:
    bool IsSaveDialog() const override { return true; }
};

// The picture file dialogs: the filter starts as every registered picture format
// (GraphicFilter of TGraphic); otherwise they are the open and save dialogs. Their forms are
// "OpenDialogForm" and "SaveDialogForm".
class TOpenPictureDialog : public TOpenDialog
{
    DECLARE_CLASS(TOpenPictureDialog, TOpenDialog)

public:
    explicit TOpenPictureDialog(TComponent* owner);
};

class TSavePictureDialog : public TSaveDialog
{
    DECLARE_CLASS(TSavePictureDialog, TSaveDialog)

public:
    explicit TSavePictureDialog(TComponent* owner);
};

// A queued answer for an open or save dialog: as if the user typed text in the file name field
// and pressed OK (several quoted names with multiple selection). The dialog's checks still run;
// a refusal makes Execute answer false.
TDialogAnswer AnswerFileDialog(const AnsiString& text);
