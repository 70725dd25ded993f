#pragma once

#include "platform/classes/name_index.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class TStrings;
class TStream;

// The section/key/value interface shared by INI files and the registry's INI view. Sections and
// keys compare ignoring case. Integers read "0x" hex too; Booleans are written "1"/"0" and read
// as any non-zero integer; binary data is written as hex text.
class TCustomIniFile : public TObject
{
public:
    explicit TCustomIniFile(const AnsiString& fileName) : FFileName(fileName) {}

    const AnsiString& FileName() const { return FFileName; }

    virtual AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue) = 0;
    virtual void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) = 0;
    virtual Integer ReadInteger(const AnsiString& section, const AnsiString& ident, Integer defaultValue);
    virtual void WriteInteger(const AnsiString& section, const AnsiString& ident, Integer value);
    virtual bool ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue);
    virtual void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);
    virtual Extended ReadFloat(const AnsiString& section, const AnsiString& ident, Extended defaultValue);
    virtual void WriteFloat(const AnsiString& section, const AnsiString& ident, Extended value);
    // Reads the hex text of a value into stream at its position; answers the byte count (0 when
    // the value is missing). Bad hex raises EIniFileException.
    virtual Integer ReadBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream);
    // Writes the stream's bytes from its position to its end.
    virtual void WriteBinaryStream(const AnsiString& section, const AnsiString& ident, TStream& stream);

    virtual void ReadSection(const AnsiString& section, TStrings& keys) = 0;
    virtual void ReadSections(TStrings& sections) = 0;
    // Lines "key=value" of a section.
    virtual void ReadSectionValues(const AnsiString& section, TStrings& lines) = 0;
    virtual void EraseSection(const AnsiString& section) = 0;
    virtual void DeleteKey(const AnsiString& section, const AnsiString& ident) = 0;
    virtual void UpdateFile() = 0;
    virtual bool SectionExists(const AnsiString& section);
    virtual bool ValueExists(const AnsiString& section, const AnsiString& ident);

protected:
    void SetFileName(const AnsiString& fileName) { FFileName = fileName; }

private:
    AnsiString FFileName;
};

// The parsed contents of an INI file, in file order. Comment lines (";") and lines without "="
// are kept so that a rewrite loses nothing.
class IniSection
{
public:
    explicit IniSection(AnsiString name = AnsiString()) : Name(std::move(name)) {}

    AnsiString Name;

    // "key=value" and kept lines, as in the file; changed only through the members below, which
    // keep the key index in step.
    const std::vector<AnsiString>& Lines() const { return FLines; }
    void AddLine(AnsiString line);
    // Adds the line key=value, made once in place: what AddLine(key + "=" + value) adds.
    void AddKeyLine(std::string_view key, std::string_view value);
    // Gives the key line at index a new value; the key keeps its spelling (trimmed).
    void SetValueAt(std::size_t index, std::string_view value);
    void EraseLine(std::size_t index);
    // The index of the first line holding the key (ignoring case and the blanks around it), or -1.
    // A section of a few lines is walked; the first look-up in a longer one indexes its keys, so
    // writing a section of n keys one by one costs n look-ups of constant time rather than n
    // walks over the section.
    int FindKey(std::string_view key);

private:
    void NoteLine(std::string_view line);  // keeps the briefs and the index in step with a line to add
    std::size_t FindWalking(std::string_view wanted);
    std::size_t FindIndexed(std::string_view wanted);

    std::vector<AnsiString> FLines;
    // A section of up to this many lines is searched by walking the briefs of its keys rather
    // than through an index: a walk of a few briefs costs less than hashing the key wanted.
    static constexpr std::size_t kWalkedLines = 16;

    // A brief of each line's key (its length and three bytes, case-folded; 0 for a line holding
    // none): a walk reads only the lines whose brief is the key's, so asking for a key the section
    // lacks costs a compare a line. Made at the first walk, so parsing a file pays nothing for
    // them, and kept in place, so that writing a section allocates nothing for them.
    std::array<std::uint32_t, kWalkedLines> FKeyBriefs{};
    bool FBriefed = false;  // the briefs stand for every line
    NameIndex FKeys;        // one hash per line (a line holding no key hashes whole); built on demand
    bool FIndexed = false;
};

struct IniText
{
    std::vector<AnsiString> Preamble;  // lines before the first section
    std::vector<IniSection> Sections;  // add and remove through the members, which keep the index

    // Parses CP1251 text in time linear in its length; never fails (INI files have no wrong
    // syntax, only lines to skip). Blanks around a key and its value are dropped.
    static IniText Parse(std::string_view text);
    AnsiString Format() const;  // CR LF line ends, as the original writes

    IniSection* FindSection(std::string_view name);
    IniSection& AddSection(std::string_view name);  // the existing one when there is one
    // As AddSection; added tells whether the section is new (one look-up for both answers).
    IniSection& AddSection(std::string_view name, bool& added);
    bool RemoveSection(std::string_view name);
    // Removes every section whose name the predicate accepts, re-indexing once; answers the count.
    std::size_t RemoveSectionsIf(const std::function<bool(const AnsiString& name)>& predicate);
    static AnsiString KeyOf(std::string_view line);    // trimmed text before "=" ("" without "=")
    static AnsiString ValueOf(std::string_view line);  // text after the first "="

private:
    void IndexSections();
    IniSection* FindSection(std::string_view name, std::uint32_t hash);

