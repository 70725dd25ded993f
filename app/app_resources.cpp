/*
 * Passes the program's start-up request for its resources on to the embedded resource
 * registration.
 */
#include "app/app_resources.h"

void RegisterEmbeddedResources_app();

void RegisterAppResources()
{
    RegisterEmbeddedResources_app();
}
