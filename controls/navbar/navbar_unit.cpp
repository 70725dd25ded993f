/*
 * Starts and stops the navigation bar's shared services: embedded resources, class registration
 * and cursors. InitializeNavBarUnit must run before a bar is created from a form description, and
 * FinalizeNavBarUnit ends with the view registry.
 */
#include "controls/navbar/navbar_unit.h"

#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_cursors.h"
#include "controls/navbar/navbar_group_control.h"
#include "controls/navbar/navbar_items.h"
#include "controls/navbar/navbar_styles.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/icon.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/metafile.h"

void RegisterEmbeddedResources_controls_navbar();

namespace
{

// The picture classes are listed beside the bar's own, so that pictures stored in a form
// description can be created by class name.
const std::initializer_list<TClass> kClasses = {
    ClassOf<TdxNavBar>(),          ClassOf<TdxNavBarItemLink>(), ClassOf<TdxNavBarItemLinks>(),
    ClassOf<TdxNavBarGroupControl>(), ClassOf<TdxNavBarGroup>(), ClassOf<TdxNavBarItem>(),
    ClassOf<TdxNavBarStyleItem>(), ClassOf<TBitmap>(),         ClassOf<TJPEGImage>(),
    ClassOf<TIcon>(),              ClassOf<TMetafile>(),
};

}  // namespace

void InitializeNavBarUnit()
{
    // Resources come first, so that they are in place before the cursors are created.
    RegisterEmbeddedResources_controls_navbar();
    RegisterClasses(kClasses);
    CreateNavBarCursors();
}

void FinalizeNavBarUnit()
{
    DestroyNavBarCursors();
    // Only the bar's own seven classes are withdrawn; the four picture classes from kClasses stay
    // registered.
    UnRegisterClasses({ClassOf<TdxNavBar>(), ClassOf<TdxNavBarItemLink>(), ClassOf<TdxNavBarItemLinks>(),
                       ClassOf<TdxNavBarGroupControl>(), ClassOf<TdxNavBarGroup>(), ClassOf<TdxNavBarItem>(),
                       ClassOf<TdxNavBarStyleItem>()});
    TdxNavBarViewsFactory::FreeInstance();
}
