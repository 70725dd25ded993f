#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <string_view>
#include <vector>

// One pair of a class registry: an item class and the class registered for it.
struct TcxRegisteredClassListItemData
{
    TClass ItemClass = nullptr;
    TClass RegisteredClass = nullptr;
};

// Maps a class to a registered class through inheritance: the nearest registered ancestor (or
// the class itself) wins. An entry whose item class is an ancestor of another entry's item class
// always stands before it, so a search from the end meets the most derived match first.
class TcxRegisteredClassList
{
public:
    TcxRegisteredClassList() = default;
    virtual ~TcxRegisteredClassList() = default;

    void Clear() { FItems.clear(); }
    // The registered class of the nearest registered ancestor of itemClass, or nullptr.
    TClass FindRegisteredClass(TClass itemClass);
    virtual void AddPair(TClass itemClass, TClass registeredClass);
    // Deletes every pair with exactly these two classes.
    virtual void RemovePair(TClass itemClass, TClass registeredClass);

    Integer GetCount() const { return Integer(FItems.size()); }
    const TcxRegisteredClassListItemData& GetItemData(Integer index) const;

protected:
    // True with index at the nearest matching ancestor entry. When there is none, index is left
    // at the lowest entry whose item class descends from cls, or as the caller set it.
    virtual bool Find(TClass cls, Integer& index);

private:
    std::vector<TcxRegisteredClassListItemData> FItems;
};

// A list of classes with their description texts ("Name|further text": only the part before the
// first bar is the description). Unit start-up fills it; design surfaces enumerate it.
class TcxRegisteredClasses
{
public:
    // registerClasses: also enter each class into the class registry for form reading.
    explicit TcxRegisteredClasses(bool registerClasses = false) : FRegisterClasses(registerClasses) {}
    virtual ~TcxRegisteredClasses() = default;

    void Clear() { FItems.clear(); }
    // Adds the class unless it is there already (the first text stays).
    void Register(TClass cls, const AnsiString& description);
    // Removes the class; one not in the list is ignored.
    void Unregister(TClass cls);

    Integer GetCount() const { return Integer(FItems.size()); }
    TClass GetItem(Integer index) const;
    AnsiString GetDescription(Integer index) const;
    // Exact, case-sensitive matches; nullptr when none.
    TClass FindByClassName(std::string_view name) const;
    TClass FindByDescription(std::string_view description) const;
    Integer IndexOfClass(TClass cls) const;

    bool GetSorted() const { return FSorted; }
    // Switching sorting on sorts at once.
    void SetSorted(bool value);

    // Orders two entries by description, ignoring case as the locale does.
    virtual int CompareItems(Integer index1, Integer index2) const;
    virtual void Sort();

private:
    struct Entry
    {
        AnsiString Text;  // the description, possibly followed by "|..."
        TClass Class = nullptr;
    };
    const Entry& At(Integer index) const;

    std::vector<Entry> FItems;
    bool FRegisterClasses;
    bool FSorted = false;
};
