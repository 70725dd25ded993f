// Storing and restoring 200 objects of 10 integer properties in the registry format through the
// storage, beside the same values written and read directly with TRegistry; and restoring one
// object of 80,000 integer properties from a stream of 1.4 MB, which must stay well within a second
// (each stored name is found through an index, not by a walk over all of them).
#include "controls/pagecontrol/property_storage.h"
#include "controls/pagecontrol/property_storage_registry.h"
#include "controls/pagecontrol/property_storage_stream.h"
#include "platform/classes/registry.h"
#include "platform/classes/settings_store.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/streams.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kObjects = 200;
// May not go above 10: TBenchThing::Index reads a single digit of the name, so "P10" would land in
// slot 1, the place of "P1".
constexpr int kProperties = 10;

// A stored object the benchmark owns: no reference counting, no other interfaces.
class TBenchStorable : public TPersistent, public IcxStorableObject
{
public:
    HRESULT QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
};

// Ten published integers, listed as stored children of one container.
class TBenchThing : public TBenchStorable
{
public:
    void GetObjectName(AnsiString& name) override { name = Name; }
    bool GetPropertyNames(std::vector<AnsiString>& names) override
    {
        for (int i = 0; i < kProperties; ++i)
            names.push_back("P" + IntToStr(i));
        return true;
    }
    void GetPropertyValue(const AnsiString& name, Variant& value) override { value = Values[Index(name)]; }
    void SetPropertyValue(const AnsiString& name, const Variant& value) override
    {
        Values[Index(name)] = value.AsInteger();
    }
    // Undoes the naming of GetPropertyNames: the character after the "P" is the slot, so "P7"
    // gives 7. Nothing checks the name, so it must be one that GetPropertyNames handed out.
    static std::size_t Index(const AnsiString& name) { return std::size_t(name[1] - '0'); }

    AnsiString Name;
    std::array<Integer, kProperties> Values{};
};

class TBenchRoot : public TBenchStorable, public IcxStorableContainer
{
public:
    TBenchRoot()
    {
        for (int i = 0; i < kObjects; ++i) {
            Things[std::size_t(i)].Name = "Component" + IntToStr(i);
            // Gives each property its own value across the whole set: object 3, property 7 holds
            // 307, and the last one holds 19909.
            for (int p = 0; p < kProperties; ++p)
                Things[std::size_t(i)].Values[std::size_t(p)] = i * 100 + p;
        }
    }
    HRESULT QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    void GetObjectName(AnsiString& name) override { name = "Root"; }
    // Adds no names: the root has no properties of its own, and all the data sits in its children.
    bool GetPropertyNames(std::vector<AnsiString>&) override { return true; }
    void GetPropertyValue(const AnsiString&, Variant& value) override { value = Null(); }
    void SetPropertyValue(const AnsiString&, const Variant&) override {}
    // Neither creates nor deletes: the children are elements of Things, so a restore has to fill
    // the objects that GetChildren lists.
    TObject* CreateChild(const AnsiString&, const AnsiString&) override { return nullptr; }
    void DeleteChild(const AnsiString&, TObject*) override {}
    void GetChildren(TcxStorageChildren& children) override
    {
        // Hands out plain pointers into the array. The root keeps ownership, so it must outlive
        // any use of the list.
        for (auto& thing : Things)
            children.emplace_back(thing.Name, &thing);
    }
    std::array<TBenchThing, kObjects> Things;
};

void UseMemoryStore()
{
    // A new store for each run of a case, so that keys left by an earlier run do not change the
    // work. The case drops it at its end by passing nullptr.
    UseSettingsStore(std::make_unique<SettingsStore>());
}

void BM_StorageStoreAndRestore(benchmark::State& state)
{
    UseMemoryStore();
    // Built before the loop, so that making and filling the 200 objects is not timed.
    TBenchRoot root;
    for (auto _ : state) {
        TcxStorage storage("Bench");
        storage.UseInterfaceOnly = true;
        storage.StoreWithWriterClass(&root, &TcxRegistryWriter::Create);
        storage.RestoreWithReaderClass(&root, &TcxRegistryReader::Create);
        benchmark::DoNotOptimize(root.Things[0].Values[0]);
    }
    UseSettingsStore(nullptr);
}
BENCHMARK(BM_StorageStoreAndRestore)->Unit(benchmark::kMillisecond);

