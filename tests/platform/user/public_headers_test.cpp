// Every public header of the platform layer in one unit, then the names Xlib makes into macros or
// global typedefs: if any header let Xlib in, these declarations would fail to compile.
// A few headers declare the same constants as others here and sit in public_headers_apart_test.cpp
// and public_headers_gdiplus_test.cpp instead. Headers come and go while the platform grows; one
// that is gone needs no checking, so each is included only while it exists.
#if __has_include("platform/classes/class_registry.h")
#include "platform/classes/class_registry.h"
#endif
#if __has_include("platform/classes/classes_errors.h")
#include "platform/classes/classes_errors.h"
#endif
#if __has_include("platform/classes/classes_fwd.h")
#include "platform/classes/classes_fwd.h"
#endif
#if __has_include("platform/classes/classes_startup.h")
#include "platform/classes/classes_startup.h"
#endif
#if __has_include("platform/classes/collection.h")
#include "platform/classes/collection.h"
#endif
#if __has_include("platform/classes/component.h")
#include "platform/classes/component.h"
#endif
#if __has_include("platform/classes/component_list.h")
#include "platform/classes/component_list.h"
#endif
#if __has_include("platform/classes/form_reader.h")
#include "platform/classes/form_reader.h"
#endif
#if __has_include("platform/classes/form_text.h")
#include "platform/classes/form_text.h"
#endif
#if __has_include("platform/classes/form_writer.h")
#include "platform/classes/form_writer.h"
#endif
#if __has_include("platform/classes/ini_files.h")
#include "platform/classes/ini_files.h"
#endif
#if __has_include("platform/classes/persistent.h")
#include "platform/classes/persistent.h"
#endif
#if __has_include("platform/classes/registry.h")
#include "platform/classes/registry.h"
#endif
#if __has_include("platform/classes/resources.h")
#include "platform/classes/resources.h"
#endif
#if __has_include("platform/classes/settings_store.h")
#include "platform/classes/settings_store.h"
#endif
#if __has_include("platform/classes/type_info.h")
#include "platform/classes/type_info.h"
#endif
#if __has_include("platform/forms/bitmap.h")
#include "platform/forms/bitmap.h"
#endif
#if __has_include("platform/forms/bmp_codec.h")
#include "platform/forms/bmp_codec.h"
#endif
#if __has_include("platform/forms/canvas.h")
#include "platform/forms/canvas.h"
#endif
#if __has_include("platform/forms/colors.h")
#include "platform/forms/colors.h"
#endif
#if __has_include("platform/forms/control.h")
#include "platform/forms/control.h"
#endif
#if __has_include("platform/forms/control_canvas.h")
#include "platform/forms/control_canvas.h"
#endif
#if __has_include("platform/forms/control_messages.h")
#include "platform/forms/control_messages.h"
#endif
#if __has_include("platform/forms/control_strings.h")
#include "platform/forms/control_strings.h"
#endif
#if __has_include("platform/forms/control_types.h")
#include "platform/forms/control_types.h"
#endif
#if __has_include("platform/forms/controls_startup.h")
#include "platform/forms/controls_startup.h"
#endif
#if __has_include("platform/forms/custom_control.h")
#include "platform/forms/custom_control.h"
#endif
#if __has_include("platform/forms/custom_panel.h")
#include "platform/forms/custom_panel.h"
#endif
#if __has_include("platform/forms/drag_drop.h")
#include "platform/forms/drag_drop.h"
#endif
#if __has_include("platform/forms/forms_graphics_startup.h")
#include "platform/forms/forms_graphics_startup.h"
#endif
#if __has_include("platform/forms/forms_strings.h")
#include "platform/forms/forms_strings.h"
#endif
#if __has_include("platform/forms/graphic.h")
#include "platform/forms/graphic.h"
#endif
#if __has_include("platform/forms/graphic_control.h")
#include "platform/forms/graphic_control.h"
#endif
#if __has_include("platform/forms/graphics_objects.h")
#include "platform/forms/graphics_objects.h"
#endif
#if __has_include("platform/forms/ico_codec.h")
#include "platform/forms/ico_codec.h"
#endif
#if __has_include("platform/forms/icon.h")
#include "platform/forms/icon.h"
#endif
#if __has_include("platform/forms/image_list.h")
#include "platform/forms/image_list.h"
#endif
#if __has_include("platform/forms/jpeg_image.h")
#include "platform/forms/jpeg_image.h"
#endif
#if __has_include("platform/forms/metafile.h")
#include "platform/forms/metafile.h"
#endif
#if __has_include("platform/forms/picture.h")
#include "platform/forms/picture.h"
#endif
#if __has_include("platform/forms/shortcuts.h")
#include "platform/forms/shortcuts.h"
#endif
#if __has_include("platform/forms/win_control.h")
#include "platform/forms/win_control.h"
#endif
#if __has_include("platform/gdi/alpha_blend.h")
#include "platform/gdi/alpha_blend.h"
#endif
#if __has_include("platform/gdi/bitmap_object.h")
#include "platform/gdi/bitmap_object.h"
#endif
#if __has_include("platform/gdi/bitmap_rotation.h")
#include "platform/gdi/bitmap_rotation.h"
#endif
#if __has_include("platform/gdi/bitmaps.h")
#include "platform/gdi/bitmaps.h"
#endif
#if __has_include("platform/gdi/blits.h")
#include "platform/gdi/blits.h"
#endif
#if __has_include("platform/gdi/brush.h")
#include "platform/gdi/brush.h"
#endif
#if __has_include("platform/gdi/brush_pattern.h")
#include "platform/gdi/brush_pattern.h"
#endif
#if __has_include("platform/gdi/clipping.h")
#include "platform/gdi/clipping.h"
#endif
#if __has_include("platform/gdi/device_caps.h")
#include "platform/gdi/device_caps.h"
#endif
#if __has_include("platform/gdi/device_context.h")
#include "platform/gdi/device_context.h"
#endif
#if __has_include("platform/gdi/dib_format.h")
#include "platform/gdi/dib_format.h"
#endif
#if __has_include("platform/gdi/dib_transfer.h")
#include "platform/gdi/dib_transfer.h"
#endif
#if __has_include("platform/gdi/draw_text.h")
#include "platform/gdi/draw_text.h"
#endif
#if __has_include("platform/gdi/drawing.h")
#include "platform/gdi/drawing.h"
#endif
#if __has_include("platform/gdi/font_enum.h")
#include "platform/gdi/font_enum.h"
#endif
#if __has_include("platform/gdi/font_faces.h")
#include "platform/gdi/font_faces.h"
#endif
#if __has_include("platform/gdi/font_substitution.h")
#include "platform/gdi/font_substitution.h"
#endif
#if __has_include("platform/gdi/fonts.h")
#include "platform/gdi/fonts.h"
#endif
#if __has_include("platform/gdi/gdi_fwd.h")
#include "platform/gdi/gdi_fwd.h"
#endif
#if __has_include("platform/gdi/gdi_handles.h")
#include "platform/gdi/gdi_handles.h"
#endif
#if __has_include("platform/gdi/gdi_object.h")
#include "platform/gdi/gdi_object.h"
#endif
#if __has_include("platform/gdi/gdi_startup.h")
#include "platform/gdi/gdi_startup.h"
#endif
#if __has_include("platform/gdi/glyph_cache.h")
#include "platform/gdi/glyph_cache.h"
#endif
#if __has_include("platform/gdi/gradient_fill.h")
#include "platform/gdi/gradient_fill.h"
#endif
#if __has_include("platform/gdi/line_raster.h")
#include "platform/gdi/line_raster.h"
#endif
#if __has_include("platform/gdi/palette.h")
#include "platform/gdi/palette.h"
#endif
#if __has_include("platform/gdi/paths.h")
#include "platform/gdi/paths.h"
#endif
#if __has_include("platform/gdi/pdf_device.h")
#include "platform/gdi/pdf_device.h"
#endif
#if __has_include("platform/gdi/pen.h")
#include "platform/gdi/pen.h"
#endif
#if __has_include("platform/gdi/pixel_view.h")
#include "platform/gdi/pixel_view.h"
#endif
#if __has_include("platform/gdi/png_dump.h")
#include "platform/gdi/png_dump.h"
#endif
#if __has_include("platform/gdi/raster.h")
#include "platform/gdi/raster.h"
#endif
#if __has_include("platform/gdi/region.h")
#include "platform/gdi/region.h"
#endif
#if __has_include("platform/gdi/rop3.h")
#include "platform/gdi/rop3.h"
#endif
#if __has_include("platform/gdi/stock_objects.h")
#include "platform/gdi/stock_objects.h"
#endif
#if __has_include("platform/gdi/stretch.h")
#include "platform/gdi/stretch.h"
#endif
#if __has_include("platform/gdi/system_colors.h")
#include "platform/gdi/system_colors.h"
#endif
#if __has_include("platform/gdi/test_font.h")
#include "platform/gdi/test_font.h"
#endif
#if __has_include("platform/gdi/text_measure.h")
#include "platform/gdi/text_measure.h"
#endif
#if __has_include("platform/gdi/text_out.h")
#include "platform/gdi/text_out.h"
#endif
#if __has_include("platform/gdi/transparent_blt.h")
#include "platform/gdi/transparent_blt.h"
#endif
#if __has_include("platform/gdi/user_drawing.h")
#include "platform/gdi/user_drawing.h"
#endif
#if __has_include("platform/gdi/wingdings.h")
#include "platform/gdi/wingdings.h"
#endif
#if __has_include("platform/rtl/ansi_string.h")
#include "platform/rtl/ansi_string.h"
#endif
#if __has_include("platform/rtl/atomic_file.h")
#include "platform/rtl/atomic_file.h"
#endif
#if __has_include("platform/rtl/byte_reader.h")
#include "platform/rtl/byte_reader.h"
#endif
#if __has_include("platform/rtl/char_case.h")
#include "platform/rtl/char_case.h"
#endif
#if __has_include("platform/rtl/class_tables.h")
#include "platform/rtl/class_tables.h"
#endif
#if __has_include("platform/rtl/clock.h")
#include "platform/rtl/clock.h"
#endif
#if __has_include("platform/rtl/collation.h")
#include "platform/rtl/collation.h"
#endif
#if __has_include("platform/rtl/cp1251.h")
#include "platform/rtl/cp1251.h"
#endif
#if __has_include("platform/rtl/currency.h")
#include "platform/rtl/currency.h"
#endif
#if __has_include("platform/rtl/date_format.h")
#include "platform/rtl/date_format.h"
#endif
#if __has_include("platform/rtl/date_time.h")
#include "platform/rtl/date_time.h"
#endif
#if __has_include("platform/rtl/delegate.h")
#include "platform/rtl/delegate.h"
#endif
#if __has_include("platform/rtl/enum_set.h")
#include "platform/rtl/enum_set.h"
#endif
#if __has_include("platform/rtl/exceptions.h")
#include "platform/rtl/exceptions.h"
#endif
#if __has_include("platform/rtl/extended80.h")
#include "platform/rtl/extended80.h"
#endif
#if __has_include("platform/rtl/file_names.h")
#include "platform/rtl/file_names.h"
#endif
#if __has_include("platform/rtl/file_stream.h")
#include "platform/rtl/file_stream.h"
#endif
#if __has_include("platform/rtl/files.h")
#include "platform/rtl/files.h"
#endif
#if __has_include("platform/rtl/find_files.h")
#include "platform/rtl/find_files.h"
#endif
#if __has_include("platform/rtl/float_text.h")
#include "platform/rtl/float_text.h"
#endif
#if __has_include("platform/rtl/format.h")
#include "platform/rtl/format.h"
#endif
#if __has_include("platform/rtl/format_settings.h")
#include "platform/rtl/format_settings.h"
#endif
#if __has_include("platform/rtl/geometry.h")
#include "platform/rtl/geometry.h"
#endif
#if __has_include("platform/rtl/global_memory.h")
#include "platform/rtl/global_memory.h"
#endif
#if __has_include("platform/rtl/int_text.h")
#include "platform/rtl/int_text.h"
#endif
#if __has_include("platform/rtl/libraries.h")
#include "platform/rtl/libraries.h"
#endif
#if __has_include("platform/rtl/list.h")
#include "platform/rtl/list.h"
#endif
#if __has_include("platform/rtl/locale_info.h")
#include "platform/rtl/locale_info.h"
#endif
#if __has_include("platform/rtl/numbers.h")
#include "platform/rtl/numbers.h"
#endif
#if __has_include("platform/rtl/object.h")
#include "platform/rtl/object.h"
#endif
#if __has_include("platform/rtl/program_paths.h")
#include "platform/rtl/program_paths.h"
#endif
#if __has_include("platform/rtl/rtl_fwd.h")
#include "platform/rtl/rtl_fwd.h"
#endif
#if __has_include("platform/rtl/rtl_strings.h")
#include "platform/rtl/rtl_strings.h"
#endif
#if __has_include("platform/rtl/shell.h")
#include "platform/rtl/shell.h"
#endif
#if __has_include("platform/rtl/streams.h")
#include "platform/rtl/streams.h"
#endif
#if __has_include("platform/rtl/string_list.h")
#include "platform/rtl/string_list.h"
#endif
#if __has_include("platform/rtl/string_routines.h")
#include "platform/rtl/string_routines.h"
#endif
#if __has_include("platform/rtl/sync.h")
#include "platform/rtl/sync.h"
#endif
#if __has_include("platform/rtl/system_info.h")
#include "platform/rtl/system_info.h"
#endif
#if __has_include("platform/rtl/types.h")
#include "platform/rtl/types.h"
#endif
#if __has_include("platform/rtl/variant.h")
#include "platform/rtl/variant.h"
#endif
#if __has_include("platform/rtl/verify.h")
#include "platform/rtl/verify.h"
#endif
#if __has_include("platform/rtl/virtual_memory.h")
#include "platform/rtl/virtual_memory.h"
#endif
#if __has_include("platform/rtl/windows_types.h")
#include "platform/rtl/windows_types.h"
#endif
#if __has_include("platform/user/absent_libraries.h")
#include "platform/user/absent_libraries.h"
#endif
#if __has_include("platform/user/caret.h")
#include "platform/user/caret.h"
#endif
#if __has_include("platform/user/cursor_artwork.h")
#include "platform/user/cursor_artwork.h"
#endif
#if __has_include("platform/user/cursors.h")
#include "platform/user/cursors.h"
#endif
#if __has_include("platform/user/display_backend.h")
#include "platform/user/display_backend.h"
#endif
#if __has_include("platform/user/help.h")
#include "platform/user/help.h"
#endif
#if __has_include("platform/user/keyboard_layout.h")
#include "platform/user/keyboard_layout.h"
#endif
#if __has_include("platform/user/messages.h")
#include "platform/user/messages.h"
#endif
#if __has_include("platform/user/monitors.h")
#include "platform/user/monitors.h"
#endif
#if __has_include("platform/user/nonclient_hooks.h")
#include "platform/user/nonclient_hooks.h"
#endif
#if __has_include("platform/user/resource_names.h")
#include "platform/user/resource_names.h"
#endif
#if __has_include("platform/user/scroll_bars.h")
#include "platform/user/scroll_bars.h"
#endif
#if __has_include("platform/user/sounds.h")
#include "platform/user/sounds.h"
#endif
#if __has_include("platform/user/system_bitmaps.h")
#include "platform/user/system_bitmaps.h"
#endif
#if __has_include("platform/user/system_metrics.h")
#include "platform/user/system_metrics.h"
#endif
#if __has_include("platform/user/test_driver.h")
#include "platform/user/test_driver.h"
#endif
#if __has_include("platform/user/timers.h")
#include "platform/user/timers.h"
#endif
#if __has_include("platform/user/user_services.h")
#include "platform/user/user_services.h"
#endif
#if __has_include("platform/user/virtual_keys.h")
#include "platform/user/virtual_keys.h"
#endif
#if __has_include("platform/user/window_api.h")
#include "platform/user/window_api.h"
#endif
#if __has_include("platform/user/window_object.h")
#include "platform/user/window_object.h"
#endif
#if __has_include("platform/user/window_styles.h")
#include "platform/user/window_styles.h"
#endif
#if __has_include("platform/user/window_surface.h")
#include "platform/user/window_surface.h"
#endif
#if __has_include("platform/user/x11_backend.h")
#include "platform/user/x11_backend.h"
#endif

