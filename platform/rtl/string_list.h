#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <string_view>
#include <memory>
#include <cstdint>
#include <vector>

class TStream;

// The Objects slot of a string list holds a pointer or, cast into it, an integer. These keep the
// casts in one place.
inline TObject* ObjectFromInteger(NativeInt value)
{
    return reinterpret_cast<TObject*>(value);
}
inline NativeInt IntegerFromObject(const TObject* object)
{
    return reinterpret_cast<NativeInt>(object);
}

// An abstract list of strings, each with an object slot. Descendants store the strings (a
// TStringList, the items of a list box) and implement Get, GetCount, Insert, Delete and Clear;
// everything else is built on those. Bad indices raise EStringListError
// "List index out of bounds (%d)".
class TStrings : public TObject
{
public:
    // Editing.
    virtual Integer Add(const AnsiString& s);
    virtual Integer AddObject(const AnsiString& s, TObject* object);
    void Append(const AnsiString& s) { Add(s); }
    virtual void AddStrings(const TStrings& strings);
    virtual void SetStrings(const TStrings& source); // replaces the strings and objects
    virtual void Clear() = 0;
    virtual void Delete(Integer index) = 0;
    virtual void Exchange(Integer index1, Integer index2);
    virtual void Insert(Integer index, const AnsiString& s) = 0;
    virtual void InsertObject(Integer index, const AnsiString& s, TObject* object);
    virtual void Move(Integer curIndex, Integer newIndex);

    // Lookup; strings compare through CompareStrings (case-insensitive in the system's collation).
    virtual Integer IndexOf(std::string_view s) const;
    Integer IndexOfName(std::string_view name) const;
    Integer IndexOfObject(const TObject* object) const;
    bool Equals(const TStrings& other) const; // same strings, exactly, in the same order

    // Access.
    Integer Count() const { return GetCount(); }
    AnsiString Strings(Integer index) const { return Get(index); }
    AnsiString operator[](Integer index) const { return Get(index); }
    virtual void Put(Integer index, const AnsiString& s);
    TObject* Objects(Integer index) const { return GetObject(index); }
    virtual void PutObject(Integer index, TObject* object);
    NativeInt IntegerObject(Integer index) const { return IntegerFromObject(GetObject(index)); }
    void PutIntegerObject(Integer index, NativeInt value) { PutObject(index, ObjectFromInteger(value)); }
    Integer AddIntegerObject(const AnsiString& s, NativeInt value)
    {
        return AddObject(s, ObjectFromInteger(value));
    }
    virtual Integer Capacity() const { return Count(); }
    virtual void SetCapacity(Integer) {}

    // Every line followed by CR LF. SetText splits at CR LF, LF or a lone CR; a final line break
    // does not start another line.
    virtual AnsiString Text() const;
    virtual void SetText(std::string_view text);

    // The strings joined by Delimiter; a string holding a space, a control character, the
    // delimiter or the quote is quoted (quotes inside doubled). A single empty string is "".
    // Parsing splits at the delimiter and at spaces outside quotes.
    AnsiString DelimitedText() const;
    void SetDelimitedText(std::string_view text);
    AnsiString CommaText() const; // DelimitedText with ',' and '"'
    void SetCommaText(std::string_view text);
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char value) { FDelimiter = value; }
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char value) { FQuoteChar = value; }

    // "name=value" lines.
    char NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(char value) { FNameValueSeparator = value; }
    AnsiString Names(Integer index) const;                        // "" when the line has no separator
    AnsiString Values(std::string_view name) const;               // "" when there is no such name
    void SetValue(std::string_view name, std::string_view value); // "" deletes the line
    AnsiString ValueFromIndex(Integer index) const;
    void SetValueFromIndex(Integer index, std::string_view value);

    // Nested; the outermost pair calls SetUpdateState.
    void BeginUpdate();
    void EndUpdate();
    Integer UpdateCount() const { return FUpdateCount; }

    // Files hold the Text form, CP1251 bytes as they are.
    virtual void LoadFromFile(const AnsiString& fileName);
    virtual void LoadFromStream(TStream* stream); // the rest of the stream from its position
    virtual void SaveToFile(const AnsiString& fileName) const;
    virtual void SaveToStream(TStream* stream) const;

    // Raises EStringListError with the message, its %d replaced by data.
    [[noreturn]] static void Error(std::string_view message, Integer data);

