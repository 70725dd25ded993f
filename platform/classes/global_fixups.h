#pragma once

#include "platform/rtl/ansi_string.h"

class TComponent;
class TObject;
struct TPropInfo;

// References to a component of another form ("fmMain.BarManager") that a description names before
// that form exists. The reader leaves each here; it is set once FindGlobalComponent finds the form
// and the form holds the component, and forgotten when the form that waits or the object that
// holds the property goes.

// Keeps a reference of instance's property, read into root, to resolve later. holder is the
// component instance belongs to (instance itself when it is one).
void AddGlobalFixup(TComponent* root, TComponent* holder, TObject* instance, const TPropInfo& info,
                    const AnsiString& target);
// Sets every waiting reference whose form and component can now be found, and forgets it. A
// setter's exception passes on; the reference it was setting is forgotten all the same.
void GlobalFixupReferences();
// Forgets the references component waits with as a root or holds as a holder.
void RemoveGlobalFixups(const TComponent* component);
// The references still waiting.
int GlobalFixupCount();
