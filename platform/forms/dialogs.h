#pragma once

#include "platform/classes/component.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/std_label.h"
#include "platform/rtl/delegate.h"

#include <functional>
#include <string_view>
#include <vector>

// The common dialogs (open and save, colour, font, print, printer set-up, page set-up) are small
// modal forms of our own, built from the standard controls each time Execute runs. Every one of
// them can be answered without a user in two ways:
//
//  - A queued answer (SetNextDialogAnswer): the next Execute of any common dialog takes the
//    answer instead of showing its form. The answer is a function that receives the dialog,
//    sets what the user would have chosen and says whether the user pressed OK. Each dialog
//    header offers ready-made answers (AnswerFileDialog, AnswerColorDialog, AnswerFontDialog ...)
//    and AnswerCancel() works for every kind. A file answer goes through the same checks as the
//    OK button (default extension, must-exist, the overwrite question), so a test that saves
//    over an existing file also queues the message box answer (QueueMessageBoxAnswer).
//
//  - Driving the form: while Execute runs, the dialog's form is on the screen list under the
//    name its class documents ("OpenDialogForm", "ColorDialogForm" ...), with named controls
//    ("FileNameEdit", "OKButton", "CancelButton" ...). A test queues idle actions
//    (test_driver::QueueIdleAction) that find them with form_test_driver::FindControl and type
//    and click as a user does.
//
// An answer given to a dialog of another kind raises EInvalidOperation.

inline constexpr std::string_view SDialogOK = "OK";
inline constexpr std::string_view SDialogCancel = "Отмена"_cpv;
inline constexpr std::string_view SDialogAnswerKind = "A dialog answer for %s was given to %s";

class TCommonDialog;

using TDialogAnswer = std::function<bool(TCommonDialog& dialog)>;

// Queues an answer for the next Execute of a common dialog (answers are taken in order).
void SetNextDialogAnswer(TDialogAnswer answer);
void ClearDialogAnswers();
std::size_t PendingDialogAnswers();
// Pressing Cancel, for any dialog.
TDialogAnswer AnswerCancel();

// Every Execute is recorded, answered or shown.
struct DialogRecord
{
    AnsiString ClassName;
    AnsiString Caption;  // the caption the form has (or would have had)
    bool Result = false;
};
const std::vector<DialogRecord>& ExecutedDialogs();
void ClearExecutedDialogs();

class TCommonDialog : public TComponent
{
    DECLARE_CLASS(TCommonDialog, TComponent)

public:
    explicit TCommonDialog(TComponent* owner);
    ~TCommonDialog() override;

    // Shows the dialog modally (or takes the queued answer); true when the user pressed OK.
    // The chosen values are written to the dialog's properties only on OK.
    virtual bool Execute();

    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool value) { FCtl3D = value; }
    Integer GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer value) { FHelpContext = value; }
    // The dialog's window while it is shown, else nullptr.
    HWND GetHandle() const;
    // The dialog's form while it is shown, else nullptr.
    TCustomForm* GetForm() const { return FForm; }

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    // The form for the current property values; Execute owns and frees it.
    virtual TCustomForm* CreateForm() = 0;
    // The caption the form gets.
    virtual AnsiString DefaultCaption() const = 0;
    virtual void DoShow();
    virtual void DoClose();

private:
    bool FCtl3D = true;
    Integer FHelpContext = 0;
    TCustomForm* FForm = nullptr;  // only while Execute runs
};

// A dialog form: bsDialog, centred on the screen, with the OK and Cancel buttons every common
// dialog has at its bottom right. Clicking OK calls Accept; the form closes with mrOk only when it
// answers true (a dialog refuses a missing file, for instance, and stays open).
class TDialogForm : public TForm
{
public:
    TDialogForm(const AnsiString& name, const AnsiString& caption, int clientWidth, int clientHeight);

    std::function<bool()> Accept;
    TWinControl* OKButton() const { return FOKButton; }
    TWinControl* CancelButton() const { return FCancelButton; }

    // Builders for the dialogs' controls: each is owned by the form, parented to parent (the
    // form when nullptr), named, and without text.
    template <typename T>
    T* Add(const AnsiString& name, int left, int top, int width, int height, TWinControl* parent = nullptr)
    {
        T* control = new T(this);
        control->SetName(name);
        control->SetText(AnsiString());  // naming a control gives it the name as its caption
        control->SetBounds(left, top, width, height);
        control->SetParent(parent != nullptr ? parent : this);
        return control;
    }
    // A label whose text is caption.
    TLabel* AddLabel(const AnsiString& name, const AnsiString& caption, int left, int top,
                     TWinControl* parent = nullptr);

protected:
    // As a system dialog opens: OK and Cancel close the tab order, after the fields the dialog
    // added, and the first field has the keys unless the dialog chose another.
    void DoShow() override;

private:
    TWinControl* FOKButton = nullptr;
    TWinControl* FCancelButton = nullptr;
};

[[noreturn]] void RaiseDialogAnswerKind(std::string_view wanted, const TCommonDialog& dialog);

// The dialog as T; raises EInvalidOperation when a queued answer meant for wanted reached a
// dialog of another class (used by the ready-made answers).
template <typename T>
T& DialogAs(TCommonDialog& dialog, std::string_view wanted)
{
    if (auto* typed = dynamic_cast<T*>(&dialog))
        return *typed;
    RaiseDialogAnswerKind(wanted, dialog);
}
