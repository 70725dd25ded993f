/*
 * Runs modal dialogs either on screen or from a queue of prepared answers. Execute takes the front
 * answer if there is one; otherwise it builds the form with CreateForm, shows it modally and frees
 * it. Both paths raise DoShow and DoClose and append a DialogRecord when they finish normally. The
 * answer queue and the record list are shared by all dialogs of the process, so leftovers from one
 * use reach the next until they are cleared.
 */
#include "platform/forms/dialogs.h"

#include "platform/forms/screen.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_label.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/verify.h"

#include <deque>
#include <memory>

namespace
{
// A function-local static is built on first call, so answers can be queued even while other
// globals are still being initialised.
std::deque<TDialogAnswer>& Answers()
{
    static std::deque<TDialogAnswer> answers;
    return answers;
}

std::vector<DialogRecord>& Executed()
{
    static std::vector<DialogRecord> executed;
    return executed;
}

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kMargin = 8;
}  // namespace

void SetNextDialogAnswer(TDialogAnswer answer)
{
    Answers().push_back(std::move(answer));
}

void ClearDialogAnswers()
{
    Answers().clear();
}

std::size_t PendingDialogAnswers()
{
    return Answers().size();
}

TDialogAnswer AnswerCancel()
{
    return [](TCommonDialog&) { return false; };
}

const std::vector<DialogRecord>& ExecutedDialogs()
{
    // The reference is to the live list: a later Execute adds to it and ClearExecutedDialogs
    // empties it.
    return Executed();
}

void ClearExecutedDialogs()
{
    Executed().clear();
}

void RaiseDialogAnswerKind(std::string_view wanted, const TCommonDialog& dialog)
{
    throw EInvalidOperation(Format(SDialogAnswerKind, {wanted, dialog.ClassName()}));
}

TCommonDialog::TCommonDialog(TComponent* owner) : TComponent(owner) {}

TCommonDialog::~TCommonDialog() = default;

HWND TCommonDialog::GetHandle() const
{
    // The handle is read only if the form already has one, so asking never creates the window.
    return FForm != nullptr && FForm->HandleAllocated() ? FForm->GetHandle() : nullptr;
}

void TCommonDialog::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCommonDialog::DoClose()
{
    if (OnClose)
        OnClose(this);
}

bool TCommonDialog::Execute()
{
    // The default caption serves the answered path, where no form exists; the shown path replaces
    // it with the form's own text.
    DialogRecord record{ClassName(), DefaultCaption(), false};
    if (!Answers().empty()) {
        TDialogAnswer answer = std::move(Answers().front());
        // The answer leaves the queue before it runs, so an answer that executes another dialog
        // gives that one the next entry. If it throws, it is used up and nothing is recorded.
        Answers().pop_front();
        DoShow();
        record.Result = answer(*this);
        DoClose();
        Executed().push_back(record);
        return record.Result;
    }
    std::unique_ptr<TCustomForm> form(CreateForm());
    Verify(form != nullptr);
    record.Caption = form->GetText();
    form->OnShow = [this](TObject*) { DoShow(); };
    FForm = form.get();
    TModalResult result = mrNone;
    try {
        result = form->ShowModal();
    } catch (...) {
        FForm = nullptr;
        throw;
    }
    // FForm is cleared before the form is freed, so an OnClose handler gets nullptr from GetForm
    // and GetHandle.
    FForm = nullptr;
    form.reset();
    DoClose();
    record.Result = result == mrOk;
    Executed().push_back(record);
    return record.Result;
}

template <>
void ClassDescription<TCommonDialog>::Describe(TClassTables& t)
{
    t.Property("Ctl3D", &TCommonDialog::GetCtl3D, &TCommonDialog::SetCtl3D).Default(true);
    t.Property("HelpContext", &TCommonDialog::GetHelpContext, &TCommonDialog::SetHelpContext).Default(0);
    t.Field("OnShow", &TCommonDialog::OnShow);
    t.Field("OnClose", &TCommonDialog::OnClose);
}
IMPLEMENT_CLASS(TCommonDialog)

TDialogForm::TDialogForm(const AnsiString& name, const AnsiString& caption, int clientWidth, int clientHeight)
    : TForm(nullptr)
{
    SetName(name);
    SetText(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    if (Screen() != nullptr)
        GetFont()->Assign(Screen()->IconFont());
    // The client size counts only once the frame exists.
    HandleNeeded();
    SetClientWidth(clientWidth);
    SetClientHeight(clientHeight);

    // Buttons are placed from the right edge: with a client width of 400, Cancel starts at 400 - 8
    // - 75 = 317 and OK at 400 - 2 * 83 = 234, which leaves 8 between them.
    auto* cancel = Add<TButton>("CancelButton", clientWidth - kMargin - kButtonWidth,
                                clientHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
    cancel->SetText(AnsiString(SDialogCancel));
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto* ok = Add<TButton>("OKButton", clientWidth - 2 * (kMargin + kButtonWidth),
                            clientHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
    ok->SetText(AnsiString(SDialogOK));
    ok->SetDefault(true);
    // With no Accept set, OK closes at once. When Accept answers false the modal result is left
    // alone, so the form stays open.
    ok->OnClick = [this](TObject*) {
        if (!Accept || Accept())
            SetModalResult(mrOk);
    };
    FOKButton = ok;
    FCancelButton = cancel;
}

void TDialogForm::DoShow()
{
    // Each call moves its button to the end, so OK must go before Cancel for Cancel to be last.
    // The search for the first field relies on this having been done.
    FOKButton->SetTabOrder(-1);
    FCancelButton->SetTabOrder(-1);
    if (GetActiveControl() == nullptr)
        if (TWinControl* first = FindNextControl(nullptr, true, true, false))
            SetActiveControl(first);
    TForm::DoShow();
}

TLabel* TDialogForm::AddLabel(const AnsiString& name, const AnsiString& caption, int left, int top,
                              TWinControl* parent)
{
    auto* label = new TLabel(this);
    label->SetName(name);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetText(caption);
    label->SetParent(parent != nullptr ? parent : this);
    return label;
}
