#pragma once

#include "platform/rtl/ansi_string.h"

class TComponent;

// A component name not yet used among owner's components: the parent component's name, then the
// identifier characters of baseName (or the class name without prefix or leading "T" when that
// gives nothing or a leading digit), then a number counted up until the name is free. With an
// empty base name counting starts at 1 ("dxBarButton1").
AnsiString CreateUniqueName(TComponent* owner, TComponent* parentComponent, TComponent* component,
                            const AnsiString& baseName, const AnsiString& prefix);
