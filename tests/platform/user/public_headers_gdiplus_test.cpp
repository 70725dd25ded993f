// The GDI+ headers, kept apart for the same reason as public_headers_apart_test.cpp: their stream
// adapter declares the HRESULT constants that other public headers declare too.
#if __has_include("platform/gdi/gdiplus.h")
#include "platform/gdi/gdiplus.h"
#endif
#if __has_include("platform/gdi/gdiplus_bmp.h")
#include "platform/gdi/gdiplus_bmp.h"
#endif
#if __has_include("platform/gdi/stream_adapter.h")
#include "platform/gdi/stream_adapter.h"
#endif

void None();
void Bool();
void Status();
void Window();
void Success();
void True();
void False();
