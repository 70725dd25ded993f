#pragma once

#include "platform/forms/custom_form.h"
#include "platform/user/sounds.h"

#include <string_view>
#include <vector>

inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The class library's texts of the message dialogs, in Russian like the rest of the program.
inline constexpr std::string_view SMsgDlgWarning = "Предупреждение"_cpv;
inline constexpr std::string_view SMsgDlgError = "Ошибка"_cpv;
inline constexpr std::string_view SMsgDlgInformation = "Информация"_cpv;
inline constexpr std::string_view SMsgDlgConfirm = "Подтверждение"_cpv;
inline constexpr std::string_view SMsgDlgYes = "&Да"_cpv;
inline constexpr std::string_view SMsgDlgNo = "&Нет"_cpv;
inline constexpr std::string_view SMsgDlgOK = "ОК"_cpv;
inline constexpr std::string_view SMsgDlgCancel = "Отмена"_cpv;
inline constexpr std::string_view SMsgDlgHelp = "&Справка"_cpv;
inline constexpr std::string_view SMsgDlgAbort = "&Прервать"_cpv;
inline constexpr std::string_view SMsgDlgRetry = "П&овтор"_cpv;
inline constexpr std::string_view SMsgDlgIgnore = "Пр&опустить"_cpv;
inline constexpr std::string_view SMsgDlgAll = "&Все"_cpv;
inline constexpr std::string_view SMsgDlgNoToAll = "Н&ет для всех"_cpv;
inline constexpr std::string_view SMsgDlgYesToAll = "Д&а для всех"_cpv;

enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom
};

enum TMsgDlgBtn
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// A message dialog: the text, an icon by type, and one button per answer. Buttons are named
// after their answer ("Yes", "No", "OK", "Cancel", ...) so that tests find them; the dialog is
// named "MessageDialog". Enter presses the default button, Escape the Cancel one (or the only one).
TForm* CreateMessageDialog(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                           TMsgDlgBtn defaultButton = mbOK, const AnsiString& caption = AnsiString());
TModalResult MessageDlg(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons, Longint helpContext);
TModalResult MessageDlgPos(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons, Longint helpContext,
                           Integer x, Integer y);
void ShowMessage(const AnsiString& msg);

// The window manager's message box drawn by this library: MB_ button sets and icons, MB_DEFBUTTON2
// and 3; answers IDOK, IDCANCEL, IDYES, IDNO ... (the modal results of the same name).
int ShowMessageBox(const AnsiString& text, const AnsiString& caption, UINT flags);
inline void ShowWarningBox(const AnsiString& text, const AnsiString& caption)
{
    ShowMessageBox(text, caption, MB_OK | MB_ICONWARNING);
}
// The window manager's call, answered by the same dialog (the owner is not consulted: the dialog
// is modal to the whole application).
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT flags);

// What tests see and say. Every dialog shown is recorded; a queued answer is given by the next
// dialog as soon as it is on screen (through its own button), as if the user had clicked it.
struct MessageBoxRecord
{
    AnsiString Text;
    AnsiString Caption;
    std::vector<AnsiString> Buttons;  // captions, left to right
    TModalResult Result = mrNone;
};
void QueueMessageBoxAnswer(TModalResult answer);
void ClearMessageBoxAnswers();
const std::vector<MessageBoxRecord>& ShownMessageBoxes();
void ClearShownMessageBoxes();
