/*
 * Keeps lists of strings with an object pointer beside each. TStrings builds text, delimited text,
 * name-value lines and file transfer on a few virtual operations, and TStringList supplies the
 * storage. That storage is two vectors of equal length: FItems holds the strings in no particular
 * order, and FOrder gives, for each list position, the place of its string in FItems, so
 * reordering moves only numbers. Changes are bracketed by Changing and Changed, which stay silent
 * while an update is open. While FSorted is set, Add finds the position by binary search and
 * inserting at a chosen position is refused.
 */
#include "platform/rtl/string_list.h"

#include "platform/rtl/atomic_file.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/format.h"
#include "platform/rtl/list.h"
#include "platform/rtl/paired_calls.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <utility>

namespace {
// Keeps BeginUpdate and EndUpdate paired when a bulk change throws half-way.
using UpdateScope = PairedCalls<TStrings, &TStrings::BeginUpdate, &TStrings::EndUpdate>;

// The cast keeps bytes from 0x80 up, which are negative in a signed char, from counting as blanks.
// An empty string needs no quotes here: a, "" and b join as a,,b and split back into three items.
bool NeedsQuotes(std::string_view s, char delimiter, char quote)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) <= ' ' || c == delimiter || c == quote)
            return true;
    return false;
}

bool IsBlankBetweenItems(char c)
{
    // A zero byte is not a blank, because it ends the text in SplitDelimited.
    return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

AnsiString JoinDelimited(const TStrings& strings, char delimiter, char quote)
{
    const Integer count = strings.Count();
    // One empty string must survive a round trip, which a bare empty text would not.
    if (count == 1 && strings.Strings(0).empty())
        return AnsiString(2, quote);
    AnsiString result;
    for (Integer i = 0; i < count; ++i) {
        if (i > 0)
            result += delimiter;
        const AnsiString s = strings.Strings(i);
        if (!NeedsQuotes(s, delimiter, quote)) {
            result += s;
            continue;
        }
        // With a comma and double quotes, the items a b and c"d become "a b","c""d".
        result += quote;
        for (const char c : s) {
            if (c == quote)
                result += quote;
            result += c;
        }
        result += quote;
    }
    return result;
}

// Blanks separate items just as the delimiter does: a b,c gives three items. The text must not
// point into the list's own strings, since Clear runs before it is read.
void SplitDelimited(TStrings& strings, std::string_view text, char delimiter, char quote)
{
    UpdateScope update(strings);
    strings.Clear();
    std::size_t p = 0;
    const auto skipBlanks = [&] {
        while (p < text.size() && IsBlankBetweenItems(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < text.size() && text[p] != '\0') {
        AnsiString item;
        if (text[p] == quote) {
            // A quoted item runs to the closing quote; a doubled quote inside stands for one.
            ++p;
            // Without a closing quote the item runs to the end of the text and is still added.
            while (p < text.size()) {
                if (text[p] == quote) {
                    if (p + 1 < text.size() && text[p + 1] == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const std::size_t start = p;
            while (p < text.size() && static_cast<unsigned char>(text[p]) > ' ' && text[p] != delimiter)
                ++p;
            item.assign(text.substr(start, p - start));
        }
        // The list decides where the string goes: a sorted TStringList may reorder it or refuse a
        // duplicate.
        strings.Add(item);
        skipBlanks();
        // The end is tested before blanks are skipped, so a, gives two items, but the same text
        // with a space after the comma gives one.
        if (p < text.size() && text[p] == delimiter) {
            ++p;
            // A delimiter at the very end stands for a final empty item.
            if (p == text.size())
                strings.Add(AnsiString());
            skipBlanks();
        }
    }
}
} // namespace

// --- TStrings ---

void TStrings::Error(std::string_view message, Integer data)
{
    // Always throws. The message is a format string that takes data as its one argument.
    throw EStringListError(Format(message, {data}));
}

Integer TStrings::Add(const AnsiString& s)
{
    const Integer result = GetCount();
    Insert(result, s);
    return result;
}

Integer TStrings::AddObject(const AnsiString& s, TObject* object)
{
    // Uses the index that Add reports, since a descendant may put the string somewhere other than
    // the end.
    const Integer result = Add(s);
    PutObject(result, object);
    return result;
}

void TStrings::AddStrings(const TStrings& strings)
{
    UpdateScope update(*this);
    // The count is taken first, so a list can add its own strings to itself.
    const Integer count = strings.Count();
    // The object pointers are shared, not cloned, so at most one of the two lists may own them.
    for (Integer i = 0; i < count; ++i)
        AddObject(strings.Get(i), strings.GetObject(i));
}

void TStrings::SetStrings(const TStrings& source)
{
    // Without this test Clear would empty the source before it is copied.
    if (&source == this)
        return;
    UpdateScope update(*this);
    Clear();
    FDelimiter = source.FDelimiter;
    FQuoteChar = source.FQuoteChar;
    FNameValueSeparator = source.FNameValueSeparator;
    AddStrings(source);
}

void TStrings::Exchange(Integer index1, Integer index2)
{
    UpdateScope update(*this);
    // Both halves of the first entry are saved before Put overwrites them.
    const AnsiString s = Get(index1);
    TObject* object = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, s);
    PutObject(index2, object);
}

void TStrings::InsertObject(Integer index, const AnsiString& s, TObject* object)
{
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::Move(Integer curIndex, Integer newIndex)
{
    if (curIndex == newIndex)
        return;
    UpdateScope update(*this);
    const AnsiString s = Get(curIndex);
    TObject* object = GetObject(curIndex);
    // newIndex counts positions after this removal: moving 0 to 2 in A B C D gives B C A D.
    Delete(curIndex);
    InsertObject(newIndex, s, object);
}

Integer TStrings::IndexOf(std::string_view s) const
{
    const Integer count = GetCount();
    for (Integer i = 0; i < count; ++i)
        if (CompareStrings(Get(i), s) == 0)
            return i;
    return -1;
}

Integer TStrings::IndexOfName(std::string_view name) const
{
    const Integer count = GetCount();
    for (Integer i = 0; i < count; ++i) {
        const AnsiString s = Get(i);
        const std::size_t pos = s.find(FNameValueSeparator);
        // Only the text before the first separator is compared, and lines without a separator are
        // skipped, even if the whole line equals the name.
        if (pos != AnsiString::npos && CompareStrings(std::string_view(s).substr(0, pos), name) == 0)
            return i;
    }
    return -1;
}

Integer TStrings::IndexOfObject(const TObject* object) const
{
    const Integer count = GetCount();
    for (Integer i = 0; i < count; ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

bool TStrings::Equals(const TStrings& other) const
{
    const Integer count = GetCount();
    if (count != other.GetCount())
        return false;
    // Uses the strings' own comparison instead of CompareStrings, so two lists can differ here
    // though IndexOf would match their strings. Objects are not compared.
    for (Integer i = 0; i < count; ++i)
        if (Get(i) != other.Get(i))
            return false;
    return true;
}

void TStrings::Put(Integer index, const AnsiString& s)
{
    UpdateScope update(*this);
    // Fetched before Delete so that the new string keeps the old one's object.
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

// Storing objects is optional: a descendant that does not override this drops the pointer, and
// GetObject answers null.
void TStrings::PutObject(Integer, TObject*)
{
}

TObject* TStrings::GetObject(Integer) const
{
    return nullptr;
}

AnsiString TStrings::Text() const
{
    AnsiString result;
    const Integer count = GetCount();
    for (Integer i = 0; i < count; ++i) {
        result += Get(i);
        result += "\r\n";
    }
    return result;
}

void TStrings::SetText(std::string_view text)
{
    UpdateScope update(*this);
    Clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        Add(AnsiString(text.substr(start, end - start)));
        // CR LF, a lone CR and a lone LF each end one line. A break at the very end adds no empty
        // line, so the text that Text builds, where the last line has a break too, gives back the
        // same number of strings.
        if (end < text.size() && text[end] == '\r')
            ++end;
        if (end < text.size() && text[end] == '\n')
            ++end;
        start = end;
    }
}

AnsiString TStrings::DelimitedText() const
{
    return JoinDelimited(*this, FDelimiter, FQuoteChar);
}

void TStrings::SetDelimitedText(std::string_view text)
{
    SplitDelimited(*this, text, FDelimiter, FQuoteChar);
}

AnsiString TStrings::CommaText() const
{
    // The comma and double quote are fixed here, whatever FDelimiter and FQuoteChar hold.
    return JoinDelimited(*this, ',', '"');
}

void TStrings::SetCommaText(std::string_view text)
{
    SplitDelimited(*this, text, ',', '"');
}

AnsiString TStrings::Names(Integer index) const
{
    const AnsiString s = Get(index);
    const std::size_t pos = s.find(FNameValueSeparator);
    return pos == AnsiString::npos ? AnsiString() : s.substr(0, pos);
}

AnsiString TStrings::Values(std::string_view name) const
{
    const Integer index = IndexOfName(name);
    // A missing name and a name with an empty value give the same answer; IndexOfName tells them
    // apart.
    return index < 0 ? AnsiString() : ValueFromIndex(index);
}

void TStrings::SetValue(std::string_view name, std::string_view value)
{
    const Integer index = IndexOfName(name);
    // An empty value removes the line, and does nothing if the name is absent, so this method
    // never stores a name without a value.
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    AnsiString line(name);
    line += FNameValueSeparator;
    line += value;
    if (index < 0)
        Add(line);
    else
        Put(index, line);
}

AnsiString TStrings::ValueFromIndex(Integer index) const
{
    const AnsiString s = Get(index);
    const std::size_t pos = s.find(FNameValueSeparator);
    // Splits at the first separator only: with '=', the line path=a=b has the value a=b.
    return pos == AnsiString::npos ? AnsiString() : s.substr(pos + 1);
}

void TStrings::SetValueFromIndex(Integer index, std::string_view value)
{
    // Deleting moves the later lines down by one, which matters to a caller looping over indexes.
    if (value.empty()) {
        Delete(index);
        return;
    }
    AnsiString line = Names(index);
    line += FNameValueSeparator;
    line += value;
    Put(index, line);
}

void TStrings::BeginUpdate()
{
    // The hook runs while the count is still 0, because TStringList::Changing is silent at any
    // other count. Nested calls only raise the count.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored rather than leaving the count negative,
    // which would silence every later change.
    if (FUpdateCount == 0)
        return;
    // Lowered before the hook runs, so that Changed sees a count of 0 and reports the whole batch
    // once.
    --FUpdateCount;
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool)
{
}

int TStrings::CompareStrings(std::string_view s1, std::string_view s2) const
{
    return AnsiCompareText(s1, s2);
}

void TStrings::LoadFromFile(const AnsiString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStrings::LoadFromStream(TStream* stream)
{
    // Reads from the current position, unlike TMemoryStream::LoadFromStream, which rewinds first.
    const Int64 size = stream->Size() - stream->Position();
    if (size > kMaxMemoryStreamSize)
        throw EReadError(SReadError);
    // Read in pieces rather than sized by the claim, which a short stream does not back.
    TStringStream text;
    // At the end of the stream the size is 0, which CopyFrom would take as the whole source from
    // its start. The list is then simply emptied.
    if (size > 0)
        text.CopyFrom(stream, size);
    SetText(text.DataString());
}

void TStrings::SaveToFile(const AnsiString& fileName) const
{
    // The whole text replaces the file in one step, so a failure leaves the old file whole.
    WriteFileAtomically(fileName, Text());
}

void TStrings::SaveToStream(TStream* stream) const
{
    const AnsiString text = Text();
    stream->WriteBuffer(text.data(), Longint(text.size()));
}

// --- TStringList ---

TStringList::~TStringList()
{
    // The handlers go first, so nothing the objects' destructors do can reach them through this
    // list.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObjects)
        for (const Item& item : FItems)
            delete item.Object;
}

void TStringList::CheckIndex(Integer index) const
{
    if (index < 0 || index >= Integer(FOrder.size()))
        Error(SListIndexError, index);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

// The outermost BeginUpdate and EndUpdate fire both events even if nothing changed in between.
void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

Integer TStringList::Add(const AnsiString& s)
{
    return AddObject(s, nullptr);
}

Integer TStringList::AddObject(const AnsiString& s, TObject* object)
{
    Integer result = Integer(FOrder.size());
    // Find sets result to the insertion position even when it answers false. An accepted duplicate
    // goes in front of the first equal string.
    if (FSorted && Find(s, result)) {
        // The object passed in is not stored or freed in this case; it stays the caller's.
        if (FDuplicates == dupIgnore)
            return result;
        if (FDuplicates == dupError)
            throw EStringListError(SDuplicateString);
    }
    InsertItem(result, s, object);
    return result;
}

void TStringList::InsertItem(Integer index, const AnsiString& s, TObject* object)
{
    if (Integer(FOrder.size()) >= kMaxListSize)
        Error(SListCapacityError, Integer(FOrder.size()));
    Changing();
    // The string goes to the end of FItems and only its place is inserted in order: with FOrder 0
    // 1 2, an insert at index 0 gives 3 0 1 2.
    FItems.push_back(Item{s, object});
    try {
        FOrder.insert(FOrder.begin() + index, std::uint32_t(FItems.size() - 1));
    } catch (...) {
        // Both vectors must keep the same length, so a failed insert takes the string back out.
        FItems.pop_back();
        throw;
    }
    Changed();
}

void TStringList::Clear()
{
    if (FOrder.empty())
        return;
    Changing();
    // The vector keeps its capacity: most lists are emptied and filled again, and then need no
    // new room. Owned objects are freed once the list no longer holds them.
    std::vector<TObject*> owned;
    if (FOwnsObjects)
        for (const Item& item : FItems)
            owned.push_back(item.Object);
    FItems.clear();
    FOrder.clear();
    for (TObject* object : owned)
        delete object;
    Changed();
}

void TStringList::Delete(Integer index)
{
    CheckIndex(index);
    Changing();
    const std::uint32_t place = FOrder[std::size_t(index)];
    TObject* object = FItems[place].Object;
    FOrder.erase(FOrder.begin() + index);
    // The last item fills the hole, so the items stay one run with no free places to track.
    const auto last = std::uint32_t(FItems.size() - 1);
    // With FOrder 2 0 1, deleting index 1 frees place 0 and leaves 2 1. Item 2 then moves into
    // place 0 and its entry is renumbered, giving 0 1.
    if (place != last) {
        FItems[place] = std::move(FItems[last]);
        *std::find(FOrder.begin(), FOrder.end(), last) = place;
    }
    FItems.pop_back();
    // Freed only when both vectors agree again, so a destructor that looks at the list finds it
    // consistent.
    if (FOwnsObjects)
        delete object;
    Changed();
}

void TStringList::Exchange(Integer index1, Integer index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(FOrder[std::size_t(index1)], FOrder[std::size_t(index2)]);
    Changed();
}

void TStringList::Move(Integer curIndex, Integer newIndex)
{
    if (curIndex == newIndex)
        return;
    // Checked before anything moves: a refused move must not lose the string on the way.
    if (FSorted)
        throw EStringListError(SSortedListError);
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    Changing();
    const std::uint32_t place = FOrder[std::size_t(curIndex)];
    FOrder.erase(FOrder.begin() + curIndex);
    // The erase has just left room for one entry, so this insert needs no allocation and the place
    // cannot be lost.
    FOrder.insert(FOrder.begin() + newIndex, place);
    Changed();
}

bool TStringList::Find(std::string_view s, Integer& index) const
{
    // The first position whose string is not below s; found when that string equals s.
    Integer low = 0;
    // Works only while the list is ordered by CompareStrings. Looking for d in a c e: c is below
    // it, so low becomes 2; e is not, so high becomes 2. The answer is false with index 2, where d
    // belongs.
    Integer high = Integer(FOrder.size());
    while (low < high) {
        const Integer middle = low + (high - low) / 2;
        if (CompareStrings(At(middle).String, s) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    index = low;
    return low < Integer(FOrder.size()) && CompareStrings(At(low).String, s) == 0;
}

Integer TStringList::IndexOf(std::string_view s) const
{
    // Both ways give the first match; the binary search is open only to a sorted list.
    if (!FSorted)
        return TStrings::IndexOf(s);
    Integer index;
    return Find(s, index) ? index : -1;
}

void TStringList::Insert(Integer index, const AnsiString& s)
{
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(Integer index, const AnsiString& s, TObject* object)
{
    // In a sorted list the string alone decides its position, so Add is the way in.
    if (FSorted)
        throw EStringListError(SSortedListError);
    if (index < 0 || index > Integer(FOrder.size()))
        Error(SListIndexError, index);
    InsertItem(index, s, object);
}

void TStringList::Put(Integer index, const AnsiString& s)
{
    // A new string could break the order. In a sorted list, delete the old string and add the new
    // one.
    if (FSorted)
        throw EStringListError(SSortedListError);
    CheckIndex(index);
    Changing();
    At(index).String = s;
    Changed();
}

void TStringList::PutObject(Integer index, TObject* object)
{
    CheckIndex(index);
    // Allowed in a sorted list, as the order depends on the strings alone. The previous object is
    // not freed here, even when the list owns its objects.
    Changing();
    At(index).Object = object;
    Changed();
}

AnsiString TStringList::Get(Integer index) const
{
    CheckIndex(index);
    return At(index).String;
}

TObject* TStringList::GetObject(Integer index) const
{
    CheckIndex(index);
    return At(index).Object;
}

void TStringList::SetCapacity(Integer newCapacity)
{
    if (newCapacity < Integer(FOrder.size()) || newCapacity > kMaxListSize)
        Error(SListCapacityError, newCapacity);
    // Reserving never shrinks a vector, so a number below the room already held changes nothing.
    FItems.reserve(std::size_t(newCapacity));
    FOrder.reserve(std::size_t(newCapacity));
}

void TStringList::SetSorted(bool value)
{
    if (value == FSorted)
        return;
    // Sorts before the flag is set, because CustomSort returns at once on a sorted list. Clearing
    // the flag leaves the strings in their present order.
    if (value)
        Sort();
    FSorted = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == FCaseSensitive)
        return;
    FCaseSensitive = value;
    // A sorted list must be in the new order for Find to work.
    if (FSorted) {
        // Lowered for the moment so that CustomSort does its work.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

int TStringList::CompareStrings(std::string_view s1, std::string_view s2) const
{
    return FCaseSensitive ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

void TStringList::Sort()
{
    CustomSort([](TStringList* list, Integer index1, Integer index2) {
        return list->CompareStrings(list->At(index1).String, list->At(index2).String);
    });
}

void TStringList::CustomSort(TStringListSortCompare compare)
{
    // A sorted list is already in the one order it may have.
    if (FSorted || FOrder.size() < 2)
        return;
    // One pair of events covers the whole sort, even if no string moves. FSorted stays false, so
    // later additions still go to the end.
    Changing();
    QuickSort(0, Integer(FOrder.size()) - 1, compare);
    Changed();
}

void TStringList::QuickSort(Integer left, Integer right, TStringListSortCompare compare)
{
    // Hoare's quicksort on the middle element, compared by index: the pivot's index follows it
    // when it is swapped. The scans stop at the range ends, so a comparison that is not a
    // consistent order gives some permutation rather than running off the list.
    while (left < right) {
        Integer i = left;
        Integer j = right;
        Integer pivot = left + (right - left) / 2;
        while (i <= j) {
            while (i < right && compare(this, i, pivot) < 0)
                ++i;
            while (j > left && compare(this, j, pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(FOrder[std::size_t(i)], FOrder[std::size_t(j)]);
                // For C A B the pivot is A at index 1. Swapping indexes 0 and 1 gives A C B, so
                // the pivot index must become 0, or later comparisons would use C.
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        }
        // Recursing into the smaller part and looping on the larger keeps the depth near log2 of
        // the count, about 20 levels for a million strings. Equal strings may change places.
        if (j - left < right - i) {
            if (left < j)
                QuickSort(left, j, compare);
            left = i;
        } else {
            if (i < right)
                QuickSort(i, right, compare);
            right = j;
        }
    }
}
