/*
 * Publishes the properties and events that control classes have in common, picked by name from a
 * shared table. Each table row pairs a name with a function that declares the property on the
 * caller's class tables and returns its record. A space-separated list drives the work: each word
 * is looked up, its row's function runs, and the class's own start value, if given, is laid over
 * the row's default. The order of the list decides the order of declaration, while the order of
 * the rows does not matter. A word without a row fails a Verify.
 */
#include "platform/forms/control_published.h"

#include "platform/forms/colors.h"
#include "platform/forms/control.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/verify.h"

#include <algorithm>

namespace {
// The defaults are a plain control's start values (TControl and TWinControl constructors).
constexpr NamedPublisher kCommonControlProperties[] = {
    {"Align",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // The lambda captures nothing, so it converts to the plain function pointer that
         // NamedPublisher holds; a capture would break that and the constexpr table with it.
         return t.Property(name, &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
     }},
    {"Anchors",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // The value is a set, so AnchorKindInfo names its members rather than whole values; the
         // default is the set of akLeft and akTop.
         return t.Property(name, &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo)
             .Default(kDefaultAnchors);
     }},
    {"BiDiMode",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetBiDiMode, &TControl::SetBiDiMode, BiDiModeInfo)
             .Default(bdLeftToRight);
     }},
    {"Color",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // Default, NamedValues and StoredUnlessParentColor all work on the one record and pass it
         // on, which lets them be nested in a single return. The stored test added last looks at
         // ParentColor, not at the colour itself.
         return StoredUnlessParentColor(t.Property(name, &TControl::GetColor, &TControl::SetColor)
                                            .Default(clWindow)
                                            .NamedValues(ColorIdentMap));
     }},
    {"Constraints",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // No default is given for the object as a whole; each of its four limits has its own
         // default of 0 in the description of TSizeConstraints.
         return t.Property(name, &TControl::GetConstraints, &TControl::SetConstraints);
     }},
    {"Ctl3D",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // The accessors belong to TWinControl, so a class that derives only from TControl must
         // not name this entry. The same holds for ParentBackground, ParentCtl3D, TabOrder,
         // TabStop, OnEnter, OnExit and the three key events.
         return t.Property(name, &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
     }},
    {"DragCursor",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // CursorIdentMap ties the number to its name in both directions, so crDrag can stand as
         // "crDrag" instead of -12.
         return t.Property(name, &TControl::GetDragCursor, &TControl::SetDragCursor)
             .Default(crDrag)
             .NamedValues(CursorIdentMap);
     }},
    {"DragKind",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetDragKind, &TControl::SetDragKind, DragKindInfo)
             .Default(dkDrag);
     }},
    {"DragMode",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetDragMode, &TControl::SetDragMode, DragModeInfo)
             .Default(dmManual);
     }},
    {"Enabled",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
     }},
    {"Font",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // There is no default to compare a font with, so the ParentFont test is the only storing
         // rule set here.
         return StoredUnlessParentFont(t.Property(name, &TControl::GetFont, &TControl::SetFont));
     }},
    {"ParentBackground",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TWinControl::GetParentBackground, &TWinControl::SetParentBackground)
             .Default(false);
     }},
    {"ParentBiDiMode",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
     }},
    {"ParentColor",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
     }},
    {"ParentCtl3D",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TWinControl::GetParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
     }},
    {"ParentFont",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
     }},
    {"ParentShowHint",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
     }},
    {"PopupMenu",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetPopupMenu, &TControl::SetPopupMenu);
     }},
    {"ShowHint",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
     }},
    {"TabOrder",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // No default is set in this row. A class may still pass one, because OverrideDefault
         // switches the default on as well as setting its value.
         return t.Property(name, &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
     }},
    {"TabStop",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // A class that starts as a tab stop passes {"TabStop", 1} among its defaults, which
         // replaces the false set here.
         return t.Property(name, &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
     }},
    {"Visible",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetVisible, &TControl::SetVisible).Default(true);
     }},
    {"OnCanResize", PublishField<&TControl::OnCanResize>},
    {"OnClick", PublishField<&TControl::OnClick>},
    {"OnConstrainedResize", PublishField<&TControl::OnConstrainedResize>},
    {"OnContextPopup", PublishField<&TControl::OnContextPopup>},
    {"OnDblClick", PublishField<&TControl::OnDblClick>},
    {"OnDragDrop", PublishField<&TControl::OnDragDrop>},
    {"OnDragOver", PublishField<&TControl::OnDragOver>},
    {"OnEndDock", PublishField<&TControl::OnEndDock>},
    {"OnEndDrag", PublishField<&TControl::OnEndDrag>},
    {"OnEnter", PublishField<&TWinControl::OnEnter>},
    {"OnExit", PublishField<&TWinControl::OnExit>},
    {"OnKeyDown", PublishField<&TWinControl::OnKeyDown>},
    {"OnKeyPress", PublishField<&TWinControl::OnKeyPress>},
    {"OnKeyUp", PublishField<&TWinControl::OnKeyUp>},
    {"OnMouseDown", PublishField<&TControl::OnMouseDown>},
    {"OnMouseEnter", PublishField<&TControl::OnMouseEnter>},
    {"OnMouseLeave", PublishField<&TControl::OnMouseLeave>},
    {"OnMouseMove", PublishField<&TControl::OnMouseMove>},
    {"OnMouseUp", PublishField<&TControl::OnMouseUp>},
    {"OnMouseWheel", PublishField<&TControl::OnMouseWheel>},
    {"OnMouseWheelDown", PublishField<&TControl::OnMouseWheelDown>},
    {"OnMouseWheelUp", PublishField<&TControl::OnMouseWheelUp>},
    {"OnResize", PublishField<&TControl::OnResize>},
    {"OnStartDock", PublishField<&TControl::OnStartDock>},
    {"OnStartDrag", PublishField<&TControl::OnStartDrag>},
};

