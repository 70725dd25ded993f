/*
 * Finds forms and controls by name and turns calls on them into mouse and key input for the
 * headless display. A name is looked up from the screen's form list down through owned components,
 * and a client point becomes a screen point. The input call then runs inside a
 * KeyTranslationScope, whose message hook gives keys the handling the application's loop would
 * give them. Message boxes are either answered in advance through a queue or clicked like other
 * forms.
 */
#include "platform/forms/form_test_driver.h"

#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/system_info.h"
#include "platform/user/menu_window.h"
#include "platform/user/window_api.h"

namespace form_test_driver
{
namespace
{
// The test driver pumps the queue with a loop of its own; while it stands in for the
// application's loop, keys go through the same pre-translation (IsKeyMsg) first. A menu loop
// opened by those keys reads the keys that follow itself, as it does under the application's
// loop.
LRESULT PreTranslateKeys(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // Only removal counts: a message that is peeked and later removed passes the hook twice, and
    // its key would be handled twice. The hook cannot withhold a message, so a handled key becomes
    // WM_NULL, which the loop then dispatches without effect.
    if (code == HC_ACTION && wParam == PM_REMOVE && !menus_internal::MenuLoopActive() && IsKeyMsg(*msg))
        msg->message = WM_NULL;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Keeps the hook on the current thread for as long as the object lives, also when the input call
// throws. A copy would unhook the same handle twice, hence no copying.
class KeyTranslationScope
{
public:
    KeyTranslationScope() : FHook(SetWindowsHookEx(WH_GETMESSAGE, &PreTranslateKeys, nullptr, GetCurrentThreadId())) {}
    ~KeyTranslationScope() { UnhookWindowsHookEx(FHook); }
    KeyTranslationScope(const KeyTranslationScope&) = delete;
    KeyTranslationScope& operator=(const KeyTranslationScope&) = delete;

private:
    HHOOK FHook;
};

// Looks at root's own components first, then depth first below each. A component that has the name
// but is not a control does not end the search. A null root gives null, so the result of FindForm
// can be passed in unchecked.
TControl* FindIn(TComponent* root, const AnsiString& name)
{
    if (root == nullptr)
        return nullptr;
    if (auto* control = dynamic_cast<TControl*>(root->FindComponent(name)))
        return control;
    for (Integer i = 0; i < root->ComponentCount(); ++i)
        if (TControl* found = FindIn(root->Components(i), name))
            return found;
    return nullptr;
}

// The answer a message dialog's button of each result is named after.
const char* ButtonNameOf(TModalResult result)
{
    switch (result) {
    case mrOk:
        return "OK";
    case mrCancel:
        return "Cancel";
    case mrAbort:
        return "Abort";
    case mrRetry:
        return "Retry";
    case mrIgnore:
        return "Ignore";
    case mrYes:
        return "Yes";
    case mrNo:
        return "No";
    case mrAll:
        return "All";
    case mrNoToAll:
        return "NoToAll";
    case mrYesToAll:
        return "YesToAll";
    default:
        return "";
    }
}
}  // namespace

TCustomForm* FindForm(const AnsiString& name)
{
    if (Screen() == nullptr)
        return nullptr;
    // The latest form of the name first: a dialog shown over another of the same name.
    for (Integer i = Screen()->FormCount() - 1; i >= 0; --i)
        if (SameText(Screen()->Forms(i)->Name(), name))
            return Screen()->Forms(i);
    return nullptr;
}

TControl* FindControl(TComponent* root, const AnsiString& name)
{
    return FindIn(root, name);
}

TControl* FindControl(const AnsiString& path)
{
    // Splits at the first dot: "fmMain.Edit1" looks for Edit1 in the form fmMain. Without a dot
    // the path names the form itself.
    const auto dot = path.find('.');
    if (dot == AnsiString::npos)
        return FindForm(path);
    return FindIn(FindForm(path.substr(0, dot)), path.substr(dot + 1));
}

TPoint ScreenPointOf(TControl* control)
{
    const TRect rect = control->GetClientRect();
    // Half the client size, rounded down: 81 by 25 gives the point 40, 12.
    return control->ClientToScreen(TPoint{rect.Width() / 2, rect.Height() / 2});
}

TPoint ScreenPointOf(TControl* control, const TPoint& client)
{
    return control->ClientToScreen(client);
}

void Click(TControl* control, MouseButton button)
{
    // Must stand before the input call and last until it returns, because the queue is pumped
    // inside that call.
    KeyTranslationScope keys;
    test_driver::Click(ScreenPointOf(control), button);
}

void DoubleClick(TControl* control)
{
    KeyTranslationScope keys;
    test_driver::DoubleClick(ScreenPointOf(control));
}

void Drag(TControl* control, const TPoint& fromClient, const TPoint& toClient, int steps)
{
    KeyTranslationScope keys;
    // Both ends are turned into screen points before the drag starts, so a control that moves
    // along does not shift the target.
    test_driver::Drag(ScreenPointOf(control, fromClient), ScreenPointOf(control, toClient), steps);
}

void TypeText(const AnsiString& text)
{
    KeyTranslationScope keys;
    test_driver::TypeText(text);
}

void PressKey(WORD virtualKey, unsigned modifiers)
{
    KeyTranslationScope keys;
    test_driver::PressKey(virtualKey, modifiers);
}

AnsiString ReadCaption(TControl* control)
{
    return control->GetText();
}

AnsiString ReadText(TControl* control)
{
    return control->GetText();
}

COLORREF ReadPixel(TControl* control, const TPoint& client)
{
    return test_driver::ReadPixel(ScreenPointOf(control, client));
}

bool Screenshot(const std::string& path)
{
    return test_driver::Screenshot(path);
}

void AnswerMessageBox(TModalResult answer)
{
    QueueMessageBoxAnswer(answer);
}

bool ClickMessageBoxButton(TModalResult answer)
{
    // The newest box: one raised over another is named "MessageDialog_2", "_3", ...
    TCustomForm* dialog = nullptr;
    // Starts at -1 when there is no screen, which skips the loop. Later forms come first, and
    // rfind at position 0 tests for the prefix, so "MessageDialog_2" matches too.
    for (Integer i = Screen() != nullptr ? Screen()->FormCount() - 1 : -1; i >= 0 && dialog == nullptr; --i)
        if (Screen()->Forms(i)->Name().rfind("MessageDialog", 0) == 0)
            dialog = Screen()->Forms(i);
    if (dialog == nullptr)
        return false;
    TControl* button = FindIn(dialog, ButtonNameOf(answer));
    if (button == nullptr)
        return false;
    // The click pumps the queue, so the dialog may be gone afterwards and neither pointer should
    // be used again. True means the button was clicked, not that the box has closed.
    Click(button);
    return true;
}

}  // namespace form_test_driver
