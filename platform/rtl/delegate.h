#pragma once

#include "platform/rtl/verify.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

class TObject;

// The bytes of a member-function pointer, kept without its type so that a delegate, a published
// method table and a property of method kind can hold any of them and compare them.
struct TMemberCode
{
    alignas(void*) unsigned char Bytes[2 * sizeof(void*)] = {};

    template <typename M>
    static TMemberCode From(M member)
    {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) <= sizeof(Bytes), "member pointers of virtual bases are not supported");
        TMemberCode code;
        std::memcpy(code.Bytes, &member, sizeof(M));
        return code;
    }
    template <typename M>
    M As() const
    {
        M member;
        std::memcpy(&member, Bytes, sizeof(M));
        return member;
    }
    bool operator==(const TMemberCode& other) const { return std::memcmp(Bytes, other.Bytes, sizeof(Bytes)) == 0; }
};

// An untyped method pointer: the object, the member function and the call signature; or a
// callable. Typed delegates (TDelegate) convert to and from it, which is how method-kind
// published properties and binding by name work without knowing the event's type.
struct TMethod
{
    TObject* Data = nullptr;
    TMemberCode Code;
    // Calls the member (or the callable); its real type is recovered by the typed delegate.
    void (*Invoker)() = nullptr;
    const std::type_info* Signature = nullptr;  // typeid of R(Args...)
    // Set when bound to a callable. Copies of one delegate share the callable; that sharing is
    // what makes two copies compare equal.
    std::shared_ptr<void> Callable;

    bool IsAssigned() const { return Invoker != nullptr; }
    bool operator==(const TMethod& other) const
    {
        if (!IsAssigned() || !other.IsAssigned())
            return IsAssigned() == other.IsAssigned();
        return Data == other.Data && Code == other.Code && Callable == other.Callable &&
               *Signature == *other.Signature;
    }
};

template <typename Signature>
class TDelegate;

// An event: an (object, member function) pair or a callable. Assignable, testable for being set,
// comparable and callable. Calling an unset delegate is a programming fault (Verify); callers
// test it first, as the system does.
template <typename R, typename... Args>
class TDelegate<R(Args...)>
{
public:
    using SignatureType = R(Args...);
    using Invoke = R (*)(const TMethod& method, Args... args);

    TDelegate() = default;
    TDelegate(std::nullptr_t) {}

    template <typename T, typename Base>
        requires std::is_base_of_v<Base, T>
    TDelegate(T* object, R (Base::*member)(Args...))
    {
        if (object == nullptr || member == nullptr)
            return;
        FMethod = Unbound(member);
        FMethod.Data = static_cast<TObject*>(static_cast<Base*>(object));
    }

    // The code of a member function with no instance yet (published method tables hold these).
    template <typename Base>
    static TMethod Unbound(R (Base::*member)(Args...))
    {
        TMethod method;
        method.Code = TMemberCode::From(member);
        method.Signature = &typeid(R(Args...));
        Invoke invoker = &CallMember<Base, R (Base::*)(Args...)>;
        method.Invoker = reinterpret_cast<void (*)()>(invoker);
        return method;
    }

    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, TDelegate> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_invocable_r_v<R, F&, Args...>)
    TDelegate(F callable)
    {
        FMethod.Callable = std::make_shared<std::function<R(Args...)>>(std::move(callable));
        FMethod.Signature = &typeid(R(Args...));
        Invoke invoker = &CallCallable;
        FMethod.Invoker = reinterpret_cast<void (*)()>(invoker);
    }

    // A delegate of this signature from an untyped method; false when the signatures differ.
    static bool FromMethod(const TMethod& method, TDelegate& result)
    {
        if (!method.IsAssigned()) {
            result = TDelegate();
            return true;
        }
        if (*method.Signature != typeid(R(Args...)))
            return false;
        result.FMethod = method;
        return true;
    }

    const TMethod& Method() const { return FMethod; }
    TObject* Data() const { return FMethod.Data; }
    bool IsAssigned() const { return FMethod.IsAssigned(); }
    explicit operator bool() const { return IsAssigned(); }
    bool operator==(const TDelegate& other) const { return FMethod == other.FMethod; }
    bool operator==(std::nullptr_t) const { return !IsAssigned(); }

    R operator()(Args... args) const
    {
        Verify(IsAssigned());
        return reinterpret_cast<Invoke>(FMethod.Invoker)(FMethod, std::forward<Args>(args)...);
    }

private:
    template <typename Base, typename M>
    static R CallMember(const TMethod& method, Args... args)
    {
        Base* self = static_cast<Base*>(method.Data);
        return (self->*method.Code.As<M>())(std::forward<Args>(args)...);
    }
    static R CallCallable(const TMethod& method, Args... args)
    {
        auto* function = static_cast<std::function<R(Args...)>*>(method.Callable.get());
        return (*function)(std::forward<Args>(args)...);
    }

    TMethod FMethod;
};

using TNotifyEvent = TDelegate<void(TObject* sender)>;
