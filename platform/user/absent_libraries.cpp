/*
 * Fills the binding table that late-binding callers probe, so that the theme, composition and
 * accessibility libraries look absent and those callers choose their plain branches.
 * RegisterAbsentLibraries sets that first state; InstallThemeTable and RemoveThemeTable later
 * switch the theme library on and off, both rewriting its entries through RegisterThemeEntries.
 * The state lives in the binding table, not here. AnimateWindow and DwmIsCompositionEnabled are
 * ordinary functions that answer callers who link to them directly.
 */
#include "platform/user/absent_libraries.h"

#include "platform/rtl/libraries.h"
#include "platform/rtl/sync.h"
#include "platform/user/display_backend.h"

// The array's size is fixed by kThemeEntryCount, so a name added or removed here needs the count
// changed too. With too few names the tail would be null pointers, which RegisterThemeEntries
// would pass on as names.
const char* const kThemeEntryNames[kThemeEntryCount] = {
    "CloseThemeData",
    "DrawThemeBackground",
    "DrawThemeEdge",
    "DrawThemeIcon",
    "DrawThemeParentBackground",
    "DrawThemeText",
    "DrawThemeTextEx",
    "EnableThemeDialogTexture",
    "GetCurrentThemeName",
    "GetThemeAppProperties",
    "GetThemeBackgroundContentRect",
    "GetThemeBackgroundRegion",
    "GetThemeBackgroundExtent",
    "GetThemeBool",
    "GetThemeColor",
    "GetThemeDocumentationProperty",
    "GetThemeEnumValue",
    "GetThemeFilename",
    "GetThemeFont",
    "GetThemeInt",
    "GetThemeIntList",
    "GetThemeMargins",
    "GetThemeMetric",
    "GetThemePartSize",
    "GetThemePosition",
    "GetThemePropertyOrigin",
    "GetThemeRect",
    "GetThemeString",
    "GetThemeSysBool",
    "GetThemeSysColor",
    "GetThemeSysColorBrush",
    "GetThemeSysFont",
    "GetThemeSysInt",
    "GetThemeSysSize",
    "GetThemeSysString",
    "GetThemeTextExtent",
    "GetThemeTextMetrics",
    "GetWindowTheme",
    "HitTestThemeBackground",
    "IsAppThemed",
    "IsThemeActive",
    "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent",
    "IsThemeDialogTextureEnabled",
    "OpenThemeData",
    "SetThemeAppProperties",
    "SetWindowTheme",
    "BufferedPaintInit",
    "BufferedPaintUnInit",
    "BeginBufferedPaint",
    "EndBufferedPaint",
    "BufferedPaintSetAlpha",
};

namespace {
constexpr const char* kAbsentUser32Entries[] = {"AnimateWindow"};

// Turns a function pointer into the untyped form the table stores. A null member of a ThemeTable
// comes out null, which is how it stays missing.
template <typename F> void* AsEntry(F function)
{
    return reinterpret_cast<void*>(function);
}

// Every name is registered again on each install, so entries of an earlier fake that this one
// lacks go missing instead of lingering.
void RegisterThemeEntries(const ThemeTable& table)
{
    // Clearing has to come first, since the second loop overwrites the same names with what the
    // table supplies.
    for (const char* name : kThemeEntryNames)
        RegisterLibraryEntry(kThemeLibraryName, name, static_cast<void*>(nullptr));
    // These 14 rows match the members of ThemeTable one for one; the other 38 names stay null. A
    // member added to ThemeTable needs a row here, or a fake's function for it is never bound.
    const struct
    {
        const char* Name;
        void* Function;
    } supplied[] = {
        {"OpenThemeData", AsEntry(table.OpenThemeData)},
        {"CloseThemeData", AsEntry(table.CloseThemeData)},
        {"IsThemeActive", AsEntry(table.IsThemeActive)},
        {"IsAppThemed", AsEntry(table.IsAppThemed)},
        {"GetCurrentThemeName", AsEntry(table.GetCurrentThemeName)},
        {"DrawThemeBackground", AsEntry(table.DrawThemeBackground)},
        {"DrawThemeParentBackground", AsEntry(table.DrawThemeParentBackground)},
        {"DrawThemeText", AsEntry(table.DrawThemeText)},
        {"DrawThemeEdge", AsEntry(table.DrawThemeEdge)},
        {"GetThemeBackgroundContentRect", AsEntry(table.GetThemeBackgroundContentRect)},
        {"GetThemeBackgroundRegion", AsEntry(table.GetThemeBackgroundRegion)},
        {"GetThemePartSize", AsEntry(table.GetThemePartSize)},
        {"GetThemeColor", AsEntry(table.GetThemeColor)},
        {"IsThemeBackgroundPartiallyTransparent", AsEntry(table.IsThemeBackgroundPartiallyTransparent)},
    };
    for (const auto& entry : supplied)
        RegisterLibraryEntry(kThemeLibraryName, entry.Name, entry.Function);
}

BOOL NotImplemented()
{
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}
} // namespace

BOOL AnimateWindow(HWND /*wnd*/, DWORD /*time*/, DWORD /*flags*/)
{
    return NotImplemented();
}

HRESULT DwmIsCompositionEnabled(BOOL* enabled)
{
    // A null pointer is accepted and the answer is still success; the caller learns that
    // composition is off from the value, not from the result code.
    if (enabled != nullptr)
        *enabled = FALSE;
    return 0; // S_OK
}

void InstallThemeTable(const ThemeTable& table)
{
    // Entries are replaced before the library is marked present, so it never turns available with
    // the entries of an earlier table.
    RegisterThemeEntries(table);
    SetLibraryAvailable(kThemeLibraryName, true);
}

void RemoveThemeTable()
{
    // A default ThemeTable has null in each member, so this pass wipes all the entries.
    RegisterThemeEntries(ThemeTable{});
    SetLibraryAvailable(kThemeLibraryName, false);
}

void RegisterAbsentLibraries()
{
    for (const char* name : kAbsentUser32Entries)
        RegisterLibraryEntry("USER32", name, static_cast<void*>(nullptr));
    RegisterLibraryEntry("USER32", "SetLayeredWindowAttributes", AsEntry(&SetLayeredWindowAttributes));
    // Per-pixel alpha is bound only where a compositor shows it; elsewhere callers take their
    // opaque branch.
    DisplayBackend* backend = CurrentBackend();
    // Asked once, at registration: a backend chosen later does not change the entry until this
    // runs again. No backend counts as not translucent.
    const bool translucent = backend != nullptr && backend->HasCapability(BackendCapability::TranslucentWindows);
    RegisterLibraryEntry("USER32", "UpdateLayeredWindow",
                         translucent ? AsEntry(&UpdateLayeredWindow) : static_cast<void*>(nullptr));
    SetLibraryAvailable(kThemeLibraryName, false);
    SetLibraryAvailable("dwmapi", false);
    SetLibraryAvailable("oleacc", false);
}