// Finds a row by exact, case-sensitive name; the first match wins if a name occurs twice. The
// result refers into the table, so the table must outlive its use.
const NamedPublisher& FindNamedPublisher(std::span<const NamedPublisher> table, std::string_view name)
{
    const auto found = std::find_if(table.begin(), table.end(),
                                    [name](const NamedPublisher& entry) { return entry.Name == name; });
    Verify(found != table.end());
    return *found;
}

// Matches on the name the record was declared with, comparing text rather than pointers. The loop
// does not stop at a match, so the last of two defaults for one name wins, and an empty list
// leaves the record as its publisher made it.
void OverrideDefault(TPropInfo& info, std::initializer_list<PublishedDefault> defaults)
{
    for (const PublishedDefault& own : defaults) {
        if (own.Name == std::string_view(info.Name.c_str())) {
            // Needed for rows that declare no default of their own, where the value alone would
            // not mark the record as having one.
            info.HasDefault = true;
            info.DefaultValue = own.Value;
        }
    }
}
} // namespace

// Checks the defaults first, so a default that fails the check is caught before any property is
// declared. It then cuts the list at spaces: "Align OnClick" gives start 0 and end 5 for Align,
// then start 6 and end 13 for OnClick. Leading, trailing and repeated spaces are skipped, and an
// empty list declares nothing.
void PublishNamed(TClassTables& t, std::span<const NamedPublisher> table, std::string_view names,
                  std::initializer_list<PublishedDefault> defaults)
{
    // Every own default must name a property published here: a misspelt one would pass unseen.
    for (const PublishedDefault& own : defaults)
        Verify(names.find(own.Name) != std::string_view::npos);
    std::size_t start = names.find_first_not_of(' ');
    while (start != std::string_view::npos) {
        // After the last word find returns npos, the largest size_t, and min brings it down to the
        // length of the list.
        const std::size_t end = std::min(names.find(' ', start), names.size());
        const std::string_view name = names.substr(start, end - start);
        // The publisher must run first, since it returns the record that the override changes.
        OverrideDefault(FindNamedPublisher(table, name).Publish(t, name), defaults);
        start = names.find_first_not_of(' ', end);
    }
}

// Binds PublishNamed to the common table, which is private to this source; a family of classes
// with its own table calls PublishNamed directly.
void PublishControlProperties(TClassTables& t, std::string_view names,
                              std::initializer_list<PublishedDefault> defaults)
{
    PublishNamed(t, kCommonControlProperties, names, defaults);
}
