#pragma once

#include "platform/forms/forms.h"

// The innermost modal form on screen (the one made last), nullptr when none.
inline TCustomForm* InnermostModalForm()
{
    TCustomForm* modal = nullptr;
    for (int i = 0; i < Screen()->FormCount(); ++i)
        if (TCustomForm* form = Screen()->Forms(i); form->FormState().Contains(fsModal))
            modal = form;
    return modal;
}
