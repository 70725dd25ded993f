/*
 * Builds message boxes from the form library's own controls, runs them modally and keeps a record
 * of each one that closes. The dialog functions choose a button set, a type and a default button,
 * let CreateMessageDialog measure the text and lay out the form, then hand that form to RunDialog,
 * which shows it and deletes it. Two process-wide lists sit beside this path: answers queued in
 * advance, taken from the front one per box, and records of finished boxes. An answer must be
 * queued before its box starts, because RunDialog looks at the queue once, just ahead of the modal
 * loop.
 */
#include "platform/forms/message_box.h"

#include "platform/forms/application.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/screen.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/cursors.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>
#include <deque>
#include <string>

namespace
{
std::deque<TModalResult>& Answers()
{
    static std::deque<TModalResult> answers;
    return answers;
}

std::vector<MessageBoxRecord>& Shown()
{
    static std::vector<MessageBoxRecord> shown;
    return shown;
}

// A private message the dialog posts itself to give a queued answer once its loop runs.
constexpr UINT kAnswerMessage = WM_APP + 0x3F00;

// Ties a button to its component name, its caption and the modal result it gives.
struct ButtonKind
{
    TMsgDlgBtn Button;
    std::string_view Name;
    std::string_view Caption;
    TModalResult Result;
};

// The order here is also the left-to-right order on screen and the search order for a fallback
// default button, so moving a row changes both.
constexpr ButtonKind kButtons[] = {
    {mbYes, "Yes", SMsgDlgYes, mrYes},
    {mbNo, "No", SMsgDlgNo, mrNo},
    {mbOK, "OK", SMsgDlgOK, mrOk},
    {mbCancel, "Cancel", SMsgDlgCancel, mrCancel},
    {mbAbort, "Abort", SMsgDlgAbort, mrAbort},
    {mbRetry, "Retry", SMsgDlgRetry, mrRetry},
    {mbIgnore, "Ignore", SMsgDlgIgnore, mrIgnore},
    {mbAll, "All", SMsgDlgAll, mrAll},
    {mbNoToAll, "NoToAll", SMsgDlgNoToAll, mrNoToAll},
    {mbYesToAll, "YesToAll", SMsgDlgYesToAll, mrYesToAll},
    {mbHelp, "Help", SMsgDlgHelp, mrNone},
};

// A push button of the dialog: paints a raised face with its caption and answers its result.
class TMessageButton : public TCustomControl
{
public:
    explicit TMessageButton(TComponent* owner) : TCustomControl(owner)
    {
        FTabStop = true;
        SetBounds(0, 0, 75, 25);
        SetColor(clBtnFace);
        SetParentColor(false);
    }
    TModalResult Result = mrNone;
    bool Default = false;

