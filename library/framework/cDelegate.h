// A callable bound to a target: a member function of an object, or a plain function. Invoke passes one argument
// that holds a bool, an int or a pointer; delegates are held through cSharedPtr.
#pragma once

#include "framework/cSharedPtr.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The argument as it travels through Invoke: wide enough for a pointer on a 64-bit build.
using cDelegateArgument = intptr_t;

// The bound method as comparable bytes; all zero for none. Member-function pointers of one object compare equal
// exactly when they call the same function on it.
struct cDelegateMethod {
    std::array<unsigned char, 16> bytes{};

    template <class Method> static cDelegateMethod From(Method method) {
        static_assert(sizeof(Method) <= sizeof(bytes), "member-function pointer larger than expected");
        cDelegateMethod id;
        std::memcpy(id.bytes.data(), &method, sizeof(Method));
        return id;
    }
    bool IsNull() const { return *this == cDelegateMethod(); }
    bool operator==(const cDelegateMethod&) const = default;
};

class cDelegate {
public:
    virtual const void* GetTarget() const = 0;
    virtual cDelegateMethod GetMethod() const = 0;
    virtual ~cDelegate() = default;
    // Calls what the delegate binds with the argument; any result is dropped.
    virtual void Invoke(cDelegateArgument argument) = 0;

    // Pointers travel as their address: pass the pointer type the handler takes.
    template <class T> void Invoke(T* pointer) { Invoke(reinterpret_cast<cDelegateArgument>(pointer)); }
    template <class Null>
    requires std::is_null_pointer_v<Null>
    void Invoke(Null) { Invoke(cDelegateArgument(0)); }

    // Equal when target and method are equal.
    bool operator==(const cDelegate& other) const {
        return GetTarget() == other.GetTarget() && GetMethod() == other.GetMethod();
    }

    // Turns the travelling argument back into what the handler takes: a pointer, a bool or an integer.
    template <class Arg> static Arg ToArgument(cDelegateArgument value) {
        using A = std::remove_cv_t<Arg>;
        static_assert(!std::is_reference_v<Arg>, "handlers take their one argument by value");
        if constexpr (std::is_pointer_v<A>)
            return reinterpret_cast<A>(value);
        else if constexpr (std::is_same_v<A, bool>)
            return value != 0;
        else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>)
            return static_cast<A>(value);
        else
            static_assert(std::is_pointer_v<A>, "handlers take a bool, an integer or a pointer");
    }
};
