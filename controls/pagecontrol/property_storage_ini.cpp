/*
 * Stores object properties in an INI file held in memory: one section per object, titled with its
 * path and class, and one line per value. The writer makes the section when an object begins, adds
 * lines as values come, and saves to disk in its destructor. The reader works out a value's type
 * from the shape of its text, so the quotes the writer puts around strings keep them apart from
 * numbers and dates. Children are found through an index by parent path, built at the first
 * request.
 */
#include "controls/pagecontrol/property_storage_ini.h"

#include "platform/classes/ini_files.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/string_routines.h"

// The memory INI file with one addition: a section can exist without values, so that an object
// with no stored property still shows up as a child of its parent.
class TcxStorageIniFile : public TMemIniFile
{
public:
    using TMemIniFile::TMemIniFile;
    // The section is added to the text directly, not through a value-writing call, so the modified
    // flag is set by hand. A section already there is left as it is.
    void EnsureSection(const AnsiString& name)
    {
        if (FText.FindSection(name) == nullptr) {
            FText.AddSection(name);
            FModified = true;
        }
    }
};

namespace
{
// Path "Form1/Panel1" with class "TPanel" gives "Form1/Panel1: TPanel". SplitSections cuts the
// title at the first ": ", so the two must change together.
AnsiString SectionName(const AnsiString& objectPath, const AnsiString& className)
{
    return objectPath + ": " + className;
}

// A string is stored in quotes. One holding a line break would break its line, so it is stored
// escaped, marked by a backslash before the opening quote; no file written before held a value so
// marked, and every other string is stored as it always was.
constexpr char kEscapedMark = '\\';

// A backslash alone does not count: C:\new goes out in plain quotes and is read back without
// unescaping.
bool NeedsEscape(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Backslashes are doubled so that a literal \n in the text differs from an escaped line break.
// Inner quotes stay as they are, since the reader strips the outer pair by position.
AnsiString EscapedString(std::string_view text)
{
    AnsiString out;
    out.reserve(text.size() + 8);
    out += kEscapedMark;
    out += '"';
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    out += '"';
    return out;
}

// The text between the quotes of an escaped string; an unknown escape keeps its character.
AnsiString UnescapedString(std::string_view quoted)
{
    AnsiString out;
    out.reserve(quoted.size());
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        // A backslash at the very end has nothing to pair with and is kept; the test also keeps
        // the read of the next character in range.
        if (quoted[i] != '\\' || i + 1 == quoted.size()) {
            out += quoted[i];
            continue;
        }
        const char next = quoted[++i];
        out += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    }
    return out;
}

// The shortest match is the mark and two quotes. With two characters, one quote would pass as both
// opening and closing, and the length ReadValue computes, size minus 3, would wrap around.
bool IsEscapedString(std::string_view text)
{
    return text.size() >= 3 && text[0] == kEscapedMark && text[1] == '"' && text.back() == '"';
}
}  // namespace

// --- Reader -----------------------------------------------------------------------------------

TcxIniFileReader::TcxIniFileReader(const AnsiString& storageName)
    : TcxCustomReader(storageName), FIniFile(std::make_unique<TcxStorageIniFile>(storageName))
{
}

// Defined here because the header only declares TcxStorageIniFile, and unique_ptr needs the full
// type to delete it.
TcxIniFileReader::~TcxIniFileReader() = default;

std::unique_ptr<TcxCustomReader> TcxIniFileReader::Create(const AnsiString& storageName)
{
    return std::make_unique<TcxIniFileReader>(storageName);
}

void TcxIniFileReader::ReadProperties(const AnsiString& objectPath, const AnsiString& className,
                                      std::vector<AnsiString>& names)
{
    names.clear();
    TStringList keys;
    FIniFile->ReadSection(SectionName(objectPath, className), keys);
    for (Integer i = 0; i < keys.Count(); ++i)
        names.push_back(keys.Strings(i));
}

void TcxIniFileReader::ReadValue(const AnsiString& objectPath, const AnsiString& className, Variant& value,
                                 const AnsiString& propertyName)
{
    // Stays Null when the section has no such name, so the caller can tell a missing value from an
    // empty one.
    value = Null();
    const AnsiString section = SectionName(objectPath, className);
    if (!FIniFile->ValueExists(section, propertyName))
        return;
    const AnsiString text = FIniFile->ReadString(section, propertyName, "");
    Integer integer = 0;
    double number = 0;
    TDateTime date = 0;
    // The order decides the type. Quoted forms go first, so a string "12" stays a string; integer
    // goes before float, which would accept 12 as well. For the seven characters \"a\nb" the call
    // is substr(2, 4), the part a\nb between the quotes.
    if (IsEscapedString(text))
        value = UnescapedString(std::string_view(text).substr(2, text.size() - 3));
    else if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        value = text.substr(1, text.size() - 2);
    else if (TryStrToInt(text, integer))
        value = integer;
    else if (TryStrToFloat(text, number))
        value = number;
    else if (TryStrToDateTime(text, date))
        value = VarFromDateTime(date);
    else
        value = text;
}