protected:
    virtual AnsiString Get(Integer index) const = 0;
    virtual Integer GetCount() const = 0;
    virtual TObject* GetObject(Integer index) const; // nullptr unless the descendant keeps objects
    virtual void SetUpdateState(bool updating);
    virtual int CompareStrings(std::string_view s1, std::string_view s2) const; // AnsiCompareText

private:
    Integer FUpdateCount = 0;
    char FDelimiter = ',';
    char FQuoteChar = '"';
    char FNameValueSeparator = '=';
};

enum TDuplicates
{
    dupIgnore, // adding a string already there returns the existing index
    dupAccept,
    dupError // raises EStringListError SDuplicateString
};

class TStringList;
using TStringListSortCompare = int (*)(TStringList* list, Integer index1, Integer index2);

// The string list that keeps its own strings and objects. Sorted keeps them in CompareStrings order
// (AnsiCompareText, or AnsiCompareStr when CaseSensitive) and then refuses Insert and Put with
// EStringListError SSortedListError; Duplicates applies to sorted lists only.
class TStringList : public TStrings
{
public:
    TStringList() = default;
    explicit TStringList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
    ~TStringList() override;

    Integer Add(const AnsiString& s) override;
    Integer AddObject(const AnsiString& s, TObject* object) override;
    void Clear() override;
    void Delete(Integer index) override;
    void Exchange(Integer index1, Integer index2) override;
    void Move(Integer curIndex, Integer newIndex) override; // refused on a sorted list
    void Insert(Integer index, const AnsiString& s) override;
    void InsertObject(Integer index, const AnsiString& s, TObject* object) override;
    Integer IndexOf(std::string_view s) const override;
    void Put(Integer index, const AnsiString& s) override;
    void PutObject(Integer index, TObject* object) override;
    Integer Capacity() const override { return Integer(FItems.capacity()); }
    void SetCapacity(Integer newCapacity) override;

    // Binary search of a sorted list: true and the index when found, false and the index where s
    // would go. With duplicates the index is of the first equal string.
    bool Find(std::string_view s, Integer& index) const;
    virtual void Sort();
    // Orders an unsorted list by compare; a Sorted list keeps its one order and is left alone.
    virtual void CustomSort(TStringListSortCompare compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);
    bool OwnsObjects() const { return FOwnsObjects; } // objects are freed on Delete and Clear
    void SetOwnsObjects(bool value) { FOwnsObjects = value; }

    // Told before and after each change, unless between BeginUpdate and EndUpdate (then once
    // each, around the whole update).
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    AnsiString Get(Integer index) const override;
    Integer GetCount() const override { return Integer(FOrder.size()); }
    TObject* GetObject(Integer index) const override;
    void SetUpdateState(bool updating) override;
    int CompareStrings(std::string_view s1, std::string_view s2) const override;
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(Integer index, const AnsiString& s, TObject* object);

private:
    struct Item
    {
        AnsiString String;
        TObject* Object = nullptr;
    };
    void CheckIndex(Integer index) const;
    void QuickSort(Integer left, Integer right, TStringListSortCompare compare);
    Item& At(Integer index) { return FItems[FOrder[std::size_t(index)]]; }
    const Item& At(Integer index) const { return FItems[FOrder[std::size_t(index)]]; }

    // The items, in no particular order, in one vector (one allocation for a short list, as most
    // are), and their order as places in it. Inserting, deleting and sorting move the places,
    // four bytes an item, never the strings.
    std::vector<Item> FItems;
    std::vector<std::uint32_t> FOrder;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
    TDuplicates FDuplicates = dupIgnore;
};
