#pragma once

#include "platform/rtl/class_tables.h"

#include <initializer_list>
#include <span>
#include <string_view>

// A class's own start value for one common property, where it differs from the one a plain
// TControl or TWinControl starts with (an editor that is a tab stop from birth).
struct PublishedDefault
{
    std::string_view Name;
    Int64 Value = 0;
};

// One entry of a table of properties a family of classes shares: its name and how it is declared.
struct NamedPublisher
{
    std::string_view Name;
    TPropInfo& (*Publish)(TClassTables& t, std::string_view name);
};

// An entry's publisher for an event (or any field) read and written directly.
template <auto Field> TPropInfo& PublishField(TClassTables& t, std::string_view name)
{
    return t.Field(name, Field);
}

// A property read and written through functions of the instance, where the class has no const
// getter and setter pair for it: a setting it keeps in a part (its image options), or one read
// through a getter that settles the value first.
//     PublishThrough<TFoo, Integer>(t, "Size", [](TFoo& f) { return f.Part()->Size; },
//                                   [](TFoo& f, Integer v) { f.Part()->Size = v; });
template <typename T, typename V>
TPropInfo& PublishThrough(TClassTables& t, std::string_view name, V (*get)(T&), void (*set)(T&, V),
                          const TEnumInfo* enumInfo = nullptr)
{
    using Getter = V (T::*)() const;
    using Setter = void (T::*)(V);
    TPropInfo& info = t.Property(name, static_cast<Getter>(nullptr), static_cast<Setter>(nullptr), enumInfo);
    info.Get = [get](TObject* instance) {
        return class_tables_detail::ToValue<V>(get(*static_cast<T*>(instance)));
    };
    info.Set = [set, &info](TObject* instance, const TPropValue& value) {
        set(*static_cast<T*>(instance), class_tables_detail::FromValue<V>(info, value));
    };
    return info;
}

// Publishes the properties named ("Align Anchors OnClick", in that order) from a table, each with
// its own default unless `defaults` gives the class's start value. A name outside the table, or a
// default for a name not published, is a programming fault. Every named entry must be declared
// by a class the publishing class derives from.
void PublishNamed(TClassTables& t, std::span<const NamedPublisher> table, std::string_view names,
                  std::initializer_list<PublishedDefault> defaults = {});

// Publishes the common TControl and TWinControl properties and events a control class names, in
// the order named: "Align Anchors PopupMenu OnClick OnMouseEnter". Each is declared with the
// default a plain control starts with and with the stored rules the class library keeps (Color
// and Font are not written while taken from the parent); `defaults` gives a class's own start
// values. A name outside the set is a programming fault.
//
// The set: Align Anchors BiDiMode Color Constraints Ctl3D DragCursor DragKind DragMode Enabled Font
// ParentBackground ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu
// ShowHint TabOrder TabStop Visible, and the events OnCanResize OnClick OnConstrainedResize
// OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown
// OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnMouseWheel
// OnMouseWheelDown OnMouseWheelUp OnResize OnStartDock OnStartDrag.
void PublishControlProperties(TClassTables& t, std::string_view names,
                              std::initializer_list<PublishedDefault> defaults = {});
