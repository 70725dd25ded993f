/*
 * Builds a fixed-size progress dialog in code and drives one piece of work through it. Run stores
 * two callbacks and queues a private message, WndProc answers that message by calling the stored
 * work, and the cancel button reaches the other callback. Run therefore has to store both
 * callbacks before it starts the modal loop.
 */
#include "report/report_progress.h"

#include "platform/forms/std_buttons.h"
#include "platform/forms/std_label.h"
#include "platform/user/window_api.h"
#include "report/report_strings.h"

namespace
{
constexpr int kProgressWidth = 300;
constexpr int kProgressHeight = 96;
}

TfrProgressForm::TfrProgressForm() : TForm(nullptr)
{
    SetName("frProgressForm");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    if (Screen() != nullptr)
        GetFont()->Assign(Screen()->IconFont());
    HandleNeeded();
    SetClientWidth(kProgressWidth);
    SetClientHeight(kProgressHeight);
    auto addLabel = [this](const char* name, int top) {
        auto* label = new TLabel(this);
        label->SetName(name);
        label->SetText(AnsiString());
        label->SetBounds(12, top, kProgressWidth - 24, 16);
        label->SetAutoSize(false);
        label->SetParent(this);
        return label;
    };
    FLabel1 = addLabel("Label1", 12);
    FLabel2 = addLabel("Label2", 32);
    FButton1 = new TButton(this);
    FButton1->SetName("Button1");
    FButton1->SetBounds((kProgressWidth - 75) / 2, kProgressHeight - 33, 75, 25);
    FButton1->SetCancel(true);
    FButton1->SetParent(this);
    // FOnCancel is read at the click, not when this handler is built, so one handler serves
    // whatever callback the latest Run stored.
    FButton1->OnClick = [this](TObject*) {
        if (FOnCancel)
            FOnCancel();
        SetModalResult(mrCancel);
    };
}

TModalResult TfrProgressForm::Run(const AnsiString& caption, const std::function<void()>& work,
                                  const std::function<void()>& onCancel)
{
    SetText(caption);
    FButton1->SetText(LoadReportString(kResCancel));
    FLabel2->SetText(AnsiString());
    FWork = work;
    FOnCancel = onCancel;
    // Posted, not sent: a sent message would enter WndProc at once and run the work before
    // ShowModal had opened the window.
    PostMessage(GetHandle(), kRunWork, 0, 0);
    return ShowModal();
}

void TfrProgressForm::WndProc(TMessage& message)
{
    if (message.Msg == kRunWork) {
        if (FWork)
            FWork();
        return;
    }
    TForm::WndProc(message);
}

void TfrProgressForm::SetFirstLine(const AnsiString& text)
{
    FLabel1->SetText(text);
}

void TfrProgressForm::SetSecondLine(const AnsiString& text)
{
    FLabel2->SetText(text);
}

AnsiString TfrProgressForm::FirstLine() const
{
    return FLabel1->GetText();
}
