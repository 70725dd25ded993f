// Public headers that cannot share a unit with some of those in public_headers_test.cpp: they
// declare constants and records of the same names (S_OK, CF_BITMAP, ICONINFO) their own way. The
// same check for leaked Xlib names applies to them.
#if __has_include("platform/classes/interfaces.h")
#include "platform/classes/interfaces.h"
#endif
#if __has_include("platform/gdi/draw_icon.h")
#include "platform/gdi/draw_icon.h"
#endif
#if __has_include("platform/user/clipboard.h")
#include "platform/user/clipboard.h"
#endif

void None();
void Bool();
void Status();
void Window();
void Success();
void True();
void False();