    // Sets the result after the inherited click, so this button's value replaces one set during
    // it. A button outside a form has nothing to answer and only does the inherited part.
    void Click() override
    {
        TCustomControl::Click();
        if (TCustomForm* form = GetParentForm(this))
            form->SetModalResult(Result);
    }

protected:
    void CreateParams(TCreateParams& params) override
    {
        TCustomControl::CreateParams(params);
        params.Style |= WS_TABSTOP;
    }
    void KeyDown(Word& key, TShiftState shift) override
    {
        TCustomControl::KeyDown(key, shift);
        if (key == VK_SPACE) {
            // Zeroed through the reference, so the caller sees the key as used up.
            key = 0;
            Click();
        }
    }
    void Paint() override
    {
        TCanvas* canvas = GetCanvas();
        TRect rect = GetClientRect();
        canvas->GetBrush()->SetColor(clBtnFace);
        canvas->FillRect(rect);
        // The dark frame takes the outermost pixel and the rectangle shrinks by one on each side,
        // so the raised edge lands inside it: 0,0,75,25 becomes 1,1,74,24.
        if (Default || Focused()) {
            canvas->GetBrush()->SetColor(clWindowFrame);
            canvas->FrameRect(rect);
            InflateRect(rect, -1, -1);
        }
        DrawEdge(canvas->GetHandle(), &rect, EDGE_RAISED, BF_RECT);
        canvas->GetFont()->Assign(GetFont());
        canvas->GetBrush()->SetStyle(bsClear);
        const AnsiString text = GetText();
        ::DrawText(canvas->GetHandle(), text.c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
};

// The dialog form: paints its icon and text, answers Enter and Escape, and takes queued answers.
class TMessageForm : public TForm
{
public:
    explicit TMessageForm(TComponent* owner) : TForm(owner) {}
    AnsiString Message;
    HICON Icon = nullptr;
    TRect TextRect{};
    // What Escape answers; CreateMessageDialog settles it once the buttons are known.
    TModalResult EscapeResult = mrCancel;
    TMessageButton* DefaultButton = nullptr;
    std::vector<TMessageButton*> Buttons;

    void WndProc(TMessage& message) override
    {
        if (message.Msg == kAnswerMessage) {
            // Clicking the matching button sends a queued answer down the same path as a user's
            // click. An answer that no button gives, such as mrCancel for a box with only OK, is
            // set on the form directly.
            for (TMessageButton* button : Buttons)
                if (button->Result == TModalResult(message.WParam)) {
                    button->Click();
                    return;
                }
            SetModalResult(TModalResult(message.WParam));
            return;
        }
        if (message.Msg == CM_DIALOGKEY) {
            const Word key = Word(message.WParam);
            if (key == VK_RETURN) {
                // Enter presses the message button that has the focus; when the focus is elsewhere
                // or on no control, the cast yields null and the default button is used.
                auto* focused = dynamic_cast<TMessageButton*>(FindControl(GetFocus()));
                TMessageButton* button = focused != nullptr ? focused : DefaultButton;
                if (button != nullptr)
                    button->Click();
                message.Result = 1;
                return;
            }
            if (key == VK_ESCAPE) {
                // Escape sets the result without clicking a button, so it works even when no
                // button carries that result.
                SetModalResult(EscapeResult);
                message.Result = 1;
                return;
            }
        }
        TForm::WndProc(message);
    }

protected:
    void Paint() override
    {
        TCanvas* canvas = GetCanvas();
        if (Icon != nullptr)
            DrawIcon(canvas->GetHandle(), 12, 12, Icon);
        canvas->GetFont()->Assign(GetFont());
        canvas->GetBrush()->SetStyle(bsClear);
        // A copy, since DrawText takes a writable rectangle. The wrapping and prefix flags must
        // match those used for measuring in CreateMessageDialog, or the text may not fit its area.
        TRect rect = TextRect;
        ::DrawText(canvas->GetHandle(), Message.c_str(), -1, &rect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        TForm::Paint();
    }
};

// The stock icon ids are small integers passed as pointers, the form LoadIcon expects. Null, as
// for mtCustom, means no icon, and the layout then reserves no space for one.
const char* IconIdOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return reinterpret_cast<const char*>(std::uintptr_t(IDI_EXCLAMATION));
    case mtError:
        return reinterpret_cast<const char*>(std::uintptr_t(IDI_HAND));
    case mtInformation:
        return reinterpret_cast<const char*>(std::uintptr_t(IDI_ASTERISK));
    case mtConfirmation:
        return reinterpret_cast<const char*>(std::uintptr_t(IDI_QUESTION));
    default:
        return nullptr;
    }
}

// Types without a caption of their own take the application's title, or an empty one when there is
// no application object.
AnsiString CaptionOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return AnsiString(SMsgDlgWarning);
    case mtError:
        return AnsiString(SMsgDlgError);
    case mtInformation:
        return AnsiString(SMsgDlgInformation);
    case mtConfirmation:
        return AnsiString(SMsgDlgConfirm);
    default:
        return ApplicationOrNull() != nullptr ? Application()->GetTitle() : AnsiString();
    }
}

// Takes ownership of the dialog, which must come from CreateMessageDialog because the cast is
// unchecked. The record is added only after the box closes, so a box opened over another is listed
// before it; if ShowModal throws, the form is deleted and nothing is recorded.
TModalResult RunDialog(TForm* dialog)
{
    auto* form = static_cast<TMessageForm*>(dialog);
    // Texts are copied now because the form is gone by the time the record is stored.
    MessageBoxRecord record;
    record.Text = form->Message;
    record.Caption = form->GetText();
    for (TMessageButton* button : form->Buttons)
        record.Buttons.push_back(button->GetText());
    if (!Answers().empty()) {
        // Posted rather than sent, so it waits in the message queue until the modal loop picks it
        // up.
        PostMessage(form->GetHandle(), kAnswerMessage, WPARAM(Answers().front()), 0);
        Answers().pop_front();
    }
    TModalResult result = mrNone;
    try {
        result = form->ShowModal();
    } catch (...) {
        delete form;
        throw;
    }
    delete form;
    record.Result = result;
    Shown().push_back(record);
    return result;
}
}  // namespace

