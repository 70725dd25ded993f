#pragma once

// Start-up and shut-down of forms and the application objects, after the control classes':
// start-up makes Application(), Screen() and Mouse(), registers the form and timer classes for
// form descriptions, lets descriptions name another form's component ("fmMain.BarManager") by the
// screen's forms and data modules, and marks this thread as the one Synchronize calls run on. Shut-down cancels
// waiting Synchronize calls, frees the forms the application owns and then the objects.
void InitializeForms();
void FinalizeForms();