    // Section positions by name, ignoring case, so that finding one neither walks the file nor
    // makes an upper-cased copy of the name.
    NameIndex FSectionIndex;
    // The section found or added last (npos when none): values are mostly written and read
    // section by section, so the next look-up is most often for it again.
    std::size_t FLastSection = NameIndex::npos;
};

// An INI file in memory: read whole when created, written on UpdateFile or when destroyed if
// changed. Values come back exactly as stored (no quote stripping).
class TMemIniFile : public TCustomIniFile
{
public:
    explicit TMemIniFile(const AnsiString& fileName);
    ~TMemIniFile() override;

    AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue) override;
    Integer ReadInteger(const AnsiString& section, const AnsiString& ident, Integer defaultValue) override;
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
    void ReadSection(const AnsiString& section, TStrings& keys) override;
    void ReadSections(TStrings& sections) override;
    // As many as ReadSections lists, without listing them.
    Integer SectionCount() const { return Integer(FText.Sections.size()); }
    void ReadSectionValues(const AnsiString& section, TStrings& lines) override;
    void EraseSection(const AnsiString& section) override;
    void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
    void UpdateFile() override;
    // Through the key index: asking for each value of a long section costs no walk over it.
    bool ValueExists(const AnsiString& section, const AnsiString& ident) override;

    // The whole text, and replacing it (SetStrings in the original).
    AnsiString GetText() const { return FText.Format(); }
    void SetText(std::string_view text);
    void Clear();
    // Erases every section whose name the predicate accepts, in one pass however many go.
    void EraseSections(const std::function<bool(const AnsiString& name)>& predicate);
    // Renames the file the next UpdateFile writes; with reload, reads the new file.
    void Rename(const AnsiString& fileName, bool reload);

protected:
    void Changed()
    {
        FModified = true;
        ++FChanges;
    }

    IniText FText;
    bool FModified = false;

private:
    friend class TIniSectionReader;
    friend class TIniSectionWriter;
    std::uint64_t FChanges = 0;  // counts every change, so that a section found stays trusted until one
};

// Reads keys of one section one after another, as loading a stored layout does. From a memory
// file the section is found once rather than for every key, and numbers are parsed where they are
// kept; any other file answers through its own calls. The answers are the file's own.
class TIniSectionReader
{
public:
    TIniSectionReader(TCustomIniFile* file, AnsiString section);

    TCustomIniFile* File() const { return FFile; }
    const AnsiString& Section() const { return FSection; }

    AnsiString ReadString(const AnsiString& ident, const AnsiString& defaultValue);
    Integer ReadInteger(const AnsiString& ident, Integer defaultValue);
    bool ReadBool(const AnsiString& ident, bool defaultValue);
    // Whether the section holds the key, whatever its value.
    bool HasValue(const AnsiString& ident);
    // The key's value read as ReadInteger(ident, 0) reads it, or nothing when the section does
    // not hold the key: one look-up where HasValue and ReadInteger take two.
    std::optional<Integer> FindInteger(const AnsiString& ident);

private:
    const AnsiString* FindLine(std::string_view ident);

    TCustomIniFile* FFile;
    AnsiString FSection;
    TMemIniFile* FMemory = nullptr;  // the file, when it is exactly a memory file
    IniSection* FFound = nullptr;
    std::uint64_t FFoundAtChange = ~std::uint64_t(0);  // the memory file's change count when found
};

// Writes keys of one section one after another, as saving a stored layout does, leaving the file
// as the same calls of WriteString would. Into a memory file the section is found or added once
// rather than for every key, and while it is one this writer added (and nothing else changed the
// file since), each key is appended without a look-up: the caller writes each key once. Any other
// file, or a section that was there already, takes the file's own calls.
class TIniSectionWriter
{
public:
    TIniSectionWriter(TCustomIniFile* file, AnsiString section);

    TCustomIniFile* File() const { return FFile; }
    const AnsiString& Section() const { return FSection; }

    void WriteString(std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view ident, Integer value);
    void WriteBool(std::string_view ident, bool value);

private:
    void WriteMemory(std::string_view ident, std::string_view value);

    TCustomIniFile* FFile;
    AnsiString FSection;
    TMemIniFile* FMemory = nullptr;  // the file, when it is exactly a memory file
    bool FWritten = false;           // the section has been found or added
    IniSection* FAdded = nullptr;    // the section when this writer added it
    std::uint64_t FAddedAtChange = 0;  // the file's change count after this writer's last write
};

// An INI file read and written like the private-profile calls: every read sees the file as it
// is on disk, every write updates it at once (atomically). Reading strips one pair of matching
// quotes ("..." or '...') around a value, and the spaces around keys and values.
class TIniFile : public TCustomIniFile
{
public:
    explicit TIniFile(const AnsiString& fileName) : TCustomIniFile(fileName) {}

    AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue) override;
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
    void ReadSection(const AnsiString& section, TStrings& keys) override;
    void ReadSections(TStrings& sections) override;
    void ReadSectionValues(const AnsiString& section, TStrings& lines) override;
    void EraseSection(const AnsiString& section) override;
    void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
    void UpdateFile() override {}

private:
    IniText Load() const;
    void Save(const IniText& text) const;
};

// The private-profile reading of a stored value: trimmed, then one pair of matching quotes
// around the whole value removed.
AnsiString IniDequote(std::string_view value);

// The largest INI file read; a larger one raises EIniFileException rather than filling memory.
inline constexpr std::size_t kMaxIniFileBytes = 16u << 20;
