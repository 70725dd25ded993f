#pragma once

#include "platform/forms/custom_form.h"
#include "platform/user/test_driver.h"

#include <string>

// The test driver's layer over forms and controls: finds them by Name and acts on them as a
// user would, through the headless display (every action pumps the queue until idle, so a modal
// loop it starts runs the queued input and idle actions).
namespace form_test_driver
{

// A form on the screen list by Name (nullptr when none).
TCustomForm* FindForm(const AnsiString& name);
// A control by Name among the components of root and, depth first, of its owned components;
// "Form.Control" looks in the form of that name. nullptr when none.
TControl* FindControl(TComponent* root, const AnsiString& name);
TControl* FindControl(const AnsiString& path);

// The screen point of a control's client point (its centre when none is given).
TPoint ScreenPointOf(TControl* control);
TPoint ScreenPointOf(TControl* control, const TPoint& client);

void Click(TControl* control, MouseButton button = MouseButton::Left);
void DoubleClick(TControl* control);
void Drag(TControl* control, const TPoint& fromClient, const TPoint& toClient, int steps = 4);
void TypeText(const AnsiString& text);
void PressKey(WORD virtualKey, unsigned modifiers = test_driver::kNoModifier);

AnsiString ReadCaption(TControl* control);
AnsiString ReadText(TControl* control);
// The colour a user sees at a client point of the control.
COLORREF ReadPixel(TControl* control, const TPoint& client);
bool Screenshot(const std::string& path);

// Answers the next message box with this result as soon as it is shown (queue it before the
// call that shows the box).
void AnswerMessageBox(TModalResult answer);
// Finds the message dialog on screen and clicks the button of this result; false when there is
// no dialog or no such button. For use from an idle action while the dialog's loop runs.
bool ClickMessageBoxButton(TModalResult answer);

}  // namespace form_test_driver
