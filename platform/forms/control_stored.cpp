/*
 * Hangs a test on a property record that reads the instance's parent flag whenever it runs; the
 * instance must be a TControl, as the cast is unchecked.
 */
#include "platform/forms/control_stored.h"

#include "platform/forms/control.h"

TPropInfo& StoredUnlessParentFont(TPropInfo& font)
{
    font.StoredTest = [](TObject* instance) { return !static_cast<TControl*>(instance)->GetParentFont(); };
    return font;
}

TPropInfo& StoredUnlessParentColor(TPropInfo& color)
{
    color.StoredTest = [](TObject* instance) { return !static_cast<TControl*>(instance)->GetParentColor(); };
    return color;
}
