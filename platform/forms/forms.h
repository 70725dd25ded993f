#pragma once

// Everything of forms and the application in one include.
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/hint_window.h"
#include "platform/forms/message_box.h"
#include "platform/forms/mouse.h"
#include "platform/forms/object_window.h"
#include "platform/forms/screen.h"
#include "platform/forms/thread.h"
#include "platform/forms/timer.h"
