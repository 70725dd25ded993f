#pragma once

#include "platform/classes/persistent.h"
#include "platform/rtl/hresult.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <atomic>
#include <cstdint>
#include <string_view>
#include <utility>

// A GUID, written as the system writes them: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}. The values
// are kept where code compares them.
struct TGUID
{
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::uint8_t D4[8] = {};

    // Parses the braced text at compile time; a malformed literal stops compilation.
    static consteval TGUID FromText(std::string_view text)
    {
        if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
            text[19] != '-' || text[24] != '-')
            throw "malformed GUID";
        TGUID g;
        g.D1 = std::uint32_t(Hex(text, 1, 8));
        g.D2 = std::uint16_t(Hex(text, 10, 4));
        g.D3 = std::uint16_t(Hex(text, 15, 4));
        g.D4[0] = std::uint8_t(Hex(text, 20, 2));
        g.D4[1] = std::uint8_t(Hex(text, 22, 2));
        for (int i = 0; i < 6; ++i)
            g.D4[2 + i] = std::uint8_t(Hex(text, 25 + 2 * i, 2));
        return g;
    }
    constexpr bool operator==(const TGUID& other) const
    {
        if (D1 != other.D1 || D2 != other.D2 || D3 != other.D3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (D4[i] != other.D4[i])
                return false;
        return true;
    }

private:
    static consteval std::uint64_t Hex(std::string_view text, int start, int count)
    {
        std::uint64_t value = 0;
        for (int i = start; i < start + count; ++i) {
            const char c = text[std::size_t(i)];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : -1;
            if (digit < 0)
                throw "malformed GUID";
            value = value * 16 + std::uint64_t(digit);
        }
        return value;
    }
};

AnsiString GUIDToString(const TGUID& guid);

// The root interface. Each interface type names its GUID as a static IID member. An object
// answers QueryInterface with S_OK and an added reference, or E_NOINTERFACE.
class IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{00000000-0000-0000-C000-000000000046}");
    virtual HRESULT QueryInterface(const TGUID& iid, void** object) = 0;
    virtual Integer _AddRef() = 0;
    virtual Integer _Release() = 0;

protected:
    ~IInterface() = default;
};
using IUnknown = IInterface;

// Answers a query from the interfaces listed, in order; E_NOINTERFACE when none matches.
template <typename... Interfaces, typename Self>
HRESULT QueryInterfaces(Self* self, const TGUID& iid, void** object)
{
    bool found = false;
    ((!found && iid == Interfaces::IID
          ? (*object = static_cast<Interfaces*>(self), static_cast<Interfaces*>(self)->_AddRef(), found = true)
          : false),
     ...);
    if (found)
        return S_OK;
    *object = nullptr;
    return E_NOINTERFACE;
}

// An interface reference: adds a reference when it takes a pointer and releases it when it lets
// go, as interface variables do.
template <typename I>
class InterfacePtr
{
public:
    InterfacePtr() = default;
    InterfacePtr(std::nullptr_t) {}
    InterfacePtr(I* p) : FPtr(p)
    {
        if (FPtr != nullptr)
            FPtr->_AddRef();
    }
    InterfacePtr(const InterfacePtr& other) : InterfacePtr(other.FPtr) {}
    InterfacePtr(InterfacePtr&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
    ~InterfacePtr() { Reset(); }
    InterfacePtr& operator=(InterfacePtr other) noexcept
    {
        std::swap(FPtr, other.FPtr);
        return *this;
    }
    void Reset()
    {
        if (I* p = std::exchange(FPtr, nullptr))
            p->_Release();
    }
    // Takes a pointer that already carries a reference (from QueryInterface).
    static InterfacePtr Adopt(I* p)
    {
        InterfacePtr result;
        result.FPtr = p;
        return result;
    }
    I* Get() const { return FPtr; }
    I* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    bool operator==(const InterfacePtr& other) const { return FPtr == other.FPtr; }

private:
    I* FPtr = nullptr;
};

// Supports(object, IID): queries; the result holds its own reference.
template <typename I>
InterfacePtr<I> Supports(IInterface* object)
{
    void* result = nullptr;
    if (object == nullptr || object->QueryInterface(I::IID, &result) != S_OK)
        return nullptr;
    return InterfacePtr<I>::Adopt(static_cast<I*>(result));
}
bool Supports(IInterface* object, const TGUID& iid);
// For an object that may implement IInterface (a TObject reached through a class reference).
bool Supports(TObject* object, const TGUID& iid);

// A reference-counted object: freed when its last reference goes. Start it with a reference
// (InterfacePtr) rather than deleting it yourself.
class TInterfacedObject : public TObject, public IInterface
{
    DECLARE_CLASS(TInterfacedObject, TObject)

public:
    TInterfacedObject() = default;
    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override;
    Integer _Release() override;
    Integer RefCount() const { return FRefCount.load(); }

private:
    std::atomic<Integer> FRefCount{0};
};

// An object whose references are not counted: _AddRef and _Release answer -1 and the owner
// frees it in the ordinary way.
class TNoRefCountObject : public TObject, public IInterface
{
    DECLARE_CLASS(TNoRefCountObject, TObject)

public:
    TNoRefCountObject() = default;
    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
};

// A persistent object whose references are counted by its owner: when GetOwner answers an
// object that implements IInterface, _AddRef and _Release go to it; otherwise they answer -1.
class TInterfacedPersistent : public TPersistent, public IInterface
{
    DECLARE_CLASS(TInterfacedPersistent, TPersistent)

public:
    TInterfacedPersistent() = default;
    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override;
    Integer _Release() override;

private:
    IInterface* OwnerInterface();
};

// A part of an aggregate: its references are counted by the controller it is given.
class TAggregatedObject : public TObject
{
    DECLARE_CLASS(TAggregatedObject, TObject)

public:
    explicit TAggregatedObject(IInterface* controller) : FController(controller) {}
    IInterface* Controller() const { return FController; }
    HRESULT QueryInterfaceOfController(const TGUID& iid, void** object) { return FController->QueryInterface(iid, object); }
    Integer AddRefOfController() { return FController->_AddRef(); }
    Integer ReleaseOfController() { return FController->_Release(); }

private:
    IInterface* FController;  // link; the controller owns this part
};