namespace
{
// A box's name, and the first part of the names of boxes opened over it ("MessageDialog_2", ...).
constexpr std::string_view kMessageDialogName = "MessageDialog";

AnsiString FreeMessageDialogName(TComponent* owner)
{
    // A box raised while another is open (an error during a question) needs a name of its own,
    // or naming it fails and its message is lost.
    AnsiString name(kMessageDialogName);
    // With "MessageDialog" and "MessageDialog_2" taken, the result is "MessageDialog_3". Without
    // an owner there is nothing to clash with and the plain name is kept.
    for (int n = 2; owner != nullptr && owner->FindComponent(name) != nullptr; ++n)
        name = AnsiString(kMessageDialogName) + "_" + std::to_string(n);
    return name;
}
} // namespace

// The caller receives a form that is laid out but not shown. If any step after its construction
// throws, the form is deleted and the exception passed on.
TForm* CreateMessageDialog(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton,
                           const AnsiString& caption)
{
    auto* form = new TMessageForm(ApplicationOrNull());
    try {
        form->SetName(FreeMessageDialogName(form->Owner()));
        form->SetBorderStyle(bsDialog);
        form->SetPosition(poScreenCenter);
        form->SetText(caption.empty() ? CaptionOf(type) : caption);
        if (Screen() != nullptr)
            form->GetFont()->Assign(Screen()->IconFont());
        form->Message = msg;
        if (const char* id = IconIdOf(type))
            form->Icon = LoadIcon(nullptr, id);
        // The text's size, at most 400 pixels wide.
        TRect text{0, 0, 400, 0};
        // Measures on the screen's device context with the form's font, which must therefore be
        // assigned earlier. The old font is selected back before the context is released.
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, form->GetFont()->GetHandle());
        ::DrawText(dc, msg.c_str(), -1, &text, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        // Example: an icon, a 200 by 16 text and two buttons give textLeft 56, buttonsWidth 158,
        // clientWidth max(268, 182) = 268 and buttonTop 12 + 32 + 16 = 60. The client height is
        // then 97 and the buttons start at 55 and 138.
        const int iconSpace = form->Icon != nullptr ? 32 + 12 : 0;
        const int textLeft = 12 + iconSpace;
        form->TextRect = Bounds(textLeft, 12, text.Width(), text.Height());
        // Counted ahead of creation, because centring the row needs its full width before the
        // first button is placed.
        int count = 0;
        for (const ButtonKind& kind : kButtons)
            if (buttons.Contains(kind.Button))
                ++count;
        const int buttonWidth = 75;
        const int buttonHeight = 25;
        const int gap = 8;
        const int buttonsWidth = count * buttonWidth + std::max(0, count - 1) * gap;
        const int contentHeight = std::max(text.Height(), form->Icon != nullptr ? 32 : 0);
        const int clientWidth = std::max(textLeft + text.Width() + 12, buttonsWidth + 24);
        const int buttonTop = 12 + contentHeight + 16;
        // The client size counts only once the frame exists.
        form->HandleNeeded();
        form->SetClientWidth(clientWidth);
        form->SetClientHeight(buttonTop + buttonHeight + 12);
        int left = (clientWidth - buttonsWidth) / 2;
        bool hasCancel = false;
        for (const ButtonKind& kind : kButtons) {
            if (!buttons.Contains(kind.Button))
                continue;
            // Owned by the form, so deleting the form frees it; the form's Buttons list only
            // refers to it.
            auto* button = new TMessageButton(form);
            button->SetName(AnsiString(kind.Name));
            button->SetText(AnsiString(kind.Caption));
            button->Result = kind.Result;
            button->SetBounds(left, buttonTop, buttonWidth, buttonHeight);
            button->SetParent(form);
            left += buttonWidth + gap;
            if (kind.Button == defaultButton)
                button->Default = true;
            if (kind.Result == mrCancel)
                hasCancel = true;
            form->Buttons.push_back(button);
        }
        for (TMessageButton* button : form->Buttons)
            if (button->Default)
                form->DefaultButton = button;
        // When defaultButton is not in the set, no button is flagged and the leftmost one takes
        // its place.
        if (form->DefaultButton == nullptr && !form->Buttons.empty())
            form->DefaultButton = form->Buttons.front();
        if (form->DefaultButton != nullptr)
            form->SetActiveControl(form->DefaultButton);
        // Escape answers Cancel; a dialog without one closes with its only button's answer.
        if (!hasCancel)
            form->EscapeResult = form->Buttons.size() == 1 ? form->Buttons.front()->Result : mrNone;
        // Several buttons without Cancel, such as Yes and No, make Escape answer mrCancel, so
        // callers can get a result that no button shows.
        if (form->EscapeResult == mrNone)
            form->EscapeResult = mrCancel;
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

TModalResult MessageDlg(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons, Longint helpContext)
{
    return MessageDlgPos(msg, type, buttons, helpContext, -1, -1);
}

TModalResult MessageDlgPos(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons, Longint helpContext,
                           Integer x, Integer y)
{
    // OK is preferred, then Yes, then the first match in kButtons order: Retry with Cancel
    // defaults to Cancel, which stands earlier in the table.
    TMsgDlgBtn defaultButton = mbOK;
    if (buttons.Contains(mbOK))
        defaultButton = mbOK;
    else if (buttons.Contains(mbYes))
        defaultButton = mbYes;
    else
        for (const ButtonKind& kind : kButtons)
            if (buttons.Contains(kind.Button)) {
                defaultButton = kind.Button;
                break;
            }
    TForm* dialog = CreateMessageDialog(msg, type, buttons, defaultButton);
    dialog->SetHelpContext(helpContext);
    // A negative coordinate means "not given", and each is judged separately; with both negative
    // the box stays centred.
    if (x >= 0)
        dialog->SetLeft(x);
    if (y >= 0)
        dialog->SetTop(y);
    // Replaces the poScreenCenter set at creation, which would otherwise override the given
    // coordinates.
    if (x >= 0 || y >= 0)
        dialog->SetPosition(poDesigned);
    return RunDialog(dialog);
}

// mtCustom gives no icon and the application's title. Both OK and Escape answer mrOk here, and the
// result is dropped.
void ShowMessage(const AnsiString& msg)
{
    TForm* dialog = CreateMessageDialog(msg, mtCustom, TMsgDlgButtons{mbOK}, mbOK);
    RunDialog(dialog);
}

int ShowMessageBox(const AnsiString& text, const AnsiString& caption, UINT flags)
{
    TMsgDlgButtons buttons;
    // The set does not keep a sequence, so this list remembers which button the flags call first,
    // second or third.
    std::vector<TMsgDlgBtn> order;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        order = {mbOK, mbCancel};
        break;
    case MB_ABORTRETRYIGNORE:
        order = {mbAbort, mbRetry, mbIgnore};
        break;
    case MB_YESNOCANCEL:
        order = {mbYes, mbNo, mbCancel};
        break;
    case MB_YESNO:
        order = {mbYes, mbNo};
        break;
    case MB_RETRYCANCEL:
        order = {mbRetry, mbCancel};
        break;
    default:
        order = {mbOK};
        break;
    }
    for (TMsgDlgBtn button : order)
        buttons.Include(button);
    TMsgDlgType type = mtCustom;
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
        type = mtError;
        break;
    case MB_ICONQUESTION:
        type = mtConfirmation;
        break;
    case MB_ICONEXCLAMATION:
        type = mtWarning;
        break;
    case MB_ICONASTERISK:
        type = mtInformation;
        break;
    default:
        break;
    }
    // The default-button bits become an index from zero, capped at the last button: MB_DEFBUTTON2
    // with MB_YESNO gives 1, No, and MB_DEFBUTTON3 is cut from 2 to 1. The index counts in this
    // list, not in screen order.
    const std::size_t defaultIndex = std::min<std::size_t>((flags & MB_DEFMASK) >> 8, order.size() - 1);
    // An empty caption is filled in from the type here, so the replacement below has to follow
    // creation, yet precede RunDialog, which copies the caption into the record.
    TForm* dialog = CreateMessageDialog(text, type, buttons, order[defaultIndex], caption);
    // A message box without a caption says "Error", as the window manager's does.
    if (caption.empty())
        dialog->SetText(AnsiString(SMsgDlgError));
    const TModalResult result = RunDialog(dialog);
    // Results other than mrNone are passed on as plain numbers, so callers comparing them with the
    // ID constants rely on the two sets sharing values.
    return result == mrNone ? IDCANCEL : int(result);
}

// The window argument is ignored. Null strings count as empty, so a null caption ends up as the
// "Error" one.
int MessageBox(HWND, const char* text, const char* caption, UINT flags)
{
    return ShowMessageBox(text != nullptr ? AnsiString(text) : AnsiString(),
                          caption != nullptr ? AnsiString(caption) : AnsiString(), flags);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT flags)
{
    return MessageBox(owner, text, caption, flags);
}

// Answers are used in the order queued. One added while a box is already open goes to the next
// box, and unused ones stay until cleared.
void QueueMessageBoxAnswer(TModalResult answer)
{
    Answers().push_back(answer);
}

void ClearMessageBoxAnswers()
{
    Answers().clear();
}

// Refers to the live list: later boxes add to it and clearing empties it, so copy whatever must
// outlast either.
const std::vector<MessageBoxRecord>& ShownMessageBoxes()
{
    return Shown();
}

void ClearShownMessageBoxes()
{
    Shown().clear();
}