// These declarations have to stay below the last include, because a macro changes only the text
// that follows its definition; placed at the top, the macro names would compile whatever the
// headers brought in. None is a macro in X11's X.h with the value 0L, so after a leak this line
// reads void 0L(); and a number cannot stand where a function name is expected. The functions are
// declared but neither defined nor called here, so the linker asks for nothing and the check is
// complete once the unit compiles.
void None();
// Xlib.h defines Bool as int, so a leak turns this line into void int(); which has two type names
// and no name to declare. Macro names are case-sensitive, so the Win32 spelling BOOL is a
// different name and can be declared by a header above without upsetting this line. A typedef
// called Bool at global scope would fail here too, since one scope cannot hold a typedef and a
// function of the same name. The line therefore keeps the plain name free, whoever takes it, and
// not just free of the macro.
void Bool();
// Status is also int in Xlib.h and fails in the same way as Bool. It has its own line because each
// line tests one name: a header that let Xlib in and then undefined a few macros would still be
// caught by a name it left. The preprocessor knows nothing of scopes, so a leak also rewrites the
// headers included after it, where a member written int Status; would become int int;. The first
// error may thus come up inside a later header, and the include to look for is then somewhere
// above that one.
void Status();
// Window is a typedef for a resource id and not a macro, so this line fails for another reason:
// the function would redeclare a name that already stands for a type. That works only at global
// scope, where Xlib puts its typedef. Inside a namespace the function would merely hide it and
// compile, so keep these lines out of any namespace. An undef cannot take a typedef back, which
// makes this the hardest name to clean up after a leak. The list above includes x11_backend.h, so
// that header too has to keep Xlib's types out of what it pulls in.
void Window();
// Success is 0 in X.h, so a leak leaves void 0(); here. It comes from X.h together with None and
// Window, while Bool, Status, True and False come from Xlib.h, which includes X.h itself. The set
// of failing lines therefore narrows the search: None, Window and Success alone point to an
// include of X.h, and all the names together point to Xlib.h. An enumerator called Success inside
// an enum class does not clash with this function, because it lives in its own scope, but one in a
// plain enum at global scope would.
void Success();
// Xlib.h defines True as 1, so a leak makes this void 1();. The C++ keywords true and false are
// lower-case and are not touched by these macros, so code that uses only the keywords would go on
// compiling after a leak and would not show it. The form of the declaration matters as well: a
// global variable, typedef or plain enumerator called True clashes with it, but a global function
// called True that takes parameters would count as an overload and pass.
void True();
// False is 0 in Xlib.h and breaks this line as Success breaks its own. The same names are declared
// in public_headers_apart_test.cpp and public_headers_gdiplus_test.cpp, so a name added here has
// to be added there too if the headers in those units are to get the same check. A new platform
// header is covered once one of the three units includes it. A renamed one needs both its
// __has_include line and its include line changed, because a path that does not exist is skipped
// without a message.
void False();
