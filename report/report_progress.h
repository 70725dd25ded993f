#pragma once

#include "platform/forms/forms.h"

#include <functional>

class TButton;
class TLabel;

// The progress window of builds, print jobs and exports: a caption, a first line (a prefix and a
// count), a second line and a cancel button. Shown, it posts itself a message and runs its work
// from that message inside its own modal loop; the work processes window messages after every
// page, which is where a click on the cancel button is seen.
class TfrProgressForm : public TForm
{
public:
    static constexpr UINT kRunWork = WM_USER + 1;

    TfrProgressForm();

    // Shows the window modally and runs work in it; the work ends the window with Finish. The
    // cancel button calls onCancel and ends the window with mrCancel.
    TModalResult Run(const AnsiString& caption, const std::function<void()>& work,
                     const std::function<void()>& onCancel);
    void Finish(TModalResult result) { SetModalResult(result); }

    AnsiString LinePrefix;
    void SetFirstLine(const AnsiString& text);
    void SetSecondLine(const AnsiString& text);
    AnsiString FirstLine() const;

protected:
    void WndProc(TMessage& message) override;

private:
    TLabel* FLabel1 = nullptr;
    TLabel* FLabel2 = nullptr;
    TButton* FButton1 = nullptr;
    std::function<void()> FWork;
    std::function<void()> FOnCancel;
};