void BM_RegistryDirect(benchmark::State& state)
{
    UseMemoryStore();
    TBenchRoot root;
    for (auto _ : state) {
        TRegistry registry;
        // The store lives through all iterations, so the keys of the previous one go first and
        // each pass creates its keys again.
        registry.DeleteKey("\\Bench");
        for (auto& thing : root.Things) {
            // Creating this innermost key creates the keys above it too, which is why the object's
            // own key can then be opened with false. The leading backslash makes the path
            // absolute, whichever key is open from the turn before.
            registry.OpenKey("\\Bench\\Root\\" + thing.Name + "\\[ClassName]", true);
            registry.WriteString("ClassName", "TBenchThing");
            registry.OpenKey("\\Bench\\Root\\" + thing.Name, false);
            for (int p = 0; p < kProperties; ++p)
                registry.WriteInteger("P" + IntToStr(p), thing.Values[std::size_t(p)]);
        }
        TRegistry reader(KEY_READ);
        for (auto& thing : root.Things) {
            reader.OpenKeyReadOnly("\\Bench\\Root\\" + thing.Name);
            for (int p = 0; p < kProperties; ++p)
                thing.Values[std::size_t(p)] = reader.ReadInteger("P" + IntToStr(p));
        }
        benchmark::DoNotOptimize(root.Things[0].Values[0]);
    }
    UseSettingsStore(nullptr);
}
BENCHMARK(BM_RegistryDirect)->Unit(benchmark::kMillisecond);

constexpr int kWideProperties = 80'000;

// One object with a great many integer properties, named Value0, Value1 and so on.
class TBenchWideThing : public TBenchStorable
{
public:
    // Parentheses, not braces: braces would make a list of two numbers instead of 80,000 zeros.
    TBenchWideThing() : Values(kWideProperties, 0) {}
    void GetObjectName(AnsiString& name) override { name = "Wide"; }
    bool GetPropertyNames(std::vector<AnsiString>& names) override
    {
        for (int i = 0; i < kWideProperties; ++i)
            names.push_back("Value" + IntToStr(i));
        return true;
    }
    void GetPropertyValue(const AnsiString& name, Variant& value) override { value = Values[Index(name)]; }
    void SetPropertyValue(const AnsiString& name, const Variant& value) override
    {
        Values[Index(name)] = value.AsInteger();
    }
    // Skips the five letters of "Value" and reads the rest as the slot: "Value79999" gives 79999.
    // std::stoul throws if no digits follow.
    static std::size_t Index(const AnsiString& name) { return std::stoul(name.substr(5)); }

    std::vector<Integer> Values;
};

void BM_StreamRestoreManyProperties(benchmark::State& state)
{
    TBenchWideThing thing;
    // Each value equals its slot, so one restored to the wrong place shows in the comparison at
    // the end.
    for (int i = 0; i < kWideProperties; ++i)
        thing.Values[std::size_t(i)] = i;
    TMemoryStream stream;
    {
        // Stored once, outside the timing. The flush and the end of this block finish the writing
        // before a reader touches the stream.
        TcxStorage storage(&stream);
        storage.UseInterfaceOnly = true;
        TcxStreamWriter writer(&stream);
        storage.StoreWithWriter(&thing, &writer);
        writer.Flush();
    }
    TBenchWideThing restored;
    for (auto _ : state) {
        // Storing, and then each pass, leaves the position behind the data, so every pass has to
        // rewind first.
        stream.SetPosition(0);
        TcxStorage storage(&stream);
        storage.UseInterfaceOnly = true;
        // A new reader each time, so that nothing it builds up while reading can spare the next
        // pass work.
        TcxStreamReader reader(&stream);
        storage.RestoreWithReader(&restored, &reader);
    }
    // Compared once, after the timing. The restored object began as all zeros, so an equal result
    // means the values came from the stream.
    if (restored.Values != thing.Values)
        state.SkipWithError("the properties did not come back");
    state.counters["bytes"] = double(stream.Size());
    // Makes the report show properties per second: 10 iterations count as 800,000 items.
    state.SetItemsProcessed(state.iterations() * kWideProperties);
}
BENCHMARK(BM_StreamRestoreManyProperties)->Unit(benchmark::kMillisecond);
}  // namespace
