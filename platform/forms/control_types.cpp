/*
 * Supplies the value names, cursor lookups and size limits that controls and their published
 * properties rely on. One cursor table serves three ways: number to name, name to number, and
 * number to window manager handle. Handle requests go to an installed resolver if there is one and
 * to the table otherwise. The size limits keep each minimum and maximum consistent as they are set
 * and report changes through a single notification method.
 */
#include "platform/forms/control_types.h"

#include "platform/forms/control.h"
#include "platform/rtl/char_case.h"
#include "platform/user/cursors.h"

// The names carry no numbers, so each must stand at the position of its enumerator: alClient is 5
// in TAlign and sits at index 5 here. A new enumerator needs its name at the same place.
const TEnumInfo AlignInfo{{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}};
const TEnumInfo AnchorKindInfo{{"akLeft", "akTop", "akRight", "akBottom"}};
const TEnumInfo BiDiModeInfo{{"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}};
const TEnumInfo DragModeInfo{{"dmManual", "dmAutomatic"}};
const TEnumInfo DragKindInfo{{"dkDrag", "dkDock"}};
const TEnumInfo BorderStyleInfo{{"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};

namespace
{
struct CursorName
{
    TCursor Cursor;
    std::string_view Name;
    int StandardId;  // the window manager's shape, 0 for none
};
// Lookups take the first matching row. crSize shares -22 with crSizeAll and has no row, so that
// number is named "crSizeAll".
constexpr CursorName kCursors[] = {
    {crDefault, "crDefault", IDC_ARROW},   {crNone, "crNone", 0},
    {crArrow, "crArrow", IDC_ARROW},       {crCross, "crCross", IDC_CROSS},
    {crIBeam, "crIBeam", IDC_IBEAM},       {crSizeNESW, "crSizeNESW", IDC_SIZENESW},
    {crSizeNS, "crSizeNS", IDC_SIZENS},    {crSizeNWSE, "crSizeNWSE", IDC_SIZENWSE},
    {crSizeWE, "crSizeWE", IDC_SIZEWE},    {crUpArrow, "crUpArrow", IDC_UPARROW},
    {crHourGlass, "crHourGlass", IDC_WAIT}, {crDrag, "crDrag", IDC_ARROW},
    {crNoDrop, "crNoDrop", IDC_NO},        {crHSplit, "crHSplit", IDC_SIZEWE},
    {crVSplit, "crVSplit", IDC_SIZENS},    {crMultiDrag, "crMultiDrag", IDC_ARROW},
    {crSQLWait, "crSQLWait", IDC_WAIT},    {crNo, "crNo", IDC_NO},
    {crAppStart, "crAppStart", IDC_APPSTARTING}, {crHelp, "crHelp", IDC_HELP},
    {crHandPoint, "crHandPoint", IDC_HAND}, {crSizeAll, "crSizeAll", IDC_SIZEALL},
};

// crNone yields a null handle, which shows no pointer. LoadCursor with a null module gives a
// shared system cursor, which must not be destroyed; its numeric id travels in the pointer
// argument.
HCURSOR StandardCursor(TCursor cursor)
{
    for (const CursorName& c : kCursors)
        if (c.Cursor == cursor)
            return c.StandardId == 0 ? nullptr
                                     : LoadCursor(nullptr, reinterpret_cast<const char*>(std::uintptr_t(c.StandardId)));
    // A number without a row, such as an application's own cursor 5, falls back to the arrow.
    return LoadCursor(nullptr, reinterpret_cast<const char*>(std::uintptr_t(IDC_ARROW)));
}

// Null until a resolver is installed; CursorHandleOf tests for this.
TCursorResolver gCursorResolver = nullptr;

// Adapts IdentToCursor to the signature of the identifier map; value stays untouched when the name
// is unknown.
bool CursorIdentToInt64(std::string_view ident, Int64& value)
{
    Integer cursor = 0;
    if (!IdentToCursor(ident, cursor))
        return false;
    value = cursor;
    return true;
}

bool CursorInt64ToIdent(Int64 value, AnsiString& ident)
{
    return CursorToIdent(Integer(value), ident);
}
}  // namespace

const TIdentMapInfo CursorIdentMap{&CursorIdentToInt64, &CursorInt64ToIdent};

// Returns false and leaves ident alone for a number without a row, which includes the positive
// ones an application adds.
bool CursorToIdent(Integer cursor, AnsiString& ident)
{
    for (const CursorName& c : kCursors)
        if (c.Cursor == cursor) {
            ident = AnsiString(c.Name);
            return true;
        }
    return false;
}

// Ignores letter case, so "CRDRAG" gives -12. On failure cursor keeps its old value.
bool IdentToCursor(std::string_view ident, Integer& cursor)
{
    for (const CursorName& c : kCursors) {
        // Equal lengths keep the index below within both strings and stop a mere prefix from
        // matching.
        if (c.Name.size() != ident.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < ident.size() && same; ++i)
            same = AnsiUpperChar(c.Name[i]) == AnsiUpperChar(ident[i]);
        if (same) {
            cursor = c.Cursor;
            return true;
        }
    }
    return false;
}

void SetCursorResolver(TCursorResolver resolver)
{
    gCursorResolver = resolver;
}

// An installed resolver answers for the standard shapes too, and its result is returned as it is,
// even when null.
HCURSOR CursorHandleOf(TCursor cursor)
{
    if (gCursorResolver != nullptr)
        return gCursorResolver(cursor);
    return StandardCursor(cursor);
}

// Copies the fields directly instead of calling the setters, so the limits arrive as one set and
// Change runs once. The owning control and the OnChange handler are not copied. A null source or
// one of another type goes to the base class.
void TSizeConstraints::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TSizeConstraints*>(source)) {
        FMinHeight = other->FMinHeight;
        FMaxHeight = other->FMaxHeight;
        FMinWidth = other->FMinWidth;
        FMaxWidth = other->FMaxWidth;
        Change();
        return;
    }
    TPersistent::Assign(source);
}

// A maximum below the minimum pulls the minimum down, and the other way round, so the pair stays
// usable whatever order a description sets them in.
void TSizeConstraints::SetMaxHeight(Integer value)
{
    if (value == FMaxHeight)
        return;
    FMaxHeight = value;
    // A maximum of 0 means no limit and must not drag the minimum down. With a minimum of 50,
    // setting the maximum to 30 leaves both at 30.
    if (value > 0 && value < FMinHeight)
        FMinHeight = value;
    // Runs once, after both fields have settled, so a handler never sees a crossed pair.
    Change();
}

void TSizeConstraints::SetMaxWidth(Integer value)
{
    if (value == FMaxWidth)
        return;
    FMaxWidth = value;
    // The lowered minimum is not remembered: lifting the maximum back to 0 later does not restore
    // it.
    if (value > 0 && value < FMinWidth)
        FMinWidth = value;
    Change();
}

void TSizeConstraints::SetMinHeight(Integer value)
{
    if (value == FMinHeight)
        return;
    FMinHeight = value;
    // Without the test for a set maximum, any positive minimum would turn "no limit" into a limit.
    if (FMaxHeight > 0 && value > FMaxHeight)
        FMaxHeight = value;
    Change();
}

// The limit set last wins a conflict: from zero, a maximum of 80 and then a minimum of 100 end
// with both at 100, while the opposite order ends with both at 80.
void TSizeConstraints::SetMinWidth(Integer value)
{
    if (value == FMinWidth)
        return;
    FMinWidth = value;
    if (FMaxWidth > 0 && value > FMaxWidth)
        FMaxWidth = value;
    Change();
}

// Derived classes can override this to react to a change; an override that skips this body also
// silences OnChange.
void TSizeConstraints::Change()
{
    if (OnChange)
        OnChange(this);
}

// The defaults of 0 must stay equal to the start values of the fields, since a default states what
// a fresh object holds.
template <>
void ClassDescription<TSizeConstraints>::Describe(TClassTables& t)
{
    t.Property("MaxHeight", &TSizeConstraints::GetMaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
    t.Property("MaxWidth", &TSizeConstraints::GetMaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
    t.Property("MinHeight", &TSizeConstraints::GetMinHeight, &TSizeConstraints::SetMinHeight).Default(0);
    t.Property("MinWidth", &TSizeConstraints::GetMinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}
IMPLEMENT_CLASS(TSizeConstraints)
