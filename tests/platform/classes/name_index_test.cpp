#include "platform/classes/identifiers.h"
#include "platform/classes/name_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{
// A list of names kept beside its index; every lookup is checked against a walk over the list.
struct IndexedNames
{
    std::vector<std::string> Names;
    NameIndex Index;

    std::size_t Find(const std::string& name) const
    {
        return Index.Find(NameIndex::HashOf(name), [&](std::size_t at) { return SameIdentifier(Names[at], name); });
    }

    std::size_t Walk(const std::string& name) const
    {
        for (std::size_t at = 0; at < Names.size(); ++at)
            if (SameIdentifier(Names[at], name))
                return at;
        return NameIndex::npos;
    }
};

// Names from a small pool in varying case, so that lists hold duplicates and lookups hit runs of
// equal hashes as well as misses; one in eleven is unnamed, as a default value or a component
// without a name is.
std::string PoolName(std::mt19937& random)
{
    const unsigned number = random() % 66;
    if (number >= 60)
        return {};
    std::string name = "Item" + std::to_string(number);
    for (char& c : name)
        if (random() % 2 == 0 && c >= 'a' && c <= 'z')
            c = char(c - 32);
    return name;
}
}  // namespace

TEST(NameIndex, LookupsMatchAWalkOverTheListThroughEveryKindOfChange)
{
    // Appends, inserts, erases anywhere (the end most often, as owners free their lists) and
    // renames, while the list grows past the table's threshold and shrinks back below it.
    std::mt19937 random(20261213);
    IndexedNames list;
    for (int step = 0; step < 6000; ++step) {
        const std::size_t size = list.Names.size();
        const bool growing = (step / 1500) % 2 == 0;
        const unsigned action = random() % 10;
        if (size == 0 || (growing && action < 5) || (!growing && action < 2)) {
            const std::string name = PoolName(random);
            if (action % 2 == 0 || size == 0) {
                list.Names.push_back(name);
                list.Index.Append(NameIndex::HashOf(name));
            } else {
                const std::size_t at = random() % (size + 1);
                list.Names.insert(list.Names.begin() + std::ptrdiff_t(at), name);
                list.Index.Insert(at, NameIndex::HashOf(name));
            }
        } else if (action < 8) {
            const std::size_t at = action == 7 ? random() % size : size - 1;
            list.Names.erase(list.Names.begin() + std::ptrdiff_t(at));
            list.Index.Erase(at);
        } else {
            const std::size_t at = random() % size;
            list.Names[at] = PoolName(random);
            list.Index.Rehash(at, NameIndex::HashOf(list.Names[at]));
        }
        ASSERT_EQ(list.Index.Size(), list.Names.size());
        for (int probe = 0; probe < 8; ++probe) {
            const std::string name = PoolName(random);
            ASSERT_EQ(list.Find(name), list.Walk(name)) << "step " << step << ", " << name;
        }
    }
}

TEST(NameIndex, CaseFoldingCoversAsciiAndTheCodePage)
{
    EXPECT_EQ(NameIndex::HashOf("Button1"), NameIndex::HashOf("bUTTON1"));
    EXPECT_EQ(NameIndex::HashOf("\xCA\xEB\xFE\xF7"), NameIndex::HashOf("\xEA\xEB\xFE\xF7"));  // Ключ, ключ
    EXPECT_NE(NameIndex::HashOf("Button1"), NameIndex::HashOf("Button2"));
}

TEST(NameIndex, ACopyFindsWhatItsOriginalHeldWhileTheOriginalChanges)
{
    // Lists kept inside the index and lists that keep a table: a copy must not share either with
    // the list it came from (a copied settings text or INI file goes its own way).
    for (const int size : {3, 40}) {
        IndexedNames list;
        for (int n = 0; n < size; ++n) {
            list.Names.push_back("Name" + std::to_string(n));
            list.Index.Append(NameIndex::HashOf(list.Names.back()));
        }
        IndexedNames copy{list.Names, list.Index};
        while (!list.Names.empty()) {
            list.Names.erase(list.Names.begin());
            list.Index.Erase(0);
        }
        ASSERT_EQ(copy.Index.Size(), std::size_t(size));
        for (int n = 0; n < size; ++n)
            EXPECT_EQ(copy.Find("NAME" + std::to_string(n)), std::size_t(n)) << size;
        copy = list;
        EXPECT_EQ(copy.Find("Name0"), NameIndex::npos) << size;
    }
}
