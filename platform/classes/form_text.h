#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>
#include <vector>

// The form description text format, as a tree: the reader parses the text into it before it
// creates anything, and the writer builds it and prints it. Every node keeps its line so that an
// error can name the line and the property.
//
//     object fmMain: TfmMain
//       Caption = 'CD. '#1054#1088'...'      strings: quoted parts and #code characters
//       Left = 94                            integers (also $hex), floats 1.5 / 2.5E3
//       Font.Name = 'Tahoma'                 dotted names reach sub-objects
//       Options = [pcoGradient, pcoTabs]     sets
//       Items.Strings = ( 'a' 'b' )          lists
//       Panels = < item Width = 50 end >     collections
//       Picture.Data = { 0A1B }              binary
//       OnClick = bbSearchDoClick            identifiers: enumerations, references, handlers
//       object bbSearch: TButton ... end     children; also `inherited` and `inline`
//     end
//
// The text is UTF-8 (the writer emits plain ASCII). Quoted parts and #code characters (Unicode
// code points) are stored as CP1251; a character the code page lacks, or a byte that is not
// UTF-8, becomes '?'.

struct FormProperty;

struct FormValue
{
    enum class Kind
    {
        Integer,
        Float,
        String,
        Ident,       // Text holds the identifier, dots included (False, True, nil, names)
        Set,         // Names
        List,        // Items
        Collection,  // CollectionItems
        Binary,      // Text holds the bytes
    };

    Kind Type = Kind::Integer;
    Int64 Int = 0;
    Extended Float = 0;
    char FloatSuffix = 0;  // 's' single, 'c' currency, 'd' date, or 0
    AnsiString Text;
    std::vector<AnsiString> Names;
    std::vector<FormValue> Items;
    struct CollectionItem
    {
        std::vector<FormProperty> Properties;
        Integer Line = 0;
        Integer Index = -1;  // the optional "[n]" after "item"; -1 without one
    };
    std::vector<CollectionItem> CollectionItems;
    Integer Line = 0;
};

struct FormProperty
{
    AnsiString Name;  // may be dotted: Font.Name
    FormValue Value;
    Integer Line = 0;
};

struct FormObject
{
    enum class Kind
    {
        Object,
        Inherited,
        Inline
    };
    Kind Type = Kind::Object;
    AnsiString Name;  // may be empty
    AnsiString ClassName;
    std::vector<FormProperty> Properties;
    std::vector<FormObject> Children;
    Integer Line = 0;
    Integer ChildPos = -1;  // "object Name: TClass [n]": the child's place among its parent's children
};

// Limits of the text reader: nesting deeper than this (objects, lists, collections) is refused
// rather than followed down the stack.
inline constexpr int kMaxFormNesting = 200;

// Parses one object block (and nothing but blank space after it). Raises EParserError
// "<what> on line <n>".
FormObject ParseFormDescription(std::string_view text);

// Prints the tree; ParseFormDescription(FormatFormDescription(x)) gives x back.
AnsiString FormatFormDescription(const FormObject& object);

// Float text that reads back to the same value: the shortest of 15..21 significant digits.
AnsiString FormFloatText(Extended value);