// "Form1/Panel1: TPanel" is filed under parent "FORM1" with name "Panel1" and class "TPanel".
// Cutting at the last slash files each object under its direct parent only.
void TcxIniFileReader::SplitSections()
{
    FSectionsSplit = true;
    TStringList sections;
    FIniFile->ReadSections(sections);
    for (Integer i = 0; i < sections.Count(); ++i) {
        const AnsiString section = sections.Strings(i);
        const std::size_t colon = section.find(": ");
        if (colon == AnsiString::npos)
            continue;
        const AnsiString path = section.substr(0, colon);
        const std::size_t slash = path.rfind('/');
        // A path without a slash is a top object; it has no parent to be listed under.
        if (slash == AnsiString::npos)
            continue;
        const AnsiString parent = AnsiUpperCase(path.substr(0, slash));
        // The index is taken before the push, so it is the position the new entry gets. Indexes
        // stay valid when FSections grows, where pointers would not.
        FChildren[parent].push_back(FSections.size());
        FSections.push_back({path.substr(slash + 1), Trim(section.substr(colon + 1))});
    }
}

void TcxIniFileReader::ReadChildren(const AnsiString& objectPath, const AnsiString&,
                                    std::vector<AnsiString>& classNames, std::vector<AnsiString>& objectNames)
{
    classNames.clear();
    objectNames.clear();
    if (!FSectionsSplit)
        SplitSections();
    // The path must be folded to upper case just as SplitSections folds its keys. The two result
    // lists run in parallel: entry i of each describes the same child.
    const auto children = FChildren.find(AnsiUpperCase(objectPath));
    if (children == FChildren.end())
        return;
    for (std::size_t index : children->second) {
        objectNames.push_back(FSections[index].Name);
        classNames.push_back(FSections[index].ClassName);
    }
}

// --- Writer -----------------------------------------------------------------------------------

TcxIniFileWriter::TcxIniFileWriter(const AnsiString& storageName, bool reCreate)
    : TcxCustomWriter(storageName, reCreate), FIniFile(std::make_unique<TcxStorageIniFile>(storageName))
{
    // This empties the copy in memory; without it, new values are merged into what the file
    // already held.
    if (FReCreate)
        FIniFile->Clear();
}

// Nothing reaches the disk before this point, so the writer must be destroyed before a reader
// opens the same file.
TcxIniFileWriter::~TcxIniFileWriter()
{
    try {
        FIniFile->UpdateFile();
    } catch (const Exception&) {
        // A destructor cannot report; the file keeps what it had.
    }
}

std::unique_ptr<TcxCustomWriter> TcxIniFileWriter::Create(const AnsiString& storageName, bool reCreate)
{
    return std::make_unique<TcxIniFileWriter>(storageName, reCreate);
}

// Every call carries the full path, so there is no current object to track and EndObject needs no
// override.
void TcxIniFileWriter::BeginObject(const AnsiString& objectPath, const AnsiString& className)
{
    FIniFile->EnsureSection(SectionName(objectPath, className));
}

void TcxIniFileWriter::WriteValue(const AnsiString& objectPath, const AnsiString& className, const Variant& value,
                                  const AnsiString& propertyName)
{
    const Variant& v = value.Target();
    AnsiString text;
    switch (VarType(v)) {
    case varSmallint:
    case varInteger:
    case varByte:
        text = IntToStr(v.AsInteger());
        break;
    case varSingle:
    case varDouble:
    case varCurrency:
        text = FloatToStr(v.AsExtended());
        break;
    case varDate:
        text = DateTimeToStr(v.AsDateTime());
        break;
    // Quoted even when the text looks like a number or date, or the reader would change its type.
    case varString:
    case varOleStr:
        text = v.AsString();
        text = NeedsEscape(text) ? EscapedString(text) : "\"" + text + "\"";
        break;
    // Other kinds, such as null, write no line.
    default:
        return;
    }
    FIniFile->WriteString(SectionName(objectPath, className), propertyName, text);
}
